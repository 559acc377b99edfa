// The main menu's editor commands on a real X server with a window manager,
// driven with real clicks and keys: File > Open User Material > Text File
// opens the file the reader names in the file box in the text editor, and
// Edit > Paste (and its key, Ctrl+V) puts what another program left on the
// clipboard into that editor; an open editor goes and comes back with the
// main window when the reader minimises and restores it. The workstation
// runs with everything its own start installs (the system clipboard and the
// editor among them).
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include "core/VBForms.h"
#include "display/MdiCTL.h"
#include "display/RichBox.h"
#include "editor/BasicEdGui.h"
#include "shell/MainMenu.h"
#include "shell/MdiForm.h"
#include "shell/Qel.h"
#include "tests/shell/JourneyFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/X11Session.h"

namespace {

// Any box fails the test: none belongs to these tasks.
class EditorCommandsX11 : public Journey {
 protected:
  void TearDown() override {
    // An editor with changes asks as it closes; the reader keeps them.
    if (X11::Available()) {
      if (CurrentBasicEditor() != nullptr) boxes_.Expect(QStringLiteral("Save the changes?"));
      EXPECT_TRUE(CloseAllBasicEditors());
    }
    Journey::TearDown();
  }

  // A click on the free end of the main window's menu bar, where the editor
  // does not cover it: the main window is active.
  bool ClickIntoMainWindow(const QWidget& editor) {
    QMenuBar* bar = main_->menuBar();
    const QRect covered = X11::FramedGeometry(&editor);
    QPoint at(bar->width() - 4, bar->height() / 2);
    while (at.x() > 0 && covered.contains(bar->mapToGlobal(at))) at.rx() -= 16;
    if (at.x() <= 0 || bar->actionAt(at) != nullptr) {
      ADD_FAILURE() << "the editor covers the menu bar's free end";
      return false;
    }
    return X11::Click(bar, at) && X11::WaitFor([&] { return X11::ActiveWindow() == main_->winId(); });
  }

  // File > Open User Material > Text File with the file's name typed into
  // the file box: the file opens in the editor, which shows on the screen
  // holding `text`.
  void OpenInEditor(const QString& file, const QString& text) {
    // The file box: the file's name typed where the box has the keys, Enter.
    QString title;
    QString typed;
    TestSupport::WhenModal(
        [&](QWidget* modal) {
          QPointer<QFileDialog> box = qobject_cast<QFileDialog*>(modal);
          if (box.isNull()) {
            modal->close();
            return;
          }
          title = box->windowTitle();
          auto* name = box->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
          if (name != nullptr && X11::WaitFor([&] { return !box.isNull() && name->hasFocus(); })) {
            (void)X11::TypeText(file);
            (void)X11::WaitFor([&] { return !box.isNull() && name->text() == file; }, 10000);
            typed = name->text();
            (void)X11::Key(QStringLiteral("Return"));
          }
          // A box the keys did not close is closed, so that the test tells
          // what went wrong instead of waiting for ever.
          if (!X11::WaitFor([&] { return box.isNull() || !box->isVisible(); }, 10000) && !box.isNull())
            box->reject();
        },
        nullptr, 3000);
    ChooseFromMenu(QStringLiteral("EditTextFile"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(X11::WaitFor([] { return QApplication::activeModalWidget() == nullptr; }))
        << "the file box stayed open";
    EXPECT_EQ(title, QStringLiteral("Edit a Text File"));
    EXPECT_EQ(typed, file);
    ASSERT_TRUE(EditorTextWith(text).contains(text)) << "the file did not open in the editor";
    TBasicEditor* editor = CurrentBasicEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(X11::WaitFor([&] {
      return editor->windowHandle() != nullptr && editor->windowHandle()->isExposed();
    })) << "the editor is not on the screen";
  }

  // Another program (xclip) puts plain text on the clipboard; true once it
  // is there for every program to read.
  static bool ClipboardFromAnotherProgram(const QString& text) {
    bool ok = false;
    X11::Run(QStringLiteral("sh"),
             {QStringLiteral("-c"),
              QStringLiteral("printf '%s' \"$1\" | xclip -selection clipboard -i >/dev/null 2>&1"),
              QStringLiteral("sh"), text},
             &ok);
    return ok && X11::WaitFor([&] { return QString::fromUtf8(X11::Clipboard()) == text; }, 10000);
  }

  // The open editor's text once it holds `wanted` (what it holds otherwise).
  static QString EditorTextWith(const QString& wanted) {
    QString text;
    (void)X11::WaitFor([&] {
      TBasicEditor* editor = CurrentBasicEditor();
      text = editor != nullptr ? editor->Text() : QString();
      return text.contains(wanted);
    });
    return text;
  }

  // Whether the window is on the screen as X sees it: mapped, and its frame
  // too ("IsViewable"); an iconified or withdrawn window is not.
  static bool IsViewable(const QWidget* widget) {
    bool ok = false;
    const QByteArray info =
        X11::Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(widget->winId())}, &ok);
    return ok && info.contains("Map State: IsViewable");
  }

  // The window manager asked to iconify or activate the main window, as its
  // frame's button and a task bar do.
  bool AskWindowManager(const char* command) {
    bool ok = false;
    X11::Run(QStringLiteral("xdotool"), {QLatin1String(command), QString::number(main_->winId())}, &ok);
    return ok;
  }
};

// The reader opens a text file of sermons from the menu, naming it in the
// file box, then pastes two texts another program copied: one with Edit >
// Paste, one with Ctrl+V in the main window. Each lands in the editor.
TEST_F(EditorCommandsX11, ATextFileOpensInTheEditorAndPasteBringsInTheClipboard) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  ClickInto(*passage);
  ASSERT_FALSE(HasFatalFailure());
  const QString file = root_ + QStringLiteral("Texts/Easter.Txt");
  ASSERT_TRUE(QDir().mkpath(root_ + QStringLiteral("Texts")));
  ASSERT_TRUE(TestSupport::WriteAll(file, "He is risen.\r\n"));
  OpenInEditor(file, QStringLiteral("He is risen."));
  ASSERT_FALSE(HasFatalFailure());
  TBasicEditor* editor = CurrentBasicEditor();
  ASSERT_NE(editor, nullptr);
  // The editor with the keys stands in front of the passage window, which
  // took the keys back from the file box just before the editor opened.
  ASSERT_TRUE(X11::WaitFor([&] { return editor->isActiveWindow() && !passage->isActiveWindow(); }));
  EXPECT_TRUE(X11::WaitFor([&] { return X11::IsAbove(editor, passage); }, 5000))
      << "the passage window covers the editor";
  // A box over the editor (its "Not Saved", say) goes, and the keys come
  // back to the editor rather than to the main window.
  TestSupport::WhenModal([](QWidget* box) {
    (void)X11::WaitFor([box] { return box->isActiveWindow(); });
    static_cast<QDialog*>(box)->reject();
  });
  (void)ShowForm(new TForm);
  EXPECT_TRUE(X11::WaitFor([&] {
    return X11::ActiveWindow() == editor->winId() && editor->isActiveWindow();
  })) << "the keys did not come back to the editor";

  // Edit > Paste, chosen in the main window, brings the editor to the front
  // and pastes there.
  ASSERT_TRUE(ClipboardFromAnotherProgram(QStringLiteral("Grace and peace. ")));
  ASSERT_TRUE(ClickIntoMainWindow(*editor)) << "the main window did not become active";
  ChooseFromMenu(QStringLiteral("EditPaste"));
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(
      EditorTextWith(QStringLiteral("Grace and peace. ")).contains(QStringLiteral("Grace and peace. ")))
      << "Edit > Paste put nothing into the editor";
  EXPECT_TRUE(X11::WaitFor([&] { return X11::ActiveWindow() == editor->winId(); }))
      << "the editor is not in front";

  // Ctrl+V in the main window does the same.
  ASSERT_TRUE(ClipboardFromAnotherProgram(QStringLiteral("Amen.")));
  ASSERT_TRUE(ClickIntoMainWindow(*editor)) << "the main window did not become active";
  ASSERT_TRUE(X11::Key(QStringLiteral("ctrl+v")));
  const QString text = EditorTextWith(QStringLiteral("Amen."));
  EXPECT_TRUE(text.contains(QStringLiteral("Amen."))) << "Ctrl+V put nothing into the editor";
  EXPECT_TRUE(text.contains(QStringLiteral("Grace and peace. "))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("He is risen."))) << text.toStdString();

  // The middle button pastes what another program selected, cleaned as
  // Paste cleans it (its CR LF one line break), and Undo takes it away.
  bool selected = false;
  X11::Run(QStringLiteral("sh"),
           {QStringLiteral("-c"),
            QStringLiteral("printf 'Alleluia.\\r\\nHe is risen indeed.' | xclip -selection primary -i"
                           " >/dev/null 2>&1")},
           &selected);
  ASSERT_TRUE(selected);
  ASSERT_TRUE(X11::Click(
      editor->MwpBox->viewport(),
      QPoint(editor->MwpBox->viewport()->width() / 2, editor->MwpBox->viewport()->height() - 20), 2));
  const QString pasted = EditorTextWith(QStringLiteral("He is risen indeed."));
  EXPECT_TRUE(pasted.contains(QStringLiteral("Alleluia.\r\nHe is risen indeed."))) << pasted.toStdString();
  QToolButton* undo = editor->Button(QStringLiteral("TBCheckpointUndo"));
  ASSERT_NE(undo, nullptr);
  ASSERT_TRUE(X11::Click(undo, QPoint(undo->width() / 2, undo->height() / 2)));
  EXPECT_TRUE(X11::WaitFor([&] { return editor->Text() == text; }, 5000)) << editor->Text().toStdString();

  // Undo saved the text it brought back; a line typed after it is new.
  // Closing asks about it; the question put away by its title bar (Alt+F4)
  // is no No: the editor stays open with the text.
  ASSERT_TRUE(X11::Key(QStringLiteral("ctrl+End")));
  ASSERT_TRUE(X11::TypeText(QStringLiteral(" Selah.")));
  const QString typed = EditorTextWith(QStringLiteral("Selah."));
  ASSERT_TRUE(typed.endsWith(QStringLiteral(" Selah."))) << typed.toStdString();
  boxes_.Expect(QStringLiteral("Save the changes?"), QStringLiteral("alt+F4"));
  ASSERT_TRUE(X11::CloseByWindowManager(editor));
  ASSERT_TRUE(X11::WaitFor([&] { return boxes_.Missing().isEmpty() && !IsModalForm(); }, kDialogGraceMs));
  ASSERT_EQ(CurrentBasicEditor(), editor) << "the editor closed";
  EXPECT_EQ(editor->Text(), typed);
}

// The reader minimises the main window with an editor open and restores it
// (a few times, as one does): the editor comes back with the text windows
// each time, on the screen and not left iconified.
TEST_F(EditorCommandsX11, AnOpenEditorComesBackWhenTheMainWindowIsRestored) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  TMdiForm* main = main_;
  const QString file = root_ + QStringLiteral("Easter.Txt");
  ASSERT_TRUE(TestSupport::WriteAll(file, "He is risen.\r\n"));
  (void)TB_Edit(main, 0, ntUndefined, -1, -1, file, QString(), 0, 0, 0);
  TBasicEditor* editor = CurrentBasicEditor();
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(X11::WaitFor([&] { return IsViewable(editor) && IsViewable(passage); }))
      << "the editor is not on the screen";

  for (int round = 1; round <= 3; ++round) {
    ASSERT_TRUE(AskWindowManager("windowminimize"));
    ASSERT_TRUE(X11::WaitFor([&] {
      return main->isMinimized() && !IsViewable(main) && !IsViewable(editor) && !IsViewable(passage);
    })) << "round "
        << round << ": the windows did not go with the main window";
    ASSERT_TRUE(AskWindowManager("windowactivate"));
    EXPECT_TRUE(X11::WaitFor([&] {
      return !main->isMinimized() && IsViewable(main) && IsViewable(editor) && IsViewable(passage);
    })) << "round "
        << round << ": main " << IsViewable(main) << ", editor " << IsViewable(editor) << " (minimised "
        << editor->isMinimized() << ", visible " << editor->isVisible() << "), passage "
        << IsViewable(passage);
    if (HasFailure()) break;
  }
  // The file was not changed: the editor closes without asking.
  EXPECT_TRUE(CloseAllBasicEditors());
}

// With an editor open, the reader copies a verse with Verses To Clipboard:
// the dialog closes, the verse is in the editor and the editor is in front
// (not left behind the main window the dialog returns to).
TEST_F(EditorCommandsX11, VersesCopiedToTheClipboardLandInTheOpenEditor) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  ClickInto(*passage);
  ASSERT_FALSE(HasFatalFailure());
  const QString file = root_ + QStringLiteral("Texts/Sermon.Txt");
  ASSERT_TRUE(QDir().mkpath(root_ + QStringLiteral("Texts")));
  ASSERT_TRUE(TestSupport::WriteAll(file, "In the beginning was the Word.\r\n"));
  OpenInEditor(file, QStringLiteral("the Word."));
  ASSERT_FALSE(HasFatalFailure());
  TBasicEditor* editor = CurrentBasicEditor();
  ASSERT_NE(editor, nullptr);

  QString caption;
  TestSupport::WhenModal(
      [&](QWidget* modal) {
        QPointer<QWidget> dialog = modal;
        caption = modal->windowTitle();
        auto* reference = modal->findChild<QComboBox*>(QStringLiteral("VerseReference"));
        if (reference != nullptr && X11::WaitFor([&] { return !dialog.isNull() && reference->hasFocus(); })) {
          (void)X11::TypeText(QStringLiteral("Ge 1:1"));
          (void)X11::WaitFor(
              [&] { return !dialog.isNull() && reference->currentText() == QStringLiteral("Ge 1:1"); });
          (void)X11::Key(QStringLiteral("Return"));
        }
        if (!X11::WaitFor([&] { return dialog.isNull() || !dialog->isVisible(); }, 10000) && !dialog.isNull())
          dialog->close();
      },
      nullptr, 3000);
  ChooseFromMenu(QStringLiteral("ExportVerses"));
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(X11::WaitFor([] { return QApplication::activeModalWidget() == nullptr; }))
      << "Verses To Clipboard stayed open";
  EXPECT_EQ(caption, QStringLiteral("Verses to Clipboard"));
  const QString text = EditorTextWith(QStringLiteral("God created the heaven"));
  EXPECT_TRUE(text.contains(QStringLiteral("God created the heaven"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("the Word."))) << text.toStdString();
  EXPECT_TRUE(X11::WaitFor([&] { return X11::ActiveWindow() == editor->winId(); }))
      << "the editor is not in front";
}

}  // namespace
