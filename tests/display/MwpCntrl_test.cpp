/*
 * Checks the routines that build a rich text document line by line and hand it to the text
 * control's model, without a real window: fixed metrics stand in for the fonts, and a recording
 * view counts what the model asks for. A document goes through FormInit, ParaInsert or ParaDelete
 * and FormEnd; later changes are bracketed by FormUpdtBegin and FormUpdtEnd. The remaining tests
 * cover the header's font and colour tables, load limits and marker characters. The fixture sets
 * the global options these routines read and puts them back afterwards.
 */
#include "display/MwpCntrl.h"

#include <gtest/gtest.h>

#include "core/IoLib.h"
#include "core/UniCode.h"
#include "display/PrntRTF.h"
#include "modules/NoteRTF.h"
#include "tests/core/ErrorCapture.h"
#include "tests/display/DisplayFakes.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

class MwpCntrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Opt;
    Opt.fontName = QStringLiteral("Test Sans");
    Opt.fixedFontName = QStringLiteral("Test Mono");
    Opt.fontSize = 12;
    Opt.fontStyle = 0;
    Opt.printerLineSpacing = 100;
    Opt.textColour[wcPassageWindow] = static_cast<int32_t>(RgbColour(0, 0, 64));
    Opt.highlightColour[wcPassageWindow] = static_cast<int32_t>(RgbColour(200, 0, 0));
    Opt.backgroundColour[wcPassageWindow] = static_cast<int32_t>(RgbColour(255, 255, 224));
    // The default fonts are indexed by code page, and the header test expects them as fonts 2 and
    // 3, Hebrew before Greek.
    DefaultFontNames[5] = QStringLiteral("Test Hebrew");
    DefaultFontNames[4] = QStringLiteral("Test Greek");
    metrics.families = {
        {"Test Sans", 0x22}, {"Test Mono", 0x31}, {"Test Hebrew", 0x11}, {"Test Greek", 0x1A}};
  }
  void TearDown() override {
    SetNoteMarkupModeSwitch({});  // InitialMwpCntrl installs it
    Opt = saved_;
    DefaultFontNames = {};
  }

  FixedMetrics metrics;
  RecordingView view;
  // Built from references to metrics and view, so it has to be declared after them: members are
  // initialised in order of declaration.
  TRichBoxModel box{metrics, view};
  TMwpCntrl document;

 private:
  TOpt saved_;
};

}  // namespace

TEST_F(MwpCntrlTest, BuildsTheHeader) {
  const QString header =
      MWPBox_BuildRTFHeader(metrics, 1, "Test Sans", "Test Mono", 12, 0, 0, {}, wcPassageWindow);
  const QStringList lines = header.split(kCrLf);
  ASSERT_EQ(lines.size(), 9);
  EXPECT_EQ(lines[0], "{\\rtf\\ansi");
  EXPECT_TRUE(lines[1].startsWith("{\\colortbl;\\red0\\green0\\blue0;\\red128\\green0\\blue0;"));
  EXPECT_EQ(lines[2], "{\\fonttbl");
  EXPECT_EQ(lines[3], "{\\f1\\fswiss\\fprq2 Test Sans;}");
  EXPECT_EQ(lines[4], "{\\f2\\froman\\fprq1 Test Hebrew;}");
  EXPECT_EQ(lines[5], "{\\f3\\froman\\fprq0 Test Greek;}");
  EXPECT_EQ(lines[6], "{\\f4\\fmodern\\fprq1 Test Mono;}");
  EXPECT_EQ(lines[7], "{\\f10\\fswiss\\fprq2 Test Sans;}}");
  // RTF gives font sizes in half points, so 12 becomes fs24. The colour cf17 is the window class's
  // text colour, the first entry after the sixteen standard ones.
  EXPECT_EQ(lines[8], "\\pard\\plain\\f1\\fs24\\cf17 \\b0 ");

  // The colour table reads back as black, sixteen standard colours, then
  // the window class's text and highlight colours.
  std::vector<uint32_t> colours;
  LoadColourTable(lines[1], colours);
  // Entry 0 is the empty one before the table's first semicolon, 1 to 16 are the standard colours,
  // and 17 and 18 come from the window class: 19 in all.
  ASSERT_EQ(colours.size(), 19u);
  EXPECT_EQ(colours[1], 0u);
  EXPECT_EQ(colours[8], RgbColour(192, 192, 192));
  EXPECT_EQ(colours[9], RgbColour(128, 128, 128));
  EXPECT_EQ(colours[16], RgbColour(255, 255, 255));
  EXPECT_EQ(colours[17], RgbColour(0, 0, 64));
  EXPECT_EQ(colours[18], RgbColour(200, 0, 0));

  // Only the tail; bold; a line spacing below 100 per cent.
  Opt.printerLineSpacing = 150;
  // A spacing of 150 adds nothing to the line; only values below 100 are written out.
  EXPECT_EQ(MWPBox_BuildRTFHeader(metrics, 0, "Test Sans", "Test Mono", 12, fsBold, 0, {}, 0), "\\b1 ");
  Opt.printerLineSpacing = 50;
  // RTF counts 240 to a single line, so 50 per cent gives 240 * 50 / 100 = 120.
  EXPECT_EQ(MWPBox_BuildRTFHeader(metrics, 0, "Test Sans", "Test Mono", 12, 0, 0, {}, 0),
            "\\b0 \\sl120 \\slmult1 ");
}

TEST_F(MwpCntrlTest, HeaderListsAlternateVersionsAndReplacesForeignInterfaceFonts) {
  class Fonts : public TModuleFontLookup {
   public:
    // Version 3 answers with an interface font, the others with the Greek one. Together with the
    // ids below, versions 3 and 5 become fonts f23 and f25.
    QString ModuleFontName(int32_t index) override { return index == 3 ? "Tahoma" : "Test Greek"; }
    int32_t ModuleFontId(int32_t index) override { return 20 + index; }
  } fonts;
  InstallModuleFontLookup(&fonts);
  // Tahoma is made measurable, so its replacement by the text font comes from the font being
  // unwanted, not from its being absent.
  metrics.families.insert("Tahoma", 0x22);
  const QString header = MWPBox_BuildRTFHeader(metrics, 1, "Test Sans", "Test Mono", 12, 0, 1, {3, 5}, 0);
  // The lookup is a local object known by its address and must be uninstalled before it goes out
  // of scope.
  InstallModuleFontLookup(nullptr);
  EXPECT_TRUE(header.contains("{\\f10\\froman\\fprq0 Test Greek;}" + kCrLf +
                              "{\\f23\\fswiss\\fprq2 Test Sans;}" + kCrLf +
                              "{\\f25\\froman\\fprq0 Test Greek;}}"));
  EXPECT_FALSE(header.contains("Tahoma"));
}

TEST_F(MwpCntrlTest, AFontThatCannotBeMeasuredIsLoggedNotShown) {
  InitialMwpCntrl();
  ErrorCapture capture;
  EXPECT_EQ(MWPBox_MGetFontRTFHeader(metrics, "No Such Font 1"), " No Such Font 1");
  // Asked again, the same unknown font must give the same answer: the bare name after a blank,
  // without family or pitch, and still no message box.
  EXPECT_EQ(MWPBox_MGetFontRTFHeader(metrics, "No Such Font 1"), " No Such Font 1");
  EXPECT_TRUE(capture.BoxTexts().isEmpty()) << capture.BoxTexts().join('\n').toStdString();

  metrics.families.insert("TimelTEE", 0x12);
  EXPECT_EQ(MWPBox_MGetFontRTFHeader(metrics, "TimeITEE"), "\\fnil\\fprq2 TimelTEE");
}

TEST_F(MwpCntrlTest, BuildsADocumentAndHandsItOverOnce) {
  ErrorCapture capture;
  MWPBox_ControlInit(box);
  MWPBox_FormInit(box, document, 0, 0, {}, VSN, wcPassageWindow, 0);
  // An empty document already has two lines, the header and the closing brace, which enclose
  // whatever is inserted.
  ASSERT_EQ(document.Lines.size(), 2);
  EXPECT_TRUE(document.Lines[0].endsWith(kCrLf));
  EXPECT_EQ(document.Lines[1], "}");
  EXPECT_EQ(document.LastLine, 1);
  EXPECT_EQ(document.LoadLimitHigh, kLoadLimitHigh);
  EXPECT_EQ(document.LoadLimitLow, kLoadLimitLow);

  MWPBox_ParaInsert(document, 1, "\\f2 " + QString::fromUtf8("\xD7\x90\xD7\x91") + "\\par ");
  MWPBox_ParaInsert(document, 2, "\\cf18 second\\par ");
  MWPBox_ParaInsert(document, 3, "caf\\u0233   done\\par ");
  EXPECT_EQ(document.Lines.last(), "}");

  // The header and the closing line cannot be deleted.
  MWPBox_ParaDelete(document, 0);
  MWPBox_ParaDelete(document, document.LastLine);
  EXPECT_EQ(document.Lines.size(), 5);
  // The message gives the last line and then the line asked for. Three inserts moved the last line
  // from 1 to 4, hence "4 0" and "4 4".
  EXPECT_EQ(capture.BoxTexts(), (QStringList{"Delete Range Error: 4 0", "Delete Range Error: 4 4"}));
  EXPECT_EQ(capture.boxes.shown[0].caption, "MWPCntrl");

  MWPBox_FormEnd(box, document, wcPassageWindow, 1, -1, -1);
  EXPECT_EQ(document.Shown, 1);
  EXPECT_EQ(box.Color(), RgbColour(255, 255, 224));
  // The view's counter stands for the number of layouts. It must still be 1 after the second
  // FormEnd below, which finds nothing changed.
  EXPECT_EQ(view.scrollBarShowCalls, 1) << "laid out once";
  const auto& tokens = box.Tokens();
  ASSERT_GE(tokens.size(), 4u);
  EXPECT_EQ(box.Fonts()[static_cast<size_t>(tokens[0].font)].name, "Test Hebrew");
  EXPECT_EQ(box.Fonts()[static_cast<size_t>(tokens[1].font)].colour, RgbColour(200, 0, 0));
  EXPECT_EQ(box.Fonts()[static_cast<size_t>(tokens[0].font)].colour, RgbColour(0, 0, 64));
  // The source has three blanks after the escape: two belong to it and vanish, and the third
  // separates the words.
  EXPECT_EQ(box.TokenText(2), QString::fromUtf8("caf\xC3\xA9")) << "escapes become characters";

  // A second finish without changes only renews the range and takes the focus.
  box.SetEnabled(true);
  MWPBox_FormEnd(box, document, wcPassageWindow, 1, -1, -1);
  EXPECT_EQ(view.scrollBarShowCalls, 1);
  EXPECT_EQ(view.focusTaken, 1);

  // Deleting a paragraph, then handing the change over.
  MWPBox_FormUpdtBegin(box);
  MWPBox_ParaDelete(document, 2);
  MWPBox_FormUpdtEnd(box, document, wcPassageWindow, 1, -1, -1);
  EXPECT_EQ(document.Lines.size(), 4);
  EXPECT_FALSE(box.Text().contains("second"));
  QString selected;
  EXPECT_FALSE(MWPBox_MGetSelText(box, selected));
  EXPECT_EQ(MWPBox_GetFirstVisibleLine(box), 0);
  // The fourth argument is the number of versions, the paragraphs to a verse. Zero cannot be
  // worked with and is refused by an exception.
  EXPECT_THROW(MWPBox_FormUpdtEnd(box, document, wcPassageWindow, 0, -1, -1), SystemError);
}

TEST_F(MwpCntrlTest, LongLinesRaiseTheLoadLimits) {
  MWPBox_FormInit(box, document, 0, 0, {}, VSN, wcPassageWindow, 0);
  MWPBox_ParaInsert(document, 1, QString(10000, QLatin1Char('a')));
  // Both limits rise to four times the length of the line, 4 * 10000 = 40000, while the line
  // itself is stored uncut.
  EXPECT_EQ(document.LoadLimitHigh, 40000);
  EXPECT_EQ(document.LoadLimitLow, 40000);
  EXPECT_EQ(document.Lines[1].size(), 10000);
}

TEST_F(MwpCntrlTest, MarkerRoutines) {
  // The range is tested one character beyond each end: 0xFF3F and 0xFF45 must not count as
  // markers.
  for (char16_t c = 0xFF3F; c <= 0xFF45; ++c)
    EXPECT_EQ(IsControlCharacter(QChar(c)), c >= 0xFF40 && c <= 0xFF44) << int(c);
  const QString verse = QString(QChar(0xFF43)) + "Ge 1:1";
  const QString strongs = QString(QChar(0xFF44)) + "0430";
  // All markers go, wherever they stand, and the text between them stays, the verse reference
  // included.
  EXPECT_EQ(RemoveControlCharactersFromText(QString(QChar(0xFF42)) + verse + QChar(0xFF40) + "x"), "Ge 1:1x");
  EXPECT_EQ(HTVerseIdIndicator(), QChar(0xFF43));
  EXPECT_TRUE(IsVerseId(verse));
  EXPECT_FALSE(IsVerseId(""));
  EXPECT_FALSE(IsVerseId(strongs));
  EXPECT_TRUE(IsStrongsId(strongs));
  // The first character alone decides: a marker without a number is still a Strong's id, while an
  // empty text is no id at all.
  EXPECT_TRUE(IsStrongsId(QChar(0xFF44)));
  EXPECT_TRUE(IsNewItem(QString(QChar(0xFF41)) + "x"));
  EXPECT_TRUE(IsNewItem(QString(QChar(0xFF42))));
  EXPECT_FALSE(IsNewItem(QString(QChar(0xFF40))));
  EXPECT_EQ(FormatFootNoteBolding("a {\\\\note\\\\} b"), "a \\\\{note}\\\\ b");
  EXPECT_EQ(MWPBox_Colour(RgbColour(1, 2, 3)), "\\red1\\green2\\blue3;");
  EXPECT_EQ(MWPBox_BuildRTFTrailer(), "}");
  QStringList lines{"caf\\u0233  x"};
  PrepareStringForRichTextBox(lines);
  // Both blanks after the escape are used up, one ending the control word and one as the
  // substitute character that RTF readers skip.
  EXPECT_EQ(lines[0], QString::fromUtf8("caf\xC3\xA9x"));
}
