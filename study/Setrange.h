#pragma once
// The search ranges dialog: a range built from a "from" and a "to" triple of
// book, chapter and verse lists, or from the shortcuts Whole Bible, Old and
// New Testament. The caller passes its range text and a Bible; OK writes
// "Ge 1:1 - Re 22:21" back and sets the answer. A non-standard Bible, the
// Apocrypha or the Koran lists its own books and has no shortcuts; any other
// Bible gives the default Bible's books. GUI thread only.

#include <QString>
#include <cstdint>

#include "core/QelTypes.h"
#include "core/VBForms.h"
#include "study/SearchRtns.h"

class QListWidget;
class QPushButton;
class QRadioButton;
class TStaticText;

class TSetRanges : public TForm {
 public:
  explicit TSetRanges(QWidget* parent = nullptr);

  // `range` and `answer` must outlive the dialog: OK writes them, Exit
  // leaves the text alone and the answer False.
  void FormInit(QString& range, TNotePtr bible, bool& answer);

  QListWidget* FromBook() const { return lists_[0]; }
  QListWidget* FromChapter() const { return lists_[1]; }
  QListWidget* FromVerse() const { return lists_[2]; }
  QListWidget* ToBook() const { return lists_[3]; }
  QListWidget* ToChapter() const { return lists_[4]; }
  QListWidget* ToVerse() const { return lists_[5]; }
  QRadioButton* Shortcut(TRangeShortcut which) const { return shortcuts_[which]; }
  TNotePtr Bible() const { return bible_; }

  void CmdOKClick();

 private:
  // The triple of lists of one end: 0 from, 1 to.
  QListWidget* Book(int end) const { return lists_[end * 3]; }
  QListWidget* Chapter(int end) const { return lists_[end * 3 + 1]; }
  QListWidget* Verse(int end) const { return lists_[end * 3 + 2]; }
  void SetChapters(int end, int wanted);
  void SetVerses(int end, int wanted);
  void SetListBoxes(int end, int32_t verse);
  void BookClick(int end);
  void ChapterClick(int end);
  void ShortcutClick(TRangeShortcut which);
  void RangeClear();

  QListWidget* lists_[6] = {};
  TStaticText* labels_[6] = {};
  QRadioButton* shortcuts_[3] = {};
  QPushButton* cmdOk_ = nullptr;
  QPushButton* cmdExit_ = nullptr;
  QPushButton* cmdHelp_ = nullptr;
  QString* range_ = nullptr;
  bool* answer_ = nullptr;
  TNotePtr bible_ = 0;
  bool abbreviations_ = false;
  // The dialog sets the lists itself: no choice of the reader's.
  bool filling_ = false;
};
