// The interlinear note set in the editor window: Auto Format runs the
// interlinear formatter, and a word is moved by clicking on it and then
// clicking where it goes.
#include <QApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include "converters/InterLin.h"
#include "core/MdiLink.h"
#include "editor/BasicEdGui.h"
#include "editor/MBCntrl.h"
#include "editor/MBCntrlGui.h"
#include "tests/editor/EditorMessages.h"
#include "tests/modules/NoteFixture.h"

namespace {

// The point of the text box's viewport where the character at `offset`
// (CR LF counting) begins, a little to its right.
QPoint PointOf(QPlainTextEdit* memo, int32_t offset) {
  QTextCursor cursor(memo->document());
  cursor.setPosition(MemoPositionOfOffset(MemoLines(memo), offset));
  return memo->cursorRect(cursor).center() + QPoint(2, 0);
}

void Mouse(QWidget* viewport, QEvent::Type type, QPoint point, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QMouseEvent event(type, point, viewport->mapToGlobal(point), Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, modifiers);
  QApplication::sendEvent(viewport, &event);
}

class InterlinearEditor : public TestSupport::NoteStoreTest {
 protected:
  void SetUp() override {
    NoteStoreTest::SetUp();
    savedUser_ = UDPath;
    UDPath = root;
    InstallEditorHost(&host_);
    InstallMdiLink(&link_);
    InstallInterlinearEditing();
    (void)AddPlain(TPC, 0, QStringLiteral("_Interlinear"));
    (void)AddPlain(TPC, 1, QStringLiteral("Topics"));
  }
  void TearDown() override {
    (void)CloseAllBasicEditors();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    InterlinearEditing() = TInterlinearEditing();
    InterlinearMwpBoxMouseClear();
    InstallMdiLink(nullptr);
    InstallEditorHost(nullptr);
    UDPath = savedUser_;
    NoteStoreTest::TearDown();
  }
  TBasicEditor* Open(TNotePtr module, const QStringList& note) {
    QStringList lines = note;
    EXPECT_TRUE(NoteTextWrite(TPC, module, 7, lines, QString(), false, true));
    TBasicEditor* editor = BasicEditorFormInit(nullptr, TPC, module, 7, QString(), QString(), 0, 0, rmNone);
    EXPECT_NE(editor, nullptr);
    return editor;
  }
  static void Click(TBasicEditor* editor, int32_t offset, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* viewport = editor->MwpBox->viewport();
    const QPoint point = PointOf(editor->MwpBox, offset);
    Mouse(viewport, QEvent::MouseButtonPress, point, modifiers);
    Mouse(viewport, QEvent::MouseButtonRelease, point, modifiers);
  }
  static void Drag(TBasicEditor* editor, int32_t from, int32_t to) {
    QWidget* viewport = editor->MwpBox->viewport();
    Mouse(viewport, QEvent::MouseButtonPress, PointOf(editor->MwpBox, from));
    Mouse(viewport, QEvent::MouseMove, PointOf(editor->MwpBox, to));
    Mouse(viewport, QEvent::MouseButtonRelease, PointOf(editor->MwpBox, to));
  }

  EditorMessages messages_;
  TEditorHost host_;
  TMdiLink link_;
  QString savedUser_;
};

TEST_F(InterlinearEditor, AutoFormatRunsTheInterlinearFormatter) {
  TBasicEditor* editor = Open(0, {QStringLiteral("\\^CrA)\\^ the earth 776")});
  ASSERT_NE(editor, nullptr);
  editor->PopupMenuPopup();
  ASSERT_TRUE(editor->PopupItem(QStringLiteral("PopupAutoFormat"))->isEnabled());
  editor->PopupAutoFormatClick();
  EXPECT_EQ(editor->Lines(), QStringList{QStringLiteral("\\^CrA)\\^ $the earth 776")});
}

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
  Click(editor, static_cast<int32_t>(editor->Lines().first().indexOf(QStringLiteral("eated"))), Qt::ControlModifier);
  EXPECT_EQ(editor->Lines(), QStringList{QStringLiteral("\\^arAb\\^ created it 1254 8804 it")});
}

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
