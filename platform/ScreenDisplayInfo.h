#pragma once
// The display facts of a machine with a window system: the work area of the
// screen and the installed fonts (Qt's font database, fed by fontconfig).
// The program installs it once the application object exists; headless code
// reaches it only through platform/DisplayInfo.h.

#include "platform/DisplayInfo.h"

namespace Platform {

class ScreenDisplayInfo : public DisplayInfo {
 public:
  // The primary screen's work area (the screen less its panels); 728 when
  // there is no screen.
  int WorkAreaHeight() const override;
  bool FontExists(const QString& family) const override;
  QStringList FontFamilies() const override;
};

// Installs one ScreenDisplayInfo for the rest of the run. Needs the
// application object.
void InstallScreenDisplayInfo();

}  // namespace Platform
