#include "bookkeeping/BkMerge.h"

#include <QFileInfo>
#include <algorithm>
#include <utility>
#include <vector>

#include "bookkeeping/BKAnsi.h"
#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkRtns.h"
#include "bookkeeping/Bkxtrct.h"
#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/IoLib.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"

namespace {

// A month of the fiscal year: four-digit year and month name.
using TMonth = std::pair<QString, QString>;

// From the first month of the chosen month's fiscal year up to the chosen
// month.
std::vector<TMonth> MonthsToMerge() {
  const int yearEnd = BooksCtl->YearEndMonth.toInt();
  const int chosen = MonthToNumber(BooksCtl->SelectedMonth) + 1;
  int year = BooksCtl->SelectedYear.toInt();
  int month = yearEnd % 12 + 1;
  if (yearEnd < 12 && yearEnd >= chosen) --year;
  std::vector<TMonth> months;
  for (int i = 0; i < 12; ++i) {
    months.emplace_back(QString::number(year), MonthName(month - 1));
    if (month == chosen) break;
    if (++month > 12) {
      month = 1;
      ++year;
    }
  }
  return months;
}

// The merge of one kind of monthly file.
struct TMerged {
  QStringList lines;
  QStringList files;  // merged, in order
  bool failed = false;
};

// Joins the files; `section` is the marker of the carried section removed
// from every file after the first ("" keeps them whole), `dateEntries`
// dates the first entry of a later file from that section.
TMerged MergeFiles(const QStringList& names, const QString& section, bool dateEntries) {
  TMerged merged;
  // The first line of each file merged, as it stood: the header put in
  // front of a file that begins with an entry would otherwise hide a copy
  // of it.
  QStringList firstLines;
  for (const QString& name : names) {
    QStringList lines;
    if (!LoadFromFileEx(lines, name) || lines.isEmpty()) continue;
    if (!merged.files.isEmpty()) {
      if (CheckForDuplicateFiles(merged.lines, lines) || firstLines.contains(lines.first())) {
        (void)ErrMsgRtn(kErrorDuplicateBooks, QLatin1Char('<') + merged.files.last() + QStringLiteral("> <") +
                                                  name + QLatin1Char('>'));
        merged.failed = true;
        return merged;
      }
      if (!section.isEmpty()) {
        const QString first = PurgeEntries(lines, section);
        if (dateEntries) AddDateToFirstEntry(lines, first);
      }
    }
    // A month that holds only what was carried into it (just rolled
    // forward, nothing typed yet) is empty once that is taken away; its
    // header still marks it.
    if (!lines.isEmpty()) firstLines << lines.first();
    AddHeader(lines, name);
    merged.lines << lines;
    merged.files << name;
  }
  // The import blocks' markers belong to the month they came from; in the
  // merged month they would only mislead the next import.
  merged.lines.removeIf(
      [](const QString& line) { return IsInternetHeader(line) || IsAnsiImportMarker(line); });
  return merged;
}

struct TUpdate {
  QStringList lines;
  QString file;
};

// The merged files are saved beside their targets first; only then do the
// monthly files go to the recycle bin, and the merged texts take their
// places. A failed save leaves every monthly file where it was.
bool Commit(const std::vector<TUpdate>& updates, const QStringList& discard) {
  const QString suffix = QStringLiteral(".Merged");
  for (const TUpdate& update : updates) {
    if (!SaveToFile(update.lines, update.file + suffix)) {
      for (const TUpdate& written : updates) (void)FileDelete(written.file + suffix);
      return false;
    }
  }
  for (const QString& file : discard) (void)SendToRecycleBin(file);
  bool saved = true;
  for (const TUpdate& update : updates) {
    if (SaveToFile(update.lines, update.file)) {
      (void)FileDelete(update.file + suffix);
    } else {
      saved = false;  // the merged text stays in its ".Merged" file
    }
  }
  return saved;
}

}  // namespace

QString PurgeEntries(QStringList& lines, const QString& marker) {
  QString first;
  const auto found = std::find_if(lines.begin(), lines.end(),
                                  [&marker](const QString& line) { return line.contains(marker); });
  if (found != lines.end()) {
    const qsizetype at = found - lines.begin();
    first = Token(lines[at], 1);
    lines.remove(0, at + 1);
  }
  (void)DeleteErrorCodes(lines);
  return first;
}

void AddDateToFirstEntry(QStringList& lines, const QString& date) {
  for (QString& line : lines) {
    if (IsCommentLine(line)) continue;
    const QString trimmed = line.trimmed();
    const qsizetype end = trimmed.indexOf(u' ');
    const QString first = trimmed.left(end < 0 ? trimmed.size() : end);
    const bool digits =
        !first.isEmpty() && std::all_of(first.begin(), first.end(), [](QChar c) { return c.isDigit(); });
    if (digits) {
      line = date.left(std::max<qsizetype>(date.size() - first.size(), 0)) + trimmed;
    } else {
      line = date + QLatin1Char(' ') + line;
    }
    return;
  }
}

void AddHeader(QStringList& lines, const QString& fileName) {
  if (!lines.isEmpty() && IsCommentLine(lines.first())) return;
  lines.insert(0, QStringLiteral("*"));
  lines.insert(1, QStringLiteral("* ") + QFileInfo(fileName).fileName());
  lines.insert(2, QStringLiteral("*"));
}

bool CheckForDuplicateFiles(const QStringList& merged, const QStringList& next) {
  return !merged.isEmpty() && !next.isEmpty() && merged.first() == next.first();
}

void GetFilesForPrefix(const QString& prefix, QStringList& majorCodes) {
  QStringList names;
  GetFileNames(BooksCtl->ClientPath + prefix + QStringLiteral("*.*"), names);
  for (const QString& name : names) {
    const QString code = GetAccountCodeFromFileName(name);
    if (IsAccountCodeFormat(code) && !majorCodes.contains(code.left(3))) majorCodes << code.left(3);
  }
}

bool IsInternetHeader(const QString& line) {
  return line.contains(QLatin1String("* InternetStart ")) || line.contains(QLatin1String("* InternetEnd "));
}

bool MergeBooks() {
  const std::vector<TMonth> months = MonthsToMerge();
  std::vector<TUpdate> updates;
  QStringList discard;

  QStringList bookFiles;
  for (const auto& [year, month] : months) bookFiles << GetBookName(year, month);
  const TMerged books = MergeFiles(bookFiles, QStringLiteral("BTD"), true);
  if (books.failed) return false;
  if (!books.files.isEmpty()) {
    updates.push_back({books.lines, books.files.last()});
    discard << books.files;
  }

  QStringList accounts = {QStringLiteral("a01")};
  GetFilesForPrefix(QStringLiteral("Stm"), accounts);
  for (const QString& account : accounts) {
    QStringList files;
    for (const auto& [year, month] : months) files << GetStatementName(account, year, month);
    const TMerged statements = MergeFiles(files, QStringLiteral("-END-"), false);
    if (statements.failed) return false;
    if (statements.files.isEmpty()) continue;
    updates.push_back({statements.lines, statements.files.last()});
    discard << statements.files;
  }

  QStringList travelFiles;
  for (const auto& [year, month] : months) travelFiles << GetTravelLogName(year, month);
  const TMerged travel = MergeFiles(travelFiles, QString(), false);
  if (travel.failed) return false;
  if (!travel.files.isEmpty()) {
    QString target = travel.files.last();
    if (!books.files.isEmpty()) {
      target = QFileInfo(target).path() + QLatin1Char('/') + QFileInfo(target).completeBaseName() +
               QLatin1Char('.') + QFileInfo(books.files.last()).suffix();
    }
    updates.push_back({travel.lines, target});
    discard << travel.files;
  }

  QStringList downloads;
  GetFilesForPrefix(QStringLiteral("Int"), downloads);
  for (const QString& account : downloads) {
    for (const auto& [year, month] : months) {
      const QString file = GetInternetName(account, year, month);
      if (File_Exists(file)) discard << file;
    }
  }

  return Commit(updates, discard);
}
