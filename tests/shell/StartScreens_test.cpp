// The screens the start shows: the licence agreement (accepted once, asked
// again after a refusal) and the screen-reader read-me with its switch.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QPushButton>
#include <utility>

#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "shell/Configur.h"
#include "shell/Opening.h"
#include "shell/Setup4.h"
#include "shell/Startup.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestSupport.h"

namespace {

// Each test gets its own user folder and a startup window registered globally, through which the
// agreement reports an aborted start. The splash flag and the screen-reader switch are globals
// too, so they are put back after each test.
class StartScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
    InstallStartupWindow(&window_);
    DoNotShowSplashMenu = false;
  }
  void TearDown() override {
    // The registered pointer refers to a member of this fixture and must be withdrawn before the
    // fixture is destroyed.
    InstallStartupWindow(nullptr);
    DoNotShowSplashMenu = false;
    SetScreenReader(false);
    FinalMsgs();
  }
  // The flag as the file keeps it.
  bool StoredFlag(const char* section, const char* key) {
    // Opens the configuration file anew instead of asking the globals, so a true result shows that
    // the value was written. False is also the default passed for a key that is absent.
    std::unique_ptr<TUserIni> ini = TMemIniFileCreate(UserConfigurationFileName(), QStringLiteral("test"));
    const bool value = ini->ReadBool(QLatin1String(section), QLatin1String(key), false);
    TMemIniFileFree(ini);
    return value;
  }

  UserFolderFixture folders_;
  TStartupWindow window_;
};

TEST_F(StartScreens, AcceptingTheAgreementIsRememberedAndRejectingEndsTheStart) {
  {
    TOpenscr screen;
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("Licence Agreement"));
    EXPECT_EQ(screen.CmdAccept()->text(), QStringLiteral("&Accept"));
    EXPECT_EQ(screen.CmdReject()->text(), QStringLiteral("&Reject"));
    EXPECT_EQ(screen.CmdTutorial()->text(), QStringLiteral("&Print Tutorial"));
    EXPECT_TRUE(screen.TxtBox()->toPlainText().startsWith(QStringLiteral("Lumvera Bible is licensed")));
    EXPECT_FALSE(screen.TxtBox()->toPlainText().contains(QStringLiteral("Licence Agreement")));
    // Set to the opposite of the expected result, so the check below passes only if accepting
    // clears it.
    window_.FStartupAborted = true;
    screen.CmdAccept()->click();
    EXPECT_TRUE(screen.Accepted());
    EXPECT_FALSE(window_.FStartupAborted);
    EXPECT_TRUE(DoNotShowSplashMenu);
    EXPECT_TRUE(StoredFlag("Configure", "DoNotShowSplashMenu")) << "the next start does not ask again";
  }
  // The first half left the flag true in memory and in the file; both go back to false, so the
  // last check shows that rejecting does not store an acceptance.
  DoNotShowSplashMenu = false;
  SaveUserConfiguration();
  TOpenscr screen;
  screen.CmdReject()->click();
  EXPECT_FALSE(screen.Accepted());
  EXPECT_TRUE(window_.FStartupAborted);
  EXPECT_FALSE(StoredFlag("Configure", "DoNotShowSplashMenu")) << "the next start asks again";
}

TEST_F(StartScreens, ClosingTheAgreementShownModallyIsNoAcceptance) {
  // The action is queued before Run, because Run does not return until the modal dialog has ended.
  TestSupport::WhenModal([](QWidget* modal) { modal->close(); });
  EXPECT_FALSE(TOpenscr::Run(nullptr));
  TestSupport::WhenModal(
      [](QWidget* modal) { modal->findChild<QPushButton*>(QStringLiteral("CmdAccept"))->click(); });
  EXPECT_TRUE(TOpenscr::Run(nullptr));
}

TEST_F(StartScreens, TheAgreementOpensOnItsTextAndAStrayEnterPressesNoButton) {
  QString focused;
  bool printed = false;
  bool openAfterEnter = false;
  TestSupport::WhenModal([&](QWidget* modal) {
    QObject::connect(modal->findChild<QPushButton*>(QStringLiteral("CmdTutorial")), &QPushButton::clicked,
                     [&printed] { printed = true; });
    // The keys go to the widget a user would be typing into, or to the dialog itself if none has
    // the focus.
    QWidget* focus = modal->focusWidget();
    focused = focus != nullptr ? focus->objectName() : QString();
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}}) {
      QKeyEvent press(QEvent::KeyPress, key, modifiers);
      QKeyEvent release(QEvent::KeyRelease, key, modifiers);
      QApplication::sendEvent(focus != nullptr ? focus : modal, &press);
      QApplication::sendEvent(focus != nullptr ? focus : modal, &release);
    }
    // Recorded before Accept is clicked, since that click also closes the dialog.
    openAfterEnter = modal->isVisible();
    auto* accept = modal->findChild<QPushButton*>(QStringLiteral("CmdAccept"));
    // Accept is clicked only if its caption yields Alt+A, as "&Accept" does, so an accepted result
    // also proves the mnemonic.
    if (QKeySequence::mnemonic(accept->text()) == QKeySequence(Qt::ALT | Qt::Key_A)) accept->click();
    // With another mnemonic the dialog would still be open; closing it lets Run return and the
    // test fail instead of hanging.
    if (modal->isVisible()) modal->close();
  });
  const bool accepted = TOpenscr::Run(nullptr);
  EXPECT_EQ(focused, QStringLiteral("TxtBox"));
  EXPECT_FALSE(printed) << "Enter printed the tutorial";
  EXPECT_TRUE(openAfterEnter) << "Enter ended the agreement";
  EXPECT_TRUE(accepted) << "Accept, which Alt+A presses";
}

TEST_F(StartScreens, TheScreenReaderReadMeShowsTheLanguagesFileAndStoresTheSwitch) {
  ASSERT_TRUE(TestSupport::WriteAll(HDPath + QStringLiteral("VIReadMe.Eng"), "English read-me\r\n"));
  const QString savedLanguage = Opt.language;
  // Only the English file exists at this point, so the French name has to fall back to it; once
  // VIReadMe.Fre is written, the same call picks that one.
  Opt.language = QStringLiteral("Fre");
  EXPECT_EQ(VIReadMeFileName(), HDPath + QStringLiteral("VIReadMe.Eng"))
      << "no French read-me: the English one";
  ASSERT_TRUE(TestSupport::WriteAll(HDPath + QStringLiteral("VIReadMe.Fre"), "Lisez-moi\r\n"));
  EXPECT_EQ(VIReadMeFileName(), HDPath + QStringLiteral("VIReadMe.Fre"));

  SetScreenReadersDetected(false, false, true);
  TVIForm form;
  // The form was built while the language was French and keeps that text, so the language can be
  // restored before the checks.
  Opt.language = savedLanguage;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Support for the Visually Impaired"));
  EXPECT_EQ(form.VIText()->toPlainText(), QStringLiteral("Lisez-moi"));
  EXPECT_TRUE(form.VISupport()->isChecked()) << "a screen reader is running";
  form.VISupport()->setChecked(false);
  // Switched on after the box is cleared, so only the OK handler can make the checks below see it
  // off, in memory and in the file.
  SetScreenReader(true);
  form.CmdOK()->click();
  // TearDown does not reset the detection, so it is cleared here for the tests that follow.
  SetScreenReadersDetected(false, false, false);
  EXPECT_FALSE(ScreenReader());
  EXPECT_FALSE(StoredFlag("Install", "ScreenReader"));
}

}  // namespace
