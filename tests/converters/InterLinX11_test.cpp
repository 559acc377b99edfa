// Moving a word of an interlinear note with the real mouse: a drag over the
// word, then a click where it goes.
#include <QWindow>

#include "tests/converters/InterLinEditorFixture.h"
#include "tests/support/X11Session.h"

namespace {

// No nudge here: the drag must run from one character boundary to another to select exactly three
// characters.
QPoint PointOf(QPlainTextEdit* memo, int32_t offset) {
  return PointOfOffset(memo, offset);
}

using InterlinearEditorX11 = InterlinearEditorTest;

TEST_F(InterlinearEditorX11, ADraggedWordMovesWhereTheNextClickFalls) {
  QEL_REQUIRE_X11();
  TBasicEditor* editor = Open(0, {QStringLiteral("\\^rmaOy:w\\^ and said 559 8799 he")});
  ASSERT_NE(editor, nullptr);
  editor->raise();
  editor->activateWindow();
  // The window must be on the screen before its coordinates are turned into places for the real
  // mouse.
  ASSERT_TRUE(
      X11::WaitFor([&] { return editor->windowHandle() != nullptr && editor->windowHandle()->isExposed(); }));
  QApplication::processEvents();

  QPlainTextEdit* memo = editor->MwpBox;
  const QString line = editor->Lines().first();
  const int32_t andAt = static_cast<int32_t>(line.indexOf(QStringLiteral("and")));
  ASSERT_TRUE(X11::DragAt(memo->viewport()->mapToGlobal(PointOf(memo, andAt)),
                          memo->viewport()->mapToGlobal(PointOf(memo, andAt + 3))));
  // Real mouse input arrives through the X server some time later, so the selection is waited for;
  // clicking earlier could find no word to move.
  ASSERT_TRUE(X11::WaitFor([&] { return MemoSelLength(memo) == 3; }, 5000)) << MemoSelLength(memo);
  ASSERT_TRUE(
      X11::Click(memo->viewport(), PointOf(memo, static_cast<int32_t>(line.indexOf(QStringLiteral("aid"))))));
  // "aid" lies inside "said", so "and" goes behind that word. Waiting for a change first keeps the
  // comparison from reading the old line.
  ASSERT_TRUE(X11::WaitFor([&] { return editor->Lines().first() != line; }, 5000));
  EXPECT_EQ(editor->Lines().first(), QStringLiteral("\\^rmaOy:w\\^ said and 559 8799 he"));
}

}  // namespace
