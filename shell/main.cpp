// Program entry of the workstation.
#include <QApplication>
#include <cstdio>

#include "core/CrashLog.h"
#include "core/QelTypes.h"
#include "core/WinSys.h"

int main(int argc, char** argv) {
  InstallCrashLog();
  ResetStartupClock();
  QApplication app(argc, argv);
  InitialQELTypes();
  std::printf("%s %s: the main window is not built yet; the engine and tools are.\n",
              qPrintable(ProductName), qPrintable(ProgramVersion));
  return 0;
}
