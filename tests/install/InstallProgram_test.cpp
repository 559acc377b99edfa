// The workstation installs itself and goes again: the setup program is
// started from a medium made by scripts/make_medium.py (installer texts,
// language and common archives, the compiled King James Version as a module
// archive, the workstation itself); the workstation installs into a temporary root as a
// new user would, the installed workstation it starts comes up with the
// medium's module installed, and the uninstaller the installation made
// takes all of it away again and nothing else.
#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <sys/types.h>
#include <csignal>

#include "core/QelTypes.h"
#include "install/ArcWriter.h"
#include "platform/Registry.h"
#include "platform/SpecialFolders.h"
#include "setup/SetupSys.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr int kWaitMs = 240000;

// The processes whose program file is `program` (the installed workstation
// that install mode started on its own).
std::vector<pid_t> ProcessesOf(const QString& program) {
  std::vector<pid_t> found;
  const QString wanted = QFileInfo(program).canonicalFilePath();
  if (wanted.isEmpty()) return found;  // no such file: no process runs it
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool number = false;
    const pid_t pid = entry.toInt(&number);
    if (!number) continue;
    if (QFileInfo(QStringLiteral("/proc/") + entry + QStringLiteral("/exe")).symLinkTarget() == wanted) {
      found.push_back(pid);
    }
  }
  return found;
}

class InstallProgram : public ::testing::Test {
 protected:
  // A test that stopped half-way leaves no workstation of its own running.
  void TearDown() override {
    for (const QString& program : {Path("Medium/Qel.Exe"), Path("opt/Bible/Qel.Exe")}) {
      for (pid_t pid : ProcessesOf(program)) ::kill(pid, SIGKILL);
    }
  }

  QString Path(const QString& relative) const { return dir_.path() + QLatin1Char('/') + relative; }

  // What the medium's programs see: asking nothing, with the user's folders
  // and their registry store inside this test's folder.
  QProcessEnvironment UnattendedEnvironment(bool reportReady) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QEL_USER_DATA_FOLDER", "QEL_SHARED_DATA_FOLDER"}) environment.remove(name);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("QEL_UNATTENDED", "1");
    if (reportReady) environment.insert("QEL_REPORT_READY", "1");
    environment.insert("XDG_CONFIG_HOME", Path("config"));
    environment.insert("XDG_DATA_HOME", Path("share"));
    environment.insert("TMPDIR", Path("tmp"));
    environment.insert("HOME", Path("home"));
    return environment;
  }

  void StartSetup(QProcess& setup, const QProcessEnvironment& environment, const QString& medium) const {
    setup.setProcessEnvironment(environment);
    setup.setWorkingDirectory(Path("tmp"));
    setup.start(medium + "QelSetup.Exe", {});
  }

  void Archive(const QString& base, const QStringList& files,
               const QString& folder = QStringLiteral("Medium/")) {
    TArcWriter writer(Path(folder), base, base);
    writer.Begin();
    for (const QString& file : files) ASSERT_TRUE(writer.Add(file, VSN)) << file.toStdString();
    ASSERT_TRUE(writer.End());
  }

  QTemporaryDir dir_;
};

TEST_F(InstallProgram, AMediumInstallsTheWorkstationWhichStartsWithItsModules) {
  QString error;
  const QString kjv = TestSupport::CompiledKjv(error);
  ASSERT_FALSE(kjv.isEmpty()) << error.toStdString();
  const QString medium = Path("Medium/");
  for (const QString& folder : {Path("KJV"), Path("tmp"), Path("home"), Path("Documents"), Path("Desktop")}) {
    QDir().mkpath(folder);
  }
  // The medium is made as a release is: by the medium script, from the
  // build's programs and the compiled module.
  for (const QString& name : QDir(kjv).entryList(QDir::Files)) {
    if (name == "Compiled.Ok") continue;
    ASSERT_TRUE(QFile::copy(kjv + name, Path("KJV/") + name));
  }
  const QString build = QFileInfo(QFileInfo(QStringLiteral(QEL_PROGRAM)).path()).path();
  ASSERT_EQ(QFileInfo(QStringLiteral(QEL_SETUP_PROGRAM)).canonicalFilePath(),
            QFileInfo(build + "/setup/QelSetup").canonicalFilePath());
  QProcess make;
  make.setProcessChannelMode(QProcess::MergedChannels);
  make.start(QStringLiteral("python3"), {TestSupport::SourceDir() + "/scripts/make_medium.py", "--build",
                                         build, "--module", "KJV=" + Path("KJV"), medium});
  ASSERT_TRUE(make.waitForFinished(kWaitMs));
  ASSERT_EQ(make.exitCode(), 0) << make.readAll().constData();
  for (const char* name :
       {"QelSetup.Exe", "Qel.Exe", "RApi.Dll", "Install.Msg", "LangENG.801", "Common.801", "KJV.801"}) {
    EXPECT_TRUE(QFile::exists(medium + name)) << name;
  }
  ASSERT_TRUE(QFileInfo(medium + "Qel.Exe").isExecutable());
  ASSERT_TRUE(QFileInfo(medium + "QelSetup.Exe").isExecutable());
  // What the user keeps already: a document and another desktop entry.
  ASSERT_TRUE(TestSupport::WriteAll(Path("Documents/Letter.txt"), "mine"));
  ASSERT_TRUE(TestSupport::WriteAll(Path("Desktop/Other.desktop"), "other"));

  // The user's folders, and the registry store of the child processes.
  Platform::IniRegistryStore registry(Path("config/Qel/Registry"));
  for (const auto& [number, folder] :
       {std::pair{"0", "Desktop"}, std::pair{"25", "Desktop"}, std::pair{"23", "share/applications"},
        std::pair{"26", "share"}, std::pair{"5", "Documents"}, std::pair{"42", "opt"}, std::pair{"38", "opt"},
        std::pair{"46", "share"}}) {
    ASSERT_TRUE(registry.WriteString(Platform::RegistryRoot::CurrentUser,
                                     Platform::SpecialFolderOverrideKey(), QLatin1String(number),
                                     Path(QLatin1String(folder))));
  }
  // The setup program starts the medium's workstation in install mode and
  // ends; install mode ends once it has started the installed workstation.
  const QProcessEnvironment environment = UnattendedEnvironment(/*reportReady=*/true);
  QProcess setup;
  StartSetup(setup, environment, medium);
  ASSERT_TRUE(setup.waitForFinished(kWaitMs));
  EXPECT_EQ(setup.exitCode(), 0) << setup.readAllStandardError().constData();
  QElapsedTimer timer;
  timer.start();
  while (ProcessesOf(medium + "Qel.Exe").empty() && !timer.hasExpired(30000)) QThread::msleep(100);
  while (!ProcessesOf(medium + "Qel.Exe").empty() && !timer.hasExpired(kWaitMs)) QThread::msleep(200);
  ASSERT_TRUE(ProcessesOf(medium + "Qel.Exe").empty()) << "install mode did not end";

  const QString program = Path("opt/Bible/");
  const QString user = Path("share/Bible/");
  const QString shared = Path("share/Lumvera Bible/");
  ASSERT_TRUE(QFileInfo(program + "Qel.Exe").isExecutable())
      << TestSupport::ReadAll(medium + "Startup.Log").right(3000).constData()
      << TestSupport::ReadAll(user + "Startup.Log").right(3000).constData();
  EXPECT_TRUE(QFile::exists(program + "QelDel.Exe"));
  EXPECT_TRUE(QFile::exists(program + "Messages.Eng"));
  EXPECT_TRUE(QFile::exists(program + "Installed.Lst"));
  EXPECT_TRUE(QFile::exists(program + "Icons/Bible.Png")) << "the tool bar's pictures were not installed";
  EXPECT_TRUE(QFile::exists(Path("Desktop/Lumvera Bible.desktop")));
  EXPECT_TRUE(QFile::exists(Path("share/applications/Lumvera Bible/Lumvera Bible.desktop")));
  EXPECT_EQ(registry
                .ReadString(Platform::RegistryRoot::CurrentUser,
                            "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\LumveraBible",
                            "UninstallString")
                .value_or(QString())
                .left(program.size() + 10),
            program + "QelDel.Exe");

  // The installed workstation, started by install mode on its own,
  // installs the queued module at its first start; it is then ended.
  timer.restart();
  std::vector<pid_t> running;
  QByteArray log;
  while (!timer.hasExpired(kWaitMs)) {
    if (running.empty()) running = ProcessesOf(program + "Qel.Exe");
    log = TestSupport::ReadAll(user + "Startup.Log");
    if (!running.empty() && log.contains("AutoLoad Complete for: ")) break;
    if (running.empty() && timer.hasExpired(30000)) break;
    QThread::msleep(200);
  }
  ASSERT_FALSE(running.empty()) << "the installed workstation was not started";
  for (pid_t pid : running) ::kill(pid, SIGTERM);
  timer.restart();
  while (!ProcessesOf(program + "Qel.Exe").empty() && !timer.hasExpired(60000)) QThread::msleep(100);
  EXPECT_TRUE(log.contains("AutoLoad Complete for: " + shared.toUtf8() + "KJV"))
      << log.right(3000).constData();

  // Started again, the installed workstation comes up.
  QProcess installed;
  installed.setProcessEnvironment(environment);
  installed.start(program + "Qel.Exe", {});
  QByteArray output;
  timer.restart();
  while (!output.contains("Ready ") && !timer.hasExpired(kWaitMs) &&
         installed.state() != QProcess::NotRunning) {
    installed.waitForReadyRead(200);
    output += installed.readAllStandardOutput();
  }
  EXPECT_TRUE(output.contains("Ready "))
      << TestSupport::ReadAll(user + "Startup.Log").right(3000).constData();
  installed.terminate();
  EXPECT_TRUE(installed.waitForFinished(60000));
  EXPECT_TRUE(QFile::exists(shared + "KJV/Text.Dat"));
  EXPECT_FALSE(QFile::exists(medium + "KJV.801")) << "the installed archive leaves the medium";

  // A medium of modules only: the setup program hands its module over to the
  // installed workstation, which installs it at its start.
  QString sampleError;
  const QString sample = TestSupport::CompiledKjvSample(sampleError);
  ASSERT_FALSE(sample.isEmpty()) << sampleError.toStdString();
  const QString modules = Path("Modules/");
  QDir().mkpath(modules);
  QStringList sampleFiles;
  for (const QString& name : QDir(sample).entryList(QDir::Files)) {
    if (name != "Compiled.Ok") sampleFiles << sample + name;
  }
  Archive("KJVS", sampleFiles, QStringLiteral("Modules/"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(QEL_SETUP_PROGRAM), modules + "QelSetup.Exe"));
  QProcess handOver;
  handOver.setProcessEnvironment(environment);
  handOver.setWorkingDirectory(Path("tmp"));
  handOver.start(modules + "QelSetup.Exe", {});
  ASSERT_TRUE(handOver.waitForFinished(kWaitMs));
  EXPECT_EQ(handOver.exitCode(), 0) << handOver.readAllStandardError().constData();
  timer.restart();
  running.clear();
  while (!timer.hasExpired(kWaitMs)) {
    if (running.empty()) running = ProcessesOf(program + "Qel.Exe");
    log = TestSupport::ReadAll(user + "Startup.Log");
    if (!running.empty() && log.contains("AutoLoad Complete for: " + shared.toUtf8() + "KJVS")) break;
    if (running.empty() && timer.hasExpired(30000)) break;
    QThread::msleep(200);
  }
  ASSERT_FALSE(running.empty()) << "the setup program did not start the installed workstation";
  for (pid_t pid : running) ::kill(pid, SIGTERM);
  timer.restart();
  while (!ProcessesOf(program + "Qel.Exe").empty() && !timer.hasExpired(60000)) QThread::msleep(100);
  EXPECT_TRUE(log.contains("AutoLoad Complete for: " + shared.toUtf8() + "KJVS"))
      << log.right(3000).constData();
  EXPECT_TRUE(QFile::exists(shared + "KJVS/Text.Dat"));
  // The catalogue on disk lists the module as soon as it is installed,
  // however the workstation ended afterwards.
  EXPECT_TRUE(QString::fromUtf8(TestSupport::ReadAll(user + "Bible.Ext"))
                  .split(QStringLiteral("\r\n"))
                  .contains("KJVS"))
      << TestSupport::ReadAll(user + "Bible.Win").constData();

  // The uninstaller, with the arguments of the uninstall entry.
  const QString entry =
      registry
          .ReadString(Platform::RegistryRoot::CurrentUser,
                      "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\LumveraBible",
                      "UninstallString")
          .value_or(QString());
  QStringList arguments;
  for (int n = 2; n <= 5; ++n) arguments << SetupSys::Token(entry, n);
  QProcess uninstall;
  uninstall.setProcessEnvironment(environment);
  uninstall.start(program + "QelDel.Exe", arguments);
  ASSERT_TRUE(uninstall.waitForFinished(kWaitMs));
  EXPECT_EQ(uninstall.exitCode(), 0) << uninstall.readAllStandardError().constData();
  EXPECT_FALSE(QDir(program).exists());
  EXPECT_FALSE(QDir(user).exists());
  EXPECT_FALSE(QDir(shared).exists());
  EXPECT_FALSE(QFile::exists(Path("Desktop/Lumvera Bible.desktop")));
  EXPECT_FALSE(QDir(Path("share/applications/Lumvera Bible")).exists());
  for (Platform::RegistryRoot root :
       {Platform::RegistryRoot::CurrentUser, Platform::RegistryRoot::LocalMachine}) {
    EXPECT_FALSE(
        registry.KeyExists(root, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\LumveraBible"));
  }
  EXPECT_EQ(TestSupport::ReadAll(Path("Documents/Letter.txt")), "mine");
  EXPECT_EQ(TestSupport::ReadAll(Path("Desktop/Other.desktop")), "other");
  EXPECT_TRUE(QDir(Path("share/applications")).exists());
}

// Run by a script, a setup whose installation cannot go on ends, and says
// so in its exit status: the program folder cannot be made where a file
// of that name lies.
TEST_F(InstallProgram, AnUnattendedInstallThatCannotMakeItsFolderExitsWithAFailure) {
  const QString medium = Path("Medium/");
  for (const QString& folder : {Path("Module"), Path("tmp"), Path("home"), Path("opt")})
    QDir().mkpath(folder);
  ASSERT_TRUE(TestSupport::WriteAll(Path("Module/Text.Dat"), "t"));
  ASSERT_TRUE(TestSupport::WriteAll(Path("opt/Bible"), "not a folder"));
  const QString build = QFileInfo(QFileInfo(QStringLiteral(QEL_PROGRAM)).path()).path();
  QProcess make;
  make.setProcessChannelMode(QProcess::MergedChannels);
  make.start(QStringLiteral("python3"), {TestSupport::SourceDir() + "/scripts/make_medium.py", "--build",
                                         build, "--module", "Tiny=" + Path("Module"), medium});
  ASSERT_TRUE(make.waitForFinished(kWaitMs));
  ASSERT_EQ(make.exitCode(), 0) << make.readAll().constData();
  Platform::IniRegistryStore registry(Path("config/Qel/Registry"));
  for (const char* number : {"38", "42"}) {
    ASSERT_TRUE(registry.WriteString(Platform::RegistryRoot::CurrentUser,
                                     Platform::SpecialFolderOverrideKey(), QLatin1String(number),
                                     Path("opt")));
  }
  QProcess setup;
  StartSetup(setup, UnattendedEnvironment(/*reportReady=*/false), medium);
  ASSERT_TRUE(setup.waitForFinished(kWaitMs));
  EXPECT_EQ(setup.exitCode(), 1) << setup.readAllStandardError().constData();
  EXPECT_TRUE(ProcessesOf(medium + "Qel.Exe").empty()) << "install mode is still waiting for someone";
  EXPECT_FALSE(registry.KeyExists(Platform::RegistryRoot::CurrentUser,
                                  "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\LumveraBible"));
}

}  // namespace
