#pragma once
// Phase 1 of the start: InitialQEL runs every unit's start-up routine in one
// fixed order, before the main window exists. The order is the table below,
// visible in one place; each step names the routine it runs. Later units
// depend on earlier ones: the string lists before everything that keeps a
// list, the Unicode tables before any text comparison, the system flags
// before the options, the canon tables before the file layer and the
// catalogue, the catalogue (which fixes the five paths) before everything
// that touches a file. The single-instance rule comes as soon as the paths
// are known and before the catalogue is loaded, so a second start on the
// same user data folder reads and writes nothing there.
//
// A step whose routine answers False ends phase 1: the program then ends
// without a main window (the automation server switches, a program medium
// that fails its check, install mode). A fault inside a step is its own to
// report; SystemError from one (a damaged built-in table) stops the start.

#include <QString>
#include <functional>
#include <vector>

// One step of an ordered start or shutdown: the routine's name and the
// routine; True lets the sequence go on. A step without a routine belongs
// to a unit this build does not have; it is passed over.
struct TOrderedStep {
  QString name;
  std::function<bool()> run;
};

// A routine without a result as a step that always lets the sequence go on.
std::function<bool()> AlwaysGoOn(void (*routine)());

// Told of every step as it is reached: its name and whether it had a
// routine to run. For the tests that record the order.
using TStepObserver = std::function<void(const QString& name, bool hasRoutine)>;
void SetStepObserver(TStepObserver observer);
void NotifyStep(const QString& name, bool hasRoutine);

// Why phase 1 ended the program, when it did: the automation switches,
// install mode and a second start on a user data folder end it as they
// should; a failed prerequisite check and an instance rule that could not be
// applied (reported) and a user data folder that cannot be written (reported)
// are failed starts.
enum class TPhaseOneEnd {
  None,
  AutomationSwitch,
  Prerequisites,
  InstallMode,
  SecondInstance,
  InstanceRuleFailed,
  UserFolderUnwritable,
};
TPhaseOneEnd PhaseOneEnd();
// The process's exit status for the end phase 1 came to: 0 for the ends
// that are no failure, 1 for the others.
int PhaseOneExitCode();

// Whether an automation client started the program ("AUTOMATION" or
// "EMBEDDING" on the command line).
bool StartedByAutomation();

// The steps of phase 1, in order.
std::vector<TOrderedStep> InitialQELSteps();

// Runs them; True when the program is to go on to its main window.
bool InitialQEL();

// The application's own initialisation: reads the automation switches.
// "/regserver" and "/unregserver" (any case) write or remove the user's
// automation service file (platform/AutomationBus.h; the environment's
// "DataHome" setting, when given, is the data folder it goes into) and end
// the program at once.
// False when the program is to end.
bool ApplicationInitialize();
