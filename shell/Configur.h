#pragma once
// The user configuration file User.Ini in the user data folder: the settings
// that must be known before a desktop is loaded. Its [Registry] section holds
// the program's own keys (the system registry keeps only installation
// entries); [Install] and [Configure] hold the start-up flags below; other
// sections belong to the dialogs that write them and are kept as they are.
//
// Every call loads the whole file and, when it writes, saves it whole through
// the safe save (temporary file, ".Bak", rename), so an interrupted save
// leaves the old or the new file. A missing file reads as empty: every key
// then takes its default. Booleans are written "1" and "0". GUI thread only.

#include <QString>
#include <QStringList>
#include <array>
#include <memory>

#include "platform/MemIniFile.h"

// The flags of [Install] and [Configure], as last loaded or set. The
// screen-reader flag is ScreenReader() of core/ShellServices.h.
extern bool InstallAudioCD2HD;
extern bool InstallQelCD2HD;
extern bool InstallSupplementryCDMaterial;
extern bool DoNotShowSplashMenu;
extern bool DoNotShowTutorialMenu;

// Whether the start shows the agreement screen, and the tutorial menu: the
// user configuration is read again first.
bool ShowSplashMenu();
bool ShowTutorialMenu();
extern bool LegacyMdiApplication;

// UDPath + "User.Ini".
QString UserConfigurationFileName();

// An opened configuration file: its lines in memory, the file it came from
// and the routine that opened it (for the reports).
class TUserIni : public Platform::TMemIniFile {
 public:
  QString fileName;
  QString caller;
  // The file is there but could not be read (another user's file, a disk
  // error): the lines are empty, and saving them would put an empty file in
  // the place of the reader's settings.
  QString unreadable;  // the system's reason; empty when the file was read or is missing
};

// Loads the file (a missing one gives an empty file). The lines are taken as
// stored: the encoding is recognised, but no typography is applied, so a
// folder name with an apostrophe or "--" comes back as it was written.
std::unique_ptr<TUserIni> TMemIniFileCreate(const QString& fileName, const QString& caller);
// Saves the lines safely under the file's own name and frees it. False (and
// the file freed all the same) when the save failed, or when the file could
// not be read: it is then left as it is and the reader is told once.
[[nodiscard]] bool TMemIniFileSave(std::unique_ptr<TUserIni>& file);
void TMemIniFileFree(std::unique_ptr<TUserIni>& file);

// [Registry] keys. Reading goes through IniRegistryRead of
// core/ShellServices.h, whose defaults are "1" for "ScanForQelCD" and
// "ScanForAudioCD" and empty otherwise; InitialConfigur installs the reader
// of this file there.
void IniRegistryWrite(const QString& key, const QString& value);

// Makes IniRegistryRead read User.Ini (nothing is read while UDPath is
// empty: the defaults answer).
void InitialConfigur();

// Reads the seven flags with their defaults: ScreenReader from the screen
// readers found, InstallAudioCD2HD True, InstallQelCD2HD True when the
// shared data folder's drive has more than 1024 MB free,
// InstallSupplementryCDMaterial and DoNotShowSplashMenu False,
// DoNotShowTutorialMenu True, LegacyMdiApplication only in the Mac edition
// under the compatibility layer.
void LoadUserConfiguration();

// Rewrites [Install] and [Configure] from the flags (those two sections
// only). A failed save is reported and the program goes on with the flags
// in memory.
void SaveUserConfiguration();

// The extra module folders: the lines of UDPath + "QelRefWk.Lst" when that
// file exists (they are then kept in User.Ini and the file deleted), else
// the values "0", "1", ... of the [QelRefWk.Lst] section up to the first
// empty one.
QStringList LoadAdditionalQELDirectories();
// Stores the folders as the [QelRefWk.Lst] section: the section is erased
// and folder i written under key i ("0", "1", ...). False when User.Ini
// could not be saved.
bool SaveAdditionalQELDirectories(const QStringList& folders);

// prefix + "_" + the file name of the path.
QString GetFileNameKey(const QString& filePath, const QString& prefix);

// Copies the file into the start-up log: title + " <" + file name + ">",
// then one log line per line of the file.
void UserIniLog(const QString& title);

// ---- The configuration dialog's decisions ----------------------------------------
// TConfigureUserSystem (shell/ConfigureUserSystem.h) shows these; a start
// without the dialog takes them as they come.

struct TUserSystemChoices {
  bool copyMedium = false;     // copy everything from the program medium to disk
  bool copyAudio = false;      // copy the audio Bible medium
  bool screenReader = false;   // screen-reader mode
  bool supplementary = false;  // supplementary material of the medium
  // Which of the four the reader is offered; a choice that does not apply
  // here is not shown.
  bool copyMediumOffered = true;
  bool copyAudioOffered = true;
  bool screenReaderOffered = true;
  bool supplementaryOffered = true;
  // True when there is anything for the reader to choose.
  bool AnyOffered() const {
    return copyMediumOffered || copyAudioOffered || screenReaderOffered || supplementaryOffered;
  }
};

// Loads the configuration and decides the boxes: without a program medium
// (CDPath empty) copying it and its supplementary material are neither
// chosen nor offered, and "0" is written to "ScanForQelCD" and
// "ScanForAudioCD"; with no audio Bible to copy the audio box is neither
// chosen nor offered; on the compatibility branches the audio,
// supplementary and screen-reader boxes are neither chosen nor offered; at
// the developer level nothing is copied from the medium. Each decision is
// logged.
TUserSystemChoices ConfigureUserSystemDefaults();

// The OK button: the flags take the boxes, "ScanForAudioCD" := "1",
// "ScanForQelCD" := "1" with a program medium, else the copy flag; the
// flags are saved.
void ConfigureUserSystemAccept(const TUserSystemChoices& choices);

// ---- The language groups of the program medium ----------------------------------
// The program medium keeps its modules in one folder per language group;
// the CD options dialog (shell/CDOption.h) lets the user choose the groups
// the module scan takes, and keeps the choice in the [CDOption] section.

constexpr int kCDGroupCount = 10;

struct TCDGroupChoices {
  // The medium's folder of each group (lines 2 to 11 of message 24).
  std::array<QString, kCDGroupCount> folders;
  // A group can be chosen only when its folder is on the medium.
  std::array<bool, kCDGroupCount> enabled{};
  std::array<bool, kCDGroupCount> checked{};
  // Exactly one group is on the medium: it is taken without asking.
  bool chooseAtOnce = false;
};

// The [CDOption] keys of the groups, in group order.
extern const std::array<QString, kCDGroupCount> CDGroupKeys;

// The boxes as the dialog opens: each group checked as stored (True when
// absent) when its folder exists under CDPath, else unchecked and disabled;
// the only group on the medium is checked.
TCDGroupChoices CDOptionDefaults();

// The OK button: CDGroupFolders 1 to CDPathCount := the chosen groups'
// folders in group order (the first group on the medium when none was
// chosen), the folder of the user's language first; entry 0 := entry 1.
// The choice of every enabled group is stored.
void CDOptionAccept(const TCDGroupChoices& choices);
