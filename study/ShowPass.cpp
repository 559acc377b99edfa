#include "study/ShowPass.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "core/FormDefaults.h"
#include "core/IoLib.h"
#include "core/KeyRtns.h"
#include "core/MdiLink.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/ShellServices.h"
#include "core/VB.h"
#include "core/VCL_FM.h"
#include "display/DispNote.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/Tiling.h"
#include "modules/BibleCtl.h"
#include "modules/Common.h"
#include "modules/CommonGui.h"
#include "modules/DLLCalls.h"
#include "modules/DLLHT.h"
#include "platform/KeyHandOver.h"
#include "study/SearchRtns.h"

namespace {

constexpr int kProgramStyleTiling = 5;
constexpr int32_t kCallerOk = 60;
constexpr int32_t kCallerSelectModule = 64;
constexpr int kFortiethBook = 39;

std::optional<QPoint> lastPosition;

QListWidget* MakeList(QWidget* parent, const char* name, const QRect& bounds) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->setGeometry(bounds);
  return list;
}

// Lists with several columns, as the chapter and verse lists are.
void SetColumns(QListWidget* list, bool columns) {
  list->setFlow(QListView::TopToBottom);
  list->setWrapping(columns);
  list->setResizeMode(QListView::Adjust);
}

}  // namespace

void FillNumberList(QListWidget* list, int32_t count, int wanted) {
  while (list->count() > count) delete list->takeItem(list->count() - 1);
  while (list->count() < count) list->addItem(QString::number(list->count() + 1));
  if (count == 0) return;
  list->setCurrentRow(std::clamp(wanted, 0, count - 1));
  list->scrollToItem(list->currentItem());
}

void SetBookNameFont(QWidget* widget, int32_t codePage) {
  QString family = GetDefaultFontName(BookNameFontSlot(codePage));
  if (family.isEmpty()) family = GetDefaultFontName(0);
  if (family.isEmpty() || widget->font().family() == family) return;
  QFont font = widget->font();
  font.setFamily(family);
  widget->setFont(font);
}

TShowPass::TShowPass(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("ShowPass"));
  setWindowTitle(QStringLiteral("Go to Passage*"));
  prompt_ = new TStaticText(QStringLiteral("&Reference:*"), this);
  prompt_->setObjectName(QStringLiteral("DLPrompt"));
  prompt_->setGeometry(12, 10, 300, 18);
  text_ = new QComboBox(this);
  text_->setObjectName(QStringLiteral("DLText"));
  text_->setEditable(true);
  text_->setInsertPolicy(QComboBox::NoInsert);
  text_->setCompleter(nullptr);  // what is typed is what is taken, as in every history box
  text_->setGeometry(12, 28, 300, 24);
  newWindow_ = new QCheckBox(QStringLiteral("&New window*"), this);
  newWindow_->setObjectName(QStringLiteral("DLWindow"));
  newWindow_->setGeometry(324, 30, 140, 22);
  const auto label = [&](const char* name, const char* caption, int left, int top) {
    auto* l = new TStaticText(QString::fromLatin1(caption), this);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(left, top, 150, 18);
    return l;
  };
  bookLab_ = label("BookLab", "&Book:*", 12, 60);
  chapterLab_ = label("ChapterLab", "&Chapter:*", 190, 60);
  verseLab_ = label("VerseLab", "&Verse:*", 330, 60);
  books_ = MakeList(this, "BookList", QRect(12, 78, 170, 170));
  chapters_ = MakeList(this, "ChapterList", QRect(190, 78, 132, 170));
  verses_ = MakeList(this, "VerseList", QRect(330, 78, 132, 170));
  SetColumns(chapters_, true);
  SetColumns(verses_, true);
  moduleLab_ = label("ModuleLab", "V&ersion:*", 12, 254);
  modules_ = MakeList(this, "ModuleList", QRect(12, 272, 450, 70));
  bookLab_->setBuddy(books_);
  chapterLab_->setBuddy(chapters_);
  verseLab_->setBuddy(verses_);
  moduleLab_->setBuddy(modules_);
  prompt_->setBuddy(text_);
  associated_ = new QCheckBox(QStringLiteral("Open &associated resources*"), this);
  associated_->setObjectName(QStringLiteral("OpenAssociatedResources"));
  associated_->setGeometry(12, 346, 300, 22);
  associated_->hide();
  const auto button = [&](const char* name, const char* caption, int top) {
    return DialogButton(this, name, QString::fromLatin1(caption), QRect(474, top, 85, 25));
  };
  const TDialogCommands commands = OkExitHelpButtons(this, QRect(474, 28, 85, 25), QPoint(0, 32));
  cmdOk_ = commands.ok;
  cmdExit_ = commands.exit;
  cmdHelp_ = commands.help;
  cmdReadMe_ = button("CmdReadMe", "Rea&d Me*", 124);
  resize(571, 352);

  text_->installEventFilter(this);
  if (text_->lineEdit() != nullptr) text_->lineEdit()->installEventFilter(this);
  connect(text_, &QComboBox::editTextChanged, this, [this](const QString& text) { DLTextChange(text); });
  connect(books_, &QListWidget::itemClicked, this, [this] { LoadChapters(true); });
  connect(chapters_, &QListWidget::itemClicked, this, [this] { LoadVerses(true); });
  // A book, chapter or verse reached with the keys makes the reference as a
  // click does; the verse waits for Enter.
  connect(books_, &QListWidget::currentRowChanged, this, [this] {
    if (!listing_) LoadChapters(true);
  });
  connect(chapters_, &QListWidget::currentRowChanged, this, [this] {
    if (!listing_) LoadVerses(true);
  });
  connect(verses_, &QListWidget::currentRowChanged, this, [this] {
    if (!listing_) ShowReference();
  });
  // A click on a verse runs OK at once; so does a double click on a module.
  connect(verses_, &QListWidget::itemClicked, this, [this] {
    ShowReference();
    CmdOKClick();
  });
  // A module chosen with the arrow keys is chosen as much as a clicked one.
  connect(modules_, &QListWidget::currentRowChanged, this, [this] { SelectModule(); });
  connect(modules_, &QListWidget::itemClicked, this, [this] {
    SelectModule();
    cmdReadMe_->setEnabled(true);
  });
  connect(modules_, &QListWidget::itemDoubleClicked, this, [this] {
    SelectModule();
    CmdOKClick();
  });
  connect(cmdOk_, &QPushButton::clicked, this, [this] { CmdOKClick(); });
  connect(cmdExit_, &QPushButton::clicked, this, [this] { reject(); });
  connect(cmdHelp_, &QPushButton::clicked, this, [this] { TB_Help(helpTopic_); });
  connect(cmdReadMe_, &QPushButton::clicked, this, [this] {
    if (modules_->currentItem() != nullptr) ShowModuleReadme(modules_->currentItem()->text());
  });
}

void TShowPass::FormInit(QWidget* caller, uint16_t mode) {
  caller_ = caller;
  mode_ = mode;
  loadedModuleCode_ = mcUndefined;
  biblePtr_ = BibleCtl ? BibleCtl->GetModuleDefault(VSN) : DefaultVersion;
  notesPtr_ = BibleCtl ? BibleCtl->GetModuleDefault(NTS) : 0;
  if (biblePtr_ < 0) biblePtr_ = DefaultVersion;
  if (notesPtr_ < 0) notesPtr_ = 0;

  // The active text window proposes its module and its verse.
  int32_t startVerse = 0;
  TMdiChild* active = GetActiveChild();
  if (active != nullptr) {
    uint8_t textType = ntUndefined;
    TNotePtr textPtr = -1;
    if (FindTextModuleForBinaryModule(active->NoteType, active->NotePtr, textType, textPtr) &&
        textType == NTS) {
      notesPtr_ = textPtr;
    }
    if (active->NoteType == NTS) notesPtr_ = active->NotePtr;
    if (active->NoteType == NTS || active->NoteType == VSN) {
      startVerse = active->CurrentVerse();
      if (startVerse == 0) {
        const QString name = BibleCtl ? BibleCtl->Name(active->NoteType, active->NotePtr) : QString();
        SignalContinue(QStringLiteral("Invalid Zero NoteNumber for ") +
                       (name.isEmpty() ? QStringLiteral("Unknown Child Module") : name));
      }
    }
  }

  helpTopic_ = PassageHelpTopic(mode);
  newWindow_->setVisible(mode != pmEditNote);
  associated_->hide();
  SelectModuleInit(NoteMode() ? NTS : VSN, NoteMode() ? notesPtr_ : biblePtr_);

  // reads: FormEditNotes FormViewNotes FormViewPassage
  setWindowTitle(GetMessage(mode));
  SetCaptionForLabel(prompt_, GetMessage(0), text_);
  SetCaptionForCheckBox(newWindow_, GetMessage(0));
  SetCaptionForLabel(bookLab_, GetMessage(0), books_);
  SetCaptionForLabel(chapterLab_, GetMessage(0), chapters_);
  SetCaptionForLabel(verseLab_, GetMessage(0), verses_);
  SetCaptionForLabel(moduleLab_, GetMessage(0), modules_);
  if (mode == pmEditNote) {
    cmdReadMe_->hide();
    cmdReadMe_->setEnabled(false);
  } else {
    SetCaptionForButton(cmdReadMe_, GetMessage(0));
    SetCaptionForCheckBox(associated_, GetMessage(0));
    if (TMdiLink* main = MdiForm()) associated_->setChecked(main->FOpenAssociatedResources);
  }
  ClearExcessMessageLines();

  TMdiLink* main = MdiForm();
  if (main != nullptr && main->FTilingMode == kProgramStyleTiling) {
    newWindow_->setChecked(false);
    newWindow_->setEnabled(false);
  } else {
    newWindow_->setChecked(main != nullptr && main->FOpenNewWindow);
    newWindow_->setEnabled(newWindow_->isVisibleTo(this));
  }

  KeyInit();
  text_->clear();
  for (QString entry = KeyPop(ktVSN); !entry.isEmpty(); entry = KeyPop(ktVSN)) text_->addItem(entry);
  KeyInit();
  text_->setEditText(QString());

  SetFormDefaults(this);
  if (EngineSelection() != nullptr) (void)EngineSelection()->SetMdsPtr(VSN, biblePtr_, DisplayFlags, 59);
  LoadBooks();

  if (startVerse > 0) {
    // A Bible of a versification of its own lists its own books.
    if (active->NoteType == VSN && ModuleCodeOf(VSN, active->NotePtr) != mcBible) {
      biblePtr_ = bookBiblePtr_ = active->NotePtr;
      if (!NoteMode()) SelectModuleInit(VSN, biblePtr_);
      LoadBooks();
    }
    if (const std::optional<TPassagePlace> place = PassagePlaceOfVerse(biblePtr_, startVerse)) {
      ShowPlace(*place);
      ShowReference();
    }
  }
  if (modules_->count() > 0) {
    SelectModule();
  } else {
    cmdOk_->setEnabled(false);
  }
  if (text_->currentText().trimmed().isEmpty()) {
    // No window to start from (an empty desk): the reference last gone to,
    // else the place the lists show, so that OK always opens a window. It
    // is selected: typing replaces it.
    if (text_->count() > 0) {
      text_->setEditText(text_->itemText(0));
    } else {
      ShowReference();
    }
    if (text_->lineEdit() != nullptr) text_->lineEdit()->selectAll();
  }
  if (lastPosition) move(*lastPosition);
}

void TShowPass::OfferBible(TNotePtr bible) {
  if (NoteMode()) return;
  const auto listed = std::find_if(moduleItems_.begin(), moduleItems_.end(),
                                   [bible](const auto& item) { return item.notePtr == bible; });
  if (listed == moduleItems_.end()) return;
  modules_->setCurrentRow(static_cast<int>(listed - moduleItems_.begin()));
  SelectModule();
}

void TShowPass::SelectModuleInit(uint8_t noteType, TNotePtr module) {
  // Outside a text window the editor takes only note sets kept as text.
  const bool textOnly = mode_ == pmEditNote && !IsMdiChild(caller_.data());
  moduleItems_ = PassageModuleItems(noteType, textOnly);
  modules_->clear();
  int selected = -1;
  for (size_t i = 0; i < moduleItems_.size(); ++i) {
    modules_->addItem(moduleItems_[i].line);
    if (moduleItems_[i].notePtr == module) selected = static_cast<int>(i);
  }
  if (moduleItems_.empty()) return;
  if (selected < 0 && NoteMode()) {
    notesPtr_ = 0;
    selected = 0;
  }
  if (selected >= 0) modules_->setCurrentRow(selected);
  SelectModule();
}

void TShowPass::SelectModule() {
  const int row = modules_->currentRow();
  if (row < 0 || row >= static_cast<int>(moduleItems_.size())) return;
  TNotePtr bible = moduleItems_[static_cast<size_t>(row)].notePtr;
  if (NoteMode()) {
    notesPtr_ = bible;
    bool isDefault = false;
    bible = GetAssociatedBibleVersion(NTS, notesPtr_, isDefault);
  }
  if (EngineSelection() != nullptr)
    (void)EngineSelection()->SetMdsPtr(VSN, bible, DisplayFlags, kCallerSelectModule);
  const uint8_t code = ModuleCodeOf(VSN, bible);
  if (!NoteMode() || code != loadedModuleCode_) biblePtr_ = bible;
  // The lists are rebuilt only when the family of versifications changes.
  if (code != loadedModuleCode_) {
    loadedModuleCode_ = code;
    LoadBooks();
  }
}

void TShowPass::LoadBooks() {
  const QScopedValueRollback<bool> listing(listing_, true);
  int row = books_->count() == 0 ? kFortiethBook : books_->currentRow();
  bookBiblePtr_ = BookBibleFor(biblePtr_);
  const int32_t codePage = CodePage(VSN, bookBiblePtr_);
  SetBookNameFont(books_, codePage);
  SetBookNameFont(text_, codePage);
  TMdiLink* main = MdiForm();
  const bool abbreviations = main != nullptr && main->FShortBookNames != 3 && !ScreenReader();
  SetColumns(books_, abbreviations);
  const QStringList names = PassageBookNames(bookBiblePtr_, abbreviations);
  if (row >= names.size()) row = 0;
  books_->clear();
  books_->addItems(names);
  if (!names.isEmpty()) {
    books_->setCurrentRow(std::clamp(row, 0, static_cast<int>(names.size()) - 1));
    books_->scrollToItem(books_->currentItem());
  }
  LoadChapters(false);
}

void TShowPass::LoadChapters(bool writeReference) {
  const QScopedValueRollback<bool> listing(listing_, true);
  FillNumberList(chapters_, PassageChapterCount(bookBiblePtr_, books_->currentRow()),
                 chapters_->currentRow());
  LoadVerses(writeReference);
}

void TShowPass::LoadVerses(bool writeReference) {
  const QScopedValueRollback<bool> listing(listing_, true);
  FillNumberList(verses_, PassageVerseCount(bookBiblePtr_, books_->currentRow(), chapters_->currentRow()),
                 verses_->currentRow());
  if (writeReference) ShowReference();
}

void TShowPass::ShowReference() {
  const TPassagePlace place{books_->currentRow(), chapters_->currentRow(), verses_->currentRow()};
  if (place.book < 0 || place.chapter < 0 || place.verse < 0) return;
  text_->setEditText(PassagePlaceReference(bookBiblePtr_, place));
}

void TShowPass::ShowPlace(const TPassagePlace& place) {
  const QScopedValueRollback<bool> listing(listing_, true);
  if (place.book >= books_->count()) return;
  books_->setCurrentRow(place.book);
  books_->scrollToItem(books_->currentItem());
  FillNumberList(chapters_, PassageChapterCount(bookBiblePtr_, place.book), place.chapter);
  FillNumberList(verses_, PassageVerseCount(bookBiblePtr_, place.book, place.chapter), place.verse);
}

void TShowPass::DLTextChange(const QString& text) {
  // The lists follow a typed reference without rewriting it; a screen
  // reader would read every list change aloud.
  if (ScreenReader() || following_) return;
  const TNotePtr bible = NoteMode() ? biblePtr_ : bookBiblePtr_;
  const int32_t verse = PassageReferenceVerse(bible, text);
  if (verse <= 0) return;
  const std::optional<TPassagePlace> place = PassagePlaceOfVerse(bookBiblePtr_, verse);
  if (!place) return;
  following_ = true;
  setUpdatesEnabled(false);
  ShowPlace(*place);
  setUpdatesEnabled(true);
  following_ = false;
}

bool TShowPass::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == text_ || watched == text_->lineEdit())) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      const QString entry = KeyPopWrap(ktVSN);
      if (!entry.isEmpty()) text_->setEditText(entry);
      return true;
    }
  }
  return TForm::eventFilter(watched, event);
}

void TShowPass::CmdOKClick() {
  if (TMdiLink* main = MdiForm()) {
    // Only what the dialog showed goes back: a disabled New Window box (the
    // program-style tiling) and the associated-resources box of the edit
    // form, which is never loaded, leave the options alone.
    if (newWindow_->isEnabled()) main->SetNewWindowFlg(newWindow_->isChecked());
    if (mode_ != pmEditNote) main->FOpenAssociatedResources = associated_->isChecked();
  }
  reference_ = PassageReferenceStart(text_->currentText());
  if (EngineSelection() != nullptr)
    (void)EngineSelection()->SetMdsPtr(VSN, bookBiblePtr_, DisplayFlags, kCallerOk);
  if (reference_.isEmpty()) {
    reject();
    return;
  }
  failed_ = false;
  switch (mode_) {
    case pmEditNote:
      CmdEditNote();
      break;
    case pmViewNote:
      CmdViewNote(true);
      break;
    default:
      CmdViewPassage(true);
      break;
  }
  lastPosition = pos();
  if (failed_) {
    text_->setEditText(reference_);
    text_->setFocus();
    return;
  }
  KeyPush(reference_, ktVSN);
  if (mode_ != pmEditNote) accept();
}

void TShowPass::CmdEditNote() {
  int32_t low = 0;
  int32_t high = 0;
  if (GetRange(NTS, notesPtr_, reference_, low, high) != 0) {
    failed_ = true;
    ErrMsgRtn(kErrorInvalidModuleRange, reference_);
    return;
  }
  setEnabled(false);
  hide();
  accept();
  Doevents();
  (void)TB_Edit(caller_.data(), 0, NTS, notesPtr_, low, QString(), QString(), 0, 1, 0);
}

void TShowPass::CmdViewNote(bool withPassage) {
  const int32_t verse = PassageReferenceVerse(bookBiblePtr_, reference_);
  if (verse < 1) {
    failed_ = true;
    ErrMsgRtn(kErrorInvalidNoteReference, reference_);
    return;
  }
  if (BibleCtl) AddWindowTabModule(BibleCtl->Name(NTS, notesPtr_), false);
  if (!RefreshBox(ctNTS, NTS, notesPtr_, verse)) {
    (void)TB_Note(caller_.data(), QString(), NTS, notesPtr_, verse, QString(), false);
  }
  TMdiLink* main = MdiForm();
  if (withPassage && main != nullptr && main->FOpenAssociatedResources) CmdViewPassage(false);
}

void TShowPass::CmdViewPassage(bool withNote) {
  const int32_t verse = PassageReferenceVerse(bookBiblePtr_, reference_);
  if (verse < 1) {
    failed_ = true;
    ErrMsgRtn(kErrorInvalidVerseReference, reference_);
    return;
  }
  if (BibleCtl) AddWindowTabModule(BibleCtl->Name(VSN, biblePtr_), false);
  if (!RefreshBox(ctVSN, VSN, biblePtr_, verse)) {
    (void)TB_Text(caller_.data(), verse, biblePtr_, AltVersions, DisplayFlags);
  }
  TMdiLink* main = MdiForm();
  // The note beside the passage, when there is a notes module to show it.
  if (withNote && main != nullptr && main->FOpenAssociatedResources &&
      ModuleCodeOf(NTS, notesPtr_) != mcUndefined) {
    CmdViewNote(false);
  }
}

bool TShowPass::RefreshBox(uint8_t kind, uint8_t noteType, TNotePtr module, int32_t verse) {
  if (newWindow_->isChecked()) return false;
  const uint8_t code = ModuleCodeOf(noteType, module);
  const auto reusable = [&](TMdiChild* w) {
    if (w == nullptr) return false;
    const TReuseCandidate candidate{w->isMinimized() || ChildFrame(w)->isMinimized(), false,
                                    static_cast<uint8_t>(w->FormId), w->NoteType,
                                    w->NoteType == VSN ? ModuleCodeOf(VSN, w->NotePtr) : uint8_t{0}};
    // A locked window is asked about (and the answer kept for it) only when
    // it could show the text asked for: a window of another kind or module
    // is never a question to the reader.
    return PassageWindowReusable(candidate, kind, noteType, code) && IsWindowReusable(w);
  };
  TMdiChild* window = GetActiveChild();
  QString callerName = QStringLiteral("TShowPass.RefreshBox-1");
  if (!reusable(window)) {
    window = nullptr;
    callerName = QStringLiteral("TShowPass.RefreshBox-2");
    int32_t cursor = 0;
    TMdiChild* candidate = nullptr;
    while (GetChild(cursor, candidate)) {
      if (reusable(candidate)) {
        window = candidate;
        break;
      }
    }
  }
  if (window == nullptr) return false;
  DispNote_PushItem(*window);
  if (kind == ctVSN) window->SetVersionId(module);
  window->NotePtr = module;
  window->FormRefresh(verse);
  ChildBringToFront(window, callerName);
  window->FormSync(verse);
  return true;
}

namespace {

// The dialog built and shown; `made` learns it as soon as it exists.
void ShowGoToPassage(QWidget* caller, uint16_t mode, const QString& typed, QPointer<TShowPass>* made) {
  TMdiLink* main = MdiForm();
  auto* dialog = new TShowPass(main != nullptr ? main->window : nullptr);
  if (made != nullptr) *made = dialog;
  dialog->FormInit(caller, mode);
  // A reference typed into a passage window is read in that window's
  // Bible: the window reused for it keeps its version, where the default
  // Bible would take the place of the second of two versions side by side.
  if (const auto* passage = dynamic_cast<const TMdiChild*>(caller);
      !typed.isEmpty() && passage != nullptr && passage->FormId == ctVSN && passage->NoteType == VSN) {
    dialog->OfferBible(passage->NotePtr);
  }
  // The letter that opened the dialog starts the reference and the reader
  // types on after it; else the reference offered is selected, so that what
  // the reader types replaces it.
  if (!typed.isEmpty()) dialog->DLText()->setEditText(typed);
  if (QLineEdit* reference = dialog->DLText()->lineEdit()) {
    if (typed.isEmpty()) {
      reference->selectAll();
    } else {
      reference->deselect();
    }
  }
  ShowForm(dialog);
}

}  // namespace

void GoToPassage(QWidget* caller, uint16_t mode, const QString& typed) {
  if (typed.isEmpty()) {
    ShowGoToPassage(caller, mode, typed, nullptr);
    return;
  }
  // The reader types on after the first key. On a busy machine the next
  // keys may have been read with it and are still on their way to the
  // window typed into; the hand-over holds them, and every key typed until
  // the dialog has the keyboard, from now on. The dialog is built once the
  // keys read have gone by, and then gets them all in the order typed.
  auto dialog = std::make_shared<QPointer<TShowPass>>();
  auto handOver = std::make_shared<Platform::KeyHandOver>(
      [dialog]() -> QWindow* { return dialog->isNull() ? nullptr : (*dialog)->windowHandle(); });
  QTimer::singleShot(0, qApp, [from = QPointer<QWidget>(caller), mode, typed, dialog, handOver]() mutable {
    if (!from.isNull()) ShowGoToPassage(from, mode, typed, dialog.get());
    handOver.reset();
  });
}
