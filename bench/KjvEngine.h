#pragma once
// The text engine over a catalogue holding the bundled King James Version,
// for the benchmarks: compiled by qelbuild into the build's bench output
// folder once and reused. The benchmark defines QEL_QELBUILD,
// QEL_SOURCE_DIR and QEL_BENCH_OUTPUT_DIR.

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

#include "core/QelTypes.h"
#include "modules/BibleCtl.h"
#include "modules/BibleCtlFormat.h"
#include "modules/DLLInit.h"
#include "tests/support/CompiledKjv.h"

// Starts the engine with the KJV as Bible 0, the default; false with the
// reason in `error` when the module cannot be had. The application object
// must exist first.
inline bool StartKjvEngine(QString& error) {
  const QString folder =
      TestSupport::CompiledKjv(QStringLiteral(QEL_QELBUILD), QStringLiteral(QEL_SOURCE_DIR),
                               QStringLiteral(QEL_BENCH_OUTPUT_DIR "/kjv"), error);
  if (folder.isEmpty()) return false;
  HDPath = QStringLiteral(QEL_SOURCE_DIR "/data/");
  BibleCtl = std::make_unique<TBibleCtl>();
  InitialDLLInit();
  {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    (void)BibleCtl->AddModuleWithModuleCode(QStringLiteral("KJV"), mcBible);
    BibleCtl->SetModuleCode(mcBible);
    BibleCtl->SetModuleDBCode(BibleCtlFormat::kDbCompiled);
    BibleCtl->SetModulePath(folder.chopped(1));
    BibleCtl->SetModuleTitle(QStringLiteral("King James Version"));
  }
  DefaultVersion = 0;
  if (QelInit() != 0) {
    error = QStringLiteral("the KJV is not in the catalogue");
    return false;
  }
  return true;
}

// Makes the application object (QCoreApplication, or QApplication where
// windows are drawn) and starts the engine, once a process: later calls
// answer as the first did. `prepare`, when given, readies what the
// benchmark needs beyond the engine and returns what failed (empty: none).
template <typename Application>
bool StartKjvEngineOnce(const char* programName, QString& error,
                        const std::function<QString()>& prepare = {}) {
  static bool started = false;
  static QString failure;
  if (!started) {
    started = true;
    static int argc = 1;
    static QByteArray name(programName);
    static char* argv[] = {name.data(), nullptr};
    static Application app(argc, argv);
    if (StartKjvEngine(failure) && prepare) failure = prepare();
  }
  error = failure;
  return failure.isEmpty();
}
