#pragma once
// The screen-reader read-me: what the program's screen-reader mode does (the
// program folder's "VIReadMe." + language code, the English one when that
// is missing) and a check box that switches the mode on or off. A catalogue
// rebuild shows it when the mode is on. It stays on top and keeps its size.
// OK (Enter, Esc) stores the check box's choice in User.Ini.

#include <QSize>

#include "core/VBForms.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

class TVIForm : public TForm {
 public:
  explicit TVIForm(QWidget* parent = nullptr);

  QPlainTextEdit* VIText() const { return text_; }
  QCheckBox* VISupport() const { return support_; }
  QPushButton* CmdOK() const { return ok_; }

  void FormKeyDown(int& key, int shiftState) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void CmdOKClick();

  QPlainTextEdit* text_ = nullptr;
  QCheckBox* support_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* help_ = nullptr;
  QSize size_;
};

// The read-me file shown: HDPath + "VIReadMe." + the language code, or
// HDPath + "VIReadMe.Eng" when that file does not exist.
QString VIReadMeFileName();
