#include "core/MdiLink.h"

namespace {
TMdiLink* installedLink = nullptr;
}

TMdiLink* MdiForm() { return installedLink; }

void InstallMdiLink(TMdiLink* link) { installedLink = link; }

bool DebugMode() { return installedLink && installedLink->FDebugFlag; }
