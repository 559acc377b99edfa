// Arbitrary bytes as the first note file of a topics note set (notes 0 to
// 49). Every note of it is read through the note buffer and through note
// access, then one note (chosen by byte 0) is written and the file flushed
// and read back: nothing may crash or read outside its lines; a file that
// loads must take the write and flush, and the note must be saved and read
// back; a file that does not load must refuse the write and stay as it was.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>

#include "core/WinSys.h"
#include "fuzz/FuzzCheck.h"
#include "modules/DLLCalls.h"
#include "modules/DLLNotes.h"
#include "platform/Boxes.h"
#include "platform/Clipboard.h"
#include "tests/support/FakeNoteCatalogue.h"

namespace {

using FuzzCheck::Require;

struct TFuzzNoteSet {
  TFuzzNoteSet() {
    root = dir.path() + QLatin1Char('/');
    TNoteModule module;
    module.noteType = TPC;
    module.notePtr = 0;
    module.abbreviation = QStringLiteral("Fuzz");
    module.path = root + QStringLiteral("Fuzz");
    module.indexPath = root + QStringLiteral("Fuzz.Map");
    module.noteControlPath = root + QStringLiteral("Fuzz00/");
    catalogue.modules.push_back(module);
    QDir(root).mkpath(QStringLiteral("Fuzz00"));
  }
  QString FileName() const { return root + QStringLiteral("Fuzz00/t00000"); }

  QTemporaryDir dir;
  QString root;
  TestSupport::FakeNoteCatalogue catalogue;
  Platform::RecordingBoxes boxes;
  Platform::MemoryClipboard clipboard;
};

}  // namespace

int FuzzNoteFile(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static TFuzzNoteSet set;
  set.boxes.shown.clear();
  set.clipboard.text.clear();
  const Platform::ScopedBoxSeam boxSeam(&set.boxes);
  const Platform::ScopedClipboardSeam clipboardSeam(&set.clipboard);
  const TestSupport::ScopedNoteCatalogue catalogueScope(&set.catalogue);
  InitialDLLNotes();

  QFile file(set.FileName());
  Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
  file.close();

  QStringList lines;
  QString stamp;
  // A file that cannot be read as text (a broken byte-order mark, say) is
  // reported and never written over.
  const QByteArray original(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
  const bool loadable = NoteTextRead(TPC, 0, 0, lines, stamp);
  for (int32_t n = 0; n < 50; ++n) {
    Require(NoteTextRead(TPC, 0, n, lines, stamp) == loadable);
    if (NoteOpen(TPC, 0, n, stamp)) {
      QString line;
      for (int guard = 0; NoteGet(line, true); ++guard) Require(guard < 1 << 20 && !line.isEmpty());
    }
  }

  const int32_t chosen = data[0] % 50;
  const QString text = QStringLiteral("fuzz line");
  QStringList written{text};
  if (!loadable) {
    Require(!NoteTextWrite(TPC, 0, chosen, written, QStringLiteral("Fuzz"), false, true));
    QFile again(set.FileName());
    Require(again.open(QIODevice::ReadOnly) && again.readAll() == original);
    InitialDLLNotes();
    return 0;
  }
  Require(NoteTextWrite(TPC, 0, chosen, written, QStringLiteral("Fuzz"), (data[0] & 0x80) != 0, true));
  // The text is on disk; and where the file holds the note once (damaged
  // files may hold a key twice), a fresh read finds it there.
  const QStringList saved = NoteBuffer().lines;
  NoteTextReset();
  Require(saved.contains(QLatin1Char(' ') + text));
  const QString key = QString::number(chosen + 100000).mid(1);
  const auto headers = std::count_if(saved.begin(), saved.end(), [&](const QString& line) {
    QString copy = line;
    return IsHeader(copy) && GetHeader(line) == key;
  });
  Require(NoteTextRead(TPC, 0, chosen, lines, stamp));
  if (headers == 1) Require(lines.contains(text));

  QStringList none;
  Require(NoteTextWrite(TPC, 0, chosen, none, QString(), false, true));
  NoteTextReset();
  InitialDLLNotes();
  return 0;
}

#ifdef QEL_FUZZER_MAIN
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzNoteFile(data, size);
}
#endif
