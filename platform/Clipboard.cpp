#include "platform/Clipboard.h"

namespace Platform {

namespace {
ClipboardSeam* installedSeam = nullptr;

MemoryClipboard& ProcessClipboard() {
  static MemoryClipboard clipboard;
  return clipboard;
}
}  // namespace

void InstallClipboardSeam(ClipboardSeam* seam) { installedSeam = seam; }

ClipboardSeam& Clipboard() {
  if (installedSeam) return *installedSeam;
  return ProcessClipboard();
}

ScopedClipboardSeam::ScopedClipboardSeam(ClipboardSeam* seam) : previous_(installedSeam) {
  installedSeam = seam;
}

ScopedClipboardSeam::~ScopedClipboardSeam() { installedSeam = previous_; }

}  // namespace Platform
