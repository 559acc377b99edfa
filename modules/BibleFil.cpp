/*
 * Finds the folders the program works with, recognises its medium, and converts module paths
 * between a stored form that begins with a root prefix and local paths. The user and shared data
 * folders are chosen by the same ladder: debug folder, memory-stick folder, setting, and last a
 * system folder that is looked for on the mounted volumes. The path tests and the stored-path
 * routines read the global folders CDPath, HDPath, UDPath and SDPath, so their answers hold only
 * once these are set. GetSDPath builds on HDPath, which therefore has to be known before it runs.
 * A note set is moved to another folder either whole or, as far as the renames can be undone, not
 * at all.
 */
#include "modules/BibleFil.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <vector>

#include "core/DLLMisc.h"
#include "core/IoLib.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "core/StartupStatus.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"
#include "modules/BibleCtl.h"
#include "platform/PathResolver.h"
#include "platform/ProgramEnvironment.h"

namespace {

Platform::ProgramEnvironment& Environment() {
  return Platform::CurrentProgramEnvironment();
}

// Taking out the debug switch wherever it stands keeps the numbering of ProgramArgument steady:
// with the switch first and a folder second, the folder is still argument 1.
QStringList ArgumentsWithoutSwitches() {
  QStringList arguments = Environment().Arguments();
  arguments.removeIf([](const QString& argument) {
    return argument.compare(QLatin1String(kDebugSwitch), Qt::CaseInsensitive) == 0;
  });
  return arguments;
}

bool SameFolder(const QString& a, const QString& b) {
  return CompareFileName(a, b) == 0;
}

// The path (a name without a folder stands for the current folder) with a
// trailing delimiter begins with the folder.
bool LiesIn(const QString& path, const QString& folder) {
  // An empty folder is a prefix of every path, so without this test any path would seem to lie in
  // a root that is not set.
  if (folder.isEmpty() || path.trimmed().isEmpty()) return false;
  QString local = Platform::FromStoredPath(path.trimmed());
  if (!local.contains(QLatin1Char('/'))) local = QDir::currentPath();
  // The added delimiter lets a folder count as lying in itself: "/opt/qel" becomes "/opt/qel/" and
  // matches the folder "/opt/qel/", while "/opt/qel2/" does not.
  local = MakePath(local);
  return local.size() >= folder.size() && SameFolder(local.left(folder.size()), folder);
}

// The root of the mounted volume that holds the path: the longest root it
// begins with; empty when none does (a relative path).
QString VolumeRootOf(const QString& path, const QStringList& volumes) {
  QString best;
  for (const QString& root : volumes) {
    // The longest match matters because roots nest: with "/" and "/media/a/" mounted,
    // "/media/a/Qel/" begins with both but belongs to the second.
    if (root.size() > best.size() && path.startsWith(root)) best = root;
  }
  return best;
}

// Folder and file together form the path of a marker file below CDPath; finding that file is what
// identifies the medium. The name is only its label.
struct TMedium {
  const char* folder;
  const char* file;
  const char* name;
};

// By medium kind. Kinds 3 and 4 share their marker; the medium's date tells
// them apart.
constexpr std::array<TMedium, kMediumKindCount> kMedia = {{
    {"Win32", "QelXP.Ex_", "Ardeno"},
    {"Audio", "Greek.Wds", "Belmis"},
    {"Win32", "Rapi.dl_", "Corvantel"},
    {"Win32", "Qel.Ex_", "Fenstral"},
    {"Win32", "Qel.Ex_", "Ervistan"},
    {"Bible", "Bible.Exe", "Unknown"},
}};
// The kind reported for the shared marker when the medium is dated before kOldMediumDate;
// otherwise the lower kind, 3, stands.
constexpr int kOlderSharedMarkerKind = 4;
const QString kOldMediumDate = QStringLiteral("2005/01/01");

}  // namespace

// ---- Command line ---------------------------------------------------------------

QString ProgramArgument(int n) {
  // Number 0 is the program file and is not part of the argument list, so argument n sits at index
  // n - 1. A number past the end gives the empty string.
  if (n == 0) return Environment().ProgramFile();
  return ArgumentsWithoutSwitches().value(n - 1);
}

// The two lists differ in length exactly when at least one debug switch was taken out.
bool IsDebugMode() {
  return Environment().Arguments().size() != ArgumentsWithoutSwitches().size();
}

// The enumerator serves as index into both tables, so the order of TDebugFolder and of the two
// arrays must stay the same. A setting that is present wins even when it is empty; the default
// below StartupPath applies only when there is none.
QString FindDebugPath(TDebugFolder folder) {
  static const char* const kSettings[] = {"DebugProgramFolder", "DebugUserDataFolder",
                                          "DebugSharedDataFolder", "DebugCDFolder"};
  static const char* const kDefaults[] = {"", "Data", "Public", "CD"};
  const auto index = static_cast<size_t>(folder);
  if (const std::optional<QString> setting = Environment().Setting(QLatin1String(kSettings[index]))) {
    return MakePath(*setting);
  }
  return MakePath(StartupPath() + QLatin1String(kDefaults[index]));
}

QString StartupPath() {
  const QString file = Environment().ProgramFile();
  if (file.isEmpty()) return MakePath(QDir::currentPath());
  return MakePath(QFileInfo(file).absolutePath());
}

// The second argument is taken as it is. Only the first, used when there is no second, has each
// '?' turned into a blank.
QString StartupDeskTop() {
  const QString second = ProgramArgument(2);
  if (!second.isEmpty()) return second;
  QString first = ProgramArgument(1);
  first.replace(QLatin1Char('?'), QLatin1Char(' '));
  return first.trimmed();
}

void GetSPPath() {
  QString first = ProgramArgument(1);
  first.replace(QLatin1Char('?'), QLatin1Char(' '));
  SPPath = MakePath(Token(first, 1));
  if (!SPPath.isEmpty()) (void)SetPath(SPPath);
}

// ---- The folders -----------------------------------------------------------------

namespace {

// A folder named by a setting, with a trailing delimiter. Blanks alone name
// no folder; a relative folder lies below the program folder, where the
// start stands when it reads the setting, and stays there however the
// current folder changes later.
std::optional<QString> FolderSetting(const QString& name, const QString& programFolder) {
  const std::optional<QString> setting = Environment().Setting(name);
  if (!setting || setting->trimmed().isEmpty()) return std::nullopt;
  const QString folder = setting->trimmed();
  // An absolute setting is taken as given. A relative one stays relative when the program folder
  // is itself not absolute, since there is then no fixed place to anchor it.
  if (IsAbsolutePath(folder) || !IsAbsolutePath(programFolder)) return MakePath(folder);
  // cleanPath resolves the dots and drops the trailing delimiter, so MakePath has to come last:
  // "/opt/qel/" with the setting "../data" gives "/opt/data/".
  return MakePath(QDir::cleanPath(Platform::FromStoredPath(MakePath(programFolder) + folder)));
}

}  // namespace

// Both delimiters and a drive letter count, on any platform, because settings and stored paths may
// be written in either style. "C:" alone is enough; blanks around the path are ignored.
bool IsAbsolutePath(const QString& path) {
  const QString trimmed = path.trimmed();
  if (trimmed.isEmpty()) return false;
  if (trimmed.front() == QLatin1Char('/') || trimmed.front() == QLatin1Char('\\')) return true;
  return trimmed.size() >= 2 && trimmed[0].isLetter() && trimmed[1] == QLatin1Char(':');
}

// Returns the folder without storing it: UDPath is emptied at the start and stays empty until the
// caller assigns the result. A "MemoryStickData" folder beside the program outranks the setting,
// so a program carried on a stick keeps its data there.
QString GetUDPath(const QString& programFolder) {
  UDPath.clear();
  if (IsDebugMode() && Userlevel(1)) return FindDebugPath(TDebugFolder::UserData);
  const QString memoryStick = programFolder + QStringLiteral("MemoryStickData");
  if (!programFolder.isEmpty() && Directory_Exists(memoryStick)) return MakePath(memoryStick);
  if (const std::optional<QString> setting = FolderSetting(QStringLiteral("UserDataFolder"), programFolder)) {
    return *setting;
  }
  const QString base = WindowsUserApplicationDataFilesDirectory();
  // The base folder is created when it is missing; the signal is raised only if that fails too or
  // the system names no folder.
  if (base.isEmpty() || !(Directory_Exists(base) || MakeDir(base))) {
    Signal(QStringLiteral("BibleFil.GetUDPath: Directory <") + base + QStringLiteral("> Does not exist."));
  }
  return MakePath(
      GetPathDriveLetter(SystemUserDataFolder(programFolder), programFolder, QStringLiteral("User.Ini")));
}

// The delimiter is removed first because fileName() of a path ending in one is empty. "/opt/Qel/"
// thus gives a folder named "Qel".
QString SystemUserDataFolder(const QString& programFolder) {
  // The user's own data folder of the system (XDG data home); each program
  // folder gets its own user data folder below it, named after it.
  const QString name = QFileInfo(UnMakePath(programFolder)).fileName();
  return MakePath(WindowsUserApplicationDataFilesDirectory() + name);
}

// Follows the same ladder as GetUDPath, with HDPath as the program folder. The last step
// recognises the right volume by the file Internet.Lst.
QString GetSDPath() {
  if (IsDebugMode() && Userlevel(1)) return FindDebugPath(TDebugFolder::SharedData);
  const QString memoryStick = HDPath + QStringLiteral("SharedMemoryStickData");
  if (!HDPath.isEmpty() && Directory_Exists(memoryStick)) return MakePath(memoryStick);
  if (const std::optional<QString> setting = FolderSetting(QStringLiteral("SharedDataFolder"), HDPath)) {
    return *setting;
  }
  return MakePath(GetPathDriveLetter(MakePath(GetSharePathName()), HDPath, QStringLiteral("Internet.Lst")));
}

// The first line of SDPath.Txt in the program folder overrides the system's common data folder. A
// missing file, an empty one or a blank first line falls through to the default.
QString GetSharePathName() {
  QStringList lines;
  if (!HDPath.isEmpty() && LoadFromFile(lines, HDPath + QStringLiteral("SDPath.Txt")) && !lines.isEmpty() &&
      !lines.first().trimmed().isEmpty()) {
    return lines.first().trimmed();
  }
  return PathCombine(WindowsCommonDataFilesDirectory(), ProductName);
}

// The argument says where the file is written; what is written is the global SDPath.
bool SaveSharedPathName(const QString& folder) {
  if (folder.isEmpty()) return false;
  return SaveToFile({SDPath}, MakePath(folder) + QStringLiteral("SDPath.Txt"), false);
}

bool CopySharedPathDate(const QString& source, const QString& target) {
  if (source.isEmpty() || target.isEmpty()) return false;
  return FileCopy(MakePath(source) + QStringLiteral("SDPath.Txt"),
                  MakePath(target) + QStringLiteral("SDPath.Txt"));
}

// A missing file counts as age 0. A shared file with no own copy therefore reads as updated, while
// two missing files or two equal ages do not.
bool IsSharePathUpdated(const QString& folder) {
  if (SDPath.isEmpty()) return false;
  const QString mine = MakePath(folder) + QStringLiteral("SDPath.Txt");
  const QString shared = SDPath + QStringLiteral("SDPath.Txt");
  const uint32_t sharedAge = File_Exists(shared) ? GetFileAge(shared) : 0;
  const uint32_t myAge = File_Exists(mine) ? GetFileAge(mine) : 0;
  return myAge < sharedAge;
}

// The order matters: the copy takes the file that the first step has just written to SDPath.
// Failure of either step is ignored.
void ReconfigureSharedPath() {
  (void)SaveSharedPathName(SDPath);
  (void)CopySharedPathDate(SDPath, UDPath);
}

// Looks for the same folder on another volume when the path does not hold the marker. The volume
// root is cut off and the rest tried first on the volume of the fallback folder, then on each
// mounted one: "/media/a/Qel/" is tried as "/media/b/Qel/". If nothing matches, the path comes
// back unchanged, so a result does not prove that the folder exists.
QString GetPathDriveLetter(const QString& path, const QString& fallbackFolder, const QString& marker) {
  if (Path_Exists(path, marker)) return path;
  const QStringList volumes = Environment().MountedVolumes();
  const QString local = Platform::FromStoredPath(path);
  const QString rest = local.mid(VolumeRootOf(local, volumes).size());

  const QString fallbackRoot = VolumeRootOf(Platform::FromStoredPath(fallbackFolder), volumes);
  if (!fallbackRoot.isEmpty() && Path_Exists(fallbackRoot + rest, marker)) return fallbackRoot + rest;

  ScopedProgressLevel progress(1);
  // The search leaves the loop by break and not by return, so that the error mode switched on here
  // is switched off again below.
  SysSetErrorMode(true);
  QString found;
  for (const QString& root : volumes) {
    if (Path_Exists(root + rest, marker)) {
      found = root + rest;
      break;
    }
  }
  SysSetErrorMode(false);
  return found.isEmpty() ? path : found;
}

// Folder and file are simply joined, so the folder must end in a delimiter. Without a file name
// the folder alone is tested.
bool Path_Exists(const QString& folder, const QString& file) {
  if (folder.isEmpty() && file.isEmpty()) return false;
  if (file.isEmpty()) return Directory_Exists(folder);
  return Platform::PathExistsAnyCase(folder + file);
}

// ---- The program medium --------------------------------------------------------------

QString CDPathPrefix() {
  return QStringLiteral("Qel") + PathDelimiter;
}

QString MediumMarker(int kind) {
  if (kind < 0 || kind >= kMediumKindCount) return QString();
  const TMedium& medium = kMedia[static_cast<size_t>(kind)];
  return QLatin1String(medium.folder) + PathDelimiter + QLatin1String(medium.file);
}

QString MediumKindName(int kind) {
  if (kind < 0 || kind >= kMediumKindCount) return QString();
  return QLatin1String(kMedia[static_cast<size_t>(kind)].name);
}

int32_t GetCDRomType() {
  if (CDPath.isEmpty() || !StrToBool(IniRegistryRead(QStringLiteral("ScanForQelCD")))) return kMediumUnknown;
  for (int kind = 0; kind < kMediumKindCount; ++kind) {
    if (!File_Exists(CDPath + MediumMarker(kind))) continue;
    // Kind 3 comes first in the table and has the same marker as kind 4, so the date must decide
    // here: "2004/06/30" gives 4, "2006/01/01" gives 3. GetCdRomDate reads this very marker,
    // because a medium with the marker of kind 0 has already been answered. The dates compare
    // correctly as text since year, month and day have fixed widths.
    if (MediumMarker(kind) == MediumMarker(kOlderSharedMarkerKind) && GetCdRomDate() < kOldMediumDate) {
      return kOlderSharedMarkerKind;
    }
    return kind;
  }
  return kMediumUnknown;
}

QString GetCdRomDate() {
  // The audio and remote-API markers are copied onto newer media unchanged,
  // so their dates say nothing about the medium.
  for (int kind : {0, 3, 5}) {
    // Kind 4 needs no turn of its own, as its marker is that of kind 3.
    const QString marker = CDPath + MediumMarker(kind);
    if (CDPath.isEmpty() || !File_Exists(marker)) continue;
    const QString date = CatalogueDate(FileCreationDate(marker));
    // The substitute date sorts before kOldMediumDate, so a shared marker without a usable date
    // counts as the older kind.
    return date.isEmpty() ? QStringLiteral("1980/01/01") : date;
  }
  return QStringLiteral("1980/01/01");
}

// Turns "20041231" into "2004/12/31". Only the length and the all-zero date are checked, not
// whether the characters are digits.
QString CatalogueDate(const QString& compact) {
  if (compact.size() != 8 || compact == QLatin1String("00000000")) return QString();
  return compact.left(4) + QLatin1Char('/') + compact.mid(4, 2) + QLatin1Char('/') + compact.mid(6, 2);
}

// ---- Where a path lies ----------------------------------------------------------------

bool IsInstallationModule(const QString& abbreviation) {
  return abbreviation.startsWith(QLatin1Char('&'));
}

bool IsOnCDRom(const QString& path) {
  return LiesIn(path, CDPath);
}

// When the user folder is the program folder itself, no path counts as lying on the user's side.
bool IsOnUserHardDrive(const QString& path) {
  return !UDPath.isEmpty() && !SameFolder(UDPath, HDPath) && LiesIn(path, UDPath);
}

bool IsOnSharedHardDrive(const QString& path) {
  return LiesIn(path, SDPath);
}

// The user and shared folders may lie below the program folder, so being inside HDPath is not
// enough: with HDPath "/opt/qel/" and UDPath "/opt/qel/Data/", a path below Data is answered
// False.
bool IsOnHardDrive(const QString& path) {
  if (!LiesIn(path, HDPath)) return false;
  if (SameFolder(UDPath, HDPath) || LiesIn(path, UDPath)) return false;
  return !SameFolder(SDPath, HDPath) && !LiesIn(path, SDPath);
}

// ---- Stored module paths ------------------------------------------------------------------

QString StoredPathPrefix(TPathRoot root) {
  switch (root) {
    case TPathRoot::CD:
      return QStringLiteral("&cd\\");
    case TPathRoot::HD:
      return QStringLiteral("&hd\\");
    case TPathRoot::UD:
      return QStringLiteral("&ud\\");
    case TPathRoot::SD:
      return QStringLiteral("&sd\\");
  }
  return QString();
}

QString PathRootFolder(TPathRoot root) {
  switch (root) {
    case TPathRoot::CD:
      return CDPath;
    case TPathRoot::HD:
      return HDPath;
    case TPathRoot::UD:
      return UDPath;
    case TPathRoot::SD:
      return SDPath;
  }
  return QString();
}

// The prefix is compared without its last character, and the delimiter is then tested apart, so
// "&hd/" is accepted as well as "&hd\". The length test comes first because it also guards the
// access to stored[name].
bool HasStoredPrefix(const QString& stored, TPathRoot root) {
  const QString prefix = StoredPathPrefix(root);
  const qsizetype name = prefix.size() - 1;
  if (stored.size() < prefix.size() || !stored.startsWith(QStringView(prefix).left(name))) return false;
  return stored[name] == QLatin1Char('\\') || stored[name] == QLatin1Char('/');
}

// Counts how deep the path stands below its root, part by part. "&hd\A\..\B" goes 1, 0, 1 and
// passes. A path without a root prefix has no root to leave and gives True.
bool StaysBelowItsRoot(const QString& stored) {
  for (TPathRoot root : kPathRoots) {
    if (!HasStoredPrefix(stored, root)) continue;
    int depth = 0;
    static const QRegularExpression delimiter(QStringLiteral("[\\\\/]"));
    for (const QString& part : stored.mid(StoredPathPrefix(root).size()).split(delimiter)) {
      if (part == QLatin1String("..")) {
        // The test belongs inside the loop: "&hd\..\A" ends at depth 0 and yet has left its root
        // on the way.
        if (--depth < 0) return false;
      } else if (!part.isEmpty() && part != QLatin1String(".")) {
        ++depth;
      }
    }
    return true;
  }
  return true;
}

// The empty string means that the path climbs out of its root, so callers must tell it from a real
// path.
QString ExpandStoredPath(const QString& stored) {
  if (!StaysBelowItsRoot(stored)) return QString();
  for (TPathRoot root : kPathRoots) {
    if (!HasStoredPrefix(stored, root)) continue;
    const QString folder = PathRootFolder(root);
    // With the root's folder unset, the stored path is only converted and keeps its prefix,
    // instead of turning into a path relative to the current folder.
    if (folder.isEmpty()) break;
    return folder + Platform::FromStoredPath(stored.mid(StoredPathPrefix(root).size()));
  }
  return Platform::FromStoredPath(stored);
}

// The reverse of ExpandStoredPath. It cuts off as many characters as the root folder has without
// comparing them, so the caller must know that the path lies below that root, for instance from
// the tests above. The root folder itself gives the bare prefix.
QString StoredPathBelow(TPathRoot root, const QString& localPath) {
  const QString folder = PathRootFolder(root);
  QString rest = MakePath(Platform::FromStoredPath(localPath)).mid(folder.size());
  while (rest.endsWith(QLatin1Char('/'))) rest.chop(1);
  return StoredPathPrefix(root) + Platform::ToStoredPath(rest);
}

// ---- Note sets and the user folder ------------------------------------------------

bool MoveTextFileToUserDirectory(const QString& abbreviation, uint8_t noteType, const QString& targetFolder) {
  const QString oldPath = BibleCtl->GetModulePath();
  const QString newPath = targetFolder + abbreviation;
  StartupLog(QStringLiteral("Startup.MoveTextFileToUserDirectory: Module: ") + abbreviation +
             QStringLiteral(" OldPath: <") + oldPath + QStringLiteral("> NewPath: <") + newPath +
             QStringLiteral(">"));
  // Taken before any file is touched and set again at the end, so that the new path is entered for
  // the module that was current at the call.
  const TModuleHandle handle = BibleCtl->GetModuleHandle();
  if (!MakeDir(targetFolder)) return false;
  // What moves: the note set's map and its numbered folders, each to the
  // same name in the target.
  struct TMove {
    QString from, to;
    bool folder;
  };
  std::vector<TMove> moves;
  if (noteType == NTS && File_Exists(oldPath + QStringLiteral(".Map"))) {
    moves.push_back({oldPath + QStringLiteral(".Map"), newPath + QStringLiteral(".Map"), false});
  }
  const QString oldParent = MakePath(QFileInfo(oldPath).absolutePath());
  const QString base = QFileInfo(oldPath).fileName();
  // The groups are numbered with two digits: a note set "Notes" owns "Notes00" to "Notes99". Gaps
  // are allowed, so all hundred names are tried.
  for (int n = 0; n <= 99; ++n) {
    const QString group = base + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    if (Directory_Exists(oldParent + group)) moves.push_back({oldParent + group, targetFolder + group, true});
  }
  // Moving a folder replaces one of the same name: notes already in the
  // target (a copy the user keeps there) would be lost, so nothing moves.
  for (const TMove& move : moves) {
    // An entry that already lies in the target is its own target and must not count as a conflict.
    if (CompareFileName(move.from, move.to) == 0) continue;
    if (QFileInfo::exists(Platform::ResolvePath(move.to))) {
      StartupLog(QStringLiteral("Startup.MoveTextFileToUserDirectory: Module: ") + abbreviation +
                 QStringLiteral(" Not Moved, the target exists: <") + move.to + QLatin1Char('>'));
      return false;
    }
  }
  for (size_t i = 0; i < moves.size(); ++i) {
    const TMove& move = moves[i];
    const bool moved = move.folder ? DirectoryRename(move.from, move.to) : FileRename(move.from, move.to);
    if (moved) continue;
    // What went already comes back, so the module stays whole where it was.
    for (size_t j = i; j-- > 0;) {
      // Runs from the last entry that succeeded back to the first: a failure at index 2 undoes 1,
      // then 0. An entry that cannot be moved back is logged and the others are still tried.
      const TMove& back = moves[j];
      if (!(back.folder ? DirectoryRename(back.to, back.from) : FileRename(back.to, back.from))) {
        StartupLog(QStringLiteral("Startup.MoveTextFileToUserDirectory: Module: ") + abbreviation +
                   QStringLiteral(" could not move back <") + back.to + QStringLiteral("> to <") + back.from +
                   QLatin1Char('>'));
      }
    }
    return false;
  }
  // The catalogue learns the new path only after every rename has succeeded; on the failure
  // returns above it keeps the old one.
  BibleCtl->SetModuleHandle(handle);
  BibleCtl->SetModulePath(newPath);
  return true;
}

// Answers only for QT_Diary, in any case of letters. The map file in the user folder decides when
// there is no catalogue yet, and also when the catalogue does not list the module.
bool IsQuietTimeModuleInstalled(const QString& abbreviation) {
  if (abbreviation.compare(QLatin1String("QT_Diary"), Qt::CaseInsensitive) != 0) return false;
  if (BibleCtl) {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    if (BibleCtl->FindModule(QStringLiteral("QT_Diary"))) return true;
  }
  return File_Exists(UDPath + QStringLiteral("QT_Diary.Map"));
}
