#pragma once
// The engine's front door: windows, dialogs and tools reach the text engine
// through these calls. Here so far: the code page of a module, the markup
// replacement table that turns module markup into display markup, and the
// two CRC routines that check the files of an installation medium.

#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstdint>

#include "core/QelTypes.h"

// ---- Module information --------------------------------------------------

// Selects the module (display flags 0) and returns its header's code page
// (0 English, 4 the program's Greek encoding, 5 its Hebrew encoding); 0
// when the module cannot be selected.
int32_t CodePage(uint8_t noteType, TNotePtr notePtr);

// ---- Markup replacement table ----------------------------------------------

// Kinds of a replacement: how an entry changes the font state when it is
// expanded.
enum TReplacementKind : uint8_t {
  rkToggle = 0,          // on-string, off-string alternately
  rkNormalFont = 1,      // as 0; "on" makes the font state normal
  rkFootnoteFont = 2,    // as 0; footnote state on "on", normal on "off"
  rkTitleFont = 3,       // as 0; title state on "on", normal on "off"
  rkFootnoteOpen = 4,    // always the on-string; text inside braces begins
  rkFootnoteClose = 5,   // always the on-string and the current size string
};

// One entry: the markup string of module text and what replaces it.
struct TReplacements {
  uint16_t mask = 0;  // the entry takes part when all its bits are selected
  uint8_t kind = rkToggle;
  QString markup;
  QString on;
  QString off;
};

// The table. Entry i stands for itself in a text under replacement as the
// character i + 32, so it holds at most 223 entries.
constexpr int kReplacementCount = 223;
struct TReps {
  uint16_t selectionMask = 0;
  int32_t lastTextFontSize = -1;   // remembered for a caller that passes -1
  int32_t lastFixedFontSize = -1;
  int32_t lastIndex = -1;          // -1 when empty
  uint8_t fontState = 1;           // 1 normal, 2 footnote, 3 title
  QString normalFont;              // inserted after a footnote closes in state 1
  QString footnoteFont;
  QString titleFont;
  std::array<TReplacements, kReplacementCount> entries;
};
extern TReps MarkupReps;

// Empties the table: last index -1, font state 1.
void HTClr();

// Appends an entry. The placeholder codes of the characters the markup
// itself uses (U+001F, "[", "\", "]", "{", "}", "«", "»") are skipped. An
// empty markup string or a full table is fatal (Signal).
void HTRep(uint16_t mask, const QString& markup, const QString& on, const QString& off,
           uint8_t kind);

// Sets the selection mask; returns the previous one.
uint16_t HTSelect(uint16_t mask);

// ---- Word replacement lists --------------------------------------------------
// A module's Replace.Lst and the program-wide spelling list, applied word by
// word while a verse is built and while a module is compiled.

// The replacement of the word when the list has it (binary search over the
// sorted texts to find, StringCompare order), else the word itself. An empty
// replacement keeps the word. With `mark`, and when the list's first text to
// find is "*", a replaced word gets "*" appended. A list that is not loaded
// changes nothing.
QString ReplaceWord(const QString& word, bool mark, const TReplaceList& list);

// Loads folder + "Replace.Lst" into the list: one replacement a line, the
// text to find and its replacement as the line's first two tokens (quoted
// tokens may hold blanks). The lines are sorted ordinally and the file is
// written back sorted. Without the file the list is empty and not loaded.
void LoadReplaceList(const QString& folder, TReplaceList& list);

// ---- CRC routines ------------------------------------------------------------

// CRC-16/ARC (reflected polynomial 0xA001, no final inversion) of `bytes`,
// continued from `start`; nothing gives `start`. The same value as the
// codec's crc, under the name the medium checks use.
uint16_t CrcRtn(QByteArrayView bytes, uint16_t start);

// `value` folded into a valid DOS file time, so that a CRC can stand in a
// file's time field: an hours field (bits 15..11) of 24 or more loses 16, a
// minutes field (bits 10..5) of 60 or more loses 32, a two-second field
// (bits 4..0) of 30 or more loses 16.
uint16_t FixCRC(uint16_t value);
