#pragma once
// Word replacement lists: a module's Replace.Lst and the program-wide
// spelling list, applied word by word while a verse is built and while a
// module is compiled. (The markup replacement table joins this unit.)

#include <QString>

#include "core/QelTypes.h"

// The replacement of the word when the list has it (binary search over the
// sorted texts to find, StringCompare order), else the word itself. An empty
// replacement keeps the word. With `mark`, and when the list's first text to
// find is "*", a replaced word gets "*" appended. A list that is not loaded
// changes nothing.
QString ReplaceWord(const QString& word, bool mark, const TReplaceList& list);
