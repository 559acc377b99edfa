#pragma once
// The editor's Check and Spell Check commands: the note checker run on the
// editor's text, with the error it finds (or the first "???", or the end)
// selected, and the spell check dialog.

class TBasicEditor;

// Checks the editor's text from the paragraph of the caret (from its top
// when the caret stands before the first empty line), interactively: an
// error is shown in a box and selected.
void EditorCheckCommand(TBasicEditor& editor);

// Spell-checks the editor's text in the spell check dialog and takes the
// corrected text back; nothing without a system word list.
void EditorSpellCheckCommand(TBasicEditor& editor);

// The main window puts the commands into the editor's menus at start and
// takes it out again when it closes.
void InstallEditorCheckCommands();
void RemoveEditorCheckCommands();
