// The registry fuzz target's entry on a few seeds, so every test run
// exercises it.
#include <gtest/gtest.h>
#include <QByteArray>
#include <cstdint>

#include "tests/support/FuzzChecks.h"

int FuzzRegistryHive(const uint8_t* data, size_t size);

namespace {
// The bytes of a literal, inner zero bytes included.
template <size_t N>
QByteArray Bytes(const char (&text)[N]) {
  return QByteArray(text, N - 1);
}
}  // namespace

TEST(RegistryHiveFuzz, Seeds) {
  const TestSupport::FailedFuzzChecksFailTheTest failedChecksFailTheTest;
  const QByteArray seeds[] = {
      QByteArray(),
      QByteArray("[Software\\Qel]\nDisplayName=Qel\n\n[Software\\Qel\\Sub]\n"),
      QByteArray("no section\n=\n[]\n[[x]]\n\\=a\\\\=b\\n\r\n;c\n[a]b]\nk\n"),
      Bytes("\\Software\\Qel\0a=b\0c\\d\0[x\0;y\0A=B\0again\0\0empty"),
      Bytes("key\nwith break\0n\0v"),
      Bytes("\xff\xfe\x00[\xc3\x28]\n=\xe2\x82"),
      // An escaped zero byte inside a value; a key ending in blanks and '\'.
      Bytes("[k]\na=ee\\\0\1\n"),
      Bytes("dar\f\f\\\f\0e\0\0"),
  };
  for (const QByteArray& seed : seeds) {
    EXPECT_EQ(FuzzRegistryHive(reinterpret_cast<const uint8_t*>(seed.constData()),
                               static_cast<size_t>(seed.size())),
              0);
  }
}
