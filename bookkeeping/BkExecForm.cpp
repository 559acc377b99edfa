#include "bookkeeping/BkExecForm.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <span>

#include "bookkeeping/BKAnsi.h"
#include "bookkeeping/BKCheque.h"
#include "bookkeeping/BKChequeForm.h"
#include "bookkeeping/BKFrwd.h"
#include "bookkeeping/BKJrnl.h"
#include "bookkeeping/BKPrint.h"
#include "bookkeeping/BKStmts.h"
#include "bookkeeping/BkExOpt.h"
#include "bookkeeping/BkExec.h"
#include "bookkeeping/BkFedTax.h"
#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkINet.h"
#include "bookkeeping/BkMerge.h"
#include "bookkeeping/BkPrtBks.h"
#include "bookkeeping/BkPrtCds.h"
#include "bookkeeping/BkPrtTvl.h"
#include "bookkeeping/BkRtns.h"
#include "bookkeeping/BkSelectForm.h"
#include "bookkeeping/Bkxtrct.h"
#include "core/FormDefaults.h"
#include "core/IoLib.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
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
    {"CmdEditAccountTable", "Account Table*"},
    {"CmdEditBooks", "Book Entries*"},
    {"CmdEditStmts", "Bank Statements*"},
    {"CmdEditExtract", "Extract Criteria*"},
    {"CmdEditTravelLog", "Travel Log*"},
    {"CmdEditBudget", "Budget Entries*"},
    {"CmdEditMissingChequeList", "Missing Cheque List*"},
    {"CmdEditExtractDelete", "Delete Extract File*"},
    {"CmdEditNextStatements", "Next Statements*"},
    {"CmdEditTaxStatement", "Tax Statment*"},
    {"CmdEditAutoCodes", "Auto Codes*"},
    {"CmdEditResetChequeNo", "Reset Cheque No.*"},
    {"CmdEditVendors", "Vendors*"},
};
constexpr TControl kProcess[] = {
    {nullptr, "Process"},
    {"CmdProcessInternet", "Format Internet*"},
    {"CmdProcessCheck", "Check Entries*"},
    {"CmdProcessForward", "Roll Forward*"},
    {"CmdProcessConsolidate", "Consolidate*"},
    {"CmdProcessImport", "Ansi  Import*"},
    {"CmdProcessExport", "Ansi Export*"},
};
constexpr TControl kPrint[] = {
    {nullptr, "Print"},
    {"CmdPrintJournalExtract", "Print Extract*"},
    {"CmdPrintJournal", "Print Journal*"},
    {"CmdPrintStatement", "Print Statement*"},
    {"CmdPrintTravelLog", "Print Travel Log*"},
    {"CmdPrintEntries", "Print Entries*"},
    {"CmdPrintCodes", "Print Codes*"},
    {"CmdPrintCheques", "Print Cheques*"},
    {"CmdPrintVendors", "Print Vendors*"},
};

std::span<const TControl> Group(int g) {
  switch (g) {
    case 0:
      return kEdit;
    case 1:
      return kProcess;
    default:
      return kPrint;
  }
}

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
  QPushButton* taxPrint =
      DialogButton(groups[2], "CmdPrintTaxStatement", QStringLiteral("Print Tax Statement*"));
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
  captionBase_ = GetMessage(kFormBooksProcess);
  for (int g = 0; g < 3; ++g) {
    const std::span<const TControl> controls = Group(g);
    SetCaptionForGroupBox(groups[g], GetMessage(0));
    for (const TControl& control : controls.subspan(1))
      SetCaptionForButton(Button(QLatin1String(control.name)), GetMessage(0));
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
  Connect("CmdEditBooks",
          [this] { EditFollowUps(GetBookName(BooksCtl->SelectedYear, BooksCtl->SelectedMonth)); });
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
  Connect("CmdEditTravelLog",
          [this] { CmdEdit(GetTravelLogName(BooksCtl->SelectedYear, BooksCtl->SelectedMonth)); });
  Connect("CmdEditVendors", [this] { CmdEdit(GetVendorControlFile()); });
  Connect("CmdProcessCheck", &TBooksProcess::CmdProcessCheckClick);
  Connect("CmdProcessForward", &TBooksProcess::CmdProcessForwardClick);
  Connect("CmdProcessConsolidate", [this] {
    if (MergeBooks()) Button(QStringLiteral("CmdProcessConsolidate"))->setEnabled(false);
  });
  Connect("CmdPrintJournal", [this] { PrintChecked(QStringLiteral("Journal.Rtf"), PrintJournal); });
  Connect("CmdPrintStatement", [this] {
    PrintChecked(QStringLiteral("Statemnt.Rtf"), [](const QString& out) { (void)PrintStatement(out); });
  });
  Connect("CmdPrintCodes", [this] {
    const QString out = SetOutput(QStringLiteral("Accounts.Rtf"));
    bool editBooks = false;
    (void)ExtractBooks(editFiles_, false, false, editBooks);
    PrintAccountCodes(out);
    Finish(out);
  });
  Connect("CmdPrintEntries", [this] {
    const QString out = SetOutput(QStringLiteral("Trans.Rtf"));
    PrintBooks(out);
    Finish(out);
  });
  Connect("CmdPrintJournalExtract", &TBooksProcess::CmdPrintExtractClick);
  Connect("CmdPrintTaxStatement", [this] {
    PrintChecked(QStringLiteral("TaxStmts.Rtf"), [](const QString& out) { (void)PrintTaxStatement(out); });
  });
  Connect("CmdPrintTravelLog", [this] {
    const QString out = SetOutput(QStringLiteral("Travel.Rtf"));
    if (PrintTravelExpenseReport(out)) {
      Finish(out);
    } else {
      fileOutput_->setChecked(false);
      CmdEdit(GetTravelLogName(BooksCtl->SelectedYear, BooksCtl->SelectedMonth));
    }
  });
  Connect("CmdProcessExport", [this] { Exchange(AnsiExportBooks); });
  Connect("CmdProcessInternet", &TBooksProcess::CmdProcessInternetClick);
  Connect("CmdPrintCheques", &TBooksProcess::CmdPrintChequesClick);
  Connect("CmdPrintVendors", [this] {
    fileOutput_->setChecked(false);
    BooksCtl->RtfFileOutput = false;
    const QString out = SetOutput(QStringLiteral("Vendors.txt"));
    PrintVendors(GetVendorControlFile());
    Finish(out);
  });
  Connect("CmdProcessImport", [this] { Exchange(AnsiImportBooks); });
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
  Button(QStringLiteral("CmdPrintTaxStatement"))->setEnabled(tax);
  if (client) {
    // The dialog is made anew whenever the editor it gave way to closes:
    // an account added to the table just now counts from here on.
    (void)BooksCtl->ReadAccountTable();
    BooksCtl->SetCurrentYear();
    setWindowTitle(captionBase_ + QStringLiteral(" <") + BooksCtl->Title.trimmed() + QLatin1Char(' ') +
                   BooksCtl->SelectedMonth + QLatin1Char(' ') + BooksCtl->SelectedYear + QLatin1Char('>'));
    BooksCtl->ReportFileName = GetReportFileName();
    BooksCtl->RtfFileOutput = false;
    // Every date check, quarter and year end hangs on it; without it the
    // books would pass their checks against a fiscal year of nonsense.
    if (!BooksCtl->HasYearEndMonth()) {
      (void)MessageBox(QStringLiteral("The account table Books.Ttl has no \"opt\" line giving the fiscal "
                                      "year-end month (01 to 12). Add it with Account Table."),
                       mtError, 0, QStringLiteral("Books"));
    }
  } else {
    setWindowTitle(captionBase_);
  }
  SetEnable(client);
}

void TBooksProcess::SetEnable(bool enable) {
  for (const char* name :
       {"CmdEditAccountTable", "CmdEditBooks", "CmdEditStmts", "CmdEditExtract", "CmdEditTravelLog",
        "CmdEditBudget", "CmdProcessCheck", "CmdProcessForward", "CmdPrintJournalExtract", "CmdPrintJournal",
        "CmdPrintStatement", "CmdPrintEntries", "CmdPrintCodes", "CmdPrintTravelLog", "CmdPrintCheques",
        "CmdPrintVendors"}) {
    Button(QLatin1String(name))->setEnabled(enable);
  }
  Button(QStringLiteral("CmdProcessConsolidate"))->setEnabled(true);
  Button(QStringLiteral("CmdProcessExport"))->setEnabled(enable);
  Button(QStringLiteral("CmdProcessImport"))->setEnabled(enable && HasAnsiExport());
  Button(QStringLiteral("CmdProcessInternet"))->setEnabled(enable && HasBankDownload());
  fileOutput_->setChecked(false);
}

void TBooksProcess::DisableAdditionalActions(bool disable) {
  Button(QStringLiteral("CmdProcessCheck"))->setEnabled(disable);
  for (const char* name : {"CmdProcessConsolidate", "CmdProcessForward", "CmdPrintJournal",
                           "CmdPrintJournalExtract", "CmdPrintStatement", "CmdPrintCheques"}) {
    Button(QLatin1String(name))->setEnabled(!disable);
  }
}

void TBooksProcess::EditFollowUps(const QString& file) {
  DisableAdditionalActions(true);
  CmdEdit(file);
}

// Out of sight while another dialog runs, and back when it closes: the
// dialog's own modal run goes on (QDialog's hide would end it, and the
// dialog with it, the moment the other dialog closed).
void TBooksProcess::StepAside() {
  QWidget::setVisible(false);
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

QString TBooksProcess::SetOutput(const QString& reportName) {
  return SetOutputFile(reportName, printerOutput_->isChecked(), fileOutput_->isChecked());
}

// A report written to a file of its own or the printer is done; one in a
// temporary file is shown in the editor, with a font that fits the
// screen, and then deleted. A report that stopped before writing anything
// (it said why) leaves nothing to show.
void TBooksProcess::Finish(const QString& output) {
  fileOutput_->setChecked(false);
  if (IsPrinterOutput(output) || !QFile::exists(output)) return;
  const QScreen* screen = QGuiApplication::primaryScreen();
  const int32_t saved = Opt.editorFontSize;
  Opt.editorFontSize = ReportFontSize(screen ? screen->geometry().width() : 0);
  CmdEdit(output);
  Opt.editorFontSize = saved;
  (void)FileDelete(output);
}

// A report of the month's checked entries; books with errors are checked
// in check mode instead, which shows them.
void TBooksProcess::PrintChecked(const QString& reportName,
                                 const std::function<void(const QString&)>& print) {
  const QString out = SetOutput(reportName);
  if (!ExtractMonthEntries(editFiles_)) {
    fileOutput_->setChecked(false);
    CmdProcessCheckClick();
    return;
  }
  print(out);
  Finish(out);
}

// Every bank download of the month becomes book entries of the account
// its name gives, and goes once it was taken whole; the book file is then
// opened. A download that was not (in no form read here, or with
// transactions that could not be read) stays to be corrected.
void TBooksProcess::CmdProcessInternetClick() {
  Button(QStringLiteral("CmdProcessInternet"))->setEnabled(false);
  QStringList downloads;
  GetFileNames(GetInternetName(QStringLiteral("???"), BooksCtl->SelectedYear, BooksCtl->SelectedMonth),
               downloads);
  for (const QString& name : downloads) {
    if (ProcessInternetEntries(GetAccountCodeFromFileName(name)))
      (void)FileDelete(BooksCtl->ClientPath + name);
  }
  CmdEdit(GetBookName(BooksCtl->SelectedYear, BooksCtl->SelectedMonth));
}

// The cheque printer over the month's checked entries.
void TBooksProcess::CmdPrintChequesClick() {
  if (!ExtractMonthEntries(editFiles_)) {
    CmdProcessCheckClick();
    return;
  }
  (void)SetOutput(QStringLiteral("Cheques.Rtf"));
  StepAside();
  (void)ShowForm(new TCheques(parentWidget()));
  show();
  fileOutput_->setChecked(false);
}

// The delimited export or import of the month's checked entries.
void TBooksProcess::Exchange(const std::function<bool()>& run) {
  if (ExtractMonthEntries(editFiles_)) {
    (void)run();
    // An export is the month's file to import.
    Button(QStringLiteral("CmdProcessImport"))->setEnabled(HasAnsiExport());
  } else {
    CmdProcessCheckClick();
  }
}

// The journal of the entries an options file selects; an options file
// with errors is opened instead.
void TBooksProcess::CmdPrintExtractClick() {
  const QString out = SetOutput(QStringLiteral("Extract.Rtf"));
  QString name = optionsFileName_;
  if (!DialogueOpen(this, QStringLiteral("Opt"), QStringLiteral("Option Files (*.Opt) |*.Opt"),
                    BooksCtl->ClientPath, QStringLiteral("Books"), 0, name) ||
      name.isEmpty()) {
    fileOutput_->setChecked(false);
    return;
  }
  optionsFileName_ = name;
  if (!ExtractOptions(name)) {
    fileOutput_->setChecked(false);
    CmdEdit(name);
    return;
  }
  PrintJournal(out);
  Finish(out);
}

// Extract criteria: an options file of the client folder; a new one starts
// from the sample.
void TBooksProcess::ChooseOptionsFile(bool deleteIt) {
  QString name = optionsFileName_;
  if (!DialogueOpen(this, QStringLiteral("Opt"), QStringLiteral("Option Files (*.Opt) |*.Opt"),
                    BooksCtl->ClientPath, QStringLiteral("Books"), 0, name) ||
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
  StepAside();
  (void)ShowForm(new TBooksSelect(parentWidget()));
  if (!BooksCtl || BooksCtl->ClientPath.isEmpty()) {
    close();
    return;
  }
  show();
  Create();
}
