#include "shell/Startup.h"
#include "install/Language.h"

#include "display/Jaws.h"
#include "display/Markup.h"
#include "editor/Spell.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>

#include <QDate>

#include "core/ClpBrd.h"
#include "core/Common.h"
#include "core/Fonts.h"
#include "core/IoLib.h"
#include "core/MdiLink.h"
#include "core/MessageIds.h"
#include "core/MessageReads.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "core/StartupStatus.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"
#include "install/ArcInstall.h"
#include "install/ArcReader.h"
#include "install/PDASync.h"
#include "install/Restore.h"
#include "modules/BibleCtl.h"
#include "modules/BibleDat.h"
#include "modules/BibleFil.h"
#include "modules/Common.h"
#include "modules/DLLInit.h"
#include "modules/DLLNotes.h"
#include "modules/DictLib.h"
#include "modules/NotesCtl.h"
#include "platform/PathResolver.h"
#include "platform/ProgramEnvironment.h"
#include "platform/Seams.h"
#include "shell/Colours.h"
#include "shell/Configur.h"
#include "shell/Wine.h"
#include "study/Audio.h"

namespace {

TStartupWindow defaultStartupWindow;
TStartupWindow* startupWindow = nullptr;
TArchiveInstaller archiveInstaller;
const TSeamDeclaration windowSeam("Startup.startupWindow", startupWindow);
const TSeamDeclaration installerSeam("Startup.archiveInstaller", archiveInstaller);
TInstallServices installServices;
const TSeamDeclaration supplementarySeam("Startup.addSupplementaryMaterial",
                                         installServices.addSupplementaryMaterial);
const TSeamDeclaration copyMediumSeam("Startup.copyMediumToDisk", installServices.copyMediumToDisk);
const TSeamDeclaration deleteModuleSeam("Startup.deleteModule", installServices.deleteModule);
const TSeamDeclaration registerArchiveSeam("Startup.registerInstalledArchive",
                                           installServices.registerInstalledArchive);

// The bit map of a note set: one bit per verse of the standard canon.

const QString kInitialisation = QStringLiteral("Initialisation");

void ShowInitialisationBox(const QString& text, const QString& caption = kInitialisation) {
  (void)MessageBox(text, mtError, 0, caption);
}

// A path in the local form, with "." and ".." resolved, for comparisons.
QString CleanLocal(const QString& path) {
  return QDir::cleanPath(Platform::FromStoredPath(path.trimmed()));
}

bool LiesIn(const QString& path, const QString& folder) {
  if (folder.isEmpty()) return false;
  const QString root = CleanLocal(folder);
  return path.compare(root, Qt::CaseInsensitive) != 0 &&
         path.startsWith(root + QLatin1Char('/'), Qt::CaseInsensitive);
}

}  // namespace

// ---- The main window as phase 2 sees it ----------------------------------------

bool TStartupWindow::ConfigureUserSystem() {
  FConfigureCancelled = false;
  ConfigureUserSystemAccept(ConfigureUserSystemDefaults());
  return true;
}

void TStartupWindow::ShowCDOptions() {
  CDOptionAccept(CDOptionDefaults());
}

void SetArchiveInstaller(TArchiveInstaller installer) {
  archiveInstaller = std::move(installer);
}

TInstallServices& InstallServices() {
  return installServices;
}

void InstallStartupWindow(TStartupWindow* window) {
  startupWindow = window;
}

TStartupWindow& StartupWindow() {
  return startupWindow != nullptr ? *startupWindow : defaultStartupWindow;
}

// ---- Options ---------------------------------------------------------------------

void OptInit() {
  SetDefaultColours();
  SetDefaultFonts(-1);
  DefaultFontNames[0] = Opt.standardFontName;
  Opt.printerLeftMargin = 6;
  Opt.printerTopMargin = 6;
  Opt.printerLineSize = 65;
  Opt.printerPageSize = 59;
  Opt.printer = QStringLiteral("PRN");
  Opt.printerLineSpacing = 100;
  Opt.printerIndex = -1;
  DisplayFlags = 0;
  DefaultVersion = 0;
}

void InitialStartUp() {
  OptInit();
}

// ---- Phase 2 ---------------------------------------------------------------------

bool Loadmsgs() {
  const QString fileName = PathCombine(HDPath, QStringLiteral("Messages.") + Opt.language);
  int result = LoadMessages(fileName);
  if (result != lmLoaded) {
    if (result != lmFileCorrupt || Opt.language.compare(QLatin1String("Eng"), Qt::CaseInsensitive) == 0) {
      ShowInitialisationBox(QStringLiteral("Message File Corrupted: ") + fileName +
                            QStringLiteral(". Reinstall the program."));
    } else {
      Opt.language = QStringLiteral("Eng");
      ShowInitialisationBox(QStringLiteral("Message File Corrupted, using English Message File Instead."));
      const QString english = PathCombine(HDPath, QStringLiteral("Messages.Eng"));
      result = LoadMessages(english);
      if (result != lmLoaded) {
        ShowInitialisationBox(QStringLiteral("Unable to Load Message File: ") + english);
        if (result == lmFileCorrupt) {
          ShowInitialisationBox(QStringLiteral("English Message File Corrupted: ") + english +
                                QStringLiteral(". Reinstall the program."));
        }
      }
    }
  }
  if (!IsMessageFileLoaded()) return false;
  (void)GetMessage(kControl);
  const QString revision = GetMessage(0);
  const QString maps = GetMessage(0);
  const QString webHelp = GetMessage(0);
  ClearExcessMessageLines();
  if (!revision.contains(QLatin1String(kMessageRevision))) {
    ShowInitialisationBox(
        QStringLiteral("Wrong Revision of Message File, Requires ") + QLatin1String(kMessageRevision),
        kInitialisation + QStringLiteral(" <") + revision + QStringLiteral(">"));
    return false;
  }
  MapsModuleAbbreviation = maps;
  WebHelpBaseAddress = webHelp;
  return true;
}

bool IsInsideProgramFolders(const QString& path) {
  const QString local = CleanLocal(path);
  if (!QDir::isAbsolutePath(local)) return false;
  return LiesIn(local, HDPath) || LiesIn(local, SDPath) || LiesIn(local, UDPath);
}

void BldMsg() {
  const QString listFile = UDPath + QStringLiteral("Setup.Del");
  if (File_Exists(listFile)) {
    QStringList lines;
    if (LoadFromFileEx(lines, listFile)) {
      for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i) {
        const QString line = lines[i].trimmed();
        bool done = false;
        if (line.isEmpty()) {
          done = true;
        } else if (!IsInsideProgramFolders(line)) {
          // The list comes from an installer; it may name only the program's
          // own files.
          StartupLog(QStringLiteral("BldMsg: Deletion outside the program folders refused <") + line +
                     QStringLiteral(">"));
          done = true;
        } else if (line.contains(QLatin1Char('*'))) {
          done = FilesDelete(line);
        } else {
          done = FileDelete(line);
        }
        if (done) lines.removeAt(i);
      }
      if (lines.isEmpty()) {
        (void)FileDelete(listFile);
      } else {
        (void)SaveToFile(lines, listFile);
      }
    }
  }
  if (!HDPath.isEmpty()) (void)FilesDelete(HDPath + QStringLiteral("Desktop_.90?"));
}

QString CatalogueStamp() {
  return ProgramVersion + QLatin1Char(' ') + ProgramDate + QStringLiteral(" <") + SysGetComputerName() +
         QStringLiteral(">");
}

// ---- The catalogue's defaults -------------------------------------------------------

void NtsInit() {
  if (!BibleCtl) return;
  for (uint8_t type = GRK; type <= VSN; ++type) BibleCtl->SetModuleDefault(type, 0);
}

// ---- Languages -----------------------------------------------------------------------

namespace {

// The languages this installation can run in: the message files in the
// program folder ("Messages." + code).
QStringList InstalledLanguages() {
  QStringList names;
  GetFileNames(PathCombine(HDPath, QStringLiteral("Messages.*")), names);
  QStringList codes;
  for (const QString& name : names) {
    const QString code = QFileInfo(name).suffix();
    if (code.size() == 3 && !codes.contains(code, Qt::CaseInsensitive)) codes << code;
  }
  return codes;
}

// The language form: none found ends the start; one is taken; with more the
// user chooses.
bool ChooseLanguage() {
  const QStringList languages = InstalledLanguages();
  if (languages.isEmpty()) {
    ShowInitialisationBox(QStringLiteral("No message file was found: ") +
                          PathCombine(HDPath, QStringLiteral("Messages.Eng")) +
                          QStringLiteral(". Reinstall the program."));
    StartupWindow().FStartupAborted = true;  // told; no second box
    return false;
  }
  int chosen = 0;
  if (languages.size() > 1) chosen = StartupWindow().ChooseLanguage(languages);
  if (chosen < 0 || chosen >= languages.size()) return false;
  Opt.language = languages[chosen];
  // The installer texts of the language (product name and title, advice
  // after failed writes) when the installation has them.
  (void)LoadInstalledTexts();
  return true;
}

// A desktop the start can load: a non-empty ".Usr" file in the user data
// folder's Desktops folder. (The template's copy in the user data folder is
// made before the first desktop is saved, so it proves nothing.)
bool DesktopExists() {
  QStringList names;
  GetFileNames(UDPath + QStringLiteral("Desktops") + PathDelimiter + QStringLiteral("*.Usr"), names);
  return std::any_of(names.cbegin(), names.cend(), [](const QString& name) {
    return QFileInfo(UDPath + QStringLiteral("Desktops") + PathDelimiter + QFileInfo(name).fileName())
               .size() > 0;
  });
}

}  // namespace

// ---- Phase 2 ---------------------------------------------------------------------

int PStartUp() {
  TStartupWindow& window = StartupWindow();
  if (!ChooseLanguage()) return kStartupFailed;
  if (!Directory_Exists(UDPath)) {
    // A first start, with or without administrator rights: the user data
    // folder is made here and the start goes on.
    if (!MakeDir(UDPath)) {
      SignalContinue(QStringLiteral("Startup.PStartup: Directory <") + UDPath +
                     QStringLiteral("> Does not exist."));
      window.FStartupAborted = true;
      return kStartupFailed;
    }
    StartupLog(QStringLiteral("Startup.PStartup: Directory <") + UDPath + QStringLiteral("> created"));
  }
  if (!DesktopExists()) {
    // The template's copy without a desktop: a run ended while it saved its
    // first desktop. A first start needs no word.
    if (File_Exists(UDPath + QStringLiteral("Desktop.Idt"))) {
      SignalContinueWarning(QStringLiteral("Startup.PStartup: No desktop was found in <") + UDPath +
                            QStringLiteral("Desktops>; the default desktop is shown."));
    }
    window.RestoreDefaultDesktop(false);
  }
  if (!WinInit()) return kStartupFailed;
  const int result = QelInit();
  if (result == kStartupOk) window.ClearLastSearchText();
  NtsInit();
  return result;
}

bool WinInit() {
  TStartupWindow& window = StartupWindow();
  SetUpSystemHelpPath();
  if (!Loadmsgs()) return false;
  InitialStartupStatus();
  // The early load of the last desktop must not change the options.
  const TOpt saved = Opt;
  window.EnvDeskTopSetUpEarly();
  Opt = saved;
  BldMsg();
  if (ShowSplashMenu() && !window.ShowAgreement()) window.FStartupAborted = true;
  if (window.FStartupAborted) return false;
  const int result = SetupWin();
  window.FShowOldModuleMessage = true;
  return result == 1;
}

namespace {

// The catalogue saved and loaded again after a change at start, then the
// text modules brought into the user data folder.
void SaveAndReloadCatalogue() {
  (void)BibleCtl->FileSave(UDPath);
  BibleCtl->FileLoad(UDPath);
  MoveTextFilesToUserDirectory();
}

// The Bibles and note sets the catalogue holds: those a desktop selects by
// name, and which get a tab.
QStringList CataloguedBiblesAndNotes() {
  QStringList names;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  TModuleHandle handle = kNoModuleHandle;
  while (BibleCtl->GetNextModuleHandle(handle)) {
    const uint8_t type = BibleCtl->GetModuleNoteType();
    if ((type == VSN || type == NTS) && !IsInstallationModule(BibleCtl->GetModuleAbr()))
      names << BibleCtl->GetModuleAbr();
  }
  return names;
}

// A desktop saved before a Bible or note set was catalogued does not name
// it, so nothing would select it: one the rebuild found beyond the reader's
// previous catalogue is offered in every desktop of this run, as a module
// added from a medium is. Without a previous catalogue (a first start, or
// its files gone) nothing tells a new module from one the reader left out.
void OfferModulesNewToTheReader(const QStringList& before) {
  if (before.isEmpty()) return;
  for (const QString& name : CataloguedBiblesAndNotes()) {
    const bool known = std::any_of(before.begin(), before.end(),
                                   [&name](const QString& old) { return CompareModuleAbr(old, name) == 0; });
    if (known) continue;
    StartupLog(QStringLiteral("  New to the reader's catalogue, offered in every desktop: ") + name);
    NoteAddedModule(name);
  }
}

}  // namespace

int SetupWin() {
  TStartupWindow& window = StartupWindow();
  // Taken before a rebuild empties the catalogue.
  const QStringList catalogued = CataloguedBiblesAndNotes();
  if (IsSharePathUpdated(UDPath)) BibleCtl->DeleteControlFile();
  const QString stamp = CatalogueStamp();
  bool copyMedium = false;
  if (BibleCtl->GetControlFileExists()) {
    // The quick check: the catalogue is this program's and computer's.
    if (BibleCtl->GetPgm() != stamp) BibleCtl->SetPgm(stamp);
    const bool archivesLoaded = AutoLoadModule(false) > 0;
    if (RegisterAudioBibleOnDisk() || archivesLoaded) SaveAndReloadCatalogue();
  } else {
    if (IsAdministrator() || Userlevel(1)) {
      if (!window.ConfigureUserSystem() || window.FConfigureCancelled) return 0;
      ReconfigureSharedPath();
    } else {
      if (CDPath.isEmpty()) InitialBibleCtl();
    }
    // The scan does not find the generated system library and dictionary as
    // modules: a new catalogue has them only when they are built again, for
    // an administrator's start as for anyone's.
    IniRegistryWrite(QStringLiteral("RebuildSystemLibrary"), QStringLiteral("1"));
    IniRegistryWrite(QStringLiteral("RebuildSystemDictionary"), QStringLiteral("1"));
    if (ScreenReader()) window.ShowScreenReaderReadMe();
    BldDir();
    BibleCtl->DeleteControlFile();
    const int screenWidth = window.ScreenWidthPixels();
    if (screenWidth < 1024) {
      (void)ErrMsgRtn(kWarningScreenResolution,
                      ScreenCharacteristicsText() + QStringLiteral("Screen width=") +
                          QString::number(screenWidth) + QStringLiteral(" (SetUpWin)"));
    }
    BibleCtl->SetCdRomPath(CDPath);
    BibleCtl->SetCdDate(GetCdRomDate());
    BibleCtl->SetCdType(GetCDRomType());
    BibleCtl->SetHardDiskPath(HDPath);
    BibleCtl->SetSharedHardDiskPath(SDPath);
    BibleCtl->SetUserHardDiskPath(UDPath);
    BibleCtl->SetPgm(stamp);
    BibleCtl->SetSystemInfo();
    if (InstallSupplementryCDMaterial) {
      if (installServices.addSupplementaryMaterial) installServices.addSupplementaryMaterial();
      InstallSupplementryCDMaterial = false;
    }
    (void)GetModuleInfo();
    if (!CDPath.isEmpty()) BibleCtl->DeleteInactiveEntries();
    {
      ScopedCatalogueCursor cursor(BibleCtl.get());
      if (BibleCtl->FindModule(QStringLiteral("Notes")) && BibleCtl->GetModuleTitle().isEmpty()) {
        BibleCtl->SetModuleTitle(QStringLiteral("My Personal Notes"));
      }
    }
    BibleCtl->SetAlternateTitles();
    ProcessKeldarChain();
    (void)AutoLoadModule(false);
    InstallLatinParser();
    InstallPocketPC();
    InstallAudioBible();
    AudioBibleStartupLog();
    SaveAndReloadCatalogue();
    OfferModulesNewToTheReader(catalogued);
    UserIniLog(QStringLiteral("IniFile"));
    if (BibleCtl->GetModuleTSK() == -1) (void)ErrMsgRtn(kErrorCrossReferences);
    copyMedium = !CDPath.isEmpty() && !File_Exists(CDPath + QStringLiteral("filechk.idx")) && InstallQelCD2HD;
    BibleWinLog(HDPath + QStringLiteral("Bible.Win After Install or Reset"));
    (void)CopySharedPathDate(SDPath, UDPath);
  }
  if (IsJawsScreenReader()) (void)SetupJawsClasses(QStringLiteral("Qel"));
  // The scan leaves modules open; the engine starts with none.
  ShutDownAllDatabases();
  FinalClpBrd();
  if (copyMedium && installServices.copyMediumToDisk) {
    installServices.copyMediumToDisk();
    BibleWinLog(HDPath + QStringLiteral("Bible.Win After CD Copy"));
  }
  BuildSystemDictionaryAndLibrary();
  if (IsWine()) WineInstallGreekHebrewFont();
  ShutDownAllDatabases();
  FinalClpBrd();
  return 1;
}

void CreateAnnotatedTextControlSet() {
  if (!BibleCtl || UDPath.isEmpty()) return;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  if (BibleCtl->FindModule(kAnnotationsModule)) return;
  TNoteControl record;
  InitializeNoteControl(record, kAnnotationsModule, mcNotes);
  record.Title = kAnnotationsTitle;
  BldNote(kAnnotationsModule, 80, UDPath);
  if (!BibleCtl->AddModuleFromNoteControlData(record, UDPath + kAnnotationsModule)) return;
  BibleCtl->SetModuleSelected(false);
  (void)SaveNotesCtl(BibleCtl->GetModuleNoteControlFile(NTS), record);
}

void BldDir() {
  BldNote(QStringLiteral("Notes"), 80, UDPath);
  const QString control = UDPath + QStringLiteral("Notes00") + PathDelimiter + QStringLiteral("v03000");
  if (!File_Exists(control)) {
    TNoteControl record;
    record.ModuleAbr = QStringLiteral("Notes");
    InitNotesCtl(record);
    (void)SaveNotesCtl(control, record);
  }
  if (HDPath.isEmpty()) return;
  auto remove = [](const QString& folder) { (void)DirectoryDelete(HDPath + folder, false); };
  for (int n = 0; n <= 30; n += 3) remove(QStringLiteral("2topic%1").arg(n, 2, 10, QLatin1Char('0')));
  for (const char* folder : {"2greek00", "2greek03", "2hebre00", "2hebre03", "2hebre06"})
    remove(QLatin1String(folder));
  for (int n = 0; n <= 28; ++n) remove(QStringLiteral("2image%1").arg(n, 2, 10, QLatin1Char('0')));
}

namespace {

// yyyymm of a date written yyyymmdd (or yyyy/mm/dd); -1 when it is none.
int YearMonth(const QString& date) {
  QString digits = date;
  digits.remove(QLatin1Char('/'));
  bool ok = false;
  const int value = digits.left(8).toInt(&ok);
  return ok ? value / 100 : -1;
}

}  // namespace

void ShowOldModuleMessage() {
  const QDate today = QDate::currentDate();
  const int now = today.year() * 100 + today.month();
  const QString programFile =
      ProgramArgument(0).isEmpty() ? HDPath + QStringLiteral("Qel.Exe") : ProgramArgument(0);
  const int programLimit = YearMonth(FileCreationDate(programFile)) + 500;
  const QString cdDate = BibleCtl ? BibleCtl->GetCDDate() : QString();
  int cdLimit = YearMonth(cdDate);
  cdLimit = cdLimit < 0 ? now : cdLimit + 500;
  if (cdLimit < 198800) cdLimit = now;
  const TMdiLink* main = MdiForm();
  const int runNumber = main != nullptr ? main->FRunNumber : 0;
  const bool unsupported = IsUnsupportedWindows();
  if (((programLimit < now || cdLimit < now) && runNumber % 20 == 0) || unsupported) {
    const QString title = QStringLiteral("CD Date: ") + cdDate + QStringLiteral(" <") + CDPath +
                          QStringLiteral("> ") + QStringLiteral("System Date: ") +
                          today.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral(" Qel.Exe ") +
                          ProgramDate + QStringLiteral(" <") + HDPath + QStringLiteral("> ");
    QStringList lines;
    GetMessageList(unsupported ? kWarningUnsupportedWindowsVersion : kWarningObsoleteProgram, lines);
    StartupWindow().ShowText(title, lines);
  }
  ProgressFormStatus(QString());
}

// ---- Quiet-time diary ------------------------------------------------------------

bool IsQuietTimeDiary(uint8_t noteType, int32_t index) {
  if (!BibleCtl) return false;
  const QString name = BibleCtl->Name(noteType, index);
  return !name.isEmpty() && name.left(8).compare(QLatin1String("QT_Diary"), Qt::CaseInsensitive) == 0;
}

// ---- Module discovery ------------------------------------------------------------

namespace {

// The two-digit group numbers a note set's folders end in.
const QStringList kNoteFolderNumbers = {QStringLiteral("00"), QStringLiteral("01"), QStringLiteral("02"),
                                        QStringLiteral("03"), QStringLiteral("06"), QStringLiteral("09"),
                                        QStringLiteral("12"), QStringLiteral("15"), QStringLiteral("18"),
                                        QStringLiteral("21"), QStringLiteral("24"), QStringLiteral("27"),
                                        QStringLiteral("30"), QStringLiteral("32")};

QString EntryName(const QString& entry) {
  return entry.mid(1);
}
bool IsFolderEntry(const QString& entry) {
  return entry.startsWith(QLatin1Char('1'));
}
bool IsMapEntry(const QString& entry) {
  return entry.startsWith(QLatin1Char('2'));
}

bool FolderIsEmpty(const QString& folder) {
  return Directory_Exists(folder) && DirectoryEmpty(folder);
}

void LogEntries(const QStringList& entries) {
  for (const QString& entry : entries) {
    StartupLog((IsMapEntry(entry) ? QStringLiteral("  Lst: File: ") : QStringLiteral("  Lst: Dir: ")) +
               EntryName(entry));
  }
}

// The generated system dictionary and library are rebuilt, never moved.
bool IsGeneratedModule(const QString& abbreviation) {
  return CompareModuleAbr(abbreviation, QStringLiteral("SysDct")) == 0 ||
         CompareModuleAbr(abbreviation, QStringLiteral("SysLib")) == 0;
}

// The language of the header scanned last, for CheckUpdate.
int32_t scannedLanguage = kUndefinedLanguage;

// The pseudo modules of the catalogue: programs and viewers outside it.
struct TPseudoModule {
  const char* abbreviation;
  uint8_t noteType;
  uint8_t moduleCode;
  const char* title;
};
const TPseudoModule kPseudoModules[] = {
    {"Image", IMG, mcImage, "Images for Notes"},      {"MMPLAYER", MMP, mcMMPlayer, "Multi Media Player"},
    {"SPLAYER", SMP, mcSPlayer, "Sound Player"},      {"EXPLORER", WE, mcExplorer, "Windows Explorer"},
    {"DOCUMENT", DOC, mcDocument, "Document Reader"},
};

// Registers a pseudo module (database code 3, virtual).
void AddVirtualModule(const QString& abbreviation, uint8_t noteType, uint8_t code, const QString& title) {
  if (!BibleCtl->AddModuleWithNoteType(abbreviation, noteType)) return;
  BibleCtl->SetModuleCode(code);
  BibleCtl->SetModuleDBCode(3);
  BibleCtl->SetModuleTitle(title);
}

}  // namespace

int GetModuleInfo() {
  ScopedProgressLevel progress(7, HDPath);
  StartupLog(QString());
  StartupLog(QStringLiteral(">>>> Starting Phase 2 of Setup at ") +
             QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral(" for ") +
             ProgramVersion + QLatin1Char(' ') + ProgramDate + QStringLiteral(" (") + SysGetAccountType() +
             QStringLiteral(") <<<<"));
  StartupLog(QString());
  InitialJaws(1);
  if (IsJawsScreenReader()) (void)SetupJawsClasses(QStringLiteral("Qel"));
  if (!CDPath.isEmpty()) StartupWindow().ShowCDOptions();
  QStringList scanList;
  if (Directory_Exists(SDPath)) scanList << UnMakePath(SDPath);
  scanList << UnMakePath(HDPath);
  if (CompareFileName(UDPath, HDPath) != 0) scanList << UnMakePath(UDPath);
  GetReferenceWorks(scanList);
  if (!CDPath.isEmpty()) {
    for (int entry = 1; entry <= std::min(CDPathCount, kCDGroupCount); ++entry) {
      if (!CDGroupFolders[entry].isEmpty()) scanList << UnMakePath(MakePath(CDPath) + CDGroupFolders[entry]);
    }
  }
  for (bool first = true; !scanList.isEmpty(); first = false) {
    GetDirectoryContents(scanList, first);
    scanList.removeFirst();
  }
  {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    for (const TPseudoModule& module : kPseudoModules) {
      AddVirtualModule(QLatin1String(module.abbreviation), module.noteType, module.moduleCode,
                       QLatin1String(module.title));
      StartupLog(QStringLiteral("  Dummy-2: Module Added to Bible.Win ") +
                 QLatin1String(module.abbreviation));
    }
  }
  CopyBibleLandStories();
  StartupWindow().ShowSetupReadMe();
  return 1;
}

void GetReferenceWorks(QStringList& scanList) {
  (void)SysSetErrorMode(true);
  for (QString folder : LoadAdditionalQELDirectories()) {
    folder = UnMakePath(folder);
    ProgressFormStatus(folder);
    if (Directory_Exists(folder)) {
      StartupLog(QStringLiteral("QelRefWk - Path to Scan: ") + folder);
      scanList << folder;
    } else {
      StartupLog(QStringLiteral("QelRefWk - Path not found: ") + folder);
    }
  }
  // A "qelrefwk" folder at the root of any mounted volume holds reference
  // works too.
  for (const QString& root : Platform::CurrentProgramEnvironment().MountedVolumes()) {
    const QString folder = Platform::ResolvePath(root + QStringLiteral("qelrefwk"));
    if (Directory_Exists(folder)) {
      StartupLog(QStringLiteral("QelRefWk - Path to Scan: ") + folder);
      scanList << folder;
    }
  }
  (void)SysSetErrorMode(false);
}

bool CheckDirectories(QStringList& entries, QString& name, int step, int highest) {
  bool removed = false;
  for (int n = 0; n <= highest; n += step) {
    const QString number = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    for (int i = 0; i < entries.size(); ++i) {
      QString candidate = name;
      const qsizetype wild = candidate.indexOf(QStringLiteral("???"));
      const QString entry = EntryName(entries[i]);
      if (wild >= 0 && entry.size() >= wild + 3) candidate.replace(wild, 3, entry.mid(wild, 3));
      if (entry.compare(candidate + number, Qt::CaseInsensitive) == 0) {
        name = candidate;
        entries.removeAt(i);
        removed = true;
        break;
      }
    }
  }
  return removed;
}

bool CheckDBFiles(const QStringList& entries, const QString& name, QChar kind) {
  for (const QString& entry : entries) {
    if (entry.compare(QString(kind) + name, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

namespace {

// The folder's sub-folders ('1' + name) and note map files ('2' + name without
// extension), sorted. Empty sub-folders are deleted on the way; other files
// are left out.
QStringList ReadFolderEntries(const QString& folder) {
  QStringList entries;
  const QDir dir(folder);
  for (const QFileInfo& info :
       dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden)) {
    const QString name = info.fileName();
    if (name.startsWith(QLatin1Char('.'))) continue;
    if (info.isDir()) {
      if (FolderIsEmpty(info.filePath()) && DirectoryDelete(info.filePath(), false)) {
        StartupLog(QStringLiteral("  Dir: Dir Dropped: ") + info.filePath());
      } else {
        entries << QLatin1Char('1') + name;
      }
    } else if (info.suffix().compare(QLatin1String("Map"), Qt::CaseInsensitive) != 0) {
      StartupLog(QStringLiteral("  Dir: File-2 Dropped: ") + name);
    } else if (name.compare(QLatin1String("Paragrap.Map"), Qt::CaseInsensitive) == 0) {
      StartupLog(QStringLiteral("  Dir: File-1 Dropped: ") + name);
    } else {
      entries << QLatin1Char('2') + info.completeBaseName();
    }
  }
  SortFileNames(entries);
  StartupLog(QStringLiteral("  Sorted Directory Contents"));
  LogEntries(entries);
  return entries;
}

void DropEmptyFolders(QStringList& entries, const QString& prefix) {
  StartupLog(QStringLiteral("  Empty Directories Ignored"));
  for (int i = static_cast<int>(entries.size()) - 1; i >= 0; --i) {
    if (!IsFolderEntry(entries[i]) || !FolderIsEmpty(prefix + EntryName(entries[i]))) continue;
    StartupLog(QStringLiteral("  Ignored: Dir: ") + EntryName(entries[i]));
    (void)DirectoryDelete(prefix + EntryName(entries[i]), true);
    entries.removeAt(i);
  }
}

// A folder of ours is a note set's group folder or holds a module's Text.Dat.
void DropForeignFolders(QStringList& entries, const QString& prefix) {
  StartupLog(QStringLiteral("  Non-Qel Directories Ignored"));
  for (int i = static_cast<int>(entries.size()) - 1; i >= 0; --i) {
    if (!IsFolderEntry(entries[i])) continue;
    const QString name = EntryName(entries[i]);
    if (kNoteFolderNumbers.contains(name.right(2)) ||
        File_Exists(prefix + name + PathDelimiter + QStringLiteral("Text.Dat"))) {
      continue;
    }
    StartupLog(QStringLiteral("  Ignored: Non-Qel Dir: ") + name);
    entries.removeAt(i);
  }
}

// The group folders of the note sets whose map files are listed.
void DropNoteGroupFolders(QStringList& entries) {
  StartupLog(QStringLiteral("  Checking Old Style Notes"));
  for (int i = static_cast<int>(entries.size()) - 1; i >= 0; --i) {
    if (i >= entries.size()) continue;
    if (IsFolderEntry(entries[i])) break;
    QString name = EntryName(entries[i]);
    (void)CheckDirectories(entries, name, 3, 30);
  }
  StartupLog(QStringLiteral("  Purged Directory Contents of extraneous Note Directories"));
  LogEntries(entries);
}

// A map file with a folder of the same name gives way to the folder.
void DropMapsOfFolders(QStringList& entries) {
  StartupLog(QStringLiteral("  Delete Map Files if a Directory exists for them"));
  for (int i = static_cast<int>(entries.size()) - 1; i >= 0; --i) {
    if (!IsMapEntry(entries[i]) || !CheckDBFiles(entries, EntryName(entries[i]), QLatin1Char('1'))) continue;
    StartupLog(QStringLiteral("  Map: Directory ignored, Note Map File Exists ") + EntryName(entries[i]));
    entries.removeAt(i);
  }
}

// A compiled module's folder, read through its Version.Dat. False for an
// uncertified module, which is left as it is.
bool RegisterCompiledModule(const TDBControl& header, const QString& path, const QString& name,
                            bool firstFolder) {
  const QString abbreviation = header.ModuleAbr();
  const int32_t errors = header.StdInt(VersionFormat::kErrorCount);
  if (!QualityCheck(errors)) {
    (void)MessageBox(QStringLiteral("Uncertified module ") + path + QStringLiteral(" contains ") +
                         QString::number(errors) + QStringLiteral(" compile errors.") +
                         QStringLiteral(" Complain to the provider of this module.") +
                         QStringLiteral(" The modules published with this program are certified."),
                     mtWarning, 0, QStringLiteral("Compiled Module"));
    return false;
  }
  {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    if (BibleCtl->FindModule(abbreviation) && BibleCtl->GetModuleCDPath().isEmpty()) {
      BibleCtl->SetModuleCDPath(path);
      StartupLog(QStringLiteral("  Vsn8: ModuleCDPath: ") + abbreviation);
    }
  }
  const int format = header.StdByte(VersionFormat::kVersionId);
  if (format == 8) {
    scannedLanguage = header.StdByte(VersionFormat::kLanguageCode);
    QString updatePath;
    const int result = CheckUpdate(abbreviation, path, updatePath);
    if ((result == cuUpToDate || result == cuUpdateFailed) && !firstFolder) {
      StartupLog(QStringLiteral("  Vsn8: Version not added, already exists in Bible.Win ") + name);
    } else {
      StartupLog(QStringLiteral("  Vsn8:  Version added to Bible.Win ") + name + QLatin1Char(' ') +
                 QString::number(result) + QStringLiteral("Update Path: ") + updatePath);
      ScopedCatalogueCursor cursor(BibleCtl.get());
      if (BibleCtl->AddModuleFromVersionData(header, updatePath)) {
        if (result == cuUpdated) BibleCtl->SetModuleCDPath(path);
        (void)FontLoad(BibleCtl->GetModulePath());
      }
    }
  } else if (format >= 9) {
    StartupLog(QStringLiteral("  Vsn8: Ignored corrupted Version.Dat file for ") + name);
  }
  return true;
}

// Whether the file begins with a note header: a note file, which no notes
// control file (key=value lines) ever does.
bool IsNoteFile(const QString& path) {
  QStringList lines;
  if (!LoadFromFile(lines, path) || lines.isEmpty()) return false;
  QString first = lines.first();
  return IsHeader(first);
}

// A note set's folder, read through its notes control file.
void RegisterNoteFolder(const QString& path, const QString& name) {
  TNoteControl record;
  bool loaded = false;
  for (const char* file : {"T03000", "G03000", "H03000"}) {
    InitNotesCtl(record);
    const QString control = path + PathDelimiter + QLatin1String(file);
    // A control file names its module. Group folder 03 of a set of more
    // than 3000 topics holds a note file of that name: the reader's notes,
    // not a damaged control file to report, and read as one it would give
    // nothing but defaults, a module without a name.
    if (File_Exists(control) && !IsNoteFile(control) && LoadNotesCtl(control, record) &&
        !record.ModuleAbr.isEmpty()) {
      loaded = true;
      break;
    }
  }
  if (!loaded) {
    StartupLog(QStringLiteral("  Vsn: No Notes Control File. Unknown Directory Ignored ") + name);
    return;
  }
  bool known = false;
  {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    known = BibleCtl->FindModule(record.ModuleAbr);
    if (!known) {
      StartupLog(QStringLiteral("  Vsn: Processing Notes Control for Topics: ") + record.ModuleAbr);
      (void)BibleCtl->AddModuleFromNoteControlData(record, path);
    }
  }
  if (known) {
    StartupLog(QStringLiteral("  Vsn: Module already exists and not added: ") + record.ModuleAbr);
  } else if (CompareModuleAbr(record.ModuleAbr.chopped(std::min<qsizetype>(2, record.ModuleAbr.size())),
                              name.chopped(std::min<qsizetype>(2, name.size()))) != 0) {
    StartupLog(QStringLiteral("  Vsn: Notes Control ModuleAbr does not match directory: ") +
               record.ModuleAbr + QLatin1Char(' ') + name);
  }
}

// Registers the module of each folder and takes its entry off the list; an
// uncertified module's entry stays.
void RegisterModuleFolders(QStringList& entries, const QString& prefix, bool firstFolder) {
  StartupLog(QStringLiteral("  Check Directories"));
  for (int i = static_cast<int>(entries.size()) - 1; i >= 0; --i) {
    if (!IsFolderEntry(entries[i])) continue;
    const QString name = EntryName(entries[i]);
    const QString path = prefix + name;
    ProgressFormStatus(path);
    TDBControl header;
    if (header.VersionLoad(path + PathDelimiter, path + PathDelimiter)) {
      if (!RegisterCompiledModule(header, path, name, firstFolder)) continue;
    } else if (name.endsWith(QLatin1String("00"))) {
      StartupLog(QStringLiteral("  Vsn5b: Obsolete Version 5 or Unknown Directory Ignored ") + name);
      (void)DirectoryDelete(path, false);
    } else {
      RegisterNoteFolder(path, name);
    }
    entries.removeAt(i);
  }
}

// A note map file: a notes module in the catalogue, with the facts of its
// notes control file where it has one.
void RegisterMapFile(const QString& prefix, const QString& name, bool firstFolder) {
  const QString path = prefix + name;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  if (BibleCtl->FindModule(name) && BibleCtl->GetModuleCDPath().isEmpty()) {
    BibleCtl->SetModuleCDPath(path);
    if (!BibleCtl->GetModuleCDPath().isEmpty()) StartupLog(QStringLiteral("  Map: ModuleCDPath: ") + path);
  }
  const bool active = BibleCtl->FindActiveModule(name);
  if (active && !firstFolder) return;
  ProgressFormStatus(path);
  if (!BibleCtl->AddModuleWithNoteType(name, NTS)) return;
  StartupLog(QStringLiteral("  Map:  Note Added to Bible.Win ") + name);
  BibleCtl->SetModuleCode(name.left(3).compare(QLatin1String("TSK"), Qt::CaseInsensitive) == 0 ? mcXrefs
                                                                                               : mcNotes);
  BibleCtl->SetModuleCodePage(0);
  BibleCtl->SetModuleIndex(0);
  if (IsInstallationModule(name)) {
    BibleCtl->SetModuleDBCode(1);
    BibleCtl->SetModuleTitle(QStringLiteral("Install Files - DO NOT ACCESS"));
    BibleCtl->SetModulePath(prefix + name.mid(1));
  } else {
    BibleCtl->SetModuleDBCode(0);
    BibleCtl->SetModulePath(path);
    TNoteControl record;
    record.ModuleAbr = name;
    InitNotesCtl(record);
    const QString control = BibleCtl->GetModuleNoteControlFile(NTS);
    if (File_Exists(control) && LoadNotesCtl(control, record)) {
      StartupLog(QStringLiteral("  Map: Processing Notes Control for Notes: ") + name);
      (void)BibleCtl->AddModuleFromNoteControlData(record, path);
    } else {
      BibleCtl->SetModuleDate(BibleCtl->GetModuleLastAccessDate(NTS, BibleCtl->GetModuleNotePtr()));
    }
  }
}

void RegisterMapFiles(const QStringList& entries, const QString& prefix, bool firstFolder) {
  StartupLog(QStringLiteral("  Process Map Files"));
  for (const QString& entry : entries) {
    if (IsFolderEntry(entry)) {
      StartupLog(QStringLiteral("  Map: Directory Dropped ") + EntryName(entry));
      continue;
    }
    RegisterMapFile(prefix, EntryName(entry), firstFolder);
  }
}

}  // namespace

void GetDirectoryContents(QStringList& scanList, bool firstFolder) {
  QString folder = scanList.first();
  ProgressFormStatus(folder);
  StartupLog(QStringLiteral("**Processing ") + folder);
  if (folder.size() > 2) folder = UnMakePath(Platform::ResolvePath(folder));
  const QString prefix = folder + PathDelimiter;

  QStringList entries = ReadFolderEntries(folder);
  DropEmptyFolders(entries, prefix);
  DropForeignFolders(entries, prefix);
  DropNoteGroupFolders(entries);
  DropMapsOfFolders(entries);
  RegisterModuleFolders(entries, prefix, firstFolder);
  RegisterMapFiles(entries, prefix, firstFolder);
  StartupLog(QStringLiteral("** End **"));
}

int CheckUpdate(const QString& abbreviation, const QString& scannedFolder, QString& updatePath) {
  updatePath = scannedFolder;
  int result = cuUpToDate;
  QString installed;
  bool scannedIsNewer = false;
  {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    if (!BibleCtl->FindActiveModule(abbreviation)) return cuNotInCatalogue;
    installed = UnMakePath(BibleCtl->GetModulePath());
    if (BibleCtl->GetModuleCombined()) {
      result = cuCombined;
    } else if (BibleCtl->GetModuleLanguageCode() != scannedLanguage) {
      result = cuUpToDate;
    } else if (BibleCtl->GetModuleDBCode() == 0) {
      result = IsOnHardDrive(installed) || IsOnUserHardDrive(installed) ? cuTextModule : cuUpToDate;
    } else if (!File_Exists(installed + PathDelimiter + QStringLiteral("Text.Dat"))) {
      result = cuNoText;
    } else if (GetFileAge(installed + PathDelimiter + QStringLiteral("Text.Dat")) <
               GetFileAge(scannedFolder + PathDelimiter + QStringLiteral("Text.Dat"))) {
      scannedIsNewer = true;
    } else {
      StartupLog(QStringLiteral("CheckUpdate: ") + abbreviation +
                 QStringLiteral(" on Hard Drive does not need updating."));
    }
  }
  if (!scannedIsNewer) return result;
  if (!UpdateModule(abbreviation, scannedFolder, installed)) return cuUpdateFailed;
  updatePath = installed;
  return cuUpdated;
}

bool UpdateModule(const QString& abbreviation, const QString& mediumFolder, const QString& installedFolder) {
  Q_UNUSED(abbreviation);
  if (CDPath.isEmpty()) {
    StartupLog(QStringLiteral("UpdateModule: Module not on CD <") + mediumFolder + QStringLiteral(">"));
    return false;
  }
  const QString mediumName = QFileInfo(UnMakePath(mediumFolder)).fileName();
  if (mediumName.compare(QFileInfo(UnMakePath(installedFolder)).fileName(), Qt::CaseInsensitive) != 0) {
    StartupLog(QStringLiteral("UpdateModule: Module Prefixes do not match for <") + mediumName +
               QStringLiteral("> <") + installedFolder + QStringLiteral(">"));
    return false;
  }
  ProgressFormStatus(mediumFolder + QStringLiteral(" --> ") + installedFolder);
  // The medium's files are copied into a folder of the module's own first
  // and take the place of its files only once every one of them is there: a
  // copy that fails midway (a full disk, the medium taken out) leaves the
  // installed module whole, and the catalogue goes on reading it.
  const QString staging = PathCombine(installedFolder, QStringLiteral("_Update"));
  const auto failed = [&staging](const QString& name) {
    StartupLog(QStringLiteral("UpdateModule: Module update on hard disk failed for ") + name);
    (void)DirectoryDeleteTree(staging, true);
    return false;
  };
  (void)DirectoryDeleteTree(staging, true);
  if (!MakeDir(staging)) return failed(staging);
  QStringList names;
  GetFileNames(PathCombine(mediumFolder, QStringLiteral("*.*")), names);
  for (const QString& name : names) {
    if (!FileCopy(PathCombine(mediumFolder, name), PathCombine(staging, name))) return failed(name);
  }
  (void)FilesDelete(PathCombine(installedFolder, QStringLiteral("*.*")));
  for (const QString& name : names) {
    if (!FileRename(PathCombine(staging, name), PathCombine(installedFolder, name))) return failed(name);
    StartupLog(QStringLiteral("UpdateModule: Module updated on hard disk for ") + name);
  }
  (void)DirectoryDeleteTree(staging, true);
  return true;
}

namespace {

// The volumes of a module archive: the first ".101" (or a single ".801"),
// then ".102" and on, the last with its hundreds turned into the 800s.
bool IsArchiveVolumeOf(const QString& fileName, const QString& abbreviation) {
  const QFileInfo info(fileName);
  if (info.completeBaseName().compare(abbreviation, Qt::CaseInsensitive) != 0) return false;
  const QString suffix = info.suffix();
  bool ok = false;
  const int number = suffix.toInt(&ok);
  return ok && suffix.size() == 3 && ((number >= 101 && number <= 199) || (number >= 801 && number <= 899));
}

bool IsArchiveName(const QString& fileName) {
  return IsArchiveVolumeOf(fileName, QFileInfo(fileName).completeBaseName()) &&
         (fileName.endsWith(QLatin1String(".101")) || fileName.endsWith(QLatin1String(".801")));
}

// Restores the archive into a staging folder beside the target and puts it
// in the target's place only when the restore succeeded; the old module
// stays until then.
TArchiveInstall InstallIntoStaging(const QString& archive, const QString& target) {
  const QString folder = UnMakePath(target);
  const QString staging = folder + QStringLiteral(".$new");
  const QString previous = folder + QStringLiteral(".$old");
  (void)DirectoryDeleteTree(staging, true);
  if (!MakeDir(staging)) return TArchiveInstall::NotWritten;
  if (const TArchiveInstall restored = archiveInstaller(archive, MakePath(staging));
      restored != TArchiveInstall::Installed) {
    (void)DirectoryDeleteTree(staging, true);
    return restored;
  }
  // A note set's numbered folders went beside the target: the staging
  // folder stayed empty and takes no one's place.
  if (DirectoryEmpty(staging)) {
    (void)DirectoryDeleteTree(staging, true);
    return TArchiveInstall::Installed;
  }
  (void)DirectoryDeleteTree(previous, true);
  if (Directory_Exists(folder) && !DirectoryRename(folder, previous)) {
    (void)DirectoryDeleteTree(staging, true);
    return TArchiveInstall::NotWritten;
  }
  if (!DirectoryRename(staging, folder)) {
    (void)DirectoryRename(previous, folder);
    return TArchiveInstall::NotWritten;
  }
  (void)DirectoryDeleteTree(previous, true);
  return TArchiveInstall::Installed;
}

// An archive under an installed module's name but made from another module
// (a backup renamed by hand) would put that module's files in the installed
// one's place, so the reader is asked first. A backup of the module itself
// (its title starts with the module's name) and an install medium's archive
// (titled by its name only) go in without a question, as updates do.
bool ReplacementAgreed(const QString& archive, const QString& abbreviation) {
  const QString title = GetModuleTitle(archive);
  const QString madeFrom = title.section(u' ', 0, 0, QString::SectionSkipEmpty);
  if (madeFrom.isEmpty() || madeFrom.startsWith(u'$') || IsSpellingArchive(abbreviation) ||
      madeFrom.compare(abbreviation, Qt::CaseInsensitive) == 0)
    return true;
  const QString installed = RestoreReplacedTitle(archive);
  if (installed.isEmpty()) return true;
  const QStringList texts = GetMessageLines(kFormRestoreBackups);
  QString question = texts.value(4, QStringLiteral("%1 is installed. Replace it with the backup?"));
  question.replace(QLatin1String("%1"), installed);
  question +=
      QStringLiteral(" <<") + UnMakePath(archive) + QStringLiteral(": ") + title + QStringLiteral(">>");
  return MessageBox(question, mtConfirmation, 0, texts.value(0));
}

// Moves the volumes of an archive that could not be installed into the
// user data folder's "Refused Archives" folder (an archive on a disc stays
// where it is: it is not queued again by itself). What the reader is told
// about it: the archive and where it is now.
QString SetRefusedArchiveAside(const QString& archive, const QString& abbreviation) {
  const QString folder = MakePath(QFileInfo(archive).absolutePath());
  const QString aside = UDPath + QStringLiteral("Refused Archives") + PathDelimiter;
  if (IsDVDPath(folder) || UDPath.isEmpty() || (!Directory_Exists(aside) && !MakeDir(aside))) return archive;
  QStringList names;
  GetFileNames(folder + abbreviation + QStringLiteral(".*"), names);
  bool moved = false;
  for (const QString& file : names) {
    if (!IsArchiveVolumeOf(file, abbreviation)) continue;
    (void)FileDelete(aside + file);  // refused before: the newer copy stays
    if (FileRename(folder + file, aside + file)) {
      moved = true;
    } else {
      StartupLog(QStringLiteral("AutoLoad: could not set aside <") + folder + file + QLatin1Char('>'));
    }
  }
  if (!moved) return archive;
  StartupLog(QStringLiteral("AutoLoad: refused archive moved to <") + aside + QLatin1Char('>'));
  return archive + QStringLiteral(" (moved to ") + aside + QLatin1Char(')');
}

}  // namespace

int AutoLoadModule(bool log) {
  // The system's temporary folder is shared with every user and program, so
  // it is never searched for archives; the program and user data folders
  // are the program's and the user's own.
  for (const QString& folder : {HDPath, UDPath}) {
    if (!folder.isEmpty() && archiveInstaller) (void)FindRestoreArchiveFiles(folder, log);
  }
  const QString listFile = UDPath + QStringLiteral("AutoLoad.Lst");
  if (!File_Exists(listFile)) return 0;
  if (!archiveInstaller) {
    // Nothing is taken off the list while there is no way to install it.
    StartupLog(QStringLiteral("AutoLoad: archives are queued in <") + listFile +
               QStringLiteral(">; this program cannot install archives, they stay queued"));
    return 0;
  }
  QStringList lines;
  (void)LoadFromFileEx(lines, listFile);
  (void)FileDelete(listFile);
  SPPath.clear();
  if (!lines.isEmpty() && lines.last().trimmed() == QLatin1String("Setup 2.0")) lines.removeLast();
  if (lines.isEmpty()) return 0;
  ScopedProgressLevel progress(6);
  int installed = 0;
  QString added;
  QStringList refused;
  // Sound archives the disk would not take: queued again, not set aside.
  QStringList notWritten, requeued;
  for (int index = 0; index < lines.size(); ++index) {
    const QString archive = Platform::FromStoredPath(lines[index].trimmed());
    if (archive.isEmpty()) continue;
    if (!IsArchiveName(archive)) {
      StartupLog(QStringLiteral("AutoLoad Skipped (No Archive) for: ") + archive);
      continue;
    }
    const QString abbreviation = QFileInfo(archive).completeBaseName();
    SPPath = MakePath(QFileInfo(archive).absolutePath());
    if (IsQuietTimeModuleInstalled(abbreviation)) {
      StartupLog(QStringLiteral("AutoLoad Skipped for: ") + SPPath + abbreviation);
      continue;
    }
    if (!ValidateModuleAbr(abbreviation)) {
      StartupLog(QStringLiteral("AutoLoad Skipped (Invalid Name) for: ") + SPPath + abbreviation);
      refused << SetRefusedArchiveAside(archive, abbreviation);
      continue;
    }
    if (!ReplacementAgreed(archive, abbreviation)) {
      StartupLog(QStringLiteral("AutoLoad Declined (Made From Another Module) for: ") + SPPath +
                 abbreviation);
      refused << SetRefusedArchiveAside(archive, abbreviation);
      continue;
    }
    StartupLog(QStringLiteral("AutoLoading: ") + SPPath + abbreviation);
    QString target;
    if (abbreviation.compare(QLatin1String("Latin"), Qt::CaseInsensitive) == 0) {
      target = HDPath + QStringLiteral("Latin");
    } else if (abbreviation.compare(QLatin1String("PocketLumveraBible"), Qt::CaseInsensitive) == 0) {
      target = HDPath + abbreviation;
    } else {
      target = SDPath + abbreviation;
    }
    TArchiveInstall outcome = TArchiveInstall::Refused;
    try {
      outcome = InstallIntoStaging(archive, target);
    } catch (const std::exception&) {
      outcome = TArchiveInstall::Refused;
    }
    if (outcome == TArchiveInstall::NotWritten) {
      // Nothing was replaced, and nothing is wrong with the archive: once
      // the reader has made room the next start installs it.
      StartupLog(QStringLiteral("AutoLoad Not Written for: ") + abbreviation);
      notWritten << archive;
      requeued << lines[index].trimmed();
      continue;
    }
    if (outcome != TArchiveInstall::Installed) {
      // Nothing was replaced. The archive is set aside, so that the next
      // start does not try it again, and the reader is told once; the rest
      // of the list goes on.
      StartupLog(QStringLiteral("AutoLoad Failed for: ") + abbreviation);
      refused << SetRefusedArchiveAside(archive, abbreviation);
      continue;
    }
    // The module is listed in the catalogue on disk as soon as it is in its
    // place; the Latin parser and the handheld program register themselves.
    if (installServices.registerInstalledArchive && CompareFileName(target, SDPath + abbreviation) == 0 &&
        !installServices.registerInstalledArchive(archive, SDPath)) {
      StartupLog(QStringLiteral("AutoLoad: not registered: ") + abbreviation);
    }
    QString name = abbreviation;
    {
      ScopedCatalogueCursor cursor(BibleCtl.get());
      if (BibleCtl->FindModule(abbreviation)) name = BibleCtl->GetModuleAbr();
    }
    if (name.compare(QLatin1String("PocketLumveraBible"), Qt::CaseInsensitive) != 0 &&
        name.compare(QLatin1String("Latin"), Qt::CaseInsensitive) != 0) {
      added += QLatin1Char(' ') + name;
    }
    ++installed;
    StartupLog(QStringLiteral("AutoLoad Complete for: ") + target);
    // Only the archive's own volumes go; nothing else in its folder.
    if (!IsDVDPath(SPPath)) {
      QStringList names;
      GetFileNames(SPPath + abbreviation + QStringLiteral(".*"), names);
      for (const QString& file : names) {
        if (IsArchiveVolumeOf(file, abbreviation)) (void)FileDelete(SPPath + file);
      }
    }
  }
  if (!added.isEmpty()) (void)ErrMsgRtn(kStatusModulesAddedToLumveraBible, added.trimmed());
  if (!requeued.isEmpty()) (void)SaveToFile(requeued, listFile);
  if (!notWritten.isEmpty()) {
    SignalContinueWarning(
        QStringLiteral("These modules were not installed, because the disk would not take their files "
                       "(it may be full): ") +
        notWritten.join(QStringLiteral("; ")) + QStringLiteral(". Make room on the disk that holds ") +
        UnMakePath(SDPath) +
        QStringLiteral(
            "; they are installed at the next start. The modules already installed are unchanged."));
  }
  if (!refused.isEmpty()) {
    SignalContinueWarning(
        QStringLiteral("These module archives were not installed, because they are damaged, "
                       "incomplete, misnamed or hold no module: ") +
        refused.join(QStringLiteral("; ")) +
        QStringLiteral(". The modules already installed are unchanged."));
  }
  SPPath.clear();
  // An archive may have brought the screen reader's key-override files.
  if (installed > 0)
    (void)MoveQelControlKeyOverrides(QStringLiteral("Qel"), HDPath + QStringLiteral("Icons/"));
  return installed;
}

void InstallLatinParser() {
  for (const QString& root : {UDPath, HDPath, SDPath}) {
    if (root.isEmpty()) continue;
    const QString program = root + QStringLiteral("Latin") + PathDelimiter + QStringLiteral("Words.Exe");
    if (!File_Exists(program)) continue;
    ScopedCatalogueCursor cursor(BibleCtl.get());
    if (!BibleCtl->AddModuleWithNoteType(QStringLiteral("Latin"), LAT)) return;
    BibleCtl->SetModuleCode(mcLatin);
    BibleCtl->SetModulePath(Platform::ResolvePath(program));
    BibleCtl->SetModuleDBCode(3);
    const QString date =
        QFileInfo(Platform::ResolvePath(program)).lastRead().toString(QStringLiteral("yyyy/MM/dd"));
    BibleCtl->SetModuleDate(date);
    BibleCtl->SetModuleSmartScrolling(date >= QLatin1String("2003/12/10"));
    BibleCtl->SetModuleTitle(QStringLiteral("Words 1.97 - Latin-to-English Dictionary Program"));
    BibleCtl->SetModuleAuthor(QStringLiteral("An outside program, started with the word to look up"));
    StartupLog(QStringLiteral("  Dummy-2: Module Added to Bible.Win Latin"));
    return;
  }
}

void InstallPocketPC() {
  if (!IsPocketPCExist()) return;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  if (!BibleCtl->AddModuleWithNoteType(QStringLiteral("PocketPC"), PPC)) return;
  BibleCtl->SetModuleCode(mcPocketPC);
  BibleCtl->SetModulePath(GetPDAPathAndModule());
  BibleCtl->SetModuleDBCode(3);
  BibleCtl->SetModuleTitle(QStringLiteral("Pocket Lumvera Bible"));
  BibleCtl->SetModuleAuthor(QStringLiteral("The handheld edition of this program"));
  StartupLog(QStringLiteral("  Dummy-2: Module Added to Bible.Win PocketPC"));
}

void ProcessKeldarChain() {
  ScopedCatalogueCursor cursor(BibleCtl.get());
  if ((BibleCtl->FindModule(QStringLiteral("TCNotes")) ||
       BibleCtl->FindModule(QStringLiteral("TopicalIndex"))) &&
      BibleCtl->GetModuleThemes() == -1) {
    BibleCtl->SetModuleCode(mcThemes);
  }
}

void CopyBibleLandStories() {
  const QString stories = HDPath + QStringLiteral("BibleLnd");
  if (!Directory_Exists(stories)) {
    StartupLog(QStringLiteral("BibleLnd: Stories not on Hard Drive"));
  } else if (CDPath.isEmpty()) {
    StartupLog(QStringLiteral("BibleLnd: Stories CD not mounted"));
  } else {
    const QString index = stories + PathDelimiter + QStringLiteral("BibleLnd") + PathDelimiter +
                          QStringLiteral("BibleLnd.") + Opt.language;
    const QString english =
        CDPath + QStringLiteral("BibleLnd") + PathDelimiter + QStringLiteral("BibleLndEng");
    if (File_Exists(stories + PathDelimiter + QStringLiteral("BibleLnd.Bat")) &&
        (File_Exists(index) || File_Exists(english))) {
      (void)DirectoryDeleteTree(stories, true);
      StartupLog(DirectoryCopyTree(CDPath + QStringLiteral("BibleLnd"), stories, {}, QStringLiteral("*.*"))
                     ? QStringLiteral("BibleLnd: Stories updated on Hard Drive")
                     : QStringLiteral("BibleLnd: Stories updated failed"));
    } else {
      StartupLog(QStringLiteral("BibleLnd: Stories already updated on Hard Drive"));
    }
  }
  StartupLog(QStringLiteral("BibleLnd: Path: ") + stories);
}

// ---- Text modules into the user folder --------------------------------------------------

namespace {
// Moves each text module of the kinds kept in the user folder there, one
// catalogue entry at a time.
void MoveTextModulesToUserDirectory() {
  ScopedCatalogueCursor cursor(BibleCtl.get());
  for (const uint8_t type : {GRK, HEB, TPC, NTS}) {
    StartupLog(QStringLiteral("  MoveTextFiles-0: Module NoteType: ") + NoteTypeToStr(type));
    for (int32_t index = 0; BibleCtl->FindModuleType(type, index); ++index) {
      const QString abbreviation = BibleCtl->GetModuleAbr();
      if (IsGeneratedModule(abbreviation)) continue;
      const QString path = BibleCtl->GetModulePath();
      if (BibleCtl->GetModuleCode() == mcLibraryIndex &&
          abbreviation.left(3).compare(QLatin1String("Lib"), Qt::CaseInsensitive) == 0) {
        // An obsolete library leaves the catalogue. Its files go when the
        // installation routines can remove them; the log says which.
        const auto& remove = installServices.deleteModule;
        if (remove && remove(abbreviation, true)) {
          StartupLog(QStringLiteral("  MoveTextFiles-1: Module: Obsolete Library Deleted: <") + path +
                     QStringLiteral(">"));
        } else {
          (void)BibleCtl->FindModuleType(type, index);
          BibleCtl->SetModuleHeader(2);
          StartupLog(
              QStringLiteral("  MoveTextFiles-1: Module: Obsolete Library Not Deleted, its Files Kept: <") +
              path + QStringLiteral(">"));
        }
        continue;
      }
      if (BibleCtl->GetModuleDBCode() != 0) continue;
      (void)MigrateToNewDirectoryFormat(abbreviation);
      (void)BibleCtl->FindModuleType(type, index);
      const bool qualifies = (IsOnHardDrive(path) && CompareFileName(HDPath, UDPath) != 0) ||
                             (IsOnSharedHardDrive(path) && CompareFileName(SDPath, UDPath) != 0);
      if (qualifies) {
        StartupLog(MoveTextFileToUserDirectory(abbreviation, type, UDPath)
                       ? QStringLiteral("  MoveTextFiles-3: Module: ") + abbreviation +
                             QStringLiteral(" Moved to <") + UDPath + QStringLiteral(">")
                       : QStringLiteral("  MoveTextFiles-2: Module: ") + abbreviation +
                             QStringLiteral(" Not Moved - Error"));
      } else {
        StartupLog(QStringLiteral("  MoveTextFiles-4: Module: ") + abbreviation +
                   QStringLiteral(" Did Not Qualify for Move.") + QStringLiteral(" ModulePath: <") + path +
                   QStringLiteral("> SDPath: <") + SDPath + QStringLiteral("> HDPath: <") + HDPath +
                   QStringLiteral(">"));
        if (IsOnUserHardDrive(path)) {
          StartupLog(QStringLiteral("  MoveTextFiles-5: Module: ") + abbreviation +
                     QStringLiteral(" Aleady in User Path."));
        }
      }
      (void)BibleCtl->FindModuleType(type, index);
      const uint8_t code = BibleCtl->GetModuleCode();
      if (code == mcBibleText || code == mcNonStdBibleText || code == mcApocryphaText ||
          code == mcKoranText) {
        RenameBookNameFile(BibleCtl->GetModuleNoteControlPath());
      }
    }
  }
}
}  // namespace

void MoveTextFilesToUserDirectory() {
  StartupLog(QStringLiteral("  MoveTextFiles Begin"));
  MoveTextModulesToUserDirectory();
  if (!HDPath.isEmpty() && Directory_Exists(HDPath + QStringLiteral("Desktops"))) {
    (void)DirectoryRename(HDPath + QStringLiteral("Desktops"), UDPath + QStringLiteral("Desktops"));
  }
  BibleCtl->DeleteInactiveEntries();
  StartupLog(QStringLiteral("  MoveTextFiles End"));
}

bool MigrateToNewDirectoryFormat(const QString& abbreviation) {
  if (abbreviation.size() != 7 && abbreviation.size() != 8) return true;
  const TModuleHandle handle = BibleCtl->GetModuleHandle();
  const QString parent = MakePath(QFileInfo(BibleCtl->GetModulePath()).absolutePath());
  bool ok = true;
  for (int n = 0; n <= 99; ++n) {
    const QString number = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    const QString newFolder = parent + abbreviation + number;
    if (Directory_Exists(newFolder)) break;
    const QString oldFolder = parent + abbreviation.left(6) + number;
    if (Directory_Exists(oldFolder) && !DirectoryRename(oldFolder, newFolder)) {
      (void)ErrMsgRtn(kErrorCreateDirectory, oldFolder + QStringLiteral("-> ") + newFolder);
      BibleCtl->SetModuleHandle(handle);
      BibleCtl->SetModuleHeader(2);
      ok = false;
    }
  }
  BibleCtl->SetModuleHandle(handle);
  return ok;
}

void RenameBookNameFile(const QString& folder) {
  const QString file = MakePath(folder) + QStringLiteral("BookName.Lst");
  QStringList lines;
  if (!File_Exists(file) || !LoadFromFileEx(lines, file)) return;
  while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  if (lines.size() == 66) (void)FileRename(file, MakePath(folder) + QStringLiteral("NewBkNms.Lst"));
}
