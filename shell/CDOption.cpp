/*
 * Lets the user tick groups of the medium and hands the choice to CDOptionAccept. The constructor
 * fills the boxes from CDOptionDefaults, CmdOKClick reads them back, and Run shows the form and
 * puts the earlier choice back unless OK was used.
 */
#include "shell/CDOption.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/FormDefaults.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/VCL_FM.h"

TCDOption::TCDOption(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("CDOption"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  // Line 1 the caption, line 2 the label, lines 3 to 12 the groups.
  setWindowTitle(GetMessage(kFormVersionLanguageSelection));
  auto* label = new TStaticText(GetMessage(0), this);
  label->setObjectName(QStringLiteral("Label1"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  for (int group = 0; group < kCDGroupCount; ++group) {
    // Each GetMessage(0) takes the next line, so the boxes must be made in the order of the
    // message's lines.
    boxes_[group] = new QCheckBox(GetMessage(0), this);
    boxes_[group]->setObjectName(CDGroupKeys[group]);
    layout->addWidget(boxes_[group]);
  }
  ClearExcessMessageLines();
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setObjectName(QStringLiteral("CmdOK"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  layout->addLayout(buttons);

  choices_ = CDOptionDefaults();
  for (int group = 0; group < kCDGroupCount; ++group) {
    boxes_[group]->setEnabled(choices_.enabled[group]);
    boxes_[group]->setChecked(choices_.checked[group]);
  }
  SetFormDefaults(this);

  connect(ok_, &QPushButton::clicked, this, &TCDOption::CmdOKClick);
  // The only group on the medium needs no choice.
  if (choices_.chooseAtOnce) QMetaObject::invokeMethod(ok_, &QPushButton::click, Qt::QueuedConnection);
}

void TCDOption::CmdOKClick() {
  for (int group = 0; group < kCDGroupCount; ++group) choices_.checked[group] = boxes_[group]->isChecked();
  CDOptionAccept(choices_);
  accepted_ = true;
  close();
}

void TCDOption::Run(QWidget* parent) {
  auto* form = new TCDOption(parent);
  // A form closed without OK leaves the stored choice as it was.
  const TCDGroupChoices stored = form->choices_;
  bool accepted = false;
  // Qt calls slots in the order they were connected; CmdOKClick, connected in the constructor, has
  // therefore set accepted_ before it is copied here.
  QObject::connect(form->ok_, &QPushButton::clicked, form,
                   [&accepted, form]() { accepted = form->accepted_; });
  (void)ShowForm(form);
  if (!accepted) CDOptionAccept(stored);
}
