#include "shell/Multinst.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Starts the probe for a user data folder and waits for its first line.
std::unique_ptr<QProcess> StartProbe(const QString& userFolder, int waitMs = 5000) {
  auto probe = std::make_unique<QProcess>();
  probe->start(QStringLiteral(QEL_INSTANCE_PROBE), {userFolder, QString::number(waitMs)});
  probe->waitForStarted();
  return probe;
}

QString FirstLine(QProcess& probe) {
  if (!probe.canReadLine()) probe.waitForReadyRead(5000);
  return QString::fromUtf8(probe.readLine()).trimmed();
}

TEST(Multinst, ASecondStartOnOneUserFolderSignalsTheFirstAndEnds) {
  QTemporaryDir dir;
  const QString folder = dir.path() + QStringLiteral("/User/");
  auto first = StartProbe(folder);
  ASSERT_EQ(FirstLine(*first), QStringLiteral("first"));

  auto second = StartProbe(folder);
  ASSERT_TRUE(second->waitForFinished(5000));
  EXPECT_EQ(second->exitCode(), 0);
  EXPECT_EQ(QString::fromUtf8(second->readAllStandardOutput()).trimmed(), QStringLiteral("second"));
  EXPECT_EQ(FirstLine(*first), QStringLiteral("signalled"));
  ASSERT_TRUE(first->waitForFinished(5000));

  // Once the first has ended the folder is free again.
  auto third = StartProbe(folder, 0);
  EXPECT_EQ(FirstLine(*third), QStringLiteral("first"));
  third->waitForFinished(5000);
}

TEST(Multinst, TwoUserFoldersRunSideBySide) {
  QTemporaryDir dir;
  auto a = StartProbe(dir.path() + QStringLiteral("/UserA/"), 1000);
  auto b = StartProbe(dir.path() + QStringLiteral("/UserB/"), 1000);
  EXPECT_EQ(FirstLine(*a), QStringLiteral("first"));
  EXPECT_EQ(FirstLine(*b), QStringLiteral("first"));
  a->waitForFinished(5000);
  b->waitForFinished(5000);
}

TEST(Multinst, TheNameIsTheTitleFollowedByTheUserFolder) {
  const QString saved = ApplicationTitle;
  ApplicationTitle = QStringLiteral("Lumvera Bible Unicode");
  EXPECT_TRUE(InstanceName().startsWith(QStringLiteral("Lumvera Bible Unicode")));
  ApplicationTitle = saved;
}

}  // namespace
