#pragma once
// The property checks of the fuzz targets. Under the fuzzer a failed check
// aborts, so that libFuzzer keeps the input that broke it. The seed tests
// install a reporter instead (tests/support/FuzzChecks.h): a failed check
// then fails the running test, naming where it failed, and the rest of the
// test executable runs on.

#include <cstdlib>

namespace FuzzCheck {

// Where a check stands. Not std::source_location: the fuzz build's clang
// cannot compile the one of the standard library the tests build with;
// both compilers give the builtins Require takes it from.
struct TWhere {
  const char* file;
  int line;
  const char* function;
};

// Told of each failed check; it may throw to end the target's run.
using TReporter = void (*)(const TWhere& where);

inline TReporter& Reporter() {
  static TReporter reporter = nullptr;
  return reporter;
}

inline void Require(bool condition, const char* file = __builtin_FILE(), int line = __builtin_LINE(),
                    const char* function = __builtin_FUNCTION()) {
  if (condition) return;
  if (Reporter() != nullptr) {
    Reporter()(TWhere{file, line, function});
    return;
  }
  std::abort();
}

}  // namespace FuzzCheck
