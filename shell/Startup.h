#pragma once
// Phase 2 of the start, the part that needs the main window: language, the
// message catalogue, the agreement, the check or rebuild of the module
// catalogue with the scan of the module folders, the installation of queued
// archives, the engine start; and the move of text modules into the user
// data folder. The main window runs it from CM_InitializationMsg (or its
// first show); its own share is in shell/MdiForm.h.
//
// The routines here never open a window themselves: what phase 2 asks of
// the main window (its start flags, its dialogs, the desktop) goes through
// TStartupWindow, which the main window implements and installs. Without
// one, the defaults below answer (no dialog, every question taken with its
// default), which is how the tests and a headless start run.
//
// Everything is logged line by line to the start-up log. GUI thread only.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "install/ArcInstall.h"

// ---- The main window as phase 2 sees it ----------------------------------------

class TStartupWindow {
 public:
  virtual ~TStartupWindow() = default;

  // A failure of phase 2 has been reported to the user already; the generic
  // failure message is not shown again.
  bool FStartupAborted = false;
  // The configuration dialog was cancelled: the program closes quietly.
  bool FConfigureCancelled = false;
  // The catalogue was rebuilt: the obsolete-program notice may follow.
  bool FShowOldModuleMessage = false;
  // The current desktop's title.
  QString FDesktopTitle;

  // The language form: chooses among the languages found (their three-letter
  // codes, more than one); the index chosen, -1 when the form was closed
  // without a choice.
  virtual int ChooseLanguage(const QStringList& /*languages*/) { return 0; }
  // The agreement screen; True when the user agreed.
  virtual bool ShowAgreement() { return true; }
  // The configuration dialog of a catalogue rebuild by an administrator;
  // False when it was cancelled. The default takes the dialog's defaults
  // as its OK button does.
  virtual bool ConfigureUserSystem();
  virtual void ShowScreenReaderReadMe() {}
  // The CD options; the default takes the stored choice as its OK button does.
  virtual void ShowCDOptions();
  virtual void ShowSetupReadMe() {}
  // A text window with a title and lines (the obsolete-program notice).
  virtual void ShowText(const QString& /*title*/, const QStringList& /*lines*/) {}

  // The desktop: the early load of the last-used desktop (only the global
  // lines up to the colours apply), and the rebuild of the default desktop
  // from the template. The defaults do nothing.
  virtual void EnvDeskTopSetUpEarly() {}
  virtual void RestoreDefaultDesktop(bool /*saveCurrent*/) {}
  // The width of the screen the main window is on, in pixels.
  virtual int ScreenWidthPixels() { return 1024; }
  // The engine started: the last search text is forgotten.
  virtual void ClearLastSearchText() {}
};

// Installs the main window's part (not owned); nullptr restores the
// defaults.
void InstallStartupWindow(TStartupWindow* window);
TStartupWindow& StartupWindow();

// ---- Options ---------------------------------------------------------------------

// The default options: default fonts read afresh, printer margins 6 and 6,
// line size 65, page size 59, printer "PRN", line spacing 100, printer index
// -1, no display flags, default Bible 0.
void OptInit();
// Phase 1's share of this unit: OptInit.
void InitialStartUp();
// Clears the default module of note types 0 to 5.
void NtsInit();

// ---- Phase 2 ---------------------------------------------------------------------

// Results of PStartUp besides the engine's own.
constexpr int kStartupOk = 0;
constexpr int kStartupFailed = -1;
constexpr int kStartupNoBible = 301;

// Language, user data folder, WinInit and the engine start. A first start
// makes the user data folder and goes on, whatever the user's rights. 0 on success;
// -1 on a failure of this unit; otherwise the engine's result (301: no
// Bible installed).
int PStartUp();

// The message catalogue, the start-up progress captions, the desktop's
// early load, pending deletions, the agreement and the catalogue check or
// rebuild. False when the start cannot go on.
bool WinInit();

// Loads the message file of the chosen language (English when it is
// damaged) and checks its revision. False, after telling the user, when no
// usable file loads.
bool Loadmsgs();

// The message file revision this program needs.
inline constexpr char kMessageRevision[] = "4.28";

// Carries out the deletions the installer left in UDPath + "Setup.Del"
// (last line first; a line with "*" deletes the matching files). Only paths
// inside the program, shared and user data folders are deleted; any other
// line is logged and dropped. Lines that could not be deleted stay in the
// file for the next start. Also deletes HDPath + "Desktop_.90?".
void BldMsg();

// True when the path lies inside the program, shared or user data folder
// (after "." and ".." are resolved).
bool IsInsideProgramFolders(const QString& path);

// The user folders of a rebuilt catalogue: the personal notes set "Notes"
// (radix 80) with its notes control file, and the removal of obsolete empty
// folders in the program folder.
void BldDir();
// The annotations module "SysMrk" of the user data folder: catalogued, with
// its empty note set and notes control file, when the catalogue has none.
void CreateAnnotatedTextControlSet();

// The catalogue stamp: ProgramVersion + " " + ProgramDate + " <" + computer
// name + ">".
QString CatalogueStamp();

// Checks the module catalogue against this program and computer, or
// rebuilds it by scanning the module folders (first run, after a reset, a
// new stamp or a reconfigured shared folder). 1 on success, 0 when the
// configuration dialog was cancelled.
int SetupWin();

// The obsolete-program notice, shown every 20th run when the program or its
// medium is over five years old.
void ShowOldModuleMessage();

// ---- Module discovery ------------------------------------------------------------

// The full scan of the module folders (shared, program, user and extra
// folders) that rebuilds the catalogue, and the pseudo modules. Always 1.
int GetModuleInfo();
// Appends the extra module folders of User.Ini and any "qelrefwk" folder at
// the root of a mounted volume.
void GetReferenceWorks(QStringList& scanList);
// Scans the folder in line 0 of the list; the first folder re-registers its
// modules even when the catalogue has them.
void GetDirectoryContents(QStringList& scanList, bool firstFolder);
// Removes from the entries the group folders that belong to the note set
// `name` (name + 00, 03 ... up to highest); "???" in the name takes the
// characters of the entry compared. True when any was removed.
bool CheckDirectories(QStringList& entries, QString& name, int step, int highest);
// An entry equal to kind + name.
bool CheckDBFiles(const QStringList& entries, const QString& name, QChar kind);

// Results of CheckUpdate.
enum TCheckUpdate : int {
  cuUpToDate = 0,  // not added unless first folder
  cuNotInCatalogue = 1,
  cuCombined = 2,
  cuTextModule = 3,
  cuNoText = 4,
  cuUpdated = 5,  // registered from the installed folder
  cuUpdateFailed = 6,
};
int CheckUpdate(const QString& abbreviation, const QString& scannedFolder, QString& updatePath);
// Copies a newer compiled module from the program medium over the installed
// copy. A copy that fails leaves the installed copy as it was (False).
bool UpdateModule(const QString& abbreviation, const QString& mediumFolder, const QString& installedFolder);

// How a module archive is installed into a target folder. Archives are
// restored into a staging folder beside the target and swapped in only on
// success. The start installs the archive reader's installer; with none
// (a test of the start alone) the queued list stays for a later start.
using TArchiveInstaller = std::function<TArchiveInstall(const QString& archive, const QString& targetFolder)>;
void SetArchiveInstaller(TArchiveInstaller installer);

// What the start asks of the installation routines (the supplementary
// material of a program medium, the removal of a module from the disk).
// They are installed by the installation subsystem; until then each is
// empty and the start goes on without it.
struct TInstallServices {
  // Looks for the supplementary material of the program medium and offers it.
  std::function<void()> addSupplementaryMaterial;
  // Copies everything the program medium offers to the disk (the copy
  // dialog in its automatic mode).
  std::function<void()> copyMediumToDisk;
  // Removes a module's files from the disk and marks its entry absent (with
  // markAbsent); False when no active module has the abbreviation.
  std::function<bool(const QString& abbreviation, bool markAbsent)> deleteModule;
  // Registers the module an archive installed at the start (into the
  // folder that holds the module's folder) in the catalogue and saves it.
  std::function<bool(const QString& archive, const QString& folder)> registerInstalledArchive;
};
TInstallServices& InstallServices();

// Queues the archives found in the program and user data folders, then
// installs the archives queued in UDPath + "AutoLoad.Lst"; the number
// installed. Archives are never taken from the shared temporary folder, and
// after an install only the archive's own volumes are deleted. An archive
// that cannot be installed is set aside in "Refused Archives"; one the disk
// would not take stays queued for the next start. Either is told once.
int AutoLoadModule(bool log);

// The outside programs the catalogue treats as modules.
void InstallLatinParser();
void InstallPocketPC();
// The topics module of the themes chain.
void ProcessKeldarChain();
void CopyBibleLandStories();

// ---- Text modules into the user folder --------------------------------------------------

void MoveTextFilesToUserDirectory();
bool MigrateToNewDirectoryFormat(const QString& abbreviation);
void RenameBookNameFile(const QString& folder);

// ---- Quiet-time diary ------------------------------------------------------------

bool IsQuietTimeDiary(uint8_t noteType, int32_t index);
