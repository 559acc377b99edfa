#pragma once
// The property checks of the fuzz targets. Under the fuzzer a failed check
// aborts, so that libFuzzer keeps the input that broke it. The seed tests
// install a reporter instead (tests/support/FuzzChecks.h): a failed check
// then fails the running test, naming where it failed, and the rest of the
// test executable runs on.

#include <cstdlib>
#include <source_location>

namespace FuzzCheck {

// Told of each failed check; it may throw to end the target's run.
using TReporter = void (*)(const std::source_location& where);

inline TReporter& Reporter() {
  static TReporter reporter = nullptr;
  return reporter;
}

inline void Require(bool condition, const std::source_location where = std::source_location::current()) {
  if (condition) return;
  if (Reporter() != nullptr) {
    Reporter()(where);
    return;
  }
  std::abort();
}

}  // namespace FuzzCheck
