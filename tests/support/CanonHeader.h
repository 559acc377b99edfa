#pragma once
// A module header that follows one of the built-in canons, with the book,
// chapter and verse counts of that canon. Header-only; users link qel_modules.

#include "modules/BibleDat.h"

namespace TestSupport {

inline TDBControl CanonHeader(int32_t moduleCode) {
  const TCanon& canon = *CanonOfModuleCode(moduleCode);
  TDBControl header;
  header.SetModuleCode(static_cast<uint8_t>(moduleCode));
  header.SetTotalBooks(static_cast<int32_t>(canon.rows.size()));
  header.SetTotalChapters(canon.totalChapters);
  header.SetNumberOfVerses(canon.totalVerses);
  return header;
}

}  // namespace TestSupport
