#pragma once
// The Backup dialog: the user picks one module, a target folder, a format
// and, for modules kept as note files, a range of notes; OK writes that
// module as an archive into the folder (install/Backup.h does the work).
// The format and "Show Text Modules Only" are kept for the rest of the run,
// the folder in the main window's default folder slot 1. GUI thread only.

#include <QStringList>

#include "core/VBForms.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class TStaticText;

class TBackup : public TForm {
 public:
  explicit TBackup(QWidget* parent = nullptr);

  QListWidget* NoteNames() const { return noteNames_; }
  QComboBox* Directory() const { return directory_; }
  QLineEdit* RangeText() const { return rangeText_; }
  QRadioButton* CompressOK() const { return compressOn_; }
  QRadioButton* CompressOff() const { return compressOff_; }
  QRadioButton* InternetFormat() const { return internet_; }
  QCheckBox* ShowTextModules() const { return textOnly_; }
  QPushButton* CmdOK() const { return cmdOk_; }
  QPushButton* CmdSetRange() const { return cmdSetRange_; }

  void CmdOKClick();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildList();
  void NoteNamesClick();
  void DirectoryChange();
  void CmdBrowseClick();
  void CmdSetRangeClick();
  void SetRunning(bool running);

  QListWidget* noteNames_ = nullptr;
  QStringList spellingEntries_;
  QString writtenText_;      // told when a backup is written; "%1": its volumes
  QString givenUpText_;      // told when the user gave up for want of a blank disk
  QString startFolderText_;  // told for a folder the start installs from; "%1": the folder
  QComboBox* directory_ = nullptr;
  QLineEdit* rangeText_ = nullptr;
  TStaticText* rangeTitle_ = nullptr;
  QRadioButton* compressOn_ = nullptr;
  QRadioButton* compressOff_ = nullptr;
  QRadioButton* internet_ = nullptr;
  QCheckBox* textOnly_ = nullptr;
  QPushButton* cmdOk_ = nullptr;
  QPushButton* cmdExit_ = nullptr;
  QPushButton* cmdHelp_ = nullptr;
  QPushButton* cmdBrowse_ = nullptr;
  QPushButton* cmdSetRange_ = nullptr;
  TStaticText* directoryLabel_ = nullptr;
};
