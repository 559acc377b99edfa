#include "editor/BMParaNo.h"

#include "core/DLLMisc.h"
#include "core/UniCode.h"

namespace {
const QString kMark = QStringLiteral("$$");
const QString kNumberOpening = QStringLiteral("\\!\\@");
const QString kNumberClosing = QStringLiteral(".\\@\\!");
}  // namespace

QString IsParagraphNumber(const QString& text) {
  if (Token(text, 1) == kMark) return QStringLiteral("9999");
  if (!text.contains(kNumberOpening)) return QString();
  const QString digits = Translate(text, QStringLiteral("     "), QStringLiteral("\\!@.*")).trimmed();
  return IsNumber(digits) ? digits : QString();
}

bool IsModuleContainParagraphNumbers(const QStringList& lines) {
  for (const QString& line : lines) {
    if (!IsParagraphNumber(line).isEmpty()) return true;
  }
  return false;
}

bool AddParagraphNumbers(QStringList& lines, int32_t& counter, bool indent) {
  bool changed = false;
  for (QString& line : lines) {
    const TTokenSpan token = FindToken(line, 1);
    if (!token.found) continue;
    const QString first = line.mid(token.start, token.length);
    if (IsParagraphNumber(first).isEmpty()) continue;
    ++counter;
    // Only the token and the blanks around it go: an indented "$$" line
    // keeps every letter of its text.
    const QString text = line.mid(token.start + token.length).trimmed();
    const QString star = first.endsWith(QLatin1Char('*')) ? QStringLiteral("*") : QString();
    QString numbered = kNumberOpening + QString::number(counter) + kNumberClosing + star + QLatin1Char(' ') + text;
    if (indent) numbered.prepend(QLatin1Char(' '));
    if (numbered != line) {
      line = numbered;
      changed = true;
    }
  }
  return changed;
}
