#include "platform/DisplayInfo.h"

namespace Platform {

namespace {
const FixedDisplayInfo headlessDisplay(728);
const DisplayInfo* installedDisplay = nullptr;
}  // namespace

bool FixedDisplayInfo::FontExists(const QString& family) const {
  return fonts.contains(family, Qt::CaseInsensitive);
}

const DisplayInfo& Display() { return installedDisplay ? *installedDisplay : headlessDisplay; }

void InstallDisplayInfo(const DisplayInfo* info) { installedDisplay = info; }

}  // namespace Platform
