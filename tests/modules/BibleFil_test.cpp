// The five folders: the command line, where the folders are found, where a
// path lies, the program medium, and the catalogue's start-up.

#include "modules/BibleFil.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QFile>

#include "core/IoLib.h"
#include "core/QelTypes.h"
#include "core/WinSys.h"
#include "modules/BibleCtl.h"
#include "modules/BibleDat.h"
#include "platform/ProgramEnvironment.h"
#include "tests/modules/CatalogueFixture.h"

namespace {

// The tests share the global folder paths (HDPath, UDPath, SDPath, CDPath, SPPath), which end in a
// slash, so names are appended to them directly.
class FoldersTest : public CatalogueTest {
 protected:
  // The program file lies directly in HDPath, so a path derived from the program's own location
  // comes back as HDPath. The file is really created, not just named.
  FoldersTest() : scoped_(&environment) {
    environment.programFile = HDPath + QStringLiteral("Qel");
    Touch(environment.programFile);
  }

  // The ASSERT macros return from this helper only, so a failure here is recorded but the calling
  // test runs on. The time is set after the write because writing would change it again, and the
  // file is open because setFileTime needs an open file. A default QDateTime is invalid and leaves
  // the time alone.
  void Touch(const QString& file, const QDateTime& time = QDateTime()) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    ASSERT_TRUE(TestSupport::WriteAll(file, "x"));
    if (time.isValid()) {
      QFile f(file);
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
    }
  }

  // Must stay declared before scoped_, which holds its address: members are built in this order
  // and destroyed in reverse, so the fake outlives the scope that points to it.
  Platform::FakeProgramEnvironment environment;

 private:
  Platform::ScopedProgramEnvironment scoped_;
};

}  // namespace

TEST_F(FoldersTest, CommandLineArgumentsAndTheDebugSwitch) {
  environment.arguments = {QStringLiteral("My?Desk")};
  EXPECT_EQ(StartupDeskTop(), QStringLiteral("My Desk"));
  EXPECT_FALSE(IsDebugMode());  // "?" stands for a blank and switches nothing

  environment.arguments = {QStringLiteral("/DEBUG"), QStringLiteral("Source"), QStringLiteral(" Evening ")};
  EXPECT_TRUE(IsDebugMode());
  // The switch is not counted among the arguments: with "/DEBUG" first, "Source" is still number 1
  // and " Evening " number 2, so number 3 is empty. Number 0 is the program file. The blanks
  // around " Evening " are kept.
  EXPECT_EQ(ProgramArgument(1), QStringLiteral("Source"));
  EXPECT_EQ(StartupDeskTop(), QStringLiteral(" Evening "));
  EXPECT_EQ(ProgramArgument(0), environment.programFile);
  EXPECT_EQ(ProgramArgument(3), QString());
  EXPECT_EQ(StartupPath(), HDPath);
  EXPECT_EQ(FindDebugPath(TDebugFolder::UserData), HDPath + QStringLiteral("Data/"));
  // The setting has no closing slash; the returned folder has one.
  environment.settings[QStringLiteral("DebugCDFolder")] = root + QStringLiteral("TestCD");
  EXPECT_EQ(FindDebugPath(TDebugFolder::CD), root + QStringLiteral("TestCD/"));

  const QString source = Folder(QStringLiteral("Install Source"));
  // The quotes are part of the argument here and must be gone from SPPath.
  environment.arguments = {QStringLiteral("\"") + source + QStringLiteral("\"")};
  GetSPPath();
  EXPECT_EQ(SPPath, source);
  // GetSPPath has a side effect: it also makes the install source the current folder.
  EXPECT_EQ(MakePath(QDir::currentPath()), source);
}

TEST_F(FoldersTest, UserAndSharedDataFolders) {
  // A portable installation keeps its data beside the program, even empty.
  QDir().mkpath(HDPath + QStringLiteral("MemoryStickData"));
  EXPECT_EQ(GetUDPath(HDPath), HDPath + QStringLiteral("MemoryStickData/"));
  // Removed so that the next checks run without the portable folder. GetUDPath looks at the disk
  // and the settings anew on each call, so the order of these steps decides what each check sees.
  QDir(HDPath + QStringLiteral("MemoryStickData")).removeRecursively();

  environment.settings[QStringLiteral("UserDataFolder")] = root + QStringLiteral("Mine");
  EXPECT_EQ(GetUDPath(HDPath), root + QStringLiteral("Mine/"));
  environment.settings.clear();
  // Otherwise the system's data folder + the program folder's name.
  EXPECT_EQ(GetUDPath(HDPath), WindowsUserApplicationDataFilesDirectory() + QStringLiteral("Program/"));

  QDir().mkpath(HDPath + QStringLiteral("SharedMemoryStickData"));
  EXPECT_EQ(GetSDPath(), HDPath + QStringLiteral("SharedMemoryStickData/"));
  QDir(HDPath + QStringLiteral("SharedMemoryStickData")).removeRecursively();
  // The text file names the shared folder without a closing slash. GetSharePathName returns that
  // text as it stands, while GetSDPath adds the slash.
  ASSERT_TRUE(
      TestSupport::WriteAll(HDPath + QStringLiteral("SDPath.Txt"), (root + QStringLiteral("Net")).toUtf8()));
  EXPECT_EQ(GetSharePathName(), root + QStringLiteral("Net"));
  EXPECT_EQ(GetSDPath(), root + QStringLiteral("Net/"));
  QFile::remove(HDPath + QStringLiteral("SDPath.Txt"));
  EXPECT_EQ(GetSharePathName(), PathCombine(WindowsCommonDataFilesDirectory(), ProductName));
}

TEST_F(FoldersTest, AFolderIsLookedForOnTheOtherVolumes) {
  const QString volumeA = Folder(QStringLiteral("VolA"));
  const QString volumeB = Folder(QStringLiteral("VolB"));
  environment.volumes = {QStringLiteral("/"), volumeA, volumeB};
  Touch(volumeB + QStringLiteral("Apps/Qel/User.Ini"));
  // The part below the volume, "Apps/Qel/", is tried on the other volumes. VolA has no User.Ini
  // there but VolB does, so the answer is the same folder on VolB.
  EXPECT_EQ(GetPathDriveLetter(volumeA + QStringLiteral("Apps/Qel/"), volumeA, QStringLiteral("User.Ini")),
            volumeB + QStringLiteral("Apps/Qel/"));
  // No volume holds Other/User.Ini, so the path comes back unchanged rather than empty.
  EXPECT_EQ(GetPathDriveLetter(volumeA + QStringLiteral("Other/"), volumeA, QStringLiteral("User.Ini")),
            volumeA + QStringLiteral("Other/"));
  // Folder and file names match whatever their case, even where the file system tells cases apart.
  EXPECT_TRUE(Path_Exists(volumeB + QStringLiteral("apps/qel/"), QStringLiteral("user.ini")));
  // With an empty file name the folder alone is enough; Apps/ holds no file of its own, just the
  // folder Qel.
  EXPECT_TRUE(Path_Exists(volumeB + QStringLiteral("Apps/"), QString()));
}

TEST_F(FoldersTest, WhereAPathLies) {
  CDPath = Folder(QStringLiteral("Disc/Qel"));
  struct Case {
    QString path;
    bool cd, program, user, shared;
  };
  // Each path lies in at most one of the four places, and "/elsewhere" in none. The last row is
  // the program folder itself in capitals: the folder counts as lying in itself, and case is
  // ignored.
  const Case cases[] = {
      {HDPath + QStringLiteral("Bible/KJV"), false, true, false, false},
      {UDPath + QStringLiteral("Notes"), false, false, true, false},
      {SDPath + QStringLiteral("Books"), false, false, false, true},
      {CDPath + QStringLiteral("Bible"), true, false, false, false},
      {QStringLiteral("/elsewhere"), false, false, false, false},
      {HDPath.toUpper(), false, true, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsOnCDRom(c.path), c.cd) << c.path.toStdString();
    EXPECT_EQ(IsOnHardDrive(c.path), c.program) << c.path.toStdString();
    EXPECT_EQ(IsOnUserHardDrive(c.path), c.user) << c.path.toStdString();
    EXPECT_EQ(IsOnSharedHardDrive(c.path), c.shared) << c.path.toStdString();
  }
  // The user data folder inside the program folder is not the program folder.
  UDPath = HDPath + QStringLiteral("Data/");
  EXPECT_FALSE(IsOnHardDrive(UDPath + QStringLiteral("Notes")));
  EXPECT_TRUE(IsOnUserHardDrive(UDPath + QStringLiteral("Notes")));
  // With the user data folder the program folder, nothing is the program folder proper.
  UDPath = HDPath;
  EXPECT_FALSE(IsOnHardDrive(HDPath + QStringLiteral("Bible")));
  // Both questions are answered no when the two folders are the same, so a caller cannot take "not
  // on the user's drive" to mean "in the program folder".
  EXPECT_FALSE(IsOnUserHardDrive(HDPath + QStringLiteral("Bible")));
}

TEST_F(FoldersTest, TheProgramMediumIsFoundByItsMarkers) {
  scanForCd = QStringLiteral("1");
  const QString volume = Folder(QStringLiteral("Disc"));
  environment.volumes = {volume};
  CDPath = volume + CDPathPrefix();
  EXPECT_EQ(GetCDRomType(), kMediumUnknown);
  // The markers are added one at a time, as the kind is read from the files present: this one
  // alone gives kind 1. Once qelxp.ex_ joins it the answer is 0, so that marker takes precedence.
  Touch(CDPath + QStringLiteral("Audio/Greek.Wds"));
  EXPECT_EQ(GetCDRomType(), 1);
  Touch(CDPath + QStringLiteral("win32/qelxp.ex_"), QDateTime(QDate(2007, 3, 4), QTime(12, 0)));
  EXPECT_EQ(GetCDRomType(), 0);
  // The date is the modification time of the marker file, written year first with leading zeros.
  EXPECT_EQ(GetCdRomDate(), QStringLiteral("2007/03/04"));
  // The medium and its markers are still in place; the switch alone makes the kind unknown.
  scanForCd = QStringLiteral("0");
  EXPECT_EQ(GetCDRomType(), kMediumUnknown);

  // Found by scanning the volumes; the stored values follow the medium.
  scanForCd = QStringLiteral("1");
  // With no path to start from, GetCdPath has to find the medium through environment.volumes.
  CDPath.clear();
  TBibleCtl catalogue;
  catalogue.GetCdPath();
  EXPECT_EQ(CDPath, volume + QStringLiteral("Qel/"));
  // First sight of this medium: the catalogue is rebuilt at the next start.
  EXPECT_EQ(catalogue.GetPgm(), QStringLiteral("Reconfigure"));
  EXPECT_FALSE(QFile::exists(UDPath + QStringLiteral("Bible.Ext")));

  // The older of the two kinds sharing a marker stops the start.
  QFile::remove(CDPath + QStringLiteral("win32/qelxp.ex_"));
  // Both earlier markers must go, or they could still decide the kind in place of the next one.
  QFile::remove(CDPath + QStringLiteral("Audio/Greek.Wds"));
  // On a case-sensitive file system this makes a second folder, Win32, beside the emptied win32,
  // so the search must not stop at the first spelling it meets. The date matters too, because two
  // kinds share this marker.
  Touch(CDPath + QStringLiteral("Win32/Qel.Ex_"), QDateTime(QDate(2004, 6, 1), QTime(12, 0)));
  EXPECT_EQ(GetCDRomType(), 4);
  environment.settings[QStringLiteral("SupportTelephone")] = QStringLiteral("555-0100");
  TBibleCtl old;
  old.SetCdRomPath(CDPath);
  // A try block is used because the message is checked as well: it must hold the support telephone
  // from the settings and the path of the medium.
  try {
    old.GetCdPath();
    ADD_FAILURE() << "an old medium must stop the start";
  } catch (const SystemError& error) {
    EXPECT_TRUE(error.Message().contains(QStringLiteral("555-0100"))) << error.Message().toStdString();
    EXPECT_TRUE(error.Message().contains(QStringLiteral("CDPath ") + CDPath))
        << error.Message().toStdString();
  }
}

TEST_F(FoldersTest, AMediumBackInTheDriveBringsItsModulesBack) {
  scanForCd = QStringLiteral("1");
  CDPath = Folder(QStringLiteral("Disc/Qel"));
  Touch(CDPath + QStringLiteral("Win32/QelXP.Ex_"), QDateTime(QDate(2008, 1, 2), QTime(12, 0)));
  TBibleCtl catalogue;
  AddBible(catalogue);
  Add(catalogue, QStringLiteral("Atlas"), mcImage, CDPath + QStringLiteral("Maps"));
  // FindModule also selects the entry that SetModuleHeader and GetModuleHeader work on, so it is
  // called before each of them.
  ASSERT_TRUE(catalogue.FindModule(QStringLiteral("Atlas")));
  catalogue.SetModuleHeader(BibleCtlFormat::kHeaderAbsentMedium);
  // The stored path, date and kind are made equal to what the medium reports. GetCdPath then knows
  // the medium again: it marks Atlas available and does not ask for the catalogue to be rebuilt.
  catalogue.SetCdRomPath(CDPath);
  catalogue.SetCdDate(GetCdRomDate());
  catalogue.SetCdType(GetCDRomType());

  catalogue.GetCdPath();
  ASSERT_TRUE(catalogue.FindModule(QStringLiteral("Atlas")));
  EXPECT_EQ(catalogue.GetModuleHeader(), BibleCtlFormat::kHeaderAvailable);
  EXPECT_NE(catalogue.GetPgm(), QStringLiteral("Reconfigure"));
}

// A folder setting of blanks alone names no folder, and a relative one lies
// below the program folder: neither follows the current folder, which the
// program changes as it runs.
TEST_F(FoldersTest, AFolderSettingNeverDependsOnTheCurrentFolder) {
  // Were "Mine" taken from the current folder, it would give root + "Mine/" instead of a folder
  // below HDPath.
  ASSERT_TRUE(QDir::setCurrent(root));
  environment.settings[QStringLiteral("UserDataFolder")] = QStringLiteral("Mine");
  EXPECT_EQ(GetUDPath(HDPath), HDPath + QStringLiteral("Mine/"));
  // HDPath is the folder Program below root, so one step up from it leads to root + "Mine/".
  environment.settings[QStringLiteral("UserDataFolder")] = QStringLiteral("../Mine");
  EXPECT_EQ(GetUDPath(HDPath), root + QStringLiteral("Mine/"));
  environment.settings[QStringLiteral("UserDataFolder")] = QStringLiteral("   ");
  EXPECT_EQ(GetUDPath(HDPath), SystemUserDataFolder(HDPath));
  EXPECT_EQ(SystemUserDataFolder(HDPath),
            WindowsUserApplicationDataFilesDirectory() + QStringLiteral("Program/"));

  environment.settings[QStringLiteral("SharedDataFolder")] = QStringLiteral("Shared");
  EXPECT_EQ(GetSDPath(), HDPath + QStringLiteral("Shared/"));
}

TEST_F(FoldersTest, StartUpResolvesTheFoldersAndLoadsTheCatalogue) {
  environment.settings[QStringLiteral("UserDataFolder")] = UDPath;
  environment.settings[QStringLiteral("SharedDataFolder")] = SDPath;
  {
    // The inner block ends this catalogue's life before the start, so the KJV found later must
    // have been read from the file saved in UDPath.
    TBibleCtl catalogue;
    AddBible(catalogue);
    catalogue.SetPgm(QStringLiteral("Ready"));
    ASSERT_TRUE(catalogue.FileSave(UDPath));
  }
  const QString program = HDPath;
  // Cleared so that InitialBibleCtl has to fill them itself, from the program file and the two
  // settings.
  HDPath.clear();
  UDPath.clear();
  SDPath.clear();
  InitialBibleCtl();
  ASSERT_TRUE(BibleCtl);
  EXPECT_EQ(HDPath, program);
  EXPECT_EQ(UDPath, root + QStringLiteral("User/"));
  EXPECT_EQ(SDPath, root + QStringLiteral("Shared/"));
  EXPECT_EQ(SPPath, QString());
  EXPECT_EQ(StartupLogPath(), UDPath);
  EXPECT_TRUE(BibleCtl->FindActiveModule(QStringLiteral("KJV")));
  EXPECT_FALSE(BibleCtl->Dirty());
  // A module folder that cannot be used is moved aside from the folders
  // the catalogue now knows; a folder elsewhere stays.
  EXPECT_EQ(ModuleRoots(), (QStringList{HDPath, SDPath, UDPath}));
  Touch(SDPath + QStringLiteral("Broken/Version.Dat"));
  // The folder is moved because it lies below one of the ModuleRoots. These are known only while
  // the catalogue is loaded, so this must come before FinalBibleCtl.
  EXPECT_TRUE(QuarantineModuleDirectory(SDPath + QStringLiteral("Broken")));
  EXPECT_FALSE(QFileInfo::exists(SDPath + QStringLiteral("Broken")));
  Touch(root + QStringLiteral("Elsewhere/Version.Dat"));
  EXPECT_FALSE(QuarantineModuleDirectory(root + QStringLiteral("Elsewhere")));
  FinalBibleCtl();
  EXPECT_FALSE(BibleCtl);
  EXPECT_TRUE(ModuleRoots().isEmpty());
}

TEST_F(FoldersTest, StartedFromAnInstallMediumTheCatalogueHoldsOnlyThePlaceholder) {
  const QString medium = Folder(QStringLiteral("Setup"));
  Touch(medium + QStringLiteral("Common.801"));
  // The install source is recognised here from a folder that holds Common.801.
  environment.arguments = {medium};
  InitialBibleCtl();
  ASSERT_TRUE(BibleCtl);
  EXPECT_EQ(SPPath, medium);
  // Joining the four paths checks in one comparison that each is empty.
  EXPECT_EQ(HDPath + UDPath + SDPath + CDPath, QString());
  EXPECT_EQ(BibleCtl->EntryCount(), 1);
  // The placeholder is counted as an entry, yet a search by its name does not find it.
  EXPECT_FALSE(BibleCtl->FindModule(QStringLiteral("_DUMMY_")));
  // Ends the global catalogue, which would otherwise outlast this test.
  FinalBibleCtl();
}
