// What windows ask the text control for: the selection as plain text and as
// RTF for the clipboard, the text to find, and the hypertext item or the word
// under the pointer or the caret (TRichBoxModel, see RichBoxModel.h).

#include <algorithm>

#include "core/ClpBrd.h"
#include "core/Common.h"
#include "core/UniCode.h"
#include "display/PrntRTF.h"
#include "display/RichBoxModel.h"

namespace {

constexpr char16_t kLineBreakMark = 0xFF40;
constexpr char16_t kVerseMark = 0xFF43;
constexpr char16_t kStrongsMark = 0xFF44;

// The two marks that tell a caller what kind of item follows.
bool IsItemKindMark(QChar c) {
  return c.unicode() == kVerseMark || c.unicode() == kStrongsMark;
}

}  // namespace

// ---- Clipboard ----------------------------------------------------------------------

QString TRichBoxModel::GetPlainTextForClipBoard() const {
  return PlainTextOf(text_);
}

QString TRichBoxModel::FontControlToRTFString(int& last, int font) const {
  if (last == font || font < 0 || static_cast<size_t>(font) >= fonts_.size()) return QString();
  const TFontControl& f = fonts_[static_cast<size_t>(font)];
  const TFontControl* l =
      last >= 0 && static_cast<size_t>(last) < fonts_.size() ? &fonts_[static_cast<size_t>(last)] : nullptr;
  QString words;
  if (l == nullptr || l->name.compare(f.name, Qt::CaseInsensitive) != 0) {
    // The font's number is the one the document header gives its name.
    // The entry ends with the name and ";": looking for that keeps a name
    // that is part of a longer one from finding the longer one's number.
    const QString header = lines_.isEmpty() ? QString() : lines_[0];
    int at = static_cast<int>(header.indexOf(QLatin1Char(' ') + f.name + QLatin1Char(';')));
    if (at < 0) at = static_cast<int>(header.indexOf(f.name));
    if (at >= 0) {
      const int brace = static_cast<int>(header.lastIndexOf(QLatin1Char('{'), at));
      if (brace >= 0) {
        QString word = header.mid(brace + 1, 4);
        if (word.endsWith(QLatin1Char('\\'))) word.chop(1);
        words += word + QLatin1Char(' ');
      }
    }
  }
  const uint8_t before = l == nullptr ? 0 : l->style;
  const auto style = [&](uint8_t bit, const char* on, const char* off) {
    if ((before & bit) != (f.style & bit)) words += QLatin1StringView((f.style & bit) ? on : off);
  };
  style(fsBold, "\\b1 ", "\\b0 ");
  style(fsItalic, "\\i1 ", "\\i0 ");
  style(fsUnderline, "\\ul1 ", "\\ul0 ");
  if (l == nullptr || l->size != f.size) words += QStringLiteral("\\fs%1 ").arg(2 * f.size);
  last = font;
  return words;
}

QString TRichBoxModel::GetSelTextRTF() {
  if (!IsLive() || !IsTextBoxLoaded() || selLength_ <= 0 || selStart_ < 0) return QString();
  int a = SelStartToTokenControlPtr(selStart_);
  // The last token is the one holding the selection's last character. (The
  // plain-text length counts line breaks as characters and would reach into
  // the tokens after the selection.)
  int b = SelStartToTokenControlPtr(selStart_ + selLength_ - 1);
  if (b < a) std::swap(a, b);
  int lastFont = -1;
  int line = tokens_[static_cast<size_t>(a)].line;
  int paragraph = lineArray_[static_cast<size_t>(line)].paragraph;
  QString rtf;
  for (int i = a; i <= b; ++i) {
    const TTokenControl& t = tokens_[static_cast<size_t>(i)];
    const int tokenParagraph = lineArray_[static_cast<size_t>(t.line)].paragraph;
    while (tokenParagraph > paragraph) {
      rtf += QLatin1StringView("\\par ");
      ++paragraph;
    }
    const QString text = TokenText(i);
    if (t.line != line) {
      line = t.line;
      // The blank that the line break dropped.
      if (!text.startsWith(QLatin1Char(' ')) && !rtf.endsWith(QLatin1Char(' '))) rtf += QLatin1Char(' ');
    }
    rtf += FontControlToRTFString(lastFont, t.font);
    QString escaped = text;
    escaped.replace(QLatin1Char('{'), QLatin1StringView("\\{"));
    escaped.replace(QLatin1Char('}'), QLatin1StringView("\\}"));
    rtf += escaped;
  }
  rtf.remove(QLatin1Char('#'));
  return rtf;
}

void TRichBoxModel::CopyToClipboard() {
  if (!IsLive()) return;
  (void)ClipClr();
  ClipAppend(GetSelText(), 1);
}

void TRichBoxModel::CopyToClipboardRTF() {
  if (!IsLive() || lines_.isEmpty()) return;
  (void)ClipClr();
  ClipAppendRTF(lines_[0] + GetSelTextRTF() + QLatin1Char('}'), 1);
}

void TRichBoxModel::CopyToClipboardTextAndRTF() {
  if (!IsLive() || lines_.isEmpty()) return;
  ClipPutTextAndRTF(GetSelText(), lines_[0] + GetSelTextRTF() + QLatin1Char('}'), 1);
}

int TRichBoxModel::FindText(const QString& text, int start) const {
  if (text.isEmpty() || text_.isEmpty()) return -1;
  const int index = AdjustSelStartForControlCharacters(std::max(0, start));
  const int found = index == 0 ? PosText(text, text_) : PosText(text, text_, index);
  if (found <= 0) return -1;
  return AdjustSelStartWithoutControlCharacters(found - 1);
}

// ---- Hypertext and words ----------------------------------------------------------------

bool TRichBoxModel::IsOnLineText(const QPoint& point, int checkX, int& token) const {
  if (!IsTextBoxLoaded()) return false;
  token = PointToTokenControlPtr(point);
  // The line rectangle is in layout coordinates; a right-to-left control
  // shows it mirrored.
  const int x = rightToLeft_ ? layoutWidth_ - checkX : checkX;
  return IsPointInRectangle(QPoint(x, point.y()), LineRectangle(token));
}

QString TRichBoxModel::HypertextAt(const QPoint& point, int checkX, bool withMark) const {
  int token = 0;
  if (!IsOnLineText(point, checkX, token)) return QString();
  const int n = static_cast<int>(text_.size());
  const int k =
      std::min(AdjustSelStartForControlCharacters(tokens_[static_cast<size_t>(token)].textPosition) + 1, n);
  // 1-based positions in the control's text. An item runs between marker
  // characters (a hypertext item has a font of its own); "#" or "{" open it.
  int start = k;
  for (int i = k; i >= 1; --i) {
    const char16_t c = text_[i - 1].unicode();
    if (c == kLineBreakMark) continue;
    if (IsRtfMarker(c)) break;
    start = i;
    if (c == u'#' || c == u'{') break;
  }
  const bool hash = text_[start - 1] == QLatin1Char('#');
  int end = k;
  for (int i = k + 1; i <= n; ++i) {
    const char16_t c = text_[i - 1].unicode();
    if (c == kLineBreakMark) continue;
    if (IsRtfMarker(c)) break;
    end = i;
    if (!hash && c == u'}') break;
  }
  QString item = text_.mid(start - 1, end - start + 1);
  item.replace(QChar(kLineBreakMark), QLatin1Char(' '));
  item.remove(SpacerBeforeItalics());
  item = RemoveControlCharactersFromText(item).trimmed();
  if (item.endsWith(QLatin1Char('}')) && !item.startsWith(QLatin1Char('{'))) item.prepend(QLatin1Char('{'));
  if (withMark && start >= 2 && IsItemKindMark(text_[start - 2])) item.prepend(text_[start - 2]);
  return item;
}

QString TRichBoxModel::WordAt(const QPoint& point, int checkX, bool withMark) const {
  int token = 0;
  if (!IsOnLineText(point, checkX, token)) return QString();
  const int n = static_cast<int>(text_.size());
  // 0-based indexes in the control's text from here on.
  int i = AdjustSelStartForControlCharacters(tokens_[static_cast<size_t>(token)].textPosition);
  while (i < n && !IsTokenCharacter(text_[i])) ++i;
  if (i >= n) return QString();
  int from = i;
  while (from > 0 && IsTokenCharacter(text_[from - 1])) --from;
  int to = i;
  while (to + 1 < n && IsTokenCharacter(text_[to + 1])) ++to;
  QString word = RemoveControlCharactersFromText(text_.mid(from, to - from + 1)).trimmed();
  if (withMark && from >= 1 && IsItemKindMark(text_[from - 1])) word.prepend(text_[from - 1]);
  return word;
}

QString TRichBoxModel::GetHypertextAtPoint(const QPoint& point, bool withMark) const {
  return HypertextAt(point, mouse_.end.x, withMark);
}

QString TRichBoxModel::GetHypertextAtCaret(std::optional<TCaretPosition> caret, bool withMark) const {
  const TCaretPosition c = caret.value_or(caret_);
  return HypertextAt(CaretToPoint(c), c.x, withMark);
}

QString TRichBoxModel::GetHypertextAtMousePointer(bool withMark) const {
  return HypertextAt(CaretToPoint(mouse_.end), mouse_.end.x, withMark);
}

QString TRichBoxModel::GetWordAtPoint(const QPoint& point, bool withMark) const {
  return WordAt(point, mouse_.end.x, withMark);
}

QString TRichBoxModel::GetWordAtCaret(std::optional<TCaretPosition> caret, bool withMark) {
  mouse_.end = caret.value_or(caret_);
  return WordAt(CaretToPoint(mouse_.end), mouse_.end.x, withMark);
}

QString TRichBoxModel::GetWordAtMousePointer(bool withMark) const {
  return WordAt(CaretToPoint(mouse_.end), mouse_.end.x, withMark);
}
