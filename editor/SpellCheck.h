#pragma once
// The walk of the spell check over a text: word by word it stops at each
// word that no word list knows and at each word written twice in a row,
// gathers and orders the suggestions, and applies what the user chose. The
// spell check dialog shows the text and the suggestions and calls in here.
//
// Words are looked up by language: English in the system list, Greek,
// Hebrew and Latin (inside "\~", "\^" and "\;" runs) in their own lists; a
// word in the user list or in the words skipped in this check is known in
// any language. A misspelt word that a replacement pair names is corrected
// at once. Lines count from 0, positions in a line from 0. GUI thread only
// (the loaded word lists).

#include <QString>
#include <QStringList>
#include <cstdint>

// The line as the walk reads it: straight double quotes become U+0001 (so
// that no quoted group forms one token) and "-", "\u2014", "\u2026", "/" and "_"
// blanks. The length is kept.
QString PrepareLine(const QString& line);
// The number of letters in the text.
int AlphaCount(const QString& text);
// No ASCII digit, a lower-case first character and an upper-case one later
// ('tHe'): a scanning error, reported even when the word is known.
bool IsMixedCaseScanningError(const QString& word);
// A number once "/", ".", ":" and "," are read as "0".
bool IsValidNumber(const QString& word);
// No lower-case character.
bool IsWordAllCapitalLetters(const QString& word);
// The word without ":" and without a leading "-".
QString FormatHebrewWord(const QString& word);
// The language after a word's marks (0 English, 1 Greek, 2 Hebrew, 3
// Latin): opening marks "\^", "\~" and "\;" select Hebrew, Greek and Latin
// (the last found wins), closing marks return to English; no mark keeps
// the current language.
uint8_t SetLanguage(const QString& text, bool opening, uint8_t current);
// Keeps the candidates within 4 characters of the word's length, best score
// first (ScoreWord), at most a page of them and none scoring worse than the
// best by more than 300.
void SortPossiblesByScore(const QString& word, QStringList& candidates, int pageSize);

class TSpellWalk {
 public:
  enum class TStop { End, Unknown, Repeated };
  struct TFinding {
    TStop stop = TStop::End;
    int line = 0;
    int position = 0;  // where the token stands in its line
    int length = 0;    // the token's length
    QString word;      // lower case, marks stripped
    QStringList candidates;
    // For a repeated word: the first occurrence.
    int firstLine = 0;
    int firstPosition = 0;
  };

  TSpellWalk(const QStringList& lines, bool ignoreNumbersAndAddresses, int pageSize);
  // The dialog's box may change between two words.
  void SetIgnoreNumbers(bool on) { ignoreNumbers_ = on; }

  // Walks on from the current place to the next stop.
  TFinding Next();

  const QStringList& Lines() const { return lines_; }
  // The user edited the text: the walk starts again at the first token of
  // the current line.
  void SetLines(const QStringList& lines);

  // Replaces the current word (keeping a leading capital, or all capitals)
  // and records the pair as an automatic replacement. False for "o".
  bool ReplaceWord(const QString& newWord);
  // The current word is known from now on: skipped for this check, or added
  // to the user's word list.
  void SkipWord();
  void AddWord();
  // Of a repeated word, the first or the second occurrence goes (with what
  // follows it up to the next blank).
  void DeleteRepeated(bool first);
  // The words of the system, user and skipped lists that match a pattern
  // with "?" and "*"; empty when nothing precedes the first wildcard.
  QStringList LookUp(const QString& pattern) const;

  bool UserDictionaryChanged() const { return userChanged_; }

 private:
  bool IsKnown(const QString& word, uint8_t language) const;
  bool IsSkipped(const QString& word, const QString& unlowered) const;
  void DeleteAt(int line, int position, int length);

  QStringList lines_;
  bool ignoreNumbers_;
  const int pageSize_;
  int lineIndex_ = 0;
  int tokenIndex_ = 0;
  QString current_;
  QString previousToken_;
  int previousLine_ = 0;
  int previousPosition_ = 0;
  uint8_t savedLanguage_ = 0;
  TFinding finding_;
  QStringList skipWords_;
  QStringList skipCodes_;
  bool userChanged_ = false;
  bool started_ = false;
};
