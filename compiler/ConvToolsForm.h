#pragma once
// The "Conversion Tools" dialog (Edit > Conversion Tools): every user picks a
// conversion tool, its input, output and parameters, and OK runs the tool
// through an automatic System Tools run per input file (entry 0 takes a
// file pattern); the tool's error log is then shown in the editor. What each
// entry offers and what follows a run are decided by compiler/ConvTools.h.
// GUI thread only.

#include <QStringList>

#include "core/VBForms.h"

class QComboBox;
class QListWidget;
class QPushButton;
class TStaticText;

class TConversionTools : public TForm {
 public:
  explicit TConversionTools(QWidget* parent = nullptr);

  QListWidget* Tools() const { return tools_; }
  QComboBox* InputFile() const { return inputFile_; }
  QComboBox* OutputFile() const { return outputFile_; }
  QComboBox* Parms() const { return parms_; }
  QPushButton* CmdOK() const { return cmdOk_; }
  QPushButton* CmdBrowseInput() const { return cmdBrowseInput_; }
  QPushButton* CmdBrowseOutput() const { return cmdBrowseOutput_; }

  // The selected entry (-1 when none).
  int ToolList() const;
  void ToolsClick();
  void CmdBrowseInputClick();
  void CmdBrowseOutputClick();
  // Runs the chosen tool over every input pair, shows the collected HTML
  // conversion log and closes the dialog.
  void CmdOKClick();
  // One automatic run of the entry's tool over the boxes; False stops a
  // multi-file run.
  bool ExecCommand(int entry);
  void FormKeyDown(int& key, int shiftState) override;

 private:
  void EnableBox(QComboBox* box, bool on);

  QListWidget* tools_ = nullptr;
  QComboBox* inputFile_ = nullptr;
  QComboBox* outputFile_ = nullptr;
  QComboBox* parms_ = nullptr;
  QList<TStaticText*> labels_;  // tools, input, output, parms
  QPushButton* cmdBrowseInput_ = nullptr;
  QPushButton* cmdBrowseOutput_ = nullptr;
  QPushButton* cmdOk_ = nullptr;
  QPushButton* cmdExit_ = nullptr;
  QPushButton* cmdHelp_ = nullptr;
  QStringList htmlLog_;
};
