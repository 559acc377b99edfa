/*
 * Puts a window around TMediumCheck. OK and the two lock buttons all go through Run, which builds
 * a fresh check for CDPath, ties its callbacks to the status line and the error list, and
 * publishes it in running_ while it works. Because the pump lets clicks in during a run, Exit
 * finds the check there, sets its stop flag and leaves the closing to Run. A lock that succeeds
 * closes the dialog; otherwise it stays open with its error lines.
 */
#include "install/VerifyCDForm.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/FormDefaults.h"
#include "core/IoLib.h"
#include "core/IoLibGui.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/VB.h"
#include "core/VCL_FM.h"
#include "core/WinSys.h"
#include "editor/MBCntrlGui.h"

namespace {

constexpr uint8_t kHelpVerifyCDROM = 133;

}  // namespace

TVerifyCD::TVerifyCD(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("VerifyCD"));
  auto* errorLabel = new TStaticText(QString(), this);
  errorLabel->setObjectName(QStringLiteral("ErrorListLab"));
  errorList_ = new QPlainTextEdit(this);
  errorList_->setObjectName(QStringLiteral("ErrorList"));
  errorList_->setReadOnly(true);
  errorList_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  status_ = new TStaticText(QString(), this);
  status_->setObjectName(QStringLiteral("Status"));
  ok_ = DialogButton(this, "CmdOK", QStringLiteral("OK"));
  exit_ = DialogButton(this, "CmdExit", QStringLiteral("Exit"));
  help_ = DialogButton(this, "CmdHelp", QStringLiteral("Help"));
  lockCD_ = DialogButton(this, "CmdLockCD", QStringLiteral("Lock CD"));
  lockDVD_ = DialogButton(this, "CmdLockDVD", QStringLiteral("Lock DVD"));
  ok_->setDefault(true);

  auto* grid = new QGridLayout(this);
  grid->addWidget(errorLabel, 0, 0);
  grid->addWidget(errorList_, 1, 0, 5, 1);
  int row = 1;
  // The five buttons take rows 1 to 5, beside the error list that spans the same rows.
  for (QPushButton* button : {ok_, exit_, help_, lockCD_, lockDVD_}) grid->addWidget(button, row++, 1);
  grid->addWidget(status_, 6, 0, 1, 2);

  // The first call selects the form's message and each GetMessage(0) takes its next line, so the
  // order of these calls must follow the message: title, list label, then the six texts.
  setWindowTitle(GetMessage(kFormTestCD));
  SetCaptionForLabel(errorLabel, GetMessage(0), errorList_);
  texts_.complete = GetMessage(0);
  texts_.failure = GetMessage(0);
  texts_.badFile = GetMessage(0);
  texts_.badFolder = GetMessage(0);
  texts_.mismatch = GetMessage(0);
  texts_.cannotOpen = GetMessage(0);
  ClearExcessMessageLines();

  // This check exists only to look for the two files, so it gets no callbacks.
  ok_->setEnabled(!CDPath.isEmpty() && TMediumCheck(CDPath, texts_, {}).CanCheck());
  const bool developer = Userlevel(1);
  for (QPushButton* lock : {lockCD_, lockDVD_}) {
    lock->setEnabled(developer);
    lock->setVisible(developer);
  }
  MemoInit(errorList_, Opt.fontName, Opt.fontSize, Opt.fontStyle);
  SetFormDefaults(this);

  // A public member, so that a caller can put another chooser in place of the dialog.
  chooseFolder = [this](QString& folder) { return DialogueBrowseDirectories(this, folder); };
  connect(ok_, &QPushButton::clicked, this, &TVerifyCD::CmdOKClick);
  connect(exit_, &QPushButton::clicked, this, &TVerifyCD::CmdExitClick);
  connect(help_, &QPushButton::clicked, this, [] { TB_Help(kHelpVerifyCDROM); });
  connect(lockCD_, &QPushButton::clicked, this, &TVerifyCD::CmdLockClick);
  connect(lockDVD_, &QPushButton::clicked, this, &TVerifyCD::CmdLockClick);
}

TVerifyCD::~TVerifyCD() = default;

QString TVerifyCD::StatusText() const {
  return status_->text();
}
QString TVerifyCD::ErrorText() const {
  return errorList_->toPlainText();
}

void TVerifyCD::Run(const std::function<void(TMediumCheck&)>& run) {
  // Events are handed on during a run, so a second click can arrive here; it is dropped.
  if (running_) return;
  TMediumCheck check(
      CDPath, texts_,
      {[this](const QString& text) {
         status_->setText(text);
         // Painted at once, because events are handed on only now and then and the text would
         // otherwise lag behind.
         status_->repaint();
       },
       [this](const QString& line) { errorList_->appendPlainText(line); }, [] { Doevents(); }});
  running_ = &check;
  run(check);
  // The check is a local object, so the pointer must be cleared before it goes, and before
  // close(), whose closeEvent would take the run as still going.
  running_ = nullptr;
  if (closeAfterRun_) close();
}

void TVerifyCD::CmdOKClick() {
  ok_->setEnabled(false);
  errorList_->clear();
  // A new check needs the dialog to be opened again.
  Run([](TMediumCheck& check) { (void)check.Check(); });
}

void TVerifyCD::CmdLockClick() {
  // The current medium's root is offered first; the chooser overwrites it. Giving up here leaves
  // OK and the error list as they were.
  QString folder = CDPath.isEmpty() ? QString() : MediumRootOf(CDPath);
  if (!chooseFolder || !chooseFolder(folder) || folder.isEmpty()) return;
  ok_->setEnabled(false);
  errorList_->clear();
  bool locked = false;
  Run([&](TMediumCheck& check) {
    locked = check.Lock(MakePath(folder), [](const QStringList& files) {
      // The question shows at most 20 names but the full count: 35 files give 20 names and "...".
      QStringList shown = files.mid(0, 20);
      if (files.size() > shown.size()) shown << QStringLiteral("...");
      return MessageBox(QStringLiteral("Delete these %1 work files?\n").arg(files.size()) + shown.join(u'\n'),
                        mtConfirmation, kButtonsOkCancel, ProductName);
    });
  });
  // After a refusal, a failure or a stop, OK stays disabled.
  if (!locked) return;
  ok_->setEnabled(true);
  CmdExitClick();
}

void TVerifyCD::CmdExitClick() {
  if (running_) {
    running_->stop = true;
    // Closing now would pull the window from under Run, which is still on the stack; it closes
    // once the check returns.
    closeAfterRun_ = true;
    return;
  }
  close();
}

void TVerifyCD::closeEvent(QCloseEvent* event) {
  // Unlike Exit, this passes the close on at once; the run ends when its loop next tests stop.
  if (running_) running_->stop = true;
  TForm::closeEvent(event);
}

void TVerifyCD::FormKeyDown(int& key, int shiftState) {
  VBFormKeyDown(ok_, exit_, help_, key, shiftState);
}
