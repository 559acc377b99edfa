#pragma once
// The small rules by which note text is judged token by token: words the
// author marked to be skipped, runs of hyphens, a period standing where a
// comma belongs, web addresses, and the letters a Latin run may hold. Plain
// functions without state; the note checker, the notes module builder and
// the tokenizer share them. Positions count from 1.

#include <QChar>
#include <QString>

// A copy of the line in which every skip token (a word that begins with
// "!!") is blanked from its "!!" up to, not including, the next blank. The
// length is unchanged, so positions stay valid.
QString Edit_SkipTokens(const QString& line);

// True when the text contains "www" or "http:" (case matters).
bool IsWebSite(const QString& text);

// True when a token that holds punctuation may stand in the text: links to
// documents, abbreviations, references such as "iv.12" or "Ps.23:1", words
// joined by "-", "…", "_" or "/", elisions with a right single quote,
// runs of one character and a few fixed forms. A token without punctuation
// is always valid; one that begins with "!:;,.?%" never is. `line` is the
// paragraph the token comes from.
bool IsValidToken(const QString& token, const QString& line);

// True when the token holds a ":" that is neither its first nor its last
// character and has a digit directly before or after it.
bool IsJournalReference(const QString& token);

// True when the right single quote at the 1-based position closes a
// quotation; False when it is an apostrophe: after a digit, before a letter
// or digit, or in the elisions " th’ ", " thro’ " and "-o’-".
bool Edit_ProcessClosingSingleQuote(const QString& text, int position);

// The position (in text) of a period used where a comma belongs, or -1;
// tokens receives the offending token, or the two tokens with a blank
// between them.
int Edit_CheckForPeriodsForCommas(const QString& text, QString& tokens);

// True when the line holds a run of three or more hyphens of odd length
// that does not begin the line; False for a line without "-" or with "!!".
bool Edit_FormCheckHyphens(const QString& line);

// True when the character at the 1-based position may stand in a Latin run:
// any non-letter, and any letter but K, W (and J at the developer level),
// which pass only in "Kalend..." or inside a token marked with "!!".
bool IsLatinCharacter(const QString& text, int position);

// True when the character is not a letter.
bool IsNonAlphaCharacter(QChar ch);
