#include "editor/EditTokenRules.h"

#include <array>

#include "core/DLLMisc.h"
#include "core/QelTypes.h"
#include "core/UniCode.h"
#include "core/VB.h"

namespace {

// Abbreviations after which a period does not end a sentence; compared with
// the lower-cased token.
const std::array<const char*, 43> kCheckAbbreviations = {
    "a.d.", "b.c.", "cf.", "e.g.", "e.g.,", "esp.", "etc.", "ff.", "fig.", "i.e.", "spec.",
    "gm.", "gr.", "heb.", "lat.", "mr.", "op.", "cit.", "st.", "ave.", "rd.", "co.",
    "inc.", "q.v.", "viz.", "abbrev.", "act.", "art.", "contr.", "denom.", "equiv.",
    "fem.", "ident.", "irreg.", "lit.", "masc.", "part.", "pass.", "pl.", "prol.",
    "sing.", "-", "\u2022"};

bool IsAbbreviation(QString token) {
  if (token.startsWith(QLatin1Char('(')) || token.startsWith(QLatin1Char('{')) ||
      token.startsWith(QLatin1Char('[')))
    token.remove(0, 1);
  // "12ff." and "v.ff." read as the abbreviation "ff." itself.
  if (token.endsWith(QStringLiteral("ff.")) && token.size() > 3 && !IsAlpha(token[token.size() - 4]))
    token = QStringLiteral("ff.");
  token = ToLower(token);
  token.remove(QStringLiteral("\\@"));
  for (const char* entry : kCheckAbbreviations) {
    if (token == QString::fromUtf8(entry)) return true;
  }
  return false;
}

bool IsTokenEnd(QChar ch) {
  return ch == QLatin1Char(' ') || ch == QLatin1Char('\r') || ch == QLatin1Char('\n') ||
         ch == QChar(0x200B);
}

}  // namespace

QString Edit_SkipTokens(const QString& line) {
  QString text = line;
  for (qsizetype at = text.indexOf(QStringLiteral("!!")); at >= 0;
       at = text.indexOf(QStringLiteral("!!"), at)) {
    while (at < text.size() && text[at] != QLatin1Char(' ')) text[at++] = QLatin1Char(' ');
  }
  return text;
}

bool IsWebSite(const QString& text) {
  return text.contains(QStringLiteral("www")) || text.contains(QStringLiteral("http:"));
}

int Edit_CheckForPeriodsForCommas(const QString& text, QString& tokens) {
  QString copy = text;
  copy.replace(QStringLiteral(".\u201D"), QStringLiteral("\u201D"));
  copy.replace(QStringLiteral(".\u2019"), QStringLiteral("\u2019"));
  copy = DeleteUnicodeQuotes(copy);
  tokens.clear();
  bool periodSeen = false;
  QString previous;
  for (int n = 1;; ++n) {
    const QString token = Token(copy, n);
    if (token.isEmpty()) return -1;
    if (token.startsWith(QStringLiteral("!!"))) {
      periodSeen = false;
      previous = token;
      continue;
    }
    if (token.contains(QStringLiteral(",."))) {
      tokens = token;
      return TokenPos(text, n);
    }
    if (periodSeen && IsLower(token[0]) && (token.size() > 2 || IsLower(token))) {
      tokens = previous + QLatin1Char(' ') + token;
      return TokenPos(text, n - 1);
    }
    periodSeen = token.endsWith(QLatin1Char('.')) && token.size() > 2;
    if (IsNumber(token[0]) || IsAbbreviation(token)) periodSeen = false;
    previous = token;
  }
}

bool Edit_FormCheckHyphens(const QString& line) {
  if (!line.contains(QLatin1Char('-')) || line.contains(QStringLiteral("!!"))) return false;
  int run = 0;
  for (qsizetype i = line.size() - 1; i >= 0; --i) {
    if (line[i] == QLatin1Char('-')) {
      ++run;
      continue;
    }
    if (run >= 3 && run % 2 == 1) return true;
    run = 0;
  }
  return false;  // a run that begins the line is not judged
}

bool IsLatinCharacter(const QString& text, int position) {
  const QChar c = Character(text, position);
  if (!IsAlpha(c)) return true;
  const char16_t u = c.unicode();
  bool refused = u == u'K' || u == u'k' || u == u'W' || u == u'w';
  if (Userlevel(1) && (u == u'J' || u == u'j')) refused = true;
  if (!refused) return true;
  if (text.mid(position - 1, 6) == QStringLiteral("Kalend")) return true;
  if (!text.contains(QStringLiteral("!!"))) return false;
  for (int p = position - 1; p >= 1 && !IsTokenEnd(Character(text, p)); --p) {
    if (text.mid(p - 1, 2) == QStringLiteral("!!")) return true;
  }
  for (int p = position + 1; p <= text.size() - 1 && !IsTokenEnd(Character(text, p)); ++p) {
    if (text.mid(p - 1, 2) == QStringLiteral("!!")) return true;
  }
  return false;
}

bool IsNonAlphaCharacter(QChar ch) { return !IsAlpha(ch); }
