#pragma once
// Greek and Hebrew: the program's own transliterations of them in module
// text and their Unicode forms, and the character tests that decide where a
// Greek or Hebrew run ends.
//
// Module texts and notes write Greek and Hebrew in plain ASCII letters and
// signs between the markers "\~" (Greek) and "\^" (Hebrew). In the Hebrew
// transliteration the capitals K, M, N, P, U are the final forms of kaf,
// mem, nun, pe and tsadi, A to H and W to Z are vowel points, s and v sin
// and shin.

#include <QChar>
#include <QString>
#include <QStringList>

// ---- Code tables ----------------------------------------------------------

// One character through the Greek table (codes 39..124; characters the
// table does not list stay themselves).
QChar FromQelGreekToUnicode(QChar ch);
// Every character of the text through the Greek table.
QString FromQelGreekToUnicode(const QString& text);
QChar FromQelHebrewToUnicode(QChar ch);
QString FromQelHebrewToUnicode(const QString& text);

// ---- Runs -----------------------------------------------------------------
// The text is scanned from its last character to its first; `state` comes
// in as the state after the text (normally False) and goes out as the state
// before it. Inside a run every character goes through the table, except
// the characters of formatting codes; U+2018 and U+2019 become U+0060 and
// U+00B4 in Greek runs. The markers stay in the text. A Hebrew run never
// touches the word before it: a blank goes in front of its opening marker
// unless one is there.
QString ConvertQELGreekToUnicode(const QString& text, bool& state);
QString ConvertQELHebrewToUnicode(const QString& text, bool& state);
// Greek runs, then Hebrew runs, each with a fresh state.
QString ConvertQELGreekHebrewToUnicode(const QString& text);
// All Greek runs of all lines, then all Hebrew runs; a run left open at the
// end of a line carries into the next line.
void ConvertQELGreekHebrewToUnicode(QStringList& lines);

// Unicode Greek back to the transliteration: a character that the Greek
// table gives becomes the lowest code that gives it (U+00B4 becomes "'").
// U+0060 and U+00B4 do not turn back into U+2018 and U+2019; characters the
// table never gives stay.
QString ConvertUnicodeToQelGreek(const QString& text);

// Accents and vowel points out of runs. The text is scanned from its first
// character; `state` comes in as the state before the text and goes out as
// the state after it. The markers stay; inside a run every Greek accent sign
// (Hebrew vowel letter) is deleted.
QString RemoveGreekAccents(const QString& text, bool& state);
QString RemoveHebrewVowels(const QString& text, bool& state);
// Every line but the batch separators ("$$$" lines) loses its Hebrew vowels,
// one state across the lines. A Hebrew run still open at a batch separator
// is reported ("Unmatched Hebrew Marker **BEFORE**: " + the separator line,
// SignalContinue) and closed there.
void RemoveHebrewVowels(QStringList& lines);

// ---- Character sets ----------------------------------------------------------
bool IsGreekAccent(QChar ch);  // ) > ( < / ^ ' ’ \ ` ‘ = |
bool IsGreekLetter(QChar ch);  // A..Z and a..z but J and j
bool IsHebrewConsonant(QChar ch);
bool IsHebrewVowel(QChar ch);  // A..H and W..Z
bool IsHebrewGuttural(QChar ch);
bool IsUnicodeGreek(QChar ch);  // U+0374..U+03E1
// True for the Hebrew block's letters, points and marks (U+0591..U+05F4) and
// the two shin forms U+FB2A and U+FB2B.
bool IsUnicodeHebrew(QChar ch);
bool IsUnicodeHebrewEx(QChar ch);  // IsUnicodeHebrew, "?" or "@"
bool IsUnicodeHebrewVowelPoint(QChar ch);

// True when the character ends the word before it: a non-letter other than
// U+2019.
bool IsLastLetter(QChar ch);
// True when a is "\" and b the marker (the run closes here); else False when
// a is a letter; else True when b is not a letter.
bool OnlyOneLetter(QChar a, QChar b, QChar marker);

// Whether a character may stand in a Greek (Hebrew) run. `second` and
// `third` are the neighbours the caller passes: the checks of the notes
// module builder pass the next and then the previous character for Greek,
// the previous and then the next for Hebrew. A medial sigma ending a word
// and a final sigma inside one are not Greek; likewise the Hebrew non-final
// and final forms in the wrong place.
bool IsGreekCharacter(QChar ch, QChar second, QChar third);
bool IsHebrewCharacter(QChar ch, QChar second, QChar third);
