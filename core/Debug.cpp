#include "core/Debug.h"

#include <QDir>

#include "core/IoLib.h"
#include "core/QelTypes.h"
#include "core/WinSys.h"

QString DebugPath() {
  return UDPath;
}

QString DebugPathAndFileName(const QString& fileName) {
  return PathCombine(DebugPath(), fileName);
}

bool CopyStartupLogFileToDesktop(QString* problem) {
  const QString log = UDPath + QStringLiteral("Startup.Log");
  const QString desktop = WindowsDeskTopDirectoryLocalUser();
  QString why;
  if (UDPath.isEmpty() || !File_Exists(log)) {
    why = QStringLiteral("there is no start-up log yet");
  } else if (desktop.isEmpty()) {
    why = QStringLiteral("this system names no desktop folder");
  } else if (!Directory_Exists(desktop)) {
    // A desktop the reader's system does not have is not made here: a
    // folder appearing in the home folder would surprise more than help.
    why = QStringLiteral("the desktop folder ") + QDir::toNativeSeparators(UnMakePath(desktop)) +
          QStringLiteral(" does not exist");
  } else if (FileCopy(log, desktop + QStringLiteral("Startup.Log"))) {
    return true;
  } else {
    why = FolderWriteProblem(desktop, FileLength(log));
    if (why.isEmpty()) why = QStringLiteral("it could not be written there");
    why = QStringLiteral("the desktop folder ") + QDir::toNativeSeparators(UnMakePath(desktop)) +
          QStringLiteral(": ") + why;
  }
  if (problem != nullptr) *problem = why;
  return false;
}

void InitialDebug() {
  // Only once the user data folder is known: a bare "Debug.Log" would be a
  // file in whatever folder the program was started from.
  if (!DebugPath().isEmpty()) (void)FileDelete(DebugPathAndFileName(QStringLiteral("Debug.Log")));
}
