#include "platform/ScreenDisplayInfo.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

namespace Platform {

int ScreenDisplayInfo::WorkAreaHeight() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry().height() : 728;
}

bool ScreenDisplayInfo::FontExists(const QString& family) const {
  // The database answers without regard to case; a fontconfig substitute
  // ("Times New Roman" drawn with another face) does not count.
  return QFontDatabase::hasFamily(family);
}

QStringList ScreenDisplayInfo::FontFamilies() const {
  return QFontDatabase::families();
}

void InstallScreenDisplayInfo() {
  static const ScreenDisplayInfo display;
  InstallDisplayInfo(&display);
}

}  // namespace Platform
