/*
 * Looks up four settings through one shared helper, which falls back to the user data folder and
 * ends the path in a delimiter.
 */
#include "converters/DevFolders.h"

#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "core/WinSys.h"

namespace {

QString Folder(const char* key) {
  QString folder = IniRegistryRead(QLatin1String(key)).trimmed();
  if (folder.isEmpty()) folder = UDPath;
  // An empty path gets no delimiter, as it would then name the root folder.
  if (!folder.isEmpty() && !folder.endsWith(PathDelimiter) && !folder.endsWith(QLatin1Char('\\')))
    folder += PathDelimiter;
  return folder;
}

}  // namespace

QString DeveloperWorkFolder() {
  return Folder("DeveloperWorkFolder");
}
QString ModuleSourceFolder() {
  return Folder("ModuleSourceFolder");
}
QString ProgramSourceFolder() {
  return Folder("ProgramSourceFolder");
}
QString ArchiveDropFolder() {
  return Folder("ArchiveDropFolder");
}
