/*
 * Runs one tool of the catalogue, or a script of them, from OK to the closing summary. FormInit
 * fills the boxes and makes the context current; CmdOKClick then leads through PrepareRun,
 * RunStart and RunOne to RunEnd, with ProcessBatch repeating FormInit, PrepareRun and RunOne for
 * its script lines. Tool routines are found by number in a registry and reach the run through the
 * global SystemTools, so a context must be shown before they start. Logging and SysBreak let
 * window messages through, so a Cancel can arrive in the middle of a run; it only sets a flag,
 * which tools notice at their next SysBreak.
 */
#include "compiler/SystemTools.h"

#include "compiler/BMTokens.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTime>
#include <map>
#include <utility>

#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/QelTypes.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"
#include "editor/BMParaNo.h"
#include "platform/Boxes.h"
#include "platform/Seams.h"

// Not an owner: FormShowRtn points it at the context shown last, and that context's destructor
// clears it.
TSystemTools* SystemTools = nullptr;

namespace {

// The position in this table is the tool number, which the kTool constants, the registry and the
// number tests in RunOne and CheckDestinationDirectory rely on. Index 4 is Compile Notes, for
// example, so kToolCompileNotes is 4. An entry must therefore keep its place; a "reserved" one
// holds its number with an empty batch command.
const std::array<TToolEntry, kToolCount> kToolCatalogue = {{
    {"*", "DoNothing"},
    {"Build Module", "BuildModule"},
    {"Build Notes Module", "BuildNotes"},
    {"CD Summary", "CDSummary"},
    {"Compile Notes", "CompileNotes"},
    {"Compress Images", "CompressImages"},
    {"reserved", ""},
    {"Expand Images", "ExpandImages"},
    {"reserved", ""},
    {"*Check Module", "CheckModule"},
    {"*CheckNotes", "CheckNotes"},
    {"Convert Text", "ConvertText"},
    {"Convert Html/Xml to Qel", "ConvertHtml2Qel"},
    {"Convert Bible Text to New Format", "ConvertBibleText"},
    {"Create Module Unqiue Word List", "CreateUniqueWordList"},
    {"Convert Ascii Noteset to Ansi", "ConvertASCII2ANSI"},
    {"Build Dictionary Index", "BuildDictionaryIndex"},
    {"Autoformat Noteset", "MoveNoteSet"},
    {"Create Audio Control File", "CreateAudioControlFile"},
    {"Convent Bible Text to Old Format", "RevertBibleText"},
    {"Number Paragraphs in a Book", "NumberParagraphs"},
    {"CreateIndexEntriesFromList", "CreateIndexEntriesFromList"},
    {"Build Index For Noteset", "BuildIndexForNoteset"},
    {"Extract Footnotes From Noteset", "ExtractFootnotesFromNoteset"},
    {"Prepare Unicode Message File", "PrepareUnicodeMessageFile"},
    {"Create Strongs Noteset", "CreateStrongsNoteset"},
    {"Extract Strongs NoteSet", "ExtractStrongsNoteSet"},
    {"reserved", ""},
}};

// The map is built on the first call, so a unit may register its routine at any time, even while
// static objects are still being constructed.
std::map<int, TToolRoutine>& ToolRoutines() {
  static std::map<int, TToolRoutine> routines;
  return routines;
}

// Looks up with find, since operator[] would add an entry for each number asked about. A number
// registered with an empty function counts as not registered.
bool IsRegistered(int tool) {
  const auto it = ToolRoutines().find(tool);
  return it != ToolRoutines().end() && it->second;
}

// Tool 0 and the reserved entries end here without a word. RunOne depends on this: it sets RunTool
// to 0 to refuse a run, and the common steps still take place. Other catalogue tools without a
// routine log a level 3 line, so the run's summary counts an error.
void RunRegistered(int tool) {
  const auto it = ToolRoutines().find(tool);
  if (it != ToolRoutines().end() && it->second) {
    it->second();
  } else if (tool > 0 && tool < kToolCount &&
             *kToolCatalogue[static_cast<size_t>(tool)].batchCommand != '\0') {
    // A tool of the catalogue that has no routine in this program says so.
    ToolsLog(QStringLiteral("The tool \"") +
                 QLatin1String(kToolCatalogue[static_cast<size_t>(tool)].displayName) +
                 QStringLiteral("\" is not available in this program"),
             3);
  }
}

// A folder as the tools keep it: trimmed, with one trailing delimiter; an
// empty text stays empty.
QString WithDelimiter(const QString& folder) {
  QString path = folder;
  DirectoryName(path);
  return path;
}

bool ContainsText(const QString& text, const QString& word) {
  return text.contains(word, Qt::CaseInsensitive);
}

}  // namespace

// Built on first use and kept for the whole program, so the hooks can be filled in before any
// context exists.
TSystemToolsHooks& SystemToolsHooks() {
  static TSystemToolsHooks hooks;
  return hooks;
}

namespace {

// Must stay above toolSeams: objects of one unit are initialised in the order they are written,
// and the table below reads its members through this reference.
TSystemToolsHooks& toolHooks = SystemToolsHooks();
const TSeamDeclaration toolSeams[] = {
    {"SystemTools.closeTextWindows", toolHooks.closeTextWindows},
    {"SystemTools.shutDownAllDatabases", toolHooks.shutDownAllDatabases},
    {"SystemTools.unloadDictionaries", toolHooks.unloadDictionaries},
    {"SystemTools.beginBuildRecord", toolHooks.beginBuildRecord},
    {"SystemTools.endBuildRecord", toolHooks.endBuildRecord},
    {"SystemTools.selectDefaultBible", toolHooks.selectDefaultBible},
    {"SystemTools.flushNoteBuffer", toolHooks.flushNoteBuffer},
    {"SystemTools.isDebugMode", toolHooks.isDebugMode},
    {"SystemTools.systemToolsMenuEnabled", toolHooks.systemToolsMenuEnabled},
    {"SystemTools.noteSetNeedsCompiling", toolHooks.noteSetNeedsCompiling},
    {"SystemTools.findActiveModule", toolHooks.findActiveModule},
    {"SystemTools.isInstalledBible", toolHooks.isInstalledBible},
    {"SystemTools.noteFiles", toolHooks.noteFiles},
    {"SystemTools.freeMegabytes", toolHooks.freeMegabytes, TSeamUse::TestsOnly},
    {"SystemTools.buildSystemDictionaryAndLibraryForModule",
     toolHooks.buildSystemDictionaryAndLibraryForModule},
    {"SystemTools.isInstallModule", toolHooks.isInstallModule},
    {"SystemTools.setRebuildSystemLibrary", toolHooks.setRebuildSystemLibrary},
    {"SystemTools.englishGrammarPreferred", toolHooks.englishGrammarPreferred},
    // qelbuild puts it in while a build runs, so a termination signal stops that build
    {"SystemTools.stopRequested", toolHooks.stopRequested, TSeamUse::OnDemand},
};

}  // namespace

TToolPaths& RememberedToolPaths() {
  static TToolPaths paths;
  return paths;
}

// A number outside 0..27 makes at() throw std::out_of_range; a negative one becomes a huge index
// and is refused the same way.
const TToolEntry& ToolEntry(int tool) {
  return kToolCatalogue.at(static_cast<size_t>(tool));
}

int FindBatchCommand(const QString& command) {
  for (int tool = 0; tool < kToolCount; ++tool) {
    const QString batch = QString::fromLatin1(kToolCatalogue[static_cast<size_t>(tool)].batchCommand);
    // Skipping the empty commands keeps an empty word from matching the first reserved entry,
    // number 6; it gives -1 instead.
    if (!batch.isEmpty() && batch == command) return tool;
  }
  return -1;
}

// A second registration for the same number replaces the first.
void RegisterToolRoutine(int tool, TToolRoutine routine) {
  ToolRoutines()[tool] = std::move(routine);
}

// The cases mirror the switch in RunOne, where tools 4, 9 and 10 run the routines of tools 1 and 2
// and none of their own. A change to one of the two must be made in the other.
bool ToolHasRoutine(int tool) {
  switch (tool) {
    case kToolCompileNotes:
    case kToolCheckNotes:
      return IsRegistered(kToolBuildNotes) && IsRegistered(kToolBuildModule);
    case kToolCheckModule:
      return IsRegistered(kToolBuildModule);
    default:
      return IsRegistered(tool);
  }
}

void InitialSystemTools() {
  // The routine looks at SystemTools when it runs, not when it is registered, so it works on
  // whichever context is shown then. RunStart has set SourceFolder by that time.
  RegisterToolRoutine(kToolNumberParagraphs, [] {
    if (SystemTools) (void)CreateParagraphNumbers(SystemTools->SourceFolder);
  });
}

void ToolsLog(const QString& text, int level) {
  if (SystemTools) SystemTools->SysLog(text, level);
}

void ToolsStatus(const QString& text) {
  if (SystemTools) SystemTools->SysStatus(text);
}

QString ToolsTimeOfDay() {
  return QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
}

// Both kinds of slash and the colon are refused on every platform. Only the whole names "." and
// ".." are refused for their dots: "a..b" passes, "../a" fails because of its slash.
bool IsBareFileName(const QString& name) {
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
  for (const QChar ch : name) {
    if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch == QLatin1Char(':')) return false;
  }
  return true;
}

// ---- TSystemTools ------------------------------------------------------------

TSystemTools::TSystemTools(TSystemToolsView* view) : view_(view ? view : &noView_) {
  // The first log opening of a dialog writes the program date.
  FirstOpen = true;
  InitializationBMTokens();
}

// The global pointer and the log sink are cleared only if they still refer to this context;
// another one may have been shown since and must keep its place.
TSystemTools::~TSystemTools() {
  SysLogClose();
  ClearWorkingFolder();
  TStringListFreeAndNil(CrossRefs);
  if (CurrentToolLogSink() == this) SetToolLogSink(nullptr);
  if (SystemTools == this) SystemTools = nullptr;
}

// Each file is tested by itself, so when one could not be opened the other still gets its lines.
void TSystemTools::SysLogWrite(const QString& text, int level) {
  if (level < 2 && toolsLog_) PutLine(text, toolsLog_);
  if (level >= 1 && level <= 3 && toolsErr_) PutLine(text, toolsErr_);
}

void TSystemTools::SysLog(const QString& text, int level) {
  const QString time = ToolsTimeOfDay();
  // Counting comes before the "~" branch, so an error logged as a progress line also reaches the
  // run summary.
  if (level == 2) ++problems_.warnings;
  if (level == 3) {
    problems_.lastError = text.startsWith(QLatin1Char('~')) ? text.mid(1) : text;
    // The counter goes on after the list is full: the eleventh error raises errors to 11 and
    // becomes lastError, while firstErrors stays at ten.
    if (++problems_.errors <= TLoggedProblems::kFirstErrorsKept) problems_.firstErrors << problems_.lastError;
  }
  if (text.startsWith(QLatin1Char('~'))) {
    const QString progress = text.mid(1);
    SysStatus(progress);
    SysLogWrite(time + QLatin1Char(' ') + progress, level);
    return;
  }
  SysLogWrite(time + QLatin1Char(' ') + text, level);
  AddMemoLine(time + QLatin1Char(' ') + text);
  view_->ShowLog(memo_);
  view_->ProcessMessages();
}

void TSystemTools::AddMemoLine(const QString& line) {
  // The memo keeps at most 101 lines so that builds logging thousands of
  // lines stay quick.
  if (memo_.size() > 100) memo_.removeFirst();
  memo_.append(line);
}

// Closing first lets this be called while the logs are open, as happens when a batch prepares its
// next line. A file that fails to open leaves a null pointer, which SysLogWrite takes as "write
// nothing"; the run goes on without that log.
void TSystemTools::SysLogOpen() {
  SysLogClose();
  if (!OpenList(UDPath + QStringLiteral("Tools.Log"), kLineAppend, toolsLog_, kLineFileDisk))
    toolsLog_ = nullptr;
  if (!OpenList(UDPath + QStringLiteral("Tools.Err"), kLineAppend, toolsErr_, kLineFileDisk))
    toolsErr_ = nullptr;
  if (FirstOpen) {
    SysLogWrite(QStringLiteral("*** Tools Program Date: ") + ProgramDate, 1);
    FirstOpen = false;
  }
  if (!FirstToken.isEmpty()) {
    SysLogWrite(QStringLiteral(" "), 0);
    SysLogWrite(QString(53, QLatin1Char('=')) + QLatin1Char(' '), 1);
    const QDateTime now = QDateTime::currentDateTime();
    SysLogWrite(QStringLiteral("**** ") + FirstToken + QLatin1Char(' ') +
                    now.toString(QStringLiteral("yyyy/MM/dd - HH:mm:ss")),
                1);
  }
}

void TSystemTools::SysLogClose() {
  CloseList(toolsLog_);
  CloseList(toolsErr_);
  // The null pointers make LogsOpen answer False and SysLogWrite drop its lines until the next
  // SysLogOpen.
  toolsLog_ = toolsErr_ = nullptr;
}

void TSystemTools::SysStatus(const QString& text) {
  status_ = ToolsTimeOfDay() + QLatin1Char(' ') + text;
  view_->ShowStatus(status_);
  view_->ProcessMessages();
}

bool TSystemTools::SysBreak() {
  view_->ProcessMessages();
  // An outside stop is stored in Cancelled, so the hook needs to answer True only once, and a
  // batch leaves its remaining lines as after a Cancel.
  if (!Cancelled && SystemToolsHooks().stopRequested && SystemToolsHooks().stopRequested()) Cancelled = true;
  // The run stops for it now; a Cancel that comes after a tool's last check
  // stops nothing, and its run ends as any other.
  if (Cancelled) cancelSeen_ = true;
  return Cancelled;
}

bool TSystemTools::TestSpace(const QString& path, int64_t megabytes) const {
  int64_t free = 0;
  if (SystemToolsHooks().freeMegabytes) {
    free = SystemToolsHooks().freeMegabytes(path);
  } else {
    // The division turns kilobytes into whole megabytes, rounded down, and the comparison below is
    // strict. For a demand of 200, 205823 KB gives 200 and fails; 205824 KB gives 201 and passes.
    free = FreeHardDriveSpace(path) / 1024;
  }
  return free > megabytes;
}

bool TSystemTools::CheckDestinationDirectory(const QString& path) const {
  // Goes by ChosenTool, since the batch asks before RunStart has set RunTool. An empty path is no
  // folder, which is why RunOne passes the source path when the destination box is empty.
  const bool needsFolder = ChosenTool == 1 || (ChosenTool >= 3 && ChosenTool <= 8);
  return !needsFolder || QFileInfo(QDir::fromNativeSeparators(path.trimmed())).isDir();
}

bool TSystemTools::IsModuleToBeCompiled(const QString& abbreviation) const {
  if (ChosenTool != kToolCompileNotes || !SystemToolsHooks().noteSetNeedsCompiling) return true;
  return SystemToolsHooks().noteSetNeedsCompiling(abbreviation, DestinationFolder);
}

void TSystemTools::AddEditError(int32_t verse, int32_t line, const QString& text) {
  QString message = text.startsWith(QLatin1Char('~')) ? text.mid(1) : text;
  message.replace(QLatin1Char('"'), QChar(1));
  EditErrors.append(QString::number(verse) + QLatin1Char(' ') + QString::number(line) +
                    QStringLiteral(" \"") + message + QLatin1Char('"'));
}

// Names with a folder part are ignored without a message, because ClearWorkingFolder later appends
// each kept name to WorkingFolder and deletes the result. Names that differ only in case count as
// one.
void TSystemTools::AddWorkFile(const QString& fileName) {
  if (IsBareFileName(fileName) && !workFiles_.contains(fileName, Qt::CaseInsensitive))
    workFiles_.append(fileName);
}

// In debug mode the working folder is the program's own Temp folder, and its tree is deleted.
// Otherwise it may be the system's temporary folder, shared with other programs, so only the files
// recorded by AddWorkFile go.
void TSystemTools::ClearWorkingFolder() {
  if (DebugWorkingPath) {
    DirectoryDeleteTree(UDPath + QStringLiteral("Temp"), true);
    return;
  }
  // WorkingFolder is empty until the first RunStart. Without this test the bare names would be
  // looked for in the current folder.
  if (WorkingFolder.isEmpty()) return;
  for (const QString& name : workFiles_) FileDelete(WorkingFolder + name);
}

// ---- Life of the dialog -----------------------------------------------------------

void TSystemTools::FormShowRtn() {
  // Set before the steps below, so that whatever they log through ToolsLog or the log sink arrives
  // in this context.
  SystemTools = this;
  SetToolLogSink(this);
  shown_ = true;
  FirstOpen = true;
  if (SystemToolsHooks().closeTextWindows) SystemToolsHooks().closeTextWindows();
  DebugWorkingPath = SystemToolsHooks().isDebugMode && SystemToolsHooks().isDebugMode();
  // Replaces the working path that FormInit took from the remembered paths. A batch line can still
  // set its own afterwards with its fifth token.
  WorkingPath =
      DebugWorkingPath ? UDPath + QStringLiteral("Temp") + PathDelimiter : WithDelimiter(QDir::tempPath());
  if (!MakeDir(WorkingPath)) StartupLog(QStringLiteral("SystemTools: no working folder ") + WorkingPath);
  Cancelled = false;
}

void TSystemTools::FormInit(int tool, int32_t defaultBible, bool autoRun) {
  SysLogOpen();
  KeepHistory = SystemToolsHooks().systemToolsMenuEnabled && SystemToolsHooks().systemToolsMenuEnabled();
  ChosenTool = static_cast<uint8_t>(tool);
  EditErrors.clear();
  // CmdExitClick writes this file only when there are edit errors, so a list left from an earlier
  // session would otherwise outlive a session that found none.
  FileDelete(UDPath + QStringLiteral("AutoEdit.Lst"));

  const TToolPaths& remembered = RememberedToolPaths();
  SourcePath = remembered.source;
  DestinationPath = remembered.destination;
  WorkingPath = remembered.working;
  ControlPath = remembered.controlFiles;
  ControlParms = remembered.controlParms;
  DefaultBible = defaultBible;
  CheckOnly = false;

  const QString name = QString::fromLatin1(ToolEntry(tool).displayName);
  caption_ = QStringLiteral("System Tools - ") + name;
  // Tools 9 and 10 run the same build routines as real builds; CheckOnly is what sets them apart.
  // It is reset above because one context serves many runs.
  if (tool == kToolCheckModule || tool == kToolCheckNotes) CheckOnly = true;
  if (tool == kToolHtmlImport) caption_ += QStringLiteral(" <") + SourcePath + QLatin1Char('>');

  AutoRun = autoRun;
  if (AutoRun) AutoRunInit();
  FormShowRtn();
  // After FormShowRtn, which chooses the working folder: a box left empty
  // would have the run write its work files into the current folder.
  view_->ShowBoxes();
}

void TSystemTools::AutoRunInit() {
  // The dialog hides its boxes and moves the log; nothing headless is left.
  KeepHistory = false;
}

void TSystemTools::CmdOKClick() {
  // A Cancel from before this run is forgotten here, not when the tool
  // starts: one pressed while the run gets ready (its first log lines let
  // messages through) stops it at the tool's first check.
  Cancelled = false;
  cancelSeen_ = false;
  runActive_ = true;
  // A guard rather than a plain assignment, so that the flag is cleared even when an exception
  // leaves the run. A flag left on would make CmdCancelClick wait for a run that no longer exists.
  const auto runOver = qScopeGuard([this] { runActive_ = false; });
  // RunChosen returns only after the whole batch, so an exit asked for during one of its lines is
  // carried out here, once, when no tool is working any more.
  RunChosen();
  if (exitAfterRun_) {
    exitAfterRun_ = false;
    // An automatic run has closed the dialog already.
    if (!closed_) CmdExitClick();
  }
}

void TSystemTools::RunChosen() {
  if (!PrepareRun()) return;
  // Only the lower-case word starts a batch; "Batch" runs the chosen tool.
  if (Token(ControlParms, 1) == QLatin1String("batch")) {
    KeepHistory = false;
    const QString currentDir = QDir::currentPath();
    // Every batch line goes through FormInit and RunStart, which overwrite the boxes and the
    // remembered paths. This copy lets the user's own texts, with any "$" pattern, be remembered
    // again afterwards.
    const TToolPaths boxes{SourcePath, DestinationPath, WorkingPath, ControlPath, ControlParms};
    const QString controlFolder = ControlPath.isEmpty() ? SourcePath : ControlPath;
    // ProcessBatch looks for its script and for the definition files in the current folder, so
    // that must be the control files folder while it runs. The former folder is put back below.
    if (!controlFolder.isEmpty()) QDir::setCurrent(QDir::fromNativeSeparators(controlFolder));
    ProcessBatch(Token(ControlParms, 2));
    RememberedToolPaths() = boxes;
    QDir::setCurrent(currentDir);
    return;
  }
  RunOne();
}

bool TSystemTools::PrepareRun() {
  if (AutoRun) view_->SetRunning(true);
  SysLog(QStringLiteral("Running Program ") + QString::fromLatin1(ToolEntry(ChosenTool).displayName), 1);
  SourcePath = SourcePath.trimmed();
  DestinationPath = DestinationPath.trimmed();
  WorkingPath = WorkingPath.trimmed();
  ControlPath = ControlPath.trimmed();
  ControlParms = ControlParms.trimmed();
  SysLogWrite(QString(), 1);
  SysLogWrite(QStringLiteral("Source Path: ") + SourcePath, 1);
  SysLogWrite(QStringLiteral("Destination Path: ") + DestinationPath, 1);
  SysLogWrite(QStringLiteral("Control Path: ") + ControlPath, 1);
  SysLogWrite(QStringLiteral("Control Parms: ") + ControlParms, 1);
  SysLogWrite(QString(), 1);
  ErrorCount = 0;
  // Reset before the space tests, so that a refusal there is counted as a problem of this run and
  // not of the last one.
  problems_ = TLoggedProblems{};

  if (ChosenTool == kToolBuildModule || ChosenTool == kToolBuildNotes || ChosenTool == kToolCompileNotes) {
    if (!TestSpace(WorkingPath, 200)) {
      SysLog(QStringLiteral("Insufficient Free Working Space, Minimum 200 MB Required."), 3);
      return false;
    }
    // An empty destination box means the module is written beside its source, so the source drive
    // is the one measured.
    if (!TestSpace(DestinationPath.isEmpty() ? SourcePath : DestinationPath, 50)) {
      SysLog(QStringLiteral("Insufficient Free Destination Space, Minimum 50 MB Required."), 3);
      return false;
    }
  }
  ControlParmsText = ControlParms;
  return true;
}

void TSystemTools::RunStart() {
  view_->SetRunning(true);
  // Takes the lines of PrepareRun off the screen; the log files keep them.
  memo_.clear();
  view_->ShowLog(memo_);
  TSystemToolsHooks& hooks = SystemToolsHooks();
  // RunEnd sets lastRunTool_, so this looks at the run before, not at the one now starting. After
  // an HTML import the databases are left open, here and in CmdExitClick.
  if (lastRunTool_ != kToolHtmlImport && hooks.shutDownAllDatabases) hooks.shutDownAllDatabases();
  if (hooks.unloadDictionaries) hooks.unloadDictionaries();
  // Paired with endBuildRecord in RunEnd; every path through RunOne that calls RunStart must also
  // get there.
  if (hooks.beginBuildRecord) hooks.beginBuildRecord();

  TextRecordCount = 0;
  WordRecordCount = 0;

  // The Path texts stay as typed, while the Folder texts end in a delimiter, so that tools can
  // append a file name directly, as in DestinationFolder + "Version.Dat".
  SourceFolder = WithDelimiter(SourcePath);
  DestinationFolder = WithDelimiter(DestinationPath.isEmpty() ? SourcePath : DestinationPath);
  WorkingFolder = WithDelimiter(WorkingPath);
  ControlFilesPath = WithDelimiter(ControlPath.isEmpty() ? SourcePath : ControlPath);
  view_->ProcessMessages();
  RememberedToolPaths() = TToolPaths{SourcePath, DestinationPath, WorkingPath, ControlPath, ControlParms};

  FirstToken = Token(ControlParms, 1);
  // A search for part of the text, in any case and at any position: "GEN nocheck" sets NoCheck,
  // and so does a longer word that contains it.
  NoCheck = ContainsText(ControlParms, QStringLiteral("NoCheck"));
  NoNumbers = ContainsText(ControlParms, QStringLiteral("NoNumbers"));
  RunTool = ChosenTool;
  // Must be cleared for each run: a value left from the last one would keep Compile Notes from
  // building its module.
  CriticalError = false;
}

void TSystemTools::RunOne() {
  RunStart();

  // An empty destination box writes beside the source, so that folder is
  // the one that must be there.
  const QString destination = DestinationPath.isEmpty() ? SourcePath : DestinationPath;
  if (!CheckDestinationDirectory(destination)) {
    Platform::BoxRequest box;
    box.caption = QStringLiteral("No Directory");
    box.text = QStringLiteral("Destination Directory not Found: ") + destination;
    box.buttons = Platform::kBoxOkCancel;
    box.icon = Platform::BoxIcon::Question;
    // Any answer but OK turns the run into tool 0. It is not returned from here, because RunEnd
    // still has to undo what RunStart began.
    if (Platform::ShowBox(box) != Platform::kAnswerOk) RunTool = 0;
  }
  if (!CrossRefs) CrossRefs = TStringListCreate(QStringLiteral("SystemTools.CrossRefs"));

  // Tools that build or write modules are for developers only.
  if (!Userlevel(1) && (RunTool == 1 || RunTool == 2 || RunTool == 5 || RunTool == 7)) RunTool = 0;

  // Worked out after the refusals above, so a run turned into tool 0 neither copies nor renames
  // Version.Dat.
  const bool checkRun = RunTool == kToolCheckModule || RunTool == kToolCheckNotes;
  // A check runs the build routines on the real destination folder. The header is set aside here
  // and put back after the tool, so that the module keeps the one it had.
  if (checkRun)
    FileCopy(DestinationFolder + QStringLiteral("Version.Dat"),
             DestinationFolder + QStringLiteral("Version.$$$"));

  if (SystemToolsHooks().flushNoteBuffer) SystemToolsHooks().flushNoteBuffer();
  try {
    switch (RunTool) {
      case kToolCompileNotes:
        RunRegistered(kToolBuildNotes);
        // A critical error in the notes step stops here, since the module would otherwise be built
        // from incomplete notes.
        if (CriticalError) {
          SysLog(QStringLiteral("Critical Error. Module NOT COMPILED"), 3);
        } else {
          SysLog(QStringLiteral("======================================="), 0);
          RunRegistered(kToolBuildModule);
        }
        break;
      case kToolCheckModule:
        RunRegistered(kToolBuildModule);
        break;
      case kToolCheckNotes:
        RunRegistered(kToolBuildNotes);
        if (!CriticalError) RunRegistered(kToolBuildModule);
        break;
      default:
        RunRegistered(RunTool);
        break;
    }
  } catch (const SystemError& error) {
    // Signal has logged the fault already; the run still ends in order, so
    // that the work files, the header copy and the logs are put right.
    SysLog(QStringLiteral("*** ") + error.Message(), 3);
  }

  // Stands after the try block so that the header also comes back when the tool ended with a
  // SystemError.
  if (checkRun) {
    if (!FileRename(DestinationFolder + QStringLiteral("Version.$$$"),
                    DestinationFolder + QStringLiteral("Version.Dat"))) {
      SysLog(QStringLiteral("Unable to restore ") + DestinationFolder + QStringLiteral("Version.Dat"), 2);
    }
  }
  RunEnd();
}

void TSystemTools::RunEnd() {
  // The control parms name this file; only a bare name is taken, so that a
  // typed or scripted name cannot delete a file outside the working folder.
  if (IsBareFileName(FirstToken) && !WorkingFolder.isEmpty()) FileDelete(WorkingFolder + FirstToken);
  TStringListFreeAndNil(CrossRefs);
  if (SystemToolsHooks().endBuildRecord) SystemToolsHooks().endBuildRecord();
  lastRunTool_ = RunTool;
  // Asked before SysLogClose, after which the answer would be False and the summary could not name
  // Tools.Err. It is also False after a click on Cancel, which closes the logs itself.
  const bool logged = LogsOpen();
  SysLogWrite(QStringLiteral("Process Completed"), 1);
  SysLogClose();
  ShowRunSummary(logged);
  view_->SetRunning(false);
  // CmdExitClick sets closed_, which keeps CmdOKClick from closing the dialog a second time. Batch
  // lines call FormInit with autoRun False and so pass by this.
  if (AutoRun) CmdExitClick();
}

// One error and two warnings give "Process Completed with 1 error and 2 warnings", then ", listed
// in" and the file when errorLog is not empty. A zero count is still written, as "0 errors".
QString RunSummary(const TLoggedProblems& problems, const QString& errorLog) {
  if (problems.errors == 0 && problems.warnings == 0) return QStringLiteral("Process Completed");
  const auto count = [](int32_t n, const char* what) {
    return QString::number(n) + QLatin1Char(' ') + QLatin1String(what) +
           (n == 1 ? QString() : QStringLiteral("s"));
  };
  QString summary = QStringLiteral("Process Completed with ") + count(problems.errors, "error") +
                    QStringLiteral(" and ") + count(problems.warnings, "warning");
  if (!errorLog.isEmpty()) summary += QStringLiteral(", listed in ") + errorLog;
  return summary;
}

void TSystemTools::ShowRunSummary(bool logged) {
  // A fault logged as a progress line shows only on the status line, which
  // the next step overwrites; without this last word the screen of a failed
  // run reads like that of a good one.
  // A cancelled run stopped part-way: its last word must not read as an end.
  const QString summary =
      cancelSeen_ ? QStringLiteral("Operation Cancelled")
                  : RunSummary(problems_, logged ? UDPath + QStringLiteral("Tools.Err") : QString());
  AddMemoLine(ToolsTimeOfDay() + QLatin1Char(' ') + summary);
  for (const QString& error : std::as_const(problems_.firstErrors))
    AddMemoLine(QStringLiteral("    ") + error);
  // The last error is often the outcome ("Module NOT COMPILED").
  if (problems_.errors > problems_.firstErrors.size()) {
    AddMemoLine(QStringLiteral("    ..."));
    AddMemoLine(QStringLiteral("    ") + problems_.lastError);
  }
  view_->ShowLog(memo_);
  SysStatus(summary);
}

QStringList TSystemTools::ProcessBatch(const QString& file) {
  BatchRunning = true;
  const QString scriptName = file.isEmpty() ? QStringLiteral("Batch.Run") : file;
  QStringList lines;
  // A relative script name is taken from the current folder, which RunChosen has set; an absolute
  // one is used as it is. If loading fails, no line is run and the returned list is empty.
  if (!LoadFromFile(lines, QDir::current().absoluteFilePath(scriptName))) {
    SysLog(QStringLiteral("Batch Load Path not found: ") + scriptName, 3);
    lines.clear();
  }
  // Copied now because FormInit replaces both boxes for each line. A "$" stands for the module
  // name: with the pattern "out/$" the module GEN goes to "out/GEN".
  const QString destinationPattern = DestinationPath;
  const QString sourcePattern = SourcePath;
  const bool destinationHasDollar = destinationPattern.contains(QLatin1Char('$'));
  const bool sourceHasDollar = sourcePattern.contains(QLatin1Char('$'));

  // Goes backwards so that a removal does not shift the lines still to be looked at. Lines
  // beginning with "*" are remarks.
  for (int i = lines.size() - 1; i >= 0; --i) {
    if (lines[i].startsWith(QLatin1Char('*'))) lines.removeAt(i);
  }

  // A module name or pattern stands for every matching definition file of
  // the control-files folder (the current folder now).
  for (int i = lines.size() - 1; i >= 0; --i) {
    const QString line = lines[i];
    const TTokenSpan span = FindToken(line, 2);
    lines.removeAt(i);
    // A line without a second token names no module and stays removed, as does one whose pattern
    // matches no definition file.
    if (!span.found) continue;
    const QString pattern = line.mid(span.start, span.length);
    QDir dir = QDir::current();
    dir.setNameFilters({pattern + QStringLiteral(".Def")});
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    const QStringList matches = dir.entryList();
    // Inserting at the same index from last to first leaves the matches in name order. With
    // Gal.Def and Gen.Def present, "BuildModule G*" becomes "BuildModule Gal" and then
    // "BuildModule Gen"; any later tokens are kept on both.
    for (int m = matches.size() - 1; m >= 0; --m) {
      const QString name = QFileInfo(matches[m]).completeBaseName();
      lines.insert(i, line.left(span.start) + name + line.mid(span.start + span.length));
    }
  }

  // A Cancel stops the batch, not only the line it came in: the lines after
  // it are marked and left. Each line checks before its FormInit, which
  // forgets a Cancel.
  const auto stopped = [this] { return Cancelled || closed_; };
  for (QString& line : lines) {
    if (stopped()) {
      line += QStringLiteral(" ***Batch Cancelled");
      continue;
    }
    const QString command = Token(line, 1);
    const int tool = FindBatchCommand(command);
    if (tool < 0) {
      line += QStringLiteral(" ***Batch Command Invalid: ") + command;
      continue;
    }
    FormInit(tool, DefaultBible, false);
    ControlParms = Token(line, 2);
    const QString module = Token(ControlParms, 1);
    if (destinationHasDollar) DestinationPath = QString(destinationPattern).replace(QLatin1Char('$'), module);
    if (sourceHasDollar) SourcePath = QString(sourcePattern).replace(QLatin1Char('$'), module);
    // Tokens 3 to 6 come after the "$" patterns and so win over them: source, destination, working
    // and control folder, in this order.
    if (FindToken(line, 3).found) SourcePath = Token(line, 3);
    if (FindToken(line, 4).found) DestinationPath = Token(line, 4);
    if (FindToken(line, 5).found) WorkingPath = Token(line, 5);
    if (FindToken(line, 6).found) ControlPath = Token(line, 6);
    view_->ShowBoxes();
    view_->ProcessMessages();
    // Asked again because the log and view calls since the first check let messages through, and a
    // Cancel or Exit may have come with them.
    if (stopped()) {
      line += QStringLiteral(" ***Batch Cancelled");
    } else if (!CheckDestinationDirectory(DestinationPath)) {
      line += QStringLiteral(" ***Destination Directory Invalid ") + DestinationPath;
    } else if (IsModuleToBeCompiled(module)) {
      if (PrepareRun()) RunOne();
    } else {
      line += QStringLiteral(" ***Not Compiled, UpToDate already");
    }
  }

  // Replaces the on-screen log as a whole, so a long script is shown in full, beyond the 101 lines
  // AddMemoLine keeps.
  memo_ = lines;
  view_->ShowLog(memo_);
  BatchRunning = false;
  return lines;
}

// The first click only sets Cancelled, at the end; a click that finds it set asks for the exit.
// The message is level 3, so it counts as an error, and with the logs closed the rest of the run
// writes nothing more to the files.
void TSystemTools::CmdCancelClick() {
  SysLog(QStringLiteral("Operation Cancelled"), 3);
  SysLogClose();
  if (Cancelled) {
    // Exit closes every module and the dialog; a tool still on its way to
    // its next check works on them, so the dialog closes once it stopped.
    if (runActive_) {
      exitAfterRun_ = true;
    } else {
      CmdExitClick();
    }
    return;
  }
  Cancelled = true;
}

void TSystemTools::CmdExitClick() {
  TSystemToolsHooks& hooks = SystemToolsHooks();
  if (lastRunTool_ != kToolHtmlImport && hooks.shutDownAllDatabases) hooks.shutDownAllDatabases();
  SysLogClose();
  if (hooks.selectDefaultBible) hooks.selectDefaultBible();
  // An empty list writes no file; FormInit has already deleted the old one.
  if (!EditErrors.isEmpty()) {
    if (!SaveToFile(EditErrors, UDPath + QStringLiteral("AutoEdit.Lst"), true)) {
      StartupLog(QStringLiteral("SystemTools: AutoEdit.Lst not saved"));
    }
  }
  EditErrors.clear();
  CloseAllTemporaryLists();
  // Set before the view is told and messages are processed, so that code running in between, and a
  // batch still in its loop, find the dialog closed.
  closed_ = true;
  view_->CloseDialog();
  view_->ProcessMessages();
}
