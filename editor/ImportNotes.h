#pragma once
// The Import Module and Export Module dialog: moves the notes of a note set,
// lexicon or topics module between the module and plain text, in batch mode
// through the module's exchange file, otherwise one file per note. The work
// is editor/ImportNotesRtns.h; the dialog keeps the choices, the folder and
// range histories and the current folder (restored on Exit). GUI thread
// only; created by its caller and shown with ShowForm.

#include <QString>
#include <functional>

#include "core/VBForms.h"
#include "editor/ImportNotesRtns.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Runs the search ranges dialog (study/Setrange.h) modally over `range`
// with the Bible: True with the chosen range in `range` on OK. The ranges
// dialog lives in a window library above this one, so the program's start
// installs it; without it the dialog's Set Range is not offered (the range
// is typed).
using TRangeDialog = std::function<bool(QWidget* parent, QString& range, TNotePtr bible)>;
void InstallRangeDialog(TRangeDialog dialog);

class TImportNotes : public TForm {
 public:
  // importMode: True for Import Module, False for Export Module.
  explicit TImportNotes(bool importMode, QWidget* parent = nullptr);

  void FormKeyDown(int& key, int shiftState) override;

  // The handlers, also driven by tests.
  void IN_NameClick();
  void CmdOKClick();
  void CmdExitClick();
  // Set Range: the dialog hides while the ranges dialog runs on the range
  // text and the default Bible; a chosen range replaces the text.
  void CmdSetRangeClick();
  void DirectoryChange();

  QComboBox* IN_Name = nullptr;
  QComboBox* In_Directory = nullptr;
  QComboBox* IN_Range = nullptr;
  QLabel* IN_Prompt = nullptr;
  QGroupBox* IN_Action = nullptr;
  QCheckBox* IN_Append = nullptr;
  QCheckBox* IN_Sequence = nullptr;
  QCheckBox* IN_BatchMode = nullptr;
  QCheckBox* In_VerseList = nullptr;
  QCheckBox* UnicodeConversion = nullptr;
  QLineEdit* In_FromDate = nullptr;
  QLabel* In_FromDateLab = nullptr;
  QPushButton* CmdBrowse = nullptr;
  QPushButton* CmdSetRange = nullptr;
  QPushButton* CmdOK = nullptr;
  QPushButton* CmdExit = nullptr;
  QPushButton* CmdHelp = nullptr;

  // The choices remembered between openings.
  static bool ImportAppend;
  static bool ExportAppend;
  static bool ExportVerseList;
  static QString FromDate;

 private:
  void BuildControls();
  void SetVerseListOption();
  QString Folder() const;
  TNoteExchangeModule SelectedModule() const;

  bool import_;
  bool importedHighlightModule_ = false;
  QString openingFolder_;
};
