#pragma once
// The rules behind the text windows' context menus: which of the 42 command
// items each view shows (a table of items by view, which the menus refine by
// the module's attributes and the program's state), the version types and
// which versions may stand side by side, the digit short cuts of the
// sub-menu items, and the module named by a menu caption (captions begin
// with the module's abbreviation). The menus themselves are filled by
// display/PopMenus.h. GUI thread only (the catalogue is).

#include <QString>
#include <cstdint>

#include "core/QelTypes.h"

// ---- The visibility table ---------------------------------------------------------

// The view columns: notes windows of a verse-notes, topics or lexicon module,
// then passage, search and cross-reference windows.
enum TPopView : int {
  pvNotes = 0,
  pvTopics = 1,
  pvLexicon = 2,
  pvPassage = 3,
  pvSearch = 4,
  pvXrefs = 5,
};
constexpr int kPopViewCount = 6;
// Whether the table shows (and enables) command item `item` (TPopMenuItem)
// in the view.
bool PopViewShows(int item, int view);

// ---- Versions side by side ------------------------------------------------------

// Whether the catalogue has the module, and its abbreviation (empty when
// it has not).
bool PopModuleExists(uint8_t noteType, int32_t module);
QString PopModuleAbbreviation(uint8_t noteType, int32_t module);
// Whether the module is chosen for lists (kinds after verse notes always
// are), and whether it runs right to left; False for a module the catalogue
// does not have.
bool PopModuleSelected(uint8_t noteType, int32_t module);
bool PopModuleReverseText(uint8_t noteType, int32_t module);

// The version type of a Bible: its code page, except that code pages 3, 4, 7
// and 10 count as 0 and code page 0 is refined by module code (a non-standard
// Bible 9, the Apocrypha 8, the Koran 12); an unknown version is 0.
int PopVrsnType(int32_t version);
// Whether versions of the two types may stand side by side: types 0 to 7,
// 10 and 11 with each other; 8 only with 8, 12 only with 12, 9 with none.
bool PopVersionTypesCompatible(int a, int b);
// Two versions may stand side by side: they differ, both exist and are
// selected for lists, and their types are compatible.
bool PopCheckVersion(int32_t a, int32_t b);
bool PopVrsnCheck(int32_t a, int32_t b);
// An alternate beside a version: PopCheckVersion, and both run the same way
// (left to right or right to left).
bool PopAltVrsnCheck(int32_t alternate, int32_t version);
// Removes, from the last entry to the first, every alternate that may not
// stand beside `version`.
void ScreenAlternateVersions(int32_t version, TAltVersion& altVersions);

// ---- Digit short cuts -------------------------------------------------------------

// Who gets the digit short cuts: Alt+digit alternate versions, Ctrl+digit
// note modules, Shift+digit versions, Ctrl+Alt+digit (none), Ctrl+Shift+digit
// history entries; each the first ten sub-items that qualify, in order.
enum TDigitShortCut : int { dsAlt = 0, dsCtrl = 1, dsShift = 2, dsCtrlAlt = 3, dsCtrlShift = 4 };
// The short cut text ("Ctrl+3") of the n-th qualifying sub-item (0-based);
// empty from the eleventh on.
QString PopDigitShortCutText(TDigitShortCut kind, int n);
// Builds the digit short cuts (start-up).
void InitialPopRtns();

// ---- Menu captions and modules ---------------------------------------------------

// The abbreviation at the start of a menu caption: its first blank-separated
// word, or that word without "&" when only that names an active module;
// empty (and reported) when neither does.
QString PopNoteName(const QString& text);
// The module index (within its kind) of that abbreviation; -1 when none.
int32_t PopNotePtr(const QString& text);
