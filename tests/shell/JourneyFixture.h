#pragma once
// The fixture of the journeys: the whole workstation on a real X server with
// a window manager, the message boxes a task expects shown and answered with
// the reader's keys (any other box fails the task), and the helpers a reader's
// walk needs: the text windows, clicks, Go to Passage, the search and the
// main menu.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "core/MessageDialog.h"
#include "display/Float.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/RichBox.h"
#include "editor/BasicEdGui.h"
#include "modules/BibleCtl.h"
#include "modules/DLLCalls.h"
#include "shell/MainMenu.h"
#include "shell/MdiForm.h"
#include "shell/Qel.h"
#include "shell/ToolBarArea.h"
#include "study/BookMark.h"
#include "study/Print.h"
#include "study/ShowPass.h"
#include "study/Srch.h"
#include "tests/shell/MainMenuClick.h"
#include "tests/shell/WholeStartFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/X11Session.h"

// The message boxes of a journey. A box the task expects is shown on the
// screen as the program shows it and answered by the key the reader
// presses; any other box is noted as a fault and refused unseen, so that
// the walk goes on and the test tells every one.
class JourneyBoxes : public Platform::BoxSeam {
 public:
  int Show(const Platform::BoxRequest& request) override {
    if (expected_.empty() || !request.text.contains(expected_.front().text)) {
      unexpected << request.caption + QStringLiteral(": ") + request.text;
      return Platform::RefusalAnswer(request.buttons);
    }
    const QString key = expected_.front().key;
    expected_.pop_front();
    // The reader's key, once the box has come up and has the keyboard.
    QTimer::singleShot(20, qApp, [key] {
      QPointer<QWidget> box;
      if (X11::WaitFor([&] {
            box = QApplication::activeModalWidget();
            return box && X11::ActiveWindow() == box->winId();
          }))
        (void)X11::Key(key);
    });
    shown << request.text;
    requests.push_back(request);
    TProgramBoxes screen;
    return screen.Show(request);
  }

  // The next box the task asks for: its text holds `text` (an empty text
  // takes the next box whatever it says); `key` answers it.
  void Expect(const QString& text, const QString& key = QStringLiteral("Return")) {
    expected_.push_back({text, key});
  }
  QStringList Missing() const {
    QStringList missing;
    for (const auto& box : expected_) missing << box.text;
    return missing;
  }

  QStringList shown;                           // the expected boxes' texts, as they came
  std::vector<Platform::BoxRequest> requests;  // the same boxes, whole
  QStringList unexpected;                      // every other box

 private:
  struct TExpected {
    QString text;
    QString key;
  };
  std::deque<TExpected> expected_;
};

constexpr int32_t kJohn3v16 = 26137;
// How long a dialog the reader is done with may take to go.
constexpr int kDialogGraceMs = 20000;

class Journey : public WholeStartFixture {
 protected:
  Journey() : WholeStartFixture(&boxes_) {}

  void SetUp() override {
    if (!X11::Available()) GTEST_SKIP() << "no X server; run through scripts/with-x11.sh";
    WholeStartFixture::SetUp();
    // The program's own seams: the system clipboard, printing, the hover
    // pop-ups, the editor and the study commands.
    InstallWindowSystemSeams();
  }
  void TearDown() override {
    if (main_ != nullptr) Stop();
    EXPECT_TRUE(boxes_.unexpected.isEmpty()) << "boxes the reader did not ask for:\n  "
                                             << boxes_.unexpected.join(QStringLiteral("\n  ")).toStdString();
    EXPECT_TRUE(boxes_.Missing().isEmpty()) << "boxes the reader waited for in vain:\n  "
                                            << boxes_.Missing().join(QStringLiteral("\n  ")).toStdString();
    WholeStartFixture::TearDown();
  }

  // The workstation started, its passage window on the screen with the
  // keys; nullptr (with a failure) when it never got there.
  TMdiChild* Begin() {
    if (Start() == nullptr) return nullptr;
    TMdiChild* passage = nullptr;
    const bool ready = X11::WaitFor([&] {
      passage = TextWindow(ctVSN);
      if (passage == nullptr || passage->windowHandle() == nullptr || !passage->windowHandle()->isExposed())
        return false;
      // The start gives the keys to a text window (the one the reader left
      // active).
      const quint64 active = X11::ActiveWindow();
      const QList<TMdiChild*> windows = ShownTextWindows();
      return std::any_of(windows.begin(), windows.end(),
                         [active](TMdiChild* w) { return w->winId() == active && w->MWPBox->hasFocus(); });
    });
    EXPECT_TRUE(ready) << "no text window took the keys";
    return ready ? passage : nullptr;
  }

  // The newest shown text window of a kind (nullptr when there is none).
  TMdiChild* TextWindow(int formId, TMdiChild* besides = nullptr) const {
    TMdiChild* found = nullptr;
    for (TMdiChild* window : ShownTextWindows()) {
      if (window->FormId == formId && window != besides &&
          (found == nullptr || window->SequenceNo > found->SequenceNo))
        found = window;
    }
    return found;
  }
  // Waits for a new text window of a kind to show and take the keys.
  TMdiChild* NewTextWindow(int formId, TMdiChild* besides = nullptr) {
    TMdiChild* window = nullptr;
    EXPECT_TRUE(X11::WaitFor([&] {
      window = TextWindow(formId, besides);
      return window != nullptr && window->windowHandle() != nullptr && window->windowHandle()->isExposed();
    })) << "no new window of kind "
        << formId;
    return window;
  }

  // A click into a text window's text: the window is active with the keys.
  static void ClickInto(TMdiChild& window, QPoint at = QPoint(120, 8)) {
    ASSERT_TRUE(X11::Click(window.MWPBox->viewport(), at));
    ASSERT_TRUE(X11::WaitFor([&] {
      return X11::ActiveWindow() == window.winId() && window.MWPBox->hasFocus();
    })) << "the click did not give the window the keys";
  }
  static void ClickButton(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << button->toolTip().toStdString();
    ASSERT_TRUE(X11::Click(button, button->rect().center()));
  }
  // The point of a text control's viewport on the line of a text position.
  static QPoint PointAt(TRichBox& box, int position) {
    const TCaretPosition caret = box.SelStartToCaret(position);
    return QPoint(caret.x + 2, caret.y + 4);
  }

  // Runs `walk` on a modal dialog of type T once it is up and active, inside
  // its own loop. `walked` tells whether it came.
  template <class T>
  static void InDialog(std::function<void(T&)> walk, bool& walked, QWidget* over = nullptr) {
    walked = false;
    TestSupport::WhenModal(
        [walk = std::move(walk), &walked](QWidget* modal) {
          auto* dialog = dynamic_cast<T*>(modal);
          if (dialog == nullptr || !X11::WaitFor([&] { return dialog->isActiveWindow(); })) return;
          walked = true;
          QPointer<QWidget> open(dialog);
          walk(*dialog);
          // A dialog the walk could not end is closed after a while, so
          // that the journey ends and tells what went wrong.
          QTimer::singleShot(kDialogGraceMs, qApp, [open] {
            if (open.isNull() || !open->isVisible()) return;
            ADD_FAILURE() << "the dialog \"" << open->windowTitle().toStdString() << "\" stayed open";
            open->close();
          });
        },
        over, 2000);
  }
  // The main window in front with the keys, then `open` (whose keys open a
  // modal dialog of type T and return when its whole run is over); `work`
  // runs in the dialog once it is the active window, and the dialog is
  // closed afterwards should `work` leave it open. `what` names the way in
  // for the failure when no such dialog came.
  template <class T>
  void InMainWindowDialog(const std::string& what, const std::function<void()>& open,
                          const std::function<void(T&)>& work) {
    main_->raise();
    main_->activateWindow();
    ASSERT_TRUE(X11::WaitFor([this] { return X11::ActiveWindow() == main_->winId(); }, 10000));
    bool opened = false, done = false;
    // The dialog may take a while to come on a busy machine; a test that
    // ends first leaves nothing behind that would drive a later dialog.
    const auto live = std::make_shared<bool>(true);
    const std::shared_ptr<void> end(nullptr, [live](void*) { *live = false; });
    TestSupport::WhenModal(
        [&, live](QWidget* modal) {
          if (!*live) return;
          QPointer<QWidget> dialog = modal;
          auto* typed = dynamic_cast<T*>(modal);
          opened = typed != nullptr &&
                   X11::WaitFor([&] { return dialog && X11::ActiveWindow() == dialog->winId(); });
          if (opened) work(*typed);
          if (dialog && dialog->isVisible()) X11::WaitFor([&] { return !dialog; }, 3000);
          if (dialog) dialog->close();
          done = true;
        },
        nullptr, 6000);
    open();
    EXPECT_TRUE(X11::WaitFor([&] { return done; }, 60000));
    ASSERT_TRUE(X11::WaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_TRUE(opened) << what << " did not open the dialog";
  }
  static bool NoDialog() {
    return X11::WaitFor([] { return QApplication::activeModalWidget() == nullptr; });
  }
  // After the key or click that opens a dialog: on a busy machine the
  // dialog comes a while later, so its walk is waited for before the wait
  // for no dialog (which would otherwise pass before it came).
  static bool NoDialog(const bool& walked) {
    (void)X11::WaitFor([&walked] { return walked; });
    return NoDialog();
  }

  // A search from the tool bar's key (F7): the query typed, phrase or word
  // search clicked, Enter; the search window that shows the hits.
  TMdiChild* Search(const QString& query, bool phrase, TMdiChild* besides = nullptr) {
    bool walked = false;
    QString typed;
    InDialog<TSearchDialog>(
        [&](TSearchDialog& search) {
          QRadioButton* mode = phrase ? search.PhraseSearch() : search.WordSearch();
          if (!mode->isChecked()) (void)X11::Click(mode, QPoint(6, mode->height() / 2));
          (void)X11::WaitFor([&] { return mode->isChecked(); }, 5000);
          // What the dialog proposes is replaced by what the reader types.
          (void)X11::WaitFor([&] { return search.DLText()->hasFocus(); }, 5000);
          (void)X11::Key(QStringLiteral("ctrl+a"));
          (void)X11::TypeText(query);
          (void)X11::WaitFor([&] { return search.DLText()->currentText() == query; }, 5000);
          typed = search.DLText()->currentText();
          (void)X11::Key(QStringLiteral("Return"));
        },
        walked);
    EXPECT_TRUE(X11::Key(QStringLiteral("F7")));
    EXPECT_TRUE(NoDialog(walked)) << "the search dialog stayed open";
    EXPECT_TRUE(walked) << "no search dialog";
    EXPECT_EQ(typed, query);
    return NewTextWindow(ctSCH, besides);
  }

  // Goes to a reference the way a reader types it into a passage window:
  // the first letter opens Go to Passage, the rest is typed there, Enter.
  void GoTo(TMdiChild& passage, const QString& reference) {
    ClickInto(passage);
    if (HasFatalFailure()) return;
    bool walked = false;
    QString typed;
    InDialog<TShowPass>(
        [&](TShowPass& goTo) {
          (void)X11::TypeText(reference.mid(1));
          (void)X11::WaitFor([&] { return goTo.DLText()->currentText() == reference; }, 10000);
          typed = goTo.DLText()->currentText();
          (void)X11::Key(QStringLiteral("Return"));
        },
        walked);
    ASSERT_TRUE(X11::TypeText(reference.left(1)));
    ASSERT_TRUE(NoDialog(walked)) << "Go to Passage stayed open";
    ASSERT_TRUE(walked) << "Go to Passage did not open";
    ASSERT_EQ(typed, reference);
    const int32_t verse = ReferencePassageToVerseNumber(VSN, 0, reference);
    ASSERT_TRUE(X11::WaitFor([&] { return passage.CurrentVerse() == verse; })) << passage.CurrentVerse();
  }

  // A reference opened in a new passage window from the main tool bar's Go
  // to Passage ("New window" checked): the new window, at the verse.
  TMdiChild* OpenInANewWindow(TMdiChild* besides, const QString& reference) {
    bool walked = false;
    InDialog<TShowPass>(
        [&](TShowPass& goTo) {
          (void)X11::Key(QStringLiteral("ctrl+a"));
          (void)X11::TypeText(reference);
          (void)X11::WaitFor([&] { return goTo.DLText()->currentText() == reference; }, 10000);
          QCheckBox* box = goTo.DLWindow();
          if (!box->isChecked()) (void)X11::Click(box, QPoint(8, box->height() / 2));
          (void)X11::WaitFor([box] { return box->isChecked(); }, 5000);
          (void)X11::Key(QStringLiteral("Return"));
        },
        walked);
    QToolButton* goToButton = main_->ToolBar()->Button(0);
    EXPECT_TRUE(goToButton->toolTip().contains(QStringLiteral("Go to Passage")))
        << goToButton->toolTip().toStdString();
    ClickButton(goToButton);
    if (HasFatalFailure()) return nullptr;
    EXPECT_TRUE(NoDialog(walked));
    EXPECT_TRUE(walked) << "Go to Passage did not open";
    TMdiChild* window = NewTextWindow(ctVSN, besides);
    if (window == nullptr) {
      ADD_FAILURE() << "no new passage window";
      return nullptr;
    }
    const int32_t verse = ReferencePassageToVerseNumber(VSN, 0, reference);
    EXPECT_TRUE(X11::WaitFor([&] { return window->CurrentVerse() == verse; }))
        << "the new window shows " << window->CurrentVerse() << " for " << reference.toStdString();
    return window;
  }

  // An item of a text window's pop-up menu chosen with the pointer: a right
  // click on the text at `at`, then the item clicked.
  static void ChooseFromPopUp(TMdiChild& window, QPoint at, int item) {
    QMenu* menu = window.Popup;
    QAction* action = window.PopMenuItems[static_cast<size_t>(item)];
    ASSERT_TRUE(X11::Click(window.MWPBox->viewport(), at, 3));
    ASSERT_TRUE(X11::WaitFor([menu] { return menu->isVisible(); })) << "the pop-up menu did not open";
    ASSERT_TRUE(action->isVisible() && action->isEnabled()) << action->text().toStdString();
    ASSERT_TRUE(X11::Click(menu, menu->actionGeometry(action).center()));
  }
  // Edit Note from the passage window's pencil button: the editor that
  // opens and takes the keys (nullptr, with a failure, when none does).
  static TBasicEditor* EditNote(TMdiChild& passage) {
    ClickButton(passage.ToolBarButtons[TBEdit]);
    TBasicEditor* editor = nullptr;
    EXPECT_TRUE(X11::WaitFor([&] {
      editor = BasicEditors().empty() ? nullptr : BasicEditors().back().data();
      return editor != nullptr && editor->isActiveWindow() && editor->MwpBox->hasFocus();
    })) << "no editor took the keys";
    return editor;
  }

  // An item of the main menu chosen with the pointer: its menu opened from
  // the menu bar (and its sub-menu), then the item clicked.
  void ChooseFromMenu(const QString& name) { ChooseFromMainMenu(*main_, name); }
  // The row of a list that holds a text (-1 when none does).
  static int RowWith(const QListWidget& list, const QString& text) {
    for (int row = 0; row < list.count(); ++row) {
      if (list.item(row)->text().contains(text)) return row;
    }
    return -1;
  }

  JourneyBoxes boxes_;
};
