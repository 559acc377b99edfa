// Keys and mouse of the text control. Fixed-width fonts: characters are 6
// pixels wide and lines 16 high; a 300-pixel control shows 18 whole lines.

#include <gtest/gtest.h>

#include "core/MdiLink.h"
#include "tests/display/RichBoxFixture.h"

namespace {

class RecordingMainWindow : public TMdiLink {
 public:
  void EditCopyClick() override { ++copies; }
  void SetFocusOnMainMenuBar() override { ++menuFocus; }
  int copies = 0;
  int menuFocus = 0;
};

class RichBoxInputTest : public RichBoxModelTest {
 protected:
  void SetUp() override {
    RichBoxModelTest::SetUp();
    InstallMdiLink(&main);
  }
  void TearDown() override {
    InstallMdiLink(nullptr);
    RichBoxModelTest::TearDown();
  }

  // A caret on the token's top-left corner, as a press there gives it.
  TCaretPosition On(const QString& text, int occurrence = 0) const {
    const QStringList texts = TokenTexts();
    int token = -1;
    for (int i = 0; i <= occurrence; ++i) token = static_cast<int>(texts.indexOf(text, token + 1));
    EXPECT_GE(token, 0) << text.toStdString();
    return CaretOn(token);
  }
  void Click(const TCaretPosition& at) {
    box.HookMouseDown(QStringLiteral("test"), mbLeft, ssLeft, at);
    box.HookMouseUp(QStringLiteral("test"), mbLeft, 0, at);
  }
  bool Highlighted() const {
    for (const FilledRect& f : view.fills)
      if (f.colour == box.SelectionBackground()) return true;
    return false;
  }

  RecordingMainWindow main;
};

// Two paragraphs that wrap in a 100-pixel control: "alpha beta", "gamma
// delta", "abcdefghijklmno", "pq".
const QStringList kWrapped = {QStringLiteral("alpha beta gamma delta\\par "),
                              QStringLiteral("abcdefghijklmno pq\\par ")};

}  // namespace

TEST_F(RichBoxInputTest, AltAloneGoesToTheMenuBar) {
  Show(Paragraphs(3, 3));
  Press(vkMenu, ssAlt);
  Release(vkMenu);
  EXPECT_EQ(main.menuFocus, 1);
  // Alt with another key between is a short cut, not a way to the menu.
  Press(vkMenu, ssAlt);
  Press(70, ssAlt);
  Release(vkMenu);
  EXPECT_EQ(main.menuFocus, 1);
}

TEST_F(RichBoxInputTest, CopyAndCutCodesRunTheMainWindowsCopy) {
  Show(Paragraphs(3, 3));
  EXPECT_EQ(Press(kKeyCopy, ssCtrl), 0);
  EXPECT_EQ(Press(kKeyCut, ssCtrl), 0);
  EXPECT_EQ(main.copies, 2);
  EXPECT_EQ(Press(kKeyCtrlW, ssCtrl), 0);
  EXPECT_EQ(main.copies, 2);
  EXPECT_TRUE(TRichBoxModel::IsCutCopyPaste(kKeyCtrlW, ssCtrl));
  EXPECT_FALSE(TRichBoxModel::IsCutCopyPaste(22, ssCtrl));
  EXPECT_FALSE(TRichBoxModel::IsCutCopyPaste(kKeyCopy, ssCtrl | ssShift));
}

TEST_F(RichBoxInputTest, CtrlASelectsWhatIsPaintedNotTheWholeText) {
  Show(Paragraphs(60, 3));
  box.PaintRichBoxNow();
  EXPECT_EQ(Press(vkA, ssCtrl), 0);
  // 18 whole lines and the top of the 19th are painted; a selection that
  // ends with a paragraph takes its break.
  EXPECT_EQ(box.GetSelStart(), 0);
  const QString text = box.GetSelText();
  EXPECT_TRUE(text.startsWith(QStringLiteral("P1 wa wb wc\r\n")));
  EXPECT_TRUE(text.endsWith(QStringLiteral("\r\nP19 wa wb wc\r\n"))) << text.right(30).toStdString();
  EXPECT_TRUE(Highlighted());
}

TEST_F(RichBoxInputTest, RightAndLeftCrossLineEnds) {
  Show(kWrapped, 100);
  Press(vkEnd);
  EXPECT_EQ(box.CaretColumn(), 11);  // "alpha beta " keeps its blank
  Press(vkRight);
  EXPECT_EQ(box.CaretRow(), 1);
  EXPECT_EQ(box.CaretColumn(), 0);
  EXPECT_EQ(box.TokenText(box.Caret().z), QStringLiteral("gamma"));
  Press(vkLeft);
  EXPECT_EQ(box.CaretRow(), 0);
  EXPECT_EQ(box.CaretColumn(), 11);
  Press(vkLeft);
  EXPECT_EQ(box.CaretColumn(), 10);
  EXPECT_EQ(box.Caret().x, 60);
  // Word moves go by tokens after blanks.
  Press(vkHome);
  Press(vkRight, ssCtrl | ssShift);
  EXPECT_EQ(box.TokenText(box.Caret().z), QStringLiteral("beta"));
}

TEST_F(RichBoxInputTest, HomeAndEndChangePlacesRightToLeft) {
  for (const bool rightToLeft : {false, true}) {
    box.SetRightToLeft(rightToLeft);
    Show(kWrapped, 100);
    Press(vkHome);
    EXPECT_EQ(box.CaretColumn(), rightToLeft ? 11 : 0) << rightToLeft;
    Press(vkEnd);
    EXPECT_EQ(box.CaretColumn(), rightToLeft ? 0 : 11) << rightToLeft;
  }
}

TEST_F(RichBoxInputTest, CtrlHomeAndEndOnlyWhenTheWholeTextIsLoaded) {
  Show(Paragraphs(60, 3));
  MessageWindow owner;
  box.SetThreshHold(&owner, 1, 60, 1);
  EXPECT_NE(Press(vkEnd, ssCtrl), 0) << "left for the window";
  EXPECT_EQ(box.GetFirstVisibleLineNumber(), 0);
  box.SetThreshHold(nullptr, 1, 60, 1);
  EXPECT_EQ(Press(vkEnd, ssCtrl), 0);
  EXPECT_EQ(box.GetFirstVisibleLineNumber(), 42);
  EXPECT_EQ(box.CaretRow(), 17);
  EXPECT_EQ(Press(vkHome, ssCtrl), 0);
  EXPECT_EQ(box.GetFirstVisibleLineNumber(), 0);
}

TEST_F(RichBoxInputTest, ShiftAndTheKeysSelect) {
  Show(Paragraphs(60, 3));
  Press(vkRight);
  Press(vkRight);
  Press(vkRight);  // on "wa" of P1
  Press(vkShift, ssShift);
  Press(vkDown, ssShift);
  Press(vkDown, ssShift);
  Release(vkShift);
  EXPECT_EQ(box.KeyboardSelStart(), -1);
  EXPECT_EQ(box.GetSelText(), QStringLiteral("wa wb wc\r\nP2 wa wb wc\r\nP3 wa"));

  // Shift+Home selects back to the start of the line.
  Press(vkDown);
  Press(vkShift, ssShift);
  Press(vkHome, ssShift);
  Release(vkShift);
  EXPECT_EQ(box.GetSelText(), QStringLiteral("P4 wa"));

  // A selection that scrolls its start off the screen keeps it; it ends
  // where the caret stands, on the first line of the new screen.
  Press(vkHome, ssCtrl);
  Press(vkShift, ssShift);
  Press(vkNext, ssShift);
  Press(vkNext, ssShift);
  Release(vkShift);
  ASSERT_EQ(box.GetFirstVisibleLineNumber(), 36);
  const QString text = box.GetSelText();
  EXPECT_TRUE(text.startsWith(QStringLiteral("P1 wa"))) << text.left(20).toStdString();
  EXPECT_TRUE(text.endsWith(QStringLiteral("\r\nP36 wa wb wc\r\n"))) << text.right(20).toStdString();

  // A plain cursor key ends it all.
  Press(vkDown);
  EXPECT_EQ(box.SelLengthVariable(), 0);

  // Ctrl+Shift+Home and End select from the screen's top to the caret and
  // from the caret to the last painted token.
  box.PaintRichBoxNow();
  Press(vkEnd, ssCtrl | ssShift);
  EXPECT_TRUE(box.GetSelText().startsWith(QStringLiteral("P38 wa")));
  EXPECT_TRUE(box.GetSelText().endsWith(QStringLiteral("P55 wa wb wc\r\n")));
  Press(vkHome, ssCtrl | ssShift);
  EXPECT_EQ(box.GetSelText(), QStringLiteral("P37 wa wb wc\r\nP38"));

  // Upward past the screen it keeps its start too: from the first line of
  // the new screen to where it began (the last line, P60).
  Press(vkEnd, ssCtrl);
  Press(vkShift, ssShift);
  Press(vkPrior, ssShift);
  Press(vkPrior, ssShift);
  Release(vkShift);
  ASSERT_EQ(box.GetFirstVisibleLineNumber(), 6);
  const QString up = box.GetSelText();
  EXPECT_TRUE(up.startsWith(QStringLiteral("P7 wa"))) << up.left(20).toStdString();
  EXPECT_TRUE(up.endsWith(QStringLiteral("\r\nP59 wa wb wc\r\n"))) << up.right(20).toStdString();
}

TEST_F(RichBoxInputTest, MouseDragsSelectAndClicksDoNot) {
  Show(Paragraphs(60, 3));
  const TCaretPosition anchor = On(QStringLiteral("wb"), 2);  // in P3
  box.HookMouseDown(QStringLiteral("test"), mbLeft, ssLeft, anchor);
  box.HookMouseMove(QStringLiteral("test"), ssLeft, On(QStringLiteral("P4")));
  EXPECT_TRUE(Highlighted());
  // Back over the anchor: from the pointer's token to the end of the anchor's.
  view.Forget();
  box.HookMouseMove(QStringLiteral("test"), ssLeft, On(QStringLiteral("wa"), 0));
  box.HookMouseUp(QStringLiteral("test"), mbLeft, 0, On(QStringLiteral("wa"), 0));
  EXPECT_EQ(box.GetSelText(), QStringLiteral("wa wb wc\r\nP2 wa wb wc\r\nP3 wa wb"));
  EXPECT_FALSE(box.IsMouseDown());

  Click(On(QStringLiteral("P5")));
  EXPECT_EQ(box.SelLengthVariable(), 0);
  EXPECT_EQ(box.GetSelStart(), box.LineNumberToSelStart(4));
  EXPECT_EQ(box.KeyboardSelStart(), -1);

  // Shift held, a click extends from the caret up to the click.
  Press(vkShift, ssShift);
  Click(On(QStringLiteral("wc"), 6));  // in P7
  Release(vkShift);
  EXPECT_EQ(box.GetSelText(), QStringLiteral("P5 wa wb wc\r\nP6 wa wb wc\r\nP7 wa wb "));
}

TEST_F(RichBoxInputTest, APressOnTextThatWasReplacedSelectsNothingWhenReleased) {
  Show(Paragraphs(10, 3));
  box.HookMouseDown(QStringLiteral("test"), mbLeft, ssLeft, On(QStringLiteral("P3")));
  // A double click on a link shows the linked text before the button comes up.
  Show(Paragraphs(10, 3, 20));
  box.HookMouseUp(QStringLiteral("test"), mbLeft, 0, On(QStringLiteral("P24")));
  EXPECT_EQ(box.SelLengthVariable(), 0) << box.GetSelText().toStdString();
  EXPECT_FALSE(box.IsMouseDown());
}

TEST_F(RichBoxInputTest, DraggingOntoTheLastLineScrollsUntilReleased) {
  Show(Paragraphs(60, 3));
  box.HookMouseDown(QStringLiteral("test"), mbLeft, ssLeft, On(QStringLiteral("P2")));
  const TCaretPosition bottom = On(QStringLiteral("P18"));
  box.HookMouseMove(QStringLiteral("test"), ssLeft, bottom);
  EXPECT_EQ(box.AutoScrollDirection(), 2);
  EXPECT_TRUE(view.autoScrollRunning);
  EXPECT_EQ(view.autoScrollInterval, 100);

  box.AutoScrollTimer();
  box.AutoScrollTimer();
  EXPECT_EQ(box.GetFirstVisibleLineNumber(), 2);
  EXPECT_TRUE(view.autoScrollRunning);
  box.HookMouseUp(QStringLiteral("test"), mbLeft, 0, bottom);
  EXPECT_FALSE(view.autoScrollRunning);
  EXPECT_TRUE(box.GetSelText().startsWith(QStringLiteral("P2 wa")));
  EXPECT_TRUE(box.GetSelText().contains(QStringLiteral("P19")));

  // Back in the middle of the screen the scrolling stops.
  box.HookMouseDown(QStringLiteral("test"), mbLeft, ssLeft, On(QStringLiteral("P10")));
  box.HookMouseMove(QStringLiteral("test"), ssLeft, On(QStringLiteral("P20")));  // the bottom line now
  ASSERT_EQ(box.AutoScrollDirection(), 2);
  box.HookMouseMove(QStringLiteral("test"), ssLeft, On(QStringLiteral("P12")));
  EXPECT_EQ(box.AutoScrollDirection(), 0);
  EXPECT_FALSE(view.autoScrollRunning);
  box.HookMouseUp(QStringLiteral("test"), mbLeft, 0, On(QStringLiteral("P12")));
}

// A selection dragged on past the screen's bottom starts above the screen
// when it is released. The focus coming back (after the window's menu,
// for one) puts the caret at the top, not the selection's start there.
TEST_F(RichBoxInputTest, TheFocusComingBackKeepsASelectionWhoseStartScrolledAway) {
  Show(Paragraphs(60, 3));
  box.HookMouseDown(QStringLiteral("test"), mbLeft, ssLeft, On(QStringLiteral("P2")));
  const TCaretPosition bottom = On(QStringLiteral("P18"));
  box.HookMouseMove(QStringLiteral("test"), ssLeft, bottom);
  for (int step = 0; step < 4; ++step) box.AutoScrollTimer();
  box.HookMouseUp(QStringLiteral("test"), mbLeft, 0, bottom);
  ASSERT_GT(box.GetFirstVisibleLineNumber(), 1);
  const int start = box.GetSelStart();
  const QString selected = box.GetSelText();
  ASSERT_TRUE(selected.startsWith(QStringLiteral("P2 wa"))) << selected.left(20).toStdString();

  box.HookRichBoxSetFocus(QStringLiteral("test"));
  EXPECT_EQ(box.GetSelStart(), start);
  EXPECT_EQ(box.GetSelText(), selected);
}

// Moves past the edge while the timer runs leave it alone: restarted by
// each, it would not fire while the pointer keeps moving.
TEST_F(RichBoxInputTest, MovesPastTheEdgeDoNotPutTheNextScrollStepOff) {
  Show(Paragraphs(60, 3));
  box.HookMouseDown(QStringLiteral("test"), mbLeft, ssLeft, On(QStringLiteral("P2")));
  box.HookMouseMove(QStringLiteral("test"), ssLeft, On(QStringLiteral("P18")));
  ASSERT_TRUE(view.autoScrollRunning);
  const int starts = view.autoScrollStarts;
  const TCaretPosition bottom = On(QStringLiteral("P18"));
  for (int x : {60, 0, 60})
    box.HookMouseMove(QStringLiteral("test"), ssLeft, TCaretPosition{x, bottom.y, -1});
  EXPECT_EQ(view.autoScrollStarts, starts);
  EXPECT_TRUE(view.autoScrollRunning);
  // Each step starts the next.
  box.AutoScrollTimer();
  EXPECT_EQ(view.autoScrollStarts, starts + 1);
  box.HookMouseUp(QStringLiteral("test"), mbLeft, 0, bottom);
  EXPECT_FALSE(view.autoScrollRunning);
}

// The automatic scrolling moves the caret a line at a time at the column it
// had: after a short line that is left of the pointer. Released there, the
// selection reaches the token under the pointer, and so does the highlight.
TEST_F(RichBoxInputTest, AReleaseAfterScrollingHighlightsUpToThePointer) {
  QStringList paragraphs;
  for (int i = 1; i <= 40; ++i)
    paragraphs << (i % 2 == 0 ? QStringLiteral("L%1 wa wb wc wd we wf wg\\par ").arg(i)
                              : QStringLiteral("S%1\\par ").arg(i));
  Show(paragraphs);
  box.HookMouseDown(QStringLiteral("test"), mbLeft, ssLeft, On(QStringLiteral("S3")));
  // On "wf" of the last whole line, L18.
  const TCaretPosition pointer{On(QStringLiteral("L18")).x + 6 * 20, On(QStringLiteral("L18")).y, -1};
  box.HookMouseMove(QStringLiteral("test"), ssLeft, pointer);
  ASSERT_EQ(box.AutoScrollDirection(), 2);
  box.AutoScrollTimer();  // S19, its end
  box.AutoScrollTimer();  // L20, at the column S19 ended
  ASSERT_EQ(box.GetFirstVisibleLineNumber(), 2);
  box.HookMouseUp(QStringLiteral("test"), mbLeft, 0, pointer);
  const QString text = box.GetSelText();
  EXPECT_TRUE(text.startsWith(QStringLiteral("S3\r\nL4 wa"))) << text.left(20).toStdString();
  EXPECT_TRUE(text.endsWith(QStringLiteral("\r\nL20 wa wb wc wd we wf"))) << text.right(20).toStdString();
  // What each word of L20 up to the pointer shows last.
  const int l20 = Find(QStringLiteral("L20"));
  for (int i = l20; i <= l20 + 12; i += 2) {
    const QRect r = box.TokenDisplayRectangle(i, 0);
    TColour last = 0;
    for (const DrawnText& d : view.drawn)
      if (d.x == r.left() && d.y == r.top() && d.text == box.TokenText(i)) last = d.colour;
    EXPECT_EQ(last, RgbColour(255, 255, 255)) << box.TokenText(i).toStdString() << " is not highlighted";
  }
}

TEST_F(RichBoxInputTest, KeyTables) {
  EXPECT_TRUE(TRichBoxModel::IsCursorMoveKey(vkNext, 0));
  EXPECT_TRUE(TRichBoxModel::IsCursorMoveKey(vkReturn, ssCtrl));
  EXPECT_FALSE(TRichBoxModel::IsCursorMoveKey(vkDown, ssShift));
  EXPECT_FALSE(TRichBoxModel::IsCursorMoveKey(vkA, 0));
  for (const uint16_t key : {vkControl, vkShift, vkMenu, vkInsert, vkDelete})
    EXPECT_TRUE(TRichBoxModel::IsModifierKey(key)) << key;
  EXPECT_FALSE(TRichBoxModel::IsModifierKey(vkDown));
  EXPECT_FALSE(
      TRichBoxModel::IsRealWindowsMouseMessage(QStringLiteral("SimulateTextSelectionFromTokenToToken")));
}
