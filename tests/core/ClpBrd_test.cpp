#include "core/ClpBrd.h"

#include <gtest/gtest.h>

#include "platform/Clipboard.h"

namespace {

class ClpBrdTest : public ::testing::Test {
 protected:
  void SetUp() override { InitialClpBrd(); }
  void TearDown() override { FinalClpBrd(); }

  Platform::MemoryClipboard clipboard;
  Platform::ScopedClipboardSeam seam{&clipboard};
};

}  // namespace

TEST_F(ClpBrdTest, PlainAppendsAreSeparatedByAnEmptyLine) {
  ClipAppend(QStringLiteral("first"), 0);
  ClipAppend(QString(), 0);
  ClipAppend(QStringLiteral("second") + QChar(0xFF41), 0);
  EXPECT_EQ(clipboard.text, QStringLiteral("first\r\n\r\nsecond"));
  // An RTF append after plain ones starts afresh.
  ClipAppendRTF(QStringLiteral("{\\rtf1 A}"), 0);
  EXPECT_TRUE(clipboard.text.isEmpty());
  EXPECT_EQ(clipboard.rtf, QByteArray("{\\rtf1 A}"));
  // And a plain one after RTF.
  ClipAppend(QStringLiteral("third"), 0);
  EXPECT_EQ(clipboard.text, QStringLiteral("third"));
  EXPECT_TRUE(clipboard.rtf.isEmpty());
}

TEST_F(ClpBrdTest, RtfAppendsAreMergedIntoOneGroup) {
  // Documents are groups themselves: "{", A, two pars, B, two pars, C, "}".
  ClipAppendRTF(QStringLiteral("{A}"), 0);
  ClipAppendRTF(QStringLiteral("{B}"), 0);
  ClipAppendRTF(QStringLiteral("{C}"), 0);
  EXPECT_EQ(clipboard.rtf, QByteArray("{{A}\\par \\par {B}\\par \\par {C}}"));
  ClipPutRTF(QStringLiteral("{D}"), 0);
  EXPECT_EQ(clipboard.rtf, QByteArray("{D}"));
}

TEST_F(ClpBrdTest, HebrewPointsGoWithTheRightToLeftFlagAndRtfIsEscaped) {
  const QString pointed = QStringLiteral("\u05D1\u05B4\u05E8\u05BC");
  ClipPutText(pointed, 1);
  EXPECT_EQ(clipboard.text, QStringLiteral("\u05D1\u05E8"));
  ClipPutText(pointed, 0);
  EXPECT_EQ(ClipGetText(), pointed);
  ClipPutRTF(QStringLiteral("\u05D1\u05B4"), 1);
  EXPECT_EQ(clipboard.rtf, QByteArray("\\u01489  "));
  EXPECT_EQ(FormatRightToLeftText(QStringLiteral("\u05BD\u05B0x")), QStringLiteral("\u05BDx"));
}
