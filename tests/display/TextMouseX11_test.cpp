// The mouse in text windows on a real X server with a window manager: a
// drag selects (either way, back over its anchor, across verses, past the
// window's edge while the text scrolls), Shift+click extends, and what is
// selected is what Copy from the window's menu gives other programs. A drag
// ends with its release wherever the release goes, and the text then stops.
#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QMenu>
#include <QWindow>

#include "platform/SystemClipboard.h"
#include "tests/display/CommandsFixture.h"
#include "tests/support/X11Session.h"

namespace {

constexpr int32_t kJohn3v16 = 26137;

bool XDoTool(const QStringList& arguments) {
  bool ok = false;
  X11::Run(QStringLiteral("xdotool"), arguments, &ok);
  return ok;
}
bool Press(const QWidget* widget, QPoint local, int button = 1) {
  return X11::MoveTo(widget, local) && XDoTool({QStringLiteral("mousedown"), QString::number(button)});
}
bool Release(int button = 1) {
  return XDoTool({QStringLiteral("mouseup"), QString::number(button)});
}
// Lets the program take its events for a while.
void Hold(int milliseconds) {
  QElapsedTimer held;
  held.start();
  X11::WaitFor([&] { return held.elapsed() >= milliseconds; }, milliseconds + 1000);
}
std::string Shown(const QString& text) {
  return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("|")).toStdString();
}

class TextMouseX11 : public KjvCommands {
 protected:
  void SetUp() override {
    KjvCommands::SetUp();
    // Copy serves the X clipboard, where another program reads it.
    if (X11::Available()) seam_ = std::make_unique<Platform::ScopedClipboardSeam>(&system_);
  }
  void TearDown() override {
    // A failed step must not leave a button down for the next test.
    if (X11::Available()) {
      (void)Release(3);
      (void)Release(1);
    }
    seam_.reset();
    KjvCommands::TearDown();
  }

  // John 3:16 in a passage window on the screen, active, its text taking
  // the keys.
  TMdiChild* ReadyPassage() {
    TMdiChild* window = Passage(kJohn3v16);
    if (window == nullptr) return nullptr;
    window->raise();
    window->activateWindow();
    const bool exposed = X11::WaitFor(
        [&] { return window->windowHandle() != nullptr && window->windowHandle()->isExposed(); });
    if (!exposed || X11::FramedGeometry(window).isEmpty()) return nullptr;
    if (!X11::Click(window->MWPBox->viewport(), QPoint(120, 8))) return nullptr;
    if (!X11::WaitFor([&] { return window->isActiveWindow() && window->MWPBox->hasFocus(); })) return nullptr;
    return window;
  }

  // The word tokens of a screen row, first to last.
  static std::vector<int> WordsOnRow(const TRichBox& box, int row) {
    std::vector<int> words;
    const int line = box.GetFirstVisibleLineNumber() + row;
    const auto& tokens = box.Tokens();
    for (size_t i = 0; i < tokens.size(); ++i) {
      if (tokens[i].line != line || !tokens[i].ink || tokens[i].mark != 0) continue;
      const QString text = box.TokenText(static_cast<int>(i)).trimmed();
      if (!text.isEmpty() && text.front().isLetter()) words.push_back(static_cast<int>(i));
    }
    return words;
  }
  // The middle of a token on the screen, in the viewport's coordinates.
  static QPoint Middle(const TRichBox& box, int token) {
    return box.TokenDisplayRectangle(token, 0).center();
  }
  static QString Word(const TRichBox& box, int token) { return box.TokenText(token).trimmed(); }

  // A drag with the left button through the points, released at the last.
  static bool Drag(const QWidget* view, const std::vector<QPoint>& points) {
    if (!Press(view, points.front())) return false;
    for (size_t i = 1; i < points.size(); ++i) {
      if (!X11::MoveTo(view, points[i])) return false;
    }
    return Release();
  }

  // Copy from the window's menu, opened with the right button at `at`; the
  // clipboard as another program reads it, or what went wrong.
  QString CopyByMenu(TMdiChild& window, QPoint at) {
    if (!system_.Clear()) return QStringLiteral("<clipboard not cleared>");
    if (!X11::Click(window.MWPBox->viewport(), at, 3)) return QStringLiteral("<no click>");
    if (!X11::WaitFor([&] { return window.Popup->isVisible(); }, 5000)) return QStringLiteral("<no menu>");
    QAction* copy = window.PopMenuItems[PopMenuCopy];
    if (!X11::Click(window.Popup, window.Popup->actionGeometry(copy).center()))
      return QStringLiteral("<no copy>");
    X11::WaitFor([] { return !X11::Clipboard().isEmpty(); }, 5000);
    return QString::fromUtf8(X11::Clipboard());
  }

  Platform::SystemClipboard system_;
  std::unique_ptr<Platform::ScopedClipboardSeam> seam_;
};

// Drags on one screen, by the words they start and end on (screen row,
// word of the row), and the words the selection must begin and end with.
TEST_F(TextMouseX11, ADragSelectsFromItsFirstWordToItsLastAndCopyGivesThat) {
  QEL_REQUIRE_X11();
  TMdiChild* passage = ReadyPassage();
  ASSERT_NE(passage, nullptr);
  TRichBox& box = *passage->MWPBox;
  const QWidget* view = box.viewport();
  struct Case {
    const char* name;
    QPoint from, over, to;  // (word, row); `over` is passed on the way
    QPoint first, last;     // the selection's first and last word
  };
  const Case cases[] = {
      {"forwards across verses", {1, 1}, {2, 2}, {1, 3}, {1, 1}, {1, 3}},
      {"backwards across verses", {1, 3}, {2, 2}, {1, 1}, {1, 1}, {1, 3}},
      {"on along one line", {0, 1}, {1, 1}, {2, 1}, {0, 1}, {2, 1}},
      {"back over the anchor", {1, 1}, {2, 3}, {0, 1}, {0, 1}, {1, 1}},
  };
  for (const Case& c : cases) {
    const auto at = [&](QPoint wordAndRow) {
      const std::vector<int> words = WordsOnRow(box, wordAndRow.y());
      return words.empty() ? -1 : words[std::min<size_t>(wordAndRow.x(), words.size() - 1)];
    };
    for (QPoint p : {c.from, c.over, c.to}) ASSERT_GE(at(p), 0) << c.name << ": no words on row " << p.y();
    ASSERT_TRUE(Drag(view, {Middle(box, at(c.from)), Middle(box, at(c.over)), Middle(box, at(c.to))}))
        << c.name;
    ASSERT_TRUE(X11::WaitFor([&] { return !box.IsMouseDown(); }, 5000)) << c.name;
    const QString selected = box.GetSelText();
    EXPECT_TRUE(selected.startsWith(Word(box, at(c.first)))) << c.name << ": " << Shown(selected);
    EXPECT_TRUE(selected.endsWith(Word(box, at(c.last)))) << c.name << ": " << Shown(selected);
    EXPECT_EQ(CopyByMenu(*passage, Middle(box, WordsOnRow(box, 4)[0])), selected) << c.name;
    EXPECT_EQ(box.GetSelText(), selected) << c.name << ": the menu changed the selection";
  }
}

// The text scrolls while the pointer is past the window's edge, also when
// the reader keeps moving it there (each move must not put the next step
// off) and above the first verse a passage window has loaded. The release
// outside the window ends the selection and the scrolling.
TEST_F(TextMouseX11, ADragPastTheEdgeScrollsWhileThePointerMovesThereAndStopsOnTheRelease) {
  QEL_REQUIRE_X11();
  TMdiChild* passage = ReadyPassage();
  ASSERT_NE(passage, nullptr);
  TRichBox& box = *passage->MWPBox;
  const QWidget* view = box.viewport();
  struct Case {
    const char* name;
    int row;     // the row of the pressed word
    int beyond;  // the pointer's y past the edge
  };
  // The window opens with John 3:16 on its first line, the verses before
  // not yet loaded; up then goes back from where down left the text.
  const Case cases[] = {
      {"up from the verse the window opened at", 3, -20},
      {"down", 2, view->height() + 20},
      {"up", 4, -20},
  };
  for (const Case& c : cases) {
    const int pressed = WordsOnRow(box, c.row)[0];
    const QString word = Word(box, pressed);
    const int top = box.GetFirstVisibleLineNumber();
    ASSERT_TRUE(Press(view, Middle(box, pressed))) << c.name;
    // A line's height towards the edge, then past it, the pointer always
    // moving (to and fro by more than a line) sooner than a scroll step.
    ASSERT_TRUE(X11::MoveTo(view, Middle(box, pressed) + QPoint(0, c.beyond > 0 ? 25 : -25))) << c.name;
    const auto scrolled = [&] { return std::abs(box.GetFirstVisibleLineNumber() - top) >= 3; };
    QElapsedTimer moving;
    moving.start();
    for (int move = 0; !scrolled() && moving.elapsed() < 15000; ++move)
      ASSERT_TRUE(X11::MoveTo(view, QPoint(100 + (move % 2) * 60, c.beyond))) << c.name;
    EXPECT_TRUE(scrolled()) << c.name << ": the text did not scroll while the pointer moved past the edge";
    ASSERT_TRUE(Release()) << c.name;
    ASSERT_TRUE(X11::WaitFor([&] { return !box.IsMouseDown(); }, 5000)) << c.name;
    const int released = box.GetFirstVisibleLineNumber();
    Hold(600);
    EXPECT_EQ(box.GetFirstVisibleLineNumber(), released) << c.name << ": the text went on scrolling";
    const QString selected = box.GetSelText();
    if (c.beyond > 0) {
      EXPECT_TRUE(selected.startsWith(word)) << c.name << ": " << Shown(selected.left(60));
    } else {
      EXPECT_TRUE(selected.endsWith(word)) << c.name << ": " << Shown(selected.right(60));
    }
    // The menu's click gives the window the focus again, with the
    // selection's start scrolled off the screen.
    EXPECT_EQ(Shown(CopyByMenu(*passage, QPoint(150, view->height() / 2))), Shown(selected)) << c.name;
  }
}

// A right press during a drag opens the window's menu, which takes the left
// button's release: the drag still ends there, the text stops scrolling,
// and the selection made so far stands.
TEST_F(TextMouseX11, ALeftReleaseTakenByTheMenuEndsTheDragAndTheScrolling) {
  QEL_REQUIRE_X11();
  TMdiChild* passage = ReadyPassage();
  ASSERT_NE(passage, nullptr);
  TRichBox& box = *passage->MWPBox;
  const QWidget* view = box.viewport();
  const int pressed = WordsOnRow(box, 2)[0];
  const QString word = Word(box, pressed);
  const int top = box.GetFirstVisibleLineNumber();
  ASSERT_TRUE(Press(view, Middle(box, pressed)));
  ASSERT_TRUE(X11::MoveTo(view, Middle(box, pressed) + QPoint(0, 25)));
  ASSERT_TRUE(X11::MoveTo(view, QPoint(200, view->height() - 3)));
  ASSERT_TRUE(X11::WaitFor([&] { return box.GetFirstVisibleLineNumber() > top; }, 5000)) << "no scrolling";
  ASSERT_TRUE(Press(view, QPoint(200, view->height() - 3), 3));
  ASSERT_TRUE(Release(1));
  ASSERT_TRUE(Release(3));
  ASSERT_TRUE(X11::WaitFor([&] { return passage->Popup->isVisible(); }, 5000));
  ASSERT_TRUE(X11::Key(QStringLiteral("Escape")));
  ASSERT_TRUE(X11::WaitFor([&] { return !passage->Popup->isVisible(); }, 5000));

  EXPECT_TRUE(X11::WaitFor([&] { return !box.IsMouseDown(); }, 3000)) << "the drag never ended";
  const int stopped = box.GetFirstVisibleLineNumber();
  Hold(600);
  EXPECT_EQ(box.GetFirstVisibleLineNumber(), stopped) << "the text goes on scrolling after the release";
  const QString selected = box.GetSelText();
  EXPECT_TRUE(selected.startsWith(word)) << Shown(selected.left(60));
  EXPECT_EQ(CopyByMenu(*passage, QPoint(150, 40)), selected);
}

// Shift held, a click extends the selection from the caret to the click,
// either way; Copy gives what is selected.
TEST_F(TextMouseX11, AShiftClickExtendsFromTheCaretToTheClick) {
  QEL_REQUIRE_X11();
  TMdiChild* passage = ReadyPassage();
  ASSERT_NE(passage, nullptr);
  TRichBox& box = *passage->MWPBox;
  const QWidget* view = box.viewport();
  const int early = WordsOnRow(box, 1)[1];
  const int late = WordsOnRow(box, 3)[1];
  for (const bool forwards : {true, false}) {
    const int caret = forwards ? early : late;
    const int click = forwards ? late : early;
    ASSERT_TRUE(X11::Click(view, Middle(box, caret)));
    ASSERT_TRUE(X11::WaitFor([&] { return box.GetSelStart() == box.Tokens()[caret].textPosition; }, 5000));
    ASSERT_TRUE(XDoTool({QStringLiteral("keydown"), QStringLiteral("shift")}));
    ASSERT_TRUE(X11::Click(view, Middle(box, click)));
    ASSERT_TRUE(XDoTool({QStringLiteral("keyup"), QStringLiteral("shift")}));
    ASSERT_TRUE(X11::WaitFor([&] { return box.KeyboardSelStart() == -1 && box.GetSelLength() > 0; }, 5000));
    const QString selected = box.GetSelText();
    EXPECT_EQ(box.GetSelStart(), box.Tokens()[early].textPosition) << forwards;
    EXPECT_TRUE(selected.startsWith(Word(box, early))) << forwards << ": " << Shown(selected);
    EXPECT_EQ(CopyByMenu(*passage, Middle(box, WordsOnRow(box, 4)[0])), selected) << forwards;
  }
}

}  // namespace
