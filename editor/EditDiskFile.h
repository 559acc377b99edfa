#pragma once
// What an editor knows of the file it edits as the file stands on disk, so
// that a change another program made while the file was open is noticed:
// whether it is there, its size and time of last change, and a digest of
// its bytes, taken when the editor loaded or saved it.
//
// The bytes decide: a file whose time moved but whose bytes are those the
// editor knows (touched, or copied back unchanged) has not changed, and the
// stamp simply takes its new time. A file that could not be read has no
// digest, and then size and time alone decide. QtCore only; any thread.

#include <QByteArray>
#include <QString>
#include <cstdint>

struct TDiskFileStamp {
  bool exists = false;
  int64_t size = -1;
  int64_t modified = 0;  // milliseconds since the epoch, UTC
  QByteArray digest;     // of the bytes; empty when they could not be read
};

// The file as it stands now.
TDiskFileStamp TakeDiskFileStamp(const QString& path);

enum class TDiskFileChange : uint8_t {
  None,     // as known (or only its time moved)
  Changed,  // other bytes, or there again after it was gone
  Gone,     // deleted or moved away
};

// How the file stands against `known`. Only size and time are looked at
// until one of them moved; then the bytes are read. `known` takes the time
// of a file whose bytes did not change; any other answer leaves it as it
// was, for the caller to take the new stamp once it has dealt with the
// change.
TDiskFileChange CompareDiskFile(TDiskFileStamp& known, const QString& path);
