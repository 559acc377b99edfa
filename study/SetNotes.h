#pragma once
// The Select Notes dialog: one tab per kind of module (only the kinds
// installed show), on each a check list of the modules the program offers
// and the kind's default module; Select Items opens the multi-select dialog
// on the list, Select All and Clear All tick or clear it. Leaving a tab, and
// leaving the dialog (OK and Exit alike: there is no cancel), writes the
// tab's choices into the catalogue and saves the desktop. The decisions are
// study/SetNotesRtns.h. GUI thread only.

#include <array>

#include "core/VBForms.h"
#include "study/SetNotesRtns.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabBar;
class TCheckListBox;
class TStaticText;

class TSelectNotes : public TForm {
 public:
  explicit TSelectNotes(QWidget* parent = nullptr);

  void FormKeyDown(int& key, int shiftState) override;
  // OK and Exit: the active tab's choices are written, the windows updated.
  void CmdExitClick();
  void CmdSelectItemsClick();

  QTabBar* PageControl() const { return tabs_; }
  TCheckListBox* NtsList() const { return list_; }
  QListWidget* DefaultNoteSet() const { return defaults_; }
  QPushButton* CmdExit() const { return cmdExit_; }
  // The logical tab shown (TNotesTab).
  int ActiveTab() const { return activeTab_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SelectItemChange();
  void SetDefaults();
  void ShowLists();
  void ReadLists();
  void ToggleCurrent();
  // Ticks or clears every module of the list.
  void CheckAll(Qt::CheckState state);

  QTabBar* tabs_ = nullptr;
  TStaticText* prompt_ = nullptr;
  TCheckListBox* list_ = nullptr;
  TStaticText* defaultLab_ = nullptr;
  QListWidget* defaults_ = nullptr;
  QPushButton* cmdSelectItems_ = nullptr;
  QPushButton* cmdSelectAll_ = nullptr;
  QPushButton* cmdClearAll_ = nullptr;
  QPushButton* cmdOk_ = nullptr;
  QPushButton* cmdExit_ = nullptr;
  QPushButton* cmdHelp_ = nullptr;

  std::array<bool, kNotesTabCount> present_{};
  std::array<QString, kNotesTabCount> captions_;
  int activeTab_ = -1;  // the tab whose lists are shown
  TNotesTabLists lists_;
  int listHeight_ = 0;
  bool filling_ = false;
};

// The main menu's Selection Preferences, over the main window.
void SelectNotes();
