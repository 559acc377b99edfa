#pragma once
// The Create Note Set dialog (Tools > Create User Material): makes a new
// plain note set, changes the description of one, renames one, or rebuilds
// its note map. It works on uncompiled sets only; every decision is a call
// into editor/CreateNotesRtns.h. Opening it closes every open module. GUI
// thread only; created by its caller and shown with ShowForm.

#include <QString>
#include <vector>

#include "core/QelTypes.h"
#include "core/VBForms.h"
#include "modules/NotesCtl.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

class TCreateNotes : public TForm {
 public:
  // `buttons`, when given, are the tool bar's buttons, whose links follow a
  // rename; they must outlive the dialog.
  explicit TCreateNotes(QWidget* parent = nullptr, std::vector<TButtons>* buttons = nullptr);

  void FormKeyDown(int& key, int shiftState) override;

  // The handlers, also driven by tests.
  void NoteNameClick();
  void NoteTypesClick();
  void AssociatedBibleVersionClick();
  void CmdOKClick();
  void CmdRenameClick();
  void CmdRebuildClick();

  void SetItemIndex(int32_t code);
  void LoadAssociatedModuleVersions(int32_t code);
  void SetDefaultNotePaths(int32_t code);
  QString GetModuleName();
  int32_t GetUserRadix() const;
  void SetRadix(int32_t value);

  TNoteControl Rec;
  int LastAssociatedIndex = -1;

  QTabWidget* PageControl = nullptr;
  QComboBox* NoteName = nullptr;
  QLineEdit* NoteTitle = nullptr;
  QLineEdit* NotePath = nullptr;
  QLabel* NotePathLab = nullptr;
  QLineEdit* NoteFontName = nullptr;
  QLineEdit* NoteFixedFontName = nullptr;
  QListWidget* NoteTypes = nullptr;
  QCheckBox* UseModuleFont = nullptr;
  QLabel* StatusUpDt = nullptr;
  QListWidget* AssociatedBibleVersion = nullptr;
  QComboBox* Language = nullptr;
  QLineEdit* NoteIndex = nullptr;
  QGroupBox* RadixLab = nullptr;
  std::vector<QRadioButton*> RadixButtons;  // 4, 5, 12, 25, 50, 250
  QCheckBox* BTOStrongsNumbers = nullptr;
  QCheckBox* BTOFootnotes = nullptr;
  QCheckBox* BTOVariantReadings = nullptr;
  QCheckBox* BTOCaseSensitive = nullptr;
  QCheckBox* BTOReverseDisplay = nullptr;
  QCheckBox* BTOLargeDatabase = nullptr;
  QCheckBox* BTOSmartScrolling = nullptr;
  QComboBox* ModuleAuthor = nullptr;
  QComboBox* ModuleCopyrightHolder = nullptr;
  QComboBox* ModuleCreator = nullptr;
  QLineEdit* ModuleCreationDatePlace = nullptr;
  QListWidget* ModuleCategories = nullptr;
  QLabel* ModuleCategoriesLab = nullptr;
  QLineEdit* RenameNote = nullptr;
  QPushButton* CmdRename = nullptr;
  QPushButton* CmdRebuild = nullptr;
  QPushButton* CmdOK = nullptr;
  QPushButton* CmdExit = nullptr;
  QPushButton* CmdHelp = nullptr;

 private:
  void BuildControls();
  void ReadCaptions();
  int32_t SelectedCode() const;
  std::vector<QCheckBox*> BibleTextBoxes() const;
  void SetFontClick(bool fixed);

  std::vector<TButtons>* buttons_;
};

// The built-in names offered as author, copyright holder and creator;
// "Unknown" is the default.
const QStringList& PublisherNames();
