#pragma once
// The vocabulary of the module catalogue: module codes and their note types,
// code pages, languages, valid abbreviations and aliases, alternate titles,
// and the small converters and system report of the catalogue unit.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "core/QelTypes.h"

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
  QString accountType;            // "Administrator Account", ...
  QString windowMode;             // " (Mdi)" or " (non-MDI)"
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
