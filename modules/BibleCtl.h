#pragma once
// The module catalogue (TBibleCtl, the one instance BibleCtl) and its
// vocabulary: module codes and their note types, code pages, languages,
// valid abbreviations and aliases, alternate titles, and the small
// converters and system report of the catalogue unit.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/QelTypes.h"
#include "core/StrngLst.h"
#include "modules/BibleCtlFormat.h"
#include "modules/NoteCatalogue.h"

// Module codes, stored with every catalogue entry and module header as a
// byte. The names are those of ConvertFromModuleCode.
enum TModuleCode : int32_t {
  mcBible = 0,
  mcNonStdBible = 1,
  mcGreek = 2,
  mcHebrew = 3,
  mcTopics = 4,  // kept only as an alias of mcBook
  mcBook = 5,
  mcNotes = 6,
  mcXrefs = 7,
  mcDictionary = 8,
  mcUndefined = 9,
  mcImage = 10,
  mcApocrypha = 11,
  mcControlEntry = 12,  // system entries ("&" abbreviations); not mcControl, a message class
  mcReserved13 = 13,
  mcKoran = 14,
  mcMMPlayer = 15,
  mcSPlayer = 16,
  mcExplorer = 17,
  mcDocument = 18,
  mcLibraryIndex = 19,
  mcBibleText = 20,  // the text (note set) forms of 0, 1, 11 and 14
  mcThemes = 21,
  mcNonStdBibleText = 22,
  mcApocryphaText = 23,
  mcKoranText = 24,
  mcLatin = 25,
  mcPocketPC = 26,
  mcAudio = 27,
  mcReserved28 = 28,
};
constexpr int32_t kLastModuleCode = 28;

// ---- Module codes ------------------------------------------------------------

// The note type by which windows and the engine address modules of a code.
// A code above 127 counts as the code minus 128; codes 29 to 127 and codes
// outside a byte are ntUndefined.
TNoteType ModuleCodeToNoteType(int32_t code);

// The code whose name equals `name` exactly (case matters); "Topics" gives
// mcBook; an unknown name gives mcUndefined.
int32_t ConvertToModuleCode(const QString& name);

// The name of a code 0..28 ("Bible", "NonStdBible", ...; "*" for the two
// reserved codes). Any other code is logged and named "Undefined".
QString ConvertFromModuleCode(int32_t code);

// The compiled form of a text-module code: 4 -> 5, 20 -> 0, 22 -> 1,
// 23 -> 11, 24 -> 14; any other code unchanged.
int32_t ConvertTextModuleCodeToModuleCode(int32_t code);

// The letter that begins the note file names of a note type: "g" Greek,
// "h" Hebrew, "t" topics, "i" images, "v" verse notes, "*" any other type.
QString GetModuleSuffix(uint8_t noteType);

// Names of the catalogue header byte (0..2) and of the database code (0..3);
// the empty string outside those ranges.
QString ConvertFromModuleHeader(int32_t header);
QString ConvertFromModuleDBCode(int32_t code);

// ---- Code pages and languages ------------------------------------------------

constexpr int32_t kCodePageCount = 13;

// The name of code page 0..12 ("English", "*Arabic", ...; a leading "*" marks
// the retired ones); the empty string outside.
QString ConvertFromCodePage(int32_t codePage);

// The code page whose name equals `name` exactly. Any other name is shown
// in a plain box ("... English assumed ...") and gives 0.
int32_t ConvertToCodePage(const QString& name);

constexpr int32_t kLanguageCount = 24;
constexpr int32_t kUndefinedLanguage = 23;

// By language index 0..23: the three-letter code ("ENG" ... "KRN", empty for
// 23), the name ("English" ... "Undefined") and the code page the compiler
// gives modules of that language. Outside 0..23: the code and name of
// language 23 and code page 0.
QString LanguageAbr(int32_t language);
QString LanguageName(int32_t language);
int32_t LanguageCodePage(int32_t language);

// The language of a three-letter code or an English language name, both
// compared ignoring case: the index 0..22 of the code, else the index of the
// name, else kUndefinedLanguage.
int32_t GetLanguageCode(const QString& codeOrName);

// ---- Abbreviations and aliases -----------------------------------------------

// Compares two module abbreviations without regard to case in the system
// collation: negative, 0 or positive. Every abbreviation and alias
// comparison of the catalogue goes through it.
int32_t CompareModuleAbr(const QString& a, const QString& b);

// The text with every character that is neither a token character nor one
// of "&", "_", "~" replaced by "_".
QString CreateValidModuleAbr(const QString& text);

// The text is not empty and CreateValidModuleAbr leaves it unchanged.
bool ValidateModuleAbr(const QString& text);

// Whether `alias` may stand for the module `abbreviation`: the alias is not
// empty and not "*"; the abbreviation is not "Latin" or "_DUMMY_" and does
// not begin with "&"; abbreviation and alias differ.
bool IsValidAlias(const QString& abbreviation, const QString& alias);

// ---- Alternate titles ----------------------------------------------------------

// The user's alternate titles: "AltTitle." + the interface language code, in
// the program folder (HDPath). Its lines hold an abbreviation and a title,
// two tokens (a title with blanks is quoted).
QString AlternateTitlesFileName();

// The title of the first line whose first token is `abbreviation`
// (compared as abbreviations are); that line is removed from `lines`, so
// each line is used once. nullopt when no line matches.
std::optional<QString> TakeAlternateTitle(const QString& abbreviation, QStringList& lines);

// ---- Small converters --------------------------------------------------------

// "1" for true, "0" for false.
QString BoolToStr(bool flag);

// Decided by the first character (a blank when the text is empty): "1", "T",
// "t" give true; "0", "F", "f" and a blank give false; any other first
// character gives false after a report "StrToBool Conversion Error <text>".
bool StrToBool(const QString& text);
// The same reading without the report: nothing for any other first character.
std::optional<bool> ReadBool(const QString& text);

// "B", "I", "U", "S" for the bold, italic, underline and strike-out bits (in
// that order); "N" when none is set.
QString FontStyleToStr(uint8_t style);

// The style bits of the letters "B", "I", "U", "S" anywhere in the text
// (upper case only).
uint8_t StrToFontStyle(const QString& text);

// The catalogue's fatal error: Signal("BibleCtl: " + text).
[[noreturn]] void ShowError(const QString& text);

// ---- System description ------------------------------------------------------

// The facts the one-line system description is built from.
struct TSystemDescription {
  int platformId = 0;  // 1 the 95/98/ME family, 2 the NT family
  int majorVersion = 0;
  int minorVersion = 0;
  bool win2000 = false, winXP = false, vista = false, windows7 = false;
  bool wine = false;
  bool jaws = false, windowEyes = false, screenReader = false;
  bool screenReaderMode = false;  // the user's setting
  bool windows64 = false, processor64 = false;
  int processors = 0;
  QString screenCharacteristics;  // work area, font scaling, main window
  bool nortonAntiVirus = false;
  QString accountType;  // "Administrator Account", ...
  QString windowMode;   // " (Mdi)" or " (non-MDI)"
};

// The description line: "Windows7 (2) 6.1 (Win64) [64x2 Bit Processor]; ..."
QString FormatSystemConfiguration(const TSystemDescription& facts);

// Whether a Norton or Symantec product is installed: one of the folders
// "Symantec", "NortonInstaller" or "Norton Internet Security" exists in the
// program-files folder or in the 32-bit program-files folder.
bool IsNortonAntiVirus();

// The description line of this computer, for the start-up log, the
// "&SYSTEM" entry and problem reports: the facts gathered from the system
// layer and the shell, formatted by FormatSystemConfiguration.
TSystemDescription CurrentSystemDescription();
QString SystemConfigurationInformation();

// ---- The module catalogue ----------------------------------------------------
// The registry of every installed work, kept in Bible.Ctl, Bible.Ext and
// Bible.Win in the user data folder (doc/formats/BibleCtl.md). One instance
// exists, BibleCtl, created by the start-up (InitialBibleCtl below) and
// freed at shutdown. GUI thread only; nothing here is re-entrant.
//
// An entry is addressed inside one access by its catalogue index
// (TModuleHandle, 0-based) and across the program by its note type and note
// pointer: its position among the available entries of that note type. The
// catalogue index changes when the catalogue is saved and loaded again.
//
// The catalogue is used through one cursor: a finder (FindModule,
// FindActiveModule, FindModuleType, GetNextModuleHandle, SetModuleHandle)
// selects an entry, the accessors without an entry argument read or write
// it, and EndAccess releases it. Readers called without a valid cursor
// throw std::out_of_range; setters run RangeCheck, which saves the
// catalogue and raises SystemError. A caller holds the cursor for its
// access with a ScopedCatalogueCursor (below), which puts it back as the
// scope ends: released when nothing was selected before, else on the entry
// the caller's own caller had selected. Routines that must not disturb a
// caller's selection do the same (Name, Title, TitleAndDate, ModuleOnCDRom,
// GetModuleTypeSpan and the derived look-ups).
//
// Module paths are kept as stored: prefixed with "&cd\", "&hd\", "&ud\" or
// "&sd\" when they lie in one of the program's folders, with '\' between
// components. GetModulePath and GetModuleCDPath give local paths;
// SetModulePath and SetModuleCDPath take local paths (either delimiter).

class TDBControl;
struct TMds;  // the engine's open-module record
struct TNoteControl;

using TModuleHandle = int32_t;
using TModuleHandles = std::vector<TModuleHandle>;
constexpr TModuleHandle kNoModuleHandle = -1;

constexpr int kNoteTypeCount = 16;

// The saved record of an entry, the 44 bytes of Bible.Ctl as read (the
// reserved bytes go back unchanged).
struct TBibleControl {
  BibleCtlFormat::Record bytes{};

  uint8_t Byte(int offset) const { return bytes[static_cast<size_t>(offset)]; }
  void SetByte(int offset, uint8_t value) { bytes[static_cast<size_t>(offset)] = value; }
  int32_t Int(int offset) const { return BibleCtlFormat::ReadInt32(bytes, offset); }
  void SetInt(int offset, int32_t value) { BibleCtlFormat::WriteInt32(bytes, offset, value); }
  // The date field: its length byte (at most 10 counted) and 8-bit text.
  QString Date() const;
  void SetDate(const QString& date);  // the first 10 characters
};

// The nine strings of an entry, the lines of Bible.Ext in this order.
struct TBibleControlV {
  QString abbreviation;
  QString path;   // stored form, "*" for none
  QString title;  // a system entry's value
  QString fontName;
  QString fixedFontName;
  QString cdPath;           // stored form, "*" for none
  QString associatedBible;  // an abbreviation
  QString author;
  QString categories;  // "001 012"
};

// Per-entry values that are never saved.
struct TBibleControlRuntime {
  int32_t fontId = -1;  // display font number; -1 until given
  TMds* mds = nullptr;  // the open-module record while open
  uint8_t noteType = ntUndefined;
  int32_t notePtr = -1;  // position in its note type's column
  uint8_t selected = 0;
  uint8_t selectedDomain = 0;
};

// One element of the default-note list.
struct TDefaultNoteName {
  uint8_t noteType = ntUndefined;
  QString abbreviation;
};

// The steps of a catalogue save, for tests that interrupt it (the actions
// are those of the safe save, core/StrngLst.h).
enum class TCatalogueSaveStep {
  WriteControl,    // the new Bible.Ctl beside the old
  WriteExtension,  // the new Bible.Ext beside the old
  WriteSummary,    // the new Bible.Win beside the old
  Commit,          // the commit mark: from here on the new files win
  ReplaceControl,
  ReplaceExtension,
  ReplaceSummary,
  EndCommit,  // the commit mark removed
  Delete,     // before each of the three files a deletion removes
};
using TCatalogueSaveHook = std::function<TSaveStepAction(TCatalogueSaveStep)>;
void SetCatalogueSaveHook(TCatalogueSaveHook hook);  // an empty hook removes it

// The engine tells the catalogue how much an open module has been used, so
// that GetModuleOldest can pick the one to close. Until the engine installs
// a reader every open module counts 0.
using TMdsUseCountReader = std::function<int64_t(const TMds*)>;
void SetMdsUseCountReader(TMdsUseCountReader reader);

// The module compiler builds the companion Bible of a non-standard Bible
// note set (compiler/NonStdBL.h); the note catalogue asks it through this
// resolver: (note type, note pointer) of the set -> the companion's note
// pointer, or -1. Until one is installed there is none.
using TNonStandardBibleResolver = std::function<TNotePtr(uint8_t noteType, TNotePtr notePtr)>;
void SetNonStandardBibleResolver(TNonStandardBibleResolver resolver);

class TBibleCtl {
 public:
  TBibleCtl();  // an empty catalogue (InitialBibleCtl)
  TBibleCtl(const TBibleCtl&) = delete;
  TBibleCtl& operator=(const TBibleCtl&) = delete;

  // ---- Data and files ---------------------------------------------------------

  // Empties the catalogue: no entries, capacity 256, no defaults, cursor -1,
  // not dirty.
  void InitialBibleCtl();

  // Loads the catalogue from the three files in `dir` (with its trailing
  // delimiter). A save that was interrupted after its commit is finished
  // first, one interrupted before is discarded. No Bible.Ext: empty. A
  // Bible.Ext whose lines are no multiple of 9 deletes the files and raises
  // SystemError ("Bible.Ext Corrupted"). A Bible.Ctl that is not exactly 44
  // bytes per entry of Bible.Ext is damage: reported ("Bible.Ctl
  // Corrupted"), the files deleted, no entry loaded, and the catalogue is
  // marked for the rebuild. Unusable entries are dropped; when no usable
  // catalogue results (GetControlFileExists) the files are deleted and the
  // system entries of the folders reset. Not dirty after a clean load.
  void FileLoad(const QString& dir);

  // When dirty: writes the three files in `dir` (created when missing)
  // beside the old ones and replaces them only when all three are written,
  // so an interruption leaves the old or the new catalogue. True when the
  // files hold the catalogue (not dirty afterwards); a failure is reported
  // and leaves the catalogue dirty. Not dirty: writes nothing, True.
  bool FileSave(const QString& dir);

  // The contents of the three files, in save order: 44 bytes per entry,
  // nine lines per entry, one summary line per entry. An entry whose
  // contents cannot be built is reported ("Damaged Module: ...") and left
  // out of all three.
  void FileSaveBibleControl(QByteArray& records, QStringList& extLines, QStringList& summaryLines);

  // The summary line of one entry (Bible.Win).
  static QString FileSaveBibleControlEntry(const TBibleControl& record, const TBibleControlV& strings);

  // Catalogue indexes of the entries that are saved (header 1 or 2), in
  // save order. Marks the catalogue dirty.
  void BibleControlSort(TModuleHandles& handles);

  // The save order's comparison: UTF-16 code units, a position past the end
  // of a key counting as a blank; the difference of the first differing
  // units, 0 when none differs.
  static int SortCompare(const QString& a, const QString& b);

  // When n is not below the capacity, the capacity becomes
  // (n / 128 + 1) * 128; new entries are empty.
  void GrowArrays(int32_t n);
  int32_t Capacity() const { return static_cast<int32_t>(FEntries.size()); }

  // Rebuilds the fast index and the per-kind columns from the entries with
  // header 1 (each keyed by its abbreviation and, when valid, its alias).
  void InitialFastIndexing();
  // Appends the entry to the column of the note type; its note pointer is
  // its position there.
  void InitialFastIndexingEntryAdd(TModuleHandle handle, uint8_t noteType);
  // Takes the entry found by `abbreviation` out of the fast index and its
  // column (later entries of the column move up) and empties its header.
  void InitialFastIndexingEntryDelete(const QString& abbreviation, uint8_t noteType);
  // Inserts ToUpper(key) with the handle at its sorted place (before equal
  // keys). `hint` is the last find position, accepted for the callers that
  // pass it; the place is always found by search.
  void InitialFastIndexingModuleAbrAdd(const QString& key, TModuleHandle handle, int32_t hint);

  // Empties one entry (a hole until the next save); only the last entry
  // lowers the entry count. Returns its summary line, empty for a handle
  // outside the capacity or for the install placeholder. Cursor -1.
  QString DeleteEntry(TModuleHandle handle);
  // Deletes every entry whose header is 2, last first.
  void DeleteInactiveEntries();

  // Forces a rebuild at the next start: entries of modules in the program
  // or user data folder, on the medium or without a path are emptied
  // (system entries stay), "&&PGM" becomes "Reconfigure", and the files in
  // the user data folder are deleted. Cursor -1.
  void DeleteControlFile();

  // The cursor lies on an entry whose header is 1 or 2.
  bool ValidHeader() const;
  // The entry count - 1.
  int32_t MaxBibleControlItems() const { return FEntryCount - 1; }
  int32_t EntryCount() const { return FEntryCount; }
  // The install start-up counts the placeholder entry "_DUMMY_" itself
  // (AddModuleWithNoteType leaves it out of the count).
  void RaiseEntryCount() { ++FEntryCount; }
  bool Dirty() const { return FDirty != 0; }
  void SetDirty() { FDirty = 1; }

  // ---- Finding and the cursor ----------------------------------------------

  // The entry whose abbreviation or alias equals `abbreviation` ignoring
  // case. True: cursor on it. False: cursor -1, and the last find position
  // is minus the place where the key would go (left unchanged, as is the
  // cursor, when no entry is available at all).
  bool FindModule(const QString& abbreviation);
  // FindModule, and True only for an available entry (header 1).
  bool FindActiveModule(const QString& abbreviation);
  // The notePtr-th (0-based) entry of the note type's column. True when it
  // is available and its code is not Undefined. Code Undefined: cursor -1.
  // Header not 1 (a module on an absent medium): False, the cursor left on
  // it. Outside the column: cursor -1.
  bool FindModuleType(uint8_t noteType, int32_t notePtr);
  // The next entry after `handle` (-1 starts at 0) whose header is 1 or 2:
  // selected, handle set to it, True. At the end: cursor -1, False.
  bool GetNextModuleHandle(TModuleHandle& handle);
  void EndAccess() { FModuleHandle = kNoModuleHandle; }
  TModuleHandle GetModuleHandle() const { return FModuleHandle; }
  // -1 or 0 .. entry count - 1; anything else raises SystemError
  // ("BibleCtl: SetModuleHandle - Value Out of Range <handle>").
  void SetModuleHandle(TModuleHandle handle);
  // The guard of every setter: passes when 0 <= cursor <= entry count and
  // the cursor lies within the capacity; otherwise the catalogue is saved
  // to the user data folder and SystemError is raised ("Range Check Error
  // for Property BibleCtl.<property> ModuleHandle: <cursor>").
  void RangeCheck(const QString& property);
  int32_t LastFindPosition() const { return FLastFindPosition; }
  // The number of entries of the note type's column (available when they
  // were indexed): the note pointers 0 .. count - 1.
  int32_t ModuleTypeCount(uint8_t noteType) const {
    return noteType < kNoteTypeCount ? static_cast<int32_t>(FTypeIndex[noteType].size()) : 0;
  }

  // Look-ups that keep the cursor. The pair (15, -1) means the entry the
  // cursor was on (Title, TitleAndDate, ModuleOnCDRom).
  QString Name(uint8_t noteType, int32_t notePtr);
  // "abbreviation - title"; not found: the note type's name + "-" + notePtr.
  QString Title(uint8_t noteType, int32_t notePtr);
  // As Title, with " <date>" when the entry has a date; empty when not found.
  QString TitleAndDate(uint8_t noteType, int32_t notePtr);
  bool ModuleOnCDRom(uint8_t noteType, int32_t notePtr);
  // GetModuleSpan of the module, 3000 when not found.
  int32_t GetModuleTypeSpan(uint8_t noteType, int32_t notePtr);

  // ---- Readers of the current entry --------------------------------------------

  QString GetModuleAbr() const;
  // The last component of the module path without extension; empty for "*".
  QString GetModuleAlias() const;
  QString GetModuleAssociatedBibleVersion() const;
  QString GetModuleAuthor() const;
  QString GetModuleCategories() const;
  QString GetModuleTitle() const;
  // The medium path, local; empty for none.
  QString GetModuleCDPath() const;
  // The module path with its folder prefix expanded (when that folder is
  // known), local; "*" for none.
  QString GetModulePath() const;
  uint8_t GetModuleCode() const;
  uint8_t GetModuleCodePage() const;
  uint8_t GetModuleLanguageCode() const;
  uint8_t GetModuleDBCode() const;
  uint8_t GetModuleFontStyle() const;
  uint8_t GetModuleHeader() const;
  int32_t GetModuleErrorCount() const;
  int32_t GetModuleNoteIndex() const;
  bool GetModuleExtension() const;
  bool GetModuleUnicode() const;
  bool GetModuleUserCompiled() const;
  bool GetModuleSmartScrolling() const;
  bool GetModuleUseSpecialFont() const;
  bool GetModuleReverseText() const;  // False with the cursor at -1
  int32_t GetModuleRadix() const;     // 50 with the cursor at -1 or a radix of 0
  int32_t GetModuleIndex() const;     // 0..3; a stored value above 3 throws
  bool GetModuleCombined() const;
  QString GetModuleDate() const;
  // The font name; unless the module uses its own font, an empty name or a
  // common system font gives the program's text font, and in projector mode
  // an English module gives "Tahoma".
  QString GetModuleFontName() const;
  // Empty gives the program's fixed-pitch font.
  QString GetModuleFixedFontName() const;
  uint8_t GetModuleNoteType() const;
  int32_t GetModuleNotePtr() const;
  bool GetModuleSelected() const;
  bool GetModuleSelectedDomain() const;
  TMds* GetModuleDatabasePtr() const;
  // Notes per note-folder group: 200 for images, 1000 for a note set of
  // radix 4, else 3000.
  int32_t GetModuleSpan() const;
  // A note set: path + "00" + delimiter; a compiled module: path +
  // delimiter; others empty.
  QString GetModuleNoteControlPath() const;
  // The notes control file: note control path + GetModuleSuffix(noteType)
  // + "03000".
  QString GetModuleNoteControlFile(uint8_t noteType) const;
  // A compiled module: path + delimiter + "Index.Dat"; database code 2 or
  // 3: empty; a note set or system entry: the path's folder + abbreviation +
  // ".Map".
  QString GetModuleIndexPath() const;
  // The default module (note pointer) of the note type; not cursor-based.
  int32_t GetModuleDefault(uint8_t noteType) const;

  // ---- Setters of the current entry ------------------------------------------
  // Each runs RangeCheck with its property name ("ModuleAuthor", ...),
  // stores a value that differs and marks the catalogue dirty.

  void SetModuleAbr(const QString& text);
  void SetModuleAlias(const QString& alias);
  void SetModuleAssociatedBibleVersion(const QString& text);
  void SetModuleAuthor(const QString& text);
  void SetModuleCategories(const QString& text);
  void SetModuleTitle(const QString& text);
  void SetModuleFontName(const QString& text);
  void SetModuleFixedFontName(const QString& text);
  void SetModulePath(const QString& path);
  void SetModuleCDPath(const QString& path);
  // A new code also sets the note type from it; the entry stays in its
  // column until the next InitialFastIndexing.
  void SetModuleCode(uint8_t code);
  void SetModuleCodePage(uint8_t codePage);
  void SetModuleLanguageCode(uint8_t language);
  void SetModuleDBCode(uint8_t code);
  void SetModuleFontStyle(uint8_t style);
  void SetModuleHeader(uint8_t header);
  void SetModuleErrorCount(int32_t count);
  void SetModuleNoteIndex(int32_t noteIndex);
  void SetModuleExtension(bool flag);
  void SetModuleUnicode(bool flag);
  void SetModuleUserCompiled(bool flag);
  void SetModuleSmartScrolling(bool flag);
  void SetModuleUseSpecialFont(bool flag);
  void SetModuleReverseText(bool flag);
  void SetModuleRadix(int32_t radix);
  void SetModuleIndex(int32_t index);       // stored without its high bit (n & 127)
  void SetModuleDate(const QString& date);  // at most 10 characters
  // Runtime values: never saved, do not mark the catalogue dirty.
  void SetModuleSelected(bool flag);        // both selection marks
  void SetModuleSelectedDomain(bool flag);  // the domain mark only
  void SetModuleDatabasePtr(TMds* record);

  // ---- The five paths and the system entries ----------------------------------

  // Resolves HDPath, UDPath and SDPath; reads and writes nothing in them.
  void GetHDPath();
  // Finds and checks the program medium (CDPath); marks the entries on an
  // absent medium, or brings them back when the medium is there again.
  void GetCdPath();
  // True when the first Bible version exists, has a path and "&&PGM" is not
  // "Reconfigure"; each failing test is logged. A catalogue without any
  // module (a first start, before the module scan) is logged once, as that.
  bool GetControlFileExists();

  // System entries hold a value in their title. Every setter creates its
  // entry when missing and leaves the cursor on it; the getters keep the
  // cursor.
  QString GetCdRomPath();
  void SetCdRomPath(const QString& path);
  QString GetCDDate();  // "9999/12/31" when missing or CDPath is empty
  void SetCdDate(const QString& date);
  int32_t GetCdType();  // index of the kind name, 4 when none matches
  void SetCdType(int32_t kind);
  void SetHardDiskPath(const QString& path);
  void SetUserHardDiskPath(const QString& path);
  void SetSharedHardDiskPath(const QString& path);
  QString GetPgm();
  void SetPgm(const QString& text);
  QString GetSystemInfo();  // refreshed first
  void SetSystemInfo();

  // ---- Adding modules ---------------------------------------------------------
  // Each returns True on success and leaves the cursor on the entry.

  // An available entry of that abbreviation keeps everything but the letter
  // case of its abbreviation. Otherwise a new (or reset) entry: header 1,
  // code Undefined, path "*", filed under the note type. Under Wine an
  // abbreviation beginning with "Audio" is refused. The install placeholder
  // "_DUMMY_" gets no key and no column place, and the entry count is left
  // for the caller to raise.
  bool AddModuleWithNoteType(const QString& abbreviation, uint8_t noteType);
  bool AddModuleWithModuleCode(const QString& abbreviation, uint8_t moduleCode);
  // Registers the compiled module in `path` (its folder, local) from its
  // loaded header: every field the catalogue keeps is taken from the header,
  // the date from the folder's newest file. A module code of no note type is
  // reported (message 87) and nothing is added. The one-argument form reads
  // the header of the engine's current module; False when there is none.
  bool AddModuleFromVersionData(const TDBControl& header, const QString& path);
  bool AddModuleFromVersionData(const QString& path);
  // Registers a plain note set from its notes control record; `path` is its
  // catalogue path (the note folder without its two digits). A module code
  // of no note type is reported (message 87) and nothing is added.
  bool AddModuleFromNoteControlData(const TNoteControl& record, const QString& path);

  // ---- Defaults and selection ---------------------------------------------------

  void SetModuleDefault(uint8_t noteType, int32_t notePtr);
  void SetDefaultDictionary(int32_t notePtr);
  void SetDefaultLibrary(int32_t notePtr);
  int32_t DefaultDictionary() const { return FDefaultDictionary; }
  int32_t DefaultLibrary() const { return FDefaultLibrary; }
  void SetSelected(bool flag);
  void ClearAllSelectedModules();

  // The default-note list; slots count from 0 among the elements of one
  // note type.
  int32_t FindDefaultNoteID(uint8_t noteType, int32_t slot) const;
  QString FindDefaultNote(uint8_t noteType, int32_t slot) const;
  int32_t FindDefaultNotePtr(uint8_t noteType);
  void AddDefaultNote(uint8_t noteType, int32_t slot, const QString& abbreviation);
  void ReplaceDefaultNote(uint8_t noteType, int32_t notePtr, int32_t slot);
  bool DeleteDefaultNote(uint8_t noteType, int32_t slot);
  void ClearDefaultNoteNames() { FDefaultNotes.clear(); }
  const std::vector<TDefaultNoteName>& DefaultNotes() const { return FDefaultNotes; }

  // ---- Derived look-ups ----------------------------------------------------------

  // The module's display font id in decimal, given on first use: one more
  // than the highest id given, 10 for the first. "10" when not found. Leaves
  // the cursor where FindModuleType put it.
  QString GetModuleFontId(uint8_t noteType, int32_t notePtr);
  // Catalogue index of the open module used least (first on ties); -1 when
  // none is open.
  TModuleHandle GetModuleOldest();
  // Note pointer among the notes modules of the themes module: the first
  // compiled one, else the last; -1 when none.
  int32_t GetModuleThemes();
  // Note pointer of the cross-reference module: the last named "TSK", else
  // the last compiled one, else the last; -1 when none.
  int32_t GetModuleTSK();
  // "yyyy/mm/dd" of the module's newest file; empty when not found.
  QString GetModuleLastAccessDate(uint8_t noteType, int32_t notePtr);
  // The newest date of the folder's files other than the header files, the
  // token cache and a file named as the folder; ",Errors=<n>" when more than
  // 10 errors, ",User" when user compiled.
  static QString GetModuleLastAccessDateForBinaryModulePath(const QString& folder, int32_t errorCount,
                                                            bool userCompiled);

  // ---- The note store's view ------------------------------------------------------
  // One entry as the note store reads it (modules/NoteCatalogue.h). Both
  // keep the cursor. By type: available entries of a defined code only
  // (FindModuleType); by abbreviation or alias: any indexed entry.
  std::optional<TNoteModule> NoteModuleOfType(uint8_t noteType, TNotePtr notePtr);
  std::optional<TNoteModule> NoteModuleNamed(const QString& abbreviation);

  // ---- Alternate titles ----------------------------------------------------------

  // Applies "AltTitle." + language in the program folder: each listed
  // module gets the title of its first line. Cursor -1 afterwards.
  void SetAlternateTitles();
  // The first line naming the current entry's abbreviation gives it its
  // title and is removed.
  void SetAlternateTitle(const QString& abbreviation, QStringList& lines);

 private:
  struct TFastKey {
    QString key;
    TModuleHandle handle;
  };

  TBibleControl& Rec(TModuleHandle handle);
  const TBibleControl& Rec(TModuleHandle handle) const;
  const TBibleControlV& Str(TModuleHandle handle) const;
  TBibleControlV& Str(TModuleHandle handle);
  TNoteModule CurrentNoteModule() const;
  // The entry Title and TitleAndDate name, the cursor kept; -1 for none.
  TModuleHandle TitledEntry(uint8_t noteType, int32_t notePtr);
  const TBibleControl& Cur() const;
  const TBibleControlV& CurStr() const;
  const TBibleControlRuntime& CurRun() const;
  bool IsHandle(TModuleHandle handle) const;
  QString ExpandedPath(TModuleHandle handle) const;
  QString AliasOf(TModuleHandle handle) const;
  void RemoveFromIndexes(TModuleHandle handle);
  void SetByteField(const char* property, int offset, uint8_t value);
  void SetIntField(const char* property, int offset, int32_t value);
  void SetStringField(const char* property, QString TBibleControlV::*field, const QString& value);
  QString SystemValue(const QString& name);
  void SetSystemValue(const QString& name, const QString& property, const QString& value);
  void DeleteInvalidEntries();
  [[nodiscard]] bool LoadEntries(const QString& dir);

  std::vector<TBibleControl> FEntries;
  std::vector<TBibleControlV> FStrings;
  std::vector<TBibleControlRuntime> FRuntime;
  std::vector<TDefaultNoteName> FDefaultNotes;
  std::array<int32_t, kNoteTypeCount> FDefaultModule{};
  int32_t FDefaultDictionary = -1;
  int32_t FLastFindPosition = 0;
  int32_t FEntryCount = 0;
  uint8_t FDirty = 0;
  bool FNoModulesLogged = false;
  int32_t FDefaultLibrary = -1;
  TModuleHandle FModuleHandle = kNoModuleHandle;
  std::vector<TFastKey> FFastIndex;
  std::array<std::vector<TModuleHandle>, kNoteTypeCount> FTypeIndex;  // one column per note type
  int32_t FLastHit = 0;  // shared last-hit position of FindModule

  friend class ScopedCatalogueCursor;
};

// Holds the catalogue's cursor for one scope. Made before a finder moves
// the cursor, it puts the cursor back as the scope ends, on every way out (a
// return or an exception): where nothing was selected the access simply
// ends, as EndAccess ends it; inside another access that access's entry is
// selected again (none when the entry is no longer in the catalogue). With
// a null catalogue it does nothing. The catalogue outlives the guard.
//
//   ScopedCatalogueCursor cursor(BibleCtl.get());
//   if (BibleCtl->FindModule(abbreviation)) path = BibleCtl->GetModulePath();
class ScopedCatalogueCursor {
 public:
  explicit ScopedCatalogueCursor(TBibleCtl* catalogue);
  ~ScopedCatalogueCursor();
  ScopedCatalogueCursor(const ScopedCatalogueCursor&) = delete;
  ScopedCatalogueCursor& operator=(const ScopedCatalogueCursor&) = delete;

  // The cursor as it stood when the guard was made.
  TModuleHandle Saved() const { return saved_; }

 private:
  TBibleCtl* catalogue_;
  TModuleHandle saved_;
};

// The one catalogue; null before InitialBibleCtl and after FinalBibleCtl.
extern std::unique_ptr<TBibleCtl> BibleCtl;

// The note store's catalogue over BibleCtl (nothing found while there is
// none). InitialBibleCtl installs one; FinalBibleCtl takes it away.
class TBibleCtlNoteCatalogue : public TNoteCatalogue {
 public:
  std::optional<TNoteModule> FindModuleType(uint8_t noteType, TNotePtr notePtr) override;
  std::optional<TNoteModule> FindModule(const QString& abbreviation) override;
  TNotePtr AssociatedNonStandardBibleVersion(const TNoteModule& module) override;
  TNotePtr ModuleTypeCount(uint8_t noteType) override;
};

// The unit's start-up: builds the path prefixes, reads the setup source
// folder from the command line and creates the catalogue. Started from an
// install medium (Common.801 in the setup source folder) the catalogue
// holds only the placeholder "_DUMMY_" and the folders stay empty;
// otherwise the folders are resolved, the catalogue loaded from the user
// data folder and the medium checked. The two halves below, run in turn;
// the start runs them apart, so that it can claim the user data folder
// before anything in it is read or written.
void InitialBibleCtl();
// The first half: the path prefixes, the catalogue object and the five
// paths. False in install mode (the folders stay empty).
bool InitialBibleCtlPaths();
// The second half: the catalogue loaded from UDPath, the medium checked and
// a changed catalogue saved. Nothing in install mode.
void InitialBibleCtlCatalogue();
// Frees the catalogue (saving it is the shutdown's business).
void FinalBibleCtl();

// Saves the catalogue to the user data folder and copies its Bible.Win
// into the start-up log under the heading. Nothing without a catalogue.
void BibleWinLog(const QString& heading);

// Deletes Bible.Ctl, Bible.Ext and Bible.Win in the folder, together with
// what an interrupted save left there.
void DeleteBibleCtlFiles(const QString& dir);

// The three-letter language code of a module: a note set's from its notes
// control file, a compiled module's from its header (the module is made the
// engine's current module, and stays so; empty when it cannot be). "ENG"
// when the module is not found and for other kinds.
QString GetLanguageAbr(uint8_t noteType, TNotePtr notePtr);
