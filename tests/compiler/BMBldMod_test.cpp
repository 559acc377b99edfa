/*
 * Checks the functions that ready a line of text for the module builder: they strip marks off
 * words, replace listed words, split glued pieces and write out variant groups. Most of the splits
 * are recorded with the join mark in J, so the expected texts are built from it. The functions
 * take their settings from the header and replace list of BuildTarget(), which all tests share.
 * The fixture therefore clears both before and after each test, and a test sets the code page or
 * case byte before the call that depends on it.
 */
#include "compiler/BMBldMod.h"

#include "modules/VersionFormat.h"
#include "tests/compiler/ToolsFixture.h"

namespace {

const QString J = QStringLiteral(" \x1e ");  // the join mark with its blanks

class LinePreparationTest : public ToolsFixture {
 protected:
  void SetUp() override {
    ToolsFixture::SetUp();
    BuildTarget().header.VersionClear();
    BuildTarget().replaceList = TReplaceList{};
  }
  void TearDown() override {
    BuildTarget().header.VersionClear();
    BuildTarget().replaceList = TReplaceList{};
    ToolsFixture::TearDown();
  }
  void SetCodePage(uint8_t codePage) { BuildTarget().header.SetStdByte(VersionFormat::kCodePage, codePage); }
};

// One call of Stripper: piece goes in, the next three fields are the parts expected back, and
// result is the expected return value.
struct StripCase {
  QString piece, leading, word, trailing;
  bool result;
};

TEST_F(LinePreparationTest, StripperSplitsMarksFromWords) {
  const QChar jm(0x1e);
  // A mark glued to the front of a word comes back with a minus, and a mark behind a word with two
  // blanks. A mark without a word gets a plus, except the closing footnote brace, which keeps its
  // two blanks. So "(12)" gives " -(", "12" and "  )", while "," alone gives " +,".
  const StripCase cases[] = {
      {"(12)", " -(", "12", "  )", true},
      {"{", " +{", "", "", true},
      {"}", "", "", "  }", true},
      {"{}", " +{", "", "  }", true},
      {".}", " +.", "", "  }", true},
      {",", "", "", " +,", true},
      {QString(jm), "", "", QString(" +") + jm, false},
      {"word", "", "word", "", true},
      {"\\!A", " -\\!", "A", "", true},
      {"1121.\\!", "", "1121", "  .\\!", true},
      {"darkness}", "", "darkness", "  }", true},
      {"{the", " -{", "the", "", true},
      {"@@", "", "@@", "", true},
      {"see==>", "", "see", "  ==>", true},
      {"==>", "", "==>", "", true},
      {"a\\&b", "", QString("a\\") + QChar(3) + "b", "", true},
      {"\\&x.", " -\\&", "x", "  .", true},
  };
  for (const StripCase& c : cases) {
    QString word = c.piece, leading, trailing;
    // Stripper cuts word down in place and fills the other two strings. The flag is false here
    // just for the join mark standing alone.
    const bool result = Stripper(word, leading, trailing, '{', '}');
    EXPECT_EQ(leading, c.leading) << c.piece.toStdString();
    EXPECT_EQ(word, c.word) << c.piece.toStdString();
    EXPECT_EQ(trailing, c.trailing) << c.piece.toStdString();
    EXPECT_EQ(result, c.result) << c.piece.toStdString();
  }
}

TEST_F(LinePreparationTest, StripperWithoutFootnotesTreatsBracesAsMarks) {
  QString word = "{a", leading, trailing;
  // QChar(1) occurs in neither piece, so no character counts as a footnote brace. The lone "}"
  // then gets the plus of an ordinary mark, where the cases above expect two blanks.
  Stripper(word, leading, trailing, QChar(1), QChar(1));
  EXPECT_EQ(leading, " -{");
  word = "}";
  Stripper(word, leading, trailing, QChar(1), QChar(1));
  EXPECT_EQ(trailing, " +}");
}

TEST_F(LinePreparationTest, StripperAppliesTheReplaceListKeepingACapital) {
  TReplaceList& list = BuildTarget().replaceList;
  // The two lists run in parallel: entry i of find is replaced by entry i of replace.
  list.find = QStringList{"colour", "honour"};
  list.replace = QStringList{"color", "honor"};
  list.loaded = true;
  // "Honour," is found without its comma and keeps its capital. The whole word must match, so
  // "Colours" stays although it begins with a listed word.
  for (const auto& [piece, expected] : std::vector<std::pair<QString, QString>>{
           {"Honour,", "Honor"}, {"colour", "color"}, {"Colours", "Colours"}}) {
    QString word = piece, leading, trailing;
    Stripper(word, leading, trailing, '{', '}');
    EXPECT_EQ(word, expected) << piece.toStdString();
  }
}

TEST_F(LinePreparationTest, FormatLineSplitsGluedPunctuationAndMarksNumbers) {
  // Numbers split from their neighbours gain a "#", and each cut is filled with J: "3:16" becomes
  // "#3", ":" and "#16". Punctuation already followed by a blank or the line's end is left alone,
  // and "{x}]" gets a plain blank without J.
  const std::pair<QString, QString> cases[] = {
      {"well-known", "well" + J + "-" + J + "known"},
      {"a - b", "a - b"},
      {"3:16", "#3" + J + ":" + J + "#16"},
      {"Jn 3.16", "Jn #3" + J + "." + J + "#16"},
      {"see 1John", "see #1" + J + "John"},
      {"end.", "end."},
      {"said, Let", "said, Let"},
      {"a\u2014b", "a" + J + "\u2014" + J + "b"},
      {"x--y", "x" + J + "-" + J + "-y"},
      {"{x}]", "{x} ]"},
      {"1:2:3", "#1" + J + ":" + J + "#2" + J + ":" + J + "#3"},
      {"gather[ed]", "gather" + J + "[" + J + "ed]"},
  };
  for (const auto& [line, expected] : cases) EXPECT_EQ(FormatLine(line), expected) << line.toStdString();
}

TEST_F(LinePreparationTest, HebrewModulesKeepDigitsGluedToCapitals) {
  SetCodePage(kCodePageHebrew);
  EXPECT_EQ(FormatLine("see 1John"), "see 1John");
}

// A capital after a small letter or a digit starts a joined word where the
// module folds case; a case-sensitive module or a Hebrew one keeps the word
// whole unless the option asks.
TEST_F(LinePreparationTest, MixedCaseTokensWhereTheModuleFoldsCase) {
  EXPECT_EQ(ProcessMixedCaseTokens("McDonald"), "Mc" + J + "Donald");
  EXPECT_EQ(ProcessMixedCaseTokens("MCDONALD"), "MCDONALD");
  EXPECT_EQ(ProcessMixedCaseTokens("x2Y"), "x2" + J + "Y");
  // Hebrew letters have no small form: a pointed word stays whole.
  EXPECT_EQ(ProcessMixedCaseTokens("צִיצִ֛ת"), "צִיצִ֛ת");
  BuildTarget().header.SetStdByte(VersionFormat::kCaseSensitive, 1);
  EXPECT_EQ(ProcessMixedCaseTokens("McDonald"), "McDonald");
  tools_->ModuleOptions = kOptionMixedCaseTokens;
  tools_->FormShowRtn();
  EXPECT_EQ(ProcessMixedCaseTokens("McDonald"), "Mc" + J + "Donald");
  tools_->ModuleOptions = 0;
  // The case byte goes back to 0 first, so that the code page must be what keeps the word whole
  // below.
  BuildTarget().header.SetStdByte(VersionFormat::kCaseSensitive, 0);
  SetCodePage(kCodePageHebrew);
  EXPECT_EQ(ProcessMixedCaseTokens("McDonald"), "McDonald");
}

TEST_F(LinePreparationTest, ChineseAndThaiBreaksByCodePage) {
  EXPECT_EQ(InsertSpaces("ABCDE a/b"), "ABCDE a/b");
  SetCodePage(kCodePageChinese);
  // Pairs are counted from the end, with a blank before each pair. Five letters leave the first
  // one alone, and four letters give a line that starts with a blank.
  EXPECT_EQ(InsertSpaces("ABCDE"), "A BC DE");
  EXPECT_EQ(InsertSpaces("ABCD"), " AB CD");
  SetCodePage(kCodePageThai);
  // In Thai text the slash is a break point and is replaced by the zero width space.
  EXPECT_EQ(InsertSpaces("a/b"), QString("a") + QChar(0x200B) + "b");
}

TEST_F(LinePreparationTest, VariantGroupsAreWrittenOutAcrossLines) {
  // These two carry an unfinished group from one call to the next, so the lines of a text must be
  // passed in order with the same variables.
  QString pending;
  int count = 0;
  EXPECT_EQ(FormatVariantLine("x | A | B | y", pending, count),
            "x | A | \\\\II\\\\ A \\\\II\\\\ B \\\\II\\\\ | y ");
  EXPECT_TRUE(pending.isEmpty());
  EXPECT_EQ(count, 0);

  // The single bar opens a group that this line does not close: "one" is held back and count
  // stands at 1. The next line's first bar parts the variants and its second closes the group,
  // which is then written out whole.
  EXPECT_EQ(FormatVariantLine("a | one", pending, count), "a ");
  EXPECT_EQ(count, 1);
  EXPECT_EQ(FormatVariantLine("| two | z", pending, count),
            "| one | \\\\II\\\\ one \\\\II\\\\ two \\\\II\\\\ | z ");
}

TEST_F(LinePreparationTest, InvalidTokenMarker) {
  EXPECT_TRUE(IsInvalidTokenMarkerInToken("!!x"));
  EXPECT_FALSE(IsInvalidTokenMarkerInToken("!x!"));
}

}  // namespace
