// The text clean-ups, verse reference recognition, passages and the
// paragraph formatter of the auto-formatter, as tables of note text.
#include <gtest/gtest.h>

#include <utility>

#include "converters/AutoFmtPara.h"
#include "converters/AutoFmtPunct.h"
#include "converters/AutoFmtRefs.h"
#include "tests/converters/AutoFmtFixture.h"

namespace {

// Runs tables of note text through the formatter's text functions, from punctuation to complete
// paragraphs. The punctuation tests call plain string functions, while the reference and paragraph
// tests need the fixture's test Bible, module catalogue and selection. Link wraps the reference
// linker and Wrap the paragraph formatter, so the tables hold just input and expected text. Tests
// that install a verse style or add modules depend on the order of their steps, since later
// results rest on what was set before.
struct TCase {
  const char16_t* input;
  const char16_t* expected;
};

QString S(const char16_t* text) {
  return QString::fromUtf16(text);
}

TEST(Punctuation, OrphansCloseUpAndQuotesMove) {
  // Rows come in pairs that show a rule and its limit. A single mark closes up to its word but
  // "!!" keeps its blank; a zero becomes O before Lord but not in a $$$ header. Neighbouring links
  // merge into one, losing the inner codes, the later # signs and a semicolon between them. For \!
  // the side matters: an opening code closes up to the word after it, a closing one to the word
  // before.
  const TCase cases[] = {
      {u"word .", u"word."},
      {u"he said \", then", u"he said ,\" then"},
      {u"wow !!", u"wow !!"},
      {u"wow ! yes", u"wow! yes"},
      {u"( word )", u"(word)"},
      {u"{ note }", u"{note}"},
      {u"see 0 Lord", u"see O Lord"},
      {u"$$$ 0 x", u"$$$ 0 x"},
      {u"Why?. Yes;, no", u"Why? Yes; no"},
      {u"word \u2014 word", u"word\u2014word"},
      {u"the \\! bold\\! word", u"the \\!bold\\! word"},
      {u"ends with a code \\!", u"ends with a code\\!"},
      {u"\\@\u2019Tis", u"\\@\u2018Tis"},
      {u"the \u2018so-called\u2019 word", u"the \u2018so-called\u2019 word"},
      {u"his \u2018s word", u"his \u2018s word"},
      {u"wait \u2026 then", u"wait \u2026 then"},
      {u"\\\\#Joh 3:16\\\\ \\\\#Rom 1:1\\\\", u"\\\\#Joh 3:16 Rom 1:1\\\\"},
      {u"\\\\#Joh 3:16\\\\; \\\\#Rom 1:1\\\\ \\\\#Ge 1:1\\\\", u"\\\\#Joh 3:16 Rom 1:1 Ge 1:1\\\\"},
      // A bold word before a link is no link: both keep their codes.
      {u"\\\\Note:\\\\ \\\\#Joh 3:16\\\\", u"\\\\Note:\\\\ \\\\#Joh 3:16\\\\"},
      {u"\\!a\\!\\\\b\\\\ \\\\#Joh 3:16\\\\ \\\\#Ro 1:1\\\\", u"\\!a\\!\\\\b\\\\ \\\\#Joh 3:16 Ro 1:1\\\\"},
      {u"see ({1})", u"see {1}"},
      {u"soft\u00ADhyphen", u"softhyphen"},
      {u"trailing   ", u"trailing"},
      // Other languages and capitals are left as they are.
      {u"Espa\u00D1a y ESPA\u00D1A", u"Espa\u00D1a y ESPA\u00D1A"},
      {u"the AEGEAN sea", u"the AEGEAN sea"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(FormatOrphans(S(c.input)), S(c.expected)) << S(c.input).toStdString();
}

TEST(Punctuation, FootnotesTakeTheirPunctuationInFront) {
  // Stops and commas move in front of the footnote mark. In "the end.{1}." a stop already stands
  // there, so the second one is dropped, not doubled. A dash is not moved; it merely loses the
  // blank between itself and the mark.
  const TCase cases[] = {
      {u"the word{1}.", u"the word.{1}"},
      {u"the word{1}, and more", u"the word,{1} and more"},
      {u"word{1} - more", u"word{1}- more"},
      {u"word{1}, \u2014 more", u"word,{1}\u2014 more"},
      {u"the end.{1}.", u"the end.{1}"},
      {u"{1}.", u".{1}"},
      {u"no footnote here.", u"no footnote here."},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(FormatFootnotes(S(c.input)), S(c.expected)) << S(c.input).toStdString();
}

class References : public AutoFmtTest {
 protected:
  // By default the text is that of a topic note. A commentary test passes NTS and a note number,
  // from which bare verses take their book and chapter.
  QString Link(const QString& text, uint8_t noteType = TPC, int32_t noteNumber = 0) {
    return HyperTextVerses(text, kBible, noteType, noteNumber, -1);
  }
};

TEST_F(References, ReferencesBecomeVerseLinks) {
  // Brackets around nothing but a reference turn into braces, with a blank put in front if it was
  // missing, while brackets that hold other words stay. References parted by a semicolon share one
  // link, and a no-break space counts as a blank. John 200, John 1000, a verse part with a leading
  // zero in the chapter and a name already marked with # are left as text.
  const TCase cases[] = {
      {u"read John 3:16 today.", u"read \\\\#Joh 3:16\\\\ today."},
      {u"see(John 3:16)", u"see {\\\\#Joh 3:16\\\\}"},
      {u"(John 3:16)", u"{\\\\#Joh 3:16\\\\}"},
      {u"as 1 John 4:8 says", u"as \\\\#1Jo 4:8\\\\ says"},
      {u"an event 1 Corinthians 10:11 here", u"an event \\\\#1Co 10:11\\\\ here"},
      {u"Acts 26:18; 1\u00A0Peter 2:9. The", u"\\\\#Ac 26:18 1Pe 2:9\\\\. The"},
      {u"(See Scofield \"Genesis 1:28\"), note", u"(See Scofield \"\\\\#Ge 1:28\\\\\"), note"},
      {u"read Gen. 1. 5 again", u"read \\\\#Ge 1:5\\\\ again"},
      {u"Rom 8:28, 29 and more", u"\\\\#Ro 8:28,29\\\\ and more"},
      {u"John 3:16--18", u"\\\\#Joh 3:16\\\\--18"},
      {u"chapter 5 of it", u"chapter 5 of it"},
      {u"the Psalm is sung", u"the Psalm is sung"},
      {u"John 200 was", u"John 200 was"},
      {u"John 1000", u"John 1000"},
      {u"John 03:16", u"John 03:16"},
      {u"a #John 3:16 mark", u"a #John 3:16 mark"},
      {u"Psalm 23 and John 3:16ff. then", u"\\\\#Ps 23\\\\ and \\\\#Joh 3:16ff.\\\\ then"},
      {u"\\\\Read:\\\\ John 3:16 today", u"\\\\Read:\\\\ \\\\#Joh 3:16\\\\ today"},
      // A reference in italics or bold inside brackets: the link nests in the codes.
      {u"see (\\@John 3:16\\@) now", u"see {\\@\\\\#Joh 3:16\\\\\\@} now"},
      {u"see [\\!Ge 1:1\\!] x", u"see {\\!\\\\#Ge 1:1\\\\\\!} x"},
      {u"Cf. {\\\\Mt 19:5\\\\} y", u"Cf. {\\\\#Mt 19:5\\\\} y"},
  };
  for (const TCase& c : cases) EXPECT_EQ(Link(S(c.input)), S(c.expected)) << S(c.input).toStdString();
}

TEST_F(References, FormattingAgainGivesTheSameLinks) {
  for (const char16_t* text : {u"read John 3:16 today.", u"see(John 3:16) and 1 John 4:8, Rom 8:28",
                               u"\\\\#Joh 3:16\\\\ is linked already"}) {
    // The first result is the input of the second pass. Links that were not recognised as links
    // would be wrapped in codes again here.
    const QString once = Link(S(text));
    EXPECT_EQ(Link(once), once) << once.toStdString();
  }
}

TEST_F(References, ACommentarysBareVersesGetItsBookAndChapter) {
  // Genesis 1:3 is verse 3 of the canon.
  EXPECT_EQ(UnformatReferences(S(u"see \\\\#5\\\\ and \\\\#3:5\\\\"), -1, NTS, 3),
            S(u"see Ge 1:5 and Ge 3:5"));
  // The linker completes the bare verse from note 3 in the same way, but writes the link codes
  // back around it.
  EXPECT_EQ(Link(S(u"see \\\\#5\\\\ here"), NTS, 3), S(u"see \\\\#Ge 1:5\\\\ here"));
  // A topic note has no verse of its own, so the same note number adds nothing and the bare 5
  // remains.
  EXPECT_EQ(UnformatReferences(S(u"see \\\\#5\\\\"), -1, TPC, 3), S(u"see 5"));
  // For a link that is no verse, the # and the closing bar go and the name stays as text.
  EXPECT_EQ(UnformatReferences(S(u"a #target| link"), -1, TPC, 0), S(u"a target link"));
}

TEST_F(References, ApocryphaBooksCarryTheirModule) {
  // Case does not matter, and full names, short forms and other names of a book lead to one
  // abbreviation. A text that gives no book, such as "Ju", returns an empty string.
  EXPECT_EQ(GetApocryphaBookAbr(QStringLiteral("tobit")), QStringLiteral("Tob"));
  EXPECT_EQ(GetApocryphaBookAbr(QStringLiteral("1es")), QStringLiteral("1Es"));
  EXPECT_EQ(GetApocryphaBookAbr(QStringLiteral("Ecclesiasticus")), QStringLiteral("Sir"));
  EXPECT_EQ(GetApocryphaBookAbr(QStringLiteral("Ju")), QString());
  // The catalogue starts without an Apocrypha, and -1 stands for none found. That has to be
  // checked before AddApocrypha changes the catalogue.
  EXPECT_EQ(GetAssociatedApocrypha(), -1);
  AddApocrypha();
  EXPECT_EQ(GetAssociatedApocrypha(), kApocrypha);
  // The module name is written before the book, so the link leads to RAPC and not to the current
  // Bible.
  EXPECT_EQ(Link(QStringLiteral("read Tob 3:5 now")), QStringLiteral("read \\\\#/RAPC Tob 3:5\\\\ now"));
}

// A Bible version of its own books, named by their abbreviations.
class BooksHeader : public TestSupport::CodePageHeader {
 public:
  explicit BooksHeader(QStringList books) : CodePageHeader(0), books_(std::move(books)) {}
  int32_t ModuleCode() const override { return mcNonStdBible; }
  int32_t NumberOfBooks() const override { return static_cast<int32_t>(books_.size()); }
  // Books count from 0. QStringList::value returns an empty string for a number outside the list,
  // so asking past the end does no harm.
  QString GetBookAbr(int32_t book) const override { return books_.value(book); }

 private:
  QStringList books_;
};

TEST_F(References, AModuleHoldingTheApocryphaIsFoundBesideTheNamedOnes) {
  // A translation's deuterocanonical books compiled as a non-standard Bible
  // of their own; the other two are no Apocrypha.
  const BooksHeader deuterocanon({"Tob", "Jdt", "Est", "Sir", "1Ma", "2Ma"});
  const BooksHeader mixed({"Tob", "Mt"});
  const BooksHeader none({});
  // Catalogues a module and, if a header is given, makes its book list available through the
  // selection. With nullptr there are no books to look at, and the module must be recognised by
  // its code.
  const auto add = [this](const char* name, TNotePtr notePtr, int32_t code, const TVersification* header) {
    TNoteModule module;
    module.abbreviation = QLatin1String(name);
    module.noteType = VSN;
    module.notePtr = notePtr;
    module.moduleCode = code;
    catalogue_.modules.push_back(module);
    if (header != nullptr) selection_.Add(VSN, notePtr, header);
  };
  // MIX holds Tob but also Matthew, and EMPTY has no books that could speak against it, so the
  // test needs both to show that neither passes.
  add("MIX", 2, mcNonStdBible, &mixed);
  add("EMPTY", 3, mcNonStdBible, &none);
  EXPECT_EQ(GetAssociatedApocrypha(), -1) << "a book of the Bible, or none, is no Apocrypha";
  add("WEBDC", 5, mcNonStdBible, &deuterocanon);
  EXPECT_EQ(GetAssociatedApocrypha(), 5);
  EXPECT_EQ(GetAssociatedApocryphaName(5), QStringLiteral("/WEBDC")) << "the module links name";
  // The last catalogue entry is still WEBDC at this point. This switch off and on must stay before
  // DEUT is added, or it would act on the wrong module.
  catalogue_.modules.back().header = 0;
  EXPECT_EQ(GetAssociatedApocrypha(), -1) << "only an available module";
  catalogue_.modules.back().header = 1;
  // DEUT comes later in the catalogue than WEBDC and has no header, yet it wins: the module code
  // takes precedence over a guess from the books.
  add("DEUT", 4, mcApocrypha, nullptr);
  EXPECT_EQ(GetAssociatedApocrypha(), 4) << "a module catalogued as the Apocrypha first";
  AddApocrypha();
  EXPECT_EQ(GetAssociatedApocrypha(), kApocrypha) << "and RAPC before that";
  // Searching other modules for their books must not leave one of them selected, because the text
  // being formatted is read against the current Bible.
  EXPECT_EQ(selection_.CurrentNotePtr(), kBible) << "the current module stays";
}

TEST_F(References, AnApocryphaLookUpScopeAnswersOnceUntilItsOutermostEnds) {
  const BooksHeader deuterocanon({"Tob", "Sir"});
  TNoteModule module;
  module.abbreviation = QStringLiteral("WEBDC");
  module.noteType = VSN;
  module.notePtr = 5;
  module.moduleCode = mcNonStdBible;
  catalogue_.modules.push_back(module);
  selection_.Add(VSN, 5, &deuterocanon);
  EXPECT_EQ(GetAssociatedApocrypha(), 5);
  // The cost of one look-up is measured instead of written as a number, so the test holds however
  // many catalogue calls a look-up makes.
  const int oneLookUp = catalogue_.typeCounts;
  catalogue_.typeCounts = 0;
  {
    // The scope needs a name: an unnamed temporary would end at the semicolon and keep nothing for
    // the calls below.
    const TApocryphaLookupScope run;
    EXPECT_EQ(GetAssociatedApocrypha(), 5);
    {
      const TApocryphaLookupScope inner;
      // From here a fresh look-up would give kApocrypha. Getting 5 again proves that the
      // remembered answer is used, both inside the inner scope and after it.
      AddApocrypha();
      EXPECT_EQ(GetAssociatedApocrypha(), 5);
    }
    EXPECT_EQ(GetAssociatedApocrypha(), 5) << "the inner scope's end forgets nothing";
    EXPECT_EQ(catalogue_.typeCounts, oneLookUp) << "one look-up for the whole scope";
  }
  EXPECT_EQ(GetAssociatedApocrypha(), kApocrypha) << "asked afresh after the run";
}

TEST_F(References, PassagesInEachVerseStyle) {
  const TBookNameReplacements none;
  const TCase english[] = {
      {u"3.16", u""},
      {u"Ge. 1. 5", u"#Ge 1 :5"},
      {u"Joh 3,16", u"#Joh 3,16"},
      {u"p 5", u""},
      {u"Ep 3", u""},
      {u"12 John", u""},
      {u"Psalm 200", u""},
      {u"John 3:16", u"#Joh 3 :16"},
      {u"Ps cxix 1", u"#Ps 119:1"},
      {u"Joh 99:1", u"#Joh 99 :1???"},
  };
  for (const TCase& c : english) {
    EXPECT_EQ(FormatPassage(S(c.input), kBible, -1, none), S(c.expected)) << S(c.input).toStdString();
  }
  // The style is asked for through a callback that stays installed. With the German one the comma
  // parts chapter and verse, with the French one below the full stop.
  InstallVerseStyle([] { return int32_t{vsGerman}; });
  EXPECT_EQ(FormatPassage(QStringLiteral("Joh 3,16"), kBible, -1, none), QStringLiteral("#Joh 3 :16"));
  InstallVerseStyle([] { return int32_t{vsFrench}; });
  EXPECT_EQ(FormatPassage(QStringLiteral("Joh 3.16"), kBible, -1, none), QStringLiteral("#Joh 3 :16"));
  // Clears the callback so that the checks below and later tests do not inherit the French style.
  InstallVerseStyle(nullptr);
  // A second colon cannot start another verse part, so it is turned into a comma.
  EXPECT_EQ(FormatForeignPassage(QStringLiteral("Joh 3:16:18")), QStringLiteral("Joh 3:16,18"));
  // After the comma comes another chapter with its verse, not a further verse of chapter 3, so a
  // blank replaces the comma. A new book, as in the next check, is treated alike.
  EXPECT_EQ(FormatPassageCommas(QStringLiteral("#Joh 3 :16,4 :5")), QStringLiteral("#Joh 3 :16 4 :5"));
  EXPECT_EQ(FormatPassageCommas(QStringLiteral("#Joh 3 :16,1Jo 4 :8")),
            QStringLiteral("#Joh 3 :16 1Jo 4 :8"));
}

TEST_F(References, BookNameListRenamesBeforeTheLookUp) {
  // The two lists run in parallel: the name at one position is replaced by the entry at the same
  // position in the other.
  TBookNameReplacements names;
  names.names = QStringList{QStringLiteral("Jean")};
  names.replacements = QStringList{QStringLiteral("John")};
  EXPECT_EQ(FormatPassage(QStringLiteral("Jean 3:16"), kBible, -1, names), QStringLiteral("#Joh 3 :16"));
  EXPECT_EQ(WordType(QStringLiteral("Jean"), kBible, -1, names), rwBook);
  EXPECT_EQ(WordType(QStringLiteral("Jean"), kBible, -1, {}), rwWord);
  // Codes before a word are skipped when its kind is decided, so this one is a number. A word made
  // of nothing but a code is markup.
  EXPECT_EQ(WordType(QStringLiteral("\\!\\@12"), kBible, -1, {}), rwNumber);
  EXPECT_EQ(WordType(QStringLiteral("\\!"), kBible, -1, {}), rwMarkup);
  EXPECT_EQ(WordType(QStringLiteral("xiv"), kBible, -1, {}), rwRoman);
  // A number can be too large to count as one: 12 above is a number, 177 is a plain word.
  EXPECT_EQ(WordType(QStringLiteral("177"), kBible, -1, {}), rwWord);
}

class Paragraphs : public AutoFmtTest {
 protected:
  // Formats the paragraph between two marker lines and returns what was put there. The checks on
  // "before" and "after" catch a formatter that overwrites or drops its neighbours, in every test
  // that calls this. The two pointers are for tests that look at the unbalanced code report.
  QStringList Wrap(const QString& paragraph, int32_t width = 30, const QString& prefix = QString(),
                   bool* balanced = nullptr, QString* error = nullptr, bool link = false) {
    QStringList lines{QStringLiteral("before"), QStringLiteral("after")};
    QString errorText;
    const bool ok =
        FormatParagraph(paragraph, prefix, lines, 0, 0, -1, TPC, link, kBible, width, errorText, 1);
    if (balanced != nullptr) *balanced = ok;
    if (error != nullptr) *error = errorText;
    EXPECT_EQ(lines.first(), QStringLiteral("before"));
    EXPECT_EQ(lines.last(), QStringLiteral("after"));
    return lines.mid(1, lines.size() - 2);
  }
};

TEST_F(Paragraphs, WrapsToTheWidthWithThePrefix) {
  const QStringList lines =
      Wrap(QStringLiteral("one two three four five six seven eight nine ten eleven twelve"), 20,
           QStringLiteral("  "));
  // Stops the test if there are too few lines, since lines[0] is read next and the prefix check
  // needs continuation lines.
  ASSERT_GE(lines.size(), 3);
  // The prefix belongs to continuation lines only, and it counts towards the width of 20.
  EXPECT_FALSE(lines[0].startsWith(u' '));
  for (qsizetype i = 1; i < lines.size(); ++i) EXPECT_TRUE(lines[i].startsWith(QLatin1String("  "))) << i;
  for (const QString& line : lines) EXPECT_LE(line.size(), 20) << line.toStdString();
  // Joining the lines and squeezing the blanks removes the prefix again, which shows that wrapping
  // lost or doubled no word.
  EXPECT_EQ(lines.join(u' ').simplified(),
            QStringLiteral("one two three four five six seven eight nine ten eleven twelve"));
  // A word longer than the width gets a line to itself and is not cut.
  EXPECT_EQ(Wrap(QStringLiteral("short supercalifragilisticexpialidocious end"), 10),
            (QStringList{QStringLiteral("short"), QStringLiteral("supercalifragilisticexpialidocious"),
                         QStringLiteral("end")}));
  // A format code at the start takes its own line even where the text would fit beside it.
  EXPECT_EQ(Wrap(QStringLiteral("\\+ text that follows"), 70),
            (QStringList{QStringLiteral("\\+"), QStringLiteral("text that follows")}));
}

TEST_F(Paragraphs, FootnotesLinksAndNumbersNeverStartALine) {
  // Trying all widths from 8 to 39 moves the line break through the text, so it comes up against
  // the footnote, the number and the link. A line starting with # would matter most:
  // FormatVerseLinks takes such a line for a cross-reference line and would pull it out of its
  // sentence on the next run.
  for (int width = 8; width < 40; ++width) {
    for (const QString& line :
         Wrap(QStringLiteral("a word {1} and more and see 1. Then #Joh 3:16 ends"), width)) {
      EXPECT_FALSE(line.startsWith(u'{')) << width << ": " << line.toStdString();
      EXPECT_FALSE(line.startsWith(u'#')) << width << ": " << line.toStdString();
      EXPECT_FALSE(line.startsWith(QLatin1String("1."))) << width << ": " << line.toStdString();
    }
  }
}

TEST_F(Paragraphs, UnbalancedCodesAreReportedAndWrappedAllTheSame) {
  // Starts out as true so that the false below can only come from the call.
  bool balanced = true;
  QString error;
  // The third \! has no partner. The report names that code and quotes the paragraph, and the text
  // itself comes back unchanged.
  const QString paragraph = QStringLiteral("a \\!bold\\! and \\!half");
  const QStringList lines = Wrap(paragraph, 70, QString(), &balanced, &error);
  EXPECT_FALSE(balanced);
  EXPECT_EQ(error, QStringLiteral("\\! <<") + paragraph + QStringLiteral(">>"));
  EXPECT_EQ(lines, QStringList{paragraph});
  // The same variables are used again on purpose, to show that a balanced paragraph replaces the
  // old message with an empty one.
  Wrap(QStringLiteral("a \\!bold\\! word"), 70, QString(), &balanced, &error);
  EXPECT_TRUE(balanced);
  EXPECT_TRUE(error.isEmpty());
}

TEST_F(Paragraphs, CodesMergeQuotesCloseAndTagsGo) {
  // Two bold stretches with just a blank between them become one, but a link and bold text do not
  // merge. Blanks inside quotation marks go only if the quotation is closed, and a "<" without a
  // tag behind it stays.
  const TCase cases[] = {
      {u"\\!one\\! \\!two\\! three", u"\\!one two\\! three"},
      {u"\\\\#Joh 3:16\\\\ \\\\See topic\\\\", u"\\\\#Joh 3:16\\\\ \\\\See topic\\\\"},
      {u"he said \" hello there \" to me", u"he said \"hello there\" to me"},
      {u"he said \" hello", u"he said \" hello"},
      {u"a <b>tag</b> and a < b", u"a tag and a < b"},
      {u"many    blanks   here", u"many blanks here"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(Wrap(S(c.input), 200), QStringList{S(c.expected)}) << S(c.input).toStdString();
  // Runs of blanks shrink inside the text, yet the indent at its start is kept.
  EXPECT_EQ(Wrap(QStringLiteral("   indented text"), 200), QStringList{QStringLiteral("   indented text")});
}

TEST_F(Paragraphs, VersesAreLinkedWhenAsked) {
  EXPECT_EQ(Wrap(QStringLiteral("read John 3:16 today."), 200, QString(), nullptr, nullptr, true),
            QStringList{QStringLiteral("read \\\\#Joh 3:16\\\\ today.")});
  // Without the link flag the reference passes through as plain text.
  EXPECT_EQ(Wrap(QStringLiteral("read John 3:16 today."), 200),
            QStringList{QStringLiteral("read John 3:16 today.")});
}

}  // namespace
