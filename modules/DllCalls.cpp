/*
 * Replaces a single word by finding it in a sorted list and taking the text at the same position
 * of a second list.
 */
#include "modules/DllCalls.h"

#include "core/StrngLst.h"

QString ReplaceWord(const QString& word, bool mark, const TReplaceList& list) {
  if (!list.loaded || list.find.isEmpty()) return word;
  qsizetype low = 0;
  qsizetype high = list.find.size() - 1;
  // The halving stops at two neighbours, since their middle is low again; both are then compared
  // for equality.
  while (high - low > 1) {
    const qsizetype middle = (low + high) / 2;
    if (StringCompare(word, list.find[middle]) < 0)
      high = middle;
    else
      low = middle;
  }
  qsizetype found = -1;
  if (word == list.find[low])
    found = low;
  else if (low + 1 < list.find.size() && word == list.find[low + 1])
    found = low + 1;
  if (found < 0 || found >= list.replace.size() || list.replace[found].isEmpty()) return word;
  QString result = list.replace[found];
  if (mark && list.find.first() == QLatin1String("*")) result += QLatin1Char('*');
  return result;
}
