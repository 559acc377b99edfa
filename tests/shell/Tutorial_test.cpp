// The getting-started tutorial menu: its texts, its 25 topics opening the
// tutorial file (the English one when the language has none), and the
// check box that keeps it from showing at the next start.
#include "shell/Tutorial.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>

#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "platform/UrlOpener.h"
#include "shell/Configur.h"
#include "shell/MainMenu.h"
#include "shell/MdiForm.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/TestSupport.h"

namespace {

// Much of what these tests touch is shared by the whole process: the messages, the language, the
// Wine flag, the URL opener and the show-at-start flag. SetUp fixes the values the tests rely on
// and TearDown resets them, so a new test that changes another such global has to put it back
// there too.
class TutorialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(LoadMessages(TestSupport::SourceDir() + QStringLiteral("/data/Messages.Eng")), lmLoaded);
    main_ = new TMdiForm(nullptr, false);
    savedLanguage_ = Opt.language;
    // A language other than English, so that its own tutorial and the English fallback are two
    // different file names.
    Opt.language = QStringLiteral("Fre");
    SetIsWine(false);
    Platform::InstallUrlOpener(&urls_);
  }
  void TearDown() override {
    // The opener was installed as a pointer to urls_, a member of this fixture, so it is withdrawn
    // before that member is destroyed.
    Platform::InstallUrlOpener(nullptr);
    delete main_;
    Opt.language = savedLanguage_;
    DoNotShowTutorialMenu = true;
    SetIsWine(true);
    FinalMsgs();
  }
  // Reads the flag from the configuration file and not from the global variable, so it shows that
  // a choice was really saved. A missing key counts as false.
  bool StoredFlag() {
    std::unique_ptr<TUserIni> ini = TMemIniFileCreate(UserConfigurationFileName(), QStringLiteral("test"));
    const bool value =
        ini->ReadBool(QStringLiteral("Configure"), QStringLiteral("DoNotShowTutorialMenu"), false);
    TMemIniFileFree(ini);
    return value;
  }
  // The content is a filler: the recording opener only notes the URL, so the file merely has to
  // exist.
  void Write(const QString& file) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("chm");
  }

  UserFolderFixture folders_;
  TMdiForm* main_ = nullptr;
  Platform::RecordingUrlOpener urls_;
  QString savedLanguage_;
};

TEST_F(TutorialTest, EveryControlOpensTheTutorialTheLanguageHasOrTheEnglishOne) {
  TQelTutorial* tutorial = TQelTutorial::Open(*main_);
  ASSERT_NE(tutorial, nullptr);
  EXPECT_EQ(tutorial->windowTitle(), QStringLiteral("Getting Started"));
  EXPECT_EQ(tutorial->HelpLabel()->text(), QStringLiteral("Choose a topic to learn more:"));
  EXPECT_EQ(tutorial->Button(5)->text(), QStringLiteral("Tool &Bar"));
  EXPECT_EQ(tutorial->DoNotShowTutorialMenu()->text(), QStringLiteral("&Do not show this menu at start"));
  const QList<QAction*> menus = tutorial->Menu()->actions();
  ASSERT_EQ(menus.size(), 7);
  EXPECT_EQ(menus[0]->text(), main_->MainMenu()->Item(QStringLiteral("mnuFile"))->text());
  EXPECT_EQ(menus[6]->text(), main_->MainMenu()->Item(QStringLiteral("mnuWindow"))->text());
  // The picture buttons are named by their keys for a screen reader.
  EXPECT_EQ(QAccessible::queryAccessibleInterface(tutorial->SpeedButton(11))->text(QAccessible::Name),
            QStringLiteral("F12"));

  // No tutorial file: nothing opens.
  tutorial->SpeedButton(0)->click();
  EXPECT_TRUE(urls_.opened.empty());
  EXPECT_EQ(folders_.errors.LogLines().filter(QStringLiteral("Tutorial: no tutorial file")).size(), 1);

  // Only the English tutorial: every control opens it.
  Write(HDPath + QStringLiteral("TutorEng.chm"));
  // The window opened before the file was written, so the file is looked for at each click.
  tutorial->SpeedButton(2)->click();
  menus[3]->trigger();
  tutorial->Button(0)->click();
  ASSERT_EQ(urls_.opened.size(), 3u);
  EXPECT_TRUE(urls_.opened[0].toLocalFile().endsWith(QStringLiteral("/TutorEng.chm")));
  const QStringList topics = folders_.errors.LogLines().filter(QStringLiteral("Tutorial: topic "));
  // Four lines for three openings: the first click logged its topic although no file was found, so
  // topics[1] belongs to SpeedButton(2).
  ASSERT_EQ(topics.size(), 4);
  // Topics run on through the three groups of controls: picture buttons from 1, the seven menus
  // from 13, text buttons from 20. So SpeedButton(2) gives 3, menus[3] gives 16 and Button(0)
  // gives 20.
  EXPECT_TRUE(topics[1].startsWith(QStringLiteral("Tutorial: topic 3 of")));
  EXPECT_TRUE(topics[2].startsWith(QStringLiteral("Tutorial: topic 16 of")));
  EXPECT_TRUE(topics[3].startsWith(QStringLiteral("Tutorial: topic 20 of")));

  // The language's own tutorial comes first.
  Write(HDPath + QStringLiteral("TutorFre.chm"));
  tutorial->Button(5)->click();
  ASSERT_EQ(urls_.opened.size(), 4u);
  EXPECT_TRUE(urls_.opened[3].toLocalFile().endsWith(QStringLiteral("/TutorFre.chm")));
  tutorial->close();
}

TEST_F(TutorialTest, TickingTheBoxClosesTheMenuAndKeepsItFromTheNextStart) {
  DoNotShowTutorialMenu = false;
  // Stores false first, so the true read back later can only come from the click.
  SaveUserConfiguration();
  EXPECT_TRUE(ShowTutorialMenu());
  QPointer<TQelTutorial> tutorial = TQelTutorial::Open(*main_);
  ASSERT_FALSE(tutorial.isNull());
  EXPECT_FALSE(tutorial->DoNotShowTutorialMenu()->isChecked());
  tutorial->DoNotShowTutorialMenu()->click();
  // No event loop runs here, so the deferred deletion has to be delivered by hand before the
  // QPointer turns null.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(tutorial.isNull()) << "closed and freed";
  EXPECT_TRUE(StoredFlag());
  EXPECT_FALSE(ShowTutorialMenu());

  // Shown again from the Help menu: the box shows the choice; Esc leaves it.
  tutorial = TQelTutorial::Open(*main_);
  ASSERT_FALSE(tutorial.isNull());
  EXPECT_TRUE(tutorial->DoNotShowTutorialMenu()->isChecked());
  tutorial->DoNotShowTutorialMenu()->setChecked(false);
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(tutorial, &escape);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(tutorial.isNull());
  EXPECT_FALSE(StoredFlag());
  EXPECT_TRUE(ShowTutorialMenu());

  // Under Wine the menu is not offered.
  SetIsWine(true);
  // The flag is off at this point, as the check before showed, so Wine alone accounts for the
  // null.
  EXPECT_EQ(TQelTutorial::Open(*main_), nullptr);
}

}  // namespace
