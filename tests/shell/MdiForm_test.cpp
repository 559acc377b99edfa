// The main window alone (phase 2 does not run): its layout rules, the text
// windows it moves with itself, and the keys it sees first.
#include "shell/MdiForm.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <csignal>

#include "core/StrngLst.h"
#include "core/WinSys.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/Tiling.h"
#include "editor/BasicEdGui.h"
#include "editor/MBCntrlGui.h"
#include "platform/MediaPlayer.h"
#include "platform/TerminationSignals.h"
#include "shell/Configur.h"
#include "shell/Desktop.h"
#include "shell/MainMenu.h"
#include "shell/Qel.h"
#include "shell/WindowMenu.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/SeamGuard.h"

namespace {

class MdiFormTest : public ::testing::Test {
 protected:
  MdiFormTest() : main_(new TMdiForm(nullptr, false)) {}
  ~MdiFormTest() override {
    SetAudioInterrupt(nullptr);
    delete main_;
  }
  void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }

  UserFolderFixture folders_;
  TMdiForm* main_;
};

TEST_F(MdiFormTest, RememberedSizesFollowTheWindowOnceStartedAndNotBeforeTheLayout) {
  main_->setGeometry(0, 0, 700, 500);
  main_->show();
  Settle();
  const struct {
    int editorWidth;
    int scaled;
  } cases[] = {{600, 300}, {-1, 500}, {1200, 500}};  // out-of-range values are first clamped to the reference
  for (const auto& c : cases) {
    main_->FLayoutReady = true;
    main_->FStarted = true;
    main_->resize(1000, 800);
    Settle();
    main_->FReferenceWidth = 1000;
    main_->FReferenceHeight = 800;
    main_->FEditor.FEditorWidth = c.editorWidth;
    main_->resize(500, 400);
    Settle();
    EXPECT_EQ(main_->FEditor.FEditorWidth, c.scaled) << c.editorWidth;
    EXPECT_EQ(main_->FReferenceWidth, 500);
  }
  main_->FLayoutReady = false;
  main_->FEditor.FEditorWidth = 600;
  main_->resize(300, 300);
  Settle();
  EXPECT_EQ(main_->FEditor.FEditorWidth, 600) << "nothing happens before the layout";
}

TEST_F(MdiFormTest, OwnedTextWindowsMoveWithTheMainWindowOnceItIsReady) {
  main_->setGeometry(100, 100, 600, 400);
  main_->show();
  auto* text = new QWidget(main_, Qt::Window);
  text->setGeometry(200, 200, 300, 200);
  text->show();
  // A text window is a dialog by its base and moves all the same.
  TMdiChild* window = MdiMake(main_, ctVSN, wsNormal, QRect(250, 220, 300, 200), VSN, 0);
  ASSERT_NE(window, nullptr);
  window->show();
  Settle();
  const QPoint start = text->pos();
  const QPoint windowStart = window->pos();
  main_->NoteOwnPlace();
  main_->move(main_->x() + 30, main_->y() - 20);  // before the window is ready: nothing follows
  Settle();
  EXPECT_EQ(text->pos(), start);
  main_->FReady = true;
  main_->NoteOwnPlace();
  main_->move(main_->x() + 30, main_->y() - 20);
  Settle();
  EXPECT_EQ(text->pos(), start + QPoint(30, -20));
  EXPECT_EQ(window->pos(), windowStart + QPoint(30, -20));
  MdiCloseAll();
}

// The reader's resize comes from the window system (a spontaneous event);
// resizing the window's handle is how the offscreen platform gives one.
class MdiFormResizeTest : public MdiFormTest {
 protected:
  void StartAt(const QSize& size) {
    main_->setGeometry(100, 100, size.width(), size.height());
    main_->show();
    main_->FLayoutReady = true;
    main_->FStarted = true;
    main_->FReady = true;
    main_->FormResize();
    Settle();
  }
  void ReaderResize(const QSize& size) {
    main_->windowHandle()->resize(size);
    Settle();
  }
  static bool InsideArea(TMdiChild* window) { return GetWindowChildSize().contains(ChildBounds(window)); }
};

TEST_F(MdiFormResizeTest, OnlyTheReadersResizeAfterTheStartTilesTheTextWindows) {
  const QSize large(1000, 800);
  const QSize small(500, 400);
  StartAt(large);
  TMdiChild* window = MdiMake(main_, ctVSN, wsNormal, main_->ChildArea(), VSN, 0);
  ASSERT_NE(window, nullptr);
  window->show();
  main_->FTilingMode = 3;
  const struct {
    const char* what;
    bool reader;
    bool ready;
    bool loading;
    bool tiled;
  } cases[] = {
      {"the reader's resize once started", true, true, false, true},
      {"the program's own resize", false, true, false, false},
      {"a resize during the start", true, false, false, false},
      {"a resize during a desktop load", true, true, true, false},
  };
  for (const auto& c : cases) {
    main_->FReady = true;
    main_->resize(large);
    TileWindow();
    Settle();
    const QRect before = ChildBounds(window);
    main_->FReady = c.ready;
    SetDesktopLoading(c.loading);
    if (c.reader) {
      ReaderResize(small);
    } else {
      main_->resize(small);
    }
    SetDesktopLoading(false);
    Settle();
    ASSERT_EQ(main_->size(), small) << c.what;
    EXPECT_EQ(InsideArea(window), c.tiled) << c.what;
    if (!c.tiled) {
      EXPECT_EQ(ChildBounds(window), before) << c.what;
    }
  }
  MdiCloseAll();
}

// In the default layout the stored band may be higher than a smaller area:
// the notes windows below it went off the screen. This tiling fits them in,
// and the stored band comes back when the area grows again.
TEST_F(MdiFormResizeTest, TheDefaultLayoutKeepsItsNotesInASmallerAreaAndItsStoredBand) {
  StartAt(QSize(1000, 800));
  main_->FTilingMode = 8;
  TMdiChild* passage = MdiMake(main_, ctVSN, wsNormal, main_->ChildArea(), VSN, 0);
  TMdiChild* notes = MdiMake(main_, ctNTS, wsNormal, main_->ChildArea(), NTS, 0);
  ASSERT_NE(passage, nullptr);
  ASSERT_NE(notes, nullptr);
  // Live windows, whose resizes a reader's would set the layout from.
  passage->MwpCntrl.Enabled = 1;
  notes->MwpCntrl.Enabled = 1;
  passage->show();
  notes->show();
  const int band = GetWindowChildSize().height() * 3 / 4;
  main_->FTileSizes.FDefaultHeight = band;
  TileWindow();
  Settle();
  ReaderResize(QSize(500, 400));
  EXPECT_TRUE(InsideArea(passage));
  EXPECT_TRUE(InsideArea(notes));
  EXPECT_GT(ChildBounds(notes).height(), 0);
  EXPECT_EQ(main_->FTileSizes.FDefaultHeight, band);
  ReaderResize(QSize(1000, 800));
  EXPECT_EQ(ChildBounds(notes).top(), GetWindowChildSize().top() + band);
  MdiCloseAll();
}

TEST_F(MdiFormTest, MinimisingTheMainWindowHidesItsTextWindowsAndRestoringShowsThem) {
  main_->setGeometry(100, 100, 600, 400);
  main_->show();
  main_->FReady = true;
  TMdiChild* window = MdiMake(main_, ctVSN, wsNormal, QRect(0, 0, 300, 200), VSN, 0);
  ASSERT_NE(window, nullptr);
  window->show();
  Settle();
  main_->showMinimized();
  Settle();
  EXPECT_FALSE(window->isVisible());
  main_->showNormal();
  Settle();
  EXPECT_TRUE(window->isVisible());
  MdiCloseAll();
}

TEST_F(MdiFormTest, TextWindowsLieInTheClientAreaBetweenToolBarAndStatusLine) {
  main_->setGeometry(100, 100, 600, 400);
  main_->show();
  main_->FLayoutReady = true;
  main_->FormResize();
  Settle();
  const QRect client(main_->centralWidget()->mapToGlobal(QPoint(0, 0)), main_->centralWidget()->size());
  const QRect area = main_->ChildArea();
  EXPECT_EQ(area.top(), client.top() + main_->ToolBarArea()->height());
  EXPECT_EQ(area.bottom(), client.bottom() - main_->StatusArea()->height() - 5);
  EXPECT_EQ(area.width(), client.width());
}

TEST_F(MdiFormTest, APlainKeyIsTakenOnlyWhenItStoppedAReading) {
  main_->show();
  main_->activateWindow();
  // The tool bar's buttons show once the bar is laid out.
  main_->FLayoutReady = true;
  main_->FormResize();
  QToolButton* button = main_->ToolBarArea()->findChild<QToolButton*>(QStringLiteral("UserButton0"));
  ASSERT_NE(button, nullptr);
  button->setFocus();
  Settle();
  ASSERT_EQ(QApplication::focusWidget(), button);
  bool reading = false;
  int interrupts = 0;
  SetAudioInterrupt([&](const QString&) {
    ++interrupts;
    const bool stopped = reading;
    reading = false;
    return stopped;
  });
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(button, &down);  // no reading: the key goes on to the button
  EXPECT_EQ(interrupts, 1);
  reading = true;
  button->setFocus();  // the arrow key may have moved it
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
  EXPECT_TRUE(QApplication::sendEvent(button, &space));  // taken by the main window
  EXPECT_EQ(interrupts, 2);
  int clicks = 0;
  QObject::connect(button, &QToolButton::clicked, [&clicks]() { ++clicks; });
  button->setFocus();
  QKeyEvent ctrlF1(QEvent::KeyPress, Qt::Key_F1, Qt::ControlModifier);
  QApplication::sendEvent(button, &ctrlF1);
  EXPECT_EQ(clicks, 1) << "Ctrl+F1 runs the first tool bar button";
}

TEST_F(MdiFormTest, TheFirstCloseWhileAnEditorIsOpenIsRefusedTheSecondGoesThrough) {
  main_->show();
  int broughtForward = 0;
  SetCloseGuard({nullptr, [] { return true; }, [&broughtForward] { ++broughtForward; }, nullptr});
  EXPECT_FALSE(main_->close());
  EXPECT_TRUE(main_->isVisible());
  EXPECT_EQ(broughtForward, 1);
  EXPECT_EQ(folders_.errors.boxes.shown.size(), 1u) << "message 153: close the editor first";
  EXPECT_TRUE(main_->close());
  SetCloseGuard({});
}

// Asked to end from outside nobody may be there to close again: the guard
// refuses nothing. When an editor cannot keep its text the program stays
// and is as before the request: its next close is guarded again.
TEST_F(MdiFormTest, AskedToEndTheGuardRefusesNothingUnlessAnEditorCouldNotKeepItsText) {
  main_->show();
  Platform::InstallTerminationRequest([] {});
  bool kept = false;
  int editorCloses = 0;
  SetCloseGuard({nullptr, [] { return true; }, nullptr,
                 [&] {
                   ++editorCloses;
                   return kept;
                 }});
  ::raise(SIGTERM);
  EXPECT_FALSE(main_->close());
  EXPECT_EQ(editorCloses, 1) << "the editors were asked to close at once";
  EXPECT_TRUE(folders_.errors.boxes.shown.empty()) << "message 153 with nobody to answer";
  EXPECT_FALSE(Platform::TerminationRequested());
  EXPECT_FALSE(main_->close());
  EXPECT_EQ(folders_.errors.boxes.shown.size(), 1u) << "guarded again: message 153";

  ::raise(SIGTERM);
  kept = true;
  EXPECT_TRUE(main_->close());
  Platform::InstallTerminationRequest(nullptr);
  SetCloseGuard({});
}

// Closing the program while a verse plays: the first close is refused, the
// second goes through and ends the play, whose wait then returns.
TEST_F(MdiFormTest, ACloseWhileAVersePlaysIsRefusedOnceAndTheNextEndsThePlay) {
  main_->show();
  Platform::MemoryMediaPlayer player;
  Platform::ScopedMediaPlayer installed(&player);
  bool playing = false;
  SetCloseGuard({[&playing] { return playing; }, nullptr, nullptr, nullptr});
  std::vector<bool> closes;
  player.step = 10;
  player.duringPlay = [&] {
    if (closes.size() < 2) closes.push_back(main_->close());
  };
  playing = true;
  EXPECT_TRUE(player.PlayStretch(0, 60000));
  playing = false;
  EXPECT_EQ(closes, (std::vector<bool>{false, true}));
  EXPECT_TRUE(player.stopped);
  EXPECT_LT(player.position, 60000) << "the play ended with the program";
  SetCloseGuard({});
}

TEST_F(MdiFormTest, AWindowClosedBeforeItsStartDoesNotStart) {
  delete main_;
  main_ = new TMdiForm(nullptr, true);
  // The start's first step deletes the editor's reopen list.
  const QString reopenList = UDPath + QStringLiteral("AutoEdit.Lst");
  ASSERT_TRUE(FileCreateCaseSensitiveFileName(reopenList));
  main_->show();
  EXPECT_TRUE(main_->close()) << "closed before the event loop ran the start";
  Settle();
  EXPECT_FALSE(main_->FStarted);
  EXPECT_TRUE(File_Exists(reopenList)) << "the start ran after the shutdown";
}

TEST_F(MdiFormTest, TheQuitAClosedWindowAskedForGoesWithTheWindow) {
  main_->show();
  ASSERT_TRUE(main_->close());
  delete main_;
  main_ = nullptr;
  QTimer::singleShot(50, qApp, [] { QCoreApplication::exit(7); });
  EXPECT_EQ(QApplication::exec(), 7) << "the next event loop runs to its own end";
}

TEST_F(MdiFormTest, TheWindowMenuListsTheOpenTextWindowsAndAChosenEntryComesBackNormal) {
  main_->setGeometry(100, 100, 600, 400);
  main_->show();
  TWindowMenu& menu = *main_->WindowMenu();
  EXPECT_FALSE(menu.ListSeparator()->isVisible());
  TMdiChild* first = MdiMake(main_, ctVSN, wsNormal, QRect(0, 0, 300, 200), VSN, 0);
  TMdiChild* second = MdiMake(main_, ctVSN, wsNormal, QRect(0, 0, 300, 200), VSN, 0);
  ASSERT_TRUE(first != nullptr && second != nullptr);
  EXPECT_EQ(menu.Count(), 2);
  EXPECT_TRUE(menu.ListSeparator()->isVisible());
  main_->WindowListUpdate(first, QStringLiteral("Notes & Comments <Ge 1:1>"));
  ASSERT_NE(menu.EntryOf(first), nullptr);
  EXPECT_EQ(menu.EntryOf(first)->text(), QStringLiteral("Notes && Comments <Ge 1:1>")) << "no accelerator";

  second->show();
  second->showMinimized();
  Settle();
  menu.EntryOf(second)->trigger();
  Settle();
  EXPECT_FALSE(second->isMinimized());
  EXPECT_EQ(GetActiveChild(), second);

  QWidget stranger;
  main_->WindowListDelete(&stranger);  // not listed: nothing changes
  EXPECT_EQ(menu.Count(), 2);
  first->close();
  Settle();
  EXPECT_EQ(menu.Count(), 1);
  EXPECT_TRUE(menu.ListSeparator()->isVisible()) << "one window is still listed";
  second->close();
  Settle();
  EXPECT_EQ(menu.Count(), 0);
  EXPECT_FALSE(menu.ListSeparator()->isVisible());
}

TEST_F(MdiFormTest, TheWindowMenuChecksAreTheSettingsTheTextWindowsRead) {
  TWindowMenu& menu = *main_->WindowMenu();
  menu.SynchroniseScrollingItem()->trigger();
  EXPECT_TRUE(main_->FSyncScrolling);
  main_->SetSyncScrolling(false);  // as synchronised scrolling does for its round
  EXPECT_FALSE(menu.SynchroniseScrollingItem()->isChecked());
  menu.OpenNewWindowItem()->trigger();
  EXPECT_TRUE(main_->FOpenNewWindow);
  main_->SetNewWindowFlg(false);
  EXPECT_FALSE(menu.OpenNewWindowItem()->isChecked());
}

TEST_F(MdiFormTest, APlainKeyOrALeftClickStopsAReadingInTheTextWindows) {
  // The main window's own interrupt, not a test's: it asks the text windows.
  main_->show();
  main_->activateWindow();
  TMdiChild* window = MdiMake(main_, ctVSN, wsNormal, QRect(0, 0, 300, 200), VSN, 0);
  ASSERT_NE(window, nullptr);
  main_->FLayoutReady = true;
  main_->FormResize();
  QToolButton* button = main_->ToolBarArea()->findChild<QToolButton*>(QStringLiteral("UserButton0"));
  ASSERT_NE(button, nullptr);
  button->setFocus();
  Settle();
  ASSERT_EQ(QApplication::focusWidget(), button);
  window->Audio.ReadingAloud = true;
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
  EXPECT_TRUE(QApplication::sendEvent(button, &space)) << "the key that stopped the reading is taken";
  EXPECT_TRUE(window->Audio.AudioInterrupt);
  window->Audio.ReadingAloud = false;
  window->Audio.AudioInterrupt = false;
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), button->mapToGlobal(QPointF(2, 2)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(button, &press);
  EXPECT_TRUE(window->Audio.AudioInterrupt) << "a left click asks every window to stop";
  MdiCloseAll();
}

TEST(MdiFormMdiMode, WithTheLegacyFlagTextWindowsAreChildrenOfTheMainWindowsArea) {
  UserFolderFixture folders;
  LegacyMdiApplication = true;
  SaveUserConfiguration();
  LegacyMdiApplication = false;  // the main window reads the flag itself
  auto* main = new TMdiForm(nullptr, false);
  main->setGeometry(100, 100, 600, 400);
  main->show();
  main->FLayoutReady = true;
  main->FReady = true;
  main->FormResize();
  ASSERT_TRUE(IsMdiApplication());
  ASSERT_NE(main->MdiClientArea(), nullptr);
  EXPECT_EQ(main->ChildArea().size(), main->MdiClientArea()->viewport()->size());
  TMdiChild* window = MdiMake(main, ctVSN, wsNormal, QRect(10, 10, 300, 200), VSN, 0);
  ASSERT_NE(window, nullptr);
  auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(main->MdiClientArea()->subWindowList().contains(frame));
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  // The area would put a window it takes in at a free spot in the size its
  // controls ask for: a desktop's window came back small and elsewhere.
  EXPECT_EQ(frame->geometry(), GetWindowChildSize()) << "the first window takes the area";
  TMdiChild* second = MdiMake(main, ctNTS, wsNormal, QRect(10, 10, 300, 200), NTS, 0);
  ASSERT_NE(second, nullptr);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_EQ(ChildFrame(second)->geometry(), QRect(10, 10, 300, 200))
      << "a window keeps the bounds it was made with";
  EXPECT_EQ(ChildBounds(second), QRect(10, 10, 300, 200));
  const QPoint inside = frame->pos();
  main->move(main->x() + 30, main->y() + 20);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_EQ(frame->pos(), inside) << "MDI children stay where they are in the area";
  // The cascade keeps the windows large (the area's own shrinks them to
  // what their controls ask for), each a caption below the one before.
  TileCascade();
  const QRect area = GetWindowChildSize();
  const int step = ChildCaptionStep(window);
  EXPECT_EQ(step, frame->height() - window->height());
  EXPECT_GT(step, 0);
  EXPECT_EQ(ChildBounds(window).topLeft(), area.topLeft());
  EXPECT_EQ(ChildBounds(second).topLeft(), area.topLeft() + QPoint(step, step));
  EXPECT_EQ(ChildBounds(second).size(), ChildBounds(window).size());
  EXPECT_GT(ChildBounds(window).width(), area.width() / 2);
  EXPECT_GT(ChildBounds(window).height(), area.height() / 2);
  MdiCloseAll();
  delete main;
  EXPECT_FALSE(IsMdiApplication());
  LegacyMdiApplication = false;
}

}  // namespace

// The editor's Update Old English modernises the text and marks it changed.
TEST_F(MdiFormTest, TheEditorsUpdateOldEnglishModernisesTheText) {
  TestSupport::ScopedSeamReset seams;
  InstallEditor();
  main_->show();
  const QString path = folders_.Root() + QStringLiteral("Old.txt");
  ASSERT_TRUE(SaveToFile({QStringLiteral("Thou hast it.")}, path));
  auto* editor = static_cast<TBasicEditor*>(TB_Edit(main_, 0, ntUndefined, -1, -1, path, QString(), 0, 0, 0));
  ASSERT_NE(editor, nullptr);
  QAction* item = editor->PopupItem(QStringLiteral("PopupUpdateOldEnglish"));
  editor->PopupMenuPopup();
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  EXPECT_EQ(editor->Lines(), QStringList{QStringLiteral("You* have* it.")});
  EXPECT_TRUE(editor->SaveRequired);
  EXPECT_TRUE(editor->TBSaveClick());
  editor->close();
  Settle();
  EXPECT_FALSE(IsBasicEditorActive());
}

// The program's own editor (shell/Qel.h InstallEditor): a changed note open
// when the program closes is asked about; a save that fails keeps both the
// editor and the program open; once saved the program closes.
TEST_F(MdiFormTest, ClosingTheProgramWithAChangedFileInTheEditorAsksAndLosesNothing) {
  TestSupport::ScopedSeamReset seams;
  InstallEditor();
  main_->show();
  const QString path = folders_.Root() + QStringLiteral("Notes.txt");
  ASSERT_TRUE(SaveToFile({QStringLiteral("before")}, path));
  auto* editor = static_cast<TBasicEditor*>(TB_Edit(main_, 0, ntUndefined, -1, -1, path, QString(), 0, 0, 0));
  ASSERT_NE(editor, nullptr);
  MemoSetLines(editor->MwpBox, {QStringLiteral("after")});
  for (const char* name : {"FileExit", "ToolsRestore", "DeskTopLoad"}) {
    EXPECT_FALSE(main_->MainMenu()->Item(QLatin1String(name))->isEnabled()) << name;
  }

  // The first close is refused (message 153) and brings the editor forward.
  EXPECT_FALSE(main_->close());
  EXPECT_EQ(folders_.errors.boxes.shown.size(), 1u);

  // The second asks about the change; the save fails: everything stays.
  SetSafeSaveHook([](TSaveStep step) {
    return step == TSaveStep::RenameNew ? TSaveStepAction::Fail : TSaveStepAction::Run;
  });
  folders_.errors.boxes.answers = {Platform::kAnswerYes};
  EXPECT_FALSE(main_->close());
  Settle();
  EXPECT_TRUE(main_->isVisible());
  ASSERT_TRUE(IsBasicEditorForm(editor));
  EXPECT_EQ(editor->Lines(), QStringList{QStringLiteral("after")});
  QStringList onDisk;
  ASSERT_TRUE(LoadFromFile(onDisk, path));
  EXPECT_EQ(onDisk, QStringList{QStringLiteral("before")});

  SetSafeSaveHook({});
  folders_.errors.boxes.answers = {Platform::kAnswerYes};
  EXPECT_TRUE(main_->close());
  Settle();
  EXPECT_FALSE(IsBasicEditorActive());
  ASSERT_TRUE(LoadFromFile(onDisk, path));
  EXPECT_EQ(onDisk, QStringList{QStringLiteral("after")});
}
