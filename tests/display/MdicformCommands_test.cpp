// The text window's commands over the bundled King James Version: every
// command item, run where the menus offer it, does what it says, or the
// menu shows why it cannot; and the edge cases of the display, font, lock
// and version commands.
#include <gtest/gtest.h>
#include <QComboBox>
#include <QMenu>
#include <QTabBar>
#include <QToolButton>
#include <functional>
#include <set>

#include "core/ClpBrd.h"
#include "display/DispNote.h"
#include "display/MdiCTL.h"
#include "display/WindowServices.h"
#include "modules/DLLCalls.h"
#include "modules/DLLData.h"
#include "tests/display/CommandsFixture.h"
#include "tests/support/AccessKeys.h"
#include "tests/support/ModalDriver.h"

namespace {

// Verses are numbered through the whole Bible from 1. Genesis 1 has 31 verses, so chapter 2 starts
// at 32; Genesis has 1533 in all, so Exodus starts at 1534.
constexpr int32_t kGenesis2v1 = 32;
constexpr int32_t kExodus1v1 = 1534;
constexpr int32_t kJohn3v16 = 26137;

// The scroll bar of a passage counts in verses, so its position is the verse at the top. The
// chapter and book commands are checked by this, while the next and previous commands are checked
// by the window's NoteNmbr.
int32_t TopVerse(const TMdiChild& window) {
  return window.MWPBox->GetScrollBarPosition();
}

// The sub-item of a list whose caption begins with the abbreviation.
QAction* SubItem(const TMdiChild& window, int list, const char* abbreviation) {
  // Hidden entries are passed over, so an entry that is in the list but not offered counts as
  // missing. The result is null when nothing matches, and the first match wins when several do.
  for (QAction* action : window.TPopMenus[static_cast<size_t>(list)])
    if (action->isVisible() && action->text().startsWith(QLatin1String(abbreviation))) return action;
  return nullptr;
}

// Reading aloud as an installed audio Bible would: every verse read is
// recorded; after `stopAfter` verses (0: never) the reader stops it.
TWindowServices ReadingAloud(std::vector<int32_t>& read, size_t stopAfter = 0) {
  TWindowServices services;
  services.audioBibleEnabled = [] { return true; };
  services.audioDriversInstalled = [] { return true; };
  // The list is captured by reference and has to outlive the services, which is why callers
  // declare it before the scope that installs them.
  services.readVerse = [&read, stopAfter](int32_t verse, int32_t& last) {
    read.push_back(verse);
    last = verse;
    // The count is taken after the verse was added, so it is at least 1 and a limit of 0 is never
    // met. The interrupt is raised while the verse is being read and the call still reports
    // success: with a limit of 3 the third verse is recorded and a fourth is not asked for.
    if (read.size() == stopAfter) (void)SetAudioInterruptFlg(QStringLiteral("test"));
    return true;
  };
  return services;
}

using WindowCommands = KjvCommands;

// A command whose tool is not installed is offered disabled, its tool tip
// says why; installed, it runs the tool for the window.
void ExpectWaitingThenRun(TMdiChild& window, int item,
                          std::function<void(TMdiChild&)> TWindowServices::*tool) {
  // The menu is set up first, because the enabled state and the tool tip of an item are worked out
  // when it pops up. The tool is given as a pointer to a member, so one helper serves printing,
  // bookmarks, word counts and annotations.
  window.PopupPopup();
  const QAction* action = window.PopMenuItems[static_cast<size_t>(item)];
  EXPECT_TRUE(action->isVisible());
  EXPECT_FALSE(action->isEnabled());
  EXPECT_TRUE(action->toolTip().startsWith(QStringLiteral("Not available in this version: ")))
      << action->toolTip().toStdString();
  TMdiChild* ranFor = nullptr;
  TWindowServices services;
  // Only the one tool under test is filled in, and only until this scope ends, so the next command
  // again finds nothing installed.
  services.*tool = [&ranFor](TMdiChild& w) { ranFor = &w; };
  ScopedWindowServices scope(services);
  Choose(window, item);
  EXPECT_EQ(ranFor, &window);
}

// Runs a table with one row for each menu item. The rows are functions, so nothing in them happens
// until the loop at the end calls them, each with its own windows.
TEST_F(WindowCommands, EveryCommandRunsOrSaysWhyNot) {
  QString error;
  // Tells whether a command opened or reused a window. Comparing with the window opened last would
  // not do, since a reused window can be that same one; the address of a local widget cannot be
  // what an opener stores, so any change proves that one ran.
  const auto openerRan = [this](const std::function<void()>& command) {
    QWidget sentinel;
    main.FLastOpenedWindow = &sentinel;
    command();
    return main.FLastOpenedWindow != &sentinel;
  };
  struct Row {
    int item;
    std::function<void()> run;
  };
  // Between rows the loop closes the windows and clears the clipboard, but it does not take listed
  // modules away. A row that expects a kind of module to be absent therefore has to stand before
  // any row that adds one, as those for cross-references and themes do.
  const std::vector<Row> rows = {
      {PopMenuNext,
       [&] {
         TMdiChild* p = Passage(1);
         Choose(*p, PopMenuNext);
         EXPECT_EQ(p->NoteNmbr, 2);
       }},
      {PopMenuPrevious,
       [&] {
         TMdiChild* p = Passage(5);
         Choose(*p, PopMenuPrevious);
         EXPECT_EQ(p->NoteNmbr, 4);
       }},
      {PopMenuNote,
       [&] {
         AddListed(QStringLiteral("MHC"), mcNotes);
         TMdiChild* p = Passage(1);
         ASSERT_TRUE(Offered(*p, PopMenuNote));
         QAction* item = SubItem(*p, pmlNotes, "MHC");
         ASSERT_NE(item, nullptr);
         EXPECT_TRUE(openerRan([item] { item->trigger(); })) << "the notes module opens at the verse";
       }},
      {PopMenuContext,
       [&] {
         // The first number of a verse list is the count of verses after it, here two.
         TMdiChild* x = Open(ctXRF, 1, {2, kExodus1v1, kJohn3v16});
         ShowWindow(*x);
         Choose(*x, PopMenuContext);
         // The main window keeps a plain widget pointer; MdiCheck gives it back as a text window
         // only if the registry knows it.
         TMdiChild* passage = MdiCheck(main.FLastOpenedWindow);
         ASSERT_NE(passage, nullptr);
         EXPECT_EQ(passage->FormId, ctVSN);
         EXPECT_EQ(passage->NoteNmbr, x->CurrentVerse());
       }},
      {PopMenuVerseList,
       [&] {
         TMdiChild* p = Passage(1);
         // The phrase stands in the middle of Genesis 1:3, so a selection from 0 up to it ends
         // inside verse 3. A verse that is only partly selected counts, which gives the list of
         // three verses 1, 2, 3.
         const int end = p->MWPBox->FindText(QStringLiteral("Let there be light"), 0);
         p->MWPBox->SetSelStart(0);
         p->MWPBox->SetSelLength(end);
         Choose(*p, PopMenuVerseList);
         EXPECT_EQ(UserVerseList, (TVerseListArray{3, 1, 2, 3}));
         EXPECT_EQ(CurrentVerseList, UserVerseList);
       }},
      {PopMenuXrefs,
       [&] {
         TMdiChild* p = Passage(1);
         p->PopupPopup();
         EXPECT_FALSE(p->PopMenuItems[PopMenuXrefs]->isEnabled()) << "no cross-reference module";
         AddListed(QStringLiteral("TSK"), mcXrefs);
         // Earlier rows may have shown boxes of their own, so the number is compared with the one
         // before the command.
         const size_t before = boxes.shown.size();
         Choose(*p, PopMenuXrefs);
         EXPECT_EQ(boxes.shown.size(), before + 1) << "its entry cannot be read: message 62";
       }},
      {PopMenuThemes,
       [&] {
         TMdiChild* p = Passage(1);
         EXPECT_FALSE(Offered(*p, PopMenuThemes)) << "no themes module";
         AddListed(QStringLiteral("Themes"), mcThemes);
         EXPECT_TRUE(openerRan([&] { Choose(*p, PopMenuThemes); }));
       }},
      {PopMenuCopy,
       [&] {
         Choose(*Passage(1), PopMenuCopy);
         EXPECT_TRUE(clipboard.text.startsWith(QStringLiteral("Genesis 1:1 In the beginning God created")))
             << clipboard.text.toStdString();
       }},
      {PopMenuVrsn,
       [&] {
         AddSecondVersion();
         TMdiChild* p = Passage(1);
         ASSERT_TRUE(Offered(*p, PopMenuVrsn));
         QAction* item = SubItem(*p, pmlVersions, "KJ2");
         ASSERT_NE(item, nullptr);
         // Open New Window is off in this table, so choosing a version changes this window and
         // both its version and its module pointer move to 1.
         item->trigger();
         EXPECT_EQ(p->VersionId, 1);
         EXPECT_EQ(p->NotePtr, 1);
       }},
      {PopMenuStrongs,
       [&] {
         TMdiChild* p = Passage(1);
         const bool before = p->ChildDisplayFlags & dfStrongs;
         Choose(*p, PopMenuStrongs);
         EXPECT_EQ(bool(p->ChildDisplayFlags & dfStrongs), !before);
         EXPECT_EQ(p->PopMenuItems[PopMenuStrongs]->isChecked(), !before);
       }},
      {PopMenuCopyAppend,
       [&] {
         TMdiChild* p = Passage(1);
         Choose(*p, PopMenuCopy);
         Choose(*p, PopMenuCopyAppend);
         // The reference appears twice only if the second copy was added to the first instead of
         // replacing it.
         EXPECT_EQ(clipboard.text.count(QStringLiteral("Genesis 1:1")), 2) << clipboard.text.toStdString();
       }},
      {PopMenuHelp,
       [&] {
         // The address and the question setting are globals, so they are kept and put back for the
         // rows that follow. With the question off, the help command goes straight to the page.
         const QString web = WebHelpBaseAddress;
         const bool ask = AskWebHelp;
         WebHelpBaseAddress = QStringLiteral("https://help.example/");
         AskWebHelp = false;
         Choose(*Passage(1), PopMenuHelp);
         ASSERT_FALSE(urls.opened.empty());
         EXPECT_TRUE(urls.opened.back().toString().endsWith(HelpPageName(19)))
             << "the passage window's topic";
         WebHelpBaseAddress = web;
         AskWebHelp = ask;
       }},
      {PopMenuFootnotes,
       [&] {
         TMdiChild* p = Passage(1);
         const bool before = p->ChildDisplayFlags & dfFootnotes;
         Choose(*p, PopMenuFootnotes);
         EXPECT_EQ(bool(p->ChildDisplayFlags & dfFootnotes), !before);
       }},
      {PopMenuVariants,
       [&] { EXPECT_FALSE(Offered(*Passage(1), PopMenuVariants)) << "the KJV has no variant readings"; }},
      {PopMenuUser,
       [&] {
         // Two notes modules are needed: the commentary shown in the window and the reader's own,
         // which the command has to open.
         const int32_t mhc = AddListed(QStringLiteral("MHC"), mcNotes);
         AddListed(QStringLiteral("Notes"), mcNotes);
         TMdiChild* n = Notes(NTS, mhc, {QStringLiteral("A note.\\par ")});
         EXPECT_TRUE(openerRan([&] { Choose(*n, PopMenuUser); })) << "the reader's own notes at the verse";
       }},
      {PopMenuCopyWindow,
       [&] {
         const int32_t mhc = AddListed(QStringLiteral("MHC"), mcNotes);
         TMdiChild* n = Notes(NTS, mhc, {QStringLiteral("In the beginning was the Word.\\par ")});
         Choose(*n, PopMenuCopyWindow);
         EXPECT_TRUE(clipboard.rtf.contains("In the beginning was the Word")) << clipboard.rtf.toStdString();
       }},
      {PopMenuPaste,
       [&] {
         TMdiChild* p = Passage(1);
         EXPECT_FALSE(Offered(*p, PopMenuPaste)) << "the text is read-only";
       }},
      {PopMenuPrintWindow,
       [&] { ExpectWaitingThenRun(*Passage(1), PopMenuPrintWindow, &TWindowServices::print); }},
      {PopMenuEdit,
       [&] {
         const int32_t notes = AddListed(QStringLiteral("Notes"), mcNotes);
         TMdiChild* p = Passage(1);
         p->PopupPopup();
         // A notes module is listed, yet the item is disabled: without an editor opener there is
         // nothing to run.
         EXPECT_FALSE(p->PopMenuItems[PopMenuEdit]->isEnabled());
         EXPECT_FALSE(p->PopMenuItems[PopMenuEdit]->toolTip().isEmpty());
         // These starting values differ from the expected ones, so the checks below fail if the
         // opener is not called.
         uint8_t editedType = ntUndefined;
         int32_t editedModule = -1;
         int32_t edited = -1;
         SetEditorOpener([&](uint8_t noteType, int32_t module, int32_t noteNmbr, const QString&,
                             const QString&, int32_t, int32_t, int32_t) -> QWidget* {
           editedType = noteType;
           editedModule = module;
           edited = noteNmbr;
           return nullptr;
         });
         Choose(*p, PopMenuEdit);
         // Taken out before the checks, as the opener refers to locals of this row and must not
         // stay installed after it.
         SetEditorOpener(nullptr);
         // The reader's own note of the verse, never the Bible's text.
         EXPECT_EQ(editedType, NTS);
         EXPECT_EQ(editedModule, notes);
         EXPECT_EQ(edited, 1);
       }},
      {PopMenuWordWrap,
       [&] {
         const int32_t mhc = AddListed(QStringLiteral("MHC"), mcNotes);
         TMdiChild* n = Notes(NTS, mhc, {QStringLiteral("A note.\\par ")});
         const bool before = n->ChildWordWrap;
         Choose(*n, PopMenuWordWrap);
         EXPECT_EQ(n->ChildWordWrap, !before);
       }},
      {PopMenuCopyRTF,
       [&] {
         Choose(*Passage(1), PopMenuCopyRTF);
         EXPECT_TRUE(clipboard.rtf.startsWith("{\\rtf")) << clipboard.rtf.left(40).toStdString();
         EXPECT_TRUE(clipboard.rtf.contains("beginning"));
       }},
      {PopMenuRotateCarousel,
       [&] {
         AddSecondVersion();
         TMdiChild* p = Passage(1);
         Choose(*p, PopMenuRotateCarousel);
         EXPECT_EQ(p->VersionId, 1);
         Choose(*p, PopMenuRotateCarousel);
         // With two versions the carousel goes from 0 to 1 and back to 0.
         EXPECT_EQ(p->VersionId, 0) << "round again";
       }},
      {PopMenuAltVrsn,
       [&] {
         AddSecondVersion();
         TMdiChild* p = Passage(1);
         ASSERT_TRUE(Offered(*p, PopMenuAltVrsn));
         QAction* item = SubItem(*p, pmlAltVersions, "KJ2");
         ASSERT_NE(item, nullptr);
         item->trigger();
         EXPECT_EQ(p->AltVersionId, (TAltVersion{1}));
         // The count includes the primary version, so one alternate makes two.
         EXPECT_EQ(p->NumberOfVersions(), 2);
         SubItem(*p, pmlAltVersions, "KJ2")->trigger();
         EXPECT_TRUE(p->AltVersionId.empty()) << "a checked alternate goes again";
       }},
      {PopMenuSearch,
       [&] {
         const int32_t mhc = AddListed(QStringLiteral("MHC"), mcNotes);
         TMdiChild* n = Notes(NTS, mhc, {QStringLiteral("In the beginning God created the heaven.\\par ")});
         // The command blocks while its dialog is open, so the answer has to be arranged
         // beforehand. The driver types the word into the dialog's combo box and presses Return.
         TestSupport::WhenModal([](QWidget* modal) {
           auto* text = modal->findChild<QComboBox*>();
           text->setCurrentText(QStringLiteral("heaven"));
           TestSupport::PressKey(modal, Qt::Key_Return);
         });
         Choose(*n, PopMenuSearch);
         EXPECT_EQ(n->NoteSearchText, QStringLiteral("heaven"));
         // The search selects the first occurrence, the same position a plain text search from 0
         // gives.
         EXPECT_EQ(n->MwpCntrl.SelStart, n->MWPBox->FindText(QStringLiteral("heaven"), 0));
       }},
      {PopMenuMaximizeRestore,
       [&] {
         TMdiChild* p = Passage(1);
         EXPECT_FALSE(Offered(*p, PopMenuMaximizeRestore)) << "only its short cut and the frame reach it";
         // The click goes to the handler directly, because the helper that chooses from the menu
         // needs an item that is offered.
         p->PopMenuItemClick(PopMenuMaximizeRestore);
         EXPECT_TRUE(p->OwnMaximize.WindowMaximized);
         p->PopMenuItemClick(PopMenuMaximizeRestore);
         EXPECT_FALSE(p->OwnMaximize.WindowMaximized);
       }},
      {PopMenuSyncScroll,
       [&] {
         TMdiChild* p = Passage(1);
         // Both settings start switched off, so that finding them on afterwards can only come from
         // the command.
         p->SetSyncScrolling(false);
         main.FSyncScrolling = false;
         Choose(*p, PopMenuSyncScroll);
         EXPECT_TRUE(p->GetSyncScrolling());
         EXPECT_TRUE(main.FSyncScrolling) << "switching it on runs the main window's command";
         Choose(*p, PopMenuSyncScroll);
         EXPECT_FALSE(p->GetSyncScrolling());
       }},
      {PopMenuCopyAppendRTF,
       [&] {
         TMdiChild* p = Passage(1);
         Choose(*p, PopMenuCopyAppendRTF);
         EXPECT_TRUE(clipboard.rtf.startsWith("{\\rtf")) << clipboard.rtf.left(60).toStdString();
         EXPECT_TRUE(clipboard.rtf.contains("beginning"));
       }},
      {PopMenuReadCurrentVerse,
       [&] {
         std::vector<int32_t> read;
         ScopedWindowServices scope(ReadingAloud(read));
         TMdiChild* p = Passage(1);
         EXPECT_FALSE(Offered(*p, PopMenuReadContinuously)) << "passage windows read from the verse on";
         Choose(*p, PopMenuReadCurrentVerse);
         EXPECT_EQ(read, (std::vector<int32_t>{1}));
       }},
      {PopMenuStartReadingFromCurrentVerse,
       [&] {
         std::vector<int32_t> read;
         ScopedWindowServices scope(ReadingAloud(read, 3));
         TMdiChild* p = Passage(1);
         Choose(*p, PopMenuStartReadingFromCurrentVerse);
         EXPECT_EQ(read, (std::vector<int32_t>{1, 2, 3})) << "verse after verse until stopped";
         EXPECT_FALSE(p->Audio.ReadingAloud);
         // A verse that does not play (no sound device, say) ends the reading.
         std::vector<int32_t> failed;
         // Starts from the working reader, so audio counts as installed, and swaps just the
         // reading function.
         TWindowServices failing = ReadingAloud(failed);
         failing.readVerse = [&failed](int32_t verse, int32_t&) {
           failed.push_back(verse);
           // The first verse gives 1 < 2 and plays; the second gives 2 < 2 and fails. Any further
           // request would raise the count past 2.
           return failed.size() < 2;  // the second verse does not play
         };
         ScopedWindowServices failingScope(failing);
         Choose(*p, PopMenuStartReadingFromCurrentVerse);
         EXPECT_EQ(failed.size(), 2u) << "the reading went on after a verse that did not play";
         EXPECT_FALSE(p->Audio.ReadingAloud);
       }},
      {PopMenuPronounceWord,
       [&] {
         const int32_t lexicon = AddListed(QStringLiteral("StrongsG"), mcGreek);
         std::vector<std::pair<uint8_t, int32_t>> said;
         TWindowServices services;
         services.audioLexiconEnabled = [] { return true; };
         services.pronounceWord = [&said](uint8_t language, int32_t entry) {
           said.emplace_back(language, entry);
           return true;
         };
         ScopedWindowServices scope(services);
         TMdiChild* l = Notes(GRK, lexicon, {QStringLiteral("logos\\par ")});
         Choose(*l, PopMenuPronounceWord);
         ASSERT_EQ(said.size(), 1u);
         // The pair is the language and the entry: a Greek lexicon window is passed on as language
         // 0, with the entry it shows.
         EXPECT_EQ(said[0], (std::pair<uint8_t, int32_t>{0, 1}));
       }},
      {PopMenuBookMark,
       [&] { ExpectWaitingThenRun(*Passage(1), PopMenuBookMark, &TWindowServices::bookMark); }},
      {PopMenuWordCount,
       [&] {
         TMdiChild* x = Open(ctXRF, 1, {2, kExodus1v1, kJohn3v16});
         ShowWindow(*x);
         ExpectWaitingThenRun(*x, PopMenuWordCount, &TWindowServices::wordCount);
       }},
      {PopMenuShowPrimaryVersion,
       [&] {
         AddSecondVersion();
         // The window is opened with version 1 already beside the primary one, which the command
         // then has to drop.
         TMdiChild* p = Open(ctVSN, 1, EmptyVerseList(), {1});
         ShowWindow(*p);
         ASSERT_EQ(p->AltVersionId, (TAltVersion{1}));
         Choose(*p, PopMenuShowPrimaryVersion);
         EXPECT_TRUE(p->AltVersionId.empty());
       }},
      {PopMenuNextBook,
       [&] {
         TMdiChild* p = Passage(1);
         Choose(*p, PopMenuNextBook);
         EXPECT_EQ(TopVerse(*p), kExodus1v1);
       }},
      {PopMenuNextChapter,
       [&] {
         TMdiChild* p = Passage(1);
         Choose(*p, PopMenuNextChapter);
         EXPECT_EQ(TopVerse(*p), kGenesis2v1);
       }},
      {PopMenuPreviousBook,
       [&] {
         // Starts well inside Exodus, at verse 1574. The command goes to the beginning of Genesis
         // and not to that of Exodus.
         TMdiChild* p = Passage(kExodus1v1 + 40);
         Choose(*p, PopMenuPreviousBook);
         EXPECT_EQ(TopVerse(*p), 1) << "the first verse of the book before";
       }},
      {PopMenuPreviousChapter,
       [&] {
         // Starts at verse 35, which is Genesis 2:4. Unlike the book command above, this one goes
         // first to the beginning of the chapter it is in, verse 32, and not to chapter 1.
         TMdiChild* p = Passage(kGenesis2v1 + 3);
         Choose(*p, PopMenuPreviousChapter);
         EXPECT_EQ(TopVerse(*p), kGenesis2v1);
       }},
      {PopMenuParagraphMode,
       [&] {
         TMdiChild* p = Passage(1);
         const bool before = p->PopMenuItems[PopMenuParagraphMode]->isChecked();
         Choose(*p, PopMenuParagraphMode);
         EXPECT_EQ(p->PopMenuItems[PopMenuParagraphMode]->isChecked(), !before);
       }},
      {PopMenuReadContinuously,
       [&] {
         std::vector<int32_t> read;
         ScopedWindowServices scope(ReadingAloud(read));
         // The verses are deliberately out of Bible order. Reading has to follow the list, and it
         // stops by itself at the end, as this reader has no limit set.
         TMdiChild* x = Open(ctXRF, 1, {3, kExodus1v1, kJohn3v16, 1});
         ShowWindow(*x);
         Choose(*x, PopMenuReadContinuously);
         EXPECT_EQ(read, (std::vector<int32_t>{kExodus1v1, kJohn3v16, 1})) << "the list to its end";
       }},
      {PopMenuWindowList,
       [&] {
         TMdiChild* p = Passage(1);
         EXPECT_FALSE(Offered(*p, PopMenuWindowList)) << "no history yet";
         // Both calls reuse the window and push what it showed, first verse 1 and then verse 100,
         // so the history holds two entries while 200 is shown.
         ASSERT_EQ(TB_Text(nullptr, 100, 0, {}, 0), p);
         ASSERT_EQ(TB_Text(nullptr, 200, 0, {}, 0), p);
         ASSERT_TRUE(Offered(*p, PopMenuWindowList));
         const std::vector<QAction*>& entries = p->TPopMenus[pmlWindowList];
         // The oldest entry (Genesis 1:1) is listed last.
         QAction* oldest = nullptr;
         // Keeps the last visible entry, which is the oldest one as the newest comes first.
         for (QAction* entry : entries)
           if (entry->isVisible()) oldest = entry;
         ASSERT_NE(oldest, nullptr);
         oldest->trigger();
         EXPECT_EQ(p->NoteNmbr, 1);
         ASSERT_FALSE(p->NoteStack.empty());
         EXPECT_EQ(p->NoteStack.back().TopicNmbr, 200) << "the verse shown before is the newest entry";
       }},
      {PopMenuAnnotate,
       [&] { ExpectWaitingThenRun(*Passage(1), PopMenuAnnotate, &TWindowServices::annotate); }},
      {PopMenuLibrary,
       [&] {
         const int32_t topics = AddListed(QStringLiteral("Nave"), mcBook);
         TMdiChild* t = Notes(TPC, topics, {QStringLiteral("A topic.\\par ")});
         // The library command is first seen disabled, then installed as a tool that takes no
         // window, so a simple flag records the run.
         t->PopupPopup();
         EXPECT_FALSE(t->PopMenuItems[PopMenuLibrary]->isEnabled());
         bool ran = false;
         TWindowServices services;
         services.library = [&ran] { ran = true; };
         ScopedWindowServices scope(services);
         Choose(*t, PopMenuLibrary);
         EXPECT_TRUE(ran);
       }},
  };
  // A set, so that two rows for one item count once and cannot hide an item that has no row.
  std::set<int> walked;
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "item " << row.item);
    walked.insert(row.item);
    // Set anew for each row, since the rows rely on windows being reused.
    main.FOpenNewWindow = false;
    row.run();
    MdiCloseAll();
    // The windows closed above are deleted by posted events; sending them here means that no row
    // meets windows left by the one before.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    (void)ClipClr();
  }
  // An item added to the menu makes this fail until it has a row of its own.
  EXPECT_EQ(walked.size(), static_cast<size_t>(kPopMenuItemCount)) << "every item of the menu";
}

}  // namespace

namespace {

// The window stands on a Bible verse, John 3:16, but shows commentary text. Copying has to go by
// what is shown and not fetch the verse by its number.
TEST_F(WindowCommands, ClipboardCopyOfACommentarysSearchCopiesTheNoteTextShown) {
  // A search of a commentary: its window shows the notes' text at the hits.
  const int32_t mhc = AddListed(QStringLiteral("MHC"), mcNotes);
  TMdiChild* s = NoteSearch(NTS, mhc, {1, kJohn3v16},
                            {QStringLiteral("Joh 3:16 \\b1 The gospel\\b0  in one verse.\\par ")});

  Choose(*s, PopMenuCopy);
  // The codes for bold are gone from the plain copy. One of the two blanks after \b0 ends the code
  // and the other is text, so a single blank remains.
  EXPECT_TRUE(clipboard.text.contains(QStringLiteral("The gospel in one verse.")))
      << clipboard.text.toStdString();
  EXPECT_FALSE(clipboard.text.contains(QStringLiteral("For God so loved"))) << "the Bible verse is not shown";
  // The formatted copy takes the same text.
  Choose(*s, PopMenuCopyRTF);
  // Only the bold words are looked for, since formatting codes may stand between them and the rest
  // of the sentence.
  EXPECT_TRUE(clipboard.rtf.contains("The gospel")) << clipboard.rtf.toStdString();
}

TEST_F(WindowCommands, EveryShownMenuItemHasAnAccessKeyOfItsOwn) {
  // The captions and their keys come from the message file the program ships.
  ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
  struct Unload {
    ~Unload() { FinalMsgs(); }
  } unload;
  AddListed(QStringLiteral("MHC"), mcNotes);  // a notes module brings Select Note
  // The windows are made after the messages are loaded, so their menus take the shipped captions.
  // The three kinds offer different items, so each menu is checked for itself.
  const std::vector<std::pair<const char*, TMdiChild*>> windows = {
      {"passage", Passage(1)},
      {"search", Open(ctSCH, 1, Consecutive(1, 3))},
      {"cross references", Open(ctXRF, 1, Consecutive(1, 3))}};
  for (const auto& [kind, window] : windows) {
    ASSERT_NE(window, nullptr) << kind;
    // Which items are visible is settled when the menu pops up, so this comes before the search
    // for clashes.
    window->PopupPopup();
    const QStringList clashes = TestSupport::ClashingAccessKeys(*window->Popup);
    EXPECT_TRUE(clashes.isEmpty()) << kind << ": " << clashes.join(QLatin1Char('\n')).toStdString();
  }
}

// The cases stand on both sides of each limit: 99 goes up to 100 and 100 stays, 9 goes down to 8
// and 8 stays. The last case is an ordinary step of one point.
TEST_F(WindowCommands, TheTextSizeStopsAt8And100PointsAndIsKeptForTheWindowsClass) {
  TMdiChild* p = Passage(1);
  struct Case {
    int32_t from;
    void (TMdiChild::*button)();
    int32_t to;
  };
  const Case cases[] = {
      {99, &TMdiChild::CmdFontPlusClick, 100}, {100, &TMdiChild::CmdFontPlusClick, 100},
      {9, &TMdiChild::CmdFontMinusClick, 8},   {8, &TMdiChild::CmdFontMinusClick, 8},
      {12, &TMdiChild::CmdFontPlusClick, 13},
  };
  for (const Case& c : cases) {
    // The size is set directly, without touching the stored size of the class, so the check below
    // shows that the button itself stores it, even when the limit holds the size.
    p->ChildFontSize = c.from;
    (p->*c.button)();
    EXPECT_EQ(p->ChildFontSize, c.to) << c.from;
    EXPECT_EQ(Opt.windowFontSize[p->CascadeClass], c.to) << "the class's size follows";
  }
  // The buttons click the same.
  p->ChildFontSize = 20;
  p->CmdFontMinus->click();
  EXPECT_EQ(p->ChildFontSize, 19);
}

// Three clicks use up two answers. The first is refused and leaves the window open to reuse, the
// second locks it, and the third unlocks it without a box.
TEST_F(WindowCommands, LockingAsksFirstAndUnlockingDoesNot) {
  TMdiChild* p = Passage(1);
  boxes.answers = {kDialogAnswerNo, kDialogAnswerYes};
  p->CmdLockWindow->click();
  EXPECT_FALSE(p->LockedWindow) << "answered No";
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.shown[0].text.endsWith(QLatin1Char('?')));
  p->CmdLockWindow->click();
  EXPECT_TRUE(p->LockedWindow);
  p->CmdLockWindow->click();
  EXPECT_FALSE(p->LockedWindow);
  EXPECT_EQ(boxes.shown.size(), 2u) << "unlocking asks nothing";
}

// The argument says whether the click came from the menu. With false the window takes over the bit
// of the global flags; with true it flips its own bit.
TEST_F(WindowCommands, DisplayTogglesWithoutSenderTakeTheGlobalDefault) {
  TMdiChild* p = Passage(1);
  // The flags are global, so they are saved here and put back at the end.
  const uint8_t saved = DisplayFlags;
  p->ChildDisplayFlags = dfStrongs;
  DisplayFlags = dfStrongs;
  p->PopMenuSetup();
  const QString caption = p->ChildCaption;
  p->PopMenuStrongsClick(false);
  EXPECT_EQ(p->ChildDisplayFlags, dfStrongs) << "the window has the default's bit already";
  DisplayFlags = 0;
  p->PopMenuStrongsClick(false);
  EXPECT_EQ(p->ChildDisplayFlags, 0);
  EXPECT_FALSE(p->PopMenuItems[PopMenuStrongs]->isChecked());
  // The global flags are still 0 at this point, so the bit coming on shows that a click from the
  // menu does not look at them.
  p->PopMenuStrongsClick(true);
  EXPECT_EQ(p->ChildDisplayFlags, dfStrongs) << "from the menu the bit toggles";
  EXPECT_EQ(p->ChildCaption, caption) << "the first verse shown stays";
  DisplayFlags = saved;
}

TEST_F(WindowCommands, AVersionFromTheMenuOpensANewWindowButTheTabChangesInPlace) {
  AddSecondVersion();
  // The setting affects only the menu: the version chosen there goes to a second window, while the
  // tab bar ignores the setting and changes its own window.
  main.FOpenNewWindow = true;
  main.FWindowTabModules = {QStringLiteral("KJV"), QStringLiteral("KJ2")};
  TMdiChild* p = Passage(1);
  p->PopupPopup();
  QAction* item = SubItem(*p, pmlVersions, "KJ2");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->shortcut(), QKeySequence(QStringLiteral("Shift+0"))) << "a tab module's version";
  item->trigger();
  TMdiChild* opened = MdiCheck(main.FLastOpenedWindow);
  ASSERT_NE(opened, nullptr);
  EXPECT_NE(opened, p);
  EXPECT_EQ(opened->VersionId, 1);
  EXPECT_EQ(p->VersionId, 0) << "the window itself stays";

  ASSERT_EQ(p->TabControl->count(), 2);
  EXPECT_EQ(p->TabControl->tabText(p->TabControl->currentIndex()), QStringLiteral("KJV"));
  // There are exactly two tabs, so this picks the other one whichever is current.
  p->TabControl->setCurrentIndex(p->TabControl->currentIndex() == 0 ? 1 : 0);
  EXPECT_EQ(p->VersionId, 1) << "the tab bar changes the window in place";
  EXPECT_EQ(p->TabControl->tabText(p->TabControl->currentIndex()), QStringLiteral("KJ2"));
}

}  // namespace
