/*
 * Prepares a user's note set for compiling into a module and tidies up afterwards.
 * CompileModuleList gives the titles to choose from; PrepareNoteSetCompile checks one set, works
 * out its folders and, if asked for, has BuildDefFile write the .Def text that describes the
 * module. The result then goes to FinishNoteSetCompile once the compile is over, which deletes
 * that definition again if it was written here. The catalogue BibleCtl is shared with the rest of
 * the program and may be null, so it is tested before use, and its current module is moved under a
 * ScopedCatalogueCursor.
 */
#include "compiler/UsrTools.h"

#include <QDir>

#include "compiler/SystemTools.h"
#include "core/Common.h"
#include "core/IoLib.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "core/WinSys.h"
#include "modules/BibleCtl.h"
#include "modules/BibleCtlFormat.h"
#include "modules/BibleDat.h"
#include "modules/Common.h"
#include "modules/DLLCalls.h"
#include "modules/DLLNotes.h"
#include "modules/NoteCatalogue.h"
#include "modules/NotesCtl.h"

namespace {

QString Quoted(const QString& text) {
  return QLatin1Char('"') + text + QLatin1Char('"');
}

}  // namespace

// Derives the count from the notes themselves: in the last note file of the highest folder in use,
// the last line whose first five characters are a number gives the highest note, and one is added
// because numbering starts at 0. A last number of 00041 gives 42. The result is 0 if no folder
// holds a note file or the file cannot be loaded.
int32_t NoteSetVerseCount(const QString& noteSet, uint8_t noteType) {
  // Every note folder counts: the highest that holds a note file has the
  // last notes (a search of every third folder missed those of the others).
  for (int k = 99; k >= 0; --k) {
    const QString folder = CreateNoteDirectoryPath(noteSet, k);
    if (!Directory_Exists(folder)) continue;
    // The last note file listed (folder 00 also holds the notes control file).
    QString last;
    // The call with true starts the listing and the ones with false continue it, until an empty
    // name ends it.
    for (QString name = ReadDir(
             folder + QLatin1Char('/') + GetModuleSuffix(noteType) + QStringLiteral("?????"), 0, true);
         !name.isEmpty(); name = ReadDir(QString(), 0, false)) {
      // A name is one suffix character and five digits, so mid(1, 5) is the file number. 03000 is
      // passed over in folder 00 alone; in higher folders it counts like any other file.
      if (k == 0 && name.mid(1, 5) == QLatin1String("03000")) continue;
      if (IsNoteTextFile(name, noteType)) last = name;
    }
    // A folder can exist without note files; the search then goes on to the next lower one.
    if (last.isEmpty()) continue;
    QStringList lines;
    if (!LoadFromFile(lines, folder + QLatin1Char('/') + last)) return 0;
    // Starting at -1 makes a file without numbered lines give 0.
    int32_t highest = -1;
    for (const QString& line : lines) {
      if (line.size() >= 5 && IsNumber(line.left(5))) highest = line.left(5).toInt();
    }
    return highest + 1;
  }
  return 0;
}

bool BuildDefFile(const QString& noteSet, const QString& moduleName, const QString& folder,
                  const QString& author, const QString& copyrightHolder, const QString& creationDatePlace,
                  const QString& creator, const QString& categories, bool smartScrolling, bool blankLines,
                  bool checkAns, bool checkGrammar, bool orphanCheck, bool imbeddedBrackets,
                  bool checkStrict) {
  // The old file is removed before any check, so a failure below leaves no stale definition for
  // PrepareNoteSetCompile to find and accept.
  const QString fileName = MakePath(folder) + moduleName + QStringLiteral(".Def");
  (void)FileDelete(fileName);

  const std::optional<TNoteModule> module = FindNoteModule(noteSet);
  if (!module || module->header != 1) {
    SignalContinue(QStringLiteral("UsrTools.BuildDefFile: Module Note Found: ") + noteSet);
    return false;
  }
  if (module->dbCode != 0) return false;

  TNoteControl record;
  InitNotesCtl(record);
  if (!LoadNotesCtl(module->noteControlPath + GetModuleSuffix(module->noteType) + QStringLiteral("03000"),
                    record))
    return false;

  // A set made without a title (the reader's own notes) is listed in the
  // library under its name; the compiled module takes the same title rather
  // than failing with "Missing Module Title".
  const QString title = record.Title.trimmed().isEmpty() ? noteSet : record.Title;
  QStringList lines;
  lines << QStringLiteral("ModuleTitle ") + Quoted(title) << QStringLiteral("ModuleShortTitle ") + moduleName
        << QStringLiteral("LanguageCode English") << QStringLiteral("FontName ") + Quoted(record.Font)
        << QStringLiteral("FixedFontName ") + Quoted(record.FixedFont)
        << QStringLiteral("ModuleCode ") + ConvertFromModuleCode(record.ModuleCode);
  // A later LanguageCode line wins over the first.
  if (record.Language != kUndefinedLanguage)
    lines << QStringLiteral("LanguageCode ") + LanguageAbr(record.Language);
  if (record.StrongsNumbers) lines << QStringLiteral("StrongsBase 0");
  const std::pair<bool, const char*> flags[] = {
      {record.Variants, "AlternateFlag"},      {record.FootNotes, "FootnotesFlag"},
      {record.LargeDatabase, "LargeDataBase"}, {record.ReverseDisplay, "ReverseDisplay"},
      {record.CaseSensitive, "CaseSensitive"}, {record.UseModuleFont, "UseModuleFont"},
  };
  // A flag is expressed by its keyword being there; a clear one gets no line at all.
  for (const auto& [set, keyword] : flags) {
    if (set) lines << QString::fromLatin1(keyword);
  }
  const std::pair<const QString&, const char*> texts[] = {
      {author, "Author"},   {copyrightHolder, "CopyrightHolder"}, {creationDatePlace, "CreationDatPlace"},
      {creator, "Creator"}, {categories, "Categories"},
  };
  for (const auto& [text, keyword] : texts) {
    if (!text.isEmpty()) lines << QString::fromLatin1(keyword) + QLatin1Char(' ') + Quoted(text);
  }
  const std::pair<bool, const char*> options[] = {
      {smartScrolling, "SmartScrolling"},     {blankLines, "BlankLines"},     {checkAns, "CheckAns"},
      {orphanCheck, "OrphanCheck"},           {checkGrammar, "CheckGrammar"}, {checkStrict, "CheckStrict"},
      {imbeddedBrackets, "ImbeddedBrackets"},
  };
  for (const auto& [set, keyword] : options) {
    if (set) lines << QString::fromLatin1(keyword);
  }

  // A non-standard Bible text gets no counts; its book list is added at the end instead.
  if (record.ModuleCode != mcNonStdBibleText) {
    int32_t books = 1, chapters = 1, verses = 0;
    // NTS sets take fixed totals by module code. For the other types the notes are counted as
    // verses of one book with one chapter: a set whose last note is 00119 gets 1, 1 and 120.
    if (module->noteType == NTS) {
      switch (record.ModuleCode) {
        case mcApocryphaText:
          books = 17, chapters = 210, verses = 6687;
          break;
        case mcKoranText:
          books = 1, chapters = 114, verses = 6239;
          break;
        default:
          books = 66, chapters = 1189, verses = 31102;
          break;
      }
    } else {
      verses = NoteSetVerseCount(noteSet, module->noteType);
    }
    lines << QStringLiteral("NumberOfBooks ") + QString::number(books)
          << QStringLiteral("NumberOfChapters ") + QString::number(chapters)
          << QStringLiteral("NumberOfVerses ") + QString::number(verses);
  }
  // The definition reads a "*" as the start of a comment; the names of the
  // retired code pages begin with one and are written in quotes.
  const QString codePage = ConvertFromCodePage(record.CodePage);
  lines << QStringLiteral("CodePage ") + (codePage.startsWith(QLatin1Char('*')) ? Quoted(codePage) : codePage)
        << QStringLiteral("NoteIndex ") + QString::number(record.ModuleNoteIndex);
  if (!record.AssociatedBibleVersion.isEmpty())
    lines << QStringLiteral("AssociatedBibleVersion ") + record.AssociatedBibleVersion;
  if (record.ModuleCode == mcNonStdBibleText) {
    // Note 0 of such a set holds the book lines, which are copied unchanged. If it cannot be read,
    // the definition is still saved without them.
    QStringList bookList;
    if (NoteRead(module->noteType, module->notePtr, 0, bookList)) lines << bookList;
  }
  return SaveToFile(lines, fileName);
}

// ---- Compiling a user's note sets ---------------------------------------------------

TCompileSettings& CompileSettings() {
  // Built on the first call and kept until the program ends; callers get a reference and so change
  // the one shared object.
  static TCompileSettings settings;
  return settings;
}

void InitialCompileModule() {
  // Only this mark is cleared; the other settings keep their values.
  CompileSettings().checksSaved = false;
}

QStringList CompileModuleList() {
  QStringList lines;
  if (!BibleCtl) return lines;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  for (const uint8_t noteType : {GRK, HEB, TPC, NTS}) {
    for (int32_t index = 0; index < BibleCtl->ModuleTypeCount(noteType); ++index) {
      // The getters below answer for the module this call makes current, so it has to succeed
      // before they are used.
      if (!BibleCtl->FindModuleType(noteType, index)) continue;
      const QString abbreviation = BibleCtl->GetModuleAbr();
      // Only selected modules with the text database code are listed, which leaves out modules
      // that are already compiled.
      if (BibleCtl->GetModuleDBCode() != BibleCtlFormat::kDbText || !BibleCtl->GetModuleSelected()) continue;
      if (abbreviation.compare(QLatin1String("SysLib"), Qt::CaseInsensitive) == 0 ||
          abbreviation.compare(QLatin1String("SysDct"), Qt::CaseInsensitive) == 0)
        continue;
      lines << BibleCtl->Title(noteType, index);
    }
  }
  (void)SortStrings(lines, -1);
  return lines;
}

// Checks a set and fills in what its compile needs; nullopt means the problem has already been
// reported. stop tells the two kinds of failure apart: it stays false when the set itself is
// refused, and is true when the definition is missing or the output folder cannot be made. checks
// is changed in place, so options switched off for this set stay off in the caller's object.
std::optional<TNoteSetCompile> PrepareNoteSetCompile(const QString& noteSet, bool compileMode,
                                                     TCompileChecks& checks, bool& stop) {
  stop = false;
  TNoteSetCompile set;
  set.noteSet = noteSet;
  set.compiledName = UserCompiledModuleName(noteSet);
  const TSystemToolsHooks& hooks = SystemToolsHooks();
  // A hook may be unset, and then the test is skipped. The compiled name is tested, not the set's
  // own, because that is the name the output will carry.
  if (hooks.isInstallModule && hooks.isInstallModule(set.compiledName)) {
    (void)ErrMsgRtn(kErrorInvalidNoteName, set.compiledName);
    return std::nullopt;
  }
  const std::optional<TNoteModule> module = FindNoteModule(noteSet);
  // BuildDefFile makes the same demands when it looks the set up again; testing here gives the
  // user a message about the set first.
  if (!module || module->header != 1 || module->dbCode != 0) {
    (void)ErrMsgRtn(kErrorMissingNoteControlFile, noteSet);
    return std::nullopt;
  }
  if (BibleCtl) {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    if (BibleCtl->FindModule(noteSet)) BibleCtl->SetModuleSelected(true);
  }
  TNoteControl record;
  InitNotesCtl(record);
  (void)LoadNotesCtl(module->noteControlPath + GetModuleSuffix(module->noteType) + QStringLiteral("03000"),
                     record);
  const QString categories = ConvertToExternalCategories(record.Categories, module->abbreviation);
  // The a/an and grammar checks cannot read DOS ASCII notes.
  if (record.DosAsciiFormat) {
    // Clearing them here also keeps the CheckAns and CheckGrammar keywords out of the definition
    // written below.
    checks.checkAns = false;
    checks.checkGrammarErrors = false;
  }
  // A library book (topic-book type 2) is filed under its categories.
  if (record.TopicBookType == 2 && record.Categories.empty()) {
    (void)ErrMsgRtn(kErrorCategoriesNotSpecified, noteSet);
    return std::nullopt;
  }
  // A run without compileMode leaves the system library alone, as does a set without categories.
  if (compileMode && !record.Categories.empty() && hooks.setRebuildSystemLibrary)
    hooks.setRebuildSystemLibrary();
  // TPC sets need both an author and categories, whatever their topic-book type.
  if (module->noteType == TPC) {
    if (record.Author.trimmed().isEmpty()) {
      (void)ErrMsgRtn(kErrorAuthorNotSpecified, noteSet);
      return std::nullopt;
    }
    if (record.Categories.empty()) {
      (void)ErrMsgRtn(kErrorCategoriesNotSpecified, noteSet);
      return std::nullopt;
    }
  }
  // The folder that holds the set's note folders ("<set>00", ...).
  set.sourceFolder = module->path.left(module->path.lastIndexOf(QLatin1Char('/')) + 1);
  // Has to match the name BuildDefFile forms from the same folder and compiled name, since its
  // file is looked for here afterwards.
  const QString definition = set.sourceFolder + set.compiledName + QStringLiteral(".Def");
  if (module->moduleCode == mcNonStdBibleText) {
    // The set's own definition carries its versification.
    checks.createControlFile = false;
    (void)FileCopy(module->noteControlPath + set.compiledName + QStringLiteral(".Def"), definition);
  }
  bool isDefault = true;
  set.associatedBible = GetAssociatedBibleVersion(module->noteType, module->notePtr, isDefault);
  if (set.associatedBible < 0) {
    (void)ErrMsgRtn(kErrorAssociatedBibleNotSpecified, noteSet);
    return std::nullopt;
  }
  if (checks.createControlFile) {
    // The last seven arguments are plain bools matched by position, so a swapped pair would still
    // compile. They carry the checks as adjusted above.
    set.definitionWritten =
        BuildDefFile(noteSet, set.compiledName, set.sourceFolder, record.Author, record.CopyRightHolder,
                     record.CreationDatePlace, record.Creator, categories, record.SmartScrolling,
                     checks.checkBlanks, checks.checkAns, checks.checkGrammarErrors, checks.checkOrphans,
                     checks.allowImbeddedBrackets, checks.checkStrict);
  }
  // The file is tested rather than definitionWritten, because it may also be the copy made above
  // or one already in the folder.
  if (!File_Exists(definition)) {
    (void)ErrMsgRtn(kErrorMissingNoteControlFile,
                    set.compiledName + QStringLiteral(" (") + definition + QLatin1Char(')'));
    stop = true;
    return std::nullopt;
  }
  const std::optional<TNoteModule> compiled = FindNoteModule(set.compiledName);
  // A set compiled before is compiled again into the folder it already has; otherwise a folder
  // with the compiled name is used under SDPath.
  QString destination = compiled && compiled->dbCode == 1 ? compiled->path : SDPath + set.compiledName;
  // mkpath also creates missing parent folders.
  if (!Directory_Exists(destination) && !QDir().mkpath(destination)) {
    SignalContinue(QStringLiteral("UsrTools.Compile: Unable to create ") + destination);
    stop = true;
    return std::nullopt;
  }
  set.destinationFolder = MakePath(destination);
  return set;
}

// Without compileMode only the generated definition is removed; the catalogue is not touched.
void FinishNoteSetCompile(const TNoteSetCompile& set, bool compileMode) {
  if (compileMode) {
    (void)FileDelete(UDPath + QStringLiteral("AutoEdit.Lst"));
    if (BibleCtl) {
      ScopedCatalogueCursor cursor(BibleCtl.get());
      // FindModule makes the compiled module current, and the selection then applies to it; a
      // module the catalogue does not know is left alone.
      if (BibleCtl->FindModule(set.compiledName)) BibleCtl->SetModuleSelected(true);
    }
  }
  // A definition that was copied or already present stays, as definitionWritten is set from
  // BuildDefFile's result alone.
  if (set.definitionWritten) (void)FileDelete(set.sourceFolder + set.compiledName + QStringLiteral(".Def"));
}
