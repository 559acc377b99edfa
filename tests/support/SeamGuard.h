#pragma once
#include "platform/Seams.h"
// For tests that run the program's own start, which installs its seams for
// the life of the process: the seams installed while the guard lives are
// taken away again when it goes, so that the tests after it see the
// defaults (tests/support/TestMain.h checks that they do).

#include <algorithm>
#include <vector>

namespace TestSupport {

class ScopedSeamReset {
 public:
  ScopedSeamReset() : before_(InstalledSeams()) {}
  ~ScopedSeamReset() {
    for (const TSeam& seam : DeclaredSeams()) {
      if (std::find(before_.begin(), before_.end(), seam.name) == before_.end() && seam.installed())
        seam.reset();
    }
  }
  ScopedSeamReset(const ScopedSeamReset&) = delete;
  ScopedSeamReset& operator=(const ScopedSeamReset&) = delete;

 private:
  std::vector<QString> before_;
};

}  // namespace TestSupport
