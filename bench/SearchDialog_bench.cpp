// The search dialog's OK over the bundled King James Version, up to the
// search window painted: a word ("faith"), a phrase ("in the beginning")
// and a Strong's number (26) searched over the whole Bible, each opening a
// new search window on the offscreen screen whose first page is then
// painted. The module is compiled once by qelbuild and kept in the build
// folder. Target: under 100 ms from OK to the painted window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <memory>

#include "bench/KjvEngine.h"
#include "core/KeyRtns.h"
#include "core/MdiLink.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/RichBox.h"
#include "modules/BibleCtl.h"
#include "study/Srch.h"

namespace {

// The window system, the engine over a catalogue holding the compiled KJV,
// the message file and a main window link; false (with the reason in
// `error`) when the module cannot be had.
bool StartProgram(QString& error) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  return StartKjvEngineOnce<QApplication>("qel_bench_search_dialog", error, [] {
    BibleCtl->SetSelected(true);
    const bool messages = LoadMessages(QStringLiteral(QEL_SOURCE_DIR "/data/Messages.Eng")) == lmLoaded;
    InitialKeyRtns();
    Opt.fontName = QStringLiteral("DejaVu Serif");
    Opt.fixedFontName = QStringLiteral("DejaVu Sans Mono");
    Opt.fontSize = 12;
    static TMdiLink main;
    InstallMdiLink(&main);
    return messages ? QString() : QStringLiteral("data/Messages.Eng does not load");
  });
}

// One search from OK to the painted window per iteration; the dialog is
// prepared and the window closed outside the timing.
void SearchToPaintedWindow(benchmark::State& state, const QString& query, bool words) {
  QString error;
  if (!StartProgram(error)) {
    state.SkipWithError(error.toStdString().c_str());
    return;
  }
  int32_t hits = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto dialog = std::make_unique<TSearchDialog>();
    dialog->FormInit(false, words);
    dialog->DLText()->setEditText(query);
    dialog->DLSearchRange()->setEditText(QString());
    state.ResumeTiming();

    dialog->CmdOKClick();
    TMdiChild* window = MdiCheck(MdiForm()->FLastOpenedWindow);
    if (window == nullptr) {
      int32_t cursor = 0;
      (void)GetChild(cursor, window);
    }
    if (window == nullptr || window->MWPBox == nullptr) {
      state.SkipWithError("no search window opened");
      return;
    }
    window->resize(900, 700);
    window->show();
    window->MWPBox->PaintRichBoxNow();
    hits = window->VerseList.empty() ? 0 : window->VerseList[0];

    state.PauseTiming();
    MdiCloseAll();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["verses"] = hits;
}

void BM_SearchWord(benchmark::State& state) {
  SearchToPaintedWindow(state, QStringLiteral("faith"), true);
}
BENCHMARK(BM_SearchWord)->Unit(benchmark::kMillisecond);

void BM_SearchPhrase(benchmark::State& state) {
  SearchToPaintedWindow(state, QStringLiteral("in the beginning"), false);
}
BENCHMARK(BM_SearchPhrase)->Unit(benchmark::kMillisecond);

void BM_SearchStrongsNumber(benchmark::State& state) {
  SearchToPaintedWindow(state, QStringLiteral("26"), true);
}
BENCHMARK(BM_SearchStrongsNumber)->Unit(benchmark::kMillisecond);

}  // namespace
