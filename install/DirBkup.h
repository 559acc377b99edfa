#pragma once
// The Backup Directory Tree dialog: the user picks a source and a target
// folder, Start compares the two trees into the command file, Edit shows the
// file in the editor (the dialog opens again when the editor closes) and
// Execute carries it out. install/QelBkUp.h does the work. GUI thread only.

#include "core/VBForms.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class TStaticText;

class TDirectoryBackup : public TForm {
 public:
  explicit TDirectoryBackup(QWidget* parent = nullptr);

  QComboBox* SourceDirectory() const { return source_; }
  QComboBox* TargetDirectory() const { return target_; }
  QCheckBox* QuickCheck() const { return quick_; }
  QPushButton* CmdStart() const { return cmdStart_; }
  QPushButton* CmdEdit() const { return cmdEdit_; }
  QPushButton* CmdExec() const { return cmdExec_; }

  void CmdStartClick();
  void CmdEditClick();
  void CmdExecClick();
  void CmdCancelClick();
  void FormKeyDown(int& key, int shiftState) override;

 protected:
  // While the trees are compared or the commands carried out the dialog
  // stays open: the work goes on to its end, and its status line is the only
  // sign of it.
  void closeEvent(QCloseEvent* event) override;

 private:
  // The controls that wait while a piece of work runs.
  TControlsWait Working();

  void PickFolder(QComboBox* box);
  void RecordHistories();
  void ShowStatus(const QString& text);

  QComboBox* source_ = nullptr;
  QComboBox* target_ = nullptr;
  QCheckBox* quick_ = nullptr;
  TStaticText* status_ = nullptr;
  QPushButton* cmdSetSource_ = nullptr;
  QPushButton* cmdSetTarget_ = nullptr;
  QPushButton* cmdStart_ = nullptr;
  QPushButton* cmdEdit_ = nullptr;
  QPushButton* cmdExec_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
  QPushButton* cmdHelp_ = nullptr;
  QString commandFile_;
  bool working_ = false;
};
