// Old English modernised with review marks.
#include "converters/OldEnglish.h"

#include "tests/converters/NoteSetFixture.h"
#include "tests/core/ErrorCapture.h"

namespace {

class OldEnglish : public NoteSetTest {
 protected:
  // Runs one line through UpdateOldEnglish and joins the list with "|", so a line that was split
  // or added would show in the comparison. The returned flag is dropped here; the last test checks
  // it.
  QString Updated(const QString& line, bool extended = true, TNotePtr module = 900) {
    QStringList lines = {line};
    (void)UpdateOldEnglish(NTS, module, lines, extended);
    return lines.join(u'|');
  }
  ErrorCapture capture_;
};

TEST_F(OldEnglish, OldFormsGiveWayAndEveryChangeIsMarked) {
  // The row with "teeth", "Nazareth", "oldest" and "midst" holds words that merely end like old
  // verb forms and must stay. In "Mark the mark" only the lower-case word gets its alternatives.
  // "thou’rt" stays because the apostrophe does not end a word.
  const std::pair<const char*, const char*> cases[] = {
      {"hast thou", "have you*"},
      {"sayest thou", "says* you*"},
      {"Thou art", "You* are/art/skill*"},
      {"THOU", "YOU*"},
      {"He believeth", "He believes*"},
      {"whosoever", "whoever*"},
      {"crieth", "cr*ies*"},
      {"teeth, Nazareth, the oldest, in the midst", "teeth, Nazareth, the oldest, in the midst"},
      {"Mark the mark", "Mark the notice/note/see/mark/sign/characteristic*"},
      {"l said", "I* said"},
      {"on the Lord’s Day", "on the Sunday"},
      {"I know not, do not", "I know not, do not"},
      {"thou’rt", "thou’rt"},
  };
  for (const auto& [line, expected] : cases)
    EXPECT_EQ(Updated(QString::fromUtf8(line)), QString::fromUtf8(expected)) << line;
}

TEST_F(OldEnglish, ExtendedRowsAndTheCommentarysNot) {
  EXPECT_EQ(Updated(QStringLiteral("persons and none"), false), QStringLiteral("persons and none"));
  EXPECT_EQ(Updated(QStringLiteral("persons and none"), true),
            QStringLiteral("people* and none/not one/no*"));
  // The same "know not" stayed unmarked under module 900 in the first test; with this catalogued
  // note set it gains a mark, while "do not" still has none.
  const TNotePtr dorvek = Add(QStringLiteral("_Dorvek"), mcNotes);
  EXPECT_EQ(Updated(QStringLiteral("I know not; do not"), true, dorvek),
            QStringLiteral("I know not*; do not"));
}

TEST_F(OldEnglish, KeptPassagesStayAndTheResultSaysWhetherAnythingChanged) {
  // The passage opens at the "\\=" line and closes at "\\+", so entries 1 and 2 keep "thou" while
  // entries 0 and 4 around them change.
  QStringList lines = {"thou", "\\= thou", "thou", "\\+", "thou"};
  EXPECT_TRUE(UpdateOldEnglish(NTS, 900, lines, true));
  EXPECT_EQ(lines, (QStringList{"you*", "\\= thou", "thou", "\\+", "you*"}));

  QStringList modern = {"Nothing old here."};
  EXPECT_FALSE(UpdateOldEnglish(NTS, 900, modern, true));
  // Only the clean-up changed the text: still a change.
  QStringList dashes = {"a__b"};
  EXPECT_TRUE(UpdateOldEnglish(NTS, 900, dashes, true));
  EXPECT_EQ(dashes[0], QStringLiteral("a—b"));
  // Positions count from 1: 2 in "a b" is the blank, and 3 in "ab" lies past the end, which counts
  // as white space.
  EXPECT_TRUE(IsWhiteSpace(QStringLiteral("a b"), 2));
  EXPECT_TRUE(IsWhiteSpace(QStringLiteral("ab"), 3));
  EXPECT_FALSE(IsWhiteSpace(QStringLiteral("a’b"), 2));
}

}  // namespace
