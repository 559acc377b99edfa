// The Windows Resources dialog, offscreen, with the machine's real figures.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "install/WinInfo.h"
#include "tests/core/ErrorCapture.h"
#include "tests/support/TestSupport.h"

namespace {

// The size is divided by 1048576 and rounded up, so one byte over a megabyte shows as the next one
// (1048577 gives "2 MB") while zero stays "0 MB". The last case, 24 * 2^30 bytes, is 24576 MB and
// needs more than 32 bits.
TEST(WindowsResourcesFigures, MemoryIsRoundedUpToWholeMegabytes) {
  const struct {
    uint64_t bytes;
    const char* shown;
  } cases[] = {
      {0, "0 MB"}, {1, "1 MB"}, {1048576, "1 MB"}, {1048577, "2 MB"}, {uint64_t{24} << 30, "24576 MB"}};
  for (const auto& c : cases) EXPECT_EQ(FormatMemorySize(c.bytes), QLatin1String(c.shown)) << c.bytes;
}

TEST(WindowsResourcesFigures, FreeSpaceIsShownForTheVolumeOfThePath) {
  const QRegularExpression shape(QStringLiteral(R"(^  \(\d+ MB Free\)$)"));
  QTemporaryDir dir;
  // An existing folder, one whose last parts do not exist and an empty path must all give a
  // figure. Only the shape of the text is compared, because free space can change between two
  // calls.
  for (const QString& path : {dir.path(), dir.path() + QStringLiteral("/not/yet/made"), QString()}) {
    EXPECT_TRUE(shape.match(FormatFreeDriveSpace(path)).hasMatch())
        << FormatFreeDriveSpace(path).toStdString();
  }
}

// Physical memory as /proc/meminfo gives it, in whole megabytes rounded up.
QString MemTotalShown() {
  QFile meminfo(QStringLiteral("/proc/meminfo"));
  if (!meminfo.open(QIODevice::ReadOnly)) return QString();
  // simplified() turns the run of blanks into one, so section 1 is the bare number. With
  // "MemTotal: 16000000 kB" the result is 16384000000 bytes, shown as "15625 MB".
  const QString first = QString::fromLatin1(meminfo.readLine()).simplified();  // "MemTotal: N kB"
  return FormatMemorySize(first.section(u' ', 1, 1).toULongLong() * 1024);
}

class WindowsResourcesDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    // UDPath is global, so its old value is kept for TearDown.
    saved_ = UDPath;
    UDPath = dir_.path() + QStringLiteral("/User/");
    QDir().mkpath(UDPath);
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

TEST_F(WindowsResourcesDialog, ShowsTheMachinesRealMemoryFoldersAndScreen) {
  TWindowsResources dialog;
  EXPECT_TRUE(dialog.windowTitle().startsWith(QStringLiteral("Windows Resources")));
  EXPECT_TRUE(dialog.ValueOf(QStringLiteral("WinVer")).endsWith(QStringLiteral("Account")));
  EXPECT_EQ(dialog.ValueOf(QStringLiteral("TotalPhysicalMemory")), MemTotalShown())
      << "not capped at 32 bits";
  EXPECT_TRUE(dialog.ValueOf(QStringLiteral("MemoryLoad")).endsWith(u'%'));
  const QString data = dialog.ValueOf(QStringLiteral("DataPathLab"));
  EXPECT_TRUE(data.startsWith(QLatin1Char(' ') + UDPath + QStringLiteral(" <Startup.Log>  (")))
      << data.toStdString();
  EXPECT_TRUE(dialog.ValueOf(QStringLiteral("ScreenSizeInfo")).startsWith(QStringLiteral("Screen:")));
  // The dialog is not shown on a screen, so it gets its preferred size before it is drawn into the
  // picture.
  dialog.resize(dialog.sizeHint());
  EXPECT_TRUE(dialog.grab().save(TestSupport::OutputDir(QStringLiteral("install")) +
                                 QStringLiteral("/WindowsResources.png")));
  EXPECT_TRUE(errors_.boxes.shown.empty());
}

}  // namespace
