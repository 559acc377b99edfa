/*
 * Keeps the program's start-up settings in User.Ini and turns them into the choices that two
 * dialogs show. Each operation opens the whole file with TMemIniFileCreate, works on the lines in
 * memory and then saves or frees them, so nothing stays open between calls. The start-up flags are
 * globals: LoadUserConfiguration fills them and SaveUserConfiguration writes them back. For each
 * dialog a Defaults function computes the boxes and an Accept function applies and stores them.
 * InitialConfigur has to run before IniRegistryRead can answer from this file.
 */
#include "shell/Configur.h"

#include <QFileInfo>
#include <algorithm>

#include "core/Common.h"
#include "core/IoLib.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"
#include "editor/Spell.h"
#include "modules/BibleCtl.h"
#include "modules/DictLib.h"
#include "platform/PathResolver.h"
#include "shell/Wine.h"

// These values hold until the first LoadUserConfiguration, which has defaults of its own:
// InstallQelCD2HD starts true here, but without a stored key it then depends on the free disk
// space.
bool InstallAudioCD2HD = true;
bool InstallQelCD2HD = true;
bool InstallSupplementryCDMaterial = false;
bool DoNotShowSplashMenu = false;
bool DoNotShowTutorialMenu = true;
bool LegacyMdiApplication = false;

namespace {

const QString kRegistry = QStringLiteral("Registry");
const QString kInstall = QStringLiteral("Install");
const QString kConfigure = QStringLiteral("Configure");

// The keys that are rewritten even when their value did not change: their
// writers rely on the file being touched (the next start looks for them).
bool AlwaysWritten(const QString& key) {
  return key.compare(QLatin1String("LoadDefaultDesktop"), Qt::CaseInsensitive) == 0 ||
         key.compare(QLatin1String("RebuildSystemLibrary"), Qt::CaseInsensitive) == 0 ||
         key.compare(QLatin1String("RebuildSystemDictionary"), Qt::CaseInsensitive) == 0;
}

// More than this many MB free on the shared folder's drive offers copying the
// whole program medium to disk.
constexpr int32_t kCopyMediumFreeMB = 1024;

std::optional<QString> ReadRegistryKey(const QString& key) {
  if (UDPath.isEmpty()) return std::nullopt;
  std::unique_ptr<TUserIni> ini =
      TMemIniFileCreate(UserConfigurationFileName(), QStringLiteral("IniRegistryRead"));
  std::optional<QString> value;
  // A key stored with an empty value gives an empty string, while an absent key gives nullopt,
  // which leaves the answer to the defaults of IniRegistryRead.
  if (ini->ValueExists(kRegistry, key)) value = ini->ReadString(kRegistry, key);
  TMemIniFileFree(ini);
  return value;
}

}  // namespace

QString UserConfigurationFileName() {
  return PathCombine(UDPath, QStringLiteral("User.Ini"));
}

// There are three outcomes: the lines are loaded; the file exists but fails to load, and
// unreadable is set; or the file is missing, and both stay empty. Only the second blocks a later
// save, so saving after the third creates the file.
std::unique_ptr<TUserIni> TMemIniFileCreate(const QString& fileName, const QString& caller) {
  auto file = std::make_unique<TUserIni>();
  file->fileName = fileName;
  file->caller = caller;
  QStringList lines;
  // Taken as stored: the typography of LoadFromFile would turn an apostrophe
  // or "--" in a folder name into other characters and break the path.
  if (LoadFromFileEx(lines, fileName)) {
    file->SetLines(lines);
  } else if (File_Exists(fileName)) {
    QString problem;
    (void)LoadFromFile(lines, fileName, problem);
    // The second load serves only to obtain the reason. The fallback text matters because
    // LeftUnread takes an empty reason to mean that the file may be saved.
    file->unreadable = problem.isEmpty() ? QStringLiteral("The file could not be read.") : problem;
  }
  return file;
}

namespace {

// A configuration file that could not be read is never saved over: the
// reader is told once in the run, the log gets the repeats.
bool LeftUnread(const TUserIni& file) {
  if (file.unreadable.isEmpty()) return false;
  static QStringList told;
  const QString text = QStringLiteral("Configur.") + file.caller +
                       QStringLiteral(". The configuration file <") + file.fileName +
                       QStringLiteral("> could not be read (") + file.unreadable +
                       QStringLiteral(
                           "). It is left as it is, and the settings it holds take their "
                           "defaults until it can be read.");
  if (told.contains(file.fileName)) {
    StartupLog(text);
  } else {
    told << file.fileName;
    SignalContinue(text);
  }
  return true;
}

}  // namespace

// The caller's pointer is null afterwards on every path, so the file has to be opened again for
// further changes.
bool TMemIniFileSave(std::unique_ptr<TUserIni>& file) {
  if (!file) return false;
  if (LeftUnread(*file)) {
    file.reset();
    return false;
  }
  // Lines and name are copied out first, because reset destroys the object that holds them.
  const QStringList lines = file->Lines();
  const QString name = file->fileName;
  file.reset();
  return SaveToFile(lines, name);
}

void TMemIniFileFree(std::unique_ptr<TUserIni>& file) {
  file.reset();
}

void IniRegistryWrite(const QString& key, const QString& value) {
  // The comparison includes the defaults of IniRegistryRead: writing "1" to an absent
  // "ScanForQelCD" stores nothing, and the key goes on reading as "1".
  if (IniRegistryRead(key) == value && !AlwaysWritten(key)) return;
  std::unique_ptr<TUserIni> ini =
      TMemIniFileCreate(UserConfigurationFileName(), QStringLiteral("IniRegistryWrite"));
  if (!ini->WriteString(kRegistry, key, value)) {
    TMemIniFileFree(ini);
    SignalContinue(QStringLiteral("Configur.IniRegistryWrite. Invalid key <") + key + QStringLiteral(">"));
    return;
  }
  (void)TMemIniFileSave(ini);
}

// The dictionary and spelling code get the same IniRegistryWrite as the rest, so an unchanged
// value is not saved for them either, unless AlwaysWritten names its key.
void InitialConfigur() {
  SetIniRegistryReader(ReadRegistryKey);
  // The system dictionary's rebuild flags live in the same section.
  SetRegistryFlagWriter(IniRegistryWrite);
  // So do the dates of the spelling word lists.
  SetSpellRegistryWriter(IniRegistryWrite);
}

// Overwrites the flags in memory, so changes not yet passed to SaveUserConfiguration are lost. The
// file itself is only read; defaults used here are not stored.
void LoadUserConfiguration() {
  // The division drops the fraction and the later test is "greater than", so a result of 1048576
  // gives 1024 and is not enough, while 1049600 gives 1025 and is.
  const int32_t freeMB = FreeHardDriveSpace(SDPath) / 1024;
  std::unique_ptr<TUserIni> ini =
      TMemIniFileCreate(UserConfigurationFileName(), QStringLiteral("LoadUserConfiguration"));
  SetScreenReader(ini->ReadBool(kInstall, QStringLiteral("ScreenReader"), IsScreenReader()));
  InstallAudioCD2HD = ini->ReadBool(kInstall, QStringLiteral("InstallAudioCD2HD"), true);
  InstallQelCD2HD = ini->ReadBool(kInstall, QStringLiteral("InstallQelCD2HD"), freeMB > kCopyMediumFreeMB);
  InstallSupplementryCDMaterial =
      ini->ReadBool(kInstall, QStringLiteral("InstallSupplementryCDMaterial"), false);
  DoNotShowSplashMenu = ini->ReadBool(kConfigure, QStringLiteral("DoNotShowSplashMenu"), false);
  DoNotShowTutorialMenu = ini->ReadBool(kConfigure, QStringLiteral("DoNotShowTutorialMenu"), true);
  LegacyMdiApplication =
      ini->ReadBool(kConfigure, QStringLiteral("LegacyMdiApplication"), IsWineEmulatorForMac());
  // The catalogue's description of the system follows the screen-reader mode.
  if (BibleCtl) BibleCtl->SetSystemInfo();
  TMemIniFileFree(ini);
}

// The flag is stored as "do not show", hence the negation. Asking also reloads all the flags, so
// it must not come between setting a flag and saving it.
bool ShowSplashMenu() {
  LoadUserConfiguration();
  return !DoNotShowSplashMenu;
}

bool ShowTutorialMenu() {
  LoadUserConfiguration();
  return !DoNotShowTutorialMenu;
}

void SaveUserConfiguration() {
  const QString fileName = UserConfigurationFileName();
  std::unique_ptr<TUserIni> ini = TMemIniFileCreate(fileName, QStringLiteral("SaveUserConfiguration"));
  // Erasing drops any other key in these two sections, so a new flag must be added both to the
  // writes below and to LoadUserConfiguration. The other sections survive because the whole file
  // was loaded first.
  ini->EraseSection(kConfigure);
  ini->EraseSection(kInstall);
  (void)ini->WriteBool(kInstall, QStringLiteral("ScreenReader"), ScreenReader());
  (void)ini->WriteBool(kInstall, QStringLiteral("InstallAudioCD2HD"), InstallAudioCD2HD);
  (void)ini->WriteBool(kInstall, QStringLiteral("InstallQelCD2HD"), InstallQelCD2HD);
  (void)ini->WriteBool(kInstall, QStringLiteral("InstallSupplementryCDMaterial"),
                       InstallSupplementryCDMaterial);
  (void)ini->WriteBool(kConfigure, QStringLiteral("DoNotShowSplashMenu"), DoNotShowSplashMenu);
  (void)ini->WriteBool(kConfigure, QStringLiteral("DoNotShowTutorialMenu"), DoNotShowTutorialMenu);
  (void)ini->WriteBool(kConfigure, QStringLiteral("LegacyMdiApplication"), LegacyMdiApplication);
  // This save does not go through TMemIniFileSave, so the unreadable check is made here. Without
  // it a file holding just these two sections would replace the reader's settings.
  if (LeftUnread(*ini)) return;
  // The safe save reports nothing itself here: this unit's report says what
  // the user can do about it.
  const QStringList lines = ini->Lines();
  TMemIniFileFree(ini);
  if (!SaveToFile(lines, fileName, false)) {
    SignalContinue(QStringLiteral("Configur.SaveUserConfiguration. Unable to save configuration file <") +
                   fileName + QStringLiteral("> ") + SaveFailureReason() + InstallMessages[29]);
  }
}

QStringList LoadAdditionalQELDirectories() {
  const QString section = QStringLiteral("QelRefWk.Lst");
  const QString listFile = UDPath + section;
  QStringList folders;
  if (!UDPath.isEmpty() && File_Exists(listFile)) {
    QStringList lines;
    (void)LoadFromFileEx(lines, listFile);
    for (const QString& line : lines) {
      if (!line.trimmed().isEmpty()) folders << line.trimmed();
    }
    // The list file goes only after User.Ini has been saved. If the save fails it stays, and the
    // next call tries the move again.
    if (SaveAdditionalQELDirectories(folders)) (void)FileDelete(listFile);
    return folders;
  }
  if (UDPath.isEmpty()) return folders;
  std::unique_ptr<TUserIni> ini = TMemIniFileCreate(UserConfigurationFileName(), QStringLiteral("QelRefWk"));
  // The keys must run without a gap: with "0", "1" and "3" stored, only the first two folders are
  // returned.
  for (int i = 0;; ++i) {
    const QString folder = ini->ReadString(section, QString::number(i));
    if (folder.isEmpty()) break;
    folders << folder;
  }
  return folders;
}

bool SaveAdditionalQELDirectories(const QStringList& folders) {
  const QString section = QStringLiteral("QelRefWk.Lst");
  std::unique_ptr<TUserIni> ini = TMemIniFileCreate(UserConfigurationFileName(), QStringLiteral("QelRefWk"));
  // Without the erase, storing two folders over three would leave the old key "2" in place, and
  // the next load would bring that folder back.
  ini->EraseSection(section);
  for (int i = 0; i < folders.size(); ++i) (void)ini->WriteString(section, QString::number(i), folders[i]);
  return TMemIniFileSave(ini);
}

// Only the last part of the path counts, so files of the same name in different folders get the
// same key.
QString GetFileNameKey(const QString& filePath, const QString& prefix) {
  return prefix + QLatin1Char('_') + QFileInfo(Platform::FromStoredPath(filePath)).fileName();
}

void UserIniLog(const QString& title) {
  const QString fileName = UserConfigurationFileName();
  QStringList lines;
  (void)LoadFromFileEx(lines, fileName);
  // The heading is logged even when the load fails, so a heading with no lines under it means that
  // nothing was read.
  StartupLog(title + QStringLiteral(" <") + fileName + QStringLiteral(">"));
  for (const QString& line : lines) StartupLog(line);
}

// The blocks run in order and later ones overrule earlier ones, so moving one can change the
// outcome. Besides filling the result, the function reloads the global flags and may write to
// User.Ini.
TUserSystemChoices ConfigureUserSystemDefaults() {
  LoadUserConfiguration();
  if (Userlevel(1)) InstallQelCD2HD = false;
  TUserSystemChoices choices;
  choices.copyMedium = InstallQelCD2HD;
  choices.copyAudio = InstallAudioCD2HD;
  choices.screenReader = ScreenReader();
  choices.supplementary = InstallSupplementryCDMaterial;
  if (!choices.copyAudio) {
    StartupLog(QStringLiteral("ConfigureUserSystem.FormCreate: Audio Bible Install Option not selected"));
  }
  // No audio Bible medium is known to this program, so there is none to copy.
  choices.copyAudio = false;
  choices.copyAudioOffered = false;
  StartupLog(
      QStringLiteral("ConfigureUserSystem.FormCreate: Audio Bible already on Hard Drive or not in system"));
  if (CDPath.isEmpty()) {
    // Supplementary material is installed from a medium too.
    choices.copyMedium = choices.supplementary = false;
    choices.copyMediumOffered = choices.supplementaryOffered = false;
    // The "0" has to be stored, because an absent scan key reads as "1".
    IniRegistryWrite(QStringLiteral("ScanForAudioCD"), QStringLiteral("0"));
    IniRegistryWrite(QStringLiteral("ScanForQelCD"), QStringLiteral("0"));
  } else if (FreeHardDriveSpace(SDPath) / 1024 > kCopyMediumFreeMB) {
    // With a medium and enough space, the scan key replaces the value taken from InstallQelCD2HD;
    // with less space that flag stands.
    choices.copyMedium = StrToBool(IniRegistryRead(QStringLiteral("ScanForQelCD")));
  }
  if (!AudioCanPlay()) {
    choices.copyAudio = false;
    choices.copyAudioOffered = false;
    StartupLog(QStringLiteral(
        "ConfigureUserSystem.FormCreate: Audio Bible not copied Hard Drive because nothing plays it here"));
  }
  if (IsWine()) {
    choices.supplementary = false;
    choices.screenReader = false;
    choices.supplementaryOffered = choices.screenReaderOffered = false;
    StartupLog(QStringLiteral(
        "ConfigureUserSystem.FormCreate: Supplementary material and screen reader mode not offered on this "
        "system"));
  }
  // Repeated at the end because the scan key may have switched copying on again after the flag was
  // cleared above.
  if (Userlevel(1)) choices.copyMedium = false;
  return choices;
}

void ConfigureUserSystemAccept(const TUserSystemChoices& choices) {
  InstallQelCD2HD = choices.copyMedium;
  InstallAudioCD2HD = choices.copyAudio;
  SetScreenReader(choices.screenReader);
  InstallSupplementryCDMaterial = choices.supplementary;
  // IniRegistryWrite loads and saves the file itself, so no TUserIni that is still to be saved may
  // be open around it: the older copy would overwrite the new key.
  IniRegistryWrite(QStringLiteral("ScanForAudioCD"), QStringLiteral("1"));
  // The || binds more tightly than the ?:, so either a medium or the copy flag gives "1".
  IniRegistryWrite(QStringLiteral("ScanForQelCD"),
                   !CDPath.isEmpty() || InstallQelCD2HD ? QStringLiteral("1") : QStringLiteral("0"));
  SaveUserConfiguration();
  if (BibleCtl) BibleCtl->SetSystemInfo();
}

// ---- The language groups of the program medium ------------------------------------

namespace {
const QString kCDOption = QStringLiteral("CDOption");
}  // namespace

// The position is the group number, shared with folders, enabled and checked and with the line
// order of the message. Changing a text here makes the choice stored under the old key
// unreachable.
const std::array<QString, kCDGroupCount> CDGroupKeys = {
    QStringLiteral("CDOptEnglish"),       QStringLiteral("CDOptDutch"),
    QStringLiteral("CDOptFrench"),        QStringLiteral("CDOptGerman"),
    QStringLiteral("CDOptEasternEurope"), QStringLiteral("CDOptSouthernEurope"),
    QStringLiteral("CDOptScandinavia"),   QStringLiteral("CDOptAsia"),
    QStringLiteral("CDOptOthers"),        QStringLiteral("CDOptUser")};

TCDGroupChoices CDOptionDefaults() {
  TCDGroupChoices choices;
  std::unique_ptr<TUserIni> ini = TMemIniFileCreate(UserConfigurationFileName(), QStringLiteral("CDOption"));
  (void)GetMessage(kControlPrimaryVersionDirectories);
  int enabledCount = 0;
  int lastEnabled = -1;
  for (int group = 0; group < kCDGroupCount; ++group) {
    // Each call takes the next line of the message requested above, so there must be exactly one
    // call per group, also for groups that turn out to be disabled.
    choices.folders[group] = GetMessage(0);
    // An empty folder name is ruled out first, since CDPath alone would be tested otherwise and
    // could pass as the group's folder.
    choices.enabled[group] =
        !choices.folders[group].isEmpty() && Directory_Exists(CDPath + choices.folders[group]);
    choices.checked[group] = choices.enabled[group] && ini->ReadBool(kCDOption, CDGroupKeys[group], true);
    if (choices.enabled[group]) {
      ++enabledCount;
      lastEnabled = group;
    }
  }
  ClearExcessMessageLines();
  TMemIniFileFree(ini);
  // The only group is checked even when it was stored as off. With a count of one, lastEnabled is
  // a valid index.
  if (enabledCount == 1) {
    choices.checked[lastEnabled] = true;
    choices.chooseAtOnce = true;
  }
  return choices;
}

// CDGroupFolders counts from 1, hence the increment before each store; entry 0 is filled last, as
// a copy of entry 1.
void CDOptionAccept(const TCDGroupChoices& choices) {
  CDPathCount = 0;
  for (int group = 0; group < kCDGroupCount; ++group) {
    if (choices.checked[group] && !choices.folders[group].isEmpty())
      CDGroupFolders[++CDPathCount] = choices.folders[group];
  }
  if (CDPathCount == 0) {
    const auto firstEnabled = std::find(choices.enabled.begin(), choices.enabled.end(), true);
    CDPathCount = 1;
    // With groups 2 and 5 on the medium and none checked, this takes the folder of group 2. With
    // no group on the medium it falls back to that of group 0.
    CDGroupFolders[1] =
        choices.folders[firstEnabled == choices.enabled.end() ? 0 : firstEnabled - choices.enabled.begin()];
  }
  // The folders are named "Bible" + a language code: the user's language
  // comes first.
  for (int entry = 2; entry <= CDPathCount; ++entry) {
    // Skips the five letters of "Bible" and compares the next three. Entry 1 needs no test, being
    // first already.
    if (CompareFileName(CDGroupFolders[entry].mid(5, 3), Opt.language) == 0) {
      // A swap, not a shift: if the third of A, B, C matches, the order becomes C, B, A.
      std::swap(CDGroupFolders[1], CDGroupFolders[entry]);
      break;
    }
  }
  // Must follow the swap, or entry 0 would keep the folder that was first before it.
  CDGroupFolders[0] = CDGroupFolders[1];
  // Groups missing on the medium keep their stored choice.
  if (std::find(choices.enabled.begin(), choices.enabled.end(), true) == choices.enabled.end()) return;
  std::unique_ptr<TUserIni> ini = TMemIniFileCreate(UserConfigurationFileName(), QStringLiteral("CDOption"));
  for (int group = 0; group < kCDGroupCount; ++group) {
    // The boxes are stored as the user left them. A group taken above because none was checked is
    // not recorded as chosen.
    if (choices.enabled[group]) (void)ini->WriteBool(kCDOption, CDGroupKeys[group], choices.checked[group]);
  }
  (void)TMemIniFileSave(ini);
}
