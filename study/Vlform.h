#pragma once
// The verse list file dialog: Import Verse List reads a file into the
// user's verse list (appended or replacing it), Export Verse List writes
// the user's list (or, when that is empty, the list of the last search) to
// a file (appended or replacing it). The file work is study/VerseListRtns.h.
// GUI thread only.

#include <QString>
#include <functional>

#include "core/VBForms.h"

class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class TStaticText;

// What the dialog needs of the main window.
struct TVerseListShell {
  QString lastSearchText;  // the title of the last search's list
  // The verse list window's caption after an import (the file's name).
  std::function<void(const QString& title)> setVerseListTitle;
  // Shows the loaded list (View Verse List).
  std::function<void()> viewVerseList;
};

class TVL : public TForm {
 public:
  explicit TVL(QWidget* parent = nullptr);

  // Export (True) or import. With `showAfterImport` the list loaded is shown
  // (the main menu's command; the verse list editor loads without showing).
  void CreateFormInit(bool exportList, bool showAfterImport, TVerseListShell shell);

  void CmdOkClick();
  void CmdBrowseClick();
  void FormKeyDown(int& key, int shiftState) override;

  QComboBox* FileName() const { return fileName_; }
  QRadioButton* Append() const { return append_; }
  QRadioButton* Replace() const { return replace_; }
  QPushButton* CmdOk() const { return cmdOk_; }

 private:
  void FileNameChange();

  TStaticText* fileNameLab_ = nullptr;
  QComboBox* fileName_ = nullptr;
  QPushButton* cmdBrowse_ = nullptr;
  QGroupBox* action_ = nullptr;
  QRadioButton* replace_ = nullptr;
  QRadioButton* append_ = nullptr;
  QPushButton* cmdOk_ = nullptr;
  QPushButton* cmdExit_ = nullptr;
  QPushButton* cmdHelp_ = nullptr;

  bool export_ = false;
  bool showAfterImport_ = false;
  int helpTopic_ = 0;
  TVerseListShell shell_;
};

// The main menu's Import Verse List and Export Verse List, and the verse
// list editor's Load and Save.
void ImportVerseListFile(QWidget* parent, bool showAfterImport, const TVerseListShell& shell);
void ExportVerseListFile(QWidget* parent, const TVerseListShell& shell);
