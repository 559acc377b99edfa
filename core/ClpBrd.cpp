#include "core/ClpBrd.h"

#include "core/UniCode.h"
#include "platform/Clipboard.h"

namespace {

enum : uint8_t { kPlainAppended = 1, kRtfAppended = 2 };

// The RTF gathered since the last ClipClr, and what kind of text was appended.
QByteArray rtfBuffer;
uint8_t appended = 0;

const QByteArray kDoublePar = QByteArrayLiteral("\\par \\par ");

QString Prepared(const QString& text, uint8_t rightToLeft) {
  const QString plain = RemoveControlCharactersFromText(text);
  return rightToLeft == 1 ? FormatHebrewForClipBoard(plain) : plain;
}

}  // namespace

bool ClipClr() {
  rtfBuffer.clear();
  appended = 0;
  return Platform::Clipboard().Clear();
}

void ClipAppend(const QString& text, uint8_t rightToLeft) {
  if (text.isEmpty()) return;
  if (appended & kRtfAppended) (void)ClipClr();
  appended |= kPlainAppended;
  QString result = Prepared(text, rightToLeft);
  Platform::ClipboardSeam& clipboard = Platform::Clipboard();
  const QString current = clipboard.Text();
  if (!current.trimmed().isEmpty()) result = current + QStringLiteral("\r\n\r\n") + result;
  clipboard.SetText(result);
}

void ClipAppendRTF(const QString& text, uint8_t rightToLeft) {
  if (text.isEmpty()) return;
  if (appended & kPlainAppended) (void)ClipClr();
  appended |= kRtfAppended;
  // Escaped, the RTF is plain 7-bit text.
  const QByteArray rtf = ConvertStringToUniCodeRTF(Prepared(text, rightToLeft)).toLatin1();
  if (rtfBuffer.isEmpty()) {
    rtfBuffer = rtf;
  } else if (!rtfBuffer.startsWith("{{")) {
    rtfBuffer = '{' + rtfBuffer + kDoublePar + rtf + '}';
  } else {
    // Already one group of documents: the new one goes inside it.
    rtfBuffer.chop(1);
    rtfBuffer += kDoublePar + rtf + '}';
  }
  Platform::Clipboard().SetRtf(rtfBuffer);
}

void ClipPutText(const QString& text, uint8_t rightToLeft) {
  if (ClipClr()) ClipAppend(text, rightToLeft);
}

void ClipPutRTF(const QString& text, uint8_t rightToLeft) {
  (void)ClipClr();
  ClipAppendRTF(text, rightToLeft);
}

void ClipPutTextAndRTF(const QString& text, const QString& rtf, uint8_t rightToLeft) {
  (void)ClipClr();
  ClipAppendRTF(rtf, rightToLeft);
  // Set beside the RTF, not appended (an appended text would clear it).
  if (!text.isEmpty()) Platform::Clipboard().SetText(Prepared(text, rightToLeft));
}

QString ClipGetText() { return Platform::Clipboard().Text(); }

QString FormatHebrewForClipBoard(const QString& text) {
  QString result;
  result.reserve(text.size());
  for (const QChar c : text) {
    if (c.unicode() < 0x05B0 || c.unicode() > 0x05BC) result += c;
  }
  return result;
}

QString FormatRightToLeftText(const QString& text) { return FormatHebrewForClipBoard(text); }

void InitialClpBrd() {
  rtfBuffer.clear();
  appended = 0;
}

void FinalClpBrd() { InitialClpBrd(); }
