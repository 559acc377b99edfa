#pragma once
// The Restore Backups dialog: the user picks a folder, sees the archives in
// it by title and restores one (at developer level also every one from the
// chosen line on). install/Restore.h does the work. GUI thread only.

#include <QStringList>

#include "core/VBForms.h"

class QComboBox;
class QListWidget;
class QPushButton;
class TStaticText;

class TRestr : public TForm {
 public:
  explicit TRestr(QWidget* parent = nullptr);

  QComboBox* Directory() const { return directory_; }
  QListWidget* TitleBox() const { return titleBox_; }
  QPushButton* CmdOK() const { return cmdOk_; }
  QPushButton* CmdRestoreAll() const { return cmdRestoreAll_; }
  TStaticText* Status() const { return status_; }
  // The archive files listed, parallel to the titles.
  QStringList Files() const { return files_; }

  void CmdOKClick();
  void CmdRestoreAllClick();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void DirectoryChange();
  void CmdBrowseClick();
  void SetRunning(bool running);
  // Restores the chosen line's archive; `volumes` receives the volumes read.
  bool RestoreChosen(QStringList* volumes);

  QComboBox* directory_ = nullptr;
  QListWidget* titleBox_ = nullptr;
  TStaticText* status_ = nullptr;
  TStaticText* directoryLabel_ = nullptr;
  QPushButton* cmdOk_ = nullptr;
  QPushButton* cmdExit_ = nullptr;
  QPushButton* cmdHelp_ = nullptr;
  QPushButton* cmdBrowse_ = nullptr;
  QPushButton* cmdRestoreAll_ = nullptr;
  QString freeSpaceText_;
  QString replaceQuestion_;  // "%1": the archive's title
  QString restoredText_;     // "%1": the archive's title
  QStringList files_;
  bool restored_ = false;
};
