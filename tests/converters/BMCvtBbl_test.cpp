// Bible text between book files and note sets, and Strong's note sets.
#include "converters/BMCvtBbl.h"

#include <QDir>
#include <QFile>

#include "editor/ImportNotesRtns.h"
#include "modules/BibleDat.h"
#include "platform/Boxes.h"
#include "tests/converters/BibleTextFixture.h"

namespace {

// ---- The text helpers -------------------------------------------------------------------------------

TEST(BibleTextLines, VerseIdsAndLinesAreNormalised) {
  // Leading zeros go from both parts while other zeros stay: 001:010 becomes 1:10, but 10:20 is
  // unchanged. An id without a colon gives an empty string.
  const struct {
    const char* id;
    const char* expected;
  } ids[] = {{"01:001", "1:1"}, {"10:20", "10:20"}, {"001:010", "1:10"}, {"1:1", "1:1"}, {"0", ""}};
  for (const auto& c : ids) EXPECT_EQ(FormatVerseId(QLatin1String(c.id)), QLatin1String(c.expected)) << c.id;
  EXPECT_EQ(FormatAlternateVerseNumber(QStringLiteral("3:4")), QStringLiteral("\\!(3:4)\\!"));

  // The paragraph sign is dropped, runs of spaces shrink to one, and the blank line disappears, so
  // four lines become three.
  QStringList lines{QStringLiteral("01:001 In the \u00B6 beginning"), QStringLiteral("   "),
                    QStringLiteral("  more  text "), QStringLiteral("01:002 And")};
  FormatTextIntoStandardBookFormat(lines);
  EXPECT_EQ(lines, (QStringList{QStringLiteral("1:1 In the beginning"), QStringLiteral("more text"),
                                QStringLiteral("1:2 And")}));
}

TEST(BibleTextLines, ABookOffTheStandardVersesIsResequencedAndTheRemapsListed) {
  const int32_t obadiah = 30;  // 21 verses in one chapter
  // Book rows count from 0. The check guards the 21 verses and the abbreviation that the rest of
  // the test relies on.
  ASSERT_EQ(BibleCanon().rows[obadiah].abbreviation, QStringLiteral("Ob"));
  QStringList standard;
  // The single argument fills both places, so the words of a verse name its number and show where
  // it ends up.
  for (int v = 1; v <= 21; ++v) standard << QStringLiteral("1:%1 verse %1").arg(v);
  QStringList remaps;
  QString message;
  QStringList lines = standard;
  EXPECT_TRUE(ResequenceVerses(lines, remaps, obadiah, message));
  EXPECT_EQ(lines, standard);
  EXPECT_TRUE(remaps.isEmpty());
  EXPECT_TRUE(message.isEmpty());

  // Numbered 1:1, 1:3 ... with the right count: resequenced and accepted.
  lines = standard;
  lines[1] = QStringLiteral("1:3 verse 2");
  remaps.clear();
  EXPECT_TRUE(ResequenceVerses(lines, remaps, obadiah, message));
  // The verse takes its standard number from its position, and the number it came with is kept in
  // bold marks before the text. The line number in the remap counts from 0, so the second line is
  // No. 1.
  EXPECT_EQ(lines[1], QStringLiteral("1:2 \\!(1:3)\\! verse 2"));
  EXPECT_EQ(remaps, QStringList{QStringLiteral("Remap Ob 1:2 to [1:3] at Line No. 1")});
}

// ---- Tools over note sets -----------------------------------------------------------------------------

TEST_F(BibleText, BookFilesBecomeVerseNotesWithIdsNormalisedAndGapsReported) {
  // This kind of note set is not held to the standard verse count, so the gap at verse 3 stays a
  // gap and 1:04 remains verse 4 instead of moving up.
  const TNoteModule noteSet = AddNoteSet(QStringLiteral("_Mine"), mcNonStdBibleText);
  const QString source = UDPath + QStringLiteral("src/");
  ASSERT_TRUE(QDir().mkpath(source));
  // The input mixes a blank first line, padded numbers, a paragraph sign in UTF-8, spaced dots,
  // spaces inside braces and a continuation line, each of which the conversion has to tidy.
  ASSERT_TRUE(
      TestSupport::WriteAll(source + QStringLiteral("Ob"),
                            "   \r\n01:001 The vision \xC2\xB6 of Obadiah. . . .\r\n  and more\r\n\r\n"
                            "01:002 Behold, { I } have\r\n1:04 Though\r\n"));
  ASSERT_TRUE(TestSupport::WriteAll(source + QStringLiteral("Copyrite.Dat"), "Mine\r\n"));
  Convert(source, QStringLiteral("_Mine"));

  const int32_t ob1 = Verse(QStringLiteral("Ob 1:1"));
  ASSERT_GT(ob1, 0);
  // Three of the four spaced dots become one ellipsis character and the fourth stays as the full
  // stop. The continuation line remains a line of its own.
  EXPECT_EQ(Note(noteSet, ob1),
            (QStringList{QStringLiteral("The vision of Obadiah\u2026."), QStringLiteral("and more")}));
  EXPECT_EQ(Note(noteSet, ob1 + 1), QStringList{QStringLiteral("Behold, {I} have")});
  EXPECT_TRUE(Note(noteSet, ob1 + 2).isEmpty());
  EXPECT_EQ(Note(noteSet, ob1 + 3), QStringList{QStringLiteral("Though")});
  const QStringList log = Logged();
  // The gap is noticed on reaching 1:4, so the message names that verse and the one before the
  // gap, not the absent 1:3.
  EXPECT_TRUE(log.contains(QStringLiteral("Missing Verse at: Ob 1:4 (3) Previous: Ob 1:2 (2)")))
      << log.join('\n').toStdString();
  // Only Obadiah is supplied. A missing book is logged and the run carries on to its end.
  EXPECT_TRUE(log.contains(QStringLiteral("Missing Bible File: ") + source + QStringLiteral("Ge")));
  EXPECT_TRUE(log.contains(QStringLiteral("Bible Conversion Text Ended")));
  EXPECT_TRUE(QFile::exists(noteSet.noteControlPath + QStringLiteral("Copyrite.Dat")));
  EXPECT_TRUE(QFile::exists(noteSet.noteControlPath + QStringLiteral("Letters.Lst")));
  EXPECT_FALSE(QFile::exists(noteSet.noteControlPath + QStringLiteral("NewIds.Txt")))
      << "not a standard Bible";
}

TEST_F(BibleText, AStandardBibleWithAnExtraVerseIsResequencedAndTheNewIdsListed) {
  const TNoteModule noteSet = AddNoteSet(QStringLiteral("_Std"), mcBibleText);
  const QString source = UDPath + QStringLiteral("src/");
  ASSERT_TRUE(QDir().mkpath(source));
  // Obadiah's 21 verses numbered as two chapters, with one verse more.
  QByteArray book;
  for (int v = 1; v <= 10; ++v) book += QStringLiteral("1:%1 text %1\r\n").arg(v).toUtf8();
  // The words continue from 11 to 22 while the ids restart at 2:1, so text 11 should land on the
  // eleventh verse, whatever its id says.
  for (int v = 1; v <= 12; ++v) book += QStringLiteral("2:%1 text %2\r\n").arg(v).arg(v + 10).toUtf8();
  ASSERT_TRUE(TestSupport::WriteAll(source + QStringLiteral("Ob"), book));
  Convert(source, QStringLiteral("_Std"));
  const int32_t ob1 = Verse(QStringLiteral("Ob 1:1"));
  EXPECT_EQ(Note(noteSet, ob1 + 9), QStringList{QStringLiteral("text 10")});
  // The first ten verses match the standard ids and carry no mark. From the eleventh on, the old
  // id is kept in the text.
  EXPECT_EQ(Note(noteSet, ob1 + 10), QStringList{QStringLiteral("\\!(2:1)\\! text 11")});
  EXPECT_EQ(Note(noteSet, ob1 + 20), QStringList{QStringLiteral("\\!(2:11)\\! text 21")});
  // The surplus verse, text 22, must not spill into the first verse of the next book.
  EXPECT_TRUE(Note(noteSet, ob1 + 21).isEmpty()) << "Jonah 1:1";
  QStringList newIds;
  ASSERT_TRUE(LoadFromFile(newIds, noteSet.noteControlPath + QStringLiteral("NewIds.Txt")));
  // Verses 11 to 21 are remapped, which makes 11 entries; the surplus verse has none. The line
  // numbers count from 0, hence 10 and 20.
  ASSERT_EQ(newIds.size(), 11);
  EXPECT_EQ(newIds.first(), QStringLiteral("Remap Ob 1:11 to [2:1] at Line No. 10"));
  EXPECT_EQ(newIds.last(), QStringLiteral("Remap Ob 1:21 to [2:11] at Line No. 20"));
  EXPECT_TRUE(
      Logged().contains(QStringLiteral("ResequenceVerses: Ob has incorrect number of verses 22 Correct Verse "
                                       "Count: 21 First resequenced verse Std Verse Id=1:11 Verse ID=2:1")))
      << Logged().join('\n').toStdString();
}

TEST_F(BibleText, TheFontMapTranslatesAndABadMapIsNotUsed) {
  // The table starts as zeros, so finding 200 at index 200 below proves that the loader fills in
  // the identity mapping even when it returns false.
  TCharacterTable table{};
  const QString folder = UDPath + QStringLiteral("map/");
  ASSERT_TRUE(QDir().mkpath(folder));
  EXPECT_FALSE(LoadFontTranslationTable(folder, table)) << "no map";
  EXPECT_EQ(table[200], 200);
  // The second field is the decimal code and the last one the hexadecimal Unicode value, however
  // many fields lie between: 200 maps to 3B1 and 201 to 3B2. The comment, the code 70000 and the
  // short line for 202 do not make the map fail.
  ASSERT_TRUE(TestSupport::WriteAll(
      folder + QStringLiteral("Fonts.Map"),
      "* comment line\r\nx 200 C8 * 3B1\r\ny 201 C9 x y 3B2\r\nz 70000 x * 41\r\nw 202\r\n"));
  EXPECT_TRUE(LoadFontTranslationTable(folder, table));
  EXPECT_EQ(table[200], 0x3B1);
  EXPECT_EQ(table[201], 0x3B2);
  EXPECT_EQ(table[202], 202);
  ASSERT_TRUE(
      TestSupport::WriteAll(folder + QStringLiteral("Fonts.Map"), "x 200 C8 * 3B1\r\ny 201 C9 * 3B1\r\n"));
  EXPECT_FALSE(LoadFontTranslationTable(folder, table));
  EXPECT_TRUE(Logged().contains(
      QStringLiteral("LoadFontTranslationTable: Duplicate hex unicode entry:3B1 at line 1")));
  ASSERT_TRUE(TestSupport::WriteAll(folder + QStringLiteral("Fonts.Map"), "x 200 C8 * XYZ\r\n"));
  EXPECT_FALSE(LoadFontTranslationTable(folder, table));
  // After a failed load the code stands for itself again, so nothing of the map that loaded
  // earlier remains.
  EXPECT_EQ(table[200], 200);
}

TEST_F(BibleText, BookFilesAreWrittenOnlyFromANoteSetKeptAsTextAndEveryOtherSourceIsAnError) {
  const QString books = UDPath + QStringLiteral("books/");
  const struct {
    const char* source;
    const char* error;
  } cases[] = {{"NoSuch", "Note Module not defined: NoSuch"},
               {"KJV", "Bible Module is not in text format: KJV"}};
  for (const auto& c : cases) {
    tools_->SourcePath = QLatin1String(c.source);
    tools_->DestinationPath = books;
    RevertBibleTextToFileFormat();
    EXPECT_TRUE(Logged().contains(QLatin1String(c.error))) << Logged().join('\n').toStdString();
    // A refused source must leave no book files. A folder that does not exist also lists as empty.
    EXPECT_TRUE(QDir(books).entryList(QDir::Files).isEmpty()) << c.source;
  }
  // The count runs on over the whole context, one error for each refused source. It is still 2
  // after the good source below, which shows that this run added none.
  EXPECT_EQ(tools_->LoggedProblems().errors, 2);

  const TNoteModule noteSet = AddNoteSet(QStringLiteral("_Mine"), mcBibleText);
  const int32_t ob1 = Verse(QStringLiteral("Ob 1:1"));
  Write(noteSet.noteType, noteSet.notePtr, ob1, {QStringLiteral("The vision of Obadiah.")});
  // The note must leave the buffer before the tool reads the note set.
  ASSERT_TRUE(NoteTextFlushNoteBufferAndReset());
  tools_->SourcePath = QStringLiteral("_Mine");
  RevertBibleTextToFileFormat();
  EXPECT_EQ(tools_->LoggedProblems().errors, 2);
  QStringList obadiah;
  ASSERT_TRUE(LoadFromFile(obadiah, books + QStringLiteral("Ob")));
  // Reading with value gives an empty string if the file has no lines, so the test fails instead
  // of stopping on a bad index.
  EXPECT_EQ(obadiah.value(0), QStringLiteral("1:1 The vision of Obadiah."));
}

// Every verse of the source note set with a few Strong's numbers.
class StrongsNoteSet : public BibleText {
 protected:
  // The base class comes first, since it installs the Bible by which references are turned into
  // verse numbers. Each source then gets text in the first three verses, except that _C lacks the
  // third.
  void SetUp() override {
    BibleText::SetUp();
    for (const char* name : {"_A", "_B", "_C"})
      sources_.push_back(AddNoteSet(QLatin1String(name), mcBibleText));
    target_ = AddNoteSet(QStringLiteral("Strongs"), mcNotes);
    ge1_ = Verse(QStringLiteral("Ge 1:1"));
    for (const TNoteModule& source : sources_) {
      for (int32_t verse = ge1_; verse < ge1_ + 3; ++verse) {
        if (source.abbreviation == QLatin1String("_C") && verse == ge1_ + 2) continue;  // missing in _C
        // The text holds the source name and the verse number, so a line that lands in the wrong
        // block or verse shows at once. Ge 1:1 is verse 1, which gives _A text 1.
        Write(source.noteType, source.notePtr, verse,
              {source.abbreviation + QStringLiteral(" text ") + QString::number(verse)});
      }
    }
    ASSERT_TRUE(NoteTextFlushNoteBufferAndReset());
  }
  std::vector<TNoteModule> sources_;
  TNoteModule target_;
  int32_t ge1_ = 0;
  Platform::RecordingBoxes boxes_;
  // Declared after the boxes it points to, so it is destroyed before them.
  Platform::ScopedBoxSeam seam_{&boxes_};
};

TEST_F(StrongsNoteSet, ReferenceAndEditableSourcesGatherUnderOneNoteAndEditableOnesExtract) {
  // The list reads as the target, the reference sources, the > and then the editable sources. Here
  // _A is for reference, while _B and _C can be extracted again.
  CreateStrongsNoteset(QStringLiteral("Strongs _A > _B _C"), QStringLiteral("Ge 1:1 - Ge 1:3"));
  EXPECT_EQ(boxes_.shown.size(), 1u) << "the target is erased only when the user agrees";
  // A reference block opens with // and the verse reference, an editable block with $$ and just
  // the source name. The extraction later tells them apart by these headings.
  EXPECT_EQ(Note(target_, ge1_),
            (QStringList{QStringLiteral("\\="), QStringLiteral("// _A Ge 1:1"), QStringLiteral("_A text 1"),
                         QStringLiteral("$$ _B"), QStringLiteral("_B text 1"), QStringLiteral("$$ _C"),
                         QStringLiteral("_C text 1")}));
  EXPECT_EQ(Note(target_, ge1_ + 2),
            (QStringList{QStringLiteral("\\="), QStringLiteral("// _A Ge 1:3"), QStringLiteral("_A text 3"),
                         QStringLiteral("$$ _B"), QStringLiteral("_B text 3"), QStringLiteral("$$ _C")}))
      << "a verse missing in a source gives an empty block";

  // Extraction reverses the gathering: every editable source gets a file named after it with #
  // added, in which each verse opens with its reference.
  EXPECT_TRUE(ExtractStrongsNoteSet(QStringLiteral("Strongs"), QStringLiteral("Ge 1:1 - Ge 1:3")));
  QStringList b;
  ASSERT_TRUE(LoadFromFile(b, UDPath + QStringLiteral("_B#.Exp")));
  EXPECT_EQ(b, (QStringList{QStringLiteral("$$$ Ge 1:1"), QStringLiteral("_B text 1"),
                            QStringLiteral("$$$ Ge 1:2"), QStringLiteral("_B text 2"),
                            QStringLiteral("$$$ Ge 1:3"), QStringLiteral("_B text 3")}));
  EXPECT_TRUE(QFile::exists(UDPath + QStringLiteral("_C#.Exp")));
  EXPECT_FALSE(QFile::exists(UDPath + QStringLiteral("_A#.Exp"))) << "a reference source is not extracted";
}

TEST_F(StrongsNoteSet, AnExistingTargetIsErasedOnlyWhenTheUserAgrees) {
  Write(target_.noteType, target_.notePtr, ge1_ + 10, {QStringLiteral("kept")});
  ASSERT_TRUE(NoteTextFlushNoteBufferAndReset());
  // Over a part of the Bible and over the whole of it alike.
  for (const QString& range : {QStringLiteral("Ge 1:1 - Ge 1:2"), QString()}) {
    boxes_.shown.clear();
    // No declines the erasing but not the run, so verses inside the range are still written anew,
    // as the check of the second verse shows.
    boxes_.answers = {Platform::kAnswerNo};
    CreateStrongsNoteset(QStringLiteral("Strongs _A >"), range);
    ASSERT_EQ(boxes_.shown.size(), 1u) << "range <" << range.toStdString() << ">";
    EXPECT_EQ(boxes_.shown.front().text, QStringLiteral("Erase Strongs Target Noteset?"));
    EXPECT_EQ(boxes_.shown.front().caption, QStringLiteral("Create Strongs Noteset"));
    // The eleventh verse lies outside Ge 1:1 - Ge 1:2 and keeps its text. The empty range covers
    // it too, so it is replaced by a note that starts with the opening mark.
    EXPECT_EQ(Note(target_, ge1_ + 10).value(0),
              range.isEmpty() ? QStringLiteral("\\=") : QStringLiteral("kept"))
        << "No keeps the notes outside the range";
    EXPECT_EQ(Note(target_, ge1_ + 1).value(2), QStringLiteral("_A text 2"));
  }
  // The pass over the whole Bible replaced this note, so it is written again before the answer Yes
  // is tried.
  Write(target_.noteType, target_.notePtr, ge1_ + 10, {QStringLiteral("kept")});
  ASSERT_TRUE(NoteTextFlushNoteBufferAndReset());
  boxes_.answers = {Platform::kAnswerYes};
  CreateStrongsNoteset(QStringLiteral("Strongs _A >"), QStringLiteral("Ge 1:1 - Ge 1:2"));
  EXPECT_TRUE(Note(target_, ge1_ + 10).isEmpty()) << "Yes erases the whole note set first";
  EXPECT_EQ(Note(target_, ge1_).value(2), QStringLiteral("_A text 1"));
}

TEST_F(StrongsNoteSet, AFaultyListStopsBeforeAnythingIsErasedOrWritten) {
  Write(target_.noteType, target_.notePtr, ge1_, {QStringLiteral("kept")});
  ASSERT_TRUE(NoteTextFlushNoteBufferAndReset());
  // The faults lie in different parts of the input: an unknown source, a compiled Bible as a
  // source, a missing >, a reference that cannot be read, and a target that is a Bible text set or
  // a compiled Bible.
  const struct {
    const char* list;
    const char* range;
    const char* logged;
  } cases[] = {
      {"Strongs _A > _X", "", "Bible Module not found: _X"},
      {"Strongs _A > KJV", "", "Bible Module is not in text format: KJV"},
      {"Strongs _A _B", "", "Missing \">\" Marker in input line"},
      {"Strongs _A >", "Xy 1:1", "Invalid Extraction Range: Xy 1:1"},
      {"_B _A >", "", "Strongs Target Noteset is not a note set: _B"},
      {"KJV _A >", "", "Strongs Target Noteset is not a note set: KJV"},
  };
  for (const auto& c : cases) {
    CreateStrongsNoteset(QLatin1String(c.list), QLatin1String(c.range));
    EXPECT_TRUE(Logged().contains(QLatin1String(c.logged))) << c.list << "\n"
                                                            << Logged().join('\n').toStdString();
  }
  // No question was asked, so the whole input is checked before the user is offered the erasing.
  EXPECT_TRUE(boxes_.shown.empty());
  EXPECT_EQ(Note(target_, ge1_), QStringList{QStringLiteral("kept")});
  // One case names _B as the target, so its own text has to survive as well.
  EXPECT_EQ(Note(sources_[1], ge1_), QStringList{QStringLiteral("_B text ") + QString::number(ge1_)});
  EXPECT_FALSE(ExtractStrongsNoteSet(QStringLiteral("Nothing"), QString()));
  EXPECT_TRUE(Logged().contains(QStringLiteral("Strongs Noteset not found: Nothing")));
}

}  // namespace
