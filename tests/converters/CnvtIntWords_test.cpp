// The Hebrew interlinear converter's line steps: parsing codes, the small
// string steps, the reduction of a Hebrew line to its lexicon form, the
// pointed-article test and the checks of quotes and literal translations.
#include <gtest/gtest.h>

#include "converters/CnvtInt.h"
#include "tests/core/ErrorCapture.h"

namespace {

// Decodes as UTF-8 because the quote cases hold curly marks. Each takes three bytes in the source,
// and a Latin-1 reading would turn it into three characters that no quote check would count.
QString L(const char* text) {
  return QString::fromUtf8(text);
}

// The table marks the edges of the number ranges: 8674 is still a word number (type 1), while 0,
// 8675 and 8810 fall outside words and parsing codes alike (type 8). For a parsing code the type
// follows the mood in the name, so 8744 and 8753, both participles, share type 5 although their
// stems differ.
TEST(HebrewStrongsTypes, WordNumbersParsingCodesAndOtherNumbers) {
  const struct {
    int32_t number;
    int32_t type;
    const char* text;
  } cases[] = {{1, 1, ""},
               {430, 1, ""},
               {8674, 1, ""},
               {0, 8, ""},
               {8675, 8, ""},
               {8810, 8, ""},
               {8680, 2, "Aphel Imperative"},
               {8696, 3, "Hithpalel Imperfect"},
               {8702, 6, "Hithpeil Perfect"},
               {8744, 5, "Pael Participle Passive"},
               {8753, 5, "Peal Participle Peil"},
               {8755, 3, "Peel Or Peil Imperfect"},
               {8798, 2, "Qal Imperative"},
               {8800, 4, "Qal Infinitive"},
               {8804, 6, "Qal Perfect"},
               {8809, 6, "Tiphel Perfect"}};
  for (const auto& c : cases) {
    // Starting from a filled string shows that the function empties its output for numbers without
    // a parsing name instead of leaving the caller's old text there.
    QString text = QStringLiteral("old");
    EXPECT_EQ(HebrewStrongsType(c.number, text), c.type) << c.number;
    EXPECT_EQ(text, QLatin1String(c.text)) << c.number;
  }
  // The imperfect codes Auto Format stars are exactly the imperfects here.
  const QList<int32_t> imperfects{8799, 8686, 8762, 8735, 8691, 8714, 8748, 8681, 8696, 8698,
                                  8704, 8709, 8720, 8721, 8725, 8729, 8731, 8733, 8741, 8746,
                                  8755, 8766, 8770, 8779, 8783, 8787, 8792, 8807};
  // Walks the full code range without gaps, so each code must have a name and type 3 must agree
  // with the list in both directions. For example, 8696 is in the list and must give 3, while 8804
  // is not and gives 6 in the table above.
  for (int32_t code = 8680; code <= 8809; ++code) {
    QString text;
    const int32_t type = HebrewStrongsType(code, text);
    EXPECT_FALSE(text.isEmpty()) << code;
    EXPECT_EQ(type == 3, imperfects.contains(code)) << code << " " << text.toStdString();
  }
}

TEST(InterlinearLineSteps, SmallStringSteps) {
  // The first closed note goes together with one neighbouring space, so "in {a note} the" does not
  // end up with two blanks. A second note in the same line stays, and so does a brace that is
  // never closed.
  EXPECT_EQ(RemoveFootnotes(QStringLiteral("in {a note} the {two} day")), QStringLiteral("in the {two} day"));
  EXPECT_EQ(RemoveFootnotes(QStringLiteral("{a}b")), QStringLiteral("b"));
  EXPECT_EQ(RemoveFootnotes(QStringLiteral("open {never closed")), QStringLiteral("open {never closed"));
  // The space that goes with an italic word is the one after it. The last italic word has none, so
  // the blank before it remains at the end of the result.
  EXPECT_EQ(RemoveItalics(QStringLiteral("in \\@the\\@ beginning \\@a\\@")), QStringLiteral("in beginning "));
  EXPECT_EQ(RemoveItalics(QStringLiteral("one \\@open")), QStringLiteral("one \\@open"));
  // A sign before a marker trades places with it: "!" and "@" move inside the opening marker, and
  // "?" moves in front of the closing one. The last piece shows that the swap looks at the
  // characters alone, since "\^?" becomes "?\^" even where the marker opens a word.
  EXPECT_EQ(FormatPrefixesAndSuffixes(QStringLiteral("!\\^dbd\\^ @\\^x\\^? \\^?y")),
            QStringLiteral("\\^!dbd\\^ \\^@x?\\^ ?\\^y"));
  // Numbers are taken from the start of the line up to the first word that is not a number, which
  // is why the 12 after "God" is left out and a line starting with a word gives nothing.
  EXPECT_EQ(GetStrongs(QStringLiteral("1254 8804 created")), QStringLiteral("1254 8804"));
  EXPECT_EQ(GetStrongs(QStringLiteral("0430 God 12")), QStringLiteral("0430"));
  EXPECT_EQ(GetStrongs(QStringLiteral("God 0430")), QString());
  QString tag;
  // The text comes back trimmed, but the tag keeps its trailing blank, so a caller that compares
  // tags has to allow for it.
  EXPECT_EQ(TagDelete(QStringLiteral(" 0430 God //#Ge 1:1// "), tag), QStringLiteral("0430 God"));
  EXPECT_EQ(tag, QStringLiteral("//#Ge 1:1// "));
  // The same variable still holds the tag of the previous call, so this also proves that a line
  // without a tag resets it.
  EXPECT_EQ(TagDelete(QStringLiteral(" God "), tag), QStringLiteral("God"));
  EXPECT_TRUE(tag.isEmpty());
  // The reference is what stands between "$$$ " and the date in angle brackets, without the blank
  // before the bracket. A header without a date gives the whole remainder.
  EXPECT_EQ(InterlinearHeaderReference(QStringLiteral("$$$ Ge 1:1 < 2024/03/05 10:22>")),
            QStringLiteral("Ge 1:1"));
  EXPECT_EQ(InterlinearHeaderReference(QStringLiteral("$$$ Ps 23:1")), QStringLiteral("Ps 23:1"));

  EXPECT_TRUE(IsHebrewLine(QStringLiteral("\\^Myhla\\^ God 430")));
  EXPECT_FALSE(IsHebrewLine(QStringLiteral("\\@\\^A\\^\\@ love 157"))) << "an italic acrostic letter";
  EXPECT_TRUE(IsGreekLine(QStringLiteral("\\~logoj\\~ word 3056")));
  EXPECT_FALSE(IsGreekLine(QStringLiteral("\\^Myhla\\^ God 430")));
  // Both ends of the range 8680 to 8809 belong to it, and the entire string must be the number:
  // "8804*" is refused although it begins with a valid code.
  EXPECT_TRUE(IsHebrewVerbParsingCode(QStringLiteral("8680")));
  EXPECT_TRUE(IsHebrewVerbParsingCode(QStringLiteral("8809")));
  EXPECT_FALSE(IsHebrewVerbParsingCode(QStringLiteral("8810")));
  EXPECT_FALSE(IsHebrewVerbParsingCode(QStringLiteral("8804*")));
  // The result is the index of the "\&\&" line itself, not of the first translated line after it.
  // Here two word lines precede it, so the answer is 2, and -1 means that the note has no such
  // line.
  EXPECT_EQ(LiteralStart({QStringLiteral("\\^Myhla\\^ God 430"), QStringLiteral("\\~qeoj\\~ God 2316"),
                          QStringLiteral("\\&\\&"), QStringLiteral("God 430")}),
            2);
  EXPECT_EQ(LiteralStart({QStringLiteral("God 430")}), -1);
}

// The Hebrew runs from right to left, so prefixes stand at the right end behind colons and
// suffixes at the left. In "\^Cra:h:w\^ and the earth 776" the w accounts for "and" and the h for
// "the", which leaves "earth" behind the number padded to four digits. The "_" in the waters line
// holds the place of the untranslated w, so "the" still falls to h. A line starting with "+" is a
// construct, whose "of" goes unless 1768 follows.
TEST(InterlinearLineSteps, AHebrewLineLosesWhatItsPrefixesAndSuffixesAccountFor) {
  const struct {
    const char* what;
    const char* line;
    const char* lexicon;
  } cases[] = {
      {"the conjunction", "\\^rmaOy:w\\^ and said 559 8799", "0559 8799 said"},
      {"a verb's subject pronoun", "\\^rmaOy:w\\^ and he said 559 8799", "0559 8799 said"},
      {"a pronoun of a noun stays", "\\^aWh\\^ he 1931", "1931 he"},
      {"two prefixes", "\\^Cra:h:w\\^ and the earth 776", "0776 earth"},
      {"the article word of a pointed article", "\\^Mwy:b\\^ in %the day 3117", "3117 day"},
      {"a suffix", "\\^w:dy\\^ his hand 3027", "3027 hand"},
      {"a construct's preposition", "+\\^ynb\\^ sons of 1121", "1121 sons"},
      {"a construct with 1768 keeps it", "+\\^ynb\\^ sons of 1121 1768", "1121 1768 sons of"},
      {"an untranslated prefix", "\\^Mym:h:w\\^ _ the waters 4325", "4325 waters"},
      {"the protected m of 4480", "\\^Nh:m:m\\^ from among them 4480", "4480 among"},
      {"a prefix without its word stays", "\\^Cra:h\\^ %the earth 776", "0776 earth"},
  };
  for (const auto& c : cases) {
    QString lexicon;
    QString interlinear;
    EliminateExtraneousWords(QString::fromUtf8(c.line), lexicon, interlinear);
    // Only the lexicon form is compared in this loop. What happens to the Hebrew itself shows in
    // the interlinear form, which the calls below compare for a few of these lines.
    EXPECT_EQ(lexicon, QLatin1String(c.lexicon)) << c.what;
  }
  QString lexicon;
  QString interlinear;
  EliminateExtraneousWords(QStringLiteral("\\^Cra:h:w\\^ and the earth 776"), lexicon, interlinear);
  // The interlinear form is the lexicon form, then the Hebrew without the prefixes and suffixes
  // accounted for, then the Hebrew as it stood. Keeping both lets a reader see what was taken off.
  EXPECT_EQ(interlinear, QStringLiteral("0776 earth \\^Cra\\^ \\^Cra:h:w\\^"));
  EliminateExtraneousWords(QStringLiteral("\\^Cra:h\\^ %the earth 776"), lexicon, interlinear);
  // The word "%the" disappears from the English, yet the h is not taken off, because no plain
  // "the" accounts for it. Both Hebrew forms are therefore the same.
  EXPECT_EQ(interlinear, QStringLiteral("0776 earth \\^Cra:h\\^ \\^Cra:h\\^"));
  EliminateExtraneousWords(QStringLiteral("\\^Nh:m:m\\^ from among them 4480"), lexicon, interlinear);
  // One m is the prefix for "from" and Nh the suffix for "them". The m that is left is the word
  // 4480 itself and must not be stripped as a second prefix.
  EXPECT_EQ(interlinear, QStringLiteral("4480 among \\^m\\^ \\^Nh:m:m\\^"));
  EliminateExtraneousWords(QStringLiteral("\\^Mwl:h?\\^ if peace 7965"), lexicon, interlinear);
  EXPECT_EQ(interlinear, QStringLiteral("7965 peace \\^Mwl\\^ \\^Mwl:h?\\^"));

  ErrorCapture capture;
  // The line differs from the construct in the table by its second blank before the number. That
  // is enough for "of" not to be recognised, so a box reports the line and "of" stays in the
  // lexicon form.
  EliminateExtraneousWords(QStringLiteral("+\\^ynb\\^ sons of  1121"), lexicon, interlinear);
  ASSERT_EQ(capture.BoxTexts().size(), 1);
  EXPECT_TRUE(capture.BoxTexts().first().contains(QStringLiteral("Invalid Hebrew Construct Line: ")));
  EXPECT_EQ(lexicon, QStringLiteral("1121 sons of")) << "the line is still reduced";
}

// In "\^MwFy:Bb\^" the prefix b carries the patah B, and the next letter y carries the dagesh F;
// together they show an article absorbed into the prefix. Each false case breaks one of the
// conditions: the vowel, the dagesh, the prefix letter or the number at the end of the line.
TEST(InterlinearLineSteps, APointedArticleIsFoundUnderAOneLetterPrefix) {
  const struct {
    const char* line;
    bool pointed;
  } cases[] = {
      {"\\^MwFy:Bb\\^ in the day 3117", true},         // patah, then dagesh
      {"\\^Mwe:Ab\\^ in the people 5971", true},       // qamats before a guttural
      {"\\^MwFy:Wl\\^ to the day 3117", true},         // sheva under l
      {"\\^MwFy:Bb:Ww\\^ and in the day 3117", true},  // behind the conjunction
      {"\\^MwFy:Wb\\^ in a day 3117", false},          // sheva: no article
      {"\\^Mwe:Bb\\^ in a people 5971", false},        // patah before a guttural
      {"\\^Myms:Bh\\^ the heavens 8064", false},       // the article letter itself
      {"\\^MwFy:Bm\\^ from the day 3117", false},      // not b, k or l
      {"\\^MwFy:Bb\\^ day", false},                    // no number
      {"\\^Mwy:Bb\\^ in the day 3117", false},         // no dagesh
  };
  for (const auto& c : cases) EXPECT_EQ(IsPointedDefiniteArticle(QLatin1String(c.line)), c.pointed) << c.line;

  // The first note holds one line to report, and the second holds the same Hebrew twice over with
  // and without "%the" in the English, so only its last line may appear.
  const QStringList source{
      QStringLiteral("$$$ Ge 1:5 <2024/01/01 10:00>"),  QStringLiteral("\\^arqy:w\\^ and called 7121 8799"),
      QStringLiteral("\\^MwFy:Bb\\^ in the day 3117"),  QStringLiteral("$$$ Ge 1:6"),
      QStringLiteral("\\^MwFy:Bb\\^ in %the day 3117"), QStringLiteral("\\^MwFy:Bk\\^ as the day 3117")};
  // The number after the reference counts the lines below the header and starts again at each
  // header, so both finds have 2. The date of the first header is not carried into the message.
  EXPECT_EQ(FindPointedArticles(source),
            (QStringList{QStringLiteral("Ge 1:5 2 \\^MwFy:Bb\\^ in the day 3117 <--Missing %the/%those"),
                         QStringLiteral("Ge 1:6 2 \\^MwFy:Bk\\^ as the day 3117 <--Missing %the/%those")}));
}

TEST(InterlinearLineSteps, PoetryMarkersBeforeHebrewLinesGo) {
  QStringList source{QStringLiteral("\\&"),       QStringLiteral("\\^Myhla\\^ God 430"),
                     QStringLiteral("\\&"),       QStringLiteral("\\!(Selah)"),
                     QStringLiteral("\\^x\\^ 1"), QStringLiteral("\\&"),
                     QStringLiteral("\\&\\^"),    QStringLiteral("\\&"),
                     QStringLiteral("God 430"),   QStringLiteral("\\&"),
                     QStringLiteral("\\^y\\^ 2")};
  // Two markers go: the one before the God line and the one before "\!(Selah)". The one before the
  // plain "God 430" stays because that line has no Hebrew, and the last one stays although Hebrew
  // follows, since it is the second line from the end.
  RemoveHebrewPoetryMarkers(source);
  EXPECT_EQ(source, (QStringList{QStringLiteral("\\^Myhla\\^ God 430"), QStringLiteral("\\!(Selah)"),
                                 QStringLiteral("\\^x\\^ 1"), QStringLiteral("\\&"), QStringLiteral("\\&\\^"),
                                 QStringLiteral("\\&"), QStringLiteral("God 430"), QStringLiteral("\\&"),
                                 QStringLiteral("\\^y\\^ 2")}))
      << "a marker before a line beginning \\& stays, and the last two lines are not examined";
}

// Marks outside the last chapter count neither for nor against it. The open mark in Ge 1:1 of the
// first case is therefore no error, while the one in Ge 3:1 cannot balance the closing mark in Ge
// 4:1, which is reported as unmatched.
TEST(InterlinearChecks, QuotesAreCountedInTheLastChapter) {
  const struct {
    const char* what;
    QStringList source;
    QStringList errors;
  } cases[] = {
      {"balanced, an earlier chapter not checked",
       {L("$$$ Ge 1:1"), L("He said, “Go"), L("$$$ Ge 2:1"), L("He said, “Go ‘up’ now.”"), L("$$$ Ge 2:2"),
        L("the ram’s horn")},
       {}},
      {"a double mark left open at the end",
       {L("$$$ Ge 1:1"), L("first"), L("$$$ Ge 2:1"), L("x"), L("$$$ Ge 2:2"), L("He said, “Go")},
       {L("Unmatched double quotes: Ge 2:2 Ge 1:1")}},
      {"an apostrophe counts as a closing mark",
       {L("$$$ Ge 2:1 <2024/01/01 10:00>"), L("x"), L("$$$ Ge 2:2"), L("the king’s house")},
       {L("Unmatched single quotes: Ge 2:1 Ge 2:2")}},
      {"a double mark closed in another chapter",
       {L("$$$ Ge 3:1"), L("“Go"), L("$$$ Ge 3:2"), L("x"), L("$$$ Ge 4:1"), L("now.”")},
       {L("Unmatched double quotes: Ge 4:1 Ge 4:1")}},
      {"straight quotes at the chapter's end",
       {L("$$$ Ge 2:1"), L("a \"b"), L("$$$ Ge 2:2"), L("c")},
       {L("Unmatched \" quotes: Ge 2:1 Ge 2:1")}},
  };
  for (const auto& c : cases) {
    QStringList errors;
    // The return value must agree with the list: true exactly when no message was added.
    EXPECT_EQ(CheckQuotes(c.source, errors), c.errors.isEmpty()) << c.what;
    EXPECT_EQ(errors, c.errors) << c.what;
  }
}

// Words are matched with their numbers and not by position, so "God 430" may come before "created
// 1254 8804" in the translation. Capitals and the final full stop make no difference, and the
// untranslated "_ 853" is met by the bare number.
TEST(InterlinearChecks, TheLiteralTranslationMustUseEveryInterlinearWord) {
  const QStringList interlinear{QStringLiteral("\\^tySar:b\\^ in \\@the\\@ beginning 7225"),
                                QStringLiteral("\\^arAb\\^ created 1254 8804"),
                                QStringLiteral("\\^Myhla\\^ God 430"), QStringLiteral("\\^ta\\^ _ 853"),
                                QStringLiteral("\\^Myms:h\\^ %the heavens 8064")};
  // The header is passed apart from the lines and serves the messages, which show it without its
  // date.
  const QString header = QStringLiteral("$$$ Ge 1:1 <2024/01/01 10:00>");
  const struct {
    const char* what;
    QStringList literal;
    QStringList errors;
  } cases[] = {
      {"every word used",
       {L("\\&\\&"), L("In \\@the\\@ beginning 7225 God 430 created 1254 8804 853 %the heavens 8064.")},
       {}},
      {"a word marked !! needs no counterpart",
       {L("\\&\\&"),
        L("In \\@the\\@ beginning 7225 !!indeed God 430 created 1254 8804 853 %the !! very heavens 8064")},
       {}},
      {"words left on both sides",
       {L("\\&\\&"), L("In \\@the\\@ beginning 7225 God 430 made 1254 8804 853 %the heavens 8064")},
       {L("$$$ Ge 1:1 Unmatched Item in Interlinear: created"),
        L("$$$ Ge 1:1 Unmatched Item in Literal: made")}},
  };
  for (const auto& c : cases) {
    QStringList errors;
    // The word lines and the translation form one list, as in a note of the export, with the
    // "\&\&" line at the head of each literal part dividing them.
    EXPECT_EQ(CheckInterlinearWithLiteral(interlinear + c.literal, errors, header), c.errors.isEmpty())
        << c.what;
    EXPECT_EQ(errors, c.errors) << c.what;
  }
}

TEST(InterlinearLexicon, EntriesDifferingInCaseOrPossessiveAreOne) {
  QStringList lexicon{QStringLiteral("1254 8804 created"), QStringLiteral("0430 god"),
                      QStringLiteral("0430 judges"),       QStringLiteral("0430 God's"),
                      QStringLiteral("0430 gods"),         QStringLiteral("0430 God //#Ge 1:1//"),
                      QStringLiteral("0430 God"),          QStringLiteral("1254 8804 created")};
  // Four entries become "0430 God (4)": god, God's, God with a reference tag and plain God. The
  // capitalised form wins and the tag is dropped. The plural stays an entry of its own, marked
  // with "*", and the result is in order although the input was not.
  CollapseLexicon(lexicon);
  EXPECT_EQ(lexicon, (QStringList{QStringLiteral("0430 God (4)"), QStringLiteral("0430 gods*"),
                                  QStringLiteral("0430 judges"), QStringLiteral("1254 8804 created (2)")}));

  const QStringList entries{QStringLiteral("0430 God (3)"),
                            QStringLiteral("0430 gods*"),
                            QStringLiteral("1254 8799 shall create"),
                            QStringLiteral("1254 8804 created (2)"),
                            QStringLiteral("1254 create"),
                            QStringLiteral("Invalid Suffix Count: 0"),
                            QStringLiteral("7225 beginning")};
  // Each number gets one header, padded to five digits, with its entries below. Verb entries stand
  // under the name of their parsing code and keep the code, so "1254 8799 shall create" becomes
  // "8799 shall create" under "Qal Imperfect"; "1254 create" has no code and no heading.
  EXPECT_EQ(CreateLexicon(entries),
            (QStringList{QStringLiteral("$$$ 00430"), QStringLiteral("\\="), QStringLiteral("God (3)"),
                         QStringLiteral("gods*"), QStringLiteral("$$$ 01254"), QStringLiteral("\\="),
                         QStringLiteral("Qal Imperfect"), QStringLiteral("8799 shall create"),
                         QStringLiteral("Qal Perfect"), QStringLiteral("8804 created (2)"),
                         QStringLiteral("create")}))
      << "the list ends at the first entry without a number";
}

}  // namespace
