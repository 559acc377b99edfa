/*
 * Lets the user tick cheques in a list and prints the ticked ones in list order. The constructor
 * builds the controls, points the report output of BooksCtl at the printer and adds one row per
 * item of ChequeItems, so a row number is also an index into items_. Print hands the entry of each
 * ticked row to PrintCheque and uses the result to decide the tick and whether to go on. Exit
 * saves the cheque list, puts the report output back and closes.
 */
#include "bookkeeping/BKChequeForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>

#include "bookkeeping/BkFil.h"
#include "core/FormDefaults.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/VCL_FM.h"

TCheques::TCheques(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("Cheques"));
  chequeList_ = new QListWidget(this);
  chequeList_->setObjectName(QStringLiteral("ChequeList"));
  cpaFormat_ = new QCheckBox(QStringLiteral("New CPA Cheque Format"), this);
  cpaFormat_->setObjectName(QStringLiteral("CPAChequeFormat"));
  cpaFormat_->setChecked(true);
  const TDialogCommands commands = OkExitHelpButtons(this, QRect(), QPoint());  // placed by the grid
  cmdPrint_ = commands.ok;
  cmdPrint_->setObjectName(QStringLiteral("CmdPrint"));
  cmdExit_ = commands.exit;
  auto* grid = new QGridLayout(this);
  grid->addWidget(chequeList_, 0, 0, 4, 1);
  grid->addWidget(cmdPrint_, 0, 1);
  grid->addWidget(cmdExit_, 1, 1);
  grid->addWidget(commands.help, 2, 1);
  grid->addWidget(cpaFormat_, 4, 0);

  setWindowTitle(GetMessage(kFormBooksPrintCheques));
  NameControlAfterCaption(chequeList_, windowTitle());
  SetCaptionForButton(cmdPrint_, GetMessage(0));
  ClearExcessMessageLines();
  SetFormDefaults(this);

  // Cheques always go to the printer.
  savedOutput_ = BooksCtl->ReportFileName;
  BooksCtl->ReportFileName = QStringLiteral("PRN");
  items_ = ChequeItems();
  for (const TChequeItem& item : items_) {
    auto* row = new QListWidgetItem(item.text, chequeList_);
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(item.checked ? Qt::Checked : Qt::Unchecked);
  }

  connect(cmdPrint_, &QPushButton::clicked, this, &TCheques::CmdPrintClick);
  connect(cmdExit_, &QPushButton::clicked, this, &TCheques::CmdExitClick);
  // A double click ticks its row and then runs the whole print loop, so other ticked rows are
  // printed too.
  connect(chequeList_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    item->setCheckState(Qt::Checked);
    CmdPrintClick();
  });
}

void TCheques::CmdPrintClick() {
  CpaChequeFormat = cpaFormat_->isChecked();
  for (int row = 0; row < chequeList_->count(); ++row) {
    QListWidgetItem* item = chequeList_->item(row);
    if (item->checkState() != Qt::Checked) continue;
    // Rows were appended in the order of items_ and must stay in step with it; sorting the list
    // widget would print the wrong cheque.
    const TChequePrint result = PrintCheque(items_[row].entry);
    if (result == TChequePrint::printed) item->setCheckState(Qt::Unchecked);
    // The printer has said why once; the cheques after this one would
    // fare no better.
    if (result == TChequePrint::notPrinted) return;
  }
}

void TCheques::CmdExitClick() {
  (void)BooksCtl->SaveChequeControlFile();
  BooksCtl->ReportFileName = savedOutput_;
  close();
}
