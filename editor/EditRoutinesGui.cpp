/*
 * Opens the window, player or document that a parsed link leads to. Edit_HyperText parses and
 * opens in one go, while callers that already hold a target enter at OpenHyperTextTarget, which
 * picks the service by the target's action and fills in the program's current versions and display
 * flags.
 */
#include "editor/EditRoutinesGui.h"

#include <QWidget>
#include <algorithm>

#include "core/CommonGui.h"
#include "display/MdiCTL.h"
#include "display/WindowServices.h"
#include "editor/EditRoutines.h"
#include "modules/Common.h"

bool Edit_HyperText(const QString& text, uint8_t noteType, TNotePtr module, int32_t noteNumber,
                    QWidget* caller, const QString& caption) {
  return OpenHyperTextTarget(Edit_HyperTextTarget(text, noteType, module, noteNumber), noteType, module,
                             caller, caption);
}

bool OpenHyperTextTarget(const THyperTextTarget& target, uint8_t noteType, TNotePtr module, QWidget* caller,
                         const QString& caption) {
  const THT& item = target.item;
  switch (target.action) {
    case THyperTextAction::NotALink:
      return false;
    // Nothing opens for these two, yet the result is true: only NotALink gives false.
    case THyperTextAction::Reported:
    case THyperTextAction::Nothing:
      break;
    // A negative note number is raised to 0 before the window is asked for.
    case THyperTextAction::Note:
      (void)TB_Note(caller, target.text, item.noteType, target.module, std::max(item.noteNumber, 0),
                    item.secondText, false);
      break;
    case THyperTextAction::Passage:
      (void)TB_Text(caller, target.verse, DefaultVersion, AltVersions, DisplayFlags);
      break;
    case THyperTextAction::VerseList:
      // The global list is set first because the call below is given that list, not the target's.
      CurrentVerseList = target.verses;
      (void)TB_Xref(caller, CurrentVerseList, DefaultVersion, target.verse, DisplayFlags, AltVersions, false,
                    false, QString());
      break;
    case THyperTextAction::MultiMedia:
    case THyperTextAction::Sound: {
      // The link's own module first, then the one it is written in.
      const TWindowServices& services = WindowServices();
      const TWindowServices::TMediaLink& play =
          target.action == THyperTextAction::MultiMedia ? services.showMultiMedia : services.soundPlayer;
      // A service that isn't installed is passed over silently, and the link still counts as
      // handled.
      if (play) {
        const QString title = caption.isEmpty() && caller != nullptr ? caller->windowTitle() : caption;
        (void)play(item.linkedNoteType, item.modulePtr, noteType, module, item.noteNumber, title);
      }
      break;
    }
    case THyperTextAction::Document:
      LinkToDocument(target.document, ModuleFolderOf(noteType, module));
      break;
  }
  return true;
}
