#pragma once
// Test Help Messages, a developer's dialog: the tester steps through the help
// topics, opens each and marks it passed or failed; the failed ones are kept
// in Help.Err. It also runs the obsolete check over the program's sources and
// writes the help-id header. GUI thread only.

#include "core/VBForms.h"

class QListWidget;
class QPushButton;
class TStaticText;

class TTestLumveraHelps : public TForm {
 public:
  explicit TTestLumveraHelps(QWidget* parent = nullptr);

  QListWidget* HelpsToTest() const { return helps_; }
  QListWidget* DefectiveHelps() const { return defective_; }
  QString ProgressText() const;
  QPushButton* CmdObsolete() const { return cmdObsolete_; }

  void CmdTestClick();
  void CmdPassClick();
  void CmdFailClick();
  void CmdObsoleteClick();
  void CmdExitClick();
  void FormKeyDown(int& key, int shiftState) override;

 private:
  void ShowProgress();

  QListWidget* helps_ = nullptr;
  QListWidget* defective_ = nullptr;
  TStaticText* progress_ = nullptr;
  QPushButton* cmdTest_ = nullptr;
  QPushButton* cmdPass_ = nullptr;
  QPushButton* cmdFail_ = nullptr;
  QPushButton* cmdObsolete_ = nullptr;
  QPushButton* cmdHjp_ = nullptr;
  QPushButton* cmdHelp_ = nullptr;
  QPushButton* cmdExit_ = nullptr;
};
