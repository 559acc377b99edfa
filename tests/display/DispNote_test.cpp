// The notes window driver: the window's history, the hand-over of index
// notes to the dictionary, and following the hypertext of a note.
#include "display/DispNote.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>
#include <algorithm>

#include "core/ClpBrd.h"

#include "core/MdiLink.h"
#include "core/UniCode.h"
#include "display/Common.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/MwpCntrl.h"
#include "display/RichBox.h"
#include "modules/DLLNotes.h"
#include "platform/UrlOpener.h"
#include "tests/display/DisplayOptions.h"
#include "tests/display/RegistryFixture.h"
#include "tests/display/VerseListFixture.h"
#include "tests/modules/NoteFixture.h"

namespace {

// DispNote_FormKeyDown takes the key by reference and sets it to 0 when it has used it. A key
// still holding 27 after the call was therefore not handled.
constexpr uint16_t kEscape = 27;

// Drives the history functions on bare windows: the tests set the window fields that an entry is
// made from and load no note, so no module files are needed.
class NoteHistory : public ::testing::Test {
 protected:
  void TearDown() override {
    // The windows are made with a null parent, so the fixture deletes them. A QPointer turns null
    // when its window is destroyed earlier, and deleting null does nothing, so no window is
    // deleted twice.
    for (const QPointer<TMdiChild>& window : windows) delete window.data();
  }

  // The returned reference outlives later calls: growing the vector moves the pointers in it, not
  // the windows they point to.
  TMdiChild& Window(TChildType kind) {
    windows.emplace_back(MdiMake(nullptr, kind, wsNormal, QRect(0, 0, 300, 200), NTS, 0));
    return *windows.back();
  }
  // Shows note n (as far as the history sees it).
  static void Show(TMdiChild& child, int32_t n) {
    child.NoteNmbr = n;
    child.ChildCaption = QStringLiteral("Note %1").arg(n);
  }
  // Gives the note numbers in stack order, the oldest entry at the front and the newest at the
  // back.
  static std::vector<int32_t> Numbers(const TMdiChild& child) {
    std::vector<int32_t> numbers;
    for (const TState& entry : child.NoteStack) numbers.push_back(entry.TopicNmbr);
    return numbers;
  }

  std::vector<QPointer<TMdiChild>> windows;
};

TEST_F(NoteHistory, PushingKeepsOneEntryAnItemAndDropsTheOldest) {
  TMdiChild& notes = Window(ctNTS);
  // Eleven different notes are one more than a notes window keeps, so note 1 falls off the front
  // and 2 to 11 remain.
  for (int32_t n = 1; n <= 11; ++n) {
    Show(notes, n);
    DispNote_PushItem(notes);
  }
  EXPECT_EQ(Numbers(notes), (std::vector<int32_t>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}))
      << "ten entries, the oldest gone";

  DispNote_PushItem(notes);  // the newest again
  EXPECT_EQ(notes.NoteStack.size(), 10u);
  Show(notes, 4);  // an older item becomes the newest
  DispNote_PushItem(notes);
  // Pushing a known item moves its entry instead of adding a second one: 4 leaves index 2, the
  // later entries close up, and it lands at index 9, which is what DispNote_FindItem then reports
  // for the item the window shows.
  EXPECT_EQ(Numbers(notes), (std::vector<int32_t>{2, 3, 5, 6, 7, 8, 9, 10, 11, 4}));
  EXPECT_EQ(DispNote_FindItem(notes), 9);
  Show(notes, 99);
  EXPECT_EQ(DispNote_FindItem(notes), -1);

  // A search window keeps fifty.
  TMdiChild& search = Window(ctSCH);
  // Sixty pushes against a limit of fifty drop notes 1 to 10, so the front entry is 11.
  for (int32_t n = 1; n <= 60; ++n) {
    Show(search, n);
    DispNote_PushItem(search);
  }
  EXPECT_EQ(search.NoteStack.size(), 50u);
  EXPECT_EQ(search.NoteStack.front().TopicNmbr, 11);
}

TEST_F(NoteHistory, PoppingRestoresTheWindowsList) {
  TMdiChild& search = Window(ctSCH);
  Show(search, 7);
  search.NoteLang = QStringLiteral("love");
  // In a verse list the first element is the count of the verses that follow: 2, then verses 5 and
  // 9.
  search.VerseList = {2, 5, 9};
  search.SearchText = QStringLiteral("love");
  search.SrchIndexPtr = 2;
  search.AltVersionId = {3};
  DispNote_PushItem(search);
  // The fields are overwritten after the push, so the values checked further down can come only
  // from the popped entry and not from what the window still held.
  search.VerseList = {1, 100};
  search.SearchText = QStringLiteral("hate");
  search.FormId = ctXRF;
  search.VersionId = 4;

  QString noteLang;
  uint8_t noteType = 0;
  int32_t notePtr = 0, noteNmbr = 0, position = 0, version = 0;
  // The entry comes back by two routes: the note's identity through the reference arguments, for
  // the caller to load, and the list, search text, index pointer, alternate versions, form kind
  // and caption written straight into the window. The version is the exception, since the window's
  // present 4 is returned. The entry is removed, so a second pop finds nothing and returns false.
  ASSERT_TRUE(DispNote_PopItem(search, noteLang, noteType, notePtr, noteNmbr, position, version));
  EXPECT_EQ(noteLang, QStringLiteral("love"));
  EXPECT_EQ(noteNmbr, 7);
  EXPECT_EQ(version, 4) << "the window keeps its own version";
  EXPECT_EQ(search.FormId, ctSCH);
  EXPECT_EQ(search.VerseList, (TVerseListArray{2, 5, 9}));
  EXPECT_EQ(search.SearchText, QStringLiteral("love"));
  EXPECT_EQ(search.SrchIndexPtr, 2);
  EXPECT_EQ(search.AltVersionId, (TAltVersion{3}));
  EXPECT_EQ(search.ChildCaption, QStringLiteral("Note 7"));
  EXPECT_TRUE(search.NoteStack.empty());
  EXPECT_FALSE(DispNote_PopItem(search, noteLang, noteType, notePtr, noteNmbr, position, version));
}

TEST_F(NoteHistory, IndexNotesGoToTheDictionary) {
  // Stands in for the main window and records each dictionary request as type, pointer, number and
  // mode, so the hand-over can be checked without a dictionary window.
  struct TRecordingMain : TMdiLink {
    void ViewDictionary(uint8_t noteType, int32_t notePtr, int32_t noteNmbr, int mode) override {
      requests.push_back({noteType, notePtr, noteNmbr, mode});
    }
    std::vector<std::array<int32_t, 4>> requests;
  } main;
  // The link keeps the address of this local object, so the last line of the test takes it out
  // again while the object still exists.
  InstallMdiLink(&main);
  TMdiChild& notes = Window(ctNTS);
  notes.NoteType = TPC;
  notes.NotePtr = 2;
  notes.NoteNmbr = 40;
  notes.MwpCntrl.Enabled = 0;  // still filling
  EXPECT_FALSE(DispNote_Dictionary(notes, QStringLiteral("An ordinary first line")));
  EXPECT_TRUE(main.requests.empty());
  // The first line of the note decides. One starting with "$Index" goes to the dictionary with
  // mode 0, and "$Library" with mode 1, even behind a leading "\. ". An ordinary line returns
  // false and sends no request.
  EXPECT_TRUE(DispNote_Dictionary(notes, QStringLiteral("$Index Names")));
  EXPECT_TRUE(notes.CloseAfterInit) << "the window that was being filled closes";
  // Cleared by hand so that the next call shows its own effect: with Enabled at 1 the window is
  // already filled, and the hand-over must leave it open.
  notes.CloseAfterInit = false;
  notes.MwpCntrl.Enabled = 1;
  EXPECT_TRUE(DispNote_Dictionary(notes, QStringLiteral("\\. $Library Authors")));
  EXPECT_FALSE(notes.CloseAfterInit);
  ASSERT_EQ(main.requests.size(), 2u);
  EXPECT_EQ(main.requests[0], (std::array<int32_t, 4>{TPC, 2, 40, 0}));
  EXPECT_EQ(main.requests[1][3], 1) << "a library";
  InstallMdiLink(nullptr);
}

}  // namespace

namespace {

// Notes windows over a plain topic book and two Greek lexicons written by
// the test.
class NotesWindow : public TestSupport::NoteStoreTest {
 protected:
  // The base class comes first because the files below are written under its root. The options are
  // saved before the test values replace them, so that TearDown can put the old ones back.
  void SetUp() override {
    NoteStoreTest::SetUp();
    savedOptions = Opt;
    UseDisplayTestOptions();
    AddPlain(TPC, 0, QStringLiteral("Study"));
    // A note starts with a five-digit number and its title, and its text lines are indented by one
    // blank. Note 5 carries a break line and "!!" marks, 8 the links, and 9 a footnote marker that
    // occurs twice.
    WriteFile(root + QStringLiteral("Study00/t00000"),
              "00005 Five\r\n The fifth note.\r\n \\break\r\n Its !!second!! line.\r\n"
              "00006 Six\r\n The sixth note.\r\n00007 Seven\r\n The seventh note.\r\n"
              "00008 Links\r\n Go {see topic 6 @@ sixth} or {see definition g-26} or #Ge 1:1 or #Ge 1:1-3 or"
              " {#Xyz 9:9} or {nothing here}.\r\n"
              "00009 Footnote\r\n Love {a} never fails.\r\n {a} Or, charity.\r\n");
    // Lex is registered without any text while Lexb gets note 26, so a request for note 26 in
    // lexicon 0 can be met only from lexicon 1.
    AddPlain(GRK, 0, QStringLiteral("Lex"));
    AddPlain(GRK, 1, QStringLiteral("Lexb"));
    WriteFile(root + QStringLiteral("Lexb00/g00000"), "00026 Agape\r\n Love, charity.\r\n");
  }
  // The windows go first, while the options and the note store they were loaded from are still in
  // place.
  void TearDown() override {
    for (const QPointer<TMdiChild>& window : windows) delete window.data();
    Opt = savedOptions;
    NoteStoreTest::TearDown();
  }

  // Makes a notes window and loads the note as the program would. The window's own fields are
  // filled before DispNote_FormLoad, which gets the same values again as arguments.
  TMdiChild& Notes(uint8_t noteType, int32_t notePtr, int32_t noteNmbr) {
    windows.emplace_back(MdiMake(nullptr, ctNTS, wsNormal, QRect(0, 0, 400, 300), noteType, notePtr));
    TMdiChild& window = *windows.back();
    window.FormId = ctNTS;
    window.NoteType = noteType;
    window.NotePtr = notePtr;
    window.NoteNmbr = noteNmbr;
    DispNote_FormLoad(window, QString(), noteType, notePtr, noteNmbr, true);
    return window;
  }

  std::vector<QPointer<TMdiChild>> windows;
  TOpt savedOptions;
};

TEST_F(NotesWindow, ANoteFillsTheWindowAndTheKeysStepThroughTheBook) {
  TMdiChild& window = Notes(TPC, 0, 5);
  EXPECT_EQ(window.WindowClass, 3);
  const QString text = window.MWPBox->Text();
  EXPECT_TRUE(text.contains(QStringLiteral("The fifth note.")))
      << window.MwpCntrl.Lines.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Its second line."))) << "the marks and the break line are gone";
  EXPECT_FALSE(text.contains(QStringLiteral("break")));
  // The caption is the title followed by the note's place in the book. Note 5 is the first one in
  // the file, so its place is 1 although its number is 5.
  EXPECT_TRUE(window.ChildCaption.startsWith(window.NoteTitle + QStringLiteral(" (1/")));

  uint16_t key = vkRight;
  DispNote_FormKeyDown(window, key, ssCtrl);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(window.NoteNmbr, 6);
  EXPECT_TRUE(window.MWPBox->Text().contains(QStringLiteral("The sixth note.")));
  // Stepping forward pushes the note being left, so the entry holds 5 and not the 6 now shown.
  ASSERT_EQ(window.NoteStack.size(), 1u);
  EXPECT_EQ(window.NoteStack.back().TopicNmbr, 5);

  key = vkLeft;
  DispNote_FormKeyDown(window, key, ssCtrl);
  EXPECT_EQ(window.NoteNmbr, 5);
  EXPECT_EQ(window.NoteStack.size(), 1u) << "stepping back adds no entry";

  // The one entry is note 5, which the window already shows. Esc still uses it up, so the number
  // stays the same and only the stack changes.
  key = kEscape;
  DispNote_FormKeyDown(window, key, 0);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(window.NoteNmbr, 5);
  EXPECT_TRUE(window.NoteStack.empty());
  key = kEscape;
  DispNote_FormKeyDown(window, key, 0);
  EXPECT_EQ(key, kEscape) << "an empty history leaves Esc alone";
}

// The title marks an editable note with the first word of the window's own
// Edit Note command, so a translated menu gives a translated mark.
TEST_F(NotesWindow, AnEditableNoteIsMarkedWithTheEditCommandsFirstWord) {
  TMdiChild& window = Notes(TPC, 0, 5);
  EXPECT_TRUE(window.NoteTitle.endsWith(QStringLiteral(" {Edit}"))) << window.NoteTitle.toStdString();

  // The ampersand marks the menu shortcut and is dropped, and the text is cut at the first blank:
  // "&Bearbeiten der Notiz" gives "Bearbeiten". The title is put together during the load, so the
  // note is loaded again after each change of the caption.
  window.PopMenuItems[PopMenuEdit]->setText(QStringLiteral("&Bearbeiten der Notiz"));
  DispNote_FormLoad(window, QString(), TPC, 0, 5, true);
  EXPECT_TRUE(window.NoteTitle.endsWith(QStringLiteral(" {Bearbeiten}"))) << window.NoteTitle.toStdString();

  window.PopMenuItems[PopMenuEdit]->setText(QString());
  DispNote_FormLoad(window, QString(), TPC, 0, 5, true);
  EXPECT_TRUE(window.NoteTitle.endsWith(QStringLiteral(" {Edit}")))
      << "an empty caption still marks the note";
}

// A screen reader would read every paragraph mark as an empty line.
TEST_F(NotesWindow, InScreenReaderModeTheParagraphsLoseTheirClosingMarks) {
  const QStringList shown = Notes(TPC, 0, 5).Paragraphs();
  const auto marked = [](const QString& line) { return line.endsWith(QStringLiteral("\\par ")); };
  // Without at least one closing mark in the normal display, the comparison below would pass while
  // proving nothing.
  ASSERT_TRUE(std::any_of(shown.begin(), shown.end(), marked)) << shown.join(QLatin1Char('|')).toStdString();
  // The mode outlives the window it is set for, so it is switched off again right after the second
  // reading and before the checks.
  SetScreenReader(true);
  const QStringList read = Notes(TPC, 0, 5).Paragraphs();
  SetScreenReader(false);
  ASSERT_EQ(read.size(), shown.size());
  for (qsizetype i = 0; i < read.size(); ++i) {
    // The closing mark "\par " is five characters long with its blank, hence chopped(5).
    // Paragraphs without the mark must come through unchanged.
    EXPECT_EQ(read[i], marked(shown[i]) ? shown[i].chopped(5) : shown[i]) << shown[i].toStdString();
  }
}

TEST_F(NotesWindow, VerseNotesStepToTheNextNoteWithoutHistory) {
  AddPlain(NTS, 0, QStringLiteral("Mine"));
  // Verses 2 to 4 get no note, so one key press has to jump from 1 straight to 5. The next press
  // wraps round to 1.
  for (const int32_t verse : {1, 5}) {
    QStringList lines{QStringLiteral("On verse %1.").arg(verse)};
    ASSERT_TRUE(NoteTextWrite(NTS, 0, verse, lines, QStringLiteral("V"), false, true));
  }
  TMdiChild& window = Notes(NTS, 0, 1);
  EXPECT_EQ(window.WindowClass, 5);
  for (const int32_t expected : {5, 1}) {  // past the last note the first comes again
    uint16_t key = vkDown;
    DispNote_FormKeyDown(window, key, ssCtrl);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(window.NoteNmbr, expected);
    EXPECT_TRUE(window.NoteStack.empty());
  }
  EXPECT_TRUE(window.MWPBox->Text().contains(QStringLiteral("On verse 1.")))
      << window.MWPBox->Text().toStdString();
}

TEST_F(NotesWindow, ALexiconNoteMissingFromItsModuleComesFromAnother) {
  TMdiChild& window = Notes(GRK, 0, 26);
  EXPECT_EQ(window.WindowClass, 4);
  EXPECT_TRUE(window.MWPBox->Text().contains(QStringLiteral("Love, charity.")))
      << window.MWPBox->Text().toStdString();
  // Number 27 is in neither lexicon, so the search through the other modules finds nothing. The
  // window still opens, with no note lines but with a document whose last line is 1.
  TMdiChild& none = Notes(GRK, 0, 27);
  EXPECT_EQ(none.NoteLineCount, 0);
  EXPECT_EQ(none.MwpCntrl.LastLine, 1) << "an empty document";
}

}  // namespace

namespace {

// Double-clicks a token of the window's text that reads `word` (the first,
// or the later occurrence counted from 0), the mouse left on it first as
// moving it there leaves it.
bool DoubleClick(TMdiChild& window, const QString& word, int occurrence = 0) {
  TRichBox& box = *window.MWPBox;
  int token = -1;
  for (int i = 0; i < static_cast<int>(box.Tokens().size()) && token < 0; ++i) {
    // The counter goes down only on a match, because the comparison before it cuts the expression
    // short. With occurrence 1 the first match sees 1 and lowers it to 0, and the second sees 0
    // and is taken.
    if (box.TokenText(i).trimmed() == word && occurrence-- == 0) token = i;
  }
  EXPECT_GE(token, 0) << word.toStdString();
  if (token < 0) return false;
  const TTokenControl& t = box.Tokens()[static_cast<size_t>(token)];
  // Token positions are measured from the start of the document and the mouse position from the
  // top of the visible part, so the y of the first displayed token is subtracted. With a token at
  // 120 and the display starting at 100, the mouse is at 20.
  const int top = box.Tokens()[static_cast<size_t>(box.DisplayToken())].y;
  // DispNote_TxtBoxDblClick gets no coordinates, so the word under the mouse has to be known to
  // the box beforehand. One unit is added to x to land inside the token and not on its edge.
  box.HookMouseMove(QStringLiteral("test"), 0, TCaretPosition{t.x + 1, t.y - top, -1});
  return DispNote_TxtBoxDblClick(window);
}

// The live text windows other than `own`.
std::vector<TMdiChild*> Others(const TMdiChild& own) {
  std::vector<TMdiChild*> others;
  int32_t cursor = 0;
  TMdiChild* window = nullptr;
  while (GetChild(cursor, window)) {
    if (window != &own) others.push_back(window);
  }
  return others;
}

// Double clicks on the hypertext of a note.
class NoteLinks : public NotesWindow {
 protected:
  void SetUp() override {
    NotesWindow::SetUp();
    InstallMdiLink(&main);
  }
  void TearDown() override {
    MdiCloseAll();
    // Windows closed by MdiCloseAll may be waiting for deferred deletion, which needs an event
    // loop that no test runs. Sending those events here destroys them while the main link is still
    // installed, and the QPointers of the base class turn null before its own TearDown deletes
    // what is left.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    InstallMdiLink(nullptr);
    NotesWindow::TearDown();
  }

  TestMainLink main;
};

TEST_F(NoteLinks, ALinkToAnotherNoteOfTheBookShowsItHereAndKeepsTheOldOne) {
  TMdiChild& window = Notes(TPC, 0, 8);
  EXPECT_FALSE(window.MWPBox->Text().contains(QStringLiteral("@@")))
      << "the link shows without its second text: " << window.MWPBox->Text().toStdString();
  const QString caption = window.ChildCaption;
  // Switched on beforehand, so that a link which turned it off and did not restore it would be
  // noticed.
  main.FSyncScrolling = true;
  EXPECT_TRUE(DoubleClick(window, QStringLiteral("topic")));
  EXPECT_TRUE(main.FSyncScrolling) << "synchronised scrolling is back as it was";
  EXPECT_EQ(window.NoteNmbr, 6);
  EXPECT_TRUE(window.MWPBox->Text().contains(QStringLiteral("The sixth note.")))
      << window.MWPBox->Text().toStdString();
  EXPECT_EQ(window.MWPBox->GetSelText().trimmed(), QStringLiteral("sixth"))
      << "the link's second text is found";
  ASSERT_EQ(window.NoteStack.size(), 1u);
  EXPECT_EQ(window.NoteStack.back().TopicType, TPC);
  EXPECT_EQ(window.NoteStack.back().TopicNmbr, 8);
  EXPECT_EQ(window.NoteStack.back().TopicCaption, caption);
  EXPECT_TRUE(Others(window).empty());

  // The popped entry brings back both the number and the caption, so the caption has to equal the
  // one saved before the link was followed.
  uint16_t key = 27;  // Esc: back to the note with the link
  DispNote_FormKeyDown(window, key, 0);
  EXPECT_EQ(window.NoteNmbr, 8);
  EXPECT_EQ(window.ChildCaption, caption);
  EXPECT_TRUE(window.NoteStack.empty());
}

// A link to another module, or any link while every link opens a new
// window, shows its note in a notes window of its own; the opener may take
// this window over only when windows are reused.
TEST_F(NoteLinks, LinksThatOpenANotesWindowOfTheirOwn) {
  struct Case {
    QString word;
    bool openNewWindow;
    bool reused;
    uint8_t noteType;
    int32_t noteNmbr;
    QString text;
  };
  // The first two rows follow the same lexicon link with the setting off and on, so only the
  // setting can explain the different window. The third shows that even a link inside the same
  // book opens a window when the setting is on.
  const Case cases[] = {
      {QStringLiteral("definition"), false, true, GRK, 26, QStringLiteral("Love, charity.")},
      {QStringLiteral("definition"), true, false, GRK, 26, QStringLiteral("Love, charity.")},
      {QStringLiteral("topic"), true, false, TPC, 6, QStringLiteral("The sixth note.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word.toStdString() + (c.openNewWindow ? " opening new windows" : ""));
    main.FOpenNewWindow = c.openNewWindow;
    TMdiChild& window = Notes(TPC, 0, 8);
    EXPECT_TRUE(DoubleClick(window, c.word));
    const std::vector<TMdiChild*> others = Others(window);
    TMdiChild* shown = &window;
    if (c.reused) {
      EXPECT_TRUE(others.empty());
      ASSERT_EQ(window.NoteStack.size(), 1u) << "the note left is kept";
      EXPECT_EQ(window.NoteStack.back().TopicNmbr, 8);
    } else {
      EXPECT_EQ(window.NoteNmbr, 8) << "this window keeps its note";
      EXPECT_TRUE(window.NoteStack.empty());
      // Stops the test before others[0] is read from an empty list.
      ASSERT_EQ(others.size(), 1u);
      shown = others[0];
    }
    EXPECT_EQ(shown->FormId, ctNTS);
    EXPECT_EQ(shown->NoteType, c.noteType);
    EXPECT_EQ(shown->NoteNmbr, c.noteNmbr);
    EXPECT_TRUE(shown->MWPBox->Text().contains(c.text)) << shown->MWPBox->Text().toStdString();
    // Every row must start with no live window, or Others would count those left by the row
    // before.
    MdiCloseAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// A commentary asked for at a verse it has no note on shows the section the
// verse is in, whether its window is made for the request or an open one is
// taken over: the window taken over shows no empty note.
TEST_F(NoteLinks, ACommentaryAtAVerseWithoutANoteShowsItsSectionInANewOrAReusedWindow) {
  TNoteModule& commentary = AddPlain(NTS, 0, QStringLiteral("Comm"));
  commentary.smartScrolling = true;
  const int32_t section = Verse(0, 2, 1);  // Genesis 2:1
  // Notes stand at Genesis 2:1 and 2:5. A request for 2:3 falls back to 2:1, and one for 2:10 to
  // 2:5, the nearest note before the verse.
  for (const int32_t verse : {section, section + 4}) {
    QStringList lines{QStringLiteral("On verse %1.").arg(verse)};
    ASSERT_TRUE(NoteTextWrite(NTS, 0, verse, lines, QStringLiteral("V"), false, true));
  }
  main.FOpenNewWindow = false;
  TMdiChild* made = TB_Note(nullptr, QString(), NTS, 0, section + 2, QString(), false);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->NoteNmbr, section);
  TMdiChild* reused = TB_Note(nullptr, QString(), NTS, 0, section + 9, QString(), false);
  ASSERT_EQ(reused, made);
  EXPECT_EQ(reused->NoteNmbr, section + 4);
  EXPECT_TRUE(reused->MWPBox->Text().contains(QStringLiteral("On verse %1.").arg(section + 4)))
      << reused->MWPBox->Text().toStdString();
  // One entry means that only the section left was pushed. An entry for the requested verse, which
  // has no note, would make it two.
  ASSERT_EQ(reused->NoteStack.size(), 1u);
  EXPECT_EQ(reused->NoteStack.back().TopicNmbr, section) << "the section left is kept";
}

// A footnote marker leads to the footnote and the footnote's marker back to
// the text.
TEST_F(NoteLinks, AFootnoteMarkerGoesToItsOtherOccurrence) {
  TMdiChild& window = Notes(TPC, 0, 9);
  TRichBox& box = *window.MWPBox;
  const int inText = box.FindText(QStringLiteral("{a"), 0);
  // Starting one character past the first match keeps the search from finding the same marker
  // again.
  const int atFootnote = box.FindText(QStringLiteral("{a"), inText + 1);
  ASSERT_GT(atFootnote, inText);
  const struct {
    int occurrence;
    int from;
    int to;
  } steps[] = {{0, inText, atFootnote}, {1, atFootnote, inText}};
  for (const auto& step : steps) {
    // The caret is kept both in the control record and in the box, so both are set before the
    // double click, and both are checked after it.
    window.MwpCntrl.SelStart = step.from;  // the click put the caret there
    box.SetSelStart(step.from);
    EXPECT_TRUE(DoubleClick(window, QStringLiteral("{a"), step.occurrence));
    EXPECT_EQ(box.GetSelStart(), step.to) << step.occurrence;
    EXPECT_EQ(window.MwpCntrl.SelStart, step.to);
    // The displayed text can hold a spacer next to italics, which is taken out before the
    // selection is compared with the plain marker.
    EXPECT_EQ(box.GetSelText().remove(SpacerBeforeItalics()), QStringLiteral("{a}")) << "the whole marker";
    EXPECT_EQ(window.MwpCntrl.SelLength, box.GetSelLength());
  }
  EXPECT_EQ(window.NoteNmbr, 9);
  EXPECT_TRUE(window.NoteStack.empty());
  EXPECT_TRUE(Others(window).empty());
}

// A desktop link names a file with its last word ("see Files guide.txt",
// Files being a module of the desktop kind): the file, not the link's
// words, is offered to the desktop, after asking, and only from the
// program's folders.
TEST_F(NoteLinks, ADesktopLinkOpensItsFileAfterAsking) {
  AddPlain(WE, 0, QStringLiteral("Files"));
  AddPlain(TPC, 1, QStringLiteral("Guides"));
  WriteFile(root + QStringLiteral("Guides00/t00000"),
            "00001 Guides\r\n Read {see Files guide.txt} or {see Files missing.txt} first.\r\n");
  // HDPath is global and is put back at the end of the test. It points to a folder under the test
  // root, so that guide.txt lies inside the program's folders.
  const QString savedProgram = HDPath;
  HDPath = root + QStringLiteral("Program/");
  WriteFile(HDPath + QStringLiteral("guide.txt"), "A guide.\r\n");
  // Records the addresses handed to it instead of opening them, so the test can count and compare
  // them without starting a desktop program.
  Platform::RecordingUrlOpener urls;
  Platform::InstallUrlOpener(&urls);
  TMdiChild& window = Notes(TPC, 1, 1);

  capture.boxes.answers = {Platform::kAnswerYes};
  EXPECT_TRUE(DoubleClick(window, QStringLiteral("Files")));
  ASSERT_EQ(urls.opened.size(), 1u) << capture.BoxTexts().join(QLatin1Char('|')).toStdString();
  // The canonical path has symbolic links resolved, which matters where the temporary folder is
  // itself reached through one.
  EXPECT_EQ(urls.opened[0],
            QUrl::fromLocalFile(QFileInfo(HDPath + QStringLiteral("guide.txt")).canonicalFilePath()));
  ASSERT_EQ(capture.boxes.shown.size(), 1u);
  EXPECT_TRUE(capture.boxes.shown[0].text.contains(QStringLiteral("guide.txt")))
      << "the reader was asked first";

  capture.boxes.shown.clear();
  capture.boxes.answers = {Platform::kAnswerNo};
  EXPECT_TRUE(DoubleClick(window, QStringLiteral("Files")));
  EXPECT_EQ(urls.opened.size(), 1u) << "No opens nothing";

  capture.boxes.shown.clear();
  // Occurrence 1 picks the second link, whose file was not written. The click still counts as
  // handled, since it ends in a message box, but the number of opened files stays at 1.
  EXPECT_TRUE(DoubleClick(window, QStringLiteral("Files"), 1));
  EXPECT_EQ(urls.opened.size(), 1u);
  ASSERT_EQ(capture.boxes.shown.size(), 1u);
  EXPECT_TRUE(capture.boxes.shown[0].text.contains(QStringLiteral("missing.txt>, which was not found")))
      << capture.boxes.shown[0].text.toStdString();
  EXPECT_EQ(window.NoteNmbr, 1);
  EXPECT_TRUE(Others(window).empty());
  Platform::InstallUrlOpener(nullptr);
  HDPath = savedProgram;
}

// Clipboard Append in a notes window copies the note as it is stored, its
// format codes in the printer's form, not the text the window shows.
TEST_F(NotesWindow, ClipboardAppendCopiesTheNoteWithItsFormatCodes) {
  TMdiChild& window = Notes(TPC, 0, 5);
  const QString shown = window.MWPBox->GetPlainTextForClipBoard();
  QStringList lines;
  ASSERT_TRUE(NoteRead(TPC, 0, 5, lines));
  HTPRT(TPC, 0);
  NoteInsertFormatCodes(lines);
  const QString expected = lines.join(QStringLiteral("\r\n"));
  // If the stored form and the shown text were equal, the test could not tell which of the two had
  // been copied.
  ASSERT_NE(expected, shown);
  // What earlier copies left is cleared: an RTF copy before would make the
  // first plain append start the clipboard afresh.
  (void)ClipClr();
  capture.clipboard.text = QStringLiteral("Before");
  window.PopupPopup();
  QAction* append = window.PopMenuItems[PopMenuCopyAppend];
  ASSERT_TRUE(append->isVisible() && append->isEnabled());
  append->trigger();
  EXPECT_TRUE(capture.clipboard.text.startsWith(QStringLiteral("Before"))) << "appended";
  EXPECT_TRUE(capture.clipboard.text.endsWith(expected)) << capture.clipboard.text.toStdString();
  EXPECT_TRUE(capture.clipboard.text.contains(QStringLiteral("second")))
      << capture.clipboard.text.toStdString();
  // The word stands in note 6, the next one in the file, so finding it would mean that the copy
  // ran past the end of note 5.
  EXPECT_FALSE(capture.clipboard.text.contains(QStringLiteral("sixth"))) << "one note only";
}

TEST_F(NoteLinks, WhatIsNoLinkLeavesTheWindowAlone) {
  TMdiChild& window = Notes(TPC, 0, 8);
  const QString text = window.MWPBox->Text();
  // Tokens are split at blanks, so the braced phrase is found by its first word together with the
  // opening brace. The false result means that the double click was not taken as a link.
  EXPECT_FALSE(DoubleClick(window, QStringLiteral("{nothing"))) << "braced words that name nothing";
  EXPECT_TRUE(capture.BoxTexts().isEmpty()) << capture.BoxTexts().join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(DoubleClick(window, QStringLiteral("{#Xyz"))) << "a reference that does not parse is reported";
  ASSERT_EQ(capture.boxes.shown.size(), 1u) << capture.BoxTexts().join(QLatin1Char('|')).toStdString();
  const Platform::BoxRequest& box = capture.boxes.shown.front();
  // The message name may stand in the caption or in the text, so the two are joined before
  // searching.
  EXPECT_TRUE((box.caption + box.text).contains(QStringLiteral("ErrorInvalidVerseReference")));
  EXPECT_EQ(window.NoteNmbr, 8);
  EXPECT_EQ(window.MWPBox->Text(), text);
  EXPECT_TRUE(window.NoteStack.empty());
  EXPECT_TRUE(Others(window).empty());
}

}  // namespace

namespace {

// Links to Bible text, followed over the bundled King James Version from a
// notes window whose text holds them.
class NoteLinksKjv : public TextWindowKjv {
 protected:
  void SetUp() override {
    TextWindowKjv::SetUp();
    InstallMdiLink(&main);
  }
  void TearDown() override {
    MdiCloseAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The pointer is null if closing the windows has already destroyed this one. The main link
    // goes last, after the windows that could still call it.
    delete notes.data();
    TextWindowKjv::TearDown();
    InstallMdiLink(nullptr);
  }

  // A topic notes window showing the paragraph (display RTF).
  TMdiChild& NotesShowing(const QString& paragraph) {
    notes = MdiMake(nullptr, ctNTS, wsNormal, QRect(40, 40, 600, 400), TPC, 0);
    notes->FormId = ctNTS;
    notes->NoteType = TPC;
    notes->NotePtr = 0;
    notes->NoteNmbr = 1;
    MWPBox_FormInit(*notes->MWPBox, notes->MwpCntrl, 0, 0, {}, TPC, 3, 0);
    MWPBox_ParaInsert(notes->MwpCntrl, 1, paragraph);
    MWPBox_FormEnd(*notes->MWPBox, notes->MwpCntrl, 3, 1, -1, -1);
    return *notes;
  }

  TestMainLink main;
  QPointer<TMdiChild> notes;
};

TEST_F(NoteLinksKjv, AVerseOpensAPassageWindowAndAListACrossReferenceWindow) {
  struct Case {
    QString word;
    TChildType kind;
    int32_t noteNmbr;
    TVerseListArray verses;
  };
  const Case cases[] = {
      {QStringLiteral("{#Ge"), ctVSN, 3, {}},
      {QStringLiteral("{#Ex"), ctXRF, -1, {2, 1534, 1535}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word.toStdString());
    TMdiChild& window = NotesShowing(
        QStringLiteral("\\fi0 \\li0 See \\i1 \\{#Ge 1:3\\}\\i0  and \\i1 \\{#Ex 1:1-2\\}\\i0 .\\par "));
    EXPECT_TRUE(DoubleClick(window, c.word));
    const std::vector<TMdiChild*> others = Others(window);
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(others[0]->FormId, c.kind);
    if (c.noteNmbr > 0) {
      EXPECT_EQ(others[0]->NoteNmbr, c.noteNmbr);
    }
    if (!c.verses.empty()) {
      EXPECT_EQ(others[0]->VerseList, c.verses);
    }
    EXPECT_EQ(window.FormId, ctNTS) << "the notes window stays as it was";
    EXPECT_TRUE(window.NoteStack.empty());
    MdiCloseAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // NotesShowing overwrites the pointer on the next pass, so a window still alive here has to be
    // deleted first or nothing would own it.
    delete notes.data();
  }
}

}  // namespace
