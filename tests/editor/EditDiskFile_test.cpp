// The editor's knowledge of its file on disk: what counts as another
// program's change (other bytes, a file gone or back) and what does not (a
// time that moved over the same bytes).
#include "editor/EditDiskFile.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

namespace {

class EditDiskFileTest : public ::testing::Test {
 public:
  void Write(const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }
  // Another time of last change, without waiting for the clock.
  void MoveTime(int seconds) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(seconds),
                                 QFileDevice::FileModificationTime));
  }

  QTemporaryDir dir;
  QString path = dir.filePath(QStringLiteral("Notes.txt"));
};

TEST_F(EditDiskFileTest, OnlyOtherBytesOrAFileGoneOrBackCountAsAChange) {
  struct TCase {
    const char* what;
    bool thereAtFirst;
    std::function<void(EditDiskFileTest&)> otherProgram;
    TDiskFileChange expected;
  };
  const TCase cases[] = {
      {"left alone", true, [](EditDiskFileTest&) {}, TDiskFileChange::None},
      {"touched", true, [](EditDiskFileTest& t) { t.MoveTime(-3600); }, TDiskFileChange::None},
      {"same size, other bytes", true,
       [](EditDiskFileTest& t) {
         t.Write("grace and truth\r\n");
         t.MoveTime(-3600);
       },
       TDiskFileChange::Changed},
      {"other bytes at the same time", true,
       [](EditDiskFileTest& t) {
         t.Write("grace and peace, truth\r\n");
         t.MoveTime(-7200);
       },
       TDiskFileChange::Changed},
      {"deleted", true, [](EditDiskFileTest& t) { ASSERT_TRUE(QFile::remove(t.path)); },
       TDiskFileChange::Gone},
      {"still not there", false, [](EditDiskFileTest&) {}, TDiskFileChange::None},
      {"made by another program", false, [](EditDiskFileTest& t) { t.Write("new\r\n"); },
       TDiskFileChange::Changed},
  };
  for (const TCase& c : cases) {
    QFile::remove(path);
    if (c.thereAtFirst) {
      Write("grace and peace\r\n");
      MoveTime(-7200);
    }
    TDiskFileStamp known = TakeDiskFileStamp(path);
    EXPECT_EQ(known.exists, c.thereAtFirst) << c.what;
    c.otherProgram(*this);
    EXPECT_EQ(CompareDiskFile(known, path), c.expected) << c.what;
  }
}

// A touched file is taken as it now stands: the bytes are not read again at
// every look, and a later change of them is still seen.
TEST_F(EditDiskFileTest, ATouchedFileIsKnownByItsNewTimeAndItsNextChangeIsSeen) {
  Write("grace and peace\r\n");
  MoveTime(-7200);
  TDiskFileStamp known = TakeDiskFileStamp(path);
  MoveTime(-3600);
  EXPECT_EQ(CompareDiskFile(known, path), TDiskFileChange::None);
  EXPECT_EQ(known.modified, TakeDiskFileStamp(path).modified);
  Write("grace and truth\r\n");
  MoveTime(-1800);
  EXPECT_EQ(CompareDiskFile(known, path), TDiskFileChange::Changed);
  EXPECT_EQ(CompareDiskFile(known, path), TDiskFileChange::Changed) << "until the caller takes the new stamp";
  known = TakeDiskFileStamp(path);
  EXPECT_EQ(CompareDiskFile(known, path), TDiskFileChange::None);
}

}  // namespace
