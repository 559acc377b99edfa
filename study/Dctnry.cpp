/*
 * Shows a dictionary's index one page at a time, or the outline of a library, and opens the entry
 * the reader chooses. FormInit puts a look-up on the stack lookups_ and FormShowRtn fills the
 * lists from the top of that stack; choosing a module loads its index into view_, and ShowPage
 * draws the page from there. OK goes through CmdOKClick to FollowEntry, which may stack a further
 * look-up, and Exit goes back by one. While code fills the widgets, updating_ is set so that their
 * signals do not start another search or load.
 */
#include "study/Dctnry.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QWheelEvent>
#include <utility>

#include "core/CommonGui.h"
#include "core/FormDefaults.h"
#include "core/KeyRtns.h"
#include "core/MdiLink.h"
#include "core/MessageIds.h"
#include "core/MessageReads.h"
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
#include "study/MultiMed.h"
#include "study/MultiMedRtns.h"

namespace {

constexpr uint8_t kHelpViewDictionary = 137;
constexpr uint8_t kHelpLibrary = 53;

// Windows key codes of the keys that move the page.
int PageKeyOf(int qtKey) {
  switch (qtKey) {
    case Qt::Key_PageUp:
      return 33;
    case Qt::Key_PageDown:
      return 34;
    case Qt::Key_Up:
      return 38;
    case Qt::Key_Down:
      return 40;
    // 0 marks a key that does not move the page; eventFilter then leaves it to the list.
    default:
      return 0;
  }
}

}  // namespace

// Builds the widgets of both modes at once, with the library's hidden; FormSetType later switches
// between them. The signals are connected last, so setting up the widgets and captions runs no
// handler.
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
  // Enter must not add the typed text to the drop-down list: its items come from the key history
  // in ShowDictionaryRtn.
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
  // Library mode's outline takes the place of the entry box and the page.
  libraryItemsLab_ = label("LibraryItemsLab", 10);
  libraryItems_ = new QTreeWidget(this);
  libraryItems_->setObjectName(QStringLiteral("LibraryItems"));
  libraryItems_->setHeaderHidden(true);
  libraryItems_->setGeometry(12, 28, 330, 260);
  libraryItemsLab_->hide();
  libraryItems_->hide();
  // A selected position of -1 means that no place in the outline is chosen yet.
  libraryView_ = {dictionaries_, libraryItems_, -1};
  entryLab_->setBuddy(entry_);
  itemsLab_->setBuddy(items_);
  dictionariesLab_->setBuddy(dictionaries_);
  const auto button = [&](const char* name, const char* caption, int top) {
    return DialogButton(this, name, QString::fromLatin1(caption), QRect(354, top, 95, 25));
  };
  const TDialogCommands commands = OkExitHelpButtons(this, QRect(354, 28, 95, 25), QPoint(0, 32));
  cmdOk_ = commands.ok;
  cmdExit_ = commands.exit;
  cmdHelp_ = commands.help;
  cmdEdit_ = button("CmdEdit", "Edit*", 124);
  resize(461, 416);
  // The normal heights are kept because FormAdjustDisplay stretches both lists when there is a
  // single module and needs these values to shrink them again.
  itemsHeight_ = items_->height();
  treeHeight_ = libraryItems_->height();

  // The window's own caption, then the library mode's captions, then the
  // dictionary mode's.
  (void)GetMessage(kFormViewDictionary);
  // Each GetMessage(0) takes the next line of the message begun above, so these calls must stay in
  // the order of its lines; swapping two would swap their captions.
  libraryCaption_ = GetMessage(0);
  SetCaptionForLabel(libraryItemsLab_, GetMessage(0), libraryItems_);
  librariesCaption_ = GetMessage(0);
  dictionaryCaption_ = GetMessage(0);
  SetCaptionForLabel(entryLab_, GetMessage(0), entry_);
  SetCaptionForLabel(itemsLab_, GetMessage(0), items_);
  dictionariesCaption_ = GetMessage(0);
  SetCaptionForLabel(dictionariesLab_, dictionariesCaption_, dictionaries_);
  SetCaptionForButton(cmdEdit_, GetMessage(0));
  ClearExcessMessageLines();
  setWindowTitle(dictionaryCaption_);

  // Both objects are watched because key and focus events reach the list itself, while wheel
  // events reach its viewport.
  items_->installEventFilter(this);
  items_->viewport()->installEventFilter(this);
  connect(entry_, &QComboBox::editTextChanged, this, [this] {
    if (!updating_) EntryChanged();
  });
  connect(items_, &QListWidget::itemDoubleClicked, this, [this] { CmdOKClick(); });
  connect(libraryItems_, &QTreeWidget::itemDoubleClicked, this, [this] { CmdOKClick(); });
  connect(dictionaries_, &QListWidget::itemClicked, this, [this] { DictionariesClick(true); });
  // A dictionary or library reached with the arrow keys is chosen as a
  // clicked one is: the page must not go on showing the entries of the one
  // before under this one's name.
  connect(dictionaries_, &QListWidget::currentRowChanged, this, [this](int row) {
    // The row is -1 when the list is emptied. The focus test keeps out row changes made while the
    // reader is working in another control.
    if (!updating_ && row >= 0 && dictionaries_->hasFocus()) DictionariesClick(true);
  });
  connect(scrollBar_, &QScrollBar::actionTriggered, this, [this](int action) {
    if (updating_) return;
    if (action == QAbstractSlider::SliderPageStepAdd || action == QAbstractSlider::SliderPageStepSub) {
      // The bar's page steps are the list's Page Up and Page Down.
      MovePage(action == QAbstractSlider::SliderPageStepAdd ? 34 : 33);
      // Qt has already moved the slider position by a page step but not yet taken it over as the
      // value. Setting it back to the entry MovePage chose keeps the bar from jumping on and
      // loading a different page through valueChanged.
      scrollBar_->setSliderPosition(view_.current);
    }
  });
  connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int value) {
    // The bar's value is the index of an entry, not of a page. If it is already the current entry
    // the page is in place; otherwise the entry at that index becomes both the top line and the
    // selection.
    if (updating_ || value == view_.current) return;
    DictionaryLoad(view_, value, value);
    ShowPage();
  });
  connect(cmdOk_, &QPushButton::clicked, this, [this] { CmdOKClick(); });
  connect(cmdExit_, &QPushButton::clicked, this, [this] { CmdExitClick(); });
  connect(cmdEdit_, &QPushButton::clicked, this, [this] { CmdEditClick(); });
  connect(cmdHelp_, &QPushButton::clicked, this,
          [this] { TB_Help(libraryMode_ ? kHelpLibrary : kHelpViewDictionary); });
}

// Sets up a new look-up and shows it; false when there is nothing to list. The look-up is stacked
// before FormShowRtn because the list routines read the kind of module from the top of the stack.
// Until a first showing has set initialised_, the stack is emptied; after that, look-ups pile up
// for Exit to go back through.
bool TViewDictionary::FormInit(uint8_t noteType, TNotePtr notePtr, int32_t noteNmbr, int32_t top,
                               int32_t selected, bool libraryMode, int32_t libraryPos) {
  BuildSystemDictionaryAndLibrary();
  if (!initialised_) lookups_.Clear();
  noteType_ = noteType;
  notePtr_ = notePtr;
  noteNmbr_ = noteNmbr;
  libraryMode_ = libraryMode;
  libraryView_.selected = libraryPos;
  // A top of -1 leaves restore_ as it is, so a page position that FormUnStack has just put there
  // is not lost.
  if (top >= 0) restore_ = {top, std::max(selected, 0)};
  setWindowTitle(QString());
  lookups_.Stack(Current());
  return FormShowRtn();
}

TLookup TViewDictionary::Current() const {
  return {noteType_, notePtr_, noteNmbr_, view_.current, view_.top, libraryMode_, libraryView_.selected};
}

// Fills the window for the mode and look-up now in the fields. With nothing to list it closes the
// window if it is visible and returns false. The order matters: the lists are filled before
// FormAdjustDisplay counts the modules, and the page size is known before the selected dictionary
// is loaded.
bool TViewDictionary::FormShowRtn() {
  cmdOk_->setEnabled(false);
  const TMdiLink* main = MdiForm();
  const bool edit = main != nullptr && main->FPowerUser && !ScreenReader();
  // The button's visibility also serves as the record of whether editing is offered: EditOffered
  // reads it back when a module is chosen.
  cmdEdit_->setVisible(edit);
  cmdEdit_->setEnabled(edit);
  FormSetType(libraryMode_);
  const bool listed = libraryMode_ ? ShowLibraryRtn() : ShowDictionaryRtn();
  SetFormDefaults(this);
  initialised_ = true;
  if (!listed) {
    if (isVisible()) reject();
    return false;
  }
  FormAdjustDisplay();
  if (!libraryMode_ && listed_.selected >= 0) {
    // The key is emptied before the load, so view_ does not carry over the identity of the index
    // shown before. The argument false keeps the note number and any page position to be restored.
    view_.key.clear();
    DictionariesClick(false);
  }
  return true;
}

// Lists the dictionaries and refills the entry box's history; false when there are none. The type
// comes from the top of the stack, read without removing it, because there ntUndefined still
// stands for all dictionaries after noteType_ has been turned into TPC.
bool TViewDictionary::ShowDictionaryRtn() {
  const std::optional<TLookup> top = lookups_.UnStack(true);
  const uint8_t listedType = top ? top->noteType : noteType_;
  listed_ = DictionaryModuleItems(listedType, notePtr_);
  if (listedType == ntUndefined) noteType_ = TPC;
  updating_ = true;
  dictionaries_->clear();
  for (const TDictionaryItem& item : listed_.items) dictionaries_->addItem(item.title);
  dictionaries_->setCurrentRow(listed_.selected);
  // Clearing the box also clears its edit text, so what the reader typed is saved here and put
  // back below, with updating_ set so that this starts no search.
  const QString typed = entry_->currentText();
  entry_->clear();
  KeyInit();
  for (QString entry = KeyPop(ktDCT); !entry.isEmpty(); entry = KeyPop(ktDCT)) entry_->addItem(entry);
  KeyInit();
  entry_->setEditText(typed);
  updating_ = false;
  return !listed_.items.empty();
}

// Has the library routines fill the module list and the outline. Without a show routine the list
// is emptied and the result is false, which makes FormShowRtn give up. The result otherwise
// depends on whether any library is listed, not on whether show succeeded.
bool TViewDictionary::ShowLibraryRtn() {
  view_.key.clear();
  listed_ = {};
  const TLibraryRoutines& library = LibraryRoutines();
  if (!library.show) {
    dictionaries_->clear();
    return false;
  }
  const std::optional<TLookup> top = lookups_.UnStack(true);
  uint8_t kind = top ? top->noteType : noteType_;
  updating_ = true;
  const bool shown = library.show(kind, notePtr_, noteNmbr_, libraryView_);
  updating_ = false;
  noteType_ = kind;
  // The stack's top entry is replaced by what is now on display, so coming back to this look-up
  // finds the same library and place.
  if (shown) lookups_.Refresh(Current());
  cmdOk_->setEnabled(true);
  QFont font = libraryItems_->font();
  SetFontForControl(font);
  libraryItems_->setFont(font);
  return dictionaries_->count() > 0;
}

// Switches the window between its two modes. The list of modules serves both and only changes its
// label; the entry box, page and bar give way to the outline.
void TViewDictionary::FormSetType(bool library) {
  setWindowTitle(library ? libraryCaption_ : dictionaryCaption_);
  SetCaptionForLabel(dictionariesLab_, library ? librariesCaption_ : dictionariesCaption_, dictionaries_);
  for (QWidget* control : std::initializer_list<QWidget*>{entry_, items_, scrollBar_, entryLab_, itemsLab_}) {
    control->setVisible(!library);
  }
  libraryItems_->setVisible(library);
  libraryItemsLab_->setVisible(library);
}

void TViewDictionary::FormAdjustDisplay() {
  const bool single = dictionaries_->count() == 1;
  dictionaries_->setVisible(!single);
  dictionaries_->setEnabled(!single);
  dictionariesLab_->setVisible(!single);
  dictionariesLab_->setEnabled(!single);
  // With one module its list gives way to a longer page of entries or
  // outline.
  const int bottom = dictionaries_->geometry().bottom() + 1;
  // With the constructor's geometry the module list starts at 314 and is 90 high, so bottom is
  // 404: the page at 78 grows from 210 to 326 and the outline at 28 from 260 to 376.
  items_->resize(items_->width(), single ? bottom - items_->y() : itemsHeight_);
  libraryItems_->resize(libraryItems_->width(), single ? bottom - libraryItems_->y() : treeHeight_);
  scrollBar_->resize(scrollBar_->width(), items_->height());
  if (single) {
    setWindowTitle(dictionaries_->item(0)->text());
  } else {
    setWindowTitle(libraryMode_ ? libraryCaption_ : dictionaryCaption_);
  }
  // Measured after the resizing above, since the page size follows from the list's height.
  view_.pageSize = PageSize();
}

int32_t TViewDictionary::PageSize() {
  // A page is the lines top .. top + page size, so one more than the page
  // size: as many as the list shows whole, in the font the page is shown in.
  SetDictionaryFont();
  int row = items_->sizeHintForRow(0);
  if (row <= 0) {
    // An empty list (the first showing) is measured with a line of its own.
    const bool updating = std::exchange(updating_, true);
    items_->addItem(QStringLiteral("0"));
    row = items_->sizeHintForRow(0);
    delete items_->takeItem(0);
    // The former value is put back rather than false, so a caller that is itself in the middle of
    // an update stays guarded.
    updating_ = updating;
  }
  if (row <= 0) row = items_->fontMetrics().height() + 2;
  // The list may not be laid out yet: its inside is its height less the frame.
  const int whole = (items_->height() - 2 * items_->frameWidth()) / row;
  // A list 210 high with a frame of 1 and rows of 16 shows 208 / 16 = 13 whole rows, so the page
  // size is 12 and the page runs from top to top + 12. The minimum of 1 keeps paging possible in a
  // very low list.
  return std::max(1, whole - 1);
}

// The abbreviation of the module chosen in the list, or an empty string when none is. In library
// mode the module number is stored in the list item; in dictionary mode the row indexes
// listed_.items, so that vector and the list must always be filled together and in the same order.
QString TViewDictionary::SelectedAbbreviation() const {
  if (libraryMode_) {
    const QListWidgetItem* entry = dictionaries_->currentItem();
    return entry != nullptr && BibleCtl ? BibleCtl->Name(TPC, entry->data(kLibraryModuleRole).toInt())
                                        : QString();
  }
  const int row = dictionaries_->currentRow();
  if (row < 0 || row >= static_cast<int>(listed_.items.size())) return {};
  return listed_.items[static_cast<size_t>(row)].abbreviation;
}

// Loads the chosen dictionary's index and shows its page. With click true the reader has picked
// another dictionary and starts at its own index; with false the code is showing a look-up already
// set in the fields, so its note number and saved position are kept.
void TViewDictionary::DictionariesClick(bool click) {
  if (libraryMode_) {
    LibrariesClick(click);
    return;
  }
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
  // The saved position is used once. Left in place, it would be applied to the next index loaded.
  restore_.reset();
  if (click) {
    TLookup lookup = Current();
    const std::optional<TLookup> top = lookups_.UnStack(true);
    // A look-up opened for all dictionaries stays marked as such although one is now selected;
    // otherwise coming back to it would list only that one's type.
    if (top && top->noteType == ntUndefined) lookup.noteType = ntUndefined;
    lookups_.Refresh(lookup);
  }
  // The page size is taken again after the load because the font depends on the script of the
  // index, and with it the row height.
  view_.pageSize = PageSize();
  cmdOk_->setEnabled(loaded >= 0);
  cmdEdit_->setEnabled(EditOffered() && module->dbCode == 0);
  ShowPage();
}

// The library counterpart of DictionariesClick. The note number from the list item is used on a
// click or when none is set (-1); otherwise the look-up's own number stands, so that a restored
// look-up returns to its note.
void TViewDictionary::LibrariesClick(bool click) {
  const QListWidgetItem* entry = dictionaries_->currentItem();
  const TLibraryRoutines& library = LibraryRoutines();
  if (entry == nullptr || !library.showForModule) return;
  if (noteNmbr_ == -1 || click) noteNmbr_ = entry->data(kLibraryNoteRole).toInt();
  // Another library chosen: its outline from the top.
  if (click) libraryView_.selected = -1;
  noteType_ = TPC;
  notePtr_ = entry->data(kLibraryModuleRole).toInt();
  // The outline is shown in either case; the click only decides whether the look-up is recorded
  // even when showForModule returns false.
  if (library.showForModule(noteType_, notePtr_, noteNmbr_, libraryView_) || click)
    lookups_.Refresh(Current());
  cmdOk_->setEnabled(true);
  const std::optional<TNoteModule> module = FindNoteModule(SelectedAbbreviation());
  cmdEdit_->setEnabled(EditOffered() && module && module->dbCode == 0);
}

bool TViewDictionary::EditOffered() const {
  // isVisibleTo gives the right answer even before the window itself is shown, when isVisible
  // would still be false.
  return cmdEdit_->isVisibleTo(this);
}

// The script's family is set last, over the general font settings, so Greek (1) and Hebrew (2)
// entries get a font of their own. PageSize calls this too, so rows are measured in the font they
// are drawn in.
void TViewDictionary::SetDictionaryFont() {
  QFont font = items_->font();
  SetFontForControl(font);
  if (view_.script == 1) font.setFamily(GreekFont());
  if (view_.script == 2) font.setFamily(HebrewFont());
  items_->setFont(font);
}

void TViewDictionary::ShowPage() {
  updating_ = true;
  SetDictionaryFont();
  items_->clear();
  items_->addItems(view_.Page());
  items_->setCurrentRow(view_.Page().isEmpty() ? -1 : view_.PageSelection());
  // The range is set before the value because a scroll bar clamps its value to the range: an index
  // of 500 entries runs from 0 to 499. An empty index gives 0 to 0.
  scrollBar_->setRange(0, std::max(view_.Count() - 1, 0));
  scrollBar_->setPageStep(view_.pageSize);
  scrollBar_->setValue(view_.current);
  updating_ = false;
}

// Searches the index for the typed text. A negative result means no entry was found: OK is
// disabled, but the page is still drawn again from view_.
void TViewDictionary::EntryChanged() {
  const int32_t found = DictionaryEntryChangeRtn(view_, entry_->currentText());
  cmdOk_->setEnabled(found >= 0);
  ShowPage();
}

// Arrow keys, page keys, the wheel and the bar's page steps all come through here. With no row
// selected, the move starts from the first line.
void TViewDictionary::MovePage(int key) {
  const int row = std::max(items_->currentRow(), 0);
  if (DictionaryItemsKeyDownRtn(view_, key, row)) ShowPage();
}

// Turns keys and wheel steps into moves through the whole index. Returning true keeps them from
// the list, which holds one page only and would stop at its edges.
bool TViewDictionary::eventFilter(QObject* watched, QEvent* event) {
  if (watched == items_ && event->type() == QEvent::KeyPress) {
    const int key = PageKeyOf(static_cast<QKeyEvent*>(event)->key());
    if (key != 0) {
      MovePage(key);
      return true;
    }
    if (items_->currentRow() < 0 && items_->count() > 0) items_->setCurrentRow(0);
  }
  if (watched == items_ && event->type() == QEvent::FocusIn && items_->currentRow() < 0 &&
      items_->count() > 0) {
    items_->setCurrentRow(0);
  }
  if (watched == items_->viewport() && event->type() == QEvent::Wheel) {
    MovePage(DictionaryWheelKey(static_cast<QWheelEvent*>(event)->angleDelta().y()));
    return true;
  }
  return TForm::eventFilter(watched, event);
}

void TViewDictionary::CmdOKClick() {
  if (libraryMode_) {
    // A title with a link opens and the window closes; a heading opens or
    // closes in the outline.
    const TLibraryRoutines& library = LibraryRoutines();
    uint8_t kind = noteType_;
    TNotePtr module = notePtr_;
    QWidget* caller = MdiForm() != nullptr && MdiForm()->window != nullptr ? MdiForm()->window : this;
    if (!library.exec || !library.exec(kind, module, noteNmbr_, libraryView_, caller)) return;
    noteType_ = kind;
    notePtr_ = module;
    lookups_.Refresh(Current());
    accept();
    return;
  }
  const int row = items_->currentRow();
  if (row < 0) return;
  // The row counts from the top of the page, so with top 40 and row 3 the entry is 43. It is taken
  // from the list here because a mouse click moves the row without changing view_.
  view_.current = view_.top + row;
  // Recorded before the entry is followed, so the reader comes back to this entry. The type is
  // copied from the stack's top entry to keep a mark for all dictionaries.
  lookups_.Refresh([&] {
    TLookup lookup = Current();
    const std::optional<TLookup> top = lookups_.UnStack(true);
    if (top) lookup.noteType = top->noteType;
    return lookup;
  }());
  FollowEntry(DictionaryTarget(view_, view_.current, SelectedAbbreviation()));
}

// Opens what an entry leads to. A pointer only searches for its headword; any other target is
// tried first as a further index, then as an outside file or medium, and last as a note, picture
// or verse. Of these, the last group closes the window, while a further index or a document leaves
// it open.
void TViewDictionary::FollowEntry(const TDictionaryTarget& target) {
  if (target.kind == TDictionaryTarget::none) return;
  if (target.kind == TDictionaryTarget::pointer) {
    entry_->setEditText(target.headword);  // searches
    return;
  }
  const QString typed = entry_->currentText().trimmed();
  // The history gets what the reader typed, or the entry's own line when the box is empty.
  KeyPush(typed.isEmpty() ? view_.lines[target.line].trimmed() : typed, ktDCT);
  const std::optional<TNoteModule> module = FindNoteModule(target.module);
  if (!module) return;
  if (LoadDictionary(module->abbreviation, target.note, QString(), true, false) >= 0) {
    // Another dictionary's index: shown here, one look-up further.
    const QString title = BibleCtl ? BibleCtl->Title(module->noteType, module->notePtr) : module->title;
    // One item in listed_ for the one row in the list, so SelectedAbbreviation finds the new
    // module when DictionariesClick asks for it.
    listed_ = {{{module->notePtr, module->abbreviation, title}}, 0};
    updating_ = true;
    dictionaries_->clear();
    dictionaries_->addItem(title);
    dictionaries_->setCurrentRow(0);
    updating_ = false;
    noteNmbr_ = target.note;
    FormAdjustDisplay();
    DictionariesClick(false);
    // Stacked only after the index is loaded, so the new look-up holds its own position and the
    // one before stays beneath it for Exit.
    lookups_.Stack(Current());
    return;
  }
  QWidget* main = MdiForm() != nullptr ? MdiForm()->window : nullptr;
  if (!target.outside.isEmpty()) {
    const QString extension = MultiMediaExtension(target.outside);
    if (MultiMediaType(extension) != mkNone) {
      FollowMedia(*module, target, GetMultiMediaNoteType(extension));
      return;
    }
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
      (void)TB_Xref(main, {1, target.note}, module->notePtr, 0, DisplayFlags, AltVersions, false, true,
                    QString());
      break;
    default:
      (void)TB_Note(main, QString(), module->noteType, module->notePtr, target.note, QString(), true);
      break;
  }
  accept();
}

// Shows a picture and closes the window, or plays a recording or other medium and leaves the
// window open. A player that returns false leads to a warning naming the folder searched.
void TViewDictionary::FollowMedia(const TNoteModule& module, const TDictionaryTarget& target,
                                  uint8_t mediaType) {
  // The target names the kind of medium only: the entry's own recording or
  // picture ("m" or "i" and its number) in the module's folder is played.
  if (mediaType == IMG) {
    (void)TB_Image(QString(), module.notePtr, target.note, module.noteType, module.notePtr, true);
    accept();
    return;
  }
  // The viewer stays: the player comes up over it, and the reader may
  // choose another entry afterwards.
  const QString caption = target.headword.isEmpty() ? view_.lines[target.line].trimmed() : target.headword;
  const bool played =
      mediaType == SMP
          ? SoundPlayer(module.noteType, module.notePtr, noteType_, notePtr_, target.note, caption)
          : ShowMultiMedia(module.noteType, module.notePtr, noteType_, notePtr_, target.note, caption);
  if (!played) {
    SignalContinue(QStringLiteral("The recording of \"") + caption + QStringLiteral("\" was not found in ") +
                       ModuleFolderOf(module.noteType, module.notePtr),
                   mtWarning);
  }
}

// Goes back to the look-up before, or closes when none is left. FormUnStack must run first, since
// it sets the fields that FormShowRtn reads.
void TViewDictionary::CmdExitClick() {
  if (FormUnStack(false) && FormShowRtn()) return;
  reject();
}

// Puts a stacked look-up back into the fields; with peek the entry stays on the stack, but the
// fields are overwritten all the same. noteType_ gets TPC in place of ntUndefined, while the
// returned look-up keeps ntUndefined, so a caller can still tell that all dictionaries were meant.
std::optional<TLookup> TViewDictionary::FormUnStack(bool peek) {
  const std::optional<TLookup> lookup = lookups_.UnStack(peek);
  if (!lookup) return std::nullopt;
  noteType_ = lookup->noteType == ntUndefined ? static_cast<uint8_t>(TPC) : lookup->noteType;
  notePtr_ = lookup->notePtr;
  noteNmbr_ = lookup->noteNmbr;
  restore_ = {lookup->top, lookup->selected};
  libraryMode_ = lookup->libraryMode;
  libraryView_.selected = lookup->libraryPos;
  return lookup;
}

void TViewDictionary::CmdEditClick() {
  const QString abbreviation = SelectedAbbreviation();
  const std::optional<TNoteModule> module = FindNoteModule(abbreviation);
  if (!module) return;
  // The index is read again after the edit.
  UnLoadDictionary(abbreviation, noteNmbr_);
  view_.key.clear();
  QWidget* editor =
      TB_Edit(this, 0, module->noteType, module->notePtr, noteNmbr_, QString(), QString(), 0, 0, 1);
  // The viewer closes only if an editor was opened; otherwise it stays as it is.
  if (editor != nullptr) reject();
}

// Opens the viewer for a module, or for a suitable default when no type is given. One viewer is
// created at first use and kept in viewDictionaryForm, so its stack of look-ups lasts from one
// call to the next.
void ViewDictionary(uint8_t noteType, TNotePtr notePtr, int32_t noteNmbr, bool libraryMode) {
  TMdiLink* main = MdiForm();
  if (main == nullptr) return;
  auto* viewer = static_cast<TViewDictionary*>(main->viewDictionaryForm);
  if (viewer == nullptr) {
    viewer = new TViewDictionary(main->window);
    main->viewDictionaryForm = viewer;
  }
  if (noteType == ntUndefined && !libraryMode) {
    // No index asked for: the lexicon the active window shows, else the
    // default dictionary among all of them.
    const TMdiChild* window = GetActiveChild();
    if (window != nullptr && (window->NoteType == GRK || window->NoteType == HEB)) {
      noteType = window->NoteType;
      notePtr = window->NotePtr;
    } else {
      notePtr = BibleCtl ? BibleCtl->DefaultDictionary() : -1;
    }
    // A number given by the caller would belong to another module, so the chosen one starts from
    // its own index.
    noteNmbr = -1;
  }
  if (!viewer->FormInit(noteType, notePtr, noteNmbr, -1, -1, libraryMode)) {
    // Nothing to list: the reader is told so, with where to read how to add it.
    (void)ErrMsgRtn(kWarningViewUnavailable, HelpAddress(libraryMode ? kHelpLibrary : kHelpViewDictionary),
                    false);
    return;
  }
  (void)ShowForm(viewer);
}

void InstallDictionaryReturn() {
  SetReturnToDictionary([](TMdiChild*) {
    TMdiLink* main = MdiForm();
    auto* viewer = main != nullptr ? static_cast<TViewDictionary*>(main->viewDictionaryForm) : nullptr;
    if (viewer == nullptr) return;
    // Only peeked at, so the look-up stays on the stack; the call also puts its page position into
    // restore_ for the next showing.
    const std::optional<TLookup> lookup = viewer->FormUnStack(true);
    if (!lookup) return;
    // All dictionaries come back as the topics they show: asked for as
    // "all" again, View Dictionary would take the default dictionary's
    // index afresh and push a second look-up, and Exit would not close.
    const uint8_t noteType = lookup->noteType == ntUndefined ? uint8_t{TPC} : lookup->noteType;
    main->ViewDictionary(noteType, lookup->notePtr, lookup->noteNmbr, lookup->libraryMode ? 1 : 0);
  });
}
