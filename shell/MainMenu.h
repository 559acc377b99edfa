#pragma once
// The main window's menu bar, built from the menu table (shell/MenuCommands.h):
// one QAction per item, named by its component name, and one QMenu per
// sub-menu. Choosing an item hands its name to the runner the window gives
// (shell/MenuActions.h), so a command runs the same from the menu, the tool
// bar and the window's reopen messages.
//
// MenuInit indexes the items by command value and checks the menu;
// MenuTitleLoad captions them from message 223 and lists the commands the
// tool bar offers; StandardShortCuts, SetPowerUserOptions and CustomInit
// apply the rules for short cuts and for who sees which items. The object
// belongs to the menu bar it fills. GUI thread only.

#include <QKeySequence>
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <map>

#include "shell/MenuCommands.h"

class QAction;
class QMenu;
class QMenuBar;

// Short cuts between the form the tool bar and desktops keep and Qt's.
QKeySequence KeySequenceOf(TShortCut shortCut);
// 0 when the key has no Windows virtual-key code.
TShortCut ShortCutOf(const QKeySequence& sequence);

class TMainMenu : public QObject {
 public:
  // Fills `bar`; `run` receives the component name of a chosen item.
  TMainMenu(QMenuBar* bar, std::function<void(const QString& name)> run);

  QMenuBar* Bar() const { return bar_; }
  // The item of a component name (also a sub-menu's own action), or nullptr.
  QAction* Item(const QString& name) const;
  // FMenuItems: the item of a command value 1..109, or nullptr.
  QAction* Item(int value) const;
  QMenu* Menu(const QString& name) const;

  // MenuInit: clears every command item's short cut, remembers its help
  // topic and reports what does not fit: an item without an action
  // ("Missing OnClick Handler for "), a help topic 0 or one used twice (the
  // documented shared topics aside). `hasAction` tells whether a name has
  // one. Returns the report lines (each also shown in a box "Menus").
  QStringList MenuInit(const std::function<bool(const QString& name)>& hasAction);
  // The help topic MenuInit gave a command value; -1 for none.
  int HelpTopic(int value) const;

  // MenuTitleLoad: captions items 1..109 from message 223 and builds the
  // tool bar command list. False when the message is too short: the
  // program is then asked to shut down.
  bool MenuTitleLoad();
  const TButtonCommandList& ButtonCommands() const { return buttonCommands_; }

  // The standard keys: Alt+F4 Exit, Ctrl+X Cut, Ctrl+C Copy, Ctrl+V Paste.
  void StandardShortCuts();
  // Gives the item the key (0 clears it). Keys the tool bar gives work in
  // every window of the program; the standard keys only in the main window.
  void SetShortCut(QAction* item, TShortCut shortCut, bool everyWindow);
  // Takes the key from whichever item has it.
  void RemoveShortCut(TShortCut shortCut);
  // The item that has the key, or nullptr.
  QAction* ItemWithShortCut(TShortCut shortCut) const;

  // The power-user items are shown for a power user only; Delete Files
  // From Hard Disk while the user data folder has no "GrkHeb.Txt"; Test
  // Help Messages at developer level.
  void SetPowerUserOptions(bool powerUser);
  // The Customer File menu: shown with the bookkeeping client folder and
  // an accounting folder, captioned from message 210.
  void CustomInit(bool bookkeeping, bool accountingPathSet);

  // Every item (sub-menus' own actions included) in menu order.
  QList<QAction*> Items() const;

 private:
  QMenuBar* bar_;
  std::function<void(const QString&)> run_;
  std::map<QString, QAction*> items_;
  std::map<QString, QMenu*> menus_;
  std::array<QAction*, kLastMenuCommand + 1> byValue_{};
  std::array<int, kLastMenuCommand + 1> helpTopics_{};
  TButtonCommandList buttonCommands_;
  QList<QAction*> order_;
};
