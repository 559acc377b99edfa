/*
 * Drives the editor's text routines, most of which change a list of lines in place, and compares
 * the whole list afterwards so that a stray insertion or loss shows. The link tests need more: a
 * note store with one topics and one notes module, and link services that tell media by extension.
 * The reflow test replaces shared formatter hooks and puts them back at its end. Numbering is
 * tested as two steps in a fixed order, marks first and numbers second.
 */
#include "editor/EditRoutines.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "compiler/BMCheckVerses.h"
#include "core/DLLMisc.h"
#include "editor/BMParaNo.h"
#include "modules/DLLHT.h"
#include "modules/NoteText.h"
#include "tests/core/ErrorCapture.h"
#include "tests/editor/EditorMessages.h"
#include "tests/modules/NoteFixture.h"
#include "tests/support/TestSupport.h"

TEST(EditRoutines, BlanksInALine) {
  struct Case {
    const char* text;
    const char* tidied;
    const char* indent;
  };
  const Case cases[] = {
      {"  a   b  ", "  a b", "  "}, {"   ", "   ", ""},    {"", "", ""},
      {"x  y", "x y", ""},          {"  x ", "  x", "  "},
  };
  // Runs of blanks inside the text shrink to one and trailing blanks go, but the indent stays: "
  // a   b  " becomes "  a b". A line of blanks alone becomes empty and has no indent.
  for (const Case& c : cases) {
    QString text = QString::fromUtf8(c.text);
    Edit_DeleteExtraneousSpaces(text);
    EXPECT_EQ(text, QString::fromUtf8(c.tidied)) << c.text;
    EXPECT_EQ(Edit_StrIndent(QString::fromUtf8(c.text)), QString::fromUtf8(c.indent)) << c.text;
  }
}

TEST(EditRoutines, ParagraphMarksGoAfterBlankLinesAndAboveTheSkippedOnes) {
  // Title, blank, para, blank, para, blank, "\!" small print, blank, para.
  const QStringList text = {QStringLiteral("Title"),    QString(),
                            QStringLiteral("One"),      QString(),
                            QStringLiteral("Two"),      QString(),
                            QStringLiteral("\\!small"), QString(),
                            QStringLiteral("Three"),    QStringLiteral("end")};
  QStringList lines = text;
  // Each mark is a line of its own inserted above the paragraph, so the text below moves down. The
  // title has no blank line before it and gets none, and neither does the "\!" paragraph.
  Edit_FormatParagraphNumbers(lines, 0);
  EXPECT_EQ(lines, (QStringList{QStringLiteral("Title"), QString(), QStringLiteral("$$"),
                                QStringLiteral("One"), QString(), QStringLiteral("$$"), QStringLiteral("Two"),
                                QString(), QStringLiteral("\\!small"), QString(), QStringLiteral("$$"),
                                QStringLiteral("Three"), QStringLiteral("end")}));

  // With three blank lines to skip, nothing goes above the third one.
  lines = text;
  // The first three blank lines are those above "One", "Two" and the small print. Only "Three",
  // after the fourth, is marked, and with nothing inserted before it the mark lands at index 8.
  Edit_FormatParagraphNumbers(lines, 3);
  EXPECT_EQ(lines.count(QStringLiteral("$$")), 1);
  EXPECT_EQ(lines.indexOf(QStringLiteral("$$")), 8);

  // The last paragraph is numbered when it is one line, with or without a
  // line break after it, as the author typed it.
  for (const bool lineBreak : {false, true}) {
    lines = {QStringLiteral("Title"), QString(), QStringLiteral("One"), QString(), QStringLiteral("Last")};
    if (lineBreak) lines << QString();
    Edit_FormatParagraphNumbers(lines, 0);
    EXPECT_EQ(lines.count(QStringLiteral("$$")), 2) << lineBreak;
    // Two marks stand above "Last", which moves it from index 4 to 6.
    EXPECT_EQ(lines.indexOf(QStringLiteral("Last")), 6) << lineBreak;
    EXPECT_EQ(lines[5], QStringLiteral("$$")) << lineBreak;
  }

  // A numbered text is left alone.
  lines = {QStringLiteral("\\!\\@1.\\@\\!"), QString(), QStringLiteral("a"), QStringLiteral("b")};
  const QStringList numbered = lines;
  Edit_FormatParagraphNumbers(lines, 0);
  EXPECT_EQ(lines, numbered);
}

TEST(EditRoutines, HtmlCodesBecomeNoteCodes) {
  // "<br>" turns into a code within the line, while "<p>" really splits it and puts a blank line
  // between, so the first line becomes three.
  QStringList lines = {QStringLiteral("<b>bold</b> <i>it</i><br>end<p>next</p>"), QStringLiteral("plain"),
                       QStringLiteral("<ul><grk>logos</grk></ul>")};
  EXPECT_TRUE(ReplaceHtmlCodesWithQELCodes(lines));
  EXPECT_EQ(lines,
            (QStringList{QStringLiteral("\\\\bold\\\\ \\@it\\@\\breakend"), QString(), QStringLiteral("next"),
                         QStringLiteral("plain"), QStringLiteral("\\=\\~logos\\~\\+")}));
  // The result tells whether something was replaced; after the first pass no HTML code is left.
  EXPECT_FALSE(ReplaceHtmlCodesWithQELCodes(lines));
}

TEST(EditRoutines, CommonIndentGoes) {
  // The smallest indent, 2 here, is taken from each line, so 3, 2 and 4 blanks become 1, 0 and 2.
  // The empty line does not count, or the smallest would be 0 and nothing would go.
  QStringList lines = {QStringLiteral("   a"), QString(), QStringLiteral("  b"), QStringLiteral("    c")};
  RemoveSpuriousIndent(lines);
  EXPECT_EQ(lines,
            (QStringList{QStringLiteral(" a"), QString(), QStringLiteral("b"), QStringLiteral("  c")}));
  // One line without indent is enough to keep the others as they are.
  lines = {QStringLiteral("  a"), QStringLiteral("b")};
  RemoveSpuriousIndent(lines);
  EXPECT_EQ(lines, (QStringList{QStringLiteral("  a"), QStringLiteral("b")}));
}

TEST(EditRoutines, LoadingATextFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Notes.Txt"));
  ASSERT_TRUE(TestSupport::WriteAll(path, "first\r\n$Index\r\n"));
  QStringList list;
  EXPECT_TRUE(Edit_FormLoadTextFile(list, path, true, ntUndefined, -1, 0));
  EXPECT_EQ(list, (QStringList{QStringLiteral("first"), QStringLiteral("$Index")}));

  EditorMessages messages;
  ErrorCapture capture;
  // The list still holds the two lines of the load before, so this also shows that a failed load
  // empties it and leaves no old text for the caller to use.
  EXPECT_FALSE(
      Edit_FormLoadTextFile(list, dir.filePath(QStringLiteral("Missing.Txt")), true, ntUndefined, -1, 0));
  EXPECT_TRUE(list.isEmpty());
  ASSERT_EQ(capture.boxes.shown.size(), 1u);
  EXPECT_TRUE(capture.boxes.shown[0].text.contains(QStringLiteral("Missing.Txt")))
      << capture.boxes.shown[0].text.toStdString();
}

namespace {

// Media files by extension: ".mp3" a recording for the media window, ".wav"
// a sound to play.
class MediaByExtension : public TLinkServices {
 public:
  // Both extensions give the same general type; only GetMultiMediaNoteType below tells a sound
  // from a recording.
  int32_t MultiMediaType(const QString& name) override {
    return name.endsWith(QLatin1String(".mp3")) || name.endsWith(QLatin1String(".wav")) ? 2 : 0;
  }
  uint8_t GetMultiMediaNoteType(const QString& name) override {
    return name.endsWith(QLatin1String(".wav")) ? SMP : MMP;
  }
};

class EditHyperText : public TestSupport::NoteStoreTest {
 protected:
  void SetUp() override {
    NoteStoreTest::SetUp();
    AddPlain(TPC, 2, QStringLiteral("Topics"));
    AddPlain(NTS, 1, QStringLiteral("Notes"));
    InstallLinkServices(&media);
  }
  // The services are held by pointer to a member of this fixture, so they are taken out before the
  // fixture is destroyed.
  void TearDown() override {
    InstallLinkServices(nullptr);
    NoteStoreTest::TearDown();
  }

  EditorMessages messages;
  MediaByExtension media;
};

}  // namespace

// Where a link leads, by what it names and the module it is written in.
TEST_F(EditHyperText, ALinkLeadsWhereItsKindSays) {
  using A = THyperTextAction;
  const int32_t john316 = Verse(42, 3, 16);
  // Which fields count depends on the action: the switch below compares only those that belong to
  // it, and the others in a row are fillers.
  struct Case {
    const char* link;
    uint8_t contextType;
    TNotePtr contextModule;
    int32_t contextNote;
    A action;
    uint8_t noteType;  // of the parsed link
    TNotePtr module;   // Note: the module read
    int32_t number;    // Note and media: the note; Passage and VerseList: the verse
    int verses;        // VerseList: how many
    const char* text;  // Note: the second text; Document: the file
  };
  // The same link can lead elsewhere from another context. "see topic 6" written in topics module
  // 2 stays in module 2, but written in a notes module it goes to topics module 0. "#Joh 3:16-18"
  // gives verse 0 from a topic and John 3:16 from that verse's own note.
  const Case cases[] = {
      {"see topic 6 @@ sixth", TPC, 2, 8, A::Note, TPC, 2, 6, 0, "sixth"},
      {"see topic 6", NTS, 1, john316, A::Note, TPC, 0, 6, 0, ""},
      {"see definition 25", TPC, 2, 8, A::Note, GRK, 0, 25, 0, ""},
      {"#Joh 3:16", TPC, 2, 8, A::Passage, VSN, -1, john316, 0, ""},
      {"#Joh 3:16-18", TPC, 2, 8, A::VerseList, VSN, -1, 0, 3, ""},
      {"#Joh 3:16-18", NTS, 1, john316, A::VerseList, VSN, -1, john316, 3, ""},
      {"see note 12 @@ psalm23.mp3", TPC, 2, 8, A::MultiMedia, MMP, -1, 12, 0, ""},
      {"see note 12 @@ thunder.wav", TPC, 2, 8, A::Sound, SMP, -1, 12, 0, ""},
      {"see figure 5", TPC, 2, 8, A::Nothing, IMG, -1, 0, 0, ""},
      {"\"Study Guide.pdf\"", DOC, 0, 1, A::Document, DOC, -1, 0, 0, "Study Guide.pdf"},
      {"setup.exe", WE, 0, 1, A::Document, WE, -1, 0, 0, "setup.exe"},
      {"just words", TPC, 2, 8, A::NotALink, 0, -1, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    const THyperTextTarget target =
        Edit_HyperTextTarget(QString::fromUtf8(c.link), c.contextType, c.contextModule, c.contextNote);
    // A wrong action ends the test, since the fields compared below would have no meaning for it.
    ASSERT_EQ(target.action, c.action);
    if (c.action == A::NotALink) continue;
    EXPECT_EQ(target.item.noteType, c.noteType);
    switch (c.action) {
      case A::Note:
        EXPECT_EQ(target.module, c.module);
        EXPECT_EQ(target.item.noteNumber, c.number);
        EXPECT_EQ(target.item.secondText, QString::fromUtf8(c.text));
        break;
      case A::Passage:
        EXPECT_EQ(target.verse, c.number);
        break;
      case A::VerseList:
        EXPECT_EQ(target.verse, c.number) << "a verse note's list is shown at its verse";
        // The first element is the number of verses and the verses follow it. Verses of one
        // chapter have successive numbers, so 3:17 is john316 + 1.
        EXPECT_EQ(target.verses, (TVerseListArray{3, john316, john316 + 1, john316 + 2}));
        break;
      case A::MultiMedia:
      case A::Sound:
        // A media link keeps two types: noteType says what is played, linkedNoteType says that 12
        // is the number of a verse note.
        EXPECT_EQ(target.item.linkedNoteType, NTS);
        EXPECT_EQ(target.item.noteNumber, c.number);
        break;
      case A::Document:
        EXPECT_EQ(target.document, QString::fromUtf8(c.text));
        break;
      default:
        break;
    }
  }
  EXPECT_TRUE(capture.boxes.shown.empty()) << capture.BoxTexts().join(QLatin1Char('|')).toStdString();
}

// A reference that does not parse is told when it is meant as one ("#").
TEST_F(EditHyperText, AFaultyReferenceIsToldAndOpensNothing) {
  EXPECT_EQ(Edit_HyperTextTarget(QStringLiteral("#Xyz 3:16"), TPC, 2, 8).action, THyperTextAction::Reported);
  ASSERT_EQ(capture.boxes.shown.size(), 1u);
  EXPECT_EQ(Edit_HyperTextTarget(QStringLiteral("Xyz 3:16"), TPC, 2, 8).action, THyperTextAction::NotALink);
  EXPECT_EQ(capture.boxes.shown.size(), 1u) << "without \"#\" nothing is told";
}

// The reflow joins a paragraph's lines for the formatter, here one that puts
// the joined paragraph back as one line. A source file's paragraph ends
// before the next verse or note header, so neither is joined to the text
// above it; a note's lines have no such marks.
TEST(EditRoutines, ReflowJoinsAParagraphUpToTheNextVerseOfAFile) {
  // A copy of the hooks, while the reference below changes the shared ones. The checks in this
  // test are EXPECTs, which do not leave it early, so the last line gets to restore them.
  const TParagraphReflowHooks saved = ParagraphReflowHooks();
  TParagraphReflowHooks& hooks = ParagraphReflowHooks();
  // Only inserts the joined text at the given place; that the old lines are absent from the
  // results is the work of Edit_FormFmt.
  hooks.formatParagraph = [](const QString& paragraph, const QString&, QStringList& lines, qsizetype at,
                             QString&, int32_t, TNotePtr, bool, uint8_t, TNotePtr, int32_t, int32_t) {
    lines.insert(at, paragraph);
    return true;
  };
  hooks.isVerseStart = [](const QString& line) {
    QString identifier = Token(line, 1);
    return CheckVerse(identifier, line);
  };
  struct Case {
    bool isFile;
    QStringList lines;
    QStringList reflowed;
  };
  const Case cases[] = {
      {true,
       {"1:1 In the beginning God", "created the heaven.", "1:2 And the earth was", "without form."},
       {"1:1 In the beginning God created the heaven.", "1:2 And the earth was", "without form."}},
      {true,
       {"3.16 For God so", "loved the world", "3.17 For God sent"},
       {"3.16 For God so loved the world", "3.17 For God sent"}},
      {true,
       {"Text line one", "line two", "00002 Next", " more"},
       {"Text line one line two", "00002 Next", " more"}},
      {false, {"As John", "3:16 says"}, {"As John 3:16 says"}},
      {false, {"The word-", "ing here", ""}, {"The wording here", ""}},
      {false, {"One \u2014-", "two"}, {"One \u2014- two"}},
  };
  for (const Case& c : cases) {
    TWorkSpace workSpace;
    workSpace.IsFile = c.isFile;
    QStringList lines = c.lines;
    Edit_FormFmt(workSpace, lines, 0, pkProse, 0, false);
    EXPECT_EQ(lines, c.reflowed) << c.lines.join(u'/').toStdString();
  }
  hooks = saved;
}

// Numbering a text again (as the editor's Number Paragraphs does: marks, then
// numbers) keeps each paragraph's one number, also where the number stands
// in the paragraph's first line after an indented block. A bold heading
// after a block starts a paragraph of its own.
TEST(EditRoutines, NumberingAgainGivesNoParagraphASecondNumber) {
  // Takes its list by value, so a result can be passed in again and compared with itself. The
  // counter starts at 0 and the first paragraph gets number 1.
  const auto numbered = [](QStringList lines) {
    Edit_FormatParagraphNumbers(lines, 0);
    int32_t counter = 0;
    (void)AddParagraphNumbers(lines, counter, false);
    return lines;
  };
  const QStringList once =
      numbered({QStringLiteral("Title"), QString(), QStringLiteral("$$ First para"),
                QStringLiteral("goes on"), QStringLiteral("\\-"), QStringLiteral("  block line"),
                QStringLiteral("\\+"), QStringLiteral("$$ After the block"), QStringLiteral("more"),
                QString(), QStringLiteral("$$ Last para"), QStringLiteral("ends")});
  // The "$$" within the line is replaced by the number where it stands, so the line keeps its
  // index 7.
  EXPECT_EQ(once[7], QStringLiteral("\\!\\@2.\\@\\! After the block"));
  EXPECT_EQ(numbered(once), once);

  const QStringList heading =
      numbered({QStringLiteral("Title"), QString(), QStringLiteral("First"), QStringLiteral("\\="),
                QStringLiteral("  block line"), QStringLiteral("\\+"), QStringLiteral("\\\\Heading\\\\"),
                QStringLiteral("text"), QStringLiteral("end")});
  // Where the pass adds its own mark, the number gets a line to itself. The one above "First"
  // moves the rest down by one, so the heading's number is at 7 and the heading, once at 6, is at
  // 8.
  EXPECT_EQ(heading[2], QStringLiteral("\\!\\@1.\\@\\! "));
  EXPECT_EQ(heading[7], QStringLiteral("\\!\\@2.\\@\\! "));
  EXPECT_EQ(heading[8], QStringLiteral("\\\\Heading\\\\"));
}
