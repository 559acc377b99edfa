// Feeds arbitrary catalogue files to the catalogue's loader: Bible.Ctl,
// Bible.Ext and Bible.Win, and what an interrupted save leaves beside them
// (the staged files and the commit mark). Loading may report damage and may
// raise SystemError for a Bible.Ext whose lines are no multiple of nine,
// but must never crash or read outside the files; whatever it loads must
// be a sound catalogue that saves and loads back unchanged.
//
// Input: byte 0 selects what an interrupted save left (bit 0 the commit
// mark, bit 1 a staged Bible.Ctl, bit 2 a staged Bible.Ext); bytes 1 and 2
// give the length of Bible.Ctl (little-endian, cut to what is there); the
// rest is Bible.Ext, whose first half is also Bible.Win. The staged files
// hold the first half of the file they stand for.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

#include "core/IoLib.h"
#include "core/QelTypes.h"
#include "fuzz/FuzzCheck.h"
#include "modules/BibleCtl.h"
#include "platform/Boxes.h"
#include "platform/Clipboard.h"

namespace {

using FuzzCheck::Require;

void Write(const QString& name, const QByteArray& bytes) {
  QFile file(name);
  Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  Require(file.write(bytes) == bytes.size());
}

QStringList Summary(TBibleCtl& catalogue) {
  QByteArray records;
  QStringList ext, summary;
  catalogue.FileSaveBibleControl(records, ext, summary);
  Require(records.size() == summary.size() * BibleCtlFormat::kRecordSize);
  Require(ext.size() == summary.size() * BibleCtlFormat::kExtLinesPerEntry);
  return summary;
}

// What every loaded catalogue must satisfy.
void RequireSound(TBibleCtl& catalogue) {
  Require(catalogue.EntryCount() >= 0 && catalogue.EntryCount() < catalogue.Capacity());
  Require(catalogue.Capacity() % 128 == 0);
  for (uint8_t type = 0; type < kNoteTypeCount; ++type) {
    for (int32_t p = 0; p < catalogue.ModuleTypeCount(type); ++p) {
      (void)catalogue.FindModuleType(type, p);
      if (catalogue.GetModuleHandle() >= 0) Require(catalogue.GetModuleNotePtr() == p);
    }
  }
  TModuleHandle handle = -1;
  while (catalogue.GetNextModuleHandle(handle)) {
    Require(handle >= 0 && handle < catalogue.EntryCount());
    (void)catalogue.GetModulePath();
    (void)catalogue.GetModuleIndexPath();
    (void)catalogue.GetModuleAlias();
  }
}

}  // namespace

int FuzzBibleCtl(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  static QTemporaryDir temp;
  static Platform::RecordingBoxes boxes;
  static Platform::MemoryClipboard clipboard;
  Platform::ScopedBoxSeam boxSeam(&boxes);
  Platform::ScopedClipboardSeam clipboardSeam(&clipboard);
  boxes.shown.clear();
  clipboard.text.clear();

  const QString dir = temp.path() + QStringLiteral("/User/");
  const QString again = temp.path() + QStringLiteral("/Again/");
  QDir(dir).removeRecursively();
  QDir(again).removeRecursively();
  QDir().mkpath(dir);
  QDir().mkpath(temp.path() + QStringLiteral("/Program"));
  HDPath = temp.path() + QStringLiteral("/Program/");
  UDPath = dir;
  SDPath.clear();
  CDPath.clear();

  const uint8_t flags = data[0];
  const size_t rest = size - 3;
  const size_t controlLength = std::min<size_t>(static_cast<size_t>(data[1] | (data[2] << 8)), rest);
  const QByteArray control(reinterpret_cast<const char*>(data) + 3, static_cast<qsizetype>(controlLength));
  const QByteArray ext(reinterpret_cast<const char*>(data) + 3 + controlLength,
                       static_cast<qsizetype>(rest - controlLength));
  Write(dir + QStringLiteral("Bible.Ctl"), control);
  Write(dir + QStringLiteral("Bible.Ext"), ext);
  Write(dir + QStringLiteral("Bible.Win"), ext.left(ext.size() / 2));
  if (flags & 1) Write(dir + QStringLiteral("Bible.$$$"), QByteArray());
  if (flags & 2) Write(dir + QStringLiteral("Bible.Ctl.$$$"), control.left(control.size() / 2));
  if (flags & 4) Write(dir + QStringLiteral("Bible.Ext.$$$"), ext.left(ext.size() / 2));

  TBibleCtl catalogue;
  try {
    catalogue.FileLoad(dir);
  } catch (const SystemError&) {
    return 0;  // Bible.Ext Corrupted: the start stops, the files are gone
  }
  RequireSound(catalogue);
  const QStringList summary = Summary(catalogue);

  // Whatever was loaded saves and loads back as it was.
  UDPath = again;
  catalogue.SetDirty();
  Require(catalogue.FileSave(again));
  TBibleCtl reloaded;
  reloaded.FileLoad(again);
  RequireSound(reloaded);
  Require(Summary(reloaded) == summary);
  return 0;
}

#ifdef QEL_FUZZER_MAIN
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzBibleCtl(data, size);
}
#endif
