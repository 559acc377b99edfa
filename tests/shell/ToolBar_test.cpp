// The main window's tool bar (phase 2 does not run): where its buttons go,
// what a button runs and says, how a power user adds and configures one,
// the buttons in the desktop, the fixed buttons, the icons, and links to
// outside documents, which open only after asking and only when safe.
#include "shell/ToolBarArea.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "core/Msgs.h"
#include "core/WinSys.h"
#include "display/MdiCTL.h"
#include "platform/UrlOpener.h"
#include "shell/Desktop.h"
#include "shell/Env.h"
#include "shell/HyperLinks.h"
#include "shell/Icons.h"
#include "shell/MainMenu.h"
#include "shell/MdiForm.h"
#include "shell/ToolBar.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/AccessKeys.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ReaderNames.h"
#include "tests/support/TestSupport.h"

namespace {

// Draws an icon file of one colour.
void WriteIcon(const QString& path) {
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(Qt::darkBlue);
  // A failed ASSERT returns from this helper only; the caller carries on, with the failure already
  // recorded against the running test.
  ASSERT_TRUE(image.save(path, "PNG")) << path.toStdString();
}

// Each test gets a main window already laid out, with a temporary user folder, message boxes
// answered by boxes_ and opened addresses recorded in urls_. The window starts with one row of
// twelve icon buttons and a power user; tests change these fields and then call RefreshButtons or
// FormResize to see the effect.
class ToolBarTest : public ::testing::Test {
 protected:
  ToolBarTest() : main_(new TMdiForm(nullptr, false)), seam_(&boxes_) {
    Platform::InstallUrlOpener(&urls_);
    EXPECT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
    EXPECT_TRUE(main_->MainMenu()->MenuTitleLoad());
    QDir().mkpath(HDPath + QStringLiteral("Icons"));
    // The set has no F4 picture on purpose of the tests below: the fourth button must then show
    // its key as text. F2 has to exist because a desktop with an empty icon name falls back to it.
    for (const char* name : {"F1", "F2", "F6", "F12", "Bible", "Star", "Globe"}) {
      WriteIcon(HDPath + QStringLiteral("Icons/") + QLatin1String(name) + QStringLiteral(".Png"));
    }
    main_->FToolBarRows = 1;
    main_->FButtonsPerRow = 12;
    main_->FIconSize = 24;
    main_->FPowerUser = true;
    main_->setGeometry(50, 50, 1000, 600);
    // The flag is set by hand before the window is shown, and FormResize is then called directly,
    // so the buttons have their places before a test reads their geometry.
    main_->FLayoutReady = true;
    main_->show();
    main_->FormResize();
  }
  // The body runs before the members are destroyed, so the window goes while the box seam and the
  // user folder still stand. The opener is taken out first because urls_ dies with the fixture,
  // and the messages are released only after the window is gone.
  ~ToolBarTest() override {
    Platform::InstallUrlOpener(nullptr);
    delete main_;
    FinalMsgs();
  }
  TToolBarArea& Bar() { return *main_->ToolBar(); }
  QAction* Item(const char* name) { return main_->MainMenu()->Item(QLatin1String(name)); }
  // Handling one event can post another, so a single pass may leave work behind; five passes let
  // such follow-up events run as well.
  void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  QStringList BoxTexts() const {
    QStringList texts;
    for (const auto& box : boxes_.shown) texts << box.text;
    return texts;
  }

  // Members are built in this order: the user folder exists before the main window is made, and
  // boxes_ before seam_, which takes its address. Moving a line here changes what the constructor
  // can rely on.
  UserFolderFixture folders_;
  TMdiForm* main_;
  AnsweringBoxes boxes_;
  Platform::ScopedBoxSeam seam_;
  Platform::RecordingUrlOpener urls_;
};

TEST(ToolBarLayout, IconButtonsShareOneRowTextButtonsTwoRowsOfSix) {
  // The arguments are the number of buttons, rows, buttons per row, icon size and bar width. An
  // icon of 24 gives a button of 28.
  const std::vector<QRect> icons = ToolBarButtonPlaces(15, 1, 12, 24, 1000);
  ASSERT_EQ(icons.size(), 15u);
  // Buttons past the twelfth carry on along the same row with no gap: number 12 starts at 12 * 28
  // = 336, then 364 and 392.
  for (int i = 12; i < 15; ++i) EXPECT_EQ(icons[static_cast<size_t>(i)], QRect(i * 28, 1, 28, 28)) << i;
  // With two rows the width is shared by the six buttons of a row, 600 / 6 = 100 each, and the
  // second row starts at 1 + 28 = 29. Only 2 * 6 = 12 places exist, so later buttons get an empty
  // rectangle.
  const std::vector<QRect> text = ToolBarButtonPlaces(15, 2, 6, 24, 600);
  EXPECT_EQ(text[0], QRect(0, 1, 100, 28));
  EXPECT_EQ(text[5], QRect(500, 1, 100, 28));
  EXPECT_EQ(text[6], QRect(0, 29, 100, 28));
  EXPECT_EQ(text[11], QRect(500, 29, 100, 28));
  EXPECT_TRUE(text[12].isEmpty() && text[14].isEmpty()) << "hidden with the text tool bar";

  // With twelve buttons of 28 the free zone starts at 420.
  EXPECT_FALSE(IsButtonReconfigurable(400, 28, 820));
  // 420 is 15 * 28, three button widths beyond the right edge of the twelfth button at 336. The
  // start itself counts as free, and a point beyond the limit given last, here 821 against 820,
  // does not.
  EXPECT_TRUE(IsButtonReconfigurable(420, 28, 820));
  EXPECT_TRUE(IsButtonReconfigurable(500, 28, 820));
  EXPECT_FALSE(IsButtonReconfigurable(821, 28, 820));
}

// At the first start the licence box comes before the main window's first
// layout: no button may be drawn yet at the bar's corner over another.
TEST(ToolBarFirstStart, NoButtonIsShownBeforeTheBarIsLaidOut) {
  UserFolderFixture folders;
  // Unlike the fixture, this test leaves FLayoutReady alone and never calls FormResize itself, so
  // the window is seen as it is at a first start.
  auto* main = new TMdiForm(nullptr, false);
  main->setGeometry(50, 50, 1000, 600);
  main->show();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  QStringList shown;
  for (const char* name :
       {"CmdFontMinus", "CmdFontPlus", "CmdTabWindow", "CmdDefault", "CmdCustomise", "CmdResetProgram"}) {
    QToolButton* button = main->ToolBar()->FixedButton(QLatin1String(name));
    ASSERT_NE(button, nullptr) << name;
    // isVisibleTo asks whether the button would show along with the main window. A fixed button
    // found so is a failure wherever it stands; its x position goes into the message to help find
    // it.
    if (button->isVisibleTo(main))
      shown << QLatin1String(name) + QLatin1Char('@') + QString::number(button->x());
  }
  for (int i = 0; i < main->ToolBar()->ButtonCount(); ++i) {
    QToolButton* button = main->ToolBar()->Button(i);
    // A command button counts only if it has a size, still sits at the corner (0, 0) and the
    // layout has not run; once the bar is laid out, the first position may rightly hold a button.
    if (button->isVisibleTo(main) && button->geometry().isEmpty() == false && button->pos() == QPoint(0, 0) &&
        !main->FLayoutReady)
      shown << button->objectName();
  }
  EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char(' ')).toStdString();
  delete main;
}

TEST_F(ToolBarTest, TheStandardButtonsRunTheirCommandsByClickAndKeyAndSayWhatTheyDo) {
  Bar().SetButtonDefaults();
  Settle();
  // Button numbers start at 0 and key numbers at 1, so button 0 belongs to F1, button 5 to F6 and
  // button 11 to F12.
  EXPECT_EQ(main_->FButtons[0].command, miViewPassage);
  EXPECT_EQ(main_->FButtons[5].command, miDeskTopLoad);
  EXPECT_EQ(Bar().Button(0)->toolTip(), QStringLiteral("Ctrl+F1 <Go to Passage>"));
  EXPECT_EQ(Bar().Button(5)->toolTip(), QStringLiteral("F6 <Desktops>"));
  EXPECT_FALSE(Bar().Button(0)->icon().isNull()) << "icon F1";
  EXPECT_EQ(Bar().Button(3)->text(), QStringLiteral("F4")) << "no icon F4: the button names its key";
  EXPECT_EQ(Item("ViewPassage")->shortcut(), QKeySequence(Qt::ControlModifier | Qt::Key_F1));
  EXPECT_EQ(Item("DeskTopLoad")->shortcut(), QKeySequence(Qt::Key_F6));
  // With the application context the key works from whichever window of the program is active, not
  // only from the one that owns the menu.
  EXPECT_EQ(Item("DeskTopLoad")->shortcutContext(), Qt::ApplicationShortcut);
  EXPECT_EQ(Item("EditCopy")->shortcut(), QKeySequence(Qt::ControlModifier | Qt::Key_C))
      << "standard keys stay";

  // A click runs the command as its menu item would: F6 opens the Manage
  // Desktop dialog.
  bool opened = false;
  // The click below does not return while the dialog is open, so the check has to be queued first;
  // the timer then fires inside the dialog's own event loop and closes it.
  QTimer::singleShot(0, [&opened] {
    if (auto* dialog = dynamic_cast<TDeskTops*>(QApplication::activeModalWidget())) {
      opened = dialog->Page() == TDeskTops::pgLoad;
      dialog->close();
    }
  });
  Bar().Button(5)->click();
  EXPECT_TRUE(opened);
  // A disabled command does nothing: Maps without the maps module.
  Item("ViewMaps")->setEnabled(false);
  boxes_.shown.clear();
  // The button itself is still enabled here; it is the state of the menu item behind it that has
  // to stop the command.
  Bar().Button(3)->click();
  EXPECT_TRUE(boxes_.shown.empty());

  // The text tool bar writes key and command on the buttons.
  main_->FToolBarRows = 2;
  main_->FButtonsPerRow = 6;
  // RefreshButtons rewrites the labels and hints for the new number of rows, and FormResize then
  // moves the buttons to their new places. The hint shrinks to the key alone, since the label
  // already names the command.
  Bar().RefreshButtons();
  main_->FormResize();
  EXPECT_EQ(Bar().Button(0)->text(), QStringLiteral("Ctrl+F1 - Go to Passage"));
  EXPECT_EQ(Bar().Button(0)->toolTip(), QStringLiteral("Ctrl+F1"));
  EXPECT_EQ(Bar().Button(6)->y(), 29) << "the second row";
}

// A screen reader names the picture buttons by key and command, hints shown
// or not.
TEST_F(ToolBarTest, AReaderNamesEveryButtonByItsKeyAndCommand) {
  // Hints are switched off before the buttons are filled. Label and hint are then both empty on a
  // picture button, so the spoken name cannot come from either and has to be set separately.
  main_->FShowHints = false;
  Bar().SetButtonDefaults();
  Settle();
  ASSERT_TRUE(Bar().Button(0)->text().isEmpty());
  EXPECT_TRUE(Bar().Button(0)->toolTip().isEmpty());
  QAccessibleInterface* button = QAccessible::queryAccessibleInterface(Bar().Button(0));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("Ctrl+F1 Go to Passage"));
  EXPECT_EQ(QAccessible::queryAccessibleInterface(Bar().Button(5))->text(QAccessible::Name),
            QStringLiteral("F6 Desktops"));
}

TEST_F(ToolBarTest, ACommandIsGivenToOneButtonOnlyAndClearingAButtonInvitesAnotherCommand) {
  Bar().SetButtonDefaults();
  Bar().FormButtonAdd(12);
  Bar().FormButtonAdd(13);
  ASSERT_EQ(Bar().ButtonCount(), 14);
  // Print already belongs to button 11. A command cannot sit on two buttons, and the later button,
  // being an added one, is removed instead of being left empty.
  Bar().UpdateButton(13, miPrint, {});
  EXPECT_EQ(Bar().ButtonCount(), 13) << "button 13 is deleted; button 11 keeps Print";
  EXPECT_EQ(main_->FButtons[11].command, miPrint);

  // One of the first twelve buttons is emptied but not deleted. Its key leaves the menu item too,
  // and the label becomes the key in small letters although a picture F12 exists.
  Bar().UpdateButton(11, miUndefined, {});
  EXPECT_EQ(main_->FButtons[11].command, miUndefined);
  EXPECT_TRUE(Item("Print")->shortcut().isEmpty()) << "F12 left the Print item";
  EXPECT_EQ(Bar().Button(11)->text(), QStringLiteral("f12"));
  EXPECT_EQ(Bar().Button(11)->toolTip(), QStringLiteral("Right-click to give this button a command"));
  main_->FPowerUser = false;
  // The click leads to the configuration, which is refused without power user rights; the box must
  // name the key, F12 for button 11.
  Bar().Button(11)->click();  // an unassigned button opens its configuration, for power users only
  ASSERT_FALSE(boxes_.shown.empty());
  EXPECT_TRUE(boxes_.shown.back().text.contains(QStringLiteral("F12")))
      << boxes_.shown.back().text.toStdString();
}

TEST_F(ToolBarTest, EveryShownControlOfTheConfigureDialogHasAnAccessKeyOfItsOwn) {
  // The dialog works on an existing button, so number 12, the first after the standard twelve, is
  // added before FormInit is told to edit it.
  Bar().FormButtonAdd(12);
  TToolBar dialog(*main_, Bar());
  dialog.FormInit(12, false);
  const QStringList clashes = TestSupport::ClashingAccessKeys(dialog);
  EXPECT_TRUE(clashes.isEmpty()) << clashes.join(QLatin1Char('\n')).toStdString();
}

// A screen reader says what each control is for as Tab reaches it; the
// icon's picture is no stop.
TEST_F(ToolBarTest, EveryTabStopOfTheConfigureDialogHasASpokenName) {
  Bar().FormButtonAdd(12);
  TToolBar dialog(*main_, Bar());
  dialog.FormInit(12, false);
  // show() returns at once, unlike a modal run, so the test can walk the controls while the dialog
  // is open. Unnamed controls are gathered and reported together, not one per run.
  dialog.show();
  QApplication::processEvents();
  QStringList unnamed;
  for (QWidget* stop : TestSupport::TabStops(dialog)) {
    if (TestSupport::SpokenName(stop).isEmpty()) unnamed << TestSupport::Describe(stop);
  }
  EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ToolBarTest, TabLeavesTheShortCutFieldAndKeepsTheKeyItShows) {
  Bar().FormButtonAdd(12);
  TToolBar dialog(*main_, Bar());
  dialog.FormInit(12, false);
  dialog.show();
  QLineEdit* shortCut = dialog.ShortCutKey();
  shortCut->setFocus();
  // The event is sent straight to the field, so the outcome does not depend on which window the
  // desktop has made active or on a menu item holding the same key.
  const auto press = [shortCut](int key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(shortCut, &event);
  };
  press(Qt::Key_K, Qt::ControlModifier);
  EXPECT_EQ(shortCut->text(), QStringLiteral("Ctrl+K"));
  // The field turns key presses into a short cut text, so Tab needs an exception: it must move on
  // without replacing the "Ctrl+K" already shown.
  press(Qt::Key_Tab, Qt::NoModifier);
  EXPECT_EQ(shortCut->text(), QStringLiteral("Ctrl+K"));
  // focusWidget() gives the child that holds the focus within the dialog, even when the dialog is
  // not the active window.
  EXPECT_NE(dialog.focusWidget(), shortCut);
}

TEST_F(ToolBarTest, APowerUserAddsAButtonOnTheFreePartOfTheBarAndExitTakesItAwayAgain) {
  Bar().SetButtonDefaults();
  main_->FormResize();
  // QRect's right() is the last pixel inside, hence the + 1: twelve buttons of 28 end at 336.
  ASSERT_EQ(Bar().Button(11)->geometry().right() + 1, 336);
  // The -1 says that no button was hit, so only the position counts. 400 is past the last button
  // but short of the free zone, which starts at 420.
  Bar().RightClick(-1, 400);
  EXPECT_EQ(Bar().ButtonCount(), 12) << "left of the free zone";

  bool dialogShown = false;
  // The reaction is set up before the right click because RightClick returns only when the dialog
  // has closed. The title has to name F13, the key number of the new button 12.
  TestSupport::WhenModal([&dialogShown](QWidget* dialog) {
    dialogShown = dialog->windowTitle().endsWith(QStringLiteral("F13"));
    dialog->findChild<QPushButton*>(QStringLiteral("CmdExit"))->click();
  });
  Bar().RightClick(-1, 500);
  EXPECT_TRUE(dialogShown);
  EXPECT_EQ(Bar().ButtonCount(), 12) << "left without a command";

  TestSupport::WhenModal([](QWidget* dialog) {
    auto* configure = static_cast<TToolBar*>(dialog);
    const QList<QListWidgetItem*> bookmarks =
        configure->MenuList()->findItems(QStringLiteral("Library Indexes"), Qt::MatchExactly);
    ASSERT_EQ(bookmarks.size(), 1);
    // Choosing a list entry gives the button its command; OK then brings up a question, so the
    // answer Yes has to be waiting before the right click below.
    configure->MenuList()->setCurrentItem(bookmarks.first());
    configure->CmdOK()->click();
  });
  boxes_.answers = {Platform::kAnswerYes};  // query 332: redefine the button
  Bar().RightClick(-1, 500);
  ASSERT_EQ(Bar().ButtonCount(), 13);
  EXPECT_EQ(main_->FButtons[12].command, miLibraryIndicies);
  EXPECT_TRUE(Bar().Button(12)->isVisible());

  main_->FPowerUser = false;
  boxes_.shown.clear();
  // Thirteen buttons exist now, so the next would be button 13, that is F14. Without power user
  // rights one box appears and no dialog.
  Bar().RightClick(-1, 600);
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_TRUE(boxes_.shown[0].text.contains(QStringLiteral("F14"))) << "error 135 names the would-be button";
}

TEST_F(ToolBarTest, AHypertextButtonsKeyIsAHiddenMenuItemAndItsLinkOpensOnlyAfterAsking) {
  Bar().SetButtonDefaults();
  // Button 12 does not exist yet; UpdateButton makes it. The four texts are icon name, short cut,
  // link and hint, and the hint takes the place of a command name in the tool tip.
  Bar().UpdateButton(12, miHypertext,
                     {QStringLiteral("Globe"), QStringLiteral("Ctrl+Q"),
                      QStringLiteral("http://example.org/maps"), QStringLiteral("Maps on the web")});
  EXPECT_EQ(main_->FButtons[12].command, miHypertext);
  EXPECT_EQ(Bar().Button(12)->toolTip(), QStringLiteral("Ctrl+Q <Maps on the web>"));
  // A link has no menu command that could carry its key, so the key sits on an item in this hidden
  // menu, one for the link button here.
  QMenu* hidden = main_->MainMenu()->Menu(QStringLiteral("FormButtonShortCuts"));
  ASSERT_EQ(hidden->actions().size(), 1);
  QAction* key = hidden->actions().first();
  EXPECT_EQ(key->shortcut(), QKeySequence(Qt::ControlModifier | Qt::Key_Q));
  EXPECT_EQ(key->shortcutContext(), Qt::ApplicationShortcut);

  // No answer has been set up, and the question then counts as answered No, so the link is asked
  // about but not opened.
  key->trigger();  // the key: asks, and No opens nothing
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].text, QStringLiteral("Open http://example.org/maps ?"));
  EXPECT_TRUE(urls_.opened.empty());
  boxes_.answers = {Platform::kAnswerYes};
  int keyCode = 'Q';
  // The second way in: the key handler takes the key code by reference and sets it to 0 once the
  // key has been used, so nobody else handles it again.
  main_->FormKeyDown(keyCode, 4);  // Ctrl+Q reaching the main window's key handler
  EXPECT_EQ(keyCode, 0);
  ASSERT_EQ(urls_.opened.size(), 1u);
  EXPECT_EQ(urls_.opened[0], QUrl(QStringLiteral("http://example.org/maps")));

  // A reference that does not parse is told, as in a note; nothing opens.
  Bar().UpdateButton(12, miHypertext,
                     {QStringLiteral("Globe"), QStringLiteral("Ctrl+Q"), QStringLiteral("#Xyz 9:9"),
                      QStringLiteral("Nowhere")});
  boxes_.shown.clear();
  const int windows = GetChildCount();
  // The item is fetched from the menu again instead of through the earlier pointer, as
  // UpdateButton may have replaced it.
  hidden->actions().first()->trigger();
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_TRUE(boxes_.shown[0].text.startsWith(QStringLiteral("The verse reference is not valid")))
      << boxes_.shown[0].text.toStdString();
  EXPECT_EQ(GetChildCount(), windows);
  // The one address is the web page opened earlier; the count must not grow.
  EXPECT_EQ(urls_.opened.size(), 1u);

  // Deleting the button has to take its hidden item along, or the key would go on working for a
  // button that is gone.
  Bar().FormButtonDelete(12);
  EXPECT_TRUE(hidden->actions().isEmpty());
  EXPECT_EQ(Bar().ButtonCount(), 12);
}

// A key held by two actions is ambiguous and runs neither: an added button's
// key for a menu command is carried by that command's item alone.
TEST_F(ToolBarTest, TheKeyOfAnAddedButtonForAMenuCommandRunsThatCommandOnly) {
  Bar().SetButtonDefaults();
  Bar().UpdateButton(12, miToolsCalendar, {QStringLiteral("Globe"), QStringLiteral("Ctrl+K"), {}, {}});
  ASSERT_EQ(main_->FButtons[12].command, miToolsCalendar);
  const QKeySequence ctrlK(Qt::ControlModifier | Qt::Key_K);
  // Searches the whole tree of actions below the main window, menu items and hidden button items
  // alike, so a second holder of the key shows up wherever it hangs.
  const auto holders = [this, &ctrlK] {
    QStringList names;
    for (QAction* action : main_->findChildren<QAction*>())
      if (action->shortcut() == ctrlK) names << action->objectName() + action->text();
    return names;
  };
  EXPECT_EQ(holders(), QStringList{Item("ToolsCalendar")->objectName() + Item("ToolsCalendar")->text()});
  // Refreshing sets the keys once more, which must not leave a second action with Ctrl+K.
  Bar().RefreshButtons();  // as a desktop load lays the buttons out
  EXPECT_EQ(holders().size(), 1) << holders().join(QStringLiteral(", ")).toStdString();
  EXPECT_EQ(Item("ToolsCalendar")->shortcut(), ctrlK);

  // Given a link instead, the button's own hidden item takes the key.
  Bar().UpdateButton(
      12, miHypertext,
      {QStringLiteral("Globe"), QStringLiteral("Ctrl+K"), QStringLiteral("http://example.org"), {}});
  // The key has moved, not been copied: the menu item loses it and the hidden item of the link is
  // now the single holder.
  EXPECT_TRUE(Item("ToolsCalendar")->shortcut().isEmpty());
  EXPECT_EQ(holders().size(), 1) << holders().join(QStringLiteral(", ")).toStdString();
}

TEST_F(ToolBarTest, CtrlF1OnAnUnassignedFirstButtonOpensItsConfiguration) {
  bool shown = false;
  TestSupport::WhenModal([&shown](QWidget* dialog) {
    shown = dialog->windowTitle().endsWith(QStringLiteral(" F1"));
    dialog->close();
  });
  // The standard buttons are not set in this test, so the first one has no command. 112 is F1 as
  // the key handler numbers it, and 4 stands for Ctrl.
  int key = 112;
  main_->FormKeyDown(key, 4);
  EXPECT_EQ(key, 0);
  EXPECT_TRUE(shown);
}

TEST_F(ToolBarTest, TheDesktopKeepsTheButtonsByCommandNameAndOlderDesktopsGetTheStandardOnes) {
  Bar().SetButtonDefaults();
  Bar().UpdateButton(12, miHypertext,
                     {QStringLiteral("Star"), QStringLiteral("Shift+F2"), QStringLiteral("#Jn 3:16"), {}});
  main_->FDesktopTitle = QStringLiteral("Study");
  const QStringList saved = EnvSysSave();
  // Each button is saved as five lines in a fixed order, beginning with its FunctionKey line, so
  // the first button can be cut out from that line on.
  const qsizetype first = saved.indexOf(QStringLiteral("FunctionKey=ViewPassage"));
  ASSERT_GE(first, 0);
  EXPECT_EQ(saved.mid(first, 5),
            (QStringList{QStringLiteral("FunctionKey=ViewPassage"),
                         QStringLiteral("FunctionShortCut=Ctrl+F1"), QStringLiteral("FunctionIcon=F1"),
                         QStringLiteral("FunctionHypertext="), QStringLiteral("FunctionHint=")}));
  // A link button has no command name to save; it is written as 0, and its link line tells what it
  // opens.
  EXPECT_TRUE(saved.contains(QStringLiteral("FunctionKey=0"))) << "the hypertext button";
  EXPECT_TRUE(saved.contains(QStringLiteral("FunctionHypertext=#Jn 3:16")));
  EXPECT_EQ(saved.count(QStringLiteral("FunctionShortCut=Shift+F2")), 1);

  // Read back: the same buttons; an unknown command is reported; an icon
  // name is written with one capital.
  QStringList lines = {
      QStringLiteral("RunNumber=1"),          QStringLiteral("DeskTop=Study"),
      QStringLiteral("FunctionKey=ViewNote"), QStringLiteral("FunctionShortCut=Ctrl+F1"),
      QStringLiteral("FunctionIcon=BIBLE"),   QStringLiteral("FunctionKey=UtilitiesResetProgram"),
      QStringLiteral("FunctionIcon="),        QStringLiteral("FunctionKey=NoSuchCommand")};
  folders_.errors.boxes.shown.clear();
  // A FunctionKey line starts the next button and the lines after it fill that button in. The
  // three here become buttons 0 to 2.
  EXPECT_TRUE(EnvLoad(lines, false, QStringLiteral("Study.Usr")));
  EXPECT_EQ(main_->FButtons[0].command, miViewNote);
  EXPECT_EQ(main_->FButtons[0].iconName, QStringLiteral("Bible"));
  EXPECT_EQ(main_->FButtons[1].command, miToolsResetProgram);
  // An empty icon name is replaced by the name of the button's key, F2 for button 1.
  EXPECT_EQ(main_->FButtons[1].iconName, QStringLiteral("F2"));
  // An unknown command keeps its place as miUnknown, so the buttons after it do not move up, and
  // the places for which the desktop has no lines are left undefined.
  EXPECT_EQ(main_->FButtons[2].command, miUnknown);
  EXPECT_EQ(main_->FButtons[3].command, miUndefined);
  EXPECT_EQ(Bar().ButtonCount(), 12) << "button 13 was not in the desktop";
  EXPECT_TRUE(
      folders_.errors.LogLines().contains(QStringLiteral("ENV: Obsolete Tool Bar Item: NoSuchCommand")));

  // A desktop without a single tool bar line is treated differently from one with too few: it gets
  // the full standard set.
  EXPECT_TRUE(EnvLoad({QStringLiteral("RunNumber=1"), QStringLiteral("DeskTop=Old")}, false,
                      QStringLiteral("Old.Usr")));
  EXPECT_EQ(main_->FButtons[0].command, miViewPassage) << "no tool bar lines: the standard buttons";
  EXPECT_EQ(main_->FButtons[11].command, miPrint);
}

TEST_F(ToolBarTest, TheFixedButtonsSayWhatTheyDoAndTheTextSizeStaysWithinItsLimits) {
  Bar().LoadHints();
  EXPECT_EQ(Bar().FixedButton(QStringLiteral("CmdFontPlus"))->toolTip(), QStringLiteral("Larger text"));
  EXPECT_EQ(Bar().FixedButton(QStringLiteral("CmdFontMinus"))->toolTip(), QStringLiteral("Smaller text"));
  EXPECT_EQ(Bar().FixedButton(QStringLiteral("CmdDefault"))->toolTip(),
            QStringLiteral("Load the default desktop"));
  EXPECT_EQ(Bar().FixedButton(QStringLiteral("CmdCustomise"))->toolTip(),
            QStringLiteral("Customise the program"));
  EXPECT_EQ(Bar().FixedButton(QStringLiteral("CmdResetProgram"))->toolTip(),
            QStringLiteral("Reset the program"));
  EXPECT_EQ(Bar().FixedButton(QStringLiteral("CmdTabWindow"))->toolTip(),
            QStringLiteral("Go to the next window"));
  const QRect reset = Bar().FixedButton(QStringLiteral("CmdResetProgram"))->geometry();
  // Six fixed buttons of 30 by 30 stand at the right end, so the first of them starts 180 before
  // the edge. In a bar 1000 wide that is 820.
  EXPECT_EQ(reset, QRect(main_->centralWidget()->width() - 6 * 30, 0, 30, 30));

  // Opt is shared by the whole test program, so the size is kept here and put back at the end; the
  // checks between are EXPECTs, which do not leave the test early.
  const int saved = Opt.fontSize;
  Opt.fontSize = 9;
  Bar().FixedButton(QStringLiteral("CmdFontMinus"))->click();
  // The first click goes from 9 to 8, the lowest size, and the second must change nothing. In the
  // same way 100 is the highest.
  Bar().FixedButton(QStringLiteral("CmdFontMinus"))->click();
  EXPECT_EQ(Opt.fontSize, 8);
  EXPECT_EQ(Opt.windowFontSize[0], 8) << "the windows take the new size";
  Opt.fontSize = 100;
  Bar().FixedButton(QStringLiteral("CmdFontPlus"))->click();
  EXPECT_EQ(Opt.fontSize, 100);
  Opt.fontSize = saved;
  SetDefaultWindowFontSize();
}

// The desktop keeps an icon name with one capital ("Arrowrt"); the icon
// file may be spelt otherwise ("ArrowRt.Png") and must still show after the
// desktop is loaded again.
TEST_F(ToolBarTest, AnAddedButtonsIconShowsAgainWhenTheDesktopIsLoaded) {
  // The mixed case of the file name matters where the file system tells capitals from small
  // letters: the name "Arrowrt" read from the desktop does not match it exactly.
  WriteIcon(HDPath + QStringLiteral("Icons/ArrowRt.Png"));
  Bar().SetButtonDefaults();
  Bar().UpdateButton(12, miToolsCalendar,
                     {QStringLiteral("ArrowRt"), QStringLiteral("Shift+Ctrl+K"), {}, {}});
  ASSERT_FALSE(Bar().Button(12)->icon().isNull());
  main_->FDesktopTitle = QStringLiteral("Study");
  const QStringList saved = EnvSysSave();
  // As at the next start: the desktop's button is made anew.
  Bar().FormButtonDelete(12);
  ASSERT_EQ(Bar().ButtonCount(), 12);
  ASSERT_TRUE(EnvLoad(saved, false, QStringLiteral("Study.Usr")));
  // EnvLoad reads the buttons into the records; SetButtons then applies them to the bar before its
  // buttons are looked at.
  SetButtons();
  // This must stop the test on failure, since the lines below use number 12 both in the records
  // and on the bar.
  ASSERT_GT(Bar().ButtonCount(), 12);
  EXPECT_EQ(main_->FButtons[12].command, miToolsCalendar);
  EXPECT_FALSE(Bar().Button(12)->icon().isNull()) << "the icon was lost on loading";
}

TEST_F(ToolBarTest, IconsLoadFromPngIcoOrBmpAndTheListNamesEachOnce) {
  const QString folder = HDPath + QStringLiteral("Icons/");
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(folder + QStringLiteral("Cross.Bmp"), "BMP"));
  ASSERT_TRUE(image.save(folder + QStringLiteral("Star_.Png"), "PNG"));
  QIcon glyph;
  // The name is given without an ending, and the loader finds the Bmp file by itself. A missing
  // icon is reported by the result false.
  EXPECT_TRUE(LoadGraphicIntoGlyph(glyph, QStringLiteral("Cross"), 24, QString()));
  EXPECT_FALSE(LoadGraphicIntoGlyph(glyph, QStringLiteral("Missing"), 24, QStringLiteral("test")));
  const QStringList names = ToolBarIconNames();
  EXPECT_EQ(names.count(QStringLiteral("Star")), 1) << "Star and Star_ are one icon";
  EXPECT_TRUE(names.contains(QStringLiteral("Cross")));

  TButtons record;
  record.command = miViewNote;
  record.iconName = QStringLiteral("Bible");
  QToolButton button;
  EXPECT_TRUE(LoadButtonIcon(&button, record, 24));
  // iconKey records the icon that was loaded, so it is filled by LoadButtonIcon and not by the
  // caller.
  EXPECT_EQ(record.iconKey, QStringLiteral("Bible"));
  record.iconName = QStringLiteral("Missing");
  EXPECT_FALSE(LoadButtonIcon(&button, record, 24));
  // A failed load also clears the button: it still carried the Bible picture from the load before,
  // which would now be wrong.
  EXPECT_TRUE(button.icon().isNull());

  // Of the icons written by the fixture, F1, named after a key, is deleted, while Bible, which a
  // user can choose by name, stays.
  DeleteToolBarIcons();
  EXPECT_FALSE(File_Exists(folder + QStringLiteral("F1.Png")));
  EXPECT_TRUE(File_Exists(folder + QStringLiteral("Bible.Png")));
}

TEST(ConfigureButton, TheShortCutFieldTakesKeysWithShiftOrCtrlOnly) {
  // The second argument adds up the keys held down: 1 is Shift, 2 is Alt and 4 is Ctrl. An empty
  // result means the press is not accepted as a short cut.
  EXPECT_EQ(ShortCutFieldText('Q', 4), QStringLiteral("Ctrl+Q"));
  EXPECT_EQ(ShortCutFieldText(113, 1), QStringLiteral("Shift+F2"));
  EXPECT_EQ(ShortCutFieldText('Q', 2), QString()) << "Alt alone is refused";
  EXPECT_EQ(ShortCutFieldText('Q', 0), QString());
  EXPECT_EQ(ShortCutFieldText(17, 4), QString()) << "Ctrl pressed alone names no key";
  // Confirming needs the last flag in any case, and besides it either the first flag or a link
  // that is more than blanks.
  EXPECT_TRUE(ConfigureButtonCanConfirm(true, QString(), true));
  EXPECT_TRUE(ConfigureButtonCanConfirm(false, QStringLiteral("#Ge 1:1"), true));
  EXPECT_FALSE(ConfigureButtonCanConfirm(false, QStringLiteral("  "), true));
  EXPECT_FALSE(ConfigureButtonCanConfirm(true, QString(), false));
}

TEST(OutsideLinks, OnlyWebAddressesAndDocumentsThatDoNotRunOpen) {
  UserFolderFixture folders;
  const QString root = folders.Root();
  ASSERT_TRUE(TestSupport::WriteAll(root + QStringLiteral("Guide.pdf"), "%PDF"));
  ASSERT_TRUE(TestSupport::WriteAll(root + QStringLiteral("setup.sh"), "#!/bin/sh"));
  ASSERT_TRUE(TestSupport::WriteAll(root + QStringLiteral("notes.txt"), "text"));
  // The ending .txt alone would pass for a document; the right to execute is what makes this file
  // one that may be run, so both have to be looked at.
  QFile::setPermissions(root + QStringLiteral("notes.txt"), QFile::ReadOwner | QFile::ExeOwner);
  // The ending is in capitals, so the comparison must not depend on letter case.
  ASSERT_TRUE(TestSupport::WriteAll(root + QStringLiteral("tool.EXE"), "MZ"));
  const struct {
    QString link;
    TOutsideLinkKind kind;
  } cases[] = {
      {QStringLiteral("http://example.org/page"), TOutsideLinkKind::Web},
      {QStringLiteral("  https://example.org  "), TOutsideLinkKind::Web},
      {QStringLiteral("mailto:someone@example.org"), TOutsideLinkKind::Refused},
      {QStringLiteral("javascript:alert(1)"), TOutsideLinkKind::Refused},
      {QStringLiteral("ftp://example.org/file"), TOutsideLinkKind::Refused},
      {root + QStringLiteral("Guide.pdf"), TOutsideLinkKind::Document},
      {QStringLiteral("file://") + root + QStringLiteral("Guide.pdf"), TOutsideLinkKind::Document},
      {root + QStringLiteral("setup.sh"), TOutsideLinkKind::Refused},
      {root + QStringLiteral("notes.txt"), TOutsideLinkKind::Refused},  // may be run
      {root + QStringLiteral("tool.EXE"), TOutsideLinkKind::Refused},
      {root + QStringLiteral("Missing.pdf"), TOutsideLinkKind::Refused},
      {root, TOutsideLinkKind::Refused},  // a folder
      {QString(), TOutsideLinkKind::Refused},
  };
  for (const auto& c : cases) EXPECT_EQ(ClassifyOutsideLink(c.link).kind, c.kind) << c.link.toStdString();

  Platform::RecordingUrlOpener urls;
  Platform::InstallUrlOpener(&urls);
  AnsweringBoxes boxes;
  Platform::ScopedBoxSeam seam(&boxes);
  // A refused link is not merely ignored: a box names the file, and nothing reaches the opener.
  EXPECT_FALSE(OpenOutsideLink(root + QStringLiteral("setup.sh")));
  EXPECT_TRUE(boxes.shown.back().text.contains(QStringLiteral("setup.sh")));
  EXPECT_FALSE(OpenOutsideLink(root + QStringLiteral("Guide.pdf"))) << "the user said No";
  boxes.answers = {Platform::kAnswerYes};
  EXPECT_TRUE(OpenOutsideLink(root + QStringLiteral("Guide.pdf")));
  // Three attempts, one opening: only the document that was answered with Yes got through, and it
  // arrives as a local file address.
  ASSERT_EQ(urls.opened.size(), 1u);
  EXPECT_TRUE(urls.opened[0].isLocalFile());
  // urls is a local variable, so the opener has to be taken out before the test returns.
  Platform::InstallUrlOpener(nullptr);
}

}  // namespace
