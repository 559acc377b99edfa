/*
 * Converts between the byte records of a module archive and their in-memory form, with no file
 * access and no shared state. Writing runs from MakeEntry, which chooses the id form and the
 * flags, through EncodeHeader to StoredName for an entry with a negative id. Reading runs from
 * TitleOfRecord, whose nullopt marks the older layout, through DecodeHeader to DecodeName or
 * NumberedName, depending on the sign of the id. The remaining functions map kinds and volume
 * names and judge names before a restore.
 */
#include "install/ModuleArchive.h"

#include <QtEndian>

#include "core/QelTypes.h"
#include "modules/BibleCtl.h"

using namespace ModuleArchiveFormat;

namespace ModuleArchive {

namespace {

// Bytes of `bytes` from `offset`, zeros where it is too short.
QByteArray Slice(QByteArrayView bytes, int offset, int count) {
  QByteArray out(count, '\0');
  for (int i = 0; i < count && offset + i < bytes.size(); ++i) out[i] = bytes[offset + i];
  return out;
}

template <typename T>
T Little(QByteArrayView bytes, int offset) {
  // The slice is always sizeof(T) bytes long, so a truncated header never causes a read past its
  // end.
  const QByteArray raw = Slice(bytes, offset, sizeof(T));
  return qFromLittleEndian<T>(raw.constData());
}

template <typename T>
void PutLittle(QByteArray& bytes, int offset, T value) {
  // Nothing checks the room here: the caller must have sized the buffer for offset plus sizeof(T),
  // as EncodeHeader does.
  qToLittleEndian<T>(value, bytes.data() + offset);
}

// The length of the last UTF-8 sequence's complete part: a lead byte whose
// sequence runs past the end is cut off with its continuation bytes.
qsizetype CompleteUtf8Length(QByteArrayView bytes) {
  // Steps back over at most three continuation bytes to the byte before them. For 41 E2 82 it
  // finds E2 with one continuation byte where two are needed, and returns 1, so only the 41 is
  // kept.
  qsizetype lead = bytes.size();
  int continuation = 0;
  while (lead > 0 && continuation < 3 && (static_cast<uint8_t>(bytes[lead - 1]) & 0xC0) == 0x80) {
    --lead;
    ++continuation;
  }
  // Nothing but continuation bytes: there is no lead byte to judge, so the length is left as it
  // is.
  if (lead == 0) return bytes.size();
  const auto first = static_cast<uint8_t>(bytes[lead - 1]);
  const int needed = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : first >= 0xC0 ? 1 : 0;
  return needed > continuation ? lead - 1 : bytes.size();
}

}  // namespace

QByteArray TitleRecord(const QString& title) {
  const QByteArray text = title.toUtf8().left(kTitleTextLimit);
  QByteArray record(kTitleRecordSize, '\0');
  record[kTitleMarkerOffset] = static_cast<char>(kTitleMarker);
  record[kTitleLengthOffset] = static_cast<char>(text.size());
  // Replaces as many bytes as it inserts, so the record keeps its fixed size and the zeros after
  // the text.
  record.replace(kTitleTextOffset, text.size(), text);
  return record;
}

std::optional<QString> TitleOfRecord(QByteArrayView record) {
  if (record.size() < kTitleRecordSize || static_cast<uint8_t>(record[kTitleMarkerOffset]) != kTitleMarker) {
    return std::nullopt;
  }
  const int length = static_cast<uint8_t>(record[kTitleLengthOffset]);
  if (length < 1 || length > kTitleTextLimit) return QString();
  const QByteArrayView text = record.sliced(kTitleTextOffset, length);
  return QString::fromUtf8(text.first(CompleteUtf8Length(text)));
}

QByteArray EncodeHeader(const TArchive& entry) {
  QByteArray bytes(kHeaderSize, '\0');
  PutLittle<int32_t>(bytes, kIdOffset, entry.id);
  PutLittle<uint16_t>(bytes, kFlagsOffset, entry.flags);
  PutLittle<uint32_t>(bytes, kDateTimeOffset, entry.dateTime);
  PutLittle<int32_t>(bytes, kSizeOffset, entry.size);
  return bytes;
}

TArchive DecodeHeader(QByteArrayView bytes, bool oldLayout) {
  TArchive entry;
  if (oldLayout) {
    // Read as int16 so that the sign survives the widening: the bytes F4 FF become -12, a name of
    // twelve bytes, not 65524.
    entry.id = Little<int16_t>(bytes, kIdOffset);
    entry.flags = Little<uint16_t>(bytes, kOldFlagsOffset);
    entry.dateTime = Little<uint32_t>(bytes, kOldDateTimeOffset);
    entry.size = Little<int32_t>(bytes, kOldSizeOffset);
  } else {
    entry.id = Little<int32_t>(bytes, kIdOffset);
    entry.flags = Little<uint16_t>(bytes, kFlagsOffset);
    entry.dateTime = Little<uint32_t>(bytes, kDateTimeOffset);
    entry.size = Little<int32_t>(bytes, kSizeOffset);
  }
  return entry;
}

int NoteFileNumber(const QString& name) {
  if (name.size() != 6 || !QStringLiteral("GHTNghtn").contains(name[0])) return -1;
  int number = 0;
  for (int i = 1; i < 6; ++i) {
    const QChar c = name[i];
    if (c < u'0' || c > u'9') return -1;
    number = number * 10 + (c.unicode() - u'0');
  }
  return number;
}

std::optional<TArchive> MakeEntry(const QString& name, uint8_t kind, uint8_t subIndex, bool compressed,
                                  bool developerMark) {
  TArchive entry;
  entry.name = name.trimmed();
  // Kind 3 with sub index 5 gives 0x0305; the compressed bit makes it 0x1305.
  entry.flags = static_cast<uint16_t>((kind << kKindShift) & kKindMask) | subIndex;
  if (compressed) entry.flags |= kCompressedFlag;
  if (developerMark) entry.flags |= kDeveloperFlag;
  // Folder content never takes the number form, so a file called "t00000" in a compiled module
  // keeps its name in the archive.
  const int number = kind == akFolder ? -1 : NoteFileNumber(entry.name);
  if (number >= 0) {
    if (number > kMaxNoteFileId) return std::nullopt;
    entry.id = number;
    return entry;
  }
  const QByteArray stored = entry.name.toUtf8();
  if (stored.isEmpty() || stored.size() > kMaxNameBytes) return std::nullopt;
  // UTF-8 bytes and UTF-16 units are equal in number only for pure ASCII; "é" is one unit but two
  // bytes.
  if (stored.size() != entry.name.size()) entry.flags |= kWideNameFlag;
  // The negative id doubles as the length of the name: "Bible.Ini" gets -9.
  entry.id = -static_cast<int32_t>(stored.size());
  return entry;
}

QByteArray StoredName(const TArchive& entry) {
  return entry.name.toUtf8();
}

QString DecodeName(QByteArrayView bytes, uint16_t flags) {
  return (flags & kWideNameFlag) != 0 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

QString NumberedName(uint8_t noteType, int32_t id) {
  return GetModuleSuffix(noteType) + QStringLiteral("%1").arg(id, 5, 10, QLatin1Char('0'));
}

bool IsSafeEntryName(const QString& name) {
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
  for (const QChar c : name) {
    if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
  }
  return true;
}

uint8_t KindOfNoteType(uint8_t noteType) {
  if (noteType == NTS) return akNotes;
  if (noteType == VSN) return akFolder;
  return noteType;
}

uint8_t NoteTypeOfKind(uint8_t kind) {
  switch (kind) {
    case akGreek:
      return GRK;
    case akHebrew:
      return HEB;
    case akTopics:
      return TPC;
    case akNotes:
      return NTS;
    case akFolder:
      return VSN;
    case akImages:
      return IMG;
    default:
      return ntUndefined;
  }
}

QString VolumeExtension(int volume, bool last) {
  QString extension = QString::number(kFirstVolumeExtension - 1 + volume);
  if (last) extension[0] = QLatin1Char('8');
  return extension;
}

bool IsFirstVolumeName(const QString& fileName) {
  return fileName.endsWith(QLatin1String(".101")) || fileName.endsWith(QLatin1String(".801"));
}

}  // namespace ModuleArchive
