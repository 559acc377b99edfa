/*
 * Puts a window around a TSpellWalk. FormInit loads the word lists and makes the walk,
 * CmdStartClick asks it for the next finding, and Show marks that finding and lists its
 * suggestions. Skip, Add and a picked suggestion first change the walk, then go through
 * CmdSkipOnceClick back to CmdStartClick. state_ decides what a key means at the moment. The text
 * lives in the walk, the text box and lines_: TakeTextBox carries the user's edits into the walk,
 * and Show copies the walk's text back out.
 */
#include "editor/SpellCheckGui.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include "core/FormDefaults.h"
#include "core/MessageIds.h"
#include "core/MessageReads.h"
#include "core/Msgs.h"
#include "core/ShellServices.h"
#include "core/StrngLst.h"
#include "core/VCL_FM.h"
#include "editor/BasicEdGui.h"
#include "editor/MBCntrl.h"
#include "editor/MBCntrlGui.h"
#include "editor/Spell.h"
#include "platform/PathResolver.h"

namespace {

constexpr uint8_t kHelpSpellCheck = 110;
constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;
constexpr int kKeyPageUp = 33;
constexpr int kKeyPageDown = 34;
constexpr int kKeyHome = 36;

// What one column of suggestions must hold: a row letter and a long word.
const QString kPossiblesProbe = QStringLiteral("A bcdefghijklmnopqrstuvwxyz");

// The first dialog of a run waits for Start; the later ones begin at once.
bool firstUse = true;

// The lists sit behind SpellLists() and not in the dialog, so the system and user words are read
// only while their list is empty. The clearing comes before those tests so that an emptied user
// list is read again.
void LoadWordLists() {
  TSpellLists& lists = SpellLists();
  if (UpdateUserDictionaries()) ClearUserDictionary();
  if (lists.systemWords.isEmpty())
    LoadDictionary(GetSystemSpellDictionaryFileName(), lists.systemWords, lists.systemCodes);
  if (lists.userWords.isEmpty())
    LoadDictionary(GetUserSpellDictionaryFileName(), lists.userWords, lists.userCodes);
  const QString folder = GetSystemSpellDictionaryPath();
  LoadOrginalLanguageDictionaries(folder + QStringLiteral("Greek.Dct"), lists.greek);
  LoadOrginalLanguageDictionaries(folder + QStringLiteral("Hebrew.Dct"), lists.hebrew);
  LoadOrginalLanguageDictionaries(folder + QStringLiteral("Latin.Dct"), lists.latin);
}

}  // namespace

TSpellCheck::TSpellCheck(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("FormSpellCheck"));
  // A page may not exceed 24 entries, because a row is picked by one letter and FormKeyDown takes
  // 'A' to 'X'. FitPossibles lays a page out in three columns, so both sizes divide by 3.
  pageSize_ = ScreenReader() ? 6 : 24;
  captions_ = GetMessageLines(kFormSpellCheck);
  auto caption = [this](int index, const char* fallback) {
    return MessageLineOr(captions_, index, fallback);
  };
  setWindowTitle(caption(0, "Spelling Check"));
  auto* grid = new QGridLayout(this);
  auto label = [this](const char* name, const QString& text) {
    auto* l = new TStaticText(text, this);
    l->setObjectName(QString::fromLatin1(name));
    return l;
  };
  grid->addWidget(label("TextDataLab", caption(1, "Text Data")), 0, 0, 1, 4);
  TextData = new QPlainTextEdit(this);
  TextData->setObjectName(QStringLiteral("TextData"));
  TextData->setLineWrapMode(QPlainTextEdit::NoWrap);
  grid->addWidget(TextData, 1, 0, 1, 4);
  auto button = [this, grid](const char* name, const QString& text, int row, int column) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    grid->addWidget(b, row, column);
    return b;
  };
  CmdSkipOnce = button("CmdSkipOnce", caption(2, "Skip Once"), 2, 0);
  CmdSkip = button("CmdSkip", caption(3, "Skip"), 2, 1);
  CmdAdd = button("CmdAdd", caption(4, "Add"), 2, 2);
  QPushButton* edit = button("CmdEdit", caption(5, "Edit"), 2, 3);
  IgnoreNumbers = new QCheckBox(caption(6, "Ignore Numbers, Filenames, Internet addresses"), this);
  IgnoreNumbers->setObjectName(QStringLiteral("CmdIgnoreNumbersFilenamesInternetAddresses"));
  IgnoreNumbers->setChecked(true);
  grid->addWidget(IgnoreNumbers, 3, 0, 1, 4);
  PossiblesLab = label("PossiblesLab", caption(8, "Possibles"));
  grid->addWidget(PossiblesLab, 4, 0, 1, 4);
  Possibles = new QListWidget(this);
  Possibles->setObjectName(QStringLiteral("Possibles"));
  Possibles->setFlow(QListView::TopToBottom);
  Possibles->setWrapping(true);
  Possibles->setResizeMode(QListView::Adjust);
  Possibles->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->addWidget(Possibles, 5, 0, 1, 4);
  // The caption above the suggestions takes no key (a letter picks one).
  NameListAfterLabel(Possibles, PossiblesLab);
  Possibles->viewport()->installEventFilter(this);
  PossiblesScrollBar = new QScrollBar(Qt::Vertical, this);
  PossiblesScrollBar->setObjectName(QStringLiteral("PossiblesScrollBar"));
  PossiblesScrollBar->setSingleStep(1);
  PossiblesScrollBar->setPageStep(1);
  PossiblesScrollBar->hide();
  grid->addWidget(PossiblesScrollBar, 5, 4);
  QLabel* lookupLab = label("LookupLab", caption(9, "Lookup (Word Pattern)"));
  grid->addWidget(lookupLab, 6, 0, 1, 2);
  LookUp = new QLineEdit(this);
  LookUp->setObjectName(QStringLiteral("LookUp"));
  // The caption's key letter takes the reader into the field.
  lookupLab->setBuddy(LookUp);
  LookUp->installEventFilter(this);
  grid->addWidget(LookUp, 6, 2, 1, 2);
  CmdStart = button("CmdStart", caption(7, "Start"), 7, 0);
  QPushButton* exit = button("CmdExit", QStringLiteral("E&xit"), 7, 1);
  QPushButton* help = button("CmdHelp", QStringLiteral("Help*"), 7, 2);

  connect(CmdSkipOnce, &QPushButton::clicked, this, &TSpellCheck::CmdSkipOnceClick);
  connect(CmdSkip, &QPushButton::clicked, this, &TSpellCheck::CmdSkipClick);
  connect(CmdAdd, &QPushButton::clicked, this, &TSpellCheck::CmdAddClick);
  connect(edit, &QPushButton::clicked, this, &TSpellCheck::CmdEditClick);
  connect(CmdStart, &QPushButton::clicked, this, &TSpellCheck::CmdStartClick);
  connect(exit, &QPushButton::clicked, this, &TSpellCheck::CmdExitClick);
  connect(help, &QPushButton::clicked, this, &TSpellCheck::CmdHelpClick);
  // The bar counts pages, not rows: with 24 to a page, value 2 shows the candidates from index 48.
  // A value that matches the page already shown does nothing.
  connect(PossiblesScrollBar, &QScrollBar::valueChanged, this, [this](int page) {
    if (state_ == stSuggestions && page * pageSize_ != pageOffset_)
      ShowPossibles(candidates_, page * pageSize_);
  });
  connect(IgnoreNumbers, &QCheckBox::toggled, this, [this](bool on) {
    if (walk_) walk_->SetIgnoreNumbers(on);
  });
  connect(Possibles, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { PickSuggestion(Possibles->row(item)); });
  connect(LookUp, &QLineEdit::returnPressed, this, [this] {
    LookUp->setText(LookUp->text().trimmed());
    LookUpPattern(LookUp->text());
  });
  connect(TextData, &QPlainTextEdit::textChanged, this, [this] { edited_ = true; });
  SetFormDefaults(this);
  // Three columns, each wide enough for a row letter and a long word in the
  // dialog's own font, so that fitting them need not shrink it out of reading.
  possiblesFont_ = Possibles->font();
  // FitPossibles gives a column one third of the viewport, so the least width is three probe
  // widths plus the frame on both sides and 6 pixels to spare.
  Possibles->setMinimumWidth(3 * QFontMetrics(possiblesFont_).horizontalAdvance(kPossiblesProbe) +
                             2 * Possibles->frameWidth() + 6);
  // No system word list chosen yet: the user chooses one first.
  if (IniRegistryRead(QStringLiteral("SystemSpellingDictionaryFileName")).isEmpty())
    EditorHost().ShowCustomiseEditorPage();
  LoadSpellingReplacements();
}

TSpellCheck::~TSpellCheck() {
  (void)SaveSpellingReplacements();
}

void TSpellCheck::FormInit(const QStringList& lines, uint8_t noteType, int32_t module) {
  Q_UNUSED(noteType);
  Q_UNUSED(module);
  lines_ = lines;
  LoadWordLists();
  IgnoreNumbers->setChecked(EditorHost().IgnoreNumbers());
  walk_ = std::make_unique<TSpellWalk>(lines_, IgnoreNumbers->isChecked(), pageSize_);
  ShowText();
  // Closing waits for the event loop, since accept() before the dialog is run would not end it.
  // This test comes before the one on firstUse, so a dialog closed for want of words or text does
  // not use up the wait for Start.
  if (SpellLists().systemWords.isEmpty() || lines_.isEmpty()) {
    QTimer::singleShot(0, this, [this] { CmdExitClick(); });
    return;
  }
  if (firstUse) {
    firstUse = false;
    return;
  }
  QTimer::singleShot(0, this, [this] { CmdStartClick(); });
}

// Setting the box's text raises textChanged and with it edited_; the old value is put back so that
// a refill does not pass for the user's typing.
void TSpellCheck::ShowText() {
  const bool edited = edited_;
  MemoSetLines(TextData, walk_ ? walk_->Lines() : lines_);
  edited_ = edited;
}

// An untouched box must not reach SetLines, which sends the walk back to the first token of the
// current line: a word skipped once would be found again at once.
void TSpellCheck::TakeTextBox() {
  if (!edited_ || !walk_) return;
  walk_->SetLines(MemoLines(TextData));
  edited_ = false;
}

void TSpellCheck::Select(int line, int position, int length) {
  const int32_t offset = MapColumnRow2SelStart(walk_->Lines(), position + 1, line);
  MemoSetSelection(TextData, offset, length);
  MemoPositionCaret(TextData);
}

// A replacement or deletion may have changed the walk's text, so lines_ and the box are renewed
// before a selection is made in them. Both captions are reset because the stop before may have
// been a repeated word.
void TSpellCheck::Show(const TSpellWalk::TFinding& finding) {
  lines_ = walk_->Lines();
  ShowText();
  edited_ = false;
  CmdSkip->setText(captions_.value(3, QStringLiteral("Skip")));
  CmdAdd->setText(captions_.value(4, QStringLiteral("Add")));
  switch (finding.stop) {
    case TSpellWalk::TStop::End:
      CmdStart->setEnabled(false);
      CmdExitClick();
      return;
    // Skip and Add now delete the first or the second occurrence. The selection runs from the
    // start of the first word to the end of the second: for "the the" at positions 0 and 4 of the
    // first line it covers 7 characters.
    case TSpellWalk::TStop::Repeated: {
      if (captions_.size() > 11) {
        CmdSkip->setText(QLatin1Char('&') + captions_[10]);
        CmdAdd->setText(QLatin1Char('&') + captions_[11]);
      }
      const int32_t from = MapColumnRow2SelStart(lines_, finding.firstPosition + 1, finding.firstLine);
      const int32_t to = MapColumnRow2SelStart(lines_, finding.position + 1, finding.line) + finding.length;
      MemoSetSelection(TextData, from, to - from);
      state_ = stRepeated;
      return;
    }
    // Start is turned off while a word waits for a decision; CmdSkipOnceClick and CmdEditClick
    // turn it on again. Listing the candidates, even an empty set, moves the dialog to
    // stSuggestions.
    case TSpellWalk::TStop::Unknown:
      Select(finding.line, finding.position, finding.length);
      CmdStart->setEnabled(false);
      PossiblesScrollBarInitial(finding.candidates);
      return;
  }
}

bool TSpellCheck::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Possibles->viewport() && event->type() == QEvent::Resize) FitPossibles();
  // However the reader reaches the field (a click, Tab, its key letter), what
  // is typed there is a pattern, not a pick among the suggestions.
  if (watched == LookUp && event->type() == QEvent::FocusIn) state_ = stLookUp;
  return TForm::eventFilter(watched, event);
}

void TSpellCheck::FitPossibles() {
  const QSize area = Possibles->viewport()->size();
  const int rows = std::max(1, pageSize_ / 3);
  const QSize cell(std::max(1, area.width() / 3), std::max(1, area.height() / rows));
  // Fitted from the dialog's own font each time: a size shrunk for a
  // smaller list grows back when there is room again.
  QFont font = possiblesFont_;
  AutoFontSize(this, font, cell.width(), cell.height(), kPossiblesProbe);
  Possibles->setFont(font);
  Possibles->setGridSize(cell);
}

void TSpellCheck::PossiblesScrollBarInitial(const QStringList& candidates) {
  const bool more = candidates.size() > pageSize_;
  {
    // The signal is held back because its handler could show a page of the old candidates_. With
    // 24 to a page, 48 candidates give a last page of 1 and 49 give 2.
    const QSignalBlocker quiet(PossiblesScrollBar);
    // The last page holds the last candidate (a maximum of count / page
    // size would add an empty page when the count is a multiple of it).
    PossiblesScrollBar->setRange(0, more ? static_cast<int>((candidates.size() - 1) / pageSize_) : 0);
    PossiblesScrollBar->setValue(0);
  }
  PossiblesScrollBar->setVisible(more);
  ShowPossibles(candidates, 0);
}

void TSpellCheck::CmdHelpClick() {
  TB_Help(kHelpSpellCheck);
}

// The offset must be a multiple of pageSize_ for the bar to show the right page. PickSuggestion
// cuts off the "A.  " put before a word here, so the two must change together.
void TSpellCheck::ShowPossibles(const QStringList& candidates, int offset) {
  candidates_ = candidates;
  pageOffset_ = offset;
  {
    const QSignalBlocker quiet(PossiblesScrollBar);
    PossiblesScrollBar->setValue(offset / pageSize_);
  }
  Possibles->clear();
  for (int i = 0; i < pageSize_ && offset + i < candidates.size(); ++i)
    Possibles->addItem(QString(QChar(u'A' + i)) + QStringLiteral(".  ") + candidates[offset + i]);
  state_ = stSuggestions;
  const QString base = captions_.value(8, QStringLiteral("Possibles"));
  if (Possibles->count() == 0) {
    PossiblesLab->setText(base);
    NameListAfterLabel(Possibles, PossiblesLab);
    CmdSkipOnce->setFocus();
    return;
  }
  Possibles->setCurrentRow(0);
  Possibles->setFocus();
  PossiblesLab->setText(base + QLatin1Char(' ') + QString::number(offset + 1) + QLatin1Char('/') +
                        QString::number(candidates.size()));
  NameListAfterLabel(Possibles, PossiblesLab);
}

// Edits in the box go to the walk before it moves on; otherwise Show would overwrite them with the
// walk's older text.
void TSpellCheck::CmdStartClick() {
  if (!walk_) return;
  TakeTextBox();
  state_ = stChecking;
  Possibles->clear();
  PossiblesScrollBar->hide();
  Show(walk_->Next());
}

// The walk is told nothing about the word here: Next() simply goes on from the current place, so
// the same word can be reported again further down.
void TSpellCheck::CmdSkipOnceClick() {
  CmdStart->setEnabled(true);
  CmdStartClick();
}

void TSpellCheck::CmdSkipClick() {
  if (!walk_) return;
  if (state_ == stRepeated) {
    walk_->DeleteRepeated(true);
  } else {
    walk_->SkipWord();
  }
  CmdSkipOnceClick();
}

void TSpellCheck::CmdAddClick() {
  if (!walk_) return;
  if (state_ == stRepeated) {
    walk_->DeleteRepeated(false);
  } else {
    walk_->AddWord();
  }
  CmdSkipOnceClick();
}

void TSpellCheck::CmdEditClick() {
  if (!walk_) return;
  state_ = stEditing;
  // Handing the walk its own lines changes no text but sends it back to the first token of the
  // current line, so that line is checked afresh after the edit.
  walk_->SetLines(walk_->Lines());
  TextData->setFocus();
  CmdStart->setEnabled(true);
}

// Open edits are taken in before lines_ is set, since Lines() is what the caller reads afterwards.
// The user's words and their codes are written together, and only when the walk reports a change,
// so that the two files keep matching.
void TSpellCheck::CmdExitClick() {
  EditorHost().SetIgnoreNumbers(IgnoreNumbers->isChecked());
  if (walk_) {
    TakeTextBox();
    lines_ = walk_->Lines();
    if (walk_->UserDictionaryChanged()) {
      const QString words = GetUserSpellDictionaryFileName();
      if (IsSpellingDictionaryFileName(words)) {
        // The user's spelling folder is made by the first word added; a
        // save that still fails is told by the save.
        (void)QDir().mkpath(Platform::ResolvePath(GetUserSpellDictionaryPath()));
        (void)SaveToFile(SpellLists().userWords, words);
        (void)SaveToFile(SpellLists().userCodes, GetDictionaryControlFileName(words));
      }
    }
  }
  accept();
}

void TSpellCheck::reject() {
  CmdExitClick();
}

// From "B.  bread", mid(2) drops the letter and the point, and trimmed() the blanks. The result of
// ReplaceWord is not looked at: the walk goes on even when the word was refused.
void TSpellCheck::PickSuggestion(int row) {
  if (!walk_ || row < 0 || row >= Possibles->count()) return;
  const QString word = Possibles->item(row)->text().mid(2).trimmed();
  (void)walk_->ReplaceWord(word);
  LookUp->clear();
  CmdSkipOnceClick();
}

void TSpellCheck::LookUpPattern(const QString& pattern) {
  if (!walk_) return;
  PossiblesScrollBarInitial(walk_->LookUp(pattern));
}

// A key set to 0 is used up; what is left over goes to TForm at the end. Digits are commands only
// in the three states tested first, since in the text box and the pattern field they are text.
void TSpellCheck::FormKeyDown(int& key, int shiftState) {
  if (state_ == stChecking || state_ == stSuggestions || state_ == stRepeated) {
    if (shiftState == 0 && key >= '1' && key <= '5') {
      const int command = key - '1';
      key = 0;
      switch (command) {
        case 0:
          CmdSkipOnceClick();
          break;
        case 1:
          CmdSkipClick();
          break;
        case 2:
          CmdAddClick();
          break;
        case 3:
          CmdEditClick();
          break;
        default:
          LookUp->setFocus();
          state_ = stLookUp;
          break;
      }
      return;
    }
  }
  const bool letter = key >= 'A' && key <= 'X';
  if (state_ == stSuggestions) {
    if (letter && key - 'A' < Possibles->count()) {
      const int row = key - 'A';
      key = 0;
      PickSuggestion(row);
      return;
    }
    // Enter turns the pages and on the last one acts as Escape. With 30 candidates and 24 to a
    // page, the first Enter shows index 24 onwards; at the second, 24 + 24 is past 30, so it
    // leaves the suggestions.
    if (key == kKeyEnter && pageOffset_ + pageSize_ >= candidates_.size()) key = kKeyEscape;
    if (key == kKeyEscape) {
      key = 0;
      // The walk does not move: the word stays current and the digits still decide on it, but
      // letters no longer pick a suggestion.
      state_ = stChecking;
      LookUp->clear();
      return;
    }
    if (key == kKeyEnter || key == kKeyPageDown || key == kKeyPageUp || key == kKeyHome) {
      int offset = 0;
      if (key == kKeyEnter || key == kKeyPageDown) offset = pageOffset_ + pageSize_;
      if (key == kKeyPageUp) offset = std::max(pageOffset_ - pageSize_, 0);
      key = 0;
      if (offset < candidates_.size()) ShowPossibles(candidates_, offset);
      return;
    }
  }
  if ((state_ == stChecking || state_ == stRepeated) && (key == kKeyEnter || letter)) {
    key = 0;
    return;
  }
  if (state_ == stLookUp && key == kKeyEscape) {
    key = 0;
    state_ = stChecking;
    return;
  }
  TForm::FormKeyDown(key, shiftState);
}
