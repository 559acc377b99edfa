#pragma once
// The context menus of the text windows, filled for the window's current
// state: the table's items refined by the module's attributes and the
// program's state (PopView), the three sub-menus made on demand (note
// modules, versions, alternate versions) and the history list. The rules
// behind them are display/PopRtns.h. The menu is set up again whenever the
// window is filled, refreshed, synchronised or about to open, so what it
// offers always fits the window. GUI thread only.

#include <QKeySequence>
#include <cstdint>
#include <vector>

#include "core/QelTypes.h"
#include "core/WinSys.h"
#include "display/PopRtns.h"

class QAction;
class TMdiChild;

// The short cut of the n-th qualifying sub-item of the kind; empty from the
// eleventh on.
QKeySequence PopDigitShortCut(TDigitShortCut kind, int n);

// The position of the first item whose caption names the module (of the
// kind), -1 when none.
int PopLookup(uint8_t noteType, int32_t module, const std::vector<QAction*>& items);
// PopLookup for each version: -1 as soon as one is missing (and for an empty
// list), else the last position.
int PopLookups(const std::vector<int32_t>& versions, const std::vector<QAction*>& items);

// Applies the table column and the module rules to the window's items and
// fills its sub-menus.
void PopView(TMdiChild& window, int view);
// Select Note: the note modules of the kind selected for lists, checked
// where they hold the note; True when at least one is listed.
bool PopLoadNotes(TMdiChild& window, uint8_t noteType, int32_t noteNmbr);
// Version (`alternates` False) or Alternate Version: the versions that may
// stand beside `version`, the default or chosen ones checked.
void PopLoadVersions(TMdiChild& window, int32_t defaultVersion, int32_t version,
                     const TAltVersion& altVersions, bool alternates);
// Window List: the history entries with a caption, newest first; True when
// any is listed.
bool PopLoadWindowList(TMdiChild& window);
// After a note set was made: the windows whose sub-menus still name their
// modules set their menus up again.
void PopMenuRefresh();
// Shift+F10 and the menu key open the window's menu at the mouse pointer
// (at the text when the pointer is elsewhere); the key is consumed. Other
// keys are left alone.
void PopShiftF10(TMdiChild& window, uint16_t& key, TShiftState shift);
