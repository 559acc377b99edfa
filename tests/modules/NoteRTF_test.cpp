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

// Lines may carry verse lists (element 0 counts the verses): a paragraph
// carries the verses of its lines, joined; removed lines take theirs along.
TEST_F(NoteRTF, VerseListsFollowTheirLinesIntoParagraphs) {
  QStringList lines = {QStringLiteral(" First line"), QStringLiteral(" of a paragraph"), QString(),
                       QStringLiteral(" Second")};
  TLineVerseLists lists = {{1, 5}, {1, 6}, {0}, {1, 9}};
  NoteConvertToRTF(lines, lists, true, NTS, 0, 1);
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lists, (TLineVerseLists{{2, 5, 6}, {0}, {1, 9}}));

  // Without word wrap every line is a paragraph; a short vector counts as
  // empty lists for the rest.
  QStringList unwrapped = {QStringLiteral(" abc"), QStringLiteral("   def")};
  TLineVerseLists first = {{1, 3}};
  NoteConvertToRTF(unwrapped, first, false, NTS, 0, 1);
  EXPECT_EQ(first, (TLineVerseLists{{1, 3}, {0}, {0}}));

  // Footnote entries go with their verses; joined reference lines join them.
  QStringList prepared = {QStringLiteral(" Text"),     QStringLiteral(" &&& 3"),    QStringLiteral(" gone"),
                          QString(),                   QStringLiteral(" #Gen 1:1"), QStringLiteral(" #Mat 5:3")};
  TLineVerseLists verses = {{1, 7}, {1, 99}, {1, 98}, {0}, {1, 1}, {1, 23240}};
  NoteConvertToRTF(prepared, verses, true, NTS, 0, 1);
  ASSERT_EQ(verses.size(), static_cast<size_t>(prepared.size()));
  for (int i = 0; i < prepared.size(); ++i) {
    const TVerseListArray& list = verses[static_cast<size_t>(i)];
    if (prepared[i].contains(QStringLiteral("Text"))) EXPECT_EQ(list, (TVerseListArray{1, 7}));
    else if (prepared[i].contains(QStringLiteral("#Gen"))) EXPECT_EQ(list, (TVerseListArray{2, 1, 23240}));
    else EXPECT_EQ(list, (TVerseListArray{0})) << prepared[i].toStdString();
  }
}

}  // namespace
