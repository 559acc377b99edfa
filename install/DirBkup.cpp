/*
 * Lets the user pick two folders, has their trees compared into a command file, and runs that file
 * on request. The file on disk links the steps: Start writes it, Edit opens it in the editor,
 * Execute loads it and then deletes it. Both long steps hold the object from Working() for as long
 * as they last and report through ShowStatus, while closeEvent turns down a close as long as
 * working_ is set. The two key histories carry the folders from one use of the dialog to the next.
 */
#include "install/DirBkup.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>

#include "compiler/NonStdBL.h"
#include "core/FormDefaults.h"
#include "core/IoLib.h"
#include "core/IoLibGui.h"
#include "core/KeyRtns.h"
#include "core/KeyRtnsGui.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/StrngLst.h"
#include "core/VB.h"
#include "core/VCL_FM.h"
#include "core/WinSys.h"
#include "display/MdiCTL.h"
#include "editor/BasicEd.h"
#include "install/QelBkUp.h"

namespace {

constexpr uint8_t kHelpDirectoryBackup = 32;
constexpr uint8_t kSourceHistory = 17;  // DSC
constexpr uint8_t kTargetHistory = 18;  // DTG
constexpr uint8_t kPlainTextFile = 15;

}  // namespace

// The path of the command file is settled once here, so that Start, Edit, Execute and the check
// for an existing file all mean the same file.
TDirectoryBackup::TDirectoryBackup(QWidget* parent)
    : TForm(parent), commandFile_(DirectoryBackupCommandFile()) {
  setObjectName(QStringLiteral("DirectoryBackup"));
  // The non-standard Bible companion is rebuilt on demand: it is no part of
  // what a backup should copy.
  (void)DeleteAssociatedNonStandardBibleModule();
  const auto label = [this](const char* name) {
    auto* text = new TStaticText(QString(), this);
    text->setObjectName(QLatin1String(name));
    return text;
  };
  const auto folderBox = [this](const char* name) {
    auto* box = new QComboBox(this);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    box->setMinimumWidth(360);
    return box;
  };
  auto* sourceLabel = label("SourceDirectoryLab");
  auto* targetLabel = label("TargetDirectoryLab");
  source_ = folderBox("SourceDirectory");
  target_ = folderBox("TargetDirectory");
  cmdSetSource_ = DialogButton(this, "SetSource", QStringLiteral("Set Source"));
  cmdSetTarget_ = DialogButton(this, "SetTarget", QStringLiteral("Set Target*"));
  quick_ = new QCheckBox(QStringLiteral("Quick compare using file size, date and time"), this);
  quick_->setObjectName(QStringLiteral("QuickCheck"));
  cmdStart_ = DialogButton(this, "CmdStart", QStringLiteral("Start*"));
  cmdEdit_ = DialogButton(this, "CmdEdit", QStringLiteral("Edit*"));
  cmdExec_ = DialogButton(this, "CmdExec", QStringLiteral("Execute*"));
  // Cancel and Help take no line of the form's message below, unlike the other buttons.
  cmdCancel_ = DialogButton(this, "CmdCancel", QStringLiteral("Cancel*"));
  cmdHelp_ = DialogButton(this, "CmdHelp", QStringLiteral("Help*"));
  status_ = label("Status");

  auto* grid = new QGridLayout(this);
  grid->addWidget(sourceLabel, 0, 0);
  grid->addWidget(source_, 1, 0);
  grid->addWidget(cmdSetSource_, 1, 1);
  grid->addWidget(targetLabel, 2, 0);
  grid->addWidget(target_, 3, 0);
  grid->addWidget(cmdSetTarget_, 3, 1);
  grid->addWidget(quick_, 4, 0, 1, 2);
  grid->addWidget(status_, 5, 0, 1, 2);
  auto* buttons = new QGridLayout;
  int column = 0;
  for (QPushButton* button : {cmdStart_, cmdEdit_, cmdExec_, cmdCancel_, cmdHelp_})
    buttons->addWidget(button, 0, column++);
  grid->addLayout(buttons, 6, 0, 1, 2);

  // The calls with 0 take the further lines of this message one after another, so their order has
  // to match the message: the Set Target caption comes before the Set Source caption, although the
  // fields are created the other way round.
  setWindowTitle(GetMessage(kFormDirectoryBackup));
  SetCaptionForLabel(sourceLabel, GetMessage(0), source_);
  SetCaptionForLabel(targetLabel, GetMessage(0), target_);
  SetCaptionForButton(cmdSetTarget_, GetMessage(0));
  SetCaptionForButton(cmdSetSource_, GetMessage(0));
  SetCaptionForCheckBox(quick_, GetMessage(0));
  SetCaptionForButton(cmdStart_, GetMessage(0));
  SetCaptionForButton(cmdEdit_, GetMessage(0));
  SetCaptionForButton(cmdExec_, GetMessage(0));
  ClearExcessMessageLines();

  // The last folders used, and the program's own folders to pick from.
  const QString lastSource = KeyPop(kSourceHistory);
  // Both histories are read before the loop pushes the program's folders; a pop after it would
  // yield one of those instead of the folder the user had last.
  const QString lastTarget = KeyPop(kTargetHistory);
  for (const QString& folder : {SDPath, UDPath, HDPath}) {
    if (folder.isEmpty()) continue;
    KeyPush(folder, kSourceHistory);
    KeyPush(folder, kTargetHistory);
  }
  KeyLoadComboBox(source_, kSourceHistory, true);
  KeyLoadComboBox(target_, kTargetHistory, true);
  // The text is set after the lists are loaded. With no history, both boxes start at UDPath.
  source_->setCurrentText(lastSource.isEmpty() ? UDPath : lastSource);
  target_->setCurrentText(lastTarget.isEmpty() ? UDPath : lastTarget);

  SetFormDefaults(this);
  // The size is read after the form defaults are applied, and is only ever reduced: 10 points
  // become 8, while 7 stay 7. A font set in pixels reports -1 and is left alone.
  QFont font = status_->font();
  if (font.pointSize() > 8) {
    font.setPointSize(8);
    status_->setFont(font);
  }
  // Edit waits for a comparison made in this dialog, but Execute is offered at once when a command
  // file from earlier is still on disk, for example after it was opened in the editor.
  cmdEdit_->setEnabled(false);
  cmdExec_->setEnabled(File_Exists(commandFile_));

  connect(cmdSetSource_, &QPushButton::clicked, this, [this] { PickFolder(source_); });
  connect(cmdSetTarget_, &QPushButton::clicked, this, [this] { PickFolder(target_); });
  connect(cmdStart_, &QPushButton::clicked, this, &TDirectoryBackup::CmdStartClick);
  connect(cmdEdit_, &QPushButton::clicked, this, &TDirectoryBackup::CmdEditClick);
  connect(cmdExec_, &QPushButton::clicked, this, &TDirectoryBackup::CmdExecClick);
  connect(cmdCancel_, &QPushButton::clicked, this, &TDirectoryBackup::CmdCancelClick);
  connect(cmdHelp_, &QPushButton::clicked, this, [] { TB_Help(kHelpDirectoryBackup); });
}

void TDirectoryBackup::FormKeyDown(int& key, int shiftState) {
  VBFormKeyDown(cmdStart_, cmdCancel_, cmdHelp_, key, shiftState);
}

// A cancelled browse changes nothing. A chosen folder makes the command file on disk out of date
// for the new pair, so Edit and Execute go off, and Start, which a finished comparison leaves off,
// comes back on.
void TDirectoryBackup::PickFolder(QComboBox* box) {
  QString folder = box->currentText();
  if (!DialogueBrowseDirectories(this, folder)) return;
  box->setCurrentText(folder);
  cmdStart_->setEnabled(true);
  cmdEdit_->setEnabled(false);
  cmdExec_->setEnabled(false);
}

void TDirectoryBackup::RecordHistories() {
  KeyPush(source_->currentText().trimmed(), kSourceHistory);
  KeyPush(target_->currentText().trimmed(), kTargetHistory);
}

// The comparison and the run call this from inside their own loops, so the label has to be
// repainted and messages pumped here for the text to appear before the work ends.
void TDirectoryBackup::ShowStatus(const QString& text) {
  status_->setText(text);
  RefreshWinControl(this, status_);
  Doevents();
}

void TDirectoryBackup::CmdStartClick() {
  cmdEdit_->setEnabled(false);
  cmdExec_->setEnabled(false);
  // The folders are recorded before they are checked, so one that turns out to be missing is
  // remembered too. Both early returns below leave Start enabled for another try, with Edit and
  // Execute off.
  RecordHistories();
  const QString source = source_->currentText().trimmed();
  const QString target = target_->currentText().trimmed();
  const int missingFolder = kErrorBackupDirectoryNotExist;
  if (!Directory_Exists(source)) {
    (void)ErrMsgRtn(missingFolder, source);
    return;
  }
  if (!Directory_Exists(target)) {
    (void)ErrMsgRtn(missingFolder, target);
    return;
  }
  // Start goes off before Working() takes note of the controls' states, so it is still off when
  // they are put back.
  cmdStart_->setEnabled(false);
  bool written = false;
  {
    const TControlsWait working = Working();
    written = QelBackup(source, target, commandFile_, quick_->isChecked(),
                        [this](const QString& text) { ShowStatus(text); });
  }
  status_->clear();
  // This must follow the block above: while the wait lasts Edit is held disabled, and its end
  // would put back the earlier state over this one.
  cmdEdit_->setEnabled(written);
}

void TDirectoryBackup::CmdEditClick() {
  // The command file stays on disk here, so a dialog built after the editor closes finds it and
  // enables Execute.
  close();
  (void)TB_Edit(parentWidget(), 0, kPlainTextFile, -1, -1, commandFile_, QString(), 0, 0, rmDirectoryBackup);
}

void TDirectoryBackup::CmdExecClick() {
  cmdStart_->setEnabled(false);
  cmdExec_->setEnabled(false);
  QStringList lines;
  if (LoadFromFile(lines, commandFile_)) {
    // The wait has to end with this block, because CmdCancelClick below closes the dialog and
    // closeEvent ignores a close while working_ is set.
    const TControlsWait working = Working();
    (void)RunBackupCommands(lines, [this](const QString& text) { ShowStatus(text); });
  }
  (void)FileDelete(commandFile_);
  CmdCancelClick();
}

void TDirectoryBackup::CmdCancelClick() {
  RecordHistories();
  close();
}

// The comparison and the run let pending window messages run as they go (the
// status line is repainted), so a click could close the dialog under the
// work, start it again or change the folders it works on. Those controls
// wait until it has ended, each then as it was.
TControlsWait TDirectoryBackup::Working() {
  // The caller must keep the result in a named local: a discarded temporary would end the wait at
  // once. Help is left out of the list and stays usable during the work.
  return TControlsWait(working_, {source_, target_, quick_, cmdSetSource_, cmdSetTarget_, cmdStart_, cmdEdit_,
                                  cmdExec_, cmdCancel_});
}

void TDirectoryBackup::closeEvent(QCloseEvent* event) {
  if (working_) {
    event->ignore();
    return;
  }
  TForm::closeEvent(event);
}
