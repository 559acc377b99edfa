/*
 * Hands URLs to the desktop through Qt, using one static opener that lives until exit.
 */
#include "platform/DesktopUrlOpener.h"

#include <QDesktopServices>

namespace Platform {

bool DesktopUrlOpener::Open(const QUrl& url) {
  return QDesktopServices::openUrl(url);
}

void InstallDesktopUrlOpener() {
  static DesktopUrlOpener opener;
  InstallUrlOpener(&opener);
}

}  // namespace Platform
