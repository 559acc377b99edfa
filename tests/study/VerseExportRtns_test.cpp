/*
 * Builds the copy of a list of verses as RTF or as plain text and checks the text, the reference
 * labels, the limits and what lands on the clipboard. A reference is parsed into a verse list,
 * ExportBlocks splits such a list into blocks, and BuildVerseExport writes each block with its
 * label. The fixture passes fixed font metrics and keeps message boxes in a recorder. Its tests
 * change global options and lists, so these are saved and put back. The last test closes the
 * circle: it parses the labels of an export back into verses and compares them with the list it
 * began with.
 */
#include "study/VerseExportRtns.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <set>

#include "core/ClpBrd.h"
#include "core/UniCode.h"
#include "modules/BibleCtl.h"
#include "modules/BibleCtlFormat.h"
#include "modules/DLLHT.h"
#include "platform/Boxes.h"
#include "platform/Clipboard.h"
#include "study/VerseListRtns.h"
#include "tests/display/DisplayFakes.h"
#include "tests/study/StudyKjv.h"
#include "tests/support/FakeNoteCatalogue.h"

namespace {

// Absolute verses of the standard versification.
constexpr int32_t kGe1v31 = 31;
constexpr int32_t kGe2v2 = 33;
// The last verse of Genesis and the first of Exodus have neighbouring numbers, so a run can cross
// from one book into the next.
constexpr int32_t kGe50v26 = 1533;
constexpr int32_t kEx1v1 = 1534;

// A 0 between two verses makes them the ends of a range. Range(1, 3) is {3, 1, 0, 3}: List puts
// the count of entries first, and the 0 is counted too.
TVerseListArray Range(int32_t first, int32_t last) {
  return List({first, 0, last});
}

class VerseExport : public StudyKjv {
 protected:
  void SetUp() override {
    StudyKjv::SetUp();
    savedOpt_ = Opt;
    savedFlags_ = DisplayFlags;
    // Loading a list makes it the current one too.
    savedCurrentList_ = CurrentVerseList;
    // The two fonts chosen here are the two that metrics_ lists below, so the RTF doesn't depend
    // on the fonts of the machine.
    Opt.fontName = QStringLiteral("Serif");
    Opt.fixedFontName = QStringLiteral("Mono");
    metrics_.families = {{QStringLiteral("Serif"), 0x12}, {QStringLiteral("Mono"), 0x31}};
  }
  void TearDown() override {
    // These are globals that outlive the fixture; without this the next test would start with the
    // fonts and lists of this one.
    Opt = savedOpt_;
    DisplayFlags = savedFlags_;
    CurrentVerseList = savedCurrentList_;
    StudyKjv::TearDown();
  }
  // Only the format differs from the defaults. A test that wants RTF uses a TVerseExportOptions as
  // it is constructed.
  static TVerseExportOptions Plain() {
    TVerseExportOptions options;
    options.formatted = false;
    return options;
  }
  TVerseExport Export(const TVerseListArray& list, const TVerseExportOptions& options) {
    return BuildVerseExport(list, options, metrics_);
  }
  // The plain document as it reaches the clipboard.
  QString Clean(const TVerseExport& result) { return RemoveControlCharactersFromText(result.text); }

  FixedMetrics metrics_;
  TOpt savedOpt_;
  uint8_t savedFlags_ = 0;
  TVerseListArray savedCurrentList_;
  // Declared before boxScope_, which holds its address: members are destroyed in reverse order, so
  // the scope ends while the recorder still exists.
  Platform::RecordingBoxes boxes_;
  Platform::ScopedBoxSeam boxScope_{&boxes_};
};

TEST_F(VerseExport, APassageIsOneQuotedBlockWithItsReference) {
  const TVerseListArray list = ParseExportReference(QStringLiteral("Ge 1:1-3"), DefaultVersion);
  EXPECT_EQ(list, Range(1, 3));
  const QString text = Clean(Export(list, Plain()));
  EXPECT_TRUE(
      text.startsWith(QStringLiteral(" \u201CIn the beginning God created the heaven and the earth. And the "
                                     "earth was without form")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("of the waters. And God said")));
  // The reference follows the closing mark, and a block ends with two line ends, which leaves an
  // empty line after it.
  EXPECT_TRUE(text.endsWith(QStringLiteral("there was light.\u201D (Ge 1:1-3 KJV)\r\n\r\n")))
      << text.toStdString();

  TVerseExportOptions french = Plain();
  french.frenchStyle = true;
  const QString quoted = Clean(Export(List({1}), french));
  // French style puts a blank after the opening mark but, as the next check shows, none before the
  // closing one.
  EXPECT_TRUE(quoted.startsWith(QStringLiteral(" \u00AB In the beginning"))) << quoted.toStdString();
  EXPECT_TRUE(quoted.contains(QStringLiteral("earth.\u00BB (Ge 1:1 KJV)")));
}

TEST_F(VerseExport, VerseLabelsAndBlockReferences) {
  TVerseExportOptions options = Plain();
  options.verseNumbers = true;
  // Verses 31 to 33 are Ge 1:31, 2:1 and 2:2, so the three labels are 31, 2:1 and 2.
  const QString text = Clean(Export(Range(kGe1v31, kGe2v2), options));
  // The first verse by its number, a chapter's first verse as chapter:verse.
  EXPECT_TRUE(text.startsWith(QStringLiteral(" \u201C31 "))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("sixth day. 2:1 "))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("all the host of them. 2 "))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("(Ge 1:31-2:2 KJV)")));

  struct Case {
    TVerseListArray list;
    const char* label;
  };
  const std::vector<Case> cases = {
      {List({1, 2, 5}), "(Ge 1:1-2 KJV)"},  // the user's list: runs become blocks
      {List({1, 2, 5}), "(Ge 1:5 KJV)"},
      {List({kGe50v26, kEx1v1}), "(Ge 50:26-Ex 1:1 KJV)"},
  };
  // The first two cases export the same list: 1 and 2 join into one block, 5 stands alone, and
  // both labels have to appear in the one text.
  for (const Case& c : cases)
    EXPECT_TRUE(Clean(Export(c.list, Plain())).contains(QString::fromUtf8(c.label))) << c.label;
  options.referenceStyle = 3;
  EXPECT_TRUE(Clean(Export(List({1}), options)).contains(QStringLiteral("(Genesis 1:1 KJV)")));

  // Blocks: a range is one, consecutive verses another; a switch of Bible is
  // not a verse.
  const std::vector<TVerseBlock> blocks = ExportBlocks(List({1, 2, 5, 9, 0, 12, kModuleSwitchBase, 13}));
  // The blocks are 1-2, 5, 9-12 and 13. Although 12 and 13 are consecutive, the switch between
  // them ends the block. The size is asserted because the lines below index into the vector.
  ASSERT_EQ(blocks.size(), 4u);
  EXPECT_EQ(blocks[0].last, 2);
  EXPECT_EQ(blocks[1].first, 5);
  EXPECT_EQ(blocks[2].first, 9);
  EXPECT_EQ(blocks[2].last, 12);
  EXPECT_EQ(blocks[3].first, 13);
}

TEST_F(VerseExport, LimitsAreKeptAndTold) {
  // Strong's numbers stay in a block of 201 verses, not in one of 202.
  for (const int32_t length : {201, 202}) {
    TVerseExportOptions options = Plain();
    // Raised to the whole Bible, since the default limit of 200 verses would cut both blocks short
    // before the limit for Strong's numbers could show.
    options.verseLimit = 31102;
    const TVerseExport without = Export(Range(1, length), options);
    options.strongs = true;
    const TVerseExport with = Export(Range(1, length), options);
    if (length == 201) {
      EXPECT_GT(with.text.size(), without.text.size());
      EXPECT_EQ(with.blocksWithoutFlags, 0);
      EXPECT_TRUE(VerseExportLimitText(with, options).isEmpty());
    } else {
      // Over the limit the block loses its numbers but no text: it equals the export made without
      // them, and it is counted once.
      EXPECT_EQ(with.text, without.text);
      EXPECT_EQ(with.blocksWithoutFlags, 1);
      EXPECT_TRUE(VerseExportLimitText(with, options).contains(QStringLiteral("more than 201 verses")));
    }
  }
  // The 201st verse of a copy is not copied, and a block after the limit is
  // left out whole; the reader is told how many.
  const TVerseListArray list = List({1, 0, 205, kEx1v1});
  const TVerseExport result = Export(list, Plain());
  // The list names 205 + 1 = 206 verses. Verses 1 to 200 are copied; 201 to 205 and Ex 1:1 make
  // the 6 left out.
  EXPECT_EQ(result.copied, 200);
  EXPECT_EQ(result.leftOut, 6);
  EXPECT_FALSE(result.text.contains(QStringLiteral("(Ex")));
  EXPECT_EQ(VerseExportLimitText(result, Plain()),
            QStringLiteral("Only the first 200 verses were copied to the clipboard; 6 more were left out."));
}

TEST_F(VerseExport, FormattedAndPlainTextOnTheClipboard) {
  Platform::MemoryClipboard clipboard;
  Platform::ScopedClipboardSeam seam(&clipboard);
  TVerseExportOptions options;
  const TVerseExport rtf = Export(Range(1, 2), options);
  EXPECT_TRUE(rtf.text.startsWith(QStringLiteral("{\\rtf"))) << rtf.text.left(40).toStdString();
  EXPECT_TRUE(rtf.text.endsWith(QStringLiteral("(Ge 1:1-2 KJV)\\par \\par }")))
      << rtf.text.right(40).toStdString();
  EXPECT_TRUE(boxes_.shown.empty());
  PutVerseExportOnClipboard(rtf, true);
  EXPECT_TRUE(clipboard.rtf.startsWith("{\\rtf"));
  // RTF writes a Unicode character as a decimal number, and U+201C is 8220.
  EXPECT_TRUE(clipboard.rtf.contains("\\u08220"));  // the opening mark, escaped
  EXPECT_FALSE(clipboard.text.isEmpty()) << "plain text beside the RTF";

  PutVerseExportOnClipboard(Export(Range(1, 2), Plain()), false);
  // The plain copy has to remove the RTF of the copy before it, or a word processor could still
  // paste the old verses.
  EXPECT_TRUE(clipboard.rtf.isEmpty());
  // The built text begins with a blank before the mark; on the clipboard that blank is gone.
  EXPECT_TRUE(clipboard.text.startsWith(QStringLiteral("\u201CIn the beginning")))
      << clipboard.text.left(20).toStdString();
  EXPECT_FALSE(clipboard.text.contains(QStringLiteral("  ")));
  EXPECT_EQ(clipboard.text, RemoveControlCharactersFromText(clipboard.text));
  // Several blocks: each on lines of its own, none opening with a blank.
  ASSERT_TRUE(ClipClr());
  PutVerseExportOnClipboard(Export(List({1, 3, 5}), Plain()), false);
  const QStringList lines = clipboard.text.split(QLatin1Char('\n'));
  EXPECT_EQ(lines.filter(QStringLiteral("\u201C")).size(), 3) << clipboard.text.toStdString();
  for (const QString& line : lines) EXPECT_FALSE(line.startsWith(QLatin1Char(' '))) << line.toStdString();
  // An unknown book gives a list of one element, the count alone, and so no verses.
  EXPECT_TRUE(ParseExportReference(QStringLiteral("Xyz 1:1"), DefaultVersion).size() == 1);
}

// A word processor shows the formatted copy with the blanks the plain copy
// has: none after the opening mark, one after a verse number and between
// verses, and the blanks around italics and Strong's numbers kept.
TEST_F(VerseExport, FormattedTextShowsSingleBlanks) {
  struct Case {
    TVerseListArray list;
    bool verseNumbers;
    bool strongs;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {ParseExportReference(QStringLiteral("Ps 119:97-98"), DefaultVersion), true, false,
       " \u201C97 \u05DE MEM. O how love I thy law! it is my meditation all the day. 98 Thou through thy "
       "commandments hast made me wiser than mine enemies: for they are ever with me.\u201D (Ps 119:97-98 "
       "KJV)"},
      {Range(1, 2), false, false,
       " \u201CIn the beginning God created the heaven and the earth. And the earth was without form, and "
       "void; and darkness was upon the face of the deep. And the Spirit of God moved upon the face of the "
       "waters.\u201D (Ge 1:1-2 KJV)"},
      {ParseExportReference(QStringLiteral("Joh 1:1-2"), DefaultVersion), true, true,
       " \u201C1 In <1722> the beginning <746> was <2258> the Word <3056>, and <2532> the Word <3056> was "
       "<2258> with <4314> God <2316>, and <2532> the Word <3056> was <2258> God <2316>. 2 The same <3778> "
       "was "
       "<2258> in <1722> the beginning <746> with <4314> God <2316>.\u201D (Joh 1:1-2 KJV)"},
  };
  for (const Case& c : cases) {
    TVerseExportOptions options;
    options.verseNumbers = c.verseNumbers;
    options.strongs = c.strongs;
    // The control characters go first, then the RTF is turned into the text a reader would see. As
    // toStdString gives a std::string, the comparison with c.shown is by content, in UTF-8.
    EXPECT_EQ(PlainTextOfRtf(RemoveControlCharactersFromText(Export(c.list, options).text)).toStdString(),
              c.shown);
  }
}

// A list of 500 verses over two Bibles, saved as a verse list file, read
// again and exported: the references of the export name the same verses.
TEST_F(VerseExport, FiveHundredVersesSavedLoadedAndExportedKeepTheirReferences) {
  QString error;
  const QString folder = TestSupport::CompiledKjv(error);
  // A second Bible made from the same compiled text, so that the list can switch between two
  // modules.
  ASSERT_NO_FATAL_FAILURE(EngineFixture::TEngineScope::AddCompiled(QStringLiteral("AKJ"), mcBible, folder));
  for (const TNotePtr bible : {0, 1}) {
    ASSERT_TRUE(BibleCtl->FindModuleType(VSN, bible));
    BibleCtl->SetModuleHeader(BibleCtlFormat::kHeaderAvailable);
    BibleCtl->EndAccess();
  }
  const TVerseListArray savedUser = UserVerseList;
  TBibleCtlNoteCatalogue notes;
  TestSupport::ScopedNoteCatalogue notesScope(&notes);
  TVerseListArray list = EmptyVerseList();
  std::set<int32_t> verses;
  int32_t verse = 1;
  // Run i has 1 + i % 5 verses, the last one cut off at 500. That takes 168 runs, so both
  // switches, at 40 and 90, are reached.
  for (int32_t i = 0; verses.size() < 500; ++i) {
    if (i == 40) list.push_back(kModuleSwitchBase + 1);
    if (i == 90) list.push_back(kModuleSwitchBase + DefaultVersion);
    for (int32_t k = 0; k < 1 + i % 5 && verses.size() < 500; ++k) {
      list.push_back(verse + k);
      verses.insert(verse + k);
    }
    // Steps over the run, one more verse and 0 to 149 others, so runs never touch or repeat a
    // verse. Run 0 is verse 1, run 1 is 3-4, and run 2 starts at 3 + 2 + 1 + 37 = 43. The last run
    // starts a little above 13,000, well inside the Bible.
    verse += 1 + i % 5 + 1 + (i * 37) % 150;
  }
  // The count covers every entry after it, the two module switches included.
  list[0] = static_cast<int32_t>(list.size()) - 1;
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("Round.Lst"));
  ASSERT_TRUE(VLPut(file, false, list, QStringLiteral("User List")));
  ASSERT_TRUE(VLGet(file, false));
  // VLGet loads into the global user list, so the switches have to survive the file as well as the
  // verses.
  ASSERT_EQ(UserVerseList, list);

  TVerseExportOptions options = Plain();
  options.verseLimit = 31102;
  const TVerseExport result = Export(UserVerseList, options);
  UserVerseList = savedUser;
  EXPECT_EQ(result.copied, 500);
  EXPECT_EQ(result.leftOut, 0);
  std::set<int32_t> exported;
  // Captures the reference without its version. Excluding parentheses keeps a match from starting
  // at one in the verse text. Blocks after the switch to the second Bible need the KJV label too,
  // or their verses would be missing below.
  const QRegularExpression label(QStringLiteral("\\(([^()]*) KJV\\)\r\n"));
  for (auto match = label.globalMatch(Clean(result)); match.hasNext();) {
    const TVerseListArray parsed = ParseExportReference(match.next().captured(1), DefaultVersion);
    ASSERT_GT(parsed.size(), 1u);
    for (const TVerseBlock& block : ExportBlocks(parsed)) {
      for (int32_t v = block.first; v <= block.last; ++v) exported.insert(v);
    }
  }
  // Sets ignore order and repeats; the check of copied above covers the number of verses.
  EXPECT_EQ(exported, verses);
}

}  // namespace
