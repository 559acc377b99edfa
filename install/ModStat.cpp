/*
 * Compares the module catalogue with the downloadable modules of the list file and sorts the
 * result into status lists. FillModuleStatus does the main work: it walks the catalogue once, then
 * parses each list line, looks its module up and compares the dates. Every list line is also kept
 * in a normal form that can be read on its own, and status items point back to it by index.
 * OpenModuleDownload turns such a kept line into an address and opens it, while ModuleStatusReport
 * lays the lists out for printing.
 */
#include "install/ModStat.h"

#include <QUrl>
#include <algorithm>
#include <cstdint>

#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/IoLib.h"
#include "core/QelTypes.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "core/WinSys.h"
#include "modules/BibleCtl.h"
#include "modules/BibleFil.h"
#include "platform/ProgramEnvironment.h"
#include "platform/UrlOpener.h"

namespace {

const QString kListName = QStringLiteral("Internet.Lst");
constexpr qint64 kDateOf2005 = 2005001001;

QString Quoted(const QString& text) {
  return QLatin1Char('"') + text + QLatin1Char('"');
}

// The kinds whose modules are compared.
constexpr uint8_t kKinds[] = {GRK, HEB, TPC, NTS, VSN};

bool IsComparedKind(uint8_t noteType) {
  return std::find(std::begin(kKinds), std::end(kKinds), noteType) != std::end(kKinds);
}

}  // namespace

bool IsModuleListFile() {
  return !SDPath.isEmpty() && File_Exists(SDPath + kListName);
}

int CompareYYYYMMDD(const QString& abbreviation, const QString& date1, const QString& date2) {
  // Equal texts return before any parsing, so two identical dates that are no numbers raise no
  // report.
  if (date1 == date2) return 0;
  bool ok1 = false;
  bool ok2 = false;
  // The replacement works in place, hence the copy of the constant argument. Reading "/" as "0"
  // keeps the fields at fixed places, so numeric order is date order: "2004/12/31" gives
  // 2004012031.
  const qint64 value1 = QString(date1).replace(QLatin1Char('/'), QLatin1Char('0')).toLongLong(&ok1);
  const qint64 value2 = QString(date2).replace(QLatin1Char('/'), QLatin1Char('0')).toLongLong(&ok2);
  if (!ok1 || !ok2) {
    SignalContinue(QStringLiteral("ModStat:CompareYYYYMMDD Corrupted Bible Control File. Reset the program. "
                                  "Invalid Module Date: ") +
                   abbreviation + QStringLiteral(" Date1: ") + date1 + QStringLiteral(" Date2: ") + date2);
    return 0;
  }
  const qint64 difference = value1 - value2;
  // Forgives one day within a month for old dates: 2004/12/31 against 2004/12/30 differs by 1 and
  // counts as equal. Across a month end the numbers lie further apart, so 2004/02/01 against
  // 2004/01/31 gives 970 and stays a difference.
  if ((difference == 1 || difference == -1) && value2 < kDateOf2005) return 0;
  // Limits the value to what an int holds, because plain narrowing of a large difference could
  // turn its sign, and callers go by the sign.
  return static_cast<int>(std::clamp<qint64>(difference, INT32_MIN, INT32_MAX));
}

QString DefaultModuleDownloadBase() {
  return Platform::CurrentProgramEnvironment()
      .Setting(QStringLiteral("ModuleDownloadAddress"))
      .value_or(QStringLiteral("https://www.lumverabible.org/download/"));
}

// For a line "Abc Abc2" 2010/05/03 "Some title" "2 MB" the first field splits again into
// abbreviation Abc and download name Abc2. Lines must be read in file order with the same `base`
// variable, since a line without a fifth field takes over what an earlier one left there.
TModuleListEntry ParseModuleListLine(const QString& line, QString& base) {
  TModuleListEntry entry;
  const QString first = Token(line, 1);
  entry.abbreviation = Token(first, 1);
  entry.downloadName = Token(first, 2);
  if (entry.downloadName.isEmpty()) entry.downloadName = entry.abbreviation;
  entry.date = Token(line, 2);
  entry.title = Token(line, 3);
  entry.size = Token(line, 4);
  const QString given = Token(line, 5);
  if (!given.isEmpty()) base = given;
  entry.base = base;
  return entry;
}

// Writes the base into every line, even where the list left it out, so that a kept line no longer
// depends on the lines before it. The download name appears only when it differs, which
// ParseModuleListLine reverses by falling back to the abbreviation.
QString ModuleListNormalForm(const TModuleListEntry& entry) {
  QString first = entry.abbreviation;
  if (entry.downloadName != entry.abbreviation) first += QLatin1Char(' ') + entry.downloadName;
  return Quoted(first) + QLatin1Char(' ') + entry.date + QLatin1Char(' ') + Quoted(entry.title) +
         QLatin1Char(' ') + Quoted(entry.size) + QLatin1Char(' ') + Quoted(entry.base);
}

QString ModuleDownloadAddress(const QString& normalLine) {
  // Stands in when the line brings no base of its own. An empty line gives "?.exe", which has no
  // scheme and is therefore refused by OpenModuleDownload.
  QString base = QStringLiteral("?");
  const TModuleListEntry entry = ParseModuleListLine(normalLine, base);
  return (entry.base + entry.downloadName + QStringLiteral(".exe")).toLower();
}

bool OpenModuleDownload(const QString& normalLine) {
  const QString address = ModuleDownloadAddress(normalLine);
  const QUrl url(address, QUrl::StrictMode);
  if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
    SignalContinue(
        QStringLiteral("ModStat: The download address is not a secure web address and was not opened: ") +
        address);
    return false;
  }
  return Platform::OpenUrl(url);
}

// The setting can add names to the three fixed ones but cannot take any of those away.
bool IsExcludedModule(const QString& abbreviation) {
  QStringList excluded = {QStringLiteral("Greek"), QStringLiteral("Hebrew"), QStringLiteral("Themes")};
  if (const auto more =
          Platform::CurrentProgramEnvironment().Setting(QStringLiteral("ModuleStatusExclusions"))) {
    excluded << more->split(QLatin1Char(' '), Qt::SkipEmptyParts);
  }
  return std::any_of(excluded.begin(), excluded.end(),
                     [&](const QString& name) { return CompareModuleAbr(name, abbreviation) == 0; });
}

// GetNextModuleHandle and FindModule choose the module that the following Get calls and
// TitleAndDate describe, so those must come before the next lookup. Without a catalogue all lists
// stay empty.
TModuleStatusLists FillModuleStatus(bool developer) {
  TModuleStatusLists lists;
  if (!BibleCtl) return lists;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  QStringList outside;  // developer: compiled modules kept outside the program's folders
  QStringList installed;
  TModuleHandle handle = kNoModuleHandle;
  while (BibleCtl->GetNextModuleHandle(handle)) {
    if (BibleCtl->GetModuleHeader() != 1 || BibleCtl->GetModuleDBCode() != 1) continue;
    if (!IsComparedKind(BibleCtl->GetModuleNoteType())) continue;
    const QString path = BibleCtl->GetModulePath();
    if (developer && !IsOnHardDrive(path) && !IsOnSharedHardDrive(path) && !IsOnUserHardDrive(path)) {
      // These are candidates for `unused`; the loop over the list lines strikes out each one that
      // the list mentions.
      outside << BibleCtl->GetModuleAbr();
    }
    installed << BibleCtl->TitleAndDate(15, -1);
  }
  std::sort(installed.begin(), installed.end(),
            [](const QString& a, const QString& b) { return SysCompareText(a, b) < 0; });
  for (const QString& line : installed) lists.installed.push_back({line, -1});

  QStringList lines;
  if (IsModuleListFile()) (void)LoadFromFile(lines, SDPath + kListName);
  QString base = DefaultModuleDownloadBase();
  for (int k = 0; k < lines.size(); ++k) {
    TModuleListEntry entry = ParseModuleListLine(lines[k], base);
    outside.removeIf([&](const QString& name) { return CompareModuleAbr(name, entry.abbreviation) == 0; });
    // Taken before the names are replaced by the catalogue's below, so the prefix shows the
    // download name as the list gives it.
    const QString download = entry.downloadName != entry.abbreviation
                                 ? QLatin1Char('<') + entry.downloadName + QStringLiteral("> ")
                                 : QString();
    const bool excluded = IsExcludedModule(entry.abbreviation);
    if (BibleCtl->FindModule(entry.abbreviation)) {
      // Must come before the abbreviation is replaced. If the list says "abc" and the catalogue
      // "Abc", both names have to change together, or the normal form would show a separate
      // download name that the list never gave.
      if (entry.downloadName == entry.abbreviation) entry.downloadName = BibleCtl->GetModuleAbr();
      entry.abbreviation = BibleCtl->GetModuleAbr();
      entry.title = BibleCtl->GetModuleTitle();
      const QString text = download + BibleCtl->TitleAndDate(15, -1) + QLatin1Char(' ') + entry.size +
                           QLatin1Char(' ') + BibleCtl->GetModulePath();
      // Negative means the installed module is older than the listed one: 2010/03/01 against
      // 2010/04/01 gives -1000 and goes to `toUpdate`. Zero goes into neither list.
      const int c = CompareYYYYMMDD(entry.abbreviation, BibleCtl->GetModuleDate(), entry.date);
      if (!excluded && c < 0) lists.toUpdate.push_back({text, k});
      if (!excluded && c > 0) lists.internetToUpdate.push_back({text, k});
    } else if (!excluded) {
      lists.newModules.push_back({download + QLatin1Char(' ') + entry.abbreviation + QStringLiteral(" - ") +
                                      entry.title + QLatin1Char(' ') + entry.size,
                                  k});
    }
    // Runs for excluded and up-to-date modules too. One line is added per pass, so index k in an
    // item's `line` finds its own entry here; skipping a line would shift all later downloads.
    lists.lines << ModuleListNormalForm(entry);
  }

  if (!developer) return lists;
  std::sort(outside.begin(), outside.end(),
            [](const QString& a, const QString& b) { return SysCompareText(a, b) < 0; });
  for (const QString& name : outside) {
    // FindModule also makes `name` the current module, whose title and path are read next.
    if (IsExcludedModule(name) || !BibleCtl->FindModule(name)) continue;
    lists.unused.push_back(
        {name + QLatin1Char(' ') + BibleCtl->GetModuleTitle() + QLatin1Char(' ') + BibleCtl->GetModulePath(),
         -1});
  }
  QStringList report;
  const std::pair<const char*, const std::vector<TStatusItem>*> written[] = {
      {"ModulesToUpdate", &lists.toUpdate},
      {"NewModules", &lists.newModules},
      {"InternetModulesToUpdate", &lists.internetToUpdate},
      {"UnusedBibleCtlModules", &lists.unused}};
  for (const auto& [name, items] : written) {
    // The heading is written even when its list is empty, so the file has all four sections.
    report << QStringLiteral("*** ") + QLatin1String(name);
    for (const TStatusItem& item : *items) report << item.text;
  }
  (void)SaveToFile(report, UDPath + QStringLiteral("Modules.Lst"));
  return lists;
}

QStringList ModuleStatusReport(const TModuleStatusLists& lists, const QString& caption,
                               const QStringList& tabCaptions) {
  QStringList report = {caption, QString(), QString()};
  // `tab` is a position in tabCaptions, which follows the order of the report and not that of the
  // form's tabs. `always` prints the caption even over an empty list, and `trailingBlank` sets the
  // section off from the next.
  const auto add = [&](int tab, const std::vector<TStatusItem>& items, bool always, bool trailingBlank) {
    if (!always && items.empty()) return;
    report << tabCaptions.value(tab) << QString();
    for (const TStatusItem& item : items) report << item.text;
    if (trailingBlank) report << QString();
  };
  add(0, lists.toUpdate, false, true);
  add(1, lists.newModules, false, true);
  add(2, lists.internetToUpdate, true, false);
  add(3, lists.unused, true, false);
  add(4, lists.installed, false, true);
  return report;
}
