// The interlinear note set in the editor window: Auto Format (and Format
// from the menu) runs the interlinear formatter, and a word is moved by
// clicking on it and then clicking where it goes.
#include <QAction>
#include <QMouseEvent>

#include "editor/EditRoutines.h"
#include "tests/converters/InterLinEditorFixture.h"

namespace {

// A little to the right of the character's middle.
QPoint PointOf(QPlainTextEdit* memo, int32_t offset) {
  // The caret rectangle stands at the character's leading edge, so the two pixels push the point
  // off the boundary with the character before it.
  return PointOfOffset(memo, offset, QPoint(2, 0));
}

// The buttons state describes the moment after the event, as Qt does: a press and a move report
// the left button as held, a release reports none.
void Mouse(QWidget* viewport, QEvent::Type type, QPoint point,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QMouseEvent event(type, point, viewport->mapToGlobal(point), Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, modifiers);
  // sendEvent delivers before it returns, so the event can live on the stack and a test can look
  // at the editor right after the call.
  QApplication::sendEvent(viewport, &event);
}

class InterlinearEditor : public InterlinearEditorTest {
 protected:
  // Module 1 is a topics set with an ordinary name, opened beside the interlinear module 0 to show
  // where the two behave differently.
  void SetUp() override {
    InterlinearEditorTest::SetUp();
    (void)AddPlain(TPC, 1, QStringLiteral("Topics"));
  }
  void TearDown() override {
    InterlinearEditorTest::TearDown();
    // A test may have installed a lambda that refers to its own local counter, which is gone by
    // now. Resetting the hooks after the base class has closed the editors keeps a later test from
    // calling it.
    ParagraphReflowHooks() = TParagraphReflowHooks();
  }
  // The offset counts a line break as two characters (CR LF), as in Lines() joined with "\r\n".
  // Press and release share one point, so nothing is dragged.
  static void Click(TBasicEditor* editor, int32_t offset, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* viewport = editor->MwpBox->viewport();
    const QPoint point = PointOf(editor->MwpBox, offset);
    Mouse(viewport, QEvent::MouseButtonPress, point, modifiers);
    Mouse(viewport, QEvent::MouseButtonRelease, point, modifiers);
  }
  // Selects from the character at `from` up to, but not including, the one at `to`. An offset
  // equal to the text's length is allowed and stands for its end.
  static void Drag(TBasicEditor* editor, int32_t from, int32_t to) {
    QWidget* viewport = editor->MwpBox->viewport();
    Mouse(viewport, QEvent::MouseButtonPress, PointOf(editor->MwpBox, from));
    Mouse(viewport, QEvent::MouseMove, PointOf(editor->MwpBox, to));
    Mouse(viewport, QEvent::MouseButtonRelease, PointOf(editor->MwpBox, to));
  }
};

// The word carries no article sign (":h" at its right end), so "the" counts as supplied by the
// translator and gets the "$" mark.
TEST_F(InterlinearEditor, AutoFormatRunsTheInterlinearFormatter) {
  TBasicEditor* editor = Open(0, {QStringLiteral("\\^CrA)\\^ the earth 776")});
  ASSERT_NE(editor, nullptr);
  editor->PopupMenuPopup();
  ASSERT_TRUE(editor->PopupItem(QStringLiteral("PopupAutoFormat"))->isEnabled());
  editor->PopupAutoFormatClick();
  EXPECT_EQ(editor->Lines(), QStringList{QStringLiteral("\\^CrA)\\^ $the earth 776")});
}

// In the interlinear set the menu's Format is its Auto Format (one undo
// takes it back); Ctrl+T still reflows the paragraph, as Format does in
// any other set.
TEST_F(InterlinearEditor, FormatFromTheMenuRunsTheInterlinearFormatterAndCtrlTReflows) {
  int reflowed = 0;
  ParagraphReflowHooks().formatParagraph = [&reflowed](const QString& paragraph, const QString&,
                                                       QStringList& lines, qsizetype at, QString&, int32_t,
                                                       TNotePtr, bool, uint8_t, TNotePtr, int32_t, int32_t) {
    ++reflowed;
    lines.insert(at, paragraph);
    return true;
  };
  const QString note = QStringLiteral("\\^CrA)\\^ the earth 776");
  const QString formatted = QStringLiteral("\\^CrA)\\^ $the earth 776");
  TBasicEditor* editor = Open(0, {note});
  ASSERT_NE(editor, nullptr);
  editor->PopupMenuPopup();
  QAction* format = editor->PopupItem(QStringLiteral("PopupFormat"));
  ASSERT_TRUE(format->isEnabled());
  format->trigger();
  EXPECT_EQ(editor->Lines(), QStringList{formatted});
  EXPECT_EQ(reflowed, 0) << "the interlinear formatter, not the reflow";
  editor->CheckpointUnDo();
  EXPECT_EQ(editor->Lines(), QStringList{note});

  // The shortcut goes to the text box as a press and release pair. Afterwards the count is 1 and
  // the line has no "$", so the reflow ran and the formatter did not.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_T, Qt::ControlModifier);
  QApplication::sendEvent(editor->MwpBox, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_T, Qt::ControlModifier);
  QApplication::sendEvent(editor->MwpBox, &release);
  EXPECT_EQ(reflowed, 1);
  EXPECT_EQ(editor->Lines(), QStringList{note}) << "reflowed, not auto-formatted";

  // The counter carries on from the Ctrl+T step, hence 2 here. The text holds the same "the" as
  // before and comes back without a "$".
  TBasicEditor* topic = Open(1, {QStringLiteral("the earth 776")});
  ASSERT_NE(topic, nullptr);
  topic->PopupMenuPopup();
  topic->PopupItem(QStringLiteral("PopupFormat"))->trigger();
  EXPECT_EQ(reflowed, 2) << "another set's Format reflows";
  EXPECT_EQ(topic->Lines(), QStringList{QStringLiteral("the earth 776")});
}

// The first click falls on the second digit of 1254 and still takes the whole number and the code
// behind it: 4 + 1 + 4 = 9 characters. The second falls inside "created", and the pair lands after
// that word, not in the middle of it.
TEST_F(InterlinearEditor, ANumberClickedAndThenAPlaceClickedMovesTheNumberThere) {
  TBasicEditor* editor = Open(0, {QStringLiteral("\\^arAb\\^ 1254 8804 created it")});
  ASSERT_NE(editor, nullptr);
  const QString text = editor->Lines().join(QStringLiteral("\r\n"));
  Click(editor, static_cast<int32_t>(text.indexOf(QStringLiteral("254"))));
  EXPECT_EQ(MemoSelLength(editor->MwpBox), 9) << "the number and its parsing code are selected";
  Click(editor, static_cast<int32_t>(text.indexOf(QStringLiteral("ated"))));
  EXPECT_EQ(editor->Lines(), QStringList{QStringLiteral("\\^arAb\\^ created 1254 8804 it")});
  EXPECT_EQ(MemoSelLength(editor->MwpBox), 0);

  // A dragged word, copied with Ctrl.
  Drag(editor, 0 + static_cast<int32_t>(editor->Lines().first().indexOf(QStringLiteral("it"))),
       static_cast<int32_t>(editor->Lines().first().size()));
  // Ctrl matters on the second click: the dragged "it" is inserted after "created" and also stays
  // at the line's end.
  Click(editor, static_cast<int32_t>(editor->Lines().first().indexOf(QStringLiteral("eated"))),
        Qt::ControlModifier);
  EXPECT_EQ(editor->Lines(), QStringList{QStringLiteral("\\^arAb\\^ created it 1254 8804 it")});
}

// The arrow key between the two clicks drops the pending number, so the second click is an
// ordinary one and the text stays as it was.
TEST_F(InterlinearEditor, AKeyEndsThePendingWord) {
  TBasicEditor* editor = Open(0, {QStringLiteral("\\^arAb\\^ 1254 created it")});
  ASSERT_NE(editor, nullptr);
  const QStringList before = editor->Lines();
  Click(editor, static_cast<int32_t>(before.first().indexOf(QStringLiteral("254"))));
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
  QApplication::sendEvent(editor->MwpBox, &press);
  Click(editor, static_cast<int32_t>(before.first().indexOf(QStringLiteral("ated"))));
  EXPECT_EQ(editor->Lines(), before);
}

}  // namespace
