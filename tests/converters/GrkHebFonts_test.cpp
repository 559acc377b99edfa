// The legacy Greek and Hebrew fonts of HTML documents, letter by letter, and
// the checks of a Greek, Hebrew or Latin span.
#include "converters/GrkHebFonts.h"

#include <gtest/gtest.h>

namespace {

// One row of the letter table. The converters share one signature, so a plain function pointer
// lets a single loop run them all.
struct TLetters {
  const char* name;
  QString (*convert)(const QString&);
  QString input;
  QString expected;
};

// Each font's rules over its whole range: what is kept, what is mapped and
// what is dropped.
TEST(GrkHebFonts, EachFontMapsKeepsAndDropsLetterByLetter) {
  // Rows compare whole strings, so order and count are checked as well as letters. In "bsc greek
  // first" the quote gives v, q gives y and y gives q, while the characters between are gone. A
  // converter therefore must not read its own output again: replacing q throughout and then y
  // would turn both into q, and dropping v afterwards would lose the one made from the quote. One
  // letter may also give two, as C gives Ch and y gives th in "phonetic".
  const TLetters cases[] = {
      // BSC Greek: '"' becomes v, a v of the text goes; q and y change places.
      {"bsc greek first", ConvertBSCGreekToQELGrk, QStringLiteral("\"&JVjvqy"), QStringLiteral("vyq")},
      {"bsc greek kept", ConvertBSCGreekToQELGrk, QStringLiteral(" ()+,-.09;AZ_az~¶"),
       QStringLiteral(" ()+,-.09;AZ_az~¶")},
      {"bsc greek mapped", ConvertBSCGreekToQELGrk, QStringLiteral("‡ˆƒªº¼í¯¿"), QStringLiteral("()/[]]]}}")},
      {"bsc greek dropped", ConvertBSCGreekToQELGrk, QStringLiteral("a!*:@b"), QStringLiteral("ab")},
      {"koine first", ConvertKoineToQELGrk, QStringLiteral("&Jj^qy"), QStringLiteral(" yq")},
      {"koine kept", ConvertKoineToQELGrk, QStringLiteral(" !()*,-.09:;@AZ_az’"),
       QStringLiteral(" !()*,-.09:;@AZ_az’")},
      {"koine mapped", ConvertKoineToQELGrk, QStringLiteral("ƒß§¶ª º¢®¡"), QStringLiteral("#/<>[ ]{|~")},
      {"koine dropped", ConvertKoineToQELGrk, QStringLiteral("a\"+~b"), QStringLiteral("ab")},
      {"bsc hebrew kept", ConvertBSCHebrewToQELHeb, QStringLiteral(" 09_abdghklmnpqrtwyz¶“”"),
       QStringLiteral(" 09_abdghklmnpqrtwyz¶“”")},
      {"bsc hebrew capitals", ConvertBSCHebrewToQELHeb, QStringLiteral("ABCDFGHJKLMNOPQRSTUWXYZ"),
       QStringLiteral("abvdjghUklmnlpqrotewuyz")},
      {"bsc hebrew small", ConvertBSCHebrewToQELHeb, QStringLiteral("cfiosuxjýe"),
       QStringLiteral("vjkwoeuxlK")},
      {"bsc hebrew marks", ConvertBSCHebrewToQELHeb, QStringLiteral("':;EI/<[Š?Vv\u00A0\u00AD¯‚•"),
       QStringLiteral("KKKKKNMPPssssssss")},
      {"bsc hebrew others", ConvertBSCHebrewToQELHeb, QStringLiteral("\u008D\u008F\u0090šŽƒ˜–‘’›"),
       QStringLiteral("[{}<];()`'>")},
      {"bsc hebrew dropped", ConvertBSCHebrewToQELHeb, QStringLiteral("a!\"b"), QStringLiteral("ab")},
      {"gideon first", ConvertGideonToQELHeb, QStringLiteral("$&(*?J~"), QStringLiteral("       ")},
      {"gideon kept", ConvertGideonToQELHeb, QStringLiteral(" abdghklmnpqrtvwyz"),
       QStringLiteral(" abdghklmnpqrtvwyz")},
      {"gideon capitals", ConvertGideonToQELHeb, QStringLiteral("ABCDFGHKLMNPQRSTVWXYZ"),
       QStringLiteral("-bsdjghklmnpqrotvwuyz")},
      {"gideon others", ConvertGideonToQELHeb, QStringLiteral("cçfsx/j[ÅÃãµˆ¯ÆËÚ‰"),
       QStringLiteral("ssjouwxeaUPMNKKKKK")},
      {"gideon dropped", ConvertGideonToQELHeb, QStringLiteral("a!eb"), QStringLiteral("ab")},
      {"phonetic", ConvertQelGreekToPhonetic, QStringLiteral("CFHQVYcfhqvy abz"),
       QStringLiteral("ChPhEPsSThchphepssth abz")},
      {"hebrew phonetic", ConvertQelHebrewToPhonetic, QStringLiteral("bre'shiyt"),
       QStringLiteral("bre'shiyt")},
  };
  // EXPECT rather than ASSERT lets the rows after a failing one still run, and the name in the
  // message tells which row it was.
  for (const TLetters& c : cases) EXPECT_EQ(c.convert(c.input), c.expected) << c.name;
}

TEST(GrkHebFonts, FontNamesAreFoundIgnoringCaseAndCutAtADashOrComma) {
  EXPECT_EQ(HtmlFontNumber(QStringLiteral("KOINE")), hfKoine);
  EXPECT_EQ(HtmlFontNumber(QStringLiteral("greektl-Bold")), hfGreekTl);
  EXPECT_EQ(HtmlFontNumber(QStringLiteral("Gideon, serif")), hfGideon);
  // A file ending does not hinder the match, just as the style after a dash and the fallback after
  // a comma do not.
  EXPECT_EQ(HtmlFontNumber(QStringLiteral("qelgrk.ttf")), hfQelGrk);
  EXPECT_EQ(HtmlFontName(hfScholar), QStringLiteral("scholar"));

  // The next three lookups share this list and must leave it empty, so it is checked once after
  // them.
  QStringList problems;
  EXPECT_EQ(GetFont(QStringLiteral("face=\"hebrew\" size=3"), QStringLiteral("face"), problems), hfHebrew);
  // Arial and a missing attribute give hfNone quietly, while Wingdings below gives hfNone with a
  // problem. The return value alone does not tell an ordinary font from an unknown one.
  EXPECT_EQ(GetFont(QStringLiteral("face=Arial"), QStringLiteral("face"), problems), hfNone);
  EXPECT_EQ(GetFont(QStringLiteral("size=3"), QStringLiteral("face"), problems), hfNone);
  EXPECT_TRUE(problems.isEmpty());
  EXPECT_EQ(GetFont(QStringLiteral("face=\"Wingdings\""), QStringLiteral("face"), problems), hfNone);
  EXPECT_EQ(problems, QStringList{QStringLiteral("Unknown Font: Wingdings")});
}

TEST(GrkHebFonts, CheckLanguageConvertsByFontAndReportsTheFirstStrangeLetter) {
  QStringList problems;
  // With hlNone the font still decides the conversion: GreekTl writes q as th.
  EXPECT_EQ(CheckLanguage(QStringLiteral("qeos"), hlNone, hfGreekTl, problems), QStringLiteral("theos"));
  // Koine drops j, as in the letter table, so logoj loses its last letter before the check and
  // nothing is reported.
  EXPECT_EQ(CheckLanguage(QStringLiteral("logoj"), hlGreek, hfKoine, problems), QStringLiteral("logo"));
  EXPECT_EQ(CheckLanguage(QStringLiteral("bUrA"), hlHebrew, hfHebrewTl, problems), QStringLiteral("bera"));
  EXPECT_EQ(CheckLanguage(QStringLiteral("logov"), hlGreek, hfQelGrk, problems), QStringLiteral("logov"));
  EXPECT_TRUE(problems.isEmpty()) << problems.join(u'|').toStdString();

  // A QELGrk span is taken as it is and only checked: j is no Greek letter.
  EXPECT_EQ(CheckLanguage(QStringLiteral("ajb"), hlGreek, hfQelGrk, problems), QStringLiteral("ajb"));
  EXPECT_EQ(problems, QStringList{QStringLiteral("Invalid Greek Character <j>")});
  problems.clear();
  (void)CheckLanguage(QStringLiteral("Kalends Wx"), hlLatin, hfNone, problems);
  // K passes and W is the letter named, so the two capitals are not treated alike.
  EXPECT_EQ(problems, QStringList{QStringLiteral("Invalid Latin Character <W>")});
  problems.clear();

  // Unicode letters in a legacy font's span are all dropped: that is said.
  EXPECT_EQ(CheckLanguage(QStringLiteral("\u05D0\u05DE\u05D5\u05E0\u05D4"), hlHebrew, hfGideon, problems),
            QString());
  // Hardly anything is left after the conversion, so the letter in the problem has to come from
  // the input: the space is kept and π is the first letter lost.
  EXPECT_EQ(
      CheckLanguage(QStringLiteral(" \u03C0\u03AF\u03C3\u03C4\u03B9\u03C2"), hlGreek, hfKoine, problems),
      QStringLiteral(" "));
  // A span gives one problem, not one for each lost letter: the Hebrew word loses five letters and
  // has a single entry here.
  EXPECT_EQ(problems, (QStringList{QStringLiteral("Invalid Hebrew Character <\u05D0>"),
                                   QStringLiteral("Invalid Greek Character <\u03C0>")}));
}

}  // namespace
