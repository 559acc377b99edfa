/*
 * Wraps a remote device object in plain functions: most clear the last error, make one device call
 * and turn a failure into a logged message box unless its code is an expected answer. The
 * whole-file routines build on them: a copy first compares size and time and, when these differ,
 * moves the data in blocks and then carries the source's time over, so that a later comparison can
 * find the two equal. The error code stays in the device object until the next clearing call, so
 * it has to be read at once. The connection state is shared by the whole namespace, and Connect
 * replaces the device object itself.
 */
#include "install/PocketPC.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <QVersionNumber>

#include <algorithm>
#include <initializer_list>
#include <memory>

#include "core/IoLib.h"
#include "core/Msgs.h"
#include "core/WinSys.h"
#include "platform/PathResolver.h"

namespace PocketPC {

namespace {

// The unit of copies in both directions. Progress is reported at most once a block, so a file of
// up to 65536 bytes jumps straight from 0 to 100.
constexpr int64_t kBlockSize = 65536;
// The bound is exclusive: times 15 units apart still count as the same, 16 units do not. Only the
// comparison of desktop and device uses it.
constexpr int64_t kSameTimeUnits = 16;
// This code and the next also stand in for a failure that left code 0: a folder creation is then
// taken as already there, a search as finding nothing.
constexpr int32_t kAlreadyExists = 183;
constexpr int32_t kPathNotFound = 3;

// The module's state: whether a connection was ever made, the connection
// level (1 while connected) and the device of the current connection.
bool connectedOnce = false;
// Falls to -1 for a moment when Disconnect runs without a connection, and is then set back to 0.
int32_t connectionLevel = 0;
std::unique_ptr<Platform::RemoteDevice> device;

// Makes the device on first use without calling Init, so the error routines have an object to ask
// even before Connect. The reference must not be kept, as Connect puts a new object in its place.
Platform::RemoteDevice& Device() {
  if (!device) device = Platform::MakeFolderDevice(Platform::FromStoredPath(PocketPCDeviceFolder()));
  return *device;
}

bool IsQuiet(int32_t code, std::initializer_list<int32_t> quiet) {
  return std::find(quiet.begin(), quiet.end(), code) != quiet.end();
}

// Reports the current error under the api's name unless it is one of the
// quiet answers.
void ReportUnlessQuiet(const QString& api, const QString& detail, std::initializer_list<int32_t> quiet) {
  const int32_t code = GetErrorCode();
  // With an empty list every failure is reported, even one that left code 0, which reads "Error
  // No. 0".
  if (!IsQuiet(code, quiet)) (void)GetError(api, detail, code);
}

// An empty result tells GetError to print the number instead: 5 gives "Access is denied.", a code
// not listed here gives "Error No. " and its number.
QString SystemText(int32_t code) {
  switch (code) {
    case 2:
      return QStringLiteral("The system cannot find the file specified.");
    case 3:
      return QStringLiteral("The system cannot find the path specified.");
    case 5:
      return QStringLiteral("Access is denied.");
    case 6:
      return QStringLiteral("The handle is invalid.");
    case 18:
      return QStringLiteral("There are no more files.");
    case 32:
      return QStringLiteral(
          "The process cannot access the file because it is being used by another process.");
    case 80:
      return QStringLiteral("The file exists.");
    case 112:
      return QStringLiteral("There is not enough space on the disk.");
    case 145:
      return QStringLiteral("The directory is not empty.");
    case 183:
      return QStringLiteral("Cannot create a file when that file already exists.");
    default:
      return QString();
  }
}

// Stops at one character, so the root "\" does not turn into an empty path.
QString WithoutTrailingDelimiter(QString path) {
  while (path.size() > 1 && path.endsWith(QLatin1Char('\\'))) path.chop(1);
  return path;
}

// The result keeps its delimiter, so a file name can be appended directly: "\Storage Card\a.txt"
// gives "\Storage Card\". A name without a delimiter gives an empty string.
QString DeviceFolderOf(const QString& name) {
  return name.left(name.lastIndexOf(QLatin1Char('\\')) + 1);
}

// The caller owns the handle and must close it. After a failure the code is left in place, which
// IsFileInUse relies on; detail only tells in the message what kind of open it was.
DeviceHandle OpenOnDevice(const QString& name, Platform::DeviceAccess access, Platform::DeviceShare share,
                          Platform::DeviceDisposition disposition, const QString& detail,
                          std::initializer_list<int32_t> quiet) {
  ClearError();
  const DeviceHandle handle = Device().CreateFile(name, access, share, disposition);
  if (handle == kInvalidDeviceHandle) ReportUnlessQuiet(QStringLiteral("CeCreateFile"), name + detail, quiet);
  return handle;
}

std::optional<Platform::DeviceFindData> FindOne(const QString& name) {
  ClearError();
  const auto found = Device().FindFiles(name);
  if (found && !found->empty()) return found->front();
  int32_t code = GetErrorCode();
  // An empty listing without a code becomes "path not found", which is quiet, so a missing name
  // raises no box.
  if (code == 0) code = kPathNotFound;
  if (!IsQuiet(code, {3, 18})) (void)GetError(QStringLiteral("CeFindFirstFile"), name, code);
  return std::nullopt;
}

}  // namespace

// ---- Connection and errors ----------------------------------------------------

bool Connect() {
  if (connectionLevel > 0) return true;
  // Ends whatever an earlier failed Init left behind; the level goes from 0 to -1 and back to 0.
  Disconnect();
  ClearError();
  // The device folder is read anew for each connection, so a folder chosen since the last one
  // takes effect here.
  device = Platform::MakeFolderDevice(Platform::FromStoredPath(PocketPCDeviceFolder()));
  // On failure the level stays 0, but the new object remains for GetErrorCode to ask.
  if (device->Init() != 0) return false;
  connectedOnce = true;
  connectionLevel = 1;
  return true;
}

bool Disconnect() {
  --connectionLevel;
  if (connectionLevel >= 1) return true;
  ClearError();
  const bool ended = Device().Uninit();
  // Set to 0 even when Uninit fails, so the next Connect starts afresh instead of reporting an old
  // connection as live.
  connectionLevel = 0;
  return ended;
}

int32_t ConnectionLevel() {
  return connectionLevel;
}
// Stays true after Disconnect; nothing in this module sets it back.
bool ConnectedOnce() {
  return connectedOnce;
}

// Belongs directly before a device call, so that a code found afterwards is that call's and not an
// earlier one's.
void ClearError() {
  Device().SetLastError(0);
}

int32_t GetErrorCode() {
  const int32_t remote = Device().RapiError();
  // A negative remote value gives way to the last error: remote -1 with last error 5 gives 5, and
  // only with last error 0 does it give -1, the "not connected" text.
  const auto last = static_cast<int32_t>(Device().LastError());
  if (remote > 0) return remote;
  if (last != 0) return last;
  return remote < 0 ? -1 : 0;
}

// For example CeDeleteFile, "\a.txt" and 5 give "Windows Error (CeDeleteFile) Access is denied.
// <\a.txt>".
QString GetError(const QString& api, const QString& detail, int32_t code) {
  QString text = code == -1 ? QStringLiteral("Programming Error: PDA not connected.") : SystemText(code);
  if (text.isEmpty()) text = QStringLiteral("Error No. ") + QString::number(code);
  if (!detail.isEmpty()) text += QStringLiteral(" <") + detail + QLatin1Char('>');
  text = QStringLiteral("Windows Error (") + api + QStringLiteral(") ") + text;
  (void)MessageBox(text, mtError, 0, api);
  StartupLog(text);
  return text;
}

// ---- Files on the device --------------------------------------------------------

DeviceHandle GetFileHandleForQuery(const QString& name) {
  // Used to ask for size and time, so a file that is missing, denied or in use is an ordinary
  // answer and raises no box.
  return OpenOnDevice(name, Platform::DeviceAccess::kQuery, Platform::DeviceShare::kRead,
                      Platform::DeviceDisposition::kOpenExisting, QStringLiteral(" (Query)"),
                      {0, 2, 3, 5, 32});
}

// Unlike the query, a denied or busy file is reported here, since its contents are really wanted.
DeviceHandle GetFileHandleForReading(const QString& name) {
  return OpenOnDevice(name, Platform::DeviceAccess::kRead, Platform::DeviceShare::kRead,
                      Platform::DeviceDisposition::kOpenExisting, QStringLiteral(" (Read)"), {2, 3});
}

// An existing file loses its contents as soon as this succeeds, so anything that may still call
// off the write has to be checked before.
DeviceHandle GetFileHandleForWriting(const QString& name) {
  return OpenOnDevice(name, Platform::DeviceAccess::kWrite, Platform::DeviceShare::kNone,
                      Platform::DeviceDisposition::kCreateAlways, QStringLiteral(" (Write)"), {});
}

bool IsFileInUse(const QString& name) {
  // Asks for the file without sharing, so a handle held elsewhere makes the open fail with code
  // 32.
  const DeviceHandle handle =
      OpenOnDevice(name, Platform::DeviceAccess::kQuery, Platform::DeviceShare::kNone,
                   Platform::DeviceDisposition::kOpenExisting, QStringLiteral(" (Query)"), {0, 2, 3, 5, 32});
  if (handle != kInvalidDeviceHandle) {
    (void)CloseHandle(handle, name);
    return false;
  }
  // Still the code of the failed open, as nothing has cleared it since. A missing or denied file
  // gives 2, 3 or 5 and so counts as not in use.
  return GetErrorCode() == 32;
}

bool CloseHandle(DeviceHandle handle, const QString& name) {
  ClearError();
  if (Device().CloseHandle(handle)) return true;
  ReportUnlessQuiet(QStringLiteral("CeCloseHandle"), name, {});
  return false;
}

// A result of 0 is the end of the file, not an error; only a negative one is reported.
int64_t ReadFile(DeviceHandle handle, char* buffer, int64_t count, const QString& name) {
  ClearError();
  const int64_t read = Device().ReadFile(handle, buffer, count);
  if (read < 0) ReportUnlessQuiet(QStringLiteral("CeReadFile"), name, {});
  return read;
}

bool WriteFile(DeviceHandle handle, const char* buffer, int64_t count, const QString& name) {
  ClearError();
  if (Device().WriteFile(handle, buffer, count)) return true;
  ReportUnlessQuiet(QStringLiteral("CeWriteFile"), name, {});
  return false;
}

int64_t GetFileSize(const QString& name) {
  const DeviceHandle handle = GetFileHandleForQuery(name);
  if (handle == kInvalidDeviceHandle) return -1;
  ClearError();
  const int64_t size = Device().GetFileSize(handle);
  // Has to come before the handle is closed, because CloseHandle clears the error.
  if (size < 0) ReportUnlessQuiet(QStringLiteral("CeGetFileSize"), name, {});
  (void)CloseHandle(handle, name);
  return size;
}

int64_t GetFileDateTime(const QString& name) {
  const DeviceHandle handle = GetFileHandleForQuery(name);
  if (handle == kInvalidDeviceHandle) return -1;
  int64_t time = Device().GetFileTime(handle);
  (void)CloseHandle(handle, name);
  // When the open file yields no time, the creation time of its folder entry is taken. The size
  // that comes with it is dropped.
  if (time < 0) {
    int64_t size = 0;
    time = GetFileDateTimeEx(name, size);
  }
  return time;
}

// Asks the folder listing instead of opening the file. The size is set in both cases, to -1 when
// nothing is found.
int64_t GetFileDateTimeEx(const QString& name, int64_t& size) {
  const auto found = FindOne(name);
  size = found ? found->size : -1;
  return found ? found->creationTime : -1;
}

bool SetFileDateTime(const QString& name, int64_t time) {
  const DeviceHandle handle =
      OpenOnDevice(name, Platform::DeviceAccess::kWrite, Platform::DeviceShare::kRead,
                   Platform::DeviceDisposition::kOpenExisting, QStringLiteral(" (Write-SetFileTime)"), {});
  if (handle == kInvalidDeviceHandle) return false;
  ClearError();
  const bool set = Device().SetFileTime(handle, time);
  if (!set) ReportUnlessQuiet(QStringLiteral("CeSetFileTime"), name, {});
  // The close stands first so that it runs even when the time could not be set; the other way
  // round the handle would stay open.
  return CloseHandle(handle, name) && set;
}

bool DeleteFileOnDevice(const QString& name) {
  ClearError();
  if (!Device().DeleteFile(name)) {
    // A file that was not there gives false but no box, so callers can delete a target in advance
    // without testing for it.
    ReportUnlessQuiet(QStringLiteral("CeDeleteFile"), name, {2, 3, 145});
    return false;
  }
  StartupLog(QStringLiteral("DeleteFileOnDevice: ") + name);
  return true;
}

bool MoveFileOnDevice(const QString& from, const QString& to) {
  (void)DeleteFileOnDevice(to);
  // The delete may have left a code of its own, such as 2 for a missing target, which must not be
  // taken for the move's.
  ClearError();
  if (!Device().MoveFile(from, to)) {
    ReportUnlessQuiet(QStringLiteral("CeMoveFile"), from + QLatin1Char(' ') + to, {2});
    return false;
  }
  StartupLog(QStringLiteral("MoveFileOnDevice: ") + from);
  return true;
}

bool CopyFileOnDevice(const QString& from, const QString& to) {
  if (CompareFileSizeAndDateOnDevice(from, to)) return true;
  (void)DeleteFileOnDevice(to);
  ClearError();
  // Copies on the device always overwrite.
  if (!Device().CopyFile(from, to, false)) {
    ReportUnlessQuiet(QStringLiteral("CeCopyFile"), from + QLatin1Char(' ') + to, {});
    return false;
  }
  StartupLog(QStringLiteral("CopyFileOnDevice: ") + from);
  return true;
}

bool CreateDirectory(const QString& path) {
  const QString folder = WithoutTrailingDelimiter(path);
  ClearError();
  if (!Device().CreateDirectory(folder)) {
    int32_t code = GetErrorCode();
    // With this a repeated call for the same path succeeds quietly even when the device gives no
    // reason for refusing.
    if (code == 0) code = kAlreadyExists;
    if (code != kAlreadyExists) {
      (void)GetError(QStringLiteral("CeCreateDirectory"), folder, code);
      return false;
    }
  }
  StartupLog(QStringLiteral("CreateDirectory: ") + path);
  return true;
}

bool DeleteDirectoryOnDevice(const QString& path) {
  const QString folder = WithoutTrailingDelimiter(path);
  ClearError();
  if (!Device().RemoveDirectory(folder)) {
    const int32_t code = GetErrorCode();
    // True therefore does not prove that the folder is gone: one that still holds files answers
    // 145 and stays.
    if (code != 3 && code != 145) {
      (void)GetError(QStringLiteral("CeRemoveDirectory"), folder, code);
      return false;
    }
  }
  StartupLog(QStringLiteral("DeleteDirectoryOnDevice: ") + path);
  return true;
}

bool DirectoryExists(const QString& path) {
  const QString folder = WithoutTrailingDelimiter(path);
  if (folder.isEmpty()) return false;
  ClearError();
  // Without the trailing delimiter the path names the folder's own entry rather than something
  // inside it.
  const auto found = Device().FindFiles(folder);
  if (!found || found->empty() || !found->front().folder) return false;
  // Whether a file can be made there: a new file of a name nothing uses, so
  // no file of the folder is ever opened for writing.
  const QString probe = folder + QStringLiteral("\\Qel") +
                        QUuid::createUuid().toString(QUuid::Id128).left(8).toUpper() + QStringLiteral(".tmp");
  // Calls the device directly and not through OpenOnDevice, so a folder that refuses the file
  // gives a quiet false.
  const DeviceHandle handle =
      Device().CreateFile(probe, Platform::DeviceAccess::kWrite, Platform::DeviceShare::kNone,
                          Platform::DeviceDisposition::kCreateNew);
  if (handle == kInvalidDeviceHandle) return false;
  (void)Device().CloseHandle(handle);
  (void)Device().DeleteFile(probe);
  // Drops any code left by removing the probe, as the question itself was answered with yes.
  ClearError();
  return true;
}

QString GetSpecialFolderPath(int folder) {
  ClearError();
  QString path = Device().SpecialFolderPath(folder);
  if (path.isEmpty()) {
    // An empty path without an error code stays quiet: ProgramsFolder then falls back on the
    // desktop's folder.
    if (GetErrorCode() != 0)
      (void)GetError(QStringLiteral("CeGetSpecialFolderPath"), QString::number(folder), GetErrorCode());
    return QString();
  }
  // Callers append a file name directly, so the delimiter is made certain here.
  if (!path.endsWith(QLatin1Char('\\'))) path += QLatin1Char('\\');
  return path;
}

bool CreateShortCut(const QString& name, const QString& target) {
  const QString shortcut = GetShortCutNamePath(name);
  (void)DeleteFileOnDevice(shortcut);
  ClearError();
  if (!Device().CreateShortcut(shortcut, FormatFileName(target))) {
    // No error code is read for a shortcut, so the message is built here and not by GetError.
    const QString text = QStringLiteral("Unable to create shortcut for: ") + target;
    (void)MessageBox(text, mtError, 0, QStringLiteral("Windows Error: CeSHCreateShortCut"));
    StartupLog(text);
    return false;
  }
  StartupLog(QStringLiteral("CreateShortCut: ") + target);
  return true;
}

bool ReadFilesOnDevice(const QString& pattern, QStringList& names) {
  ClearError();
  const auto found = Device().FindFiles(pattern);
  if (!found) {
    int32_t code = GetErrorCode();
    if (code == 0) code = kPathNotFound;
    // No match is a success that leaves the list as it was.
    if (IsQuiet(code, {2, 3, 18})) return true;
    (void)GetError(QStringLiteral("CeFindFirstFile"), pattern, code);
    return false;
  }
  for (const Platform::DeviceFindData& entry : *found) {
    QString name = entry.name;
    while (name.endsWith(QLatin1Char(' '))) name.chop(1);
    // The leading blank marks a folder and also sorts folders ahead of names that begin with a
    // letter or digit.
    names.append(entry.folder ? QLatin1Char(' ') + name : name);
  }
  // Sorts the whole list, including names the caller had put in before.
  names.sort(Qt::CaseInsensitive);
  return true;
}

// ---- Whole files ----------------------------------------------------------------

bool CompareFileSizeAndDate(const QString& desktopFile, const QString& deviceFile) {
  const QFileInfo desktop(Platform::ResolvePath(desktopFile));
  // An empty desktop file never counts as equal, so it is copied each time.
  if (!desktop.isFile() || desktop.size() <= 0) return false;
  if (GetFileSize(deviceFile) != desktop.size()) return false;
  const int64_t deviceTime = GetFileDateTime(deviceFile);
  const int64_t desktopTime = GetFileDateTimeForWindows(desktopFile);
  if (deviceTime < 0 || desktopTime < 0) return false;
  // Both times are cut to units before the subtraction: units 100 and 115 match, 100 and 116 do
  // not.
  return std::abs(AdjustFileTime(deviceTime) - AdjustFileTime(desktopTime)) < kSameTimeUnits;
}

bool CompareFileSizeAndDateOnDevice(const QString& a, const QString& b) {
  const int64_t size = GetFileSize(a);
  if (size < 0 || size != GetFileSize(b)) return false;
  const int64_t timeA = GetFileDateTime(a);
  // Stricter than the comparison with the desktop: the units must be identical. The second time
  // needs no check, because -1 stays -1 when shifted and cannot equal a unit of 0 or more.
  return timeA >= 0 && AdjustFileTime(timeA) == AdjustFileTime(GetFileDateTime(b));
}

bool CopyFileToDevice(const QString& desktopFile, const QString& deviceFile, const CopyProgress& progress) {
  if (CompareFileSizeAndDate(desktopFile, deviceFile)) return true;
  QFile source(Platform::ResolvePath(desktopFile));
  // The source is opened before the device file, so an unreadable source leaves the existing
  // device file untouched.
  if (!source.open(QIODevice::ReadOnly)) {
    StartupLog(QStringLiteral("CopyFileToDevice: cannot read ") + desktopFile);
    return false;
  }
  const DeviceHandle handle = GetFileHandleForWriting(deviceFile);
  if (handle == kInvalidDeviceHandle) return false;
  const int64_t size = source.size();
  int64_t written = 0;
  int shown = 0;
  bool copied = true;
  QByteArray block;
  while (copied && !(block = source.read(kBlockSize)).isEmpty()) {
    copied = WriteFile(handle, block.constData(), block.size(), deviceFile);
    written += block.size();
    // For 200000 bytes the four blocks give 32, 65, 98 and 100. The product is formed in 64 bits,
    // so large files do not overflow it.
    const int percent = size > 0 ? static_cast<int>(written * 100 / size) : 100;
    if (percent != shown && progress) progress(percent);
    shown = percent;
  }
  // The close runs even after a failed write, and its own failure makes the copy fail. It must
  // come before the delete and the time stamp below, since this handle shares the file with
  // nobody.
  copied = CloseHandle(handle, deviceFile) && copied;
  // A file cut short (a full storage card) would be read on the device as a
  // whole one: it goes, so the device keeps nothing broken and room is free.
  if (!copied) (void)DeleteFileOnDevice(deviceFile);
  const int64_t time = GetFileDateTimeForWindows(desktopFile);
  // Done after the last write, which would otherwise change the time again. Without the stamp the
  // next CompareFileSizeAndDate would see a different time and copy the file once more.
  if (copied && time >= 0) copied = SetFileDateTime(deviceFile, time);
  StartupLog(QStringLiteral("CopyFileToDevice: ") + deviceFile);
  // Sets the display back after success and failure alike; the early returns above never call it.
  if (progress) progress(0);
  return copied;
}

bool CopyFileFromDevice(const QString& deviceFile, const QString& desktopFile) {
  if (CompareFileSizeAndDate(desktopFile, deviceFile)) return true;
  const QString local = Platform::ResolveForCreation(desktopFile);
  QFile target(local);
  (void)QFile::remove(local);
  if (!target.open(QIODevice::WriteOnly)) return false;
  const DeviceHandle handle = GetFileHandleForReading(deviceFile);
  if (handle == kInvalidDeviceHandle) return false;
  // Opens the file a second time while the first handle is still open, which works because both
  // opens share reading.
  const int64_t time = GetFileDateTime(deviceFile);
  QByteArray block(kBlockSize, Qt::Uninitialized);
  bool copied = true;
  int64_t read = 0;
  while (copied && (read = ReadFile(handle, block.data(), kBlockSize, deviceFile)) > 0) {
    copied = target.write(block.constData(), read) == read;
  }
  // Tells the end of the file (0) from a failed read (below 0), since both end the loop.
  copied = copied && read == 0;
  if (time >= 0) {
    const QDateTime when = Platform::FromDeviceFileTime(time);
    // Buffered data written after the time is set would change it again, so the buffer is emptied
    // first.
    target.flush();
    target.setFileTime(when, QFileDevice::FileModificationTime);
    target.setFileTime(when, QFileDevice::FileAccessTime);
  }
  target.close();
  (void)CloseHandle(handle, deviceFile);
  StartupLog(QStringLiteral("CopyFileFromDevice: ") + deviceFile);
  return copied;
}

bool DeleteFileAndDirectoryOnDevice(const QString& file) {
  // When the file could not be deleted, or was not there, no folder is touched.
  if (!DeleteFileOnDevice(file)) return false;
  StartupLog(QStringLiteral("DeleteFileAndDirectoryOnDevice: ") + file);
  QString folder = WithoutTrailingDelimiter(DeviceFolderOf(file));
  // A folder directly under the root ("\Storage Card") always stays.
  while (folder.count(QLatin1Char('\\')) >= 2 && DeleteDirectoryOnDevice(folder)) {
    // From "\Storage Card\A\B" the climb goes to "\Storage Card\A" and then to "\Storage Card",
    // whose single delimiter ends the loop. A folder that is not empty stays, but the climb goes
    // on past it.
    folder = folder.left(folder.lastIndexOf(QLatin1Char('\\')));
  }
  return true;
}

// The name used for moving aside is the same for all fonts of a folder. MoveFileOnDevice deletes
// its target first, so a font set aside earlier makes room once it can be deleted.
bool DeleteFontFileOnDevice(const QString& file) {
  if (DeleteFileOnDevice(file)) return true;
  // A font in use cannot be deleted, but it can be moved aside.
  (void)MoveFileOnDevice(file, DeviceFolderOf(file) + QStringLiteral("$$$.$$$"));
  return DeleteFileOnDevice(file);
}

// ---- Helpers --------------------------------------------------------------------

int64_t GetFileDateTimeForWindows(const QString& desktopFile) {
  const QFileInfo info(Platform::ResolvePath(desktopFile));
  // A folder gives -1 just as a missing file does.
  if (!info.isFile()) return -1;
  return Platform::ToDeviceFileTime(info.lastModified());
}

QString GetShortCutNamePath(const QString& name) {
  return GetSpecialFolderPath(Platform::kDeviceProgramsMenu) + name + QStringLiteral(".Lnk");
}

QString ProgramsFolder() {
  const QString folder = GetSpecialFolderPath(Platform::kDeviceProgramFiles);
  if (!folder.isEmpty()) return folder;
  QString desktop = Platform::ToStoredPath(WindowsProgramFilesDirectory());
  // Device paths have no drive: "C:\Program Files" becomes "\Program Files".
  if (desktop.size() >= 2 && desktop.at(1) == QLatin1Char(':')) desktop = desktop.mid(2);
  return desktop;
}

QString IsDotNetInstalled() {
  QStringList names;
  (void)ReadFilesOnDevice(ProgramsFolder() + QStringLiteral(".NET CF*.*"), names);
  if (names.isEmpty()) return QStringLiteral(".Net CF Not Found");
  QString older;
  for (const QString& entry : names) {
    // A folder's name comes with a leading blank.
    const QString name = entry.trimmed();
    // Skips the seven characters of ".NET CF", so ".NET CF 2.0" leaves "2.0".
    const QVersionNumber version = QVersionNumber::fromString(name.mid(7).trimmed());
    // One version of 2.0 or above settles the answer, whatever older ones were met before. A name
    // without a readable version counts as older and is listed.
    if (!version.isNull() && QVersionNumber::compare(version, QVersionNumber(2, 0)) >= 0) return QString();
    older += QLatin1Char(' ') + name;
  }
  return older.trimmed();
}

// Quotes keep a path with blanks together as one target: \My Files\a.exe gets them, \a.exe stays
// as it is.
QString FormatFileName(const QString& name) {
  return name.contains(QLatin1Char(' ')) ? QLatin1Char('"') + name + QLatin1Char('"') : name;
}

// The shift rounds down, so times one tick apart can land in neighbouring units: 1048575 gives 0
// and 1048576 gives 1.
int64_t AdjustFileTime(int64_t time) {
  return time >> 20;
}

}  // namespace PocketPC
