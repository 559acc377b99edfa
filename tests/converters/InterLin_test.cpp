// The interlinear note set's Auto Format: the annotating first run, the
// composing second run, and their steps.
#include "converters/InterLin.h"

#include "converters/CnvtInt.h"
#include "core/StrngLst.h"
#include "modules/BibleDat.h"
#include "platform/Boxes.h"
#include "tests/converters/NoteSetFixture.h"

namespace {

// The list of meanings in the user directory. With it a second run composes the literal text;
// without it a repeated run still only annotates.
const QString kLexicon = QStringLiteral("Lex.Txt");

// Genesis 1:1 and Ezra 4:8 (the first Aramaic verse) of the standard versification.
constexpr int32_t kGenesis1v1 = 1;
// Gives the absolute number of a verse in Ezra, which has index 14 counting from zero. It starts
// at the book's first verse, adds the lengths of the chapters before the wanted one, then verse -
// 1. For 4:8 that is chapters 1 to 3 plus 7. Chapter and verse count from 1 and are not checked.
int32_t EzraVerse(int32_t chapter, int32_t verse) {
  const TCanon& canon = BibleCanon();
  int32_t absolute = canon.bookIndex[14];
  for (int32_t c = 1; c < chapter; ++c)
    absolute += canon.versesPerChapter[canon.chapterIndex[14] - 1 + c - 1];
  return absolute + verse - 1;
}

// Parsing texts are cleared before and after a test, so that a test without "_HebEng" does not get
// texts loaded by another one.
class InterlinearFormat : public NoteSetTest {
 protected:
  void SetUp() override {
    NoteSetTest::SetUp();
    ClearParsings();
  }
  void TearDown() override {
    ClearParsings();
    NoteSetTest::TearDown();
  }
  // "_HebEng" with the parsing texts of two codes.
  void AddHebrewParsings() {
    // A note's number is the parsing code. The two texts are written differently on purpose: the
    // number in front, the underscore, the backslashes and the count must all go, leaving "Qal
    // Perfect" and "Qal Imperfect" in the annotations.
    const TNotePtr hebEng = Add(QStringLiteral("_HebEng"), mcHebrew);
    Write(HEB, hebEng, 8804, {QStringLiteral("8804 Qal_Perfect , Count 12,562")});
    Write(HEB, hebEng, 8799, {QStringLiteral("\\Qal\\ Imperfect  Count 19,885")});
  }
  // A failed ASSERT leaves just this helper; the calling test goes on and fails at its own checks.
  void AddLexicon(const QStringList& lines) { ASSERT_TRUE(SaveToFile(lines, UDPath + kLexicon)); }
  // "_AV" with the Strong's-numbered text of Genesis 1:1, its verses
  // following a Bible without text.
  void AddBibleText(const QString& text) {
    // The Bible module is added before "_AV", whose notes are numbered by its verses; it needs no
    // text of its own.
    EngineFixture::TModuleSource bible;
    bible.abbreviation = QStringLiteral("Bible");
    EngineFixture::WriteModule(UDPath + bible.abbreviation, bible);
    EngineFixture::TEngineScope::AddCompiled(bible.abbreviation, mcBible, UDPath + bible.abbreviation);
    Add(QStringLiteral("_AV"), mcNotes);
    // The set's type and pointer are looked up by name, and the check guards the use of the
    // optional below.
    const std::optional<TNoteModule> av = FindNoteModule(QStringLiteral("_AV"));
    ASSERT_TRUE(av);
    Write(av->noteType, av->notePtr, kGenesis1v1, {text});
  }
  // The formatter rewrites the list it is given. Taking the lines by value leaves the caller's
  // note intact, so it can be compared or formatted again.
  static QStringList Format(QStringList lines, int32_t verse = kGenesis1v1) {
    EXPECT_TRUE(AutoFormatInterlinear(lines, verse));
    return lines;
  }
};

// Letter case does not matter but the underscore does. A pointer with no such set behind it gives
// false.
TEST_F(InterlinearFormat, TheInterlinearNoteSetIsKnownByItsName) {
  const TNotePtr interlinear = Add(QStringLiteral("_interlinear"), mcNotes);
  const TNotePtr other = Add(QStringLiteral("Interlinear"), mcNotes);
  EXPECT_TRUE(IsInterlinear(NTS, interlinear));
  EXPECT_FALSE(IsInterlinear(NTS, other));
  EXPECT_FALSE(IsInterlinear(NTS, 40));
}

// "\&\&" marks a note as finished. Above it the blank first line goes, the empty line becomes
// "\&", and "the" is marked where the word has no article; "Myms:h" has one. Below it the literal
// text stays as written, its empty line included.
TEST_F(InterlinearFormat, AFinishedNoteOnlyGetsItsTheMarksAndEmptyLinesAboveTheLiteralText) {
  const QStringList note{QStringLiteral("  "),
                         QStringLiteral("\\^tySar:b\\^ in the beginning 7225"),
                         QStringLiteral("\\^Myhla\\^ God 430"),
                         QStringLiteral(""),
                         QStringLiteral("\\^Myms:h\\^ the heavens 8064"),
                         QStringLiteral("\\&\\&"),
                         QStringLiteral("In the beginning God 430 7225"),
                         QStringLiteral(""),
                         QStringLiteral("1961 shall")};
  const QStringList expected{QStringLiteral("\\^tySar:b\\^ in $the beginning 7225"),
                             QStringLiteral("\\^Myhla\\^ God 430"),
                             QStringLiteral("\\&"),
                             QStringLiteral("\\^Myms:h\\^ the heavens 8064"),
                             QStringLiteral("\\&\\&"),
                             QStringLiteral("In the beginning God 430 7225"),
                             QStringLiteral(""),
                             QStringLiteral("1961 shall")};
  EXPECT_EQ(Format(note), expected);
  QStringList blank{QStringLiteral(" "), QString()};
  EXPECT_EQ(Format(blank), blank) << "a note without text stays as it is";
}

// The Aramaic part runs from Ezra 4:8 to 6:18, and the verses just outside both ends are tested as
// well.
TEST_F(InterlinearFormat, TheIsMarkedSuppliedOnlyWhereTheWordHasNoArticle) {
  const int32_t aramaic = EzraVerse(4, 8);
  ASSERT_TRUE(IsAramaic(aramaic));
  EXPECT_FALSE(IsAramaic(aramaic - 1));
  EXPECT_TRUE(IsAramaic(EzraVerse(6, 18)));
  EXPECT_FALSE(IsAramaic(EzraVerse(6, 19)));
  // The words are written backwards, so the Hebrew article, a prefix, shows as ":h" at the right
  // end and the Aramaic one, a suffix, as "a:" at the left. "Ekl:h" thus has no article when read
  // as Aramaic. One "the" per line is marked, and "theirs" is no match.
  const struct {
    const char* line;
    bool aramaic;
    const char* expected;
  } cases[] = {
      {"\\^Cr)a:h\\^ the earth 776", false, "\\^Cr)a:h\\^ the earth 776"},
      {"\\^CrA)\\^ the earth 776", false, "\\^CrA)\\^ $the earth 776"},
      {"\\^a:Ekl\\^ the king 4430", true, "\\^a:Ekl\\^ the king 4430"},
      {"\\^Ekl:h\\^ the king 4430", true, "\\^Ekl:h\\^ $the king 4430"},
      {"\\^Ekl\\^ the king of the land 4430", false, "\\^Ekl\\^ $the king of the land 4430"},
      {"\\^Ekl\\^ theirs 4430", false, "\\^Ekl\\^ theirs 4430"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AutoFormatInterlinearTagTheWord_THE(QString::fromUtf8(c.line), c.aramaic),
              QString::fromUtf8(c.expected))
        << c.line;
  }
}

// Numbers are padded to four digits and freed of stars and the words between them: "430 8804*"
// gives "0430 8804". A line without a number gives an empty text.
TEST_F(InterlinearFormat, NumberTextsCountsAndItalics) {
  const struct {
    const char* line;
    const char* number;
  } numbers[] = {{"\\^Myhla\\^ God 430", "0430"},
                 {"\\^arAb\\^ created 1254 8804", "1254 8804"},
                 {"\\^arAb\\^ created* 430 8804* and", "0430 8804"},
                 {"\\^w:\\^ and", ""}};
  for (const auto& n : numbers) {
    EXPECT_EQ(AutoFormatInterlinearGetStrongsNumber(QString::fromUtf8(n.line)), QString::fromUtf8(n.number))
        << n.line;
  }
  // The count in brackets is padded to four digits, so that sorting as text also sorts by size.
  // Without brackets the count is 1.
  EXPECT_EQ(AutoFormatInterlinearStrongsNumberCount(QStringLiteral("God (12)")), QStringLiteral("0012 "));
  EXPECT_EQ(AutoFormatInterlinearStrongsNumberCount(QStringLiteral("God")), QStringLiteral("0001 "));

  // Neighbouring "$" words share one pair of italic codes, as in "\@and it\@". "O" becomes an
  // italic "oh", and its comma stays outside the italics. An escaped "\$" is no mark, and a lone
  // "$" leaves an empty pair.
  const struct {
    const char* line;
    const char* expected;
  } italics[] = {
      {"\\^w:\\^ $and $it was 1961", "\\^w:\\^ \\@and it\\@ was 1961"},
      {"\\^rma\\^ O God, a man", "\\^rma\\^ \\@oh\\@ God, \\@a\\@ man"},
      {"\\^rma\\^ an oh 559 $", "\\^rma\\^ \\@an oh\\@ 559 \\@\\@"},
      {"\\^rma\\^ cost \\$5\\$ ", "\\^rma\\^ cost \\$5\\$"},
  };
  for (const auto& i : italics) {
    EXPECT_EQ(AutoFormatInterlinearItalics(QString::fromUtf8(i.line)), QString::fromUtf8(i.expected))
        << i.line;
  }
  // The result is a position counted from 1, with 0 for none: 8799 starts at index 18, hence 19.
  // 8686 stands earlier in the line, but the codes are tried in their own order.
  EXPECT_EQ(AutoFormatInterlinearIsImperfect(QStringLiteral("said 559 8686 and 8799")), 19)
      << "8799 comes first in the code order";
  EXPECT_EQ(AutoFormatInterlinearIsImperfect(QStringLiteral("said 559 8804")), 0);
}

// Each meaning gets its padded count in front and the largest comes first: 12, 3, then 1 for
// "god", which has no count. An unknown number gives an empty text.
TEST_F(InterlinearFormat, MeaningsComeMostFrequentFirstAndAreBrokenAtSemicolons) {
  const QStringList lexicon{QStringLiteral("0426 gods"),
                            QStringLiteral("0430 God (3)"),
                            QStringLiteral("0430 god"),
                            QStringLiteral("0430 judges (12)"),
                            QStringLiteral("1254 8804 created (2)"),
                            QStringLiteral("1254 8799 shall create")};
  EXPECT_EQ(AutoFormatInterlinearGetStrongsNumberMeaning(QStringLiteral("0430"), lexicon),
            QStringLiteral("0012 judges (12); 0003 God (3); 0001 god"));
  EXPECT_EQ(AutoFormatInterlinearGetStrongsNumberMeaning(QStringLiteral("0431"), lexicon), QString());

  QStringList many;
  for (int i = 0; i < 6; ++i)
    many.append(QStringLiteral("0001 father of the house number ") + QString::number(i));
  const QString broken = AutoFormatInterlinearGetStrongsNumberMeaning(QStringLiteral("0001"), many);
  const QStringList rows = broken.split(u'\n');
  ASSERT_GT(rows.size(), 1) << broken.toStdString();
  for (const QString& row : rows) EXPECT_LE(row.size(), 2 + 65) << row.toStdString();
  EXPECT_TRUE(rows[1].startsWith(QStringLiteral("\u00BB 0001 father"))) << rows[1].toStdString();
  EXPECT_FALSE(broken.contains(QStringLiteral("Format Error")));

  // A meaning of 70 characters has no semicolon to break at, so an error text naming the number is
  // put at the end.
  const QStringList longOne{QStringLiteral("0002 ") + QString(70, u'x')};
  EXPECT_TRUE(AutoFormatInterlinearGetStrongsNumberMeaning(QStringLiteral("0002"), longOne)
                  .endsWith(QStringLiteral("***Format Error for meaning of number 0002")));
}

// The second run gets the annotated lines back and still writes no "\&\&": the composing run
// depends on the lexicon list.
TEST_F(InterlinearFormat, WithoutTheLexiconListEveryRunAnnotatesOnly) {
  AddHebrewParsings();
  const QStringList note{QStringLiteral("\\^arAb\\^ created 1254 8804"),
                         QStringLiteral("\\^w:\\^ and he walked 1980")};
  const QStringList first = Format(note);
  EXPECT_EQ(first, (QStringList{QStringLiteral("\\^arAb\\^ created 1254 8804 //Qal Perfect"),
                                QStringLiteral("\\^w:\\^ and he walked 1980")}))
      << "no tense word: nothing is starred";
  const QStringList second = Format(first);
  EXPECT_FALSE(second.join(u'\n').contains(QStringLiteral("\\&\\&"))) << "still a first pass";
}

TEST_F(InterlinearFormat, TenseWordsAndImperfectCodesAreStarred) {
  AddHebrewParsings();
  const QStringList note{QStringLiteral("\\^rmaOy:w\\^ and said 559 8799"),
                         QStringLiteral("\\^yhy\\^ will be 1961 8799"),
                         QStringLiteral("\\^klh\\^ walked 1980")};
  EXPECT_EQ(Format(note), (QStringList{QStringLiteral("\\^rmaOy:w\\^ and said 559 8799* //Qal Imperfect"),
                                       QStringLiteral("\\^yhy\\^ will* be 1961* 8799* //Qal Imperfect"),
                                       QStringLiteral("\\^klh\\^ walked 3212*")}));
}

// The message names the code and quotes the whole line, so the user can find it. The line gets
// neither an annotation nor a star.
TEST_F(InterlinearFormat, AnUnknownHebrewParsingCodeIsReportedAndTheLineKept) {
  AddHebrewParsings();
  Platform::RecordingBoxes boxes;
  Platform::ScopedBoxSeam seam(&boxes);
  const QString line = QStringLiteral("\\^arAb\\^ created 1254 8810");
  EXPECT_EQ(Format({line}), QStringList{line});
  // Asserted and not just expected, because front() below needs an entry.
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.shown.front().text.contains(QStringLiteral("Invalid Hebrew Parsing <8810> ") + line))
      << boxes.shown.front().text.toStdString();
  EXPECT_EQ(Format({QStringLiteral("\\~lo\\~ word 3056 5627")}, 23146),
            QStringList{QStringLiteral("\\~lo\\~ word 3056 5627")})
      << "no Greek parsing texts installed: the line stays";
}

// The note has 7225 in front of its words, an empty line and no word for 776, so the reordering,
// the "\&" line and the list of unused numbers show up in one pass through both runs.
TEST_F(InterlinearFormat, TwoRunsAnnotateThenComposeTheLiteralTranslation) {
  AddHebrewParsings();
  AddLexicon({QStringLiteral("0430 God (3)"), QStringLiteral("0430 gods"),
              QStringLiteral("1254 8804 created (2)"), QStringLiteral("7225 beginning")});
  AddBibleText(
      QStringLiteral("In the beginning 7225 God 430 created 1254 0 the heaven 8064 and 853 the earth 776."));
  const QStringList note{QStringLiteral("\\^tySar:b\\^ 7225 in the beginning"),
                         QStringLiteral("\\^arAb\\^ created 1254 8804"),
                         QStringLiteral("\\^Myhla\\^ God 430"),
                         QStringLiteral(""),
                         QStringLiteral("\\^ta\\^ _ 853"),
                         QStringLiteral("\\^Myms:h\\^ the heavens 8064")};
  const QStringList first = Format(note);
  const QStringList expectedFirst{QStringLiteral("\\^tySar:b\\^ 7225 in $the beginning"),
                                  QStringLiteral("\\^arAb\\^ created 1254 8804 //Qal Perfect"),
                                  QStringLiteral("\\^Myhla\\^ God 430"),
                                  QStringLiteral("\\&"),
                                  QStringLiteral("\\^ta\\^ _ 853"),
                                  QStringLiteral("\\^Myms:h\\^ the heavens 8064"),
                                  QStringLiteral("\u00BB"),
                                  QStringLiteral("\u00BB0430 0003 God (3); 0001 gods"),
                                  QStringLiteral("\u00BB1254 8804 0002 created (2)"),
                                  QStringLiteral("\u00BB7225 0001 beginning"),
                                  QStringLiteral("\u00BB1254***0002 8804 created (2)")};
  EXPECT_EQ(first, expectedFirst);

  const QStringList second = Format(first);
  // The rows and the "//" annotation are gone, "$the" has become italic and 7225 has moved behind
  // its words. Below "\&\&" the Hebrew is left out, the first letter is a capital and the "_" of
  // the untranslated word disappears, leaving 853. The last line lists the numbers of the Bible
  // text that the note does not use.
  const QStringList expectedSecond{QStringLiteral("\\^tySar:b\\^ in \\@the\\@ beginning 7225"),
                                   QStringLiteral("\\^arAb\\^ created 1254 8804"),
                                   QStringLiteral("\\^Myhla\\^ God 430"),
                                   QStringLiteral("\\&"),
                                   QStringLiteral("\\^ta\\^ _ 853"),
                                   QStringLiteral("\\^Myms:h\\^ the heavens 8064"),
                                   QStringLiteral("\\&\\&"),
                                   QStringLiteral("In \\@the\\@ beginning 7225"),
                                   QStringLiteral("created 1254 8804"),
                                   QStringLiteral("God 430"),
                                   QStringLiteral("\\&"),
                                   QStringLiteral("853"),
                                   QStringLiteral("the heavens 8064"),
                                   QStringLiteral("***  776")};
  EXPECT_EQ(second, expectedSecond) << "1254 before its 0 counts as used; only 776 is left over";
  EXPECT_EQ(Format(second), second) << "a finished note stays finished";
}

TEST_F(InterlinearFormat, UnbalancedAndDoubleWordLinesAreFlaggedAndAcrosticLettersItalicised) {
  const QStringList note{QStringLiteral("=a \\^bha\\^ love 157"),
                         QStringLiteral("\\^bha\\^ \\^dwd\\^ love David 157 1732"),
                         QStringLiteral("\\^bha love 157"), QStringLiteral("\u00BB")};
  // "=a" becomes an italic letter in Hebrew codes, and a capital in the literal text. Two Hebrew
  // words on one line earn a "***", which is repeated when the line is composed. The line with an
  // unclosed "\^" is reported and left out of the literal text.
  const QStringList expected{QStringLiteral("\\@\\^a\\^\\@ \\^bha\\^ love 157"),
                             QStringLiteral("\\^bha\\^ \\^dwd\\^ love David 157 1732 ***"),
                             QStringLiteral("\\^bha love 157 *** Unmatched Hebrew/Greek markers"),
                             QStringLiteral("\\&\\&"),
                             QStringLiteral("\\@\\^A\\^\\@  love 157"),
                             QStringLiteral("\\^bha\\^ \\^dwd\\^ love David 157 1732 *** ***")};
  EXPECT_EQ(Format(note), expected);
}

}  // namespace
