#include "platform/SingleInstance.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

#include "platform/TerminationSignals.h"

namespace Platform {

namespace {

// The longest message a later start sends: an instance name is a title and a
// folder path.
constexpr qint64 kLongestMessage = 8192;
// What the first process answers once it has the message: it comes to the
// front, or it is ending and a later start is to wait for it to be gone.
constexpr char kAnswer[] = "ok\n";
constexpr char kEndingAnswer[] = "ending\n";
// A lock file gets its content the moment it is made: one that is still
// unreadable after this long was damaged, not caught half written.
constexpr qint64 kLockWriteMs = 1000;

// The folder of this user account's locks and sockets. Two starts of one
// reader must meet there whatever their environment: a start from the
// desktop and one from a terminal without a session (or through su) see
// different XDG_RUNTIME_DIR and TMPDIR, so neither names it. It is the
// account's own: a folder that another account made, that others may enter,
// or a link in its place is not used, and the start falls back to its
// runtime folder.
QString AccountFolder() {
  const uid_t user = ::getuid();
  const QByteArray folder = "/tmp/qel-" + QByteArray::number(static_cast<qulonglong>(user));
  (void)::mkdir(folder.constData(), 0700);
  struct stat status {};
  if (::lstat(folder.constData(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == user &&
      (status.st_mode & 077) == 0) {
    return QFile::decodeName(folder);
  }
  QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

QString RuntimeBase(const QString& instanceName) {
  const QByteArray hash =
      QCryptographicHash::hash(instanceName.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
  return AccountFolder() + QStringLiteral("/qel-") + QString::fromLatin1(hash);
}

bool LockIsReadable(const QString& file) {
  qint64 pid = 0;
  QString host;
  QString application;
  return QLockFile(file).getLockInfo(&pid, &host, &application);
}

}  // namespace

SingleInstance::SingleInstance(const QString& instanceName, QObject* parent)
    : QObject(parent), name_(instanceName) {}

SingleInstance::~SingleInstance() {
  Release();
}

QString SingleInstance::LockFileName(const QString& instanceName) {
  return RuntimeBase(instanceName) + QStringLiteral(".lock");
}

QString SingleInstance::SocketName(const QString& instanceName) {
  return RuntimeBase(instanceName) + QStringLiteral(".sock");
}

SingleInstance::Claim SingleInstance::BecomeFirst() {
  problem_.clear();
  const QString file = LockFileName(name_);
  for (int attempt = 0; attempt < 2; ++attempt) {
    lock_ = std::make_unique<QLockFile>(file);
    // A lock never goes stale by age: only a lock whose process is gone is
    // taken over (QLockFile does that itself).
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) {
      Listen();
      return Claim::First;
    }
    const QLockFile::LockError error = lock_->error();
    lock_.reset();
    // No lock can be made here (no folder for it): run without the rule.
    if (error != QLockFile::LockFailedError) return Claim::First;
    if (LockIsReadable(file)) return Claim::Running;
    if (!RemoveUnreadableLock()) return Claim::Unusable;
  }
  problem_ = QStringLiteral("The lock file <") + file + QStringLiteral("> cannot be taken.");
  return Claim::Unusable;
}

// An empty or garbage lock names no process, so it is no process's lock; an
// empty folder in its place holds nothing, and a symbolic link (which a lock
// never is) points anywhere. Each is removed, under the same removal lock
// QLockFile takes for stale locks, so that two starts never remove each
// other's fresh lock. Anything else in the way is reported. A lock that may
// still be getting its content is waited for a moment at most, and not at
// all once the program is asked to end.
bool SingleInstance::RemoveUnreadableLock() {
  const QString file = LockFileName(name_);
  QLockFile removal(file + QStringLiteral(".rmlock"));
  if (!removal.tryLock(2000)) {
    problem_ =
        QStringLiteral("The lock file <") + file + QStringLiteral("> is being removed by another start.");
    return false;
  }
  const QDeadlineTimer wait(kLockWriteMs);
  for (;;) {
    const QFileInfo info(file);
    if (!info.exists() && !info.isSymLink()) return true;
    if (info.isSymLink()) {
      if (QFile::remove(file)) return true;
      problem_ = QStringLiteral("The lock file <") + file +
                 QStringLiteral("> is a link and cannot be removed. Remove it, then start again.");
      return false;
    }
    if (LockIsReadable(file)) return true;  // another start took it meanwhile
    if (info.isDir()) {
      if (QDir().rmdir(file)) return true;
      problem_ = QStringLiteral("A folder <") + file +
                 QStringLiteral("> is in the place of the program's lock file. Remove it, then start again.");
      return false;
    }
    if (TerminationRequested()) {
      problem_ = QStringLiteral("The start was asked to end while it waited for the lock file <") + file +
                 QStringLiteral(">.");
      return false;
    }
    const QDateTime modified = info.lastModified();
    const qint64 age = modified.isValid() ? modified.msecsTo(QDateTime::currentDateTime()) : kLockWriteMs;
    if (age >= 0 && age < kLockWriteMs && !wait.hasExpired()) {
      QThread::msleep(50);
      continue;
    }
    if (QFile::remove(file)) return true;
    problem_ = QStringLiteral("The lock file <") + file +
               QStringLiteral("> is damaged and cannot be removed. Remove it, then start again.");
    return false;
  }
}

void SingleInstance::Listen() {
  thread_ = new QThread;
  thread_->setObjectName(QStringLiteral("SingleInstance"));
  server_ = new QLocalServer;
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  server_->moveToThread(thread_);
  thread_->start();
  QLocalServer* server = server_;
  const QString name = name_;
  const QString socket = SocketName(name_);
  QMetaObject::invokeMethod(
      server,
      [this, server, name, socket]() {
        QLocalServer::removeServer(socket);  // left behind by a process that died; the lock is ours
        if (!server->listen(socket)) return;
        connect(server, &QLocalServer::newConnection, server, [this, server, name]() {
          while (QLocalSocket* peer = server->nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            connect(peer, &QLocalSocket::readyRead, peer, [this, peer, name]() {
              if (!peer->canReadLine()) {
                if (peer->bytesAvailable() > kLongestMessage) peer->abort();
                return;
              }
              const QString message = QString::fromUtf8(peer->readLine(kLongestMessage)).chopped(1);
              if (message == name) {
                // The answer leaves before the handler runs: a handler that
                // ends the program would otherwise take it along unsent.
                const bool ending = ending_;
                peer->write(ending ? kEndingAnswer : kAnswer);
                (void)peer->waitForBytesWritten(1000);
                if (!ending) {
                  QMetaObject::invokeMethod(
                      this, [this]() { Answered(); }, Qt::QueuedConnection);
                }
              }
              peer->disconnectFromServer();
            });
          }
        });
      },
      Qt::BlockingQueuedConnection);
}

void SingleInstance::Answered() {
  if (handler_ && !ending_) handler_();
}

SingleInstance::Answer SingleInstance::SignalFirst(int timeoutMs) {
  const QDeadlineTimer deadline(timeoutMs);
  const auto remaining = [&deadline]() {
    return static_cast<int>(std::max<qint64>(1, deadline.remainingTime()));
  };
  const QByteArray message = name_.toUtf8() + '\n';
  do {
    QLocalSocket socket;
    socket.connectToServer(SocketName(name_));
    if (socket.waitForConnected(remaining())) {
      socket.write(message);
      if (!socket.waitForBytesWritten(remaining())) return Answer::None;
      // A stopped process still accepts the connection: only its answer
      // tells that it is there.
      while (!socket.canReadLine() && socket.waitForReadyRead(remaining())) {
      }
      if (!socket.canReadLine()) return Answer::None;
      const QByteArray answer = socket.readLine();
      if (answer == QByteArray(kAnswer)) return Answer::Confirmed;
      return answer == QByteArray(kEndingAnswer) ? Answer::Ending : Answer::None;
    }
    // The first process holds the lock but may not be listening yet.
    QThread::msleep(50);
  } while (!deadline.hasExpired());
  return Answer::None;
}

void SingleInstance::Release() {
  if (thread_ != nullptr) {
    QLocalServer* server = server_;
    QMetaObject::invokeMethod(
        server,
        [server]() {
          server->close();
          delete server;  // with the connections it made
        },
        Qt::BlockingQueuedConnection);
    thread_->quit();
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    server_ = nullptr;
  }
  if (lock_) {
    lock_->unlock();
    lock_.reset();
  }
}

}  // namespace Platform
