#pragma once
// Characters and text conversions.
//
// Character classes and case mapping go through the program's own tables
// (one entry per UTF-16 code unit), built once from the Unicode general
// categories with a few rules of our own; word splitting, search and case
// folding never depend on the machine's locale. The comparisons SysCompareStr
// and SysCompareText use one pinned collation (English, United States), so
// sorting is the same on every machine.
//
// The conversions move the program's 8-bit typewriter text (Windows-1252 with
// straight quotes, "--", "...", "<<" and ">>") into Unicode with proper
// typography and back, convert DOS text, write and read the "\u" escapes of
// the program's own RTF, fix nested quotation marks and punctuation spacing,
// redraw text tables with box-drawing characters, and pack text into the
// 255-byte short strings of the module files.
//
// Everything here is headless and works on values; nothing writes a file or
// reads the locale. All positions and line numbers are 0-based.

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringList>
#include <cstdint>

// ---- Character classes ------------------------------------------------------
// A class is a single bit; GetTokenType ORs the classes of a text.
enum TCharacterClass : uint8_t {
  chUpper = 1,   // upper, title and other letters; also "#" and "&"
  chLower = 2,   // lower and modifier letters, marks, non-ASCII digits and numbers
  chNumber = 4,  // "0".."9"
  chOther = 8,   // everything else, U+FF00 and up, U+0080..U+00BF unless a letter
};

// Builds the class and case tables, or puts the standard classes back after
// SetCharacterType. Start-up calls it once, early; the tables are also built
// on first use, so a routine called before it still answers correctly.
void InitialUnicodeTranslationTables();
// Gives one character another class until InitialUnicodeTranslationTables
// (a module build treats "#", "&" and character 27 by the module's kind).
void SetCharacterType(QChar ch, uint8_t characterClass);

// The class by the category rules alone (used to build the class table).
uint8_t CharacterTypeDefinition(QChar ch);
// The class from the class table.
uint8_t IsCharacterType(QChar ch);

bool IsUpper(QChar ch);
bool IsLower(QChar ch);
bool IsNumber(QChar ch);  // "0".."9" only
bool IsAlpha(QChar ch);
bool IsAlphaNumeric(QChar ch);
bool IsTokenCharacter(QChar ch);  // a character that can belong to a word
bool IsUnicode(QChar ch);         // above 127
bool IsUnicodeValid(QChar ch);    // False for the C1 controls U+0080..U+009F

// Through the case tables: U+0080..U+00BF and the display markers
// U+FF40..U+FF44 map to themselves.
QChar ToUpper(QChar ch);
QChar ToLower(QChar ch);

int CharToInt(QChar ch);
QChar WordToChar(int n);  // the low 16 bits of n
bool CharInSetU(QChar ch, const QString& text);

// Debugging text: "Number", "Upper", "Lower" or "Other", then " (" + the
// name of the character's Unicode category + ")", e.g. "Upper (ucUppercaseLetter)".
QString CharacterTypeToString(QChar ch);

// ---- Strings ----------------------------------------------------------------
QString ToUpper(const QString& text);
QString ToLower(const QString& text);
// A word as a module that is not case-sensitive stores it in its word list
// and looks it up: small letters with a capital first letter.
QString FoldWord(const QString& word);
bool IsUpper(const QString& text);      // non-empty and all upper class
bool IsLower(const QString& text);      // all lower class; True when empty
bool IsNumber(const QString& text);     // non-empty and all "0".."9"
bool IsNumeric(const QString& text);    // non-empty, only digits and "-", a 64-bit integer
bool IsHexString(const QString& text);  // all hexadecimal digits; True when empty
bool IsUnicode(const QString& text);
bool IsUnicode(const QStringList& list);
int UnicodeCount(const QString& text);      // characters above 127
uint8_t GetTokenType(const QString& text);  // OR of the classes; chOther when empty
// The characters in reverse order, each whole: a letter keeps its points and
// accents after it and a surrogate pair stays a pair. For drawing a
// right-to-left word by hand, left to right.
QString ReverseCharacters(const QString& text);

// Collation comparisons: negative, 0 or positive. The collation is pinned to
// English (United States) rather than taken from the machine.
int SysCompareStr(const QString& a, const QString& b);
int SysCompareText(const QString& a, const QString& b);  // ignoring case
bool SysSameStr(const QString& a, const QString& b);
bool SysSameText(const QString& a, const QString& b);

// The first character of a non-empty text; an empty text throws std::out_of_range.
const QChar* Address(const QString& text);
// The size in bytes: two per character of a QString, one per byte of a QByteArray.
qsizetype SizeOfString(const QString& text);
qsizetype SizeOfString(const QByteArray& text);
// Makes the text hold the given number of bytes (bytes / 2 characters).
void SetUnicodeStringToReadSize(QString& text, qsizetype bytes);

// ---- Code pages ---------------------------------------------------------------
// The character the low character table gives for a code 0..159: the identity
// except TAB -> blank, apostrophe -> U+2019, grave -> U+2018 and 128..159 ->
// Windows-1252 (150 -> hyphen; the five undefined codes stay themselves).
QChar LowCharacterTable(int code);

// The system code page of the program, pinned to Windows-1252 (the five codes
// it leaves undefined map to the C1 controls of the same value). Decoding
// never fails; encoding writes "?" for a character the code page lacks.
QString SystemCodePageToUnicode(QByteArrayView bytes);
QByteArray UnicodeToSystemCodePage(const QString& text);

// The DOS (OEM) code as the Windows code it stands for (45 codes differ).
uint8_t DosToAnsi(uint8_t code);

// ---- Typography in and out -----------------------------------------------------
// One character through the low character table (codes up to 159); U+2013
// becomes "-"; anything else is unchanged.
QChar ExtendedAnsiToUnicode(QChar ch);
// Typewriter text to Unicode typography: curly quotes, dashes, ellipses and
// guillemets (with the "\!" markup code around them). "!!" in front of a
// sequence keeps it as typed; the markup code "\;" is left alone.
QString ExtendedAnsiToUnicode(const QString& text);
QStringList ExtendedAnsiToUnicode(const QStringList& list);

// Typographic characters back to their 8-bit ASCII forms; the C1 controls
// U+0080..U+009F are dropped; characters from U+00A0 up stay.
QString UnicodeToExtentedAnsi(const QString& text);
QStringList UnicodeToExtentedAnsi(const QStringList& list);

// DOS text: every character up to 255 through the DOS table, then
// ExtendedAnsiToUnicode.
QString ConvertAsciiToUnicode(const QString& text);
QStringList ConvertAsciiToUnicode(const QStringList& list);

// A word token of a compiled module as display text. Tokens that begin with a
// blank are the compiler's quotation tokens (" ''" closing, " -``" opening).
QString ConvertCompiledTokenToUnicode(const QString& token);

// No-break spaces inside guillemets and around em dashes and ellipses, and
// between nested quotation marks.
QString UnicodeInsertPunctuationSpaces(const QString& text);
QStringList UnicodeInsertPunctuationSpaces(const QStringList& list);

// Turns straight double quotes nested inside curly ones into single curly
// quotes. Each completed pair adds one to count. Returns True when the curly
// double quotes balance and every nested quote found its partner; only then
// is the list changed.
[[nodiscard]] bool UnicodeQuotes(QStringList& list, int& count);

// Removes the curly quotes and turns "•", "-", "—" and the straight double
// quote into blanks.
QString DeleteUnicodeQuotes(const QString& text);

// ---- RTF escapes ----------------------------------------------------------------
// Each character above 127 becomes "\u0" + its decimal code + two blanks (the
// control word's delimiter and the one-character fallback); a text without
// such characters comes back unchanged.
QString ConvertStringToUniCodeRTF(const QString& text);
QStringList ConvertStringsToUniCodeRTF(const QStringList& list);
// The escapes written above back to their characters. An escape whose number
// exceeds U+FFFF is left as it stands.
QString ConvertUniCodeRTFToString(const QString& text);
QStringList ConvertUniCodeRTFToStrings(const QStringList& list);

// ---- Marker characters -------------------------------------------------------------
// The five in-band characters U+FF40..U+FF44 that carry display-line breaks,
// paragraph breaks, new items, verse references and Strong's numbers through
// display text (display/MwpCntrl.h names each). They are never drawn, never
// counted in positions and never put on the clipboard.
constexpr bool IsRtfMarker(char16_t c) {
  return c >= 0xFF40 && c <= 0xFF44;
}
// The text without them.
QString RemoveControlCharactersFromText(const QString& text);

// ---- Small conversions ------------------------------------------------------------
// The space put before italic text: U+00A0 on XP, U+200A (hair space) elsewhere.
QChar SpacerBeforeItalics();
// "&#x" + hex digits + ";" or "&#" + decimal digits + ";" as its character;
// U+FFFF when the text has neither form or the number is out of 0..U+FFFF.
QChar HtmlMetaCharacterToUnicode(const QString& text);
// Hexadecimal digits (either case); 0 for an empty text; INT32_MIN when any
// other character occurs or the value does not fit a signed 32-bit integer.
int32_t HexToInt(const QString& text);
// Each character as " " + four upper-case hexadecimal digits (debugging).
QString ConvertStringToHex(const QString& text);
// Appends to found each C1 control (U+0080..U+009F) of the text not yet in it.
void ValididateUnicodeString(const QString& text, QString& found);
// True when the bytes begin with the UTF-8 byte-order mark EF BB BF.
bool IsUnicodeUTF8File(QByteArrayView bytes);

// ---- Short strings of the module files -----------------------------------------
// A short string is at most 255 bytes; here it is the QByteArray of its bytes
// (the length byte is implicit).
QString ShortStringToUnicode(QByteArrayView shortString);  // system code page
// The bytes in pairs, low byte first, as UTF-16; an odd last byte is dropped.
QString RawStringToUnicode(QByteArrayView shortString);
// Two bytes per character, low byte first. A text of 128 characters or more
// is refused through Signal (SystemError).
void UnicodeToRawString(const QString& text, QByteArray& shortString);
// The UTF-8 bytes. More than 254 bytes are refused through Signal.
void UTF8ToRawString(const QString& text, QByteArray& shortString);
QString RawStringToUTF8(QByteArrayView shortString);

// ---- Text tables --------------------------------------------------------------------
// A text table is drawn with "+" at corners and crossings, a border character
// for horizontal lines ("=" stored, "-" in the editor) and "|" for vertical ones.

// The box-drawing characters ┐ ┘ ┌ └ ─ │ ┼ ┤ ├ ┬ ┴, indexed 0..10 as
// ConvertTableLineToRtfUnicode takes them, and their plain drawings.
enum TBoxIndex : uint8_t {
  bxTopRight,
  bxBottomRight,
  bxTopLeft,
  bxBottomLeft,
  bxHorizontal,
  bxVertical,
  bxCross,
  bxRightTee,
  bxLeftTee,
  bxTopTee,
  bxBottomTee,
};
QChar BoxCharacter(int index);
// The plain drawing; the horizontal line is "=", or "-" in the editor form.
QChar BoxPlainCharacter(int index, bool editorForm = false);

// Finds the first table at or after line `first` (0-based): a line holding
// "+" followed by the border character starts it at that column; following
// lines belong to it while they are blank before the column and hold, at the
// column, "+" + border or "|". A table needs three lines. On success first and
// last are its first and last lines.
[[nodiscard]] bool FindTable(const QStringList& list, QChar border, int& first, int& last);
// In each line first..last whose first non-blank character is "+", replaces
// oldBorder by newBorder from that "+" up to the next blank.
void ConvertTableFormat(QStringList& list, int first, int last, QChar oldBorder, QChar newBorder);
// Every "=" table to "-" borders (editor form) and back; True when any was found.
bool ConvertTablesToEditorFormat(QStringList& list);
bool ConvertTablesToInternalFormat(QStringList& list);
// Every "=" table redrawn with box-drawing characters.
void ConvertTableToRTFUnicode(QStringList& list);
// One table line redrawn with the given box characters (TBoxIndex) for its
// left end, its crossings and its right end.
QString ConvertTableLineToRtfUnicode(const QString& line, int left, int middle, int right);
