#pragma once
// The seed tests' side of the fuzz targets' checks (fuzz/FuzzCheck.h). While
// a FailedFuzzChecksFailTheTest lives, a failed check fails the running test
// at the check's own line and ends the target's run with an exception that
// GoogleTest catches: one test fails, the executable runs on.

#include <gtest/gtest.h>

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
  static void Report(const FuzzCheck::TWhere& where) {
    ADD_FAILURE_AT(where.file, where.line) << "fuzz check failed in " << where.function;
    throw FuzzCheckFailed{};
  }
  FuzzCheck::TReporter previous_;
};

}  // namespace TestSupport
