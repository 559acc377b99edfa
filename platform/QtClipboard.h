#pragma once
// The clipboard seam of the windowed program: the desktop's clipboard
// through the toolkit.

#include "platform/Clipboard.h"

namespace Platform {

class QtClipboard : public ClipboardSeam {
 public:
  QString Text() override;
  void SetText(const QString& text) override;
};

// Installs one QtClipboard for the rest of the run (needs the application
// object).
void InstallQtClipboard();

}  // namespace Platform
