#include "shell/Multinst.h"

#include <QFileInfo>
#include <memory>

#include "core/IoLib.h"
#include "core/QelTypes.h"
#include "core/WinSys.h"
#include "platform/PathResolver.h"
#include "platform/Seams.h"
#include "platform/SingleInstance.h"

QString ApplicationTitle = QStringLiteral("LumveraBible");

namespace {

std::unique_ptr<Platform::SingleInstance> instance;
std::function<void()> multiInstanceHandler;
const TSeamDeclaration handlerSeam("Multinst.multiInstanceHandler", multiInstanceHandler);

}  // namespace

QString RunningTitle() {
  return QStringLiteral("Lumvera Bible Unicode");
}

QString InstanceName() {
  // One folder reached by two paths (through a link, or with "..") is still
  // one folder: two starts through them must find each other, or both would
  // save their notes and desktops over the other's.
  const QString folder = QFileInfo(Platform::ResolvePath(UDPath)).canonicalFilePath();
  return RunningTitle() + (folder.isEmpty() ? UDPath : MakePath(folder));
}

TInstanceRule InitialMultInst() {
  instance.reset();  // a rule applied before in this process is given up first
  instance = std::make_unique<Platform::SingleInstance>(InstanceName());
  return InitInstance();
}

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
  SignalContinue(QStringLiteral("MultInst: The program cannot tell whether it is already running for <") +
                 UDPath + QStringLiteral(">. ") + instance->Problem());
  return TInstanceRule::LockUnusable;
}

void DoFirstInstance() {
  instance->SetSignalHandler(NewWndProc);
}

TInstanceRule BroadcastFocusMessage() {
  if (instance->SignalFirst()) {
    StartupLog(QStringLiteral("MultInst: Program already running, signalled to come to the front"));
    return TInstanceRule::SecondSignalled;
  }
  SignalContinue(
      QStringLiteral("MultInst: The program is already running for <") + UDPath +
      QStringLiteral("> but does not answer. End it, or wait until it answers, then start again."));
  return TInstanceRule::SecondNotAnswering;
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
