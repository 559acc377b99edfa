// A process the single-instance tests start: applies the rule for the user
// data folder given as argument 1 and reports "first" or "second" on its
// output; a first instance then waits (at most argument 2 ms) for a later
// start's signal and reports "signalled".
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

#include "core/QelTypes.h"
#include "shell/Multinst.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  UDPath = args.value(1);
  ApplicationTitle = QStringLiteral("Lumvera Bible Unicode");
  if (!InitialMultInst()) {
    std::printf("second\n");
    FinalizeMultInst();
    return 0;
  }
  std::printf("first\n");
  std::fflush(stdout);
  SetMultiInstanceHandler([&app]() {
    std::printf("signalled\n");
    std::fflush(stdout);
    app.quit();
  });
  QTimer::singleShot(args.value(2, QStringLiteral("5000")).toInt(), &app, &QCoreApplication::quit);
  const int code = app.exec();
  FinalizeMultInst();
  return code;
}
