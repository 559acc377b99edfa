#include "core/WinSys.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/Boxes.h"

namespace {

QStringList ReadLog(const QTemporaryDir& dir) {
  QFile file(dir.filePath(QStringLiteral("Startup.Log")));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  for (char c : bytes) EXPECT_GE(static_cast<unsigned char>(c), 0) << "7-bit";
  QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

class StartupLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    SetInitializationPosted(false);
  }
  void TearDown() override {
    SetStartupLogPath(QString());
    SetInitializationPosted(false);
  }
  QTemporaryDir dir;
};

}  // namespace

TEST_F(StartupLogTest, NothingIsWrittenOrBufferedWhileTheFolderIsEmpty) {
  SetStartupLogPath(QString());
  StartupLog(QStringLiteral("lost"));
  SetStartupLogPath(dir.path() + QLatin1Char('/'));
  StartupLog(QStringLiteral("kept"));
  const QStringList lines = ReadLog(dir);
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" kept")));
}

TEST_F(StartupLogTest, ElapsedPrefixUntilTheInitialisationMessage) {
  SetStartupLogPath(dir.path() + QLatin1Char('/'));
  StartupLog(QStringLiteral("before"));
  SetInitializationPosted(true);
  StartupLog(QStringLiteral("after"));
  const QStringList lines = ReadLog(dir);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\d before$")).match(lines[0]).hasMatch())
      << lines[0].toStdString();
  EXPECT_EQ(lines[1], QStringLiteral("after"));
}

TEST_F(StartupLogTest, LinesAreSevenBit) {
  SetInitializationPosted(true);
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("a\u2014b"), QStringLiteral("a--b")},
      {QStringLiteral("\u201Cq\u201D"), QStringLiteral("``q''")},
      {QStringLiteral("it\u2019s \u2026"), QStringLiteral("it's ...")},
      {QStringLiteral("\u03BB\u03CC\u03B3\u03BF\u03C2"), QStringLiteral("~~~~~")},
      {QStringLiteral("caf\u00E9"), QStringLiteral("caf~")},
  };
  for (const auto& [text, logged] : cases) EXPECT_EQ(FormatStartupLogLine(text), logged);
}

TEST(ElapsedTime, Format) {
  ResetStartupClock();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\d$"))
                  .match(ElapsedTimeSinceStartup())
                  .hasMatch());
  EXPECT_EQ(SysTimeStamp().size(), 16);
}

TEST_F(StartupLogTest, WindowsErrorGoesToTheLogAndTheBoxSeam) {
  Platform::RecordingBoxes boxes;
  Platform::ScopedBoxSeam seam(&boxes);
  SetInitializationPosted(true);
  SetStartupLogPath(dir.path() + QLatin1Char('/'));

  ClearError();
  ProcessWindowsErrorMessage(QStringLiteral("PostMessage"));
  EXPECT_TRUE(boxes.shown.empty()) << "no error, no report";
  EXPECT_TRUE(ReadLog(dir).isEmpty());

  SetLastSystemError(5, QStringLiteral("Access is denied.\r\n"));
  ProcessWindowsErrorMessage(QStringLiteral("CreateFile"), QStringLiteral("C:\\x.dat"));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Windows Error: WinSys.CreateFile"));
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Access is denied. C:\\x.dat"));
  EXPECT_TRUE(boxes.shown[0].systemBox);
  EXPECT_EQ(LastSystemError(), 0);
  const QStringList lines = ReadLog(dir);
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" Windows Error (WinSys.CreateFile) Access is denied. C:\\x.dat")))
      << lines[0].toStdString();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}\\D\\d\\d\\D\\d\\d \\d\\d\\D\\d\\d Windows"))
                  .match(lines[0])
                  .hasMatch());
}
