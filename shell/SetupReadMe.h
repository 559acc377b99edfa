#pragma once
// The read-me of the installed version: the program folder's "WhatsNew." +
// language code in a read-only box in the fixed font at 9 points, with OK
// and Print. Without a read-me for the language the form closes by itself
// as soon as it is shown, without an error. Print hands every line to the
// printer's line report once. Enter and Esc press OK.

#include "core/VBForms.h"

class QPlainTextEdit;
class QPushButton;

class TSetupReadMe : public TForm {
 public:
  explicit TSetupReadMe(QWidget* parent = nullptr);

  QPlainTextEdit* ReadMe() const { return text_; }
  QPushButton* CmdOK() const { return ok_; }
  QPushButton* CmdPrint() const { return print_; }
  // False when the read-me could not be loaded (the form closes at once).
  bool Loaded() const { return loaded_; }

  void FormKeyDown(int& key, int shiftState) override;

 private:
  void CmdPrintClick();

  QPlainTextEdit* text_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* print_ = nullptr;
  bool loaded_ = false;
};
