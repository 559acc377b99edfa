/*
 * Maps a spelling archive's name to its folder, empty while the base path is unset; names other
 * than "SpellSys" fall to the user's folder.
 */
#include "install/SpellArchive.h"

#include "core/QelTypes.h"

QString SpellingArchiveFolder(const QString& name) {
  if (name.compare(QLatin1String("SpellSys"), Qt::CaseInsensitive) == 0) {
    return SDPath.isEmpty() ? QString() : GetSystemSpellDictionaryPath();
  }
  return UDPath.isEmpty() ? QString() : GetUserSpellDictionaryPath();
}

bool IsSoundCodeFile(const QString& name) {
  return name.endsWith(QLatin1String(".Ctl"), Qt::CaseInsensitive);
}
