// Installing archives without the dialog: where the installer puts an
// archive's files, and which archives a folder queues for the start.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/QelTypes.h"
#include "core/StrngLst.h"
#include "install/ArcInstall.h"
#include "install/ArcWriter.h"
#include "modules/Common.h"
#include "tests/core/ErrorCapture.h"
#include "tests/support/TestSupport.h"

namespace {

class ArcInstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = {HDPath, SDPath, UDPath};
    HDPath = Path(QStringLiteral("Program/"));
    SDPath = Path(QStringLiteral("Shared/"));
    UDPath = Path(QStringLiteral("User/"));
    for (const QString& folder : {HDPath, SDPath, UDPath, Path(QStringLiteral("Medium/"))})
      QDir().mkpath(folder);
  }
  void TearDown() override {
    HDPath = saved_[0];
    SDPath = saved_[1];
    UDPath = saved_[2];
  }
  QString Path(const QString& relative) const { return dir_.path() + QLatin1Char('/') + relative; }

  // An archive of the named files (each holding its own name) on the medium.
  void Archive(const QString& base, const QStringList& names, uint8_t noteType) {
    const QString source = Path(QStringLiteral("source/"));
    QDir(source).removeRecursively();
    QDir().mkpath(source);
    TArcWriter writer(Path(QStringLiteral("Medium/")), base, base);
    writer.Begin();
    for (const QString& name : names) {
      ASSERT_TRUE(TestSupport::WriteAll(source + name, name.toUtf8()));
      ASSERT_TRUE(writer.Add(source + name, noteType, 50));
    }
    ASSERT_TRUE(writer.End());
  }

  QTemporaryDir dir_;
  ErrorCapture errors_;
  QStringList saved_;
};

TEST_F(ArcInstallTest, FilesGoIntoTheTargetAndAFewSharedOnesToTheirPlaces) {
  Archive(QStringLiteral("common"),
          {QStringLiteral("Text.Dat"), QStringLiteral("Internet.Lst"), QStringLiteral("Latin"),
           QStringLiteral("Book.Png")},
          VSN);
  // The setup installs the common archive into the program folder: its
  // pictures go into that folder's Icons, where the tool bar reads them,
  // replacing the other forms of their names.
  QDir().mkpath(HDPath + QStringLiteral("Icons"));
  ASSERT_TRUE(TestSupport::WriteAll(HDPath + QStringLiteral("Icons/Book.Bmp"), "old form"));
  ASSERT_TRUE(InstallArchive(Path(QStringLiteral("Medium/common.801")), HDPath));
  EXPECT_EQ(TestSupport::ReadAll(HDPath + QStringLiteral("Text.Dat")), QByteArray("Text.Dat"));
  EXPECT_EQ(TestSupport::ReadAll(SDPath + QStringLiteral("Internet.Lst")), QByteArray("Internet.Lst"));
  EXPECT_EQ(TestSupport::ReadAll(HDPath + QStringLiteral("Latin")), QByteArray("Latin"));
  EXPECT_EQ(TestSupport::ReadAll(HDPath + QStringLiteral("Icons/Book.Png")), QByteArray("Book.Png"));
  EXPECT_FALSE(QFile::exists(HDPath + QStringLiteral("Icons/Book.Bmp")));
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("Icons")))) << "nothing lands beside the program folder";

  // A note set's numbered folders lie beside the target folder.
  Archive(QStringLiteral("Lexicon"), {QStringLiteral("g03000"), QStringLiteral("g03001")}, GRK);
  ASSERT_TRUE(
      InstallArchive(Path(QStringLiteral("Medium/Lexicon.801")), SDPath + QStringLiteral("Lexicon/")));
  // The control file is saved again as a line file.
  EXPECT_EQ(TestSupport::ReadAll(SDPath + QStringLiteral("Lexicon00/g03000")), QByteArray("g03000\r\n"));
  EXPECT_EQ(TestSupport::ReadAll(SDPath + QStringLiteral("Lexicon03/g03001")), QByteArray("g03001"));

  EXPECT_FALSE(
      InstallArchive(Path(QStringLiteral("Medium/Missing.801")), SDPath + QStringLiteral("Missing/")));
  // Nothing is shown while installing: failures are logged.
  EXPECT_TRUE(errors_.boxes.shown.empty());
}

TEST_F(ArcInstallTest, AFolderQueuesItsArchivesOnceAndNotTheInstallationsOwn) {
  for (const char* name :
       {"Kjv.801", "Web.101", "Web.802", "langEng.801", "betaEng.801", "common.801", "Notes.txt"}) {
    ASSERT_TRUE(TestSupport::WriteAll(UDPath + QLatin1String(name), "x"));
  }
  // A list the setup program left in the program folder moves over first.
  ASSERT_TRUE(TestSupport::WriteAll(HDPath + QStringLiteral("AutoLoad.Lst"),
                                    (UDPath + QStringLiteral("Web.101\r\n")).toUtf8()));
  EXPECT_EQ(FindRestoreArchiveFiles(UDPath, false), 8);  // the moved list is an entry too
  EXPECT_FALSE(QFile::exists(HDPath + QStringLiteral("AutoLoad.Lst")));
  QStringList queued;
  ASSERT_TRUE(LoadFromFileEx(queued, UDPath + QStringLiteral("AutoLoad.Lst")));
  EXPECT_EQ(queued, (QStringList{UDPath + QStringLiteral("Kjv.801"), UDPath + QStringLiteral("Web.101")}));
  (void)FindRestoreArchiveFiles(UDPath, false);
  ASSERT_TRUE(LoadFromFileEx(queued, UDPath + QStringLiteral("AutoLoad.Lst")));
  EXPECT_EQ(queued.size(), 2);
}

TEST(ArcInstallNames, InstallationArchivesAreLanguageBetaAndCommon) {
  EXPECT_TRUE(IsInstallModule(QStringLiteral("langEng")));
  EXPECT_TRUE(IsInstallModule(QStringLiteral("LANGGER")));
  EXPECT_FALSE(IsInstallModule(QStringLiteral("langEngl")));
  EXPECT_TRUE(IsInstallModule(QStringLiteral("betaEng")));
  EXPECT_TRUE(IsInstallModule(QStringLiteral("Common")));
  EXPECT_FALSE(IsInstallModule(QStringLiteral("Commons")));
  EXPECT_FALSE(IsInstallModule(QStringLiteral("KJV")));
}

}  // namespace
