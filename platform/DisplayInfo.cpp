/*
 * Answers questions about screen and fonts from the installed DisplayInfo, or from a fixed
 * 728-pixel display whose empty font list makes FontExists false for each family.
 */
#include "platform/DisplayInfo.h"

#include "platform/Seams.h"

namespace Platform {

namespace {
const FixedDisplayInfo headlessDisplay(728);
const DisplayInfo* installedDisplay = nullptr;
const TSeamDeclaration displaySeam("DisplayInfo.display", installedDisplay);
}  // namespace

bool FixedDisplayInfo::FontExists(const QString& family) const {
  return fonts.contains(family, Qt::CaseInsensitive);
}

const DisplayInfo& Display() {
  return installedDisplay ? *installedDisplay : headlessDisplay;
}

// Keeps only the pointer, so info must outlive its use; null brings back the headless display.
void InstallDisplayInfo(const DisplayInfo* info) {
  installedDisplay = info;
}

}  // namespace Platform
