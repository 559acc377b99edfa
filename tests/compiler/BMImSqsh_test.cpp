/*
 * Runs the image tool over a folder of small files and checks what is left there and what was
 * logged. The tool tests write their inputs, call Run with the compress or the expand tool, then
 * compare the folder's listing and, where it matters, the bytes or the log lines. Source and
 * destination are the same folder, so a converted file takes the place of its input and a refused
 * one stays under its old name.
 */
#include "compiler/BMImSqsh.h"

#include <QDir>
#include <QFile>

#include "compiler/SystemTools.h"
#include "core/DLLSqsh.h"
#include "tests/compiler/ToolsFixture.h"
#include "tests/support/TestSupport.h"

namespace {

class ImageToolsTest : public ToolsFixture {
 protected:
  void SetUp() override {
    ToolsFixture::SetUp();
    InitialBMImSqsh();
    ASSERT_TRUE(QDir().mkpath(Path("pics")));
  }
  void Write(const QString& name, const QByteArray& bytes) const {
    ASSERT_TRUE(TestSupport::WriteAll(Path("pics/" + name), bytes));
  }
  QStringList Files() const { return QDir(Path("pics")).entryList(QDir::Files, QDir::Name); }
  // Runs the tool over the picture folder; the lines it logged (no time).
  QStringList Run(int tool) {
    tools_->FormInit(tool, -1, false);
    tools_->SourcePath = Path("pics");
    tools_->DestinationPath = Path("pics");
    tools_->CmdOKClick();
    QStringList lines;
    // Messages and errors are joined into one list, so a test can look for a line without knowing
    // which of the two files it went to.
    for (const QString& line : UserFile("Tools.Log") + UserFile("Tools.Err")) lines << WithoutTime(line);
    return lines;
  }
};

TEST_F(ImageToolsTest, NamesEndAtTheFirstFullStop) {
  EXPECT_EQ(SquashedName("Map.big.Bmp", ".Qel"), "Map.Qel");
  EXPECT_EQ(SquashedName("Map", ".Qel"), "Map.Qel");
  EXPECT_EQ(SquashedName("a.Qel", ".Bmp"), "a.Bmp");
}

TEST_F(ImageToolsTest, PicturesRoundTripThroughSquashedFiles) {
  QByteArray picture("BM");
  // The numbers 0 to 96 over and over, with a zero byte after each: repetition to squash, and
  // bytes at which a C string would end.
  for (int i = 0; picture.size() < 50000; ++i) picture += QByteArray::number(i % 97) + '\0';
  Write("Map.big.Bmp", picture);
  Write("Empty.Bmp", QByteArray());
  Write("Notes.txt", "left alone");

  QStringList log = Run(kToolCompressImages);
  EXPECT_TRUE(log.contains("Compress Images Finished")) << log.join("|").toStdString();
  EXPECT_EQ(Files(), (QStringList{"Empty.Qel", "Map.Qel", "Notes.txt"}));
  EXPECT_EQ(TestSupport::ReadAll(Path("pics/Empty.Qel")), QByteArray())
      << "an empty picture squashes to nothing";
  EXPECT_EQ(ExpandSquashedBytes(TestSupport::ReadAll(Path("pics/Map.Qel"))),
            std::optional<QByteArray>(picture));

  log = Run(kToolExpandImages);
  EXPECT_TRUE(log.contains("Expand Images Finished")) << log.join("|").toStdString();
  // Map.big.Bmp comes back as Map.Bmp, because squashing cut the name at its first full stop.
  EXPECT_EQ(Files(), (QStringList{"Empty.Bmp", "Map.Bmp", "Notes.txt"}));
  EXPECT_EQ(TestSupport::ReadAll(Path("pics/Map.Bmp")), picture);
  EXPECT_EQ(TestSupport::ReadAll(Path("pics/Empty.Bmp")), QByteArray());
}

TEST_F(ImageToolsTest, TwoPicturesOfOneSquashedNameAreRefused) {
  // Both names are cut to Map.Qel.
  Write("Map.Bmp", "first");
  Write("Map.old.Bmp", "second");
  const QStringList log = Run(kToolCompressImages);
  EXPECT_EQ(Files(), (QStringList{"Map.Bmp", "Map.old.Bmp"})) << "nothing converted, nothing overwritten";
  EXPECT_FALSE(log.contains("Compress Images Finished"));
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const QString& l) {
    return l.contains("Two files give one name");
  })) << log.join("|").toStdString();
}

TEST_F(ImageToolsTest, TheFirstFailureStopsTheExpansion) {
  Write("A.Qel", SquashBytes("good"));
  Write("B.Qel", "\x40\x00 damaged");
  Write("C.Qel", SquashBytes("never reached"));
  const QStringList log = Run(kToolExpandImages);
  EXPECT_TRUE(log.contains("Conversion failed for " + Path("pics/B.Qel"))) << log.join("|").toStdString();
  // A was converted before the failure and stays converted; B keeps its input, and C is not
  // reached.
  EXPECT_EQ(Files(), (QStringList{"A.Bmp", "B.Qel", "C.Qel"}));
}

TEST_F(ImageToolsTest, BelowDeveloperLevelNothingIsSquashed) {
  SetDeveloperSetting(false);
  Write("Map.Bmp", "picture");
  (void)Run(kToolCompressImages);
  EXPECT_EQ(Files(), (QStringList{"Map.Bmp"}));
}

}  // namespace
