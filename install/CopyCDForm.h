#pragma once
// Copy to Hard Disk: lists what the program medium offers (install/CopyCD.h)
// and copies the chosen item, or all of them, into the shared data folder.
// Copying everything without interruption turns the start's scan for the
// program medium off ("ScanForQelCD" = "0"); Exit during a copy-all stops
// it and leaves the scan on, as does an item that could not be copied.
// With nothing to copy the form closes at once and tells its opener
// (nothingToCopy), which disables the menu command. Shown modally by the
// Tools command, or in automatic mode by the start. GUI thread only.

#include <functional>
#include <memory>

#include "core/VBForms.h"
#include "install/CopyCD.h"

class QCheckBox;
class QListWidget;
class QPushButton;
class TStaticText;

class TCopyCD : public TForm {
 public:
  // `offerAudioBible`: the audio Bible of a medium is offered too (the
  // user configuration's InstallAudioCD2HD).
  explicit TCopyCD(QWidget* parent = nullptr, bool offerAudioBible = false);
  ~TCopyCD() override;

  // Automatic mode: copy everything listed once the form is shown.
  void FormAutoRunOnFormShow();

  void CmdCopyClick();
  void CmdExitClick();
  void FormKeyDown(int& key, int shiftState) override;

  // Told when the medium offers nothing to copy.
  std::function<void()> nothingToCopy;
  // Opens the library selection preferences (the Select box).
  std::function<void()> selectPreferences;

  QListWidget* Selection() const { return selection_; }
  QCheckBox* CmdCopyAll() const { return copyAll_; }
  QPushButton* CmdCopy() const { return copy_; }
  QString StatusText() const;

 protected:
  // Closing the window while a copy runs stops it as Exit does.
  void closeEvent(QCloseEvent* event) override;

 private:
  // True when the item was copied.
  bool CopyItem(int row);
  // The row the reader chose; -1 for none.
  int SelectedRow() const;
  void ShowFreeSpace();

  QString target_;
  TCopyCDTexts texts_;
  std::unique_ptr<TMediumCopy> copier_;
  bool exit_ = false;
  bool copying_ = false;
  QListWidget* selection_ = nullptr;
  QCheckBox* copyAll_ = nullptr;
  QCheckBox* select_ = nullptr;
  QCheckBox* copyCD_ = nullptr;
  QPushButton* copy_ = nullptr;
  QPushButton* exitButton_ = nullptr;
  QPushButton* help_ = nullptr;
  TStaticText* status_ = nullptr;
  TStaticText* fileBeingCopied_ = nullptr;
};
