// Test Help Messages, offscreen: stepping through the topics, failing some,
// and what Exit leaves in Help.Err.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/StrngLst.h"
#include "install/HelpCheck.h"
#include "install/HelpTest.h"
#include "tests/core/ErrorCapture.h"
#include "tests/support/TestSupport.h"

namespace {

// Help.Err is written under UDPath, so each test points that at a temporary folder of its own and
// TearDown restores it.
class HelpTestDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = UDPath;
    UDPath = dir_.path() + QLatin1Char('/');
    ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
  }
  void TearDown() override {
    FinalMsgs();
    UDPath = saved_;
  }

  QTemporaryDir dir_;
  ErrorCapture errors_;
  QString saved_;
};

TEST_F(HelpTestDialog, FailedTopicsAreKeptAndPassOnTheLastWrapsToTheContents) {
  // Created on the heap so that it can be destroyed in mid-test, before the file is read and a
  // second dialog is opened.
  auto* dialog = new TTestLumveraHelps;
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Test Help Messages"));
  ASSERT_EQ(dialog->HelpsToTest()->count(), kHelpTopicCount);
  EXPECT_EQ(dialog->ProgressText(), QStringLiteral("0/149"));
  EXPECT_FALSE(dialog->CmdObsolete()->isEnabled()) << "no source folder set";
  // Failing a topic does two things: it adds the topic to the defective list and moves on to the
  // next one, which is why the progress goes from 0 to 1.
  dialog->CmdFailClick();
  EXPECT_EQ(dialog->ProgressText(), QStringLiteral("1/149"));
  // Jumps straight to the last topic, whose failure has no next row to move to.
  dialog->HelpsToTest()->setCurrentRow(kHelpTopicCount - 1);
  dialog->CmdFailClick();
  EXPECT_EQ(dialog->HelpsToTest()->currentRow(), 0) << "wrapped to Help Contents";
  EXPECT_EQ(dialog->HelpsToTest()->item(0)->text(), QStringLiteral("Help Contents"));
  ASSERT_EQ(dialog->DefectiveHelps()->count(), 2);
  EXPECT_EQ(dialog->DefectiveHelps()->item(0)->text(), QStringLiteral("Help Contents"));
  dialog->CmdExitClick();
  delete dialog;
  QStringList lines;
  ASSERT_TRUE(LoadFromFile(lines, UDPath + QStringLiteral("Help.Err")));
  // The file keeps the order in which the topics failed, the first one and then the last, one name
  // a line.
  EXPECT_EQ(lines, (QStringList{QStringLiteral("Help Contents"), HelpTopicName(kHelpTopicCount - 1)}));

  // Nothing failed this time: the older Help.Err goes.
  TTestLumveraHelps again;
  // Exit without a failed topic passes on an empty list, so the file left by the first dialog is
  // removed.
  again.CmdExitClick();
  EXPECT_FALSE(QFile::exists(UDPath + QStringLiteral("Help.Err")));
}

}  // namespace
