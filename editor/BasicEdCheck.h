#pragma once
// The editor's Check command: the note checker run on the editor's text,
// with the error it finds (or the first "???", or the end) selected.

class TBasicEditor;

// Checks the editor's text from the paragraph of the caret (from its top
// when the caret stands before the first empty line), interactively: an
// error is shown in a box and selected.
void EditorCheckCommand(TBasicEditor& editor);

// The main window puts the command into the editor's menus at start and
// takes it out again when it closes.
void InstallEditorCheckCommands();
void RemoveEditorCheckCommands();
