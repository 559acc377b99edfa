/*
 * Checks that ShowBox is answered by whichever box object is installed, without a user. A test
 * makes a recording or unattended object, installs it through a ScopedBoxSeam and calls ShowBox.
 * The seam is given only a pointer, so the box object is declared first and outlives it.
 */
#include "platform/Boxes.h"

#include <gtest/gtest.h>

TEST(Boxes, RecordingSeamAnswersFromItsQueueThenWithTheDefault) {
  Platform::RecordingBoxes boxes;
  // One answer for two boxes: the first takes No from the queue, the second finds it empty and
  // gets Yes, the default for these buttons.
  boxes.answers = {Platform::kAnswerNo};
  Platform::ScopedBoxSeam seam(&boxes);
  Platform::BoxRequest ask{QStringLiteral("Query"), QStringLiteral("Delete?"), Platform::kBoxYesNo};
  EXPECT_EQ(Platform::ShowBox(ask), Platform::kAnswerNo);
  EXPECT_EQ(Platform::ShowBox(ask), Platform::kAnswerYes);
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].text, QStringLiteral("Delete?"));
}

TEST(Boxes, ScopedSeamRestoresThePreviousOne) {
  Platform::RecordingBoxes outer, inner;
  Platform::ScopedBoxSeam a(&outer);
  {
    Platform::ScopedBoxSeam b(&inner);
    Platform::ShowBox({QStringLiteral("c"), QStringLiteral("t")});
  }
  Platform::ShowBox({QStringLiteral("c"), QStringLiteral("t")});
  // Had the inner seam stayed installed after its block, the counts would be two and zero.
  EXPECT_EQ(inner.shown.size(), 1u);
  EXPECT_EQ(outer.shown.size(), 1u);
}

TEST(Boxes, DefaultAnswers) {
  EXPECT_EQ(Platform::DefaultAnswer(Platform::kBoxOk), Platform::kAnswerOk);
  EXPECT_EQ(Platform::DefaultAnswer(Platform::kBoxOkCancel), Platform::kAnswerOk);
  EXPECT_EQ(Platform::DefaultAnswer(Platform::kBoxYesNoCancel), Platform::kAnswerYes);
  EXPECT_EQ(Platform::DefaultAnswer(Platform::kBoxRetryCancel), Platform::kAnswerRetry);
}

// With nobody to ask, a box never says yes for the user.
TEST(Boxes, UnattendedSeamRefuses) {
  const std::pair<int, int> cases[] = {
      {Platform::kBoxOk, Platform::kAnswerOk},
      {Platform::kBoxYesNo, Platform::kAnswerNo},
      {Platform::kBoxOkCancel, Platform::kAnswerCancel},
      {Platform::kBoxYesNoCancel, Platform::kAnswerCancel},
      {Platform::kBoxRetryCancel, Platform::kAnswerCancel},
      {Platform::kBoxAbortRetryIgnore, Platform::kAnswerAbort},
  };
  Platform::UnattendedBoxes boxes;
  Platform::ScopedBoxSeam seam(&boxes);
  for (const auto& [buttons, answer] : cases)
    EXPECT_EQ(Platform::ShowBox({QStringLiteral("c"), QStringLiteral("Go on?"), buttons}), answer) << buttons;
}
