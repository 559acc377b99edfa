// The workstation as its executable starts it, with the save steps of the
// run counted, for the fault-injection tests: every step of a safe save of a
// file and of the catalogue's save is reported on the error output ("save
// step <n> ..."), and with QEL_TEST_KILL_AT_SAVE_STEP=<n> the process is
// killed (SIGKILL: nothing more runs) just before step n.
#include <QApplication>
#include <QElapsedTimer>
#include <csignal>
#include <cstdio>

#include "core/CrashLog.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"
#include "modules/BibleCtl.h"
#include "shell/Qel.h"

namespace {

int steps = 0;
int killAt = 0;

TSaveStepAction Step(const char* kind, int which) {
  ++steps;
  std::fprintf(stderr, "save step %d %s %d\n", steps, kind, which);
  std::fflush(stderr);
  if (steps == killAt) ::raise(SIGKILL);
  return TSaveStepAction::Run;
}

}  // namespace

int main(int argc, char** argv) {
  QElapsedTimer sinceStart;
  sinceStart.start();
  InstallCrashLog();
  ResetStartupClock();
  ChooseWindowSystem();
  QApplication app(argc, argv);
  killAt = qEnvironmentVariableIntValue("QEL_TEST_KILL_AT_SAVE_STEP");
  SetSafeSaveHook([](TSaveStep step) { return Step("file", static_cast<int>(step)); });
  SetCatalogueSaveHook([](TCatalogueSaveStep step) { return Step("catalogue", static_cast<int>(step)); });
  return QelMain(app, sinceStart);
}
