#pragma once
// Text windows under test: a main-window link of the test's own (child area
// 1000 x 700 at the origin, default layout, not ready), box answers
// recorded, and every window closed and gone at the end.

#include <gtest/gtest.h>
#include <QApplication>
#include <QElapsedTimer>
#include <functional>
#include <vector>

#include "core/MdiLink.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/Tiling.h"
#include "platform/Boxes.h"

class TestMainLink : public TMdiLink {
 public:
  int QuickStudyWidth() const override { return quickStudyWidth; }
  void ViewDictionary(uint8_t noteType, int32_t notePtr, int32_t noteNmbr, int mode) override {
    dictionaryRequests.push_back({noteType, notePtr, noteNmbr, mode});
  }
  struct Request {
    uint8_t noteType;
    int32_t notePtr;
    int32_t noteNmbr;
    int mode;
  };
  std::vector<Request> dictionaryRequests;
  int ClientWidth() const override { return FChildArea.width() + quickStudyWidth; }
  int quickStudyWidth = 0;
};

class TextWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallMdiLink(&main);
    SetScreenReader(false);
    SetActivateLock(false);
    savedCurrentList_ = CurrentVerseList;
  }
  void TearDown() override {
    MdiCloseAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetAudioActive(nullptr);
    SetActivateLock(false);
    SetScreenReader(false);
    InstallMdiLink(nullptr);
    // A search window filled in a test makes its list the current one.
    CurrentVerseList = savedCurrentList_;
  }

  // A window of the kind, made as the registry makes it, not filled.
  static TMdiChild* Make(TChildType kind, uint8_t noteType, int32_t module = 0) {
    TMdiChild* window = MdiMake(nullptr, kind, wsNormal, QRect(), noteType, module);
    EXPECT_NE(window, nullptr);
    window->FormId = kind;
    window->show();
    return window;
  }

  // Waits (running the event loop) until the condition holds or the time is up.
  static bool WaitUntil(const std::function<bool()>& condition, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
      if (clock.elapsed() > milliseconds) return false;
      QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
  }

  // The live text windows in GetChild order.
  static std::vector<TMdiChild*> Windows() {
    std::vector<TMdiChild*> windows;
    int32_t cursor = 0;
    TMdiChild* window = nullptr;
    while (GetChild(cursor, window)) windows.push_back(window);
    return windows;
  }

  // A window to make and where the tiling must put it (a null rectangle:
  // the tiling closed it).
  struct PlacedWindow {
    TChildType kind;
    uint8_t noteType;
    QRect expected;
  };
  // Makes the windows, tiles them with `tile`, checks where each went, and
  // closes them all again.
  void ExpectPlaced(const char* what, const std::vector<PlacedWindow>& windows,
                    const std::function<void()>& tile) {
    std::vector<TMdiChild*> made;
    for (const PlacedWindow& w : windows) made.push_back(Make(w.kind, w.noteType));
    tile();
    for (size_t i = 0; i < made.size(); ++i) {
      if (windows[i].expected.isNull()) {
        EXPECT_TRUE(made[i]->Closed) << what << " " << i;
      } else {
        EXPECT_EQ(ChildBounds(made[i]), windows[i].expected) << what << " " << i;
      }
    }
    MdiCloseAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  TestMainLink main;
  Platform::RecordingBoxes boxes;
  Platform::ScopedBoxSeam boxScope{&boxes};

 private:
  TVerseListArray savedCurrentList_;
};
