#pragma once
// Two small services of the display: the markup replacement entries that
// turn module markup into display RTF (HTStrings), and the font sizes of the
// text classes and the default font of a code page. Where a form goes on the
// screen is core/Common.h's (the window side of that is TextBoxGui).

#include <QString>
#include <cstdint>

#include "core/QelTypes.h"

// Fills the markup replacement table (MarkupReps) for a module and sizes:
// sizes in points, -1 taking the size of the previous call; mode 1 renders
// in the fixed font. The module (note type, note pointer) is selected in the
// engine as a side effect; a module that cannot be selected, or a Greek one,
// keeps the text font (\f1) instead of its own (\f10).
void HTStrings(int32_t textFontSize, int32_t fixedFontSize, uint8_t mode, uint8_t noteType, TNotePtr notePtr);

// The RTF size words of the text classes for a size in points: "\fs" and a
// number of half-points, then a blank. 12 points give 24 (normal and fixed),
// 16 (footnote), 30 (Hebrew), 22 (quoted) and, with bold on, 27 (title).
QString GetNormalTextFontSize(int32_t size);
QString GetFixedTextFontSize(int32_t size);
// In screen-reader and projector mode footnotes are as large as the text.
QString GetFootNoteFontSize(int32_t size);
QString GetHebrewFontSize(int32_t size);
QString GetQuotedTextFontSize(int32_t size);
QString GetTitleFontSize(int32_t size);

// The default font of a code page (4 Greek, 5 Hebrew, 0 the text).
struct TDefaultFont {
  QString name;       // the default font name of the code page, else Opt's text font
  int32_t size = 0;   // Opt's text size; at least 15 for Hebrew
  bool bold = false;  // the text font's bold style, for code page 0 only
};
TDefaultFont GetFont(uint8_t codePage);
