#pragma once
// The Go to Passage dialog and its two note forms: the reader types a
// reference or picks book, chapter and verse from three lists and a Bible
// (or notes module) from a fourth; OK shows the verse in a passage window,
// the verse's note in a notes window, or opens that note in the editor. An
// open window is reused unless Open New Window is ticked. A failed action
// is reported and the dialog stays open with the reference; the reference
// of a successful one goes into the passage history. The decisions are
// those of study/PassageRtns.h. GUI thread only.

#include <QPoint>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <optional>

#include "core/QelTypes.h"
#include "core/VBForms.h"
#include "study/PassageRtns.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class TStaticText;
class TMdiChild;

// Grows or cuts a chapter or verse list to the items "1" .. "count" and
// selects the wanted index, kept within the list (INT_MIN the first item,
// INT_MAX the last), scrolled into view.
void FillNumberList(QListWidget* list, int32_t count, int wanted);

// Gives the widget the font family that shows the book names and references
// of a Bible of the code page (the text font when its slot names none).
void SetBookNameFont(QWidget* widget, int32_t codePage);

class TShowPass : public TForm {
 public:
  explicit TShowPass(QWidget* parent = nullptr);

  // Prepares the dialog for a mode (TPassageMode): the modules, the lists at
  // the active text window's verse, the history. `caller` is the object
  // that asked (the menu's window, or a text window).
  void FormInit(QWidget* caller, uint16_t mode);
  // Offers a Bible in place of the one FormInit chose (Go to Passage only);
  // nothing when it is not in the list.
  void OfferBible(TNotePtr bible);

  // The controls, for the tests and the screen reader.
  QComboBox* DLText() const { return text_; }
  QListWidget* BookList() const { return books_; }
  QListWidget* ChapterList() const { return chapters_; }
  QListWidget* VerseList() const { return verses_; }
  QListWidget* ModuleList() const { return modules_; }
  QCheckBox* DLWindow() const { return newWindow_; }
  QPushButton* CmdOK() const { return cmdOk_; }
  TNotePtr BiblePtr() const { return biblePtr_; }
  TNotePtr BookBiblePtr() const { return bookBiblePtr_; }
  TNotePtr NotesPtr() const { return notesPtr_; }
  bool Failed() const { return failed_; }

  void CmdOKClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool NoteMode() const { return mode_ != pmViewPassage; }
  void SelectModuleInit(uint8_t noteType, TNotePtr module);
  void SelectModule();
  void LoadBooks();
  void LoadChapters(bool writeReference);
  void LoadVerses(bool writeReference);
  void ShowReference();
  void ShowPlace(const TPassagePlace& place);
  void DLTextChange(const QString& text);
  void CmdEditNote();
  void CmdViewNote(bool withPassage);
  void CmdViewPassage(bool withNote);
  bool RefreshBox(uint8_t kind, uint8_t noteType, TNotePtr module, int32_t verse);

  TStaticText* prompt_ = nullptr;
  QComboBox* text_ = nullptr;
  TStaticText* bookLab_ = nullptr;
  TStaticText* chapterLab_ = nullptr;
  TStaticText* verseLab_ = nullptr;
  TStaticText* moduleLab_ = nullptr;
  QListWidget* books_ = nullptr;
  QListWidget* chapters_ = nullptr;
  QListWidget* verses_ = nullptr;
  QListWidget* modules_ = nullptr;
  QCheckBox* newWindow_ = nullptr;
  QCheckBox* associated_ = nullptr;
  QPushButton* cmdOk_ = nullptr;
  QPushButton* cmdExit_ = nullptr;
  QPushButton* cmdHelp_ = nullptr;
  QPushButton* cmdReadMe_ = nullptr;

  std::vector<TModuleItem> moduleItems_;
  uint8_t loadedModuleCode_ = 9;  // mcUndefined until the first load
  TNotePtr notesPtr_ = 0;
  TNotePtr biblePtr_ = 0;
  TNotePtr bookBiblePtr_ = 0;
  QString reference_;
  bool failed_ = false;
  bool following_ = false;  // the lists follow typing: the text is not written back
  bool listing_ = false;    // the dialog sets the lists itself: no choice of the reader's
  uint8_t helpTopic_ = 0;
  uint16_t mode_ = pmViewPassage;
  QPointer<QWidget> caller_;
};

// Go to Passage, Go to Note or Edit Note as the menu, the tool bar and the
// text windows ask for it: the dialog over the main window, modal, for the
// mode; `typed` starts the reference (the first key typed in a passage
// window, whose Bible is then offered), else the active window's verse is
// proposed. With `typed` the call returns at once and the dialog opens when
// control is back in the event loop; the keys typed on meanwhile reach it in
// order.
void GoToPassage(QWidget* caller, uint16_t mode, const QString& typed = QString());
