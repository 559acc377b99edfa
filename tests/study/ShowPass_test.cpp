// The Go to Passage dialog over the King James Version: a typed reference
// moves the lists and opens its verse, a bad one is reported and kept, an
// open passage window is reused unless a new one is asked for, and the edit
// form leaves the options it never showed alone.
#include "study/ShowPass.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

#include "display/WindowServices.h"
#include "modules/BibleCtl.h"
#include "tests/study/StudyDialogs.h"
#include "tests/support/ModalDriver.h"

namespace {

// The tests run a dialog without its modal loop and then look at what it left behind: Windows()
// for the passage windows, KeyEntries() for the history and boxes.shown for the messages.
class PassageDialog : public StudyDialogs {
 protected:
  // A dialog of the mode, prepared; the test owns it.
  std::unique_ptr<TShowPass> Open(uint16_t mode = pmViewPassage) {
    auto dialog = std::make_unique<TShowPass>();
    // FormInit fills the lists for the mode, so it has to run before a test reads or types
    // anything. The null window means that the dialog starts from no passage window.
    dialog->FormInit(nullptr, mode);
    return dialog;
  }
};

TEST_F(PassageDialog, ATypedReferenceMovesTheListsAndOpensItsVerse) {
  std::unique_ptr<TShowPass> dialog = Open();
  ASSERT_EQ(dialog->ModuleList()->count(), 1);
  EXPECT_EQ(dialog->ModuleList()->item(0)->text(), QStringLiteral("KJV - KJV title"));
  EXPECT_EQ(dialog->BookList()->count(), 66);
  EXPECT_EQ(dialog->BookList()->currentRow(), 39) << "an empty list starts at the 40th book";

  dialog->DLText()->setEditText(QStringLiteral("John 3:16"));
  // Rows count from 0: John is the 43rd book, so row 42, chapter 3 is row 2 and verse 16 is row
  // 15. The lengths follow as well, 21 chapters in John and 36 verses in its third.
  EXPECT_EQ(dialog->BookList()->currentRow(), 42);
  EXPECT_EQ(dialog->ChapterList()->currentRow(), 2);
  EXPECT_EQ(dialog->ChapterList()->count(), 21);
  EXPECT_EQ(dialog->VerseList()->currentRow(), 15);
  EXPECT_EQ(dialog->VerseList()->count(), 36);
  // Moving the lists by hand writes their own short reference into the box. Typing moves the lists
  // too, and that must not write back, or the text would change under the reader's fingers.
  EXPECT_EQ(dialog->DLText()->currentText(), QStringLiteral("John 3:16")) << "the typed text stays as typed";
  dialog->show();
  Settle(50);
  Keep(dialog.get(), QStringLiteral("GoToPassage.png"));

  dialog->CmdOKClick();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_TRUE(boxes.shown.empty());
  const std::vector<TMdiChild*> windows = Windows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0]->FormId, ctVSN);
  EXPECT_EQ(windows[0]->NoteNmbr, kJohn3v16);
  EXPECT_EQ(KeyEntries(ktVSN), QStringList{QStringLiteral("John 3:16")});
  windows[0]->resize(640, 360);
  windows[0]->show();
  Settle();
  Keep(windows[0], QStringLiteral("John3v16.png"));
  // The verse can be wrapped over several lines at this width, so the lines are joined before the
  // phrase is looked for.
  EXPECT_TRUE(windows[0]
                  ->MwpCntrl.Lines.join(QLatin1Char(' '))
                  .contains(QStringLiteral("For God so loved the world")));
}

// A version chosen with the arrow keys is the one opened, as a clicked one is.
TEST_F(PassageDialog, AVersionChosenWithTheKeysIsTheOneOpened) {
  // A failed ASSERT inside the helper would only leave the helper; this wrapper ends the test as
  // well. The new version is then selected and indexed before the dialog opens, so that the list
  // holds two.
  ASSERT_NO_FATAL_FAILURE(EngineFixture::TEngineScope::AddCompiledKjv(QStringLiteral("AKJ")));
  BibleCtl->SetSelected(true);
  BibleCtl->InitialFastIndexing();
  std::unique_ptr<TShowPass> dialog = Open();
  QListWidget* versions = dialog->ModuleList();
  ASSERT_EQ(versions->count(), 2);
  versions->setFocus();
  // With two rows, 1 minus the current row is the other one, so the test holds whichever version
  // is highlighted first, and the arrow key is picked to match.
  const int other = 1 - versions->currentRow();
  QKeyEvent arrow(QEvent::KeyPress, other == 1 ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier);
  QApplication::sendEvent(versions, &arrow);
  ASSERT_EQ(versions->currentRow(), other);
  dialog->DLText()->setEditText(QStringLiteral("John 3:16"));
  dialog->CmdOKClick();
  const std::vector<TMdiChild*> windows = Windows();
  ASSERT_EQ(windows.size(), 1u);
  // A list entry is the module's name, a dash and its title. Comparing with the dash included
  // keeps a name from matching a longer one that begins the same way.
  EXPECT_TRUE(versions->item(other)->text().startsWith(BibleCtl->Name(VSN, windows[0]->NotePtr) + " - "))
      << versions->item(other)->text().toStdString() << " asked, "
      << BibleCtl->Name(VSN, windows[0]->NotePtr).toStdString() << " opened";
}

// A reader who picks the passage from the lists with the keys gets what the
// lists show: the chapters and verses follow the book and chapter, and the
// reference the lists make is the one opened.
TEST_F(PassageDialog, APassagePickedWithTheKeysIsTheOneOpened) {
  std::unique_ptr<TShowPass> dialog = Open();
  dialog->DLText()->setEditText(QStringLiteral("John 3:16"));
  dialog->show();
  Settle(50);
  const auto press = [](QListWidget* list, Qt::Key key) {
    list->setFocus();
    TestSupport::PressKey(list, key);
  };
  press(dialog->BookList(), Qt::Key_End);  // Revelation
  EXPECT_EQ(dialog->ChapterList()->count(), 22);
  // A change of book keeps chapter and verse where the new book has them, so John 3:16 becomes Re
  // 3:16, in the short form the lists write.
  EXPECT_EQ(dialog->DLText()->currentText(), QStringLiteral("Re 3:16"));
  press(dialog->ChapterList(), Qt::Key_End);  // chapter 22
  EXPECT_EQ(dialog->VerseList()->count(), 21);
  // Verse 16 is still highlighted after the change to chapter 22, so one step down gives verse 17.
  EXPECT_EQ(dialog->VerseList()->currentRow(), 15);
  press(dialog->VerseList(), Qt::Key_Down);
  EXPECT_EQ(dialog->DLText()->currentText(), QStringLiteral("Re 22:17"));
  EXPECT_NE(dialog->result(), QDialog::Accepted) << "a verse reached with the keys waits for Enter";
  dialog->CmdOKClick();
  const std::vector<TMdiChild*> windows = Windows();
  ASSERT_EQ(windows.size(), 1u);
  // Verses are numbered through the whole Bible. The last one, 31102, is Revelation 22:21, and
  // four verses back is 22:17, number 31098.
  EXPECT_EQ(windows[0]->NoteNmbr, 31102 - 4) << "Revelation 22:17";
}

// John has 21 chapters, so chapter 30 cannot be resolved. The dialog must then stay open with the
// text in place and leave neither a window nor a history entry, and the same dialog must still
// work for the next reference.
TEST_F(PassageDialog, ABadReferenceIsReportedAndKeptARangeRunsItsStart) {
  std::unique_ptr<TShowPass> dialog = Open();
  dialog->DLText()->setEditText(QStringLiteral("John 30:1"));
  dialog->CmdOKClick();
  EXPECT_TRUE(dialog->Failed());
  EXPECT_NE(dialog->result(), QDialog::Accepted);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("John 30:1"))) << boxes.shown[0].text.toStdString();
  EXPECT_EQ(dialog->DLText()->currentText(), QStringLiteral("John 30:1"));
  EXPECT_TRUE(Windows().empty());
  EXPECT_TRUE(KeyEntries(ktVSN).isEmpty());

  dialog->DLText()->setEditText(QStringLiteral("Gen 1:3-5"));
  dialog->CmdOKClick();
  ASSERT_EQ(Windows().size(), 1u);
  EXPECT_EQ(Windows()[0]->NoteNmbr, 3);
  // The history takes the verse that was opened, not the range typed: Gen 1:3-5 is kept as Gen
  // 1:3.
  EXPECT_EQ(KeyEntries(ktVSN), QStringList{QStringLiteral("Gen 1:3")});
}

TEST_F(PassageDialog, AnOpenPassageWindowIsReusedUnlessANewOneIsAsked) {
  std::unique_ptr<TShowPass> first = Open();
  first->DLText()->setEditText(QStringLiteral("Gen 1:1"));
  first->CmdOKClick();
  ASSERT_EQ(Windows().size(), 1u);
  TMdiChild* window = Windows()[0];

  std::unique_ptr<TShowPass> again = Open();
  EXPECT_FALSE(again->DLWindow()->isChecked());
  EXPECT_EQ(again->DLText()->count(), 1) << "the history is offered";
  again->DLText()->setEditText(QStringLiteral("Rev 22:21"));
  again->CmdOKClick();
  ASSERT_EQ(Windows().size(), 1u);
  // The same window object has to be there, not a new one in place of a closed one, since callers
  // may hold its pointer.
  EXPECT_EQ(Windows()[0], window);
  EXPECT_EQ(window->NoteNmbr, kLastVerse);

  std::unique_ptr<TShowPass> fresh = Open();
  // Ticking the box opens a second window and is also written to the main window's option on OK,
  // so it lasts beyond this dialog.
  fresh->DLWindow()->setChecked(true);
  fresh->DLText()->setEditText(QStringLiteral("Ps 23:1"));
  fresh->CmdOKClick();
  EXPECT_EQ(Windows().size(), 2u);
  EXPECT_TRUE(main.FOpenNewWindow) << "the option follows the box";
}

// The reader who locked a search window is asked about it only by a request
// that could show its text there: a passage goes to a passage window of its
// own with no question, and no answer is kept for the window.
TEST_F(PassageDialog, ALockedWindowOfAnotherKindIsNotAskedAbout) {
  // The first element is the count, so this is a list of two verses, 5 and 6. It has to be set
  // before TB_Srch, which builds the search window from it.
  CurrentVerseList = {2, 5, 6};
  TMdiChild* search = TB_Srch(nullptr, VSN, 0, 0, false);
  ASSERT_NE(search, nullptr);
  ASSERT_EQ(search->FormId, ctSCH);
  search->LockedWindow = true;
  // The search window is both locked and active, which makes it the first window a request would
  // look at.
  SetChildActive(search, QStringLiteral("test"));
  boxes.answers = {Platform::kAnswerYes};

  std::unique_ptr<TShowPass> dialog = Open();
  dialog->DLText()->setEditText(QStringLiteral("John 3:16"));
  dialog->CmdOKClick();
  // The message reads shown[0], which is safe on an empty list because the streamed part is
  // evaluated only when the check fails.
  EXPECT_TRUE(boxes.shown.empty()) << boxes.shown[0].text.toStdString();
  ASSERT_EQ(Windows().size(), 2u);
  EXPECT_EQ(search->FormId, ctSCH);
  EXPECT_EQ(search->VerseList, (TVerseListArray{2, 5, 6}));
  // Picks the window that is not the search window, so the test does not depend on the order of
  // Windows().
  TMdiChild* passage = Windows()[0] == search ? Windows()[1] : Windows()[0];
  EXPECT_EQ(passage->FormId, ctVSN);
  EXPECT_EQ(passage->NoteNmbr, kJohn3v16);
}

TEST_F(PassageDialog, OneEscInAReusedWindowGoesBackToWhereItWas) {
  std::unique_ptr<TShowPass> first = Open();
  first->DLText()->setEditText(QStringLiteral("Gen 1:1"));
  first->CmdOKClick();
  ASSERT_EQ(Windows().size(), 1u);
  TMdiChild* window = Windows()[0];
  window->SetSyncScrolling(true);  // a window that follows moves with the verse it is sent to
  ASSERT_TRUE(window->GetSyncScrolling());

  // Two jumps from Genesis 1:1 leave two places on the stack, Genesis 1:1 and John 3:16.
  // Revelation 22:21 is on screen and must not be stacked, or the first Esc would seem to do
  // nothing.
  for (const char* reference : {"John 3:16", "Rev 22:21"}) {
    std::unique_ptr<TShowPass> again = Open();
    again->DLText()->setEditText(QLatin1String(reference));
    again->CmdOKClick();
  }
  ASSERT_EQ(window->NoteNmbr, kLastVerse);
  ASSERT_EQ(window->NoteStack.size(), 2u) << "the places left, not the one shown";

  uint16_t key = 27;
  window->FormKeyDown(key, 0, true);
  EXPECT_EQ(window->NoteNmbr, kJohn3v16) << "the first Esc goes back";
  // FormKeyDown takes the key by reference and may change it, so it is set again before the second
  // call.
  key = 27;
  window->FormKeyDown(key, 0, true);
  EXPECT_EQ(window->NoteNmbr, 1);
}

TEST_F(PassageDialog, TheEditFormLeavesTheOptionsItNeverShowed) {
  main.FOpenAssociatedResources = true;
  std::unique_ptr<TShowPass> dialog = Open(pmEditNote);
  EXPECT_FALSE(dialog->CmdOK()->isEnabled()) << "no notes module in text form";
  dialog->DLText()->setEditText(QStringLiteral("John 3:16"));
  // The click handler is called directly and runs although the button is disabled, which lets the
  // test see that this mode does not write an option it has no box for.
  dialog->CmdOKClick();
  EXPECT_TRUE(main.FOpenAssociatedResources);

  // Here the box exists but is disabled by the tiling mode. Its state must not be read back on OK,
  // or the reader's stored choice would be lost.
  main.FTilingMode = 5;  // program style: no new windows
  main.FOpenNewWindow = true;
  std::unique_ptr<TShowPass> passage = Open();
  EXPECT_FALSE(passage->DLWindow()->isEnabled());
  passage->DLText()->setEditText(QStringLiteral("John 3:16"));
  passage->CmdOKClick();
  EXPECT_TRUE(main.FOpenNewWindow) << "a disabled box is not the reader's answer";
}

TEST_F(PassageDialog, ALetterTypedInAPassageWindowStartsTheReference) {
  TWindowServices services;
  // The window does not open the dialog itself but calls this service with the letter typed; the
  // test connects it to the real dialog as the program would.
  services.goToPassage = [](TMdiChild& window, const QString& typed) {
    GoToPassage(&window, pmViewPassage, typed);
  };
  ScopedWindowServices scope(services);
  TMdiChild* window = TB_Text(nullptr, 1, 0, {}, 0);
  ASSERT_NE(window, nullptr);
  window->resize(640, 360);
  window->show();
  Settle(50);

  QString offered;
  // The handler is set up before the key is sent, because the modal dialog blocks its caller until
  // it is closed. It finishes the word begun by the key: j and ohn 3:16 give john 3:16, so the
  // book is found without regard to case.
  TestSupport::WhenModal([&](QWidget* modal) {
    auto* dialog = dynamic_cast<TShowPass*>(modal);
    ASSERT_NE(dialog, nullptr);
    offered = dialog->DLText()->currentText();
    dialog->DLText()->setEditText(offered + QStringLiteral("ohn 3:16"));
    dialog->CmdOKClick();
  });
  uint16_t key = 'J';
  window->FormKeyDown(key, 0, true);
  // The dialog opens once the key has been dealt with.
  for (int turn = 0; turn < 100 && offered.isEmpty(); ++turn) Settle(20);
  EXPECT_EQ(offered, QStringLiteral("j"));
  ASSERT_EQ(Windows().size(), 1u) << "the passage window is reused";
  EXPECT_EQ(window->NoteNmbr, kJohn3v16);
}

// Two versions side by side: a reference typed into the window of the second
// goes there in that version, and the window stays the second version.
TEST_F(PassageDialog, AReferenceTypedInTheSecondVersionsWindowStaysInIt) {
  QString error;
  const QString second = TestSupport::CompiledKjvSample(error);
  ASSERT_FALSE(second.isEmpty()) << error.toStdString();
  EngineFixture::TEngineScope::AddCompiled(QStringLiteral("KJVS"), mcBible, second);
  BibleCtl->SetSelected(true);
  ASSERT_TRUE(BibleCtl->FindActiveModule(QStringLiteral("KJVS")));
  // The note pointer is read from the module just found, so this has to come before EndAccess.
  const TNotePtr version = BibleCtl->GetModuleNotePtr();
  BibleCtl->EndAccess();
  // Pointer 0 is the default Bible; with it the test could not tell staying in the version from
  // falling back to the default.
  ASSERT_GT(version, 0);
  TWindowServices services;
  services.goToPassage = [](TMdiChild& window, const QString& typed) {
    GoToPassage(&window, pmViewPassage, typed);
  };
  ScopedWindowServices scope(services);
  TMdiChild* window = TB_Text(nullptr, 1, version, {}, 0);
  ASSERT_NE(window, nullptr);
  window->resize(640, 360);
  window->show();
  Settle(50);

  // Starts at -1 because 0 is a valid pointer; the wait below ends as soon as the handler has
  // stored one, or after 100 turns if no dialog opens.
  TNotePtr offered = -1;
  TestSupport::WhenModal([&](QWidget* modal) {
    auto* dialog = dynamic_cast<TShowPass*>(modal);
    ASSERT_NE(dialog, nullptr);
    offered = dialog->BiblePtr();
    dialog->DLText()->setEditText(dialog->DLText()->currentText() + QStringLiteral("ohn 3:16"));
    dialog->CmdOKClick();
  });
  uint16_t key = 'J';
  window->FormKeyDown(key, 0, true);
  for (int turn = 0; turn < 100 && offered < 0; ++turn) Settle(20);
  EXPECT_EQ(offered, version) << "the dialog offers the default Bible";
  ASSERT_EQ(Windows().size(), 1u) << "the passage window is reused";
  // NotePtr and VersionId both have to stay on the second version; a jump that reset one of them
  // would leave the window's text and its version at odds.
  EXPECT_EQ(window->NotePtr, version);
  EXPECT_EQ(window->VersionId, version);
  EXPECT_EQ(window->NoteNmbr, kJohn3v16);
}

}  // namespace
