/*
 * Keeps one shared set of routines, replaced as a whole by installing; calling one still empty
 * throws std::bad_function_call.
 */
#include "study/LibraryView.h"

#include "platform/Seams.h"

namespace {

TLibraryRoutines routines;

const TSeamDeclaration routineSeams[] = {
    {"LibraryView.show", routines.show},
    {"LibraryView.showForModule", routines.showForModule},
    {"LibraryView.exec", routines.exec},
};

}  // namespace

const TLibraryRoutines& LibraryRoutines() {
  return routines;
}

void InstallLibraryRoutines(TLibraryRoutines installed) {
  routines = std::move(installed);
}
