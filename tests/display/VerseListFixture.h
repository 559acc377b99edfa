#pragma once
// Verse-list windows over the bundled King James Version (compiled once and kept,
// tests/support/CompiledKjv.h): the engine started over a catalogue that
// holds it, fonts that exist on every test machine, and helpers to open the
// verse-list windows as the registry's openers do and to read what their
// documents and controls hold.

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <memory>

#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "display/Common.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/RichBox.h"
#include "display/SrchXref.h"
#include "modules/DLLVrsn.h"
#include "tests/display/DisplayOptions.h"
#include "tests/modules/EngineFixture.h"

class TextWindowKjv : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Opt;
    UseDisplayTestOptions();
    ASSERT_NO_FATAL_FAILURE(EngineFixture::TEngineScope::AddCompiledKjv());
    SetViewProjectorMode(false);
  }
  void TearDown() override {
    for (const QPointer<TMdiChild>& window : windows_) delete window.data();
    windows_.clear();
    QCoreApplication::processEvents();
    SetViewProjectorMode(false);
    CurrentVerseList = EmptyVerseList();
    Opt = saved_;
  }

  // A window of the kind over the KJV, not filled yet. The test owns it.
  TMdiChild* Make(TChildType kind) {
    TMdiChild* window = MdiMake(nullptr, kind, wsNormal, QRect(40, 40, 600, 400), VSN, 0);
    if (window != nullptr) windows_.push_back(window);
    return window;
  }
  // Fills a window as an opener fills it; FormInit's answer.
  static bool Fill(TMdiChild* window, int32_t noteNmbr, const TVerseListArray& list = EmptyVerseList(),
                   const TAltVersion& alternates = {}) {
    return window->FormInit(window->FormId, QString(), VSN, 0, noteNmbr, ntUndefined, -1, 0, alternates, list,
                            0, 0, true, false, QString());
  }
  TMdiChild* Open(TChildType kind, int32_t noteNmbr, const TVerseListArray& list = EmptyVerseList(),
                  const TAltVersion& alternates = {}) {
    TMdiChild* window = Make(kind);
    if (window != nullptr) Fill(window, noteNmbr, list, alternates);
    return window;
  }

  // A cross-reference list of the verses first .. first + count - 1.
  static TVerseListArray Consecutive(int32_t first, int32_t count) {
    TVerseListArray list{count};
    for (int32_t i = 0; i < count; ++i) list.push_back(first + i);
    return list;
  }

  // The list indexes of the loaded entries, and the text size loaded before
  // the entry at `index`.
  static int64_t TextBefore(const TMdiChild& window, int32_t index) {
    int64_t size = 0;
    const int32_t n = window.NumberOfVersions();
    for (int32_t p = 1; p <= (index - window.SrchIndexLow) * n; ++p) {
      size += window.MwpCntrl.Lines.at(p).size() + 2;
    }
    return size;
  }

  // Whether a loaded paragraph shows the verse's reference or number.
  static QString Paragraph(const TMdiChild& window, int32_t index) {
    return window.MwpCntrl.Lines.value((index - window.SrchIndexLow) * window.NumberOfVersions() + 1);
  }

  // Shows the window at a size that holds a few verses and lets it settle
  // (the control paints once its debounce has run out).
  static void ShowWindow(TMdiChild& window) {
    window.resize(640, 360);
    window.show();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 250) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }

  EngineFixture::TEngineScope engine;

 private:
  TOpt saved_;
  std::vector<QPointer<TMdiChild>> windows_;
};
