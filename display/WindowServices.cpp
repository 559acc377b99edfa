/*
 * Keeps the one set of callbacks through which text windows reach tools built elsewhere, and
 * answers whether a command's tool is there. An entry counts as installed when its std::function
 * is not empty; the helpers and the waiting reasons test that at each call, so an entry set later
 * takes effect at once. All functions here share the same object without a lock, which is why they
 * belong to one thread.
 */
#include "display/WindowServices.h"

#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "platform/Seams.h"

namespace {

// Stands before the seam list because that list names its entries, and objects in one file are
// initialised in the order they are written.
TWindowServices services;

// The entries as seams: the start installs what is built, the rest waits
// for the part that will provide it.
const TSeamDeclaration serviceSeams[] = {
    {"WindowServices.print", services.print},
    {"WindowServices.bookMark", services.bookMark},
    {"WindowServices.annotate", services.annotate},
    {"WindowServices.wordCount", services.wordCount},
    {"WindowServices.library", services.library},
    {"WindowServices.goToPassage", services.goToPassage},
    {"WindowServices.imageCopy", services.imageCopy},
    {"WindowServices.imagePrint", services.imagePrint},
    {"WindowServices.imagePrintAsIs", services.imagePrintAsIs},
    {"WindowServices.hideFloatingWindows", services.hideFloatingWindows},
    {"WindowServices.floatingWindowsShown", services.floatingWindowsShown},
    {"WindowServices.keyboardFloatingWindow", services.keyboardFloatingWindow},
    {"WindowServices.mouseMove", services.mouseMove},
    {"WindowServices.noteConsolidated", services.noteConsolidated},
    {"WindowServices.editorIsClipboardTarget", services.editorIsClipboardTarget},
    {"WindowServices.pasteIntoWordProcessor", services.pasteIntoWordProcessor},
    {"WindowServices.audioBibleEnabled", services.audioBibleEnabled},
    {"WindowServices.audioDriversInstalled", services.audioDriversInstalled},
    {"WindowServices.audioLexiconEnabled", services.audioLexiconEnabled},
    {"WindowServices.readVerse", services.readVerse},
    {"WindowServices.pronounceWord", services.pronounceWord},
    {"WindowServices.recordingPath", services.recordingPath},
    {"WindowServices.playRecording", services.playRecording},
    {"WindowServices.showMultiMedia", services.showMultiMedia},
    {"WindowServices.soundPlayer", services.soundPlayer},
};

// Each use appends the missing tool and the full stop, as in "Not available in this version:
// printing."
const QString kWaiting = QStringLiteral("Not available in this version: ");

}  // namespace

// Hands out the live object, not a copy. ScopedWindowServices exchanges its contents in place, so
// a reference held by a caller stays valid and sees the exchanged entries.
TWindowServices& WindowServices() {
  return services;
}

// The old set moves to previous_ before the body overwrites it. The parameter must not be called
// services, or it would hide the shared object and be saved in its place. Entries left empty in
// the new set are uninstalled, not inherited.
ScopedWindowServices::ScopedWindowServices(TWindowServices installed) : previous_(std::move(services)) {
  services = std::move(installed);
}

// Entries set during the object's lifetime are lost here. Nested objects must end in reverse
// order, or an older set would be put back too early.
ScopedWindowServices::~ScopedWindowServices() {
  services = std::move(previous_);
}

void HideAllFloatingWindows() {
  if (services.hideFloatingWindows) services.hideFloatingWindows();
}

bool FloatingWindowsShown() {
  // Testing the entry first matters because calling an empty std::function throws; with none
  // installed the answer is False.
  return services.floatingWindowsShown && services.floatingWindowsShown();
}

bool IsAudioItem(uint8_t noteType) {
  return noteType == TPC || noteType == NTS;
}

QString CommandWaitingReason(int item) {
  switch (item) {
    case PopMenuPrintWindow:
      return services.print ? QString() : kWaiting + QStringLiteral("printing.");
    case PopMenuBookMark:
      return services.bookMark ? QString() : kWaiting + QStringLiteral("bookmarks.");
    case PopMenuAnnotate:
      return services.annotate ? QString() : kWaiting + QStringLiteral("verse annotations.");
    case PopMenuWordCount:
      return services.wordCount ? QString() : kWaiting + QStringLiteral("the word count.");
    case PopMenuLibrary:
      return services.library ? QString() : kWaiting + QStringLiteral("the library indexes.");
    case PopMenuEdit:
      // The editor has no entry in the services; its own opener is asked instead.
      return EditorOpenerInstalled() ? QString() : kWaiting + QStringLiteral("the note editor.");
    case PopMenuReadCurrentVerse:
    case PopMenuStartReadingFromCurrentVerse:
    case PopMenuReadContinuously:
      return services.readVerse ? QString() : kWaiting + QStringLiteral("reading aloud.");
    case PopMenuPronounceWord:
      // Either tool is enough for this command, so the reason appears only when both are missing.
      return services.pronounceWord || services.playRecording ? QString()
                                                              : kWaiting + QStringLiteral("pronunciation.");
    // An item without a case counts as ready, so a new command that depends on a service needs its
    // own case here.
    default:
      return QString();
  }
}

QString PictureCommandWaitingReason(int item) {
  switch (item) {
    case PopImgCopy:
      return services.imageCopy ? QString() : kWaiting + QStringLiteral("copying pictures.");
    case PopImgPrint:
      return services.imagePrint ? QString() : kWaiting + QStringLiteral("printing pictures.");
    case PopImgPrintAsIs:
      return services.imagePrintAsIs ? QString() : kWaiting + QStringLiteral("printing pictures.");
    default:
      return QString();
  }
}
