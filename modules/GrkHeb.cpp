#include "modules/GrkHeb.h"

bool IsUnicodeHebrew(QChar ch) {
  const char16_t c = ch.unicode();
  return (c >= 0x0591 && c <= 0x05F4) || c == 0xFB2A || c == 0xFB2B;
}
