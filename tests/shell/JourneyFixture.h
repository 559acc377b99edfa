#pragma once
// The fixture of the journeys: the whole workstation on a real X server with
// a window manager, the message boxes a task expects shown and answered with
// the reader's keys (any other box fails the task), and the helpers a reader's
// walk needs: the text windows, clicks, Go to Passage, the search, the main
// menu and the ways out of the program. The helpers that need no workstation
// (boxes, dialogs, lines, pages) are in tests/support/X11Reader.h.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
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
#include <functional>
#include <memory>

#include "display/Float.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/RichBox.h"
#include "editor/BasicEdGui.h"
#include "modules/BibleCtl.h"
#include "modules/DLLCalls.h"
#include "shell/Custom.h"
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
#include "tests/support/X11Reader.h"
#include "tests/support/X11Session.h"

constexpr int32_t kJohn3v16 = 26137;

// Closes each modal dialog that comes up while it lives and keeps its
// title, so that a walk through commands that open dialogs goes on.
class DialogCloser {
 public:
  DialogCloser() {
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
      if (QWidget* dialog = QApplication::activeModalWidget()) {
        titles << dialog->windowTitle();
        dialog->close();
      }
    });
    timer_.start(100);
  }

  QStringList titles;

 private:
  QTimer timer_;
};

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
    boxes_.ExpectEveryBoxAnswered();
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

  // The main window in front and active, the keys going to it (once Qt too
  // sees it active); false when it never is. The window manager may hand
  // the keys on meanwhile (a dialog that has just closed gives them back to
  // the window it came from), so the main window asks again until it has
  // them. On a busy machine Qt can be left believing a text window active
  // while the window manager has already given the main window the keys;
  // asking for the main window then changes nothing, so the window Qt
  // believes in is asked for first and the main window after it.
  [[nodiscard]] bool ActivateMainWindow() {
    QElapsedTimer asked;
    return X11::WaitFor(
        [&] {
          const bool xActive = X11::ActiveWindow() == main_->winId();
          QWidget* qtActive = QApplication::activeWindow();
          if (xActive && qtActive == main_) return true;
          if (!asked.isValid() || asked.hasExpired(500)) {
            QWidget* ask = (xActive && qtActive != nullptr) ? qtActive : main_;
            ask->raise();
            ask->activateWindow();
            asked.start();
          }
          return false;
        },
        10000);
  }

  // Waits until the ordered shutdown that the reader's way out began has
  // run (the catalogue is freed), and frees the main window, which no
  // longer shows; false when the program did not end.
  bool Ended() {
    if (!X11::WaitFor([] { return !BibleCtl; })) return false;
    EXPECT_FALSE(main_->isVisible()) << "the main window still shows";
    delete main_;
    main_ = nullptr;
    return true;
  }
  // A click on the close button at the right end of a window's title bar,
  // which the window manager draws.
  static void ClickTheCloseButton(const QWidget& window) {
    const QRect frame = X11::FramedGeometry(&window);
    ASSERT_FALSE(frame.isEmpty()) << "the window manager never framed the window";
    const QList<int> extents = X11::FrameExtents(&window);
    ASSERT_EQ(extents.size(), 4);
    ASSERT_TRUE(X11::ClickAt(QPoint(frame.right() - extents[1] - 8, frame.top() + extents[2] / 2)));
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
  // The point of a text control's viewport on the line of a text position.
  static QPoint PointAt(TRichBox& box, int position) {
    const TCaretPosition caret = box.SelStartToCaret(position);
    return QPoint(caret.x + 2, caret.y + 4);
  }

  // How far down a passage window the third verse of Genesis 1 begins
  // (-1 when it does not show): larger text pushes it down.
  static int ThirdVerseTop(TRichBox& text) {
    const int position = text.FindText(QStringLiteral("And God said"), 0);
    return position < 0 ? -1 : text.SelStartToCaret(position).y;
  }

  // The main window in front with the keys, then `open` (whose keys open a
  // modal dialog of type T and return when its whole run is over); `work`
  // runs in the dialog once it is the active window, and the dialog is
  // closed afterwards should `work` leave it open. `what` names the way in
  // for the failure when no such dialog came.
  template <class T>
  void InMainWindowDialog(const std::string& what, const std::function<void()>& open,
                          const std::function<void(T&)>& work) {
    ASSERT_TRUE(ActivateMainWindow());
    WorkInDialog<T>(what, open, work);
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
    EXPECT_TRUE(CameAndWent(walked, "the search dialog"));
    EXPECT_EQ(typed, query);
    return NewTextWindow(ctSCH, besides);
  }

  // A reference typed the way a reader types it into a passage window: a
  // click into the text, the first letter, which opens Go to Passage, the
  // rest typed there, "New window" ticked with the pointer when
  // `newWindow`, Enter.
  void TypeReference(TMdiChild& passage, const QString& reference, bool newWindow = false) {
    ClickInto(passage);
    if (HasFatalFailure()) return;
    bool walked = false;
    bool ticked = !newWindow;
    QString typed;
    InDialog<TShowPass>(
        [&](TShowPass& goTo) {
          (void)X11::TypeText(reference.mid(1));
          (void)X11::WaitFor([&] { return goTo.DLText()->currentText() == reference; }, 10000);
          typed = goTo.DLText()->currentText();
          if (newWindow) ticked = TickNewWindow(goTo);
          (void)X11::Key(QStringLiteral("Return"));
        },
        walked);
    ASSERT_TRUE(X11::TypeText(reference.left(1)));
    ASSERT_TRUE(CameAndWent(walked, "Go to Passage"));
    ASSERT_EQ(typed, reference);
    ASSERT_TRUE(ticked) << "the New window box was not ticked";
  }
  // Goes to a reference typed into a passage window; the window shows it.
  void GoTo(TMdiChild& passage, const QString& reference) {
    TypeReference(passage, reference);
    if (HasFatalFailure()) return;
    const int32_t verse = ReferencePassageToVerseNumber(VSN, 0, reference);
    ASSERT_TRUE(X11::WaitFor([&] { return passage.CurrentVerse() == verse; })) << passage.CurrentVerse();
  }

  // Strong's numbers switched on from the passage window's tool bar: the
  // place of `number` in its text once it shows, or -1 (with a failure).
  int ShowStrongsNumber(TMdiChild& passage, const QString& number) {
    TRichBox& text = *passage.MWPBox;
    ClickButton(passage.ToolBarButtons[TBStrongs]);
    int place = -1;
    EXPECT_TRUE(X11::WaitFor([&] {
      place = text.FindText(number, 0);
      return place >= 0;
    })) << "no Strong's number "
        << number.toStdString() << " shows";
    return place;
  }

  // The topical Bible and the commentary, besides the modules every journey
  // has.
  void AddTopicsAndCommentary() {
    for (const char* notes : {"Nave", "MHCC"})
      CopyCompiledNoteSet(QLatin1String(notes), program_ + QLatin1String(notes) + QLatin1Char('/'));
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
          (void)TickNewWindow(goTo);
          (void)X11::Key(QStringLiteral("Return"));
        },
        walked);
    QToolButton* goToButton = main_->ToolBar()->Button(0);
    EXPECT_TRUE(goToButton->toolTip().contains(QStringLiteral("Go to Passage")))
        << goToButton->toolTip().toStdString();
    ClickButton(goToButton);
    if (HasFatalFailure()) return nullptr;
    EXPECT_TRUE(CameAndWent(walked, "Go to Passage"));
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
  // Go to Passage's "New window" ticked with the pointer; true once it is.
  static bool TickNewWindow(TShowPass& goTo) {
    QCheckBox* box = goTo.DLWindow();
    if (!box->isChecked()) (void)X11::Click(box, QPoint(8, box->height() / 2));
    return X11::WaitFor([box] { return box->isChecked(); }, 5000);
  }

  // Customise's Fonts page, the display font clicked and Select Font: `walk`
  // runs in the font box. True once the box has come and gone.
  static bool InDisplayFontBox(TCustomise& customise, std::function<void(QFontDialog&)> walk) {
    if (!TurnTo(customise.Pages(), "FontsTab")) return false;
    auto* objects = customise.Control<QListWidget>("FontObjects");
    (void)X11::Click(objects->viewport(),
                     objects->visualItemRect(objects->item(TCustomise::foDisplay)).center());
    auto* select = customise.Control<QPushButton>("CmdFontsSelect");
    (void)X11::WaitFor([select] { return select->isEnabled(); }, 5000);
    bool walked = false;
    InDialog<QFontDialog>(std::move(walk), walked, &customise);
    (void)X11::Click(select, select->rect().center());
    return CameAndWent(walked, "the font box", &customise, 20000);
  }
  // Customise's Colours page, the colour class clicked (when one is given)
  // and Background: `walk` runs in the colour box. True once the box has
  // come and gone.
  static bool InBackgroundColourBox(TCustomise& customise, std::function<void(QColorDialog&)> walk,
                                    int colourClass = -1) {
    if (!TurnTo(customise.Pages(), "ColoursTab")) return false;
    if (colourClass >= 0) {
      auto* classes = customise.Control<QListWidget>("ColourObjects");
      (void)X11::Click(classes->viewport(), classes->visualItemRect(classes->item(colourClass)).center());
      (void)X11::WaitFor([&] { return customise.FColourClass == colourClass; }, 5000);
    }
    bool walked = false;
    InDialog<QColorDialog>(std::move(walk), walked, &customise);
    auto* background = customise.Control<QPushButton>("CmdBackground");
    (void)X11::Click(background, background->rect().center());
    return CameAndWent(walked, "the colour box", &customise, 20000);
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
