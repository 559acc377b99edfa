// The notes window driver: the window's history and the hand-over of index
// notes to the dictionary.
#include "display/DispNote.h"

#include <QPointer>
#include <gtest/gtest.h>

#include "core/MdiLink.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/RichBox.h"
#include "tests/modules/NoteFixture.h"

namespace {

constexpr uint16_t kEscape = 27;

class NoteHistory : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const QPointer<TMdiChild>& window : windows) delete window.data();
  }

  TMdiChild& Window(TChildType kind) {
    windows.emplace_back(MdiMake(nullptr, kind, wsNormal, QRect(0, 0, 300, 200), NTS, 0));
    return *windows.back();
  }
  // Shows note n (as far as the history sees it).
  static void Show(TMdiChild& child, int32_t n) {
    child.NoteNmbr = n;
    child.ChildCaption = QStringLiteral("Note %1").arg(n);
  }
  static std::vector<int32_t> Numbers(const TMdiChild& child) {
    std::vector<int32_t> numbers;
    for (const TState& entry : child.NoteStack) numbers.push_back(entry.TopicNmbr);
    return numbers;
  }

  std::vector<QPointer<TMdiChild>> windows;
};

TEST_F(NoteHistory, PushingKeepsOneEntryAnItemAndDropsTheOldest) {
  TMdiChild& notes = Window(ctNTS);
  for (int32_t n = 1; n <= 11; ++n) {
    Show(notes, n);
    DispNote_PushItem(notes);
  }
  EXPECT_EQ(Numbers(notes), (std::vector<int32_t>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11})) << "ten entries, the oldest gone";

  DispNote_PushItem(notes);  // the newest again
  EXPECT_EQ(notes.NoteStack.size(), 10u);
  Show(notes, 4);  // an older item becomes the newest
  DispNote_PushItem(notes);
  EXPECT_EQ(Numbers(notes), (std::vector<int32_t>{2, 3, 5, 6, 7, 8, 9, 10, 11, 4}));
  EXPECT_EQ(DispNote_FindItem(notes), 9);
  Show(notes, 99);
  EXPECT_EQ(DispNote_FindItem(notes), -1);

  // A search window keeps fifty.
  TMdiChild& search = Window(ctSCH);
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
  search.VerseList = {2, 5, 9};
  search.SearchText = QStringLiteral("love");
  search.SrchIndexPtr = 2;
  search.AltVersionId = {3};
  DispNote_PushItem(search);
  search.VerseList = {1, 100};
  search.SearchText = QStringLiteral("hate");
  search.FormId = ctXRF;
  search.VersionId = 4;

  QString noteLang;
  uint8_t noteType = 0;
  int32_t notePtr = 0, noteNmbr = 0, position = 0, version = 0;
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
  struct TRecordingMain : TMdiLink {
    void ViewDictionary(uint8_t noteType, int32_t notePtr, int32_t noteNmbr, int mode) override {
      requests.push_back({noteType, notePtr, noteNmbr, mode});
    }
    std::vector<std::array<int32_t, 4>> requests;
  } main;
  InstallMdiLink(&main);
  TMdiChild& notes = Window(ctNTS);
  notes.NoteType = TPC;
  notes.NotePtr = 2;
  notes.NoteNmbr = 40;
  notes.MwpCntrl.Enabled = 0;  // still filling
  EXPECT_FALSE(DispNote_Dictionary(notes, QStringLiteral("An ordinary first line")));
  EXPECT_TRUE(main.requests.empty());
  EXPECT_TRUE(DispNote_Dictionary(notes, QStringLiteral("$Index Names")));
  EXPECT_TRUE(notes.CloseAfterInit) << "the window that was being filled closes";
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
  void SetUp() override {
    NoteStoreTest::SetUp();
    AddPlain(TPC, 0, QStringLiteral("Study"));
    WriteFile(root + QStringLiteral("Study00/t00000"),
              "00005 Five\r\n The fifth note.\r\n \\break\r\n Its !!second!! line.\r\n"
              "00006 Six\r\n The sixth note.\r\n00007 Seven\r\n The seventh note.\r\n");
    AddPlain(GRK, 0, QStringLiteral("Lex"));
    AddPlain(GRK, 1, QStringLiteral("Lexb"));
    WriteFile(root + QStringLiteral("Lexb00/g00000"), "00026 Agape\r\n Love, charity.\r\n");
  }
  void TearDown() override {
    for (const QPointer<TMdiChild>& window : windows) delete window.data();
    NoteStoreTest::TearDown();
  }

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
};

TEST_F(NotesWindow, ANoteFillsTheWindowAndTheKeysStepThroughTheBook) {
  TMdiChild& window = Notes(TPC, 0, 5);
  EXPECT_EQ(window.WindowClass, 3);
  const QString text = window.MWPBox->Text();
  EXPECT_TRUE(text.contains(QStringLiteral("The fifth note."))) << window.MwpCntrl.Lines.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Its second line."))) << "the marks and the break line are gone";
  EXPECT_FALSE(text.contains(QStringLiteral("break")));
  EXPECT_TRUE(window.ChildCaption.startsWith(window.NoteTitle + QStringLiteral(" (1/")));

  uint16_t key = vkRight;
  DispNote_FormKeyDown(window, key, ssCtrl);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(window.NoteNmbr, 6);
  EXPECT_TRUE(window.MWPBox->Text().contains(QStringLiteral("The sixth note.")));
  ASSERT_EQ(window.NoteStack.size(), 1u);
  EXPECT_EQ(window.NoteStack.back().TopicNmbr, 5);

  key = vkLeft;
  DispNote_FormKeyDown(window, key, ssCtrl);
  EXPECT_EQ(window.NoteNmbr, 5);
  EXPECT_EQ(window.NoteStack.size(), 1u) << "stepping back adds no entry";

  key = kEscape;
  DispNote_FormKeyDown(window, key, 0);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(window.NoteNmbr, 5);
  EXPECT_TRUE(window.NoteStack.empty());
  key = kEscape;
  DispNote_FormKeyDown(window, key, 0);
  EXPECT_EQ(key, kEscape) << "an empty history leaves Esc alone";
}

TEST_F(NotesWindow, VerseNotesStepToTheNextNoteWithoutHistory) {
  AddPlain(NTS, 0, QStringLiteral("Mine"));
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
  EXPECT_TRUE(window.MWPBox->Text().contains(QStringLiteral("On verse 1."))) << window.MWPBox->Text().toStdString();
}

TEST_F(NotesWindow, ALexiconNoteMissingFromItsModuleComesFromAnother) {
  TMdiChild& window = Notes(GRK, 0, 26);
  EXPECT_EQ(window.WindowClass, 4);
  EXPECT_TRUE(window.MWPBox->Text().contains(QStringLiteral("Love, charity."))) << window.MWPBox->Text().toStdString();
  TMdiChild& none = Notes(GRK, 0, 27);
  EXPECT_EQ(none.NoteLineCount, 0);
  EXPECT_EQ(none.MwpCntrl.LastLine, 1) << "an empty document";
}

}  // namespace
