// The Select Notes dialog over two Bibles and two dictionaries: only the
// kinds installed have tabs, and leaving a tab writes its choices.
#include "study/SetNotes.h"

#include <QApplication>
#include <QKeySequence>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

#include "core/VCL_FM.h"
#include "tests/study/DictionaryDialogs.h"
#include "tests/support/ModalDriver.h"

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

// A reader on the keyboard: from the row of kinds Tab goes into the list,
// also when the row is too narrow for its tabs and shows its arrows (they
// are for the mouse); there an arrow moves the highlight and Space ticks.
TEST_F(SelectNotesDialog, TabGoesFromTheRowOfKindsIntoTheListWhereTheArrowsAndSpaceWork) {
  AddBible(*BibleCtl, QStringLiteral("WEB"));
  AddDictionary(QStringLiteral("Easton"), WordIndex(2));
  SelectAll();
  TSelectNotes dialog;
  dialog.show();
  dialog.activateWindow();
  QApplication::setActiveWindow(&dialog);
  QTabBar* kinds = dialog.PageControl();
  kinds->resize(kinds->tabRect(0).width() + 20, kinds->height());
  QApplication::processEvents();
  bool arrows = false;
  for (const QToolButton* arrow : kinds->findChildren<QToolButton*>()) arrows = arrows || arrow->isVisible();
  ASSERT_TRUE(arrows) << "the row should be too narrow for its tabs";

  kinds->setFocus();
  TestSupport::PressKey(&dialog, Qt::Key_Tab);
  ASSERT_EQ(dialog.focusWidget(), dialog.NtsList())
      << "Tab went to "
      << (dialog.focusWidget() ? dialog.focusWidget()->objectName().toStdString() : "nothing");
  ASSERT_EQ(dialog.NtsList()->count(), 2);
  const int row = dialog.NtsList()->currentRow();
  const int next = row == 0 ? 1 : 0;
  const Qt::CheckState before = dialog.NtsList()->item(next)->checkState();
  TestSupport::PressKey(&dialog, next > row ? Qt::Key_Down : Qt::Key_Up);
  EXPECT_EQ(dialog.NtsList()->currentRow(), next);
  TestSupport::PressKey(&dialog, Qt::Key_Space);
  EXPECT_NE(dialog.NtsList()->item(next)->checkState(), before) << "Space ticked nothing";
  EXPECT_EQ(dialog.focusWidget(), dialog.NtsList());
  dialog.hide();
}

// Alt+1, Alt+2 and Alt+3 press Select Items, Select All and Clear All on
// every tab, whatever letter the tab's own caption marks.
TEST_F(SelectNotesDialog, AltAndADigitPressTheSelectionButtonsOnEveryTab) {
  AddBible(*BibleCtl, QStringLiteral("WEB"));
  AddDictionary(QStringLiteral("Easton"), WordIndex(2));
  SelectAll();
  TSelectNotes dialog;
  const struct {
    const char* button;
    int digit;
  } kCases[] = {{"CmdSelectItems", Qt::Key_1}, {"CmdSelectAll", Qt::Key_2}, {"CmdClearAll", Qt::Key_3}};
  for (int tab = 0; tab < dialog.PageControl()->count(); ++tab) {
    dialog.PageControl()->setCurrentIndex(tab);
    for (const auto& c : kCases) {
      const QPushButton* button = dialog.findChild<QPushButton*>(QString::fromLatin1(c.button));
      ASSERT_NE(button, nullptr) << c.button;
      EXPECT_EQ(QKeySequence::mnemonic(button->text()), QKeySequence(Qt::ALT | c.digit))
          << c.button << " on " << dialog.PageControl()->tabText(tab).toStdString() << ": "
          << button->text().toStdString();
    }
  }
}

// A tick the reader gives one module also gives it a window tab; Select All
// ticks every module without giving each a tab.
TEST_F(SelectNotesDialog, SelectAllGivesNoWindowTabsWhereATickGivesOne) {
  AddBible(*BibleCtl, QStringLiteral("WEB"));
  AddDictionary(QStringLiteral("Easton"), WordIndex(2));
  AddDictionary(QStringLiteral("Smith"), WordIndex(2));
  SelectAll();
  main.FWindowTabModules.clear();
  TSelectNotes dialog;
  dialog.PageControl()->setCurrentIndex(2);
  ASSERT_EQ(dialog.ActiveTab(), ntbDictionaries);
  dialog.findChild<QPushButton*>(QStringLiteral("CmdClearAll"))->click();
  dialog.findChild<QPushButton*>(QStringLiteral("CmdSelectAll"))->click();
  EXPECT_TRUE(main.FWindowTabModules.isEmpty())
      << main.FWindowTabModules.join(QLatin1Char(' ')).toStdString();
  dialog.NtsList()->item(0)->setCheckState(Qt::Unchecked);
  dialog.NtsList()->item(0)->setCheckState(Qt::Checked);  // the reader's own tick
  EXPECT_EQ(main.FWindowTabModules, QStringList{QStringLiteral("Easton")});
}

// A click on a module's name turns its tick over as a click on its box does
// (and gives it a window tab when it ticks it); a click on the box turns it
// over once.
TEST_F(SelectNotesDialog, AClickOnAModulesNameTurnsItsTickOver) {
  AddBible(*BibleCtl, QStringLiteral("WEB"));
  AddDictionary(QStringLiteral("Easton"), WordIndex(2));
  AddDictionary(QStringLiteral("Smith"), WordIndex(2));
  SelectAll();
  main.FWindowTabModules.clear();
  TSelectNotes dialog;
  dialog.PageControl()->setCurrentIndex(2);
  ASSERT_EQ(dialog.ActiveTab(), ntbDictionaries);
  dialog.show();
  QApplication::processEvents();
  TCheckListBox* list = dialog.NtsList();
  const auto click = [list](int row, bool onName) {
    const QRect rect = list->visualItemRect(list->item(row));
    const QPoint at =
        onName ? QPoint(rect.right() - 20, rect.center().y()) : QPoint(rect.left() + 10, rect.center().y());
    const QPointF global = list->viewport()->mapToGlobal(QPointF(at));
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, QPointF(at), global, Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(list->viewport(), &event);
    }
  };
  ASSERT_EQ(list->item(0)->checkState(), Qt::Checked);  // Easton
  click(0, true);
  EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked) << "a click on the name";
  click(0, true);
  EXPECT_EQ(list->item(0)->checkState(), Qt::Checked) << "a second click on the name";
  EXPECT_EQ(main.FWindowTabModules, QStringList{QStringLiteral("Easton")});
  const Qt::CheckState box = list->item(1)->checkState();
  click(1, false);
  EXPECT_NE(list->item(1)->checkState(), box) << "a click on the box turns it over once";
  dialog.hide();
}

}  // namespace
