// The note exchange file: its helpers, the check pass that guards an import,
// the remap list, the from-date filter, and the round trip of many notes.
#include "editor/ImportNotesRtns.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <map>

#include "core/Msgs.h"
#include "core/StrngLst.h"
#include "modules/DLLCalls.h"
#include "modules/DLLNotes.h"
#include "platform/Boxes.h"
#include "tests/editor/EditorMessages.h"
#include "tests/modules/NoteFixture.h"

namespace {

// The pure text helpers run without a note store, so plain TEST is enough. Each group below pairs
// an input that must change with near misses that must stay as they are.
TEST(NoteExchangeHelpers, HeadersDatesAndOlderLines) {
  // The leading blank goes and a space is put between book and chapter, while the stamp in angle
  // brackets stays untouched.
  EXPECT_EQ(InsertSpaceInHeader(QStringLiteral(" Ge1:1 <2009/03/15 14:22>")),
            QStringLiteral("Ge 1:1 <2009/03/15 14:22>"));
  // A digit in front belongs to the book name, so the space goes after the letters: 1Jn1:1 becomes
  // 1Jn 1:1, not 1 Jn1:1.
  EXPECT_EQ(InsertSpaceInHeader(QStringLiteral("1Jn1:1")), QStringLiteral("1Jn 1:1"));
  EXPECT_EQ(InsertSpaceInHeader(QStringLiteral("Gen 1:1")), QStringLiteral("Gen 1:1"));
  // A bare number, as a lexicon header has, contains no book to split off. The stamped form below
  // must not be split either, although digits and a colon follow later in the line.
  EXPECT_EQ(InsertSpaceInHeader(QStringLiteral("42")), QStringLiteral("42"));
  EXPECT_EQ(InsertSpaceInHeader(QStringLiteral("42<2009/03/15 14:22>")),
            QStringLiteral("42<2009/03/15 14:22>"));
  EXPECT_EQ(StripSpaces(QStringLiteral("  Ps   9:21  Ps 10:1 ")), QStringLiteral("Ps 9:21 Ps 10:1"));

  // The day is checked against 1 to 31 whatever the month, so 1990/02/30 passes. The year starts
  // at 1990.
  for (const char* good : {"1990/01/01", "1990/02/30", "2026/12/31"})
    EXPECT_TRUE(IsValidFromDate(QString::fromLatin1(good))) << good;
  // The form is fixed: slashes, two digits each for month and day, and no empty text. Thus
  // 1990/1/1 fails although it names a real day.
  for (const char* bad : {"1989/12/31", "1990-01-01", "1990/13/01", "1990/01/32", "1990/1/1", ""})
    EXPECT_FALSE(IsValidFromDate(QString::fromLatin1(bad))) << bad;

  // The smallest indent of the lines with text is taken from all of them. Here it is 3, so indents
  // of 3 and 5 become 0 and 2, and the empty line does not pull the common indent down to 0.
  QStringList lines = {QStringLiteral("   a"), QString(), QStringLiteral("     b")};
  DeleteLeadingSpacesFromNote(lines);
  EXPECT_EQ(lines, (QStringList{QStringLiteral("a"), QString(), QStringLiteral("  b")}));
  // A line of nothing but spaces is not treated like the empty line above: with one in the note,
  // the first line keeps its indent of two.
  lines = {QStringLiteral("  a"), QStringLiteral("   ")};
  DeleteLeadingSpacesFromNote(lines);
  EXPECT_EQ(lines.first(), QStringLiteral("  a"));

  // A form feed opens a header and becomes the $$$ separator. With verse headers (true), a last
  // number without a colon gets chapter 1, so 5 turns into 1:5; a reference that already has its
  // colon is left alone.
  EXPECT_EQ(ConvertFromMacFormat(QStringLiteral("\fJude 1 5"), true), QStringLiteral("$$$ Jude 1 1:5"));
  EXPECT_EQ(ConvertFromMacFormat(QStringLiteral("\fGe 1:1"), true), QStringLiteral("$$$ Ge 1:1"));
  // With numbered headers (false), the letter before the number is dropped.
  EXPECT_EQ(ConvertFromMacFormat(QStringLiteral("\fx42"), false), QStringLiteral("$$$ 42"));
  // A line without the form feed is note text: the # and | around a reference become \# and \, and
  // the leading blank stays.
  EXPECT_EQ(ConvertFromMacFormat(QStringLiteral(" see #Ge 1:1|"), true), QStringLiteral(" see \\#Ge 1:1\\"));
}

// Gives each test two verse note sets, Mine (NTS 0) and Empty (NTS 1), and one numbered set, Lex
// (GRK 0), with an exchange folder beside them. A test writes or exports a file named after a
// set's abbreviation, imports it and reads the notes back from the store.
class NoteExchange : public TestSupport::NoteStoreTest {
 protected:
  void SetUp() override {
    NoteStoreTest::SetUp();
    savedUser_ = UDPath;
    // The import writes its error file under UDPath, so pointing this at the test's own root keeps
    // that file out of the real user folder.
    UDPath = root;
    folder = root + QStringLiteral("Exchange/");
    ASSERT_TRUE(QDir().mkpath(folder));
    AddPlain(NTS, 0, QStringLiteral("Mine"));
    AddPlain(NTS, 1, QStringLiteral("Empty"));
    AddPlain(GRK, 0, QStringLiteral("Lex"));
  }
  // UDPath is a global, so it must go back to its old value before the next test runs.
  void TearDown() override {
    UDPath = savedUser_;
    NoteStoreTest::TearDown();
  }

  // Sets only the three fields these tests depend on; the others keep the defaults of
  // TNoteExchangeModule. The abbreviation matters most, because it names the exchange file.
  static TNoteExchangeModule Module(uint8_t noteType, TNotePtr notePtr, const char* abbreviation) {
    TNoteExchangeModule module;
    module.noteType = noteType;
    module.notePtr = notePtr;
    module.abbreviation = QString::fromLatin1(abbreviation);
    return module;
  }
  void WriteExchange(const char* abbreviation, const QStringList& lines) {
    // A failed ASSERT in a helper leaves only the helper, so the test itself would go on and fail
    // later for want of its file.
    ASSERT_TRUE(SaveToFile(lines, folder + QString::fromLatin1(abbreviation) + QStringLiteral(".Exp")));
  }
  TBatchImportResult Import(const TNoteExchangeModule& module, TBatchImportOptions options = {},
                            int* count = nullptr) {
    // Forced on whatever the caller passed, so that one file can be imported several times in a
    // test. A test about what happens to the file afterwards has to call ImportNoteExchangeFile
    // itself.
    options.keepFile = true;
    return ImportNoteExchangeFile(module, folder, options, {}, count);
  }
  // A note that does not exist must still read successfully, with no lines; the tests that expect
  // isEmpty() rely on this.
  QStringList Read(uint8_t noteType, TNotePtr notePtr, int32_t number, QString* stamp = nullptr) {
    QStringList lines;
    QString readStamp;
    EXPECT_TRUE(NoteTextRead(noteType, notePtr, number, lines, readStamp));
    if (stamp != nullptr) *stamp = readStamp;
    return lines;
  }
  // The messages the boxes showed, by their names.
  QStringList Reported() const {
    QStringList names;
    for (const QString& text : capture.BoxTexts()) {
      // The name is what stands between "Text of " (8 characters) and the next full stop. A box
      // without that phrase is kept whole, so an unexpected report shows in full when a comparison
      // fails.
      const qsizetype at = text.indexOf(QStringLiteral("Text of "));
      names << (at >= 0 ? text.mid(at + 8).section(QLatin1Char('.'), 0, 0) : text);
    }
    return names;
  }

  EditorMessages messages;
  QString folder;

 private:
  QString savedUser_;
};

TEST_F(NoteExchange, ThousandNotesComeBackIdenticalAndAFullSetAsksBeforeWriting) {
  const TNoteExchangeModule mine = Module(NTS, 0, "Mine");
  // The fixed seed gives the same verses on each run, so a failure can be repeated.
  QRandomGenerator random(20261215);
  std::map<int32_t, QStringList> notes;
  // Counts distinct verses rather than rounds: a verse drawn twice just gets the same note again.
  // The draw runs from 1 to 31102, since bounded() leaves out its upper limit.
  while (notes.size() < 1000) {
    const int32_t verse = 1 + random.bounded(31102);
    QStringList lines = {QStringLiteral("Note on %1").arg(verse), QStringLiteral("  indented line")};
    // About one note in seven holds a line that reads like a header. It has to come back as text
    // and must not start a new note.
    if (verse % 7 == 0) lines << QStringLiteral("$$$ looks like a separator");
    notes[verse] = lines;
    // NoteTextWrite gets a copy, so the lines kept in the map for comparison cannot be changed by
    // the call.
    QStringList written = lines;
    ASSERT_TRUE(NoteTextWrite(NTS, 0, verse, written, QStringLiteral("<2021/05/06 07:08>"), false, false));
  }
  ASSERT_TRUE(NoteTextFlushNoteBufferAndReset());

  EXPECT_EQ(ExportNoteExchangeFile(mine, folder, QStringLiteral("Ge 1:1 - Re 22:21"), {}, {}), 1000);
  // The import finds its file by the module's abbreviation, so renaming it is what sends the notes
  // of one set into the other.
  ASSERT_TRUE(QFile::rename(folder + QStringLiteral("Mine.Exp"), folder + QStringLiteral("Empty.Exp")));
  int count = 0;
  const TNoteExchangeModule empty = Module(NTS, 1, "Empty");
  ASSERT_EQ(Import(empty, {}, &count), TBatchImportResult::Imported) << Reported().join('|').toStdString();
  EXPECT_EQ(count, 1000);
  // A set without any of these notes is filled without a question.
  EXPECT_TRUE(capture.BoxTexts().isEmpty());
  for (const auto& [verse, lines] : notes) {
    QString stamp;
    ASSERT_EQ(Read(NTS, 1, verse, &stamp), lines) << verse;
    EXPECT_EQ(stamp, QStringLiteral("<2021/05/06 07:08>")) << verse;
  }

  // Into a set that has these notes: No leaves it alone, Yes appends.
  const int32_t first = notes.begin()->first;
  capture.boxes.answers = {kDialogAnswerNo};
  EXPECT_EQ(Import(empty, {}), TBatchImportResult::Cancelled);
  EXPECT_EQ(capture.boxes.shown.size(), 1u);
  // The question says how many of the file's notes the set already has: here all of them, 1000 of
  // 1000.
  EXPECT_TRUE(capture.boxes.shown[0].text.contains(QStringLiteral("1000/1000")));
  EXPECT_EQ(Read(NTS, 1, first), notes[first]);
  capture.boxes.answers = {kDialogAnswerYes};
  TBatchImportOptions append;
  append.append = true;
  EXPECT_EQ(Import(empty, append), TBatchImportResult::Imported);
  // Appending puts the imported lines after those already there, so importing the same file again
  // doubles each note.
  EXPECT_EQ(Read(NTS, 1, first), notes[first] + notes[first]);
  // Yes without Append replaces.
  capture.boxes.answers = {kDialogAnswerYes};
  // The doubled note from the step before makes the difference visible: replacing brings it back
  // to a single copy.
  EXPECT_EQ(Import(empty, {}), TBatchImportResult::Imported);
  EXPECT_EQ(Read(NTS, 1, first), notes[first]);
}

// The check reads the whole file before anything is written, so one fault anywhere must leave the
// set empty.
TEST_F(NoteExchange, FaultyFilesAreReportedLineByLineAndImportNothing) {
  const TNoteExchangeModule empty = Module(NTS, 1, "Empty");
  struct Case {
    QStringList lines;
    bool sequenceCheck;
    QStringList reported;
  };
  // A bare $$$ means the note after the previous one. First in the file, it has nothing to follow;
  // text before any header and a header that is a range are refused too. With the sequence check
  // on, 1:5 and two bare separators reach 1:7, so a header for 1:9 shows that 1:8 is missing. A
  // file that ends on a bare separator is refused as well, because no reference confirms where the
  // count ended.
  const Case cases[] = {
      {{QStringLiteral("$$$"), QStringLiteral("text")},
       false,
       {QStringLiteral("ErrorMissingBatchSeparatorBeginningDestination")}},
      {{QString(), QStringLiteral("$$$ Ge 1:1"), QStringLiteral("text")},
       false,
       {QStringLiteral("ErrorInvalidNoteHeader")}},
      {{QStringLiteral("$$$ Ge 1:1 - 1:3"), QStringLiteral("text")},
       false,
       {QStringLiteral("ErrorInvalidNoteHeaderSequence")}},
      {{QStringLiteral("$$$ Ge 1:5"), QStringLiteral("a"), QStringLiteral("$$$"), QStringLiteral("b"),
        QStringLiteral("$$$"), QStringLiteral("c"), QStringLiteral("$$$ Ge 1:9"), QStringLiteral("d")},
       true,
       {QStringLiteral("ErrorMissingItemInBatchImport")}},
      {{QStringLiteral("$$$ Ge 1:5"), QStringLiteral("a"), QStringLiteral("$$$"), QStringLiteral("b")},
       true,
       {QStringLiteral("ErrorMissingBatchSeparatorEndingDestination")}},
  };
  for (const Case& c : cases) {
    // Boxes pile up in the capture, so they are cleared to leave only this case's messages for the
    // comparison.
    capture.boxes.shown.clear();
    WriteExchange("Empty", c.lines);
    TBatchImportOptions options;
    options.sequenceCheck = c.sequenceCheck;
    EXPECT_EQ(Import(empty, options), TBatchImportResult::Cancelled) << c.lines.join('|').toStdString();
    EXPECT_EQ(Reported(), c.reported) << c.lines.join('|').toStdString();
    // Verses 1 to 10 are Ge 1:1 to 1:10, which covers every place the headers above name or count
    // to.
    for (int verse = 1; verse <= 10; ++verse) EXPECT_TRUE(Read(NTS, 1, verse).isEmpty());
  }
  EXPECT_TRUE(QFile::exists(UDPath + QStringLiteral("Tools.Err")));

  // Twelve bad headers: the check stops at the eleventh message.
  QStringList twelve;
  for (int i = 0; i < 12; ++i) twelve << QStringLiteral("$$$ Nowhere %1").arg(i) << QStringLiteral("text");
  capture.boxes.shown.clear();
  WriteExchange("Empty", twelve);
  EXPECT_EQ(Import(empty), TBatchImportResult::Cancelled);
  EXPECT_EQ(capture.boxes.shown.size(), 11u);
  // The message gives the line number, counted from 1, and the faulty line itself.
  EXPECT_TRUE(capture.boxes.shown[0].text.contains(QStringLiteral("1: $$$ Nowhere 0")));
}

TEST_F(NoteExchange, StampsRemapsAndEmptyNotes) {
  const TNoteExchangeModule empty = Module(NTS, 1, "Empty");
  // A remap line holds the old and the new reference. Full stops, commas and stray spaces are
  // accepted here, and the import leaves the file in its normal form, as the last check shows.
  ASSERT_TRUE(SaveToFile({QStringLiteral("Ps 9.21,Ps 10.1"), QStringLiteral("  Ge 1.3 , Ge 1.4")},
                         folder + QStringLiteral("Empty.RMP")));
  WriteExchange("Empty", {QStringLiteral("$$$ Ge1:1 <2009/03/15 14:22>"), QStringLiteral("In the beginning"),
                          QStringLiteral("$$$ Ge 1:2"), QStringLiteral("$$$ Ps 9:21"),
                          QStringLiteral("Moved"), QString::fromUtf16(u"\u0001$$$ kept")});
  ASSERT_EQ(Import(empty), TBatchImportResult::Imported) << Reported().join('|').toStdString();
  QString stamp;
  EXPECT_EQ(Read(NTS, 1, Verse(0, 1, 1), &stamp), QStringList{QStringLiteral("In the beginning")});
  EXPECT_EQ(stamp, QStringLiteral("<2009/03/15 14:22>"));
  // A header directly followed by another header makes no note.
  EXPECT_TRUE(Read(NTS, 1, Verse(0, 1, 2)).isEmpty());
  // The remapped note must not land on the last verse of the old chapter either. Verse() counts
  // books from 0, so 18 is Psalms.
  EXPECT_TRUE(Read(NTS, 1, Verse(18, 9, 20)).isEmpty());
  EXPECT_EQ(Read(NTS, 1, Verse(18, 10, 1)),
            (QStringList{QStringLiteral("Moved"), QStringLiteral("$$$ kept")}));
  EXPECT_EQ(Lines(folder + QStringLiteral("Empty.RMP")),
            (QStringList{QStringLiteral("Ge 1:3 Ge 1:4"), QStringLiteral("Ps 9:21 Ps 10:1")}));
}

// Notes whose every line is indented (a poem, a block quotation, a single
// indented line) come back from their exchange file as they were written;
// the indentation that an exchange file written elsewhere gives all the
// lines of a note still goes.
TEST_F(NoteExchange, IndentedNotesComeBackIndented) {
  // The first three notes have a common indent, which a plain strip would remove: 3 and 5 would
  // become 0 and 2. The third also looks like a separator behind its indent, and the fourth has no
  // common indent at all.
  const std::map<int32_t, QStringList> notes = {
      {Verse(18, 23, 1),
       {QStringLiteral("   The LORD is my shepherd;"), QStringLiteral("     I shall not want.")}},
      {Verse(18, 23, 2), {QStringLiteral("  (see also Joh 10:11)")}},
      {Verse(18, 23, 3), {QStringLiteral("    $$$ set like a separator"), QStringLiteral("    and more")}},
      {Verse(18, 23, 4), {QStringLiteral("Not indented"), QStringLiteral("  but this is")}}};
  for (const auto& [verse, lines] : notes) {
    QStringList written = lines;
    ASSERT_TRUE(NoteTextWrite(NTS, 0, verse, written, QStringLiteral("<2021/05/06 07:08>"), false, false));
  }
  ASSERT_TRUE(NoteTextFlushNoteBufferAndReset());
  ASSERT_EQ(ExportNoteExchangeFile(Module(NTS, 0, "Mine"), folder, QStringLiteral("Ps 23"), {}, {}), 4);
  ASSERT_TRUE(QFile::rename(folder + QStringLiteral("Mine.Exp"), folder + QStringLiteral("Empty.Exp")));
  const TNoteExchangeModule empty = Module(NTS, 1, "Empty");
  ASSERT_EQ(Import(empty), TBatchImportResult::Imported) << Reported().join('|').toStdString();
  for (const auto& [verse, lines] : notes) EXPECT_EQ(Read(NTS, 1, verse), lines) << verse;

  // This file was not written by the export, so the common indent of 1 goes: indents of 1 and 3
  // become 0 and 2.
  WriteExchange("Empty", {QStringLiteral("$$$ Ge 1:5"), QStringLiteral(" copied from a note file"),
                          QStringLiteral("   and indented")});
  ASSERT_EQ(Import(empty), TBatchImportResult::Imported) << Reported().join('|').toStdString();
  EXPECT_EQ(Read(NTS, 1, Verse(0, 1, 5)),
            (QStringList{QStringLiteral("copied from a note file"), QStringLiteral("  and indented")}));
}

TEST_F(NoteExchange, ALexiconExportNumbersEveryNoteThatDoesNotFollowItsNeighbour) {
  const TNoteExchangeModule lex = Module(GRK, 0, "Lex");
  // 10, 11 and 12 are neighbours and 20 stands apart. Only 11 is stamped before the from-date used
  // below, by a single day.
  for (int32_t number : {10, 11, 12, 20}) {
    QStringList lines = {QStringLiteral("Entry %1").arg(number)};
    const QString stamp =
        number == 11 ? QStringLiteral("<1990/01/01 00:00>") : QStringLiteral("<2000/01/01 00:00>");
    ASSERT_TRUE(NoteTextWrite(GRK, 0, number, lines, stamp, false, false));
  }
  ASSERT_TRUE(NoteTextFlushNoteBufferAndReset());
  TBatchExportOptions options;
  options.fromDate = QStringLiteral("1990/01/02");
  EXPECT_EQ(ExportNoteExchangeFile(lex, folder, QStringLiteral("10-20"), options, {}), 3);
  // 11 is older than the date; 12 then no longer follows the note before it.
  EXPECT_EQ(Lines(folder + QStringLiteral("Lex.Exp")),
            (QStringList{QStringLiteral("$$$ 10 <2000/01/01 00:00>"), QStringLiteral("Entry 10"),
                         QStringLiteral("$$$ 12 <2000/01/01 00:00>"), QStringLiteral("Entry 12"),
                         QStringLiteral("$$$ 20 <2000/01/01 00:00>"), QStringLiteral("Entry 20")}));

  // Nothing changed since a later date: the file of the last export stays.
  const QStringList exported = Lines(folder + QStringLiteral("Lex.Exp"));
  // Every note is older than this, so the export returns 0 and must not replace the file with an
  // empty one.
  options.fromDate = QStringLiteral("2020/01/01");
  EXPECT_EQ(ExportNoteExchangeFile(lex, folder, QStringLiteral("10-20"), options, {}), 0);
  EXPECT_EQ(Lines(folder + QStringLiteral("Lex.Exp")), exported);

  // A note stamped where the date separator is a full stop is as new as
  // its date says.
  QStringList lines = {QStringLiteral("Entry 30")};
  ASSERT_TRUE(NoteTextWrite(GRK, 0, 30, lines, QStringLiteral("<2021.03.15 14.22>"), false, false));
  ASSERT_TRUE(NoteTextFlushNoteBufferAndReset());
  options.fromDate = QStringLiteral("2021/01/01");
  // The other notes in the range date from 2000 or before, so only 30 passes. Its stamp is
  // compared as 2021/03/15 but written out with its full stops unchanged.
  EXPECT_EQ(ExportNoteExchangeFile(lex, folder, QStringLiteral("10-30"), options, {}), 1);
  EXPECT_EQ(Lines(folder + QStringLiteral("Lex.Exp")),
            (QStringList{QStringLiteral("$$$ 30 <2021.03.15 14.22>"), QStringLiteral("Entry 30")}));

  // A refused date or range returns -1, which callers can tell from 0, a valid export with nothing
  // to write.
  options.fromDate = QStringLiteral("1989/12/31");
  EXPECT_EQ(ExportNoteExchangeFile(lex, folder, QStringLiteral("10-20"), options, {}), -1);
  EXPECT_EQ(ExportNoteExchangeFile(lex, folder, QStringLiteral("nonsense"), {}, {}), -1);
  // The boxes were not cleared in this test, so the list also shows that the earlier exports
  // reported nothing.
  EXPECT_EQ(Reported(),
            (QStringList{QStringLiteral("ErrorInvalidDate"), QStringLiteral("ErrorInvalidModuleRange")}));
}

// A full disk or a folder that cannot be written, as notes are exported or
// imported: the export or import stops at the first note that does not
// reach the disk and says so once; an import leaves the files it imports
// from where they were, to be imported again.
TEST_F(NoteExchange, AnImportTheDiskRefusesIsToldOnceAndKeepsWhatItImportsFrom) {
  const TNoteExchangeModule lex = Module(GRK, 0, "Lex");
  QStringList exchange;
  // Thirty-one notes, so a report for each failed note would give far more than the one box
  // expected.
  for (int32_t number = 10; number <= 160; number += 5)
    exchange << QStringLiteral("$$$ %1").arg(number) << QStringLiteral("Entry %1").arg(number);
  WriteExchange("Lex", exchange);
  QStringList singles;
  for (const int32_t number : {10, 70, 130}) {
    singles << folder + NoteFl(GRK, 0, number);
    ASSERT_TRUE(TestSupport::WriteAll(singles.last(), "Single\r\n"));
  }
  const TNoteExchangeModule mine = Module(NTS, 0, "Mine");
  for (const int32_t verse : {1, 2, 3}) {
    QStringList lines = {QStringLiteral("Note %1").arg(verse)};
    ASSERT_TRUE(NoteTextWrite(NTS, 0, verse, lines, QString(), false, false));
  }
  // The notes to be exported must be on disk before the hook below makes every save step fail.
  ASSERT_TRUE(NoteTextFlushNoteBufferAndReset());
  SetSafeSaveHook([](TSaveStep) { return TSaveStepAction::Fail; });

  EXPECT_EQ(ImportExportSingleNotes(mine, folder, QStringLiteral("Ge 1:1 - Ge 1:3"), false, false, {}), -1);
  EXPECT_EQ(capture.BoxTexts().size(), 1) << capture.BoxTexts().join('|').toStdString();
  capture.boxes.shown.clear();

  TBatchImportOptions options;  // a finished import would set its file aside
  // Called directly because the Import helper forces keepFile on, which would keep the file in
  // place and prove nothing.
  EXPECT_EQ(ImportNoteExchangeFile(lex, folder, options, {}), TBatchImportResult::NotSaved);
  EXPECT_EQ(capture.BoxTexts().size(), 1) << capture.BoxTexts().join('|').toStdString();
  EXPECT_TRUE(File_Exists(folder + QStringLiteral("Lex.Exp")));

  // The notes the first import could not write stay for the next flush; the
  // second import starts from an empty buffer here to count its own boxes.
  NoteTextReset();
  capture.boxes.shown.clear();
  EXPECT_EQ(ImportExportSingleNotes(lex, folder, QStringLiteral("1-200"), true, false, {}), -1);
  EXPECT_EQ(capture.BoxTexts().size(), 1) << capture.BoxTexts().join('|').toStdString();
  // None of the single files may go, not even the one for note 10, the first to be tried.
  for (const QString& file : singles) EXPECT_TRUE(File_Exists(file)) << file.toStdString();
}

}  // namespace
