// QelSetup: the installer's decisions and hand-overs, the uninstaller on an
// installation made by install mode, and the routines beneath them.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QtEndian>

#include <csignal>
#include <functional>

#include "core/StrngLst.h"
#include "install/Language.h"
#include "install/SetupCopy.h"
#include "install/SetupDirs.h"
#include "platform/LzExpand.h"
#include "setup/FontName.h"
#include "setup/Installer.h"
#include "setup/Setup.h"
#include "setup/SetupSys.h"
#include "setup/Uninstaller.h"
#include "tests/install/SetupFixture.h"

using TestSupport::ReadAll;

namespace {

// Makes the folders above the file first, so tests can write to paths that do not exist yet, even
// after the medium was removed.
bool Write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  return TestSupport::WriteAll(path, bytes);
}

// The starts the setup asks for, recorded instead of run.
struct Starts {
  struct Start {
    QString program;
    QStringList arguments;
    QString folder;
  };
  std::vector<Start> started;
  std::vector<Start> waited;
  // The functions keep a pointer to this object, so it must outlive the starters it gives out.
  // runInstallMode stays unset here; a test that sets it makes the setup wait for install mode
  // instead of merely starting it.
  SetupSys::TStarter Starter() {
    SetupSys::TStarter starter;
    starter.start = [this](const QString& program, const QStringList& arguments, const QString& folder) {
      started.push_back({program, arguments, folder});
      // Counts as a successful start. A failing starter answers with a small error number instead,
      // such as the 2 used further down.
      return 33;
    };
    starter.runAndWait = [this](const QString& program, const QStringList& arguments) {
      waited.push_back({program, arguments, QString()});
      return true;
    };
    return starter;
  }
};

class SetupProgram : public SetupFixture {
 protected:
  void SetUp() override {
    SetupFixture::SetUp();
    // The result is null when the variable was not set at all, which is how TearDown tells
    // unsetting it from restoring an empty value.
    oldTemp_ = qgetenv("TMPDIR");
    QDir().mkpath(Path("tmp"));
    // Expanded programs go to the temporary folder; pointing it into the fixture's own folder lets
    // tests look at them there.
    qputenv("TMPDIR", Path("tmp").toLocal8Bit());
  }
  void TearDown() override {
    if (oldTemp_.isNull()) {
      qunsetenv("TMPDIR");
    } else {
      qputenv("TMPDIR", oldTemp_);
    }
    SetupFixture::TearDown();
  }

  // Lays out the least that counts as a full install set. With compressed, the program lies there
  // as Qel.Ex_ and must be expanded before it can run. A failed ASSERT leaves only this helper,
  // not the calling test.
  void InstallSet(bool compressed) {
    ASSERT_TRUE(Write(Medium() + "Install.Msg", MessageBlock("ENG", "KJV", "English")));
    ASSERT_TRUE(Write(Medium() + "Common.801", "c"));
    ASSERT_TRUE(Write(Medium() + "LangENG.801", "l"));
    ASSERT_TRUE(Write(Medium() + "RApi.Dl_", Platform::LzCompress("rapi")));
    if (compressed) {
      ASSERT_TRUE(Write(Medium() + "Qel.Ex_", Platform::LzCompress("the workstation", 'e')));
    } else {
      ASSERT_TRUE(Write(Medium() + "Qel.Exe", "the workstation"));
    }
  }

  // Writes the entry an installation leaves behind. The UninstallString holds the uninstaller's
  // path and four quoted arguments, of which the third is the data folder and the fourth the
  // shared folder; the installed folders are found again from this entry.
  void Registered(const QString& displayName, const QString& programFolder, const QString& dataFolder) {
    ASSERT_TRUE(store_.WriteString(Platform::RegistryRoot::CurrentUser, SetupSys::UninstallKey(),
                                   "DisplayName", displayName));
    ASSERT_TRUE(store_.WriteString(Platform::RegistryRoot::CurrentUser, SetupSys::UninstallKey(),
                                   "UninstallString",
                                   programFolder + "QelDel.Exe \"Lumvera Bible\" \"Lumvera Bible\" \"" +
                                       dataFolder + "\" \"" + Path("Shared/") + "\""));
  }

  Starts starts_;

 private:
  QByteArray oldTemp_;
};

TEST_F(SetupProgram, SystemLayerTokensNamesAndTheUninstallEntry) {
  // Tokens count from 1, quotes hold blanks together and are dropped, and two blanks in a row
  // separate only once. Asking past the end gives an empty string.
  EXPECT_EQ(SetupSys::Token("a \"b c\"  d", 2), "b c");
  EXPECT_EQ(SetupSys::Token("a \"b c\"  d", 3), "d");
  EXPECT_EQ(SetupSys::Token("a", 2), "");
  // Angle brackets turn into square ones, other forbidden characters into underscores, and the
  // slashes of the path stay.
  EXPECT_EQ(SetupSys::CreateValidFileName("/x/a<b>c:d\"e|f%g"), "/x/a[b]c_d_e_f_g");
  Registered("Lumvera Bible 12.28", Path("Bible/"), Path("Data/"));
  EXPECT_EQ(SetupSys::GetInstallPath(), Path("Bible/"));
  EXPECT_EQ(SetupSys::GetUninstallDataPath(), Path("Data/"));
  // The line holding only the old DOS end-of-file character must not come back as a line of text.
  ASSERT_TRUE(Write(Path("list.txt"), "one\r\ntwo\r\n\x1A\r\n"));
  QStringList lines;
  ASSERT_TRUE(SetupSys::LoadTextFile(lines, Path("list.txt")));
  EXPECT_EQ(lines, QStringList({"one", "two"}));
  EXPECT_TRUE(SetupSys::ReadWriteAccess(Path("")));
  EXPECT_FALSE(SetupSys::ReadWriteAccess(Path("missing")));
}

TEST_F(SetupProgram, VersionNumbersAndModuleArchives) {
  struct Case {
    const char* name;
    int number;
  };
  for (const Case& c : {Case{"Lumvera Bible 12.28", 12280000}, Case{"Bible 7.1", 71000000},
                        Case{"Bible 7.123.456", 7123456}, Case{"Bible 8.00.1", 80010000}, Case{"Bible", 0}}) {
    // The dots drop out and zeros may follow on the right: 12.28 gives 12280000 and 8.00.1 gives
    // 80010000, while the seven digits of 7.123.456 stand as they are. A name without a number
    // gives 0.
    EXPECT_EQ(Installer::VersionNumber(QLatin1String(c.name)), c.number) << c.name;
  }
  // Nine files of which two are modules to load: Web.102 is left out beside Web.101, and so are
  // the language, common, beta, install and hidden archives and the text file.
  for (const char* name : {"Kjv.801", "Web.101", "Web.102", "LangENG.801", "Common.801", "BetaEng.801",
                           "install.801", ".hidden.801", "Notes.txt"}) {
    ASSERT_TRUE(Write(Medium() + name, "x"));
  }
  QStringList archives = Installer::ModuleArchives(Medium());
  archives.sort();
  EXPECT_EQ(archives, QStringList({Medium() + "Kjv.801", Medium() + "Web.101"}));
}

// True means the caller should go on to install. False covers both a refusal, which shows a box,
// and a finished hand-over, which starts the installed program. The stages build on each other's
// files and registry entries, so their order matters.
TEST_F(SetupProgram, TheInstalledVersionDecidesBetweenInstallingAndHandingOver) {
  // Nothing installed: the install set decides.
  EXPECT_FALSE(Installer::CheckInstalledVersion(Medium(), starts_.Starter()));
  // No empty placeholders, and the two download addresses apart.
  const QString missing = errors_.BoxTexts().last();
  EXPECT_FALSE(missing.contains("<>")) << missing.toStdString();
  EXPECT_EQ(missing.count('<'), missing.count('>')) << missing.toStdString();
  EXPECT_TRUE(missing.startsWith("Program install files missing (2)")) << missing.toStdString();
  EXPECT_FALSE(missing.contains("download/http")) << missing.toStdString();
  EXPECT_TRUE(missing.contains("/download or https://")) << missing.toStdString();
  InstallSet(true);
  EXPECT_TRUE(Installer::CheckInstalledVersion(Medium(), starts_.Starter()));

  // An old version on the computer: only a full medium installs.
  Registered("Lumvera Bible 7.123.456", Path("Bible/"), Path("Data/"));
  EXPECT_TRUE(Installer::CheckInstalledVersion(Medium(), starts_.Starter()));
  // Without the message file the medium is no full install set, which leaves only the installed
  // program to take modules, and that one is too old.
  QFile::remove(Medium() + "Install.Msg");
  EXPECT_FALSE(Installer::CheckInstalledVersion(Medium(), starts_.Starter()));
  EXPECT_TRUE(
      errors_.BoxTexts().last().startsWith("Current Lumvera Bible Program too old to install modules."));

  // A current installation and a medium of modules only: hand-over.
  QDir(Medium()).removeRecursively();
  for (const char* name : {"Kjv.801", "Web.101"}) ASSERT_TRUE(Write(Medium() + name, "x"));
  ASSERT_TRUE(Write(Path("Bible/Qel.Exe"), "program"));
  QDir().mkpath(Path("Data"));
  Registered("Lumvera Bible 12.28", Path("Bible/"), Path("Data/"));
  EXPECT_FALSE(Installer::CheckInstalledVersion(Medium(), starts_.Starter()));
  QStringList lines;
  ASSERT_TRUE(SetupSys::LoadTextFile(lines, Path("Data/AutoLoad.Lst")));
  // One line for each of the two archives, then the closing line. The installed program finds its
  // work in this file, which is why it is started without arguments.
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines.last(), "Setup 2.0");
  EXPECT_TRUE(lines.contains(Medium() + "Kjv.801"));
  EXPECT_TRUE(ReadAll(Path("Data/AutoLoad.Lst")).endsWith("Setup 2.0\r\n"));
  ASSERT_EQ(starts_.started.size(), 1u);
  EXPECT_EQ(starts_.started[0].program, Path("Bible/Qel.Exe"));
  EXPECT_TRUE(starts_.started[0].arguments.isEmpty());

  // Installed entry, but no program and no install set.
  QFile::remove(Path("Bible/Qel.Exe"));
  // The registry entry still names the folder, so this is reported as a broken installation and
  // not as a missing one.
  EXPECT_FALSE(Installer::CheckInstalledVersion(Medium(), starts_.Starter()));
  EXPECT_TRUE(
      errors_.BoxTexts().last().startsWith("Program not properly installed. Download latest program from "));
}

// A script that installs tells a failed run from its exit status.
TEST_F(SetupProgram, AFailedInstallExitsWithAFailure) {
  // No install set on the medium.
  EXPECT_EQ(SetupMain(Medium() + "QelSetup.Exe", {}, starts_.Starter()), 1);
  EXPECT_TRUE(errors_.BoxTexts().last().startsWith("Program install files missing"))
      << errors_.BoxTexts().join('\n').toStdString();
  EXPECT_TRUE(starts_.started.empty());

  // The program cannot be started.
  InstallSet(false);
  SetupSys::TStarter failing = starts_.Starter();
  // Replaces only this copy's start function, so the failed attempt is not recorded and the count
  // below is 1 after the successful run.
  failing.start = [](const QString&, const QStringList&, const QString&) { return 2; };
  EXPECT_EQ(SetupMain(Medium() + "QelSetup.Exe", {}, failing), 1);
  EXPECT_TRUE(errors_.BoxTexts().last().startsWith("2-File was not found. "))
      << errors_.BoxTexts().join('\n').toStdString();

  // Started: success.
  EXPECT_EQ(SetupMain(Medium() + "QelSetup.Exe", {}, starts_.Starter()), 0);
  EXPECT_EQ(starts_.started.size(), 1u);

  // Over an installed workstation that is running: it is to be closed first.
  const QString sleeper = QStandardPaths::findExecutable(QStringLiteral("sleep"));
  ASSERT_FALSE(sleeper.isEmpty());
  QDir().mkpath(Path("Bible"));
  // A copy of sleep under the workstation's name gives a real process that runs from the installed
  // program file, which is what the check for a running workstation must find.
  ASSERT_TRUE(QFile::copy(sleeper, Path("Bible/Qel.Exe")));
  Registered("Lumvera Bible 12.28", Path("Bible/"), Path("Data/"));
  QProcess workstation;
  workstation.start(Path("Bible/Qel.Exe"), {QStringLiteral("60")});
  ASSERT_TRUE(workstation.waitForStarted());
  EXPECT_EQ(SetupMain(Medium() + "QelSetup.Exe", {}, starts_.Starter()), 1);
  EXPECT_EQ(errors_.BoxTexts().last(), "Lumvera Bible is running. Close it, then start the setup again.");
  // Still 1: the setup stopped before it started anything.
  EXPECT_EQ(starts_.started.size(), 1u);
  workstation.kill();
  // Waits until the process is really gone; otherwise the next run could still find it.
  ASSERT_TRUE(workstation.waitForFinished());
  EXPECT_EQ(SetupMain(Medium() + "QelSetup.Exe", {}, starts_.Starter()), 0);
  EXPECT_EQ(starts_.started.size(), 2u);
}

// Run by a script, the setup waits for install mode and passes on whether
// the installation succeeded; a handed-over workstation is still only
// started.
TEST_F(SetupProgram, AnUnattendedSetupExitsAsInstallModeEnded) {
  InstallSet(false);
  // Captured by reference, so changing it between the calls changes what the same starter answers.
  int installModeStatus = 1;
  std::vector<QStringList> ran;
  SetupSys::TStarter waiting = starts_.Starter();
  waiting.runInstallMode = [&](const QString& program, const QStringList& arguments, const QString&) {
    ran.push_back(QStringList{program} + arguments);
    return installModeStatus;
  };
  EXPECT_EQ(SetupMain(Medium() + "QelSetup.Exe", {}, waiting), 1) << "install mode failed";
  ASSERT_EQ(ran.size(), 1u);
  // Install mode is the program on the medium, with the medium's folder as its one argument.
  EXPECT_EQ(ran[0], QStringList({Medium() + "Qel.Exe", Medium()}));
  EXPECT_TRUE(starts_.started.empty());
  installModeStatus = 0;
  EXPECT_EQ(SetupMain(Medium() + "QelSetup.Exe", {}, waiting), 0);
  // A negative status means that install mode could not be started; its number without the sign
  // picks the error text, and the setup exits with 1.
  installModeStatus = -2;
  EXPECT_EQ(SetupMain(Medium() + "QelSetup.Exe", {}, waiting), 1);
  EXPECT_TRUE(errors_.BoxTexts().last().startsWith("2-File was not found. "));

  QDir(Medium()).removeRecursively();
  ASSERT_TRUE(Write(Medium() + "Kjv.801", "x"));
  ASSERT_TRUE(Write(Path("Bible/Qel.Exe"), "program"));
  QDir().mkpath(Path("Data"));
  Registered("Lumvera Bible 12.28", Path("Bible/"), Path("Data/"));
  EXPECT_EQ(SetupMain(Medium() + "QelSetup.Exe", {}, waiting), 0);
  // The three runs are the ones from before. The hand-over went through start, so the setup did
  // not wait for the workstation.
  EXPECT_EQ(ran.size(), 3u);
  ASSERT_EQ(starts_.started.size(), 1u);
  EXPECT_EQ(starts_.started[0].program, Path("Bible/Qel.Exe"));
}

// A script that ends the waiting setup (SIGTERM) ends install mode too: the
// request is passed on, the setup waits for install mode's ordered end and
// gives its status, and a later request ends the setup at once again.
TEST_F(SetupProgram, ARequestToEndTheWaitingSetupIsPassedOnToInstallMode) {
  const QString started = Path("started");
  const QString program = Path("InstallMode.sh");
  // The script sets its trap before it creates the file named by its argument, so that file says
  // it is ready for the signal. It loops for about 30 seconds in steps of 0.1, because a shell
  // runs a trap only once its current command has ended. Status 3 can only come from the trap.
  ASSERT_TRUE(Write(program,
                    "#!/bin/sh\n"
                    "trap 'echo ended > \"$1.end\"; exit 3' TERM\n"
                    ": > \"$1\"\n"
                    "i=0; while [ $i -lt 300 ]; do sleep 0.1; i=$((i+1)); done\n"));
  ASSERT_TRUE(QFile(program).setPermissions(QFile::permissions(program) | QFileDevice::ExeOwner));
  QElapsedTimer waited;
  waited.start();
  // Looks for the script's file every 10 ms and raises the signal once it is there. After 20
  // seconds it gives up; the script then runs to its own end and the checks below fail instead of
  // the test hanging.
  std::function<void()> endOnceStarted;
  endOnceStarted = [&] {
    if (QFile::exists(started)) {
      ::raise(SIGTERM);
    } else if (!waited.hasExpired(20000)) {
      QTimer::singleShot(10, qApp, endOnceStarted);
    }
  };
  QTimer::singleShot(10, qApp, endOnceStarted);
  // Blocks until the script ends, so the timer above can only fire if the event loop runs during
  // the wait.
  const int status = SetupSys::SystemStarter(true).runInstallMode(program, {started}, Path(""));
  EXPECT_EQ(status, 3) << "install mode's own status after its end";
  EXPECT_EQ(ReadAll(started + ".end"), "ended\n");
  EXPECT_LT(waited.elapsed(), 20000) << "install mode ran to its own end";
  // Passing null as the new action only asks for the present one. The default must be back, or a
  // later SIGTERM would no longer end the process.
  struct sigaction now {};
  ASSERT_EQ(::sigaction(SIGTERM, nullptr, &now), 0);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

TEST_F(SetupProgram, ACompressedProgramIsExpandedAndStartedInInstallMode) {
  InstallSet(true);
  EXPECT_EQ(SetupMain(Medium() + "QelSetup.Exe", {}, starts_.Starter()), 0);
  ASSERT_EQ(starts_.started.size(), 1u);
  // The program is expanded to the temporary folder and started from there, while its argument
  // still names the medium that holds the files to install.
  EXPECT_EQ(starts_.started[0].program, Path("tmp/Qel.Exe"));
  EXPECT_EQ(starts_.started[0].arguments, QStringList({Medium()}));
  EXPECT_EQ(starts_.started[0].folder, Path("tmp"));
  EXPECT_EQ(ReadAll(Path("tmp/Qel.Exe")), "the workstation");
  EXPECT_TRUE(QFileInfo(Path("tmp/Qel.Exe")).isExecutable());
  // The library is expanded next to the program under its full name.
  EXPECT_EQ(ReadAll(Path("tmp/Rapi.DLL")), "rapi");

  // Started by autorun while a newer program is installed: nothing happens.
  ASSERT_TRUE(Write(Path("Bible/Qel.Exe"), "newer"));
  QFile(Medium() + "Qel.Ex_")
      .setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime);
  Registered("Lumvera Bible 12.28", Path("Bible/"), Path("Data/"));
  // Exits with 0 although nothing is started, since leaving a newer program alone is no failure.
  EXPECT_EQ(SetupMain(Medium() + "QelSetup.Exe", {"AUTORUN"}, starts_.Starter()), 0);
  EXPECT_EQ(starts_.started.size(), 1u);
  // The same state without the autorun argument does start install mode, so a user can still
  // install over a newer program.
  EXPECT_EQ(SetupMain(Medium() + "QelSetup.Exe", {}, starts_.Starter()), 0);
  EXPECT_EQ(starts_.started.size(), 2u);
}

TEST_F(SetupProgram, AFontsFullNameIsReadFromItsNameTable) {
  // A font with a 'name' table of two records: a Mac one and the US
  // English full name.
  const auto word = [](QByteArray& b, quint16 v) { b.append(char(v >> 8)).append(char(v & 0xFF)); };
  // Font files store numbers with the high byte first, so the high word goes first as well.
  const auto dword = [&word](QByteArray& b, quint32 v) {
    word(b, quint16(v >> 16));
    word(b, quint16(v));
  };
  const QString full = "Qel Greek";
  QByteArray utf16;
  for (QChar c : full) word(utf16, c.unicode());
  QByteArray font;
  dword(font, 0x00010000);
  word(font, 2);  // tables
  word(font, 0), word(font, 0), word(font, 0);
  // The header takes 12 bytes and each of the two directory entries 16, so the name table begins
  // at byte 44.
  const quint32 nameAt = 12 + 2 * 16;
  // An unrelated entry comes first, so the reader has to search the directory by tag.
  font.append("head");
  dword(font, 0), dword(font, 0), dword(font, 0);
  font.append("name");
  dword(font, 0), dword(font, nameAt), dword(font, 100);
  // Format 0, two records, and the texts 30 bytes into the table: 6 for this head and 12 for each
  // record.
  word(font, 0), word(font, 2), word(font, 6 + 2 * 12);
  // Platform 1 with name number 4, the full name: 3 bytes at offset 0, the text "Mac". A reader
  // that took the first full name would return this one.
  word(font, 1), word(font, 0), word(font, 0), word(font, 4), word(font, 3), word(font, 0);
  // Platform 3, encoding 1 and language 0x0409 mark the US English name: 18 bytes for nine UTF-16
  // characters, starting at offset 3, just behind "Mac".
  word(font, 3), word(font, 1), word(font, 0x0409), word(font, 4), word(font, quint16(utf16.size())),
      word(font, 3);
  font.append("Mac");
  font.append(utf16);
  ASSERT_TRUE(Write(Path("greek.ttf"), font));
  EXPECT_EQ(GetTrueTypeFontName(Path("greek.ttf")), full);
  // Cut at 40 bytes the file ends inside the directory entry for the name table, so the reader
  // must give an empty name and not read past the end.
  ASSERT_TRUE(Write(Path("short.ttf"), font.left(40)));
  EXPECT_EQ(GetTrueTypeFontName(Path("short.ttf")), "");
  EXPECT_EQ(GetTrueTypeFontName(Path("missing.ttf")), "");
}

// Install mode installs from a medium; the uninstaller copied into the
// program folder takes away all it made and nothing else.
TEST_F(SetupProgram, TheUninstallerTakesAwayWhatTheInstallationMadeAndNothingElse) {
  ASSERT_TRUE(Write(Medium() + "Install.Msg", MessageBlock("ENG", "KJV", "English")));
  Archive("LangENG", {"Messages.Eng", "helpEng.chm", "TutorEng.Chm"});
  Archive("Common", {"VIReadMe.Eng", "Paragrap.Map", "WhatsNew.Eng"});
  ASSERT_TRUE(Write(Medium() + "QelSetup.Exe", "setup program"));
  ASSERT_TRUE(Write(Medium() + "Qel.Exe", "the workstation"));
  // The test program does not lie on the medium, so install mode is told to take the medium's
  // Qel.Exe as the running program.
  SetRunningProgramFile(Medium() + "Qel.Exe");
  // The user already keeps a shared folder with a file of their own, and a
  // desktop.
  ASSERT_TRUE(Write(Path("Shared/Mine.txt"), "mine"));
  ASSERT_TRUE(Write(Path("Desktop/Other.desktop"), "other"));
  QStringList lines = LoadInstallMessageFile(Medium() + "Install.Msg");
  InstallMessages = {};
  ApplyInstallLanguage(OfferedLanguages(lines)[0], false, lines);
  // SetupOK is shared state: it is set before the copying and read after it to learn whether any
  // step failed.
  SetupOK = true;
  TInstallFolders folders = DefaultInstallFolders();
  // Points the shared folder at the one that already holds the user's file, so the uninstaller has
  // to tell its own files from that one.
  folders.shared = Path("Shared");
  ASSERT_EQ(AcceptInstallFolders(folders, folders.data, {}), TFolderChoice::Accepted);
  RunFileCopy({});
  ASSERT_TRUE(SetupOK) << errors_.BoxTexts().join("\n").toStdString();
  const QString program = HDPath;
  ASSERT_TRUE(QFile::exists(program + "QelDel.Exe"));
  ASSERT_TRUE(QFile::exists(Path("Desktop/Lumvera Bible.desktop")));
  const QString uninstall = SetupSys::RegistryRead("UninstallString");
  ASSERT_FALSE(uninstall.isEmpty());

  // Cancel changes nothing.
  errors_.boxes.answers = {Platform::kAnswerCancel};
  // Token 1 is the uninstaller itself; tokens 2 to 5 are the arguments the registered command
  // would pass to it. They are read now, because a successful run removes the entry.
  const QStringList arguments = {SetupSys::Token(uninstall, 2), SetupSys::Token(uninstall, 3),
                                 SetupSys::Token(uninstall, 4), SetupSys::Token(uninstall, 5)};
  // Cancelling is the user's choice and no failure, hence 0.
  EXPECT_EQ(SetupMain(program + "QelDel.Exe", arguments, starts_.Starter()), 0);
  EXPECT_TRUE(QFile::exists(program + "Qel.Exe"));

  // While the workstation runs it would write its data back when it ends:
  // the uninstaller asks for it to be closed and changes nothing.
  const QString sleeper = QStandardPaths::findExecutable(QStringLiteral("sleep"));
  ASSERT_FALSE(sleeper.isEmpty());
  // The installed Qel.Exe is only text and cannot run, so sleep takes its place. The old file must
  // go first, because QFile::copy does not overwrite.
  ASSERT_TRUE(QFile::remove(program + "Qel.Exe"));
  ASSERT_TRUE(QFile::copy(sleeper, program + "Qel.Exe"));
  QProcess workstation;
  workstation.start(program + "Qel.Exe", {QStringLiteral("60")});
  ASSERT_TRUE(workstation.waitForStarted());
  EXPECT_EQ(SetupMain(program + "QelDel.Exe", arguments, starts_.Starter()), 1);
  EXPECT_EQ(errors_.BoxTexts().last(),
            "Lumvera Bible is running. Close it, then uninstall the program again.");
  // The refusal comes before the first change: nothing was unregistered, and the data folder and
  // registry entry are still there.
  EXPECT_TRUE(starts_.waited.empty());
  EXPECT_TRUE(QDir(UDPath).exists());
  EXPECT_FALSE(SetupSys::RegistryRead("UninstallString").isEmpty());
  workstation.kill();
  ASSERT_TRUE(workstation.waitForFinished());

  EXPECT_EQ(SetupMain(program + "QelDel.Exe", arguments, starts_.Starter()), 0)
      << errors_.BoxTexts().join("\n").toStdString();
  // One program was run and waited for, with /unregserver as its only argument.
  ASSERT_EQ(starts_.waited.size(), 1u);
  EXPECT_EQ(starts_.waited[0].arguments, QStringList({"/unregserver"}));
  // The whole folder goes, including the uninstaller's own file and the Qel.Exe that this test
  // swapped in.
  EXPECT_FALSE(QDir(program).exists());
  EXPECT_FALSE(QDir(UDPath).exists());
  EXPECT_FALSE(QFile::exists(Path("Desktop/Lumvera Bible.desktop")));
  EXPECT_FALSE(QDir(Path("share/applications/Lumvera Bible")).exists());
  EXPECT_TRUE(SetupSys::RegistryRead("UninstallString").isEmpty());
  // The key itself must be gone from this root, not just its values.
  EXPECT_FALSE(store_.KeyExists(Platform::RegistryRoot::LocalMachine, SetupSys::UninstallKey()));
  // What the installation did not make stays.
  EXPECT_EQ(ReadAll(Path("Shared/Mine.txt")), "mine");
  EXPECT_EQ(ReadAll(Path("Desktop/Other.desktop")), "other");
  EXPECT_EQ(errors_.BoxTexts().last(), "Program uninstalled.");
}

}  // namespace
