// The Quick Study panel on the main window (phase 2 does not run): its width
// and the text windows beside it, the Library page over a library module of
// a real note store, and the Favourites pages saving their choice.
#include "shell/Resource.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "core/Msgs.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/Tiling.h"
#include "display/WindowServices.h"
#include "modules/BibleCtl.h"
#include "modules/DLLNotes.h"
#include "modules/DictCtl.h"
#include "modules/DictLib.h"
#include "modules/NoteFiles.h"
#include "modules/NotesCtl.h"
#include "platform/Boxes.h"
#include "platform/UrlOpener.h"
#include "shell/Env.h"
#include "shell/LibCtl.h"
#include "shell/MainMenu.h"
#include "shell/MdiForm.h"
#include "shell/Qel.h"
#include "study/Dctnry.h"
#include "tests/modules/CatalogueFixture.h"
#include "tests/support/FakeNoteCatalogue.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ReaderNames.h"
#include "tests/support/TestSupport.h"

namespace {

class QuickStudyTest : public CatalogueTest {
 protected:
  void SetUp() override {
    BibleCtl = std::make_unique<TBibleCtl>();
    AddBible(*BibleCtl);
    AddBible(*BibleCtl, QStringLiteral("WEB"));
    DefaultVersion = 0;
    BibleCtl->SetModuleDefault(VSN, 0);
    ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
    InitialDLLNotes();
    main_ = new TMdiForm(nullptr, false);
    ASSERT_TRUE(main_->MainMenu()->MenuTitleLoad());
    Panel().ResourceFormCreate();
    main_->setGeometry(20, 20, 1000, 700);
    main_->FLayoutReady = true;
    main_->FStarted = true;
    main_->FReady = true;
    main_->show();
    main_->FormResize();
    Settle();
  }
  void TearDown() override {
    MdiCloseAll();
    delete main_;
    // The outlines are kept for the run by module and note: the next test's
    // library of the same name has other lines.
    ClearLibraryOutlines();
    NoteTextReset();
    FinalMsgs();
    FinalBibleCtl();
    AltVersions.clear();
  }
  TResources& Panel() { return *main_->Resources(); }
  static void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  QRect ClientOnScreen() const {
    return QRect(main_->centralWidget()->mapToGlobal(QPoint(0, 0)), main_->centralWidget()->size());
  }

  // A library module (a topic module whose index note is an outline) with a
  // second note its outline links to.
  void AddLibrary(const QString& abbreviation, QStringList outline) {
    TNoteControl record;
    InitializeNoteControl(record, abbreviation, mcLibraryIndex);
    record.Title = abbreviation + QStringLiteral(" Library");
    ASSERT_TRUE(BibleCtl->AddModuleFromNoteControlData(record, UDPath + abbreviation));
    ASSERT_TRUE(SaveNotesCtl(BibleCtl->GetModuleNoteControlFile(TPC), record));
    BibleCtl->SetModuleSelected(true);
    BibleCtl->EndAccess();
    const std::optional<TNoteModule> module = FindNoteModule(abbreviation);
    ASSERT_TRUE(module);
    if (outline.isEmpty()) return;  // a library whose index note is missing
    ASSERT_TRUE(NoteTextWrite(TPC, module->notePtr, 0, outline, QString(), false, true));
    QStringList work = {QStringLiteral("A work of the library.")};
    ASSERT_TRUE(NoteTextWrite(TPC, module->notePtr, 1, work, QString(), false, true));
  }

  TMdiForm* main_ = nullptr;
  TBibleCtlNoteCatalogue notes_;
  TestSupport::ScopedNoteCatalogue notesScope_{&notes_};
};

// With no library and no dictionary installed, the commands that would show
// them answer: a box says so and names the help page to read.
TEST_F(QuickStudyTest, WithNothingInstalledTheLibraryAndDictionaryCommandsSaySo) {
  WebHelpBaseAddress = QStringLiteral("https://help.example.org/");
  Platform::RecordingBoxes boxes;
  Platform::ScopedBoxSeam seam(&boxes);
  main_->RunCommand(QStringLiteral("ViewLibrary"));
  Settle();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Not Installed"));
  EXPECT_TRUE(
      boxes.shown[0].text.contains(QStringLiteral("https://help.example.org/source/html/helplibrary.htm")))
      << boxes.shown[0].text.toStdString();
  EXPECT_NE(boxes.shown[0].icon, Platform::BoxIcon::Error);

  ViewDictionary(ntUndefined, -1, -1, false);
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].caption, QStringLiteral("Not Installed"));
  EXPECT_TRUE(boxes.shown[1].text.contains(
      QStringLiteral("https://help.example.org/source/html/helpviewdictionary.htm")))
      << boxes.shown[1].text.toStdString();
  WebHelpBaseAddress.clear();
}

// No verse list yet and no bookmarks yet are ordinary states: they are told
// in an information box, not an error box.
TEST_F(QuickStudyTest, NoVerseListAndNoBookmarksYetAreNoErrors) {
  Platform::RecordingBoxes boxes;
  Platform::ScopedBoxSeam seam(&boxes);
  UserVerseList = EmptyVerseList();
  CurrentVerseList = EmptyVerseList();
  main_->RunCommand(QStringLiteral("ViewVerseList"));
  main_->FBookMarks.clear();
  main_->RunCommand(QStringLiteral("SearchBookMark"));
  Settle();
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Empty Verse List"));
  EXPECT_EQ(boxes.shown[1].caption, QStringLiteral("No Bookmarks"));
  for (const Platform::BoxRequest& box : boxes.shown) EXPECT_EQ(box.icon, Platform::BoxIcon::Information);
}

TEST_F(QuickStudyTest, ThePanelTakesAFifthOfTheClientAndTheWindowsGoBesideIt) {
  const int client = main_->centralWidget()->width();
  ASSERT_EQ(client, 1000);
  main_->FQuickStudyWidth = -300;
  main_->RunCommand(QStringLiteral("ViewLibrary"));
  Settle();
  ASSERT_TRUE(Panel().isVisible());
  EXPECT_EQ(main_->FQuickStudyWidth, 200) << "a fifth of the client, not the last width";
  EXPECT_TRUE(main_->MainMenu()->Item(QStringLiteral("WindowResourcesMenu"))->isChecked());
  EXPECT_EQ(Panel().PageControl()->currentWidget()->objectName(), QStringLiteral("ResourceLibraryPage"));
  EXPECT_EQ(main_->QuickStudyWidth(), Panel().width());
  EXPECT_EQ(main_->ChildArea().left(), ClientOnScreen().left() + Panel().width());
  EXPECT_EQ(main_->ChildArea().right(), ClientOnScreen().right());
  EXPECT_EQ(Panel().y(), main_->ToolBarArea()->height() + 2) << "below the tool bar";

  Panel().ResourceExpandContract();
  Settle();
  EXPECT_TRUE(Panel().IsResourceFormExpanded());
  EXPECT_EQ(main_->FQuickStudyWidth, 400);
  Panel().ResourceExpandContract();
  Settle();
  EXPECT_EQ(main_->FQuickStudyWidth, 200);

  main_->RunCommand(QStringLiteral("LibrarySelectionPreferences"));
  EXPECT_EQ(Panel().PageControl()->currentWidget()->objectName(), QStringLiteral("ResourceFavouritesPage"));

  EXPECT_TRUE(main_->ResourcesHide());
  Settle();
  EXPECT_FALSE(Panel().isVisible());
  EXPECT_EQ(main_->FQuickStudyWidth, -200) << "the width it comes back with";
  EXPECT_EQ(main_->ChildArea().left(), ClientOnScreen().left());
  EXPECT_FALSE(main_->ResourcesHide()) << "it was not shown";
}

// A desktop saved while the panel is widened keeps the panel's normal width:
// the panel goes back to it first, and the text windows with it.
TEST_F(QuickStudyTest, ADesktopSavedWithThePanelWidenedKeepsItsNormalWidth) {
  main_->FQuickStudyWidth = -300;
  main_->RunCommand(QStringLiteral("ViewLibrary"));
  Panel().ResourceExpandContract();
  Settle();
  ASSERT_TRUE(Panel().IsResourceFormExpanded());
  ASSERT_EQ(main_->FQuickStudyWidth, 400);

  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.path() + QStringLiteral("/Study.Dsk");
  EnvDeskTopSave(path);
  Settle();
  const QStringList lines = QString::fromUtf8(TestSupport::ReadAll(path)).split(QStringLiteral("\r\n"));
  EXPECT_TRUE(lines.contains(QStringLiteral("DictionaryWidth=200")))
      << lines.join(QLatin1Char('|')).toStdString();
  EXPECT_FALSE(Panel().IsResourceFormExpanded());
  EXPECT_EQ(main_->ChildArea().left(), ClientOnScreen().left() + Panel().width());
}

TEST_F(QuickStudyTest, InCustomCascadeAWindowKeepsItsPlaceInTheAreaBesideThePanel) {
  main_->FTilingMode = 7;
  const QRect area = main_->ChildArea();
  TMdiChild* window = MdiMake(main_, ctVSN, wsNormal, QRect(area.left(), area.top() + 10, 500, 300), VSN, 0);
  ASSERT_NE(window, nullptr);
  window->show();
  Settle();
  const QRect before = ChildBounds(window);
  ASSERT_EQ(before.left(), area.left());
  main_->ActivateResourcePanel();
  Settle();
  const int panel = main_->QuickStudyWidth();
  ASSERT_GT(panel, 0);
  EXPECT_EQ(ChildBounds(window).left(), area.left() + panel);
  EXPECT_EQ(ChildBounds(window).width(), before.width() * (1000 - panel) / 1000)
      << before.width() << " " << panel;
  EXPECT_EQ(ChildBounds(window).top(), before.top());
  (void)main_->ResourcesHide();
  Settle();
  EXPECT_EQ(ChildBounds(window).left(), before.left());
  EXPECT_NEAR(ChildBounds(window).width(), before.width(), 1);
}

TEST_F(QuickStudyTest, TheLibraryPageShowsTheOutlineAndOpensItsWorks) {
  AddLibrary(QStringLiteral("MyLib"), {QStringLiteral("$Library"), QStringLiteral(" Commentaries"),
                                       QStringLiteral("   Introduction \\\\==> MyLib 1\\\\"),
                                       QStringLiteral("   Gone \\\\==> NoModule 1\\\\"),
                                       QStringLiteral(" Empty heading"), QStringLiteral(" Another heading")});
  Panel().SelectLibraryPage();
  Settle();
  QTreeWidget* tree = Panel().LibraryItems();
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  QTreeWidgetItem* title = tree->topLevelItem(0);
  EXPECT_TRUE(title->text(0).startsWith(QStringLiteral("MyLib"))) << title->text(0).toStdString();
  ASSERT_GE(title->childCount(), 2);
  QTreeWidgetItem* heading = title->child(0);
  EXPECT_EQ(heading->text(0), QStringLiteral("Commentaries"));
  ASSERT_EQ(heading->childCount(), 1) << "the link to a missing module went";
  EXPECT_EQ(title->child(title->childCount() - 1)->text(0), QStringLiteral("Another heading"))
      << "the last line stays; the empty heading before it goes";

  tree->setCurrentItem(heading);
  const bool expanded = heading->isExpanded();
  Panel().LibraryItemOpen();
  EXPECT_NE(heading->isExpanded(), expanded) << "a heading opens or closes";
  Panel().LibraryItemOpen();
  EXPECT_EQ(heading->isExpanded(), expanded);

  tree->setCurrentItem(heading->child(0));
  const int windowsBefore = GetChildCount();
  Panel().LibraryItemOpen();
  Settle();
  EXPECT_EQ(GetChildCount(), windowsBefore + 1) << "the work opened in a notes window";
}

// A library note saved again (the editor, which hides the panel while it
// works, unloads the note's index on saving): the panel shown again lists
// the library as saved, not the outline it had built before.
TEST_F(QuickStudyTest, ALibraryNoteSavedAgainShowsAsSavedWhenThePanelComesBack) {
  AddLibrary(QStringLiteral("MyLib"), {QStringLiteral("$Library"), QStringLiteral(" Old heading"),
                                       QStringLiteral("   Introduction \\\\==> MyLib 1\\\\")});
  Panel().SelectLibraryPage();
  Settle();
  QTreeWidget* tree = Panel().LibraryItems();
  ASSERT_EQ(tree->findItems(QStringLiteral("Old heading"), Qt::MatchRecursive).size(), 1);

  ASSERT_TRUE(Panel().ResourcesHide());
  const std::optional<TNoteModule> module = FindNoteModule(QStringLiteral("MyLib"));
  ASSERT_TRUE(module);
  QStringList saved = {QStringLiteral("$Library"), QStringLiteral(" New heading"),
                       QStringLiteral("   Introduction \\\\==> MyLib 1\\\\")};
  ASSERT_TRUE(NoteTextWrite(TPC, module->notePtr, 0, saved, QString(), false, true));
  UnLoadDictionary(QStringLiteral("MyLib"), 0);
  Panel().ResourcesTurnOnOff();
  Settle();
  EXPECT_TRUE(tree->findItems(QStringLiteral("Old heading"), Qt::MatchRecursive).isEmpty());
  EXPECT_EQ(tree->findItems(QStringLiteral("New heading"), Qt::MatchRecursive).size(), 1);
}

// A library whose index note cannot be read shows nothing: the outline of
// the library shown before goes, so that none of its links is followed in
// the other library's name.
TEST_F(QuickStudyTest, ALibraryWhoseIndexCannotBeReadLeavesNoOtherLibraryShown) {
  AddLibrary(QStringLiteral("MyLib"), {QStringLiteral("$Library"), QStringLiteral(" Commentaries"),
                                       QStringLiteral("   Introduction \\\\==> MyLib 1\\\\")});
  AddLibrary(QStringLiteral("NoIndex"), {});
  QListWidget libraries;
  QTreeWidget tree;
  TLibraryView view{&libraries, &tree, -1};
  const std::optional<TNoteModule> shown = FindNoteModule(QStringLiteral("MyLib"));
  const std::optional<TNoteModule> missing = FindNoteModule(QStringLiteral("NoIndex"));
  ASSERT_TRUE(shown && missing);
  uint8_t kind = TPC;
  int32_t module = shown->notePtr;
  int32_t note = 0;
  ASSERT_TRUE(ShowLibrary(kind, module, note, view));
  ASSERT_GT(tree.topLevelItemCount(), 0);

  module = missing->notePtr;
  EXPECT_FALSE(ShowLibrary(kind, module, note, view));
  EXPECT_EQ(tree.topLevelItemCount(), 0);
}

// A double click, as the mouse gives it (press, release, double-click press,
// release), opens a work once and opens or closes a heading once; Enter on
// the current line does the same.
TEST_F(QuickStudyTest, ADoubleClickOrEnterInTheLibraryTreeOpensTheWorkOnce) {
  AddLibrary(QStringLiteral("MyLib"), {QStringLiteral("$Library"), QStringLiteral(" Commentaries"),
                                       QStringLiteral("   Introduction \\\\==> MyLib 1\\\\")});
  Panel().SelectLibraryPage();
  Settle();
  QTreeWidget* tree = Panel().LibraryItems();
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  QTreeWidgetItem* heading = tree->topLevelItem(0)->child(0);
  ASSERT_NE(heading, nullptr);
  heading->setExpanded(true);
  Settle();
  QTreeWidgetItem* work = heading->child(0);
  ASSERT_NE(work, nullptr);
  const auto doubleClick = [tree](QTreeWidgetItem* item) {
    tree->scrollToItem(item);
    const QPointF at = tree->visualItemRect(item).center();
    const QPointF global = tree->viewport()->mapToGlobal(at);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
      const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
      QMouseEvent event(type, at, global, Qt::LeftButton, held, Qt::NoModifier);
      QApplication::sendEvent(tree->viewport(), &event);
    }
    Settle();
  };

  const int windowsBefore = GetChildCount();
  doubleClick(work);
  EXPECT_EQ(GetChildCount(), windowsBefore + 1) << "the work opened once";
  MdiCloseAll();
  Settle();

  doubleClick(heading);
  EXPECT_FALSE(heading->isExpanded()) << "the heading closed";
  doubleClick(heading);
  EXPECT_TRUE(heading->isExpanded()) << "the heading opened again";

  tree->setFocus();
  tree->setCurrentItem(work);
  const int windowsNow = GetChildCount();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(tree, &enter);
  Settle();
  EXPECT_EQ(GetChildCount(), windowsNow + 1) << "Enter opened the work";
}

// The library routines the dictionary viewer's library mode drives, as the
// program's start installs them, for the length of a test.
struct LibraryRoutinesInstalled {
  LibraryRoutinesInstalled() { InstallLibraryRoutines({ShowLibrary, ShowLibraryForModule, LibraryExec}); }
  ~LibraryRoutinesInstalled() { InstallLibraryRoutines({}); }
};

// With program-style tiling the Library command lists every selected
// library in the dictionary viewer: a heading opens in the outline, a title
// with a link opens its work and closes the viewer. A library asked for
// alone takes the whole window under its own title.
TEST_F(QuickStudyTest, TheOlderLibraryCommandShowsTheLibrariesInTheDictionaryViewer) {
  const LibraryRoutinesInstalled routines;
  AddLibrary(QStringLiteral("MyLib"), {QStringLiteral("$Library"), QStringLiteral(" Commentaries"),
                                       QStringLiteral("   Introduction \\\\==> MyLib 1\\\\")});
  AddLibrary(QStringLiteral("TwoLib"), {QStringLiteral("$Library"), QStringLiteral(" Sermons"),
                                        QStringLiteral("   First \\\\==> TwoLib 1\\\\")});
  main_->FTilingMode = 5;
  const int windowsBefore = GetChildCount();
  bool shown = false;
  TestSupport::WhenModal([&](QWidget* modal) {
    auto* viewer = dynamic_cast<TViewDictionary*>(modal);
    ASSERT_NE(viewer, nullptr);
    shown = true;
    EXPECT_TRUE(viewer->LibraryMode());
    EXPECT_TRUE(viewer->LibraryItems()->isVisible());
    EXPECT_FALSE(viewer->DictionaryItems()->isVisible());
    EXPECT_FALSE(viewer->DictionaryEntry()->isVisible());
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Library"));
    QListWidget* libraries = viewer->Dictionaries();
    ASSERT_EQ(libraries->count(), 2);
    EXPECT_TRUE(libraries->isVisible());
    const QList<QListWidgetItem*> mine = libraries->findItems(QStringLiteral("MyLib"), Qt::MatchStartsWith);
    ASSERT_EQ(mine.size(), 1);
    libraries->setCurrentItem(mine.front());
    Q_EMIT libraries->itemClicked(mine.front());
    QTreeWidget* tree = viewer->LibraryItems();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_TRUE(tree->topLevelItem(0)->text(0).startsWith(QStringLiteral("MyLib")));
    ASSERT_GE(tree->topLevelItem(0)->childCount(), 1);
    QTreeWidgetItem* heading = tree->topLevelItem(0)->child(0);
    tree->setCurrentItem(heading);
    const bool expanded = heading->isExpanded();
    viewer->CmdOKClick();
    EXPECT_NE(heading->isExpanded(), expanded) << "a heading opens or closes";
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_TRUE(viewer->grab().save(TestSupport::OutputDir(QStringLiteral("shell")) +
                                    QStringLiteral("/LibraryViewer.png")));
    ASSERT_EQ(heading->childCount(), 1);
    tree->setCurrentItem(heading->child(0));
    viewer->CmdOKClick();
    EXPECT_FALSE(viewer->isVisible()) << "the work opened: the viewer closes";
  });
  main_->RunCommand(QStringLiteral("LibraryIndicies"));
  Settle();
  EXPECT_TRUE(shown);
  EXPECT_EQ(GetChildCount(), windowsBefore + 1) << "the work opened in a notes window";

  const std::optional<TNoteModule> two = FindNoteModule(QStringLiteral("TwoLib"));
  ASSERT_TRUE(two);
  shown = false;
  TestSupport::WhenModal([&](QWidget* modal) {
    auto* viewer = dynamic_cast<TViewDictionary*>(modal);
    ASSERT_NE(viewer, nullptr);
    shown = true;
    EXPECT_FALSE(viewer->Dictionaries()->isVisible()) << "one library: no list of them";
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("TwoLib - TwoLib Library"));
    EXPECT_GT(viewer->LibraryItems()->height(), 260) << "the outline takes the list's place";
    viewer->reject();
  });
  ViewDictionary(TPC, two->notePtr, -1, true);
  EXPECT_TRUE(shown);
}

// A library edited from the viewer in library mode: once the editor has
// closed, the viewer's return brings back the library it showed.
TEST_F(QuickStudyTest, TheViewersReturnAfterAnEditBringsTheLibraryBack) {
  const LibraryRoutinesInstalled routines;
  InstallDictionaryReturn();
  AddLibrary(QStringLiteral("TwoLib"), {QStringLiteral("$Library"), QStringLiteral(" Sermons"),
                                        QStringLiteral("   First \\\\==> TwoLib 1\\\\")});
  const std::optional<TNoteModule> two = FindNoteModule(QStringLiteral("TwoLib"));
  ASSERT_TRUE(two);
  TestSupport::WhenModal([](QWidget* modal) { modal->close(); });
  ViewDictionary(TPC, two->notePtr, -1, true);
  bool back = false;
  TestSupport::WhenModal([&](QWidget* modal) {
    auto* viewer = dynamic_cast<TViewDictionary*>(modal);
    ASSERT_NE(viewer, nullptr);
    back = true;
    EXPECT_TRUE(viewer->LibraryMode());
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("TwoLib - TwoLib Library"));
    viewer->reject();
  });
  ReturnToDictionary(nullptr);
  Settle();
  EXPECT_TRUE(back);
  SetReturnToDictionary({});
}

// A library's titles may name documents: only an existing document of the
// library's own folder or of the program's opens, and only after asking;
// one elsewhere, or a program, is refused.
TEST_F(QuickStudyTest, ALibraryOpensOnlyDocumentsOfItsOwnOrTheProgramsFolders) {
  Add(*BibleCtl, QStringLiteral("Docs"), mcDocument, UDPath + QStringLiteral("Docs"));
  const QString own = Folder(QStringLiteral("User/MyLib"));
  const QString outside = Folder(QStringLiteral("Outside"));
  for (const QString& file : {own + QStringLiteral("Guide.pdf"), outside + QStringLiteral("Secret.pdf"),
                              own + QStringLiteral("Setup.exe")}) {
    QFile made(file);
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.write("x");
  }
  AddLibrary(QStringLiteral("MyLib"),
             {QStringLiteral("$Library"), QStringLiteral(" Documents"),
              QStringLiteral("   Guide \\\\==> Docs Guide.pdf\\\\"),
              QStringLiteral("   Secret \\\\==> Docs ") + outside + QStringLiteral("Secret.pdf\\\\"),
              QStringLiteral("   Setup \\\\==> Docs Setup.exe\\\\")});
  Panel().SelectLibraryPage();
  Settle();
  QTreeWidget* tree = Panel().LibraryItems();
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  ASSERT_GE(tree->topLevelItem(0)->childCount(), 1);
  QTreeWidgetItem* heading = tree->topLevelItem(0)->child(0);
  ASSERT_EQ(heading->childCount(), 3);

  Platform::RecordingUrlOpener urls;
  Platform::InstallUrlOpener(&urls);
  const struct {
    int title;
    int answer;
    bool opens;
  } cases[] = {{0, Platform::kAnswerNo, false},
               {0, Platform::kAnswerYes, true},
               {1, Platform::kAnswerYes, false},
               {2, Platform::kAnswerYes, false}};
  for (const auto& c : cases) {
    Platform::RecordingBoxes boxes;
    boxes.answers = {c.answer};
    Platform::ScopedBoxSeam seam(&boxes);
    urls.opened.clear();
    tree->setCurrentItem(heading->child(c.title));
    Panel().LibraryItemOpen();
    Settle();
    const std::string name = heading->child(c.title)->text(0).toStdString();
    EXPECT_EQ(urls.opened.size(), c.opens ? 1u : 0u) << name;
    EXPECT_EQ(boxes.shown.size(), 1u) << name << ": one question or one refusal";
    if (c.opens && !urls.opened.empty()) {
      EXPECT_EQ(urls.opened[0].toLocalFile(), own + QStringLiteral("Guide.pdf"));
    }
  }
  Platform::InstallUrlOpener(nullptr);
}

// A library a text window asks for (the notes opener given a library's
// index note, a window's Library command) opens in the dictionary viewer's
// library mode, one look-up further; Exit walks back to the library shown
// before, its title opened there in sight, and then closes the viewer.
TEST_F(QuickStudyTest, LibrariesAskedForByTextWindowsAreLookUpsExitWalksBack) {
  const ScopedWindowServices services(WindowServices());
  InstallStudyCommands();
  AddLibrary(QStringLiteral("MyLib"), {QStringLiteral("$Library"), QStringLiteral(" Commentaries"),
                                       QStringLiteral("   Introduction \\\\==> MyLib 1\\\\")});
  AddLibrary(QStringLiteral("TwoLib"), {QStringLiteral("$Library"), QStringLiteral(" Sermons"),
                                        QStringLiteral("   First \\\\==> TwoLib 1\\\\")});
  main_->FTilingMode = 5;
  TMdiChild* passage = MdiMake(main_, ctVSN, wsNormal, main_->ChildArea(), VSN, 0);
  ASSERT_NE(passage, nullptr);
  int windows = GetChildCount();

  // The window's Library command: every library; MyLib's introduction opens.
  bool shown = false;
  TestSupport::WhenModal([&](QWidget* modal) {
    auto* viewer = dynamic_cast<TViewDictionary*>(modal);
    ASSERT_NE(viewer, nullptr);
    shown = true;
    EXPECT_TRUE(viewer->LibraryMode());
    const QList<QListWidgetItem*> mine =
        viewer->Dictionaries()->findItems(QStringLiteral("MyLib"), Qt::MatchStartsWith);
    ASSERT_EQ(mine.size(), 1);
    viewer->Dictionaries()->setCurrentItem(mine.front());
    Q_EMIT viewer->Dictionaries()->itemClicked(mine.front());
    const QList<QTreeWidgetItem*> titles = viewer->LibraryItems()->findItems(
        QStringLiteral("Introduction"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(titles.size(), 1);
    viewer->LibraryItems()->setCurrentItem(titles.front());
    viewer->CmdOKClick();
    EXPECT_FALSE(viewer->isVisible());
  });
  passage->PopMenuItemClick(PopMenuLibrary);
  Settle();
  ASSERT_TRUE(shown);
  EXPECT_EQ(GetChildCount(), ++windows) << "the introduction opened";

  // The notes opener given TwoLib's index note.
  const std::optional<TNoteModule> two = FindNoteModule(QStringLiteral("TwoLib"));
  ASSERT_TRUE(two);
  int32_t indexNote = -1;
  {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    ASSERT_TRUE(BibleCtl->FindModuleType(TPC, two->notePtr));
    indexNote = BibleCtl->GetModuleNoteIndex();
  }
  shown = false;
  TestSupport::WhenModal([&](QWidget* modal) {
    auto* viewer = dynamic_cast<TViewDictionary*>(modal);
    ASSERT_NE(viewer, nullptr);
    shown = true;
    EXPECT_TRUE(viewer->LibraryMode());
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("TwoLib - TwoLib Library"));
    ASSERT_EQ(viewer->Lookups().Size(), 2);
    viewer->CmdExitClick();
    ASSERT_TRUE(viewer->isVisible()) << "back to the library shown before";
    EXPECT_TRUE(viewer->LibraryMode());
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("MyLib - MyLib Library"));
    EXPECT_EQ(viewer->Lookups().Size(), 1);
    const QList<QTreeWidgetItem*> opened = viewer->LibraryItems()->findItems(
        QStringLiteral("Introduction"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.front()->parent()->isExpanded()) << "the title opened there is in sight";
    viewer->CmdExitClick();
    EXPECT_FALSE(viewer->isVisible()) << "no look-up left";
  });
  EXPECT_EQ(TB_Note(main_, QString(), TPC, two->notePtr, indexNote, QString(), false), nullptr)
      << "an index note opens no notes window";
  Settle();
  EXPECT_TRUE(shown);
  EXPECT_EQ(GetChildCount(), windows);

  InstallLibraryRoutines({});
  SetReturnToDictionary({});
}

TEST_F(QuickStudyTest, TheBiblesPageSavesTheDefaultBibleAndTheWindowTabs) {
  Panel().SelectFavouritesPage();
  Panel().Favourites()->setCurrentIndex(fkBibles);
  Settle();
  QListWidget* list = Panel().List(fkBibles);
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->currentRow(), 0) << "the default Bible is selected";
  EXPECT_FALSE(Panel().Update(fkBibles)->isEnabled());

  // A tick on WEB, then a click on its text: it becomes the default.
  list->item(1)->setCheckState(Qt::Checked);
  Q_EMIT list->itemClicked(list->item(1));
  EXPECT_TRUE(Panel().Update(fkBibles)->isEnabled());
  Q_EMIT list->itemClicked(list->item(1));
  EXPECT_EQ(Panel().CurrentFavourites().defaultEntry, 1);
  Panel().Update(fkBibles)->click();
  EXPECT_EQ(DefaultVersion, 1);
  EXPECT_EQ(BibleCtl->GetModuleDefault(VSN), 1);
  EXPECT_TRUE(main_->FWindowTabModules.contains(QStringLiteral("WEB")));
  EXPECT_TRUE(main_->StatusLine()->text().startsWith(QStringLiteral("(WEB")))
      << main_->StatusLine()->text().toStdString();
  EXPECT_FALSE(Panel().Update(fkBibles)->isEnabled());

  Panel().Favourites()->setCurrentIndex(fkParallel);
  Settle();
  QListWidget* parallel = Panel().List(fkParallel);
  ASSERT_EQ(parallel->count(), 2);
  parallel->item(1)->setCheckState(Qt::Checked);  // the default Bible now
  Q_EMIT parallel->itemClicked(parallel->item(1));
  EXPECT_EQ(parallel->item(1)->checkState(), Qt::Unchecked) << "the default Bible is no alternate";
  parallel->item(0)->setCheckState(Qt::Checked);
  Q_EMIT parallel->itemClicked(parallel->item(0));
  Panel().Update(fkParallel)->click();
  EXPECT_EQ(AltVersions, (TAltVersion{0}));
}

// Ticks left unsaved: turning the panel off offers them; an answer other
// than Yes leaves the page showing the catalogue's choice, not the ticks,
// both at once and when the panel is on again.
TEST_F(QuickStudyTest, UnsavedTicksThatAreNotSavedAreNotShownAsIfTheyWere) {
  Platform::RecordingBoxes boxes;
  Platform::ScopedBoxSeam seam(&boxes);
  for (const int answer : {Platform::kAnswerNo, Platform::kAnswerCancel}) {
    Panel().SelectFavouritesPage();
    Panel().Favourites()->setCurrentIndex(fkCommentaries);
    Panel().Favourites()->setCurrentIndex(fkBibles);
    Settle();
    QListWidget* list = Panel().List(fkBibles);
    ASSERT_EQ(list->count(), 2);
    ASSERT_EQ(list->item(1)->checkState(), Qt::Unchecked);
    list->item(1)->setCheckState(Qt::Checked);
    Q_EMIT list->itemClicked(list->item(1));
    ASSERT_TRUE(Panel().Update(fkBibles)->isEnabled());

    boxes.shown.clear();
    boxes.answers = {answer};
    Panel().ResourcesTurnOnOff();
    ASSERT_EQ(boxes.shown.size(), 1u) << answer;
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("Save the changes?")));
    EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked) << "answer " << answer;
    EXPECT_FALSE(Panel().Update(fkBibles)->isEnabled());
    EXPECT_FALSE(main_->FWindowTabModules.contains(QStringLiteral("WEB")));

    Panel().ResourcesTurnOnOff();
    Settle();
    EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked) << "answer " << answer;
    EXPECT_EQ(boxes.shown.size(), 1u) << "nothing left to offer";
  }
}

// Closing the program offers the ticks not yet saved, and Yes saves them
// before the program goes (without offering a new desktop on the way out).
TEST_F(QuickStudyTest, ClosingTheProgramOffersTheUnsavedTicks) {
  Platform::RecordingBoxes boxes;
  Platform::ScopedBoxSeam seam(&boxes);
  Panel().SelectFavouritesPage();
  Panel().Favourites()->setCurrentIndex(fkBibles);
  Settle();
  QListWidget* list = Panel().List(fkBibles);
  ASSERT_EQ(list->count(), 2);
  // WEB chosen as the default Bible by a click on its text.
  Q_EMIT list->itemClicked(list->item(1));
  ASSERT_TRUE(Panel().Update(fkBibles)->isEnabled());
  boxes.answers = {Platform::kAnswerYes};
  EXPECT_TRUE(main_->close());
  ASSERT_GE(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("Save the changes?")));
  EXPECT_EQ(boxes.shown.size(), 1u) << boxes.shown.back().text.toStdString();
  EXPECT_EQ(DefaultVersion, 1) << "saved on the way out";
}

// The keyboard in a Favourites list: Space ticks and unticks the entry it
// is on under the page's rules (the default keeps its tick; on the parallel
// page the default Bible gets none), Enter makes the entry the default, and
// the list keeps the focus and its place through it all, as after a click.
TEST_F(QuickStudyTest, SpaceAndEnterInAFavouritesListFollowThePagesRulesAndKeepTheFocus) {
  main_->activateWindow();
  Panel().SelectFavouritesPage();
  Panel().Favourites()->setCurrentIndex(fkBibles);
  Settle();
  QListWidget* list = Panel().List(fkBibles);
  ASSERT_EQ(list->count(), 2);
  list->setFocus();
  Settle();
  ASSERT_TRUE(list->hasFocus());
  const auto press = [list](int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier,
                    key == Qt::Key_Space ? QStringLiteral(" ") : QString());
    QApplication::sendEvent(list, &event);
    Settle();
  };

  // Down moves the keyboard, not the highlight of the default.
  list->setCurrentRow(0);
  press(Qt::Key_Down);
  EXPECT_EQ(list->currentRow(), 1);
  EXPECT_TRUE(list->item(0)->isSelected());
  EXPECT_FALSE(list->item(1)->isSelected());
  press(Qt::Key_Space);
  EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);
  EXPECT_TRUE(Panel().Update(fkBibles)->isEnabled());
  EXPECT_EQ(list->currentRow(), 1) << "the keyboard stays on the entry";
  EXPECT_TRUE(list->item(0)->isSelected()) << "the default stays selected";
  EXPECT_TRUE(list->hasFocus());
  press(Qt::Key_Space);
  EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);

  list->setCurrentRow(0);
  press(Qt::Key_Space);
  EXPECT_EQ(list->item(0)->checkState(), Qt::Checked) << "the default keeps its tick";
  QKeyEvent shiftSpace(QEvent::KeyPress, Qt::Key_Space, Qt::ShiftModifier, QStringLiteral(" "));
  QApplication::sendEvent(list, &shiftSpace);
  EXPECT_EQ(list->item(0)->checkState(), Qt::Checked) << "with Shift too";

  list->setCurrentRow(1);
  press(Qt::Key_Return);
  EXPECT_EQ(Panel().CurrentFavourites().defaultEntry, 1);
  EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);
  EXPECT_TRUE(list->item(1)->isSelected());
  EXPECT_TRUE(list->hasFocus());

  // A click on a box keeps the focus too.
  list->item(0)->setCheckState(Qt::Unchecked);
  Q_EMIT list->itemClicked(list->item(0));
  EXPECT_TRUE(list->hasFocus());
  Panel().Update(fkBibles)->click();

  Panel().Favourites()->setCurrentIndex(fkParallel);
  Settle();
  QListWidget* parallel = Panel().List(fkParallel);
  parallel->setFocus();
  Settle();
  parallel->setCurrentRow(DefaultVersion);
  const auto pressParallel = [parallel] {
    QKeyEvent event(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(parallel, &event);
    Settle();
  };
  pressParallel();
  EXPECT_EQ(parallel->item(DefaultVersion)->checkState(), Qt::Unchecked)
      << "the default Bible is no alternate";
  EXPECT_FALSE(Panel().Update(fkParallel)->isEnabled());
}

// The Library commands come from a text window as often as not, a window
// of its own: the keys go with them to the panel, so that Tab and the
// arrows work in it at once.
TEST_F(QuickStudyTest, TheLibraryCommandsGiveThePanelTheKeysFromAnotherWindow) {
  for (const char* command : {"LibrarySelectionPreferences", "LibraryIndicies"}) {
    QWidget other;
    other.setGeometry(600, 200, 200, 100);
    other.show();
    other.activateWindow();
    Settle();
    ASSERT_EQ(QApplication::activeWindow(), &other) << command;
    Platform::RecordingBoxes boxes;  // no library installed: the library command says so
    Platform::ScopedBoxSeam seam(&boxes);
    main_->RunCommand(QLatin1String(command));
    Settle();
    EXPECT_EQ(QApplication::activeWindow(), main_) << command;
    EXPECT_TRUE(Panel().PageControl()->hasFocus()) << command;
  }
  // Tab goes from the Library page's tab into the tree, not to the button
  // that closes the panel.
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QApplication::sendEvent(QApplication::focusWidget(), &tab);
  EXPECT_TRUE(Panel().LibraryItems()->hasFocus())
      << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
}

// Ctrl+F6 in a text window, a window of its own, gives the keys to the
// Quick Study panel when it is shown, and leaves them where they are when it
// is not.
TEST_F(QuickStudyTest, CtrlF6FromAnotherWindowGivesTheShownPanelTheKeys) {
  for (const bool shown : {false, true}) {
    SCOPED_TRACE(shown ? "panel shown" : "panel hidden");
    if (shown) Panel().ActivateResourcePanel();
    Settle();
    ASSERT_EQ(Panel().IsResourceFormVisible(), shown);
    QWidget other;
    other.setGeometry(600, 200, 200, 100);
    other.show();
    other.activateWindow();
    Settle();
    ASSERT_EQ(QApplication::activeWindow(), &other);
    static_cast<TMdiLink*>(main_)->FocusResourcePanel();
    Settle();
    EXPECT_EQ(QApplication::activeWindow(), shown ? static_cast<QWidget*>(main_) : &other);
    EXPECT_EQ(Panel().PageControl()->hasFocus(), shown);
    EXPECT_EQ(Panel().IsResourceFormVisible(), shown) << "the panel is neither shown nor hidden by the key";
  }
}

// A caller that holds a catalogue entry still holds it after the panel has
// listed the libraries and saved a Favourites page (the list used to end the
// access, a save to leave it on the page's default).
TEST_F(QuickStudyTest, ListingLibrariesAndSavingFavouritesKeepTheCallersCatalogueEntry) {
  // A name of its own: the panel keeps the outlines it read for the run,
  // and the library test's outline of "MyLib" differs.
  AddLibrary(QStringLiteral("ShortLib"), {QStringLiteral("$Library"), QStringLiteral(" Commentaries")});
  ASSERT_TRUE(BibleCtl->FindModule(QStringLiteral("WEB")));
  const TModuleHandle web = BibleCtl->GetModuleHandle();

  Panel().SelectLibraryPage();
  Settle();
  ASSERT_EQ(Panel().LibraryItems()->topLevelItemCount(), 1);
  EXPECT_EQ(BibleCtl->GetModuleHandle(), web) << "after the library list";

  Panel().SelectFavouritesPage();
  for (const TFavouritesKind kind : {fkBibles, fkParallel}) {
    Panel().Favourites()->setCurrentIndex(kind);
    Settle();
    QListWidget* list = Panel().List(kind);
    ASSERT_EQ(list->count(), 2);
    list->item(1)->setCheckState(Qt::Checked);
    Q_EMIT list->itemClicked(list->item(1));
    Panel().Update(kind)->click();
    EXPECT_EQ(BibleCtl->GetModuleHandle(), web) << "after saving page " << static_cast<int>(kind);
  }
}

}  // namespace

// Alt and a letter belong to the menu bar: a panel button with the same
// access letter took the first press for itself, so that Alt+H went to the
// panel's Help and the Help menu opened only at the second.
// No label names the panel's lists: a screen reader speaks each by the
// name of its page.
TEST_F(QuickStudyTest, EveryListOfThePanelIsSpokenByItsPagesName) {
  ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
  Panel().ResourceFormCreate();
  const QList<QAbstractItemView*> lists = Panel().findChildren<QAbstractItemView*>();
  ASSERT_FALSE(lists.isEmpty());
  for (QAbstractItemView* list : lists) {
    // A combo box's drop-down, the tree's hidden header.
    if (list->window() != Panel().window() || qobject_cast<QHeaderView*>(list) != nullptr) continue;
    EXPECT_FALSE(TestSupport::SpokenName(list).isEmpty()) << TestSupport::Describe(list).toStdString();
  }
  EXPECT_EQ(TestSupport::SpokenName(Panel().LibraryItems()),
            Panel()
                .findChild<QTabWidget*>(QStringLiteral("ResourcePageControl"))
                ->tabText(0)
                .remove(QLatin1Char('&')));
}

TEST_F(QuickStudyTest, ThePanelsButtonsLeaveTheMenuBarsAccessLettersToIt) {
  QList<QKeySequence> menuKeys;
  for (QAction* title : main_->menuBar()->actions()) {
    if (title->isVisible()) menuKeys << QKeySequence::mnemonic(title->text());
  }
  ASSERT_TRUE(menuKeys.contains(QKeySequence(Qt::ALT | Qt::Key_H)));
  // The shipped button captions, as the start gives them to the panel.
  ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
  ASSERT_EQ(main_->FButtonCaptions[bcHelp], QStringLiteral("&Help"));
  Panel().ResourceFormCreate();
  main_->RunCommand(QStringLiteral("ViewLibrary"));
  Settle();
  for (const char* page : {"ViewLibrary", "LibrarySelectionPreferences"}) {
    main_->RunCommand(QLatin1String(page));
    Settle();
    ASSERT_TRUE(Panel().isVisible());
    int shown = 0;
    for (QAbstractButton* button : Panel().findChildren<QAbstractButton*>()) {
      if (!button->isVisible() || button->text().isEmpty()) continue;
      ++shown;
      EXPECT_FALSE(menuKeys.contains(QKeySequence::mnemonic(button->text())))
          << page << ": " << button->text().toStdString();
    }
    EXPECT_GT(shown, 0) << page;
  }
}
