// A process the single-instance tests start: applies the rule for the user
// data folder given as argument 1 and reports on its output "first",
// "second signalled", "second not answering" or "unusable" (then ends with
// status 1 for the two last); a first instance then waits (at most argument
// 2 ms) for a later start's signal and reports "signalled". With "ending" as
// argument 3 the first is ending from the start (as in its shutdown).
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

#include "core/QelTypes.h"
#include "shell/Multinst.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  UDPath = args.value(1);
  const TInstanceRule rule = InitialMultInst();
  if (rule != TInstanceRule::First) {
    std::printf("%s\n", rule == TInstanceRule::SecondSignalled      ? "second signalled"
                        : rule == TInstanceRule::SecondNotAnswering ? "second not answering"
                                                                    : "unusable");
    FinalizeMultInst();
    return rule == TInstanceRule::SecondSignalled ? 0 : 1;
  }
  std::printf("first\n");
  std::fflush(stdout);
  if (args.value(3) == QLatin1String("ending")) MultInstEnding();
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
