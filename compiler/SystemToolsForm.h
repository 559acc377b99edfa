#pragma once
// The "System Tools" dialog: the boxes, status line and on-screen log of the
// run context (compiler/SystemTools.h), which does all the work. A caller
// creates it, calls FormInit for a tool and shows it modally (ShowForm);
// with an automatic run it presses OK by itself once shown and closes after
// the run. OK and Exit are disabled while a tool runs; Cancel stays
// available, and a second Cancel closes the dialog. GUI thread only.

#include "compiler/SystemTools.h"
#include "core/VBForms.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TStaticText;

class TSystemToolsForm : public TForm, public TSystemToolsView {
 public:
  explicit TSystemToolsForm(QWidget* parent = nullptr);
  ~TSystemToolsForm() override;

  // Prepares a run of `tool` with the default Bible's note pointer.
  void FormInit(int tool, int32_t defaultBible, bool autoRun);

  TSystemTools& Tools() { return tools_; }
  QComboBox* SourcePath() const { return sourcePath_; }
  QComboBox* DestinationPath() const { return destinationPath_; }
  QLineEdit* WorkingPath() const { return workingPath_; }
  QComboBox* ControlParms() const { return controlParms_; }
  QComboBox* ControlPath() const { return controlPath_; }
  QPlainTextEdit* SystemLog() const { return systemLog_; }
  TStaticText* RunStatus() const { return runStatus_; }
  QPushButton* CmdOK() const { return cmdOk_; }
  QPushButton* CmdCancel() const { return cmdCancel_; }
  QPushButton* CmdExit() const { return cmdExit_; }

  void CmdOKClick();
  void CmdCancelClick();
  void CmdExitClick();
  void FormKeyDown(int& key, int shiftState) override;
  // While a tool runs: Cancel, and the dialog stays.
  void reject() override;

  // TSystemToolsView
  void ShowStatus(const QString& line) override;
  void ShowLog(const QStringList& lines) override;
  void ProcessMessages() override;
  void SetRunning(bool running) override;
  void CloseDialog() override;
  void ShowBoxes() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void AutoRunLayout();
  void TakeBoxes();

  QComboBox* sourcePath_ = nullptr;
  QComboBox* destinationPath_ = nullptr;
  QLineEdit* workingPath_ = nullptr;
  QComboBox* controlParms_ = nullptr;
  QComboBox* controlPath_ = nullptr;
  QList<QWidget*> labels_;
  TStaticText* runStatus_ = nullptr;
  QPlainTextEdit* systemLog_ = nullptr;
  QPushButton* cmdOk_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
  QPushButton* cmdHelp_ = nullptr;
  QPushButton* cmdExit_ = nullptr;
  bool running_ = false;
  bool autoRunPosted_ = false;
  bool closing_ = false;
  TSystemTools tools_{this};
};
