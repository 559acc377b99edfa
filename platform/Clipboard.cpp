/*
 * Chooses the clipboard callers get: the installed seam, or one in-process MemoryClipboard created
 * on first use and kept until exit, whose contents therefore outlast a seam installed and removed
 * meanwhile.
 */
#include "platform/Clipboard.h"

#include "platform/Seams.h"

namespace Platform {

namespace {
ClipboardSeam* installedSeam = nullptr;
const TSeamDeclaration clipboardSeam("Clipboard.clipboard", installedSeam);

MemoryClipboard& ProcessClipboard() {
  static MemoryClipboard clipboard;
  return clipboard;
}
}  // namespace

void InstallClipboardSeam(ClipboardSeam* seam) {
  installedSeam = seam;
}

ClipboardSeam& Clipboard() {
  if (installedSeam) return *installedSeam;
  return ProcessClipboard();
}

ScopedClipboardSeam::ScopedClipboardSeam(ClipboardSeam* seam) : previous_(installedSeam) {
  installedSeam = seam;
}

ScopedClipboardSeam::~ScopedClipboardSeam() {
  installedSeam = previous_;
}

}  // namespace Platform
