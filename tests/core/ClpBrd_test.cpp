/*
 * Checks the clipboard calls and the memory block registry that share one start and end routine.
 * Copies go through a seam to a clipboard in memory, where the plain text and the RTF can be read
 * back. Appending builds on what was put there before, as long as the kind of text stays the same;
 * RTF is stored together with the plain text drawn from it. Memory blocks are entered in
 * MemoryBlocks when allocated and leave it when freed, and the end routine reports and releases
 * those still there.
 */
#include "core/ClpBrd.h"

#include <gtest/gtest.h>

#include "core/IoLib.h"
#include "platform/Boxes.h"
#include "platform/Clipboard.h"

namespace {

class ClpBrdTest : public ::testing::Test {
 protected:
  // Runs before each test so that no text or block of an earlier one is carried over. The end
  // routine must bear being called twice, since the leak test calls it before TearDown does.
  void SetUp() override { InitialClpBrd(); }
  void TearDown() override { FinalClpBrd(); }

  // Declared ahead of the seam, which keeps its address: members are destroyed in reverse order,
  // so the clipboard outlives the seam.
  Platform::MemoryClipboard clipboard;
  Platform::ScopedClipboardSeam seam{&clipboard};
};

}  // namespace

TEST_F(ClpBrdTest, PlainAppendsAreSeparatedByAnEmptyLine) {
  // The empty append in the middle must not bring a second separator. The character U+FF41 put
  // behind "second" does not reach the clipboard.
  ClipAppend(QStringLiteral("first"), 0);
  ClipAppend(QString(), 0);
  ClipAppend(QStringLiteral("second") + QChar(0xFF41), 0);
  EXPECT_EQ(clipboard.text, QStringLiteral("first\r\n\r\nsecond"));
  // An RTF append after plain ones starts afresh.
  ClipAppendRTF(QStringLiteral("{\\rtf1 A}"), 0);
  EXPECT_EQ(clipboard.text, QStringLiteral("A")) << "the RTF's own text, not the plain appends";
  EXPECT_EQ(clipboard.rtf, QByteArray("{\\rtf1 A}"));
  // And a plain one after RTF.
  ClipAppend(QStringLiteral("third"), 0);
  EXPECT_EQ(clipboard.text, QStringLiteral("third"));
  EXPECT_TRUE(clipboard.rtf.isEmpty());
}

TEST_F(ClpBrdTest, RtfAppendsReachTheClipboardAsOneDocument) {
  // The first document, then the text of each further one after two pars.
  ClipAppendRTF(QStringLiteral("{A}"), 0);
  ClipAppendRTF(QStringLiteral("{B}"), 0);
  ClipAppendRTF(QStringLiteral("{C}"), 0);
  EXPECT_EQ(clipboard.rtf, QByteArray("{A\\par \\par B\\par \\par C}"));
  ClipPutRTF(QStringLiteral("{D}"), 0);
  EXPECT_EQ(clipboard.rtf, QByteArray("{D}"));

  // Copies of verses carry a header each; a reader of RTF takes one document
  // only, with one header, and would show the rest as codes.
  const auto verse = [](const char* text) {
    return QStringLiteral(
               "{\\rtf\\ansi\r\n{\\colortbl;\\red0\\green0\\blue0;}\r\n{\\fonttbl\r\n"
               "{\\f1\\fswiss Arial;}\r\n{\\f10\\fswiss Arial;}}\r\n\\pard\\plain\\f1\\fs30 ") +
           QString::fromLatin1(text) + QStringLiteral("\\par \r\n}");
  };
  ClipPutRTF(verse("{\\i 7} Blessed"), 0);
  ClipAppendRTF(verse("8 Blessed \\{pure\\}"), 0);
  ClipAppendRTF(verse("9 Blessed"), 0);
  const QString rtf = QString::fromLatin1(clipboard.rtf);
  EXPECT_TRUE(rtf.startsWith(QLatin1String("{\\rtf\\ansi"))) << rtf.toStdString();
  EXPECT_EQ(rtf.count(QLatin1String("\\rtf")), 1);
  EXPECT_EQ(rtf.count(QLatin1String("\\fonttbl")), 1);
  EXPECT_EQ(rtf.count(QLatin1String("\\pard\\plain\\f1\\fs30 ")), 3) << "each copy keeps its own formatting";
  // There are three line breaks between verses: one from the "\\par" that ends each copy and two
  // from the separator. Those at the very end are dropped.
  EXPECT_EQ(PlainTextOfRtf(rtf),
            QStringLiteral("7 Blessed\r\n\r\n\r\n8 Blessed {pure}\r\n\r\n\r\n9 Blessed"));
  int depth = 0;
  QString braces = rtf;
  // Escaped braces are text and not groups, so they are taken out before counting. The depth may
  // never fall below zero on the way, which a check of the final sum alone would miss.
  for (const QChar c : braces.remove(QLatin1String("\\{")).remove(QLatin1String("\\}"))) {
    depth += c == u'{' ? 1 : c == u'}' ? -1 : 0;
    ASSERT_GE(depth, 0);
  }
  EXPECT_EQ(depth, 0);
  EXPECT_TRUE(rtf.endsWith(QLatin1String("9 Blessed\\par \r\n}"))) << rtf.toStdString();
}

TEST_F(ClpBrdTest, RtfOnTheClipboardHasItsPlainTextBesideIt) {
  // The colour and font tables are groups too, but their contents, such as the font name, must not
  // turn up in the plain text.
  ClipAppendRTF(QStringLiteral("{\\rtf\\ansi\r\n{\\colortbl;\\red0\\green0\\blue0;}\r\n{\\fonttbl\r\n"
                               "{\\f1\\fswiss Arial;}}\r\n\\pard\\plain\\f1\\fs24 \\b1 John 3\\b0 \\par "
                               "\\par 16 For God so lov\u00E9d}"),
                0);
  EXPECT_EQ(clipboard.text, QStringLiteral("John 3\r\n\r\n16 For God so lov\u00E9d"));
  ClipAppendRTF(QStringLiteral("{Second}"), 0);
  EXPECT_EQ(clipboard.text, QStringLiteral("John 3\r\n\r\n16 For God so lov\u00E9d\r\n\r\nSecond"));
}

TEST(PlainTextOfRtfTest, ControlWordsGoAndTheirTextStays) {
  const struct {
    const char* rtf;
    const char16_t* text;
  } cases[] = {
      {"{\\b1 bold\\b0  and\\i1  not\\i0}", u"bold and not"},
      {"a\\tab b\\line c\\page d", u"a\tb\r\nc\r\nd"},
      {"\\\\ \\{x\\} \\~y", u"\\ {x}  y"},
      {"caf\\'e9", u"caf\u00E9"},
      {"\\u08220  quoted\\u08221  ", u"\u201Cquoted\u201D"},
      {"{\\fonttbl{\\f1 Arial;}{\\f2 Symbol;}}text\\par \\par ", u"text"},
      {"line\r\nbreaks\r\n", u"linebreaks"},
      // Only a control word takes the blank after it as its delimiter.
      {"x\\b0y z\\'e9 \\ w", u"xy z\u00E9 w"},
      {"", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlainTextOfRtf(QString::fromLatin1(c.rtf)), QString::fromUtf16(c.text)) << c.rtf;
  }
}

TEST_F(ClpBrdTest, HebrewPointsGoWithTheRightToLeftFlagAndRtfIsEscaped) {
  // Two letters, each followed by a point. With the flag at 1 both points are removed; with 0 the
  // text comes back as it was.
  const QString pointed = QStringLiteral("\u05D1\u05B4\u05E8\u05BC");
  ClipPutText(pointed, 1);
  EXPECT_EQ(clipboard.text, QStringLiteral("\u05D1\u05E8"));
  ClipPutText(pointed, 0);
  EXPECT_EQ(ClipGetText(), pointed);
  ClipPutRTF(QStringLiteral("\u05D1\u05B4"), 1);
  // The letter U+05D1 is 1489 in decimal, written with five digits and followed by the delimiter
  // and the substitute blank.
  EXPECT_EQ(clipboard.rtf, QByteArray("\\u01489  "));
  // U+05BD stays while U+05B0 goes, so not every mark in the Hebrew block is stripped.
  EXPECT_EQ(FormatRightToLeftText(QStringLiteral("\u05BD\u05B0x")), QStringLiteral("\u05BDx"));
}

TEST_F(ClpBrdTest, MemoryBlocksAreRegisteredUntilFreedAndLargeOnesAreGlobal) {
  // The two sizes lie on either side of the limit. The larger is 65536 bytes, which makes 65535
  // its last index, and only that block has a handle.
  void* small = AllocateMemory(kLargestHeapBlock, QStringLiteral("small"));
  void* large = AllocateMemory(kLargestHeapBlock + 1, QStringLiteral("large"));
  ASSERT_NE(small, nullptr);
  ASSERT_NE(large, nullptr);
  ASSERT_EQ(MemoryBlocks.size(), 2u);
  EXPECT_EQ(MemoryBlocks[0].handle, nullptr);
  EXPECT_NE(MemoryBlocks[1].handle, nullptr);
  EXPECT_EQ(MemoryBlockSize(large), 65536u);
  EXPECT_EQ(static_cast<unsigned char*>(large)[65535], 0);
  EXPECT_EQ(AllocateMemory(-1, QStringLiteral("negative")), nullptr);
  EXPECT_EQ(XMSAlloc(-1), nullptr);

  // The pointer is passed by reference and set to null, so the caller cannot go on using the freed
  // address. The remaining block moves to the front of the registry.
  FreeMemory(small, 7);
  EXPECT_EQ(small, nullptr);
  ASSERT_EQ(MemoryBlocks.size(), 1u);
  EXPECT_EQ(MemoryBlocks[0].tag, QStringLiteral("large"));
  EXPECT_EQ(MemoryBlockSize(small), 0u);
  FreeMemory(large, 8);
  EXPECT_TRUE(MemoryBlocks.empty());
}

TEST_F(ClpBrdTest, FreeingAnUnknownBlockIsFatalAndLeaksAreReportedAtTheEnd) {
  Platform::RecordingBoxes boxes;
  Platform::ScopedBoxSeam scope(&boxes);
  int local = 0;
  void* unknown = &local;
  // Caught by hand because the message matters: it has to carry the 42 given by the caller, which
  // tells where the bad free came from.
  try {
    FreeMemory(unknown, 42);
    ADD_FAILURE() << "no error";
  } catch (const SystemError& error) {
    EXPECT_TRUE(error.Message().contains(QStringLiteral("XMS Invalid Memory Pointer at 42")))
        << error.Message().toStdString();
  }
  // Clears whatever the fatal error showed, so that the count below covers the leak reports alone.
  boxes.shown.clear();
  (void)AllocateMemory(16, QStringLiteral("TokenCache"));
  (void)AllocateMemory(70000, QStringLiteral("VerseIndex"));
  FinalClpBrd();
  EXPECT_TRUE(MemoryBlocks.empty());
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("Memory Leak at TokenCache")));
  EXPECT_TRUE(boxes.shown[1].text.contains(QStringLiteral("Memory Leak at VerseIndex")));
}
