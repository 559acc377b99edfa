/*
 * Checks how RTF code text becomes positioned words on pages, by running TPrintRTF against a
 * canvas that records what is drawn instead of printing it. A job runs PrintStart, then any number
 * of PrintText calls, then PrintEnd; the tests then look up drawn pieces by their text and compare
 * position, font and page. Layout comes from the global Opt, which the fixture fills with small
 * round values so that expected pixels can be worked out by hand. A few tests call the helpers
 * directly: the indent fixer, the margin codes for files and the plain line printer.
 */
#include "display/PrntRTF.h"

#include <gtest/gtest.h>
#include <algorithm>

#include "core/ShellServices.h"
#include "tests/display/DisplayFakes.h"
#include "tests/display/RecordingCanvas.h"

namespace {

using TestSupport::Drawn;
using TestSupport::RecordingCanvas;

// Gives each test its own canvas and a known set of printer options. GoogleTest builds a new
// fixture object per test, so drawings don't carry over between tests; a test that runs several
// jobs has to clear or replace the canvas itself.
class PrintRtfTest : public ::testing::Test {
 protected:
  // The pixel values beside the options imply 100 pixels to the inch: left margin and line size
  // count tenths of an inch, top margin and page size count sixths. Page size is measured from the
  // top of the page, so 12 less the top margin of 6 leaves 6 sixths, or 100 pixels. Changing any
  // of these shifts the expected numbers throughout the tests.
  void SetUp() override {
    saved_ = Opt;
    Opt.printerFontName = QStringLiteral("Serif");
    Opt.printerFontSize = 12;
    Opt.printerFixedFontName = QStringLiteral("Mono");
    Opt.printerLeftMargin = 5;  // 50 pixels
    Opt.printerTopMargin = 6;   // 100 pixels
    Opt.printerLineSize = 20;   // 200 pixels
    Opt.printerPageSize = 12;   // 100 pixels of text below the top margin
    Opt.printerLineSpacing = 100;
  }
  // Opt is global, so without this the small page would leak into whichever test runs next.
  void TearDown() override { Opt = saved_; }

  // Prints the lines as one job; the font is 12 points (6 pixels a
  // character, lines 24 pixels high).
  void Print(TPrintRTF& renderer, const QStringList& lines) {
    // The size code goes first so that the text starts at 24 half-points, the base size of 12
    // points. PrintEnd is needed before looking at the canvas, because a last line held back by
    // the renderer is drawn only then.
    renderer.PrintStart();
    renderer.PrintText(QStringLiteral("\\fs24 "));
    for (const QString& line : lines) renderer.PrintText(line);
    renderer.PrintEnd();
  }

  RecordingCanvas canvas;
  TOpt saved_;
};

}  // namespace

// Seven words of four letters with six blanks make 34 characters, or 204 pixels, so the seventh
// word is the first that doesn't fit in 200.
TEST_F(PrintRtfTest, PlacesTextInsideTheMarginsAndBreaksLinesBetweenWords) {
  TPrintRTF renderer(&canvas);
  // 200 pixels hold 33 characters of 6 pixels.
  Print(renderer, {QStringLiteral("aaaa bbbb cccc dddd eeee ffff gggg hhhh")});
  ASSERT_EQ(canvas.documents, 1);
  EXPECT_EQ(canvas.ended, 1);
  const Drawn* first = canvas.Find(QStringLiteral("aaaa"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->x, 50);
  EXPECT_EQ(first->y, 100);
  // "gggg" would end at 34 characters: it starts the next line, with no
  // blank in front of it.
  const Drawn* wrapped = canvas.Find(QStringLiteral("gggg"));
  ASSERT_NE(wrapped, nullptr);
  EXPECT_EQ(wrapped->x, 50);
  EXPECT_EQ(wrapped->y, 124);
  // Measures each piece's right edge from the left margin, so a blank left hanging past the end of
  // a line would fail here too.
  for (const Drawn& d : canvas.drawn) EXPECT_LE(d.x - 50 + d.text.size() * 6, 200) << d.text.toStdString();
}

TEST_F(PrintRtfTest, PrintsThePageTitleInBoldAtFiveEighthsOfTheBaseSizeOnEveryPage) {
  TPrintRTF renderer(&canvas);
  renderer.PrintStart();
  // One title line can mix alignments: the part after \qc is centred and the part after \qr goes
  // to the right edge. The renderer puts the page number in place of %n.
  renderer.SetPageTitle(QStringLiteral("\\qc Title\\qr %n\\par "));
  renderer.PrintText(QStringLiteral("\\fs24 "));
  // Below a title of 54 pixels two lines of 24 fit on a page of 100.
  for (int line = 1; line <= 3; ++line) renderer.PrintText(QStringLiteral("line%1\\par ").arg(line));
  renderer.PrintEnd();

  QStringList titles;
  for (const Drawn& d : canvas.drawn) {
    if (d.text == u"Title") {
      EXPECT_TRUE(d.font.bold);
      // With integer division, 123 div 8 gives 15 points, which is larger than the 12 points of
      // the text.
      EXPECT_EQ(d.font.size, 15) << "(24 x 5 + 3) div 8";
      // Centred over the line: five characters of 15 points are 37 wide.
      EXPECT_EQ(d.x, 50 + (200 - 37) / 2) << d.page;
      titles << QStringLiteral("page %1").arg(d.page);
    }
  }
  EXPECT_EQ(titles, (QStringList{"page 1", "page 2"}));
  const Drawn* number = canvas.Find(QStringLiteral("2"));
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->x, 50 + 200 - 7) << "the page number sits at the right edge";
  const Drawn* line1 = canvas.Find(QStringLiteral("line1"));
  ASSERT_NE(line1, nullptr);
  EXPECT_FALSE(line1->font.bold);
  EXPECT_EQ(line1->font.size, 12);
  EXPECT_GT(line1->y, 100 + 24) << "text starts below the title";
  // A line still goes on the page while its top lies within the 100 pixels: the tops after the
  // title are 54 and 78, and the third would be 102.
  EXPECT_EQ(canvas.Find(QStringLiteral("line3"))->page, 2);
  EXPECT_EQ(renderer.PageCount(), 2);
}

// Page size 1 is less than the top margin of 6, so no height is left for text, and the pair of
// zeros takes away the line width as well. The job must still end: a layout that went on starting
// pages until the text fitted would never finish.
TEST_F(PrintRtfTest, ATitleLongerThanThePageIsPrintedOnceAPage) {
  for (const auto& [lineSize, pageSize] : {std::pair{20, 1}, {0, 0}}) {
    Opt.printerLineSize = lineSize;
    Opt.printerPageSize = pageSize;
    canvas = RecordingCanvas();
    TPrintRTF renderer(&canvas);
    renderer.PrintStart();
    renderer.SetPageTitle(QStringLiteral("A title of many words that cannot fit on one line\\par "));
    renderer.PrintText(QStringLiteral("text"));
    renderer.PrintEnd();
    // The text has no room below the title: it goes on the next page, which
    // has its title once.
    EXPECT_EQ(renderer.PageCount(), 2) << lineSize;
    ASSERT_NE(canvas.Find(QStringLiteral("text")), nullptr) << lineSize;
    EXPECT_EQ(canvas.Find(QStringLiteral("text"))->page, 2) << lineSize;
    // The title is drawn word by word here, so counting the piece "title" counts how often the
    // whole title was printed.
    const auto titles = std::count_if(canvas.drawn.begin(), canvas.drawn.end(),
                                      [](const auto& d) { return d.text == u"title"; });
    EXPECT_EQ(titles, 2) << lineSize;
  }
}

// A paragraph's first line can arrive with indents that differ from those of the line after it.
// The renderer therefore keeps it until the next PrintText call, or PrintEnd, shows which indents
// apply.
TEST_F(PrintRtfTest, HoldsBackALongFirstLineUntilTheNextLineGivesItsIndents) {
  struct Case {
    QStringList lines;
    QStringList printed;  // the texts drawn, in order
  };
  const Case cases[] = {
      // The last line is held and printed once, by the end of the job.
      {{"\\par last line"}, {"last", " ", "line"}},
      // A short paragraph start prints at once.
      {{"\\par ", "text"}, {"text"}},
      // A held line is printed before the next paragraph's start.
      {{"\\par one", "\\par two"}, {"one", "two"}},
  };
  for (const Case& c : cases) {
    RecordingCanvas fresh;
    TPrintRTF renderer(&fresh);
    Print(renderer, c.lines);
    EXPECT_EQ(fresh.Texts(), c.printed) << c.lines.join(u'|').toStdString();
    // Nothing may stay held after PrintEnd, or the end of the text would be lost.
    EXPECT_TRUE(renderer.HeldLine().isEmpty());
  }

  QString held = QStringLiteral("\\par \\li360\\fi-360 First line");
  QString next = QStringLiteral("\\li720\\fi-720 Second line");
  // Both strings are changed in place: the held line takes over the indent codes of the next line,
  // and the next line loses them so that they aren't applied again in mid-line.
  TPrintRTF::FixFirstParagraphLine(held, next);
  EXPECT_EQ(held, QStringLiteral("\\par \\li720\\fi-720 First line"));
  EXPECT_EQ(next, QStringLiteral("Second line"));

  // Through the renderer: the first line takes the hanging indent of 720
  // twips (50 pixels) and its first-line indent of -50.
  TPrintRTF renderer(&canvas);
  Print(renderer,
        {QStringLiteral("\\par \\li360\\fi-360 First line"), QStringLiteral("\\li720\\fi-720 Second")});
  const Drawn* first = canvas.Find(QStringLiteral("First"));
  ASSERT_NE(first, nullptr);
  // 720 twips are half an inch, so the left indent adds 50 pixels and the first-line indent takes
  // the same 50 away, which puts the word back at the margin.
  EXPECT_EQ(first->x, 50 + 50 - 50);
  // "First line" is 10 characters of 6 pixels, and the second piece follows directly because no
  // \par comes between them.
  EXPECT_EQ(canvas.Find(QStringLiteral("Second"))->x, 50 + 6 * 10) << "continues the line";
}

TEST_F(PrintRtfTest, AlignsCentredAndRightAlignedText) {
  TPrintRTF renderer(&canvas);
  Print(renderer, {QStringLiteral("\\qc middle"), QStringLiteral("\\par \\qr end")});
  // Six characters are 36 pixels wide, so 164 pixels remain and half of them go in front of the
  // word.
  EXPECT_EQ(canvas.Find(QStringLiteral("middle"))->x, 50 + (200 - 36) / 2);
  EXPECT_EQ(canvas.Find(QStringLiteral("end"))->x, 50 + 200 - 18);
}

TEST_F(PrintRtfTest, AlignedTextTooWideForItsPlaceWrapsAndKeepsClearOfTheLine) {
  // 200 pixels hold 33 characters of 6 pixels.
  const QString wide = QStringLiteral("A study of the Sermon on the Mount, autumn term");
  // The first two texts have 47 characters, or 282 pixels, and must wrap, so their last word is
  // drawn as a piece of its own. The third stays on one line and is looked up as a whole.
  const struct {
    QString line;
    QString last;  // the aligned text's last word
  } cases[] = {
      {QStringLiteral("\\qc ") + wide + QStringLiteral("\\qr 9"), QStringLiteral("term")},
      {QStringLiteral("\\qr ") + wide + QStringLiteral("\\qr 9"), QStringLiteral("term")},
      // Fits (192 of 200 pixels), but the number's place lies inside it.
      {QStringLiteral("\\qc A study of the Sermon on a Mount\\qr 9"),
       QStringLiteral("A study of the Sermon on a Mount")},
  };
  for (const auto& c : cases) {
    canvas = RecordingCanvas();
    TPrintRTF renderer(&canvas);
    Print(renderer, {c.line});
    for (const Drawn& d : canvas.drawn) {
      EXPECT_GE(d.x, 50) << c.line.toStdString() << ": " << d.text.toStdString();
      EXPECT_LE(d.x - 50 + d.text.size() * 6, 200) << c.line.toStdString() << ": " << d.text.toStdString();
    }
    const Drawn* last = canvas.Find(c.last);
    const Drawn* number = canvas.Find(QStringLiteral("9"));
    ASSERT_TRUE(last && number) << c.line.toStdString();
    EXPECT_EQ(number->x, 50 + 200 - 6) << "the number keeps to the right edge";
    // Either way of avoiding an overlap is accepted: the number stands on a lower line, or it
    // starts at or after the end of the last word.
    EXPECT_TRUE(number->y > last->y || number->x >= last->x + last->text.size() * 6) << c.line.toStdString();
  }
}

TEST_F(PrintRtfTest, SmallerTextMovesDownAndKeepsTheLineHeight) {
  TPrintRTF renderer(&canvas);
  Print(renderer, {QStringLiteral("big \\fs16 small\\fs24 \\par next")});
  const Drawn* big = canvas.Find(QStringLiteral("big"));
  const Drawn* small = canvas.Find(QStringLiteral("small"));
  ASSERT_TRUE(big && small);
  // Text positions are the tops of the characters, so a smaller size has to be moved down by the
  // difference for both sizes to share a baseline.
  EXPECT_EQ(small->y - big->y, 8) << "base 24 minus 16 half-points";
  EXPECT_EQ(small->font.size, 8);
  EXPECT_EQ(canvas.Find(QStringLiteral("next"))->y - big->y, 24) << "the line height of the base size";
}

// \cf18 and \cf17 switch a highlight on and off. Without colour printing the highlight shows as an
// underline; with it, \cf numbers pick entries from the colour table.
TEST_F(PrintRtfTest, HighlightUnderlinesInBlackAndWhiteAndColoursInColour) {
  const QString header = QStringLiteral("\\colortbl;\\red255\\green0\\blue0;");
  {
    TPrintRTF renderer(&canvas);
    Print(renderer, {header, QStringLiteral("\\cf18 link\\cf17 plain")});
    EXPECT_TRUE(canvas.Find(QStringLiteral("link"))->font.underline);
    EXPECT_FALSE(canvas.Find(QStringLiteral("plain"))->font.underline);
  }
  RecordingCanvas coloured;
  TPrintRTF renderer(&coloured);
  renderer.SetPrintInColour(true);
  Print(renderer, {header, QStringLiteral("\\cf1 red\\cf0 black\\cf99 kept")});
  // Red sits in the lowest byte of the colour value, so full red is 255.
  EXPECT_EQ(coloured.Find(QStringLiteral("red"))->font.colour, 255u);
  EXPECT_EQ(coloured.Find(QStringLiteral("black"))->font.colour, 0u);
  EXPECT_EQ(coloured.Find(QStringLiteral("kept"))->font.colour, 0u) << "a colour beyond the table is ignored";
}

TEST_F(PrintRtfTest, TwoColumnsFillTheLeftThenTheRightBelowTheTitleThenANewPage) {
  TPrintRTF renderer(&canvas);
  // The argument is not the number of columns: 1 selects two columns, and the default is one.
  renderer.SetColumns(1);
  renderer.PrintStart();
  renderer.SetPageTitle(QStringLiteral("T\\par "));
  renderer.PrintText(QStringLiteral("\\fs24 "));
  for (int line = 1; line <= 9; ++line) renderer.PrintText(QStringLiteral("c%1\\par ").arg(line));
  renderer.PrintEnd();
  // Columns of (200 - 10) div 2 = 95 pixels, the second from 50 + 95 + 10.
  EXPECT_EQ(renderer.LineWidth(), 95);
  const Drawn* c1 = canvas.Find(QStringLiteral("c1"));
  ASSERT_NE(c1, nullptr);
  // These keep the first line number seen in the right column and on page 2. The checks for less
  // than zero matter because later lines can match the same condition again.
  int column2 = -1;
  int page2 = -1;
  for (int line = 1; line <= 9; ++line) {
    const Drawn* d = canvas.Find(QStringLiteral("c%1").arg(line));
    ASSERT_NE(d, nullptr);
    if (column2 < 0 && d->x == 155) {
      column2 = line;
      EXPECT_EQ(d->y, c1->y) << "the right column starts below the title";
      EXPECT_EQ(d->page, 1);
    }
    if (page2 < 0 && d->page == 2) {
      page2 = line;
      EXPECT_EQ(d->x, 50);
    }
  }
  // At least one line must fill the left column before the right one starts, and the right one
  // must take a line before the page changes.
  EXPECT_GT(column2, 1);
  EXPECT_GT(page2, column2);
}

// Test mode runs the same layout, so the page count is real, but no document is started or ended
// on the canvas and no text reaches it.
TEST_F(PrintRtfTest, TestModeLaysOutPagesWithoutPrinting) {
  TPrintRTF renderer(&canvas);
  renderer.SetTestMode(true);
  QStringList lines;
  for (int line = 0; line < 12; ++line) lines << QStringLiteral("line\\par ");
  Print(renderer, lines);
  EXPECT_EQ(canvas.documents, 0);
  EXPECT_EQ(canvas.ended, 0);
  EXPECT_TRUE(canvas.drawn.empty());
  // Line tops at 0, 24, 48, 72 and 96 lie within the 100 pixels and 120 does not, so the pages
  // take 5, 5 and 2 lines.
  EXPECT_EQ(renderer.PageCount(), 3) << "12 lines of 24 pixels, 5 to a page of 100";
}

// The direction applies to text printed after the call, so one job can mix both. Right to left, x
// runs down from the right edge by each piece's width, but the recorded x is still the left side
// of the piece.
TEST_F(PrintRtfTest, RightToLeftLinesStartAtTheRightEdge) {
  const QString shalom = QStringLiteral("\u05E9\u05DC\u05D5\u05DD");
  TPrintRTF renderer(&canvas);
  renderer.PrintStart();
  renderer.PrintText(QStringLiteral("\\fs24 "));
  renderer.SetPrintDirection(1);
  renderer.PrintText(shalom + QStringLiteral(" ab"));
  renderer.SetPrintDirection(0);
  renderer.PrintText(QStringLiteral("\\par ") + shalom);
  renderer.PrintEnd();
  ASSERT_EQ(canvas.drawn.size(), 4u);
  // Right to left: the first word at the right edge, drawn as stored.
  EXPECT_EQ(canvas.drawn[0].x, 50 + 200 - 24);
  EXPECT_EQ(canvas.drawn[0].text, shalom);
  // From the right edge at 250, the word takes 24 pixels, the blank 6 and "ab" 12, which gives
  // 208.
  EXPECT_EQ(canvas.drawn[2].x, 50 + 200 - 24 - 6 - 12);
  // Left to right a Hebrew word is turned round to read correctly.
  EXPECT_EQ(canvas.drawn[3].x, 50);
  EXPECT_EQ(canvas.drawn[3].text, QStringLiteral("\u05DD\u05D5\u05DC\u05E9"));
}

// Turned round, a pointed word keeps each point after its own letter, and a
// character beyond 16 bits stays whole.
TEST_F(PrintRtfTest, AWordTurnedRoundKeepsEachLetterWithItsPoints) {
  // The word has three letters: the first with two points, the second with a point and an accent,
  // the third bare. Reversing single characters would put the marks in front of their letters, so
  // each letter moves together with its marks.
  const QString bara = QStringLiteral("\u05D1\u05BC\u05B8\u05E8\u05B8\u0596\u05D0");
  const QString turned = QStringLiteral("\u05D0\u05E8\u05B8\u0596\u05D1\u05BC\u05B8");
  TPrintRTF renderer(&canvas);
  renderer.PrintStart();
  renderer.PrintText(QStringLiteral("\\fs24 ") + bara + QStringLiteral("\\par "));
  renderer.SetPrintDirection(1);
  // This setting is not part of Opt, so TearDown doesn't restore it and the test must put it back
  // itself.
  const bool reversed = ReverseHebrewText();
  SetReverseHebrewText(true);  // right to left, every word is turned round
  // The emoji takes two 16-bit units in a QString. Swapping them would leave an invalid character,
  // so the pair has to move as one.
  renderer.PrintText(bara + QStringLiteral(" \U0001F600\u05D0"));
  SetReverseHebrewText(reversed);
  renderer.PrintEnd();
  EXPECT_EQ(canvas.Texts(),
            (QStringList{turned, turned, QStringLiteral(" "), QStringLiteral("\u05D0\U0001F600")}));
}

TEST_F(PrintRtfTest, ReadsFontTablesAndUnicodeEscapes) {
  TPrintRTF renderer(&canvas);
  // The font table arrives over several PrintText calls, so the renderer has to remember between
  // calls that it is still inside the table.
  Print(renderer, {QStringLiteral("{\\rtf1\\ansi {\\fonttbl"), QStringLiteral("{\\f0\\fnil Serif;}"),
                   QStringLiteral("{\\f1\\fnil\\fcharset161 Greek Font;}}"),
                   QStringLiteral("\\f1 \\u0945  x \\f7 same \\b1 bold\\b0 \\unknown")});
  const Drawn* alpha = canvas.Find(QStringLiteral("\u03B1"));
  ASSERT_NE(alpha, nullptr) << canvas.Texts().join(u'|').toStdString();
  EXPECT_EQ(alpha->font.name, QStringLiteral("Greek Font"));
  EXPECT_EQ(alpha->font.charset, 161);
  EXPECT_NE(canvas.Find(QStringLiteral("x")), nullptr) << "only the fallback character is skipped";
  // Font 7 is not in the table, so the code leaves the current font as it was.
  EXPECT_EQ(canvas.Find(QStringLiteral("same"))->font.name, QStringLiteral("Greek Font"));
  EXPECT_TRUE(canvas.Find(QStringLiteral("bold"))->font.bold);
  EXPECT_NE(canvas.Find(QStringLiteral("unknown")), nullptr)
      << "an unknown word prints without its backslash";
}

// The codes are in twips, 1440 to the inch. A shorter line size widens only the right margin, here
// from 1440 to 6000, while the left and top margins stay the same. Passing true adds the code for
// two columns.
TEST_F(PrintRtfTest, MarginCodesForFilesFollowThePrinterOptions) {
  Opt.printerLeftMargin = 6;
  Opt.printerTopMargin = 6;
  Opt.printerLineSize = 65;
  Opt.printerPageSize = 59;
  EXPECT_EQ(GetRtfCodesForMarginSettings(false),
            QStringLiteral("\r\n\\margl1440 \\margt1440 \\margr1440 \\margb360\r\n"));
  Opt.printerPageSize = 62;
  Opt.printerLineSize = 30;
  EXPECT_EQ(GetRtfCodesForMarginSettings(true),
            QStringLiteral("\r\n\\margl1440 \\margt1440 \\margr6000 \\margb480\r\n\\cols2\r\n"));
}

TEST_F(PrintRtfTest, PrintsPlainLinesAsTheyStand) {
  // Backslashes and braces are RTF syntax, so an unescaped line would lose its path and change the
  // font size. PrintPlainLines also starts and ends the document itself, so no renderer is set up
  // here.
  PrintPlainLines({QStringLiteral("C:\\path\\fs24 {a} } end"), QStringLiteral("second")}, &canvas);
  EXPECT_EQ(canvas.documents, 1);
  EXPECT_EQ(canvas.ended, 1);
  // Joining the drawn pieces without a separator shows that no character was dropped or added,
  // however the line was split into words.
  EXPECT_EQ(canvas.Texts().join(QString()), QStringLiteral("C:\\path\\fs24 {a} } endsecond"));
  EXPECT_GT(canvas.Find(QStringLiteral("second"))->y, canvas.Find(QStringLiteral("end"))->y);
}
