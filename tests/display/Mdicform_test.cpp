/*
 * Drives text windows through their methods, window messages and Qt events, and checks captions,
 * current verse, tiling, load limits, icons, history and scrolling between windows. The tests on
 * TextWindow use bare windows, some filled by hand through the MWPBox routines; those on SyncKjv
 * open passages and lists over a compiled King James Version, so scroll positions are real verses.
 * The fixture's main object, Opt, DisplayFlags and the tile sizes are shared state that the
 * windows read, so a test sets them before the step that depends on them. Where a window acts
 * through the event loop or a timer, processEvents or WaitUntil runs before the result is read.
 */
#include "display/Mdicform.h"

#include <gtest/gtest.h>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QWheelEvent>

#include "core/QelTypes.h"
#include "core/WinSys.h"
#include "display/Common.h"
#include "display/MdiCTL.h"
#include "display/RichBox.h"
#include "display/Tiling.h"
#include "display/WindowIcons.h"
#include "modules/BibleCtl.h"
#include "modules/BibleDat.h"
#include "platform/WindowMessages.h"
#include "tests/display/RegistryFixture.h"
#include "tests/modules/EngineFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using TextWindow = TextWindowTest;

// Fills the window's text control with the paragraphs, as a driver does.
void Fill(TMdiChild& window, const QStringList& paragraphs) {
  // The order is fixed: FormInit writes the header and the closing line, the paragraphs go between
  // them, and FormEnd hands the finished document to the control.
  MWPBox_FormInit(*window.MWPBox, window.MwpCntrl, 0, 0, {}, VSN, window.WindowClass, 0);
  for (int i = 0; i < paragraphs.size(); ++i) MWPBox_ParaInsert(window.MwpCntrl, i + 1, paragraphs[i]);
  MWPBox_FormEnd(*window.MWPBox, window.MwpCntrl, window.WindowClass, 1, -1, -1);
  window.MwpCntrl.Enabled = 1;
}

// A position text is either a start in the form SelStart=n or words to look for. A given start
// selects one character, found words select their own length, and a text that leads nowhere leaves
// an empty selection at 0.
TEST_F(TextWindow, PositionTextSelectsAFoundTextOrAGivenStart) {
  TMdiChild* window = Make(ctNTS, NTS);
  Fill(*window, {QStringLiteral("In the beginning God created the heaven and the earth.\\par ")});
  const QString text = window->MWPBox->Text();
  // Asks the control itself where a word stands, so the table below needs no offsets counted by
  // hand. A missing word fails here under its own name instead of as an odd number in a case.
  auto found = [&](const char* word) {
    const int position = window->MWPBox->FindText(QLatin1String(word), 0);
    EXPECT_GE(position, 0) << word;
    return static_cast<int32_t>(position);
  };
  struct Case {
    QString positionText;
    int32_t selStart;
    int32_t selLength;
  };
  // "SelStart=twelve" shows that a start which is no number is read as 0 but still selects one
  // character, unlike "Moses", which is searched for, not found, and selects nothing.
  const Case cases[] = {
      {QStringLiteral("SelStart=12"), 12, 1},
      {QStringLiteral("SelStart=twelve"), 0, 1},
      {QStringLiteral("God"), found("God"), 3},
      // Markup escapes are dropped before the search.
      {QStringLiteral("\\bGod"), found("God"), 3},
      // Not found: the first word of a longer text is tried.
      {QStringLiteral("heaven above"), found("heaven"), 6},
      {QStringLiteral("Moses"), 0, 0},
      {QStringLiteral("   "), 0, 0},
  };
  for (const Case& c : cases) {
    // Put back for each case; otherwise "Moses", which expects 0, would inherit the place where
    // "heaven" was found. SelLength is left alone on purpose of the check: the call itself has to
    // bring it from 6 down to 0.
    window->MwpCntrl.SelStart = 0;
    // PositionToText empties the string it is given, so it gets a copy and the case keeps its text
    // for the messages.
    QString position = c.positionText;
    window->PositionToText(position, 0, static_cast<int32_t>(text.size()));
    EXPECT_EQ(window->MwpCntrl.SelStart, c.selStart) << c.positionText.toStdString();
    EXPECT_EQ(window->MwpCntrl.SelLength, c.selLength) << c.positionText.toStdString();
    EXPECT_TRUE(position.isEmpty());
  }
}

TEST_F(TextWindow, TheCaptionMarksAWindowThatDoesNotScrollWithTheOthers) {
  struct Case {
    TChildType kind;
    uint8_t noteType;
    bool sync;
    const char* caption;
  };
  // The tilde needs two things: scrolling with the others switched off, and a window that could
  // take part. A topic window (TPC) and a search window therefore stay unmarked although the
  // switch is off.
  const Case cases[] = {
      {ctVSN, VSN, true, "KJV John 3"},   {ctVSN, VSN, false, "KJV John 3~"},
      {ctNTS, NTS, false, "KJV John 3~"}, {ctNTS, GRK, false, "KJV John 3~"},
      {ctNTS, TPC, false, "KJV John 3"},  {ctSCH, VSN, false, "KJV John 3"},
  };
  for (const Case& c : cases) {
    TMdiChild* window = Make(c.kind, c.noteType);
    window->SetSyncScrolling(c.sync);
    window->FormCaptionSet(QStringLiteral("  KJV John 3 "));
    // The stored caption is trimmed and carries no mark; the tilde goes into the window title
    // alone. Code that compares or reuses ChildCaption need not strip it.
    EXPECT_EQ(window->ChildCaption, QStringLiteral("KJV John 3"));
    EXPECT_EQ(window->windowTitle(), QLatin1String(c.caption))
        << c.kind << " " << int(c.noteType) << " " << c.sync;
  }
  // A window whose menu offers no synchronisation cannot be switched on.
  TMdiChild* picture = Make(ctIMG, IMG);
  // The menu has to be set up before the switch is tried, since what the menu offers decides
  // whether SetSyncScrolling(true) takes effect.
  picture->PopMenuSetup();
  picture->SetSyncScrolling(true);
  EXPECT_FALSE(picture->GetSyncScrolling());
}

// Only a Bible's or a commentary's number is a verse: a topic's or a
// lexicon's number read as one would name an unrelated verse (topic 4457 is
// no Numbers 24:10).
TEST_F(TextWindow, OnlyABibleOrNotesOnVersesHaveACurrentBibleVerse) {
  // The same NoteNmbr is given to all four note types, so the type alone makes the difference: NTS
  // hands the number back as a verse, the others answer -1.
  const std::pair<uint8_t, int32_t> cases[] = {{NTS, 4457}, {GRK, -1}, {HEB, -1}, {TPC, -1}};
  for (const auto& [noteType, verse] : cases) {
    TMdiChild* window = Make(ctNTS, noteType);
    window->NoteNmbr = 4457;
    EXPECT_EQ(window->CurrentBibleVerse(), verse) << int(noteType);
  }
  TMdiChild* passage = Make(ctVSN, VSN);
  // For a passage the two calls must agree, so code that asks for the Bible verse gets the one
  // that CurrentVerse reports.
  EXPECT_EQ(passage->CurrentBibleVerse(), passage->CurrentVerse());
  EXPECT_EQ(Make(ctIMG, IMG)->CurrentBibleVerse(), -1);
}

// With parallel versions the commands (copy, edit note, annotate) act on the
// verse whose text holds the caret, in whichever version, however many verses
// are loaded above it.
TEST_F(TextWindow, TheCurrentVerseOfParallelVersionsIsTheVerseAtTheCaret) {
  TMdiChild* window = Make(ctVSN, VSN);
  for (const int32_t versions : {2, 3}) {
    // AltVersionId lists only the versions beside the main one: two versions need one entry, three
    // need two.
    window->AltVersionId.assign(static_cast<size_t>(versions - 1), 0);
    // The verse number of the first loaded verse, from which VerseAtParagraph counts on. A start
    // of 100 instead of 1 shows up a result that forgets the offset.
    window->SrchIndexLow = 100;
    QStringList paragraphs;
    for (int verse = 0; verse < 5; ++verse) {
      for (int v = 0; v < versions; ++v)
        paragraphs << QStringLiteral("verse %1 version %2\\par ").arg(verse).arg(v);
    }
    MWPBox_FormInit(*window->MWPBox, window->MwpCntrl, 0, 0, window->AltVersionId, VSN, window->WindowClass,
                    0);
    for (int i = 0; i < paragraphs.size(); ++i) MWPBox_ParaInsert(window->MwpCntrl, i + 1, paragraphs[i]);
    // FormEnd is told how many paragraphs make up one verse. This must match the way the
    // paragraphs were inserted, all versions of a verse next to each other.
    MWPBox_FormEnd(*window->MWPBox, window->MwpCntrl, window->WindowClass, versions, -1, -1);
    for (int row = 1; row <= paragraphs.size(); ++row) {
      const int32_t paragraph = window->MWPBox->ExternalTextRowToLineParagraphNo(row);
      // Rows count from 1, hence the row - 1. With three versions, rows 1 to 3 belong to verse
      // 100, rows 4 to 6 to verse 101, and the last row, 15, to (15 - 1) / 3 = 4, verse 104.
      EXPECT_EQ(window->VerseAtParagraph(paragraph), 100 + (row - 1) / versions)
          << versions << " versions, row " << row;
    }
  }
}

TEST_F(TextWindow, LoadLimitAdviceRaisesTheLimitsAndAZeroWidthAsksNothing) {
  TMdiChild* window = Make(ctVSN, VSN);
  Fill(*window, {QString(1000, QLatin1Char('x'))});
  const int32_t high = window->MwpCntrl.LoadLimitHigh;
  const int32_t low = window->MwpCntrl.LoadLimitLow;
  // The first message parameter is the width that the limits are divided by. With zero the message
  // still has to be answered, but both limits must stay as they were.
  EXPECT_TRUE(Platform::SendWindowMessage(window, CM_RichBoxAdjustThreshHold, 0, 0).has_value());
  EXPECT_EQ(window->MwpCntrl.LoadLimitHigh, high);
  EXPECT_EQ(window->MwpCntrl.LoadLimitLow, low);
  (void)Platform::SendWindowMessage(window, CM_RichBoxAdjustThreshHold, 10, 0);
  int32_t size = 0;
  // The size counts every line of the document, the header and the closing brace included, not
  // just the 1000 characters of the paragraph.
  for (const QString& line : window->MwpCntrl.Lines) size += static_cast<int32_t>(line.size());
  // For a size of 1000 and a width of 10 the formula gives 800 * 1000 / 10 = 80000. The larger
  // value wins, so advice can raise a limit but not lower it.
  EXPECT_EQ(window->MwpCntrl.LoadLimitHigh, std::max(high, 800 * size / 10));
  // The lower limit follows the same rule with a quarter of the factor: 200 * 1000 / 10 = 20000
  // for a size of 1000.
  EXPECT_EQ(window->MwpCntrl.LoadLimitLow, std::max(low, 200 * size / 10));
}

TEST_F(TextWindow, TheSameListIndexReportedTwiceStartsTheDebounceOnce) {
  // Both switches must be on for a report to count: this one for the main window and
  // SetSyncScrolling for the window itself. The end of the test turns only this one off.
  main.FSyncScrolling = true;
  TMdiChild* window = Make(ctVSN, VSN);
  window->SetSyncScrolling(true);
  (void)Platform::SendWindowMessage(window, CM_RichBoxSyncScroll, 500, 0);
  // The first report of 500 starts the timer and is recorded at once in SyncVerseNo and
  // SrchIndexPtr; only the other windows have to wait.
  EXPECT_TRUE(window->SyncScrollingDebounceTimer->isActive());
  EXPECT_EQ(window->SyncVerseNo, 500);
  EXPECT_EQ(window->SrchIndexPtr, 500);
  // Stopped by hand, because a timer still running from the first report could not be told from
  // one that the second report started.
  window->SyncScrollingDebounceTimer->stop();
  (void)Platform::SendWindowMessage(window, CM_RichBoxSyncScroll, 500, 0);
  EXPECT_FALSE(window->SyncScrollingDebounceTimer->isActive());
  (void)Platform::SendWindowMessage(window, CM_RichBoxSyncScroll, 501, 0);
  EXPECT_TRUE(window->SyncScrollingDebounceTimer->isActive());
  // In milliseconds. A new index starts the short wait; the key release below replaces it with the
  // longer one.
  EXPECT_EQ(window->SyncScrollingDebounceTimer->interval(), 400);
  // A key released while it runs gives the reader longer.
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
  // The release is sent to the text control, where the keyboard focus would be, yet it is the
  // window's timer that must change.
  QApplication::sendEvent(window->MWPBox, &release);
  EXPECT_EQ(window->SyncScrollingDebounceTimer->interval(), 600);
  // Without the main window's synchronisation nothing is reported.
  window->SyncScrollingDebounceTimer->stop();
  main.FSyncScrolling = false;
  (void)Platform::SendWindowMessage(window, CM_RichBoxSyncScroll, 502, 0);
  EXPECT_FALSE(window->SyncScrollingDebounceTimer->isActive());
  // Still 501: with the main switch off, the report of 502 is dropped altogether and not merely
  // left without a timer.
  EXPECT_EQ(window->SrchIndexPtr, 501);
}

TEST_F(TextWindow, SetBoundsWithTheCurrentBoundsDoesNothing) {
  TMdiChild* window = Make(ctVSN, VSN);
  window->SetBounds(10, 20, 300, 200);
  // The first SetBounds is a real change and may have started the timer. Stopping it makes sure
  // that an active timer later comes from the calls under test.
  window->RefreshTimer->stop();
  // The bounds are read back from the window, so the next call passes exactly what the window
  // holds now.
  const QRect bounds = ChildBounds(window);
  window->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
  EXPECT_FALSE(window->RefreshTimer->isActive()) << "not even a repaint";
  // The counterpart: a shift of 5 with the size unchanged is already a change and must ask for a
  // repaint.
  window->SetBounds(bounds.x() + 5, bounds.y(), bounds.width(), bounds.height());
  EXPECT_TRUE(window->RefreshTimer->isActive());
}

TEST_F(TextWindow, ALockedWindowSaysWhyAndStaysAndNoWindowClosesWhileAudioPlays) {
  TMdiChild* window = Make(ctVSN, VSN);
  window->LockedWindow = true;
  window->LockedWindowText = QStringLiteral("This window is locked.");
  // A refused close returns false, leaves Closed unset and shows the window's own lock text in one
  // box.
  EXPECT_FALSE(window->close());
  EXPECT_FALSE(window->Closed);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("This window is locked."));

  window->LockedWindow = false;
  // Installs a hook that reports playing audio. It is global, so it must be taken out again, both
  // for the close below to succeed and for the tests that follow.
  SetAudioActive([] { return true; });
  EXPECT_FALSE(window->close());
  EXPECT_EQ(boxes.shown.size(), 1u) << "refused silently";
  SetAudioActive(nullptr);
  EXPECT_TRUE(window->close());
  EXPECT_TRUE(window->Closed);
  // A successful close lets go of the text control, so MWPBox must not be used through the window
  // after this point.
  EXPECT_EQ(window->MWPBox, nullptr);
}

TEST_F(TextWindow, TheDefaultLayoutGivesANewWindowItsBandHeight) {
  main.FTilingMode = 8;
  main.FTileSizes.FDefaultHeight = 300;
  EXPECT_EQ(Make(ctVSN, VSN)->height(), 300);
  // In the default layout the passage band has the set height and the notes get what remains of
  // the 700 high child area: 700 - 300 = 400.
  EXPECT_EQ(Make(ctNTS, NTS)->height(), 400);
}

TEST_F(TextWindow, AMaximiseFromTheFrameEnlargesOverTheChildAreaAndAMinimisedWindowIgnoresIt) {
  TMdiChild* window = Make(ctVSN, VSN);
  window->SetBounds(40, 30, 300, 200);
  window->setWindowState(Qt::WindowMaximized);
  // The request from the frame is turned into the window's own maximise: Qt's state flag stays
  // clear, OwnMaximize carries the state, and the bounds become the child area.
  EXPECT_FALSE(window->windowState() & Qt::WindowMaximized) << "the window system never maximises";
  EXPECT_TRUE(window->OwnMaximize.WindowMaximized);
  EXPECT_EQ(ChildBounds(window), QRect(0, 0, 1000, 700));
  window->PopMenuMaximizeRestoreClick();
  EXPECT_FALSE(window->OwnMaximize.WindowMaximized);
  // Restoring must bring back the bounds from before the enlargement, so they have to be
  // remembered before the window is resized.
  EXPECT_EQ(ChildBounds(window), QRect(40, 30, 300, 200));

  window->setWindowState(Qt::WindowMinimized);
  // The same request reaches a minimised window, and there OwnMaximize must stay off.
  window->setWindowState(Qt::WindowMaximized);
  EXPECT_FALSE(window->OwnMaximize.WindowMaximized);
}

TEST_F(TextWindow, AResizedWindowSetsTheLayoutItsTilingKeeps) {
  // The child area does not start at 0, 0, so a layout that leaves out the origin gives wrong
  // bounds below.
  main.FChildArea = QRect(100, 50, 1000, 700);
  main.FReady = true;
  main.FTilingMode = 5;
  main.FTileSizes.FQelStyleHeight = 233;
  TMdiChild* passage = Make(ctVSN, VSN);
  passage->MwpCntrl.Enabled = 1;
  passage->SetBounds(500, 50, 600, 400);
  QApplication::processEvents();
  // The child area is 1000 wide and the passage takes 600, which leaves 400 for the column beside
  // it.
  EXPECT_EQ(main.FTileSizes.FQelStyleWidth, 400) << "the cross-reference column is what the passage leaves";
  EXPECT_EQ(main.FTileSizes.FQelStyleHeight, 233) << "no notes window, no band";

  TMdiChild* notes = Make(ctNTS, NTS);
  passage->SetBounds(500, 50, 600, 450);
  QApplication::processEvents();
  // The same kind of resize now counts for the height too, because a notes window exists: the band
  // takes the passage's 450.
  EXPECT_EQ(main.FTileSizes.FQelStyleHeight, 450);
  notes->MwpCntrl.Enabled = 1;
  notes->SetBounds(800, 500, 300, 250);
  QApplication::processEvents();
  EXPECT_EQ(main.FTileSizes.FQelStyleNoteWidth, 300) << "a commentary sets the notes column";
  // Resizing the notes to a height of 250 changes the notes column's width only; the band height
  // set by the passage stays.
  EXPECT_EQ(main.FTileSizes.FQelStyleHeight, 450);

  main.FTilingMode = 8;
  main.FTileSizes.FDefaultHeight = 350;
  // In mode 8 only the height of this resize is kept. The width of 500 is lost again when the
  // tiling stretches the passage over the full 1000.
  passage->SetBounds(100, 50, 500, 300);
  QApplication::processEvents();
  EXPECT_EQ(main.FTileSizes.FDefaultHeight, 300);
  EXPECT_EQ(ChildBounds(passage), QRect(100, 50, 1000, 300)) << "and the tiling follows";
  // The notes start below the passage band, at 50 + 300 = 350, and fill the remaining 700 - 300 =
  // 400.
  EXPECT_EQ(ChildBounds(notes), QRect(100, 350, 1000, 400));
  main.FReady = false;
}

// Eight passages and four commentaries in the default layout share their
// bands as grids: the tiling's own resizes of them are no reader's setting
// of the band height, which a window a grid's row high would halve again
// and again until the windows were slivers.
TEST_F(TextWindow, DefaultBandsSharedAsGridsKeepTheirHeightAsTheirWindowsAreResized) {
  main.FChildArea = QRect(100, 50, 1000, 700);
  main.FTilingMode = 8;
  main.FTileSizes.FDefaultHeight = 350;
  std::vector<TMdiChild*> windows;
  for (int i = 0; i < 12; ++i) windows.push_back(Make(i < 8 ? ctVSN : ctNTS, i < 8 ? VSN : NTS));
  for (TMdiChild* window : windows) window->MwpCntrl.Enabled = 1;
  // Switched on only when all twelve windows exist and are enabled, so that the rounds below start
  // from the height set above.
  main.FReady = true;
  // A single round could hide a small loss, while repeated ones add it up: a row of 175 taken for
  // the band height would leave 87 for a row in the next round.
  for (int round = 0; round < 3; ++round) {
    TileWindow();
    QApplication::processEvents();
  }
  EXPECT_EQ(main.FTileSizes.FDefaultHeight, 350);
  for (TMdiChild* window : windows) {
    // The shared bands must also leave each window at least the smallest tile, in both directions.
    EXPECT_GE(ChildBounds(window).height(), kMinTileHeight);
    EXPECT_GE(ChildBounds(window).width(), kMinTileWidth);
  }
  main.FReady = false;
}

TEST_F(TextWindow, AltNumberAndCurrentVersionCountOneParagraphPerVersion) {
  TMdiChild* window = Make(ctVSN, VSN);
  // Without other versions every paragraph is its own entry, so the number comes back unchanged.
  EXPECT_EQ(window->AltNumber(7), 7);
  window->AltVersionId = {3, 4};
  EXPECT_EQ(window->NumberOfVersions(), 3);
  // With three versions the entry is (paragraph - 1) / 3 + 1: paragraphs 1 to 3 give 1, paragraph
  // 4 gives 2 and paragraph 7 gives 3.
  for (const auto& [paragraph, entry] : {std::pair{1, 1}, {3, 1}, {4, 2}, {7, 3}}) {
    EXPECT_EQ(window->AltNumber(paragraph), entry) << paragraph;
  }
}

// A Greek version opened once the main window is ready shows what it has,
// whatever the default flags; a search window keeps the defaults, and
// flags a version does not have are never shown.
TEST_F(TextWindow, AGreekVersionShowsWhatItHasOutsideSearchWindows) {
  EngineFixture::TEngineScope engine;
  QTemporaryDir dir;
  EngineFixture::TModuleSource greek;
  greek.abbreviation = QStringLiteral("Grk");
  greek.codePage = 4;
  // The module has Strong's numbers and footnotes but no variants. The last case relies on this to
  // show that a default flag the module cannot serve is dropped.
  greek.strongs = true;
  greek.footnotes = true;
  EngineFixture::WriteModule(dir.path() + QStringLiteral("/Grk"), greek);
  EngineFixture::TEngineScope::AddCompiled(QStringLiteral("Grk"), mcBible,
                                           dir.path() + QStringLiteral("/Grk"));
  ASSERT_TRUE(BibleCtl->FindModule(QStringLiteral("Grk")));
  // The setting applies to the module that FindModule has just made current, so it has to come
  // between the find and EndAccess.
  BibleCtl->SetModuleCodePage(4);
  BibleCtl->EndAccess();
  // DisplayFlags is a global that the cases overwrite; it is put back after the loop.
  const uint8_t savedFlags = DisplayFlags;
  struct Case {
    bool ready;
    TChildType kind;
    uint8_t defaults;
    uint8_t shown;
  };
  // The first two cases differ only in the main window being ready, the first and third only in
  // the kind of window. Each condition is thus seen to matter by itself.
  const Case cases[] = {
      {true, ctVSN, 0, dfStrongs | dfFootnotes},
      {false, ctVSN, 0, 0},
      {true, ctSCH, 0, 0},
      {false, ctVSN, dfStrongs | dfVariants, dfStrongs},
  };
  for (const Case& c : cases) {
    main.FReady = c.ready;
    DisplayFlags = c.defaults;
    TMdiChild* window = Make(c.kind, VSN);
    (void)window->FormInit(c.kind, QString(), VSN, 0, 1, ntUndefined, -1, 0, {}, TVerseListArray{1, 1}, 0, 0,
                           false, false, QString());
    EXPECT_EQ(window->ChildDisplayFlags, c.shown) << c.ready << " " << int(c.kind) << " " << int(c.defaults);
  }
  main.FReady = false;
  DisplayFlags = savedFlags;

  // A version that names no Bible is reported and the default one is used.
  TMdiChild* window = Make(ctVSN, VSN);
  // No module stands behind 7. The window must neither keep the number nor fail, but fall back to
  // DefaultVersion and tell the user.
  window->SetVersionId(7);
  EXPECT_EQ(window->VersionId, DefaultVersion);
  ASSERT_FALSE(boxes.shown.empty());
  // The last box is examined, not the first, so messages shown earlier in the test do not matter.
  EXPECT_TRUE(boxes.shown.back().text.contains(
      QStringLiteral("MdiCform.ValidateVersionId: Invalid Version Pointer=7")))
      << boxes.shown.back().text.toStdString();
}

TEST_F(TextWindow, RefreshingAKindTakesItsClassFontSize) {
  TMdiChild* passage = Make(ctVSN, VSN);
  TMdiChild* notes = Make(ctNTS, NTS);
  // CascadeClass is the index into Opt.windowFontSize. The two windows get different classes so
  // that each has a size of its own to take.
  passage->CascadeClass = 5;
  notes->CascadeClass = 4;
  notes->ChildFontSize = 9;
  const auto saved = Opt.windowFontSize;
  Opt.windowFontSize[5] = 14;
  Opt.windowFontSize[4] = 16;
  // The argument is a set of bits, one for each kind of window. Here only passages are refreshed,
  // so the notes keep their 9.
  MdiRefresh(1u << ctVSN);
  EXPECT_EQ(passage->ChildFontSize, 14);
  EXPECT_EQ(notes->ChildFontSize, 9);
  // An empty set stands for no restriction, not for nothing to do: now the notes window takes its
  // 16 as well.
  MdiRefresh(0);
  EXPECT_EQ(notes->ChildFontSize, 16);
  Opt.windowFontSize = saved;
}

// Two passage windows of the bundled King James Version, both following
// synchronised scrolling: when one reports a new verse, the other moves
// there once the debounce has passed, and not before.
class SyncKjv : public TextWindowTest {
 protected:
  void SetUp() override {
    TextWindowTest::SetUp();
    engine_ = std::make_unique<EngineFixture::TEngineScope>();
    ASSERT_NO_FATAL_FAILURE(EngineFixture::TEngineScope::AddCompiledKjv());
    saved_ = Opt;
    // A fixed font and size keep the line breaks, and with them the number of verses a page or a
    // wheel step covers, independent of the options in force before.
    Opt.fontName = QStringLiteral("DejaVu Serif");
    Opt.fontSize = 12;
    for (int c = 0; c < kWindowClassCount; ++c) {
      Opt.backgroundColour[c] = static_cast<int32_t>(RgbColour(255, 255, 240));
      Opt.textColour[c] = static_cast<int32_t>(RgbColour(0, 0, 0));
      Opt.highlightColour[c] = static_cast<int32_t>(RgbColour(128, 0, 0));
    }
  }
  void TearDown() override {
    // The base class tears down while the engine still exists; only then is the engine released
    // and Opt restored. The engine must outlive whatever still reads modules.
    TextWindowTest::TearDown();
    engine_.reset();
    Opt = saved_;
  }
  TOpt saved_;
  std::unique_ptr<EngineFixture::TEngineScope> engine_;
};

TEST_F(SyncKjv, TwoPassageWindowsScrollTogetherAfterTheDebounce) {
  main.FTilingMode = 8;
  // With this on, the second TB_Text opens a window of its own. Otherwise it could take over the
  // first, and leader and follower would be the same window.
  main.FOpenNewWindow = true;
  main.FSyncScrolling = true;
  TMdiChild* leader = TB_Text(nullptr, 1, 0, {}, 0);
  TMdiChild* follower = TB_Text(leader, 1, 0, {}, 0);
  ASSERT_NE(leader, nullptr);
  ASSERT_NE(follower, nullptr);
  ASSERT_NE(leader, follower);
  EXPECT_TRUE(leader->GetSyncScrolling() && follower->GetSyncScrolling());
  for (TMdiChild* window : {leader, follower}) {
    window->SetBounds(100, 100, 640, 360);
    window->show();
  }
  // Opening and showing the windows may itself start a debounce. It has to run out first, or the
  // follower could move later for a reason other than the wheel.
  ASSERT_TRUE(WaitUntil([&] { return !follower->SyncScrollingDebounceTimer->isActive(); }, 2000));
  QApplication::processEvents();
  ASSERT_EQ(follower->MWPBox->GetScrollBarPosition(), 1);

  // The reader turns the wheel in one window; the other follows once the
  // debounce has passed, and not before.
  const auto turnWheel = [](TMdiChild* window, int steps) {
    // Each event is one notch of the wheel towards the reader: Qt counts 120 to a notch, and a
    // negative value scrolls down.
    for (int step = 0; step < steps; ++step) {
      QWheelEvent wheel(QPointF(20, 20), QPointF(20, 20), QPoint(), QPoint(0, -120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      // The wheel event goes to the viewport, the widget of a scroll area that receives mouse
      // events.
      QApplication::sendEvent(window->MWPBox->viewport(), &wheel);
    }
  };
  turnWheel(leader, 12);
  const int32_t verse = leader->MWPBox->GetScrollBarPosition();
  // Makes sure that the leader really moved; if it still stood at verse 1, the follower would
  // match without having followed.
  ASSERT_GT(verse, 5);
  QApplication::processEvents();
  EXPECT_TRUE(leader->SyncScrollingDebounceTimer->isActive());
  EXPECT_EQ(follower->MWPBox->GetScrollBarPosition(), 1) << "nothing moves before the debounce";
  // The wait is far longer than the debounce of 400 or 600 milliseconds, so a slow machine does
  // not fail the test.
  ASSERT_TRUE(WaitUntil([&] { return follower->MWPBox->GetScrollBarPosition() == verse; }, 3000))
      << follower->MWPBox->GetScrollBarPosition() << " " << verse;
  EXPECT_EQ(follower->SrchIndexPtr, verse);
  EXPECT_TRUE(follower->MWPBox->RenderToImage().save(TestSupport::OutputDir(QStringLiteral("display")) +
                                                     QStringLiteral("/SyncFollower.png")));
  // Following pushes the follower's former place on its history, so the reader can go back to it.
  EXPECT_EQ(follower->NoteStack.size(), 1u) << "the follower keeps where it was";
  EXPECT_TRUE(main.FSyncScrolling) << "switched on again after the round";

  // A window that does not follow stays where it is.
  follower->SetSyncScrolling(false);
  turnWheel(leader, 12);
  // Waiting for the leader's timer to run out matters here: checked earlier, the follower would be
  // at the old verse in any case.
  ASSERT_TRUE(WaitUntil([&] { return !leader->SyncScrollingDebounceTimer->isActive(); }, 2000));
  QApplication::processEvents();
  EXPECT_EQ(follower->MWPBox->GetScrollBarPosition(), verse);
}

TEST_F(SyncKjv, EveryMoveOfTheTopVerseLetsTheOtherWindowFollow) {
  main.FTilingMode = 8;
  main.FOpenNewWindow = true;
  main.FSyncScrolling = true;
  TMdiChild* leader = TB_Text(nullptr, 1, 0, {}, 0);
  TMdiChild* follower = TB_Text(leader, 1, 0, {}, 0);
  ASSERT_TRUE(leader != nullptr && follower != nullptr && leader != follower);
  for (TMdiChild* window : {leader, follower}) {
    window->SetBounds(100, 100, 640, 360);
    window->show();
  }
  ASSERT_TRUE(WaitUntil([&] { return !follower->SyncScrollingDebounceTimer->isActive(); }, 2000));
  // The window's short cuts (Ctrl+Page Down) go to the active window.
  leader->activateWindow();
  ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == leader; }, 2000));
  // Sends complete key strokes, press and release, to the leader's text control. The release is
  // part of the case, as it lengthens a running debounce.
  const auto press = [leader](Qt::Key key, Qt::KeyboardModifiers modifiers, int times) {
    for (int i = 0; i < times; ++i) {
      QKeyEvent down(QEvent::KeyPress, key, modifiers);
      QApplication::sendEvent(leader->MWPBox, &down);
      QKeyEvent up(QEvent::KeyRelease, key, modifiers);
      QApplication::sendEvent(leader->MWPBox, &up);
    }
  };
  // The moves build on each other: Page Up needs the way down before it, and the 40 line steps are
  // enough to carry the caret off the screen, so that the top verse changes.
  const struct {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int times;
  } moves[] = {{"Page Down", Qt::Key_PageDown, Qt::NoModifier, 1},
               {"Ctrl+Down (by line) past the screen", Qt::Key_Down, Qt::ControlModifier, 40},
               {"Page Up", Qt::Key_PageUp, Qt::NoModifier, 1},
               {"Down (by verse)", Qt::Key_Down, Qt::NoModifier, 1},
               {"Ctrl+Page Down", Qt::Key_PageDown, Qt::ControlModifier, 1}};
  for (const auto& move : moves) {
    const int32_t before = leader->MWPBox->GetScrollBarPosition();
    press(move.key, move.modifiers, move.times);
    const int32_t top = leader->MWPBox->GetScrollBarPosition();
    // Stops the test when a key moved nothing, since the follower would then already be at the
    // expected verse and the next check would pass without meaning.
    ASSERT_NE(top, before) << move.what << " moved nothing";
    EXPECT_TRUE(WaitUntil([&] { return follower->MWPBox->GetScrollBarPosition() == top; }, 3000))
        << move.what << ": the follower stayed at " << follower->MWPBox->GetScrollBarPosition() << ", not "
        << top;
  }
}

TEST_F(SyncKjv, TheCaretGoesToTheTextOfTheVerseTheReaderMovedTo) {
  main.FTilingMode = 8;
  TMdiChild* window = TB_Text(nullptr, 26136, 0, {}, 0);  // John 3:15
  ASSERT_NE(window, nullptr);
  window->SetBounds(100, 100, 640, 360);
  window->show();
  QApplication::processEvents();
  TRichBox& box = *window->MWPBox;
  // The caret's z is the index of the token it stands on. A token counts as text when its mark is
  // 0 and it is not a lone space, so a marked verse number does not pass.
  const auto caretOnText = [&box] {
    const TTokenControl& token = box.Tokens()[static_cast<size_t>(box.Caret().z)];
    return token.mark == 0 && box.TokenText(box.Caret().z) != QLatin1String(" ");
  };
  // Opened, the window's caret stands at its first verse's text, not on
  // the verse's number.
  (void)Platform::SendWindowMessage(window, CM_SetChildFocus, 0, 0);
  EXPECT_EQ(window->CurrentVerse(), 26136);
  EXPECT_TRUE(caretOnText()) << "the caret is drawn over the verse number";
  const struct {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  } moves[] = {{"Down (by verse)", Qt::Key_Down, Qt::NoModifier},
               {"Ctrl+Page Down", Qt::Key_PageDown, Qt::ControlModifier},
               {"Up (by verse)", Qt::Key_Up, Qt::NoModifier},
               {"Page Down", Qt::Key_PageDown, Qt::NoModifier}};
  // Each key starts from where the one before left the window. After each, the verse at the caret
  // must be the one at the top, so commands act on the verse the reader moved to.
  for (const auto& move : moves) {
    QKeyEvent down(QEvent::KeyPress, move.key, move.modifiers);
    QApplication::sendEvent(window->MWPBox, &down);
    QApplication::processEvents();
    EXPECT_EQ(window->CurrentVerse(), box.GetScrollBarPosition())
        << move.what << ": the caret is not in the top verse";
    EXPECT_TRUE(caretOnText()) << move.what;
  }
}

// A window taken over by another kind of list (a search reusing a
// cross-reference window) shows the icon of what it shows now, and its own
// again when the reader goes back.
TEST_F(SyncKjv, AReusedWindowShowsTheIconOfItsNewKind) {
  main.FTilingMode = 8;
  main.FOpenNewWindow = false;
  // Loads the expected icon into a scratch widget with the program's own loader. Icons have no
  // comparison of their own, so they are compared as 16 by 16 images.
  const auto iconOf = [](TChildType kind) {
    QWidget model;
    LoadChildFormIcon(&model, kind, VSN);
    return model.windowIcon().pixmap(16, 16).toImage();
  };
  // Without this the later checks would prove nothing: if both kinds had the same picture, a
  // window that kept its old icon would pass.
  ASSERT_NE(iconOf(ctXRF), iconOf(ctSCH));
  TMdiChild* references =
      TB_Xref(nullptr, {2, 10, 11}, 0, 11, 0, {}, false, false, QStringLiteral("Ge 1:11"));
  ASSERT_NE(references, nullptr);
  EXPECT_EQ(references->windowIcon().pixmap(16, 16).toImage(), iconOf(ctXRF));
  // The search window takes its verses from this global list, so it must be set before TB_Srch.
  // The first element is the count: two verses, 5 and 6.
  CurrentVerseList = {2, 5, 6};
  TMdiChild* search = TB_Srch(nullptr, VSN, 0, 0, false);
  ASSERT_EQ(search, references) << "the search takes over the cross-reference window";
  EXPECT_EQ(search->FormId, ctSCH);
  EXPECT_EQ(search->windowIcon().pixmap(16, 16).toImage(), iconOf(ctSCH));
  // Going back must restore the kind and the icon together, not just the list.
  search->FormHistory();
  EXPECT_EQ(search->FormId, ctXRF);
  EXPECT_EQ(search->windowIcon().pixmap(16, 16).toImage(), iconOf(ctXRF));
  // Emptied again because the list is shared with other tests in the program.
  CurrentVerseList = EmptyVerseList();
}

// A cross-reference window that another verse's list takes over names the
// new list's title at once, and going back names the first verse again.
TEST_F(SyncKjv, AReusedCrossReferenceWindowNamesTheVerseOfItsList) {
  main.FTilingMode = 8;
  main.FOpenNewWindow = false;
  TMdiChild* first = TB_Xref(nullptr, {2, 10, 12}, 0, 11, 0, {}, false, false, QStringLiteral("First list"));
  ASSERT_NE(first, nullptr);
  TMdiChild* second =
      TB_Xref(nullptr, {2, 30, 31}, 0, 25, 0, {}, false, false, QStringLiteral("Second list"));
  // The same pointer shows that the window was reused; otherwise the caption check would only look
  // at a newly made window.
  ASSERT_EQ(second, first) << "the list takes over the cross-reference window";
  EXPECT_TRUE(second->ChildCaption.contains(QStringLiteral("<Second list>")))
      << second->ChildCaption.toStdString();
  second->FormHistory();
  // One step back brings three things together again: the list, the verse it belongs to and the
  // title in the caption. If one stayed behind, the window would name a verse whose references it
  // does not show.
  EXPECT_EQ(second->VerseList, (TVerseListArray{2, 10, 12}));
  EXPECT_EQ(second->XrefVerseNo, 11);
  EXPECT_TRUE(second->ChildCaption.contains(QStringLiteral("<First list>")))
      << second->ChildCaption.toStdString();
}

TEST_F(SyncKjv, KeysReachTheTextControlFirstAndThenThePassageDriver) {
  main.FTilingMode = 8;
  TMdiChild* window = TB_Text(nullptr, 1, 0, {}, 0);
  ASSERT_NE(window, nullptr);
  window->SetBounds(100, 100, 640, 360);
  window->show();
  QApplication::processEvents();
  QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
  QApplication::sendEvent(window->MWPBox, &pageDown);
  const int32_t top = window->MWPBox->GetScrollBarPosition();
  EXPECT_GT(top, 1) << "the control pages";
  // The window exchanges plain and Ctrl arrows: Ctrl+Right is the
  // control's step through the text (the Next item's short cut does not
  // take it first), and Right, which the control leaves, moves the passage
  // a verse on.
  QKeyEvent caretStep(QEvent::KeyPress, Qt::Key_Right, Qt::ControlModifier);
  QApplication::sendEvent(window->MWPBox, &caretStep);
  // NoteNmbr equal to the top verse tells two things: paging had already carried the window's
  // verse along, and the caret step did not move it on.
  EXPECT_EQ(window->NoteNmbr, top) << "Ctrl+Right left the verse";
  QKeyEvent nextVerse(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
  QApplication::sendEvent(window->MWPBox, &nextVerse);
  EXPECT_EQ(window->NoteNmbr, top + 1) << "Right, which the control leaves, moves the passage a verse on";
}

}  // namespace
