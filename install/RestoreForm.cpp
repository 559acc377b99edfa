#include "install/RestoreForm.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

#include "core/Common.h"
#include "core/CommonGui.h"
#include "core/FormDefaults.h"
#include "core/IoLib.h"
#include "core/IoLibGui.h"
#include "core/KeyRtns.h"
#include "core/KeyRtnsGui.h"
#include "core/MdiLink.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/VCL_FM.h"
#include "core/WinSys.h"
#include "display/MdiCTL.h"
#include "install/Backup.h"
#include "install/Restore.h"

namespace {

constexpr uint8_t kHelpRestoreBackups = 89;
constexpr uint8_t kFolderHistory = 21;

bool AskForNextDisk(const QString&) {
  return QueryMessage(kQueryInsertNextBackupDisk);
}

}  // namespace

TRestr::TRestr(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("Restr"));
  const auto button = [this](const char* name, const char* caption) {
    return DialogButton(this, name, QLatin1String(caption));
  };
  auto* fileLabel = new TStaticText(QString(), this);
  fileLabel->setObjectName(QStringLiteral("FileLab"));
  titleBox_ = new QListWidget(this);
  titleBox_->setObjectName(QStringLiteral("TitleBox"));
  directoryLabel_ = new TStaticText(QString(), this);
  directoryLabel_->setObjectName(QStringLiteral("RS_DirectoryLab"));
  directory_ = new QComboBox(this);
  directory_->setObjectName(QStringLiteral("RS_Directory"));
  directory_->setEditable(true);
  status_ = new TStaticText(QString(), this);
  status_->setObjectName(QStringLiteral("Status"));
  cmdOk_ = button("CmdOK", "OK*");
  cmdOk_->setDefault(true);
  cmdExit_ = button("CmdExit", "Exit*");
  cmdHelp_ = button("CmdHelp", "Help*");
  cmdBrowse_ = button("CmdBrowse", "Browse*");
  cmdRestoreAll_ = button("CmdRestoreAll", "All");
  cmdRestoreAll_->setVisible(Userlevel(1));

  auto* grid = new QGridLayout(this);
  grid->addWidget(directoryLabel_, 0, 0);
  grid->addWidget(directory_, 1, 0);
  grid->addWidget(cmdBrowse_, 1, 1);
  grid->addWidget(fileLabel, 2, 0);
  grid->addWidget(titleBox_, 3, 0, 5, 1);
  grid->addWidget(cmdOk_, 3, 1);
  grid->addWidget(cmdExit_, 4, 1);
  grid->addWidget(cmdHelp_, 5, 1);
  grid->addWidget(cmdRestoreAll_, 6, 1);
  grid->addWidget(status_, 8, 0, 1, 2);
  SetTabOrder({directory_, cmdBrowse_, titleBox_, cmdOk_, cmdExit_, cmdHelp_, cmdRestoreAll_});

  setWindowTitle(GetMessage(kFormRestoreBackups));
  SetCaptionForLabel(directoryLabel_, GetMessage(0), directory_);
  SetCaptionForLabel(fileLabel, GetMessage(0), titleBox_);
  freeSpaceText_ = GetMessage(0);
  replaceQuestion_ = GetMessage(0);
  restoredText_ = GetMessage(0);
  ClearExcessMessageLines();
  SetFormDefaults(this);
  cmdOk_->setEnabled(false);
  KeyLoadComboBox(directory_, kFolderHistory, true);
  directory_->setCurrentText(BackupDefaultFolder());
  DirectoryChange();

  connect(directory_, &QComboBox::editTextChanged, this, &TRestr::DirectoryChange);
  connect(titleBox_, &QListWidget::itemSelectionChanged, this, [this] {
    cmdOk_->setEnabled(titleBox_->currentRow() >= 0 && titleBox_->currentItem()->isSelected());
  });
  connect(cmdBrowse_, &QPushButton::clicked, this, &TRestr::CmdBrowseClick);
  connect(cmdOk_, &QPushButton::clicked, this, &TRestr::CmdOKClick);
  connect(cmdRestoreAll_, &QPushButton::clicked, this, &TRestr::CmdRestoreAllClick);
  connect(cmdExit_, &QPushButton::clicked, this, &QWidget::close);
  connect(cmdHelp_, &QPushButton::clicked, this, [] { TB_Help(kHelpRestoreBackups); });
}

// The archives of the typed folder, one line each by title.
void TRestr::DirectoryChange() {
  titleBox_->clear();
  files_.clear();
  cmdOk_->setEnabled(false);
  const QString folder = MakePath(directory_->currentText().trimmed());
  if (folder.isEmpty() || !Directory_Exists(folder)) return;
  (void)ShowFreeSpace(status_, freeSpaceText_, folder);
  files_ = RestorableArchives(folder, Userlevel(1));
  for (const QString& file : files_) titleBox_->addItem(GetModuleTitle(folder + file));
  titleBox_->clearSelection();
  // The dialog was fitted to the titles of the folder it opened on (none in
  // a new user data folder): the titles of another one are shown whole.
  if (titleBox_->count() > 0) {
    const int needed = titleBox_->sizeHintForColumn(0) + 2 * titleBox_->frameWidth() +
                       titleBox_->verticalScrollBar()->sizeHint().width() + 4;
    if (titleBox_->minimumWidth() < needed) titleBox_->setMinimumWidth(std::min(needed, 900));
  }
}

void TRestr::CmdBrowseClick() {
  QString folder = directory_->currentText();
  if (DialogueBrowseDirectories(this, folder)) directory_->setCurrentText(folder);
  DirectoryChange();
}

// Afterwards the chosen line can be restored again (a disk that was missing
// is there now), and the free space is told again.
void TRestr::SetRunning(bool running) {
  for (QWidget* control : {static_cast<QWidget*>(directoryLabel_), static_cast<QWidget*>(directory_),
                           static_cast<QWidget*>(cmdBrowse_)}) {
    control->setEnabled(!running);
  }
  const QListWidgetItem* chosen = titleBox_->currentItem();
  cmdOk_->setEnabled(!running && chosen != nullptr && chosen->isSelected());
  const QString folder = MakePath(directory_->currentText().trimmed());
  if (!running && !folder.isEmpty() && Directory_Exists(folder))
    (void)ShowFreeSpace(status_, freeSpaceText_, folder);
}

// What is installed is replaced only when the reader agrees; a restore
// that worked is told (a failure has been reported).
void TRestr::CmdOKClick() {
  const int row = titleBox_->currentRow();
  if (row >= 0 && row < files_.size()) {
    const QString title = titleBox_->item(row)->text();
    const QString folder = MakePath(directory_->currentText().trimmed());
    // The question names what would be replaced, which an archive of
    // another module under the same name does not show by its own title.
    const QString replaced = RestoreReplacedTitle(folder + files_[row]);
    if (!replaced.isEmpty() && !MessageBox(QString(replaceQuestion_).replace(QLatin1String("%1"), replaced),
                                           mtConfirmation, 0, windowTitle())) {
      return;
    }
    if (RestoreChosen(nullptr)) {
      MessageBox(QString(restoredText_).replace(QLatin1String("%1"), title), mtInformation, 0, windowTitle());
    }
    return;
  }
  (void)RestoreChosen(nullptr);
}

bool TRestr::RestoreChosen(QStringList* volumes) {
  const int row = titleBox_->currentRow();
  if (row < 0 || row >= files_.size()) {
    (void)ErrMsgRtn(kErrorBackupSetNotSpecified);
    return false;
  }
  // The folder box disabled for the run hands the focus on: it comes back.
  QPointer<QWidget> focused = focusWidget();
  SetRunning(true);
  const QString folder = MakePath(directory_->currentText().trimmed());
  // The volume being read is shown while the restore runs, which lets no
  // window messages through: a reader asked for the next disk sees which
  // one was read last.
  const QString copying = GetMessage(kStatusCopyingMessage);
  ClearExcessMessageLines();
  const auto showVolume = [this, &copying](const QString& volume) {
    status_->setText(copying + QLatin1Char(' ') + QFileInfo(volume).fileName());
    status_->repaint();
  };
  showVolume(files_[row]);
  const bool ok = RestoreModuleArchive(folder + files_[row], &AskForNextDisk, volumes, showVolume);
  if (ok) restored_ = true;
  KeyPush(folder, kFolderHistory);
  status_->clear();
  SetRunning(false);
  if (focused && focused->isEnabled()) focused->setFocus();
  return ok;
}

// Every line from the chosen one on; the volumes of each archive restored
// are deleted (a failed one keeps them); then the dialog closes.
void TRestr::CmdRestoreAllClick() {
  const QStringList files = files_;
  for (int row = std::max(titleBox_->currentRow(), 0); row < files.size(); ++row) {
    titleBox_->setCurrentRow(row);
    QStringList volumes;
    if (!RestoreChosen(&volumes)) continue;
    for (const QString& volume : volumes) (void)FileDelete(volume);
  }
  close();
}

void TRestr::closeEvent(QCloseEvent* event) {
  const QString folder = directory_->currentText().trimmed();
  if (!folder.isEmpty()) SaveDefaultDirectory(MakePath(folder), kBackupFolderSlot);
  if (restored_) {
    MdiRefresh(0);
    MdiUpdateChildren();
  }
  TForm::closeEvent(event);
}
