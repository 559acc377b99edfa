// The Select Notes dialog over two Bibles and two dictionaries: only the
// kinds installed have tabs, and leaving a tab writes its choices.
#include "study/SetNotes.h"

#include <QListWidget>
#include <QPushButton>
#include <QTabBar>

#include "core/VCL_FM.h"
#include "tests/study/DictionaryDialogs.h"

namespace {

class SelectNotesDialog : public DictionaryDialogs {};

TEST_F(SelectNotesDialog, ShowsTheKindsInstalledAndWritesATabWhenItIsLeft) {
  AddBible(*BibleCtl, QStringLiteral("WEB"));
  AddDictionary(QStringLiteral("Easton"), WordIndex(2));
  AddDictionary(QStringLiteral("Smith"), WordIndex(2));
  SelectAll();
  main.FWindowTabModules = {QStringLiteral("Gone")};
  TSelectNotes dialog;
  ASSERT_EQ(dialog.PageControl()->count(), 4);  // Versions, Alternates, Dictionaries, Window Tabs
  EXPECT_EQ(dialog.PageControl()->tabText(2), QStringLiteral("Dictionaries"));
  EXPECT_EQ(dialog.ActiveTab(), ntbVersions);
  EXPECT_EQ(Items(dialog.NtsList()).size(), 2);
  dialog.PageControl()->setCurrentIndex(2);
  EXPECT_EQ(dialog.ActiveTab(), ntbDictionaries);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Dictionaries"));
  ASSERT_EQ(dialog.NtsList()->count(), 2);
  dialog.NtsList()->item(0)->setCheckState(Qt::Unchecked);  // Easton
  dialog.DefaultNoteSet()->setCurrentRow(1);                // Smith
  dialog.show();
  EXPECT_TRUE(dialog.grab().save(TestSupport::OutputDir(QStringLiteral("study")) +
                                 QStringLiteral("/SelectNotes.png")));
  dialog.PageControl()->setCurrentIndex(3);  // leaves the dictionaries
  EXPECT_EQ(BibleCtl->DefaultDictionary(), PtrOf(QStringLiteral("Smith")));
  {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    ASSERT_TRUE(BibleCtl->FindActiveModule(QStringLiteral("Easton")));
    EXPECT_FALSE(BibleCtl->GetModuleSelected());
  }
  EXPECT_EQ(dialog.ActiveTab(), ntbShowTabs);
  ASSERT_EQ(dialog.NtsList()->count(), 2);
  dialog.NtsList()->item(1)->setCheckState(Qt::Checked);  // WEB gets a tab at once
  EXPECT_TRUE(main.FWindowTabModules.contains(QStringLiteral("WEB")));
  EXPECT_EQ(main.newDesktopOffers, 0) << "a change of tab offers no new desktop";
  int key = 27;  // Esc leaves through Exit, which writes the tab shown
  dialog.FormKeyDown(key, 0);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(main.FWindowTabModules, (QStringList{QStringLiteral("Gone"), QStringLiteral("WEB")}));
  // Leaving offers to keep the choices in a desktop of their own (the
  // main window asks only on the default desktop), after the dialog closed.
  EXPECT_EQ(main.newDesktopOffers, 1);
  EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
