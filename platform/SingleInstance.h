#pragma once
// One running process per instance name. The first process to start under a
// name takes an atomic lock file and listens on a local socket; a later
// process under the same name finds the lock taken, sends the name through
// the socket (the first process then comes to the front) and ends.
//
// The lock file and the socket live in the user's private runtime folder
// (XDG_RUNTIME_DIR, readable by the user alone), under a name made from a
// hash of the instance name, so no other user can take or answer them. A
// lock left behind by a process that died is taken over; a socket left
// behind is replaced. The first process acts only on a message that is
// exactly its own instance name. GUI thread only.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;
class QLockFile;

namespace Platform {

class SingleInstance : public QObject {
 public:
  explicit SingleInstance(const QString& instanceName, QObject* parent = nullptr);
  ~SingleInstance() override;

  // Takes the lock and starts listening; True when this process is the
  // first. A lock or socket that cannot be made at all also answers True
  // (the program then runs without the rule: a later start does not find it).
  bool BecomeFirst();

  // For a later process: hands the instance name to the first one. Tries for
  // at most timeoutMs (the first may still be starting) and never waits for
  // an answer. True when the message was delivered.
  bool SignalFirst(int timeoutMs = 3000);

  // Called on this process's event loop when a later start signalled it.
  void SetSignalHandler(std::function<void()> handler) { handler_ = std::move(handler); }

  // Stops listening and gives the lock up (also done on destruction).
  void Release();

  // Where the lock and the socket are, for a name.
  static QString LockFileName(const QString& instanceName);
  static QString SocketName(const QString& instanceName);

 private:
  void AcceptConnections();

  QString name_;
  std::unique_ptr<QLockFile> lock_;
  QLocalServer* server_ = nullptr;
  std::function<void()> handler_;
};

}  // namespace Platform
