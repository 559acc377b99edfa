#pragma once
// The verse list editor: the user's own verse list, typed as references and
// added, inserted, changed, deleted, sorted, shown in context, merged with
// the list produced last, loaded from and saved to verse list files, put on
// the clipboard, or walked note by note in the text editor. It works on a
// copy; OK, Save and Edit hand the copy to UserVerseList and
// CurrentVerseList, Clear empties UserVerseList at once, Cancel drops the
// edits (except when the program is asked to end from outside). The list operations are
// study/VerseListRtns.h. GUI thread only.

#include <QString>
#include <vector>

#include "core/QelTypes.h"
#include "core/VBForms.h"
#include "study/Vlform.h"

class QComboBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class TStaticText;

class TVerseLst : public TForm {
 public:
  explicit TVerseLst(QWidget* parent = nullptr);

  // Takes the user's list (and, when the list of the last search is empty,
  // the verse list of the open text windows as that list).
  void FormInit(TVerseListShell shell);

  // Inserts the verses of the typed reference before entry `position`
  // (1-based); False (reported) when it does not parse.
  bool AddVrs(int32_t position);
  // Verses first..last of the default Bible in the text pane, scrolled to
  // `current`.
  void ShowVrs(int32_t first, int32_t last, int32_t current);

  void CmdAddClick();
  void CmdInsertClick();
  void CmdChangeClick();
  void CmdDeleteClick();
  void CmdClearClick();
  void CmdContextClick();
  void CmdSortClick();
  void CmdAddListClick();
  void CmdLoadClick();
  void CmdSaveClick();
  void CmdSaveClipboardClick();
  void CmdEditClick();
  void CmdOKClick();
  // Cancel drops the edits; asked to end from outside (the session ends)
  // the dialog hands its list over as OK would, for the desktop to keep.
  void reject() override;
  void FormKeyDown(int& key, int shiftState) override;

  const TVerseListArray& List() const { return list_; }
  QComboBox* TxtBox() const { return txtBox_; }
  QListWidget* VrsLst() const { return vrsLst_; }
  QPlainTextEdit* VrsTxt() const { return vrsTxt_; }
  QPushButton* Button(const char* name) const;
  QString FileName() const { return fileName_; }

 private:
  void ShowList();
  void SetOpts();
  void TxtBoxChange();
  void ShowSelected();
  void ShowSelectedOrNothing();
  int32_t SelectedVerse() const;
  void SetCaption();

  TStaticText* newEntry_ = nullptr;
  QComboBox* txtBox_ = nullptr;
  TStaticText* vLab_ = nullptr;
  QListWidget* vrsLst_ = nullptr;
  QPlainTextEdit* vrsTxt_ = nullptr;
  QPushButton* cmdAdd_ = nullptr;
  QPushButton* cmdDelete_ = nullptr;
  QPushButton* cmdChange_ = nullptr;
  QPushButton* cmdSort_ = nullptr;
  QPushButton* cmdClear_ = nullptr;
  QPushButton* cmdAddList_ = nullptr;
  QPushButton* cmdLoad_ = nullptr;
  QPushButton* cmdSave_ = nullptr;
  QPushButton* cmdSaveClipboard_ = nullptr;
  QPushButton* cmdContext_ = nullptr;
  QPushButton* cmdInsert_ = nullptr;
  QPushButton* cmdEdit_ = nullptr;
  QPushButton* cmdOk_ = nullptr;
  QPushButton* cmdExit_ = nullptr;
  QPushButton* cmdHelp_ = nullptr;

  // The entry (1-based) each row of the list box shows: entries the default
  // Bible cannot name (another Bible's switch) have no row.
  int32_t EntryOfRow(int row) const;
  int RowOfEntry(int32_t entry) const;

  TVerseListArray list_ = EmptyVerseList();
  std::vector<int32_t> rows_;
  QString prefix_;
  QString fileName_;
  TVerseListShell shell_;
};

// The main menu's Edit Verse List.
void EditVerseList(QWidget* parent, const TVerseListShell& shell);
