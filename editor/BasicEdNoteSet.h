#pragma once
// The note-set part of the editor's find and replace panels: Preview (find
// panel: find only), Edit (walk the hits), and on the replace panel Preview,
// Replace and Undo over every note of the edited note's set. The work is
// Edit_ReplaceInNoteSet (editor/EditReplace.h); the hits go to the queue of
// places (AutoEdit.Lst) that Save and exit walks.

#include <QObject>
#include <QStringList>

#include "core/QelTypes.h"

class QLabel;
class QPushButton;
class TBasicEditor;

class TNoteSetPanel : public QObject {
 public:
  // Adds the buttons to the editor's two panels; owned by the editor.
  explicit TNoteSetPanel(TBasicEditor& editor);

  void FindPreviewClick();
  void FindEditClick();
  void ReplacePreviewClick();
  void ReplaceReplaceClick();
  void ReplaceUndoClick();
  // Deletes the .UnDo copies of the last replace (the editor does so when it
  // opens and closes too) and disables Undo.
  void DiscardUndoCopies();

  QPushButton* FindPreview = nullptr;
  QPushButton* FindEdit = nullptr;
  QPushButton* ReplacePreview = nullptr;
  QPushButton* ReplaceReplace = nullptr;
  QPushButton* ReplaceUndo = nullptr;

 private:
  // Runs the note-set routine; the number of hits. The report is shown in a
  // text window captioned after the button.
  int Run(bool preview, const QString& findText, const QString& replaceText, QLabel* status,
          const QString& caption);

  TBasicEditor& editor_;
  TNoteFindResults results_;
  TFileNames fileNames_;
  QString findText_;
};

// The panel of an editor (made with the editor's panels).
TNoteSetPanel* NoteSetPanel(TBasicEditor& editor);
