/*
 * Asks which running word processor gets the paste and leaves the answer in the choice that
 * study/SelWpRtns.h remembers. InstallSelectWordProcessor puts the dialog into the hooks, and
 * GetWPIndex calls it with the candidates' names. GetWPIndex reads the choice back as soon as the
 * hook returns, so OK and Cancel each settle it before they close the form.
 */
#include "study/SelWp.h"

#include <QListWidget>
#include <QPushButton>

#include "core/FormDefaults.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/VCL_FM.h"
#include "study/SelWpRtns.h"

namespace {

// Help topics are named by their number in the topic table, not by their
// help context id.
constexpr uint8_t kHelpSelectWordProcessor = 103;

}  // namespace

TSelectWordProcessor::TSelectWordProcessor(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("SelectWordProcessor"));
  label_ = new TStaticText(QStringLiteral("Paste into*"), this);
  label_->setObjectName(QStringLiteral("SelectTargetWordProcessorLab"));
  label_->setGeometry(12, 10, 250, 18);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("SelectTargetWordProcessor"));
  list_->setGeometry(12, 28, 250, 120);
  const auto button = [&](const char* name, const char* caption, int top) {
    return DialogButton(this, name, QString::fromLatin1(caption), QRect(274, top, 95, 25));
  };
  cmdOk_ = button("CmdOK", "OK*", 28);
  cmdCancel_ = button("CmdCancel", "Cancel*", 60);
  cmdHelp_ = button("CmdHelp", "Help*", 92);
  cmdOk_->setDefault(true);
  resize(381, 160);
  connect(cmdOk_, &QPushButton::clicked, this, [this] { CmdOKClick(); });
  connect(cmdCancel_, &QPushButton::clicked, this, [this] { CmdCancelClick(); });
  connect(cmdHelp_, &QPushButton::clicked, this, [] { TB_Help(kHelpSelectWordProcessor); });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { CmdOKClick(); });
}

void TSelectWordProcessor::FormInit(const QStringList& names) {
  // The numbered call starts the form's message and each GetMessage(0) takes its next line, so
  // title, label and "(none)" text must be read in this order.
  setWindowTitle(GetMessage(kFormSelectWordProcessor));
  SetCaptionForLabel(label_, GetMessage(0), list_);
  const QString none = GetMessage(0);
  ClearExcessMessageLines();
  if (!none.isEmpty()) SetNoneWordProcessorText(none);
  list_->clear();
  list_->addItem(NoneWordProcessorText());
  list_->addItems(names);
  // Row 0 is the "(none)" entry, so OK without a selection of the reader's own switches automatic
  // paste off.
  list_->setCurrentRow(0);
  SetFormDefaults(this);
}

void TSelectWordProcessor::CmdOKClick() {
  const int row = list_->currentRow();
  // currentRow is -1 when nothing is current, which counts as "(none)". With two names listed, row
  // 2 stores the second name.
  SetDefaultWordProcessor(row >= 0 ? list_->item(row)->text() : NoneWordProcessorText());
  if (row <= 0 && WordProcessorHooks().setAutomaticPaste) WordProcessorHooks().setAutomaticPaste(false);
  accept();
}

void TSelectWordProcessor::CmdCancelClick() {
  // With no choice GetWPIndex returns 0 and nothing is pasted. Automatic paste stays on, so a
  // later paste can ask again.
  ClearDefaultWordProcessor();
  reject();
}

void InstallSelectWordProcessor() {
  WordProcessorHooks().selectWordProcessor = [](const QStringList& names) {
    auto* dialog = new TSelectWordProcessor;
    dialog->FormInit(names);
    (void)ShowForm(dialog);
  };
}
