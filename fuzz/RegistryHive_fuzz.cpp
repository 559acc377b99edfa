// Feeds arbitrary bytes to the registry store's file reader, and arbitrary
// names and values through its writer: reading must never crash, what is
// read must write back and read again unchanged, and every written name and
// value must read back exactly.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "fuzz/FuzzCheck.h"
#include "platform/Registry.h"

namespace {

using FuzzCheck::Require;

}  // namespace

int FuzzRegistryHive(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

  // A hive file as found on disk.
  const Platform::RegistryHive read = Platform::RegistryHive::Parse(bytes);
  const QByteArray written = read.Serialize();
  Require(Platform::RegistryHive::Parse(written).Serialize() == written);

  // The same bytes as a key, names and values: "key\0name\0value\0name...".
  const QStringList parts = QString::fromUtf8(bytes).split(QChar(u'\0'));
  Platform::RegistryHive hive;
  const QString key = parts.value(0);
  for (qsizetype i = 1; i + 1 < parts.size(); i += 2) {
    if (!hive.Write(key, parts[i], parts[i + 1])) return 0;  // a key with a line break
  }
  const Platform::RegistryHive back = Platform::RegistryHive::Parse(hive.Serialize());
  for (qsizetype i = 1; i + 1 < parts.size(); i += 2) {
    // A later value of the same name (any case) replaces an earlier one.
    QString expected;
    for (qsizetype j = 1; j + 1 < parts.size(); j += 2) {
      if (parts[j].compare(parts[i], Qt::CaseInsensitive) == 0) expected = parts[j + 1];
    }
    Require(back.Read(key, parts[i]) == expected);
  }
  return 0;
}

#ifdef QEL_FUZZER_MAIN
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzRegistryHive(data, size);
}
#endif
