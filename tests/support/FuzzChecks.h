#pragma once
// The seed tests' side of the fuzz targets' checks (fuzz/FuzzCheck.h). While
// a FailedFuzzChecksFailTheTest lives, a failed check fails the running test
// at the check's own line and ends the target's run with an exception that
// GoogleTest catches: one test fails, the executable runs on.

#include <gtest/gtest.h>

#include <source_location>

#include "fuzz/FuzzCheck.h"

namespace TestSupport {

// What ends a target's run at a failed check.
struct FuzzCheckFailed {};

class FailedFuzzChecksFailTheTest {
 public:
  FailedFuzzChecksFailTheTest() : previous_(FuzzCheck::Reporter()) { FuzzCheck::Reporter() = &Report; }
  ~FailedFuzzChecksFailTheTest() { FuzzCheck::Reporter() = previous_; }
  FailedFuzzChecksFailTheTest(const FailedFuzzChecksFailTheTest&) = delete;
  FailedFuzzChecksFailTheTest& operator=(const FailedFuzzChecksFailTheTest&) = delete;

 private:
  static void Report(const std::source_location& where) {
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
        << "fuzz check failed in " << where.function_name();
    throw FuzzCheckFailed{};
  }
  FuzzCheck::TReporter previous_;
};

}  // namespace TestSupport
