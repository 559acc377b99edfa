/*
 * Lets an administrator decide the settings of a catalogue rebuild. The constructor takes captions
 * and defaults from outside, fills one check box for each choice and hides those that do not
 * apply. Run is the way in: it builds the form, accepts the defaults straight away when nothing is
 * offered, and otherwise shows the dialog. On OK, CmdOKClick copies the boxes back into choices_
 * and hands them on; Run learns the outcome through a second handler on the same button.
 */
#include "shell/ConfigureUserSystem.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/FormDefaults.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/ShellServices.h"
#include "core/WinSys.h"

namespace {
constexpr uint8_t kHelpConfigureUserSystem = 23;
}  // namespace

TConfigureUserSystem::TConfigureUserSystem(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("ConfigureUserSystem"));
  // Line 1 the caption; lines 2, 3, 4 and 6 the four boxes in this order;
  // line 7 what a cancel means.
  setWindowTitle(GetMessage(kFormConfigureUserSystem));
  const QString screenReaderText = GetMessage(0);
  const QString audioText = GetMessage(0);
  const QString mediumText = GetMessage(0);
  (void)GetMessage(0);
  const QString supplementaryText = GetMessage(0);
  cancelNotice_ = GetMessage(0);
  ClearExcessMessageLines();

  copyMedium_ = new QCheckBox(mediumText, this);
  copyMedium_->setObjectName(QStringLiteral("OptInstallQelCD2HD"));
  copyAudio_ = new QCheckBox(audioText, this);
  copyAudio_->setObjectName(QStringLiteral("OptInstallAudioCD2HD"));
  screenReader_ = new QCheckBox(screenReaderText, this);
  screenReader_->setObjectName(QStringLiteral("OptScreenReaderMode"));
  supplementary_ = new QCheckBox(supplementaryText, this);
  supplementary_->setObjectName(QStringLiteral("OptInstallSupplementryCDMaterial"));
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setObjectName(QStringLiteral("CmdOK"));
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setObjectName(QStringLiteral("CmdCancel"));
  help_ = new QPushButton(QStringLiteral("Help"), this);
  help_->setObjectName(QStringLiteral("CmdHelp"));

  auto* layout = new QVBoxLayout(this);
  for (QCheckBox* box : {copyMedium_, copyAudio_, screenReader_, supplementary_}) layout->addWidget(box);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* button : {ok_, cancel_, help_}) buttons->addWidget(button);
  layout->addLayout(buttons);

  choices_ = ConfigureUserSystemDefaults();
  const std::pair<QCheckBox*, std::pair<bool, bool>> boxes[] = {
      {copyMedium_, {choices_.copyMedium, choices_.copyMediumOffered}},
      {copyAudio_, {choices_.copyAudio, choices_.copyAudioOffered}},
      {screenReader_, {choices_.screenReader, choices_.screenReaderOffered}},
      {supplementary_, {choices_.supplementary, choices_.supplementaryOffered}}};
  // A choice that is not offered still gets its check mark, so CmdOKClick reads the default back
  // from the hidden box and passes it on unchanged.
  for (const auto& [box, state] : boxes) {
    box->setChecked(state.first);
    box->setEnabled(state.second);
    box->setVisible(state.second);
  }
  SetFormDefaults(this);

  connect(ok_, &QPushButton::clicked, this, &TConfigureUserSystem::CmdOKClick);
  connect(cancel_, &QPushButton::clicked, this, &QWidget::close);
  connect(help_, &QPushButton::clicked, this, []() { TB_Help(kHelpConfigureUserSystem); });
}

void TConfigureUserSystem::CmdOKClick() {
  choices_.copyMedium = copyMedium_->isChecked();
  choices_.copyAudio = copyAudio_->isChecked();
  choices_.screenReader = screenReader_->isChecked();
  choices_.supplementary = supplementary_->isChecked();
  ConfigureUserSystemAccept(choices_);
  // Set before the form closes, because Run's handler on the OK button copies this flag next.
  accepted_ = true;
  close();
}

bool TConfigureUserSystem::Run(QWidget* parent) {
  auto* form = new TConfigureUserSystem(parent);
  // The form has to exist before this test, since its constructor is what fills choices_.
  if (!form->choices_.AnyOffered()) {
    // Nothing applies on this system: the choices stand as they are.
    StartupLog(QStringLiteral(
        "ConfigureUserSystem: nothing to choose on this system; the settings are taken as they are"));
    ConfigureUserSystemAccept(form->choices_);
    delete form;
    return true;
  }
  bool accepted = false;
  // Copied before the dialog is shown, so that nothing below reads the form once it has closed.
  const QString caption = form->windowTitle();
  const QString notice = form->cancelNotice_;
  // Qt calls the slots of a signal in the order of connection. CmdOKClick was connected in the
  // constructor, so accepted_ is already true here; closing in another way leaves the answer
  // false.
  QObject::connect(form->ok_, &QPushButton::clicked, form,
                   [&accepted, form]() { accepted = form->accepted_; });
  (void)ShowForm(form);
  // A cancelled first run ends the program: the reader is told so.
  if (!accepted) (void)MessageBox(notice, mtInformation, 0, caption);
  return accepted;
}
