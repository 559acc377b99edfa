/*
 * Removes an installed program under the guidance of the record of folders and files kept in its
 * own folder. Run asks for confirmation, refuses while the program is running, loads the record
 * and then calls the removal methods; RemoveShortCuts, RemoveFonts and RemoveDirectoryTree consult
 * that record before they take anything away. Failures meet in the shared counter errors_, from
 * which Run chooses the closing text, its result and whether the uninstall entry goes. Only Run
 * fills record_, so a removal method called before it works with an empty record that covers
 * nothing.
 */
#include "setup/Uninstaller.h"

#include "platform/Registry.h"
#include "setup/FontName.h"

#include <QDir>
#include <QFileInfo>

namespace Uninstaller {

namespace {

using SetupSys::MakePath;

const QString kRecordFile = QStringLiteral("Installed.Lst");
// The blank at the end belongs to the tag, so cutting off the tag's length leaves the bare path:
// "Folder /opt/qel" gives "/opt/qel".
const QString kFolderTag = QStringLiteral("Folder ");
const QString kFileTag = QStringLiteral("File ");

// A form for comparing only, not for reaching the disk: "/Opt/Qel/Fonts/" and
// "/opt/qel/x/../fonts" both become "/opt/qel/fonts".
QString Canonical(const QString& path) {
  return QDir::cleanPath(path).toLower();
}

// The folder counts as inside itself. The '/' added to the root keeps neighbours apart:
// "/opt/qel2/a" does not lie in "/opt/qel", although the text begins the same.
bool IsInside(const QString& path, const QString& folder) {
  const QString canonical = Canonical(path);
  const QString root = Canonical(folder);
  return canonical == root || canonical.startsWith(root + QLatin1Char('/'));
}

}  // namespace

// A recorded file covers just its own path, a recorded folder also everything below it. The path
// need not exist.
bool TRecord::Covers(const QString& path) const {
  for (const QString& file : files) {
    if (Canonical(file) == Canonical(path)) return true;
  }
  for (const QString& folder : folders) {
    if (IsInside(path, folder)) return true;
  }
  return false;
}

// An unreadable record gives an empty one, which covers nothing. Lines with neither tag are passed
// over.
TRecord LoadRecord(const QString& programFolder) {
  TRecord record;
  QStringList lines;
  if (!SetupSys::LoadTextFile(lines, MakePath(programFolder) + kRecordFile)) return record;
  for (const QString& line : lines) {
    if (line.startsWith(kFolderTag)) record.folders << line.mid(kFolderTag.size());
    if (line.startsWith(kFileTag)) record.files << line.mid(kFileTag.size());
  }
  return record;
}

QStringList BuildFontList(const QString& fontsFolder) {
  QStringList list;
  const QString folder = MakePath(fontsFolder);
  QStringList names = QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& name : names) {
    if (name.startsWith(QLatin1Char('.'))) continue;
    // RemoveFonts writes this list itself when fonts could not be removed; left from an earlier
    // run, it must not be taken for a font.
    if (name.compare(QLatin1String("Fonts.Reg"), Qt::CaseInsensitive) == 0) {
      (void)SetupSys::SendToRecycleBin(folder + name);
      continue;
    }
    QString fontName = name;
    // A .ttf file is listed under the name read from inside it, other entries under their file
    // name. A .ttf that yields no name is left out of the list.
    if (name.endsWith(QStringLiteral(".ttf"), Qt::CaseInsensitive)) {
      fontName = GetTrueTypeFontName(folder + name);
      if (fontName.isEmpty()) continue;
    }
    // Both parts are quoted so that blanks survive SetupSys::Token: "My Font" "/opt/qel/Fonts/my
    // font.ttf" gives the name as token 1 and the file as token 2.
    list << QLatin1Char('"') + fontName + QStringLiteral("\" \"") + folder + name + QLatin1Char('"');
  }
  return list;
}

TUninstall::TUninstall(const QString& ownPath, const SetupSys::TStarter& starter)
    : programFolder_(MakePath(QFileInfo(ownPath).absolutePath())), starter_(starter) {}

bool TUninstall::Run(const QString& groupName, const QString& displayName, const QString& userDataFolder,
                     const QString& sharedFolder) {
  // Both names depend on the display name: without one, the group name passed in is ignored too.
  const QString group = displayName.isEmpty() ? QStringLiteral("LumveraBible") : groupName;
  const QString display = displayName.isEmpty() ? QStringLiteral("Lumvera Bible") : displayName;
  const QString userData = MakePath(userDataFolder);
  const QString caption = QStringLiteral("Uninstall");
  if (!SetupSys::ShowMessageBox(
          QStringLiteral(
              "You do not have to uninstall the Lumvera Bible program to install a new version. "
              "Uninstalling the program moves all the program files/folders to your recycle bin. REBOOT "
              "COMPUTER BEFORE UNISTALLING. Do you wish to uninstall the program?"),
          caption, true)) {
    cancelled_ = true;
    return false;
  }
  // Here nothing keeps a running program's files from being moved away, and
  // the workstation would write its catalogue and desktop back into the
  // user data folder when it ends: it is closed first.
  if (SetupSys::IsProgramRunning(programFolder_ + QStringLiteral("Qel.Exe"))) {
    closing_ = QStringLiteral("Lumvera Bible is running. Close it, then uninstall the program again.");
    (void)SetupSys::ShowMessageBox(closing_, caption);
    return false;
  }
  errors_ = 0;
  // The record lies in the program folder, so it must be in memory before that folder is moved
  // away.
  record_ = LoadRecord(programFolder_);
  // The administrator's part: whoever may write into the program folder.
  const bool administrator = SetupSys::ReadWriteAccess(programFolder_);
  // The order matters: "/unregserver" needs the program file still in place, and the fonts must go
  // before the trees, because moving a whole tree would take the font files and leave their
  // registry entries. Results are dropped here since each failure has already raised errors_.
  if (administrator) {
    if (SetupSys::FileExists(programFolder_ + QStringLiteral("qel.exe"))) {
      (void)starter_.runAndWait(SetupSys::Resolve(programFolder_ + QStringLiteral("qel.exe")),
                                {QStringLiteral("/unregserver")});
    }
    (void)RemoveShortCuts(group, display);
    (void)RemoveFonts(programFolder_ + QStringLiteral("Fonts/"));
    if (!userData.isEmpty()) (void)RemoveFonts(userData + QStringLiteral("Fonts/"));
    (void)RemoveDirectoryTree(programFolder_);
    if (!sharedFolder.isEmpty()) (void)RemoveDirectoryTree(MakePath(sharedFolder));
  }
  // Done without write access to the program folder as well, so a user's own data goes even when
  // the program stays.
  if (!userData.isEmpty()) (void)RemoveDirectoryTree(userData);
  bool result = true;
  if (errors_ > 0) {
    closing_ = QStringLiteral("Program Partially Deleted. Reboot computer and try to remove program again.");
    result = false;
  } else {
    (void)SetupSys::RegistryDeleteBoth(SetupSys::UninstallKey());
    // The program folder may remain without an error, because DeleteDirectory does not count it.
    // What is left, QelDel.Exe and the folder, is then handed to RunOnce.
    if (SetupSys::IsDirectory(programFolder_)) {
      closing_ = QStringLiteral("Reboot computer to complete program uninstall.");
      if (administrator) {
        (void)SetupSys::RegistryWriteRunOnce(
            QStringLiteral("QelDel.Exe1"),
            QStringLiteral("Del ") + programFolder_ + QStringLiteral("QelDel.Exe"));
        (void)SetupSys::RegistryWriteRunOnce(QStringLiteral("QelDel.Exe2"),
                                             QStringLiteral("Rd  ") + programFolder_);
      }
    } else {
      closing_ = QStringLiteral("Program uninstalled.");
    }
  }
  (void)SetupSys::ShowMessageBox(closing_, caption);
  return result;
}

bool TUninstall::RemoveShortCuts(const QString& groupName, const QString& displayName) {
  const QString desktop = SetupSys::DesktopDirectory() + displayName + QStringLiteral(".desktop");
  bool ok = true;
  // The desktop file is checked against the record here, while the group folder is checked inside
  // RemoveDirectoryTree.
  if (record_.Covers(desktop)) ok = RecycleFile(desktop);
  const QString group = SetupSys::ProgramLinkDirectory() + groupName;
  // An empty group name would make the path the whole programs folder; a size of 1 or less means
  // there is no such folder beyond a bare "/".
  if (!groupName.isEmpty() && SetupSys::ProgramLinkDirectory().size() > 1)
    ok = RemoveDirectoryTree(group) && ok;
  if (!ok) {
    (void)SetupSys::ShowMessageBox(QStringLiteral("Unable to remove program shortcuts. Remove manually."),
                                   QStringLiteral("ShortCuts"));
  }
  return ok;
}

bool TUninstall::RemoveFonts(const QString& fontsFolder) {
  if (!SetupSys::IsDirectory(fontsFolder) || !record_.Covers(fontsFolder)) return true;
  QStringList list = BuildFontList(fontsFolder);
  bool failed = false;
  // Runs backwards because removeAt shifts the later entries: removing entry 2 leaves 0 and 1,
  // still to be visited, where they were. The failed fonts remain in the list, which is saved
  // below.
  for (qsizetype i = list.size() - 1; i >= 0; --i) {
    const QString name = SetupSys::Token(list[i], 1);
    const QString file = SetupSys::Token(list[i], 2);
    (void)Platform::Registry().DeleteKey(Platform::RegistryRoot::LocalMachine,
                                         SetupSys::FontsRegistryKey() + QLatin1Char('\\') + name);
    if (SetupSys::SendToRecycleBin(file)) {
      list.removeAt(i);
    } else {
      failed = true;
      (void)SetupSys::ShowMessageBox(QStringLiteral("Font not deleted: ") + name,
                                     QStringLiteral("Font Delete"));
    }
  }
  if (!failed) return DeleteDirectory(fontsFolder);
  // Counts once for the folder, however many fonts failed.
  ++errors_;
  (void)SetupSys::ShowMessageBox(QStringLiteral("Some fonts not deleted."), QStringLiteral("Font Delete"));
  (void)SetupSys::SaveListToFile(list, MakePath(fontsFolder) + QStringLiteral("Fonts.Reg"));
  return false;
}

// A missing folder counts as removed. A covered one goes whole, by way of RemoveWholeTree.
bool TUninstall::RemoveDirectoryTree(const QString& folder) {
  const QString path = MakePath(folder);
  if (!SetupSys::IsDirectory(path)) return true;
  if (record_.Covers(path)) return RemoveWholeTree(path);
  // A folder that was there before the installation: only the recorded
  // files (and folders) inside it go.
  bool ok = true;
  for (const QString& recorded : record_.folders) {
    if (IsInside(recorded, path) && Canonical(recorded) != Canonical(path))
      ok = RemoveWholeTree(recorded) && ok;
  }
  // Files that went with a recorded folder above are harmless here, as RecycleFile takes a missing
  // file for success.
  for (const QString& file : record_.files) {
    if (IsInside(file, path)) ok = RecycleFile(file) && ok;
  }
  return ok;
}

// Tries to move the folder in one piece and goes through its entries only when that fails, so that
// as much as possible still goes. It does not ask the record; callers must have done so.
bool TUninstall::RemoveWholeTree(const QString& folder) {
  const QString path = MakePath(folder);
  if (!SetupSys::IsDirectory(path) || SetupSys::SendToRecycleBin(path)) return true;
  bool ok = true;
  const QFileInfoList entries = QDir(path).entryInfoList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo& entry : entries) {
    if (entry.fileName().startsWith(QLatin1Char('.'))) continue;
    // A link to a folder is handled as a file, so the link goes and the contents of its target are
    // not walked.
    if (entry.isDir() && !entry.isSymLink()) {
      // Fonts folders are left to RemoveFonts, which also deletes the registry entries.
      if (entry.fileName().compare(QLatin1String("Fonts"), Qt::CaseInsensitive) == 0) continue;
      ok = RemoveWholeTree(entry.filePath()) && ok;
      ok = DeleteDirectory(entry.filePath()) && ok;
    } else if (entry.fileName().compare(QLatin1String("QelDel.Exe"), Qt::CaseInsensitive) != 0) {
      // QelDel.Exe is passed over in this walk; Run arranges its deletion through RunOnce.
      ok = RecycleFile(entry.filePath()) && ok;
    }
  }
  // The call stands before ok so that the folder is tried even after an entry failed.
  return DeleteDirectory(path) && ok;
}

bool TUninstall::DeleteDirectory(const QString& folder) {
  const QString path = MakePath(folder);
  if (!SetupSys::IsDirectory(path)) return true;
  // The fallback rmdir removes only an empty folder, so it cannot take entries that were left
  // behind.
  if (!SetupSys::SendToRecycleBin(path)) QDir().rmdir(SetupSys::UnMakePath(path));
  // A program folder that stays is no error; Run finds it afterwards and asks for a reboot.
  if (QDir::cleanPath(path) == QDir::cleanPath(programFolder_)) return true;
  if (!SetupSys::IsDirectory(path)) return true;
  (void)SetupSys::ShowMessageBox(QStringLiteral("Directory not deleted: ") + path,
                                 QStringLiteral("Directory Delete"));
  ++errors_;
  return false;
}

bool TUninstall::RecycleFile(const QString& file) {
  // exists() follows links and is false for one whose target is gone; the second test lets such a
  // link be removed too.
  if (!QFileInfo::exists(file) && !QFileInfo(file).isSymLink()) return true;
  if (SetupSys::SendToRecycleBin(file)) return true;
  ++errors_;
  (void)SetupSys::ShowMessageBox(QStringLiteral("File not deleted: ") + file, QStringLiteral("File Delete"));
  return false;
}

}  // namespace Uninstaller
