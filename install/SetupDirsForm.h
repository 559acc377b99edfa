#pragma once
// The directory dialog of install mode: the program, user data and shared
// folders with Browse buttons, Set Default, the memory-stick choice,
// Continue and Exit Setup. Every decision is made by install/SetupDirs.h;
// leaving by Exit (or Esc) clears SetupOK. A program run with nobody to ask
// (the "Unattended" setting) takes the proposed folders at once.

#include "core/VBForms.h"
#include "install/SetupDirs.h"

class QCheckBox;
class TStaticText;
class QLineEdit;
class QPushButton;

class TSetupDirectory : public TForm {
 public:
  explicit TSetupDirectory(QWidget* parent = nullptr);

  QLineEdit* DirectoryName() const { return program_; }
  QLineEdit* DataDirectoryName() const { return data_; }
  QLineEdit* SharedDirectoryName() const { return shared_; }
  QCheckBox* MemoryStickInstall() const { return stick_; }
  QPushButton* CmdOK() const { return ok_; }
  QPushButton* CmdExit() const { return exit_; }
  QPushButton* CmdDefault() const { return default_; }
  // True once Continue accepted the folders (closing otherwise is Exit).
  bool Accepted() const { return accepted_; }

  void CmdDefaultClick();
  void CmdOKClick();
  void CmdExitClick();
  void FormKeyDown(int& key, int shiftState) override;

 private:
  void ProgramChanged();
  void StickClicked();
  void Browse(QLineEdit* edit);
  void Show(const TInstallFolders& folders);

  QLineEdit* program_ = nullptr;
  QLineEdit* data_ = nullptr;
  QLineEdit* shared_ = nullptr;
  QCheckBox* stick_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* exit_ = nullptr;
  QPushButton* default_ = nullptr;
  TStaticText* status_ = nullptr;
  QString defaultDataPath_;
  bool showing_ = false;
  bool accepted_ = false;
};
