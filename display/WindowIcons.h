#pragma once
// The small pictures of the text windows: the tool bar buttons' glyphs (by
// button position 1 to 15), the lock button's open and closed padlock, and
// each window kind's icon for its title bar and the window list. They are
// drawn here, so the program needs no icon files. GUI thread only.

#include <QIcon>
#include <cstdint>

class QWidget;

// The glyph of tool bar button `position` (1 history .. 15 next); 16 the
// audio button when no recording is there. An empty icon outside.
QIcon LoadWindowToolbarIcon(int position);
// The lock button: a closed padlock when locked, an open one when not.
QIcon LoadSmallLockedWindowIcon(bool locked);
// Sets a text window's icon by its kind (TChildType) and module kind.
void LoadChildFormIcon(QWidget* window, uint8_t kind, uint8_t noteType);
