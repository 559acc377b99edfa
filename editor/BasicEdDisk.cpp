// The editor's file against the file on disk (editor/EditDiskFile.h):
// another program may change or delete a file while an editor has it open.
// When the editor comes to the front it looks: a text without unsaved
// changes is offered the changed file, a file that went is told and its text
// kept to be saved again; and a save asks before it writes over a version it
// has not seen. Notes are the program's own and are not looked at.
#include <QPlainTextEdit>
#include <QTimer>

#include "core/MessageIds.h"
#include "core/MessageReads.h"
#include "core/Msgs.h"
#include "core/StrngLst.h"
#include "core/VBForms.h"
#include "editor/BasicEdGui.h"
#include "editor/EditRoutines.h"
#include "editor/MBCntrlGui.h"

namespace {

enum TDiskText { dtCaption = 0, dtReload = 1, dtOverwrite = 2, dtGone = 3 };

QString DiskText(TDiskText which, const QString& fileName) {
  QStringList lines;
  GetMessageList(kListTextEditorFileOnDisk, lines);
  const char* const fallbacks[] = {
      "File Changed Outside the Editor",
      "Another program has changed %1 since it was opened here. Load the changed file?",
      "Another program has changed %1 since it was opened or last saved here. Save this text over it? Its "
      "changes are then lost.",
      "%1 is no longer there: another program deleted or moved it. The text stays open here; save it to "
      "write the file again."};
  return MessageLineOr(lines, which, fallbacks[which]).replace(QLatin1String("%1"), fileName);
}

bool AskAboutDisk(TDiskText which, const QString& fileName) {
  return MessageBox(DiskText(which, fileName), mtConfirmation, 0, DiskText(dtCaption, fileName));
}

}  // namespace

void TBasicEditor::RememberFileOnDisk() {
  diskStamp_ = WorkSpace.IsFile ? TakeDiskFileStamp(WorkSpace.FileName) : TDiskFileStamp();
}

void TBasicEditor::PostFileOnDiskCheck() {
  if (!WorkSpace.IsFile || diskCheckPosted_) return;
  // Not inside the activation itself: the box would take the focus the
  // window is being given.
  diskCheckPosted_ = true;
  QTimer::singleShot(0, this, [this] {
    diskCheckPosted_ = false;
    CheckFileOnDisk();
  });
}

void TBasicEditor::CheckFileOnDisk() {
  // A dialog of the editor's own (the spell check, a question) is over it:
  // the look waits for the editor's next turn at the front.
  if (!WorkSpace.IsFile || closing_ || checkingDisk_ || IsModalForm()) return;
  const TDiskFileChange change = CompareDiskFile(diskStamp_, WorkSpace.FileName);
  if (change == TDiskFileChange::None) return;
  checkingDisk_ = true;
  // Each version is told of once: the box may bring the editor to the
  // front again.
  const bool unsaved = Text() != BaselineText;
  if (change == TDiskFileChange::Gone) {
    RememberFileOnDisk();
    (void)MessageBox(DiskText(dtGone, WorkSpace.FileName), mtWarning, 0,
                     DiskText(dtCaption, WorkSpace.FileName));
    // Nothing on disk holds the text any more: closing asks to save it.
    BaselineText.clear();
    TBSaveState(true);
  } else if (!unsaved) {
    const TDiskFileStamp seen = TakeDiskFileStamp(WorkSpace.FileName);
    if (AskAboutDisk(dtReload, WorkSpace.FileName)) {
      ReloadFromDisk();
    } else {
      // The reader keeps this text: a save writes it without asking again.
      diskStamp_ = seen;
    }
  }
  // A text with unsaved changes is asked about when it is saved.
  checkingDisk_ = false;
}

void TBasicEditor::ShownFileDeleted() {
  RememberFileOnDisk();
}

bool TBasicEditor::MayOverwriteFileOnDisk() {
  if (!WorkSpace.IsFile) return true;
  // A file that went is written again, as the reader was told.
  if (CompareDiskFile(diskStamp_, WorkSpace.FileName) != TDiskFileChange::Changed) return true;
  const TDiskFileStamp seen = TakeDiskFileStamp(WorkSpace.FileName);
  if (!AskAboutDisk(dtOverwrite, WorkSpace.FileName)) return false;
  diskStamp_ = seen;
  return true;
}

void TBasicEditor::ReloadFromDisk() {
  QStringList lines;
  if (!ReadFileLines(lines)) {
    // The loading told why; the text stays as it was.
    RememberFileOnDisk();
    return;
  }
  RemoveSpuriousIndent(lines);
  ToEditorForm(lines, QString());
  UpdateBegin();
  PositionSaveCurrent();
  MemoSetLines(MwpBox, lines);
  PositionRestoreCurrent();
  UpdateEnd();
  BaselineText = Text();
  LastSavedText = BaselineText;
  SavedLength = LengthOf(Lines());
  SaveRequired = true;  // so that TBSaveState(False) takes effect
  TBSaveState(false);
  RememberFileOnDisk();
  UpdateCaption();
}
