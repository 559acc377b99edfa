// The main menu on the main window (phase 2 does not run): its set-up from
// the table and message 223, who sees which item, the short cuts, and a walk
// over every item: each runs its command or says it is not in this version,
// and only the menu's own rules disable one.
#include "shell/MainMenu.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "core/MdiLink.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "core/VCL_FM.h"
#include "core/WinSys.h"
#include "display/MdiCTL.h"
#include "platform/ProgramEnvironment.h"
#include "platform/Registry.h"
#include "platform/SpecialFolders.h"
#include "platform/UrlOpener.h"
#include "platform/WindowMessages.h"
#include "shell/MdiForm.h"
#include "shell/MenuActions.h"
#include "shell/SetupReadMe.h"
#include "study/BibleLndRtns.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/MessageFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestSupport.h"

namespace {

// Records the window messages posted to it.
class MessageRecorder : public QObject {
 public:
  // Returning true without calling QObject::event() ends the event here, so a posted shutdown is
  // noted but never carried out. Only the type is kept, because Qt deletes a posted event once it
  // is delivered.
  bool event(QEvent* event) override {
    types.push_back(event->type());
    return true;
  }
  std::vector<QEvent::Type> types;
};

// Answers every question No and every other box OK.
class NoBoxes : public Platform::BoxSeam {
 public:
  // The comparison is exact: a box whose buttons are anything but the single OK gets No. The
  // request is recorded before it is answered, so tests can look at the text and caption
  // afterwards.
  int Show(const Platform::BoxRequest& request) override {
    shown.push_back(request);
    return request.buttons == Platform::kBoxOk ? Platform::kAnswerOk : Platform::kAnswerNo;
  }
  std::vector<Platform::BoxRequest> shown;
};

class MainMenuTest : public ::testing::Test {
 protected:
  // main_ is the last member declared, so the saved globals, the user folders and the registry
  // seam are in place before the window is built.
  MainMenuTest() : main_(new TMdiForm(nullptr, false)) {
    Platform::InstallUrlOpener(&urls_);
    // Posted messages (the shutdown) come here instead of to the window.
    main_->messageWindow = &messages_;
  }
  // The window is deleted in the body, while the recorder it points to and the other members still
  // exist; they are destroyed only after the body ends. The opener is taken out first, so nothing
  // can reach urls_ once it is gone.
  ~MainMenuTest() override {
    Platform::InstallUrlOpener(nullptr);
    delete main_;
    FinalMsgs();
    // ResetProgram(false) sets this global, and it would otherwise carry over into the next test.
    ReconfigureAtShutdown = false;
    // The walk turns projector mode on, which enlarges the fonts.
    SetViewProjectorMode(false);
    Opt = savedOpt_;
    // The walk also switches the display options and answers the web help
    // question.
    DisplayFlags = savedDisplayFlags_;
    AskWebHelp = savedAskWebHelp_;
  }
  TMainMenu& Menu() { return *main_->MainMenu(); }
  QAction* Item(const char* name) { return Menu().Item(QLatin1String(name)); }
  // The assertion ends only this helper, not the test that calls it; a failed load is reported and
  // the test goes on.
  void LoadShippedMessages() { ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded); }
  // The reader's desktop is a folder of the test's (not yet made), and the
  // user folder holds a start-up log to copy there.
  QString UseDesktopFolder() {
    // There is no slash at the end, so the tests that look inside the folder add "/" themselves.
    const QString desktop = folders_.Root() + QStringLiteral("Desktop");
    // The override goes into the in-memory registry, which makes the program take this path for
    // the desktop and leaves the real desktop of the account alone.
    EXPECT_TRUE(registry_.WriteString(Platform::RegistryRoot::CurrentUser,
                                      Platform::SpecialFolderOverrideKey(), QStringLiteral("0"), desktop));
    EXPECT_TRUE(TestSupport::WriteAll(UDPath + QStringLiteral("Startup.Log"), "00:00:001 Started\r\n"));
    return desktop;
  }
  // Posted events arrive only when the event loop runs, so it is run once before counting. The
  // recorder is not emptied between calls: after one shutdown message this stays true for the rest
  // of the test, and a check for "not posted" has to come before the step that posts.
  bool ShutDownPosted() {
    QApplication::processEvents();
    return std::count(messages_.types.begin(), messages_.types.end(),
                      Platform::MessageEventType(CM_ShutDownMsg)) > 0;
  }

  // The three saved values are initialised from the globals before the window exists, so they hold
  // the state from before the test.
  TOpt savedOpt_ = Opt;
  uint8_t savedDisplayFlags_ = DisplayFlags;
  bool savedAskWebHelp_ = AskWebHelp;
  UserFolderFixture folders_;
  Platform::MemoryRegistryStore registry_;
  // Must be declared after the store it points to: members are destroyed in reverse order, so the
  // seam goes first.
  Platform::ScopedRegistry registrySeam_{&registry_};
  Platform::RecordingUrlOpener urls_;
  MessageRecorder messages_;
  TMdiForm* main_;
};

TEST_F(MainMenuTest, MenuInitIndexesTheItemsClearsTheirKeysAndReportsWhatDoesNotFit) {
  // Gives the item a key first, so that the empty shortcut after MenuInit shows that it was
  // cleared.
  Menu().SetShortCut(Item("ViewPassage"), scCtrl | kVkF1, true);
  EXPECT_TRUE(Menu().MenuInit(MenuCommandHasAction).isEmpty()) << "the menu fits its table";
  EXPECT_TRUE(Item("ViewPassage")->shortcut().isEmpty());
  // An item can be looked up by its command value or by its object name, and both must lead to the
  // same action.
  EXPECT_EQ(Menu().Item(miViewPassage), Item("ViewPassage"));
  EXPECT_EQ(Menu().HelpTopic(miViewPassage), 142);
  EXPECT_EQ(Menu().HelpTopic(miHelpTableOfContents), 0);
  // Compares both ways over the whole range: a reserved value must have no item, and every other
  // value must have one.
  for (int value = kFirstMenuCommand; value <= kLastMenuCommand; ++value) {
    EXPECT_EQ(Menu().Item(value) == nullptr, IsReservedMenuValue(value)) << value;
  }

  // The predicate denies an action to a single name, so exactly one report is expected.
  const QStringList reports =
      Menu().MenuInit([](const QString& name) { return name != QLatin1String("ViewNote"); });
  EXPECT_EQ(reports, QStringList{QStringLiteral("Missing OnClick Handler for ViewNote")});
  // The report is returned and also shown to the user in a box.
  EXPECT_EQ(folders_.errors.boxes.shown.back().caption, QStringLiteral("Menus"));
}

TEST_F(MainMenuTest, TheCaptionsComeFromMessage223AndAShortMessageClosesTheProgram) {
  LoadShippedMessages();
  // The captions are taken from the loaded messages, so the message file has to be loaded before
  // this call.
  ASSERT_TRUE(Menu().MenuTitleLoad());
  EXPECT_EQ(Item("FileExit")->text(), QStringLiteral("E&xit"));
  EXPECT_EQ(Item("mnuWindow")->text(), QStringLiteral("&Window"));
  EXPECT_EQ(Menu().ButtonCommands().NameOf(miViewPassage), QStringLiteral("Go to Passage"));
  EXPECT_FALSE(Menu().ButtonCommands().Offered(miOptionsFloatingWindowLookup));
  // Checked before the short message is tried, because the recorder keeps what it has received.
  EXPECT_FALSE(ShutDownPosted());

  TestSupport::MessageFixture messages;
  // A section of two lines, far fewer than the menu has captions to fill.
  messages.sections[kFormLumveraBibleParentForm] = {QStringLiteral("Caption"), QStringLiteral("&File")};
  ASSERT_TRUE(messages.Write(folders_.Root() + QStringLiteral("Messages.Tst")));
  ASSERT_EQ(LoadMessages(folders_.Root() + QStringLiteral("Messages.Tst")), lmLoaded);
  EXPECT_FALSE(Menu().MenuTitleLoad());
  EXPECT_TRUE(ShutDownPosted());
}

// Every item a reader may see can be reached by its access key: no two
// items of one menu (the menu bar's titles included) share one.
TEST_F(MainMenuTest, NoTwoItemsOfOneMenuShareAnAccessKey) {
  LoadShippedMessages();
  ASSERT_TRUE(Menu().MenuTitleLoad());
  // Hidden items are skipped below, so the power user's items and the Customer File are switched
  // on first to bring as many as possible into the check.
  Menu().SetPowerUserOptions(true);
  Menu().CustomInit(true, true);
  // Gives the letter after the first single ampersand in upper case, as access keys ignore case:
  // "E&xit" gives X. A caption without one gives a null character, and an ampersand at the very
  // end is never read past.
  const auto accessKey = [](const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
      if (caption[i] != QLatin1Char('&')) continue;
      if (caption[i + 1] != QLatin1Char('&')) return caption[i + 1].toUpper();
      // Together with the loop's own step this passes both characters of the pair; otherwise the
      // second ampersand would be taken for the mark of the character after it.
      ++i;  // "&&" is an ampersand shown
    }
    return QChar();
  };
  // The bar counts as a menu of its own, since its titles share one set of letters. findChildren
  // searches at every depth, so nested sub-menus are included.
  std::vector<QWidget*> menus{Menu().Bar()};
  for (QMenu* menu : Menu().Bar()->findChildren<QMenu*>()) menus.push_back(menu);
  int checked = 0;
  for (QWidget* menu : menus) {
    // Starts empty for each menu: the same letter in two different menus is no clash.
    QHash<QChar, QString> taken;
    for (QAction* action : menu->actions()) {
      if (!action->isVisible() || action->isSeparator()) continue;
      const QChar key = accessKey(action->text());
      if (key.isNull()) continue;
      ++checked;
      EXPECT_FALSE(taken.contains(key))
          << menu->objectName().toStdString() << ": \"" << action->text().toStdString() << "\" and \""
          << taken.value(key).toStdString() << "\" share " << key.toLatin1();
      taken.insert(key, action->text());
    }
  }
  // Guards against a pass in which nothing was compared, for instance because the captions had
  // lost their ampersands.
  EXPECT_GT(checked, 50);
}

// Each menu of the bar opens with Alt and its letter, the Customer File
// of a book-keeper's machine too.
TEST_F(MainMenuTest, EveryMenuOfTheBarHasAnAccessKey) {
  LoadShippedMessages();
  ASSERT_TRUE(Menu().MenuTitleLoad());
  Menu().SetPowerUserOptions(true);
  Menu().CustomInit(true, true);
  // The loop skips hidden titles, so without this the Customer File could drop out of the check
  // unnoticed.
  ASSERT_TRUE(Item("mnuMailing")->isVisible());
  for (QAction* action : Menu().Bar()->actions()) {
    if (!action->isVisible() || action->isSeparator()) continue;
    const QString caption = action->text();
    EXPECT_TRUE(caption.contains(QRegularExpression(QStringLiteral("&[^&]"))))
        << '"' << caption.toStdString() << "\" has no access key";
  }
}

TEST_F(MainMenuTest, TheStandardKeysWorkInTheMainWindowAndToolBarKeysInEveryWindow) {
  // A TShortCut is modifier flags combined with a key code. KeySequenceOf and ShortCutOf convert
  // it to Qt's form and back, and the third check makes the round trip with a letter and two
  // modifiers.
  const TShortCut ctrlF1 = scCtrl | kVkF1;
  EXPECT_EQ(KeySequenceOf(ctrlF1), QKeySequence(Qt::ControlModifier | Qt::Key_F1));
  EXPECT_EQ(ShortCutOf(QKeySequence(Qt::ShiftModifier | Qt::Key_Insert)), scShift | 45);
  EXPECT_EQ(ShortCutOf(KeySequenceOf(scCtrl | scAlt | 'Q')), scCtrl | scAlt | 'Q');

  Menu().StandardShortCuts();
  EXPECT_EQ(Item("EditCopy")->shortcut(), QKeySequence(Qt::ControlModifier | Qt::Key_C));
  EXPECT_EQ(Item("FileExit")->shortcut(), QKeySequence(Qt::AltModifier | Qt::Key_F4));
  // The standard keys are limited to the main window. A key set with true as the last argument, as
  // for ViewNote at the end of this test, works in the whole application.
  EXPECT_EQ(Item("EditCopy")->shortcutContext(), Qt::WindowShortcut);

  Menu().SetShortCut(Item("ViewNote"), scCtrl | 'C', true);  // a second item with the key
  ASSERT_NE(Menu().ItemWithShortCut(scCtrl | 'C'), nullptr);
  // Has to clear the key from every item that holds it. Ctrl+C is on both EditCopy and ViewNote
  // here, and clearing only the first found would leave the other.
  Menu().RemoveShortCut(scCtrl | 'C');
  EXPECT_EQ(Menu().ItemWithShortCut(scCtrl | 'C'), nullptr);
  EXPECT_TRUE(Item("ViewNote")->shortcut().isEmpty());
  EXPECT_TRUE(Item("EditCopy")->shortcut().isEmpty());
  // The removal is not lasting: setting the standard keys again brings Ctrl+C back to EditCopy.
  Menu().StandardShortCuts();
  EXPECT_EQ(Item("EditCopy")->shortcut(), QKeySequence(Qt::ControlModifier | Qt::Key_C));

  // kVkF1 + 1 is F2, a key without any modifier.
  Menu().SetShortCut(Item("ViewNote"), kVkF1 + 1, true);
  EXPECT_EQ(Item("ViewNote")->shortcutContext(), Qt::ApplicationShortcut);
}

// The developer's items show at the developer level on the developer's own
// machine (its MyComputer.Id), also where the compatibility branches are
// taken, as on every system without the other platform's files.
TEST_F(MainMenuTest, TheDevelopersItemsShowOnTheDevelopersMachine) {
  // The flag is global, so its value is kept here and put back at the end of the test.
  const bool wine = IsWine();
  SetIsWine(true);
  const struct {
    bool developer;
    bool marker;
    bool shown;
  } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
  // The order matters: the first case shows the items, so the second proves that the rules also
  // hide them again and do not merely leave them hidden.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "developer " << c.developer << ", marker " << c.marker);
    SetDeveloperSetting(c.developer);
    if (c.marker) {
      // The file is written empty; its presence is what counts, not its content.
      ASSERT_TRUE(TestSupport::WriteAll(UDPath + QStringLiteral("MyComputer.Id"), ""));
    } else {
      // The round before may have left the marker behind.
      QFile::remove(UDPath + QStringLiteral("MyComputer.Id"));
    }
    ApplyEarlyMenuRules(*main_);
    for (const char* name : {"DebugState", "ToolsSystemTools", "ToolsCustom"}) {
      EXPECT_EQ(Item(name)->isVisible(), c.shown) << name;
      EXPECT_EQ(Item(name)->isEnabled(), c.shown) << name;
    }
  }
  SetDeveloperSetting(false);
  SetIsWine(wine);
}

TEST_F(MainMenuTest, PowerUsersSeeTheirItemsAndTheCustomerFileNeedsBookkeepingAndAFolder) {
  Menu().SetPowerUserOptions(false);
  EXPECT_FALSE(Item("EditModule")->isVisible());
  EXPECT_FALSE(Item("WindowArrangeIcons")->isVisible());
  // Visible for an ordinary user as long as GrkHeb.Txt is not in the user folder; once that file
  // is there, the next call hides the item even from a power user.
  EXPECT_TRUE(Item("ToolsDeleteFilesFromDisk")->isVisible());
  Menu().SetPowerUserOptions(true);
  EXPECT_TRUE(Item("EditModule")->isVisible());
  EXPECT_TRUE(Item("WindowTileCustomCascade")->isVisible());
  ASSERT_TRUE(TestSupport::WriteAll(UDPath + QStringLiteral("GrkHeb.Txt"), "x"));
  Menu().SetPowerUserOptions(true);
  EXPECT_FALSE(Item("ToolsDeleteFilesFromDisk")->isVisible()) << "whether or not the user is a power user";

  const struct {
    bool bookkeeping, folder, shown;
  } cases[] = {{false, false, false}, {false, true, false}, {true, false, false}, {true, true, true}};
  // The Customer File shows only when bookkeeping and the folder are both there. Each case calls
  // CustomInit on the same menu, so the last one also shows hidden items coming back.
  for (const auto& c : cases) {
    Menu().CustomInit(c.bookkeeping, c.folder);
    EXPECT_EQ(Item("mnuMailing")->isVisible(), c.shown);
    EXPECT_EQ(Item("ProcessBooks")->isVisible(), c.shown);
    EXPECT_EQ(Item("ProcessBooks")->isEnabled(), c.shown);
    // Stays hidden in all four cases, even when the menu around it shows.
    EXPECT_FALSE(Item("MailOrders")->isVisible());
  }
}

TEST_F(MainMenuTest, EveryItemRunsItsCommandOrSaysItIsNotAvailableAndOnlyTheRulesDisableOne) {
  LoadShippedMessages();
  ASSERT_TRUE(Menu().MenuTitleLoad());
  ApplyEarlyMenuRules(*main_);
  ApplyStartMenuRules(*main_);
  Menu().SetPowerUserOptions(true);
  main_->FDesktopTitle = QStringLiteral("Study");
  // Answering No to every question lets the walk trigger Reset Program without resetting anything.
  // The boxes are declared before the seam that points to them, so they outlive it.
  NoBoxes boxes;
  Platform::ScopedBoxSeam seam(&boxes);
  // The rules that disable an item here: no maps module, no handheld, no
  // audio Bible on a CD, no test picture, no audio drivers, and the
  // tutorial on the compatibility branches.
  QSet<QString> disabledByRule = {QStringLiteral("ViewMaps"),
                                  QStringLiteral("ToolsPDASync"),
                                  QStringLiteral("ToolsCopyCDFilestoDisk"),
                                  QStringLiteral("ToolsDiagnosticsTestVGA"),
                                  QStringLiteral("AudioReadCurrentVerse"),
                                  QStringLiteral("AudioStartReadingFromCurrentVerse")};
  if (IsWine()) disabledByRule << QStringLiteral("HelpGettingStartedTutorial");
  // The dialogs that commands open (Go to Passage, the search) close at once.
  QTimer closer;
  // A command that opens a modal dialog does not return from trigger() until the dialog closes.
  // The timer goes on firing in the dialog's own event loop and closes it; without it the walk
  // would hang there.
  QObject::connect(&closer, &QTimer::timeout, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  closer.start(20);
  int run = 0;
  int waiting = 0;
  for (QAction* item : Menu().Items()) {
    const QString name = item->objectName();
    if (item->menu() != nullptr || item->isSeparator() || !item->isVisible()) continue;
    // Exit ends the program; it has a test of its own.
    if (name == QLatin1String("FileExit")) continue;
    // The check goes one way: a disabled item must be in the set, but an item of the set that is
    // enabled is simply run like the others.
    if (!item->isEnabled()) {
      EXPECT_TRUE(disabledByRule.contains(name)) << name.toStdString() << " is disabled";
      continue;
    }
    ASSERT_TRUE(MenuCommandHasAction(name)) << name.toStdString();
    // Emptied for each item, so that a box is put down to the command that showed it.
    boxes.shown.clear();
    item->trigger();
    QApplication::processEvents();
    // The message names the item by its caption without the access key mark, "Exit" for "E&xit".
    const QString notAvailable = NotAvailableText(item->text().remove(QLatin1Char('&')));
    const bool saidSo =
        std::any_of(boxes.shown.begin(), boxes.shown.end(),
                    [&](const Platform::BoxRequest& box) { return box.text == notAvailable; });
    // Must agree both ways: a waiting command has to say so, and a command that runs must not.
    EXPECT_EQ(saidSo, MenuCommandWaits(name)) << name.toStdString();
    // The conditional chooses which of the two counters is raised.
    ++(MenuCommandWaits(name) ? waiting : run);
  }
  // Fails if the walk passed over most of the menu, because items were hidden or disabled, and so
  // proved little.
  EXPECT_GT(run, 30);
  EXPECT_EQ(waiting, 0);
  // No command of the menu, shown or not, waits for a later version.
  QStringList waitingCommands;
  // Goes over all items again, because the walk above leaves out the hidden and the disabled ones.
  for (QAction* item : Menu().Items()) {
    if (MenuCommandWaits(item->objectName())) waitingCommands << item->objectName();
  }
  EXPECT_EQ(waitingCommands, QStringList());
  EXPECT_FALSE(ShutDownPosted()) << "Reset Program asked and was told No";
}

// The commands of the text editor and the text tools: Open User Material's
// Module and Text File, Edit > Paste and Tools > Custom Tool.
TEST_F(MainMenuTest, TheEditorsCommandsOpenTheTopicsEditorAndTheChosenTextFile) {
  LoadShippedMessages();
  ASSERT_TRUE(Menu().MenuTitleLoad());
  NoBoxes boxes;
  Platform::ScopedBoxSeam seam(&boxes);
  struct Opened {
    uint8_t noteType;
    QString file;
  };
  std::vector<Opened> opened;
  // Takes the editor's place: each request is noted with its note type and file, and no window is
  // made. The lambda refers to the local vector, so it has to be removed before the test ends.
  SetEditorOpener([&opened](uint8_t noteType, int32_t, int32_t, const QString& file, const QString&, int32_t,
                            int32_t, int32_t) -> QWidget* {
    opened.push_back({noteType, file});
    return nullptr;
  });

  // Module: the Topics dialog in its editing mode.
  QString seen;
  // Set up before the command is triggered, since trigger() comes back only after the dialog has
  // closed.
  TestSupport::WhenModal([&seen](QWidget* modal) {
    seen = modal->objectName() + QLatin1Char('|') + modal->windowTitle();
    modal->close();
  });
  Item("EditModule")->trigger();
  // The caption tells the editing mode from the ordinary Topics dialog, as the object name is just
  // "ShowTopics".
  EXPECT_EQ(seen, QStringLiteral("ShowTopics|") +
                      GetMessage(MessageIdForName(QStringLiteral("FormEditTopicBookLexicon"))));
  ClearExcessMessageLines();

  // Text File: a text file chosen from the user's folder, then from the
  // folder it was chosen in, goes to the editor.
  const QString notes = folders_.Root() + QStringLiteral("Sermons/");
  QDir().mkpath(notes);
  ASSERT_TRUE(TestSupport::WriteAll(notes + QStringLiteral("Easter.Txt"), "He is risen.\r\n"));
  QString startFolder;
  const auto choose = [&](const QString& file) {
    // The file is captured by value: this runs when the dialog appears, after choose() has
    // returned and the string passed to it may be gone.
    TestSupport::WhenModal([&, file](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      // Some other dialog is closed as well, so that the test fails on its checks instead of
      // hanging.
      if (dialog == nullptr) {
        modal->close();
        return;
      }
      seen = dialog->windowTitle();
      // Read before a file is selected, because selecting one in another folder would change the
      // dialog's directory.
      startFolder = dialog->directory().absolutePath();
      if (file.isEmpty()) {
        dialog->reject();
      } else {
        dialog->selectFile(file);
        // accept() is protected in QFileDialog but public in QDialog, hence the cast. The call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();  // what Open does
      }
    });
  };
  choose(notes + QStringLiteral("Easter.Txt"));
  Item("EditTextFile")->trigger();
  EXPECT_EQ(seen, QStringLiteral("Edit a Text File"));
  // Compared as QDir objects, so that a slash at the end of one path makes no difference.
  EXPECT_EQ(QDir(startFolder), QDir(UDPath));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].noteType, ntUndefined) << "a file, not a note";
  EXPECT_EQ(QFileInfo(opened[0].file), QFileInfo(notes + QStringLiteral("Easter.Txt")));
  // An empty name makes the driver press Cancel.
  choose(QString());
  Item("EditTextFile")->trigger();
  EXPECT_EQ(QDir(startFolder), QDir(notes)) << "the folder of the last file chosen";
  EXPECT_EQ(opened.size(), 1u) << "Cancel opens nothing";

  // Paste without an open editor does nothing, and says nothing.
  Item("EditPaste")->trigger();
  // The list has not been emptied since the test began, so this also proves that the commands
  // before Paste showed no box.
  EXPECT_TRUE(boxes.shown.empty());
  for (const char* name : {"EditModule", "EditTextFile", "EditPaste", "ToolsCustom"}) {
    EXPECT_FALSE(MenuCommandWaits(QLatin1String(name))) << name;
  }
  // Removes the lambda while the vector it writes to still exists.
  SetEditorOpener(nullptr);
}

TEST_F(MainMenuTest,
       AddSupplementaryMaterialOffersTheMediumFoundAndTheMediaToolsNeedAChangeableProgramFolder) {
  LoadShippedMessages();
  ASSERT_TRUE(Menu().MenuTitleLoad());
  const QString medium = folders_.Root() + QStringLiteral("Medium/");
  QDir().mkpath(medium);
  // This file marks the folder as a medium of supplementary material; the other one is the module
  // it offers.
  ASSERT_TRUE(TestSupport::WriteAll(medium + QStringLiteral("QelOwner.Id"), "More modules"));
  ASSERT_TRUE(TestSupport::WriteAll(medium + QStringLiteral("Extra.101"), "not a titled volume"));
  Platform::FakeProgramEnvironment environment;
  // The first volume is a folder that was never made, so only the second can be offered.
  environment.volumes = {folders_.Root() + QStringLiteral("Empty"), medium};
  Platform::ScopedProgramEnvironment scopedEnvironment(&environment);
  AnsweringBoxes boxes;
  // Yes to the one question expected, whether to use the medium that was found.
  boxes.answers = {Platform::kAnswerYes};
  Platform::ScopedBoxSeam seam(&boxes);

  // The dialog a command shows: its name, caption and items; it is closed at once.
  QString seen;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&seen] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    const auto* list = modal->findChild<QListWidget*>(QStringLiteral("Selection"));
    // The entry's text is added only if the list holds exactly one; with none or several the
    // comparison below fails.
    seen = modal->objectName() + QLatin1Char('|') + modal->windowTitle() + QLatin1Char('|') +
           (list && list->count() == 1 ? list->item(0)->text() : QString());
    modal->close();
  });
  closer.start(20);
  Item("ToolsAddSupplementaryMaterial")->trigger();
  EXPECT_EQ(seen, QStringLiteral("AddCD|Add Supplementary Material|Extra.101"));
  ASSERT_EQ(boxes.shown.size(), 1u) << "only the medium found is offered";
  EXPECT_TRUE(boxes.shown[0].text.contains(medium)) << boxes.shown[0].text.toStdString();

  // A program folder this account cannot change: each tool says so and opens nothing.
  ASSERT_TRUE(TestSupport::WriteAll(folders_.Root() + QStringLiteral("Locked"), "a file, not a folder"));
  // The path runs through an ordinary file, so no folder can be made there. That holds for every
  // account, even one that file permissions would not stop.
  HDPath = folders_.Root() + QStringLiteral("Locked/Program/");
  for (const char* name :
       {"ToolsAddSupplementaryMaterial", "ToolsCopyCDFilestoDisk", "ToolsDeleteFilesFromDisk"}) {
    // Both records are emptied for each tool, so that one tool's box or dialog cannot count for
    // the next.
    boxes.shown.clear();
    seen.clear();
    Item(name)->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(seen.isEmpty()) << name;
    EXPECT_TRUE(std::any_of(boxes.shown.begin(), boxes.shown.end(), [](const Platform::BoxRequest& box) {
      return box.text.contains(QStringLiteral("standard account"));
    })) << name;
  }
}

TEST_F(MainMenuTest, TheFindingCommandsOpenGoToPassageAndTheSearchDialogInTheirModes) {
  LoadShippedMessages();
  ASSERT_TRUE(Menu().MenuTitleLoad());
  NoBoxes boxes;
  Platform::ScopedBoxSeam seam(&boxes);
  // The dialog a command shows: its name and caption; it is closed at once.
  const auto opened = [](const std::function<void()>& command) {
    QString seen;
    // The driver is armed first, because the command returns only when its dialog is closed; by
    // then the text has been filled in.
    TestSupport::WhenModal([&seen](QWidget* modal) {
      seen = modal->objectName() + QLatin1Char('|') + modal->windowTitle();
      modal->close();
    });
    command();
    return seen;
  };
  EXPECT_EQ(opened([&] { Item("ViewPassage")->trigger(); }), QStringLiteral("ShowPass|Go to Passage"));
  EXPECT_EQ(opened([&] { Item("SearchForWord")->trigger(); }), QStringLiteral("Search|Word Search"));
  EXPECT_EQ(opened([&] { Item("SearchForPhrase")->trigger(); }),
            QStringLiteral("Search|Search for Word or Phrase"));
  // From the menu the item decides the mode, as the check above shows for the phrase search. With
  // the second field of the call's last argument set, as for a tool bar button, this flag decides,
  // and the same command opens Word Search.
  main_->FSearchDialog.FSearchForWords = true;
  EXPECT_EQ(opened([&] {
              RunMenuCommand(*main_, QStringLiteral("SearchForPhrase"), {nullptr, true});
            }),
            QStringLiteral("Search|Word Search"))
      << "a tool bar button searches in the main window's mode";
  EXPECT_FALSE(MenuCommandWaits(QStringLiteral("ViewPassage")));
  EXPECT_FALSE(MenuCommandWaits(QStringLiteral("SearchForWord")));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MainMenuTest, TheCalendarCommandsOpenTheCalendarsAndOnlyExitKeepsTheHistoricalOnesSettings) {
  LoadShippedMessages();
  ASSERT_TRUE(Menu().MenuTitleLoad());
  NoBoxes boxes;
  Platform::ScopedBoxSeam seam(&boxes);
  // With a button name the dialog is left through that button, without one it is just closed. The
  // two ways of leaving are what the historical calendar's settings depend on.
  const auto opened = [](const std::function<void()>& command, const char* button = nullptr) {
    QString seen;
    TestSupport::WhenModal([&seen, button](QWidget* modal) {
      seen = modal->objectName() + QLatin1Char('|') + modal->windowTitle();
      if (button != nullptr) {
        modal->findChild<QPushButton*>(QString::fromLatin1(button))->click();
      } else {
        modal->close();
      }
    });
    command();
    return seen;
  };
  EXPECT_EQ(opened([&] { Item("ToolsCalendar")->trigger(); }), QStringLiteral("CalendarCalculator|Calendar"));
  const QString kept = QStringLiteral("Version_1 2451545 4 0 0 0 0 0 1 0 0 0 0 1 ");
  main_->FAstroCalendarSettings = kept;
  EXPECT_EQ(opened([&] { Item("ToolsAstroCalendar")->trigger(); }),
            QStringLiteral("AstroCalculator|Astro Calendar"));
  EXPECT_EQ(main_->FAstroCalendarSettings, kept) << "closed without Exit";
  // Emptied so that whatever is found afterwards can only have been stored by leaving through
  // Exit.
  main_->FAstroCalendarSettings.clear();
  EXPECT_EQ(opened([&] { Item("ToolsAstroCalendar")->trigger(); }, "CmdExit"),
            QStringLiteral("AstroCalculator|Astro Calendar"));
  EXPECT_TRUE(main_->FAstroCalendarSettings.startsWith(QStringLiteral("Version_1 ")));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MainMenuTest, ResetProgramAsksTheUserButNotTheProgramAndThenClosesForARebuild) {
  LoadShippedMessages();
  NoBoxes boxes;
  Platform::ScopedBoxSeam seam(&boxes);
  // True makes it ask first. The No given here must leave the program as it was: no flag and no
  // shutdown message.
  ResetProgram(true);
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_FALSE(ReconfigureAtShutdown);
  EXPECT_FALSE(ShutDownPosted());

  // Gives the reset a saved desktop to delete.
  ASSERT_TRUE(TestSupport::WriteAll(UDPath + QStringLiteral("Desktop.Idt"), "RunNumber=1"));
  boxes.shown.clear();
  ResetProgram(false);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_FALSE(File_Exists(UDPath + QStringLiteral("Desktop.Idt")));
  EXPECT_TRUE(ReconfigureAtShutdown);
  // Still false after the refused reset above, so this message comes from the second call.
  EXPECT_TRUE(ShutDownPosted());
  // The requests are left in User.Ini, where they outlast the shutdown.
  const QString ini = QString::fromLatin1(TestSupport::ReadAll(UDPath + QStringLiteral("User.Ini")));
  for (const char* key : {"LoadDefaultDesktop=1", "RebuildSystemLibrary=1", "RebuildSystemDictionary=1"}) {
    EXPECT_TRUE(ini.contains(QLatin1String(key))) << key;
  }
}

TEST_F(MainMenuTest, VerseListDisplayOptionsScrollingAndTheStatusLine) {
  main_->RunCommand(QStringLiteral("ViewVerseList"));
  ASSERT_FALSE(folders_.errors.boxes.shown.empty());
  // The message name may stand in the caption or in the text of the box, and either will do.
  EXPECT_TRUE(folders_.errors.boxes.shown.back().caption.contains(QStringLiteral("ErrorEmptyVerseList")) ||
              folders_.errors.boxes.shown.back().text.contains(QStringLiteral("ErrorEmptyVerseList")));

  // Starts from no options at all, so the whole byte can be compared and a second flag set by
  // mistake would show.
  DisplayFlags = 0;
  main_->RunCommand(QStringLiteral("OptionsFootNotes"));
  EXPECT_EQ(DisplayFlags, dfFootnotes);
  EXPECT_TRUE(Item("OptionsFootNotes")->isChecked());
  Item("OptionsFootNotes")->trigger();  // from the menu: the same toggle, not two
  EXPECT_EQ(DisplayFlags, 0);
  EXPECT_FALSE(Item("OptionsFootNotes")->isChecked());

  main_->FDesktopTitle = QStringLiteral("Study");
  // Switched off first, so that the one trigger has something to change.
  main_->SetSyncScrolling(false);
  Item("WindowSynchroniseScrolling")->trigger();
  EXPECT_TRUE(main_->FSyncScrolling);
  EXPECT_TRUE(Item("WindowSynchroniseScrolling")->isChecked());
  // The desktop title stands in square brackets at the end of the status line.
  EXPECT_EQ(main_->StatusLine()->text(), QStringLiteral("(* /  |  |  | )    [Study]"));
}

// The HTML edition of the Bible stories is known by its "Index.Htm": Bible
// Stories opens the page of the reader's language, else the English one,
// else that index page itself, and never says that nothing is installed.
TEST_F(MainMenuTest, TheHtmlBibleStoriesOpenTheirPageInTheBrowser) {
  NoBoxes boxes;
  Platform::ScopedBoxSeam boxSeam(&boxes);
  QTemporaryDir shared;
  ASSERT_TRUE(shared.isValid());
  // Puts the global paths back in its destructor, so this happens even when an assertion ends the
  // test early. The constructor has already copied the old values when the lines below change
  // them.
  struct TPathsBack {
    QString shared = SDPath;
    QString medium = CDPath;
    ~TPathsBack() {
      SDPath = shared;
      CDPath = medium;
      BibleLandPath.clear();
      BibleLandHtml = false;
    }
  } pathsBack;
  SDPath = shared.path() + QLatin1Char('/');
  // Without a medium, the stories can only be found in the shared folder.
  CDPath.clear();
  Opt.language = QStringLiteral("Eng");
  ASSERT_TRUE(QDir().mkpath(SDPath + QStringLiteral("BibleLnd")));
  ASSERT_TRUE(TestSupport::WriteAll(SDPath + QStringLiteral("BibleLnd/Index.Htm"), "<html></html>"));
  // Called after Index.Htm is written, because finding that file is what sets BibleLandHtml.
  SetBibleLandPath();
  ASSERT_TRUE(BibleLandHtml);
  Item("ViewBibleStories")->setVisible(true);
  Item("ViewBibleStories")->trigger();
  ASSERT_EQ(urls_.opened.size(), 1u);
  // Only the end is compared, as the folder before it is a temporary one. No page for a language
  // exists yet, so the index page itself is opened.
  EXPECT_TRUE(urls_.opened[0].toLocalFile().endsWith(QStringLiteral("BibleLnd/Index.Htm")))
      << urls_.opened[0].toString().toStdString();
  // Any box at all is a failure, reported with its text.
  for (const Platform::BoxRequest& box : boxes.shown) ADD_FAILURE() << box.text.toStdString();

  // With the language set to Eng, the reader's page and the English one are the same file. It must
  // now be preferred to the index page, without the path being searched for again.
  ASSERT_TRUE(TestSupport::WriteAll(SDPath + QStringLiteral("BibleLnd/IndexEng.Htm"), "<html></html>"));
  Item("ViewBibleStories")->trigger();
  ASSERT_EQ(urls_.opened.size(), 2u);
  EXPECT_TRUE(urls_.opened[1].toLocalFile().endsWith(QStringLiteral("BibleLnd/IndexEng.Htm")));
}

TEST_F(MainMenuTest, HelpCommandsOpenTheirAddressesThroughTheDesktop) {
  LoadShippedMessages();
  const QString desktop = UseDesktopFolder();
  // The log is copied only to a desktop folder that exists; the next test leaves this step out.
  ASSERT_TRUE(QDir().mkpath(desktop));
  main_->RunCommand(QStringLiteral("HelpCheckForProgramUpdates"));
  ASSERT_EQ(urls_.opened.size(), 1u);
  EXPECT_TRUE(urls_.opened[0].toString().endsWith(QStringLiteral("revision=") + ProgramRevisionCode()));
  main_->RunCommand(QStringLiteral("HelpSubmitErrorReport"));
  ASSERT_EQ(urls_.opened.size(), 2u);
  EXPECT_TRUE(urls_.opened[1].toString().contains(QStringLiteral("errorreport")));
  // The command also puts the program's version and date on the clipboard.
  EXPECT_EQ(folders_.errors.clipboard.Text(), ProgramVersion + QStringLiteral(", ") + ProgramDate);
  EXPECT_TRUE(QFile::exists(desktop + QStringLiteral("/Startup.Log"))) << "the log to send is on the desktop";
  EXPECT_TRUE(folders_.errors.boxes.shown.empty());

  // With no browser the reader is told, with the address, instead of nothing.
  urls_.answer = false;
  for (const char* command : {"HelpCheckForProgramUpdates", "HelpSubmitErrorReport"}) {
    // The boxes add up over both commands, so each is held to exactly one more than before.
    const size_t before = folders_.errors.boxes.shown.size();
    main_->RunCommand(QString::fromLatin1(command));
    ASSERT_EQ(folders_.errors.boxes.shown.size(), before + 1) << command;
    EXPECT_EQ(folders_.errors.boxes.shown.back().caption, QStringLiteral("Page Not Opened")) << command;
    EXPECT_TRUE(folders_.errors.boxes.shown.back().text.contains(QStringLiteral("lumverabible.org")))
        << command;
  }
}

// A desktop folder the system names but does not have gets no copy of the
// log: the reader is told so, with where the log is, and the report page
// still opens.
TEST_F(MainMenuTest, SubmitErrorReportSaysWhenTheLogCouldNotBePutOnTheDesktop) {
  LoadShippedMessages();
  // Names the desktop folder without making it.
  const QString desktop = UseDesktopFolder();
  main_->RunCommand(QStringLiteral("HelpSubmitErrorReport"));
  EXPECT_FALSE(QFileInfo::exists(desktop)) << "no desktop is made in the reader's home folder";
  ASSERT_EQ(folders_.errors.boxes.shown.size(), 1u);
  EXPECT_EQ(folders_.errors.boxes.shown[0].caption, QStringLiteral("File Not Copied"));
  const QString text = folders_.errors.boxes.shown[0].text;
  // The box shows paths with the separators of the system, so the expected text is converted in
  // the same way.
  EXPECT_TRUE(text.contains(QStringLiteral("the desktop folder ") + QDir::toNativeSeparators(desktop) +
                            QStringLiteral(" does not exist")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QDir::toNativeSeparators(UDPath + QStringLiteral("Startup.Log"))))
      << text.toStdString();
  // The failed copy must not keep the report page from opening.
  ASSERT_EQ(urls_.opened.size(), 1u);
  EXPECT_TRUE(urls_.opened[0].toString().contains(QStringLiteral("errorreport")));
}

// What is New shows the release notes in the read-me form, with Print.
TEST_F(MainMenuTest, WhatIsNewShowsTheReleaseNotesReadyToPrint) {
  // The release notes are chosen by language: the file's extension is the language code.
  ASSERT_TRUE(TestSupport::WriteAll(HDPath + QStringLiteral("WhatsNew.") + Opt.language, "New in 4.28\r\n"));
  QString text;
  bool printOffered = false;
  TestSupport::WhenModal([&](QWidget* modal) {
    // Another kind of dialog gives a null pointer here; it is still closed, and the empty text
    // then fails the check below.
    auto* readMe = dynamic_cast<TSetupReadMe*>(modal);
    if (readMe != nullptr) {
      text = readMe->ReadMe()->toPlainText();
      // Has to be read while the form is open, because a button of a closed window no longer
      // counts as visible.
      printOffered = readMe->CmdPrint()->isVisible();
    }
    modal->close();
  });
  main_->RunCommand(QStringLiteral("HelpWhatIsNew"));
  // The line end that closes the file is not part of the text shown.
  EXPECT_EQ(text, QStringLiteral("New in 4.28"));
  EXPECT_TRUE(printOffered);
}

}  // namespace
