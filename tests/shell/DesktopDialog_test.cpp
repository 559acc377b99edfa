// The Manage Desktop dialog over a folder of desktops: which desktops each
// page lists, and what its OK does; a new or renamed desktop never takes the
// place of another one.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "core/Msgs.h"
#include "core/StrngLst.h"
#include "core/VCL_FM.h"
#include "core/WinSys.h"
#include "modules/BibleCtl.h"
#include "modules/DLLNotes.h"
#include "modules/DictLib.h"
#include "modules/NoteFiles.h"
#include "modules/NotesCtl.h"
#include "platform/PathResolver.h"
#include "shell/Desktop.h"
#include "shell/Env.h"
#include "shell/MdiForm.h"
#include "tests/modules/CatalogueFixture.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/DialogFit.h"
#include "tests/support/FakeNoteCatalogue.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/NoReadOverride.h"
#include "tests/support/TestSupport.h"

namespace {

class DesktopDialog : public ::testing::Test {
 protected:
  DesktopDialog() : main_(new TMdiForm(nullptr, false)) {
    InitialQELTypes();  // the product name, which names the default desktop
    QDir().mkpath(UDPath + QStringLiteral("Desktops"));
    for (const char* title : {"Gospels", "Prophets", "Study", "Lumvera Bible DeskTop"})
      Write(QLatin1String(title));
    main_->FDesktopTitle = QStringLiteral("Study");
    (void)FileReadOnlySet(GetDeskTopPath(QStringLiteral("Prophets")));
  }
  ~DesktopDialog() override {
    (void)FileReadOnlyClr(GetDeskTopPath(QStringLiteral("Prophets")));
    (void)FileReadOnlyClr(GetDeskTopPath(QStringLiteral("Study")));
    delete main_;
  }
  static void Write(const QString& title) {
    ASSERT_TRUE(SaveToFile({QStringLiteral("RunNumber=1"), QStringLiteral("DeskTop=") + title},
                           GetDeskTopPath(title), false));
  }
  static QStringList Items(TDeskTops& dialog) {
    QStringList items;
    for (int i = 0; i < dialog.DeskTopList()->count(); ++i) items << dialog.DeskTopList()->item(i)->text();
    return items;
  }
  static void Choose(TDeskTops& dialog, const QString& title) {
    const QList<QListWidgetItem*> found = dialog.DeskTopList()->findItems(title, Qt::MatchStartsWith);
    ASSERT_EQ(found.size(), 1) << title.toStdString();
    dialog.DeskTopList()->setCurrentItem(found.first());
    dialog.DeskTopListClick();
  }

  UserFolderFixture folders_;
  TMdiForm* main_;
};

// A command that changes settings on the default desktop first offers to
// keep them in a desktop of their own: Yes opens the dialog on its Create
// page; No goes on; on any other desktop nobody is asked.
TEST_F(DesktopDialog, ANewDesktopIsOfferedOnlyOnTheDefaultDesktop) {
  ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
  struct TMessagesLoaded {
    ~TMessagesLoaded() { FinalMsgs(); }
  } messages;
  std::vector<Platform::BoxRequest>& shown = folders_.errors.boxes.shown;
  EXPECT_FALSE(CreateNewDesktop());
  EXPECT_TRUE(shown.empty()) << "\"Study\" is not the default desktop";

  main_->FDesktopTitle = EnvDeskTopDefaults();
  folders_.errors.boxes.answers = {Platform::kAnswerNo};
  EXPECT_FALSE(CreateNewDesktop());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].buttons, Platform::kBoxYesNo);

  folders_.errors.boxes.answers = {Platform::kAnswerYes};
  int page = -1;
  TestSupport::WhenModal([&page](QWidget* modal) {
    if (auto* dialog = dynamic_cast<TDeskTops*>(modal)) page = dialog->Page();
    modal->close();
  });
  EXPECT_TRUE(CreateNewDesktop());
  EXPECT_EQ(page, TDeskTops::pgCreate);
}

TEST_F(DesktopDialog, EachPageListsTheDesktopsItMayChange) {
  TDeskTops dialog;
  const struct {
    int page;
    QStringList items;
    bool okEnabled;
  } pages[] = {
      {TDeskTops::pgLoad,
       {"Gospels", "Lumvera Bible DeskTop", "Prophets", "Study"},
       true},                                                                 // the current one chosen
      {TDeskTops::pgDelete, {"Gospels", "Lumvera Bible DeskTop"}, false},     // neither current nor locked
      {TDeskTops::pgLock, {"Gospels", "Prophets (Locked)", "Study"}, false},  // never the default desktop
      {TDeskTops::pgMerge, {"Gospels", "Lumvera Bible DeskTop", "Study"}, false},
      {TDeskTops::pgDaily, {"Gospels", "Lumvera Bible DeskTop", "Prophets", "Study"}, true},
  };
  for (const auto& c : pages) {
    dialog.FormInit(c.page);
    EXPECT_EQ(Items(dialog), c.items) << c.page;
    EXPECT_EQ(dialog.CmdOK()->isEnabled(), c.okEnabled) << c.page;
    EXPECT_EQ(dialog.CmdDefault()->isVisibleTo(&dialog), c.page == TDeskTops::pgLoad) << c.page;
  }
  dialog.FormInit(TDeskTops::pgCreate);
  EXPECT_FALSE(dialog.DeskTopList()->isVisibleTo(&dialog));
  EXPECT_TRUE(dialog.NewDeskTopName()->isVisibleTo(&dialog));
  EXPECT_FALSE(dialog.CmdOK()->isEnabled()) << "until a name is typed";
}

// Every page opens whole with the shipped captions: the tab row without
// scroll arrows, the buttons and the title unclipped.
TEST_F(DesktopDialog, EveryPageOpensAsLargeAsItsContentsNeed) {
  ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
  struct TMessagesLoaded {
    ~TMessagesLoaded() { FinalMsgs(); }
  } messages;
  for (const int page : {TDeskTops::pgLoad, TDeskTops::pgCreate, TDeskTops::pgDaily, TDeskTops::pgLock,
                         TDeskTops::pgDelete, TDeskTops::pgRename, TDeskTops::pgSaveAs, TDeskTops::pgMerge}) {
    auto* dialog = new TDeskTops;
    dialog->FormInit(page);
    const QStringList cut = TestSupport::OpenAndMeasure(dialog);
    EXPECT_TRUE(cut.isEmpty()) << page << ": " << cut.join(QLatin1Char('\n')).toStdString();
  }
}

// The pages without the list keep the tab row at the top, the name row under
// it and the buttons at the bottom, where the other pages have them, instead
// of spreading them over the room the list leaves.
TEST_F(DesktopDialog, APageWithoutTheListKeepsTabsNameAndButtonsInTheirPlaces) {
  auto* dialog = new TDeskTops;
  dialog->FormInit(TDeskTops::pgCreate);
  TestSupport::WhenModal([](QWidget* modal) {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    auto* form = static_cast<TDeskTops*>(modal);
    const int tabsBottom = form->PageControl()->geometry().bottom();
    EXPECT_LT(form->PageControl()->y(), 20) << "the tab row stays at the top";
    EXPECT_LT(form->NewDeskTopName()->y() - tabsBottom, 3 * form->NewDeskTopName()->height())
        << "the name row sits where the list begins";
    EXPECT_GT(form->CmdOK()->geometry().bottom(), form->height() - 3 * form->CmdOK()->height())
        << "the buttons stay at the bottom";
    form->reject();
  });
  (void)ShowForm(dialog);
}

// The dialog opens ready for the keys of its page: a name is typed at once
// on the Create page (as when a changed default desktop offers a desktop of
// one's own), Enter on the Load page takes the chosen desktop.
TEST_F(DesktopDialog, TheDialogOpensWithTheFocusWhereThePageWantsIt) {
  for (const int page : {TDeskTops::pgCreate, TDeskTops::pgRename, TDeskTops::pgLoad}) {
    auto* dialog = new TDeskTops;
    dialog->FormInit(page);
    QString focused, wanted;
    TestSupport::WhenModal([&](QWidget* modal) {
      for (int i = 0; i < 3; ++i) QApplication::processEvents();
      auto* form = static_cast<TDeskTops*>(modal);
      focused = form->focusWidget() != nullptr ? form->focusWidget()->objectName() : QString();
      wanted = page == TDeskTops::pgLoad ? form->CmdOK()->objectName() : form->NewDeskTopName()->objectName();
      form->reject();
    });
    (void)ShowForm(dialog);
    EXPECT_EQ(focused.toStdString(), wanted.toStdString()) << page;
  }
}

// Ctrl+Tab turns to the next page and Ctrl+Shift+Tab, which the X server
// sends as the back-tab key, to the one before, round the ends.
TEST_F(DesktopDialog, CtrlTabAndCtrlShiftTabTurnThePages) {
  auto* dialog = new TDeskTops;
  dialog->FormInit(TDeskTops::pgLoad);
  std::vector<int> pages;
  TestSupport::WhenModal([&pages](QWidget* modal) {
    auto* form = static_cast<TDeskTops*>(modal);
    form->PageControl()->setFocus();
    TestSupport::PressKey(modal, Qt::Key_Tab, Qt::ControlModifier);
    pages.push_back(form->Page());
    for (int i = 0; i < 2; ++i) {
      TestSupport::PressKey(modal, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
      pages.push_back(form->Page());
    }
    form->reject();
  });
  (void)ShowForm(dialog);
  EXPECT_EQ(pages, (std::vector<int>{TDeskTops::pgCreate, TDeskTops::pgLoad, TDeskTops::pgMerge}));
}

// The Lock/Unlock page marks a locked desktop with the shipped word in one
// pair of brackets.
TEST_F(DesktopDialog, ALockedDesktopShowsTheShippedWordInOnePairOfBrackets) {
  ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
  struct TMessagesLoaded {
    ~TMessagesLoaded() { FinalMsgs(); }
  } messages;
  TDeskTops dialog;
  dialog.FormInit(TDeskTops::pgLock);
  EXPECT_EQ(Items(dialog).join(QStringLiteral(", ")).toStdString(), "Gospels, Prophets (Locked), Study");
}

// Create and rename refuse a name another desktop has (in any letter case)
// with message 68 and change no file; a free name works.
TEST_F(DesktopDialog, CreateAndRenameNeverReplaceAnotherDesktop) {
  const QByteArray gospels = TestSupport::ReadAll(GetDeskTopPath(QStringLiteral("Gospels")));
  {
    TDeskTops dialog;
    dialog.FormInit(TDeskTops::pgCreate);
    dialog.NewDeskTopName()->setText(QStringLiteral("gospels"));
    dialog.CmdOKClick();
    EXPECT_EQ(TestSupport::ReadAll(GetDeskTopPath(QStringLiteral("Gospels"))), gospels);
    EXPECT_EQ(main_->FDesktopTitle, QStringLiteral("Study"));
    EXPECT_EQ(folders_.errors.boxes.shown.size(), 1u) << "message 68";
    dialog.NewDeskTopName()->setText(QStringLiteral("Psalms"));
    dialog.CmdOKClick();
    EXPECT_EQ(main_->FDesktopTitle, QStringLiteral("Psalms"));
    EXPECT_TRUE(TestSupport::ReadAll(GetDeskTopPath(QStringLiteral("Psalms"))).contains("DeskTop=Psalms"));
  }
  main_->FDesktopTitle = QStringLiteral("Study");
  const QByteArray study = TestSupport::ReadAll(GetDeskTopPath(QStringLiteral("Study")));
  TDeskTops dialog;
  dialog.FormInit(TDeskTops::pgRename);
  Choose(dialog, QStringLiteral("Study"));
  EXPECT_EQ(dialog.NewDeskTopName()->text(), QStringLiteral("Study"));
  dialog.NewDeskTopName()->setText(QStringLiteral("GOSPELS"));
  dialog.CmdOKClick();
  EXPECT_EQ(TestSupport::ReadAll(GetDeskTopPath(QStringLiteral("Gospels"))), gospels);
  EXPECT_EQ(TestSupport::ReadAll(GetDeskTopPath(QStringLiteral("Study"))), study);
  EXPECT_EQ(folders_.errors.boxes.shown.size(), 2u) << "message 68 again";
  // A free name, and the current desktop and the status line follow it.
  dialog.FormInit(TDeskTops::pgRename);
  Choose(dialog, QStringLiteral("Study"));
  dialog.NewDeskTopName()->setText(QStringLiteral("Epistles"));
  dialog.CmdOKClick();
  EXPECT_FALSE(File_Exists(GetDeskTopPath(QStringLiteral("Study"))));
  EXPECT_TRUE(TestSupport::ReadAll(GetDeskTopPath(QStringLiteral("Epistles"))).contains("DeskTop=Epistles"));
  EXPECT_EQ(main_->FDesktopTitle, QStringLiteral("Epistles"));
  EXPECT_TRUE(main_->StatusLine()->text().endsWith(QStringLiteral("[Epistles]")))
      << main_->StatusLine()->text().toStdString();
}

// The file of the desktop of the day shares the Desktops folder; its name is
// no desktop's. A desktop saved into it would be listed nowhere, and the
// next start would drop it, finding no desktop named on its first line.
TEST_F(DesktopDialog, TheDesktopOfTheDaysFileNameIsNoDesktopName) {
  const QString daily = GetDeskTopPath(QStringLiteral("Daily.DTP"));
  for (const int page : {TDeskTops::pgCreate, TDeskTops::pgRename, TDeskTops::pgSaveAs}) {
    folders_.errors.boxes.shown.clear();
    folders_.errors.boxes.answers = {Platform::kAnswerYes};
    TDeskTops dialog;
    dialog.FormInit(page);
    if (page == TDeskTops::pgRename) Choose(dialog, QStringLiteral("Gospels"));
    dialog.NewDeskTopName()->setText(QStringLiteral("daily.dtp"));
    dialog.CmdOKClick();
    EXPECT_FALSE(Platform::PathExistsAnyCase(daily)) << page;
    EXPECT_EQ(main_->FDesktopTitle, QStringLiteral("Study")) << page;
    EXPECT_TRUE(File_Exists(GetDeskTopPath(QStringLiteral("Gospels")))) << page;
    EXPECT_EQ(folders_.errors.boxes.shown.size(), 1u) << page << ": message 68";
  }
}

// A locked desktop's name typed on the Save As page is told as locked at
// once, without first asking whether to replace it.
TEST_F(DesktopDialog, SaveAsOntoALockedDesktopIsRefusedWithoutAQuestion) {
  const QByteArray prophets = TestSupport::ReadAll(GetDeskTopPath(QStringLiteral("Prophets")));
  TDeskTops dialog;
  dialog.FormInit(TDeskTops::pgSaveAs);
  dialog.NewDeskTopName()->setText(QStringLiteral("Prophets"));
  folders_.errors.boxes.answers = {Platform::kAnswerYes};
  dialog.CmdOKClick();
  ASSERT_EQ(folders_.errors.boxes.shown.size(), 1u);
  EXPECT_NE(folders_.errors.boxes.shown[0].buttons, Platform::kBoxYesNo) << "asked to replace it";
  EXPECT_EQ(main_->FDesktopTitle, QStringLiteral("Study"));
  EXPECT_EQ(TestSupport::ReadAll(GetDeskTopPath(QStringLiteral("Prophets"))), prophets);
}

// The Desktops folder takes no new file for as long as the dialog's OK runs
// (an administrator's right to write anyway given up meanwhile).
void ClickOKWithTheDesktopsFolderReadOnly(TDeskTops& dialog) {
  QFile folder(UDPath + QStringLiteral("Desktops"));
  const QFileDevice::Permissions writable = folder.permissions();
  ASSERT_TRUE(folder.setPermissions(writable & ~(QFileDevice::WriteOwner | QFileDevice::WriteUser |
                                                 QFileDevice::WriteGroup | QFileDevice::WriteOther)));
  {
    TestSupport::ScopedNoReadOverride noOverride;
    dialog.CmdOKClick();
  }
  ASSERT_TRUE(folder.setPermissions(writable));
}

// A new desktop the disk refuses is told once, and the reader stays on the
// desktop he had: its title (which the status line shows and the save at
// shutdown writes to) and its file; no file of the new name appears.
TEST_F(DesktopDialog, ACreateOrSaveAsTheDiskRefusesKeepsTheCurrentDesktop) {
  const QByteArray study = TestSupport::ReadAll(GetDeskTopPath(QStringLiteral("Study")));
  for (const int page : {TDeskTops::pgCreate, TDeskTops::pgSaveAs}) {
    main_->StatusUpDt();
    folders_.errors.boxes.shown.clear();
    TDeskTops dialog;
    dialog.FormInit(page);
    dialog.NewDeskTopName()->setText(QStringLiteral("Psalms"));
    ClickOKWithTheDesktopsFolderReadOnly(dialog);
    EXPECT_EQ(folders_.errors.BoxTexts().size(), 1)
        << page << ": " << folders_.errors.BoxTexts().join(u'|').toStdString();
    EXPECT_EQ(main_->FDesktopTitle, QStringLiteral("Study")) << page;
    EXPECT_TRUE(main_->StatusLine()->text().endsWith(QStringLiteral("[Study]"))) << page;
    EXPECT_FALSE(Platform::PathExistsAnyCase(GetDeskTopPath(QStringLiteral("Psalms")))) << page;
    EXPECT_EQ(TestSupport::ReadAll(GetDeskTopPath(QStringLiteral("Study"))), study) << page;
  }
}

// A desktop the disk will not let go stays in the list, as it stays in the
// folder; one that goes leaves both.
TEST_F(DesktopDialog, ADeletedDesktopLeavesTheListOnlyWhenItsFileWent) {
  TDeskTops dialog;
  dialog.FormInit(TDeskTops::pgDelete);
  Choose(dialog, QStringLiteral("Gospels"));
  folders_.errors.boxes.answers = {Platform::kAnswerYes};
  ClickOKWithTheDesktopsFolderReadOnly(dialog);
  EXPECT_TRUE(File_Exists(GetDeskTopPath(QStringLiteral("Gospels"))));
  EXPECT_EQ(Items(dialog), (QStringList{QStringLiteral("Gospels"), QStringLiteral("Lumvera Bible DeskTop")}));
  EXPECT_EQ(folders_.errors.boxes.shown.size(), 2u) << "the question, then why the file stayed";
  Choose(dialog, QStringLiteral("Gospels"));
  folders_.errors.boxes.answers = {Platform::kAnswerYes};
  dialog.CmdOKClick();
  EXPECT_FALSE(File_Exists(GetDeskTopPath(QStringLiteral("Gospels"))));
  EXPECT_EQ(Items(dialog), QStringList{QStringLiteral("Lumvera Bible DeskTop")});
}

// A rename the disk refuses shows only its own reason, not that the name is
// taken; the desktop keeps its file name and its title line, and the current
// desktop its title. Also when only the letter case changes, and when the
// file could be renamed but its title line not rewritten (here a damaged
// desktop of one line): the file goes back to its name.
TEST_F(DesktopDialog, ARenameTheDiskRefusesKeepsBothNames) {
  ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);  // message 68 in words
  struct TMessagesLoaded {
    ~TMessagesLoaded() { FinalMsgs(); }
  } messages;
  ASSERT_TRUE(SaveToFile({QStringLiteral("RunNumber=1")}, GetDeskTopPath(QStringLiteral("Gospels")), false));
  const struct {
    const char* title;
    const char* typed;
    bool readOnlyFolder;
  } cases[] = {{"Study", "Psalms", true}, {"Study", "STUDY", true}, {"Gospels", "Psalms", false}};
  for (const auto& c : cases) {
    const QString title = QLatin1String(c.title);
    const QString was = TestSupport::ReadAll(GetDeskTopPath(title));
    folders_.errors.boxes.shown.clear();
    TDeskTops dialog;
    dialog.FormInit(TDeskTops::pgRename);
    Choose(dialog, title);
    dialog.NewDeskTopName()->setText(QLatin1String(c.typed));
    if (c.readOnlyFolder) {
      ClickOKWithTheDesktopsFolderReadOnly(dialog);
    } else {
      dialog.CmdOKClick();
    }
    const QStringList boxes = folders_.errors.BoxTexts();
    EXPECT_FALSE(boxes.isEmpty()) << c.typed;
    EXPECT_FALSE(boxes.join(u'|').contains(QStringLiteral("already exists")))
        << boxes.join(u'|').toStdString();
    EXPECT_TRUE(QDir(UDPath + QStringLiteral("Desktops")).exists(title + QStringLiteral(".Usr"))) << c.typed;
    EXPECT_EQ(QString::fromLatin1(TestSupport::ReadAll(GetDeskTopPath(title))), was) << c.typed;
    if (CompareFileName(title, QLatin1String(c.typed)) != 0) {
      EXPECT_FALSE(Platform::PathExistsAnyCase(GetDeskTopPath(QLatin1String(c.typed)))) << c.typed;
    }
    EXPECT_EQ(main_->FDesktopTitle, QStringLiteral("Study")) << c.typed;
  }
}

// A name typed with a path delimiter names a desktop, not a folder: the
// file goes into the Desktops folder, never beside or above it.
TEST_F(DesktopDialog, ANameWithAPathDelimiterStaysInTheDesktopsFolder) {
  struct TCase {
    int page;
    const char* typed;
    const char* title;
  };
  const TCase cases[] = {{TDeskTops::pgCreate, "Study 1/2", "Study 1_2"},
                         {TDeskTops::pgCreate, "../../Outside", ".._.._Outside"},
                         {TDeskTops::pgRename, "..\\Gospels", ".._Gospels"}};
  for (const TCase& c : cases) {
    TDeskTops dialog;
    dialog.FormInit(c.page);
    if (c.page == TDeskTops::pgRename) Choose(dialog, QStringLiteral("Gospels"));
    dialog.NewDeskTopName()->setText(QLatin1String(c.typed));
    dialog.CmdOKClick();
    const QString title = QLatin1String(c.title);
    EXPECT_TRUE(TestSupport::ReadAll(GetDeskTopPath(title)).contains("DeskTop=" + title.toUtf8())) << c.typed;
  }
  EXPECT_EQ(main_->FDesktopTitle, QStringLiteral(".._.._Outside"));
  // Nothing but desktop files in the Desktops folder, and no desktop elsewhere.
  const QDir desktops(UDPath + QStringLiteral("Desktops"));
  EXPECT_TRUE(desktops.entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
  for (const QString& folder : {UDPath, UDPath + QStringLiteral(".."), UDPath + QStringLiteral("../..")})
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*.Usr")}, QDir::Files).isEmpty())
        << folder.toStdString();
}

TEST_F(DesktopDialog, TheDesktopOfTheDayIsChosenOrTakenBack) {
  const QString daily = GetDeskTopPath(QStringLiteral("Daily.DTP"));
  TDeskTops dialog;
  dialog.FormInit(TDeskTops::pgDaily);
  Choose(dialog, QStringLiteral("Gospels"));
  dialog.CmdOKClick();
  QStringList lines;
  ASSERT_TRUE(LoadFromFile(lines, daily));
  EXPECT_EQ(lines, (QStringList{QStringLiteral("Gospels"), QStringLiteral("0000/00/00")}));
  // The chosen desktop shows chosen; a second click on it takes it back.
  dialog.FormInit(TDeskTops::pgDaily);
  ASSERT_NE(dialog.DeskTopList()->currentItem(), nullptr);
  EXPECT_EQ(dialog.DeskTopList()->currentItem()->text(), QStringLiteral("Gospels"));
  dialog.DeskTopListClick();
  dialog.CmdOKClick();
  EXPECT_FALSE(File_Exists(daily));
}

// The desktop of the day keeps that place under its new name: a choice that
// named the old one would be dropped as gone at the next start.
TEST_F(DesktopDialog, TheDesktopOfTheDayStaysChosenWhenRenamed) {
  const QString daily = GetDeskTopPath(QStringLiteral("Daily.DTP"));
  ASSERT_TRUE(SaveToFile({QStringLiteral("Gospels"), QStringLiteral("2026/12/01")}, daily, false));
  TDeskTops dialog;
  dialog.FormInit(TDeskTops::pgRename);
  Choose(dialog, QStringLiteral("Gospels"));
  dialog.NewDeskTopName()->setText(QStringLiteral("Evangelists"));
  dialog.CmdOKClick();
  ASSERT_TRUE(File_Exists(GetDeskTopPath(QStringLiteral("Evangelists"))));
  QStringList lines;
  ASSERT_TRUE(LoadFromFile(lines, daily));
  EXPECT_EQ(lines, (QStringList{QStringLiteral("Evangelists"), QStringLiteral("2026/12/01")}));
  // Another desktop's rename leaves the choice alone.
  dialog.FormInit(TDeskTops::pgRename);
  Choose(dialog, QStringLiteral("Study"));
  dialog.NewDeskTopName()->setText(QStringLiteral("Notes"));
  dialog.CmdOKClick();
  ASSERT_TRUE(LoadFromFile(lines, daily));
  EXPECT_EQ(lines.value(0), QStringLiteral("Evangelists"));
}

// A desktop of the day the disk will not take (here a folder stands in the
// file's place) is told, not dropped without a word.
TEST_F(DesktopDialog, ADesktopOfTheDayThatCannotBeSavedIsTold) {
  const QString daily = GetDeskTopPath(QStringLiteral("Daily.DTP"));
  ASSERT_TRUE(QDir().mkpath(daily));
  TDeskTops dialog;
  dialog.FormInit(TDeskTops::pgDaily);
  Choose(dialog, QStringLiteral("Gospels"));
  dialog.CmdOKClick();
  const QStringList boxes = folders_.errors.BoxTexts();
  ASSERT_EQ(boxes.size(), 1) << boxes.join(u'|').toStdString();
  EXPECT_TRUE(boxes.first().contains(QStringLiteral("Daily.DTP"))) << boxes.first().toStdString();
  EXPECT_TRUE(QFileInfo(daily).isDir());
}

// Locking the current desktop keeps it as it is and goes on in the default
// desktop; unlocking makes a desktop writable again.
TEST_F(DesktopDialog, LockingTheCurrentDesktopSavesItAndSwitchesToTheDefault) {
  TDeskTops dialog;
  dialog.FormInit(TDeskTops::pgLock);
  main_->FRunNumber = 6;
  Choose(dialog, QStringLiteral("Study"));
  EXPECT_TRUE(IsFileReadOnly(GetDeskTopPath(QStringLiteral("Study"))));
  EXPECT_TRUE(TestSupport::ReadAll(GetDeskTopPath(QStringLiteral("Study"))).startsWith("RunNumber=7"));
  EXPECT_EQ(main_->FDesktopTitle, EnvDeskTopDefaults());
  EXPECT_EQ(dialog.DeskTopList()->currentItem()->text(), QStringLiteral("Study (Locked)"));
  Choose(dialog, QStringLiteral("Prophets"));
  EXPECT_FALSE(IsFileReadOnly(GetDeskTopPath(QStringLiteral("Prophets"))));
  EXPECT_EQ(dialog.DeskTopList()->currentItem()->text(), QStringLiteral("Prophets"));
}

// The reader who declines to open a locked desktop goes on in the desktop
// on the screen: its name stays the current one, so that the status line,
// the dialog and the save at the end name the windows the reader sees.
TEST_F(DesktopDialog, DecliningALockedDesktopKeepsTheCurrentOne) {
  ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
  struct TMessagesLoaded {
    ~TMessagesLoaded() { FinalMsgs(); }
  } messages;
  folders_.errors.boxes.answers = {Platform::kAnswerNo};
  LoadDesktop(QStringLiteral("Prophets"), false);
  ASSERT_EQ(folders_.errors.boxes.shown.size(), 1u) << "query 319";
  EXPECT_EQ(folders_.errors.boxes.shown[0].buttons, Platform::kBoxYesNo);
  EXPECT_EQ(main_->FDesktopTitle, QStringLiteral("Study"));
  TDeskTops dialog;
  dialog.FormInit(TDeskTops::pgLoad);
  ASSERT_NE(dialog.DeskTopList()->currentItem(), nullptr);
  EXPECT_EQ(dialog.DeskTopList()->currentItem()->text(), QStringLiteral("Study"));
}

// The default desktop's devotional window opens at the note of the day,
// which the module's index note names beside the date.
class NoteOfTheDayTest : public CatalogueTest {
 protected:
  void SetUp() override {
    BibleCtl = std::make_unique<TBibleCtl>();
    InitialDLLNotes();
  }
  void TearDown() override {
    NoteTextReset();
    FinalBibleCtl();
  }
  ErrorCapture errors_;
  TBibleCtlNoteCatalogue notes_;
  TestSupport::ScopedNoteCatalogue notesScope_{&notes_};
};

TEST_F(NoteOfTheDayTest, TheIndexNoteNamesTodaysNote) {
  const QString name = QStringLiteral("Sermonix_MorningEvening");
  TNoteControl record;
  InitializeNoteControl(record, name, mcDictionary);
  record.Title = QStringLiteral("Morning and Evening");
  ASSERT_TRUE(BibleCtl->AddModuleFromNoteControlData(record, UDPath + name));
  ASSERT_TRUE(SaveNotesCtl(BibleCtl->GetModuleNoteControlFile(TPC), record));
  BibleCtl->EndAccess();
  const std::optional<TNoteModule> module = FindNoteModule(name);
  ASSERT_TRUE(module);
  QStringList index = {QStringLiteral("ME00001 01/01 New Year"),
                       QStringLiteral("ME00409 12/24 Christmas Eve"),
                       QStringLiteral("ME00410 12/25 Christmas Day")};
  ASSERT_TRUE(NoteTextWrite(TPC, module->notePtr, 0, index, QString(), false, true));

  EXPECT_EQ(NoteOfTheDay(name, QDate(2026, 12, 25)), QStringLiteral("00410"));
  EXPECT_EQ(NoteOfTheDay(name, QDate(2027, 1, 1)), QStringLiteral("00001"));
  EXPECT_TRUE(errors_.BoxTexts().isEmpty()) << errors_.BoxTexts().join(u'|').toStdString();
  EXPECT_EQ(NoteOfTheDay(name, QDate(2026, 7, 4)), QStringLiteral("0"));
  ASSERT_EQ(errors_.BoxTexts().size(), 1);
  EXPECT_TRUE(errors_.BoxTexts()[0].contains(QStringLiteral("daily index entry for 07/04")));
  EXPECT_EQ(NoteOfTheDay(QStringLiteral("NoSuchModule"), QDate(2026, 12, 25)), QStringLiteral("0"));
  EXPECT_EQ(errors_.BoxTexts().size(), 1) << "a module that is not there is passed over";
}

}  // namespace
