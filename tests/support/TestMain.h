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
#include <cstdlib>
#include <cstring>
#include <string>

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
      ADD_FAILURE() << "the test left these seams installed: "
                    << left.join(QStringLiteral(", ")).toStdString();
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

// Counts the tests that skipped for want of the real texts
// (QEL_REQUIRE_SHARED_DATA) and, when QEL_REAL_DATA_SKIPS names a folder,
// writes the count there in a file named after the executable, so that a
// whole run can say how many there were (scripts/test.sh).
class RealDataSkipTally : public ::testing::EmptyTestEventListener {
 public:
  explicit RealDataSkipTally(const char* program) : program_(program) {}

 private:
  void OnTestEnd(const ::testing::TestInfo& test) override {
    const ::testing::TestResult& result = *test.result();
    for (int i = 0; i < result.total_part_count(); ++i) {
      const ::testing::TestPartResult& part = result.GetTestPartResult(i);
      if (part.skipped() && std::strstr(part.message(), "real-text test skipped") != nullptr) {
        ++skipped_;
        return;
      }
    }
  }
  void OnTestProgramEnd(const ::testing::UnitTest&) override {
    const char* folder = std::getenv("QEL_REAL_DATA_SKIPS");
    if (folder == nullptr || *folder == '\0') return;
    const char* slash = std::strrchr(program_, '/');
    const std::string name = std::string(folder) + "/" + (slash ? slash + 1 : program_) + ".count";
    if (std::FILE* file = std::fopen(name.c_str(), "w")) {
      std::fprintf(file, "%d\n", skipped_);
      std::fclose(file);
    }
  }
  const char* program_;
  int skipped_ = 0;
};

inline int RunAllTests(int& argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // The end events reach the listeners last appended first: the leak check
  // reports before the result printer writes the test's verdict.
  ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
  listeners.Append(new ShuffleSeedReport);
  listeners.Append(new SeamLeakCheck);
  listeners.Append(new RealDataSkipTally(argv[0]));
  return RUN_ALL_TESTS();
}

}  // namespace TestSupport
