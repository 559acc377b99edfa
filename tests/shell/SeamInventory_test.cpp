// The program started as it really starts, in this process and offscreen,
// with nobody at the screen: once its main window is ready, every seam its
// units declared (platform/Seams.h) is checked. A seam the start is to fill
// must have something installed; one declared as waiting for a unit not built
// yet must still be empty (else its declaration is out of date); a test hook
// must never be installed by the program, nor one installed on demand be left
// in place by the start. (That every seam is declared at all is checked on
// the sources: scripts/check_seams.py.)
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>

#include "core/CrashLog.h"
#include "platform/Boxes.h"
#include "platform/Clipboard.h"
#include "platform/ProgramEnvironment.h"
#include "platform/Registry.h"
#include "platform/Seams.h"
#include "shell/MdiForm.h"
#include "shell/Qel.h"
#include "tests/shell/ModuleFixture.h"
#include "tests/shell/ProgramStateGuard.h"
#include "tests/support/SeamGuard.h"
#include "tests/support/TestSupport.h"

namespace {

class SeamInventory : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString root = temp_.path() + QLatin1Char('/');
    const QString program = root + QStringLiteral("Program/");
    QDir().mkpath(program + QStringLiteral("KJV"));
    for (const char* file : {"Messages.Eng", "Desktop.Idt", "Paragrap.Map"}) {
      ASSERT_TRUE(QFile::copy(TestSupport::SourceDir() + QStringLiteral("/data/") + QLatin1String(file),
                              program + QLatin1String(file)));
    }
    ASSERT_TRUE(TestSupport::WriteAll(program + QStringLiteral("Qel"), "program"));
    CopyCompiledKjv(program + QStringLiteral("KJV/"));
    environment_.programFile = program + QStringLiteral("Qel");
    environment_.settings[QStringLiteral("UserDataFolder")] = root + QStringLiteral("User/");
    environment_.settings[QStringLiteral("SharedDataFolder")] = root + QStringLiteral("Shared");
    environment_.settings[QStringLiteral("Unattended")] = QStringLiteral("1");
  }
  void TearDown() override {
    SetMainWindowReadyHook(nullptr);
    SetCrashLogFile(QString());
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal, SIG_DFL);
  }

  QTemporaryDir temp_;
  TestSupport::ScopedProgramState programState_;
  Platform::FakeProgramEnvironment environment_;
  Platform::ScopedProgramEnvironment scopedEnvironment_{&environment_};
  Platform::RecordingBoxes boxes_;
  Platform::ScopedBoxSeam scopedBoxes_{&boxes_};
  Platform::MemoryClipboard clipboard_;
  Platform::ScopedClipboardSeam scopedClipboard_{&clipboard_};
  Platform::MemoryRegistryStore registry_;
  Platform::ScopedRegistry scopedRegistry_{&registry_};
  TestSupport::ScopedSeamReset seams_;
};

TEST_F(SeamInventory, TheRunningProgramInstallsEverySeamItsUnitsWaitFor) {
  ASSERT_FALSE(DeclaredSeams().empty());
  QStringList missing, early, testHooks, leftOn, waiting;
  bool ready = false;
  std::vector<QString> standIns;  // what this test put in before the start
  SetMainWindowReadyHook([&](TMdiForm& main) {
    ready = true;
    for (const TSeam& seam : DeclaredSeams()) {
      const bool installed = seam.installed();
      const bool byTheStart =
          installed && std::find(standIns.begin(), standIns.end(), seam.name) == standIns.end();
      switch (seam.use) {
        case TSeamUse::Program:
          if (!installed) missing << seam.name;
          break;
        case TSeamUse::Awaiting:
          if (byTheStart) early << seam.name;
          waiting << seam.name + QStringLiteral(" (") + seam.awaiting + QLatin1Char(')');
          break;
        case TSeamUse::TestsOnly:
          if (byTheStart) testHooks << seam.name;
          break;
        case TSeamUse::OnDemand:
          if (byTheStart) leftOn << seam.name;
          break;
      }
    }
    main.close();
  });
  standIns = InstalledSeams();
  QElapsedTimer sinceStart;
  sinceStart.start();
  EXPECT_EQ(QelMain(*qobject_cast<QApplication*>(QCoreApplication::instance()), sinceStart), 0);
  ASSERT_TRUE(ready) << "the main window never became ready";
  EXPECT_TRUE(missing.isEmpty()) << "left at their defaults by the start: "
                                 << missing.join(u", ").toStdString();
  EXPECT_TRUE(early.isEmpty()) << "declared as waiting but installed: " << early.join(u", ").toStdString();
  EXPECT_TRUE(testHooks.isEmpty()) << "test hooks installed by the program: "
                                   << testHooks.join(u", ").toStdString();
  EXPECT_TRUE(leftOn.isEmpty()) << "installed on demand and left by the start: "
                                << leftOn.join(u", ").toStdString();
  RecordProperty("awaiting", waiting.join(u"; ").toStdString());
}

}  // namespace
