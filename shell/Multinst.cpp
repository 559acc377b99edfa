#include "shell/Multinst.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QThread>
#include <memory>

#include "core/IoLib.h"
#include "core/QelTypes.h"
#include "core/WinSys.h"
#include "platform/PathResolver.h"
#include "platform/Seams.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"

QString ApplicationTitle = QStringLiteral("LumveraBible");

namespace {

std::unique_ptr<Platform::SingleInstance> instance;
std::function<void()> multiInstanceHandler;
const TSeamDeclaration handlerSeam("Multinst.multiInstanceHandler", multiInstanceHandler);

}  // namespace

QString RunningTitle() {
  return QStringLiteral("Lumvera Bible Unicode");
}

namespace {

// The folder as the file system knows it: as far as it exists, with its
// links and ".." resolved and spelt as on disk; the rest, which the first
// start is still to create, as given. A start made while the folder does
// not exist yet then names it as a start made after it was created does.
QString FolderAsOnDisk(const QString& path) {
  QString local = Platform::ResolvePath(path);
  if (!QFileInfo::exists(local)) local = Platform::ResolveForCreation(path);
  QString head = QFileInfo(local).absoluteFilePath();
  while (head.size() > 1 && head.endsWith(QLatin1Char('/'))) head.chop(1);
  QStringList rest;
  for (;;) {
    const QString found = QFileInfo(head).canonicalFilePath();
    if (!found.isEmpty()) {
      rest.prepend(found);
      return QDir::cleanPath(rest.join(QLatin1Char('/')));
    }
    const qsizetype slash = head.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return QString();
    rest.prepend(head.mid(slash + 1));
    head = slash == 0 ? QStringLiteral("/") : head.left(slash);
  }
}

}  // namespace

QString InstanceName() {
  // One folder reached by two paths (through a link, or with "..") is still
  // one folder: two starts through them must find each other, or both would
  // save their notes and desktops over the other's.
  const QString folder = FolderAsOnDisk(UDPath);
  return RunningTitle() + (folder.isEmpty() ? UDPath : MakePath(folder));
}

TInstanceRule InitialMultInst() {
  instance.reset();  // a rule applied before in this process is given up first
  instance = std::make_unique<Platform::SingleInstance>(InstanceName());
  return InitInstance();
}

namespace {

// How long a start waits for a program that told it it is ending: its
// ordered shutdown saves the desktop and the catalogue.
constexpr int kEndingWaitMs = 60000;

TInstanceRule ReportUnusable() {
  SignalContinue(QStringLiteral("MultInst: The program cannot tell whether it is already running for <") +
                 UDPath + QStringLiteral(">. ") + instance->Problem());
  return TInstanceRule::LockUnusable;
}

// The running program is ending: this start is the one the reader wants
// now, so it waits until the folder is free and goes on as the first.
TInstanceRule WaitForTheEndingProgram() {
  StartupLog(QStringLiteral("MultInst: The program running for this folder is ending; waiting for it"));
  const QDeadlineTimer deadline(kEndingWaitMs);
  while (!deadline.hasExpired() && !Platform::TerminationRequested()) {
    QThread::msleep(100);
    switch (instance->BecomeFirst()) {
      case Platform::SingleInstance::Claim::First:
        DoFirstInstance();
        StartupLog(QStringLiteral("MultInst: The program that was ending has ended; this start goes on"));
        return TInstanceRule::First;
      case Platform::SingleInstance::Claim::Running:
        continue;
      case Platform::SingleInstance::Claim::Unusable:
        return ReportUnusable();
    }
  }
  if (Platform::TerminationRequested()) {
    StartupLog(QStringLiteral("MultInst: Asked to end while waiting for the ending program"));
    return TInstanceRule::SecondNotAnswering;
  }
  SignalContinue(QStringLiteral("MultInst: The program running for <") + UDPath +
                 QStringLiteral("> is ending but has not ended yet. Start the program again once it has."));
  return TInstanceRule::SecondNotAnswering;
}

}  // namespace

TInstanceRule InitInstance() {
  switch (instance->BecomeFirst()) {
    case Platform::SingleInstance::Claim::First:
      DoFirstInstance();
      return TInstanceRule::First;
    case Platform::SingleInstance::Claim::Running:
      return BroadcastFocusMessage();
    case Platform::SingleInstance::Claim::Unusable:
      break;
  }
  return ReportUnusable();
}

void DoFirstInstance() {
  instance->SetSignalHandler(NewWndProc);
}

TInstanceRule BroadcastFocusMessage() {
  switch (instance->SignalFirst()) {
    case Platform::SingleInstance::Answer::Confirmed:
      StartupLog(QStringLiteral("MultInst: Program already running, signalled to come to the front"));
      return TInstanceRule::SecondSignalled;
    case Platform::SingleInstance::Answer::Ending:
      return WaitForTheEndingProgram();
    case Platform::SingleInstance::Answer::None:
      break;
  }
  // No answer because the program ended meanwhile: the folder is free.
  if (instance->BecomeFirst() == Platform::SingleInstance::Claim::First) {
    DoFirstInstance();
    StartupLog(
        QStringLiteral("MultInst: The program running for this folder ended before it answered; "
                       "this start goes on"));
    return TInstanceRule::First;
  }
  SignalContinue(
      QStringLiteral("MultInst: The program is already running for <") + UDPath +
      QStringLiteral("> but does not answer. End it, or wait until it answers, then start again."));
  return TInstanceRule::SecondNotAnswering;
}

void MultInstEnding() {
  if (instance) instance->SetEnding();
}

void NewWndProc() {
  if (multiInstanceHandler) multiInstanceHandler();
}

void SetMultiInstanceHandler(std::function<void()> handler) {
  multiInstanceHandler = std::move(handler);
}

void FinalizeMultInst() {
  multiInstanceHandler = nullptr;
  instance.reset();
}
