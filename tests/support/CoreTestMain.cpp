// Test entry for headless suites: a QCoreApplication, then GoogleTest.
#include <QCoreApplication>

#include "tests/support/TestMain.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return TestSupport::RunAllTests(argc, argv);
}
