#include "core/WinSysGui.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "tests/core/ErrorCapture.h"

namespace {

class KeyRecorder : public QWidget {
 public:
  std::vector<std::pair<QEvent::Type, int>> keys;

 protected:
  void keyPressEvent(QKeyEvent* event) override { keys.emplace_back(event->type(), event->key()); }
  void keyReleaseEvent(QKeyEvent* event) override { keys.emplace_back(event->type(), event->key()); }
};

}  // namespace

// A window class of its own, as each of the program's forms is.
class VerseListForm : public QWidget {
  Q_OBJECT
};

TEST(WinSysGui, KeysArriveAfterTheCurrentEventAsPressThenRelease) {
  KeyRecorder window;
  const std::pair<int, int> keys[] = {
      {13, Qt::Key_Return}, {40, Qt::Key_Down}, {116, Qt::Key_F5}, {'V', Qt::Key_V}};
  for (const auto& [virtualKey, qtKey] : keys) {
    window.keys.clear();
    ASSERT_TRUE(SysSendKeyCodeLater(&window, virtualKey));
    EXPECT_TRUE(window.keys.empty());
    QCoreApplication::sendPostedEvents(&window);
    const std::vector<std::pair<QEvent::Type, int>> expected = {{QEvent::KeyPress, qtKey},
                                                                {QEvent::KeyRelease, qtKey}};
    EXPECT_EQ(window.keys, expected) << virtualKey;
  }
  EXPECT_FALSE(SysSendKeyCodeLater(&window, 0xE5));
  EXPECT_FALSE(SysSendKeyCodeLater(nullptr, 13));
}

TEST(WinSysGui, RedrawIsHeldAndResumed) {
  QWidget window;
  QWidget child(&window);
  BeginUpdateEx(&window);
  EXPECT_FALSE(window.updatesEnabled());
  EXPECT_FALSE(child.updatesEnabled());
  EndUpdateEx(&window);
  EXPECT_TRUE(window.updatesEnabled());
  EXPECT_TRUE(child.updatesEnabled());
}

TEST(WinSysGui, FindingAndListingTopLevelWindows) {
  VerseListForm first;
  VerseListForm second;
  first.setWindowTitle(QStringLiteral("Verse List"));
  second.setWindowTitle(QStringLiteral("Verse List"));
  QWidget other;
  other.setWindowTitle(QStringLiteral("Character Map"));

  EXPECT_EQ(SysFindWindow(QString(), QStringLiteral("Character Map")), &other);
  EXPECT_EQ(SysFindWindow(QStringLiteral("QWidget"), QStringLiteral("Character Map")), &other);
  EXPECT_EQ(SysFindWindow(QStringLiteral("VerseListForm"), QStringLiteral("Character Map")), nullptr);
  EXPECT_EQ(SysFindWindow(QStringLiteral("VerseListForm"), QString())->windowTitle(),
            QStringLiteral("Verse List"));

  TWindowList list;
  list.push_back({QStringLiteral("stale"), QString(), nullptr});
  GetWindowList(list);
  const auto count = std::count_if(list.begin(), list.end(), [](const TWindowListItem& item) {
    return item.caption == QLatin1String("Verse List");
  });
  EXPECT_EQ(count, 1) << "two windows of one class and caption are listed once";
  EXPECT_TRUE(std::none_of(list.begin(), list.end(),
                           [](const TWindowListItem& item) { return item.className == "stale"; }));
  EXPECT_TRUE(SysBringWindowToTop(&other));
  EXPECT_FALSE(SysBringWindowToTop(nullptr));
}

// Once the display is lost a window's frame can no longer be read: its
// rectangle keeps the frame it was last seen with, so that the desktop
// saved then holds the place the reader saw and not the client area (which
// opened the main window a title bar lower at each start). A window shown
// again without a frame stands in for the dead connection that reads none.
TEST(WinSysGui, AWindowKeepsItsLastFrameOnceTheDisplayIsLost) {
  struct Window : QWidget {
    void Recreate() { destroy(); }  // the next show makes a new native window
  } window;
  window.setGeometry(100, 120, 400, 300);
  window.show();
  const QMargins frame = SysGetWindowFrame(&window);
  if (frame.isNull()) GTEST_SKIP() << "this platform draws no frames";
  const QRect outer = SysGetWindowRect(&window);
  EXPECT_EQ(outer, window.geometry().marginsAdded(frame));

  SysKeepWindowFrames();
  window.hide();
  window.setWindowFlag(Qt::FramelessWindowHint);
  window.Recreate();
  window.show();
  const QRect kept = SysGetWindowRect(&window);
  SysKeepWindowFrames(false);
  EXPECT_EQ(kept, window.geometry().marginsAdded(frame));
  EXPECT_EQ(SysGetWindowRect(&window), window.geometry()) << "the frames are read again";
}

TEST(WinSysGui, SystemParametersAndThemes) {
  ErrorCapture capture;
  const int reader = GetSystemParametersInfo(SPI_GETSCREENREADER);
  EXPECT_TRUE(reader == 0 || reader == 1);
  EXPECT_TRUE(capture.boxes.shown.empty());
  EXPECT_EQ(GetSystemParametersInfo(71), 0);
  ASSERT_EQ(capture.boxes.shown.size(), 1u);
  EXPECT_EQ(capture.boxes.shown[0].caption, QStringLiteral("Windows Error: WinSys.SystemParametersInfo"));

  QWidget window;
  EXPECT_TRUE(SysSetWindowTheme(&window, true));
  EXPECT_TRUE(SysSetWindowTheme(&window, false));
  EXPECT_GT(SysGetScrollBarWidth(), 0);
}

#include "WinSysGui_test.moc"
