/*
 * Lets the reader choose a module and an entry in it, and opens that entry in a notes window or in
 * the editor. ShowTopics builds the dialog, FormInit fills it for the mode from the active window,
 * and ShowForm shows it. FormInit has to come first, because it loads modules_, whose order
 * matches the rows of the list, so that a row number serves as an index into it. CmdOKClick turns
 * the typed text into an entry with ResolveTopicEntry and passes it to Open, which calls the
 * editor, refreshes a notes window through RefreshBox or asks for a new one.
 */
#include "study/ShowTpcs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "core/FormDefaults.h"
#include "core/KeyRtns.h"
#include "core/KeyRtnsGui.h"
#include "core/MdiLink.h"
#include "core/Msgs.h"
#include "core/VCL_FM.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/RichBox.h"
#include "display/Tiling.h"
#include "modules/BibleCtl.h"
#include "modules/CommonGui.h"
#include "modules/DLLCalls.h"

namespace {

constexpr int32_t kCallerTopics = 65;

}  // namespace

// The captions given here are placeholders that FormInit replaces with message lines. The controls
// have the dialog as their parent, so Qt destroys them with it.
TShowTopics::TShowTopics(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("ShowTopics"));
  setWindowTitle(QStringLiteral("View a Topic*"));
  topicsLab_ = new TStaticText(QStringLiteral("Module*"), this);
  topicsLab_->setObjectName(QStringLiteral("TopicsLab"));
  topicsLab_->setGeometry(12, 10, 330, 18);
  topics_ = new QListWidget(this);
  topics_->setObjectName(QStringLiteral("Topics"));
  topics_->setGeometry(12, 28, 330, 150);
  itemLab_ = new TStaticText(QStringLiteral("Entry*"), this);
  itemLab_->setObjectName(QStringLiteral("TopicItemLab"));
  itemLab_->setGeometry(12, 186, 330, 18);
  item_ = new QComboBox(this);
  item_->setObjectName(QStringLiteral("TopicItem"));
  item_->setEditable(true);
  item_->setInsertPolicy(QComboBox::NoInsert);
  item_->setGeometry(12, 204, 330, 24);
  newWindow_ = new QCheckBox(QStringLiteral("New window*"), this);
  newWindow_->setObjectName(QStringLiteral("NewWindow"));
  newWindow_->setGeometry(12, 236, 330, 22);
  topicsLab_->setBuddy(topics_);
  itemLab_->setBuddy(item_);
  const auto button = [&](const char* name, const char* caption, int top) {
    return DialogButton(this, name, QString::fromLatin1(caption), QRect(354, top, 95, 25));
  };
  const TDialogCommands commands = OkExitHelpButtons(this, QRect(354, 28, 95, 25), QPoint(0, 32));
  cmdOk_ = commands.ok;
  cmdExit_ = commands.exit;
  cmdHelp_ = commands.help;
  cmdReadMe_ = button("CmdReadMe", "Read Me*", 124);
  resize(461, 268);
  // A key may arrive at the combo box or at the line edit inside it, so both are watched, and
  // eventFilter accepts either as the source.
  item_->installEventFilter(this);
  if (item_->lineEdit() != nullptr) item_->lineEdit()->installEventFilter(this);
  connect(topics_, &QListWidget::itemClicked, this, [this] {
    // isVisibleTo(this) stays false in edit mode, where FormInit hides the button, so a click on a
    // module does not enable it there.
    cmdReadMe_->setEnabled(cmdReadMe_->isVisibleTo(this));
    item_->setFocus();
  });
  // A module reached with the arrow keys is chosen as a clicked one is; the
  // keys stay in the list, so that the reader can go on through it.
  connect(topics_, &QListWidget::currentRowChanged, this, [this](int row) {
    // The focus test tells the reader's arrow keys from FormInit's own setCurrentRow, which leaves
    // Read Me disabled. Clearing the list can report row -1, which is passed over.
    if (row >= 0 && topics_->hasFocus()) cmdReadMe_->setEnabled(cmdReadMe_->isVisibleTo(this));
  });
  connect(topics_, &QListWidget::itemDoubleClicked, this, [this] { CmdOKClick(); });
  connect(cmdOk_, &QPushButton::clicked, this, [this] { CmdOKClick(); });
  connect(cmdExit_, &QPushButton::clicked, this, [this] { reject(); });
  connect(cmdHelp_, &QPushButton::clicked, this, [this] { TB_Help(TopicsModeInfo(mode_).helpTopic); });
  connect(cmdReadMe_, &QPushButton::clicked, this, [this] {
    if (QListWidgetItem* item = topics_->currentItem()) ShowModuleReadme(item->text());
  });
}

void TShowTopics::FormInit(QWidget* caller, int mode) {
  mode_ = mode;
  caller_ = caller;
  const TTopicsModeInfo info = TopicsModeInfo(mode);
  if (EngineSelection() != nullptr)
    (void)EngineSelection()->SetMdsPtr(VSN, DefaultVersion, DisplayFlags, kCallerTopics);

  // The active window proposes its selection, or the entry of the lexicon
  // or topics module it shows.
  uint8_t noteType = ntUndefined;
  // A negative pointer means that no module is proposed yet, and the default of the kind is filled
  // in further down. A negative start likewise means no entry number.
  TNotePtr notePtr = -1;
  int32_t start = -1;
  QString proposal;
  if (TMdiChild* window = GetActiveChild(); window != nullptr && window->MWPBox != nullptr) {
    if (window->MWPBox->isEnabled()) {
      proposal = window->MWPBox->GetSelText().trimmed();
      window->MWPBox->SetSelLength(0);
    }
    // A window whose type is IMG or above leaves noteType undefined, so the mode's default kind is
    // taken below.
    if (window->NoteType < IMG) {
      noteType = window->NoteType;
      notePtr = window->NotePtr;
      start = window->NoteNmbr;
    }
  }
  const TMdiLink* main = MdiForm();
  const bool edit = mode == tmEditEntry;
  // Without a module of the mode's kind, the default one of the kind.
  const bool lexicon = noteType == GRK || noteType == HEB;
  if ((mode == tmViewTopic && noteType != TPC) || (mode == tmViewDefinition && !lexicon) ||
      (edit && noteType == ntUndefined)) {
    // With a topics window active, tmViewDefinition finds TPC, which is no lexicon type, and falls
    // back to GRK. The module and entry of that window are dropped with it, since they belong to
    // the other kind. Edit mode keeps the kind the window gave.
    noteType = mode == tmViewDefinition ? GRK : TPC;
    notePtr = -1;
    start = -1;
  }
  if (BibleCtl && notePtr < 0) notePtr = BibleCtl->GetModuleDefault(noteType);
  newWindow_->setVisible(!edit);
  newWindow_->setEnabled(!edit);
  cmdReadMe_->setVisible(!edit);
  cmdReadMe_->setEnabled(false);
  if (mode == tmViewTopic) item_->setEditText(QStringLiteral("INDEX"));

  modules_ = TopicModuleItems(mode, noteType, notePtr, IsMdiChild(caller));
  topics_->clear();
  for (const TTopicModule& module : modules_.items) topics_->addItem(module.line);
  topics_->setCurrentRow(modules_.selected);
  if (modules_.selected >= 0) topics_->scrollToItem(topics_->currentItem());

  // reads: FormEditTopicBookLexicon FormViewDefinitions FormViewTopicsBook
  setWindowTitle(GetMessage(mode));
  // GetMessage(mode) starts the message and each GetMessage(0) takes its next line, so these calls
  // have to stay in the order of the message's lines. Lines left over, such as the Read Me caption
  // in edit mode, are dropped by ClearExcessMessageLines.
  SetCaptionForLabel(topicsLab_, GetMessage(0), topics_);
  SetCaptionForLabel(itemLab_, GetMessage(0), item_);
  SetCaptionForCheckBox(newWindow_, GetMessage(0));
  if (!edit) SetCaptionForButton(cmdReadMe_, GetMessage(0));
  ClearExcessMessageLines();
  // Program-style tiling has no room for another window.
  const bool tiled = main != nullptr && main->FTilingMode == 5;
  newWindow_->setChecked(!tiled && main != nullptr && main->FOpenNewWindow);
  if (tiled) {
    // Disabling matters as well as hiding: CmdOKClick stores the box in the main window's setting
    // only while it is enabled, so the forced unchecked state does not overwrite the reader's
    // preference.
    newWindow_->setEnabled(false);
    newWindow_->hide();
  }
  // The text is kept across the history load, so that the INDEX set above for tmViewTopic is still
  // there afterwards.
  const QString typed = item_->currentText();
  KeyLoadComboBox(item_, info.history, true);
  item_->setEditText(typed);
  SetFormDefaults(this);

  // A selection wins over an entry number. The number is proposed only when the selected row is
  // the very module the window shows: entry 12 of one module would be an unrelated entry in
  // another.
  if (!proposal.isEmpty()) {
    item_->setEditText(proposal);
  } else if (start >= 0 && noteType != ntUndefined && modules_.selected >= 0 &&
             modules_.items[static_cast<size_t>(modules_.selected)].notePtr == notePtr) {
    item_->setEditText(QString::number(start));
  }
  cmdOk_->setEnabled(!modules_.items.empty());
  // One topics module: its index opens at once; the dialog shows as usual.
  if (mode == tmViewTopic && modules_.items.size() == 1) CmdOKClick();
  if (item_->lineEdit() != nullptr) item_->lineEdit()->selectAll();
  // The keys start in the entry box, whose text is selected to be typed
  // over: the list of modules above it would take a typed topic as a search
  // for a module's name and lose it.
  item_->setFocus();
}

void TShowTopics::CmdOKClick() {
  const int row = topics_->currentRow();
  if (row < 0 || row >= static_cast<int>(modules_.items.size())) return;
  const TTopicModule& module = modules_.items[static_cast<size_t>(row)];
  if (TMdiLink* main = MdiForm(); main != nullptr && newWindow_->isEnabled())
    main->SetNewWindowFlg(newWindow_->isChecked());
  // An empty entry closes the dialog as Exit does, but the New Window choice has already been
  // stored by then.
  const QString entry = item_->currentText().trimmed();
  if (entry.isEmpty()) {
    reject();
    return;
  }
  failed_ = false;
  const TTopicEntry resolved = ResolveTopicEntry(mode_, module.noteType, module.notePtr, entry);
  if (resolved.error != 0) {
    (void)ErrMsgRtn(resolved.error, entry);
    // Set again on every attempt that gets this far, so Failed() tells of the latest one. The
    // trimmed entry stays in the box for correction and does not reach the history.
    failed_ = true;
    item_->setEditText(entry);
    item_->setFocus();
    return;
  }
  (void)Open(module.noteType, module.notePtr, resolved);
  KeyPush(entry, TopicsModeInfo(mode_).history);
  accept();
}

bool TShowTopics::Open(uint8_t noteType, TNotePtr notePtr, const TTopicEntry& entry) {
  const TMdiLink* main = MdiForm();
  QWidget* owner = main != nullptr ? main->window : nullptr;
  if (mode_ == tmEditEntry) {
    return TB_Edit(caller_, 0, noteType, notePtr, entry.low, QString(), QString(), entry.line, 0, 0) !=
           nullptr;
  }
  if (RefreshBox(noteType, notePtr, entry.low)) return true;
  return TB_Note(owner, QString(), noteType, notePtr, entry.low, QString(), false) != nullptr;
}

// False tells Open to ask for a new window: the box is ticked, the dictionary viewer shows this
// module, or no window qualifies.
bool TShowTopics::RefreshBox(uint8_t noteType, TNotePtr notePtr, int32_t noteNmbr) {
  if (newWindow_->isChecked()) return false;
  if (ShownByTheDictionaryViewer(noteType, notePtr)) return false;
  // The type has to match but the module may differ, because the window is given the new module
  // before it is refreshed.
  const auto reusable = [noteType](const TMdiChild* window) {
    return window != nullptr && !window->isMinimized() && !window->LockedWindow && window->FormId == ctNTS &&
           window->NoteType == noteType;
  };
  TMdiChild* window = GetActiveChild();
  QString caller = QStringLiteral("ShowTopics.RefreshBox-1");
  if (!reusable(window)) {
    window = nullptr;
    caller = QStringLiteral("ShowTopics.RefreshBox-2");
    // The active window is tried first. Only when it does not qualify are the child windows
    // walked, GetChild moving the cursor on, up to the first that does.
    int32_t cursor = 0;
    TMdiChild* candidate = nullptr;
    while (window == nullptr && GetChild(cursor, candidate)) {
      if (reusable(candidate)) window = candidate;
    }
  }
  if (window == nullptr) return false;
  // FormRefresh receives just the entry number, so the module has to be in the window before the
  // call.
  window->NotePtr = notePtr;
  window->FormRefresh(noteNmbr);
  ChildBringToFront(window, caller);
  return true;
}

// Up and Down recall earlier entries of the mode's history. The key is swallowed even when the
// history gives nothing, since the combo box would otherwise step through its own items.
bool TShowTopics::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == item_ || watched == item_->lineEdit())) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      const QString entry = KeyPopWrap(TopicsModeInfo(mode_).history);
      if (!entry.isEmpty()) item_->setEditText(entry);
      return true;
    }
  }
  return TForm::eventFilter(watched, event);
}

void ShowTopics(int mode) {
  const TMdiLink* main = MdiForm();
  QWidget* owner = main != nullptr ? main->window : nullptr;
  auto* dialog = new TShowTopics(owner);
  dialog->FormInit(GetActiveChild(), mode);
  (void)ShowForm(dialog);
}
