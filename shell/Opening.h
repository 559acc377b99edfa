#pragma once
// The opening screen: the licence agreement that the start shows until the
// user has accepted it once. Accept remembers that in User.Ini and lets the
// start go on; Reject (or closing the screen) ends the start without the
// generic failure message, so the next start asks again. Print Tutorial
// opens the tutorial's help topic. All texts come from the message file.

#include <cstdint>

#include "core/VBForms.h"

class QPlainTextEdit;
class QPushButton;

// The read-me boxes of the start's screens read in the display font, no
// larger than 12 points, in the standard font's face.
constexpr int32_t kReadMeFontSizeLimit = 12;
void PrepareReadMeBox(QPlainTextEdit* box);

class TOpenscr : public TForm {
 public:
  explicit TOpenscr(QWidget* parent = nullptr);

  QPlainTextEdit* TxtBox() const { return text_; }
  QPushButton* CmdAccept() const { return accept_; }
  QPushButton* CmdReject() const { return reject_; }
  QPushButton* CmdTutorial() const { return tutorial_; }

  // True once Accept was pressed.
  bool Accepted() const { return accepted_; }

  // Shows the screen modally; True when the user accepted.
  static bool Run(QWidget* parent);

 private:
  void CmdAcceptClick();
  void CmdRejectClick();

  QPlainTextEdit* text_ = nullptr;
  QPushButton* accept_ = nullptr;
  QPushButton* reject_ = nullptr;
  QPushButton* tutorial_ = nullptr;
  bool accepted_ = false;
};
