/*
 * Decides what a setup medium is good for and acts on it. The run finds the medium's folder,
 * checks its files against the registered program, and then starts the workstation in install
 * mode, hands module archives to the installed workstation, or shows why it can do neither. The
 * functions share one flag, runFailed, which a run clears at its start and the failure paths set;
 * the result of the run is its opposite. A false answer from CheckInstalledVersion therefore means
 * that nothing is left to install, not that the run failed.
 */
#include "setup/Installer.h"

#include <QDir>
#include <QFileInfo>

#ifndef QEL_DOWNLOAD_ADDRESSES
#define QEL_DOWNLOAD_ADDRESSES \
  "https://lumverabible.example/download/https://mirror.lumverabible.example/download"
#endif

namespace Installer {

namespace {

using SetupSys::FileExists;
using SetupSys::MakePath;

// Results of VersionNumber from here to the next limit count as old: "8.12" gives 812, then 81200,
// then 8120000, while "12.28" grows to eight digits and lies above.
constexpr int kFirstOldVersion = 7000001;
constexpr int kLastOldVersion = 8999999;
// Start results below this are error codes; 32 and above mean started.
constexpr int kStartSucceeded = 32;

// Set by every failure the installer reports during a run.
bool runFailed = false;

bool AnyMatches(const QString& folder, const QString& mask) {
  QDir dir(folder);
  return !dir.entryList({mask}, QDir::Files | QDir::CaseSensitive).isEmpty() ||
         !dir.entryList({mask}, QDir::Files).isEmpty();
}

bool EitherExists(const QString& folder, const QString& a, const QString& b) {
  return FileExists(folder + a) || FileExists(folder + b);
}

// Names such as "Common.801" hold "801" too, so without this test ModuleArchives would list the
// installation's own files as modules.
bool IsInstallationArchive(const QString& name) {
  const QString lower = name.toLower();
  return lower == QLatin1String("install.801") || lower.startsWith(QLatin1String("common")) ||
         lower == QLatin1String("betaeng.801") || lower.startsWith(QLatin1String("lang"));
}

QString StartTarget(const QString& program) {
  return program;
}

// A failed start is reported in a box and recorded in runFailed; the caller goes on without being
// told.
void Start(const SetupSys::TStarter& starter, const QString& program, const QStringList& arguments,
           const QString& folder) {
  const int result = starter.start(program, arguments, SetupSys::UnMakePath(folder));
  if (result < kStartSucceeded) {
    runFailed = true;
    SetupSys::ShowMessageBox(StartErrorText(result, program), QStringLiteral("WinExec"));
  }
}

// Install mode carries on alone, unless the setup is to wait for its end
// and report how it went.
void StartInstallMode(const SetupSys::TStarter& starter, const QString& program, const QString& medium,
                      const QString& folder) {
  if (!starter.runInstallMode) {
    Start(starter, program, {medium}, folder);
    return;
  }
  // A negative status is a start error with its sign turned, so -2 shows the text for 2. A
  // positive one is the exit code of a program that started and then failed, which is recorded
  // without a box here.
  const int status = starter.runInstallMode(program, {medium}, SetupSys::UnMakePath(folder));
  if (status < 0) {
    runFailed = true;
    SetupSys::ShowMessageBox(StartErrorText(-status, program), QStringLiteral("WinExec"));
  } else if (status != 0) {
    runFailed = true;
  }
}

void HandOverModules(const QString& mediumFolder, const QString& programFolder,
                     const SetupSys::TStarter& starter) {
  QString target = MakePath(SetupSys::GetUninstallDataPath());
  // The list goes into the data folder named in the uninstall entry, or into the program folder
  // when that one is unknown or cannot be written.
  if (target.isEmpty() || !SetupSys::ReadWriteAccess(target)) target = programFolder;
  QStringList lines = ModuleArchives(mediumFolder);
  (void)SetupSys::FileDelete(target + QStringLiteral("AutoLoad.Lst"));
  // With no archives no list is written, and the deletion above keeps an earlier one from staying
  // behind.
  if (!lines.isEmpty()) {
    lines << QStringLiteral("Setup 2.0");
    if (!SetupSys::SaveListToFile(lines, target + QStringLiteral("AutoLoad.Lst"))) {
      ShowSetupError(QStringLiteral("Unable to Auto Install modules"));
    }
  }
  Start(starter, programFolder + QStringLiteral("Qel.Exe"), {}, programFolder);
}

}  // namespace

bool HasInstallFiles(const QString& folder) {
  const QString dir = MakePath(folder);
  return EitherExists(dir, QStringLiteral("Qel.Ex_"), QStringLiteral("Qel.Exe")) &&
         EitherExists(dir, QStringLiteral("RApi.Dl_"), QStringLiteral("RApi.Dll")) &&
         FileExists(dir + QStringLiteral("Install.Msg")) && FileExists(dir + QStringLiteral("Common.801")) &&
         AnyMatches(dir, QStringLiteral("Lang*.*"));
}

int VersionNumber(const QString& displayName) {
  QString digits;
  for (QChar c : displayName) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits += c;
  }
  while (digits.size() <= 6) digits += QStringLiteral("00");
  bool ok = false;
  // Nine digits always fit an int: 999999999 is below 2147483647. A name without digits becomes
  // "00000000" and gives 0.
  const int number = digits.left(9).toInt(&ok);
  return ok ? number : 0;
}

QStringList ModuleArchives(const QString& folder) {
  const QString dir = MakePath(folder);
  QStringList archives;
  // Folders and hidden and system entries are listed too; the loop drops names that begin with a
  // dot.
  const QStringList names = QDir(dir).entryList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
  for (const QString& name : names) {
    if (name.startsWith(QLatin1Char('.')) || IsInstallationArchive(name)) continue;
    if (!name.contains(QStringLiteral("801")) && !name.contains(QStringLiteral("101"))) continue;
    archives << dir + name;
  }
  return archives;
}

void ShowSetupError(const QString& text) {
  runFailed = true;
  // The two addresses are kept as one setting, separated by "/" like the
  // paths in them; a reader sees them apart.
  QString addresses = QStringLiteral(QEL_DOWNLOAD_ADDRESSES);
  // The first "/http" is the separator, since the "http" that opens the setting has no slash
  // before it. Only that slash is replaced, so the second address stays whole.
  const int split = addresses.indexOf(QStringLiteral("/http"));
  if (split >= 0) addresses.replace(split, 1, QStringLiteral(" or "));
  SetupSys::ShowMessageBox(text + QStringLiteral(". Download latest program from ") + addresses +
                               QStringLiteral(" and reinstall."),
                           QStringLiteral("Check Startup"));
}

QString StartErrorText(int result, const QString& program) {
  switch (result) {
    case 0:
      return QStringLiteral(
          "0-System was out of memory, executable file was corrupt, or relocations were invalid.");
    case 2:
      return QStringLiteral("2-File was not found. ") + StartTarget(program);
    case 3:
      return QStringLiteral("3-Path was not found. ") + StartTarget(program);
    case 5:
      return QStringLiteral(
          "5-Attempt was made to dynamically link to a task, or there was a sharing or "
          "network-protection error.");
    case 8:
      return QStringLiteral("8-There was insufficient memory to start the application.");
    case 11:
      return QStringLiteral(
          "11-Executable file was invalid. Either it was not a Windows application or there was an "
          "error in the .EXE image.");
    // Codes without a text of their own, such as the 1 for an install mode that did not start,
    // keep their number in front.
    default:
      return QString::number(result) + QStringLiteral("-The program could not be started. ") + program;
  }
}

// A full installation set leads to true whatever is registered. Without one the cases differ only
// in the message, except that an installed program that is not too old gets the modules handed
// over.
bool CheckInstalledVersion(const QString& mediumFolder, const SetupSys::TStarter& starter) {
  const QString displayName = SetupSys::RegistryRead(QStringLiteral("DisplayName"));
  const QString programFolder = SetupSys::GetInstallPath();
  const bool installSet = HasInstallFiles(mediumFolder);
  if (displayName.isEmpty()) {
    if (installSet) return true;
    // No program is registered here, so there is no name to show; the folder
    // it was looked for in is shown when there is one.
    ShowSetupError(
        QStringLiteral("Program install files missing (2)") +
        (programFolder.isEmpty() ? QString() : QStringLiteral(" <") + programFolder + QLatin1Char('>')));
    return false;
  }
  const int version = VersionNumber(displayName);
  if (version >= kFirstOldVersion && version <= kLastOldVersion) {
    if (installSet) return true;
    ShowSetupError(QStringLiteral("Current Lumvera Bible Program too old to install modules"));
    return false;
  }
  const bool installed = !programFolder.isEmpty() && FileExists(programFolder + QStringLiteral("Qel.Exe"));
  if (installSet) return true;
  if (installed) {
    HandOverModules(mediumFolder, MakePath(programFolder), starter);
    return false;
  }
  ShowSetupError(QStringLiteral("Program not properly installed"));
  return false;
}

// Without an installed program file the answer is false; with one, a missing medium file counts as
// older. Equal times are not newer.
bool IsInstalledProgramNewer(const QString& mediumProgram, const QString& argument) {
  if (argument.compare(QLatin1String("autorun"), Qt::CaseInsensitive) != 0) return false;
  const QString installed = SetupSys::GetInstallPath();
  if (installed.isEmpty()) return false;
  const QFileInfo installedInfo(SetupSys::Resolve(MakePath(installed) + QStringLiteral("Qel.Exe")));
  const QFileInfo mediumInfo(mediumProgram);
  if (!installedInfo.isFile()) return false;
  return !mediumInfo.isFile() || installedInfo.lastModified() > mediumInfo.lastModified();
}

namespace {

void RunInstaller(const QString& ownPath, const QString& argument, const SetupSys::TStarter& starter) {
  QString medium = MakePath(QFileInfo(ownPath).absolutePath());
  // A medium may keep the installation set two folders down; the compressed program found there
  // makes that folder the medium.
  const QString dvd = medium + QStringLiteral("qel/win32/");
  if (FileExists(dvd + QStringLiteral("Qel.Ex_"))) medium = dvd;
  if (!CheckInstalledVersion(medium, starter)) return;
  // The installation replaces the installed program's files and may move
  // its user data folder; a running workstation would write it back.
  const QString installed = SetupSys::GetInstallPath();
  if (!installed.isEmpty() && SetupSys::IsProgramRunning(MakePath(installed) + QStringLiteral("Qel.Exe"))) {
    runFailed = true;
    SetupSys::ShowMessageBox(
        QStringLiteral("Lumvera Bible is running. Close it, then start the setup again."),
        QStringLiteral("Setup"));
    return;
  }
  const QString temporary = SetupSys::TempDirectory();
  if (!HasInstallFiles(medium)) {
    ShowSetupError(QStringLiteral("Program install files missing. (1)"));
    return;
  }
  // An uncompressed program runs straight from the medium and is preferred when both forms are
  // there.
  if (FileExists(medium + QStringLiteral("Qel.Exe"))) {
    const QString program = SetupSys::Resolve(medium + QStringLiteral("Qel.Exe"));
    if (IsInstalledProgramNewer(program, argument)) return;
    StartInstallMode(starter, program, medium, medium);
    return;
  }
  if (IsInstalledProgramNewer(medium + QStringLiteral("Qel.Ex_"), argument)) return;
  // The copies have shown their own message when they fail.
  if (!SetupSys::CopyFile(medium + QStringLiteral("Qel.Ex_"), temporary + QStringLiteral("Qel.Exe"))) {
    runFailed = true;
    return;
  }
  // The library is expanded beside the program before the program is started, because install mode
  // runs from the temporary folder.
  if (FileExists(medium + QStringLiteral("RApi.Dl_")) &&
      !SetupSys::CopyFile(medium + QStringLiteral("RApi.Dl_"), temporary + QStringLiteral("Rapi.DLL"))) {
    runFailed = true;
    return;
  }
  StartInstallMode(starter, temporary + QStringLiteral("Qel.Exe"), medium, temporary);
}

}  // namespace

// The flag outlives a run, so it is cleared here for a second call in the same process.
bool InstallProgram(const QString& ownPath, const QString& argument, const SetupSys::TStarter& starter) {
  runFailed = false;
  RunInstaller(ownPath, argument, starter);
  return !runFailed;
}

}  // namespace Installer
