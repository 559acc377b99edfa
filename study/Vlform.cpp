/*
 * Runs a single dialog that either imports a verse list file or exports one. CreateFormInit must
 * run before the dialog is shown: it sets the direction that the handlers for typing, browsing and
 * OK branch on, and fills the name box from the stored history. Typing and browsing meet in
 * FileNameChange, which decides whether OK can be pressed for an import. CmdOkClick hands the file
 * to VLGet or VLPut, and after success records the name, calls back into the main window where
 * needed and closes.
 */
#include "study/Vlform.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "core/FormDefaults.h"
#include "core/KeyRtns.h"
#include "core/KeyRtnsGui.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/VCL_FM.h"
#include "core/WinSys.h"
#include "study/VerseListRtns.h"

namespace {

// Help topics are named by their number in the topic table, not by their
// help context id.
constexpr uint8_t kHelpExportVerseList = 45;
constexpr uint8_t kHelpImportVerseList = 50;

// Entry 0 is the number of verses that follow, so a vector without entries and one holding just 0
// both count as empty.
bool HoldsVerses(const TVerseListArray& list) {
  return !list.empty() && list[0] > 0;
}

}  // namespace

TVL::TVL(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("VL"));
  fileNameLab_ = new TStaticText(QStringLiteral("File*"), this);
  fileNameLab_->setObjectName(QStringLiteral("VLFileNameLab"));
  fileNameLab_->setGeometry(12, 10, 300, 18);
  fileName_ = new QComboBox(this);
  fileName_->setObjectName(QStringLiteral("VLFileName"));
  fileName_->setEditable(true);
  // The drop-down shows the stored file history, so Enter must not add whatever was typed;
  // CmdOkClick records a name once the file work has succeeded.
  fileName_->setInsertPolicy(QComboBox::NoInsert);
  fileName_->setGeometry(12, 28, 300, 24);
  action_ = new QGroupBox(QStringLiteral("Action*"), this);
  action_->setObjectName(QStringLiteral("VL_Action"));
  action_->setGeometry(12, 62, 300, 76);
  append_ = new QRadioButton(QStringLiteral("Append*"), action_);
  append_->setObjectName(QStringLiteral("VL_Append"));
  append_->setGeometry(12, 20, 270, 22);
  replace_ = new QRadioButton(QStringLiteral("Replace*"), action_);
  replace_->setObjectName(QStringLiteral("VL_Replace"));
  replace_->setGeometry(12, 46, 270, 22);
  append_->setChecked(true);
  const auto button = [&](const char* name, const char* caption, int top) {
    return DialogButton(this, name, QString::fromLatin1(caption), QRect(324, top, 95, 25));
  };
  cmdOk_ = button("CmdOk", "OK*", 28);
  cmdExit_ = button("CmdExit", "Exit*", 60);
  cmdHelp_ = button("CmdHelp", "Help*", 92);
  cmdBrowse_ = button("CmdBrowse", "Browse*", 124);
  cmdOk_->setDefault(true);
  resize(431, 160);
  SetFormDefaults(this);
  connect(cmdOk_, &QPushButton::clicked, this, [this] { CmdOkClick(); });
  connect(cmdExit_, &QPushButton::clicked, this, [this] { reject(); });
  connect(cmdHelp_, &QPushButton::clicked, this, [this] { TB_Help(static_cast<uint8_t>(helpTopic_)); });
  connect(cmdBrowse_, &QPushButton::clicked, this, [this] { CmdBrowseClick(); });
  connect(fileName_, &QComboBox::editTextChanged, this, [this] { FileNameChange(); });
}

void TVL::CreateFormInit(bool exportList, bool showAfterImport, TVerseListShell shell) {
  export_ = exportList;
  showAfterImport_ = showAfterImport;
  shell_ = std::move(shell);
  helpTopic_ = exportList ? kHelpExportVerseList : kHelpImportVerseList;
  // Caption, then the captions of the file name, the action and its two
  // choices.
  setWindowTitle(GetMessage(exportList ? kFormExportVerseList : kFormImportVerseList));
  // GetMessage(0) continues with the next line of the message begun above, so these calls must
  // stay in the order of its lines.
  SetCaptionForLabel(fileNameLab_, GetMessage(0), fileName_);
  SetCaptionForGroupBox(action_, GetMessage(0));
  SetCaptionForRadioButton(append_, GetMessage(0));
  SetCaptionForRadioButton(replace_, GetMessage(0));
  ClearExcessMessageLines();
  KeyLoadComboBox(fileName_, ktUVL, true);
  // Called directly so that OK fits the name now in the box even if loading the history raised no
  // change signal.
  FileNameChange();
}

void TVL::FileNameChange() {
  // An export may create its file, so a name that does not exist yet must not disable OK.
  if (export_) return;
  const QString name = VerseListFilePath(fileName_->currentText());
  cmdOk_->setEnabled(!name.isEmpty() && File_Exists(name));
}

void TVL::CmdOkClick() {
  const QString name = VerseListFilePath(fileName_->currentText());
  if (name.isEmpty()) return;
  const bool append = append_->isChecked();
  if (export_) {
    // The user's list wins. With 0 verses there and 12 in CurrentVerseList, the 12 are written
    // with the last search's text as title.
    const bool user = HoldsVerses(UserVerseList);
    if (!VLPut(name, append, user ? UserVerseList : CurrentVerseList,
               user ? QStringLiteral("User List") : shell_.lastSearchText))
      return;
  } else {
    QString title;
    // A failed read leaves the dialog open, the caption unchanged and the history untouched, so
    // another name can be tried.
    if (!VLGet(name, append, &title)) return;
    if (shell_.setVerseListTitle) shell_.setVerseListTitle(title);
  }
  // The history's newest name is the file the list was last read from or
  // written to, which the verse list editor names and offers to save to
  // next: a file that could not be read or written is not that file (a
  // damaged list would be written over). It keeps the file's real name.
  KeyPush(name, ktUVL);
  if (!export_ && showAfterImport_ && shell_.viewVerseList) shell_.viewVerseList();
  accept();
}

void TVL::CmdBrowseClick() {
  QString name = fileName_->currentText().trimmed();
  const QString folder = name.isEmpty() ? UDPath : QFileInfo(name).absolutePath();
  const QString filter = QStringLiteral("(*.Lst)|*.Lst");
  const bool chosen = export_ ? DialogueSave(this, QStringLiteral("Lst"), filter, folder, windowTitle(), name)
                              : DialogueOpen(this, QStringLiteral("Lst"), filter, folder, windowTitle(),
                                             ooPathMustExist | ooFileMustExist, name);
  // A cancelled file dialog leaves the typed name as it was.
  if (chosen) {
    if (name.trimmed().isEmpty()) name = DefaultVerseListFileName();
    fileName_->setEditText(name);
  }
  // Checks the disk again even when the text did not change and so raised no signal.
  FileNameChange();
}

void TVL::FormKeyDown(int& key, int shiftState) {
  VBFormKeyDown(cmdOk_, cmdExit_, cmdHelp_, key, shiftState);
}

void ImportVerseListFile(QWidget* parent, bool showAfterImport, const TVerseListShell& shell) {
  auto* dialog = new TVL(parent);
  dialog->CreateFormInit(false, showAfterImport, shell);
  (void)ShowForm(dialog);
}

void ExportVerseListFile(QWidget* parent, const TVerseListShell& shell) {
  auto* dialog = new TVL(parent);
  dialog->CreateFormInit(true, false, shell);
  (void)ShowForm(dialog);
}
