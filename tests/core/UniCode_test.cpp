/*
 * Pins the text routines down by example: character classes and case, collation, typography in
 * both directions, RTF escapes, small parsers, length-limited byte strings and text tables. Many
 * tests walk a local table that pairs an input with its expected result, so a new rule usually
 * means a new row. Where two routines undo each other, the tests also run them back to back and
 * name what does not survive the trip. The tests share two small helpers and one constant table,
 * which is copied before a routine edits it.
 */
#include "core/UniCode.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "core/IoLib.h"
#include "tests/core/ErrorCapture.h"

namespace {

// Reads up to the terminating null, so a text that contains U+0000 can't be passed through here.
QString U(const char16_t* text) {
  return QString::fromUtf16(text);
}
// Puts the code units in front of the text, so that a failure tells a no-break space from a plain
// one or a curly quote from a straight one. "A" prints as " 0041 [A]".
std::string Show(const QString& text) {
  return ConvertStringToHex(text).toStdString() + " [" + text.toStdString() + "]";
}

// ---- Character classes and case ---------------------------------------------

TEST(UniCodeClasses, ClassTableFollowsTheCategoriesAndTheProgramsOwnRules) {
  struct Case {
    char16_t ch;
    uint8_t cls;
  };
  // The class is not simply the Unicode category. '#' and '&' are punctuation but count as upper
  // case, which makes '#' a token character below. The Arabic-Indic digit is chLower rather than
  // chNumber, in line with IsNumber refusing such digits.
  const Case cases[] = {
      {u'A', chUpper},
      {u'a', chLower},
      {u'0', chNumber},
      {u'9', chNumber},
      {u'#', chUpper},
      {u'&', chUpper},
      {u'_', chOther},
      {u' ', chOther},
      {0x00B5, chLower},  // micro sign keeps its
                          // class
      {0x00B2, chLower},  // superscript two
      {0x00BD, chOther},  // one half splits words
      {0x00BC, chOther},
      {0x00BE, chOther},
      {0x00A0, chOther},
      {0x00AB, chOther},  // no-break space,
                          // guillemet
      {0x00E9, chLower},
      {0x00C9, chUpper},
      {0x05D0, chUpper},  // Hebrew letter (other letter)
      {0x0301, chLower},  // combining acute
      {0x0660, chLower},  // Arabic-Indic digit zero
      {0x01C5, chUpper},  // title case
      {0x2019, chOther},
      {0x2014, chOther},
      {0xA78C, chLower},
      {0xFF21, chOther},  // full-width letters are
                          // "other"
      {0xFF40, chOther},
      {0xFF44, chOther},  // display markers
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsCharacterType(QChar(c.ch)), c.cls) << std::hex << int(c.ch);
  }
  // The predicates follow the classes: a digit is alphanumeric but not alphabetic. U+0085 lies
  // among the C1 controls (U+0080 to U+009F) and is invalid; U+00A0 is the first code after them
  // and is valid.
  EXPECT_TRUE(IsTokenCharacter(QChar(u'#')));
  EXPECT_FALSE(IsTokenCharacter(QChar(u'_')));
  EXPECT_TRUE(IsAlpha(QChar(0x00E9)));
  EXPECT_FALSE(IsAlpha(QChar(u'5')));
  EXPECT_TRUE(IsAlphaNumeric(QChar(u'5')));
  EXPECT_FALSE(IsUnicodeValid(QChar(0x0085)));
  EXPECT_TRUE(IsUnicodeValid(QChar(0x00A0)));
}

TEST(UniCodeClasses, CaseTablesLeaveLatin1SignsAndMarkersAlone) {
  struct Case {
    char16_t ch, upper, lower;
  };
  // The title case letter U+01C5 differs from both of its mappings, so it catches a routine that
  // returns its input. U+FF41 stays put while U+FF45 maps to U+FF25, which pins that the marker
  // codes are cut out of the full-width letters.
  const Case cases[] = {
      {u'a', u'A', u'a'},       {0x00E9, 0x00C9, 0x00E9},
      {0x00C9, 0x00C9, 0x00E9}, {0x00B5, 0x00B5, 0x00B5},  // micro sign would become Greek capital mu
      {0x00DF, 0x00DF, 0x00DF},                            // sharp s has no simple upper case
      {0x03B1, 0x0391, 0x03B1}, {0x01C5, 0x01C4, 0x01C6},
      {0xFF41, 0xFF41, 0xFF41},  // a display marker, not a full-width letter
      {0xFF45, 0xFF25, 0xFF45}, {u'#', u'#', u'#'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToUpper(QChar(c.ch)).unicode(), c.upper) << std::hex << int(c.ch);
    EXPECT_EQ(ToLower(QChar(c.ch)).unicode(), c.lower) << std::hex << int(c.ch);
  }
  // Whole strings follow the same mapping character by character. The sharp s stays single, where
  // QString::toUpper would write "SS" and change the length.
  EXPECT_EQ(ToUpper(U(u"stra\u00DFe \u00B5m \u00e9t\u00e9")), U(u"STRA\u00DFE \u00B5M \u00C9T\u00C9"));
  EXPECT_EQ(ToLower(QStringLiteral("ABC#")), QStringLiteral("abc#"));
}

TEST(UniCodeClasses, StringPredicates) {
  // The result is the union of the class bits of the characters. "Abc1" holds upper, lower and
  // number, together 7, and "a-" adds chOther to chLower. An empty string gives chOther, not 0.
  EXPECT_EQ(GetTokenType(QStringLiteral("Abc1")), 7);
  EXPECT_EQ(GetTokenType(QString()), chOther);
  EXPECT_EQ(GetTokenType(QStringLiteral("a-")), chLower | chOther);
  // The empty string gets a different answer from each predicate: true from IsLower and
  // IsHexString, false from IsUpper and IsNumber. A caller for whom empty matters has to test for
  // it first.
  EXPECT_TRUE(IsLower(QString()));
  EXPECT_FALSE(IsUpper(QString()));
  EXPECT_TRUE(IsUpper(QStringLiteral("ABC")));
  EXPECT_FALSE(IsUpper(QStringLiteral("AbC")));
  EXPECT_FALSE(IsNumber(QString()));
  EXPECT_TRUE(IsNumber(QStringLiteral("0123")));
  EXPECT_FALSE(IsNumber(U(u"\u0661\u0662")));
  EXPECT_TRUE(IsHexString(QString()));
  EXPECT_TRUE(IsHexString(QStringLiteral("09afAF")));
  EXPECT_FALSE(IsHexString(QStringLiteral("0x1")));
  // What counts here is a character beyond ASCII: two of the three in this text. For a list, one
  // such string is enough, and "~" (0x7E) is still plain.
  EXPECT_EQ(UnicodeCount(U(u"a\u00e9\u03b1")), 2);
  EXPECT_TRUE(IsUnicode(QStringList{QStringLiteral("a"), U(u"\u00e9")}));
  EXPECT_FALSE(IsUnicode(QStringList{QStringLiteral("a"), QStringLiteral("~")}));

  struct Numeric {
    const char* text;
    bool numeric;
  };
  // A leading minus is accepted but a leading plus is not, and a sign needs digits after it. The
  // last row is all digits yet refused for its size: about 1e20, more than 64 bits hold. So false
  // does not prove that the text has a stray character.
  const Numeric numerics[] = {{"123", true},  {"-5", true},   {"", false},
                              {"1 2", false}, {"5-", false},  {"-", false},
                              {"+5", false},  {"12a", false}, {"99999999999999999999", false}};
  for (const Numeric& n : numerics) EXPECT_EQ(IsNumeric(QString::fromLatin1(n.text)), n.numeric) << n.text;
}

TEST(UniCodeClasses, CharacterTypeToStringNamesClassAndCategory) {
  // The class comes first and the Unicode category follows in brackets. '#' shows why both are
  // given: the two disagree.
  EXPECT_EQ(CharacterTypeToString(QChar(u'A')), QStringLiteral("Upper (ucUppercaseLetter)"));
  EXPECT_EQ(CharacterTypeToString(QChar(u'7')), QStringLiteral("Number (ucDecimalNumber)"));
  EXPECT_EQ(CharacterTypeToString(QChar(u'#')), QStringLiteral("Upper (ucOtherPunctuation)"));
  EXPECT_EQ(CharacterTypeToString(QChar(u'\t')), QStringLiteral("Other (ucControl)"));
}

// The collation is pinned; these orders hold on every machine.
TEST(UniCodeCompare, PinnedCollation) {
  // Comparing code points would reverse the first two results, since 'B' (66) and 'Z' (90) both
  // come before 'a' (97). SysCompareText ignores case but not accents, and the accented e sorts
  // between "e" and "f".
  EXPECT_LT(SysCompareText(QStringLiteral("apple"), QStringLiteral("Banana")), 0);
  EXPECT_GT(SysCompareText(QStringLiteral("Zebra"), QStringLiteral("apple")), 0);
  EXPECT_EQ(SysCompareText(QStringLiteral("ABC"), QStringLiteral("abc")), 0);
  // Case only breaks a tie between equal letters: "a" sorts before "A", yet "A" still sorts before
  // "b".
  EXPECT_LT(SysCompareStr(QStringLiteral("a"), QStringLiteral("A")), 0);  // lower case first
  EXPECT_LT(SysCompareStr(QStringLiteral("A"), QStringLiteral("b")), 0);  // then the letter
  EXPECT_LT(SysCompareStr(QStringLiteral("9"), QStringLiteral("a")), 0);
  EXPECT_NE(SysCompareText(U(u"\u00e9"), QStringLiteral("e")), 0);  // accents count
  EXPECT_LT(SysCompareText(QStringLiteral("e"), U(u"\u00e9")), 0);
  EXPECT_LT(SysCompareText(U(u"\u00e9"), QStringLiteral("f")), 0);
  EXPECT_TRUE(SysSameText(QStringLiteral("Genesis"), QStringLiteral("GENESIS")));
  EXPECT_FALSE(SysSameStr(QStringLiteral("Genesis"), QStringLiteral("GENESIS")));
  EXPECT_TRUE(SysSameStr(QStringLiteral("Genesis"), QStringLiteral("Genesis")));
}

TEST(UniCodeClasses, StringSizes) {
  // An empty string has no first character to point at, so the call throws instead of returning a
  // pointer.
  EXPECT_THROW((void)Address(QString()), std::out_of_range);
  const QString text = QStringLiteral("ab");
  EXPECT_EQ(*Address(text), QChar(u'a'));
  // Sizes are in bytes: two UTF-16 characters make 4, while two bytes of a QByteArray make 2.
  // Going the other way, 7 bytes hold only 3 whole characters, and the odd byte gets no room.
  EXPECT_EQ(SizeOfString(text), 4);
  EXPECT_EQ(SizeOfString(QByteArray("ab")), 2);
  QString buffer;
  SetUnicodeStringToReadSize(buffer, 7);
  EXPECT_EQ(buffer.size(), 3);
}

// ---- Typography in and out -------------------------------------------------------

TEST(UniCodeConversions, TypewriterTextGetsTypography) {
  struct Case {
    const char16_t* in;
    const char16_t* out;
  };
  // Context decides many rows. "!!" keeps only the "--" right behind it, so a later "b--c" on the
  // same line still becomes a dash. After a closing quote, a full stop or comma moves inside,
  // while a colon or semicolon before the quote moves outside, except in the code "\;". Guillemets
  // made from "<<" and ">>" around a word also get "\!" on their outer sides. Codes 0x80 to 0x9F
  // are read as Windows-1252, but 0x96 and a real en dash both end as a plain hyphen.
  const Case cases[] = {
      {u"a--b", u"a\u2014b"},
      {u"a !!--b", u"a !!--b"},  // kept as typed, "!!" included
      {u"a !!-- b--c", u"a !!-- b\u2014c"},
      {u"don't", u"don\u2019t"},
      {u"a\tb", u"a b"},
      {u"wait...", u"wait\u2026"},
      {u"``Go,'' he said", u"\u201CGo,\u201D he said"},
      {u"``Go''.", u"\u201CGo.\u201D"},
      {u"It is 'so'", u"It is \u2018so\u2019"},
      {u" '''a", u" \u201C\u2018a"},
      {u"\"a\",", u"\"a,\""},
      {u"# 12", u"#12"},
      {u"say:\"", u"say\":"},
      {u"x;\"", u"x\";"},
      {u"x\\;\"", u"x\\;\""},  // the markup code stays
      {u"<<Moses>>", u"\\!\u00ABMoses\u00BB\\!"},
      {u"a >> b", u"a >> b"},  // a free-standing >> stays
      {u"\u0093q\u0094 \u0096 \u2013", u"\u201Cq\u201D - -"},
      {u"\u0080 \u0081", u"\u20AC \u0081"},
      // Lines with nothing to change, and one changing character in lines
      // that are otherwise left alone.
      {u"VL=31102", u"VL=31102"},
      {u"", u""},
      {u"NotePtr=KJV", u"NotePtr=KJV"},
      {u"VL=1\t", u"VL=1 "},
      {u"x`y", u"x\u2018y"},
      {u"1\u20132", u"1-2"},
      {u"VL\u0085", u"VL\u2026"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExtendedAnsiToUnicode(U(c.in)), U(c.out)) << Show(U(c.in));
  }
  // The list form gives one result for each string, in the same order.
  EXPECT_EQ(ExtendedAnsiToUnicode(QStringList{QStringLiteral("a--b"), QStringLiteral("c")}),
            (QStringList{U(u"a\u2014b"), QStringLiteral("c")}));
}

TEST(UniCodeConversions, TypographyBackToTypewriterText) {
  struct Case {
    const char16_t* in;
    const char16_t* out;
  };
  // Curly double quotes come back as two graves or two apostrophes, not as a straight quote. The
  // result need not be ASCII, since Greek and Latin-1 letters pass through. U+0081 is dropped here
  // although the opposite routine keeps it, so the two are not exact inverses.
  const Case cases[] = {
      {u"a\u2014b", u"a--b"},      {u"\u201CGo\u201D", u"``Go''"},     {u"\u2018so\u2019", u"`so'"},
      {u"wait\u2026", u"wait..."}, {u"\u03b1\u00e9", u"\u03b1\u00e9"},  // Greek and Latin-1 stay
      {u"a\u0081b", u"ab"},                                             // C1 controls are dropped
  };
  for (const Case& c : cases) EXPECT_EQ(UnicodeToExtentedAnsi(U(c.in)), U(c.out)) << Show(U(c.in));
}

// Every byte that the low character table leaves as itself, and the apostrophe
// and grave that come back from their curly forms, survive the trip to
// Unicode and back; the C1 codes come back as typewriter text or not at all.
TEST(UniCodeConversions, ExtendedAnsiBytesRoundTrip) {
  // Each code travels alone in a one-character string, so rules that need a neighbour, such as the
  // one that joins "# 12", can't take part.
  for (int code = 0; code < 256; ++code) {
    const QString byte(QChar(static_cast<char16_t>(code)));
    const QString there = ExtendedAnsiToUnicode(byte);
    const QString back = UnicodeToExtentedAnsi(there);
    // The tab already becomes a space on the way in, and nothing can bring it back.
    if (code == 9) {
      EXPECT_EQ(back, QStringLiteral(" "));
    } else if (code < 128 || code >= 160) {
      EXPECT_EQ(back, byte) << code;
    } else {
      // An empty result passes as well, since there is then no character to check.
      for (QChar ch : back) EXPECT_TRUE(IsUnicodeValid(ch)) << code;
    }
  }
  // The path of 0x85 is the ellipsis U+2026 and then three dots. 0x97 goes by way of the em dash
  // to "--", but 150 (0x96) became a plain hyphen on the way in and so returns as one.
  EXPECT_EQ(UnicodeToExtentedAnsi(ExtendedAnsiToUnicode(QString(QChar(0x85)))), QStringLiteral("..."));
  EXPECT_EQ(UnicodeToExtentedAnsi(ExtendedAnsiToUnicode(QString(QChar(0x93)))), QStringLiteral("``"));
  EXPECT_EQ(UnicodeToExtentedAnsi(ExtendedAnsiToUnicode(QString(QChar(0x97)))), QStringLiteral("--"));
  EXPECT_EQ(UnicodeToExtentedAnsi(ExtendedAnsiToUnicode(QString(QChar(150)))), QStringLiteral("-"));
}

TEST(UniCodeConversions, SystemCodePageRoundTripsEveryByte) {
  // The array may start uninitialized because the next line writes all 256 bytes.
  QByteArray all(256, Qt::Uninitialized);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
  const QString text = SystemCodePageToUnicode(all);
  EXPECT_EQ(text[0x80], QChar(0x20AC));
  EXPECT_EQ(text[0x96], QChar(0x2013));  // the code page's en dash, not the typewriter hyphen
  EXPECT_EQ(text[0x81], QChar(0x0081));
  // The trip is exact in this direction because even the unassigned byte 0x81 has a character of
  // its own, U+0081. From Unicode it loses text: alpha is not in the code page and turns into "?".
  EXPECT_EQ(UnicodeToSystemCodePage(text), all);
  EXPECT_EQ(UnicodeToSystemCodePage(U(u"\u03b1")), QByteArray("?"));
  EXPECT_EQ(ShortStringToUnicode("caf\xe9 \x80"), U(u"caf\u00e9 \u20AC"));
}

TEST(UniCodeConversions, DosText) {
  struct Case {
    const char* in;
    const char16_t* out;
  };
  // fromLatin1 gives each DOS byte the character of the same number, which is the form the routine
  // expects: byte 0x82 arrives as U+0082 and leaves as an accented e. The "a--b" row shows that
  // typography is applied too.
  const Case cases[] = {
      {"\x82t\x82", u"\u00e9t\u00e9"}, {"\x14", u"\u00B6"},           {"\xe1", u"\u00DF"}, {"a\xff", u"a "},
      {"a--b", u"a\u2014b"},           {"\xae\xaf", u"\u00AB\u00BB"},
  };
  for (const Case& c : cases) EXPECT_EQ(ConvertAsciiToUnicode(QString::fromLatin1(c.in)), U(c.out)) << c.in;
  // ASCII codes keep their number; 156, the pound sign in the DOS table, becomes 163.
  EXPECT_EQ(DosToAnsi(65), 65);
  EXPECT_EQ(DosToAnsi(156), 163);
}

TEST(UniCodeConversions, CompiledQuotationTokens) {
  struct Case {
    const char16_t* in;
    const char16_t* out;
  };
  // The lead tells the direction of the quote and stays in the result: two spaces mean closing, a
  // space and a hyphen mean opening. After the opening lead even an apostrophe turns into an
  // opening quote. With a single space, neighbouring characters decide again. In " ---" the first
  // hyphen belongs to the lead, and only the other two join into a dash.
  const Case cases[] = {
      {u"  ''", u"  \u201D"},                                  // closing quotation token
      {u"  '", u"  \u2019"},        {u" -``", u" -\u201C"},    // opening quotation token
      {u" -`'", u" -\u2018\u2018"}, {u" -!!``", u" -\u201C"},  // the "!!" is removed
      {u" ''", u" \u2018\u2019"},                              // neither lead: plain typography
      {u"don't", u"don\u2019t"},    {u"a--", u"a\u2014"},     {u" --", u" --"},
      {u" ---", u" -\u2014"},  // a hyphen leading the word after stays one
  };
  for (const Case& c : cases) EXPECT_EQ(ConvertCompiledTokenToUnicode(U(c.in)), U(c.out)) << Show(U(c.in));
}

TEST(UniCodeConversions, PunctuationSpaces) {
  struct Case {
    const char16_t* in;
    const char16_t* out;
  };
  // Rows that already have their no-break spaces come back unchanged, so a second pass does not
  // widen the text. An ordinary space does not count as one: "a " before a dash still gets a
  // no-break space added. A run of dashes is spaced only at its two ends.
  const Case cases[] = {
      {u"\u00ABAb\u00BB", u"\u00AB\u00A0Ab\u00A0\u00BB"},
      {u"\u00AB\u00A0Ab\u00A0\u00BB", u"\u00AB\u00A0Ab\u00A0\u00BB"},
      {u"a\u2014b", u"a\u00A0\u2014\u00A0b"},
      {u"a\u00A0\u2014\u00A0b", u"a\u00A0\u2014\u00A0b"},
      {u"a \u2014b", u"a \u00A0\u2014\u00A0b"},
      {u"a\u00A0\u2014b", u"a\u00A0\u2014\u00A0b"},  // doubled space joined
      {u"a\u2014\u2014b", u"a\u00A0\u2014\u2014\u00A0b"},
      {u"a\u2014\u2014\u2014b", u"a\u00A0\u2014\u2014\u2014\u00A0b"},
      {u"a\u2026", u"a\u00A0\u2026\u00A0"},
      {u"\u2019\u201D", u"\u2019\u00A0\u201D"},
      {u"\u201C\u2018", u"\u201C\u00A0\u2018"},
      {u"plain", u"plain"},
  };
  for (const Case& c : cases) EXPECT_EQ(UnicodeInsertPunctuationSpaces(U(c.in)), U(c.out)) << Show(U(c.in));
}

TEST(UniCodeConversions, NestedQuotes) {
  struct Case {
    QStringList in;
    bool result;
    int count;
    QStringList out;
  };
  // Straight quotes inside a curly pair become curly single ones. The count is of pairs, not of
  // characters or lines: the third case opens in one string and closes in the next and still
  // counts 1. If any quote lacks its partner, the answer is false and the list stays as it was.
  const Case cases[] = {
      {{U(u"\u201C\"Go,\" he said.\u201D")}, true, 1, {U(u"\u201C\u2018Go,\u2019 he said.\u201D")}},
      {{U(u"\u201CHe said \"go.\"\u201D")}, true, 1, {U(u"\u201CHe said \u2018go.\u2019\u201D")}},
      {{U(u"\u201C\"Go,"), U(u"he said.\"\u201D")},
       true,
       1,
       {U(u"\u201C\u2018Go,"), U(u"he said.\u2019\u201D")}},
      {{U(u"\u201Ca\u201D")}, true, 0, {U(u"\u201Ca\u201D")}},           // nothing to do
      {{U(u"\u201Ca \"b\"")}, false, 0, {U(u"\u201Ca \"b\"")}},          // unbalanced
      {{U(u"\u201C\"abc\u201D")}, false, 0, {U(u"\u201C\"abc\u201D")}},  // no partner: unchanged
  };
  for (const Case& c : cases) {
    // UnicodeQuotes edits its argument in place, so each case works on a copy.
    QStringList list = c.in;
    int count = 0;
    EXPECT_EQ(UnicodeQuotes(list, count), c.result) << Show(c.in.join('|'));
    EXPECT_EQ(count, c.count) << Show(c.in.join('|'));
    EXPECT_EQ(list, c.out) << Show(c.in.join('|'));
  }
}

TEST(UniCodeConversions, DeleteQuotes) {
  // Curly quotes vanish, while the em dash, bullet, hyphen and straight quote each become a space.
  // That is where the three spaces at the end come from, and why positions in the result don't
  // match those in the input.
  EXPECT_EQ(DeleteUnicodeQuotes(U(u"\u201Ca\u2014b\u201D \u2018c\u2019\u2022-\"")),
            QStringLiteral("a b c   "));
}

// ---- RTF escapes ------------------------------------------------------------------

TEST(UniCodeRtf, EscapesRoundTrip) {
  for (char16_t code : {char16_t(200), char16_t(945), char16_t(8217), char16_t(10000), char16_t(0xFFFD)}) {
    // The letters on both sides show that decoding takes the whole escape and nothing of its
    // neighbours.
    const QString text = QStringLiteral("a") + QChar(code) + QStringLiteral("b");
    const QString escaped = ConvertStringToUniCodeRTF(text);
    EXPECT_FALSE(IsUnicode(escaped));
    EXPECT_EQ(ConvertUniCodeRTFToString(escaped), text) << int(code);
  }
  EXPECT_EQ(ConvertStringToUniCodeRTF(U(u"\u00e9")), QStringLiteral("\\u0233  "));
  EXPECT_EQ(ConvertStringToUniCodeRTF(QStringLiteral("{\\rtf a}")), QStringLiteral("{\\rtf a}"));
  EXPECT_EQ(ConvertStringsToUniCodeRTF({U(u"\u2019")}), QStringList{QStringLiteral("\\u08217  ")});
  EXPECT_EQ(ConvertUniCodeRTFToStrings({QStringLiteral("\\u0945  x")}), QStringList{U(u"\u03b1x")});
}

TEST(UniCodeRtf, MalformedEscapesStay) {
  // These lack the digits or the second space, or name a code above 65535 (99999). They stay in
  // the text as typed, so nothing is lost.
  for (const char* text : {"\\u0x", "\\u0945 x", "\\u099999  ", "\\u0", "\\u0  a"})
    EXPECT_EQ(ConvertUniCodeRTFToString(QString::fromLatin1(text)), QString::fromLatin1(text)) << text;
}

// ---- Small conversions ---------------------------------------------------------------

TEST(UniCodeSmall, HtmlReferencesAndHex) {
  struct Html {
    const char* text;
    char16_t ch;
  };
  // 0xFFFF is also the failure answer, so a valid "&#xFFFF;" can't be told from a bad reference.
  // Codes from 0x10000 up fail because one QChar holds 16 bits. Named references and a missing
  // semicolon fail too, but "&#0;" is valid and gives 0.
  const Html refs[] = {{"&#x3B1;", 0x3B1},   {"&#x3b1;", 0x3B1},    {"&#945;", 0x3B1},    {"&#0;", 0},
                       {"&#xFFFF;", 0xFFFF}, {"&#x10000;", 0xFFFF}, {"&#70000;", 0xFFFF}, {"&#xZZ;", 0xFFFF},
                       {"&#-5;", 0xFFFF},    {"&amp;", 0xFFFF},     {"&#;", 0xFFFF},      {"&#945", 0xFFFF}};
  for (const Html& r : refs)
    EXPECT_EQ(HtmlMetaCharacterToUnicode(QString::fromLatin1(r.text)).unicode(), r.ch) << r.text;

  struct Hex {
    const char* text;
    int32_t value;
  };
  constexpr int32_t kInvalid = std::numeric_limits<int32_t>::min();
  // Empty text is 0, not a failure. The limit is on the value and not on the number of digits:
  // twelve digits that come to 1 pass, while "80000000" is one more than an int32_t holds.
  const Hex hexes[] = {{"", 0},
                       {"ff", 255},
                       {"FF", 255},
                       {"7FFFFFFF", 0x7FFFFFFF},
                       {"80000000", kInvalid},
                       {"1g", kInvalid},
                       {"-1", kInvalid},
                       {"000000000001", 1}};
  for (const Hex& h : hexes) EXPECT_EQ(HexToInt(QString::fromLatin1(h.text)), h.value) << h.text;

  EXPECT_EQ(ConvertStringToHex(U(u"A\u03b1")), QStringLiteral(" 0041 03B1"));
  // The routine adds to what the caller passes in, and each invalid character only once. U+0085 is
  // there already, U+0081 occurs twice but is added once, and U+00A0 is valid.
  QString found = U(u"\u0085");
  ValididateUnicodeString(U(u"a\u0081\u0085\u0081\u00a0"), found);
  EXPECT_EQ(found, U(u"\u0085\u0081"));
  // Only the complete three-byte mark counts, so plain text without one gives false even though it
  // is valid UTF-8.
  EXPECT_TRUE(IsUnicodeUTF8File("\xEF\xBB\xBF"));
  EXPECT_FALSE(IsUnicodeUTF8File("\xEF\xBB"));
  EXPECT_FALSE(IsUnicodeUTF8File("abc"));
  EXPECT_EQ(SpacerBeforeItalics(), QChar(0x200A));
}

TEST(UniCodeShortStrings, RawAndUtf8Forms) {
  QByteArray raw;
  UnicodeToRawString(U(u"A\u03b1"), raw);
  // Two bytes for each character, low byte first: U+03B1 is stored as B1 03. The explicit length 4
  // is needed because the literal contains a zero byte, at which QByteArray would otherwise stop.
  EXPECT_EQ(raw, QByteArray("A\x00\xB1\x03", 4));
  EXPECT_EQ(RawStringToUnicode(raw), U(u"A\u03b1"));
  EXPECT_EQ(RawStringToUnicode(QByteArray("A\x00\x42", 3)), QStringLiteral("A"));  // odd byte dropped

  UTF8ToRawString(U(u"\u00e9"), raw);
  EXPECT_EQ(raw, QByteArray("\xC3\xA9"));
  EXPECT_EQ(RawStringToUTF8(raw), U(u"\u00e9"));

  // Both forms are filled to their limit: 127 characters of two bytes each make 254. The next test
  // goes one step over.
  UnicodeToRawString(QString(127, QLatin1Char('x')), raw);
  EXPECT_EQ(raw.size(), 254);
  UTF8ToRawString(QString(127, QChar(0x00e9)), raw);
  EXPECT_EQ(raw.size(), 254);
}

TEST(UniCodeShortStrings, OversizedTextsAreRefused) {
  ErrorCapture capture;
  try {
    QByteArray raw;
    // The limit is in characters here and in bytes for the UTF-8 form below, where 127 two-byte
    // letters and one "x" make 255. FAIL is reached only if nothing was thrown.
    UnicodeToRawString(QString(128, QLatin1Char('x')), raw);
    FAIL() << "128 characters accepted";
  } catch (const SystemError& e) {
    EXPECT_TRUE(e.Message().startsWith(
        QStringLiteral("Unicode:UnicodeToRawString: Input String larger than 127. Size: 128 <xxx")))
        << e.what();
  }
  try {
    QByteArray raw;
    UTF8ToRawString(QString(127, QChar(0x00e9)) + QLatin1Char('x'), raw);
    FAIL() << "255 bytes accepted";
  } catch (const SystemError& e) {
    EXPECT_TRUE(e.Message().startsWith(
        QStringLiteral("Unicode:UTF8ToRawString: Input String larger than 254. Size: 255 <")))
        << e.what();
  }
}

// ---- Text tables -----------------------------------------------------------------------

const QStringList kTable = {
    QStringLiteral("Title"),       QStringLiteral("  +===+===+"), QStringLiteral("  | a | b |"),
    QStringLiteral("  +===+===+"), QStringLiteral("  | c | d |"), QStringLiteral("  +===+===+"),
    QStringLiteral("after"),
};

TEST(UniCodeTables, FindAndSwitchBorderForms) {
  int first = 0;
  int last = 0;
  // The indexes count from 0 and include both borders, so "Title" and "after" lie outside the
  // table.
  ASSERT_TRUE(FindTable(kTable, u'=', first, last));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 5);

  QStringList list = kTable;
  EXPECT_TRUE(ConvertTablesToEditorFormat(list));
  EXPECT_EQ(list[1], QStringLiteral("  +---+---+"));
  EXPECT_EQ(list[2], kTable[2]);
  // The result says whether anything was converted. The borders now consist of "-", so a second
  // run finds no table to convert.
  EXPECT_FALSE(ConvertTablesToEditorFormat(list));
  EXPECT_TRUE(ConvertTablesToInternalFormat(list));
  EXPECT_EQ(list, kTable);
}

TEST(UniCodeTables, TooShortOrMisalignedLinesAreNoTable) {
  QStringList twoLines = {QStringLiteral("+==+"), QStringLiteral("|a |"), QStringLiteral("text")};
  int first = 0;
  int last = 0;
  // A top border and one row are not enough: without a closing border this is ordinary text.
  EXPECT_FALSE(FindTable(twoLines, u'=', first, last));
  EXPECT_FALSE(ConvertTablesToEditorFormat(twoLines));

  // A short candidate first, a real table after it; text before the column
  // and a table whose top line does not begin with "+" are handled too.
  QStringList list = {QStringLiteral("x +==+"),    QStringLiteral("y |  |"),   QStringLiteral("+=+"),
                      QStringLiteral("|a|"),       QStringLiteral("+=+"),      QStringLiteral("note +==+"),
                      QStringLiteral("     |  |"), QStringLiteral("     +==+")};
  first = 0;
  // The "+" in column 2 of the first line has no border below it in that column, so the search
  // moves on to the three lines that start in column 0.
  ASSERT_TRUE(FindTable(list, u'=', first, last));
  EXPECT_EQ(first, 2);
  EXPECT_EQ(last, 4);
  EXPECT_TRUE(ConvertTablesToEditorFormat(list));  // ends although "note +==+" is never converted
  EXPECT_EQ(list[2], QStringLiteral("+-+"));
  EXPECT_EQ(list[5], QStringLiteral("note +==+"));
  EXPECT_EQ(list[7], QStringLiteral("     +--+"));
}

TEST(UniCodeTables, RedrawnWithBoxCharacters) {
  QStringList list = kTable;
  // Text to the right of the table is cut off when the row is redrawn; the expected row ends at
  // its last bar.
  list[2] += QStringLiteral("  trailing");
  ConvertTableToRTFUnicode(list);
  // The same "+" becomes a corner, a tee or a cross depending on its place: corners at the outer
  // ends of the top and bottom borders, tees along the edges, and a cross only where inner lines
  // meet.
  const QStringList expected = {
      QStringLiteral("Title"),          U(u"  \u250C\u2500\u2500\u2500\u252C\u2500\u2500\u2500\u2510"),
      U(u"  \u2502 a \u2502 b \u2502"), U(u"  \u251C\u2500\u2500\u2500\u253C\u2500\u2500\u2500\u2524"),
      U(u"  \u2502 c \u2502 d \u2502"), U(u"  \u2514\u2500\u2500\u2500\u2534\u2500\u2500\u2500\u2518"),
      QStringLiteral("after"),
  };
  EXPECT_EQ(list, expected);
  // The flag selects the editor's border form "-" instead of the internal "=".
  EXPECT_EQ(BoxPlainCharacter(bxHorizontal), QChar(u'='));
  EXPECT_EQ(BoxPlainCharacter(bxHorizontal, true), QChar(u'-'));
  EXPECT_EQ(BoxPlainCharacter(bxCross), QChar(u'+'));
}

}  // namespace
