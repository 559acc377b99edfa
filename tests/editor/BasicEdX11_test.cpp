// The editor on a real X server with a window manager, typed into with real
// keys: Enter keeps the indent, Ctrl+B wraps the word in bold codes, Ctrl+C
// puts the selection on the clipboard other programs read, and Ctrl+Z (which
// the text box would take for its own undo) saves and closes the editor.
#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>

#include "core/QelTypes.h"
#include "core/StrngLst.h"
#include "editor/BasicEdGui.h"
#include "editor/MBCntrlGui.h"
#include "platform/Boxes.h"
#include "platform/Clipboard.h"
#include "platform/SystemClipboard.h"
#include "tests/editor/EditorMessages.h"
#include "tests/support/X11Session.h"

namespace {

class BasicEditorX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    savedUser_ = UDPath;
    UDPath = dir_.path() + QLatin1Char('/');
    InstallEditorHost(&host_);
  }
  void TearDown() override {
    (void)CloseAllBasicEditors();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    InstallEditorHost(nullptr);
    UDPath = savedUser_;
  }

  QTemporaryDir dir_;
  Platform::RecordingBoxes boxes_;
  Platform::ScopedBoxSeam boxSeam_{&boxes_};
  Platform::SystemClipboard clipboard_;
  Platform::ScopedClipboardSeam clipboardSeam_{&clipboard_};
  EditorMessages messages_;
  TEditorHost host_;
  QString savedUser_;
};

TEST_F(BasicEditorX11, RealKeysIndentFormatCopyAndSaveAndExit) {
  QEL_REQUIRE_X11();
  const QString path = UDPath + QStringLiteral("Typed.txt");
  ASSERT_TRUE(SaveToFile({QStringLiteral("first"), QStringLiteral("   indented")}, path));
  TBasicEditor* editor = BasicEditorFormInit(nullptr, ntUndefined, -1, -1, path, QString(), 0, 0, rmNone);
  ASSERT_NE(editor, nullptr);
  editor->raise();
  editor->activateWindow();
  ASSERT_TRUE(X11::WaitFor([&] { return editor->windowHandle() != nullptr && editor->windowHandle()->isExposed(); }));
  ASSERT_FALSE(X11::FramedGeometry(editor).isEmpty());
  ASSERT_TRUE(X11::Click(editor->MwpBox->viewport(), QPoint(200, 200)));
  ASSERT_TRUE(X11::WaitFor([&] { return editor->isActiveWindow() && editor->MwpBox->hasFocus(); }));
  QApplication::processEvents();

  // The caret at the end of the indented line: Enter keeps its indent.
  ASSERT_TRUE(X11::Key(QStringLiteral("ctrl+End")));
  ASSERT_TRUE(X11::Key(QStringLiteral("Return")));
  ASSERT_TRUE(X11::WaitFor([&] { return editor->Lines().size() == 3; }, 5000));
  ASSERT_TRUE(X11::TypeText(QStringLiteral("word")));
  ASSERT_TRUE(X11::WaitFor([&] { return editor->Lines().value(2).contains(QStringLiteral("word")); }, 5000));
  EXPECT_EQ(editor->Lines()[2], QStringLiteral("   word "));

  // Ctrl+B wraps the word at the caret.
  ASSERT_TRUE(X11::Key(QStringLiteral("Left")));
  ASSERT_TRUE(X11::Key(QStringLiteral("ctrl+b")));
  ASSERT_TRUE(X11::WaitFor([&] { return editor->Lines()[2].contains(QStringLiteral("\\\\")); }, 5000));
  EXPECT_EQ(editor->Lines()[2], QStringLiteral("   \\\\word\\\\ "));

  // Ctrl+C: the selection goes to the clipboard others read.
  MemoSetSelection(editor->MwpBox, 0, 5);
  ASSERT_TRUE(X11::Key(QStringLiteral("ctrl+c")));
  EXPECT_TRUE(X11::WaitFor([] { return X11::Clipboard() == "first"; }, 5000)) << X11::Clipboard().toStdString();

  // Ctrl+Z saves and closes.
  ASSERT_TRUE(X11::Key(QStringLiteral("ctrl+z")));
  ASSERT_TRUE(X11::WaitFor([] { return !IsBasicEditorActive(); }, 5000)) << "the editor stayed open";
  QStringList onDisk;
  ASSERT_TRUE(LoadFromFile(onDisk, path));
  EXPECT_EQ(onDisk, (QStringList{QStringLiteral("first"), QStringLiteral("   indented"), QStringLiteral("   \\\\word\\\\")}));
}

}  // namespace
