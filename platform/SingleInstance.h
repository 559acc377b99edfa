#pragma once
// One running process per instance name. The first process to start under a
// name takes an atomic lock file and listens on a local socket; a later
// process under the same name finds the lock taken, sends the name through
// the socket and waits a few seconds for the first to confirm it (the first
// then comes to the front), and ends.
//
// The lock file and the socket live in a folder of the user account's own
// ("/tmp/qel-" and the user id, readable by the account alone; the runtime
// folder when that cannot be had), under a name made from a hash of the
// instance name, so no other user can take or answer them, and two starts
// of one account find each other whatever their environment. A
// lock left behind by a process that died is taken over, and so is a lock
// whose content is unreadable (empty or garbage, older than a moment) or an
// empty folder in its place; a socket left behind is replaced. A lock that
// is in the way and cannot be removed is reported as unusable. The first
// process acts only on a message that is exactly its own instance name.
//
// The socket is answered on a thread of its own, so a later start hears
// back even while the first process is busy; the handler itself runs on the
// thread that made the object (the GUI thread), between its other events.

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class QLockFile;
class QLocalServer;
class QThread;

namespace Platform {

class SingleInstance : public QObject {
 public:
  explicit SingleInstance(const QString& instanceName, QObject* parent = nullptr);
  ~SingleInstance() override;

  enum class Claim {
    First,     // this process holds the lock (or no lock can be made at all)
    Running,   // a live process holds it
    Unusable,  // something is in the lock's place that cannot be used or removed
  };

  // Takes the lock and starts listening. A lock that cannot be made at all
  // (no folder for it) also answers First: the program then runs without
  // the rule and a later start does not find it.
  Claim BecomeFirst();

  // Why the lock is unusable, naming its file (after Claim::Unusable).
  QString Problem() const { return problem_; }

  enum class Answer {
    Confirmed,  // the first process took the signal
    Ending,     // the first process is ending and will not come to the front
    None,       // no answer (stopped, or gone)
  };

  // For a later process: hands the instance name to the first one and waits
  // at most timeoutMs in all (the first may still be starting) for its
  // answer.
  Answer SignalFirst(int timeoutMs = 5000);

  // For the first process, once it has begun to end: a later start is told
  // so (and waits to take the lock over) instead of being confirmed, and a
  // signal not yet handled is dropped. Safe from any thread.
  void SetEnding() { ending_ = true; }

  // Called on this object's thread when a later start signalled it.
  void SetSignalHandler(std::function<void()> handler) { handler_ = std::move(handler); }

  // Stops listening and gives the lock up (also done on destruction).
  void Release();

  // Where the lock and the socket are, for a name.
  static QString LockFileName(const QString& instanceName);
  static QString SocketName(const QString& instanceName);

 private:
  bool RemoveUnreadableLock();
  void Listen();
  void Answered();

  QString name_;
  QString problem_;
  std::unique_ptr<QLockFile> lock_;
  QThread* thread_ = nullptr;
  QLocalServer* server_ = nullptr;  // lives on thread_
  std::function<void()> handler_;
  std::atomic<bool> ending_ = false;
};

}  // namespace Platform
