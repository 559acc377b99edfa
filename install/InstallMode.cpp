/*
 * Keeps the state of one install run in file-level variables and does the run's work that needs no
 * dialog form of its own. DoSetup first has the medium checked, then resets the state, runs the
 * dialogs and, only when the run was committed, calls FinishInstallFolders. The request to end and
 * the commit flag are set separately, and callers combine them to tell whether the run can still
 * be dropped. Folders and shortcuts made on the way are noted in one record, which the reset
 * empties.
 */
#include "install/InstallMode.h"

#include "core/Common.h"
#include "core/IoLib.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/ShellLnk.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"
#include "modules/BibleCtl.h"
#include "platform/Seams.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>

bool SetupOK = false;
QString ManualFileName;
QString AdvancedManualFileName;

namespace {

constexpr int kTextSpace1 = 6;
constexpr int kTextSpace2 = 7;
constexpr int kTextSpace3 = 8;

TSetupHooks setupHooks;
// The declarations stand after setupHooks because each takes one of its members, and objects in
// one file are constructed in the order they are written.
const TSeamDeclaration userSettingsSeam("InstallMode.setupHooks writeFirstUserSettings",
                                        setupHooks.writeFirstUserSettings);
const TSeamDeclaration wineSeam("InstallMode.setupHooks detectWine", setupHooks.detectWine);
const TSeamDeclaration messagesSeam("InstallMode.setupHooks loadMessages", setupHooks.loadMessages);
const TSeamDeclaration wineFontsSeam("InstallMode.setupHooks applyWineFonts", setupHooks.applyWineFonts);

TInstallRecord currentRecord;
// Only ResetInstallRun clears this flag, so a request made before the reset is forgotten. DoSetup
// therefore looks at Platform::TerminationRequested once more after resetting.
bool endRequested = false;
bool runCommitted = false;
QSet<QString> archivesInstalled;
QString runningProgramFile;

QString MissingText(const QString& path) {
  return QStringLiteral("Missing \"") + path + QStringLiteral("\" File");
}

}  // namespace

TSetupHooks& SetupHooks() {
  return setupHooks;
}

void NoteFolderMadeByInstall(const QString& folder) {
  currentRecord.AddFolder(folder);
}

TInstallRecord& CurrentInstallRecord() {
  return currentRecord;
}

// SetupOK starts out false, so a run left before SetUpRtn sets it counts as not installed and
// InstallModeExitCode gives 1. The hooks and the program file set by SetRunningProgramFile are
// kept, as they are not part of the run.
void ResetInstallRun() {
  SetupOK = false;
  ManualFileName.clear();
  AdvancedManualFileName.clear();
  currentRecord = TInstallRecord{};
  archivesInstalled.clear();
  endRequested = false;
  runCommitted = false;
}

// Only the first request is logged; the wording depends on whether the run was committed at that
// moment.
void RequestInstallEnd() {
  if (!endRequested) {
    StartupLog(runCommitted ? QStringLiteral("Setup: asked to end; the file copy is finished first")
                            : QStringLiteral("Setup: asked to end; nothing is installed"));
  }
  endRequested = true;
}

bool InstallEndRequested() {
  return endRequested;
}

void CommitInstallRun() {
  runCommitted = true;
}

bool InstallRunCommitted() {
  return runCommitted;
}

// Keys are lowered here and in NoteArchiveInstalled, so the same archive named in another case is
// still found. Both must change together.
bool ArchiveInstalledInRun(const QString& key) {
  return archivesInstalled.contains(key.toLower());
}

void NoteArchiveInstalled(const QString& key) {
  archivesInstalled.insert(key.toLower());
}

// An empty override means the real program file, so SetRunningProgramFile with an empty string
// restores the default.
QString RunningProgramFile() {
  return runningProgramFile.isEmpty() ? QCoreApplication::applicationFilePath() : runningProgramFile;
}

void SetRunningProgramFile(const QString& file) {
  runningProgramFile = file;
}

// The mask's names come back without their folder, so the folder is cut from the pattern and put
// in front of each. A pattern without a folder works on the current directory; callers must not
// build one from an empty HDPath.
void DeleteFilesMatching(const QString& pattern) {
  const QString folder = MakePath(QFileInfo(pattern).path());
  QStringList names;
  GetFileNames(pattern, names);
  for (const QString& name : names) {
    // A folder whose name happens to fit the mask is left alone. A file that cannot be deleted
    // does not stop the others.
    if (QFileInfo(folder + name).isFile()) (void)FileDelete(folder + name);
  }
}

// The checks do not stop at the first gap: with "Common.801" and the language files both missing,
// the user sees two boxes and then the closing one.
bool CheckInstallFiles() {
  const QString caption = QStringLiteral("Setup <") + HDPath + QLatin1Char('>');
  bool complete = true;
  for (const QString& name : {QStringLiteral("Install.Msg"), QStringLiteral("Common.801")}) {
    if (File_Exists(SPPath + name)) continue;
    (void)MessageBox(MissingText(SPPath + name), mtError, 0, caption);
    complete = false;
  }
  QStringList languages;
  GetFileNames(SPPath + QStringLiteral("Lang*.*"), languages);
  if (languages.isEmpty()) {
    (void)MessageBox(MissingText(SPPath + QStringLiteral("Language")), mtError, 0, caption);
    complete = false;
  }
  if (!complete)
    (void)MessageBox(QStringLiteral("Damaged Install Disk, Install Aborted"), mtError, 0, caption);
  return complete;
}

QString DiskSpaceText(const QString& path, int32_t missingKB) {
  QString text = InstallMessages[kTextSpace1] + QLatin1Char(' ') + InstallMessages[kTextSpace2] +
                 QLatin1Char(' ') + QString::number(missingKB) + InstallMessages[kTextSpace3];
  // Two characters are overwritten and the length stays the same: a text with "on *x" and a path
  // starting with "C" becomes "on  C". Without a star the text is returned as it is; with an empty
  // path only the star is blanked.
  const qsizetype star = text.indexOf(QLatin1Char('*'));
  if (star < 0) return text;
  text[star] = QLatin1Char(' ');
  if (star + 1 < text.size() && !path.isEmpty()) text[star + 1] = path[0];
  return text;
}

bool CheckFreeSpace(const QString& path, int32_t needKB) {
  const int32_t free = FreeHardDriveSpace(path);
  // Exactly enough space passes. With 32768 KB needed and 30000 KB free, the text names the
  // missing 2768 KB.
  if (free >= needKB) return true;
  (void)MessageBox(DiskSpaceText(path, needKB - free), mtError, 0, ProductName);
  SetupOK = false;
  return false;
}

void CreateGroup() {
  const QString name = ProductName.trimmed();
  const QString programs = WindowsProgramLinkDirectory();
  // Without a name the group would be the programs folder itself.
  if (name.isEmpty() || programs.isEmpty()) {
    StartupLog(QStringLiteral("Program Group Not Created for: <") + ProductName + QLatin1Char('>'));
    return;
  }
  const QString group = programs + ProductName;
  // Entries of an earlier installation go with the old group. A failed delete is only logged, and
  // MakeDir below decides whether the work goes on.
  if (Directory_Exists(group) && !DirectoryDeleteTree(group, true)) {
    StartupLog(QStringLiteral("Program Group Not Deleted: ") + group);
  }
  if (!MakeDir(group)) {
    StartupLog(QStringLiteral("Program Group Not Created for: ") + group);
    return;
  }
  StartupLog(QStringLiteral("Program Group Created for: ") + group);
  // Recording the group covers every link made inside it, so the links need no entries of their
  // own.
  currentRecord.AddFolder(group);
  // An empty file name means that there is no such manual, and no link is tried. A failed link is
  // logged and does not stop the rest.
  const auto manualLink = [&](const QString& fileName, const QString& linkName) {
    if (fileName.isEmpty()) return;
    const bool made =
        CreateLink(HDPath + fileName, group + PathDelimiter + name + QLatin1Char(' ') + linkName);
    StartupLog((made ? QStringLiteral("StartMenu Shortcut created for: ")
                     : QStringLiteral("StartMenu Shortcut not created for: ")) +
               name + QLatin1Char(' ') + fileName);
  };
  manualLink(ManualFileName, QStringLiteral("Manual.Lnk"));
  manualLink(AdvancedManualFileName, QStringLiteral("ManAdv.Lnk"));
  const QString programLink = DesktopEntryFileName(group + PathDelimiter + name + QStringLiteral(".Lnk"));
  // The path is stored before the link is made, so it is kept even when CreateLink fails.
  if (!RegistryWrite(QStringLiteral("ProgramShortCut"), programLink, false)) {
    StartupLog(QStringLiteral("StartMenu Registry Write failed for Registry Key(ProgramShortCut) Value(") +
               programLink + QLatin1Char(')'));
  }
  const bool programMade = CreateLink(InstalledProgram(), programLink);
  StartupLog((programMade ? QStringLiteral("StartMenu Shortcut created for: ")
                          : QStringLiteral("StartMenu Shortcut not created for: ")) +
             name);
  const QString desktopFolder = WindowsDeskTopDirectoryAllUsers();
  if (desktopFolder.isEmpty()) return;
  const QString desktopLink = DesktopEntryFileName(desktopFolder + name + QStringLiteral(".Lnk"));
  if (!RegistryWrite(QStringLiteral("DeskTopShortCut"), desktopLink, false)) {
    StartupLog(QStringLiteral("StartMenu Registry Write failed for Registry Key(DeskTopShortCut) Value(") +
               desktopLink + QLatin1Char(')'));
  }
  const bool existed = File_Exists(desktopLink);
  if (!existed && !Directory_Exists(desktopFolder)) (void)MakeDir(desktopFolder);
  // The desktop shortcut is a copy of the start-menu one, so it needs programMade. The order of
  // the tests matters: an older shortcut is deleted before the copy, and if that fails nothing is
  // copied or recorded.
  const bool desktopMade =
      programMade && (!existed || FileDelete(desktopLink)) && FileCopy(programLink, desktopLink);
  if (desktopMade) currentRecord.AddFile(desktopLink);
  StartupLog((desktopMade ? QStringLiteral("Desktop Shortcut created for: ")
                          : QStringLiteral("Desktop Shortcut not created for: ")) +
             name + QStringLiteral(" StartMenu: ") + programLink + QStringLiteral(" Desktop: ") +
             desktopLink);
}

// The first two lines are listed in every case; the medium's own files follow only when they may
// go.
QStringList SetupDelLines(const QString& runningFolder) {
  QStringList lines = {runningFolder + QStringLiteral("Qel.Exe"), runningFolder + QStringLiteral("Tmp.Bmp")};
  // When the medium is the program folder itself, the names below would be files of the new
  // installation, "Qel.Exe" among them, so they must not be listed.
  const bool sameFolder = QFileInfo(SPPath).absoluteFilePath().compare(QFileInfo(HDPath).absoluteFilePath(),
                                                                       Qt::CaseInsensitive) == 0;
  if (sameFolder || IsDVDPath(SPPath)) return lines;
  for (const QString& name : {QStringLiteral("BetaEng.801"), QStringLiteral("Common.801"),
                              QStringLiteral("Install.Msg"), QStringLiteral("Lang*.*")}) {
    lines << SPPath + name;
  }
  // When the program ran from the medium, the first line already names this file.
  if (runningFolder != SPPath) lines << SPPath + QStringLiteral("Qel.Exe");
  lines << SPPath + QStringLiteral("QelSetup.Exe");
  if (!ManualFileName.isEmpty()) lines << SPPath + ManualFileName;
  if (!AdvancedManualFileName.isEmpty()) lines << SPPath + AdvancedManualFileName;
  lines << SPPath + QStringLiteral("Rapi.dll");
  return lines;
}

void FinishInstallFolders(const QString& runningFolder) {
  // With an empty HDPath the masks below would match files in the current directory. DoSetup calls
  // this for each committed run, failed ones too.
  if (HDPath.isEmpty()) return;
  for (const QString& mask : {QStringLiteral("*.801"), QStringLiteral("Setup*.Ex?"),
                              QStringLiteral("Readme.*"), QStringLiteral("*.fts")}) {
    DeleteFilesMatching(HDPath + mask);
  }
  if (!UDPath.isEmpty()) {
    (void)SaveToFile(SetupDelLines(runningFolder), UDPath + QStringLiteral("Setup.Del"));
    // The installed program scans its module folders at its first start.
    DeleteBibleCtlFiles(UDPath);
  }
}

// HDPath must end with a delimiter. When it is empty the result is a bare "Qel.Exe", so DoSetup
// tests HDPath before it asks for the file.
QString InstalledProgram() {
  return HDPath + QStringLiteral("Qel.Exe");
}
