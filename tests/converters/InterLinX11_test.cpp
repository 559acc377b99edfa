// Moving a word of an interlinear note with the real mouse: a drag over the
// word, then a click where it goes.
#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>

#include "converters/InterLin.h"
#include "core/QelTypes.h"
#include "editor/BasicEdGui.h"
#include "editor/MBCntrl.h"
#include "editor/MBCntrlGui.h"
#include "platform/Boxes.h"
#include "tests/editor/EditorMessages.h"
#include "tests/modules/NoteFixture.h"
#include "tests/support/X11Session.h"

namespace {

QPoint PointOf(QPlainTextEdit* memo, int32_t offset) {
  QTextCursor cursor(memo->document());
  cursor.setPosition(MemoPositionOfOffset(MemoLines(memo), offset));
  return memo->cursorRect(cursor).center();
}

class InterlinearEditorX11 : public TestSupport::NoteStoreTest {
 protected:
  void SetUp() override {
    NoteStoreTest::SetUp();
    savedUser_ = UDPath;
    UDPath = root;
    InstallEditorHost(&host_);
    InstallInterlinearEditing();
    (void)AddPlain(TPC, 0, QStringLiteral("_Interlinear"));
  }
  void TearDown() override {
    (void)CloseAllBasicEditors();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    InterlinearEditing() = TInterlinearEditing();
    InterlinearMwpBoxMouseClear();
    InstallEditorHost(nullptr);
    UDPath = savedUser_;
    NoteStoreTest::TearDown();
  }

  EditorMessages messages_;
  TEditorHost host_;
  QString savedUser_;
};

TEST_F(InterlinearEditorX11, ADraggedWordMovesWhereTheNextClickFalls) {
  QEL_REQUIRE_X11();
  QStringList note{QStringLiteral("\\^rmaOy:w\\^ and said 559 8799 he")};
  ASSERT_TRUE(NoteTextWrite(TPC, 0, 7, note, QString(), false, true));
  TBasicEditor* editor = BasicEditorFormInit(nullptr, TPC, 0, 7, QString(), QString(), 0, 0, rmNone);
  ASSERT_NE(editor, nullptr);
  editor->raise();
  editor->activateWindow();
  ASSERT_TRUE(X11::WaitFor([&] { return editor->windowHandle() != nullptr && editor->windowHandle()->isExposed(); }));
  QApplication::processEvents();

  QPlainTextEdit* memo = editor->MwpBox;
  const QString line = editor->Lines().first();
  const int32_t andAt = static_cast<int32_t>(line.indexOf(QStringLiteral("and")));
  ASSERT_TRUE(X11::DragAt(memo->viewport()->mapToGlobal(PointOf(memo, andAt)),
                          memo->viewport()->mapToGlobal(PointOf(memo, andAt + 3))));
  ASSERT_TRUE(X11::WaitFor([&] { return MemoSelLength(memo) == 3; }, 5000)) << MemoSelLength(memo);
  ASSERT_TRUE(X11::Click(memo->viewport(), PointOf(memo, static_cast<int32_t>(line.indexOf(QStringLiteral("aid"))))));
  ASSERT_TRUE(X11::WaitFor([&] { return editor->Lines().first() != line; }, 5000));
  EXPECT_EQ(editor->Lines().first(), QStringLiteral("\\^rmaOy:w\\^ said and 559 8799 he"));
}

}  // namespace
