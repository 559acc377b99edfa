#include "install/InstallForm.h"

#include "core/ClpBrd.h"
#include "core/FormDefaults.h"
#include "core/IoLib.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "core/VBForms.h"
#include "core/WinSys.h"
#include "display/Jaws.h"
#include "install/InstallMode.h"
#include "install/LanguageForm.h"
#include "install/SetupCopyForm.h"
#include "install/SetupDirsForm.h"
#include "modules/BibleCtl.h"
#include "platform/TerminationSignals.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kTextSetupFailed = 5;
constexpr int kTextAntiVirus = 29;
constexpr int32_t kProgramSpaceKB = 32768;
constexpr int kCancelTickMs = 50;

// The host of the run in progress, for a request to end.
QPointer<TInstall> runningHost;

// What older program versions left in the program folder.
const QStringList kOldProgramFiles = {
    QStringLiteral("Qel.Exe"),    QStringLiteral("QelDel.Exe"), QStringLiteral("qeldel16.exe"),
    QStringLiteral("Messages.*"), QStringLiteral("*.Win"),      QStringLiteral("man*.*"),
    QStringLiteral("tutorial.*"), QStringLiteral("*.gid"),      QStringLiteral("*.dll"),
    QStringLiteral("*.vbx"),      QStringLiteral("msgs16.*"),   QStringLiteral("help.*"),
    QStringLiteral("*.tt?")};

// The language form; False when the run cannot go on (no installer texts,
// or none of their languages on this medium).
bool ChooseSetupLanguage(QWidget* host) {
  try {
    TLanguage form(host);
    if (form.Count() == 0) {
      StartupLog(QStringLiteral("Setup: no language of the installer texts is on this medium"));
      return false;
    }
    if (form.Count() == 1) {
      form.Apply();
    } else {
      (void)ExecForm(&form);
      form.Apply();
    }
  } catch (const SystemError&) {
    return false;  // told and logged by the program's error
  }
  return true;
}

}  // namespace

TInstall::TInstall(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("Install"));
  panel_ = new QFrame(this);
  panel_->setObjectName(QStringLiteral("Panel"));
  panel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel_->setLineWidth(3);
  panel_->setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(panel_);
  resize(640, 480);
  SetFormDefaults(this);
  SetPanelColour(Qt::blue);
  savedSize_ = size();
  bringToFront_ = new QTimer(this);
  bringToFront_->setObjectName(QStringLiteral("BringToFrontTimer"));
  connect(bringToFront_, &QTimer::timeout, this, [this] { BringToFrontRtn(bringToFront_); });
  bringToFront_->start(1000);
  cancelDialogs_ = new QTimer(this);
  cancelDialogs_->setObjectName(QStringLiteral("CancelTimer"));
  cancelDialogs_->setInterval(kCancelTickMs);
  connect(cancelDialogs_, &QTimer::timeout, this, [this] {
    if (!InstallEndRequested() || InstallRunCommitted()) {
      cancelDialogs_->stop();
      return;
    }
    // A box the dialog below it opened comes first; the dialog is cancelled
    // on a later tick, once its box has returned.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal == this) return;
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    } else {
      modal->close();
    }
  });
  runningHost = this;
}

void TInstall::resizeEvent(QResizeEvent* event) {
  TForm::resizeEvent(event);
  if (savedSize_.height() > 0 && size() != savedSize_) resize(savedSize_);
}

void TInstall::SetPanelColour(const QColor& colour) {
  QPalette palette = panel_->palette();
  palette.setColor(QPalette::Window, colour);
  panel_->setPalette(palette);
}

void TInstall::showEvent(QShowEvent* event) {
  TForm::showEvent(event);
  if (activated_) return;
  activated_ = true;
  QTimer::singleShot(0, this, [this] {
    SetUpRtn(*this);
    close();
  });
}

void SetUpRtn(TInstall& host) {
  HDPath.clear();
  (void)ClipClr();
  if (!ChooseSetupLanguage(&host) || InstallEndRequested()) {
    SetupOK = false;
    host.SetPanelColour(Qt::red);
    return;
  }
  host.setWindowTitle(ProductName + QLatin1Char(' ') + ProgramVersion);
  if (!IsWine() && !MessageBox(CopyMessageToClipboard(InstallMessages[kTextAntiVirus]), mtConfirmation,
                               kButtonsOkCancel, QStringLiteral("AntiVirus Warning"))) {
    return;
  }
  SetupOK = !InstallEndRequested();
  if (SetupOK) {
    TSetupDirectory directories(&host);
    (void)ExecForm(&directories);
    if (!directories.Accepted()) SetupOK = false;
  }
  if (SetupOK) {
    for (const QString& mask : kOldProgramFiles) DeleteFilesMatching(HDPath + mask);
    if (CheckFreeSpace(HDPath, kProgramSpaceKB)) {
      host.SetPanelColour(Qt::yellow);
      TSetUpFileCopy copy(&host);
      (void)ExecForm(&copy);
    }
  }
  if (SetupOK) {
    host.SetPanelColour(Qt::green);
  } else {
    host.SetPanelColour(Qt::red);
    // Whoever asked the run to end is not kept waiting by a box.
    if (!InstallEndRequested()) (void)MessageBox(InstallMessages[kTextSetupFailed], mtError, 0, ProductName);
  }
}

bool DoSetup() {
  if (SPPath.isEmpty()) return false;
  (void)FileDelete(SPPath + QStringLiteral("Startup.Log"));
  SetStartupLogPath(SPPath);
  const QString temporary = WindowsTempDirectory();
  if (!temporary.isEmpty()) QDir::setCurrent(temporary);
  StartupLog(QStringLiteral("Starting Installation for ") + ProductName + QLatin1Char(' ') + ProgramVersion +
             QStringLiteral(" (") + ProgramDate + QLatin1Char(')'));
  StartupLog(QStringLiteral("SPPath: <") + SPPath + QLatin1Char('>'));
  StartupLog(QStringLiteral("WindowsTempDirectory: <") + temporary);
  StartupLog(SystemConfigurationInformation());
  if (!CheckInstallFiles()) return true;
  if (IsJawsScreenReader()) (void)SetupJawsClasses(QStringLiteral("Qel"));
  ResetInstallRun();
  // Asked to end before the run began: no event loop has heard it yet.
  if (Platform::TerminationRequested()) RequestInstallEnd();
  if (!InstallEndRequested()) {
    TInstall host;
    host.exec();
  }
  // A run that never came to prepare its folders (left at a dialog, or
  // asked to end) has changed nothing: the earlier installation it proposed
  // stays as it was, files and automation registration alike.
  if (!InstallRunCommitted()) return true;
  FinishInstallFolders(MakePath(QFileInfo(RunningProgramFile()).absolutePath()));
  if (HDPath.isEmpty() || !File_Exists(InstalledProgram())) return true;
  if (SetupOK) {
    if (SetupHooks().applyWineFonts) SetupHooks().applyWineFonts();
    StartupLog(QStringLiteral("Registering Com Interface: ") + HDPath);
    (void)SysWinExec(InstalledProgram(), {QStringLiteral("/regserver")}, false, true);
    if (InstallEndRequested()) {
      StartupLog(QStringLiteral("Setup: the installation is complete; asked to end, it does not start ") +
                 InstalledProgram());
      return true;
    }
    QDir::setCurrent(HDPath);
    StartupLog(QStringLiteral("Invoking Program to complete install <") + InstalledProgram() +
               QLatin1Char('>'));
    // The installed program runs on its own for as long as the reader uses
    // it; this process does not wait for it.
    const bool started = SysWinExec(InstalledProgram(), {}, false, false);
    StartupLog(QStringLiteral("To complete the install, invoking: ") + InstalledProgram() +
               QStringLiteral(", Status=") + (started ? QStringLiteral("True") : QStringLiteral("False")));
  } else {
    StartupLog(QStringLiteral("UnRegistering Com Interface: ") + HDPath);
    (void)SysWinExec(InstalledProgram(), {QStringLiteral("/unregserver")}, false, true);
  }
  return true;
}

int InstallModeExitCode() {
  return SetupOK ? 0 : 1;
}

void RequestInstallModeEnd() {
  RequestInstallEnd();
  if (!runningHost.isNull() && !InstallRunCommitted()) runningHost->CancelTimer()->start();
}
