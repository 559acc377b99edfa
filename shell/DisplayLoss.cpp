#include "shell/DisplayLoss.h"

#include <QCoreApplication>
#include <QThread>
#include <exception>
#include <functional>

#include "core/QelTypes.h"
#include "core/StartupStatus.h"
#include "core/WinSys.h"
#include "core/WinSysGui.h"
#include "editor/BasicEdGui.h"
#include "modules/BibleCtl.h"
#include "modules/DLLNotes.h"
#include "platform/Boxes.h"
#include "shell/Desktop.h"
#include "shell/Env.h"
#include "shell/MdiForm.h"

namespace {

QtMessageHandler toolkitHandler = nullptr;

// The toolkit's own words just before it ends the process: the X11 one of
// the platform the program runs on, and the Wayland one for a session run
// without X.
constexpr const char* kDisplayLostMessages[] = {
    "The X11 connection broke",
    "The Wayland connection broke",
};

void Try(const char* part, const std::function<void()>& keep) {
  try {
    keep();
  } catch (const std::exception& error) {
    StartupLog(QStringLiteral("Display lost: ") + QLatin1String(part) + QStringLiteral(" not kept: ") +
               QString::fromUtf8(error.what()));
  }
}

void WatchToolkitMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (toolkitHandler != nullptr) toolkitHandler(type, context, message);
  // The toolkit ends the process on the GUI thread, where the work lives.
  if (IsDisplayLostMessage(message) && QCoreApplication::instance() != nullptr &&
      QThread::currentThread() == QCoreApplication::instance()->thread())
    KeepWorkWhenTheDisplayIsLost();
}

}  // namespace

void InstallDisplayLossWatch() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  toolkitHandler = qInstallMessageHandler(WatchToolkitMessages);
}

bool IsDisplayLostMessage(const QString& message) {
  for (const char* lost : kDisplayLostMessages) {
    if (message.startsWith(QLatin1String(lost))) return true;
  }
  return false;
}

void KeepWorkWhenTheDisplayIsLost() {
  static bool kept = false;
  if (kept) return;
  kept = true;
  // Nothing may open a window or change the pointer now: the toolkit ends
  // the process again, half way, at the first request to the lost display.
  static Platform::UnattendedBoxes boxes;
  Platform::InstallBoxSeam(&boxes);
  SetProgressViewFactory(nullptr);
  StartupLog(QStringLiteral("Display lost: the program ends; its work is kept"));
  // The windows' places as the reader saw them, frames included.
  SysKeepWindowFrames();
  // The texts first: they exist nowhere else.
  Try("the editors' texts", [] { (void)KeepEveryEditorsChangesForRecovery(); });
  Try("the note buffer", [] { (void)NoteTextFlushNoteBuffer(); });
  // As the ordered shutdown saves them: the desktop once the workstation
  // was laid out and started, unless it is locked; the catalogue unless a
  // rebuild was asked for, which the next start then still runs.
  Try("the desktop", [] {
    const TMdiForm* main = MdiFormWindow();
    if (main == nullptr || !main->FLayoutReady || !main->FStarted) return;
    const QString path = GetDeskTopPath(main->FDesktopTitle);
    if (!IsFileReadOnly(path)) EnvDeskTopSave(path);
  });
  Try("the catalogue", [] {
    if (BibleCtl && !ReconfigureAtShutdown) (void)BibleCtl->FileSave(UDPath);
  });
}
