#pragma once
// What the program asks of the machine it runs on: the operating-system
// version it behaves as, the user's rights, names, processors, memory and
// drives. The system layer (core/WinSys) turns these into the program's flags.
//
// The version profile on Linux is fixed: the NT platform, version 6.1, build
// 7601, "Service Pack 1". The program therefore takes its Windows 7 branches:
// not XP (no XP look or wording), Vista or later (public shared folders, the
// no-break space after guillemets), Windows 7 (a failed delete is retried
// once), and a supported version (no unsupported-version warning). These
// are also the branches it takes under the compatibility layer, whose
// detection on Linux always answers yes (core/ShellServices IsWine).

#include <QChar>
#include <QString>
#include <cstdint>

namespace Platform {

constexpr int kPlatformWin32s = 0;
constexpr int kPlatformWin32Windows = 1;  // the 95/98/ME family
constexpr int kPlatformWin32NT = 2;

struct OsVersion {
  int platformId = kPlatformWin32NT;
  int major = 6;
  int minor = 1;
  int build = 7601;
  QString servicePack = QStringLiteral("Service Pack 1");
};

// The version the program behaves as (the profile above).
OsVersion ReportedOsVersion();

// True when the process runs with the super-user's rights.
bool IsRootUser();

// The login name; empty when the system gives none.
QString UserName();
// The host name; empty when the system gives none.
QString ComputerName();

// Processor types as the system-information record has them.
constexpr int kProcessorIntel386 = 386;
constexpr int kProcessorIntel486 = 486;
constexpr int kProcessorIntelPentium = 586;
constexpr int kProcessorAmdX8664 = 8664;

struct SystemInfo {
  int processorType = 0;
  int numberOfProcessors = 0;
  bool is64BitSystem = false;  // the operating system itself is 64-bit
};
SystemInfo GetSystemInfo();

// Memory figures in bytes, each capped at 2^32 - 1 as the 32-bit status
// record has them; load in percent of physical memory in use.
struct MemoryStatus {
  uint32_t memoryLoad = 0;
  uint32_t totalPhys = 0;
  uint32_t availPhys = 0;
  uint32_t totalPageFile = 0;
  uint32_t availPageFile = 0;
  uint32_t totalVirtual = 0;
  uint32_t availVirtual = 0;
};
MemoryStatus GetMemoryStatus();

// Drive kinds by the values of the system's drive-type answer.
enum class DriveKind {
  Unknown = 0,
  NoRootDir = 1,
  Removable = 2,
  Fixed = 3,
  Remote = 4,
  CdRom = 5,
  RamDisk = 6
};

// Linux has no drive letters: every letter answers NoRootDir, so only paths
// without a drive letter (and network paths) count as usable.
DriveKind DriveKindOf(QChar letter);

// The temporary-files folder without a trailing delimiter.
QString TempFolder();

}  // namespace Platform
