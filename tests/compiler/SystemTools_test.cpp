/*
 * Tests the run context behind the tools dialog without showing a dialog: the tests set its public
 * fields as if they were the boxes and call the button handlers directly. Most runs go through
 * FormInit, then the boxes, then CmdOKClick, which calls the routine registered for the tool.
 * Registering a lambda in place of a real tool lets a test look at the context in the middle of a
 * run or make the run fail. Hooks stand in for free disk space, debug mode and the closing of
 * databases. Results are read from LogLines, StatusLine and the two log files.
 */
#include "compiler/SystemTools.h"

#include "compiler/BMCKMsgs.h"

#include <QDir>
#include <QRegularExpression>
#include <functional>

#include "core/IoLib.h"
#include "core/StrngLst.h"
#include "tests/compiler/ToolsFixture.h"
#include "tests/support/TestSupport.h"

namespace {

class SystemToolsTest : public ToolsFixture {
 protected:
  // Logs opened without the program-date line.
  void OpenQuietLogs() {
    // Clearing FirstOpen leaves out the program-date line, and with no FirstToken set there is no
    // run header either, so the files hold only what the test logs.
    tools_->FirstOpen = false;
    tools_->SysLogOpen();
  }
  void MakeFolder(const QString& name) const { ASSERT_TRUE(QDir().mkpath(Path(name))); }
  void WriteFile(const QString& name, const QByteArray& bytes) const {
    ASSERT_TRUE(TestSupport::WriteAll(Path(name), bytes));
  }
};

// Level 0 goes to Tools.Log only, level 1 to both files, levels 2 and 3 to Tools.Err only. The
// screen gets them all, except that a leading "~" sends the line to the status line instead.
TEST_F(SystemToolsTest, LevelsChooseTheLogFilesAndProgressLinesSkipTheScreenLog) {
  struct Case {
    QString text;
    int level;
    bool inLog, inErr, onScreen;
  };
  const Case cases[] = {
      {"zero", 0, true, false, true},  {"one", 1, true, true, true},        {"two", 2, false, true, true},
      {"three", 3, false, true, true}, {"~progress", 1, true, true, false},
  };
  OpenQuietLogs();
  for (const Case& c : cases) tools_->SysLog(c.text, c.level);
  tools_->SysLogClose();

  const QStringList log = UserFile("Tools.Log");
  const QStringList err = UserFile("Tools.Err");
  QStringList screen;
  for (const QString& line : tools_->LogLines()) screen << WithoutTime(line);
  for (const Case& c : cases) {
    // The "~" is a mark for the logger and is stripped before writing, so the files are searched
    // for "progress", not "~progress".
    const QString written = c.text.startsWith('~') ? c.text.mid(1) : c.text;
    const auto has = [&](const QStringList& lines) {
      return std::any_of(lines.begin(), lines.end(),
                         [&](const QString& l) { return WithoutTime(l) == written; });
    };
    EXPECT_EQ(has(log), c.inLog) << c.text.toStdString();
    EXPECT_EQ(has(err), c.inErr) << c.text.toStdString();
    EXPECT_EQ(screen.contains(written), c.onScreen) << c.text.toStdString();
  }
  // The progress line is the last case in the table, so it is also what the status line still
  // shows here.
  EXPECT_EQ(WithoutTime(tools_->StatusLine()), "progress");
  EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d progress$").match(tools_->StatusLine()).hasMatch());
}

TEST_F(SystemToolsTest, ClosedLogsOnlyReachTheScreen) {
  tools_->SysLog("alone", 1);
  EXPECT_TRUE(UserFile("Tools.Log").isEmpty());
  ASSERT_EQ(tools_->LogLines().size(), 1);
}

// One line more than the limit is logged: the oldest, "1", drops out, so the list runs from "2" to
// "102".
TEST_F(SystemToolsTest, ScreenLogKeepsTheLast101Lines) {
  for (int i = 1; i <= 102; ++i) tools_->SysLog(QString::number(i), 0);
  ASSERT_EQ(tools_->LogLines().size(), 101);
  EXPECT_EQ(WithoutTime(tools_->LogLines().first()), "2");
  EXPECT_EQ(WithoutTime(tools_->LogLines().last()), "102");
}

TEST_F(SystemToolsTest, OpeningWritesTheProgramDateOnceAndTheRunHeaderWithAFirstToken) {
  ProgramDate = "20240101";
  tools_->SysLogOpen();  // first opening: program date, no run header
  tools_->FirstToken = "KJV";
  // The second opening must not repeat the program date. Setting FirstToken in between is what
  // brings the run header, so each opening adds two lines and Tools.Log ends with four.
  tools_->SysLogOpen();  // run header only
  tools_->SysLogClose();

  const QStringList log = UserFile("Tools.Log");
  ASSERT_EQ(log.size(), 4);
  EXPECT_EQ(log[0], "*** Tools Program Date: 20240101");
  EXPECT_EQ(log[1], " ");
  EXPECT_EQ(log[2], QString(53, '=') + ' ');
  EXPECT_TRUE(QRegularExpression("^\\*\\*\\*\\* KJV \\d{4}/\\d\\d/\\d\\d - \\d\\d:\\d\\d:\\d\\d$")
                  .match(log[3])
                  .hasMatch())
      << log[3].toStdString();
  EXPECT_EQ(UserFile("Tools.Err").size(), 3);  // the level-0 blank line stays out
}

// The first Cancel sets the flag that SysBreak reports to a working tool and logs the fact; only
// the second one closes.
TEST_F(SystemToolsTest, CancelOnceKeepsTheDialogTwiceClosesIt) {
  tools_->FormShowRtn();
  OpenQuietLogs();
  tools_->CmdCancelClick();
  EXPECT_TRUE(tools_->Cancelled);
  EXPECT_FALSE(tools_->Closed());
  EXPECT_TRUE(tools_->SysBreak());
  EXPECT_EQ(WithoutTime(tools_->LogLines().last()), "Operation Cancelled");
  EXPECT_EQ(WithoutTime(UserFile("Tools.Err").last()), "Operation Cancelled");
  tools_->CmdCancelClick();
  EXPECT_TRUE(tools_->Closed());
}

// Cancel pressed twice while a tool still works (it has not reached its
// next check yet): Exit would close every module and the dialog under it,
// so the dialog closes once the run has stopped; the run's last word says
// that it was cancelled.
TEST_F(SystemToolsTest, ASecondCancelDuringARunClosesTheDialogOnceTheRunHasStopped) {
  int shutDowns = 0;
  SystemToolsHooks().shutDownAllDatabases = [&shutDowns] { ++shutDowns; };
  bool closedUnderTheRun = true;
  bool stopAsked = false;
  RegisterToolRoutine(kToolNumberParagraphs, [&] {
    // The count is read again inside the routine because the start of the run has already shut the
    // databases down once. A change after this point would mean that Cancel closed them under the
    // working tool.
    const int before = shutDowns;
    tools_->CmdCancelClick();
    tools_->CmdCancelClick();
    closedUnderTheRun = tools_->Closed() || shutDowns != before;
    stopAsked = tools_->SysBreak();
  });
  tools_->FormInit(kToolNumberParagraphs, -1, false);
  tools_->SourcePath = Path("");
  const int beforeRun = shutDowns;
  tools_->CmdOKClick();
  EXPECT_TRUE(stopAsked);
  EXPECT_FALSE(closedUnderTheRun);
  EXPECT_TRUE(tools_->Closed()) << "the second Cancel closes the dialog after the run";
  // From before the click the count rises by two: once as the run starts, and once for the Exit
  // that was put off until the routine had returned.
  EXPECT_EQ(shutDowns, beforeRun + 2) << "the run's start and the Exit after it";
  EXPECT_EQ(WithoutTime(tools_->StatusLine()), "Operation Cancelled");
  EXPECT_FALSE(tools_->LogLines().join('|').contains("Process Completed"))
      << tools_->LogLines().join('|').toStdString();
}

// A Cancel in a batch stops the batch: the lines after the one it came in
// are marked and not run; a batch after it runs again.
TEST_F(SystemToolsTest, ACancelStopsTheWholeBatch) {
  ASSERT_TRUE(QDir().mkpath(Path("ctl")));
  for (const char* name : {"A.Def", "B.Def", "C.Def"})
    ASSERT_TRUE(TestSupport::WriteAll(Path("ctl/") + name, "x"));
  // The "*" stands for the name of each .Def file in the control folder, so this one line becomes
  // three runs: A, B and C.
  ASSERT_TRUE(TestSupport::WriteAll(Path("ctl/Batch.Run"), "NumberParagraphs *\r\n"));
  QStringList ran;
  bool cancel = true;
  RegisterToolRoutine(kToolNumberParagraphs, [&] {
    // During a batch line ControlParms holds the expanded name, not the "batch" that was typed.
    ran << tools_->ControlParms;
    if (cancel) tools_->CmdCancelClick();
  });
  const QString current = QDir::currentPath();
  tools_->FormInit(0, -1, false);
  tools_->ControlPath = Path("ctl");
  tools_->ControlParms = "batch";
  tools_->CmdOKClick();
  // Cancel comes during A, so only A ran. B and C still get a line on the screen, with a mark that
  // tells they were skipped.
  EXPECT_EQ(ran, QStringList{"A"});
  QStringList shown = tools_->LogLines();
  ASSERT_EQ(shown.size(), 3) << shown.join('|').toStdString();
  EXPECT_EQ(shown[0], "NumberParagraphs A");
  EXPECT_EQ(shown[1], "NumberParagraphs B ***Batch Cancelled");
  EXPECT_EQ(shown[2], "NumberParagraphs C ***Batch Cancelled");
  EXPECT_FALSE(tools_->Closed());

  cancel = false;
  ran.clear();
  // FormInit is not called again, so the OK click itself has to clear the earlier Cancel;
  // otherwise this batch would stop at once too. The boxes are filled anew, as the batch lines
  // change ControlParms.
  tools_->ControlPath = Path("ctl");
  tools_->ControlParms = "batch";
  tools_->CmdOKClick();
  EXPECT_EQ(ran, (QStringList{"A", "B", "C"}));
  EXPECT_EQ(QDir::currentPath(), current);
}

TEST_F(SystemToolsTest, ExitSavesTheEditorPlacesOnlyWhenThereAreSome) {
  tools_->CmdExitClick();
  EXPECT_FALSE(QFile::exists(Path("AutoEdit.Lst")));

  tools_->AddEditError(5, 2, "~Bad \"x\"");
  tools_->CmdExitClick();
  // The place is saved as two numbers and a quoted text. The "~" is dropped, and the quotes inside
  // the text become \x01 so that they cannot end the quoted field early.
  EXPECT_EQ(UserFile("AutoEdit.Lst"), QStringList{QString("5 2 \"Bad \x01x\x01\"")});
}

TEST_F(SystemToolsTest, ShowingMakesTheContextCurrentAndTheErrorLog) {
  EXPECT_EQ(SystemTools, nullptr);
  tools_->FormShowRtn();
  EXPECT_EQ(SystemTools, tools_.get());
  EXPECT_EQ(CurrentToolLogSink(), tools_.get());
  EXPECT_TRUE(tools_->WorkingPath.endsWith('/'));
  // Destroying the context must clear both global pointers, or a later log call would reach a
  // deleted object.
  tools_.reset();
  EXPECT_EQ(SystemTools, nullptr);
  EXPECT_EQ(CurrentToolLogSink(), nullptr);
}

// Three names come from the "*" line. There is no ABC.Def, and that line leaves neither a run nor
// a line on the screen, while an unknown command is shown with its mark and does not end the batch
// with an error.
TEST_F(SystemToolsTest, BatchExpandsPatternsSubstitutesTheModuleAndMarksBadLines) {
  MakeFolder("control");
  for (const char* name : {"A.Def", "B.Def", "X.Def"}) WriteFile(QString("control/") + name, "x");
  for (const char* name : {"Mods/A", "Mods/B", "Mods/X"}) MakeFolder(name);
  WriteFile("control/Batch.Run", "* comment\r\nBuildModule *\r\nBuildModule ABC\r\nFrobnicate X\r\n");
  QStringList runs;
  RegisterToolRoutine(kToolBuildModule, [&] {
    // The folder is cut after UDPath, so that the expected values do not depend on where the test
    // folder lies.
    runs << SystemTools->FirstToken + "@" + SystemTools->DestinationFolder.mid(UDPath.size());
  });
  // A large fixed answer keeps the free-space check from depending on the disk of the machine that
  // runs the tests.
  SystemToolsHooks().freeMegabytes = [](const QString&) { return int64_t{100000}; };

  tools_->FormInit(0, -1, false);
  // The "$" is replaced by the module name of each run: for A, "Mods/$" becomes "Mods/A/". The
  // three folders are made above so that none is missing when its run starts.
  tools_->DestinationPath = Path("Mods/$");
  tools_->ControlPath = Path("control");
  tools_->ControlParms = "batch";
  const QString before = QDir::currentPath();
  tools_->CmdOKClick();
  EXPECT_EQ(QDir::currentPath(), before);

  EXPECT_EQ(runs, (QStringList{"A@Mods/A/", "B@Mods/B/", "X@Mods/X/"}))
      << tools_->LogLines().join("|").toStdString();
  EXPECT_EQ(tools_->LogLines(), (QStringList{"BuildModule A", "BuildModule B", "BuildModule X",
                                             "Frobnicate X ***Batch Command Invalid: Frobnicate"}));
}

TEST_F(SystemToolsTest, CapitalBatchRunsTheChosenTool) {
  QStringList runs;
  RegisterToolRoutine(kToolCompileNotes, [&] {});
  RegisterToolRoutine(kToolBuildNotes, [&] { runs << SystemTools->FirstToken; });
  RegisterToolRoutine(kToolBuildModule, [&] { runs << "module"; });
  SystemToolsHooks().freeMegabytes = [](const QString&) { return int64_t{100000}; };
  tools_->FormInit(kToolCompileNotes, -1, false);
  tools_->ControlParms = "Batch";
  tools_->CmdOKClick();
  // With a capital "B" the word is a plain name and reaches the routine as FirstToken. Compile
  // Notes works through the build-notes routine first and the build-module routine after it; its
  // own routine is registered too but adds nothing to the list.
  EXPECT_EQ(runs, (QStringList{"Batch", "module"}));
}

// Without the developer setting the module routine is passed over, but the run still goes through
// its opening and closing steps: the logs are written and closed again.
TEST_F(SystemToolsTest, BelowDeveloperLevelBuildModuleRunsOnlyTheCommonSteps) {
  SetDeveloperSetting(false);
  bool ran = false;
  RegisterToolRoutine(kToolBuildModule, [&] { ran = true; });
  SystemToolsHooks().freeMegabytes = [](const QString&) { return int64_t{100000}; };
  MakeFolder("dest");
  tools_->FormInit(kToolBuildModule, -1, false);
  tools_->DestinationPath = Path("dest");
  tools_->CmdOKClick();
  EXPECT_FALSE(ran);
  EXPECT_EQ(UserFile("Tools.Log").last(), "Process Completed");
  EXPECT_FALSE(tools_->LogsOpen());
}

TEST_F(SystemToolsTest, TooLittleSpaceStopsBeforeAnything) {
  bool ran = false;
  RegisterToolRoutine(kToolBuildModule, [&] { ran = true; });
  // Exactly 200 MB is already too little, although the message calls 200 the minimum: the free
  // space has to be greater.
  SystemToolsHooks().freeMegabytes = [](const QString&) { return int64_t{200}; };
  tools_->FormInit(kToolBuildModule, -1, false);
  tools_->CmdOKClick();
  EXPECT_FALSE(ran);
  EXPECT_EQ(WithoutTime(tools_->LogLines().last()),
            "Insufficient Free Working Space, Minimum 200 MB Required.");
}

// The picture tools clear the destination box, so their next run writes
// beside the source: that folder is the one asked about, and only when it
// is missing.
TEST_F(SystemToolsTest, AnEmptyDestinationBoxIsCheckedAsTheSourceFolder) {
  int runs = 0;
  RegisterToolRoutine(kToolExpandImages, [&] { ++runs; });
  MakeFolder("pics");
  struct Case {
    QString source;
    int runs;
    QString boxes;
  };
  const Case cases[] = {
      {Path("pics"), 1, ""},
      {Path("gone"), 0, "Destination Directory not Found: " + Path("gone")},
  };
  for (const Case& c : cases) {
    runs = 0;
    capture_.boxes.shown.clear();
    // Cancel is the prepared answer to the question about the missing folder, and it stops the
    // run. In the first case no box appears, so the answer stays unused; both lists are set anew
    // for each case.
    capture_.boxes.answers = {Platform::kAnswerCancel};
    tools_->FormInit(kToolExpandImages, -1, false);
    tools_->SourcePath = c.source;
    tools_->DestinationPath.clear();
    tools_->CmdOKClick();
    EXPECT_EQ(runs, c.runs) << c.source.toStdString();
    EXPECT_EQ(capture_.BoxTexts().join('|').toStdString(), c.boxes.toStdString());
  }
}

// The screen's last lines tell how a run ended: its errors and warnings
// counted, the file that lists them while the logs are open (a second OK on
// the same dialog leaves them closed), its first errors and the last one,
// which often says how it ended; a progress line's "~" is not shown.
TEST_F(SystemToolsTest, TheScreenEndsWithTheRunsOutcomeAndFirstErrors) {
  struct Case {
    std::function<void()> routine;
    QStringList last;
  };
  const QString listed = ", listed in " + UDPath + "Tools.Err";
  const Case cases[] = {
      {[] {
         // Level 3 counts as an error and level 2 as a warning, while a status message counts as
         // neither. Only errors are repeated under the result line, so "Odd character" shows up
         // just in the count.
         ToolsLog("~Invalid Verse Ru 2:99", 3);
         ToolsStatus("Correct Verse Count for Jude");
         ToolsLog("Odd character", 2);
       },
       {"Process Completed with 1 error and 1 warning" + listed, "    Invalid Verse Ru 2:99"}},
      {[] {}, {"Process Completed"}},
      {[] { ToolsLog("Unable to open", 3); },
       {"Process Completed with 1 error and 0 warnings", "    Unable to open"}},
      {[] {
         // Twelve errors are more than the screen lists: the first ten are shown, then "...", then
         // the last one, so only Fault 11 is left out.
         for (int n = 1; n <= 12; ++n) ToolsLog("Fault " + QString::number(n), 3);
       },
       {"Process Completed with 12 errors and 0 warnings", "    Fault 1", "    Fault 2", "    Fault 3",
        "    Fault 4", "    Fault 5", "    Fault 6", "    Fault 7", "    Fault 8", "    Fault 9",
        "    Fault 10", "    ...", "    Fault 12"}},
  };
  // Called once, before the loop, so that the later cases are further OKs on the same dialog. The
  // order of the cases matters: only the first one runs with open logs and names Tools.Err.
  tools_->FormInit(kToolCreateAudioControlFile, -1, false);
  for (const Case& c : cases) {
    RegisterToolRoutine(kToolCreateAudioControlFile, c.routine);
    tools_->CmdOKClick();
    QStringList screen;
    for (const QString& line : tools_->LogLines())
      screen << (line.startsWith("    ") ? line : WithoutTime(line));
    // Only the tail is compared, because the screen also holds the lines before the result,
    // including those of earlier cases.
    EXPECT_EQ(screen.mid(screen.size() - c.last.size()), c.last) << screen.join('\n').toStdString();
    EXPECT_EQ(WithoutTime(tools_->StatusLine()), c.last.first());
  }
}

// The control parms name a work file that the run end deletes; a name that
// reaches outside the working folder is refused.
TEST_F(SystemToolsTest, RunEndDeletesOnlyABareWorkFileName) {
  MakeFolder("work");
  WriteFile("victim.txt", "keep");
  WriteFile("work/Scratch", "drop");
  // Seen from the work folder, "../victim.txt" names the file one level up, which must survive;
  // "Scratch" is a bare name and is deleted when the run ends.
  for (const QString& parms : {QString("../victim.txt"), QString("Scratch")}) {
    tools_->FormInit(0, -1, false);
    tools_->WorkingPath = Path("work");
    tools_->ControlParms = parms;
    tools_->CmdOKClick();
  }
  EXPECT_TRUE(QFile::exists(Path("victim.txt")));
  EXPECT_FALSE(QFile::exists(Path("work/Scratch")));
  // Drive letters and backslashes are refused as well, on whatever platform the test runs.
  EXPECT_FALSE(IsBareFileName("C:evil"));
  EXPECT_FALSE(IsBareFileName("..\\evil"));
}

// A step that signals an error still ends the run in order: the header copy
// of a check run is put back and the logs say the run completed.
TEST_F(SystemToolsTest, CleanUpRunsWhenAStepSignals) {
  MakeFolder("dest");
  WriteFile("dest/Version.Dat", "original");
  // Check Module works through the build-module routine, so that is the one to replace. It
  // overwrites Version.Dat and then signals, which leaves the run to restore the file from its
  // copy, Version.$$$, and to delete that copy.
  RegisterToolRoutine(kToolBuildModule, [&] {
    WriteFile("dest/Version.Dat", "half written");
    Signal("BMTest:Step - broken");
  });
  tools_->FormInit(kToolCheckModule, -1, false);
  tools_->DestinationPath = Path("dest");
  tools_->ControlParms = "KJV";
  // The signal is caught inside the click and written to Tools.Err as a message; it must not reach
  // the caller.
  EXPECT_NO_THROW(tools_->CmdOKClick());

  EXPECT_EQ(TestSupport::ReadAll(Path("dest/Version.Dat")), "original");
  EXPECT_FALSE(QFile::exists(Path("dest/Version.$$$")));
  EXPECT_EQ(tools_->CrossRefs, nullptr);
  EXPECT_FALSE(tools_->LogsOpen());
  const QStringList err = UserFile("Tools.Err");
  EXPECT_TRUE(std::any_of(err.begin(), err.end(),
                          [](const QString& l) { return l.contains("BMTest:Step - broken"); }));
  EXPECT_EQ(UserFile("Tools.Log").last(), "Process Completed");
}

// Closing the dialog deletes only the work files the tools named, so that
// the rest of a shared temporary folder stays; a debug folder goes whole.
TEST_F(SystemToolsTest, DestroyingClearsOnlyTheToolsWorkFiles) {
  MakeFolder("work");
  WriteFile("work/BuildText", "x");
  WriteFile("work/Other.txt", "y");
  tools_->WorkingFolder = Path("work/");
  tools_->AddWorkFile("BuildText");
  tools_->AddWorkFile("../Other.txt");  // not a bare name: never taken
  tools_.reset();
  EXPECT_FALSE(QFile::exists(Path("work/BuildText")));
  EXPECT_TRUE(QFile::exists(Path("work/Other.txt")));

  // The hook is set before the new context is shown, because FormShowRtn chooses the working
  // folder. In debug mode that is Temp, which is removed whole, even with files that no tool
  // named.
  SystemToolsHooks().isDebugMode = [] { return true; };
  tools_ = std::make_unique<TSystemTools>();
  tools_->FormShowRtn();
  EXPECT_EQ(tools_->WorkingPath, Path("Temp/"));
  WriteFile("Temp/anything", "z");
  tools_.reset();
  EXPECT_FALSE(QDir(Path("Temp")).exists());
}

// Number Paragraphs in a Book numbers the note files of the module folder
// in the source box with one counter; Prepare Unicode Message File checks
// the file in the source box; a catalogue tool without a routine says so.
TEST_F(SystemToolsTest, ParagraphNumbersAndMessageFileToolsRunTheirRoutines) {
  InitialSystemTools();
  InitialBMCKMsgs();
  EXPECT_TRUE(ToolHasRoutine(kToolNumberParagraphs));
  EXPECT_TRUE(ToolHasRoutine(kToolPrepareMessageFile));
  MakeFolder("Book/Book01");
  // Only lines that begin with "$$", with or without spaces before it, take a number. The counter
  // runs on from file to file, so t00001 gets 1 and 2 and t00002 gets 3.
  WriteFile("Book/Book01/t00001", "00001 One\r\n$$ First words.\r\n plain line\r\n$$ Second words.\r\n");
  WriteFile("Book/Book01/t00002", "00002 Two\r\n   $$ Third words.\r\n");
  WriteFile("Book/Book01/x00001", "$$ not a note file\r\n");
  const auto run = [&](int tool, const QString& source) {
    tools_->FormInit(tool, -1, false);
    tools_->SourcePath = source;
    tools_->CmdOKClick();
    QStringList screen;
    for (const QString& line : tools_->LogLines()) screen << WithoutTime(line);
    return screen.join('\n');
  };

  const QString numbered = run(kToolNumberParagraphs, Path("Book"));
  EXPECT_TRUE(numbered.contains("3 paragraphs numbered, 2 of 2 files changed")) << numbered.toStdString();
  QStringList lines;
  ASSERT_TRUE(LoadFromFile(lines, Path("Book/Book01/t00001")));
  EXPECT_EQ(lines, QStringList({"00001 One", " \\!\\@1.\\@\\! First words.", " plain line",
                                " \\!\\@2.\\@\\! Second words."}));
  ASSERT_TRUE(LoadFromFile(lines, Path("Book/Book01/t00002")));
  // The three spaces before "$$" shrink to one, the same single space that the unindented lines
  // above receive.
  EXPECT_EQ(lines.value(1), " \\!\\@3.\\@\\! Third words.");
  ASSERT_TRUE(LoadFromFile(lines, Path("Book/Book01/x00001")));
  EXPECT_EQ(lines.value(0), "$$ not a note file");
  EXPECT_TRUE(run(kToolNumberParagraphs, Path("Nothing")).contains("No note files found for "));

  // Without a language extension the message tool tells how it is used.
  const QString checked = run(kToolPrepareMessageFile, Path("Messages"));
  EXPECT_TRUE(checked.contains("Check QEL Messages")) << checked.toStdString();

  // Registering a null routine takes the tool out again. A run then reports that the tool is not
  // available instead of ending without a word.
  RegisterToolRoutine(kToolNumberParagraphs, nullptr);
  EXPECT_FALSE(ToolHasRoutine(kToolNumberParagraphs));
  EXPECT_TRUE(run(kToolNumberParagraphs, Path("Book"))
                  .contains("The tool \"Number Paragraphs in a Book\" is not available in this program"));
}

// Batch commands are matched with regard to case, and an unknown or empty name gives -1. The
// leading "*" belongs to the catalogue's display name; the picker drops it.
TEST_F(SystemToolsTest, CatalogueAndBatchCommands) {
  EXPECT_EQ(FindBatchCommand("BuildModule"), 1);
  EXPECT_EQ(FindBatchCommand("buildmodule"), -1);
  EXPECT_EQ(FindBatchCommand(""), -1);
  EXPECT_EQ(FindBatchCommand("ExtractStrongsNoteSet"), 26);
  EXPECT_STREQ(ToolEntry(9).displayName, "*Check Module");
}

}  // namespace
