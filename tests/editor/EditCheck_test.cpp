/*
 * Runs the note checker over small hand-written notes and pins down which error it reports and
 * where it places the editor's selection. Most tests go through the fixture's Check, which calls
 * StrictEditorCheck and reduces the error text to its message name. Detail then takes the
 * offending text from LastCheckError, so it has to follow the Check it asks about. The tests of
 * places fill a TWorkSpace instead and compare offsets into the joined lines, where a line break
 * counts as two characters.
 */
#include "editor/EditCheck.h"

#include <gtest/gtest.h>

#include "compiler/BMBldMod.h"
#include "compiler/BMBldNts.h"
#include "core/Msgs.h"
#include "editor/BasicEd.h"
#include "tests/editor/EditorMessages.h"
#include "tests/support/FakeNoteCatalogue.h"

// Failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << text.toStdString();
}

namespace {

// The message name an error text came from (the test messages read "Text
// of <name>." followed by the detail).
QString NameOf(const QString& text) {
  if (text.isEmpty()) return QString();
  // The name lies between the eight characters of "Text of " and the first period: with the period
  // at 28, mid(8, 20) gives "ErrorMissingFootnote".
  const qsizetype end = text.indexOf(QLatin1Char('.'));
  return text.mid(8, end - 8);
}

class NoteCheck : public ::testing::Test {
 protected:
  // The checker with the program's token splitter, as the start installs it.
  NoteCheck() { CheckHooks().stripper = Stripper; }
  // The hooks outlive the fixture, so they go back to their defaults here; otherwise the splitter
  // would stay installed for whichever test runs next.
  ~NoteCheck() override { CheckHooks() = TCheckHooks(); }

  // The check of a note without boxes: the message name of the error, or
  // empty.
  QString Check(QStringList lines) {
    QString error;
    const bool passed = StrictEditorCheck(lines, TPC, 0, error);
    // The two results must agree: a pass leaves the error empty and a failure fills it, so callers
    // can compare the name alone.
    EXPECT_EQ(passed, error.isEmpty());
    return NameOf(error);
  }
  QString Detail() const {
    const QString text = LastCheckError();
    const qsizetype at = text.indexOf(QStringLiteral(" <<"));
    // Skips the three characters of " <<" and drops the two of ">>". In "X. <<{a}>>" the mark is
    // at 2 of 10 characters, so mid(5, 3) gives "{a}".
    return at < 0 ? QString() : text.mid(at + 3, text.size() - at - 5);
  }

  EditorMessages messages;
};

// The other tests compare names, so this one ties the names to the message numbers.
TEST_F(NoteCheck, TheMessagesAreTheCheckersOwn) {
  for (const auto& [id, name] :
       std::initializer_list<std::pair<int, const char*>>{{42, "ErrorBlankLineInNumberedParagraph"},
                                                          {70, "ErrorDuplicateFootnote"},
                                                          {74, "ErrorImbeddedPunctuation"},
                                                          {78, "ErrorInvalidAnAUsage"},
                                                          {85, "ErrorInvalidGrammar"},
                                                          {86, "ErrorInvalidGreekHebrewCharacters"},
                                                          {100, "ErrorInvalidVerseReference"},
                                                          {122, "ErrorMissingClosingCurlyBrace"},
                                                          {123, "ErrorMissingFootnote"},
                                                          {127, "ErrorMissingOpeningCurlyBrace"},
                                                          {134, "ErrorOddNumberOfDashes"},
                                                          {159, "ErrorUnmatchedFormattingCodes"}})
    EXPECT_EQ(MessageName(id), QLatin1String(name));
}

TEST_F(NoteCheck, BracketsQuotesAndArrows) {
  // An empty error means the text must pass. Round brackets and single quotes may not nest while
  // square ones may, a lone closing apostrophe is accepted, and so is the bracket after a list
  // letter. An unmatched pair is reported by both its marks, a formatting code by itself.
  const struct {
    const char* text;
    const char* error;
    const char* detail;
  } cases[] = {
      {" (a (b) c)", "ErrorUnmatchedFormattingCodes", "( ... )"},
      {" [a [b] c]", "", ""},
      {" his disciples\u2019 words", "", ""},
      {" \u2018one \u2018two\u2019 three\u2019", "ErrorUnmatchedFormattingCodes", "\u2018 ... \u2019"},
      {" a <b", "ErrorUnmatchedFormattingCodes", "< ... >"},
      {" he said \u201Cgo", "ErrorUnmatchedFormattingCodes", "\u201C ... \u201D"},
      {" a \"b", "ErrorUnmatchedFormattingCodes", "< \" >"},
      {" plain text, well-known and/or fine.", "", ""},
      {" word,next", "ErrorImbeddedPunctuation", "word,next"},
      {" a ,word", "ErrorImbeddedPunctuation", ",word"},
      {" \\@italic\\@ and \\%bold", "ErrorUnmatchedFormattingCodes", "\\%"},
      {" !!word,next is skipped", "", ""},
      {" a) first item", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Check({QString::fromUtf8(c.text)}), QString::fromUtf8(c.error)) << c.text;
    if (*c.error != 0) {
      EXPECT_EQ(Detail(), QString::fromUtf8(c.detail)) << c.text;
    }
  }
}

TEST_F(NoteCheck, TheErrorPlaceIsSelectedInTheEditorText) {
  QStringList lines = {QStringLiteral(" first line"), QStringLiteral(" then word,next here")};
  TWorkSpace workSpace;
  workSpace.NoteType = TPC;
  workSpace.Module = 0;
  workSpace.Lines = &lines;
  EXPECT_FALSE(Edit_FormCheck(workSpace, false));
  // Line 0 is 11 characters and a line break: " then " starts at 13.
  EXPECT_EQ(workSpace.SelStart, 19);
  // Column 6 of the second line is the "w" of "word,next", hence 13 + 6 = 19. The selection covers
  // two characters, not the whole token.
  EXPECT_EQ(workSpace.SelLength, 2);

  lines = {QStringLiteral(" fine   "), QStringLiteral(" see it??? here")};
  workSpace.SelStart = 0;
  workSpace.SelLength = 0;
  EXPECT_TRUE(Edit_FormCheck(workSpace, false));
  EXPECT_EQ(lines.first(), QStringLiteral(" fine")) << "trailing blanks go";
  EXPECT_EQ(workSpace.SelStart, 14);
  EXPECT_EQ(workSpace.SelLength, 0);
  lines = {QStringLiteral(" fine")};
  EXPECT_TRUE(Edit_FormCheck(workSpace, false));
  EXPECT_EQ(workSpace.SelStart, 5);
}

// A marker stands once in the text and once at its note. Alone it is missing its footnote, and a
// third occurrence makes it a duplicate.
TEST_F(NoteCheck, FootnoteMarkersStandTwice) {
  EXPECT_EQ(Check({QStringLiteral(" text {a} here"), QString(), QStringLiteral(" {a} the note")}), QString());
  EXPECT_EQ(Check({QStringLiteral(" text {a} here")}), QStringLiteral("ErrorMissingFootnote"));
  EXPECT_EQ(Detail(), QStringLiteral("{a}"));
  EXPECT_EQ(Check({QStringLiteral(" a {b} b {b}"), QString(), QStringLiteral(" {b} note")}),
            QStringLiteral("ErrorDuplicateFootnote"));
  EXPECT_EQ(Check({QStringLiteral(" text {abcd} and {A}")}), QString()) << "no markers";
}

TEST_F(NoteCheck, NumberedParagraphsAreOneBlankLineApart) {
  const QString one = QStringLiteral("\\!\\@1.\\@\\!");
  const QString two = QStringLiteral("\\!\\@2.\\@\\!");
  // Two blank lines before the next number are an error, reported by the number of the paragraph
  // above the gap. A single blank line or a "\\+" line between them passes.
  EXPECT_EQ(Check({one, QStringLiteral(" one"), QString(), QString(), two, QStringLiteral(" two")}),
            QStringLiteral("ErrorBlankLineInNumberedParagraph"));
  EXPECT_EQ(Detail(), one);
  EXPECT_EQ(Check({one, QStringLiteral(" one"), QStringLiteral("\\+"), two, QStringLiteral(" two")}),
            QString());
  EXPECT_EQ(Check({one, QStringLiteral(" one"), QString(), two, QStringLiteral(" two")}), QString());
}

TEST_F(NoteCheck, OddRunsOfHyphensAreReportedWithoutStoppingTheCheck) {
  // The odd run comes first, yet the later punctuation error is the one returned; the run is
  // reported only when nothing else is wrong.
  EXPECT_EQ(Check({QStringLiteral(" a --- b"), QString(), QStringLiteral(" word,next")}),
            QStringLiteral("ErrorImbeddedPunctuation"));
  EXPECT_EQ(Check({QStringLiteral(" a --- b")}), QStringLiteral("ErrorOddNumberOfDashes"));
  // A run opening its line, or one followed by a "!!" token, is not reported.
  EXPECT_EQ(Check({QStringLiteral("--- b"), QStringLiteral(" a --- !!b")}), QString());
}

TEST_F(NoteCheck, BibleTextMayLeaveBracketsOpen) {
  TestSupport::FakeNoteCatalogue catalogue;
  TNoteModule bible;
  bible.noteType = VSN;
  bible.notePtr = 0;
  bible.abbreviation = QStringLiteral("KJV");
  bible.moduleCode = 20;
  catalogue.modules.push_back(bible);
  // The scope holds a pointer to the catalogue, so it is declared after it and destroyed before
  // it.
  TestSupport::ScopedNoteCatalogue scope(&catalogue);
  QStringList lines = {QStringLiteral(" and (he said")};
  QString error;
  EXPECT_TRUE(StrictEditorCheck(lines, VSN, 0, error)) << error.toStdString();
  // The same line fails as TPC, which shows that the note type alone makes the difference.
  EXPECT_FALSE(StrictEditorCheck(lines, TPC, 0, error));
}

TEST_F(NoteCheck, ArrowsAndQuotationMarksAreNoAngleBrackets) {
  // Tokens are not judged inside a "\\-" block; the brackets still are.
  EXPECT_EQ(Check({QStringLiteral("\\-"), QStringLiteral(" a <== b, c ==> d, x -> y and p >> q")}),
            QString());
  // The arrow is passed over, but the lone "<" after it still counts as unmatched.
  EXPECT_EQ(Check({QStringLiteral("\\-"), QStringLiteral(" a <== b <c")}),
            QStringLiteral("ErrorUnmatchedFormattingCodes"));
}

TEST(CheckPlaces, BracketsAndCodesAreFoundInTheLines) {
  QStringList lines = {QStringLiteral(" a (b"), QStringLiteral(" c \\~x\\~ \\~y")};
  TWorkSpace workSpace;
  workSpace.Lines = &lines;
  EXPECT_EQ(Edit_FindHypertextErrorPosition(workSpace, QStringLiteral("\\~"), 0, 1), 16);
  EXPECT_EQ(Edit_FindHypertextErrorPosition(workSpace, QStringLiteral("\\%"), 0, 1), -1);
  EXPECT_EQ(Edit_FormCheckFind(workSpace, 0, 1, QStringLiteral("("), QStringLiteral(")"), -1), 3);
  EXPECT_EQ(Edit_FindErrorPosition(workSpace, 8, 0), 8);  // "c" of line 1
  EXPECT_EQ(ClosingBracket(QLatin1Char('<')), QLatin1Char('>'));
  // A character that opens no bracket comes back unchanged.
  EXPECT_EQ(ClosingBracket(QLatin1Char('x')), QLatin1Char('x'));
}

}  // namespace
