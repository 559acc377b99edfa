/*
 * Walks through lines of text token by token and stops at repeated or unknown words, with
 * suggestions for the latter. Next reads a masked copy of the line in which characters keep their
 * places, so a finding's position also holds in the real line; it strips marks, follows the
 * language and looks the word up in the shared SpellLists and the walk's own skipped words.
 * ReplaceWord, SkipWord, AddWord and DeleteRepeated act on the latest finding, so they belong
 * between one call of Next and the following one.
 */
#include "editor/SpellCheck.h"

#include <algorithm>

#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/UniCode.h"
#include "editor/EditCheck.h"
#include "editor/EditTokenRules.h"
#include "editor/Spell.h"
#include "modules/BibleDat.h"

namespace {

// Stands in for a double quote in prepared lines, since Token reads a quoted phrase as one item;
// Unmarked turns it back.
constexpr QChar kQuoteMark{u'\u0001'};
constexpr QChar kApostrophe{u'\u2019'};

bool ContainsDigit(const QString& text) {
  return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return IsNumber(c); });
}

// The token as a word: quotes made plain, marks stripped off (kept in
// leading and trailing).
QString Unmarked(const QString& token, QString& leading, QString& trailing) {
  QString word = token;
  word.replace(kQuoteMark, QLatin1Char('"'));
  for (QChar quote : {QChar(0x2018), QChar(0x201C), QChar(0x201D)}) word.replace(quote, kApostrophe);
  word.replace(QChar(0x2014), QLatin1Char('-'));
  word.replace(QLatin1Char('#'), QLatin1Char('-'));
  leading.clear();
  trailing.clear();
  if (CheckHooks().stripper) {
    (void)CheckHooks().stripper(word, leading, trailing, QLatin1Char('{'), QLatin1Char('}'));
  } else {
    // Without a stripper the word runs from the first to the last letter or digit: '(lord),' gives
    // '(', 'lord' and '),'. A token of marks alone ends up whole in leading and leaves an empty
    // word, which Next passes over.
    qsizetype front = 0;
    while (front < word.size() && !IsAlpha(word[front]) && !IsNumber(word[front])) ++front;
    qsizetype back = word.size();
    while (back > front && !IsAlpha(word[back - 1]) && !IsNumber(word[back - 1])) --back;
    leading = word.left(front);
    trailing = word.mid(back);
    word = word.mid(front, back - front);
  }
  return word;
}

}  // namespace

// Exchanges characters one for one, so an index in the prepared line is the same index in the
// original. 'well-known' becomes two tokens.
QString PrepareLine(const QString& line) {
  QString text = line;
  for (QChar& c : text) {
    if (c == u'"') {
      c = kQuoteMark;
    } else if (c == u'-' || c == QChar(0x2014) || c == QChar(0x2026) || c == u'/' || c == u'_') {
      c = u' ';
    }
  }
  return text;
}

int AlphaCount(const QString& text) {
  return static_cast<int>(std::count_if(text.cbegin(), text.cend(), [](QChar c) { return IsAlpha(c); }));
}

bool IsMixedCaseScanningError(const QString& word) {
  if (word.isEmpty() || ContainsDigit(word) || !IsLower(word[0])) return false;
  return std::any_of(word.cbegin(), word.cend(), [](QChar c) { return IsUpper(c); });
}

bool IsValidNumber(const QString& word) {
  QString text = word;
  for (QChar& c : text) {
    if (c == u'/' || c == u'.' || c == u':' || c == u',') c = u'0';
  }
  return IsNumber(text);
}

bool IsWordAllCapitalLetters(const QString& word) {
  return std::none_of(word.cbegin(), word.cend(), [](QChar c) { return IsLower(c); });
}

QString FormatHebrewWord(const QString& word) {
  QString text = word;
  text.remove(QLatin1Char(':'));
  if (text.startsWith(QLatin1Char('-'))) text.remove(0, 1);
  return text;
}

// The same marks open and close a passage, so the opening flag decides: Next passes the marks
// before a word with true and those after it with false, where a language mark returns to 0. The
// numbers are the cases of IsKnown.
uint8_t SetLanguage(const QString& text, bool opening, uint8_t current) {
  const bool hebrew = text.contains(QStringLiteral("\\^"));
  const bool greek = text.contains(QStringLiteral("\\~"));
  const bool latin = text.contains(QStringLiteral("\\;"));
  if (!opening) return hebrew || greek || latin ? 0 : current;
  uint8_t language = current;
  if (hebrew) language = 2;
  if (greek) language = 1;
  if (latin) language = 3;
  return language;
}

void SortPossiblesByScore(const QString& word, QStringList& candidates, int pageSize) {
  for (qsizetype i = candidates.size() - 1; i >= 0; --i) {
    if (std::abs(candidates[i].size() - word.size()) > 4) {
      candidates.removeAt(i);
    } else {
      candidates[i].prepend(ScoreWord(word, candidates[i]));
    }
  }
  candidates.sort();
  if (candidates.size() > pageSize) candidates.resize(pageSize);
  if (candidates.size() > 1) {
    // Keeps what lies within 300 of the best score: with 03600 in front, 03900 stays and 04225
    // goes. The list is in ascending order, so removal from the end is enough.
    const int limit = candidates.first().left(5).toInt() + 300;
    while (candidates.size() > 1 && candidates.last().left(5).toInt() > limit) candidates.removeLast();
  }
  for (QString& candidate : candidates) candidate.remove(0, 5);
}

TSpellWalk::TSpellWalk(const QStringList& lines, bool ignoreNumbersAndAddresses, int pageSize)
    : lines_(lines), ignoreNumbers_(ignoreNumbersAndAddresses), pageSize_(pageSize) {}

void TSpellWalk::SetLines(const QStringList& lines) {
  lines_ = lines;
  tokenIndex_ = 0;
}

bool TSpellWalk::IsKnown(const QString& word, uint8_t language) const {
  const TSpellLists& lists = SpellLists();
  bool found = true;
  switch (language) {
    case 0:
      found = FindWord(word, lists.systemWords) >= 0;
      break;
    case 1:
      found = FindWord(word, lists.greek) >= 0;
      break;
    // Four spellings are accepted: as written, with s and v exchanged, and both of these reversed;
    // 'sb' is tried as sb, vb, bs and bv.
    case 2: {
      const QString hebrew = FormatHebrewWord(word);
      QString swapped = hebrew;
      for (QChar& c : swapped) c = c == u's' ? u'v' : c == u'v' ? u's' : c;
      QString reversed = hebrew;
      std::reverse(reversed.begin(), reversed.end());
      QString reversedSwapped = swapped;
      std::reverse(reversedSwapped.begin(), reversedSwapped.end());
      const QString forms[] = {hebrew, swapped, reversed, reversedSwapped};
      found = std::any_of(std::begin(forms), std::end(forms),
                          [&](const QString& form) { return FindWord(form, lists.hebrew) >= 0; });
      break;
    }
    case 3:
      found = FindWord(word, lists.latin) >= 0;
      break;
    default:
      break;
  }
  return found || FindWord(word, lists.userWords) >= 0 || FindWord(word, skipWords_) >= 0;
}

bool TSpellWalk::IsSkipped(const QString& word, const QString& unlowered) const {
  // Comes first so that no later rule can excuse a mixed-case word.
  if (IsMixedCaseScanningError(unlowered)) return false;
  if (ignoreNumbers_ &&
      (ContainsDigit(word) || word.contains(QStringLiteral("!!")) || IsWebSite(word) || word.contains(u'/') ||
       word.contains(u'\\') || (IsWordAllCapitalLetters(unlowered) && unlowered.size() > 1)))
    return true;
  if (IsValidNumber(word)) return true;
  return BookAbrToBookName(unlowered) != unlowered;
}

TSpellWalk::TFinding TSpellWalk::Next() {
  uint8_t language = savedLanguage_;
  if (lineIndex_ < lines_.size())
    current_ = PrepareLine(lines_[lineIndex_]).replace(QStringLiteral("\\^-"), QStringLiteral("\\^ "));
  while (lineIndex_ < lines_.size()) {
    ++tokenIndex_;
    const QString token = Token(current_, tokenIndex_);
    if (token.startsWith(QStringLiteral("!!"))) continue;
    if (token.isEmpty()) {
      tokenIndex_ = 0;
      if (++lineIndex_ >= lines_.size()) break;
      current_ = PrepareLine(lines_[lineIndex_]);
      continue;
    }
    const int position = TokenPos(current_, tokenIndex_) - 1;
    // previousToken_ outlasts a line end, so a word closing one line and opening the next is
    // found. The tokens must be equal in case and hold letters alone: 'the, the' doesn't count.
    if (token == previousToken_ && AlphaCount(token) == token.size()) {
      finding_ = TFinding();
      finding_.stop = TStop::Repeated;
      finding_.line = lineIndex_;
      finding_.position = position;
      finding_.length = static_cast<int>(token.size());
      finding_.word = token;
      finding_.firstLine = previousLine_;
      finding_.firstPosition = previousPosition_;
      // Cleared so that the third word of 'the the the' doesn't stop the walk again.
      previousToken_.clear();
      return finding_;
    }
    previousToken_ = token;
    previousLine_ = lineIndex_;
    previousPosition_ = position;
    QString leading;
    QString trailing;
    QString unlowered = Unmarked(token, leading, trailing);
    language = SetLanguage(leading, true, language);
    savedLanguage_ = language;
    // Drops a one-letter opening such as the l’ of 'l’homme', and below a closing ’s, so that
    // 'lord’s' is looked up as 'lord'.
    if (unlowered.size() >= 3 && unlowered[1] == kApostrophe) unlowered.remove(0, 2);
    if (unlowered.size() >= 2 && unlowered[unlowered.size() - 2] == kApostrophe &&
        (unlowered.endsWith(u's') || unlowered.endsWith(u'S')))
      unlowered.chop(2);
    const QString word = ToLower(unlowered);
    if (!word.isEmpty() && !(IsKnown(word, language) && !IsMixedCaseScanningError(unlowered))) {
      finding_ = TFinding();
      finding_.line = lineIndex_;
      finding_.position = position;
      finding_.length = static_cast<int>(token.size());
      finding_.word = word;
      // ReplaceWord works on finding_, which is why that is filled in first. tokenIndex_ stays, so
      // after 'alot' becomes 'a lot' the next round examines 'lot'.
      const QString replacement = SpellingReplacement(word);
      if (!replacement.isNull() && ReplaceWord(replacement)) {
        current_ = PrepareLine(lines_[lineIndex_]);
      } else if (!IsSkipped(word, unlowered)) {
        if (language == 0) {
          const QString code = MailSoundex(word);
          const TSpellLists& lists = SpellLists();
          FindMisspelledPossibles(code, lists.systemCodes, finding_.candidates);
          FindMisspelledPossibles(code, lists.userCodes, finding_.candidates);
          FindMisspelledPossibles(code, skipCodes_, finding_.candidates);
        }
        // This path returns before the closing marks are handled below, so they are applied here.
        savedLanguage_ = SetLanguage(word + trailing, false, language);
        SortPossiblesByScore(word, finding_.candidates, pageSize_);
        finding_.stop = TStop::Unknown;
        return finding_;
      }
    }
    language = SetLanguage(word + trailing, false, language);
    savedLanguage_ = language;
  }
  finding_ = TFinding();
  return finding_;
}

bool TSpellWalk::ReplaceWord(const QString& newWord) {
  const QString& word = finding_.word;
  if (word == QLatin1String("o") || word.isEmpty() || finding_.line >= lines_.size()) return false;
  AddSpellingReplacement(word, newWord);
  QString& line = lines_[finding_.line];
  // The position is that of the token, so marks in front are passed: in '(Lord' the scan stops at
  // L.
  qsizetype at = finding_.position;
  while (at < line.size() && line[at].toLower() != word[0].toLower()) ++at;
  if (at >= line.size()) return false;
  const QString there = line.mid(at, word.size());
  QString replacement = newWord;
  // The replacement follows the case found in the text: for 'the', 'TEH' gives 'THE' and 'Teh'
  // gives 'The'.
  if (there == there.toUpper() && there != there.toLower()) {
    replacement = replacement.toUpper();
  } else if (!there.isEmpty() && IsUpper(there[0]) && !replacement.isEmpty()) {
    replacement[0] = replacement[0].toUpper();
  }
  line.replace(at, word.size(), replacement);
  return true;
}

void TSpellWalk::SkipWord() {
  ::AddWord(finding_.word, skipWords_, skipCodes_);
}

void TSpellWalk::AddWord() {
  ::AddWord(finding_.word, SpellLists().userWords, SpellLists().userCodes);
  userChanged_ = true;
}

void TSpellWalk::DeleteAt(int line, int position, int length) {
  if (line >= lines_.size()) return;
  QString& text = lines_[line];
  qsizetype end = std::min<qsizetype>(position + length, text.size());
  while (end < text.size() && text[end] != u' ') ++end;
  text.remove(position, end - position);
}

void TSpellWalk::DeleteRepeated(bool first) {
  if (finding_.stop != TStop::Repeated) return;
  if (first) {
    DeleteAt(finding_.firstLine, finding_.firstPosition, finding_.length);
    // The second occurrence moved back on a shared line: the walk goes on
    // from the token that now stands where the first one stood.
    if (finding_.firstLine == finding_.line) --tokenIndex_;
  } else {
    DeleteAt(finding_.line, finding_.position, finding_.length);
    // Next advances before it reads: in 'the the lord' the index goes from 2 to 1 and then back to
    // 2, where 'lord' now stands.
    --tokenIndex_;
  }
  if (lineIndex_ < lines_.size()) current_ = PrepareLine(lines_[lineIndex_]);
  // Marks the finding as dealt with, so a second call does nothing.
  finding_.stop = TStop::End;
}

QStringList TSpellWalk::LookUp(const QString& pattern) const {
  const QString lower = ToLower(Trim(pattern));
  // The search starts from the characters before the first wildcard, so a pattern without them
  // finds nothing.
  qsizetype prefix = 0;
  while (prefix < lower.size() && lower[prefix] != u'*' && lower[prefix] != u'?') ++prefix;
  QStringList found;
  if (prefix == 0) return found;
  const TSpellLists& lists = SpellLists();
  for (const QStringList* words : {&lists.systemWords, &lists.userWords, &skipWords_})
    FindLookupPossibles(lower, static_cast<int>(prefix), *words, found);
  found.sort();
  found.removeDuplicates();
  return found;
}
