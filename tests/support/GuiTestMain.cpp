// Test entry for suites with windows: a QApplication on the offscreen
// platform unless the caller chose another, then GoogleTest.
#include <QApplication>

#include "tests/support/TestMain.h"

namespace {

QtMessageHandler qtHandler = nullptr;

// The offscreen platform warns of every window facility it lacks (raising,
// size hints); those lines would bury a failure's own output.
void DropPlatformLimits(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QLatin1String("This plugin does not support"))) return;
  qtHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qtHandler = qInstallMessageHandler(DropPlatformLimits);
  QApplication app(argc, argv);
  return TestSupport::RunAllTests(argc, argv);
}
