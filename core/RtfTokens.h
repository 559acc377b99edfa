#pragma once
// Display RTF, the subset of RTF the program writes and shows, as every
// reader of it sees it: the tokenizer, the table of the 24 control words and
// the readers of the colour and font tables that a document header carries.
// The text control lays documents out with these routines, the page
// renderer prints with the same ones and the clipboard takes the plain text
// of a copy with them, so all agree on what a line of display RTF means.
//
// A document is a list of physical lines. Formatting state carries over from
// one line to the next; "{" and "}" are counted but save and restore nothing.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <vector>

// Stands in for each of the two characters of an escaped backslash while a
// line is cut into tokens, so that "\\" never starts a control word.
inline constexpr char16_t kEscapedBackslash = 0x0004;
inline constexpr char16_t kZeroWidthSpace = 0x200B;

// The control words, in table order: a token takes the first word that is a
// prefix of it, so "\fs24" is rwFontSize (not rwFont), "\pard" is
// rwParagraphDefaults (not rwPar) and every token beginning "\b" is rwBold.
enum TRtfControlWord : int8_t {
  rwNone = -1,
  rwBold = 0,             // \b
  rwColour,               // \cf
  rwFirstIndent,          // \fi
  rwFontSize,             // \fs
  rwFontTable,            // \fonttbl
  rwFont,                 // \f
  rwItalic,               // \i
  rwLeftIndent,           // \li
  rwParagraphDefaults,    // \pard
  rwPar,                  // \par
  rwUnderline,            // \ul
  rwOpenBrace,            // \{
  rwCloseBrace,           // \}
  rwCentre,               // \qc
  rwRight,                // \qr
  rwPage,                 // \page
  rwRightIndent,          // \ri
  rwLineSpacingMultiple,  // \slmult1
  rwLineSpacing,          // \sl
  rwUnicode,              // \u0
  rwAnsi,                 // \ansi
  rwColourTable,          // \colortbl;
  rwPlain,                // \plain
  rwRtf,                  // \rtf
};
inline constexpr int kRtfControlWordCount = 24;

// One token of a physical line: `start` is the 0-based index of its first
// character in the line, `length` its number of characters. Indexes are the
// same in the prepared line and in the line as stored.
struct TRtfToken {
  int start = 0;
  int length = 0;
};

// The line with every escaped backslash "\\" turned into two
// kEscapedBackslash characters (same length, same indexes).
QString PrepareRtfLine(QStringView line);

// Cuts the token that begins at `pos` of a prepared line and moves `pos`
// past it and past any delimiter the token consumes. False at the end of the
// line. CR and LF come back as tokens; the caller drops them.
[[nodiscard]] bool GetToken(QStringView prepared, int& pos, TRtfToken& token);

// The control word a token (as cut from the prepared line) is, and its
// parameter: the number after the word's letters, 0 when there is none.
struct TRtfWordMatch {
  TRtfControlWord word = rwNone;
  int32_t parameter = 0;
};
// rwNone for a token that does not begin with "\" or matches no word.
TRtfWordMatch FindControlWord(QStringView token);

// The number carried by the rest of a control word: an optional minus and the
// digits that follow, after any letters ("24" of "\fs24", "255" of a stray
// "\blue255;"); 0 when there are no digits. Clamped to the int32 range.
int32_t RtfParameter(QStringView rest);

// A control word at the start of a token, read by RTF's own rule rather
// than by the table: its name, the ASCII letters after the backslash (empty
// for a control symbol such as "\{" or "\'e9"), and `end`, the index in the
// token just past the name and the number after it (an optional minus and
// digits). In "\b0}" the word "b" ends at 3, where "}" follows it.
struct TRtfControl {
  QStringView name;
  int end = 1;
};
TRtfControl ReadRtfControl(QStringView token);

// Twips to pixels as the display counts them: n x 100 div 1440, truncated.
constexpr int TwipsToPixels(int32_t twips) {
  return static_cast<int>(static_cast<int64_t>(twips) * 100 / 1440);
}

// A token's text with every remaining kEscapedBackslash turned back into "\".
QString RtfTokenText(QStringView token);

// Reads a colour table. `text` runs from "\colortbl;" to the end of its
// physical line or to a "\fonttbl" in it. The table is cleared and starts
// with entry 0 (black); every red/green/blue triple appends the colour
// r + 256 g + 65536 b. A component outside 0..255 is clamped into it.
void LoadColourTable(QStringView text, std::vector<uint32_t>& colours);

// Reads one font-table entry: `text` is the rest of a physical line from its
// "\f" word on (for example "\f1\fswiss\fprq2 Arial;}"). Entry n of `names`
// and `charsets` (both grown as needed, new character sets default to 1)
// receives the name and the character set. An entry without a font number
// is entry 0. Returns True when the line ends the font table ("}}").
bool LoadFontTable(QStringView text, QStringList& names, std::vector<int>& charsets);
