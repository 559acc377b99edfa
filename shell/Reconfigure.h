#pragma once
// Reconfigure: resets the program to its default configuration and keeps
// the additional module folders that the module scan takes in besides the
// program's own folders (shell/Configur.h keeps the list in User.Ini). OK
// stores the list and resets the program without asking, which closes it;
// Exit leaves without storing. The folder controls are enabled once
// Advanced is pressed, or from the start when the list is not empty.
// Shown modally. GUI thread only.

#include <functional>

#include "core/VBForms.h"

class QComboBox;
class QGroupBox;
class QListWidget;
class QPushButton;

class TReconfigure : public TForm {
 public:
  explicit TReconfigure(QWidget* parent = nullptr);

  void CmdOKClick();
  void CmdAddClick();
  void CmdDeleteClick();
  void CmdBrowseClick();
  void SetAdvanced(bool on);
  void FormKeyDown(int& key, int shiftState) override;

  // What OK does once the list is stored (the program's reset unless a
  // test replaces it).
  std::function<void()> resetProgram;

  QListWidget* DirectoryList() const { return list_; }
  QComboBox* Directory() const { return directory_; }
  QPushButton* CmdAdvanced() const { return advancedButton_; }
  QPushButton* CmdDelete() const { return delete_; }
  QGroupBox* Advanced() const { return advanced_; }

 private:
  QGroupBox* advanced_ = nullptr;
  QListWidget* list_ = nullptr;
  QComboBox* directory_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* exit_ = nullptr;
  QPushButton* help_ = nullptr;
  QPushButton* advancedButton_ = nullptr;
  QPushButton* add_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* browse_ = nullptr;
};
