// The View Dictionary window over small dictionaries written by the test:
// the list of dictionaries, typing, paging, the look-up stack, following an
// entry to its note (and back when the note's window closes), and entries
// that name documents or programs.
#include "study/Dctnry.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMediaPlayer>
#include <QPushButton>
#include <QScrollBar>

#include "core/KeyRtns.h"
#include "core/MdiLink.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "modules/BibleCtl.h"
#include "modules/Common.h"
#include "study/MultiMed.h"
#include "tests/study/DictionaryDialogs.h"
#include "tests/support/ModalDriver.h"

namespace {

// Runs the dictionary viewer over indexes the fixture writes, mostly by calling its slots and
// setting its widgets directly. FormInit loads a dictionary and records a look-up, the entry field
// and the scroll bar move the page, CmdOKClick follows the current entry, and CmdExitClick goes
// back one look-up, closing the viewer when none is left. The viewer lives in
// main.viewDictionaryForm, so the tests and the program's own ViewDictionary work on the same
// window. What it asks of the outside is read from the fixture's records: boxes, urls and
// main.requests.
class DictionaryViewer : public DictionaryDialogs {
 protected:
  // The viewer as the View Dictionary command makes it (not shown).
  TViewDictionary& Viewer() {
    // Made on first use and then kept, so look-ups and layout carry over between calls within a
    // test. A test that needs a fresh window deletes the form and sets the pointer to null;
    // references taken earlier are then dead.
    if (main.viewDictionaryForm == nullptr) main.viewDictionaryForm = new TViewDictionary;
    return *static_cast<TViewDictionary*>(main.viewDictionaryForm);
  }

  // Two dictionaries: 500 words, and one whose entries lead elsewhere.
  void AddBoth() {
    AddDictionary(QStringLiteral("Words"), WordIndex(500));
    // The two $Index lines are not entries, so Maps counts five. The entries are deliberately not
    // in alphabetical order, "Tool" standing before "Secrets". What follows @@ is a target and not
    // part of the headword. "All the words" leads to the index of Words.
    AddDictionary(
        QStringLiteral("Maps"),
        {QStringLiteral("$Index"), QStringLiteral("$Index 1 Words"), QStringLiteral("00007 Aaron"),
         QStringLiteral("100000 All the words"), QStringLiteral("00008 Guide @@ guide.pdf"),
         QStringLiteral("00009 Tool @@ tool.sh"), QStringLiteral("00010 Secrets @@ \"/etc/passwd\"")});
    SelectAll();
  }
};

TEST_F(DictionaryViewer, ListsTheDictionariesAndTypingOrPagingMovesThePage) {
  AddBoth();
  TViewDictionary& viewer = Viewer();
  // With ntUndefined all the dictionaries are listed and the one named is selected; with TPC, as
  // further down, the named one is shown alone.
  ASSERT_TRUE(viewer.FormInit(ntUndefined, PtrOf(QStringLiteral("Words")), -1, -1, -1));
  EXPECT_EQ(Items(viewer.Dictionaries()), (QStringList{QStringLiteral("Maps - Maps Bible Dictionary"),
                                                       QStringLiteral("Words - Words Bible Dictionary")}));
  // Words was added first but is listed second, after Maps, so its row is 1.
  EXPECT_EQ(viewer.Dictionaries()->currentRow(), 1);
  EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Dictionary"));
  EXPECT_TRUE(viewer.CmdOK()->isEnabled());
  // The bar's value is the index of the top line, and the last entry may stand at the top: 500
  // entries give 0 to 499.
  EXPECT_EQ(viewer.DictionaryScrollBar()->maximum(), 499);

  // Case does not matter in the search: "word123" finds "Word123". The page has moved by the time
  // setEditText returns, so no events need processing here.
  viewer.DictionaryEntry()->setEditText(QStringLiteral("word123"));
  EXPECT_EQ(viewer.DictionaryItems()->item(0)->text(), QStringLiteral("Word123"));
  EXPECT_EQ(viewer.DictionaryScrollBar()->value(), 123);
  const int page = viewer.View().pageSize;
  ASSERT_GT(page, 3);
  EXPECT_EQ(viewer.DictionaryItems()->count(), page + 1);

  viewer.show();
  viewer.DictionaryItems()->setFocus();
  TestSupport::PressKey(viewer.DictionaryItems(), Qt::Key_PageDown);
  EXPECT_EQ(viewer.DictionaryItems()->item(0)->text(), QStringLiteral("Word%1").arg(123 + page));
  EXPECT_EQ(viewer.DictionaryScrollBar()->value(), 123 + page);
  viewer.DictionaryScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
  EXPECT_EQ(viewer.View().top, 123) << "the bar's page step is the list's Page Up";
  viewer.DictionaryScrollBar()->setValue(400);
  EXPECT_EQ(viewer.DictionaryItems()->item(0)->text(), QStringLiteral("Word400"));
  EXPECT_TRUE(viewer.grab().save(TestSupport::OutputDir(QStringLiteral("study")) +
                                 QStringLiteral("/ViewDictionary.png")));

  // One dictionary: no list of dictionaries, a longer page, its title.
  const int height = viewer.DictionaryItems()->height();
  ASSERT_TRUE(viewer.FormInit(TPC, PtrOf(QStringLiteral("Maps")), -1, -1, -1));
  // The window is still shown at this point, which gives the check its meaning: in a hidden window
  // isVisible would be false for every child.
  EXPECT_FALSE(viewer.Dictionaries()->isVisible());
  EXPECT_GT(viewer.DictionaryItems()->height(), height);
  EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Maps - Maps Bible Dictionary"));
  viewer.DictionaryEntry()->setEditText(QStringLiteral("zebra"));
  EXPECT_FALSE(viewer.CmdOK()->isEnabled()) << "an unsorted index without the text";
  viewer.DictionaryEntry()->setEditText(QStringLiteral("guide"));
  EXPECT_TRUE(viewer.CmdOK()->isEnabled());
  EXPECT_EQ(viewer.DictionaryItems()->currentItem()->text(), QStringLiteral("Guide"))
      << "the target is not shown";
  viewer.hide();
}

// A page is the lines top .. top + page size: as many as the list shows
// whole, on the first showing as on later ones, with one or with two
// dictionaries listed.
TEST_F(DictionaryViewer, APageFillsTheListWithWholeLines) {
  AddBoth();
  TViewDictionary& viewer = Viewer();
  QListWidget* items = viewer.DictionaryItems();
  // `items` is captured by reference and the viewer is fetched anew through Viewer(), so the same
  // lambda also serves the second window once `items` has been pointed at its list.
  const auto expectWholeLines = [&](const char* when) {
    // Lets pending layout and resize events take effect, as the geometry below is that of the
    // settled window.
    QCoreApplication::processEvents();
    ASSERT_GT(items->count(), 3) << when;
    EXPECT_EQ(items->count(), Viewer().View().pageSize + 1) << when;
    const int inside = items->viewport()->height();
    const int row = items->visualItemRect(items->item(0)).height();
    // QRect::bottom() is the last pixel row inside the rectangle, hence inside - 1. In a viewport
    // 205 high, ten lines of 20 end at row 199, within the limit of 204; an eleventh would need
    // 220, more than 205, so ten is the full page.
    EXPECT_LE(items->visualItemRect(items->item(items->count() - 1)).bottom(), inside - 1)
        << when << ": the last line of the page is cut off";
    EXPECT_GT((items->count() + 1) * row, inside) << when << ": a whole line is left empty";
  };
  for (const char* when : {"first showing", "second showing"}) {
    ASSERT_TRUE(viewer.FormInit(TPC, PtrOf(QStringLiteral("Words")), -1, -1, -1)) << when;
    viewer.show();
    expectWholeLines(when);
    viewer.hide();
  }
  // A new window makes the next showing a first one again, this time with the list of dictionaries
  // taking part of the height. `viewer` and the old `items` are dead from here on, so `items` is
  // set again before the lambda runs.
  delete main.viewDictionaryForm;
  main.viewDictionaryForm = nullptr;
  TViewDictionary& both = Viewer();
  items = both.DictionaryItems();
  ASSERT_TRUE(both.FormInit(ntUndefined, PtrOf(QStringLiteral("Words")), -1, -1, -1));
  ASSERT_EQ(both.Dictionaries()->count(), 2);
  both.show();
  expectWholeLines("two dictionaries listed");
  both.hide();
}

// An index of Greek or Hebrew headwords is shown in the script's font, any
// other in the program's text font.
TEST_F(DictionaryViewer, AGreekOrHebrewIndexIsShownInTheFontOfItsScript) {
  AddDictionary(QStringLiteral("Words"), WordIndex(20));
  AddDictionary(QStringLiteral("Greek"), {QStringLiteral("$Index"), QStringLiteral("00001 \\~logos"),
                                          QStringLiteral("00002 \\~agaph")});
  AddDictionary(QStringLiteral("Hebrew"), {QStringLiteral("$Index"), QStringLiteral("00001 \\^shlwm")});
  SelectAll();
  // If a script's font were also the standard font, the family checks below could not tell them
  // apart.
  ASSERT_NE(Opt.standardFontName, GreekFont());
  ASSERT_NE(Opt.standardFontName, HebrewFont());
  const struct {
    const char* dictionary;
    uint8_t script;
    QString family;
  } cases[] = {{"Greek", 1, GreekFont()},
               {"Words", 0, Opt.standardFontName},
               {"Hebrew", 2, HebrewFont()},
               {"Words", 0, Opt.standardFontName}};
  TViewDictionary& viewer = Viewer();
  // One viewer goes through all the cases in order. Words comes after Greek and again after
  // Hebrew, so a font or script left over from the dictionary before it would be noticed.
  for (const auto& c : cases) {
    ASSERT_TRUE(viewer.FormInit(TPC, PtrOf(QLatin1String(c.dictionary)), -1, -1, -1)) << c.dictionary;
    EXPECT_EQ(viewer.View().script, c.script) << c.dictionary;
    EXPECT_EQ(viewer.DictionaryItems()->font().family(), c.family) << c.dictionary;
  }
}

TEST_F(DictionaryViewer, ExitGoesBackThroughTheLookupsAndClosesWhenNoneIsLeft) {
  AddBoth();
  TViewDictionary& viewer = Viewer();
  int closed = 0;
  // Counts closings through the signal, since this viewer is never shown and its visibility would
  // tell nothing.
  QObject::connect(&viewer, &QDialog::finished, [&closed] { ++closed; });
  ASSERT_TRUE(viewer.FormInit(TPC, PtrOf(QStringLiteral("Words")), -1, -1, -1));
  ASSERT_TRUE(viewer.FormInit(TPC, PtrOf(QStringLiteral("Words")), -1, -1, -1));
  EXPECT_EQ(viewer.Lookups().Size(), 1) << "the same index twice is one look-up";

  ASSERT_TRUE(viewer.FormInit(TPC, PtrOf(QStringLiteral("Maps")), -1, -1, -1));
  viewer.DictionaryEntry()->setEditText(QStringLiteral("All"));
  viewer.CmdOKClick();  // leads to the index of Words, loaded already
  // The stack is now Words, Maps, Words. A repeated index is merged when it is already the current
  // look-up, as above, but Words reached again from Maps is a look-up of its own, so that Exit can
  // return to Maps.
  EXPECT_EQ(viewer.Lookups().Size(), 3);
  EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Words - Words Bible Dictionary"));
  EXPECT_EQ(viewer.View().Count(), 500);
  EXPECT_EQ(closed, 0);

  viewer.CmdExitClick();
  EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Maps - Maps Bible Dictionary"));
  EXPECT_EQ(viewer.DictionaryItems()->currentItem()->text(), QStringLiteral("All the words"))
      << "back at the remembered line";
  viewer.CmdExitClick();
  EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Words - Words Bible Dictionary"));
  EXPECT_EQ(closed, 0);
  // The three Exits take the stack from 3 to 2, 1 and 0, and finished is emitted on the last
  // alone.
  viewer.CmdExitClick();
  EXPECT_EQ(viewer.Lookups().Size(), 0);
  EXPECT_EQ(closed, 1);
}

TEST_F(DictionaryViewer, AnEntryOpensItsNoteAndClosingTheNoteBringsTheViewerBack) {
  AddBoth();
  // Note 7 is the one the line "00007 Aaron" points to; Aaron is the first entry of Maps, hence
  // row 0 below.
  WriteNote(QStringLiteral("Maps"), 7, {QStringLiteral("Aaron, the brother of Moses.")});
  InstallDictionaryReturn();
  TViewDictionary& viewer = Viewer();
  ASSERT_TRUE(viewer.FormInit(TPC, PtrOf(QStringLiteral("Maps")), -1, -1, -1));
  viewer.DictionaryItems()->setCurrentRow(0);
  viewer.CmdOKClick();
  EXPECT_EQ(viewer.result(), QDialog::Accepted) << "the note opened: the viewer closes";
  EXPECT_EQ(KeyEntries(ktDCT), QStringList{QStringLiteral("Aaron")});
  TMdiChild* window = GetActiveChild();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->NoteNmbr, 7);
  window->close();
  // The request to bring the viewer back is looked for after pending events have run, not directly
  // after close().
  QCoreApplication::processEvents();
  ASSERT_EQ(main.requests.size(), 1u);
  EXPECT_EQ(main.requests[0][0], TPC);
  EXPECT_EQ(main.requests[0][1], PtrOf(QStringLiteral("Maps")));
  EXPECT_EQ(viewer.Lookups().Size(), 1) << "the look-up is taken back, not popped";
}

// View Dictionary on all dictionaries, an entry followed to its note, the
// note closed: the viewer comes back on that same look-up, so one Exit
// closes it.
TEST_F(DictionaryViewer, BackFromANoteOfAllDictionariesOneExitCloses) {
  AddBoth();
  WriteNote(QStringLiteral("Maps"), 7, {QStringLiteral("Aaron, the brother of Moses.")});
  InstallDictionaryReturn();
  TViewDictionary& viewer = Viewer();
  ASSERT_TRUE(viewer.FormInit(ntUndefined, PtrOf(QStringLiteral("Maps")), -1, -1, -1));
  viewer.DictionaryItems()->setCurrentRow(0);
  viewer.CmdOKClick();
  TMdiChild* window = GetActiveChild();
  ASSERT_NE(window, nullptr);
  window->close();
  QCoreApplication::processEvents();
  ASSERT_EQ(main.requests.size(), 1u);
  // A copy, so the request can be replayed below whatever happens to main.requests meanwhile.
  const std::array<int32_t, 4> request = main.requests[0];
  EXPECT_EQ(request[0], TPC) << "all dictionaries come back as the topics they show";

  int closed = 0;
  // Connected after CmdOKClick has already closed the viewer once, so the count covers just the
  // closing that follows the return.
  QObject::connect(&viewer, &QDialog::finished, [&closed] { ++closed; });
  // Has to be set up before ViewDictionary is called: the checks run while the viewer is modal,
  // and the Escape at their end is what lets that call return.
  TestSupport::WhenModal([&](QWidget* modal) {
    EXPECT_EQ(modal, &viewer);
    EXPECT_EQ(viewer.Lookups().Size(), 1) << "the same look-up, not a second one";
    // The request names a single module type, yet both dictionaries are listed, because the viewer
    // resumes the earlier look-up, which was made on all of them.
    EXPECT_EQ(Items(viewer.Dictionaries()).size(), 2) << "still every dictionary listed";
    EXPECT_EQ(viewer.DictionaryItems()->currentItem()->text(), QStringLiteral("Aaron"));
    TestSupport::PressKey(modal, Qt::Key_Escape);
  });
  // Replays the recorded request as the program's own call: module type, module pointer, a third
  // number passed on as it is, and a flag stored as 1 for true.
  ViewDictionary(static_cast<uint8_t>(request[0]), request[1], request[2], request[3] == 1);
  EXPECT_EQ(closed, 1) << "one Exit closes the viewer";
  EXPECT_FALSE(viewer.isVisible());
}

// A reader on the keyboard who moves to another dictionary in the list gets
// its entries, as one who clicks it does: the page never shows one
// dictionary's entries under another's name, whose notes OK would open.
TEST_F(DictionaryViewer, ADictionaryChosenByKeyboardShowsItsOwnEntries) {
  AddBoth();
  TViewDictionary& viewer = Viewer();
  ASSERT_TRUE(viewer.FormInit(ntUndefined, PtrOf(QStringLiteral("Words")), -1, -1, -1));
  viewer.show();
  viewer.activateWindow();
  QApplication::setActiveWindow(&viewer);
  ASSERT_EQ(viewer.Dictionaries()->currentRow(), 1);  // Words
  ASSERT_EQ(viewer.View().Count(), 500);
  viewer.Dictionaries()->setFocus();
  TestSupport::PressKey(&viewer, Qt::Key_Up);
  ASSERT_EQ(viewer.Dictionaries()->currentRow(), 0);  // Maps
  // From 500 entries to the five of Maps; a changed row without a reload would leave the count at
  // 500.
  EXPECT_EQ(viewer.View().Count(), 5) << "the page still shows the entries of Words";
  EXPECT_EQ(viewer.DictionaryItems()->item(0)->text(), QStringLiteral("Aaron"));
  EXPECT_EQ(viewer.Dictionaries()->currentRow(), 0);
  // Loading the entries must not take the focus along, or the reader's next arrow key would move
  // in the entries instead of the list of dictionaries.
  EXPECT_EQ(viewer.focusWidget(), viewer.Dictionaries()) << "the keys stay in the list";
  viewer.hide();
}

// For a power user the Edit button is offered on a dictionary kept as text
// from the first showing on, as on every later one; a dictionary chosen in
// the list is judged the same way.
TEST_F(DictionaryViewer, EditIsOfferedOnATextDictionaryFromTheFirstShowing) {
  AddBoth();
  // Set before FormInit, which decides whether Edit is enabled. For the same reason FormInit is
  // called again below after the flag is cleared.
  main.FPowerUser = true;
  TViewDictionary& viewer = Viewer();
  ASSERT_TRUE(viewer.FormInit(ntUndefined, PtrOf(QStringLiteral("Words")), -1, -1, -1));
  ASSERT_FALSE(viewer.isVisible()) << "prepared before it is shown";
  EXPECT_TRUE(viewer.CmdEdit()->isEnabled()) << "the first showing";
  viewer.show();
  viewer.Dictionaries()->setCurrentRow(0);
  // setCurrentRow emits no click, so the signal is sent by hand to take the path of a reader's
  // mouse.
  Q_EMIT viewer.Dictionaries()->itemClicked(viewer.Dictionaries()->item(0));
  EXPECT_TRUE(viewer.CmdEdit()->isEnabled()) << "another text dictionary chosen";
  viewer.hide();

  main.FPowerUser = false;
  ASSERT_TRUE(viewer.FormInit(TPC, PtrOf(QStringLiteral("Maps")), -1, -1, -1));
  EXPECT_FALSE(viewer.CmdEdit()->isEnabled()) << "not offered to other readers";
}

TEST_F(DictionaryViewer, EntriesNamingFilesOpenOnlyDocumentsOfTheModuleAfterAsking) {
  AddBoth();
  const QString folder = ModuleFolderOf(TPC, PtrOf(QStringLiteral("Maps")));
  ASSERT_FALSE(folder.isEmpty());
  QDir().mkpath(folder);
  // Both files really exist in the module's folder, so the refusal of Tool cannot be put down to a
  // missing file. Secrets names an absolute path outside that folder.
  for (const char* name : {"guide.pdf", "tool.sh"}) {
    QFile file(folder + QLatin1Char('/') + QLatin1String(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
  }
  QFile(folder + QStringLiteral("/tool.sh")).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  TViewDictionary& viewer = Viewer();
  int closed = 0;
  QObject::connect(&viewer, &QDialog::finished, [&closed] { ++closed; });
  ASSERT_TRUE(viewer.FormInit(TPC, PtrOf(QStringLiteral("Maps")), -1, -1, -1));

  const auto choose = [&](const QString& headword) {
    viewer.DictionaryEntry()->setEditText(headword);
    viewer.CmdOKClick();
  };
  // One Yes for the question asked before Guide is opened.
  boxes.answers = {Platform::kAnswerYes};
  choose(QStringLiteral("Guide"));
  ASSERT_EQ(urls.opened.size(), 1u);
  EXPECT_TRUE(urls.opened[0].toLocalFile().endsWith(QStringLiteral("guide.pdf")));
  EXPECT_EQ(boxes.shown.size(), 1u) << "asked first";
  EXPECT_EQ(closed, 0) << "the viewer stays";

  for (const char* refused : {"Tool", "Secrets"}) {
    // The boxes are cleared for each entry but urls.opened is not, so its size staying at 1 means
    // that nothing has been opened since Guide.
    boxes.shown.clear();
    choose(QString::fromLatin1(refused));
    EXPECT_EQ(urls.opened.size(), 1u) << refused;
    ASSERT_EQ(boxes.shown.size(), 1u) << refused;
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("not opened")))
        << boxes.shown[0].text.toStdString();
  }
}

// A headword whose target is a recording ("Anthem @@ \"Song.mp3\"") plays the
// module's recording of that entry in the media window, over the viewer; a
// recording that is not there is told, not passed off as a document.
TEST_F(DictionaryViewer, AnEntryNamingARecordingPlaysTheEntrysRecording) {
  AddDictionary(QStringLiteral("Hymns"),
                {QStringLiteral("$Index"), QStringLiteral("00011 Anthem @@ \"Song.mp3\""),
                 QStringLiteral("00012 Silence @@ quiet.avi")});
  SelectAll();
  QString folder;
  {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    // GetModuleNoteControlPath takes no argument and answers for the module just found, so
    // FindModuleType has to succeed first.
    ASSERT_TRUE(BibleCtl->FindModuleType(TPC, PtrOf(QStringLiteral("Hymns"))));
    folder = BibleCtl->GetModuleNoteControlPath();
  }
  ASSERT_FALSE(folder.isEmpty());
  QDir().mkpath(folder);
  // The recording is named after the entry's number, 00011, and not after the target "Song.mp3".
  // Its contents need not be audio, since the test looks at the player's source and not at
  // playback.
  ASSERT_TRUE(TestSupport::WriteAll(folder + QStringLiteral("/m00011.mp3"), "not really a song"));
  TViewDictionary& viewer = Viewer();
  int closed = 0;
  QObject::connect(&viewer, &QDialog::finished, [&closed] { ++closed; });
  ASSERT_TRUE(viewer.FormInit(TPC, PtrOf(QStringLiteral("Hymns")), -1, -1, -1));

  QString played;
  QString caption;
  // Prepared before CmdOKClick, because the media window is modal and is examined and closed from
  // in here. File and caption are copied out for the checks made after it has closed.
  TestSupport::WhenModal([&](QWidget* modal) {
    auto* media = dynamic_cast<TMultiMedia*>(modal);
    ASSERT_NE(media, nullptr) << "the media window was not opened";
    caption = media->windowTitle();
    // The source may be set some time after the window appears, so events are processed until it
    // is there or five seconds have passed.
    QElapsedTimer waited;
    waited.start();
    while (media->Player()->source().isEmpty() && !waited.hasExpired(5000)) QCoreApplication::processEvents();
    played = media->Player()->source().toLocalFile();
    media->close();
  });
  viewer.DictionaryEntry()->setEditText(QStringLiteral("Anthem"));
  viewer.CmdOKClick();
  EXPECT_EQ(QFileInfo(played).fileName(), QStringLiteral("m00011.mp3"));
  EXPECT_EQ(caption, QStringLiteral("Anthem"));
  EXPECT_TRUE(urls.opened.empty()) << "handed to the desktop as a document";
  EXPECT_EQ(closed, 0) << "the viewer stays";

  boxes.shown.clear();
  // No recording was written for entry 12. The single box names the headword, not the file
  // quiet.avi, and the viewer stays open.
  viewer.DictionaryEntry()->setEditText(QStringLiteral("Silence"));
  viewer.CmdOKClick();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("\"Silence\" was not found")))
      << boxes.shown[0].text.toStdString();
  EXPECT_EQ(closed, 0);
}

}  // namespace
