#pragma once
// The whole workstation started in this process with its real units over a
// program folder of the test's own (the message file, the default desktop
// template and the bundled King James Version), unattended, with the boxes,
// clipboard and registry caught: phase 1, the main window until it is
// ready, and its close with the ordered shutdown.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include "platform/Boxes.h"
#include "platform/Clipboard.h"
#include "platform/ProgramEnvironment.h"
#include "platform/Registry.h"
#include "shell/Initial.h"
#include "shell/MdiForm.h"
#include "shell/Multinst.h"
#include "tests/shell/ModuleFixture.h"
#include "tests/support/TestSupport.h"

class WholeStartFixture : public ::testing::Test {
 protected:
  explicit WholeStartFixture(Platform::BoxSeam* boxes = nullptr) : scopedBoxes_(boxes != nullptr ? boxes : &boxes_) {}

  void SetUp() override {
    root_ = temp_.path() + QLatin1Char('/');
    program_ = root_ + QStringLiteral("Program/");
    user_ = root_ + QStringLiteral("User/");
    QDir().mkpath(program_ + QStringLiteral("KJV"));
    for (const char* file : {"Messages.Eng", "Desktop.Idt", "Paragrap.Map"}) {
      ASSERT_TRUE(QFile::copy(TestSupport::SourceDir() + QStringLiteral("/data/") + QLatin1String(file),
                              program_ + QLatin1String(file)));
    }
    ASSERT_TRUE(TestSupport::WriteAll(program_ + QStringLiteral("Qel"), "program"));
    CopyCompiledKjv(program_ + QStringLiteral("KJV/"));
    environment_.programFile = program_ + QStringLiteral("Qel");
    environment_.settings[QStringLiteral("UserDataFolder")] = user_;
    environment_.settings[QStringLiteral("SharedDataFolder")] = root_ + QStringLiteral("Shared");
    environment_.settings[QStringLiteral("Unattended")] = QStringLiteral("1");
  }
  void TearDown() override {
    // The instance lock and its listening thread go while Qt is still up,
    // as the program's own end gives them up.
    FinalizeMultInst();
    SetMainWindowReadyHook(nullptr);
    SetStartupLogPath(QString());
  }

  // Phase 1 and the main window, shown, until it is ready (null when it
  // never became ready).
  TMdiForm* Start() {
    if (!InitialQEL()) return nullptr;
    auto* main = new TMdiForm;
    main->show();
    QElapsedTimer timer;
    timer.start();
    while (!main->FReady && !timer.hasExpired(20000)) QApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!main->FReady) {
      delete main;
      return nullptr;
    }
    return main;
  }
  // The close and the ordered shutdown.
  static void Stop(TMdiForm* main) {
    main->close();
    QApplication::processEvents();
    delete main;
  }

  QTemporaryDir temp_;
  QString root_, program_, user_;
  Platform::FakeProgramEnvironment environment_;
  Platform::ScopedProgramEnvironment scopedEnvironment_{&environment_};
  Platform::RecordingBoxes boxes_;
  Platform::ScopedBoxSeam scopedBoxes_;
  Platform::MemoryClipboard clipboard_;
  Platform::ScopedClipboardSeam scopedClipboard_{&clipboard_};
  Platform::MemoryRegistryStore registry_;
  Platform::ScopedRegistry scopedRegistry_{&registry_};
};
