// The system layer's files and folders: paths and names, existence, sizes,
// dates and attributes, deleting, copying, comparing and moving, raw file
// handles, drives and folder access (see WinSys.h).

#include "core/WinSys.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <system_error>

#include "core/IoLib.h"
#include "core/UniCode.h"
#include "core/WinSysShared.h"
#include "platform/SpecialFolders.h"
#include "platform/SystemErrors.h"
#include "platform/SystemProfile.h"

using WinSysShared::IsDelimiter;
using WinSysShared::kErrorFileNotFound;
using WinSysShared::Local;
using WinSysShared::LocalForCreate;
using WinSysShared::ReportSystemError;

// ---- Paths and names ----------------------------------------------------------

namespace {

// Where the file-name part of a path begins: after the last delimiter, or
// after a drive ("c:name").
qsizetype NamePartStart(const QString& path) {
  // The scan runs from the end, so "dir/sub/a.txt" gives 8. A path that ends in a delimiter gives
  // its own size, which makes the name part empty; an empty path skips the loop and gives 0.
  for (qsizetype i = path.size() - 1; i >= 0; --i) {
    if (IsDelimiter(path[i])) return i + 1;
  }
  if (path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter()) return 2;
  return 0;
}

// The drive letter a path starts with, or a null character.
QChar DriveLetterOf(const QString& path) {
  // Unlike NamePartStart, this looks at the first two characters whatever follows, so "c:/dir" and
  // "c:name" both give "C".
  if (path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter()) return path[0].toUpper();
  return QChar();
}

// The two arrays are parallel: the character at an index here is replaced by the one at the same
// index below. "<" becomes "[", ">" becomes "]" and the other six become "_". A character added to
// one needs its partner in the other.
constexpr char16_t kForbiddenNameCharacters[] = u"<>:\"/\\|%";
constexpr char16_t kNameReplacements[] = u"[]______";

}  // namespace

QString MakePath(const QString& path) {
  const QString trimmed = path.trimmed();
  // An empty path stays empty: adding a delimiter would turn "no folder" into the root.
  if (trimmed.isEmpty() || IsDelimiter(trimmed.back())) return trimmed;
  return trimmed + PathDelimiter;
}

QString UnMakePath(const QString& path) {
  // The size test keeps a lone delimiter, the root, from becoming an empty path. One delimiter is
  // removed, not a run of them.
  if (path.size() > 1 && IsDelimiter(path.back())) return path.chopped(1);
  return path;
}

QString PathCombine(const QString& folder, const QString& name) {
  // Without a folder the name comes back exactly as given; with one, both parts are trimmed before
  // they are joined.
  if (folder.isEmpty()) return name;
  return MakePath(folder) + name.trimmed();
}

int CompareFileName(const QString& name1, const QString& name2) {
  // Going up and then down brings together spellings that share an upper-case form. The result
  // orders by code unit, not by the user's language, and 0 means the same name.
  return QString::compare(ToLower(ToUpper(name1)), ToLower(ToUpper(name2)));
}

bool IsValidFileName(const QString& path) {
  // Checking starts at the name part, so the drive's colon and the folder delimiters do not count
  // against the path. An empty name part passes.
  for (qsizetype i = NamePartStart(path); i < path.size(); ++i) {
    if (QStringView(kForbiddenNameCharacters).contains(path[i])) return false;
  }
  return true;
}

QString CreateValidFileName(const QString& path) {
  // Only the forbidden characters change. The name is not run through any
  // code-page table, and no file is renamed: callers that find a file under
  // an invalid name rename it themselves.
  QString valid = path;
  // Each replacement is one character for one, so neither the length nor the start found here
  // shifts during the loop. "c:a<b>.txt" becomes "c:a[b].txt".
  for (qsizetype i = NamePartStart(valid); i < valid.size(); ++i) {
    const qsizetype at = QStringView(kForbiddenNameCharacters).indexOf(valid[i]);
    if (at >= 0) valid[i] = QChar(kNameReplacements[at]);
  }
  return valid;
}

QString ExtractFilePrefix(const QString& path) {
  const QString name = path.mid(NamePartStart(path));
  // The search is confined to the name, so a dot in a folder does not count. "dir.x/a.b.txt" gives
  // "a.b", and a name whose one dot comes first gives an empty prefix.
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? name : name.left(dot);
}

bool IsUNCNetworkPath(const QString& path) {
  return path.size() >= 2 && IsDelimiter(path[0]) && IsDelimiter(path[1]);
}

QString GetShortDirectoryName(const QString& path) {
  ClearError();
  // An existing path is returned unchanged. Otherwise the result is empty and the reason is left
  // as the reported system error.
  if (!path.isEmpty() && QFileInfo::exists(Local(path))) return path;
  ReportSystemError(kErrorFileNotFound, QStringLiteral("The system cannot find the file specified."),
                    QStringLiteral("GetShortDirectoryName"), path);
  return QString();
}

// ---- Existence, size, dates, attributes ---------------------------------------

namespace {

bool IsPattern(const QString& name) {
  // Wildcards count in the name part alone; one in a folder leaves the path an ordinary name.
  const QStringView part = QStringView(name).mid(NamePartStart(name));
  return part.contains(QLatin1Char('*')) || part.contains(QLatin1Char('?'));
}

// A name pattern by the system's rules: "*" any run, "?" one character, and a
// trailing ".*" also matches a name without an extension (so "*.*" matches
// every name). Case is ignored.
QRegularExpression PatternExpression(const QString& pattern) {
  QString body = pattern;
  bool anyExtension = false;
  // The ending is taken off and becomes an optional group. "a.*" turns into "a(\..*)?", which
  // matches "a" and "a.txt" but not "ab".
  if (body.endsWith(QStringLiteral(".*"))) {
    body.chop(2);
    anyExtension = true;
  }
  QString expression;
  for (QChar ch : body) {
    if (ch == QLatin1Char('*')) {
      expression += QStringLiteral(".*");
    } else if (ch == QLatin1Char('?')) {
      expression += QLatin1Char('.');
    } else {
      // Escaping keeps characters such as "." and "(" literal; otherwise the dot in "*.txt" would
      // match any character.
      expression += QRegularExpression::escape(QString(ch));
    }
  }
  if (anyExtension) expression += QStringLiteral("(\\..*)?");
  // Anchoring makes the expression cover the whole name; without it "a?" would also accept "abcd".
  return QRegularExpression(
      QRegularExpression::anchoredPattern(expression),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
}

// The entries matching a pattern, sorted by name.
QFileInfoList PatternMatches(const QString& pattern) {
  const qsizetype start = NamePartStart(pattern);
  const QString folder = Local(pattern.left(start));
  const QRegularExpression expression = PatternExpression(pattern.mid(start));
  // A pattern without a folder searches the current directory.
  QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
  QFileInfoList matches;
  // Folders and hidden entries are listed too, so a caller that wants files must filter the
  // result, as FirstFile does. The sort by name is what gives "first match" a fixed meaning.
  const QFileInfoList entries =
      dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo& entry : entries) {
    if (expression.match(entry.fileName()).hasMatch()) matches << entry;
  }
  return matches;
}

// The file a name or pattern stands for (the first matching file).
std::optional<QFileInfo> FirstFile(const QString& name) {
  if (name.isEmpty()) return std::nullopt;
  if (IsPattern(name)) {
    for (const QFileInfo& entry : PatternMatches(name)) {
      // A folder can match the pattern and sort ahead of the file, so it is passed over here.
      if (entry.isFile()) return entry;
    }
    return std::nullopt;
  }
  QFileInfo info(Local(name));
  if (info.isFile()) return info;
  return std::nullopt;
}

uint32_t ToDosDateTime(const QDateTime& stamp) {
  const QDateTime local = stamp.toLocalTime();
  const QDate d = local.date();
  const QTime t = local.time();
  // The year has seven bits counted from 1980, which ends at 1980 + 127 = 2107. Zero stands for a
  // date that cannot be held.
  if (!local.isValid() || d.year() < 1980 || d.year() > 2107) return 0;
  // 15 March 2024 packs as 44 << 9 | 3 << 5 | 15 = 0x586F. With 14:30:20 as 0x73CA in the low
  // word, the whole value is 0x586F73CA.
  const uint32_t date = static_cast<uint32_t>(((d.year() - 1980) << 9) | (d.month() << 5) | d.day());
  // Seconds have five bits and are stored halved, so 21 seconds reads back as 20.
  const uint32_t time = static_cast<uint32_t>((t.hour() << 11) | (t.minute() << 5) | (t.second() / 2));
  return (date << 16) | time;
}

QDateTime FromDosDateTime(uint32_t value) {
  const uint32_t date = value >> 16;
  const uint32_t time = value & 0xFFFF;
  // A value of 0 yields month 0 and day 0, which is no valid date; SetFDT relies on this to refuse
  // it.
  const QDate d(static_cast<int>((date >> 9) + 1980), static_cast<int>((date >> 5) & 15),
                static_cast<int>(date & 31));
  const QTime t(static_cast<int>(time >> 11), static_cast<int>((time >> 5) & 63),
                static_cast<int>((time & 31) * 2));
  return QDateTime(d, t);  // local time
}

constexpr QFileDevice::Permissions kAnyWrite =
    QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther;

// By the owner's permission alone: the super-user may write anything, so the
// permissions "for the user" would never show a read-only file to him.
bool ReadOnlyState(const QFileInfo& info) {
  return !(QFile::permissions(info.absoluteFilePath()) & QFileDevice::WriteOwner);
}

}  // namespace

QFileInfoList MatchingEntries(const QString& pattern) {
  return PatternMatches(pattern);
}

bool File_Exists(const QString& name) {
  if (name.isEmpty()) return false;
  // The error mode is switched on here and off at the end, so the result is gathered in a variable
  // and no return may come between.
  SysSetErrorMode(true);
  bool found = false;
  if (IsPattern(name)) {
    // A matching folder counts here, though a plain name that is a folder does not.
    // SysGetDriveType's "*.*" probe therefore succeeds on a drive that holds nothing but folders.
    found = !PatternMatches(name).isEmpty();
  } else {
    const QFileInfo info(Local(name));
    found = info.exists() && !info.isDir();
  }
  SysSetErrorMode(false);
  return found;
}

int64_t FileLength(const QString& name) {
  const std::optional<QFileInfo> file = FirstFile(name);
  // -1 tells a missing file from an empty one, whose length is 0.
  return file ? file->size() : -1;
}

uint32_t GetFileAge(const QString& name) {
  QFile file(Local(name));
  // The file has to open for reading, so an unreadable file gives 0 just as a missing one does.
  if (name.isEmpty() || QFileInfo(file).isDir() || !file.open(QIODevice::ReadOnly)) return 0;
  return ToDosDateTime(QFileInfo(file).lastModified());
}

uint32_t GetFDT(const QString& name) {
  // The swapped form has the time in the high word: 0x586F73CA becomes 0x73CA586F. Swapping twice
  // restores the value, so SetFDT uses the same function to go back.
  return SwapWords(GetFileAge(name));
}

bool SetFDT(const QString& name, uint32_t swappedDateTime) {
  const QDateTime stamp = FromDosDateTime(SwapWords(swappedDateTime));
  QFile file(LocalForCreate(name));
  // The date is checked before the open, so a bad value never touches the file. Setting the time
  // needs an open file, and ReadWrite leaves its contents alone.
  if (!stamp.isValid() || !file.open(QIODevice::ReadWrite)) return false;
  return file.setFileTime(stamp, QFileDevice::FileModificationTime);
}

uint32_t SwapWords(uint32_t value) {
  return (value << 16) | (value >> 16);
}

bool FileReadOnlyClr(const QString& name) {
  const QString local = Local(name);
  if (!QFileInfo::exists(local)) return false;
  // The rights are added to those the file has, so what group and others may do stays as it was.
  return QFile::setPermissions(local, QFile::permissions(local) | QFileDevice::ReadOwner |
                                          QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                          QFileDevice::WriteUser);
}

bool FileReadOnlySet(const QString& name) {
  const QString local = Local(name);
  if (!QFileInfo::exists(local)) return false;
  return QFile::setPermissions(local, QFile::permissions(local) & ~kAnyWrite);
}

bool FileSetArchived(const QString& name) {
  const QString local = Local(name);
  if (!QFileInfo::exists(local)) {
    // The one failure that is not a matter of rights: there is no such file.
    return IOResultMessageShow(kErrorFileNotFound, QStringLiteral("WinSys.FileSetArchived"), name);
  }
  // A file we may not change is left as it is; the delete or write that
  // follows reports what it meets.
  (void)FileReadOnlyClr(name);
  // True says that the file exists, not that it has become writable.
  return true;
}

bool IsFileReadOnly(const QString& name) {
  // The name is made valid first, so asking about "a<b" looks at the file "a[b".
  const QFileInfo info(Local(CreateValidFileName(name)));
  return info.exists() && ReadOnlyState(info);
}

bool FileCreateCaseSensitiveFileName(const QString& name) {
  if (name.isEmpty()) return false;
  const QString ours = name.mid(NamePartStart(name));
  // The file found may be spelled differently from the name asked for, which is why its own name
  // is compared with ours below.
  const QString found = Local(name);
  if (QFileInfo::exists(found)) {
    const QFileInfo info(found);
    if (info.fileName() == ours) return true;
    // The same file under another spelling: give it ours.
    return QFile::rename(found, info.dir().filePath(ours));
  }
  const QString wanted = LocalForCreate(name);
  QFile file(wanted);
  // NewOnly refuses an existing file, so nothing is emptied here. If the open fails but the file
  // is there after all, the goal is met and the result is true. A file created here stays behind
  // with no bytes.
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return QFileInfo::exists(wanted);
  return true;
}

// ---- Delete, copy, compare, move --------------------------------------------

namespace {
constexpr qint64 kCopyBlockSize = 65536;
}

bool FileDelete(const QString& name) {
  // A file that is not there counts as deleted, so callers need not test for it first.
  if (!File_Exists(name)) return true;
  (void)FileSetArchived(name);
  // Clearing comes after the attribute change, so an error left by that step is not mistaken for
  // one from the delete.
  ClearError();
  const QString local = Local(name);
  if (QFile::remove(local)) return true;
  if (IsWindows7()) {
    // A virus scanner or indexer may hold the file for a moment; one retry.
    StartupLog(SysTimeStamp() + QStringLiteral(" WinSys.FileDelete (Windows7) Retrying for ") + name);
    if (QFile::remove(local)) {
      StartupLog(SysTimeStamp() + QStringLiteral(" WinSys.FileDelete (Windows7) Retry Successful"));
      return true;
    }
  }
  StartupLog(SysTimeStamp() + QStringLiteral(" WinSys.FileDelete Delete failed for: ") + name);
  return false;
}

bool FileCompareEx(const QString& name1, const QString& name2) {
  const std::optional<QFileInfo> file1 = FirstFile(name1);
  const std::optional<QFileInfo> file2 = FirstFile(name2);
  if (!file1 || !file2) return false;
  // The contents are not read: equal read-only state, size and packed date are taken as the same
  // file. The dates agree to the two-second step of the packed form.
  return ReadOnlyState(*file1) == ReadOnlyState(*file2) && file1->size() == file2->size() &&
         GetFileAge(file1->absoluteFilePath()) == GetFileAge(file2->absoluteFilePath());
}

bool FileCompare(const QString& name1, const QString& name2, bool dateMode) {
  const std::optional<QFileInfo> file1 = FirstFile(name1);
  const std::optional<QFileInfo> file2 = FirstFile(name2);
  // The sizes are compared first because that is cheap and lets the block loop below step through
  // both files in parallel.
  if (!file1 || !file2 || file1->size() != file2->size()) return false;
  if (dateMode) return GetFileAge(file1->absoluteFilePath()) == GetFileAge(file2->absoluteFilePath());
  QFile in1(file1->absoluteFilePath());
  QFile in2(file2->absoluteFilePath());
  if (!in1.open(QIODevice::ReadOnly) || !in2.open(QIODevice::ReadOnly)) return false;
  while (!in1.atEnd()) {
    if (in1.read(kCopyBlockSize) != in2.read(kCopyBlockSize)) return false;
  }
  // The loop ends with the first file, so the second must have ended as well.
  return in2.atEnd();
}

bool FileCopy(const QString& source, const QString& target) {
  // A target that already matches by FileCompareEx is not written again.
  if (FileCompareEx(source, target)) return true;
  // FileDelete is true for a missing target, so a first copy passes; false means an old target
  // could not be removed.
  if (!FileDelete(target)) return false;
  if (!File_Exists(source)) return false;
  QFile in(Local(source));
  if (!in.open(QIODevice::ReadOnly)) return false;
  (void)FileCreateCaseSensitiveFileName(target);
  QFile out(LocalForCreate(target));
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    in.close();
    // A target that will not open still counts as copied when it has the source's size and date.
    return FileCompare(source, target, true);
  }
  bool copied = true;
  qint64 bytesCopied = 0;
  while (true) {
    const QByteArray block = in.read(kCopyBlockSize);
    // An empty block means the end of the file or a failed read; the length comparison after the
    // loop catches a copy cut short by the latter.
    if (block.isEmpty()) break;
    if (out.write(block) != block.size()) {
      copied = false;
      break;
    }
    bytesCopied += block.size();
  }
  in.close();
  // Written blocks may still sit in the buffer, so a full disk may show up only at this flush.
  if (!out.flush()) copied = false;
  out.close();
  // "con" is the Windows console device, which has no date or length to check.
  if (target.compare(QStringLiteral("con"), Qt::CaseInsensitive) != 0) {
    (void)SetFDT(target, GetFDT(source));
    // Both lengths are read after the files are closed, so buffered bytes are counted. A
    // 100000-byte source with a 65536-byte target is reported with the difference -34464.
    const int64_t sourceLength = FileLength(source);
    const int64_t targetLength = FileLength(target);
    if (sourceLength != targetLength) {
      SignalContinue(QStringLiteral("WinSys.FileCopy File Length Copy Error.  Input File: ") + source +
                     QStringLiteral(" Size: ") + QString::number(sourceLength) +
                     QStringLiteral(" Output File: ") + target + QStringLiteral(" Size: ") +
                     QString::number(targetLength) + QStringLiteral(" Read Size: ") +
                     QString::number(bytesCopied) + QStringLiteral(" Difference: ") +
                     QString::number(targetLength - sourceLength));
      // A copy of another length is not a copy, whatever the block loop said.
      copied = false;
    }
  }
  return copied;
}

namespace {

std::filesystem::path FsPath(const QString& local) {
  // The name takes the same byte encoding that QFile uses, so both libraries reach the same file.
  return std::filesystem::path(QFile::encodeName(local).toStdString());
}

// Copies across file systems, then removes the original.
void MoveByCopy(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& error) {
  namespace fs = std::filesystem;
  // The caller passes the error that still holds the failed rename's code; from here on it tells
  // of the copy alone.
  error.clear();
  if (fs::is_directory(from, error)) {
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    // The original is removed only after the copy has succeeded, so a failed copy leaves it in
    // place.
    if (!error) fs::remove_all(from, error);
  } else if (!error) {
    // When the source's type could not be read, neither branch runs and that error goes back to
    // the caller.
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    if (!error) fs::remove(from, error);
  }
}

}  // namespace

bool SysMoveFileEx(const QString& from, const QString& to) {
  ClearError();
  const std::filesystem::path source = FsPath(Local(from));
  const std::filesystem::path target = FsPath(LocalForCreate(to));
  std::error_code error;
  std::filesystem::rename(source, target, error);
  // EXDEV says that the two paths lie on different file systems, which a rename cannot cross.
  // Other errors would meet a copy as well and are reported as they are.
  if (error.value() == EXDEV) MoveByCopy(source, target, error);
  if (!error) return true;
  const Platform::SystemErrorCode code = Platform::SystemErrorFromErrno(error.value());
  ReportSystemError(code.code, code.text, QStringLiteral("MoveFileEx"),
                    QStringLiteral("From: <") + from + QStringLiteral("> To <") + to + QLatin1Char('>'));
  return false;
}

bool SysSendToRecycleBin(const QString& path) {
  return Platform::MoveToRecycleBin(Local(path));
}

// ---- Raw file handles -----------------------------------------------------------

namespace {

// Handles are keys into the table of files we have open; they start above
// the standard descriptors so a stray 0 is never a valid handle.
struct HandleTable {
  // The table owns the files: erasing an entry destroys its QFile, which closes it.
  std::map<int, std::unique_ptr<QFile>> files;
  // The number only goes up, so a closed handle is not given out again for another file.
  int next = 3;
};

HandleTable& Handles() {
  static HandleTable table;
  return table;
}

QFile* HandleFile(int handle) {
  // The pointer stays good until F_Close erases the entry, so it is looked up anew in each call
  // and not kept.
  auto it = Handles().files.find(handle);
  return it == Handles().files.end() ? nullptr : it->second.get();
}

}  // namespace

int F_Open(const QString& name, int mode) {
  if (name.isEmpty()) return kInvalidFileHandle;
  QIODevice::OpenMode openMode;
  // Exactly 1 or 2 creates a missing file. Other modes need an existing one: the two low bits
  // decide, so 64 reads, while 66 reads and writes but does not create.
  if (mode == 1 || mode == 2) {
    if (!FileCreateCaseSensitiveFileName(name)) return kInvalidFileHandle;
    openMode = QIODevice::ReadWrite;
  } else {
    openMode = (mode & 3) == 0 ? QIODevice::ReadOnly : QIODevice::ReadWrite | QIODevice::ExistingOnly;
  }
  // Writing never truncates: the file's bytes stay until they are written
  // over (a write-only open would empty the file here), so the write modes
  // open for reading and writing.
  auto file = std::make_unique<QFile>(Local(name));
  if (QFileInfo(*file).isDir() || !file->open(openMode)) return kInvalidFileHandle;
  const int handle = Handles().next++;
  Handles().files.emplace(handle, std::move(file));
  return handle;
}

bool F_IsValidFileHandle(int handle) {
  // This tests the result of F_Open and does not consult the table: a closed handle still passes
  // here, and F_Read then answers -1.
  return handle != kInvalidFileHandle;
}

int F_Read(int handle, void* buffer, int count) {
  if (count <= 0) return 0;
  char* bytes = static_cast<char*>(buffer);
  QFile* file = HandleFile(handle);
  const qint64 got = file ? file->read(bytes, count) : -1;
  const int filled = got > 0 ? static_cast<int>(got) : 0;
  // The rest of the buffer is zeroed, so it must hold count bytes. With 4 bytes left and count 10,
  // the result is 4 and bytes 4 to 9 are zero; an unknown handle zeroes all 10 and gives -1.
  std::fill(bytes + filled, bytes + count, '\0');
  return got < 0 ? -1 : filled;
}

bool F_Write(int handle, const void* buffer, int count) {
  QFile* file = HandleFile(handle);
  if (!file || count < 0) return false;
  if (count == 0) return true;
  // Flushing at each write brings a disk error back to this call and lets other readers of the
  // file see the bytes at once.
  return file->write(static_cast<const char*>(buffer), count) == count && file->flush();
}

int64_t F_Seek(int handle, int64_t offset, int origin) {
  QFile* file = HandleFile(handle);
  if (!file) return -1;
  qint64 base = 0;
  // Origin 1 counts from the current position, 2 from the end and any other value from the start.
  // In a 100-byte file, offset -10 with origin 2 gives 90.
  if (origin == 1) base = file->pos();
  if (origin == 2) base = file->size();
  const qint64 position = base + offset;
  // A negative target is refused before the file is touched, so the position stays where it was.
  if (position < 0 || !file->seek(position)) return -1;
  return position;
}

void F_Close(int handle) {
  Handles().files.erase(handle);
}

// ---- Drives and folders ---------------------------------------------------------

namespace {
// Each string is a set of upper-case drive letters. A letter goes into one of them at its first
// query, and that answer holds until the program ends.
struct DriveCache {
  QString usable;
  QString unusable;
};
DriveCache& Drives() {
  static DriveCache cache;
  return cache;
}
}  // namespace

bool SysGetDriveType(QChar letter) {
  const QChar drive = letter.toUpper();
  if (Drives().usable.contains(drive)) return true;
  if (Drives().unusable.contains(drive)) return false;
  bool usable = false;
  switch (Platform::DriveKindOf(drive)) {
    case Platform::DriveKind::Removable:
    case Platform::DriveKind::Fixed:
    case Platform::DriveKind::Remote:
    case Platform::DriveKind::CdRom:
    case Platform::DriveKind::RamDisk:
      usable = true;
      break;
    case Platform::DriveKind::NoRootDir:
      // A drive reported without a root is probed instead: it is usable if at least one entry can
      // be listed there.
      usable = File_Exists(QString(drive) + QLatin1Char(':') + PathDelimiter + QStringLiteral("*.*"));
      break;
    case Platform::DriveKind::Unknown:
      break;
  }
  (usable ? Drives().usable : Drives().unusable) += drive;
  return usable;
}

bool ReadWriteAccess(const QString& folder) {
  // For a blank folder MakePath gives an empty path, and the test file would land in the current
  // directory.
  if (folder.trimmed().isEmpty()) return false;
  const QString testFile = MakePath(folder) + QStringLiteral("$$$.$$$");
  const QChar drive = DriveLetterOf(folder);
  // Network paths and paths without a drive letter skip the drive test and are judged by the write
  // alone. This return comes before the error mode is switched on, so nothing has to be undone.
  if (!IsUNCNetworkPath(folder) && !drive.isNull() && !SysGetDriveType(drive)) return false;
  SysSetErrorMode(true);
  bool written = false;
  // Missing folders are created on the way and stay there after the test; a folder that already
  // exists also passes.
  if (QDir().mkpath(LocalForCreate(MakePath(folder)))) {
    const QString local = LocalForCreate(testFile);
    // A test file left over from an earlier run would make the NewOnly open fail.
    QFile::remove(local);
    QFile file(local);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      written = file.write("$$$.$$$", 7) == 7 && file.flush();
      file.close();
      // The removal stands first in the condition so that it runs even after a failed write. A
      // folder where the file cannot be deleted again does not count as writable.
      written = QFile::remove(local) && written;
    }
  }
  SysSetErrorMode(false);
  return written;
}
