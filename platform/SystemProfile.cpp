#include "platform/SystemProfile.h"

#include <QDir>
#include <QSysInfo>
#include <QThread>

#include <algorithm>
#include <pwd.h>
#include <sys/sysinfo.h>
#include <unistd.h>

namespace Platform {

OsVersion ReportedOsVersion() { return OsVersion{}; }

bool IsRootUser() { return ::geteuid() == 0; }

QString UserName() {
  if (const passwd* entry = ::getpwuid(::geteuid()); entry && entry->pw_name) {
    return QString::fromLocal8Bit(entry->pw_name);
  }
  return qEnvironmentVariable("USER");
}

QString ComputerName() { return QSysInfo::machineHostName(); }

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
uint32_t Cap(unsigned long long bytes) {
  return bytes > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(bytes);
}
}  // namespace

MemoryStatus GetMemoryStatus() {
  MemoryStatus status;
  struct sysinfo info {};
  if (::sysinfo(&info) != 0) return status;
  const unsigned long long unit = info.mem_unit ? info.mem_unit : 1;
  const unsigned long long total = info.totalram * unit;
  const unsigned long long available = (info.freeram + info.bufferram) * unit;
  status.memoryLoad = total ? static_cast<uint32_t>(100 - available * 100 / total) : 0;
  status.totalPhys = Cap(total);
  status.availPhys = Cap(available);
  status.totalPageFile = Cap(total + info.totalswap * unit);
  status.availPageFile = Cap(available + info.freeswap * unit);
  // A 32-bit program's address space, as the record has always reported it.
  status.totalVirtual = 0x7FFE0000u;
  status.availVirtual = status.totalVirtual;
  return status;
}

DriveKind DriveKindOf(QChar) { return DriveKind::NoRootDir; }

QString TempFolder() { return QDir::tempPath(); }

}  // namespace Platform
