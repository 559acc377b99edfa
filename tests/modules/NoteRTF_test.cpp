#include "modules/NoteRTF.h"

#include <gtest/gtest.h>

#include <vector>

#include "modules/DLLCalls.h"

namespace {

// With an empty markup table the hypertext conversion leaves the text as it
// is, so the paragraphs show the layout the conversion chose.
class NoteRTF : public ::testing::Test {
 protected:
  void SetUp() override {
    HTClr();
    HTSelect(0);
  }
  void TearDown() override { SetNoteMarkupModeSwitch({}); }
};

TEST_F(NoteRTF, ProseLinesJoinIntoParagraphs) {
  QStringList lines = {QStringLiteral(" First line"), QStringLiteral(" of a paragraph"), QString(),
                       QStringLiteral(" Second")};
  NoteConvertToRTF(lines, true, NTS, 0, 1);
  EXPECT_EQ(lines, QStringList({QStringLiteral("\\fi0 \\li0 First line of a paragraph "), QStringLiteral("\\par "),
                                QStringLiteral("\\par \\fi0 \\li0 Second \\par ")}));
}

TEST_F(NoteRTF, ListMarkerHangs) {
  QStringList lines = {QStringLiteral(" 1. First point"), QStringLiteral("    continued")};
  NoteConvertToRTF(lines, true, NTS, 0, 1);
  EXPECT_EQ(lines, QStringList({QStringLiteral("\\li240 \\fi-240 1. First point continued \\par ")}));
}

TEST_F(NoteRTF, WithoutWordWrapEveryLineIsIndented) {
  QStringList lines = {QStringLiteral(" abc"), QStringLiteral("   def")};
  NoteConvertToRTF(lines, false, NTS, 0, 1);
  EXPECT_EQ(lines, QStringList({QStringLiteral("\\+\\fi0\\li0 \\li400 \\fi-320 abc"),
                                QStringLiteral("\\par \\li560 \\fi-320 def"), QStringLiteral("\\par ")}));
}

TEST_F(NoteRTF, FixedFontStretchGoesLineByLineAndSwitchesBack) {
  std::vector<int> modes;
  SetNoteMarkupModeSwitch([&modes](uint8_t mode, uint8_t, TNotePtr) { modes.push_back(mode); });
  HTSelect(256 | 8);
  QStringList lines = {QStringLiteral(" Intro"), QStringLiteral(" \\-"), QStringLiteral(" a  b"),
                       QStringLiteral(" c  d"), QStringLiteral(" \\+"), QStringLiteral(" Outro")};
  NoteConvertToRTF(lines, true, NTS, 0, 1);
  EXPECT_EQ(modes, (std::vector<int>{1, 0}));
  EXPECT_EQ(HTSelect(0), 256 | 8);
  // The stretch's opening code leads the paragraph of its first line.
  EXPECT_EQ(lines, QStringList({QStringLiteral("\\fi0 \\li0 Intro "), QStringLiteral("\\par \\-\\fi0\\li0 \\par a  b"),
                                QStringLiteral("\\par c  d"), QStringLiteral("\\par \\+\\fi0\\li0 "),
                                QStringLiteral("\\par \\fi0 \\li0 Outro \\par ")}));
}

TEST_F(NoteRTF, FootnoteEntriesAndCrossReferencesArePrepared) {
  QStringList lines = {QStringLiteral(" Text"), QStringLiteral(" &&& 3"), QStringLiteral(" gone"), QString(),
                       QStringLiteral(" #Gen 1:1"), QStringLiteral(" #Mat 5:3")};
  NoteConvertToRTF(lines, true, NTS, 0, 1);
  const QString all = lines.join(QLatin1Char('|'));
  EXPECT_FALSE(all.contains(QStringLiteral("gone")));
  EXPECT_TRUE(all.contains(QStringLiteral("#Gen 1:1 Mat 5:3"))) << all.toStdString();
}

}  // namespace
