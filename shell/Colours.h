#pragma once
// The ten colour classes of the options record (Opt.BackgroundColour,
// Opt.TextColour, Opt.HighlightColour) with their default colours, and the
// text form of a colour that desktop files keep. Colour values are Windows
// colour values (0x00BBGGRR). (The Colours page of the Customise dialog and
// the system palette of palette displays belong here too.)

#include <QString>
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
// stops at the first missing number. A number that is not one raises
// SystemError.
int32_t ImportColour(const QString& text);
// The three low bytes as signed remainders, most significant first, so that
// a negative system colour reads back to the same value.
QString ExportColour(int32_t colour);
