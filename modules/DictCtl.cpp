/*
 * Converts index notes between the form authors edit and the numbered internal form, sorts them by
 * headword, and loads them into a process-wide table for lookups. What ties the parts together is
 * the slot in an entry number: it picks a module by the position of that module's line, so the
 * converters, LoadDictionary and GetDictionaryItem depend on the module lines keeping their order.
 * SortDictionary converts to the internal form, sorts, and converts back, unloading any loaded
 * copy on the way. Verse references are read and written through the engine's current-module
 * selection.
 */
#include "modules/DictCtl.h"

#include <algorithm>
#include <memory>

#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/EngineSeam.h"
#include "core/IoLib.h"
#include "core/StartupStatus.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "modules/BibleCtl.h"
#include "modules/DLLCalls.h"
#include "modules/DLLNotes.h"
#include "modules/DLLVrsn.h"
#include "modules/GrkHeb.h"
#include "modules/NoteCatalogue.h"

namespace {

constexpr uint8_t kProgressExternal = 13;
constexpr uint8_t kProgressInternal = 14;
constexpr uint8_t kProgressSort = 16;
// Separates a made-up sort key from the text it stands for: after the sort, what follows the mark
// is written back and what precedes it is dropped.
const QString kSortMark = QStringLiteral("~@$");

QString HeaderWord(const QString& line) {
  const QString first = Token(line, 1);
  return first == QLatin1String("\\.") ? Token(line, 2) : first;
}

// The padding to five digits is what lets ParseDictionaryLine find the end of the number: note 42
// of slot 0 gives "00042", whose blank falls on position 7 once the body blank is in front.
QString EntryNumber(int64_t number) {
  return QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0'));
}

// Looks at the first token only, so a bare "$Index" header passes too; where the difference
// matters, callers tell the two apart by order.
bool IsModuleLine(const QString& line) {
  return SysSameText(Token(line, 1), QStringLiteral("$Index"));
}

// The module whose notes are addressed by verse: a Bible or a verse-notes
// module. Its references are read against the module itself (a Bible) or
// the default Bible (verse notes).
std::optional<std::pair<uint8_t, TNotePtr>> ReferenceModule(const QString& abbreviation) {
  const std::optional<TNoteModule> module = FindNoteModule(abbreviation);
  if (!module) return std::nullopt;
  if (module->noteType == VSN) return std::make_pair(module->noteType, module->notePtr);
  if (module->noteType == NTS) return std::make_pair(static_cast<uint8_t>(VSN), DefaultVersion);
  return std::nullopt;
}

// 0 stands for failure: no engine selection, or a module that cannot be selected. The caller
// accepts results from 1 up.
int32_t ReferenceToVerse(const std::pair<uint8_t, TNotePtr>& module, const QString& reference) {
  TEngineSelection* selection = EngineSelection();
  if (!selection) return 0;
  MdsPtrSaver saver(*selection);
  if (!selection->SetMdsPtr(module.first, module.second, 0, 0)) return 0;
  return Ref2Vrs(reference);
}

// Falls back to the plain verse number when there is no selection or no reference, so the external
// line still gets a target.
QString VerseToReference(const std::pair<uint8_t, TNotePtr>& module, int32_t verse) {
  TEngineSelection* selection = EngineSelection();
  if (!selection) return QString::number(verse);
  MdsPtrSaver saver(*selection);
  if (!selection->SetMdsPtr(module.first, module.second, 0, 0)) return QString::number(verse);
  QString reference;
  Vrs2Ref(verse, 1, reference);
  return reference.isEmpty() ? QString::number(verse) : reference;
}

// Status every 1000 lines while a long index is converted.
void ShowProgress(int index, int count) {
  if (index % 1000 == 0 && index > 0)
    ProgressFormStatus(QString::number(index) + QLatin1Char('/') + QString::number(count));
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

// The closing blank makes the key usable as a prefix: "12 ABC " does not match an index of "ABCD".
// The number is token 1 and the index's own module token 2, which puts the module of slot n at
// token n + 2.
QString BuildKey(const QString& abbreviation, int32_t noteNumber) {
  return QString::number(noteNumber) + QLatin1Char(' ') + abbreviation + QLatin1Char(' ');
}

void ParseDictionaryLine(const QString& line, QString& headword, int32_t& number, int32_t& slot) {
  // The number runs to the first blank among the 1-based positions 7 to 10.
  int k = 9;
  // For " 200015 Word" the blank is at position 8, so k = 6 digits are read from the second
  // character and the headword starts at index 8. With no blank found, k stays 9, which still fits
  // a 32-bit number.
  for (int position = 7; position <= 10; ++position) {
    if (position <= line.size() && line[position - 1] == QLatin1Char(' ')) {
      k = position - 2;
      break;
    }
  }
  bool ok = false;
  number = line.mid(1, k).toInt(&ok);
  if (!ok || number < 0) number = 0;
  // Only the end is trimmed, because a leading blank left here marks a sub-entry.
  headword = TrimRight(line.mid(k + 2));
  slot = number / kDictionarySlotSpan;
}

bool ConvertToInternalDictionary(QStringList& lines, const QString& abbreviation) {
  ScopedProgressLevel progress(kProgressInternal, abbreviation);
  // The position in this list is the slot number; the index's own module takes slot 0.
  QStringList modules = {abbreviation};
  for (int i = 1; i < lines.size(); ++i) {
    ShowProgress(i, static_cast<int>(lines.size()));
    QString line = TrimRight(lines[i]);
    lines[i] = line;
    QString t = Token(line, 1);
    const QString lead = TrimLeft(line);
    const bool quoted = lead.startsWith(QLatin1Char('"'));
    const QChar first = quoted ? QLatin1Char('"') : (t.isEmpty() ? QChar() : t[0]);
    // A quoted line goes on even when its token is empty; its target then fails below and gets the
    // "00000" marker instead.
    if (t.isEmpty() && !quoted) {
      lines[i] = line + QStringLiteral("ERR==>") + QString::number(i);
      continue;
    }
    if (!(first.isLetterOrNumber() || first == QLatin1Char('_') || first == QLatin1Char('-') ||
          first == QLatin1Char('"'))) {
      lines[i] = line + QStringLiteral("ERR==>") + QString::number(i);
      continue;
    }
    QString rest;
    if (quoted) {
      // The remainder keeps the blank after the closing quote, which later separates the number
      // from the headword; a second blank there survives as the sub-entry mark.
      const qsizetype close = lead.indexOf(QLatin1Char('"'), 1);
      rest = close < 0 ? QString() : lead.mid(close + 1);
    } else {
      rest = lead.mid(t.size());
    }

    int32_t slot = 0;
    QString module = abbreviation;
    // Only the first dash splits: "ABC-John 3:16" gives module ABC and target "John 3:16". A
    // leading dash is just removed, so "-12" means note 12 of the index's own module.
    const qsizetype dash = t.indexOf(QLatin1Char('-'));
    if (dash >= 1) {
      module = t.left(dash);
      t = t.mid(dash + 1);
      slot = -1;
      for (int m = 0; m < modules.size(); ++m)
        if (SysSameText(modules[m], module)) slot = m;
      // A module seen for the first time gets the next free slot; later lines naming it in any
      // case reuse that slot.
      if (slot < 0) {
        modules.append(module);
        slot = static_cast<int32_t>(modules.size()) - 1;
      }
    } else if (dash == 0) {
      t.remove(0, 1);
    }

    bool ok = false;
    int64_t note = t.toLongLong(&ok);
    // A whole number is taken as it stands; other text is tried as a verse reference, and only
    // where the module is addressed by verse.
    if (!ok) {
      note = 0;
      if (const auto reference = ReferenceModule(module)) {
        note = ReferenceToVerse(*reference, t);
        ok = note >= 1;
      }
    }
    // A note number must stay inside its slot: 100000 would read as note 0
    // of the next slot's module.
    if (!ok || note < 0 || note >= kDictionarySlotSpan) {
      lines[i] = QStringLiteral("00000      ERR==>") + line;
      continue;
    }
    // Slot 2 and note 15 give 200015, and the remainder supplies its own blank: "200015 Word".
    lines[i] = EntryNumber(static_cast<int64_t>(slot) * kDictionarySlotSpan + note) + rest;
  }
  // Each line is inserted directly below the header, so going from the highest slot down leaves
  // them in ascending order. Slot 0 needs no line.
  for (int slot = static_cast<int>(modules.size()) - 1; slot >= 1; --slot)
    lines.insert(1, QStringLiteral("$Index ") + QString::number(slot) + QLatin1Char(' ') + modules[slot]);
  return true;
}

bool ConvertToExternalDictionary(QStringList& lines, const QString& abbreviation) {
  ScopedProgressLevel progress(kProgressExternal, abbreviation);
  QStringList modules = {abbreviation};
  // The bare header has no third token and adds nothing; each module line adds one name. Slots
  // follow the order of these lines, not the number written on them.
  while (!lines.isEmpty() && IsDictionary(lines.first())) {
    const QString module = Token(lines.first(), 3);
    if (!module.isEmpty()) modules.append(module);
    lines.removeFirst();
  }
  for (int i = 0; i < lines.size(); ++i) {
    ShowProgress(i, static_cast<int>(lines.size()));
    const QString& line = lines[i];
    const QString t = Token(line, 1);
    if (!IsNumeric(t)) continue;
    const int64_t number = t.toLongLong();
    int64_t slot = number / kDictionarySlotSpan;
    // An entry whose slot has no module line is given to the index's own module.
    if (slot < 0 || slot >= modules.size()) slot = 0;
    const int32_t note = static_cast<int32_t>(number % kDictionarySlotSpan);
    const QString& module = modules[static_cast<int>(slot)];
    QString target = QString::number(note);
    if (const auto reference = ReferenceModule(module)) target = VerseToReference(*reference, note);
    // Skips the number and one blank only, so that the second blank of a sub-entry stays in its
    // headword.
    const qsizetype after = line.indexOf(t) + t.size() + 1;
    lines[i] =
        QLatin1Char('"') + module + QLatin1Char('-') + target + QStringLiteral("\" ") + line.mid(after);
  }
  lines.insert(0, QStringLiteral("$Index"));
  return true;
}

bool SortDictionary(QStringList& lines, const QString& abbreviation, int32_t noteNumber,
                    bool expandPunctuation) {
  QStringList work = lines;
  if (!ConvertToInternalDictionary(work, abbreviation)) return false;
  UnLoadDictionary(abbreviation, noteNumber);
  ScopedProgressLevel progress(kProgressSort, abbreviation);
  for (int i = static_cast<int>(work.size()) - 1; i >= 1; --i) {
    const QString& line = work[i];
    const bool entry = !Token(line, 2).isEmpty() && IsNumeric(Token(line, 1));
    if (!entry && !IsModuleLine(line)) work.removeAt(i);
  }

  struct TKeyed {
    QString key;
    int32_t number = 0;
    bool entry = false;
  };
  std::vector<TKeyed> keyed;
  keyed.reserve(static_cast<size_t>(work.size()));
  QString lastMain;
  // Starting at five digits makes text order agree with numeric order up to 99999; counting from 1
  // would put 10 before 2.
  int counter = 10001;
  for (QString line : work) {
    line.remove(QStringLiteral("!!"));
    // ParseDictionaryLine expects the body blank in front, as NoteGet delivers it.
    line.prepend(QLatin1Char(' '));
    TKeyed item;
    if (IsModuleLine(line) || IsIndex(line)) {
      // Ahead of the first entry lastMain is empty, so the header and module lines differ only by
      // the counter and keep their order among themselves. The conversion back reads module names
      // from the leading lines.
      item.key = lastMain + QLatin1Char(' ') + QString::number(counter++) + kSortMark + line;
    } else {
      QString headword;
      int32_t slot = 0;
      ParseDictionaryLine(line, headword, item.number, slot);
      item.entry = true;
      if (headword.startsWith(QLatin1Char(' '))) {
        // The key borrows the main entry's headword and the counter, as in "Abraham 10005~@$ Son";
        // the sub-entry's own text, with its leading blank, follows the mark.
        item.key = lastMain + QLatin1Char(' ') + QString::number(counter++) + kSortMark + headword;
      } else {
        item.key = headword;
        if (!headword.isEmpty()) lastMain = headword;
      }
      // Keys that already hold the mark are left alone. "(Ark)" becomes "Ark)~@$(Ark)": it sorts
      // under A and is written back in full.
      if (expandPunctuation && !item.key.contains(kSortMark)) {
        qsizetype k = 0;
        while (k < item.key.size() && !IsTokenCharacter(item.key[k])) ++k;
        if (k > 0) item.key = item.key.mid(k) + kSortMark + item.key;
      }
    }
    keyed.push_back(item);
  }
  // A stable sort keeps entries with equal keys in the order they had.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const TKeyed& a, const TKeyed& b) { return StringCompareText(a.key, b.key) < 0; });
  QStringList sorted;
  for (const TKeyed& item : keyed) {
    const qsizetype mark = item.key.indexOf(kSortMark);
    const QString text = mark < 0 ? item.key : item.key.mid(mark + kSortMark.size());
    sorted.append(item.entry ? EntryNumber(item.number) + QLatin1Char(' ') + text : TrimLeft(text));
  }
  ConvertToExternalDictionary(sorted, abbreviation);
  lines = sorted;
  return true;
}

// LoadDictionary hands out positions in this vector. Unloading an earlier index shifts them, and
// loading another may move the elements, so neither positions nor pointers should be kept across
// such calls.
std::vector<TLoadedDictionary>& LoadedDictionaries() {
  static std::vector<TLoadedDictionary> loaded;
  return loaded;
}

int LoadDictionary(const QString& abbreviation, int32_t noteNumber, const QString& unused, bool findOnly,
                   bool checkModules) {
  (void)unused;
  const std::optional<TNoteModule> module = FindNoteModule(abbreviation);
  if (!module) return -1;
  QString key = BuildKey(module->abbreviation, noteNumber);
  std::vector<TLoadedDictionary>& loaded = LoadedDictionaries();
  // A loaded copy is returned as it was read; checkModules has an effect only when the note is
  // read here.
  for (size_t i = 0; i < loaded.size(); ++i)
    if (loaded[i].key.startsWith(key)) return static_cast<int>(i);
  if (findOnly) return -1;

  QString stamp;
  if (!NoteOpen(module->noteType, module->notePtr, noteNumber, stamp)) return -1;
  TLoadedDictionary index;
  bool greek = false;
  bool hebrew = false;
  bool headerSeen = false;
  bool first = true;
  bool ordered = true;
  int orderChecked = 0;
  QString previous;
  // Indexed by slot; slot 0, the index's own module, counts as present.
  std::vector<bool> slotValid = {true};
  bool anyEntry = false;
  QString line;
  while (NoteGet(line, true)) {
    line.remove(QStringLiteral("!!"));
    if (first) {
      first = false;
      line.remove(QStringLiteral(" \\. "));
      // This only reports: the line is then handled like the others, so a first entry without a
      // header above it is not lost.
      if (!IsIndex(line))
        SignalContinue(
            QStringLiteral("DictCtl:LoadDictionary - Missing Dictionary/Library Header -  Dictionary "
                           "Assumed for ") +
            abbreviation);
    }
    line = ConvertQELGreekHebrewToUnicode(line);
    if (line.contains(QStringLiteral("\\~"))) greek = true;
    if (line.contains(QStringLiteral("\\^"))) hebrew = true;
    line.remove(QStringLiteral("\\~"));
    line.remove(QStringLiteral("\\^"));

    // The first character is the body blank, so the second tells the kind of line: "$" a header or
    // module line, a digit an entry, anything else plain text. A shorter line gives a null
    // character and counts as text.
    const QChar second = line.size() > 1 ? line[1] : QChar();
    if (second == QLatin1Char('$')) {
      if (IsDictionary(line) && !headerSeen) {
        headerSeen = true;
      } else if (IsModuleLine(line)) {
        QString name = Token(line, 3);
        if (name == QStringLiteral("GREEK") && BibleCtl) {
          name = BibleCtl->FindDefaultNote(GRK, 0);
          if (Userlevel(1))
            SignalContinue(QStringLiteral("Dictionary ") + abbreviation +
                           QStringLiteral(" refers to non-existent module GREEK"));
        }
        slotValid.push_back(!checkModules || FindNoteModule(name).has_value());
        // The name is added even when the module is not installed; leaving it out would move the
        // later modules to the wrong token for GetDictionaryItem.
        key += QLatin1Char(' ') + name;
      } else {
        index.lines.append(line);
        // A number is stored for plain lines too, so that lines and numbers stay parallel.
        index.numbers.push_back(0);
      }
      continue;
    }
    if (!second.isDigit()) {
      index.lines.append(line);
      index.numbers.push_back(0);
      continue;
    }
    QString headword;
    int32_t number = 0;
    int32_t slot = 0;
    ParseDictionaryLine(line, headword, number, slot);
    // Set before the module checks, so an index whose entries are all dropped by them is not
    // reported as having none.
    anyEntry = true;
    // Samples the first 20 main headwords of more than one character; sub-entries are passed over
    // because their order is relative to their main entry.
    if (orderChecked < 20 && headword.size() > 1 && !headword.startsWith(QLatin1Char(' '))) {
      if (orderChecked > 0 && StringCompare(ToUpper(previous), ToUpper(headword)) > 0) ordered = false;
      previous = headword;
      ++orderChecked;
    }
    if (checkModules) {
      // With two module lines the slots run from 0 to 2, so entry 300012 is reported and left out.
      // The test also guards the vector access below.
      if (slot >= static_cast<int32_t>(slotValid.size())) {
        SignalContinue(QStringLiteral("DictCtl:LoadDictionary - Invalid entry ignored in ") + abbreviation +
                       QLatin1Char(' ') + line);
        continue;
      }
      if (!slotValid[static_cast<size_t>(slot)]) continue;
    }
    index.lines.append(headword);
    index.numbers.push_back(number);
  }
  if (!anyEntry)
    SignalContinue(
        QStringLiteral("DictCtl:LoadDictionary - No index entries in dictionary index! Fix and "
                       "recompile module!"));
  // The flags come after the module names so that they do not disturb the token positions. With no
  // headword sampled the index counts as unordered, and Greek takes precedence when both scripts
  // occur.
  key += (ordered && orderChecked > 0) ? QStringLiteral(" \\$") : QStringLiteral(" \\U");
  if (greek)
    key += QStringLiteral(" \\G");
  else if (hebrew)
    key += QStringLiteral(" \\H");
  index.key = key;
  loaded.push_back(std::move(index));
  // Pairs with NoteOpen above; a new early return between the two would have to call it as well.
  NoteCls();
  return static_cast<int>(loaded.size()) - 1;
}

std::map<QString, QStringList>& LibraryOutlines() {
  static std::map<QString, QStringList> outlines;
  return outlines;
}

void UnloadDictionaries() {
  LoadedDictionaries().clear();
  LibraryOutlines().clear();
}

void UnLoadDictionary(const QString& abbreviation, int32_t noteNumber) {
  std::vector<TLoadedDictionary>& loaded = LoadedDictionaries();
  const std::optional<TNoteModule> module = FindNoteModule(abbreviation);
  // Falls back to the abbreviation as passed in, so an index can still be unloaded when its module
  // is not in the catalogue.
  const QString key = BuildKey(module ? module->abbreviation : abbreviation, noteNumber);
  std::erase_if(loaded, [&key](const TLoadedDictionary& entry) { return entry.key.startsWith(key); });
  std::erase_if(LibraryOutlines(), [&key](const auto& outline) { return outline.first.startsWith(key); });
}

// Number 200015 gives slot 2 and note 15, with the module read from token 4 of the key. The item's
// number is reduced before the lookup, so it has changed even when the result is false; a second
// call would then see slot 0.
bool GetDictionaryItem(const QString& key, THT& item) {
  const int32_t slot = item.noteNumber / kDictionarySlotSpan;
  item.noteNumber %= kDictionarySlotSpan;
  if (slot == 0) return true;
  const std::optional<TNoteModule> module = FindNoteModule(Token(key, slot + 2));
  if (!module) return false;
  item.noteType = module->noteType;
  item.modulePtr = module->notePtr;
  return true;
}

bool DictionaryEmpty(const TLoadedDictionary* entries) {
  return !entries || entries->lines.isEmpty();
}
