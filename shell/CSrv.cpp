#include "shell/CSrv.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

#include "core/Common.h"
#include "core/QelTypes.h"
#include "core/VB.h"
#include "core/VBForms.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "platform/AutomationBus.h"
#include "shell/MainMenu.h"
#include "shell/MdiForm.h"

namespace {

// A modal dialog may belong to a text window (its print or bookmark dialog)
// and go with it, while the code that opened it waits for its loop to
// return; a long operation that lets events run still works on its window.
// Closing the text windows under either frees what they still use.
bool TextWindowsInUse() {
  return QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget() != nullptr ||
         IsModalForm() || LongOperationPumping();
}

// The window side of "OpenServer": the text windows close, the Quick Study
// panel hides and the workstation goes to the task bar; while the reader's
// dialogs are up this waits for them, and it is dropped when no client
// holds the server open any more by then.
void CloseWindowsForServer() {
  TMdiForm* main = MdiFormWindow();
  if (main == nullptr || !main->FLayoutReady || !ServerHeldOpen()) return;
  if (TextWindowsInUse()) {
    // One wait at a time, on a timer of the main window's own.
    auto* wait = main->findChild<QTimer*>(QStringLiteral("ServerWindowsWait"));
    if (wait == nullptr) {
      wait = new QTimer(main);
      wait->setObjectName(QStringLiteral("ServerWindowsWait"));
      wait->setSingleShot(true);
      wait->setInterval(kServerWindowsRetryMs);
      QObject::connect(wait, &QTimer::timeout, main, CloseWindowsForServer);
    }
    if (!wait->isActive()) wait->start();
    return;
  }
  main->RunCommand(QStringLiteral("WindowCloseAllWindows"));
  if (QAction* quickStudy = main->MainMenu()->Item(QStringLiteral("WindowResourcesMenu"));
      quickStudy != nullptr && quickStudy->isChecked())
    main->RunCommand(QStringLiteral("WindowResourcesMenu"));
  main->showMinimized();
}

void RestoreMinimisedWindows(TMdiForm& main) {
  if (!main.isMinimized()) return;
  main.showNormal();
  for (int i = 0; i < GetChildCount(); ++i) {
    QWidget* window = GetChildren(i);
    if (window != nullptr && window->isMinimized()) window->showNormal();
  }
}

}  // namespace

TServerWindows MainWindowServerWindows() {
  TServerWindows windows;
  windows.ready = [] {
    const TMdiForm* main = MdiFormWindow();
    return main != nullptr && main->FLayoutReady;
  };
  windows.openServer = CloseWindowsForServer;
  windows.closeProgram = [] {
    TMdiForm* main = MdiFormWindow();
    if (main == nullptr) return;
    if (main->isMinimized()) main->showNormal();
    // Posted: the client gets its reply before the program goes.
    ShutDownProgram();
  };
  windows.restoreWindows = [] {
    if (TMdiForm* main = MdiFormWindow()) RestoreMinimisedWindows(*main);
  };
  windows.firstBibleVerse = []() -> int32_t {
    int32_t cursor = 0;
    TMdiChild* window = nullptr;
    while (GetChild(cursor, window)) {
      if (window->FormId == ctVSN) return window->CurrentVerse();
    }
    return 0;
  };
  windows.syncToVerse = [](int32_t verse, int32_t version) {
    TMdiForm* main = MdiFormWindow();
    if (main == nullptr) return;
    RestoreMinimisedWindows(*main);
    if (TMdiChild* window = FindChild(ctVSN, ctVSN, NoteTypeBit(VSN), true)) {
      window->FormSync(verse);
    } else {
      // "OpenServer" closed every text window: a client asking to show a
      // passage would otherwise be told it shows while nothing does.
      (void)TB_Text(main, verse, version, AltVersions, DisplayFlags);
    }
  };
  return windows;
}

bool InitialAutomationServer() {
  SetServerWindows(MainWindowServerWindows());
  return Platform::StartAutomationService(
      [](const QString& request, const QString& client) { return ExecuteRequest(request, client); },
      ServerClientGone);
}

void FinalAutomationServer() {
  Platform::StopAutomationService();
  SetServerWindows({});
  ResetServer();
}
