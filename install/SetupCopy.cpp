/*
 * Carries out the install pass from the install folder (SPPath) into the program folder (HDPath)
 * and the user data folder (UDPath). RunFileCopy starts CopyPass, which deletes old files before
 * anything new arrives, unpacks archives, copies single files, and then checks and registers the
 * result. The steps share SetupOK: each failure that counts clears it, and nothing here turns it
 * from false back to true. A failed single file lets the pass go on, while a failed archive leaves
 * it through Signal's SystemError. The install record is written after either ending.
 */
#include "install/SetupCopy.h"

#include "core/Fonts.h"
#include "core/IoLib.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"
#include "install/ArcInstall.h"
#include "install/InstallMode.h"
#include "install/Language.h"
#include "modules/BibleCtl.h"
#include "modules/BibleFil.h"
#include "platform/LzExpand.h"
#include "platform/PathResolver.h"
#include "platform/ProgramEnvironment.h"

#include <QCoreApplication>
#include <QDate>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

// The loops below address this table by fixed index ranges: RemoveObsoleteFiles takes 0-22,
// CheckInstalledFiles 14-22, CleanupDirectory 23-26 and CopyDeskTops 28-33. Inserting or removing
// an entry shifts every later range, so those bounds must move with it. In the deletion the
// question marks and asterisks act as file masks.
const std::array<QString, 34> SetupFileTable = {
    QStringLiteral("Modules.Lst"), QStringLiteral("Category.Lst"), QStringLiteral("haldrune.exe"),
    QStringLiteral("Lib???.801"), QStringLiteral("NoHelp.Scr"), QStringLiteral("NoSplash.Scr"),
    QStringLiteral("_lumvera.dll"), QStringLiteral("_atx40h.vbx"), QStringLiteral("astrocal.???"),
    QStringLiteral("man???.*"), QStringLiteral("bible.win"), QStringLiteral("desktop_.???"),
    QStringLiteral("Desktop.Idt"), QStringLiteral("titles.v6"),
    // 14-22: the required installed set.
    QStringLiteral("~Install.Msg"), QStringLiteral("Qel.Exe"), QStringLiteral("help???.???"),
    QStringLiteral("VIReadMe.???"), QStringLiteral("WhatsNew.???"), QStringLiteral("Paragrap.Map"),
    QStringLiteral("Messages.???"), QStringLiteral("Tutor???.Chm"), QStringLiteral("QelDel.Exe"),
    // 23-26: prefixes the temporary clean-up keeps.
    QStringLiteral("Rapi"), QStringLiteral("TrueSpk"), QStringLiteral("QelXP"), QStringLiteral("Qel"),
    QStringLiteral("Install"),
    // 28-33: built-in desktops.
    QStringLiteral("Advanced User Desktop"), QStringLiteral("Basic User Desktop"),
    QStringLiteral("Lumvera Bible Desktop"), QStringLiteral("LumveraBibleDesktop"),
    QStringLiteral("Normal User Desktop"), QStringLiteral("Professional User Desktop")};

namespace {

// Indexes into InstallMessages. Texts 16 and 21 enclose the quoted name of a file that failed, and
// text 14 is the product name of the uninstall entry.
constexpr int kTextFailedFile = 16;
constexpr int kTextAdvice = 21;
constexpr int kTextProductName = 14;
const QString kSetup3 = QStringLiteral("Setup3");

// The caption appears only in the box; the log line carries the bare text.
void ShowAndLog(const QString& text, const QString& caption) {
  (void)MessageBox(text, mtError, 0, caption);
  StartupLog(text);
}

QString Quote(const QString& text) {
  return QLatin1Char('"') + text + QLatin1Char('"');
}

// Shared ending of the single-file helpers. It clears SetupOK but returns normally, so the caller
// goes on with the next file and one pass can report several failures.
void FileFailed(const QString& target) {
  SetupOK = false;
  ShowAndLog(InstallMessages[kTextFailedFile] + QLatin1Char(' ') + Quote(target) + QLatin1Char(' ') +
                 InstallMessages[kTextAdvice],
             kSetup3);
}

// A volume of the archive `name`: name + "." + three digits.
bool IsVolumeOf(const QString& fileName, const QString& name) {
  // completeBaseName runs up to the last dot, so for the name "Common" the files "Common.101" and
  // "COMMON.102" match, while "Common.txt", "Common.1" and "Common.old.101" do not.
  // InstallSetupArchive deletes what matches here, so a looser test would cost unrelated files.
  const QFileInfo info(fileName);
  const QString suffix = info.suffix();
  return info.completeBaseName().compare(name, Qt::CaseInsensitive) == 0 && suffix.size() == 3 &&
         std::all_of(suffix.cbegin(), suffix.cend(), [](QChar c) { return c.isDigit(); });
}

// The copies of the program and the setup program must run from the
// program folder, whatever the copy kept of the source's permissions.
void MakeExecutable(const QString& file) {
  // The new bits are added to the permissions already set, so the rights of group and others stay
  // as the copy left them. The result is ignored: a failure here does not fail the setup.
  const QString path = Platform::ResolvePath(file);
  (void)QFile::setPermissions(path,
                              QFile::permissions(path) | QFile::ExeOwner | QFile::ExeUser | QFile::ReadOwner);
}

// The order of the candidates is the preference; an empty string means that none exists.
QString FirstExisting(const QStringList& candidates) {
  for (const QString& path : candidates) {
    if (File_Exists(path)) return path;
  }
  return {};
}

}  // namespace

// ---- The uninstall entry --------------------------------------------------------------------

QString UninstallKey() {
  return RegistryQELPath();
}

// Adds 8 to the first character of the version and keeps the rest as text: "4.28" gives 4 + 8 = 12
// and ".28", hence "12.28". Only one digit is read as the major number, so "10.1" would become
// "90.1".
QString UninstallDisplayName() {
  const QString version = ProgramVersion.isEmpty() ? QStringLiteral("4.28") : ProgramVersion;
  const int major = version.left(1).toInt() + 8;
  return InstallMessages[kTextProductName].trimmed() + QLatin1Char(' ') + QString::number(major) +
         version.mid(1);
}

// Each argument is quoted so that a folder or product name with spaces reaches the uninstaller as
// one argument. Their order is part of the command line it receives.
QString UninstallString() {
  return HDPath + QStringLiteral("QelDel.Exe ") + Quote(ProductName) + QLatin1Char(' ') + Quote(ProductName) +
         QLatin1Char(' ') + Quote(UDPath) + QLatin1Char(' ') + Quote(SDPath);
}

// The shortcut paths are read from the same registry entries that the RegistryDelete calls then
// wipe, so the loop has to come first. CopyPass calls this only once QelDel.Exe exists, because
// the entry written here points to it.
void RegisterLumveraBible() {
  for (const auto& [value, what] :
       {std::pair{QStringLiteral("ProgramShortCut"), QStringLiteral("Program")},
        std::pair{QStringLiteral("DeskTopShortCut"), QStringLiteral("Desktop")}}) {
    // Three cases need no message: no shortcut recorded, the recorded file already gone, or the
    // deletion succeeded. Only a file that is there and resists deletion gets the box.
    const QString shortcut = RegistryRead(value);
    if (shortcut.isEmpty() || !File_Exists(shortcut) || FileDelete(shortcut)) continue;
    (void)MessageBox(QStringLiteral("Unable to delete old ") + what +
                         QStringLiteral(" shortcut. Delete manually. <") + shortcut + QLatin1Char('>'),
                     mtError, 0, QStringLiteral("Setup"));
  }
  (void)RegistryDelete(QString(), true);
  (void)RegistryDelete(QString(), false);
  // The chain stops at the first write that fails, so later values may be absent then. The outcome
  // goes to the log only; SetupOK is not touched.
  const bool written = RegistryWrite(QStringLiteral("InstallPath"), HDPath, true) &&
                       RegistryWrite(QStringLiteral("DisplayName"), UninstallDisplayName(), true) &&
                       RegistryWrite(QStringLiteral("DisplayName"), UninstallDisplayName(), false) &&
                       RegistryWrite(QStringLiteral("UninstallString"), UninstallString(), false);
  StartupLog(written ? QStringLiteral("Registry Uninstall Entry: ") + Quote(UninstallString())
                     : QStringLiteral("Registry Open Failed on Uninstall Update"));
}

// ---- Copies -----------------------------------------------------------------------------------

bool CopyFile(const QString& source, const QString& target) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) {
    (void)MessageBox(QStringLiteral("Error opening source file ") + Quote(source), mtError, 0,
                     QStringLiteral("CopyFile"));
    return false;
  }
  // The whole source is read and expanded in memory before the target is opened. An empty optional
  // means the data could not be expanded, and is reported further down together with write errors.
  const std::optional<QByteArray> data = Platform::LzExpand(in.readAll());
  QSaveFile out(target);
  if (!out.open(QIODevice::WriteOnly)) {
    (void)MessageBox(QStringLiteral("Error opening destination file ") + Quote(target), mtError, 0,
                     QStringLiteral("CopyFile"));
    return false;
  }
  // QSaveFile writes to a temporary file and replaces the target only in commit(). A bad
  // expansion, a short write or a failed commit therefore leaves an existing target as it was.
  if (!data || out.write(*data) != data->size() || !out.commit()) {
    out.cancelWriting();
    (void)MessageBox(
        QStringLiteral("Error copying file ") + Quote(source) + QStringLiteral(" to ") + Quote(target),
        mtError, 0, QStringLiteral("CopyFile"));
    return false;
  }
  return true;
}

bool InstallFileCopy(const QString& source, const QString& target) {
  // The test looks for "Install.Msg" anywhere in the source path and ignores case, so it is the
  // source, not the target, that decides between merging and plain copying.
  const bool copied = source.contains(QStringLiteral("Install.Msg"), Qt::CaseInsensitive)
                          ? CopyMessageFile(source, target)
                          : FileCopy(source, target);
  if (!copied) FileFailed(target);
  return copied;
}

bool InstallFileRename(const QString& source, const QString& target) {
  const bool renamed = FileRename(source, target);
  if (!renamed) FileFailed(target);
  return renamed;
}

// Returns true or does not return: after the messages, Signal raises the SystemError that
// RunFileCopy catches. This is why CopyPass can ignore the result.
bool InstallSetupArchive(const QString& name, const QString& target) {
  // Name and target together identify an installation. "Common" and "common" into one folder count
  // as the same, but the same archive into a second folder is installed again. The key is noted
  // only after success, so a failed archive is not taken for done.
  const QString key = name.toLower() + QLatin1Char('|') + target;
  if (ArchiveInstalledInRun(key)) return true;
  // A ".101" file is preferred when both kinds are present. With neither, the path stays empty and
  // the failure branch below runs.
  const QString archive =
      FirstExisting({SPPath + name + QStringLiteral(".101"), SPPath + name + QStringLiteral(".801")});
  if (!archive.isEmpty() && InstallArchive(archive, target)) {
    NoteArchiveInstalled(key);
    StartupLog(QStringLiteral("Loading succeeded for Install Archive: ") + name);
    // GetFileNames returns bare names for a wide mask, so IsVolumeOf narrows them to numbered
    // volumes before deletion. Files of both numberings go, whichever one was installed. On the
    // DVD layout nothing is deleted.
    if (!IsDVDPath(SPPath)) {
      QStringList names;
      GetFileNames(SPPath + name + QStringLiteral(".*"), names);
      for (const QString& file : names) {
        if (IsVolumeOf(file, name)) (void)FileDelete(SPPath + file);
      }
    }
    return true;
  }
  SetupOK = false;
  ShowAndLog(QStringLiteral("Loading FAILED for Install Archive: ") + name, kSetup3);
  // The second box needs the loaded installer texts; without them the fixed English message above
  // has to do.
  if (!InstallMessages[kTextFailedFile].isEmpty()) {
    (void)MessageBox(InstallMessages[kTextFailedFile] + QLatin1Char(' ') + Quote(name) + QLatin1Char(' ') +
                         InstallMessages[kTextAdvice],
                     mtError, 0, ProductName);
  }
  Signal(QStringLiteral("Setup3.InstallArchive: Failed for ") + name);
}

// ---- Manuals, checks, desktops -------------------------------------------------------------------

TManualChoice ChooseManuals(const QStringList& candidates, const QString& code) {
  // The result does not depend on whether the English or the own manual comes first: an own one
  // overwrites an English one already chosen, and English fills only an empty slot. With code
  // "Ger", "ManEng.PD_" followed by "ManGer.PD_" gives ManGer. Among several own manuals the last
  // wins, among English ones the first. A slot without a match stays empty.
  TManualChoice choice;
  bool ownManual = false;
  bool ownAdvanced = false;
  for (const QString& candidate : candidates) {
    const QString name = QFileInfo(candidate).completeBaseName();
    if (name.compare(QStringLiteral("Man") + code, Qt::CaseInsensitive) == 0) {
      choice.manual = candidate;
      ownManual = true;
    } else if (name.compare(QStringLiteral("Adv") + code, Qt::CaseInsensitive) == 0) {
      choice.advanced = candidate;
      ownAdvanced = true;
    } else if (name.compare(QStringLiteral("ManEng"), Qt::CaseInsensitive) == 0 && !ownManual &&
               choice.manual.isEmpty()) {
      choice.manual = candidate;
    } else if (name.compare(QStringLiteral("AdvEng"), Qt::CaseInsensitive) == 0 && !ownAdvanced &&
               choice.advanced.isEmpty()) {
      choice.advanced = candidate;
    }
  }
  return choice;
}

// Reports each missing entry by itself and continues, so the user learns of all gaps in one run.
void CheckInstalledFiles() {
  for (int i = 14; i <= 22; ++i) {
    QString name = SetupFileTable[static_cast<size_t>(i)];
    // The "~" only steers RemoveObsoleteFiles and is not part of the name on disk.
    if (name.startsWith(QLatin1Char('~'))) name.remove(0, 1);
    if (name.contains(QStringLiteral("???"))) {
      QString own = name;
      own.replace(own.indexOf(QStringLiteral("???")), 3, Opt.language);
      if (!File_Exists(HDPath + own))
        own = name.replace(name.indexOf(QStringLiteral("???")), 3, QStringLiteral("Eng"));
      name = own;
    }
    QStringList found;
    GetFileNames(HDPath + name, found);
    if (!found.isEmpty()) continue;
    SetupOK = false;
    ShowAndLog(InstallMessages[kTextFailedFile] + QLatin1Char(' ') + Quote(HDPath + name) + QLatin1Char(' ') +
                   InstallMessages[kTextAdvice],
               kSetup3);
  }
  // Fonts the program once installed into its folders are the system's
  // business now.
  DeleteQELFontDirectory();
}

QString SetDesktopAside(const QString& desktops, const QString& name) {
  QStringList found;
  GetFileNames(desktops + name + QStringLiteral(".Usr"), found);
  if (found.isEmpty()) return {};
  // The spelling on disk is the title the reader knows it by.
  const QString title = QFileInfo(found.first()).completeBaseName();
  QString kept = title + QStringLiteral(" (before setup)");
  // Numbering starts at 2 because the first try carries no number. If "X (before setup).Usr"
  // exists, the next try is "X (before setup 2).Usr", and so on until a name is free, so repeated
  // setups never overwrite a desktop kept earlier.
  for (int n = 2; File_Exists(desktops + kept + QStringLiteral(".Usr")); ++n)
    kept = title + QStringLiteral(" (before setup ") + QString::number(n) + QLatin1Char(')');
  const QString source = desktops + found.first();
  const QString target = desktops + kept + QStringLiteral(".Usr");
  // On failure the desktop keeps its old name and the title inside it is not touched, so file name
  // and title still agree.
  if (!FileRename(source, target)) {
    StartupLog(QStringLiteral("Desktop: NOT kept ") + source);
    return {};
  }
  QStringList lines;
  // The title is stored in the file as well as in its name, so the first "DeskTop=" line is
  // rewritten to match. If reading or saving fails, the rename still stands and the new title is
  // still returned.
  if (LoadFromFile(lines, target)) {
    for (QString& line : lines) {
      if (!line.startsWith(QStringLiteral("DeskTop="))) continue;
      line = QStringLiteral("DeskTop=") + kept;
      (void)SaveToFile(lines, target, false);
      break;
    }
  }
  StartupLog(QStringLiteral("Desktop: ") + source + QStringLiteral(" kept as ") + target);
  return kept;
}

void CopyDeskTops() {
  const QString desktops = UDPath + QStringLiteral("Desktops") + PathDelimiter;
  // A whole old folder is taken over only when the user has none yet. If one exists, or the rename
  // fails, MakeDir is called instead and the files are dealt with one by one below.
  if (Directory_Exists(HDPath + QStringLiteral("Desktops")) && !Directory_Exists(desktops) &&
      DirectoryRename(HDPath + QStringLiteral("Desktops"), desktops)) {
    StartupLog(QStringLiteral("Desktop: Directory renamed ") + desktops);
  } else {
    (void)MakeDir(desktops);
    StartupLog(QStringLiteral("Desktop: Directory created ") + desktops);
  }
  for (const QString& name :
       {QStringLiteral("Replace.Lst"), QStringLiteral("QelRefWk.Lst"), QStringLiteral("BookName.Lst")}) {
    // A list already in the user data folder wins; the program folder's copy then stays where it
    // is.
    if (File_Exists(HDPath + name) && !File_Exists(UDPath + name))
      (void)FileRename(HDPath + name, UDPath + name);
  }
  (void)FileDelete(HDPath + QStringLiteral("CDOpt.Dat"));
  QStringList daily;
  // Daily.DTP is used only with exactly two lines. The first is compared with the old desktop file
  // names below and changed to the new one, so that it follows its desktop.
  const bool useDaily = LoadFromFile(daily, HDPath + QStringLiteral("Daily.DTP")) && daily.size() == 2;
  QStringList names;
  GetFileNames(HDPath + QStringLiteral("desktop.*"), names);
  for (const QString& name : names) {
    // Old desktops have an all-digit suffix, such as "Desktop.001". The separate test for an empty
    // suffix is needed because all_of is true for an empty range.
    const QString suffix = QFileInfo(name).suffix();
    if (name.compare(QStringLiteral("Desktop.Idt"), Qt::CaseInsensitive) == 0 || suffix.isEmpty() ||
        !std::all_of(suffix.cbegin(), suffix.cend(), [](QChar c) { return c.isDigit(); })) {
      continue;
    }
    QStringList lines;
    if (!LoadFromFile(lines, HDPath + name)) continue;
    QString title;
    for (const QString& line : lines) {
      if (line.startsWith(QStringLiteral("DeskTop="))) {
        // Skips the 8 characters of "DeskTop=": "DeskTop=Study" yields "Study" and thus the file
        // "Study.Usr". A file without a title is left where it is, since the new name comes from
        // nothing else.
        title = line.mid(8);
        break;
      }
    }
    if (title.isEmpty()) continue;
    const QString newName = QFileInfo(CreateValidFileName(title)).fileName() + QStringLiteral(".Usr");
    if (useDaily && daily[0] == name) daily[0] = newName;
    const QString target = desktops + newName;
    const QString old = HDPath + name;
    if (!File_Exists(target)) {
      // The old file is deleted only after the copy succeeded, so a failed copy leaves it in the
      // program folder.
      const bool copied = FileCopy(old, target) && FileDelete(old);
      StartupLog((copied ? QStringLiteral("Desktop: Copied ") + old + QStringLiteral(" to ") + target
                         : QStringLiteral("Desktop: NOT Copied ") + old));
    } else if (QFileInfo(target).lastModified() < QFileInfo(old).lastModified()) {
      // Reached only when the old desktop was modified later than the one in the user folder. The
      // target makes way first, but the source goes last, so the newer version survives a failed
      // copy.
      const bool replaced = FileDelete(target) && FileCopy(old, target) && FileDelete(old);
      StartupLog(replaced ? QStringLiteral("Desktop: Newer Replaced ") + old + QStringLiteral(" by ") + target
                          : QStringLiteral("Desktop: NOT Replaced ") + old);
    } else {
      StartupLog(QStringLiteral("Desktop: Older not Replaced ") + old);
    }
  }
  // Runs after the move above, so that a desktop which has just arrived under a built-in name is
  // set aside too.
  for (int i = 28; i <= 33; ++i) (void)SetDesktopAside(desktops, SetupFileTable[static_cast<size_t>(i)]);
  // The original goes only once the adjusted copy is saved.
  if (useDaily && SaveToFile(daily, desktops + QStringLiteral("Daily.DTP"))) {
    (void)FileDelete(HDPath + QStringLiteral("Daily.DTP"));
  }
}

int CleanupDirectory(const QString& folder) {
  QStringList names;
  GetFileNames(MakePath(folder) + QStringLiteral("*"), names);
  int count = 0;
  for (const QString& name : names) {
    const QFileInfo info(MakePath(folder) + name);
    if (!info.isFile()) continue;
    const QString suffix = info.suffix();
    // Files with these two archive suffixes are left out of the count.
    if (suffix == QLatin1String("801") || suffix == QLatin1String("101")) continue;
    bool kept = false;
    // Entry 27 is outside this range. The whole base name is compared, not just its beginning:
    // "Rapi.dll" equals entry 23 and is not counted.
    for (int i = 23; i <= 26; ++i) {
      kept = kept || info.completeBaseName().compare(SetupFileTable[static_cast<size_t>(i)],
                                                     Qt::CaseInsensitive) == 0;
    }
    if (!kept) ++count;
  }
  // The folder belongs to every program of the system: its files are never
  // removed by the setup, only counted.
  StartupLog(QStringLiteral("SetUp3.CleanupDirectory: Temporary File Count: ") + QString::number(count) +
             QStringLiteral(" for <") + folder + QLatin1Char('>'));
  StartupLog(QStringLiteral("SetUp3.CleanupDirectory: Finished."));
  return count;
}

// ---- The pass ----------------------------------------------------------------------------------------

namespace {

void Gauge(const TFileCopyView& view, int percent) {
  // Both callbacks are optional. Calling an empty std::function throws, so Gauge and Paths check
  // first and a pass without a form can run.
  if (view.gauge) view.gauge(percent);
}

void Paths(const TFileCopyView& view, const QString& source, const QString& target) {
  if (view.paths) view.paths(source, target);
}

// Must run before anything is installed: the range includes the required set, so a later call
// would delete what the pass had just put in place. Of that set only the entry marked "~"
// survives.
void RemoveObsoleteFiles() {
  for (int i = 0; i <= 22; ++i) {
    const QString& name = SetupFileTable[static_cast<size_t>(i)];
    if (!name.startsWith(QLatin1Char('~'))) DeleteFilesMatching(HDPath + name);
  }
  const QString icons = HDPath + QStringLiteral("Icons") + PathDelimiter;
  for (const QString& mask :
       {QStringLiteral("F*.*"), QStringLiteral("B??.*"), QStringLiteral("W??.*"), QStringLiteral("X?.*")}) {
    DeleteFilesMatching(icons + mask);
  }
}

// The language archive of the chosen language, else the English one; empty
// (shown) when the medium has none.
QString LanguageArchive() {
  // Looks for the same two suffixes as InstallSetupArchive and returns the name without one, ready
  // to be passed there.
  for (const QString& code : {Opt.language, QStringLiteral("ENG")}) {
    const QString name = QStringLiteral("Lang") + code;
    if (File_Exists(SPPath + name + QStringLiteral(".101")) ||
        File_Exists(SPPath + name + QStringLiteral(".801"))) {
      return name;
    }
  }
  (void)MessageBox(InstallMessages[kTextFailedFile] + QStringLiteral(" Lengxxx.801"), mtError, 0,
                   ProductName);
  return {};
}

// Optional, unlike the language archive: an empty result means no beta is installed, without a
// message. Only ".801" is looked for.
QString BetaArchive() {
  const QString own = QStringLiteral("Beta") + Opt.language;
  if (File_Exists(SPPath + own + QStringLiteral(".801"))) return own;
  if (File_Exists(SPPath + QStringLiteral("BetaEng.801"))) return QStringLiteral("BetaEng");
  return {};
}

// Installed into the user data folder, not the program folder, and only when the module is not
// there yet.
void InstallDiary() {
  QStringList found;
  GetFileNames(SPPath + QStringLiteral("QT_Diary.*"), found);
  if (found.isEmpty()) {
    StartupLog(QStringLiteral("Setup3: Zazuv Avaz Module not found in install files."));
  } else if (IsQuietTimeModuleInstalled(QStringLiteral("QT_Diary"))) {
    StartupLog(QStringLiteral("Setup3: Zazuv Avaz Module already installed."));
  } else {
    StartupLog(QStringLiteral("Setup3: Zazuv Avaz Module not installed."));
    (void)InstallSetupArchive(QStringLiteral("QT_Diary"), UDPath + QStringLiteral("QT_Diary"));
  }
}

void CopyUserIcons() {
  const QString source = UDPath + QStringLiteral("Icons");
  const QString target = HDPath + QStringLiteral("Icons");
  if (!Directory_Exists(source)) {
    StartupLog(QStringLiteral("User Icons not found in ") + source);
    return;
  }
  const bool copied = DirectoryCopyTree(source, target, {}, QStringLiteral("*.*"));
  StartupLog(copied ? QStringLiteral("User Icons added from ") + source + QStringLiteral(" to ") + target
                    : QStringLiteral("User Icons copy from ") + source + QStringLiteral(" to ") + target +
                          QStringLiteral(" failed"));
}

void CopyPlaceholderConnectionLibrary() {
  // The earlier copy is deleted before any decision, so the branches that install nothing do not
  // leave it behind unless the deletion failed.
  const QString target = HDPath + QStringLiteral("Rapi.dll");
  if (!FileDelete(target)) StartupLog(QStringLiteral("Pocket PC: Unable to Delete: ") + target);
  if (IsPocketPCExist()) {
    StartupLog(QStringLiteral("Dummy PocketPC Rapi.Dll (c) not installed, Pocket PC already on computer ") +
               target);
    return;
  }
  const QString plain = SPPath + QStringLiteral("Rapi.dll");
  const QString packed = SPPath + QStringLiteral("RApi.Dl_");
  if (!File_Exists(plain) && !File_Exists(packed)) return;
  // The plain file is preferred. The packed one needs CopyFile, which expands it, where FileCopy
  // would not.
  const bool copied = File_Exists(plain) ? FileCopy(plain, target) : CopyFile(packed, target);
  StartupLog(
      copied
          ? QStringLiteral("Dummy PocketPC Rapi.Dll (a) installed, Pocket PC not installed on computer ") +
                target
          : QStringLiteral("Dummy PocketPC Rapi.Dll (b) not installed, copy failed, Pocket PC assumed to be "
                           "already on computer ") +
                target);
}

QString GetStartupCdPath() {
  if (!StrToBool(IniRegistryRead(QStringLiteral("ScanForQelCD")))) return QString();
  (void)SysSetErrorMode(true);
  QString found;
  for (const QString& root : Platform::CurrentProgramEnvironment().MountedVolumes()) {
    const QString folder = Platform::ResolvePath(root + QStringLiteral("Qel"));
    if (Directory_Exists(folder)) {
      // Leaves the loop with break instead of returning, so that the error mode switched on above
      // is switched off again.
      found = MakePath(folder);
      break;
    }
  }
  (void)SysSetErrorMode(false);
  // CDPath keeps its former value when no volume matches.
  if (!found.isEmpty()) CDPath = found;
  return found;
}

void CopyReadMeAndManuals() {
  const QString code = Opt.language;
  const QString readMe = HDPath + QStringLiteral("WhatsNew.") + code;
  // An English text is stored under the chosen language's suffix, so the target name is the same
  // in both cases. If neither file is in the install folder, the last step of this function may
  // still supply it.
  if (File_Exists(SPPath + QStringLiteral("WhatsNew.") + code)) {
    (void)InstallFileCopy(SPPath + QStringLiteral("WhatsNew.") + code, readMe);
  } else if (File_Exists(SPPath + QStringLiteral("WhatsNew.Eng"))) {
    (void)InstallFileCopy(SPPath + QStringLiteral("WhatsNew.Eng"), readMe);
  }
  QStringList candidates;
  // The manuals of the install folder, and of the program medium when that
  // is mounted apart from it.
  QStringList folders = {SPPath};
  const QString medium = GetStartupCdPath();
  if (!medium.isEmpty()) folders << medium + QStringLiteral("Win32") + PathDelimiter;
  for (const QString& folder : folders) {
    QStringList names;
    GetFileNames(folder + QStringLiteral("??????.PD_"), names);
    for (const QString& name : names) candidates << folder + name;
  }
  // Cleared first, so that a manual which is missing or fails to copy leaves an empty name instead
  // of one from before.
  ManualFileName.clear();
  AdvancedManualFileName.clear();
  const TManualChoice choice = ChooseManuals(candidates, code);
  const auto expand = [](const QString& source, QString& fileName) {
    if (source.isEmpty()) return;
    // "ManEng.PD_" becomes "ManEng.PDF". CopyFile shows its own error, and SetupOK stays as it is:
    // a manual is not essential.
    const QString name = QFileInfo(source).completeBaseName() + QStringLiteral(".PDF");
    if (CopyFile(source, HDPath + name)) fileName = name;
  };
  expand(choice.manual, ManualFileName);
  expand(choice.advanced, AdvancedManualFileName);
  // Covers an English text that reached the program folder by another way, such as an archive. For
  // "Eng" itself both paths are the same, so nothing happens.
  if (!File_Exists(readMe) && File_Exists(HDPath + QStringLiteral("WhatsNew.Eng"))) {
    (void)InstallFileRename(HDPath + QStringLiteral("WhatsNew.Eng"), readMe);
  }
}

// Everything the installation put into the program folder, unless it made
// the folder itself (then the folder stands for all of it).
void RecordInstalledFiles() {
  // The earlier record has to be loaded before SaveInstallRecord writes the new one to the same
  // folder. Its files are carried over only while they still exist.
  TInstallRecord& record = CurrentInstallRecord();
  if (!record.Covers(HDPath)) {
    QDirIterator it(HDPath, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) record.AddFile(it.next());
  }
  // An earlier installation's record still stands for what it made.
  const TInstallRecord earlier = LoadInstallRecord(HDPath);
  for (const QString& folder : earlier.folders) record.AddFolder(folder);
  for (const QString& file : earlier.files) {
    if (File_Exists(file)) record.AddFile(file);
  }
  if (!SaveInstallRecord(HDPath, record)) StartupLog(QStringLiteral("Setup3: Installed.Lst not written"));
}

void CopyPass(const TFileCopyView& view) {
  Paths(view, QString(), HDPath);
  RemoveObsoleteFiles();
  StartupLog(QStringLiteral(">>>> Starting Phase 1 of Setup at ") +
             QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral(" for ") +
             ProgramVersion + QLatin1Char(' ') + ProgramDate + QStringLiteral(" (") + SysGetAccountType() +
             QStringLiteral(") <<<<"));
  QStringList sourceNames;
  GetFileNames(SPPath + QStringLiteral("*"), sourceNames);
  for (const QString& name : sourceNames) StartupLog(QStringLiteral("Install Directory: ") + SPPath + name);
  const QString beta = BetaArchive();
  Gauge(view, 10);
  const QString language = LanguageArchive();
  // Without a language archive the pass stops here by a plain return. Old files are already gone
  // by now, and RunFileCopy still writes the record.
  if (language.isEmpty()) {
    SetupOK = false;
    return;
  }
  Paths(view, SPPath + language, HDPath);
  (void)InstallSetupArchive(language, HDPath);
  if (!beta.isEmpty()) (void)InstallSetupArchive(beta, HDPath);
  if (SetupOK) {
    // The hook is optional, and a missing one counts as success. It runs after the language and
    // beta archives are in place. A failure clears SetupOK but does not end the pass.
    SetupOK = !SetupHooks().loadMessages || SetupHooks().loadMessages();
    if (!SetupOK) ShowAndLog(QStringLiteral("Unable to load Message File."), kSetup3);
  }
  Gauge(view, 40);
  (void)InstallFileCopy(SPPath + QStringLiteral("Install.Msg"), HDPath + QStringLiteral("Install.Msg"));
  const QString running = RunningProgramFile();
  Paths(view, running, InstalledProgram());
  if (InstallFileCopy(running, InstalledProgram())) MakeExecutable(InstalledProgram());
  // Uses FileCopy directly because the message names the source, whereas InstallFileCopy would
  // report the target.
  if (FileCopy(SPPath + QStringLiteral("QelSetup.Exe"), HDPath + QStringLiteral("QelDel.Exe"))) {
    MakeExecutable(HDPath + QStringLiteral("QelDel.Exe"));
  } else {
    ShowAndLog(
        QStringLiteral("Unable to create Uninstall program from :") + SPPath + QStringLiteral("QelSetup.Exe"),
        kSetup3);
    SetupOK = false;
  }
  CopyPlaceholderConnectionLibrary();
  InstallDiary();
  Gauge(view, 50);
  Paths(view, SPPath + QStringLiteral("Common.101"), HDPath + QStringLiteral("Common.101"));
  (void)InstallSetupArchive(QStringLiteral("Common"), HDPath);
  CopyUserIcons();
  Gauge(view, 85);
  CopyReadMeAndManuals();
  if (File_Exists(HDPath + QStringLiteral("QelDel.Exe"))) {
    RegisterLumveraBible();
  } else {
    ShowAndLog(QStringLiteral("Unable to find Uninstall program:") + HDPath + QStringLiteral("QelDel.Exe"),
               kSetup3);
    SetupOK = false;
  }
  Gauge(view, 90);
  // Module archives are queued only if every step so far succeeded. The check that follows can
  // still clear SetupOK, but does not undo the queue.
  if (SetupOK) (void)FindRestoreArchiveFiles(SPPath, true);
  CheckInstalledFiles();
  CopyDeskTops();
  Gauge(view, 100);
  CreateGroup();
  QStringList installed;
  GetFileNames(HDPath + QStringLiteral("*"), installed);
  for (const QString& name : installed) StartupLog(QStringLiteral("Target Directory: ") + HDPath + name);
  (void)FileDelete(UDPath + QStringLiteral("Desktop.Idt"));
  (void)CleanupDirectory(WindowsTempDirectory());
}

}  // namespace

void RunFileCopy(const TFileCopyView& view) {
  // Only SystemError is caught; any other exception passes through and skips the record.
  try {
    CopyPass(view);
  } catch (const SystemError&) {
    // A failed archive ends the pass; Signal has logged and told it.
    SetupOK = false;
  }
  // Outside the try block, so that a pass broken off halfway also leaves a record of the files it
  // has already put in place.
  RecordInstalledFiles();
}
