// The reader of the compiled module files on small hand-made files: the
// index forms, the word groups, the bounds of every read, and opening a
// module folder.
#include "modules/DLLVrsn.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include "core/IoLib.h"
#include "modules/CompiledModuleFormat.h"
#include "modules/VersionFormat.h"
#include "tests/core/ErrorCapture.h"
#include "tests/support/TestSupport.h"

namespace {

namespace CMF = CompiledModuleFormat;
namespace VF = VersionFormat;

QByteArray Le(std::initializer_list<uint32_t> values, int width) {
  QByteArray bytes;
  for (const uint32_t v : values) {
    uint8_t b[4];
    CMF::PutLE(b, v, width);
    bytes.append(reinterpret_cast<const char*>(b), width);
  }
  return bytes;
}

// A 35-byte word group: its characters' offset, then the control bytes.
QByteArray Group(uint32_t offset, std::initializer_list<int> controls) {
  QByteArray group = Le({offset}, 3);
  for (const int c : controls) group.append(static_cast<char>(c));
  group.resize(CMF::kWordPartSize, '\0');
  return group;
}

class ReaderTest : public ::testing::Test {
 protected:
  ReaderTest() : current_(&record_) {
    record_.header.VersionClear();
    record_.header.SetStdInt(VF::kCompilerVersion, 1);
    record_.header.SetNumberOfVerses(31102);
  }
  QString Folder() const { return dir_.path() + '/'; }
  // Writes a data file and opens it into the record.
  void Open(uint8_t number, const QByteArray& bytes) {
    ASSERT_TRUE(TestSupport::WriteAll(Folder() + DataFileName(number), bytes));
    ASSERT_TRUE(DLLOpen(number, Folder() + DataFileName(number)));
  }
  // Signal's text of a call, empty when it returns.
  template <typename Fn>
  static QString Fault(Fn fn) {
    try {
      fn();
    } catch (const SystemError& error) {
      return error.Message();
    }
    return QString();
  }

  ErrorCapture capture_;
  QTemporaryDir dir_;
  TMds record_;
  TScopedMds current_;
};

TEST_F(ReaderTest, PlainVerseIndexRecordsByCompilerVersion) {
  for (const int version : {1, 0}) {
    const int width = version ? 4 : 3;
    record_.header.SetStdInt(VF::kCompilerVersion, version);
    Open(dfTextNdx, Le({0, 5, 12, 12, 40}, width));
    ReadTextIndexHeader();
    EXPECT_EQ(record_.qel.files[dfTextNdx].recordSize, width);
    int32_t offset = -1;
    EXPECT_EQ(ReadNdx(1, dfTextNdx, offset), 5);
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(ReadNdx(3, dfTextNdx, offset), 0);
    EXPECT_EQ(offset, 12);
    EXPECT_EQ(ReadNdx(4, dfTextNdx, offset), 28);
    // Past the last record the stretch is empty, never a negative length.
    EXPECT_EQ(ReadNdx(9, dfTextNdx, offset), 0);
    EXPECT_EQ(ReadNdx(0, dfTextNdx, offset), 0);
  }
}

TEST_F(ReaderTest, TwelveBitBlocksAndTheirLastPair) {
  QByteArray index(CMF::kBlockSize12, '\0');
  index[0] = 1;
  index[1] = CMF::kBlockSize12;
  QByteArray block = Le({100}, 3);
  for (int pair = 0; pair < 16; ++pair) {
    uint8_t bytes[3];
    CMF::PutLengthPair12(bytes, pair == 15 ? 0xABC : 1, pair == 15 ? 0x123 : 2);
    block.append(reinterpret_cast<const char*>(bytes), 3);
  }
  index += block;
  Open(dfTextNdx, index);
  ReadTextIndexHeader();
  int32_t offset = 0;
  // Entries 31 and 32 are the two halves of the last three-byte pair.
  EXPECT_EQ(ReadNdx(31, dfTextNdx, offset), 0xABC);
  EXPECT_EQ(offset, 100 + 15 * 3);
  EXPECT_EQ(ReadNdx(32, dfTextNdx, offset), 0x123);
  EXPECT_EQ(offset, 100 + 15 * 3 + 0xABC);
  EXPECT_EQ(ReadNdx(2, dfTextNdx, offset), 2);
  EXPECT_EQ(offset, 101);
}

// A word index of two blocks: words 0..31 and 32, with prefix-coded groups.
class WordReaderTest : public ReaderTest {
 protected:
  void SetUp() override {
    // Block 1: "alpha" (5 new), "alps" (3 kept + 1 new), then 30 words "b".
    QByteArray tokens = "alphas";
    std::vector<int> controls = {5, 3 * 32 + 1};
    for (int i = 0; i < 30; ++i) {
      tokens += 'b';
      controls.push_back(1);
    }
    const uint32_t second = static_cast<uint32_t>(tokens.size());
    tokens += "Zeta";
    QByteArray group1 = Le({0}, 3);
    for (const int c : controls) group1.append(static_cast<char>(c));
    Open(dfTokens, tokens);

    QByteArray xref(CMF::kBlockSize8, '\0');
    xref[0] = 1;
    xref[1] = CMF::kBlockSize8;
    QByteArray head(CMF::kWordPartSize, '\0');
    head[0] = CMF::kWordIndexMarker;
    head[1] = CMF::kWordPartSize;
    head[2] = CMF::kBlockSize8;
    CMF::PutLE(reinterpret_cast<uint8_t*>(head.data()) + CMF::kWordIndexHalfTokenWork, 20, 4);
    CMF::PutLE(reinterpret_cast<uint8_t*>(head.data()) + CMF::kWordIndexEntryCount, 33, 4);
    QByteArray lists1 = Le({0}, 3) + QByteArray(32, '\0');
    lists1[3] = 2;  // word 0 has a list of two bytes
    QByteArray lists2 = Le({2}, 3) + QByteArray(32, '\0');
    lists2[3] = 3;
    Open(dfXrefNdx, head + xref + group1 + lists1 + Group(second, {4}) + lists2);
    ReadWordIndexHeader();
  }
};

TEST_F(WordReaderTest, WordsOfTheFirstAndSecondBlock) {
  EXPECT_EQ(record_.qel.wordCount, 33);
  EXPECT_EQ(record_.qel.tokenWorkSize, 40);
  struct Case {
    int32_t word;
    QString text;
    int8_t length;
    int32_t xrefOffset;
    int16_t xrefLength;
  };
  const Case cases[] = {
      {0, "Alpha", -5, 0, 2},  // the list holds "alpha"; the reader shows a capital first letter
      {1, "Alps", -4, 2, 0},
      {31, "B", -1, 2, 0},
      {32, "Zeta", 4, 2, 3},  // block 2, position 0
  };
  for (const Case& c : cases) {
    ReadFil(c.word);
    EXPECT_EQ(record_.qel.currentWord, c.text) << c.word;
    EXPECT_EQ(WordEntry.wordLength, c.length) << c.word;
    EXPECT_EQ(WordEntry.xrefOffset, c.xrefOffset) << c.word;
    EXPECT_EQ(WordEntry.xrefLength, c.xrefLength) << c.word;
  }
  // A case-sensitive module keeps the list's form.
  record_.header.SetStdByte(VF::kCaseSensitive, 1);
  ReadFil(1);
  EXPECT_EQ(record_.qel.currentWord, "alps");
}

TEST_F(ReaderTest, DamagedGroupsAndIndexesAreReportedNotReadOutOfBounds) {
  Open(dfTokens, "abc");
  const TTextNdx& reader = record_.textNdx;
  const QByteArray chars = "abcdefgh";
  const auto* p = reinterpret_cast<const uint8_t*>(chars.constData());
  const QByteArray good = Group(0, {5, 3 * 32 + 2});
  EXPECT_EQ(reader.ReadToken(p, 8, 1, reinterpret_cast<const uint8_t*>(good.constData())), "abcfg");
  // Kept and new characters above 31, and new characters the group does not hold.
  EXPECT_TRUE(Fault([&] {
                const QByteArray group = Group(0, {7 * 32 + 31});
                (void)reader.ReadToken(p, 8, 0, reinterpret_cast<const uint8_t*>(group.constData()));
              }).startsWith("TextNdx:ReadAnsiToken - Overflow "));
  EXPECT_TRUE(Fault([&] {
                const QByteArray group = Group(0, {9});
                (void)reader.ReadToken(p, 8, 0, reinterpret_cast<const uint8_t*>(group.constData()));
              }).startsWith("TextNdx:ReadAnsiToken - Overflow "));

  record_.qel.files[dfTokens].recordSize = 0;
  EXPECT_TRUE(Fault([&] {
                int32_t offset = 0;
                (void)ReadNdx(1, dfTokens, offset);
              }).startsWith("DLLVrsn:ReadNdx - Invalid Recsize"));
  EXPECT_TRUE(Fault([&] {
                int32_t offset = 0;
                const uint8_t buffer[8] = {};
                (void)ReadNdxB(44, 1, buffer, offset, 0xFF);
              }).startsWith("DLLVrsn:ReadNdxB - Invalid Indexsize for -1 - 44"));

  QByteArray head(CMF::kWordPartSize, '\0');
  head[0] = CMF::kWordIndexMarker;
  head[1] = CMF::kWordPartSize;
  head[2] = CMF::kBlockSize12;
  CMF::PutLE(reinterpret_cast<uint8_t*>(head.data()) + CMF::kWordIndexHalfTokenWork, 1025, 4);
  Open(dfXrefNdx, head);
  EXPECT_TRUE(
      Fault([] { ReadWordIndexHeader(); }).startsWith("DllVrsn:DoInit - XREFNDX TokenWork > 512 bytes"));
  // A word count the file cannot hold is cut to what it holds.
  CMF::PutLE(reinterpret_cast<uint8_t*>(head.data()) + CMF::kWordIndexHalfTokenWork, 4, 4);
  CMF::PutLE(reinterpret_cast<uint8_t*>(head.data()) + CMF::kWordIndexEntryCount, 0xFFFFFFFF, 4);
  Open(dfXrefNdx, head + QByteArray(CMF::kBlockSize12 + CMF::kWordPartSize + CMF::kBlockSize12, '\0'));
  ReadWordIndexHeader();
  EXPECT_EQ(record_.qel.wordCount, 32);
}

// A verse list's stretch comes from an index that may be damaged: the
// reader checks it against Xref.Dat before it allocates anything.
TEST_F(ReaderTest, AVerseListStretchOutsideXrefDatIsReportedBeforeAnythingIsAllocated) {
  Open(dfXref, "0123456789abcdef");
  EXPECT_EQ(OpenModuleSource().ReadXref(8, 8), QByteArray("89abcdef"));
  EXPECT_EQ(OpenModuleSource().ReadXref(16, 0), QByteArray());
  const std::pair<int32_t, int32_t> damaged[] = {{8, 9}, {-1, 4}, {0, INT32_MAX}, {INT32_MAX, 2}, {0, -5}};
  for (const auto& [offset, length] : damaged) {
    EXPECT_TRUE(Fault([&] {
                  (void)OpenModuleSource().ReadXref(offset, length);
                }).startsWith("DLLVrsn:ReadXref - Damaged word index"))
        << offset << "+" << length;
  }
}

TEST_F(ReaderTest, ReadsBeyondTheFileGiveZeros) {
  Open(dfText, "ABCDEF");
  Open(dfTextNdx, "abcdef");
  for (const uint8_t number : {dfText, dfTextNdx}) {
    char buffer[6];
    std::fill(std::begin(buffer), std::end(buffer), '?');
    DRead(number, 6, buffer, 3);
    EXPECT_EQ(QByteArray(buffer, 6).toLower(), QByteArray("def\0\0\0", 6)) << int(number);
    DRead(number, 6, buffer, -2);
    EXPECT_EQ(QByteArray(buffer, 6), QByteArray(6, '\0'));
    DRead(number, 6, buffer, 1000);
    EXPECT_EQ(QByteArray(buffer, 6), QByteArray(6, '\0'));
  }
  DLLClose(dfText);
  char buffer[2] = {'?', '?'};
  DRead(dfText, 2, buffer, 0);
  EXPECT_EQ(QByteArray(buffer, 2), QByteArray(2, '\0'));
}

// Another program copying a module over the one open (which truncates the
// file first) or cutting its text short: the open module goes on reading
// what it was opened with, the program does not die on the read.
TEST_F(ReaderTest, AFileCutShortOnTheDiskWhileOpenIsStillReadAsOpened) {
  QByteArray text(64 * 1024, '\0');
  for (int i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
  for (const uint8_t number : {dfText, dfXref}) {
    Open(number, text);
    QFile onDisk(Folder() + DataFileName(number));
    ASSERT_TRUE(onDisk.resize(0)) << int(number);
    char buffer[4] = {};
    EXPECT_EQ(DRead(number, 4, buffer, 60 * 1024), 4) << int(number);
    EXPECT_EQ(QByteArray(buffer, 4), text.mid(60 * 1024, 4)) << int(number);
    const uint8_t* bytes = DataFileBytes(number, 40 * 1024, 3);
    ASSERT_NE(bytes, nullptr) << int(number);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bytes), 3), text.mid(40 * 1024, 3)) << int(number);
    EXPECT_EQ(DataFileSize(number), text.size()) << int(number);
  }
}

// Opening a module folder: its required files and its optional Strong's index.
TEST_F(ReaderTest, OpeningAFolder) {
  TDBControl header;
  header.VersionClear();
  header.SetStdByte(VF::kVersionId, 8);
  header.SetStdInt(VF::kCompilerVersion, 1);
  header.SetStdInt(VF::kLowestHotSlot, 5);
  header.SetModuleCode(0);
  header.SetNumberOfVerses(1);  // the one verse its index and text hold
  ASSERT_TRUE(header.VersionSave(Folder()));
  QByteArray head(CMF::kWordPartSize, '\0');
  head[0] = CMF::kWordIndexMarker;
  head[1] = CMF::kWordPartSize;
  head[2] = CMF::kBlockSize12;
  const QByteArray wordIndex =
      head + QByteArray(CMF::kBlockSize12, '\0') + Group(0, {}) + QByteArray(CMF::kBlockSize12, '\0');
  const std::pair<uint8_t, QByteArray> files[] = {
      {dfText, QByteArray(1, 0x05)}, {dfTextNdx, Le({0, 1}, 4)}, {dfTokens, QByteArray(" ")},
      {dfXref, QByteArray()},        {dfXrefNdx, wordIndex},
  };
  for (const auto& [number, bytes] : files)
    ASSERT_TRUE(TestSupport::WriteAll(Folder() + DataFileName(number), bytes));
  EXPECT_EQ(DoInit(Folder()), 0);
  EXPECT_FALSE(record_.qel.files[dfXrefNdxs].open);
  EXPECT_EQ(record_.qel.files[dfTextNdx].recordSize, 4);
  EXPECT_EQ(record_.qel.blankToken, 1);
  EXPECT_EQ(VerseTokens(1), std::vector<int32_t>{5});
  DoEnd();

  ASSERT_TRUE(QFile::remove(Folder() + "Xref.Dat"));
  EXPECT_EQ(DoInit(Folder()), 304);
  DoEnd();
}

}  // namespace
