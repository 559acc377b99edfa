#pragma once
// A handheld device's file system as the desktop reaches it: the calls the
// handheld tools make on a connected device, each reporting its failure as a
// system error code the way the device's own remote interface does.
//
// No handheld connection exists on this system: the one implementation,
// MakeFolderDevice, is a folder that stands for the device (a mounted
// device's storage or any folder the user names). Device paths are the
// device's own: "\" separated, no drive letter ("\Storage Card\Data.Txt").
// Names are matched without regard to case, as the device does.
//
// Error codes (LastError after a failed call): 2 file not found, 3 path not
// found, 5 access denied, 18 no more files, 32 in use by another program,
// 80 file exists, 112 device full, 145 folder not empty, 183 already exists. A failed Init
// leaves RapiError negative (the connection failed).
//
// Times are 64-bit file times: 100 ns units since 1601-01-01 UTC. A device
// file's time is its creation time as the device reports it (the folder
// device reports its last-write time, which SetFileTime sets).
//
// One object per connection; GUI thread only.

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QDateTime;

namespace Platform {

enum class DeviceAccess { kQuery, kRead, kWrite };
enum class DeviceShare { kNone, kRead };
enum class DeviceDisposition { kOpenExisting, kCreateAlways, kCreateNew };

using DeviceHandle = int32_t;
constexpr DeviceHandle kInvalidDeviceHandle = -1;

// Special folders a device names: its Programs menu, its fonts and its
// program files folder.
constexpr int kDeviceProgramsMenu = 2;
constexpr int kDeviceFonts = 20;
constexpr int kDeviceProgramFiles = 38;

struct DeviceFindData {
  QString name;  // the entry's own name, without its folder
  bool folder = false;
  int64_t creationTime = -1;
  int64_t size = 0;
};

class RemoteDevice {
 public:
  virtual ~RemoteDevice() = default;

  // Connection: Init gives 0 when the device answers, else a failure code.
  virtual int32_t Init() = 0;
  virtual bool Uninit() = 0;
  virtual int32_t RapiError() const = 0;
  virtual uint32_t LastError() const = 0;
  virtual void SetLastError(uint32_t code) = 0;

  virtual DeviceHandle CreateFile(const QString& path, DeviceAccess access, DeviceShare share,
                                  DeviceDisposition disposition) = 0;
  virtual bool CloseHandle(DeviceHandle handle) = 0;
  // Bytes read (0 at the end), -1 on failure.
  virtual int64_t ReadFile(DeviceHandle handle, char* buffer, int64_t count) = 0;
  // True when all bytes were written.
  virtual bool WriteFile(DeviceHandle handle, const char* buffer, int64_t count) = 0;
  virtual int64_t GetFileSize(DeviceHandle handle) = 0;             // -1 on failure
  virtual int64_t GetFileTime(DeviceHandle handle) = 0;             // creation time, -1 on failure
  virtual bool SetFileTime(DeviceHandle handle, int64_t time) = 0;  // creation, access and write time

  virtual bool DeleteFile(const QString& path) = 0;
  virtual bool MoveFile(const QString& from, const QString& to) = 0;  // fails when `to` exists
  virtual bool CopyFile(const QString& from, const QString& to, bool failIfExists) = 0;
  virtual bool CreateDirectory(const QString& path) = 0;
  virtual bool RemoveDirectory(const QString& path) = 0;  // an empty folder only
  // The entries matching the pattern's last component, in the order of
  // their names; nothing (with the error code) when none match. Wildcards as
  // on the device: "*" and "?"; "*.*" and a trailing ".*" also match names
  // without an extension; trailing "?"s also match no character.
  virtual std::optional<std::vector<DeviceFindData>> FindFiles(const QString& pattern) = 0;
  // The folder with a trailing "\", empty when the device has none.
  virtual QString SpecialFolderPath(int folder) = 0;
  // A shortcut file: the number of characters of the target, "#", the target.
  virtual bool CreateShortcut(const QString& shortcut, const QString& target) = 0;
};

// The device over a folder: `root` holds what the device's root holds.
std::unique_ptr<RemoteDevice> MakeFolderDevice(const QString& root);

// 64-bit file time <-> date and time.
int64_t ToDeviceFileTime(const QDateTime& time);
QDateTime FromDeviceFileTime(int64_t time);

}  // namespace Platform
