/*
 * Both commands work on a copy of the editor's lines and write it back only when it differs from
 * what the box showed, so a run that changes nothing leaves the box alone. They are reached
 * through the shared command table, which the install function fills and the remove function
 * empties, together with the hook that closes notes windows.
 */
#include "editor/BasicEdCheck.h"

#include "core/Common.h"
#include "core/UniCode.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "editor/BasicEd.h"
#include "editor/BasicEdGui.h"
#include "editor/EditCheck.h"
#include "editor/MBCntrl.h"
#include "editor/MBCntrlGui.h"
#include "editor/Spell.h"
#include "editor/SpellCheckGui.h"

#include <QDialog>
#include <QPointer>
#include <vector>

namespace {

// Closes the notes windows that show the note.
void CloseNoteWindows(uint8_t noteType, int32_t module, int32_t noteNumber) {
  // Matches are gathered before any is closed, because closing changes the window list being
  // walked; a QPointer turns null if an earlier close destroys its window.
  std::vector<QPointer<TMdiChild>> showing;
  int32_t cursor = 0;
  TMdiChild* window = nullptr;
  while (GetChild(cursor, window)) {
    if (window->FormId == ctNTS && window->NoteType == noteType && window->NotePtr == module &&
        window->NoteNmbr == noteNumber) {
      showing.emplace_back(window);
    }
  }
  for (const QPointer<TMdiChild>& shown : showing) {
    if (!shown.isNull()) shown->close();
  }
}

}  // namespace

void EditorCheckCommand(TBasicEditor& editor) {
  editor.UpdateBegin();
  const QStringList shown = editor.Lines();
  QStringList lines = ExtendedAnsiToUnicode(shown);
  TWorkSpace workSpace = editor.WorkSpace;
  // The copied work space points at a local list, so it must not outlive this call.
  workSpace.Lines = &lines;
  int32_t column = 1;
  int32_t row = 0;
  (void)MapSelStart2ColumnRow(lines, MemoSelStart(editor.MwpBox), column, row);
  // The check starts at the paragraph the caret is in.
  while (row > 0 && !Trim(lines.value(row)).isEmpty()) --row;
  // With the caret in row 5 and row 3 blank, the walk back stops at row 3 and the check starts
  // there.
  workSpace.SelStart = MapColumnRow2SelStart(lines, 1, row);
  workSpace.SelLength = 0;
  // Pasted paragraph marks are numbered and hyphen marks restored first, so
  // that the check sees the note as it will be kept.
  (void)RemoveHypenAndParagraphMarkers(lines);
  (void)Edit_FormCheck(workSpace, true);
  if (lines != shown) MemoSetLines(editor.MwpBox, lines);
  MemoSetSelection(editor.MwpBox, workSpace.SelStart, workSpace.SelLength);
  editor.UpdateEnd();
  MemoPositionCaret(editor.MwpBox);
}

void EditorSpellCheckCommand(TBasicEditor& editor) {
  if (!SpellSystemDictionaryPresent()) return;
  editor.UpdateBegin();
  editor.CheckpointDo(true);
  editor.PositionSaveCurrent();
  const QStringList shown = editor.Lines();
  QStringList lines = ExtendedAnsiToUnicode(shown);
  (void)RemoveHypenAndParagraphMarkers(lines);
  auto* dialog = new TSpellCheck(&editor);
  // The handler writes to a local by reference, so the dialog must finish before ShowForm returns.
  QObject::connect(dialog, &QDialog::finished, dialog, [&lines, dialog] { lines = dialog->Lines(); });
  dialog->FormInit(lines, editor.WorkSpace.NoteType, editor.WorkSpace.Module);
  (void)ShowForm(dialog);
  if (lines != shown) MemoSetLines(editor.MwpBox, lines);
  editor.UpdateEnd();
  editor.PositionRestoreCurrent();
}

void InstallEditorCheckCommands() {
  EditorCommands().check = EditorCheckCommand;
  EditorCommands().spellCheck = EditorSpellCheckCommand;
  CheckHooks().closeNoteWindows = CloseNoteWindows;
}

void RemoveEditorCheckCommands() {
  EditorCommands().check = {};
  EditorCommands().spellCheck = {};
  // Clear here whatever the install function sets.
  CheckHooks().closeNoteWindows = {};
}
