#include "shell/Initial.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkSelect.h"
#include "compiler/BMAscii.h"
#include "compiler/BMAudio.h"
#include "compiler/BMBldMod.h"
#include "compiler/BMBldNdx.h"
#include "compiler/BMBldNts.h"
#include "compiler/BMCDSum.h"
#include "compiler/BMCKMsgs.h"
#include "compiler/BMCheckVerses.h"
#include "compiler/BMExFtnt.h"
#include "compiler/BMFmtNdx.h"
#include "compiler/BMImSqsh.h"
#include "compiler/BMIndex.h"
#include "compiler/BMTokDmp.h"
#include "compiler/NonStdBL.h"
#include "compiler/SystemTools.h"
#include "compiler/UsrTools.h"
#include "converters/AutoFmt.h"
#include "converters/BMCnvTxt.h"
#include "converters/BMCvtBbl.h"
#include "converters/CnvtDorvek.h"
#include "converters/Html2Qel.h"
#include "converters/InterLin.h"
#include "converters/QuotedPoetry.h"
#include "converters/Sermonix.h"
#include "core/ClpBrd.h"
#include "core/Debug.h"
#include "core/IoLib.h"
#include "core/KeyRtns.h"
#include "core/QelTypes.h"
#include "core/ShellLnk.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "core/WinSys.h"
#include "display/Jaws.h"
#include "display/Markup.h"
#include "display/MwpCntrl.h"
#include "display/PopRtns.h"
#include "display/RichBoxModel.h"
#include "editor/EditCheck.h"
#include "install/ArcInstall.h"
#include "install/InstallMode.h"
#include "install/ModuleDelete.h"
#include "install/QelBkUp.h"
#include "install/SetupDirs.h"
#include "modules/BibleCtl.h"
#include "modules/BibleDat.h"
#include "modules/BibleFil.h"
#include "modules/Common.h"
#include "modules/DLLCalls.h"
#include "modules/DLLHT.h"
#include "modules/DLLInit.h"
#include "modules/DLLNotes.h"
#include "modules/DictCtl.h"
#include "modules/DictLib.h"
#include "platform/AutomationBus.h"
#include "platform/ProgramEnvironment.h"
#include "platform/Seams.h"
#include "shell/Configur.h"
#include "shell/LibraryOutline.h"
#include "shell/Multinst.h"
#include "shell/Startup.h"
#include "shell/Wine.h"
#include "study/Audio.h"
#include "study/DLLCrypt.h"
#include "study/MultiMedRtns.h"

namespace {

TStepObserver stepObserver;
const TSeamDeclaration observerSeam("Initial.stepObserver", stepObserver, TSeamUse::TestsOnly);

// The text windows' documents ask the catalogue for a Bible's font and its
// number in the document's font table.
class TCatalogueFontLookup : public TModuleFontLookup {
 public:
  QString ModuleFontName(int32_t moduleIndex) override {
    if (!BibleCtl) return Opt.fontName;
    ScopedCatalogueCursor cursor(BibleCtl.get());
    const int32_t index = moduleIndex >= 0 ? moduleIndex : DefaultVersion;
    return BibleCtl->FindModuleType(VSN, index) ? BibleCtl->GetModuleFontName() : Opt.fontName;
  }
  int32_t ModuleFontId(int32_t moduleIndex) override {
    if (!BibleCtl) return 10;
    ScopedCatalogueCursor cursor(BibleCtl.get());
    return BibleCtl->GetModuleFontId(VSN, moduleIndex >= 0 ? moduleIndex : DefaultVersion).toInt();
  }
};

void InitialTextWindowFonts() {
  static TCatalogueFontLookup lookup;
  InitialMwpCntrl();
  InstallModuleFontLookup(&lookup);
}

// The module compiler's tools (Build Module, Build Notes, the HTML import) and what a tool
// run needs of the program: each hook is the routine of the unit that does
// the work. Closing the text windows is the main window's (shell/MdiForm).
void InitialModuleCompiler() {
  InitialBMBldMod();
  InitialBMBldNts();
  InitialBMAscii();
  InitialBMBldNdx();
  InitialBMCDSum();
  InitialBMExFtnt();
  InitialBMFmtNdx();
  InitialBMImSqsh();
  InitialBMIndex();
  InitialBMAudio();
  InitialBMTokDmp();
  InitialBMCKMsgs();
  InitialSystemTools();
  InitialAutoFmt();
  InitialBMCnvTxt();
  InitialBMCvtBbl();
  InitialHtml2Qel();
  // The auto-formatter's steps of the other converters.
  TAutoFormatSteps& steps = AutoFormatSteps();
  steps.isConciseCommentary = IsDorvek;
  steps.convertConciseCommentary = ConvertDorvek;
  steps.formatSermonBefore = [](QStringList& lines) {
    FormatSermonixSermon(lines);
    FormatSermonixSermonsVerseNumbers(lines);
  };
  steps.formatSermonAfter = [](QStringList& lines) {
    FormatSermonixHyphens(lines, false);
    FormatSermonixSermonsOCR(lines);
  };
  steps.isHtml = IsHTML;
  steps.convertHtml = [](QStringList& lines, QStringList& problems, TNotePtr bible) {
    (void)ConvertHtml2QelRoutine(lines, problems, bible);
  };
  steps.createPoetryFormat = CreatePoetryFormat;
  steps.isInterlinear = IsInterlinear;
  // The note checker splits tokens as the tokenizer does and runs the
  // compiler's English checks; it tidies library outlines first.
  TCheckHooks& checks = CheckHooks();
  checks.stripper = Stripper;
  checks.grammarCheck = DoGrammarCheck;
  checks.anACheck = DoAnACheck;
  checks.formatLibrary = FormatLibrary;
  TSystemToolsHooks& hooks = SystemToolsHooks();
  hooks.shutDownAllDatabases = ShutDownAllDatabases;
  hooks.unloadDictionaries = UnloadDictionaries;
  hooks.beginBuildRecord = BeginBuildRecord;
  hooks.endBuildRecord = EndBuildRecord;
  hooks.selectDefaultBible = []() { (void)SetMdsPtr(VSN, DefaultVersion, DisplayFlags, 0); };
  hooks.flushNoteBuffer = []() { (void)NoteTextFlushNoteBufferAndReset(); };
  hooks.isDebugMode = IsDebugMode;
  // The System Tools menu item is there on the developer's own computer.
  hooks.systemToolsMenuEnabled = IsMyComputer;
  hooks.noteSetNeedsCompiling = NoteSetNeedsCompiling;
  hooks.findActiveModule = [](const QString& abbreviation) -> std::optional<int32_t> {
    const TNotePtr found = FindModulePtr(abbreviation);
    return found == kDefaultNotePtr ? std::nullopt : std::optional<int32_t>(found);
  };
  hooks.isInstalledBible = [](int32_t notePtr) {
    if (!BibleCtl) return false;
    ScopedCatalogueCursor cursor(BibleCtl.get());
    return BibleCtl->FindModuleType(VSN, notePtr);
  };
  hooks.noteFiles = SourceNoteFiles;
  hooks.buildSystemDictionaryAndLibraryForModule = BuildSystemDictionaryAndLibraryForModule;
  hooks.isInstallModule = IsInstallModule;
  hooks.setRebuildSystemLibrary = []() {
    IniRegistryWrite(QStringLiteral("RebuildSystemLibrary"), QStringLiteral("1"));
  };
  SetNonStandardBibleResolver(GetAssociatedNonStandardBibleVersion);
}

// Module archives: the start's queued archives are installed by the archive
// reader, and obsolete modules removed by the installation routines.
void InitialArchives() {
  SetArchiveInstaller(InstallModuleArchive);
  InstallServices().deleteModule = DeleteModule;
  InstallServices().registerInstalledArchive = RegisterInstalledArchive;
  // Install mode's first user settings, Wine detection and fonts, and message
  // file.
  SetupHooks().writeFirstUserSettings = [] {
    for (const char* key : {"LoadDefaultDesktop", "ScanForQelCD", "ScanForAudioCD"}) {
      IniRegistryWrite(QLatin1String(key), QStringLiteral("1"));
    }
    LoadUserConfiguration();
    DoNotShowSplashMenu = false;
    SaveUserConfiguration();
    IniRegistryWrite(QStringLiteral("RebuildSystemLibrary"), QStringLiteral("1"));
    IniRegistryWrite(QStringLiteral("RebuildSystemDictionary"), QStringLiteral("1"));
  };
  SetupHooks().detectWine = InitialWine;
  SetupHooks().loadMessages = Loadmsgs;
  SetupHooks().applyWineFonts = WineFontsParameters;
}

TPhaseOneEnd phaseOneEnd = TPhaseOneEnd::None;
bool startedByAutomation = false;

// The program file's creation date; the program file is the running one.
void SetProgramDate() {
  const QString programFile = QCoreApplication::applicationFilePath();
  const QString name = programFile.isEmpty() ? QStringLiteral("Qel.Exe") : QFileInfo(programFile).fileName();
  ProgramDate = FileCreationDateString(PathCombine(HDPath, name));
}

// Install mode: the program was started from an installation medium; the
// start ends here and the window start runs the installation (DoSetup).
bool DoSetupStep() {
  if (SPPath.isEmpty()) return true;
  StartupLog(QStringLiteral("Phase 1 Initialisation Completed"));
  phaseOneEnd = TPhaseOneEnd::InstallMode;
  return false;
}

// Install mode has no user data folder and runs without the rule.
bool ApplySingleInstanceRule() {
  if (UDPath.isEmpty()) return true;
  switch (InitialMultInst()) {
    case TInstanceRule::First:
      return true;
    case TInstanceRule::SecondSignalled:
      phaseOneEnd = TPhaseOneEnd::SecondInstance;
      break;
    case TInstanceRule::SecondNotAnswering:
    case TInstanceRule::LockUnusable:
      phaseOneEnd = TPhaseOneEnd::InstanceRuleFailed;
      break;
  }
  FinalizeMultInst();
  return false;
}

// A first start writes about 60 KB into the user data folder (the
// catalogue, User.Ini, the first desktop, the notes folder); this leaves
// room for the first session's notes and desktops too.
constexpr int64_t kFirstStartRoomNeeded = 256 * 1024;

// Every later step writes in the user data folder and would report each
// failed write on its own: a folder that takes no file, or (at a first
// start, which must write its catalogue and desktop) a disk too full for
// them, is told once, by name, and the start ends. A later start on a
// nearly full disk goes on: the reader's texts are there to be read.
bool CheckUserFolderWritable() {
  if (UDPath.isEmpty()) return true;
  const bool existed = Directory_Exists(UDPath);
  const bool firstStart = !File_Exists(UDPath + QStringLiteral("Bible.Ctl"));
  const QString problem = FolderWriteProblem(UDPath, firstStart ? kFirstStartRoomNeeded : 0);
  if (problem.isEmpty()) {
    if (!existed) StartupLog(QStringLiteral("Initial: Directory <") + UDPath + QStringLiteral("> created"));
    return true;
  }
  SignalContinue(
      QStringLiteral("The program cannot start: the user data folder <") + UDPath +
      QStringLiteral("> cannot be written, ") + problem +
      QStringLiteral(". Free space on its disk or allow writing to it, then start the program again."));
  phaseOneEnd = TPhaseOneEnd::UserFolderUnwritable;
  FinalizeMultInst();
  return false;
}

}  // namespace

std::function<bool()> AlwaysGoOn(void (*routine)()) {
  return [routine]() {
    routine();
    return true;
  };
}

void SetStepObserver(TStepObserver observer) {
  stepObserver = std::move(observer);
}

void NotifyStep(const QString& name, bool hasRoutine) {
  if (stepObserver) stepObserver(name, hasRoutine);
}

TPhaseOneEnd PhaseOneEnd() {
  return phaseOneEnd;
}

int PhaseOneExitCode() {
  switch (phaseOneEnd) {
    case TPhaseOneEnd::Prerequisites:
    case TPhaseOneEnd::InstanceRuleFailed:
    case TPhaseOneEnd::UserFolderUnwritable:
      return 1;
    default:
      return 0;
  }
}
bool StartedByAutomation() {
  return startedByAutomation;
}

bool ApplicationInitialize() {
  for (const QString& argument : Platform::CurrentProgramEnvironment().Arguments()) {
    QString word = argument;
    if (word.startsWith(QLatin1Char('/')) || word.startsWith(QLatin1Char('-'))) word = word.mid(1);
    const bool registering = word.compare(QLatin1String("regserver"), Qt::CaseInsensitive) == 0;
    if (registering || word.compare(QLatin1String("unregserver"), Qt::CaseInsensitive) == 0) {
      // The bus learns to start the program for automation clients, or
      // forgets it.
      const Platform::ProgramEnvironment& environment = Platform::CurrentProgramEnvironment();
      const QString dataHome = environment.Setting(QStringLiteral("DataHome")).value_or(QString());
      const bool done = registering ? Platform::RegisterAutomationService(environment.ProgramFile(), dataHome)
                                    : Platform::UnregisterAutomationService(dataHome);
      if (!done)
        std::fprintf(stderr, "Could not %s the automation service file %s\n",
                     registering ? "write" : "remove", qPrintable(Platform::AutomationServiceFile(dataHome)));
      phaseOneEnd = TPhaseOneEnd::AutomationSwitch;
      return false;
    }
    if (word.compare(QLatin1String("automation"), Qt::CaseInsensitive) == 0 ||
        word.compare(QLatin1String("embedding"), Qt::CaseInsensitive) == 0) {
      startedByAutomation = true;
    }
  }
  return true;
}

std::vector<TOrderedStep> InitialQELSteps() {
  return {
      {QStringLiteral("ElapsedTime"),
       []() {
         (void)ElapsedTime();  // the engine's clock starts here
         return true;
       }},
      {QStringLiteral("ApplicationTitle"),
       []() {
         ApplicationTitle = QStringLiteral("LumveraBible");
         return true;
       }},
      {QStringLiteral("ApplicationInitialize"), ApplicationInitialize},
      {QStringLiteral("InitialStrngLst"), AlwaysGoOn(InitialStrngLst)},
      {QStringLiteral("InitialUnicodeTranslationTables"), AlwaysGoOn(InitialUnicodeTranslationTables)},
      {QStringLiteral("InitialWinSys"), AlwaysGoOn(InitialWinSys)},
      {QStringLiteral("InitialQELTypes"), AlwaysGoOn(InitialQELTypes)},
      {QStringLiteral("InitialBibleDat"), AlwaysGoOn(InitialBibleDat)},
      // The file layer's tables after the canon tables, whose self-check
      // must not leave files open.
      {QStringLiteral("InitialIOLib"), AlwaysGoOn(InitialIOLib)},
      // User.Ini answers the catalogue's questions from here on (it is read
      // once the catalogue has found the user data folder).
      {QStringLiteral("InitialConfigur"), AlwaysGoOn(InitialConfigur)},
      // Fixes the five paths; nothing in them is read or written yet.
      {QStringLiteral("InitialBibleCtlPaths"),
       []() {
         (void)InitialBibleCtlPaths();
         return true;
       }},
      // One workstation per user data folder, decided before anything there
      // is touched.
      {QStringLiteral("InitialMultInst"), ApplySingleInstanceRule},
      // The folder is ours now; a start that could write nothing there
      // ends with one message.
      {QStringLiteral("CheckUserFolder"), CheckUserFolderWritable},
      // What an earlier run killed in a save left goes before anything is
      // read.
      {QStringLiteral("RemoveStaleTemporaryFiles"),
       []() {
         if (!UDPath.isEmpty()) (void)RemoveStaleTemporaryFiles(UDPath);
         return true;
       }},
      // Loads the catalogue; everything below may touch files.
      {QStringLiteral("InitialBibleCtl"), AlwaysGoOn(InitialBibleCtlCatalogue)},
      // A program medium whose program is older than this one's kind ends
      // the start (the check has told the reader).
      {QStringLiteral("CheckPrerequisites"),
       [] {
         if (CDPath.isEmpty() || CheckPrerequisites(CDPath, false)) return true;
         phaseOneEnd = TPhaseOneEnd::Prerequisites;
         return false;
       }},
      {QStringLiteral("InitialWine"),
       []() {
         InitialWine(QStringLiteral("InitialQEL"));
         return true;
       }},
      {QStringLiteral("InitialShellLnk"), AlwaysGoOn(InitialShellLnk)},
      {QStringLiteral("InitialDebug"), AlwaysGoOn(InitialDebug)},
      {QStringLiteral("InitialClpBrd"), AlwaysGoOn(InitialClpBrd)},
      {QStringLiteral("InitialStartUp"), AlwaysGoOn(InitialStartUp)},
      {QStringLiteral("InitialDLLInit"),
       []() {
         InitialDLLInit();
         // The link parser sorts media files by the media players' table.
         InstallLinkServices(&MultiMediaLinkServices());
         return true;
       }},
      {QStringLiteral("InitialDLLNotes"), AlwaysGoOn(InitialDLLNotes)},
      {QStringLiteral("InitialRandom"), AlwaysGoOn(InitialRandom)},
      {QStringLiteral("InitialKeyRtns"), AlwaysGoOn(InitialKeyRtns)},
      {QStringLiteral("InitialModuleCompiler"), AlwaysGoOn(InitialModuleCompiler)},
      {QStringLiteral("InitialArchives"), AlwaysGoOn(InitialArchives)},
      {QStringLiteral("InitialCompileModule"), AlwaysGoOn(InitialCompileModule)},
      {QStringLiteral("InitialDirectoryBackup"), AlwaysGoOn(InitialDirectoryBackup)},
      {QStringLiteral("InitialPopRtns"), AlwaysGoOn(InitialPopRtns)},
      {QStringLiteral("InitialMwpCntrl"), AlwaysGoOn(InitialTextWindowFonts)},
      {QStringLiteral("InitialDictLib"), AlwaysGoOn(InitialDictLib)},
      {QStringLiteral("InitialJaws"),
       []() {
         InitialJaws(0);
         return true;
       }},
      {QStringLiteral("InitialRichBox"), AlwaysGoOn(InitialRichBox)},
      {QStringLiteral("InitialMarkup"), AlwaysGoOn(InstallAnnotations)},
      // The bookkeeping is offered only once the main window found a client
      // folder, which it looks for after this phase; the step then waits.
      {QStringLiteral("InitialBkRtns"),
       []() {
         if (BookkeepingEnabled) (void)InitialBkRtns();
         return true;
       }},
      {QStringLiteral("ProgramDate"), AlwaysGoOn(SetProgramDate)},
      {QStringLiteral("DoSetup"), DoSetupStep},
      {QStringLiteral("InitialAudio"),
       []() {
         InitialAudio(false);
         return true;
       }},
  };
}

bool InitialQEL() {
  phaseOneEnd = TPhaseOneEnd::None;
  for (const TOrderedStep& step : InitialQELSteps()) {
    NotifyStep(step.name, static_cast<bool>(step.run));
    if (!step.run) continue;
    if (!step.run()) return false;
  }
  return true;
}
