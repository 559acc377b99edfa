#include "converters/CnvtDorvek.h"

#include "core/Common.h"
#include "modules/BibleCtl.h"

namespace {

const QString kBold = QStringLiteral("\\!");
const QString kLinkCode = QStringLiteral("\\\\");

// The paragraph from `first` to the line before the next blank line made
// one bold span without its leading asterisks; True when it was.
bool BoldParagraph(QStringList& lines, int first, int asterisks) {
  const int last = BlankLinePostion(lines, first);
  if (last < 0) return false;
  for (int i = first; i <= last; ++i) lines[i] = Trim(lines[i]);
  lines[first] = kBold + Trim(lines[first].mid(asterisks));
  lines[last] += kBold;
  return true;
}

// "\!" behind every "\\" that closes a link.
QString BoldLeadingLink(const QString& text) {
  QString result = kBold;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text.mid(i, 2) == kLinkCode) {
      result += kLinkCode;
      ++i;
      if (text.mid(i + 1, 1) != QLatin1String("#")) result += kBold;
      continue;
    }
    result += text[i];
  }
  return result;
}

}  // namespace

bool IsDorvek(uint8_t noteType, TNotePtr module) {
  if (!BibleCtl) return false;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  if (!BibleCtl->FindModuleType(noteType, module)) return false;
  return BibleCtl->GetModuleAbr().compare(QLatin1String("_Dorvek"), Qt::CaseInsensitive) == 0;
}

int BlankLinePostion(const QStringList& lines, int start) {
  for (int i = std::max(0, start); i < lines.size(); ++i)
    if (Trim(lines[i]).isEmpty()) return i - 1;
  return -1;
}

void ConvertDorvek(QStringList& lines) {
  for (int i = 0; i < lines.size(); ++i) {
    const QString t = Trim(lines[i]);
    if (t.startsWith(QLatin1String("**"))) {
      (void)BoldParagraph(lines, i, 2);
    } else if (t.startsWith(u'*')) {
      if (BoldParagraph(lines, i, 1)) {
        for (int k = i; k <= BlankLinePostion(lines, i); ++k) {
          if (!lines[k].contains(QLatin1String("}\\!"))) continue;
          lines[k].replace(QStringLiteral("}\\!"), QStringLiteral("}"));
          lines[k].replace(QStringLiteral(" {"), QStringLiteral("\\! {"));
        }
      }
    } else if (t.startsWith(QLatin1String("\\\\#")) && (i == 0 || Trim(lines[i - 1]).isEmpty())) {
      lines[i] = BoldLeadingLink(t);
    }
  }
  for (QString& line : lines) {
    QString text = Trim(line) + QLatin1Char(' ');
    text.replace(QStringLiteral("\\\\. "), QStringLiteral("\\\\} "));
    text.replace(QStringLiteral(", \\\\"), QStringLiteral(". {\\\\"));
    text = Trim(text);
    if (text != Trim(line)) line = text;
  }
}
