#pragma once
// The "Select Tool" dialog: at the developer level it lists the tools of
// the catalogue ("n name", the display name without a leading "*") with
// Compile Notes selected; OK closes it and opens the System Tools dialog
// for the chosen tool. Below the developer level the list is empty and OK
// only closes it. GUI thread only.

#include <QStringList>

#include "core/VBForms.h"

class QListWidget;
class QPushButton;

// The lines the tool list shows (empty below the developer level).
QStringList SelectToolLines();

class TSelectTool : public TForm {
 public:
  explicit TSelectTool(QWidget* parent = nullptr);

  QListWidget* ToolList() const { return toolList_; }
  QPushButton* CmdOK() const { return cmdOk_; }

  // Closes the dialog and shows the System Tools dialog for the selected
  // tool (with `defaultBible`, the default Bible's note pointer).
  void CmdOKClick();
  void FormKeyDown(int& key, int shiftState) override;

 private:
  QListWidget* toolList_ = nullptr;
  QPushButton* cmdOk_ = nullptr;
  QPushButton* cmdExit_ = nullptr;
  QPushButton* cmdHelp_ = nullptr;
};
