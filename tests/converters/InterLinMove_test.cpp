// Moving a word with two clicks, on a text box held in memory.
#include <gtest/gtest.h>

#include "converters/InterLin.h"
#include "core/ClpBrd.h"
#include "platform/Boxes.h"
#include "platform/Clipboard.h"

namespace {

// Stands in for the editor's text box behind the TWordMoveBox interface. Lines are joined with CR
// LF, so an offset counts two characters for each break, and lines_ is public so that tests can
// compare it directly.
class MemoryBox : public TWordMoveBox {
 public:
  explicit MemoryBox(QStringList lines) : lines_(std::move(lines)) {}
  QString Text() const override { return lines_.join(QStringLiteral("\r\n")); }
  int32_t SelStart() const override { return start_; }
  int32_t SelLength() const override { return length_; }
  // The range is stored unchecked, so a caller has to pass one that fits the text.
  void SetSelection(int32_t start, int32_t length) override {
    start_ = start;
    length_ = length;
  }
  // The selection is left alone here; after replacing the text, the code under test has to set it
  // itself.
  void SetLines(const QStringList& lines) override { lines_ = lines; }
  QStringList lines_;
  int32_t start_ = 0;
  int32_t length_ = 0;
};

// The pending word is kept in globals such as InterlinearSelEnd and not in the box, so it is
// cleared on both sides of a test to keep one test's word from being moved by the next.
class WordMove : public ::testing::Test {
 protected:
  void SetUp() override { InterlinearMwpBoxMouseClear(); }
  void TearDown() override { InterlinearMwpBoxMouseClear(); }

  // A drag over `selected` (its first occurrence), or a click at `offset`
  // when `selected` is empty.
  static bool Pick(MemoryBox& box, const QString& selected, int32_t offset = -1) {
    // A text that is not found, or a click without an offset, gives -1 and fails the check below.
    const int32_t start = selected.isEmpty() ? offset : static_cast<int32_t>(box.Text().indexOf(selected));
    EXPECT_GE(start, 0);
    // The mouse handlers take no position: they read it from this global, which must be set before
    // the press. The press returns false because nothing is pending yet.
    InterlinearMouseDownPos = start;
    EXPECT_FALSE(InterlinearMwpBoxMouseDown(box, TWordMoveButton::Left, true, false));
    // The selection is set between press and release, as a drag would leave it, since the release
    // handler reads it to pick the word. The result tells whether a word is now pending.
    box.SetSelection(start, static_cast<int32_t>(selected.size()));
    return InterlinearMwpBoxMouseUp(box, TWordMoveButton::Left);
  }
  // The second click, at `offset`.
  static bool Drop(MemoryBox& box, int32_t offset, bool interlinear, bool ctrl = false) {
    // The move happens on the press, so no release follows. True means that the click was taken as
    // the drop, even if the text comes out the same.
    InterlinearMouseDownPos = offset;
    box.SetSelection(offset, 0);
    return InterlinearMwpBoxMouseDown(box, TWordMoveButton::Left, interlinear, ctrl);
  }

  // Each scope is declared after the object it points to. Members are destroyed in reverse order,
  // so the scope goes before its target.
  Platform::MemoryClipboard clipboard_;
  Platform::ScopedClipboardSeam clipboardScope_{&clipboard_};
  Platform::RecordingBoxes boxes_;
  Platform::ScopedBoxSeam boxScope_{&boxes_};
};

// The click is on the second digit, so the selection starts one character earlier, at the "1" of
// 1254.
TEST_F(WordMove, AClickOnANumberTakesItsParsingCodeAndTheNextClickMovesBoth) {
  MemoryBox box({QStringLiteral("\\^arAb\\^ 1254 8804 created it")});
  const int32_t inNumber = static_cast<int32_t>(box.Text().indexOf(QStringLiteral("254")));
  ASSERT_TRUE(Pick(box, QString(), inNumber));
  EXPECT_EQ(box.SelStart(), inNumber - 1);
  EXPECT_EQ(box.SelLength(), 9) << "1254 8804";
  EXPECT_TRUE(Drop(box, static_cast<int32_t>(box.Text().indexOf(QStringLiteral("ated"))), true))
      << "inside \"created\"";
  EXPECT_EQ(box.lines_, QStringList{QStringLiteral("\\^arAb\\^ created 1254 8804 it")});
  // The moved text also goes to the clipboard, without the blank around it.
  EXPECT_EQ(clipboard_.text, QStringLiteral("1254 8804"));
  EXPECT_EQ(InterlinearSelEnd, -1) << "nothing pending after a move";
}

// For "one two three fo" the offset is 16, the "u" of "four", and "two" lands behind "four".
// Behind "\#" the word goes in with no blank, giving "\#nowGe". Picking just "and" takes its "\@"
// codes along. In an ordinary note the line that "three" leaves stays behind empty, hence the
// final CR LF.
TEST_F(WordMove, WordsGoAfterTheWordClickedIntoOrRightBehindAHash) {
  const struct {
    const char* what;
    const char* line;
    const char* word;
    const char* clickAfter;  // the click falls on the character after this text
    bool interlinear;
    bool ctrl;
    const char* expected;
  } cases[] = {
      {"into the middle of a word", "one two three four five", "two", "one two three fo", false, false,
       "one three four two five"},
      {"to a line's end", "one two\r\nthree", "three", "one two", false, false, "one two three\r\n"},
      {"behind a hash", "see \\#Ge 1:1\\ now", "now", "see \\#", false, false, "see \\#nowGe 1:1\\"},
      {"copied with Ctrl", "one two three four", "one", "one two thr", false, true, "one two three one four"},
      {"an italic span moves whole", "\\^rma\\^ \\@and\\@ said 559", "and", "\\^rma\\^ \\@and\\@ sa", true,
       false, "\\^rma\\^ said \\@and\\@ 559"},
  };
  for (const auto& c : cases) {
    // The rows share the global state, so a word left pending by a failed row must not reach the
    // next one.
    InterlinearMwpBoxMouseClear();
    MemoryBox box(QString::fromUtf8(c.line).split(QStringLiteral("\r\n")));
    ASSERT_TRUE(Pick(box, QString::fromUtf8(c.word))) << c.what;
    EXPECT_TRUE(
        Drop(box, static_cast<int32_t>(QString::fromUtf8(c.clickAfter).size()), c.interlinear, c.ctrl))
        << c.what;
    EXPECT_EQ(box.Text(), QString::fromUtf8(c.expected)) << c.what;
  }
}

// "and" is the sole word of its line, so the move empties that line and an interlinear note drops
// it. The "\&" line has text of its own and stays.
TEST_F(WordMove, EmptyInterlinearLinesDoNotSurviveAMove) {
  MemoryBox box({QStringLiteral("\\^yhy\\^ was 1961"), QStringLiteral("and"), QStringLiteral("\\&")});
  ASSERT_TRUE(Pick(box, QStringLiteral("and")));
  EXPECT_TRUE(Drop(box, static_cast<int32_t>(QStringLiteral("\\^yhy\\^ w").size()), true));
  EXPECT_EQ(box.lines_, (QStringList{QStringLiteral("\\^yhy\\^ was and 1961"), QStringLiteral("\\&")}));
}

// Offset 5 is the "w" of the pending "two": the click clears the selection and the pending word
// and returns false.
TEST_F(WordMove, ClicksThatMoveNothing) {
  const QStringList text{QStringLiteral("one two three")};
  MemoryBox box(text);
  ASSERT_TRUE(Pick(box, QStringLiteral("two")));
  EXPECT_FALSE(Drop(box, 5, false)) << "inside the pending word";
  EXPECT_EQ(box.lines_, text);
  EXPECT_EQ(box.SelLength(), 0);
  EXPECT_EQ(InterlinearSelEnd, -1);

  ASSERT_TRUE(Pick(box, QStringLiteral("one")));
  // Behind the last character the drop is accepted, yet the text stays the same, so a true result
  // is no proof of a change.
  EXPECT_TRUE(Drop(box, static_cast<int32_t>(box.Text().size()), false)) << "after the last character";
  EXPECT_EQ(box.lines_, text);

  ASSERT_TRUE(Pick(box, QStringLiteral("one")));
  // The first key reports that it ended a pending word; the second finds none. Offset 9, inside
  // "three", is then an ordinary click.
  EXPECT_TRUE(InterLinearMwpBoxKeyDown()) << "a key ends the pending word";
  EXPECT_FALSE(InterLinearMwpBoxKeyDown());
  EXPECT_FALSE(Drop(box, 9, false));
  EXPECT_EQ(box.lines_, text);

  ASSERT_TRUE(Pick(box, QStringLiteral("one")));
  InterlinearMouseDownPos = 9;
  EXPECT_FALSE(InterlinearMwpBoxMouseDown(box, TWordMoveButton::Right, false, false));
  EXPECT_EQ(InterlinearSelEnd, -1) << "a right click ends it too";
  // Only a number is picked by a click in this way; a word has to be dragged over first.
  EXPECT_FALSE(Pick(box, QString(), 9)) << "a plain click on a word picks nothing";
}

// These characters bound the word that is moved. The code signs "\", "@" and "%" and the brackets
// belong to it, while blanks, the other punctuation tested, "#" and line ends stop it.
TEST_F(WordMove, MoveCharactersAndThePlaceholder) {
  for (const QChar ch : QStringLiteral("aZ09\\@%[](){}\u201C\u201D\u00E9"))
    EXPECT_TRUE(IsMouseMoveTokenCharacter(ch)) << int(ch.unicode());
  for (const QChar ch : QStringLiteral(" ,.:;-#^~\u2014\r\n"))
    EXPECT_FALSE(IsMouseMoveTokenCharacter(ch)) << int(ch.unicode());
  // The placeholder is as long as the two-character "\@" code and is itself made of move
  // characters, so it does not end a word.
  const QString placeholder = ItalicCodePlaceholder();
  ASSERT_EQ(placeholder.size(), 2);
  EXPECT_EQ(placeholder[0], placeholder[1]);
  EXPECT_LE(placeholder[0].unicode(), 0xFF00);
  EXPECT_TRUE(IsMouseMoveTokenCharacter(placeholder[0]));
}

}  // namespace
