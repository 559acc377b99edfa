#pragma once
// The ten colour classes of the options record (Opt.BackgroundColour,
// Opt.TextColour, Opt.HighlightColour) with their default colours, and the
// text form of a colour that desktop files keep. Colour values are Windows
// colour values (0x00BBGGRR). The system palette of palette displays is
// kept here too.

#include <QString>
#include <array>
#include <cstdint>

// Class 0 Bible passages, 1 search results, 2 cross references, 3 other
// reference modules, 4 lexicons, 5 notes, 6 the editor, 7 floating
// windows, 8 kept, 9 the tool bar buttons' text.
constexpr int kColourClassCount = 10;

// Text black, highlight green, the class's default background; a class
// above 9 leaves the background as it is.
void GetDefaultColours(int32_t& text, int32_t& highlight, int32_t& background, int colourClass);
// Every class of the three arrays takes its defaults.
void SetDefaultColours();

// "a.b.c" (blanks also separate): value = (a * 256 + b) * 256 + c, reading
// stops at the first missing number. A number that is not one, or a value
// beyond a 32-bit colour, raises SystemError.
int32_t ImportColour(const QString& text);
// The three low bytes as signed remainders, most significant first, so that
// a negative system colour reads back to the same value.
QString ExportColour(int32_t colour);

// The system palette of a palette display (at most 256 colours, 8 bits or
// fewer a pixel), captured when the program is deactivated and realised
// again when it is activated, so that the program's colours come back after
// another program changed the palette.
struct TSavedPalette {
  uint16_t version = 0x300;
  int count = 0;  // 0: nothing captured (a display without palette)
  std::array<uint32_t, 256> entries{};
};

// Captures the system palette of a display of `colourDepth` bits a pixel.
// A display of more than 8 bits has no palette: count 0 and False. Else the
// palette's entries (2^depth, at most 256): the twenty static colours of the
// system, ten at each end, the entries between them black; a 16-colour
// palette is the sixteen standard colours. True when every entry was read.
bool GetWinColours(TSavedPalette& saved, int colourDepth);

// Realises the captured palette again: False when nothing was captured,
// else True. The window system here gives every program its own colours,
// so there is nothing to set on the display itself.
bool SetWinColours(const TSavedPalette& saved);
