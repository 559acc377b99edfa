// The bookmarks dialog over the King James Version: adding the place of a
// passage window, going to a bookmark by its digit, browsing, and leaving
// the dialog with bookmarks it could not list.
#include "study/BookMark.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "tests/study/StudyDialogs.h"
#include "tests/support/ModalDriver.h"

namespace {

class BookMarkDialog : public StudyDialogs {
 protected:
  static QStringList Items(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
  }
};

TEST_F(BookMarkDialog, AddsTheWindowsPlaceAndADigitGoesToABookmark) {
  TMdiChild* window = TB_Text(nullptr, kMatthew1v1, 0, AltVersions, DisplayFlags);
  ASSERT_NE(window, nullptr);
  Settle(50);
  const QString gone = QStringLiteral("\"Gone\" NIV 5 SelStart=0 ENG");
  QStringList bookMarks{gone};
  TBookMarks dialog(bookMarks, QString(), VSN, 0, kJohn3v16, 4);
  EXPECT_TRUE(Items(dialog.BookMarkDescriptions()).isEmpty()) << "a module not installed is not listed";
  EXPECT_EQ(dialog.NewBookMarkName()->text(), QStringLiteral("KJV - KJV title <John 3:16>"));

  dialog.NewBookMarkName()->setText(QStringLiteral("Say \"when\""));
  dialog.CmdAddClick();
  ASSERT_EQ(boxes.shown.size(), 1u) << "a quote in a name is refused";
  EXPECT_EQ(dialog.BookMarkDescriptions()->count(), 0);
  dialog.NewBookMarkName()->setText(QStringLiteral("  "));
  dialog.CmdAddClick();
  EXPECT_EQ(boxes.shown.size(), 2u) << "so is an empty one";

  dialog.NewBookMarkName()->setText(QStringLiteral("  John 3:16 "));
  dialog.CmdAddClick();
  dialog.NewBookMarkName()->setText(QStringLiteral("Begotten"));
  dialog.CmdAddClick();
  EXPECT_EQ(Items(dialog.BookMarkDescriptions()),
            (QStringList{QStringLiteral("0-Begotten"), QStringLiteral("1-John 3:16")}));
  EXPECT_EQ(dialog.BookMarkDescriptions()->currentRow(), 0);
  EXPECT_TRUE(dialog.CmdGoTo()->isEnabled());
  Keep(&dialog, QStringLiteral("BookMarks.png"));

  int key = '1';
  dialog.FormKeyDown(key, 0);  // goes to John 3:16 and leaves
  EXPECT_EQ(key, 0);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  const std::vector<TMdiChild*> windows = Windows();
  EXPECT_TRUE(std::any_of(windows.begin(), windows.end(), [](TMdiChild* w) {
    return w->CurrentVerse() == kJohn3v16;
  })) << "a Bible window at the bookmark's verse";
  EXPECT_EQ(bookMarks, (QStringList{QStringLiteral("\"Begotten\" KJV 26137 SelStart=4 "),
                                    QStringLiteral("\"John 3:16\" KJV 26137 SelStart=4 "), gone}))
      << "leaving keeps the bookmark of the module not installed";
}

TEST_F(BookMarkDialog, TheMenuBrowsesAndSaysWhenThereIsNothing) {
  QStringList none;
  SearchBookMarks(none);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("No Bookmarks"));

  QStringList bookMarks{QStringLiteral("\"Only\" KJV 1 SelStart=0 "),
                        QStringLiteral("\"Broken\" KJV x SelStart=0 ")};
  TestSupport::WhenModal([&](QWidget* modal) {
    auto* dialog = static_cast<TBookMarks*>(modal);
    EXPECT_FALSE(dialog->CmdAdd()->isEnabled());
    EXPECT_FALSE(dialog->NewBookMarkName()->isVisible());
    EXPECT_EQ(dialog->BookMarkDescriptions()->currentRow(), 0) << "one bookmark listed is chosen";
    dialog->CmdDeleteClick();
    EXPECT_FALSE(dialog->CmdGoTo()->isEnabled());
    TestSupport::PressKey(modal, Qt::Key_Escape);
  });
  SearchBookMarks(bookMarks);
  EXPECT_EQ(bookMarks, QStringList{QStringLiteral("\"Broken\" KJV x SelStart=0 ")})
      << "a damaged line is kept, never read";
}

// With two bookmarks none is chosen until the reader picks one. The list
// taking the focus makes its first row current without choosing it; Delete
// and Go To must not act on that row, or Delete throws away a bookmark the
// reader never picked.
TEST_F(BookMarkDialog, NothingIsChosenUntilTheReaderPicksABookmark) {
  const QString first = QStringLiteral("\"First\" KJV 1 SelStart=0 ");
  const QString second = QStringLiteral("\"Second\" KJV 2 SelStart=0 ");
  QStringList bookMarks{first, second};
  TestSupport::WhenModal([&](QWidget* modal) {
    auto* dialog = static_cast<TBookMarks*>(modal);
    QListWidget* list = dialog->BookMarkDescriptions();
    // What the list does when it takes the focus: its first row becomes
    // current, and nothing is selected. (Asking for the focus itself is not
    // reliable while the dialog's window is not the active one.)
    list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_FALSE(dialog->CmdGoTo()->isEnabled());
    EXPECT_FALSE(dialog->CmdDelete()->isEnabled());
    dialog->CmdDeleteClick();
    EXPECT_EQ(list->count(), 2) << "Delete took a bookmark nobody chose";

    list->setCurrentRow(1);
    EXPECT_TRUE(dialog->CmdDelete()->isEnabled());
    dialog->CmdDeleteClick();
    EXPECT_EQ(Items(list), QStringList{QStringLiteral("0-First")});
    TestSupport::PressKey(modal, Qt::Key_Escape);
  });
  SearchBookMarks(bookMarks);
  EXPECT_EQ(bookMarks, QStringList{first});
}

// A digit typed into the name is part of the name; elsewhere in the dialog
// it goes to the bookmark of that position.
TEST_F(BookMarkDialog, ADigitTypedIntoTheNameStaysInTheName) {
  TMdiChild* window = TB_Text(nullptr, kMatthew1v1, 0, AltVersions, DisplayFlags);
  ASSERT_NE(window, nullptr);
  Settle(50);
  QStringList bookMarks{QStringLiteral("\"First\" KJV 1 SelStart=0 "),
                        QStringLiteral("\"Second\" KJV 2 SelStart=0 ")};
  TBookMarks dialog(bookMarks, QString(), VSN, 0, kJohn3v16, 0);
  dialog.NewBookMarkName()->setFocus();
  dialog.NewBookMarkName()->setText(QStringLiteral("Day "));
  int key = '1';
  dialog.FormKeyDown(key, 0);
  EXPECT_EQ(key, '1') << "the digit goes on to the name box";
  EXPECT_EQ(dialog.result(), 0) << "the dialog is still open";
  EXPECT_EQ(dialog.NewBookMarkName()->text(), QStringLiteral("Day "));

  dialog.BookMarkDescriptions()->setFocus();
  dialog.FormKeyDown(key, 0);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// Enter after a name typed adds the bookmark rather than leaving without
// it; the next Enter leaves.
TEST_F(BookMarkDialog, EnterAfterANameAddsTheBookmark) {
  TMdiChild* window = TB_Text(nullptr, kMatthew1v1, 0, AltVersions, DisplayFlags);
  ASSERT_NE(window, nullptr);
  Settle(50);
  QStringList bookMarks{QStringLiteral("\"First\" KJV 1 SelStart=0 ")};
  TBookMarks dialog(bookMarks, QString(), VSN, 0, kJohn3v16, 0);
  dialog.NewBookMarkName()->setFocus();
  dialog.NewBookMarkName()->setText(QStringLiteral("Say \"when\""));
  int key = 13;
  dialog.FormKeyDown(key, 0);
  EXPECT_EQ(boxes.shown.size(), 1u) << "a refused name is told";
  EXPECT_EQ(dialog.result(), 0);

  dialog.NewBookMarkName()->setText(QStringLiteral("Obadiah end"));
  key = 13;
  dialog.FormKeyDown(key, 0);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(dialog.result(), 0) << "the dialog is still open";
  EXPECT_EQ(Items(dialog.BookMarkDescriptions()),
            (QStringList{QStringLiteral("0-First"), QStringLiteral("1-Obadiah end")}));
  EXPECT_EQ(dialog.focusWidget(), dialog.BookMarkDescriptions());

  key = 13;
  dialog.FormKeyDown(key, 0);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(bookMarks.size(), 2);
}

// With synchronised scrolling on, the windows that follow the one a
// bookmark opened go to its verse too.
TEST_F(BookMarkDialog, TheSynchronisedWindowsFollowABookmarkOpened) {
  TMdiChild* first = TB_Text(nullptr, kMatthew1v1, 0, AltVersions, DisplayFlags);
  ASSERT_NE(first, nullptr);
  main.FOpenNewWindow = true;
  TMdiChild* second = TB_Text(nullptr, kMatthew1v1, 0, AltVersions, DisplayFlags);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(first, second);
  Settle(50);
  for (TMdiChild* window : {first, second}) window->SetSyncScrolling(true);
  main.FSyncScrolling = true;
  QString current;
  ASSERT_TRUE(BookMarkExec(QStringLiteral("\"John\" KJV 26137 SelStart=0 "), current));
  Settle(50);
  EXPECT_EQ(current, QStringLiteral("\"*\" KJV 26137 SelStart=0 "));
  const std::vector<TMdiChild*> windows = Windows();
  EXPECT_EQ(windows.size(), 3u);
  for (TMdiChild* window : windows)
    EXPECT_EQ(window->CurrentVerse(), kJohn3v16) << window->ChildCaption.toStdString();
  main.FSyncScrolling = false;
  main.FOpenNewWindow = false;
}

}  // namespace
