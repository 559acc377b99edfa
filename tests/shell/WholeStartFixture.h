#pragma once
// The whole workstation started in this process with its real units on
// folders of the test's own: a program folder with the shipped message file,
// default desktop and paragraph map and the bundled modules compiled (the
// King James Version, the Strong's lexicons and the cross references), a
// user data folder and a shared folder. Nobody is at the screen (the
// start-up dialogs take their defaults); the boxes, the clipboard and the
// registry are caught. Start() runs phase 1 and the main window until it is
// ready; Stop() closes it with the ordered shutdown. What the start sets for
// the whole process is put back after the test.

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "display/Mdicform.h"
#include "platform/Boxes.h"
#include "platform/Clipboard.h"
#include "platform/ProgramEnvironment.h"
#include "platform/Registry.h"
#include "shell/Initial.h"
#include "shell/MdiForm.h"
#include "shell/Multinst.h"
#include "tests/shell/ModuleFixture.h"
#include "tests/shell/ProgramStateGuard.h"
#include "tests/support/SeamGuard.h"
#include "tests/support/TestSupport.h"

class WholeStartFixture : public ::testing::Test {
 protected:
  explicit WholeStartFixture(Platform::BoxSeam* boxes = nullptr)
      : scopedBoxes_(boxes != nullptr ? boxes : &boxes_) {}

  void SetUp() override {
    root_ = temp_.path() + QLatin1Char('/');
    program_ = root_ + QStringLiteral("Program/");
    user_ = root_ + QStringLiteral("User/");
    QDir().mkpath(program_);
    for (const char* file : {"Messages.Eng", "Desktop.Idt", "Paragrap.Map"}) {
      ASSERT_TRUE(QFile::copy(TestSupport::SourceDir() + QStringLiteral("/data/") + QLatin1String(file),
                              program_ + QLatin1String(file)));
    }
    ASSERT_TRUE(TestSupport::WriteAll(program_ + QStringLiteral("Qel"), "program"));
    CopyCompiledKjv(program_ + QStringLiteral("KJV/"));
    for (const char* notes : {"StrongsG", "StrongsH", "ScofXref"})
      CopyCompiledNoteSet(QLatin1String(notes), program_ + QLatin1String(notes) + QLatin1Char('/'));
    environment_.programFile = program_ + QStringLiteral("Qel");
    environment_.settings[QStringLiteral("UserDataFolder")] = user_;
    environment_.settings[QStringLiteral("SharedDataFolder")] = root_ + QStringLiteral("Shared");
    environment_.settings[QStringLiteral("Unattended")] = QStringLiteral("1");
  }
  void TearDown() override {
    delete main_;  // a test that failed while the workstation ran
    main_ = nullptr;
    // The instance lock and its listening thread go while Qt is still up,
    // as the program's own end gives them up.
    FinalizeMultInst();
    SetMainWindowReadyHook(nullptr);
    SetStartupLogPath(QString());
  }

  // A sanitizer build on a machine busy with other builds can take minutes
  // to start; the wait ends as soon as the window is ready.
  static constexpr int kReadyWaitMs = 240000;

  // Phase 1 and the main window, shown, until it is ready and its text
  // windows show; nullptr (with a failure) when it never got there.
  TMdiForm* Start() {
    if (!InitialQEL()) {
      ADD_FAILURE() << "phase 1 ended the program";
      return nullptr;
    }
    main_ = new TMdiForm;
    main_->show();
    QElapsedTimer timer;
    timer.start();
    while (!main_->FReady && !timer.hasExpired(kReadyWaitMs))
      QApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!main_->FReady) {
      ADD_FAILURE() << "the main window never became ready";
      return nullptr;
    }
    // A first start ends when the template's windows have been tiled for
    // the framed main window.
    while (main_->TemplateTilingPending() && !timer.hasExpired(kReadyWaitMs))
      QApplication::processEvents(QEventLoop::AllEvents, 50);
    QApplication::processEvents();
    return main_;
  }

  // The same for a main window of the test's own.
  void Stop(TMdiForm* main) {
    if (main == main_) {
      Stop();
      return;
    }
    main->close();
    QApplication::processEvents();
    delete main;
  }

  // Closes the main window, which runs the ordered shutdown, and frees it.
  void Stop() {
    if (main_ == nullptr) return;
    main_->close();
    QApplication::processEvents();
    delete main_;
    main_ = nullptr;
  }

  // The text windows that show.
  QList<TMdiChild*> ShownTextWindows() const {
    QList<TMdiChild*> windows = main_->findChildren<TMdiChild*>(QString(), Qt::FindDirectChildrenOnly);
    windows.removeIf([](TMdiChild* w) { return !w->isVisible() || w->Closed; });
    return windows;
  }

  QStringList LogLines() const {
    QFile file(user_ + QStringLiteral("Startup.Log"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
  }

  QTemporaryDir temp_;
  QString root_, program_, user_;
  TMdiForm* main_ = nullptr;
  // Goes after the fixture's TearDown, once the workstation is closed; among
  // what it puts back is the default Bible, which a start without a Bible it
  // could open leaves unchosen.
  TestSupport::ScopedProgramState programState_;
  Platform::FakeProgramEnvironment environment_;
  Platform::ScopedProgramEnvironment scopedEnvironment_{&environment_};
  Platform::RecordingBoxes boxes_;
  Platform::ScopedBoxSeam scopedBoxes_;
  Platform::MemoryClipboard clipboard_;
  Platform::ScopedClipboardSeam scopedClipboard_{&clipboard_};
  Platform::MemoryRegistryStore registry_;
  Platform::ScopedRegistry scopedRegistry_{&registry_};
  // The start installs its seams for the life of the process.
  TestSupport::ScopedSeamReset seams_;
};
