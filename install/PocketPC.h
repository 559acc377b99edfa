#pragma once
// The one place the program talks to a handheld device: one connection,
// files compared and copied between the desktop and the device, folders and
// shortcuts on the device. The device is reached through
// platform/RemoteDevice.h over the folder the user chose for it
// (PocketPCDeviceFolder, core/WinSys.h).
//
// Every failure is reported the same way, GetError: a box captioned with the
// remote call's name, the same text in Startup.Log; the routine then gives
// its failure value. Failures that are the expected answer of a probe (not
// found, in use, already there) stay quiet.
//
// Device paths are "\" separated without a drive. Times are 64-bit file
// times (platform/RemoteDevice.h); comparisons use them shifted right by 20
// bits (about 0.105 s), AdjustFileTime.
//
// Callers pair Connect and Disconnect around each piece of work and do not
// nest them. GUI thread only.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

#include "platform/RemoteDevice.h"

namespace PocketPC {

using Platform::DeviceHandle;
using Platform::kInvalidDeviceHandle;

// Block progress of a copy to the device, 0 to 100.
using CopyProgress = std::function<void(int percent)>;

// ---- Connection and errors ----------------------------------------------------

// True at once while connected. Otherwise any half-open connection is ended
// and the device folder is connected: true when it answers.
[[nodiscard]] bool Connect();
// Ends the connection (Connect never counts above one level).
bool Disconnect();
int32_t ConnectionLevel();
bool ConnectedOnce();

void ClearError();
// The remote error when positive, else the device's last error, else -1
// when the connection failed, else 0.
int32_t GetErrorCode();
// "Windows Error (" + api + ") " + the code's text [+ " <" + detail + ">"]:
// shown in a box captioned with the api name, logged and returned.
QString GetError(const QString& api, const QString& detail, int32_t code);

// ---- Files on the device --------------------------------------------------------

DeviceHandle GetFileHandleForQuery(const QString& name);
DeviceHandle GetFileHandleForReading(const QString& name);
DeviceHandle GetFileHandleForWriting(const QString& name);
// True only when another program holds the file.
bool IsFileInUse(const QString& name);
bool CloseHandle(DeviceHandle handle, const QString& name);
int64_t ReadFile(DeviceHandle handle, char* buffer, int64_t count, const QString& name);  // -1 on failure
bool WriteFile(DeviceHandle handle, const char* buffer, int64_t count, const QString& name);
int64_t GetFileSize(const QString& name);                       // -1 when the file does not open
int64_t GetFileDateTime(const QString& name);                   // -1 when the file does not open
int64_t GetFileDateTimeEx(const QString& name, int64_t& size);  // -1 (size -1) when not found
bool SetFileDateTime(const QString& name, int64_t time);
bool DeleteFileOnDevice(const QString& name);
bool MoveFileOnDevice(const QString& from, const QString& to);
// Nothing to do when the two are equal already.
bool CopyFileOnDevice(const QString& from, const QString& to);
// True also when the folder exists.
bool CreateDirectory(const QString& path);
// True also when the folder is missing or not empty.
bool DeleteDirectoryOnDevice(const QString& path);
// The folder exists on the device and a file can be made in it (a new file
// of an unused name, made and deleted again; nothing there is touched).
bool DirectoryExists(const QString& path);
QString GetSpecialFolderPath(int folder);
bool CreateShortCut(const QString& name, const QString& target);
// Appends the names matching the pattern, sorted; a folder's with a leading
// blank. False when the listing failed for another reason than no match.
bool ReadFilesOnDevice(const QString& pattern, QStringList& names);

// ---- Whole files ----------------------------------------------------------------

// True when the two are already equal: the same size, above 0, and times
// less than 16 units (about 1.7 s) apart.
bool CompareFileSizeAndDate(const QString& desktopFile, const QString& deviceFile);
bool CompareFileSizeAndDateOnDevice(const QString& a, const QString& b);
// A device file that could not be written whole is removed again.
bool CopyFileToDevice(const QString& desktopFile, const QString& deviceFile,
                      const CopyProgress& progress = {});
bool CopyFileFromDevice(const QString& deviceFile, const QString& desktopFile);
// The file, then its folder and each parent that becomes empty, never a
// folder directly under the device's root.
bool DeleteFileAndDirectoryOnDevice(const QString& file);
// A font in use is moved aside to "$$$.$$$" first.
bool DeleteFontFileOnDevice(const QString& file);

// ---- Helpers --------------------------------------------------------------------

int64_t GetFileDateTimeForWindows(const QString& desktopFile);
QString GetShortCutNamePath(const QString& name);
// The device's program files folder; the desktop's one without its drive
// when the device names none.
QString ProgramsFolder();
// Empty when the device holds the .NET Compact Framework 2.0 or newer; else
// the older versions found, or ".Net CF Not Found".
QString IsDotNetInstalled();
QString FormatFileName(const QString& name);
int64_t AdjustFileTime(int64_t time);

}  // namespace PocketPC
