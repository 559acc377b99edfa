#pragma once
// The environment of a workstation started as a process by a test or a
// benchmark. Header only, so that the benchmarks use it without linking the
// test support library.

#include <QProcessEnvironment>
#include <QString>

namespace TestSupport {

// No screen, the given user and shared folders, no questions, and the
// "Ready" report on standard output.
inline QProcessEnvironment ProgramEnvironment(const QString& userFolder, const QString& sharedFolder) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  environment.insert(QStringLiteral("QEL_USER_DATA_FOLDER"), userFolder);
  environment.insert(QStringLiteral("QEL_SHARED_DATA_FOLDER"), sharedFolder);
  environment.insert(QStringLiteral("QEL_UNATTENDED"), QStringLiteral("1"));
  environment.insert(QStringLiteral("QEL_REPORT_READY"), QStringLiteral("1"));
  return environment;
}

}  // namespace TestSupport
