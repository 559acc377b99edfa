// The auto-format pipeline on a note, and the note set tool over a note set.
#include <gtest/gtest.h>

#include "compiler/SystemTools.h"

#include "converters/AutoFmt.h"
#include "converters/AutoFmtPara.h"
#include "editor/EditRoutines.h"
#include "tests/converters/AutoFmtFixture.h"
#include "tests/converters/NoteSetFixture.h"
#include "tests/core/ErrorCapture.h"
#include "tests/editor/EditorMessages.h"

namespace {

// Runs complete notes through AutoFormat and stored note sets through AutoFormatNoteSet, with
// message boxes captured so that questions and notices can be answered and counted. The Pipeline
// fixture hands the formatter a work space that points at its own list of lines, and the result is
// read from that list. The note set fixture writes notes, formats the set by name and reads them
// back. Both install the paragraph formatter in SetUp and reset its hooks in TearDown.
QStringList L(std::initializer_list<const char16_t*> lines) {
  QStringList result;
  for (const char16_t* line : lines) result.append(QString::fromUtf16(line));
  return result;
}

class Pipeline : public AutoFmtTest {
 protected:
  void SetUp() override {
    AutoFmtTest::SetUp();
    InstallParagraphFormatter();
    // With the Apocrypha present, Tob references can be linked and no notice about a missing
    // module appears. Tests about that notice clear the catalogue first.
    AddApocrypha();
    workSpace.NoteType = TPC;
    workSpace.Module = 5;
    workSpace.AssociatedBible = kBible;
    // The work space keeps a pointer to this member, so tests change the contents of lines and
    // AutoFormat edits them in place.
    workSpace.Lines = &lines;
  }
  void TearDown() override {
    ParagraphReflowHooks() = TParagraphReflowHooks();
    AutoFmtTest::TearDown();
  }
  // Formats a note from firstLine down and expects success. The old entry in problems must be gone
  // afterwards, which shows that AutoFormat empties the list before it reports.
  QStringList Format(const QStringList& note, int32_t firstLine = 0) {
    lines = note;
    workSpace.Line = firstLine;
    QStringList problems{QStringLiteral("old")};
    EXPECT_TRUE(AutoFormat(workSpace, problems));
    EXPECT_TRUE(problems.isEmpty());
    return lines;
  }

  ErrorCapture capture;
  EditorMessages messages;
  TWorkSpace workSpace;
  QStringList lines;
};

TEST_F(Pipeline, AFixtureNoteComesOutInNoteMarkup) {
  // One note takes in most steps at once: capitals, pronouns, bracketed and dotted references,
  // link lines, a verse text, a \= block and small capitals. Their order shows in the result, as
  // the two # lines end up in braces behind the sentence above them.
  const QStringList note = L({
      u"$$$ The Gospel",
      u"THE WORD was with God, and He was God (John 1:1). He came",
      u"to His own; see 1 John 4:8 and Gen. 1. 3 .",
      u"#Ps 23:1",
      u"#Ro 8:28",
      u"",
      u"",
      u"It is written, []In the beginning God created[] and so on.",
      u"\\=",
      u"read Tob 3:5 here",
      u"",
      u"\\+",
      u"\\!THE LORD IS KING\\! of all",
  });
  const QStringList expected = L({
      u"$$$ The Gospel",
      // Punctuation after a braced link moves in front of it, as after a
      // footnote.
      u"The WORD was with God, and he was God. {\\\\#Joh 1:1\\\\} He came to his",
      u"own; see \\\\#1Jo 4:8\\\\ and \\\\#Ge 1:3\\\\. {\\\\#Ps 23:1 Ro 8:28\\\\}",
      u"",
      u"It is written,",
      u"",
      u"\\\\In the beginning God created\\\\ and so on.",
      u"\\=",
      u"read \\\\#/RAPC Tob 3:5\\\\ here",
      u"",
      u"\\+",
      u"\\!The Lord Is King\\! of all",
  });
  const QStringList formatted = Format(note);
  EXPECT_EQ(formatted, expected) << formatted.join(u'\n').toStdString();
  // A note may be formatted many times, so finished markup has to pass through all the steps
  // unharmed.
  EXPECT_EQ(Format(formatted), formatted) << "formatting again changes nothing";
  EXPECT_TRUE(capture.boxes.shown.empty());
}

TEST_F(Pipeline, OnlyTheTextFromTheCaretDownIsFormatted) {
  const QStringList note = L({u"keep   John 3:16", u"\\=", u"He saw John 3:16", u"more   text"});
  EXPECT_EQ(Format(note, 9), note) << "a first line beyond the note sets everything aside";
  EXPECT_EQ(Format(note, 4), note);
  // The set-aside "\=" is in force below: each line keeps its break.
  EXPECT_EQ(Format(note, 2), L({u"keep   John 3:16", u"\\=", u"He saw \\\\#Joh 3:16\\\\", u"more   text"}));
  // Here the \= line is itself part of the text to format, and the result is the same as when it
  // was set aside.
  EXPECT_EQ(Format(note, 1), L({u"keep   John 3:16", u"\\=", u"He saw \\\\#Joh 3:16\\\\", u"more   text"}));
}

TEST_F(Pipeline, AFootnoteBlockFollowedByTextAsksFirst) {
  const QStringList note = L({u"Text{1} here.", u"", u"{1} The note.", u"More text after it."});
  QString first;
  EXPECT_TRUE(CheckForImbeddedFootNotes(note, first));
  EXPECT_EQ(first, QStringLiteral("{1} The note."));
  // Here footnotes run on to the end of the note, with no ordinary text after them, so there is
  // nothing to ask about.
  EXPECT_FALSE(
      CheckForImbeddedFootNotes(L({u"Text{1} here.", u"", u"{1} The note.", u"{2} Another."}), first));

  // Sets the lines directly because Format expects success, and the first run here is meant to be
  // refused.
  lines = note;
  QStringList problems;
  // Answering No must make AutoFormat return false and leave the note as it was.
  capture.boxes.answers = {Platform::kAnswerNo};
  EXPECT_FALSE(AutoFormat(workSpace, problems));
  EXPECT_EQ(lines, note);
  ASSERT_EQ(capture.boxes.shown.size(), 1u);
  EXPECT_TRUE(capture.BoxTexts().first().contains(QStringLiteral("{1} The note.")))
      << capture.BoxTexts().first().toStdString();
  capture.boxes.answers = {Platform::kAnswerYes};
  EXPECT_TRUE(AutoFormat(workSpace, problems));
}

TEST_F(Pipeline, MissingApocryphaIsWarnedOnceAndFormattingGoesOn) {
  // The notice is remembered across notes, so it is forgotten here to start fresh and again at the
  // end for the tests that follow.
  ForgetApocryphaNotice();
  catalogue_.modules.clear();
  EXPECT_EQ(Format(L({u"read John 3:16 now"})), L({u"read \\\\#Joh 3:16\\\\ now"}));
  // The missing module costs one message box but no formatting: the reference above was linked all
  // the same.
  ASSERT_EQ(capture.boxes.shown.size(), 1u);
  EXPECT_TRUE(capture.BoxTexts().first().contains(QStringLiteral("AutoFormatApocrypha")));
  capture.boxes.shown.clear();
  // Each note formatted, and each conversion, asked again: the notice
  // changes nothing in the text and came up every time.
  (void)Format(L({u"read John 3:17 now"}));
  AutoFormatApocryphaCheck();
  EXPECT_TRUE(capture.boxes.shown.empty()) << "once a run";
  ForgetApocryphaNotice();
}

TEST_F(Pipeline, ANoteLooksTheApocryphaUpOnceAndTheNextNoteAfresh) {
  ForgetApocryphaNotice();
  catalogue_.modules.clear();
  (void)Format(L({u"read John 3:16 now"}));
  // The count for a note of one paragraph serves as the measure. Three paragraphs must cost
  // exactly as much, whatever that number is.
  const int oneParagraph = catalogue_.typeCounts;
  catalogue_.typeCounts = 0;
  (void)Format(L({u"read John 3:16 now", u"", u"and Ro 8:28", u"", u"and Ge 1:1"}));
  EXPECT_EQ(catalogue_.typeCounts, oneParagraph)
      << "the catalogue looked up once a note, not once a paragraph";
  // A module installed between two notes is seen by the next one.
  AddApocrypha();
  capture.boxes.shown.clear();
  EXPECT_EQ(Format(L({u"read Tob 3:5 now"})), L({u"read \\\\#/RAPC Tob 3:5\\\\ now"}));
  ForgetApocryphaNotice();
}

TEST(NoteHeads, HeaderExtractAndRestore) {
  // The head reaches down to the \+ or \- line and includes it; a \= at the top does not end it.
  // With no such line the whole note counts as head and nothing is left over.
  const struct {
    QStringList lines;
    QStringList header;
  } cases[] = {
      {L({u"\\=", u"head", u"\\+", u"a", u"b", u"c"}), L({u"\\=", u"head", u"\\+"})},
      {L({u"a", u"b", u"\\+", u"c"}), L({u"a", u"b", u"\\+", u"c"})},
      {L({u"a", u"b", u"c", u"\\-"}), L({u"a", u"b", u"c", u"\\-"})},
      {L({u"a", u"b"}), L({u"a", u"b"})},
  };
  for (const auto& c : cases) {
    QStringList lines = c.lines;
    // The stale entry checks that the header list is replaced and not added to.
    QStringList header{QStringLiteral("stale")};
    HeaderExtract(lines, header);
    EXPECT_EQ(header, c.header);
    EXPECT_EQ(lines, c.lines.mid(c.header.size()));
    // Putting the head back must give the original note, line for line.
    HeaderRestore(lines, header);
    EXPECT_EQ(lines, c.lines);
  }
}

// The note set tool over a note set of the reader's whose notes have a gap
// far longer than any run of missing numbers a scan might give up at.
class NoteSetRun : public NoteSetTest {
 protected:
  void SetUp() override {
    NoteSetTest::SetUp();
    InstallParagraphFormatter();
  }
  void TearDown() override {
    ParagraphReflowHooks() = TParagraphReflowHooks();
    NoteSetTest::TearDown();
  }
  QStringList Read(TNotePtr module, int32_t number) {
    QStringList lines;
    EXPECT_TRUE(NoteRead(TPC, module, number, lines));
    return lines;
  }
  ErrorCapture capture;
  EditorMessages messages;
};

TEST_F(NoteSetRun, EveryExistingNoteIsFormattedWhateverTheGaps) {
  EXPECT_FALSE(AutoFormatNoteSet(QStringLiteral("Studies"))) << "no such note set";
  // It names no Bible: its references are read against the default Bible.
  const TNotePtr studies = Add(QStringLiteral("Studies"), mcTopics);
  // The numbers lie far apart, with the longest gap from 2000 to 31102. A loop that stopped after
  // a run of missing notes would leave the last one untidy.
  for (int32_t n : {1, 10, 2000, 31102}) Write(TPC, studies, n, {QStringLiteral("a   b   c ( d )")});
  Write(TPC, studies, 11, {QStringLiteral("already tidy")});
  // The result is false here as well as for the unknown set above, so success is judged by reading
  // the stored notes.
  EXPECT_FALSE(AutoFormatNoteSet(QStringLiteral("Studies")));
  for (int32_t n : {1, 10, 2000, 31102})
    EXPECT_EQ(Read(studies, n), QStringList{QStringLiteral("a b c (d)")}) << n;
  EXPECT_EQ(Read(studies, 11), QStringList{QStringLiteral("already tidy")});
}

TEST_F(NoteSetRun, TheToolSaysWhyItFormattedNothing) {
  constexpr int kToolAutoformatNoteSet = 17;
  // Starts with empty hooks and then lets InitialAutoFmt set up the tool, so that nothing left by
  // other tests takes part.
  SystemToolsHooks() = TSystemToolsHooks{};
  InitialAutoFmt();
  // A new tool object for each run keeps its log free of messages from the run before.
  const auto run = [](const QString& set) {
    TSystemTools tools;
    tools.FormInit(kToolAutoformatNoteSet, 0, false);
    tools.SourcePath = set;
    tools.CmdOKClick();
    return tools.LogLines().join(u'|');
  };
  EXPECT_TRUE(run(QStringLiteral("Nothing")).contains(QStringLiteral("Note Module not defined: Nothing")));
  (void)Add(QStringLiteral("Studies"), mcTopics);
  // The call that sets the associated Bible names no module, so FindModule has to select Studies
  // first. EndAccess closes this access before the tool opens the set itself.
  ASSERT_TRUE(BibleCtl->FindModule(QStringLiteral("Studies")));
  BibleCtl->SetModuleAssociatedBibleVersion(QStringLiteral("Gone"));
  BibleCtl->EndAccess();
  EXPECT_TRUE(run(QStringLiteral("Studies"))
                  .contains(QStringLiteral("Associated Bible Version does not exist <Gone>")));
  // Takes the routine out again, since the registration would outlive this test.
  RegisterToolRoutine(kToolAutoformatNoteSet, nullptr);
}

}  // namespace
