#include "study/Dctnry.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

#include "core/CommonGui.h"
#include "core/FormDefaults.h"
#include "core/KeyRtns.h"
#include "core/MdiLink.h"
#include "core/Msgs.h"
#include "core/ShellServices.h"
#include "core/VCL_FM.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "modules/BibleCtl.h"
#include "modules/Common.h"
#include "modules/DLLCalls.h"
#include "modules/DictCtl.h"
#include "modules/DictLib.h"
#include "modules/NoteCatalogue.h"

namespace {

constexpr int kFormViewDictionary = 279;
constexpr uint8_t kHelpViewDictionary = 137;

// Windows key codes of the keys that move the page.
int PageKeyOf(int qtKey) {
  switch (qtKey) {
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_Up: return 38;
    case Qt::Key_Down: return 40;
    default: return 0;
  }
}

}  // namespace

TViewDictionary::TViewDictionary(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("ViewDictionary"));
  setWindowTitle(dictionaryCaption_);
  const auto label = [&](const char* name, int top) {
    auto* l = new TStaticText(QStringLiteral("Label*"), this);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(12, top, 330, 18);
    return l;
  };
  entryLab_ = label("DictionaryEntryLab", 10);
  entry_ = new QComboBox(this);
  entry_->setObjectName(QStringLiteral("DictionaryEntry"));
  entry_->setEditable(true);
  entry_->setInsertPolicy(QComboBox::NoInsert);
  entry_->setGeometry(12, 28, 330, 24);
  itemsLab_ = label("DictionaryItemsLab", 60);
  items_ = new QListWidget(this);
  items_->setObjectName(QStringLiteral("DictionaryItems"));
  items_->setGeometry(12, 78, 314, 210);
  // The list holds one page; the bar beside it runs over the whole index.
  items_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  items_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrollBar_ = new QScrollBar(Qt::Vertical, this);
  scrollBar_->setObjectName(QStringLiteral("DictionaryScrollBar"));
  scrollBar_->setGeometry(326, 78, 16, 210);
  dictionariesLab_ = label("DictionariesLab", 296);
  dictionaries_ = new QListWidget(this);
  dictionaries_->setObjectName(QStringLiteral("Dictionaries"));
  dictionaries_->setGeometry(12, 314, 330, 90);
  entryLab_->setBuddy(entry_);
  itemsLab_->setBuddy(items_);
  dictionariesLab_->setBuddy(dictionaries_);
  const auto button = [&](const char* name, const char* caption, int top) {
    return DialogButton(this, name, QString::fromLatin1(caption), QRect(354, top, 95, 25));
  };
  cmdOk_ = button("CmdOK", "OK*", 28);
  cmdExit_ = button("CmdExit", "Exit*", 60);
  cmdHelp_ = button("CmdHelp", "Help*", 92);
  cmdEdit_ = button("CmdEdit", "Edit*", 124);
  cmdOk_->setDefault(true);
  resize(461, 416);
  itemsHeight_ = items_->height();

  // The window's own caption, then the library mode's captions (not built
  // here) come first.
  (void)GetMessage(kFormViewDictionary);
  for (int line = 0; line < 3; ++line) (void)GetMessage(0);
  dictionaryCaption_ = GetMessage(0);
  SetCaptionForLabel(entryLab_, GetMessage(0), entry_);
  SetCaptionForLabel(itemsLab_, GetMessage(0), items_);
  SetCaptionForLabel(dictionariesLab_, GetMessage(0), dictionaries_);
  SetCaptionForButton(cmdEdit_, GetMessage(0));
  ClearExcessMessageLines();
  setWindowTitle(dictionaryCaption_);

  items_->installEventFilter(this);
  items_->viewport()->installEventFilter(this);
  connect(entry_, &QComboBox::editTextChanged, this, [this] {
    if (!updating_) EntryChanged();
  });
  connect(items_, &QListWidget::itemDoubleClicked, this, [this] { CmdOKClick(); });
  connect(dictionaries_, &QListWidget::itemClicked, this, [this] { DictionariesClick(true); });
  connect(scrollBar_, &QScrollBar::actionTriggered, this, [this](int action) {
    if (updating_) return;
    if (action == QAbstractSlider::SliderPageStepAdd || action == QAbstractSlider::SliderPageStepSub) {
      // The bar's page steps are the list's Page Up and Page Down.
      MovePage(action == QAbstractSlider::SliderPageStepAdd ? 34 : 33);
      scrollBar_->setSliderPosition(view_.current);
    }
  });
  connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int value) {
    if (updating_ || value == view_.current) return;
    DictionaryLoad(view_, value, value);
    ShowPage();
  });
  connect(cmdOk_, &QPushButton::clicked, this, [this] { CmdOKClick(); });
  connect(cmdExit_, &QPushButton::clicked, this, [this] { CmdExitClick(); });
  connect(cmdEdit_, &QPushButton::clicked, this, [this] { CmdEditClick(); });
  connect(cmdHelp_, &QPushButton::clicked, this, [] { TB_Help(kHelpViewDictionary); });
}

bool TViewDictionary::FormInit(uint8_t noteType, TNotePtr notePtr, int32_t noteNmbr, int32_t top, int32_t selected) {
  BuildSystemDictionaryAndLibrary();
  if (!initialised_) lookups_.Clear();
  noteType_ = noteType;
  notePtr_ = notePtr;
  noteNmbr_ = noteNmbr;
  if (top >= 0) restore_ = {top, std::max(selected, 0)};
  setWindowTitle(QString());
  lookups_.Stack(Current());
  return FormShowRtn();
}

TLookup TViewDictionary::Current() const {
  return {noteType_, notePtr_, noteNmbr_, view_.current, view_.top};
}

bool TViewDictionary::FormShowRtn() {
  cmdOk_->setEnabled(false);
  const TMdiLink* main = MdiForm();
  const bool edit = main != nullptr && main->FPowerUser && !ScreenReader();
  cmdEdit_->setVisible(edit);
  cmdEdit_->setEnabled(edit);
  const std::optional<TLookup> top = lookups_.UnStack(true);
  const uint8_t listedType = top ? top->noteType : noteType_;
  listed_ = DictionaryModuleItems(listedType, notePtr_);
  if (listedType == ntUndefined) noteType_ = TPC;
  updating_ = true;
  dictionaries_->clear();
  for (const TDictionaryItem& item : listed_.items) dictionaries_->addItem(item.title);
  dictionaries_->setCurrentRow(listed_.selected);
  const QString typed = entry_->currentText();
  entry_->clear();
  KeyInit();
  for (QString entry = KeyPop(ktDCT); !entry.isEmpty(); entry = KeyPop(ktDCT)) entry_->addItem(entry);
  KeyInit();
  entry_->setEditText(typed);
  updating_ = false;
  SetFormDefaults(this);
  initialised_ = true;
  if (listed_.items.empty()) {
    if (isVisible()) reject();
    return false;
  }
  FormAdjustDisplay();
  if (listed_.selected >= 0) {
    view_.key.clear();
    DictionariesClick(false);
  }
  return true;
}

void TViewDictionary::FormAdjustDisplay() {
  const bool single = listed_.items.size() == 1;
  dictionaries_->setVisible(!single);
  dictionaries_->setEnabled(!single);
  dictionariesLab_->setVisible(!single);
  dictionariesLab_->setEnabled(!single);
  // With one dictionary its list gives way to a longer page of entries.
  const int height = single ? dictionaries_->geometry().bottom() - items_->y() + 1 : itemsHeight_;
  items_->resize(items_->width(), height);
  scrollBar_->resize(scrollBar_->width(), height);
  setWindowTitle(single ? listed_.items.front().title : dictionaryCaption_);
  view_.pageSize = PageSize();
}

int32_t TViewDictionary::PageSize() const {
  // The lines one page shows whole.
  int row = items_->sizeHintForRow(0);
  if (row <= 0) row = items_->fontMetrics().height() + 2;
  // The list may not be laid out yet: its inside is its height less the frame.
  return std::max(1, (items_->height() - 2 * items_->frameWidth()) / row);
}

QString TViewDictionary::SelectedAbbreviation() const {
  const int row = dictionaries_->currentRow();
  if (row < 0 || row >= static_cast<int>(listed_.items.size())) return {};
  return listed_.items[static_cast<size_t>(row)].abbreviation;
}

void TViewDictionary::DictionariesClick(bool click) {
  const QString abbreviation = SelectedAbbreviation();
  const std::optional<TNoteModule> module = FindNoteModule(abbreviation);
  if (!module) return;
  if (click) {
    // Another dictionary chosen: its own index, from its first page.
    noteNmbr_ = -1;
    restore_.reset();
  }
  notePtr_ = module->notePtr;
  noteType_ = module->noteType;
  const int loaded = ShowDictionaryForModule(view_, abbreviation, noteNmbr_, entry_->currentText());
  if (loaded >= 0 && restore_) {
    DictionaryLoad(view_, restore_->first, restore_->second);
  }
  restore_.reset();
  if (click) {
    TLookup lookup = Current();
    const std::optional<TLookup> top = lookups_.UnStack(true);
    if (top && top->noteType == ntUndefined) lookup.noteType = ntUndefined;
    lookups_.Refresh(lookup);
  }
  view_.pageSize = PageSize();
  cmdOk_->setEnabled(loaded >= 0);
  cmdEdit_->setEnabled(cmdEdit_->isVisible() && module->dbCode == 0);
  ShowPage();
}

void TViewDictionary::ShowPage() {
  updating_ = true;
  items_->clear();
  items_->addItems(view_.Page());
  items_->setCurrentRow(view_.Page().isEmpty() ? -1 : view_.PageSelection());
  scrollBar_->setRange(0, std::max(view_.Count() - 1, 0));
  scrollBar_->setPageStep(view_.pageSize);
  scrollBar_->setValue(view_.current);
  updating_ = false;
}

void TViewDictionary::EntryChanged() {
  const int32_t found = DictionaryEntryChangeRtn(view_, entry_->currentText());
  cmdOk_->setEnabled(found >= 0);
  ShowPage();
}

void TViewDictionary::MovePage(int key) {
  const int row = std::max(items_->currentRow(), 0);
  if (DictionaryItemsKeyDownRtn(view_, key, row)) ShowPage();
}

bool TViewDictionary::eventFilter(QObject* watched, QEvent* event) {
  if (watched == items_ && event->type() == QEvent::KeyPress) {
    const int key = PageKeyOf(static_cast<QKeyEvent*>(event)->key());
    if (key != 0) {
      MovePage(key);
      return true;
    }
    if (items_->currentRow() < 0 && items_->count() > 0) items_->setCurrentRow(0);
  }
  if (watched == items_ && event->type() == QEvent::FocusIn && items_->currentRow() < 0 && items_->count() > 0) {
    items_->setCurrentRow(0);
  }
  if (watched == items_->viewport() && event->type() == QEvent::Wheel) {
    MovePage(DictionaryWheelKey(static_cast<QWheelEvent*>(event)->angleDelta().y()));
    return true;
  }
  return TForm::eventFilter(watched, event);
}

void TViewDictionary::CmdOKClick() {
  const int row = items_->currentRow();
  if (row < 0) return;
  view_.current = view_.top + row;
  lookups_.Refresh([&] {
    TLookup lookup = Current();
    const std::optional<TLookup> top = lookups_.UnStack(true);
    if (top) lookup.noteType = top->noteType;
    return lookup;
  }());
  FollowEntry(DictionaryTarget(view_, view_.current, SelectedAbbreviation()));
}

void TViewDictionary::FollowEntry(const TDictionaryTarget& target) {
  if (target.kind == TDictionaryTarget::none) return;
  if (target.kind == TDictionaryTarget::pointer) {
    entry_->setEditText(target.headword);  // searches
    return;
  }
  const QString typed = entry_->currentText().trimmed();
  KeyPush(typed.isEmpty() ? view_.lines[target.line].trimmed() : typed, ktDCT);
  const std::optional<TNoteModule> module = FindNoteModule(target.module);
  if (!module) return;
  if (LoadDictionary(module->abbreviation, target.note, QString(), true, false) >= 0) {
    // Another dictionary's index: shown here, one look-up further.
    const QString title = BibleCtl ? BibleCtl->Title(module->noteType, module->notePtr) : module->title;
    listed_ = {{{module->notePtr, module->abbreviation, title}}, 0};
    updating_ = true;
    dictionaries_->clear();
    dictionaries_->addItem(title);
    dictionaries_->setCurrentRow(0);
    updating_ = false;
    noteNmbr_ = target.note;
    FormAdjustDisplay();
    DictionariesClick(false);
    lookups_.Stack(Current());
    return;
  }
  QWidget* main = MdiForm() != nullptr ? MdiForm()->window : nullptr;
  if (!target.outside.isEmpty()) {
    // A file or document the entry names: only an existing document inside
    // the module's or the program's folders, after asking.
    LinkToDocument(target.outside, ModuleFolderOf(module->noteType, module->notePtr));
    return;
  }
  switch (module->noteType) {
    case IMG:
      (void)TB_Image(QString(), module->notePtr, target.note, TPC, notePtr_, true);
      break;
    case VSN:
      (void)TB_Xref(main, {1, target.note}, module->notePtr, 0, DisplayFlags, AltVersions, false, true, QString());
      break;
    default:
      (void)TB_Note(main, QString(), module->noteType, module->notePtr, target.note, QString(), true);
      break;
  }
  accept();
}

void TViewDictionary::CmdExitClick() {
  if (FormUnStack(false) && FormShowRtn()) return;
  reject();
}

std::optional<TLookup> TViewDictionary::FormUnStack(bool peek) {
  const std::optional<TLookup> lookup = lookups_.UnStack(peek);
  if (!lookup) return std::nullopt;
  noteType_ = lookup->noteType == ntUndefined ? TPC : lookup->noteType;
  notePtr_ = lookup->notePtr;
  noteNmbr_ = lookup->noteNmbr;
  restore_ = {lookup->top, lookup->selected};
  return lookup;
}

void TViewDictionary::CmdEditClick() {
  const QString abbreviation = SelectedAbbreviation();
  const std::optional<TNoteModule> module = FindNoteModule(abbreviation);
  if (!module) return;
  // The index is read again after the edit.
  UnLoadDictionary(abbreviation, noteNmbr_);
  view_.key.clear();
  QWidget* editor = TB_Edit(this, 0, module->noteType, module->notePtr, noteNmbr_, QString(), QString(), 0, 0, 1);
  if (editor != nullptr) reject();
}

void ViewDictionary(uint8_t noteType, TNotePtr notePtr, int32_t noteNmbr) {
  TMdiLink* main = MdiForm();
  if (main == nullptr) return;
  auto* viewer = static_cast<TViewDictionary*>(main->viewDictionaryForm);
  if (viewer == nullptr) {
    viewer = new TViewDictionary(main->window);
    main->viewDictionaryForm = viewer;
  }
  if (noteType == ntUndefined) {
    // No index asked for: the lexicon the active window shows, else the
    // default dictionary among all of them.
    const TMdiChild* window = GetActiveChild();
    if (window != nullptr && (window->NoteType == GRK || window->NoteType == HEB)) {
      noteType = window->NoteType;
      notePtr = window->NotePtr;
    } else {
      notePtr = BibleCtl ? BibleCtl->DefaultDictionary() : -1;
    }
    noteNmbr = -1;
  }
  if (!viewer->FormInit(noteType, notePtr, noteNmbr, -1, -1)) return;
  (void)ShowForm(viewer);
}

void InstallDictionaryReturn() {
  SetReturnToDictionary([](TMdiChild*) {
    TMdiLink* main = MdiForm();
    auto* viewer = main != nullptr ? static_cast<TViewDictionary*>(main->viewDictionaryForm) : nullptr;
    if (viewer == nullptr) return;
    const std::optional<TLookup> lookup = viewer->FormUnStack(true);
    if (lookup) main->ViewDictionary(lookup->noteType, lookup->notePtr, lookup->noteNmbr, 0);
  });
}
