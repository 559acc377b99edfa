#pragma once
// The three canons built into the program (the 66-book Bible, the 17-book
// Apocrypha and the Koran), the tables derived from them at start-up with
// their self-check, and the module header object TDBControl with its
// versification queries.
//
// Every verse is addressed by its absolute verse number: its position in the
// module's canon, counted from 1. A module either follows the built-in canon
// its module code selects or carries its own book and chapter tables (from
// its Version.Ext); the queries answer from the module's own tables when it
// has them.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/EngineSeam.h"
#include "modules/VersionFormat.h"

using TArrayOfString = QStringList;
using TArrayOfInt = std::vector<int32_t>;
using TCategories = std::vector<int32_t>;

// One book of a canon.
struct TBookCtl {
  QString name;          // "Genesis", "1Samuel", "Song of Solomon"
  QString abbreviation;  // "Ge", "1Sa", "So"
  int32_t chapters = 0;
  int32_t verses = 0;
};

// A canon with its derived tables.
struct TCanon {
  QString title;  // "Bible", "Apocrypha" or "Koran", as the self-check names it
  std::vector<TBookCtl> rows;
  std::vector<int32_t> versesPerChapter;  // in canonical chapter order
  int32_t totalVerses = 0;
  int32_t totalChapters = 0;
  // books + 1 entries. bookIndex[b] is the absolute verse of book b's first
  // verse (bookIndex[0] == 1, the last entry totalVerses + 1); chapterIndex[b]
  // is the 1-based position of book b's first chapter in versesPerChapter
  // (chapterIndex[0] == 1, the last entry totalChapters + 1).
  std::vector<int32_t> bookIndex;
  std::vector<int32_t> chapterIndex;
};

// Builds a canon and its derived tables. The tables are not checked.
TCanon BuildCanon(const QString& title, std::vector<TBookCtl> rows, std::vector<int32_t> versesPerChapter,
                  int32_t totalVerses, int32_t totalChapters);

// The self-check of one canon: the verses per chapter and the books' verses
// must each sum to the total verses, the books' chapters to the total
// chapters, and every book's chapters to its stated verses. The first check
// that fails raises SystemError through Signal, naming the remainder.
void CheckCanon(const TCanon& canon);

// The built-in canons; always built (on first use), read-only.
const TCanon& BibleCanon();
const TCanon& ApocryphaCanon();
const TCanon& KoranCanon();

// The built-in canon a module code selects: Bible for 0 and 20, Apocrypha
// for 11 and 23, Koran for 14 and 24; nullptr for every other code.
const TCanon* CanonOfModuleCode(int32_t moduleCode);

// Start-up: builds the derived tables and runs the self-check of the three
// canons; a damaged table stops start-up with SystemError.
void InitialBibleDat();
void FinalBibleDat();

// True when the array has at least one non-zero element.
bool IsArrayDefined(const TArrayOfInt& values);

// The contents of Version.Ext.
struct TVersionExt {
  QString associatedBible;  // a module abbreviation
  QString author;
  QString copyrightHolder;
  QString creationDatePlace;
  QString creator;
  QString moduleAbr;  // ModuleShortTitle
  QString title;      // ModuleTitle
  QString fontName;
  uint8_t reserved = 0;
  QString fixedFontName;
  TCategories categories;
  // The module's own versification; a table counts as the module's own when
  // it is not empty, each judged apart.
  TArrayOfString bookNames;
  TArrayOfString bookAbbreviations;
  TArrayOfInt bookIndex;         // books + 1 entries
  TArrayOfInt chapterIndex;      // books + 1 entries
  TArrayOfInt versesPerChapter;  // one entry per chapter
};

// The header of one module: its Version.Dat record, kept byte for byte as in
// the file, and its Version.Ext contents. Each open module owns one; the
// compiler fills one and saves it.
//
// Versification queries: book numbers are 0-based, chapter indexes are
// 1-based positions in the verses-per-chapter table. An index outside the
// table in use throws std::out_of_range (the run-time's range check), except
// where a query says otherwise.
class TDBControl : public TVersification {
 public:
  TDBControl();

  std::array<uint8_t, VersionFormat::kVersionStdSize> FVersionStd{};
  TVersionExt FVersionExt;

  // Raw record fields at the offsets of VersionFormat.
  uint8_t StdByte(int offset) const;
  void SetStdByte(int offset, uint8_t value);
  int32_t StdInt(int offset) const;
  void SetStdInt(int offset, int32_t value);

  int32_t ModuleCode() const override;
  void SetModuleCode(uint8_t code);
  int32_t CodePage() const override { return StdByte(VersionFormat::kCodePage); }
  int32_t NumberOfBooks() const override;
  int32_t NumberOfChapters() const;
  int32_t NumberOfVerses() const override;
  int32_t FirstNTVerse() const override { return StdInt(VersionFormat::kFirstNTVerse); }
  void SetNumberOfVerses(int32_t verses);
  QString ModuleAbr() const { return FVersionExt.moduleAbr; }

  // Every record byte zero; every extension string and array empty.
  // VersionClear clears both, the decoded hot tokens, the loaded path and
  // the loaded format.
  void VersionStdClear();
  void VersionExtClear();
  void VersionClear();

  // ---- The header files -----------------------------------------------------
  // Folders may be given with or without their trailing delimiter; file
  // names are found without regard to case.

  // Loads the header of a module folder: Version.Ext from extDir, then
  // Version.Dat from dir (callers pass the module folder in both). A second
  // load of the folder whose header is in memory reads nothing. A missing
  // file gives False silently. A damaged file (a missing line or a bad
  // number in Version.Ext, a truncated Version.Dat) is reported, the folder
  // is moved aside (QuarantineModuleDirectory) and the program asked to
  // rebuild its catalogue (ForceReconfigureAndShutDown); False. An obsolete
  // module (see VersionStdLoad) gives False.
  [[nodiscard]] bool VersionLoad(const QString& dir, const QString& extDir);
  // VersionStdSave, then VersionExtSave; True when both succeed.
  [[nodiscard]] bool VersionSave(const QString& dir);
  [[nodiscard]] bool VersionStdSave(const QString& dir);
  // Sets flag bits 0 and 1 of the record, then writes the whole record when
  // flag bit 2 is set, else its first kVersionStdShortSize bytes, replacing
  // the file. False (reported by the file layer) when it cannot be written.
  [[nodiscard]] bool VersionStdSaveFile(const QString& path);
  // Reads Version.Dat into the cleared record and decodes the hot tokens;
  // then normalises the module code and code page. False when the file is
  // missing, and for an obsolete module (a Fonts.Map in the folder, a code
  // page other than English or the program's Greek, an 8-bit module without
  // the Windows ANSI mark): the folder is listed in ObsoleteVersionDirectories
  // and moved aside. A file shorter than the older layout, or shorter than
  // the full record while flag bit 2 says it is the full record, throws
  // SystemError (damage).
  [[nodiscard]] bool VersionStdLoad(const QString& dir);
  // Reads Version.Ext; False when it is missing. Damage throws SystemError.
  [[nodiscard]] bool VersionExtLoad(const QString& dir);
  // VersionOptimizeStructures, then writes Version.Ext through the safe save.
  [[nodiscard]] bool VersionExtSave(const QString& dir);

  // ---- Hot tokens --------------------------------------------------------------
  // Slots 5..127; the decoded display text of each (empty when unused).

  // A slot outside 5..127 is reported (the module is damaged); empty result.
  QString GetHotTokens(int32_t slot) const;
  // Stores the text and its Unicode form (cut to 9 characters); when every
  // character is 127 or below, also the 8-bit form, otherwise flag bit 2
  // is set instead (the full record must then be written). A slot outside
  // 5..127 throws std::out_of_range; a text of 128 or more characters
  // raises SystemError.
  void SetHotTokens(int32_t slot, const QString& text);
  // Case flags of slots 0..127. Outside that range the getter reports the
  // damage and answers False; the setter throws std::out_of_range.
  bool GetHotTokensCase(int32_t slot) const;
  void SetHotTokensCase(int32_t slot, bool flag);

  // ---- Categories and flags ------------------------------------------------------
  // The categories as the catalogue stores them ("001 012").
  QString GetCategoriesStr() const;
  // Adds a library category: an invalid one is reported and not stored, one
  // already listed is not added again; otherwise it replaces the element at
  // position when that is an index of the list, else it is appended.
  void SetCategories(int32_t position, int32_t category);

  bool GetWindowsAnsiCharSetFlg() const;  // flag bit 0
  void SetWindowsAnsiCharSetFlg(bool on);
  bool IsUnicodeCompiledModule() const;  // flag bit 1
  bool GetUnicodeTokens() const;         // flag bit 3
  void SetUnicodeTokens(bool on);
  bool GetUseModuleFont() const;  // flag bit 4
  void SetUseModuleFont(bool on);

  uint8_t VersionId() const { return StdByte(VersionFormat::kVersionId); }
  // The VersionID of the record last loaded; 0 after VersionClear.
  uint8_t LoadedFormat() const { return FLoadedFormat; }
  // The folder whose header is in memory; empty when none is.
  const QString& LoadedPath() const { return FLoadedPath; }

  // Book name: own names (index below their count), else the canon's row
  // name, else (no canon) the empty string.
  QString GetBooks(int32_t book) const override;
  // Book abbreviation: own abbreviations when the index is in them, else the
  // canon's when the index is in the canon. An index neither gives is
  // reported (SignalContinue) for modules with own abbreviations or a canon,
  // and answered with a visible "***BibleDat.GetBookAbr ..." marker; other
  // modules answer the empty string silently. Never throws.
  QString GetBookAbr(int32_t book) const override;
  // Own table, else the canon's (index 0..books), else -1.
  int32_t GetBookIndex(int32_t book) const override;
  int32_t GetBookChapterIndex(int32_t book) const override;
  // Own table (1..its length), else the canon's, else -1.
  int32_t GetVersesPerChapter(int32_t chapterIndex) const override;
  std::span<const int32_t> VersesPerChapterTable() const override;
  // True when the module has no book names of its own.
  bool IsStdBookNameUsed() const;
  // The built-in canon's abbreviation for canon module codes (even when the
  // module has its own), GetBookAbr for the others. A canon module's index
  // outside its canon throws std::out_of_range.
  QString DefaultBookAbbreviation(int32_t book) const override;

  // Each writes one element of the module's own tables (0-based; the
  // verses-per-chapter element too); an index outside the table throws.
  void SetBooks(int32_t book, const QString& name);
  void SetBookAbr(int32_t book, const QString& abbreviation);
  void SetBookIndex(int32_t book, int32_t value);
  void SetBookChapterIndex(int32_t book, int32_t value);
  void SetVersesPerChapter(int32_t chapterIndex0, int32_t value);
  void SetTotalBooks(int32_t books);
  void SetTotalChapters(int32_t chapters);

  // Sizes the own tables from NumberOfBooks and NumberOfChapters (contents
  // zero or empty); callers then fill them with the setters.
  void VersionInit();
  // Drops own tables that only repeat the built-in canon or do not apply to
  // the module code; run before Version.Ext is written.
  void VersionOptimizeStructures();

 private:
  void SetFlag(uint8_t bit, bool on);
  bool Flag(uint8_t bit) const;
  void DecodeHotTokens();
  void ExtLoadLines(const QStringList& lines);
  [[nodiscard]] bool RejectObsolete(const QString& dir, const QString& reason);

  std::array<QString, VersionFormat::kLastHotSlot + 1> FHotTokens;  // 5..127 used
  uint8_t FLoadedFormat = 0;
  QString FLoadedPath;
};

// ---- Free routines of the header unit ----------------------------------------

// The category line of Version.Ext ("001 012"): the numbers at 1-based
// positions 1, 5, 9, ... while inside the text. A number that is not one or
// that is no library category is reported and dropped.
TCategories ConvertToInternalCategories(const QString& text, const QString& moduleAbr);
// Each valid category as three digits, one blank between; an invalid one is
// reported and skipped.
QString ConvertToExternalCategories(const TCategories& categories, const QString& moduleAbr);

// Older modules stored three characters of their 8-bit tokens as other
// codes: for a module that is not Unicode-compiled U+00FF becomes U+001B,
// U+0178 becomes U+009A and U+0161 becomes U+0153; the text of a
// Unicode-compiled module is returned unchanged. The one-argument form asks
// the current module (the engine's selection); with none selected the text
// is returned unchanged.
QString TranslateLegacyTokens(const QString& text, bool unicodeCompiled);
QString TranslateLegacyTokens(const QString& text);

// Under Wine and on Windows XP a module's own font is not used: the Greek
// modules "BYZa", "MGreekM" and "WHa" get GreekFont, "BHvp" and "BHvpm"
// HebrewFont, every other module the empty name (the program's text font).
// Elsewhere the font name comes back unchanged.
QString SetModuleFontForXPAndWine(const QString& moduleAbr, const QString& fontName);

// An end-of-start-up hook of the main window; it has nothing to do.
void ShowUndefinedModules();

// ---- Damaged and obsolete modules ------------------------------------------------
// A module folder that cannot be used is never deleted: it is moved into
// the user data folder's "Quarantine" folder, where the user can still
// recover it. Only a real module folder (one that holds Version.Dat)
// strictly inside one of the module roots is moved.

// The folders that hold module folders. The catalogue installs a provider
// once the five paths are known; without one no folder is ever moved.
using TModuleRootsProvider = std::function<QStringList()>;
void SetModuleRootsProvider(TModuleRootsProvider provider);
QStringList ModuleRoots();

// Moves the module folder to UDPath + "Quarantine/" + its name + "." + a
// time stamp, logging the move; True when it was moved. A folder that does
// not qualify (see above) stays where it is, with a log line; False.
bool QuarantineModuleDirectory(const QString& dir);

// The split of an absolute verse into book (0-based), chapter and verse in
// chapter, as references show it: the book is the last one whose first verse
// is at or before the verse; chapters count from 0 in book modules (code 5)
// and from 1 otherwise; a verse past the book's last chapter gives that
// chapter's last verse. nullopt when the verse lies before the first book or
// the module has no books. The caller checks the verse against the module's
// total first.
struct TBookChapterVerse {
  int32_t book = 0;
  int32_t chapter = 0;
  int32_t verse = 0;
};
std::optional<TBookChapterVerse> SplitAbsoluteVerse(const TVersification& header, int32_t verse);

// On the current module (the engine selection's header):
// The book name of a book abbreviation: the first book whose abbreviation
// equals it exactly gives its name, with a blank after a leading digit
// ("1Samuel" gives "1 Samuel"); otherwise the abbreviation unchanged.
QString BookAbrToBookName(const QString& abbreviation);
// DefaultBookAbbreviation of the current header; empty when none is current.
QString DefaultBookAbbreviation(int32_t book);
