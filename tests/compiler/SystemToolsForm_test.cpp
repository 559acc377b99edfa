/*
 * Drives the tools dialog and the tool picker as a user would: it fills the boxes, presses the
 * buttons, then compares the screen log with Tools.Log and Tools.Err. A tool run happens inside
 * the click on OK, so its results can be checked on the next line. Dialogs shown through ShowForm
 * are worked from a WhenModal callback that has to be in place before the dialog comes up. Folders
 * and files come from the fixture, and tests that build the dialog themselves call FormInit before
 * any click.
 */
#include "compiler/SystemToolsForm.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "compiler/BMBldMod.h"
#include "compiler/BMImSqsh.h"
#include "compiler/BMIndex.h"
#include "compiler/BMTokDmp.h"
#include "compiler/SelectTool.h"
#include "core/DLLSqsh.h"
#include "tests/compiler/ToolsFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestSupport.h"

namespace {

class SystemToolsFormTest : public ToolsFixture {
 protected:
  // The base fixture makes a run context of its own in tools_. It has to go before a test builds a
  // dialog, since the dialog brings another one and both would claim the global SystemTools.
  void SetUp() override {
    ToolsFixture::SetUp();
    tools_.reset();  // the dialog owns the run context here
    InitialBMImSqsh();
    InitialBMTokDmp();
  }
  // Makes the parent folders first, so a name such as "pics/Map.Bmp" works in an empty test
  // folder. A failed ASSERT here leaves only this helper: the test is marked as failed but goes
  // on.
  void Write(const QString& name, const QByteArray& bytes) const {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(Path(name)).path()));
    ASSERT_TRUE(TestSupport::WriteAll(Path(name), bytes));
  }
  // The lines of a log file without their time of day.
  QStringList Logged(const QString& name) const {
    QStringList lines;
    for (const QString& line : UserFile(name)) lines << WithoutTime(line);
    return lines;
  }
};

// Each batch line gives a command, a control name and its folders. Compress and expand work in the
// same folder, so the picture must come back byte for byte from its own squashed copy.
TEST_F(SystemToolsFormTest, ABatchOfThreeToolsRunsFromTheDialogAndWritesBothLogs) {
  const QByteArray picture = "BM picture bytes, picture bytes, picture bytes";
  Write("pics/Map.Bmp", picture);
  Write("ctl/Pics.Def", "x");
  Write("ctl/Batch.Run",
        ("* three tools\r\n"
         "CompressImages Pics " +
         Path("pics") + " " + Path("pics") + "\r\n" + "ExpandImages Pics " + Path("pics") + " " +
         Path("pics") + "\r\n" + "CreateUniqueWordList Pics Pics " + Path("pics") + "\r\n")
            .toUtf8());

  TSystemToolsForm form;
  form.FormInit(0, -1, false);
  EXPECT_EQ(form.windowTitle(), "System Tools - *");
  // The small "b" matters: "batch" runs the lines of Batch.Run in the control folder, while
  // "Batch" would be taken as an ordinary name for the chosen tool.
  form.ControlParms()->setEditText("batch");
  form.ControlPath()->setEditText(Path("ctl"));
  form.CmdOK()->click();

  // Batch.Run has four lines, but the one starting with "*" is a comment and leaves no trace on
  // the screen, so three remain.
  const QStringList screen = form.SystemLog()->toPlainText().split('\n');
  ASSERT_EQ(screen.size(), 3) << screen.join('|').toStdString();
  EXPECT_TRUE(screen[0].startsWith("CompressImages Pics"));
  EXPECT_TRUE(screen[2].startsWith("CreateUniqueWordList Pics"));
  EXPECT_EQ(TestSupport::ReadAll(Path("pics/Map.Bmp")), picture) << "squashed and expanded again";

  const QStringList log = Logged("Tools.Log");
  const QStringList err = Logged("Tools.Err");
  for (const char* line :
       {"Compress Images Finished", "Expand Images Finished", "Create Unique Word List - Started"})
    EXPECT_TRUE(log.contains(line)) << line;
  EXPECT_EQ(log.count("Running Program Compress Images"), 1);
  // Counted in the raw lines, because the closing line stands in the file without a time and
  // count() compares whole lines.
  EXPECT_EQ(UserFile("Tools.Log").count("Process Completed"), 3) << "one run a line";
  // The word list tool finds no note module called Pics and reports an error, yet its run still
  // ends in order. That is why three completed runs are counted above.
  EXPECT_TRUE(err.contains("Note Module not defined: Pics")) << err.join('|').toStdString();
  EXPECT_FALSE(err.contains("Compress Images Finished")) << "level 0 lines stay in Tools.Log";
  EXPECT_TRUE(form.CmdOK()->isEnabled());
  EXPECT_TRUE(form.CmdExit()->isEnabled());
}

// The working box shows the folder that FormInit chose, and a run works
// there; an empty box would have it write into the current folder.
TEST_F(SystemToolsFormTest, TheWorkingBoxShowsTheFolderARunWorksIn) {
  TSystemToolsForm form;
  form.FormInit(0, -1, false);
  const QString shown = form.WorkingPath()->text();
  EXPECT_FALSE(shown.isEmpty());
  // Tools().WorkingPath mirrors the box, while WorkingFolder is what a run really uses. Comparing
  // both with the text shown ties the box to the run.
  EXPECT_EQ(shown, form.Tools().WorkingPath);
  form.CmdOK()->click();
  EXPECT_EQ(form.Tools().WorkingFolder, shown);
}

TEST_F(SystemToolsFormTest, CancelTwiceClosesTheDialog) {
  TSystemToolsForm form;
  form.FormInit(0, -1, false);
  form.show();
  form.CmdCancel()->click();
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(form.SystemLog()->toPlainText().contains("Operation Cancelled"));
  form.CmdCancel()->click();
  EXPECT_FALSE(form.isVisible());
}

// Asked to go away while a tool runs (the program is asked to end, and
// cancels the modal windows on its way): the tool is cancelled, and the
// dialog stays until the run has returned, so its loop never ends under it.
TEST_F(SystemToolsFormTest, ARejectDuringARunCancelsTheToolAndKeepsTheDialog) {
  TSystemToolsForm form;
  bool visibleAfterReject = false;
  bool stopAsked = false;
  // The routine runs inside the OK click below, so reject() arrives while the run is still on the
  // call stack. What it sees is kept in locals and checked after the click has returned.
  RegisterToolRoutine(kToolNumberParagraphs, [&] {
    form.reject();
    visibleAfterReject = form.isVisible();
    stopAsked = SystemTools != nullptr && SystemTools->SysBreak();
  });
  form.FormInit(kToolNumberParagraphs, -1, false);
  form.show();
  form.CmdOK()->click();
  EXPECT_TRUE(visibleAfterReject);
  EXPECT_TRUE(stopAsked);
  EXPECT_TRUE(form.isVisible()) << "one cancel keeps the dialog";
  EXPECT_TRUE(form.SystemLog()->toPlainText().contains("Operation Cancelled"));
  EXPECT_TRUE(form.CmdExit()->isEnabled());
  form.reject();
  EXPECT_FALSE(form.isVisible()) << "idle, the dialog goes as any other";
}

TEST_F(SystemToolsFormTest, TheSelectToolListOpensTheChosenTool) {
  SetDeveloperSetting(false);
  EXPECT_TRUE(SelectToolLines().isEmpty());
  SetDeveloperSetting(true);
  const QStringList lines = SelectToolLines();
  EXPECT_EQ(lines.first(), "1 Build Module");
  EXPECT_TRUE(lines.contains("9 Check Module")) << "the leading * is dropped";
  EXPECT_FALSE(lines.contains("6 reserved"));
  EXPECT_EQ(lines.last(), "26 Extract Strongs NoteSet");

  auto* select = new TSelectTool;
  EXPECT_EQ(select->ToolList()->currentItem()->text(), "4 Compile Notes");
  // The row is looked up by its text. Reserved entries such as 6 are left out of the list, so from
  // there on a tool's row no longer follows from its number.
  select->ToolList()->setCurrentRow(lines.indexOf("14 Create Module Unqiue Word List"));
  QString caption;
  // The inner callback is set before OK is pressed in the picker, because that click brings up the
  // tools dialog and the test gets no other chance to press Exit in it.
  TestSupport::WhenModal([&](QWidget* modal) {
    TestSupport::WhenModal(
        [&](QWidget* tools) {
          caption = tools->windowTitle();
          tools->findChild<QPushButton*>("CmdExit")->click();
        },
        modal);
    static_cast<TSelectTool*>(modal)->CmdOK()->click();
  });
  (void)ShowForm(select);
  EXPECT_EQ(caption, "System Tools - Create Module Unqiue Word List");
}

TEST_F(SystemToolsFormTest, TheDictionaryIndexToolRunsFromThePickerAndShowsItsErrors) {
  TestSupport::FakeNoteCatalogue catalogue;
  catalogue.modules.push_back(WriteStudyBook());
  TestSupport::ScopedNoteCatalogue scope(&catalogue);
  InitialDLLNotes();
  InitialBMIndex();
  // The source box is not filled by hand here: the dialog opened by the picker takes its source
  // from the remembered paths.
  RememberedToolPaths().source = "Study";

  auto* select = new TSelectTool;
  select->ToolList()->setCurrentRow(static_cast<int>(SelectToolLines().indexOf("16 Build Dictionary Index")));
  QString caption;
  QStringList screen;
  TestSupport::WhenModal([&](QWidget* modal) {
    TestSupport::WhenModal(
        [&](QWidget* shown) {
          auto* tools = static_cast<TSystemToolsForm*>(shown);
          caption = tools->windowTitle();
          tools->CmdOK()->click();
          // The lines are copied while the dialog is still open, before Exit is pressed; the
          // checks below need only the copy.
          for (const QString& line : tools->SystemLog()->toPlainText().split('\n'))
            screen << WithoutTime(line);
          tools->CmdExit()->click();
        },
        modal);
    static_cast<TSelectTool*>(modal)->CmdOK()->click();
  });
  (void)ShowForm(select);
  EXPECT_EQ(caption, "System Tools - Build Dictionary Index");
  EXPECT_TRUE(screen.contains("Missing Entry at Topic - 00002")) << screen.join('|').toStdString();
  EXPECT_TRUE(Logged("Tools.Err").contains("Missing Entry at Topic - 00002"));
  // Topic 00002 has no entry, so it is reported and left out, and the index note lists only 00001.
  EXPECT_EQ(TakeStudyIndexNote(), (QStringList{"$Index", "00001 Zion"}));
}

TEST_F(SystemToolsFormTest, AnAutomaticRunBuildsTheBundledKjvAndCloses) {
  InitialBMBldMod();
  const QString source = TestSupport::SourceDir() + "/data/modules/KJV/";
  ASSERT_TRUE(QDir().mkpath(Path("KJV")));
  // The remembered paths are set before FormInit, since an automatic run gives nobody the chance
  // to fill the boxes. The build writes into the KJV folder made above.
  RememberedToolPaths() = TToolPaths{source, Path("KJV"), UDPath, source, "KJV"};
  auto* form = new TSystemToolsForm;
  form->FormInit(kToolBuildModule, -1, true);
  EXPECT_FALSE(form->SourcePath()->isVisible());
  EXPECT_FALSE(form->CmdExit()->isEnabled());
  // The dialog presses OK by itself and closes once the build is done.
  EXPECT_EQ(ShowForm(form), nullptr);

  const QStringList log = Logged("Tools.Log");
  EXPECT_TRUE(log.contains("Running Program Build Module"));
  EXPECT_EQ(UserFile("Tools.Log").last(), "Process Completed");
  // The size limit is a rough proof that the whole text was built: a build that stopped early
  // could still leave a small Text.Dat behind.
  EXPECT_TRUE(QFileInfo(Path("KJV/Text.Dat")).size() > 1000000)
      << Logged("Tools.Err").join('\n').toStdString();
  EXPECT_TRUE(QFileInfo::exists(Path("KJV/XrefNdx.Dat")));
  EXPECT_EQ(UserFile("Tools.Err").last(), "Process Completed");
}

}  // namespace
