#pragma once
// What every main-menu command does: one table maps each item's component
// name to its action. The menu, the tool bar buttons and the main window's
// reopen messages all run commands through RunMenuCommand, so a command
// behaves the same wherever it is started.
//
// A command whose dialog belongs to a part of the program this version does
// not have yet keeps its item, enabled, and says so when chosen: a box "<item>
// is not available in this version." (MenuCommandWaits tells which). The
// part that brings the dialog adds its action to the table and nothing else
// changes. Items are disabled only by the menu's own rules (a missing maps
// module, no audio drivers, no handheld connection ...), which
// ApplyStartMenuRules sets during the start.
//
// GUI thread only.

#include <QString>

class QObject;
class TMdiForm;

// Who started a command: the menu (no tool bar button) or a tool bar button.
struct TCommandSource {
  QObject* sender = nullptr;
  bool fromToolBar = false;
};

// Runs the command of the item `name` as a click of it. Unknown names do
// nothing.
void RunMenuCommand(TMdiForm& main, const QString& name, const TCommandSource& source = {});
// The same for a command value 1..109.
void RunMenuCommand(TMdiForm& main, int value, const TCommandSource& source = {});

// True for every item the table knows (every command item of the menu).
bool MenuCommandHasAction(const QString& name);
// True when the command waits for a part of the program not in this version.
bool MenuCommandWaits(const QString& name);
// The text of the box such a command shows.
QString NotAvailableText(const QString& caption);

// The rules for items that start hidden, disabled or checked, applied at the
// points of the start where their facts are known: before the engine starts
// (the developer items, Module Status) and after the captions are loaded
// (What is New, Hall of Shame, the handheld and CD items, Test Video
// Adapter, Maps, the audio items, the tiling checks).
void ApplyEarlyMenuRules(TMdiForm& main);
void ApplyStartMenuRules(TMdiForm& main);
// The Audio menu's reading items are enabled exactly when an audio module is
// registered; under Wine the Audio menu is hidden.
void AudioEnableMenu(TMdiForm& main);

// The Reset Program command: asks first when started by the user (a
// sender); then the program resets its settings and closes, and the next
// start rebuilds everything.
void ResetProgram(bool askFirst);
