// Layout and full paint of Psalm 119 (176 verses of display RTF, the
// committed fixture bench/data/Psalm119.rtf) in a text control 900 pixels
// wide on the offscreen screen, and the layout again at another width, as
// when the windows are tiled anew. The control keeps the widths of the words
// it has measured, so both layouts after the first measure no word again
// (the first layout of new text, about 15 ms here, still does). Targets:
// layout under 20 ms, a full paint under 16 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <memory>

#include "core/QelTypes.h"
#include "display/MwpCntrl.h"
#include "display/RichBox.h"

namespace {

void EnsureApplication() {
  // Made once and never destroyed: an application object destroyed among
  // the static objects at exit outlives what Qt needs to tear it down.
  static QApplication* app = nullptr;
  if (app != nullptr) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "qel_bench_richbox";
  static char* argv[] = {name, nullptr};
  app = new QApplication(argc, argv);
}

QStringList Psalm119() {
  QFile file(QStringLiteral(QEL_SOURCE_DIR "/bench/data/Psalm119.rtf"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A shown control of 900 x 700 pixels holding the psalm, filled by its driver.
std::unique_ptr<TRichBox> PsalmBox(benchmark::State& state) {
  EnsureApplication();
  const QStringList verses = Psalm119();
  if (verses.size() != 176) {
    state.SkipWithError("bench/data/Psalm119.rtf not found or not 176 verses");
    return nullptr;
  }
  Opt.fontName = QStringLiteral("DejaVu Serif");
  Opt.fixedFontName = QStringLiteral("DejaVu Sans Mono");
  Opt.fontSize = 12;
  Opt.printerLineSpacing = 100;
  Opt.backgroundColour.fill(static_cast<int32_t>(RgbColour(255, 255, 240)));
  auto box = std::make_unique<TRichBox>(nullptr);
  box->resize(900, 700);
  box->show();
  TMwpCntrl document;
  MWPBox_FormInit(*box, document, 0, 0, {}, VSN, wcPassageWindow, 0);
  for (int i = 0; i < verses.size(); ++i) MWPBox_ParaInsert(document, i + 1, verses[i]);
  MWPBox_FormEnd(*box, document, wcPassageWindow, 1, -1, -1);
  box->PaintRichBoxNow();
  return box;
}

void BM_Psalm119Layout(benchmark::State& state) {
  auto box = PsalmBox(state);
  if (!box) return;
  for (auto _ : state) {
    box->StringListChange();
    benchmark::DoNotOptimize(box->Tokens().size());
  }
  state.counters["tokens"] = static_cast<double>(box->Tokens().size());
  state.counters["lines"] = box->LinesInRichBox();
}
BENCHMARK(BM_Psalm119Layout)->Unit(benchmark::kMillisecond);

// Every window of the desktop is laid out again when one more is tiled
// beside them: the same text at a new width.
void BM_Psalm119Resize(benchmark::State& state) {
  auto box = PsalmBox(state);
  if (!box) return;
  bool narrow = false;
  for (auto _ : state) {
    narrow = !narrow;
    box->resize(narrow ? 600 : 900, 700);
    benchmark::DoNotOptimize(box->LinesInRichBox());
  }
  state.counters["lines"] = box->LinesInRichBox();
}
BENCHMARK(BM_Psalm119Resize)->Unit(benchmark::kMillisecond);

void BM_Psalm119Paint(benchmark::State& state) {
  auto box = PsalmBox(state);
  if (!box) return;
  for (auto _ : state) {
    box->DebouncePaintMessages(QStringLiteral("bench"));
    box->PaintRichBoxNow();
    benchmark::DoNotOptimize(box->LastPaintedToken());
  }
  state.counters["painted tokens"] = box->LastPaintedToken() - box->DisplayToken() + 1;
}
BENCHMARK(BM_Psalm119Paint)->Unit(benchmark::kMillisecond);

}  // namespace
