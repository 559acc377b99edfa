/*
 * Checks how the user's configuration file is read and written: single registry keys, the flags
 * saved as a group, the list of extra module folders and the language groups chosen for a medium.
 * A test usually puts known bytes in the file, calls the code and then compares returned values,
 * global flags, message boxes or the bytes on disk. The plain fixture supplies temporary user
 * folders and takes its hooks off afterwards; the one for the medium builds on it with a message
 * file and a folder that stands for the disc. Flags, paths and hooks are global, so a test that
 * changes them can affect the next one.
 */
#include "shell/Configur.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <cerrno>
#include <utility>

#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "core/StrngLst.h"
#include "editor/Spell.h"
#include "modules/BibleCtl.h"
#include "modules/DictLib.h"
#include "platform/SystemErrors.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/MessageFixture.h"
#include "tests/support/NoReadOverride.h"
#include "tests/support/TestSupport.h"

namespace {

class ConfigurTest : public ::testing::Test {
 protected:
  // The folders member is constructed before SetUp runs, so InitialConfigur already finds the
  // temporary user folders in place.
  void SetUp() override { InitialConfigur(); }
  void TearDown() override {
    // The hook set by CountSaves holds this fixture's address, so it must be gone before the
    // fixture is destroyed.
    SetSafeSaveHook({});
    SetIniRegistryReader({});
    SetRegistryFlagWriter({});
    SetSpellRegistryWriter({});
  }
  QString IniFile() const { return UserConfigurationFileName(); }
  QByteArray IniBytes() const { return TestSupport::ReadAll(IniFile()); }
  void WriteIni(const QByteArray& text) { ASSERT_TRUE(TestSupport::WriteAll(IniFile(), text)); }
  // Counts the safe saves that reach the disk.
  int CountSaves() {
    // One step of the save is counted, so a save that passes through several steps still adds one.
    // Run lets the real save go on, which is why values can be read back while counting.
    saves_ = 0;
    SetSafeSaveHook([this](TSaveStep step) {
      if (step == TSaveStep::WriteTemporary) ++saves_;
      return TSaveStepAction::Run;
    });
    return 0;
  }

  UserFolderFixture folders;
  int saves_ = 0;
};

TEST_F(ConfigurTest, RegistryKeysTakeTheirDefaultsWhenAbsent) {
  EXPECT_EQ(IniRegistryRead(QStringLiteral("ScanForQelCD")), QStringLiteral("1"));
  EXPECT_EQ(IniRegistryRead(QStringLiteral("ScanForAudioCD")), QStringLiteral("1"));
  EXPECT_EQ(IniRegistryRead(QStringLiteral("LoadDefaultDesktop")), QString());
  // The key is written in small letters here and asked for in mixed case below: key names match
  // whatever their case.
  WriteIni("[Registry]\r\nscanforqelcd=0\r\nLoadDefaultDesktop=1\r\n");
  EXPECT_EQ(IniRegistryRead(QStringLiteral("ScanForQelCD")), QStringLiteral("0"));
  EXPECT_EQ(IniRegistryRead(QStringLiteral("LoadDefaultDesktop")), QStringLiteral("1"));
}

TEST_F(ConfigurTest, UnchangedValuesAreNotRewrittenExceptTheThreeRebuildKeys) {
  WriteIni("[Registry]\r\nScanForQelCD=1\r\nRebuildSystemLibrary=1\r\n");
  CountSaves();
  IniRegistryWrite(QStringLiteral("ScanForQelCD"), QStringLiteral("1"));
  EXPECT_EQ(saves_, 0);
  // The key is absent, but it reads as its default "1", so writing "1" changes nothing and the
  // file is left alone.
  IniRegistryWrite(QStringLiteral("ScanForAudioCD"), QStringLiteral("1"));  // the default: nothing to write
  EXPECT_EQ(saves_, 0);
  // The file already holds this very value and is saved all the same. The counter runs on through
  // the test, so the real change of ScanForQelCD below brings it to 2.
  IniRegistryWrite(QStringLiteral("RebuildSystemLibrary"), QStringLiteral("1"));
  EXPECT_EQ(saves_, 1);
  IniRegistryWrite(QStringLiteral("ScanForQelCD"), QStringLiteral("0"));
  EXPECT_EQ(saves_, 2);
  EXPECT_EQ(IniRegistryRead(QStringLiteral("ScanForQelCD")), QStringLiteral("0"));
}

TEST_F(ConfigurTest, SavingTheFlagsKeepsEveryOtherSection) {
  WriteIni(
      "[Registry]\r\nScanForQelCD=0\r\n\r\n[Install]\r\nScreenReader=1\r\nStale=9\r\n\r\n"
      "[QelRefWk.Lst]\r\n0=/srv/works\r\n");
  // Loading comes first so that ScreenReader=1 from the file is in memory when the flags are
  // saved. The splash flag is set after the load, which would otherwise overwrite it.
  LoadUserConfiguration();
  EXPECT_TRUE(ScreenReader());
  DoNotShowSplashMenu = true;
  SaveUserConfiguration();
  // The [Install] section is written anew and moves to the end, so its unknown key Stale=9
  // disappears, while [Registry] and the folder list keep their text and order. InstallQelCD2HD is
  // taken from the global because its value is not fixed by this test.
  EXPECT_EQ(IniBytes(),
            QByteArray("[Registry]\r\nScanForQelCD=0\r\n\r\n[QelRefWk.Lst]\r\n0=/srv/works\r\n\r\n"
                       "[Install]\r\nScreenReader=1\r\nInstallAudioCD2HD=1\r\nInstallQelCD2HD=") +
                (InstallQelCD2HD ? "1" : "0") +
                "\r\nInstallSupplementryCDMaterial=0\r\n\r\n[Configure]\r\nDoNotShowSplashMenu=1\r\n"
                "DoNotShowTutorialMenu=1\r\nLegacyMdiApplication=0\r\n");
  // The screen reader flag is global and would stay on for later tests.
  SetScreenReader(false);
}

TEST_F(ConfigurTest, ExtraModuleFoldersMoveOutOfTheOldListFileAndEndAtTheFirstGap) {
  // The old separate list is taken over once, then deleted.
  ASSERT_TRUE(TestSupport::WriteAll(UDPath + "QelRefWk.Lst", "/srv/a/\r\n/srv/b/\r\n"));
  EXPECT_EQ(LoadAdditionalQELDirectories(), (QStringList{"/srv/a/", "/srv/b/"}));
  EXPECT_FALSE(QFile::exists(UDPath + "QelRefWk.Lst"));
  // The old file is gone by now, so the same answer shows that the first call stored the list in
  // the configuration file.
  EXPECT_EQ(LoadAdditionalQELDirectories(), (QStringList{"/srv/a/", "/srv/b/"}));

  // Keys 0, 1 and 3: the list ends at the missing key 2.
  WriteIni("[QelRefWk.Lst]\r\n0=/x/\r\n1=/y/\r\n3=/z/\r\n");
  EXPECT_EQ(LoadAdditionalQELDirectories(), (QStringList{"/x/", "/y/"}));

  // Saving replaces the whole section.
  ASSERT_TRUE(SaveAdditionalQELDirectories({"/only/"}));
  EXPECT_EQ(LoadAdditionalQELDirectories(), QStringList{"/only/"});
  // The folder under key 3 lay beyond the gap and could not be seen through the loading function,
  // so the raw bytes are searched to show that it was removed.
  EXPECT_FALSE(IniBytes().contains("/z/"));
}

TEST_F(ConfigurTest, MissingFileGivesTheDefaultFlags) {
  // These three flags start at the opposite of their defaults, so a load that left them untouched
  // would fail the test.
  DoNotShowSplashMenu = true;
  DoNotShowTutorialMenu = false;
  InstallSupplementryCDMaterial = true;
  LoadUserConfiguration();
  EXPECT_FALSE(DoNotShowSplashMenu);
  EXPECT_TRUE(DoNotShowTutorialMenu);
  EXPECT_FALSE(InstallSupplementryCDMaterial);
  EXPECT_TRUE(InstallAudioCD2HD);
  EXPECT_FALSE(LegacyMdiApplication);
}

TEST_F(ConfigurTest, FolderNamesComeBackAsWritten) {
  // A user name with letters above 127 makes the file UTF-8; an apostrophe
  // or "--" in a folder name must not become typography.
  const QString folder = QStringLiteral("/home/Zoë/O'Brien--notes/");
  IniRegistryWrite(QStringLiteral("SystemSpellingDictionaryFileName"), folder);
  // These three bytes are the UTF-8 byte order mark at the head of the file.
  EXPECT_TRUE(IniBytes().startsWith("\xEF\xBB\xBF"));
  EXPECT_EQ(IniRegistryRead(QStringLiteral("SystemSpellingDictionaryFileName")), folder);
}

TEST_F(ConfigurTest, AFailedSaveIsReportedAndTheProgramGoesOn) {
  // The advice after a failed write has a built-in text: the tests after
  // this one still get it.
  const QString savedAdvice =
      std::exchange(InstallMessages[29], QStringLiteral("Check the folder's permissions."));
  // The guard puts the advice back even when an ASSERT leaves the test early. It refers to
  // savedAdvice, which is declared before it and so outlives it.
  const auto restoreAdvice = qScopeGuard([&savedAdvice] { InstallMessages[29] = savedAdvice; });
  // A step refused by the hook is reported as an input/output error, hence EIO in the expected
  // text.
  SetSafeSaveHook([](TSaveStep) { return TSaveStepAction::Fail; });
  SaveUserConfiguration();
  ASSERT_EQ(folders.errors.BoxTexts().size(), 1);
  // An input/output error has no text of the program's own: the system's
  // text comes in the reader's language.
  EXPECT_TRUE(folders.errors.BoxTexts()[0].startsWith(
      QStringLiteral("Configur.SaveUserConfiguration. Unable to save configuration file <") + IniFile() +
      QStringLiteral("> (") + Platform::SystemErrorFromErrno(EIO).text +
      QStringLiteral(") Check the folder's permissions.")))
      << folders.errors.BoxTexts()[0].toStdString();
  // A refusal of the system says why in its words: a folder in the file's
  // place here, a full disk or a read-only folder on a reader's machine.
  SetSafeSaveHook({});
  // The failed save may have left no file at all; remove then returns false, and the second
  // condition accepts that.
  ASSERT_TRUE(QFile::remove(IniFile()) || !QFile::exists(IniFile()));
  // With a folder at the file's own path the save fails in the file system itself, without the
  // hook.
  ASSERT_TRUE(QDir().mkpath(IniFile()));
  SaveUserConfiguration();
  ASSERT_EQ(folders.errors.BoxTexts().size(), 2);
  EXPECT_TRUE(folders.errors.BoxTexts()[1].startsWith(
      QStringLiteral("Configur.SaveUserConfiguration. Unable to save configuration file <") + IniFile() +
      QStringLiteral("> (Access is denied.) Check the folder's permissions.")))
      << folders.errors.BoxTexts()[1].toStdString();
  // rmdir removes a folder only when it is empty, so this also shows that the failed save left
  // nothing inside.
  ASSERT_TRUE(QDir().rmdir(IniFile()));
}

// A User.Ini that is there but cannot be read is never replaced by the few
// keys a writer sets: the extra module folders and every other section stay.
// The reader is told once; the settings take their defaults.
TEST_F(ConfigurTest, AFileThatCannotBeReadIsNeverSavedOver) {
  const QByteArray held = "[QelRefWk.Lst]\r\n0=/data/Bibles\r\n[Registry]\r\nScanForQelCD=0\r\n";
  WriteIni(held);
  const QFileDevice::Permissions permissions = QFile::permissions(IniFile());
  ASSERT_TRUE(QFile::setPermissions(IniFile(), QFileDevice::Permissions()));
  const auto restore = qScopeGuard([&] { QFile::setPermissions(IniFile(), permissions); });
  {
    TestSupport::ScopedNoReadOverride noOverride;
    QFile probe(IniFile());
    // Permission bits do not hold back a process with the right to override them. If the probe
    // still opens the file, the situation cannot be produced, and the test is skipped instead of
    // failing.
    if (probe.open(QIODevice::ReadOnly)) GTEST_SKIP() << "this process reads a file it has no right to";
    // The file says 0, so the answer "1" can only be the default.
    EXPECT_EQ(IniRegistryRead(QStringLiteral("ScanForQelCD")), QStringLiteral("1"));
    SaveUserConfiguration();
    IniRegistryWrite(QStringLiteral("LoadDefaultDesktop"), QStringLiteral("1"));
    EXPECT_FALSE(SaveAdditionalQELDirectories({QStringLiteral("/elsewhere")}));
  }
  EXPECT_EQ(IniBytes(), held);
  const QStringList boxes = folders.errors.BoxTexts();
  // Four calls have met the unreadable file by now, one read and three attempts to save, yet one
  // box is expected.
  ASSERT_EQ(boxes.size(), 1) << boxes.join(u'|').toStdString();
  EXPECT_TRUE(boxes[0].contains(QStringLiteral("> could not be read (")) && boxes[0].contains(IniFile()))
      << boxes[0].toStdString();
}

TEST_F(ConfigurTest, UserIniLogCopiesTheFileIntoTheLog) {
  WriteIni("[Registry]\r\nScanForQelCD=0\r\n");
  UserIniLog(QStringLiteral("IniFile"));
  const QStringList log = folders.errors.LogLines();
  ASSERT_GE(log.size(), 3);
  // The log gets a heading made of the label and the file name, then the file's lines without
  // their line ends. The size check above keeps the start of this slice from going negative.
  EXPECT_EQ(log.mid(log.size() - 3),
            (QStringList{QStringLiteral("IniFile <") + IniFile() + QStringLiteral(">"),
                         QStringLiteral("[Registry]"), QStringLiteral("ScanForQelCD=0")}));
  // The key joins the given name and the bare file name with an underscore; the folder part of the
  // backslash path is dropped.
  EXPECT_EQ(GetFileNameKey(QStringLiteral("C:\\Spell\\Eng.Dct"), QStringLiteral("CreationDate")),
            QStringLiteral("CreationDate_Eng.Dct"));
}

TEST_F(ConfigurTest, LoadingOrConfirmingTheFlagsDescribesTheSystemInTheCatalogue) {
  for (const bool confirm : {false, true}) {
    // Each pass gets its own catalogue object, so the entry made by loading the flags is not
    // simply found again in the object used for confirming them.
    BibleCtl = std::make_unique<TBibleCtl>();
    if (confirm) {
      ConfigureUserSystemAccept(TUserSystemChoices{});
    } else {
      LoadUserConfiguration();
    }
    ASSERT_TRUE(BibleCtl->FindModule(QStringLiteral("&SYSTEM"))) << confirm;
    EXPECT_FALSE(BibleCtl->GetModuleTitle().isEmpty()) << confirm;
    BibleCtl->EndAccess();
    BibleCtl.reset();
  }
}

// ---- The medium's language groups ------------------------------------------------

class CDOptionTest : public ConfigurTest {
 protected:
  // The base SetUp has to run first, since the message file goes into HDPath. Section 24 carries
  // the folder names of the language groups, and it must be loaded before the group functions are
  // called.
  void SetUp() override {
    ConfigurTest::SetUp();
    TestSupport::MessageFixture messages;
    messages.sections[24] = MediumGroupFoldersMessage();
    ASSERT_TRUE(messages.Write(HDPath + QStringLiteral("Messages.Eng")));
    ASSERT_EQ(LoadMessages(HDPath + QStringLiteral("Messages.Eng")), lmLoaded);
    savedLanguage_ = Opt.language;
    CDPath = folders.Root() + QStringLiteral("Medium/");
  }
  void TearDown() override {
    // Accepting the choices fills these globals. They are emptied so that the next test starts
    // without a medium or chosen groups.
    CDPath.clear();
    CDPathCount = 0;
    CDGroupFolders = {};
    Opt.language = savedLanguage_;
    FinalMsgs();
    ConfigurTest::TearDown();
  }
  void OnMedium(std::initializer_list<const char*> folders) {
    // A group counts as being on the medium when its folder exists under CDPath, so empty folders
    // are enough.
    for (const char* folder : folders) ASSERT_TRUE(QDir().mkpath(CDPath + QLatin1String(folder)));
  }
  QStringList Chosen() const {
    QStringList chosen;
    // The chosen groups stand at entries 1 to CDPathCount. Entry 0 is left out here because it
    // repeats a group instead of adding one.
    for (int entry = 1; entry <= CDPathCount; ++entry) chosen << CDGroupFolders[entry];
    return chosen;
  }
  QString savedLanguage_;
};

TEST_F(CDOptionTest, TheOnlyGroupOnTheMediumIsTakenWithoutAsking) {
  OnMedium({"BibleFre"});
  WriteIni("[CDOption]\r\nCDOptFrench=0\r\n");
  const TCDGroupChoices choices = CDOptionDefaults();
  EXPECT_TRUE(choices.chooseAtOnce);
  // French, at index 2, is ticked although the file says CDOptFrench=0: a stored refusal does not
  // count when there is no other group to take.
  EXPECT_TRUE(choices.checked[2]);
  EXPECT_FALSE(choices.enabled[0]) << "no English folder on the medium";
  CDOptionAccept(choices);
  EXPECT_EQ(Chosen(), QStringList{QStringLiteral("BibleFre")});
  EXPECT_EQ(CDGroupFolders[0], QStringLiteral("BibleFre"));
}

TEST_F(CDOptionTest, TheUsersLanguageComesFirstAndNothingChosenTakesTheFirstGroupOnTheMedium) {
  OnMedium({"BibleEng", "BibleDut", "BibleGer"});
  Opt.language = QStringLiteral("dut");
  TCDGroupChoices choices = CDOptionDefaults();
  EXPECT_FALSE(choices.chooseAtOnce);
  choices.checked[3] = false;  // German off
  CDOptionAccept(choices);
  // English is index 0 and Dutch index 1, so table order would put English first; Dutch leads
  // because it is the user's language. German is on the medium but was unticked.
  EXPECT_EQ(Chosen(), (QStringList{QStringLiteral("BibleDut"), QStringLiteral("BibleEng")}));

  choices.checked = {};
  CDOptionAccept(choices);
  // With nothing ticked the fallback goes by table order and not by the user's language: English
  // is taken although the language is still "dut".
  EXPECT_EQ(Chosen(), QStringList{QStringLiteral("BibleEng")});
}

TEST_F(CDOptionTest, OnlyTheGroupsOnTheMediumAreStored) {
  OnMedium({"BibleEng", "BibleDut"});
  WriteIni("[CDOption]\r\nCDOptAsia=0\r\nCDOptDutch=1\r\n");
  TCDGroupChoices choices = CDOptionDefaults();
  EXPECT_FALSE(choices.checked[7]) << "Asia is not on the medium";
  choices.checked[1] = false;
  CDOptionAccept(choices);
  const QByteArray ini = IniBytes();
  EXPECT_TRUE(ini.contains("CDOptAsia=0")) << "a group missing on the medium keeps its choice";
  EXPECT_TRUE(ini.contains("CDOptDutch=0"));
  // English had no key in the file and was never ticked by the test, so a group found on the
  // medium without a stored choice starts as chosen.
  EXPECT_TRUE(ini.contains("CDOptEnglish=1"));
  // German is neither on the medium nor in the file, and accepting the choices must not create a
  // key for it.
  EXPECT_FALSE(ini.contains("CDOptGerman"));
}

}  // namespace
