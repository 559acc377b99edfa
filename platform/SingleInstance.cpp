#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

namespace Platform {

namespace {

// The longest message a later start sends: an instance name is a title and a
// folder path.
constexpr qint64 kLongestMessage = 8192;

QString RuntimeBase(const QString& instanceName) {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) folder = QDir::tempPath();
  const QByteArray hash =
      QCryptographicHash::hash(instanceName.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
  return folder + QStringLiteral("/qel-") + QString::fromLatin1(hash);
}

}  // namespace

SingleInstance::SingleInstance(const QString& instanceName, QObject* parent)
    : QObject(parent), name_(instanceName) {}

SingleInstance::~SingleInstance() { Release(); }

QString SingleInstance::LockFileName(const QString& instanceName) {
  return RuntimeBase(instanceName) + QStringLiteral(".lock");
}

QString SingleInstance::SocketName(const QString& instanceName) {
  return RuntimeBase(instanceName) + QStringLiteral(".sock");
}

bool SingleInstance::BecomeFirst() {
  lock_ = std::make_unique<QLockFile>(LockFileName(name_));
  // A lock never goes stale by age: only a lock whose process is gone is
  // taken over.
  lock_->setStaleLockTime(0);
  if (!lock_->tryLock(0)) {
    if (lock_->error() == QLockFile::LockFailedError) {
      lock_.reset();
      return false;
    }
    // No lock can be made (no runtime folder): run without the rule.
    lock_.reset();
    return true;
  }
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  const QString socket = SocketName(name_);
  QLocalServer::removeServer(socket);  // left behind by a process that died; the lock is ours
  if (!server_->listen(socket)) return true;
  connect(server_, &QLocalServer::newConnection, this, &SingleInstance::AcceptConnections);
  return true;
}

void SingleInstance::AcceptConnections() {
  while (QLocalSocket* peer = server_->nextPendingConnection()) {
    connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
    connect(peer, &QLocalSocket::readyRead, this, [this, peer]() {
      if (!peer->canReadLine()) {
        if (peer->bytesAvailable() > kLongestMessage) peer->abort();
        return;
      }
      const QString message = QString::fromUtf8(peer->readLine(kLongestMessage)).chopped(1);
      peer->disconnectFromServer();
      if (message == name_ && handler_) handler_();
    });
  }
}

bool SingleInstance::SignalFirst(int timeoutMs) {
  const QDeadlineTimer deadline(timeoutMs);
  const QByteArray message = name_.toUtf8() + '\n';
  do {
    QLocalSocket socket;
    socket.connectToServer(SocketName(name_));
    if (socket.waitForConnected(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())))) {
      socket.write(message);
      const bool sent = socket.waitForBytesWritten(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
      socket.disconnectFromServer();
      return sent;
    }
    // The first process holds the lock but may not be listening yet.
    QThread::msleep(50);
  } while (!deadline.hasExpired());
  return false;
}

void SingleInstance::Release() {
  if (server_ != nullptr) {
    server_->close();
    delete server_;
    server_ = nullptr;
  }
  if (lock_) {
    lock_->unlock();
    lock_.reset();
  }
}

}  // namespace Platform
