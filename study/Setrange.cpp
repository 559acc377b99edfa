/*
 * Keeps two triples of book, chapter and verse lists, one per end of a range, in step with each
 * other and with the shortcut buttons. A reader's choice unchecks the shortcuts, refills the lists
 * below the one chosen and, when book or chapter order is broken, drags the other end along.
 * FormInit comes first: it sets the Bible the lists are counted from and the caller's variables
 * that OK writes. The shared flag filling_ mutes the list signals while the dialog itself changes
 * rows.
 */
#include "study/Setrange.h"

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <climits>

#include "core/FormDefaults.h"
#include "core/MdiLink.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/VCL_FM.h"
#include "modules/DLLCalls.h"
#include "study/PassageRtns.h"
#include "study/ShowPass.h"

namespace {

constexpr uint8_t kHelpSetRange = 105;
// FillNumberList clamps the wanted row to 0..count-1, so these extremes work without knowing the
// count: with 31 verses kFirst gives row 0 and kLast row 30.
constexpr int kFirst = INT_MIN;  // a wanted index that selects the first item
constexpr int kLast = INT_MAX;   // and the last

}  // namespace

TSetRanges::TSetRanges(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("SetRanges"));
  setWindowTitle(QStringLiteral("Starting and Ending Range*"));
  static const char* const kLists[] = {"FromBook", "FromChapter", "FromVerse",
                                       "ToBook",   "ToChapter",   "ToVerse"};
  static const char* const kCaptions[] = {"From &book:*", "From &chapter:*", "From &verse:*",
                                          "To b&ook:*",   "To c&hapter:*",   "To v&erse:*"};
  // The chapter and verse columns are as wide as their captions ("From
  // chapter:") need in a wider fallback of the dialog font.
  static const int kLefts[] = {12, 170, 266};
  for (int i = 0; i < 6; ++i) {
    // The remainder picks the column, the half picks the row of lists: i = 4 (ToChapter) gives
    // left 170, top 190, width 88.
    const int left = kLefts[i % 3];
    const int top = i < 3 ? 10 : 190;
    const int width = i % 3 == 0 ? 150 : 88;
    labels_[i] = new TStaticText(QString::fromLatin1(kCaptions[i]), this);
    labels_[i]->setObjectName(QString::fromLatin1(kLists[i]) + QStringLiteral("Lab"));
    labels_[i]->setGeometry(left, top, width, 18);
    lists_[i] = new QListWidget(this);
    lists_[i]->setObjectName(QString::fromLatin1(kLists[i]));
    lists_[i]->setGeometry(left, top + 18, width, 150);
    labels_[i]->setBuddy(lists_[i]);
  }
  static const char* const kShortcuts[] = {"RangeBible", "RangeOT", "RangeNT"};
  static const char* const kShortcutCaptions[] = {"&Whole Bible*", "Old &Testament*", "&New Testament*"};
  for (int i = 0; i < 3; ++i) {
    shortcuts_[i] = new QRadioButton(QString::fromLatin1(kShortcutCaptions[i]), this);
    shortcuts_[i]->setObjectName(QString::fromLatin1(kShortcuts[i]));
    shortcuts_[i]->setGeometry(12 + 120 * i, 370, 118, 22);
    connect(shortcuts_[i], &QRadioButton::toggled, this, [this, i](bool on) {
      // Unchecking also emits toggled; acting on it would refill the lists whenever a shortcut
      // loses its mark.
      if (on) ShortcutClick(static_cast<TRangeShortcut>(i));
    });
  }
  const TDialogCommands commands = OkExitHelpButtons(this, QRect(366, 28, 85, 25), QPoint(0, 32));
  cmdOk_ = commands.ok;
  cmdExit_ = commands.exit;
  cmdHelp_ = commands.help;
  resize(463, 402);
  // Both signals are needed: a click on the row already current emits only itemClicked, a move by
  // keys only currentRowChanged.
  for (int end = 0; end < 2; ++end) {
    // A book, chapter or verse chosen with the keys is chosen as much as a
    // clicked one.
    const auto bookChosen = [this, end] {
      if (filling_) return;
      RangeClear();
      BookClick(end);
    };
    const auto chapterChosen = [this, end] {
      if (filling_) return;
      RangeClear();
      ChapterClick(end);
    };
    const auto verseChosen = [this] {
      if (!filling_) RangeClear();
    };
    connect(Book(end), &QListWidget::itemClicked, this, bookChosen);
    connect(Book(end), &QListWidget::currentRowChanged, this, bookChosen);
    connect(Chapter(end), &QListWidget::itemClicked, this, chapterChosen);
    connect(Chapter(end), &QListWidget::currentRowChanged, this, chapterChosen);
    connect(Verse(end), &QListWidget::itemClicked, this, verseChosen);
    connect(Verse(end), &QListWidget::currentRowChanged, this, verseChosen);
  }
  connect(cmdOk_, &QPushButton::clicked, this, [this] { CmdOKClick(); });
  connect(cmdExit_, &QPushButton::clicked, this, [this] { reject(); });
  connect(cmdHelp_, &QPushButton::clicked, this, [] { TB_Help(kHelpSetRange); });
}

void TSetRanges::FormInit(QString& range, TNotePtr bible, bool& answer) {
  const TRangeDialogBible chosen = RangeDialogBible(bible);
  bible_ = chosen.bible;
  for (QRadioButton* shortcut : shortcuts_) shortcut->setEnabled(chosen.shortcuts);
  range_ = &range;
  answer_ = &answer;
  // Set before anything is shown, so that leaving by Exit needs no further step.
  answer = false;

  // Held until the function returns, because clearing, filling and selecting all emit
  // currentRowChanged.
  const QScopedValueRollback<bool> filling(filling_, true);
  setWindowTitle(GetMessage(kFormSetStartingAndEndingRange));
  // Each call asks with the same 0, so captions are matched to controls by call order alone: six
  // labels, then three shortcuts.
  for (int i = 0; i < 6; ++i) SetCaptionForLabel(labels_[i], GetMessage(0), lists_[i]);
  for (QRadioButton* shortcut : shortcuts_) SetCaptionForRadioButton(shortcut, GetMessage(0));
  ClearExcessMessageLines();
  SetFormDefaults(this);
  const int32_t codePage = CodePage(VSN, bible_);
  for (int end = 0; end < 2; ++end) SetBookNameFont(Book(end), codePage);

  TMdiLink* main = MdiForm();
  abbreviations_ = main != nullptr && main->FShortBookNames == 1;
  const QStringList books = PassageBookNames(bible_, abbreviations_);
  for (int end = 0; end < 2; ++end) {
    Book(end)->clear();
    Book(end)->addItems(books);
    Book(end)->setWrapping(abbreviations_);
  }
  const auto [low, high] = RangeDialogBounds(bible_, range);
  SetListBoxes(0, low);
  SetListBoxes(1, high);
}

// Counts from the book's current row, so the book must be set first. The verse list is left as it
// was; callers follow with SetVerses.
void TSetRanges::SetChapters(int end, int wanted) {
  FillNumberList(Chapter(end), PassageChapterCount(bible_, Book(end)->currentRow()), wanted);
}

void TSetRanges::SetVerses(int end, int wanted) {
  FillNumberList(Verse(end), PassageVerseCount(bible_, Book(end)->currentRow(), Chapter(end)->currentRow()),
                 wanted);
}

// Works from book down to verse, as each count depends on the rows above it. A book row beyond the
// list leaves the current book selected.
void TSetRanges::SetListBoxes(int end, int32_t verse) {
  const TPassagePlace place = PassagePlaceOfVerse(bible_, verse).value_or(TPassagePlace{});
  if (place.book < Book(end)->count()) {
    Book(end)->setCurrentRow(place.book);
    Book(end)->scrollToItem(Book(end)->currentItem(), QAbstractItemView::PositionAtTop);
  }
  SetChapters(end, place.chapter);
  SetVerses(end, place.verse);
}

void TSetRanges::BookClick(int end) {
  // Without this, moving the other end's book below would run BookClick again for that end.
  const QScopedValueRollback<bool> filling(filling_, true);
  // The from lists start at the book's beginning, the to lists end at its end.
  SetChapters(end, end == 0 ? kFirst : kLast);
  SetVerses(end, end == 0 ? kFirst : kLast);
  // The end just chosen wins. With "from" moved to row 5 and "to" on row 2, "to" also goes to row
  // 5, at its last chapter and verse.
  if (Book(1)->currentRow() >= Book(0)->currentRow()) return;
  const int other = 1 - end;
  Book(other)->setCurrentRow(Book(end)->currentRow());
  SetChapters(other, other == 0 ? kFirst : kLast);
  SetVerses(other, other == 0 ? kFirst : kLast);
}

void TSetRanges::ChapterClick(int end) {
  const QScopedValueRollback<bool> filling(filling_, true);
  SetVerses(end, end == 0 ? kFirst : kLast);
  const int other = 1 - end;
  // Chapters are comparable only within one book; across books the order already holds.
  if (Book(0)->currentRow() != Book(1)->currentRow() || Chapter(1)->currentRow() >= Chapter(0)->currentRow())
    return;
  Chapter(other)->setCurrentRow(Chapter(end)->currentRow());
  SetVerses(other, other == 0 ? kFirst : kLast);
}

void TSetRanges::ShortcutClick(TRangeShortcut which) {
  // Keeps the list changes from reaching RangeClear, which would uncheck the shortcut just chosen.
  const QScopedValueRollback<bool> filling(filling_, true);
  const auto [low, high] = RangeShortcutBounds(bible_, which);
  SetListBoxes(0, low);
  SetListBoxes(1, high);
}

void TSetRanges::RangeClear() {
  for (QRadioButton* shortcut : shortcuts_) {
    // Qt does not let the checked button of an auto-exclusive group be unchecked, so exclusivity
    // is lifted for the moment.
    shortcut->setAutoExclusive(false);
    shortcut->setChecked(false);
    shortcut->setAutoExclusive(true);
  }
}

void TSetRanges::CmdOKClick() {
  const auto currentText = [](QListWidget* list) {
    return list->currentItem() != nullptr ? list->currentItem()->text() : QString();
  };
  // The written range always names its books by abbreviation.
  const QStringList abbreviations = PassageBookNames(bible_, true);
  // The row fits this list too, since both come from PassageBookNames for the same Bible. With no
  // current row (-1), value() yields an empty string.
  const auto bookAbr = [&](int end) { return abbreviations.value(Book(end)->currentRow()); };
  if (range_ != nullptr) {
    *range_ = RangeDialogText(bookAbr(0), currentText(Chapter(0)), currentText(Verse(0)), bookAbr(1),
                              currentText(Chapter(1)), currentText(Verse(1)));
  }
  if (answer_ != nullptr) *answer_ = true;
  accept();
}
