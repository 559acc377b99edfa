#include "platform/TerminationSignals.h"

#include "platform/Seams.h"

#include <fcntl.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <csignal>

namespace Platform {

namespace {

int signalPipe[2] = {-1, -1};
std::function<void()> terminationRequest;
volatile std::sig_atomic_t terminationSignalled = 0;
const TSeamDeclaration requestSeam("TerminationSignals.terminationRequest", terminationRequest);

extern "C" void OnTerminationSignal(int) {
  terminationSignalled = 1;
  const char byte = 1;
  // Nothing more may happen in a signal handler; a full pipe just drops the
  // byte (a request is already waiting).
  [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

void DrainSignalPipe() {
  char buffer[16];
  while (::read(signalPipe[0], buffer, sizeof buffer) > 0) {
  }
}

}  // namespace

bool TerminationRequested() {
  return terminationSignalled != 0;
}

void ForgetTerminationRequest() {
  terminationSignalled = 0;
}

void InstallTerminationRequest(std::function<void()> request) {
  terminationRequest = std::move(request);
  // A request belongs to the run that installed its handling: one heard
  // before is not carried into it.
  terminationSignalled = 0;
  if (signalPipe[0] < 0) {
    if (::pipe(signalPipe) != 0) return;
    for (int fd : signalPipe) {
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
      ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  } else {
    // Nor is its byte, still in the pipe when no event loop ran since.
    DrainSignalPipe();
  }
  // The notifier goes with the application object; a later one gets its own.
  static QPointer<QSocketNotifier> notifier;
  if (notifier.isNull()) {
    notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, []() {
      DrainSignalPipe();
      if (terminationRequest) terminationRequest();
    });
  }
  // The handlers are set every time: whatever set a signal back to its
  // default in the meantime must not let the next signal kill the process.
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

}  // namespace Platform
