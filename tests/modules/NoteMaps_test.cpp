// The bit maps of existing notes in memory and on disk.
#include "modules/NoteMaps.h"

#include "core/StrngLst.h"
#include "modules/DLLCalls.h"
#include "tests/modules/NoteFixture.h"

namespace {

using TestSupport::NoteStoreTest;
using TestSupport::ReadAll;

class NoteMaps : public NoteStoreTest {
 protected:
  // Loads the map of the module and then asks for the bit of note k in it. NoteMBit takes no
  // module and answers from the map NoteMInt made current, so it must not run when the load has
  // failed.
  bool Test(uint8_t type, TNotePtr ptr, int32_t k) {
    TFileRec* file = nullptr;
    return NoteMInt(type, ptr, false, file) && NoteMBit(k);
  }
};

// Note k is bit (k - 1) % 8, counted from the top, of byte (k - 1) / 8. For 31102 that is 31101 /
// 8 = 3887, remainder 5, and 0x80 >> 5 = 0x04.
TEST_F(NoteMaps, BitRule) {
  const TNoteModule topics = AddPlain(TPC, 0, QStringLiteral("Top"));
  QByteArray bytes(NoteMapFormat::kPlainMapBytes, '\0');
  bytes[0] = char(0x81);     // notes 1 and 8
  bytes[1] = char(0x80);     // note 9
  bytes[3887] = char(0x04);  // note 31102
  WriteMap(topics.indexPath, bytes);
  const int32_t set[] = {1, 8, 9, 31102};
  const int32_t clear[] = {0, 2, 7, 10, 31101, 31103, -1};
  for (int32_t k : set) EXPECT_TRUE(Test(TPC, 0, k)) << k;
  for (int32_t k : clear) EXPECT_FALSE(Test(TPC, 0, k)) << k;
}

TEST_F(NoteMaps, MissingMapCachesNothingAndIsTriedAgain) {
  const TNoteModule topics = AddPlain(TPC, 0, QStringLiteral("Top"));
  // No map file exists yet. The failure must not be remembered, or the map written next would go
  // unseen.
  EXPECT_FALSE(Test(TPC, 0, 1));
  QByteArray bytes(NoteMapFormat::kPlainMapBytes, '\0');
  bytes[0] = char(0x80);
  WriteMap(topics.indexPath, bytes);
  EXPECT_TRUE(Test(TPC, 0, 1));
}

TEST_F(NoteMaps, EmptyMapIsCachedCleared) {
  const TNoteModule topics = AddPlain(TPC, 0, QStringLiteral("Top"));
  WriteMap(topics.indexPath, QByteArray());
  TFileRec* file = nullptr;
  // The return value tells whether this call had a usable map, not whether one is cached: the
  // empty file fails the first load but leaves a cleared map behind.
  EXPECT_FALSE(NoteMInt(TPC, 0, false, file)) << "the first load reads nothing";
  EXPECT_TRUE(NoteMInt(TPC, 0, false, file)) << "later tests answer from the cleared map";
  EXPECT_FALSE(NoteMBit(1));
}

TEST_F(NoteMaps, ModulesKeepSeparateMaps) {
  const TNoteModule greek = AddPlain(GRK, 0, QStringLiteral("Grk"));
  const TNoteModule hebrew = AddPlain(HEB, 0, QStringLiteral("Heb"));
  QByteArray one(NoteMapFormat::kPlainMapBytes, '\0');
  one[0] = char(0x80);
  QByteArray two(NoteMapFormat::kPlainMapBytes, '\0');
  two[0] = char(0x40);
  WriteMap(greek.indexPath, one);
  WriteMap(hebrew.indexPath, two);
  // The second round comes back to the Greek map after the Hebrew one was used, so a map that had
  // overwritten the other would show.
  for (int round = 0; round < 2; ++round) {
    EXPECT_TRUE(Test(GRK, 0, 1));
    EXPECT_FALSE(Test(GRK, 0, 2));
    EXPECT_FALSE(Test(HEB, 0, 1));
    EXPECT_TRUE(Test(HEB, 0, 2));
  }
}

TEST_F(NoteMaps, SettingABitWritesItsByte) {
  const TNoteModule topics = AddPlain(TPC, 0, QStringLiteral("Top"));
  WriteMap(topics.indexPath, QByteArray(NoteMapFormat::kPlainMapBytes, '\0'));
  // The last argument is true to clear the bit and false to set it. Note 9 is the top bit of the
  // second byte.
  EXPECT_TRUE(NoteMSet(TPC, 0, 9, false));
  EXPECT_TRUE(Test(TPC, 0, 9));
  QByteArray bytes = ReadAll(topics.indexPath);
  ASSERT_EQ(bytes.size(), NoteMapFormat::kPlainMapBytes);
  EXPECT_EQ(uint8_t(bytes[1]), 0x80);
  EXPECT_TRUE(NoteMSet(TPC, 0, 9, true));
  EXPECT_EQ(uint8_t(ReadAll(topics.indexPath)[1]), 0);
}

// The first change finds no cached map and goes straight to the file; from then on changes gather
// in memory until NoteMapWriteBack. Notes 1 and 2 together give 0x80 + 0x40 = 0xC0.
TEST_F(NoteMaps, AnUncachedMapIsWrittenAtOnceACachedOneAtTheFlush) {
  const TNoteModule notes = AddPlain(NTS, 0, QStringLiteral("Notes"));
  EXPECT_TRUE(NoteUpdateBitMapInMemory(NTS, 0, 1, false));
  EXPECT_EQ(uint8_t(ReadAll(notes.indexPath)[0]), 0x80) << "first change: the byte goes to disk";
  EXPECT_TRUE(NoteUpdateBitMapInMemory(NTS, 0, 2, false));
  EXPECT_EQ(uint8_t(ReadAll(notes.indexPath)[0]), 0x80) << "second change: memory only";
  EXPECT_TRUE(Test(NTS, 0, 2));
  QString problem;
  EXPECT_TRUE(NoteMapWriteBack(NTS, 0, problem)) << problem.toStdString();
  const QByteArray bytes = ReadAll(notes.indexPath);
  EXPECT_EQ(bytes.size(), NoteMapFormat::kPlainMapBytes);
  EXPECT_EQ(uint8_t(bytes[0]), 0xC0);
}

// The flush puts a new map in the old one's place: a crash or a failure on
// the way leaves the whole old map, never bits of two versions, and what
// trails the bits (the rebuild's block-size code) is kept byte for byte.
TEST_F(NoteMaps, AWriteBackReplacesTheMapWholeAndKeepsWhatTrailsTheBits) {
  const TNoteModule notes = AddPlain(NTS, 0, QStringLiteral("Notes"));
  QByteArray old(NoteMapFormat::kPlainMapBytes, '\0');
  old[0] = char(0x80);
  old[NoteMapFormat::kPlainMapBytes - 1] = char(0x01);
  // Two bytes beyond the bits. The bit set just before them shows whether the boundary is kept
  // exactly.
  old.append(char(0x50)).append(char(0));
  for (const TSaveStep failing : {TSaveStep::WriteTemporary, TSaveStep::RenameNew}) {
    for (const TSaveStepAction action : {TSaveStepAction::Fail, TSaveStepAction::Crash}) {
      SCOPED_TRACE(testing::Message() << static_cast<int>(failing) << " " << static_cast<int>(action));
      WriteMap(notes.indexPath, old);
      // Dropping the cache makes each round start alike: the first update writes through to the
      // file, the second stays in memory.
      NoteMapClear();
      // Note 1 is already set in the old map, so this write leaves the file's bytes as they were.
      // Only note 2 is pending, and the file can be compared with the old map after the failed
      // flush.
      ASSERT_TRUE(NoteUpdateBitMapInMemory(NTS, 0, 1, false));
      ASSERT_TRUE(NoteUpdateBitMapInMemory(NTS, 0, 2, false));
      SetSafeSaveHook(
          [failing, action](TSaveStep step) { return step == failing ? action : TSaveStepAction::Run; });
      QString problem;
      EXPECT_FALSE(NoteMapWriteBack(NTS, 0, problem));
      SetSafeSaveHook({});
      EXPECT_FALSE(problem.isEmpty());
      EXPECT_EQ(ReadAll(notes.indexPath), old);
    }
  }
  QString problem;
  // The change from the last failed round is still held in memory, so a flush without the hook
  // writes it.
  EXPECT_TRUE(NoteMapWriteBack(NTS, 0, problem)) << problem.toStdString();
  QByteArray expected = old;
  expected[0] = char(0xC0);
  EXPECT_EQ(ReadAll(notes.indexPath), expected);
}

TEST_F(NoteMaps, NumbersBeyondTheMapAreRefusedAndReported) {
  const TNoteModule topics = AddPlain(TPC, 0, QStringLiteral("Top"));
  // A rebuilt map: the bits, then the block-size code 0x50. The code is no
  // bit of notes 31105 and up.
  QByteArray bytes(NoteMapFormat::kPlainMapBytes, '\0');
  bytes.append(char(0x50)).append(char(0));
  WriteMap(topics.indexPath, bytes);
  // Note 31106 would be the second bit of the byte after the map, 0x40, which 0x50 contains. The
  // number has to be checked against the length of the bits, not of the file.
  EXPECT_FALSE(Test(TPC, 0, 31106)) << "0x50 would light note 31106";
  EXPECT_FALSE(Test(TPC, 0, 100000));
  EXPECT_FALSE(Test(TPC, 0, 2000000000));
  const int boxes = capture.boxes.shown.size();
  EXPECT_FALSE(NoteMSet(TPC, 0, 31105, false));
  EXPECT_FALSE(NoteUpdateBitMapInMemory(TPC, 0, 99999, false));
  // Each of the two refused changes shows one box.
  EXPECT_EQ(capture.boxes.shown.size(), boxes + 2);
  EXPECT_EQ(ReadAll(topics.indexPath), bytes) << "the file is untouched";
  EXPECT_FALSE(NoteMSet(TPC, 0, 0, false)) << "note 0 has no bit";
}

TEST_F(NoteMaps, CompiledIndexHoldsAsManyBitsAsItsLength) {
  // A reference, because the changes below must reach the registered module and not a copy.
  TNoteModule& compiled = AddPlain(NTS, 1, QStringLiteral("Comm"));
  compiled.dbCode = 1;
  compiled.indexPath = root + QStringLiteral("Index.Dat");
  QByteArray bytes(2, '\0');
  // Two bytes hold notes 1 to 16, and 16 is the lowest bit of the second. A compiled index is
  // limited by its own length, and setting a bit past it must not make the file grow.
  bytes[1] = char(0x01);  // note 16
  WriteMap(compiled.indexPath, bytes);
  EXPECT_TRUE(Test(NTS, 1, 16));
  EXPECT_FALSE(Test(NTS, 1, 17));
  EXPECT_FALSE(NoteMSet(NTS, 1, 17, false)) << "past the end of the file";
  EXPECT_EQ(ReadAll(compiled.indexPath).size(), 2);
}

// For plain verse notes NoteMTst takes an absolute verse and turns it into the note number first,
// whereas the Test helper takes the note number itself. Verse 1 is note 7958, which is byte 994,
// bit 0x04.
TEST_F(NoteMaps, NoteMTstMapsVersesOfPlainVerseNotes) {
  const TNoteModule notes = AddPlain(NTS, 0, QStringLiteral("Notes"));
  QByteArray bytes(NoteMapFormat::kPlainMapBytes, '\0');
  bytes[(7958 - 1) / 8] = char(0x80 >> ((7958 - 1) % 8));  // Genesis 1:1
  WriteMap(notes.indexPath, bytes);
  EXPECT_TRUE(NoteMTst(NTS, 0, 1));
  EXPECT_TRUE(NoteMTst(NTS, 0, -1)) << "a negative number tests the same bit";
  EXPECT_FALSE(NoteMTst(NTS, 0, 2));
  EXPECT_FALSE(NoteMTst(NTS, 0, 0));
}

}  // namespace
