#pragma once
// Writes a module archive (ModuleArchive.h): files in, volumes out. The
// volumes go into one folder as B.101, B.102 ..., the last renamed into the
// 800s when the archive is finished; a header never spans two volumes,
// piece bytes may. Pieces are plain or crushed (one crush stream per file).
//
// Headless: when the target disk is nearly full the writer asks through the
// prompt of its options for a blank disk; a refusal discards the rest of
// the run. Failures leave a message name and detail for the caller.
// Not thread-safe; one writer per archive.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

#include "install/ModuleArchive.h"

struct TCrushState;

struct TArcWriterOptions {
  int32_t volumeSize = ModuleArchiveFormat::kDiskVolumeSize;
  bool compress = false;
  bool developerMark = false;  // flag 0x2000 on every entry
  // Free bytes of the disk that holds the folder (tests stand in a small
  // disk); by default the file system's answer.
  std::function<int64_t(const QString& folder)> freeSpace;
  // Asked when the disk has less than 32 KB free before a volume: True
  // (a blank disk is in) looks again, False gives up the rest of the run.
  std::function<bool()> blankDisk;
};

class TArcWriter {
 public:
  // The archive `baseName` in `folder`, with `title` in its title record.
  TArcWriter(const QString& folder, const QString& baseName, const QString& title,
             TArcWriterOptions options = {});
  ~TArcWriter();
  TArcWriter(const TArcWriter&) = delete;
  TArcWriter& operator=(const TArcWriter&) = delete;

  // Deletes the old volumes of the archive in the folder (ArcInit).
  void Begin();
  // Stores the file `path` under its own name (ArcHeader and ArcCopy).
  // `noteType` gives the entry's kind; `subIndex` the low byte of the flags.
  // False when the name cannot be stored (a note-file number above 99997, a
  // name of more than 64 bytes), the file cannot be read, or a volume
  // cannot be written.
  [[nodiscard]] bool Add(const QString& path, uint8_t noteType, uint8_t subIndex = 0);
  // Closes the last volume and renames it into the 800s (ArcEnd). False
  // when nothing was written or the rename failed.
  [[nodiscard]] bool End();

  // The user refused a blank disk: the rest of the run was discarded.
  bool Aborted() const { return aborted_; }
  // The volumes written, full names, in order (the last as renamed).
  QStringList Volumes() const { return volumes_; }
  // The message file's name of a failure ("ErrorUnableToRestoreBackup" for a
  // file that cannot be read, "ErrorBackupCompressionOverflow", ...), empty
  // when there was none, and what it is about.
  QString ErrorMessage() const { return errorMessage_; }
  QString ErrorDetail() const { return errorDetail_; }

 private:
  bool CloseVolume();
  bool OpenVolume();
  bool Write(const char* bytes, qint64 count, bool splittable);
  bool Fail(const QString& message, const QString& detail);

  QString folder_;
  QString baseName_;
  QString title_;
  TArcWriterOptions options_;
  QFile volume_;
  int volumeNumber_ = 0;
  int64_t written_ = 0;
  int64_t capacity_ = 0;
  bool titlePending_ = true;
  bool aborted_ = false;
  QStringList volumes_;
  std::unique_ptr<TCrushState> crush_;
  QString errorMessage_, errorDetail_;
};
