/*
 * Checks the core helper functions group by group: replacing text and trimming blanks, searching
 * and sorted lookup, tests on source lines, line breaking and sorting, note folders and verse
 * lists. Most tests feed a local table through one function and stream the input into the failure
 * message, so a failing row can be recognised. The sorted note list is shared by the lookup tests,
 * which depend on its order. The dictionary seam and the loaded messages reach beyond a test's own
 * locals, so the tests that set them up also end their use.
 */
#include "core/Common.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/Msgs.h"
#include "core/StrngLst.h"
#include "tests/support/MessageFixture.h"

namespace {

// Reads up to the terminating zero, so a text with a zero character inside would be cut there.
QString U(const char16_t* text) {
  return QString::fromUtf16(text);
}

// ---- Replacement and blanks ---------------------------------------------------

TEST(CommonReplace, ReplaceString) {
  struct Case {
    const char* text;
    const char* find;
    const char* replacement;
    const char* result;
  };
  // A match uses up its characters: "aaa" gives one "b" for the first two and keeps the third "a".
  // An empty search text leaves the input as it is, and an empty replacement deletes the match.
  const Case cases[] = {
      {"aaaa", "aa", "b", "bb"}, {"aaa", "aa", "b", "ba"},  // left to right, no overlap
      {"abc", "", "x", "abc"},   {"abc", "b", "", "ac"},   {"a.b.c", ".", "--", "a--b--c"},
      {"abc", "x", "y", "abc"},  {"Abc", "a", "x", "Abc"},  // case-sensitive
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReplaceString(QString::fromLatin1(c.text), QString::fromLatin1(c.find),
                            QString::fromLatin1(c.replacement)),
              QString::fromLatin1(c.result))
        << c.text << " / " << c.find;
  EXPECT_EQ(ReplaceString(QStringLiteral("a-b-c"), u'-', u'+'), QStringLiteral("a+b+c"));
}

TEST(CommonReplace, ReplaceStringWithCase) {
  // A search text in small letters also finds the capitalised word, and the replacement then takes
  // a capital, so "the" becomes "a" and "The" becomes "A".
  EXPECT_EQ(
      ReplaceStringWithCase(QStringLiteral("the cat. The end"), QStringLiteral("the"), QStringLiteral("a")),
      QStringLiteral("a cat. A end"));
  // A search text with its own capital matches just that spelling and the replacement goes in as
  // written, so the first "the" stays.
  EXPECT_EQ(ReplaceStringWithCase(QStringLiteral("the The"), QStringLiteral("The"), QStringLiteral("a")),
            QStringLiteral("the a"));
  // An empty replacement has no first letter to capitalise; both spellings simply vanish and the
  // blanks around "x" remain.
  EXPECT_EQ(ReplaceStringWithCase(QStringLiteral("the x The"), QStringLiteral("the"), QString()),
            QStringLiteral(" x "));
  // The replacement is a backslash followed by the letter n, and it arrives in the result as a
  // real line feed.
  EXPECT_EQ(ReplaceStringWithCase(QStringLiteral("a;b"), QStringLiteral(";"), QStringLiteral("\\n")),
            QStringLiteral("a\nb"));
  // The pairing of small and capital letters holds for accented letters too, not just for ASCII.
  EXPECT_EQ(
      ReplaceStringWithCase(U(u"\u00e9t\u00e9 \u00c9t\u00e9"), U(u"\u00e9t\u00e9"), QStringLiteral("summer")),
      QStringLiteral("summer Summer"));
}

TEST(CommonReplace, Blanks) {
  // Runs shrink to one blank, but a single blank survives at both ends; RemoveExcessBlanks below
  // strips the ends as well, tab included.
  EXPECT_EQ(DeleteSpaces(QStringLiteral(" a   b  c ")), QStringLiteral(" a b c "));
  EXPECT_EQ(RemoveExcessBlanks(QStringLiteral("  a   b \t")), QStringLiteral("a b"));
  EXPECT_EQ(Trim(U(u"\t a\u00A0 \r\n")), U(u"a\u00A0"));  // a no-break space is not trimmed
  EXPECT_EQ(TrimLeft(QStringLiteral("  a ")), QStringLiteral("a "));
  EXPECT_EQ(TrimRight(QStringLiteral("  a ")), QStringLiteral("  a"));
  // The blanks ahead of the backslashes go, which joins the pieces into one usable path.
  EXPECT_EQ(FixHyperlinkPath("c: \\docs \\a.doc"), "c:\\docs\\a.doc");
}

TEST(CommonReplace, FormattingCodesByLabelStyle) {
  const QString text = QStringLiteral("  \\!Ge 1:1\\! In [the] \\_beginning\\_ \\&\\cf2 God\\cf0  \\\\x  ");
  // The second argument selects what is removed. Styles 0 and 7 hand the text back unchanged, even
  // with its outer and doubled blanks.
  EXPECT_EQ(RemoveFormattingCodes(text, 0), text) << "styles that keep the markup";
  EXPECT_EQ(RemoveFormattingCodes(text, 7), text);
  EXPECT_EQ(RemoveFormattingCodes(text, 5), QStringLiteral("Ge 1:1 In the beginning \\cf2 God\\cf0  x"))
      << "all thirteen codes; the blank that ends a colour code stays";
  EXPECT_EQ(RemoveFormattingCodes(text, 4),
            QStringLiteral("\\!Ge 1:1\\! In [the] \\_beginning\\_ \\cf2 God\\cf0  x"))
      << "the first six codes";
  // U+FFFF in the input must come through unharmed, and both blanks behind cf1 stay although a
  // doubled blank is otherwise reduced.
  EXPECT_EQ(RemoveFormattingCodes(QString(QChar(0xFFFF)) + QStringLiteral("cf1  a"), 4),
            QString(QChar(0xFFFF)) + QStringLiteral("cf1  a"));
  // Texts without codes: brackets, blanks and the ends alone.
  const QString verse = QStringLiteral("\r\n  ||In [the]  beginning [was]||  \t");
  // The line break and the tab at the ends are trimmed like blanks, while the || marks are no code
  // and stay under both styles.
  EXPECT_EQ(RemoveFormattingCodes(verse, 5), QStringLiteral("||In the beginning was||"));
  EXPECT_EQ(RemoveFormattingCodes(verse, 4), QStringLiteral("||In [the] beginning [was]||"));
  // Once the brackets are gone just blanks are left, so the result is empty.
  EXPECT_EQ(RemoveFormattingCodes(QStringLiteral(" [ ] "), 5), QString());
  // Taking out the brackets brings three blanks together. They must shrink to one, so blanks have
  // to be counted across a removed bracket.
  EXPECT_EQ(RemoveFormattingCodes(QStringLiteral("a [ ] b"), 5), QStringLiteral("a b"));
  // U+FF20 turns into a blank that is exempt from the shrinking, so it stands beside the ordinary
  // blank and two remain.
  EXPECT_EQ(RemoveFormattingCodes(QStringLiteral("a\uFF20 b"), 5), QStringLiteral("a  b")) << "a kept blank";
}

TEST(CommonReplace, DeCapitalise) {
  struct Case {
    const char16_t* in;
    const char16_t* out;
  };
  const Case cases[] = {
      {u"HELLO WORLD", u"Hello World"},
      {u"the lord\u2019s day", u"The Lord\u2019s Day"},
      {u"#ABC", u"#Abc"},  // "#" counts as a letter for the class, not here
      {u"\u00e9T\u00c9", u"\u00c9t\u00e9"},
      {u"A", u"A"},
      {u"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(DeCapitaliseText(U(c.in)), U(c.out)) << U(c.in).toStdString();
}

// ---- Searching and comparing --------------------------------------------------------

TEST(CommonSearch, PosText) {
  // Positions count from 1 and case is ignored; in this form 0 means not found, which is also the
  // answer for an empty search text.
  EXPECT_EQ(PosText(QStringLiteral("B"), QStringLiteral("abc")), 2);
  EXPECT_EQ(PosText(QStringLiteral("x"), QStringLiteral("abc")), 0);
  EXPECT_EQ(PosText(QString(), QStringLiteral("abc")), 0);
  EXPECT_EQ(PosText(QStringLiteral("ab"), QStringLiteral("abxyz"), 0), 1);
  // With a start offset a miss is reported as -1, not 0, so the two forms need different checks on
  // the result.
  EXPECT_EQ(PosText(QStringLiteral("ab"), QStringLiteral("abxyz"), 3), -1);
  // The result counts from the beginning of the whole text, not from the offset: "ab" starts at
  // the sixth character.
  EXPECT_EQ(PosText(QStringLiteral("AB"), QStringLiteral("xyzxyab"), 3), 6);
}

TEST(CommonSearch, CompareAndWildcards) {
  // The star accepts any rest, and case is ignored. The results below show the order as plain -1,
  // 0 or 1, not as a character difference.
  EXPECT_EQ(CompareString(QStringLiteral("CmdBrowseModule"), QStringLiteral("CmdBrowse*")), 0);
  EXPECT_EQ(CompareString(QStringLiteral("abc"), QStringLiteral("ABD")), -1);
  EXPECT_EQ(CompareString(QStringLiteral("b"), QStringLiteral("A")), 1);
  // The text ends before the pattern reaches its star, so this is no match and the shorter text
  // sorts first.
  EXPECT_EQ(CompareString(QStringLiteral("cmd"), QStringLiteral("CmdBrowse*")), -1);

  struct Wild {
    const char* text;
    const char* pattern;
    int result;
  };
  // The result is the difference of the first unequal characters. A shorter side is filled up with
  // blanks, so "abc" equals "abc " and "ab" against "abc" gives ' ' - 'c', which is -67. Wildcards
  // work on either side, and case counts.
  const Wild cases[] = {
      {"abc", "a?c", 0},        {"abc", "ab*", 0}, {"abc", "abd", -1}, {"abc", "abc ", 0},
      {"ab", "abc", ' ' - 'c'}, {"a?c", "abc", 0}, {"*", "xyz", 0},    {"abc", "ABC", 'a' - 'A'},
  };
  for (const Wild& w : cases)
    EXPECT_EQ(WildStringCompare(QString::fromLatin1(w.text), QString::fromLatin1(w.pattern)), w.result)
        << w.text << " " << w.pattern;
  EXPECT_EQ(WildStringCompareText(QStringLiteral("ABC"), QStringLiteral("a?c")), 0);
  EXPECT_EQ(WildStringCopy(QStringLiteral("?"
                                          "?-x?"),
                           QStringLiteral("abcde")),
            QStringLiteral("ab-xe"));
  // Where the source is too short for a question mark, a blank is filled in.
  EXPECT_EQ(WildStringCopy(QStringLiteral("???"), QStringLiteral("a")), QStringLiteral("a  "));

  const QStringList items = {QStringLiteral("Gen"), QStringLiteral("Exo"), QStringLiteral("Lev")};
  // The last argument is the highest index that is looked at: 1 covers "Gen" and "Exo" but not
  // "Lev".
  EXPECT_TRUE(IsItemInList(QStringLiteral("Exo"), items, 1));
  EXPECT_FALSE(IsItemInList(QStringLiteral("Lev"), items, 1));
  EXPECT_FALSE(IsItemInList(QStringLiteral("exo"), items, 2));
  EXPECT_TRUE(IsItemInListText(QStringLiteral("exo"), items, 2));
  // A highest index of -1 searches nothing, and one beyond the end, as in the next check, is
  // limited to the list.
  EXPECT_FALSE(IsItemInList(QStringLiteral("Gen"), items, -1));
  EXPECT_TRUE(IsItemInList(QStringLiteral("Lev"), items, 99));
}

TEST(CommonSearch, TokensOnALine) {
  // A quoted token counts as one despite its blank, and comes back without the quotes.
  EXPECT_EQ(GetLastTokenOnLine(QStringLiteral("a b \"c d\"")), QStringLiteral("c d"));
  EXPECT_EQ(GetLastTokenOnLine(QStringLiteral("  ")), QString());
  // The offset may lie inside a word; the result is still the whole word.
  EXPECT_EQ(GetTokenAtOffset(QStringLiteral("alpha beta"), 8), QStringLiteral("beta"));
  EXPECT_EQ(GetTokenAtOffset(QStringLiteral("alpha beta"), 1), QStringLiteral("alpha"));
  EXPECT_EQ(GetTokenAtOffset(QStringLiteral("alpha beta"), 6), QStringLiteral("beta"));
  // A comma is no part of a word and does not lead on to the next one, so this offset gives
  // nothing.
  EXPECT_EQ(GetTokenAtOffset(QStringLiteral("alpha, beta"), 6), QString());
  // The "#" belongs to the token and is returned with its digits.
  EXPECT_EQ(GetTokenAtOffset(QStringLiteral("#12 x"), 2), QStringLiteral("#12"));
}

// ---- Sorted note lists ---------------------------------------------------------------

// A note list: header lines with their indented continuation lines.
const QStringList kNotes = {
    QStringLiteral("Aaron"),  QStringLiteral("  brother of Moses"),
    QStringLiteral("Abel"),   QStringLiteral("  son of Adam"),
    QStringLiteral("Cain"),   QStringLiteral("Zion"),
    QStringLiteral("_Index"),  // "_" sorts after the letters when upper-cased
};

TEST(CommonSearch, LocateItem) {
  // From a continuation line the result is the index of the header above it, while a header line,
  // such as index 4, gives its own index.
  EXPECT_EQ(LocateItem(kNotes, 1), 0);
  EXPECT_EQ(LocateItem(kNotes, 3), 2);
  EXPECT_EQ(LocateItem(kNotes, 4), 4);
  // With no header above, the index passed in comes back.
  EXPECT_EQ(LocateItem({QStringLiteral("  a"), QStringLiteral("  b")}, 1), 1);
}

TEST(CommonSearch, LocateStringFindsHeaderLinesInSortOrder) {
  QStringList headers;
  for (const QString& line : kNotes)
    if (!line.startsWith(QLatin1Char(' '))) headers << line;
  // The lookup depends on the headers being in the order of StringCompareText, so that order is
  // checked first; otherwise a badly placed new entry would look like a fault of the lookup.
  QStringList sorted = headers;
  std::sort(sorted.begin(), sorted.end(),
            [](const QString& a, const QString& b) { return StringCompareText(a, b) < 0; });
  ASSERT_EQ(sorted, headers) << "the fixture is in the index sort order";

  struct Case {
    const char* key;
    int result;
  };
  // Results are indexes into the whole list, continuation lines included: "ABEL" is the second
  // header but stands at index 2. Case is ignored.
  const Case cases[] = {{"aaron", 0}, {"ABEL", 2}, {"cain", 4}, {"zion", 5}, {"_index", 6}};
  for (const Case& c : cases)
    EXPECT_EQ(LocateString(ntUndefined, -1, kNotes, QString::fromLatin1(c.key)), c.result) << c.key;
  // A miss gives zero or a negative number whose negation must still be an index into the list.
  // Since 0 is also the answer for a hit on the first line, the line itself has to be compared to
  // tell the two apart.
  for (const char* missing : {"adam", "b", "zz", "~"}) {
    const int result = LocateString(ntUndefined, -1, kNotes, QString::fromLatin1(missing));
    EXPECT_LE(result, 0) << missing;
    EXPECT_NE(kNotes[-result].toLower(), QString::fromLatin1(missing)) << missing;
  }
  // An empty list, an empty key and a single line that does not match give 0 as well, so 0 alone
  // does not prove a hit.
  EXPECT_EQ(LocateString(ntUndefined, -1, {}, QStringLiteral("a")), 0);
  EXPECT_EQ(LocateString(ntUndefined, -1, kNotes, QString()), 0);
  EXPECT_EQ(LocateString(ntUndefined, -1, {QStringLiteral("x")}, QStringLiteral("y")), 0);
}

// Stands in for the dictionary behind the seam: it claims module 3 of type TPC alone, and reduces
// a line to the headword before the two blanks and the bracket. A line without that mark is
// returned whole.
class FakeSystemDictionary : public TSystemDictionarySeam {
 public:
  bool IsSystemDictionary(uint8_t noteType, TNotePtr notePtr) override {
    return noteType == TPC && notePtr == 3;
  }
  QString SystemDictionaryEntry(const QString& line) override {
    const qsizetype mark = line.indexOf(QStringLiteral("  ["));
    return mark < 0 ? line : line.left(mark);
  }
};

TEST(CommonSearch, LocateStringComparesTheSystemDictionaryByHeadword) {
  const QStringList lines = {QStringLiteral("Abel  [Easton]"), QStringLiteral("Abraham  [Easton]"),
                             QStringLiteral("Abraham  [Smith]"), QStringLiteral("Adam  [Smith]")};
  FakeSystemDictionary seam;
  InstallSystemDictionarySeam(&seam);
  EXPECT_EQ(LocateString(TPC, 3, lines, QStringLiteral("abraham")), 1);  // the first of the two
  // For module 4 the seam says no, so the key is compared with the full line, source name
  // included, and nothing is equal.
  EXPECT_LE(LocateString(TPC, 4, lines, QStringLiteral("abraham")), 0);  // another module: whole lines
  // The seam is a local object, so its pointer must be withdrawn before the test returns. The
  // checks above are EXPECT and not ASSERT, so this line is reached even after a failure.
  InstallSystemDictionarySeam(nullptr);
}

TEST(CommonSearch, OrdinalComparisons) {
  EXPECT_LT(StringCompare(QStringLiteral("a"), QStringLiteral("b")), 0);
  // The missing character counts as zero here, which gives the plain value of 'b', unlike the
  // blank filling of WildStringCompare.
  EXPECT_EQ(StringCompare(QStringLiteral("ab"), QStringLiteral("a")), 'b');
  // Case matters and the order is by character code: 'B' is 66 and 'a' is 97.
  EXPECT_LT(StringCompare(QStringLiteral("B"), QStringLiteral("a")), 0);
  EXPECT_EQ(StringCompareText(QStringLiteral("abc"), QStringLiteral("ABC")), 0);
  // Letters are compared as capitals: "_" is 95 and lies behind 'A' with 65, but would lie before
  // 'a' with 97.
  EXPECT_GT(StringCompareText(QStringLiteral("_"), QStringLiteral("a")), 0);
}

// ---- Tests on source lines --------------------------------------------------------------

TEST(CommonLines, SourceLineTests) {
  // Leading blanks are allowed, but the mark must not run straight on into other text, as the next
  // check shows.
  EXPECT_TRUE(IsBatchSeparator(QStringLiteral("  $$$ 12")));
  EXPECT_FALSE(IsBatchSeparator(QStringLiteral("$$$x")));
  EXPECT_TRUE(IsNoteIndexMarker(QStringLiteral("&&& Abel")));
  // The arrow counts at the end of the line and not at its start.
  EXPECT_TRUE(IsGoTo(QStringLiteral("see==>")));
  EXPECT_FALSE(IsGoTo(QStringLiteral("==> see")));
  // Blanks around the code do no harm, and \& may be followed by any text, whereas \page must
  // stand alone: \pages is refused below.
  for (const char* line : {"\\-", " \\+ ", "\\=", "\\page", "\\&anything"})
    EXPECT_TRUE(IsDocumentFlowControl(QString::fromLatin1(line))) << line;
  for (const char* line : {"\\pages", "x\\-", "\\!"})
    EXPECT_FALSE(IsDocumentFlowControl(QString::fromLatin1(line))) << line;

  // Positions count from 1: the code \! fills 2 and 3. The backslash at 5 starts no known code, so
  // neither it nor the "x" at 6 counts.
  const QString text = QStringLiteral("a\\!b\\xc");
  EXPECT_FALSE(IsFormattingCode(text, 1));
  EXPECT_TRUE(IsFormattingCode(text, 2));  // the backslash and the one after
  EXPECT_TRUE(IsFormattingCode(text, 3));  // the one before and the "!"
  EXPECT_FALSE(IsFormattingCode(text, 5));
  EXPECT_FALSE(IsFormattingCode(text, 6));
  EXPECT_TRUE(IsFormattingCode(QStringLiteral("\\\\"), 1));

  EXPECT_TRUE(IsFloppyDrive(QStringLiteral("a:\\")));
  EXPECT_FALSE(IsFloppyDrive(QStringLiteral("C:\\")));
  EXPECT_FALSE(IsFloppyDrive(QString()));
  // The third value of a caret is left out of the comparison; the first two decide.
  EXPECT_TRUE(IsSameCaret({1, 2, 3}, {1, 2, 9}));
  EXPECT_FALSE(IsSameCaret({1, 2, 3}, {1, 3, 3}));
  EXPECT_TRUE(IsSamePoint(QPoint(1, 2), QPoint(1, 2)));
  // Ten is the last accepted value.
  EXPECT_TRUE(QualityCheck(10));
  EXPECT_FALSE(QualityCheck(11));
}

// ---- Lines and lists ----------------------------------------------------------------------

TEST(CommonLines, BreakingLongLines) {
  // The result is the length of the first piece. The second argument is the wanted width and the
  // third the furthest place a break may be looked for; a text within the width is taken whole.
  EXPECT_EQ(BufBreak(QStringLiteral("short"), 10, 20), 5);
  EXPECT_EQ(BufBreak(QStringLiteral("aaaa bbbb cccc"), 7, 20), 4);  // back to the blank
  EXPECT_EQ(BufBreak(QStringLiteral("aaaaaaa bb"), 5, 10), 7);      // on to a blank within the limit
  EXPECT_EQ(BufBreak(QStringLiteral("aaaaaaa bb"), 5, 7), 5);       // beyond the limit: cut hard
  EXPECT_EQ(BufBreak(QStringLiteral("aa   bbbbbb"), 8, 8), 2);      // before the whole run of blanks

  QString text = QStringLiteral("aaaa bbbb cccc");
  // The piece is cut out of the text, and the blank at the break stays at the front of the rest,
  // so no character is lost.
  EXPECT_EQ(BufChop(text, 7, 20), QStringLiteral("aaaa"));
  EXPECT_EQ(text, QStringLiteral(" bbbb cccc"));
  text = QStringLiteral("ab\rcd efgh");
  // A carriage return ends the piece and goes with it, even though the blank further on would
  // still fit the width.
  EXPECT_EQ(BufChop(text, 8, 8), QStringLiteral("ab\r"));
  EXPECT_EQ(text, QStringLiteral("cd efgh"));
}

TEST(CommonLines, WrapLines) {
  struct Case {
    QStringList in;
    QStringList out;
  };
  // Lines are joined with one blank until a line starts with a blank or is empty; empty lines at
  // the end are dropped. After a blank line the next one is indented by the width of that line
  // plus one: three blanks and "z" give an empty line and "z" behind four blanks.
  const Case cases[] = {
      {{"A", "B", " C"}, {"A B", " C"}},
      {{"A", "", "B"}, {"A", "", " B"}},
      {{"A", "B", "", ""}, {"A B"}},
      {{"", ""}, {}},
      {{}, {}},
      {{" x", "y", "   ", "z"}, {" x y", "", "    z"}},
  };
  for (const Case& c : cases) {
    QStringList list = c.in;
    WrapLines(list);
    EXPECT_EQ(list, c.out) << c.in.join('|').toStdString();
  }
}

TEST(CommonSort, SortStringsFollowsTheSelection) {
  QStringList list = {QStringLiteral("b"), QStringLiteral("C"), QStringLiteral("a")};
  // The second argument is the selected index and the result is where that line went: "C" moves
  // from 1 to 2. Case is ignored in the order.
  EXPECT_EQ(SortStrings(list, 1), 2);
  EXPECT_EQ(list, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("C")}));
  // No selection stays no selection.
  EXPECT_EQ(SortStrings(list, -1), -1);
  QStringList duplicates = {QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("b")};
  EXPECT_EQ(SortStrings(duplicates, 2), 1);  // the first equal line

  QStringList items = {QStringLiteral("d"), QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")};
  // The selection follows its text, and the top line moves so that the selected line keeps its
  // distance from it: 2 - 1 is one line, so with "b" now at 1 the top becomes 0.
  int itemIndex = 2;  // "b", one line below the top
  int topIndex = 1;
  SortListBox(items, itemIndex, topIndex);
  EXPECT_EQ(itemIndex, 1);
  EXPECT_EQ(topIndex, 0);

  QStringList checks = {QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")};
  // The check marks run parallel to the lines and must move with them: "c" is the unchecked one
  // before and after.
  std::vector<bool> checked = {true, false, true};
  itemIndex = 0;
  topIndex = 0;
  EXPECT_EQ(SortCheckListBox(checks, checked, itemIndex, topIndex), 1);
  EXPECT_EQ(checks, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
  EXPECT_EQ(checked, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(topIndex, 1);
}

TEST(CommonSort, StringArraysAndFileNames) {
  // Sorting also drops duplicates, and trailing blanks do not count, so "b " and "b" leave one
  // entry.
  QStringList array = {QStringLiteral("b "), QStringLiteral("a"), QStringLiteral("b")};
  SortStringArray(array);
  EXPECT_EQ(array, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
  // Duplicates are found by exact case: the second "B" goes, while "b" and "B" both stay, the
  // small letter first.
  array = {QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("B")};
  SortStringArray(array);
  EXPECT_EQ(array, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("B")}));

  // Case is ignored; by plain character codes "A.txt" would come before "a.dat".
  QStringList names = {QStringLiteral("b.txt"), QStringLiteral("A.txt"), QStringLiteral("a.dat")};
  SortFileNames(names);
  EXPECT_EQ(names, (QStringList{QStringLiteral("a.dat"), QStringLiteral("A.txt"), QStringLiteral("b.txt")}));
}

TEST(CommonSort, IntegerArrays) {
  struct Case {
    TInt32DynArray in;
    int index;
    TInt32DynArray out;
  };
  // An index beyond the end removes the last element, so 7 turns {1, 2, 3} into {1, 2}. A negative
  // index and an empty array change nothing.
  const Case cases[] = {
      {{1, 2, 3}, 0, {2, 3}}, {{1, 2, 3}, 1, {1, 3}}, {{1, 2, 3}, 2, {1, 2}},
      {{1, 2, 3}, 7, {1, 2}}, {{1}, 0, {}},           {{}, 0, {}},
      {{1, 2}, -1, {1, 2}},
  };
  for (const Case& c : cases) {
    TInt32DynArray items = c.in;
    DeleteArrayItem(items, c.index);
    EXPECT_EQ(items, c.out) << c.index;
  }
  TInt32DynArray grown;
  // An empty array goes straight to the size asked for, but one that already has that size still
  // grows by one, so a repeated call is not without effect.
  GrowArray(grown, 5);
  EXPECT_EQ(grown.size(), 5u);
  GrowArray(grown, 5);
  EXPECT_EQ(grown.size(), 6u);
  int32_t a = 1;
  int32_t b = 2;
  Exchange(a, b);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1);
}

// ---- Note set folders and files ---------------------------------------------------------

TEST(CommonNoteFiles, FolderNamesAndTheWalkOverThem) {
  // The folder number is written with two digits, and a negative number adds none.
  EXPECT_EQ(CreateNoteDirectory(QStringLiteral("Study"), 3), QStringLiteral("Study03"));
  EXPECT_EQ(CreateNoteDirectory(QStringLiteral("Study"), -1), QStringLiteral("Study"));
  EXPECT_EQ(CreateNoteControlDirectory(QStringLiteral("Study")), QStringLiteral("Study00"));
  // The prefix is added once: a name that already has it comes back unchanged.
  EXPECT_EQ(CreateUserCompiledTextModuleName(QStringLiteral("Mine")), QStringLiteral("_Mine"));
  EXPECT_EQ(CreateUserCompiledTextModuleName(QStringLiteral("_Mine")), QStringLiteral("_Mine"));
  // The partner name: a leading "_" goes, any other name gets one.
  EXPECT_EQ(UserCompiledModuleName(QStringLiteral("KJV")), QStringLiteral("KJV_"));
  EXPECT_EQ(UserCompiledModuleName(QStringLiteral("_KJV")), QStringLiteral("KJV"));

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // This is the start of a folder name and not a folder itself; "00" or "03" is appended to it
  // directly.
  const QString base = dir.path() + QStringLiteral("/Study");
  // Folders 01, 02 and 04 to 98 do not exist, so the walk must get past gaps and still reach 99.
  for (const char* file : {"00/t00000", "00/t00050", "00/t03000", "03/t03000", "03/t03050", "99/t99950"}) {
    const QString path = base + QString::fromLatin1(file);
    // Opening a file for writing does not create its folder, so the folder has to be made first.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  QStringList names;
  // A new walk begins with this flag set, and the loop then hands the same variables to successive
  // calls.
  bool first = true;
  int counter = 0;
  QString name;
  while (GetNextFileName(first, QStringLiteral("*"), name, base, counter)) names << name.mid(base.size());
  // The notes control file of folder 00 is no note file; t03000 of folder 03 is.
  EXPECT_EQ(names, QStringList({"00/t00000", "00/t00050", "03/t03000", "03/t03050", "99/t99950"}));

  // The letter depends on the note type, "t" for TPC and "v" for NTS in either case, and exactly
  // five digits must follow; the refused names break one of these rules at a time.
  EXPECT_TRUE(IsNoteTextFile(QStringLiteral("T00050"), TPC));
  EXPECT_TRUE(IsNoteTextFile(QStringLiteral("v31100"), NTS));
  EXPECT_FALSE(IsNoteTextFile(QStringLiteral("t00050"), NTS));
  EXPECT_FALSE(IsNoteTextFile(QStringLiteral("t0005"), TPC));
  EXPECT_FALSE(IsNoteTextFile(QStringLiteral("t0005x"), TPC));
}

}  // namespace

// ---- Note folders, module names, verse lists and small helpers --------------------

namespace {

TEST(CommonNotes, FootnoteMarkersAndIndexMarkers) {
  const struct {
    const char* text;
    // A marker needs at least one small letter or digit between both braces; capitals and blanks
    // rule it out.
    bool marker;
  } cases[] = {{"{a}", true}, {"{a1}", true}, {"{}", false}, {"{A}", false}, {"{a b}", false}, {"a}", false}};
  for (const auto& c : cases)
    EXPECT_EQ(IsFootNoteMarkerInNote(QString::fromLatin1(c.text)), c.marker) << c.text;
  // A marker line is deleted with or without text behind the mark, while the ordinary line keeps
  // its leading blank.
  QStringList lines{QStringLiteral("&&& index"), QStringLiteral(" text"), QStringLiteral("&&&")};
  DeleteNoteIndexMarkers(lines);
  EXPECT_EQ(lines, QStringList{QStringLiteral(" text")});
}

TEST(CommonNotes, VerseLists) {
  // Element 0 holds the number of verses that follow, so joining has to add the counts, 2 + 3 = 5,
  // and skip the second list's own count.
  TVerseListArray list{2, 5, 6};
  ConcatenateVerseList(list, {3, 10, 11, 12});
  EXPECT_EQ(list, (TVerseListArray{5, 5, 6, 10, 11, 12}));
  TVerseListArray shortList{4, 7};  // a count beyond its elements
  // The count of 4 is cut back to the one verse that is really there, so the joined count is 1 + 1
  // = 2.
  ConcatenateVerseList(shortList, {1, 8});
  EXPECT_EQ(shortList, (TVerseListArray{2, 7, 8}));
}

TEST(CommonNotes, HTCOPYExpandsRangesAndStaysInsideTheList) {
  struct Case {
    TVerseListArray item;
    TVerseListArray result;
  };
  // A zero between two verses marks a range: 10, 0, 13 becomes 10, 11, 12, 13 and the count rises
  // from 3 to 4. The mark itself is not copied.
  const Case cases[] = {
      {{3, 10, 0, 13}, {4, 10, 11, 12, 13}},
      {{1, 7}, {1, 7}},
      {{0}, {0}},
      {{2, 0, 5}, {1, 5}},        // a range mark first has no left side
      {{2, 5, 0}, {1, 5}},        // nor one last a right side
      {{5, 4, 0}, {1, 4}},        // a count beyond the elements
      {{3, 9, 0, 2}, {2, 9, 2}},  // a reversed range is empty
  };
  for (const Case& c : cases) {
    THT item;
    item.verseList = c.item;
    // A list without verses still has its count element.
    TVerseListArray list{0};
    HTCOPY(list, item);
    EXPECT_EQ(list, c.result);
  }
  THT item;
  TVerseListArray list{1, 50};  // verses already there stay first
  item.verseList = {1, 3};
  HTCOPY(list, item);
  EXPECT_EQ(list, (TVerseListArray{2, 50, 3}));
}

TEST(CommonNotes, WindowNamesComeFromMessage35) {
  TestSupport::MessageFixture fixture;
  // Confirms that number 35 is the section meant before its lines are replaced.
  ASSERT_EQ(MessageName(35), QStringLiteral("ControlWindowNames"));
  // The first argument of AddWindowName picks the line. The third line packs several names, and
  // there the second argument picks the word after the first: 0 gives "Greek" and 2 gives "Topic".
  fixture.sections[35] = {QStringLiteral("References"), QStringLiteral("Search"),
                          QStringLiteral("Notes Greek Hebrew Topic"), QStringLiteral("/*")};
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("Messages.Eng"));
  // LoadMessages reads from a path, so the sections must be filled in before the file is written.
  ASSERT_TRUE(fixture.Write(file));
  ASSERT_EQ(LoadMessages(file), lmLoaded);
  EXPECT_EQ(AddWindowName(0, 5, QStringLiteral("KJV")), QStringLiteral("KJV [References]"));
  EXPECT_EQ(AddWindowName(2, 0, QStringLiteral("Strong")), QStringLiteral("Strong [Greek]"));
  EXPECT_EQ(AddWindowName(2, 2, QStringLiteral("Nave")), QStringLiteral("Nave [Topic]"));
  // A window kind without a line in the section gives empty brackets, not a failure.
  EXPECT_EQ(AddWindowName(7, 0, QStringLiteral("X")), QStringLiteral("X []"));
  FinalMsgs();
}

TEST(CommonNotes, CaretsAndLineNumbers) {
  // A caret made from a point gets -1 as its third value, and on the way back that value is
  // dropped.
  EXPECT_EQ(XYToCaret(4, 5).z, -1);
  EXPECT_EQ(CaretToScreenPoint(TCaretPosition{4, 5, 9}), QPoint(4, 5));
  EXPECT_EQ(GetEditBoxText(QStringLiteral("  Gen  ")), QStringLiteral("Gen"));
  int32_t number = -1;
  EXPECT_EQ(SetLineNumber(QStringLiteral("Genesis - 12"), number), QStringLiteral("Genesis"));
  EXPECT_EQ(number, 12);
  // The number is set to 0 when the text has none; the 12 from the call before must not linger.
  EXPECT_EQ(SetLineNumber(QStringLiteral("Genesis"), number), QStringLiteral("Genesis"));
  EXPECT_EQ(number, 0);
  // The part behind the dash is cut off even when it is no number, and the number is then 0.
  EXPECT_EQ(SetLineNumber(QStringLiteral("Genesis - twelve"), number), QStringLiteral("Genesis"));
  EXPECT_EQ(number, 0);
}

TEST(CommonPoints, PlacesForms) {
  // Across, the form is centred: (1000 - 200) / 2 = 400. Down, it sits 40 above the middle: (800 -
  // 100) / 2 - 40 = 310. The next check adds the origin of the area.
  EXPECT_EQ(CentreFormPosition(QSize(200, 100), QRect(0, 0, 1000, 800)), QPoint(400, 310));
  EXPECT_EQ(CentreFormPosition(QSize(200, 100), QRect(50, 20, 1000, 800)), QPoint(450, 330));
  // A child is centred in both directions without that lift: 10 + 200 across and 40 + 150 down.
  EXPECT_EQ(CentreChildPosition(QSize(200, 100), QRect(10, 40, 600, 400)), QPoint(210, 190));
  // The far edge is origin plus size, 10 + 600 - 200 = 410. QRect::right() is one less than that
  // sum and would put the form a pixel off.
  EXPECT_EQ(BottomRightChildPosition(QSize(200, 100), QRect(10, 40, 600, 400)), QPoint(410, 340));
}

}  // namespace
