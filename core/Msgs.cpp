#include "core/Msgs.h"

#include "core/QelTypes.h"
#include "platform/Clipboard.h"

QString CopyMessageToClipboard(const QString& text) {
  // The report is appended, separated from what is already there by a blank
  // line, so a user can paste every error of a session into one mail.
  Platform::ClipboardSeam& clipboard = Platform::Clipboard();
  const QString line = QLatin1Char('\n') + text;
  const QString current = clipboard.Text();
  clipboard.SetText(current.isEmpty() ? line : current + QStringLiteral("\n\n") + line);

  QString result = text + QStringLiteral("\n <") + InstallMessages[31] + QLatin1Char('>');
  result.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
  return result;
}
