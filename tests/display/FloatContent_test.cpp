// What a pop-up shows of a note: one footnote alone, or the note from the
// line that holds the item's text on.

#include <gtest/gtest.h>

#include <vector>

#include "display/FloatExt.h"
#include "tests/modules/NoteFixture.h"

namespace {

class FloatContent : public TestSupport::NoteStoreTest {
 protected:
  void SetUp() override {
    NoteStoreTest::SetUp();
    // Registers the note set under type TPC and pointer 0, the pair that Shown and the
    // NoteTextWrite calls below address.
    AddPlain(TPC, 0, QStringLiteral("Study"));
  }
  QStringList Shown(const QString& text, bool footnote) {
    THT item;
    item.noteType = TPC;
    item.modulePtr = 0;
    item.noteNumber = 5;
    // Flag 1 picks the footnote alone; without it secondText is an anchor to start from, and an
    // empty one cuts nothing.
    item.flags[1] = footnote ? 1 : 0;
    item.secondText = text;
    QStringList list;
    int factor = 0;
    EXPECT_TRUE(BuildFloatingWindowList(item, list, factor));
    EXPECT_EQ(factor, 1);
    return list;
  }
};

TEST_F(FloatContent, AFootnoteShowsAloneAndANoteFromItsAnchor) {
  QStringList note{QStringLiteral("\\-"), QStringLiteral("Text with {a} and {b}."),
                   QStringLiteral("{a} First footnote"), QStringLiteral("continues here"),
                   QStringLiteral("{b} Second footnote")};
  ASSERT_TRUE(NoteTextWrite(TPC, 0, 5, note, QStringLiteral("H"), false, true));
  EXPECT_EQ(Shown(QStringLiteral("{a}"), true),
            (QStringList{QStringLiteral("{a} First footnote"), QStringLiteral("continues here")}));
  // The last footnote runs to the end of the note, while {a} ended where {b} began.
  EXPECT_EQ(Shown(QStringLiteral("{b}"), true), QStringList{QStringLiteral("{b} Second footnote")});
  // A link's anchor: the note from its line, the flow control kept.
  EXPECT_EQ(Shown(QStringLiteral("continues"), false),
            (QStringList{QStringLiteral("\\-"), QStringLiteral("continues here"),
                         QStringLiteral("{b} Second footnote")}));
}

TEST_F(FloatContent, AnEntryGetsWhatTheEnglishLexiconsAddToIt) {
  QStringList note{QStringLiteral("Literal entry.")};
  ASSERT_TRUE(NoteTextWrite(TPC, 0, 5, note, QStringLiteral("H"), false, true));
  std::vector<int32_t> asked;
  SetEnglishLexicons([&asked](uint8_t noteType, int32_t notePtr, int32_t number, QStringList& lines) {
    asked = {noteType, notePtr, number};
    lines << QStringLiteral("\\+") << QStringLiteral("English entry.");
  });
  const QStringList shown = Shown(QString(), false);
  // The callback holds a reference to the local vector, so it is removed before a failing ASSERT
  // could leave the test with it still installed.
  SetEnglishLexicons(nullptr);
  EXPECT_EQ(asked, (std::vector<int32_t>{TPC, 0, 5}));
  // The entry's own line comes first and the two added ones follow; the size check guards the
  // index below.
  ASSERT_EQ(shown.size(), 3) << shown.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(shown[2], QStringLiteral("English entry."));
}

}  // namespace
