// What the editor does to its text: find and replace with the smart-case
// rule, typing (Enter with the indent, the margin wrap, tab stops), the
// format buttons, checkpoints, the queue of places and the caption status.
#include <gtest/gtest.h>
#include <QStringList>

#include "editor/BasicEd.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

TEST(BasicEdText, FindWithTheSmartCaseRule) {
  const QString text = QStringLiteral("The LORD said, Lord, lord.");
  struct Case {
    const char* find;
    int32_t from;
    bool backward;
    int32_t found;  // -1 none
  };
  const Case cases[] = {
      {"lord", 0, false, 4},                          // lower case finds LORD ...
      {"lord", 5, false, 15},                         // ... Lord ...
      {"lord", 16, false, 21},                        // ... and lord
      {"Lord", 0, false, 15},                         // a capital: only Lord
      {"LORD", 5, false, -1},  {",", 14, false, 19},  // no letters: compared unchanged
      {"lord", 21, true, 21},                         // backward: the last one that fits in the kept text
      {"lord", 20, true, 15},  {"lord", 3, true, -1}, {"zz", 0, false, -1}, {"lord", 100, false, -1},
  };
  for (const Case& c : cases) {
    int32_t offset = c.from;
    const bool found = FindNext(text, QString::fromUtf8(c.find), offset, c.backward);
    EXPECT_EQ(found, c.found >= 0) << c.find << " from " << c.from;
    EXPECT_EQ(offset, found ? c.found : c.from) << c.find << " from " << c.from;
  }
  EXPECT_EQ(CountOccurrences(QStringLiteral("aaaa"), QStringLiteral("aa")), 3);
  EXPECT_EQ(CountOccurrences(text, QStringLiteral("lord")), 3);
  EXPECT_EQ(CountOccurrences(text, QString()), 0);
}

TEST(BasicEdText, ReplaceKeepsACapitalAndReplaceAllCannotLoop) {
  QStringList lines = {QStringLiteral("The Lord and the lord"), QStringLiteral("LORD")};
  EXPECT_EQ(ReplaceAll(lines, QStringLiteral("lord"), QStringLiteral("master")), 3);
  EXPECT_EQ(lines, (QStringList{QStringLiteral("The Master and the master"), QStringLiteral("Master")}));

  // A replacement that holds the find text goes on after what it inserted.
  lines = {QStringLiteral("a a"), QStringLiteral("a")};
  EXPECT_EQ(ReplaceAll(lines, QStringLiteral("a"), QStringLiteral("aa")), 3);
  EXPECT_EQ(lines, (QStringList{QStringLiteral("aa aa"), QStringLiteral("aa")}));

  lines = {QStringLiteral("ab"), QStringLiteral("Grace here")};
  const QString text = lines.join(kCrLf);
  EXPECT_TRUE(IsFindTextAt(text, QStringLiteral("grace"), 4));
  EXPECT_FALSE(IsFindTextAt(text, QStringLiteral("grace"), 5));
  EXPECT_FALSE(IsFindTextAt(text, QStringLiteral("Grace here!"), 4));
  EXPECT_EQ(ReplaceAt(lines, 4, QStringLiteral("grace"), QStringLiteral("mercy")), 9);
  EXPECT_EQ(lines[1], QStringLiteral("Mercy here"));
}

// Replace All searches line by line; it must come to what replacing one hit
// after another in the whole text does.
TEST(BasicEdText, ReplaceAllGivesWhatReplacingHitByHitGives) {
  const QStringList text = {QStringLiteral("The LORD is my shepherd; the Lord"), QString(),
                            QStringLiteral("lordlord LoRd, \u03a3\u03a3 \u03c3"), QStringLiteral("aaaa")};
  const char* const cases[][2] = {
      {"lord", "master"}, {"Lord", "God"}, {"lord", "lordship"}, {"lord", ""}, {"aa", "a"},
      {"the", "THE"},     {"; ", ";\n"},   {"\u03c3", "x"},      {"zz", "y"},
  };
  for (const auto& c : cases) {
    const QString find = QString::fromUtf8(c[0]), replacement = QString::fromUtf8(c[1]);
    QStringList hitByHit = text;
    int32_t expected = 0;
    for (int32_t offset = 0; FindNext(hitByHit.join(kCrLf), find, offset, false); ++expected)
      offset = ReplaceAt(hitByHit, offset, find, replacement);
    QStringList all = text;
    EXPECT_EQ(ReplaceAll(all, find, replacement), expected) << c[0];
    EXPECT_EQ(all, hitByHit) << c[0];
  }
}

TEST(BasicEdText, EnterKeepsTheIndent) {
  // Enter at the end of an indented line (the text box has split it): the
  // new line takes the indent and a blank, the caret after the indent.
  QStringList lines = {QStringLiteral("   abc"), QString()};
  int32_t caret = -1;
  ASSERT_TRUE(NewLineAfterEnter(lines, 6, true, caret));
  EXPECT_EQ(lines, (QStringList{QStringLiteral("   abc"), QStringLiteral("    ")}));
  EXPECT_EQ(caret, 8 + 3);

  // An unindented line keeps the text box's own split.
  lines = {QStringLiteral("abc"), QStringLiteral("def")};
  EXPECT_FALSE(NewLineAfterEnter(lines, 3, true, caret));
  EXPECT_EQ(lines, (QStringList{QStringLiteral("abc"), QStringLiteral("def")}));

  // Without insert mode a last line gets a new indented line after it.
  lines = {QStringLiteral("  x")};
  ASSERT_TRUE(NewLineAfterEnter(lines, 3, false, caret));
  EXPECT_EQ(lines, (QStringList{QStringLiteral("  x"), QStringLiteral("   ")}));
  EXPECT_EQ(caret, 5 + 2);
  EXPECT_EQ(SmartIndent(QStringLiteral("   ")), QString());
  EXPECT_EQ(SmartIndent(QStringLiteral("  a ")), QStringLiteral("  "));
}

TEST(BasicEdText, ABlankPastTheMarginCarriesTheLastWord) {
  // Margin 10: "  one two three" typed to its end; the blank after it moves
  // "three" (which begins after the margin) to a new indented line.
  QStringList lines = {QStringLiteral("  one two three")};
  int32_t caret = -1;
  ASSERT_TRUE(WrapAtMargin(lines, 15, 10, caret));
  EXPECT_EQ(lines, (QStringList{QStringLiteral("  one two "), QStringLiteral("  three  ")}));
  EXPECT_EQ(caret, 12 + 8);  // after "  three" and one blank

  lines = {QStringLiteral("short")};
  EXPECT_FALSE(WrapAtMargin(lines, 5, 10, caret));

  // Inside the line, the rest after the caret goes down.
  lines = {QStringLiteral("abcdefghijkl")};
  ASSERT_TRUE(WrapAtMargin(lines, 4, 10, caret));
  EXPECT_EQ(lines, (QStringList{QStringLiteral("abcd"), QStringLiteral("efghijkl")}));
  EXPECT_EQ(caret, 6);
}

TEST(BasicEdText, TabStops) {
  struct Case {
    int32_t column, tabSize;
    bool backward, insert;
    int32_t toColumn;  // 0: nothing done
  };
  const Case cases[] = {
      {6, 4, false, true, 9},
      {3, 4, true, true, 1},
      {6, 0, false, true, 0},
      {9, 4, true, true, 5},
  };
  for (const Case& c : cases) {
    QStringList lines = {QStringLiteral("abcdefghijklmnop")};
    int32_t caret = -1;
    const bool done = TabStop(lines, c.column - 1, c.tabSize, c.backward, c.insert, caret);
    EXPECT_EQ(done, c.toColumn > 0) << c.column;
    if (done) {
      EXPECT_EQ(caret, c.toColumn - 1) << c.column;
    }
  }
  // Past the line's end: blanks in insert mode, else the line's end.
  QStringList lines = {QStringLiteral("ab\tc")};
  int32_t caret = -1;
  ASSERT_TRUE(TabStop(lines, 3, 4, false, true, caret));
  EXPECT_EQ(lines[0], QStringLiteral("abc   "));
  EXPECT_EQ(caret, 4);
  lines = {QStringLiteral("abc")};
  ASSERT_TRUE(TabStop(lines, 3, 4, false, false, caret));
  EXPECT_EQ(caret, 3);
}

// Text from other programs: their line breaks become lines, and the
// characters that would show as boxes or pass for the program's marks go.
TEST(BasicEdText, PastedTextTakesEveryLineBreakAndLeavesControlCharactersOut) {
  const struct {
    const char* name;
    QString pasted;
    QString taken;
  } cases[] = {
      {"CR LF", QStringLiteral("a\r\nb\r\n"), QStringLiteral("a\nb\n")},
      {"CR alone", QStringLiteral("a\rb\r\rc"), QStringLiteral("a\nb\n\nc")},
      {"LF CR is two", QStringLiteral("a\n\rb"), QStringLiteral("a\n\nb")},
      {"line and paragraph separators", QStringLiteral("a\u2028b\u2029c\u0085d"),
       QStringLiteral("a\nb\nc\nd")},
      {"vertical tab and form feed", QStringLiteral("a\vb\fc"), QStringLiteral("a\nb\nc")},
      {"NUL", QString::fromUtf16(u"a\0b", 3), QStringLiteral("ab")},
      {"byte-order marks", QStringLiteral("\uFEFFa\uFEFFb"), QStringLiteral("ab")},
      {"controls, tab kept", QStringLiteral("a\u0004\u0005u0\u001A\u007F\tb"), QStringLiteral("au0\tb")},
      {"letters with their marks and surrogate pairs",
       QStringLiteral("\u05D1\u05B0\u05BC\u0591 \u1F10\u03BD e\u0301 \U0001F600"),
       QStringLiteral("\u05D1\u05B0\u05BC\u0591 \u1F10\u03BD e\u0301 \U0001F600")},
  };
  for (const auto& c : cases) EXPECT_EQ(TextForPasting(c.pasted), c.taken) << c.name;
}

TEST(BasicEdText, FormatButtonsWrapTheWord) {
  struct Case {
    const char* text;
    int32_t selStart, selLength;
    TFormatKind kind;
    const char* result;
  };
  const Case cases[] = {
      {"say word, then", 5, 0, fcItalics, "say \\@word\\@, then"},
      {"say word, then", 5, 0, fcBold, "say \\\\word,\\\\ then"},
      {"first word", 2, 0, fcUnderline, "\\%first\\% word"},
      {"a-b c", 2, 0, fcLargeFont, "a-\\$b\\$ c"},
      // Greek stops where another script begins (the program's own Greek
      // encoding writes Greek in Latin letters, which count as Greek).
      {"\xce\xb1\xce\xb2\xce\xb3\xd0\xb6 x", 1, 0, fcGreek, "\\~\xce\xb1\xce\xb2\xce\xb3\\~\xd0\xb6 x"},
  };
  for (const Case& c : cases) {
    QStringList lines = {QString::fromUtf8(c.text)};
    (void)InsertFormatCodes(lines, c.selStart, c.selLength, c.kind);
    EXPECT_EQ(lines[0], QString::fromUtf8(c.result)) << c.text;
  }
  // A stretch on the second line is found by its offset.
  QStringList lines = {QStringLiteral("ab"), QStringLiteral("cd ef")};
  EXPECT_EQ(InsertFormatCodes(lines, 7, 1, fcSmallFont), 7);
  EXPECT_EQ(lines, (QStringList{QStringLiteral("ab"), QStringLiteral("cd \\!ef\\!")}));
}

TEST(BasicEdText, CheckpointsKeepTheNewest21) {
  TCheckPoints points;
  for (int i = 0; i < 22; ++i) {
    TCheckPoint point;
    point.text = QString::number(i);
    points.Do(point);
  }
  EXPECT_EQ(points.Count(), 21u);
  TCheckPoint same;
  same.text = QStringLiteral("21");
  same.selStart = 5;
  points.Do(same);  // the same text: only the place changes
  EXPECT_EQ(points.Count(), 21u);
  std::optional<TCheckPoint> undone = points.Undo();
  ASSERT_TRUE(undone);
  EXPECT_EQ(undone->text, QStringLiteral("21"));
  EXPECT_EQ(undone->selStart, 5);
  EXPECT_EQ(points.Undo()->text, QStringLiteral("20"));
  while (points.Undo()) {
  }
  EXPECT_EQ(points.Count(), 0u);
}

TEST(BasicEdText, PlacesOfTheQueue) {
  const QChar mark(0xFFFF);
  struct Case {
    QString line;
    int32_t note, lineNumber;
    const char* text;
    bool find;
  };
  const Case cases[] = {
      {QStringLiteral("00012 00001 \"") + mark + QStringLiteral("grace\""), 12, 1, "grace", true},
      {QStringLiteral("12 1 \"grace\"") + mark, 12, 1, "grace", true},
      {QStringLiteral("7 3 \"Missing verse\""), 7, 3, "Missing verse", false},
      {QStringLiteral("7 0 \"\""), 7, 0, "", false},
  };
  for (const Case& c : cases) {
    const std::optional<TAutoEditPlace> place = ParseAutoEditLine(c.line);
    ASSERT_TRUE(place) << c.line.toStdString();
    EXPECT_EQ(place->noteNumber, c.note);
    EXPECT_EQ(place->line, c.lineNumber);
    EXPECT_EQ(place->text, QString::fromUtf8(c.text));
    EXPECT_EQ(place->find, c.find);
  }
  EXPECT_FALSE(ParseAutoEditLine(QStringLiteral("no number")));
  const std::optional<TAutoEditPlace> written =
      ParseAutoEditLine(AutoEditFindLine(3, 45, QStringLiteral("lo")));
  ASSERT_TRUE(written);
  EXPECT_EQ(AutoEditFindLine(3, 45, QStringLiteral("lo")),
            QStringLiteral("00003 00045 \"") + mark + QStringLiteral("lo\""));
  EXPECT_EQ(written->text, QStringLiteral("lo"));
}

TEST(BasicEdText, CaretPlacesAndTheCaptionStatus) {
  // Column 3 of "\@ab\@cd" counted without the codes is before "c".
  EXPECT_EQ(ColumnOutsideFormatCodes(QStringLiteral("\\@ab\\@cd"), 3), 7);
  EXPECT_EQ(ColumnOutsideFormatCodes(QStringLiteral("abc"), 2), 2);
  const QStringList lines = {QStringLiteral("ab"), QStringLiteral("cd"), QStringLiteral("ef"),
                             QStringLiteral("gh")};
  EXPECT_EQ(EditorCaptionStatus(lines, 4, 1), QStringLiteral(" <4,1,2/4,2 50%>"));
  EXPECT_EQ(EditorCaptionStatus({QString()}, 0, 0), QStringLiteral(" <0,0,1/1,1 100%>"));
}

// A text window's caret in the editor's text: the letters and digits up to
// the caret are counted, whatever else either text holds.
TEST(BasicEdText, TheCaretOfATextWindowInTheEditorsText) {
  const QString m(QChar(0xFF41));  // a marker of the window's text (a letter's code point)
  const QString window =
      m + QStringLiteral("Grace ") + m + QStringLiteral("and 2 p") + m + QStringLiteral("eace");
  const QString source = QStringLiteral("\\@Grace\\@ and\r\n   2 peace");
  struct Case {
    int32_t position;  // in the window's text
    int32_t offset;    // in the source
  };
  const Case cases[] = {
      {0, 2},    // the marker: no letter yet, so the first letter
      {1, 2},    // "G"
      {5, 6},    // "e" of Grace
      {6, 6},    // the blank after it: still that "e"
      {10, 12},  // "d" of and, across the line break and indent that follow
      {12, 18},  // "2"
      {14, 20},  // "p"
      {15, 20},  // the marker after it (U+FF41 is no letter here)
      {16, 21},  // "e"
      {99, 24},  // past the end: the last letter
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RichBoxSelStartToMemoSelStart(window, c.position, source), c.offset) << c.position;
  }
  EXPECT_EQ(RichBoxSelStartToMemoSelStart(window, 9, QStringLiteral("\\@ -- \\@")), 0) << "no letter at all";
  EXPECT_EQ(RichBoxSelStartToMemoSelStart(QString(), 0, source), 2) << "an empty window";
  // More letters before the caret than the source holds: its last one.
  EXPECT_EQ(RichBoxSelStartToMemoSelStart(window, 12, QStringLiteral("ab")), 1);
}

TEST(BasicEdText, PastedMarkersBeforeAFormat) {
  QStringList lines = {QStringLiteral("$$ One"), QStringLiteral("well~!~known"), QStringLiteral("$$ Two")};
  EXPECT_TRUE(RemoveHypenAndParagraphMarkers(lines));
  EXPECT_EQ(lines, (QStringList{QStringLiteral("\\!\\@1.\\@\\! One"), QStringLiteral("well-known"),
                                QStringLiteral("\\!\\@2.\\@\\! Two")}));
  QStringList plain = {QStringLiteral("nothing to do"), QString()};
  EXPECT_FALSE(RemoveHypenAndParagraphMarkers(plain));
  EXPECT_EQ(plain, (QStringList{QStringLiteral("nothing to do"), QString()}));
}

TEST(BasicEdText, HypertextUnderThePointer) {
  const QString text = QStringLiteral("see \\@Joh 3:16\\@ and {Ge 1:1} end\r\nmore");
  EXPECT_TRUE(IsTextAtOffsetHighLighted(text, 8));
  EXPECT_EQ(HypertextAtOffset(text, 8, false), QStringLiteral("Joh 3:16"));
  EXPECT_EQ(HypertextAtOffset(text, 8, true), QStringLiteral("\\@Joh 3:16\\@"));
  EXPECT_FALSE(IsTextAtOffsetHighLighted(text, 18));  // after the closing code
  EXPECT_EQ(HypertextAtOffset(text, 24, false), QStringLiteral("Ge 1:1"));
  EXPECT_EQ(HypertextAtOffset(text, 31, false), QString());
  EXPECT_EQ(HypertextAtOffset(QStringLiteral("\\@open\r\nended\\@"), 3, false), QStringLiteral("open ended"));
  EXPECT_EQ(WordAtOffset(text, 6), QStringLiteral("Joh"));
  EXPECT_TRUE(IsInFormattedText({QStringLiteral("\\="), QStringLiteral("x")}, 1) == false);
  EXPECT_TRUE(IsInFormattedText({QStringLiteral("\\="), QStringLiteral("\\+"), QStringLiteral("x")}, 2));
  EXPECT_TRUE(IsInFormattedText({QStringLiteral("x")}, 0));
}
