// The note line normalisation, the letter list and the note text checks of
// the notes module builder.

#include "compiler/BMBldMod.h"
#include "compiler/BMBldNts.h"
#include "compiler/BMVersion.h"
#include "modules/BibleCtl.h"
#include "modules/VersionFormat.h"
#include "tests/compiler/ToolsFixture.h"
#include "tests/support/FakeEngineSelection.h"

namespace {

const QString J = QStringLiteral(" \x1e ");  // the join mark with its blanks

// Prepares a notes module build for each test, with a clean header, a reset notes build and an
// open log. The line functions change their argument or return a new line, while the checks also
// leave traces in the tools object, in NotesBuild() and in the log.
class NoteLinesTest : public ToolsFixture {
 protected:
  void SetUp() override {
    ToolsFixture::SetUp();
    BuildTarget().header.VersionClear();
    BuildTarget().header.SetModuleCode(mcNotes);
    ResetNotesBuild();
    // The checks take just a line of text, so their counts and lists must reach them through
    // shared state. The pointer borrows the object that tools_ holds and is cleared before the
    // base class tears down.
    SystemTools = tools_.get();
    tools_->CrossRefs = new QStringList;
    tools_->SysLogOpen();
  }
  void TearDown() override {
    // The test owns this list. It is deleted and set to null before the base class tears down, so
    // that no dangling pointer is left there.
    delete tools_->CrossRefs;
    tools_->CrossRefs = nullptr;
    SystemTools = nullptr;
    BuildTarget().header.VersionClear();
    ToolsFixture::TearDown();
  }
  // The builder's log lines written to Tools.Err, without their times and
  // without the log's opening lines.
  QStringList ErrLines() {
    // The log is closed before its file is read and is not opened again, so a test calls this
    // once, after its last check.
    tools_->SysLogClose();
    QStringList lines;
    for (const QString& line : UserFile(QStringLiteral("Tools.Err"))) {
      if (!line.startsWith(QStringLiteral("***"))) lines << WithoutTime(line);
    }
    return lines;
  }
};

// A line before and after a function ran. The literals are UTF-16 so that Greek, Hebrew and curly
// quotes can be written as code points.
struct LineCase {
  const char16_t* in;
  const char16_t* out;
};

// Lets the tables write the join mark as |J|, which is expanded here with its blanks.
QString S(const char16_t* text) {
  return QString::fromUtf16(text).replace(QStringLiteral("|J|"), J);
}

TEST_F(NoteLinesTest, AbbreviationsEqualsSignsSemicolonsAndCommasComeApart) {
  // A period, ampersand or slash inside a word is followed by J, and an equals sign gets J on both
  // sides. Semicolons and commas get a plain blank instead, but "1,000" and "a,b" keep their
  // commas glued. A format code is cut from the word before it when a letter follows, as in the
  // first word of the row with three codes.
  const LineCase cases[] = {
      {u" a.b", u" a.|J|b"},
      {u" AT&T and/or", u" AT&|J|T and/|J|or"},
      {u" x=y", u" x|J|=|J|y"},
      {u" x==y", u" x|J|==|J|y"},
      {u" a = b", u" a = b"},
      {u" one;two", u" one; two"},
      {u" one;\u201Dtwo", u" one; \u201Dtwo"},
      {u" (x),y 1,000 a,b", u" (x), y 1,000 a,b"},
      {u" word\\@x word\\@. word\\@", u" word|J|\\@x word\\@. word\\@"},
      {u" end.", u" end."},
  };
  for (const LineCase& c : cases) {
    QString line = S(c.in);
    FixAbbreviations(line);
    EXPECT_EQ(line, S(c.out)) << S(c.in).toStdString();
  }
}

TEST_F(NoteLinesTest, QuotesSplitTransliterationsOnlyInHebrewLexicons) {
  QString line = QStringLiteral(" ab\u2019cd \u2019ab");
  FixAbbreviations(line);
  EXPECT_EQ(line, QStringLiteral(" ab\u2019cd \u2019ab"));
  // The first pass left the line unchanged, so the same text goes in again and the module code
  // alone makes the difference. The quote between letters is then followed by J, while the one at
  // the head of a word stays.
  BuildTarget().header.SetModuleCode(mcHebrew);
  FixAbbreviations(line);
  EXPECT_EQ(line, S(u" ab\u2019|J|cd \u2019ab"));
}

TEST_F(NoteLinesTest, NumbersAroundPunctuationAreMarkedAndSplit) {
  // Each number beside punctuation gets a "#", and J follows the punctuation: "3:16-18" becomes
  // "#3:", "#16-" and "#18". A number standing alone, like the 3 in "1,2 and 3", is not marked. In
  // "(#3:#4)" the numbers gain no second sign, but "#1John" does become "##1John".
  const LineCase cases[] = {
      {u" 3:16", u" #3:|J|#16"},        {u" 3:16-18", u" #3:|J|#16-|J|#18"},
      {u" v3:16", u" v|J|#3:|J|#16"},   {u" 1,2 and 3", u" #1,|J|#2 and 3"},
      {u" #1John", u" ##1John"},        {u" \\!(#3:#4)\\!", u" \\!(|J|#3:|J|#4)\\!"},
      {u" no numbers", u" no numbers"},
  };
  for (const LineCase& c : cases)
    EXPECT_EQ(FixNumericPunctuation(S(c.in)), S(c.out)) << S(c.in).toStdString();
}

TEST_F(NoteLinesTest, BlankRunsAreEncoded) {
  // The encoded run is as long as the run it replaces and starts with a real blank. Two blanks
  // become a blank and 0x1C. Five become blanks with one 0x1B between them, and seven have two
  // 0x1B in each gap.
  const QChar b1c(0x1C), b1b(0x1B);
  const struct {
    int blanks;
    QString middle;
  } cases[] = {
      {1, QStringLiteral(" ")},
      {2, QStringLiteral(" ") + b1c},
      {5, QStringLiteral(" ") + b1b + QLatin1Char(' ') + b1b + QLatin1Char(' ')},
      {7, QStringLiteral(" ") + b1b + b1b + QLatin1Char(' ') + b1b + b1b + QLatin1Char(' ')},
  };
  for (const auto& c : cases) {
    QString line = QStringLiteral(" a") + QString(c.blanks, QLatin1Char(' ')) + QStringLiteral("b");
    FixBlanks(line);
    EXPECT_EQ(line, QStringLiteral(" a") + c.middle + QStringLiteral("b")) << c.blanks;
  }
  // Reports appear as message boxes, which capture_ records. None may come from the runs between
  // words, so the single box counted below belongs to the trailing run.
  EXPECT_TRUE(capture_.BoxTexts().isEmpty());
  // A run at the end is left, and reported.
  QString trailing = QStringLiteral(" a  b  ");
  FixBlanks(trailing);
  EXPECT_EQ(trailing, QStringLiteral(" a ") + b1c + QStringLiteral("b  "));
  ASSERT_EQ(capture_.BoxTexts().size(), 1);
  EXPECT_TRUE(capture_.BoxTexts()[0].startsWith(QStringLiteral("Formatting Error < a")));
}

TEST_F(NoteLinesTest, LongRunsAreCutEvery29Characters) {
  QString word;
  for (int i = 0; i < 60; ++i) word += QChar(u'a' + i % 26);
  QString line = QStringLiteral(" ") + word;
  FixLongToken(line);
  // Sixty letters are cut into 29, 29 and 2, with J at each cut.
  EXPECT_EQ(line, QStringLiteral(" ") + word.left(29) + J + word.mid(29, 29) + J + word.mid(58));
  // The line holds 41 characters without a blank, but the hyphen parts them into two runs of 20,
  // so nothing is cut.
  QString hyphenated = QStringLiteral(" ") + word.left(20) + QLatin1Char('-') + word.left(20);
  const QString before = hyphenated;
  FixLongToken(hyphenated);
  EXPECT_EQ(hyphenated, before);
}

TEST_F(NoteLinesTest, OrphanFormatCodesCloseUpAndTheTableApplies) {
  // A code standing between blanks is drawn to the word before it, while one glued to the next
  // word stays where it is. Brackets close up around their text except inside a pair of Greek
  // codes, where the blanks are kept. A comma after a closing quote moves inside it, and an equals
  // sign between blanks gets "!!" and a no-break space in front.
  const LineCase cases[] = {
      {u"abc", u"abc"},
      {u"ab ", u"ab "},
      {u" see ( x ) here", u" see (x) here"},
      {u" a word \\@ next", u" a word\\@ next"},
      {u" a word \\@next", u" a word \\@next"},
      {u" x \\\\ y \\z", u" x\\\\ y \\z"},
      {u" go # 5 now   ", u" go #5 now"},
      {u" it\", he said", u" it,\" he said"},
      {u" a = b", u" a !!\u00A0= b"},
      {u" \\~ ( x )\\~", u" \\~ ( x )\\~"},
  };
  for (const LineCase& c : cases) {
    QString line = S(c.in);
    FixOrphanFormatCodes(line);
    EXPECT_EQ(line, S(c.out)) << S(c.in).toStdString();
  }
}

TEST_F(NoteLinesTest, CaseChangesAndGluedDigitsAreSplit) {
  // The cut falls before a capital that follows a small letter, or before the last capital of a
  // row when a small letter comes next, so "ABc" parts as "A" and "Bc". Words all in capitals stay
  // whole. "AE" is turned into one letter and needs no cut. A digit after a hyphen is cut off, but
  // not one after "#".
  const LineCase cases[] = {
      {u" McDonald", u" Mc|J|Donald"},
      {u" ABc", u" A|J|Bc"},
      {u" a_B", u" a_|J|B"},
      {u" a-1 #1", u" a-|J|1 #1"},
      {u" AEgypt", u" \u00C6gypt"},
      {u" LORD God", u" LORD God"},
      // Hebrew letters have no case: a pointed word stays whole.
      {u" \u05D1\u05BC\u05E8\u05D0 \u05D1\u05B0\u05BC\u05E8\u05B5\u05D0\u05E9\u05C1\u05B4\u0596\u05D9\u05EA",
       u" \u05D1\u05BC\u05E8\u05D0 \u05D1\u05B0\u05BC\u05E8\u05B5\u05D0\u05E9\u05C1\u05B4\u0596\u05D9\u05EA"},
      {u" a\u05D0B", u" a\u05D0B"},
      {u" \u1F41\u0398\u03B5\u03CC\u03C2", u" \u1F41|J|\u0398\u03B5\u03CC\u03C2"},
  };
  for (const LineCase& c : cases) {
    QString line = S(c.in);
    FixCase(line);
    EXPECT_EQ(line, S(c.out)) << S(c.in).toStdString();
  }
}

TEST_F(NoteLinesTest, TransliteratedRunsAreSplitLetterByLetter) {
  QString greek = QStringLiteral(" x \\~logos\\~ yz");
  // True picks the runs between Greek codes and false those between Hebrew codes; the other kind
  // is left alone. J goes between the letters and not beside the codes, so five letters take four
  // marks, and "yz" outside the run stays whole.
  FixGrkHeb(greek, true);
  EXPECT_EQ(greek, S(u" x \\~l|J|o|J|g|J|o|J|s\\~ yz"));
  QString hebrew = QStringLiteral(" \\^ab\\^ and \\~xy\\~");
  FixGrkHeb(hebrew, false);
  EXPECT_EQ(hebrew, S(u" \\^a|J|b\\^ and \\~xy\\~"));
  // With the module code of a Bible text the function leaves the line as it is.
  BuildTarget().header.SetModuleCode(mcBibleText);
  QString bible = QStringLiteral(" \\~logos\\~");
  FixGrkHeb(bible, true);
  EXPECT_EQ(bible, QStringLiteral(" \\~logos\\~"));
}

TEST_F(NoteLinesTest, BracketsInsideWordsAndClosedReferences) {
  QString line = QStringLiteral(" a(b)c (d)");
  // True puts J before the bracket and false puts it after, so the two calls together free "(b)"
  // from the letters around it. Brackets at a word's edge, as in "(d)", are not touched.
  FixPunctuationImbedded(line, QLatin1Char('('), true);
  FixPunctuationImbedded(line, QLatin1Char(')'), false);
  EXPECT_EQ(line, S(u" a|J|(b)|J|c (d)"));
  QString xref = QStringLiteral(" # 3 and # x");
  // The blank after "#" goes whatever follows, a number or a letter.
  FixXref(xref);
  EXPECT_EQ(xref, QStringLiteral(" #3 and #x"));
}

TEST_F(NoteLinesTest, WordEdgesAroundDashesAreFound) {
  const QString text = QStringLiteral("ab\u2014\u201Ccd ef");
  // Positions count from one, so the dash is at 3. Looking forward skips the quote and finds "c"
  // at 5, and looking back finds "b" at 2. In the last text a blank stands beside the dash and the
  // answer is 0.
  EXPECT_EQ(IsSpecialCharacters(text, 3, 1, false), 5);
  EXPECT_EQ(IsSpecialCharacters(text, 3, 1, true), 2);
  EXPECT_EQ(IsSpecialCharacters(QStringLiteral("a \u2014 b"), 3, 1, false), 0);
}

// ---- Letter list ---------------------------------------------------------------------------

TEST_F(NoteLinesTest, LetterListCountsCharactersLineBreaksAndFirstPlaces) {
  TLetters& letters = *NotesBuild().letters;
  LettersFrequencyCountListIncrement(letters, QStringLiteral("AB\u03B1"),
                                     QStringLiteral("File: t00000 Line: 2"));
  LettersFrequencyCountListIncrement(letters, QStringLiteral("BA"), QStringLiteral("File: t00000 Line: 3"));
  EXPECT_EQ(letters.count[u'A'], 2);
  // Each call counts as one line and adds a carriage return and a line feed, whatever the text
  // holds.
  EXPECT_EQ(letters.count[13], 2);
  EXPECT_EQ(letters.count[10], 2);
  // The place comes from the first call alone, although "B" occurs in the second too. It also
  // shows the characters on either side of the letter.
  EXPECT_EQ(letters.first[u'B'], QStringLiteral("\r\n   File: t00000 Line: 2\r\n   <A->B<-\u03B1>"));

  const QStringList lines = LettersFrequencyCountListLines(letters);
  // Five lines stand for the characters in order of their codes: line feed, carriage return, A, B
  // and alpha. The font map heading and its entry for alpha follow; A and B get no entry there.
  ASSERT_EQ(lines.size(), 7);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("<{LF}> #10 $000A Count: 2 ")));
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral("<{LF}{CR}>")));
  EXPECT_TRUE(lines[2].startsWith(QStringLiteral("<A> #65 $0041 Count: 2 Upper")));
  EXPECT_TRUE(lines[4].startsWith(QStringLiteral("<\u03B1> #945 $03B1 Count: 1 Lower")));
  EXPECT_EQ(lines[5], QStringLiteral("Fonts.Map"));
  EXPECT_EQ(lines[6], QStringLiteral("\u03B1 945 03B1 * XXXX"));

  // Capitals and a Greek small letter: not capitals only.
  EXPECT_FALSE(LettersFrequencyCountListDisplay(UDPath, letters));
  EXPECT_TRUE(QFile::exists(Path(QStringLiteral("Letters.Lst"))));
  LettersFrequencyCountListInitialize(letters);
  LettersFrequencyCountListIncrement(letters, QStringLiteral("GOD IS 1"), QString());
  // True means a text in capitals only. The blanks and the digit do not count against it.
  EXPECT_TRUE(LettersFrequencyCountListDisplay(UDPath, letters));
  // No letters at all (an empty note set) is not a text in capitals.
  LettersFrequencyCountListInitialize(letters);
  LettersFrequencyCountListIncrement(letters, QStringLiteral("00001 ... 2"), QString());
  EXPECT_FALSE(LettersFrequencyCountListDisplay(UDPath, letters));
}

// ---- Checks ----------------------------------------------------------------------------------

TEST_F(NoteLinesTest, ArticlesBeforeVowelSounds) {
  // The sound decides and not the letter: "honest" takes "an", while "one" and "European" take
  // "a". A word marked with "!!" is passed over, and so is the quoted address, although it holds
  // the same "an university" that fails above. A lone digit or letter is judged by its spoken
  // name, as in "an 8" and "a u".
  const struct {
    const char* text;
    const char* word;  // nullptr: passes
  } cases[] = {
      {"a hour", "hour"},
      {"an university", "university"},
      {"an honest man and a one", nullptr},
      {"A European and an eunuch", "eunuch"},
      {"a !!apple is fine", nullptr},
      {"see \"http://a.org/an university\" a book", nullptr},
      {"an 8 and a u", nullptr},
  };
  for (const auto& c : cases) {
    int position = 0;
    QString message;
    DoAnACheck(QString::fromLatin1(c.text), position, message);
    if (c.word) {
      EXPECT_TRUE(message.contains(QStringLiteral("<") + QString::fromLatin1(c.word) + QLatin1Char('>')))
          << c.text;
      EXPECT_GT(position, 0) << c.text;
    } else {
      EXPECT_TRUE(message.isEmpty()) << c.text << " " << message.toStdString();
    }
  }
  int position = 0;
  QString message;
  DoAnACheck(QStringLiteral("a hour"), position, message);
  EXPECT_EQ(message, QStringLiteral("Word <hour> requires <an> not <a> before it."));
  // The position is that of the word and not of its article, counted from one.
  EXPECT_EQ(position, 3);
}

TEST_F(NoteLinesTest, WhenOrWhereAfterToBe) {
  int position = 0;
  QString message;
  DoGrammarCheck(QStringLiteral("it is where he was"), position, message);
  EXPECT_EQ(message, QStringLiteral("Word <where> must not follow the verb--to be"));
  EXPECT_EQ(position, 7);
  // The same message variable goes in still filled by the call before, so the check must empty it
  // when it finds nothing. A question that opens with the verb is allowed, and so is a word
  // between the verb and "when".
  DoGrammarCheck(QStringLiteral("Is where he was"), position, message);
  EXPECT_TRUE(message.isEmpty());
  DoGrammarCheck(QStringLiteral("it was then when"), position, message);
  EXPECT_TRUE(message.isEmpty());
}

TEST_F(NoteLinesTest, FormatCodesMustPair) {
  EXPECT_TRUE(CheckLine(QStringLiteral(" \\@italic\\@ and \\\\#Ge 1:1\\\\ link")));
  // This code may stand alone, while the single "\\@" further down is a fault. A "!!" directly
  // before a code exempts it.
  EXPECT_TRUE(CheckLine(QStringLiteral(" \\!")));
  EXPECT_TRUE(CheckLine(QStringLiteral(" !!\\@ skipped")));
  EXPECT_FALSE(CheckLine(QStringLiteral(" one \\@ code")));
  // One faulty line takes the count to 2, and at least two lines are expected in the log.
  EXPECT_EQ(tools_->ErrorCount, 2);
  const QStringList err = ErrLines();
  ASSERT_GE(err.size(), 2);
  EXPECT_TRUE(err[0].startsWith(QStringLiteral("Unmatched Formatting Codes (\\@) At - File: ")));
}

TEST_F(NoteLinesTest, GreekRunsHoldOnlyTransliteration) {
  // A Greek run may be spelt in Latin letters, with a slash among them, or written in Greek
  // letters. The letter "j" is not accepted.
  EXPECT_TRUE(CheckLine(QStringLiteral(" \\~lo/gov\\~ word")));
  EXPECT_TRUE(CheckLine(QStringLiteral(" \\~\u03BB\u03CC\u03B3\u03BF\u03C2\\~")));
  EXPECT_FALSE(CheckLine(QStringLiteral(" \\~logjs\\~")));
  const QStringList err = ErrLines();
  ASSERT_GE(err.size(), 2);
  EXPECT_TRUE(err[0].startsWith(QStringLiteral("Invalid Greek Character <j>")));
  // The excerpt ends at the letter at fault, so the final "s" is not shown. It is accepted with or
  // without the line's leading blank.
  EXPECT_TRUE(err[1].startsWith(QStringLiteral("---> \\~logj<---")) ||
              err[1].startsWith(QStringLiteral("--->\\~logj<---")))
      << err[1].toStdString();
}

TEST_F(NoteLinesTest, FootnoteBracesBalanceAtBlankLines) {
  // The count of open braces runs on from line to line, so a note may close on a later line. An
  // empty line, or one holding just blanks, is where the balance is judged.
  EXPECT_TRUE(CheckFootNotes(QStringLiteral(" a {note")));
  EXPECT_TRUE(CheckFootNotes(QStringLiteral(" }")));
  EXPECT_TRUE(CheckFootNotes(QString()));
  EXPECT_TRUE(CheckFootNotes(QStringLiteral(" {open")));
  EXPECT_FALSE(CheckFootNotes(QStringLiteral(" ")));
  // The failed blank line also sets the count back to zero, so one unclosed note does not spoil
  // the paragraphs after it. The stray closing brace below passes on its own line and is reported
  // at the next blank one.
  EXPECT_EQ(tools_->OpenBraceCount, 0);
  EXPECT_TRUE(CheckFootNotes(QStringLiteral(" }")));
  EXPECT_FALSE(CheckFootNotes(QString()));
}

TEST_F(NoteLinesTest, CrossReferencesAreCollectedAndJudged) {
  // Passages are read in the default Bible.
  TDBControl bible;
  uint8_t options = 0;
  int32_t pointer = 0;
  ASSERT_TRUE(
      MakeVersion({QStringLiteral("ModuleShortTitle KJV ModuleTitle KJV ModuleCode Bible LanguageCode ENG")},
                  bible, options, nullptr, false, false, pointer));
  // The selection holds a pointer to bible, and the scope one to the selection. Declared in this
  // order, they are destroyed in reverse, so neither pointer outlives its target.
  TestSupport::FakeEngineSelection selection;
  selection.Add(VSN, 0, &bible);
  ScopedEngineSelection scope(&selection);
  tools_->DefaultBible = 0;

  // Three forms are collected: a link with a book, a link without one, and a reference quoted
  // inside a "see" link, which is stored rewritten in the "#" form.
  EXPECT_TRUE(
      CheckXrefs(QStringLiteral(" see \\\\#Ge 1:1\\\\ and \\\\#3:16\\\\ and \\\\see \"Ge 2:3\"\\\\")));
  EXPECT_EQ(*tools_->CrossRefs,
            QStringList({QStringLiteral("\\\\#Ge 1:1\\\\"), QStringLiteral("\\\\#3:16\\\\"),
                         QStringLiteral("\\\\#Ge 2:3\\\\")}));
  // The unknown book makes the call fail. The picture link is not a verse reference and goes to
  // the image list instead.
  EXPECT_FALSE(CheckXrefs(QStringLiteral(" \\\\#Xy 1:1\\\\ and \\\\see picture 5\\\\")));
  EXPECT_EQ(NotesBuild().imageLinks, QStringList({QStringLiteral("\\\\see picture 5\\\\")}));
  EXPECT_TRUE(CheckXrefs(QStringLiteral(" plain #3:16* rest")));
  // The reference is also found outside link codes and ends before the asterisk. It is the sole
  // entry, so the list does not keep what earlier calls collected.
  EXPECT_EQ(*tools_->CrossRefs, QStringList({QStringLiteral("#3:16")}));
  const QStringList err = ErrLines();
  ASSERT_GE(err.size(), 3);
  EXPECT_TRUE(err[0].startsWith(QStringLiteral("Invalid Cross Reference ")));
  EXPECT_TRUE(err[1].startsWith(QStringLiteral("--->\\\\#Xy 1:1\\\\Xy<---")));
  // The picture link found no picture of the set.
  EXPECT_TRUE(err[2].startsWith(QStringLiteral("Missing Image for hyperlink ")));
}

}  // namespace
