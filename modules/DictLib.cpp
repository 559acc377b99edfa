/*
 * Turns the installed topic modules into a merged dictionary index and a table of contents of
 * works, and builds the linking note for a word with several entries. GetTopicModules collects the
 * modules; BuildSystemDictionary and BuildSystemLibrary make text from them, have
 * CreateSystemModule set up the target module and write the notes. Two registry flags, set by
 * UpdateDictionaryAndLibrary and reset by BuildSystemDictionaryAndLibrary, decide what is rebuilt.
 * Module data is read at the shared BibleCtl cursor, so a Find call must come before the Get calls
 * that rely on it.
 */
#include "modules/DictLib.h"

#include <QFile>
#include <algorithm>

#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/IoLib.h"
#include "core/MailRtns.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/ShellServices.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "core/WinSys.h"
#include "modules/BibleCtl.h"
#include "modules/DLLNotes.h"
#include "modules/DictCtl.h"
#include "modules/NoteCatalogue.h"
#include "modules/NoteFiles.h"
#include "platform/Seams.h"

namespace {

const QString kSysDct = QStringLiteral("SysDct");
const QString kSysLib = QStringLiteral("SysLib");
const QString kPPCDct = QStringLiteral("PPCDct");
const QString kPPCLib = QStringLiteral("PPCLib");
// BuildSystemDictionary appends this mark to merged lines and SystemDictionaryEntry cuts at it, so
// both must use the same text, the two blanks included.
const QString kSourceMark = QStringLiteral("  [");
// A library per language: notes base + 0 (by subject), base + 1 (by author)
// and base + 2 (by title), base = 50 x the language's place.
constexpr int32_t kLibraryNotesPerLanguage = 50;
// The generated library's old notes go up to this number.
constexpr int32_t kLibraryNotesCleared = 2900;
const QString kConsolidatedLibrary = QStringLiteral("ConsolidatedLanguageLibrary");
// Must stay the start of what WorkLink writes, since HasLink and LinkedModule find links by it.
const QString kLinkMark = QStringLiteral("\\\\==>");
const QString kWorksByAuthor = QStringLiteral("WorksByAuthorAndTitle");

// kDefaultNotePtr stands for "not looked up or not found". CreateSystemModule resets it, so that
// the next GetSystemDictionaryNotePtr asks the catalogue again.
TNotePtr cachedSystemDictionary = kDefaultNotePtr;
// Holds one entry at a time: each BuildCompositeDictionaryEntry call that gets past its range
// check replaces or empties it.
QStringList compositeEntry;
TRegistryFlagWriter registryFlagWriter;
TMainWindowQuestion mainWindowShowsTextWindows;
TMainWindowQuestion floatingWordLookupChecked;
const TSeamDeclaration flagWriterSeam("DictLib.registryFlagWriter", registryFlagWriter);
const TSeamDeclaration showsWindowsSeam("DictLib.mainWindowShowsTextWindows", mainWindowShowsTextWindows);
const TSeamDeclaration wordLookupSeam("DictLib.floatingWordLookupChecked", floatingWordLookupChecked);

bool Asks(const std::function<bool()>& question) {
  return question && question();
}

QString CompositeEntryFile() {
  return UDPath + QStringLiteral("SysLib$$");
}

void WriteFlag(const QString& key, const QString& value) {
  if (registryFlagWriter) registryFlagWriter(key, value);
}

// A flag that is absent, empty or holds other text counts as not set; blanks around the value are
// ignored.
bool FlagSet(const QString& key) {
  const QString value = Trim(IniRegistryRead(key));
  return value == QLatin1String("1") || SysSameText(value, QStringLiteral("true"));
}

bool IsModuleNamed(uint8_t noteType, TNotePtr notePtr, const QString& abbreviation) {
  if (noteType != TPC) return false;
  const std::optional<TNoteModule> module = FindNoteModule(noteType, notePtr);
  return module && SysSameText(module->abbreviation, abbreviation);
}

// The rest of a message line from its second token on, as a list.
QStringList TokensAfterFirst(const QString& line) {
  QStringList tokens = Trim(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (!tokens.isEmpty()) tokens.removeFirst();
  return tokens;
}

// Also matches the compiled-text name made from a listed name, so one name in an exclude or
// include line covers both forms of a module.
bool ListHas(const QStringList& list, const QString& abbreviation) {
  for (const QString& name : list)
    if (SysSameText(name, abbreviation) || SysSameText(CreateUserCompiledTextModuleName(name), abbreviation))
      return true;
  return false;
}

TIndexNoteLoader indexNoteLoader;
const TSeamDeclaration indexNoteLoaderSeam("DictLib.indexNoteLoader", indexNoteLoader);

// The index note of a module in external form, as the editor shows it.
QStringList ReadIndexForEditing(const TItem& item) {
  // An empty result means the index could not be read; BuildSystemDictionary then skips the module
  // like one without entries.
  QStringList lines;
  if (indexNoteLoader) {
    if (!indexNoteLoader(lines, TPC, item.notePtr, item.noteIndex)) return {};
    return lines;
  }
  if (!NoteRead(TPC, item.notePtr, item.noteIndex, lines)) return {};
  for (QString& line : lines)  // compiled lines keep their body blank
    if (line.startsWith(QLatin1Char(' '))) line.remove(0, 1);
  ConvertToExternalDictionary(lines, item.abbreviation);
  return lines;
}

// The language of the module at the catalogue cursor as items carry it:
// its English name, empty for English.
QString CursorModuleLanguage() {
  const QString language = LanguageName(BibleCtl->GetModuleLanguageCode());
  return language == QLatin1String("English") ? QString() : language;
}

// Adds the generated module to the catalogue (user data folder), selects it,
// writes its notes control file and deletes its note files of the notes
// below `clearBelow`, whose new text the caller writes. The module, or
// nullopt when it could not be set up.
std::optional<TNoteModule> CreateSystemModule(const QString& abbreviation, uint8_t moduleCode,
                                              const QString& title, int32_t clearBelow) {
  if (!BibleCtl) return std::nullopt;
  TNoteControl record;
  InitializeNoteControl(record, abbreviation, moduleCode);
  record.Categories = ConvertToInternalCategories(QStringLiteral("200"), abbreviation);
  record.Author = QStringLiteral("Lumvera Bible");
  record.Radix = 50;
  record.Title = title;
  bool saved = false;
  {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    if (!BibleCtl->AddModuleFromNoteControlData(record, UDPath + abbreviation)) return std::nullopt;
    BibleCtl->SetModuleSelected(true);
    // Has to happen inside this block, while the cursor still stands on the module whose control
    // file is asked for.
    saved = SaveNotesCtl(BibleCtl->GetModuleNoteControlFile(TPC), record);
  }
  // Adding a module can change what the catalogue holds, so the remembered pointer is dropped even
  // when saving failed.
  cachedSystemDictionary = kDefaultNotePtr;
  const std::optional<TNoteModule> module = FindNoteModule(abbreviation);
  if (!saved || !module) return std::nullopt;
  // The old notes go whole: the new ones are written in their place.
  NoteTextReset();
  // Steps by radix because a note file is looked up once per radix notes. With radix 50,
  // clearBelow 2900 visits notes 0, 50 and so on to 2850, which is 58 files; clearBelow 1 visits
  // just the file of note 0.
  for (int32_t note = 0; note < clearBelow; note += module->radix) {
    const QString file = NotePth(TPC, module->notePtr, note);
    if (File_Exists(file)) (void)FileDelete(file);
  }
  return module;
}

// Passes the look-up interface on to the free functions of the same names. The leading :: is
// needed, as an unqualified call would find the method itself and recurse without end.
class TSystemDictionaryLookUp : public TSystemDictionarySeam {
 public:
  bool IsSystemDictionary(uint8_t noteType, TNotePtr notePtr) override {
    return ::IsSystemDictionary(noteType, notePtr);
  }
  QString SystemDictionaryEntry(const QString& line) override { return ::SystemDictionaryEntry(line); }
};
TSystemDictionaryLookUp systemDictionaryLookUp;

}  // namespace

void SetRegistryFlagWriter(TRegistryFlagWriter writer) {
  registryFlagWriter = std::move(writer);
}
void WriteRegistryFlag(const QString& key, const QString& value) {
  WriteFlag(key, value);
}
void SetMainWindowShowsTextWindows(TMainWindowQuestion question) {
  mainWindowShowsTextWindows = std::move(question);
}
void SetFloatingWordLookupChecked(TMainWindowQuestion question) {
  floatingWordLookupChecked = std::move(question);
}

void GetTopicModules(TItems& items) {
  items.clear();
  // Comes before the catalogue check, so loaded indexes are dropped even when there is no
  // catalogue and the list stays empty.
  UnloadDictionaries();
  if (!BibleCtl) return;
  struct TFound {
    QString sortKey;
    TItem item;
  };
  std::vector<TFound> found;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  const auto listed = [&found](const QString& abbreviation) {
    return std::any_of(found.begin(), found.end(),
                       [&](const TFound& f) { return SysSameText(f.item.abbreviation, abbreviation); });
  };
  // Pass 0 takes compiled modules and pass 1 the plain ones. The order matters because the
  // duplicate and counterpart checks look only at what was found before, which gives compiled
  // modules precedence.
  for (int pass = 0; pass < 2; ++pass) {
    for (TNotePtr ptr = 0; ptr < BibleCtl->ModuleTypeCount(TPC); ++ptr) {
      if (!BibleCtl->FindModuleType(TPC, ptr)) continue;
      const bool compiled = BibleCtl->GetModuleDBCode() == BibleCtlFormat::kDbCompiled;
      const QString abbreviation = BibleCtl->GetModuleAbr();
      if (compiled != (pass == 0)) continue;
      if (pass == 1) {
        if (SysSameText(abbreviation, kSysLib) || SysSameText(abbreviation, kSysDct) ||
            SysSameText(abbreviation, kPPCLib) || SysSameText(abbreviation, kPPCDct))
          continue;
        if (IsUserCompiledTextModuleName(abbreviation)) {
          bool counterpart = false;
          // A compiled-text module is left out when a module already in the list would produce its
          // name; otherwise the same work would show up twice.
          for (const TFound& f : found)
            if (SysSameText(CreateUserCompiledTextModuleName(f.item.abbreviation), abbreviation))
              counterpart = true;
          if (counterpart) continue;
        }
      }
      // The first module found under an abbreviation wins, so a plain module never joins a
      // compiled one of the same name.
      if (listed(abbreviation)) continue;
      TItem item;
      item.abbreviation = abbreviation;
      item.notePtr = ptr;
      item.title = BibleCtl->GetModuleTitle() + (compiled ? QString() : QStringLiteral(" (Text)"));
      item.author =
          BibleCtl->GetModuleAuthor().isEmpty() ? QStringLiteral("***") : BibleCtl->GetModuleAuthor();
      item.categories = ConvertToInternalCategories(BibleCtl->GetModuleCategories(), abbreviation);
      item.moduleCode = BibleCtl->GetModuleCode();
      item.noteIndex = BibleCtl->GetModuleNoteIndex();
      item.language = CursorModuleLanguage();
      // The key is title and author run together, with " (Text)" and "***" in it where they apply,
      // so works of equal title fall in author order.
      found.push_back({item.title + item.author, item});
    }
  }
  // The sort is stable, so modules with equal keys keep the order in which they were found,
  // compiled before plain.
  std::stable_sort(found.begin(), found.end(), [](const TFound& a, const TFound& b) {
    return StringCompareText(a.sortKey, b.sortKey) < 0;
  });
  for (TFound& f : found) items.push_back(std::move(f.item));
}

// Compares each line from the second on with the last headword kept in previous and edits the list
// in place. The headword must be followed by a blank or by a comma and a blank, so "Abrahamic" is
// not taken for a sub-entry of "Abraham".
void FixDictionaryEntriesIndentation(QStringList& lines, const std::vector<int32_t>* numbers) {
  QString previous = QStringLiteral("*");
  for (int i = 1; i < lines.size(); ++i) {
    QString& line = lines[i];
    if (line.startsWith(previous + QLatin1Char(' '))) {
      line.replace(0, previous.size(), QString(previous.size(), QLatin1Char(' ')));
    } else if (line.startsWith(previous + QStringLiteral(", "))) {
      // Takes the comma out as well, so both forms end up equally deep: under "Abraham", "Abraham,
      // call of" and "Abraham call of" each become eight blanks and "call of".
      line.replace(0, previous.size() + 1, QString(previous.size(), QLatin1Char(' ')));
    } else if (numbers && static_cast<size_t>(i) < numbers->size() &&
               (*numbers)[static_cast<size_t>(i)] != 0) {
      // Reached only by a line that was not blanked, so a run of sub-entries is measured against
      // the same headword. Lines numbered 0 do not become headwords.
      previous = line;
    }
  }
}

int LoadDefaultDictionary() {
  if (!BibleCtl || !Asks(floatingWordLookupChecked)) return -1;
  QString abbreviation;
  int32_t index = 0;
  {
    // Abbreviation and index note are copied out inside this block, so that the cursor scope has
    // ended before LoadDictionary runs.
    ScopedCatalogueCursor cursor(BibleCtl.get());
    if (!BibleCtl->FindModuleType(TPC, BibleCtl->DefaultDictionary())) return -1;
    abbreviation = BibleCtl->GetModuleAbr();
    index = BibleCtl->GetModuleNoteIndex();
  }
  return LoadDictionary(abbreviation, index, QString(), false, true);
}

void InitializeNoteControl(TNoteControl& record, const QString& abbreviation, uint8_t moduleCode) {
  // Must come first, as it fills the record with defaults that would otherwise overwrite the
  // fields set below.
  InitNotesCtl(record);
  record.ModuleAbr = abbreviation;
  record.ModuleCode = moduleCode;
  record.NoteType = static_cast<uint8_t>(ModuleCodeToNoteType(moduleCode));
  record.AssociatedBibleVersion.clear();
  if (BibleCtl) BibleCtl->EndAccess();
}

bool BuildSystemDictionary(const TItems& items, const QString& abbreviation) {
  (void)GetMessage(kControlSystemDictionary);
  // The message is read line by line, so the order of the three GetMessage(0) calls is fixed:
  // title, modules to exclude, modules to include.
  const QString title = GetMessage(0);
  QStringList excluded = TokensAfterFirst(GetMessage(0));
  const QStringList included = TokensAfterFirst(GetMessage(0));
  ClearExcessMessageLines();
  // Keeps the generated dictionaries out of their own sources; otherwise each rebuild would merge
  // the previous result again.
  excluded << kSysDct << kPPCDct;

  // Works on a copy because included modules get their code changed here, while the caller goes on
  // to use the same items for the library.
  TItems candidates = items;
  for (TItem& item : candidates)
    if (ListHas(included, item.abbreviation)) item.moduleCode = mcDictionary;
  if (std::none_of(candidates.begin(), candidates.end(),
                   [](const TItem& item) { return item.moduleCode == mcDictionary; }))
    return false;

  QStringList merged;
  QStringList sources;
  for (const TItem& item : candidates) {
    if (item.moduleCode != mcDictionary || ListHas(excluded, item.abbreviation) ||
        IsUserCompiledTextModuleName(item.abbreviation))
      continue;
    QStringList lines = ReadIndexForEditing(item);
    const QString all = lines.join(QLatin1Char('\n'));
    // Drops the whole index, not just the lines concerned, and does so before the module is added
    // to sources, so the title names only dictionaries that were merged.
    if (lines.size() <= 1 || all.contains(QStringLiteral("\\~")) || all.contains(QStringLiteral("\\^")))
      continue;
    sources.append(item.abbreviation);
    FixDictionaryEntriesIndentation(lines);
    for (int i = merged.isEmpty() ? 0 : 1; i < lines.size(); ++i)
      merged.append(lines[i] + kSourceMark + item.abbreviation + QLatin1Char(']'));
  }
  if (merged.isEmpty() || !BibleCtl) return false;
  (void)SortDictionary(merged, abbreviation, 0, true);
  (void)ConvertToInternalDictionary(merged, abbreviation);
  // Created only after the merged text is ready, so a run that finds nothing to merge leaves an
  // earlier module alone. With sources A and B the title ends in " (A B)". The text is one note,
  // number 0, hence the 1 for clearBelow.
  const std::optional<TNoteModule> module =
      CreateSystemModule(abbreviation, mcDictionary,
                         title + QStringLiteral(" (") + sources.join(QLatin1Char(' ')) + QLatin1Char(')'), 1);
  return module && NoteTextWrite(TPC, module->notePtr, 0, merged, QString(), false, true);
}

// ---- System library ------------------------------------------------------------

namespace {

QString WorkLink(const QString& abbreviation, int32_t note) {
  return QStringLiteral("\\\\==> ") + abbreviation + QLatin1Char(' ') + QString::number(note) +
         QStringLiteral("\\\\");
}

QString LanguageMark(const QString& language) {
  return language.isEmpty() ? QString() : QStringLiteral(" [") + language + QLatin1Char(']');
}

// English modules carry no language name.
QString ShownLanguage(const QString& language) {
  return language.isEmpty() ? QStringLiteral("English") : language;
}

void ReplaceFirst(QString& line, const QString& what, const QString& by) {
  const qsizetype at = line.indexOf(what);
  if (at >= 0) line.replace(at, what.size(), by);
}

int LeadingBlanks(const QString& line) {
  int blanks = 0;
  while (blanks < line.size() && line[blanks] == QLatin1Char(' ')) ++blanks;
  return blanks;
}

bool HasLink(const QString& line) {
  return line.contains(kLinkMark);
}

// The module a line's link leads to; empty when the line has no link.
QString LinkedModule(const QString& line) {
  const qsizetype at = line.indexOf(kLinkMark);
  if (at < 0) return {};
  return line.mid(at + kLinkMark.size()).split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0);
}

// One library being written: the consolidated one (place 0) or that of one
// language.
struct TLibrary {
  // Held by reference, as filter is by pointer, so a TLibrary must not outlive the caller's list.
  const TItems& items;
  QString abbreviation;
  const QStringList* filter;
  int place = 0;
  QString language;  // as items carry it

  // Place has to be tested, not just language: the consolidated library and the English one both
  // carry an empty language, but only the first takes works of all languages.
  bool OfLanguage(const QString& moduleLanguage) const { return place == 0 || moduleLanguage == language; }

  // The pointers lead into items and hold only while that list is unchanged. Works keep the list's
  // order, and a work with several categories turns up under each of them.
  std::vector<const TItem*> Works(std::optional<int32_t> category = std::nullopt) const {
    std::vector<const TItem*> works;
    for (const TItem& item : items) {
      if (!OfLanguage(item.language)) continue;
      if (category &&
          std::find(item.categories.begin(), item.categories.end(), *category) == item.categories.end())
        continue;
      works.push_back(&item);
    }
    return works;
  }

  // "  author" and under it "    title link" for each of the author's
  // works, authors in sorted order, every line led by `indent`.
  QStringList ByAuthor(const std::vector<const TItem*>& works, const QString& indent) const {
    // Names are gathered and matched by exact comparison, so two spellings of an author make two
    // headings; only their order comes from StringCompareText.
    QStringList authors;
    for (const TItem* work : works)
      if (!authors.contains(work->author)) authors.append(work->author);
    std::sort(authors.begin(), authors.end(),
              [](const QString& a, const QString& b) { return StringCompareText(a, b) < 0; });
    QStringList lines;
    for (const QString& author : authors) {
      lines.append(indent + QStringLiteral("  ") + author);
      for (const TItem* work : works)
        if (work->author == author)
          lines.append(indent + QStringLiteral("    ") + work->title + QLatin1Char(' ') +
                       WorkLink(work->abbreviation, work->noteIndex));
    }
    return lines;
  }

  // A link of the template stays when its module is installed, passes the
  // filter and is of the library's language.
  bool KeepsLinkTo(const QString& module) const {
    if (module.isEmpty()) return true;
    if (filter && !filter->contains(module, Qt::CaseInsensitive)) return false;
    // FindModule also moves the cursor to the module, which the language question in the next
    // statement depends on.
    if (!BibleCtl || !BibleCtl->FindModule(module)) return false;
    return OfLanguage(CursorModuleLanguage());
  }

  void PurgeItems(QStringList& lines) const {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    // Runs from the end so that a removal does not shift lines still to be checked. The first four
    // lines are spared: they are the note's head, with the links to the author and title notes.
    for (int i = static_cast<int>(lines.size()) - 1; i >= 4; --i)
      if (HasLink(lines[i]) && !KeepsLinkTo(LinkedModule(lines[i]))) lines.removeAt(i);
  }

  // The subject note: the template's category lines become the works of
  // their category; headings left without works go.
  void BuildByContent(QStringList& lines) const {
    // Done before the category lines are filled in, so only the template's own links are tested;
    // works added later have already been chosen by Works.
    PurgeItems(lines);
    // Going upwards keeps the remaining indexes valid and never looks at inserted lines, so a
    // title that begins with a number cannot be taken for a category line.
    for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i) {
      const QStringList tokens = lines[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
      if (tokens.isEmpty()) continue;
      bool number = false;
      const int32_t category = tokens[0].toInt(&number);
      // A line whose first word is not a valid category number is a heading or a link and stays as
      // it is.
      if (!number || IsValidCategory(category) < 0) continue;
      const QString indent(LeadingBlanks(lines[i]), QLatin1Char(' '));
      QStringList replacement;
      if (tokens.size() > 1 && tokens[1] == kWorksByAuthor) {
        // ByAuthor adds two blanks of its own, so two are taken off here: a category line four
        // blanks deep gets authors at four and works at six.
        replacement = ByAuthor(Works(category), indent.mid(2));
      } else if (tokens.size() > 1) {
        // The replacement stays empty, so after the message the template line is removed.
        SignalContinue(QStringLiteral("Invalid Modifer <") + tokens[1] + QLatin1Char('>'));
      } else {
        for (const TItem* work : Works(category))
          replacement.append(indent + work->title + LanguageMark(work->language) + QLatin1Char(' ') +
                             WorkLink(work->abbreviation, work->noteIndex));
      }
      // The category line goes even when it has no works; a heading left bare by that is dealt
      // with by PurgeHeadings. The new lines are put in last to first at the same place, which
      // keeps their order.
      lines.removeAt(i);
      for (int j = static_cast<int>(replacement.size()) - 1; j >= 0; --j) lines.insert(i, replacement[j]);
    }
    PurgeHeadings(lines);
  }

  // A heading (a line without a link) goes when nothing deeper or no link
  // follows it; repeated, so that a heading over emptied headings goes too.
  static void PurgeHeadings(QStringList& lines) {
    // Take a heading "A" over a deeper heading "B" with nothing below. The first round keeps A,
    // because B is deeper, and removes B; the second finds A bare and removes it. The loop ends
    // after a round without removals.
    for (bool changed = true; changed;) {
      changed = false;
      for (int i = 4; i < lines.size();) {
        const bool keeps = HasLink(lines[i]) ||
                           (i + 1 < lines.size() &&
                            (HasLink(lines[i + 1]) || LeadingBlanks(lines[i + 1]) > LeadingBlanks(lines[i])));
        if (keeps) {
          ++i;
        } else {
          lines.removeAt(i);
          changed = true;
        }
      }
    }
  }

  // The title note: an index of the works in internal form.
  QStringList ByTitle() const {
    QStringList lines{QStringLiteral("$Index")};
    for (const TItem* work : Works()) {
      // A line reads like "ABC-12" Title - Author [German], with the quotes around module and note
      // number. The author is left out when none is known and the language when it is English.
      QString line = QLatin1Char('"') + work->abbreviation + QLatin1Char('-') +
                     QString::number(work->noteIndex) + QStringLiteral("\" ") + work->title;
      if (!work->author.isEmpty() && work->author != QLatin1String("***"))
        line += QStringLiteral(" - ") + work->author;
      lines.append(line + LanguageMark(work->language));
    }
    (void)ConvertToInternalDictionary(lines, abbreviation);
    return lines;
  }
};

}  // namespace

QStringList GetLanguages(const TItems& items) {
  QStringList languages;
  for (const TItem& item : items)
    if (!languages.contains(item.language)) languages.append(item.language);
  std::sort(languages.begin(), languages.end(),
            [](const QString& a, const QString& b) { return StringCompareText(a, b) < 0; });
  // With one language its library would repeat the consolidated one, so only that is kept. Items
  // in English and German give three places: consolidated with notes 0 to 2, English with 50 to
  // 52, German with 100 to 102.
  if (languages.size() <= 1) languages.clear();
  languages.prepend(kConsolidatedLibrary);
  return languages;
}

bool BuildSystemLibrary(const TItems& items, const QString& abbreviation, const QStringList* filter) {
  if (items.empty()) return false;
  const QStringList languages = GetLanguages(items);
  QStringList content;
  GetMessageList(kControlSystemLibraryByContent, content);
  QStringList byAuthorHeading;
  GetMessageList(kControlSystemLibraryByAuthor, byAuthorHeading);
  // Both messages are read and checked before CreateSystemModule deletes the old notes, so a
  // missing template leaves the existing library in place.
  if (content.isEmpty()) return false;
  const QString title = content.takeFirst();
  while (content.size() < 4) content.append(QString());

  const std::optional<TNoteModule> module =
      CreateSystemModule(abbreviation, mcLibraryIndex, title, kLibraryNotesCleared);
  if (!module) return false;
  bool written = true;
  const auto write = [&](int32_t note, QStringList lines) {
    // NoteTextWrite stands first in the expression so that it runs even after an earlier failure;
    // one bad note makes the result false but does not stop the others.
    written = NoteTextWrite(TPC, module->notePtr, note, lines, QString(), false, true) && written;
  };

  for (int place = 0; place < languages.size(); ++place) {
    const TLibrary library{items, abbreviation, filter, place, place == 0 ? QString() : languages[place]};
    const int32_t base = kLibraryNotesPerLanguage * place;
    QStringList lines = content;
    // Fills in the note numbers of the links to the author and title notes: at place 2 the base is
    // 100, so they become 101 and 102.
    ReplaceFirst(lines[2], QStringLiteral("&1"), QString::number(base + 1));
    ReplaceFirst(lines[3], QStringLiteral("&2"), QString::number(base + 2));
    lines[2].replace(QStringLiteral("&0"), abbreviation);
    lines[3].replace(QStringLiteral("&0"), abbreviation);
    if (place > 0) lines[1] = ShownLanguage(library.language);
    library.BuildByContent(lines);
    if (place > 0) {
      // Puts the language in front of the link, so that it reads as part of the text. Without a
      // link the line is left as it is.
      const qsizetype link = lines[2].indexOf(QStringLiteral("\\\\"));
      if (link >= 0)
        lines[2].insert(link, QStringLiteral(" [") + ShownLanguage(library.language) + QStringLiteral("] "));
      lines.removeAt(1);
    } else if (languages.size() == 1) {
      lines.removeAt(1);
    } else {
      for (int other = static_cast<int>(languages.size()) - 1; other >= 1; --other)
        lines.insert(2, QStringLiteral("  ") + ShownLanguage(languages[other]) + QLatin1Char(' ') +
                            WorkLink(abbreviation, kLibraryNotesPerLanguage * other));
    }
    write(base, lines);
    write(base + 1, byAuthorHeading + library.ByAuthor(library.Works(), QString()));
    write(base + 2, library.ByTitle());
  }
  return written;
}

// The module list is gathered once and serves both builds. A flag goes back to "0" whatever the
// build returned, so another run needs the flag to be set again.
void BuildSystemDictionaryAndLibrary() {
  const bool dictionary = FlagSet(QStringLiteral("RebuildSystemDictionary"));
  const bool library = FlagSet(QStringLiteral("RebuildSystemLibrary"));
  if (!dictionary && !library) return;
  TItems items;
  GetTopicModules(items);
  if (dictionary) {
    (void)BuildSystemDictionary(items, kSysDct);
    WriteFlag(QStringLiteral("RebuildSystemDictionary"), QStringLiteral("0"));
  }
  if (library) {
    (void)BuildSystemLibrary(items, kSysLib, nullptr);
    WriteFlag(QStringLiteral("RebuildSystemLibrary"), QStringLiteral("0"));
  }
}

void BuildSystemDictionaryAndLibraryForModule(const QString& abbreviation) {
  if (!BibleCtl || !Asks(mainWindowShowsTextWindows)) return;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  // Puts the cursor on the module, and UpdateDictionaryAndLibrary below reads the module code from
  // that cursor.
  if (BibleCtl->FindModule(abbreviation)) {
    const uint8_t code = BibleCtl->GetModuleCode();
    if (code == mcDictionary || code == mcLibraryIndex) {
      (void)UpdateDictionaryAndLibrary();
      BuildSystemDictionaryAndLibrary();
    }
  }
}

void BuildSystemDictionaryAndLibraryPDA(const QStringList& filter) {
  TItems all;
  GetTopicModules(all);
  TItems items;
  // Names without a match among the topic modules add nothing, and a name given twice adds its
  // module twice. The filter is also passed to the library, where it limits the links of the
  // template.
  for (const QString& abbreviation : filter)
    for (const TItem& item : all)
      if (SysSameText(item.abbreviation, abbreviation)) items.push_back(item);
  (void)BuildSystemDictionary(items, kPPCDct);
  (void)BuildSystemLibrary(items, kPPCLib, &filter);
}

bool UpdateDictionaryAndLibrary() {
  if (!BibleCtl) return false;
  const uint8_t code = BibleCtl->GetModuleCode();
  if (code != mcBook && code != mcDictionary) return false;
  WriteFlag(QStringLiteral("RebuildSystemLibrary"), QStringLiteral("1"));
  // A dictionary sets both flags because it is a source of the merged index and also a work listed
  // in the library.
  if (code == mcDictionary) WriteFlag(QStringLiteral("RebuildSystemDictionary"), QStringLiteral("1"));
  return true;
}

bool IsSystemDictionary(uint8_t noteType, TNotePtr notePtr) {
  return IsModuleNamed(noteType, notePtr, kSysDct);
}
bool IsSystemLibrary(uint8_t noteType, TNotePtr notePtr) {
  return IsModuleNamed(noteType, notePtr, kSysLib);
}

TNotePtr GetSystemDictionaryNotePtr() {
  // Only a successful look-up is remembered; while there is no such module, each call asks the
  // catalogue again.
  if (cachedSystemDictionary == kDefaultNotePtr) {
    const std::optional<TNoteModule> module = FindNoteModule(kSysDct);
    if (module && module->noteType == TPC) cachedSystemDictionary = module->notePtr;
  }
  return cachedSystemDictionary;
}

bool IsCompositeDictionaryEntry(uint8_t noteType, TNotePtr notePtr, int32_t noteNumber) {
  // The number is compared first, so ordinary notes are ruled out without a catalogue look-up.
  return noteNumber == kCompositeEntryNote && IsSystemDictionary(noteType, notePtr);
}

const QStringList* GetCompositeDictionaryEntry(uint8_t noteType, TNotePtr notePtr, int32_t noteNumber) {
  if (!IsCompositeDictionaryEntry(noteType, notePtr, noteNumber) || compositeEntry.isEmpty()) return nullptr;
  // Points at the shared list itself, so callers see its lines change with the next
  // BuildCompositeDictionaryEntry and should copy what they want to keep.
  return &compositeEntry;
}

// "Abraham  [ABC]" becomes "Abraham"; a line without the mark comes back unchanged.
QString SystemDictionaryEntry(const QString& line) {
  const qsizetype mark = line.indexOf(kSourceMark);
  return mark < 0 ? line : line.left(mark);
}

bool BuildCompositeDictionaryEntry(uint8_t noteType, TNotePtr& notePtr, const TLoadedDictionary& index,
                                   const QString& word, int32_t& entryIndex, const QString& key) {
  // Asked once, before notePtr may be changed at the end. It decides whether source marks are cut
  // off before headwords are compared and shown.
  const bool system = IsSystemDictionary(noteType, notePtr);
  const auto headwordOf = [&](int j) {
    const QString line = index.lines[LocateItem(index.lines, j)];
    return system ? SystemDictionaryEntry(line) : line;
  };
  const int count = static_cast<int>(index.lines.size());
  if (entryIndex < 0 || entryIndex >= count) return false;
  int lastEqual = -1;
  // Relies on the index being sorted: lower headwords are passed over and the first higher one
  // ends the search. With entryIndex 10, matches at 11 and 12 and a higher word at 13, lastEqual
  // is 12.
  for (int j = entryIndex + 1; j < count; ++j) {
    const int order = StringCompareText(headwordOf(j), word);
    if (order < 0) continue;
    if (order > 0) break;
    lastEqual = j;
  }
  compositeEntry.clear();
  // No further match leaves lastEqual at -1, so a word with a single entry gets no composite note
  // and the caller's arguments stay untouched.
  if (lastEqual <= entryIndex) return false;

  const QString capitalised = word.isEmpty() ? word : word.left(1).toUpper() + word.mid(1);
  QStringList links;
  for (int j = entryIndex; j <= lastEqual; ++j) {
    const int32_t number = index.numbers[static_cast<size_t>(j)];
    // Number 0 marks a line without a note of its own, so there is nothing to link to.
    if (number == 0) continue;
    QString shown = capitalised;
    const QString line = system ? SystemDictionaryEntry(index.lines[j]) : index.lines[j];
    // An indented line is a sub-entry whose headword was blanked, so the word is put back in
    // front: "abraham" and "   call of" give "Abraham, call of".
    if (line.startsWith(QLatin1Char(' '))) shown += QStringLiteral(", ") + Trim(line);
    // The entry number holds two values: divided by kDictionarySlotSpan it gives the slot, whose
    // module is token slot + 2 of the key, and the remainder is the note number in that module.
    QString link = QStringLiteral("\\\\==> ") + Token(key, number / kDictionarySlotSpan + 2) +
                   QStringLiteral(" <") + shown + QStringLiteral("> ") +
                   PadL(QString::number(number % kDictionarySlotSpan), 5) + QStringLiteral("\\\\");
    link.remove(QLatin1Char('*'));
    links.append(link);
  }
  links.sort();
  links.removeDuplicates();
  // Checked after duplicates are gone, as several lines may lead to the same note; one link alone
  // needs no choice, so the caller keeps its own note.
  if (links.size() <= 1) return false;
  compositeEntry = QStringList{QStringLiteral("\\=")} + links;
  // The two reference arguments change only here, on success, and lead the caller to the generated
  // note instead of the entry it had found.
  notePtr = GetSystemDictionaryNotePtr();
  entryIndex = kCompositeEntryNote;
  return true;
}

void InstallIndexNoteLoader(TIndexNoteLoader loader) {
  indexNoteLoader = std::move(loader);
}

void InitialDictLib() {
  compositeEntry.clear();
  cachedSystemDictionary = kDefaultNotePtr;
  InstallSystemDictionarySeam(&systemDictionaryLookUp);
  const QString file = CompositeEntryFile();
  if (!UDPath.isEmpty() && File_Exists(file)) {
    // A failed read may leave part of the text, so the list is emptied. The file is deleted in
    // either case and is not read again at the next start.
    if (!LoadFromFile(compositeEntry, file)) compositeEntry.clear();
    (void)FileDelete(file);
  }
}

void FinalDictLib() {
  // Saving has to come before the list is cleared. An empty list writes no file, so InitialDictLib
  // then starts without an entry.
  if (!compositeEntry.isEmpty() && !UDPath.isEmpty()) (void)SaveToFile(compositeEntry, CompositeEntryFile());
  compositeEntry.clear();
  InstallSystemDictionarySeam(nullptr);
}
