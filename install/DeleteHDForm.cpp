/*
 * Runs the dialog that deletes installed items one at a time. A mouse click goes through
 * ItemClicked, which remembers the row in lastSelected_ to recognise a second click, while
 * itemSelectionChanged keeps the Delete button right for the keyboard. CmdDeleteClick removes the
 * item with its row and sets deleted_; CmdExitClick then does the closing work once and shuts the
 * program down.
 */
#include "install/DeleteHDForm.h"

#include <QApplication>
#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>

#include "core/Common.h"
#include "core/FormDefaults.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/VCL_FM.h"
#include "install/DeleteHD.h"
#include "modules/DLLInit.h"

namespace {

constexpr uint8_t kHelpDeleteFilesFromDisk = 30;

}  // namespace

TDeleteHDFiles::TDeleteHDFiles(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("DeleteHDFiles"));
  auto* label = new TStaticText(QString(), this);
  label->setObjectName(QStringLiteral("DeleteItemsLab"));
  items_ = new QListWidget(this);
  items_->setObjectName(QStringLiteral("DeleteItems"));
  delete_ = DialogButton(this, "CmdDelete", QStringLiteral("Delete"));
  exit_ = DialogButton(this, "CmdExit", QStringLiteral("Exit"));
  help_ = DialogButton(this, "CmdHelp", QStringLiteral("Help"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(label, 0, 0);
  grid->addWidget(items_, 1, 0, 4, 1);
  int row = 1;
  for (QPushButton* button : {delete_, exit_, help_}) grid->addWidget(button, row++, 1);

  setWindowTitle(GetMessage(kFormDeleteModulesFromHardDrive) + QStringLiteral(" <") + HDPath +
                 QLatin1Char('>'));
  SetCaptionForLabel(label, GetMessage(0), items_);
  SetCaptionForButton(delete_, GetMessage(0));
  // Kept as members because DeleteHDItem later recognises these two items by comparing the row's
  // text with them.
  storiesItem_ = GetMessage(0);
  audioItem_ = GetMessage(0);
  ClearExcessMessageLines();

  items_->addItems(DeleteHDItems(storiesItem_, audioItem_));
  delete_->setEnabled(false);
  if (items_->count() > 0) {
    items_->setCurrentRow(-1);
    SetFormDefaults(this);
    // Open databases would keep the files in use that are to be deleted. With an empty list
    // nothing will be deleted, so they stay open.
    ShutDownAllDatabases();
  } else {
    QMetaObject::invokeMethod(
        this, [this] { close(); }, Qt::QueuedConnection);
  }

  // On a click that changes the selection, itemSelectionChanged comes first and enables Delete. A
  // click on the row already selected changes nothing there, so only this handler sees it.
  connect(items_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { ItemClicked(items_->row(item)); });
  // An item chosen with the arrow keys is selected as by a click (the
  // second-click toggle stays the mouse's). The row the list makes current
  // as it takes the focus is not highlighted: nobody chose it.
  connect(items_, &QListWidget::itemSelectionChanged, this,
          [this] { delete_->setEnabled(!items_->selectedItems().isEmpty()); });
  connect(delete_, &QPushButton::clicked, this, &TDeleteHDFiles::CmdDeleteClick);
  connect(exit_, &QPushButton::clicked, this, &TDeleteHDFiles::CmdExitClick);
  connect(help_, &QPushButton::clicked, this, [] { TB_Help(kHelpDeleteFilesFromDisk); });
}

// Clicking row 2 stores 2; clicking it again clears the selection and stores -1, so a third click
// selects it afresh.
void TDeleteHDFiles::ItemClicked(int row) {
  // A second click on the selected item takes the selection back.
  if (row == lastSelected_) {
    items_->setCurrentRow(-1);
    items_->clearSelection();
    lastSelected_ = -1;
    delete_->setEnabled(false);
    return;
  }
  lastSelected_ = row;
  delete_->setEnabled(row >= 0);
}

void TDeleteHDFiles::CmdDeleteClick() {
  const int row = items_->currentRow();
  if (row < 0 || !items_->item(row)->isSelected()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  (void)DeleteHDItem(items_->item(row)->text(), storiesItem_, audioItem_);
  // takeItem hands the item over to the caller, so it must be deleted here. The row goes whether
  // or not the deletion succeeded.
  delete items_->takeItem(row);
  deleted_ = true;
  items_->setCurrentRow(-1);
  items_->clearSelection();
  // The rows below have moved up: an old number would now name another item, whose first click
  // would count as its second.
  lastSelected_ = -1;
  delete_->setEnabled(false);
  QApplication::restoreOverrideCursor();
  if (items_->count() == 0) CmdExitClick();
}

void TDeleteHDFiles::CmdExitClick() {
  if (deleted_ && !finished_) {
    // Set before the message is shown, so that a further call only closes the form.
    finished_ = true;
    hide();
    FinishHDDeletion();
    (void)ErrMsgRtn(kWarningDeleteItemsFromHardDrive);
    ShutDownProgram();
  }
  close();
}

void TDeleteHDFiles::FormKeyDown(int& key, int shiftState) {
  VBFormKeyDown(delete_, exit_, help_, key, shiftState);
}
