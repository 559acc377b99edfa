// The Import Module and Export Module dialog over a lexicon note set: batch
// mode follows the exchange file, OK imports it, and an export writes it.
#include "editor/ImportNotes.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <vector>

#include "core/QelTypes.h"
#include "core/StrngLst.h"
#include "editor/ImportNotesRtns.h"
#include "modules/DLLNotes.h"
#include "tests/editor/CreateNotesFixture.h"

namespace {

// Creates the lexicon set Lex in the test's root and an exchange folder beside it. The tests set
// the dialog's controls and call its click methods directly, then check the files and the stored
// notes.
class ImportNotesDialog : public NoteSetTest {
 protected:
  void SetUp() override {
    Create(Choices(QStringLiteral("Lex"), 6, root));
    // The note pointer is read from the module just found, so it has to be fetched before
    // EndAccess.
    ASSERT_TRUE(BibleCtl->FindActiveModule(QStringLiteral("Lex")));
    notePtr = BibleCtl->GetModuleNotePtr();
    BibleCtl->EndAccess();
    folder = root + QStringLiteral("Exchange/");
    ASSERT_TRUE(QDir().mkpath(folder));
  }
  QString folder;
  TNotePtr notePtr = -1;
};

TEST_F(ImportNotesDialog, BatchModeFollowsTheExchangeFileAndOkImportsIt) {
  // The bare separator stands for 6, the number after 5, and the closing 7 confirms the count for
  // the sequence check.
  WriteLines(folder + QStringLiteral("Lex.Exp"),
             {QStringLiteral("$$$ 5 <2020/02/03 04:05>"), QStringLiteral("Five"), QStringLiteral("$$$"),
              QStringLiteral("Six"), QStringLiteral("$$$ 7"), QStringLiteral("Seven")});
  TImportNotes dialog(true);
  ASSERT_EQ(dialog.IN_Name->count(), 1);
  EXPECT_TRUE(dialog.IN_Name->currentText().startsWith(QStringLiteral("Lex")));
  // Opened on a folder without the file, batch mode is off.
  EXPECT_FALSE(dialog.IN_BatchMode->isChecked());
  dialog.In_Directory->setEditText(folder);
  dialog.IN_BatchMode->setChecked(true);
  // Called by hand so that the dialog looks again at the folder and batch mode just set; the
  // buttons are only checked after that.
  dialog.IN_NameClick();
  EXPECT_TRUE(dialog.CmdOK->isEnabled());
  // In batch mode the headers in the file say which notes are meant, so no range can be entered.
  EXPECT_FALSE(dialog.IN_Range->isEnabled());
  EXPECT_TRUE(dialog.IN_Sequence->isChecked());
  dialog.CmdOKClick();
  EXPECT_EQ(dialog.result(), QDialog::Accepted) << BoxTexts().join('|').toStdString();
  QStringList lines;
  QString stamp;
  ASSERT_TRUE(NoteTextRead(GRK, notePtr, 6, lines, stamp));
  EXPECT_EQ(lines, QStringList{QStringLiteral("Six")});
  // A finished import sets its file aside under the added ending .$$$, so it is not picked up a
  // second time.
  EXPECT_FALSE(QFile::exists(folder + QStringLiteral("Lex.Exp")));
  EXPECT_TRUE(QFile::exists(folder + QStringLiteral("Lex.Exp.$$$")));
}

TEST_F(ImportNotesDialog, AnExportNeedsARangeAndWritesTheFile) {
  QStringList note = {QStringLiteral("Seven")};
  ASSERT_TRUE(NoteTextWrite(GRK, notePtr, 7, note, QStringLiteral("<2020/02/03 04:05>"), false, true));
  capture.boxes.answers = {kDialogAnswerYes};
  TImportNotes dialog(false);
  dialog.In_Directory->setEditText(folder);
  dialog.IN_NameClick();
  EXPECT_FALSE(dialog.CmdOK->isEnabled());
  // Typing the range is enough to enable OK; no further call to IN_NameClick is needed.
  dialog.IN_Range->setEditText(QStringLiteral("1-10"));
  EXPECT_TRUE(dialog.CmdOK->isEnabled());
  dialog.CmdOKClick();
  EXPECT_EQ(dialog.result(), QDialog::Accepted) << BoxTexts().join('|').toStdString();
  EXPECT_EQ(ReadLines(folder + QStringLiteral("Lex.Exp")),
            (QStringList{QStringLiteral("$$$ 7 <2020/02/03 04:05>"), QStringLiteral("Seven")}));
}

// Notes sets, lexicons and topics are offered in one list by name, and the
// default module is still the one chosen.
TEST_F(ImportNotesDialog, TheModulesAreOfferedByNameWithTheDefaultStillChosen) {
  // Zed is created before Abc, so a list in order of creation would fail the checks below.
  Create(Choices(QStringLiteral("Zed"), 9, root));
  Create(Choices(QStringLiteral("Abc"), 9, root));
  int selected = -1;
  const QStringList names = ExchangeModuleNames(false, selected);
  ASSERT_EQ(names.size(), 3);
  EXPECT_TRUE(names[0].startsWith(QStringLiteral("Abc")));
  EXPECT_TRUE(names[1].startsWith(QStringLiteral("Lex")));
  EXPECT_TRUE(names[2].startsWith(QStringLiteral("Zed")));
  const int32_t notes = BibleCtl->GetModuleDefault(NTS);
  // A negative default means that there is no default notes set, and then there is no choice to
  // compare.
  if (notes >= 0) {
    ASSERT_GE(selected, 0);
    EXPECT_EQ(names[selected], BibleCtl->Title(NTS, notes));
  }
}

// Set Range fills the range from the ranges dialog the program's start
// installs, for a notes set; without that dialog the range is typed.
TEST_F(ImportNotesDialog, SetRangeFillsTheRangeFromTheRangesDialog) {
  Create(Choices(QStringLiteral("MyNotes"), 9, root));
  // The installed dialog is global and its lambda refers to locals of this test. The destructor
  // removes it even when an ASSERT leaves the test early.
  struct RangeDialogScope {
    ~RangeDialogScope() { InstallRangeDialog(nullptr); }
  } scope;
  TImportNotes dialog(false);
  // Matched by its beginning, since an entry may hold more than the abbreviation.
  const int notes = dialog.IN_Name->findText(QStringLiteral("MyNotes"), Qt::MatchStartsWith);
  const int lexicon = dialog.IN_Name->findText(QStringLiteral("Lex"), Qt::MatchStartsWith);
  ASSERT_GE(notes, 0);
  ASSERT_GE(lexicon, 0);
  dialog.In_Directory->setEditText(folder);
  dialog.IN_Name->setCurrentIndex(notes);
  dialog.IN_NameClick();
  EXPECT_FALSE(dialog.CmdSetRange->isEnabled()) << "no ranges dialog: the range is typed";
  const QString typed = dialog.IN_Range->currentText();
  // Even when called directly, bypassing the disabled button, it must leave the typed range alone.
  dialog.CmdSetRangeClick();
  EXPECT_EQ(dialog.IN_Range->currentText(), typed);

  struct Call {
    QString range;
    TNotePtr bible = -1;
    bool parentShown = true;
  };
  std::vector<Call> calls;
  bool choose = true;
  InstallRangeDialog([&](QWidget* parent, QString& range, TNotePtr bible) {
    calls.push_back({range, bible, parent->isVisible()});
    if (!choose) {
      // The range is changed before refusing, to show that the dialog drops the text when the
      // answer is false.
      range = QStringLiteral("thrown away");
      return false;
    }
    range = QStringLiteral("Mt 1:1 - Mt 28:20");
    return true;
  });
  // The dialog has to be visible first, or its hiding during the call could not be seen.
  dialog.show();
  dialog.IN_Range->setEditText(QStringLiteral("Ge 1:1 "));
  // The ranges dialog was installed after the last call, so the button's state must be worked out
  // again. click() does nothing on a disabled button.
  dialog.IN_NameClick();
  ASSERT_TRUE(dialog.CmdSetRange->isEnabled());
  dialog.CmdSetRange->click();
  ASSERT_EQ(calls.size(), 1u);
  // The blank typed at the end is trimmed before the range is handed over.
  EXPECT_EQ(calls[0].range, QStringLiteral("Ge 1:1"));
  EXPECT_EQ(calls[0].bible, DefaultVersion);
  EXPECT_FALSE(calls[0].parentShown) << "the dialog hides while the ranges dialog runs";
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.IN_Range->currentText(), QStringLiteral("Mt 1:1 - Mt 28:20"));
  EXPECT_TRUE(dialog.CmdOK->isEnabled());

  // Exit in the ranges dialog keeps the range.
  choose = false;
  dialog.CmdSetRange->click();
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(dialog.IN_Range->currentText(), QStringLiteral("Mt 1:1 - Mt 28:20"));

  // A lexicon's range is not one of verses.
  dialog.IN_Name->setCurrentIndex(lexicon);
  // The ranges dialog is still installed, so it is the choice of a lexicon that turns the button
  // off.
  dialog.IN_NameClick();
  EXPECT_FALSE(dialog.CmdSetRange->isEnabled());
  dialog.close();
}

// A non-standard Bible's set numbers its own verses: its range is typed.
TEST_F(ImportNotesDialog, SetRangeIsNotOfferedForANonStandardBiblesSet) {
  Create(Choices(QStringLiteral("Odd"), 3, root));
  struct RangeDialogScope {
    ~RangeDialogScope() { InstallRangeDialog(nullptr); }
  } scope;
  // Installed so that a disabled button can only come from the kind of set, not from a missing
  // ranges dialog.
  InstallRangeDialog([](QWidget*, QString&, TNotePtr) { return true; });
  TImportNotes dialog(false);
  const int odd = dialog.IN_Name->findText(QStringLiteral("Odd"), Qt::MatchStartsWith);
  ASSERT_GE(odd, 0);
  EXPECT_TRUE(NoteExchangeModule(QStringLiteral("Odd")).nonStandardBible);
  EXPECT_EQ(NoteExchangeModule(QStringLiteral("Odd")).noteType, NTS) << "a notes set otherwise";
  dialog.IN_Name->setCurrentIndex(odd);
  dialog.IN_NameClick();
  EXPECT_FALSE(dialog.CmdSetRange->isEnabled());
}

}  // namespace
