/*
 * These tests cover the helpers that decide how a note's plain text is laid out, and the
 * conversion of Greek and Hebrew runs. The first group asks questions about lines: how far they
 * are indented, whether they open with a list marker, whether a paragraph starts there. The second
 * group rewrites a whole list of lines in place, by removing footnote entries, marking line blocks
 * or joining references. Throughout, the first blank of a line is a lead that does not count as
 * indentation. The last tests take text between "\~" or "\^" marks and turn it into Unicode.
 */
#include "modules/NoteText.h"

#include <gtest/gtest.h>

#include "modules/DictCtl.h"
#include "modules/GrkHeb.h"
#include "tests/core/ErrorCapture.h"

namespace {

// The count leaves out the lead blank: four blanks give 3, and one gives 0. Among the markers, one
// or two digits before the point pass and three do not; a small letter passes where a capital "A."
// or a pair "ab." fails.
TEST(NoteText, LeadingSpacesAndListMarkers) {
  EXPECT_EQ(LeadingSpaces(QStringLiteral(" ab")), 0);
  EXPECT_EQ(LeadingSpaces(QStringLiteral("    ab")), 3);
  EXPECT_EQ(LeadingSpaces(QStringLiteral("   ")), 2);
  for (const char* marker : {"1.", "12)", "a.", "1a.", "1a2.", "(c)", "-", "IV."})
    EXPECT_TRUE(NoteHangingIndentCheck(QString::fromLatin1(marker))) << marker;
  for (const char* word : {"123.", "A.", "ab.", ".", "word"})
    EXPECT_FALSE(NoteHangingIndentCheck(QString::fromLatin1(word))) << word;
  // The dash passes the plain check above, yet not this fuller one when it is given no lines to
  // look at.
  EXPECT_FALSE(NoteHangingIndent(QStringLiteral("-"), {}, 0));
}

// "I.", "V." and "X." pass as numerals even though a single capital such as "A." is refused as a
// letter marker.
TEST(NoteText, RomanNumeralMarkers) {
  for (const char* numeral :
       {"I.", "II.", "III.", "IV.", "V.", "VI.", "VII.", "VIII.", "IX.", "X.", "XI.", "XII."}) {
    EXPECT_TRUE(NoteHangingIndentCheck(QString::fromLatin1(numeral))) << numeral;
    EXPECT_TRUE(NoteHangingIndent(QString::fromLatin1(numeral), {}, 0)) << numeral;
  }
  // Only the twelve: no thirteenth, no small letters, no ")" form.
  for (const char* word : {"XIII.", "IIII.", "iv.", "IV)", "IV"})
    EXPECT_FALSE(NoteHangingIndentCheck(QString::fromLatin1(word))) << word;
}

TEST(NoteText, ParagraphsOfProse) {
  const QStringList lines = {QStringLiteral(" First paragraph line"), QStringLiteral(" goes on here"),
                             QStringLiteral(" 1. an item"),           QString(),
                             QStringLiteral(" Next paragraph"),       QStringLiteral(" #Ge 1:1"),
                             QStringLiteral(" after the references")};
  // The loop plays the part of a caller that walks through a note. It has to keep the state
  // between calls and pass in count the number of lines in the current paragraph, including the
  // one being asked about.
  uint8_t state = pkProse;
  std::vector<bool> starts;
  int count = 0;
  for (int i = 0; i < lines.size(); ++i) {
    ++count;
    const uint8_t before = state;
    const bool start = IsParagraph(lines, count, i, state, before);
    starts.push_back(start);
    // A line that starts a paragraph is its first line, so the count goes on from 1. A blank line
    // leaves it at 0, so that the text line after it counts as number 1. This is why index 4
    // yields false although a new paragraph of prose begins there.
    if (start) count = lines[i].trimmed().isEmpty() ? 0 : 1;
  }
  // The blank line starts the next paragraph; the line after it continues it.
  EXPECT_EQ(starts, (std::vector<bool>{false, false, true, true, false, true, true}));
}

// An opening quotation mark is not enough: the closing one has to follow. Both samples start
// alike, and only the one ending in U+201D counts.
TEST(NoteText, QuotationParagraphs) {
  const QStringList lines = {QString(), QStringLiteral(" \u201CA quotation"),
                             QStringLiteral(" ends here.\u201D")};
  EXPECT_TRUE(IsBlockQuoteParagraph(lines, 1));
  const QStringList open = {QStringLiteral(" \u201CA quotation"), QStringLiteral(" that never ends.")};
  EXPECT_FALSE(IsBlockQuoteParagraph(open, 0));
}

// The case of the word does not matter and a leading "\." is skipped, but the "$" is required.
// "$Library" heads an index without being a dictionary, while "$Index" is both.
TEST(NoteText, IndexHeaders) {
  EXPECT_TRUE(IsIndex(QStringLiteral(" $Index")));
  EXPECT_TRUE(IsIndex(QStringLiteral(" \\. $library")));
  EXPECT_TRUE(IsDictionary(QStringLiteral("$INDEX")));
  EXPECT_FALSE(IsDictionary(QStringLiteral(" $Library")));
  EXPECT_FALSE(IsIndex(QStringLiteral(" Index")));
}

TEST(NoteText, FormatTypesOfProseParagraphs) {
  struct Case {
    QString first, second;
    int type, indent, extra, spaces;
  };
  // Indents are compared without the lead blank. In the first case they are 1 and 5: type 2,
  // indent 1, extra 4. In the second they are 5 and 1: type 1, with the 4 reported as spaces
  // instead. In the third, 2 and 1 are too close to matter, so the type is 0 with the smaller
  // indent. In the last, 11 wins outright, whatever the second line has.
  const Case cases[] = {
      {QStringLiteral("  text"), QStringLiteral("      more"), 2, 1, 4, 0},
      {QStringLiteral("      text"), QStringLiteral("  more"), 1, 1, 0, 4},
      {QStringLiteral("   a"), QStringLiteral("  b"), 0, 1, 0, 0},
      {QStringLiteral("            deep"), QStringLiteral(" x"), 0, 11, 0, 0},  // above 10: a block
  };
  for (const Case& c : cases) {
    // No expected value is negative, so -1 shows up an output that the call did not set.
    int extra = -1, indent = -1, spaces = -1;
    EXPECT_EQ(NoteFormatType({c.first, c.second}, 0, extra, indent, spaces), c.type) << c.first.toStdString();
    EXPECT_EQ(indent, c.indent);
    EXPECT_EQ(extra, c.extra);
    EXPECT_EQ(spaces, c.spaces);
  }
}

// Both calls say that the line is the second of its paragraph, so the different answers come from
// the text and not from the count.
TEST(NoteText, ListMarkerStartsAParagraphOnTheSecondLine) {
  const QStringList lines = {QStringLiteral(" Some text"), QStringLiteral(" 1. first point"),
                             QStringLiteral(" ordinary")};
  uint8_t state = pkProse;
  EXPECT_TRUE(IsParagraph(lines, 2, 1, state, state));
  EXPECT_FALSE(IsParagraph(lines, 2, 2, state, state));
}

TEST(NoteText, FootnoteIndexEntriesAreRemoved) {
  // The entry runs from the "&&&" line to the empty line, and that empty line stays as the gap
  // between the paragraphs around it. Six lines become three.
  QStringList lines = {QStringLiteral(" Text"),
                       QStringLiteral(" &&& 12"),
                       QStringLiteral(" entry one"),
                       QStringLiteral(" entry two  "),
                       QString(),
                       QStringLiteral(" After")};
  EXPECT_FALSE(FormatDeleteFootNoteIndexEntries(lines, QStringLiteral("Nts-1")));
  EXPECT_EQ(lines, QStringList({QStringLiteral(" Text"), QString(), QStringLiteral(" After")}));

  // A line of three blanks inside an entry ends it: it stays, reported.
  ErrorCapture capture;
  // The line that breaks off the entry is at index 2 and is reported as 3, since the message
  // counts lines from one.
  QStringList runaway = {QStringLiteral(" &&& 7"), QStringLiteral(" entry"), QStringLiteral("   indented"),
                         QStringLiteral(" After")};
  EXPECT_FALSE(FormatDeleteFootNoteIndexEntries(runaway, QStringLiteral("Nts-4")));
  EXPECT_EQ(runaway, QStringList({QStringLiteral("   indented"), QStringLiteral(" After")}));
  EXPECT_TRUE(
      capture.LogLines()
          .join(QLatin1Char('\n'))
          .contains(QStringLiteral(
              "FormatDeleteFootNoteIndexEntries: Runaway Footnote marker at Nts-4:3 for NoteIndex  &&& 7")))
      << capture.LogLines().join(QLatin1Char('\n')).toStdString();

  // Without entries nothing changes; the result says a line lacks its lead.
  QStringList plain = {QStringLiteral("No lead  "), QString()};
  EXPECT_TRUE(FormatDeleteFootNoteIndexEntries(plain, QStringLiteral("Nts-1")));
  EXPECT_EQ(plain.first(), QStringLiteral("No lead  "));
}

// The empty lines on either side are replaced by the codes that open and close the block, so the
// number of lines stays the same and the verses keep their indexes.
TEST(NoteText, DeeplyIndentedStretchBecomesALineBlock) {
  QStringList lines = {QStringLiteral(" Prose"),
                       QString(),
                       QStringLiteral("          verse one"),
                       QStringLiteral("          verse two"),
                       QStringLiteral("          verse three"),
                       QString(),
                       QStringLiteral(" Prose again")};
  FormatTemporaryPoetryMode(lines);
  EXPECT_EQ(lines[1], QStringLiteral(" \\="));
  EXPECT_EQ(lines[5], QStringLiteral(" \\+"));
  EXPECT_EQ(lines[6], QStringLiteral(" Prose again"));

  // Three lines at the same depth, but directly followed by one with a "\-" code: the note has to
  // come back unchanged, including its empty first line.
  QStringList marked = {QString(), QStringLiteral("          a"), QStringLiteral("          b"),
                        QStringLiteral("          c"), QStringLiteral(" \\- fixed")};
  const QStringList before = marked;
  FormatTemporaryPoetryMode(marked);
  EXPECT_EQ(marked, before);
}

// The joined line is indented by eight blanks and keeps only the first "#"; the others are dropped
// with the lines that held them. A "*" at the end of a reference line prevents the joining, as the
// second sample shows.
TEST(NoteText, CrossReferenceLinesAreJoined) {
  QStringList lines = {QStringLiteral(" Text"), QStringLiteral(" #Gen 1:1"), QStringLiteral(" #Mat 5:3"),
                       QStringLiteral(" #Joh 1:1")};
  FormatCombineCrossReferences(lines);
  EXPECT_EQ(lines,
            QStringList({QStringLiteral(" Text"), QStringLiteral("        #Gen 1:1 Mat 5:3 Joh 1:1")}));
  QStringList starred = {QStringLiteral(" #Gen 1:1 *"), QStringLiteral(" #Mat 5:3")};
  FormatCombineCrossReferences(starred);
  EXPECT_EQ(starred.size(), 2);
}

TEST(GrkHeb, RunsAreConvertedThroughTheirTables) {
  // The last "v" of the run becomes the final sigma U+03C2, and "/" becomes a combining accent
  // placed after its vowel. The flag tells whether a run is still open. The overload for lists
  // carries it from line to line, so "gd" is converted although its opening mark stands on the
  // line before.
  bool state = false;
  EXPECT_EQ(ConvertQELGreekToUnicode(QStringLiteral("\\~lo/gov\\~"), state),
            QStringLiteral("\\~\u03BB\u03BF\u0301\u03B3\u03BF\u03C2\\~"));
  // A blank is put in front of a Hebrew run that touches the word before it; the second run
  // already has one and gets no other.
  EXPECT_EQ(ConvertQELGreekHebrewToUnicode(QStringLiteral("abc\\^ab\\^ x \\^a\\^")),
            QStringLiteral("abc \\^\u05D0\u05D1\\^ x \\^\u05D0\\^"));
  QStringList lines = {QStringLiteral("x \\~ab"), QStringLiteral("gd\\~ y")};
  ConvertQELGreekHebrewToUnicode(lines);
  EXPECT_EQ(lines, QStringList({QStringLiteral("x \\~\u03B1\u03B2"), QStringLiteral("\u03B3\u03B4\\~ y")}));
}

// The second argument is the neighbour that settles the sigmas: "s" needs a letter there, and "v"
// must not have one. Characters that are already Greek or Hebrew in Unicode pass even between
// Latin letters.
TEST(GrkHeb, CharacterTestsOfRuns) {
  EXPECT_TRUE(IsGreekCharacter(QLatin1Char('s'), QLatin1Char('o'), QLatin1Char('g')));
  EXPECT_FALSE(
      IsGreekCharacter(QLatin1Char('s'), QLatin1Char(' '), QLatin1Char('o')));  // medial sigma at the end
  EXPECT_FALSE(IsGreekCharacter(QLatin1Char('v'), QLatin1Char('o'), QLatin1Char('g')));  // final sigma inside
  EXPECT_FALSE(IsGreekCharacter(QLatin1Char('j'), QLatin1Char('o'), QLatin1Char('g')));
  EXPECT_TRUE(IsGreekCharacter(QChar(0x03B1), QLatin1Char('x'), QLatin1Char('y')));
  EXPECT_TRUE(IsHebrewCharacter(QChar(0x05D0), QLatin1Char('x'), QLatin1Char('y')));
  EXPECT_TRUE(IsUnicodeHebrew(QChar(0xFB2A)));
  EXPECT_FALSE(IsUnicodeHebrew(QChar(0x05F5)));
}

}  // namespace
