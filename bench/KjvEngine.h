#pragma once
// The text engine over a catalogue holding the bundled King James Version,
// for the benchmarks: compiled by qelbuild into the build's bench output
// folder once and reused. The benchmark defines QEL_QELBUILD,
// QEL_SOURCE_DIR and QEL_BENCH_OUTPUT_DIR. The application object must
// exist first.

#include <QString>
#include <memory>

#include "core/QelTypes.h"
#include "modules/BibleCtl.h"
#include "modules/BibleCtlFormat.h"
#include "modules/DLLInit.h"
#include "tests/support/CompiledKjv.h"

// Starts the engine with the KJV as Bible 0, the default; false with the
// reason in `error` when the module cannot be had.
inline bool StartKjvEngine(QString& error) {
  const QString folder = TestSupport::CompiledKjv(QStringLiteral(QEL_QELBUILD), QStringLiteral(QEL_SOURCE_DIR),
                                                  QStringLiteral(QEL_BENCH_OUTPUT_DIR "/kjv"), error);
  if (folder.isEmpty()) return false;
  HDPath = QStringLiteral(QEL_SOURCE_DIR "/data/");
  BibleCtl = std::make_unique<TBibleCtl>();
  InitialDLLInit();
  (void)BibleCtl->AddModuleWithModuleCode(QStringLiteral("KJV"), mcBible);
  BibleCtl->SetModuleCode(mcBible);
  BibleCtl->SetModuleDBCode(BibleCtlFormat::kDbCompiled);
  BibleCtl->SetModulePath(folder.chopped(1));
  BibleCtl->SetModuleTitle(QStringLiteral("King James Version"));
  BibleCtl->EndAccess();
  DefaultVersion = 0;
  if (QelInit() != 0) {
    error = QStringLiteral("the KJV is not in the catalogue");
    return false;
  }
  return true;
}
