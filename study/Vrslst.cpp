/*
 * Edits the user's verse list on a working copy, list_, whose entry 0 is the count and whose
 * verses start at entry 1. Handlers such as Delete and Sort change list_, rebuild the rows with
 * ShowList and then refresh the buttons with SetOpts. rows_ links each visible row to its entry in
 * list_, so it must be rebuilt when the list changes. OK, Save and a reject during shutdown copy
 * list_ to UserVerseList and CurrentVerseList; an ordinary Cancel drops it. FormInit must run
 * before the dialog is shown.
 */
#include "study/Vrslst.h"

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <algorithm>

#include "core/ClpBrd.h"
#include "core/FormDefaults.h"
#include "core/KeyRtns.h"
#include "core/KeyRtnsGui.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "core/VCL_FM.h"
#include "core/WinSys.h"
#include "display/Common.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/TextBox.h"
#include "display/WindowServices.h"
#include "modules/BibleCtl.h"
#include "modules/DLLCalls.h"
#include "modules/DLLVTxt.h"
#include "platform/TerminationSignals.h"
#include "study/SelWpRtns.h"
#include "study/ShowPass.h"
#include "study/VerseListRtns.h"

namespace {

// Help topics are named by their number in the topic table, not by their
// help context id.
constexpr uint8_t kHelpEditVerseList = 42;
constexpr int kKeyEnter = 13;
constexpr int32_t kEditorModeVerseList = 4;

int32_t Count(const TVerseListArray& list) {
  return list.empty() ? 0 : list[0];
}

bool EditorIsClipboardTarget() {
  const TWindowServices& services = WindowServices();
  return services.editorIsClipboardTarget && services.editorIsClipboardTarget();
}

}  // namespace

TVerseLst::TVerseLst(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("VerseLst"));
  newEntry_ = new TStaticText(QStringLiteral("New entry*"), this);
  newEntry_->setObjectName(QStringLiteral("NewEntry"));
  newEntry_->setGeometry(12, 10, 260, 18);
  txtBox_ = new QComboBox(this);
  txtBox_->setObjectName(QStringLiteral("TxtBox"));
  txtBox_->setEditable(true);
  txtBox_->setInsertPolicy(QComboBox::NoInsert);
  txtBox_->setGeometry(12, 28, 260, 24);
  vLab_ = new TStaticText(QStringLiteral("Verses*"), this);
  vLab_->setObjectName(QStringLiteral("VLab"));
  vLab_->setGeometry(12, 60, 260, 18);
  vrsLst_ = new QListWidget(this);
  vrsLst_->setObjectName(QStringLiteral("VrsLst"));
  vrsLst_->setGeometry(12, 78, 260, 200);
  vrsTxt_ = new QPlainTextEdit(this);
  vrsTxt_->setObjectName(QStringLiteral("VrsTxt"));
  vrsTxt_->setReadOnly(true);
  vrsTxt_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  vrsTxt_->setGeometry(12, 288, 496, 130);
  // Two columns of buttons beside the list.
  const auto button = [&](const char* name, const char* caption, int column, int row) {
    // Column 1, row 3 lands at x 284 + 114 = 398 and y 28 + 93 = 121, and ends at x 508 in a
    // dialog 520 wide.
    return DialogButton(this, name, QString::fromLatin1(caption),
                        QRect(284 + column * 114, 28 + row * 31, 110, 25));
  };
  cmdAdd_ = button("CmdAdd", "Add*", 0, 0);
  cmdInsert_ = button("CmdInsert", "Insert*", 0, 1);
  cmdChange_ = button("CmdChange", "Change*", 0, 2);
  cmdDelete_ = button("CmdDelete", "Delete*", 0, 3);
  cmdSort_ = button("CmdSort", "Sort*", 0, 4);
  cmdClear_ = button("CmdClear", "Clear*", 0, 5);
  cmdAddList_ = button("CmdAddList", "Add List*", 0, 6);
  cmdContext_ = button("CmdContext", "Show Context*", 0, 7);
  cmdOk_ = button("CmdOK", "OK*", 1, 0);
  cmdExit_ = button("CmdExit", "Cancel*", 1, 1);
  cmdHelp_ = button("CmdHelp", "Help*", 1, 2);
  cmdLoad_ = button("CmdLoad", "Load*", 1, 3);
  cmdSave_ = button("CmdSave", "Save*", 1, 4);
  cmdSaveClipboard_ = button("CmdSaveClipboard", "Save Clipboard*", 1, 5);
  cmdEdit_ = button("CmdEdit", "Edit*", 1, 6);
  cmdOk_->setDefault(true);
  resize(520, 430);

  const int caption = kFormUserVerseList;
  // reads: FormUserVerseList
  prefix_ = GetMessage(caption) + QStringLiteral(": ");
  SetCaptionForLabel(newEntry_, GetMessage(0), txtBox_);
  SetCaptionForLabel(vLab_, GetMessage(0), vrsLst_);
  for (QPushButton* b : {cmdAdd_, cmdDelete_, cmdChange_, cmdSort_, cmdClear_, cmdAddList_, cmdLoad_,
                         cmdSave_, cmdSaveClipboard_, cmdContext_, cmdInsert_, cmdEdit_})
    SetCaptionForButton(b, GetMessage(0));
  ClearExcessMessageLines();

  connect(cmdAdd_, &QPushButton::clicked, this, [this] { CmdAddClick(); });
  connect(cmdInsert_, &QPushButton::clicked, this, [this] { CmdInsertClick(); });
  connect(cmdChange_, &QPushButton::clicked, this, [this] { CmdChangeClick(); });
  connect(cmdDelete_, &QPushButton::clicked, this, [this] { CmdDeleteClick(); });
  connect(cmdSort_, &QPushButton::clicked, this, [this] { CmdSortClick(); });
  connect(cmdClear_, &QPushButton::clicked, this, [this] { CmdClearClick(); });
  connect(cmdAddList_, &QPushButton::clicked, this, [this] { CmdAddListClick(); });
  connect(cmdContext_, &QPushButton::clicked, this, [this] { CmdContextClick(); });
  connect(cmdLoad_, &QPushButton::clicked, this, [this] { CmdLoadClick(); });
  connect(cmdSave_, &QPushButton::clicked, this, [this] { CmdSaveClick(); });
  connect(cmdSaveClipboard_, &QPushButton::clicked, this, [this] { CmdSaveClipboardClick(); });
  connect(cmdEdit_, &QPushButton::clicked, this, [this] { CmdEditClick(); });
  connect(cmdOk_, &QPushButton::clicked, this, [this] { CmdOKClick(); });
  connect(cmdExit_, &QPushButton::clicked, this, [this] { reject(); });
  connect(cmdHelp_, &QPushButton::clicked, this, [] { TB_Help(kHelpEditVerseList); });
  connect(txtBox_, &QComboBox::editTextChanged, this, [this] { TxtBoxChange(); });
  connect(vrsLst_, &QListWidget::currentRowChanged, this, [this] { ShowSelected(); });
  // The row chosen for the reader when the list is shown is current already:
  // a click on it changes nothing, yet is meant to show its verse.
  connect(vrsLst_, &QListWidget::itemClicked, this, [this] { ShowSelected(); });
  connect(vrsLst_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { txtBox_->setEditText(item->text()); });
}

QPushButton* TVerseLst::Button(const char* name) const {
  return findChild<QPushButton*>(QString::fromLatin1(name));
}

void TVerseLst::FormInit(TVerseListShell shell) {
  shell_ = std::move(shell);
  fileName_ = KeyEntries(ktUVL).value(0);
  if (fileName_.isEmpty()) {
    fileName_ = DefaultVerseListFileName();
    // Stored so that the file dialogs, which fill their name box from the same history, offer the
    // name shown in the caption.
    KeyPush(fileName_, ktUVL);
  }
  SetCaption();
  // A copy: edits do not reach UserVerseList until OK or Save, apart from Clear, which empties
  // both at once.
  list_ = UserVerseList.empty() ? EmptyVerseList() : UserVerseList;
  if (Count(CurrentVerseList) == 0) {
    // The list of the last search is empty: the last text window holding a
    // verse list stands for it.
    int32_t cursor = 0;
    TMdiChild* window = nullptr;
    while (GetChild(cursor, window)) {
      // There is no break, so the last match wins: windows with 4, 0 and 7 verses leave the list
      // of 7.
      if (Count(window->VerseList) > 0) CurrentVerseList = window->VerseList;
    }
  }
  const TDefaultFont font = GetFont(static_cast<uint8_t>(CodePage(VSN, DefaultVersion)));
  vrsTxt_->setFont(QFont(font.name, font.size, font.bold ? QFont::Bold : QFont::Normal));
  const int32_t codePage = CodePage(VSN, DefaultVersion);
  if (codePage != 4 && codePage != 5) {
    SetBookNameFont(txtBox_, codePage);
    SetBookNameFont(vrsLst_, codePage);
  }
  if (!EditorOpenerInstalled()) {
    cmdEdit_->setEnabled(false);
    cmdEdit_->setToolTip(QStringLiteral("Not available in this version: the note editor."));
  }
  ShowList();
  KeyLoadComboBox(txtBox_, ktVSN, true);
  // Loading the history may leave a reference in the box, and OK would then add it instead of
  // closing.
  txtBox_->setEditText(QString());
  SetOpts();
  // The row chosen shows its verse, as every row chosen later does.
  ShowSelectedOrNothing();
  SetFormDefaults(this);
  txtBox_->setFocus();
}

void TVerseLst::SetCaption() {
  setWindowTitle(prefix_ + fileName_);
}

// Inserts the typed verses before the given entry and selects the first of them. Text that does
// not parse is reported and leaves the list alone, and the result is false.
bool TVerseLst::AddVrs(int32_t position) {
  const QString text = txtBox_->currentText();
  const TVerseListArray verses = ParseVerseListEntry(text);
  txtBox_->setFocus();
  if (!IsVerseListEntry(text)) {
    (void)ErrMsgRtn(kErrorInvalidVerseCrossReference, QLatin1Char('#') + text);
    return false;
  }
  // With 3 entries the position is held to the range 1 to 4: 0 becomes 1, and 9 becomes 4, which
  // appends.
  position = std::clamp(position, 1, Count(list_) + 1);
  InsertVerses(list_, position, verses);
  ShowList();
  vrsLst_->setCurrentRow(RowOfEntry(position));
  return true;
}

// Rebuilds the rows and rows_ together from list_. Signals are blocked so that half-built rows do
// not reach ShowSelected; choosing a row is left to the caller or SetOpts.
void TVerseLst::ShowList() {
  const QSignalBlocker blocker(vrsLst_);
  vrsLst_->clear();
  rows_.clear();
  for (int32_t i = 1; i <= Count(list_); ++i) {
    const QString reference = VerseListReference(list_[static_cast<size_t>(i)]);
    if (reference.isEmpty()) continue;
    vrsLst_->addItem(reference);
    // A verse without a reference gets no row, so rows and entries can differ: if entry 2 of 4 is
    // skipped, rows_ is {1, 3, 4} and row 1 means entry 3.
    rows_.push_back(i);
  }
}

// Returns 0 for no row or one out of range; entry 0 is the count, so 0 cannot be mistaken for a
// verse.
int32_t TVerseLst::EntryOfRow(int row) const {
  return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[static_cast<size_t>(row)] : 0;
}

// rows_ is ascending, as the binary search needs. With rows_ {1, 3, 4}, entry 2 gives row 1, the
// next one shown, entry 5 gives the last row, 2, and an empty rows_ gives -1.
int TVerseLst::RowOfEntry(int32_t entry) const {
  const auto found = std::lower_bound(rows_.begin(), rows_.end(), entry);
  if (found == rows_.end()) return static_cast<int>(rows_.size()) - 1;
  return static_cast<int>(found - rows_.begin());
}

// Fills the pane with one line per verse from first to last, and stops at the first verse whose
// text or reference cannot be had, keeping the lines before it.
void TVerseLst::ShowVrs(int32_t first, int32_t last, int32_t current) {
  HTPRT(VSN, DefaultVersion);
  vrsTxt_->hide();
  QStringList lines;
  int currentLine = 0;
  for (int32_t verse = first; verse <= last; ++verse) {
    QString text;
    if (VerseTxt(VSN, DefaultVersion, verse, DisplayFlags, text, lsPlain, false, AltVersions, false, false) !=
        kVerseOk)
      break;
    const QString reference = VerseListReference(verse);
    if (reference.isEmpty()) break;
    // Taken before the line is added, so it is that line's index. findBlockByNumber below relies
    // on one text block per verse; a line break inside a verse would shift it.
    if (verse == current) currentLine = static_cast<int>(lines.size());
    lines << reference + QLatin1Char(' ') + RemoveControlCharactersFromText(text).trimmed();
  }
  vrsTxt_->setPlainText(lines.join(QLatin1Char('\n')));
  vrsTxt_->show();
  QTextCursor cursor(vrsTxt_->document()->findBlockByNumber(currentLine));
  vrsTxt_->setTextCursor(cursor);
  vrsTxt_->ensureCursorVisible();
  SetOpts();
}

void TVerseLst::SetOpts() {
  TxtBoxChange();
  const bool any = vrsLst_->count() > 0;
  for (QPushButton* b : {cmdClear_, cmdDelete_, cmdChange_, cmdContext_, cmdSave_}) b->setEnabled(any);
  if (any && vrsLst_->currentRow() < 0) {
    // Without the blocker the new selection would run ShowSelected and ShowVrs, and ShowVrs calls
    // SetOpts again.
    const QSignalBlocker blocker(vrsLst_);
    vrsLst_->setCurrentRow(0);
  }
  cmdAddList_->setEnabled(Count(CurrentVerseList) > 0);
  cmdSort_->setEnabled(vrsLst_->count() >= 2);
}

void TVerseLst::TxtBoxChange() {
  const QString text = txtBox_->currentText();
  const bool parses = IsVerseListEntry(text);
  cmdAdd_->setEnabled(parses);
  cmdInsert_->setEnabled(parses);
  // A valid entry lets OK add it and an empty box lets OK close; text that does not parse disables
  // it, so it is not lost unnoticed.
  cmdOk_->setEnabled(parses || text.trimmed().isEmpty());
}

int32_t TVerseLst::SelectedVerse() const {
  const int32_t entry = EntryOfRow(vrsLst_->currentRow());
  return entry > 0 ? list_[static_cast<size_t>(entry)] : 0;
}

void TVerseLst::ShowSelected() {
  const int32_t verse = SelectedVerse();
  if (verse > 0) ShowVrs(verse, verse, verse);
}

void TVerseLst::CmdAddClick() {
  const int32_t count = Count(list_);
  if (!AddVrs(count + 1)) return;
  txtBox_->setEditText(QString());
  // The entries added start just after the old count: with 3 before, the first new verse is
  // list_[4].
  const int32_t verse = Count(list_) > count ? list_[static_cast<size_t>(count) + 1] : 0;
  if (verse > 0) ShowVrs(verse, verse, verse);
  SetOpts();
  txtBox_->setFocus();
}

void TVerseLst::CmdInsertClick() {
  const int32_t entry = EntryOfRow(vrsLst_->currentRow());
  (void)AddVrs(entry > 0 ? entry : Count(list_) + 1);
  txtBox_->setEditText(QString());
  SetOpts();
  txtBox_->setFocus();
}

// Moves the selected verse out of the list and into the entry box; it is gone from list_ until Add
// or Insert puts it back.
void TVerseLst::CmdChangeClick() {
  const int row = vrsLst_->currentRow();
  if (row < 0) return;
  vrsTxt_->clear();
  // Text and entry number are read before ShowList, which deletes the items and rebuilds rows_.
  txtBox_->setEditText(vrsLst_->item(row)->text());
  RemoveVerse(list_, EntryOfRow(row));
  ShowList();
  SetOpts();
  txtBox_->setFocus();
}

void TVerseLst::CmdDeleteClick() {
  const int row = vrsLst_->currentRow();
  if (row < 0) return;
  RemoveVerse(list_, EntryOfRow(row));
  ShowList();
  if (vrsLst_->count() == 0) {
    vrsTxt_->clear();
  } else {
    // The verse after the deleted one moves into its row. Deleting row 4 of 5 rows numbered from 0
    // leaves 4, so min(4, 3) selects the new last row.
    vrsLst_->setCurrentRow(std::min(row, vrsLst_->count() - 1));
  }
  SetOpts();
  txtBox_->setFocus();
}

void TVerseLst::CmdClearClick() {
  list_ = EmptyVerseList();
  // Takes effect at once: a later Cancel does not bring the list back. CurrentVerseList stays, so
  // Add List can still use it.
  UserVerseList = EmptyVerseList();
  vrsLst_->clear();
  txtBox_->setEditText(QString());
  vrsTxt_->clear();
  SetOpts();
  txtBox_->setFocus();
}

void TVerseLst::CmdContextClick() {
  const int32_t verse = SelectedVerse();
  if (verse <= 0) return;
  const TVerseSpan span = ContextSpan(verse);
  ShowVrs(span.first, span.last, verse);
  txtBox_->setFocus();
}

void TVerseLst::CmdSortClick() {
  SortVerseListUnique(list_);
  ShowList();
  SetOpts();
  // SetOpts selected the first row with signals blocked, so the pane has to be filled here.
  ShowSelectedOrNothing();
  txtBox_->setFocus();
}

// After the list was rebuilt the pane shows the verse now selected: the one
// it showed may have moved or gone.
void TVerseLst::ShowSelectedOrNothing() {
  if (vrsLst_->count() == 0)
    vrsTxt_->clear();
  else
    ShowSelected();
}

void TVerseLst::CmdAddListClick() {
  AppendStandardVerses(list_, CurrentVerseList);
  KeyPush(txtBox_->currentText(), ktVSN);
  txtBox_->setEditText(QString());
  ShowList();
  SetOpts();
  txtBox_->setFocus();
}

void TVerseLst::CmdLoadClick() {
  // Only a file read replaces the edits: a cancelled file dialog keeps them.
  bool loaded = false;
  TVerseListShell shell = shell_;
  // The import dialog makes this call only after a file was read, which makes it the sign of
  // success. It forwards to shell_ because the local copy's callback is this one and would call
  // itself.
  shell.setVerseListTitle = [this, &loaded](const QString& title) {
    loaded = true;
    if (shell_.setVerseListTitle) shell_.setVerseListTitle(title);
  };
  ImportVerseListFile(this, false, shell);
  if (loaded) {
    // Read here and not in the callback, because the import dialog pushes the name after making
    // that call.
    fileName_ = KeyGet(ktUVL);
    SetCaption();
    list_ = UserVerseList.empty() ? EmptyVerseList() : UserVerseList;
    ShowList();
    SetOpts();
    ShowSelectedOrNothing();
  }
  SetOpts();
  txtBox_->setFocus();
}

void TVerseLst::CmdSaveClick() {
  // The export writes UserVerseList, or CurrentVerseList when that is empty, so both are set to
  // what is shown. The edits are thereby kept even if the file dialog or this one is cancelled.
  UserVerseList = list_;
  CurrentVerseList = list_;
  ExportVerseListFile(this, shell_);
  fileName_ = KeyEntries(ktUVL).value(0, fileName_);
  SetCaption();
  txtBox_->setFocus();
}

void TVerseLst::CmdSaveClipboardClick() {
  const QStringList lines =
      BuildVerseList(QString(), list_, EditorIsClipboardTarget() ? Opt.printerLineSize : 0);
  QString text;
  for (const QString& line : lines) text += line + QStringLiteral("\r\n");
  ClipPutText(text, 1);
  txtBox_->setFocus();
  (void)ClipPasteIntoWordProcessor();
}

void TVerseLst::CmdEditClick() {
  if (Count(list_) == 0) return;
  const QString find = KeyPop(ktFND);
  KeyPush(find, ktFND);
  QStringList lines = AutoEditLines(list_, find);
  // The first line starts with the note number: "120 text" gives 120, and a first word that is not
  // a number gives 0. takeFirst needs at least one line.
  const int32_t note = lines.takeFirst().section(QLatin1Char(' '), 0, 0).toInt();
  if (!lines.isEmpty()) (void)SaveToFile(lines, UDPath + QStringLiteral("AutoEdit.Lst"));
  // An empty box makes CmdOKClick commit and close instead of adding an entry.
  txtBox_->setEditText(QString());
  CmdOKClick();
  const int32_t module = BibleCtl ? BibleCtl->FindDefaultNotePtr(NTS) : 0;
  (void)TB_Edit(parentWidget(), 0, NTS, module, note, QString(), find, 1, 1, kEditorModeVerseList);
  MdiSync(nullptr, note, true, NTS, module);
}

void TVerseLst::CmdOKClick() {
  // Typed text is added first and the dialog stays open; as the box is then empty, the next OK
  // closes it.
  if (cmdAdd_->isEnabled() && !txtBox_->currentText().trimmed().isEmpty()) {
    CmdAddClick();
    return;
  }
  UserVerseList = list_;
  CurrentVerseList = list_;
  accept();
}

void TVerseLst::reject() {
  // The shutdown cancels the open dialogs; what the reader built here is
  // not thrown away with them.
  if (Platform::TerminationRequested()) {
    UserVerseList = list_;
    CurrentVerseList = list_;
  }
  TForm::reject();
}

void TVerseLst::FormKeyDown(int& key, int shiftState) {
  if (key == kKeyEnter && shiftState == 0 && cmdAdd_->isEnabled() &&
      !txtBox_->currentText().trimmed().isEmpty()) {
    CmdAddClick();
    // The box is empty after the add, so passing Enter on to the OK button would close the dialog.
    key = 0;
    return;
  }
  VBFormKeyDown(cmdOk_, cmdExit_, cmdHelp_, key, shiftState);
}

void EditVerseList(QWidget* parent, const TVerseListShell& shell) {
  auto* dialog = new TVerseLst(parent);
  dialog->FormInit(shell);
  (void)ShowForm(dialog);
}
