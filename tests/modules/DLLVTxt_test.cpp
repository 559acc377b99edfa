#include "modules/DLLVTxt.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cstdio>
#include <tuple>

#include "core/Common.h"
#include "core/IoLib.h"
#include "core/MdiLink.h"
#include "core/Msgs.h"
#include "core/StrngLst.h"
#include "modules/DLLCalls.h"
#include "modules/DLLHT.h"
#include "modules/DLLNotes.h"
#include "modules/DLLSrch.h"
#include "modules/DLLVrsn.h"
#include "modules/NoteCatalogue.h"
#include "modules/TextOpt.h"
#include "tests/modules/EngineFixture.h"

namespace {

using EngineFixture::Word;

// Token numbers of the small Bible below.
enum : int32_t {
  kComma = 5,
  kStop = 6,
  kDoubleJoin = 7,   // " +" U+001E: joins what stands on both sides
  kHyphen = 8,       // " +-"
  kOpenBracket = 9,  // " -[": glued to the next word
  kCloseBracket = 10,
  kApostrophe = 11,  // " +’"
  kAnd = 12,         // a hot word, its case flag off
};

class VerseText : public EngineTest {
 protected:
  // Words of the list, sorted as the compiler sorts them.
  static constexpr int32_t kClose = Word(0);  // ")"
  static constexpr int32_t kGod = Word(1);
  static constexpr int32_t kLord = Word(2);  // stored "LORD": all capitals everywhere
  static constexpr int32_t kRamathaim = Word(3);
  static constexpr int32_t kBeginning = Word(4);  // stored small
  static constexpr int32_t kColour = Word(5);
  static constexpr int32_t kS = Word(6);
  static constexpr int32_t kWas = Word(7);
  static constexpr int32_t kZophim = Word(8);

  EngineFixture::TModuleSource Bible() {
    EngineFixture::TModuleSource source;
    source.abbreviation = QStringLiteral("KJV");
    source.words = {QStringLiteral(")"),         QStringLiteral("God"),       QStringLiteral("LORD"),
                    QStringLiteral("Ramathaim"), QStringLiteral("beginning"), QStringLiteral("colour"),
                    QStringLiteral("s"),         QStringLiteral("was"),       QStringLiteral("zophim")};
    source.hotTokens = {{kComma, QStringLiteral("  ,")},           {kStop, QStringLiteral("  .")},
                        {kDoubleJoin, QStringLiteral(" +\u001E")}, {kHyphen, QStringLiteral(" +-")},
                        {kOpenBracket, QStringLiteral(" -[")},     {kCloseBracket, QStringLiteral("  ]")},
                        {kApostrophe, QStringLiteral(" +\u2019")}, {kAnd, QStringLiteral("and")}};
    source.hotTokenCase = {{kAnd, false}};
    return source;
  }

  QString Text(int32_t verse, uint8_t flags = 0, int32_t style = lsPlain) {
    QString text;
    EXPECT_EQ(VerseTxt(VSN, 0, verse, flags, text, style, true, {}, true, false), kVerseOk);
    return text;
  }
  // A Bible whose verse 1 reads "God was", shown once and closed again, so
  // that a test can damage its files before the next open.
  EngineFixture::TModuleSource AddGodWasAndClose() {
    EngineFixture::TModuleSource source = Bible();
    source.text = {{1, {kGod, kWas}}};
    AddModule(source);
    EXPECT_EQ(Text(1), QStringLiteral("God was"));
    ShutDownAllDatabases();
    return source;
  }
  // The fault a verse's read raises, when the module cannot be opened; the
  // read must give no text with it.
  QString OpenFault(int32_t verse) {
    QString text;
    try {
      (void)VerseTxt(VSN, 0, verse, 0, text, lsPlain, true, {}, true, false);
    } catch (const SystemError& error) {
      EXPECT_TRUE(text.isEmpty()) << "nothing read from a damaged module";
      return error.Message();
    }
    ADD_FAILURE() << "no fault raised";
    return {};
  }
};

TEST_F(VerseText, WordsJoinsAndCase) {
  EngineFixture::TModuleSource source = Bible();
  source.text = {
      {1, {kAnd, kGod, kComma, 1, kAnd, kLord, kStop}},
      {2, {1, kBeginning, kRamathaim, kDoubleJoin, kHyphen, kDoubleJoin, kZophim}},
      {3, {2, kLord, kDoubleJoin, kApostrophe, kDoubleJoin, kS, kOpenBracket, kWas, kCloseBracket, kClose}},
      {4, {kColour}},
  };
  AddModule(source);
  EXPECT_EQ(Text(1), QStringLiteral("and God, And LORD.")) << "hot word small, code 1 capitalises";
  EXPECT_EQ(Text(2), QStringLiteral("Beginning Ramathaim-zophim"));
  EXPECT_EQ(Text(3), QStringLiteral("LORD\u2019s was)")) << "a unit beginning \")\" takes no blank";
  // The module's replacement list, marked as its first line asks, and the
  // user's US spellings.
  ASSERT_TRUE(
      TestSupport::WriteAll(root + QStringLiteral("Modules/KJV/Replace.Lst"), "* *\r\ncolour hue\r\n"));
  ShutDownAllDatabases();
  EXPECT_EQ(Text(4), QStringLiteral("hue*"));
  TMdiLink mainWindow;
  mainWindow.FSpellingReplaceList = TReplaceList{true, {QStringLiteral("hue*")}, {QStringLiteral("tint")}};
  InstallMdiLink(&mainWindow);
  Opt.useUSSpellings = true;
  EXPECT_EQ(Text(4), QStringLiteral("tint"));
  Opt.useUSSpellings = false;
  InstallMdiLink(nullptr);
}

TEST_F(VerseText, FootnotesVariantsAndParts) {
  EngineFixture::TModuleSource source = Bible();
  source.footnotes = true;
  source.variants = true;
  source.text = {
      {1, {kGod, 0, kLord, 0, kWas}},
      {2, {4, kGod, 4, kLord, 4, kWas}},
      {3, {kGod, 3, kLord, 3, kWas}},
      {4, {kGod, 0, kLord}},  // a footnote left open ends with its verse
      {5, {kWas}},
  };
  AddModule(source);
  EXPECT_EQ(Text(1), QStringLiteral("God was"));
  EXPECT_EQ(Text(1, dfFootnotes), QStringLiteral("God LORD was"));
  EXPECT_EQ(Text(2), QStringLiteral("God was")) << "the main reading";
  EXPECT_EQ(Text(2, dfVariants), QStringLiteral("LORD was")) << "the alternate reading";
  EXPECT_EQ(Text(4), QStringLiteral("God"));
  EXPECT_EQ(Text(5), QStringLiteral("was"));
  EXPECT_TRUE(DoElm(VSN, 0, 1)) << "footnotes and variants are hidden by display flags 0";

  const auto part = [&](int32_t index) {
    ShutDownAllDatabases();
    EXPECT_TRUE(BibleCtl->FindModuleType(VSN, 0));
    BibleCtl->SetModuleIndex(index);
    BibleCtl->EndAccess();
    return Text(3);
  };
  EXPECT_EQ(part(0), QStringLiteral("God"));
  EXPECT_EQ(part(2), QStringLiteral("LORD"));
  EXPECT_EQ(part(3), QStringLiteral("was"));
}

TEST_F(VerseText, APartBeginningWithItsSeparatorShowsTheVerseNumber) {
  AddModule(Bible());
  ASSERT_TRUE(SetMdsPtr(VSN, 0, 0, 1));
  QString reference;
  Vrs2Ref(2, 3, reference);  // Genesis 1:2
  TextArea.verseData[0] = 2;
  TextArea.verseData[1] = 3;
  TextArea.verseData[2] = kGod;
  int32_t pos = 1;
  QString unit;
  BldToken(pos, unit);
  EXPECT_EQ(unit, QStringLiteral("\r\n 2 "));
  EXPECT_EQ(pos, 2);
  BldToken(pos, unit);
  EXPECT_EQ(unit, QStringLiteral("God"));
  EXPECT_EQ(pos, 3);
}

// How the marks join the words into units, in a Bible and in prose (a
// module that is no Bible text), token by token as BldToken cuts them.
TEST_F(VerseText, MarksJoinWordsIntoUnitsByTheirKindInBiblesAndProse) {
  enum : int32_t {
    kSeparator = 3,
    kComma = 5,        // "  ,": stands after the word before
    kDouble = 6,       // " +" U+001E: joins what stands on both sides
    kHyphen = 7,       // " +-"
    kSemicolon = 8,    // " +;": a join that holds to no word in prose
    kDropped = 9,      // " +" U+0014: left out in prose
    kBracket = 10,     // " -[": leads the word after
    kLineBreak = 11,   // " +" U+001F
    kEllipsis = 12,    // " +" U+001E U+2026: glued to a double join
    kClosing = 13,     // "  ]"
    kSpacedJoin = 14,  // " + ;": shown after a blank
    kEscape = Word(0),
    kAlpha = Word(1),
    kBeta = Word(2),
    kNoSpace = Word(3),  // its text ends in the no-space mark
  };
  for (const bool prose : {false, true}) {
    EngineFixture::TModuleSource source;
    source.abbreviation = prose ? QStringLiteral("Prose") : QStringLiteral("Bible");
    source.nonBible = prose;
    source.caseSensitive = true;
    source.words = {QStringLiteral("\u001Bx"), QStringLiteral("Alpha"), QStringLiteral("Beta"),
                    QStringLiteral("Gamma\u001C")};
    source.hotTokens = {
        {kComma, QStringLiteral("  ,")},          {kDouble, QStringLiteral(" +\u001E")},
        {kHyphen, QStringLiteral(" +-")},         {kSemicolon, QStringLiteral(" +;")},
        {kDropped, QStringLiteral(" +\u0014")},   {kBracket, QStringLiteral(" -[")},
        {kLineBreak, QStringLiteral(" +\u001F")}, {kEllipsis, QStringLiteral(" +\u001E\u2026")},
        {kClosing, QStringLiteral("  ]")},        {kSpacedJoin, QStringLiteral(" + ;")}};
    AddModule(source);
  }
  struct Case {
    const char* what;
    std::vector<int32_t> tokens;
    QStringList bible;
    QStringList prose;
  };
  const Case cases[] = {
      {"a mark after a word", {kAlpha, kComma, kBeta}, {"Alpha,", "Beta"}, {"Alpha,", "Beta"}},
      {"a hyphen between double joins",
       {kAlpha, kDouble, kHyphen, kDouble, kBeta},
       {"Alpha-Beta"},
       {"Alpha-Beta"}},
      {"a hyphen alone", {kAlpha, kHyphen, kBeta}, {"Alpha-Beta"}, {"Alpha", "-", "Beta"}},
      {"a hyphen alone after a mark",
       {kAlpha, kComma, kHyphen, kBeta},
       {"Alpha,", "-Beta"},
       {"Alpha,", "-", "Beta"}},
      {"a join of no word", {kAlpha, kSemicolon, kBeta}, {"Alpha;Beta"}, {"Alpha", ";", "Beta"}},
      {"a dropped join", {kAlpha, kDropped, kBeta}, {"Alpha\u0014Beta"}, {"Alpha", "Beta"}},
      {"a join of no word before a double join",
       {kAlpha, kSemicolon, kDouble, kBeta},
       {"Alpha;Beta"},
       {"Alpha", ";Beta"}},
      {"a double join before a join",
       {kAlpha, kDouble, kSemicolon, kBeta},
       {"Alpha;", "Beta"},
       {"Alpha;", "Beta"}},
      {"a join after a word without a space",
       {kNoSpace, kSemicolon, kBeta},
       {"Gamma ;Beta"},
       {"Gamma ;", "Beta"}},
      {"a line break", {kAlpha, kLineBreak, kBeta}, {"Alpha\u001FBeta"}, {"Alpha", "\u001FBeta"}},
      {"a mark glued to a double join",
       {kAlpha, kEllipsis, kBeta},
       {"Alpha\u00A0\u2026\u00A0", "Beta"},
       {"Alpha\u00A0\u2026\u00A0", "Beta"}},
      {"a mark leading the word after",
       {kAlpha, kBracket, kBeta, kClosing, kComma},
       {"Alpha", "[Beta],"},
       {"Alpha", "[Beta],"}},
      {"a mark leading the word after a join of no word",
       {kAlpha, kSemicolon, kBracket, kBeta},
       {"Alpha;[Beta"},
       {"Alpha", ";", "[Beta"}},
      {"a unit beginning with a blank goes on through a double join",
       {kAlpha, kSpacedJoin, kComma, kDouble, kBeta},
       {"Alpha ;,Beta"},
       {"Alpha", " ;,Beta"}},
      {"a separator after a word",
       {kAlpha, kSeparator, kBeta},
       {"Alpha", "\r\n 2 ", "Beta"},
       {"Alpha", "\r\n 2 ", "Beta"}},
      {"an escaped word and the case codes",
       {kEscape, 1, kAlpha, 2, kBeta},
       {"  ", "Alpha", "BETA"},
       {"  ", "Alpha", "BETA"}},
  };
  for (const bool prose : {false, true}) {
    ASSERT_TRUE(SetMdsPtr(VSN, prose ? 1 : 0, 0, 1));
    QString reference;
    Vrs2Ref(2, 3, reference);  // Genesis 1:2
    for (const Case& c : cases) {
      TextArea.verseData[0] = static_cast<int32_t>(c.tokens.size());
      for (size_t i = 0; i < c.tokens.size(); ++i) {
        TextArea.verseData[i + 1] = c.tokens[i];
        TextArea.verseMarkers[i + 1] = 0;
      }
      QStringList units;
      QString unit;
      for (int32_t pos = 1; pos <= TextArea.verseData[0];) {
        BldToken(pos, unit);
        units << unit;
      }
      EXPECT_EQ(units, prose ? c.prose : c.bible)
          << c.what << (prose ? " in prose: " : ": ") << units.join(QLatin1Char('|')).toStdString();
    }
  }
}

TEST_F(VerseText, StrongsNumbersByTestament) {
  EngineFixture::TModuleSource source = Bible();
  source.strongs = true;
  source.largeTokens = true;  // room for a number past the last one
  const int32_t base = source.strongsBase;
  source.text = {
      {1, {kGod, base + 430, kLord, base + 8675}},
      {23146, {kGod, base + 2316, kLord, base + 5625, kWas, base + 9000}},
  };
  AddModule(source);
  int16_t number = 0;
  (void)Exegesis(number, exClear);
  EXPECT_EQ(Text(1), QStringLiteral("God LORD")) << "numbers hidden";
  EXPECT_FALSE(Exegesis(number, exNextHebrew)) << "hidden numbers are not marked";
  QString text;
  ASSERT_EQ(VerseTxt(VSN, 0, 1, dfStrongs, text, lsPlain, true, {}, true, true), kVerseOk);
  EXPECT_EQ(text, QStringLiteral("God \\!<\uFF440430>\\! LORD \\!(\uFF448675)\\!"));
  capture.boxes.shown.clear();
  ASSERT_EQ(VerseTxt(VSN, 0, 23146, dfStrongs, text, lsPlain, true, {}, true, true), kVerseOk);
  EXPECT_EQ(text, QStringLiteral("God \\!<\uFF442316>\\! LORD \\!(\uFF445625)\\! was \\!(\uFF448853)\\!"));
  EXPECT_TRUE(capture.BoxTexts().value(0).contains(
      QStringLiteral("DLLVrsn:Getext4 - Strongs number > 8853 at Mt 1:1")));

  EXPECT_TRUE(Exegesis(number, exNextHebrew));
  EXPECT_EQ(number, 430);
  EXPECT_TRUE(Exegesis(number, exNextHebrew));
  EXPECT_EQ(number, 8675);
  EXPECT_FALSE(Exegesis(number, exNextHebrew));
  EXPECT_TRUE(Exegesis(number, exNextGreek));
  EXPECT_EQ(number, 2316);
  EXPECT_TRUE(Exegesis(number, exNextGreek));
  EXPECT_EQ(number, 5625);
  EXPECT_FALSE(Exegesis(number, exNextGreek)) << "8853 lies beyond the Greek marks";
  (void)Exegesis(number, exClear);
  EXPECT_FALSE(Exegesis(number, exNextHebrew));
  number = 12;
  (void)Exegesis(number, exMarkHebrew);
  EXPECT_TRUE(Exegesis(number, exNextHebrew));
  EXPECT_EQ(number, 12);
}

TEST_F(VerseText, GreekRunsFollowTheSmallLetters) {
  EngineFixture::TModuleSource source;
  source.codePage = 4;
  source.caseSensitive = true;
  source.words = {QStringLiteral("Word"), QStringLiteral("lo/gov")};
  source.text[1] = {Word(0), Word(1), Word(1), Word(0)};
  AddModule(source);
  QString text;
  ASSERT_EQ(VerseTxt(VSN, 0, 1, 0, text, lsPlain, true, {}, true, true), kVerseOk);
  EXPECT_EQ(text, QStringLiteral("Word \\~lo/gov lo/gov \\~Word"));
  ASSERT_EQ(VerseTxt(VSN, 0, 1, 0, text, lsNone, true, {}, true, true), kVerseOk);
  EXPECT_EQ(
      text,
      QStringLiteral(
          "||Word \\~\u03BB\u03BF\u0301\u03B3\u03BF\u03C2 \u03BB\u03BF\u0301\u03B3\u03BF\u03C2 \\~Word||"))
      << "the markup table turns the run into Unicode";
}

TEST_F(VerseText, LabelsByStyle) {
  EngineFixture::TModuleSource source = Bible();
  source.text = {{1, {kGod}}, {16075, {kGod}}, {7214, {kGod}}};
  AddModule(source);
  QByteArray map(kParagraphMapSize, '\0');
  map[7957 / 8] = static_cast<char>(0x80 >> (7957 % 8));  // Genesis 1:1 by verse note number
  ASSERT_TRUE(TestSupport::WriteAll(HDPath + QStringLiteral("Paragrap.Map"), map));
  ParaMInt();
  const QString id(QChar(0xFF43));
  struct Case {
    int32_t verse, style;
    QString text;
  } const cases[] = {
      {1, lsVerseNumber, QStringLiteral("||\\!") + id + QStringLiteral("1 \u00B6 \\! God||")},
      {1, lsNone, QStringLiteral("||God||")},
      {1, lsModuleAbbreviation, QStringLiteral("||\\!") + id + QStringLiteral("Ge 1:1 \u00B6 \\! God||")},
      {16075, lsBookName, QStringLiteral("||\\!") + id + QStringLiteral("Psalms 119:176 \\! God||")},
      {7214, lsBookName, QStringLiteral("||\\!") + id + QStringLiteral("1 Samuel 1:1 \\! God||")},
      {7214, lsAbbreviationTagged,
       QStringLiteral("||\\!") + id + QStringLiteral("1Sa 1:1 \\! \\!(KJV)\\! God||")},
      {7214, lsChapterVerse, QStringLiteral("||\\!") + id + QStringLiteral("1:1 \\! God||")},
  };
  for (const Case& c : cases) {
    QString text;
    ASSERT_EQ(VerseTxt(VSN, 0, c.verse, 0, text, c.style, true, {}, true, true), kVerseOk);
    EXPECT_EQ(text, c.text) << c.verse << " style " << c.style;
  }
  QString reference;
  Vrs2Ref(16075, 3, reference);
  EXPECT_EQ(reference, QStringLiteral("Psalms 119:176"));
  EXPECT_EQ(CurrentRef.chapter, 119);
  Vrs2Ref(7214, 3, reference);
  EXPECT_EQ(reference, QStringLiteral("1 Samuel 1:1"));
  Vrs2Ref(31103, 3, reference);
  EXPECT_TRUE(reference.isEmpty());
  // The place alone, as the unlabelled styles take it: the same book,
  // chapter and verse, no text.
  for (const int32_t verse : {1, 16075, 7214, 31102, 31103}) {
    Vrs2Ref(verse, 3, reference);
    const TRef formatted = CurrentRef;
    const TVersePlace place = Vrs2Place(verse);
    EXPECT_EQ(place == TVersePlace::BookChapterVerse, !reference.isEmpty()) << verse;
    EXPECT_EQ(std::tuple(CurrentRef.verse, CurrentRef.book, CurrentRef.chapter, CurrentRef.verseInChapter),
              std::tuple(formatted.verse, formatted.book, formatted.chapter, formatted.verseInChapter))
        << verse;
    EXPECT_TRUE(CurrentRef.text.isEmpty()) << verse;
  }

  EXPECT_EQ(ConvertToParagraphMode(QStringLiteral("God\\par "), 1, true), QStringLiteral("    God"));
  EXPECT_EQ(ConvertToParagraphMode(QStringLiteral("\\li300 God   was"), 2, false),
            QStringLiteral(" God  was"));
}

TEST_F(VerseText, VersesTheModuleDoesNotHave) {
  EngineFixture::TModuleSource source = Bible();
  source.moduleCode = mcNonStdBible;
  source.verses = 10;
  AddModule(source);
  QString text;
  EXPECT_EQ(VerseTxt(VSN, 0, 11, 0, text, lsPlain, true, {}, true, false), kVerseOk);
  EXPECT_EQ(text, QStringLiteral("11\\par "));
  EXPECT_EQ(VerseTxt(VSN, 0, 31102, 0, text, lsPlain, true, {}, true, false), kVerseInvalid);
  EXPECT_EQ(VerseTxt(VSN, 0, 0, 0, text, lsPlain, true, {}, true, false), kVerseInvalid);
  EXPECT_EQ(VrsAttr(VSN, 0), 0);
  EXPECT_EQ(VrsAttr(VSN, 5), 0) << "not catalogued: silent";
}

TEST_F(VerseText, CompiledNotesReadLineByLine) {
  TBibleCtlNoteCatalogue notes;
  InstallNoteCatalogue(&notes);
  AddModule(Bible());  // verse notes are numbered by the default Bible
  EngineFixture::TModuleSource source;
  source.abbreviation = QStringLiteral("Comm");
  source.moduleCode = mcNotes;
  source.nonBible = true;
  source.words = {QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("line")};
  source.hotTokens = {{5, QStringLiteral(" +\u001F")}};          // the line break
  source.text[23146] = {Word(0), Word(2), 5, Word(1), Word(2)};  // the note of verse 1 of Matthew
  AddModule(source);
  QString stamp;
  ASSERT_TRUE(NoteOpen(NTS, 0, 23146, stamp));
  QString line;
  QStringList lines;
  while (NoteGet(line, true)) lines << line;
  EXPECT_EQ(lines, QStringList({QStringLiteral(" First line"), QStringLiteral(" Second line")}));
  InstallNoteCatalogue(nullptr);
}

// A compiled note module that cannot be opened (its text cut short) is
// reported by the note it was asked for, naming the file at fault.
TEST_F(VerseText, ANoteOfADamagedModuleNamesTheFileAtFault) {
  TBibleCtlNoteCatalogue notes;
  InstallNoteCatalogue(&notes);
  AddModule(Bible());
  EngineFixture::TModuleSource source;
  source.abbreviation = QStringLiteral("Comm");
  source.moduleCode = mcNotes;
  source.nonBible = true;
  source.words = {QStringLiteral("First"), QStringLiteral("line")};
  source.text[23146] = {Word(0), Word(1)};
  AddModule(source);
  const QString textFile = root + QStringLiteral("Modules/Comm/Text.Dat");
  ASSERT_TRUE(TestSupport::WriteAll(textFile, TestSupport::ReadAll(textFile).chopped(1)));
  ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
  capture.boxes.shown.clear();
  QStringList lines;
  EXPECT_FALSE(NoteRead(NTS, 0, 23146, lines));
  FinalMsgs();
  ASSERT_EQ(capture.BoxTexts().size(), 1);
  EXPECT_TRUE(capture.BoxTexts()[0].contains(textFile + QStringLiteral(" is cut short")))
      << capture.BoxTexts()[0].toStdString();
  InstallNoteCatalogue(nullptr);
}

TEST_F(VerseText, DamagedFilesAreNeverReadPastTheirEnd) {
  EngineFixture::TModuleSource source = Bible();
  source.text = {{1, {kGod, kLord}}, {2, {kWas}}};
  AddModule(source);
  EXPECT_EQ(Text(2), QStringLiteral("was"));
  ShutDownAllDatabases();
  // The text file lost its last byte: verse 2's entry now reaches past it,
  // and the module is refused at its open, naming the file, before any
  // verse is read.
  const QString textFile = root + QStringLiteral("Modules/KJV/Text.Dat");
  ASSERT_TRUE(TestSupport::WriteAll(textFile, TestSupport::ReadAll(textFile).chopped(1)));
  const QString fault = OpenFault(2);
  EXPECT_TRUE(fault.contains(QStringLiteral("The module KJV cannot be opened: ")) &&
              fault.contains(QStringLiteral("Modules/KJV/Text.Dat is cut short")))
      << fault.toStdString();
}

// A word list whose characters are cut short before its last word's group
// fails the open naming Tokens.Dat, instead of showing words as nothing or
// blaming the token cache that no longer agrees with it.
TEST_F(VerseText, AWordListCutShortFailsTheOpenNamingTokensDat) {
  (void)AddGodWasAndClose();

  ASSERT_TRUE(TestSupport::WriteAll(root + QStringLiteral("Modules/KJV/Tokens.Dat"), QByteArray()));
  const QString fault = OpenFault(1);
  EXPECT_TRUE(fault.contains(QStringLiteral("Modules/KJV/Tokens.Dat is cut short"))) << fault.toStdString();
}

// A word group of the word index that asks for more characters than a word
// may have (a garbled control byte) is the module's damage: the open, whose
// first look into the word list meets it, fails naming the word index
// instead of letting the fault end the program.
TEST_F(VerseText, AGarbledWordGroupFailsTheOpenNamingTheWordIndex) {
  const EngineFixture::TModuleSource source = AddGodWasAndClose();

  const QString wordIndex = root + QStringLiteral("Modules/KJV/XrefNdx.Dat");
  QByteArray bytes = TestSupport::ReadAll(wordIndex);
  const int firstGroup = CompiledModuleFormat::kWordPartSize + static_cast<uint8_t>(bytes[2]);
  for (int k = 0; k < static_cast<int>(source.words.size()); ++k)
    bytes[firstGroup + CompiledModuleFormat::kWordControlBytes + k] = static_cast<char>(0xFF);
  ASSERT_TRUE(TestSupport::WriteAll(wordIndex, bytes));
  const QString fault = OpenFault(1);
  EXPECT_TRUE(fault.contains(QStringLiteral("The module KJV cannot be opened: ")) &&
              fault.contains(QStringLiteral("Modules/KJV/XrefNdx.Dat is damaged")))
      << fault.toStdString();
}

// The token cache holds copies of words of the word list. A cache garbled
// in any way the list can show is reported, naming its file, and left out:
// the words are read from the list, never from the garbled copy.
TEST_F(VerseText, AGarbledTokenCacheIsNamedAndTheWordsComeFromTheList) {
  EngineFixture::TModuleSource source = Bible();
  source.text = {{1, {kGod, kWas}}};
  AddModule(source);
  const QString folder = root + QStringLiteral("Modules/KJV/");
  struct Case {
    const char* what;
    std::vector<std::pair<int32_t, QString>> slots;
    bool garbled;
  };
  const Case cases[] = {
      {"sound", {{kGod, QStringLiteral("God")}, {kWas, QStringLiteral("was")}}, false},
      {"a changed text", {{kGod, QStringLiteral("Dog")}, {kWas, QStringLiteral("was")}}, true},
      {"a token past the list", {{kGod, QStringLiteral("God")}, {Word(40), QStringLiteral("was")}}, true},
      {"tokens out of order", {{kWas, QStringLiteral("was")}, {kGod, QStringLiteral("God")}}, true},
      {"an empty text", {{kGod, QString()}, {kWas, QStringLiteral("was")}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShutDownAllDatabases();
    TTextOpt cache;
    cache.LastCode = TextOptFormat::kFirstSlot + static_cast<int32_t>(c.slots.size()) - 1;
    for (size_t i = 0; i < c.slots.size(); ++i) {
      TCacheSlot& slot = cache.Slot(TextOptFormat::kFirstSlot + static_cast<int32_t>(i));
      std::tie(slot.tokenNumber, slot.text) = c.slots[i];
      slot.caseByte = 1;
    }
    ASSERT_TRUE(cache.SaveCache(folder));
    capture.boxes.shown.clear();
    EXPECT_EQ(Text(1), QStringLiteral("God was"));
    if (c.garbled) {
      ASSERT_EQ(capture.BoxTexts().size(), 1);
      EXPECT_TRUE(capture.BoxTexts()[0].contains(folder + QStringLiteral("TextOpt.Dat")))
          << capture.BoxTexts()[0].toStdString();
    } else {
      EXPECT_TRUE(capture.BoxTexts().isEmpty());
    }
  }
}

// The header's hot words are kept in order for the search that finds them;
// a table out of order (garbled) would show wrong words as the text, so the
// module is refused at its open, naming its header.
TEST_F(VerseText, HotWordsOutOfOrderFailTheOpenNamingTheHeader) {
  EngineFixture::TModuleSource source = Bible();
  source.hotTokens[kAnd + 1] = QStringLiteral("but");
  source.text = {{1, {kGod, kAnd, kWas}}};
  AddModule(source);
  EXPECT_EQ(Text(1), QStringLiteral("God and was"));
  ShutDownAllDatabases();

  source.hotTokens[kAnd + 1] = QStringLiteral("aaa");  // sorts before "and": garbled
  EngineFixture::WriteModule(root + QStringLiteral("Modules/KJV/"), source);
  const QString fault = OpenFault(1);
  EXPECT_TRUE(fault.contains(QStringLiteral("Modules/KJV/Version.Dat is damaged"))) << fault.toStdString();
}

}  // namespace

namespace {

class KjvText : public EngineTest {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(EngineFixture::TEngineScope::AddCompiledKjv()); }
};

// The plain text of the export and the text the engine builds differ in
// ways that are not the engine's: these normalisations are applied first.
// - The module source carries the titles (psalm titles, the letters of
//   Psalm 119, the subscriptions of the epistles) as "\\!" stretches of their
//   verses; the export's plain text has none, so the stretches are left out.
// - The export keeps a few USFM divine-name marks ("\\nd "), marks a
//   paragraph start with a leading pilcrow and keeps the brackets of one
//   doubtful reading (1 John 2:23); all are removed.
// - The divine names are printed in capitals; the export writes one of them
//   ("Jah", Psalm 68:4) in small letters: a word the module shows in capitals
//   is compared without regard to case.
// - The engine gives em dashes and an ellipsis their typographic spacing
//   (U+00A0 on both sides) and puts one between nested quotes; they are
//   compared without.
QString ExpectedPlain(const QString& line) {
  QString expected = line.section(QLatin1Char('\t'), 2);
  expected.remove(QStringLiteral("\\nd "));
  if (expected.startsWith(QStringLiteral("\u00B6 "))) expected.remove(0, 2);
  expected.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
  return expected;
}

const QRegularExpression& TitlePattern() {
  static const QRegularExpression title(QStringLiteral("\\\\![^\\\\]*(\\\\[^!][^\\\\]*)*\\\\!"));
  return title;
}

// A verse text as the engine built it, with the normalisations above.
QString Plain(QString text) {
  text.remove(TitlePattern());
  static const QRegularExpression spacedMarks(QStringLiteral("\u00A0([\u2014\u2026]+)\u00A0"));
  text.replace(spacedMarks, QStringLiteral("\\1"));
  text.replace(QStringLiteral("\u2019\u00A0\u201D"), QStringLiteral("\u2019\u201D"));
  text.replace(QStringLiteral("\u201C\u00A0\u2018"), QStringLiteral("\u201C\u2018"));
  return RemoveFormattingCodes(text, lsPlain);
}

QString Assembled(int32_t verse, uint8_t flags, TNotePtr notePtr = 0) {
  QString text;
  EXPECT_EQ(VerseTxt(VSN, notePtr, verse, flags, text, lsPlain, true, {}, true, true), kVerseOk);
  return text;
}

QString AssembledPlain(int32_t verse, uint8_t flags) {
  return Plain(Assembled(verse, flags));
}

bool SameText(const QString& text, const QString& expected) {
  if (text == expected) return true;
  const QStringList words = text.split(QLatin1Char(' '));
  const QStringList wanted = expected.split(QLatin1Char(' '));
  if (words.size() != wanted.size()) return false;
  for (qsizetype i = 0; i < words.size(); ++i) {
    if (words[i] == wanted[i]) continue;
    if (words[i] != words[i].toUpper() || words[i].compare(wanted[i], Qt::CaseInsensitive) != 0) return false;
  }
  return true;
}

TEST_F(KjvText, EveryVerseReadsAsItsPlainText) {
  QEL_REQUIRE_SHARED_DATA();
  QFile file(TestSupport::SharedDataDir() + QStringLiteral("/kjv.plain.tsv"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 31102);
  int mismatches = 0;
  for (int32_t verse = 1; verse <= 31102; ++verse) {
    const QString text = AssembledPlain(verse, 0);
    const QString expected = ExpectedPlain(lines[verse - 1]);
    if (!SameText(text, expected) && ++mismatches <= 30)
      ADD_FAILURE() << verse << "\n got:  " << text.toStdString() << "\n want: " << expected.toStdString();
  }
  EXPECT_EQ(mismatches, 0);
}

// The Strong's numbers of a text with the word each follows: the last run of
// letters before the number, other numbers skipped.
using TStrongsPairs = std::vector<std::pair<QString, int>>;

void NoteLetters(const QString& text, QString& lastWord) {
  QString run;
  for (const QChar ch : text) {
    if (ch.isLetter()) {
      run += ch;
    } else if (!run.isEmpty()) {
      lastWord = run;
      run.clear();
    }
  }
  if (!run.isEmpty()) lastWord = run;
}

TStrongsPairs SourcePairs(const QString& line) {
  TStrongsPairs pairs;
  QString lastWord;
  // The source has no numbers but Strong's numbers; punctuation may follow
  // one ("430,").
  for (const QString& token : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    qsizetype digits = 0;
    while (digits < token.size() && token.at(digits).isDigit()) ++digits;
    if (digits > 0) {
      pairs.emplace_back(lastWord, token.left(digits).toInt());
    } else {
      NoteLetters(token, lastWord);
    }
  }
  return pairs;
}

TStrongsPairs AssembledPairs(const QString& text) {
  static const QRegularExpression mark(QStringLiteral("[<(]\uFF44(\\d+)[>)]"));
  TStrongsPairs pairs;
  QString lastWord;
  qsizetype from = 0;
  for (QRegularExpressionMatchIterator it = mark.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    NoteLetters(text.mid(from, match.capturedStart() - from), lastWord);
    pairs.emplace_back(lastWord, match.captured(1).toInt());
    from = match.capturedEnd();
  }
  return pairs;
}

TEST_F(KjvText, EveryStrongsNumberStandsAtItsWord) {
  QStringList books;
  ASSERT_TRUE(LoadFromFile(books, TestSupport::SourceDir() + QStringLiteral("/data/modules/KJV/Books.Inp")));
  int32_t verse = 0;
  int mismatches = 0;
  for (const QString& book : books) {
    QStringList lines;
    ASSERT_TRUE(LoadFromFile(
        lines, TestSupport::SourceDir() + QStringLiteral("/data/modules/KJV/") + book.trimmed()));
    for (const QString& line : lines) {
      if (line.trimmed().isEmpty()) continue;
      ++verse;
      QString text;
      ASSERT_EQ(VerseTxt(VSN, 0, verse, dfStrongs, text, lsPlain, true, {}, true, true), kVerseOk);
      const TStrongsPairs expected = SourcePairs(line.mid(line.indexOf(QLatin1Char(' ')) + 1));
      if (AssembledPairs(text) != expected && ++mismatches <= 10)
        ADD_FAILURE() << verse << "\n got:    " << text.toStdString() << "\n source: " << line.toStdString();
    }
  }
  EXPECT_EQ(verse, 31102);
  EXPECT_EQ(mismatches, 0);
}

// A search verse carries its hits marked, its reference as the label and,
// when the window hides Strong's numbers, only the numbers that were searched.
TEST_F(KjvText, SearchVersesShowTheirHitsMarked) {
  TScopedOpenModuleSource source;
  TVerseListArray list;
  ASSERT_EQ(SearchWd(VSN, 0, 0, QStringLiteral("light"), list), srFound);
  QString text;
  ASSERT_EQ(VerseSch(VSN, 0, 3, 0, text, list, lsBookName, true, true), 0);  // Genesis 1:3
  EXPECT_TRUE(text.contains(QStringLiteral("Genesis 1:3"))) << text.toStdString();
  EXPECT_EQ(text.count(QStringLiteral("light")), 2);
  QString marked;
  ASSERT_EQ(VerseTxt(VSN, 0, 3, 0, marked, lsBookName, true, {}, true, false), kVerseOk);
  EXPECT_NE(text, marked) << "the hits are marked";
  const struct {
    int32_t verse;
    bool build;
    int32_t result;
  } cases[] = {{1, true, 2}, {0, true, 1}, {31103, true, 1}, {3, false, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(VerseSch(VSN, 0, c.verse, 0, text, list, lsBookName, c.build, true), c.result) << c.verse;
    if (c.result != 0 || !c.build) {
      EXPECT_TRUE(text.isEmpty()) << c.verse;
    }
  }

  // H216 is "light" in Genesis 1:3; the verse's other numbers stay hidden.
  ASSERT_EQ(SearchWd(VSN, 0, 0, QStringLiteral("0216"), list), srFound);
  ASSERT_EQ(VerseSch(VSN, 0, 3, 0, text, list, lsBookName, true, true), 0);
  EXPECT_TRUE(text.contains(QStringLiteral("216"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("559"))) << "H559 (said) is no hit";
  ASSERT_EQ(VerseSch(VSN, 0, 3, dfStrongs, text, list, lsBookName, true, true), 0);
  EXPECT_TRUE(text.contains(QStringLiteral("559")));
}

// A gap in a phrase lets the words after it stand anywhere later in the
// verse: Romans 2:29 ("... not of men, but of God") and 12:2 ("... the
// renewing of your mind, ... will of God") have "of" after "the" before
// they have "of God"; counted from the plain text, 63 verses of Romans match.
TEST_F(KjvText, APhraseGapFindsTheWordsAfterItAtAnyLaterPlace) {
  TScopedOpenModuleSource source;
  int32_t low = 0;
  int32_t high = 0;
  ASSERT_TRUE(SearchRg(VSN, 0, QStringLiteral("Rom"), QStringLiteral("all old new"), low, high));
  TVerseListArray list;
  const int32_t result = SearchPh(VSN, 0, 0, QStringLiteral("the ... of God"), list);
  SearchState.rangeLow = 0;  // the next search of the run looks everywhere
  SearchState.rangeHigh = INT32_MAX;
  ASSERT_EQ(result, srFound);
  const std::vector<int32_t> found(list.begin() + 1, list.begin() + 1 + list[0]);
  EXPECT_EQ(found.size(), 63U);
  for (const int32_t verse : {27992, 28248}) {
    EXPECT_NE(std::find(found.begin(), found.end(), verse), found.end()) << verse;
    EXPECT_EQ(VerseHit(VSN, 0, verse, 0, list), 0) << verse;
  }
}

// Numbers 26:39 keeps the ellipsis between the two names of its footnote.
TEST_F(KjvText, AnEllipsisBetweenTwoWordsOfAFootnoteIsShown) {
  QString text;
  ASSERT_EQ(VerseTxt(VSN, 0, 4529, dfFootnotes, text, lsPlain, true, {}, true, true), kVerseOk);
  EXPECT_TRUE(
      text.contains(QStringLiteral("{Shupham\u00A0\u2026\u00A0Hupham: also called, Muppim and Huppim}")))
      << text.toStdString();
}

// A reference typed by its book's full name or abbreviation finds the book
// in every form, as a range (GetRange) and as a passage (SetRange); a book
// of one chapter also takes a verse alone ("Jude 5").
TEST_F(KjvText, EveryBookIsFoundByItsNameAndAbbreviation) {
  ASSERT_TRUE(SetMdsPtr(VSN, 0, 0, 1));
  const TVersification* header = CurrentVersification();
  ASSERT_NE(header, nullptr);
  ASSERT_EQ(header->NumberOfBooks(), 66);
  struct Case {
    QString text;
    int32_t low;
    int32_t high;
    bool passage;  // also a passage: a multi-chapter book named alone is none
  };
  std::vector<Case> cases;
  int32_t singleChapterBooks = 0;
  for (int32_t book = 0; book < 66; ++book) {
    const int32_t first = header->GetBookIndex(book);
    const int32_t last = book < 65 ? header->GetBookIndex(book + 1) - 1 : header->NumberOfVerses();
    QString name;
    Vrs2Ref(first, 3, name);
    name.chop(QStringLiteral(" 1:1").size());  // "1 Samuel", "Song of Solomon"
    QString ignored;
    Vrs2Ref(last, 3, ignored);
    const bool oneChapter = CurrentRef.chapter == 1;
    singleChapterBooks += oneChapter ? 1 : 0;
    for (const QString& typed : {name, header->GetBookAbr(book)}) {
      cases.push_back({typed + QStringLiteral(" 1:1"), first, first, true});
      cases.push_back({typed + QStringLiteral(" 1:2-3"), first + 1, first + 2, true});
      cases.push_back({typed, first, last, oneChapter});
      if (oneChapter) cases.push_back({typed + QStringLiteral(" 4"), first + 3, first + 3, true});
    }
  }
  EXPECT_EQ(singleChapterBooks, 5);  // Obadiah, Philemon, 2 and 3 John, Jude
  for (const Case& c : cases) {
    const std::string text = c.text.toStdString();
    int32_t low = 0;
    int32_t high = 0;
    EXPECT_EQ(GetRange(VSN, 0, c.text, low, high), 0) << text;
    EXPECT_EQ(std::pair(low, high), std::pair(c.low, c.high)) << text;
    if (!c.passage) continue;
    THT ht;
    ht.verseList = {0};
    ASSERT_TRUE(SetMdsPtr(VSN, 0, 0, 1));
    EXPECT_EQ(SetRange(c.text, ht), 0) << text << ": " << SearchState.parseError.toStdString();
    const TVerseListArray expected =
        c.low == c.high ? TVerseListArray{1, c.low} : TVerseListArray{3, c.low, 0, c.high};
    EXPECT_EQ(ht.verseList, expected) << text;
  }
}

// The World English Bible of ../shared/data, converted by the general
// converter (scripts/convert_bible.py) and compiled: its 66 books a Bible in
// the program's versification, its deuterocanonical books a non-standard
// Bible of their own in the export's order. Every verse reads as the
// export's plain text with the normalisations of the KJV above, and these
// for the export's own ways:
// - three dots are an ellipsis, and a closing quote stands before a colon
//   or semicolon and after a full stop or comma, as the compiler's loader
//   writes them where it can: the order of quotes and marks is compared
//   loosely;
// - a speaker's name ("Beloved", Song of Solomon) is a title of its verse;
// - the glossary the export appends to Revelation 22:21 stands in the
//   module's Copyrite.Dat, one entry a line; the verse is read without it;
// - where a footnote stood the export's plain text may lose a blank
//   ("God’s Spirit" stays, "Godcreated" does not), and it keeps blanks
//   before a few marks ("while’ ?"): blanks are compared loosely there.
class WebText : public EngineTest {
 protected:
  void SetUp() override {
    if (TestSupport::SharedDataDir().isEmpty())
      GTEST_SKIP() << "../shared/data is not present; real-text test skipped";
    QString error;
    folder = TestSupport::CompiledWeb(error);
    ASSERT_FALSE(folder.isEmpty()) << error.toStdString();
    EngineFixture::TEngineScope::AddCompiled(QStringLiteral("WEB"), mcBible, folder + QStringLiteral("WEB"));
    EngineFixture::TEngineScope::AddCompiled(QStringLiteral("WEBDC"), mcNonStdBible,
                                             folder + QStringLiteral("WEBDC"));
  }
  static QStringList Lines(const QString& name) {
    QFile file(TestSupport::SharedDataDir() + QLatin1Char('/') + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  QString folder;
};

// Equal but for blanks, where the export lost or added one beside a
// footnote or a mark, and for the order of closing quotes and marks.
bool SameLetters(const QString& text, const QString& expected) {
  const auto loose = [](QString s) {
    s.remove(QLatin1Char(' '));
    // The mark goes past every closing quote beside it ("dwell;”’").
    static const QRegularExpression markBeforeQuotes(QStringLiteral("([:;.,])([\u2019\u201D]+)"));
    s.replace(markBeforeQuotes, QStringLiteral("\\2\\1"));
    return s;
  };
  return loose(text) == loose(expected);
}

TEST_F(WebText, EveryVerseReadsAsItsPlainText) {
  // The program's versification is the KJV's: a verse belongs to the Bible
  // when the KJV has it, else to the deuterocanonical module, but for two
  // empty verses the program's versification lacks.
  QHash<QString, int32_t> kjvVerse;
  QSet<QString> kjvBooks;
  const QStringList kjv = Lines(QStringLiteral("kjv.plain.tsv"));
  for (int i = 0; i < kjv.size(); ++i) {
    kjvVerse.insert(kjv[i].section(QLatin1Char('\t'), 0, 0), i + 1);
    kjvBooks.insert(kjv[i].section(QLatin1Char('.'), 0, 0));
  }
  const QString glossary = QStringLiteral(" The following words used in the World English Bible");
  int mismatches = 0;
  int loose = 0;
  int bible = 0;
  int32_t deuterocanon = 0;
  for (const QString& line : Lines(QStringLiteral("web.plain.tsv"))) {
    const QString osis = line.section(QLatin1Char('\t'), 0, 0);
    int32_t verse = kjvVerse.value(osis);
    TNotePtr module = 0;
    if (verse == 0 && kjvBooks.contains(osis.section(QLatin1Char('.'), 0, 0))) {
      EXPECT_TRUE(line.section(QLatin1Char('\t'), 2).isEmpty()) << osis.toStdString();
      continue;
    }
    if (verse == 0) {
      verse = ++deuterocanon;
      module = 1;
    } else {
      ++bible;
    }
    QString expected = ExpectedPlain(line);
    if (expected.contains(glossary)) expected.truncate(expected.indexOf(glossary));
    expected.replace(QStringLiteral("..."), QStringLiteral("\u2026"));
    const QString raw = Assembled(verse, 0, module);
    for (auto title = TitlePattern().globalMatch(raw); title.hasNext();) {
      const QString words = RemoveFormattingCodes(title.next().captured(), lsPlain).trimmed();
      const qsizetype at = expected.indexOf(words);
      if (!words.isEmpty() && at >= 0) expected.remove(at, words.size());
    }
    const QString text = Plain(raw);
    if (SameText(text, expected)) continue;
    if (SameLetters(text, expected)) {
      ++loose;
      continue;
    }
    if (++mismatches <= 30)
      ADD_FAILURE() << osis.toStdString() << "\n got:  " << text.toStdString()
                    << "\n want: " << expected.toStdString();
  }
  std::printf("WEB: %d verses, deuterocanon %d verses, %d equal but for blanks\n", bible, deuterocanon,
              loose);
  EXPECT_EQ(bible, 31102);
  EXPECT_EQ(deuterocanon, 6687);
  EXPECT_EQ(mismatches, 0);
  // The glossary, one entry a line.
  QStringList about;
  ASSERT_TRUE(LoadFromFile(about, folder + QStringLiteral("WEB/Copyrite.Dat")));
  EXPECT_TRUE(about.contains(QStringLiteral("Abaddon: Abaddon is Hebrew for destruction.")))
      << about.mid(0, 6).join('\n').toStdString();
}

}  // namespace

namespace {

// Small modules compiled by qelbuild and read back through the engine: the
// words and markup a reader sees must be those of the source.
class CompiledText : public EngineTest {
 protected:
  // Runs qelbuild on `source` into Modules/<name>; False with its output
  // reported when it failed. A module compiled with errors (exit status 3)
  // is compiled: the tests read what it holds.
  bool Compile(const QString& source, const QString& name, bool notes) {
    QProcess build;
    build.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments{QStringLiteral("--user-data"), root + QStringLiteral("log"), source,
                          root + QStringLiteral("Modules/") + name, name};
    if (notes) arguments.prepend(QStringLiteral("--notes"));
    build.start(TestSupport::QelBuildProgram(), arguments);
    const bool built = build.waitForFinished(300000) && build.exitStatus() == QProcess::NormalExit &&
                       (build.exitCode() == 0 || build.exitCode() == 3);
    EXPECT_TRUE(built) << build.readAll().toStdString();
    return built;
  }
  static void Write(const QString& path, const QStringList& lines) {
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(
        TestSupport::WriteAll(path, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8()));
  }
  // The three-book Bible of the compiler's fixtures, its second verse
  // (Obadiah 1:2) replaced by `verse`, compiled and added as KJV3.
  void AddKjv3WithVerse2(const QString& verse) {
    const QString fixture = TestSupport::SourceDir() + QStringLiteral("/tests/compiler/fixtures/KJV3/");
    const QString source = root + QStringLiteral("src/");
    QDir().mkpath(source);
    for (const QString& name : QDir(fixture).entryList(QDir::Files))
      ASSERT_TRUE(QFile::copy(fixture + name, source + name));
    QStringList obadiah;
    ASSERT_TRUE(LoadFromFile(obadiah, source + QStringLiteral("Ob")));
    obadiah[1] = QStringLiteral("1:2 ") + verse;
    Write(source + QStringLiteral("Ob"), obadiah);
    ASSERT_TRUE(Compile(source, QStringLiteral("KJV3"), false));
    EngineFixture::TEngineScope::AddCompiled(QStringLiteral("KJV3"), mcNonStdBible,
                                             root + QStringLiteral("Modules/KJV3"));
  }
  // Words of their own for note n, since a module needs a few hundred.
  static QString OwnWords(int n) {
    QStringList words;
    for (int w = 0; w < 12; ++w)
      words << QString(QChar(u'a' + (12 * n + w) / 26 % 26)) + QChar(u'a' + (12 * n + w) % 26);
    return words.join(QLatin1Char(' '));
  }
};

// A capital inside a word, a format code inside a word and a link after
// punctuation and a closing format code read back as they were written.
TEST_F(CompiledText, NotesKeepWordsCodesAndLinksAsWritten) {
  const QStringList written = {
      QStringLiteral(" The waters of MeribahKadesh are named."),
      QStringLiteral(" T\\@homas\\@ is the apostle."),
      QStringLiteral(" On the sides of the north,\\@\\\\#Ps 48:2\\\\ the city."),
      QStringLiteral(" He said (\\@so it is\\@).\\\\#Ge 1:1\\\\ Then more."),
      QStringLiteral(" See \\\\#Ge 1:1\\\\ here and \\\\#Ps 48:2\\\\ there."),
      // A hyphen standing alone keeps its blanks; one inside a word or
      // leading a word stays glued.
      QStringLiteral(" As a superlative: - angels, X exceeding, God (-dess, -ly), el-o-heem."),
      QStringLiteral(" Three places in Palestine - Dibon."),
  };
  const QString source = root + QStringLiteral("src/");
  Write(source + QStringLiteral("Topic.Def"),
        {QStringLiteral("ModuleShortTitle Topic ModuleTitle \"Topics\" ModuleCode Topics LanguageCode ENG"),
         QStringLiteral("NumberOfBooks 1 NumberOfChapters 1 NumberOfVerses 40")});
  QStringList notes;
  for (int n = 1; n < 40; ++n) {
    notes << QStringLiteral("%1 Topic").arg(n, 5, 10, QLatin1Char('0'));
    notes << (n <= written.size() ? written[n - 1]
                                  : QStringLiteral(" The note about ") + OwnWords(n) + QLatin1Char('.'));
  }
  Write(source + QStringLiteral("Topic00/t00000"), notes);
  ASSERT_TRUE(Compile(source, QStringLiteral("Topic"), true));
  EngineFixture::TEngineScope::AddCompiled(QStringLiteral("Topic"), mcBook,
                                           root + QStringLiteral("Modules/Topic"));
  TBibleCtlNoteCatalogue catalogue;
  InstallNoteCatalogue(&catalogue);
  for (int n = 1; n <= written.size(); ++n) {
    QString stamp;
    ASSERT_TRUE(NoteOpen(TPC, 0, n, stamp)) << n;
    QString line;
    QStringList lines;
    while (NoteGet(line, true)) lines << line;
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
    EXPECT_EQ(lines.join(QLatin1Char('|')).toStdString(), written[n - 1].toStdString()) << n;
  }
  InstallNoteCatalogue(nullptr);
}

// The words of a Bible's verse keep their capitals, also one inside a word
// of a module that is not case sensitive; in a Bible with Strong's numbers
// the numbers of a footnote are its words, not Strong's numbers.
TEST_F(CompiledText, ABibleKeepsCapitalsInsideWordsAndNumbersInFootnotes) {
  ASSERT_NO_FATAL_FAILURE(AddKjv3WithVerse2(
      QStringLiteral("They came to MeribahKadesh and to Kadesh 6946. {22000 men, 70 talents}")));
  QString text;
  ASSERT_EQ(VerseTxt(VSN, 0, 2, 0, text, lsPlain, true, {}, true, true), kVerseOk);
  EXPECT_EQ(RemoveFormattingCodes(text, lsPlain).toStdString(), "They came to MeribahKadesh and to Kadesh.");
  ASSERT_EQ(VerseTxt(VSN, 0, 2, dfFootnotes | dfStrongs, text, lsPlain, true, {}, true, true), kVerseOk);
  EXPECT_TRUE(text.contains(QStringLiteral("22000 men, 70 talents"))) << text.toStdString();
}

// Marks glued to a join mark (an ellipsis joined to the word before it
// and followed by a blank, as a text tool may write it) are shown, in a
// footnote and in the verse.
TEST_F(CompiledText, MarksGluedToAJoinMarkAreShown) {
  ASSERT_NO_FATAL_FAILURE(
      AddKjv3WithVerse2(QStringLiteral("Of Shupham 8197 and Hupham 2349, the one \x1e\u2026 \x1e other. "
                                       "{Shupham \x1e\u2026 \x1e Hupham: also called, Muppim}")));
  QString text;
  ASSERT_EQ(VerseTxt(VSN, 0, 2, dfFootnotes, text, lsPlain, true, {}, true, true), kVerseOk);
  EXPECT_EQ(RemoveFormattingCodes(text, lsPlain).toStdString(),
            "Of Shupham and Hupham, the one\u00A0\u2026\u00A0other. {Shupham\u00A0\u2026\u00A0Hupham: also "
            "called, Muppim}");
}

}  // namespace
