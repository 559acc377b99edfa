// Archives written and read back: the bytes of the pieces and check words,
// volumes, compression, the older layout, and what a damaged or crafted
// archive may and may not do to the folders it is restored into.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <map>

#include <sys/resource.h>

#include "core/DLLSqsh.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "install/ArcReader.h"
#include "install/ArcRestore.h"
#include "install/ArcWriter.h"
#include "platform/Boxes.h"
#include "platform/SystemErrors.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace ModuleArchiveFormat;
using TestSupport::ReadAll;
using TestSupport::WriteAll;
using TFiles = std::map<QString, QByteArray>;

// Makes repeatable test content: the same size and seed give the same bytes on each run, so a
// failing archive can be made again.
QByteArray Noise(int size, quint32 seed) {
  QRandomGenerator random(seed);
  QByteArray bytes(size, '\0');
  // Half words, half noise: compressible but not trivially.
  for (int i = 0; i < size; ++i) {
    // Blocks of 64 bytes alternate: bytes 0 to 63 are text, 64 to 127 random, and so on. The
    // phrase is 17 characters long with its last space, so i % 17 stays within 0 to 16 and never
    // picks the closing null.
    bytes[i] = (i / 64) % 2 == 0 ? "in the beginning "[i % 17] : static_cast<char>(random.generate());
  }
  return bytes;
}

// Writes a file, making its folders.
void Put(const QString& path, const QByteArray& bytes) {
  // The assertion below leaves just this function when it fails; the calling test goes on with the
  // failure recorded.
  QDir().mkpath(QFileInfo(path).path());
  ASSERT_TRUE(WriteAll(path, bytes)) << path.toStdString();
}

// Files of this process cannot grow beyond `bytes` while it lives, as on a
// disk that is full: a write past the limit fails instead of ending the
// process.
class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(rlim_t bytes) {
    // The signal is ignored before the limit is lowered, since a write past the limit would
    // otherwise raise SIGXFSZ, whose default action ends the process. With it ignored the write
    // returns an error instead.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    // Just the soft limit is lowered. The hard limit keeps its value, so the destructor may raise
    // the soft one again without special rights.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // Undoes the constructor in reverse: the old limit comes back first, so the signal's old handler
  // is not in force while the low limit still is.
  ~ScopedFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  // A copy would lift the limit when it went out of scope, while the first object still counted on
  // it.
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
};

// Gives each test its own temporary folder, the shipped messages and a recorder in place of the
// message boxes. Backup and Restore are the two halves of a round trip, and FolderFiles reads the
// result back in the same map form that Backup takes, so the two maps can be compared directly.
class ArchiveTest : public ::testing::Test {
 protected:
  // The messages must be loaded before a test runs, because tests compare the captions of the
  // recorded boxes. If loading fails, the fatal assertion keeps the test body from running.
  void SetUp() override { ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded); }
  void TearDown() override { FinalMsgs(); }
  QStringList BoxCaptions() const {
    QStringList captions;
    for (const Platform::BoxRequest& box : boxes_.shown) captions << box.caption;
    return captions;
  }

  // An empty argument gives the temporary folder itself with a closing slash, which some tests
  // hand to the writer as its target.
  QString Path(const QString& relative) const { return dir_.path() + QLatin1Char('/') + relative; }

  // Writes `files` into a source folder and archives them as `base`.
  QStringList Backup(const TFiles& files, const QString& base, TArcWriterOptions options = {},
                     uint8_t noteType = VSN) {
    // The source folder is emptied first, so a second backup in the same test does not find files
    // of the first.
    const QString source = Path(QStringLiteral("source/"));
    QDir(source).removeRecursively();
    QDir().mkpath(source);
    TArcWriter writer(Path(QStringLiteral("archive")), base, QStringLiteral("Title of ") + base,
                      std::move(options));
    QDir().mkpath(Path(QStringLiteral("archive")));
    writer.Begin();
    // The map is sorted by name, so entries enter the archive in name order, whatever order the
    // test listed them in. A test that needs another order has to drive TArcWriter itself.
    for (const auto& [name, content] : files) {
      // These checks are the non-fatal kind: a fatal one returns without a value and cannot be
      // used in a function that returns a list.
      EXPECT_TRUE(WriteAll(source + name, content));
      EXPECT_TRUE(writer.Add(source + name, noteType, noteType == VSN ? 0 : 50))
          << writer.ErrorDetail().toStdString();
    }
    EXPECT_TRUE(writer.End());
    return writer.Volumes();
  }

  // Restores into a target folder and leaves the note path unset. Without a prompt the callback is
  // empty, so a test that expects a missing volume has to pass one.
  TRestoreResult Restore(const QString& firstVolume, const QString& folder,
                         TArcReader::TNextVolumePrompt prompt = {}) {
    TRestoreOptions options;
    options.folder = folder;
    options.nextVolume = std::move(prompt);
    return RestoreArchive(firstVolume, options);
  }

  // Maps each file directly in the folder to its bytes. Hidden files are included so that
  // leftovers show up in a comparison; subfolders are not. A folder that does not exist gives an
  // empty map, which is how tests check that nothing was restored.
  static TFiles FolderFiles(const QString& folder) {
    TFiles files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
      files[name] = ReadAll(folder + QLatin1Char('/') + name);
    return files;
  }

  QTemporaryDir dir_;
  Platform::RecordingBoxes boxes_;
  // Declared after boxes_, so it is destroyed before it: the seam must not point at a recorder
  // that is already gone.
  Platform::ScopedBoxSeam scopedBoxes_{&boxes_};
};

TEST_F(ArchiveTest, PiecesSizesAndCheckWordsAreTheFormatsBytes) {
  const TFiles files = {{QStringLiteral("check"), QByteArray("123456789")},
                        {QStringLiteral("empty"), QByteArray()},
                        {QStringLiteral("full"), Noise(4096, 1)},
                        {QStringLiteral("over"), Noise(4097, 2)}};
  const QStringList volumes = Backup(files, QStringLiteral("Bytes"));
  // Everything fits in one volume here, and the last volume is numbered 800 plus the count of
  // volumes, so a single one ends in .801.
  ASSERT_EQ(volumes, QStringList{Path(QStringLiteral("archive/Bytes.801"))});
  const QByteArray archive = ReadAll(volumes.first());
  // Title, then per file: header, name, content, check word; nothing else.
  qsizetype at = kTitleRecordSize;
  for (const auto& [name, content] : files) {
    SCOPED_TRACE(name.toStdString());
    const TArchive header = ModuleArchive::DecodeHeader(archive.mid(at, kHeaderSize), false);
    // A negative id is the length of the name that follows the header: "check" is stored as -5.
    // The names here are plain ASCII, so their character count equals their byte count.
    EXPECT_EQ(header.id, -name.size());
    EXPECT_EQ(header.Kind(), akFolder);
    EXPECT_EQ(header.size, content.size());
    at += kHeaderSize;
    EXPECT_EQ(archive.mid(at, name.size()), name.toUtf8());
    at += name.size();
    EXPECT_EQ(archive.mid(at, content.size()), content);
    at += content.size();
    // The check word is stored low byte first. The casts to unsigned matter: where char is signed,
    // a byte such as 0xFF would widen to -1 and set all the high bits.
    const uint16_t check = static_cast<uint8_t>(archive[at]) | static_cast<uint8_t>(archive[at + 1]) << 8;
    if (name == QLatin1String("check")) {
      EXPECT_EQ(check, 0x4B37);  // CRC-16/MODBUS of "123456789"
    } else if (name == QLatin1String("empty")) {
      // With no content nothing is folded in, so the check word is still the starting value.
      EXPECT_EQ(check, 0xFFFF);
    }
    at += 2;
  }
  // The walk has to end exactly at the end of the archive; any padding or trailer would leave a
  // difference.
  EXPECT_EQ(at, archive.size());

  const TRestoreResult restored = Restore(volumes.first(), Path(QStringLiteral("out")));
  EXPECT_TRUE(restored.ok);
  EXPECT_EQ(restored.title, QStringLiteral("Title of Bytes"));
  EXPECT_EQ(restored.noteType, VSN);
  EXPECT_EQ(FolderFiles(Path(QStringLiteral("out"))), files);
}

TEST_F(ArchiveTest, SmallVolumesPlainAndCrushedRoundTrip) {
  TFiles files;
  // The six files hold 1000, 4000, 7000, 10000, 13000 and 16000 bytes, so with volumes of 5000
  // some fit into one volume and others run across several.
  for (int i = 0; i < 6; ++i) files[QStringLiteral("File%1.Dat").arg(i)] = Noise(1000 + 3000 * i, 10 + i);
  files[QStringLiteral("Zero")] = QByteArray(20000, '\0');
  for (const bool compress : {false, true}) {
    SCOPED_TRACE(compress ? "crushed" : "plain");
    TArcWriterOptions options;
    options.volumeSize = 5000;
    options.compress = compress;
    const QStringList volumes = Backup(files, QStringLiteral("Multi"), options);
    ASSERT_GE(volumes.size(), 3);
    for (int k = 0; k + 1 < volumes.size(); ++k) {
      // Volumes before the last count up from .101 and the last one counts from 800: three volumes
      // would be .101, .102 and .803.
      EXPECT_TRUE(volumes[k].endsWith(QStringLiteral(".%1").arg(101 + k)));
      // A volume may run past its size only by a header's name and words.
      EXPECT_LE(QFileInfo(volumes[k]).size(), 5000 + 2 + 64);
    }
    EXPECT_TRUE(volumes.last().endsWith(QStringLiteral(".%1").arg(800 + volumes.size())));
    // Each pass restores into its own folder, so the crushed pass cannot succeed on files that the
    // plain pass left behind.
    const QString out = Path(compress ? QStringLiteral("crushed") : QStringLiteral("plain"));
    // Each volume is told as it is read, once and in order.
    QStringList opened;
    TRestoreOptions restore;
    restore.folder = out;
    restore.volumeOpened = [&](const QString& volume) { opened << QFileInfo(volume).fileName(); };
    ASSERT_TRUE(RestoreArchive(Path(QStringLiteral("archive/Multi.101")), restore).ok);
    EXPECT_EQ(FolderFiles(out), files);
    QStringList written;
    for (const QString& volume : volumes) written << QFileInfo(volume).fileName();
    EXPECT_EQ(opened, written);
  }
}

TEST_F(ArchiveTest, CrushedArchivesAreSmallerForRepetitiveFiles) {
  const TFiles files = {{QStringLiteral("Text.Dat"), QByteArray(100000, 'a') + Noise(5000, 3)}};
  TArcWriterOptions crushed;
  crushed.compress = true;
  const QStringList volumes = Backup(files, QStringLiteral("Small"), crushed);
  ASSERT_EQ(volumes.size(), 1);
  // The bound leaves room for the noise, about half of which is random and hardly shrinks, but not
  // for the 100000 equal bytes stored as they are.
  EXPECT_LT(QFileInfo(volumes.first()).size(), 30000);
  // The first entry's header follows the title record directly, so decoding starts there.
  const TArchive header = ModuleArchive::DecodeHeader(ReadAll(volumes.first()).mid(kTitleRecordSize), false);
  EXPECT_TRUE(header.Compressed());
  ASSERT_TRUE(Restore(volumes.first(), Path(QStringLiteral("out"))).ok);
  EXPECT_EQ(FolderFiles(Path(QStringLiteral("out"))), files);
}

TEST_F(ArchiveTest, AMissingVolumeIsAskedForAndRefusingItRestoresNothing) {
  TFiles files = {{QStringLiteral("A"), Noise(9000, 4)}, {QStringLiteral("B"), Noise(9000, 5)}};
  TArcWriterOptions options;
  options.volumeSize = 4000;
  const QStringList volumes = Backup(files, QStringLiteral("Disks"), options);
  // At least four volumes are needed so that the third is not the last: only then is it named .103
  // and not .803.
  ASSERT_GE(volumes.size(), 4);
  const QString moved = Path(QStringLiteral("disk3"));
  ASSERT_TRUE(QFile::rename(volumes[2], moved));
  QStringList asked;
  const TRestoreResult refused =
      Restore(volumes.first(), Path(QStringLiteral("out")), [&](const QString& volume) {
        asked << QFileInfo(volume).fileName();
        return false;
      });
  EXPECT_FALSE(refused.ok);
  // A single question is expected: the refusal ends the restore and the later volumes are not
  // asked for.
  EXPECT_EQ(asked, QStringList{QStringLiteral("Disks.103")});
  // A's 9000 bytes do not fit in the first two volumes, so part of A had been read when the third
  // was missing. That part must not reach the folder.
  EXPECT_TRUE(FolderFiles(Path(QStringLiteral("out"))).empty());
  // The next disk goes in when asked.
  const TRestoreResult inserted = Restore(volumes.first(), Path(QStringLiteral("out")),
                                          [&](const QString&) { return QFile::rename(moved, volumes[2]); });
  // The prompt's true answer means the volume is now in place, and the reader goes on with it. The
  // earlier refusal must leave nothing that hinders this second attempt.
  EXPECT_TRUE(inserted.ok);
  EXPECT_EQ(FolderFiles(Path(QStringLiteral("out"))), files);
}

TEST_F(ArchiveTest, AnArchiveOfTheOlderLayoutHasTwelveByteHeaders) {
  // No title record; the id is an int16.
  QByteArray archive;
  const QByteArray content("old content");
  const uint16_t check = crc(content, kCheckWordStart);
  // The first two bytes are the id with its low byte first: fc ff is 0xFFFC, or -4 as an int16,
  // the length of "Ab.c".
  archive += QByteArray::fromHex("fcff") + QByteArray::fromHex("0004") + QByteArray(4, '\0');
  // The size is four bytes, low byte first: 0b is 11, the length of "old content". With two bytes
  // of id, two after it and four zeros this makes the twelve.
  archive += QByteArray::fromHex("0b000000") + QByteArray("Ab.c") + content;
  archive += static_cast<char>(check & 0xFF);
  archive += static_cast<char>(check >> 8);
  ASSERT_TRUE(WriteAll(Path(QStringLiteral("Old.801")), archive));
  // Without a title record the title is the file's name less its extension.
  EXPECT_EQ(GetModuleTitle(Path(QStringLiteral("Old.801"))), QStringLiteral("Old"));
  const TRestoreResult restored = Restore(Path(QStringLiteral("Old.801")), Path(QStringLiteral("out")));
  EXPECT_TRUE(restored.ok);
  EXPECT_EQ(FolderFiles(Path(QStringLiteral("out"))), (TFiles{{QStringLiteral("Ab.c"), content}}));
}

TEST_F(ArchiveTest, ListTitlesComeFromTheRecordOrTheFileName) {
  Backup({{QStringLiteral("x"), QByteArray("x")}}, QStringLiteral("Named"));
  EXPECT_EQ(GetModuleTitle(Path(QStringLiteral("archive/Named.801"))), QStringLiteral("Title of Named"));
  QByteArray noTitle(50, '\0');
  noTitle[0] = static_cast<char>(0x80);
  ASSERT_TRUE(WriteAll(Path(QStringLiteral("Blank.101")), noTitle));
  EXPECT_EQ(GetModuleTitle(Path(QStringLiteral("Blank.101"))), QStringLiteral("Blank"));
  // The same bytes with just the second changed no longer count as a title record without a title:
  // the result is empty and not the file name "Bad".
  noTitle[1] = 60;
  ASSERT_TRUE(WriteAll(Path(QStringLiteral("Bad.101")), noTitle));
  EXPECT_EQ(GetModuleTitle(Path(QStringLiteral("Bad.101"))), QString());
  // The backup above made a single volume, Named.801, so this file does not exist. The title is
  // then empty; the name is not used in its place.
  EXPECT_EQ(GetModuleTitle(Path(QStringLiteral("archive/Named.802"))), QString());
}

// An archive of one entry, made by hand with any name.
QByteArray CraftedArchive(const QByteArray& name, const QByteArray& content) {
  QByteArray archive = ModuleArchive::TitleRecord(QStringLiteral("crafted"));
  TArchive entry;
  entry.id = -static_cast<int32_t>(name.size());
  entry.flags = akFolder << kKindShift;
  entry.size = static_cast<int32_t>(content.size());
  archive += ModuleArchive::EncodeHeader(entry) + name + content;
  const uint16_t check = crc(content, kCheckWordStart);
  archive += static_cast<char>(check & 0xFF);
  archive += static_cast<char>(check >> 8);
  return archive;
}

TEST_F(ArchiveTest, NamesReachingOutsideTheTargetRefuseTheWholeArchive) {
  // The target lies one level down in "modules", so "../escaped" would land in modules/escaped,
  // inside the temporary folder, where the test can look for it.
  const QString target = Path(QStringLiteral("modules/Evil"));
  const QByteArray good = CraftedArchive("Good.Dat", "fine");
  for (const QByteArray& bad :
       {QByteArray("../escaped"), QByteArray("..\\escaped"), QByteArray("/tmp/escaped"),
        QByteArray("C:escaped"), QByteArray(".."), QByteArray("sub/escaped")}) {
    SCOPED_TRACE(bad.toStdString());
    // A good entry first: it must not be installed either.
    QByteArray archive = good + CraftedArchive(bad, "evil").mid(kTitleRecordSize);
    ASSERT_TRUE(WriteAll(Path(QStringLiteral("Evil.801")), archive));
    EXPECT_FALSE(Restore(Path(QStringLiteral("Evil.801")), target).ok);
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("modules/escaped"))));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("escaped"))));
    // An absolute name would bypass the temporary folder, so this one path outside it is checked
    // too. The test relies on no such file being there beforehand.
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/escaped")));
    EXPECT_TRUE(FolderFiles(target).empty());
  }
  // Nothing but the target folder was made; no staging folder stays behind.
  EXPECT_EQ(
      QDir(Path(QStringLiteral("modules"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
      QStringList());
}

TEST_F(ArchiveTest, AWholeFolderArchiveWithoutATargetFolderWritesNothing) {
  const QStringList volumes =
      Backup({{QStringLiteral("Stray.Dat"), QByteArray("x")}}, QStringLiteral("Stray"));
  TRestoreOptions options;
  // Only the note path is set. A VSN file is stored with the folder kind and needs a target
  // folder, so it must not fall back to the note path or to the current folder.
  options.notePath = Path(QStringLiteral("notes/"));
  EXPECT_FALSE(RestoreArchive(volumes.first(), options).ok);
  EXPECT_FALSE(QFile::exists(QStringLiteral("Stray.Dat")));
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("notes/Stray.Dat"))));
}

TEST_F(ArchiveTest, ADamagedFileReplacesNothingInstalled) {
  const QString target = Path(QStringLiteral("modules/Kept"));
  Put(target + QStringLiteral("/A.Dat"), "installed A");
  Put(target + QStringLiteral("/B.Dat"), "installed B");
  const QStringList volumes =
      Backup({{QStringLiteral("A.Dat"), Noise(6000, 6)}, {QStringLiteral("B.Dat"), Noise(6000, 7)}},
             QStringLiteral("Kept"));
  QByteArray archive = ReadAll(volumes.first());
  // One byte of B's content (the second entry) changed: its check word no
  // longer matches, after A was read whole and well.
  archive[archive.size() - 100] = static_cast<char>(archive[archive.size() - 100] ^ 0x5A);
  ASSERT_TRUE(WriteAll(volumes.first(), archive));
  const TRestoreResult damaged = Restore(volumes.first(), target);
  EXPECT_FALSE(damaged.ok);
  EXPECT_FALSE(damaged.notWritten) << "the archive is at fault, not the disk";
  EXPECT_EQ(BoxCaptions(), QStringList{QStringLiteral("Damaged Backup File")});
  EXPECT_EQ(ReadAll(target + QStringLiteral("/A.Dat")), QByteArray("installed A"));
  EXPECT_EQ(ReadAll(target + QStringLiteral("/B.Dat")), QByteArray("installed B"));
  // Staging leftovers would appear beside the target, and hidden entries are listed so that they
  // cannot be missed.
  EXPECT_EQ(
      QDir(Path(QStringLiteral("modules"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
      QStringList{QStringLiteral("Kept")});

  // A cut archive is damaged too.
  ASSERT_TRUE(WriteAll(volumes.first(), archive.left(archive.size() / 2)));
  // Both entries are equally long, so half of the archive ends short of the middle by half the
  // title record, inside A's entry. This time not even the first file can be read whole.
  EXPECT_FALSE(Restore(volumes.first(), target).ok);
  EXPECT_EQ(ReadAll(target + QStringLiteral("/A.Dat")), QByteArray("installed A"));
}

TEST_F(ArchiveTest, ADiskFillingAsTheLastBytesAreWrittenReplacesNothingInstalled) {
  const QString target = Path(QStringLiteral("modules/Kept"));
  Put(target + QStringLiteral("/A.Dat"), "installed A");
  // The backup is made before the limit applies, so the archive is whole and the failure can come
  // only from writing the restored file. Reading is not limited.
  const QStringList volumes = Backup({{QStringLiteral("A.Dat"), Noise(1000, 10)}}, QStringLiteral("Kept"));
  TRestoreResult result;
  {
    // A small file is kept back in the buffer whole: the disk fills as it
    // is written out when the file is closed.
    const ScopedFileSizeLimit fullDisk(500);
    result = Restore(volumes.first(), target);
  }
  EXPECT_FALSE(result.ok);
  // This flag tells a target that could not be written from a damaged archive, where it stays
  // false.
  EXPECT_TRUE(result.notWritten);
  EXPECT_EQ(BoxCaptions(), QStringList{QStringLiteral("Backup File Not Created")});
  EXPECT_EQ(ReadAll(target + QStringLiteral("/A.Dat")), QByteArray("installed A"));
}

TEST_F(ArchiveTest, AFileThatCannotBeReplacedPutsBackThoseAlreadyReplaced) {
  const QString target = Path(QStringLiteral("modules/Kept"));
  Put(target + QStringLiteral("/A.Dat"), "installed A");
  // B.Dat is a folder holding a file of the user's: it cannot be replaced.
  Put(target + QStringLiteral("/B.Dat/mine.txt"), "mine");
  const QStringList volumes = Backup({{QStringLiteral("A.Dat"), Noise(100, 13)},
                                      {QStringLiteral("B.Dat"), Noise(100, 14)},
                                      {QStringLiteral("C.Dat"), Noise(100, 15)}},
                                     QStringLiteral("Kept"));
  const TRestoreResult result = Restore(volumes.first(), target);
  EXPECT_FALSE(result.ok);
  // After the rollback no file may be reported as restored, not even A, which comes before the
  // blocked one.
  EXPECT_TRUE(result.files.isEmpty());
  EXPECT_EQ(BoxCaptions(), QStringList{QStringLiteral("Backup File Not Created")});
  EXPECT_EQ(ReadAll(target + QStringLiteral("/A.Dat")), QByteArray("installed A"));
  EXPECT_EQ(ReadAll(target + QStringLiteral("/B.Dat/mine.txt")), QByteArray("mine"));
  // C.Dat must be missing, since it was not there before, and no set-aside copy of A may remain
  // under another name.
  EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            (QStringList{QStringLiteral("A.Dat"), QStringLiteral("B.Dat")}));
  EXPECT_EQ(
      QDir(Path(QStringLiteral("modules"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
      QStringList{QStringLiteral("Kept")});
}

// The staging folder is the restore's own and hidden: when it cannot be
// made, the reader is told of the folder the archive was to go to, with the
// system's reason, never of the staging folder.
TEST_F(ArchiveTest, AStagingFolderThatCannotBeMadeNamesTheTargetAndTheReason) {
  const QStringList volumes = Backup({{QStringLiteral("A.Dat"), Noise(100, 16)}}, QStringLiteral("Kept"));
  // A file stands where the target's parent folder should be.
  ASSERT_TRUE(WriteAll(Path(QStringLiteral("blocked")), "x"));
  const QString target = Path(QStringLiteral("blocked/Kept"));
  EXPECT_FALSE(Restore(volumes.first(), target).ok);
  // This check is fatal because the next line reads the first recorded box.
  ASSERT_EQ(BoxCaptions(), QStringList{QStringLiteral("Backup File Not Created")});
  const QString text = boxes_.shown[0].text;
  // Making a folder below a plain file fails with ENOTDIR. The expected text comes from the same
  // conversion and not from a fixed string, so it fits the system's own wording.
  const Platform::SystemErrorCode cause = Platform::SystemErrorFromErrno(ENOTDIR);
  EXPECT_TRUE(text.contains(target + QStringLiteral(": ") + QString::number(cause.code) + QLatin1Char(' ') +
                            cause.text))
      << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("$restore"))) << text.toStdString();
}

TEST_F(ArchiveTest, NoteFilesGoIntoTheirNumberedFolders) {
  // A notes archive: the control file first (folder 00 whatever its number),
  // an index file, notes of folders 00 and 06.
  const TFiles files = {{QStringLiteral("v03000"), "control"},
                        {QStringLiteral("i00031"), "index"},
                        {QStringLiteral("v00050"), "notes 50"},
                        {QStringLiteral("v06001"), "notes 6001"}};
  // The writer is driven directly because Backup would sort i00031 ahead of v03000, while the
  // control file has to come first.
  TArcWriter writer(Path(QString()), QStringLiteral("Notes"), QStringLiteral("Notes"));
  writer.Begin();
  for (const QString& name : {QStringLiteral("v03000"), QStringLiteral("i00031"), QStringLiteral("v00050"),
                              QStringLiteral("v06001")}) {
    Put(Path(QStringLiteral("src/")) + name, files.at(name));
    ASSERT_TRUE(writer.Add(Path(QStringLiteral("src/")) + name, NTS, 50));
  }
  ASSERT_TRUE(writer.End());
  TRestoreOptions options;
  options.notePath = Path(QStringLiteral("user/"));
  const TRestoreResult restored = RestoreArchive(Path(QStringLiteral("Notes.801")), options);
  ASSERT_TRUE(restored.ok);
  EXPECT_EQ(restored.noteType, NTS);
  // The control file is saved again as a line file.
  EXPECT_EQ(ReadAll(Path(QStringLiteral("user/Notes00/v03000"))), QByteArray("control\r\n"));
  EXPECT_EQ(ReadAll(Path(QStringLiteral("user/Notes00/i00031"))), QByteArray("index"));
  EXPECT_EQ(ReadAll(Path(QStringLiteral("user/Notes00/v00050"))), QByteArray("notes 50"));
  // The folder number is the file's number divided by 1000: 6001 gives 06 and 50 gives 00. By that
  // rule v03000 would go to 03, but as the control file it goes to 00.
  EXPECT_EQ(ReadAll(Path(QStringLiteral("user/Notes06/v06001"))), QByteArray("notes 6001"));

  // A Hebrew lexicon stores h00042 as the number 42 and restores its name.
  TArcWriter lexicon(Path(QString()), QStringLiteral("Lex"), QStringLiteral("Lex"));
  lexicon.Begin();
  Put(Path(QStringLiteral("src/h00042")), "aleph");
  ASSERT_TRUE(lexicon.Add(Path(QStringLiteral("src/h00042")), HEB, 50));
  ASSERT_TRUE(lexicon.End());
  // A positive id is the file's number and not a name length. The letter and the leading zeros are
  // not in it and have to be put back on restoring.
  EXPECT_EQ(
      ModuleArchive::DecodeHeader(ReadAll(Path(QStringLiteral("Lex.801"))).mid(kTitleRecordSize), false).id,
      42);
  ASSERT_TRUE(RestoreArchive(Path(QStringLiteral("Lex.801")), options).ok);
  // This file comes back without an added line end although it is the first entry, so being first
  // does not alone make a file the control file.
  EXPECT_EQ(ReadAll(Path(QStringLiteral("user/Lex00/h00042"))), QByteArray("aleph"));
}

TEST_F(ArchiveTest, ANearlyFullDiskAsksForABlankOneAndARefusalKeepsTheFirstVolumes) {
  TArcWriterOptions options;
  options.volumeSize = 4000;
  int64_t free = 1 << 20;
  int asked = 0;
  // Captured by reference, so the test can fill the disk between two files by changing the
  // variable.
  options.freeSpace = [&](const QString&) { return free; };
  options.blankDisk = [&] {
    ++asked;
    return false;
  };
  QDir().mkpath(Path(QStringLiteral("src")));
  TArcWriter writer(Path(QString()), QStringLiteral("Full"), QStringLiteral("Full"), options);
  writer.Begin();
  ASSERT_TRUE(WriteAll(Path(QStringLiteral("src/A")), Noise(6000, 8)));
  ASSERT_TRUE(WriteAll(Path(QStringLiteral("src/B")), Noise(6000, 9)));
  // With 4000 bytes to a volume, A's 6000 fill the first volume and run on into the second, which
  // is why .101 and .102 exist when space runs out.
  ASSERT_TRUE(writer.Add(Path(QStringLiteral("src/A")), VSN));
  free = 1000;  // the disk fills
  EXPECT_FALSE(writer.Add(Path(QStringLiteral("src/B")), VSN));
  EXPECT_TRUE(writer.Aborted());
  EXPECT_EQ(asked, 1);
  // Once aborted, the writer cannot be finished: End fails too.
  EXPECT_FALSE(writer.End());
  EXPECT_TRUE(QFile::exists(Path(QStringLiteral("Full.101"))));
  EXPECT_TRUE(QFile::exists(Path(QStringLiteral("Full.102"))));
  // No volume may carry a number of the 800s, because that marks the last one and would make the
  // broken set look complete.
  EXPECT_TRUE(QDir(dir_.path()).entryList({QStringLiteral("Full.8*")}).isEmpty());
}

TEST_F(ArchiveTest, ADiskFillingAsTheLastBytesAreWrittenFailsTheBackup) {
  QDir().mkpath(Path(QStringLiteral("src")));
  ASSERT_TRUE(WriteAll(Path(QStringLiteral("src/A")), Noise(1000, 11)));
  TArcWriter writer(Path(QString()), QStringLiteral("Cut"), QStringLiteral("Cut"));
  writer.Begin();
  bool added = false, ended = false;
  {
    // The volume is kept back in the buffer until it is closed.
    const ScopedFileSizeLimit fullDisk(500);
    added = writer.Add(Path(QStringLiteral("src/A")), VSN);
    ended = writer.End();
  }
  // Whether Add or End meets the error depends on when the buffer is written out, so the test asks
  // only that they do not both succeed. The results are checked after the limit is lifted.
  EXPECT_FALSE(added && ended) << "a volume cut short was taken for a backup";
  EXPECT_EQ(writer.ErrorMessage(), QStringLiteral("ErrorUnableToRestoreBackup"));
}

TEST_F(ArchiveTest, AFolderThatCannotBeWrittenFailsTheBackupWithoutAskingForABlankDisk) {
  // A file stands where the folder should be: no volume can be made in it,
  // though its disk has room.
  ASSERT_TRUE(WriteAll(Path(QStringLiteral("NotAFolder")), "x"));
  ASSERT_TRUE(WriteAll(Path(QStringLiteral("A")), Noise(100, 12)));
  TArcWriterOptions options;
  // Reports a gigabyte free, so the failure cannot be put down to lack of space, the case in which
  // a blank disk is asked for.
  options.freeSpace = [](const QString&) { return int64_t{1} << 30; };
  int asked = 0;
  options.blankDisk = [&] {
    ++asked;
    return false;
  };
  TArcWriter writer(Path(QStringLiteral("NotAFolder")), QStringLiteral("Base"), QStringLiteral("Base"),
                    options);
  writer.Begin();
  // Add already reports the failure, and End must not turn it into success.
  EXPECT_FALSE(writer.Add(Path(QStringLiteral("A")), VSN));
  EXPECT_FALSE(writer.End());
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(writer.ErrorMessage(), QStringLiteral("ErrorUnableToRestoreBackup"));
}

TEST_F(ArchiveTest, AFileThatCannotBeStoredFailsTheBackup) {
  QDir().mkpath(Path(QStringLiteral("src")));
  TArcWriter writer(Path(QString()), QStringLiteral("Names"), QStringLiteral("Names"));
  writer.Begin();
  // 65 characters is one more than the 64 that the volume size check above allows for a name.
  const QString longName = Path(QStringLiteral("src/")) + QString(65, u'n');
  ASSERT_TRUE(WriteAll(longName, "x"));
  EXPECT_FALSE(writer.Add(longName, VSN));
  EXPECT_FALSE(writer.Add(Path(QStringLiteral("src/missing")), VSN));
  EXPECT_FALSE(writer.ErrorMessage().isEmpty());
}

}  // namespace
