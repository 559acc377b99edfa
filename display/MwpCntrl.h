#pragma once
// The text control's driver. A window never fills its text control line by
// line (every change of the control's lines lays it out again): it builds a
// document in its own record, TMwpCntrl, and hands the finished document to
// the control in one step. Also here: the document header with its colour
// and font tables, and the small routines around the marker characters that
// carry hypertext through display text.
//
// Calling order of a window: MWPBox_ControlInit once after creating the
// control; then for each fill MWPBox_FormInit, MWPBox_ParaInsert for each
// paragraph (indexes 1, 2, ... so that each goes before the closing "}") and
// MWPBox_FormEnd. A window that reloads part of its document brackets its
// inserts and deletes with MWPBox_FormUpdtBegin and MWPBox_FormUpdtEnd.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "core/QelTypes.h"
#include "display/RichBoxModel.h"

class QObject;

// A window's document for its text control.
struct TMwpCntrl {
  QObject* Owner = nullptr;  // the window; not owned
  QStringList Lines;         // 0 the header, 1..n paragraphs, last "}"
  // Text size in characters up to which a verse-list window loads, and what
  // it keeps on each side when it unloads. Both grow as lines are inserted.
  int32_t LoadLimitHigh = 0;
  int32_t LoadLimitLow = 0;
  uint8_t Shown = 0;     // the control shows the current lines
  uint8_t Enabled = 0;   // the window has finished initialising (the window's flag)
  int32_t SelStart = 0;  // selection start to restore after a reload
  int32_t SelLength = 0;
  QString Header;
  int32_t LastLine = -1;  // index of the last entry of Lines, -1 when empty
};

inline constexpr int32_t kLoadLimitHigh = 24576;
inline constexpr int32_t kLoadLimitLow = 6144;

// ---- The driver ------------------------------------------------------------

// Empties the control's lines (the window sizes and places the control).
void MWPBox_ControlInit(TRichBoxModel& control);

// Starts a new document: the control learns its window class and
// direction (rightToLeft 1), both line lists are emptied, and the document
// holds exactly the header (line 0, ended by CR LF) and the closing "}".
// `flag` and `noteType` are not used.
void MWPBox_FormInit(TRichBoxModel& control, TMwpCntrl& document, uint8_t flag, int32_t moduleIndex,
                     const TAltVersion& altVersions, uint8_t noteType, uint8_t windowClass,
                     uint8_t rightToLeft);

// Inserts one line at the index (appended when the index is past the last
// line; line 0 gets CR LF appended). Both load limits rise to at least four
// times the line's length.
void MWPBox_ParaInsert(TMwpCntrl& document, int32_t index, const QString& text);

// Deletes one paragraph line (1 <= index <= LastLine - 1). The header and
// the closing line are refused with the "Delete Range Error" box and the
// document stays as it was.
void MWPBox_ParaDelete(TMwpCntrl& document, int32_t index);

// Marks the start of a bulk change; does nothing.
void MWPBox_FormUpdtBegin(TRichBoxModel& control);

// Hands the document to the control: the window class's background colour,
// the lines with their Unicode escapes turned into characters, the
// paragraph-group size (1..32767, anything else raises SystemError) and the
// owner's paragraph range for the whole-list scroll bar ((-1, -1) for a
// window that shows its whole text); then shows the control.
void MWPBox_FormUpdtEnd(TRichBoxModel& control, TMwpCntrl& document, uint8_t windowClass, int32_t groupSize,
                        int32_t extremeLow, int32_t extremeHigh);

// Finishes a document started with MWPBox_FormInit: hands it over unless the
// control shows it already (then it only renews the range and takes the
// focus), and restores a selection start above 0.
void MWPBox_FormEnd(TRichBoxModel& control, TMwpCntrl& document, uint8_t windowClass, int32_t groupSize,
                    int32_t extremeLow, int32_t extremeHigh);

// The control's first visible display line.
int MWPBox_GetFirstVisibleLine(const TRichBoxModel& control);

// The control's selected text; True when it is not empty.
bool MWPBox_MGetSelText(TRichBoxModel& control, QString& text);

// ---- The document header ---------------------------------------------------

// How the header learns a module's font until the module catalogue answers
// itself. The shell installs the catalogue's answers at start-up.
class TModuleFontLookup {
 public:
  virtual ~TModuleFontLookup() = default;
  // The font name of the Bible text module at that catalogue index, or of
  // the default Bible version when there is none.
  virtual QString ModuleFontName(int32_t moduleIndex) = 0;
  // The display font number given to the module.
  virtual int32_t ModuleFontId(int32_t moduleIndex) = 0;
};
// Installs the lookup (not owned); nullptr restores the built-in answers:
// every module shows in the text font and a module's font number is 11 +
// its index.
void InstallModuleFontLookup(TModuleFontLookup* lookup);

// The header of a document: the colour table (entry 0 black, 1..16 the
// standard colours, 17 and 18 the text and highlight colours of the window
// class), the font table (1 text, 2 Hebrew, 3 Greek, 4 fixed, 10 the module,
// then the alternate versions), and the opening paragraph and font words.
// `full` 1 gives all of it; anything else only the trailing style words.
// The canvas measures the fonts; sizes are in points.
QString MWPBox_BuildRTFHeader(TTextMetrics& canvas, uint8_t full, const QString& textFontName,
                              const QString& fixedFontName, int32_t textFontSize, uint8_t textFontStyle,
                              int32_t moduleIndex, const TAltVersion& altVersions, uint8_t windowClass);
QString MWPBox_BuildRTFTrailer();
// "\red" r "\green" g "\blue" b ";".
QString MWPBox_Colour(TColour colour);
// A font-table entry: family word, "\fprq", pitch digit, blank, name. A font
// whose metrics cannot be read is a blank and the name, and the first such
// failure for a name in a run is reported.
QString MWPBox_MGetFontRTFHeader(TTextMetrics& canvas, const QString& fontName);
// Builds the colour-table text of the standard colours and starts a run:
// no font counts as reported yet (start-up).
void InitialMwpCntrl();

// A highlight toggle of the module markup standing just inside note braces
// is moved outside them ("{\\" to "\\{", "\\}" to "}\\").
QString FormatFootNoteBolding(const QString& text);

// ---- Marker characters -------------------------------------------------------
// U+FF40 display-line break, U+FF41 paragraph break, U+FF42 new item, U+FF43
// a verse reference follows, U+FF44 a Strong's number follows. They are never
// drawn and never counted in positions; RemoveControlCharactersFromText
// (core/UniCode.h) takes them out of a text.

bool IsControlCharacter(QChar c);
QChar HTVerseIdIndicator();
bool IsVerseId(const QString& text);
bool IsStrongsId(const QString& text);
bool IsStrongsId(QChar c);
bool IsNewItem(const QString& text);
// Turns the RTF Unicode escapes of every line into characters.
void PrepareStringForRichTextBox(QStringList& lines);
