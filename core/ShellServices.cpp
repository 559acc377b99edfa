#include "core/ShellServices.h"

namespace {
bool wineBranches = true;
bool screenReader = false;
bool reverseHebrewText = false;
bool viewProjectorMode = false;
}  // namespace

bool IsWine() { return wineBranches; }
void SetIsWine(bool wine) { wineBranches = wine; }

bool ScreenReader() { return screenReader; }
void SetScreenReader(bool on) { screenReader = on; }
bool ReverseHebrewText() { return reverseHebrewText; }
void SetReverseHebrewText(bool on) { reverseHebrewText = on; }
bool ViewProjectorMode() { return viewProjectorMode; }
void SetViewProjectorMode(bool on) { viewProjectorMode = on; }
