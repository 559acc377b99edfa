// A reader's day on the workstation, walked on a real X server with a
// window manager and with real keys and clicks only: each test is one task
// a reader does on the bundled modules, from the start to the result the
// reader looks for. The workstation runs with everything the program's own
// start installs (the system clipboard among them). A message box that the
// task does not ask for fails the task; the boxes a task does ask for are
// shown as the program shows them and answered with the reader's keys.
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
#include <QPushButton>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <deque>
#include <gtest/gtest.h>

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
#include "tests/shell/WholeStartFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/X11Session.h"

namespace {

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
    TProgramBoxes screen;
    return screen.Show(request);
  }

  // The next box the task asks for: its text holds `text`; `key` answers it.
  void Expect(const QString& text, const QString& key = QStringLiteral("Return")) { expected_.push_back({text, key}); }
  QStringList Missing() const {
    QStringList missing;
    for (const auto& box : expected_) missing << box.text;
    return missing;
  }

  QStringList shown;       // the expected boxes, as they came
  QStringList unexpected;  // every other box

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
    EXPECT_TRUE(boxes_.unexpected.isEmpty())
        << "boxes the reader did not ask for:\n  " << boxes_.unexpected.join(QStringLiteral("\n  ")).toStdString();
    EXPECT_TRUE(boxes_.Missing().isEmpty())
        << "boxes the reader waited for in vain:\n  " << boxes_.Missing().join(QStringLiteral("\n  ")).toStdString();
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
      if (window->FormId == formId && window != besides && (found == nullptr || window->SequenceNo > found->SequenceNo))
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
    })) << "no new window of kind " << formId;
    return window;
  }

  // A click into a text window's text: the window is active with the keys.
  static void ClickInto(TMdiChild& window, QPoint at = QPoint(120, 8)) {
    ASSERT_TRUE(X11::Click(window.MWPBox->viewport(), at));
    ASSERT_TRUE(X11::WaitFor([&] { return X11::ActiveWindow() == window.winId() && window.MWPBox->hasFocus(); }))
        << "the click did not give the window the keys";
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
  static bool NoDialog() {
    return X11::WaitFor([] { return QApplication::activeModalWidget() == nullptr; });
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
    EXPECT_TRUE(NoDialog()) << "the search dialog stayed open";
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
    ASSERT_TRUE(NoDialog()) << "Go to Passage stayed open";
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
    EXPECT_TRUE(goToButton->toolTip().contains(QStringLiteral("Go to Passage"))) << goToButton->toolTip().toStdString();
    ClickButton(goToButton);
    if (HasFatalFailure()) return nullptr;
    EXPECT_TRUE(NoDialog());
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
  void ChooseFromMenu(const QString& name) {
    QAction* item = main_->MainMenu()->Item(name);
    ASSERT_NE(item, nullptr) << name.toStdString();
    QMenuBar* bar = main_->menuBar();
    for (QAction* title : bar->actions()) {
      QMenu* menu = title->menu();
      if (menu == nullptr) continue;
      QMenu* sub = nullptr;
      QAction* subTitle = nullptr;
      for (QAction* action : menu->actions()) {
        if (action->menu() != nullptr && action->menu()->actions().contains(item)) {
          subTitle = action;
          sub = action->menu();
        }
      }
      if (!menu->actions().contains(item) && sub == nullptr) continue;
      ASSERT_TRUE(X11::Click(bar, bar->actionGeometry(title).center()));
      ASSERT_TRUE(X11::WaitFor([menu] { return menu->isVisible(); })) << "the menu did not open";
      if (sub != nullptr) {
        ASSERT_TRUE(X11::Click(menu, menu->actionGeometry(subTitle).center()));
        ASSERT_TRUE(X11::WaitFor([sub] { return sub->isVisible(); })) << "the sub-menu did not open";
        menu = sub;
      }
      ASSERT_TRUE(item->isEnabled()) << name.toStdString() << " is disabled";
      ASSERT_TRUE(X11::Click(menu, menu->actionGeometry(item).center()));
      return;
    }
    FAIL() << name.toStdString() << " is in no menu of the menu bar";
  }
  // The row of a list that holds a text (-1 when none does).
  static int RowWith(const QListWidget& list, const QString& text) {
    for (int row = 0; row < list.count(); ++row) {
      if (list.item(row)->text().contains(text)) return row;
    }
    return -1;
  }

  JourneyBoxes boxes_;
};

// The reader searches a word and opens a hit: the search window lists the
// verses, and a double click on a hit's reference shows it in its passage.
TEST_F(Journey, SearchAWordAndOpenAHit) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  TMdiChild* results = Search(QStringLiteral("faith"), false);
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(results->VerseList[0], 231);
  EXPECT_TRUE(results->ChildCaption.contains(QStringLiteral("<faith>"))) << results->ChildCaption.toStdString();
  const int32_t hit = ReferencePassageToVerseNumber(VSN, 0, QStringLiteral("Hab 2:4"));
  TRichBox& text = *results->MWPBox;
  const int reference = text.FindText(QStringLiteral("Hab 2:4"), 0);
  ASSERT_GE(reference, 0) << text.Text().left(600).toStdString();
  ClickInto(*results, PointAt(text, reference + 1));
  ASSERT_TRUE(X11::DoubleClick(text.viewport(), PointAt(text, reference + 1)));
  EXPECT_TRUE(X11::WaitFor([&] {
    const QList<TMdiChild*> windows = ShownTextWindows();
    return std::any_of(windows.begin(), windows.end(),
                       [&](TMdiChild* w) { return w->FormId == ctVSN && w->CurrentVerse() == hit; });
  })) << "no passage window shows the hit";
}

// A phrase, then a Strong's number: each search lists its verses.
TEST_F(Journey, SearchAPhraseAndAStrongsNumber) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  TMdiChild* results = Search(QStringLiteral("in the beginning"), true);
  ASSERT_NE(results, nullptr);
  EXPECT_GE(results->VerseList[0], 3) << "Genesis 1:1, John 1:1 and 1:2 at least";
  EXPECT_EQ(results->VerseList[1], 1) << "Genesis 1:1 first";
  ClickInto(*passage);
  results = Search(QStringLiteral("26"), false);
  ASSERT_NE(results, nullptr);
  EXPECT_TRUE(X11::WaitFor([&] { return results->ChildCaption.contains(QStringLiteral("<26>")); }))
      << results->ChildCaption.toStdString();
  const int32_t matthew = ReferencePassageToVerseNumber(VSN, 0, QStringLiteral("Matt 1:1"));
  ASSERT_GT(results->VerseList[0], 100) << "agape is found often";
  EXPECT_GE(results->VerseList[1], matthew) << "in the New Testament only";
}

// Larger text from the tool bar, then smaller: the passage window shows the
// size at once.
TEST_F(Journey, TextSize) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  TRichBox& text = *passage->MWPBox;
  // How far down the window the third verse begins: larger text pushes it
  // down.
  const auto third = [&text] {
    const int position = text.FindText(QStringLiteral("And God said"), 0);
    return position < 0 ? -1 : text.SelStartToCaret(position).y;
  };
  const int size = passage->ChildFontSize;
  const int before = third();
  ASSERT_GT(before, 0);
  ClickButton(main_->ToolBar()->FixedButton(QStringLiteral("CmdFontPlus")));
  ClickButton(main_->ToolBar()->FixedButton(QStringLiteral("CmdFontPlus")));
  EXPECT_TRUE(X11::WaitFor([&] { return passage->ChildFontSize == size + 2; })) << passage->ChildFontSize;
  EXPECT_TRUE(X11::WaitFor([&] { return third() > before; })) << "the text on the screen did not grow";
  ClickButton(main_->ToolBar()->FixedButton(QStringLiteral("CmdFontMinus")));
  ClickButton(main_->ToolBar()->FixedButton(QStringLiteral("CmdFontMinus")));
  EXPECT_TRUE(X11::WaitFor([&] { return passage->ChildFontSize == size && third() == before; }))
      << passage->ChildFontSize;
}

// The reader leaves the program by the close button of the main window's
// frame and starts it again: the windows are back, at their verses.
TEST_F(Journey, CloseFromTheFrameAndRestartWithTheWindowsBack) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  GoTo(*passage, QStringLiteral("John 3:16"));
  ASSERT_NE(Search(QStringLiteral("faith"), false), nullptr);
  const int windows = static_cast<int>(ShownTextWindows().size());

  const QRect frame = X11::FramedGeometry(main_);
  ASSERT_FALSE(frame.isEmpty());
  const QList<int> extents = X11::FrameExtents(main_);
  ASSERT_TRUE(X11::ClickAt(QPoint(frame.right() - extents[1] - 8, frame.top() + extents[2] / 2)));
  ASSERT_TRUE(X11::WaitFor([] { return !BibleCtl; })) << "the close button did not end the program";
  EXPECT_FALSE(main_->isVisible());
  delete main_;
  main_ = nullptr;

  passage = Begin();
  ASSERT_NE(passage, nullptr);
  EXPECT_TRUE(X11::WaitFor([&] { return ShownTextWindows().size() == windows; })) << ShownTextWindows().size();
  EXPECT_EQ(passage->CurrentVerse(), kJohn3v16);
  TMdiChild* results = TextWindow(ctSCH);
  ASSERT_NE(results, nullptr) << "the search window did not come back";
  EXPECT_TRUE(results->ChildCaption.contains(QStringLiteral("<faith>"))) << results->ChildCaption.toStdString();
}

// The reader keeps John 3:16 under a name from the passage window's
// bookmark button, reads on elsewhere and finds the bookmark again from the
// Search menu.
TEST_F(Journey, AddABookmarkAndFindItAgain) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  GoTo(*passage, QStringLiteral("John 3:16"));
  if (HasFatalFailure()) return;
  bool walked = false;
  bool listed = false;
  InDialog<TBookMarks>(
      [&](TBookMarks& marks) {
        QLineEdit* name = marks.NewBookMarkName();
        (void)X11::Click(name, name->rect().center());
        (void)X11::WaitFor([&] { return name->hasFocus(); }, 5000);
        (void)X11::TypeText(QStringLiteral("Gospel"));
        (void)X11::WaitFor([&] { return name->text() == QLatin1String("Gospel"); }, 5000);
        (void)X11::Click(marks.CmdAdd(), marks.CmdAdd()->rect().center());
        listed = X11::WaitFor([&] { return RowWith(*marks.BookMarkDescriptions(), QStringLiteral("Gospel")) >= 0; }, 5000);
        (void)X11::Key(QStringLiteral("Escape"));
      },
      walked);
  ClickButton(passage->ToolBarButtons[TBBookmark]);
  ASSERT_TRUE(NoDialog());
  ASSERT_TRUE(walked) << "the bookmark button opened no bookmarks";
  EXPECT_TRUE(listed) << "the new bookmark was not listed";

  GoTo(*passage, QStringLiteral("Romans 5:1"));
  if (HasFatalFailure()) return;
  QString chosen;
  InDialog<TBookMarks>(
      [&](TBookMarks& marks) {
        QListWidget* list = marks.BookMarkDescriptions();
        const int row = RowWith(*list, QStringLiteral("Gospel"));
        if (row < 0) {
          (void)X11::Key(QStringLiteral("Escape"));
          return;
        }
        chosen = list->item(row)->text();
        (void)X11::DoubleClick(list->viewport(), list->visualItemRect(list->item(row)).center());
      },
      walked);
  ChooseFromMenu(QStringLiteral("SearchBookMark"));
  ASSERT_TRUE(NoDialog());
  ASSERT_TRUE(walked) << "Search > Bookmarks opened no bookmarks";
  EXPECT_TRUE(chosen.contains(QStringLiteral("Gospel"))) << "the bookmark was not kept";
  EXPECT_TRUE(X11::WaitFor([&] {
    const QList<TMdiChild*> windows = ShownTextWindows();
    return std::any_of(windows.begin(), windows.end(),
                       [](TMdiChild* w) { return w->FormId == ctVSN && w->CurrentVerse() == kJohn3v16; });
  })) << "no passage window went back to John 3:16";
}

// The reader types a reference into the passage window at 20 ms a key, as
// a quick typist does: Go to Passage opens on the first letter and gets
// every letter after it.
TEST_F(Journey, GoToATypedReference) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  ClickInto(*passage);
  bool walked = false;
  QString typed;
  InDialog<TShowPass>(
      [&](TShowPass& goTo) {
        (void)X11::WaitFor([&] { return goTo.DLText()->currentText().endsWith(QLatin1String("3:16")); }, 10000);
        typed = goTo.DLText()->currentText();
        (void)X11::Key(QStringLiteral("Return"));
      },
      walked);
  ASSERT_TRUE(X11::TypeText(QStringLiteral("John 3:16")));
  ASSERT_TRUE(NoDialog());
  ASSERT_TRUE(walked) << "Go to Passage did not open";
  EXPECT_EQ(typed, QStringLiteral("John 3:16"));
  EXPECT_TRUE(X11::WaitFor([&] { return passage->CurrentVerse() == kJohn3v16; })) << passage->CurrentVerse();
  EXPECT_TRUE(passage->MwpCntrl.Lines.join(QLatin1Char(' ')).contains(QStringLiteral("For God so loved the world")));
}

// The reader asks for the cross references of John 3:16 from the passage
// window's button: a cross-reference window lists them.
TEST_F(Journey, CrossReferencesOfAVerse) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  GoTo(*passage, QStringLiteral("John 3:16"));
  if (HasFatalFailure()) return;
  ClickButton(passage->ToolBarButtons[TBXrefs]);
  TMdiChild* xrefs = nullptr;
  EXPECT_TRUE(X11::WaitFor([&] {
    xrefs = TextWindow(ctXRF);
    return xrefs != nullptr && xrefs->VerseList.size() > 1 && xrefs->VerseList[0] > 0 &&
           xrefs->ChildCaption.contains(QStringLiteral("3:16"));
  })) << "no cross references of John 3:16 show"
      << (xrefs != nullptr ? ": " + xrefs->ChildCaption.toStdString() : std::string());
}

// The reader copies John 3:16 from the passage window's pop-up menu and
// pastes it elsewhere: another program reads the verse with its reference
// from the clipboard, as plain text.
TEST_F(Journey, CopyAVerseAndReadTheClipboard) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  GoTo(*passage, QStringLiteral("John 3:16"));
  if (HasFatalFailure()) return;
  TRichBox& text = *passage->MWPBox;
  const int words = text.FindText(QStringLiteral("For God so loved"), 0);
  ASSERT_GE(words, 0);
  ChooseFromPopUp(*passage, PointAt(text, words + 2), PopMenuCopy);
  if (HasFatalFailure()) return;
  QString copied;
  EXPECT_TRUE(X11::WaitFor([&] {
    copied = QString::fromUtf8(X11::Clipboard());
    return copied.contains(QStringLiteral("For God so loved the world"));
  })) << "the clipboard holds: " << copied.toStdString();
  EXPECT_TRUE(copied.startsWith(QStringLiteral("Joh")) && copied.contains(QStringLiteral("3:16")))
      << "no reference first: " << copied.toStdString();
  EXPECT_FALSE(copied.contains(QLatin1Char('{')) || copied.contains(QLatin1Char('<'))) << copied.toStdString();
}

// The reader writes a note on John 3:16 from the passage window's Edit Note,
// saves it with Ctrl+S and closes the editor with Escape; Edit Note on the
// verse later opens the note again with the words written.
TEST_F(Journey, AddANoteAndFindItAgain) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  GoTo(*passage, QStringLiteral("John 3:16"));
  if (HasFatalFailure()) return;
  const QString note = QStringLiteral("Love gives first");
  TRichBox& text = *passage->MWPBox;
  const int words = text.FindText(QStringLiteral("For God so loved"), 0);
  ASSERT_GE(words, 0);
  ClickInto(*passage, PointAt(text, words + 2));
  if (HasFatalFailure()) return;
  ASSERT_EQ(passage->CurrentVerse(), kJohn3v16);

  QPointer<TBasicEditor> editor = EditNote(*passage);
  ASSERT_FALSE(editor.isNull());
  EXPECT_TRUE(editor->CaptionText.contains(QStringLiteral("John 3:16"))) << editor->CaptionText.toStdString();
  ASSERT_TRUE(X11::TypeText(note));
  ASSERT_TRUE(X11::WaitFor([&] { return editor->Text().contains(note); })) << editor->Text().toStdString();
  ASSERT_TRUE(X11::Key(QStringLiteral("ctrl+s")));
  ASSERT_TRUE(X11::WaitFor([&] { return !editor->SaveRequired; })) << "Ctrl+S did not save";
  ASSERT_TRUE(X11::Key(QStringLiteral("Escape")));
  ASSERT_TRUE(X11::WaitFor([&] { return editor.isNull() || !editor->isVisible(); })) << "the editor stayed";

  // Elsewhere, then back at John 3:16: Edit Note shows the note written.
  GoTo(*passage, QStringLiteral("Romans 5:1"));
  if (HasFatalFailure()) return;
  GoTo(*passage, QStringLiteral("John 3:16"));
  if (HasFatalFailure()) return;
  ClickInto(*passage, PointAt(text, text.FindText(QStringLiteral("For God so loved"), 0) + 2));
  if (HasFatalFailure()) return;
  editor = EditNote(*passage);
  ASSERT_FALSE(editor.isNull());
  EXPECT_TRUE(editor->Text().contains(note)) << editor->Text().toStdString();
  EXPECT_FALSE(editor->Text().contains(QStringLiteral("For God so loved"))) << "the Bible's own text opened";
  ASSERT_TRUE(X11::Key(QStringLiteral("Escape")));
  EXPECT_TRUE(X11::WaitFor([&] { return editor.isNull() || !editor->isVisible(); })) << "the editor stayed";
}

// The reader switches Strong's numbers on from the passage window's tool
// bar at Habakkuk 2:11 and rests the pointer on the number of "cry": the
// lexicon entry pops up beside it as text. A double click on the number
// opens the entry in a lexicon window.
TEST_F(Journey, AStrongsEntryByHoverAndByDoubleClick) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  GoTo(*passage, QStringLiteral("Habakkuk 2:11"));
  if (HasFatalFailure()) return;
  TRichBox& text = *passage->MWPBox;
  ClickButton(passage->ToolBarButtons[TBStrongs]);
  int number = -1;
  ASSERT_TRUE(X11::WaitFor([&] {
    number = text.FindText(QStringLiteral("02199"), 0);
    return number >= 0;
  })) << "no Strong's number 2199 shows";
  const QString entry = QStringLiteral("assemble, call (together), (make a) cry (out)");

  ASSERT_TRUE(X11::MoveTo(text.viewport(), PointAt(text, number + 1)));
  ASSERT_TRUE(X11::WaitFor([] { return FloatingWindowCount() == 1 && FloatingWindowAt(0)->isVisible(); }))
      << "no pop-up";
  const QString shown = FloatingWindowAt(0)->MWPBox->GetPlainTextForClipBoard();
  EXPECT_TRUE(shown.contains(entry)) << shown.toStdString();
  EXPECT_FALSE(shown.contains(QLatin1Char('{'))) << shown.toStdString();
  EXPECT_TRUE(passage->isActiveWindow()) << "the pop-up took the keyboard";

  // A key closes the pop-up, which lies over the number; the pointer stays.
  ASSERT_TRUE(X11::Key(QStringLiteral("shift")));
  ASSERT_TRUE(X11::WaitFor([] { return FloatingWindowCount() == 0; })) << "the pop-up stayed";
  number = text.FindText(QStringLiteral("02199"), 0);
  ASSERT_GE(number, 0);
  ASSERT_TRUE(X11::DoubleClick(text.viewport(), PointAt(text, number + 1)));
  TMdiChild* lexicon = nullptr;
  EXPECT_TRUE(X11::WaitFor([&] {
    lexicon = TextWindow(ctNTS);
    return lexicon != nullptr && lexicon->NoteType == HEB && lexicon->NoteNmbr == 2199 &&
           lexicon->MWPBox->GetPlainTextForClipBoard().contains(entry);
  })) << "no lexicon window shows the entry"
      << (lexicon != nullptr ? ": " + lexicon->ChildCaption.toStdString() : std::string());
}

// A second passage window from the main window's Go to Passage, then
// Synchronise Scrolling on: moving on in either window moves the other.
TEST_F(Journey, ASecondWindowInStep) {
  TMdiChild* first = Begin();
  ASSERT_NE(first, nullptr);
  TMdiChild* second = OpenInANewWindow(first, QStringLiteral("John 3:16"));
  ASSERT_NE(second, nullptr);

  ChooseFromMenu(QStringLiteral("WindowSynchroniseScrolling"));
  QAction* sync = main_->MainMenu()->Item(QStringLiteral("WindowSynchroniseScrolling"));
  ASSERT_TRUE(X11::WaitFor([&] { return sync->isChecked(); })) << "Synchronise Scrolling is not checked";
  EXPECT_FALSE(second->windowTitle().endsWith(QLatin1Char('~'))) << second->windowTitle().toStdString();

  // Page Down in the first window: the second follows.
  ClickInto(*first);
  const int32_t before = first->CurrentVerse();
  ASSERT_TRUE(X11::Key(QStringLiteral("Next")));
  ASSERT_TRUE(X11::WaitFor([&] { return first->CurrentVerse() > before; })) << first->CurrentVerse();
  EXPECT_TRUE(X11::WaitFor([&] { return second->CurrentVerse() == first->CurrentVerse(); }))
      << "the second window stayed at " << second->CurrentVerse() << ", the first is at " << first->CurrentVerse();
  // Down in the second: the first follows.
  ClickInto(*second);
  const int32_t second_before = second->CurrentVerse();
  for (int step = 0; step < 3; ++step) ASSERT_TRUE(X11::Key(QStringLiteral("Down")));
  ASSERT_TRUE(X11::WaitFor([&] { return second->CurrentVerse() > second_before; })) << second->CurrentVerse();
  EXPECT_TRUE(X11::WaitFor([&] { return first->CurrentVerse() == second->CurrentVerse(); }))
      << "the first window stayed at " << first->CurrentVerse() << ", the second is at " << second->CurrentVerse();
}

// Synchronise Scrolling on first, then a second passage window at John 3:16
// from Go to Passage with "New window": the new window shows John 3:16 and
// the first follows it there; the re-tiled first window does not pull the
// new one back to its old verse, and the two go on in step.
TEST_F(Journey, ANewWindowWhileSynchronisingShowsTheVerseAskedFor) {
  TMdiChild* first = Begin();
  ASSERT_NE(first, nullptr);
  ChooseFromMenu(QStringLiteral("WindowSynchroniseScrolling"));
  QAction* sync = main_->MainMenu()->Item(QStringLiteral("WindowSynchroniseScrolling"));
  ASSERT_TRUE(X11::WaitFor([&] { return sync->isChecked(); })) << "Synchronise Scrolling is not checked";
  TMdiChild* second = OpenInANewWindow(first, QStringLiteral("John 3:16"));
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->windowTitle().endsWith(QLatin1Char('~'))) << second->windowTitle().toStdString();
  ASSERT_TRUE(X11::WaitFor([&] { return first->CurrentVerse() == kJohn3v16 && second->CurrentVerse() == kJohn3v16; }))
      << "the first window is at " << first->CurrentVerse() << ", the new one at " << second->CurrentVerse();

  // Down in the new window: it moves on in John 3 and the first follows.
  ClickInto(*second);
  for (int step = 0; step < 3; ++step) ASSERT_TRUE(X11::Key(QStringLiteral("Down")));
  EXPECT_TRUE(X11::WaitFor([&] {
    const int32_t verse = second->CurrentVerse();
    return verse > kJohn3v16 && verse <= kJohn3v16 + 3 && first->CurrentVerse() == verse;
  })) << "the new window is at " << second->CurrentVerse() << ", the first at " << first->CurrentVerse();
}

}  // namespace
