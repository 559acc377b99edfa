/*
 * Rules that judge single words, quotes, hyphens and letters of a text being checked. Most are
 * independent tests that the caller applies to a token or a position; the period check is the one
 * that walks a whole text and remembers the token before. Text marked with "!!" is exempt in
 * several of them. Character positions passed in count from 1, while QString indexes count from 0,
 * hence the many "- 1" corrections.
 */
#include "editor/EditTokenRules.h"

#include <array>

#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/QelTypes.h"
#include "core/UniCode.h"
#include "core/VB.h"

namespace {

// Abbreviations after which a period does not end a sentence; compared with
// the lower-cased token.
const std::array<const char*, 43> kCheckAbbreviations = {
    "a.d.",   "b.c.", "cf.",   "e.g.",    "e.g.,", "esp.", "etc.",   "ff.",    "fig.",   "i.e.",  "spec.",
    "gm.",    "gr.",  "heb.",  "lat.",    "mr.",   "op.",  "cit.",   "st.",    "ave.",   "rd.",   "co.",
    "inc.",   "q.v.", "viz.",  "abbrev.", "act.",  "art.", "contr.", "denom.", "equiv.", "fem.",  "ident.",
    "irreg.", "lit.", "masc.", "part.",   "pass.", "pl.",  "prol.",  "sing.",  "-",      "\u2022"};

// The token is reduced step by step before the table is searched: one opening bracket goes first,
// then a form ending in "ff." is shortened, then case and italics codes are removed. "(\@Cf." thus
// ends as "cf.".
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

const std::array<const char*, 3> kElisionForms = {" th\u2019 ", " thro\u2019 ", "-o\u2019-"};
const std::array<const char*, 4> kInnerSeparators = {"-", "\u2026", "_", "/"};
constexpr QStringView kLeadingPunctuation = u"!:;,.?%";
const std::array<const char*, 14> kAcceptedWords = {"i.e",  "d.i", "k.t.l", "q.d",    "s.v", "s.c", "e.g",
                                                    "++++", "=",   "==>",   "\u00B1", "+",   "*",   "/"};

bool HasOtherCharacter(const QString& text) {
  return (GetTokenType(text) & chOther) != 0 && !text.isEmpty();
}

bool IsTokenEnd(QChar ch) {
  return ch == QLatin1Char(' ') || ch == QLatin1Char('\r') || ch == QLatin1Char('\n') || ch == QChar(0x200B);
}

}  // namespace

// Overwrites with blanks instead of deleting, so every position in the result matches the original
// line. In "ab !!cd ef" the four characters "!!cd" become four blanks; anything before the "!!" in
// the same word stays.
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

// The order of the tests matters, as the first one that applies decides. An empty token has no
// other characters and passes at once, which keeps the access to token[0] below valid. Leading
// punctuation refuses a token before any later rule can accept it, so "..." fails in spite of the
// rule for repeated characters.
bool IsValidToken(const QString& token, const QString& line) {
  if (!HasOtherCharacter(token)) return true;
  if (kLeadingPunctuation.contains(token[0])) return false;
  for (const QString& word : {QStringLiteral("EXPLORER"), QStringLiteral("DOCUMENT")}) {
    const int at = PosText(word, line);
    // Positions count from 1 here. The first place the token occurs in the line must lie after the
    // keyword.
    if (at > 0 && line.indexOf(token) + 1 > at) return true;
  }
  const uint8_t type = GetTokenType(token);
  // The type must equal the pair of flags exactly: "12:3" passes, while a token that also holds a
  // lower-case letter goes on to the later rules.
  if (type == (chNumber | chOther) || type == (chUpper | chOther)) return true;
  if (IsDocumentFlowControl(token) || IsGoTo(token)) return true;
  if (const qsizetype dot = token.indexOf(QLatin1Char('.')); dot >= 0) {
    // "XIV.12" becomes "XIV 12", so that the two halves can be tested as separate tokens. Only the
    // first period is replaced.
    QString spaced = token;
    spaced[dot] = QLatin1Char(' ');
    if (IsRomanNumeral(Token(spaced, 1)) && IsNumeric(Token(spaced, 2))) return true;
  }
  for (const char* entry : kInnerSeparators) {
    const QString separator = QString::fromUtf8(entry);
    const qsizetype at = token.indexOf(separator, 1);  // 0-based; position p = at + 1 > 1
    // The separator may not end the token: "well-known" has it at index 4 and 5 <= 9 holds, but
    // for "well-" 5 <= 4 fails. Once one is found inside, the answer is final: a "#" after the
    // first character refuses the token, and the rules below are not reached.
    if (at >= 1 && at + 1 <= token.size() - separator.size()) return token.indexOf(QLatin1Char('#'), 1) < 0;
  }
  const qsizetype quote = token.indexOf(QChar(0x2019));
  if (quote >= 0) {
    const QString before = token.left(quote);
    const QString after = token.mid(quote + 1);
    if (!HasOtherCharacter(before) && !HasOtherCharacter(after)) return true;
  }
  if (token.size() > 2 && token.count(token[0]) == token.size()) return true;
  for (const char* entry : kAcceptedWords) {
    if (token == QString::fromUtf8(entry)) return true;
  }
  if (IsWebSite(token)) return true;
  return token.startsWith(QLatin1Char('_')) || token.contains(QStringLiteral("->")) ||
         IsJournalReference(token) || token.startsWith(QStringLiteral("#/"));
}

bool IsJournalReference(const QString& token) {
  // The colon can be neither the first nor the last character, and a digit on one side is enough:
  // "v:7" passes, "12:" does not.
  for (qsizetype i = 1; i + 1 < token.size(); ++i) {
    if (token[i] == QLatin1Char(':') && (IsNumber(token[i - 1]) || IsNumber(token[i + 1]))) return true;
  }
  return false;
}

bool Edit_ProcessClosingSingleQuote(const QString& text, int position) {
  if (IsNumber(Character(text, position - 1))) return false;
  const QChar next = Character(text, position + 1);
  if (IsAlpha(next) || IsNumber(next)) return false;
  for (const char* entry : kElisionForms) {
    const QString form = QString::fromUtf8(entry);
    // The apostrophe is the second-last character of each form, which fixes where the form would
    // begin. In "in th’ end" it is at 6, so " th’ " with its 5 characters starts at 6 - 5 + 2 = 3
    // and matches.
    const int from = position - static_cast<int>(form.size()) + 2;  // 1-based
    if (from < 1) continue;
    QString piece = text.mid(from - 1, form.size());
    // Padding lets a form that ends in a blank match at the very end of the text as well.
    piece = piece.leftJustified(form.size(), QLatin1Char(' '));
    if (piece == form) return false;
  }
  return true;
}

// Finds a period that is followed by a lower-case word, or the pair ",.", and returns its token's
// position, or -1. A period before a closing quote is dropped first, so “Go.” he said is not
// reported. Tokens are counted in the copy but looked up in the original text, which relies on
// both having the same tokens.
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
    // In "He came. then left" the third token triggers this, `tokens` becomes "came. then", and
    // the position is that of "came.".
    if (periodSeen && IsLower(token[0]) && (token.size() > 2 || IsLower(token))) {
      tokens = previous + QLatin1Char(' ') + token;
      return TokenPos(text, n - 1);
    }
    // Tokens of two characters, such as the initial "A.", don't count as ending a sentence, nor do
    // abbreviations or tokens beginning with a digit.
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
    // A run is judged when the character before it is reached. Three or five hyphens are reported;
    // two or four are not.
    if (run >= 3 && run % 2 == 1) return true;
    run = 0;
  }
  return false;  // a run that begins the line is not judged
}

// True means the letter is accepted. Refused are K and W, and also J at user level 1, unless the
// word "Kalend" begins at this position or the token around it holds "!!".
bool IsLatinCharacter(const QString& text, int position) {
  const QChar c = Character(text, position);
  if (!IsAlpha(c)) return true;
  const char16_t u = c.unicode();
  bool refused = u == u'K' || u == u'k' || u == u'W' || u == u'w';
  if (Userlevel(1) && (u == u'J' || u == u'j')) refused = true;
  if (!refused) return true;
  if (text.mid(position - 1, 6) == QStringLiteral("Kalend")) return true;
  if (!text.contains(QStringLiteral("!!"))) return false;
  // The mark may stand on either side of the letter, so the token is searched back to its start
  // and then forward to its end.
  for (int p = position - 1; p >= 1 && !IsTokenEnd(Character(text, p)); --p) {
    if (text.mid(p - 1, 2) == QStringLiteral("!!")) return true;
  }
  for (int p = position + 1; p <= text.size() - 1 && !IsTokenEnd(Character(text, p)); ++p) {
    if (text.mid(p - 1, 2) == QStringLiteral("!!")) return true;
  }
  return false;
}

bool IsNonAlphaCharacter(QChar ch) {
  return !IsAlpha(ch);
}
