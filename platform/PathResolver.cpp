#include "platform/PathResolver.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace Platform {

QString FromStoredPath(const QString& stored) {
  QString local = stored;
  local.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return local;
}

QString ToStoredPath(const QString& local) {
  QString stored = local;
  stored.replace(QLatin1Char('/'), QLatin1Char('\\'));
  return stored;
}

namespace {

// The entry of `folder` whose name equals `name` ignoring case, or empty.
QString FindEntryAnyCase(const QString& folder, const QString& name) {
  QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
  QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                      QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& entry : entries) {
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
  }
  return {};
}

}  // namespace

QString ResolvePath(const QString& path) {
  const QString local = FromStoredPath(path);
  if (local.isEmpty() || QFileInfo::exists(local)) return local;

  const bool absolute = local.startsWith(QLatin1Char('/'));
  const QStringList parts = local.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QString resolved = absolute ? QStringLiteral("/") : QString();
  for (int i = 0; i < parts.size(); ++i) {
    const QString& part = parts[i];
    QString candidate = resolved.isEmpty() ? part
                        : resolved.endsWith(QLatin1Char('/')) ? resolved + part
                                                              : resolved + QLatin1Char('/') + part;
    if (part == QLatin1String(".") || part == QLatin1String("..") || QFileInfo::exists(candidate)) {
      resolved = candidate;
      continue;
    }
    const QString found = FindEntryAnyCase(resolved, part);
    if (found.isEmpty()) return local;
    resolved = resolved.isEmpty() ? found
               : resolved.endsWith(QLatin1Char('/')) ? resolved + found
                                                     : resolved + QLatin1Char('/') + found;
  }
  if (local.endsWith(QLatin1Char('/')) && !resolved.endsWith(QLatin1Char('/'))) resolved += QLatin1Char('/');
  return resolved;
}

QString ResolveForCreation(const QString& path) {
  const QString local = FromStoredPath(path);
  const int slash = local.lastIndexOf(QLatin1Char('/'));
  if (slash < 0) return local;
  return ResolvePath(local.left(slash + 1)) + local.mid(slash + 1);
}

bool PathExistsAnyCase(const QString& path) {
  return QFileInfo::exists(ResolvePath(path));
}

}  // namespace Platform
