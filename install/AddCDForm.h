#pragma once
// Add Supplementary Material: finds a supplementary medium
// (install/AddCD.h), lists its archives and installs the chosen ones into
// the shared data folder. Started from the running program, an install
// ends with a warning and the program closes, so that the next start takes
// the new modules in. GUI thread only.

#include <functional>
#include <vector>

#include "core/VBForms.h"
#include "install/AddCD.h"

class QCheckBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class TStaticText;

// Looks for a supplementary medium and shows TAddCD for it; when none is
// found asks whether to look again (No ends). `mainWindow` is the running
// program's main window, or nullptr during the start; with it the open
// modules are closed first.
void AddSupplementaryMaterial(const QString& detail, QWidget* mainWindow);

// Finds a medium and asks for each in turn whether to take it; the first
// Yes makes its root the source folder. True when one was taken.
bool CheckForSupplementaryCD(QString& sourceFolder);

class TAddCD : public TForm {
 public:
  TAddCD(const QString& sourceFolder, QWidget* mainWindow, QWidget* parent = nullptr);

  void CmdCopyClick();
  void CmdBrowseClick();
  void CmdExitClick();
  void FormKeyDown(int& key, int shiftState) override;

  // Asks for a folder when Browse finds no medium (the folder picker
  // unless replaced).
  std::function<bool(QString& folder)> chooseFolder;

  QListWidget* Selection() const { return selection_; }
  QCheckBox* CmdCopyAll() const { return copyAll_; }
  QPushButton* CmdCopy() const { return copy_; }
  QPushButton* CmdBrowse() const { return browse_; }
  QString DescriptionText() const;
  bool Installed() const { return installed_; }

 private:
  void FillControls();
  bool InstallItem(int row);
  void WaitForProgramMedium();

  QString source_;
  QWidget* mainWindow_ = nullptr;
  QString freeLead_;
  QString audioItem_;
  std::vector<TSupplementaryItem> items_;
  bool installed_ = false;
  bool finished_ = false;
  QListWidget* selection_ = nullptr;
  QCheckBox* copyAll_ = nullptr;
  QPlainTextEdit* description_ = nullptr;
  TStaticText* status_ = nullptr;
  QPushButton* copy_ = nullptr;
  QPushButton* exit_ = nullptr;
  QPushButton* help_ = nullptr;
  QPushButton* browse_ = nullptr;
};
