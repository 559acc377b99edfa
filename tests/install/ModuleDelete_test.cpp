// Removing an installed module: its files go to the trash (a trash inside
// the test folder) and its catalogue entry is marked removed.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/QelTypes.h"
#include "install/ModuleDelete.h"
#include "modules/BibleCtl.h"
#include "modules/BibleDat.h"
#include "tests/core/ErrorCapture.h"
#include "tests/support/TestSupport.h"

namespace {

// Runs DeleteModule on real folders inside a temporary directory, then looks at both the disk and
// the catalogue. SetUp points UDPath, SDPath and XDG_DATA_HOME into that directory before it
// builds the global BibleCtl; a test then registers a module, puts its files in place and deletes
// it by abbreviation. TearDown drops the catalogue before the shared globals get their former
// values back.
class ModuleDeleteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = {UDPath, SDPath};
    oldHome_ = qgetenv("XDG_DATA_HOME");
    // The desktop trash lies in $XDG_DATA_HOME/Trash, so without this line the deleted files would
    // land in the trash of whoever runs the tests.
    qputenv("XDG_DATA_HOME", (dir_.path() + QStringLiteral("/share")).toLocal8Bit());
    UDPath = dir_.path() + QStringLiteral("/User/");
    SDPath = dir_.path() + QStringLiteral("/Shared/");
    QDir().mkpath(UDPath);
    BibleCtl = std::make_unique<TBibleCtl>();
  }
  void TearDown() override {
    BibleCtl.reset();
    UDPath = saved_.first;
    SDPath = saved_.second;
    // A null array means the variable was not set before. Putting it back with qputenv would leave
    // it set but empty, which is another state.
    if (oldHome_.isNull()) {
      qunsetenv("XDG_DATA_HOME");
    } else {
      qputenv("XDG_DATA_HOME", oldHome_);
    }
  }
  // A failed ASSERT here leaves only this helper; the calling test is marked as failed but runs
  // on.
  void Put(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(TestSupport::WriteAll(path, "x"));
  }

  QTemporaryDir dir_;
  ErrorCapture errors_;
  std::pair<QString, QString> saved_;
  QByteArray oldHome_;
};

TEST_F(ModuleDeleteTest, ACompiledModulesFolderGoesAndItsEntryIsMarkedRemoved) {
  Put(SDPath + QStringLiteral("Bibles/Tiny/Text.Dat"));
  Put(SDPath + QStringLiteral("Keep.Dat"));
  TDBControl header;
  header.SetModuleCode(mcBible);
  header.FVersionExt.moduleAbr = QStringLiteral("Tiny");
  ASSERT_TRUE(BibleCtl->AddModuleFromVersionData(header, SDPath + QStringLiteral("Bibles/Tiny/")));
  BibleCtl->EndAccess();

  EXPECT_FALSE(DeleteModule(QStringLiteral("Absent"), true));
  EXPECT_TRUE(DeleteModule(QStringLiteral("Tiny"), true));
  EXPECT_FALSE(QFile::exists(SDPath + QStringLiteral("Bibles/Tiny")));
  // The emptied folder that held it goes; the shared folder stays.
  EXPECT_FALSE(QFile::exists(SDPath + QStringLiteral("Bibles")));
  EXPECT_TRUE(QFile::exists(SDPath + QStringLiteral("Keep.Dat")));
  // In the trash the module's folder stands under its own name, Tiny, not under Bibles/Tiny.
  EXPECT_TRUE(QFile::exists(dir_.path() + QStringLiteral("/share/Trash/files/Tiny/Text.Dat")));
  EXPECT_FALSE(BibleCtl->FindActiveModule(QStringLiteral("Tiny")));
  // A removed entry counts as absent, so a second deletion is refused like the unknown name above.
  EXPECT_FALSE(DeleteModule(QStringLiteral("Tiny"), true));
}

TEST_F(ModuleDeleteTest, ANoteSetsNumberedFoldersGo) {
  ASSERT_TRUE(BibleCtl->AddModuleWithModuleCode(QStringLiteral("Notes1"), mcNotes));
  BibleCtl->SetModuleCode(mcNotes);
  // This path is no folder but the stem of folder names: Notes1 with 00 and 06 added gives
  // Notes100 and Notes106. Other00 lacks the stem and must stay.
  BibleCtl->SetModulePath(SDPath + QStringLiteral("Notes1"));
  BibleCtl->EndAccess();
  Put(SDPath + QStringLiteral("Notes100/v03000"));
  Put(SDPath + QStringLiteral("Notes106/v06001"));
  Put(SDPath + QStringLiteral("Other00/v00001"));

  EXPECT_TRUE(DeleteModule(QStringLiteral("Notes1"), true));
  EXPECT_FALSE(QFile::exists(SDPath + QStringLiteral("Notes100")));
  EXPECT_FALSE(QFile::exists(SDPath + QStringLiteral("Notes106")));
  EXPECT_TRUE(QFile::exists(SDPath + QStringLiteral("Other00/v00001")));
  EXPECT_TRUE(QDir(SDPath).exists());
}

// An entry without files of its own (its path "*") removes nothing from
// the disk: "*" is no pattern for the files of the current folder.
TEST_F(ModuleDeleteTest, AnEntryWithoutFilesOfItsOwnRemovesNothingFromTheDisk) {
  ASSERT_TRUE(BibleCtl->AddModuleWithModuleCode(QStringLiteral("Image"), mcNotes));
  BibleCtl->SetModulePath(QStringLiteral("*"));
  BibleCtl->SetModuleDBCode(0);
  BibleCtl->EndAccess();
  const QString current = dir_.path() + QStringLiteral("/Current/");
  Put(current + QStringLiteral("Notes.Map"));
  Put(current + QStringLiteral("Image00/i00001"));
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(current));
  // The result is kept and checked later, because the current folder belongs to the whole process
  // and has to be put back before a check can end the test.
  const bool deleted = DeleteModule(QStringLiteral("Image"), true);
  ASSERT_TRUE(QDir::setCurrent(before));
  EXPECT_TRUE(deleted);
  EXPECT_TRUE(QFile::exists(current + QStringLiteral("Notes.Map")));
  EXPECT_TRUE(QFile::exists(current + QStringLiteral("Image00/i00001")));
  EXPECT_TRUE(errors_.BoxTexts().isEmpty()) << errors_.BoxTexts().join(QLatin1Char('\n')).toStdString();
  EXPECT_FALSE(BibleCtl->FindActiveModule(QStringLiteral("Image")));
}

}  // namespace
