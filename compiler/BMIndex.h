#pragma once
// "Build Dictionary Index" (tool 16): the "$Index" note of a dictionary or a
// book held as a plain note set, rebuilt from the titles of its topics, and
// a verse index of the set made from the references in those titles.
//
// A topic's title is the first line after its header, usually in bold
// ("\$Lord's Prayer\$ {Mt 6:9}"). Its index key is the title with the
// format codes, every "." and doubled blanks removed and a leading article
// moved behind the words ("Lord's Prayer, The {Mt 6:9}"). The index note
// gets one line per topic: the five-digit topic number, a blank, the key.
//
// The verse index (the set's name + "Index.Exp" in the user data folder, a
// note exchange text) lists under "$$$ " + each verse cited in braces in a
// title, then a "\=" line, one line per topic citing it:
//   key {\\See set nnnnn\\}
// GUI thread only (the tool logs to the shown SystemTools).

#include <QString>
#include <QStringList>
#include <functional>

#include "core/QelTypes.h"

// A text beginning with "The ", "A " or "An " loses that word, and ", " +
// the word goes before the blank in front of its first "{" (at its end when
// it has none). Any other text, or one that would be left with nothing in
// front of the "{", is the result as it stands.
void Reposition_The_An_A_InIndexLine(const QString& text, QString& result);

// The index key of a topic's title line.
QString DictionaryIndexKey(const QString& title);

// The verse index of the index lines (five-digit topic number, blank, key)
// of `set`: references are read in the Bible `bible` (its versification
// and book abbreviations). Every "#" is removed from the index lines that
// hold a "{". A reference that names no verse is logged (text, level 3).
QStringList CreateVerseIndex(QStringList& indexLines, const QString& set, TNotePtr bible,
                             const std::function<void(const QString&, int)>& log);

// Tool 16 on the note set named by the source path. True when its index
// note was written.
[[nodiscard]] bool BuildDictionaryIndex();

// Registers tool 16 with the tool catalogue.
void InitialBMIndex();
