#include "install/ArcWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>
#include <limits>
#include <vector>

#include "core/DLLSqsh.h"
#include "core/WinSys.h"
#include "platform/PathResolver.h"

using namespace ModuleArchiveFormat;

namespace {

constexpr int64_t kLeastFreeBytes = 32 * 1024;
constexpr int32_t kLeastVolumeSize = 128;

int64_t FileSystemFreeSpace(const QString& folder) {
  return QStorageInfo(folder).bytesAvailable();
}

QByteArray Word(uint16_t value) {
  QByteArray bytes(2, '\0');
  bytes[0] = static_cast<char>(value & 0xFF);
  bytes[1] = static_cast<char>(value >> 8);
  return bytes;
}

}  // namespace

TArcWriter::TArcWriter(const QString& folder, const QString& baseName, const QString& title,
                       TArcWriterOptions options)
    : folder_(Platform::ResolvePath(MakePath(folder))),
      baseName_(baseName),
      title_(title),
      options_(std::move(options)),
      crush_(std::make_unique<TCrushState>()) {
  if (!folder_.endsWith(QLatin1Char('/'))) folder_ += QLatin1Char('/');
  if (!options_.freeSpace) options_.freeSpace = &FileSystemFreeSpace;
  // Room for the title record, a header and some content in every volume.
  options_.volumeSize = std::max(options_.volumeSize, kLeastVolumeSize);
  // The first header opens the first volume.
  written_ = options_.volumeSize;
}

TArcWriter::~TArcWriter() = default;

bool TArcWriter::Fail(const QString& message, const QString& detail) {
  if (errorMessage_.isEmpty()) {
    errorMessage_ = message;
    errorDetail_ = detail;
  }
  return false;
}

void TArcWriter::Begin() {
  const QDir dir(folder_);
  for (const QString& name : dir.entryList(QDir::Files)) {
    const QFileInfo info(name);
    const QString suffix = info.suffix();
    if (info.completeBaseName().compare(baseName_, Qt::CaseInsensitive) == 0 && suffix.size() == 3 &&
        (suffix[0] == u'1' || suffix[0] == u'8') && suffix[1].isDigit() && suffix[2].isDigit()) {
      (void)QFile::remove(folder_ + name);
    }
  }
}

// The last bytes of a volume are still buffered until it is closed: a disk
// that fills as they are written fails the backup.
bool TArcWriter::CloseVolume() {
  if (!volume_.isOpen()) return true;
  const bool written = volume_.flush() && volume_.error() == QFileDevice::NoError;
  const QString name = volume_.fileName();
  volume_.close();
  return written || Fail(QStringLiteral("ErrorUnableToRestoreBackup"), name);
}

bool TArcWriter::OpenVolume() {
  if (!CloseVolume()) return false;
  written_ = 0;
  if (volumeNumber_ >= kMaxVolumes)
    return Fail(QStringLiteral("ErrorDamagedBackupArchive"), folder_ + baseName_);
  ++volumeNumber_;
  const QString name =
      folder_ + baseName_ + QLatin1Char('.') + ModuleArchive::VolumeExtension(volumeNumber_, false);
  if (!aborted_) {
    (void)QFile::remove(folder_ + baseName_ + QLatin1Char('.') +
                        ModuleArchive::VolumeExtension(volumeNumber_, true));
    (void)QFile::remove(name);
  }
  int64_t free = options_.freeSpace(folder_);
  while (!aborted_ && free < kLeastFreeBytes) {
    if (!options_.blankDisk || !options_.blankDisk()) {
      aborted_ = true;
      break;
    }
    free = options_.freeSpace(folder_);
  }
  // Once the user gave up, the rest of the run goes nowhere.
  if (aborted_) return false;
  // A volume that cannot be made on a disk with room (a folder that cannot
  // be written) is no matter of a blank disk: asking for one would only
  // ask again.
  volume_.setFileName(name);
  if (!volume_.open(QIODevice::WriteOnly | QIODevice::Truncate))
    return Fail(QStringLiteral("ErrorUnableToRestoreBackup"), name);
  const int64_t freeKB = free / 1024;
  capacity_ = freeKB + 1 > options_.volumeSize / 1024 ? options_.volumeSize : (freeKB - 1) * 1024;
  volumes_ << name;
  if (titlePending_) {
    titlePending_ = false;
    const QByteArray record = ModuleArchive::TitleRecord(title_);
    if (volume_.write(record) != record.size())
      return Fail(QStringLiteral("ErrorUnableToRestoreBackup"), name);
    written_ += record.size();
  }
  return true;
}

// Headers, names, length words and check words stay in the volume of the
// bytes before them; piece bytes fill the volume to its capacity and go on
// in the next one.
bool TArcWriter::Write(const char* bytes, qint64 count, bool splittable) {
  while (count > 0) {
    qint64 take = count;
    if (splittable && written_ + count > capacity_) {
      take = std::max<qint64>(capacity_ - written_, 0);
      if (take == 0) {
        if (!OpenVolume()) return false;
        continue;
      }
    }
    if (volume_.write(bytes, take) != take)
      return Fail(QStringLiteral("ErrorUnableToRestoreBackup"), volume_.fileName());
    written_ += take;
    bytes += take;
    count -= take;
  }
  return true;
}

bool TArcWriter::Add(const QString& path, uint8_t noteType, uint8_t subIndex) {
  if (aborted_ || !errorMessage_.isEmpty()) return false;
  const QString local = Platform::ResolvePath(path);
  const QString name = QFileInfo(local).fileName();
  std::optional<TArchive> entry = ModuleArchive::MakeEntry(
      name, ModuleArchive::KindOfNoteType(noteType), subIndex, options_.compress, options_.developerMark);
  if (!entry)
    return Fail(QStringLiteral("ErrorDamagedBackupArchive"), QStringLiteral("cannot be stored: ") + local);
  // The content is read whole first, so the size in the header is the size
  // of what follows it even when the file changes meanwhile.
  QFile input(local);
  if (!QFileInfo(local).isFile() || !input.open(QIODevice::ReadOnly)) {
    return Fail(QStringLiteral("ErrorUnableToRestoreBackup"), QStringLiteral("cannot be read: ") + local);
  }
  const QByteArray content = input.readAll();
  input.close();
  if (content.size() > std::numeric_limits<int32_t>::max()) {
    return Fail(QStringLiteral("ErrorDamagedBackupArchive"), QStringLiteral("too large: ") + local);
  }
  entry->size = static_cast<int32_t>(content.size());
  entry->dateTime = GetFDT(local);

  // A header never spans two volumes.
  if (written_ + kHeaderSize >= options_.volumeSize && !OpenVolume()) return false;
  QByteArray header = ModuleArchive::EncodeHeader(*entry);
  if (entry->NameFollows()) header += ModuleArchive::StoredName(*entry);
  if (!Write(header.constData(), header.size(), false)) return false;

  uint16_t check = kCheckWordStart;
  if (options_.compress) initCrush(*crush_);
  std::vector<uint8_t> crushed(kCrushedPieceLimit);
  for (qsizetype offset = 0; offset < content.size(); offset += kPieceSize) {
    const QByteArrayView piece =
        QByteArrayView(content).sliced(offset, std::min<qsizetype>(kPieceSize, content.size() - offset));
    check = crc(piece, check);
    if (!options_.compress) {
      if (!Write(piece.data(), piece.size(), true)) return false;
      continue;
    }
    const bool final = offset + piece.size() == content.size();
    uint16_t inCount = static_cast<uint16_t>(piece.size());
    uint16_t outCount = kCrushedPieceLimit;
    const bool finished = crush(reinterpret_cast<const uint8_t*>(piece.data()), inCount, crushed.data(),
                                outCount, *crush_, final);
    if (inCount != piece.size() || (final && !finished)) {
      return Fail(QStringLiteral("ErrorBackupCompressionOverflow"), local);
    }
    const QByteArray length = Word(outCount);
    if (!Write(length.constData(), length.size(), false) ||
        !Write(reinterpret_cast<const char*>(crushed.data()), outCount, true)) {
      return false;
    }
  }
  const QByteArray checkWord = Word(check);
  return Write(checkWord.constData(), checkWord.size(), false);
}

bool TArcWriter::End() {
  (void)CloseVolume();
  if (aborted_ || !errorMessage_.isEmpty()) return false;
  if (volumes_.isEmpty()) return true;
  const QString last =
      folder_ + baseName_ + QLatin1Char('.') + ModuleArchive::VolumeExtension(volumeNumber_, true);
  (void)QFile::remove(last);
  if (!QFile::rename(volumes_.last(), last)) return Fail(QStringLiteral("ErrorUnableToRestoreBackup"), last);
  volumes_.last() = last;
  return true;
}
