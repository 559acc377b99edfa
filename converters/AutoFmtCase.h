#pragma once
// Pronoun case: some source texts capitalise every pronoun that refers to
// God ("He", "Thee", "Thy") and write the vocative as "O". Inside a
// sentence such pronouns are written in small letters, the vocative "O"
// becomes "oh" (and "Oh" at a sentence start or after an opening quotation
// mark), and a first word of a paragraph written in capitals is capitalised
// ("THE" becomes "The"). Sentence starts and quoted text keep their
// capitals; the first word of a line in a "\=" or "\-" section is left.

#include <QString>
#include <QStringList>

// Changes the lines in place.
void ConvertGodPronounsToLowerCase(QStringList& lines);

// The word in small letters with its first letter capital; a Roman numeral
// (also followed by "." or ":") and a word that the tokenizer rejects
// ("!!...") come back unchanged.
QString ConvertFirstWordInParagraph(const QString& word);

// True when the text holds ".", "!" or "?".
bool IsNewSentence(const QString& text);
