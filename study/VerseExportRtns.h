#pragma once
// Verses To Clipboard, apart from its window: a passage, or the user's
// verse list, of one Bible version (optionally with the alternate versions)
// becomes formatted text (RTF) or plain text for the clipboard. Each run of
// consecutive verses is one quoted block followed by its reference and the
// versions' abbreviations:
//
//    "In the beginning ... earth. And the earth ... waters." (Ge 1:1-2 KJV)
//
// The program's limits: at most `verseLimit` verses are copied in one copy
// (ExportVerseLimit: 200, all verses at the developer level), and a block
// longer than `flagsLimit` + 1 verses (ExportFlagsLimit) is copied without
// Strong's numbers, footnotes and variants. Nothing is cut silently: the
// result says what a limit left out, and the dialog tells the reader.
//
// Headless; GUI thread only, like the engine it reads the verses from.

#include <QString>
#include <cstdint>
#include <vector>

#include "core/QelTypes.h"

class TTextMetrics;

struct TVerseExportOptions {
  TNotePtr version = 0;       // the Bible version copied
  bool alternates = false;    // each verse also in every version of AltVersions
  bool verseNumbers = false;  // label the verses of a block of several verses
  bool strongs = false;       // the display options of the copy
  bool footnotes = false;
  bool variants = false;
  bool paragraphMode = false;  // a paragraph inside a block closes the quote and opens another
  bool formatted = true;       // RTF; plain text otherwise
  bool frenchStyle = false;    // quotation marks "« " and "»" instead of U+201C and U+201D
  int32_t referenceStyle = 1;  // of the block references (VrsToRef): 1 short, 3 full book names
  int32_t verseLimit = 200;    // verses copied at most in one copy
  int32_t flagsLimit = 200;    // longest block (last - first) that keeps the display options
};

struct TVerseExport {
  QString text;                    // the document: RTF source (closed with "}") or plain text
  int32_t copied = 0;              // verses whose text was copied (each version counts)
  int32_t leftOut = 0;             // verses the verse limit left out
  int32_t blocksWithoutFlags = 0;  // blocks copied without the display options (flagsLimit)
};

// A Bible version the dialog offers: "ABR - Title".
struct TExportVersion {
  TNotePtr version = 0;
  QString text;
};
// Every Bible version marked for the lists, sorted by its text.
std::vector<TExportVersion> ExportVersionChoices();

// The quotation marks of the style.
QString GetOpeningDoubleQuote(bool frenchStyle);
QString GetClosingDoubleQuote(bool frenchStyle);

// The abbreviations of the copy: the version's, and with alternates "-"
// and each alternate version's.
QString ExportVersionsText(const TVerseExportOptions& options);

// The verses of a passage typed for a version ("Ge 1:1-3; Ex 2"): parsed as
// a verse link of that version, without the entry that names it; a range is
// held as its first verse, a 0 and its last verse. Empty (count 0) when the
// text does not parse; `error` then holds the parser's text.
TVerseListArray ParseExportReference(const QString& reference, TNotePtr version, QString* error = nullptr);

// The blocks of a list, in order: a range (first, 0, last) is one block; a
// verse and the verses that follow it one by one (across chapters and books)
// are another.
struct TVerseBlock {
  int32_t first = 0;
  int32_t last = 0;
};
std::vector<TVerseBlock> ExportBlocks(const TVerseListArray& list);

// The document for the list's verses. Formatted documents start with the RTF
// header of the version and the alternate versions built from the options'
// text fonts (measured on `metrics`). DisplayFlags and the markup table's
// rendering are put back as they were. Once the verse limit is reached the
// remaining blocks are left out whole (counted in leftOut).
TVerseExport BuildVerseExport(const TVerseListArray& list, const TVerseExportOptions& options,
                              TTextMetrics& metrics);

// Puts the document on the clipboard (RTF or plain text, appended to what
// the program put there in this copy), blanks collapsed in plain text.
void PutVerseExportOnClipboard(const TVerseExport& result, bool formatted);

// What the reader is told after a copy that a limit cut; empty when nothing
// was cut.
QString VerseExportLimitText(const TVerseExport& result, const TVerseExportOptions& options);

// Where a copy went after the clipboard.
enum class TExportPaste : uint8_t {
  Pasted,           // into the word processor (or the program's text editor)
  NoWordProcessor,  // none running took it: the reader pastes it himself
  PasteOff,         // the automatic paste is switched off
};
// What the reader is told after a copy: the format on the clipboard and
// what became of the paste.
QString VerseExportDoneText(bool formatted, TExportPaste paste);
