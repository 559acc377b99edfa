// The Import Module and Export Module dialog over a lexicon note set: batch
// mode follows the exchange file, OK imports it, and an export writes it.
#include "editor/ImportNotes.h"

#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>

#include "core/StrngLst.h"
#include "modules/DLLNotes.h"
#include "tests/editor/CreateNotesFixture.h"

namespace {

class ImportNotesDialog : public NoteSetTest {
 protected:
  void SetUp() override {
    Create(Choices(QStringLiteral("Lex"), 6, root));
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
  WriteLines(folder + QStringLiteral("Lex.Exp"),
             {QStringLiteral("$$$ 5 <2020/02/03 04:05>"), QStringLiteral("Five"), QStringLiteral("$$$"), QStringLiteral("Six"),
              QStringLiteral("$$$ 7"), QStringLiteral("Seven")});
  TImportNotes dialog(true);
  ASSERT_EQ(dialog.IN_Name->count(), 1);
  EXPECT_TRUE(dialog.IN_Name->currentText().startsWith(QStringLiteral("Lex")));
  // Opened on a folder without the file, batch mode is off.
  EXPECT_FALSE(dialog.IN_BatchMode->isChecked());
  dialog.In_Directory->setEditText(folder);
  dialog.IN_BatchMode->setChecked(true);
  dialog.IN_NameClick();
  EXPECT_TRUE(dialog.CmdOK->isEnabled());
  EXPECT_FALSE(dialog.IN_Range->isEnabled());
  EXPECT_TRUE(dialog.IN_Sequence->isChecked());
  dialog.CmdOKClick();
  EXPECT_EQ(dialog.result(), QDialog::Accepted) << BoxTexts().join('|').toStdString();
  QStringList lines;
  QString stamp;
  ASSERT_TRUE(NoteTextRead(GRK, notePtr, 6, lines, stamp));
  EXPECT_EQ(lines, QStringList{QStringLiteral("Six")});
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
  dialog.IN_Range->setEditText(QStringLiteral("1-10"));
  EXPECT_TRUE(dialog.CmdOK->isEnabled());
  dialog.CmdOKClick();
  EXPECT_EQ(dialog.result(), QDialog::Accepted) << BoxTexts().join('|').toStdString();
  EXPECT_EQ(ReadLines(folder + QStringLiteral("Lex.Exp")),
            (QStringList{QStringLiteral("$$$ 7 <2020/02/03 04:05>"), QStringLiteral("Seven")}));
}

}  // namespace
