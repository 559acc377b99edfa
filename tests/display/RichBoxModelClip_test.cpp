// What the text control gives for the clipboard, the find and the look-ups.

#include <gtest/gtest.h>

#include "core/UniCode.h"
#include "display/MwpCntrl.h"
#include "tests/core/ErrorCapture.h"
#include "tests/display/RichBoxFixture.h"

namespace {

// Shows short RTF paragraphs in the headless control, picks tokens by their text and compares what
// the control hands out: plain and RTF copies, font words, the link or word at a caret, and find
// positions. Selections and copies act on the control's current state, so a copy takes whatever
// the last Select left.
class RichBoxClipTest : public RichBoxModelTest {
 protected:
  // Both ends are the first tokens with exactly that text, so a word that occurs twice in the
  // paragraphs shown can only be reached at its first place.
  void Select(const QString& from, const QString& to) {
    box.SimulateTextSelectionFromTokenToToken(Find(from), Find(to));
  }

  ErrorCapture capture;
};

// Two wrapping paragraphs in a 100-pixel control: "alpha beta", "gamma
// delta", "abcdefghijklmno", "pq".
const QStringList kWrapped = {QStringLiteral("alpha beta gamma delta\\par "),
                              QStringLiteral("abcdefghijklmno pq\\par ")};

// The first blank after \b0 ends the control word and the second is text. The braces are stored
// bare here, and only an RTF copy escapes them.
const QStringList kVerses = {QStringLiteral("\\b1 1\\b0  In the beginning\\par "),
                             QStringLiteral("\\b1 2\\b0  And the earth {was}\\par ")};

}  // namespace

TEST_F(RichBoxClipTest, PlainCopiesJoinWrapsWithABlankAndParagraphsWithALineBreak) {
  Show(kWrapped, 100);
  struct Case {
    const char* from;
    const char* to;
    const char* text;
  };
  const Case cases[] = {
      {"beta", "gamma", "beta gamma"},                            // the blank kept at the end of a line
      {"abcdefghijklmno", "pq", "abcdefghijklmno pq"},            // the blank dropped at the break
      {"delta", "abcdefghijklmno", "delta\r\nabcdefghijklmno "},  // up to the next text
  };
  for (const Case& c : cases) {
    Select(QString::fromUtf8(c.from), QString::fromUtf8(c.to));
    EXPECT_EQ(box.GetSelText(), QString::fromUtf8(c.text)) << c.from;
  }
  // The loop leaves the last case selected, so the clipboard must hold delta up to
  // abcdefghijklmno. Reordering the cases changes what is expected here.
  box.CopyToClipboard();
  EXPECT_EQ(capture.clipboard.text, QStringLiteral("delta\r\nabcdefghijklmno "));
  // The whole text, whatever is selected: wraps become blanks, and the last paragraph adds no line
  // break.
  EXPECT_EQ(box.GetPlainTextForClipBoard(), QStringLiteral("alpha beta gamma delta\r\nabcdefghijklmno pq"));
}

TEST_F(RichBoxClipTest, RtfCopiesCarryFontWordsAndOneParBetweenVerses) {
  Show(kVerses);
  Select(QStringLiteral("In"), QStringLiteral("beginning"));
  EXPECT_EQ(box.GetSelTextRTF(), QStringLiteral("\\f1 \\fs24 In the beginning"));

  // Crossing into the second verse takes the markers between the tokens along, so the bold verse
  // number keeps its \b1 and \b0.
  Select(QStringLiteral("beginning"), QStringLiteral("And"));
  const QString rtf = box.GetSelTextRTF();
  EXPECT_EQ(rtf, QStringLiteral("\\f1 \\fs24 beginning\\par \\b1 2\\b0  And"));
  EXPECT_EQ(rtf.count(QStringLiteral("\\par ")), 1);

  Select(QStringLiteral("earth"), QStringLiteral("{was}"));
  EXPECT_EQ(box.GetSelTextRTF(), QStringLiteral("\\f1 \\fs24 earth \\{was\\}"));

  box.CopyToClipboardRTF();
  // Show adds the header as the first line, and its opening brace is still open there. The copy is
  // therefore header, selection and one closing brace.
  EXPECT_EQ(
      capture.clipboard.rtf,
      ConvertStringToUniCodeRTF(box.Lines()[0] + QStringLiteral("\\f1 \\fs24 earth \\{was\\}}")).toLatin1());
  // A program that pastes plain text gets the words beside the RTF.
  EXPECT_TRUE(capture.clipboard.text.contains(QStringLiteral("earth {was}")))
      << capture.clipboard.text.toStdString();
}

TEST_F(RichBoxClipTest, FontWordsNameTheHeadersFontNumber) {
  Show({QStringLiteral("plain \\f2 \\i1 \\fs30 hebrew\\f1 \\i0 \\fs24 plain\\par ")});
  // Carries the font written last from call to call; -1 means none yet. The second call with the
  // same font therefore gives nothing, and going back to plain must write \i0 to switch the
  // italics off.
  int last = -1;
  const int hebrew = Token(Find(QStringLiteral("hebrew"))).font;
  const int plain = Token(0).font;
  EXPECT_EQ(box.FontControlToRTFString(last, hebrew), QStringLiteral("\\f2 \\i1 \\fs30 "));
  EXPECT_EQ(last, hebrew);
  EXPECT_EQ(box.FontControlToRTFString(last, hebrew), QString());
  EXPECT_EQ(box.FontControlToRTFString(last, plain), QStringLiteral("\\f1 \\i0 \\fs24 "));
}

TEST_F(RichBoxClipTest, HypertextAndWordsUnderTheCaret) {
  // The mark characters stand before \cf1, outside the coloured run, which is why a look-up has to
  // be asked to include them.
  const QString line = QStringLiteral("see \\cf1 {Heb. expansion}\\cf0  and ") + kVerseMark +
                       QStringLiteral("\\cf1 Ge 1:1\\cf0  or ") + QChar(0xFF44) +
                       QStringLiteral("\\cf1 #430\\cf0 \\par ");
  Show({line, QStringLiteral("\\li720 indented\\par ")});
  const auto at = [&](const QString& token) { return std::optional<TCaretPosition>(CaretOn(Find(token))); };
  struct Case {
    QString token;
    bool withMark;
    QString hypertext;
    QString word;
  };
  const QString strongs(QChar(0xFF44));
  // Hypertext is the whole coloured run, blanks included, whichever of its tokens is hit. A word
  // stops at punctuation: 1:1 gives 1, and it gets no mark because the mark belongs to Ge, the
  // run's first word.
  const Case cases[] = {
      {QStringLiteral("expansion}"), false, QStringLiteral("{Heb. expansion}"), QStringLiteral("expansion")},
      {QStringLiteral("1:1"), true, kVerseMark + QStringLiteral("Ge 1:1"), QStringLiteral("1")},
      {QStringLiteral("Ge"), false, QStringLiteral("Ge 1:1"), QStringLiteral("Ge")},
      {QStringLiteral("Ge"), true, kVerseMark + QStringLiteral("Ge 1:1"), kVerseMark + QStringLiteral("Ge")},
      {QStringLiteral("#430"), true, strongs + QStringLiteral("#430"), strongs + QStringLiteral("#430")},
      {QStringLiteral("see"), true, QStringLiteral("see"), QStringLiteral("see")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(box.GetHypertextAtCaret(at(c.token), c.withMark), c.hypertext) << c.token.toStdString();
    EXPECT_EQ(box.GetWordAtCaret(at(c.token), c.withMark), c.word) << c.token.toStdString();
  }
  // Beside the text of a line there is nothing.
  const int lineY = Token(Find(QStringLiteral("see"))).y;
  // About 40 characters of 6 pixels end near 240, so 380 is right of the text but still inside the
  // 400-pixel control.
  EXPECT_EQ(box.GetHypertextAtCaret(TCaretPosition{380, lineY, -1}, false), QString());
  EXPECT_EQ(box.GetWordAtCaret(TCaretPosition{380, lineY, -1}, false), QString());
  const int indentedY = Token(Find(QStringLiteral("indented"))).y;
  // \li720 is 720 twips, half an inch: 10 falls in the indent and 60 on the word.
  EXPECT_EQ(box.GetWordAtCaret(TCaretPosition{10, indentedY, -1}, false), QString());
  EXPECT_EQ(box.GetWordAtCaret(TCaretPosition{60, indentedY, -1}, false), QStringLiteral("indented"));
  // The mouse caret is the one the pointer left.
  box.HookMouseMove(QStringLiteral("test"), 0, *at(QStringLiteral("expansion}")));
  EXPECT_EQ(box.GetHypertextAtMousePointer(false), QStringLiteral("{Heb. expansion}"));
  EXPECT_EQ(box.GetWordAtMousePointer(false), QStringLiteral("expansion"));
}

TEST_F(RichBoxClipTest, FindIgnoresCaseAndMarkers) {
  Show(kVerses);
  const int beginning = Token(Find(QStringLiteral("beginning"))).textPosition;
  EXPECT_EQ(box.FindText(QStringLiteral("BEGINNING"), 0), beginning);
  // Find only gives the first such token. The second is located from earth, less 4 for "the" and
  // its blank.
  const int firstThe = Token(Find(QStringLiteral("the"))).textPosition;
  EXPECT_EQ(box.FindText(QStringLiteral("the"), 0), firstThe);
  // The next one is in the next paragraph, past its markers.
  EXPECT_EQ(box.FindText(QStringLiteral("the"), firstThe + 1),
            Token(Find(QStringLiteral("earth"))).textPosition - 4);
  EXPECT_EQ(box.FindText(QStringLiteral("nowhere"), 0), -1);
  // The search includes its start position and does not wrap round, so starting one past the only
  // match finds nothing.
  EXPECT_EQ(box.FindText(QStringLiteral("beginning"), beginning + 1), -1);
}
