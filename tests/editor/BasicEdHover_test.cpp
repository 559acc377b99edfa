// Pop-ups from the editor: resting the mouse on a verse reference in the
// note being edited shows the verse, as in a text window.

#include <QApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <gtest/gtest.h>
#include <memory>

#include "core/MdiLink.h"
#include "display/Float.h"
#include "display/RichBox.h"
#include "display/TextBoxGui.h"
#include "display/WindowServices.h"
#include "editor/BasicEdGui.h"
#include "editor/MBCntrlGui.h"
#include "modules/DLLNotes.h"
#include "tests/modules/EngineFixture.h"
#include "tests/support/TestSupport.h"

namespace {

class EditorHover : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = std::make_unique<EngineFixture::TEngineScope>();
    ASSERT_NO_FATAL_FAILURE(EngineFixture::TEngineScope::AddCompiledKjv());
    InitialDLLNotes();
    savedServices_ = WindowServices();
    InstallFloatingWindows();
    frame_.setGeometry(0, 0, 1200, 900);
    link_.window = &frame_;
    InstallMdiLink(&link_);
    ASSERT_TRUE(folder_.isValid());
  }
  void TearDown() override {
    CloseAllFloatingWindows();
    (void)CloseAllBasicEditors();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    InstallMdiLink(nullptr);
    WindowServices() = savedServices_;
    engine_.reset();
  }

  std::unique_ptr<EngineFixture::TEngineScope> engine_;
  TWindowServices savedServices_;
  QWidget frame_;
  TMdiLink link_;
  QTemporaryDir folder_;
};

TEST_F(EditorHover, ARestingMouseOnAReferenceShowsTheVerse) {
  const QString path = folder_.filePath(QStringLiteral("Note.txt"));
  // The reference stands well below where the editor was opened: after a
  // click or a key the pop-ups wait, unless the mouse moves well away.
  ASSERT_TRUE(TestSupport::WriteAll(path, "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nSee {#Ge 1:3} now"));
  TBasicEditor* editor = BasicEditorFormInit(nullptr, ntUndefined, -1, -1, path, QString(), 0, 0, rmNone);
  ASSERT_NE(editor, nullptr);
  editor->show();
  QApplication::processEvents();
  EXPECT_FALSE(TBasicEditor::FloatingLookupAllowed()) << "a new editor lets the pop-ups wait";

  QPlainTextEdit* box = editor->MwpBox;
  QTextCursor cursor(box->document());
  cursor.setPosition(box->toPlainText().indexOf(QStringLiteral("Ge 1:3")) + 1);
  const QPoint at = box->cursorRect(cursor).center();
  ASSERT_GT(at.y(), 100);
  for (int i = 0; i < 10; ++i) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), box->viewport()->mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(box->viewport(), &move);
  }
  EXPECT_EQ(FloatTimerDelay(), 1000) << "the hover is not armed";
  FloatTimerExpired();
  ASSERT_EQ(FloatingWindowCount(), 1);
  const QString shown = FloatingWindowAt(0)->MWPBox->GetPlainTextForClipBoard();
  EXPECT_TRUE(shown.contains(QStringLiteral("Let there be"))) << shown.toStdString();
}

}  // namespace
