#pragma once
// The text options of the pictures the display tests draw: fonts every test
// machine has, a cream background, black text and a dark red highlight.

#include "core/QelTypes.h"

inline void UseDisplayTestOptions() {
  Opt.fontName = QStringLiteral("DejaVu Serif");
  Opt.fixedFontName = QStringLiteral("DejaVu Sans Mono");
  Opt.fontSize = 12;
  Opt.fontStyle = 0;
  for (int c = 0; c < kWindowClassCount; ++c) {
    Opt.backgroundColour[c] = static_cast<int32_t>(RgbColour(255, 255, 240));
    Opt.textColour[c] = static_cast<int32_t>(RgbColour(0, 0, 0));
    Opt.highlightColour[c] = static_cast<int32_t>(RgbColour(128, 0, 0));
  }
}
