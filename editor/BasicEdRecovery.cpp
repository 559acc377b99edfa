// The editor under a request to end from outside (editor/EditRecovery.h):
// a changed text is kept for the next start instead of asking, and the next
// start opens each kept text in an editor on its note or file again.
#include <QFileInfo>
#include <QPlainTextEdit>

#include "core/MessageIds.h"
#include "core/MessageReads.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/WinSys.h"
#include "editor/BasicEdGui.h"
#include "editor/EditRecovery.h"
#include "editor/MBCntrlGui.h"
#include "modules/NoteCatalogue.h"

bool TBasicEditor::KeepChangesForRecovery() {
  TRecoveredEdit edit;
  edit.isFile = WorkSpace.IsFile;
  edit.noteType = WorkSpace.NoteType;
  edit.noteNumber = WorkSpace.NoteNumber;
  edit.fileName = WorkSpace.FileName;
  if (const std::optional<TNoteModule> module = FindNoteModule(WorkSpace.NoteType, WorkSpace.Module))
    edit.module = module->abbreviation;
  QString failure;
  if (KeepForRecovery(edit, Lines(), failure)) return true;
  // The editor stays open with its text: ending now would lose it.
  (void)ErrMsgRtn(kErrorNoteSaveFailed, failure);
  return false;
}

bool KeepEveryEditorsChangesForRecovery() {
  bool kept = true;
  for (const QPointer<TBasicEditor>& editor : BasicEditors()) {
    if (editor && editor->Text() != editor->BaselineText) kept = editor->KeepChangesForRecovery() && kept;
  }
  return kept;
}

namespace {

// Opens the kept text in an editor on its note or file, marked as changed;
// False when the note's module or the file is gone, or the text unreadable.
bool ReopenRecoveredEdit(const TRecoveredEdit& edit) {
  uint8_t noteType = ntUndefined;
  int32_t module = -1;
  if (edit.isFile) {
    if (!QFileInfo::exists(edit.fileName)) return false;
  } else {
    const std::optional<TNoteModule> found = FindNoteModule(edit.module);
    if (!found || found->header != 1 || found->noteType != edit.noteType) return false;
    noteType = found->noteType;
    module = found->notePtr;
  }
  const std::optional<QStringList> text = LoadRecoveredText(edit);
  // An editor already open on the item keeps what it holds.
  if (!text || FindEditorForm(noteType, module, edit.noteNumber, edit.isFile ? edit.fileName : QString()))
    return false;
  TBasicEditor* editor =
      BasicEditorFormInit(nullptr, noteType, module, edit.isFile ? -1 : edit.noteNumber,
                          edit.isFile ? edit.fileName : QString(), QString(), 0, 0, rmNone);
  if (editor == nullptr) return false;
  // The baseline stays what the note or file holds: Save stores the kept
  // text, and closing asks as for any change.
  MemoSetLines(editor->MwpBox, *text);
  editor->TBSaveState(true);
  return true;
}

}  // namespace

void ReopenRecoveredEdits() {
  const TRecoveryList list = ReadRecoveryList();
  if (list.edits.empty() && list.setAside.isEmpty()) return;
  QStringList reopened;
  QStringList stay;
  for (const TRecoveredEdit& edit : list.edits) {
    if (ReopenRecoveredEdit(edit)) {
      reopened << RecoveryFilePath(edit);
    } else {
      stay << RecoveryFilePath(edit);
    }
  }
  // Offered once: the list goes before the files of the texts now in an
  // editor, so that a crash in between leaves a file too many, never a list
  // naming a file that is gone.
  ForgetRecoveryList();
  for (const QString& file : reopened) (void)FileDelete(file);
  if (!list.setAside.isEmpty()) stay << list.setAside;
  StartupLog(QStringLiteral("EditRecovery: %1 kept texts opened again, %2 stay")
                 .arg(reopened.size())
                 .arg(stay.size()));
  // A notice, not a fault: nothing was lost.
  (void)InformMsgRtn(kErrorInterruptedEditsKept, stay.join(QStringLiteral("; ")));
}
