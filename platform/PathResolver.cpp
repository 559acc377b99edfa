/*
 * Converts between stored and local separators and finds names on disk without regard to case.
 * ResolvePath tries the path as given, then walks it component by component, listing a folder only
 * where the exact name is missing. ResolveForCreation uses it through ResolveExistingPrefix for
 * the folder part alone, so the new file's name is never replaced by an existing spelling.
 */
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
  // A relative path starts with nothing resolved, which means the current folder.
  QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
  // Sorting by name makes the choice repeatable when several entries differ only in case.
  QStringList entries =
      dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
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
  // Empty parts are skipped, so "a//b" is walked as "a", "b"; the leading slash is put back
  // through `absolute`.
  const QStringList parts = local.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QString resolved = absolute ? QStringLiteral("/") : QString();
  for (int i = 0; i < parts.size(); ++i) {
    const QString& part = parts[i];
    QString candidate = resolved.isEmpty()                    ? part
                        : resolved.endsWith(QLatin1Char('/')) ? resolved + part
                                                              : resolved + QLatin1Char('/') + part;
    // "." and ".." are taken as they stand, since the folder listing leaves them out.
    if (part == QLatin1String(".") || part == QLatin1String("..") || QFileInfo::exists(candidate)) {
      resolved = candidate;
      continue;
    }
    const QString found = FindEntryAnyCase(resolved, part);
    // One missing component drops the spellings found so far; ResolveExistingPrefix recovers them
    // by trying shorter paths.
    if (found.isEmpty()) return local;
    resolved = resolved.isEmpty()                    ? found
               : resolved.endsWith(QLatin1Char('/')) ? resolved + found
                                                     : resolved + QLatin1Char('/') + found;
  }
  // The split loses a final slash, and ResolveForCreation needs it, as it appends the file name
  // directly.
  if (local.endsWith(QLatin1Char('/')) && !resolved.endsWith(QLatin1Char('/'))) resolved += QLatin1Char('/');
  return resolved;
}

namespace {

// The folder as it is on disk: its leading folders that exist in some
// spelling take that spelling, the ones still to be made keep ours.
QString ResolveExistingPrefix(const QString& folder) {
  // With only "Data" on disk, "DATA/New/Sub/" comes back unchanged here. The loop then moves "Sub"
  // and "New" to `tail`, finds "Data" for "DATA", and the result is "Data/New/Sub/".
  const QString resolved = ResolvePath(folder);
  if (resolved.isEmpty() || QFileInfo::exists(resolved)) return resolved;
  const bool trailing = resolved.endsWith(QLatin1Char('/'));
  QString head = trailing ? resolved.chopped(1) : resolved;
  QStringList tail;
  while (true) {
    const qsizetype slash = head.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) {
      tail.prepend(head);
      head.clear();
      break;
    }
    tail.prepend(head.mid(slash + 1));
    head = head.left(slash);
    // The slash just cut was the root's own, so the walk up ends there.
    if (head.isEmpty()) {
      head = QStringLiteral("/");
      break;
    }
    const QString found = ResolvePath(head);
    if (QFileInfo::exists(found)) {
      head = found;
      break;
    }
  }
  QString result = head;
  for (const QString& part : tail) {
    if (!result.isEmpty() && !result.endsWith(QLatin1Char('/'))) result += QLatin1Char('/');
    result += part;
  }
  if (trailing) result += QLatin1Char('/');
  return result;
}

}  // namespace

QString ResolveForCreation(const QString& path) {
  const QString local = FromStoredPath(path);
  // The slash stays with the folder part, so "/New.Txt" has the folder "/" and not an empty one.
  const int slash = local.lastIndexOf(QLatin1Char('/'));
  if (slash < 0) return local;
  return ResolveExistingPrefix(local.left(slash + 1)) + local.mid(slash + 1);
}

bool PathExistsAnyCase(const QString& path) {
  return QFileInfo::exists(ResolvePath(path));
}

}  // namespace Platform
