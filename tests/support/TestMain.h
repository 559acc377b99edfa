#pragma once
// What every test executable does after its application object exists:
// GoogleTest's flags, a line naming the shuffled order's seed (so that a
// failure that depends on the order can be repeated), then every test.

#include <gtest/gtest.h>

#include <cstdio>

namespace TestSupport {

class ShuffleSeedReport : public ::testing::EmptyTestEventListener {
  void OnTestIterationStart(const ::testing::UnitTest& unitTest, int) override {
    if (!GTEST_FLAG_GET(shuffle)) return;
    std::printf("Shuffled with seed %d; the same order: --gtest_shuffle --gtest_random_seed=%d\n",
                unitTest.random_seed(), unitTest.random_seed());
    std::fflush(stdout);
  }
};

inline int RunAllTests(int& argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new ShuffleSeedReport);
  return RUN_ALL_TESTS();
}

}  // namespace TestSupport
