#pragma once
// Projector mode (View > Projector Mode): the current desktop becomes a
// large-print copy of itself. The copy is a desktop of its own, named after
// the current one with " (Projector Mode)" appended (the item's caption), so
// that its windows and sizes are kept apart; turning the mode off returns to
// the desktop without the suffix. GUI thread only.

#include <QList>
#include <QRect>
#include <QString>
#include <functional>

class TMdiForm;

// " (<caption>)" with the caption's first "&" removed: the suffix of a
// projector desktop's name.
QString ProjectorSuffix(const QString& caption);

// The desktop a projector desktop was made from: the title cut before the
// suffix; empty when the title does not hold the suffix.
QString DesktopBeforeProjector(const QString& title, const QString& suffix);

// The work areas of the monitors, in the screens' order. The program asks
// the screens; tests install their own monitors (nullptr restores).
using TMonitorAreas = std::function<QList<QRect>()>;
void SetMonitorAreas(TMonitorAreas areas);

// The View > Projector Mode command. On: the current desktop is saved, the
// Quick Study panel hidden, the projector desktop made current (a read-only
// one only when the user agrees), the main window optionally moved to the
// second of two monitors, and every text window shown in a font four times
// the display size, tiled as a single window with the first Bible window in
// front. Off: the desktop it was made from is loaded again, or the default
// desktop when that one is gone.
void ViewProjectorModeClick(TMdiForm& main);

// Sets the item's tick and the large-print display by the name of the
// desktop being loaded: a projector desktop saved at shutdown, or chosen in
// the desktop dialog, comes back in projector mode, so that the command
// leaves it instead of appending the suffix a second time; any other
// desktop ends the mode.
void FollowProjectorDesktop(TMdiForm& main, const QString& title);
