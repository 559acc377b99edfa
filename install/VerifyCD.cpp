/*
 * Proves a program medium unchanged, or prepares one, by a 16-bit value for each listed file.
 * Check and Lock share ComputeCRCForFile, which reads root_ for the file's place, leaves its
 * progress text in progress_ for the caller's error line and adds to sizeBlocks_. Check loads the
 * list, compares its length with the value file and then walks both side by side. Lock works in
 * the other direction: it deletes work files, writes the list, then computes and writes the
 * values. Both loops call the pump, through which the owner can set stop.
 */
#include "install/VerifyCD.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "core/Common.h"
#include "core/IoLib.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "core/WinSys.h"
#include "modules/BibleFil.h"
#include "modules/DLLCalls.h"
#include "platform/PathResolver.h"

namespace {

const QString kListFile = QStringLiteral("filechk.lst");
const QString kValueFile = QStringLiteral("filechk.crc");
// The CRC is carried from piece to piece, so this size has no effect on a file's value.
constexpr int kReadPiece = 8193;
// Check tests for more than this, so the 101st counted error ends it.
constexpr int kErrorLimit = 100;
constexpr int kBlockBytes = 2048;

// The name bytes the values are computed over: one byte per character in
// the system code page.
QByteArray NameBytes(const QString& name) {
  return UnicodeToSystemCodePage(name);
}

// The path lies inside the folder (both made absolute and clean, symbolic
// links resolved where they exist).
bool LiesInside(const QString& path, const QString& folder) {
  // A path that does not exist cannot be resolved, so it is only made absolute and cleaned.
  const QFileInfo info(path);
  const QString real = info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
  const QString base = QFileInfo(folder).canonicalFilePath();
  // The added "/" keeps "/media/cd2/a" from passing as inside "/media/cd", and the folder is not
  // inside itself. A folder that does not exist has an empty canonical path and holds nothing.
  return !base.isEmpty() && real.startsWith(base + QLatin1Char('/'));
}

// A file left on a medium by the tools that prepare it.
bool IsWorkFile(const QString& entry) {
  // These tests respect case, so the entry must already be lower case. The pieces below are sought
  // in the whole path: a folder named "recycled" makes every file under it a work file.
  if (entry.endsWith(QStringLiteral(".bak"))) return true;
  for (const char* piece : {"cdverify.bat", "_filechk.bat", "_cdromck.exe", "rename.log", "recycled"}) {
    if (entry.contains(QLatin1String(piece))) return true;
  }
  // A top-level file or folder whose name begins with a digit.
  return entry.size() > 1 && entry[1].isDigit();
}

}  // namespace

// Only the file name counts, so a match is skipped in whatever folder it lies.
bool SkipFile(const QString& path) {
  const QString name = QFileInfo(Platform::FromStoredPath(path)).fileName();
  for (const char* skipped : {"qel.ex_", "qelxp.ex_", "cdverify.exe", "common.801", "filechk.crc"}) {
    if (name.compare(QLatin1String(skipped), Qt::CaseInsensitive) == 0) return true;
  }
  if (WildStringCompareText(name, QStringLiteral("lang???.801")) == 0) return true;
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  // Only the last extension is cut off; a name without a dot is compared whole, so a plain
  // "install" is skipped too.
  return name.left(dot < 0 ? name.size() : dot).compare(QStringLiteral("Install"), Qt::CaseInsensitive) == 0;
}

bool IsIntegrityNameCharacter(QChar ch) {
  // The ranges are spelled out because QChar's own letter test would also accept accented letters.
  // A space or a hyphen fails.
  const char16_t c = ch.unicode();
  if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) return true;
  return QStringView(u"().:_~/").contains(ch);
}

QString MediumRootOf(const QString& mediumPath) {
  const QString folder = UnMakePath(mediumPath);
  const qsizetype slash = folder.lastIndexOf(PathDelimiter);
  return slash < 0 ? QString() : folder.left(slash + 1);
}

TMediumCheck::TMediumCheck(const QString& mediumPath, const TIntegrityTexts& texts, Callbacks callbacks)
    : mediumPath_(MakePath(mediumPath)),
      root_(MediumRootOf(mediumPath)),
      texts_(texts),
      callbacks_(std::move(callbacks)) {
  // Two bytes stand for one entry, so a value file of 10 bytes announces 5 entries; a missing or
  // empty one announces none.
  const int64_t length = FileLength(mediumPath_ + kValueFile);
  expected_ = length > 0 ? static_cast<int>(length / 2) : 0;
}

bool TMediumCheck::CanCheck() const {
  return File_Exists(mediumPath_ + kValueFile) && File_Exists(mediumPath_ + kListFile);
}

// Only counted errors decide the result of Check and its limit. Uncounted ones just add a line,
// without handing events on.
void TMediumCheck::Error(const QString& leadIn, const QString& subject, bool counted) {
  if (counted) ++errorCount_;
  if (callbacks_.errorLine) callbacks_.errorLine(leadIn + QLatin1Char(' ') + subject);
  if (counted) Pump();
}

void TMediumCheck::Pump() const {
  if (callbacks_.pump) callbacks_.pump();
}

QString TMediumCheck::FullPath(const QString& entry) const {
  return UnMakePath(root_) + entry;
}

uint16_t TMediumCheck::ComputeCRCForFile(const QString& rawEntry, int index) {
  const QString entry = rawEntry.trimmed();
  // Without a delimiter the index is -1, which leaves the folder part empty and makes the whole
  // entry the name.
  const qsizetype slash = entry.lastIndexOf(PathDelimiter);
  const QString folderPart = entry.left(slash + 1);
  const QString name = entry.mid(slash + 1);
  const QString fullPath = FullPath(entry);
  progress_ =
      QString::number(index) + QLatin1Char('/') + QString::number(expected_) + QLatin1Char(' ') + fullPath;
  if (callbacks_.status) callbacks_.status(progress_);
  if (IsUnicode(entry)) Error(texts_.badFile, progress_, false);

  // The name from the entry starts the CRC, not the spelling on disk, so a file found under
  // another case still gives the same value.
  uint16_t value = CrcRtn(NameBytes(name), 0xFFFF);
  for (const QChar ch : name) {
    if (!IsIntegrityNameCharacter(ch)) {
      Error(texts_.badFile, progress_, true);
      // One counted error per name is enough, however many characters are wrong.
      break;
    }
  }
  for (const QChar ch : folderPart) {
    if (ch.unicode() > 255 || !IsIntegrityNameCharacter(ch)) {
      Error(texts_.badFolder, progress_, true);
      break;
    }
  }
  const QString local = Platform::ResolvePath(fullPath);
  const int64_t length = FileLength(local);
  // Each file takes whole blocks: 2049 bytes give (2049 + 2047) / 2048 = 2, and an empty file
  // gives 0.
  if (length >= 0) sizeBlocks_ += (length + kBlockBytes - 1) / kBlockBytes;
  QFile file(local);
  if (QFileInfo(local).isFile() && file.open(QIODevice::ReadOnly)) {
    qint64 remaining = file.size();
    while (remaining > 0) {
      const QByteArray piece = file.read(std::min<qint64>(kReadPiece, remaining));
      // A read that fails or meets an early end returns nothing; without this the loop would never
      // finish.
      if (piece.isEmpty()) break;
      value = CrcRtn(piece, value);
      remaining -= piece.size();
    }
    return FixCRC(value);
  }
  Error(texts_.cannotOpen, progress_, true);
  // A value is returned even after a failure, so that Lock still writes two bytes for this entry
  // and the later ones stay aligned.
  return value;
}

bool TMediumCheck::Check() {
  entries_.clear();
  const QString listFile = mediumPath_ + kListFile;
  if (!LoadFromFileEx(entries_, listFile)) {
    Error(texts_.cannotOpen, listFile, false);
    if (callbacks_.status) callbacks_.status(texts_.failure);
    return false;
  }
  stop = false;
  errorCount_ = 0;
  // With unequal lengths the values could belong to other entries, so no file is compared. The
  // count is set by hand because this error is reported as uncounted.
  if (entries_.size() != expected_) {
    Error(texts_.mismatch, listFile, false);
    errorCount_ = 1;
    if (callbacks_.status) callbacks_.status(texts_.failure);
    return false;
  }
  QFile values(Platform::ResolvePath(mediumPath_ + kValueFile));
  if (!values.open(QIODevice::ReadOnly)) {
    Error(texts_.cannotOpen, mediumPath_ + kValueFile, false);
    if (callbacks_.status) callbacks_.status(texts_.failure);
    return false;
  }
  const QByteArray stored = values.readAll();
  values.close();
  // The entries are copied: the window may drop its state while events are
  // handed on.
  const QStringList entries = entries_;
  for (int i = 0; i < entries.size() && !stop; ++i) {
    // Every entry has its stored value, skipped or not, so the rest stay
    // aligned; past the end of the file a value reads 0.
    const qsizetype at = static_cast<qsizetype>(i) * 2;
    // Low byte first: the bytes 34 12 give 0x1234.
    const uint16_t expectedValue = at + 1 < stored.size()
                                       ? static_cast<uint16_t>(static_cast<uint8_t>(stored[at]) |
                                                               (static_cast<uint8_t>(stored[at + 1]) << 8))
                                       : 0;
    if (SkipFile(entries[i])) continue;
    // A file that cannot be opened has already counted once inside the call; it counts again here
    // unless the stored value is the bare CRC of its name.
    if (ComputeCRCForFile(entries[i], i) != expectedValue) Error(texts_.mismatch, progress_, true);
    if (errorCount_ > kErrorLimit) break;
    if (i % 10 == 0) Pump();
  }
  if (callbacks_.status) callbacks_.status(errorCount_ == 0 ? texts_.complete : texts_.failure);
  return errorCount_ == 0;
}

bool TMediumCheck::Lock(const QString& chosenRoot, const TConfirmDeletion& confirm) {
  // FullPath and the file names below are built from these two members, so they point at the
  // chosen medium during the lock and are put back on every way out. The entries, the expected
  // count and the size keep the lock's results.
  const QString savedMedium = mediumPath_;
  const QString savedRoot = root_;
  const auto restore = [&] {
    mediumPath_ = savedMedium;
    root_ = savedRoot;
  };
  entries_.clear();
  errorCount_ = 0;
  root_ = MakePath(chosenRoot);
  mediumPath_ = root_ + CDPathPrefix();
  // An empty lead-in adds no error line; that is how a refusal and a stop end.
  const auto fail = [&](const QString& leadIn, const QString& subject) {
    if (!leadIn.isEmpty()) Error(leadIn, subject, false);
    if (callbacks_.status) callbacks_.status(texts_.failure);
    restore();
    return false;
  };
  if (!Directory_Exists(mediumPath_)) return fail(texts_.cannotOpen, mediumPath_);

  QStringList files;
  DirectoryTree(UnMakePath(root_), QStringLiteral("*.*"), callbacks_.status, files, true);
  const QString rootLocal = UnMakePath(root_);
  // Entries below the root, lower case, with their leading delimiter.
  QStringList entries;
  QStringList localFiles;
  for (const QString& file : files) {
    if (!file.startsWith(rootLocal + PathDelimiter)) continue;
    // The root has no trailing delimiter here, so the entry keeps its own: "/media/cd/Qel/A.dat"
    // below "/media/cd" becomes "/qel/a.dat". Both lists grow together and share their index.
    entries << file.mid(rootLocal.size()).toLower();
    localFiles << file;
  }
  const bool listed = std::any_of(entries.begin(), entries.end(), [](const QString& e) {
    return e.contains(kListFile, Qt::CaseInsensitive);
  });
  if (!listed) {
    // The list names itself. On a first lock it does not exist yet, so its entry is added by hand.
    entries << (mediumPath_ + kListFile).mid(rootLocal.size()).toLower();
    localFiles << mediumPath_ + kListFile;
  }

  QStringList workFiles;
  for (int i = 0; i < entries.size(); ++i) {
    if (IsWorkFile(entries[i]) && LiesInside(localFiles[i], rootLocal)) workFiles << localFiles[i];
  }
  // Nothing has been deleted or written up to here. A missing confirm function counts as a
  // refusal.
  if (!workFiles.isEmpty() && !(confirm && confirm(workFiles))) return fail(QString(), QString());

  const QString programEntry = QString(PathDelimiter) + CDPathPrefix().toLower();
  QStringList kept;
  // Walking backwards and prepending keeps the order in which the files were found.
  for (int i = static_cast<int>(entries.size()) - 1; i >= 0; --i) {
    const QString& entry = entries[i];
    if (IsWorkFile(entry)) {
      if (LiesInside(localFiles[i], rootLocal)) {
        (void)FileDelete(localFiles[i]);
        const QString folder = QFileInfo(localFiles[i]).path();
        // The folder goes with its last file, but never the root itself.
        if (folder != rootLocal && LiesInside(folder, rootLocal) && DirectoryEmpty(folder)) {
          (void)DirectoryDelete(folder, true);
        }
      }
      // A work file that resolves to a place outside the root is not deleted, yet it stays out of
      // the list as well.
      continue;
    }
    if (SkipFile(entry)) continue;
    // Kept are files directly in the root ("/readme.txt" has one delimiter), the program folder
    // and paths with either of the two words. "/docs/a.txt" is left out.
    if (entry.count(PathDelimiter) < 2 || entry.startsWith(programEntry) ||
        entry.contains(QStringLiteral("blindsup")) || entry.contains(QStringLiteral("audio"))) {
      kept.prepend(entry);
    }
  }
  entries_ = kept;

  // The list is written in the system code page, one entry per CR LF line.
  QByteArray listBytes;
  for (const QString& entry : entries_) listBytes += UnicodeToSystemCodePage(entry) + "\r\n";
  // Kept so that a lock stopped before its values are written leaves the
  // list its values were made for.
  QFile earlierListFile(Platform::ResolvePath(mediumPath_ + kListFile));
  const bool hadList = earlierListFile.open(QIODevice::ReadOnly);
  const QByteArray earlierList = hadList ? earlierListFile.readAll() : QByteArray();
  earlierListFile.close();
  // The list must be on disk before the values are computed, since it is one of the files they
  // cover. QSaveFile replaces the old file only on commit, so a failed write leaves that one
  // whole.
  QSaveFile listFile(Platform::ResolveForCreation(mediumPath_ + kListFile));
  if (!listFile.open(QIODevice::WriteOnly) || listFile.write(listBytes) != listBytes.size() ||
      !listFile.commit()) {
    return fail(texts_.cannotOpen, mediumPath_ + kListFile);
  }

  sizeBlocks_ = 0;
  expected_ = static_cast<int>(entries_.size());
  QByteArray values;
  const QStringList walk = entries_;
  // Unlike Check, Lock does not clear stop first, so a stop set during an earlier callback still
  // ends it here.
  for (int i = 0; i < walk.size() && !stop; ++i) {
    const uint16_t value = ComputeCRCForFile(walk[i], i);
    // The byte order Check reads back: 0x1234 is stored as 34 12.
    values.append(static_cast<char>(value & 0xFF));
    values.append(static_cast<char>(value >> 8));
    if (i % 10 == 0) Pump();
  }
  if (stop) {
    // The value file has not been touched yet, so putting the list back makes the pair match
    // again; a list that did not exist before is removed.
    QSaveFile putBack(Platform::ResolveForCreation(mediumPath_ + kListFile));
    if (!hadList) {
      (void)QFile::remove(Platform::ResolvePath(mediumPath_ + kListFile));
    } else if (putBack.open(QIODevice::WriteOnly) && putBack.write(earlierList) == earlierList.size()) {
      (void)putBack.commit();
    }
    return fail(QString(), QString());
  }
  QSaveFile valueFile(Platform::ResolveForCreation(mediumPath_ + kValueFile));
  if (!valueFile.open(QIODevice::WriteOnly) || valueFile.write(values) != values.size() ||
      !valueFile.commit()) {
    return fail(texts_.cannotOpen, mediumPath_ + kValueFile);
  }
  if (callbacks_.status) {
    // 512 blocks of 2048 bytes are one megabyte. The division rounds down and one is added: 1300
    // blocks show 3 MB, and exactly 512 show 2 MB.
    callbacks_.status(texts_.complete + QLatin1Char(' ') + QString::number(sizeBlocks_ / 512 + 1) +
                      QStringLiteral(" MB"));
  }
  restore();
  return true;
}
