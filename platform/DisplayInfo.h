#pragma once
// What headless code may ask about the screen and the installed fonts. The
// GUI installs an implementation backed by QScreen and QFontDatabase at
// start-up; without one, answers are those of a machine with no window
// system: a 728-pixel work area (a 768-line screen less its task bar) and
// no fonts, so every font test fails.

#include <QString>
#include <QStringList>

namespace Platform {

class DisplayInfo {
 public:
  virtual ~DisplayInfo() = default;
  // Height in pixels of the work area of the main window's monitor.
  virtual int WorkAreaHeight() const = 0;
  // True when a font family of that name is installed.
  virtual bool FontExists(const QString& family) const = 0;
  // Every installed font family, in no particular order.
  virtual QStringList FontFamilies() const = 0;
};

// The installed implementation (never null). Not owned.
const DisplayInfo& Display();
void InstallDisplayInfo(const DisplayInfo* info);

// A fixed answer for tests and headless runs.
class FixedDisplayInfo : public DisplayInfo {
 public:
  explicit FixedDisplayInfo(int workAreaHeight = 728) : height(workAreaHeight) {}
  int WorkAreaHeight() const override { return height; }
  bool FontExists(const QString& family) const override;
  QStringList FontFamilies() const override { return fonts; }

  int height;
  QStringList fonts;  // compared ignoring case
};

}  // namespace Platform
