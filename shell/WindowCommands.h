#pragma once
// The Window menu's commands on the main window: the eight tiling modes
// (one checked item among them), Close All Windows and the program's own
// maximise of the main window. The placing of the text windows is the
// tiling's (display/Tiling.h). GUI thread only.

#include <QString>

class TMdiForm;

// The tiling item of a mode 1..8 ("WindowTileCascade" ... "WindowTileDefault");
// empty outside.
QString TilingItemName(int mode);

// SetWindowMode: switches the tiling mode and checks its item. Leaving
// program style (5) brings back the Open New Window setting it parked;
// entering it parks the setting. Leaving custom cascade (7) first records
// every unlocked window's place as its class's custom-cascade line;
// choosing it again re-applies the stored places; entering it gives every
// window its custom-cascade place.
void SetWindowMode(TMdiForm& main, int mode);

// A tiling item's command: SetWindowMode, then the windows are tiled (custom
// cascade places them itself). Program style first hides the Quick Study
// panel, makes links open on a double click, and closes the windows it has
// no place for.
void WindowTileCommand(TMdiForm& main, int mode);

// Close All Windows: the current desktop is saved (unless its file is
// read-only), every text window closes, and the default desktop becomes the
// current one.
void WindowCloseAllWindows(TMdiForm& main);

// Arrange Icons: the minimised text windows come to the front, then the
// active one takes the focus again.
void WindowArrangeIcons(TMdiForm& main);

// The program's own maximise: the first request takes the work area (or,
// when the window covers it already, only notes that it is maximised), the
// next returns to the bounds it had.
void WindowMaximizeRestore(TMdiForm& main);
