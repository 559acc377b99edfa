#pragma once
// Book abbreviations inside hypertext links written out in full, for notes
// that are printed or written to files, where short names read badly.

#include <QString>
#include <QStringList>

// Every link of the text (a "#" after its two-character code, up to the
// next occurrence of that code) has its book abbreviations expanded; a "#"
// whose code does not occur again is left alone.
void ExpandBookAbbreviations(QStringList& lines);

// The book abbreviations of one link's text in the default Bible version's
// names; a word "/ABR" names the module of what follows and shows as
// "(ABR)". The current module selection is kept.
QString ExpandBookAbbreviations(const QString& link);
