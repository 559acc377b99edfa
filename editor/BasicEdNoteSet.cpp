/*
 * Adds search, replace and undo across a whole note set to the editor's find and replace menus.
 * Both previews and the real replace go through Run, which does the work with a busy pointer and
 * lists any hits in a text window. Button states carry the required order: a preview with hits
 * unlocks editing, and also replacing unless it was a find-only search, while a replace with hits
 * unlocks undo. The last search text and its hits stay in the panel, so the edit step can open the
 * first hit and save the others as a list.
 */
#include "editor/BasicEdNoteSet.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "core/DLLMisc.h"
#include "core/MessageIds.h"
#include "core/MessageReads.h"
#include "core/ShowText.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "core/VBForms.h"
#include "display/MdiCTL.h"
#include "editor/BasicEd.h"
#include "editor/BasicEdGui.h"
#include "editor/EditReplace.h"

namespace {

// The button is always a child of the panel, but it is placed at the row and column only when the
// panel's layout is a QGridLayout.
QPushButton* AddButton(QWidget* panel, const char* name, const QString& caption, int row, int column) {
  auto* button = new QPushButton(caption, panel);
  button->setObjectName(QLatin1String(name));
  // Inside a QDialog, an auto-default button could be triggered by the Enter key.
  button->setAutoDefault(false);
  if (auto* grid = qobject_cast<QGridLayout*>(panel->layout())) grid->addWidget(button, row, column);
  return button;
}

// Strips access-key marks for use in a window title, so "Pre&view" becomes "Preview". It works on
// a copy because remove edits the string in place.
QString Plain(const QString& caption) {
  QString text = caption;
  return text.remove(QLatin1Char('&'));
}

}  // namespace

TNoteSetPanel::TNoteSetPanel(TBasicEditor& editor) : QObject(&editor), editor_(editor) {
  // NoteSetPanel finds the panel by this name, which is set before the early return so the lookup
  // works even when the menus are absent and no buttons were made.
  setObjectName(QStringLiteral("NoteSetPanel"));
  auto* findMenu = editor.findChild<QFrame*>(QStringLiteral("FindMenu"));
  auto* replaceMenu = editor.findChild<QFrame*>(QStringLiteral("ReplaceMenu"));
  if (findMenu == nullptr || replaceMenu == nullptr) return;
  // The editor's captions give the note-set buttons their access keys.
  const QStringList captions = GetMessageLines(kFormBasicEditor);
  const QString preview = MessageLineOr(captions, 7, "Pre&view");
  FindPreview = AddButton(findMenu, "FindPreviewInNoteSet", preview, 4, 0);
  FindEdit = AddButton(findMenu, "FindEditInNoteSet", MessageLineOr(captions, 8, "&Edit"), 4, 1);
  ReplacePreview = AddButton(replaceMenu, "ReplacePreviewInNoteSet", preview, 6, 0);
  ReplaceReplace = AddButton(replaceMenu, "ReplaceReplaceInNoteSet", QStringLiteral("Replace"), 6, 1);
  ReplaceUndo = AddButton(replaceMenu, "ReplaceUndoInNoteSet", QStringLiteral("Undo"), 6, 2);
  // These three wait for a result: hits to edit, a preview to apply, or a replace to undo.
  for (QPushButton* button : {FindEdit, ReplaceReplace, ReplaceUndo}) button->setEnabled(false);
  connect(FindPreview, &QPushButton::clicked, this, &TNoteSetPanel::FindPreviewClick);
  connect(FindEdit, &QPushButton::clicked, this, &TNoteSetPanel::FindEditClick);
  connect(ReplacePreview, &QPushButton::clicked, this, &TNoteSetPanel::ReplacePreviewClick);
  connect(ReplaceReplace, &QPushButton::clicked, this, &TNoteSetPanel::ReplaceReplaceClick);
  connect(ReplaceUndo, &QPushButton::clicked, this, &TNoteSetPanel::ReplaceUndoClick);
}

void TNoteSetPanel::DiscardUndoCopies() {
  (void)Edit_ReplaceInNoteSetUndo(editor_.WorkSpace, {}, 0);
  // The constructor can return before creating the button.
  if (ReplaceUndo != nullptr) ReplaceUndo->setEnabled(false);
}

// Returns the hit count, which callers use to set the buttons. With preview true the same search
// runs as a trial, and a null status label just drops the progress text.
int TNoteSetPanel::Run(bool preview, const QString& findText, const QString& replaceText, QLabel* status,
                       const QString& caption) {
  QStringList report;
  findText_ = findText;
  int hits = 0;
  {
    // The inner block ends the busy pointer's life before the report window opens.
    const TBusyPointer busy;
    hits = Edit_ReplaceInNoteSet(
        editor_.WorkSpace,
        [status](const QString& text) {
          if (status != nullptr) status->setText(text);
        },
        preview, findText, replaceText, report, results_, fileNames_);
  }
  if (hits > 0) {
    auto* window = new TShowText(&editor_);
    // With the caption "Pre&view" and 3 hits the title reads "Preview (3)".
    window->setWindowTitle(Plain(caption) + QStringLiteral(" (") + QString::number(hits) + QLatin1Char(')'));
    window->SetLines(report);
    (void)ShowForm(window);
  }
  return hits;
}

void TNoteSetPanel::ReplacePreviewClick() {
  fileNames_.clear();
  // Undo copies belong to the latest replace, so they are dropped before a new search starts.
  DiscardUndoCopies();
  (void)editor_.TBSaveClick();
  const QString find = ExtendedAnsiToUnicode(editor_.ReplaceFindWhat->currentText());
  const QString replace = ExtendedAnsiToUnicode(editor_.ReplaceReplaceWith->currentText());
  auto* status = editor_.findChild<QLabel*>(QStringLiteral("Status"));
  // A replacement equal to the kFindOnly marker means search only: progress goes to the find
  // menu's label, and replacing stays locked whatever the hit count.
  const bool findOnly = replace == QString(kFindOnly);
  const int hits = Run(true, find, replace, findOnly ? editor_.FindCountResult : status,
                       findOnly ? FindPreview->text() : ReplacePreview->text());
  ReplaceReplace->setEnabled(hits > 0 && !findOnly);
  FindEdit->setEnabled(hits > 0);
}

// Reuses the replace preview by lending it the replace boxes: the search text and the kFindOnly
// marker go in, the preview runs, and the user's own entries are put back.
void TNoteSetPanel::FindPreviewClick() {
  const QString savedFind = editor_.ReplaceFindWhat->currentText();
  const QString savedReplace = editor_.ReplaceReplaceWith->currentText();
  editor_.ReplaceFindWhat->setEditText(editor_.FindWhat->currentText());
  editor_.ReplaceReplaceWith->setEditText(QString(kFindOnly));
  ReplacePreviewClick();
  editor_.ReplaceFindWhat->setEditText(savedFind);
  editor_.ReplaceReplaceWith->setEditText(savedReplace);
}

void TNoteSetPanel::ReplaceReplaceClick() {
  // Must come before Run, since the undo button should afterwards cover this replace alone.
  DiscardUndoCopies();
  (void)editor_.TBSaveClick();
  const QString find = ExtendedAnsiToUnicode(editor_.ReplaceFindWhat->currentText());
  const QString replace = ExtendedAnsiToUnicode(editor_.ReplaceReplaceWith->currentText());
  const int hits =
      Run(false, find, replace, editor_.findChild<QLabel*>(QStringLiteral("Status")), ReplaceReplace->text());
  ReplaceUndo->setEnabled(hits > 0);
  // Each replace needs a fresh preview with hits before it can run again.
  ReplaceReplace->setEnabled(false);
}

// Passes 1 where DiscardUndoCopies passes 0, to restore the copies rather than drop them. The
// button is then locked until another replace has hits.
void TNoteSetPanel::ReplaceUndoClick() {
  (void)Edit_ReplaceInNoteSetUndo(editor_.WorkSpace, {}, 1);
  ReplaceUndo->setEnabled(false);
  (void)editor_.TBSaveClick();
}

void TNoteSetPanel::FindEditClick() {
  (void)editor_.TBSaveClick();
  if (results_.empty()) return;
  QStringList places;
  for (const TNoteFindResult& hit : results_) {
    // Each place is one line of note key, position and quoted search text led by the kFindOnly
    // marker; key 12 at position 5 starts with "12 5".
    places << FmtDec(hit.noteKey) + QLatin1Char(' ') + FmtDec(hit.position) + QStringLiteral(" \"") +
                  QChar(kFindOnly) + findText_ + QLatin1Char('"');
  }
  places.sort();
  // The first place is opened now, so only the remaining ones go to the auto-edit list, and no
  // file is saved for a single hit.
  const QString first = places.takeFirst();
  if (!places.isEmpty()) (void)SaveToFile(places, AutoEditListPath());
  // The hits are used up here, so another preview is needed before editing from the search again.
  results_.clear();
  FindEdit->setEnabled(false);
  // The copy keeps the note type, module and column steady for both calls below, even if opening
  // the note changes the editor's workspace.
  const TWorkSpace space = editor_.WorkSpace;
  // Token 1 of the line is the note key and token 2, read below, is the position.
  const int32_t note = TokenInt(first, 1);
  (void)TB_Edit(nullptr, 0, space.NoteType, space.Module, note, QString(), findText_, TokenInt(first, 2),
                space.Column, editor_.ReturnMode);
  // The text windows follow a commentary hit to its verse.
  if (space.NoteType == NTS) MdiSync(nullptr, note, true, NTS, space.Module);
}

TNoteSetPanel* NoteSetPanel(TBasicEditor& editor) {
  // Relies on the constructor making the panel a direct child of the editor; the result is null
  // when the editor has no panel.
  return editor.findChild<TNoteSetPanel*>(QStringLiteral("NoteSetPanel"), Qt::FindDirectChildrenOnly);
}
