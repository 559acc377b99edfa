#include "install/SpellArchive.h"

#include <QDir>

#include "core/QelTypes.h"
#include "core/WinSys.h"
#include "platform/PathResolver.h"

namespace {

bool IsOriginalLanguageDictionary(const QString& name) {
  for (const char* fixed : {"Greek.Dct", "Hebrew.Dct", "Latin.Dct"}) {
    if (name.compare(QLatin1String(fixed), Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

}  // namespace

bool IsSpellingArchive(const QString& name) {
  return name.compare(QLatin1String("SpellSys"), Qt::CaseInsensitive) == 0 ||
         name.compare(QLatin1String("SpellUsr"), Qt::CaseInsensitive) == 0;
}

QString SpellingArchiveFolder(const QString& name) {
  if (name.compare(QLatin1String("SpellSys"), Qt::CaseInsensitive) == 0) {
    return SDPath.isEmpty() ? QString() : SDPath + QStringLiteral("SpellSys") + PathDelimiter;
  }
  return UDPath.isEmpty() ? QString() : UDPath + QStringLiteral("SpellUsr") + PathDelimiter;
}

bool IsSoundCodeFile(const QString& name) { return name.endsWith(QLatin1String(".Ctl"), Qt::CaseInsensitive); }

bool SpellSystemDictionaryPresent() {
  const QString folder = SpellingArchiveFolder(QStringLiteral("SpellSys"));
  if (folder.isEmpty()) return false;
  const QStringList lists = QDir(Platform::ResolvePath(folder)).entryList({QStringLiteral("*.Dct")}, QDir::Files);
  for (const QString& name : lists) {
    if (!IsOriginalLanguageDictionary(name)) return true;
  }
  return false;
}
