/*
 * Builds the dialog that copies material from the program medium to the shared data folder, and
 * drives the copy. The constructor reads its captions in a fixed order, fills the list, closes the
 * open databases and creates the copier, which reports back through a status line and an event
 * pump. CmdCopyClick sends one item or the whole list through CopyItem. The pump lets clicks in
 * while a copy runs, so copying_ blocks a second start, while exit_ and the copier's exitRequested
 * carry the wish to stop.
 */
#include "install/CopyCDForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>

#include "core/CommonGui.h"
#include "core/FormDefaults.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/VB.h"
#include "core/VCL_FM.h"
#include "modules/BibleFil.h"
#include "modules/DLLInit.h"
#include "modules/DictLib.h"

namespace {

constexpr uint8_t kHelpCopyCDFilestoDisk = 25;

}  // namespace

TCopyCD::TCopyCD(QWidget* parent, bool offerAudioBible) : TForm(parent), target_(SDPath) {
  setObjectName(QStringLiteral("CopyCD"));
  auto* selectionLabel = new TStaticText(QString(), this);
  selectionLabel->setObjectName(QStringLiteral("SelectionLab"));
  selection_ = new QListWidget(this);
  selection_->setObjectName(QStringLiteral("Selection"));
  copyAll_ = new QCheckBox(this);
  copyAll_->setObjectName(QStringLiteral("CmdCopyAll"));
  select_ = new QCheckBox(this);
  select_->setObjectName(QStringLiteral("CmdSelect"));
  copyCD_ = new QCheckBox(this);
  copyCD_->setObjectName(QStringLiteral("CmdCopyCD"));
  status_ = new TStaticText(QString(), this);
  status_->setObjectName(QStringLiteral("Status"));
  fileBeingCopied_ = new TStaticText(QString(), this);
  fileBeingCopied_->setObjectName(QStringLiteral("FileBeingCopied"));
  copy_ = DialogButton(this, "CmdCopy", QStringLiteral("Copy"));
  exitButton_ = DialogButton(this, "CmdExit", QStringLiteral("Exit"));
  help_ = DialogButton(this, "CmdHelp", QStringLiteral("Help"));
  copy_->setDefault(true);

  auto* grid = new QGridLayout(this);
  grid->addWidget(selectionLabel, 0, 0);
  grid->addWidget(selection_, 1, 0, 4, 1);
  grid->addWidget(copy_, 1, 1);
  grid->addWidget(exitButton_, 2, 1);
  grid->addWidget(help_, 3, 1);
  grid->addWidget(copyAll_, 5, 0);
  grid->addWidget(copyCD_, 6, 0);
  grid->addWidget(select_, 7, 0);
  grid->addWidget(fileBeingCopied_, 8, 0, 1, 2);
  grid->addWidget(status_, 9, 0, 1, 2);

  // GetMessage with the form's number starts its message, and each GetMessage(0) after it takes
  // the next line, so these calls must keep the order of the lines.
  setWindowTitle(GetMessage(kFormCopyCDToHardDrive) + QStringLiteral(" <") + CDPath +
                 QStringLiteral(" --> ") + target_ + QLatin1Char('>'));
  SetCaptionForLabel(selectionLabel, GetMessage(0), selection_);
  SetCaptionForCheckBox(copyAll_, GetMessage(0));
  SetCaptionForButton(copy_, GetMessage(0));
  SetCaptionForCheckBox(copyCD_, GetMessage(0));
  SetCaptionForCheckBox(select_, GetMessage(0));
  texts_.copyingLead = GetMessage(0);
  texts_.freeLead = GetMessage(0);
  texts_.storiesItem = GetMessage(0);
  // Read even when the audio Bible is not offered, because its line has to be used up in turn.
  // texts_.audioItem then stays empty, which keeps the item out of the list.
  const QString audioItem = GetMessage(0);
  if (offerAudioBible) texts_.audioItem = audioItem;
  ClearExcessMessageLines();
  ShowFreeSpace();

  selection_->addItems(CopyCDItems(target_, texts_.storiesItem, texts_.audioItem));
  SetFormDefaults(this);
  // Open modules keep their files busy.
  ShutDownAllDatabases();
  copy_->setEnabled(false);
  // Made only after texts_ is filled, since the texts are handed over here. The empty third
  // callback leaves the measuring of free space to the default.
  copier_ = std::make_unique<TMediumCopy>(
      target_, texts_,
      TMediumCopy::Callbacks{
          [this](const QString& text) { status_->setText(text); }, [] { Doevents(); }, {}});
  if (selection_->count() == 0) {
    // Queued, because the opener can set nothingToCopy only after the constructor has returned.
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (nothingToCopy) nothingToCopy();
          close();
        },
        Qt::QueuedConnection);
  }

  // The list marks its first item current when it takes the focus without
  // selecting it: that is no choice, and Enter must not copy it.
  connect(selection_, &QListWidget::itemSelectionChanged, this,
          [this] { copy_->setEnabled(copyAll_->isChecked() || SelectedRow() >= 0); });
  connect(copyAll_, &QCheckBox::clicked, this,
          [this] { copy_->setEnabled(copyAll_->isChecked() || SelectedRow() >= 0); });
  connect(select_, &QCheckBox::clicked, this, [this] {
    hide();
    setEnabled(false);
    close();
    if (selectPreferences) selectPreferences();
  });
  connect(copy_, &QPushButton::clicked, this, &TCopyCD::CmdCopyClick);
  connect(exitButton_, &QPushButton::clicked, this, &TCopyCD::CmdExitClick);
  connect(help_, &QPushButton::clicked, this, [] { TB_Help(kHelpCopyCDFilestoDisk); });
}

TCopyCD::~TCopyCD() = default;

// Current and selected are separate states in a list widget; a row counts as chosen only when it
// has both.
int TCopyCD::SelectedRow() const {
  const QListWidgetItem* item = selection_->currentItem();
  return item != nullptr && item->isSelected() ? selection_->row(item) : -1;
}

QString TCopyCD::StatusText() const {
  return status_->text();
}

void TCopyCD::ShowFreeSpace() {
  (void)::ShowFreeSpace(status_, texts_.freeLead, target_);
}

void TCopyCD::FormAutoRunOnFormShow() {
  // setChecked does not send clicked(), so Copy must be enabled by hand: CmdCopyClick returns at
  // once while the button is disabled.
  copyAll_->setChecked(true);
  copy_->setEnabled(true);
  QMetaObject::invokeMethod(
      this, [this] { CmdCopyClick(); }, Qt::QueuedConnection);
}

bool TCopyCD::CopyItem(int row) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  copy_->setEnabled(false);
  Doevents();
  // The text is fetched before the row is deleted, as it is all the copier gets to find the item
  // by.
  const QString item = selection_->item(row)->text();
  const bool copied = copier_->CopyItem(item);
  QApplication::restoreOverrideCursor();
  // The item goes whatever the outcome; nothing stays selected.
  delete selection_->takeItem(row);
  selection_->setCurrentRow(-1);
  return copied;
}

void TCopyCD::CmdCopyClick() {
  // A second click can arrive through Doevents during a copy. The button's state is tested too
  // because the automatic mode calls this without a click.
  if (copying_ || !copy_->isEnabled()) return;
  copying_ = true;
  if (copyAll_->isChecked()) {
    // Set before the first item, so that a run that breaks off midway leaves the scan on.
    WriteRegistryFlag(QStringLiteral("ScanForQelCD"), QStringLiteral("1"));
    const int count = selection_->count();
    bool everything = true;
    // CopyItem removes row 0 even after a failure, so the list shrinks until the loop ends. The
    // total is taken beforehand: three items show (1/3), (2/3), (3/3).
    for (int i = 1; selection_->count() > 0; ++i) {
      fileBeingCopied_->setText(selection_->item(0)->text() + QStringLiteral(" (") + QString::number(i) +
                                QLatin1Char('/') + QString::number(count) + QLatin1Char(')'));
      // CopyItem must stand left of &&. The other way round, one failure would skip the later
      // calls and the list would never become empty.
      everything = CopyItem(0) && everything;
      if (exit_) break;
    }
    // What was not copied is still read from the medium, so the start must
    // go on finding it.
    WriteRegistryFlag(QStringLiteral("ScanForQelCD"),
                      exit_ || !everything ? QStringLiteral("1") : QStringLiteral("0"));
    // Comes after the flag is written: copying_ is still true, so closeEvent sets exit_, which
    // would otherwise look like an interruption.
    close();
  } else if (SelectedRow() >= 0) {
    (void)CopyItem(SelectedRow());
  }
  fileBeingCopied_->clear();
  ReconfigureSharedPath();
  copying_ = false;
}

void TCopyCD::CmdExitClick() {
  // exit_ ends the loop over the list, exitRequested stops the copier inside the current item.
  exit_ = true;
  copier_->exitRequested = true;
  close();
}

void TCopyCD::closeEvent(QCloseEvent* event) {
  if (copying_) {
    exit_ = true;
    copier_->exitRequested = true;
  }
  TForm::closeEvent(event);
}

void TCopyCD::FormKeyDown(int& key, int shiftState) {
  VBFormKeyDown(copy_, exitButton_, help_, key, shiftState);
}
