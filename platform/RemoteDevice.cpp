/*
 * Presents a local folder as a handheld's file system, answering device calls with ordinary file
 * operations and system error codes. Paths pass through Local, which refuses them while not
 * connected and maps the backslash form below root_. CreateFile keeps an open, locked QFile in
 * handles_ under a number, and the read, write, size and time calls find it again through Open.
 * Init has to succeed before any file call; Uninit closes whatever is still open.
 */
#include "platform/RemoteDevice.h"

#include <sys/file.h>

#include <cerrno>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimeZone>

#include <map>

#include "platform/PathResolver.h"

namespace Platform {

namespace {

constexpr uint32_t kFileNotFound = 2;
constexpr uint32_t kPathNotFound = 3;
constexpr uint32_t kAccessDenied = 5;
constexpr uint32_t kNoMoreFiles = 18;
constexpr uint32_t kSharingViolation = 32;
constexpr uint32_t kFileExists = 80;
constexpr uint32_t kDiskFull = 112;
constexpr uint32_t kDirNotEmpty = 145;
constexpr uint32_t kAlreadyExists = 183;
constexpr int32_t kConnectFailed = static_cast<int32_t>(0x80004005u);

// 100 ns units from 1601-01-01 to 1970-01-01.
constexpr int64_t kFileTimeEpochOffset = 116444736000000000LL;

// Success does not generally clear lastError_: DeleteFile, for one, leaves an older code in place.
// Read LastError only after a call has failed.
class FolderDevice : public RemoteDevice {
 public:
  explicit FolderDevice(const QString& root) : root_(QDir::cleanPath(root)) {}
  ~FolderDevice() override { handles_.clear(); }

  int32_t Init() override {
    connected_ = !root_.isEmpty() && QFileInfo(root_).isDir();
    rapiError_ = connected_ ? 0 : kConnectFailed;
    // The folders every device has.
    if (connected_) {
      for (const char* folder :
           {"Windows/Fonts", "Windows/Help", "Windows/Start Menu/Programs", "Program Files"}) {
        // A folder that cannot be made does not fail the connection, so a read-only root still
        // connects.
        QDir().mkpath(ResolveForCreation(root_ + QLatin1Char('/') + QLatin1String(folder)));
      }
    }
    return rapiError_;
  }
  bool Uninit() override {
    const bool was = connected_;
    connected_ = false;
    rapiError_ = kConnectFailed;
    handles_.clear();
    return was;
  }
  int32_t RapiError() const override { return rapiError_; }
  uint32_t LastError() const override { return lastError_; }
  void SetLastError(uint32_t code) override { lastError_ = code; }

  DeviceHandle CreateFile(const QString& path, DeviceAccess access, DeviceShare share,
                          DeviceDisposition disposition) override {
    QString local;
    if (!Local(path, disposition != DeviceDisposition::kOpenExisting, local)) return kInvalidDeviceHandle;
    const QFileInfo info(local);
    // A folder is refused first, then a missing parent, and only then does the disposition count:
    // "\None\a.txt" gives 3 even with kOpenExisting, where 2 means that just the file is missing.
    if (info.isDir()) return Fail(kAccessDenied, kInvalidDeviceHandle);
    if (!info.dir().exists()) return Fail(kPathNotFound, kInvalidDeviceHandle);
    if (disposition == DeviceDisposition::kOpenExisting && !info.exists())
      return Fail(kFileNotFound, kInvalidDeviceHandle);
    if (disposition == DeviceDisposition::kCreateNew && info.exists())
      return Fail(kFileExists, kInvalidDeviceHandle);

    auto file = std::make_unique<QFile>(local);
    QIODevice::OpenMode mode = QIODevice::ReadOnly;
    if (access == DeviceAccess::kWrite) {
      // ReadWrite, unlike WriteOnly, does not empty the file on opening, so with kOpenExisting the
      // old bytes stay and writing starts over them at the beginning.
      mode = disposition == DeviceDisposition::kOpenExisting ? QIODevice::ReadWrite
                                                             : QIODevice::ReadWrite | QIODevice::Truncate;
      // Truncating waits until the lock below is held.
      if (info.exists() && disposition == DeviceDisposition::kCreateAlways) mode = QIODevice::ReadWrite;
      // Each write reaches the device before it is answered: a buffered one
      // that fails only when the handle is closed would be a loss nobody is
      // told of.
      mode |= QIODevice::Unbuffered;
    }
    if (!file->open(mode)) return Fail(kAccessDenied, kInvalidDeviceHandle);
    // Another program that holds the file (the handheld program running
    // from the device) is seen through its lock on it.
    const int lock = share == DeviceShare::kNone || access == DeviceAccess::kWrite ? LOCK_EX : LOCK_SH;
    // LOCK_NB turns a held lock into an immediate 32 instead of a wait. Readers that share with
    // kRead coexist on LOCK_SH; a writer or a kNone opener needs the file alone. The lock belongs
    // to this one opening, so a second CreateFile on the file in this process can conflict too.
    if (flock(file->handle(), lock | LOCK_NB) != 0) return Fail(kSharingViolation, kInvalidDeviceHandle);
    if (access == DeviceAccess::kWrite && disposition == DeviceDisposition::kCreateAlways &&
        !file->resize(0)) {
      return Fail(kAccessDenied, kInvalidDeviceHandle);
    }
    // Numbers are not reused, even after Uninit, so an old handle cannot reach a file opened
    // later.
    const DeviceHandle handle = nextHandle_++;
    handles_[handle] = std::move(file);
    lastError_ = 0;
    return handle;
  }

  bool CloseHandle(DeviceHandle handle) override { return handles_.erase(handle) == 1 || Fail(6, false); }

  int64_t ReadFile(DeviceHandle handle, char* buffer, int64_t count) override {
    QFile* file = Open(handle);
    if (file == nullptr) return -1;
    const int64_t read = file->read(buffer, count);
    return read < 0 ? Fail(kAccessDenied, -1) : read;
  }

  bool WriteFile(DeviceHandle handle, const char* buffer, int64_t count) override {
    QFile* file = Open(handle);
    if (file == nullptr) return false;
    // Cleared so that a leftover ENOSPC from an earlier call cannot pass for this write's reason.
    errno = 0;
    if (file->write(buffer, count) == count) return true;
    // A storage card without room for the file is told as such, not as a
    // refusal.
    const bool noRoom = errno == ENOSPC || errno == EFBIG || errno == EDQUOT;
    return Fail(noRoom ? kDiskFull : kAccessDenied, false);
  }

  int64_t GetFileSize(DeviceHandle handle) override {
    QFile* file = Open(handle);
    return file == nullptr ? -1 : file->size();
  }

  int64_t GetFileTime(DeviceHandle handle) override {
    QFile* file = Open(handle);
    return file == nullptr ? -1 : ToDeviceFileTime(file->fileTime(QFileDevice::FileModificationTime));
  }

  // Call this after the last WriteFile, since a later write moves the modification time to the
  // present again. The access time is tried only once the modification time has been set.
  bool SetFileTime(DeviceHandle handle, int64_t time) override {
    QFile* file = Open(handle);
    if (file == nullptr) return false;
    file->flush();
    const QDateTime when = FromDeviceFileTime(time);
    return (file->setFileTime(when, QFileDevice::FileModificationTime) &&
            file->setFileTime(when, QFileDevice::FileAccessTime)) ||
           Fail(kAccessDenied, false);
  }

  bool DeleteFile(const QString& path) override {
    QString local;
    if (!Local(path, false, local)) return false;
    const QFileInfo info(local);
    if (!info.dir().exists()) return Fail(kPathNotFound, false);
    if (!info.exists()) return Fail(kFileNotFound, false);
    if (info.isDir()) return Fail(kAccessDenied, false);
    // This also finds a handle held by this same object, so a file opened through CreateFile must
    // be closed before it can be deleted.
    if (InUse(local)) return Fail(kSharingViolation, false);
    return QFile::remove(local) || Fail(kAccessDenied, false);
  }

  bool MoveFile(const QString& from, const QString& to) override {
    QString source;
    QString target;
    if (!Local(from, false, source) || !Local(to, true, target)) return false;
    if (!QFileInfo::exists(source)) return Fail(kFileNotFound, false);
    if (QFileInfo::exists(target)) return Fail(kAlreadyExists, false);
    if (!QFileInfo(target).dir().exists()) return Fail(kPathNotFound, false);
    return QFile::rename(source, target) || Fail(kAccessDenied, false);
  }

  bool CopyFile(const QString& from, const QString& to, bool failIfExists) override {
    QString source;
    QString target;
    if (!Local(from, false, source) || !Local(to, true, target)) return false;
    if (!QFileInfo(source).isFile()) return Fail(kFileNotFound, false);
    if (!QFileInfo(target).dir().exists()) return Fail(kPathNotFound, false);
    if (QFileInfo::exists(target)) {
      if (failIfExists) return Fail(kFileExists, false);
      if (InUse(target)) return Fail(kSharingViolation, false);
      if (!QFile::remove(target)) return Fail(kAccessDenied, false);
    }
    QFile copy(source);
    if (!copy.copy(target)) return Fail(kAccessDenied, false);
    // A copy on the device keeps its source's time.
    QFile made(target);
    // setFileTime needs an open file, and ReadWrite opens it without emptying it. If the time
    // cannot be set, the copy still counts as made.
    if (made.open(QIODevice::ReadWrite)) {
      made.setFileTime(QFileInfo(source).lastModified(), QFileDevice::FileModificationTime);
    }
    lastError_ = 0;
    return true;
  }

  bool CreateDirectory(const QString& path) override {
    QString local;
    if (!Local(path, true, local)) return false;
    const QFileInfo info(local);
    if (info.exists()) return Fail(kAlreadyExists, false);
    if (!info.dir().exists()) return Fail(kPathNotFound, false);
    return QDir().mkdir(local) || Fail(kAccessDenied, false);
  }

  bool RemoveDirectory(const QString& path) override {
    QString local;
    if (!Local(path, false, local)) return false;
    const QFileInfo info(local);
    if (!info.isDir()) return Fail(kPathNotFound, false);
    if (!QDir(local).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
      return Fail(kDirNotEmpty, false);
    }
    return QDir().rmdir(local) || Fail(kAccessDenied, false);
  }

  std::optional<std::vector<DeviceFindData>> FindFiles(const QString& pattern) override {
    // "\Docs\*.txt" splits into "\Docs\" and "*.txt". Without a backslash split is -1, the folder
    // part is empty and the device's root is searched.
    const int split = pattern.lastIndexOf(QLatin1Char('\\'));
    QString folder;
    if (!Local(pattern.left(split + 1), false, folder)) return std::nullopt;
    if (!QFileInfo(folder).isDir()) return Fail(kPathNotFound, std::nullopt);
    const QRegularExpression match = WildcardMatch(pattern.mid(split + 1));
    std::vector<DeviceFindData> found;
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& entry : entries) {
      if (!match.match(entry.fileName()).hasMatch()) continue;
      found.push_back({entry.fileName(), entry.isDir(), ToDeviceFileTime(entry.lastModified()),
                       entry.isDir() ? 0 : entry.size()});
    }
    // An empty folder ends here too, so a returned list has at least one entry.
    if (found.empty()) return Fail(kNoMoreFiles, std::nullopt);
    lastError_ = 0;
    return found;
  }

  QString SpecialFolderPath(int folder) override {
    switch (folder) {
      case kDeviceProgramsMenu:
        return QStringLiteral("\\Windows\\Start Menu\\Programs\\");
      case kDeviceFonts:
        return QStringLiteral("\\Windows\\Fonts\\");
      case kDeviceProgramFiles:
        return QStringLiteral("\\Program Files\\");
      default:
        return Fail(kFileNotFound, QString());
    }
  }

  bool CreateShortcut(const QString& shortcut, const QString& target) override {
    // The count is taken in UTF-16 units before the text becomes UTF-8, so it can be less than the
    // bytes that follow. "\Program Files\App.exe" gives "22#\Program Files\App.exe".
    const QByteArray text = (QString::number(target.size()) + QLatin1Char('#') + target).toUtf8();
    const DeviceHandle handle =
        CreateFile(shortcut, DeviceAccess::kWrite, DeviceShare::kNone, DeviceDisposition::kCreateNew);
    if (handle == kInvalidDeviceHandle) return false;
    const bool written = WriteFile(handle, text.constData(), text.size());
    // CloseHandle comes first so that it runs even after a failed write; when it succeeds, it
    // leaves the write's error code in place.
    return CloseHandle(handle) && written;
  }

 private:
  // Lets a failure be recorded and returned in one expression. In "x || Fail(code, false)" it runs
  // only when x is false.
  template <typename T>
  T Fail(uint32_t code, T result) {
    lastError_ = code;
    return result;
  }

  // The local form of a device path; refused while not connected, and (3)
  // when the path would leave the device's folder.
  bool Local(const QString& devicePath, bool forCreation, QString& local) {
    // Not connected: no error code, so the caller sees the failed connection.
    if (!connected_) return Fail(0, false);
    // Leading, doubled and trailing backslashes vanish here: "\Card\\a.txt" gives "Card" and
    // "a.txt", and an empty path means the root.
    const QStringList parts = devicePath.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
      // A slash inside a part would act as a separator locally, so "a/../.." would pass as one
      // name and climb out of root_.
      if (part == QLatin1String("..") || part == QLatin1String(".") || part.contains(QLatin1Char('/'))) {
        return Fail(kPathNotFound, false);
      }
    }
    const QString joined = root_ + QLatin1Char('/') + parts.join(QLatin1Char('/'));
    local = QDir::cleanPath(forCreation ? ResolveForCreation(joined) : ResolvePath(joined));
    return true;
  }

  QFile* Open(DeviceHandle handle) {
    const auto found = handles_.find(handle);
    return found == handles_.end() ? Fail(6, nullptr) : found->second.get();
  }

  // Tries for an exclusive lock, which fails while another opening of the file holds one of either
  // kind. The probe's own lock ends with it on return, so the answer holds for that moment only. A
  // file that cannot be opened counts as free, and the caller's removal then decides.
  static bool InUse(const QString& local) {
    QFile probe(local);
    if (!probe.open(QIODevice::ReadOnly)) return false;
    return flock(probe.handle(), LOCK_EX | LOCK_NB) != 0;
  }

  static QRegularExpression WildcardMatch(QString name) {
    // The device's own rule: "*.*" is every name, and a trailing ".*" also
    // takes a name without any extension.
    bool bareToo = false;
    if (name.endsWith(QLatin1String(".*"))) {
      name.chop(2);
      bareToo = true;
    }
    // Trailing "?"s each take one character or none ("KJV??" takes "KJV").
    int optional = 0;
    while (name.endsWith(QLatin1Char('?'))) {
      name.chop(1);
      ++optional;
    }
    // Escaping makes dots and brackets literal; the replacements then turn just the wildcards back
    // on. An inner "?" takes exactly one character: "a?c*" becomes "a.c.*".
    QString expression = QRegularExpression::escape(name);
    expression.replace(QLatin1String("\\*"), QLatin1String(".*"))
        .replace(QLatin1String("\\?"), QLatin1String("."));
    if (optional > 0) expression += QStringLiteral(".{0,%1}").arg(optional);
    if (bareToo) expression += QLatin1String("(\\..*)?");
    return QRegularExpression(QLatin1Char('^') + expression + QLatin1Char('$'),
                              QRegularExpression::CaseInsensitiveOption);
  }

  QString root_;
  bool connected_ = false;
  int32_t rapiError_ = kConnectFailed;
  uint32_t lastError_ = 0;
  DeviceHandle nextHandle_ = 1;
  std::map<DeviceHandle, std::unique_ptr<QFile>> handles_;
};

}  // namespace

// The device starts unconnected; call Init before its file calls.
std::unique_ptr<RemoteDevice> MakeFolderDevice(const QString& root) {
  return std::make_unique<FolderDevice>(root);
}

// One millisecond is 10000 units, so 1000 ms after the start of 1970 gives 116444736010000000. An
// invalid time gives -1, the value GetFileTime also returns for an unknown handle.
int64_t ToDeviceFileTime(const QDateTime& time) {
  if (!time.isValid()) return -1;
  return time.toMSecsSinceEpoch() * 10000 + kFileTimeEpochOffset;
}

// The division drops what is below a millisecond, so a file time converted here and back can
// differ by up to 9999 units.
QDateTime FromDeviceFileTime(int64_t time) {
  return QDateTime::fromMSecsSinceEpoch((time - kFileTimeEpochOffset) / 10000, QTimeZone::utc());
}

}  // namespace Platform
