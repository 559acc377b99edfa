#include "modules/NoteText.h"

#include "core/Common.h"
#include "core/DLLMisc.h"
#include "modules/DictCtl.h"

namespace {

QString FirstToken(const QString& line) { return Token(line, 1); }

bool IsBracedToken(const QString& t) {
  return t.startsWith(QLatin1Char('{')) && t.endsWith(QLatin1Char('}'));
}

bool IsEmptyAtEnd(const QString& line) { return TrimRight(line).isEmpty(); }

bool IsAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool IsSmallAscii(QChar c) { return c >= QLatin1Char('a') && c <= QLatin1Char('z'); }

}  // namespace

int LeadingSpaces(const QString& line) {
  if (line.size() < 2) return 0;
  int count = 0;
  for (qsizetype i = 1; i < line.size() && line[i] == QLatin1Char(' '); ++i) ++count;
  return count;
}

int LastLineOfParagraph(const QStringList& lines, int start) {
  for (int j = start; j < lines.size(); ++j) {
    if (Trim(lines[j]).isEmpty() || IsDocumentFlowControl(lines[j])) return j > start ? j - 1 : start;
  }
  return static_cast<int>(lines.size()) - 1;
}

bool NoteHangingIndentCheck(const QString& token) {
  if (token == QStringLiteral("\u2022") || token == QStringLiteral("-")) return true;
  static const QStringList kRoman = {"I.", "II.", "III.", "IV.", "V.", "VI.",
                                     "VII.", "VIII.", "IX.", "X.", "XI.", "XII."};
  if (kRoman.contains(token)) return true;
  if (!token.endsWith(QLatin1Char(')')) && !token.endsWith(QLatin1Char('.'))) return false;
  if (token.size() == 3 && token[0] == QLatin1Char('(') && IsSmallAscii(token[1]) && token[2] == QLatin1Char(')'))
    return true;
  const QString body = token.left(token.size() - 1);
  if (body.isEmpty()) return false;
  qsizetype i = 0;
  while (i < body.size() && IsAsciiDigit(body[i])) ++i;
  if (i == body.size() && token.size() > 3) return false;  // '123.' is a number, not a marker
  // The rest alternates: small letter, digit, small letter, ...
  for (qsizetype k = i; k < body.size(); ++k) {
    const bool wantLetter = (k - i) % 2 == 0;
    if (wantLetter ? !IsSmallAscii(body[k]) : !IsAsciiDigit(body[k])) return false;
  }
  return true;
}

bool NoteHangingIndent(const QString& token, const QStringList& lines, int index) {
  (void)lines;
  (void)index;
  return (token.endsWith(QLatin1Char(')')) || token.endsWith(QLatin1Char('.'))) && NoteHangingIndentCheck(token);
}

bool IsBlockQuoteParagraph(const QStringList& lines, int index) {
  if (index < 0 || index >= lines.size()) return false;
  if (!FirstToken(lines[index]).startsWith(QChar(0x201C))) return false;
  const int last = LastLineOfParagraph(lines, index);
  int opening = 0;
  int closing = 0;
  for (int j = index; j <= last; ++j) {
    opening += static_cast<int>(lines[j].count(QChar(0x201C)));
    if (opening > 1) return false;
    closing += static_cast<int>(lines[j].count(QChar(0x201D)));
  }
  if (opening != 1 || closing != 1) return false;
  if (!TrimRight(lines[last]).endsWith(QChar(0x201D))) return false;
  if (index == 0) return true;
  const QString before = Trim(lines[index - 1]);
  return before.isEmpty() || before == QStringLiteral("\\+");
}

bool IsParagraph(const QStringList& lines, int lineCount, int index, uint8_t& state, uint8_t stateBefore,
                 int rightMargin) {
  const QString& line = lines[index];
  const QString t = FirstToken(line);
  const bool lastLine = index == lines.size() - 1;
  if (lineCount == 1) {
    if (lastLine && state != pkBraces && line.size() < rightMargin) return true;
    if (t == QStringLiteral("\\-")) {
      state = pkFixedBlock;
    } else if (t.startsWith(QStringLiteral("\\&"))) {
      state = pkProse;
      return true;
    } else if (t == QStringLiteral("\\=")) {
      state = pkEqualBlock;
    }
    if (IsBracedToken(t)) state = pkBraces;
    return state < pkProse || state == pkFixedBlock;
  }

  if (t.size() > 2 && IsBracedToken(t)) {
    state = pkBraces;
    return true;
  }
  if (lines.isEmpty() || IsIndex(lines[0])) return true;
  if (t.startsWith(QLatin1Char('#'))) {
    state = pkCrossReferences;
    return true;
  }
  if (state == pkCrossReferences) {
    state = pkProse;
    return true;
  }
  if (IsEmptyAtEnd(line)) {
    if (state == pkBraces || state == pkQuotation) state = pkProse;
    return lastLine || state == pkProse;
  }
  if (t == QStringLiteral("&&&")) return true;
  if (state != pkEqualBlock && IsBlockQuoteParagraph(lines, index)) {
    state = pkQuotation;
    return true;
  }
  const bool hasPrevious = index > 0;
  const QString previous = hasPrevious ? lines[index - 1] : QString();
  if (IsBracedToken(t)) {
    const bool braces = !hasPrevious || IsEmptyAtEnd(previous) || stateBefore == pkBraces ||
                        FirstToken(previous) == QStringLiteral("\\+") || state == pkBraces;
    if (braces) {
      state = pkBraces;
      return true;
    }
  }
  if (t == QStringLiteral("\\-")) {
    state = pkFixedBlock;
    return true;
  }
  if (t == QStringLiteral("\\+") || t.startsWith(QStringLiteral("\\&")) || t == QStringLiteral("\\break") ||
      t == QStringLiteral("++++")) {
    state = pkProse;
    return true;
  }
  if (t == QStringLiteral("\\=")) {
    state = pkEqualBlock;
    return true;
  }
  switch (state) {
    case pkEqualBlock:
    case pkFixedBlock:
      return true;
    case pkProse:
      if (lineCount == 2) return NoteHangingIndent(t, lines, index);
      // A missing previous line counts as empty.
      return NoteHangingIndentCheck(t) || previous.isEmpty() ||
             LeadingSpaces(previous) > LeadingSpaces(line) + 2;
    default:
      return false;
  }
}

void FormatDeleteExtraneousBlankLines(QStringList& lines) {
  for (QString& line : lines) line = TrimRight(line);
  while (!lines.isEmpty() && Trim(lines.last()).isEmpty()) lines.removeLast();
  while (!lines.isEmpty() && lines.first().isEmpty()) lines.removeFirst();
  if (!lines.isEmpty() && Trim(lines.last()) == QLatin1String("\\+")) lines.removeLast();
  if (!lines.isEmpty() && Trim(lines.first()) == QLatin1String("\\+")) lines.removeFirst();
}
