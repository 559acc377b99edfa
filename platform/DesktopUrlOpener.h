#pragma once
// The URL opening seam of the windowed program: hands web and file
// addresses to the desktop's browser and viewers.

#include "platform/UrlOpener.h"

namespace Platform {

class DesktopUrlOpener : public UrlOpener {
 public:
  bool Open(const QUrl& url) override;
};

// Installs one DesktopUrlOpener (start-up of the windowed program).
void InstallDesktopUrlOpener();

}  // namespace Platform
