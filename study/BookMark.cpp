#include "study/BookMark.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "core/FormDefaults.h"
#include "core/MdiLink.h"
#include "core/MessageIds.h"
#include "core/MessageReads.h"
#include "core/Msgs.h"
#include "core/VCL_FM.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/RichBox.h"
#include "modules/DLLCalls.h"

namespace {

constexpr uint8_t kHelpBookMarks = 12;
constexpr int kKeyEnter = 13;

}  // namespace

TBookMarks::TBookMarks(QStringList& bookMarks, const QString& language, uint8_t noteType, TNotePtr notePtr,
                       int32_t number, int32_t selStart, QWidget* parent)
    : TForm(parent), bookMarks_(bookMarks) {
  setObjectName(QStringLiteral("BookMarks"));
  setWindowTitle(QStringLiteral("Bookmarks*"));
  listLab_ = new TStaticText(QStringLiteral("Bookmarks*"), this);
  listLab_->setObjectName(QStringLiteral("BookMarkDescriptionsLab"));
  listLab_->setGeometry(12, 10, 300, 18);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("BookMarkDescriptions"));
  list_->setGeometry(12, 28, 300, 200);
  nameLab_ = new TStaticText(QStringLiteral("New bookmark*"), this);
  nameLab_->setObjectName(QStringLiteral("NewBookMarkNameLab"));
  nameLab_->setGeometry(12, 236, 300, 18);
  name_ = new QLineEdit(this);
  name_->setObjectName(QStringLiteral("NewBookMarkName"));
  name_->setGeometry(12, 254, 300, 24);
  const auto button = [&](const char* name, const char* caption, int top) {
    return DialogButton(this, name, QString::fromLatin1(caption), QRect(324, top, 95, 25));
  };
  cmdAdd_ = button("CmdAdd", "Add*", 28);
  cmdDelete_ = button("CmdDelete", "Delete*", 60);
  cmdGoTo_ = button("CmdGoTo", "Go To*", 92);
  cmdExit_ = button("CmdExit", "Exit*", 140);
  cmdHelp_ = button("CmdHelp", "Help*", 172);
  cmdExit_->setDefault(true);
  resize(431, 290);

  marks_.Load(bookMarks_);
  list_->addItems(marks_.Items());
  setWindowTitle(GetMessage(kFormBookMarks));
  SetCaptionForLabel(listLab_, GetMessage(0), list_);
  SetCaptionForLabel(nameLab_, GetMessage(0), name_);
  SetCaptionForButton(cmdAdd_, GetMessage(0));
  SetCaptionForButton(cmdDelete_, GetMessage(0));
  SetCaptionForButton(cmdGoTo_, GetMessage(0));
  ClearExcessMessageLines();
  const bool one = list_->count() == 1;
  if (one) list_->setCurrentRow(0);
  EnableItemCommands(one);
  SetFormDefaults(this);

  if (noteType == ntUndefined) {
    // Browsing: no place to add; the list reaches down to where the name was.
    cmdAdd_->setEnabled(false);
    nameLab_->hide();
    name_->hide();
    list_->resize(list_->width(), name_->geometry().bottom() - list_->y() + 1);
  } else {
    current_ = BookMarkCreate(QStringLiteral("*"), language, noteType, notePtr, number,
                              QStringLiteral("SelStart=") + QString::number(selStart));
    const TMdiLink* main = MdiForm();
    name_->setText(
        ProposedBookMarkName(noteType, notePtr, number, main != nullptr ? main->FShortBookNames : 3));
  }

  // The chosen bookmark is the selected one, not merely the current row: the
  // list makes its first row current when it takes the focus, without the
  // reader having chosen anything.
  connect(list_, &QListWidget::itemSelectionChanged, this, [this] { EnableItemCommands(ChosenRow() >= 0); });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { CmdGoToClick(); });
  connect(cmdAdd_, &QPushButton::clicked, this, [this] { CmdAddClick(); });
  connect(cmdDelete_, &QPushButton::clicked, this, [this] { CmdDeleteClick(); });
  connect(cmdGoTo_, &QPushButton::clicked, this, [this] { CmdGoToClick(); });
  connect(cmdExit_, &QPushButton::clicked, this, [this] { CmdExitClick(); });
  connect(cmdHelp_, &QPushButton::clicked, this, [] { TB_Help(kHelpBookMarks); });
}

int TBookMarks::ChosenRow() const {
  const QList<QListWidgetItem*> chosen = list_->selectedItems();
  return chosen.isEmpty() ? -1 : list_->row(chosen.first());
}

void TBookMarks::EnableItemCommands(bool on) {
  cmdGoTo_->setEnabled(on);
  cmdDelete_->setEnabled(on);
}

void TBookMarks::Rebuild(int selected) {
  list_->clear();
  list_->addItems(marks_.Items());
  list_->setCurrentRow(selected);
  if (selected >= 0) list_->scrollToItem(list_->item(selected), QAbstractItemView::PositionAtTop);
  EnableItemCommands(selected >= 0);
}

bool TBookMarks::CmdAddClick() {
  name_->setText(name_->text().trimmed());
  const QString name = name_->text();
  if (name.isEmpty() || !IsValidBookMarkName(name)) {
    // A double quote would end the name early when the bookmark is read back.
    (void)ErrMsgRtn(kErrorBookMarkName, name);
    return false;
  }
  TBookMark mark;
  (void)BookMarkExtract(current_, mark);
  const QString text =
      BookMarkCreate(name, mark.language, mark.noteType, mark.notePtr, mark.number, mark.place);
  Rebuild(marks_.Add(text));
  return true;
}

void TBookMarks::CmdDeleteClick() {
  const int row = ChosenRow();
  if (row < 0) return;
  marks_.Delete(row);
  Rebuild(-1);
}

void TBookMarks::CmdGoToClick() {
  const int row = ChosenRow();
  if (row < 0 || row >= marks_.Texts().size()) return;
  if (BookMarkExec(marks_.Texts()[row], current_)) CmdExitClick();
}

void TBookMarks::CmdExitClick() {
  bookMarks_ = marks_.Commit();
  accept();
}

void TBookMarks::FormKeyDown(int& key, int shiftState) {
  // Enter after a name typed adds the bookmark under it: leaving the dialog
  // there threw the name away and added nothing. The focus then goes to the
  // list, where the new bookmark is chosen, so that the next Enter leaves.
  if (key == kKeyEnter && shiftState == 0 && focusWidget() == name_ && !name_->text().trimmed().isEmpty()) {
    key = 0;
    if (CmdAddClick()) list_->setFocus();
    return;
  }
  VBFormKeyDown(cmdExit_, cmdExit_, cmdHelp_, key, shiftState);
  // The top-row digits go to the bookmark of that position, except while a
  // name is being written: names hold digits ("Day 10", the proposed
  // "<Job 1:3>"), and a digit typed there went to another bookmark and threw
  // the name away.
  if (shiftState == 0 && key >= '0' && key <= '9' && key - '0' < list_->count() && focusWidget() != name_) {
    list_->setCurrentRow(key - '0');
    key = 0;
    CmdGoToClick();
  }
}

bool BookMarkExec(const QString& text, QString& current) {
  TBookMark mark;
  if (!BookMarkExtract(text, mark)) return false;
  current = BookMarkCreate(QStringLiteral("*"), mark.language, mark.noteType, mark.notePtr, mark.number,
                           mark.place);
  TMdiLink* main = MdiForm();
  QWidget* caller = main != nullptr ? main->window : nullptr;
  TMdiChild* window = nullptr;
  switch (mark.noteType) {
    case GRK:
    case HEB:
    case TPC:
    case NTS:
      window = TB_Note(caller, mark.language, mark.noteType, mark.notePtr, mark.number, mark.place, false);
      break;
    case VSN:
      window = TB_Text(caller, mark.number, mark.notePtr, AltVersions, DisplayFlags);
      break;
    default:
      return false;
  }
  if (window != nullptr && main != nullptr && main->FSyncScrolling) {
    MdiSync(window, mark.number, window->GetSyncScrolling(), window->NoteType, window->NotePtr);
  }
  return true;
}

void SearchBookMarks(QStringList& bookMarks) {
  if (bookMarks.isEmpty()) {
    (void)InformMsgRtn(kErrorBookMarkNoEntries);  // no bookmarks yet is no fault
    return;
  }
  const TMdiLink* main = MdiForm();
  (void)ShowForm(
      new TBookMarks(bookMarks, QString(), ntUndefined, -1, -1, -1, main ? main->window : nullptr));
}

void BookMarkWindow(QStringList& bookMarks, TMdiChild& window) {
  const int32_t selStart = window.MWPBox != nullptr ? window.MWPBox->GetSelStart() : 0;
  const TMdiLink* main = MdiForm();
  (void)ShowForm(new TBookMarks(bookMarks, window.NoteLang, window.NoteType, window.NotePtr,
                                window.CurrentVerse(), selStart, main ? main->window : nullptr));
}
