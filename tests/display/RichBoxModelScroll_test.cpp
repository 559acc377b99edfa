// Scrolling by lines and the paragraph reload protocol between the text
// control and the window that owns its paragraphs. Fixed-width fonts: one
// line is 16 pixels high, a 300-pixel control shows 18 whole lines.

#include <gtest/gtest.h>
#include <QRegularExpression>

#include "tests/display/RichBoxFixture.h"
#include "tests/display/VerseListOwner.h"
#include "tests/support/TestSupport.h"

namespace {

class RichBoxScrollTest : public RichBoxModelTest {
 protected:
  void SetUp() override {
    RichBoxModelTest::SetUp();
    view.parent = &parent;
    // The driver's document header measures the fonts it names.
    Opt.fixedFontName = QStringLiteral("Test Mono");
    metrics.families = {{QStringLiteral("Test Sans"), 0x22}, {QStringLiteral("Test Mono"), 0x31}};
  }

  // (owner paragraph, line offset) of a display line.
  std::pair<int, int> Place(int line) const {
    return box.LineControlToExternalParagraphAndLineNumberOffset(line);
  }
  int First() const { return box.GetFirstVisibleLineNumber(); }
  int LastScreenTop() const { return box.LinesInRichBox() - box.LinesOnLastScreen(); }

  MessageWindow parent;
};

// Paragraphs of 40 words: three display lines each in a 400-pixel control.
QString LongParagraph(int index) {
  QString p = QStringLiteral("P%1").arg(index);
  for (int w = 0; w < 40; ++w) p += QStringLiteral(" w%1").arg(QChar(u'a' + w % 26));
  return p + QStringLiteral("\\par ");
}

}  // namespace

TEST_F(RichBoxScrollTest, InternalAndOwnerParagraphNumbers) {
  // Group size 3: document lines 1 to 3 are internal paragraph 1, lines 4 to
  // 6 internal paragraph 5; with base 100 they are the owner's 100 and 101.
  Show(Paragraphs(6, 3), 400, 300, 3);
  MessageWindow owner;
  box.SetThreshHold(&owner, 100, 101, 3);
  const int internal[] = {0, 1, 1, 1, 5, 5, 5};
  for (int e = 1; e <= 6; ++e) EXPECT_EQ(box.ExternalTextRowToLineParagraphNo(e), internal[e]) << e;
  EXPECT_EQ(box.ParagraphNoToExternalParagraphNo(1), 100);
  EXPECT_EQ(box.ParagraphNoToExternalParagraphNo(5), 101);
  EXPECT_EQ(box.ExternalParagraphNoToParagraphNo(101), 5);
  EXPECT_EQ(box.IsValidParagraphNo(100), 0);
  EXPECT_EQ(box.IsValidParagraphNo(101), 3);
  EXPECT_EQ(box.IsValidParagraphNo(102), -1);
  EXPECT_EQ(box.ExternalParagraphNoToLineControlPtr(102), 0);
  EXPECT_EQ(box.LineControlToExternalParagraphNo(4), 101);
  EXPECT_EQ(box.LineControlToExternalParagraphNo(99), 1);
  EXPECT_EQ(Place(5), std::make_pair(101, 2));
  EXPECT_EQ(box.ExternalParagraphAndLineNumberOffsetToLineControlPtr(101, 2), 5);
  EXPECT_EQ(box.ExternalParagraphAndLineNumberOffsetToLineControlPtr(101, 9), 5);  // the last line

  // Group size 1: the document lines are the paragraphs themselves.
  Show(Paragraphs(3, 3));
  box.SetThreshHold(&owner, 7, 9, 1);
  EXPECT_EQ(box.ExternalTextRowToLineParagraphNo(3), 3);
  EXPECT_EQ(box.LineControlToExternalParagraphNo(2), 9);
}

TEST_F(RichBoxScrollTest, AFullyLoadedControlStopsAtItsEndsAndAsksNobody) {
  Show(Paragraphs(60, 3));
  ASSERT_TRUE(box.IsRichBoxFullyLoaded());
  for (int i = 0; i < 80; ++i) Press(vkDown);
  EXPECT_EQ(First(), LastScreenTop());
  EXPECT_EQ(CaretLine(), box.LinesInRichBox() - 1);
  Press(vkDown);
  EXPECT_EQ(First(), LastScreenTop()) << "Down at the end keeps the last screen";

  for (int i = 0; i < 80; ++i) Press(vkUp);
  EXPECT_EQ(First(), 0);
  EXPECT_EQ(box.CaretRow(), 0);
  EXPECT_EQ(Press(vkNext), 0);
  EXPECT_EQ(First(), 18);
  Press(vkNext);
  Press(vkNext);
  Press(vkNext);
  EXPECT_EQ(First(), LastScreenTop()) << "Page Down goes to the last screen";
  Press(vkPrior);
  EXPECT_EQ(First(), LastScreenTop() - 18);

  EXPECT_EQ(parent.Count(CM_RichBoxReloadThreshholdLoad), 0u);
  EXPECT_EQ(parent.Count(CM_RichBoxAdjustThreshHold), 0u);
  // The caption follows the reader.
  ASSERT_GT(parent.Count(CM_RichBoxUpdateTitle), 0u);
  const auto title = parent.Of(CM_RichBoxUpdateTitle).back();
  EXPECT_EQ(title.wParam, box.LineControlToExternalParagraphNo(box.ScrollBarPosition()));
  EXPECT_EQ(title.lParam, box.ScrollBarPosition() + 1);
}

TEST_F(RichBoxScrollTest, APartialControlAsksItsOwnerAtEitherEnd) {
  // The owner never reloads: the control stops at its last screen and at line 0.
  Show(Paragraphs(60, 3));
  MessageWindow owner;
  box.SetThreshHold(&owner, 10, 69, 1);
  // 17 steps down the screen, 41 lines of scrolling, and the 42nd would
  // leave less than a screen below the top.
  for (int i = 0; i < 58; ++i) Press(vkDown);
  EXPECT_EQ(owner.Count(CM_RichBoxReloadThreshholdLoad), 0u);
  Press(vkDown);
  ASSERT_EQ(owner.Count(CM_RichBoxReloadThreshholdLoad), 1u);
  const auto down = owner.Of(CM_RichBoxReloadThreshholdLoad)[0];
  EXPECT_EQ(down.wParam, kReloadDown);
  EXPECT_EQ(down.lParam, 10 + 42);  // the owner's number of the line that would be the top
  EXPECT_EQ(First(), LastScreenTop());

  owner.received.clear();
  for (int i = 0; i < 80; ++i) Press(vkUp);
  EXPECT_EQ(First(), 0);
  ASSERT_GE(owner.Count(CM_RichBoxReloadThreshholdLoad), 1u);
  EXPECT_EQ(owner.Of(CM_RichBoxReloadThreshholdLoad)[0].wParam, kReloadUp);
  EXPECT_EQ(parent.Count(CM_RichBoxReloadThreshholdLoad), 0u) << "reloads go to the owner only";
}

TEST_F(RichBoxScrollTest, LoadAdviceOnlyWhileLessThanFourScreensAreLoaded) {
  struct Case {
    int paragraphs;
    size_t advices;
    intptr_t ratio;
  };
  // 60 lines of 16 pixels in 300: 960 x 200 / 300 = 640; 80 lines: 853.
  for (const Case& c : {Case{60, 1, 640}, Case{80, 0, 0}}) {
    MessageWindow owner;
    Show(Paragraphs(c.paragraphs, 3));
    box.SetThreshHold(&owner, 1, c.paragraphs, 1);
    ASSERT_EQ(owner.Count(CM_RichBoxAdjustThreshHold), c.advices) << c.paragraphs;
    if (c.advices > 0) {
      EXPECT_EQ(owner.Of(CM_RichBoxAdjustThreshHold)[0].wParam, c.ratio);
    }
    box.SetThreshHold(nullptr, 1, c.paragraphs, 1);
  }
}

TEST_F(RichBoxScrollTest, AfterAReloadTheReaderKeepsHisPlaceMovedByTheLinesAsked) {
  VerseListOwner owner(box, 2000, LongParagraph);
  view.height = 300;
  owner.Open(1000);
  ASSERT_FALSE(box.IsRichBoxFullyLoaded());
  ASSERT_GT(owner.low, 1);

  // Page Down until the owner is asked; the new top is the line a screen
  // below the old one, found again in the new layout.
  std::pair<int, int> expected;
  for (int i = 0; i < 400 && owner.reloads == 0; ++i) {
    const int n = box.LinesOnCurrentScreen(First());
    expected = Place(First() + n);
    Press(vkNext);
  }
  ASSERT_EQ(owner.reloads, 1);
  EXPECT_EQ(Place(First()), expected);
  EXPECT_EQ(box.CaretRow(), 0);

  // Up from the first loaded line: the owner loads before it and the top
  // line is the one above the old top.
  const int top = owner.low;
  box.SetScrollBarPosition(top);
  box.PaintRichBoxNow();
  ASSERT_EQ(First(), 0);
  box.PositionCaretToFirstLineOnScreen();
  const std::pair<int, int> before = Place(First());
  Press(vkUp);
  ASSERT_EQ(owner.reloads, 2);
  ASSERT_LT(owner.low, top);
  EXPECT_EQ(Place(First() + 1), before);
}

TEST_F(RichBoxScrollTest, TheWholeListBarChangesOnlyTheCaptionUntilReleased) {
  VerseListOwner owner(box, 2000, LongParagraph);
  owner.Open(1000);
  // A window that fills again while the control is partial gives it the range.
  box.SetScrollBarExtremeLimits(1, 2000, false);
  ASSERT_TRUE(box.IsExtremeScrollBarShown());
  EXPECT_TRUE(view.extremeShown);
  EXPECT_EQ(view.extremeMinimum, 1);
  EXPECT_EQ(view.extremeMaximum, 2000);

  parent.received.clear();
  box.ScrollBarExtremeScroll(scTrack, 1500);
  EXPECT_EQ(owner.reloads, 0);
  ASSERT_GT(parent.Count(CM_RichBoxUpdateTitle), 0u);
  EXPECT_EQ(parent.Of(CM_RichBoxUpdateTitle).back().wParam, 1500);
  EXPECT_EQ(parent.Of(CM_RichBoxUpdateTitle).back().lParam, 1501);

  box.ScrollBarExtremeScroll(scPosition, 1490);  // the tracked position wins
  ASSERT_EQ(owner.reloads, 1);
  EXPECT_EQ(owner.Of(CM_RichBoxReloadThreshholdLoad).back().wParam, kReloadAround);
  EXPECT_EQ(owner.Of(CM_RichBoxReloadThreshholdLoad).back().lParam, 1500);
  box.PaintRichBoxNow();
  EXPECT_EQ(TopParagraph(), 1500);

  // A fully loaded control never shows it.
  box.SetThreshHold(nullptr, 1, 2000, 1);
  box.SetScrollBarExtremeLimits(1, 2000, false);
  EXPECT_FALSE(box.IsExtremeScrollBarShown());
}

TEST_F(RichBoxScrollTest, ScrollBarEventsActAsTheirKeys) {
  Show(Paragraphs(60, 3));
  box.ScrollBarScroll(scLineDown, 0);
  EXPECT_EQ(box.CaretRow(), 1);
  box.ScrollBarScroll(scPageDown, 0);
  EXPECT_EQ(First(), 18);
  box.ScrollBarScroll(scPosition, 30);
  EXPECT_EQ(First(), 30);
  EXPECT_EQ(box.ScrollBarPosition(), 30);
  box.ScrollBarScroll(scBottom, 0);
  EXPECT_EQ(First(), LastScreenTop());
  box.ScrollBarScroll(scTop, 0);
  EXPECT_EQ(First(), 0);
  box.ScrollBarScroll(scTrack, 12);  // the thumb moving: only the caption
  EXPECT_EQ(First(), 0);
  EXPECT_EQ(parent.Of(CM_RichBoxUpdateTitle).back().lParam, 13);
}

TEST_F(RichBoxScrollTest, TheWheelScrollsALineAndPutsTheCaretAtThePointer) {
  Show(Paragraphs(60, 3));
  bool handled = false;
  box.HookMouseWheel(0, -120, QPoint(20, 40), handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(First(), 1);
  EXPECT_EQ(CaretLine(), 3);                                      // 40 pixels down: the third line shown
  EXPECT_EQ(box.GetSelStart(), box.LineNumberToSelStart(3) + 3);  // "wa" of P4
  EXPECT_EQ(parent.Of(CM_RichBoxUpdateTitle).back().lParam, 2);

  box.HookMouseWheel(ssCtrl, 120, QPoint(20, 40), handled);
  EXPECT_EQ(First(), 0);
  DeliverPosted();
  ASSERT_EQ(parent.Count(CM_RichBoxSyncScroll), 1u) << "Ctrl lets the other windows follow";
  EXPECT_EQ(parent.Of(CM_RichBoxSyncScroll)[0].wParam, 1);

  // At the end the line keys take over and the last screen stays.
  for (int i = 0; i < 80; ++i) box.HookMouseWheel(0, -120, QPoint(20, 40), handled);
  EXPECT_EQ(First(), LastScreenTop());
  // Shift with the wheel is not the control's.
  handled = false;
  box.HookMouseWheel(ssShift, 120, QPoint(20, 40), handled);
  EXPECT_FALSE(handled);
}

TEST_F(RichBoxScrollTest, SettingThePositionByParagraph) {
  Show(Paragraphs(60, 3));
  MessageWindow owner;
  box.SetThreshHold(&owner, 101, 160, 1);
  box.SetScrollBarPosition(120);
  EXPECT_EQ(First(), 19);
  EXPECT_EQ(box.GetScrollBarPosition(), 120);
  // Not loaded, or so near the end that showing it needs a reload.
  EXPECT_FALSE(box.SetScrollBarPositionEx(99, kReloadDown));
  EXPECT_FALSE(box.SetScrollBarPositionEx(158, kReloadDown));
  EXPECT_TRUE(box.SetScrollBarPositionEx(130, kReloadDown));
  EXPECT_EQ(TopParagraph(), 130);
  EXPECT_EQ(owner.Count(CM_RichBoxReloadThreshholdLoad), 0u);
}

namespace {

// Every verse of the bundled King James source, in canon order, each as
// "<book> <chapter>:<verse> <text>".
QStringList BundledKjvVerses() {
  const QString folder = TestSupport::SourceDir() + QStringLiteral("/data/modules/KJV/");
  const QStringList books = QString::fromUtf8(TestSupport::ReadAll(folder + QStringLiteral("Books.Inp")))
                                .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  QStringList verses;
  for (const QString& book : books) {
    QString text = QString::fromUtf8(TestSupport::ReadAll(folder + book));
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
      const QString verse = line.trimmed();
      if (!verse.isEmpty()) verses << book + QLatin1Char(' ') + verse;
    }
  }
  return verses;
}

}  // namespace

TEST_F(RichBoxScrollTest, ReadsTheWholeKjvThroughAWindowThatLoadsOnRequest) {
  const QStringList verses = BundledKjvVerses();
  ASSERT_EQ(verses.size(), 31102);
  const auto label = [&](int index) { return verses[index - 1].section(QLatin1Char(' '), 0, 1); };
  VerseListOwner owner(box, static_cast<int>(verses.size()),
                       [&](int index) { return verses[index - 1] + QStringLiteral("\\par "); });
  view.width = 500;
  view.height = 600;
  owner.Open(1);
  ASSERT_FALSE(box.IsRichBoxFullyLoaded());

  // Page Down three times, then one wheel notch, over and over. The top line
  // never goes back, no verse is passed over, and each verse that comes into
  // view for the first time starts with its own label.
  int seen = 0;
  int previousTop = 1;
  int largestText = 0;
  size_t mostTokens = 0;
  for (int step = 0; seen < verses.size() && step < 20000; ++step) {
    if (step > 0) {
      if (step % 4 == 0) {
        bool handled = false;
        box.HookMouseWheel(0, -120, QPoint(10, 10), handled);
      } else {
        Press(vkNext);
      }
    }
    box.PaintRichBoxNow();
    view.Forget();
    const int firstLine = First();
    const int lastLine = box.GetLastVisibleLineNumber();
    const int top = box.LineControlToExternalParagraphNo(firstLine);
    ASSERT_GE(top, previousTop) << "step " << step;
    ASSERT_LE(top, seen + 1) << "a verse was passed over at step " << step;
    for (int line = firstLine; line <= lastLine; ++line) {
      const auto [paragraph, offset] = Place(line);
      if (paragraph <= seen) continue;
      ASSERT_EQ(paragraph, seen + 1) << "step " << step;
      ASSERT_EQ(offset, 0);
      const int token = box.LineArray()[static_cast<size_t>(line)].firstToken;
      ASSERT_EQ(box.TokenText(token) + box.TokenText(token + 1) + box.TokenText(token + 2), label(paragraph));
      seen = paragraph;
    }
    previousTop = top;
    largestText = std::max(largestText, owner.TextSize());
    mostTokens = std::max(mostTokens, box.Tokens().size());
  }
  EXPECT_EQ(seen, verses.size());
  EXPECT_GT(owner.reloads, 100);
  // What is loaded stays within the load limits: at most one verse beyond
  // them, and the header.
  EXPECT_EQ(owner.doc.LoadLimitHigh, kLoadLimitHigh);
  EXPECT_LE(largestText, kLoadLimitHigh + 1500);
  EXPECT_LE(mostTokens, static_cast<size_t>(kLoadLimitHigh));
}

// Shift held over Page Down past what is loaded: each reload numbers the
// text anew, and the selection still runs from where it began (or from the
// loaded text's start, once that is unloaded) to the caret on the top line;
// the screen shows no highlight that the selection does not hold.
TEST_F(RichBoxScrollTest, AShiftSelectionKeepsItsStartOverReloads) {
  VerseListOwner owner(box, 2000, LongParagraph);
  // From the top of paragraph 1000, Page Down until the owner has reloaded
  // that many times, and once more.
  const auto selectDown = [&](int reloads) {
    owner.Open(1000);
    box.PaintRichBoxNow();
    ASSERT_EQ(TopParagraph(), 1000);
    const TCaretPosition top = CaretOn(box.DisplayToken());
    box.HookMouseDown(QStringLiteral("test"), mbLeft, ssLeft, top);
    box.HookMouseUp(QStringLiteral("test"), mbLeft, 0, top);
    const int until = owner.reloads + reloads;
    Press(vkShift, ssShift);
    for (int i = 0; i < 100 && owner.reloads < until; ++i) Press(vkNext, ssShift);
    ASSERT_EQ(owner.reloads, until);
    Press(vkNext, ssShift);
    Release(vkShift);
  };
  const auto highlighted = [&] {
    view.drawn.clear();
    box.DebouncePaintMessages(QStringLiteral("test"));
    box.PaintRichBoxNow();
    int count = 0;
    for (const DrawnText& d : view.drawn) count += d.colour == RgbColour(255, 255, 255);
    return count;
  };
  const auto endsAboveTheTop = [&](const QString& text) {
    return text.endsWith(QStringLiteral("\r\n")) &&
           text.contains(QStringLiteral("\r\nP%1 wa").arg(TopParagraph() - 1)) &&
           !text.contains(QStringLiteral("P%1 ").arg(TopParagraph()));
  };

  ASSERT_NO_FATAL_FAILURE(selectDown(1));
  ASSERT_LE(owner.low, 1000) << "the reload keeps the start loaded";
  QString text = box.GetSelText();
  EXPECT_TRUE(text.startsWith(QStringLiteral("P1000 wa"))) << text.left(20).toStdString();
  EXPECT_TRUE(endsAboveTheTop(text)) << text.right(20).toStdString();
  EXPECT_EQ(highlighted(), 0);

  ASSERT_NO_FATAL_FAILURE(selectDown(2));
  ASSERT_GT(owner.low, 1000) << "the second reload unloads the start";
  text = box.GetSelText();
  EXPECT_TRUE(text.startsWith(QStringLiteral("P%1 wa").arg(owner.low))) << text.left(20).toStdString();
  EXPECT_TRUE(endsAboveTheTop(text)) << text.right(20).toStdString();
  EXPECT_EQ(highlighted(), 0);

  // Upward, a start that is unloaded leaves the selection from the top of
  // the screen to the end of the loaded text.
  owner.Open(1000);
  box.PaintRichBoxNow();
  const TCaretPosition top = CaretOn(box.DisplayToken());
  box.HookMouseDown(QStringLiteral("test"), mbLeft, ssLeft, top);
  box.HookMouseUp(QStringLiteral("test"), mbLeft, 0, top);
  const int until = owner.reloads + 1;
  Press(vkShift, ssShift);
  for (int i = 0; i < 100 && owner.reloads < until; ++i) Press(vkPrior, ssShift);
  Press(vkPrior, ssShift);
  Release(vkShift);
  ASSERT_LT(owner.high, 1000) << "the reload unloads the start";
  text = box.GetSelText();
  EXPECT_TRUE(text.startsWith(QStringLiteral("P%1 wa").arg(TopParagraph()))) << text.left(20).toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("\r\nP%1 wa").arg(owner.high))) << text.right(20).toStdString();
}
