// The Create Note Set dialog: a name typed with a kind chosen creates the set
// on OK; choosing an existing set loads its description; the associated Bible
// list clears on a second click of the same row.
#include "editor/CreateNotes.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

#include "core/Msgs.h"
#include "modules/BibleCtl.h"
#include "tests/editor/CreateNotesFixture.h"
#include "tests/support/AccessKeys.h"
#include "tests/support/TestSupport.h"

namespace {

class CreateNotesDialog : public NoteSetTest {};

TEST_F(CreateNotesDialog, OkCreatesTheTypedSetAndChoosingItAgainLoadsItsDescription) {
  {
    TCreateNotes dialog;
    // Personal notes are the kind chosen at first.
    EXPECT_EQ(dialog.NoteTypes->currentRow(), 9);
    EXPECT_EQ(dialog.NoteTypes->count(), 12);
    dialog.NoteName->setEditText(QStringLiteral(" Journal "));
    dialog.NoteNameClick();
    EXPECT_EQ(dialog.NoteName->currentText(), QStringLiteral("Journal"));
    EXPECT_EQ(dialog.NotePath->text(), UDPath + QStringLiteral("Journal"));
    EXPECT_EQ(dialog.GetUserRadix(), 50);
    dialog.NotePath->setText(root + QStringLiteral("Work/journal"));
    dialog.NoteTitle->setText(QStringLiteral("My journal"));
    dialog.ModuleCreationDatePlace->setText(QStringLiteral("2026, Home"));
    dialog.CmdOKClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << BoxTexts().join('|').toStdString();
  }
  EXPECT_TRUE(QFile::exists(root + QStringLiteral("Work/Journal00/v03000")));

  TCreateNotes dialog;
  ASSERT_GE(dialog.NoteName->findText(QStringLiteral("Journal")), 0);
  dialog.NoteName->setEditText(QStringLiteral("Journal"));
  dialog.NoteNameClick();
  EXPECT_EQ(dialog.NoteTitle->text(), QStringLiteral("My journal"));
  EXPECT_EQ(dialog.ModuleCreationDatePlace->text(), QStringLiteral("2026, Home"));
  EXPECT_FALSE(dialog.NotePath->isEnabled());
  EXPECT_EQ(dialog.RenameNote->text(), QStringLiteral("Journal"));
  // Another kind starts with a new name.
  dialog.NoteTypes->setCurrentRow(6);
  EXPECT_TRUE(dialog.NoteName->currentText().isEmpty());
}

TEST_F(CreateNotesDialog, ASecondClickOnTheAssociatedBibleClearsIt) {
  Add(*BibleCtl, QStringLiteral("KJV"), mcBible, UDPath + QStringLiteral("KJV"));
  ASSERT_TRUE(BibleCtl->FindActiveModule(QStringLiteral("KJV")));
  BibleCtl->SetModuleSelected(true);
  BibleCtl->EndAccess();
  BibleCtl->InitialFastIndexing();
  TCreateNotes dialog;
  dialog.NoteTypes->setCurrentRow(0);

  EXPECT_TRUE(dialog.BTOStrongsNumbers->isEnabled());
  EXPECT_EQ(dialog.GetUserRadix(), 250);
  ASSERT_EQ(dialog.AssociatedBibleVersion->count(), 1);
  EXPECT_TRUE(dialog.AssociatedBibleVersion->item(0)->text().startsWith(QStringLiteral("KJV")));
  dialog.AssociatedBibleVersion->setCurrentRow(0);
  dialog.AssociatedBibleVersionClick();
  EXPECT_EQ(dialog.LastAssociatedIndex, 0);
  dialog.AssociatedBibleVersionClick();
  EXPECT_EQ(dialog.AssociatedBibleVersion->currentRow(), -1);
  EXPECT_EQ(dialog.LastAssociatedIndex, -1);
  // A non-standard Bible text offers none.
  dialog.NoteTypes->setCurrentRow(3);
  EXPECT_EQ(dialog.AssociatedBibleVersion->count(), 0);
}

// With the shipped captions every control of a page has an access key of its
// own: Alt+R on the Utilities page reaches the new name, not Rebuild.
TEST_F(CreateNotesDialog, EveryPageGivesEachControlAnAccessKeyOfItsOwn) {
  ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
  {
    TCreateNotes dialog;
    auto* pages = dialog.findChild<QTabWidget*>(QStringLiteral("PageControl"));
    for (int page = 0; page < pages->count(); ++page) {
      pages->setCurrentIndex(page);
      const QStringList clashes = TestSupport::ClashingAccessKeys(dialog);
      EXPECT_TRUE(clashes.isEmpty()) << pages->tabText(page).toStdString() << ": "
                                     << clashes.join(QLatin1Char('\n')).toStdString();
    }
  }
  FinalMsgs();
}

}  // namespace
