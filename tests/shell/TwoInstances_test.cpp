// The workstation itself started twice: on one user data folder the second
// start ends at once and brings the first to the front; on two folders both
// run. Each process runs on the offscreen display with the compiled KJV in
// its shared data folder, and ends in order on SIGTERM.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/shell/ModuleFixture.h"
#include "tests/support/TestSupport.h"

namespace {

class TwoInstances : public ::testing::Test {
 protected:
  void SetUp() override {
    shared_ = temp_.path() + QStringLiteral("/Shared/");
    CopyCompiledKjv(shared_ + QStringLiteral("KJV/"));
  }

  std::unique_ptr<QProcess> Start(const QString& userFolder) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QEL_USER_DATA_FOLDER"), userFolder);
    environment.insert(QStringLiteral("QEL_SHARED_DATA_FOLDER"), shared_);
    environment.insert(QStringLiteral("QEL_UNATTENDED"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QEL_REPORT_READY"), QStringLiteral("1"));
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->start(QStringLiteral(QEL_PROGRAM), {});
    return process;
  }

  // Waits for the "Ready" report on the process's output.
  static bool WaitReady(QProcess& process) {
    QElapsedTimer timer;
    timer.start();
    QByteArray output;
    while (!timer.hasExpired(60000)) {
      process.waitForReadyRead(200);
      output += process.readAllStandardOutput();
      if (output.contains("Ready ")) return true;
      if (process.state() == QProcess::NotRunning) return false;
    }
    return false;
  }

  static bool EndInOrder(QProcess& process) {
    process.terminate();  // SIGTERM: the ordered shutdown
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  }

  QString Log(const QString& userFolder) const {
    return QString::fromLatin1(TestSupport::ReadAll(userFolder + QStringLiteral("Startup.Log")));
  }

  QTemporaryDir temp_;
  QString shared_;
};

TEST_F(TwoInstances, OneUserFolderKeepsOneWorkstationTwoFoldersRunSideBySide) {
  const QString first = temp_.path() + QStringLiteral("/UserA/");
  const QString other = temp_.path() + QStringLiteral("/UserB/");
  auto a = Start(first);
  ASSERT_TRUE(WaitReady(*a)) << a->readAllStandardError().constData();

  auto second = Start(first);
  ASSERT_TRUE(second->waitForFinished(30000));
  EXPECT_EQ(second->exitCode(), 0);
  EXPECT_FALSE(second->readAllStandardOutput().contains("Ready ")) << "the second start opened no main window";
  QElapsedTimer timer;
  timer.start();
  while (!Log(first).contains(QStringLiteral("Brought to the front by a later start")) && !timer.hasExpired(10000)) {
    a->waitForReadyRead(100);
  }
  EXPECT_TRUE(Log(first).contains(QStringLiteral("MultInst: Brought to the front by a later start")));

  auto b = Start(other);
  EXPECT_TRUE(WaitReady(*b)) << b->readAllStandardError().constData();

  EXPECT_TRUE(EndInOrder(*a));
  EXPECT_TRUE(EndInOrder(*b));
  EXPECT_TRUE(QFile::exists(first + QStringLiteral("Bible.Ctl")));
  EXPECT_TRUE(QFile::exists(other + QStringLiteral("Bible.Ctl")));
}

}  // namespace
