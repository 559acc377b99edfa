// The workstation itself started twice: on one user data folder the second
// start ends at once and brings the first to the front; on two folders both
// run. Each process runs on the offscreen display with the compiled KJV in
// its shared data folder, and ends in order on SIGTERM.
#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>

#include "tests/shell/ModuleFixture.h"
#include "tests/support/TestSupport.h"

namespace {

class TwoInstances : public ::testing::Test {
 protected:
  void SetUp() override {
    shared_ = temp_.path() + QStringLiteral("/Shared/");
    CopyCompiledKjv(shared_ + QStringLiteral("KJV/"));
  }

  // Started with the program's path as the last argument of `wrapper` when
  // one is given.
  std::unique_ptr<QProcess> Start(const QString& userFolder, const QStringList& wrapper = {}) {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(TestSupport::ProgramEnvironment(userFolder, shared_));
    process->setProcessChannelMode(QProcess::SeparateChannels);
    if (wrapper.isEmpty()) {
      process->start(QStringLiteral(QEL_PROGRAM), {});
    } else {
      process->start(wrapper.first(), wrapper.mid(1) << QStringLiteral(QEL_PROGRAM));
    }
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
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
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
  EXPECT_TRUE(Log(first).contains(
      QStringLiteral("MultInst: Program already running, signalled to come to the front")));
  EXPECT_FALSE(second->readAllStandardOutput().contains("Ready "))
      << "the second start opened no main window";
  QElapsedTimer timer;
  timer.start();
  while (!Log(first).contains(QStringLiteral("Brought to the front by a later start")) &&
         !timer.hasExpired(10000)) {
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

// Started together on a folder that does not exist yet: the one that loses
// the race touches nothing there, so the winner's start shows no error and
// its catalogue is whole.
TEST_F(TwoInstances, TwoStartsAtTheSameMomentOnANewFolderLeaveOneWorkstationAndNoErrors) {
  const QString folder = temp_.path() + QStringLiteral("/New/");
  std::unique_ptr<QProcess> starts[] = {Start(folder), Start(folder)};
  QElapsedTimer timer;
  timer.start();
  while (std::all_of(std::begin(starts), std::end(starts),
                     [](auto& p) { return p->state() != QProcess::NotRunning; }) &&
         !timer.hasExpired(60000)) {
    for (auto& p : starts) p->waitForFinished(100);
  }
  const auto ended = std::find_if(std::begin(starts), std::end(starts),
                                  [](auto& p) { return p->state() == QProcess::NotRunning; });
  ASSERT_NE(ended, std::end(starts)) << "one of the two starts ends";
  QProcess& loser = **ended;
  QProcess& winner = **(ended == std::begin(starts) ? std::begin(starts) + 1 : std::begin(starts));
  EXPECT_EQ(loser.exitCode(), 0);
  // Boxes of an unattended run are written to the error output.
  const QByteArray loserErrors = loser.readAllStandardError();
  EXPECT_FALSE(loserErrors.contains("[Error]") || loserErrors.contains("[Warning]"))
      << loserErrors.constData();
  ASSERT_TRUE(WaitReady(winner)) << winner.readAllStandardError().constData();
  EXPECT_TRUE(EndInOrder(winner));
  const QByteArray errors = winner.readAllStandardError();
  EXPECT_FALSE(errors.contains("could not be saved") || errors.contains("MoveFileEx")) << errors.constData();
  for (const char* file : {"Bible.Ctl", "Bible.Ext", "Bible.Win"}) {
    EXPECT_TRUE(QFile::exists(folder + QLatin1String(file))) << file;
  }
  EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*.$$$")}).isEmpty());
}

// A start that cannot become a workstation (here: no Bible anywhere) says so
// and ends with a status that tells its caller.
TEST_F(TwoInstances, AStartThatFailsEndsWithANonZeroStatus) {
  shared_ = temp_.path() + QStringLiteral("/EmptyShared/");
  QDir().mkpath(shared_);
  auto start = Start(temp_.path() + QStringLiteral("/User/"));
  ASSERT_TRUE(start->waitForFinished(60000));
  EXPECT_EQ(start->exitStatus(), QProcess::NormalExit);
  EXPECT_NE(start->exitCode(), 0) << start->readAllStandardError().constData();
}

// A first start on a user data folder that takes no file, or whose disk is
// full, shows one box that names the folder, not one per failed write, and
// ends with a failed status. The folder is a small file system of the
// start's own (a mount namespace of its own), so this needs the right to
// mount.
TEST_F(TwoInstances, AFirstStartOnAFolderThatCannotBeWrittenShowsOneBoxNamingIt) {
  struct Case {
    const char* name;
    const char* mount;  // the options of the folder's file system
    bool fill;          // filled to the last byte before the start
    const char* reason;
  };
  const Case cases[] = {
      {"too small a disk", "size=64k", false, "its disk is full"},
      {"a full disk", "size=64k", true, "no file can be written in it"},
      {"a read-only disk", "ro,size=64k", false, "no file can be written in it"},
  };
  const QString script = QStringLiteral(
      "mount -t tmpfs -o \"$1\" tmpfs \"$2\" || exit 99; "
      "[ \"$3\" = fill ] && cat /dev/zero > \"$2/Filler\" 2>/dev/null; shift 3; exec \"$@\"");
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const QString folder =
        temp_.path() + QStringLiteral("/User-") + QString::number(&test - cases) + QLatin1Char('/');
    ASSERT_TRUE(QDir().mkpath(folder));
    auto start = Start(folder, {QStringLiteral("unshare"), QStringLiteral("--mount"),
                                QStringLiteral("--propagation"), QStringLiteral("private"),
                                QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral("sh"),
                                QLatin1String(test.mount), folder, QLatin1String(test.fill ? "fill" : "no")});
    ASSERT_TRUE(start->waitForFinished(60000));
    const QString errors = QString::fromLocal8Bit(start->readAllStandardError());
    if (start->exitCode() == 99 || (start->exitCode() != 0 && errors.contains(QStringLiteral("unshare")))) {
      GTEST_SKIP() << "no right to mount a file system here: " << errors.toStdString();
    }
    QStringList boxes;
    for (const QString& line : errors.split(QLatin1Char('\n'))) {
      if (line.startsWith(QLatin1Char('['))) boxes << line;
    }
    ASSERT_EQ(boxes.size(), 1) << errors.toStdString();
    EXPECT_TRUE(boxes.first().contains(folder)) << boxes.first().toStdString();
    EXPECT_TRUE(boxes.first().contains(QLatin1String(test.reason))) << boxes.first().toStdString();
    EXPECT_EQ(start->exitCode(), 1);
  }
}

}  // namespace
