/*
 * Answers ExecuteRequest calls arriving over D-Bus through a virtual object, which sees each
 * message with its sender. A call is matched by interface and member, then checked for its one
 * string argument and for the caller's user id; after that the caller is watched and the handler
 * runs. One file-level Service owns connection, watcher and object; it is set once both
 * registrations have succeeded and cleared by StopAutomationService. The service file functions at
 * the end work on disk alone and leave a running service as it is.
 */
#include "platform/AutomationBus.h"

#include <unistd.h>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <memory>
#include <optional>

namespace Platform {

namespace {

// The object behind the path; a virtual object, so that the caller of each
// message can be checked before the request is run.
class AutomationObject : public QDBusVirtualObject {
 public:
  AutomationObject(AutomationHandler handler, QDBusServiceWatcher* clients)
      : handler_(std::move(handler)), clients_(clients) {}

  QString introspect(const QString& /*path*/) const override {
    return QStringLiteral(
               "<interface name=\"%1\">\n"
               "  <method name=\"ExecuteRequest\">\n"
               "    <arg name=\"Command\" type=\"s\" direction=\"in\"/>\n"
               "    <arg name=\"Reply\" type=\"s\" direction=\"out\"/>\n"
               "  </method>\n"
               "</interface>\n")
        .arg(QLatin1String(kAutomationInterface));
  }

  // False leaves the message to Qt, which answers it with an error of its own. Once a reply or an
  // error has been sent here the result must be true, or the caller would be answered twice.
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.type() != QDBusMessage::MethodCallMessage) return false;
    // D-Bus lets a caller leave the interface out, so an empty one is accepted and the member
    // alone decides.
    if (!message.interface().isEmpty() && message.interface() != QLatin1String(kAutomationInterface))
      return false;
    if (message.member() != QLatin1String("ExecuteRequest")) return false;
    if (message.signature() != QLatin1String("s")) {
      connection.send(message.createErrorReply(
          QDBusError::InvalidArgs, QStringLiteral("ExecuteRequest takes one string, the request line")));
      return true;
    }
    if (!FromThisUser(message, connection)) {
      connection.send(message.createErrorReply(
          QDBusError::AccessDenied, QStringLiteral("Only the user running the program may drive it")));
      return true;
    }
    // The bus tells when this client goes, so that what it left open can
    // be given up.
    if (!clients_->watchedServices().contains(message.service()))
      clients_->addWatchedService(message.service());
    const QString reply = handler_(message.arguments().value(0).toString(), message.service());
    // Measured in UTF-8 bytes, as the bus carries it, not in QString's UTF-16 units: 20,000,000
    // Greek letters take 40,000,000 bytes and exceed the limit of 33,554,432. An empty reply that
    // is not null is sent.
    if (reply.isNull() || reply.toUtf8().size() > kAutomationReplyLimit) {
      connection.send(message.createErrorReply(
          QDBusError::LimitsExceeded, QStringLiteral("The reply to this request is too long to send")));
      return true;
    }
    connection.send(message.createReply(reply));
    return true;
  }

 private:
  // Asks the bus for the sender's uid, and refuses when there is no bus interface, no sender name
  // or no valid answer.
  static bool FromThisUser(const QDBusMessage& message, const QDBusConnection& connection) {
    const QDBusConnectionInterface* bus = connection.interface();
    if (bus == nullptr || message.service().isEmpty()) return false;
    const QDBusReply<uint> uid = bus->serviceUid(message.service());
    return uid.isValid() && uid.value() == static_cast<uint>(::getuid());
  }

  AutomationHandler handler_;
  QDBusServiceWatcher* clients_;
};

// Members go in reverse order: the object is destroyed before the watcher it points to, and the
// connection last.
struct Service {
  std::unique_ptr<QDBusConnection> connection;
  std::unique_ptr<QDBusServiceWatcher> clients;
  std::unique_ptr<AutomationObject> object;
};
std::optional<Service> service;

// Backslashes are doubled first; in the other order those added before quotes would be doubled
// too. The text a"b becomes "a\"b".
QString QuotedForExec(const QString& text) {
  QString quoted = text;
  quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace

// Stops the earlier service first, so a failed start leaves none running.
bool StartAutomationService(const QDBusConnection& connection, AutomationHandler handler,
                            AutomationClientGone clientGone) {
  StopAutomationService();
  if (!connection.isConnected()) return false;
  auto clients = std::make_unique<QDBusServiceWatcher>();
  clients->setConnection(connection);
  clients->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
  QDBusServiceWatcher* watcher = clients.get();
  QObject::connect(watcher, &QDBusServiceWatcher::serviceUnregistered, watcher,
                   [watcher, clientGone = std::move(clientGone)](const QString& client) {
                     watcher->removeWatchedService(client);
                     if (clientGone) clientGone(client);
                   });
  auto object = std::make_unique<AutomationObject>(std::move(handler), watcher);
  Service started{std::make_unique<QDBusConnection>(connection), std::move(clients), std::move(object)};
  // The object goes on the bus before the name is taken, so that a client that finds the name
  // finds the object too.
  if (!started.connection->registerVirtualObject(QLatin1String(kAutomationObject), started.object.get()))
    return false;
  if (!started.connection->registerService(QLatin1String(kAutomationService))) {
    started.connection->unregisterObject(QLatin1String(kAutomationObject));
    return false;
  }
  // Only unique_ptrs move here, so the addresses known to D-Bus and to the lambda stay valid.
  service = std::move(started);
  return true;
}

bool StartAutomationService(AutomationHandler handler, AutomationClientGone clientGone) {
  return StartAutomationService(QDBusConnection::sessionBus(), std::move(handler), std::move(clientGone));
}

void StopAutomationService() {
  if (!service) return;
  service->connection->unregisterService(QLatin1String(kAutomationService));
  service->connection->unregisterObject(QLatin1String(kAutomationObject));
  service.reset();
}

QString AutomationServiceFile(const QString& dataHome) {
  const QString home =
      dataHome.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) : dataHome;
  return QDir(home).filePath(QStringLiteral("dbus-1/services/") + QLatin1String(kAutomationService) +
                             QStringLiteral(".service"));
}

bool RegisterAutomationService(const QString& programFile, const QString& dataHome) {
  const QString file = AutomationServiceFile(dataHome);
  if (!QDir().mkpath(QFileInfo(file).absolutePath())) return false;
  // QSaveFile writes to a temporary file and puts it in place on commit, which fails after a write
  // error; an earlier service file then stays as it was.
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly)) return false;
  const QString text = QStringLiteral("[D-BUS Service]\nName=") + QLatin1String(kAutomationService) +
                       QStringLiteral("\nExec=") + QuotedForExec(QFileInfo(programFile).absoluteFilePath()) +
                       QStringLiteral(" /automation\n");
  out.write(text.toUtf8());
  return out.commit();
}

bool UnregisterAutomationService(const QString& dataHome) {
  const QString file = AutomationServiceFile(dataHome);
  return !QFileInfo::exists(file) || QFile::remove(file);
}

}  // namespace Platform
