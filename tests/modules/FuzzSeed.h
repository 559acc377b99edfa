#pragma once
// Seeds of the fuzz targets that read a leading byte and then UTF-16 text.

#include <QByteArray>
#include <QString>

namespace TestSupport {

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
