// Install mode's engine: the installer texts, the folders, the file copy
// and the uninstall entry, and a whole installation from a medium built
// here into a temporary root.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/IoLib.h"
#include "core/ShellLnk.h"
#include "core/StrngLst.h"
#include "install/InstallMode.h"
#include "install/InstallRecord.h"
#include "install/Language.h"
#include "install/SetupCopy.h"
#include "install/SetupDirs.h"
#include "platform/LzExpand.h"
#include "platform/ProgramEnvironment.h"
#include "tests/install/SetupFixture.h"

using TestSupport::ReadAll;
namespace {

// Writes the file, making its folder first.
bool WriteAll(const QString& path, const QByteArray& bytes) {
  // The result of mkpath is not looked at: a folder that could not be made shows as a failed
  // write, which callers assert.
  QDir().mkpath(QFileInfo(path).path());
  return TestSupport::WriteAll(path, bytes);
}

class InstallTexts : public SetupFixture {};

TEST_F(InstallTexts, CompanionFilesAddLanguagesAndDamagedOnesAreToldAndKept) {
  ASSERT_TRUE(WriteAll(Medium() + "Install.Msg", "// comment line\r\n" +
                                                     MessageBlock("ENG", "KJV", "English") +
                                                     MessageBlock("FRA", "LSG", "Français")));
  ASSERT_TRUE(WriteAll(Medium() + "Install.Deu", MessageBlock("DEU", "LUT", "Deutsch")));
  ASSERT_TRUE(WriteAll(Medium() + "Install.Bad", "ESP x \"Espanol\"\r\n 000 only one line\r\n"));
  ASSERT_TRUE(WriteAll(Medium() + "Install.Bak", MessageBlock("ITA", "X", "Italiano")));
  QStringList lines = LoadInstallMessageFile(Medium() + "Install.Msg");
  // Three blocks of one header and 35 texts: ENG and FRA from Install.Msg, DEU from its companion
  // file. The comment line, the damaged ESP block and the ITA block of the .Bak file add nothing
  // to the 108 lines.
  EXPECT_EQ(lines.size(), 3 * 36);
  EXPECT_EQ(InstallTextsFolder(), Medium());
  EXPECT_TRUE(QFile::exists(Medium() + "Install.Bad")) << "a damaged file is never deleted";
  ASSERT_EQ(errors_.BoxTexts().size(), 1);
  EXPECT_TRUE(errors_.BoxTexts()[0].startsWith("Language.ValidateMessageSubfile - Damaged " + Medium() +
                                               "Install.Bad"));

  // Only languages whose archive is on the medium (or whose message file is
  // installed) are offered.
  for (const char* name : {"LangENG.801", "LangDEU.101"}) ASSERT_TRUE(WriteAll(Medium() + name, "x"));
  // FRA was loaded but has no archive on the medium, so two of the three languages remain, in the
  // order of their blocks: ENG at 0, DEU at 1. The two archives differ in their extension, and
  // both count.
  std::vector<TInstallLanguage> offered = OfferedLanguages(lines);
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[0].code, "ENG");
  EXPECT_EQ(offered[1].displayName, "Deutsch");
  EXPECT_EQ(offered[1].version, "LUT");

  // The options' language ignoring case, the user's exactly, the first
  // entry only as the fallback.
  struct Case {
    const char* options;
    const char* user;
    int expected;
  };
  // "deu" finds DEU at index 1 as an option. As the user's language "Deu" differs in case from the
  // code "DEU", so it finds nothing and falls back to index 0.
  for (const Case& c :
       {Case{"deu", "", 1}, Case{"***", "DEU", 1}, Case{"***", "Deu", 0}, Case{"eng", "", 0}}) {
    EXPECT_EQ(DefaultLanguageIndex(offered, QLatin1String(c.options), QLatin1String(c.user)), c.expected)
        << c.options << " " << c.user;
  }
  // With no languages offered there is no first entry to fall back on, and the result is -1; a
  // caller has to test for it before using it as an index.
  EXPECT_EQ(DefaultLanguageIndex({}, "Eng", "Eng"), -1);

  // A load keeps the texts that are already there, as the second load below shows, so the array
  // has to be empty before the language is applied.
  InstallMessages = {};
  ApplyInstallLanguage(offered[1], true, lines);
  EXPECT_EQ(Opt.language, "Deu");
  EXPECT_EQ(LanguageDefaultVersion, "LUT");
  EXPECT_TRUE(Opt.standardFontChosen);
  EXPECT_EQ(InstallMessages[0], "DEU text 0");
  // Text 14 ends in a blank, which is gone from ProductName. Text 13 comes back with the product
  // name and one blank put before it.
  EXPECT_EQ(ProductName, "Lumvera Bible");
  EXPECT_EQ(InstallMessages[13], "Lumvera Bible DEU text 13");
  // A second load in one run keeps the texts.
  LoadInstallTexts(lines, "Eng");
  EXPECT_EQ(InstallMessages[0], "DEU text 0");
}

TEST_F(InstallTexts, ADamagedBlockRaisesAndKeepsTheFile) {
  QByteArray block = MessageBlock("ENG", "KJV", "English");
  // Replaces the blank that opens the line of text 5. The sequence " 005" stands once in the
  // block, so the other 34 texts and the header stay whole.
  block.replace(" 005", "X005");
  ASSERT_TRUE(WriteAll(Medium() + "Install.Msg", block));
  const QStringList lines = LoadInstallMessageFile(Medium() + "Install.Msg");
  InstallMessages = {};
  // Reading the file raised nothing; the damage shows when the texts of its language are asked
  // for. The same lines load quietly below for "Fra", which has no block in them.
  EXPECT_THROW(LoadInstallTexts(lines, "Eng"), SystemError);
  EXPECT_TRUE(QFile::exists(Medium() + "Install.Msg"));
  // Emptied again, so that a text found afterwards could only come from the second load.
  InstallMessages = {};
  LoadInstallTexts(lines, "Fra");
  EXPECT_TRUE(InstallMessages[0].isEmpty()) << "a language without a block loads nothing";
  EXPECT_EQ(FormatLanguagePrefix("ENG"), "Eng");
}

class InstallFoldersTest : public SetupFixture {};

TEST_F(InstallFoldersTest, PathRules) {
  struct Case {
    const char* path;
    bool cdRom;
  };
  EXPECT_FALSE(IsValidPath("C:\\"));
  EXPECT_FALSE(IsValidPath("/a/"));
  EXPECT_FALSE(IsValidPath("relative/folder/"));
  // The call does more than judge the text: it also makes the folder, with its missing parent
  // "new", as the next line checks. Code that merely wants to ask about a path has to reckon with
  // this.
  EXPECT_TRUE(IsValidPath(Path("new/deeper/")));
  EXPECT_TRUE(QDir(Path("new/deeper")).exists());
  // The two accepted paths end in Qel and Win32, one with slashes and one in lower case with
  // backslashes. The third stops at Qel and is refused although it lies on the same disc.
  for (const Case& c :
       {Case{"/media/cd/Qel/Win32/", true}, Case{"D:\\qel\\win32\\", true}, Case{"/media/cd/Qel/", false}}) {
    EXPECT_EQ(IsCDRomPath(QLatin1String(c.path)), c.cdRom) << c.path;
  }
}

// Writes the file dated on the day given.
void Dated(const QString& path, QDate day) {
  // A failed ASSERT in this helper leaves the helper only; the calling test runs on with the
  // failure recorded.
  ASSERT_TRUE(WriteAll(path, "program"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  // Set after the writing, which would renew the time stamp. Noon lies well away from midnight, so
  // a shift of an hour or two does not move the file to another day.
  ASSERT_TRUE(file.setFileTime(QDateTime(day, QTime(12, 0)), QFileDevice::FileModificationTime));
}

TEST_F(InstallFoldersTest, ProgramsDatedUpTo2005AreRefused) {
  InstallMessages[27] = "Installed too old";
  InstallMessages[28] = "Medium too old";
  const QString medium = Path("Disc/Qel/");
  EXPECT_FALSE(CheckPrerequisites(medium, false)) << "a medium without its program";
  // The limit is the day itself: a program of 1 January 2005 is still refused, one of 2 January
  // passes.
  Dated(medium + "Win32/Qel.Ex_", QDate(2005, 1, 1));
  EXPECT_FALSE(CheckPrerequisites(medium, false));
  Dated(medium + "Win32/Qel.Ex_", QDate(2005, 1, 2));
  EXPECT_TRUE(CheckPrerequisites(medium, false));

  const QString installed = Path("Bible/");
  QDir().mkpath(installed);
  // The rule for an absent program turns round with the second argument: a medium without its
  // program is refused above, an installation folder without one passes, since there is nothing
  // old to replace.
  EXPECT_TRUE(CheckPrerequisites(installed, true)) << "nothing installed yet";
  Dated(installed + "Qel.Exe", QDate(2004, 6, 1));
  EXPECT_FALSE(CheckPrerequisites(installed, true));
  // The first two boxes come from the missing program and the one of 1 January 2005. The checks
  // that passed added none, and the refusal of an installed program names its folder as well.
  EXPECT_EQ(errors_.BoxTexts(),
            QStringList({"Medium too old", "Medium too old", "Installed too old <" + installed + ">"}));
  // The workstation's start checks a medium before any installer texts are
  // read: its refusal still says something.
  InstallMessages = {};
  Dated(medium + "Win32/Qel.Ex_", QDate(2004, 6, 1));
  EXPECT_FALSE(CheckPrerequisites(medium, false));
  // The fourth box. QStringList::value gives an empty string for an index past the end, so a
  // missing box fails the comparison instead of stopping the test program.
  EXPECT_EQ(errors_.BoxTexts().value(3), "The program on this medium is too old.");
  // Run from the medium's program folder, the old installation goes to the
  // recycle bin and the folder is made again.
  SPPath = medium + "Win32/";
  // The same old Qel.Exe was refused above, when SPPath still named the fixture's own medium
  // folder.
  EXPECT_TRUE(CheckPrerequisites(installed, true));
  EXPECT_FALSE(QFile::exists(installed + "Qel.Exe"));
  EXPECT_TRUE(QDir(installed).exists());
}

TEST_F(InstallFoldersTest, PreparingClearsOnlyWhatAnInstallationMadeAndMovesModulesToTheSharedFolder) {
  HDPath = Path("Bible/");
  UDPath = Path("Data/Bible/");
  SDPath = Path("Shared/");
  for (const QString& folder : {HDPath, UDPath, SDPath}) QDir().mkpath(folder);
  // An earlier installation recorded two files; the user keeps a letter and
  // a folder of photos here; a compiled module and an empty folder.
  ASSERT_TRUE(WriteAll(HDPath + "Qel.Exe", "old"));
  ASSERT_TRUE(WriteAll(HDPath + "Messages.Eng", "old"));
  ASSERT_TRUE(WriteAll(HDPath + "Letter.txt", "mine"));
  ASSERT_TRUE(WriteAll(HDPath + "Photos/Me.jpg", "mine"));
  // Kjv and Web each hold a Text.Dat and an Xref.Dat, one folder under HDPath and one under
  // UDPath. Both end up in SDPath, whereas Photos, which holds neither file, stays where it is.
  ASSERT_TRUE(WriteAll(HDPath + "Kjv/Text.Dat", "t"));
  ASSERT_TRUE(WriteAll(HDPath + "Kjv/Xref.Dat", "x"));
  ASSERT_TRUE(WriteAll(UDPath + "Web/Text.Dat", "t"));
  ASSERT_TRUE(WriteAll(UDPath + "Web/Xref.Dat", "x"));
  QDir().mkpath(HDPath + "Empty");
  TInstallRecord earlier;
  // The record is what tells the installation's files from the reader's: Letter.txt and Photos are
  // not in it and so survive the first preparation.
  earlier.AddFile(HDPath + "Qel.Exe");
  earlier.AddFile(HDPath + "Messages.Eng");
  ASSERT_TRUE(SaveInstallRecord(HDPath, earlier));

  PrepareHDPathForInstallation({});
  PrepareUDPathForInstallation({});
  EXPECT_FALSE(QFile::exists(HDPath + "Qel.Exe"));
  EXPECT_FALSE(QFile::exists(HDPath + "Messages.Eng"));
  // Recorded files are moved to the trash, not erased. It lies under share because SetUp points
  // XDG_DATA_HOME there.
  EXPECT_TRUE(QFile::exists(Path("share/Trash/files/Qel.Exe")));
  EXPECT_EQ(ReadAll(HDPath + "Letter.txt"), "mine");
  EXPECT_EQ(ReadAll(HDPath + "Photos/Me.jpg"), "mine");
  // An empty folder goes although no record names it; there is nothing of the reader's in it to
  // lose.
  EXPECT_FALSE(QDir(HDPath + "Empty").exists());
  EXPECT_EQ(ReadAll(SDPath + "Kjv/Text.Dat"), "t");
  EXPECT_EQ(ReadAll(SDPath + "Web/Xref.Dat"), "x");
  EXPECT_FALSE(QDir(UDPath + "Web").exists());

  // A program folder the earlier installation made is cleared whole.
  TInstallRecord made;
  // AddFile vouches for a single file, AddFolder for whatever lies below the folder. That is why
  // the letter and the photos, kept in the first round, go in this one.
  made.AddFolder(HDPath);
  made.AddFolder(UDPath);
  ASSERT_TRUE(SaveInstallRecord(HDPath, made));
  PrepareHDPathForInstallation({});
  EXPECT_FALSE(QFile::exists(HDPath + "Letter.txt"));
  EXPECT_FALSE(QDir(HDPath + "Photos").exists());
  // Its record went with the old files; this run's record carries it on,
  // so that the uninstaller still knows the folders the first run made.
  EXPECT_FALSE(QFile::exists(InstallRecordFile(HDPath)));
  EXPECT_TRUE(CurrentInstallRecord().Covers(HDPath));
  // A recorded folder covers paths below it whether they exist or not: this note is not written
  // anywhere in the test. UDPath is carried over too, although only HDPath was prepared this time.
  EXPECT_TRUE(CurrentInstallRecord().Covers(UDPath + "Notes00/Note.Txt"));
}

TEST_F(InstallFoldersTest, BatchFilesRingTheThreeFoldersAndOldNamesAreMended) {
  HDPath = Path("Bible/");
  UDPath = Path("Data/");
  SDPath = Path("Shared/");
  for (const QString& folder : {HDPath, UDPath, SDPath}) QDir().mkpath(folder);
  MakeBatchFiles();
  // Compared byte by byte: an empty line, then a cd to the next folder, both ended by CR LF. The
  // quotes keep a folder name with blanks in one piece. HDPath leads to UDPath, and SDPath leads
  // back to HDPath.
  EXPECT_EQ(ReadAll(HDPath + "Go.Bat"), "\r\ncd \"" + UDPath.toUtf8() + "\"\r\n");
  EXPECT_EQ(ReadAll(SDPath + "Go.Bat"), "\r\ncd \"" + HDPath.toUtf8() + "\"\r\n");

  ASSERT_TRUE(WriteAll(HDPath + "_KJV.Bat", "x"));
  ASSERT_TRUE(WriteAll(HDPath + "Notes.012/1.Txt", "x"));
  ASSERT_TRUE(WriteAll(HDPath + "Old-Name/1.Txt", "x"));
  // Mends three kinds of names in HDPath. _KJV.Bat gets a dollar sign because there is no KJV
  // folder beside it, Notes.012 loses its dot and last digit, and the hyphen of Old-Name becomes
  // an underscore. The files inside renamed folders move along.
  PrepareDirectory();
  EXPECT_TRUE(QFile::exists(HDPath + "$KJV.Bat")) << "its module folder is missing";
  EXPECT_TRUE(QFile::exists(HDPath + "Notes01/1.Txt"));
  EXPECT_TRUE(QFile::exists(HDPath + "Old_Name/1.Txt"));
}

TEST_F(InstallFoldersTest, ContinueRefusesBadFoldersAndRecordsTheOnesItMakes) {
  InstallMessages[12] = "Not a folder";
  InstallMessages[24] = "Must differ";
  // "C:" gets a closing slash before it is judged, so the message names <C:/>. Stay means that the
  // choice was not taken and the reader has to choose again.
  EXPECT_EQ(AcceptInstallFolders({"C:", Path("Data"), Path("Shared")}, QString(), {}), TFolderChoice::Stay);
  EXPECT_EQ(AcceptInstallFolders({Path("Same"), Path("Same"), Path("Shared")}, QString(), {}),
            TFolderChoice::Stay);
  // The new folder is offered first (an empty question here), then refused.
  ASSERT_EQ(errors_.BoxTexts().size(), 3);
  EXPECT_EQ(errors_.BoxTexts()[0], "Not a folder <C:/>");
  EXPECT_EQ(errors_.BoxTexts()[2], "Must differ <" + Path("Same/") + ">");
  EXPECT_FALSE(QDir(Path("Same")).exists()) << "refused before any folder is made";

  QDir().mkpath(Path("Data/Old"));
  // The second argument names the data folder of an earlier installation. As the new data folder
  // does not exist yet, Data/Old is renamed to Data/Bible2 instead of a fresh one being made
  // beside it.
  EXPECT_EQ(AcceptInstallFolders({Path("Bible2"), Path("Data/Bible2"), Path("Shared")}, Path("Data/Old"), {}),
            TFolderChoice::Accepted);
  EXPECT_TRUE(QDir(Path("Data/Bible2")).exists()) << "the earlier data folder follows the new name";
  EXPECT_FALSE(QDir(Path("Data/Old")).exists());
  EXPECT_EQ(HDPath, Path("Bible2/"));
  // The shared folder's own path is written into a small file there, ended by CR LF, and a file of
  // the same name goes into the program folder.
  EXPECT_EQ(ReadAll(SDPath + "SDPath.Txt"), SDPath.toUtf8() + "\r\n");
  EXPECT_TRUE(QFile::exists(HDPath + "SDPath.Txt"));
  // This call made the program and the shared folder, so the record covers them whole, Qel.Exe
  // included before it is copied. The renamed data folder existed earlier and is left out, which
  // keeps the reader's data out of what the record claims.
  EXPECT_TRUE(CurrentInstallRecord().Covers(HDPath + "Qel.Exe"));
  EXPECT_TRUE(CurrentInstallRecord().Covers(SDPath));
  EXPECT_FALSE(CurrentInstallRecord().Covers(Path("Data/Bible2/"))) << "it was there before";
}

class InstallModeTest : public SetupFixture {};

TEST_F(InstallModeTest, TheDiskSpaceTextPutsTheDriveAtTheMark) {
  InstallMessages[6] = "Not enough space.";
  InstallMessages[7] = "Need";
  struct Case {
    const char* text8;
    const char* expected;
  };
  // The asterisk becomes a blank and the X: behind it the drive of the folder, so "drive *X:"
  // turns into "drive  D:" with two blanks. In " KB*" nothing follows the mark and just the blank
  // appears. A text without a mark stays as it is.
  for (const Case& c : {Case{" KB on drive *X:", "Not enough space. Need 12 KB on drive  D:"},
                        Case{" KB free", "Not enough space. Need 12 KB free"},
                        Case{" KB*", "Not enough space. Need 12 KB "}}) {
    InstallMessages[8] = QLatin1String(c.text8);
    EXPECT_EQ(DiskSpaceText("D:\\Bible\\", 12), QLatin1String(c.expected));
  }
  // The largest int32 value asks for more room than the test expects any disk to have. The refusal
  // is found in SetupOK as well as in the result.
  EXPECT_FALSE(CheckFreeSpace(Path(""), std::numeric_limits<int32_t>::max()));
  EXPECT_FALSE(SetupOK);
  // The shipped texts name no drive letter: a folder here has none.
  InstallMessages = {};
  // Takes the real texts from the source tree, so a change of their wording shows here.
  LoadInstallTexts(LoadInstallMessageFile(TestSupport::SourceDir() + "/data/Install.Msg"), "Eng");
  EXPECT_EQ(DiskSpaceText("/opt/Bible/", 12).toStdString(),
            "There is not enough free space on the disk. Free at least 12 KB more.");
}

TEST_F(InstallModeTest, SetupDelListsTheSourceOnlyOffTheDvdAndOffTheProgramFolder) {
  HDPath = Path("Bible/");
  ManualFileName = "ManEng.PDF";
  const QString running = Path("tmp/");
  QStringList lines = SetupDelLines(running);
  EXPECT_EQ(lines.size(), 10);
  EXPECT_EQ(lines[0], running + "Qel.Exe");
  EXPECT_TRUE(lines.contains(Medium() + "Qel.Exe"));
  EXPECT_TRUE(lines.contains(Medium() + "ManEng.PDF"));
  // The running Qel.Exe and the one on the medium are now the same path, and the list is one line
  // shorter than the ten above.
  EXPECT_EQ(SetupDelLines(Medium()).size(), 9) << "the program ran from the medium";
  // With a disc's program folder as the source the medium's files are left out, and two lines
  // remain.
  SPPath = "/media/cd/qel/win32/";
  EXPECT_EQ(SetupDelLines(running).size(), 2);
  // Here the source is the program folder itself; listing its files would name the freshly
  // installed program for deletion.
  SPPath = HDPath;
  EXPECT_EQ(SetupDelLines(running).size(), 2);
}

TEST_F(InstallModeTest, AnIncompleteInstallSetIsToldFileByFile) {
  HDPath = Path("Bible/");
  EXPECT_FALSE(CheckInstallFiles());
  // Each missing item gets a box of its own, in the order of the checks, and one closing box gives
  // the verdict. The list is compared whole, so a further box would fail the test too.
  EXPECT_EQ(errors_.BoxTexts(), QStringList({"Missing \"" + Medium() + "Install.Msg\" File",
                                             "Missing \"" + Medium() + "Common.801\" File",
                                             "Missing \"" + Medium() + "Language\" File",
                                             "Damaged Install Disk, Install Aborted"}));
}

// After the copy the fonts an older installation put into the program and
// user folders go; the other files stay.
TEST_F(InstallModeTest, TheCheckOfTheInstalledFilesRemovesTheProgramsOwnFonts) {
  HDPath = Path("Bible/");
  UDPath = Path("User/");
  // Keep.ttf.Txt has .ttf inside its name but not at its end, and so it stays. The Fonts folder
  // goes as a whole, not just the font in it.
  for (const char* file :
       {"Bible/Fonts/Greek.ttf", "Bible/Hebrew.ttf", "User/Old.ttf", "Bible/Keep.Txt", "User/Keep.ttf.Txt"})
    ASSERT_TRUE(WriteAll(Path(QLatin1String(file)), "x"));
  CheckInstalledFiles();
  EXPECT_FALSE(QFileInfo::exists(Path("Bible/Fonts")));
  EXPECT_FALSE(QFileInfo::exists(Path("Bible/Hebrew.ttf")));
  EXPECT_FALSE(QFileInfo::exists(Path("User/Old.ttf")));
  EXPECT_TRUE(QFileInfo::exists(Path("Bible/Keep.Txt")));
  EXPECT_TRUE(QFileInfo::exists(Path("User/Keep.ttf.Txt")));
}

TEST_F(InstallModeTest, ManualsOfTheLanguageWinOverTheEnglishOnes) {
  // The English manual stands before the German one, so picking the first file that begins with
  // Man would give the wrong one for "Deu".
  const QStringList candidates = {"/m/ManEng.PD_", "/m/AdvDeu.PD_", "/m/ManDeu.PD_", "/m/AdvEng.PD_"};
  TManualChoice choice = ChooseManuals(candidates, "Deu");
  EXPECT_EQ(choice.manual, "/m/ManDeu.PD_");
  EXPECT_EQ(choice.advanced, "/m/AdvDeu.PD_");
  // No candidate is French, so both choices fall back to English.
  choice = ChooseManuals(candidates, "Fra");
  EXPECT_EQ(choice.manual, "/m/ManEng.PD_");
  EXPECT_EQ(choice.advanced, "/m/AdvEng.PD_");
}

TEST_F(InstallModeTest, TheExpandingCopyExpandsOrCopiesAndLeavesNoHalfFile) {
  const QByteArray program = QByteArray("ELF program ").repeated(300);
  // The second argument is the last letter of the expanded name, which the underscore in the
  // packed name replaces: e for Qel.Exe here, F for ManEng.PDF further down.
  ASSERT_TRUE(WriteAll(Medium() + "Qel.Ex_", Platform::LzCompress(program, 'e')));
  ASSERT_TRUE(CopyFile(Medium() + "Qel.Ex_", Path("Qel.Exe")));
  EXPECT_EQ(ReadAll(Path("Qel.Exe")), program);
  ASSERT_TRUE(CopyFile(Medium() + "Qel.Ex_", Path("Packed.Copy")));
  QByteArray damaged = Platform::LzCompress(program, 'e');
  // Cutting 40 bytes off the end lets the copy begin well and fail on the way. The target must not
  // stay behind, as a part of a program could be taken for a whole one.
  damaged.chop(40);
  ASSERT_TRUE(WriteAll(Medium() + "Bad.Ex_", damaged));
  EXPECT_FALSE(CopyFile(Medium() + "Bad.Ex_", Path("Bad.Exe")));
  EXPECT_FALSE(QFile::exists(Path("Bad.Exe")));
  EXPECT_FALSE(CopyFile(Medium() + "Missing.Ex_", Path("Missing.Exe")));
  // The two failures are told apart: a source that opens but does not expand is an error in
  // copying, a missing one an error in opening.
  EXPECT_EQ(errors_.BoxTexts(),
            QStringList({"Error copying file \"" + Medium() + "Bad.Ex_\" to \"" + Path("Bad.Exe") + "\"",
                         "Error opening source file \"" + Medium() + "Missing.Ex_\""}));
}

TEST_F(InstallModeTest, TheUninstallEntryNamesTheFoldersAndReplacesTheOldShortcuts) {
  HDPath = Path("Bible/");
  UDPath = Path("Data/");
  SDPath = Path("Shared/");
  ProductName = "Lumvera Bible";
  InstallMessages[14] = "Lumvera Bible";
  ASSERT_TRUE(WriteAll(Path("old.desktop"), "x"));
  // The registry value leads to the old shortcut's file. Registering removes that file and then
  // leaves the value empty, so nothing points to a shortcut that is gone.
  ASSERT_TRUE(RegistryWrite("ProgramShortCut", Path("old.desktop"), false));
  RegisterLumveraBible();
  EXPECT_FALSE(QFile::exists(Path("old.desktop")));
  EXPECT_EQ(RegistryRead("DisplayName"), "Lumvera Bible 12.28");
  EXPECT_EQ(RegistryRead("InstallPath"), HDPath);
  // After the program come two names and the data and shared folders, each in quotes, so that the
  // blank in "Lumvera Bible" does not split an argument.
  EXPECT_EQ(RegistryRead("UninstallString"),
            HDPath + "QelDel.Exe \"Lumvera Bible\" \"Lumvera Bible\" \"" + UDPath + "\" \"" + SDPath + "\"");
  EXPECT_TRUE(RegistryRead("ProgramShortCut").isEmpty());
  EXPECT_EQ(GetInstallPath(), HDPath);
}

// Installing again over a reader's installation: the default desktop makes
// way for the program's own, but the windows and bookmarks the reader kept
// on it stay, on a desktop of their own beside the earlier kept ones.
TEST_F(InstallModeTest, ADesktopOfABuiltInNameIsKeptUnderANameOfItsOwn) {
  HDPath = Path("Bible/");
  UDPath = Path("Data/");
  const QString desktops = UDPath + "Desktops/";
  const QByteArray reader =
      "RunNumber=7\nDeskTop=Lumvera Bible DeskTop\nBookMark=\"KJV <John 3:16>\" KJV 26137\n";
  ASSERT_TRUE(WriteAll(desktops + "Lumvera Bible DeskTop.Usr", reader));
  ASSERT_TRUE(
      WriteAll(desktops + "Lumvera Bible DeskTop (before setup).Usr", "RunNumber=1\nDeskTop=earlier\n"));
  ASSERT_TRUE(WriteAll(desktops + "My Study.Usr", "RunNumber=2\nDeskTop=My Study\n"));
  CopyDeskTops();
  EXPECT_FALSE(QFile::exists(desktops + "Lumvera Bible DeskTop.Usr"));
  const QByteArray kept = TestSupport::ReadAll(desktops + "Lumvera Bible DeskTop (before setup 2).Usr");
  EXPECT_TRUE(kept.contains("BookMark=\"KJV <John 3:16>\" KJV 26137")) << kept.constData();
  // The DeskTop line inside the file is changed together with the file name, while the bookmark
  // line is carried over as it was.
  EXPECT_TRUE(kept.contains("DeskTop=Lumvera Bible DeskTop (before setup 2)")) << kept.constData();
  EXPECT_EQ(TestSupport::ReadAll(desktops + "Lumvera Bible DeskTop (before setup).Usr"),
            "RunNumber=1\nDeskTop=earlier\n");
  EXPECT_EQ(TestSupport::ReadAll(desktops + "My Study.Usr"), "RunNumber=2\nDeskTop=My Study\n");
  EXPECT_TRUE(errors_.boxes.shown.empty()) << errors_.BoxTexts().join("\n").toStdString();
}

TEST_F(InstallModeTest, TheTemporaryFolderIsCountedNeverEmptied) {
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(WriteAll(Path("tmp/file") + QString::number(i), "x"));
  ASSERT_TRUE(WriteAll(Path("tmp/Qel.Exe"), "x"));
  // Counts 30 of the 31 files: Qel.Exe is left out of the number. The listing below still finds
  // all 31.
  EXPECT_EQ(CleanupDirectory(Path("tmp")), 30);
  EXPECT_EQ(QDir(Path("tmp")).entryList(QDir::Files).size(), 31);
  EXPECT_TRUE(errors_.boxes.shown.empty()) << errors_.BoxTexts().join("\n").toStdString();
}

// A whole installation: the medium holds the installer texts, the language
// and common archives, a module archive, the setup program and a read-me;
// a new user installs into a temporary root with the proposed folders.
TEST_F(InstallModeTest, AMediumInstallsIntoANewRoot) {
  ASSERT_TRUE(WriteAll(Medium() + "Install.Msg", MessageBlock("ENG", "KJV", "English")));
  // The archive lands on the medium as LangENG.801; the other two get the same extension.
  Archive("LangENG", {"Messages.Eng", "helpEng.chm", "TutorEng.Chm"});
  Archive("Common", {"VIReadMe.Eng", "Paragrap.Map"});
  Archive("Kjv", {"Text.Dat", "Xref.Dat"});
  ASSERT_TRUE(WriteAll(Medium() + "QelSetup.Exe", "setup program"));
  ASSERT_TRUE(WriteAll(Medium() + "Qel.Exe", "the workstation"));
  ASSERT_TRUE(WriteAll(Medium() + "WhatsNew.Eng", "What is new"));
  ASSERT_TRUE(WriteAll(Medium() + "ManEng.PD_", Platform::LzCompress("manual", 'F')));
  SetRunningProgramFile(Medium() + "Qel.Exe");
  ASSERT_TRUE(CheckInstallFiles());

  QStringList lines = LoadInstallMessageFile(Medium() + "Install.Msg");
  const std::vector<TInstallLanguage> languages = OfferedLanguages(lines);
  ASSERT_EQ(languages.size(), 1u);
  InstallMessages = {};
  ApplyInstallLanguage(languages[0], false, lines);
  // The fixture does not put SetupOK back, and the disk space test leaves it false, so it is set
  // here before the copy.
  SetupOK = true;
  const TInstallFolders proposed = DefaultInstallFolders();
  EXPECT_EQ(proposed.program, Path("opt/Bible"));
  // Has to come before the copy: accepting the folders sets HDPath and the other paths that the
  // copy writes to.
  ASSERT_EQ(AcceptInstallFolders(proposed, proposed.data, {}), TFolderChoice::Accepted);
  // The program medium is also mounted on its own, with the advanced manual.
  Platform::FakeProgramEnvironment environment;
  environment.programFile = Medium() + "Qel.Exe";
  environment.volumes = {Path("mnt/")};
  ASSERT_TRUE(QDir().mkpath(Path("mnt/Qel/Win32")));
  ASSERT_TRUE(WriteAll(Path("mnt/Qel/Win32/AdvEng.PD_"), Platform::LzCompress("advanced", 'F')));
  // Stays in force to the end of the test. The environment is declared first and therefore
  // outlives this object, which holds its address.
  Platform::ScopedProgramEnvironment mounted(&environment);
  std::vector<int> gauge;
  RunFileCopy({[&gauge](int percent) { gauge.push_back(percent); }, {}});
  ASSERT_TRUE(SetupOK) << errors_.BoxTexts().join("\n").toStdString();
  EXPECT_EQ(gauge.back(), 100);
  EXPECT_EQ(ReadAll(HDPath + "AdvEng.PDF"), "advanced");
  EXPECT_EQ(CDPath, Path("mnt/Qel/"));

  EXPECT_EQ(ReadAll(HDPath + "Qel.Exe"), "the workstation");
  // The setup program is installed under the uninstaller's name, the one that UninstallString
  // calls.
  EXPECT_EQ(ReadAll(HDPath + "QelDel.Exe"), "setup program");
  EXPECT_TRUE(QFileInfo(HDPath + "Qel.Exe").isExecutable());
  EXPECT_TRUE(QFileInfo(HDPath + "QelDel.Exe").isExecutable());
  EXPECT_EQ(ReadAll(HDPath + "Messages.Eng"), "Messages.Eng");
  EXPECT_EQ(ReadAll(HDPath + "WhatsNew.Eng"), "What is new");
  EXPECT_EQ(ReadAll(HDPath + "ManEng.PDF"), "manual");
  EXPECT_TRUE(QFile::exists(HDPath + "Install.Msg"));
  EXPECT_FALSE(QFile::exists(Medium() + "LangENG.801")) << "an installed archive leaves the medium copy";
  QStringList queued;
  ASSERT_TRUE(LoadFromFile(queued, UDPath + "AutoLoad.Lst"));
  // The queue names the module archive alone, by its path on the medium; the language and common
  // archives are not in it.
  EXPECT_EQ(queued, QStringList({Medium() + "Kjv.801"}));

  // "QelDel.Exe" has 10 characters, so this cuts the value off before its arguments.
  EXPECT_EQ(RegistryRead("UninstallString").left(HDPath.size() + 10), HDPath + "QelDel.Exe");
  const QString menuEntry = Path("share/applications/Lumvera Bible/Lumvera Bible.desktop");
  EXPECT_EQ(RegistryRead("ProgramShortCut"), menuEntry);
  EXPECT_TRUE(ReadAll(menuEntry).contains("Qel.Exe"));
  EXPECT_EQ(ReadAll(Path("Desktop/Lumvera Bible.desktop")), ReadAll(menuEntry));
  EXPECT_TRUE(QFile::exists(Path("share/applications/Lumvera Bible/Lumvera Bible Manual.desktop")));

  const TInstallRecord record = LoadInstallRecord(HDPath);
  EXPECT_TRUE(record.Covers(HDPath + "Qel.Exe"));
  EXPECT_TRUE(record.Covers(UDPath + "AutoLoad.Lst"));
  EXPECT_TRUE(record.Covers(Path("Desktop/Lumvera Bible.desktop")));
  EXPECT_TRUE(record.Covers(Path("share/applications/Lumvera Bible/")));
  // The record covers the shortcut placed on the desktop but not the desktop folder, which belongs
  // to the user. The menu folder was made by this run and is covered whole.
  EXPECT_FALSE(record.Covers(Path("Desktop/")));

  // The medium is given as the folder the program ran from, so its Qel.Exe heads the list of files
  // to delete.
  FinishInstallFolders(Medium());
  QStringList deletions;
  ASSERT_TRUE(LoadFromFile(deletions, UDPath + "Setup.Del"));
  EXPECT_EQ(deletions.first(), Medium() + "Qel.Exe");
}

}  // namespace
