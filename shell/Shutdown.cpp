#include "shell/Shutdown.h"

#include <exception>

#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkSelect.h"
#include "compiler/NonStdBL.h"
#include "core/ClpBrd.h"
#include "core/Common.h"
#include "core/IoLib.h"
#include "core/KeyRtns.h"
#include "core/MdiLink.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/ShellLnk.h"
#include "core/StartupStatus.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"
#include "display/RichBoxModel.h"
#include "modules/BibleCtl.h"
#include "modules/BibleDat.h"
#include "modules/DLLInit.h"
#include "modules/DLLNotes.h"
#include "modules/DictLib.h"
#include "platform/Seams.h"

namespace {

TShutdownWindow* shutdownWindow = nullptr;
const TSeamDeclaration windowSeam("Shutdown.shutdownWindow", shutdownWindow);

}  // namespace

void InstallShutdownWindow(TShutdownWindow* window) {
  shutdownWindow = window;
}

std::vector<TOrderedStep> PShutdownSteps() {
  return {
      // The windows go first: closing a text window may still ask the engine
      // for text, and the desktop save needs the catalogue.
      {QStringLiteral("ShutdownWindows"),
       []() {
         if (shutdownWindow != nullptr) shutdownWindow->ShutdownWindows();
         return true;
       }},
      {QStringLiteral("KeyEnd"), AlwaysGoOn(KeyEnd)},
      {QStringLiteral("FreeVerseLists"),
       []() {
         CurrentVerseList = EmptyVerseList();
         UserVerseList = EmptyVerseList();
         return true;
       }},
      // The engine closes every module before the catalogue that describes
      // them is saved and freed; the note buffer reaches the disk first.
      {QStringLiteral("FinalDLLNotes"), AlwaysGoOn(FinalDLLNotes)},
      {QStringLiteral("QelEnd"), AlwaysGoOn(QelEnd)},
      // Before the catalogue is saved, so that it is saved without the entry.
      {QStringLiteral("DeleteAssociatedNonStandardBibleModule"),
       []() {
         (void)DeleteAssociatedNonStandardBibleModule();
         return true;
       }},
      {QStringLiteral("SaveCatalogue"),
       []() {
         if (ReconfigureAtShutdown) {
           BibleCtl->DeleteControlFile();
           DeleteBibleCtlFiles(UDPath);
           ReconfigureAtShutdown = false;
         } else {
           (void)BibleCtl->FileSave(UDPath);
         }
         return true;
       }},
      // The engine's selection reads the catalogue: it goes first.
      {QStringLiteral("FinalDLLInit"), AlwaysGoOn(FinalDLLInit)},
      {QStringLiteral("FinalBibleCtl"), AlwaysGoOn(FinalBibleCtl)},
      {QStringLiteral("FreeMessages"),
       []() {
         AltVersions.clear();
         FinalMsgs();
         return true;
       }},
      // The final routines, in the reverse order of their start. The file
      // layer closes what is still open before the tracked lists are
      // counted, so a list held by an open file is not reported.
      {QStringLiteral("FinalBibleDat"), AlwaysGoOn(FinalBibleDat)},
      {QStringLiteral("FinalDictLib"), AlwaysGoOn(FinalDictLib)},
      {QStringLiteral("ResetBooks"),
       []() {
         if (BookkeepingEnabled) ResetBooks();
         return true;
       }},
      {QStringLiteral("VBCloseAll"), AlwaysGoOn(VBCloseAll)},
      {QStringLiteral("FinalIOLib"), AlwaysGoOn(FinalIOLib)},
      {QStringLiteral("FinalStartupStatus"), AlwaysGoOn(FinalStartupStatus)},
      {QStringLiteral("FinalClpBrd"), AlwaysGoOn(FinalClpBrd)},
      {QStringLiteral("FinalRichBox"), AlwaysGoOn(FinalRichBox)},
      {QStringLiteral("FinalStngLst"), AlwaysGoOn(FinalStngLst)},
      {QStringLiteral("FinalShellLnk"), AlwaysGoOn(FinalShellLnk)},
  };
}

bool PShutdown() {
  if (!BibleCtl) return true;
  bool reported = false;
  for (const TOrderedStep& step : PShutdownSteps()) {
    NotifyStep(step.name, static_cast<bool>(step.run));
    if (!step.run) continue;
    QString failure;
    try {
      (void)step.run();
    } catch (const SystemError& error) {
      failure = error.Message();
    } catch (const std::exception& error) {
      failure = QString::fromUtf8(error.what());
    }
    if (failure.isNull()) continue;
    StartupLog(QLatin1String(kShutdownFailure) + QStringLiteral(" <") + step.name + QStringLiteral("> ") +
               failure);
    if (!reported) {
      (void)MessageBox(QLatin1String(kShutdownFailure) + QStringLiteral("\n") + failure, mtError, 0,
                       MdiForm() ? MdiForm()->FButtonCaptions[bcErrorCaption] : QStringLiteral("Error"));
      reported = true;
    }
  }
  return !reported;
}
