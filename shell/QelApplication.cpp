#include "shell/QelApplication.h"

#include <QScopeGuard>
#include <exception>

#include "core/IoLib.h"
#include "core/WinSys.h"

namespace {

// A failure raised while the box of another is up (a paint under the box)
// is only logged: one box at a time.
bool reporting = false;

void ReportFailure(const char* what) {
  const QString text = QString::fromUtf8(what);
  if (reporting) {
    StartupLog(text);
    return;
  }
  reporting = true;
  const auto done = qScopeGuard([] { reporting = false; });
  SignalContinue(text);
}

}  // namespace

TQelApplication::TQelApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TQelApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& failure) {
    ReportFailure(failure.what());
    return false;
  }
}
