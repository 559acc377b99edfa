// Note numbers, note file paths, header lines and time stamps.
#include "modules/NoteFiles.h"

#include "core/DLLMisc.h"
#include "modules/DLLNotes.h"
#include "tests/modules/NoteFixture.h"

namespace {

using TestSupport::NoteStoreTest;

// Adds nothing to the note store fixture; it only gives these tests their own suite name.
class NoteFiles : public NoteStoreTest {};

// Absolute verses count from Genesis 1:1, note numbers from Matthew 1:1. The New Testament takes
// notes 1 to 7957 and the Old follows, so Genesis 1:1, verse 1, is note 7958 and Malachi 4:6,
// verse 23145, is note 23145 + 7957 = 31102. Both directions are checked for each case. Books are
// 0-based here, chapters and verses 1-based.
TEST_F(NoteFiles, VerseNotesCountTheNewTestamentFirst) {
  AddPlain(NTS, 0, QStringLiteral("Notes"));
  struct Case {
    int book, chapter, verse;
    int32_t note;
  };
  const Case cases[] = {
      {39, 1, 1, 1},       // Matthew 1:1
      {65, 22, 21, 7957},  // Revelation 22:21
      {0, 1, 1, 7958},     // Genesis 1:1
      {38, 4, 6, 31102},   // Malachi 4:6
  };
  for (const Case& c : cases) {
    const int32_t verse = Verse(c.book, c.chapter, c.verse);
    EXPECT_EQ(NoteMap(NTS, 0, verse), c.note) << verse;
    EXPECT_EQ(NoteMapHeaderNoToNoteNmbr(NTS, 0, c.note), verse) << c.note;
    EXPECT_TRUE(IsNoteNmbrSameAsHeaderNmbr(NTS, 0, verse, c.note));
  }
  EXPECT_EQ(NoteMap(NTS, 0, 0), 0);
  EXPECT_EQ(NoteMap(NTS, 0, -5), 0);
  EXPECT_EQ(NoteMapHeaderNoToNoteNmbr(NTS, 0, 31103), 0) << "beyond the Bible: no verse";
  EXPECT_EQ(NoteMapHeaderNoToNoteNmbr(TPC, 0, 31103), 31103) << "other types keep their numbers";
}

TEST_F(NoteFiles, NoteMapLeavesTheSelectionAsItWas) {
  AddPlain(NTS, 0, QStringLiteral("Notes"));
  TDBControl other = TestSupport::CanonHeader(mcApocrypha);
  selection.Add(VSN, 1, &other);
  // Makes another version current, so that a NoteMap that selects the default Bible for its count
  // and does not select this one again is noticed.
  ASSERT_TRUE(selection.SetMdsPtr(VSN, 1, 0, 0));
  EXPECT_EQ(NoteMap(NTS, 0, 1), 7958);
  EXPECT_EQ(selection.CurrentHeader(), &other);
}

TEST_F(NoteFiles, ValidNumbersByNoteType) {
  AddPlain(GRK, 0, QStringLiteral("Grk"));
  AddPlain(HEB, 0, QStringLiteral("Heb"));
  AddPlain(TPC, 0, QStringLiteral("Top"));
  AddPlain(IMG, 0, QStringLiteral("Img"));
  AddPlain(NTS, 0, QStringLiteral("Notes"));
  struct Case {
    uint8_t type;
    int32_t number;
    bool valid;
  };
  // The limits are tested from both sides: Greek numbers end at 2716, resume at 3303 and end again
  // at 5999, and verse notes end with the last verse, 31102.
  const Case cases[] = {
      {GRK, 0, true},      {GRK, 2716, true}, {GRK, 2717, false}, {GRK, 3203, false}, {GRK, 3302, false},
      {GRK, 3303, true},   {GRK, 5999, true}, {GRK, 6000, false}, {HEB, 8853, true},  {HEB, 8854, false},
      {TPC, 250000, true}, {IMG, 1999, true}, {IMG, 2000, false}, {NTS, 31102, true}, {NTS, 31103, false},
      {NTS, -1, false},    {TPC, 1, true},    {TPC, -1, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NoteChk(c.type, 0, c.number), c.valid) << int(c.type) << " " << c.number;
  EXPECT_FALSE(NoteChk(TPC, 5, 1)) << "an unknown module";
  EXPECT_FALSE(NoteChk(MMP, 0, 1)) << "no numbers for other types";
}

TEST_F(NoteFiles, NoteFilesAndFoldersFollowRadixAndSpan) {
  AddPlain(TPC, 0, QStringLiteral("Study"));
  AddPlain(IMG, 0, QStringLiteral("Pics"), 50);
  AddPlain(TPC, 1, QStringLiteral("Small"), 4);
  struct Case {
    uint8_t type;
    TNotePtr ptr;
    int32_t number;
    const char* path;
    int32_t low, high;
  };
  // A file holds radix notes and is named after its first one; a folder covers span notes. With
  // radix 50 and span 3000, note 4711 lies in the file from 4711 - 11 = 4700 and in the folder
  // from 3000, written 03. Pictures have span 200 and count folders in hundreds, so 1234 goes to
  // folder 12.
  const Case cases[] = {
      {TPC, 0, 0, "Study00/t00000", 0, 49},         {TPC, 0, 2999, "Study00/t02950", 2950, 2999},
      {TPC, 0, 3000, "Study03/t03000", 3000, 3049}, {TPC, 0, 4711, "Study03/t04700", 4700, 4749},
      {IMG, 0, 1234, "Pics12/i01200", 1200, 1249},  {TPC, 1, 1001, "Small01/t01000", 1000, 1003},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NotePth(c.type, c.ptr, c.number), root + QLatin1String(c.path)) << c.number;
    EXPECT_EQ(CurrentNote.low, c.low);
    EXPECT_EQ(CurrentNote.high, c.high);
    EXPECT_EQ(CurrentNote.key, FmtDec(c.number));
  }
  // Still the last case of the loop, note 1001: the name is that of the note, while its file is
  // named after 1000.
  EXPECT_EQ(CurrentNote.name, QStringLiteral("t01001"));
  EXPECT_TRUE(NotePth(TPC, 7, 1).isEmpty()) << "unknown module";
}

TEST_F(NoteFiles, VerseNoteNamesAreReferences) {
  AddPlain(NTS, 0, QStringLiteral("Notes"));
  EXPECT_EQ(NotePth(NTS, 0, 7958), root + QStringLiteral("Notes06/v07950"));
  EXPECT_EQ(CurrentNote.name, QStringLiteral("Ge1.1"));
  // The note number is not passed in: the header is built from the current note, which the NotePth
  // call above has set.
  EXPECT_EQ(FormatNoteHeader(NTS, QStringLiteral("Creation")), QStringLiteral("07958-Ge1.1 Creation"));
  (void)NotePth(NTS, 0, 1);
  EXPECT_EQ(CurrentNote.name, QStringLiteral("Mt1.1"));
}

// IsHeader can change the line it is given: some lines that are no header come back with a space
// in front, as "Abraham" does, while short or already indented ones stay as they are. The row of @
// signs and a negative number count as headers.
TEST_F(NoteFiles, HeaderTest) {
  struct Case {
    const char* line;
    bool header;
    const char* after;
  };
  const Case cases[] = {
      {"00012 Abraham", true, "00012 Abraham"},
      {"@@@@@", true, "@@@@@"},
      {"Abraham", false, " Abraham"},
      {" 00012", false, " 00012"},
      {"0012", false, "0012"},
      {"12a45 x", false, " 12a45 x"},
      {"\x1b"
       "2345",
       false,
       "\x1b"
       "2345"},
      {"-0001 x", true, "-0001 x"},
  };
  for (const Case& c : cases) {
    // A fresh variable for each case, because the call may alter it and the altered text is
    // compared too.
    QString line = QString::fromLatin1(c.line);
    EXPECT_EQ(IsHeader(line), c.header) << c.line;
    EXPECT_EQ(line, QString::fromLatin1(c.after));
  }
  EXPECT_EQ(GetHeader(QStringLiteral("00042 Moses")), QStringLiteral("00042"));
}

TEST_F(NoteFiles, TimeStamps) {
  const QDateTime moment(QDate(2009, 3, 15), QTime(14, 22));
  EXPECT_EQ(CreateNoteTimeStamp(moment), QStringLiteral("<2009/03/15 14:22>"));
  // The blank after the opening bracket and those after the closing one are dropped, so the stamp
  // comes out in the form CreateNoteTimeStamp writes.
  const QString stamp = ExtractNoteTimeStampFromHeader(QStringLiteral("00007 Moses < 2009/03/15 14:22>  "));
  EXPECT_EQ(stamp, QStringLiteral("<2009/03/15 14:22>"));
  EXPECT_EQ(GetDateFromTimeStamp(stamp), QStringLiteral("2009/03/15"));
  // Stamps written where the date separator is not "/" give the same date.
  for (const char* written : {"<2009.03.15 14:22>", "<2009-03-15 14.22>", "<2009/03/15 14:22>"})
    EXPECT_EQ(GetDateFromTimeStamp(QLatin1String(written)), QStringLiteral("2009/03/15")) << written;
  EXPECT_EQ(GetDateFromTimeStamp(QString()), QString());
  // Without both brackets there is no stamp: here the closing one is missing, below the opening
  // one.
  EXPECT_TRUE(ExtractNoteTimeStampFromHeader(QStringLiteral("00007 Moses <2009/03/15")).isEmpty());
  EXPECT_TRUE(ExtractNoteTimeStampFromHeader(QStringLiteral("00007 Moses>")).isEmpty());
}

}  // namespace
