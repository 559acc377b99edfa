#pragma once
// Text files as string lists, and the orderings the program sorts its lists by.

#include <QString>

// Ordinal comparison by 16-bit character codes, a missing character counting
// as 0: the difference of the first two differing characters, 0 when equal.
int StringCompare(const QString& a, const QString& b);
// StringCompare of both texts upper-cased through the program's case table.
int StringCompareText(const QString& a, const QString& b);
