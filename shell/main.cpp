// The workstation's executable.
#include "shell/Qel.h"

int main(int argc, char** argv) {
  return RunWorkstation(argc, argv);
}
