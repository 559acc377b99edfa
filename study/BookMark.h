#pragma once
// The bookmarks dialog: lists the bookmarks of available modules as
// "<position>-<name>", adds the place it was opened for under a name (a
// name kept already is replaced in its place), deletes, and goes to a
// bookmark; the top-row digits 0 to 9 go to the bookmark of that position
// (typed into the name box they are part of the name). Enter after a name
// typed adds the bookmark; elsewhere Enter, like Esc, leaves.
// Enter and Esc leave it; leaving writes the list back to the caller's
// bookmarks, keeping those it could not list. The text routines are
// study/BookMarkRtns.h. GUI thread only.

#include <QStringList>

#include "core/VBForms.h"
#include "study/BookMarkRtns.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class TMdiChild;
class TStaticText;

class TBookMarks : public TForm {
 public:
  // `bookMarks` is the main window's list, read now and written when the
  // dialog is left; it must outlive the dialog. Note type 15: browse only
  // (no name box, Add disabled); otherwise the place of a text window.
  TBookMarks(QStringList& bookMarks, const QString& language, uint8_t noteType, TNotePtr notePtr,
             int32_t number, int32_t selStart, QWidget* parent = nullptr);

  void FormKeyDown(int& key, int shiftState) override;
  bool CmdAddClick();  // false when the name was refused
  void CmdDeleteClick();
  void CmdGoToClick();
  void CmdExitClick();

  QListWidget* BookMarkDescriptions() const { return list_; }
  QLineEdit* NewBookMarkName() const { return name_; }
  QPushButton* CmdAdd() const { return cmdAdd_; }
  QPushButton* CmdDelete() const { return cmdDelete_; }
  QPushButton* CmdGoTo() const { return cmdGoTo_; }
  const QString& CurrentBookMark() const { return current_; }

 private:
  void Rebuild(int selected);
  int ChosenRow() const;  // the selected bookmark's row, -1 for none
  void EnableItemCommands(bool on);

  TStaticText* listLab_ = nullptr;
  QListWidget* list_ = nullptr;
  TStaticText* nameLab_ = nullptr;
  QLineEdit* name_ = nullptr;
  QPushButton* cmdAdd_ = nullptr;
  QPushButton* cmdDelete_ = nullptr;
  QPushButton* cmdGoTo_ = nullptr;
  QPushButton* cmdExit_ = nullptr;
  QPushButton* cmdHelp_ = nullptr;

  QStringList& bookMarks_;
  TBookMarkList marks_;
  QString current_;  // the place the dialog is for, named "*"; empty when browsing
};

// Opens the bookmark: its note in a notes window (the caret put back) or
// its verse in a Bible window, the synchronised windows following. False
// when its module is not available or its kind has no window. `current`
// becomes the bookmark under the name "*".
bool BookMarkExec(const QString& text, QString& current);

// The main menu's bookmarks: message 44 when there are none, else the
// dialog to browse them.
void SearchBookMarks(QStringList& bookMarks);
// A text window's BookMark command: the dialog offering the window's place.
void BookMarkWindow(QStringList& bookMarks, TMdiChild& window);
