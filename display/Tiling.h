#pragma once
// Placing the text windows in the child area of the main window: the areas,
// the fitting and bounds helpers, the Quick Study scaling, the custom-cascade
// classes and lines, and the eight tiling modes (1 cascade, 2 horizontal,
// 3 vertical, 4 both, 5 program style, 6 single window, 7 custom cascade,
// 8 default layout). No mode places a window past the child area.
// Rectangles are screen coordinates in non-MDI mode. GUI thread only.

#include <QRect>
#include <QString>
#include <cstdint>
#include <optional>

#include "core/QelTypes.h"

class QWidget;
class TMdiChild;

// The whole area for windows (left and top 0) and the child area (placed
// where the windows go: right of the Quick Study panel).
QRect GetWindowSize();
QRect GetWindowChildSize();
// Fits the rectangle into the child area: a window starting outside moves
// in, one running past an edge is cut there.
void AdjustDimensions(QRect& rect);
void AdjustFormDimensions(QWidget* form);
// A window's bounds as the tiling sees them: the outer rectangle of its
// frame, as Windows gives a window's bounds (in MDI mode the sub-window's).
QRect ChildBounds(QWidget* form);
// The height of a window's caption and lower edge together: the step from
// one cascaded window to the next.
int ChildCaptionStep(QWidget* form);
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
// The class's name ("ccNone" .. "ccDct"); empty outside 0..8.
QString CustomCascadeID(uint8_t cascadeClass);
// The stored custom-cascade line of the window's class, read into `rect`
// (top made absolute); False when none is stored.
bool CustomCascadeGet(TChildType kind, uint8_t noteType, int32_t module, QRect& rect);
// A custom-cascade line: class name, top (relative to the child area),
// left, height, width and the class font size, blank-separated. Class 0
// gives an empty line. Callers pass left and width unscaled.
QString CustomCascadeWriteValue(uint8_t cascadeClass, const QRect& rect);
// Reads a line: the class by name or number (outside 0..8 it is 0), the
// rectangle with its top made absolute; the sixth field becomes the class
// font size of the options (-1: the global text font size).
void CustomCascadeReadValue(const QString& line, uint8_t& cascadeClass, QRect& rect);
// Stores the line of a window's class (an empty line is ignored): a stored
// line of the class is replaced, keeping its position while another window
// of the class is open; otherwise the line is added.
void CustomCascadeUpdate(const TMdiChild* window, const QString& line);
// The window's line as its close and resize store it (left and width
// unscaled).
QString CustomCascadeLineOf(const TMdiChild* window);
// Places a new window of the custom cascade: below and right of the last
// window of its class (else at its class's stored line, else below the last
// window of its kind or the last one), among windows made before `limit`.
void TileCustomCascadeChildSetDimensions(TMdiChild* window, int32_t limit);
// Fits every normal-state window into the child area and stacks them
// largest first, so the smallest ends on top.
void CustomCascadeSetWindowPosition();

// Counts the live windows in normal state: notes windows, and passage,
// search and cross-reference windows.
void TileCount(int& notes, int& others);
// The program-style sizes to start from: column width half the child
// area's width, band height a third of its height.
void TileQELStyleInitial();
// Arranges all windows in the current tiling mode (inside a desktop update
// bracket; a call while tiling runs does nothing), then TileMaximized.
void TileWindow();
// True while TileWindow places the windows: their size changes then are the
// tiling's, not the reader's.
bool IsTileWindowRunning();
// After tiling: windows enlarged by their own command keep the area's width;
// the lock buttons show except in program style, which unlocks every window.
void TileMaximized();
// Arrange Icons: every minimised window comes to front, then the active
// text window takes the focus.
void TileMinimized();
// Every window enlarged by its own Maximize/Restore goes back.
void TileRestoreMaximizedWindows();
// The main window shows or hides its user tool bar as its option says.
void TileToolBar();
// TileWindow once the current event has been handled: a window's resize
// handler asks for it, and a window system takes no new bounds for a window
// inside that window's own resize. Several asks make one tiling.
void TileWindowLater();
// Places one new window for the current mode.
void TileWindowNew(TMdiChild* window, int32_t sequenceLimit);
// Every normal-state window other than pictures takes the child area.
void TileSingleWindow();
// The stacking modes: with a window only that one is placed (in the first
// slot), with null all. Cascade: each window keeps its size, one caption
// below and right of the one before. Horizontal: full-width rows;
// vertical: full-height columns; both: the Bible side in columns over the
// upper half, the notes in rows over the lower half.
void TileCascade();
void TileHorizontal(TMdiChild* window);
void TileVertical(TMdiChild* window);
void TileVerticalHorizontal(TMdiChild* window);
// Program style: one window per group (cross references and search,
// passages, notes sets, other notes), the cross-reference column left of
// the passages over the upper band, the notes below.
void TileQELStyle(TMdiChild* window);
void TileQELCloseExcessWindows();
// Clamps the program-style sizes: widths to the area, the band height to
// 10..90 % of it; True when anything changed.
bool TileCheckQelStyleParms();
// The smallest slot a tiled window is given while the band allows it: its
// caption, tabs and tool bar with a few lines of text below them.
constexpr int kMinTileWidth = 240;
constexpr int kMinTileHeight = 150;
// Slot `index` of `count` windows sharing `band` side by side (`across`) or
// one below the other, when that many slots would each be narrower than
// kMinTileWidth (across) or lower than kMinTileHeight: the windows then
// share the band as a grid, as many to a line as fit, the lines as even as
// the count allows (across: line by line; else column by column). Empty
// while the plain slots are large enough: the caller's own arrangement.
std::optional<QRect> TileGridSlot(const QRect& band, int count, int index, bool across);
// Places a normal-state window at an offset inside the child area; True
// when it moved.
bool TileAssign(TMdiChild* window, int top, int left, int height, int width);
// The order after tiling: tiled windows, then pictures, then enlarged or
// minimised windows on top.
void SetWindowPosition();
