#include "core/CrashLog.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <stdexcept>

#include "core/WinSys.h"

namespace {
void Fail() {
  throw std::runtime_error("Unit:Routine - broken");
}

// An exception leaving a noexcept function ends the program through the
// terminate handler, as an exception escaping the event loop would.
void ThrowUnhandled() noexcept {
  InstallCrashLog();
  Fail();
}
}  // namespace

TEST(CrashLogDeathTest, UnhandledExceptionIsAppendedWithAStack) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  SetStartupLogPath(dir.path() + QLatin1Char('/'));
  EXPECT_DEATH(ThrowUnhandled(), "Unit:Routine - broken");
  SetStartupLogPath(QString());

  QFile log(dir.filePath(QStringLiteral("Startup.Log")));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString text = QString::fromLocal8Bit(log.readAll());
  EXPECT_TRUE(text.contains(QStringLiteral("Unhandled exception: Unit:Routine - broken")));
  EXPECT_TRUE(text.contains(QStringLiteral("Call stack:")));
  EXPECT_TRUE(
      QRegularExpression(QStringLiteral("^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d ")).match(text).hasMatch());
}
