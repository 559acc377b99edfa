#pragma once
// What a reader does at a real X display, for the suites that drive the
// program's windows with real keys and clicks (tests/support/X11Session.h):
// the message boxes a task expects shown and answered with the reader's
// keys, modal dialogs worked inside their own loops, a line retyped, a
// dialog's pages turned. Nothing here needs the whole workstation; the
// journeys' fixture (tests/shell/JourneyFixture.h) builds on it.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/MessageDialog.h"
#include "platform/Boxes.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/X11Session.h"

// How long a dialog or box the reader is done with may take to go.
constexpr int kDialogGraceMs = 20000;

// The message boxes of a walk. A box the walk expects is shown on the screen
// as the program shows it and answered by the key the reader presses; any
// other box is refused unseen and kept, and (unless the walk reads the
// boxes itself) noted as a fault, so that the walk goes on and the test
// tells every one. A box that never takes the keys, or that the reader's key
// leaves open, is closed so that the walk ends, and noted.
class JourneyBoxes : public Platform::BoxSeam {
 public:
  int Show(const Platform::BoxRequest& request) override {
    if (expected_.empty() || !request.text.contains(expected_.front().text)) {
      refused.push_back(request);
      if (unaskedAreFaults) unexpected << request.caption + QStringLiteral(": ") + request.text;
      return Platform::RefusalAnswer(request.buttons);
    }
    const QString key = expected_.front().key;
    expected_.pop_front();
    QTimer::singleShot(20, qApp, [this, key, text = request.text] { Answer(key, text); });
    shown << request.text;
    requests.push_back(request);
    TProgramBoxes screen;
    return screen.Show(request);
  }

  // The next box the walk asks for: its text holds `text` (an empty text
  // takes the next box whatever it says); `key` answers it.
  void Expect(const QString& text, const QString& key = QStringLiteral("Return")) {
    expected_.push_back({text, key});
  }
  QStringList Missing() const {
    QStringList missing;
    for (const auto& box : expected_) missing << box.text;
    return missing;
  }
  // Fails the test for every box nobody asked for, every box asked for that
  // never came and every box the reader's key did not close.
  void ExpectEveryBoxAnswered() const {
    EXPECT_TRUE(unexpected.isEmpty())
        << "boxes the reader did not ask for:\n  " << unexpected.join(QStringLiteral("\n  ")).toStdString();
    EXPECT_TRUE(Missing().isEmpty()) << "boxes the reader waited for in vain:\n  "
                                     << Missing().join(QStringLiteral("\n  ")).toStdString();
    EXPECT_TRUE(leftOpen.isEmpty()) << "boxes the reader's key did not close:\n  "
                                    << leftOpen.join(QStringLiteral("\n  ")).toStdString();
  }

  // A walk that cannot know its boxes beforehand (every command of a menu
  // or a bar) clears this and reads `refused` itself.
  bool unaskedAreFaults = true;
  QStringList shown;                           // the expected boxes' texts, as they came
  std::vector<Platform::BoxRequest> requests;  // the same boxes, whole
  QStringList unexpected;                      // "caption: text" of every box nobody asked for
  std::vector<Platform::BoxRequest> refused;   // the same boxes, whole
  QStringList leftOpen;                        // boxes closed for the reader

 private:
  struct TExpected {
    QString text;
    QString key;
  };

  // Runs inside the box's own loop: the reader's key once the box has come
  // up and has the keyboard.
  void Answer(const QString& key, const QString& text) {
    QPointer<QWidget> box;
    const bool active = X11::WaitFor([&] {
      box = QApplication::activeModalWidget();
      return box && X11::ActiveWindow() == box->winId();
    });
    if (active) (void)X11::Key(key);
    const quint64 window = box ? box->winId() : 0;
    if (X11::WaitFor([&] { return box.isNull() || !box->isVisible(); }, kDialogGraceMs)) {
      // The box is gone for the reader once the window manager has taken
      // its frame away and given the keys back: a click before that would
      // land on the frame.
      (void)X11::WaitFor([window] { return X11::ActiveWindow() != window; }, 5000);
      return;
    }
    leftOpen << text + (active ? QStringLiteral(" (left open by ") + key + QLatin1Char(')')
                               : QStringLiteral(" (it never took the keys)"));
    box->close();
  }

  std::deque<TExpected> expected_;
};

// Waits until the dialog a walk was set for has come (`walked`) and gone,
// giving the reader back to `back` (the dialog it was opened from, or none):
// a key or a click that opens it may reach the program a moment after it
// was sent. The failure names `what` and tells which of the two did not
// happen.
inline testing::AssertionResult CameAndWent(const bool& walked, const char* what, QWidget* back = nullptr,
                                            int timeoutMs = 60000) {
  if (X11::WaitFor([&] { return walked && QApplication::activeModalWidget() == back; }, timeoutMs))
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << what << (walked ? " stayed open" : " did not open");
}

// Runs `walk` on the next modal dialog of type T above `over` once it is up
// and active, inside its own loop. `walked` tells whether it came. A dialog
// the walk could not end is closed after a while, with a failure, so that
// the test ends and tells what went wrong.
template <class T>
void InDialog(std::function<void(T&)> walk, bool& walked, QWidget* over = nullptr) {
  walked = false;
  TestSupport::WhenModal(
      [walk = std::move(walk), &walked](QWidget* modal) {
        auto* dialog = dynamic_cast<T*>(modal);
        if (dialog == nullptr || !X11::WaitFor([&] { return dialog->isActiveWindow(); })) return;
        walked = true;
        QPointer<QWidget> open(dialog);
        walk(*dialog);
        QTimer::singleShot(kDialogGraceMs, qApp, [open] {
          if (open.isNull() || !open->isVisible()) return;
          ADD_FAILURE() << "the dialog \"" << open->windowTitle().toStdString() << "\" stayed open";
          open->close();
        });
      },
      over, 2000);
}

// `open` (which shows a modal dialog of type T and returns when its whole
// run is over), and `work` run in the dialog once it is the active X
// window; the dialog is closed afterwards should `work` leave it open.
// `what` names the way in for the failure when no such dialog came.
template <class T>
void WorkInDialog(const std::string& what, const std::function<void()>& open,
                  const std::function<void(T&)>& work) {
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
        if (dialog && dialog->isVisible())
          X11::WaitFor([&] { return !dialog || !dialog->isVisible(); }, 3000);
        if (dialog && dialog->isVisible()) dialog->close();
        done = true;
      },
      nullptr, 6000);
  open();
  EXPECT_TRUE(X11::WaitFor([&] { return done; }, 60000));
  ASSERT_TRUE(X11::WaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
  EXPECT_TRUE(opened) << what << " did not open the dialog";
}

// A click on a control of a dialog the window manager may still be placing:
// a click that lands beside the control (the dialog moved on meanwhile) is
// given again where the control now is, until `done`.
inline bool ClickUntil(QWidget* control, const std::function<QPoint()>& at,
                       const std::function<bool()>& done) {
  for (int click = 0; click < 4; ++click) {
    if (!X11::Click(control, at())) return false;
    if (X11::WaitFor(done, 3000)) return true;
  }
  return false;
}

inline void ClickButton(QAbstractButton* button) {
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isVisible() && button->isEnabled()) << button->toolTip().toStdString();
  ASSERT_TRUE(X11::Click(button, button->rect().center()));
}

// Replaces a line's text as a reader does: a click into it, everything
// selected, the new text typed. True once the line holds the text.
inline bool Retype(QLineEdit* line, const QString& text) {
  if (line == nullptr ||
      !ClickUntil(
          line, [line] { return line->rect().center(); }, [line] { return line->hasFocus(); }))
    return false;
  return X11::Key(QStringLiteral("ctrl+a")) && X11::TypeText(text) &&
         X11::WaitFor([&] { return line->text() == text; }, 5000);
}

// Turns a dialog's pages with Ctrl+Tab, each turn waited for, until `page`
// tells `wanted`; false when a turn does not come or `most` turns do not
// reach it.
inline bool TurnPages(const std::function<int()>& page, int wanted, int most) {
  for (int turns = 0; turns < most && page() != wanted; ++turns) {
    const int before = page();
    if (!X11::Key(QStringLiteral("ctrl+Tab")) || !X11::WaitFor([&] { return page() != before; }, 5000))
      return false;
  }
  return page() == wanted;
}
// The same until the page of that object name shows.
inline bool TurnTo(QTabWidget* pages, const char* page) {
  const int index = pages->indexOf(pages->findChild<QWidget*>(QLatin1String(page)));
  return index >= 0 && TurnPages([pages] { return pages->currentIndex(); }, index, pages->count());
}

// What another program reads from the clipboard in a format once the
// program offers anything there; empty when it offers nothing in time.
inline QByteArray ClipboardOnceOffered(const QString& target, int timeoutMs = 20000) {
  QByteArray offered;
  (void)X11::WaitFor(
      [&] {
        offered = X11::Clipboard(target);
        return !offered.isEmpty();
      },
      timeoutMs);
  return offered;
}

// In a font box: the first size it offers that `wanted` takes, clicked with
// the pointer. The size once the box holds it; 0 when none is offered or
// the box did not take it.
inline int ClickFontSize(QFontDialog& font, const std::function<bool(int)>& wanted) {
  // The third list holds the sizes.
  const QList<QListView*> lists = font.findChildren<QListView*>();
  QListView* sizes = lists.size() >= 3 ? lists[2] : nullptr;
  for (int row = 0; sizes != nullptr && row < sizes->model()->rowCount(); ++row) {
    const QModelIndex index = sizes->model()->index(row, 0);
    const int size = index.data().toInt();
    if (!wanted(size)) continue;
    sizes->scrollTo(index);
    (void)X11::Click(sizes->viewport(), sizes->visualRect(index).center());
    return X11::WaitFor([&] { return font.currentFont().pointSize() == size; }, 5000) ? size : 0;
  }
  return 0;
}

// In a colour box: the colour typed into its HTML field. True once the box
// holds it.
inline bool TypeColour(QColorDialog& box, const QColor& colour) {
  for (QLineEdit* html : box.findChildren<QLineEdit*>()) {
    if (html->text().startsWith(QLatin1Char('#')))
      return Retype(html, colour.name()) && X11::WaitFor([&] { return box.currentColor() == colour; }, 5000);
  }
  return false;
}
