#include "bookkeeping/BkExecForm.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <span>

#include "bookkeeping/BKFrwd.h"
#include "bookkeeping/BkExec.h"
#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkMerge.h"
#include "bookkeeping/BkRtns.h"
#include "bookkeeping/BkSelectForm.h"
#include "bookkeeping/Bkxtrct.h"
#include "core/FormDefaults.h"
#include "core/IoLib.h"
#include "core/Msgs.h"
#include "core/StrngLst.h"
#include "core/VCL_FM.h"
#include "core/WinSys.h"
#include "display/MdiCTL.h"

namespace {

constexpr uint8_t kPlainTextFile = 15;
constexpr int32_t kBookkeepingCaller = 2;
const QString kErrorMark = QStringLiteral("*** Error ");

// The controls in the order of the dialog's message lines: a group ("")
// starts with its caption, then its buttons.
struct TControl {
  const char* name;  // nullptr for a group box
  const char* caption;
};
constexpr TControl kEdit[] = {
    {nullptr, "Edit"},
    {"CmdEditAccountTable", "Account Table*"},     {"CmdEditBooks", "Book Entries*"},
    {"CmdEditStmts", "Bank Statements*"},          {"CmdEditExtract", "Extract Criteria*"},
    {"CmdEditTravelLog", "Travel Log*"},           {"CmdEditBudget", "Budget Entries*"},
    {"CmdEditMissingChequeList", "Missing Cheque List*"}, {"CmdEditExtractDelete", "Delete Extract File*"},
    {"CmdEditNextStatements", "Next Statements*"}, {"CmdEditTaxStatement", "Tax Statment*"},
    {"CmdEditAutoCodes", "Auto Codes*"},           {"CmdEditResetChequeNo", "Reset Cheque No.*"},
    {"CmdEditVendors", "Vendors*"},
};
constexpr TControl kProcess[] = {
    {nullptr, "Process"},
    {"CmdProcessInternet", "Format Internet*"}, {"CmdProcessCheck", "Check Entries*"},
    {"CmdProcessForward", "Roll Forward*"},     {"CmdProcessConsolidate", "Consolidate*"},
    {"CmdProcessImport", "Ansi  Import*"},      {"CmdProcessExport", "Ansi Export*"},
};
constexpr TControl kPrint[] = {
    {nullptr, "Print"},
    {"CmdPrintJournalExtract", "Print Extract*"}, {"CmdPrintJournal", "Print Journal*"},
    {"CmdPrintStatement", "Print Statement*"},    {"CmdPrintTravelLog", "Print Travel Log*"},
    {"CmdPrintEntries", "Print Entries*"},        {"CmdPrintCodes", "Print Codes*"},
    {"CmdPrintCheques", "Print Cheques*"},        {"CmdPrintVendors", "Print Vendors*"},
};

std::span<const TControl> Group(int g) {
  switch (g) {
    case 0: return kEdit;
    case 1: return kProcess;
    default: return kPrint;
  }
}

// Their work is not part of this program yet: they stay disabled.
const QStringList kNotBuilt = {
    QStringLiteral("CmdProcessInternet"),  QStringLiteral("CmdProcessImport"),
    QStringLiteral("CmdProcessExport"),    QStringLiteral("CmdPrintJournalExtract"),
    QStringLiteral("CmdPrintJournal"),     QStringLiteral("CmdPrintStatement"),
    QStringLiteral("CmdPrintTravelLog"),   QStringLiteral("CmdPrintEntries"),
    QStringLiteral("CmdPrintCodes"),       QStringLiteral("CmdPrintCheques"),
    QStringLiteral("CmdPrintVendors"),     QStringLiteral("CmdPrintTaxStatement"),
};

}  // namespace

TBooksProcess::TBooksProcess(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("BooksProcess"));
  auto* grid = new QGridLayout(this);
  QList<QGroupBox*> groups;
  int column = 0;
  for (int g = 0; g < 3; ++g) {
    const std::span<const TControl> controls = Group(g);
    auto* group = new QGroupBox(QLatin1String(controls.front().caption), this);
    auto* layout = new QVBoxLayout(group);
    for (const TControl& control : controls.subspan(1)) {
      QPushButton* button = DialogButton(group, control.name, QLatin1String(control.caption));
      layout->addWidget(button);
      buttons_.insert(QLatin1String(control.name), button);
    }
    groups << group;
    grid->addWidget(group, 0, column++);
  }
  printerOutput_ = new QCheckBox(QStringLiteral("Output to Printer*"), groups[2]);
  printerOutput_->setObjectName(QStringLiteral("PrinterOutput"));
  fileOutput_ = new QCheckBox(QStringLiteral("Print To File*"), groups[2]);
  fileOutput_->setObjectName(QStringLiteral("FileOutput"));
  QPushButton* taxPrint = DialogButton(groups[2], "CmdPrintTaxStatement", QStringLiteral("Print Tax Statement*"));
  buttons_.insert(QStringLiteral("CmdPrintTaxStatement"), taxPrint);
  auto* printLayout = static_cast<QVBoxLayout*>(groups[2]->layout());
  printLayout->addWidget(taxPrint);
  printLayout->addWidget(printerOutput_);
  printLayout->addWidget(fileOutput_);
  auto* commands = new QVBoxLayout;
  for (const auto& [name, caption] : {std::pair{"CmdSelect", "Select Client*"}, std::pair{"CmdHelp", "Help*"},
                                      std::pair{"CmdExit", "Exit*"}}) {
    QPushButton* button = DialogButton(this, name, QLatin1String(caption));
    buttons_.insert(QLatin1String(name), button);
    commands->addWidget(button);
  }
  commands->addStretch();
  grid->addLayout(commands, 0, column);

  // Captions: the dialog's message, line by line in the controls' order.
  captionBase_ = GetMessage(MessageIdForName(QStringLiteral("FormBooksProcess")));
  for (int g = 0; g < 3; ++g) {
    const std::span<const TControl> controls = Group(g);
    SetCaptionForGroupBox(groups[g], GetMessage(0));
    for (const TControl& control : controls.subspan(1)) SetCaptionForButton(Button(QLatin1String(control.name)), GetMessage(0));
  }
  SetCaptionForButton(Button(QStringLiteral("CmdSelect")), GetMessage(0));
  SetCaptionForCheckBox(printerOutput_, GetMessage(0));
  SetCaptionForCheckBox(fileOutput_, GetMessage(0));
  SetCaptionForButton(taxPrint, GetMessage(0));
  ClearExcessMessageLines();
  SetFormDefaults(this);

  Connect("CmdEditAccountTable", [this] {
    DisableAdditionalActions(true);
    CmdEdit(GetAccountControlFileName());
    (void)BooksCtl->BooksCtlInit();
  });
  Connect("CmdEditAutoCodes", [this] { EditFollowUps(GetAutoAccountCodesControlFilename()); });
  Connect("CmdEditBooks", [this] { EditFollowUps(GetBookName(BooksCtl->SelectedYear, BooksCtl->SelectedMonth)); });
  Connect("CmdEditBudget", [this] {
    EditFollowUps(GetBudgetNameCurrent(FormatYear(BooksCtl->SelectedYear), BooksCtl->CurrentMonth));
  });
  Connect("CmdEditExtract", [this] { ChooseOptionsFile(false); });
  Connect("CmdEditExtractDelete", [this] { ChooseOptionsFile(true); });
  Connect("CmdEditMissingChequeList", [this] { EditFollowUps(EnsureMissingChequeList()); });
  Connect("CmdEditNextStatements", [this] {
    const QStringList files = StatementFiles(true);
    DisableAdditionalActions(true);
    if (!files.isEmpty()) CmdEditMultiple(files);
  });
  Connect("CmdEditStmts", [this] {
    DisableAdditionalActions(true);
    CmdEditMultiple(StatementFiles(false));
  });
  Connect("CmdEditTaxStatement", [this] { CmdEdit(GetTaxStatementControlFile()); });
  Connect("CmdEditResetChequeNo", [] { (void)FileDelete(GetChequeControlFile()); });
  Connect("CmdEditTravelLog", [this] { CmdEdit(GetTravelLogName(BooksCtl->SelectedYear, BooksCtl->SelectedMonth)); });
  Connect("CmdEditVendors", [this] { CmdEdit(GetVendorControlFile()); });
  Connect("CmdProcessCheck", &TBooksProcess::CmdProcessCheckClick);
  Connect("CmdProcessForward", &TBooksProcess::CmdProcessForwardClick);
  Connect("CmdProcessConsolidate", [this] {
    if (MergeBooks()) Button(QStringLiteral("CmdProcessConsolidate"))->setEnabled(false);
  });
  Connect("CmdSelect", &TBooksProcess::CmdSelectClick);
  Connect("CmdHelp", [] {});
  Connect("CmdExit", [this] {
    ResetBooks();
    close();
  });
  connect(printerOutput_, &QCheckBox::clicked, this, [this](bool on) {
    if (BooksCtl) BooksCtl->ReportFileName = on ? QStringLiteral("PRN") : GetReportFileName();
  });
  connect(fileOutput_, &QCheckBox::clicked, this, [this](bool on) {
    if (!BooksCtl) return;
    BooksCtl->RtfFileOutput = on;
    BooksCtl->ReportFileName.clear();
  });
  Create();
}

void TBooksProcess::Connect(const char* name, void (TBooksProcess::*handler)()) {
  connect(Button(QLatin1String(name)), &QPushButton::clicked, this, handler);
}

void TBooksProcess::Connect(const char* name, std::function<void()> handler) {
  connect(Button(QLatin1String(name)), &QPushButton::clicked, this, std::move(handler));
}

// The steps of opening, again after another client was chosen.
void TBooksProcess::Create() {
  const bool client = BooksCtl && !BooksCtl->ClientPath.isEmpty();
  if (client) DropDownloadSuffixes();
  printerOutput_->setChecked(false);
  fileOutput_->setChecked(false);
  const bool tax = client && HasTaxStatement();
  Button(QStringLiteral("CmdEditTaxStatement"))->setEnabled(tax);
  if (client) {
    setWindowTitle(captionBase_ + QStringLiteral(" <") + BooksCtl->Title.trimmed() + QLatin1Char(' ') +
                   BooksCtl->SelectedMonth + QLatin1Char(' ') + BooksCtl->SelectedYear + QLatin1Char('>'));
    BooksCtl->ReportFileName = GetReportFileName();
    BooksCtl->RtfFileOutput = false;
  } else {
    setWindowTitle(captionBase_);
  }
  SetEnable(client);
}

void TBooksProcess::SetEnable(bool enable) {
  for (const char* name : {"CmdEditAccountTable", "CmdEditBooks", "CmdEditStmts", "CmdEditExtract", "CmdEditTravelLog",
                           "CmdEditBudget", "CmdProcessCheck", "CmdProcessForward"}) {
    Button(QLatin1String(name))->setEnabled(enable);
  }
  Button(QStringLiteral("CmdProcessConsolidate"))->setEnabled(true);
  for (const QString& name : kNotBuilt) Button(name)->setEnabled(false);
  fileOutput_->setChecked(false);
}

void TBooksProcess::DisableAdditionalActions(bool disable) {
  Button(QStringLiteral("CmdProcessCheck"))->setEnabled(disable);
  for (const char* name : {"CmdProcessConsolidate", "CmdProcessForward"}) Button(QLatin1String(name))->setEnabled(!disable);
  // The journal, extract, statement and cheque reports join here once they
  // are built.
}

void TBooksProcess::EditFollowUps(const QString& file) {
  DisableAdditionalActions(true);
  CmdEdit(file);
}

// The dialog gives way to the editor; the main window opens it again when
// the editor closes. The error lines are shown in the editor and then
// taken out of the file on disk.
void TBooksProcess::CmdEditMultiple(const QStringList& files) {
  const QString saved = QDir::currentPath();
  if (BooksCtl) QDir::setCurrent(BooksCtl->ClientPath);
  QWidget* caller = parentWidget();
  hide();
  close();
  for (const QString& file : files) {
    (void)TB_Edit(caller, 1, kPlainTextFile, -1, -1, file, kErrorMark, -1, -1, kBookkeepingCaller);
  }
  for (const QString& file : files) PurgeErrorCodes(file);
  QDir::setCurrent(saved);
}

void TBooksProcess::CmdProcessCheckClick() {
  bool editBooks = false;
  const bool ok = ExtractBooks(editFiles_, true, false, editBooks);
  if (ok && !editBooks) {
    Button(QStringLiteral("CmdProcessCheck"))->setEnabled(false);
    DisableAdditionalActions(false);
    return;
  }
  if (!ok) DisableAdditionalActions(true);
  if (!editFiles_.isEmpty()) CmdEditMultiple(editFiles_);
}

// The month is checked first; only clean books are rolled forward, and the
// dialog then closes.
void TBooksProcess::CmdProcessForwardClick() {
  bool editBooks = false;
  if (ExtractBooks(editFiles_, true, false, editBooks)) {
    (void)ForwardBookEntries();
    Button(QStringLiteral("CmdProcessForward"))->setEnabled(false);
    close();
    return;
  }
  if (!editFiles_.isEmpty()) CmdEditMultiple(editFiles_);
}

// Extract criteria: an options file of the client folder; a new one starts
// from the sample.
void TBooksProcess::ChooseOptionsFile(bool deleteIt) {
  QString name = optionsFileName_;
  if (!DialogueOpen(this, QStringLiteral("Opt"), QStringLiteral("Option Files (*.Opt) |*.Opt"), BooksCtl->ClientPath,
                    QStringLiteral("Books"), 0, name) ||
      name.isEmpty()) {
    return;
  }
  optionsFileName_ = name;
  if (deleteIt) {
    (void)FileDelete(name);
    return;
  }
  if (!File_Exists(name)) (void)SaveToFile(SampleOptionsLines(), name);
  CmdEdit(name);
}

void TBooksProcess::CmdSelectClick() {
  hide();
  (void)ShowForm(new TBooksSelect(parentWidget()));
  if (!BooksCtl || BooksCtl->ClientPath.isEmpty()) {
    close();
    return;
  }
  show();
  Create();
}
