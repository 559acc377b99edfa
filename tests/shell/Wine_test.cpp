/*
 * Checks how Wine is detected from a list of file names, what the start does on Linux, and the
 * listing of a folder's files. The detection works on plain lists, while the other two work in
 * user folders of their own and meet in MyFiles.Lst, which the start removes and the listing
 * writes. The flag behind IsWine is shared by the process, so its test sets the starting value
 * itself.
 */
#include "shell/Wine.h"

#include <gtest/gtest.h>

#include <QDir>

#include "core/ShellServices.h"
#include "platform/Registry.h"
#include "platform/SpecialFolders.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(Wine, DetectionByTheSystemFolderListing) {
  const QStringList all = {QStringLiteral("hhctrl.ocx"), QStringLiteral("MSDXM.OCX"),
                           QStringLiteral("msscript.ocx"), QStringLiteral("tdc.ocx"),
                           QStringLiteral("wshom.ocx")};
  // mid(0, 4) leaves out wshom.ocx and mid(0, 3) tdc.ocx as well. The marker cases keep all five
  // names, so only the marker can turn the answer.
  const struct {
    QStringList files;
    bool wine;
  } cases[] = {
      {all, false},                                             // a real system
      {all.mid(0, 4), false},                                   // four are enough
      {all.mid(0, 3), true},                                    // three are not
      {all + QStringList{QStringLiteral("msisys.ocx")}, true},  // a marker decides
      {all + QStringList{QStringLiteral("HCTRL.ocx")}, true},
      {{}, true},  // no system folder at all
  };
  for (const auto& c : cases) EXPECT_EQ(IsWineByFiles(c.files), c.wine) << c.files.join(u',').toStdString();
}

TEST(Wine, LinuxTakesTheCompatibilityBranchesButIsNoMac) {
  UserFolderFixture folders;
  ASSERT_TRUE(TestSupport::WriteAll(UDPath + QStringLiteral("MyFiles.Lst"), "old listing\r\n"));
  // Starts from false, so the true found below must come from InitialWine.
  SetIsWine(false);
  InitialWine(QStringLiteral("InitialQEL"));
  EXPECT_TRUE(IsWine());
  EXPECT_FALSE(IsWineEmulatorForMac());
  EXPECT_FALSE(QFile::exists(UDPath + QStringLiteral("MyFiles.Lst")));
}

TEST(Wine, TheDiagnosticListingNamesEachFileWithDateAndLength) {
  UserFolderFixture folders;
  // The listing takes in the font folder: an empty one of the test's own,
  // whatever fonts the machine's user has.
  Platform::MemoryRegistryStore registry;
  const Platform::ScopedRegistry registrySeam(&registry);
  ASSERT_TRUE(QDir().mkpath(folders.Root() + QStringLiteral("Fonts")));
  // Redirects the font folder through the registry seam to the empty one.
  ASSERT_TRUE(registry.WriteString(Platform::RegistryRoot::CurrentUser, Platform::SpecialFolderOverrideKey(),
                                   QStringLiteral("20"), folders.Root() + QStringLiteral("Fonts")));
  ASSERT_TRUE(TestSupport::WriteAll(HDPath + QStringLiteral("Qel.Exe"), "12345"));
  ASSERT_TRUE(TestSupport::WriteAll(HDPath + QStringLiteral("_hidden"), "x"));
  LogDirectoryFiles(HDPath);
  QStringList lines;
  QFile file(UDPath + QStringLiteral("MyFiles.Lst"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  // One heading and one file: _hidden, with its leading underscore, is left out.
  ASSERT_EQ(lines.size(), 2) << lines.join(u'|').toStdString();
  EXPECT_EQ(lines[0], QStringLiteral("Directory for: <") + HDPath + QStringLiteral(">"));
  EXPECT_TRUE(lines[1].startsWith(HDPath + QStringLiteral("Qel.Exe ")));
  // The line ends with the length in bytes, 5 for "12345".
  EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" 5")));
  EXPECT_TRUE(folders.errors.LogLines().contains(QStringLiteral("Wine: File List: ") + lines[0]));
}

}  // namespace
