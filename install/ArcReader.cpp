/*
 * Reads a multi-volume archive as one continuous run of bytes and yields its entries in order.
 * Open must come first; then NextEntry and ReadContent alternate, because the next header begins
 * only after the current content and its check word. Read hides the change of volume from them by
 * using remaining_, the unread bytes of the open volume. The first failure is kept and stops
 * further entries, so a reader serves one archive only.
 */
#include "install/ArcReader.h"

#include <QFileInfo>
#include <algorithm>
#include <vector>

#include "core/DLLSqsh.h"
#include "core/QelTypes.h"
#include "core/WinSys.h"
#include "platform/PathResolver.h"

using namespace ModuleArchiveFormat;

namespace {

const QString kDamaged = QStringLiteral("ErrorDamagedBackupArchive");

}  // namespace

TArcReader::TArcReader(TNextVolumePrompt prompt)
    : prompt_(std::move(prompt)), noteType_(ntUndefined), expand_(std::make_unique<TExpandState>()) {}

// Defined here because the header only declares TExpandState, and unique_ptr needs the complete
// type to delete it.
TArcReader::~TArcReader() = default;

bool TArcReader::Fail(const QString& message, const QString& detail) {
  // The first failure is kept, as later ones may only follow from it. Clearing entryPending_ makes
  // ReadContent refuse, and the False returned lets callers write "return Fail(...)".
  if (errorMessage_.isEmpty()) {
    errorMessage_ = message;
    errorDetail_ = detail;
  }
  entryPending_ = false;
  return false;
}

bool TArcReader::Open(const QString& firstVolume) {
  const QFileInfo info(Platform::ResolvePath(firstVolume));
  folder_ = MakePath(info.absolutePath());
  baseName_ = info.completeBaseName();
  volumeNumber_ = 0;
  volumesRead_.clear();
  if (!OpenVolume(1)) return Fail(kDamaged, firstVolume);
  QByteArray record(kTitleRecordSize, '\0');
  const qint64 got = volume_.read(record.data(), kTitleRecordSize);
  // A file shorter than the record is cut to what was read, and a read error of -1 counts as no
  // bytes.
  const std::optional<QString> title = ModuleArchive::TitleOfRecord(record.first(std::max<qint64>(got, 0)));
  hasTitle_ = title.has_value();
  title_ = title.value_or(QString());
  if (hasTitle_) {
    // The file position is already behind the record, so only the count needs adjusting. Without a
    // title these bytes belong to the first header, hence the seek back to 0 with remaining_
    // unchanged.
    remaining_ -= kTitleRecordSize;
  } else if (!volume_.seek(0)) {
    return Fail(kDamaged, firstVolume);
  }
  return true;
}

// Volume k is B.(100 + k), or, as the last one, B.8nn.
bool TArcReader::OpenVolume(int number) {
  volume_.close();
  if (number > kMaxVolumes) return false;
  const QString plain =
      folder_ + baseName_ + QLatin1Char('.') + ModuleArchive::VolumeExtension(number, false);
  const QString lastName =
      folder_ + baseName_ + QLatin1Char('.') + ModuleArchive::VolumeExtension(number, true);
  for (;;) {
    // For volume 2 this looks for B.102, then B.802; the plain name wins if both exist. Finding
    // the second marks the volume as the last.
    for (const auto& [name, isLast] : {std::pair{plain, false}, std::pair{lastName, true}}) {
      const QString local = Platform::ResolvePath(name);
      if (!QFileInfo(local).isFile()) continue;
      volume_.setFileName(local);
      // A volume that exists but cannot be opened fails at once; the prompt is only for one that
      // is not found.
      if (!volume_.open(QIODevice::ReadOnly)) return false;
      volumeNumber_ = number;
      volumesRead_ << local;
      last_ = isLast;
      remaining_ = volume_.size();
      if (opened_) opened_(local);
      return true;
    }
    if (!prompt_ || !prompt_(plain)) return false;
  }
}

bool TArcReader::NextVolume() {
  if (last_) return false;
  return OpenVolume(volumeNumber_ + 1);
}

// A request may span volumes: with 4 bytes left and 10 wanted, it takes 4, opens the next volume
// and takes 6. It reports False without recording a failure, which is left to the caller.
bool TArcReader::Read(char* out, qint64 count) {
  while (count > 0) {
    if (remaining_ <= 0 && !NextVolume()) return false;
    const qint64 take = std::min(count, remaining_);
    const qint64 got = volume_.read(out, take);
    if (got != take) return false;
    out += got;
    count -= got;
    remaining_ -= got;
  }
  return true;
}

bool TArcReader::ReadWord(uint16_t& word) {
  char bytes[2];
  if (!Read(bytes, 2)) return false;
  // The low byte comes first: 0x34 0x12 gives 0x1234. The casts to uint8_t keep a byte of 0x80 or
  // more from being sign-extended into the high half.
  word = static_cast<uint16_t>(static_cast<uint8_t>(bytes[0]) | (static_cast<uint8_t>(bytes[1]) << 8));
  return true;
}

bool TArcReader::NextEntry(TArchive& entry) {
  if (Failed()) return false;
  // The archive ends where its last volume does; a used-up volume before it
  // goes on in the next one.
  while (remaining_ <= 0) {
    if (last_) return false;
    if (!NextVolume()) return Fail(kDamaged, folder_ + baseName_);
  }
  // Archives without a title record use the old, shorter header, so the title decides both its
  // size and its decoding.
  const int headerSize = hasTitle_ ? kHeaderSize : kOldHeaderSize;
  QByteArray header(headerSize, '\0');
  if (!Read(header.data(), headerSize))
    return Fail(kDamaged, QStringLiteral("header cut short in ") + VolumeName());
  entry = ModuleArchive::DecodeHeader(header, !hasTitle_);
  if (entry.size < 0) return Fail(kDamaged, QStringLiteral("negative size in ") + VolumeName());
  const uint8_t noteType = ModuleArchive::NoteTypeOfKind(entry.Kind());
  // The first entry fixes the kind for the whole archive, and this must happen before NumberedName
  // uses it below.
  if (firstEntry_) {
    noteType_ = noteType;
    firstEntry_ = false;
  }
  if (entry.NameFollows()) {
    // The id holds the negated name length: -12 means 12 bytes follow. Widening before negating
    // avoids overflow at the smallest value.
    const qint64 length = -static_cast<qint64>(entry.id);
    if (length > kMaxNameBytes) return Fail(kDamaged, QStringLiteral("name too long in ") + VolumeName());
    QByteArray name(length, '\0');
    if (!Read(name.data(), length)) return Fail(kDamaged, VolumeName());
    entry.name = ModuleArchive::DecodeName(name, entry.flags).trimmed();
  } else {
    entry.name = ModuleArchive::NumberedName(noteType_, entry.id);
  }
  // ReadContent works from this copy, so the caller may change its own entry in between.
  entry_ = entry;
  entryPending_ = true;
  return true;
}

// Plain pieces are the file's bytes. Crushed pieces are one crush stream per
// file; a piece's expanded bytes need not be the piece's plain length (the
// codec holds bytes back), so the pieces are counted as the writer cut them:
// one per 4096 plain bytes.
bool TArcReader::ReadContent(const std::function<bool(QByteArrayView)>& sink) {
  if (!entryPending_) return false;
  entryPending_ = false;
  const TArchive& entry = entry_;
  const QString name = entry.name;
  uint16_t check = kCheckWordStart;
  // Rounds up: 5000 bytes make 2 pieces, the second of 904 bytes. An empty file has none, and only
  // its check word is read.
  const qint64 pieces = (static_cast<qint64>(entry.size) + kPieceSize - 1) / kPieceSize;
  qint64 produced = 0;
  std::vector<char> input(kPieceSize);
  std::vector<uint8_t> output;
  if (entry.Compressed()) {
    initExpandCrush(*expand_);
    // A crushed piece's length is a 16-bit word, so this buffer holds the longest possible piece.
    input.resize(0xFFFF);
    output.resize(kExpandedPieceLimit);
  }
  for (qint64 piece = 0; piece < pieces; ++piece) {
    const bool lastPiece = piece + 1 == pieces;
    QByteArrayView plain;
    if (entry.Compressed()) {
      uint16_t length = 0;
      if (!ReadWord(length) || !Read(input.data(), length)) return Fail(kDamaged, name);
      uint16_t inCount = length;
      uint16_t outCount = kExpandedPieceLimit;
      (void)expandCrush(reinterpret_cast<const uint8_t*>(input.data()), inCount, output.data(), outCount,
                        *expand_, lastPiece);
      if (expand_->Damaged) return Fail(kDamaged, name);
      // The codec replaces both counts with what it consumed and produced. Output that reaches the
      // limit or input left over means the piece did not fit.
      if (outCount >= kExpandedPieceLimit || inCount < length) {
        return Fail(QStringLiteral("ErrorRestoreCompressionOverflow"), name);
      }
      plain = QByteArrayView(output.data(), outCount);
    } else {
      const qint64 length = lastPiece ? entry.size - piece * kPieceSize : kPieceSize;
      if (!Read(input.data(), length)) return Fail(kDamaged, name);
      plain = QByteArrayView(input.data(), length);
    }
    produced += plain.size();
    // Tested before the sink is called, so the sink is not given more bytes than the header
    // announced.
    if (produced > entry.size) return Fail(kDamaged, name);
    check = crc(plain, check);
    // Pieces are handed on before the check word is known, so the caller must treat them as
    // provisional until ReadContent returns True.
    if (!sink(plain)) return Fail(QStringLiteral("ErrorUnableToRestoreBackup"), name);
  }
  // Catches a crushed file whose pieces all expanded but gave too few bytes in total.
  if (produced != entry.size) return Fail(kDamaged, name);
  uint16_t stored = 0;
  if (!ReadWord(stored)) return Fail(kDamaged, name);
  if (stored != check) return Fail(QStringLiteral("ErrorInvalidBackupCRC"), name);
  return true;
}

QString GetModuleTitle(const QString& path) {
  if (!ModuleArchive::IsFirstVolumeName(path)) return QString();
  QFile file(Platform::ResolvePath(path));
  if (!file.open(QIODevice::ReadOnly)) return QString();
  const QByteArray record = file.read(kTitleRecordSize);
  const QString plainName = QFileInfo(path).completeBaseName();
  if (record.isEmpty() || static_cast<uint8_t>(record[0]) != kTitleMarker) return plainName;
  // A length of zero is caught before TitleOfRecord, so that an empty title shows the file's name.
  // A record too short to hold the length byte goes on to TitleOfRecord.
  if (record.size() > kTitleLengthOffset && record[kTitleLengthOffset] == 0) return plainName;
  return ModuleArchive::TitleOfRecord(record).value_or(QString());
}
