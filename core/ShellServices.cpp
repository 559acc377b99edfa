#include "core/ShellServices.h"

namespace {
bool wineBranches = true;
}

bool IsWine() { return wineBranches; }
void SetIsWine(bool wine) { wineBranches = wine; }
