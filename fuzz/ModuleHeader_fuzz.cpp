// Arbitrary bytes as a module's Version.Dat, Version.Ext and TextOpt.Dat.
// Loading must never crash or read outside a file, whatever the bytes; a
// header or cache that loads must save and load again to the same record.
// Byte 0 chooses whether the first and last parts are stretched to the
// lengths the readers take whole (so that the decoders are reached), bytes
// 1 to 4 give the lengths of the first two parts, the rest is the files.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

#include "core/QelTypes.h"
#include "core/WinSys.h"
#include "fuzz/FuzzCheck.h"
#include "modules/BibleDat.h"
#include "modules/TextOpt.h"
#include "modules/TextOptFormat.h"
#include "modules/VersionFormat.h"
#include "platform/Boxes.h"
#include "platform/Clipboard.h"

namespace {

using FuzzCheck::Require;

bool WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The bytes repeated (or cut) to exactly `size` bytes; zeros when empty.
QByteArray Stretch(const QByteArray& bytes, int size) {
  if (bytes.isEmpty()) return QByteArray(size, '\0');
  QByteArray result;
  result.reserve(size);
  while (result.size() < size) result += bytes;
  result.truncate(size);
  return result;
}

struct TFuzzFolders {
  TFuzzFolders() {
    for (const char* name : {"in", "saved", "again"}) QDir(root.path()).mkpath(QString::fromLatin1(name));
  }
  QString Folder(const char* name) const {
    return root.path() + QLatin1Char('/') + QString::fromLatin1(name) + QLatin1Char('/');
  }

  QTemporaryDir root;
  Platform::RecordingBoxes boxes;
  Platform::MemoryClipboard clipboard;
};

}  // namespace

int FuzzModuleHeaderFiles(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  static TFuzzFolders folders;
  folders.boxes.shown.clear();
  folders.clipboard.text.clear();
  const Platform::ScopedBoxSeam boxSeam(&folders.boxes);
  const Platform::ScopedClipboardSeam clipboardSeam(&folders.clipboard);
  // A damaged header asks for a rebuilt catalogue; the flags are program
  // state, so they are put back.
  const bool reconfigure = ReconfigureAtShutdown;
  const QString obsolete = ObsoleteVersionDirectories;

  const uint8_t mode = data[0];
  const QByteArray rest(reinterpret_cast<const char*>(data + 5), static_cast<qsizetype>(size - 5));
  const qsizetype datLength = (data[1] | data[2] << 8) % (rest.size() + 1);
  const qsizetype extLength = (data[3] | data[4] << 8) % (rest.size() - datLength + 1);
  QByteArray dat = rest.left(datLength);
  const QByteArray ext = rest.mid(datLength, extLength);
  QByteArray cache = rest.mid(datLength + extLength);
  if (mode & 1)
    dat = Stretch(dat, (mode & 2) ? VersionFormat::kVersionStdSize : VersionFormat::kVersionStdShortSize);
  if (mode & 4)
    cache = Stretch(cache, (mode & 8) ? TextOptFormat::kUnicodeFileSize : TextOptFormat::kShortFileSize);

  const QString in = folders.Folder("in");
  const QString saved = folders.Folder("saved");
  const QString again = folders.Folder("again");
  Require(WriteAll(in + QStringLiteral("Version.Dat"), dat));
  Require(WriteAll(in + QStringLiteral("Version.Ext"), ext));
  Require(WriteAll(in + QStringLiteral("TextOpt.Dat"), cache));

  TDBControl header;
  if (header.VersionLoad(in, in)) {
    for (int slot = VersionFormat::kFirstHotSlot; slot <= VersionFormat::kLastHotSlot; ++slot) {
      (void)header.GetHotTokens(slot);
    }
    for (int slot = 0; slot < VersionFormat::kHotTokenCaseSlots; ++slot) (void)header.GetHotTokensCase(slot);
    (void)header.GetCategoriesStr();
    Require(header.VersionSave(saved));
    TDBControl reloaded;
    Require(reloaded.VersionLoad(saved, saved));
    Require(reloaded.VersionSave(again));
    Require(ReadAll(saved + QStringLiteral("Version.Dat")) == ReadAll(again + QStringLiteral("Version.Dat")));
  }

  TTextOpt tokens;
  if (tokens.LoadCache(in)) {
    uint8_t caseByte = 0;
    QString text;
    for (int32_t s = TextOptFormat::kFirstSlot; s <= tokens.LastCode; ++s) {
      (void)tokens.FindCacheToken(tokens.Slot(s).tokenNumber, caseByte, text);
    }
    (void)tokens.FindCacheToken(-1, caseByte, text);
    Require(tokens.SaveCache(saved));
    TTextOpt reloaded;
    Require(reloaded.LoadCache(saved));
    Require(reloaded.LastCode == tokens.LastCode);
    for (int32_t s = TextOptFormat::kFirstSlot; s <= tokens.LastCode; ++s) {
      Require(reloaded.Slot(s).tokenNumber == tokens.Slot(s).tokenNumber);
      Require(reloaded.Slot(s).caseByte == tokens.Slot(s).caseByte);
    }
  }
  ReconfigureAtShutdown = reconfigure;
  ObsoleteVersionDirectories = obsolete;
  return 0;
}

#ifdef QEL_FUZZER_MAIN
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzModuleHeaderFiles(data, size);
}
#endif
