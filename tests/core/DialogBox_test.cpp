/*
 * Runs dialogs modally with simulated key presses and checks what they leave in the installed
 * TMdiLink and in the key history. Each dialog test queues its key presses with WhenModal before
 * ShowForm, then reads the results once ShowForm returns. A last test follows the startup progress
 * window from begin to end without a modal run.
 */
#include "core/DialogBox.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QLineEdit>

#include "core/KeyRtns.h"
#include "core/MdiLink.h"
#include "core/StartupStatus.h"
#include "core/StartupStatusForm.h"
#include "core/VCL_FM.h"
#include "tests/support/ModalDriver.h"

namespace {

using TestSupport::PressKey;
using TestSupport::WhenModal;

class DialogBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitialKeyRtns();
    InstallMdiLink(&mdi);
  }
  // The link points at a member of this fixture, so it is withdrawn before that member is
  // destroyed.
  void TearDown() override { InstallMdiLink(nullptr); }
  TMdiLink mdi;
};

TEST_F(DialogBoxTest, DownCyclesThroughTheHistoryAndStartsAgain) {
  KeyPush(QStringLiteral("faith"), ktSCH);
  KeyPush(QStringLiteral("hope love"), ktSCH);
  auto* box = new TDialogBox;
  box->FormInit(QString(), 265);
  EXPECT_EQ(box->HelpTopic(), 91);
  EXPECT_EQ(box->DLText()->currentText(), QStringLiteral("hope"));  // first token of the newest
  QStringList seen;
  WhenModal([&](QWidget* modal) {
    // Three presses over two entries show the wrap: newest, older, newest again. The prefilled
    // "hope" is not a step of its own, so the first press gives the whole "hope love".
    for (int i = 0; i < 3; ++i) {
      PressKey(box->DLText(), Qt::Key_Down);
      seen.append(box->DLText()->currentText());
    }
    PressKey(modal, Qt::Key_Return);
  });
  ShowForm(box);
  EXPECT_EQ(seen,
            (QStringList{QStringLiteral("hope love"), QStringLiteral("faith"), QStringLiteral("hope love")}));
  EXPECT_EQ(mdi.FSearchPattern, QStringLiteral("hope love"));
  EXPECT_EQ(mdi.FDialogResultText, QStringLiteral("hope love"));
}

TEST_F(DialogBoxTest, OkWithAnEmptyTextStoresNothing) {
  auto* box = new TDialogBox;
  box->FormInit(QString(), 266);
  WhenModal([&](QWidget* modal) { PressKey(modal, Qt::Key_Return); });
  ShowForm(box);
  EXPECT_TRUE(mdi.FReplacePattern.isEmpty());
  EXPECT_TRUE(KeyEntries(ktVSN).isEmpty());

  // Same number, 266, but with a starting text: Return alone accepts it, filling both the replace
  // pattern and the ktVSN history.
  box = new TDialogBox;
  box->FormInit(QStringLiteral("grace"), 266);
  WhenModal([&](QWidget* modal) { PressKey(modal, Qt::Key_Return); });
  ShowForm(box);
  EXPECT_EQ(mdi.FReplacePattern, QStringLiteral("grace"));
  EXPECT_EQ(KeyEntries(ktVSN), QStringList{QStringLiteral("grace")});
}

TEST(StartupStatusForm, TheProgressWindowFollowsTheLevels) {
  InstallProgressWindow();
  ProgressFormBegin(1, QStringLiteral("C:"));
  const auto windows = QApplication::topLevelWidgets();
  TStartupStatus* window = nullptr;
  // The window is found by type and visibility among the top-level widgets, as no call here
  // returns it.
  for (QWidget* w : windows) {
    if (auto* found = dynamic_cast<TStartupStatus*>(w); found && found->isVisible()) window = found;
  }
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Scanning Drives <C:>"));
  ProgressFormStatus(QStringLiteral("Drive D:"));
  EXPECT_EQ(window->SystemStatus()->text(), QStringLiteral("Drive D:"));
  ProgressFormEnd(1);
  EXPECT_FALSE(ProgressWindowOpen());
  SetProgressViewFactory(nullptr);
  FinalStartupStatus();
}

}  // namespace
