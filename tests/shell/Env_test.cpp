// Desktop files: the value conversions, the paths, the template and what the
// reader does with a file.
#include "shell/Env.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <stdexcept>

#include <QAction>
#include "core/FormDefaults.h"
#include "core/IoLib.h"
#include "core/KeyRtns.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"
#include "core/WinSysGui.h"
#include "modules/BibleCtl.h"
#include "shell/Colours.h"
#include "shell/Desktop.h"
#include "shell/MainMenu.h"
#include "shell/MdiForm.h"
#include "shell/MenuCommands.h"
#include "shell/WindowCommands.h"
#include "shell/WindowMenu.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(Env, VerseListsAsText) {
  EXPECT_EQ(VerseListToStr({0}), QStringLiteral("0"));
  EXPECT_EQ(VerseListToStr({}), QStringLiteral("0"));
  EXPECT_EQ(VerseListToStr({2, 10, 20}), QStringLiteral("2 10 20"));
  const struct {
    const char* text;
    TVerseListArray list;
  } cases[] = {
      {"3 5 6", {2, 5, 6}},  // fewer verses than the count: the count is cut to them
      {"1 5 6", {1, 5, 6}},  // more: the list keeps them (a search trailer)
      {"0", {0}},           {"2147483647 1", {1, 1}},  // a damaged count sizes nothing
      {"-4 7", {0, 7}},
  };
  for (const auto& c : cases) {
    TVerseListArray list;
    StrToVerseList(QString::fromLatin1(c.text), list);
    EXPECT_EQ(list, c.list) << c.text;
  }
  // A bad number is raised before the list changes: the load skips the
  // line and the list stays as it was, never empty.
  TVerseListArray list{1, 7};
  EXPECT_THROW(StrToVerseList(QStringLiteral("2 5 x"), list), SystemError);
  EXPECT_EQ(list, (TVerseListArray{1, 7}));
}

TEST(Env, WindowKindsAndNoteTypesByNameOrOldNumber) {
  const struct {
    const char* line;
    uint8_t kind;
  } kinds[] = {{"FormId=ctVSN", ctVSN}, {"FormId=5", ctVSN}, {"FormId=3", ctIMG}, {"FormId=7", ctSCH}};
  for (const auto& c : kinds) {
    QString line = QString::fromLatin1(c.line);
    EXPECT_EQ(StrToFormId(line), c.kind) << c.line;
    EXPECT_TRUE(line.isEmpty()) << "the line is consumed";
  }
  QString outOfRange = QStringLiteral("FormId=2");
  EXPECT_THROW(StrToFormId(outOfRange), SystemError);
  const struct {
    const char* line;
    uint8_t type;
  } types[] = {
      {"NoteType=7", VSN}, {"NoteType=ntWWW", WE}, {"NoteType=3", IMG}, {"NoteType=Bible", ntUndefined}};
  for (const auto& c : types) {
    QString line = QString::fromLatin1(c.line);
    EXPECT_EQ(StrToNoteTypeInternal(line), c.type) << c.line;
  }
  EXPECT_EQ(RemoveAliasNames(QStringLiteral("greek")), QStringLiteral("GrkEng"));
  EXPECT_EQ(ExportColour(0x123456), QStringLiteral("18.52.86"));  // blue.green.red
  EXPECT_EQ(ImportColour(QStringLiteral("18 52.86")), 0x123456);
  // A negative system colour keeps its value through its text form.
  EXPECT_EQ(ExportColour(-0xFF00F1), QStringLiteral("-255.0.-241"));
  EXPECT_EQ(ImportColour(ExportColour(-0xFF00F1)), -0xFF00F1);
}

TEST(Env, DesktopPathsAndTitles) {
  UserFolderFixture folders;
  InitialQELTypes();
  const QString desktops = UDPath + QStringLiteral("Desktops/");
  EXPECT_EQ(GetDeskTopPath(QStringLiteral("Daily.DTP")), desktops + QStringLiteral("Daily.DTP"));
  EXPECT_EQ(GetDeskTopPath(QStringLiteral("*.Usr")), desktops + QStringLiteral("*.Usr"));
  EXPECT_EQ(GetDeskTopPath(QStringLiteral("Study")), desktops + QStringLiteral("Study.Usr"));
  EXPECT_EQ(GetDeskTopPath(QStringLiteral("Study.USR")), desktops + QStringLiteral("Study.USR"));
  EXPECT_TRUE(IsValidDeskTopFileName(QStringLiteral("desktop.idt")));
  EXPECT_FALSE(IsValidDeskTopFileName(QStringLiteral("Study.Txt")));
  EXPECT_EQ(EnvDeskTopDefaults(), QStringLiteral("Lumvera Bible DeskTop"));
  QDir().mkpath(desktops);
  ASSERT_TRUE(TestSupport::WriteAll(desktops + QStringLiteral("Broken.Usr"), "DeskTop=Broken\r\n"));
  QString title;
  EXPECT_EQ(EnvDeskTopTitle(desktops + QStringLiteral("Broken.Usr"), title), -1);
  EXPECT_EQ(folders.errors.BoxTexts().filter(QStringLiteral("Damaged Desktop")).size(), 1);
}

// Renaming a desktop rewrites its title line; a file that cannot take the
// new title is reported, not passed over.
TEST(Env, RenamingADesktopRewritesItsTitleOrReportsWhyNot) {
  UserFolderFixture folders;
  const QString desktop = UDPath + QStringLiteral("Study.Usr");
  ASSERT_TRUE(TestSupport::WriteAll(desktop, "RunNumber=3\r\nDeskTop=Study\r\nMdiSyncFlg=T\r\n"));
  EXPECT_TRUE(EnvDeskTopSetTitle(desktop, QStringLiteral("Gospels")));
  QStringList lines;
  ASSERT_TRUE(LoadFromFile(lines, desktop));
  EXPECT_EQ(lines, (QStringList{QStringLiteral("RunNumber=3"), QStringLiteral("DeskTop=Gospels"),
                                QStringLiteral("MdiSyncFlg=T")}));
  EXPECT_TRUE(folders.errors.BoxTexts().isEmpty());

  ASSERT_TRUE(TestSupport::WriteAll(UDPath + QStringLiteral("Short.Usr"), "RunNumber=3\r\n"));
  for (const QString& path : {UDPath + QStringLiteral("Missing.Usr"), UDPath + QStringLiteral("Short.Usr")}) {
    EXPECT_FALSE(EnvDeskTopSetTitle(path, QStringLiteral("Gospels"))) << path.toStdString();
    EXPECT_TRUE(folders.errors.BoxTexts().last().startsWith(
        QStringLiteral("Env:EnvDeskTopSetTitle - Desktop not renamed <") + path + QLatin1Char('>')));
  }
  EXPECT_EQ(folders.errors.BoxTexts().size(), 2);
}

// A damaged value raises the program's error only once its report is in the
// start-up log and on the clipboard.
TEST(Env, DamagedValuesAreLoggedBeforeTheyAreRaised) {
  ErrorCapture errors;
  const struct {
    const char* report;
    std::function<void()> raise;
  } cases[] = {
      {"Colours:ImportColour - Invalid colour <1.x.3>", [] { (void)ImportColour(QStringLiteral("1.x.3")); }},
      {"Env: FormId out of range <2>",
       [] {
         QString line = QStringLiteral("FormId=2");
         (void)StrToFormId(line);
       }},
      {"Env: Invalid number <x>",
       [] {
         TVerseListArray list;
         StrToVerseList(QStringLiteral("2 5 x"), list);
       }},
      {"Desktop:FindString. Corrupted Default Desktop: Keyword: <DeskTop=> missing.",
       [] {
         QStringList lines = {QStringLiteral("RunNumber=7")};
         DefaultDesktopSettings(lines);
       }},
  };
  for (const auto& c : cases) {
    const QString report = QString::fromLatin1(c.report);
    EXPECT_THROW(c.raise(), SystemError) << c.report;
    EXPECT_EQ(errors.LogLines().filter(report).size(), 1) << c.report;
    EXPECT_TRUE(errors.clipboard.Text().contains(report)) << c.report;
  }
}

TEST(Env, TheTemplateIsFittedOrRefusedWhenAKeyIsMissing) {
  QStringList lines = {QStringLiteral("RunNumber=7"),         QStringLiteral("DeskTop=X"),
                       QStringLiteral("EditorTop=0"),         QStringLiteral("EditorHeight=0"),
                       QStringLiteral("DefaultNotes=GrkEng"), QStringLiteral("[MdiChild Form]"),
                       QStringLiteral("[Mdi Topic Stack]"),   QStringLiteral("TopicLang=ENG"),
                       QStringLiteral("[MdiChild End]")};
  DefaultDesktopSettings(lines);
  EXPECT_EQ(lines,
            (QStringList{QStringLiteral("RunNumber=1"), QStringLiteral("DeskTop=Lumvera Bible Desktop"),
                         QStringLiteral("EditorTop=0"), QStringLiteral("EditorHeight=0"),
                         QStringLiteral("FirstTime=Y"), QStringLiteral("DefaultNotes=GrkEng"),
                         QStringLiteral("[MdiChild Form]"), QStringLiteral("[MdiChild End]")}));
  QStringList broken = {QStringLiteral("RunNumber=7"), QStringLiteral("DeskTop=X")};
  try {
    DefaultDesktopSettings(broken);
    ADD_FAILURE() << "a template without DefaultNotes= is refused";
  } catch (const SystemError& error) {
    EXPECT_TRUE(error.Message().startsWith(
        QStringLiteral("Desktop:FindString. Corrupted Default Desktop: Keyword: <DefaultNotes=> missing.")));
  }
}

class EnvLoadTest : public ::testing::Test {
 protected:
  EnvLoadTest() : main_(new TMdiForm(nullptr, false)) {}
  ~EnvLoadTest() override {
    delete main_;
    SetTextWindowFactory(nullptr);
    // A desktop's verse list becomes the program's when it has none.
    UserVerseList = CurrentVerseList = EmptyVerseList();
  }
  // The laid-out main window, its text windows recorded instead of made.
  std::vector<TDesktopWindowRecord>& RecordWindowsMade() {
    main_->FLayoutReady = true;
    SetTextWindowFactory([this](TMdiForm&, const TDesktopWindowRecord& record) {
      made_.push_back(record);
      return true;
    });
    return made_;
  }
  // A desktop of this test's own, in its user folder: the program tells a
  // line it cannot follow once per desktop for the rest of its run, and a
  // test run again in the same process must still be told.
  QString OwnDesktop(const char* name) const { return folders_.Root() + QLatin1String(name); }

  UserFolderFixture folders_;
  TMdiForm* main_;
  std::vector<TDesktopWindowRecord> made_;
};

TEST_F(EnvLoadTest, BeforeTheLayoutOnlyTheLinesUpToTheColoursApplyAndUnknownLinesAreReported) {
  const QStringList lines = {QStringLiteral("RunNumber=3"),
                             QStringLiteral("DeskTop=Study"),
                             QStringLiteral("Window=VerticalHorizontal"),
                             QStringLiteral("Windows=VerticalHorizontal"),
                             QStringLiteral("ShowHints=F"),
                             QStringLiteral("NoSuchKey=1"),
                             QStringLiteral("HighlightColour=1 2 3 4 5 6 7 8 9 10"),
                             QStringLiteral("WordWrap=F"),
                             QStringLiteral("[MdiChild Form]"),
                             QStringLiteral("FormId=ctVSN"),
                             QStringLiteral("[MdiChild End]")};
  const QString desktop = OwnDesktop("Study.Usr");
  main_->FLayoutReady = false;
  EXPECT_TRUE(EnvLoad(lines, false, desktop));
  EXPECT_EQ(main_->FTilingMode, 4);
  EXPECT_FALSE(main_->FShowHints);
  EXPECT_TRUE(main_->FWordWrap) << "lines after the colours wait for the laid-out window";
  EXPECT_TRUE(main_->FWindowRecords.empty());
  const QStringList boxes = folders_.errors.BoxTexts();
  ASSERT_EQ(boxes.size(), 2) << boxes.join(u'|').toStdString();
  EXPECT_EQ(boxes[0],
            QStringLiteral("Invalid KeyWord=\"Windows=\"**\"Windows=VerticalHorizontal\" (ignored)"));
  EXPECT_EQ(boxes[1], QStringLiteral("Invalid KeyWord=\"NoSuchKey=\"**\"NoSuchKey=1\" (ignored)"));
  main_->FLayoutReady = true;
  EXPECT_TRUE(EnvLoad(lines, false, desktop));
  EXPECT_FALSE(main_->FWordWrap);
  ASSERT_EQ(main_->FWindowRecords.size(), 1u);
  EXPECT_EQ(main_->FWindowRecords[0].formId, ctVSN);
}

TEST_F(EnvLoadTest, ModulesAddedInThisRunAreSelectedAndGetATabInEveryDesktop) {
  BibleCtl = std::make_unique<TBibleCtl>();
  struct DropCatalogue {
    ~DropCatalogue() { BibleCtl.reset(); }
  } dropCatalogue;
  ASSERT_TRUE(BibleCtl->AddModuleWithModuleCode(QStringLiteral("Extra"), mcBible));
  ASSERT_TRUE(BibleCtl->AddModuleWithModuleCode(QStringLiteral("Other"), mcBible));
  BibleCtl->EndAccess();
  main_->FAddedModules = {QStringLiteral("Extra"), QStringLiteral("Gone")};  // Gone is not catalogued
  main_->FWindowTabModules = {QStringLiteral("Other")};
  EXPECT_TRUE(EnvLoad({QStringLiteral("RunNumber=1"), QStringLiteral("DeskTop=Plain")}, false,
                      QStringLiteral("Plain.Usr")));
  EXPECT_EQ(main_->FWindowTabModules, QStringList{QStringLiteral("Extra")});
  {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    ASSERT_TRUE(BibleCtl->FindModule(QStringLiteral("Extra")));
    EXPECT_TRUE(BibleCtl->GetModuleSelected());
    ASSERT_TRUE(BibleCtl->FindModule(QStringLiteral("Other")));
    EXPECT_FALSE(BibleCtl->GetModuleSelected());
  }
}

// The text windows' tabs travel with the desktop; one written before tabs
// were kept gives a tab to each Bible and notes module it selects.
TEST_F(EnvLoadTest, TheWindowTabsAreSavedAndLoadedWithTheDesktop) {
  BibleCtl = std::make_unique<TBibleCtl>();
  struct DropCatalogue {
    ~DropCatalogue() { BibleCtl.reset(); }
  } dropCatalogue;
  for (const char* bible : {"KJV", "WEB"})
    ASSERT_TRUE(BibleCtl->AddModuleWithModuleCode(QLatin1String(bible), mcBible));
  ASSERT_TRUE(BibleCtl->AddModuleWithModuleCode(QStringLiteral("MHCC"), mcNotes));
  BibleCtl->EndAccess();
  const QStringList head = {QStringLiteral("RunNumber=1"), QStringLiteral("DeskTop=Two Bibles")};
  const QStringList selected = {QStringLiteral("Versions=KJV"), QStringLiteral("Versions=WEB"),
                                QStringLiteral("Versions=ASV"), QStringLiteral("Notes=MHCC")};

  main_->FWindowTabModules = {QStringLiteral("WEB"), QStringLiteral("KJV")};
  const QStringList saved = EnvSysSave();
  EXPECT_TRUE(saved.contains(QStringLiteral("WindowTabModule=KJV")));
  EXPECT_TRUE(saved.contains(QStringLiteral("WindowTabModule=WEB")));

  main_->FWindowTabModules.clear();
  EXPECT_TRUE(EnvLoad(
      head + QStringList{QStringLiteral("WindowTabModule=KJV"), QStringLiteral("WindowTabModule=WEB")} +
          selected,
      false, QStringLiteral("Two Bibles.Usr")));
  EXPECT_EQ(main_->FWindowTabModules, (QStringList{QStringLiteral("KJV"), QStringLiteral("WEB")}));

  EXPECT_TRUE(EnvLoad(head + selected, false, QStringLiteral("Older.Usr")));
  EXPECT_EQ(main_->FWindowTabModules,
            (QStringList{QStringLiteral("KJV"), QStringLiteral("MHCC"), QStringLiteral("WEB")}))
      << "no tab for a module the catalogue does not hold";
}

// The folders the dialogs remember (the export folder among them) come
// back with the desktop, blanks and all; one the line cannot hold, and one
// never chosen, come back as the user data folder.
TEST_F(EnvLoadTest, TheDialogsFoldersAreSavedAndLoadedWithTheDesktop) {
  const QString exportFolder = UDPath + QStringLiteral("My Notes/Export/");
  main_->FDefaultDirectory = {{1, UDPath + QStringLiteral("Backups/")},
                              {2, exportFolder},
                              {3, UDPath + QStringLiteral("Say \"hi\"/")}};
  const QStringList saved = EnvSysSave();
  QStringList lines;
  for (const QString& line : saved)
    if (line.startsWith(QLatin1String("DefaultDirectory="))) lines << line;
  ASSERT_EQ(lines.size(), 1) << saved.join(u'|').toStdString();

  main_->FDefaultDirectory = {{0, UDPath + QStringLiteral("Elsewhere/")}};
  EXPECT_TRUE(EnvLoad({QStringLiteral("RunNumber=1"), QStringLiteral("DeskTop=Folders"), lines.first()},
                      false, QStringLiteral("Folders.Usr")));
  EXPECT_TRUE(folders_.errors.BoxTexts().isEmpty()) << folders_.errors.BoxTexts().join(u'|').toStdString();
  // Slots never set, and the folder that could not be written, stay unset:
  // each dialog then opens at its own default (the backup dialog's is not
  // the user data folder, whose archives the next start installs).
  const std::map<int, QString> expected = {{1, UDPath + QStringLiteral("Backups/")}, {2, exportFolder}};
  EXPECT_EQ(main_->FDefaultDirectory, expected);
}

// A desktop's load applies the menu's power-user rules: a GrkHeb.Txt among
// the user's files hides Delete Files From Hard Disk, and the help-message
// test is shown at the developer level only.
TEST_F(EnvLoadTest, LoadingADesktopAppliesTheMenusPowerUserRules) {
  QAction* deleteFiles = main_->MainMenu()->Item(QStringLiteral("ToolsDeleteFilesFromDisk"));
  QAction* helpTest = main_->MainMenu()->Item(QStringLiteral("ToolsDiagnosticsHelpTest"));
  const QStringList plain = {QStringLiteral("RunNumber=1"), QStringLiteral("DeskTop=Plain")};
  const struct {
    bool rulesFile;
    bool developer;
  } cases[] = {{true, false}, {false, true}, {true, true}, {false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "rules file " << c.rulesFile << ", developer " << c.developer);
    if (c.rulesFile) {
      ASSERT_TRUE(TestSupport::WriteAll(UDPath + QStringLiteral("GrkHeb.Txt"), "rules"));
    } else {
      QFile::remove(UDPath + QStringLiteral("GrkHeb.Txt"));
    }
    SetDeveloperSetting(c.developer);
    deleteFiles->setVisible(!c.rulesFile);
    helpTest->setVisible(!c.developer);
    EXPECT_TRUE(EnvLoad(plain, false, QStringLiteral("Plain.Usr")));
    EXPECT_EQ(deleteFiles->isVisible(), !c.rulesFile);
    EXPECT_EQ(helpTest->isVisible(), c.developer);
  }
  SetDeveloperSetting(false);
}

// A desktop saved maximised is maximised by the program's own maximise:
// the window covers the work area and the next request brings back the
// bounds it had before.
TEST_F(EnvLoadTest, AMaximisedDesktopIsMaximisedAsTheWindowMenuDoesIt) {
  main_->FLayoutReady = true;
  const QRect workArea(ScreenLeft(), ScreenTop(), ScreenWidth(), ScreenHeight());
  const QRect before(workArea.left() + 20, workArea.top() + 20, workArea.width() / 2, workArea.height() / 2);
  SysSetWindowRect(main_, before);
  main_->FMaximize.FMaximized = false;
  EXPECT_TRUE(EnvLoad({QStringLiteral("RunNumber=1"), QStringLiteral("DeskTop=Wide"),
                       QStringLiteral("DeskTopWindowState=Maximized")},
                      false, QStringLiteral("Wide.Usr")));
  EXPECT_EQ(SysGetWindowRect(main_), workArea);
  // A resize clears the flag; the request that finds the work area covered
  // then only sets it again.
  if (!main_->FMaximize.FMaximized) WindowMaximizeRestore(*main_);
  ASSERT_TRUE(main_->FMaximize.FMaximized);
  WindowMaximizeRestore(*main_);
  EXPECT_FALSE(main_->FMaximize.FMaximized);
  EXPECT_EQ(SysGetWindowRect(main_), before);
}

TEST_F(EnvLoadTest, SavingRaisesTheRunNumberAndALockedDesktopIsNeverOverwritten) {
  main_->FDesktopTitle = QStringLiteral("Study");
  main_->FRunNumber = 4;
  const QString path = GetDeskTopPath(QStringLiteral("Study"));
  EnvDeskTopSave(path);
  const QStringList lines = QString::fromUtf8(TestSupport::ReadAll(path)).split(QStringLiteral("\r\n"));
  ASSERT_GE(lines.size(), 2);
  EXPECT_EQ(lines[0], QStringLiteral("RunNumber=5"));
  EXPECT_EQ(lines[1], QStringLiteral("DeskTop=Study"));
  ASSERT_TRUE(FileReadOnlySet(path));
  EnvDeskTopSave(path);
  EXPECT_TRUE(TestSupport::ReadAll(path).startsWith("RunNumber=5"));
  EXPECT_EQ(folders_.errors.boxes.shown.size(), 1u) << "message 67: the desktop is locked";
  (void)FileReadOnlyClr(path);
}

// A desktop the system will not write is reported naming the file or its
// folder and, in the system's words, why (a full disk or a read-only
// folder is no matter for the virus protection the message also names).
TEST_F(EnvLoadTest, ADesktopTheSystemRefusesIsReportedWithItsReason) {
  main_->FDesktopTitle = QStringLiteral("Study");
  const QString path = GetDeskTopPath(QStringLiteral("Study"));
  ASSERT_TRUE(QDir().mkpath(path));  // a folder in the file's place
  EnvDeskTopSave(path);
  ASSERT_EQ(folders_.errors.boxes.shown.size(), 1u);
  EXPECT_TRUE(folders_.errors.boxes.shown[0].text.startsWith(QStringLiteral("Unable to update <") + path +
                                                             QStringLiteral("> (Access is denied.) ")))
      << folders_.errors.boxes.shown[0].text.toStdString();
  ASSERT_TRUE(QDir().rmdir(path));

  ASSERT_TRUE(TestSupport::WriteAll(UDPath + QStringLiteral("Blocker"), "a file in the folder's place"));
  const QString blocked = UDPath + QStringLiteral("Blocker/Study.Usr");
  EnvDeskTopSave(blocked);
  ASSERT_EQ(folders_.errors.boxes.shown.size(), 2u);
  EXPECT_TRUE(folders_.errors.boxes.shown[1].text.contains(
      UDPath + QStringLiteral("Blocker>: it cannot be created. ")))
      << folders_.errors.boxes.shown[1].text.toStdString();
}

// A fault while the desktop's lines are put together is told in a box
// naming the file, the step it stopped at and the fault; the desktop saved
// before stays on disk as it was.
TEST_F(EnvLoadTest, AFaultWhileTheDesktopIsAssembledIsToldWithItsStepAndKeepsTheOldFile) {
  main_->FDesktopTitle = QStringLiteral("Study");
  const QString path = GetDeskTopPath(QStringLiteral("Study"));
  ASSERT_TRUE(EnvDeskTopSave(path));
  const QByteArray before = TestSupport::ReadAll(path);
  for (const int32_t step : {kDesktopSaveRunNumber, kDesktopSaveGlobalPart, kDesktopSaveTextWindows,
                             kDesktopSavePictureWindows, kDesktopSaveAssembled}) {
    SCOPED_TRACE(step);
    SetDesktopSaveObserver([step](int32_t now) {
      if (now == step) throw std::runtime_error("the settings could not be read");
    });
    const size_t boxes = folders_.errors.boxes.shown.size();
    EXPECT_FALSE(EnvDeskTopSave(path));
    SetDesktopSaveObserver({});
    ASSERT_EQ(folders_.errors.boxes.shown.size(), boxes + 1);
    const QString text = folders_.errors.boxes.shown.back().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Unable to save <") + path + QStringLiteral("> Status(") +
                                QString::number(step) +
                                QStringLiteral(") (the settings could not be read) Save likely blocked")))
        << text.toStdString();
    EXPECT_EQ(TestSupport::ReadAll(path), before);
  }
}

TEST_F(EnvLoadTest, TheWindowMenuChecksAndWordLookUpTravelWithTheDesktop) {
  main_->FLayoutReady = true;
  main_->SetSyncScrolling(true);
  main_->SetNewWindowFlg(true);
  main_->FFloatingWordLookup = false;
  const QStringList saved = EnvSysSave();
  for (const char* line : {"MdiSyncFlg=T", "NewWindowFlg=T", "FloatingWindowWordLookup=F"}) {
    EXPECT_TRUE(saved.contains(QLatin1String(line))) << line;
  }
  // A desktop without the lines resets all three.
  EXPECT_TRUE(EnvLoad({QStringLiteral("RunNumber=1"), QStringLiteral("DeskTop=Plain")}, false,
                      QStringLiteral("Plain.Usr")));
  EXPECT_FALSE(main_->FSyncScrolling);
  EXPECT_FALSE(main_->FOpenNewWindow);
  EXPECT_TRUE(main_->FFloatingWordLookup);
  EXPECT_TRUE(EnvLoad(saved, false, QStringLiteral("Study.Usr")));
  EXPECT_TRUE(main_->FSyncScrolling);
  EXPECT_TRUE(main_->FOpenNewWindow);
  EXPECT_FALSE(main_->FFloatingWordLookup);
  EXPECT_TRUE(main_->WindowMenu()->SynchroniseScrollingItem()->isChecked());
  EXPECT_TRUE(main_->WindowMenu()->OpenNewWindowItem()->isChecked());
  EXPECT_TRUE(folders_.errors.BoxTexts().isEmpty()) << folders_.errors.BoxTexts().join(u'|').toStdString();
}

// The main window comes up from a desktop in the common fonts and colours
// (menus, Quick Study panel, status line): a later font or colour change,
// even one undone at once (Larger text then Smaller text), changes nothing
// the reader can see, and a restart looks as the session left it.
TEST_F(EnvLoadTest, ADesktopLoadGivesTheMainWindowTheCommonLook) {
  main_->FLayoutReady = true;
  const auto look = [this] {
    QStringList widgets;
    QList<QWidget*> all = main_->findChildren<QWidget*>();
    all.prepend(main_);
    for (const QWidget* w : all) {
      const QPalette& p = w->palette();
      widgets << w->objectName() + QLatin1Char(' ') + w->font().toString() + QLatin1Char(' ') +
                     p.color(QPalette::Window).name() + p.color(QPalette::Base).name() +
                     p.color(QPalette::Text).name();
    }
    return widgets;
  };
  EXPECT_TRUE(EnvLoad({QStringLiteral("RunNumber=1"), QStringLiteral("DeskTop=Plain")}, false,
                      QStringLiteral("Plain.Usr")));
  const QStringList loaded = look();
  SetFormDefaults(main_);
  const QStringList common = look();
  ASSERT_EQ(loaded.size(), common.size());
  for (qsizetype i = 0; i < loaded.size(); ++i) EXPECT_EQ(loaded[i].toStdString(), common[i].toStdString());
}

TEST_F(EnvLoadTest, TheWindowMenuTicksTheTilingModeTheDesktopLoads) {
  main_->FLayoutReady = true;
  const auto ticked = [this] {
    QStringList items;
    for (int mode = 1; mode <= 8; ++mode) {
      if (main_->MainMenu()->Item(TilingItemName(mode))->isChecked()) items << TilingItemName(mode);
    }
    return items.join(u'|').toStdString();
  };
  EXPECT_TRUE(EnvLoad({QStringLiteral("RunNumber=1"), QStringLiteral("DeskTop=Single"),
                       QStringLiteral("Windows=SingleWindow")},
                      false, QStringLiteral("Single.Usr")));
  EXPECT_EQ(main_->FTilingMode, 6);
  EXPECT_TRUE(main_->FTileSingleWindow);
  EXPECT_EQ(ticked(), "WindowTileSingleWindow");
  // A desktop without the line tiles by default, and the menu says so.
  EXPECT_TRUE(EnvLoad({QStringLiteral("RunNumber=1"), QStringLiteral("DeskTop=Plain")}, false,
                      QStringLiteral("Plain.Usr")));
  EXPECT_EQ(main_->FTilingMode, 8);
  EXPECT_FALSE(main_->FTileSingleWindow);
  EXPECT_EQ(ticked(), "WindowTileDefault");
  EXPECT_TRUE(EnvLoad({QStringLiteral("RunNumber=1"), QStringLiteral("DeskTop=Study"),
                       QStringLiteral("Window=VerticalHorizontal")},
                      false, QStringLiteral("Study.Usr")));
  EXPECT_EQ(ticked(), "WindowTileVerticalHorizontal");
}

// The windows of a desktop open at their saved places with synchronised
// scrolling still off, so that none of them leads the others there; the
// desktop's setting is on once the load is over.
TEST_F(EnvLoadTest, SynchronisedScrollingComesOnOnlyOnceTheWindowsAreMade) {
  main_->FLayoutReady = true;
  std::vector<bool> syncWhenMade;
  SetTextWindowFactory([&](TMdiForm& main, const TDesktopWindowRecord&) {
    syncWhenMade.push_back(main.FSyncScrolling);
    return true;
  });
  EXPECT_TRUE(EnvLoad(
      {QStringLiteral("RunNumber=1"), QStringLiteral("DeskTop=Study"), QStringLiteral("MdiSyncFlg=T"),
       QStringLiteral("[MdiChild Form]"), QStringLiteral("FormId=ctVSN"), QStringLiteral("[MdiChild End]"),
       QStringLiteral("[MdiChild Form]"), QStringLiteral("FormId=ctSCH"), QStringLiteral("[MdiChild End]")},
      false, QStringLiteral("Study.Usr")));
  EXPECT_EQ(syncWhenMade, (std::vector<bool>{false, false}));
  EXPECT_TRUE(main_->FSyncScrolling);
  EXPECT_TRUE(main_->WindowMenu()->SynchroniseScrollingItem()->isChecked());
}

TEST_F(EnvLoadTest, TheWindowsOfADesktopAreMadeHiddenWithTheirOwnSyncSettingAndShowAgainAfterTheLoad) {
  main_->FLayoutReady = main_->FReady = true;
  main_->FShowChildren = true;
  std::vector<bool> shownWhenMade, syncOfRecord;
  SetTextWindowFactory([&](TMdiForm& main, const TDesktopWindowRecord& record) {
    shownWhenMade.push_back(main.FShowChildren);
    syncOfRecord.push_back(record.syncScroll);
    return true;
  });
  ASSERT_TRUE(QDir().mkpath(UDPath + QStringLiteral("Desktops")));
  const QString path = GetDeskTopPath(QStringLiteral("Study"));
  ASSERT_TRUE(SaveToFile(
      {QStringLiteral("RunNumber=1"), QStringLiteral("DeskTop=Study"), QStringLiteral("[MdiChild Form]"),
       QStringLiteral("FormId=ctVSN"), QStringLiteral("SyncScroll=F"), QStringLiteral("[MdiChild End]"),
       QStringLiteral("[MdiChild Form]"), QStringLiteral("FormId=ctXRF"), QStringLiteral("[MdiChild End]")},
      path, false));
  EnvDeskTopLoad(path, false);
  EXPECT_EQ(shownWhenMade, (std::vector<bool>{false, false}));
  EXPECT_EQ(syncOfRecord, (std::vector<bool>{false, true}));
  EXPECT_TRUE(main_->FShowChildren);
  EXPECT_TRUE(main_->FReady);
  EXPECT_TRUE(EnvSysSave().filter(QStringLiteral("[MdiChild Form]")).isEmpty())
      << "only the windows open are saved, and the factory made none";
  EXPECT_TRUE(folders_.errors.BoxTexts().isEmpty()) << folders_.errors.BoxTexts().join(u'|').toStdString();
}

// The start loads its desktop twice: a line it does not know is shown once,
// and the repeat goes to the log.
// Texts the reader pasted with their line breaks (a search phrase of the
// history, a bookmark name) are saved on their own lines, a blank for
// each break, and the desktop loads again without a line it cannot follow.
TEST_F(EnvLoadTest, PastedLineBreaksStayOnTheirOwnDesktopLine) {
  main_->FLayoutReady = true;
  main_->FDesktopTitle = QStringLiteral("Pasted");
  KeyPush(QStringLiteral("\u03BB\u03CC\u03B3\u03BF\u03C2\n\u1F00\u03C1\u03C7\u03AE"), ktSCH);
  main_->FBookMarks = {QStringLiteral("\"two\rlines\u2028here\" -1 1 SelStart=0 ENG")};
  const QString path = GetDeskTopPath(QStringLiteral("Pasted"));
  EnvDeskTopSave(path);
  main_->FBookMarks.clear();
  InitialKeyRtns();
  QStringList lines;
  ASSERT_TRUE(LoadFromFile(lines, path));
  EXPECT_TRUE(EnvLoad(lines, false, path));
  EXPECT_TRUE(folders_.errors.BoxTexts().isEmpty()) << folders_.errors.BoxTexts().join(u'|').toStdString();
  EXPECT_EQ(KeyEntries(ktSCH).value(0),
            QStringLiteral("\u03BB\u03CC\u03B3\u03BF\u03C2 \u1F00\u03C1\u03C7\u03AE"));
  EXPECT_EQ(main_->FBookMarks, QStringList{QStringLiteral("\"two lines here\" -1 1 SelStart=0 ENG")});
  InitialKeyRtns();
}

TEST_F(EnvLoadTest, AnUnknownLineIsShownOnceThoughTheDesktopLoadsTwice) {
  main_->FLayoutReady = true;
  const QStringList lines = {QStringLiteral("RunNumber=3"), QStringLiteral("NeverAKey=7")};
  const QString desktop = OwnDesktop("Twice.Usr");
  EXPECT_TRUE(EnvLoad(lines, false, desktop));
  EXPECT_TRUE(EnvLoad(lines, false, desktop));
  const QString text = QStringLiteral("Invalid KeyWord=\"NeverAKey=\"**\"NeverAKey=7\" (ignored)");
  EXPECT_EQ(folders_.errors.BoxTexts(), QStringList{text});
  EXPECT_EQ(folders_.errors.LogLines()
                .filter(QStringLiteral("Desktop <") + desktop + QStringLiteral(">: ") + text)
                .size(),
            1);
}

// A colour the program does not understand is named to the reader once,
// though the start loads the desktop twice; the line changes no colour (not
// the ones before the bad one either) and the rest of the desktop loads.
// Before the window is laid out, the load still stops at a bad highlight line.
TEST_F(EnvLoadTest, AColourNotUnderstoodIsShownOnceAndChangesNoColour) {
  const QString ten = QStringLiteral("1.2.3 4.5.6 7.8.9 10.11.12 13.14.15 16.17.18 19.20.21 22.23.24 0 0");
  const QStringList lines = {
      QStringLiteral("RunNumber=3"),
      QStringLiteral("TextColour=") + ten,
      QStringLiteral("BackgroundColour=Yellow"),
      QStringLiteral("HighlightColour=0.0.1 0.0.2 Red 0.0.4 0.0.5 0.0.6 0.0.7 0.0.8 0 0"),
      QStringLiteral("WordWrap=F"),
      QStringLiteral("[MdiChild Form]"),
      QStringLiteral("FormId=ctVSN"),
      QStringLiteral("[MdiChild End]")};
  const QString desktop = OwnDesktop("Colours.Usr");
  main_->FLayoutReady = false;
  EXPECT_TRUE(EnvLoad(lines, false, desktop));
  EXPECT_TRUE(main_->FWindowRecords.empty()) << "the bad highlight line still ends the early load";
  main_->FLayoutReady = true;
  EXPECT_TRUE(EnvLoad(lines, false, desktop));
  EXPECT_FALSE(main_->FWordWrap);
  EXPECT_EQ(main_->FWindowRecords.size(), 1u);
  EXPECT_EQ(Opt.textColour[0], ImportColour(QStringLiteral("1.2.3")));
  EXPECT_EQ(Opt.textColour[7], ImportColour(QStringLiteral("22.23.24")));
  const TOpt loaded = Opt;
  SetDefaultColours();
  EXPECT_EQ(loaded.backgroundColour, Opt.backgroundColour);
  EXPECT_EQ(loaded.highlightColour, Opt.highlightColour);
  EXPECT_EQ(folders_.errors.BoxTexts(),
            (QStringList{
                QStringLiteral("Invalid colour \"Yellow\"**\"BackgroundColour=Yellow\" (ignored)"),
                QStringLiteral("Invalid colour \"Red\"**\"") + lines[3] + QStringLiteral("\" (ignored)")}));

  // The template's empty colour lines are the defaults, and no fault.
  folders_.errors.boxes.shown.clear();
  EXPECT_TRUE(EnvLoad({QStringLiteral("TextColour="), QStringLiteral("BackgroundColour=")}, false,
                      QStringLiteral("Template.Usr")));
  EXPECT_TRUE(folders_.errors.BoxTexts().isEmpty()) << folders_.errors.BoxTexts().join(u'|').toStdString();
}

// Colours as older versions and damaged files hold them: palette numbers
// (0 to 36) that would paint black on black, the floating window's colours
// on lines of their own, and numbers too large for a colour.
TEST_F(EnvLoadTest, ColoursOfOlderAndDamagedDesktops) {
  main_->FLayoutReady = true;
  SetDefaultColours();
  const TOpt defaults = Opt;
  const QStringList palette = {QStringLiteral("TextColour=0 0 0 0 0 0 0 0 0 0"),
                               QStringLiteral("BackgroundColour=15 15 15 15 15 15 15 15 15 15"),
                               QStringLiteral("HighlightColour=14 14 14 14 14 14 14 14 14 14")};
  EXPECT_TRUE(EnvLoad(palette, false, OwnDesktop("Palette.Usr")));
  EXPECT_EQ(Opt.textColour, defaults.textColour);
  EXPECT_EQ(Opt.backgroundColour, defaults.backgroundColour);
  EXPECT_EQ(Opt.highlightColour, defaults.highlightColour);

  // Element 7 is the floating windows' colour.
  EXPECT_TRUE(
      EnvLoad({QStringLiteral("FloatingBackgroundColour=12632256"), QStringLiteral("FloatingTextColour=128"),
               QStringLiteral("FloatingHighlightColour=65280")},
              false, OwnDesktop("Floating.Usr")));
  EXPECT_EQ(Opt.backgroundColour[7], 12632256);
  EXPECT_EQ(Opt.textColour[7], 128);
  EXPECT_EQ(Opt.highlightColour[7], 65280);
  EXPECT_EQ(Opt.backgroundColour[0], defaults.backgroundColour[0]);

  // A colour beyond the range of a number is not understood: its line is
  // told and changes nothing.
  EXPECT_THROW((void)ImportColour(QStringLiteral("70000.0.0")), SystemError);
  EXPECT_THROW((void)ImportColour(QStringLiteral("2147483647.255")), SystemError);
  EXPECT_EQ(ImportColour(QStringLiteral("-32768.0.0")), INT32_MIN);
  folders_.errors.boxes.shown.clear();
  const QString huge = QStringLiteral("TextColour=70000.0.0 0 0 0 0 0 0 0 0 0");
  EXPECT_TRUE(EnvLoad({huge}, false, OwnDesktop("Huge.Usr")));
  EXPECT_EQ(Opt.textColour, defaults.textColour);
  EXPECT_EQ(folders_.errors.BoxTexts(), QStringList{QStringLiteral("Invalid colour \"70000.0.0\"**\"") +
                                                    huge + QStringLiteral("\" (ignored)")});
}

// A value that does not convert costs its own line, logged; the rest of the
// desktop loads. The saved icon size is kept, an impossible one is not.
TEST_F(EnvLoadTest, ABadValueSkipsItsLineOnlyAndTheIconSizeIsKept) {
  main_->FLayoutReady = true;
  const QStringList lines = {QStringLiteral("RunNumber=3"), QStringLiteral("DeskTop=Study"),
                             QStringLiteral("DefaultHeight=abc"), QStringLiteral("IconSize=16"),
                             QStringLiteral("WordWrap=F")};
  EXPECT_TRUE(EnvLoad(lines, false, QStringLiteral("Study.Usr")));
  EXPECT_FALSE(main_->FWordWrap) << "the lines after the bad one still apply";
  EXPECT_EQ(main_->FIconSize, 16);
  EXPECT_EQ(folders_.errors.LogLines().filter(QStringLiteral("line skipped: DefaultHeight=abc")).size(), 1);
  EXPECT_TRUE(EnvSysSave().contains(QStringLiteral("IconSize=16")));
  EXPECT_TRUE(EnvLoad({QStringLiteral("IconSize=100000")}, false, QStringLiteral("Study.Usr")));
  EXPECT_EQ(main_->FIconSize, 24);
}

// Text sizes a desktop holds that no size button gives (a damaged or
// hand-made file) are not followed: the text would be a dot or one letter
// filling the window. A window takes its kind's size, the global size stays.
TEST_F(EnvLoadTest, TextSizesNoButtonGivesAreNotFollowed) {
  std::vector<TDesktopWindowRecord>& made = RecordWindowsMade();
  const std::vector<std::pair<int32_t, int32_t>> cases = {{-4, 0},  {0, 0},     {7, 0},   {8, 8},
                                                          {15, 15}, {100, 100}, {101, 0}, {900, 0}};
  QStringList lines;
  for (const auto& [stored, taken] : cases) {
    lines << QStringLiteral("[MdiChild Form]") << QStringLiteral("FormId=ctVSN")
          << QStringLiteral("ChildFontSize=") + QString::number(stored) << QStringLiteral("[MdiChild End]");
  }
  EXPECT_TRUE(EnvLoad(lines, false, QStringLiteral("Study.Usr")));
  ASSERT_EQ(made.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(made[i].childFontSize, cases[i].second) << cases[i].first;

  // A load starts from the standard sizes; a size out of bounds keeps them.
  EXPECT_TRUE(EnvLoad({QStringLiteral("FontSize=14")}, false, QStringLiteral("Study.Usr")));
  ASSERT_EQ(Opt.fontSize, 14);
  EXPECT_TRUE(EnvLoad({QStringLiteral("RunNumber=3")}, false, QStringLiteral("Study.Usr")));
  const int32_t standard = Opt.fontSize;
  const auto kindSizes = Opt.windowFontSize;
  for (const char* line : {"FontSize=1", "FontSize=500", "CustomCascadeDefault=ccVsn 10 10 300 300 2"}) {
    EXPECT_TRUE(EnvLoad({QLatin1String(line)}, false, QStringLiteral("Study.Usr")));
    EXPECT_EQ(Opt.fontSize, standard) << line;
    EXPECT_EQ(Opt.windowFontSize, kindSizes) << line;
  }
  EXPECT_EQ(folders_.errors.LogLines().filter(QStringLiteral("line skipped: FontSize=")).size(), 2);
}

// Font sizes of a damaged desktop that no font dialog gives are not
// followed: a standard font of 500 points made the menu bar one giant word
// and the program could not be reached to put it right. Small sizes a font
// dialog offers are kept.
TEST_F(EnvLoadTest, FontSizesNoFontDialogGivesAreNotFollowed) {
  main_->FLayoutReady = true;
  Opt.standardFontChosen = false;
  EXPECT_TRUE(EnvLoad({QStringLiteral("RunNumber=3")}, false, OwnDesktop("Fonts.Usr")));
  const TOpt standard = Opt;
  const struct {
    const char* key;
    int32_t TOpt::*field;
  } keys[] = {{"StandardFontSize=", &TOpt::standardFontSize},
              {"FloatingWindowFontSize=", &TOpt::floatingWindowFontSize},
              {"FixedFontSize=", &TOpt::fixedFontSize},
              {"EditorFontSize=", &TOpt::editorFontSize},
              {"PrinterFontSize=", &TOpt::printerFontSize},
              {"PrinterFixedFontSize=", &TOpt::printerFixedFontSize}};
  for (const auto& key : keys) {
    for (const int32_t size : {0, -3, 101, 500}) {
      const QString line = QLatin1String(key.key) + QString::number(size);
      EXPECT_TRUE(EnvLoad({line}, false, OwnDesktop("Fonts.Usr")));
      EXPECT_EQ(Opt.*key.field, standard.*key.field) << line.toStdString();
    }
    const QString small = QLatin1String(key.key) + QStringLiteral("7");
    EXPECT_TRUE(EnvLoad({small}, false, OwnDesktop("Fonts.Usr")));
    EXPECT_EQ(Opt.*key.field, 7) << key.key;
  }
  Opt = standard;
}

// A window of a module that is not installed is not opened, but the desktop
// keeps its record as it was, the module's name included, so that a save
// loses nothing and the window comes back with the module; the reader is
// told once. A record that names no module is not kept.
TEST_F(EnvLoadTest, WindowsOfModulesNotInstalledStayInTheDesktop) {
  main_->FLayoutReady = true;
  SetTextWindowFactory([](TMdiForm&, const TDesktopWindowRecord&) { return false; });
  const QStringList kept = {QStringLiteral("[MdiChild Form]"),
                            QString(),
                            QStringLiteral("FormId=ctVSN"),
                            QStringLiteral("NoteType=ntVSN"),
                            QStringLiteral("NotePtr=OldBible"),
                            QStringLiteral("NoteNmbr=23146"),
                            QStringLiteral("VersionId=OldBible"),
                            QStringLiteral("ChildFontSize=3"),
                            QStringLiteral("[Mdi Verse List]"),
                            QString(),
                            QStringLiteral("VL=1"),
                            QStringLiteral("VL=23146"),
                            QString(),
                            QStringLiteral("[MdiChild End]")};
  const QStringList junk = {QStringLiteral("[MdiChild Form]"), QStringLiteral("FormId=ctNTS"),
                            QStringLiteral("NotePtr=-1"), QStringLiteral("[MdiChild End]")};
  const QString desktop = OwnDesktop("Removed.Usr");
  for (int load = 1; load <= 2; ++load) {
    EXPECT_TRUE(EnvLoad(QStringList{QStringLiteral("RunNumber=3")} + kept + junk, false, desktop));
    const QStringList saved = EnvSysSave();
    const qsizetype start = saved.indexOf(QStringLiteral("NotePtr=OldBible")) - 4;
    ASSERT_GE(start, 0) << load;
    EXPECT_EQ(saved.mid(start, kept.size()), kept);
    EXPECT_FALSE(saved.contains(QStringLiteral("NotePtr=-1")));
  }
  const QStringList boxes = folders_.errors.BoxTexts();
  ASSERT_EQ(boxes.size(), 1) << boxes.join(u'|').toStdString();
  EXPECT_TRUE(boxes[0].contains(QStringLiteral("not installed (OldBible)"))) << boxes[0].toStdString();
}

// A window's history is written from its last item back to its first: the
// load puts it in its order again, so that Back goes to the same items after
// any number of saves and loads.
TEST_F(EnvLoadTest, AWindowsHistoryComesBackInItsOrder) {
  std::vector<TDesktopWindowRecord>& made = RecordWindowsMade();
  TDesktopWindowRecord record;
  record.formId = ctVSN;
  for (const char* caption : {"A", "B", "C"}) {
    TState entry;
    entry.TopicCaption = QLatin1String(caption);
    record.noteStack.push_back(entry);
  }
  QStringList lines = EnvChildSave(record);
  EXPECT_TRUE(EnvLoad(lines, false, OwnDesktop("History.Usr")));
  ASSERT_EQ(made.size(), 1u);
  lines = EnvChildSave(made[0]);
  EXPECT_TRUE(EnvLoad(lines, false, OwnDesktop("History.Usr")));
  ASSERT_EQ(made.size(), 2u);
  for (const TDesktopWindowRecord& loaded : made) {
    QStringList captions;
    for (const TState& entry : loaded.noteStack) captions << entry.TopicCaption;
    EXPECT_EQ(captions, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
  }
}

// A desktop cut short inside a window's record (a full disk, a copy stopped
// midway), or damaged inside one, is told: the half record makes no window.
TEST_F(EnvLoadTest, ADesktopCutShortInsideAWindowIsTold) {
  std::vector<TDesktopWindowRecord>& made = RecordWindowsMade();
  const QString desktop = OwnDesktop("CutShort.Usr");
  const QStringList whole = {QStringLiteral("RunNumber=3"), QStringLiteral("[MdiChild Form]"),
                             QStringLiteral("FormId=ctVSN"), QStringLiteral("[MdiChild End]")};
  EXPECT_TRUE(EnvLoad(whole, false, desktop));
  EXPECT_TRUE(EnvLoad(whole.mid(0, 3) << QStringLiteral("Note"), false, desktop));
  EXPECT_EQ(made.size(), 1u);
  EXPECT_EQ(
      folders_.errors.BoxTexts().filter(QStringLiteral("cut short")),
      QStringList{QStringLiteral("The desktop <") + desktop +
                  QStringLiteral("> ends inside the record of a window: the file was cut short, and that "
                                 "window is not opened.")});

  // A record that does not end before the next begins is told the same way.
  EXPECT_TRUE(EnvLoad(
      {QStringLiteral("[MdiChild Form]"), QStringLiteral("FormId=ctVSN"), QStringLiteral("[MdiChild Form]"),
       QStringLiteral("FormId=ctNTS"), QStringLiteral("[MdiChild End]")},
      false, desktop));
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[1].formId, ctNTS);
  EXPECT_EQ(
      folders_.errors.BoxTexts().filter(QStringLiteral("does not end before the next one begins")).size(), 1);
}

// The reader's own verse list takes verses and version marks only: a
// damaged entry (negative, past every mark) costs its line instead of
// making the shown list fail as a whole.
TEST_F(EnvLoadTest, TheUserVerseListTakesVersesAndVersionMarksOnly) {
  main_->FLayoutReady = true;
  const QStringList lines = {QStringLiteral("UL=-5"),    QStringLiteral("UL=1"),
                             QStringLiteral("UL=0"),     QStringLiteral("UL=31102"),
                             QStringLiteral("UL=31104"), QStringLiteral("UL=99999"),
                             QStringLiteral("UL=23146")};
  EXPECT_TRUE(EnvLoad(lines, false, OwnDesktop("List.Usr")));
  EXPECT_EQ(UserVerseList, (TVerseListArray{5, 1, 0, 31102, 31104, 23146}));
  EXPECT_EQ(folders_.errors.LogLines().filter(QStringLiteral("line skipped: UL=")).size(), 2);

  // A window's list the same, its search trailer kept.
  std::vector<TDesktopWindowRecord>& made = RecordWindowsMade();
  EXPECT_TRUE(EnvLoad({QStringLiteral("[MdiChild Form]"), QStringLiteral("FormId=ctSCH"),
                       QStringLiteral("[Mdi Verse List]"), QStringLiteral("VL=4"), QStringLiteral("VL=-5"),
                       QStringLiteral("VL=10"), QStringLiteral("VL=99999"), QStringLiteral("VL=0"),
                       QStringLiteral("VL=1"), QStringLiteral("VL=7"), QStringLiteral("[MdiChild End]")},
                      false, OwnDesktop("List.Usr")));
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].verseList, (TVerseListArray{2, 10, 0, 1, 7}));
}

// Counts read from a desktop are checked against what follows them: a
// history, a verse list and a search trailer that claim more entries than
// the file holds are cut to them, and none sizes anything by itself.
TEST_F(EnvLoadTest, CountsInWindowRecordsAreCutToTheEntriesThatFollowThem) {
  std::vector<TDesktopWindowRecord>& made = RecordWindowsMade();
  const QStringList lines = {QStringLiteral("[MdiChild Form]"),
                             QStringLiteral("FormId=ctSCH"),
                             QStringLiteral("NoteStack=2000000000"),
                             QStringLiteral("TopicLang=ENG"),
                             QStringLiteral("SrchVerseList=2147483647 4 5"),
                             QStringLiteral("[Mdi Verse List]"),
                             QStringLiteral("VL=3"),
                             QStringLiteral("VL=10"),
                             QStringLiteral("VL=20"),
                             QStringLiteral("VL=30"),
                             QStringLiteral("VL=900"),
                             QStringLiteral("VL=7"),
                             QStringLiteral("[MdiChild End]"),
                             QStringLiteral("[MdiChild Form]"),
                             QStringLiteral("FormId=ctXRF"),
                             QStringLiteral("NoteStack=0"),
                             QStringLiteral("TopicLang=ENG"),
                             QStringLiteral("TopicLang=GRK"),
                             QStringLiteral("TopicNmbr=5"),
                             QStringLiteral("VL=9"),
                             QStringLiteral("VL=1"),
                             QStringLiteral("[MdiChild End]")};
  EXPECT_TRUE(EnvLoad(lines, false, QStringLiteral("Study.Usr")));
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0].noteStack.size(), 50u) << "a history is never longer than a window keeps";
  EXPECT_EQ(made[0].noteStack[0].SrchVerseList, (TVerseListArray{2, 4, 5}));
  EXPECT_EQ(made[0].verseList, (TVerseListArray{3, 10, 20, 30, 1, 7})) << "the trailer holds one value";
  EXPECT_EQ(made[1].noteStack.size(), 1u);
  EXPECT_EQ(made[1].noteStack[0].TopicLang, QStringLiteral("ENG"))
      << "a topic beyond the announced one is skipped";
  EXPECT_EQ(made[1].verseList, (TVerseListArray{1, 1}));
  EXPECT_EQ(folders_.errors.LogLines().filter(QStringLiteral("line skipped: TopicLang=GRK")).size(), 1);
}

// Each step of a save can fail or stop the program: the desktop's file then
// holds the old desktop or the new one, whole.
TEST_F(EnvLoadTest, ASaveStoppedAtAnyStepLeavesTheOldOrTheNewDesktopWhole) {
  main_->FDesktopTitle = QStringLiteral("Study");
  const QString path = GetDeskTopPath(QStringLiteral("Study"));
  for (const TSaveStep step : {TSaveStep::WriteTemporary, TSaveStep::MakeBackup, TSaveStep::RenameNew,
                               TSaveStep::DeleteBackup, TSaveStep::Done}) {
    for (const TSaveStepAction action : {TSaveStepAction::Fail, TSaveStepAction::Crash}) {
      SetSafeSaveHook({});
      main_->FRunNumber = 0;
      EnvDeskTopSave(path);
      const QByteArray old = TestSupport::ReadAll(path);
      ASSERT_TRUE(old.startsWith("RunNumber=1\r\n"));
      SetSafeSaveHook([step, action](TSaveStep now) { return now == step ? action : TSaveStepAction::Run; });
      EnvDeskTopSave(path);
      SetSafeSaveHook({});
      const QByteArray now = TestSupport::ReadAll(path);
      QByteArray expectedNew = old;
      expectedNew.replace("RunNumber=1", "RunNumber=2");
      EXPECT_TRUE(now == old || now == expectedNew)
          << static_cast<int>(step) << "/" << static_cast<int>(action);
    }
  }
}

// A desktop file that could not be read is never written over: the windows
// open instead of it would replace what it holds.
// A file in the default desktop's place that does not begin as a desktop
// (damaged) left the started workstation without windows, which was then
// saved over it. It is set aside into the trash whole, and the default
// desktop takes its place.
TEST_F(EnvLoadTest, ADamagedDesktopIsSetAsideAndTheDefaultDesktopTakesItsPlace) {
  main_->FLayoutReady = true;
  QTemporaryDir dataHome;
  ASSERT_TRUE(dataHome.isValid());
  const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
  ASSERT_TRUE(QFile::copy(TestSupport::SourceDir() + QStringLiteral("/data/Desktop.Idt"),
                          HDPath + QStringLiteral("Desktop.Idt")));
  ASSERT_TRUE(QDir().mkpath(UDPath + QStringLiteral("Desktops")));
  const QString path = GetDeskTopPath(EnvDeskTopDefaults());
  static const char kDamage[] = "\x01\x9c garbled \xff\x00 bytes\nWordWrap=F\n";
  const QByteArray damage(kDamage, sizeof kDamage - 1);
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(damage), damage.size());
  }
  // The start lists no desktop (the damaged one is not a desktop) and loads
  // the default one's file.
  main_->FDesktopTitle.clear();
  EnvDeskTopSetUp(false);
  if (oldDataHome.isEmpty()) {
    qunsetenv("XDG_DATA_HOME");
  } else {
    qputenv("XDG_DATA_HOME", oldDataHome);
  }

  QFile trashed(dataHome.path() + QStringLiteral("/Trash/files/") + QFileInfo(path).fileName());
  ASSERT_TRUE(trashed.open(QIODevice::ReadOnly)) << "the damaged file was not set aside";
  EXPECT_EQ(trashed.readAll(), damage);
  QStringList lines;
  ASSERT_TRUE(LoadFromFile(lines, path)) << "no default desktop in its place";
  EXPECT_TRUE(lines.value(0).startsWith(QStringLiteral("RunNumber=")));
  EXPECT_EQ(main_->FDesktopTitle, EnvDeskTopDefaults());
  EXPECT_TRUE(folders_.errors.BoxTexts().filter(QStringLiteral("non-existent")).isEmpty())
      << folders_.errors.BoxTexts().join(u'|').toStdString();
}

TEST_F(EnvLoadTest, ADesktopThatCouldNotBeReadIsNotSavedOverItself) {
  main_->FLayoutReady = true;
  ASSERT_TRUE(QDir().mkpath(UDPath + QStringLiteral("Desktops")));
  const QString path = GetDeskTopPath(QStringLiteral("Study"));
  // A file that opens but cannot be read through.
  ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), path));
  QStringList probe;
  ASSERT_FALSE(LoadFromFile(probe, path));
  EnvDeskTopLoad(path, false);  // no template here: the default desktop cannot replace it
  main_->FDesktopTitle = QStringLiteral("Study");
  EnvDeskTopSave(path);
  EXPECT_TRUE(QFileInfo(path).isSymLink()) << "the unread desktop was replaced";
  EXPECT_EQ(folders_.errors.LogLines()
                .filter(QStringLiteral("Desktop not saved over a desktop that could not be read"))
                .size(),
            1);
}

// Every key of the desktop file is written and read back: a desktop holding
// each key with a value other than its reset loads and saves to the same
// lines; a desktop without them gives every key its reset again.
TEST_F(EnvLoadTest, EveryKeyIsWrittenAndReadBack) {
  main_->FLayoutReady = true;
  QStringList lines = {QStringLiteral("RunNumber=1"), QStringLiteral("DeskTop=Study")};
  int n = 0;
  int sizes = 0;
  // Flags that choose one value of a setting among several: each is read
  // back alone, since a later one of the same setting replaces it.
  const QStringList alternatives = {QStringLiteral("FrenchVerseStyle=T"),
                                    QStringLiteral("StandardMenuCaptions=Y"),
                                    QStringLiteral("DoubleClick=N")};
  for (const QString& key : DesktopKeyLines()) {
    if (alternatives.contains(key)) {
      continue;
    } else if (!key.endsWith(QLatin1Char('='))) {
      lines << key;  // a flag: its line is its value
    } else if (key.startsWith(QLatin1String("IconSize="))) {
      lines << key + QStringLiteral("32");
    } else if (key == QLatin1String("BackupCompression=")) {
      lines << key + QStringLiteral("Internet");
    } else if (key == QLatin1String("PrinterOutput=")) {
      lines << key + QStringLiteral("File");
    } else if (key == QLatin1String("SearchModules=")) {
      lines << key + QStringLiteral("KJV\\StrongsG\\ScofXref");
    } else if (key == QLatin1String("PrinterModules=")) {
      // One line per module, in their order.
      lines << key + QStringLiteral("KJV") << key + QStringLiteral("StrongsG");
    } else if (key.endsWith(QLatin1String("FontSize="))) {
      // A size a font dialog gives, distinct per key.
      lines << key + QString::number(40 + ++sizes);
    } else {
      // Numbers and texts alike: a number no reset gives, distinct per key.
      lines << key + QString::number(100 + ++n);
    }
  }
  // The lines with rules of their own that keep what they read.
  const QStringList own = {QStringLiteral("MdiSyncFlg=T"), QStringLiteral("NewWindowFlg=T"),
                           QStringLiteral("Windows=Cascade"), QStringLiteral("DeskTopWindowState=Normal"),
                           QStringLiteral("UL=5"), QStringLiteral("UL=7"), QStringLiteral("DefaultStrongs=T"),
                           QStringLiteral("DefaultFootNotes=T"), QStringLiteral("DefaultVariants=T"),
                           QStringLiteral("StandardFontSize=13"), QStringLiteral("FontSize=11"),
                           QStringLiteral("FixedFontSize=9"), QStringLiteral("FontName=Liberation Serif"),
                           QStringLiteral("BookMark=Ge 1:1"),
                           // After FontSize=, which sets every window kind's size: the passage
                           // windows' own size comes back.
                           QStringLiteral("CustomCascadeDefault=ccVsn 10 120 300 400 14")};
  lines << own;
  EXPECT_TRUE(EnvLoad(lines, false, QStringLiteral("Study.Usr")));
  const QStringList saved = EnvSysSave();
  for (const QString& line : lines.mid(2)) {
    EXPECT_TRUE(saved.contains(line)) << line.toStdString();
  }
  EXPECT_TRUE(folders_.errors.BoxTexts().isEmpty()) << folders_.errors.BoxTexts().join(u'|').toStdString();
  // The dialogs read what the desktop loaded, through the link they know.
  const TMdiLink& link = *main_;
  EXPECT_TRUE(link.FSearchDialog.FSearchForWords && link.FSearchDialog.FSearchUserVerseList &&
              link.FSearchDialog.FShowBiblesOnly && link.FMultiDataBaseSearch &&
              link.FOpenAssociatedResources && !link.FSearchDialog.FShowAlternateVersions);
  EXPECT_EQ(link.FSearchDialog.FSearchModules,
            QStringList({QStringLiteral("KJV"), QStringLiteral("StrongsG"), QStringLiteral("ScofXref")}));
  EXPECT_EQ(link.FPrinter.FPrinterOutput, 2);
  EXPECT_TRUE(link.FPrinter.FPrinterDoubleSpace && link.FPrinter.FPrinterTwoColumns);
  EXPECT_GT(link.FPrinter.FPrinterCopies, 100);
  EXPECT_EQ(link.FPrinter.FPrinterModules, QStringList({QStringLiteral("KJV"), QStringLiteral("StrongsG")}));
  for (const QString& line : alternatives) {
    EXPECT_TRUE(EnvLoad({QStringLiteral("RunNumber=1"), QStringLiteral("DeskTop=One"), line}, false,
                        QStringLiteral("One.Usr")));
    EXPECT_TRUE(EnvSysSave().contains(line)) << line.toStdString();
  }

  // Read back without them, every flag is off again.
  EXPECT_TRUE(EnvLoad({QStringLiteral("RunNumber=1"), QStringLiteral("DeskTop=Plain")}, false,
                      QStringLiteral("Plain.Usr")));
  const QStringList plain = EnvSysSave();
  for (const QString& key : DesktopKeyLines()) {
    if (!key.endsWith(QLatin1Char('=')) && key != QLatin1String("PowerUser=Y") &&
        key != QLatin1String("Sockets=Y") && key != QLatin1String("OpenAssociatedResources=T") &&
        key != QLatin1String("DoubleClick=Y")) {
      EXPECT_FALSE(plain.contains(key)) << key.toStdString();
    }
  }
  EXPECT_TRUE(plain.contains(QStringLiteral("IconSize=24")));
  EXPECT_TRUE(plain.contains(QStringLiteral("DoubleClick=Y")))
      << "links take a double click unless a desktop says not";
  EXPECT_TRUE(plain.contains(QStringLiteral("SearchModules=")))
      << "the modules of the last search are forgotten";
  EXPECT_TRUE(plain.contains(QStringLiteral("EditorRightMargin=70")));
  EXPECT_TRUE(plain.contains(QStringLiteral("PrinterCopies=1")));
  EXPECT_TRUE(plain.filter(QStringLiteral("PrinterModules=")).isEmpty()) << "the print modules are forgotten";
}

// A desktop saved on a screen of another size (twice as large, half as
// large) or on a monitor beside this one, with the main window and a
// passage window in the lower right quarter, opens with both in that
// quarter of the present work area: the places scale with the sizes, and
// nothing lies off the screen or is cut to a sliver.
TEST_F(EnvLoadTest, ADesktopFromAnotherScreenKeepsItsArrangementOnThePresentOne) {
  std::vector<TDesktopWindowRecord>& made = RecordWindowsMade();
  const QRect area(ScreenLeft(), ScreenTop(), ScreenWidth(), ScreenHeight());
  const QRect savedAreas[] = {QRect(area.topLeft(), area.size() * 2), QRect(area.topLeft(), area.size() / 2),
                              area.translated(area.width(), 0)};
  auto number = [](const char* key, int value) { return QLatin1String(key) + QString::number(value); };
  for (const QRect& saved : savedAreas) {
    made.clear();
    const int w = saved.width(), h = saved.height();
    const QStringList lines = {number("ScreenHeight=", h),
                               number("ScreenLeft=", saved.left()),
                               number("ScreenTop=", saved.top()),
                               number("ScreenWidth=", w),
                               number("MdiTop=", saved.top() + h / 2),
                               number("MdiLeft=", saved.left() + w / 2),
                               number("MdiWidth=", w / 2),
                               number("MdiHeight=", h / 2),
                               QStringLiteral("[MdiChild Form]"),
                               QStringLiteral("FormId=ctVSN"),
                               number("Top=", h / 2),
                               number("Left=", w / 2),
                               number("Height=", h / 2),
                               number("Width=", w / 2),
                               number("NormalTop=", h / 4),
                               number("NormalLeft=", w / 4),
                               number("NormalHeight=", h / 2),
                               number("NormalWidth=", w / 2),
                               QStringLiteral("[MdiChild End]")};
    EXPECT_TRUE(EnvLoad(lines, false, QStringLiteral("Elsewhere.Usr")));
    const QRect lowerRight(area.width() / 2, area.height() / 2, area.width() / 2, area.height() / 2);
    EXPECT_EQ(SysGetWindowRect(main_), lowerRight.translated(area.topLeft())) << w << 'x' << h;
    ASSERT_EQ(made.size(), 1u);
    const TDesktopWindowRecord& r = made[0];
    EXPECT_EQ(QRect(r.left, r.top, r.width, r.height), lowerRight) << w << 'x' << h;
    EXPECT_EQ(QRect(r.normalLeft, r.normalTop, r.normalWidth, r.normalHeight),
              QRect(area.width() / 4, area.height() / 4, area.width() / 2, area.height() / 2))
        << w << 'x' << h;
  }
}

// A window's size follows the exact ratio of the screens, to the nearest
// pixel: a whole percentage lost some pixels at every change of screen, and
// a desktop taken to and fro between two screens shrank with every trip.
TEST_F(EnvLoadTest, AWindowScalesByTheExactRatioOfTheScreens) {
  std::vector<TDesktopWindowRecord>& made = RecordWindowsMade();
  const QRect area(ScreenLeft(), ScreenTop(), ScreenWidth(), ScreenHeight());
  const QSize savedScreens[] = {{1366, 768}, {1024, 600}, {1920, 1080}, {2560, 1440}};
  for (const QSize& saved : savedScreens) {
    made.clear();
    const QStringList lines = {QStringLiteral("ScreenHeight=") + QString::number(saved.height()),
                               QStringLiteral("ScreenLeft=") + QString::number(area.left()),
                               QStringLiteral("ScreenTop=") + QString::number(area.top()),
                               QStringLiteral("ScreenWidth=") + QString::number(saved.width()),
                               QStringLiteral("[MdiChild Form]"),
                               QStringLiteral("FormId=ctVSN"),
                               QStringLiteral("Width=1000"),
                               QStringLiteral("Height=700"),
                               QStringLiteral("[MdiChild End]")};
    EXPECT_TRUE(EnvLoad(lines, false, QStringLiteral("Elsewhere.Usr")));
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].width, qRound(1000.0 * area.width() / saved.width())) << saved.width();
    EXPECT_EQ(made[0].height, qRound(700.0 * area.height() / saved.height())) << saved.height();
  }
}

// Lines older desktops carry, and the named settings: a folder that is gone
// and names the program does not know change nothing they should not; a
// custom-cascade place is scaled like the windows; the calendar's settings
// are written only when there are some.
TEST_F(EnvLoadTest, OlderLinesAndNamedSettingsTakeEffectAndUnknownNamesAreSafe) {
  main_->FLayoutReady = true;
  const QString before = QDir::currentPath();
  const QString folder = QDir(UDPath).canonicalPath();
  main_->FBackupCompression = 1;
  const QRect area(ScreenLeft(), ScreenTop(), ScreenWidth(), ScreenHeight());
  const QString half = QString::number(area.width() / 2);
  const QStringList lines = {QStringLiteral("ScreenHeight=") + QString::number(area.height()),
                             QStringLiteral("ScreenLeft=") + QString::number(area.left()),
                             QStringLiteral("ScreenTop=") + QString::number(area.top()),
                             QStringLiteral("ScreenWidth=") + half,
                             QStringLiteral("DefaultDrivePath=") + folder,
                             QStringLiteral("DefaultDrivePath=") + folder + QStringLiteral("/gone"),
                             QStringLiteral("BackupCompression=Zip"),
                             QStringLiteral("PrinterOutput=Plotter"),
                             QStringLiteral("CustomCascadeDefault=ccNts 10 100 200 300 -1")};
  EXPECT_TRUE(EnvLoad(lines, false, QStringLiteral("Old.Usr")));
  EXPECT_EQ(QDir::currentPath(), folder);
  QDir::setCurrent(before);
  EXPECT_EQ(main_->FBackupCompression, 1) << "an unknown name keeps the setting";
  EXPECT_EQ(main_->FPrinter.FPrinterOutput, 0) << "an unknown printer output is the printer";
  const int factor = area.width() * 100 / (area.width() / 2);
  const QStringList saved = EnvSysSave();
  EXPECT_TRUE(saved.contains(QStringLiteral("CustomCascadeDefault=ccNts 10 ") +
                             QString::number(100 * factor / 100) + QStringLiteral(" 200 ") +
                             QString::number(300 * factor / 100) + QLatin1Char(' ') +
                             QString::number(Opt.fontSize)))
      << saved.filter(QStringLiteral("CustomCascade")).join(u'|').toStdString();
  EXPECT_TRUE(saved.contains(QStringLiteral("BackupCompression=Off")));
  EXPECT_TRUE(saved.contains(QStringLiteral("PrinterOutput=WindowsPrinter")));
  EXPECT_TRUE(saved.filter(QStringLiteral("AstroCalendarSettings=")).isEmpty());
  EXPECT_TRUE(folders_.errors.BoxTexts().isEmpty()) << folders_.errors.BoxTexts().join(u'|').toStdString();
}

TEST(Env, FixPathsMovesTheOldToolsDriveOnly) {
  QStringList lines = {QStringLiteral("SourcePath=r:\\zz\\src"),
                       QStringLiteral("WorkingPath=R:\\zz\\work r:\\zz\\"),
                       QStringLiteral("ControlPath=r:\\ZZ\\x"), QStringLiteral("DestinationPath=c:\\zz\\")};
  FixPaths(lines);
  EXPECT_EQ(lines, QStringList({QStringLiteral("SourcePath=r:\\aa\\src"),
                                QStringLiteral("WorkingPath=r:\\aa\\work r:\\aa\\"),
                                QStringLiteral("ControlPath=r:\\ZZ\\x"),
                                QStringLiteral("DestinationPath=c:\\zz\\")}));
}

// Tool bar buttons whose commands are gone: past the standard twelve they
// are dropped quietly after the load; among the twelve, or in a desktop
// from before the present tool bar, the standard buttons come back.
TEST_F(EnvLoadTest, ObsoleteToolBarButtonsGoAndOldDesktopsGetTheStandardToolBar) {
  main_->FLayoutReady = true;
  ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
  struct TMessagesLoaded {
    ~TMessagesLoaded() { FinalMsgs(); }
  } messages;
  ASSERT_TRUE(QDir().mkpath(UDPath + QStringLiteral("Desktops")));
  const QString path = GetDeskTopPath(QStringLiteral("Buttons"));
  auto buttons = [](const QStringList& commands) {
    QStringList lines = {QStringLiteral("RunNumber=1"), QStringLiteral("DeskTop=Buttons")};
    for (const QString& command : commands) {
      lines << QStringLiteral("FunctionKey=") + command << QStringLiteral("FunctionShortCut=")
            << QStringLiteral("FunctionIcon=") << QStringLiteral("FunctionHypertext=")
            << QStringLiteral("FunctionHint=");
    }
    return lines;
  };
  QStringList twelve;
  for (int i = 0; i < 12; ++i) twelve << MenuItemName(DefaultButtonCommand(i));
  twelve[3] = MenuItemName(DefaultButtonCommand(5));

  ASSERT_TRUE(SaveToFile(buttons(twelve + QStringList{QStringLiteral("ViewGone")}), path, false));
  EnvDeskTopLoad(path, false);
  EXPECT_EQ(main_->FButtons.size(), 12u);
  EXPECT_EQ(main_->FButtons[3].command, DefaultButtonCommand(5)) << "the desktop's own choices stay";
  EXPECT_EQ(folders_.errors.BoxTexts().size(), 1) << "the gone command is named once";

  twelve[0] = QStringLiteral("ViewGone");
  ASSERT_TRUE(SaveToFile(buttons(twelve), path, false));
  EnvDeskTopLoad(path, false);
  EXPECT_EQ(main_->FButtons[0].command, DefaultButtonCommand(0));
  EXPECT_EQ(main_->FButtons[3].command, DefaultButtonCommand(3));
  EXPECT_TRUE(folders_.errors.BoxTexts().last().contains(path))
      << folders_.errors.BoxTexts().join(u'|').toStdString();

  twelve[0] = MenuItemName(DefaultButtonCommand(0));
  ASSERT_TRUE(SaveToFile(buttons(twelve), path, false));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(
      file.setFileTime(QDateTime(QDate(1999, 12, 31), QTime(12, 0)), QFileDevice::FileModificationTime));
  file.close();
  const qsizetype shown = folders_.errors.BoxTexts().size();
  EnvDeskTopLoad(path, false);
  EXPECT_EQ(main_->FButtons[3].command, DefaultButtonCommand(3))
      << "a desktop from 1999 gets the standard tool bar";
  EXPECT_EQ(folders_.errors.BoxTexts().size(), shown + 1);
}

// While a desktop's lines apply, a switch to another desktop (a window's
// event during the load, say) waits; afterwards switches work again.
TEST_F(EnvLoadTest, ASwitchOfDesktopsDuringALoadIsLeftAlone) {
  main_->FLayoutReady = true;
  ASSERT_TRUE(QDir().mkpath(UDPath + QStringLiteral("Desktops")));
  const QString path = GetDeskTopPath(QStringLiteral("Study"));
  ASSERT_TRUE(SaveToFile(
      {QStringLiteral("RunNumber=1"), QStringLiteral("DeskTop=Study"), QStringLiteral("[MdiChild Form]"),
       QStringLiteral("FormId=ctVSN"), QStringLiteral("[MdiChild End]")},
      path, false));
  bool loadingSeen = false;
  SetTextWindowFactory([&](TMdiForm& main, const TDesktopWindowRecord&) {
    loadingSeen = IsDesktopLoading();
    LoadDesktop(QStringLiteral("Elsewhere"), false);
    EXPECT_NE(main.FDesktopTitle, QStringLiteral("Elsewhere"));
    return true;
  });
  EnvDeskTopLoad(path, false);
  EXPECT_TRUE(loadingSeen);
  EXPECT_FALSE(IsDesktopLoading());
  EXPECT_EQ(main_->FDesktopTitle, QStringLiteral("Study"));
  EXPECT_FALSE(File_Exists(GetDeskTopPath(QStringLiteral("Elsewhere"))));
}

// A developer sees each line a load had to skip, not only the log.
TEST_F(EnvLoadTest, ADeveloperIsShownTheLinesALoadSkips) {
  main_->FLayoutReady = true;
  SetIsWine(false);
  SetDeveloperSetting(true);
  EXPECT_TRUE(EnvLoad({QStringLiteral("DefaultHeight=abc")}, false, QStringLiteral("Study.Usr")));
  SetDeveloperSetting(false);
  SetIsWine(true);
  const QString skipped = QStringLiteral("line skipped: DefaultHeight=abc");
  EXPECT_EQ(folders_.errors.BoxTexts().filter(skipped).size(), 1);
  EXPECT_TRUE(EnvLoad({QStringLiteral("DefaultHeight=abc")}, false, QStringLiteral("Study.Usr")));
  EXPECT_EQ(folders_.errors.BoxTexts().filter(skipped).size(), 1) << "a reader finds it in the log only";
  EXPECT_GE(folders_.errors.LogLines().filter(skipped).size(), 2);
}

}  // namespace
