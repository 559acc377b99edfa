/*
 * Checks the rules by which text windows are reused, follow one another and are kept in a list.
 * Two tests run plain tables through ReuseQueryFor and SyncFollows; the others make real windows
 * and look at the list, the active window and what FindChild picks for a query. The tiling mode
 * and the Open New Window setting are fields of the fixture's main window, so a test sets them
 * before it asks. Closed windows are deleted by a posted event, which tests send themselves when
 * they need the deletion done.
 */
#include "display/MdiCTL.h"

#include <gtest/gtest.h>
#include <QMdiArea>
#include <QTemporaryDir>

#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "display/Mdicform.h"
#include "display/Tiling.h"
#include "modules/BibleCtl.h"
#include "tests/display/RegistryFixture.h"
#include "tests/modules/EngineFixture.h"
#include "tests/support/TestSupport.h"

namespace {

// A query names two window kinds, either of which may be taken over, and a set of module kinds as
// bits. The sets add up: 7 is the three lexicon and topic kinds, 23 is 16 + 7, and 55 is 32 + 16 +
// 7. Mode 5 stands for program style here and mode 8 for the modes outside it.
TEST(ReuseRules, KindsAndModuleKindsByOpenerAndTilingMode) {
  const TNoteTypeSet lexicons = NoteTypeBit(GRK) | NoteTypeBit(HEB) | NoteTypeBit(TPC);
  struct Case {
    TOpener opener;
    int mode;
    TChildType kind1, kind2;
    TNoteTypeSet noteTypes;
  };
  const Case cases[] = {
      {TOpener::Text, 8, ctVSN, ctVSN, 32},
      {TOpener::Text, 5, ctVSN, ctVSN, 32},
      {TOpener::NoteNts, 8, ctNTS, ctNTS, 16},
      {TOpener::NoteOther, 8, ctNTS, ctNTS, 7},
      // A search takes over a cross-reference window outside program style...
      {TOpener::Srch, 8, ctSCH, ctXRF, 55},
      {TOpener::Srch, 5, ctSCH, ctSCH, 55},
      // ... and a cross-reference request a search window in program style.
      {TOpener::Xref, 8, ctXRF, ctXRF, 32},
      {TOpener::Xref, 5, ctXRF, ctSCH, 32},
      {TOpener::ProgramStyleResize, 5, ctNTS, ctNTS, 23},
  };
  for (const Case& c : cases) {
    const TReuseQuery q = ReuseQueryFor(c.opener, c.mode);
    EXPECT_EQ(q.kind1, c.kind1) << static_cast<int>(c.opener) << " mode " << c.mode;
    EXPECT_EQ(q.kind2, c.kind2) << static_cast<int>(c.opener) << " mode " << c.mode;
    EXPECT_EQ(q.noteTypes, c.noteTypes) << static_cast<int>(c.opener) << " mode " << c.mode;
  }
  // Ties the bare 7 in the table to the named module kinds, so renumbering them shows up here.
  EXPECT_EQ(lexicons, 7);
}

// A window follows when it is of a following kind, its family equals the source's and it does not
// already show the source's own module. Equal module numbers alone do not stop it: a passage of
// module 0 follows a notes window of module 0, because their types differ, while two notes windows
// on module 0 do not follow each other.
TEST(SyncRules, FollowersByFamilyAndWindowKind) {
  const TSyncFamily bible{VSN, 0};
  const TSyncFamily otherBible{VSN, 1};
  const TSyncFamily notes{VSN, 0};  // notes modules count as Bibles of code 0
  const TSyncFamily greek{GRK, 2};
  const TSyncFamily hebrew{HEB, 3};
  struct Case {
    const char* what;
    TChildType kind;
    TSyncFamily follower;
    uint8_t followerType;
    int32_t followerModule;
    TSyncFamily source;
    uint8_t sourceType;
    int32_t sourceModule;
    bool follows;
  };
  const Case cases[] = {
      {"passage after passage", ctVSN, bible, VSN, 1, bible, VSN, 0, true},
      {"passage of another code", ctVSN, otherBible, VSN, 1, bible, VSN, 0, false},
      {"passage after a notes window", ctVSN, bible, VSN, 0, notes, NTS, 0, true},
      {"notes after a passage", ctNTS, notes, NTS, 0, bible, VSN, 0, true},
      {"notes after another notes module", ctNTS, notes, NTS, 1, notes, NTS, 0, true},
      {"notes showing the source module", ctNTS, notes, NTS, 0, notes, NTS, 0, false},
      {"Greek lexicon after a Greek lexicon", ctNTS, greek, GRK, 1, greek, GRK, 0, true},
      {"Hebrew lexicon after a Greek lexicon", ctNTS, hebrew, HEB, 0, greek, GRK, 0, false},
      {"passage after a Greek lexicon", ctVSN, bible, VSN, 0, greek, GRK, 0, false},
      {"search never follows", ctSCH, bible, VSN, 0, bible, VSN, 1, false},
      {"pictures never follow", ctIMG, bible, VSN, 0, bible, VSN, 1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SyncFollows(c.kind, c.follower, c.followerType, c.followerModule, c.source, c.sourceType,
                          c.sourceModule),
              c.follows)
        << c.what;
  }
}

using RegistryTest = TextWindowTest;

// Only mode 8 with Open New Window set gives two windows. In mode 5 the same setting is overruled
// and the second request lands in the first window.
TEST_F(RegistryTest, OpenNewWindowDecidesReuseOutsideProgramStyle) {
  struct Case {
    int mode;
    bool openNewWindow;
    size_t windows;
  };
  for (const Case c : {Case{8, true, 2}, Case{8, false, 1}, Case{5, true, 1}, Case{1, false, 1}}) {
    main.FTilingMode = c.mode;
    main.FOpenNewWindow = c.openNewWindow;
    TMdiChild* first = TB_Text(nullptr, 1, 0, {}, 0);
    TMdiChild* second = TB_Text(nullptr, 1000, 0, {}, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Windows().size(), c.windows) << "mode " << c.mode << " new " << c.openNewWindow;
    EXPECT_EQ(main.FLastOpenedWindow, second);
    if (c.windows == 1) {
      EXPECT_EQ(second, first);
      EXPECT_EQ(second->NoteNmbr, 1000);
      // Taking over a window pushes the topic it showed, here 1, on its stack before 1000 is
      // shown.
      ASSERT_EQ(second->NoteStack.size(), 1u) << "the reused window keeps what it showed";
      EXPECT_EQ(second->NoteStack[0].TopicNmbr, 1);
    }
    MdiCloseAll();
    // A deletion that waits in the event queue is not done by closing alone, and no event loop
    // runs here. Sending the events now keeps windows of one case out of the next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Windows().empty());
  }
}

// Activating a window moves it to the end of the internal list, but outside single window tiling
// Windows() still answers in creation order. The neighbours of a window come from the internal
// list in either case.
TEST_F(RegistryTest, GetChildFollowsCreationOrderOrRecencyInSingleWindowTiling) {
  TMdiChild* a = Make(ctVSN, VSN);
  TMdiChild* b = Make(ctNTS, NTS);
  TMdiChild* c = Make(ctXRF, VSN);
  SetChildActive(a, QStringLiteral("test"));
  EXPECT_EQ(ActiveChild(), a);
  EXPECT_EQ(Windows(), (std::vector<TMdiChild*>{a, b, c}));
  // The id is the place in creation order: c is third there, so 2, although it stands at index 1
  // in the internal list b, c, a.
  EXPECT_EQ(CallerFormToId(c), 2);
  QWidget* next = nullptr;
  QWidget* previous = nullptr;
  ASSERT_TRUE(GetChildNextAndPrevious(a, next, previous));  // list b, c, a: wraps at the end
  EXPECT_EQ(next, b);
  EXPECT_EQ(previous, c);

  main.FTilingMode = 6;
  SetChildActive(b, QStringLiteral("test"));  // list c, a, b
  // With mode 6 the same list shows through: b, c, a becomes c, a, b once b is activated.
  EXPECT_EQ(Windows(), (std::vector<TMdiChild*>{c, a, b}));
}

// Walks one passage window through the states that keep it from being reused: minimised, locked
// while new windows are wanted, and locked with the reader refusing.
TEST_F(RegistryTest, MinimisedAndLockedWindowsAreReusedOnlyByTheRules) {
  main.FTilingMode = 8;
  const TReuseQuery text = ReuseQueryFor(TOpener::Text, 8);
  TMdiChild* passage = Make(ctVSN, VSN);
  EXPECT_EQ(FindChild(text.kind1, text.kind2, text.noteTypes, true), passage);

  passage->showMinimized();
  EXPECT_EQ(FindChild(text.kind1, text.kind2, text.noteTypes, true), nullptr);
  passage->showNormal();

  passage->LockedWindow = true;
  SetDeveloperSetting(false);
  main.FOpenNewWindow = true;
  EXPECT_EQ(FindChild(text.kind1, text.kind2, text.noteTypes, true), nullptr);
  EXPECT_TRUE(boxes.shown.empty()) << "with Open New Window nobody is asked";
  main.FOpenNewWindow = false;
  // An ordinary reader is asked too, once for the window, in the words of
  // the message file.
  ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
  // Releases the messages on every way out of the test, including an early return from a failed
  // ASSERT.
  struct Unload {
    ~Unload() { FinalMsgs(); }
  } unload;
  // One answer is enough for both calls: the refusal is remembered with the window, so the second
  // call finds nothing without asking.
  boxes.answers = {Platform::kAnswerNo};
  EXPECT_EQ(FindChild(text.kind1, text.kind2, text.noteTypes, true), nullptr) << "the reader said No";
  EXPECT_EQ(FindChild(text.kind1, text.kind2, text.noteTypes, true), nullptr);
  ASSERT_EQ(boxes.shown.size(), 1u) << "asked once for the window";
  EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("locked"))) << boxes.shown[0].text.toStdString();
  // The first window's No still stands, so only the new locked window brings up a question, which
  // makes two in all.
  TMdiChild* other = Make(ctVSN, VSN);
  other->LockedWindow = true;
  boxes.answers = {Platform::kAnswerYes};
  EXPECT_EQ(FindChild(text.kind1, text.kind2, text.noteTypes, true), other) << "the reader said Yes";
  EXPECT_EQ(boxes.shown.size(), 2u);
}

// One window plays both parts. As a search window it is taken by a cross-reference request in mode
// 5 but not in mode 8.
TEST_F(RegistryTest, SearchAndCrossReferenceRequestsTakeOverEachOtherByTilingMode) {
  TMdiChild* search = Make(ctSCH, VSN);
  TReuseQuery xref = ReuseQueryFor(TOpener::Xref, 5);
  EXPECT_EQ(FindChild(xref.kind1, xref.kind2, xref.noteTypes, true), search);
  xref = ReuseQueryFor(TOpener::Xref, 8);
  EXPECT_EQ(FindChild(xref.kind1, xref.kind2, xref.noteTypes, true), nullptr);

  // Changing the kind in place turns the same window into a cross-reference window, for the
  // opposite direction: mode 8 takes it over for a search, mode 5 does not.
  search->FormId = ctXRF;
  TReuseQuery srch = ReuseQueryFor(TOpener::Srch, 8);
  EXPECT_EQ(FindChild(srch.kind1, srch.kind2, srch.noteTypes, true), search);
  srch = ReuseQueryFor(TOpener::Srch, 5);
  EXPECT_EQ(FindChild(srch.kind1, srch.kind2, srch.noteTypes, true), nullptr);
}

// The twelfth window pushes out the first. It is closed quietly, and the second one made becomes
// the oldest in the list.
TEST_F(RegistryTest, AScreenReaderKeepsTheNewestElevenWindows) {
  SetScreenReader(true);
  std::vector<TMdiChild*> made;
  for (int i = 0; i < 12; ++i) made.push_back(Make(ctVSN, VSN));
  EXPECT_TRUE(made.front()->Closed);
  EXPECT_TRUE(made.front()->CloseQuietly);
  const std::vector<TMdiChild*> open = Windows();
  ASSERT_EQ(open.size(), 11u);
  EXPECT_EQ(open.front(), made[1]);
  EXPECT_EQ(open.back(), made.back());
}

// Activation order and opener are made to differ on purpose: the window below c in the list is a,
// but c was opened while b was active, so b must come forward.
TEST_F(RegistryTest, AClosedWindowLeavesTheListAndItsCallerBecomesActive) {
  TMdiChild* a = Make(ctVSN, VSN);
  TMdiChild* b = Make(ctNTS, NTS);
  TMdiChild* c = Make(ctXRF, VSN);
  EXPECT_EQ(c->CallerForm, b);
  SetChildActive(a, QStringLiteral("test"));
  SetChildActive(c, QStringLiteral("test"));  // list b, a, c
  c->close();
  EXPECT_TRUE(c->Closed);
  // The pointer is no longer known to the registry, though the object itself can still be read.
  EXPECT_EQ(MdiCheck(c), nullptr);
  EXPECT_EQ(GetChildCount(), 2);
  EXPECT_EQ(ActiveChild(), b) << "the window it was opened from, not the one below it";
  EXPECT_TRUE(IsActivateLocked()) << "the activation the vanishing window causes does not reorder";
  // The close leaves the lock set; it is released here so that later activations reorder the list
  // again.
  SetActivateLock(false);
  EXPECT_TRUE(boxes.shown.empty()) << "no report of an unknown form";
}

// Note 5 is made the index note of both modules, and asking for it must produce a request to the
// main window and a null result instead of a text window.
TEST_F(RegistryTest, TheIndexNoteOfADictionaryGoesToTheViewDictionaryWindow) {
  EngineFixture::TEngineScope engine;
  QTemporaryDir folder;
  for (const auto& [abbreviation, code] : {std::pair{"Dct", mcDictionary}, {"Lib", mcLibraryIndex}}) {
    EngineFixture::TEngineScope::AddCompiled(QLatin1String(abbreviation), code, folder.path());
    ASSERT_TRUE(BibleCtl->FindModule(QLatin1String(abbreviation)));
    BibleCtl->SetModuleNoteIndex(5);
    BibleCtl->EndAccess();
  }
  const uint8_t kind = ModuleCodeToNoteType(mcDictionary);
  // Both module codes have to map to one note type, since the calls below reach the dictionary as
  // module 0 and the library as module 1 of the same kind.
  ASSERT_EQ(ModuleCodeToNoteType(mcLibraryIndex), kind);
  EXPECT_EQ(TB_Note(nullptr, QString(), kind, 0, 5, QString(), false), nullptr);
  EXPECT_EQ(TB_Note(nullptr, QString(), kind, 1, 5, QString(), false), nullptr);
  EXPECT_TRUE(Windows().empty()) << "no text window";
  ASSERT_EQ(main.dictionaryRequests.size(), 2u);
  EXPECT_EQ(main.dictionaryRequests[0].mode, 0) << "a dictionary";
  EXPECT_EQ(main.dictionaryRequests[1].mode, 1) << "a library";
  EXPECT_EQ(main.dictionaryRequests[1].notePtr, 1);
  EXPECT_EQ(main.dictionaryRequests[1].noteNmbr, 5);
}

// In this mode a text window sits inside a frame of its own, and size and position are those of
// the frame, measured within the area.
TEST_F(RegistryTest, InMdiModeTextWindowsAreSubWindowsOfTheMainWindowsArea) {
  QMdiArea area;
  area.resize(800, 600);
  area.show();
  SetMdiApplication(true, &area);
  EXPECT_TRUE(FormStyleChild(nullptr));
  EXPECT_EQ(MdiCaption(), QStringLiteral(" (Mdi)"));
  TMdiChild* window = Make(ctVSN, VSN);
  QWidget* frame = ChildFrame(window);
  ASSERT_NE(frame, window);
  EXPECT_EQ(area.subWindowList().size(), 1);
  EXPECT_TRUE(ChildSetBounds(window, QRect(10, 20, 300, 200)));
  EXPECT_EQ(frame->geometry(), QRect(10, 20, 300, 200));
  EXPECT_EQ(GetWindowChildSize().topLeft(), QPoint(0, 0)) << "inside the area, not on the screen";
  EXPECT_FALSE(SetChildVisibleAttribute(window, false)) << "the area shows its windows";
  MdiCloseAll();
  // The sub-window disappears only when the pending deletion is carried out, so the events are
  // sent before the area is looked at.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(area.subWindowList().isEmpty()) << "the sub-window went with its window";
  // The mode is switched back while the area still exists, as it is a local of this test and the
  // setting was given its address.
  SetMdiApplication(false, nullptr);
  EXPECT_EQ(MdiCaption(), QStringLiteral(" (non-MDI)"));
}

}  // namespace
