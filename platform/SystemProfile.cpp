/*
 * Answers questions about the machine from Qt, the password database, sysinfo and /proc, while the
 * version and drive answers are fixed. Memory goes through two stages: GetMemoryFigures works out
 * 64-bit byte counts, and GetMemoryStatus narrows them to the 32-bit record. Nothing is kept
 * between calls.
 */
#include "platform/SystemProfile.h"

#include "platform/MemoryFigures.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QThread>

#include <pwd.h>
#include <sys/sysinfo.h>
#include <unistd.h>
#include <algorithm>

namespace Platform {

OsVersion ReportedOsVersion() {
  return OsVersion{};
}

bool IsRootUser() {
  return ::geteuid() == 0;
}

QString UserName() {
  // The entry lies in storage the C library reuses, so the name is copied out at once. An account
  // without an entry falls back to the environment.
  if (const passwd* entry = ::getpwuid(::geteuid()); entry && entry->pw_name) {
    return QString::fromLocal8Bit(entry->pw_name);
  }
  return qEnvironmentVariable("USER");
}

QString ComputerName() {
  return QSysInfo::machineHostName();
}

SystemInfo GetSystemInfo() {
  SystemInfo info;
  // The record only tells 32-bit Intel processors from the rest; any 64-bit
  // processor answers as the 64-bit Intel-compatible one.
  const QString cpu = QSysInfo::currentCpuArchitecture();
  info.is64BitSystem = cpu.endsWith(QLatin1String("64"));
  info.processorType = info.is64BitSystem ? kProcessorAmdX8664 : kProcessorIntelPentium;
  info.numberOfProcessors = std::max(1, QThread::idealThreadCount());
  return info;
}

namespace {
// Clamps instead of cutting off high bits: 8 GiB (2^33) would otherwise be reported as 0.
uint32_t Cap(unsigned long long bytes) {
  return bytes > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(bytes);
}
}  // namespace

MemoryFigures GetMemoryFigures() {
  MemoryFigures figures;
  struct sysinfo info {};
  if (::sysinfo(&info) != 0) return figures;
  // sysinfo counts in blocks of mem_unit bytes. The 64-bit type keeps the products below from
  // overflowing 32 bits.
  const uint64_t unit = info.mem_unit ? info.mem_unit : 1;
  figures.totalPhys = info.totalram * unit;
  figures.availPhys = (info.freeram + info.bufferram) * unit;
  // With 16 GiB in all and 4 GiB available this is 100 - 25 = 75. A total of zero gives 0 rather
  // than a division by zero.
  figures.memoryLoad =
      figures.totalPhys ? static_cast<uint32_t>(100 - figures.availPhys * 100 / figures.totalPhys) : 0;
  figures.totalPageFile = figures.totalPhys + info.totalswap * unit;
  figures.availPageFile = figures.availPhys + info.freeswap * unit;
  // A 64-bit process's user address space (47 bits), less what it maps now.
  figures.totalVirtual = uint64_t{1} << 47;
  figures.availVirtual = figures.totalVirtual;
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (statm.open(QIODevice::ReadOnly)) {
    // The first field of statm is the process's whole mapped size in pages; the min below keeps
    // the unsigned subtraction from wrapping.
    const uint64_t pages = statm.readLine().split(' ').value(0).toULongLong();
    figures.availVirtual -=
        std::min(figures.totalVirtual, pages * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE)));
  }
  return figures;
}

MemoryStatus GetMemoryStatus() {
  const MemoryFigures figures = GetMemoryFigures();
  MemoryStatus status;
  // Worked out from the uncapped figures, so it stays right when the sizes below are capped.
  status.memoryLoad = figures.memoryLoad;
  status.totalPhys = Cap(figures.totalPhys);
  status.availPhys = Cap(figures.availPhys);
  status.totalPageFile = Cap(figures.totalPageFile);
  status.availPageFile = Cap(figures.availPageFile);
  // A 32-bit program's address space, as the record has always reported it.
  status.totalVirtual = 0x7FFE0000u;
  status.availVirtual = status.totalVirtual;
  return status;
}

DriveKind DriveKindOf(QChar) {
  return DriveKind::NoRootDir;
}

QString TempFolder() {
  return QDir::tempPath();
}

}  // namespace Platform
