// The automation service over a real bus: a private bus daemon of the test's
// own, the service on one connection and its clients on others, one of them
// the gdbus tool a script would use.
#include "platform/AutomationBus.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "tests/support/PrivateBus.h"

namespace {

// gdbus calling ExecuteRequest on the bus at `address`, run through
// `wrapper` (another user's credentials); its output and error text.
QString GdbusCall(const QString& address, const QString& request, const QStringList& wrapper = {}) {
  // With an empty wrapper gdbus itself comes first in the list; otherwise the wrapper's program
  // does, and gdbus with its arguments becomes the tail that program runs.
  QStringList arguments = wrapper;
  arguments << QStringLiteral("gdbus") << QStringLiteral("call") << QStringLiteral("--address") << address
            << QStringLiteral("--dest") << QLatin1String(Platform::kAutomationService)
            << QStringLiteral("--object-path") << QLatin1String(Platform::kAutomationObject)
            << QStringLiteral("--method")
            << QLatin1String(Platform::kAutomationInterface) + QStringLiteral(".ExecuteRequest") << request;
  QProcess gdbus;
  // takeFirst removes the program from the list, and start takes the list by reference, so it sees
  // only the arguments that are left.
  gdbus.start(arguments.takeFirst(), arguments);
  // The service answers on this thread: wait with the event loop running.
  QElapsedTimer timer;
  timer.start();
  // A gdbus that cannot start leaves the loop at once, and one that hangs leaves it after twenty
  // seconds. Each turn first lets the service answer, then waits up to 20 ms for the process,
  // which also keeps the loop from spinning.
  while (gdbus.state() != QProcess::NotRunning && !timer.hasExpired(20000)) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    gdbus.waitForFinished(20);
  }
  // A reply comes on standard output and an error on standard error; joined, they let the caller
  // look for either in one string.
  return QString::fromUtf8(gdbus.readAllStandardOutput() + gdbus.readAllStandardError()).trimmed();
}

// Sends one ExecuteRequest and returns the reply or the error message as it came. The arguments
// are a free list so that a test can also send a wrong type.
QDBusMessage Call(const QDBusConnection& client, const QVariantList& arguments) {
  QDBusMessage call = QDBusMessage::createMethodCall(
      QLatin1String(Platform::kAutomationService), QLatin1String(Platform::kAutomationObject),
      QLatin1String(Platform::kAutomationInterface), QStringLiteral("ExecuteRequest"));
  call.setArguments(arguments);
  // The service answers on this thread: wait with the event loop running.
  return client.call(call, QDBus::BlockWithGui, 20000);
}

// Follows the service through its whole life: a good call, a call with the wrong argument type, a
// call from a separate process, and then the release of the name to another connection.
TEST(AutomationBus, AnswersEachClientOnThePrivateBusAndGivesTheNameUp) {
  TestSupport::PrivateBus bus;
  if (!bus.Started()) GTEST_SKIP() << bus.Why().toStdString();
  const QDBusConnection server = bus.Connect(QStringLiteral("server"));
  const QDBusConnection client = bus.Connect(QStringLiteral("client"));
  ASSERT_TRUE(server.isConnected());
  ASSERT_TRUE(client.isConnected());

  // The handler keeps a reference to this list, so the list has to last until the service is
  // stopped below.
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

  // A number where the method takes a string is answered with an error, not with a reply.
  const QDBusMessage wrong = Call(client, {42});
  EXPECT_EQ(wrong.type(), QDBusMessage::ErrorMessage);
  EXPECT_EQ(wrong.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));

  // A script calls it as gdbus would.
  if (!QStandardPaths::findExecutable(QStringLiteral("gdbus")).isEmpty()) {
    // The same wait as in GdbusCall, but the process stays at hand here so that its exit code and
    // its two output streams can be checked apart.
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
    // gdbus prints the reply as a tuple, and a tuple of one value is written with a trailing
    // comma.
    EXPECT_EQ(QString::fromUtf8(gdbus.readAllStandardOutput()).trimmed(),
              QStringLiteral("('Reply: GETPASSAGE',)"));
    // One entry from the first call and one from gdbus: the call with the number 42 in between
    // never reached the handler.
    EXPECT_EQ(clients.size(), 2);
    EXPECT_NE(clients.value(1), clients.value(0)) << "another connection, another client";
  }

  // Another instance cannot take the name while it is served, and can once
  // it is given up.
  QDBusConnection other = bus.Connect(QStringLiteral("other"));
  EXPECT_FALSE(other.registerService(QLatin1String(Platform::kAutomationService)));
  Platform::StopAutomationService();
  EXPECT_TRUE(other.registerService(QLatin1String(Platform::kAutomationService)));
  // The name goes back once more, so that the last call finds no owner at all rather than this
  // other connection.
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
  // The request picks the kind of reply: a null string, one a single character past the limit, or
  // an ordinary one.
  ASSERT_TRUE(Platform::StartAutomationService(server, [](const QString& request, const QString&) {
    if (request == QLatin1String("null")) return QString();
    if (request == QLatin1String("long"))
      return QString(Platform::kAutomationReplyLimit + 1, QLatin1Char('x'));
    return QStringLiteral("Reply: ") + request;
  }));
  // A null reply is refused under the same error name as one that is too long.
  for (const char* request : {"null", "long"}) {
    const QDBusMessage refused = Call(client, {QString::fromUtf8(request)});
    EXPECT_EQ(refused.type(), QDBusMessage::ErrorMessage) << request;
    EXPECT_EQ(refused.errorName(), QStringLiteral("org.freedesktop.DBus.Error.LimitsExceeded")) << request;
  }
  // The same two connections are used after both refusals, so an answer here shows that the bus
  // did not drop the service.
  const QDBusMessage reply = Call(client, {QStringLiteral("GetPassage")});
  ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
  EXPECT_EQ(reply.arguments().value(0).toString(), QStringLiteral("Reply: GetPassage"));
  Platform::StopAutomationService();
}

// A bus that lets other users in (a shared or misconfigured one): their
// calls are refused before the request is run; the user's own are answered.
TEST(AutomationBus, ACallFromAnotherUserIsRefused) {
  // Changing to another user id with setpriv takes root's rights.
  if (::getuid() != 0) GTEST_SKIP() << "only root can call as another user here";
  for (const char* tool : {"dbus-daemon", "gdbus", "setpriv"}) {
    if (QStandardPaths::findExecutable(QString::fromUtf8(tool)).isEmpty())
      GTEST_SKIP() << tool << " is missing";
  }
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // The other user reaches the socket through the folder.
  ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                       QFile::ReadOther | QFile::ExeOther));
  QFile config(folder.filePath(QStringLiteral("bus.conf")));
  ASSERT_TRUE(config.open(QIODevice::WriteOnly));
  // The policy lets every user connect, send and own names, so a refusal seen below has to come
  // from the service and not from the bus. EXTERNAL authentication goes by the user id of the
  // connecting process.
  config.write(QStringLiteral("<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                              "<auth>EXTERNAL</auth><policy context=\"default\"><allow user=\"*\"/>"
                              "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                              "<allow own=\"*\"/></policy></busconfig>")
                   .arg(folder.path())
                   .toUtf8());
  // Closing writes the buffered text out; the daemon must find the whole file when it starts.
  config.close();
  QProcess daemon;
  // Without forking, the daemon stays the child of this QProcess, so terminate reaches it at the
  // end. It prints its address on standard output once it listens.
  daemon.start(QStringLiteral("dbus-daemon"),
               {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                QStringLiteral("--print-address=1")});
  QElapsedTimer started;
  started.start();
  // Waits for a whole line, so that half an address is not read. If the daemon exits or twenty
  // seconds pass, the address stays empty and the assertion below shows its error text.
  while (!daemon.canReadLine() && daemon.state() != QProcess::NotRunning && !started.hasExpired(20000))
    daemon.waitForReadyRead(100);
  const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
  ASSERT_FALSE(address.isEmpty()) << daemon.readAllStandardError().toStdString();
  {
    const QDBusConnection server = QDBusConnection::connectToBus(address, QStringLiteral("qel-test-shared"));
    ASSERT_TRUE(server.isConnected());
    QStringList served;
    ASSERT_TRUE(Platform::StartAutomationService(server, [&served](const QString& request, const QString&) {
      served << request;
      return QStringLiteral("Reply: ") + request;
    }));
    // The socket file the bus made, open to the other user as well.
    for (const QString& socket : QDir(folder.path()).entryList({QStringLiteral("dbus-*")}, QDir::System))
      QFile::setPermissions(folder.filePath(socket),
                            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther);
    // setpriv takes on user and group 65534, drops root's supplementary groups and then runs
    // gdbus, so the bus sees a caller other than the service's user.
    const QString refused = GdbusCall(address, QStringLiteral("OpenServer"),
                                      {QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
                                       QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")});
    EXPECT_TRUE(refused.contains(QStringLiteral("org.freedesktop.DBus.Error.AccessDenied")))
        << refused.toStdString();
    EXPECT_TRUE(served.isEmpty()) << "the other user's request never ran";
    // Without a wrapper gdbus runs as the test's own user, on the same bus and against the same
    // service, so only the user differs from the refused call.
    EXPECT_EQ(GdbusCall(address, QStringLiteral("GetPassage")), QStringLiteral("('Reply: GetPassage',)"));
    EXPECT_EQ(served, QStringList{QStringLiteral("GetPassage")});
    Platform::StopAutomationService();
  }
  // Qt keeps a named connection open until it is disconnected by name; the block above has already
  // let go of the server object that used it.
  QDBusConnection::disconnectFromBus(QStringLiteral("qel-test-shared"));
  daemon.terminate();
  daemon.waitForFinished(5000);
}

TEST(AutomationBus, TheServiceFileNamesTheProgramAndGoesAgain) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const QString file = Platform::AutomationServiceFile(home.path());
  EXPECT_EQ(file, home.path() + QStringLiteral("/dbus-1/services/org.qel.Qel.service"));
  // The program path holds a space and quotes to try the escaping: in the Exec line the whole path
  // stands in quotes and each inner quote gets a backslash. The home folder is still empty, so
  // registering also has to make the folders below it.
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
