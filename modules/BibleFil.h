#pragma once
// The five folders the program reads and writes through, and the tests that
// tell in which of them a path lies: the setup source folder SPPath, the
// program folder HDPath, the user data folder UDPath, the shared data folder
// SDPath and the program medium CDPath (globals of core/QelTypes.h). The
// catalogue's start-up (InitialBibleCtl, modules/BibleCtl.h) fixes them;
// each is empty or ends in PathDelimiter.
//
// The program's own file, its command line, the mounted volumes and the
// folder settings come from platform/ProgramEnvironment.h. Where the
// program once tried drive letters it now tries the root folder of each
// mounted volume; "the same path on another drive" is the same path below
// another volume's root.
//
// Settings read here (see ProgramEnvironment for how they are set):
//   UserDataFolder, SharedDataFolder    replace the user and shared data
//                                       folders the program would choose
//   DebugProgramFolder, DebugCDFolder,  the test folders of debug mode
//   DebugUserDataFolder,
//   DebugSharedDataFolder
//   SupportTelephone                    shown when an old program medium
//                                       stops the start
// GUI thread only.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

// ---- Command line ---------------------------------------------------------------

// The switch that turns debug mode on, anywhere on the command line ("?"
// in an argument stands for a blank and switches nothing).
inline constexpr char kDebugSwitch[] = "/debug";

// Argument n of the command line: 0 the program file, 1.. the arguments
// with the debug switch left out; empty past the end.
QString ProgramArgument(int n);

// Debug mode: the debug switch was given. The program folder and the
// medium folder, and at the developer level the user and shared data
// folders too, are then the test folders.
bool IsDebugMode();

enum class TDebugFolder { Program, UserData, SharedData, CD };
// The test folder of debug mode: its setting, else the program's own
// folder for Program, and below it "Data", "Public" and "CD" for the
// others. With a trailing delimiter.
QString FindDebugPath(TDebugFolder folder);

// The folder of the running program file, with a trailing delimiter; the
// current folder when the program file is unknown.
QString StartupPath();

// The desktop to open: argument 2; when that is empty, argument 1 with
// every "?" turned into a blank, trimmed.
QString StartupDeskTop();

// SPPath := the first token of argument 1 (each "?" a blank) with a
// trailing delimiter; that folder becomes the current folder.
void GetSPPath();

// ---- The folders -----------------------------------------------------------------

// The user data folder for a program folder: the debug folder (debug mode
// at the developer level); else the program folder's "MemoryStickData"
// (a portable installation); else the UserDataFolder setting (a relative
// one below the program folder); else SystemUserDataFolder (the user's data
// folder created when missing; SystemError when it cannot be), looked for
// on the other volumes (marker "User.Ini") when it is not there. Empties
// UDPath first.
QString GetUDPath(const QString& programFolder);

// True when the path does not depend on the current folder: it begins with
// a delimiter or a drive ("C:").
bool IsAbsolutePath(const QString& path);

// The user's data folder of the system + the name of the program folder,
// with a trailing delimiter; nothing on disk is touched.
QString SystemUserDataFolder(const QString& programFolder);

// The shared data folder: the debug folder (debug mode at the developer
// level); else HDPath's "SharedMemoryStickData"; else the SharedDataFolder
// setting (a relative one below HDPath); else GetSharePathName, looked for
// on the other volumes (marker "Internet.Lst") when it is not there.
QString GetSDPath();

// Line 1 of HDPath + "SDPath.Txt"; when that file is missing or empty, the
// common data folder + the product name. The installer's shared path
// routines use this one.
QString GetSharePathName();

// The shared path file "SDPath.Txt": one line, the shared data folder.
// Copies of it lie in the shared folder, the program folder and the user
// data folder; their file dates tell whether the shared folder was
// reconfigured.
// Writes folder + "SDPath.Txt" holding SDPath (the global).
bool SaveSharedPathName(const QString& folder);
// Copies source + "SDPath.Txt" to target + "SDPath.Txt", keeping its date.
bool CopySharedPathDate(const QString& source, const QString& target);
// folder + "SDPath.Txt" is older than SDPath + "SDPath.Txt" (a missing file
// counts as the oldest).
bool IsSharePathUpdated(const QString& folder);
// SaveSharedPathName(SDPath), then CopySharedPathDate(SDPath, UDPath).
void ReconfigureSharedPath();

// `path` when `marker` exists in it; else the same path below the root of
// the volume of `fallbackFolder`; else below each mounted volume in turn;
// else `path` as given.
QString GetPathDriveLetter(const QString& path, const QString& fallbackFolder, const QString& marker);

// folder + file exists; with an empty file: the folder exists.
bool Path_Exists(const QString& folder, const QString& file);

// ---- The program medium --------------------------------------------------------------

// The folder of the program below a medium's root: "Qel" + delimiter. A
// medium is looked for as each mounted volume's root + this.
QString CDPathPrefix();

constexpr int kMediumKindCount = 6;
constexpr int kMediumUnknown = 5;  // no program medium recognised
// The marker file of each medium kind, relative to CDPath.
QString MediumMarker(int kind);
// "Ardeno", "Belmis", "Corvantel", "Fenstral", "Ervistan", "Unknown".
QString MediumKindName(int kind);

// The kind of the medium in CDPath: kMediumUnknown unless the User.Ini
// key "ScanForQelCD" is true; then the first kind whose marker exists,
// with the medium date deciding between the two kinds that share a marker
// (before 2005/01/01 the older one); kMediumUnknown when none exists.
int32_t GetCDRomType();

// "yyyy/mm/dd" of the first present of the markers 0, 3 and 5 under
// CDPath; "1980/01/01" when none is there or its date cannot be read.
QString GetCdRomDate();

// A file date as FileCreationDate gives it ("yyyymmdd") in the catalogue's
// form "yyyy/mm/dd"; empty for "00000000" or anything else that is no date.
QString CatalogueDate(const QString& compact);

// ---- Where a path lies ----------------------------------------------------------------
// Paths in either delimiter; a path without a folder part is judged by the
// current folder; folder names are compared without regard to case.

// The catalogue's pseudo-entries: the abbreviation begins with "&".
bool IsInstallationModule(const QString& abbreviation);
// CDPath is known and the path lies in it.
bool IsOnCDRom(const QString& path);
// UDPath is known and differs from HDPath, and the path lies in it.
bool IsOnUserHardDrive(const QString& path);
// SDPath is known and the path lies in it.
bool IsOnSharedHardDrive(const QString& path);
// The path lies in the program folder proper: in HDPath, while the user
// and the shared data folders both differ from HDPath and neither holds
// the path.
bool IsOnHardDrive(const QString& path);

// ---- Stored module paths ------------------------------------------------------------------

// The folders a stored path may begin with, in the order a stored prefix
// is looked for.
enum class TPathRoot { CD, HD, UD, SD };
inline constexpr std::array<TPathRoot, 4> kPathRoots = {TPathRoot::CD, TPathRoot::HD, TPathRoot::UD,
                                                        TPathRoot::SD};
// "&cd\", "&hd\", "&ud\", "&sd\": the stored prefix of each folder.
QString StoredPathPrefix(TPathRoot root);
// The folder a prefix stands for: CDPath, HDPath, UDPath, SDPath.
QString PathRootFolder(TPathRoot root);
// Whether the stored path begins with the prefix (with either delimiter
// after it).
bool HasStoredPrefix(const QString& stored, TPathRoot root);
// A stored path as a local path: the first prefix found is replaced by its
// folder when that folder is known; delimiters become local ones. A path
// whose ".." steps lead out of its prefix's folder ("&hd\..\outside") is
// refused: empty.
QString ExpandStoredPath(const QString& stored);
// False for a prefixed stored path whose ".." steps leave its root.
bool StaysBelowItsRoot(const QString& stored);
// A local path in the stored form: prefix + the rest after the folder,
// '\' between components.
QString StoredPathBelow(TPathRoot root, const QString& localPath);

// ---- Note sets and the user folder ------------------------------------------------

// Moves the note set at the catalogue's cursor (its map and numbered
// folders) into `targetFolder` (trailing delimiter) and points its
// catalogue path there. Nothing is lost when the move fails: when the
// target already holds a file or folder of the module's names nothing is
// moved, and when a folder or the map cannot be moved what was moved before
// goes back; the entry keeps its old path and False is returned.
bool MoveTextFileToUserDirectory(const QString& abbreviation, uint8_t noteType, const QString& targetFolder);

// True for "QT_Diary" (the user's diary) while it is catalogued or its note
// map lies in the user data folder: such an archive is never restored over it.
bool IsQuietTimeModuleInstalled(const QString& abbreviation);
