#pragma once
// Seeds of the fuzz targets that read a leading byte and then text.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace TestSupport {

// The lead byte, then the text's bytes as they stand.
inline QByteArray ByteSeed(char lead, QByteArrayView text) {
  return QByteArray(1, lead) + text.toByteArray();
}

// The lead byte, then each character of the text low byte first.
inline QByteArray Utf16Seed(char lead, const QString& text) {
  QByteArray bytes(1, lead);
  for (QChar ch : text) {
    bytes += static_cast<char>(ch.unicode() & 0xFF);
    bytes += static_cast<char>(ch.unicode() >> 8);
  }
  return bytes;
}

}  // namespace TestSupport
