// Reading a desktop file as a start and a desktop load read it (several
// times each): a desktop of twelve windows, eight of them search windows
// whose verse lists ("the", "LORD", ...) are saved one "VL=" line a verse,
// some 95,000 lines and half a megabyte. Measured: the typography step over
// its lines alone, and the whole read from the disk (decoding, lines,
// typography). Target: the whole read under 10 ms.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "core/StrngLst.h"
#include "core/UniCode.h"

namespace {

constexpr int kSearchWindows = 8;
constexpr int kVersesPerList = 11800;

// The lines of such a desktop: settings and window records of key=value
// lines with blanks and punctuation, then each search window's list.
QStringList DesktopLines() {
  QStringList lines{QStringLiteral("RunNumber=8"), QStringLiteral("DeskTop=Twelve"),
                    QStringLiteral("FontName=Liberation Sans"),
                    QStringLiteral("DefaultRange=Ge 1:1 - Re 22:21")};
  for (int window = 0; window < kSearchWindows; ++window) {
    lines << QStringLiteral("[MdiChild Form]") << QString() << QStringLiteral("FormId=ctSCH")
          << QStringLiteral("NoteType=ntVSN") << QStringLiteral("NotePtr=KJV") << QStringLiteral("Height=186")
          << QStringLiteral("SearchText=in the beginning") << QStringLiteral("[Mdi Verse List]") << QString();
    lines << QStringLiteral("VL=%1").arg(kVersesPerList);
    for (int verse = 1; verse <= kVersesPerList; ++verse) lines << QStringLiteral("VL=%1").arg(verse * 2);
    lines << QString() << QStringLiteral("[MdiChild End]");
  }
  return lines;
}

void BM_DesktopTypography(benchmark::State& state) {
  const QStringList lines = DesktopLines();
  for (auto _ : state) benchmark::DoNotOptimize(ExtendedAnsiToUnicode(lines).size());
  state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_DesktopTypography)->Unit(benchmark::kMillisecond);

void BM_DesktopFileRead(benchmark::State& state) {
  QTemporaryDir folder;
  const QString name = folder.filePath(QStringLiteral("Twelve.Usr"));
  QFile file(name);
  if (!folder.isValid() || !file.open(QIODevice::WriteOnly) ||
      file.write(DesktopLines().join(QLatin1Char('\n')).toLatin1()) < 0) {
    state.SkipWithError("the desktop file could not be written");
    return;
  }
  file.close();
  QStringList lines;
  for (auto _ : state) {
    if (!LoadFromFile(lines, name)) {
      state.SkipWithError("the desktop file could not be read");
      return;
    }
    benchmark::DoNotOptimize(lines.size());
  }
  state.counters["bytes"] = static_cast<double>(QFile(name).size());
}
BENCHMARK(BM_DesktopFileRead)->Unit(benchmark::kMillisecond);

}  // namespace
