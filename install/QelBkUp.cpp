#include "install/QelBkUp.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/IoLib.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"

namespace {

// Sorts after every real name: the merge's end of a listing.
const QString kEndOfListing(16, QChar(0xFFFF));

// The marker of a copy over a file of the same time and size whose bytes differ.
const QString kDamaged = QStringLiteral("{Damaged}");

QString Quoted(const QString& path) {
  return QLatin1Char('"') + path + QLatin1Char('"');
}

QString FolderOf(const QString& path) {
  return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString FileNameOf(const QString& path) {
  return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

void SortWithoutCase(QStringList& lines) {
  std::stable_sort(lines.begin(), lines.end(),
                   [](const QString& a, const QString& b) { return StringCompareText(a, b) < 0; });
}

// ---- Walking a tree ---------------------------------------------------------------------

bool IsSkippedFolder(const QString& name, const QString& path) {
  return name.compare(QLatin1String("Recycled"), Qt::CaseInsensitive) == 0 ||
         name.compare(QLatin1String("RECYCLER"), Qt::CaseInsensitive) == 0 ||
         path.contains(QLatin1String("/_Del"));
}

// Links (the shortcuts of this system), temporary files and backup copies
// are neither listed nor counted.
bool IsLeftOut(const QFileInfo& file) {
  return file.suffix().compare(QLatin1String("lnk"), Qt::CaseInsensitive) == 0 ||
         file.suffix().startsWith(QLatin1Char('~')) || IsBackupFileName(file.fileName());
}

struct TListedFile {
  QString path;
  QString line;
};

class TTreeWalk {
 public:
  TTreeWalk(QStringList& commands, const TMirrorStatus& status) : commands_(commands), status_(status) {}

  // Lists the folder's files into files_; the number of entries that count
  // (files listed and folders walked).
  int Walk(const QString& folder) {
    int counted = 0;
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
      if (entry.fileName().startsWith(QLatin1Char('.')) || entry.isSymLink()) continue;
      QString path = folder + entry.fileName();
      // A name the command file could not carry gets its valid form. The
      // entry's own name is looked at: on this system a "\" may be part of
      // it, where a path's reading would take it for the end of a folder.
      QString validName = entry.fileName();
      validName.replace(QLatin1Char('\\'), QLatin1Char('_'));
      validName = CreateValidFileName(validName);
      if (validName != entry.fileName()) {
        if (!QFile::rename(entry.absoluteFilePath(), entry.dir().filePath(validName))) continue;
        path = folder + validName;
      }
      if (entry.isDir()) {
        if (status_) status_(path);
        if (IsSkippedFolder(entry.fileName(), path)) continue;
        ++counted;
        (void)Walk(path + QLatin1Char('/'));
        continue;
      }
      if (IsLeftOut(entry)) continue;
      const QFileInfo file(path);
      files_.push_back(
          {path, MirrorListingLine(path, file.lastModified().toString(QStringLiteral("yyyy/MM/dd-hh:mm:ss")),
                                   file.size())});
      ++counted;
    }
    if (counted == 0) commands_ << QStringLiteral("Rd ") + Quoted(UnMakePath(folder));
    return counted;
  }

  QStringList SortedListing() {
    std::stable_sort(files_.begin(), files_.end(), [](const TListedFile& a, const TListedFile& b) {
      return StringCompareText(a.path, b.path) < 0;
    });
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(files_.size()));
    for (const TListedFile& file : files_) lines << file.line;
    return lines;
  }

 private:
  QStringList& commands_;
  const TMirrorStatus& status_;
  std::vector<TListedFile> files_;
};

// ---- Comparing two listings ---------------------------------------------------------------

// One listing line read back, relative to its tree's root.
struct TEntry {
  QString relative = kEndOfListing;
  QString path;
  QString key;  // from the root's delimiter on: name, time and size
  int64_t size = 0;
};

TEntry ReadValues(const QStringList& listing, qsizetype& index, const QString& root) {
  TEntry entry;
  if (index >= listing.size()) return entry;
  const QString& line = listing[index++];
  const qsizetype close = line.indexOf(QLatin1Char('"'), 1);
  entry.path = line.mid(1, close - 1);
  entry.relative = entry.path.mid(root.size());
  entry.key = line.mid(root.size());  // root.size() - 1 + the opening quote
  entry.size = line.mid(close + 2).section(QLatin1Char(' '), 1, 1).toLongLong();
  return entry;
}

enum class TCopyMode { OneTreeOnly, NewerOverOlder, Damaged };

class TMirrorPlan {
 public:
  explicit TMirrorPlan(QStringList& commands) : commands_(commands) {}

  void CopyFile(const QString& from, QString to, int64_t size, TCopyMode mode) {
    if (mode == TCopyMode::OneTreeOnly) {
      const QString folder = FolderOf(to);
      if (!Directory_Exists(folder) && !created_.contains(folder)) {
        created_ << folder;
        commands_ << QStringLiteral(" Md ") + Quoted(UnMakePath(folder));
      }
    } else {
      // The copy that wins keeps its letter case at the destination.
      to = FolderOf(to) + FileNameOf(from);
    }
    destinations_ << to;
    if (FileNameOf(from).contains(QLatin1Char('~'))) {
      commands_ << QStringLiteral(" Delete ") + Quoted(from);
    } else if (size == 0) {
      commands_ << QStringLiteral(" XCopy ") + Quoted(from) + QLatin1Char(' ') + Quoted(to);
    } else if (mode == TCopyMode::Damaged) {
      commands_ << QStringLiteral("   Copy ") + Quoted(from) + QLatin1Char(' ') + Quoted(to) +
                       QLatin1Char(' ') + kDamaged;
    } else {
      commands_ << QStringLiteral("Copy ") + Quoted(from) + QLatin1Char(' ') + Quoted(to);
    }
  }

  // A folder found empty that a copy fills, or a tree's root, stays: its
  // removal runs after the copies and would throw the new copies away.
  void KeepFilledFolders(const QString& source, const QString& target) {
    commands_.removeIf([&](const QString& command) {
      if (!command.startsWith(QLatin1String("Rd "))) return false;
      const QString folder = MakePath(Token(command, 2));
      if (folder == source || folder == target) return true;
      return std::any_of(destinations_.begin(), destinations_.end(),
                         [&](const QString& to) { return to.startsWith(folder); });
    });
  }

 private:
  QStringList& commands_;
  QStringList created_;
  QStringList destinations_;
};

// A target file whose name differs from the source's only in letter case
// takes the source's spelling at once.
void CheckFileNameCase(const TEntry& source, TEntry& target) {
  const QString sourceName = FileNameOf(source.path);
  const QString targetName = FileNameOf(target.path);
  if (sourceName == targetName || sourceName.compare(targetName, Qt::CaseInsensitive) != 0) return;
  const QString renamed = FolderOf(target.path) + sourceName;
  if (FileRename(target.path, renamed)) target.path = renamed;
}

bool IsWord(const QString& word, std::initializer_list<const char*> names) {
  return std::any_of(names.begin(), names.end(), [&](const char* name) {
    return word.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
  });
}

// A damaged copy has the time and size of the file it replaces, which a
// plain copy takes for the same file: it goes through a temporary file.
bool ReplaceDamaged(const QString& from, const QString& to) {
  const QString temporary = to + QStringLiteral(".$$$");
  if (!FileCopy(from, temporary)) return false;
  if (!FileDelete(to) || !FileRename(temporary, to)) {
    (void)FileDelete(temporary);
    return false;
  }
  return true;
}

}  // namespace

QString DirectoryBackupCommandFile() {
  return UDPath + QStringLiteral("Backup.Bat");
}

QString MirrorListingLine(const QString& path, const QString& time, int64_t size) {
  return Quoted(path) + QLatin1Char(' ') + time + QLatin1Char(' ') +
         QStringLiteral("%1").arg(size, 9, 10, QLatin1Char('0'));
}

QStringList QelDirectory(QStringList& commands, const QString& folder, const TMirrorStatus& status) {
  TTreeWalk walk(commands, status);
  (void)walk.Walk(MakePath(folder));
  return walk.SortedListing();
}

bool QelBackup(const QString& source, const QString& target, const QString& commandFile, bool quick,
               const TMirrorStatus& status) {
  const QString sourceRoot = MakePath(source);
  const QString targetRoot = MakePath(target);
  QStringList commands;
  const QStringList sourceListing = QelDirectory(commands, sourceRoot, status);
  const QStringList targetListing = QelDirectory(commands, targetRoot, status);
  TMirrorPlan plan(commands);
  qsizetype sourceIndex = 0, targetIndex = 0;
  TEntry from = ReadValues(sourceListing, sourceIndex, sourceRoot);
  TEntry to = ReadValues(targetListing, targetIndex, targetRoot);
  const int statusEvery = quick ? 1000 : 100;
  for (int step = 1;; ++step) {
    const int order = StringCompareText(from.relative, to.relative);
    if ((order <= 0 ? from.relative : to.relative) == kEndOfListing) break;
    if (status && step % statusEvery == 0) status(QString::number(step) + QLatin1Char(' ') + from.path);
    if (order == 0) {
      CheckFileNameCase(from, to);
      const int age = StringCompareText(from.key, to.key);
      if (age < 0) {
        plan.CopyFile(to.path, from.path, to.size, TCopyMode::NewerOverOlder);
      } else if (age > 0) {
        plan.CopyFile(from.path, to.path, from.size, TCopyMode::NewerOverOlder);
      } else if (!quick && !FileCompare(from.path, to.path, false)) {
        plan.CopyFile(to.path, from.path, to.size, TCopyMode::Damaged);
      }
      from = ReadValues(sourceListing, sourceIndex, sourceRoot);
      to = ReadValues(targetListing, targetIndex, targetRoot);
    } else if (order > 0) {
      plan.CopyFile(to.path, sourceRoot + to.relative, to.size, TCopyMode::OneTreeOnly);
      to = ReadValues(targetListing, targetIndex, targetRoot);
    } else {
      plan.CopyFile(from.path, targetRoot + from.relative, from.size, TCopyMode::OneTreeOnly);
      from = ReadValues(sourceListing, sourceIndex, sourceRoot);
    }
  }
  plan.KeepFilledFolders(sourceRoot, targetRoot);
  SortWithoutCase(commands);
  return SaveToFile(commands, commandFile);
}

int RunBackupCommands(QStringList lines, const TMirrorStatus& status) {
  SortWithoutCase(lines);
  int failures = 0;
  const QString count = QString::number(lines.size());
  for (qsizetype number = 0; number < lines.size(); ++number) {
    const QString& line = lines[number];
    const QString command = Token(line, 1);
    const QString first = Token(line, 2);
    const QString second = Token(line, 3);
    bool done = true;
    if (IsWord(command, {"Copy", "XCopy"})) {
      if (status) status(count + QLatin1Char('/') + QString::number(number + 1) + QLatin1Char(' ') + first);
      done = Token(line, 4) == kDamaged ? ReplaceDamaged(first, second) : FileCopy(first, second);
      if (!done) (void)ErrMsgRtn(kErrorCopyingFile, first);
    } else if (IsWord(command, {"Del", "Delete", "Rd", "RmDir"})) {
      done = SendToRecycleBin(first);  // reports its own failure
    } else if (IsWord(command, {"Md", "MkDir"})) {
      done = MakeDir(first);
      if (!done) (void)ErrMsgRtn(kErrorCreateDirectory, first);
    } else {
      done = false;
      (void)ErrMsgRtn(kErrorInvalidCommand, command);
    }
    if (!done) ++failures;
  }
  return failures;
}

void InitialDirectoryBackup() {
  const QString commandFile = DirectoryBackupCommandFile();
  if (!UDPath.isEmpty() && File_Exists(commandFile)) (void)FileDelete(commandFile);
}
