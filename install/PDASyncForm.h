#pragma once
// The PDA Hotsync dialog: the modules to be on the handheld device, chosen
// on one page per kind and gathered on the configuration page; the storage
// folder of the device that takes the data; Install, Uninstall, Update
// Program and Get Logs. The work is install/PDASync.h's. GUI thread only.

#include "core/VBForms.h"
#include "install/PDASync.h"

class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;
class TStaticText;

class TPDAHotsync : public TForm {
 public:
  explicit TPDAHotsync(QWidget* parent = nullptr);

  // The pages in order: configuration, Bibles, commentaries, books,
  // lexicons, dictionaries, cross references.
  enum TPage {
    kConfiguration,
    kBibles,
    kCommentaries,
    kBooks,
    kLexicons,
    kDictionaries,
    kCrossReferences,
    kPageCount
  };

  QTabWidget* PageControl() const { return pages_; }
  QListWidget* Configuration() const { return configuration_; }
  QListWidget* Destination() const { return destination_; }
  QListWidget* CheckList(TPage page) const { return checkLists_[page]; }
  QPushButton* CmdInstall() const { return cmdInstall_; }
  QPushButton* CmdUninstall() const { return cmdUninstall_; }
  QPushButton* CmdUpdatePgm() const { return cmdUpdatePgm_; }
  QPushButton* CmdGetLogs() const { return cmdGetLogs_; }
  TPDATransfer& Transfer() { return transfer_; }

  void PageControlChange();
  void DestinationClick();
  void CmdInstallClick();
  void CmdUninstallClick();
  void CmdUpdatePgmClick();
  void CmdGetLogsClick();
  void FormKeyDown(int& key, int shiftState) override;

 protected:
  // While a command works the dialog stays open: its status line and
  // progress bar are the only sign of the work, which goes on to its end.
  void closeEvent(QCloseEvent* event) override;

 private:
  // The controls that wait while a piece of work runs.
  TControlsWait Working();

  void ApplyTexts();
  void LoadModulePages();
  void LoadDestinations();
  void UpdateStatus(const QString& text);
  void ShowPage(TPage page);

  TPDATransfer transfer_;
  QTabWidget* pages_ = nullptr;
  QListWidget* configuration_ = nullptr;
  QListWidget* destination_ = nullptr;
  QListWidget* checkLists_[kPageCount] = {};
  TStaticText* configurationLab_ = nullptr;
  TStaticText* destinationLab_ = nullptr;
  TStaticText* commandStatus_ = nullptr;
  QProgressBar* progressBar_ = nullptr;
  QPushButton* cmdUninstall_ = nullptr;
  QPushButton* cmdGetLogs_ = nullptr;
  QPushButton* cmdUpdatePgm_ = nullptr;
  QPushButton* cmdInstall_ = nullptr;
  QPushButton* cmdCleanup_ = nullptr;
  QPushButton* cmdExit_ = nullptr;
  QPushButton* cmdHelp_ = nullptr;
  bool working_ = false;
};
