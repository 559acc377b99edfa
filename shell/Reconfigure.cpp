/*
 * Runs the dialog that edits the list of additional module folders and then hands over to the
 * program's reset. A folder typed, picked from the history or browsed for lands in the edit box;
 * Add checks it and moves it to the list, Delete takes the chosen row out. The list widget is the
 * working copy: it is loaded once by the constructor and stored by OK alone. Whether the box holds
 * text also decides which button the form's keys serve, so the handlers take care to empty it.
 */
#include "shell/Reconfigure.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include "core/FormDefaults.h"
#include "core/IoLib.h"
#include "core/IoLibGui.h"
#include "core/KeyRtns.h"
#include "core/KeyRtnsGui.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/VCL_FM.h"
#include "core/WinSys.h"
#include "shell/Configur.h"
#include "shell/MenuActions.h"

namespace {

constexpr uint8_t kHelpReconfigureSystem = 86;
// The constructor fills the box from this history and Add pushes to it; both must use the same
// number.
constexpr uint8_t kFolderHistory = 23;

}  // namespace

TReconfigure::TReconfigure(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("Reconfigure"));
  auto* panel = new TPanel(this);
  panel->setObjectName(QStringLiteral("Panel"));
  auto* resetMessage = new TStaticText(QString(), panel);
  resetMessage->setObjectName(QStringLiteral("ResetMessage"));
  resetMessage->setWordWrap(true);
  advanced_ = new QGroupBox(this);
  advanced_->setObjectName(QStringLiteral("Advanced"));
  auto* listLabel = new TStaticText(QString(), advanced_);
  listLabel->setObjectName(QStringLiteral("DirectoryListLab"));
  list_ = new QListWidget(advanced_);
  list_->setObjectName(QStringLiteral("DirectoryList"));
  auto* directoryLabel = new TStaticText(QString(), advanced_);
  directoryLabel->setObjectName(QStringLiteral("DirectoryLab"));
  directory_ = new QComboBox(advanced_);
  directory_->setObjectName(QStringLiteral("Directory"));
  directory_->setEditable(true);
  add_ = DialogButton(advanced_, "CmdAdd", QStringLiteral("Add"));
  delete_ = DialogButton(advanced_, "CmdDelete", QStringLiteral("Delete"));
  browse_ = DialogButton(advanced_, "CmdBrowse", QStringLiteral("Browse..."));
  ok_ = DialogButton(this, "CmdOK", QStringLiteral("OK"));
  exit_ = DialogButton(this, "CmdExit", QStringLiteral("Exit"));
  help_ = DialogButton(this, "CmdHelp", QStringLiteral("Help"));
  advancedButton_ = DialogButton(this, "CmdAdvanced", QStringLiteral("Advanced"));
  ok_->setDefault(true);

  (new QHBoxLayout(panel))->addWidget(resetMessage);
  auto* inner = new QGridLayout(advanced_);
  inner->addWidget(listLabel, 0, 0);
  inner->addWidget(list_, 1, 0, 3, 2);
  inner->addWidget(directoryLabel, 4, 0);
  inner->addWidget(directory_, 5, 0, 1, 2);
  inner->addWidget(add_, 1, 2);
  inner->addWidget(delete_, 2, 2);
  inner->addWidget(browse_, 5, 2);
  auto* grid = new QGridLayout(this);
  grid->addWidget(panel, 0, 0, 1, 4);
  grid->addWidget(advanced_, 1, 0, 1, 4);
  int column = 0;
  for (QPushButton* button : {ok_, exit_, help_, advancedButton_}) grid->addWidget(button, 2, column++);

  // The texts are successive lines of one message, taken in the order of these calls, so moving a
  // call gives its control another's text.
  setWindowTitle(GetMessage(kFormReconfigureLumveraBible));
  SetCaptionForLabel(listLabel, GetMessage(0), list_);
  SetCaptionForLabel(directoryLabel, GetMessage(0), directory_);
  SetCaptionForButton(add_, GetMessage(0));
  SetCaptionForButton(delete_, GetMessage(0));
  SetCaptionForButton(advancedButton_, GetMessage(0));
  resetMessage->setText(GetMessage(0));
  ClearExcessMessageLines();
  advanced_->setTitle(QString());

  list_->addItems(LoadAdditionalQELDirectories());
  delete_->setEnabled(false);
  SetFormDefaults(this);
  KeyLoadComboBox(directory_, kFolderHistory, true);
  // The box must start empty: with text left in it, FormKeyDown would serve Add instead of OK.
  directory_->setEditText(QString());
  // Needs the list filled already, since stored folders open the advanced part at once.
  SetAdvanced(list_->count() > 0);

  resetProgram = [] { ResetProgram(false); };
  connect(ok_, &QPushButton::clicked, this, &TReconfigure::CmdOKClick);
  connect(exit_, &QPushButton::clicked, this, [this] { close(); });
  connect(help_, &QPushButton::clicked, this, [] { TB_Help(kHelpReconfigureSystem); });
  // The button goes grey under the reader's hand; the folder is what comes
  // next, and a key typed on OK would reset the program.
  connect(advancedButton_, &QPushButton::clicked, this, [this] {
    // Comes before the focus is set, because a disabled box cannot take it.
    SetAdvanced(true);
    directory_->setFocus(Qt::OtherFocusReason);
  });
  connect(add_, &QPushButton::clicked, this, &TReconfigure::CmdAddClick);
  connect(delete_, &QPushButton::clicked, this, &TReconfigure::CmdDeleteClick);
  connect(browse_, &QPushButton::clicked, this, &TReconfigure::CmdBrowseClick);
  // A folder chosen with the arrow keys is taken as by a click. The row the
  // list makes current by itself when it takes the focus is chosen by no
  // one: it is not selected, and Enter must not add it again nor Delete
  // remove it.
  connect(list_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    if (item == nullptr || !item->isSelected()) return;
    directory_->setEditText(item->text());
    delete_->setEnabled(true);
  });
  // A click on the row that is already current changes no current item and would go unnoticed
  // above, for example after Add has emptied the box and greyed Delete.
  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    directory_->setEditText(item->text());
    delete_->setEnabled(true);
  });
}

void TReconfigure::SetAdvanced(bool on) {
  advancedButton_->setEnabled(!on);
  for (QWidget* control :
       std::initializer_list<QWidget*>{advanced_, list_, directory_, add_, browse_, delete_}) {
    control->setEnabled(on);
  }
  // The loop has enabled Delete along with the rest. It stays so only for a row that is both
  // current and selected; freshly loaded folders have none.
  if (on) delete_->setEnabled(list_->currentItem() != nullptr && list_->currentItem()->isSelected());
}

// The list is stored before the reset, because the reset closes the program. An empty resetProgram
// leaves it at storing and closing.
void TReconfigure::CmdOKClick() {
  QStringList folders;
  for (int row = 0; row < list_->count(); ++row) folders << list_->item(row)->text();
  (void)SaveAdditionalQELDirectories(folders);
  close();
  if (resetProgram) resetProgram();
}

// Blank text adds nothing. A folder that doesn't exist is reported and its text stays in the box
// to be corrected; an accepted one is emptied out, ready for the next.
void TReconfigure::CmdAddClick() {
  const QString text = directory_->currentText().trimmed();
  if (!text.isEmpty()) {
    const QString folder = MakePath(text);
    if (Directory_Exists(folder)) {
      // A folder listed twice would be scanned twice.
      if (list_->findItems(folder, Qt::MatchFixedString).isEmpty()) list_->addItem(folder);
      // Done for a folder already listed as well, so the history takes each accepted entry.
      KeyPush(folder, kFolderHistory);
      directory_->setEditText(QString());
    } else {
      (void)ErrMsgRtn(kErrorInvalidDirectory, folder);
    }
  }
  delete_->setEnabled(false);
}

void TReconfigure::CmdDeleteClick() {
  QListWidgetItem* removed = nullptr;
  {
    // The row that becomes current in its place is chosen by no one.
    const QSignalBlocker quiet(list_);
    // takeItem passes the item to the caller, or gives null when no row is current.
    removed = list_->takeItem(list_->currentRow());
    list_->clearSelection();
  }
  // The folder copied into the box went with its row: left there, Enter
  // would put it straight back.
  if (removed != nullptr && directory_->currentText() == removed->text()) directory_->setEditText(QString());
  // Not before the comparison above, which still reads the row's text. Deleting null does nothing.
  delete removed;
  delete_->setEnabled(false);
}

void TReconfigure::CmdBrowseClick() {
  QString folder = directory_->currentText().trimmed();
  // The dialog starts from the box's text, and the box changes only when a folder was chosen. The
  // folder is not listed until Add is pressed.
  if (DialogueBrowseDirectories(this, folder)) directory_->setEditText(folder);
}

// With text in the box, Enter belongs to Add, so a typed folder is not lost to a reset. Add
// empties the box on success, and the next Enter then goes to OK.
void TReconfigure::FormKeyDown(int& key, int shiftState) {
  if (!directory_->currentText().isEmpty()) {
    VBFormKeyDown(add_, exit_, help_, key, shiftState);
  } else {
    VBFormKeyDown(ok_, exit_, help_, key, shiftState);
  }
}
