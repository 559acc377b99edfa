#pragma once
// Placing the text windows in the child area of the main window. This holds
// the areas, the fitting and bounds helpers, the Quick Study scaling, the
// custom-cascade classes, and the tiling dispatch with the default layout
// and single-window modes; the other modes join it later and leave windows
// where they are until then. Rectangles are screen coordinates in non-MDI
// mode. GUI thread only.

#include <QRect>
#include <QString>
#include <cstdint>

#include "core/QelTypes.h"

class QWidget;
class TMdiChild;

// The whole area for windows (left and top 0) and the child area (placed
// where the windows go: right of the Quick Study panel).
QRect GetWindowSize();
QRect GetWindowChildSize();
// Fits the rectangle into the child area (its right and bottom edges may
// pass by one pixel, as stored positions always did).
void AdjustDimensions(QRect& rect);
void AdjustFormDimensions(QWidget* form);
// Sets the bounds when they differ; True when the size or place changed.
bool ChildSetBounds(QWidget* form, const QRect& bounds);
// Brings the window to front and makes it the most recently active one.
void ChildBringToFront(QWidget* form, const QString& caller);

// Quick Study panel scaling (identity while the panel is hidden). A main
// window without client width scales nothing.
int32_t ScaleFormWidth(int32_t width);
int32_t ScaleFormLeft(int32_t left);
int32_t UnScaleFormWidth(int32_t width);
int32_t UnScaleFormLeft(int32_t left);

// Custom-cascade classes: 0 none, 1 Greek, 2 Hebrew, 3 topics, 4 notes,
// 5 passage, 6 search, 7 cross references, 8 dictionaries.
uint8_t CustomCascadeType(TChildType kind, uint8_t noteType, int32_t module);
// The stored custom-cascade line of the window's class, read into `rect`
// (top made absolute); False when none is stored.
bool CustomCascadeGet(TChildType kind, uint8_t noteType, int32_t module, QRect& rect);

// Counts the live windows in normal state: notes windows, and passage,
// search and cross-reference windows.
void TileCount(int& notes, int& others);
// The program-style sizes to start from: column width half the child
// area's width, band height a third of its height.
void TileQELStyleInitial();
// Arranges all windows in the current tiling mode.
void TileWindow();
// TileWindow once the current event has been handled: a window's resize
// handler asks for it, and a window system takes no new bounds for a window
// inside that window's own resize. Several asks make one tiling.
void TileWindowLater();
// Places one new window for the current mode.
void TileWindowNew(TMdiChild* window, int32_t sequenceLimit);
// Every normal-state window other than pictures takes the child area.
void TileSingleWindow();
