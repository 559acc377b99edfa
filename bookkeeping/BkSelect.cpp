/*
 * Walks up the folder tree to the accounting folder, lists the clients below it and reads years
 * and months out of their book file names. SetAccountingPath leaves its result in the shared
 * AccountingPath, so it has to run before that path is handed to GetAccountClients. A search
 * without a result shows as an empty text or list.
 */
#include "bookkeeping/BkSelect.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "bookkeeping/BkRtns.h"
#include "core/IoLib.h"
#include "core/QelTypes.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"
#include "platform/PathResolver.h"

QString AccountingPath;
bool BookkeepingEnabled = false;

namespace {

const QString kClientSuffix = QStringLiteral(".acc");

QStringList ClientEntries(const QString& folder) {
  // QDir takes an empty path for the current directory, so an empty folder text is turned away
  // first.
  if (folder.isEmpty()) return {};
  QStringList entries = QDir(Platform::ResolvePath(folder))
                            .entryList({QStringLiteral("*.acc")}, QDir::AllEntries | QDir::NoDotAndDotDot);
  entries.sort(Qt::CaseInsensitive);
  return entries;
}

// The parent folder of a folder text: the text without its last character,
// cut to its folder part.
QString ParentFolder(const QString& folder) {
  // With "/" as the delimiter, "/a/b/" becomes "/a/", then "/", then empty, which ends the loop in
  // FindAccountingPath.
  const QString shorter = folder.left(folder.size() - 1);
  const qsizetype slash = shorter.lastIndexOf(PathDelimiter);
  return slash < 0 ? QString() : shorter.left(slash + 1);
}

}  // namespace

QStringList& AccountingStartFolders() {
  static QStringList folders = {MakePath(QDir::homePath())};
  return folders;
}

QString FindAccountingPath(const QString& start) {
  for (QString folder = MakePath(Platform::FromStoredPath(start)); !folder.isEmpty();
       folder = ParentFolder(folder)) {
    if (!ClientEntries(folder).isEmpty()) return folder;
  }
  return QString();
}

void SetAccountingPath() {
  // With no start folder to try, the path stays empty instead of keeping the previous result.
  AccountingPath.clear();
  QStringList starts = AccountingStartFolders();
  if (!UDPath.isEmpty()) starts << UDPath;
  for (const QString& start : starts) {
    AccountingPath = FindAccountingPath(start);
    if (!AccountingPath.isEmpty()) return;
  }
}

void GetAccountClients(const QString& folder, QStringList& folders, QStringList& titles) {
  const QString base = MakePath(Platform::FromStoredPath(folder));
  for (const QString& entry : ClientEntries(base)) {
    const QString path = base + entry + PathDelimiter;
    QStringList table;
    if (!LoadFromFileEx(table, path + QStringLiteral("Books.Ttl")) || table.isEmpty()) continue;
    const QString title = table.first().mid(2).trimmed();
    // A client of the same title in another folder is kept. When AccountingPath and UDPath are one
    // folder, the second pass adds nothing.
    if (IsEntryExist(folders, path) && IsEntryExist(titles, title)) continue;
    folders << path;
    titles << title;
  }
}

bool IsAccountingSystem() {
  SetAccountingPath();
  QStringList folders, titles;
  GetAccountClients(AccountingPath, folders, titles);
  GetAccountClients(UDPath, folders, titles);
  return !folders.isEmpty();
}

bool IsEntryExist(const QStringList& list, const QString& text) {
  return list.contains(text, Qt::CaseInsensitive);
}

QStringList BookYears(const QString& clientFolder) {
  QStringList names;
  GetFileNames(MakePath(clientFolder) + QStringLiteral("Books??.???"), names);
  QStringList years;
  for (const QString& name : names) {
    // "Books24.Jan" gives "24"; further month files of that year add nothing.
    const QString year = GetFullYear(name.mid(5, 2));
    if (!year.isEmpty() && !years.contains(year)) years << year;
  }
  // Four-digit years sort as text in the order of their numbers.
  years.sort();
  std::reverse(years.begin(), years.end());
  return years;
}

QStringList BookMonths(const QString& clientFolder, const QString& year) {
  QStringList names;
  GetFileNames(MakePath(clientFolder) + QStringLiteral("Books") + FormatYear(year) + QStringLiteral(".*"),
               names);
  QStringList months;
  for (const QString& name : names) {
    // The extension names the month; a negative number means it is no month, and the file is
    // skipped.
    const int month = MonthToNumber(QFileInfo(name).suffix());
    if (month >= 0 && !months.contains(MonthName(month))) months << MonthName(month);
  }
  // Compared by month number, as the names themselves would sort alphabetically.
  std::sort(months.begin(), months.end(),
            [](const QString& a, const QString& b) { return MonthToNumber(a) > MonthToNumber(b); });
  return months;
}
