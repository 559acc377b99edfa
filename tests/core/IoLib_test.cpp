#include "core/IoLib.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include "core/QelTypes.h"
#include "tests/core/ErrorCapture.h"

namespace {

// "yyyy/mm/dd hh:mm " with the regional separators.
const QRegularExpression kStampedLine(QStringLiteral("^\\d{4}\\D\\d\\d\\D\\d\\d \\d\\d\\D\\d\\d (.*)$"));

QString UnstampedText(const QString& line) {
  const QRegularExpressionMatch match = kStampedLine.match(line);
  return match.hasMatch() ? match.captured(1) : QStringLiteral("<no stamp: %1>").arg(line);
}

class ToolLogRecorder : public ToolLogSink {
 public:
  void SysLog(const QString& text, int level) override { lines << QStringLiteral("%1:%2").arg(level).arg(text); }
  QStringList lines;
};

}  // namespace

TEST(SignalTest, LogsWithStampCopiesAndRaisesTheDisplayForm) {
  ErrorCapture capture;
  InstallMessages[31] = QStringLiteral("Send this to support");
  try {
    Signal(QStringLiteral("DLLVrsn:ReadNdx - Invalid Recsize\\nsecond line"));
    FAIL() << "Signal returned";
  } catch (const SystemError& e) {
    EXPECT_EQ(e.Message(),
              QStringLiteral("DLLVrsn:ReadNdx - Invalid Recsize\nsecond line\n <Send this to support>"));
    EXPECT_STREQ(e.what(), e.Message().toUtf8().constData());
  }
  InstallMessages[31].clear();
  const QStringList log = capture.LogLines();
  ASSERT_EQ(log.size(), 1);
  EXPECT_EQ(UnstampedText(log[0]), QStringLiteral("DLLVrsn:ReadNdx - Invalid Recsize\\nsecond line"));
  EXPECT_EQ(capture.clipboard.text, QStringLiteral("\nDLLVrsn:ReadNdx - Invalid Recsize\\nsecond line"));
  EXPECT_TRUE(capture.boxes.shown.empty()) << "a fatal error is shown where it is caught";
}

TEST(SignalTest, ContinueLogsCopiesToolLogsAndShowsOneErrorBox) {
  ErrorCapture capture;
  ToolLogRecorder tools;
  SetToolLogSink(&tools);
  capture.clipboard.text = QStringLiteral("earlier");
  SignalContinue(QStringLiteral("IoLib:GetRec - I/O error"), mtError);
  SetToolLogSink(nullptr);
  SignalContinue(QStringLiteral("no tool log now"), mtError);

  ASSERT_EQ(capture.boxes.shown.size(), 2u);
  const Platform::BoxRequest& box = capture.boxes.shown[0];
  EXPECT_EQ(box.caption, QStringLiteral("Error"));
  EXPECT_EQ(box.text, QStringLiteral("IoLib:GetRec - I/O error\n <>"));
  EXPECT_EQ(box.buttons, Platform::kBoxOk);
  EXPECT_EQ(box.icon, Platform::BoxIcon::Error);
  EXPECT_FALSE(box.systemBox);
  EXPECT_EQ(tools.lines, QStringList{QStringLiteral("3:IoLib:GetRec - I/O error")});
  EXPECT_EQ(capture.clipboard.text,
            QStringLiteral("earlier\n\n\nIoLib:GetRec - I/O error\n\n\nno tool log now"));
  const QStringList log = capture.LogLines();
  ASSERT_EQ(log.size(), 2);
  EXPECT_EQ(UnstampedText(log[0]), QStringLiteral("IoLib:GetRec - I/O error"));
}

TEST(SignalTest, DialogTypeChoosesTheIcon) {
  ErrorCapture capture;
  SignalContinueWarning(QStringLiteral("w"));
  SignalContinue(QStringLiteral("e"), mtError);
  SignalContinue(QStringLiteral("i"), mtInformation);
  ASSERT_EQ(capture.boxes.shown.size(), 3u);
  EXPECT_EQ(capture.boxes.shown[0].icon, Platform::BoxIcon::Warning);
  EXPECT_EQ(capture.boxes.shown[1].icon, Platform::BoxIcon::Error);
  EXPECT_EQ(capture.boxes.shown[2].icon, Platform::BoxIcon::Information);
}

TEST(SignalTest, ErrChkRaisesOnlyWhenTheFlagIsFalse) {
  ErrorCapture capture;
  EXPECT_NO_THROW(ErrChk(QStringLiteral("12"), true));
  EXPECT_TRUE(capture.LogLines().isEmpty());
  try {
    ErrChk(QStringLiteral("12"), false);
    FAIL() << "ErrChk returned";
  } catch (const SystemError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Fatal Error No. 12\n <>"));
  }
}
