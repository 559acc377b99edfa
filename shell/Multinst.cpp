#include "shell/Multinst.h"

#include <memory>

#include "core/QelTypes.h"
#include "core/WinSys.h"
#include "platform/SingleInstance.h"

QString ApplicationTitle = QStringLiteral("LumveraBible");

namespace {

std::unique_ptr<Platform::SingleInstance> instance;
std::function<void()> multiInstanceHandler;
bool firstInstance = false;

}  // namespace

QString InstanceName() { return ApplicationTitle + UDPath; }

bool InitialMultInst() {
  instance = std::make_unique<Platform::SingleInstance>(InstanceName());
  return InitInstance();
}

bool InitInstance() {
  firstInstance = instance->BecomeFirst();
  if (firstInstance) {
    DoFirstInstance();
  } else {
    BroadcastFocusMessage();
  }
  return firstInstance;
}

void DoFirstInstance() { instance->SetSignalHandler(NewWndProc); }

void BroadcastFocusMessage() {
  const bool delivered = instance->SignalFirst();
  StartupLog(delivered ? QStringLiteral("MultInst: Program already running, brought to the front")
                       : QStringLiteral("MultInst: Program already running, not answering"));
}

void NewWndProc() {
  if (multiInstanceHandler) multiInstanceHandler();
}

void SetMultiInstanceHandler(std::function<void()> handler) { multiInstanceHandler = std::move(handler); }

void FinalizeMultInst() {
  multiInstanceHandler = nullptr;
  instance.reset();
  firstInstance = false;
}
