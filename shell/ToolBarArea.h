#pragma once
// The main window's tool bar (the panel ToolBarArea): the user's buttons,
// each running a menu command or a hypertext link, and the six fixed
// buttons at the right end (text size down and up, the next window, the
// default desktop, Customise and Reset Program).
//
// The first twelve buttons have fixed keys (Ctrl+F1, F2 ... F12), which
// their command's menu item carries; buttons from index 12 on (shown with
// the icon tool bar only) take keys of the user's choice through hidden
// items of the menu FormButtonShortCuts, so their keys work in every window.
// A power user adds a button by right-clicking the free part of the bar and
// configures one by right-clicking it (the Configure Button dialog,
// shell/ToolBar.h). The button records are the main window's FButtons; the
// widgets are kept here beside them, index for index. GUI thread only.

#include <QObject>
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "shell/MenuCommands.h"

class QAction;
class QToolButton;
class QWidget;
class TMdiForm;

// Where the user buttons go (FormResize, steps 1 and 2): with the icon tool
// bar (rows 1) all buttons in one row, each iconSize + 4 wide; with the
// text tool bar (rows 2) buttonsPerRow to a row sharing `width`, and the
// buttons from index 12 on hidden (an empty rectangle). Every button is 28
// high and starts one pixel below its row's top.
std::vector<QRect> ToolBarButtonPlaces(int count, int rows, int buttonsPerRow, int iconSize, int width);
// The free zone where a right click adds a button: from 15 button widths to
// the left edge of the Reset Program button.
bool IsButtonReconfigurable(int x, int lastButtonWidth, int resetLeft);

// What the Configure Button dialog hands UpdateButton besides the command.
struct TButtonFields {
  QString icon;          // the chosen icon; empty for none
  QString shortCutText;  // the key of a button from index 12 on
  QString hypertext;
  QString hint;
};

class TToolBarArea : public QObject {
 public:
  // Builds the six fixed buttons and the first twelve user buttons into
  // `area`, the main window's ToolBarArea.
  TToolBarArea(TMdiForm& main, QWidget* area);

  QWidget* Area() const { return area_; }
  QToolButton* Button(int index) const;
  int ButtonCount() const { return static_cast<int>(buttons_.size()); }
  // CmdFontMinus, CmdFontPlus, CmdTabWindow, CmdDefault, CmdCustomise,
  // CmdResetProgram.
  QToolButton* FixedButton(const QString& name) const;

  // ---- The buttons ---------------------------------------------------------------

  // Creates or prepares button `index` (lengthening FButtons); buttons 0 to
  // 11 get their fixed key and no hypertext.
  void FormButtonAdd(int index);
  // Removes a button from index 12 on: its key goes; the widget and the
  // record go only when it is the last button.
  void FormButtonDelete(int index);
  // The hidden menu item that carries the key of a button from 12 on.
  void FormButtonShortCutAdd(int index);
  void FormButtonShortCutDelete(int index);

  // A click: configure an unassigned button, follow a hypertext button's
  // link, or run the command when its menu item is enabled. Nothing while
  // the File menu is disabled (the program is busy).
  void FXClick(int index);
  // Follows the link of a hypertext button in the default Bible's context.
  void ButtonExec(int index);
  // A right click on the free part of the bar (power users add a button
  // there) and on a button (configure it); others hear error 135.
  void RightClick(int index, int x);
  void ButtonConfigure(int index);

  // Stores a button's new command (0 clears it) and refreshes it. A command
  // that another button carries already is not given twice: the edited
  // button is cleared (or deleted from index 12 on) instead.
  void UpdateButton(int index, uint8_t command, const TButtonFields& fields);
  // The twelve standard buttons with their standard commands.
  void SetButtonDefaults();
  // Captions, hints, icons and the command items' keys of every button
  // from their records (after a desktop load or an option change).
  void RefreshButtons();

  // ---- Layout and the fixed buttons ---------------------------------------------------

  // Lays out the bar for the area's width; returns its height (0 when the
  // tool bar is hidden).
  int Layout(int width);
  // The hints of the area and the fixed buttons from message 289.
  void LoadHints();
  // Text size down (not below 8) and up (not above 100): the text windows
  // show the new size at once and the options are saved.
  void ChangeFontSize(int delta);
  void DefaultDesktop();
  // The next text window comes to the front, as Ctrl+Tab in a text window
  // moves on.
  void TabWindow();

 private:
  QToolButton* MakeButton(int index);
  QAction* ShortCutItem(int index) const;
  QString CommandName(uint8_t command) const;
  void RefreshButton(int index);
  void FollowMenuItem(int index);
  int CarrierOf(uint8_t command, int except) const;

  TMdiForm& main_;
  QWidget* area_;
  QObject* rightClicks_ = nullptr;
  std::vector<QToolButton*> buttons_;
  // Per button, the watch on its command's menu item (FollowMenuItem).
  std::vector<QMetaObject::Connection> menuWatch_;
  std::array<QToolButton*, 6> fixed_{};
  bool laidOut_ = false;  // the first Layout has placed the buttons
};
