#include "core/StrngLst.h"

#include <algorithm>

#include "core/UniCode.h"

int StringCompare(const QString& a, const QString& b) {
  const qsizetype length = std::max(a.size(), b.size());
  for (qsizetype i = 0; i < length; ++i) {
    const int ca = i < a.size() ? a[i].unicode() : 0;
    const int cb = i < b.size() ? b[i].unicode() : 0;
    if (ca != cb) return ca - cb;
  }
  return 0;
}

int StringCompareText(const QString& a, const QString& b) { return StringCompare(ToUpper(a), ToUpper(b)); }
