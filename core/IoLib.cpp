/*
 * Puts checked file access, error reporting, and folder and file-name work on top of POSIX calls
 * and Qt. VBOpen enters each opened TFileRec in one table and VBClose takes it out again; the
 * record reads and writes in between first check their handle against that table. A failing system
 * call leaves a code pending, TClear moves it to LastIOResult, and IOResultMessageShow turns a
 * non-zero code into an error box. The folder routines turn stored names into local paths before
 * they touch the disk and report through the startup log and SignalContinue. The table, the
 * pending code and the ReadDir list are shared by all callers, so each operation must fetch its
 * code before the next one starts.
 */
#include "core/IoLib.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>
#include <algorithm>
#include <cerrno>
#include <new>

#include "core/Common.h"
#include "core/MdiLink.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/StartupStatus.h"
#include "core/UniCode.h"
#include "core/VB.h"
#include "core/WinSys.h"
#include "platform/Boxes.h"
#include "platform/PathResolver.h"
#include "platform/Seams.h"
#include "platform/SystemErrors.h"

// ---- The program's exception --------------------------------------------

SystemError::SystemError(const QString& message) : message_(message), utf8_(message.toUtf8()) {}

// ---- The tool log seam ---------------------------------------------------

namespace {
// Borrowed, null while no tool listens. Nothing here deletes it, so whoever installs a sink must
// set null again before the sink dies.
ToolLogSink* toolLogSink = nullptr;
// A system tool installs itself while it runs.
const TSeamDeclaration toolLogSeam("IoLib.toolLogSink", toolLogSink, TSeamUse::OnDemand);
}  // namespace

// Replaces the sink in place without remembering the former one; a caller that wants to put it
// back reads CurrentToolLogSink first.
void SetToolLogSink(ToolLogSink* sink) {
  toolLogSink = sink;
}
ToolLogSink* CurrentToolLogSink() {
  return toolLogSink;
}

// ---- Error routines -----------------------------------------------------

void Signal(const QString& text) {
  // Logged before the throw, so the startup log keeps the text even if a handler swallows the
  // exception. Signal never returns; TCheck, ErrChk and VBClose rely on that and have no failure
  // path after it.
  StartupLog(SysTimeStamp() + QLatin1Char(' ') + text);
  throw SystemError(CopyMessageToClipboard(text));
}

// Differs from Signal only in the type thrown, which lets a handler tell module damage from other
// errors.
void SignalModuleDamage(const QString& text) {
  StartupLog(SysTimeStamp() + QLatin1Char(' ') + text);
  throw ModuleDamageError(CopyMessageToClipboard(text));
}

// Unlike Signal this returns once the box is done, so the caller must still leave its operation
// and hand back its own failure value. The logs get the text as given, the box gets what
// CopyMessageToClipboard returns.
void SignalContinue(const QString& text, uint8_t dialogType) {
  // The GUI's box seam puts the normal cursor back before it shows the box;
  // the headless layers have no cursor to reset.
  StartupLog(SysTimeStamp() + QLatin1Char(' ') + text);
  if (toolLogSink) toolLogSink->SysLog(text, 3);
  const QString display = CopyMessageToClipboard(text);

  Platform::BoxRequest box;
  box.caption = QStringLiteral("Error");
  box.text = display;
  box.buttons = Platform::kBoxOk;
  switch (dialogType) {
    case mtWarning:
      box.icon = Platform::BoxIcon::Warning;
      break;
    case mtInformation:
      box.icon = Platform::BoxIcon::Information;
      break;
    case mtConfirmation:
      box.icon = Platform::BoxIcon::Question;
      break;
    // mtError and any type not listed above end here. The dialog type changes the icon only; the
    // caption stays "Error" even for information.
    default:
      box.icon = Platform::BoxIcon::Error;
      break;
  }
  Platform::ShowBox(box);
}

void SignalContinueWarning(const QString& text) {
  SignalContinue(text, mtWarning);
}

// The flag is the condition that must hold: false throws, true passes.
void ErrChk(const QString& text, bool flag) {
  if (!flag) Signal(QStringLiteral("Fatal Error No. ") + text);
}

// ---- The checked file layer ---------------------------------------------

int32_t LastIOResult = 0;

namespace {

// Holds a record from a successful VBOpen until VBClose, in the order of opening. The table points
// to the records and VBClose deletes them.
std::vector<TFileRec*> openFiles;
// The I/O result of the last failed system call, until TClear fetches it.
int32_t pendingIOResult = 0;

// The directory iterator's list (ReadDir); absent between iterations.
std::optional<QStringList> readDirList;

// Maps a system error onto the file layer's codes; `fallback` is the code
// of the operation's own failure (read 100, write 101).
int32_t CodeOfErrno(int error, int32_t fallback) {
  // Several errors share a code, so the way back to errno is lost here. An error not listed, such
  // as EIO, takes the caller's fallback: 100 from ReadFully, 101 from WriteFully, 5 from the opens
  // in VBOpen.
  switch (error) {
    case ENOENT:
      return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EISDIR:
    case EBUSY:
      return 5;
    case EBADF:
      return 6;
    case EINVAL:
      return 12;
    case EXDEV:
      return 17;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return 101;
    default:
      return fallback;
  }
}

void SetPending(int32_t code) {
  pendingIOResult = code;
}

QByteArray Local(const QString& path) {
  return QFile::encodeName(path);
}

// Reads up to `count` bytes; the number read, or -1 with the pending result
// set.
int64_t ReadFully(int fd, char* buffer, int64_t count) {
  int64_t done = 0;
  // read may deliver less than asked for, so the loop goes on until the count is full or the file
  // ends. With 100 bytes wanted and 40 left, the first turn adds 40, the next gets 0 and the
  // result is 40, which is no error.
  while (done < count) {
    const ssize_t n = ::read(fd, buffer + done, static_cast<size_t>(count - done));
    if (n == 0) break;
    if (n < 0) {
      // A signal arrived before any byte was read; the same read is simply tried again.
      if (errno == EINTR) continue;
      SetPending(CodeOfErrno(errno, 100));
      return -1;
    }
    done += n;
  }
  return done;
}

// Writes all bytes; false with the pending result set when it could not.
bool WriteFully(int fd, const char* buffer, int64_t count) {
  int64_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(fd, buffer + done, static_cast<size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that takes nothing sets no errno, so it is counted as a disk write error directly.
      // Without this exit the loop would never end.
      SetPending(n < 0 ? CodeOfErrno(errno, 101) : 101);
      return false;
    }
    done += n;
  }
  return true;
}

// A read failure is reported twice: the result text, then the advice.
void ReportReadFailure(TFileRec* handle, const QString& operation) {
  IOResultMessageShow(handle->IOResultCode, operation, handle->FileName);
  SignalContinue(QStringLiteral("IoLib:") + operation + QStringLiteral(" - I/O error reading file:") +
                     handle->FileName + QStringLiteral(", IOStat: ") + QString::number(handle->IOResultCode) +
                     QStringLiteral(" Clean media and retry."),
                 mtError);
}

}  // namespace

// Fetching also resets: a second call in a row gives 0 and sets LastIOResult to 0 as well. The
// file routines call it before an operation to drop a stale code and after it to collect their
// own.
int32_t TClear() {
  LastIOResult = pendingIOResult;
  pendingIOResult = 0;
  return LastIOResult;
}

// Gives the position in the table, which VBClose uses to erase the entry, or -1 for null and for
// an unknown address. Only addresses are compared, so a stale pointer can be passed in.
int IsValidFileCB(const TFileRec* handle) {
  if (!handle) return -1;
  for (size_t i = 0; i < openFiles.size(); ++i) {
    if (openFiles[i] == handle) return static_cast<int>(i);
  }
  return -1;
}

const std::vector<TFileRec*>& OpenFileTable() {
  return openFiles;
}

void TCheck(const TFileRec* handle, const QString& operation) {
  // Only the pointer's value is compared: nothing is read through a handle
  // that is not in the table.
  if (IsValidFileCB(handle) < 0) Signal(QStringLiteral("IoLib:TCheck3 - Invalid FP Pointer at ") + operation);
}

bool VBOpen(const QString& fileName, uint8_t mode, TFileRec*& handle) {
  // The caller's variable must hold null or a definite old value, since it is looked up before it
  // is set. If it still names an open file, opening over it would lose that record, so this throws
  // instead.
  if (IsValidFileCB(handle) >= 0)
    Signal(QStringLiteral("IoLib:VBOpen - File Already Open ") + handle->FileName);
  handle = nullptr;
  TClear();
  const QString name = CreateValidFileName(fileName);
  if (name.isEmpty()) return false;
  // Relies on kOpenUpdate being the highest mode; a new mode needs a branch below and a change
  // here.
  if (mode > kOpenUpdate) {
    SetPending(12);
    TClear();
    return false;
  }

  TFileRec* record = new (std::nothrow) TFileRec;
  if (!record) return false;
  record->FileName = name;
  record->Mode = mode;

  int fd = -1;
  if (mode == kOpenCreate) {
    // The new content goes to a temporary file beside the target and takes
    // the target's place at VBClose: until then the old file stays whole.
    // A file found under another letter case first gets our spelling, so
    // that the close replaces it rather than adding a second one.
    if (Platform::PathExistsAnyCase(name)) FileCreateCaseSensitiveFileName(name);
    // The temporary file must lie in the target's own folder, because rename cannot cross file
    // systems. For "/data/List.dat" the last slash is at 5, so left(6) gives "/data/" and the
    // temporary name follows.
    const QString target = Platform::ResolveForCreation(name);
    const int slash = target.lastIndexOf(QLatin1Char('/'));
    record->WritePath = target.left(slash + 1) + GetTempFileName(name);
    // Marks the record as a newly created file. VBClose looks at this, not at the mode, when it
    // decides to sync, compare the length and rename.
    record->CheckLength = 1;
    fd = ::open(Local(record->WritePath).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    // With O_CREAT a missing file is no error, so ENOENT here means that a folder on the way is
    // missing: code 3, path not found, instead of 2.
    if (fd < 0) SetPending(errno == ENOENT ? 3 : CodeOfErrno(errno, 5));
  } else {
    const QString path = Platform::ResolvePath(name);
    fd = ::open(Local(path).constData(), (mode == kOpenRead ? O_RDONLY : O_RDWR) | O_CLOEXEC);
    if (fd < 0) {
      SetPending(CodeOfErrno(errno, 5));
    } else {
      // A folder can be opened for reading without an error, and only later reads would fail. It
      // is turned away here as access denied; fd goes back to -1 so that the failure path below
      // does not close it twice.
      struct stat info {};
      if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        fd = -1;
        SetPending(5);
      }
    }
  }
  record->Handle = fd;
  record->IOResultCode = TClear();
  // A fresh descriptor already stands at 0. The seek matters for a pipe or similar, on which it
  // fails, so that update mode refuses files that cannot be positioned.
  if (record->IOResultCode == 0 && mode == kOpenUpdate && ::lseek(fd, 0, SEEK_SET) < 0) {
    record->IOResultCode = CodeOfErrno(errno, 100);
  }
  if (record->IOResultCode != 0) {
    if (fd >= 0) ::close(fd);
    LastIOResult = record->IOResultCode;
    delete record;
    return false;
  }
  // The one place where a record enters the table. Every failure above returns before it, with the
  // handle null and nothing left to close.
  openFiles.push_back(record);
  handle = record;
  return true;
}

void VBClose(TFileRec*& handle) {
  if (!handle) return;
  TCheck(handle, QStringLiteral("VBClose"));
  // The record leaves the table and the caller's handle becomes null before anything below can
  // fail or throw. VBCloseAll depends on this: its loop ends only because each call shortens the
  // table.
  openFiles.erase(openFiles.begin() + IsValidFileCB(handle));

  TFileRec* record = handle;
  handle = nullptr;
  const QString name = record->FileName;
  int32_t result = 0;
  // The content is forced to the disk before the rename below; otherwise a power loss could leave
  // the new name on a file whose bytes never arrived. A close error is kept only when the sync
  // reported none, so the first cause is shown.
  if (record->CheckLength == 1 && ::fdatasync(record->Handle) != 0) result = CodeOfErrno(errno, 101);
  if (::close(record->Handle) != 0 && result == 0) result = CodeOfErrno(errno, 101);

  if (record->CheckLength == 1) {
    const QString written = record->WritePath;
    const int64_t length = QFileInfo(written).size();
    const int32_t expected = record->BytesWritten;
    delete record;
    // After a mismatch the temporary file goes, the target keeps its old content and the close
    // ends in an exception. Since BytesWritten only adds up, a created file must be written
    // straight through: seeking back to overwrite bytes would count them twice and fail here.
    if (length != expected) {
      QFile::remove(written);
      Signal(QStringLiteral("IOLib.VBClose: System File directory length incorrect for ") + name +
             QStringLiteral(" Correct Size: ") + QString::number(expected) +
             QStringLiteral(" Directory Size: ") + QString::number(length));
    }
    const QString target = Platform::ResolveForCreation(name);
    if (result == 0 && ::rename(Local(written).constData(), Local(target).constData()) != 0) {
      result = CodeOfErrno(errno, 101);
    }
    // The file is on the disk; the rename is put there too. A folder that
    // cannot be synced leaves the file whole under one name or the other.
    if (result == 0) {
      const QString folder = QFileInfo(target).path();
      if (const int failure = SyncFolder(folder); failure != 0) {
        StartupLog(QStringLiteral("IOLib.VBClose: Folder not synced after the rename: <") + folder +
                   QStringLiteral("> (") + Platform::SystemErrorFromErrno(failure).text + QLatin1Char(')'));
      }
    }
    // Reached with the length right but the sync, close or rename failed. The target was not
    // replaced, so only the temporary file is dropped.
    if (result != 0) QFile::remove(written);
  } else {
    delete record;
  }
  // The result goes through the pending code so that LastIOResult carries it. VBClose returns
  // nothing, so a caller learns of a failure from there or from the box.
  SetPending(result);
  IOResultMessageShow(TClear(), QStringLiteral("VBClose"), name);
}

void VBCloseAll() {
  // Closes the newest file first. VBClose clears only this local copy of the pointer; handle
  // variables elsewhere keep their old address and must not be used afterwards.
  while (!openFiles.empty()) {
    TFileRec* handle = openFiles.back();
    VBClose(handle);
  }
  readDirList.reset();
}

// On entry count is the number of bytes wanted, on return the number read. With 80 wanted and 30
// left the call gives true and 30, the next one false and 0, so a caller must look at count as
// well as the result. A count of zero or less reads nothing and gives true.
bool GetRec(void* buffer, int32_t& count, TFileRec* handle) {
  if (!handle) return false;
  TCheck(handle, QStringLiteral("GetRec"));
  TClear();
  const int64_t got = ReadFully(handle->Handle, static_cast<char*>(buffer), std::max<int32_t>(count, 0));
  handle->IOResultCode = TClear();
  if (handle->IOResultCode != 0) {
    count = 0;
    ReportReadFailure(handle, QStringLiteral("GetRec"));
    return false;
  }
  if (got == 0 && count > 0) {
    count = 0;
    return false;
  }
  count = static_cast<int32_t>(got);
  return true;
}

// Reads the low byte first whatever the machine's order: 0x34, 0x12 gives 0x1234. The end of the
// file, a single last byte and a read error all give 0, like a stored zero; of these only the read
// error sets IOResultCode.
uint16_t GetWord(TFileRec* handle) {
  if (!handle) return 0;
  TCheck(handle, QStringLiteral("GetWord"));
  TClear();
  unsigned char bytes[2] = {0, 0};
  const int64_t got = ReadFully(handle->Handle, reinterpret_cast<char*>(bytes), 2);
  handle->IOResultCode = TClear();
  if (handle->IOResultCode != 0) {
    ReportReadFailure(handle, QStringLiteral("GetWord"));
    return 0;
  }
  if (got < 2) return 0;
  return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

bool PutRec(const void* buffer, int32_t count, TFileRec* handle) {
  // A file whose open failed has no handle; writing to it must not look like
  // success, or a caller would believe data was saved that never was.
  if (!handle) return false;
  TCheck(handle, QStringLiteral("PutRec"));
  TClear();
  // The result can be ignored because a failure leaves its code pending, and the TClear on the
  // next line collects it.
  WriteFully(handle->Handle, static_cast<const char*>(buffer), std::max<int32_t>(count, 0));
  handle->IOResultCode = TClear();
  // Adds the size asked for, even after a failed write. If only 200 of 512 bytes landed in a new
  // file, VBClose finds 200 against 512 and keeps the old file in place.
  handle->BytesWritten += count;
  return IOResultMessageShow(handle->IOResultCode, QStringLiteral("PutRec"), handle->FileName);
}

bool PutWord(uint16_t value, TFileRec* handle) {
  if (!handle) return false;
  TCheck(handle, QStringLiteral("PutWord"));
  TClear();
  // Low byte first, the order GetWord expects: 0x1234 is stored as 0x34, 0x12.
  const unsigned char bytes[2] = {static_cast<unsigned char>(value & 0xFF),
                                  static_cast<unsigned char>(value >> 8)};
  WriteFully(handle->Handle, reinterpret_cast<const char*>(bytes), 2);
  handle->IOResultCode = TClear();
  handle->BytesWritten += 2;
  return IOResultMessageShow(handle->IOResultCode, QStringLiteral("PutWord"), handle->FileName);
}

// The offset counts from the start of the file. A place past the end is accepted by lseek, and a
// read there finds the end of the file; a negative offset fails with EINVAL, code 12.
bool IOSeek(int64_t offset, TFileRec* handle) {
  if (!handle) return false;
  TClear();
  if (::lseek(handle->Handle, offset, SEEK_SET) < 0) SetPending(CodeOfErrno(errno, 100));
  handle->IOResultCode = TClear();
  return IOResultMessageShow(handle->IOResultCode, QStringLiteral("IOSeek"), handle->FileName);
}

QString IOResultMessage(int32_t code) {
  switch (code) {
    case 1:
      return QStringLiteral("001 Invalid function number");
    case 2:
      return QStringLiteral("002 File not found");
    case 3:
      return QStringLiteral("003 Path not found");
    case 4:
      return QStringLiteral("004 Too many open files");
    case 5:
      return QStringLiteral("005 File access denied");
    case 6:
      return QStringLiteral("006 Invalid file handle");
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 13:
    case 14:
      // These codes have no text, so the bare number is shown with three digits: 7 gives "007".
      return QStringLiteral("%1").arg(code, 3, 10, QLatin1Char('0'));
    case 12:
      return QStringLiteral("012 Invalid file access code");
    case 15:
      return QStringLiteral("015 Invalid drive number");
    case 16:
      return QStringLiteral("016 Cannot remove current directory");
    case 17:
      return QStringLiteral("017 Cannot rename across drives");
    case 18:
      return QStringLiteral("018 No more files");
    case 100:
      return QStringLiteral(
          "100 Disk read error. Reported by Read on a typed file if you attempt to read past "
          "the end of the file.");
    case 101:
      return QStringLiteral(
          "101 Disk write error. Reported by CloseFile, Write, WriteIn, or Flush if the disk "
          "becomes full.");
    case 102:
      return QStringLiteral(
          "102 File not assigned. Reported by Reset, Rewrite, Append, Rename, or Erase if the "
          "file variable has not been assigned a name through a call to Assign or AssignFile.");
    case 103:
      return QStringLiteral(
          "103 File not open. Reported by CloseFile, Read Write, Seek, Eof, FilePos, FileSize, "
          "Flush, BlockRead, or BlockWrite if the file is not open.");
    case 104:
      return QStringLiteral(
          "104 File not open for input. Reported by Read, Readln, Eof, Eoln, SeekEof, or "
          "SeekEoln on a text file if the file is not open for input.");
    case 105:
      return QStringLiteral(
          "105 File not open for output. Reported by Write or Writeln on a text file if you do "
          "not generate a Console application.");
    case 106:
      return QStringLiteral(
          "106 Invalid numeric format. Reported by Read or Readln if a numeric value read from "
          "a text file does not conform to the proper numeric format.");
    default:
      return QStringLiteral("Unknown IOResult Code: ") + QString::number(code);
  }
}

// Gives true for code 0 without showing anything, so that PutRec, PutWord and IOSeek can return
// its result as their own.
bool IOResultMessageShow(int32_t code, const QString& operation, const QString& fileName) {
  if (code == 0) return true;
  SignalContinue(QStringLiteral("IOLib.") + operation + QLatin1Char(' ') + IOResultMessage(code) +
                     QStringLiteral(" File: ") + fileName,
                 mtError);
  return false;
}

// Empties the table without closing or deleting the records in it, so it belongs before the first
// VBOpen. To end open files, use VBCloseAll.
void InitialIOLib() {
  TClear();
  openFiles.clear();
  readDirList.reset();
}

void FinalIOLib() {
  readDirList.reset();
}

// ---- Directories and file names -----------------------------------------

namespace {
int32_t tempFileCounter = 0;
// The bytes one name in a folder may take on the file systems we run on.
constexpr int kFileNameLimit = 255;

// Compares device and inode, so two spellings, links or hard links of one file count as the same.
// If either path cannot be read the answer is false.
bool SameFile(const QString& path1, const QString& path2) {
  struct stat a {};
  struct stat b {};
  return ::stat(Local(path1).constData(), &a) == 0 && ::stat(Local(path2).constData(), &b) == 0 &&
         a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
}  // namespace

// Process id, run number and a counter that rises with every call keep the names apart. Base
// "List.dat" in process 4711, run 2, first call, gives "List.dat-4711_2_0.$$$"; without a main
// form the run number is left out. RemoveStaleTemporaryFiles reads the process id back out of this
// form, so both must change together.
QString GetTempFileName(const QString& baseName) {
  QString suffix = QString::number(::getpid()) + QLatin1Char('_');
  if (const TMdiLink* main = MdiForm()) suffix += QString::number(main->FRunNumber) + QLatin1Char('_');
  suffix += QString::number(tempFileCounter++) + QStringLiteral(".$$$");
  if (baseName.isEmpty()) return suffix;
  // A file whose own name is near the system's limit still gets a temporary
  // name it can be written under: the base is cut, never the part that tells
  // whose temporary file it is.
  QString base = QFileInfo(Platform::FromStoredPath(baseName)).fileName() + QLatin1Char('-');
  // The limit is in encoded bytes, not characters, so the whole name is encoded again each turn.
  // The last character before the dash goes together with the dash, which is then put back; a
  // surrogate pair takes three units with the dash, so that no half character remains.
  while (base.size() > 1 && QFile::encodeName(base + suffix).size() > kFileNameLimit) {
    base.chop(base.at(base.size() - 2).isLowSurrogate() ? 3 : 2);
    base += QLatin1Char('-');
  }
  return base + suffix;
}

int RemoveStaleTemporaryFiles(const QString& folder) {
  // The process id follows the base name's dash, or starts a name without one.
  static const QRegularExpression form(QStringLiteral("^(?:.+-)?(\\d{1,9})_(?:\\d+_)?\\d+\\.\\$\\$\\$$"));
  // Looks at the folder and its direct subfolders, no deeper, and does not follow linked folders.
  QStringList folders = {folder};
  for (const QFileInfo& sub :
       QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
    folders << sub.filePath();
  }
  int removed = 0;
  for (const QString& dir : folders) {
    for (const QFileInfo& file :
         QDir(dir).entryInfoList({QStringLiteral("*.$$$")}, QDir::Files | QDir::Hidden)) {
      const QRegularExpressionMatch match = form.match(file.fileName());
      if (!match.hasMatch()) continue;
      // The pattern allows at most nine digits, so the number always fits a pid_t. From
      // "List.dat-4711_2_0.$$$" it takes 4711.
      const pid_t pid = static_cast<pid_t>(match.captured(1).toLong());
      // Signal 0 sends nothing and only asks whether the process exists. Only ESRCH proves that it
      // is gone; EPERM means it lives under another user, and its file must stay. Zero is ruled
      // out first because kill would take it as our own process group. If the number has been
      // given to a new process, the file waits for a later run.
      if (pid <= 0 || pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
      if (!QFile::remove(file.filePath())) continue;
      StartupLog(QStringLiteral("IOLib: Removed a temporary file a stopped run left: ") + file.filePath());
      ++removed;
    }
  }
  return removed;
}

// An empty result means the folder can be used; otherwise the text is the reason, worded to end a
// sentence. A missing folder is created by the check and stays.
QString FolderWriteProblem(const QString& folder, int64_t bytesNeeded) {
  const QString local = Platform::ResolveForCreation(UnMakePath(folder.trimmed()));
  if (!QFileInfo(local).isDir() && !QDir().mkpath(local)) return QStringLiteral("it cannot be created");
  // A file is really written: a folder can be read-only, or its disk full,
  // whatever its permissions say.
  QFile probe(local + QLatin1Char('/') + GetTempFileName());
  // NewOnly makes the open fail if the name exists, so the probe cannot overwrite a file that is
  // already there.
  bool written = probe.open(QIODevice::WriteOnly | QIODevice::NewOnly);
  // The flush pushes the buffered bytes to the system; without it a full disk would show only at
  // the close, whose outcome is not looked at.
  written = written && probe.write("$$$.$$$", 7) == 7 && probe.flush();
  // Must be taken before close and remove, which can replace the text.
  const QString reason = probe.errorString();
  probe.close();
  if (probe.exists()) (void)probe.remove();
  if (!written) return QStringLiteral("no file can be written in it (") + reason + QLatin1Char(')');
  const QStorageInfo disk(local);
  // A negative figure means the free space is unknown and is let through. In the text the free
  // space is rounded down and the need up: 1500 bytes needed show as 2 KB.
  if (disk.isValid() && disk.bytesAvailable() >= 0 && disk.bytesAvailable() < bytesNeeded) {
    return QStringLiteral("its disk is full (%1 KB free, %2 KB needed)")
        .arg(disk.bytesAvailable() / 1024)
        .arg((bytesNeeded + 1023) / 1024);
  }
  return QString();
}

// Tries in turn a plain move, a second move after pending events have run, and a copy that is
// compared before the old file is deleted. A name that differs only in letter case takes its own
// path, since there the old and new name may be one file. Doevents can run other code of the
// program in the middle of this call.
bool FileRename(const QString& oldName, const QString& newName) {
  if (oldName.compare(newName, Qt::CaseInsensitive) == 0) {
    // A change of letter case only. The folder is taken as found; the file
    // gets the new spelling, unless a second file of that spelling exists
    // (possible here, where names are compared exactly), which is kept.
    const QString from = Platform::ResolvePath(oldName);
    const QString to = Platform::ResolveForCreation(newName);
    if (from == to) return QFileInfo::exists(from);
    // On a file system that ignores case both spellings reach the same file; SameFile recognises
    // that, so the rename still goes ahead.
    if (QFileInfo::exists(to) && !SameFile(from, to)) return false;
    return ::rename(Local(from).constData(), Local(to).constData()) == 0;
  }
  if (!File_Exists(oldName)) {
    if (Userlevel(1)) {
      SignalContinue(QStringLiteral("IOLib.FileRename: (SuperUser Msg) File does not exist to rename: ") +
                     oldName);
    }
    return false;
  }
  if (SysMoveFileEx(oldName, newName)) return true;
  StartupLog(QStringLiteral("IOLib.FileRename (Windows7) Failed. From ") + oldName + QStringLiteral(" To ") +
             newName);
  Doevents();
  if (SysMoveFileEx(oldName, newName)) {
    StartupLog(QStringLiteral("IOLib.FileRename (Windows7) Rename Retry Sucessful"));
    return true;
  }
  Doevents();
  StartupLog(QStringLiteral("IOLib.FileRename: Rename failed twice, copying instead: ") + oldName);
  if (FileCopy(oldName, newName) && FileCompare(oldName, newName, false)) {
    // The new name holds the whole content by now, so the result is true even if the old file
    // could not be deleted; only the log line depends on that.
    if (FileDelete(oldName))
      StartupLog(QStringLiteral("IOLib.FileRename: Copied in place of a rename: ") + newName);
    return true;
  }
  SignalContinue(QStringLiteral("IOLib.FileRename: Unable to rename file: ") + oldName +
                 QStringLiteral(" to ") + newName + QStringLiteral(". ") + InstallMessages[29]);
  // The old file may go only when the new name already holds every byte of
  // it; a file that merely has the same size and date is someone else's.
  if (FileCompare(oldName, newName, false)) return FileDelete(oldName);
  return false;
}

namespace {

// The local form of a folder as found on disk, without trailing delimiter.
QString LocalFolder(const QString& folder) {
  return UnMakePath(Platform::ResolvePath(MakePath(folder)));
}

bool SortsBefore(const QString& a, const QString& b) {
  return SysCompareText(a, b) < 0;
}

// The entries of a folder, names beginning with "." left out, sorted as the
// program's lists sort (ignoring case).
QFileInfoList Entries(const QString& folder, QDir::Filters kinds) {
  // QDir::System is needed to list broken links and special files too. Names beginning with a dot
  // are removed afterwards, even when the caller asks for QDir::Hidden.
  QFileInfoList entries =
      QDir(LocalFolder(folder)).entryInfoList(kinds | QDir::NoDotAndDotDot | QDir::System);
  entries.removeIf([](const QFileInfo& entry) { return entry.fileName().startsWith(QLatin1Char('.')); });
  std::sort(entries.begin(), entries.end(),
            [](const QFileInfo& a, const QFileInfo& b) { return SortsBefore(a.fileName(), b.fileName()); });
  return entries;
}

bool MatchesMask(const QString& name, const QString& mask) {
  return WildStringCompareText(name, mask) == 0;
}

// The sorted names of the entries matching the pattern ("<folder>/<mask>",
// the system's wildcard rules), names beginning with "." left out.
QStringList MatchingNames(const QString& pattern, bool foldersOnly, bool filesOnly = false) {
  QStringList names;
  for (const QFileInfo& entry : MatchingEntries(pattern)) {
    if (entry.fileName().startsWith(QLatin1Char('.'))) continue;
    // Without either flag both files and folders are kept.
    if ((foldersOnly && !entry.isDir()) || (filesOnly && entry.isDir())) continue;
    names << entry.fileName();
  }
  std::sort(names.begin(), names.end(), SortsBefore);
  return names;
}

QString FolderOf(const QString& pattern) {
  const QString local = Platform::FromStoredPath(pattern);
  return local.left(local.lastIndexOf(QLatin1Char('/')) + 1);
}

// Removes what the folder holds, hidden entries too; links are removed as
// files, so a tree is never left through one.
void DeleteContents(const QString& folder) {
  const QFileInfoList entries =
      QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  for (const QFileInfo& entry : entries) {
    if (entry.isSymLink() || !entry.isDir()) QFile::remove(entry.filePath());
  }
  for (const QFileInfo& entry : entries) {
    if (entry.isSymLink() || !entry.isDir()) continue;
    // Without these owner rights the subfolder could be neither listed nor emptied. Failures are
    // not collected on the way down: whatever stays behind makes the removal of its folder fail,
    // and DirectoryDeleteTree sees that at the end.
    QFile::setPermissions(entry.filePath(), QFile::permissions(entry.filePath()) | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadOwner);
    DeleteContents(entry.filePath());
    DirectoryDelete(entry.filePath(), true);
  }
}

// Zero stands for a path that cannot be read. In DirectoryRename a missing new parent therefore
// counts as another device, and the copy route is taken, whose MakeDir builds the parent.
dev_t DeviceOf(const QString& path) {
  struct stat info {};
  return ::stat(Local(path).constData(), &info) == 0 ? info.st_dev : 0;
}

}  // namespace

bool Directory_Exists(const QString& folder) {
  if (folder.trimmed().isEmpty()) return false;
  return QFileInfo(Platform::ResolvePath(MakePath(folder))).isDir();
}

// A blank name is a program error and throws; the other failures show a box and give false. An
// existing folder is accepted without a write test, while a newly made one must also pass
// ReadWriteAccess. In the box, "<*name*>" means it could not be made and "<name>" that it was made
// but cannot be used.
bool MakeDir(const QString& folder) {
  if (folder.trimmed().isEmpty())
    Signal(QStringLiteral("MakeDir: Invalid Directory name <") + folder + QLatin1Char('>'));
  if (Directory_Exists(folder)) return true;
  const QString sentence = !InstallMessages[12].isEmpty()
                               ? InstallMessages[12]
                               : QStringLiteral(
                                     "IOLib.MakeDir: Unable to build directory.  Verify Network access "
                                     "rights for ");
  // A file of the folder's name is someone's data: it is kept, and the
  // folder cannot be made.
  const bool created = !File_Exists(UnMakePath(folder)) &&
                       QDir().mkpath(Platform::ResolveForCreation(UnMakePath(folder.trimmed())));
  if (!created) {
    SignalContinue(sentence + QStringLiteral(" <*") + folder + QStringLiteral("*>"));
    return false;
  }
  if (!ReadWriteAccess(folder)) {
    SignalContinue(sentence + QStringLiteral(" <") + folder + QLatin1Char('>'));
    return false;
  }
  return true;
}

// Returns 0 or the errno of the failure. Syncing the folder itself is what makes a rename in it
// last; syncing the file covers only its content.
int SyncFolder(const QString& localFolder) {
  errno = 0;
  const int handle = ::open(QFile::encodeName(localFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Worked out before the close, which could change errno. EIO stands in when errno is still 0, so
  // that a failure can never look like success.
  int failure = handle < 0 || ::fsync(handle) != 0 ? (errno != 0 ? errno : EIO) : 0;
  if (handle >= 0) ::close(handle);
  return failure;
}

// If the local form holds no slash the folder comes out empty, and MakeDir throws for it.
bool MakeDir4File(const QString& fileName) {
  const QString local = Platform::FromStoredPath(fileName);
  return MakeDir(local.left(local.lastIndexOf(QLatin1Char('/')) + 1));
}

void DirectoryName(QString& folder) {
  folder = MakePath(folder);
}

// Entries leaves out names beginning with a dot, so a folder holding only such files counts as
// empty here, although rmdir would still refuse it.
bool DirectoryEmpty(const QString& folder) {
  return Entries(folder, QDir::AllEntries | QDir::Hidden).isEmpty();
}

// A folder that does not exist counts as removed. rmdir takes only an empty folder, so content is
// never lost through this call.
bool DirectoryDelete(const QString& folder, bool log) {
  QString line = QStringLiteral("IOLib.DirectoryDelete: <") + folder + QLatin1Char('>');
  bool removed = true;
  if (Directory_Exists(folder)) {
    removed = QDir().rmdir(LocalFolder(folder));
    line +=
        QStringLiteral(" Status: ") + (removed ? QStringLiteral("Deleted") : QStringLiteral("Not Deleted"));
  } else {
    line += QStringLiteral(" does not exist");
  }
  if (log) StartupLog(line);
  return removed;
}

// The result says whether the folder itself is gone. With deleteRoot false an existing folder
// stays, so the answer is false even when its content was deleted.
bool DirectoryDeleteTree(const QString& folder, bool deleteRoot) {
  if (Directory_Exists(folder)) {
    const QString local = LocalFolder(folder);
    DeleteContents(local);
    if (deleteRoot) DirectoryDelete(folder, false);
  }
  const bool gone = !Directory_Exists(folder);
  StartupLog(QStringLiteral("IOLib.DirectoryDeleteTree: <") + folder + QStringLiteral("> Status: ") +
             (gone ? QStringLiteral("Deleted") : QStringLiteral("Not Deleted")));
  return gone;
}

// Copies into an existing target without clearing it, so files found only there remain. Names
// beginning with "_" are not copied, linked folders are not entered, and the mask applies to
// subfolder names as well as files.
bool DirectoryCopyTree(const QString& source, const QString& target, const TStatusLabel& label,
                       const QString& mask) {
  if (!MakeDir(target)) {
    StartupLog(QStringLiteral("IOLib.DirectoryCopyTree: Unable create directory <") + target +
               QLatin1Char('>'));
    return false;
  }
  bool result = true;
  for (const QFileInfo& entry : Entries(source, QDir::Files | QDir::Hidden)) {
    const QString name = entry.fileName();
    if (label) label(name);
    (void)FileReadOnlyClr(PathCombine(target, name));
    if (name.startsWith(QLatin1Char('_')) || !MatchesMask(name, mask)) continue;
    if (!FileCopy(entry.filePath(), PathCombine(target, name))) {
      StartupLog(QStringLiteral("IOLib.DirectoryCopyTree: Unable to copy file from <") + source + name +
                 QStringLiteral("> to <") + target + name + QLatin1Char('>'));
      result = false;
    }
  }
  for (const QFileInfo& entry : Entries(source, QDir::Dirs | QDir::NoSymLinks)) {
    // A file that fails does not stop the other files of its folder, but no subfolder is started
    // after a failure.
    if (!result) break;
    if (!MatchesMask(entry.fileName(), mask)) continue;
    result = DirectoryCopyTree(PathCombine(source, entry.fileName()), PathCombine(target, entry.fileName()),
                               label, mask);
  }
  return result;
}

bool DirectoryRename(const QString& oldFolder, const QString& newFolder) {
  const QString newParent = QFileInfo(Platform::ResolveForCreation(UnMakePath(newFolder))).path();
  const bool sameDevice = DeviceOf(LocalFolder(oldFolder)) == DeviceOf(newParent);
  if (!sameDevice) {
    if (DirectoryCopyTree(oldFolder, newFolder, {}, QStringLiteral("*.*")))
      return DirectoryDeleteTree(oldFolder, true);
    DirectoryDeleteTree(newFolder, true);
    return false;
  }
  // Without the name comparison, renaming a folder to its own name would delete it here before the
  // move.
  if (CompareFileName(UnMakePath(oldFolder), UnMakePath(newFolder)) != 0 && Directory_Exists(newFolder)) {
    DirectoryDeleteTree(newFolder, true);
  }
  return SysMoveFileEx(UnMakePath(oldFolder), UnMakePath(newFolder));
}

// Appends to the list and then sorts all of it, so entries the caller had put in before are mixed
// in. A subfolder is entered only if its own name matches the mask.
void DirectoryTree(const QString& folder, const QString& mask, const TStatusLabel& label, QStringList& list,
                   bool recurse) {
  for (const QFileInfo& entry : Entries(folder, QDir::Files | QDir::Hidden)) {
    if (MatchesMask(entry.fileName(), mask)) list << PathCombine(folder, entry.fileName());
  }
  if (recurse) {
    for (const QFileInfo& entry : Entries(folder, QDir::Dirs | QDir::NoSymLinks)) {
      if (!MatchesMask(entry.fileName(), mask)) continue;
      const QString sub = PathCombine(folder, entry.fileName());
      if (label) label(sub);
      DirectoryTree(sub, mask, label, list, true);
    }
  }
  std::sort(list.begin(), list.end(), SortsBefore);
}

void DirectoryFiles(const QString& folder, QStringList& list, bool recurse) {
  DirectoryTree(folder, QStringLiteral("*.*"), {}, list, recurse);
}

// Takes folders as well as files. The new names are sorted among themselves and follow what the
// list already held.
void GetFileNames(const QString& pattern, QStringList& names) {
  names << MatchingNames(pattern, false);
}

void GetDirectoryNames(const QString& pattern, QStringList& names) {
  names << MatchingNames(pattern, true);
}

// Call with first true to take a snapshot and get its first name, then with false until an empty
// string ends the round and drops the list. There is one list for the whole program, so starting a
// second round ends the first; files created meanwhile do not appear.
QString ReadDir(const QString& pattern, int /*attribute*/, bool first) {
  if (first) readDirList = MatchingNames(pattern, false);
  if (!readDirList || readDirList->isEmpty()) {
    readDirList.reset();
    return QString();
  }
  return readDirList->takeFirst();
}

// Stops at the first file that cannot be deleted; those before it are gone. No match at all gives
// true.
bool FilesDelete(const QString& pattern) {
  const QString folder = FolderOf(pattern);
  for (const QString& name : MatchingNames(pattern, false, true)) {
    if (!FileDelete(PathCombine(folder, name))) return false;
  }
  return true;
}

QString NearestExistingFolder(const QString& folder) {
  QString path = UnMakePath(Platform::FromStoredPath(folder.trimmed()));
  // Cuts one level per turn: if only "/a" exists, "/a/b/c" becomes "/a/b", then "/a". A drive root
  // or "/" cannot get shorter, so the loop leaves there even if the root does not exist; otherwise
  // "/" would be cut to "/" forever.
  while (!path.isEmpty() && !Directory_Exists(path)) {
    const bool driveRoot = path.size() == 2 && path[1] == QLatin1Char(':');
    if (driveRoot || path == QLatin1String("/")) break;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return QString();  // a relative name of which nothing exists
    path = slash == 0 ? QStringLiteral("/") : path.left(slash);
  }
  return MakePath(path);
}

// Changes the current folder of the whole process, so relative names used anywhere afterwards
// start from it.
bool SetPath(const QString& folder) {
  if (!Directory_Exists(folder)) return false;
  return QDir::setCurrent(LocalFolder(folder));
}

// Each character of drives is tried as a drive letter, and the letters that hold the path as a
// folder or a file are returned. With "CDE" and hits on C and E the result is "CE", or "C" with
// firstOnly.
QString FindDirectory(const QString& subPath, const QString& drives, bool firstOnly, uint8_t progressId) {
  ProgressFormBegin(progressId);
  const unsigned previousMode = SysSetErrorMode(true);
  QString found;
  for (QChar letter : drives) {
    if (!SysGetDriveType(letter)) continue;
    const QString path = QString(letter) + QLatin1Char(':') + subPath;
    if (!Directory_Exists(path) && !File_Exists(path)) continue;
    found += letter;
    if (firstOnly) break;
  }
  SysSetErrorMode(previousMode != 0);
  ProgressFormEnd(progressId);
  return found;
}

// Zero is the answer for a missing file. The bits add up: a hidden file this user cannot write
// gives 0x01 + 0x02 + 0x20 = 0x23.
uint32_t FileAttributes(const QString& fileName) {
  const QFileInfo info(Platform::ResolvePath(fileName));
  if (!info.exists()) return 0;
  uint32_t bits = 0;
  if (!info.isWritable()) bits |= 0x01;
  if (info.isHidden()) bits |= 0x02;
  if (info.isDir()) bits |= 0x10;
  if (info.isFile()) bits |= 0x20;
  return bits;
}

// Uses the time of the last change. The eight digits sort as text in date order, with a missing
// file's zeros in front.
QString FileCreationDate(const QString& fileName) {
  const QFileInfo info(Platform::ResolvePath(fileName));
  if (!info.exists()) return QStringLiteral("00000000");
  return info.lastModified().toString(QStringLiteral("yyyyMMdd"));
}

QString FileCreationDateString(const QString& fileName) {
  const QFileInfo info(Platform::ResolvePath(fileName));
  if (!info.exists()) return QStringLiteral("00000000");
  // The fixed locale keeps the month names in English whatever language the user runs.
  return QLocale(QLocale::English, QLocale::UnitedStates)
      .toString(info.lastModified(), QStringLiteral("MMM. d, yyyy, hh.mm"));
}

// Only the part after the last dot counts, in any letter case, so "List.dat.BAK" is a backup. The
// "$$$" entry covers the names GetTempFileName makes.
bool IsBackupFileName(const QString& fileName) {
  const QString suffix = QFileInfo(Platform::FromStoredPath(fileName)).suffix();
  for (const char* backup : {"Bak", "UnDo", "$$$"}) {
    if (SysSameText(suffix, QLatin1String(backup))) return true;
  }
  return SysSameText(fileName, QStringLiteral("Thumbs.DB"));
}

bool IsProgramFile(const QString& path) {
  static const QSet<QString> kinds = {
      QStringLiteral("exe"), QStringLiteral("com"), QStringLiteral("bat"),      QStringLiteral("cmd"),
      QStringLiteral("msi"), QStringLiteral("scr"), QStringLiteral("pif"),      QStringLiteral("lnk"),
      QStringLiteral("vbs"), QStringLiteral("vbe"), QStringLiteral("js"),       QStringLiteral("jse"),
      QStringLiteral("wsf"), QStringLiteral("wsh"), QStringLiteral("ps1"),      QStringLiteral("hta"),
      QStringLiteral("cpl"), QStringLiteral("reg"), QStringLiteral("url"),      QStringLiteral("dll"),
      QStringLiteral("jar"), QStringLiteral("sh"),  QStringLiteral("bash"),     QStringLiteral("csh"),
      QStringLiteral("ksh"), QStringLiteral("zsh"), QStringLiteral("py"),       QStringLiteral("pl"),
      QStringLiteral("rb"),  QStringLiteral("php"), QStringLiteral("desktop"),  QStringLiteral("app"),
      QStringLiteral("run"), QStringLiteral("bin"), QStringLiteral("appimage"), QStringLiteral("so"),
      QStringLiteral("deb"), QStringLiteral("rpm"),
  };
  const QFileInfo file(path);
  // Either sign is enough: the execute permission, or the last suffix in any case, so
  // "notes.txt.EXE" counts by its name even if no such file exists.
  return file.isExecutable() || kinds.contains(file.suffix().toLower());
}

bool IsDVDPath(const QString& path) {
  return Platform::FromStoredPath(path).contains(QStringLiteral("/qel/win32/"), Qt::CaseInsensitive);
}

bool IsWindowsPrinter(const QString& name) {
  return SysSameText(name, QStringLiteral("PRN"));
}

// Finds out by trying: true means that the program's folder cannot be written. On Vista or later a
// subfolder is made and removed again; if that fails, or on an older system, ReadWriteAccess on
// HDPath decides.
bool IsUserAccountControlActive() {
  const bool vista = IsVistaOrLater();
  StartupLog(QStringLiteral("IsVistaUserAccountControlActive: Vista Check ") +
             (vista ? QStringLiteral("True") : QStringLiteral("False")));
  bool active = true;
  bool decided = false;
  if (vista) {
    const QString folder = MakePath(HDPath) + QStringLiteral("Vista");
    StartupLog(QStringLiteral("IsVistaUserAccountControlActive: Check Directory <") + folder +
               QLatin1Char('>'));
    // MakeDir shows a box when it fails, so this query can put a message before the user. The
    // removal that follows takes the folder only if it is empty.
    const bool writable = MakeDir(folder) && ReadWriteAccess(folder);
    DirectoryDelete(folder, true);
    if (writable) {
      active = false;
      decided = true;
    }
  }
  if (!decided) active = !ReadWriteAccess(HDPath);
  StartupLog(QStringLiteral("IsVistaUserAccountControlActive: Check ") +
             (active ? QStringLiteral("True") : QStringLiteral("False")));
  return active;
}
