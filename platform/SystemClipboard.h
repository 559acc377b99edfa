#pragma once
// The clipboard seam over the system clipboard: plain text as "text/plain",
// RTF as "text/rtf", a picture as an image (PNG and the other picture formats
// the window system offers). The shell installs one at start-up
// (Platform::InstallClipboardSeam). GUI thread only; needs a QGuiApplication.

#include "platform/Clipboard.h"

namespace Platform {

class SystemClipboard : public ClipboardSeam {
 public:
  QString Text() override;
  void SetText(const QString& text) override;
  QByteArray Rtf() override;
  void SetRtf(const QByteArray& rtf) override;
  QByteArray Picture() override;
  void SetPicture(const QByteArray& png) override;
  bool Clear() override;
};

}  // namespace Platform
