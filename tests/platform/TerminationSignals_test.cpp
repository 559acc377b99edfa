#include "platform/TerminationSignals.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <csignal>

namespace {

class TerminationSignals : public ::testing::Test {
 protected:
  void TearDown() override {
    Platform::InstallTerminationRequest(nullptr);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal, SIG_DFL);
  }
};

// Each signal reaches the event loop as one call of the installed request.
TEST_F(TerminationSignals, ASignalRunsTheRequestOnTheEventLoop) {
  int requests = 0;
  Platform::InstallTerminationRequest([&] { ++requests; });
  EXPECT_FALSE(Platform::TerminationRequested());
  ::raise(SIGHUP);
  EXPECT_TRUE(Platform::TerminationRequested()) << "known at once, before the event loop runs";
  EXPECT_EQ(requests, 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(requests, 1);
}

// A signal the event loop never heard (its byte is still waiting) belongs to
// the run that installed the handling then: a later run does not end on it.
TEST_F(TerminationSignals, ARequestHeardBeforeIsNotCarriedIntoTheNextInstall) {
  Platform::InstallTerminationRequest([] {});
  ::raise(SIGTERM);
  int laterRequests = 0;
  Platform::InstallTerminationRequest([&] { ++laterRequests; });
  EXPECT_FALSE(Platform::TerminationRequested());
  QCoreApplication::processEvents();
  EXPECT_EQ(laterRequests, 0);
  ::raise(SIGINT);
  QCoreApplication::processEvents();
  EXPECT_EQ(laterRequests, 1) << "the next signal is heard";
}

}  // namespace
