#pragma once
// The handheld edition of the program and a choice of the desktop's modules
// put on the handheld device, and taken off again; the handheld program's
// error logs fetched into the desktop's. The device is reached only through
// install/PocketPC.h. The dialog (install/PDASyncForm.h) owns one
// TPDATransfer and gives it its status line and progress bar.
//
// Desktop: HDPath + "PocketLumveraBible\" holds the handheld program's files
// as they are copied. Device: the program folder (its program files folder +
// "PocketLumveraBible\"), the data folder (the data root, a storage folder
// under the device's root, + "PocketLumveraBible\") and the fonts folder.
// Files on the device the handheld program reads: UDPath.Dat (one line, the
// data root), Fonts.Map, the help shortcut, and the converted fast indexes
// (doc/formats/HandheldIndex.md).
//
// Failures of single files are reported with messages 138 to 140 and
// logged; within a module copy the user is asked (query 329) whether to go
// on. GUI thread only.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

#include "install/PocketPC.h"

// ---- Folders and files --------------------------------------------------------

QString GetDesktopPDAProgramPath();
QString GetPDAPathAndModule();
QString GetPDAProgramPath();
QString GetPDADataPath();
QString GetPDAFontsPath();
QString GetUDPathValue();

// The device folder that holds the handheld data ("\" + name + "\"), empty
// while unknown; it stays after the dialog closes.
QString& PDADataRoot();

class TPDATransfer {
 public:
  TPDATransfer();

  struct TModuleChoice {
    QString title;  // abbreviation + " - " + title
    bool checked = false;
  };

  // ---- Texts and the dialog's side ----------------------------------------------
  QString watchdogText;
  QString copyPrefix = QStringLiteral("Copying");
  QString deletePrefix = QStringLiteral("Deleting");
  QString shortcutPrefix = QStringLiteral("Creating shortcut");
  QString libraryLine;
  std::function<void(const QString&)> status;
  PocketPC::CopyProgress progress;

  // ---- State ------------------------------------------------------------------------
  QStringList installedModules;  // abbreviations read from the device's Bible.Ini
  QStringList excludedModules;   // list message 307: never offered
  std::vector<QString> baseModules;
  QStringList topicModules;
  QStringList configuration;  // title lines of the modules to be on the device
  QString helpFileName;

  // ---- The device and the modules -------------------------------------------------
  // Connects; a device that does not answer is reported (message 137).
  bool ConnectWithPocketPC();
  // False, reported (message 141), when the device lacks the framework.
  bool CheckDotNet();
  QString LoadPDADataPath();
  void LoadInstalledModules();
  void LoadBaseModules(const QString& text);
  // The catalogue's modules of the note type (and code; 9 is any) that can
  // go to the device, checked as they are to be there.
  std::vector<TModuleChoice> LoadSelectedModules(uint8_t noteType, uint8_t moduleCode);
  // The device's root folders a data root may be chosen from; `selected`
  // is the one to take (-1 none). A known data root is the only line.
  QStringList LoadTargetDirectories(int& selected);
  bool ExcludeDirectory(const QString& name);
  bool ExcludeModule(const QString& abbreviation) const;
  bool IsBaseModule(const QString& abbreviation) const;
  bool IsModuleOnPDA(const QString& abbreviation) const;
  static int IsInList(const QString& abbreviation, const QStringList& list);
  // True, reported (message 143), while the handheld program runs.
  bool IsProgramRunning();

  // ---- Transfer ----------------------------------------------------------------------
  bool UpdateProgramFiles();
  void SelectMessageFile(QStringList& names, QString& language);
  void SelectHelpMessageFile(QStringList& names, const QString& language);
  static QString ShortCutName(const QString& file);
  bool CreateHelpShortCut();
  void GetTopicModules();
  bool CopyLibraryAndDictionary();
  bool CopyDirectory(const QString& abbreviation);
  static bool IsFastIndex(const QString& file);
  bool CopyFastIndex(const QString& source, const QString& deviceFile);
  bool CopyControlFile(const QString& controlFile, const QString& abbreviation);
  bool CopyLocalFile(const QString& desktopFile, const QString& deviceFile);
  bool CopyFont(const QString& desktopFolder, const QString& fontName);
  bool CreateFontMapForPDAModule(const QString& desktopFolder, const QString& deviceFolder,
                                 const QString& fontFile);
  bool DeleteDirectory(const QString& abbreviation);
  bool DeleteDirectoryBinary(const QString& folder);
  QStringList DirectoryTree(const QString& deviceFolder);

  // ---- Commands (after the dialog's own checks) -------------------------------------
  // The library and dictionary, then modules no longer wanted deleted and
  // the wanted ones copied.
  void InstallModules(const QStringList& modulesToInstall);
  // False when the handheld program runs (nothing is changed then).
  bool Uninstall();
  // The device's error logs appended to UDPath + "PPCError.Log".
  void GetLogs();

 private:
  void UpdateStatus(const QString& text);
  bool ReportCopyFailure(const QString& file, const QString& query);
};
