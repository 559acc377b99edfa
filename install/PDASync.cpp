/*
 * Installs, updates and removes the handheld edition of the program and its modules over a device
 * connection, and fetches its logs. The commands connect first, work through device paths built
 * from the program folder and PDADataRoot, and disconnect on every way out, even after a failed
 * connection. LoadInstalledModules and LoadBaseModules fill the lists LoadSelectedModules judges
 * by; that in turn fills the configuration from which InstallModules builds the topic library.
 * Files made for the device are first written to the desktop's UDPath or temporary folder. In
 * device listings a leading blank marks a folder.
 */
#include "install/PDASync.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "core/Common.h"
#include "core/Fonts.h"
#include "core/IoLib.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/StrngLst.h"
#include "core/Tools.h"
#include "core/UniCode.h"
#include "core/WinSys.h"
#include "install/HandheldIndexFormat.h"
#include "modules/BibleCtl.h"
#include "modules/BibleDat.h"
#include "modules/BibleFil.h"
#include "modules/Common.h"
#include "modules/DictLib.h"
#include "modules/NotesCtl.h"
#include "modules/VersionFormat.h"
#include "platform/PathResolver.h"

namespace {

const QString kProgramName = QStringLiteral("PocketLumveraBible");
const QString kHelpPage = QStringLiteral("\\Windows\\PocketLumveraBible.Htm");
const QString kHelpShortcut = QStringLiteral("\\Windows\\Help\\PocketLumveraBible.Lnk");
constexpr uint8_t kAnyModuleCode = 9;
constexpr int kMaxModulesOfAType = 65536;

bool SameName(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Keeps the closing backslash, so a name can be appended directly. Without any backslash
// lastIndexOf gives -1, the folder is empty and DeviceNameOf returns the whole text.
QString DeviceFolderOf(const QString& file) {
  return file.left(file.lastIndexOf(QLatin1Char('\\')) + 1);
}
QString DeviceNameOf(const QString& file) {
  return file.mid(file.lastIndexOf(QLatin1Char('\\')) + 1);
}

// The files (not folders) of a desktop folder, sorted.
QStringList DesktopFiles(const QString& folder) {
  return QDir(Platform::ResolvePath(folder))
      .entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
}

bool WriteHandheldIndex(const QString& path, const std::vector<int32_t>& numbers,
                        const std::vector<int32_t>& references, const QString& pool) {
  // Layout: the entry count, all numbers, all references, then the text pool as UTF-16. The count
  // is written once for both lists, so they must be equally long. Bytes are put out low first by
  // hand, which makes the file independent of the desktop's byte order.
  QByteArray bytes;
  const auto put = [&bytes](int32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
      bytes.append(static_cast<char>((static_cast<uint32_t>(value) >> shift) & 0xFF));
  };
  put(static_cast<int32_t>(numbers.size()));
  for (int32_t number : numbers) put(number);
  for (int32_t reference : references) put(reference);
  for (QChar unit : pool) {
    bytes.append(static_cast<char>(unit.unicode() & 0xFF));
    bytes.append(static_cast<char>(unit.unicode() >> 8));
  }
  QFile file(path);
  // A short write counts as a failure too, so a truncated index is not sent to the device.
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

}  // namespace

// ---- Folders and files --------------------------------------------------------

QString& PDADataRoot() {
  // One value shared by the whole program and changed through the returned reference. Empty means
  // that no data folder is known; LoadTargetDirectories then offers a choice.
  static QString root;
  return root;
}

QString GetDesktopPDAProgramPath() {
  return HDPath + kProgramName + PathDelimiter;
}
QString GetPDAPathAndModule() {
  return GetDesktopPDAProgramPath() + kProgramName + QStringLiteral(".Exe");
}
QString GetPDAProgramPath() {
  return PocketPC::ProgramsFolder() + kProgramName + QLatin1Char('\\');
}
QString GetPDADataPath() {
  // The root must end in a backslash: "\Storage Card\" gives a program folder below that card.
  // With an empty root the result has no leading backslash, so LoadInstalledModules and GetLogs
  // test the root before they fetch from here.
  return PDADataRoot() + kProgramName + QLatin1Char('\\');
}

QString GetPDAFontsPath() {
  const QString fonts = PocketPC::GetSpecialFolderPath(Platform::kDeviceFonts);
  return fonts.isEmpty() ? QStringLiteral("\\Windows\\Fonts\\") : fonts;
}

QString GetUDPathValue() {
  // A short-lived desktop copy: LoadPDADataPath fetches the device's file into it,
  // UpdateProgramFiles writes it for sending, and both delete it afterwards.
  return UDPath + QStringLiteral("UDPath.Dat");
}

// ---- The device and the modules -------------------------------------------------

TPDATransfer::TPDATransfer() {
  // Loaded once for the life of the object; ExcludeModule looks modules up in it.
  GetMessageList(kListPDAExcludeModules, excludedModules);
}

void TPDATransfer::UpdateStatus(const QString& text) {
  if (status) status(text);
}

bool TPDATransfer::ReportCopyFailure(const QString& file, const QString& query) {
  (void)ErrMsgRtn(kErrorPDACopyError, file);
  // The result is the user's answer, not the state of the copy: true lets the caller go on with
  // its next file, false ends its loop. The caller has to record the failure itself.
  return QueryMessage(kQueryPDAInstallError, query);
}

bool TPDATransfer::ConnectWithPocketPC() {
  // A failure is reported here, so callers need no message of their own; they still call
  // Disconnect.
  if (PocketPC::Connect()) return true;
  (void)ErrMsgRtn(kErrorPDACommunicationFailure, watchdogText);
  return false;
}

bool TPDATransfer::CheckDotNet() {
  bool installed = false;
  if (ConnectWithPocketPC()) {
    // The answer is a text: empty when the framework is there, otherwise what the error message
    // shows as missing. Without a connection the question is never asked and the result stays
    // false.
    const QString missing = PocketPC::IsDotNetInstalled();
    installed = missing.isEmpty();
    if (!installed) (void)ErrMsgRtn(kErrorPDANetCFError, missing);
  }
  PocketPC::Disconnect();
  return installed;
}

QString TPDATransfer::LoadPDADataPath() {
  QString root;
  if (ConnectWithPocketPC() &&
      PocketPC::CopyFileFromDevice(GetPDAProgramPath() + QStringLiteral("UDPath.Dat"), GetUDPathValue())) {
    QStringList lines;
    // The file must hold exactly one line; anything else leaves the root empty, which the caller
    // reads as "not known".
    if (LoadFromFile(lines, GetUDPathValue()) && lines.size() == 1) {
      root = lines.front().trimmed();
      // Only a folder of the device's root, in which a file can be made.
      const bool rootFolder = root.size() > 2 && root.startsWith(QLatin1Char('\\')) &&
                              root.endsWith(QLatin1Char('\\')) && root.count(QLatin1Char('\\')) == 2;
      // "\Storage Card\" has two backslashes and passes. "\Storage Card\Data\" has three and is
      // refused, and so is a bare pair of backslashes, which fails the length test.
      if (!rootFolder || !PocketPC::DirectoryExists(root)) root.clear();
    }
  }
  (void)FileDelete(GetUDPathValue());
  PocketPC::Disconnect();
  return root;
}

void TPDATransfer::LoadInstalledModules() {
  // Emptied before the connection is tried, so after any failure the list is empty rather than
  // stale. LoadSelectedModules takes an empty list as a device without modules.
  installedModules.clear();
  const bool connected = ConnectWithPocketPC();
  const QString copy = UDPath + QStringLiteral("Bible.Ini");
  if (connected && !PDADataRoot().isEmpty() &&
      PocketPC::CopyFileFromDevice(GetPDADataPath() + QStringLiteral("Bible.Ini"), copy)) {
    QStringList lines;
    if (LoadFromFile(lines, copy)) {
      for (const QString& line : lines) {
        // The abbreviation is the second word of a line; lines without one are passed over.
        const QString abbreviation = Tools::Token(line, 2);
        if (!abbreviation.isEmpty()) installedModules.append(abbreviation);
      }
    }
  }
  (void)FileDelete(copy);
  PocketPC::Disconnect();
}

void TPDATransfer::LoadBaseModules(const QString& text) {
  baseModules.clear();
  const QStringList words = text.split(QLatin1Char(' '));
  ScopedCatalogueCursor cursor(BibleCtl.get());
  for (const QString& word : words) {
    // Two blanks in a row produce an empty word, which ends the list: of "A  B" only A is taken.
    if (word.isEmpty()) break;
    // An unknown module keeps its place as an empty string, so positions still match the words of
    // the text. IsBaseModule skips these.
    baseModules.push_back(BibleCtl->FindModule(word) ? BibleCtl->GetModuleAbr() : QString());
  }
}

std::vector<TPDATransfer::TModuleChoice> TPDATransfer::LoadSelectedModules(uint8_t noteType,
                                                                           uint8_t moduleCode) {
  std::vector<TModuleChoice> choices;
  // The loop below moves the catalogue's current module; this object puts the caller's position
  // back on return.
  ScopedCatalogueCursor cursor(BibleCtl.get());
  const int32_t count = std::min(BibleCtl->ModuleTypeCount(noteType), kMaxModulesOfAType);
  for (int32_t notePtr = 0; notePtr < count; ++notePtr) {
    if (!BibleCtl->FindModuleType(noteType, notePtr)) continue;
    const QString abbreviation = BibleCtl->GetModuleAbr();
    const bool selected = BibleCtl->GetModuleSelected();
    const uint8_t dbCode = BibleCtl->GetModuleDBCode();
    // kAnyModuleCode switches this filter off, so that all modules of the note type are
    // considered.
    if (moduleCode != kAnyModuleCode && BibleCtl->GetModuleCode() != moduleCode) continue;
    // The system dictionary and library are no choice of the user: InstallModules builds and sends
    // the handheld's PPCDct and PPCLib on its own.
    if (IsSystemDictionary(noteType, notePtr) || IsSystemLibrary(noteType, notePtr) ||
        SameName(abbreviation, QStringLiteral("PPCDct")) ||
        SameName(abbreviation, QStringLiteral("PPCLib"))) {
      continue;
    }
    const bool onDevice = IsModuleOnPDA(abbreviation);
    const bool base = IsBaseModule(abbreviation);
    if (!selected && !base && !onDevice) continue;
    // CopyDirectory knows two forms, code 1 for a compiled folder and otherwise note files, so
    // higher codes are not offered.
    if (dbCode > 1 || IsInstallationModule(abbreviation) || ExcludeModule(abbreviation)) continue;
    const QString title = BibleCtl->Title(noteType, notePtr);
    // A module on the device starts checked, so that leaving the list unchanged does not remove
    // it. Base modules are checked only while the device has none: on a first installation a base
    // module is checked, while one merely selected on the desktop is listed unchecked.
    const bool checked = onDevice || (base && installedModules.isEmpty());
    choices.push_back({title, checked});
    // Appended without a reset, so calls for several note types add up in one list.
    // GetTopicModules takes the first word of each title as the abbreviation.
    if (checked) configuration.append(title);
  }
  return choices;
}

QStringList TPDATransfer::LoadTargetDirectories(int& selected) {
  selected = -1;
  // Once a root is known it is the only choice, and the device is not asked.
  if (!PDADataRoot().isEmpty()) {
    selected = 0;
    return {PDADataRoot()};
  }
  QStringList lines;
  if (ConnectWithPocketPC()) {
    QStringList names;
    (void)PocketPC::ReadFilesOnDevice(QStringLiteral("\\*.*"), names);
    static const QStringList storage = {QStringLiteral("Application Data"), QStringLiteral("CF Card"),
                                        QStringLiteral("Database"), QStringLiteral("SD Card"),
                                        QStringLiteral("Storage Card")};
    for (const QString& entry : names) {
      if (!entry.startsWith(QLatin1Char(' '))) continue;  // folders only
      const QString name = entry.trimmed();
      if (ExcludeDirectory(name)) continue;
      lines.append(QLatin1Char('\\') + name + QLatin1Char('\\'));
      // The index counts the offered lines, not the device's entries, since files and excluded
      // folders have been skipped. With several storage folders the last one listed wins.
      if (storage.contains(name, Qt::CaseInsensitive)) selected = static_cast<int>(lines.size()) - 1;
    }
  }
  // A single folder is preselected whatever its name; otherwise -1 tells the caller that nothing
  // was recognised.
  if (lines.size() == 1) selected = 0;
  PocketPC::Disconnect();
  return lines;
}

bool TPDATransfer::ExcludeDirectory(const QString& name) {
  QString programs = PocketPC::ProgramsFolder();
  // The names compared are bare ones, so the backslashes around the programs folder have to go
  // first.
  programs.remove(QLatin1Char('\\'));
  for (const QString& excluded :
       {programs, QStringLiteral("Windows"), QStringLiteral("Temp"), QStringLiteral("Profiles"),
        QStringLiteral("My Documents"), QStringLiteral("ConnMgr")}) {
    if (SameName(name, excluded)) return true;
  }
  return false;
}

int TPDATransfer::IsInList(const QString& abbreviation, const QStringList& list) {
  for (int i = 0; i < list.size(); ++i) {
    if (CompareModuleAbr(abbreviation, list[i]) == 0) return i;
  }
  return -1;
}

bool TPDATransfer::ExcludeModule(const QString& abbreviation) const {
  return IsInList(abbreviation, excludedModules) >= 0;
}
bool TPDATransfer::IsModuleOnPDA(const QString& abbreviation) const {
  return IsInList(abbreviation, installedModules) >= 0;
}

bool TPDATransfer::IsBaseModule(const QString& abbreviation) const {
  return std::any_of(baseModules.begin(), baseModules.end(), [&](const QString& base) {
    return !base.isEmpty() && CompareModuleAbr(abbreviation, base) == 0;
  });
}

bool TPDATransfer::IsProgramRunning() {
  // True both reports the running program and tells UpdateProgramFiles and Uninstall to stop
  // before they touch its files.
  if (!PocketPC::IsFileInUse(GetPDAProgramPath() + kProgramName + QStringLiteral(".Exe"))) return false;
  (void)ErrMsgRtn(kErrorPDAProgramShutdown);
  return true;
}

// ---- Transfer ----------------------------------------------------------------------

bool TPDATransfer::UpdateProgramFiles() {
  if (!ConnectWithPocketPC()) {
    PocketPC::Disconnect();
    return false;
  }
  // Every return from here on goes through this, so that the connection made above is closed on
  // failures as well.
  const auto done = [](bool result) {
    PocketPC::Disconnect();
    return result;
  };
  // The data folder comes before its Bookmarks folder, parent first. PDADataRoot must be set by
  // now, as both paths start with it.
  for (const QString& folder : {GetPDADataPath(), GetPDADataPath() + QStringLiteral("Bookmarks\\")}) {
    if (!PocketPC::CreateDirectory(folder)) {
      (void)ErrMsgRtn(kErrorPDADirectoryError, folder);
      return done(false);
    }
  }
  if (IsProgramRunning()) return done(false);
  const QString program = GetPDAProgramPath();
  // Has to exist before the copying below and before CopyFont, which stages the font file in it.
  if (!PocketPC::CreateDirectory(program)) {
    (void)ErrMsgRtn(kErrorPDADirectoryError, program);
    return done(false);
  }
  // The shortcut of the program's former name.
  (void)PocketPC::DeleteFileOnDevice(PocketPC::GetShortCutNamePath(QStringLiteral("Lumvera Bible")));
  bool result = true;

  const QString desktop = GetDesktopPDAProgramPath();
  QStringList names = DesktopFiles(desktop);
  QString language;
  // Blanks the message and help files of other languages in the list instead of removing them,
  // which keeps indexes valid; the loop skips the blanks. It also sets helpFileName, which
  // CreateHelpShortCut needs later.
  SelectMessageFile(names, language);
  for (const QString& name : names) {
    if (name.isEmpty()) continue;
    UpdateStatus(copyPrefix + QLatin1Char(' ') + desktop + name);
    bool copied = false;
    // This library belongs in the Windows folder; a copy lying beside the program is deleted.
    if (SameName(name, QStringLiteral("System.SR.dll"))) {
      copied = PocketPC::CopyFileToDevice(desktop + name, QStringLiteral("\\Windows\\") + name, progress);
      (void)PocketPC::DeleteFileOnDevice(program + name);
    } else {
      copied = PocketPC::CopyFileToDevice(desktop + name, program + name, progress);
    }
    // A failed file does not end the loop: the remaining files are still tried, and only the
    // result remembers the failure.
    if (!copied) {
      (void)ErrMsgRtn(kErrorPDACopyError, name);
      result = false;
    }
    const QString shortcut = ShortCutName(name);
    // ShortCutName is empty for anything but an .exe file. After any earlier failure no shortcut
    // is made, so none points to an incomplete installation.
    if (!shortcut.isEmpty() && result) {
      UpdateStatus(shortcutPrefix + QLatin1Char(' ') + program + name);
      if (!PocketPC::CreateShortCut(shortcut, program + name)) {
        (void)ErrMsgRtn(kErrorPDACopyError, program + name);
        result = false;
      }
    }
  }

  UpdateStatus(copyPrefix + QLatin1Char(' ') + program + QStringLiteral("UDPath.Dat"));
  // Leaves the data root beside the program on the device, where LoadPDADataPath finds it the next
  // time.
  if (!SaveToFile({PDADataRoot()}, GetUDPathValue()) ||
      !PocketPC::CopyFileToDevice(GetUDPathValue(), program + QStringLiteral("UDPath.Dat"))) {
    (void)ErrMsgRtn(kErrorPDACopyError, program + QStringLiteral("UDPath.Dat"));
    result = false;
  }
  (void)FileDelete(GetUDPathValue());

  const QString fonts = GetPDAFontsPath();
  (void)PocketPC::DeleteFontFileOnDevice(fonts + QStringLiteral("QELGrk.ttf"));
  (void)PocketPC::DeleteFontFileOnDevice(fonts + QStringLiteral("QELHeb.ttf"));
  (void)CopyFont(desktop, QStringLiteral("Times New Roman"));
  // Must follow the copy loop, because it takes the help file from the program folder, where the
  // loop has just put it.
  const bool help = CreateHelpShortCut();
  UpdateStatus(QString());
  return done(result && help);
}

void TPDATransfer::SelectMessageFile(QStringList& names, QString& language) {
  language = Opt.language;
  const QString wanted = QStringLiteral("Messages.") + language;
  int chosen = -1;
  int english = -1;
  for (int i = 0; i < names.size(); ++i) {
    if (SameName(names[i], wanted)) {
      // The wanted language ends the search and sets `language` again, since an English file met
      // earlier has changed it to "Eng". With Messages.Eng and Messages.Ger present and "Ger"
      // wanted, only the German file is kept.
      chosen = i;
      language = Opt.language;
      break;
    }
    if (SameName(names[i], QStringLiteral("Messages.Eng"))) {
      english = i;
      language = QStringLiteral("Eng");
    }
  }
  if (chosen < 0) chosen = english;
  if (chosen < 0) {
    SignalContinue(QStringLiteral("Pocket PC installation failure, missing message file for <") + language +
                   QStringLiteral(">. English assumed."));
  }
  for (int i = 0; i < names.size(); ++i) {
    if (i != chosen && names[i].left(9).compare(QStringLiteral("Messages."), Qt::CaseInsensitive) == 0)
      names[i].clear();
  }
  const QString program = GetPDAProgramPath();
  QStringList onDevice;
  (void)PocketPC::ReadFilesOnDevice(program + QStringLiteral("Messages.*"), onDevice);
  // Message files already on the device are removed before the new one is copied, so a change of
  // language does not leave two of them.
  for (const QString& name : onDevice) {
    if (!name.startsWith(QLatin1Char(' '))) (void)PocketPC::DeleteFileOnDevice(program + name);
  }
  // Passes on the language actually found, so that the help falls back to English together with
  // the messages.
  SelectHelpMessageFile(names, language);
}

void TPDATransfer::SelectHelpMessageFile(QStringList& names, const QString& language) {
  const QString prefix = QStringLiteral("Help") + language;
  int chosen = -1;
  int english = -1;
  for (int i = 0; i < names.size(); ++i) {
    // Only the beginning is compared, so the extension may vary. A match ends the search; an
    // English file is merely remembered in case none follows.
    if (names[i].startsWith(prefix, Qt::CaseInsensitive)) {
      chosen = i;
      break;
    }
    if (names[i].startsWith(QStringLiteral("HelpEng"), Qt::CaseInsensitive)) english = i;
  }
  if (chosen < 0) chosen = english;
  if (chosen < 0) {
    SignalContinue(QStringLiteral("Pocket PC installation failure, missing help file for <") + language +
                   QStringLiteral(">. English assumed."));
    // CreateHelpShortCut builds its paths from this name, so it is set even when no help file was
    // found.
    helpFileName = QStringLiteral("HelpEng.htm");
  } else {
    helpFileName = names[chosen];
  }
  for (int i = 0; i < names.size(); ++i) {
    if (i != chosen && names[i].left(4).compare(QStringLiteral("Help"), Qt::CaseInsensitive) == 0)
      names[i].clear();
  }
  const QString program = GetPDAProgramPath();
  QStringList onDevice;
  (void)PocketPC::ReadFilesOnDevice(program + QStringLiteral("Help*.*"), onDevice);
  for (const QString& name : onDevice) {
    if (!name.startsWith(QLatin1Char(' '))) (void)PocketPC::DeleteFileOnDevice(program + name);
  }
}

// Makes a readable shortcut name by putting a blank before each character that equals its own
// upper case: "PocketReader.exe" gives "Pocket Reader". Digits qualify too, so "Reader2.exe" gives
// "Reader 2". Uninstall derives the same name again to find the shortcut, so a change here would
// orphan existing ones.
QString TPDATransfer::ShortCutName(const QString& file) {
  const QFileInfo info(file);
  if (!SameName(info.suffix(), QStringLiteral("exe"))) return QString();
  QString name;
  for (QChar c : info.completeBaseName()) {
    if (c == c.toUpper()) name += QLatin1Char(' ');
    name += c;
  }
  return name.trimmed();
}

bool TPDATransfer::CreateHelpShortCut() {
  bool result = true;
  const QString temporary = WindowsTempDirectory() + helpFileName;
  // A Windows CE shortcut is a text of the target's length, "#" and the target; the help page's
  // path has 31 characters, so the text begins "31#".
  const QString text = QString::number(kHelpPage.size()) + QLatin1Char('#') + kHelpPage;
  if (!SaveToFile({text}, temporary) || !PocketPC::CopyFileToDevice(temporary, kHelpShortcut)) {
    (void)ErrMsgRtn(kErrorPDACopyError, kHelpShortcut);
    result = false;
  }
  const QString program = GetPDAProgramPath();
  // The page is copied to the Windows folder under a fixed name, so the shortcut holds whatever
  // the language; the language's own file in the program folder is then deleted.
  if (!PocketPC::CopyFileOnDevice(program + helpFileName, kHelpPage)) {
    (void)ErrMsgRtn(kErrorPDACopyError, kHelpPage);
    result = false;
  }
  (void)PocketPC::DeleteFileOnDevice(program + helpFileName);
  (void)FileDelete(temporary);
  return result;
}

void TPDATransfer::GetTopicModules() {
  // Rebuilt from the configuration on each call, so LoadSelectedModules must have run before. An
  // invalid abbreviation is reported and skipped, and the others still count.
  topicModules.clear();
  ScopedCatalogueCursor cursor(BibleCtl.get());
  for (const QString& line : configuration) {
    const QString word = line.section(QLatin1Char(' '), 0, 0);
    if (!BibleCtl->FindActiveModule(word)) {
      SignalContinue(QStringLiteral("PDASync:GetTopicModules Invalid Module: ") + word);
    } else if (BibleCtl->GetModuleNoteType() == TPC) {
      topicModules.append(BibleCtl->GetModuleAbr());
    }
  }
  topicModules.sort(Qt::CaseInsensitive);
}

bool TPDATransfer::CopyLibraryAndDictionary() {
  GetTopicModules();
  BuildSystemDictionaryAndLibraryPDA(topicModules);
  QString library;
  {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    // The lookup comes after the build, and an empty path afterwards is taken as a failed build.
    // The inner block gives the catalogue position back before any copying starts.
    if (BibleCtl->FindModule(QStringLiteral("PPCLib"))) {
      library = BibleCtl->GetModulePath() + QStringLiteral("00") + PathDelimiter + QStringLiteral("t00000");
    }
  }
  if (library.isEmpty()) {
    SignalContinue(
        QStringLiteral("PDAHotsync.CopyLibraryAndDictionary: Unable to build Dictionary or Library. "
                       "Foreign Kavrin incorrectly build."));
    return false;
  }
  QStringList lines;
  if (LoadFromFile(lines, library) && lines.size() > 1) {
    // Position 2 is directly behind the first two lines; the size test above guarantees that it
    // exists.
    lines.insert(2, QLatin1Char(' ') + libraryLine);
    (void)SaveToFile(lines, library);
  }
  // Two separate results, so that the dictionary is still sent when the library fails.
  const bool copiedLibrary = CopyDirectory(QStringLiteral("PPCLib"));
  const bool copiedDictionary = CopyDirectory(QStringLiteral("PPCDct"));
  return copiedLibrary && copiedDictionary;
}

bool TPDATransfer::CopyDirectory(const QString& abbreviation) {
  QString path;
  QString abr;
  QString indexPath;
  uint8_t dbCode = 0;
  uint8_t noteType = 0;
  bool unicode = false;
  {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    // Everything needed is read from the catalogue inside this block, so the cursor is already
    // restored when the long copying begins and other lookups move it.
    if (!BibleCtl->FindModule(abbreviation)) return false;
    path = BibleCtl->GetModulePath();
    dbCode = BibleCtl->GetModuleDBCode();
    noteType = BibleCtl->GetModuleNoteType();
    abr = BibleCtl->GetModuleAbr();
    unicode = BibleCtl->GetModuleUnicode();
    indexPath = BibleCtl->GetModuleIndexPath();
  }
  bool result = true;
  // Returns whether to go on, not whether the copy worked. When the user continues after a failure
  // it gives true, while `result` stays false for the whole module.
  const auto copyAsItIs = [&](const QString& from, const QString& to, const QString& reported) {
    if (PocketPC::CopyFileToDevice(from, to, progress)) return true;
    result = false;
    return ReportCopyFailure(reported, from);
  };

  if (dbCode == 1) {
    const QString desktop = MakePath(path);
    QString device = GetPDADataPath() + abr;
    if (!PocketPC::CreateDirectory(device)) {
      (void)ErrMsgRtn(kErrorPDADirectoryError, device);
      return false;
    }
    // The folder is created without the closing backslash, which is added only now for building
    // file names.
    device += QLatin1Char('\\');
    for (const QString& name : DesktopFiles(desktop)) {
      UpdateStatus(QStringLiteral("Copy: ") + device + name);
      if (IsFastIndex(name)) {
        if (!CopyFastIndex(desktop + name, device + name)) {
          result = false;
          if (!ReportCopyFailure(name, desktop + name)) break;
        }
        // "t00000" goes over in both forms, converted and plain. The plain copy has to come
        // second, because CopyFastIndex may delete the device's plain file.
        if (SameName(name, QStringLiteral("t00000")) && !copyAsItIs(desktop + name, device + name, name))
          break;
      } else if (!IsTTFont(name)) {
        // Font files are not copied into the module folder. For a Unicode module the font is
        // installed and a font map written; for others it is skipped.
        if (!copyAsItIs(desktop + name, device + name, name)) break;
      } else if (unicode && !CreateFontMapForPDAModule(desktop, device, name)) {
        break;
      }
    }
    return result;
  }

  // A module kept as note files, file by file.
  QStringList names;
  GetNoteFileNames(abr, names);
  QString lastFolder;
  // The first name is the control file, which is not copied as it is but converted by
  // CopyControlFile below.
  for (int i = 1; i < names.size(); ++i) {
    const QString& name = names[i];
    // The position counts from 1, and the device path starts at the abbreviation. For "Abc" in
    // "/data/Abc00/t00012" it is 7, and "Abc00/t00012" is kept below the data folder. A path
    // without the abbreviation is skipped.
    const int at = PosText(abr, name);
    if (at < 1) continue;
    const QString target = GetPDADataPath() + Platform::ToStoredPath(name.mid(at - 1));
    UpdateStatus(QStringLiteral("Copy: ") + target);
    const QString folder = DeviceFolderOf(target);
    // Files of one folder follow each other, so remembering the last folder saves a call to the
    // device for each file.
    if (!SameName(folder, lastFolder)) {
      if (!PocketPC::CreateDirectory(folder)) {
        (void)ErrMsgRtn(kErrorPDADirectoryError, folder);
        return false;
      }
      lastFolder = folder;
    }
    const QFileInfo file(name);
    if (IsTTFont(name)) {
      // Only Unicode modules use their font on the device; for others the file is left out without
      // counting as a failure.
      if (!unicode) continue;
      if (!CreateFontMapForPDAModule(MakePath(file.path()), folder, file.fileName())) break;
      continue;
    }
    if (IsFastIndex(name)) {
      if (!CopyFastIndex(name, target)) {
        result = false;
        if (!ReportCopyFailure(name, name)) break;
      }
      // The "x" indexes are finished with their converted form, while "t00000" goes on to the
      // plain copy below.
      if (!SameName(file.fileName(), QStringLiteral("t00000"))) continue;
    }
    if (!copyAsItIs(name, target, target)) break;
  }
  if (!names.isEmpty()) (void)CopyControlFile(names.front(), abr);
  // Note sets also need their index, which the catalogue keeps under a path of its own, outside
  // the list of note files.
  if (noteType == NTS) {
    const QString index = GetPDADataPath() + abr + QStringLiteral("00\\Index.Dat");
    if (!PocketPC::CopyFileToDevice(indexPath, index, progress)) {
      (void)ErrMsgRtn(kErrorPDACopyError, index);
      result = false;
    }
  }
  return result;
}

bool TPDATransfer::IsFastIndex(const QString& file) {
  const QString name = QFileInfo(file).fileName();
  if (SameName(name, QStringLiteral("t00000"))) return true;
  // An "x" in either case and four digits: "x0001" is an index, "x00001" is not.
  return name.size() == 5 && name.at(0).toLower() == QLatin1Char('x') && IsNumeric(name.mid(1));
}

bool TPDATransfer::CopyFastIndex(const QString& source, const QString& deviceFile) {
  QStringList lines;
  if (!LoadFromFile(lines, source)) return false;
  // Without "$Index" as the first word of the second line there is nothing to convert, and the
  // file is sent unchanged under its own name. True can then also mean that the copy failed and
  // the user chose to go on.
  if (lines.size() < 2 || Tools::Token(lines[1], 1) != QLatin1String("$Index")) {
    if (PocketPC::CopyFileToDevice(source, deviceFile, progress)) return true;
    return ReportCopyFailure(source, source);
  }
  QStringList extensions;
  std::vector<int32_t> numbers;
  std::vector<int32_t> references;
  QString pool;
  bool reachedEnd = true;
  // The first line is the index's own header and never an entry.
  for (int i = 1; i < lines.size(); ++i) {
    const QString& line = lines[i];
    // Index lines begin with a blank; the first one without ends the index. In that case the plain
    // file on the device is left in place.
    if (!line.startsWith(QLatin1Char(' '))) {
      reachedEnd = false;
      break;
    }
    const QString first = Tools::Token(line, 1);
    // Such a line opens a section and is no entry: its third word goes to the .Ext file, and
    // nothing is added to numbers, references or pool.
    if (first == QLatin1String("$Index")) {
      extensions.append(Tools::Token(line, 3));
      continue;
    }
    // Tested before an entry is added, so the pool can pass the limit by less than one entry. The
    // entries read so far are still written and sent.
    if (pool.size() >= HandheldIndexFormat::kMaxPoolUnits) {
      StartupLog(QStringLiteral("PDASync.CopyFastIndex: index text too large, entries cut at line ") +
                 QString::number(i + 1) + QStringLiteral(" of ") + source);
      break;
    }
    // The line without its leading blank, its first word and the blank after it.
    QString text = line.mid(1);
    // Cuts " 12 Grace [3]" down to its text: the number goes with the blank after it, then
    // everything from the blank before the bracket, leaving "Grace". A line with only a number
    // becomes an entry with empty text.
    const int wordEnd = static_cast<int>(text.indexOf(QLatin1Char(' ')));
    text = wordEnd < 0 ? QString() : text.mid(wordEnd + 1);
    const int bracket = static_cast<int>(text.indexOf(QLatin1Char('[')));
    if (bracket >= 0) text = text.left(std::max(0, bracket - 1));
    while (text.endsWith(QLatin1Char(' '))) text.chop(1);
    text = text.left(HandheldIndexFormat::kMaxEntryUnits);
    numbers.push_back(first.toInt());
    // Packs start and length into one number, counted in UTF-16 units. After "Grace" at 0, the
    // entry "Hope" gets 5 times the scale plus 4. It must be computed before the text joins the
    // pool, as the pool's size is the start.
    references.push_back(static_cast<int32_t>(pool.size()) * HandheldIndexFormat::kReferenceScale +
                         static_cast<int32_t>(text.size()));
    pool += text;
  }
  // A plain copy made earlier gives way to the converted form.
  if (reachedEnd) (void)PocketPC::DeleteFileOnDevice(deviceFile);

  // The first letter is replaced by "y": "x0001" becomes y0001.Ext and y0001.Dat, and "t00000"
  // becomes the pair named y00000.
  const QString converted = QLatin1Char('y') + DeviceNameOf(deviceFile).mid(1);
  const QString extFile = UDPath + converted + QStringLiteral(".Ext");
  const QString datFile = UDPath + converted + QStringLiteral(".Dat");
  // Both halves must be written on the desktop before either is sent, so a failure here puts no
  // half of a pair on the device.
  bool result = SaveToFile(extensions, extFile) && WriteHandheldIndex(datFile, numbers, references, pool);
  if (result) {
    for (const QString& extension : {QStringLiteral(".Ext"), QStringLiteral(".Dat")}) {
      const QString local = UDPath + converted + extension;
      if (PocketPC::CopyFileToDevice(local, DeviceFolderOf(deviceFile) + converted + extension, progress))
        continue;
      result = false;
      if (!ReportCopyFailure(converted + extension, local)) break;
    }
  }
  (void)FileDelete(extFile);
  (void)FileDelete(datFile);
  return result;
}

bool TPDATransfer::CopyControlFile(const QString& controlFile, const QString& abbreviation) {
  TNoteControl record;
  // Without a readable control file the record starts from defaults and takes title, Bible version
  // and module code from the catalogue. If the module is not found there either, only the
  // abbreviation is filled in.
  if (controlFile.isEmpty() || !LoadNotesCtl(controlFile, record)) {
    InitNotesCtl(record);
    ScopedCatalogueCursor cursor(BibleCtl.get());
    if (BibleCtl->FindModule(abbreviation)) {
      record.Title = BibleCtl->GetModuleTitle();
      record.AssociatedBibleVersion = BibleCtl->GetModuleAssociatedBibleVersion();
      record.ModuleCode = BibleCtl->GetModuleCode();
    }
    record.ModuleAbr = abbreviation;
  }
  namespace VF = VersionFormat;
  TDBControl header;
  // Clears the header first, so that fields not set below have defined contents.
  header.VersionClear();
  header.FVersionExt.moduleAbr = record.ModuleAbr;
  // A note set has one font, which serves as both the proportional and the fixed one.
  header.FVersionExt.fontName = record.Font;
  header.FVersionExt.fixedFontName = record.Font;
  header.FVersionExt.associatedBible = record.AssociatedBibleVersion;
  header.FVersionExt.title = record.Title;
  header.FVersionExt.author = record.Author;
  header.FVersionExt.copyrightHolder = record.CopyRightHolder;
  header.FVersionExt.creator = record.Creator;
  header.FVersionExt.creationDatePlace = record.CreationDatePlace;
  header.FVersionExt.categories = record.Categories;
  header.SetStdInt(VF::kNoteIndex, record.ModuleNoteIndex);
  header.SetModuleCode(record.ModuleCode);
  header.SetStdByte(VF::kCodePage, record.CodePage);
  header.SetStdByte(VF::kStrongsFlag, record.StrongsNumbers ? 1 : 0);
  header.SetStdByte(VF::kFootnotesFlag, record.FootNotes ? 1 : 0);
  header.SetStdByte(VF::kAlternateFlag, record.Variants ? 1 : 0);
  header.SetStdByte(VF::kLanguageCode, record.Language);
  header.SetStdByte(VF::kReverseDisplay, record.ReverseDisplay ? 1 : 0);
  header.SetStdByte(VF::kCaseSensitive, record.CaseSensitive ? 1 : 0);
  header.SetStdByte(VF::kSmartScrolling, record.SmartScrolling ? 1 : 0);
  // Notes are numbered by Bible verse, so the header gets the verse count and the first verse of
  // the New Testament. Other types get 99997, the same value as the archive format's highest
  // note-file number.
  if (ModuleCodeToNoteType(record.ModuleCode) == NTS) {
    header.SetNumberOfVerses(31102);
    header.SetStdInt(VF::kFirstNTVerse, 23146);
  } else {
    header.SetNumberOfVerses(99997);
  }
  // The header is saved as two files in UDPath, Version.Dat and Version.Ext; both must reach the
  // module's "00" folder for the result to be true.
  if (!header.VersionSave(UDPath)) return false;
  bool result = false;
  const QString folder = GetPDADataPath() + abbreviation + QStringLiteral("00");
  if (PocketPC::CreateDirectory(folder)) {
    const bool dat =
        CopyLocalFile(UDPath + QStringLiteral("Version.Dat"), folder + QStringLiteral("\\Version.Dat"));
    const bool ext =
        CopyLocalFile(UDPath + QStringLiteral("Version.Ext"), folder + QStringLiteral("\\Version.Ext"));
    result = dat && ext;
  }
  (void)FileDelete(UDPath + QStringLiteral("Version.Dat"));
  (void)FileDelete(UDPath + QStringLiteral("Version.Ext"));
  return result;
}

bool TPDATransfer::CopyLocalFile(const QString& desktopFile, const QString& deviceFile) {
  // Unlike ReportCopyFailure this only reports and never asks, since its caller has no loop to
  // leave.
  if (PocketPC::CopyFileToDevice(desktopFile, deviceFile, progress)) return true;
  (void)ErrMsgRtn(kErrorPDACopyError, deviceFile);
  return false;
}

bool TPDATransfer::CopyFont(const QString& desktopFolder, const QString& fontName) {
  const QString file = fontName + QStringLiteral(".ttf");
  UpdateStatus(copyPrefix + QLatin1Char(' ') + desktopFolder + file);
  const QString fonts = GetPDAFontsPath();
  // A font of equal size and date is already in place, which spares sending a large file for each
  // module that uses it.
  if (PocketPC::CompareFileSizeAndDate(desktopFolder + file, fonts + file)) return true;
  if (!PocketPC::CreateDirectory(fonts)) {
    (void)ErrMsgRtn(kErrorPDADirectoryError, fonts);
    return false;
  }
  // Sent to the program folder first, so the old font stays untouched until the new one has
  // arrived completely; the final step is only a move on the device.
  const QString staged = GetPDAProgramPath() + file;
  if (!PocketPC::CopyFileToDevice(desktopFolder + file, staged, progress)) {
    (void)ErrMsgRtn(kErrorPDACopyError, desktopFolder + file);
    return false;
  }
  // A font in use cannot be deleted, but it can be moved aside.
  if (PocketPC::GetFileSize(fonts + file) > 0) {
    const QString aside = fonts + fontName + QStringLiteral(".Tmp");
    // Frees the name for the new font. Deleting the moved file may fail while it is in use, and
    // that is ignored.
    if (PocketPC::MoveFileOnDevice(fonts + file, aside)) (void)PocketPC::DeleteFileOnDevice(aside);
  }
  if (!PocketPC::MoveFileOnDevice(staged, fonts + file)) {
    (void)ErrMsgRtn(kErrorPDACopyError, fonts + file);
    (void)PocketPC::DeleteFileOnDevice(staged);
    return false;
  }
  return true;
}

bool TPDATransfer::CreateFontMapForPDAModule(const QString& desktopFolder, const QString& deviceFolder,
                                             const QString& fontFile) {
  const QString fontName = QFileInfo(fontFile).completeBaseName();
  // A failed font is no reason to stop if the user agrees: the map is then written all the same.
  // False makes CopyDirectory leave its loop.
  if (!CopyFont(desktopFolder, fontName) && !QueryMessage(kQueryPDAInstallError, desktopFolder + fontFile)) {
    return false;
  }
  const QString map = UDPath + QStringLiteral("Fonts.Map");
  // The map names the module's default font. There is one Fonts.Map per folder, so each further
  // font of a module is written to the same file name.
  const bool copied = SaveToFile({QStringLiteral("DefaultFont \"") + fontName + QLatin1Char('"')}, map) &&
                      PocketPC::CopyFileToDevice(map, deviceFolder + QStringLiteral("Fonts.Map"), progress);
  (void)FileDelete(map);
  if (!copied && !ReportCopyFailure(QStringLiteral("Fonts.Map"), QStringLiteral("Fonts.Map"))) return false;
  return true;
}

bool TPDATransfer::DeleteDirectory(const QString& abbreviation) {
  const QString data = GetPDADataPath();
  (void)PocketPC::DeleteFileOnDevice(data + abbreviation + QStringLiteral(".Map"));
  // The two wildcards stand for the folder number behind the abbreviation, as in "Abc00".
  QStringList entries;
  (void)PocketPC::ReadFilesOnDevice(data + abbreviation + QStringLiteral("??"), entries);
  bool result = true;
  for (const QString& entry : entries) {
    // A failed folder does not stop the others. The false result makes InstallModules keep the
    // module in its list of installed ones.
    if (entry.startsWith(QLatin1Char(' ')) && !DeleteDirectoryBinary(entry.trimmed())) result = false;
  }
  return result;
}

bool TPDATransfer::DeleteDirectoryBinary(const QString& folder) {
  const QString path = GetPDADataPath() + folder + QLatin1Char('\\');
  QStringList files;
  (void)PocketPC::ReadFilesOnDevice(path + QStringLiteral("*.*"), files);
  bool result = true;
  for (const QString& file : files) {
    // Subfolders are passed over; only files directly in the folder are deleted here.
    if (file.startsWith(QLatin1Char(' '))) continue;
    UpdateStatus(deletePrefix + QStringLiteral(": ") + path + file);
    if (!PocketPC::DeleteFileOnDevice(path + file)) {
      (void)ErrMsgRtn(kErrorPDADeleteError, path + file);
      result = false;
    }
  }
  // The folder is removed only after all its files are gone, so one failure is not followed by a
  // second message about the folder.
  if (result && !PocketPC::DeleteDirectoryOnDevice(path)) {
    (void)ErrMsgRtn(kErrorPDADeleteError, path);
    result = false;
  }
  return result;
}

QStringList TPDATransfer::DirectoryTree(const QString& deviceFolder) {
  QStringList files;
  QStringList names;
  UpdateStatus(deviceFolder + QStringLiteral("*.*"));
  (void)PocketPC::ReadFilesOnDevice(deviceFolder + QStringLiteral("*.*"), names);
  for (const QString& name : names) {
    if (name.startsWith(QLatin1Char(' '))) {
      // Descends into each folder and returns full device paths of files only; an empty folder
      // leaves no trace in the result.
      files += DirectoryTree(deviceFolder + name.trimmed() + QLatin1Char('\\'));
    } else {
      files.append(deviceFolder + name);
    }
  }
  files.sort(Qt::CaseInsensitive);
  return files;
}

// ---- Commands -----------------------------------------------------------------------

void TPDATransfer::InstallModules(const QStringList& modulesToInstall) {
  // The order matters: the library and dictionary are built and sent first, then modules no longer
  // wanted are deleted, which frees room before the new ones are copied.
  if (!ConnectWithPocketPC()) {
    PocketPC::Disconnect();
    return;
  }
  (void)CopyLibraryAndDictionary();
  QStringList keep = modulesToInstall;
  // The two system modules are never among the user's choices; without this line they would be
  // deleted right after being sent if the device lists them.
  keep << QStringLiteral("PPCDct") << QStringLiteral("PPCLib");
  // Runs backwards because removeAt shifts the later entries, which have been handled by then.
  for (int i = static_cast<int>(installedModules.size()) - 1; i >= 0; --i) {
    const QString abbreviation = installedModules[i];
    UpdateStatus(deletePrefix + QLatin1Char(' ') + abbreviation);
    // A module leaves the list only when its deletion succeeded, so the list keeps naming what may
    // still be on the device.
    if (IsInList(abbreviation, keep) < 0 && DeleteDirectory(abbreviation)) installedModules.removeAt(i);
  }
  for (const QString& abbreviation : modulesToInstall) {
    // The first module with a failure ends the installation, even if the user went on past single
    // files. Modules copied before it stay recorded.
    if (!CopyDirectory(abbreviation)) break;
    // An updated module is already in the list and must not appear twice.
    if (!IsModuleOnPDA(abbreviation)) {
      installedModules.append(abbreviation);
      installedModules.sort(Qt::CaseInsensitive);
    }
  }
  UpdateStatus(QString());
  PocketPC::Disconnect();
}

bool TPDATransfer::Uninstall() {
  if (!ConnectWithPocketPC() || IsProgramRunning()) {
    PocketPC::Disconnect();
    return false;
  }
  const QString data = GetPDADataPath();
  (void)PocketPC::DeleteDirectoryOnDevice(data + QStringLiteral("Bookmarks\\"));
  QStringList files = DirectoryTree(GetPDAProgramPath());
  // With an empty root the data path would not be an absolute one, so the data folder is searched
  // only when a root is known.
  if (!PDADataRoot().isEmpty()) files += DirectoryTree(data);
  files.sort(Qt::CaseInsensitive);
  for (const QString& file : files) {
    UpdateStatus(deletePrefix + QLatin1Char(' ') + file);
    (void)PocketPC::DeleteFileAndDirectoryOnDevice(file);
    // Derives the shortcut from the program's file name just as UpdateProgramFiles did when
    // creating it.
    const QString shortcut = ShortCutName(DeviceNameOf(file));
    if (!shortcut.isEmpty()) (void)PocketPC::DeleteFileOnDevice(PocketPC::GetShortCutNamePath(shortcut));
  }
  const QString fonts = GetPDAFontsPath();
  for (const char* font : {"QELGrk.ttf", "QELHeb.ttf", "Times New Roman.ttf"}) {
    (void)PocketPC::DeleteFontFileOnDevice(fonts + QLatin1String(font));
  }
  for (const QString& file : {kHelpShortcut, kHelpPage, QStringLiteral("\\Windows\\System.SR.dll")}) {
    (void)PocketPC::DeleteFileOnDevice(file);
  }
  UpdateStatus(QString());
  PocketPC::Disconnect();
  return true;
}

void TPDATransfer::GetLogs() {
  const QString userTag = QStringLiteral(" <") + SysGetUserName() + QLatin1Char('>');
  const bool connected = ConnectWithPocketPC();
  const QString logFile = UDPath + QStringLiteral("PPCError.Log");
  QStringList log;
  // Earlier logs are loaded first and the new ones appended, so the desktop file grows over
  // several calls.
  if (File_Exists(logFile)) (void)LoadFromFile(log, logFile);
  const QString data = GetPDADataPath();
  QStringList names;
  if (connected && !PDADataRoot().isEmpty()) {
    (void)PocketPC::ReadFilesOnDevice(data + QStringLiteral("Error*.*"), names);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const QString& name) { return name.startsWith(QLatin1Char(' ')); }),
                names.end());
    // Fetched along with the logs to show which modules the device had.
    names.append(QStringLiteral("Bible.Ini"));
  }
  const QString copy = UDPath + QStringLiteral("Error.Tmp");
  QStringList fetched;
  for (const QString& name : names) {
    UpdateStatus(data + name);
    QStringList lines;
    if (PocketPC::CopyFileFromDevice(data + name, copy) && LoadFromFile(lines, copy)) {
      // Each fetched file gets a heading with its name and the user, then a blank line and its
      // contents; a further blank line parts it from what came before.
      if (!log.isEmpty()) log.append(QString());
      log << name + userTag << QString();
      log += lines;
      // Only files both copied and read are noted here, and only these are deleted below; a log
      // that could not be fetched stays on the device.
      fetched.append(name);
    } else {
      SignalContinue(QStringLiteral("Pocket PC: Unable to Error Log Fle from device: ") + data + name);
    }
    (void)FileDelete(copy);
  }
  // Also runs without a connection; the startup log then receives just the logs kept from earlier
  // calls.
  for (const QString& line : log) StartupLog(line);
  if (!log.isEmpty()) (void)SaveToFile(log, logFile);
  // The device's own Bible.Ini stays; only the fetched logs go.
  for (const QString& name : fetched) {
    if (!SameName(name, QStringLiteral("Bible.Ini"))) (void)PocketPC::DeleteFileOnDevice(data + name);
  }
  UpdateStatus(QString());
  PocketPC::Disconnect();
}
