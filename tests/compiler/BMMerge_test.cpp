/*
 * Checks the merge that turns sorted token records into the word index, the token characters and
 * the verse lists of a module. A merge test defines the module, adds records with Add and
 * AddFiller, and calls RunMerge, which sorts the records before merging them. Results are read
 * back from the files in Source() and from BuildTarget(), which holds the header and the hot token
 * candidates. The first tests cover the helpers for coding lists, making candidates and limiting
 * lists.
 */
#include "compiler/BMMerge.h"

#include "compiler/BMBldMod.h"
#include "compiler/BMToken.h"
#include "compiler/BMTokens.h"
#include "modules/CompiledModuleFormat.h"
#include "modules/VersionFormat.h"
#include "tests/compiler/ToolsFixture.h"
#include "tests/support/TestSupport.h"

namespace {

namespace CMF = CompiledModuleFormat;
namespace VF = VersionFormat;

const QString kBibleLine = "ModuleShortTitle T ModuleTitle T ModuleCode Bible LanguageCode ENG";

// Takes int, because values above 127 such as 0x83 could not stand in a braced list of signed
// char.
QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray bytes;
  for (const int v : values) bytes.append(static_cast<char>(v));
  return bytes;
}

// An absolute entry is the low seven bits with 0x80 set, then the verse divided by 128: 200 gives
// C8 01. A step of up to 127 from the verse before is one plain byte, so 3, 4 becomes 83 00 01.
// For 40000 the quotient is 312, too large for one byte; a zero byte comes first, then C0, then
// 312 as 38 01.
TEST(CompressList, AbsoluteAndRelativeEntries) {
  struct Case {
    std::vector<int32_t> verses;
    int32_t total;
    QByteArray coded;
  };
  const Case cases[] = {
      {{1}, 31102, Bytes({0x81, 0x00})},
      {{3, 4, 200}, 31102, Bytes({0x83, 0x00, 0x01, 0xC8, 0x01})},
      {{5, 9}, 31102, Bytes({0x85, 0x00, 0x04})},
      {{10, 137, 138}, 31102, Bytes({0x8A, 0x00, 0x7F, 0x01})},  // a step of 127 is still relative
      {{10, 138}, 31102, Bytes({0x8A, 0x00, 0x8A, 0x01})},       // 128 is absolute
      {{1, 40000}, 40000, Bytes({0x81, 0x00, 0x00, 0xC0, 0x38, 0x01})},
      {{}, 31102, QByteArray()},
  };
  for (const Case& c : cases) EXPECT_EQ(CompressList(c.verses, c.total).toHex(), c.coded.toHex());
}

// The count is stored as 1,048,576 less its value in six hex digits, so an ascending text sort
// puts the most frequent token first: 3 gives 0FFFFD and 4096 gives 0FF000. A count too large for
// this gives 000000 instead of a negative number. The token is padded to nine characters, and the
// tenth is the capital mark or a blank.
TEST(HotTokenCandidate, CountDigitsTokenAndCapitalMark) {
  EXPECT_EQ(HotTokenCandidate("the", 3, false), "0FFFFDthe       ");
  EXPECT_EQ(HotTokenCandidate("God", 4096, true), "0FF000God      *");
  EXPECT_EQ(HotTokenCandidate(" +,", 1, false), "0FFFFF +,       ");
  EXPECT_TRUE(HotTokenCandidate("Melchizedek", 9, true).isEmpty());  // longer than nine
  EXPECT_EQ(HotTokenCandidate("x", 2000000, false).left(6), "000000");
}

TEST(StopWordLimit, TwiceTheVersesOrHalfThemInLargeModules) {
  EXPECT_EQ(StopWordLimit(31102), 15551);
  // Here the limit lies above the number of verses, so a word found in all 1000 of them still
  // keeps its list.
  EXPECT_EQ(StopWordLimit(1000), 2000);
}

class MergeTest : public BuildFixture {
 protected:
  void SetUp() override {
    BuildFixture::SetUp();
    OpenSortFiles();
  }
  void TearDown() override {
    CloseSortFiles();
    BuildFixture::TearDown();
  }
  // A record is the kind, the token, a zero character, the verse and the flags, whose lowest bit
  // marks a capital. The verse is padded to five digits so that text order is number order, and
  // the zero ends the token so that "The" sorts before "Thee".
  static void Add(int kind, const QString& token, int verse, bool capital = false) {
    WriteSortToken(QChar(kind) + token + QChar(0) + QStringLiteral("%1").arg(verse, 5, 10, QChar('0')) +
                   QChar(kRecordFlags + (capital ? 1 : 0)));
  }
  // Words enough for a module that is not too small.
  static void AddFiller(int count, int first = 0) {
    // The names are all different, so the count is also the number of entries. They sort behind
    // the capitalised test words, which therefore have the first records.
    for (int i = 0; i < count; ++i)
      Add(kRecordWord, QStringLiteral("w%1").arg(first + i, 5, 10, QChar('0')), 1);
  }
  bool RunMerge() {
    SortSortFiles();
    return Merge();
  }
  QByteArray File(const char* name) const { return TestSupport::ReadAll(Source() + name); }
  // The plain word index record of entry i.
  struct TRecord {
    // Byte offset of the entry's verse list in Xref.Dat. The list has no length of its own; it
    // ends where the next record's list starts.
    uint32_t xref;
    // Characters in the token; negative for a word that did not have a capital at each occurrence.
    int length;
    // Byte offset of the token's characters in Tokens.Dat.
    uint32_t tokens;
  };
  TRecord Record(int i) const {
    const QByteArray index = File(CMF::kWordIndexFile);
    const auto* p = reinterpret_cast<const uint8_t*>(index.constData()) + 7 * i;
    // The length byte is read as signed, since its sign carries the capital mark.
    return {CMF::GetLE(p, 3), static_cast<int8_t>(p[3]), CMF::GetLE(p + 4, 3)};
  }
  QString Characters(const TRecord& record) const {
    const QByteArray tokens = File(CMF::kTokensFile);
    // The offset counts bytes, while the length counts UTF-16 units of two bytes.
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(tokens.constData() + record.tokens),
                              std::abs(record.length));
  }
};

TEST_F(MergeTest, EntriesListsAndTheClosingRecord) {
  ASSERT_TRUE(Define({kBibleLine}));
  Add(kRecordWord, "And", 9, true);
  Add(kRecordWord, "And", 5);
  Add(kRecordWord, "And", 5, true);
  Add(kRecordMarks, " +,", 7);
  AddFiller(260);
  ASSERT_TRUE(RunMerge()) << ErrLines().join('\n').toStdString();

  // The affix comes first whatever its characters; its list is empty.
  const TRecord affix = Record(0);
  EXPECT_EQ(Characters(affix), " +,");
  EXPECT_EQ(affix.length, 3);
  const TRecord word = Record(1);
  EXPECT_EQ(Characters(word), "And");
  EXPECT_EQ(word.length, -3);  // not every occurrence had a capital
  EXPECT_EQ(word.xref, affix.xref);
  // Verse 5 was added twice but is listed once: 85 00 for 5, then a step of 4 to verse 9.
  EXPECT_EQ(File(CMF::kXrefFile).mid(word.xref, 3).toHex(), Bytes({0x85, 0x00, 0x04}).toHex());
  // The candidate counts occurrences, not verses: three of "And" give 0FFFFD. One had no capital,
  // so the last place is blank.
  EXPECT_TRUE(BuildTarget().hotTokenCandidates.contains("0FFFFDAnd       "));

  // The closing record points at the ends of Tokens.Dat and Xref.Dat.
  const int entries = 262;
  // 260 filler words, the marks and "And" make 262 entries. The extra record gives the last of
  // them an end for its list and characters.
  ASSERT_EQ(File(CMF::kWordIndexFile).size(), 7 * (entries + 1));
  const TRecord closing = Record(entries);
  EXPECT_EQ(closing.length, 0);
  EXPECT_EQ(closing.tokens, static_cast<uint32_t>(File(CMF::kTokensFile).size()));
  EXPECT_EQ(closing.xref, static_cast<uint32_t>(File(CMF::kXrefFile).size()));
  EXPECT_FALSE(QFileInfo::exists(Source() + CMF::kStrongsIndexFile));
}

// A file the merge cannot make is named with the system's reason.
TEST_F(MergeTest, AFileItCannotMakeIsLoggedWithTheReason) {
  ASSERT_TRUE(Define({kBibleLine}));
  AddFiller(260);
  const QString gone = Source() + "Gone/";
  // Changed after SetUp has opened the sort files. The folder is not made, so Tokens.Dat cannot be
  // created in it.
  SystemTools->DestinationFolder = gone;
  EXPECT_FALSE(RunMerge());
  EXPECT_TRUE(ErrLines().contains("Unable to Open " + gone + CMF::kTokensFile + " (003 Path not found)"))
      << ErrLines().join('\n').toStdString();
}

TEST_F(MergeTest, StrongsIndexRunsPastEveryNumber) {
  ASSERT_TRUE(Define({kBibleLine, "StrongsBase 0"}));
  AddFiller(260);
  Add(kRecordStrongs, "0003", 2);
  Add(kRecordStrongs, "0003", 40);
  ASSERT_TRUE(RunMerge()) << ErrLines().join('\n').toStdString();
  const QByteArray xref = File(CMF::kXrefFile);
  const QByteArray index = File(CMF::kStrongsIndexFile);
  ASSERT_EQ(index.size(), 3 * (CMF::kStrongsIndexItems + 1));
  const auto offset = [&](int number) {
    // The index has one three-byte offset for a number, starting with number 1 at byte 0.
    return CMF::GetLE(reinterpret_cast<const uint8_t*>(index.constData()) + 3 * (number - 1), 3);
  };
  const uint32_t start = static_cast<uint32_t>(xref.size()) - 3;  // the list 2, 40
  // Numbers 1 and 2 have no list, so they share the start of number 3's list; the numbers after 3
  // point at the end of the file.
  for (int number = 1; number <= 3; ++number) EXPECT_EQ(offset(number), start) << number;
  for (int number : {4, 8850, 8853, 8854})
    EXPECT_EQ(offset(number), static_cast<uint32_t>(xref.size())) << number;
  // Verse 2 as 82 00, then the step of 38 to verse 40 as 26.
  EXPECT_EQ(xref.right(3).toHex(), Bytes({0x82, 0x00, 0x26}).toHex());
  // The word index closes before the Strong's lists.
  EXPECT_EQ(Record(260).xref, start);
}

TEST_F(MergeTest, WordsInTooManyVersesKeepNoList) {
  ASSERT_TRUE(Define({kBibleLine}));
  AddFiller(260);
  // The limit for 31102 verses is 15551: "The" is one over it and loses its list, "Thee" is
  // exactly at it and keeps its own.
  for (int verse = 1; verse <= 15552; ++verse) Add(kRecordWord, "The", verse);
  for (int verse = 1; verse <= 15551; ++verse) Add(kRecordWord, "Thee", verse);
  ASSERT_TRUE(RunMerge());
  EXPECT_EQ(Record(0).xref, Record(1).xref);  // "The": empty list
  EXPECT_GT(Record(2).xref, Record(1).xref);  // "Thee": kept
  tools_->SysLogClose();
  const QStringList log = UserFile("Tools.Log");
  EXPECT_EQ(log.filter("Merge - Token not indexed -\"The\" Count = 15552").size(), 1);
}

// The token form follows the number of word-list entries.
TEST_F(MergeTest, TokenWidthAndTheSmallestModule) {
  struct Case {
    int words;
    bool strongs;
    bool merged;
    uint8_t threeBytes;
    uint8_t sixteenBits;
    int32_t strongsBase;
  };
  // 200 words are refused as too small. Without Strong's numbers the plain token form lasts up to
  // 32510 words, and one more sets the three-byte flag. With them it ends at 23511; one more sets
  // the sixteen-bit flag and moves the Strong's base to 56536.
  const Case cases[] = {
      {200, false, false, 0, 0, CMF::kNoStrongsBase},
      {32510, false, true, 0, 0, CMF::kNoStrongsBase},
      {32511, false, true, 1, 0, CMF::kNoStrongsBase},
      {23511, true, true, 0, 0, CMF::kDefaultStrongsBase},
      {23512, true, true, 0, 1, 56536},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    // A fresh target, so that flags and candidates of the case before cannot show up in this one.
    BuildTarget() = TBuildTarget{};
    ASSERT_TRUE(Define(c.strongs ? QStringList{kBibleLine, "StrongsBase 0"} : QStringList{kBibleLine}));
    OpenSortFiles();
    AddFiller(c.words);
    EXPECT_EQ(RunMerge(), c.merged);
    const TDBControl& header = BuildTarget().header;
    EXPECT_EQ(header.StdByte(VF::kLargeDataBase), c.threeBytes);
    EXPECT_EQ(header.StdByte(VF::kSixteenBitTokens), c.sixteenBits);
    EXPECT_EQ(header.StdInt(VF::kStrongsBase), c.strongsBase);
    CloseSortFiles();
  }
  // The log runs through all the cases, so one line means that just the case of 200 words was
  // refused.
  EXPECT_EQ(ErrLines().filter("Merge - Module too small to compile correctly").size(), 1);
}

}  // namespace
