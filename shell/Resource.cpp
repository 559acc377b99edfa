#include "shell/Resource.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/FormDefaults.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/VCL_FM.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/Tiling.h"
#include "modules/BibleCtl.h"
#include "modules/Common.h"
#include "modules/DictLib.h"
#include "shell/Desktop.h"
#include "shell/Icons.h"
#include "shell/MainMenu.h"
#include "shell/MdiForm.h"
#include "shell/StatusLine.h"

namespace {

constexpr uint8_t kHelpPreSelectItems = 78;
constexpr uint8_t kHelpSelectResourcesMenu = 100;
constexpr int kSmallButton = 20;
constexpr int kCustomCascade = 7;

// The pages' component names, in the order of message 240's tab captions.
struct TPageNames {
  const char* page;
  const char* list;
  const char* update;
  const char* help;
  const char* close;
  const char* expand;
};
constexpr TPageNames kPageNames[kFavouritesPageCount] = {
    {"FavouriteBibles", "SelectBibles", "UpdateBibles", "CmdHelpBibles", "CmdCloseBibles",
     "CmdExpandContractBibles"},
    {"FavouriteCommentaries", "SelectCommentaries", "UpdateCommentaries", "CmdHelpCommentaries",
     "CmdCloseCommentaries", "CmdExpandContractCommentaries"},
    {"FavouriteBooks", "SelectBooks", "UpdateBooks", "CmdHelpBooks", "CmdCloseBooks",
     "CmdExpandContractBooks"},
    {"FavouriteGreekLexicons", "SelectGreek", "UpdateGreek", "CmdHelpGreek", "CmdCloseGreek",
     "CmdExpandContractGreek"},
    {"FavouriteHebrewLexicons", "SelectHebrew", "UpdateHebrew", "CmdHelpHebrew", "CmdCloseHebrew",
     "CmdExpandContractHebrew"},
    {"FavouriteParallelBibles", "SelectParallel", "UpdateParallel", "CmdHelpParallel", "CmdCloseParallel",
     "CmdExpandContractParallel"},
    {"FavouriteDictionaries", "SelectDictionaries", "UpdateDictionaries", "CmdHelpDictionaries",
     "CmdCloseDictionaries", "CmdExpandContractDictionaries"},
};

QToolButton* SmallButton(QWidget* parent, const char* name) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setFixedSize(kSmallButton, kSmallButton);
  button->setAutoRaise(true);
  return button;
}

// The installed modules of a note type in catalogue order.
std::vector<TFavouriteModule> CatalogueModules(uint8_t noteType) {
  std::vector<TFavouriteModule> modules;
  if (!BibleCtl) return modules;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  for (int32_t n = 0; n < BibleCtl->ModuleTypeCount(noteType); ++n) {
    if (!BibleCtl->FindModuleType(noteType, n)) continue;
    modules.push_back({n, BibleCtl->GetModuleAbr(), BibleCtl->TitleAndDate(noteType, n),
                       BibleCtl->GetModuleCode(), BibleCtl->GetModuleSelected()});
  }
  return modules;
}

int32_t DefaultModuleOf(TFavouritesKind kind) {
  if (!BibleCtl) return -1;
  switch (kind) {
    case fkBibles:
      return DefaultVersion;
    case fkParallel:
      return -1;
    case fkDictionaries:
      return BibleCtl->DefaultDictionary();
    default:
      return BibleCtl->GetModuleDefault(FavouritesKindInfo(kind).noteType);
  }
}

// Every text window's place without the panel, to be given again with the
// panel's new width.
struct TUnscaledPlace {
  TMdiChild* window;
  int left;
  int width;
};

}  // namespace

TResources::TResources(TMdiForm& main, QWidget* parent) : TPanel(parent), main_(main) {
  setObjectName(QStringLiteral("Resources"));
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("ResourcePageControl"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(pages_);
  BuildLibraryPage();
  BuildFavouritesPages();
  connect(pages_, &QTabWidget::currentChanged, this, [this] { ShowCurrentPage(); });
  connect(favourites_, &QTabWidget::currentChanged, this, [this](int index) {
    if (index >= 0) ShowFavourites(static_cast<TFavouritesKind>(index));
  });
  hide();
}

void TResources::BuildLibraryPage() {
  libraryPage_ = new QWidget;
  libraryPage_->setObjectName(QStringLiteral("ResourceLibraryPage"));
  auto* area = new QWidget(libraryPage_);
  area->setObjectName(QStringLiteral("LibraryResourceArea"));
  close_ = SmallButton(area, "ResourceCmdClose");
  expand_ = SmallButton(area, "ResourceCmdExpandContract");
  help_ = new QPushButton(DeleteShortCutKey(main_.FButtonCaptions[bcHelp]), area);
  help_->setObjectName(QStringLiteral("ResourceCmdHelp"));
  libraryView_.tree = new QTreeWidget(area);
  libraryView_.tree->setObjectName(QStringLiteral("ResourceLibraryItems"));
  libraryView_.tree->setHeaderHidden(true);
  // A heading opens and closes through the library's own routine, which a
  // double click runs: the tree toggling it as well would undo that.
  libraryView_.tree->setExpandsOnDoubleClick(false);
  libraryView_.libraries = new QListWidget(area);
  libraryView_.libraries->setObjectName(QStringLiteral("ResourceLibraries"));
  libraryView_.libraries->setSortingEnabled(true);
  libraryView_.libraries->hide();

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(expand_);
  buttons->addSpacing(kSmallButton / 2);
  buttons->addWidget(close_);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(help_);
  auto* column = new QVBoxLayout(area);
  column->setContentsMargins(10, 10, 10, 10);
  column->addLayout(buttons);
  column->addWidget(libraryView_.tree, 1);
  column->addLayout(bottom);
  auto* outer = new QVBoxLayout(libraryPage_);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(area);
  pages_->addTab(libraryPage_, QStringLiteral("Library"));
  // Tab from the page's tab goes into the tree first, as on the Favourites
  // pages it goes into the list: the small buttons come last, so that a
  // reader on the way in does not land on the one that closes the panel.
  QWidget::setTabOrder(libraryView_.tree, help_);
  QWidget::setTabOrder(help_, close_);
  QWidget::setTabOrder(close_, expand_);

  connect(close_, &QToolButton::clicked, this, [this] { ResourcesTurnOnOff(); });
  connect(expand_, &QToolButton::clicked, this, [this] { ResourceExpandContract(); });
  connect(help_, &QPushButton::clicked, this, [] { TB_Help(kHelpSelectResourcesMenu); });
  // Activation is the double click and Enter both: a double click also
  // reported on its own would open the work a second time.
  connect(libraryView_.tree, &QTreeWidget::itemActivated, this, [this] { LibraryItemOpen(); });
}

void TResources::BuildFavouritesPages() {
  favouritesPage_ = new QWidget;
  favouritesPage_->setObjectName(QStringLiteral("ResourceFavouritesPage"));
  favourites_ = new QTabWidget(favouritesPage_);
  favourites_->setObjectName(QStringLiteral("Favourites"));
  favourites_->setTabPosition(QTabWidget::East);
  auto* outer = new QVBoxLayout(favouritesPage_);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(favourites_);
  auto* popup = new QMenu(this);
  popup->setObjectName(QStringLiteral("FavouritesPopup"));
  QAction* selectAll = popup->addAction(QStringLiteral("Select &All"));
  selectAll->setObjectName(QStringLiteral("FavouritesSelectAll"));
  QAction* clearAll = popup->addAction(QStringLiteral("&Clear All"));
  clearAll->setObjectName(QStringLiteral("FavouritesClearAll"));
  connect(selectAll, &QAction::triggered, this, [this] {
    FavouritesSelectAll(current_, DefaultVersion);
    ShowList();
  });
  connect(clearAll, &QAction::triggered, this, [this] {
    FavouritesClearAll(current_);
    ShowList();
  });

  for (int kind = 0; kind < kFavouritesPageCount; ++kind) {
    const TPageNames& names = kPageNames[kind];
    TPageWidgets& page = pageWidgets_[static_cast<size_t>(kind)];
    page.page = new QWidget;
    page.page->setObjectName(QLatin1String(names.page));
    page.list = new TCheckListBox(page.page);
    page.list->setObjectName(QLatin1String(names.list));
    page.list->setContextMenuPolicy(Qt::CustomContextMenu);
    page.update = new QPushButton(QStringLiteral("&Update"), page.page);
    page.update->setObjectName(QLatin1String(names.update));
    page.update->setFixedWidth(65);
    page.help = new QPushButton(DeleteShortCutKey(main_.FButtonCaptions[bcHelp]), page.page);
    page.help->setObjectName(QLatin1String(names.help));
    page.help->setFixedWidth(65);
    page.close = SmallButton(page.page, names.close);
    page.expand = SmallButton(page.page, names.expand);
    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(page.expand);
    top->addSpacing(kSmallButton / 2);
    top->addWidget(page.close);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(page.update);
    bottom->addSpacing(10);
    bottom->addWidget(page.help);
    auto* column = new QVBoxLayout(page.page);
    column->setContentsMargins(0, 10, 10, 10);
    column->addLayout(top);
    column->addWidget(page.list, 1);
    column->addLayout(bottom);
    favourites_->addTab(page.page, QLatin1String(names.page));

    page.list->installEventFilter(this);
    // The selected entry is the default module: the arrows move the
    // keyboard through the list, but the highlight stays on the default, or
    // the page would show an entry as the default that Update does not save.
    connect(page.list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, kind] {
      if (!showing_ && kind == current_.kind) KeepDefaultSelected();
    });
    connect(page.list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ListClicked(item->listWidget()->row(item)); });
    connect(page.list, &QWidget::customContextMenuRequested, this,
            [popup, list = page.list](const QPoint& point) { popup->popup(list->mapToGlobal(point)); });
    connect(page.update, &QPushButton::clicked, this, [this] { SaveFavourites(); });
    connect(page.help, &QPushButton::clicked, this, [] { TB_Help(kHelpPreSelectItems); });
    connect(page.close, &QToolButton::clicked, this, [this] { ResourcesTurnOnOff(); });
    connect(page.expand, &QToolButton::clicked, this, [this] { ResourceExpandContract(); });
  }
  pages_->addTab(favouritesPage_, QStringLiteral("Favourites"));
}

// ---- Captions and set-up -----------------------------------------------------------------

void TResources::ResourceFormCreate() {
  setToolTip(QString());
  SetCaptionForPanel(this, GetMessage(kFormResources));
  pages_->setTabText(pages_->indexOf(libraryPage_), GetMessage(0));
  pages_->setTabText(pages_->indexOf(favouritesPage_), GetMessage(0));
  for (int kind = 0; kind < kFavouritesPageCount; ++kind) favourites_->setTabText(kind, GetMessage(0));
  // No label names the panel's lists: each is spoken by its page's name.
  const QString library = pages_->tabText(pages_->indexOf(libraryPage_));
  NameControlAfterCaption(libraryView_.tree, library);
  NameControlAfterCaption(libraryView_.libraries, library);
  for (int kind = 0; kind < kFavouritesPageCount; ++kind)
    NameControlAfterCaption(pageWidgets_[static_cast<size_t>(kind)].list, favourites_->tabText(kind));
  const QString update = GetMessage(0);
  const QString treeHint = FmtHint(GetMessage(0));
  const QString listHint = FmtHint(GetMessage(0));
  const QString selectAll = GetMessage(0);
  const QString clearAll = GetMessage(0);
  ClearExcessMessageLines();
  // The panel sits in the main window, whose menu bar owns Alt+H: a Help
  // button with that access letter took the first press from the Help menu.
  const QString help = DeleteShortCutKey(main_.FButtonCaptions[bcHelp]);
  for (TPageWidgets& page : pageWidgets_) {
    SetCaptionForButton(page.update, update);
    SetCaptionForButton(page.help, help);
    page.list->setToolTip(listHint);
  }
  SetCaptionForButton(help_, help);
  libraryView_.tree->setToolTip(treeHint);
  if (QAction* item = findChild<QAction*>(QStringLiteral("FavouritesSelectAll"))) item->setText(selectAll);
  if (QAction* item = findChild<QAction*>(QStringLiteral("FavouritesClearAll"))) item->setText(clearAll);
  for (QToolButton* close : {close_}) {
    if (!LoadFixedIcon(close, QStringLiteral("CloseFrm"), 16)) close->setText(QStringLiteral("X"));
  }
  for (TPageWidgets& page : pageWidgets_) {
    if (!LoadFixedIcon(page.close, QStringLiteral("CloseFrm"), 16)) page.close->setText(QStringLiteral("X"));
  }
  SetExpandIcons();
}

void TResources::SetExpandIcons() {
  // An expand button shows its next action: plus while normal, minus while
  // expanded.
  const QString icon = scale_ == 2 ? QStringLiteral("Small-") : QStringLiteral("Small+");
  const QString fallback = scale_ == 2 ? QStringLiteral("-") : QStringLiteral("+");
  std::vector<QToolButton*> buttons{expand_};
  for (TPageWidgets& page : pageWidgets_) buttons.push_back(page.expand);
  for (QToolButton* button : buttons) {
    button->setText(QString());
    if (!LoadFixedIcon(button, icon, 16)) button->setText(fallback);
  }
}

bool TResources::CreateResourcesForm() {
  if (!created_ && main_.FQuickStudyWidth > 0) {
    created_ = true;
    pages_->setCurrentWidget(libraryPage_);
    LibraryPageShow();
    ResourceResize();
    setVisible(main_.FStarted);
  }
  return created_;
}

bool TResources::IsResourceFormVisible() const {
  return main_.FQuickStudyWidth > 0;
}

int TResources::LaidOutWidth() const {
  // A little wider than its pages, for the frame.
  return IsResourceFormVisible() ? main_.FQuickStudyWidth + 5 : 0;
}

// ---- Showing and hiding ------------------------------------------------------------------------

void TResources::Retile(int oldWidth) {
  if (!main_.FStarted) return;
  if (main_.FTilingMode != kCustomCascade) {
    TileWindow();
    return;
  }
  // Custom cascade keeps every window where it was relative to the area
  // beside the panel: its place without the old panel, given again with
  // the new one.
  const int newWidth = main_.QuickStudyWidth();
  const int client = main_.ClientWidth();
  const QRect area = GetWindowChildSize();
  int32_t cursor = 0;
  TMdiChild* window = nullptr;
  while (GetChild(cursor, window)) {
    if (!window->WindowStateIsNormal() || client <= 0) continue;
    const QRect bounds = ChildBounds(window);
    const int oldArea = client - oldWidth;
    const int newArea = client - newWidth;
    if (oldArea <= 0 || newArea <= 0) continue;
    const int relativeLeft = bounds.left() - (area.left() - newWidth + oldWidth);
    const int left = area.left() + relativeLeft * newArea / oldArea;
    const int width = std::max(1, bounds.width() * newArea / oldArea);
    QRect place(left, bounds.top(), width, bounds.height());
    AdjustDimensions(place);
    (void)ChildSetBounds(window, place);
  }
  CustomCascadeSetWindowPosition();
}

void TResources::ResourcesTurnOnOff() {
  QAction* check = main_.MainMenu()->Item(QStringLiteral("WindowResourcesMenu"));
  scale_ = 1;
  SetExpandIcons();
  check->setChecked(!check->isChecked());
  const int oldWidth = main_.QuickStudyWidth();
  if (check->isChecked() && !isVisible()) {
    main_.FQuickStudyWidth = std::max(main_.ClientWidth() / 5, std::abs(main_.FQuickStudyWidth));
    const bool shownBefore = created_;
    if (CreateResourcesForm()) {
      if (main_.FStarted) show();
      // What the page shows may have changed while the panel was away (an
      // editor hides it, and a library note edited there has a new
      // outline): the page is shown afresh, as on first showing.
      if (shownBefore) ShowCurrentPage();
      main_.FormResize();
      Retile(oldWidth);
    }
  } else if (!check->isChecked() && isVisible()) {
    main_.FQuickStudyWidth = -std::abs(main_.FQuickStudyWidth);
    hide();
    main_.FormResize();
    Retile(oldWidth);
  } else if (!check->isChecked()) {
    main_.FQuickStudyWidth = -std::abs(main_.FQuickStudyWidth);
  }
  if (current_.changed) AskToSaveFavourites();
}

bool TResources::ResourcesHide() {
  if (!isVisible() && !IsResourceFormVisible()) return false;
  main_.MainMenu()->Item(QStringLiteral("WindowResourcesMenu"))->setChecked(true);
  ResourcesTurnOnOff();
  return true;
}

void TResources::ActivateResourcePanel() {
  if (IsResourceFormVisible() && isVisible()) return;
  main_.MainMenu()->Item(QStringLiteral("WindowResourcesMenu"))->setChecked(false);
  ResourcesTurnOnOff();
}

void TResources::SelectLibraryPage(bool giveKeys) {
  ActivateResourcePanel();
  pages_->setCurrentWidget(libraryPage_);
  FocusPages(giveKeys);
}

void TResources::SelectFavouritesPage(bool giveKeys) {
  ActivateResourcePanel();
  pages_->setCurrentWidget(favouritesPage_);
  FocusPages(giveKeys);
}

void TResources::TakeTheKeys() {
  if (!IsResourceFormVisible() || !isVisible()) return;
  FocusPages(true);
}

void TResources::FocusPages(bool giveKeys) {
  // The command comes from a text window as often as not, a window of its
  // own: the focus set here reaches the panel only once the main window is
  // the active one.
  if (giveKeys && QApplication::activeModalWidget() == nullptr) main_.activateWindow();
  pages_->setFocus();
}

void TResources::ResourceExpandContract() {
  const int oldWidth = main_.QuickStudyWidth();
  scale_ = scale_ == 1 ? 2 : 1;
  SetExpandIcons();
  ResourceResize();
  main_.FormResize();
  if (main_.FReady) Retile(oldWidth);
}

// ---- Layout ---------------------------------------------------------------------------------

void TResources::ResourceResize() {
  if (resizing_ || !created_ || !main_.FStarted || !IsResourceFormVisible()) return;
  resizing_ = true;
  const int frame = 2 * (frameWidth() + 1) + 4;
  const int helpWidth = help_->sizeHint().width();
  const int client = main_.ClientWidth();
  const int w = client - frame < 2 * helpWidth + 30 ? frame + 2 * helpWidth + 30 : client / 5;
  main_.FQuickStudyWidth = w * scale_;
  resizing_ = false;
}

void TResources::TrackParentForm() {
  if (!main_.FStarted) return;
  ResourceResize();
  const QRect area = main_.ResourceArea();
  const QRect bounds(area.left(), area.top() + 2, IsResourceFormVisible() ? LaidOutWidth() : width(),
                     std::max(0, area.height() - 2));
  setVisible(IsResourceFormVisible() && created_);
  if (geometry() != bounds) setGeometry(bounds);
}

void TResources::ApplySavedWidth(int savedWidth) {
  main_.FQuickStudyWidth = savedWidth;
  if (savedWidth > 0 && created_ && !isVisible()) {
    ActivateResourcePanel();
  } else if (savedWidth <= 0 && isVisible()) {
    main_.FQuickStudyWidth = -savedWidth;
    (void)ResourcesHide();
  }
}

// ---- The Library page ---------------------------------------------------------------------

void TResources::ShowCurrentPage() {
  if (pages_->currentWidget() == libraryPage_)
    LibraryPageShow();
  else
    ShowFavourites(static_cast<TFavouritesKind>(std::max(0, favourites_->currentIndex())));
}

void TResources::LibraryPageShow() {
  AskToSaveFavourites();
  if (BibleCtl) {
    // The generated system library is the library shown first.
    ScopedCatalogueCursor cursor(BibleCtl.get());
    if (BibleCtl->FindActiveModule(QStringLiteral("SysLib")) && BibleCtl->GetModuleNoteType() == TPC) {
      BibleCtl->SetDefaultLibrary(BibleCtl->GetModuleNotePtr());
    }
  }
  libraryKind_ = ntUndefined;
  (void)ShowLibrary(libraryKind_, libraryModule_, libraryNote_, libraryView_);
}

void TResources::LibraryItemOpen() {
  uint8_t kind = libraryKind_;
  int32_t module = libraryModule_;
  (void)LibraryExec(kind, module, libraryNote_, libraryView_, &main_);
}

// ---- The Favourites pages ------------------------------------------------------------------

void TResources::AskToSaveFavourites(bool offerNewDesktop) {
  if (!current_.changed) return;
  if (QueryMessage(kQueryEditDataChanged)) {
    SaveFavourites(offerNewDesktop);
    return;
  }
  // Declined: the ticks the page still shows were never saved. It shows
  // the catalogue's choice again, so that what the reader sees is what the
  // windows use.
  FillFavourites(current_.kind);
}

void TResources::OfferUnsavedFavourites() {
  // The program is going: a new desktop is no longer offered; the desktop
  // saved on the way out takes the choice.
  AskToSaveFavourites(false);
}

void TResources::ShowFavourites(TFavouritesKind kind) {
  if (showing_) return;
  AskToSaveFavourites();
  FillFavourites(kind);
}

void TResources::FillFavourites(TFavouritesKind kind) {
  const TFavouritesKindInfo info = FavouritesKindInfo(kind);
  current_ = MakeFavouritesPage(kind, CatalogueModules(info.noteType), DefaultModuleOf(kind), AltVersions,
                                DefaultVersion);
  ShowList();
}

void TResources::ShowList(int focusRow) {
  TPageWidgets& page = pageWidgets_[current_.kind];
  // The list is filled again with its signals the program's own; it stays
  // enabled, so that a list that has the keyboard keeps it after a tick.
  showing_ = true;
  page.list->clear();
  for (const TFavouriteEntry& entry : current_.entries) {
    auto* item = new QListWidgetItem(entry.text, page.list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(entry.ticked ? Qt::Checked : Qt::Unchecked);
  }
  page.list->setCurrentRow(current_.defaultEntry);
  // The default stays the selected entry; the keyboard stays on the entry
  // the reader worked on.
  if (focusRow >= 0 && focusRow < page.list->count() && focusRow != current_.defaultEntry)
    page.list->setCurrentRow(focusRow, QItemSelectionModel::NoUpdate);
  page.update->setEnabled(current_.changed);
  showing_ = false;
}

void TResources::ListClicked(int row) {
  TPageWidgets& page = pageWidgets_[current_.kind];
  if (row < 0 || row >= static_cast<int>(current_.entries.size())) return;
  const bool ticked = page.list->item(row)->checkState() == Qt::Checked;
  if (ticked != current_.entries[static_cast<size_t>(row)].ticked) {
    FavouriteTicked(current_, row, ticked, DefaultVersion);
  } else {
    FavouriteClicked(current_, row);
  }
  ShowList(row);
}

void TResources::KeepDefaultSelected() {
  TCheckListBox* list = pageWidgets_[current_.kind].list;
  QItemSelectionModel* selection = list->selectionModel();
  const bool hasDefault = current_.defaultEntry >= 0 && current_.defaultEntry < list->count();
  const QModelIndexList selected = selection->selectedIndexes();
  if (hasDefault && selected.size() == 1 && selected.front().row() == current_.defaultEntry) return;
  if (!hasDefault && selected.isEmpty()) return;
  if (hasDefault)
    selection->select(list->model()->index(current_.defaultEntry, 0), QItemSelectionModel::ClearAndSelect);
  else
    selection->clearSelection();
}

bool TResources::ListKey(TFavouritesKind kind, const QKeyEvent& key) {
  if (kind != current_.kind) return false;
  const int row = pageWidgets_[kind].list->currentRow();
  if (row < 0 || row >= static_cast<int>(current_.entries.size())) return false;
  switch (key.key()) {
    case Qt::Key_Space:
    case Qt::Key_Select:
      // The tick of the entry the keyboard is on, under the rules a click on
      // its box follows (the default keeps its tick). With Shift or Ctrl
      // too: the list would otherwise change the tick past those rules.
      FavouriteTicked(current_, row, !current_.entries[static_cast<size_t>(row)].ticked, DefaultVersion);
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // What a click on the entry's text does: it becomes the default.
      if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
      FavouriteClicked(current_, row);
      break;
    default:
      return false;
  }
  ShowList(row);
  return true;
}

bool TResources::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    for (int kind = 0; kind < kFavouritesPageCount; ++kind) {
      if (watched == pageWidgets_[static_cast<size_t>(kind)].list &&
          ListKey(static_cast<TFavouritesKind>(kind), *static_cast<QKeyEvent*>(event)))
        return true;
    }
  }
  return TPanel::eventFilter(watched, event);
}

void TResources::SaveSelectionFlags(uint8_t noteType, bool tabs) {
  ScopedCatalogueCursor cursor(BibleCtl.get());
  for (const TFavouriteEntry& entry : current_.entries) {
    const QString abbreviation = BibleCtl->Name(noteType, entry.module);
    if (tabs && entry.ticked) AddWindowTabModule(abbreviation, false);
    if (tabs && !entry.ticked) RemoveWindowTabModule(abbreviation);
    if (BibleCtl->FindModuleType(noteType, entry.module)) BibleCtl->SetModuleSelected(entry.ticked);
  }
}

void TResources::SaveFavourites(bool offerNewDesktop) {
  if (!BibleCtl) return;
  // The page's modules and defaults are set through the cursor; whoever
  // held an entry before the save holds it again after.
  ScopedCatalogueCursor cursor(BibleCtl.get());
  const TFavouritesKind kind = current_.kind;
  const uint8_t noteType = FavouritesKindInfo(kind).noteType;
  const int32_t chosen =
      current_.defaultEntry >= 0 ? current_.entries[static_cast<size_t>(current_.defaultEntry)].module : -1;
  switch (kind) {
    case fkParallel: {
      AltVersions = ParallelVersions(current_, DefaultVersion);
      for (const int32_t version : AltVersions) {
        AddWindowTabModule(BibleCtl->Name(VSN, version), false);
        if (BibleCtl->FindModuleType(VSN, version)) BibleCtl->SetModuleSelected(true);
      }
      while (BibleCtl->DeleteDefaultNote(VSN, 1)) {
      }
      for (size_t i = 0; i < AltVersions.size(); ++i) {
        BibleCtl->AddDefaultNote(VSN, static_cast<int32_t>(i + 1), BibleCtl->Name(VSN, AltVersions[i]));
      }
      MdiUpdateChildren();
      MdiRefresh(0);
      main_.SaveCurrentDesktop();
      break;
    }
    case fkDictionaries:
      SaveSelectionFlags(noteType, false);
      if (chosen >= 0) BibleCtl->SetDefaultDictionary(chosen);
      break;
    case fkBooks:
      SaveSelectionFlags(noteType, false);
      if (chosen >= 0) {
        BibleCtl->SetModuleDefault(TPC, chosen);
        BibleCtl->ReplaceDefaultNote(TPC, chosen, 0);
      }
      MdiUpdateChildren();
      break;
    default:
      SaveSelectionFlags(noteType, true);
      if (chosen >= 0) {
        BibleCtl->SetModuleDefault(noteType, chosen);
        BibleCtl->ReplaceDefaultNote(noteType, chosen, 0);
        if (kind == fkBibles) DefaultVersion = chosen;
      }
      MdiUpdateChildren();
      if (kind == fkBibles) SetRng(DefaultVersion, QStringLiteral("ge - re"));
      break;
  }
  main_.StatusUpDt();
  current_.changed = false;
  pageWidgets_[kind].update->setEnabled(false);
  // A change to the default desktop may go into a desktop of its own.
  if (offerNewDesktop) (void)CreateNewDesktop();
}

void TResources::ResourcesRefresh() {
  ClearLibraryOutlines();
  LibraryPageShow();
  const int shown = favourites_->currentIndex();
  for (int kind = 0; kind < kFavouritesPageCount; ++kind) ShowFavourites(static_cast<TFavouritesKind>(kind));
  if (shown >= 0) ShowFavourites(static_cast<TFavouritesKind>(shown));
  MdiRefresh(0);
}
