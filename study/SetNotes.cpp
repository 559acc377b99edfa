#include "study/SetNotes.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

#include "core/FormDefaults.h"
#include "core/MdiLink.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/MultiSel.h"
#include "core/VCL_FM.h"
#include "display/MdiCTL.h"
#include "modules/Common.h"
#include "modules/DictLib.h"

namespace {

constexpr uint8_t kHelpPreSelectItems = 78;

}  // namespace

TSelectNotes::TSelectNotes(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("SelectNotes"));
  setWindowTitle(QStringLiteral("Select Notes*"));
  tabs_ = new QTabBar(this);
  tabs_->setObjectName(QStringLiteral("PageControl"));
  tabs_->setGeometry(8, 8, 520, 28);
  tabs_->setExpanding(false);
  // The arrows of a row too narrow for its tabs are for the mouse: the keys
  // change the tab with Left and Right, and Tab goes on into the list.
  for (QToolButton* arrow : tabs_->findChildren<QToolButton*>()) arrow->setFocusPolicy(Qt::NoFocus);
  prompt_ = new TStaticText(QStringLiteral("Modules*"), this);
  prompt_->setObjectName(QStringLiteral("NtsPrompt"));
  prompt_->setGeometry(16, 44, 360, 18);
  list_ = new TCheckListBox(this);
  list_->setObjectName(QStringLiteral("NtsList"));
  list_->setGeometry(16, 62, 360, 180);
  defaultLab_ = new TStaticText(QStringLiteral("Default*"), this);
  defaultLab_->setObjectName(QStringLiteral("DefaultNoteSetLab"));
  defaultLab_->setGeometry(16, 250, 360, 18);
  defaults_ = new QListWidget(this);
  defaults_->setObjectName(QStringLiteral("DefaultNoteSet"));
  defaults_->setGeometry(16, 268, 360, 90);
  prompt_->setBuddy(list_);
  defaultLab_->setBuddy(defaults_);
  listHeight_ = list_->height();
  const auto button = [&](const char* name, const char* caption, int top) {
    return DialogButton(this, name, QString::fromLatin1(caption), QRect(388, top, 130, 25));
  };
  const TDialogCommands commands = OkExitHelpButtons(this, QRect(388, 62, 130, 25), QPoint(0, 32));
  cmdOk_ = commands.ok;
  cmdExit_ = commands.exit;
  cmdHelp_ = commands.help;
  cmdSelectItems_ = button("CmdSelectItems", "Select Items*", 174);
  cmdSelectAll_ = button("CmdSelectAll", "Select All*", 206);
  cmdClearAll_ = button("CmdClearAll", "Clear All*", 238);
  resize(530, 370);

  const TMdiLink* main = MdiForm();
  present_ = NotesTabsPresent(main == nullptr || main->FShowTabs);
  (void)GetMessage(kFormPreselectionMenu);  // its caption gives way to the tab's
  for (QString& caption : captions_) caption = GetMessage(0);
  const QString selectAll = GetMessage(0);
  const QString clearAll = GetMessage(0);
  ClearExcessMessageLines();
  for (int tab = 0; tab < kNotesTabCount; ++tab) {
    if (present_[static_cast<size_t>(tab)]) tabs_->addTab(captions_[static_cast<size_t>(tab)]);
  }
  list_->installEventFilter(this);
  // A click on a module's name turns its tick over as a click on its box
  // does.
  list_->TickOnNameClick();
  connect(tabs_, &QTabBar::currentChanged, this, [this] { SelectItemChange(); });
  connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (filling_ || item->checkState() != Qt::Checked) return;
    // A module ticked also gets a window tab at once.
    AddWindowTabModule(lists_.modules[static_cast<size_t>(list_->row(item))].abbreviation, false);
  });
  connect(cmdSelectItems_, &QPushButton::clicked, this, [this] { CmdSelectItemsClick(); });
  // Select All, Clear All and Select Items set the ticks without the window
  // tab a tick of the reader's own gives.
  connect(cmdSelectAll_, &QPushButton::clicked, this, [this] { CheckAll(Qt::Checked); });
  connect(cmdClearAll_, &QPushButton::clicked, this, [this] { CheckAll(Qt::Unchecked); });
  connect(cmdOk_, &QPushButton::clicked, this, [this] { CmdExitClick(); });
  connect(cmdExit_, &QPushButton::clicked, this, [this] { CmdExitClick(); });
  connect(cmdHelp_, &QPushButton::clicked, this, [] { TB_Help(kHelpPreSelectItems); });
  SelectItemChange();
  SetFormDefaults(this);
  cmdSelectAll_->setText(DeleteShortCutKey(selectAll) + QStringLiteral(" &2"));
  cmdClearAll_->setText(DeleteShortCutKey(clearAll) + QStringLiteral(" &3"));
}

void TSelectNotes::SelectItemChange() {
  if (activeTab_ >= 0) SetDefaults();
  activeTab_ = Map2TabIndex(present_, std::max(tabs_->currentIndex(), 0));
  const TNotesTabInfo& info = NotesTabInfo(activeTab_);
  const TMdiLink* main = MdiForm();
  lists_ = LoadNotesTab(activeTab_, main != nullptr ? main->FWindowTabModules : QStringList());
  // reads: FormSelectVersionsSubMenu FormSelectAlternateVersionsSubMenu FormSelectNotesSubMenu
  // FormSelectTopicsBooksSubMenu FormSelectLibrarySubMenu FormSelectDictionariesSubMenu
  // FormSelectGreekLexiconSubMenu FormSelectHebrewLexiconSubMenu FormSelectShowTabsSubMenu
  setWindowTitle(GetMessage(info.captionMessage));
  SetCaptionForLabel(prompt_, GetMessage(0), list_);
  SetCaptionForLabel(defaultLab_, GetMessage(0), defaults_);
  // The digit is the button's key on every tab: a letter the tab's caption
  // marks would take Alt+1 from it.
  SetCaptionForButton(cmdSelectItems_, DeleteShortCutKey(GetMessage(0)) + QStringLiteral(" &1"));
  ClearExcessMessageLines();
  // Without a default to choose, the list reaches down to where it ended.
  defaults_->setVisible(info.hasDefault);
  defaults_->setEnabled(info.hasDefault);
  defaultLab_->setVisible(info.hasDefault);
  list_->resize(list_->width(),
                info.hasDefault ? listHeight_ : defaults_->geometry().bottom() - list_->y() + 1);
  ShowLists();
}

void TSelectNotes::ShowLists() {
  filling_ = true;
  list_->clear();
  for (const TNotesItem& module : lists_.modules) {
    auto* item = new QListWidgetItem(module.line, list_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(module.checked ? Qt::Checked : Qt::Unchecked);
  }
  defaults_->clear();
  for (const TNotesItem& module : lists_.defaults) defaults_->addItem(module.line);
  defaults_->setCurrentRow(lists_.defaultRow);
  if (list_->count() > 0) list_->setCurrentRow(0);
  filling_ = false;
  cmdExit_->setEnabled(list_->count() > 0 || defaults_->count() > 0);
  cmdSelectItems_->setEnabled(list_->count() > 0);
  list_->setEnabled(list_->count() > 0);
}

void TSelectNotes::ReadLists() {
  for (int i = 0; i < list_->count() && i < static_cast<int>(lists_.modules.size()); ++i) {
    lists_.modules[static_cast<size_t>(i)].checked = list_->item(i)->checkState() == Qt::Checked;
  }
  lists_.defaultRow = defaults_->currentRow();
}

void TSelectNotes::SetDefaults() {
  ReadLists();
  TMdiLink* main = MdiForm();
  QStringList windowTabs = main != nullptr ? main->FWindowTabModules : QStringList();
  const TNotesApplied applied = ApplyNotesTab(activeTab_, lists_, windowTabs);
  if (main == nullptr) return;
  main->FWindowTabModules = windowTabs;
  main->ModulesSelectionChanged(applied.defaultBibleChanged);
  main->SaveCurrentDesktop();
  main->StatusUpDt();
}

void TSelectNotes::CmdExitClick() {
  SetDefaults();
  MdiUpdateChildren();
  hide();
  (void)LoadDefaultDictionary();
  TMdiLink* main = MdiForm();
  if (main != nullptr) main->ModulesSelectionChanged(false);
  accept();
  // Choices made on the default desktop may go into a desktop of their own.
  if (main != nullptr) (void)main->CreateNewDesktop();
}

void TSelectNotes::CmdSelectItemsClick() {
  filling_ = true;
  (void)DoCheckList(list_, NotesTabInfo(activeTab_).selectMessage, true, this);
  filling_ = false;
}

void TSelectNotes::CheckAll(Qt::CheckState state) {
  filling_ = true;
  for (int i = 0; i < list_->count(); ++i) list_->item(i)->setCheckState(state);
  filling_ = false;
}

void TSelectNotes::ToggleCurrent() {
  QListWidgetItem* item = list_->currentItem();
  if (item != nullptr) item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

bool TSelectNotes::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Space) {
      ToggleCurrent();
      return true;
    }
  }
  return TForm::eventFilter(watched, event);
}

void TSelectNotes::FormKeyDown(int& key, int shiftState) {
  // There is no cancel: Enter and Esc both leave through Exit.
  VBFormKeyDown(cmdExit_, cmdExit_, cmdHelp_, key, shiftState);
}

void SelectNotes() {
  const TMdiLink* main = MdiForm();
  (void)ShowForm(new TSelectNotes(main != nullptr ? main->window : nullptr));
}
