#include "core/IoLib.h"

#include "core/Msgs.h"
#include "core/WinSys.h"
#include "platform/Boxes.h"

// ---- The program's exception --------------------------------------------

SystemError::SystemError(const QString& message) : message_(message), utf8_(message.toUtf8()) {}

// ---- The tool log seam ---------------------------------------------------

namespace {
ToolLogSink* toolLogSink = nullptr;
}

void SetToolLogSink(ToolLogSink* sink) { toolLogSink = sink; }
ToolLogSink* CurrentToolLogSink() { return toolLogSink; }

// ---- Error routines -----------------------------------------------------

void Signal(const QString& text) {
  StartupLog(SysTimeStamp() + QLatin1Char(' ') + text);
  throw SystemError(CopyMessageToClipboard(text));
}

void SignalContinue(const QString& text, uint8_t dialogType) {
  // The GUI's box seam puts the normal cursor back before it shows the box;
  // the headless layers have no cursor to reset.
  StartupLog(SysTimeStamp() + QLatin1Char(' ') + text);
  if (toolLogSink) toolLogSink->SysLog(text, 3);
  const QString display = CopyMessageToClipboard(text);

  Platform::BoxRequest box;
  box.caption = QStringLiteral("Error");
  box.text = display;
  box.buttons = Platform::kBoxOk;
  switch (dialogType) {
    case mtWarning: box.icon = Platform::BoxIcon::Warning; break;
    case mtInformation: box.icon = Platform::BoxIcon::Information; break;
    case mtConfirmation: box.icon = Platform::BoxIcon::Question; break;
    default: box.icon = Platform::BoxIcon::Error; break;
  }
  Platform::ShowBox(box);
}

void SignalContinueWarning(const QString& text) { SignalContinue(text, mtWarning); }

void ErrChk(const QString& text, bool flag) {
  if (!flag) Signal(QStringLiteral("Fatal Error No. ") + text);
}
