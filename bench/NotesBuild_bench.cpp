// Wall time and peak memory of the notes module builder on two real works:
// the Strong's Hebrew lexicon shipped in data/modules/StrongsH, and the
// concise commentary converted from ../shared/data (or the folder named by
// QEL_SHARED_DATA) by scripts/convert_notes.py. Each is built into its build
// text and then compiled into a module, as the Compile Notes tool does.
//
// "notes_ms" is the part of the time the notes module builder took (the rest
// is the module compiler's). "peak_MB" is the process's peak resident memory during the iterations: the
// peak is reset before the first iteration (Linux: /proc/self/clear_refs)
// and read afterwards (VmHWM of /proc/self/status).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

#include "compiler/BMBldMod.h"
#include "compiler/BMBldNts.h"
#include "compiler/SystemTools.h"
#include "core/EngineSeam.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "modules/BibleCtl.h"
#include "modules/BibleDat.h"
#include "modules/VersionFormat.h"
#include "platform/Boxes.h"

namespace {

QString SharedData() {
  const char* env = std::getenv("QEL_SHARED_DATA");
  return env && *env ? QString::fromLocal8Bit(env) : QStringLiteral(QEL_SOURCE_DIR "/../shared/data");
}

void ResetPeakMemory() {
  QFile file(QStringLiteral("/proc/self/clear_refs"));
  if (file.open(QIODevice::WriteOnly)) file.write("5");
}

double PeakMemoryMegabytes() {
  QFile file(QStringLiteral("/proc/self/status"));
  if (!file.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : file.readAll().split('\n')) {
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
  }
  return 0;
}

void CopyTree(const QString& from, const QString& to) {
  QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString path = files.next();
    const QString target = to + path.mid(from.size());
    QDir().mkpath(QFileInfo(target).path());
    QFile::copy(path, target);
  }
}

// A work area: the note set's sources, a working and a destination folder,
// the user data folder of the logs; boxes answered without a window; the
// developer level, at which a module's warnings do not stop its compile.
struct TWorkArea {
  TWorkArea() {
    // The developer level is the native one (not the compatibility layer's).
    SetIsWine(false);
    SetDeveloperSetting(true);
  }
  // The default Bible the cross references are read in.
  ScopedStandardBible bible;
  QTemporaryDir dir;
  Platform::RecordingBoxes boxes;
  Platform::ScopedBoxSeam seam{&boxes};
  QString Path(const char* name) const {
    return dir.path() + QLatin1Char('/') + QString::fromLatin1(name) + QLatin1Char('/');
  }
};

// The commentary's note set, converted once.
const QString& CommentarySources(TWorkArea& area) {
  static QString folder;
  if (!folder.isEmpty()) return folder;
  const QString out = area.Path("mhcc");
  QProcess process;
  process.start(QStringLiteral("python3"),
                {QStringLiteral(QEL_SOURCE_DIR "/scripts/convert_notes.py"), QStringLiteral("mhcc"),
                 QStringLiteral("--data"), SharedData(), QStringLiteral("--out"), out});
  if (process.waitForFinished(300000) && process.exitCode() == 0) folder = out;
  return folder;
}

// Builds and compiles one note set; True when both steps succeeded.
// Milliseconds the notes module builder took, summed over the iterations.
double notesMilliseconds = 0;

bool BuildAndCompile(TWorkArea& area, const QString& sources, const QString& name) {
  for (const char* folder : {"work", "dest", "user"}) QDir().mkpath(area.Path(folder));
  UDPath = area.Path("user");
  TSystemTools tools;
  tools.FormShowRtn();
  tools.SourceFolder = sources;
  tools.ControlFilesPath = sources;
  tools.DestinationFolder = area.Path("dest");
  tools.WorkingFolder = area.Path("work");
  tools.FirstToken = name;
  tools.ControlParmsText = name;
  tools.DefaultBible = 0;
  tools.CrossRefs = new QStringList;
  tools.FirstOpen = false;
  tools.SysLogOpen();
  area.boxes.answers = {Platform::kAnswerYes};
  QElapsedTimer timer;
  timer.start();
  const bool notes = BuildNotes() && !tools.CriticalError;
  notesMilliseconds += static_cast<double>(timer.nsecsElapsed()) / 1e6;
  const bool built = notes && BuildModule();
  delete tools.CrossRefs;
  tools.CrossRefs = nullptr;
  tools.SysLogClose();
  return built;
}

void Run(benchmark::State& state, TWorkArea& area, const QString& sources, const QString& name) {
  ResetPeakMemory();
  notesMilliseconds = 0;
  for (auto _ : state) {
    if (!BuildAndCompile(area, sources, name)) {
      QFile log(UDPath + QStringLiteral("Tools.Err"));
      const QByteArray text = log.open(QIODevice::ReadOnly) ? log.readAll().right(2000) : QByteArray();
      state.SkipWithError(("the build failed:\n" + text.toStdString()).c_str());
      return;
    }
  }
  state.counters["peak_MB"] = PeakMemoryMegabytes();
  state.counters["notes_ms"] = notesMilliseconds / static_cast<double>(state.iterations());
}

void BM_BuildHebrewLexicon(benchmark::State& state) {
  TWorkArea area;
  // The build writes its letter list beside the sources, so it works on a copy.
  const QString sources = area.Path("StrongsH");
  CopyTree(QStringLiteral(QEL_SOURCE_DIR "/data/modules/StrongsH"),
           area.dir.path() + QStringLiteral("/StrongsH"));
  Run(state, area, sources, QStringLiteral("StrongsH"));
}

void BM_BuildCommentary(benchmark::State& state) {
  static TWorkArea area;
  const QString& sources = CommentarySources(area);
  if (sources.isEmpty()) {
    state.SkipWithError("the commentary could not be converted (python3 and ../shared/data are needed)");
    return;
  }
  Run(state, area, sources, QStringLiteral("MHCC"));
}

}  // namespace

BENCHMARK(BM_BuildHebrewLexicon)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BuildCommentary)->Unit(benchmark::kMillisecond)->Iterations(3);
