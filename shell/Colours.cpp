/*
 * Converts colour values to dotted text and back, fills the options record with default colours
 * and prepares the palette kept for palette displays. SetDefaultColours walks the classes and has
 * GetDefaultColours write straight into the arrays of Opt; the constants pass through ImportColour
 * just as text from a file would. The palette functions work apart from this on the caller's
 * TSavedPalette, whose count tells whether its entries hold a capture.
 */
#include "shell/Colours.h"

#include <array>
#include <limits>

#include "core/IoLib.h"
#include "core/QelTypes.h"
#include "platform/SystemPalette.h"

namespace {

// The first number becomes the highest byte, which is blue: "212.255.255" gives 0xD4FFFF, a light
// yellow.
const std::array<const char*, kColourClassCount> kDefaultBackgrounds = {
    "212.255.255", "255.255.255", "232.255.232", "255.255.255", "232.232.255",
    "212.255.255", "255.255.255", "255.244.234", "212.255.255", "212.255.255"};

}  // namespace

void GetDefaultColours(int32_t& text, int32_t& highlight, int32_t& background, int colourClass) {
  text = ImportColour(QStringLiteral("0.0.0"));
  highlight = ImportColour(QStringLiteral("0.128.0"));
  if (colourClass >= 0 && colourClass < kColourClassCount) {
    background = ImportColour(QLatin1String(kDefaultBackgrounds[static_cast<size_t>(colourClass)]));
  }
}

void SetDefaultColours() {
  for (int c = 0; c < kColourClassCount; ++c) {
    const auto i = static_cast<size_t>(c);
    GetDefaultColours(Opt.textColour[i], Opt.highlightColour[i], Opt.backgroundColour[i], c);
  }
}

int32_t ImportColour(const QString& text) {
  QString normal = text;
  normal.replace(QLatin1Char('.'), QLatin1Char(' '));
  const QStringList parts = normal.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  // Counted wide: a damaged file's numbers may pass the range of a colour,
  // which is then not understood rather than wrapped into another.
  int64_t value = 0;
  for (qsizetype i = 0; i < std::min<qsizetype>(parts.size(), 3); ++i) {
    bool ok = false;
    const int number = parts[i].toInt(&ok);
    value = value * 256 + number;
    // Checked at every step, so value is within 32 bits before the next multiplication and cannot
    // overflow its 64 bits. "0.128.0" runs through 0, 128 and 32768.
    if (!ok || value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
      Signal(QStringLiteral("Colours:ImportColour - Invalid colour <") + text + QStringLiteral(">"));
  }
  return static_cast<int32_t>(value);
}

QString ExportColour(int32_t colour) {
  QString text;
  int32_t value = colour;
  for (int i = 0; i < 3; ++i) {
    // The lowest byte comes first and is pushed right by the later ones: 32768 gives 0, 128, 0 and
    // the text "0.128.0.", whose last dot is chopped.
    text.prepend(QString::number(value % 256) + QLatin1Char('.'));
    value /= 256;
  }
  text.chop(1);
  return text;
}

bool GetWinColours(TSavedPalette& saved, int colourDepth) {
  saved.count = 0;
  saved.entries.fill(0);
  if (colourDepth <= 0 || colourDepth > 8) return false;
  const std::array<uint32_t, 20>& system = Platform::SystemDefaultPalette();
  const int count = 1 << colourDepth;
  // At 8 bits the second ten go to entries 246 to 255. The smallest palette here has 32 entries,
  // so the two ends do not overlap.
  if (count >= static_cast<int>(system.size())) {
    // The static colours keep the ends of the palette; programs share the
    // middle.
    for (int i = 0; i < 10; ++i) {
      saved.entries[static_cast<size_t>(i)] = system[static_cast<size_t>(i)];
      saved.entries[static_cast<size_t>(count - 10 + i)] = system[static_cast<size_t>(10 + i)];
    }
  } else {
    // The standard colours without the four extras (entries 8 to 11).
    int to = 0;
    for (int from = 0; from < static_cast<int>(system.size()) && to < count; ++from) {
      if (from >= 8 && from <= 11) continue;
      saved.entries[static_cast<size_t>(to++)] = system[static_cast<size_t>(from)];
    }
  }
  saved.count = count;
  return true;
}

bool SetWinColours(const TSavedPalette& saved) {
  return saved.count > 0;
}
