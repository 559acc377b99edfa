// The command-line picture squasher (qelsquash) run as a program: a picture
// squashed and expanded again is the same file, the source is kept, and a
// damaged squashed file is named and leaves no output while the others go on.

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include "core/DLLSqsh.h"
#include "tests/support/TestSupport.h"

namespace {

class QelSquashTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_.isValid()); }

  QString Path(const QString& name) const { return temp_.path() + QLatin1Char('/') + name; }

  // The exit code, with what the program printed in `output`.
  int Run(const QStringList& arguments) {
    return TestSupport::RunProgram(TestSupport::QelSquashProgram(), arguments, 60 * 1000, output);
  }

  QTemporaryDir temp_;
  QString output;
};

TEST_F(QelSquashTest, APictureSquashedAndExpandedIsTheSameFileAndTheSourceStays) {
  // More than one block (30720 bytes), with runs and noise.
  QByteArray picture;
  for (int i = 0; i < 70000; ++i) picture.append(static_cast<char>(i % 7 == 0 ? i * 31 : 'B'));
  ASSERT_TRUE(TestSupport::WriteAll(Path("Map.big.Bmp"), picture));
  ASSERT_EQ(Run({Path("Map.big.Bmp")}), 0) << output.toStdString();
  EXPECT_TRUE(QFile::exists(Path("Map.big.Bmp"))) << "the author's original is kept";
  const QByteArray squashed = TestSupport::ReadAll(Path("Map.Qel"));
  EXPECT_EQ(ExpandSquashedBytes(squashed), std::optional<QByteArray>(picture)) << "the program reads it back";
  ASSERT_EQ(Run({"--expand", "--out", Path("back"), Path("Map.Qel")}), 0) << output.toStdString();
  EXPECT_EQ(TestSupport::ReadAll(Path("back/Map.Bmp")), picture);
}

TEST_F(QelSquashTest, ADamagedOrMissingFileIsNamedAndTheOthersGoOn) {
  ASSERT_TRUE(TestSupport::WriteAll(Path("i00301.Qel"), SquashBytes(QByteArray(50000, 'x')).left(9)));
  ASSERT_TRUE(TestSupport::WriteAll(Path("i00302.Qel"), SquashBytes("a picture")));
  EXPECT_EQ(Run({"--expand", Path("i00301.Qel"), Path("gone.Qel"), Path("i00302.Qel")}), 1);
  EXPECT_TRUE(output.contains("i00301.Qel")) << output.toStdString();
  EXPECT_TRUE(output.contains("gone.Qel")) << output.toStdString();
  EXPECT_FALSE(QFile::exists(Path("i00301.Bmp"))) << "no output from a damaged file";
  EXPECT_EQ(TestSupport::ReadAll(Path("i00302.Bmp")), QByteArray("a picture"));
  EXPECT_EQ(Run({}), 2) << "a wrong command line";
}

}  // namespace
