#include "shell/Multinst.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

#include "core/QelTypes.h"
#include "platform/SingleInstance.h"

namespace {

// Starts the probe for a user data folder and waits for its first line;
// `environment` (NAME=value) is added to the probe's.
std::unique_ptr<QProcess> StartProbe(const QString& userFolder, int waitMs = 5000,
                                     const QStringList& environment = {}) {
  auto probe = std::make_unique<QProcess>();
  if (!environment.isEmpty()) probe->setEnvironment(QProcess::systemEnvironment() + environment);
  probe->start(QStringLiteral(QEL_INSTANCE_PROBE), {userFolder, QString::number(waitMs)});
  probe->waitForStarted();
  return probe;
}

QString FirstLine(QProcess& probe) {
  if (!probe.canReadLine()) probe.waitForReadyRead(10000);
  return QString::fromUtf8(probe.readLine()).trimmed();
}

QString LockFileOf(const QString& userFolder) {
  const QString saved = UDPath;
  UDPath = userFolder;
  const QString lock = Platform::SingleInstance::LockFileName(InstanceName());
  UDPath = saved;
  return lock;
}

TEST(Multinst, ASecondStartOnOneUserFolderSignalsTheFirstAndEnds) {
  QTemporaryDir dir;
  const QString folder = dir.path() + QStringLiteral("/User/");
  auto first = StartProbe(folder);
  ASSERT_EQ(FirstLine(*first), QStringLiteral("first"));

  auto second = StartProbe(folder);
  ASSERT_TRUE(second->waitForFinished(10000));
  EXPECT_EQ(second->exitCode(), 0);
  EXPECT_EQ(QString::fromUtf8(second->readAllStandardOutput()).trimmed(), QStringLiteral("second signalled"));
  EXPECT_EQ(FirstLine(*first), QStringLiteral("signalled"));
  ASSERT_TRUE(first->waitForFinished(5000));

  // Once the first has ended the folder is free again.
  auto third = StartProbe(folder, 0);
  EXPECT_EQ(FirstLine(*third), QStringLiteral("first"));
  third->waitForFinished(5000);
}

// The folder named through a link or with ".." is the same folder: the
// second start finds the first and ends instead of working beside it. So it
// is when the first started before the folder existed (a first run creates
// it) and the second finds it made.
TEST(Multinst, ASecondStartThroughAnotherPathToTheFolderSignalsTheFirst) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir().mkpath(dir.path() + QStringLiteral("/Real")));
  ASSERT_TRUE(QFile::link(dir.path() + QStringLiteral("/Real"), dir.path() + QStringLiteral("/Link")));
  struct Case {
    QString first;
    QString second;
    bool madeBetween;  // the folder is created after the first start
  };
  const QString real = dir.path() + QStringLiteral("/Real/");
  const QString link = dir.path() + QStringLiteral("/Link/");
  const Case cases[] = {
      {real + QStringLiteral("User/"), link + QStringLiteral("User/"), false},
      {real + QStringLiteral("User/"), real + QStringLiteral("User/../User/"), false},
      {link + QStringLiteral("New1/"), link + QStringLiteral("New1/"), true},
      {link + QStringLiteral("New2/"), real + QStringLiteral("New2/"), true},
      {real + QStringLiteral("Gone/../New3/"), real + QStringLiteral("New3/"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first.toStdString() + " then " + c.second.toStdString());
    if (!c.madeBetween) {
      ASSERT_TRUE(QDir().mkpath(c.first));
    }
    auto first = StartProbe(c.first);
    ASSERT_EQ(FirstLine(*first), QStringLiteral("first"));
    if (c.madeBetween) {
      ASSERT_TRUE(QDir().mkpath(c.second));
    }
    auto second = StartProbe(c.second);
    ASSERT_TRUE(second->waitForFinished(10000));
    EXPECT_EQ(QString::fromUtf8(second->readAllStandardOutput()).trimmed(),
              QStringLiteral("second signalled"));
    EXPECT_EQ(FirstLine(*first), QStringLiteral("signalled"));
    first->waitForFinished(5000);
  }
}

// Two starts of one reader may see different runtime and temporary folders
// (one from the desktop session, one from a terminal without it): on one
// user data folder they still find each other, and on two they both run.
TEST(Multinst, StartsWithDifferentRuntimeFoldersAreOneInstancePerUserFolder) {
  QTemporaryDir dir;
  for (const char* sub : {"/RunA", "/RunB", "/TmpA", "/TmpB"}) {
    ASSERT_TRUE(QDir().mkpath(dir.path() + QLatin1String(sub)));
    QFile::setPermissions(dir.path() + QLatin1String(sub),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  const QStringList sessionA = {QStringLiteral("XDG_RUNTIME_DIR=") + dir.path() + QStringLiteral("/RunA"),
                                QStringLiteral("TMPDIR=") + dir.path() + QStringLiteral("/TmpA")};
  const QStringList sessionB = {QStringLiteral("XDG_RUNTIME_DIR=") + dir.path() + QStringLiteral("/RunB"),
                                QStringLiteral("TMPDIR=") + dir.path() + QStringLiteral("/TmpB")};
  const QStringList noSession = {QStringLiteral("XDG_RUNTIME_DIR=")};
  const QString user = dir.path() + QStringLiteral("/User/");
  for (const QStringList& other : {sessionB, noSession}) {
    auto first = StartProbe(user, 5000, sessionA);
    ASSERT_EQ(FirstLine(*first), QStringLiteral("first"));
    auto second = StartProbe(user, 5000, other);
    ASSERT_TRUE(second->waitForFinished(10000));
    EXPECT_EQ(QString::fromUtf8(second->readAllStandardOutput()).trimmed(),
              QStringLiteral("second signalled"))
        << other.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(FirstLine(*first), QStringLiteral("signalled"));
    first->waitForFinished(5000);
  }
  auto a = StartProbe(dir.path() + QStringLiteral("/UserA/"), 1000, sessionA);
  auto b = StartProbe(dir.path() + QStringLiteral("/UserB/"), 1000, sessionB);
  EXPECT_EQ(FirstLine(*a), QStringLiteral("first"));
  EXPECT_EQ(FirstLine(*b), QStringLiteral("first"));
  a->waitForFinished(5000);
  b->waitForFinished(5000);
}

// A start made while the first is in its shutdown would be lost with it if
// it only brought the first to the front: it waits for the first to end and
// goes on as the first itself.
TEST(Multinst, AStartWhileTheFirstIsEndingWaitsForItAndGoesOnAsTheFirst) {
  QTemporaryDir dir;
  const QString folder = dir.path() + QStringLiteral("/User/");
  QProcess first;
  first.start(QStringLiteral(QEL_INSTANCE_PROBE), {folder, QStringLiteral("1500"), QStringLiteral("ending")});
  ASSERT_EQ(FirstLine(first), QStringLiteral("first"));

  auto second = StartProbe(folder, 0);
  ASSERT_TRUE(second->waitForFinished(20000));
  EXPECT_EQ(QString::fromUtf8(second->readAllStandardOutput()).trimmed(), QStringLiteral("first"));
  EXPECT_EQ(second->exitCode(), 0);
  ASSERT_TRUE(first.waitForFinished(5000));
  EXPECT_EQ(QString::fromUtf8(first.readAllStandardOutput()).trimmed(), QString())
      << "the ending first is not brought to the front";
}

TEST(Multinst, AStoppedFirstInstanceIsReportedAsNotAnsweringNotAsBroughtToTheFront) {
  QTemporaryDir dir;
  const QString folder = dir.path() + QStringLiteral("/User/");
  auto first = StartProbe(folder, 30000);
  ASSERT_EQ(FirstLine(*first), QStringLiteral("first"));
  ASSERT_EQ(::kill(static_cast<pid_t>(first->processId()), SIGSTOP), 0);

  auto second = StartProbe(folder);
  const bool ended = second->waitForFinished(20000);
  ::kill(static_cast<pid_t>(first->processId()), SIGCONT);
  ASSERT_TRUE(ended);
  EXPECT_EQ(QString::fromUtf8(second->readAllStandardOutput()).trimmed(),
            QStringLiteral("second not answering"));
  EXPECT_EQ(second->exitCode(), 1);
  EXPECT_TRUE(second->readAllStandardError().contains("does not answer"));
  first->kill();
  first->waitForFinished(5000);
}

// A first that ends while a later start waits for its answer (stopped, then
// killed) leaves the folder free: the later start goes on as the first
// instead of reporting a program that is no longer there.
TEST(Multinst, AFirstThatEndsBeforeItAnswersLeavesTheLaterStartTheFirst) {
  QTemporaryDir dir;
  const QString folder = dir.path() + QStringLiteral("/User/");
  auto first = StartProbe(folder, 30000);
  ASSERT_EQ(FirstLine(*first), QStringLiteral("first"));
  ASSERT_EQ(::kill(static_cast<pid_t>(first->processId()), SIGSTOP), 0);

  auto second = StartProbe(folder, 0);
  (void)second->waitForFinished(1000);  // it connects and waits for the answer
  first->kill();
  first->waitForFinished(5000);
  ASSERT_TRUE(second->waitForFinished(20000));
  EXPECT_EQ(QString::fromUtf8(second->readAllStandardOutput()).trimmed(), QStringLiteral("first"));
  EXPECT_EQ(second->exitCode(), 0);
}

// What a crash, a full disk or a user can leave in the lock's place. Nothing
// there names a live process, so the start takes the lock over; what cannot
// be removed is reported and the start ends with status 1.
TEST(Multinst, ALockNoLiveProcessHoldsIsTakenOverAndAnUnusableOneIsReported) {
  struct Case {
    const char* name;
    std::function<void(const QString&)> damage;
    const char* expected;
  };
  const auto oldFile = [](const QString& lock, const QByteArray& bytes) {
    QFile file(lock);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    ASSERT_TRUE(
        file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
  };
  const Case cases[] = {
      {"empty", [&](const QString& lock) { oldFile(lock, QByteArray()); }, "first"},
      {"garbage", [&](const QString& lock) { oldFile(lock, QByteArray("\x01\xFFgarbage\n\n", 11)); },
       "first"},
      {"empty folder", [](const QString& lock) { ASSERT_TRUE(QDir().mkpath(lock)); }, "first"},
      // A link has no age of its own to wait for: it is removed at once.
      {"dangling link",
       [](const QString& lock) { ASSERT_TRUE(QFile::link(lock + QStringLiteral(".gone"), lock)); }, "first"},
      {"link to garbage",
       [&](const QString& lock) {
         oldFile(lock + QStringLiteral(".target"), QByteArray("garbage"));
         ASSERT_TRUE(QFile::link(lock + QStringLiteral(".target"), lock));
       },
       "first"},
      {"folder with a file",
       [](const QString& lock) {
         ASSERT_TRUE(QDir().mkpath(lock));
         QFile file(lock + QStringLiteral("/keep"));
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
       },
       "unusable"},
  };
  for (const Case& c : cases) {
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/User/");
    const QString lock = LockFileOf(folder);
    c.damage(lock);
    auto probe = StartProbe(folder, 0);
    EXPECT_EQ(FirstLine(*probe), QLatin1String(c.expected)) << c.name;
    ASSERT_TRUE(probe->waitForFinished(10000)) << c.name;
    EXPECT_EQ(probe->exitCode(), QLatin1String(c.expected) == QLatin1String("first") ? 0 : 1) << c.name;
    if (QLatin1String(c.expected) == QLatin1String("unusable")) {
      EXPECT_TRUE(probe->readAllStandardError().contains(lock.toUtf8()))
          << c.name << ": the report names the lock";
    }
    QDir(lock).removeRecursively();
    QFile::remove(lock);
    QFile::remove(lock + QStringLiteral(".target"));
  }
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

TEST(Multinst, TheNameIsTheRunningTitleFollowedByTheUserFolder) {
  const QString saved = UDPath;
  UDPath = QStringLiteral("/home/reader/User/");
  EXPECT_EQ(InstanceName(), QStringLiteral("Lumvera Bible Unicode/home/reader/User/"));
  UDPath = saved;
}

}  // namespace
