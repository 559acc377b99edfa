// The archive's records: title record, entry headers and names, kinds and
// volume names, against the bytes the format fixes.
#include <gtest/gtest.h>

#include "core/QelTypes.h"
#include "install/ModuleArchive.h"

namespace {

using namespace ModuleArchiveFormat;

// The record is a marker byte 0x80, a length byte and 48 bytes for the text, 50 in all. The 16
// characters of the short title end at byte 18, and the 32 bytes left are zero.
TEST(ModuleArchiveTitle, IsFiftyBytesWithMarkerLengthAndTextCutAfterFortyEightBytes) {
  const QByteArray shortTitle = ModuleArchive::TitleRecord(QStringLiteral("KJV - King James"));
  ASSERT_EQ(shortTitle.size(), 50);
  EXPECT_EQ(static_cast<uint8_t>(shortTitle[0]), 0x80);
  EXPECT_EQ(shortTitle[1], 16);
  EXPECT_EQ(shortTitle.mid(2, 16), QByteArray("KJV - King James"));
  EXPECT_EQ(shortTitle.mid(18), QByteArray(32, '\0'));

  const QByteArray longTitle = ModuleArchive::TitleRecord(QString(60, u'x'));
  EXPECT_EQ(longTitle[1], 48);
  EXPECT_EQ(ModuleArchive::TitleOfRecord(longTitle), QString(48, u'x'));
}

// The limit counts bytes, not characters, so it can split a letter. The writer stores the split
// letter and the reader drops it.
TEST(ModuleArchiveTitle, ACharacterCutByTheLimitIsDroppedWhenRead) {
  // 47 ASCII bytes and a two-byte letter: the cut falls inside the letter.
  const QString title = QString(47, u'a') + QStringLiteral("éz");
  const QByteArray record = ModuleArchive::TitleRecord(title);
  EXPECT_EQ(record[1], 48);
  // Byte 49 is the last of the record, 2 + 47. It holds the first of the two UTF-8 bytes of é, C3
  // A9; the second no longer fits.
  EXPECT_EQ(static_cast<uint8_t>(record[49]), 0xC3);
  EXPECT_EQ(ModuleArchive::TitleOfRecord(record), QString(47, u'a'));
  // A three-byte character cut after its second byte.
  const QByteArray cut = ModuleArchive::TitleRecord(QString(46, u'a') + QStringLiteral("€"));
  // 46 letters and two of the three bytes of the euro sign fill the 48 bytes. Both stray bytes
  // have to go, not just the last one.
  EXPECT_EQ(ModuleArchive::TitleOfRecord(cut), QString(46, u'a'));
}

TEST(ModuleArchiveTitle, NoMarkerMeansTheOlderLayout) {
  QByteArray record(50, '\0');
  EXPECT_FALSE(ModuleArchive::TitleOfRecord(record).has_value());
  record[0] = static_cast<char>(0x80);
  // 49 is one more than the text can hold. The marker is there, so this is not the older layout,
  // but the title is read as empty.
  record[1] = 49;
  EXPECT_EQ(ModuleArchive::TitleOfRecord(record), QString());
  // A record shorter than 50 bytes gives no value even with the marker in place.
  EXPECT_FALSE(ModuleArchive::TitleOfRecord(record.left(20)).has_value());
}

TEST(ModuleArchiveHeader, FieldsAreLittleEndianAndTheOlderIdIsSignExtended) {
  TArchive entry;
  entry.id = -6;
  entry.flags = 0x1403;
  entry.dateTime = 0x6C215A8Cu;
  entry.size = 4097;
  const QByteArray bytes = ModuleArchive::EncodeHeader(entry);
  // The 14 bytes are the id in four, the flags in two, the time in four and the size in four, each
  // with its lowest byte first. 4097 is 0x1001 and is stored as 01 10 00 00.
  EXPECT_EQ(bytes, QByteArray::fromHex("faffffff03148c5a216c01100000"));
  const TArchive back = ModuleArchive::DecodeHeader(bytes, false);
  EXPECT_EQ(back.id, -6);
  EXPECT_EQ(back.flags, 0x1403);
  EXPECT_EQ(back.Kind(), akFolder);
  EXPECT_EQ(back.SubIndex(), 3);
  EXPECT_TRUE(back.Compressed());
  EXPECT_EQ(back.dateTime, 0x6C215A8Cu);
  EXPECT_EQ(back.size, 4097);

  // The older header has 12 bytes because its id takes two. F9 FF must become -7; without the sign
  // it would be 65529 and look like a note number.
  const TArchive old = ModuleArchive::DecodeHeader(QByteArray::fromHex("f9ff0004000000000a000000"), true);
  EXPECT_EQ(old.id, -7);
  EXPECT_EQ(old.Kind(), akFolder);
  EXPECT_EQ(old.size, 10);
}

// A positive id is the number of a note file. A negative id is the length of the name in bytes, so
// "Text.Dat" gives -8 and "abcdéf", with a two-byte letter, gives -7 and the wide flag.
TEST(ModuleArchiveEntry, NamesAndNumbersAsTheWriterStoresThem) {
  struct Case {
    const char* name;
    uint8_t kind;
    int32_t id;  // 0 with `refused`
    bool wide;
    bool refused;
  };
  const Case cases[] = {
      {"h00042", akHebrew, 42, false, false},  // a note file: its number
      {"G05999", akGreek, 5999, false, false},
      {"V03000", akNotes, -6, false, false},   // V is not a number-form letter
      {"h00042", akFolder, -6, false, false},  // whole folders keep names
      {"Text.Dat", akFolder, -8, false, false},
      {"abcdéf", akFolder, -7, true, false},        // one accented letter: 7 bytes
      {"  Text.Dat ", akFolder, -8, false, false},  // blanks around go
      {"t99998", akTopics, 0, false, true},         // beyond the highest number
      {"n000123", akNotes, -7, false, false},       // six digits: a name
  };
  for (const Case& c : cases) {
    // Adds the name to each failure message in the loop, as the checks themselves do not say which
    // case they belong to.
    SCOPED_TRACE(c.name);
    const auto entry = ModuleArchive::MakeEntry(QString::fromUtf8(c.name), c.kind, 0, false, false);
    if (c.refused) {
      EXPECT_FALSE(entry.has_value());
      continue;
    }
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->id, c.id);
    EXPECT_EQ((entry->flags & kWideNameFlag) != 0, c.wide);
    EXPECT_EQ(entry->Kind(), c.kind);
  }
}

// The limit is 64 bytes of the stored name, not 64 letters. Blanks at the ends are removed first,
// so a name of blanks alone is empty and refused.
TEST(ModuleArchiveEntry, AWriterRefusesNamesAReaderWouldRefuse) {
  EXPECT_TRUE(ModuleArchive::MakeEntry(QString(64, u'a'), akFolder, 0, false, false).has_value());
  EXPECT_FALSE(ModuleArchive::MakeEntry(QString(65, u'a'), akFolder, 0, false, false).has_value());
  // 32 two-byte letters are 64 bytes; one more is too many.
  EXPECT_TRUE(ModuleArchive::MakeEntry(QString(32, u'é'), akFolder, 0, false, false).has_value());
  EXPECT_FALSE(ModuleArchive::MakeEntry(QString(33, u'é'), akFolder, 0, false, false).has_value());
  EXPECT_FALSE(ModuleArchive::MakeEntry(QStringLiteral("   "), akFolder, 0, false, false).has_value());
}

// The number is padded to five digits after the letter of the kind: 42 in a Hebrew archive becomes
// h00042.
TEST(ModuleArchiveEntry, NumberedNamesTakeTheLetterOfTheArchivesKind) {
  EXPECT_EQ(ModuleArchive::NumberedName(HEB, 42), QStringLiteral("h00042"));
  EXPECT_EQ(ModuleArchive::NumberedName(NTS, 3000), QStringLiteral("v03000"));
  EXPECT_EQ(ModuleArchive::NumberedName(ModuleArchive::NoteTypeOfKind(akImages), 31),
            QStringLiteral("i00031"));
  for (uint8_t type : {GRK, HEB, TPC, NTS, VSN}) {
    // Going from a note type to its kind and back must give the same type for these five.
    EXPECT_EQ(ModuleArchive::NoteTypeOfKind(ModuleArchive::KindOfNoteType(type)), type);
  }
}

TEST(ModuleArchiveEntry, OnlyBareFileNamesAreSafe) {
  // Refused are the empty name, the two dot names, anything with a slash, a backslash or a drive
  // colon, and control characters. The last literal is split because "b" would otherwise be read
  // as part of the hex escape.
  for (const char* bad : {"", ".", "..", "../evil", "..\\evil", "/etc/passwd", "\\Windows\\x", "C:evil.dll",
                          "c:\\x", "sub/file",
                          "a\x01"
                          "b"}) {
    EXPECT_FALSE(ModuleArchive::IsSafeEntryName(QString::fromLatin1(bad))) << bad;
  }
  // Dots are refused only when they are the whole name: "..Dat" and "a..b" name ordinary files in
  // the folder.
  for (const char* good : {"Text.Dat", "..Dat", "g00001", "a..b", "Ünïcode"}) {
    EXPECT_TRUE(ModuleArchive::IsSafeEntryName(QString::fromUtf8(good))) << good;
  }
}

// The extension is 100 plus the volume number, and the last volume has the first digit replaced by
// 8. Volume 150 gives 250 and then 850; volume 700 gives 800, which stays as it is.
TEST(ModuleArchiveVolumes, ExtensionsRunFrom101AndTheLastTakesAnEight) {
  EXPECT_EQ(ModuleArchive::VolumeExtension(1, false), QStringLiteral("101"));
  EXPECT_EQ(ModuleArchive::VolumeExtension(1, true), QStringLiteral("801"));
  EXPECT_EQ(ModuleArchive::VolumeExtension(2, false), QStringLiteral("102"));
  EXPECT_EQ(ModuleArchive::VolumeExtension(3, true), QStringLiteral("803"));
  EXPECT_EQ(ModuleArchive::VolumeExtension(150, true), QStringLiteral("850"));
  EXPECT_EQ(ModuleArchive::VolumeExtension(700, true), QStringLiteral("800"));
  // An archive of a single volume has its first volume as its last, so both 801 and 101 mark a
  // first volume, while 802 is the last of two.
  EXPECT_TRUE(ModuleArchive::IsFirstVolumeName(QStringLiteral("KJV.801")));
  EXPECT_TRUE(ModuleArchive::IsFirstVolumeName(QStringLiteral("KJV.101")));
  EXPECT_FALSE(ModuleArchive::IsFirstVolumeName(QStringLiteral("KJV.802")));
}

}  // namespace
