#pragma once
// A D-Bus daemon of the test's own (dbus-daemon --session), so that bus
// tests neither need nor touch the user's session bus. Connections made
// through it are closed, and the daemon stopped, when it goes.

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace TestSupport {

class PrivateBus {
 public:
  PrivateBus() {
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) {
      why_ = QStringLiteral("dbus-daemon is not installed (package dbus-daemon); the bus test is skipped");
      return;
    }
    daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                  QStringLiteral("--print-address=1")});
    QElapsedTimer timer;
    timer.start();
    while (!daemon_.canReadLine() && daemon_.state() != QProcess::NotRunning && !timer.hasExpired(20000))
      daemon_.waitForReadyRead(100);
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    if (address_.isEmpty())
      why_ = QStringLiteral("dbus-daemon did not start: ") + daemon_.readAllStandardError();
  }
  ~PrivateBus() {
    for (const QString& name : names_) QDBusConnection::disconnectFromBus(name);
    if (daemon_.state() != QProcess::NotRunning) {
      daemon_.terminate();
      if (!daemon_.waitForFinished(5000)) daemon_.kill();
      daemon_.waitForFinished(5000);
    }
  }
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  bool Started() const { return !address_.isEmpty(); }
  QString Why() const { return why_; }
  QString Address() const { return address_; }

  // A new connection to the bus under a name of the test's own.
  QDBusConnection Connect(const QString& name) {
    const QString full = QStringLiteral("qel-test-") + name + QLatin1Char('-') + QString::number(++count_);
    names_ << full;
    return QDBusConnection::connectToBus(address_, full);
  }

 private:
  QProcess daemon_;
  QString address_, why_;
  QStringList names_;
  int count_ = 0;
};

}  // namespace TestSupport
