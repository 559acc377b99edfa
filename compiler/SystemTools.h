#pragma once
// The run context of every module-building and conversion tool: the folders
// and control parameters a tool works with, its counters and flags, the two
// tool logs (Tools.Log, Tools.Err) with the on-screen log and the status
// line, cancelling, and the tool catalogue with its dispatch and batch runner.
//
// TSystemTools is headless. The System Tools dialog owns one and shows it
// through a TSystemToolsView; a test or a command-line batch owns one without
// a view. While a context is shown (FormShowRtn until FormDestroy) the global
// SystemTools refers to it and it is the tool log of the error routines.
//
// Folders are kept with a trailing "/" (the local form of the program's
// trailing path delimiter). GUI thread only.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/IoLib.h"

class TStrngLst;

// What the dialog shows of a run. Every operation may do nothing.
class TSystemToolsView {
 public:
  virtual ~TSystemToolsView() = default;
  // The status line (RunStatus) now reads `line`; repaint it.
  virtual void ShowStatus(const QString& line) { (void)line; }
  // The on-screen log (SystemLog) now holds `lines`; show its last line.
  virtual void ShowLog(const QStringList& lines) { (void)lines; }
  // Let pending window messages through (Cancel and Exit are handled then).
  virtual void ProcessMessages() {}
  // A run starts (OK and Exit disabled, hourglass) or ends.
  virtual void SetRunning(bool running) { (void)running; }
  // Closes the dialog (Exit, or the end of an automatic run).
  virtual void CloseDialog() {}
  // The context's box texts (SourcePath .. ControlParms) were set: show them.
  virtual void ShowBoxes() {}
};

// What a tool run needs of the rest of the program: the engine, the main
// window and the editor. The shell and the engine fill these in as they
// come; an empty function does nothing (or answers as noted).
struct TSystemToolsHooks {
  std::function<void()> closeTextWindows;      // all text windows of the main window
  std::function<void()> shutDownAllDatabases;  // close every open module
  std::function<void()> unloadDictionaries;
  std::function<void()> beginBuildRecord;    // select the default Bible, fresh open-module record
  std::function<void()> endBuildRecord;      // destroy that record
  std::function<void()> selectDefaultBible;  // after Exit
  std::function<void()> flushNoteBuffer;
  std::function<bool()> isDebugMode;             // empty: False
  std::function<bool()> systemToolsMenuEnabled;  // empty: False (no keyboard histories)
  // Tool 4: whether a note set must be compiled again; empty: True.
  std::function<bool(const QString& abbreviation, const QString& destinationFolder)> noteSetNeedsCompiling;
  // The note pointer of the installed, active module of that abbreviation;
  // empty function or nullopt: none.
  std::function<std::optional<int32_t>(const QString& abbreviation)> findActiveModule;
  // Whether a note pointer names an installed Bible version; empty: True.
  std::function<bool(int32_t notePtr)> isInstalledBible;
  // The note files ("v" + five digits) of a Bible-text note set, in order;
  // empty function: none.
  std::function<QStringList(const QString& abbreviation)> noteFiles;
  // Free megabytes of the drive of a path; empty: unlimited.
  std::function<int64_t(const QString& path)> freeMegabytes;
  // After a module build: the system dictionary and library entries that
  // depend on the module (by its name); empty: nothing.
  std::function<void(const QString& name)> buildSystemDictionaryAndLibraryForModule;
  // Whether a name is one of the installation's own archives; empty: False.
  std::function<bool(const QString& name)> isInstallModule;
  // Marks the system library to be rebuilt (a note set with categories was
  // compiled); empty: nothing.
  std::function<void()> setRebuildSystemLibrary;
  // The editor's preferences allow the English grammar checks: the verse
  // style is English and the English grammar check is on; empty: True.
  std::function<bool()> englishGrammarPreferred;
  // A stop asked from outside the run (the command-line compiler's
  // termination signal): the run stops at its next check as at a Cancel
  // and cleans up after itself. Empty: none.
  std::function<bool()> stopRequested;
};
TSystemToolsHooks& SystemToolsHooks();

// The five texts the main window remembers for the next run (and keeps in
// the desktop file as SourcePath=, DestinationPath=, WorkingPath=,
// ControlPath=, ControlParm=).
struct TToolPaths {
  QString source;
  QString destination;
  QString working;
  QString controlFiles;
  QString controlParms;
};
TToolPaths& RememberedToolPaths();

// What a run logged: its errors (level 3) and warnings (level 2), and the
// first errors as logged, each with the place it names (without the time of
// day and a progress line's "~").
struct TLoggedProblems {
  static constexpr int kFirstErrorsKept = 10;
  int32_t errors = 0;
  int32_t warnings = 0;
  QStringList firstErrors;
  QString lastError;  // as the first errors are kept
};

// ---- Tool catalogue --------------------------------------------------------

constexpr int kToolCount = 28;  // tools 0..27

struct TToolEntry {
  const char* displayName;   // a leading "*" is dropped by the tool pickers
  const char* batchCommand;  // empty for reserved entries
};
const TToolEntry& ToolEntry(int tool);

// The batch command's tool number (exact comparison), or -1.
int FindBatchCommand(const QString& command);

// The routine a tool number runs. The units that own the tools register
// them; a tool without a routine runs nothing but the common steps.
using TToolRoutine = std::function<void()>;
void RegisterToolRoutine(int tool, TToolRoutine routine);
// Whether choosing the tool runs a routine: its own, or for the compile and
// check tools (4, 9, 10) those of Build Notes and Build Module. Tool 0 and
// the reserved entries run none by design. A tool chosen without one logs
// that it is not there.
bool ToolHasRoutine(int tool);
// Registers the tools whose routines belong to units below the compiler
// (Number Paragraphs in a Book, of the editor).
void InitialSystemTools();

// Tools that build modules and the check runs.
constexpr int kToolBuildModule = 1;
constexpr int kToolBuildNotes = 2;
constexpr int kToolCompileNotes = 4;
constexpr int kToolCheckModule = 9;
constexpr int kToolCheckNotes = 10;
constexpr int kToolHtmlImport = 12;
constexpr int kToolCompressImages = 5;
constexpr int kToolExpandImages = 7;
constexpr int kToolUniqueWordList = 14;
constexpr int kToolCreateAudioControlFile = 18;
constexpr int kToolBuildIndexForNoteSet = 22;
constexpr int kToolNumberParagraphs = 20;
constexpr int kToolPrepareMessageFile = 24;

// Module option bits of the definition (ModuleOptions).
constexpr uint8_t kOptionCheckAns = 1;
constexpr uint8_t kOptionOrphanCheck = 2;
constexpr uint8_t kOptionMixedCaseTokens = 4;
constexpr uint8_t kOptionCheckGrammar = 8;
constexpr uint8_t kOptionCheckStrict = 16;
constexpr uint8_t kOptionBlankLines = 64;
constexpr uint8_t kOptionImbeddedBrackets = 128;

// ---- The run context -----------------------------------------------------------

class TSystemTools : public ToolLogSink {
 public:
  explicit TSystemTools(TSystemToolsView* view = nullptr);
  ~TSystemTools() override;  // FormDestroy
  TSystemTools(const TSystemTools&) = delete;
  TSystemTools& operator=(const TSystemTools&) = delete;

  // The dialog's boxes, as typed (trimmed at the run start).
  QString SourcePath, DestinationPath, WorkingPath, ControlParms, ControlPath;

  bool AutoRun = false;
  uint8_t RunTool = 0;
  bool KeepHistory = false;
  bool FirstOpen = false;
  uint8_t ChosenTool = 0;
  int32_t DefaultBible = -1;
  QStringList EditErrors;  // saved as AutoEdit.Lst on exit
  bool UserCompile = false;
  bool BatchRunning = false;
  bool Cancelled = false;
  int32_t BlankLineCount = 0;
  bool CheckOnly = false;
  bool DebugWorkingPath = false;
  int32_t ErrorCount = 0;
  bool CriticalError = false;
  int32_t FileLine = 0;
  int32_t VerseLine = 0;
  QString CurrentFile;
  int32_t CurrentVerse = 0;
  int32_t OpenBraceCount = 0;
  int32_t CloseBraceCount = 0;
  int32_t HotRecordCount = 0;
  bool BuildStarted = false;
  bool NoNumbers = false;
  bool NoCheck = false;
  uint8_t ModuleOptions = 0;
  int32_t BuildPosition = 0;
  int32_t WordRecordCount = 0;
  int32_t TextRecordCount = 0;
  bool NotesKind = false;
  QString ControlFilesPath, SourceFolder, DestinationFolder, WorkingFolder;
  QString FirstToken;
  QString ControlParmsText;
  QStringList* CrossRefs = nullptr;  // created at each run start, freed at its end

  // ---- Logs ----
  // Level 0 Tools.Log, 1 both, 2 and 3 Tools.Err; each line is the time of
  // day, a blank and the text. A text beginning with "~" is a progress line:
  // without the "~" it goes to the status line and the log files, not to
  // the on-screen log. Other texts are added to the on-screen log (at most
  // 101 lines; the oldest goes) and pending messages are processed.
  void SysLog(const QString& text, int level) override;
  // The file part of SysLog, without the time: levels 0..1 to Tools.Log,
  // 1..3 to Tools.Err; nothing while a file is closed.
  void SysLogWrite(const QString& text, int level);
  // Closes both logs and opens Tools.Log and Tools.Err in the user data
  // folder for appending, with the program-date line on the first opening
  // and the run header when FirstToken is set.
  void SysLogOpen();
  // Writes both logs out and closes them; safe when closed.
  void SysLogClose();
  bool LogsOpen() const { return toolsLog_ != nullptr; }
  // The status line: the time of day, a blank and the text.
  void SysStatus(const QString& text);
  // Processes pending messages, then answers Cancelled.
  bool SysBreak();
  // True when the drive of the path has more than `megabytes` free.
  bool TestSpace(const QString& path, int64_t megabytes) const;
  // True when the folder exists or the chosen tool does not need it (only
  // tool 1 and tools 3..8 do).
  bool CheckDestinationDirectory(const QString& path) const;
  // Tool 4: a note set whose module is missing or older than its notes;
  // every other tool: True.
  bool IsModuleToBeCompiled(const QString& abbreviation) const;

  // The problems logged since the run started (or the context was made).
  const TLoggedProblems& LoggedProblems() const { return problems_; }

  // The on-screen log and the status line as the view shows them.
  const QStringList& LogLines() const { return memo_; }
  const QString& StatusLine() const { return status_; }

  // A place for the editor to show: verse or note number, line within it
  // and the message (a leading "~" dropped, double quotes made character 1).
  void AddEditError(int32_t verse, int32_t line, const QString& text);

  // A file a tool wrote into the working folder (a bare file name); deleted
  // when the context is destroyed, so that other files of a shared
  // temporary-files folder stay untouched.
  void AddWorkFile(const QString& fileName);

  // ---- Life of the dialog ----
  // Prepares a run of `tool`: logs open, boxes filled from the remembered
  // paths, caption, then FormShowRtn.
  void FormInit(int tool, int32_t defaultBible, bool autoRun);
  void AutoRunInit();
  void FormShowRtn();
  QString Caption() const { return caption_; }
  // OK: runs the chosen tool, or a batch when the first token of the control
  // parms is "batch" (any case).
  void CmdOKClick();
  // Runs the batch script `file` ("Batch.Run" when empty) from the control
  // files folder; the processed lines (with their remarks) replace the
  // on-screen log and are returned.
  QStringList ProcessBatch(const QString& file);
  // Cancel: the running tool stops at its next SysBreak; a second Cancel
  // closes the dialog, once the run has stopped when one is on.
  void CmdCancelClick();
  void CmdExitClick();
  bool Closed() const { return closed_; }
  // True from OK until its run (or batch) has returned.
  bool Running() const { return runActive_; }

 private:
  void RunChosen();
  bool PrepareRun();
  void RunStart();
  void RunOne();
  void RunEnd();
  void AddMemoLine(const QString& line);
  // The run's last lines on the screen and the status line: how it ended
  // and its first errors (`logged`: the log files were open, so Tools.Err
  // holds them all).
  void ShowRunSummary(bool logged);
  void ClearWorkingFolder();

  TSystemToolsView* view_;
  TSystemToolsView noView_;
  TStrngLst* toolsLog_ = nullptr;
  TStrngLst* toolsErr_ = nullptr;
  QStringList memo_;
  TLoggedProblems problems_;
  QString status_;
  QString caption_;
  QStringList workFiles_;
  uint8_t lastRunTool_ = 0;
  bool runActive_ = false;     // from OK until its run or batch has returned
  bool exitAfterRun_ = false;  // a second Cancel came while the run was on
  bool cancelSeen_ = false;    // the run's tool stopped at a Cancel
  bool closed_ = false;
  bool shown_ = false;
};

// How a run ended, as its last line on the screen says: "Process Completed",
// followed, when it logged errors or warnings, by their counts and the file
// that lists them (`errorLog`, when not empty).
QString RunSummary(const TLoggedProblems& problems, const QString& errorLog);

// The context that is shown, nullptr otherwise.
extern TSystemTools* SystemTools;

// SysLog and SysStatus of the shown context; nothing when none is shown.
void ToolsLog(const QString& text, int level);
void ToolsStatus(const QString& text);

// The time of day as the logs and the status line write it ("hh:mm:ss").
QString ToolsTimeOfDay();

// True for a name that may be deleted from the working folder: a bare file
// name, with no folder part, drive or parent reference.
bool IsBareFileName(const QString& name);
