#pragma once
// The multi-select dialog: the items of a caller's check list in two plain
// lists, those not chosen and those chosen, moved between them by a click
// or Space (an accessible way to tick a check list). OK sets the caller's
// check marks from the chosen list; Exit leaves them alone. The lists are
// TMultiSelectLists (core/MultiSelLists.h). GUI thread only.

#include <cstdint>

#include "core/MultiSelLists.h"
#include "core/VBForms.h"

class QListWidget;
class QPushButton;
class TCheckListBox;
class TStaticText;

class TMultiSelect : public TForm {
 public:
  explicit TMultiSelect(QWidget* parent = nullptr);

  // Reads the check list (not owned; it must outlive the dialog) and the
  // captions of message `messageId` (caption, the two list labels). An id
  // that is no selection message is reported and the dialog works on.
  // `multi`: any number of items may be chosen, else at most one.
  void FormInit(TCheckListBox* checkList, int messageId, bool multi);

  uint8_t HelpTopic() const { return helpTopic_; }
  QListWidget* SelectFrom() const { return from_; }
  QListWidget* Selected() const { return selected_; }
  QPushButton* CmdOK() const { return cmdOk_; }

  void CmdOKClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Show();
  void Choose(bool toSelected);

  TStaticText* fromLab_ = nullptr;
  QListWidget* from_ = nullptr;
  TStaticText* selectedLab_ = nullptr;
  QListWidget* selected_ = nullptr;
  QPushButton* cmdOk_ = nullptr;
  QPushButton* cmdExit_ = nullptr;
  QPushButton* cmdHelp_ = nullptr;

  TCheckListBox* checkList_ = nullptr;
  uint8_t helpTopic_ = 0;
  TMultiSelectLists lists_;
};

// Shows the multi-select dialog over the check list, modally, above `owner`
// (the main window when null). True when OK set the check marks.
bool DoCheckList(TCheckListBox* checkList, int messageId, bool multi, QWidget* owner);
