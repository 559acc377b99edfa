#include "study/VerseListRtns.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <limits>

#include "core/Common.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"
#include "modules/BibleCtl.h"
#include "modules/Common.h"
#include "modules/DLLCalls.h"
#include "modules/DLLHT.h"

namespace {

constexpr int32_t kRangeMark = 0;

// The verses a list holds: its count, bounded by its elements.
int32_t Held(const TVerseListArray& list) {
  if (list.empty()) return 0;
  return std::clamp<int32_t>(list[0], 0, static_cast<int32_t>(list.size()) - 1);
}

bool IsModuleSwitch(int32_t entry) {
  return entry >= kModuleSwitchBase;
}

// The entries with each run of three or more consecutive verses of one
// book held as its first verse, a range mark and its last verse.
std::vector<int32_t> MarkRuns(const TVerseListArray& list) {
  const int32_t count = Held(list);
  std::vector<int32_t> entries(list.begin() + 1, list.begin() + 1 + count);
  if (count <= 2) return entries;
  std::vector<int32_t> books(entries.size(), 0);
  TNotePtr bible = DefaultVersion;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (IsModuleSwitch(entries[i])) {
      bible = entries[i] - kModuleSwitchBase;
      continue;
    }
    books[i] = ReferenceToBookNumber(VSN, bible, entries[i]);
  }
  const auto follows = [&](size_t i) {
    return !IsModuleSwitch(entries[i]) && !IsModuleSwitch(entries[i - 1]) &&
           entries[i] == entries[i - 1] + 1 && books[i] == books[i - 1] && books[i] != 0;
  };
  std::vector<int32_t> marked;
  size_t start = 0;
  while (start < entries.size()) {
    size_t end = start;
    while (end + 1 < entries.size() && follows(end + 1)) ++end;
    marked.push_back(entries[start]);
    if (end - start >= 2) {
      marked.push_back(kRangeMark);
      marked.push_back(entries[end]);
    } else {
      for (size_t i = start + 1; i <= end; ++i) marked.push_back(entries[i]);
    }
    start = end + 1;
  }
  return marked;
}

struct TReferenceParts {
  QString book;
  QString chapter;
  QString verse;
};

// Book, chapter and verse of a style-1 reference ("Ge 1:1"). A book
// abbreviation holding blanks keeps them: the chapter and verse are the
// last word.
TReferenceParts SplitReference(const QString& reference) {
  TReferenceParts parts;
  const qsizetype blank = reference.lastIndexOf(QLatin1Char(' '));
  parts.book = blank < 0 ? QString() : reference.left(blank);
  const QString place = reference.mid(blank + 1);
  const qsizetype colon = place.indexOf(QLatin1Char(':'));
  parts.chapter = colon < 0 ? place : place.left(colon);
  parts.verse = colon < 0 ? QString() : place.mid(colon + 1);
  return parts;
}

QString BibleAbbreviation(TNotePtr bible) {
  if (!BibleCtl) return QString();
  ScopedCatalogueCursor cursor(BibleCtl.get());
  return BibleCtl->FindModuleType(VSN, bible) ? BibleCtl->GetModuleAbr() : QString();
}

// The lines of a file appended to, as they stand (no typography applied, as
// a line file's input would), read with the loader's encoding rules: an
// older list in the Windows code page keeps its dashes and curly quotes, and
// one saved as UTF-16 its letters.
QStringList ExistingLines(const QString& fileName) {
  QStringList lines;
  if (!LoadFromFileEx(lines, fileName)) return {};
  return lines;
}

// What the writer makes of an empty list: at most a title and empty lines.
bool IsEmptyVerseListFile(const QStringList& lines) {
  return std::all_of(lines.begin() + std::min<qsizetype>(1, lines.size()), lines.end(),
                     [](const QString& line) { return line.trimmed().isEmpty(); });
}

// The written layout's title: a first line that is no reference line ("#"),
// followed by the empty line the writer puts after it.
bool IsTitleLine(const QStringList& lines) {
  return lines.size() >= 2 && !lines[0].trimmed().startsWith(QLatin1Char('#')) &&
         lines[1].trimmed().isEmpty();
}

}  // namespace

QString DefaultVerseListFileName() {
  return UDPath + QStringLiteral("Verse.Lst");
}

QString VerseListFilePath(const QString& name) {
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty()) return trimmed;
  return CreateValidFileName(QDir::isRelativePath(trimmed) ? PathCombine(UDPath, trimmed) : trimmed);
}

QStringList BuildVerseList(const QString& title, const TVerseListArray& list, int32_t width) {
  if (width <= 0) width = std::numeric_limits<int32_t>::max();
  QStringList result;
  // The title is the file's first line: a search phrase pasted with line
  // breaks keeps its words on it, or its second part would be read as verses.
  static const QRegularExpression breaks(QStringLiteral("\\r\\n|[\\r\\n\\x{2028}\\x{2029}]"));
  if (!title.isEmpty()) result << QString(title).replace(breaks, QStringLiteral(" "));
  QString line;
  QString book;
  QString chapter;
  QString pendingSwitch;  // "/ABR" to write before the next verse
  bool newLine = false;
  int32_t previous = 0;  // the verse written last
  TNotePtr bible = DefaultVersion;
  for (const int32_t entry : MarkRuns(list)) {
    if (entry == kRangeMark) {
      line += QLatin1Char('-');
      continue;
    }
    if (IsModuleSwitch(entry)) {
      bible = entry - kModuleSwitchBase;
      pendingSwitch = QLatin1Char('/') + BibleAbbreviation(bible);
      book.clear();  // the next verse begins a line of its own
      continue;
    }
    const TReferenceParts parts = SplitReference(VrsToRef(VSN, bible, entry, 1));
    const bool inRun = line.endsWith(QLatin1Char('-'));
    QString separator;
    // A run's last verse stays on the line of its first: a line that ended
    // with "-" would not read back as the verses of the run.
    // A reference reads a verse that repeats the one before it as one
    // verse: a repeated verse goes on a line of its own.
    const bool repeated = entry == previous;
    previous = entry;
    if ((line.size() > width && !inRun) || parts.book != book || repeated) {
      result << line;
      line = QStringLiteral("#");
      newLine = true;
      separator = QStringLiteral("  ");
    } else if (parts.chapter != chapter) {
      separator = QStringLiteral("  ");
    } else {
      separator = inRun ? QString() : QStringLiteral(",");
    }
    if (parts.book != book || newLine) {
      newLine = false;
      separator = QLatin1Char(' ');
      if (!pendingSwitch.isEmpty()) separator += pendingSwitch + QLatin1Char(' ');
      pendingSwitch.clear();
      separator += parts.book + QLatin1Char(' ');
      book = parts.book;
      chapter.clear();
    }
    if (parts.chapter != chapter) {
      chapter = parts.chapter;
      separator += parts.chapter + QLatin1Char(':');
    }
    separator += parts.verse;
    if (line.endsWith(QLatin1Char('-'))) separator = separator.trimmed();
    line += separator;
  }
  if (line.trimmed() != QStringLiteral("#")) result << line;
  return result;
}

void ReadVerseListLines(const QStringList& lines, TVerseListArray& list) {
  if (list.empty()) list.push_back(0);
  // The title is the last search text, which may hold "#" and a number
  // ("love #1"): read as a link with no verse before it, it named a verse of
  // Genesis 1 that the list never held.
  const qsizetype first = IsTitleLine(lines) ? 1 : 0;
  for (const QString& line : lines.mid(first)) {
    THT item;
    const int32_t count = Held(list);
    const int32_t context = count > 0 ? list[static_cast<size_t>(count)] : 0;
    if (HTPARSE(line, item, NTS, 0, IsModuleSwitch(context) ? 0 : context)) {
      if (item.linkKind == 2) HTCOPY(list, item);
      continue;
    }
    if (line.trimmed().startsWith(QLatin1Char('#'))) (void)ErrMsgRtn(kErrorInvalidVerseReference, line);
  }
}

bool VLGet(const QString& fileName, bool append, QString* title) {
  // The file is opened before anything is cleared: a file that cannot be
  // read leaves the reader's lists as they were.
  TStrngLst* file = nullptr;
  if (!OpenList(fileName, kLineInput, file)) return false;
  QStringList lines;
  {
    TLineFileCloser closer(file);
    lines = file->Lines;
  }
  TVerseListArray working = append ? UserVerseList : EmptyVerseList();
  if (working.empty()) working = EmptyVerseList();
  working.resize(static_cast<size_t>(Held(working)) + 1);
  const int32_t before = Held(working);
  ReadVerseListLines(lines, working);
  // A file that gives no verse yet holds more than a title is another kind
  // of file or a damaged list: taking it would throw the reader's list away
  // for nothing. Its "#" lines were reported one by one already.
  if (Held(working) == before && !IsEmptyVerseListFile(lines)) {
    const bool reported = std::any_of(lines.begin(), lines.end(), [](const QString& line) {
      return line.trimmed().startsWith(QLatin1Char('#'));
    });
    if (!reported) (void)ErrMsgRtn(kErrorInvalidVerseReference, fileName);
    return false;
  }
  if (title != nullptr) *title = QFileInfo(fileName).fileName();
  UserVerseList = working;
  CurrentVerseList = working;
  return true;
}

bool VLPut(const QString& fileName, bool append, const TVerseListArray& list, const QString& title) {
  const QString target = CreateValidFileName(fileName);
  QStringList lines = append ? ExistingLines(target) : QStringList();
  // A list there that cannot be read (another user's file, a disk error) is
  // not replaced by the verses that were to follow it.
  if (append && lines.isEmpty() && File_Exists(target) && FileLength(target) > 0) {
    QString problem;
    QStringList unread;
    if (!LoadFromFile(unread, target, problem)) {
      SignalContinue(QStringLiteral("VerseList: The verse list <") + target +
                     QStringLiteral("> could not be read (") + problem +
                     QStringLiteral("). Nothing was added to it, so that the verses it holds are kept."));
      return false;
    }
  }
  lines += BuildVerseList(title, list, Opt.printerLineSize);
  // The save reports a file it cannot write.
  return SaveToFile(lines, target, true);
}

// ---- The editor's list operations --------------------------------------------------

void SSort(TVerseListArray& list) {
  const int32_t count = Held(list);
  std::sort(list.begin() + 1, list.begin() + 1 + count);
}

void SortVerseListUnique(TVerseListArray& list) {
  SSort(list);
  const int32_t count = Held(list);
  const auto end = std::unique(list.begin() + 1, list.begin() + 1 + count);
  list.resize(static_cast<size_t>(end - list.begin()));
  list[0] = static_cast<int32_t>(list.size()) - 1;
}

TVerseListArray ParseVerseListEntry(const QString& text) {
  THT item;
  TVerseListArray verses = EmptyVerseList();
  if (!HTPARSE(QLatin1Char('#') + text, item, NTS, 0, 0) || item.linkKind != 2) return verses;
  TVerseListArray parsed;
  HTCOPY(parsed, item);
  for (int32_t i = 1; i <= Held(parsed); ++i) {
    const int32_t verse = parsed[static_cast<size_t>(i)];
    if (VerseListReference(verse).isEmpty()) continue;
    verses.push_back(verse);
    ++verses[0];
  }
  return verses;
}

bool IsVerseListEntry(const QString& text) {
  THT item;
  return HTPARSE(QLatin1Char('#') + text, item, NTS, 0, 0) && item.linkKind == 2;
}

void InsertVerses(TVerseListArray& list, int32_t position, const TVerseListArray& verses) {
  if (list.empty()) list.push_back(0);
  const int32_t count = Held(list);
  list.resize(static_cast<size_t>(count) + 1);
  position = std::clamp(position, 1, count + 1);
  const int32_t added = Held(verses);
  list.insert(list.begin() + position, verses.begin() + 1, verses.begin() + 1 + added);
  list[0] = count + added;
}

void RemoveVerse(TVerseListArray& list, int32_t position) {
  const int32_t count = Held(list);
  if (position < 1 || position > count) return;
  list.resize(static_cast<size_t>(count) + 1);
  list.erase(list.begin() + position);
  list[0] = count - 1;
}

void AppendStandardVerses(TVerseListArray& list, const TVerseListArray& more) {
  if (list.empty()) list.push_back(0);
  list.resize(static_cast<size_t>(Held(list)) + 1);
  for (int32_t i = 1; i <= Held(more); ++i) {
    const int32_t verse = more[static_cast<size_t>(i)];
    if (verse < 1 || verse > kModuleSwitchBase - 1) continue;
    list.push_back(verse);
    ++list[0];
  }
}

TVerseSpan ContextSpan(int32_t verse) {
  return TVerseSpan{std::max(1, verse - 5), verse + 5};
}

QString VerseListReference(int32_t verse) {
  if (verse < 1 || IsModuleSwitch(verse)) return QString();
  return VrsToRef(VSN, DefaultVersion, verse, 1);
}

QStringList AutoEditLines(const TVerseListArray& list, const QString& findText) {
  QStringList lines;
  for (int32_t i = 1; i <= Held(list); ++i) {
    lines << QStringLiteral("%1 00001 \"%2\" ")
                     .arg(list[static_cast<size_t>(i)], 5, 10, QLatin1Char('0'))
                     .arg(findText) +
                 QChar(0xFFFF);
  }
  lines.sort();
  return lines;
}
