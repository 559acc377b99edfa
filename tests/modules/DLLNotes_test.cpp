// The note buffer (reading and writing plain note files) and note access.
#include "modules/DLLNotes.h"

#include <QDir>
#include <QDirIterator>
#include <QRandomGenerator>
#include <map>

#include "core/DLLMisc.h"
#include "modules/Common.h"
#include "modules/DLLCalls.h"
#include "modules/NoteFiles.h"
#include "tests/modules/NoteFixture.h"

namespace {

using TestSupport::NoteStoreTest;
using TestSupport::ReadAll;

// The fixture has one plain topic module under number 0. Write and Read go through the one shared
// note buffer, which NoteBuffer() exposes, so an edit reaches the disk at a flush or when the
// buffer moves to another file. A test that looks at the file itself has to bring that about
// first.
class NoteBuffer_ : public NoteStoreTest {
 protected:
  void SetUp() override {
    NoteStoreTest::SetUp();
    topics = AddPlain(TPC, 0, QStringLiteral("Study"));
  }

  // The lines come by value because NoteTextWrite tidies the list it is given; a test that wants
  // to see the tidied list must call NoteTextWrite itself. An empty list deletes the note, and
  // append adds the lines to the text already there.
  bool Write(int32_t number, QStringList lines, bool append = false,
             const QString& header = QStringLiteral("H")) {
    return NoteTextWrite(TPC, 0, number, lines, header, append, false);
  }

  // A true result from NoteTextRead does not prove that the note exists: a deleted note also reads
  // as true with no lines. Tests for absence must therefore look at the returned list.
  QStringList Read(int32_t number, QString* stamp = nullptr) {
    QStringList lines;
    QString found;
    EXPECT_TRUE(NoteTextRead(TPC, 0, number, lines, found));
    if (stamp != nullptr) *stamp = found;
    return lines;
  }

  // Plain files hold fifty numbers each and are named by the lowest: notes 0 to 49 lie in t00000,
  // note 50 starts t00050.
  QString FirstFile() const { return root + QStringLiteral("Study00/t00000"); }

  TNoteModule topics;
};

// On disk a note is a header line, made of the five-digit number, a blank and the header text,
// followed by its text lines with one blank in front. That blank is what tells text from headers.
TEST_F(NoteBuffer_, FirstNoteMakesTheFileLastNoteDeletesIt) {
  ASSERT_TRUE(Write(7, {QStringLiteral("Seven"), QStringLiteral("lines")}));
  ASSERT_TRUE(NoteTextFlushNoteBuffer());
  EXPECT_EQ(Lines(FirstFile()),
            (QStringList{QStringLiteral("00007 H"), QStringLiteral(" Seven"), QStringLiteral(" lines")}));
  // The empty list takes out the file's one note, and the flush then removes the file instead of
  // leaving an empty one.
  ASSERT_TRUE(Write(7, {}));
  ASSERT_TRUE(NoteTextFlushNoteBuffer());
  EXPECT_FALSE(File_Exists(FirstFile()));
}

// Written as 9, 5, 7 and expected as 5, 7, 9: each new note is put in at its place by number, not
// at the end.
TEST_F(NoteBuffer_, NotesStandInKeyOrder) {
  ASSERT_TRUE(Write(9, {QStringLiteral("nine")}));
  ASSERT_TRUE(Write(5, {QStringLiteral("five")}));
  ASSERT_TRUE(Write(7, {QStringLiteral("seven")}));
  ASSERT_TRUE(NoteTextFlushNoteBufferAndReset());
  EXPECT_EQ(Lines(FirstFile()),
            (QStringList{QStringLiteral("00005 H"), QStringLiteral(" five"), QStringLiteral("00007 H"),
                         QStringLiteral(" seven"), QStringLiteral("00009 H"), QStringLiteral(" nine")}));
}

// The appended write passes an empty header, so the old "H" gives way to a time stamp, while the
// three old lines stay in front of the two new ones.
TEST_F(NoteBuffer_, AppendKeepsTheTextAndStampsTheHeader) {
  ASSERT_TRUE(Write(3, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
  ASSERT_TRUE(Write(3, {QStringLiteral("d"), QStringLiteral("e")}, true, QString()));
  QString stamp;
  EXPECT_EQ(Read(3, &stamp), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                          QStringLiteral("d"), QStringLiteral("e")}));
  EXPECT_EQ(GetDateFromTimeStamp(stamp), QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
  // Seven characters cover the five digits, the blank and the "<" that opens the stamp, which
  // shows that no other header text stands before it.
  EXPECT_EQ(NoteBuffer().lines.first().left(7), QStringLiteral("00003 <"));
}

// Traced through: the empty line and the "\+" at the front go, "text  " loses its trailing blanks,
// "   " becomes an empty line, and the closing "\+ " goes. What is left is "text" and one empty
// line.
TEST_F(NoteBuffer_, CallersLinesAreTidiedBeforeTheyAreWritten) {
  QStringList lines{QString(), QStringLiteral("\\+"), QStringLiteral("text  "), QStringLiteral("   "),
                    QStringLiteral("\\+ ")};
  // Called directly and not through Write, whose copy would hide the changes made to the caller's
  // list.
  ASSERT_TRUE(NoteTextWrite(TPC, 0, 4, lines, QStringLiteral("H"), false, false));
  EXPECT_EQ(lines, (QStringList{QStringLiteral("text"), QString()})) << "the blank before the last \\+ stays";
  // Nothing remains of these two lines after tidying, so the call works like one with an empty
  // list and removes the note written above.
  QStringList blanks{QStringLiteral("  "), QString()};
  ASSERT_TRUE(NoteTextWrite(TPC, 0, 4, blanks, QStringLiteral("H"), false, false));
  EXPECT_TRUE(Read(4).isEmpty()) << "lines that tidy away delete the note";
  EXPECT_TRUE(NoteBuffer().lines.isEmpty()) << "and leave no header behind";
}

// "second" has neither the leading blank of a text line nor a number, so it is the corrupt line.
// The flush reports it once and repairs it by putting a blank in front, which makes it text of
// whichever note stands before it.
TEST_F(NoteBuffer_, CorruptLinesAreRepairedAtTheFlush) {
  WriteFile(root + QStringLiteral("Study00/t00000"), "00001 H\r\n first\r\nsecond\r\n@@@@@\r\n kept\r\n");
  EXPECT_EQ(Read(1), QStringList{QStringLiteral("first")}) << "reading stops at the bad line";
  ASSERT_TRUE(Write(2, {QStringLiteral("two")}));
  ASSERT_TRUE(NoteTextFlushNoteBuffer());
  EXPECT_EQ(capture.boxes.shown.size(), 1u);
  // Stops the test here if no box was shown, since first() on an empty list below is not allowed.
  ASSERT_FALSE(capture.boxes.shown.empty());
  // The 4 counts from 0 in the buffer as it stands after note 2 went in: "00001 H" is 0, " first"
  // 1, "00002 H" 2, " two" 3 and "second" 4.
  EXPECT_TRUE(capture.BoxTexts().first().contains(QStringLiteral("Line No. 4 Text <second>")));
  // The new note went before the stray line (it compares above "00002"),
  // which then became a line of it.
  EXPECT_EQ(Lines(FirstFile()).mid(0, 5),
            (QStringList{QStringLiteral("00001 H"), QStringLiteral(" first"), QStringLiteral("00002 H"),
                         QStringLiteral(" two"), QStringLiteral(" second")}));
  EXPECT_TRUE(Lines(FirstFile()).contains(QStringLiteral("@@@@@"))) << "a special header is no corruption";
  // Drops the buffer so that the next read loads the repaired file and shows what note 2 holds on
  // disk.
  NoteTextReset();
  EXPECT_EQ(Read(2), (QStringList{QStringLiteral("two"), QStringLiteral("second")}));
}

// Note 7 stands behind note 12, so a search that gave up at the first higher number would miss it.
// The reads are ordered to try this from a fresh load and again after the buffer has been used for
// note 12.
TEST_F(NoteBuffer_, NotesOutOfOrderAreFoundWhateverWasReadBefore) {
  WriteFile(FirstFile(), "00005 A\r\n five\r\n00012 B\r\n twelve\r\n00007 C\r\n seven\r\n");
  EXPECT_EQ(Read(7), QStringList{QStringLiteral("seven")}) << "first read of the file";
  EXPECT_EQ(Read(12), QStringList{QStringLiteral("twelve")});
  EXPECT_EQ(Read(7), QStringList{QStringLiteral("seven")}) << "after a later note";
  ASSERT_TRUE(Write(7, {QStringLiteral("changed")}));
  EXPECT_EQ(NoteBuffer().lines.count(QStringLiteral("00007 H")), 1) << "replaced, not put in twice";
}

// Note 1 carries a stamp in its header and gets that one; note 2 has none and falls back to the
// modification time of the file, here 2001/02/03 04:05.
TEST_F(NoteBuffer_, StampsComeFromTheHeaderOrTheFile) {
  WriteFile(FirstFile(), "00001 A <2009/03/15 14:22>\r\n one\r\n00002 B\r\n two\r\n");
  QFile file(FirstFile());
  // Qt sets a file time only on an open file. This has to be done before the first Read, which
  // loads the file.
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2001, 2, 3), QTime(4, 5)), QFileDevice::FileModificationTime));
  file.close();
  QString stamp;
  Read(1, &stamp);
  EXPECT_EQ(stamp, QStringLiteral("<2009/03/15 14:22>"));
  Read(2, &stamp);
  EXPECT_EQ(stamp, QStringLiteral("<2001/02/03 04:05>"));
}

// The buffer holds one file at a time. Notes 49 and 50 are neighbours but lie in different files,
// so each step from one to the other makes the buffer save what it has and load the other file.
TEST_F(NoteBuffer_, TheBufferMovesFromFileToFile) {
  ASSERT_TRUE(Write(50, {QStringLiteral("fifty")}));
  ASSERT_TRUE(Write(49, {QStringLiteral("forty-nine")}));
  EXPECT_EQ(NoteBuffer().low, 0) << "49 lies in the first file";
  EXPECT_TRUE(File_Exists(root + QStringLiteral("Study00/t00050"))) << "leaving a file flushes it";
  ASSERT_TRUE(Write(51, {QStringLiteral("fifty-one")}));
  // The low field is the lowest number of the file in the buffer, not of the note asked for: 51
  // gives 50, as 49 gave 0 above.
  EXPECT_EQ(NoteBuffer().low, 50);
  EXPECT_EQ(Read(50), QStringList{QStringLiteral("fifty")});
  EXPECT_EQ(Read(49), QStringList{QStringLiteral("forty-nine")});
  EXPECT_EQ(Read(51), QStringList{QStringLiteral("fifty-one")});
}

// Another program writes the note file while the reader has a note of it
// open: what is read afterwards is the file's new text, and saving the
// reader's note keeps the other program's notes.
TEST_F(NoteBuffer_, AFileRewrittenByAnotherProgramIsReadAgainBeforeItIsWritten) {
  ASSERT_TRUE(Write(1, {QStringLiteral("one")}));
  ASSERT_TRUE(NoteTextFlushNoteBuffer());
  // Leaves the file loaded in the buffer, so the rewrite below makes that copy out of date.
  EXPECT_EQ(Read(1), QStringList{QStringLiteral("one")});
  // Writes the file behind the buffer's back and then sets its time into the past. Without that, a
  // rewrite made moments after the flush could carry the same time as the copy in the buffer. The
  // two calls use 120 and 60 seconds, so their times differ from each other as well.
  const auto rewrite = [this](const QByteArray& text, int secondsAgo) {
    WriteFile(FirstFile(), text);
    QFile file(FirstFile());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo),
                                 QFileDevice::FileModificationTime));
  };
  rewrite("00001 H\r\n one\r\n00002 X\r\n two\r\n", 120);
  EXPECT_EQ(Read(2), QStringList{QStringLiteral("two")});
  // Note 1 is changed after the outside rewrite, and the flush must write it together with note 2,
  // which this program did not create.
  ASSERT_TRUE(Write(1, {QStringLiteral("changed")}));
  ASSERT_TRUE(NoteTextFlushNoteBuffer());
  EXPECT_EQ(Lines(FirstFile()), (QStringList{QStringLiteral("00001 H"), QStringLiteral(" changed"),
                                             QStringLiteral("00002 X"), QStringLiteral(" two")}));
  // A rewrite of the same size is told by the file's time.
  rewrite(ReadAll(FirstFile()).replace(" two", " owt"), 60);
  EXPECT_EQ(Read(2), QStringList{QStringLiteral("owt")});
  ASSERT_TRUE(Write(1, {QStringLiteral("again")}));
  ASSERT_TRUE(NoteTextFlushNoteBuffer());
  EXPECT_EQ(Lines(FirstFile()), (QStringList{QStringLiteral("00001 H"), QStringLiteral(" again"),
                                             QStringLiteral("00002 X"), QStringLiteral(" owt")}));
}

TEST_F(NoteBuffer_, AFailedSaveKeepsTheEditAndTheFile) {
  ASSERT_TRUE(Write(1, {QStringLiteral("one")}));
  // Fails the save at whichever step asks first. The hook stays in force until it is replaced, so
  // the writes and flushes below all meet it.
  SetSafeSaveHook([](TSaveStep) { return TSaveStepAction::Fail; });
  EXPECT_FALSE(NoteTextFlushNoteBuffer());
  EXPECT_FALSE(capture.boxes.shown.empty()) << "the failure is reported";
  EXPECT_TRUE(NoteBuffer().modified);
  // Note 60 lies in t00050, so the buffer would have to save the first file before moving. As that
  // fails, the write is refused and the unsaved note 1 is not lost.
  EXPECT_FALSE(Write(60, {QStringLiteral("sixty")})) << "no move to another file";
  // With the save failing, the reset is not carried out either; the buffer still belongs to the
  // first file and still returns note 1.
  EXPECT_FALSE(NoteTextFlushNoteBufferAndReset());
  EXPECT_EQ(NoteBuffer().fileName, FirstFile());
  EXPECT_EQ(Read(1), QStringList{QStringLiteral("one")});
  // An empty hook lets saves run normally again. The write of note 60 now succeeds because the
  // pending save of the first file goes through on the way.
  SetSafeSaveHook({});
  EXPECT_TRUE(Write(60, {QStringLiteral("sixty")}));
  EXPECT_TRUE(NoteTextFlushNoteBufferAndReset());
  EXPECT_EQ(Read(1), QStringList{QStringLiteral("one")});
  EXPECT_EQ(Read(60), QStringList{QStringLiteral("sixty")});
}

// The report of a note file the system would not write says why in the
// system's words (a full disk, a read-only folder; here a folder in the
// file's place), and the edit stays for the next flush.
TEST_F(NoteBuffer_, ANoteFileTheSystemRefusesIsReportedWithItsReason) {
  ASSERT_TRUE(Write(1, {QStringLiteral("one")}));
  // The write above changed only the buffer, so the path is still free and a folder can take the
  // place of the note file.
  ASSERT_TRUE(QDir().mkpath(FirstFile()));
  EXPECT_FALSE(NoteTextFlushNoteBuffer());
  ASSERT_FALSE(capture.boxes.shown.empty());
  // Checks the start of the message only, since more text follows the reason. The last box is the
  // one looked at.
  EXPECT_TRUE(capture.boxes.shown.back().text.startsWith(
      QStringLiteral("DLLNotes.NoteTextFlushNoteBuffer: Notes not saved <") + FirstFile() +
      QStringLiteral("> (Access is denied.) ")))
      << capture.boxes.shown.back().text.toStdString();
  // Qt removes a folder only when it is empty, so this also shows that the failed save left
  // nothing inside it.
  ASSERT_TRUE(QDir().rmdir(FirstFile()));
  EXPECT_TRUE(NoteTextFlushNoteBuffer());
  EXPECT_EQ(Read(1), QStringList{QStringLiteral("one")});
}

// A save interrupted at each of its steps: the note flushed before survives,
// and the interrupted edit is either on disk whole or reported and kept.
TEST_F(NoteBuffer_, InterruptedSavesLoseNothing) {
  // Five steps with two actions each make ten rounds.
  const TSaveStep steps[] = {TSaveStep::WriteTemporary, TSaveStep::MakeBackup, TSaveStep::RenameNew,
                             TSaveStep::DeleteBackup, TSaveStep::Done};
  int round = 0;
  for (const TSaveStep step : steps) {
    for (const TSaveStepAction action : {TSaveStepAction::Fail, TSaveStepAction::Crash}) {
      SCOPED_TRACE(testing::Message() << "step " << int(step) << " action " << int(action));
      // Every round has two numbers of its own: 100 and 101 in round 0, 118 and 119 in round 9.
      // The reads at the end of a round therefore concern notes written in that round.
      const int32_t flushed = 100 + 2 * round;
      const int32_t edited = flushed + 1;
      ++round;
      ASSERT_TRUE(Write(flushed, {QStringLiteral("safe")}));
      ASSERT_TRUE(NoteTextFlushNoteBuffer());
      ASSERT_TRUE(Write(edited, {QStringLiteral("edit")}));
      // The box count is taken before the save, so a report from an earlier round does not count
      // as the report of this one.
      const size_t boxes = capture.boxes.shown.size();
      // Only the chosen step fails or crashes; the others run normally, so the save gets exactly
      // that far.
      SetSafeSaveHook([step, action](TSaveStep now) { return now == step ? action : TSaveStepAction::Run; });
      const bool saved = NoteTextFlushNoteBuffer();
      SetSafeSaveHook({});
      const QStringList onDisk = Lines(NoteBuffer().fileName);
      EXPECT_TRUE(onDisk.contains(QStringLiteral(" safe")));
      const bool editOnDisk = onDisk.contains(QStringLiteral(" edit"));
      // The test does not prescribe which steps may still succeed. It demands that the answer is
      // honest: success means the edit is on disk, failure means a report and a buffer still
      // marked as modified.
      if (saved) {
        EXPECT_TRUE(editOnDisk);
      } else {
        EXPECT_GT(capture.boxes.shown.size(), boxes) << "reported";
        EXPECT_TRUE(NoteBuffer().modified) << "kept for the next flush";
      }
      // The hook is gone by now, so a kept edit gets written here. The reset makes the two reads
      // below come from the file and not from memory.
      ASSERT_TRUE(NoteTextFlushNoteBufferAndReset());
      EXPECT_EQ(Read(flushed), QStringList{QStringLiteral("safe")});
      EXPECT_EQ(Read(edited), QStringList{QStringLiteral("edit")});
      NoteTextReset();
    }
  }
}

// ---- The round trip --------------------------------------------------------------

class NoteRoundTrip : public NoteStoreTest {};

// The notes of a verse-notes set as the files on disk hold them, by verse.
std::map<int32_t, QStringList> NotesOnDisk(const QString& root, const TDBControl& bible) {
  std::map<int32_t, QStringList> notes;
  // The pattern takes "v" and five more characters, in the module's subfolders too, so files with
  // other names are left out.
  QDirIterator files(root, {QStringLiteral("v?????")}, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    QStringList lines;
    EXPECT_TRUE(LoadFromFile(lines, files.next()));
    // Starts as null for each file, so text before the first header is not added to the last note
    // of the file before.
    QStringList* note = nullptr;
    for (const QString& line : lines) {
      if (!line.startsWith(QLatin1Char(' '))) {
        // The first five characters are the note number, which is not the verse number. A header
        // may go on with "-" instead of a blank, as in "07958-Ge1.1", hence the fixed length.
        const int32_t verse =
            NoteNumberToVerse(line.left(5).toInt(), bible.FirstNTVerse(), bible.NumberOfVerses());
        // Makes the entry even if no text follows, so a header left behind by a deleted note shows
        // up as a difference from the model. The pointer stays valid while other entries are
        // added, as std::map does not move its elements.
        note = &notes[verse];
      } else if (note != nullptr) {
        note->append(line.mid(1));
      }
    }
  }
  return notes;
}

// A plain std::map follows each edit as the expected state. After every thousand edits the files,
// the map file, the map in memory and a fresh load are all compared with it.
TEST_F(NoteRoundTrip, ThousandsOfRandomEditsAgreeWithTheFilesTheMapAndAFreshLoad) {
  const TNoteModule notes = AddPlain(NTS, 0, QStringLiteral("Notes"));
  // The fixed seed gives the same edits on every run, so a failure can be repeated.
  QRandomGenerator random(20240611);
  std::map<int32_t, QStringList> model;
  // Makes one to three lines. The serial number differs for each edit, so a text that should have
  // been replaced cannot pass for the new one.
  const auto text = [&](int32_t verse, int serial) {
    QStringList lines;
    const int count = 1 + random.bounded(3);
    for (int i = 0; i < count; ++i)
      lines << QStringLiteral("Verse %1 edit %2 line %3").arg(verse).arg(serial).arg(i);
    return lines;
  };
  // The flush comes first because everything compared on disk depends on it. The lambda works on
  // the test's own model and random source.
  const auto check = [&]() {
    ASSERT_TRUE(NoteTextFlushNoteBuffer());
    // The files on disk.
    EXPECT_EQ(NotesOnDisk(root, bible), model);
    // The map file and the map in memory.
    const QByteArray map = ReadAll(notes.indexPath);
    // The size must be right before single bytes are indexed below.
    ASSERT_EQ(map.size(), NoteMapFormat::kPlainMapBytes);
    // Goes through all 31102 verses and not just those in the model, so a bit left set after a
    // delete is found as well as a missing one. The bit is addressed by note number, hence the
    // conversion.
    for (int32_t verse = 1; verse <= 31102; ++verse) {
      const int32_t k = VerseToNoteNumber(verse, bible.FirstNTVerse(), bible.NumberOfVerses());
      const bool bit = (uint8_t(map[NoteMapFormat::NoteBitByte(k)]) & NoteMapFormat::NoteBitMask(k)) != 0;
      ASSERT_EQ(bit, model.count(verse) == 1) << verse;
    }
    // The map in memory is checked on 200 random verses, with the same rule: a note is there
    // exactly when the model has one.
    for (int i = 0; i < 200; ++i) {
      const int32_t verse = 1 + random.bounded(31102);
      ASSERT_EQ(NoteMTst(NTS, 0, verse), model.count(verse) == 1) << verse;
    }
    // A fresh load.
    NoteTextReset();
    // Together with the reset above, this leaves neither note text nor map in memory, so the reads
    // below have to go back to the files.
    NoteMapClear();
    for (const auto& [verse, lines] : model) {
      QStringList read;
      QString stamp;
      ASSERT_TRUE(NoteTextRead(NTS, 0, verse, read, stamp));
      ASSERT_EQ(read, lines) << verse;
    }
  };

  int serial = 0;
  // Deletes do not raise serial. About eight in ten operations do, so a batch adds some 800 and
  // the loop ends after about seven batches, each followed by a check.
  while (serial < 5000) {
    for (int op = 0; op < 1000; ++op) {
      const int32_t verse = 1 + random.bounded(31102);
      // Of ten kinds, 0 to 5 write, 6 and 7 append, 8 and 9 delete. An empty model forces a write,
      // because the other two must pick an existing note.
      const int kind = model.empty() ? 0 : random.bounded(10);
      QStringList lines;
      if (kind < 6) {  // a new note, or its text replaced
        lines = text(verse, ++serial);
        // The model takes its copy before the call, since NoteTextWrite may change the list passed
        // to it.
        model[verse] = lines;
        ASSERT_TRUE(NoteTextWrite(NTS, 0, verse, lines, QStringLiteral("H"), false, false));
      } else if (kind < 8) {  // text added to a note that exists
        auto it = model.begin();
        std::advance(it, random.bounded(static_cast<int>(model.size())));
        lines = text(it->first, ++serial);
        it->second += lines;
        ASSERT_TRUE(NoteTextWrite(NTS, 0, it->first, lines, QString(), true, false));
      } else {  // a note deleted
        auto it = model.begin();
        std::advance(it, random.bounded(static_cast<int>(model.size())));
        // The list is still empty here, which is what deletes the note. The erase has to follow,
        // because the call uses the key the iterator points to.
        ASSERT_TRUE(NoteTextWrite(NTS, 0, it->first, lines, QString(), false, false));
        model.erase(it);
      }
    }
    check();
    // A failed ASSERT inside the lambda leaves only the lambda, so the test itself has to stop
    // here.
    if (HasFatalFailure()) return;
  }
  // Guards against a run that tested little: with six writes to two deletes in ten, and verses
  // seldom hit twice, far more than 1000 notes should be left.
  EXPECT_GE(model.size(), 1000u);
}

// ---- Note access ------------------------------------------------------------------

class NoteAccess : public NoteStoreTest {
 protected:
  // The three notes cover different forms: 5 has a stamp, extra blanks and an empty line, 6 is a
  // header without text, and 7 is an ordinary note.
  void SetUp() override {
    NoteStoreTest::SetUp();
    topics = AddPlain(TPC, 0, QStringLiteral("Study"));
    WriteFile(root + QStringLiteral("Study00/t00000"),
              "00005 Five <2009/03/15 14:22>\r\n  text  \r\n\r\n"
              "00006 Six\r\n00007 Seven\r\n seven\r\n");
  }

  // Reads the note opened by the preceding NoteOpen until NoteGet returns false, which also closes
  // it. The lines keep the leading blank of the file.
  QStringList ReadOpen(bool raw = true) {
    QStringList lines;
    QString line;
    while (NoteGet(line, raw)) lines << line;
    return lines;
  }

  TNoteModule topics;
};

// Line by line, "  text  " loses only its trailing blanks, and the empty line comes back as a
// single blank. The header of note 6 ends the note. Opening succeeds for note 6, which has no
// lines, but fails for note 8, which has no header.
TEST_F(NoteAccess, PlainNotesAreReadLineByLine) {
  QString stamp;
  ASSERT_TRUE(NoteOpen(TPC, 0, 5, stamp));
  EXPECT_EQ(stamp, QStringLiteral("<2009/03/15 14:22>"));
  EXPECT_EQ(ReadOpen(), (QStringList{QStringLiteral("  text"), QStringLiteral(" ")}));
  QString line;
  EXPECT_FALSE(NoteGet(line, true)) << "the note was closed";
  ASSERT_TRUE(NoteOpen(TPC, 0, 6, stamp));
  EXPECT_TRUE(ReadOpen().isEmpty()) << "a header right after the header";
  EXPECT_FALSE(NoteOpen(TPC, 0, 8, stamp));
}

// The override is a file named "x" and the number, in the same folder as the plain file, which has
// a note 5 of its own.
TEST_F(NoteAccess, AnOverrideFileTakesPrecedence) {
  WriteFile(root + QStringLiteral("Study00/x00005"), "00005 Other\r\n other\r\n");
  QString stamp;
  ASSERT_TRUE(NoteOpen(TPC, 0, 5, stamp));
  EXPECT_EQ(ReadOpen(), QStringList{QStringLiteral(" other")});
}

TEST_F(NoteAccess, UnsavedChangesAreReadAsChanged) {
  QStringList lines{QStringLiteral("changed")};
  // No flush follows, so the file still says "seven" and the changed line can come only from the
  // buffer.
  ASSERT_TRUE(NoteTextWrite(TPC, 0, 7, lines, QStringLiteral("Seven"), false, false));
  QString stamp;
  ASSERT_TRUE(NoteOpen(TPC, 0, 7, stamp));
  EXPECT_EQ(ReadOpen(), QStringList{QStringLiteral(" changed")});
}

TEST_F(NoteAccess, CompiledNotesAreReadFromTheirText) {
  (void)AddCompiled(TPC, 1, QStringLiteral("Dict"));
  int built = 0;
  // The character 0x1F ends each line of a compiled text. Reading gives every line the leading
  // blank of a plain note and cuts trailing blanks, so "b  " becomes " b".
  QString text = QStringLiteral("a") + QChar(0x1F) + QStringLiteral("b  ") + QChar(0x1F);
  SetCompiledNoteBuilder([&](uint8_t, TNotePtr, int32_t number) -> std::optional<QString> {
    ++built;
    if (number == 9) return std::nullopt;
    return text;
  });
  QString stamp;
  ASSERT_TRUE(NoteOpen(TPC, 1, 3, stamp));
  EXPECT_EQ(ReadOpen(), (QStringList{QStringLiteral(" a"), QStringLiteral(" b")}));
  EXPECT_EQ(selection.CurrentHeader(), &bible) << "the selection comes back";
  EXPECT_FALSE(NoteOpen(TPC, 1, 9, stamp));
  // Without a separator no line is complete: the note opens but yields nothing.
  text = QStringLiteral("no separator");
  ASSERT_TRUE(NoteOpen(TPC, 1, 4, stamp));
  EXPECT_TRUE(ReadOpen().isEmpty());
  // Long texts are built once.
  text = QString(3000, QLatin1Char('x')) + QChar(0x1F);
  // The text is now 3001 characters, long enough for the cache. The counter starts again so that
  // the two openings below must add up to one build.
  built = 0;
  ASSERT_TRUE(NoteOpen(TPC, 1, 5, stamp));
  ASSERT_TRUE(NoteOpen(TPC, 1, 5, stamp));
  EXPECT_EQ(built, 1);
  QStringList lines;
  EXPECT_TRUE(NoteRead(TPC, 1, 5, lines));
  EXPECT_EQ(lines.size(), 1);
  // The builder refers to local variables of this test and must be gone before they are.
  SetCompiledNoteBuilder({});
}

// An edit of a compiled note is kept as its override and read ahead of the
// compiled text; a verse note's override is named by its verse but its
// header carries the note number the reader looks for.
TEST_F(NoteAccess, AnEditedCompiledNoteIsReadFromItsOverride) {
  SetCompiledNoteBuilder([](uint8_t, TNotePtr, int32_t) -> std::optional<QString> {
    return QStringLiteral("compiled") + QChar(0x1F);
  });
  for (const uint8_t type : {TPC, NTS}) {
    SCOPED_TRACE(static_cast<int>(type));
    // Taken by reference, because the test later clears noteControlPath and the change must reach
    // the registered module and not a copy.
    TNoteModule& compiled = AddCompiled(type, 1, QStringLiteral("Comp") + QString::number(type));
    const int32_t number = type == NTS ? 1 : 2000;  // Genesis 1:1 for the verse notes
    QStringList lines;
    ASSERT_TRUE(NoteRead(type, 1, number, lines));
    ASSERT_EQ(lines, QStringList{QStringLiteral(" compiled")});

    lines = QStringList{QStringLiteral("edited"), QString(), QStringLiteral("text")};
    ASSERT_TRUE(NoteOverrideWrite(type, 1, number, lines, QStringLiteral("<2026/12/16 17:00>")));
    // The name uses the number the caller passed, the verse for verse notes, while the header
    // inside uses the result of NoteMap. Using the same number for both would make the reader miss
    // a verse note.
    const QString override = compiled.noteControlPath + QLatin1Char('x') + FmtDec(number);
    const QStringList file = Lines(override);
    ASSERT_FALSE(file.isEmpty());
    EXPECT_TRUE(file.first().startsWith(FmtDec(type == NTS ? NoteMap(type, 1, number) : number)))
        << file.first().toStdString();
    EXPECT_FALSE(QDir(root + compiled.abbreviation + QStringLiteral("00")).exists()) << "no plain note file";
    ASSERT_TRUE(NoteRead(type, 1, number, lines));
    EXPECT_EQ(lines, (QStringList{QStringLiteral(" edited"), QStringLiteral(" "), QStringLiteral(" text")}));

    // Emptied, the note stays empty rather than showing the compiled text.
    lines.clear();
    // An empty override is not the same as none: it stays in force and hides the compiled text, so
    // the read fails instead of returning "compiled".
    ASSERT_TRUE(NoteOverrideWrite(type, 1, number, lines, QString()));
    EXPECT_FALSE(NoteRead(type, 1, number, lines));
    EXPECT_TRUE(lines.isEmpty());

    // Without a control path there is no place for the override, and the write is refused without
    // a message box.
    compiled.noteControlPath.clear();
    lines = QStringList{QStringLiteral("nowhere to go")};
    EXPECT_FALSE(NoteOverrideWrite(type, 1, number, lines, QString()));
  }
  EXPECT_TRUE(capture.boxes.shown.empty());
}

// A compiled module's index is the builder's and stays as built: a note
// added by an override where the module had none is there, one emptied by
// an override is gone, at once and for the next run's fresh map alike, so
// the window that follows the verses and the note steps find them.
TEST_F(NoteAccess, AnOverrideAddsOrEmptiesACompiledNote) {
  SetCompiledNoteBuilder([](uint8_t, TNotePtr, int32_t) -> std::optional<QString> {
    return QStringLiteral("compiled") + QChar(0x1F);
  });
  const TNoteModule& compiled = AddCompiled(NTS, 1, QStringLiteral("Comp"));
  constexpr int32_t kBuilt = 5;  // Genesis 1:5 has a compiled note ...
  constexpr int32_t kAdded = 4;  // ... Genesis 1:4 none
  QByteArray index(NoteMapFormat::kPlainMapBytes, '\0');
  // The bit is set by verse here, whereas the plain map in the round trip is addressed by note
  // number.
  index[NoteMapFormat::NoteBitByte(kBuilt)] = static_cast<char>(NoteMapFormat::NoteBitMask(kBuilt));
  WriteMap(compiled.indexPath, index);
  // These two checks fix the starting state and bring the map into memory, so the first pass below
  // shows whether the overrides update a map already loaded.
  ASSERT_TRUE(NoteMTst(NTS, 1, kBuilt));
  ASSERT_FALSE(NoteMTst(NTS, 1, kAdded));

  QStringList lines{QStringLiteral("a note of my own")};
  ASSERT_TRUE(NoteOverrideWrite(NTS, 1, kAdded, lines, QString()));
  lines.clear();
  ASSERT_TRUE(NoteOverrideWrite(NTS, 1, kBuilt, lines, QString()));
  for (const char* when : {"at once", "loaded afresh"}) {
    SCOPED_TRACE(when);
    EXPECT_TRUE(NoteMTst(NTS, 1, kAdded));
    EXPECT_FALSE(NoteMTst(NTS, 1, kBuilt));
    EXPECT_EQ(SmartNoteMTst(NTS, 1, kAdded), kAdded);
    // After the first pass this drops the map, so the second pass has to build it again from the
    // unchanged index and the overrides.
    NoteMapClear();
  }
  EXPECT_EQ(TestSupport::ReadAll(compiled.indexPath), index) << "the index is not rewritten";

  // Written again with text, the emptied note is back.
  lines = QStringList{QStringLiteral("again")};
  ASSERT_TRUE(NoteOverrideWrite(NTS, 1, kBuilt, lines, QString()));
  EXPECT_TRUE(NoteMTst(NTS, 1, kBuilt));
  EXPECT_TRUE(capture.boxes.shown.empty());
}

TEST_F(NoteAccess, TheUsersNotesMarkTheirVerses) {
  AddPlain(NTS, 0, QStringLiteral("Notes"));
  AddPlain(NTS, 1, QStringLiteral("Comm"));
  QStringList lines{QStringLiteral("mine")};
  ASSERT_TRUE(NoteTextWrite(NTS, 0, 1, lines, QStringLiteral("H"), false, true));
  // Verse 1 has a note in module 0 and gets the toggle on both sides; verse 2 has none, so its
  // text comes back unchanged.
  EXPECT_EQ(NoteHighLight(QStringLiteral("In the beginning"), 1), QStringLiteral(R"(\\In the beginning\\)"))
      << "the highlight toggle of the markup";
  EXPECT_EQ(NoteHighLight(QStringLiteral("And"), 2), QStringLiteral("And"));
  // The name is matched without regard to case; the module was added as "Notes".
  EXPECT_TRUE(IsNoteHightlightModule(QStringLiteral("notes")));
  EXPECT_FALSE(IsNoteHightlightModule(QStringLiteral("Comm")));
  // The value -1 stands for "not called": module 1 must leave it alone, module 0 must trigger the
  // refresh.
  int refreshed = -1;
  SetNoteWindowsRefresh([&](int mask) { refreshed = mask; });
  NoteHighLightForms(NTS, 1);
  EXPECT_EQ(refreshed, -1);
  NoteHighLightForms(NTS, 0);
  EXPECT_EQ(refreshed, 7);
  SetNoteWindowsRefresh({});
}

// A text is cached from 2049 characters on. With 21 places, adding 1 to 22 pushes out 1. When the
// cache is full, the entry unused for longest goes, not the one added first.
TEST_F(NoteAccess, TheCacheKeepsTwentyOneLongTexts) {
  const QString longText(2049, QLatin1Char('y'));
  NoteCacheAdd(TPC, 3, 0, QString(2048, QLatin1Char('z')));
  QString found;
  EXPECT_FALSE(NoteCacheLookup(TPC, 3, 0, found)) << "2048 characters are not cached";
  for (int32_t n = 1; n <= 22; ++n) NoteCacheAdd(TPC, 3, n, longText + QString::number(n));
  EXPECT_FALSE(NoteCacheLookup(TPC, 3, 1, found)) << "the oldest made room";
  // This lookup is more than a check: it counts as a use of note 2, which is why note 3 makes room
  // at the next addition.
  EXPECT_TRUE(NoteCacheLookup(TPC, 3, 2, found));
  NoteCacheAdd(TPC, 3, 23, longText);  // 2 was used last, so 3 goes
  EXPECT_TRUE(NoteCacheLookup(TPC, 3, 2, found));
  EXPECT_FALSE(NoteCacheLookup(TPC, 3, 3, found));
  EXPECT_TRUE(NoteCacheLookup(TPC, 3, 22, found));
  EXPECT_EQ(found, longText + QStringLiteral("22"));
}

// A note without text gives false but no message, unlike a module that cannot be found. For that,
// GRK shows a box and MMP writes only to the log, so the two calls leave one box in all.
TEST_F(NoteAccess, NoteReadReportsWhatItCannotRead) {
  QStringList lines;
  EXPECT_TRUE(NoteRead(TPC, 0, 7, lines));
  EXPECT_EQ(lines, QStringList{QStringLiteral("seven")});
  EXPECT_FALSE(NoteRead(TPC, 0, 6, lines)) << "a note without lines, silently";
  EXPECT_TRUE(capture.boxes.shown.empty());
  EXPECT_FALSE(NoteRead(GRK, 4, 1, lines));
  EXPECT_FALSE(NoteRead(MMP, 4, 1, lines));
  EXPECT_EQ(capture.boxes.shown.size(), 1u) << "a message for lexicons, none for other types";
  const QStringList log = capture.LogLines();
  ASSERT_FALSE(log.isEmpty());
  EXPECT_TRUE(
      log.last().endsWith(QStringLiteral("NoteRead Error: Unknown NoteType: ntMMP NotePtr: 4 NoteNmbr: 1")));
}

TEST_F(NoteAccess, RetriesChangeOnlyTheLanguageParts) {
  // Both settings are shared by the whole program, so they are put back at the end.
  const QString savedLanguage = Opt.language;
  const QString savedCD = CDPath;
  Opt.language = QStringLiteral("Fre");
  CDPath = QStringLiteral("/cd/");
  struct Case {
    const char* path;
    bool changed;
    const char* after;
  };
  // The language is replaced only before the two-digit folder number, in either case of letters,
  // or directly after the CD path's "Bible". "Freedom" begins with the same letters and must stay.
  // The first row needs both changes in a single call.
  const Case cases[] = {
      {"/cd/BibleFre/StudyFre00/t00000", true, "/cd/Bible/StudyEng00/t00000"},
      {"/cd/Topics/Study00/t00000", false, "/cd/Topics/Study00/t00000"},
      {"/data/Freedom/StudyFRE03/t03000", true, "/data/Freedom/StudyEng03/t03000"},
      {"/data/Freedom/Study03/t03000", false, "/data/Freedom/Study03/t03000"},
  };
  for (const Case& c : cases) {
    QString path = QString::fromLatin1(c.path);
    EXPECT_EQ(NoteRetry(path), c.changed) << c.path;
    EXPECT_EQ(path, QString::fromLatin1(c.after));
    // A changed path may be offered again, as a caller would do after each failed opening. The
    // limit makes an endless loop show up as a failure.
    int retries = 0;
    while (NoteRetry(path)) ASSERT_LT(++retries, 3) << "retrying ends";
  }
  Opt.language = savedLanguage;
  CDPath = savedCD;
}

TEST_F(NoteAccess, StepsAndFormatting) {
  // Steps wrap at both ends of the range 0 to 5999.
  EXPECT_EQ(NoteIncr(5999, true, 5999), 0);
  EXPECT_EQ(NoteIncr(0, false, 5999), 5999);
  EXPECT_EQ(NoteIncr(7, true, 5999), 8);

  HTClr();
  HTRep(1, QStringLiteral("]"), QStringLiteral("<"), QStringLiteral(">"), rkToggle);
  const uint16_t mask = HTSelect(1);
  // The first "]" stays as it is; the one after the "[" becomes "<", the first of the toggle's two
  // strings.
  QString text = QStringLiteral("a]b[c]d");
  NoteFmt(text);
  EXPECT_EQ(text, QStringLiteral("a]b[c<d"));
  HTSelect(mask);
  HTClr();
}

TEST_F(NoteAccess, SearchExtractsKeepTheLinesAroundHits) {
  // Ten lines of three tokens each, every line ending in the line break 99;
  // hits in lines 2 and 7.
  constexpr int32_t kBreak = 99;
  // Slot 0 is not a token but the count of those that follow, so both vectors start with a filler
  // and token i has its flag at index i.
  std::vector<int32_t> tokens{0};
  std::vector<uint8_t> flags{0};
  for (int line = 1; line <= 10; ++line) {
    for (int word = 1; word <= 3; ++word) {
      tokens.push_back(line * 10 + word);
      flags.push_back((line == 2 || line == 7) && word == 2 ? 1 : 0);
    }
    tokens.push_back(kBreak);
    flags.push_back(0);
  }
  // Ten lines of three words and a break make 40 tokens; the vector has 41 entries with slot 0.
  tokens[0] = static_cast<int32_t>(tokens.size()) - 1;
  NoteSearchExtract(tokens, flags, kBreak);
  // Only the lines with the hits 22 and 72 remain, each with a break in front and its own break
  // behind, hence two breaks in the middle. The count falls from 40 to 10, and the flags move
  // along with their tokens to places 3 and 8.
  EXPECT_EQ(tokens, (std::vector<int32_t>{10, kBreak, 21, 22, 23, kBreak, kBreak, 71, 72, 73, kBreak}));
  EXPECT_EQ(flags, (std::vector<uint8_t>{0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0}));
}

// A search extract shows its links as plain words: no passage mark, no
// file or document target.
TEST(NoteSearchExtractTest, LinksShowAsTheWordsTheyName) {
  // Inside a link the "#" or "#/" goes, even behind a "\_" code, and so does everything from " @@
  // " to the closing mark. A "#" in running text stays, and so does a link that has no closing
  // mark.
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {R"(or (\\#2Ch 4:17\\); a cloud)", R"(or (\\2Ch 4:17\\); a cloud)"},
      {R"(see \\#/Heb 7:3\\ and \\#Ps 4:6\\)", R"(see \\Heb 7:3\\ and \\Ps 4:6\\)"},
      {R"(hear \\Thunder @@ thunder.wav\\ now)", R"(hear \\Thunder\\ now)"},
      {R"(\\\_#Heb\_ 7:3\\)", R"(\\\_Heb\_ 7:3\\)"},
      {R"(from \\05743\\; a # sign)", R"(from \\05743\\; a # sign)"},
      {R"(a link cut off \\#Ps 4:6)", R"(a link cut off \\#Ps 4:6)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SearchExtractLinksAsWords(QString::fromUtf8(c.text)).toStdString(), c.shown) << c.text;
}

// The notes window shows a link without what follows its " @@ "; following
// the link finds that part again in the note.
TEST(NoteLinkTargetTest, TheWindowHidesATargetThatFollowingFindsAgain) {
  // Links come in two forms, between double backslashes and between braces, and lie on different
  // lines, so finding a target means searching the whole note. The last link has no target and
  // must come back as it is.
  const QStringList note = {
      QStringLiteral(R"( Hear \\Thunder @@ thunder.wav\\ roll, {see topic 6 @@ sixth} and)"),
      QStringLiteral(R"( \\Anthem @@ "Song One.mp3"\\; a!!n e@@mail @@ here \\#Ps 4:6\\.)")};
  const struct {
    const char* shown;
    const char* link;
  } links[] = {{"Thunder", "Thunder @@ thunder.wav"},
               {"see topic 6", "see topic 6 @@ sixth"},
               {"Anthem", R"(Anthem @@ "Song One.mp3")"},
               {"#Ps 4:6", "#Ps 4:6"}};
  EXPECT_EQ(NoteLineWithoutLinkTargets(note[0]),
            QStringLiteral(R"( Hear \\Thunder\\ roll, {see topic 6} and)"));
  EXPECT_EQ(NoteLineWithoutLinkTargets(note[1]),
            QStringLiteral(R"( \\Anthem\\; a!!n e@@mail @@ here \\#Ps 4:6\\.)"))
      << "a mark outside a link stays";
  for (const auto& c : links)
    EXPECT_EQ(NoteLinkWithTarget(note, QString::fromUtf8(c.shown)).toStdString(), c.link) << c.shown;
}

}  // namespace

// ---- Through the program's catalogue ------------------------------------------------

#include "tests/modules/CatalogueFixture.h"

namespace {

class NotesInTheCatalogue : public CatalogueTest {};

// The note's place comes from the catalogue entry for "Mine" and not from a fixture's module, so
// the path, the map and the header are checked as the program itself would make them.
TEST_F(NotesInTheCatalogue, AVerseNoteGoesWhereTheCatalogueSays) {
  BibleCtl = std::make_unique<TBibleCtl>();
  AddBible(*BibleCtl);
  Add(*BibleCtl, QStringLiteral("Mine"), mcNotes, UDPath + QStringLiteral("Mine"));
  // The map starts with no bit set, so the note reported further down can only come from the
  // write.
  ASSERT_TRUE(TestSupport::WriteAll(UDPath + QStringLiteral("Mine.Map"),
                                    QByteArray(NoteMapFormat::kPlainMapBytes, '\0')));
  TDBControl bible = TestSupport::CanonHeader(mcBible);
  // Verse and note numbers are converted with the help of the first New Testament verse, so the
  // header needs it before the note is written.
  bible.SetStdInt(VersionFormat::kFirstNTVerse, BibleCanon().bookIndex[39]);
  TestSupport::FakeEngineSelection selection;
  selection.Add(VSN, 0, &bible);
  ScopedEngineSelection scoped(&selection);
  DefaultVersion = 0;
  TBibleCtlNoteCatalogue notes;
  TestSupport::ScopedNoteCatalogue notesScope(&notes);
  InitialDLLNotes();
  NoteMapClear();

  QStringList lines{QStringLiteral("In the beginning")};
  ASSERT_TRUE(NoteTextWrite(NTS, 0, 1, lines, QStringLiteral("Creation"), false, true));
  QStringList file;
  // Verse 1 becomes note 7958, which lies in the file for 7950 to 7999. No flush is called in
  // between: with the last argument true, the note is on disk when the write returns.
  ASSERT_TRUE(LoadFromFile(file, UDPath + QStringLiteral("Mine06/v07950")));
  EXPECT_EQ(file, (QStringList{QStringLiteral("07958-Ge1.1 Creation"), QStringLiteral(" In the beginning")}));
  NoteTextReset();
  // With buffer and map both dropped, the next two checks depend on what the write left on disk.
  NoteMapClear();
  EXPECT_TRUE(NoteMTst(NTS, 0, 1));
  QStringList read;
  EXPECT_TRUE(NoteRead(NTS, 0, 1, read));
  EXPECT_EQ(read, QStringList{QStringLiteral("In the beginning")});
  // Buffer and map are emptied before the catalogue they were filled from is taken down, so
  // nothing of it is carried into the next test.
  NoteTextReset();
  NoteMapClear();
  FinalBibleCtl();
}

}  // namespace
