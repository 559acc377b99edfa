// Desktop load time: the workstation started warm on a desktop of 1, 8 and
// 32 text windows (the most a desktop opens), from starting the process to
// the main window ready with its windows made. Each window is a passage
// window of the bundled King James Version, as the default desktop opens
// it. Besides the time to Ready, "per_window_ms" is the cost of one more
// window: the time beyond that of the desktop of one window, divided by the
// windows added. Loading a desktop costs time in proportion to its windows,
// so that figure stays flat from 8 to 32 windows. The release program runs
// on the offscreen display with data folders of its own.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>
#include <vector>

#include "bench/ProgramStart.h"

namespace {

const QString kDesktop = QStringLiteral("/Desktops/Lumvera Bible DeskTop.Usr");
// How long a start may take to Ready: a desktop of 32 windows takes longest.
constexpr int kReadyLimitMs = 60000;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

bool CopyFolder(const QString& from, const QString& to) {
  QDir().mkpath(to);
  for (const QFileInfo& entry :
       QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
    const QString target = to + QLatin1Char('/') + entry.fileName();
    if (entry.isDir() ? !CopyFolder(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
      return false;
  }
  return true;
}

// A user folder whose desktop holds `windows` copies of the default
// desktop's passage window, written back once by the program itself.
bool MakeUserFolder(const QString& seed, const QString& user, int windows, const QString& shared) {
  if (!CopyFolder(seed, user) || !QFile::remove(user + kDesktop)) return false;
  QFile seedDesktop(seed + kDesktop);
  if (!seedDesktop.open(QIODevice::ReadOnly)) return false;
  QByteArray desktop = seedDesktop.readAll();
  const qsizetype begin = desktop.indexOf("[MdiChild Form]");
  const qsizetype end = desktop.indexOf("[MdiChild End]");
  if (begin < 0 || end < begin) return false;
  const qsizetype afterEnd = desktop.indexOf('\n', end) + 1;
  const QByteArray record = desktop.mid(begin, afterEnd - begin);
  desktop.remove(begin, afterEnd - begin);
  desktop.insert(begin, record.repeated(windows));
  QFile out(user + kDesktop);
  if (!out.open(QIODevice::WriteOnly) || out.write(desktop) != desktop.size()) return false;
  out.close();
  return StartOnce(TestSupport::ProgramEnvironment(user, shared), kReadyLimitMs) >= 0;
}

// The folders every size shares: the Bible, the first start's user folder
// and the start time of the desktop of one window.
struct TSetting {
  QTemporaryDir temp;
  QString shared;
  QString seed;
  double oneWindowMs = -1;
};

TSetting* Setting(benchmark::State& state) {
  static std::optional<TSetting> setting;
  if (setting) return setting->oneWindowMs < 0 ? nullptr : &*setting;
  setting.emplace();
  TSetting& s = *setting;
  s.shared = s.temp.path() + QStringLiteral("/Shared/");
  s.seed = s.temp.path() + QStringLiteral("/Seed");
  QDir().mkpath(s.shared);
  const QString program = QFileInfo(QStringLiteral(QEL_PROGRAM)).absolutePath();
  if (!QFile::exists(program + QStringLiteral("/KJV/Text.Dat")) &&
      !CompileKjv(s.shared + QStringLiteral("KJV"))) {
    state.SkipWithError("the King James Version cannot be compiled");
    return nullptr;
  }
  // The first start builds the catalogue and writes the default desktop.
  if (StartOnce(TestSupport::ProgramEnvironment(s.seed, s.shared), kReadyLimitMs) < 0) {
    state.SkipWithError("the workstation did not become ready");
    return nullptr;
  }
  const QString one = s.temp.path() + QStringLiteral("/Windows1");
  if (!MakeUserFolder(s.seed, one, 1, s.shared)) {
    state.SkipWithError("the desktop of one window did not start");
    return nullptr;
  }
  std::vector<double> times;
  for (int i = 0; i < 5; ++i)
    times.push_back(StartOnce(TestSupport::ProgramEnvironment(one, s.shared), kReadyLimitMs));
  s.oneWindowMs = Median(times);
  return &s;
}

void BM_DesktopLoad(benchmark::State& state) {
  EnsureApplication("qel_bench_desktop_load");
  TSetting* setting = Setting(state);
  if (setting == nullptr) {
    if (!state.error_occurred()) state.SkipWithError("the setting could not be made");
    return;
  }
  const int windows = static_cast<int>(state.range(0));
  const QString user = setting->temp.path() + QStringLiteral("/Windows%1").arg(windows);
  if (!QDir(user).exists() && !MakeUserFolder(setting->seed, user, windows, setting->shared)) {
    state.SkipWithError("the desktop could not be made");
    return;
  }
  const QProcessEnvironment environment = TestSupport::ProgramEnvironment(user, setting->shared);
  double perWindow = 0;
  for (auto _ : state) {
    double ms = 0;
    if (!TimeStart(state, environment, kReadyLimitMs, ms)) return;
    if (windows > 1) perWindow += (ms - setting->oneWindowMs) / (windows - 1);
  }
  if (windows > 1)
    state.counters["per_window_ms"] = benchmark::Counter(perWindow, benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_DesktopLoad)
    ->Arg(1)
    ->Arg(8)
    ->Arg(32)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("max",
                        [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);
