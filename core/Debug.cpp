#include "core/Debug.h"

#include "core/QelTypes.h"
#include "core/WinSys.h"

QString DebugPath() {
  return UDPath;
}

QString DebugPathAndFileName(const QString& fileName) {
  return PathCombine(DebugPath(), fileName);
}

bool CopyStartupLogFileToDesktop() {
  const QString desktop = WindowsDeskTopDirectoryLocalUser();
  if (UDPath.isEmpty() || desktop.isEmpty()) return false;
  return FileCopy(UDPath + QStringLiteral("Startup.Log"), desktop + QStringLiteral("Startup.Log"));
}

void InitialDebug() {
  // Only once the user data folder is known: a bare "Debug.Log" would be a
  // file in whatever folder the program was started from.
  if (!DebugPath().isEmpty()) (void)FileDelete(DebugPathAndFileName(QStringLiteral("Debug.Log")));
}
