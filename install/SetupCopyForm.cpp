/*
 * Shows the progress of one file-copy pass and closes itself when the pass is over. The first show
 * event queues RunPass, which gives RunFileCopy two callbacks that write to the gauge and the path
 * labels, then starts the single-shot timer. The button's caption doubles as state: CmdOKClick
 * clears SetupOK while it still reads "Cancel", so TimerTick changes it to "OK" before closing the
 * same way.
 */
#include "install/SetupCopyForm.h"

#include "core/FormDefaults.h"
#include "core/QelTypes.h"
#include "install/InstallMode.h"
#include "install/SetupCopy.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include "core/VCL_FM.h"

namespace {
constexpr int kTextTarget = 1;
constexpr int kTextSource = 9;
constexpr int kTextSetupCaption = 13;
constexpr int kCloseDelayMs = 2000;
constexpr int kPathFontSize = 8;
}  // namespace

TSetUpFileCopy::TSetUpFileCopy(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("SetUpFileCopy"));
  setWindowTitle(InstallMessages[kTextSetupCaption]);
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* layout = new QGridLayout(this);
  auto* source = new TStaticText(InstallMessages[kTextSource], this);
  source->setObjectName(QStringLiteral("Msg13"));
  auto* target = new TStaticText(InstallMessages[kTextTarget], this);
  target->setObjectName(QStringLiteral("Msg2"));
  sourcePath_ = new TStaticText(this);
  sourcePath_->setObjectName(QStringLiteral("SourcePath"));
  destinationPath_ = new TStaticText(this);
  destinationPath_->setObjectName(QStringLiteral("DestinationPath"));
  for (TStaticText* label : {sourcePath_, destinationPath_}) {
    QFont font = label->font();
    font.setPointSize(kPathFontSize);
    label->setFont(font);
  }
  gauge_ = new QProgressBar(this);
  gauge_->setObjectName(QStringLiteral("Gauge"));
  gauge_->setRange(0, 100);
  ok_ = new QPushButton(QStringLiteral("Cancel"), this);
  ok_->setObjectName(QStringLiteral("CmdOK"));
  ok_->setVisible(false);
  layout->addWidget(source, 0, 0);
  layout->addWidget(sourcePath_, 0, 1);
  layout->addWidget(target, 1, 0);
  layout->addWidget(destinationPath_, 1, 1);
  layout->addWidget(gauge_, 2, 0, 1, 2);
  layout->addWidget(ok_, 3, 1);
  timer_ = new QTimer(this);
  timer_->setObjectName(QStringLiteral("Timer"));
  timer_->setInterval(kCloseDelayMs);
  timer_->setSingleShot(true);
  resize(520, 160);
  SetFormDefaults(this);
  connect(ok_, &QPushButton::clicked, this, &TSetUpFileCopy::CmdOKClick);
  connect(timer_, &QTimer::timeout, this, &TSetUpFileCopy::TimerTick);
}

void TSetUpFileCopy::showEvent(QShowEvent* event) {
  TForm::showEvent(event);
  if (started_) return;
  started_ = true;
  // The zero delay lets showEvent return first; the pass then starts from the event loop. Since
  // started_ is already set, hiding and showing the form again does not start a second pass.
  QTimer::singleShot(0, this, &TSetUpFileCopy::RunPass);
}

void TSetUpFileCopy::RunPass() {
  TFileCopyView view;
  view.gauge = [this](int percent) {
    gauge_->setValue(percent);
    // RunPass occupies the GUI thread, so pumping events here lets the gauge repaint and a key
    // press reach FormKeyDown while the copying goes on.
    QCoreApplication::processEvents();
  };
  view.paths = [this](const QString& source, const QString& target) {
    sourcePath_->setText(source);
    destinationPath_->setText(target);
  };
  RunFileCopy(view);
  timer_->start();
}

void TSetUpFileCopy::TimerTick() {
  gauge_->setValue(100);
  ok_->setText(QStringLiteral("OK"));
  CmdOKClick();
}

void TSetUpFileCopy::CmdOKClick() {
  if (ok_->text() == QLatin1String("Cancel")) SetupOK = false;
  close();
}

void TSetUpFileCopy::FormKeyDown(int& key, int shiftState) {
  // Enter (13) and Esc (27) without modifiers both act as the button, which is hidden and cannot
  // be clicked with the mouse.
  if (shiftState == 0 && (key == 13 || key == 27)) {
    key = 0;
    CmdOKClick();
    return;
  }
  TForm::FormKeyDown(key, shiftState);
}
