#include "core/DLLMisc.h"

#include <algorithm>

#include "core/EngineSeam.h"
#include "core/IoLib.h"

namespace {

constexpr int32_t kGreekCodePage = 4;
constexpr int32_t kHebrewCodePage = 5;

bool CurrentCodePageIs(int32_t codePage) {
  const TVersification* header = CurrentVersification();
  return header != nullptr && header->CodePage() == codePage;
}

bool IsSeparator(QChar ch, TTokenSeparators separators) {
  switch (ch.unicode()) {
    case u' ':
    case u'\r':
    case u'\n':
      return true;
    case u'\t':
    case 0x200B:
      return separators == TTokenSeparators::Engine;
    default:
      return false;
  }
}

}  // namespace

TTokenSpan FindToken(const QString& text, int n, TTokenSeparators separators) {
  // One pass with a countdown, so that a caller asking for token 1 of a long
  // line stops at the first separator.
  if (n < 1) return {};
  int counter = n;
  qsizetype start = -1;  // no token open
  const qsizetype length = text.size();
  qsizetype i = 0;
  while (i < length) {
    const QChar ch = text[i];
    if (IsSeparator(ch, separators)) {
      if (start >= 0) {
        if (--counter < 1) return {true, start, i - start};
        start = -1;
      }
      ++i;
      continue;
    }
    if (ch == u'"' && start < 0) {
      const qsizetype close = text.indexOf(QLatin1Char('"'), i + 1);
      const qsizetype end = close < 0 ? length : close;
      if (--counter < 1) return {true, i + 1, end - (i + 1)};
      i = close < 0 ? length : close + 1;
      continue;
    }
    if (start < 0) start = i;
    ++i;
  }
  if (start >= 0 && counter == 1) return {true, start, length - start};
  return {};
}

QString Token(const QString& text, int n) {
  if (n < 1) Signal(QStringLiteral("DllMisc:Token - Token - Tokenid < 1"));
  const TTokenSpan span = FindToken(text, n);
  return span.found ? text.mid(span.start, span.length) : QString();
}

int TokenInt(const QString& text, int n) {
  const QString token = Token(text, n);
  if (token.isEmpty()) return -1;
  for (qsizetype i = 0; i < token.size(); ++i) {
    const QChar ch = token[i];
    const bool sign = i == 0 && (ch == u'-' || ch == u'+') && token.size() > 1;
    if (!sign && (ch < u'0' || ch > u'9')) return -1;
  }
  bool ok = false;
  const int value = token.toInt(&ok);
  return ok ? value : -1;
}

int TokenPos(const QString& text, int n) {
  if (n < 1) Signal(QStringLiteral("DllMisc:TokenPos - Token - Tokenid < 1"));
  const TTokenSpan span = FindToken(text, n);
  return span.found ? static_cast<int>(span.start) + 1 : -1;
}

QString Translate(const QString& text, const QString& toTable, const QString& fromTable) {
  if (toTable.size() != fromTable.size())
    Signal(QStringLiteral("DllMisc:Translate - Invalid Translate Lengths *") + toTable + QStringLiteral("**") +
           fromTable + QLatin1Char('*'));
  QString result = text;
  for (QChar& ch : result) {
    const qsizetype at = fromTable.indexOf(ch);
    if (at >= 0) ch = toTable[at];
  }
  return result;
}

int Verify(const QString& text, const QString& set) {
  for (qsizetype i = 0; i < text.size(); ++i)
    if (!set.contains(text[i])) return static_cast<int>(i) + 1;
  return 0;
}

bool ChkStrng(int number, bool hebrew) {
  if (number < 0) return false;
  if (hebrew) return number <= 8853;
  return number <= 5999 && number != 2717 && !(number >= 3203 && number <= 3302);
}

int CountCharacters(const QString& text, QChar ch) { return static_cast<int>(text.count(ch)); }

QString DeleteChar(const QString& text, QChar ch) {
  QString result = text;
  result.remove(ch);
  return result;
}

QString RemoveCharacters(const QString& text, const QString& characters) {
  QString result = text;
  result.removeIf([&characters](QChar ch) { return characters.contains(ch); });
  return result;
}

QString ReverseString(const QString& text) {
  QString result = text;
  std::reverse(result.begin(), result.end());
  return result;
}

QString Replace(const QString& text, const QString& piece, int position) {
  QString result = text;
  if (position < 1) return piece + result;
  const qsizetype at = position - 1;
  if (at >= result.size()) return result + piece;
  result.remove(at, piece.size());
  result.insert(at, piece);
  return result;
}

QString FmtDec(int number) {
  return QString::number(static_cast<qint64>(number) + 100000).mid(1, 5);
}

QString FmtMacNotes(const QString& text) {
  const qsizetype bar = text.indexOf(QLatin1Char('|'));
  const qsizetype hash = text.indexOf(QLatin1Char('#'));
  if (hash <= 0 || bar < 0 || hash >= bar) return text;

  // A line that opens a bracket whose partner closes inside the reference is
  // not in the old format.
  const QChar first = text[0];
  const QChar partner = first == u'{' ? QChar(u'}') : first == u'(' ? QChar(u')') : first;
  if (text.mid(hash + 1, bar - hash).contains(partner)) return text;

  QString result = text;
  for (;;) {
    const qsizetype nextBar = result.indexOf(QLatin1Char('|'));
    const qsizetype nextHash = result.indexOf(QLatin1Char('#'));
    if (nextBar < 0 || nextHash < 0 || nextHash > nextBar) break;
    result.replace(nextBar, 1, QStringLiteral("\\\\"));
    result.replace(nextHash, 1, QStringLiteral("\\\\\\"));
  }
  result.replace(QStringLiteral("\\\\\\"), QStringLiteral("\\\\#"));
  return result;
}

bool IsGreek() { return CurrentCodePageIs(kGreekCodePage); }
bool IsHebrew() { return CurrentCodePageIs(kHebrewCodePage); }
