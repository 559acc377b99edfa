/*
 * Runs real system tools through the child-process wrapper and checks what comes back: exit codes,
 * time limits, start errors and the text form of a command line. Tests that need a tool look it up
 * on the search path first and skip themselves where it is missing.
 */
#include "platform/ProcessRunner.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

using Platform::ChildProcess;
using Platform::WaitResult;

namespace {
// Gives an empty string when the search path holds no such program; callers check for that before
// starting anything.
QString Tool(const char* name) {
  const QString path = QStandardPaths::findExecutable(QLatin1String(name));
  return path;
}
}  // namespace

TEST(ProcessRunner, ArgumentsAreNeverReadByAShell) {
  const QString touch = Tool("touch");
  if (touch.isEmpty()) GTEST_SKIP() << "no touch program";
  QTemporaryDir dir;
  // A shell would split this at the semicolon and expand the variable and backticks, so one file
  // with just this name proves the argument arrived whole.
  const QString name = dir.filePath(QStringLiteral("a; rm -rf b && echo $HOME `x` \"q\""));
  int code = -1;
  std::unique_ptr<ChildProcess> child = ChildProcess::Start(touch, {name}, QString(), &code, nullptr);
  ASSERT_TRUE(child);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(child->Wait(Platform::kWaitInfinite), WaitResult::Finished);
  EXPECT_EQ(child->ExitCode(), 0);
  EXPECT_TRUE(QFileInfo::exists(name)) << "one file with that whole name";
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST(ProcessRunner, AProgramStillRunningAtTheLimitIsEnded) {
  const QString sleep = Tool("sleep");
  if (sleep.isEmpty()) GTEST_SKIP() << "no sleep program";
  std::unique_ptr<ChildProcess> child =
      ChildProcess::Start(sleep, {QStringLiteral("30")}, QString(), nullptr, nullptr);
  ASSERT_TRUE(child);

  // A short wait of the caller's own leaves it running.
  EXPECT_EQ(child->Wait(50, 10000), WaitResult::TimedOut);
  EXPECT_TRUE(child->Running());

  QElapsedTimer clock;
  clock.start();
  // The first argument bounds only the caller's wait, the second the program's run, so the
  // 30-second sleep is ended at 300 ms.
  EXPECT_EQ(child->Wait(Platform::kWaitInfinite, 300), WaitResult::EndedAtLimit);
  EXPECT_FALSE(child->Running());
  EXPECT_LT(clock.elapsed(), 5000);
  EXPECT_EQ(child->ExitCode(), -1);
}

TEST(ProcessRunner, AMissingProgramIsNotStarted) {
  int code = 0;
  QString text;
  EXPECT_FALSE(ChildProcess::Start(QStringLiteral("/no/such/program"), {}, QString(), &code, &text));
  EXPECT_EQ(code, Platform::kErrorFileNotFound);
  EXPECT_FALSE(text.isEmpty());
  EXPECT_FALSE(Platform::StartDetached(QStringLiteral("/no/such/program"), {}, QString(), &code, nullptr));
  EXPECT_EQ(code, Platform::kErrorFileNotFound);
}

// An empty argument has to appear as a pair of quotes or it would vanish from the text; /regserver
// needs none.
TEST(ProcessRunner, CommandLineTextQuotesWhatHoldsBlanks) {
  EXPECT_EQ(Platform::CommandLineText(QStringLiteral("/opt/Qel Bible/Qel"),
                                      {QStringLiteral("/regserver"), QString()}),
            QStringLiteral("\"/opt/Qel Bible/Qel\" /regserver \"\""));
}
