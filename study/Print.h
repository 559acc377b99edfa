#pragma once
// The printer options dialog ("Print"): what to print (range or verse list,
// versions, notes and lexicons, page title, paragraph style) and where (the printer, the
// clipboard, or an RTF or HTML file). It is opened from the main window's
// Print command and a text window's Print Window command; OK runs the print
// job (display/PrintJob.h) and closes unless the job reported an error. The
// main window remembers the destination, spacing, columns, copies, file and
// the modules its Print chose.
// GUI thread only.

#include <QString>
#include <array>
#include <cstdint>

#include "core/QelTypes.h"
#include "core/VBForms.h"
#include "display/PrintJob.h"

class QCheckBox;
class QComboBox;
class QLabel;
class TCheckListBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TMdiChild;

class TPrinter : public TForm {
 public:
  explicit TPrinter(QWidget* parent = nullptr);

  // Fills the dialog for a kind of print (TPrintKind); `module` is the
  // window's module (its versions: it and the alternate versions), of the
  // note type `moduleType` (a search window may list a commentary's notes).
  void FormInit(uint8_t kind, const TAltVersion& altVersions, uint8_t displayFlags,
                const TVerseListArray& verseList, const QString& pageTitle, const QString& rangeText,
                int32_t module, uint8_t moduleType = VSN);

  // The choices as the boxes show them.
  TPrintChoices Choices() const;
  // Runs the job; the dialog closes unless it reported an error.
  void CmdOkClick();
  // Ctrl+Tab and Ctrl+Shift+Tab turn the pages; then the dialogs' keys.
  void FormKeyDown(int& key, int shiftState) override;

  QRadioButton* Destination(uint8_t which) const { return destinations_[which]; }
  QCheckBox* HtmlFormat() const { return html_; }
  QCheckBox* SplitFile() const { return split_; }
  QComboBox* FileName() const { return file_; }
  QComboBox* Range() const { return range_; }
  QComboBox* PageTitle() const { return title_; }
  TCheckListBox* ModuleList(uint8_t list) const { return lists_[list]; }

 private:
  void ApplyRules();
  uint8_t CheckedDestination() const;
  void LoadCaptions();
  void Browse();
  void SetRange();
  // The checked lines of a module list.
  QStringList CheckedLines(uint8_t list) const;

  uint8_t kind_ = pkMain;
  int32_t module_ = -1;
  uint8_t moduleType_ = VSN;
  TAltVersion altVersions_;
  uint8_t displayFlags_ = 0;
  TVerseListArray verseList_;

  QTabWidget* pages_ = nullptr;
  QCheckBox* twoColumns_ = nullptr;
  QCheckBox* doubleSpace_ = nullptr;
  QCheckBox* alternates_ = nullptr;
  QCheckBox* verseListBox_ = nullptr;
  QCheckBox* paragraphMode_ = nullptr;
  QCheckBox* exegesis_ = nullptr;
  QCheckBox* verseText_ = nullptr;
  QCheckBox* verseTextWithNotes_ = nullptr;
  QCheckBox* verseNotes_ = nullptr;
  QCheckBox* crossReferences_ = nullptr;
  QCheckBox* html_ = nullptr;
  QCheckBox* split_ = nullptr;
  QComboBox* title_ = nullptr;
  QLabel* rangeLabel_ = nullptr;
  QComboBox* range_ = nullptr;
  QSpinBox* copies_ = nullptr;
  QRadioButton* destinations_[3] = {};
  QComboBox* file_ = nullptr;
  QPushButton* browse_ = nullptr;
  QPushButton* setRange_ = nullptr;
  std::array<TCheckListBox*, kPrintModuleLists> lists_{};
};

// The main window's Print: the dialog over the program's verse list.
void PrintFromMainWindow();
// A text window's Print Window.
void PrintWindow(TMdiChild& window);
// Installs Print Window in the text windows' services.
void InstallPrintDialog();
