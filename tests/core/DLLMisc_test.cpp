/*
 * Checks the token functions, character translation and small text helpers, and where the engine
 * and Tools variants differ it runs both on the same input. Fixed tables cover the quoting rules,
 * while a random test compares the tokens with an independent split and another compares walking a
 * line with counting its tokens. The last test puts a fake engine selection in place and switches
 * modules to see the language answers change.
 */
#include "core/DLLMisc.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <random>

#include "core/IoLib.h"
#include "core/Tools.h"
#include "core/UniCode.h"
#include "tests/core/ErrorCapture.h"
#include "tests/support/FakeEngineSelection.h"

namespace {

// One call with the expected result of both variants; n counts from 1. An empty expectation stands
// for a missing token as well as for an empty quoted one.
struct TokenCase {
  const char16_t* text;
  int n;
  const char16_t* engine;  // DLLMisc Token
  const char16_t* tools;   // Tools::Token
};

// The variants differ in their separators: tab and U+200B split for the engine but not for Tools,
// which is why token 2 of the U+200B row is "b" in one and "c" in the other. A quote opens a token
// just at its start, and without a closing quote the token runs to the end of the text.
const TokenCase kTokenCases[] = {
    {u"  alpha   beta ", 1, u"alpha", u"alpha"},
    {u"  alpha   beta ", 2, u"beta", u"beta"},
    {u"  alpha   beta ", 3, u"", u""},
    {u"a \"b c\" d", 2, u"b c", u"b c"},
    {u"a \"b c\" d", 3, u"d", u"d"},
    {u"ab\"cd ef", 1, u"ab\"cd", u"ab\"cd"},  // a quote inside a token is a character
    {u"ab\"cd ef", 2, u"ef", u"ef"},
    {u"\"ab\"cd", 1, u"ab", u"ab"},  // the character behind the quote starts a token
    {u"\"ab\"cd", 2, u"cd", u"cd"},
    {u"x \"open text", 2, u"open text", u"open text"},
    {u"\"\"x", 1, u"", u""},  // an empty quoted token
    {u"\"\"x", 2, u"x", u"x"},
    {u"a\tb", 1, u"a", u"a\tb"},
    {u"a\tb", 2, u"b", u""},
    {u"a\u200Bb c", 2, u"b", u"c"},
    {u"a\r\nb", 2, u"b", u"b"},
    {u"", 1, u"", u""},
    {u"last", 1, u"last", u"last"},
    {u"last", 2, u"", u""},
};

TEST(DLLMiscToken, EngineAndToolsTokens) {
  for (const TokenCase& c : kTokenCases) {
    const QString text = QString::fromUtf16(c.text);
    EXPECT_EQ(Token(text, c.n), QString::fromUtf16(c.engine)) << text.toStdString() << " #" << c.n;
    EXPECT_EQ(Tools::Token(text, c.n), QString::fromUtf16(c.tools)) << text.toStdString() << " #" << c.n;
  }
}

// Without quotes, the tokens are exactly the pieces between runs of separators.
TEST(DLLMiscToken, AgreesWithASplitOnUnquotedText) {
  // Five of the seven characters are separators, so runs and separators at the ends come up often.
  // A quote is left out because the split knows nothing of quoting.
  const QString alphabet = QString::fromUtf16(u"ab \t\r\n\u200B");
  const QRegularExpression separators(QString::fromUtf16(u"[ \t\r\n\u200B]+"));
  // The fixed seed gives the same texts in each run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int round = 0; round < 400; ++round) {
    QString text;
    const int length = static_cast<int>(random() % 12);
    for (int i = 0; i < length; ++i) text += alphabet[static_cast<qsizetype>(random() % alphabet.size())];
    const QStringList expected = text.split(separators, Qt::SkipEmptyParts);
    // Goes one past the last token to check that the result there is empty.
    for (int n = 1; n <= expected.size() + 1; ++n) {
      const QString want = n <= expected.size() ? expected[n - 1] : QString();
      // The text is shown in hex because most of its characters would be invisible.
      ASSERT_EQ(Token(text, n), want) << ConvertStringToHex(text).toStdString() << " #" << n;
    }
  }
}

TEST(DLLMiscToken, PositionsAndIntegers) {
  EXPECT_EQ(TokenPos(QStringLiteral("x \"yz\""), 2), 4);  // after the opening quote
  EXPECT_EQ(TokenPos(QStringLiteral("  alpha"), 1), 3);
  // A missing token has position -1, as positions themselves start at 1.
  EXPECT_EQ(TokenPos(QStringLiteral("  alpha"), 2), -1);
  const QString numbers = QStringLiteral("12 x -3 +4 99999999999 \"\"");
  // -1 stands for everything that gives no int: the "x", the number too large for 32 bits, the
  // empty quoted token and the missing seventh one. A real -1 in the text could not be told from
  // these.
  const int expected[] = {12, -1, -3, 4, -1, -1, -1};
  for (int n = 1; n <= 7; ++n) EXPECT_EQ(TokenInt(numbers, n), expected[n - 1]) << n;
}

// Walking a line from a position finds the same tokens as counting them.
TEST(DLLMiscToken, WalkingFromAPositionMatchesCounting) {
  const QString line = QStringLiteral("  a bb\tccc \"q r\" d  ");
  qsizetype from = 0;
  // The loop ends at the first token that counting does not find; the check on found comes first,
  // so both ways must run out together.
  for (int n = 1;; ++n) {
    const TTokenSpan counted = FindToken(line, n);
    const TTokenSpan walked = FindToken(line, 1, TTokenSeparators::Engine, from);
    ASSERT_EQ(walked.found, counted.found) << n;
    if (!counted.found) break;
    EXPECT_EQ(walked.start, counted.start) << n;
    EXPECT_EQ(walked.length, counted.length) << n;
    // The extra one steps over the character behind the token. After "q r" that is the closing
    // quote, which would otherwise be read as the start of a new quoted token.
    from = walked.start + walked.length + 1;
  }
}

TEST(DLLMiscToken, ATokenNumberBelowOneIsAFault) {
  ErrorCapture capture;
  // The engine functions throw for a number below one, while Tools::Token returns an empty text
  // and FindToken reports nothing found.
  EXPECT_THROW(Token(QStringLiteral("a"), 0), SystemError);
  EXPECT_THROW(TokenPos(QStringLiteral("a"), -1), SystemError);
  EXPECT_EQ(Tools::Token(QStringLiteral("a"), 0), QString());
  EXPECT_FALSE(FindToken(QStringLiteral("a"), 0).found);
}

TEST(DLLMiscText, TranslateAndVerify) {
  // The second argument holds the new characters and the third the old ones, matched by position.
  EXPECT_EQ(Translate(QStringLiteral("12:5"), QStringLiteral("   "), QStringLiteral(":.#")),
            QStringLiteral("12 5"));
  // "a" is listed twice in the old characters; the first entry counts, so it becomes "x" and not
  // "y".
  EXPECT_EQ(Translate(QStringLiteral("aab"), QStringLiteral("xyz"), QStringLiteral("aab")),
            QStringLiteral("xxz"));
  {
    ErrorCapture capture;
    try {
      (void)Translate(QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("ab"));
      FAIL() << "unequal tables accepted";
    } catch (const SystemError& e) {
      // Just the beginning is compared, which leaves room for further text behind it. The message
      // quotes both tables between stars.
      EXPECT_TRUE(
          e.Message().startsWith(QStringLiteral("DllMisc:Translate - Invalid Translate Lengths *x**ab*")));
    }
  }
  // The Tools variant accepts tables of unequal length as long as the new table reaches far
  // enough.
  EXPECT_EQ(Tools::Translate(QStringLiteral("a:b"), QStringLiteral(" xyz"), QStringLiteral(":")),
            QStringLiteral("a b"));
  // The "." is at the second place of the old characters, where the new table has no entry.
  EXPECT_THROW(Tools::Translate(QStringLiteral("a."), QStringLiteral(" "), QStringLiteral(":.")),
               std::out_of_range);

  // The result is the position, from 1, of the first character outside the set; 0 means there is
  // none, as for an empty text.
  EXPECT_EQ(Verify(QStringLiteral("12a"), QStringLiteral("0123456789")), 3);
  EXPECT_EQ(Verify(QString(), QStringLiteral("0123456789")), 0);
  EXPECT_EQ(Verify(QStringLiteral("2024"), QStringLiteral("0123456789")), 0);
}

TEST(DLLMiscText, StrongsNumbers) {
  struct Case {
    int number;
    bool hebrew;
    bool valid;
  };
  // The rows sit on the borders. Greek numbers run to 5999 with gaps at 2717 and from 3203 to
  // 3302; Hebrew ones run to 8853 and do not have the gap at 2717.
  const Case cases[] = {{0, false, true},    {5999, false, true},  {6000, false, false}, {2717, false, false},
                        {3202, false, true}, {3203, false, false}, {3250, false, false}, {3302, false, false},
                        {3303, false, true}, {8853, true, true},   {8854, true, false},  {2717, true, true},
                        {-1, true, false},   {-1, false, false}};
  for (const Case& c : cases) EXPECT_EQ(ChkStrng(c.number, c.hebrew), c.valid) << c.number << " " << c.hebrew;

  // The language of a written number, for searches and links alike: 5999 is
  // still Greek.
  const std::pair<const char*, bool> written[] = {{"25", false},  {"5999", false}, {"6000", true},
                                                  {"0430", true}, {"00025", true}, {"8853", true}};
  // The text is passed next to its value because a leading zero marks Hebrew: "00025" and "25" are
  // both 25 as numbers.
  for (const auto& [text, hebrew] : written)
    EXPECT_EQ(IsHebrewStrongs(QString::fromLatin1(text), QString::fromLatin1(text).toInt()), hebrew) << text;
}

TEST(DLLMiscText, SmallHelpers) {
  EXPECT_EQ(CountCharacters(QStringLiteral("a,b,,c"), u','), 3);
  EXPECT_EQ(DeleteChar(QStringLiteral("a,b,,c"), u','), QStringLiteral("abc"));
  EXPECT_EQ(RemoveCharacters(QStringLiteral("a-b_c d"), QStringLiteral("-_ ")), QStringLiteral("abcd"));
  EXPECT_EQ(ReverseString(QStringLiteral("abc")), QStringLiteral("cba"));

  // The position counts from 1 and the new text overwrites as many characters as it has: "XY"
  // covers "c" and "d".
  EXPECT_EQ(Replace(QStringLiteral("abcdef"), QStringLiteral("XY"), 3), QStringLiteral("abXYef"));
  // Writing past the end lengthens the text; a position far beyond the end, as in the next check,
  // appends without filling the gap.
  EXPECT_EQ(Replace(QStringLiteral("abcdef"), QStringLiteral("XYZ"), 5), QStringLiteral("abcdXYZ"));
  EXPECT_EQ(Replace(QStringLiteral("ab"), QStringLiteral("X"), 9), QStringLiteral("abX"));
  // Position 0 puts the text in front and overwrites nothing.
  EXPECT_EQ(Replace(QStringLiteral("ab"), QStringLiteral("X"), 0), QStringLiteral("Xab"));

  struct Dec {
    int number;
    const char* text;
  };
  const Dec decs[] = {{7, "00007"},     {42, "00042"},     {0, "00000"},
                      {99999, "99999"}, {123456, "23456"}, {950000, "05000"}};
  for (const Dec& d : decs) EXPECT_EQ(FmtDec(d.number), QString::fromLatin1(d.text)) << d.number;
}

TEST(DLLMiscText, OldNoteReferences) {
  struct Case {
    const char* in;
    const char* out;
  };
  // A "#" up to the next "|" becomes a link: two backslashes go before the "#" and two replace the
  // "|". The doubled backslashes in these literals stand for single ones.
  const Case cases[] = {
      {"see #Gen 1:1| more", "see \\\\#Gen 1:1\\\\ more"},
      {"a #x| b #y| c", "a \\\\#x\\\\ b \\\\#y\\\\ c"},
      {"{a #x|}", "{a \\\\#x\\\\}"},
      {"#x| b", "#x| b"},            // "#" in the first place
      {"a #x b", "a #x b"},          // no "|"
      {"a | #x", "a | #x"},          // "|" first
      {"(see #x) |", "(see #x) |"},  // the opening bracket closes inside
  };
  for (const Case& c : cases)
    EXPECT_EQ(FmtMacNotes(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST(DLLMiscText, GreekAndHebrewFollowTheCurrentModule) {
  // The engine is given the addresses of these headers, so they are declared before it. Locals are
  // destroyed in reverse order, which removes the installed selection first, then the engine, then
  // the headers.
  TestSupport::CodePageHeader english(0), greek(4), hebrew(5);
  TestSupport::FakeEngineSelection engine;
  engine.Add(VSN, 0, &english);
  engine.Add(VSN, 1, &greek);
  engine.Add(VSN, 2, &hebrew);
  ScopedEngineSelection installed(&engine);
  EXPECT_FALSE(IsGreek());  // nothing selected yet
  ASSERT_TRUE(engine.SetMdsPtr(VSN, 1, 0, 1));
  EXPECT_TRUE(IsGreek());
  EXPECT_FALSE(IsHebrew());
  // The answer must follow each switch of module and not be kept from the first question.
  ASSERT_TRUE(engine.SetMdsPtr(VSN, 2, 0, 1));
  EXPECT_TRUE(IsHebrew());
  ASSERT_TRUE(engine.SetMdsPtr(VSN, 0, 0, 1));
  EXPECT_FALSE(IsGreek() || IsHebrew());
}

}  // namespace
