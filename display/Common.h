#pragma once
// The routines of the common unit that prepare the markup replacement table
// for a kind of window and find a text in a text control: the windows' half
// of the common unit, above the display's markup table (TextBox.h) and the
// text control (RichBoxModel.h). The rest of the unit is core/Common.h
// and modules/Common.h.
//
// GUI thread only.

#include <cstdint>

#include "core/QelTypes.h"

class QString;
class TRichBoxModel;

// Window kinds of the markup table: which groups of markup replacements a
// window shows (the selection mask).
constexpr uint8_t kHyperTextPrint = 4;
constexpr uint8_t kHyperTextPlain = 9;

// The selection mask for a window kind: the kind's base mask, then for every
// kind but 9 the bits 0x100 and 0x800, 0x80 too with flag 1, and bit 0x10
// cleared for a module in the program's Greek encoding (code page 4).
uint16_t HTXTBOXMask(uint8_t kind, uint8_t flag, int32_t codePage);

// Fills the markup table for the module and the sizes (HTStrings, mode 0),
// records the kind in the main window and selects the kind's groups.
void HTXTBOX(uint8_t noteType, TNotePtr notePtr, uint8_t kind, int32_t textFontSize, int32_t fixedFontSize,
             uint8_t flag);

// The same for printing: the display's text and fixed-pitch sizes of the
// options, kind 4, mask 4.
void HTPRT(uint8_t noteType, TNotePtr notePtr);

// The start of the next occurrence of the text in the text control from
// `position` on, searching again from the start when none follows (ignoring
// case, positions without marker characters); -1 when there is none, or
// when the occurrence lies less than the text's length away from `position`
// (it is the one already there).
int FindTextLocation(const QString& text, const TRichBoxModel& control, int position);
