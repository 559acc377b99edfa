#pragma once
// The one look and behaviour of every form: SetFormDefaults gives a new form
// the user's standard font, the cream background, the program's hint
// layout, the translated captions of the standard buttons, hot keys that are
// unique on each tab page, the colours of edit and list fields, and a size
// that holds its contents inside the monitor's work area, centred. Beside it
// the routines that look relies on: hint formatting, shrinking a font to
// fit, the hot-key table, the work-area geometry and small control helpers.
// (The window half of the common unit.) GUI thread only.

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <vector>

class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;

// The width of the last OK button set up (75 at start); the system report
// shows it as a screen characteristic.
extern int OkButtonWidth;

// The form's client colour: cream (red 255, green 251, blue 240).
constexpr uint32_t kFormColour = 0xF0FBFF;  // as the option fields keep colours: 0x00BBGGRR

// An option colour (0x00BBGGRR) as a colour; 0 (unset) gives `unset`.
QColor ColourOfOption(int32_t value, const QColor& unset);

// Sets bold, italic, underline and strike-out of the font from the style
// bits (TFontStyleBit) as the options keep them.
void SetFontStyle(QFont& font, uint8_t style);

// Applies the standard look to a form; call it once while the form is made.
// A plain QLabel on the form (only TStaticText is allowed) raises
// SystemError.
void SetFormDefaults(QWidget* form);

// With flag 1: the standard font name and style at the given size, and the
// standard text colour on the widget; otherwise nothing.
void SetStandardFont(uint8_t flag, QWidget* widget, int size);
// The standard font at a size (points).
QFont StandardFont(int size);

// Fills the form's client area with cream.
void SetFormColour(QWidget* form);

// Tab goes through the controls in the given order (the order they are shown
// in), whatever the order they were made in.
void SetTabOrder(std::initializer_list<QWidget*> shownOrder);

// Standard font and the edit background, and a height that holds the font.
void SetEditBoxDefaults(QWidget* edit);

// A dialog's command button under its component name. It never presses
// itself on Enter: the form's key handler decides (core/VBForms.h). An
// empty geometry leaves the placing to the caller.
QPushButton* DialogButton(QWidget* parent, const char* name, const QString& caption,
                          const QRect& geometry = QRect());

// The OK, Exit and Help buttons most dialogs have ("CmdOK", "CmdExit",
// "CmdHelp"): OK at `first`, each next one `step` further (down a column or
// along a row), OK the dialog's default button.
struct TDialogCommands {
  QPushButton* ok;
  QPushButton* exit;
  QPushButton* help;
};
TDialogCommands OkExitHelpButtons(QWidget* parent, const QRect& first, const QPoint& step);

// Shrinks the font until the text fits width x height (pixels): first while
// it is too wide, then while it is too high, never below 6 points. At the
// developer level a text that still does not fit is reported (message 154).
void AutoFontSize(QWidget* form, QFont& font, int width, int height, const QString& text);

// The hint in the program's layout: "\n" becomes a line break; a hint with
// a line break stays as it is; "a|b" keeps a; longer hints are cut at blanks
// into (length - 1) div 25 lines, led by a line break.
QString FmtHint(const QString& hint);
// The hint as a screen reader names a control by it: FmtHint's text on one
// line, without hot-key marks.
QString HintAsName(const QString& hint);

// The hot keys taken so far, by the tab page that shows them (null: the
// form's own controls, shown with every page). Lives for one
// SetFormDefaults.
using THotKeys = std::map<const QWidget*, QSet<QChar>>;

// Gives the caption a hot key unique among the controls shown with it: those
// of its tab page (the page that holds `parent`, through group boxes and
// panels) and the form's own, which every page shows. A caption with "&"
// keeps its key, which is marked; otherwise "&" goes before the first word
// character still free there.
QString AddHotKey(THotKeys& table, const QString& caption, QWidget* parent);

// The caption with every "&" removed.
QString DeleteShortCutKey(const QString& caption);

// Bounding box of the controls of a form, in form coordinates.
struct TFormDomain {
  int top = INT32_MAX;
  int left = INT32_MAX;
  int bottom = INT32_MIN;
  int right = INT32_MIN;
  bool Empty() const { return right < left; }
};
// Widens the box by a control.
void FindFormDomain(QWidget* control, TFormDomain& domain);
// Grows the form (never shrinks it) to hold the box with a margin of 10 to
// 15 pixels, within the screen: its frame included, it fits the work area.
void SetFormDomain(QWidget* form, QWidget* largestPanel, const TFormDomain& domain);

// The window manager's frame around a top-level form (title bar and
// borders), in pixels. A form not framed yet is expected to get the frame
// the main window has, or else one of the style's title bar height.
QMargins ExpectedFrame(const QWidget* form);
// The largest inside a form may have and still show whole, its frame
// included, on the work area (ScreenWindow).
QSize LargestFormInside(const QWidget* form);

// The work area of the monitor that shows the main window (the primary work
// area without a main window), found once per run.
QRect GetDesktopWindowSize();
int ScreenLeft();
int ScreenTop();
int ScreenWidth();
int ScreenHeight();
QRect ScreenWindow();

// Puts the form's middle at half the width and 9/20 of the height of the
// main window once it is ready, else of the screen's work area; then moves
// it, where it would reach past, onto the work area, its title bar first.
void CentreForm(QWidget* form);

// Pumps events, repaints the main window, the extra control and the control,
// brings the control forward and pumps again.
void RefreshWinControl(QWidget* extra, QWidget* control);

// Empties a speed button's glyph.
void ClearCanvas(QToolButton* button);

// Ctrl+Tab (shift state 4) and Ctrl+Shift+Tab (5) page switching for the Tab
// key (code 9), wrapping round; true when it switched.
bool NextTabPage(QTabWidget* pages, int key, int shiftState);

// Marks the active page's tab in the highlight colour and the others plain
// where the system highlights tab sheets (IsWinXP); elsewhere no tab is
// highlighted. Called when a page control changes or shows.
void TabSheetHighLight(QTabWidget* pages);
