#pragma once
// Reads a module archive (ModuleArchive.h) entry by entry across its
// volumes: the title record of the first volume, each entry's header and
// name, and its content piece by piece (plain or crushed), checked against
// the check word that follows it.
//
// The reader only reads; where the content goes is its caller's choice
// (ArcRestore.h restores into folders). Nothing is shown: a missing next
// volume is asked through the prompt given to the constructor, and every
// failure leaves a message name (from the message file) and a detail for the
// caller to report. Not thread-safe; one reader per archive.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "install/ModuleArchive.h"

struct TExpandState;

class TArcReader {
 public:
  // Asked when the next volume of the archive is in neither of its names
  // (the next disk is not in the drive): True looks again, False gives up.
  // Without a prompt the reader gives up at once.
  using TNextVolumePrompt = std::function<bool(const QString& volumeName)>;

  // Told each volume's local path as it is opened, so that a dialog can show
  // which disk is being read.
  using TVolumeOpened = std::function<void(const QString& volume)>;

  explicit TArcReader(TNextVolumePrompt prompt = {});
  ~TArcReader();
  TArcReader(const TArcReader&) = delete;
  TArcReader& operator=(const TArcReader&) = delete;

  // Opens the archive whose first volume is `firstVolume` (B.101 or B.801)
  // and reads its title record. False when the volume cannot be opened.
  [[nodiscard]] bool Open(const QString& firstVolume);

  void TellVolumeOpened(TVolumeOpened opened) { opened_ = std::move(opened); }

  // The archive's base name (the first volume's name without extension).
  QString BaseName() const { return baseName_; }
  // The first volume starts with a title record (else headers have 12 bytes).
  bool HasTitle() const { return hasTitle_; }
  QString Title() const { return title_; }

  // Reads the next entry's header and name into `entry`. False at the end of
  // the archive (Failed() false) or when the archive is damaged (Failed()
  // true). A numbered entry is named after `noteType`'s note-file letter;
  // the first entry's kind decides it when `noteType` is ntUndefined.
  [[nodiscard]] bool NextEntry(TArchive& entry);

  // Reads the content of the entry NextEntry returned, handing it on in
  // pieces to `sink` (which returns False when it cannot take them), and
  // checks the check word. False when the archive is damaged, a volume is
  // missing, a piece expands beyond its limit, the sink refuses or the
  // check word differs.
  [[nodiscard]] bool ReadContent(const std::function<bool(QByteArrayView)>& sink);

  // The kind (TNoteType) of the archive, from its first entry.
  uint8_t NoteType() const { return noteType_; }
  // The current volume's full name.
  QString VolumeName() const { return volume_.fileName(); }
  // Every volume opened so far, first to current (local paths).
  QStringList VolumesRead() const { return volumesRead_; }

  bool Failed() const { return !errorMessage_.isEmpty(); }
  // The message file's name of the failure ("ErrorDamagedBackupArchive",
  // "ErrorInvalidBackupCRC", "ErrorRestoreCompressionOverflow") and what it
  // is about.
  QString ErrorMessage() const { return errorMessage_; }
  QString ErrorDetail() const { return errorDetail_; }

 private:
  bool OpenVolume(int number);
  bool NextVolume();
  bool IsLastVolume() const { return last_; }
  // Reads exactly `count` bytes, moving on to the next volume where the
  // current one is used up.
  bool Read(char* out, qint64 count);
  bool ReadWord(uint16_t& word);
  bool Fail(const QString& message, const QString& detail);

  TNextVolumePrompt prompt_;
  TVolumeOpened opened_;
  QString folder_;  // with a trailing delimiter
  QString baseName_;
  QFile volume_;
  QStringList volumesRead_;
  int volumeNumber_ = 0;
  bool last_ = false;  // the current volume is the .8nn one
  qint64 remaining_ = 0;
  bool hasTitle_ = false;
  QString title_;
  uint8_t noteType_;
  bool firstEntry_ = true;
  TArchive entry_;
  bool entryPending_ = false;
  std::unique_ptr<TExpandState> expand_;
  QString errorMessage_, errorDetail_;
};

// The title a restore list shows for a file: empty unless it is a first
// volume (".101" or ".801") that opens; the title of its record; the file
// name without extension when it has no record or an empty title; empty for
// a record whose length is out of range.
QString GetModuleTitle(const QString& path);
