#include "modules/DictCtl.h"

#include "core/DLLMisc.h"
#include "core/UniCode.h"

namespace {

QString HeaderWord(const QString& line) {
  const QString first = Token(line, 1);
  return first == QLatin1String("\\.") ? Token(line, 2) : first;
}

}  // namespace

bool IsDictionary(const QString& line) {
  if (!line.contains(QLatin1Char('$'))) return false;
  return SysSameText(HeaderWord(line), QStringLiteral("$Index"));
}

bool IsIndex(const QString& line) {
  // Every note line passes here while a module is built: most have no "$".
  if (!line.contains(QLatin1Char('$'))) return false;
  const QString word = HeaderWord(line);
  return SysSameText(word, QStringLiteral("$Index")) || SysSameText(word, QStringLiteral("$Library"));
}
