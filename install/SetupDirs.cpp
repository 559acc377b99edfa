/*
 * Proposes, checks and prepares the three folders of an installation, kept in the globals HDPath,
 * UDPath and SDPath with a trailing delimiter so that file names can be appended directly.
 * AcceptInstallFolders fills the globals from the entries and refuses, asks or creates as needed;
 * only when everything passes does it call PrepareInstallFolders. That routine switches old names,
 * restarts the logs, sorts the contents of the program folder, moves modules out of the user data
 * folder and writes the batch files. The preparing routines read the globals, so these must be set
 * first.
 */
#include "install/SetupDirs.h"

#include "compiler/BMBldMod.h"
#include "core/IoLib.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"
#include "install/InstallMode.h"
#include "install/InstallRecord.h"
#include "modules/BibleCtl.h"
#include "modules/BibleFil.h"
#include "modules/DLLCalls.h"
#include "platform/SpecialFolders.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int kTextNoFolder = 12;
constexpr int kTextAdvice = 21;
constexpr int kTextCreateFolder = 22;
constexpr int kTextSameFolders = 24;
constexpr int kTextInstalledTooOld = 27;
constexpr int kTextMediumTooOld = 28;
const QString kEarliestProgramDate = QStringLiteral("20050101");

void ShowFolderError(const QString& text) {
  (void)MessageBox(text, mtError, 0, ProductName);
}

QString Quoted(const QString& folder) {
  return QStringLiteral(" <") + folder + QLatin1Char('>');
}

// QFileInfo::fileName() is empty for a path that ends in a slash, so the delimiter is removed
// first: "C:/Bible/" gives "Bible".
QString LastName(const QString& folder) {
  return QFileInfo(UnMakePath(folder)).fileName();
}

// Compares text only, after cleanPath has dropped a trailing slash and resolved "." and "..":
// "C:/Bible/" equals "c:/bible", but a link to the same folder counts as different.
bool SamePath(const QString& a, const QString& b) {
  return QDir::cleanPath(a).compare(QDir::cleanPath(b), Qt::CaseInsensitive) == 0;
}

bool Recycle(const QString& path) {
  return Platform::MoveToRecycleBin(UnMakePath(path));
}

bool HasSubfolders(const QString& folder) {
  return !QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty();
}

// Hidden and system entries count as content, so a folder holding nothing else is not taken for
// empty and recycled by PrepareHDPathForInstallation.
bool IsEmptyFolder(const QString& folder) {
  return QDir(folder)
      .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
      .isEmpty();
}

// "C:\Bible\" gives "C:"; a path without a colon, such as a network share, gives an empty string.
QString DriveOf(const QString& folder) {
  const qsizetype colon = folder.indexOf(QLatin1Char(':'));
  return colon < 0 ? QString() : folder.left(colon + 1);
}

QString StatusText(const QString& path) {
  return QStringLiteral("--> ") + path;
}

}  // namespace

// ---- Proposed folders ----------------------------------------------------------------

QString DataFolderFor(const QString& programFolder) {
  return UnMakePath(MakePath(WindowsUserApplicationDataFilesDirectory()) + LastName(programFolder));
}

TInstallFolders MemoryStickFolders(const QString& programFolder) {
  const QString program = MakePath(programFolder);
  return {UnMakePath(program), program + QStringLiteral("MemoryStickData"),
          program + QStringLiteral("SharedMemoryStickData")};
}

TInstallFolders DefaultInstallFolders() {
  // Proposing the folders already changes the global HDPath, because the data folder is then
  // looked up from it. AcceptInstallFolders sets it again from what was entered.
  HDPath = GetInstallPath();
  if (HDPath.isEmpty()) HDPath = MakePath(WindowsProgramFilesDirectory32Bit() + QStringLiteral("Bible"));
  HDPath = MakePath(HDPath);
  TInstallFolders folders;
  folders.program = UnMakePath(HDPath);
  folders.data = UnMakePath(GetUDPath(HDPath));
  folders.shared = UnMakePath(GetSDPath());
  return folders;
}

// ---- Checks ---------------------------------------------------------------------------

bool IsCDRomPath(const QString& path) {
  QString unified = path;
  unified.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return unified.contains(QStringLiteral("/Qel/Win32"), Qt::CaseInsensitive);
}

bool IsValidPath(const QString& path) {
  // The length test also guards the indexing of the first three characters below. "C:\a" has four
  // characters and is refused, "C:\ab" passes.
  if (path.size() < 5) return false;
  // isLetter() accepts letters of all scripts, so the code limit of 128 narrows the drive letter
  // to plain ASCII.
  const bool drive = path[0].isLetter() && path[0].unicode() < 128 && path[1] == QLatin1Char(':') &&
                     (path[2] == QLatin1Char('\\') || path[2] == QLatin1Char('/'));
  // A path beginning with two slashes is left to IsUNCNetworkPath instead of passing as an
  // absolute one.
  const bool absolute = path.startsWith(QLatin1Char('/')) && !path.startsWith(QStringLiteral("//"));
  if (!drive && !absolute && !IsUNCNetworkPath(path)) return false;
  // The check creates a missing folder as a side effect. Callers that need to know whether the
  // folder was there before must ask Directory_Exists first, as AcceptInstallFolders does.
  if (!Directory_Exists(path) && !MakeDir(path)) return false;
  return ReadWriteAccess(path);
}

bool CheckPrerequisites(const QString& folder, bool installed) {
  const QString file =
      installed ? MakePath(folder) + QStringLiteral("Qel.Exe")
                : MakePath(folder) + QStringLiteral("Win32") + PathDelimiter + QStringLiteral("Qel.Ex_");
  const bool exists = File_Exists(file);
  // The dates are compared as text, which puts them in order as long as both are written year,
  // month, day at full width. The comparison is strict: "20050101" itself fails and "20050102"
  // passes.
  const bool passes = exists ? FileCreationDate(file) > kEarliestProgramDate : installed;
  if (passes) return true;
  if (!installed) {
    // The workstation's start checks a medium before it has read any
    // installer texts.
    ShowFolderError(InstallMessages[kTextMediumTooOld].isEmpty()
                        ? QStringLiteral("The program on this medium is too old.")
                        : InstallMessages[kTextMediumTooOld]);
    return false;
  }
  // The whole folder is recycled, not just the old program file, and IsValidPath then creates it
  // again, so that setup can go on with an empty one. If one of the three steps fails, the message
  // is shown and the result is false.
  if (IsCDRomPath(SPPath) && Recycle(folder) && IsValidPath(MakePath(folder))) return true;
  ShowFolderError(InstallMessages[kTextInstalledTooOld] + Quoted(folder));
  return false;
}

// ---- Continue ----------------------------------------------------------------------------

TFolderChoice AcceptInstallFolders(const TInstallFolders& entered, const QString& defaultDataPath,
                                   const std::function<void(const QString&)>& status) {
  // The globals are assigned before the first check and keep the entered values even when the
  // result is Stay; the dialog reads them back to refresh its fields.
  HDPath = MakePath(entered.program.trimmed());
  UDPath = MakePath(entered.data.trimmed());
  SDPath = MakePath(entered.shared);
  // With the delimiter in place a bare drive such as "C:\" has three characters and is refused.
  if (HDPath.size() < 4) {
    ShowFolderError(InstallMessages[kTextNoFolder] + Quoted(HDPath));
    return TFolderChoice::Stay;
  }
  // Must be read before IsValidPath below creates the folder. The answer decides whether the user
  // is asked about creating it and whether it is recorded as made by this installation.
  const bool programExisted = Directory_Exists(HDPath);
  if (!programExisted && !MessageBox(InstallMessages[kTextCreateFolder] + Quoted(HDPath), mtConfirmation,
                                     kButtonsOkCancel, ProductName)) {
    return TFolderChoice::Stay;
  }
  if (SamePath(HDPath, UDPath)) {
    ShowFolderError(InstallMessages[kTextSameFolders] + Quoted(HDPath));
    return TFolderChoice::Stay;
  }
  if (!IsValidPath(HDPath)) {
    ShowFolderError(InstallMessages[kTextNoFolder] + Quoted(HDPath));
    return TFolderChoice::Stay;
  }
  if (!programExisted) NoteFolderMadeByInstall(HDPath);
  if (!CheckPrerequisites(HDPath, true)) return TFolderChoice::ExitSetup;
  const QString defaultData = MakePath(defaultDataPath);
  // Renames only if a default was proposed, another folder was entered, the default exists and the
  // entered one does not: with "Bible" proposed and "Bible2" entered, "Bible" becomes "Bible2".
  // This has to come before the loop below, where IsValidPath would create an empty UDPath and so
  // rule out the rename.
  if (!defaultDataPath.isEmpty() && !SamePath(defaultData, UDPath) && Directory_Exists(defaultData) &&
      !Directory_Exists(UDPath)) {
    // The data of an earlier installation follows the program folder's new name.
    if (!DirectoryRename(defaultData, UDPath)) {
      ShowFolderError(InstallMessages[kTextNoFolder] + Quoted(UDPath) + QStringLiteral(". ") +
                      InstallMessages[kTextAdvice]);
      return TFolderChoice::Stay;
    }
  }
  // As with the program folder, existence is read before IsValidPath can create the folder, so
  // that only new folders are recorded. A refusal for SDPath leaves UDPath created and noted.
  for (const QString& folder : {UDPath, SDPath}) {
    const bool existed = Directory_Exists(folder);
    if (!IsValidPath(folder)) {
      ShowFolderError(InstallMessages[kTextNoFolder] + Quoted(folder));
      return TFolderChoice::Stay;
    }
    if (!existed) NoteFolderMadeByInstall(folder);
  }
  PrepareInstallFolders(status);
  return TFolderChoice::Accepted;
}

void PrepareInstallFolders(const std::function<void(const QString&)>& status) {
  CommitInstallRun();
  PrepareDirectory();
  // Old logs go before the one at SPPath is copied in; the other way round this loop would delete
  // the copy just made in UDPath.
  for (const QString& log : {HDPath + QStringLiteral("Startup.Log"), UDPath + QStringLiteral("Startup.Log"),
                             UDPath + QStringLiteral("PPCError.Log")}) {
    (void)FileDelete(log);
  }
  DeleteBibleCtlFiles(HDPath);
  DeleteBibleCtlFiles(UDPath);
  if (!SPPath.isEmpty() && File_Exists(SPPath + QStringLiteral("Startup.Log"))) {
    // The original log is deleted only after a successful copy, so a failed copy does not lose it.
    if (FileCopy(SPPath + QStringLiteral("Startup.Log"), UDPath + QStringLiteral("Startup.Log"))) {
      (void)FileDelete(SPPath + QStringLiteral("Startup.Log"));
    }
  }
  SetStartupLogPath(UDPath);
  StartupLog(QStringLiteral("Installing program to directory: <") + HDPath + QLatin1Char('>'));
  StartupLog(QStringLiteral("Installing user files to directory: <") + UDPath + QLatin1Char('>'));
  StartupLog(QStringLiteral("Installing user shared files to directory: <") + SDPath + QLatin1Char('>'));
  StartupLog(QStringLiteral("Installing program from DVD/CD directory: <") + CDPath + QLatin1Char('>'));
  StartupLog(QStringLiteral("QEL Registry Path: ") + RegistryQELPath());
  // Clearing the program folder must come before MakeBatchFiles: where the earlier record covers
  // Go.Bat, a later clearing would recycle the file just written.
  PrepareHDPathForInstallation(status);
  PrepareSDPathForInstallation();
  PrepareUDPathForInstallation(status);
  // Both hooks are optional, and an unset one is skipped.
  if (SetupHooks().writeFirstUserSettings) SetupHooks().writeFirstUserSettings();
  MakeBatchFiles();
  if (SetupHooks().detectWine) SetupHooks().detectWine(QStringLiteral("Setup2.CmdOKClick"));
}

// ---- Preparing the folders ---------------------------------------------------------------

void PrepareDirectory() {
  QStringList names;
  // One listing, taken before any renaming, serves all three loops. That works because the second
  // loop renames only files and the third only folders, so neither makes the other's names stale.
  GetFileNames(HDPath + QStringLiteral("*"), names);
  for (const QString& name : names) {
    const QFileInfo info(HDPath + name);
    if (info.isFile()) {
      // Adds the owner's write permission and keeps the others. On Windows this clears the
      // read-only attribute, which can make a later deletion fail.
      QFile::setPermissions(info.filePath(), QFile::permissions(info.filePath()) | QFile::WriteOwner);
    }
  }
  for (const QString& name : names) {
    if (!QFileInfo(HDPath + name).isFile() || !name.endsWith(QStringLiteral(".Bat"), Qt::CaseInsensitive))
      continue;
    if (!name.startsWith(QLatin1Char('$')) && !name.startsWith(QLatin1Char('_'))) continue;
    // Drops the one-character prefix and the four characters of ".Bat": "$A-B.Bat" has eight
    // characters, so mid(1, 3) gives "A-B".
    const QString module = name.mid(1, name.size() - 5);
    QString renamed;
    // The module is looked up under its old folder name, so the batch files have to be handled
    // before the folders are renamed below. For a valid "A-B" the file "$A-B.Bat" becomes
    // "_A_B.Bat", which matches the folder's coming name "A_B". A "_" file whose module is not
    // valid goes back to "$".
    if (IsValidVersion(HDPath + module)) {
      if (name.startsWith(QLatin1Char('$'))) {
        renamed = name;
        renamed.replace(QLatin1Char('$'), QLatin1Char('_')).replace(QLatin1Char('-'), QLatin1Char('_'));
      }
    } else if (name.startsWith(QLatin1Char('_'))) {
      renamed = QLatin1Char('$') + name.mid(1);
    }
    if (!renamed.isEmpty() && renamed != name) (void)FileRename(HDPath + name, HDPath + renamed);
  }
  for (const QString& name : names) {
    const QFileInfo info(HDPath + name);
    // Links to folders keep their names.
    if (!info.isDir() || info.isSymLink()) continue;
    QString renamed = name;
    const QString suffix = info.suffix();
    if (suffix.size() == 3 &&
        std::all_of(suffix.cbegin(), suffix.cend(), [](QChar c) { return c.isDigit(); })) {
      // completeBaseName() reaches up to the last dot, so "My.Notes.012" becomes "My.Notes01"; the
      // third digit is dropped.
      renamed = info.completeBaseName() + suffix.left(2);
    }
    renamed.replace(QLatin1Char('-'), QLatin1Char('_'));
    if (renamed != name) (void)DirectoryRename(HDPath + name, HDPath + renamed);
  }
}

bool MoveDirectoryToSharedDirectory(const QString& source, const QString& target) {
  // The existence test comes first, so no rename is tried onto a folder that is already there.
  // False therefore means either that the target exists or that the rename failed.
  const bool moved = !Directory_Exists(target) && DirectoryRename(source, target);
  StartupLog(moved ? QStringLiteral("  Setup2.MoveDirectoryToSharedDirectory ") + source +
                         QStringLiteral(" Migrated to <") + target + QLatin1Char('>')
                   : QStringLiteral("  Setup2.MoveDirectoryToSharedDirectory Path <") + source +
                         QStringLiteral("> *NOT* moved"));
  return moved;
}

namespace {

// Moves a module folder into the shared folder, else to the recycle bin.
void MoveModuleToShared(const QString& folder, const QString& name, const QString& lead) {
  // When the shared folder already has an entry of this name, it stays as it is and the copy in
  // `folder` goes to the recycle bin instead.
  if (MoveDirectoryToSharedDirectory(folder, SDPath + name)) {
    StartupLog(lead + folder + QStringLiteral(" Moved to Shared Directory."));
    return;
  }
  StartupLog(lead + folder +
             (Recycle(folder) ? QStringLiteral(" Moved to recycle bin.")
                              : QStringLiteral(" *NOT* Moved to recycle bin.")));
}

}  // namespace

void PrepareHDPathForInstallation(const std::function<void(const QString&)>& status) {
  const TInstallRecord earlier = LoadInstallRecord(HDPath);
  // The record file is cleared away with the files it names; this run's
  // record keeps what the earlier installation made, or the uninstaller
  // would leave behind the data folders the first installation created.
  for (const QString& folder : earlier.folders) CurrentInstallRecord().AddFolder(folder);
  for (const QString& file : earlier.files) CurrentInstallRecord().AddFile(file);
  const QString dirLead = QStringLiteral("  Setup2.PrepareHDPath: Directory: ");
  QStringList folders;
  GetDirectoryNames(HDPath + QStringLiteral("*"), folders);
  for (const QString& name : folders) {
    StartupLog(dirLead + name);
    const QString folder = MakePath(HDPath + name);
    // In a memory-stick installation UDPath and SDPath lie inside HDPath, so they must be passed
    // over before the tests below could move or recycle them. Names beginning with "&" are also
    // left alone.
    if (name.startsWith(QLatin1Char('&')) || SamePath(folder, UDPath) || SamePath(folder, SDPath)) continue;
    if (status) status(StatusText(folder));
    // BibleLnd and Audio are moved by name, whether or not IsBinaryModule accepts them. This test
    // precedes the one for subfolders, so a module that has some is still moved.
    if (IsBinaryModule(folder) || name.compare(QStringLiteral("BibleLnd"), Qt::CaseInsensitive) == 0 ||
        name.compare(QStringLiteral("Audio"), Qt::CaseInsensitive) == 0) {
      MoveModuleToShared(folder, name, QStringLiteral("  Setup2.PrepareHDPath: Binary module: "));
      continue;
    }
    // A folder with subfolders stays whole, even one the earlier record covers.
    if (HasSubfolders(folder)) continue;
    // A folder the user keeps here, with files an installation never put
    // there, stays.
    if (!IsEmptyFolder(folder) && !earlier.Covers(folder)) {
      StartupLog(dirLead + folder + QStringLiteral(" kept: not made by an installation."));
      continue;
    }
    StartupLog(dirLead + folder +
               (Recycle(folder) ? QStringLiteral(" Moved to recycle bin.")
                                : QStringLiteral(" *NOT* Moved to recycle bin.")));
  }
  const QString fileLead = QStringLiteral("  Setup2.PrepareHDPath: File: ");
  QStringList names;
  GetFileNames(HDPath + QStringLiteral("*"), names);
  for (const QString& name : names) {
    const QString path = HDPath + name;
    // The listing can also return folders, which the loop above has already dealt with.
    if (!QFileInfo(path).isFile()) continue;
    StartupLog(fileLead + name);
    if (name.startsWith(QLatin1Char('&'))) continue;
    if (!earlier.Covers(path)) {
      StartupLog(fileLead + path + QStringLiteral(" kept: not made by an installation."));
      continue;
    }
    if (status) status(StatusText(path));
    if (Recycle(path)) {
      StartupLog(fileLead + path + QStringLiteral(" Moved to recycle bin."));
      continue;
    }
    StartupLog(fileLead + path + QStringLiteral(" *NOT* Moved to recycle bin."));
    StartupLog(fileLead + path +
               (FileDelete(path) ? QStringLiteral(" Deleted.") : QStringLiteral(" *NOT* Deleted.")));
  }
  StartupLog(QStringLiteral("  HDPath contents after cleanup: ") + HDPath);
  QStringList left;
  GetFileNames(HDPath + QStringLiteral("*"), left);
  for (const QString& name : left) {
    StartupLog((QFileInfo(HDPath + name).isDir() ? QStringLiteral("     Directory: ")
                                                 : QStringLiteral("     File: ")) +
               name);
  }
  // An empty text clears the last path from the dialog's status line.
  if (status) status(QString());
}

void PrepareSDPathForInstallation() {
  (void)SaveSharedPathName(SDPath);
  (void)CopySharedPathDate(SDPath, HDPath);
  (void)CopySharedPathDate(SDPath, UDPath);
}

void PrepareUDPathForInstallation(const std::function<void(const QString&)>& status) {
  DeleteBibleCtlFiles(UDPath);
  QStringList folders;
  GetDirectoryNames(UDPath + QStringLiteral("*"), folders);
  for (const QString& name : folders) {
    const QString folder = MakePath(UDPath + name);
    // Only compiled modules leave the user data folder; other folders stay, as does the shared
    // folder when it lies in here.
    if (SamePath(folder, SDPath) || !IsBinaryModule(folder)) continue;
    if (status) status(StatusText(folder));
    MoveModuleToShared(folder, name, QStringLiteral("  Setup2.PrepareUDPath: Binary module: "));
  }
  if (status) status(QString());
}

void MakeBatchFiles() {
  const auto write = [](const QString& folder, const QString& next) {
    // The drive gets a line of its own because a plain "cd" in a Windows batch file does not
    // change the current drive. For "D:\Bible\" the lines are D: and cd "D:\Bible\".
    const QStringList lines = {DriveOf(next), QStringLiteral("cd \"") + next + QLatin1Char('"')};
    (void)SaveToFile(lines, folder + QStringLiteral("Go.Bat"));
  };
  write(HDPath, UDPath);
  write(UDPath, SDPath);
  write(SDPath, HDPath);
}
