/*
 * Lets the user pick items of a caller's check list in two list boxes and writes the picks back as
 * check marks. DoCheckList builds the dialog, has FormInit set the captions and load lists_, then
 * shows it. From there a click or key records the highlighted row in lists_, the model moves the
 * item, and both boxes are refilled from the model. The caller's marks change only on OK.
 */
#include "core/MultiSel.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <tuple>

#include "core/FormDefaults.h"
#include "core/IoLib.h"
#include "core/MdiLink.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/VCL_FM.h"

namespace {

constexpr uint8_t kHelpVISearchSelect = 131;
constexpr uint8_t kHelpVIPreSelectItems = 130;

// The print dialog's and the Select Notes dialog's selection messages.
bool IsPreselectionMessage(int id) {
  static constexpr int kIds[] = {232, 233, 234, 235, 244, 246, 248, 250, 252, 254, 257, 259, 261};
  return std::find(std::begin(kIds), std::end(kIds), id) != std::end(kIds);
}

// Rebuilds the box from the model. Clearing deletes the old QListWidgetItem objects, so no item
// pointer may be kept across a call. A highlight of -1 leaves the box without a current row.
void Fill(QListWidget* box, const TMultiSelectList& list) {
  box->clear();
  box->addItems(list.items);
  box->setCurrentRow(list.highlight);
}

}  // namespace

TMultiSelect::TMultiSelect(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("MultiSelect"));
  setWindowTitle(QStringLiteral("MultiSelect Items*"));
  const auto list = [&](const char* labelName, const char* name, int left) {
    auto* label = new TStaticText(QStringLiteral("Items*"), this);
    label->setObjectName(QString::fromLatin1(labelName));
    label->setGeometry(left, 10, 220, 18);
    auto* box = new QListWidget(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(left, 28, 220, 220);
    label->setBuddy(box);
    box->installEventFilter(this);
    // Keys arrive at the list box itself but mouse events at its viewport, so the filter must sit
    // on both.
    box->viewport()->installEventFilter(this);
    return std::pair{label, box};
  };
  std::tie(fromLab_, from_) = list("SelectFromLab", "SelectFrom", 12);
  std::tie(selectedLab_, selected_) = list("SelectedLab", "Selected", 244);
  const TDialogCommands commands = OkExitHelpButtons(this, QRect(146, 258, 75, 25), QPoint(82, 0));
  cmdOk_ = commands.ok;
  cmdExit_ = commands.exit;
  cmdHelp_ = commands.help;
  resize(476, 295);
  // A click chooses the item clicked; the keys never move the highlight by
  // themselves (the event filter), so only a click or Space moves an item.
  connect(from_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    // The row has to be taken before Choose, because the refill deletes this item.
    lists_.from.highlight = from_->row(item);
    Choose(true);
  });
  connect(selected_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    lists_.selected.highlight = selected_->row(item);
    Choose(false);
  });
  connect(cmdOk_, &QPushButton::clicked, this, [this] { CmdOKClick(); });
  connect(cmdExit_, &QPushButton::clicked, this, [this] { reject(); });
  connect(cmdHelp_, &QPushButton::clicked, this, [this] { TB_Help(helpTopic_); });
}

void TMultiSelect::FormInit(TCheckListBox* checkList, int messageId, bool multi) {
  helpTopic_ = kHelpVIPreSelectItems;
  if (messageId == kFormSelectSearchItems) {
    helpTopic_ = kHelpVISearchSelect;
  } else if (!IsPreselectionMessage(messageId)) {
    SignalContinue(QStringLiteral("MultiSelect:FormInit - Missing form: ") + MessageName(messageId));
  }
  checkList_ = checkList;
  // Must be set before Show, which hands this same flag on to Load.
  lists_.multi = multi;
  // reads: FormSelectSearchItems FormPrintSelectGreek FormPrintSelectHebrew FormPrintSelectNotes
  // FormPrintSelectVersions FormSelectAlternateVersions FormSelectDictionaries FormSelectGreekLexicon
  // FormSelectHebrewLexicon FormSelectLibrary FormSelectNotes FormSelectShowTabs FormSelectTopicsBooks
  // FormSelectVersions
  setWindowTitle(GetMessage(messageId));
  // The texts are taken in the order caption, from label, selected label; swapping these two calls
  // would swap the labels.
  SetCaptionForLabel(fromLab_, GetMessage(0), from_);
  SetCaptionForLabel(selectedLab_, GetMessage(0), selected_);
  ClearExcessMessageLines();
  Show();
}

void TMultiSelect::Show() {
  QStringList items;
  std::vector<bool> checked;
  const int count = checkList_ != nullptr ? checkList_->count() : 0;
  for (int i = 0; i < count; ++i) {
    items.append(checkList_->item(i)->text());
    checked.push_back(checkList_->item(i)->checkState() == Qt::Checked);
  }
  // With items A, B, C of which B and C are checked, single mode puts B in the selected list and
  // A, C in the from list, so OK would then clear the mark of C. Multi mode selects both B and C.
  lists_.Load(items, checked, lists_.multi);
  Fill(from_, lists_.from);
  Fill(selected_, lists_.selected);
  SetFormDefaults(this);
}

void TMultiSelect::Choose(bool toSelected) {
  if (toSelected) {
    lists_.Choose();
  } else {
    lists_.Return();
  }
  // One move can alter both lists. In single mode, with A, B, C in from, row 1 highlighted and D
  // selected, choosing puts B in selected and D at the end of from. That leaves A, C, D with row
  // 1, now C, highlighted.
  Fill(from_, lists_.from);
  Fill(selected_, lists_.selected);
}

bool TMultiSelect::eventFilter(QObject* watched, QEvent* event) {
  // A double click is one choice: its second click would land on the item
  // that has just moved up into the place of the one chosen.
  if (event->type() == QEvent::MouseButtonDblClick &&
      (watched == from_->viewport() || watched == selected_->viewport())) {
    return true;
  }
  if (event->type() == QEvent::KeyPress && (watched == from_ || watched == selected_)) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool fromList = watched == from_;
    TMultiSelectList& list = fromList ? lists_.from : lists_.selected;
    QListWidget* box = fromList ? from_ : selected_;
    // The list's own keys (Home, End, a letter) move its highlight too: the
    // item the reader sees highlighted is the one the keys below work on.
    list.highlight = box->currentRow();
    if (key == Qt::Key_Space) {
      Choose(fromList);
      return true;
    }
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      // Up on row 0 stays at 0, and Down without a current row goes from -1 to 0. An empty list
      // keeps -1.
      TMultiSelectLists::MoveHighlight(list, key == Qt::Key_Up ? -1 : 1);
      box->setCurrentRow(list.highlight);
      return true;
    }
  }
  return TForm::eventFilter(watched, event);
}

void TMultiSelect::CmdOKClick() {
  if (checkList_ != nullptr) {
    QStringList items;
    for (int i = 0; i < checkList_->count(); ++i) items.append(checkList_->item(i)->text());
    const std::vector<bool> checks = lists_.Checks(items);
    for (int i = 0; i < checkList_->count(); ++i) {
      checkList_->item(i)->setCheckState(checks[static_cast<size_t>(i)] ? Qt::Checked : Qt::Unchecked);
    }
  }
  accept();
}

bool DoCheckList(TCheckListBox* checkList, int messageId, bool multi, QWidget* owner) {
  if (owner == nullptr && MdiForm() != nullptr) owner = MdiForm()->window;
  auto* dialog = new TMultiSelect(owner);
  bool applied = false;
  // The flag is a local captured by reference, so ShowForm must not return before the dialog has
  // closed. Exit calls reject, which does not emit accepted, and the flag stays false.
  QObject::connect(dialog, &QDialog::accepted, [&applied] { applied = true; });
  dialog->FormInit(checkList, messageId, multi);
  (void)ShowForm(dialog);
  return applied;
}
