#pragma once
// The study dialogs over the King James Version with a main window link, the
// display's test fonts and recorded message boxes; the text windows a test
// opens are closed after it.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

#include "core/MdiLink.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/RichBox.h"
#include "platform/Boxes.h"
#include "tests/display/DisplayOptions.h"
#include "tests/study/StudyKjv.h"

class StudyDialogs : public StudyKjv {
 protected:
  void SetUp() override {
    StudyKjv::SetUp();
    saved_ = Opt;
    UseDisplayTestOptions();
    InstallMdiLink(&main);
    CurrentVerseList = {0};
  }
  void TearDown() override {
    MdiCloseAll();
    QCoreApplication::processEvents();
    InstallMdiLink(nullptr);
    CurrentVerseList = {0};
    Opt = saved_;
    StudyKjv::TearDown();
  }

  // Lets windows lay out and paint.
  static void Settle(int milliseconds = 250) {
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }

  // The open text windows.
  static std::vector<TMdiChild*> Windows() {
    std::vector<TMdiChild*> windows;
    int32_t cursor = 0;
    TMdiChild* window = nullptr;
    while (GetChild(cursor, window)) windows.push_back(window);
    return windows;
  }

  // Keeps a picture of the widget for the reader of the test's output.
  static void Keep(QWidget* widget, const QString& name) {
    EXPECT_TRUE(
        widget->grab().save(TestSupport::OutputDir(QStringLiteral("study")) + QLatin1Char('/') + name))
        << name.toStdString();
  }

  TMdiLink main;
  Platform::RecordingBoxes boxes;
  Platform::ScopedBoxSeam boxScope{&boxes};

 private:
  TOpt saved_;
};
