#include "shell/CSrv.h"

#include <QAction>

#include "core/Common.h"
#include "core/QelTypes.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "platform/AutomationBus.h"
#include "shell/MainMenu.h"
#include "shell/MdiForm.h"

namespace {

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
  windows.openServer = [] {
    TMdiForm* main = MdiFormWindow();
    if (main == nullptr) return;
    main->RunCommand(QStringLiteral("WindowCloseAllWindows"));
    if (QAction* quickStudy = main->MainMenu()->Item(QStringLiteral("WindowResourcesMenu"));
        quickStudy != nullptr && quickStudy->isChecked())
      main->RunCommand(QStringLiteral("WindowResourcesMenu"));
    main->showMinimized();
  };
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
