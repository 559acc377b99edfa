/*
 * Holds the one link to the main window as a borrowed pointer, which each function that uses the
 * link's members tests for null first.
 */
#include "core/MdiLink.h"

#include "core/QelTypes.h"
#include "platform/Seams.h"

namespace {
TMdiLink* installedLink = nullptr;
const TSeamDeclaration linkSeam("MdiLink.link", installedLink);
}  // namespace

TMdiLink* MdiForm() {
  return installedLink;
}

void InstallMdiLink(TMdiLink* link) {
  installedLink = link;
}

bool DebugMode() {
  return installedLink && installedLink->FDebugFlag;
}

void DesktopBeginUpdate() {
  if (installedLink) ++installedLink->FDesktopUpdateCount;
}

void DesktopEndUpdate() {
  if (installedLink && installedLink->FDesktopUpdateCount > 0) --installedLink->FDesktopUpdateCount;
}

void ForceReconfigureAndShutDown() {
  // Set before Close, because closing starts the shutdown that acts on the flag.
  ReconfigureAtShutdown = true;
  if (installedLink && installedLink->FReady) installedLink->Close();
}
