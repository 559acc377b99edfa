// The Conversion Tools dialog, offscreen: its entries, the file pairs of a
// pattern, and runs whose logs end up in the editor.
#include "compiler/ConvToolsForm.h"

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>

#include "compiler/BMAscii.h"
#include "compiler/BMExFtnt.h"
#include "compiler/BMIndex.h"
#include "compiler/ConvTools.h"
#include "core/Msgs.h"
#include "core/StrngLst.h"
#include "display/MdiCTL.h"
#include "modules/BibleCtl.h"
#include "modules/NoteCatalogue.h"
#include "tests/compiler/ToolsFixture.h"
#include "tests/support/FakeNoteCatalogue.h"
#include "tests/support/TestSupport.h"

namespace {

// Runs the dialog with a recorder in place of the editor. Whatever a run would open for the reader
// is read at once and kept in shown_, so a test can compare a log's text even though the dialog
// deletes the file afterwards. Tests either register a small routine under a tool's number, to
// control exactly what is logged, or initialise the real tools and give them note files to work
// on.
class ConversionToolsTest : public ToolsFixture {
 protected:
  void SetUp() override {
    ToolsFixture::SetUp();
    tools_.reset();  // each run's dialog owns its context
    ASSERT_EQ(LoadMessages(TestSupport::SourceDir() + QStringLiteral("/data/Messages.Eng")), lmLoaded);
    // The file has to be read inside this call, since the logs are gone once the run is over. A
    // log of two lines, a and b, in Tools.Err is kept as "Tools.Err:a|b". Returning null means
    // that no editor window exists.
    SetEditorOpener([this](uint8_t, int32_t, int32_t, const QString& file, const QString&, int32_t, int32_t,
                           int32_t) -> QWidget* {
      QStringList lines;
      (void)LoadFromFile(lines, file);
      shown_ << QFileInfo(file).fileName() + QLatin1Char(':') + lines.join(QLatin1Char('|'));
      return nullptr;
    });
  }
  void TearDown() override {
    // The opener holds a pointer to this fixture, so it is taken out before anything else is torn
    // down.
    SetEditorOpener(nullptr);
    FinalMsgs();
    ToolsFixture::TearDown();
  }
  // Creates the parent folder first, so names such as "In/a.htm" work in an empty data folder. A
  // failed ASSERT here ends the helper, not the test that called it.
  void Write(const QString& name, const QByteArray& bytes) const {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(Path(name)).path()));
    ASSERT_TRUE(TestSupport::WriteAll(Path(name), bytes));
  }
  QStringList shown_;  // "file:line|line" for every file the editor opened
};

TEST_F(ConversionToolsTest, TheListOffersTheMessageFileToDevelopersOnly) {
  {
    TConversionTools dialog;
    ASSERT_EQ(dialog.Tools()->count(), kConversionEntryCount);
    EXPECT_EQ(dialog.Tools()->item(5)->text(), "Autoformat an Entire Noteset");
    EXPECT_EQ(dialog.Tools()->item(0)->text(), "Convert HTML or ThML to Lumvera Bible Notes");
    EXPECT_EQ(dialog.Tools()->item(15)->text(), "Prepare Unicode Message File");
    EXPECT_EQ(dialog.Tools()->item(12)->text(), "Extract the Footnotes of a Note Set");
    // The list's message is read whole and no further.
    EXPECT_TRUE(capture_.boxes.shown.empty()) << capture_.BoxTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(dialog.CmdOK()->isEnabled());
    EXPECT_FALSE(dialog.InputFile()->isEnabled());
    // This entry enables OK as soon as it is chosen, before an input is named; the quotes entry,
    // row 3, waits for a note set.
    dialog.Tools()->setCurrentRow(0);
    EXPECT_TRUE(dialog.CmdOK()->isEnabled());
    EXPECT_TRUE(dialog.CmdBrowseInput()->isEnabled());
    EXPECT_FALSE(dialog.OutputFile()->isEnabled());
    dialog.Tools()->setCurrentRow(1);
    EXPECT_TRUE(dialog.Parms()->isEnabled());
    EXPECT_GE(dialog.Parms()->findText("DOS Ascii->Unicode"), 0);
    // Only offered: book files are read as they stand unless it is chosen.
    EXPECT_EQ(dialog.Parms()->currentText(), "");
  }
  // With the setting off, 15 entries remain, rows 0 to 14, so row 15, the message file, is the one
  // that goes. A new dialog is built to see the shorter list.
  SetDeveloperSetting(false);
  TConversionTools user;
  EXPECT_EQ(user.Tools()->count(), 15);
  // A row's number is not its tool's number: row 7 runs tool 3 and row 13 runs tool 25. A row past
  // the end of the list gives -1.
  EXPECT_EQ(ConversionEntryTool(7), 3);
  EXPECT_EQ(ConversionEntryTool(13), 25);
  EXPECT_EQ(ConversionEntryTool(16), -1);
}

TEST_F(ConversionToolsTest, APatternConvertsEveryMatchingFileIntoTheOutputFolder) {
  Write("In/a.htm", "a");
  Write("In/b.htm", "b");
  Write("In/c.txt", "c");
  // Only the folder and ending of the output count; its base name x gives way to that of each
  // match, so In/a.htm goes to Out/a.qml. In/c.txt does not fit the pattern and gets no pair.
  const std::vector<TConversionPair> pairs = ConversionPairs(0, Path("In/*.htm"), Path("Out/x.qml"));
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0].input, Path("In/a.htm"));
  EXPECT_EQ(pairs[0].output, Path("Out/a.qml"));
  EXPECT_EQ(pairs[1].output, Path("Out/b.qml"));
  // A pattern without matches still yields one pair, with the pattern itself as its input, so the
  // result is not empty.
  const std::vector<TConversionPair> none = ConversionPairs(0, Path("In/*.xml"), "o");
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(none[0].input, Path("In/*.xml"));
}

TEST_F(ConversionToolsTest, AnHtmlRunGoesOnAfterAFileWithErrorsAndShowsTheirLinesUnderItsName) {
  Write("In/good.htm", "g");
  Write("In/bad.htm", "b");
  QStringList converted;
  // Takes the place of the converter behind row 0. It reads the source from SystemTools, which at
  // that moment is the context of the running dialog, and reports a problem for bad.htm alone,
  // both in the tools log and in html.log.
  RegisterToolRoutine(12, [&] {
    const QString source = SystemTools->SourcePath;
    converted << QFileInfo(source).fileName();
    if (source.endsWith("bad.htm")) {
      ToolsLog("Unknown tag <blink>", 3);
      ASSERT_TRUE(SaveToFile({"Unknown tag <blink>"}, UDPath + "html.log"));
    }
  });
  TConversionTools dialog;
  dialog.Tools()->setCurrentRow(0);
  dialog.InputFile()->setCurrentText(Path("In/*.htm"));
  dialog.CmdOK()->click();
  // bad.htm sorts before good.htm, so seeing both proves that the error did not end the run.
  EXPECT_EQ(converted, (QStringList{"bad.htm", "good.htm"}));
  ASSERT_EQ(shown_.size(), 1);
  // The line from html.log is indented by three blanks under a heading of "*" and the input's
  // path. good.htm had no problems and so gets no heading.
  EXPECT_EQ(shown_[0], "html.log:*" + Path("In/bad.htm") + "|   Unknown tag <blink>");
  EXPECT_FALSE(QFile::exists(Path("html.log")));
  EXPECT_FALSE(QFile::exists(Path("Tools.Err")));
}

TEST_F(ConversionToolsTest, AToolsErrorsAreShownInTheEditorAndTheLogRemoved) {
  RegisterToolRoutine(20, [] { ToolsLog("Paragraph 7 has no number", 3); });
  TConversionTools dialog;
  dialog.Tools()->setCurrentRow(9);
  dialog.InputFile()->setCurrentText("Study");
  dialog.CmdOK()->click();
  ASSERT_EQ(shown_.size(), 1);
  EXPECT_TRUE(shown_[0].startsWith("Tools.Err:")) << shown_[0].toStdString();
  EXPECT_TRUE(shown_[0].contains("Paragraph 7 has no number")) << shown_[0].toStdString();
  EXPECT_FALSE(QFile::exists(Path("Tools.Err")));
}

TEST_F(ConversionToolsTest, TheNoteSetToolsRunFromTheirEntries) {
  TestSupport::FakeNoteCatalogue catalogue;
  catalogue.modules.push_back(StudyNoteSet());
  // Declared after the catalogue it points to, so that it is undone before the catalogue is
  // destroyed.
  TestSupport::ScopedNoteCatalogue scope(&catalogue);
  InitialBMAscii();
  InitialBMExFtnt();
  Write("Study00/t03000", "ModuleAbr=Study\r\nNoteType=ntTPC\r\n");
  // One note serves both tools: its single double quote has no partner, and its footnote marks
  // stand in the order b, a.
  Write("Study00/t00000", "00001 First\r\n an \"odd quote {b} and {a}\r\n");

  {
    TConversionTools dialog;
    dialog.Tools()->setCurrentRow(12);  // footnotes
    dialog.InputFile()->setCurrentText("Study");
    dialog.CmdOK()->click();
  }
  QStringList footnotes;
  ASSERT_TRUE(LoadFromFile(footnotes, Path("Study00/Footnote.Dat")));
  // The footnotes come out sorted by mark, although the note has {b} first.
  EXPECT_EQ(footnotes, (QStringList{"{a}  00001:1/2", "{b}  00001:1/2"}));

  // Drops whatever the footnote run opened, so that the count below is that of the quotes run
  // alone.
  shown_.clear();
  TConversionTools dialog;
  dialog.Tools()->setCurrentRow(3);  // quotes, a note set chosen first
  EXPECT_FALSE(dialog.CmdOK()->isEnabled());
  dialog.InputFile()->setCurrentText("Study");
  dialog.CmdOKClick();
  ASSERT_EQ(shown_.size(), 1);
  EXPECT_TRUE(shown_[0].startsWith("Tools.Txt:")) << shown_[0].toStdString();
  EXPECT_TRUE(
      shown_[0].contains("Unmatched Double Quotes, convert note manually: " + UDPath + "Study00/[00001]"))
      << shown_[0].toStdString();
}

TEST_F(ConversionToolsTest, TheModulesOfAnEntryAreOfferedNotChosen) {
  // The shared catalogue is moved aside, not copied, and must be moved back before the test ends.
  std::unique_ptr<TBibleCtl> saved = std::move(BibleCtl);
  BibleCtl = std::make_unique<TBibleCtl>();
  const QString savedShared = SDPath;
  SDPath = Path("Shared/");
  // Adding the module leaves it current, so the setters that follow fill in its record, and
  // EndAccess closes the access once the last of them is done.
  ASSERT_TRUE(BibleCtl->AddModuleWithModuleCode("Study", mcTopics));
  BibleCtl->SetModuleCode(mcTopics);
  BibleCtl->SetModuleDBCode(BibleCtlFormat::kDbText);
  BibleCtl->SetModulePath(Path("Study"));
  BibleCtl->SetModuleSelected(true);
  BibleCtl->EndAccess();
  QStringList ran;
  RegisterToolRoutine(ConversionEntryTool(5), [&] { ran << SystemTools->SourcePath; });
  {
    TConversionTools dialog;
    dialog.Tools()->setCurrentRow(5);  // auto-format a whole note set
    EXPECT_GE(dialog.InputFile()->findText("Study"), 0);
    EXPECT_EQ(dialog.InputFile()->currentText(), "");
    dialog.InputFile()->setCurrentText("Study");
    dialog.CmdOK()->click();
  }
  // The routine refers to the local list ran, so it is removed before that list goes out of scope.
  RegisterToolRoutine(ConversionEntryTool(5), nullptr);
  BibleCtl = std::move(saved);
  SDPath = savedShared;
  // The tool receives the set's name as it was typed, not the path of its folder.
  EXPECT_EQ(ran, QStringList{"Study"});
}

TEST_F(ConversionToolsTest, TheDictionaryIndexEntryRebuildsABooksIndexAndShowsItsErrors) {
  TestSupport::FakeNoteCatalogue catalogue;
  catalogue.modules.push_back(WriteStudyBook());
  TestSupport::ScopedNoteCatalogue scope(&catalogue);
  InitialDLLNotes();
  InitialBMIndex();

  TConversionTools dialog;
  dialog.Tools()->setCurrentRow(4);
  dialog.InputFile()->setCurrentText("Study");
  dialog.CmdOK()->click();
  ASSERT_EQ(shown_.size(), 1);
  EXPECT_TRUE(shown_[0].startsWith("Tools.Err:")) << shown_[0].toStdString();
  EXPECT_TRUE(shown_[0].contains("Missing Entry at Topic - 00002")) << shown_[0].toStdString();
  // The missing topic 00002 is reported but does not stop the rebuild: the index is still written,
  // with topic 00001 under its heading line.
  EXPECT_EQ(TakeStudyIndexNote(), (QStringList{"$Index", "00001 Zion"}));
}

}  // namespace
