/*
 * Runs the user configuration step with and without a program medium and checks what it offers and
 * which settings it leaves behind. CDPath decides between the two cases, so each test sets or
 * clears it before asking for the defaults or building a dialog. Run returns true when the start
 * may go on and false after a cancel; it blocks while its dialog is open, so whatever answers the
 * dialog has to be arranged before the call.
 */
#include "shell/ConfigureUserSystem.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

#include "core/Msgs.h"
#include "core/ShellServices.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestSupport.h"

namespace {

class ConfigureUserSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
    InitialConfigur();
    SetIsWine(true);
  }
  void TearDown() override {
    CDPath.clear();
    SetIniRegistryReader({});
    InitialMsgs();
  }

  // As a member it is built before SetUp and destroyed after TearDown, so its folders exist for
  // both.
  UserFolderFixture folders;
};

TEST_F(ConfigureUserSystemTest, WithoutAProgramMediumNothingIsOfferedAndTheDialogIsNotShown) {
  CDPath.clear();
  const TUserSystemChoices choices = ConfigureUserSystemDefaults();
  EXPECT_FALSE(choices.copyMediumOffered || choices.supplementaryOffered)
      << "nothing to copy without a medium";
  EXPECT_FALSE(choices.copyAudioOffered) << "no audio Bible to copy";
  EXPECT_FALSE(choices.screenReaderOffered) << "not offered on the compatibility branches";
  EXPECT_EQ(IniRegistryRead(QStringLiteral("ScanForQelCD")), QStringLiteral("0"));

  // A dialog would wait for an answer; the start goes on with the settings.
  bool asked = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&asked]() {
    if (QWidget* dialog = QApplication::activeModalWidget()) {
      asked = true;
      dialog->close();
    }
  });
  // Timeouts arrive only while events are processed; a modal dialog inside Run would do that, so
  // it is closed and the test fails instead of hanging.
  watch.start(10);
  EXPECT_TRUE(TConfigureUserSystem::Run(nullptr));
  EXPECT_FALSE(asked);
  EXPECT_EQ(IniRegistryRead(QStringLiteral("ScanForAudioCD")), QStringLiteral("1"));
  EXPECT_EQ(IniRegistryRead(QStringLiteral("ScanForQelCD")), QStringLiteral("0"));
  EXPECT_TRUE(TestSupport::ReadAll(UserConfigurationFileName()).contains("[Configure]"));
  for (const QString& line : folders.errors.LogLines()) {
    EXPECT_FALSE(line.contains(QStringLiteral("wine"), Qt::CaseInsensitive)) << line.toStdString();
  }
}

TEST_F(ConfigureUserSystemTest, WithAMediumItsCopyIsOfferedAndACancelSaysTheProgramCloses) {
  CDPath = folders.Root();
  TConfigureUserSystem dialog;
  // The dialog is not shown here, so isVisible would be false for each box; isHidden tells which
  // ones were hidden on purpose.
  EXPECT_TRUE(dialog.OptInstallQelCD2HD()->isEnabled() && !dialog.OptInstallQelCD2HD()->isHidden());
  for (QCheckBox* box : {dialog.OptInstallAudioCD2HD(), dialog.OptScreenReaderMode()})
    EXPECT_TRUE(box->isHidden()) << box->objectName().toStdString();

  TestSupport::WhenModal(
      [](QWidget* shown) { shown->findChild<QPushButton*>(QStringLiteral("CmdCancel"))->click(); });
  EXPECT_FALSE(TConfigureUserSystem::Run(nullptr));
  ASSERT_EQ(folders.errors.boxes.shown.size(), 1u);
  EXPECT_EQ(folders.errors.boxes.shown[0].caption, QStringLiteral("Configure Lumvera Bible"));
  EXPECT_TRUE(folders.errors.boxes.shown[0].text.contains(QStringLiteral("closes now")))
      << folders.errors.boxes.shown[0].text.toStdString();

  TestSupport::WhenModal(
      [](QWidget* shown) { shown->findChild<QPushButton*>(QStringLiteral("CmdOK"))->click(); });
  EXPECT_TRUE(TConfigureUserSystem::Run(nullptr));
  // The one box counted is still the cancel's, so OK added none.
  EXPECT_EQ(folders.errors.boxes.shown.size(), 1u) << "OK closes without a word";
  EXPECT_EQ(IniRegistryRead(QStringLiteral("ScanForQelCD")), QStringLiteral("1"));
}

}  // namespace
