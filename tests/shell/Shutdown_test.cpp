/*
 * Runs PShutdown on a catalogue holding one Bible and checks three cases: a step that throws, a
 * reset that deletes the catalogue files, and a start from no catalogue. The fixture fills the
 * global BibleCtl; a test then sets the window, observer or reset flag before the call and
 * afterwards looks at the files under UDPath and the recorded steps, boxes and log lines.
 */
#include "shell/Shutdown.h"

#include <gtest/gtest.h>
#include <QFile>
#include <stdexcept>

#include "core/IoLib.h"
#include "modules/BibleCtl.h"
#include "tests/shell/ShellFixture.h"

namespace {

class ShutdownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BibleCtl = std::make_unique<TBibleCtl>();
    // The smallest catalogue worth saving: a Bible with a path.
    ASSERT_TRUE(BibleCtl->AddModuleWithModuleCode(QStringLiteral("KJV"), mcBible));
    BibleCtl->SetModuleCode(mcBible);
    BibleCtl->SetModuleDBCode(1);
    BibleCtl->SetModulePath(HDPath + QStringLiteral("KJV"));
    BibleCtl->EndAccess();
  }
  // The installed window and observer refer to locals of the test body, which are gone by now, so
  // both are unhooked before the catalogue is released.
  void TearDown() override {
    InstallShutdownWindow(nullptr);
    SetStepObserver(nullptr);
    BibleCtl.reset();
    ReconfigureAtShutdown = false;
  }
  bool CatalogueSaved() const { return QFile::exists(UDPath + QStringLiteral("Bible.Ctl")); }

  UserFolderFixture folders_;
};

struct FailingWindows : TShutdownWindow {
  void ShutdownWindows() override {
    throw SystemError(QStringLiteral("TMdiForm:ShutdownWindows - a window would not close"));
  }
};

TEST_F(ShutdownTest, AFailingStepIsReportedOnceAndTheCatalogueIsStillSaved) {
  FailingWindows windows;
  InstallShutdownWindow(&windows);
  QStringList steps;
  SetStepObserver([&steps](const QString& name, bool) { steps << name; });
  EXPECT_FALSE(PShutdown());
  EXPECT_TRUE(CatalogueSaved());
  EXPECT_FALSE(BibleCtl);
  // The failing step comes first, so reaching FinalShellLnk shows that the exception did not cut
  // the sequence short.
  EXPECT_EQ(steps.first(), QStringLiteral("ShutdownWindows"));
  EXPECT_EQ(steps.last(), QStringLiteral("FinalShellLnk"));
  ASSERT_EQ(folders_.errors.BoxTexts().size(), 1);
  EXPECT_TRUE(folders_.errors.BoxTexts()[0].startsWith(QLatin1String(kShutdownFailure)));
  EXPECT_EQ(
      folders_.errors.LogLines().filter(QStringLiteral("<ShutdownWindows> TMdiForm:ShutdownWindows")).size(),
      1);
}

TEST_F(ShutdownTest, AResetDeletesTheCatalogueInsteadOfSavingIt) {
  // Saved beforehand so that the missing files below prove a deletion, not just a skipped save.
  ASSERT_TRUE(BibleCtl->FileSave(UDPath));
  ASSERT_TRUE(CatalogueSaved());
  ReconfigureAtShutdown = true;
  EXPECT_TRUE(PShutdown());
  for (const char* file : {"Bible.Ctl", "Bible.Ext", "Bible.Win"})
    EXPECT_FALSE(QFile::exists(UDPath + QLatin1String(file)));
  EXPECT_FALSE(ReconfigureAtShutdown);
}

TEST_F(ShutdownTest, WithoutACatalogueNothingRuns) {
  BibleCtl.reset();
  QStringList steps;
  SetStepObserver([&steps](const QString& name, bool) { steps << name; });
  EXPECT_TRUE(PShutdown());
  EXPECT_TRUE(steps.isEmpty());
}

}  // namespace
