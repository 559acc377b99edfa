#pragma once
#include "platform/Seams.h"
// What every test executable does after its application object exists:
// GoogleTest's flags, a line naming the shuffled order's seed (so that a
// failure that depends on the order can be repeated), a check that no test
// leaves a seam installed for the tests after it, then every test.

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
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

// Every test leaves the seams (platform/Seams.h) as it found them: one that
// installs a hook and keeps it would change what the tests after it see.
// The test fails, and what it left is taken away again so that only the
// test at fault fails.
class SeamLeakCheck : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { before_ = InstalledSeams(); }
  void OnTestEnd(const ::testing::TestInfo&) override {
    const std::vector<QString> after = InstalledSeams();
    QStringList left, taken;
    for (const QString& name : after) {
      if (std::find(before_.begin(), before_.end(), name) == before_.end()) left << name;
    }
    for (const QString& name : before_) {
      if (std::find(after.begin(), after.end(), name) == after.end()) taken << name;
    }
    if (!left.isEmpty()) {
      ADD_FAILURE() << "the test left these seams installed: " << left.join(QStringLiteral(", ")).toStdString();
      for (const TSeam& seam : DeclaredSeams()) {
        if (left.contains(seam.name)) seam.reset();
      }
    }
    if (!taken.isEmpty()) {
      ADD_FAILURE() << "the test took away these seams: " << taken.join(QStringLiteral(", ")).toStdString();
    }
  }
  std::vector<QString> before_;
};

inline int RunAllTests(int& argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // The end events reach the listeners last appended first: the leak check
  // reports before the result printer writes the test's verdict.
  ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
  listeners.Append(new ShuffleSeedReport);
  listeners.Append(new SeamLeakCheck);
  return RUN_ALL_TESTS();
}

}  // namespace TestSupport
