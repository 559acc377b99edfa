/*
 * Checks the call layer over the modules: checksums and the block codec, sorted replace lists,
 * stepping through notes, markup expansion, word lists, the build record and verse references.
 * Note tests write plain files below the fixture's root, then ask by note type, module pointer and
 * number. Markup tests fill a table that outlives a single test: HTRep adds entries, HTSelect
 * chooses among them, and HTStr applies the chosen ones. The build and reference tests also watch
 * which module is selected around a call, because that selection is shared state.
 */
#include "modules/DLLCalls.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>

#include "core/QelTypes.h"
#include "modules/BibleCtl.h"
#include "tests/support/CanonHeader.h"
#include "tests/support/FakeEngineSelection.h"
#include "tests/support/TestSupport.h"

TEST(DLLCallsTest, CrcRtnIsCrc16Arc) {
  // The nine digits are the customary check text for CRCs. The second argument is the running
  // value: another seed gives another result, and an empty text hands the seed back, so a sum can
  // be carried from one block to the next.
  EXPECT_EQ(CrcRtn("123456789", 0), 0xBB3D);
  EXPECT_EQ(CrcRtn("123456789", 0xFFFF), 0x4B37);
  EXPECT_EQ(CrcRtn(QByteArrayView(), 0xABCD), 0xABCD);
}

TEST(DLLCallsTest, FixCRCFoldsEachFieldIntoRange) {
  // A time is packed as hours in the top 5 bits, minutes in the next 6 and a count up to 29 in the
  // low 5. A field out of range loses its highest bit: hour 24 becomes 24 - 16 = 8, minute 60
  // becomes 60 - 32 = 28, and 30 becomes 30 - 16 = 14.
  struct Case {
    uint16_t in, out;
  } const cases[] = {
      {0xFFFF, 0x7BEF},  // 31:63:31 -> 15:31:15
      {0x0000, 0x0000},
      {(23 << 11) | (59 << 5) | 29, (23 << 11) | (59 << 5) | 29},  // the largest valid time stays
      {(24 << 11) | (60 << 5) | 30, (8 << 11) | (28 << 5) | 14},   // the smallest invalid fields
      {(24 << 11), (8 << 11)},                                     // fields fold on their own
      {(60 << 5), (28 << 5)},
      {30, 14},
  };
  for (const Case& c : cases) EXPECT_EQ(FixCRC(c.in), c.out) << std::hex << c.in;
}

TEST(DLLCallsTest, ReplaceListsAreSortedByTheTextsToFind) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString folder = dir.path() + QLatin1Char('/');
  QFile file(dir.filePath(QStringLiteral("Replace.Lst")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // A quoted text sorts by itself, not by its quote.
  file.write("zeal zele\r\nbee \"b e e\"\r\n\"ab c\" abc\r\nabd x\r\n");
  file.close();
  TReplaceList list;
  LoadReplaceList(folder, list);
  ASSERT_TRUE(list.loaded);
  // The space in "ab c" sorts before the "d" of "abd", so the quoted text comes first.
  EXPECT_EQ(list.find, QStringList({QStringLiteral("ab c"), QStringLiteral("abd"), QStringLiteral("bee"),
                                    QStringLiteral("zeal")}));
  // A text that the sort had put out of place could be missed by the look-up. Inequality is enough
  // here, since no line of the file replaces a text by itself.
  for (const QString& word : list.find) EXPECT_NE(ReplaceWord(word, false, list), word) << word.toStdString();
  EXPECT_EQ(ReplaceWord(QStringLiteral("bee"), false, list), QStringLiteral("b e e"));
  // The whole word has to match; a listed text at its start is not enough.
  EXPECT_EQ(ReplaceWord(QStringLiteral("bees"), false, list), QStringLiteral("bees"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The lines are moved as they stand, so the quotes that protect the spaces survive the rewrite.
  EXPECT_EQ(file.readAll(), QByteArray("\"ab c\" abc\r\nabd x\r\nbee \"b e e\"\r\nzeal zele\r\n"));
  file.close();

  // The list still holds the words of the first folder. A load that finds no file has to empty it,
  // or those words would go on being replaced.
  LoadReplaceList(dir.path() + QStringLiteral("/missing/"), list);
  EXPECT_FALSE(list.loaded);
  EXPECT_TRUE(list.find.isEmpty());
}

TEST(DLLCallsTest, ReplaceListsAreRewrittenOnlyWhenOutOfOrder) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString folder = dir.path() + QLatin1Char('/');
  const QString name = dir.filePath(QStringLiteral("Replace.Lst"));
  // The QFile closes when the lambda returns, so the bytes are on disk before LoadReplaceList
  // opens the file. A failed ASSERT in here leaves the lambda, not the test.
  const auto write = [&](const QByteArray& bytes) {
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  };
  // In order already: the file is left alone (its own line ends stay).
  write("* *\nhonour honor\n");
  TReplaceList list;
  LoadReplaceList(folder, list);
  EXPECT_EQ(TestSupport::ReadAll(name), QByteArray("* *\nhonour honor\n"));
  // With true, the replacement carries a trailing star that tells it from a word of the text
  // itself.
  EXPECT_EQ(ReplaceWord(QStringLiteral("honour"), true, list), QStringLiteral("honor*")) << "marked";
  EXPECT_EQ(ReplaceWord(QStringLiteral("honour"), false, list), QStringLiteral("honor"));

  // Out of order: written back sorted.
  write("honour honor\ncolour color\n");
  LoadReplaceList(folder, list);
  // The rewrite ends its lines with CR LF although the input had bare LF. That difference is what
  // tells a rewritten file from one left alone.
  EXPECT_EQ(TestSupport::ReadAll(name), QByteArray("colour color\r\nhonour honor\r\n"));
}

TEST(DLLCallsTest, ReplaceListsOnReadOnlyMediaAreSortedInMemoryOnly) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString name = dir.filePath(QStringLiteral("Replace.Lst"));
  ASSERT_TRUE(TestSupport::WriteAll(name, "honour honor\ncolour color\n"));
  QFile::setPermissions(name, QFileDevice::ReadOwner);
  // The folder loses its write right too, so that neither writing into the file nor putting a new
  // one in its place can succeed.
  QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  // A superuser may write in spite of the mode bits. The load would then sort the file on disk and
  // the test would prove nothing, so it is left out and the test is skipped below.
  const bool ignoresPermissions = QFileInfo(name).isWritable();
  TReplaceList list;
  if (!ignoresPermissions) LoadReplaceList(dir.path() + QLatin1Char('/'), list);
  // The rights return before the skip can leave the test, because QTemporaryDir has to delete the
  // file and needs a writable folder for that. The folder comes first, then the file in it.
  QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QFile::setPermissions(name, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  if (ignoresPermissions) GTEST_SKIP() << "running with rights that ignore file permissions";
  EXPECT_EQ(TestSupport::ReadAll(name), QByteArray("honour honor\ncolour color\n"));
  EXPECT_EQ(ReplaceWord(QStringLiteral("colour"), false, list), QStringLiteral("color"));
  EXPECT_EQ(ReplaceWord(QStringLiteral("honour"), false, list), QStringLiteral("honor"));
}

// ---- Module look-ups and the note calls --------------------------------------------

#include "core/MdiLink.h"
#include "modules/Common.h"
#include "tests/modules/NoteFixture.h"

namespace {

using TestSupport::NoteStoreTest;

class DLLCallsNotes : public NoteStoreTest {};

TEST_F(DLLCallsNotes, GreekNumbersSkipTheUnusedOnes) {
  AddPlain(GRK, 0, QStringLiteral("Grk"));
  AddPlain(HEB, 0, QStringLiteral("Heb"));
  // Numbers 2717 and 3203 to 3302 do not exist in the Greek numbering, so a step lands beyond them
  // in either direction. Running off the end answers 0, while -1 stands for a refused start or a
  // note type without such steps.
  EXPECT_EQ(NoteNext(GRK, 0, 2716, 1, true), 2718);
  EXPECT_EQ(NoteNext(GRK, 0, 3202, 1, true), 3303);
  EXPECT_EQ(NoteNext(GRK, 0, 3303, 1, false), 3202);
  EXPECT_EQ(NoteNext(GRK, 0, 5999, 1, true), 0);
  EXPECT_EQ(NoteNext(GRK, 0, 2717, 1, true), -1) << "an invalid start";
  // Stepping back from 0 enters the list at its far end, the last Hebrew number.
  EXPECT_EQ(NoteNext(HEB, 0, 0, 1, false), 8853);
  EXPECT_EQ(NoteNext(MMP, 0, 1, 1, true), -1);
  EXPECT_EQ(NoteNext(VSN, 0, 31102, 1, true), 0);
}

TEST_F(DLLCallsNotes, VerseNotesStepToTheNextVerseWithANote) {
  AddPlain(NTS, 0, QStringLiteral("Notes"));
  for (int32_t verse : {10, 20}) {
    QStringList lines{QStringLiteral("note")};
    ASSERT_TRUE(NoteTextWrite(NTS, 0, verse, lines, QStringLiteral("H"), false, true));
  }
  // Verses without a note are passed over. Unlike the lexicon numbers above, the search goes
  // round: after verse 20 it comes back to 10 instead of answering 0. The start itself needs no
  // note, as verse 15 shows.
  EXPECT_EQ(NoteNext(NTS, 0, 10, 1, true), 20);
  EXPECT_EQ(NoteNext(NTS, 0, 20, 1, true), 10) << "round the end of the Bible";
  EXPECT_EQ(NoteNext(NTS, 0, 15, 1, false), 10);
}

TEST_F(DLLCallsNotes, TopicsStepNoteByNoteOverMissingFiles) {
  AddPlain(TPC, 0, QStringLiteral("Study"));
  // Only two topic files exist. Note 4 carries a "next" line, which matters as soon as the search
  // may take more than one step.
  WriteFile(root + QStringLiteral("Study00/t00000"), "00003 A\r\n a\r\n00004 B\r\n next 4000\r\n");
  WriteFile(root + QStringLiteral("Study03/t03150"), "03155 C\r\n c\r\n");
  EXPECT_EQ(NoteNext(TPC, 0, 3, 1, true), 4) << "one step";
  EXPECT_EQ(NoteNext(TPC, 0, 1, 5, true), 3);
  // From the same start as the one-step case, the larger fourth argument gives the note named by
  // the "next" line of note 4, not note 4 itself.
  EXPECT_EQ(NoteNext(TPC, 0, 3, 5, true), 4000) << "a next note redirects";
  // Note 3155 lies 3150 numbers beyond the start, far more than the 200 given, so the numbers of a
  // missing file cannot be counted one by one.
  EXPECT_EQ(NoteNext(TPC, 0, 5, 200, true), 3155) << "missing files are skipped";
}

TEST_F(DLLCallsNotes, NotePathsAndNames) {
  AddPlain(NTS, 0, QStringLiteral("Notes"));
  QString path;
  EXPECT_TRUE(NotePath(NTS, 0, 1, path));
  EXPECT_EQ(path, root + QStringLiteral("Notes06/v07950"));
  EXPECT_EQ(NoteFl(NTS, 0, 1), QStringLiteral("Ge1.1"));
  // No topic module was added. The path still holds the result of the call before, and a failed
  // call must clear it, or the caller would open the wrong file.
  EXPECT_FALSE(NotePath(TPC, 0, 1, path));
  EXPECT_TRUE(path.isEmpty());
  // The Bible ends at verse 31102, so 40000 has no name.
  EXPECT_TRUE(NoteFl(NTS, 0, 40000).isEmpty());
}

TEST_F(DLLCallsNotes, AMissingAssociatedBibleIsReportedOncePerRun) {
  TNoteModule& commentary = AddPlain(NTS, 1, QStringLiteral("Comm"));
  commentary.associatedBible = QStringLiteral("NIV");
  TNoteModule& tied = AddPlain(NTS, 2, QStringLiteral("Tied"));
  tied.associatedBible = QStringLiteral("ASV");
  AddPlain(VSN, 3, QStringLiteral("ASV"));
  DefaultVersion = 0;
  TMdiLink mainWindow;  // keeps the reports of this run
  InstallMdiLink(&mainWindow);
  bool isDefault = false;
  // The commentary asks for a Bible that is not installed, so the default answers and isDefault
  // says so. The call is made twice to show that the second one adds no further message box.
  EXPECT_EQ(GetAssociatedBibleVersion(NTS, 1, isDefault), 0);
  EXPECT_TRUE(isDefault);
  EXPECT_EQ(GetAssociatedBibleVersion(NTS, 1, isDefault), 0);
  EXPECT_EQ(capture.boxes.shown.size(), 1u);
  EXPECT_TRUE(capture.LogLines().last().contains(QStringLiteral("[NIV] / Comm - Comm notes ntNTS Comm 1")));
  // This module's Bible is installed at pointer 3, so isDefault must go back from the true left by
  // the earlier calls.
  EXPECT_EQ(GetAssociatedBibleVersion(NTS, 2, isDefault), 3);
  EXPECT_FALSE(isDefault);
  EXPECT_EQ(GetAssociatedBibleVersion(IMG, 9, isDefault), 0) << "pictures follow the default Bible";
  EXPECT_EQ(GetAssociatedBibleVersion(TPC, 9, isDefault), 0);
  // mainWindow is a local object. The installed pointer has to go before it does, or later reports
  // would reach a dead link.
  InstallMdiLink(nullptr);
}

TEST_F(DLLCallsNotes, UserNoteSetsAndHeaders) {
  TNoteModule& compiled = AddPlain(NTS, 1, QStringLiteral("Comm"));
  compiled.dbCode = 1;
  AddPlain(TPC, 0, QStringLiteral("Study"));
  // No notes module 9 was added, yet it counts as a user's set. A topic module is judged by its
  // control file: the answer for module 0 changes once that file is written.
  EXPECT_TRUE(IsUserNoteSet(NTS, 9));
  EXPECT_FALSE(IsUserNoteSet(TPC, 0)) << "no notes control file";
  WriteFile(root + QStringLiteral("Study00/t03000"), "ModuleAbr=Study\r\n");
  EXPECT_TRUE(IsUserNoteSet(TPC, 0));
  EXPECT_TRUE(IsUserNoteSet(NTS, 1)) << "compiled, below the developer level";

  // The version is the value of the file's single byte, not a digit character. 7 is refused and 8
  // accepted, and a folder without the file is refused as well.
  WriteFile(root + QStringLiteral("Old/Version.Dat"), QByteArray(1, 7));
  WriteFile(root + QStringLiteral("New/Version.Dat"), QByteArray(1, 8));
  EXPECT_FALSE(IsValidVersion(root + QStringLiteral("Old")));
  EXPECT_TRUE(IsValidVersion(root + QStringLiteral("New")));
  EXPECT_FALSE(IsValidVersion(root + QStringLiteral("None")));
}

TEST_F(DLLCallsNotes, CrossReferencesComeFromTheLinesWithHashes) {
  AddPlain(VSN, 0, QStringLiteral("KJV"));
  AddPlain(NTS, 1, QStringLiteral("Xrefs"));
  // The second line has no hash and must add nothing to the list.
  QStringList lines{QStringLiteral("Light: #Joh 1:4-5; Ps 27:1"), QStringLiteral("no references here")};
  ASSERT_TRUE(NoteTextWrite(NTS, 1, 1, lines, QStringLiteral("H"), false, true));
  THT item;
  item.noteType = NTS;
  item.modulePtr = 1;
  item.noteNumber = 1;
  EXPECT_TRUE(GetCXref(0, 0, item));
  // The first element counts the entries behind it, the 0 included. A 0 between two verses makes
  // them a range, so John 1:4-5 takes three entries and Psalm 27:1 the fourth.
  EXPECT_EQ(item.verseList, (TVerseListArray{4, Verse(42, 1, 4), 0, Verse(42, 1, 5), Verse(18, 27, 1)}));
  item.noteNumber = 2;
  EXPECT_FALSE(GetCXref(0, 0, item));
  // Verse 2 has no note. The call reports false but still leaves a usable list of one entry.
  EXPECT_EQ(item.verseList, (TVerseListArray{1, 2})) << "the verse itself";
  item.noteNumber = 40000;
  EXPECT_FALSE(GetCXref(0, 0, item));
  // Past the last verse there is nothing to fall back on, so the count is 0.
  EXPECT_EQ(item.verseList, TVerseListArray{0});
}

// ---- Markup expansion ---------------------------------------------------------------

class MarkupExpansion : public ::testing::Test {
 protected:
  // The markup table and its selection are global, so each test starts from an empty table and
  // leaves one behind.
  void SetUp() override { HTClr(); }
  void TearDown() override {
    HTClr();
    HTSelect(0);
  }
};

TEST_F(MarkupExpansion, TogglesPrecedenceMasksAndLineBreaks) {
  // Entries are tried in the order they were added. The double backslash has to come before the
  // single one, or it would be taken for two toggles of bold.
  HTRep(1, QStringLiteral("\\\\"), QStringLiteral("<bs>"), QStringLiteral("</bs>"), rkToggle);
  HTRep(1, QStringLiteral("\\"), QStringLiteral("<b>"), QStringLiteral("</b>"), rkToggle);
  HTRep(2, QStringLiteral("\\%"), QStringLiteral("<i>"), QStringLiteral("</i>"), rkToggle);
  HTRep(1, QStringLiteral("{"), QStringLiteral("<f>"), QString(), rkFootnoteOpen);
  HTSelect(1);
  // Each hit flips the entry between its opening and closing text. The third hit opens again and
  // stays open, yet the next call starts afresh with an opening text.
  EXPECT_EQ(HTStr(QStringLiteral("a\\b\\c\\d")), QStringLiteral("a<b>b</b>c<b>d"));
  EXPECT_EQ(HTStr(QStringLiteral("a\\\\b")), QStringLiteral("a<bs>b"));
  EXPECT_EQ(HTStr(QStringLiteral("x\\%y")), QStringLiteral("x<b>%y")) << "an unselected entry stays";
  // "\break" is a line break, not the bold toggle, so it passes through and the last backslash is
  // the first hit.
  EXPECT_EQ(HTStr(QStringLiteral("a\\break b\\")), QStringLiteral("a\\break b<b>"));
  EXPECT_EQ(HTStr(QStringLiteral("{1}{2}")), QStringLiteral("<f>1}<f>2}")) << "a footnote opens every time";
  // A text that uses every 8-bit character but the markup's own still
  // expands: the escape is never a character of a markup string.
  QString all;
  for (int code = 1; code < 256; ++code)
    if (code != '\\' && code != '{') all += QChar(code);
  EXPECT_EQ(HTStr(all + QStringLiteral("\\")), all + QStringLiteral("<b>"));
}

TEST_F(MarkupExpansion, AnEarlierEntryTakesWhatBeginsInsideALaterOne) {
  // One after another, "ab" takes "xab" before "xa" is looked for; a single
  // pass from the left finds "xa" first and must not keep it.
  HTRep(1, QStringLiteral("ab"), QStringLiteral("<ab>"), QStringLiteral("</ab>"), rkToggle);
  HTRep(1, QStringLiteral("xa"), QStringLiteral("<xa>"), QStringLiteral("</xa>"), rkToggle);
  HTRep(1, QStringLiteral("\\"), QStringLiteral("<bs>"), QStringLiteral("</bs>"), rkToggle);
  // The same text as the entry before it. That entry has taken each backslash by the time this one
  // has its turn.
  HTRep(1, QStringLiteral("\\"), QStringLiteral("<never>"), QStringLiteral("</never>"), rkToggle);
  HTSelect(1);
  ASSERT_TRUE(HTStrInOnePass());
  // HTStrEntryByEntry serves as the reference: the single pass has to give the same text where
  // "ab" and "xa" overlap at the "a".
  const char16_t* texts[] = {u"xab xa", u"xa xab", u"xa ab\\\\x", u"axab"};
  for (const char16_t* text : texts) {
    const QString t = QString::fromUtf16(text);
    EXPECT_EQ(HTStr(t), HTStrEntryByEntry(t)) << t.toStdString();
  }
  EXPECT_EQ(HTStr(QStringLiteral("xab xa")), QStringLiteral("x<ab> <xa>"));
  // Without "ab" selected, "xa" is found first; an entry repeating an
  // earlier markup is never found.
  HTSelect(0);
  HTClr();
  HTRep(2, QStringLiteral("ab"), QStringLiteral("<ab>"), QStringLiteral("</ab>"), rkToggle);
  HTRep(1, QStringLiteral("xa"), QStringLiteral("<xa>"), QStringLiteral("</xa>"), rkToggle);
  HTRep(1, QStringLiteral("\\"), QStringLiteral("<bs>"), QStringLiteral("</bs>"), rkToggle);
  HTRep(1, QStringLiteral("\\"), QStringLiteral("<never>"), QStringLiteral("</never>"), rkToggle);
  HTSelect(1);
  // "xa" now toggles on both of its hits: the first opens it inside "xab", leaving the "b", and
  // the second closes it.
  EXPECT_EQ(HTStr(QStringLiteral("xab xa\\\\")), QStringLiteral("<xa>b </xa><bs></bs>"));
  // A markup that begins with an earlier entry's placeholder code ("!" for
  // the second entry) can match a placeholder: such a table is replaced
  // entry by entry.
  HTRep(1, QStringLiteral("!z"), QStringLiteral("<z>"), QString(), rkToggle);
  // The entry was added after HTSelect, and the answer changes all the same: it has to follow the
  // table, not the last selection.
  EXPECT_FALSE(HTStrInOnePass());
}

TEST_F(MarkupExpansion, TextsThatNeedAStepFirstExpandAsEntryByEntry) {
  // The one pass gives way where a line break, a Greek or Hebrew run,
  // italics or a Strong's number in a title must be dealt with first; where
  // a number stands in its own stretch nothing is.
  HTRep(1, QStringLiteral("\\!"), QStringLiteral("<B>"), QStringLiteral("</B>"), rkToggle);
  HTRep(1, QStringLiteral("\\@"), QStringLiteral("<I>"), QStringLiteral("</I>"), rkToggle);
  HTRep(1, QStringLiteral("\\~"), QString(), QString(), rkToggle);
  HTRep(1, QStringLiteral("\\\\"), QStringLiteral("<bs>"), QStringLiteral("</bs>"), rkToggle);
  HTRep(1, QStringLiteral("\\"), QStringLiteral("<b>"), QStringLiteral("</b>"), rkToggle);
  HTSelect(1);
  ASSERT_TRUE(HTStrInOnePass());
  // The results are compared with the entry-by-entry expansion, so these texts may be extended
  // without working out their markup by hand.
  const char16_t* texts[] = {
      u"Lo\\@rd\\@ said",
      u"\\!A Psalm \\!<\uFF44 04210>\\! of David\\! word",
      u"word \\!<\uFF44 01>\\! and \\!<\uFF44 02>\\!",
      u"a\\break b\\\\break c",
      u"Word \\~lo/gos\\~ end",
      u"x\\\\@y\\\\!<\uFF44 3>",  // the codes stand inside a replaced "\\"
  };
  for (const char16_t* text : texts) {
    const QString t = QString::fromUtf16(text);
    EXPECT_EQ(HTStr(t), HTStrEntryByEntry(t)) << t.toStdString();
  }
  // The pair around the number is dropped before the toggles are counted. Left in place, it would
  // close the title at the number and open it again, giving "<B>A </B>", the number, then "<B>
  // B</B>".
  EXPECT_EQ(HTStr(QStringLiteral("\\!A \\!<\uFF44 1>\\! B\\!")), QStringLiteral("<B>A <\uFF44 1> B</B>"));
}

TEST_F(MarkupExpansion, GreekAndHebrewRunsBecomeUnicodeBeforeTheMarkup) {
  HTRep(1, QStringLiteral("\\~"), QString(), QString(), rkToggle);
  HTRep(1, QStringLiteral("\\^"), QString(), QString(), rkToggle);
  HTSelect(1);
  // The markers have empty replacements and vanish, so a run has to be converted while they still
  // show where it starts and ends. The slash becomes a combining accent after its vowel, and the
  // closing "s" stays a plain sigma.
  EXPECT_EQ(HTStr(QStringLiteral("Word \\~lo/gos\\~ and\\^ab\\^")),
            QStringLiteral("Word \u03BB\u03BF\u0301\u03B3\u03BF\u03C3 and \u05D0\u05D1"));
}

TEST(MarkupTidying, ItalicStretchesGrowToWholeWords) {
  // A marker inside a word moves to the word's edge: outward to the left when it opens, to the
  // right when it closes. A space or a hyphen ends a word, so "-born" stays outside and
  // neighbouring stretches are not joined.
  struct Case {
    const char16_t* in;
    const char16_t* out;
  } const cases[] = {
      {u"the Lo\\@rd\\@ said", u"the \\@Lord\\@ said"}, {u"\\@L\\@ord", u"\\@Lord\\@"},
      {u"a \\@b c\\@d e", u"a \\@b cd\\@ e"},           {u"we\\@re\\@-born", u"\\@were\\@-born"},
      {u"\\@is\\@ \\@he\\@", u"\\@is\\@ \\@he\\@"},     {u"no markers", u"no markers"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatItalics(QString::fromUtf16(c.in)), QString::fromUtf16(c.out))
        << QString::fromUtf16(c.in).toStdString();
}

TEST(MarkupTidying, AStrongsNumberInATitleKeepsOnePairAroundTheTitle) {
  // The first number stands inside a title and loses its own pair of markers. The second stands in
  // ordinary text, where the pair is its own and has to stay.
  const QString title = QStringLiteral("\\!A Psalm \\!<\uFF44 04210>\\! of David\\! word \\!<\uFF44 01>\\!");
  EXPECT_EQ(FormatStrongsNumbersInPsalmTitles(title),
            QStringLiteral("\\!A Psalm <\uFF44 04210> of David\\! word \\!<\uFF44 01>\\!"));
  // Two stretches side by side without a number must not be taken for one title.
  const QString plain = QStringLiteral("\\!A\\! \\!B\\!");
  EXPECT_EQ(FormatStrongsNumbersInPsalmTitles(plain), plain);
}

TEST(DLLCallsCodec, LengthsOfSixteenBitsOnly) {
  Crush_I();
  uint8_t output[64];
  int32_t in = 65536;
  int32_t out = sizeof output;
  // The buffer has 64 bytes but the length says 65536, so the call has to refuse before it reads.
  // No value means refused, as opposed to a result of true or false.
  EXPECT_FALSE(Crush_W(output, in, output, out, true).has_value());
  const QByteArray text("abcabcabcabcabc");
  in = text.size();
  out = sizeof output;
  Crush_I();
  ASSERT_EQ(Crush_W(reinterpret_cast<const uint8_t*>(text.constData()), in, output, out, true), true);
  uint8_t expanded[64];
  // The length arguments work both ways: they carry the room in the buffer into the call and the
  // bytes used out of it. Hence `out` is now the packed length, and `room` becomes the expanded
  // one.
  int32_t packed = out;
  int32_t room = sizeof expanded;
  // Unpacking has its own start call, made before the first block as Crush_I is for packing.
  Expand_I();
  ASSERT_EQ(Expand_W(output, packed, expanded, room, true), true);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(expanded), room), text);
  EXPECT_EQ(VBCRC("123456789", 0), 0xBB3D);
  // One byte more than a 16-bit length can state.
  EXPECT_FALSE(VBCRC(QByteArray(65536, 'x'), 0).has_value());
}

}  // namespace

// ---- The word list of a compiled module ----------------------------------------------

#include "tests/modules/EngineFixture.h"

namespace {

class WordList : public EngineTest {};

TEST_F(WordList, WordsComeBackInTheirStoredCase) {
  EngineFixture::TModuleSource source;
  source.abbreviation = QStringLiteral("KJV");
  // Capitalised, all capitals and small letters: one word for each form the list has to give back.
  source.words = {QStringLiteral("God"), QStringLiteral("LORD"), QStringLiteral("beginning")};
  AddModule(source);
  QString text;
  EXPECT_TRUE(ReadTokenFile(VSN, 0, 0, text));
  EXPECT_EQ(text, QStringLiteral("God"));
  EXPECT_TRUE(ReadTokenFile(VSN, 0, 1, text));
  EXPECT_EQ(text, QStringLiteral("LORD"));
  EXPECT_TRUE(ReadTokenFile(VSN, 0, 2, text));
  EXPECT_EQ(text, QStringLiteral("beginning")) << "stored small, shown small";
  // Three words have the indexes 0 to 2. A failed read also clears the text, so that the word read
  // before is not taken for the answer.
  EXPECT_FALSE(ReadTokenFile(VSN, 0, 3, text)) << "past the list";
  EXPECT_TRUE(text.isEmpty());
  EXPECT_FALSE(ReadTokenFile(VSN, 0, -1, text));
}

// A tool run builds in a fresh record of the default Bible, whose files it
// may rewrite: none of them is open, and the record goes at the end.
class BuildRecord : public EngineTest {};

TEST_F(BuildRecord, TheDefaultBibleGetsAFreshRecordWithItsFilesClosed) {
  EngineFixture::TModuleSource source;
  source.abbreviation = QStringLiteral("KJV");
  source.words = {QStringLiteral("God")};
  AddModule(source);
  // The Bible is opened first, so that BeginBuildRecord meets open files and has something to
  // close.
  ASSERT_TRUE(SetMdsPtr(VSN, 0, 0, 1));
  TMds* opened = MdsPtr;
  ASSERT_TRUE(opened->qel.files[dfText].open);

  BeginBuildRecord();
  ASSERT_NE(MdsPtr, nullptr);
  EXPECT_FALSE(MdsPtr->qel.opened);
  EXPECT_TRUE(std::none_of(MdsPtr->qel.files.begin(), MdsPtr->qel.files.end(),
                           [](const TDataFile& file) { return file.open; }));
  // The module list has to point at the same record as MdsPtr, or a later look-up would bring back
  // the former one. A successful FindModuleType is paired with EndAccess.
  ASSERT_TRUE(BibleCtl->FindModuleType(VSN, 0));
  EXPECT_EQ(BibleCtl->GetModuleDatabasePtr(), MdsPtr);
  BibleCtl->EndAccess();

  EndBuildRecord();
  // Both pointers are cleared together; one left behind would lead to a record that is gone.
  EXPECT_EQ(MdsPtr, nullptr);
  ASSERT_TRUE(BibleCtl->FindModuleType(VSN, 0));
  EXPECT_EQ(BibleCtl->GetModuleDatabasePtr(), nullptr);
  BibleCtl->EndAccess();
  EXPECT_TRUE(SetMdsPtr(VSN, 0, 0, 1)) << "the Bible opens again after the run";

  DefaultVersion = 3;  // no such Bible: nothing to build in
  BeginBuildRecord();
  EXPECT_EQ(MdsPtr->qel.notePtr, 0);
  DefaultVersion = 0;
}

}  // namespace

// The reference calls select the module they are given and read the verse in
// its versification: a Bible (VSN, 0) and a Koran (VSN, 5), which numbers
// its verses in its own canon.
TEST(DLLCallsReferences, BookChapterVerseAndPassagesInTheModuleGiven) {
  const TDBControl bible = TestSupport::CanonHeader(mcBible);
  const TDBControl koran = TestSupport::CanonHeader(mcKoran);
  TestSupport::FakeEngineSelection selection;
  selection.Add(VSN, 0, &bible);
  selection.Add(VSN, 5, &koran);
  // Declared after the selection and the headers, so it is undone before they are destroyed.
  const ScopedEngineSelection scoped(&selection);

  struct Place {
    TNotePtr module;
    int32_t verse, book, chapter, inChapter;
  };
  const Place places[] = {
      {0, 1, 1, 1, 1},                          // Genesis 1:1
      {0, 26137, 43, 3, 16},                    // John 3:16
      {0, 31102, 66, 22, 21},                   // the last verse
      {0, 31103, 0, 0, 0},                      // past the end
      {0, 0, 0, 0, 0},        {5, 8, 1, 2, 1},  // the Koran is one book; its second sura starts at verse 8
      {7, 1, 0, 0, 0},                          // not installed
  };
  // A verse outside the canon and a module that is not installed both give 0 in all three calls,
  // so 0 can stand for "no such place".
  for (const Place& p : places) {
    EXPECT_EQ(ReferenceToBookNumber(VSN, p.module, p.verse), p.book) << p.module << " " << p.verse;
    EXPECT_EQ(ReferenceToChapterNumber(VSN, p.module, p.verse), p.chapter) << p.module << " " << p.verse;
    EXPECT_EQ(ReferenceToVerseNumber(VSN, p.module, p.verse), p.inChapter) << p.module << " " << p.verse;
  }

  struct Passage {
    TNotePtr module;
    const char* reference;
    int32_t verse;
  };
  // The same reference depends on the module: "Gen 1:1" names nothing in the Koran, whose second
  // sura opens at verse 8. Unknown books, chapters out of range and empty text give 0.
  const Passage passages[] = {
      {0, "John 3:16", 26137}, {0, "jude 5", 30678},   {0, "Rev 22:21", 31102},
      {0, "Gen 51:1", 0},      {0, "no such book", 0}, {0, "", 0},
      {5, "Gen 1:1", 0},       {5, "Su 2:1", 8},       {7, "John 3:16", 0},
  };
  for (const Passage& p : passages) {
    EXPECT_EQ(ReferencePassageToVerseNumber(VSN, p.module, QString::fromLatin1(p.reference)), p.verse)
        << p.module << " " << p.reference;
  }
  // A call that selects a module has to put the former selection back, on its failing paths too.
  EXPECT_TRUE(selection.stack.empty());
}
