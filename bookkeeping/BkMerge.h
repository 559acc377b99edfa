#pragma once
// Consolidation of a fiscal year: the monthly book files, statement files
// and travel logs from the first month of the fiscal year up to the chosen
// month are joined into one file of each kind under the chosen month's
// name; the other months' files and the month's bank downloads go to the
// recycle bin. Nothing changes on disk until every kind has been merged,
// and nothing at all when two monthly files of one kind begin with the
// same line (a copy of a month already merged).
//
// Also the small line-list routines the roll-forward and the
// reconciliation share. Headless (QtCore only); GUI thread, needs a live
// BooksCtl.

#include <QString>
#include <QStringList>

// Merges the fiscal year up to the chosen month. False, with message 69
// naming the two files and nothing changed, when a month repeats a file
// already merged.
bool MergeBooks();

// When a line contains `marker`: deletes every line up to and including
// the first such line and returns that line's first token; else returns
// an empty text and deletes nothing. Then removes the "*** Error " lines.
QString PurgeEntries(QStringList& lines, const QString& marker);
// The first line that is no comment gets the date: a first token of
// digits is completed on the left from the date's leading characters;
// any other line gets the date and a blank in front.
void AddDateToFirstEntry(QStringList& lines, const QString& date);
// A file whose first line is no comment gets "*", "* " + its name without
// folder and "*" in front.
void AddHeader(QStringList& lines, const QString& fileName);
// The next file begins with the same line as the lines merged so far.
bool CheckForDuplicateFiles(const QStringList& merged, const QStringList& next);
// The account codes' first three characters of the client's files
// `prefix` + "*.*" (valid codes only), added to `majorCodes` once each.
void GetFilesForPrefix(const QString& prefix, QStringList& majorCodes);
// A line marking the start or end of an imported bank block.
bool IsInternetHeader(const QString& line);
