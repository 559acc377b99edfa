/*
 * Adds index entry lines to the files of a note set from a list of topic keys. The tool run loads
 * the keys, sorts them, sends the lines of each note file through ProcessNoteSet and saves a file
 * when lines were added. That pass gathers the capitalised keys of a paragraph and, at the next
 * paragraph start, inserts those without an entry above the old paragraph's trailing blank and
 * format lines. The keys must be sorted first, because the lookup is a binary search.
 */
#include "compiler/BMBldNdx.h"

#include <algorithm>

#include "compiler/BMFmtNdx.h"
#include "compiler/SystemTools.h"
#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"
#include "editor/BMParaNo.h"
#include "modules/DLLNotes.h"
#include "modules/DictCtl.h"
#include "modules/NoteCatalogue.h"

namespace {

constexpr int kToolIndexEntriesFromList = 21;
const QString kSentinel = QStringLiteral("99999");

// The key of an index entry line: the text after "&&&" up to " -", trimmed.
QString EntryKey(const QString& line) {
  const qsizetype start = line.indexOf(QLatin1String("&&&")) + 3;
  const qsizetype end = line.indexOf(QLatin1String(" -"), start);
  // With no " -" the length -1 takes the rest of the line; " &&& Grace - " gives "Grace".
  return line.mid(start, end < 0 ? -1 : end - start).trimmed();
}

// A line that ends a paragraph's text: blank, or a format line.
bool IsTrailingLine(const QString& line) {
  const QString text = line.startsWith(QLatin1Char(' ')) ? line.mid(1) : line;
  return text.trimmed().isEmpty() || text.startsWith(QLatin1String("\\+")) ||
         text.startsWith(QLatin1String("\\\\"));
}

void AddSorted(QStringList& list, const QString& word) {
  const auto at = std::lower_bound(list.begin(), list.end(), word);
  if (at == list.end() || *at != word) list.insert(at, word);
}

}  // namespace

int IsInList(const QStringList& sortedList, const QString& text) {
  const auto at = std::lower_bound(sortedList.begin(), sortedList.end(), text);
  return at != sortedList.end() && *at == text ? static_cast<int>(at - sortedList.begin()) : -1;
}

bool IsStartOfParagraph(const QStringList& lines, int index) {
  QString line = lines.at(index);
  // A number on a line of its own, or at the head of the paragraph's first
  // line as the numbering tool writes it.
  if (!IsParagraphNumber(line.trimmed()).isEmpty() || !IsParagraphNumber(Token(line, 1)).isEmpty())
    return true;
  return index >= 2 && IsHeader(line);
}

bool ProcessNoteSet(QStringList& lines, const QStringList& sortedKeys) {
  static const QString kPunctuation = QString::fromUtf8("\u2018~!@#$%^&*()_+=|\\{[}]:;\"<,>.?/\u2019");
  // The sentinel stands for one more paragraph start, so the last paragraph is flushed by the same
  // branch as the others; it is removed before returning.
  lines << kSentinel;
  bool changed = false;
  QStringList words;    // sorted, unique
  QStringList present;  // keys with an entry in the paragraph
  bool hasIndex = false;
  for (int k = 1; k < lines.size(); ++k) {
    if (IsStartOfParagraph(lines, k)) {
      if (hasIndex) words.clear();
      // Steps back over trailing lines, so entries join the text and not the gap before the next
      // paragraph.
      int point = k;
      while (point > 1 && IsTrailingLine(lines.at(point - 1))) --point;
      for (const QString& word : std::as_const(words)) {
        if (present.contains(word)) continue;
        lines.insert(point++, QStringLiteral(" &&& ") + word + QStringLiteral(" - "));
        // The insertion pushes the start line down by one; k follows it, or the same start would
        // be met again.
        ++k;
        changed = true;
      }
      words.clear();
      present.clear();
      hasIndex = false;
      // The words after a number at the head of a line are the new
      // paragraph's; a header's are not.
      if (IsParagraphNumber(Token(lines.at(k), 1)).isEmpty()) continue;
    }
    const QString& line = lines.at(k);
    if (IsIndex(line)) {
      hasIndex = true;
      continue;
    }
    if (IsNoteIndexMarker(line)) {
      present << EntryKey(line);
      continue;
    }
    QString text = line;
    for (QChar& ch : text) {
      if (kPunctuation.contains(ch)) ch = QLatin1Char(' ');
    }
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      // Only words that begin with a capital are looked up, and the match with a key is exact,
      // case included.
      if (word.at(0).isUpper() && IsInList(sortedKeys, word) >= 0) AddSorted(words, word);
    }
  }
  lines.removeLast();
  return changed;
}

bool InsertIndexEntriesFromListIntoNoteset() {
  TSystemTools& tools = *SystemTools;
  const std::optional<TNoteModule> module = ToolNoteSetWithControlFolder();
  if (!module) return false;
  QStringList index;
  const QString indexFile = MakePath(module->noteControlPath) + QStringLiteral("Index.Dat");
  if (!LoadFromFile(index, indexFile)) {
    tools.SysLog(QStringLiteral("Unable to read ") + indexFile, 3);
    return false;
  }
  QStringList keys;
  for (const QString& line : std::as_const(index)) {
    const QString key = Token(line, 1);
    if (!key.isEmpty()) keys << key;
  }
  // IsInList needs this order; unsorted keys would be missed without an error.
  std::sort(keys.begin(), keys.end());
  for (const QString& file : NoteSetFiles(*module)) {
    tools.SysStatus(QStringLiteral("Processing ") + file);
    QStringList lines;
    if (!LoadFromFile(lines, file)) {
      tools.SysLog(QStringLiteral("Unable to read ") + file, 3);
      continue;
    }
    // A file that gained no line is not rewritten.
    if (ProcessNoteSet(lines, keys) && !SaveToFile(lines, file))
      tools.SysLog(QStringLiteral("Unable to write ") + file, 3);
  }
  return true;
}

void InitialBMBldNdx() {
  RegisterToolRoutine(kToolIndexEntriesFromList, [] { (void)InsertIndexEntriesFromListIntoNoteset(); });
}
