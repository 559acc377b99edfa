/*
 * Runs a word or phrase search over one or several ticked modules and opens the hits in a search
 * window. FormInit fills the dialog from the active window's proposal and the settings kept in the
 * main window's link. SelectModule then makes one row the current module in noteType_ and
 * notePtr_, and the query font and range follow it. OK goes through SearchCheckedModules,
 * SearchExec and DoSearch to ExecuteSearch, selecting each module before searching it. moduleList_
 * runs parallel to the list's rows; filling_ silences the list's signals while the dialog changes
 * it, and working_ keeps a second search from starting inside the first.
 */
#include "study/Srch.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "core/FormDefaults.h"
#include "core/KeyRtns.h"
#include "core/MdiLink.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/MultiSel.h"
#include "core/ShellServices.h"
#include "core/VCL_FM.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/RichBox.h"
#include "display/TextBox.h"
#include "display/Tiling.h"
#include "modules/BibleCtl.h"
#include "modules/Common.h"
#include "modules/DLLCalls.h"
#include "modules/GrkHeb.h"
#include "platform/Seams.h"
#include "study/Setrange.h"
#include "study/ShowPass.h"
#include "study/Wheel.h"

namespace {

constexpr uint8_t kHelpWordSearch = 148;
constexpr uint8_t kHelpPhraseSearch = 77;
// The test is "shorter than", so 39 characters are the most that are proposed. A longer selection
// leaves the query empty, though its module is still the one offered.
constexpr int kLongestProposal = 40;
constexpr int32_t kCallerSearch = 67;
constexpr int32_t kCallerNotes = 68;

// The proposal of the most recently active window, and the module it
// shows when the reader selected text there.
struct TProposal {
  QString text;
  uint8_t noteType = VSN;
  // A negative pointer means that no module is proposed, and FormInit then stays with the default
  // Bible.
  TNotePtr notePtr = -1;
};

// Empty until InstallEditorProposal sets it. ProposalOfEditor then has no answer and the text
// windows are asked instead.
TEditorProposalSource editorProposal;
const TSeamDeclaration editorProposalSeam("Srch.editorProposal", editorProposal);

// The selection, else the word at the caret, of the text editor; a lexicon,
// topics or notes module it edits is the one to search.
std::optional<TProposal> ProposalOfEditor(QWidget* form) {
  if (!editorProposal || form == nullptr) return std::nullopt;
  const std::optional<TEditorProposal> editor = editorProposal(form);
  if (!editor) return std::nullopt;
  TProposal proposal;
  proposal.text = editor->text.trimmed();
  const uint8_t type = editor->noteType;
  // The module is taken only together with some text. Without text, or with another type, the
  // proposal keeps its defaults, so the search goes to the default Bible.
  if (!proposal.text.isEmpty() && (type == GRK || type == HEB || type == TPC || type == NTS) &&
      editor->notePtr >= 0) {
    proposal.noteType = type;
    proposal.notePtr = editor->notePtr;
  }
  return proposal;
}

// Asks the editor first, then the selection of the text window, then the word at its caret. Only
// selected text brings its module along; a caret word leaves notePtr at -1. An editor's answer is
// final even when its text is empty.
TProposal ProposalOfActiveWindow() {
  TProposal proposal;
  QWidget* form = GetActiveForm();
  if (std::optional<TProposal> editor = ProposalOfEditor(form)) return *editor;
  TMdiChild* window = MdiCheck(form);
  if (window == nullptr || window->MWPBox == nullptr) return proposal;
  proposal.text = window->MWPBox->GetSelText().trimmed();
  if (!proposal.text.isEmpty()) {
    // The text selected in a ctIMG window is still proposed as the query, but its module is not.
    if (window->FormId != ctIMG) {
      proposal.noteType = window->NoteType;
      proposal.notePtr = window->NotePtr;
      // The window shows Greek in Unicode; the module's words are in the
      // program's own Greek encoding.
      if (CodePage(window->NoteType, window->NotePtr) == kGreekCodePage)
        proposal.text = ConvertUnicodeToQelGreek(proposal.text);
    }
  } else {
    proposal.text = window->MWPBox->GetWordAtCaret(std::nullopt, false).trimmed();
  }
  return proposal;
}

}  // namespace

void InstallEditorProposal(TEditorProposalSource source) {
  editorProposal = std::move(source);
}

// Builds the controls with placeholder captions, which SrchInit replaces, and connects them. The
// itemChanged handler is the centre: it turns a tick by the reader into the current module and
// sets the state of OK and of the range controls.
TSearchDialog::TSearchDialog(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("Search"));
  setWindowTitle(phraseCaption_);
  prompt_ = new TStaticText(QStringLiteral("&Search for:*"), this);
  prompt_->setObjectName(QStringLiteral("DLPrompt"));
  prompt_->setGeometry(12, 10, 330, 18);
  text_ = new QComboBox(this);
  text_->setObjectName(QStringLiteral("DLText"));
  text_->setEditable(true);
  text_->setInsertPolicy(QComboBox::NoInsert);
  // A box that completes from its history would turn "the" typed after an
  // earlier "the * of God" into that query, and Enter would search it: the
  // history is recalled with Up and Down or the drop-down list instead.
  text_->setCompleter(nullptr);
  text_->setGeometry(12, 28, 330, 24);
  prompt_->setBuddy(text_);
  const auto check = [&](const char* name, const char* caption, int left, int top, int width) {
    auto* box = new QCheckBox(QString::fromLatin1(caption), this);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(left, top, width, 22);
    return box;
  };
  wordSearch_ = new QRadioButton(QStringLiteral("&Word search*"), this);
  wordSearch_->setObjectName(QStringLiteral("WordSearch"));
  wordSearch_->setGeometry(12, 58, 160, 22);
  phraseSearch_ = new QRadioButton(QStringLiteral("&Phrase search*"), this);
  phraseSearch_->setObjectName(QStringLiteral("PhraseSearch"));
  phraseSearch_->setGeometry(180, 58, 160, 22);
  newWindow_ = check("SchWindow", "Show in a &new window*", 12, 82, 330);
  userVerseList_ = check("SearchUserVerseList", "Search the &user verse list*", 12, 104, 330);
  rangeLab_ = new TStaticText(QStringLiteral("Search &range:*"), this);
  rangeLab_->setObjectName(QStringLiteral("DLSearchRangeLab"));
  rangeLab_->setGeometry(12, 132, 330, 18);
  range_ = new QComboBox(this);
  range_->setObjectName(QStringLiteral("DLSearchRange"));
  range_->setEditable(true);
  range_->setInsertPolicy(QComboBox::NoInsert);
  range_->setCompleter(nullptr);  // "Ro" must not become an earlier "Ro 3-5"
  range_->setGeometry(12, 150, 330, 24);
  rangeLab_->setBuddy(range_);
  modulesLab_ = new TStaticText(QStringLiteral("Search &in:*"), this);
  modulesLab_->setObjectName(QStringLiteral("DLSearchDataBaseLab"));
  modulesLab_->setGeometry(12, 182, 330, 18);
  modules_ = new TCheckListBox(this);
  modules_->setObjectName(QStringLiteral("DLSearchDataBase"));
  modules_->setGeometry(12, 200, 330, 140);
  modulesLab_->setBuddy(modules_);
  multi_ = check("MultiDataBaseSearch", "Search se&veral modules*", 12, 346, 330);
  biblesOnly_ = check("ShowBiblesOnly", "Show &Bibles only*", 12, 368, 330);
  alternates_ = check("ShowAlternateVersions", "Show al&ternate versions*", 12, 390, 330);
  const auto button = [&](const char* name, const char* caption, int top) {
    return DialogButton(this, name, QString::fromLatin1(caption), QRect(354, top, 95, 25));
  };
  const TDialogCommands commands = OkExitHelpButtons(this, QRect(354, 28, 95, 25), QPoint(0, 32));
  cmdOk_ = commands.ok;
  cmdExit_ = commands.exit;
  cmdHelp_ = commands.help;
  cmdSetRange_ = button("CmdSetRange", "Set Ran&ge*", 150);
  cmdSelectAll_ = button("CmdSelectAll", "Select &All*", 200);
  cmdClear_ = button("CmdClear", "&Clear*", 232);
  cmdSelect_ = button("CmdSelect", "Se&lect*", 264);
  resize(461, 422);

  text_->installEventFilter(this);
  if (text_->lineEdit() != nullptr) text_->lineEdit()->installEventFilter(this);
  connect(text_, &QComboBox::editTextChanged, this, [this] { DLTextChange(); });
  // The two radio buttons share a parent and so exclude each other. Either choice toggles this
  // one, and a single connection covers both.
  connect(wordSearch_, &QRadioButton::toggled, this, [this] { SetCaptionForMode(); });
  connect(modules_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    // SetChecked raises this signal again at once, so without the flag the handler would call
    // itself for every row it clears.
    if (filling_) return;
    // The reader ticked a box: outside multi-module mode it is the only one.
    filling_ = true;
    const int row = modules_->row(item);
    // Read before the loop, which clears this row too, and put back after it. With row 2 ticked, a
    // tick on row 5 leaves just 5, while unticking row 2 leaves none.
    const bool on = item->checkState() == Qt::Checked;
    if (!multi_->isChecked()) {
      for (int i = 0; i < modules_->count(); ++i) SetChecked(i, false);
    }
    SetChecked(row, on);
    // The flag is still set, so the move of the current row does not run SelectModule by way of
    // currentRowChanged; it is called once below.
    modules_->setCurrentRow(row);
    filling_ = false;
    cmdOk_->setEnabled(!CheckedRows().empty() && !text_->currentText().trimmed().isEmpty());
    SelectModule(row);
    EnableSearchRange();
  });
  // A click on a module's name chooses it as a click on its box does.
  modules_->TickOnNameClick();
  connect(modules_, &QListWidget::currentRowChanged, this, [this](int row) {
    // Moving the highlight makes a module the current one, with its font and range, without
    // changing the ticks.
    if (!filling_ && row >= 0) SelectModule(row);
  });
  connect(multi_, &QCheckBox::clicked, this, [this] { MultiDataBaseSearchClick(); });
  connect(biblesOnly_, &QCheckBox::clicked, this, [this] {
    if (TMdiLink* main = MdiForm()) main->FSearchDialog.FShowBiblesOnly = biblesOnly_->isChecked();
    SelectModuleInit();
  });
  connect(cmdSelectAll_, &QPushButton::clicked, this, [this] { CmdSelectAllClick(); });
  connect(cmdClear_, &QPushButton::clicked, this, [this] { CmdClearClick(); });
  connect(cmdSelect_, &QPushButton::clicked, this, [this] { CmdSelectClick(); });
  connect(cmdSetRange_, &QPushButton::clicked, this, [this] { CmdSetRangeClick(); });
  connect(cmdOk_, &QPushButton::clicked, this, [this] { CmdOKClick(); });
  connect(cmdExit_, &QPushButton::clicked, this, [this] { reject(); });
  connect(cmdHelp_, &QPushButton::clicked, this,
          [this] { TB_Help(wordSearch_->isChecked() ? kHelpWordSearch : kHelpPhraseSearch); });
}

// Sets the members first, then the captions and history, then the module list, and the query text
// last, because the steps before it change the font and refill the query box. With remember the
// stored mode replaces wordMode.
void TSearchDialog::FormInit(bool remember, bool wordMode) {
  remember_ = remember;
  TMdiLink* main = MdiForm();
  if (remember && main != nullptr) wordMode = main->FSearchDialog.FSearchForWords;
  resultNoteType_ = ntUndefined;
  resultNotePtr_ = -1;
  noteType_ = VSN;
  notePtr_ = DefaultVersion;
  text_->setEditText(QString());

  const TProposal proposal = ProposalOfActiveWindow();
  // The result pair tells SelectModuleInit which module to look for as the row to tick. Without a
  // proposal it stays at ntUndefined and -1.
  if (proposal.notePtr >= 0) {
    noteType_ = resultNoteType_ = proposal.noteType;
    notePtr_ = resultNotePtr_ = proposal.notePtr;
  }
  // Set before SrchInit, whose FillHistory keeps the text it finds in the box.
  range_->setEditText(main != nullptr ? main->FDefaultRange : QString());
  SrchInit();

  // A proposal of several words is a phrase whatever mode was asked for or remembered: "in the
  // beginning" turns word mode off.
  if (proposal.text.contains(QLatin1Char(' '))) wordMode = false;
  filling_ = true;
  wordSearch_->setChecked(wordMode);
  phraseSearch_->setChecked(!wordMode);
  filling_ = false;
  // Called directly as well, because setChecked sends no signal when the button already has that
  // state, and the title would then keep its earlier caption.
  SetCaptionForMode();
  UpdateSearchRange();
  SelectModuleInit();

  // Read after SelectModuleInit, which has removed the modules that are no longer installed.
  const QStringList remembered = main != nullptr ? main->FSearchDialog.FSearchModules : QStringList();
  if (!remembered.isEmpty()) {
    // setChecked does not send clicked, so MultiDataBaseSearchClick does not run and cut the ticks
    // down to one.
    if (remembered.size() > 1) multi_->setChecked(true);
    std::vector<int> rows;
    for (size_t i = 0; i < moduleList_.size(); ++i) {
      if (remembered.contains(moduleList_[i].abbreviation, Qt::CaseInsensitive))
        rows.push_back(static_cast<int>(i));
    }
    // Remembered modules take the place of the ticked proposal, but only if at least one is in the
    // list. With Bibles only shown, for example, a remembered module may be missing, and then the
    // proposal's tick stands.
    if (!rows.empty()) {
      CmdClearClick();
      for (const int row : rows) SetChecked(row, true);
      modules_->setCurrentRow(rows.front());
      SelectModule(rows.front());
    }
  }
  SetFormDefaults(this);
  // Comes after SetFormDefaults, so that the family and weight of the module's font are what the
  // query box ends up with.
  SetSearchVersion(noteType_, notePtr_);
  UpdateSearchRange();
  // A screen reader reaches the modules through the keys only when asked.
  modules_->setFocusPolicy(ScreenReader() ? Qt::NoFocus : Qt::StrongFocus);
  if (proposal.text.size() < kLongestProposal) text_->setEditText(proposal.text);
  if (text_->lineEdit() != nullptr) text_->lineEdit()->selectAll();
  EnableSearchRange();
  cmdOk_->setEnabled(!text_->currentText().trimmed().isEmpty() && !CheckedRows().empty());
}

// GetMessage(0) hands out the lines of the kFormSearch message one after another. The order of
// these calls follows the message and not the layout, which is why the word caption is read in the
// middle; moving a call would shift the captions after it.
void TSearchDialog::SrchInit() {
  phraseCaption_ = GetMessage(kFormSearch);
  SetCaptionForLabel(prompt_, GetMessage(0), text_);
  SetCaptionForRadioButton(wordSearch_, GetMessage(0));
  SetCaptionForRadioButton(phraseSearch_, GetMessage(0));
  SetCaptionForCheckBox(newWindow_, GetMessage(0));
  SetCaptionForLabel(rangeLab_, GetMessage(0), range_);
  SetCaptionForLabel(modulesLab_, GetMessage(0), modules_);
  SetCaptionForButton(cmdSetRange_, GetMessage(0));
  wordCaption_ = GetMessage(0);
  SetCaptionForCheckBox(multi_, GetMessage(0));
  SetCaptionForButton(cmdSelect_, GetMessage(0));
  SetCaptionForCheckBox(userVerseList_, GetMessage(0));
  SetCaptionForButton(cmdSelectAll_, GetMessage(0));
  SetCaptionForButton(cmdClear_, GetMessage(0));
  SetCaptionForCheckBox(biblesOnly_, GetMessage(0));
  SetCaptionForCheckBox(alternates_, GetMessage(0));
  // An empty line leaves the built-in text of emptyQuery_ in place, so the notice has something to
  // say.
  if (const QString line = GetMessage(0); !line.isEmpty()) emptyQuery_ = line;
  ClearExcessMessageLines();
  if (TMdiLink* main = MdiForm()) {
    newWindow_->setChecked(main->FOpenNewWindow);
    userVerseList_->setChecked(main->FSearchDialog.FSearchUserVerseList);
    biblesOnly_->setChecked(main->FSearchDialog.FShowBiblesOnly);
    // Ticked only when alternate versions exist, whatever the stored setting says.
    alternates_->setChecked(main->FSearchDialog.FShowAlternateVersions && !AltVersions.empty());
  }
  FillHistory(text_, ktSCH);
  FillHistory(range_, ktSRG);
}

// Empties one history kind into the drop-down list; an empty string from KeyPop ends it. KeyInit
// before the loop starts from the beginning, and KeyInit after it puts the recall back there for
// Up and Down. The text is kept aside because clear() and the first addItem both change what an
// editable box shows.
void TSearchDialog::FillHistory(QComboBox* box, uint8_t kind) {
  const QString kept = box->currentText();
  KeyInit();
  box->clear();
  for (QString entry = KeyPop(kind); !entry.isEmpty(); entry = KeyPop(kind)) box->addItem(entry);
  KeyInit();
  box->setEditText(kept);
}

void TSearchDialog::SelectModuleInit() {
  TMdiLink* main = MdiForm();
  if (main != nullptr && BibleCtl) {
    // Modules no longer installed leave the remembered set.
    QStringList& remembered = main->FSearchDialog.FSearchModules;
    remembered.erase(std::remove_if(remembered.begin(), remembered.end(),
                                    [](const QString& abr) {
                                      ScopedCatalogueCursor cursor(BibleCtl.get());
                                      return !BibleCtl->FindActiveModule(abr);
                                    }),
                     remembered.end());
  }
  const TSearchModuleList list = SearchModuleItems(biblesOnly_->isChecked(), resultNoteType_, resultNotePtr_);
  moduleList_ = list.items;
  // Clearing the list, adding items and ticking one all raise signals. They stay silenced until
  // the list is complete, and SelectModule then runs once for the target row.
  filling_ = true;
  modules_->clear();
  for (const TSearchModule& module : moduleList_) {
    // Naming the list as parent appends the item and gives the list ownership, so clear() deletes
    // it on the next fill.
    auto* item = new QListWidgetItem(module.line, modules_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  if (list.target >= 0) {
    SetChecked(list.target, true);
    modules_->setCurrentRow(list.target);
    modules_->scrollToItem(modules_->currentItem(), QAbstractItemView::PositionAtTop);
  }
  filling_ = false;
  if (list.target >= 0) SelectModule(list.target);
}

// Makes a row the current module and adapts the query font and the range to it. It does not touch
// the ticks; a row outside the list is ignored.
void TSearchDialog::SelectModule(int row) {
  if (row < 0 || row >= static_cast<int>(moduleList_.size())) return;
  const TSearchModule& module = moduleList_[static_cast<size_t>(row)];
  // Has to be read before the two members are overwritten, since the range text below is tested
  // against the Bible it was written for.
  const TNotePtr previousBible = SearchRangeBible(noteType_, notePtr_);
  noteType_ = module.noteType;
  notePtr_ = module.notePtr;
  const bool ranged = module.noteType == VSN || module.noteType == NTS;
  rangeLab_->setEnabled(ranged);
  range_->setEnabled(ranged);
  cmdSetRange_->setEnabled(ranged);
  if (ranged) {
    SetSearchVersion(module.noteType, module.notePtr);
    // A range of the Bible chosen before that names books this one lacks
    // (the Old and New Testament's, when this one holds the deuterocanonical
    // books) gives way to the whole of this one.
    if (module.noteType == VSN && module.notePtr != previousBible &&
        !ParseSearchRange(module.notePtr, range_->currentText()) &&
        ParseSearchRange(previousBible, range_->currentText())) {
      // Reached when the earlier Bible can read the text and this one cannot. A text that neither
      // can read stays as typed, so that the reader can correct it.
      if (const std::optional<TSearchRange> whole = WholeSearchRange(module.notePtr))
        range_->setEditText(whole->text);
    }
    UpdateSearchRange();
  } else {
    SetSearchVersion(VSN, DefaultVersion);
  }
  if (module.noteType == NTS && EngineSelection() != nullptr) {
    (void)EngineSelection()->SetMdsPtr(NTS, module.notePtr, 0, kCallerNotes);
  }
}

// Turns the range text into the numbers a search uses and writes it back in the parser's own form,
// which also goes into the history.
void TSearchDialog::UpdateSearchRange() {
  if (noteType_ != VSN && noteType_ != NTS) {
    // For types other than Bibles and notes the bounds are left wide open, and the text in the box
    // is carried along without being parsed.
    searchRange_ = {0, INT32_MAX, range_->currentText()};
    return;
  }
  const std::optional<TSearchRange> parsed =
      ParseSearchRange(SearchRangeBible(noteType_, notePtr_), range_->currentText());
  // An unreadable text changes nothing: searchRange_ keeps its last value, and no message appears
  // here. SetSearchRange is the method that reports it.
  if (!parsed) return;
  searchRange_ = *parsed;
  range_->setEditText(parsed->text);
  KeyPush(parsed->text, ktSRG);
  // The range names books: a Greek or Hebrew Bible's range is shown in the
  // default Bible's font.
  int32_t codePage = CodePage(VSN, SearchRangeBible(noteType_, notePtr_));
  if (codePage == kGreekCodePage || codePage == kHebrewCodePage) codePage = CodePage(VSN, DefaultVersion);
  SetBookNameFont(range_, codePage);
}

// Decides by the modules of all ticked rows, whereas SelectModule looks at the current one. The
// callers that use both run this one last, so its answer stands.
void TSearchDialog::EnableSearchRange() {
  std::vector<uint8_t> codes;
  for (const int row : CheckedRows()) codes.push_back(moduleList_[static_cast<size_t>(row)].moduleCode);
  const bool on = SearchRangeApplies(codes);
  rangeLab_->setEnabled(on);
  range_->setEnabled(on);
  cmdSetRange_->setEnabled(on);
}

// Rows come in ascending order, so front() is the topmost ticked module, and a search over several
// modules goes down the list.
std::vector<int> TSearchDialog::CheckedRows() const {
  std::vector<int> rows;
  for (int i = 0; i < modules_->count(); ++i) {
    if (modules_->item(i)->checkState() == Qt::Checked) rows.push_back(i);
  }
  return rows;
}

// A row outside the list has no item and is ignored. Unless filling_ is set, a change of state
// runs the itemChanged handler as a reader's tick would.
void TSearchDialog::SetChecked(int row, bool on) {
  if (QListWidgetItem* item = modules_->item(row)) item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Runs for either direction of the switch and keeps the first tick only: rows 1, 4 and 6 become
// row 1. OK goes off until a tick or a change of the query works out its state again.
void TSearchDialog::MultiDataBaseSearchClick() {
  cmdOk_->setEnabled(false);
  const std::vector<int> rows = CheckedRows();
  filling_ = true;
  for (int i = 0; i < modules_->count(); ++i) SetChecked(i, false);
  if (!rows.empty()) SetChecked(rows.front(), true);
  filling_ = false;
  // The range follows the one module left checked, not the ones unchecked.
  EnableSearchRange();
}

void TSearchDialog::CmdSelectAllClick() {
  if (!multi_->isChecked()) {
    // setChecked does not send clicked, so the handler is called by hand. It cuts the ticks to
    // one, which the loop below then extends to the whole list.
    multi_->setChecked(true);
    MultiDataBaseSearchClick();
  }
  filling_ = true;
  for (int i = 0; i < modules_->count(); ++i) SetChecked(i, true);
  filling_ = false;
  cmdOk_->setEnabled(!text_->currentText().trimmed().isEmpty());
  EnableSearchRange();
}

void TSearchDialog::CmdSelectClick() {
  // The check marks the dialog sets are not the reader's clicks in the list.
  filling_ = true;
  (void)DoCheckList(modules_, kFormSelectSearchItems, multi_->isChecked(), this);
  filling_ = false;
  // The ticks were set with the handler silenced, so its work is done here once: the first ticked
  // module becomes current, and DLTextChange sets the state of OK.
  const std::vector<int> rows = CheckedRows();
  if (!rows.empty()) {
    modules_->setCurrentRow(rows.front());
    SelectModule(rows.front());
  }
  EnableSearchRange();
  DLTextChange();
}

void TSearchDialog::CmdClearClick() {
  filling_ = true;
  for (int i = 0; i < modules_->count(); ++i) SetChecked(i, false);
  filling_ = false;
  cmdOk_->setEnabled(false);
}

void TSearchDialog::CmdSetRangeClick() {
  // The range box follows the module being searched: it may be enabled
  // while OK's searches run, but its dialog waits for them.
  if (working_) return;
  const QString query = text_->currentText();
  // The range box opens over this dialog, which stays shown: hiding a dialog
  // would end it.
  auto* dialog = new TSetRanges(parentWidget());
  // The range dialog reports through these two locals, so both have to outlive ShowForm. When
  // answer stays false, the range is left alone.
  bool answer = false;
  QString range = range_->currentText();
  dialog->FormInit(range, noteType_ == VSN ? notePtr_ : DefaultVersion, answer);
  ShowForm(dialog);
  if (answer) {
    range_->setEditText(range);
    UpdateSearchRange();
  }
  text_->setEditText(query);
  FocusQuery();
}

// Gives the query box the font of a module's code page and refills both histories, keeping the
// texts in the boxes.
void TSearchDialog::SetSearchVersion(uint8_t noteType, TNotePtr notePtr) {
  const int32_t codePage = CodePage(noteType, notePtr);
  // GetFont takes one byte. The clamp keeps a larger code page from wrapping round in the cast,
  // where 256 would turn into 0; it gives 255 instead.
  const TDefaultFont moduleFont = GetFont(static_cast<uint8_t>(std::clamp(codePage, 0, int32_t{UINT8_MAX})));
  // The family and weight of the module's font; the size stays the
  // dialog's, so that the box keeps its place among the controls.
  QFont font = text_->font();
  font.setFamily(moduleFont.name);
  font.setBold(moduleFont.bold);
  text_->setFont(font);
  const int fontHeight = QFontMetrics(font).height();
  // The box grows for a tall font but does not shrink again here: a height of 30 in a box of 24
  // makes it 32.
  if (fontHeight > text_->height()) text_->resize(text_->width(), fontHeight + 2);
  // Switched off before the history is refilled, because those changes of text reach DLTextChange,
  // which would pick a font from passing entries. For a Greek module it is switched on afterwards
  // and applied once to the text that stays.
  greekFontSwitch_ = false;
  FillHistory(text_, ktSCH);
  if (codePage == kGreekCodePage) {
    greekFontSwitch_ = true;
    DLTextChange();
  }
  FillHistory(range_, ktSRG);
}

void TSearchDialog::SetQueryFontFamily(const QString& family) {
  // Setting the same family again is skipped, as this runs with each change of the text. An empty
  // family name leaves the font alone.
  if (family.isEmpty() || text_->font().family() == family) return;
  QFont font = text_->font();
  font.setFamily(family);
  text_->setFont(font);
}

void TSearchDialog::DLTextChange() {
  if (greekFontSwitch_) {
    // Capitals type English words (such as "NA") and small letters Greek.
    const TTypingFont wanted = TypingFont(text_->currentText());
    // An answer that is neither of these two leaves the font as it is, so text that decides
    // nothing does not make it flip while typing.
    if (wanted == tfStandard) SetQueryFontFamily(Opt.standardFontName);
    if (wanted == tfGreek) SetQueryFontFamily(GetFont(kGreekCodePage).name);
  }
  const bool empty = text_->currentText().trimmed().isEmpty();
  cmdOk_->setEnabled(!empty && !CheckedRows().empty());
}

// Up and Down bring back earlier queries in place of the combo box's own stepping through its
// items. The key is consumed even when the history is empty.
bool TSearchDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == text_ || watched == text_->lineEdit())) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      const QString entry = KeyPopWrap(ktSCH);
      if (!entry.isEmpty()) text_->setEditText(entry);
      cmdOk_->setEnabled(!text_->currentText().trimmed().isEmpty());
      return true;
    }
  }
  return TForm::eventFilter(watched, event);
}

void TSearchDialog::SetCaptionForMode() {
  setWindowTitle(wordSearch_->isChecked() ? wordCaption_ : phraseCaption_);
  // FormInit calls this before the dialog is shown; the focus moves to the query only when the
  // mode changes on screen.
  if (isVisible()) text_->setFocus();
}

void TSearchDialog::FocusQuery() {
  text_->setFocus();
  if (text_->lineEdit() != nullptr) text_->lineEdit()->selectAll();
}

void TSearchDialog::SayQueryEmpty() {
  (void)MessageBox(emptyQuery_, mtInformation, 0, windowTitle());
  FocusQuery();
}

void TSearchDialog::FormKeyDown(int& key, int shiftState) {
  // OK is disabled while the query is empty, so a plain Enter would otherwise do nothing visible.
  // Setting key to 0 uses the key up, and the reader gets the notice instead.
  if (key == 13 && shiftState == 0 && text_->currentText().trimmed().isEmpty()) {
    key = 0;
    SayQueryEmpty();
    return;
  }
  TForm::FormKeyDown(key, shiftState);
}

void TSearchDialog::CmdOKClick() {
  // Opening the search window lets messages through: an Enter held down or
  // pressed again then reaches this dialog while its search runs. One search
  // at a time; the next press after it has ended searches again.
  if (working_) return;
  bool searched = false;
  {
    const TControlsWait waiting(working_, {cmdOk_, cmdExit_, cmdSelect_, cmdSelectAll_, cmdClear_, modules_,
                                           multi_, wordSearch_, phraseSearch_});
    searched = SearchCheckedModules();
  }
  // Done after the block, inside which OK is one of the controls held by the wait. The result
  // tells whether a search was run, not whether it found anything.
  if (searched) cmdOk_->setEnabled(true);
}

void TSearchDialog::closeEvent(QCloseEvent* event) {
  // The running search is still using this dialog's members further up the call stack, so it must
  // not be closed under it.
  if (working_) {
    event->ignore();
    return;
  }
  TForm::closeEvent(event);
}

// Returns false when nothing was searched: an empty query, no tick or an unreadable range. A
// single search returns from inside the loop and closes the dialog only on success; a search of
// several modules visits every row and then closes whatever was found.
bool TSearchDialog::SearchCheckedModules() {
  if (text_->currentText().trimmed().isEmpty()) {
    SayQueryEmpty();
    return false;
  }
  text_->setEditText(ConvertToUnicode(text_->currentText()));
  TMdiLink* main = MdiForm();
  if (main != nullptr) {
    main->SetNewWindowFlg(newWindow_->isChecked());
    main->FSearchDialog.FSearchUserVerseList = userVerseList_->isChecked();
    main->FSearchDialog.FShowAlternateVersions = alternates_->isChecked();
  }
  std::vector<int> rows = CheckedRows();
  if (rows.size() == 1 && multi_->isChecked()) {
    // One module is a single-module search, with its range and messages.
    multi_->setChecked(false);
    MultiDataBaseSearchClick();
    // The row was saved before MultiDataBaseSearchClick rearranged the ticks, and it is ticked
    // again here so that the list agrees with what is searched.
    SetChecked(rows.front(), true);
  }
  const bool multi = multi_->isChecked();
  if (main != nullptr) {
    main->FMultiDataBaseSearch = multi;
    main->FSearchDialog.FSearchModules.clear();
  }
  resultWindowFailed_ = false;
  for (const int row : rows) {
    const TSearchModule module = moduleList_[static_cast<size_t>(row)];
    // Recorded before the search runs, so the next FormInit ticks this module again even if it
    // gave no hit.
    if (main != nullptr) main->FSearchDialog.FSearchModules << module.abbreviation;
    SelectModule(row);
    if (multi) {
      (void)SearchExec(true);
      continue;
    }
    if (!SetSearchRange()) return false;
    if (SearchExec(false) && !resultWindowFailed_) {
      accept();
      return true;
    }
    // Without a result the dialog stays open with its query selected to be typed over. True is
    // returned all the same, since the search did run and OK is to be enabled again.
    FocusQuery();
    return true;
  }
  if (multi) accept();
  return multi;
}

// Checks the range for a search of a single module and reports a text that cannot be read, which
// stops the search before it starts.
bool TSearchDialog::SetSearchRange() {
  const TNotePtr bible = SearchRangeBible(noteType_, notePtr_);
  const std::optional<TSearchRange> parsed = ParseSearchRange(bible, range_->currentText());
  if (!parsed) {
    ErrMsgRtn(kErrorInvalidSearchRange, range_->currentText());
    return false;
  }
  searchRange_ = *parsed;
  if (TMdiLink* main = MdiForm()) {
    main->FSearchRangeLow = parsed->low;
    main->FSearchRangeHigh = parsed->high;
  }
  // Writes the text back in its parsed form and adds it to the history. For a type that has no
  // range it also replaces the bounds just stored in searchRange_ with the open ones.
  UpdateSearchRange();
  return true;
}

bool TSearchDialog::SearchExec(bool multi) {
  const QString kept = text_->currentText();
  if (TMdiLink* main = MdiForm()) {
    // DoSearch takes its query from here and not from the box, and the word wheel leaves its
    // choice in the same place.
    main->FSearchText = kept;
    main->FDefaultRange = range_->currentText();
    main->FSearchRangeText = range_->currentText();
    // Stored only by a dialog that was opened to remember, which is also the only kind that reads
    // the mode back in FormInit.
    if (remember_) main->FSearchDialog.FSearchForWords = wordSearch_->isChecked();
  }
  if (EngineSelection() != nullptr) (void)EngineSelection()->SetMdsPtr(noteType_, notePtr_, 0, kCallerSearch);
  const bool found = DoSearch(!wordSearch_->isChecked(), multi);
  // The word wheel may have put another query into the box. After a failed search the reader gets
  // back the one that was typed.
  if (!found) text_->setEditText(kept);
  return found;
}

// Runs the search and acts on its outcome. The loop goes round again only after the word wheel has
// supplied a new query; every other outcome ends it.
bool TSearchDialog::DoSearch(bool phrase, bool multi) {
  TMdiLink* main = MdiForm();
  bool result = false;
  for (bool again = true; again;) {
    again = false;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    SetSearchVersion(noteType_, notePtr_);
    TSearchRequest request;
    request.noteType = noteType_;
    request.notePtr = notePtr_;
    request.query = main != nullptr ? main->FSearchText : text_->currentText();
    request.phrase = phrase;
    request.displayFlags = DisplayFlags;
    request.rangeLow = searchRange_.low;
    request.rangeHigh = searchRange_.high;
    request.inUserVerseList = userVerseList_->isChecked();
    const TSearchOutcome outcome = RunSearch(request);
    // The normal cursor is back before any message, word wheel or search window can appear.
    QGuiApplication::restoreOverrideCursor();
    DisplayFlags = outcome.displayFlags;
    switch (outcome.kind) {
      case skFailure:
        // Reported, and the dialog stays open: the search did not run.
        WinError(outcome.failure);
        result = false;
        break;
      case skUnresolved:
        if (!multi && CodePage(noteType_, notePtr_) == 0) {
          // The wheel's answer serves twice: true repeats the search with the chosen query and is
          // a provisional result that the next outcome replaces, while false ends the loop as a
          // failure.
          result = again = DoWheel();
        } else if (!multi) {
          ErrMsgRtn(kErrorVersesNotFoundInSearch);
        }
        break;
      case skFound:
        // The result pair and the verse list are in place before ExecuteSearch, which opens its
        // window from the result pair. A module without hits leaves the last successful pair
        // alone.
        resultNoteType_ = noteType_;
        resultNotePtr_ = notePtr_;
        CurrentVerseList = outcome.list;
        result = ExecuteSearch();
        break;
      case skNoHit:
        // In a search of several modules a miss is passed over in silence, so that one module
        // without hits does not hold up the rest with a message.
        if (!multi) {
          const QString name = BibleCtl ? BibleCtl->Name(noteType_, notePtr_) : QString();
          ErrMsgRtn(kErrorVersesNotFoundInSearch,
                    request.query + QStringLiteral(" (") + name + QLatin1Char(')'));
        }
        result = false;
        break;
    }
  }
  // Stands after the loop, so a query replaced through the word wheel enters the history in its
  // final form. Queries without hits are kept too.
  KeyPush(text_->currentText(), ktSCH);
  return result;
}

bool TSearchDialog::DoWheel() {
  auto* wheel = new TWordWheel(this);
  bool answer = false;
  wheel->FormInit(noteType_, notePtr_, answer);
  ShowForm(wheel);
  if (answer) {
    // The wheel returns its choice through FSearchText, and this copies it into the box so that
    // the reader and the history see the query that is searched next.
    if (TMdiLink* main = MdiForm()) text_->setEditText(main->FSearchText);
  }
  return answer;
}

bool TSearchDialog::ExecuteSearch() {
  // The opener reuses an open search window unless a new one is asked for;
  // a window that cannot show the hits closes itself and the dialog stays.
  TMdiChild* window = TB_Srch(parentWidget(), resultNoteType_, resultNotePtr_, DisplayFlags,
                              resultNoteType_ == VSN && alternates_->isChecked());
  if (window == nullptr) {
    resultWindowFailed_ = true;
    return false;
  }
  ChildBringToFront(window, QStringLiteral("Srch.ExecuteSearch"));
  return true;
}

// The tool bar flag becomes FormInit's remember: such a dialog opens in the mode last stored and
// uses wordMode only when there is no main window to read it from.
void SearchWordsOrPhrase(bool fromToolBar, bool wordMode) {
  TMdiLink* main = MdiForm();
  auto* dialog = new TSearchDialog(main != nullptr ? main->window : nullptr);
  dialog->FormInit(fromToolBar, wordMode);
  ShowForm(dialog);
}
