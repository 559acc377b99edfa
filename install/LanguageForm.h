#pragma once
// The setup language form: the languages of the installer texts that this
// medium or installation can run in. With one language it need not be
// shown: closing it unseen applies that language. Closing it in any way
// applies the selected language once. Creating it raises the program's
// error when no installer texts can be found or loaded.

#include "core/VBForms.h"
#include "install/Language.h"

#include <QStringList>
#include <vector>

class QListWidget;
class QPlainTextEdit;
class QPushButton;

class TLanguage : public TForm {
 public:
  explicit TLanguage(QWidget* parent = nullptr);

  QListWidget* Languages() const { return list_; }
  QPushButton* CmdOK() const { return ok_; }
  QPlainTextEdit* Install() const { return install_; }
  int Count() const { return static_cast<int>(languages_.size()); }
  // Applies the selected language (once), as closing does; for a form that
  // is never shown.
  void Apply();

  void FormKeyDown(int& key, int shiftState) override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QListWidget* list_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPlainTextEdit* install_ = nullptr;
  std::vector<TInstallLanguage> languages_;
  QStringList lines_;
  bool done_ = false;
};
