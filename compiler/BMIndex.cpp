/*
 * Rebuilds the index note of a dictionary or book by walking its note files, turning the line
 * after each topic header into a key and collecting "number key" lines. Those lines first go
 * through CreateVerseIndex, which also strips "#" from them, and only then are sorted, converted
 * and written as the index note. An unreadable note file ends the run before anything is written,
 * while a topic without a usable title is just logged and left out.
 */
#include "compiler/BMIndex.h"

#include <QFileInfo>
#include <algorithm>
#include <optional>
#include <vector>

#include "compiler/BMFmtNdx.h"
#include "compiler/SystemTools.h"
#include "core/Common.h"
#include "core/EngineSeam.h"
#include "core/StrngLst.h"
#include "modules/BibleCtl.h"
#include "modules/DLLCalls.h"
#include "modules/DLLHT.h"
#include "modules/DLLNotes.h"
#include "modules/DictCtl.h"
#include "modules/NoteCatalogue.h"
#include "modules/NotesCtl.h"

namespace {

constexpr int kToolBuildDictionaryIndex = 16;
constexpr int kReferenceStyle = 2;  // book abbreviation, blank, chapter ":" verse

// The note number of the set's index note: the catalogue's, or for a set
// the catalogue does not hold, its notes control file's.
int32_t ModuleNoteIndex(const TNoteModule& module) {
  if (BibleCtl) {
    // The catalogue's index is read before EndAccess, and access is ended whether or not the
    // module was found.
    const bool found = BibleCtl->FindModule(module.abbreviation);
    const int32_t index = found ? BibleCtl->GetModuleNoteIndex() : -1;
    BibleCtl->EndAccess();
    if (found) return index;
  }
  TNoteControl record;
  InitNotesCtl(record);
  const QString control = module.noteControlPath + GetModuleSuffix(module.noteType) + QStringLiteral("03000");
  // An unreadable control file gives note number 0.
  return LoadNotesCtl(control, record) ? record.ModuleNoteIndex : 0;
}

bool IsHeaderLine(const QString& line) {
  QString copy = line;  // IsHeader repairs the lines it rejects
  return IsHeader(copy);
}

// One topic cited under one verse; a topic whose title names three verses yields three of these
// with the same line.
struct TVerseEntry {
  int32_t verse = 0;
  QString line;  // key {\\See set nnnnn\\}
};

}  // namespace

void Reposition_The_An_A_InIndexLine(const QString& text, QString& result) {
  result = text;
  for (const QString& article : {QStringLiteral("The"), QStringLiteral("An"), QStringLiteral("A")}) {
    // The blank belongs to the test, so "Andrew" or "Theology" keeps its place and "An " is not
    // taken for "A ".
    if (!text.startsWith(article + QLatin1Char(' '))) continue;
    const QString rest = text.mid(article.size() + 1);
    const QString tail = QStringLiteral(", ") + article;
    const qsizetype brace = rest.indexOf(QLatin1Char('{'));
    if (brace < 0) {
      if (!rest.isEmpty()) result = rest + tail;
      return;
    }
    qsizetype at = brace;
    // Steps back over one blank so that the article lands before it: in "Flood {Gn 7:1}" the brace
    // is at 6, the cut at 5, and the result is "Flood, The {Gn 7:1}".
    if (at > 0 && rest.at(at - 1) == QLatin1Char(' ')) --at;
    if (at > 0) result = rest.left(at) + tail + rest.mid(at);
    return;
  }
}

QString DictionaryIndexKey(const QString& title) {
  QString key = title;
  key.replace(QLatin1String("\\$"), QLatin1String("\\\\"));
  key.remove(QLatin1String("\\\\"));
  key.remove(QLatin1String("\\@"));
  key = key.trimmed();
  // Full stops go before the blanks are shortened, because removing one that stands between blanks
  // leaves two blanks side by side.
  key.remove(QLatin1Char('.'));
  while (key.contains(QLatin1String("  "))) key.replace(QLatin1String("  "), QLatin1String(" "));
  QString result;
  // Trimmed once more, since a removed leading full stop can leave a blank in front that would
  // hide the article.
  Reposition_The_An_A_InIndexLine(key.trimmed(), result);
  return result;
}

QStringList CreateVerseIndex(QStringList& indexLines, const QString& set, TNotePtr bible,
                             const std::function<void(const QString&, int)>& log) {
  // Parsing a passage selects the default Bible; the caller's module comes back.
  std::optional<MdsPtrSaver> saver;
  if (TEngineSelection* selection = EngineSelection()) saver.emplace(*selection);
  std::vector<TVerseEntry> entries;
  // Taken by reference on purpose: the "#" removal below changes the caller's lines, which later
  // become the index note.
  for (QString& line : indexLines) {
    const qsizetype brace = line.indexOf(QLatin1Char('{'));
    // Lines without a reference, such as the "$Index" heading, are passed over unchanged.
    if (brace < 0) continue;
    QString reference = line.mid(brace);
    line.remove(QLatin1Char('#'));
    reference.remove(QLatin1Char('#'));
    // Braces become blanks, so several groups in one title are read together as a single reference
    // text.
    reference.replace(QLatin1Char('{'), QLatin1Char(' ')).replace(QLatin1Char('}'), QLatin1Char(' '));
    reference = reference.trimmed();
    const QString number = line.left(5);

    TVerseListArray verses = EmptyVerseList();
    THT item;
    if (HTGet(QLatin1Char('#') + reference, item, VSN, bible, 0) && item.noteType == VSN)
      HTCOPY(verses, item);
    // Element 0 holds the number of verses, the verses themselves follow from element 1. The list
    // starts empty, so a failed lookup or a result of another type also ends here.
    if (verses.at(0) <= 0) {
      log(QStringLiteral("Invalid Verse Reference in Title for Topic - ") + number + QStringLiteral(" <") +
              reference + QLatin1Char('>'),
          3);
      continue;
    }
    // The key keeps its own braces: "00012 Flood, The {Gn 7:1}" becomes "Flood, The {Gn 7:1}
    // {\\See set 00012\\}", with the set's name for "set".
    const QString entry = line.mid(5).trimmed() + QStringLiteral(" {\\\\See ") + set + QLatin1Char(' ') +
                          number + QStringLiteral("\\\\}");
    for (int32_t k = 1; k <= verses.at(0); ++k) entries.push_back({verses.at(static_cast<size_t>(k)), entry});
  }

  // In verse order; the topics of one verse by their keys.
  std::stable_sort(entries.begin(), entries.end(), [](const TVerseEntry& a, const TVerseEntry& b) {
    return a.verse != b.verse ? a.verse < b.verse : a.line < b.line;
  });
  QStringList result;
  // Starts below the verse numbers, so the first entry opens a heading.
  int32_t verse = -1;
  for (const TVerseEntry& entry : entries) {
    if (entry.verse != verse) {
      verse = entry.verse;
      result << QStringLiteral("$$$ ") + VrsToRef(VSN, bible, verse, kReferenceStyle)
             << QStringLiteral("\\=");
    }
    // After the sort equal lines of one verse are neighbours, so comparing with the last line is
    // enough to drop a topic that cites a verse twice.
    if (result.last() != entry.line) result << entry.line;
  }
  return result;
}

bool BuildDictionaryIndex() {
  TSystemTools& tools = *SystemTools;
  tools.SysLog(tools.Caption() + QStringLiteral(" - Started"), 0);
  const std::optional<TNoteModule> module = ToolNoteSet();
  if (!module) return false;
  const QString& set = module->abbreviation;
  if (module->dbCode != 0) {
    tools.SysLog(QStringLiteral("Module not in text format ") + set, 3);
    return false;
  }
  if (module->moduleCode != mcBook && module->moduleCode != mcDictionary) {
    tools.SysLog(QStringLiteral("Module not in a Dictionary or a Book ") + set, 3);
    return false;
  }
  const int32_t noteIndex = ModuleNoteIndex(*module);

  // The first line is the note's title; topic lines follow it.
  QStringList index{QStringLiteral("$Index")};
  for (const QString& file : NoteSetFiles(*module)) {
    tools.SysStatus(QStringLiteral("Processing ") + QFileInfo(file).fileName());
    QStringList lines;
    if (!LoadFromFile(lines, file)) {
      // Written from the files read so far, the index would lose the topics
      // of this file and the ones after it.
      tools.SysLog(
          QStringLiteral("Unable to read ") + file + QStringLiteral("; Dictionary Index not updated"), 3);
      return false;
    }
    for (qsizetype k = 0; k < lines.size(); ++k) {
      if (!IsHeaderLine(lines.at(k))) continue;
      const QString number = GetHeader(lines.at(k));
      // The index note itself is no topic; without this test the index would list itself.
      if (number.toInt() == noteIndex) continue;
      // A header at the end of the file or directly followed by another header has no title line.
      // The test also keeps the access to line k + 1 within the list.
      if (k + 1 >= lines.size() || IsHeaderLine(lines.at(k + 1))) {
        tools.SysLog(QStringLiteral("Missing Entry at Topic - ") + number, 3);
        continue;
      }
      const QString key = DictionaryIndexKey(lines.at(k + 1));
      if (key.isEmpty())
        tools.SysLog(QStringLiteral("Missing BOLDED Index Entry at Topic - ") + number, 3);
      else
        index << number + QLatin1Char(' ') + key;
    }
  }

  const TNotePtr bible = tools.DefaultBible >= 0 ? tools.DefaultBible : DefaultVersion;
  // Must run before the sorting and conversion below, as it relies on the five-digit number at the
  // start of each line.
  const QStringList verseIndex = CreateVerseIndex(
      index, set, bible, [&tools](const QString& text, int level) { tools.SysLog(text, level); });
  if (!verseIndex.isEmpty()) {
    const QString file = UDPath + set + QStringLiteral("Index.Exp");
    // A verse index that cannot be written is only logged; the index note is still updated.
    if (!SaveToFile(verseIndex, file, false)) tools.SysLog(QStringLiteral("Unable to write ") + file, 3);
  }

  // Only a dictionary is sorted. A book keeps its topics in the order in which its files were
  // read.
  if (module->moduleCode == mcDictionary && !SortDictionary(index, set, noteIndex, true)) {
    tools.SysLog(QStringLiteral("Error sorting Dictionary Index"), 3);
    return false;
  }
  (void)ConvertToInternalDictionary(index, set);
  if (!NoteTextWrite(TPC, module->notePtr, noteIndex, index, QString(), false, true)) {
    tools.SysLog(QStringLiteral("Unable to update Dictionary Index"), 3);
    return false;
  }
  UnLoadDictionary(set, noteIndex);  // a viewer loads the new index
  tools.SysLog(tools.Caption() + QStringLiteral(" - Ended"), 0);
  return true;
}

void InitialBMIndex() {
  RegisterToolRoutine(kToolBuildDictionaryIndex, [] { (void)BuildDictionaryIndex(); });
}
