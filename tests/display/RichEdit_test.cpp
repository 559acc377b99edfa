// The edit-control answers the text control gives screen readers.

#include "display/RichEdit.h"

#include <gtest/gtest.h>
#include <QtEndian>

#include "tests/core/ErrorCapture.h"
#include "tests/display/RichBoxFixture.h"

namespace {

// Sends edit-control messages to RichEditWndProc and checks both the number returned and the
// fields filled in the TEditMessage. SetUp turns screen reader mode on, shows two paragraphs that
// wrap to four lines and runs the focus hook; without the mode or the hook the memo's answer
// passed in comes back, apart from the text length. Two ways of counting meet here: the control's
// positions give a paragraph break no place, while the text handed to readers has CR LF there, and
// ReaderText maps one onto the other.
class RichEditTest : public RichBoxModelTest {
 protected:
  void SetUp() override {
    RichBoxModelTest::SetUp();
    SetScreenReader(true);
    // Two paragraphs in a 100-pixel control: lines "alpha beta ", "gamma
    // delta", "abcdefghijklmno", "pq".
    Show({QStringLiteral("alpha beta gamma delta\\par "),
          QStringLiteral("\\i1 abcdefghijklmno\\i0  pq\\par ")},
         100);
    box.HookRichBoxSetFocus(QStringLiteral("test"));
  }

  // memoAnswer is what comes back when the control leaves a message to the memo, so 77 in a result
  // means "not answered here". The message goes by reference because text, selection and structure
  // are returned in it.
  intptr_t Send(TEditMessage& m, intptr_t memoAnswer = 77) { return RichEditWndProc(&box, m, memoAnswer); }
  // For messages whose answer is the number alone; whatever is filled in the local message is
  // lost.
  intptr_t Send(unsigned message, intptr_t wParam = 0, intptr_t lParam = 0) {
    TEditMessage m;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    return Send(m);
  }

  ErrorCapture capture;
};

}  // namespace

TEST_F(RichEditTest, OutsideScreenReaderModeTheChildKeepsTheMemosAnswers) {
  SetScreenReader(false);
  // The exception in this mode: the length is answered with 1, neither the memo's 77 nor the real
  // length.
  EXPECT_EQ(Send(Platform::kWmGetTextLength), 1);
  EXPECT_EQ(Send(Platform::kEmGetSel), 77);
  TEditMessage text;
  text.message = Platform::kWmGetText;
  text.capacity = 100;
  EXPECT_EQ(Send(text), 77);
  EXPECT_TRUE(text.text.isEmpty());
  // A control that never had the focus does not answer either.
  SetScreenReader(true);
  FixedMetrics otherMetrics;
  RecordingView otherView;
  TRichBoxModel other(otherMetrics, otherView);
  text.message = Platform::kEmGetSel;
  EXPECT_EQ(RichEditWndProc(&other, text, 5), 5);
  EXPECT_EQ(RichEditWndProc(nullptr, text, 5), 5);
}

TEST_F(RichEditTest, SetSelAndGetSel) {
  // The ends may come in reverse order: 7 and 3 select positions 3 to 6, the four characters "ha
  // b" of "alpha beta".
  EXPECT_EQ(Send(Platform::kEmSetSel, 7, 3), 0);
  EXPECT_EQ(box.GetSelStart(), 3);
  EXPECT_EQ(box.SelLengthVariable(), 4);
  EXPECT_EQ(box.GetSelText(), QStringLiteral("ha b"));
  box.SetSelStart(3);
  TEditMessage m;
  m.message = Platform::kEmGetSel;
  const intptr_t packed = Send(m);
  EXPECT_EQ(m.end - m.start, 4);
  // Start sits in the low 16 bits and end above them: a selection from 3 to 7 would give 7 * 65536
  // + 3 = 458755.
  EXPECT_EQ(packed, m.start | m.end << 16);

  Send(Platform::kEmSetSel, 0, -1);
  EXPECT_EQ(box.SelLengthVariable(), box.TextLength());
  Send(Platform::kEmSetSel, 5, 0x7FFFFFFF);  // past the end: to the end
  EXPECT_EQ(box.GetSelStart() + box.SelLengthVariable(), box.TextLength());
  // A start of -1 drops the selection, whereas -1 as the end, above, selects up to the end of the
  // text.
  Send(Platform::kEmSetSel, -1, 0);
  EXPECT_EQ(box.SelLengthVariable(), 0);
}

TEST_F(RichEditTest, LinesAreDisplayLines) {
  struct Case {
    int line;
    int capacity;
    intptr_t answer;
    const char* text;
  };
  // Lines count from 0 and the answer is the number of characters copied. The space between
  // "abcdefghijklmno" and "pq" is part of the whole text but of neither line.
  const Case cases[] = {
      {0, 100, 11, "alpha beta "},
      {1, 100, 11, "gamma delta"},
      {2, 100, 15, "abcdefghijklmno"},
      {3, 100, 2, "pq"},
      {1, 6, 5, "gamma"},  // cut to the buffer, one place for the 0
      {1, 0, -1, ""},      // no room at all
  };
  for (const Case& c : cases) {
    TEditMessage m;
    m.message = Platform::kEmGetLine;
    m.wParam = c.line;
    m.capacity = c.capacity;
    EXPECT_EQ(Send(m), c.answer) << c.line;
    EXPECT_EQ(m.text, QString::fromUtf8(c.text)) << c.line;
  }
  EXPECT_EQ(box.SelLengthVariable(), 0) << "reading a line selects nothing";

  const int gamma = box.LineNumberToSelStart(1);
  EXPECT_EQ(Send(Platform::kEmLineFromChar, gamma + 3), 1);
  EXPECT_EQ(Send(Platform::kEmLineIndex, 2), gamma + 11);
  // The argument is a position, not a line number. At the very end of the text the answer is 0,
  // although the last line holds "pq".
  EXPECT_EQ(Send(Platform::kEmLineLength, gamma + 3), 11);
  EXPECT_EQ(Send(Platform::kEmLineLength, box.TextLength()), 0);
  // -1: what is left of the selection start's line after the selection.
  Send(Platform::kEmSetSel, gamma, gamma + 5);
  // Of the 11 characters in "gamma delta" five are selected, which leaves the six of " delta".
  EXPECT_EQ(Send(Platform::kEmLineLength, -1), 6);
}

TEST_F(RichEditTest, TheWholeTextAndItsLength) {
  const QString whole = QStringLiteral("alpha beta gamma delta\r\nabcdefghijklmno pq");
  TEditMessage m;
  m.message = Platform::kWmGetText;
  m.capacity = 1000;
  EXPECT_EQ(Send(m), whole.size());
  EXPECT_EQ(m.text, whole);
  // The length is that of the text, so a reader's buffer holds all of it.
  EXPECT_EQ(Send(Platform::kWmGetTextLength), whole.size());
  m.capacity = 6;
  EXPECT_EQ(Send(m), 5);
  EXPECT_EQ(m.text, QStringLiteral("alpha"));
  // Without room this message answers 0, unlike EM_GETLINE, which answers -1.
  m.capacity = 0;
  EXPECT_EQ(Send(m), 0);

  // The reader's offsets and the control's positions map onto each other.
  const TReaderText reader = ReaderText(box);
  EXPECT_EQ(reader.text, whole);
  // In the reader's text "pq" is at offset 40 of 42: 22 characters, two for CR LF, then 15 letters
  // and a space.
  const int pq = box.TextLength() - 2;
  EXPECT_EQ(reader.text.mid(reader.OffsetOf(pq), 2), QStringLiteral("pq"));
  EXPECT_EQ(reader.PositionOf(reader.OffsetOf(pq)), pq);
  EXPECT_EQ(reader.PositionOf(23), reader.PositionOf(22)) << "the line break belongs to no position";
}

TEST_F(RichEditTest, CharacterFormatFillsExactlyTheCallersRecord) {
  for (const int size : {EditCharFormat::kSize, EditCharFormat::kShortSize}) {
    // The caller announces the record's size in its first four bytes. The 0x55 filling and the
    // eight spare bytes make a write past that size show up.
    QByteArray record(EditCharFormat::kSize + 8, '\x55');
    qToLittleEndian<uint32_t>(static_cast<uint32_t>(size), record.data());
    // The token at the selection start: the italic one.
    box.SetSelStartVariable(box.LineNumberToSelStart(2));
    TEditMessage m;
    m.message = Platform::kEmGetCharFormat;
    m.wParam = 1;
    m.structure = record;
    EXPECT_EQ(static_cast<uint32_t>(Send(m)), EditCharFormat::kAnsweredMask);
    const QByteArray& out = m.structure;
    EXPECT_EQ(qFromLittleEndian<uint32_t>(out.constData() + EditCharFormat::kCbSize), 116u);
    EXPECT_EQ(qFromLittleEndian<uint32_t>(out.constData() + EditCharFormat::kEffects), 2u);
    EXPECT_EQ(qFromLittleEndian<uint32_t>(out.constData() + EditCharFormat::kHeight), 12u);
    EXPECT_EQ(
        QString::fromUtf16(reinterpret_cast<const char16_t*>(out.constData() + EditCharFormat::kFaceName), 9),
        QStringLiteral("Test Sans"));
    // Nothing beyond the record the caller announced.
    EXPECT_EQ(out.mid(size), QByteArray(EditCharFormat::kSize + 8 - size, '\x55')) << size;
  }
  // The record claims 116 bytes but only 40 are there: the answer is 0 and the bytes stay as they
  // were.
  TEditMessage tooShort;
  tooShort.message = Platform::kEmGetCharFormat;
  tooShort.structure = QByteArray(40, '\0');
  qToLittleEndian<uint32_t>(116u, tooShort.structure.data());
  EXPECT_EQ(Send(tooShort), 0);
  EXPECT_EQ(tooShort.structure, [] {
    QByteArray unchanged(40, '\0');
    qToLittleEndian<uint32_t>(116u, unchanged.data());
    return unchanged;
  }());
  EXPECT_EQ(Send(Platform::kEmGetParaFormat), 0);
}

TEST_F(RichEditTest, PositionsAndPoints) {
  // "gamma " is six characters long, so "delta" starts six positions into the line.
  const int delta = box.LineNumberToSelStart(1) + 6;
  const uint32_t packed = static_cast<uint32_t>(Send(Platform::kEmPosFromChar, delta + 2));
  EXPECT_EQ(packed & 0xFFFF, 48u);          // "de" before it, 6 pixels each
  EXPECT_EQ(packed >> 16, 16u + 16u / 4u);  // the second line, a quarter down
  EXPECT_EQ(box.Caret().x, 48) << "the caret moves to the character";
  EXPECT_EQ(box.CaretToSelStartAbsolute(box.Caret()), delta + 2);
  // An address where a position should be is refused.
  EXPECT_EQ(Send(Platform::kEmPosFromChar, 0x100000), 0);
  EXPECT_EQ(box.Caret().x, 48);

  TEditMessage m;
  m.message = Platform::kEmCharFromPos;
  // At 6 pixels a character x=50 falls in column 8 (48 to 53), and y=20 is in the second line,
  // which starts at 16: the same character as above.
  m.point = QPoint(50, 20);
  EXPECT_EQ(Send(m), delta + 2);
  m.point = QPoint(500, 20);  // outside: logged, and the origin answers
  EXPECT_EQ(Send(m), 0);
  // Stops the test here if nothing was logged, because last() must not be called on an empty list.
  ASSERT_FALSE(capture.LogLines().isEmpty());
  EXPECT_TRUE(capture.LogLines().last().contains(
      QStringLiteral("!!RichBox.EM_CHARFROMPOS: Invalid Caret X=500 Y=20")));

  box.SetSelStartVariable(delta);
  EXPECT_EQ(Send(Platform::kEmScrollCaretRich), 0);
  EXPECT_EQ(box.GetSelStart(), delta);
  EXPECT_TRUE(IsEditControlMessage(Platform::kEmScrollCaretRich));
  EXPECT_FALSE(IsEditControlMessage(Platform::kEmScrollCaret));
}
