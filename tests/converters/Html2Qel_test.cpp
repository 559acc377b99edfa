// The HTML and ThML import: entities, tags and their states, divisions with
// their index, lists and poetry, the problems a run reports, and tool 12
// writing the converted file and its log.
#include "converters/Html2Qel.h"

#include <QDir>
#include <QFile>
#include <memory>

#include "compiler/SystemTools.h"
#include "tests/converters/NoteSetFixture.h"
#include "tests/core/ErrorCapture.h"

namespace {

// What one conversion leaves behind. The result is the routine's return value, which is false in
// the cases below that check it and report problems.
struct TConverted {
  QStringList lines;
  QStringList problems;
  bool result = false;
};

// The routine rewrites the list it is given, so the input is copied first and the caller's table
// row stays as it was. The 0 means that no Bible is used, so passages cannot be looked up; the
// tool tests further down pass DefaultVersion instead.
TConverted Convert(const QStringList& html) {
  TConverted converted;
  converted.lines = html;
  converted.result = ConvertHtml2QelRoutine(converted.lines, converted.problems, 0);
  return converted;
}

// Puts the lines into one string, so that a failure prints both texts in full. An empty line shows
// as two bars in a row. An empty list and a list of one empty line both give an empty string, so
// this comparison cannot tell them apart.
std::string Joined(const QStringList& lines) {
  return lines.join(u'|').toStdString();
}

TEST(Html2Qel, EntitiesBecomeTheirCharactersAndUnknownOnesAreReportedOnce) {
  QStringList undefined;
  // An ampersand starts an entity only if a name and a semicolon follow directly. In "Q&A then;" a
  // space comes before the semicolon, so the text stays and nothing is recorded.
  EXPECT_EQ(ReplaceMetaCharacters(QStringLiteral("&frac12; &Ntilde; &ndash; &lt;&amp;&gt; AT&T Q&A then; x"),
                                  undefined),
            QStringLiteral("½ Ñ - <&> AT&T Q&A then; x"));
  // Decimal and hexadecimal forms are both read: x41 is 65, the letter A, and 233 is é.
  EXPECT_EQ(ReplaceMetaCharacters(QStringLiteral("a&#160;b &#x41; &#233;"), undefined),
            QStringLiteral("a b A é"));
  EXPECT_TRUE(undefined.isEmpty());
  // A lone surrogate is no character; a numeric entity over 8 characters
  // and an unknown name stay and are recorded once.
  EXPECT_EQ(ReplaceMetaCharacters(QStringLiteral("&#xD800;&#55296;"), undefined),
            QStringLiteral("\uFFFD\uFFFD"));
  // The length counts the ampersand, the number sign and the semicolon, so &#1234567; has 10
  // characters and is over the limit.
  EXPECT_EQ(ReplaceMetaCharacters(QStringLiteral("&bogus; &#1234567; &bogus;"), undefined),
            QStringLiteral("&bogus; &#1234567; &bogus;"));
  // The second &bogus; adds no entry, the order is that of first appearance, and the two
  // surrogates above left nothing here.
  EXPECT_EQ(undefined, (QStringList{QStringLiteral("&bogus;"), QStringLiteral("&#1234567;")}));

  // The same rule through the whole routine: one problem for two uses of &zork;, and a result of
  // false although the text was converted.
  const TConverted converted = Convert({QStringLiteral("<p>Half &frac12; &zork; &zork;</p>")});
  EXPECT_FALSE(converted.result);
  EXPECT_EQ(Joined(converted.lines), "Half ½ &zork; &zork;");
  EXPECT_EQ(converted.problems, QStringList{QStringLiteral("Undefined MetaCode - &zork;")});
}

TEST(Html2Qel, AttributesItemsAndModifiers) {
  const QString attributes = QStringLiteral("class=\"FootNote\" title=\"The Title\" id = Intro dictionary");
  // Keywords match in any case. Values come back in lower case, as here and for the id below, but
  // a title keeps its capitals because it is shown to the reader.
  EXPECT_EQ(ScanForKeyWord(attributes, QStringLiteral("CLASS")), QStringLiteral("footnote"));
  EXPECT_EQ(ScanForKeyWord(attributes, QStringLiteral("title")), QStringLiteral("The Title"));
  EXPECT_EQ(ScanForKeyWord(attributes, QStringLiteral("id")), QStringLiteral("intro"));
  // A bare word without a value counts as "true", which keeps it apart from a missing one, which
  // gives an empty string. The ThML dictionary attribute relies on this.
  EXPECT_EQ(ScanForKeyWord(attributes, QStringLiteral("dictionary")), QStringLiteral("true"));
  EXPECT_EQ(ScanForKeyWord(attributes, QStringLiteral("lang")), QString());
  EXPECT_EQ(GetTagModifier(QStringLiteral("footnote")), 2);
  EXPECT_EQ(GetTagModifier(QStringLiteral("TitlePage")), 5);
  EXPECT_EQ(GetTagModifier(QStringLiteral("other")), 0);
  EXPECT_EQ(GetLanguage(QStringLiteral("lang=\"he\"")), 2);

  QString text = QStringLiteral("<b>Wait. . . here</b>");
  // GetItem cuts the first item off the front of the text, either a tag or the text up to the next
  // tag. Calling it until the text is empty walks through a line, so the order of these calls
  // matters.
  EXPECT_EQ(GetItem(text), QStringLiteral("<b>"));
  // Three spaced full stops are joined into one ellipsis character on the way.
  EXPECT_EQ(GetItem(text), QStringLiteral("Wait… here"));
  EXPECT_EQ(GetItem(text), QStringLiteral("</b>"));
  EXPECT_TRUE(text.isEmpty());
}

TEST(Html2Qel, HtmlIsRecognisedByATagOfTheTableInTheFirstElevenLines) {
  EXPECT_TRUE(IsHTML({QStringLiteral("<p>"), QStringLiteral("text")}));
  EXPECT_TRUE(IsHTML({QStringLiteral("Title"), QStringLiteral("<HTML lang=en>")}));
  // Angle brackets alone are not enough: blink is not in the table, and the bracket in "a < b"
  // opens no tag.
  EXPECT_FALSE(IsHTML({QStringLiteral("<blink>"), QStringLiteral("a < b")}));
  // Eleven plain lines put the tag on the twelfth, one line too late to be seen.
  QStringList late(11, QStringLiteral("plain"));
  late << QStringLiteral("<p>");
  EXPECT_FALSE(IsHTML(late));
}

TEST(Html2Qel, TagsOnLinesOfTheirOwnWithoutWordProcessorConditionalBlocks) {
  QStringList lines = {QStringLiteral("<p class=\"x\"\r>one"),
                       QStringLiteral("two<!--[if gte mso 9]><xml>w</xml><![endif]-->"),
                       QStringLiteral("soft\u00ADhyphen\u00A0gone</p>")};
  FormatCommands(lines);
  // The \x7f marks where a source line ended, so that later steps can tell a joined line from a
  // plain space. The carriage return inside the tag becomes a space, the conditional block goes
  // with its content, the soft hyphen vanishes and the no-break space turns into a plain one.
  EXPECT_EQ(Joined(lines), "<p class=\"x\" >|one\x7f two|\x7f softhyphen gone|</p>");
}

// In these literals a backslash is written twice, so "\\\\bold\\\\" stands for two backslashes on
// either side of the word. The same code opens and closes a format. Inside a Greek span the bold
// code is left out. Items outside a list are numbered from 0, those in an ol from 1.
TEST(Html2Qel, FormattingStatesWriteTheirCodes) {
  struct TCase {
    const char* name;
    QStringList html;
    QStringList expected;
  } cases[] = {
      {"bold and italic",
       {"<p>A <b>bold</b> and <i>italic <u>under</u></i> word.</p>"},
       {"A \\\\bold\\\\ and \\@italic \\%under\\%\\@ word."}},
      {"footnote marker", {"<p>Word<sup>[1]</sup> more</p>"}, {"Word {1} more"}},
      {"bold inside Greek", {"<p>a <gr><b>logov</b></gr> b</p>"}, {"a \\~logov\\~ b"}},
      {"phonetic Greek", {"<p>God: <font face=\"greektl\">qeos</font></p>"}, {"God: \\@theos\\@"}},
      {"koine span", {"<p><greek lang=\"gr\">logoj</greek></p>"}, {"\\~logo\\~"}},
      {"two paragraphs", {"<p>One</p><p>Two</p>"}, {"One", "", "Two"}},
      {"numbered paragraph", {"<p>12. Twelve</p>"}, {"\\!\\@12.\\@\\! Twelve"}},
      {"items outside a list",
       {"<li>first</li><li>second</li>"},
       {"\\!\\@0.\\@\\! first", "", "\\!\\@1.\\@\\! second"}},
      {"numbered list",
       {"<ol><li>first<li>second</ol>"},
       {"\\!\\@1.\\@\\! first", "", "\\!\\@2.\\@\\! second"}},
      {"poetry keeps its lines",
       {"<p>Sing:</p><poetry>line one", "line two</poetry>"},
       {"Sing:", "\\=", "line one", " line two", "\\+"}},
      {"block quote", {"<blockquote><p>Quoted words.</p></blockquote>"}, {"   “Quoted words.”"}},
      // Without a Bible the passage cannot be read: it is marked for review.
      {"scripture reference",
       {"<p>See<scripref passage=\"John 3:16\">Jn 3</scripref> now</p>"},
       {"See {\\\\John 3:16???\\\\} now"}},
      {"page and section",
       {"<p>Text<pb n=\"7\"/>on <ln id=\"1\"/>here</p>"},
       {"Text \\!\\@[p7]\\@\\! on \\!\\@(1)\\@\\!here"}},
      {"script and style skipped",
       {"<head><style>p {x}</style><script>var a;</script></head><p>Body</p>"},
       {"Body"}},
  };
  for (const TCase& c : cases) {
    // The problems are printed with a failure but not compared, so a row here may report some and
    // still pass.
    const TConverted converted = Convert(c.html);
    EXPECT_EQ(Joined(converted.lines), Joined(c.expected))
        << c.name << " problems: " << Joined(converted.problems);
  }
}

TEST(Html2Qel, UnknownAndUnmatchedTagsAreReportedOnceWithTheirCount) {
  const TConverted converted =
      Convert({QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
               QStringLiteral("<p><blink>a</blink> <b>bold <blink>b</blink></p><br><br/><img src=x>")});
  EXPECT_FALSE(converted.result);
  // The bold left open at the end of the paragraph is closed there, so its code cannot run on into
  // later text. The unknown tag is dropped but its content is kept.
  EXPECT_EQ(Joined(converted.lines), "a \\\\bold b\\\\");
  // Unmatched tags come before undefined ones, whatever their order in the text. Both blink pairs
  // make one entry, and the prolog, the line breaks and the image make none.
  EXPECT_EQ(converted.problems, (QStringList{QStringLiteral("Unmatched Html/Xml Command: <b>  Count=1"),
                                             QStringLiteral("Undefined Command - blink")}));
}

TEST(Html2Qel, SpansInFontsOfAnotherLanguageFallBackToTheProgramsFont) {
  const TConverted converted =
      Convert({QStringLiteral("<p>x</p>"),
               QStringLiteral("<p><gr font=\"gideon\">logov</gr> "
                              "<heb font=\"Symbol\">dbr</heb> <font face=\"Wingdings\">w</font></p>")});
  // Gideon is a Hebrew font, so the Greek span is read as QelGrk, which takes letters as they are:
  // logov stays logov. The unknown face leaves its word as plain text.
  EXPECT_EQ(Joined(converted.lines), "x||\\~logov\\~ \\^dbr\\^ w");
  // The input has two strings, so 6 and 10 do not count source lines. They fit a list with tags on
  // lines of their own: from logov to dbr there are four steps, the closing tag, the space, the
  // opening tag and the word.
  EXPECT_EQ(Joined(converted.problems),
            Joined(QStringList{
                QStringLiteral("Invalid Greek Font, Default QelGrk font used. <gideon> for line 6"),
                QStringLiteral("Invalid Hebrew Font, Default QelHeb font used. <Symbol> for line 10"),
                QStringLiteral("Unknown Font: Wingdings")}));
}

TEST(Html2Qel, ThmlDivisionsBecomeNumberedNotesWithAnIndexAndEndAtTheIndexes) {
  // Genesis and its first part, Creation, share note 1, then Fall opens note 2 and Exodus note 3.
  // A note in the text goes into braces where it stands, while the text of the fn element is
  // collected at the end of its note under its number. The indexes division ends the import, so
  // its text appears nowhere below.
  const TConverted converted = Convert({
      QStringLiteral("<ThML><ThML.head><title>Book</title></ThML.head><ThML.body>"),
      QStringLiteral("<div1 title=\"Genesis\" id=\"i\"><h2>Heading skipped</h2>"),
      QStringLiteral("<p>In the beginning.<note>a note</note></p>"),
      QStringLiteral("<div2 title=\"Creation\"><p>Light<fn id=\"[3]\" text=\"see above\"/>.</p></div2>"),
      QStringLiteral(
          "<div2 title=\"Fall\"><p>Serpent.</p><div>skipped <deleted>x</deleted></div></div2></div1>"),
      QStringLiteral("<div1 title=\"Exodus\"><p>Out.</p></div1>"),
      QStringLiteral("<div1 id=\"indexes\"><p>Index text</p></div1>"),
      QStringLiteral("</ThML.body></ThML>"),
  });
  EXPECT_TRUE(converted.result) << Joined(converted.problems);
  EXPECT_TRUE(converted.problems.isEmpty()) << Joined(converted.problems);
  // Note 0 is the index: a five-digit note number, then the title, with second-level divisions
  // indented by three spaces. The full stop after the fn element moves in front of its marker,
  // giving "Light. {3}".
  const QStringList expected = {"$$$ 0",
                                "$Index",
                                "00001 1. Genesis",
                                "00001    1.1 Creation",
                                "00002    1.2 Fall",
                                "00003 2. Exodus",
                                "Book",
                                "$$$ 1",
                                "\\\\1. Genesis\\\\",
                                "",
                                "In the beginning.{a note}",
                                "",
                                "\\\\1.1 Creation\\\\",
                                "",
                                "Light. {3}",
                                "",
                                "{3} \\!see above\\!",
                                "$$$ 2",
                                "\\\\1.2 Fall\\\\",
                                "",
                                "Serpent.",
                                "$$$ 3",
                                "\\\\2. Exodus\\\\",
                                "",
                                "Out."};
  EXPECT_EQ(Joined(converted.lines), Joined(expected));
}

// A table of the tags of each family, each case with the lines and the
// problems it converts to.
struct TTagCase {
  const char* name;
  QStringList html;
  QStringList expected;
  // Unlike the table of formatting states above, this one compares the problems too, so an empty
  // list demands a run without any.
  QStringList problems;
};

// A failure is reported at a line in here, not at the table, so the name is what leads back to the
// case. Both comparisons run even if the first one fails.
void ExpectConverted(const TTagCase& c) {
  const TConverted converted = Convert(c.html);
  EXPECT_EQ(Joined(converted.lines), Joined(c.expected)) << c.name;
  EXPECT_EQ(Joined(converted.problems), Joined(c.problems)) << c.name;
}

TEST(Html2Qel, FontsSizesSpansAndLanguages) {
  // Sizes are relative to a normal size of 3, so 2 is small and 5 is large. With a word processor
  // named as generator, 2 counts as normal. Neighbouring spans of the same format merge: "down"
  // and "two" share one pair of codes. A font tag with just a size keeps the outer Koine font, so
  // qeos becomes yeos and its s is reported as no Greek letter.
  const TTagCase cases[] = {
      {"big and small",
       {"<p>a <big>large</big> and <small>fine</small> print</p>"},
       {"a \\$large\\$ and \\!fine\\! print"},
       {}},
      {"font sizes",
       {"<p><font size=\"+1\">up</font> <font size=-1>down</font> <font size=2>two</font> "
        "<font size=3>same</font> <font size='5'>five</font></p>"},
       {"\\$up\\$ \\!down two\\! same \\$five\\$"},
       {}},
      {"a word processor's sizes",
       {"<meta name=generator content=\"Microsoft Word 15\">",
        "<p><font size=1>one</font> <font size=2>two</font> <font size=5>five</font></p>"},
       {"\\!one\\! two \\$five\\$"},
       {}},
      {"Greek, Hebrew and transliteration fonts",
       {"<p><font face=\"koine\">logoj</font> <font face=\"gideon\">dbr</font> "
        "<font face=\"scholar\">abc</font> after</p>"},
       {"\\~logo\\~ \\^dbr\\^ \\@abc\\@ after"},
       {}},
      {"a font inside a font",
       {"<p><font face=\"koine\">logoj <font size=\"+1\">qeos</font> kai</font> done</p>"},
       {"\\~logo yeos kai\\~ done"},
       {"Invalid Greek Character <s>"}},
      {"red and upper-case spans",
       {"<p><span style=\"color: red\">Jesus said</span> and <span style=\"text-transform: "
        "uppercase\">lord</span> end</p>"},
       {"\\%Jesus said\\% and LORD end"},
       {}},
      {"a footnote number and a footnote div",
       {"<p>Text<a href=\"#f1\">1</a> more.</p>",
        "<div class=\"footnote\"><span class=\"footnotenumber\">[1]</span> The note.</div><p>After.</p>"},
       {"Text {1} more.", "", "After.", "", "{1} \\!The note.\\!"},
       {}},
      {"foreign and Latin spans",
       {"<p><foreign lang=\"he\">dbr</foreign> <foreign lang=\"gr\">logoj</foreign> "
        "<latin>verbum</latin> <hebrew font=\"hebrewtl\">dabar</hebrew></p>"},
       {"\\^dbr\\^ \\~logo\\~ \\;verbum\\; \\^dabar\\^"},
       {}},
  };
  for (const TTagCase& c : cases) ExpectConverted(c);
}

TEST(Html2Qel, BlocksHeadingsAndNumbersInTheText) {
  // Section and page numbers count on from the last one. The id x is reported and replaced by 1; 5
  // is out of sequence and reported, yet used, so the bare tag after it gives 6. Pages go 1, 10,
  // 11, and a Roman number is taken as written. A footnote paragraph waits until the body text is
  // done. A title discards the unfinished text before it but not the finished paragraph.
  const TTagCase cases[] = {
      {"a dir indents", {"<dir><p>indented</p></dir><p>not</p>"}, {"   indented", "", "not"}, {}},
      {"headings outside ThML are paragraphs",
       {"<h1>Title</h1><p>Text</p><h3 />"},
       {"Title", "", "Text"},
       {}},
      {"centred and broken lines",
       {"<center>Middle</center>Line one<br>Line two"},
       {"Middle", "", "Line one", "", "Line two"},
       {}},
      {"the end of the body ends the paragraph",
       {"<body>Last words</body>", "<p>x</p>"},
       {"Last words", "", "x"},
       {}},
      {"a title drops the text before it in its paragraph",
       {"<p>Kept</p>Dropped<title>Shown</title>"},
       {"Kept", "", "Shown"},
       {}},
      {"a footnote paragraph goes to the footnotes",
       {"<p>Body text.</p><p class=\"footnote\">1. A note.</p><p>More.</p>"},
       {"Body text.", "", "More.", "", "1. A note."},
       {}},
      {"section numbers",
       {"<p>a<ln id=\"x\"/>b<ln id=\"5\"/>c<ln/>d</p>"},
       {"a \\!\\@(1)\\@\\!b \\!\\@(5)\\@\\!c \\!\\@(6)\\@\\!d"},
       {"Invalid Loeb Number. <x>", "Sequence Error in Loeb Numbers. <5>"}},
      {"page breaks",
       {"<p>a<pb/>b<pb n=\"10\"/>c<pb/>d<pb n=\"iv\"/>e</p>"},
       {"a \\!\\@[p1]\\@\\! b \\!\\@[p10]\\@\\! c \\!\\@[p11]\\@\\! d \\!\\@[piv]\\@\\! e"},
       {}},
      {"table cells side by side",
       {"<table><tr><td>Cell one</td><td><b>Cell</b> two</td></tr></table><p>after</p>"},
       {"Cell one \\\\Cell\\\\ two", "", "after"},
       {}},
      {"a list of kept lines",
       {"<ul>one", "two</ul><p>after</p>"},
       {"\\=", "", "one", " two", "\\+", "after"},
       {}},
  };
  for (const TTagCase& c : cases) ExpectConverted(c);
}

TEST(Html2Qel, ThmlTitlePagesForewordsContentsAndDictionaries) {
  // The title page and the foreword get a note but no number, so the division One is number 1 in
  // note 3. The title page keeps its heading while the foreword's is skipped, its title being
  // written already. Contents get neither a note nor an index line. In a dictionary a second-level
  // division has its own note and no indent.
  const TTagCase cases[] = {
      {"title page, foreword and contents",
       {"<ThML><ThML.body>",
        "<div1 title=\"Title Page\" class=\"titlepage\"><h1>The Book</h1><p>By someone</p></div1>",
        "<div1 title=\"Preface\" class=\"foreward\"><h2>Preface</h2><p>Words before.</p></div1>",
        "<div1 title=\"Contents\" id=\"contents\"><p>One, Two</p></div1>",
        "<div1 title=\"One\"><p>First.</p></div1>", "</ThML.body></ThML>"},
       // The index, then each division a note; the contents went into the
       // note before them.
       // clang-format off
       {"$$$ 0", "$Index", "00001 Title Page", "00002 Preface", "00003 1. One",
        "$$$ 1", "\\\\Title Page\\\\", "", "The Book", "", "By someone",
        "$$$ 2", "\\\\Preface\\\\", "", "Words before.", "", "One, Two",
        "$$$ 3", "\\\\1. One\\\\", "", "First."},
       // clang-format on
       {}},
      {"a dictionary's articles are not numbered",
       {"<ThML dictionary><ThML.body><div1 title=\"Aaron\"><p>A priest.</p></div1>",
        "<div2 title=\"Abel\"><p>A son.</p></div2></ThML.body></ThML>"},
       {"$$$ 0", "$Index", "00001 Aaron", "00002 Abel", "$$$ 1", "\\\\Aaron\\\\", "", "A priest.", "$$$ 2",
        "\\\\Abel\\\\", "", "A son."},
       {}},
      {"a dictionary attribute of false numbers them",
       {"<ThML dictionary=\"false\"><ThML.body><div1 title=\"Aaron\"><p>A priest.</p></div1>",
        "</ThML.body></ThML>"},
       {"$$$ 0", "$Index", "00001 1. Aaron", "$$$ 1", "\\\\1. Aaron\\\\", "", "A priest."},
       {}},
  };
  for (const TTagCase& c : cases) ExpectConverted(c);
}

// Tool 12 over a file of the tools' source box.
class HtmlTool : public NoteSetTest {
 protected:
  // The hooks and the remembered paths are shared by the whole program, so they are reset before
  // the tool is made; otherwise values of an earlier test could reach this one. If the Bible
  // cannot be added, SetUp stops there and the test body does not run.
  void SetUp() override {
    NoteSetTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(EngineFixture::TEngineScope::AddCompiledKjv());
    SystemToolsHooks() = TSystemToolsHooks{};
    RememberedToolPaths() = TToolPaths{};
    InitialHtml2Qel();
    tools_ = std::make_unique<TSystemTools>();
  }
  // Undoes SetUp in reverse, with the tool gone before its routine is removed and the base class
  // last. It also runs after a SetUp that stopped early, when tools_ is still empty and reset()
  // does nothing.
  void TearDown() override {
    tools_.reset();
    RegisterToolRoutine(kToolHtmlImport, nullptr);
    RememberedToolPaths() = TToolPaths{};
    NoteSetTest::TearDown();
  }
  // The file is opened without text mode, so line ends are stored just as given. It is closed when
  // the function returns, before the tool reads it. A failed ASSERT leaves this helper only, not
  // the test that called it.
  void Write(const QString& name, const QByteArray& text) const {
    QFile file(UDPath + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  // A missing file reads as an empty string, the same as an empty one, so tests that need a file
  // to be absent ask QFile::exists instead.
  static QString Read(const QString& name) {
    QFile file(UDPath + name);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
  }
  // Acts as the user of the dialog: opens it for the import, fills in both boxes and presses OK.
  // The source is a name in the user folder, while the control text is passed on unchanged, so a
  // test can give a Bible, nothing or a folder.
  void Run(const QString& source, const QString& control) {
    tools_->FormInit(kToolHtmlImport, 0, false);
    tools_->SourcePath = UDPath + source;
    tools_->ControlPath = control;
    tools_->CmdOKClick();
  }

  ErrorCapture capture_;
  std::unique_ptr<TSystemTools> tools_;
};

TEST_F(HtmlTool, WritesTheTextBesideTheSourceAndTheLogOnlyWhenThereAreProblems) {
  Write(QStringLiteral("book.htm"), "<html><body>\r\n<p>Grace &amp; peace.</p>\r\n</body></html>\r\n");
  Run(QStringLiteral("book.htm"), QStringLiteral("KJV"));
  EXPECT_EQ(Read(QStringLiteral("book.Txt")), QStringLiteral("Grace & peace.\r\n"));
  EXPECT_FALSE(QFile::exists(UDPath + QStringLiteral("html.log")))
      << tools_->LogLines().join(u'|').toStdString();

  // The control-files box left empty names the source: no such Bible.
  Write(QStringLiteral("odd.htm"), "<p><blink>x</blink></p>");
  Run(QStringLiteral("odd.htm"), QString());
  // The log has one problem to a line, the missing Bible before those of the conversion. The text
  // is still written, as the next check shows.
  EXPECT_EQ(Read(QStringLiteral("html.log")),
            QStringLiteral("Associated Bible Version does not exist <") + UDPath +
                QStringLiteral("odd.htm>\r\nUndefined Command - blink\r\n"));
  EXPECT_EQ(Read(QStringLiteral("odd.Txt")), QStringLiteral("x\r\n"));

  // This run has no problems and must remove the log left by odd.htm. Without that run in between,
  // the check below would prove nothing.
  Run(QStringLiteral("book.htm"), QStringLiteral("KJV"));
  EXPECT_FALSE(QFile::exists(UDPath + QStringLiteral("html.log")));
}

TEST_F(HtmlTool, ReferencesAreLinkedInTheBiblesBookNamesAndTheReadersReplacementsApplied) {
  // A line holds a word and its replacement. It is applied before references are looked for, so
  // "Evangel 3:16" is read as John 3:16 and linked as Joh 3:16.
  Write(QStringLiteral("Replace.Lst"), "Evangel John\r\n");
  QStringList lines = {
      QStringLiteral("<p>As Evangel 3:16 says<scripref passage=\"Rom 8:28\">Romans</scripref>, and "
                     "Gen. 1:1 too.</p>"),
      QStringLiteral("<poetry>Sing of Ps 23:1</poetry>")};
  QStringList problems;
  EXPECT_TRUE(ConvertHtml2QelRoutine(lines, problems, DefaultVersion)) << Joined(problems);
  // A scripture element's passage is read like a reference in the text; the
  // comma after it moves in front of the braced link as after a footnote.
  EXPECT_EQ(Joined(lines),
            "As \\\\#Joh 3:16\\\\ says, {\\\\#Ro 8:28\\\\} and \\\\#Ge 1:1\\\\ too.|\\=|Sing of \\\\#Ps "
            "23:1\\\\|\\+");
}

// A passage the Bible does not hold keeps its review mark inside its link,
// in a poetry block as in a paragraph: it is never read again as a link to
// its chapter.
TEST_F(HtmlTool, AScriptureElementsPassageTheBibleLacksStaysMarkedWhole) {
  // Matthew 19 has 30 verses, so verse 51 cannot be found. The colon and the full stop are both
  // read as the separator, and both come out as 19:51.
  QStringList lines = {
      QStringLiteral("<p>Cf. <scripref passage=\"Mt 19:51\">Mt 19</scripref> here</p>"),
      QStringLiteral("<poetry>Cf. <scripref passage=\"Mt 19.51\">Mt 19</scripref> here</poetry>")};
  QStringList problems;
  // A passage that is not found does not make the run fail: the question marks in the text are
  // what shows it.
  EXPECT_TRUE(ConvertHtml2QelRoutine(lines, problems, DefaultVersion)) << Joined(problems);
  EXPECT_EQ(Joined(lines), "Cf. {\\\\#Mt 19:51???\\\\} here|\\=|Cf. {\\\\#Mt 19:51???\\\\} here|\\+");
}

TEST_F(HtmlTool, ASourceNamedTxtIsNeverOverwrittenByItsResult) {
  Write(QStringLiteral("notes.txt"), "<p>Kept <b>source</b></p>");
  // The usual result name would be notes.Txt, which is the source itself where file names ignore
  // case. The result therefore goes to notes.Qel.Txt.
  Run(QStringLiteral("notes.txt"), QStringLiteral("KJV"));
  EXPECT_EQ(Read(QStringLiteral("notes.txt")), QStringLiteral("<p>Kept <b>source</b></p>"));
  EXPECT_EQ(Read(QStringLiteral("notes.Qel.Txt")), QStringLiteral("Kept \\\\source\\\\\r\n"));
}

TEST_F(HtmlTool, AMissingSourceIsLoggedAndInTheProblemLogTheDialogShows) {
  Run(QStringLiteral("absent.htm"), QStringLiteral("KJV"));
  // Spelled just as the tool writes it, since the log file is compared letter for letter.
  const QString problem = QStringLiteral("Unabled to open file ") + UDPath + QStringLiteral("absent.htm");
  // The dialog's lines may hold other messages too, so this looks for the problem among them,
  // while the log file must hold nothing else.
  EXPECT_TRUE(tools_->LogLines().join(u'|').contains(problem)) << tools_->LogLines().join(u'|').toStdString();
  EXPECT_EQ(Read(QStringLiteral("html.log")), problem + QStringLiteral("\r\n"));
}

TEST_F(HtmlTool, TheToolsControlFolderNamesNoBibleAndIsNoProblem) {
  Write(QStringLiteral("book.htm"), "<p>See John 3:16.</p>\r\n");
  // A folder in the control box is passed over quietly, unlike the empty box above, which is
  // reported as a missing Bible.
  Run(QStringLiteral("book.htm"), UDPath);
  EXPECT_FALSE(QFile::exists(UDPath + QStringLiteral("html.log")))
      << Read(QStringLiteral("html.log")).toStdString();
  // The reference is still linked, so a Bible was used although the control box named none.
  EXPECT_EQ(Read(QStringLiteral("book.Txt")), QStringLiteral("See \\\\#Joh 3:16\\\\.\r\n"));
}

}  // namespace
