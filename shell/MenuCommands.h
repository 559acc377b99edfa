#pragma once
// The main menu as data: every item of the main window's menu bar in menu
// order, with its component name (desktop files store tool bar commands by
// it), its command value (TMenuItems, 0 for the few items without one), the
// help topic it takes and its design caption. The window builds its menu
// from this table (shell/MainMenu.h); everything here is headless.
//
// Also the caption lines of message 223 ("caption $ command name"), the
// commands offered for tool bar buttons, the short-cut key names ("Ctrl+F1",
// "Shift+Ins") and the tool bar's default commands.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/QelTypes.h"

// One item of the main menu.
struct TMenuItemDef {
  const char* name;     // component name
  const char* parent;   // component name of the menu it sits in; "" for the menu bar
  uint8_t value;        // TMenuItems value; 0 for an item without a command value
  int help;             // help topic MenuInit gives it; -1 none
  const char* caption;  // design caption ("&" marks the access key)
  uint8_t kind;         // kItem, kSubMenu or kSeparator
  bool hidden;          // hidden by design
  bool checkable;
  bool checked;  // ticked by design
};
constexpr uint8_t kItem = 0;
constexpr uint8_t kSubMenu = 1;
constexpr uint8_t kSeparator = 2;

// The whole menu in menu order; a sub-menu comes before its items.
const std::vector<TMenuItemDef>& MainMenuItems();
// The item of a component name (exact); nullptr when there is none.
const TMenuItemDef* FindMenuItemDef(const QString& name);
// The component name of a command value; empty for 0, 78, 104 and values
// outside 1..109.
QString MenuItemName(int value);
// Reserved values: no menu item is bound to them.
constexpr bool IsReservedMenuValue(int value) {
  return value == miReserved78 || value == miReserved104;
}

// ---- Captions of message 223 --------------------------------------------------

// One caption line: the caption before the first "$" and, after it, the
// name under which the command is offered for tool bar buttons; both
// trimmed. A line without "$" is all caption and offers nothing.
struct TMenuTitleLine {
  QString caption;
  QString commandName;
  bool offered = false;
};
TMenuTitleLine ParseMenuTitleLine(const QString& line);

// The commands offered for tool bar buttons, in message order: the names,
// each command's index among them (-1 when not offered) and the command
// values in the names' order.
// Until the captions are loaded (an empty list) every command counts as
// offered, so that a desktop read that early keeps its buttons.
struct TButtonCommandList {
  QStringList names;
  std::vector<uint8_t> commands;
  std::array<int, kLastMenuCommand + 1> index;
  bool loaded = false;
  TButtonCommandList() { index.fill(-1); }
  bool Offered(int value) const {
    return IsMenuItemsSubSet(value) && (!loaded || index[static_cast<size_t>(value)] >= 0);
  }
  // The name a command is offered under; empty when it has none.
  QString NameOf(int value) const {
    return IsMenuItemsSubSet(value) && index[static_cast<size_t>(value)] >= 0
               ? names[index[static_cast<size_t>(value)]]
               : QString();
  }
};

// MenuTitleLoad over the caption lines that follow the window caption of
// message 223 (one per value 1..109): the captions by value (index 0
// unused; a reserved value's line is read and not used) and the tool bar
// command list. Empty (std::nullopt) when a line is missing or empty: the
// message is too short.
struct TMenuTitles {
  std::array<QString, kLastMenuCommand + 1> captions;
  TButtonCommandList buttonCommands;
};
std::optional<TMenuTitles> ParseMenuTitles(const QStringList& lines);

// ---- Short cuts -----------------------------------------------------------------

// A short cut as the desktop file and the tool bar keep it: a Windows
// virtual-key code in the low byte, and the modifier bits below.
using TShortCut = uint16_t;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
constexpr int kVkF1 = 112;

// "Shift+", "Ctrl+" and "Alt+" in that order, then the key's name: "F1",
// "Ins", "PgDn", a letter or digit. Empty for 0 or a key without a name.
QString ShortCutToText(TShortCut shortCut);
// The inverse, ignoring case and blanks around "+"; 0 when the text names
// no key.
TShortCut TextToShortCut(const QString& text);

// ---- The tool bar's commands ---------------------------------------------------------

// The command of user button 0..11 after Restore Default; 0 from 12 on.
uint8_t DefaultButtonCommand(int index);
// The fixed key of button 0..11: Ctrl+F1, F2 ... F12; 0 from 12 on.
TShortCut FixedButtonShortCut(int index);
// "F" + (index + 1): the button's key name, as captions and icon names use it.
QString ButtonKeyName(int index);

// The command a "FunctionKey=" value of a desktop names: 0 for "0" and
// "miUndefined"; the value of the menu item of that component name when the
// command is offered for tool bar buttons; 111 (miUnknown) otherwise. Older
// names are mapped first: "Utilities..." to "Tools...", "DeskTop..." to
// DeskTopLoad, "SearchWordorPhrase" to SearchForPhrase.
uint8_t FunctionKeyNumber(const QString& value, const TButtonCommandList& offered);
