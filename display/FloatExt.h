#pragma once
// What lies under the mouse in a text window, and what a hover pop-up
// (Float.h) shows for it.
//
// Classifying: the hypertext and the word under the mouse are tried, in
// this order, as a verse mark with a note of the default notes module, a
// Strong's number, a number of a Bible-text note set with Strong's
// numbers, a Greek parsing code in braces, a footnote marker, and a verse
// reference or link; then, with the word look-up on, the plain word as a
// word of the default dictionary and as a Latin word. The first that
// matches fills the item (THT).
//
// Filling: a picture item shows its picture (the picture driver finds and
// reads it); a note, lexicon or topic item shows its note (a dictionary
// entry, a lexicon's verb parsings), from the line that holds the item's
// text on; a footnote only its own lines; a verse or verse list up to 200
// verses of the default Bible; a Latin word or a parsing code the shared
// result list; original-language text at three times the size.
//
// The Latin look-up runs the outside Latin-to-English dictionary program,
// "Latin/Words.Exe" in the program folder (never a path from module data),
// with two argument files in the user data folder: "LatinIn.Txt" (the word
// in lower case) and "LatinOut.Txt" (its answer; "UNKNOWN" means none). It
// is looked up only while the catalogue holds the Latin pseudo-module. The
// program is waited for at most the wait limit (SetLatinWaitLimit); a
// program that cannot be started, that runs past the limit, or argument
// files that cannot be written or deleted switch the look-up off for the
// rest of the run, with a line in the start-up log. One word's answer is
// cached.
//
// GUI thread only.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "core/QelTypes.h"

class QWidget;
class TMdiChild;
class TRichBox;
struct TMwpCntrl;

// The place under the mouse, as the classifiers read it.
struct TFloatingSource {
  QString hypertext;        // the hypertext item, without its mark
  QString markedHypertext;  // the same with a verse or Strong's mark kept
  QString word;             // the word, with its mark
  QString plainWord;        // the word without marks
  bool textWindow = false;  // the control belongs to a text window
  TChildType windowKind = ctVSN;
  // The window's module and item, and the verse under the mouse.
  uint8_t noteType = ntUndefined;
  int32_t notePtr = -1;
  int32_t noteNmbr = -1;
  int32_t verse = 0;
  bool wordLookup = true;  // Floating Window Word Lookup is checked
};

// The classifiers over the source, in their order; True with the item
// filled when one matched. Selects the default Bible first (the reference
// parser works on it). An image item without a linked note type takes the
// window's note type.
bool ClassifyFloatingItem(const TFloatingSource& source, THT& item);

// The classifiers of a basic editor, in their order: a number of a
// Bible-text note set with Strong's numbers (the word), a footnote marker
// and a verse reference or link (the hypertext with its mark); with the
// word look-up on, original-language text (the hypertext, "\~" or "\^"
// first), a word of the default dictionary and a Latin word. The editor
// fills the source from its text box; nothing in the editor changes.
bool ClassifyEditorItem(const TFloatingSource& source, THT& item);

// The source at the text control's mouse pointer in the window (or in a
// pop-up, window null, with the pop-up's item), then ClassifyFloatingItem.
bool IsFloatingHyperText(TRichBox& control, const TMdiChild* window, THT& item, uint8_t noteType,
                         int32_t notePtr, int32_t noteNmbr);

// The pop-up's lines for the item (display markup for verses, note lines
// otherwise) and the font factor they are shown with (1, or 3 for
// original-language text). False when there is nothing to show.
bool BuildFloatingWindowList(THT& item, QStringList& list, int& fontFactor);

// Fills the pop-up with the item's content: a picture item's picture in
// `image` (enabled and shown, the text control hidden; a picture that
// cannot be shown is reported), anything else in the text control. False
// when there is nothing to show (the control is left as it was).
bool GetFloatingWindowText(TRichBox& control, TMwpCntrl& document, QWidget& image, THT& item);

// Adds to a lexicon entry's lines the entry of the English lexicon when the
// module is a literal-translation lexicon (note type, note pointer, note
// number, the lines). The converters offer it; the program's start installs
// it; without it an entry shows alone.
using TEnglishLexicons = std::function<void(uint8_t, int32_t, int32_t, QStringList&)>;
void SetEnglishLexicons(TEnglishLexicons append);

// ---- The Latin look-up --------------------------------------------------------------------

// The Latin program's fixed place: the program folder's "Latin/Words.Exe".
QString LatinProgramPath();
// True when the look-up finds a definition of the word; the item then is
// the Latin pseudo-module's (note type LAT, module 0, number 0) with the
// word as its text. False when the catalogue has no Latin pseudo-module.
bool IsLatinWord(const QString& word, THT& item);
// The protocol; True when a definition is in FloatingResultList.
bool LatinLoadDefinition(const QString& word);
// Empties the result list and the cached answer.
void LatinReset();
// Switches the look-up off for the rest of the run and logs the word.
void LatinDisable();
bool LatinEnabled();
// The longest wait for the Latin program (milliseconds, 5000 at start).
void SetLatinWaitLimit(int milliseconds);
// The start state: enabled, nothing cached (tests).
void InitialFloatExt();

// The last Latin definition or Greek parsing description.
const QStringList& FloatingResultList();
