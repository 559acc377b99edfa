/*
 * Exercises the dialog that picks note sets to compile or check, and the step that reads a set's
 * control file before a run. The fixture fills a catalogue with known sets; the tests then build
 * dialogs on it, work their boxes and buttons in code, and look at the widgets, the captured
 * message boxes and the files on disk. Choices outlive the dialog they were made in, so the
 * fixture saves the shared CompileSettings() and puts them back. FormInit comes first for each
 * dialog, since the mode it is given decides what is shown.
 */
#include "compiler/Compile.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "compiler/SystemTools.h"
#include "compiler/UsrTools.h"
#include "core/Msgs.h"
#include "core/StrngLst.h"
#include "tests/modules/CatalogueFixture.h"
#include "tests/support/FakeNoteCatalogue.h"

namespace {

// Members are built before the constructor's body runs, so the note catalogue is already in force
// when the sets are added. notes_ is declared before scope_ because scope_ holds its address and
// must be destroyed first.
class CompileModuleTest : public CatalogueTest {
 protected:
  // Study goes in before Mine, yet the tests expect the list in the order Mine, Study. SysLib is
  // selected too and must still stay out of that list.
  CompileModuleTest() {
    savedSettings_ = CompileSettings();
    BibleCtl = std::make_unique<TBibleCtl>();
    AddSet("Study", mcTopics);
    AddSet("Mine", mcNotes);
    AddSet("SysLib", mcTopics);
    Add(*BibleCtl, "Other", mcNotes, Folder("Other").chopped(1));  // not selected
  }
  ~CompileModuleTest() override {
    BibleCtl.reset();
    CompileSettings() = savedSettings_;
  }
  // Folder returns a path with a closing separator, which chopped(1) drops. FindModule makes the
  // new set the current one, so that SetModuleSelected marks this set. A failed ASSERT leaves only
  // this helper, not the constructor that called it.
  void AddSet(const QString& name, uint8_t code) {
    Add(*BibleCtl, name, code, Folder(name).chopped(1));
    ScopedCatalogueCursor cursor(BibleCtl.get());
    ASSERT_TRUE(BibleCtl->FindModule(name));
    BibleCtl->SetModuleSelected(true);
  }
  TCompileSettings savedSettings_;
  TBibleCtlNoteCatalogue notes_;
  TestSupport::ScopedNoteCatalogue scope_{&notes_};
};

TEST_F(CompileModuleTest, TheListHoldsTheSelectedNoteSetsAndOkWaitsForAChoice) {
  EXPECT_EQ(CompileModuleList(), (QStringList{"Mine - Mine title", "Study - Study title"}));
  TCompileModule dialog;
  dialog.FormInit(TCompileModule::kCompile);
  EXPECT_EQ(dialog.ModuleName()->count(), 2);
  EXPECT_FALSE(dialog.CmdOK()->isEnabled());
  EXPECT_EQ(dialog.ModuleName()->selectionMode(), QAbstractItemView::ExtendedSelection);
  // isVisibleTo answers as if the dialog were shown, so no window has to be opened.
  EXPECT_FALSE(dialog.Box("CheckStrict")->isVisibleTo(&dialog));
  EXPECT_TRUE(dialog.Box("SelectAll")->isVisibleTo(&dialog));
  dialog.Box("SelectAll")->click();
  EXPECT_EQ(dialog.ModuleName()->selectedItems().size(), 2);
  EXPECT_TRUE(dialog.CmdOK()->isEnabled());
  // Cleared first, so that finding it ticked afterwards proves the click on the demo box did it.
  dialog.Box("ForceCompile")->setChecked(false);
  dialog.Box("CreateDemoModule")->click();
  EXPECT_TRUE(dialog.Box("ForceCompile")->isChecked()) << "a demo module is always compiled";
}

// Both modes take every caption from their message: the reader sees words,
// never a component's placeholder name.
TEST_F(CompileModuleTest, EveryCaptionComesFromTheMessage) {
  // Set up before the messages load, so that a box raised during loading also fails the check at
  // the end.
  ErrorCapture capture;
  ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
  for (const TCompileModule::TMode mode : {TCompileModule::kCompile, TCompileModule::kCheck}) {
    TCompileModule dialog;
    dialog.FormInit(mode);
    QStringList shown{dialog.windowTitle(),
                      dialog.findChild<QLabel*>(QStringLiteral("ModuleNameLab"))->text()};
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) shown << box->text();
    for (const QString& text : shown) {
      EXPECT_FALSE(text.isEmpty()) << int(mode);
      EXPECT_FALSE(text.endsWith(QLatin1Char('*'))) << int(mode) << ": " << text.toStdString();
    }
    EXPECT_EQ(dialog.Box("CheckBlanks")->text(), QStringLiteral("Check &blank lines"));
    EXPECT_EQ(dialog.Box("CreateDemoModule")->text(), QStringLiteral("Create &demo module"));
  }
  EXPECT_TRUE(capture.BoxTexts().isEmpty()) << capture.BoxTexts().join(QLatin1Char('\n')).toStdString();
  FinalMsgs();
}

TEST_F(CompileModuleTest, CheckModeChoosesOneSetAndShowsStrictChecking) {
  TCompileModule dialog;
  dialog.FormInit(TCompileModule::kCheck);
  EXPECT_EQ(dialog.ModuleName()->selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_TRUE(dialog.Box("CheckStrict")->isVisibleTo(&dialog));
  EXPECT_FALSE(dialog.Box("ForceCompile")->isVisibleTo(&dialog));
  EXPECT_FALSE(dialog.Box("SelectAll")->isVisibleTo(&dialog));
}

TEST_F(CompileModuleTest, ATopicSetWithoutAuthorIsReportedAndNotRun) {
  // The control file gives the set's name and type but no Author line, which the message box must
  // then mention.
  ASSERT_TRUE(TestSupport::WriteAll(Folder("Study00") + "t03000", "ModuleAbr=Study\r\nNoteType=ntTPC\r\n"));
  TCompileModule dialog;
  dialog.FormInit(TCompileModule::kCompile);
  // Item 1 is Study, because Mine comes first in the list.
  dialog.ModuleName()->item(1)->setSelected(true);
  dialog.CmdOK()->click();
  ASSERT_EQ(capture.boxes.shown.size(), 1u);
  EXPECT_TRUE(capture.BoxTexts().first().contains("Author")) << capture.BoxTexts().first().toStdString();
  EXPECT_FALSE(QFile::exists(UDPath + "Tools.Txt"));
  EXPECT_FALSE(QFile::exists(SDPath + "Study_")) << "nothing was compiled";
}

TEST_F(CompileModuleTest, SettingsAreKeptForTheRunUntilTheStart) {
  {
    TCompileModule dialog;
    dialog.FormInit(TCompileModule::kCheck);
    dialog.Box("CheckBlanks")->setChecked(false);
    dialog.Box("AllowImbeddedBrackets")->setChecked(true);
    // The dialog is left by its exit button, not by OK, and the changed boxes must be kept all the
    // same.
    dialog.CmdExitClick();
  }
  TCompileModule again;
  again.FormInit(TCompileModule::kCheck);
  EXPECT_FALSE(again.Box("CheckBlanks")->isChecked());
  EXPECT_TRUE(again.Box("AllowImbeddedBrackets")->isChecked());
  InitialCompileModule();
  // A third dialog is needed, because the boxes of the second were set up before
  // InitialCompileModule put the defaults back.
  TCompileModule fresh;
  fresh.FormInit(TCompileModule::kCheck);
  EXPECT_TRUE(fresh.Box("CheckBlanks")->isChecked());
}

TEST_F(CompileModuleTest, WithoutEnglishPreferencesTheGrammarChecksStartOffOnceARun) {
  // Starts from default settings, as at the beginning of a run, whatever earlier dialogs left
  // behind.
  CompileSettings() = TCompileSettings{};
  const QString savedLanguage = Opt.language;
  Opt.language = "Eng";
  SystemToolsHooks().englishGrammarPreferred = [] { return false; };
  {
    TCompileModule dialog;
    dialog.FormInit(TCompileModule::kCompile);
    EXPECT_FALSE(dialog.Box("CheckGrammarErrors")->isChecked());
    EXPECT_FALSE(dialog.Box("CheckAns")->isChecked());
    dialog.Box("CheckGrammarErrors")->setChecked(true);
    dialog.Box("CheckAns")->setChecked(true);
    // OK needs a chosen set; here it is Mine, the first in the list.
    dialog.ModuleName()->item(0)->setSelected(true);
    dialog.CmdOKClick();  // keeps the choice for the run
  }
  TCompileModule again;
  // The hook still answers false here, so ticked boxes prove that the preference was applied to
  // the first dialog only.
  again.FormInit(TCompileModule::kCompile);
  EXPECT_TRUE(again.Box("CheckGrammarErrors")->isChecked()) << "the user's choice stands";
  EXPECT_TRUE(again.Box("CheckAns")->isChecked());
  SystemToolsHooks() = TSystemToolsHooks{};
  Opt.language = savedLanguage;
}

TEST_F(CompileModuleTest, ControlFileFlagsOfOlderSetsAreHeeded) {
  // A library book needs its categories.
  ASSERT_TRUE(TestSupport::WriteAll(Folder("Mine00") + "v03000", "ModuleAbr=Mine\r\nTopicBookType=2\r\n"));
  TCompileChecks checks;
  // Starts as true, so that finding it false shows that the call itself cleared it: this set is
  // refused without asking for a stop.
  bool stop = true;
  EXPECT_FALSE(PrepareNoteSetCompile("Mine", true, checks, stop));
  EXPECT_FALSE(stop);
  ASSERT_EQ(capture.boxes.shown.size(), 1u);
  // The first letter is left out so that the match holds for a capital or a small one.
  EXPECT_TRUE(capture.BoxTexts().first().contains("ategor")) << capture.BoxTexts().first().toStdString();

  // DOS ASCII notes are not grammar checked.
  ASSERT_TRUE(TestSupport::WriteAll(Folder("Mine00") + "v03000", "ModuleAbr=Mine\r\nDosAsciiFormat=1\r\n"));
  // Fresh checks keep the refused first call from colouring this result. checkBlanks must stay on,
  // which shows that the flag turns off the two grammar checks and not the whole group.
  checks = TCompileChecks{};
  (void)PrepareNoteSetCompile("Mine", true, checks, stop);
  EXPECT_FALSE(checks.checkAns);
  EXPECT_FALSE(checks.checkGrammarErrors);
  EXPECT_TRUE(checks.checkBlanks);
}

}  // namespace
