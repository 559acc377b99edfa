/*
 * Draws the progress levels as a small on-top window with one centred status line.
 * InstallProgressWindow registers a factory, and the level code then drives the window through the
 * TProgressView calls. The hourglass belongs to the whole application, so busy_ records whether
 * this window has set it.
 */
#include "core/StartupStatusForm.h"

#include <QApplication>
#include <QTimer>

#include "core/FormDefaults.h"
#include "core/VBForms.h"
#include "core/VCL_FM.h"

namespace {
constexpr int kClientWidth = 666;
constexpr int kClientHeight = 82;
constexpr int kBringToFrontMs = 5000;
}  // namespace

TStartupStatus::TStartupStatus(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("StartupStatus"));
  setWindowTitle(QStringLiteral("Startup Progress"));
  QFont formFont(QStringLiteral("Tahoma"));
  formFont.setPixelSize(13);
  setFont(formFont);
  resize(kClientWidth, kClientHeight);
  auto* panel = new TPanel(this);
  panel->setObjectName(QStringLiteral("Panel"));
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setGeometry(0, 0, kClientWidth, kClientHeight);
  status_ = new TStaticText(panel);
  status_->setObjectName(QStringLiteral("SystemStatus"));
  status_->setAlignment(Qt::AlignCenter);
  // Leaves 8 pixels on every side: in the 666 by 82 panel the label is 650 by 66.
  status_->setGeometry(8, 8, kClientWidth - 16, kClientHeight - 16);
  QFont statusFont(QStringLiteral("Tahoma"));
  statusFont.setPixelSize(15);
  status_->setFont(statusFont);
  timer_ = new QTimer(this);
  timer_->setInterval(kBringToFrontMs);
  connect(timer_, &QTimer::timeout, this, [this] {
    BringToFrontRtn(timer_);
    setVisible(true);
  });
  SetFormDefaults(this);
}

TStartupStatus::~TStartupStatus() {
  // Without this, a window destroyed while busy would leave the hourglass behind.
  SetBusyCursor(false);
}

void TStartupStatus::SetCaption(const QString& caption) {
  setWindowTitle(caption);
  CentreForm(this);
}

void TStartupStatus::ShowStatus(const QString& text) {
  status_->setText(text);
  // Paints at once; a long operation may not return to the event loop soon.
  status_->repaint();
  raise();
}

void TStartupStatus::SetVisible(bool visible) {
  setVisible(visible);
  if (visible) raise();
}

void TStartupStatus::SetBusyCursor(bool busy) {
  // Qt stacks override cursors: setting twice and restoring once would leave the hourglass on.
  if (busy == busy_) return;
  busy_ = busy;
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void InstallProgressWindow() {
  SetProgressViewFactory([] { return std::make_unique<TStartupStatus>(); });
}
