/*
 * Each test hands a small note, one string per line, to NoteConvertToRTF, which rewrites the list
 * in place, and compares the result with the paragraphs expected. With word wrap on, prose lines
 * are gathered into paragraphs; with it off, and inside fixed-font stretches, lines stay apart.
 * The layout depends on settings held outside the call: the markup table, the selection made by
 * HTSelect and the callback for mode switches. The fixture puts the first two into a known state
 * before a test and drops the callback after it. Later tests pass verse lists in parallel with the
 * lines, and a progress window that records what it is shown.
 */
#include "modules/NoteRTF.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/Msgs.h"
#include "core/StartupStatus.h"
#include "modules/DLLCalls.h"
#include "tests/support/TestSupport.h"

namespace {

// With an empty markup table the hypertext conversion leaves the text as it
// is, so the paragraphs show the layout the conversion chose.
class NoteRTF : public ::testing::Test {
 protected:
  // The table and the selection outlive a test, so both are reset here; otherwise a test that
  // selects other options could change the layout seen by the next.
  void SetUp() override {
    HTClr();
    HTSelect(0);
  }
  // The callbacks installed by the tests capture a local vector by reference. Once the test body
  // has returned that vector is gone, so the callback must not stay installed.
  void TearDown() override { SetNoteMarkupModeSwitch({}); }
};

// The first blank of a line is its lead and not part of the text, and each joined line is followed
// by one blank. The empty line becomes a paragraph of its own, so four lines end as three
// elements. From the second paragraph on, an element opens with \par, and the last one also closes
// with it.
TEST_F(NoteRTF, ProseLinesJoinIntoParagraphs) {
  QStringList lines = {QStringLiteral(" First line"), QStringLiteral(" of a paragraph"), QString(),
                       QStringLiteral(" Second")};
  NoteConvertToRTF(lines, true, NTS, 0, 1);
  EXPECT_EQ(lines,
            QStringList({QStringLiteral("\\fi0 \\li0 First line of a paragraph "), QStringLiteral("\\par "),
                         QStringLiteral("\\par \\fi0 \\li0 Second \\par ")}));
}

// One column counts 80 units. The marker "1." and its blank take three columns, so the paragraph
// is indented by 3 * 80 = 240 and its first line is pulled back by the same amount, which puts the
// text of later lines under "First".
TEST_F(NoteRTF, ListMarkerHangs) {
  QStringList lines = {QStringLiteral(" 1. First point"), QStringLiteral("    continued")};
  NoteConvertToRTF(lines, true, NTS, 0, 1);
  EXPECT_EQ(lines, QStringList({QStringLiteral("\\li240 \\fi-240 1. First point continued \\par ")}));
}

// Where a prose paragraph starts and how it is indented.
TEST_F(NoteRTF, ProseParagraphStartsAndIndents) {
  struct Case {
    const char* what;
    QStringList lines;
    QStringList paragraphs;
  };
  // Indents are counted after the lead blank, at 80 units a column. Four blanks make a block at 3
  // * 80 = 240, and six make 5 * 80 = 400. In the first case the lines stand at 5 and 1: the
  // smaller gives \li80, and the four columns left over stay as blanks in front of the text, after
  // the one that ends the code.
  const Case cases[] = {
      {"first line further in",
       {QStringLiteral("      Indented first"), QStringLiteral("  rest")},
       {QStringLiteral("\\fi0 \\li80     Indented first rest \\par ")}},
      {"a block",
       {QStringLiteral("    block one"), QStringLiteral("    block two")},
       {QStringLiteral("\\fi0 \\li240 block one block two \\par ")}},
      {"a quotation after an empty line hangs by one blank",
       {QStringLiteral(" Intro"), QString(), QStringLiteral(" \u201CQuoted words"),
        QStringLiteral(" end.\u201D")},
       {QStringLiteral("\\fi0 \\li0 Intro "), QStringLiteral("\\par "),
        QStringLiteral("\\par \\li80 \\fi-80 \u201CQuoted words end.\u201D \\par ")}},
      {"a paragraph code starts a paragraph and goes",
       {QStringLiteral(" First"), QStringLiteral(" \\&Second")},
       {QStringLiteral("\\fi0 \\li0 First "), QStringLiteral("\\par \\fi0 \\li0 Second \\par ")}},
      {"a line far less indented than those above starts a paragraph",
       {QStringLiteral("      deep one"), QStringLiteral("      deep two"), QStringLiteral(" shallow")},
       {QStringLiteral("\\fi0 \\li400 deep one deep two "),
        QStringLiteral("\\par \\fi0 \\li0 shallow \\par ")}},
  };
  for (const Case& c : cases) {
    // The table is const and the conversion overwrites its argument, so each case works on a copy.
    // The copy is also what a failure prints.
    QStringList lines = c.lines;
    NoteConvertToRTF(lines, true, NTS, 0, 1);
    EXPECT_EQ(lines, c.paragraphs) << c.what << ": " << lines.join(QLatin1Char('|')).toStdString();
  }
}

// An unwrapped line gets 400 units plus 80 for each column of its own indent, and its first line
// goes back by 320. " abc" has indent 0 and gets 400; "   def" has indent 2 and gets 400 + 160 =
// 560. A line too long for the window therefore continues 320 units to the right of where it
// began. The closing \par is an element of its own, so two lines give three.
TEST_F(NoteRTF, WithoutWordWrapEveryLineIsIndented) {
  QStringList lines = {QStringLiteral(" abc"), QStringLiteral("   def")};
  NoteConvertToRTF(lines, false, NTS, 0, 1);
  EXPECT_EQ(lines, QStringList({QStringLiteral("\\+\\fi0\\li0 \\li400 \\fi-320 abc"),
                                QStringLiteral("\\par \\li560 \\fi-320 def"), QStringLiteral("\\par ")}));
}

// The lines "\-" and "\+" bound the stretch. Between them the lines are not joined and the double
// blanks in "a  b" survive, while the prose before and after is laid out as usual. The callback
// receives 1 on entering and 0 on leaving.
TEST_F(NoteRTF, FixedFontStretchGoesLineByLineAndSwitchesBack) {
  std::vector<int> modes;
  SetNoteMarkupModeSwitch([&modes](uint8_t mode, uint8_t, TNotePtr) { modes.push_back(mode); });
  HTSelect(256 | 8);
  QStringList lines = {QStringLiteral(" Intro"), QStringLiteral(" \\-"), QStringLiteral(" a  b"),
                       QStringLiteral(" c  d"),  QStringLiteral(" \\+"), QStringLiteral(" Outro")};
  NoteConvertToRTF(lines, true, NTS, 0, 1);
  EXPECT_EQ(modes, (std::vector<int>{1, 0}));
  // HTSelect hands back the selection it replaces, so this call both checks that the conversion
  // left the caller's options in force and resets them.
  EXPECT_EQ(HTSelect(0), 256 | 8);
  // The stretch's opening code leads the paragraph of its first line.
  EXPECT_EQ(lines, QStringList({QStringLiteral("\\fi0 \\li0 Intro "),
                                QStringLiteral("\\par \\-\\fi0\\li0 \\par a  b"),
                                QStringLiteral("\\par c  d"), QStringLiteral("\\par \\+\\fi0\\li0 "),
                                QStringLiteral("\\par \\fi0 \\li0 Outro \\par ")}));
}

// The entry starting at "&&&" reaches up to the empty line, so "gone" disappears with it. The two
// reference lines become one, and only the first "#" remains. The checks look for substrings and
// leave the exact layout open.
TEST_F(NoteRTF, FootnoteEntriesAndCrossReferencesArePrepared) {
  QStringList lines = {QStringLiteral(" Text"),     QStringLiteral(" &&& 3"),
                       QStringLiteral(" gone"),     QString(),
                       QStringLiteral(" #Gen 1:1"), QStringLiteral(" #Mat 5:3")};
  NoteConvertToRTF(lines, true, NTS, 0, 1);
  const QString all = lines.join(QLatin1Char('|'));
  EXPECT_FALSE(all.contains(QStringLiteral("gone")));
  EXPECT_TRUE(all.contains(QStringLiteral("#Gen 1:1 Mat 5:3"))) << all.toStdString();
}

// Footnotes in braces after the first paragraph hang by their marker; a
// line after a cross-reference line starts a paragraph; a fixed-font
// stretch left open switches back at the end; "\+" without word wrap goes
// on line by line.
TEST_F(NoteRTF, BracedFootnotesCrossReferencesAndStretchEnds) {
  struct Case {
    const char* what;
    QStringList lines;
    bool wordWrap;
    QStringList paragraphs;
    std::vector<int> modes;
  };
  // The marker "{1}" and its blank take four columns, hence 4 * 80 = 320 for the hanging indent,
  // although the continuation line itself is not indented. In the case without word wrap, "\+"
  // calls no mode switch, but the line after it loses the 400/-320 indent and keeps its extra
  // blank as text. In the last case the opening "\." is dropped and the character U+0005 comes out
  // as a backslash, which turns "u0" into a code.
  const Case cases[] = {
      {"footnotes in braces",
       {QStringLiteral(" Text"), QString(), QStringLiteral(" {1} first note"), QStringLiteral(" goes on"),
        QStringLiteral(" {2} second")},
       true,
       {QStringLiteral("\\fi0 \\li0 Text "), QStringLiteral("\\par "),
        QStringLiteral("\\par \\li320 \\fi-320 {1} first note goes on "),
        QStringLiteral("\\par \\li320 \\fi-320 {2} second \\par ")},
       {}},
      {"after cross references",
       {QStringLiteral(" #Gen 1:1"), QStringLiteral(" After them")},
       true,
       {QStringLiteral("\\fi0 \\li0 #Gen 1:1 "), QStringLiteral("\\par \\fi0 \\li0 After them \\par ")},
       {}},
      {"a fixed-font stretch to the end",
       {QStringLiteral(" Intro"), QStringLiteral(" \\-"), QStringLiteral(" a  b")},
       true,
       {QStringLiteral("\\fi0 \\li0 Intro "), QStringLiteral("\\par \\-\\fi0\\li0 \\par a  b"),
        QStringLiteral("\\par ")},
       {1, 0}},
      {"back from a stretch without word wrap",
       {QStringLiteral(" abc"), QStringLiteral(" \\+"), QStringLiteral("  def")},
       false,
       {QStringLiteral("\\+\\fi0\\li0 \\li400 \\fi-320 abc"),
        QStringLiteral("\\par \\+\\fi0\\li0 \\par  def"), QStringLiteral("\\par ")},
       {}},
      {"a note opening with its code",
       {QStringLiteral(" \\. First"), QStringLiteral(" second \u0005u0 mark")},
       true,
       {QStringLiteral("\\fi0 \\li0 First second \\u0 mark \\par ")},
       {}},
  };
  // Vector and callback are made anew in each round: the modes of one case must not count for the
  // next, and the earlier callback refers to a vector that no longer exists.
  for (const Case& c : cases) {
    std::vector<int> modes;
    SetNoteMarkupModeSwitch([&modes](uint8_t mode, uint8_t, TNotePtr) { modes.push_back(mode); });
    HTSelect(256 | 8);
    QStringList lines = c.lines;
    NoteConvertToRTF(lines, c.wordWrap, NTS, 0, 1);
    EXPECT_EQ(lines, c.paragraphs) << c.what << ": " << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(modes, c.modes) << c.what;
    EXPECT_EQ(HTSelect(0), 256 | 8) << c.what;
  }
}

// Lines may carry verse lists (element 0 counts the verses): a paragraph
// carries the verses of its lines, joined; removed lines take theirs along.
TEST_F(NoteRTF, VerseListsFollowTheirLinesIntoParagraphs) {
  QStringList lines = {QStringLiteral(" First line"), QStringLiteral(" of a paragraph"), QString(),
                       QStringLiteral(" Second")};
  // Lists 1 and 2 belong to lines that are joined, so {1, 5} and {1, 6} become {2, 5, 6}: the
  // counts are added and the verses follow in line order. The empty line keeps its {0}, so the
  // lists still match the paragraphs index by index.
  TLineVerseLists lists = {{1, 5}, {1, 6}, {0}, {1, 9}};
  NoteConvertToRTF(lines, lists, true, NTS, 0, 1);
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lists, (TLineVerseLists{{2, 5, 6}, {0}, {1, 9}}));

  // Without word wrap every line is a paragraph; a short vector counts as
  // empty lists for the rest.
  QStringList unwrapped = {QStringLiteral(" abc"), QStringLiteral("   def")};
  // One list for two lines grows to three: the second line had none and gets {0}, and so does the
  // closing \par element.
  TLineVerseLists first = {{1, 3}};
  NoteConvertToRTF(unwrapped, first, false, NTS, 0, 1);
  EXPECT_EQ(first, (TLineVerseLists{{1, 3}, {0}, {0}}));

  // Footnote entries go with their verses; joined reference lines join them.
  QStringList prepared = {QStringLiteral(" Text"),     QStringLiteral(" &&& 3"),
                          QStringLiteral(" gone"),     QString(),
                          QStringLiteral(" #Gen 1:1"), QStringLiteral(" #Mat 5:3")};
  TLineVerseLists verses = {{1, 7}, {1, 99}, {1, 98}, {0}, {1, 1}, {1, 23240}};
  NoteConvertToRTF(prepared, verses, true, NTS, 0, 1);
  // The loop below indexes the lists by paragraph number, so unequal sizes must stop the test
  // here.
  ASSERT_EQ(verses.size(), static_cast<size_t>(prepared.size()));
  for (int i = 0; i < prepared.size(); ++i) {
    const TVerseListArray& list = verses[static_cast<size_t>(i)];
    if (prepared[i].contains(QStringLiteral("Text"))) {
      EXPECT_EQ(list, (TVerseListArray{1, 7}));
    } else if (prepared[i].contains(QStringLiteral("#Gen")))
      EXPECT_EQ(list, (TVerseListArray{2, 1, 23240}));
    else
      EXPECT_EQ(list, (TVerseListArray{0})) << prepared[i].toStdString();
  }
}

// A long note shows its progress every thousand lines.
TEST_F(NoteRTF, LongNotesShowTheirProgress) {
  // The converter receives ownership of the view, so the texts are kept in a list that belongs to
  // the test and can be read after the view is gone.
  struct Recording : TProgressView {
    explicit Recording(QStringList& statuses) : statuses(statuses) {}
    void SetCaption(const QString&) override {}
    void ShowStatus(const QString& text) override { statuses << text; }
    void SetVisible(bool) override {}
    void SetBusyCursor(bool) override {}
    QStringList& statuses;
  };
  ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
  InitialStartupStatus();  // the captions of the operations
  // The destructor takes the setup down in reverse order, however the test is left, so neither the
  // factory nor the messages reach other tests.
  struct Unload {
    ~Unload() {
      SetProgressViewFactory({});
      FinalStartupStatus();
      FinalMsgs();
    }
  } unload;
  QStringList statuses;
  int windows = 0;
  SetProgressViewFactory([&]() -> std::unique_ptr<TProgressView> {
    ++windows;
    return std::make_unique<Recording>(statuses);
  });
  QStringList lines;
  // With 2500 lines the reports fall on indexes 999 and 1999. The next would be 2999, past the
  // end, which is why exactly two texts ending in "/2500" are expected, in a single window.
  for (int i = 0; i < 2500; ++i) lines << QStringLiteral(" line ") + QString::number(i);
  NoteConvertToRTF(lines, true, NTS, 0, 1);
  SetProgressViewFactory({});
  EXPECT_EQ(windows, 1);
  EXPECT_TRUE(statuses.contains(QStringLiteral("999/2500")));
  EXPECT_TRUE(statuses.contains(QStringLiteral("1999/2500")));
  EXPECT_EQ(statuses.filter(QStringLiteral("/2500")).size(), 2);

  // A short one opens no window.
  QStringList shortNote = {QStringLiteral(" one line")};
  SetProgressViewFactory([&]() -> std::unique_ptr<TProgressView> {
    ++windows;
    return std::make_unique<Recording>(statuses);
  });
  NoteConvertToRTF(shortNote, true, NTS, 0, 1);
  SetProgressViewFactory({});
  EXPECT_EQ(windows, 1);
}

}  // namespace
