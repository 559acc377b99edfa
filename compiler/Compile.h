#pragma once
// The Compile Module dialog: a user compiles the note sets they keep
// themselves into compiled modules (compile mode, Edit > Compile Module) or
// checks them without compiling (check mode, Edit > Module Check). For each
// chosen set it writes a module definition and runs the System Tools
// dialog without interaction on "Compile Notes" or "*CheckNotes"; the
// errors of the runs are then shown in the editor. The check boxes and
// ForceCompile are kept for the program run (compiler/UsrTools.h). GUI
// thread only.

#include <QStringList>

#include "core/VBForms.h"

class QCheckBox;
class QListWidget;
class QPushButton;

class TCompileModule : public TForm {
 public:
  enum TMode { kCheck = 0, kCompile = 1 };

  explicit TCompileModule(QWidget* parent = nullptr);

  // Sets the mode and prepares the form; the caller shows it (ShowForm).
  void FormInit(TMode mode);

  QListWidget* ModuleName() const { return moduleName_; }
  QPushButton* CmdOK() const { return cmdOk_; }
  QCheckBox* Box(const char* name) const;

  void CmdOKClick();
  void CmdExitClick();
  void FormKeyDown(int& key, int shiftState) override;

 private:
  void SaveSettings();
  void SelectAllClick();
  QCheckBox* AddBox(const char* name, const char* caption);

  TMode mode_ = kCompile;
  QListWidget* moduleName_ = nullptr;
  QList<QCheckBox*> boxes_;
  QPushButton* cmdOk_ = nullptr;
  QPushButton* cmdExit_ = nullptr;
  QPushButton* cmdHelp_ = nullptr;
};
