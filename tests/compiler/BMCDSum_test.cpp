// The CD summary over a medium image holding the compiled default modules:
// their blocks with quality bands, the index checks, empty folders removed,
// and the three summary files.
#include "compiler/BMCDSum.h"

#include <QDir>

#include "compiler/SystemTools.h"
#include "modules/VersionFormat.h"
#include "tests/compiler/ToolsFixture.h"

namespace {

namespace VF = VersionFormat;

// The first and third numbers both have seven digits, yet 1020000 is read with a two-digit major
// part (10.20) and 6000000 with a one-digit one (6.00). A change to the splitting has to keep both
// readings.
TEST(CdSummary, VersionsDatesAndQualityBands) {
  EXPECT_EQ(FmtToolsVersion(1020000), "10.20.00.00");
  EXPECT_EQ(FmtToolsVersion(123456789), "12.34.56.78") << "a nine-digit number keeps its first eight digits";
  EXPECT_EQ(FmtToolsVersion(6000000), "6.00.00.00");
  EXPECT_EQ(FmtDate("20261215"), "2026/12/15");
  EXPECT_EQ(ModuleQuality(0, "Someone", 1), "Excellent");
  // No errors is not enough for Excellent: the line before also passes 0, and here the text and
  // version number turn the answer into Unknown.
  EXPECT_EQ(ModuleQuality(0, "User Generated Module", 1020000), "Unknown");
  // Ten errors still count as Good and 12 as Poor, so one limit lies between 10 and 12 and the
  // next between 12 and 26.
  EXPECT_EQ(ModuleQuality(10, "", 0), "Good");
  EXPECT_EQ(ModuleQuality(12, "", 0), "***Poor***");
  EXPECT_EQ(ModuleQuality(26, "", 0), "***Awful***");
}

class CdSummaryTest : public ToolsFixture {
 protected:
  void SetUp() override {
    ToolsFixture::SetUp();
    InitialBMCDSum();
    // The trailing slash matters, because the helpers and the expected texts append relative paths
    // directly to image_.
    image_ = UDPath + "image/";
  }
  // Copies the header and text of a compiled module into the image.
  void AddModule(const QString& from, const QString& to) {
    // A fatal assertion in a helper ends only the helper, so a caller goes on after a failed copy
    // and fails later on the missing file.
    ASSERT_FALSE(from.isEmpty());
    ASSERT_TRUE(QDir().mkpath(image_ + to));
    // QFile::copy does not overwrite, so each target folder may be filled only once per test.
    for (const char* file : {"Version.Dat", "Version.Ext", "Text.Dat"})
      ASSERT_TRUE(QFile::copy(from + "/" + file, image_ + to + "/" + file)) << file;
  }
  // Writes the error count and compile date into a copied header.
  void SetHeader(const QString& module, int32_t errors, const QByteArray& date) {
    QFile file(image_ + module + "/Version.Dat");
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // The count is stored as four bytes, lowest first: 26 becomes 1A 00 00 00.
    for (int k = 0; k < 4; ++k) bytes[VF::kErrorCount + k] = static_cast<char>((errors >> (8 * k)) & 0xFF);
    // The date is a length byte of 8 followed by eight characters, so the caller must pass a full
    // yyyymmdd date.
    bytes[VF::kCompileDate] = 8;
    for (int k = 0; k < 8; ++k) bytes[VF::kCompileDate + 1 + k] = date[k];
    // readAll leaves the position at the end of the file. Without the seek the changed bytes would
    // be appended instead of replacing the old ones.
    ASSERT_TRUE(file.seek(0));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }
  QString image_;
};

TEST_F(CdSummaryTest, TheDefaultModulesAreListedWithTheirQualityByCompileDate) {
  QString error;
  const QString kjv = TestSupport::CompiledKjv(error);
  ASSERT_FALSE(kjv.isEmpty()) << error.toStdString();
  const QString greek = TestSupport::CompiledNoteSet("StrongsG", error);
  ASSERT_FALSE(greek.isEmpty()) << error.toStdString();
  AddModule(kjv, "Bible/KJV");
  AddModule(greek, "Bible/StrongsG");
  // The same compiled KJV is copied under three names, so only the header fields set below tell
  // the copies apart.
  AddModule(kjv, "Bible/Poor");
  AddModule(kjv, "Bible/Awful");
  // The dates run from newest to oldest in the order of adding, and they also disagree with the
  // order of the folder names. The expected order can therefore come only from the dates.
  SetHeader("Bible/KJV", 0, "20260301");
  SetHeader("Bible/StrongsG", 0, "20260201");
  SetHeader("Bible/Poor", 12, "20250101");
  SetHeader("Bible/Awful", 26, "20240101");
  ASSERT_TRUE(TestSupport::WriteAll(image_ + "Bible/KJV/Index.Dat", "x"));
  // An empty folder, a map without a module and a loose file each take a different clean-up path;
  // the BibleLnd folder must leave no trace in the summary.
  ASSERT_TRUE(QDir().mkpath(image_ + "Bible/Empty"));
  ASSERT_TRUE(TestSupport::WriteAll(image_ + "Bible/Empty.Map", "x"));
  ASSERT_TRUE(TestSupport::WriteAll(image_ + "Bible/stray.txt", "x"));
  ASSERT_TRUE(QDir().mkpath(image_ + "BibleLnd/Skipped"));

  tools_->FormInit(3, -1, false);
  // The paths are set after FormInit and before the click, which runs the tool on them.
  tools_->SourcePath = image_;
  tools_->DestinationPath = UDPath;
  tools_->CmdOKClick();

  const QStringList summary = UserFile("Summary.Txt");
  const QString text = summary.join('\n');
  EXPECT_TRUE(text.contains("    Module Quality      Excellent Errors = 0")) << text.toStdString();
  EXPECT_TRUE(text.contains("    Module Quality      ***Poor*** Errors = 12"));
  EXPECT_TRUE(text.contains("    Module Quality      ***Awful*** Errors = 26"));
  EXPECT_TRUE(text.contains("*** ERROR *** " + image_ + "Bible/KJV/  Redundant Index.Dat File"));
  EXPECT_FALSE(text.contains("BibleLnd"));
  // The blocks go by compile date: Awful (2024), Poor (2025), StrongsG, KJV.
  const qsizetype awful = summary.indexOf("  " + image_ + "Bible/Awful/");
  const qsizetype poor = summary.indexOf("  " + image_ + "Bible/Poor/");
  const qsizetype greekBlock = summary.indexOf("  " + image_ + "Bible/StrongsG/");
  const qsizetype kjvBlock = summary.indexOf("  " + image_ + "Bible/KJV/");
  // indexOf gives -1 for a missing block. With the first index known to be at least 0, the strict
  // chain below also proves that the other three were found.
  ASSERT_GE(awful, 0);
  EXPECT_LT(awful, poor);
  EXPECT_LT(poor, greekBlock);
  EXPECT_LT(greekBlock, kjvBlock);
  const qsizetype byDate = summary.indexOf("Modules Sorted by Compile Date");
  ASSERT_GT(byDate, kjvBlock);
  // The rows start two lines below the heading, so with four modules +2 is the oldest and +5 the
  // newest.
  EXPECT_TRUE(summary.at(byDate + 2).contains("2024/01/01")) << summary.at(byDate + 2).toStdString();
  EXPECT_TRUE(summary.at(byDate + 5).contains("2026/03/01"));

  EXPECT_FALSE(QDir(image_ + "Bible/Empty").exists());
  const QString errors = UserFile("Tools.Err").join('\n');
  EXPECT_TRUE(errors.contains("CD Summary - Spurious Notes.Map file " + image_ + "Bible/Empty.Map"));
  EXPECT_TRUE(errors.contains("CD Summary - File Dropped - " + image_ + "Bible/stray.txt"));
  // One line is expected for each of the four modules; the empty folder adds none.
  EXPECT_EQ(UserFile("Modules.Lst").size(), 4);
  EXPECT_EQ(UserFile("Summary2.Txt").size(), 4);
  EXPECT_TRUE(UserFile("Summary2.Txt").join('\n').contains("\"StrongsG\""));
}

}  // namespace
