// Backups of catalogued modules: a note set by its range of notes (the
// numbered folders walked, the files its kind keeps), restored into the
// numbered folders again; an invalid range writes nothing.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/MdiLink.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/WinSys.h"
#include "install/ArcRestore.h"
#include "install/Backup.h"
#include "modules/BibleCtl.h"
#include "platform/Registry.h"
#include "platform/SpecialFolders.h"
#include "tests/core/ErrorCapture.h"
#include "tests/support/TestSupport.h"

namespace {

class BackupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = {UDPath, SDPath};
    UDPath = Path(QStringLiteral("User/"));
    SDPath = Path(QStringLiteral("Shared/"));
    for (const QString& folder : {UDPath, SDPath, Path(QStringLiteral("Backups/"))}) QDir().mkpath(folder);
    ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
    BibleCtl = std::make_unique<TBibleCtl>();
    ASSERT_TRUE(BibleCtl->AddModuleWithModuleCode(QStringLiteral("Topics1"), mcBook));
    BibleCtl->SetModuleCode(mcBook);
    BibleCtl->SetModuleTitle(QStringLiteral("Topics of a test"));
    BibleCtl->SetModulePath(SDPath + QStringLiteral("Topics1"));
    BibleCtl->SetModuleDBCode(0);
    BibleCtl->EndAccess();
  }
  void TearDown() override {
    BibleCtl.reset();
    FinalMsgs();
    UDPath = saved_.first;
    SDPath = saved_.second;
  }
  QString Path(const QString& relative) const { return dir_.path() + QLatin1Char('/') + relative; }
  void Put(const QString& relative) {
    QDir().mkpath(QFileInfo(SDPath + relative).path());
    ASSERT_TRUE(TestSupport::WriteAll(SDPath + relative, relative.toUtf8()));
  }
  TBackupRun Run(const QString& range) const {
    TBackupRun run;
    run.item = QStringLiteral("Topics1 - Topics of a test");
    run.range = range;
    run.targetFolder = Path(QStringLiteral("Backups/"));
    return run;
  }

  QTemporaryDir dir_;
  ErrorCapture errors_;
  std::pair<QString, QString> saved_;
};

TEST_F(BackupTest, ANoteSetIsBackedUpByItsRangeAndRestoredIntoItsFolders) {
  for (const char* file :
       {"Topics100/t03000", "Topics100/t00001", "Topics100/t02999", "Topics100/Replace.Lst",
        "Topics100/t00002.Bak", "Topics100/i00031", "Topics100/notes.txt", "Topics103/t03000",
        "Topics103/t03001", "Topics106/t06001"}) {
    Put(QLatin1String(file));
  }
  EXPECT_TRUE(BackupTakesRange(QStringLiteral("Topics1 - Topics of a test")));
  QStringList volumes, shown;
  TBackupRun run = Run(QStringLiteral("0 - 3001"));
  run.progress = [&shown](const QString& file) { shown << file; };
  ASSERT_TRUE(RunBackup(run, &volumes));
  // Each file stored was shown before it was stored, the control file first.
  EXPECT_EQ(shown, (QStringList{QStringLiteral("t03000"), QStringLiteral("i00031"), QStringLiteral("t00001"),
                                QStringLiteral("t03000"), QStringLiteral("t03001")}));
  ASSERT_EQ(volumes, QStringList{Path(QStringLiteral("Backups/Topics1.801"))});

  TRestoreOptions options;
  options.notePath = UDPath;
  const TRestoreResult restored = RestoreArchive(volumes.first(), options);
  ASSERT_TRUE(restored.ok);
  EXPECT_EQ(restored.noteType, TPC);
  QStringList files;
  for (const QString& file : restored.files) files << file.mid(UDPath.size());
  files.sort();
  // The control file (back in folder 00, though notes of folder 03 begin
  // with its name), notes in range, the index; not the generated topic
  // file, backup copies, names of other lengths or notes beyond the range.
  EXPECT_EQ(files, (QStringList{QStringLiteral("Topics100/i00031"), QStringLiteral("Topics100/t00001"),
                                QStringLiteral("Topics100/t03000"), QStringLiteral("Topics103/t03000"),
                                QStringLiteral("Topics103/t03001")}));
  // The control file is saved again as a line file.
  EXPECT_EQ(TestSupport::ReadAll(UDPath + QStringLiteral("Topics100/t03000")),
            QByteArray("Topics100/t03000\r\n"));
  EXPECT_EQ(TestSupport::ReadAll(UDPath + QStringLiteral("Topics103/t03000")),
            QByteArray("Topics103/t03000"));
}

TEST_F(BackupTest, AnInvalidRangeOrAnUnknownItemWritesNothing) {
  Put(QStringLiteral("Topics100/t00001"));
  EXPECT_FALSE(RunBackup(Run(QStringLiteral("12 - 3"))));
  TBackupRun unknown = Run(QString());
  unknown.item = QStringLiteral("Nothing - not catalogued");
  EXPECT_FALSE(RunBackup(unknown));
  EXPECT_EQ(errors_.boxes.shown.size(), 2u);
  EXPECT_TRUE(QDir(Path(QStringLiteral("Backups"))).entryList(QDir::Files).isEmpty());
}

TEST_F(BackupTest, ABackupGivenUpForWantOfABlankDiskLeavesNoVolumesBehind) {
  // Notes enough for two volumes of a disk that has room for one.
  Put(QStringLiteral("Topics100/t03000"));
  for (int note = 1; note <= 40; ++note) {
    const QString name = QStringLiteral("Topics100/t%1").arg(note, 5, 10, QLatin1Char('0'));
    QDir().mkpath(QFileInfo(SDPath + name).path());
    ASSERT_TRUE(TestSupport::WriteAll(SDPath + name, QByteArray(2000, 'n')));
  }
  TBackupRun run = Run(QString());
  int volumesOpened = 0, asked = 0;
  run.freeSpace = [&](const QString&) { return ++volumesOpened == 1 ? int64_t{40 * 1024} : int64_t{1000}; };
  run.blankDisk = [&] {
    ++asked;
    return false;
  };
  QStringList volumes;
  EXPECT_FALSE(RunBackup(run, &volumes));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(volumes, QStringList{Path(QStringLiteral("Backups/Topics1.101"))});
  EXPECT_TRUE(QDir(Path(QStringLiteral("Backups"))).entryList(QDir::Files).isEmpty())
      << "an unfinished archive is left to be restored";
}

// A volume that cannot be made (its name is taken by a folder) is told as
// a backup file not created, not as a restore that failed.
TEST_F(BackupTest, AVolumeThatCannotBeMadeIsToldAsABackupFileNotCreated) {
  Put(QStringLiteral("Topics100/t00001"));
  ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("Backups/Topics1.101"))));
  ASSERT_TRUE(TestSupport::WriteAll(Path(QStringLiteral("Backups/Topics1.101/mine.txt")), "mine"));
  EXPECT_FALSE(RunBackup(Run(QString())));
  ASSERT_EQ(errors_.boxes.shown.size(), 1u);
  EXPECT_EQ(errors_.boxes.shown[0].caption, QStringLiteral("Backup File Not Created"));
  EXPECT_TRUE(errors_.boxes.shown[0].text.contains(QStringLiteral("Topics1.101")))
      << errors_.boxes.shown[0].text.toStdString();
  EXPECT_EQ(TestSupport::ReadAll(Path(QStringLiteral("Backups/Topics1.101/mine.txt"))), QByteArray("mine"));
}

}  // namespace

// The folder the Backup and Restore dialogs propose never loses its base:
// with the user data folder not known, relative or the root it is the
// Backups folder of the user data folder the system gives the program, and
// a remembered folder that depends on the current folder is passed over.
TEST(BackupFolder, TheProposedFolderNeverLosesItsBase) {
  QTemporaryDir dir;
  const QString root = dir.path() + QLatin1Char('/');
  Platform::MemoryRegistryStore store;
  Platform::ScopedRegistry registry(&store);
  ASSERT_TRUE(store.WriteString(Platform::RegistryRoot::CurrentUser, Platform::SpecialFolderOverrideKey(),
                                QStringLiteral("26"), root + QStringLiteral("share")));
  const std::pair<QString, QString> saved = {HDPath, UDPath};
  const QString current = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(root));
  HDPath = root + QStringLiteral("Program/");
  const QString user = root + QStringLiteral("User/");
  const QString system = root + QStringLiteral("share/Program/Backups/");
  TMdiLink main;
  InstallMdiLink(&main);

  struct Case {
    QString udPath, remembered, proposed;
  };
  const Case cases[] = {
      {user, QString(), user + QStringLiteral("Backups/")},
      {user, root + QStringLiteral("Chosen/"), root + QStringLiteral("Chosen/")},
      {user, QStringLiteral("Chosen/"), user + QStringLiteral("Backups/")},
      {QString(), QString(), system},
      {QStringLiteral("User/"), QString(), system},
      {QStringLiteral("/"), QString(), system},
  };
  for (const Case& c : cases) {
    UDPath = c.udPath;
    main.FDefaultDirectory.erase(kBackupFolderSlot);
    if (!c.remembered.isEmpty()) main.FDefaultDirectory[kBackupFolderSlot] = c.remembered;
    EXPECT_EQ(BackupDefaultFolder().toStdString(), c.proposed.toStdString())
        << "user data folder \"" << c.udPath.toStdString() << "\", remembered \""
        << c.remembered.toStdString() << "\"";
  }
  EXPECT_TRUE(QDir(system).exists());
  EXPECT_FALSE(QDir(root + QStringLiteral("Backups")).exists());

  InstallMdiLink(nullptr);
  HDPath = saved.first;
  UDPath = saved.second;
  QDir::setCurrent(current);
}
