#pragma once
// The tool bar icons: files of the program folder's "Icons" folder loaded
// into button glyphs. A name is tried as ".Png", then ".Ico", then ".Bmp"
// (GetIconPath, core/Common.h, picks the small "_" variant where it
// should). A missing icon leaves the glyph empty; at developer level it is
// reported. GUI thread only.

#include <QIcon>
#include <QString>
#include <QStringList>

#include "core/QelTypes.h"

class QAbstractButton;

// The icon `name` at size x size pixels into `glyph`; False when no file of
// the name loads (reported at developer level when `what` is given).
bool LoadGraphicIntoGlyph(QIcon& glyph, const QString& name, int size, const QString& what);

// A user button's icon (its record's icon name, at 24 pixels): nothing for
// an empty name or an unassigned button; the record remembers the icon it
// holds and its size, so an unchanged icon is not loaded twice. False (the
// glyph cleared) when the icon is missing.
bool LoadButtonIcon(QAbstractButton* button, TButtons& record, int iconSize);

// The icon of a fixed button or panel button; False when it is missing.
bool LoadFixedIcon(QAbstractButton* button, const QString& name, int size);

// The icons a user may choose for a button: the names of the icon files
// (without extension or "_" mark), sorted, once each.
QStringList ToolBarIconNames();

// Deletes the tool bar icons the setup replaces: "F*.*", "B??.*", "W??.*"
// and "X?.*" in the Icons folder.
void DeleteToolBarIcons();
