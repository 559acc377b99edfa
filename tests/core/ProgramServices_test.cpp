// The program services of the core: disk space, icons, message reports,
// fonts, shortcuts and the debug folder.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <limits>
#include <stdexcept>

#include "core/Common.h"
#include "core/Debug.h"
#include "core/Fonts.h"
#include "core/IoLib.h"
#include "core/MdiLink.h"
#include "core/QelTypes.h"
#include "core/ShellLnk.h"
#include "core/WinSys.h"
#include "platform/Registry.h"
#include "platform/SpecialFolders.h"
#include "tests/core/ErrorCapture.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(ProgramServices, FreeSpaceIsInKBAndNeverNegativeOrOverflowing) {
  // Bytes are divided by 1024 and the result is clamped to the int32_t range. 1023 bytes give 0
  // KB, while 3 TB is 3221225472 KB, above the limit of 2147483647, and so yields that limit.
  const struct {
    int64_t bytes;
    int32_t kb;
  } cases[] = {
      {-1, 0},  // a volume that cannot be read
      {0, 0},
      {1023, 0},
      {1048576, 1024},                                          // rounded down
      {int64_t(3) << 40, std::numeric_limits<int32_t>::max()},  // 3 TB free
  };
  for (const auto& c : cases) EXPECT_EQ(FreeSpaceInKB(c.bytes), c.kb) << c.bytes;
  QTemporaryDir dir;
  EXPECT_GT(FreeHardDriveSpace(dir.path()), 0);
  // None of these subfolders exists, yet the volume still has to be found, so a folder can be
  // checked for space before it is created.
  EXPECT_GT(FreeHardDriveSpace(dir.path() + QStringLiteral("/not/there/yet")), 0);
}

TEST(ProgramServices, IconPathPrefersThePlainIconUnlessSmallIconsAreChosen) {
  QTemporaryDir dir;
  const QString saved = HDPath;
  // Paths are built by plain concatenation, so HDPath must end in a slash. It is a global and is
  // put back at the end of the test.
  HDPath = dir.path() + QLatin1Char('/');
  QDir().mkpath(HDPath + QStringLiteral("Icons"));
  // Save exists in both forms and Find only with the underscore, so the calls below cover the
  // preference as well as the fallback.
  ASSERT_TRUE(TestSupport::WriteAll(HDPath + QStringLiteral("Icons/Save.bmp"), "b"));
  ASSERT_TRUE(TestSupport::WriteAll(HDPath + QStringLiteral("Icons/Save_.bmp"), "s"));
  ASSERT_TRUE(TestSupport::WriteAll(HDPath + QStringLiteral("Icons/Find_.bmp"), "s"));
  // The underscore in the requested name does not force the small icon: the plain Save.bmp still
  // wins while no main link is installed.
  EXPECT_EQ(GetIconPath(QStringLiteral("Save_"), QStringLiteral(".bmp")),
            HDPath + QStringLiteral("Icons/Save.bmp"));
  EXPECT_EQ(GetIconPath(QStringLiteral("Find"), QStringLiteral(".bmp")),
            HDPath + QStringLiteral("Icons/Find_.bmp"));
  TMdiLink main;
  // With an icon size of 16 the preference turns round, and Save now resolves to Save_.bmp
  // although the plain file exists.
  main.FIconSize = 16;
  InstallMdiLink(&main);
  EXPECT_EQ(GetIconPath(QStringLiteral("Save"), QStringLiteral(".bmp")),
            HDPath + QStringLiteral("Icons/Save_.bmp"));
  // The installed pointer refers to the local `main`, so it has to be withdrawn before the test
  // returns.
  InstallMdiLink(nullptr);
  HDPath = saved;
}

TEST(ProgramServices, AFailingMessageIsShownOnceAndLoggedEveryTime) {
  ErrorCapture capture;
  // The record of reported messages outlives a single test. It is cleared here so that an earlier
  // report cannot suppress a box, and again at the end for the tests that follow.
  ClearReportedMessages();
  for (int i = 0; i < 3; ++i) ErrorProcessingMessage(QStringLiteral("TMdiForm"), CM_ShutDownMsg, 0, 7);
  ErrorProcessingMessage(QStringLiteral("TMdiForm"), CM_ShutDownMsg, 0,
                         8);  // another lParam is another report
  // Four calls give two boxes, one for lParam 7 and one for lParam 8, but four log lines, because
  // the repeats are suppressed only on screen.
  EXPECT_EQ(capture.BoxTexts().size(), 2);
  int logged = 0;
  for (const QString& line : capture.LogLines())
    logged += line.contains(QStringLiteral("Error processing message")) ? 1 : 0;
  EXPECT_EQ(logged, 4);
  ClearReportedMessages();
}

// A module whose medium was taken out fails in every window that shows it:
// the reader is told which module and file, once, not which message failed.
TEST(ProgramServices, AModuleFoundDamagedWhileAMessageIsHandledIsNamedOnce) {
  ErrorCapture capture;
  ClearReportedMessages();
  const QString damage =
      QStringLiteral("The module KJV cannot be opened: /media/cd/Qel/KJV/Text.Dat is missing");
  // Each window passes a different lParam, which for an ordinary failure would make three separate
  // reports. Module damage is recognised by its own text instead, so the three calls share one
  // box.
  for (intptr_t window = 1; window <= 3; ++window) {
    ErrorProcessingMessage(QStringLiteral("TMdiChild"), CM_ShutDownMsg, 0, window, ModuleDamageError(damage));
  }
  // An exception of another type takes the ordinary route and adds the second box, which names the
  // failed message.
  ErrorProcessingMessage(QStringLiteral("TMdiChild"), CM_ShutDownMsg, 0, 9, std::runtime_error("other"));
  ASSERT_EQ(capture.BoxTexts().size(), 2) << capture.BoxTexts().join(u'\n').toStdString();
  EXPECT_TRUE(capture.BoxTexts()[0].startsWith(damage)) << capture.BoxTexts()[0].toStdString();
  EXPECT_TRUE(capture.BoxTexts()[1].contains(QStringLiteral("Error processing message")));
  ClearReportedMessages();
}

TEST(ProgramServices, ShutDownProgramPostsToTheMainWindowOnly) {
  ShutDownProgram();  // no main window: nothing to do
  // Counts only the event type that stands for CM_ShutDownMsg and passes every event on to
  // QObject.
  struct Receiver : QObject {
    bool event(QEvent* e) override {
      if (e->type() == Platform::MessageEventType(CM_ShutDownMsg)) ++received;
      return QObject::event(e);
    }
    int received = 0;
  } receiver;
  TMdiLink main;
  main.messageWindow = &receiver;
  InstallMdiLink(&main);
  ShutDownProgram();
  // The request is posted, not sent, so it waits in the queue until this call delivers it. The
  // count of 1 also shows that the earlier call, made without a main window, left nothing behind.
  QCoreApplication::sendPostedEvents(&receiver);
  EXPECT_EQ(receiver.received, 1);
  InstallMdiLink(nullptr);
}

// ---- Fonts ----------------------------------------------------------------------------

class FontsTest : public ::testing::Test {
 protected:
  // Redirects both folders the font code writes to into the temporary directory: the user folder
  // through UDPath, and the system font folder through an override value in the in-memory
  // registry.
  void SetUp() override {
    savedUser_ = UDPath;
    UDPath = dir_.path() + QStringLiteral("/User/");
    fontFolder_ = dir_.path() + QStringLiteral("/SystemFonts/");
    ASSERT_TRUE(registry_.WriteString(Platform::RegistryRoot::CurrentUser,
                                      Platform::SpecialFolderOverrideKey(), QStringLiteral("20"),
                                      fontFolder_));
    // Records file names in place of real registration, so the test fonts are not registered with
    // the system.
    SetFontRegistrar([this](const QString& file) { registered_ << QFileInfo(file).fileName(); });
  }
  void TearDown() override {
    // The registrar captures `this`, so it must be removed before the fixture is destroyed.
    SetFontRegistrar({});
    UDPath = savedUser_;
  }
  void Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(TestSupport::WriteAll(path, bytes));
  }

  QTemporaryDir dir_;
  Platform::MemoryRegistryStore registry_;
  // Declared after registry_, whose address it takes, so that the store outlives the scope.
  Platform::ScopedRegistry scopedRegistry_{&registry_};
  ErrorCapture capture_;
  QString savedUser_, fontFolder_;
  QStringList registered_;
};

TEST_F(FontsTest, CopyTTFontsTakesOnlyFontFilesAndSkipsIdenticalCopies) {
  const QString module = dir_.path() + QStringLiteral("/Module/");
  EXPECT_FALSE(FontLoad(module + QStringLiteral("empty")));  // no fonts is no success
  // The extension test ignores case, as .TTF and .ttc are both taken, but it is exact otherwise:
  // .ttx differs by one letter and stays out.
  Write(module + QStringLiteral("Greek.TTF"), "greek");
  Write(module + QStringLiteral("Hebrew.ttc"), "hebrew");
  Write(module + QStringLiteral("Notes.ttx"), "not a font");
  EXPECT_TRUE(FontLoad(module));
  QStringList staged = QDir(FontStagingFolder()).entryList(QDir::Files, QDir::Name);
  EXPECT_EQ(staged, (QStringList{QStringLiteral("Greek.TTF"), QStringLiteral("Hebrew.ttc")}));
  // The second load finds identical copies and copies nothing.
  const QStringList before = capture_.LogLines();
  EXPECT_TRUE(FontLoad(module));
  // Drops the lines logged up to the first load, so only messages of the second one can match.
  const QStringList after = capture_.LogLines().mid(before.size());
  EXPECT_EQ(after.filter(QStringLiteral("Copied")).size(), 0);
}

TEST_F(FontsTest, StagedFontsMoveIntoTheFontFolderAndAreRegistered) {
  FontLoadIntoWindows();  // nothing staged: nothing happens
  EXPECT_FALSE(QDir(fontFolder_).exists());
  // New.ttf is staged only, Same.ttf is also installed with equal content, and Fonts.Bat is no
  // font. Only the first should be installed and registered.
  Write(FontStagingFolder() + QStringLiteral("New.ttf"), "new font");
  Write(FontStagingFolder() + QStringLiteral("Same.ttf"), "same");
  Write(fontFolder_ + QStringLiteral("Same.ttf"), "same");
  Write(FontStagingFolder() + QStringLiteral("Fonts.Bat"), "copy a b");
  // The installed copy of Same.ttf is not older than the staged one.
  QFile(fontFolder_ + QStringLiteral("Same.ttf"))
      .setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
  FontLoadIntoWindows();
  EXPECT_EQ(registered_, QStringList{QStringLiteral("New.ttf")});
  EXPECT_EQ(TestSupport::ReadAll(fontFolder_ + QStringLiteral("New.ttf")), QByteArray("new font"));
  // The staging folder ends up empty, so the skipped Same.ttf and the batch file are removed from
  // it as well.
  EXPECT_TRUE(QDir(FontStagingFolder()).entryList(QDir::Files).isEmpty());
  EXPECT_TRUE(capture_.BoxTexts().isEmpty());
}

// ---- Shortcuts and the debug folder ---------------------------------------------------------

TEST(ShellLnk, AProgramGetsAnApplicationEntryWhoseCommandIsOneQuotedArgument) {
  QTemporaryDir dir;
  const QString program = dir.path() + QStringLiteral("/my $HOME \"100%\" `x` Qel");
  ASSERT_TRUE(TestSupport::WriteAll(program, "#!"));
  // The file is created without the execute permission, which it needs here to stand for a
  // program.
  QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
  const QString text = DesktopEntryText(program, QStringLiteral("Lumvera Bible"));
  // Two levels of escaping apply. Quoting puts a backslash before $, the double quote and the
  // backtick, and the entry's string rules then double that backslash. In the file $HOME therefore
  // reads \\$HOME, while 100% becomes 100%% because a single percent sign starts a field code.
  const QString expectedExec = QStringLiteral("Exec=\"") + dir.path() +
                               QStringLiteral("/my \\\\$HOME \\\\\"100%%\\\\\" \\\\`x\\\\` Qel\"");
  // Splitting into lines makes the comparison cover the whole Exec line, so extra text after the
  // closing quote would fail.
  EXPECT_TRUE(text.split(u'\n').contains(expectedExec)) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Type=Application\n")));
}

TEST(ShellLnk, CreateLinkWritesADesktopEntryOrReportsWhy) {
  QTemporaryDir dir;
  ErrorCapture capture;
  const QString shortcut = dir.path() + QStringLiteral("/Lumvera Bible.lnk");
  // The target is a folder, so the entry is a Link with a file URL and not an Application. The
  // requested .lnk ending is replaced by .desktop.
  ASSERT_TRUE(CreateLink(dir.path(), shortcut));
  const QByteArray text = TestSupport::ReadAll(dir.path() + QStringLiteral("/Lumvera Bible.desktop"));
  EXPECT_TRUE(text.contains("Type=Link\nURL=file://"));
  EXPECT_TRUE(text.contains("Name=Lumvera Bible\n"));
  // The parent folder does not exist, so writing fails. The single box counted below belongs to
  // this call, which means the successful one showed none.
  EXPECT_FALSE(CreateLink(dir.path(), dir.path() + QStringLiteral("/missing/folder/Qel.lnk")));
  ASSERT_EQ(capture.BoxTexts().size(), 1);
  EXPECT_TRUE(capture.BoxTexts()[0].startsWith(
      QStringLiteral("ShellLnk.CreateLink: Unable to create link. ObjectPath(")));
}

TEST(Debug, DebugFilesLiveInTheUserDataFolder) {
  QTemporaryDir dir;
  const QString saved = UDPath;
  UDPath = dir.path() + QLatin1Char('/');
  ASSERT_TRUE(TestSupport::WriteAll(UDPath + QStringLiteral("Debug.Log"), "old"));
  EXPECT_EQ(DebugPathAndFileName(QStringLiteral("Debug.Log")), UDPath + QStringLiteral("Debug.Log"));
  // Starting the debug service deletes the log left by an earlier run.
  InitialDebug();
  EXPECT_FALSE(QFile::exists(UDPath + QStringLiteral("Debug.Log")));
  UDPath = saved;
}

}  // namespace
