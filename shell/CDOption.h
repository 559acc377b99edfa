#pragma once
// The CD options: which language groups of the program medium the module
// scan takes its modules from. A group can be chosen only when its folder
// is on the medium; the choice is kept in User.Ini (shell/Configur.h holds
// the decisions, this form only shows them). With a single group on the
// medium the form closes through OK by itself. Enter presses OK.

#include <array>

#include "core/VBForms.h"
#include "shell/Configur.h"

class QCheckBox;
class QPushButton;

class TCDOption : public TForm {
 public:
  explicit TCDOption(QWidget* parent = nullptr);

  // The group boxes in group order, named as their User.Ini keys.
  QCheckBox* GroupBox(int group) const { return boxes_[group]; }
  QPushButton* CmdOK() const { return ok_; }

  // Shows the form modally; the choice is made when it closes.
  static void Run(QWidget* parent);

 private:
  void CmdOKClick();

  std::array<QCheckBox*, kCDGroupCount> boxes_{};
  QPushButton* ok_ = nullptr;
  TCDGroupChoices choices_;
  bool accepted_ = false;
};
