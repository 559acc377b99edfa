// The workstation installs itself: the program is started from a medium
// built here (installer texts, language and common archives, the compiled
// King James Version as a module archive, the setup program), installs into
// a temporary root as a new user would, and the installed workstation it
// starts comes up with the medium's module installed.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

#include "core/QelTypes.h"
#include "install/ArcWriter.h"
#include "platform/Registry.h"
#include "platform/SpecialFolders.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr int kWaitMs = 240000;

QByteArray MessageBlock() {
  QString text = QStringLiteral("ENG KJV English\r\n");
  for (int i = 0; i < 35; ++i) {
    const QString entry = i == 14 ? QStringLiteral("Lumvera Bible") : QStringLiteral("text ") + QString::number(i);
    text += QStringLiteral(" %1").arg(i, 3, 10, QLatin1Char('0')) + entry + QStringLiteral("\r\n");
  }
  return text.toUtf8();
}

// The processes whose program file is `program` (the installed workstation
// that install mode started on its own).
std::vector<pid_t> ProcessesOf(const QString& program) {
  std::vector<pid_t> found;
  const QString wanted = QFileInfo(program).canonicalFilePath();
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
  QString Path(const QString& relative) const { return dir_.path() + QLatin1Char('/') + relative; }

  void Archive(const QString& base, const QStringList& files) {
    TArcWriter writer(Path("Medium/"), base, base);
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
  const QString source = Path("source/");
  for (const QString& folder : {medium, source, Path("tmp"), Path("home")}) QDir().mkpath(folder);
  ASSERT_TRUE(TestSupport::WriteAll(medium + "Install.Msg", MessageBlock()));
  for (const char* name : {"helpEng.chm", "TutorEng.Chm", "VIReadMe.Eng", "WhatsNew.Eng"}) {
    ASSERT_TRUE(TestSupport::WriteAll(source + name, name));
  }
  const QString data = TestSupport::SourceDir() + "/data/";
  Archive("LangENG", {data + "Messages.Eng", source + "helpEng.chm", source + "TutorEng.Chm"});
  Archive("Common", {data + "Paragrap.Map", data + "Desktop.Idt", source + "VIReadMe.Eng", source + "WhatsNew.Eng"});
  QStringList kjvFiles;
  for (const QString& name : QDir(kjv).entryList(QDir::Files)) {
    if (name != "Compiled.Ok") kjvFiles << kjv + name;
  }
  Archive("KJV", kjvFiles);
  ASSERT_TRUE(QFile::copy(QStringLiteral(QEL_SETUP_PROGRAM), medium + "QelSetup.Exe"));

  // The user's folders, and the registry store of the child processes.
  Platform::IniRegistryStore registry(Path("config/Qel/Registry"));
  for (const auto& [number, folder] : {std::pair{"0", "Desktop"}, std::pair{"25", "Desktop"},
                                       std::pair{"23", "share/applications"}, std::pair{"26", "share"},
                                       std::pair{"5", "Documents"}, std::pair{"42", "opt"}, std::pair{"38", "opt"},
                                       std::pair{"46", "share"}}) {
    ASSERT_TRUE(registry.WriteString(Platform::RegistryRoot::CurrentUser, Platform::SpecialFolderOverrideKey(),
                                     QLatin1String(number), Path(QLatin1String(folder))));
  }
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"QEL_USER_DATA_FOLDER", "QEL_SHARED_DATA_FOLDER"}) environment.remove(name);
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert("QEL_UNATTENDED", "1");
  environment.insert("QEL_REPORT_READY", "1");
  environment.insert("XDG_CONFIG_HOME", Path("config"));
  environment.insert("XDG_DATA_HOME", Path("share"));
  environment.insert("TMPDIR", Path("tmp"));
  environment.insert("HOME", Path("home"));

  QProcess install;
  install.setProcessEnvironment(environment);
  install.setWorkingDirectory(Path("tmp"));
  install.start(QStringLiteral(QEL_PROGRAM), {medium});
  ASSERT_TRUE(install.waitForFinished(kWaitMs));
  EXPECT_EQ(install.exitCode(), 0) << install.readAllStandardError().constData();

  const QString program = Path("opt/Bible/");
  const QString user = Path("share/Bible/");
  const QString shared = Path("share/Lumvera Bible/");
  EXPECT_TRUE(QFileInfo(program + "Qel.Exe").isExecutable());
  EXPECT_TRUE(QFile::exists(program + "QelDel.Exe"));
  EXPECT_TRUE(QFile::exists(program + "Messages.Eng"));
  EXPECT_TRUE(QFile::exists(program + "Installed.Lst"));
  EXPECT_TRUE(QFile::exists(Path("Desktop/Lumvera Bible.desktop")));
  EXPECT_TRUE(QFile::exists(Path("share/applications/Lumvera Bible/Lumvera Bible.desktop")));
  EXPECT_EQ(registry.ReadString(Platform::RegistryRoot::CurrentUser,
                                "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\LumveraBible",
                                "UninstallString")
                .value_or(QString())
                .left(program.size() + 10),
            program + "QelDel.Exe");

  // The installed workstation, started by install mode on its own,
  // installs the queued module at its first start; it is then ended.
  QElapsedTimer timer;
  timer.start();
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
  EXPECT_TRUE(log.contains("AutoLoad Complete for: " + shared.toUtf8() + "KJV")) << log.right(3000).constData();

  // Started again, the installed workstation comes up.
  QProcess installed;
  installed.setProcessEnvironment(environment);
  installed.start(program + "Qel.Exe", {});
  QByteArray output;
  timer.restart();
  while (!output.contains("Ready ") && !timer.hasExpired(kWaitMs) && installed.state() != QProcess::NotRunning) {
    installed.waitForReadyRead(200);
    output += installed.readAllStandardOutput();
  }
  EXPECT_TRUE(output.contains("Ready ")) << TestSupport::ReadAll(user + "Startup.Log").right(3000).constData();
  installed.terminate();
  EXPECT_TRUE(installed.waitForFinished(60000));
  EXPECT_TRUE(QFile::exists(shared + "KJV/Text.Dat"));
  EXPECT_FALSE(QFile::exists(medium + "KJV.801")) << "the installed archive leaves the medium";
}

}  // namespace
