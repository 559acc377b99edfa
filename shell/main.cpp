// The workstation's executable.
#include <QApplication>
#include <QElapsedTimer>

#include "core/CrashLog.h"
#include "core/WinSys.h"
#include "shell/Qel.h"

int main(int argc, char** argv) {
  QElapsedTimer sinceStart;
  sinceStart.start();
  // The crash report first, so that nothing can fail unrecorded.
  InstallCrashLog();
  ResetStartupClock();
  ChooseWindowSystem();
  QApplication app(argc, argv);
  return QelMain(app, sinceStart);
}
