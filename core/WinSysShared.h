#pragma once
// What the system layer's source files (core/WinSys*.cpp) share: the system
// error numbers they report, a path's local spelling, and the one way a
// failed call is reported. Only those files include it.

#include <QFileInfo>
#include <QString>

#include "core/WinSys.h"
#include "platform/PathResolver.h"
#include "platform/SystemErrors.h"

namespace WinSysShared {

inline constexpr int kErrorInvalidFunction = 1;
using Platform::kErrorFileNotFound;
inline constexpr int kErrorInvalidHandle = 6;
inline constexpr int kErrorInvalidWindowHandle = 1400;
inline constexpr int kErrorTimeout = 1460;

// '/' and '\\' both part a path's names.
inline bool IsDelimiter(QChar ch) {
  return ch == QLatin1Char('/') || ch == QLatin1Char('\\');
}

// The local path of a name the program spells its way.
inline QString Local(const QString& name) {
  return Platform::ResolvePath(name);
}

// The same for a file that may not exist yet: an existing file in any
// spelling, else our spelling in the folder as found on disk.
inline QString LocalForCreate(const QString& name) {
  const QString found = Local(name);
  return QFileInfo::exists(found) ? found : Platform::ResolveForCreation(name);
}

inline void ReportSystemError(int code, const QString& text, const QString& apiName,
                              const QString& extra = QString()) {
  SetLastSystemError(code, text);
  ProcessWindowsErrorMessage(apiName, extra);
}

}  // namespace WinSysShared
