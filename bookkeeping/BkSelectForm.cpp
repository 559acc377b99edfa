/*
 * Fills three dependent lists: the chosen client decides the years and the chosen year decides the
 * months. Each handler clears the lists below it and refills them from the folder in
 * clientFolders_ that has the same index as the client's row. CmdOKClick turns the three choices
 * into a new shared BooksCtl and closes the dialog.
 */
#include "bookkeeping/BkSelectForm.h"

#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>

#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkRtns.h"
#include "bookkeeping/BkSelect.h"
#include "core/FormDefaults.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/VCL_FM.h"

int LastClientIndex = 0;

TBooksSelect::TBooksSelect(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("BooksSelect"));
  const auto list = [this](const char* name) {
    auto* box = new QListWidget(this);
    box->setObjectName(QLatin1String(name));
    return box;
  };
  const auto label = [this](const char* name) {
    auto* text = new TStaticText(QString(), this);
    text->setObjectName(QLatin1String(name));
    return text;
  };
  auto* clientsLabel = label("ClientsLab");
  auto* yearLabel = label("YearLab");
  auto* monthLabel = label("MonthLab");
  clients_ = list("Clients");
  year_ = list("Year");
  month_ = list("Month");
  const TDialogCommands commands = OkExitHelpButtons(this, QRect(), QPoint());  // placed by the grid
  cmdOk_ = commands.ok;
  auto* cmdExit = commands.exit;
  auto* cmdHelp = commands.help;

  // The captions stand at the foot of their row, right over their lists,
  // however much room the row is given.
  auto* grid = new QGridLayout(this);
  grid->addWidget(clientsLabel, 0, 0, Qt::AlignBottom);
  grid->addWidget(clients_, 1, 0, 3, 1);
  grid->addWidget(yearLabel, 0, 1, Qt::AlignBottom);
  grid->addWidget(year_, 1, 1, 3, 1);
  grid->addWidget(monthLabel, 0, 2, Qt::AlignBottom);
  grid->addWidget(month_, 1, 2, 3, 1);
  grid->addWidget(cmdOk_, 1, 3);
  grid->addWidget(cmdExit, 2, 3);
  grid->addWidget(cmdHelp, 3, 3);

  setWindowTitle(GetMessage(kFormBooksSelect));
  // The three captions are fetched with the same argument, so they differ through the order of the
  // calls alone; keep title, clients, year, month.
  SetCaptionForLabel(clientsLabel, GetMessage(0), clients_);
  SetCaptionForLabel(yearLabel, GetMessage(0), year_);
  SetCaptionForLabel(monthLabel, GetMessage(0), month_);
  ClearExcessMessageLines();
  AccountDrive();
  SetFormDefaults(this);
  // The list signals are connected further down, so the first state of OK is set by hand from the
  // month selection.
  cmdOk_->setEnabled(false);
  if (!month_->selectedItems().isEmpty()) cmdOk_->setEnabled(true);

  // Connected after AccountDrive, so filling the lists for the first time triggers none of these
  // handlers.
  connect(clients_, &QListWidget::currentRowChanged, this, &TBooksSelect::ClientsClick);
  connect(year_, &QListWidget::currentRowChanged, this, &TBooksSelect::YearClick);
  connect(month_, &QListWidget::currentRowChanged, this, [this](int row) { cmdOk_->setEnabled(row >= 0); });
  connect(month_, &QListWidget::itemDoubleClicked, this, [this] {
    // A double click bypasses the button and runs CmdOKClick directly, which checks the selection
    // itself.
    cmdOk_->setEnabled(true);
    CmdOKClick();
  });
  connect(cmdOk_, &QPushButton::clicked, this, &TBooksSelect::CmdOKClick);
  connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
}

// The clients of the accounting folder, then those of the user data folder.
void TBooksSelect::AccountDrive() {
  ResetBooks();
  // Row n of the client list belongs to clientFolders_[n], so both are emptied and filled
  // together.
  clientFolders_.clear();
  clients_->clear();
  year_->clear();
  month_->clear();
  cmdOk_->setEnabled(false);
  QStringList titles;
  GetAccountClients(AccountingPath, clientFolders_, titles);
  GetAccountClients(UDPath, clientFolders_, titles);
  clients_->addItems(titles);
  if (clientFolders_.isEmpty()) return;
  // The remembered row may be gone: with index 3 and two clients left, row 0 is taken.
  clients_->setCurrentRow(LastClientIndex < clients_->count() ? LastClientIndex : 0);
  // Called directly because the row change above reaches no handler while the constructor is still
  // running.
  ClientsClick();
}

void TBooksSelect::ClientsClick() {
  year_->clear();
  month_->clear();
  cmdOk_->setEnabled(false);
  const int row = clients_->currentRow();
  if (row < 0 || row >= clientFolders_.size()) return;
  const QStringList years = BookYears(clientFolders_[row]);
  if (years.isEmpty()) return;
  year_->addItems(years);
  year_->setCurrentRow(0);
  // Needed for the first fill. Once the signals are connected YearClick may run twice, which does
  // no harm since it clears the months first.
  YearClick();
}

void TBooksSelect::YearClick() {
  month_->clear();
  const int row = clients_->currentRow();
  if (row < 0 || row >= clientFolders_.size() || year_->currentItem() == nullptr) return;
  cmdOk_->setEnabled(true);
  month_->addItems(BookMonths(clientFolders_[row], year_->currentItem()->text()));
  if (month_->count() > 0) month_->setCurrentRow(0);
}

void TBooksSelect::CmdOKClick() {
  const int row = clients_->currentRow();
  // Checked before ResetBooks, so an incomplete choice changes nothing and leaves the dialog open.
  if (row < 0 || row >= clientFolders_.size() || year_->currentItem() == nullptr ||
      month_->currentItem() == nullptr) {
    return;
  }
  ResetBooks();
  BooksCtl = std::make_unique<TBooksCtl>();
  const QString month = month_->currentItem()->text();
  const QString year = year_->currentItem()->text();
  // The choice is stored before BooksCtlInit and SetCurrentYear run on the new object.
  BooksCtl->ClientPath = clientFolders_[row];
  BooksCtl->SelectedYear = year;
  BooksCtl->SelectedMonth = month;
  // Month numbers count from 0, so 0 becomes "01" and 11 becomes "12". The year keeps its last two
  // digits: "2024" gives "24".
  BooksCtl->CurrentMonth = QStringLiteral("%1").arg(MonthToNumber(month) + 1, 2, 10, QLatin1Char('0'));
  BooksCtl->CurrentYear = year.mid(2, 2);
  (void)BooksCtl->BooksCtlInit();
  BooksCtl->SetCurrentYear();
  // Remembered on OK alone; leaving through Exit keeps the earlier client.
  LastClientIndex = row;
  close();
}
