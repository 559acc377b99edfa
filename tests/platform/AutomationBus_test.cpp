// The automation service over a real bus: a private bus daemon of the test's
// own, the service on one connection and its clients on others, one of them
// the gdbus tool a script would use.
#include "platform/AutomationBus.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "tests/support/PrivateBus.h"

namespace {

QDBusMessage Call(const QDBusConnection& client, const QVariantList& arguments) {
  QDBusMessage call = QDBusMessage::createMethodCall(
      QLatin1String(Platform::kAutomationService), QLatin1String(Platform::kAutomationObject),
      QLatin1String(Platform::kAutomationInterface), QStringLiteral("ExecuteRequest"));
  call.setArguments(arguments);
  // The service answers on this thread: wait with the event loop running.
  return client.call(call, QDBus::BlockWithGui, 20000);
}

TEST(AutomationBus, AnswersEachClientOnThePrivateBusAndGivesTheNameUp) {
  TestSupport::PrivateBus bus;
  if (!bus.Started()) GTEST_SKIP() << bus.Why().toStdString();
  const QDBusConnection server = bus.Connect(QStringLiteral("server"));
  const QDBusConnection client = bus.Connect(QStringLiteral("client"));
  ASSERT_TRUE(server.isConnected());
  ASSERT_TRUE(client.isConnected());

  QStringList clients;
  ASSERT_TRUE(
      Platform::StartAutomationService(server, [&clients](const QString& request, const QString& from) {
        clients << from;
        return QStringLiteral("Reply: ") + request.toUpper();
      }));
  const QDBusMessage reply = Call(client, {QStringLiteral("GetVersionList")});
  ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
  EXPECT_EQ(reply.arguments().value(0).toString(), QStringLiteral("Reply: GETVERSIONLIST"));
  EXPECT_EQ(clients, QStringList{client.baseService()}) << "the client is named by its own connection";

  const QDBusMessage wrong = Call(client, {42});
  EXPECT_EQ(wrong.type(), QDBusMessage::ErrorMessage);
  EXPECT_EQ(wrong.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));

  // A script calls it as gdbus would.
  if (!QStandardPaths::findExecutable(QStringLiteral("gdbus")).isEmpty()) {
    QProcess gdbus;
    gdbus.start(QStringLiteral("gdbus"),
                {QStringLiteral("call"), QStringLiteral("--address"), bus.Address(), QStringLiteral("--dest"),
                 QLatin1String(Platform::kAutomationService), QStringLiteral("--object-path"),
                 QLatin1String(Platform::kAutomationObject), QStringLiteral("--method"),
                 QLatin1String(Platform::kAutomationInterface) + QStringLiteral(".ExecuteRequest"),
                 QStringLiteral("GetPassage")});
    QElapsedTimer timer;
    timer.start();
    while (gdbus.state() != QProcess::NotRunning && !timer.hasExpired(20000)) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      gdbus.waitForFinished(20);
    }
    EXPECT_EQ(gdbus.exitCode(), 0) << gdbus.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(gdbus.readAllStandardOutput()).trimmed(),
              QStringLiteral("('Reply: GETPASSAGE',)"));
    EXPECT_EQ(clients.size(), 2);
    EXPECT_NE(clients.value(1), clients.value(0)) << "another connection, another client";
  }

  // Another instance cannot take the name while it is served, and can once
  // it is given up.
  QDBusConnection other = bus.Connect(QStringLiteral("other"));
  EXPECT_FALSE(other.registerService(QLatin1String(Platform::kAutomationService)));
  Platform::StopAutomationService();
  EXPECT_TRUE(other.registerService(QLatin1String(Platform::kAutomationService)));
  EXPECT_TRUE(other.unregisterService(QLatin1String(Platform::kAutomationService)));
  EXPECT_EQ(Call(client, {QStringLiteral("GetPassage")}).type(), QDBusMessage::ErrorMessage)
      << "nobody serves now";
}

// A reply past what a bus message may carry would get the service's
// connection cut off by the bus, and with it the service for every client:
// the request is refused instead, and the service goes on.
TEST(AutomationBus, AReplyTooLongForTheBusIsRefusedAndTheServiceGoesOn) {
  TestSupport::PrivateBus bus;
  if (!bus.Started()) GTEST_SKIP() << bus.Why().toStdString();
  const QDBusConnection server = bus.Connect(QStringLiteral("server"));
  const QDBusConnection client = bus.Connect(QStringLiteral("client"));
  ASSERT_TRUE(Platform::StartAutomationService(server, [](const QString& request, const QString&) {
    if (request == QLatin1String("null")) return QString();
    if (request == QLatin1String("long"))
      return QString(Platform::kAutomationReplyLimit + 1, QLatin1Char('x'));
    return QStringLiteral("Reply: ") + request;
  }));
  for (const char* request : {"null", "long"}) {
    const QDBusMessage refused = Call(client, {QString::fromUtf8(request)});
    EXPECT_EQ(refused.type(), QDBusMessage::ErrorMessage) << request;
    EXPECT_EQ(refused.errorName(), QStringLiteral("org.freedesktop.DBus.Error.LimitsExceeded")) << request;
  }
  const QDBusMessage reply = Call(client, {QStringLiteral("GetPassage")});
  ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
  EXPECT_EQ(reply.arguments().value(0).toString(), QStringLiteral("Reply: GetPassage"));
  Platform::StopAutomationService();
}

TEST(AutomationBus, TheServiceFileNamesTheProgramAndGoesAgain) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const QString file = Platform::AutomationServiceFile(home.path());
  EXPECT_EQ(file, home.path() + QStringLiteral("/dbus-1/services/org.qel.Qel.service"));
  ASSERT_TRUE(Platform::RegisterAutomationService(QStringLiteral("/opt/Qel \"Bible\"/Qel"), home.path()));
  QFile written(file);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(
      QString::fromUtf8(written.readAll()),
      QStringLiteral("[D-BUS Service]\nName=org.qel.Qel\nExec=\"/opt/Qel \\\"Bible\\\"/Qel\" /automation\n"));
  ASSERT_TRUE(Platform::UnregisterAutomationService(home.path()));
  EXPECT_FALSE(QFile::exists(file));
  EXPECT_TRUE(Platform::UnregisterAutomationService(home.path())) << "nothing to remove is no failure";
}

}  // namespace
