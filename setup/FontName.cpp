/*
 * Finds one name record in a font file by following the file's own offsets: the table directory
 * leads to the name table, whose records lead to the text. Each step seeks to a place and reads
 * just the bytes it needs. A seek that fails or a read that comes up short ends the search with an
 * empty name.
 */
#include "setup/FontName.h"

#include <QFile>
#include <QtEndian>

namespace {

constexpr qint64 kTableCountOffset = 4;
constexpr qint64 kDirectoryOffset = 12;
constexpr qint64 kDirectoryRecordSize = 16;
constexpr qint64 kNameHeaderSize = 6;
constexpr qint64 kNameRecordSize = 12;
constexpr quint16 kPlatformWindows = 3;
constexpr quint16 kLanguageUsEnglish = 0x0409;
constexpr quint16 kFullFontName = 4;

bool ReadAt(QFile& file, qint64 offset, qint64 size, QByteArray& bytes) {
  if (!file.seek(offset)) return false;
  bytes = file.read(size);
  return bytes.size() == size;
}

quint16 Word(const QByteArray& bytes, int at) {
  return qFromBigEndian<quint16>(bytes.constData() + at);
}
quint32 Long(const QByteArray& bytes, int at) {
  return qFromBigEndian<quint32>(bytes.constData() + at);
}

}  // namespace

QString GetTrueTypeFontName(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QByteArray bytes;
  if (!ReadAt(file, kTableCountOffset, 2, bytes)) return {};
  const quint16 tables = Word(bytes, 0);
  // A table offset is an unsigned 32-bit number, so -1 in 64 bits cannot be mistaken for one.
  qint64 nameTable = -1;
  for (quint16 i = 0; i < tables; ++i) {
    // Record 2, for instance, starts at 12 + 2 * 16 = 44.
    if (!ReadAt(file, kDirectoryOffset + i * kDirectoryRecordSize, kDirectoryRecordSize, bytes)) return {};
    if (bytes.left(4) == "name") {
      nameTable = Long(bytes, 8);
      break;
    }
  }
  if (nameTable < 0 || !ReadAt(file, nameTable, kNameHeaderSize, bytes)) return {};
  const quint16 records = Word(bytes, 2);
  const qint64 storage = nameTable + Word(bytes, 4);
  for (quint16 i = 0; i < records; ++i) {
    if (!ReadAt(file, nameTable + kNameHeaderSize + i * kNameRecordSize, kNameRecordSize, bytes)) return {};
    if (Word(bytes, 0) != kPlatformWindows || Word(bytes, 4) != kLanguageUsEnglish ||
        Word(bytes, 6) != kFullFontName) {
      continue;
    }
    const quint16 length = Word(bytes, 8);
    QByteArray text;
    if (!ReadAt(file, storage + Word(bytes, 10), length, text)) return {};
    QString name;
    // Two bytes make one UTF-16 unit; an odd last byte is dropped.
    for (int at = 0; at + 1 < text.size(); at += 2) name.append(QChar(Word(text, at)));
    return name;
  }
  return {};
}
