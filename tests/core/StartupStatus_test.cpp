/*
 * Drives the progress window through nested and silent operations and checks the caption, the
 * status text and the number of levels. The factory set by the fixture makes a RecordingView,
 * which writes the calls it gets to the fixture's log, so the order of the calls can be checked
 * too. A test starts without loaded captions; LoadCaptions writes a message file, loads it and
 * then starts the progress module anew.
 */
#include "core/StartupStatus.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "platform/Boxes.h"
#include "tests/support/MessageFixture.h"

namespace {

// Records what the window was told, so a test sees what a reader would.
struct RecordingView : TProgressView {
  // Holds a reference because the view dies when the window closes, while its "closed" entry must
  // still be readable afterwards.
  explicit RecordingView(QStringList& log) : log(log) {}
  ~RecordingView() override { log.append(QStringLiteral("closed")); }
  void SetCaption(const QString& caption) override { log.append(QStringLiteral("caption ") + caption); }
  void ShowStatus(const QString& text) override { log.append(QStringLiteral("status ") + text); }
  void SetVisible(bool visible) override {
    log.append(visible ? QStringLiteral("shown") : QStringLiteral("hidden"));
  }
  void SetBusyCursor(bool) override {}
  QStringList& log;
};

class StartupStatusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FinalStartupStatus();
    InitialMsgs();
    SetProgressViewFactory([this] { return std::make_unique<RecordingView>(log); });
  }
  void TearDown() override {
    // Runs while log still exists and before the factory goes: a view destroyed later would write
    // "closed" to a list that is gone.
    FinalStartupStatus();
    // The factory's lambda captures this fixture, so it must not stay installed beyond the test.
    SetProgressViewFactory(nullptr);
    InitialMsgs();
  }
  void LoadCaptions() {
    ASSERT_TRUE(dir.isValid());
    TestSupport::MessageFixture fixture;
    QStringList captions;
    // Caption n reads "Operation n" for the ids 0 to 21, so a text such as "Operation 7" tells
    // which id was looked up.
    for (int id = 0; id <= 21; ++id) captions.append(QStringLiteral("Operation %1").arg(id));
    captions.append(QStringLiteral("/*"));
    fixture.sections[kControlInitialization] = captions;
    const QString file = dir.filePath(QStringLiteral("Messages.Eng"));
    ASSERT_TRUE(fixture.Write(file));
    ASSERT_EQ(LoadMessages(file), lmLoaded);
    InitialStartupStatus();
  }

  QTemporaryDir dir;
  QStringList log;
  Platform::RecordingBoxes boxes;
  Platform::ScopedBoxSeam seam{&boxes};
};

TEST_F(StartupStatusTest, BeforeTheCaptionsOnlyTheBuiltInOperationsShow) {
  // Operation 3 has no built-in caption, so no window opens for it; operation 1 has one.
  ProgressFormBegin(3);
  EXPECT_FALSE(ProgressWindowOpen());
  ProgressFormBegin(1, QStringLiteral("D:"));
  EXPECT_TRUE(ProgressWindowOpen());
  EXPECT_EQ(ProgressCaption(), QStringLiteral("Scanning Drives <D:>"));
  EXPECT_EQ(ProgressStatusText(), QStringLiteral("Scanning Drives <D:>"));
  ProgressFormEnd(1);
  EXPECT_FALSE(ProgressWindowOpen());
  EXPECT_EQ(log.last(), QStringLiteral("closed"));
}

TEST_F(StartupStatusTest, LevelsNestAndRestoreTheLevelBelow) {
  LoadCaptions();
  ProgressFormBegin(5);
  ProgressFormStatus(QStringLiteral("five at work"));
  ProgressFormBegin(7, QStringLiteral("KJV"));
  EXPECT_EQ(ProgressCaption(), QStringLiteral("Operation 7 <KJV>"));
  ProgressFormStatus(QStringLiteral("seven at work"));

  ProgressFormEnd(5);  // not the top level: ignored
  EXPECT_EQ(ProgressLevelCount(), 2);
  EXPECT_EQ(ProgressStatusText(), QStringLiteral("seven at work"));

  ProgressFormEnd(7);
  EXPECT_EQ(ProgressCaption(), QStringLiteral("Operation 5"));
  EXPECT_EQ(ProgressStatusText(), QStringLiteral("five at work"));
  // The end of the log shows that the window itself was told to go back, caption before status.
  EXPECT_EQ(log.mid(log.size() - 2),
            (QStringList{QStringLiteral("caption Operation 5"), QStringLiteral("status five at work")}));
  ProgressFormEnd(5);
  EXPECT_FALSE(ProgressWindowOpen());
}

TEST_F(StartupStatusTest, SilentOperationsSilenceTheStatusUntilAnotherBegins) {
  LoadCaptions();
  ProgressFormBegin(5);
  ProgressFormBegin(13);
  // Operation 13 is silent and adds no level, so operation 5 remains the only one, with its
  // caption standing in as status text.
  EXPECT_EQ(ProgressLevelCount(), 1);
  ProgressFormStatus(QStringLiteral("unseen"));
  EXPECT_EQ(ProgressStatusText(), QStringLiteral("Operation 5"));
  // Ending the silent operation does not lift the silence; the Begin of operation 8 below does.
  ProgressFormEnd(13);
  ProgressFormStatus(QStringLiteral("still unseen"));
  EXPECT_EQ(ProgressStatusText(), QStringLiteral("Operation 5"));
  ProgressFormBegin(8);
  ProgressFormStatus(QStringLiteral("seen"));
  EXPECT_EQ(ProgressStatusText(), QStringLiteral("seen"));
  for (uint8_t id : {13, 14, 19, 20, 21}) EXPECT_TRUE(ProgressSkip(id)) << int(id);
  EXPECT_FALSE(ProgressSkip(1));
}

}  // namespace
