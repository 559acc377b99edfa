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

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kTextSetupFailed = 5;
constexpr int kTextAntiVirus = 29;
constexpr int32_t kProgramSpaceKB = 32768;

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
  if (!ChooseSetupLanguage(&host)) {
    SetupOK = false;
    host.SetPanelColour(Qt::red);
    return;
  }
  host.setWindowTitle(ProductName + QLatin1Char(' ') + ProgramVersion);
  if (!IsWine() && !MessageBox(CopyMessageToClipboard(InstallMessages[kTextAntiVirus]), mtConfirmation,
                               kButtonsOkCancel, QStringLiteral("AntiVirus Warning"))) {
    return;
  }
  SetupOK = true;
  {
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
    (void)MessageBox(InstallMessages[kTextSetupFailed], mtError, 0, ProductName);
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
  {
    TInstall host;
    host.exec();
  }
  FinishInstallFolders(MakePath(QFileInfo(RunningProgramFile()).absolutePath()));
  if (HDPath.isEmpty() || !File_Exists(InstalledProgram())) return true;
  if (SetupOK) {
    if (SetupHooks().applyWineFonts) SetupHooks().applyWineFonts();
    StartupLog(QStringLiteral("Registering Com Interface: ") + HDPath);
    (void)SysWinExec(InstalledProgram(), {QStringLiteral("/regserver")}, false, true);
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
