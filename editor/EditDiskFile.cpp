/*
 * Tells whether a file on disk still holds the bytes an editor knows, at the lowest cost.
 * OutlineOf asks only for size and time, and DigestOf reads the whole file when a stamp is taken
 * or when the time moved but the size did not.
 */
#include "editor/EditDiskFile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace {

QByteArray DigestOf(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray();
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!hash.addData(&file)) return QByteArray();
  return hash.result();
}

// Size and time only, without reading the bytes.
TDiskFileStamp OutlineOf(const QString& path) {
  TDiskFileStamp stamp;
  const QFileInfo info(path);
  if (!info.isFile()) return stamp;
  stamp.exists = true;
  stamp.size = info.size();
  stamp.modified = info.lastModified().toMSecsSinceEpoch();
  return stamp;
}

}  // namespace

TDiskFileStamp TakeDiskFileStamp(const QString& path) {
  TDiskFileStamp stamp = OutlineOf(path);
  if (stamp.exists) stamp.digest = DigestOf(path);
  return stamp;
}

TDiskFileChange CompareDiskFile(TDiskFileStamp& known, const QString& path) {
  const TDiskFileStamp outline = OutlineOf(path);
  if (!outline.exists) return known.exists ? TDiskFileChange::Gone : TDiskFileChange::None;
  if (!known.exists) return TDiskFileChange::Changed;
  if (outline.size == known.size && outline.modified == known.modified) return TDiskFileChange::None;
  // Another size already proves other bytes, so nothing is read.
  if (outline.size != known.size) return TDiskFileChange::Changed;
  const QByteArray digest = DigestOf(path);
  // An empty digest means a failed read, not an empty file, so it counts as a change even when
  // both are empty.
  if (digest.isEmpty() || known.digest.isEmpty() || digest != known.digest) return TDiskFileChange::Changed;
  // Without the new time, every later call would read the file again.
  known.modified = outline.modified;
  return TDiskFileChange::None;
}
