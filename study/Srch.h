#pragma once
// The search dialog: a word query or a phrase searched in one module, or in
// several one after another, within a range of Bibles and notes. It
// proposes the selection (or the word at the caret) of the active window,
// keeps the query and range histories, and shows the hits in a search
// window. A word the module lacks opens the word wheel (English modules) or
// is reported; a search that finds nothing, or that the engine fails, is
// reported and the dialog stays open with the query selected. The decisions
// are those of study/SearchRtns.h. GUI thread only.

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/QelTypes.h"
#include "core/VBForms.h"
#include "study/SearchRtns.h"

class QCheckBox;
class QComboBox;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class TCheckListBox;
class TStaticText;

// What the text editor proposes when it is the form last active: its
// selected text, else the word at its caret, and the module it edits
// (ntUndefined, -1 for a file).
struct TEditorProposal {
  QString text;
  uint8_t noteType = ntUndefined;
  TNotePtr notePtr = -1;
};
// The editor's proposal for a form: nothing when the form is no text
// editor. The text editor lies beside the study tools: the program's start
// installs it.
using TEditorProposalSource = std::function<std::optional<TEditorProposal>(QWidget* form)>;
void InstallEditorProposal(TEditorProposalSource source);

class TSearchDialog : public TForm {
 public:
  explicit TSearchDialog(QWidget* parent = nullptr);

  // Prepares the dialog. `remember`: opened from the tool bar, whose word
  // mode is the main window's and goes back to it; `wordMode` the mode to
  // open in (a proposal of two words opens a phrase search).
  void FormInit(bool remember, bool wordMode);

  // The controls, for the tests and the screen reader.
  QComboBox* DLText() const { return text_; }
  QComboBox* DLSearchRange() const { return range_; }
  TCheckListBox* DLSearchDataBase() const { return modules_; }
  QRadioButton* WordSearch() const { return wordSearch_; }
  QRadioButton* PhraseSearch() const { return phraseSearch_; }
  QCheckBox* MultiDataBaseSearch() const { return multi_; }
  QCheckBox* SchWindow() const { return newWindow_; }
  QPushButton* CmdOK() const { return cmdOk_; }
  QPushButton* CmdSetRange() const { return cmdSetRange_; }
  QPushButton* CmdSelect() const { return cmdSelect_; }
  // The module whose hits the last search window shows (ntUndefined, -1
  // before).
  uint8_t ResultNoteType() const { return resultNoteType_; }
  TNotePtr ResultNotePtr() const { return resultNotePtr_; }
  const std::vector<TSearchModule>& Modules() const { return moduleList_; }

  void CmdOKClick();
  // Enter with no query says why nothing is searched; then the dialogs' keys.
  void FormKeyDown(int& key, int shiftState) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // A search running cannot be closed under itself.
  void closeEvent(QCloseEvent* event) override;

 private:
  // The searches OK asks for, one per checked module. False when none ran:
  // no query, or a range that does not parse.
  bool SearchCheckedModules();
  void SrchInit();
  void FillHistory(QComboBox* box, uint8_t kind);
  void SelectModuleInit();
  void SelectModule(int row);
  void UpdateSearchRange();
  void EnableSearchRange();
  std::vector<int> CheckedRows() const;
  void SetChecked(int row, bool on);
  bool SetSearchRange();
  bool SearchExec(bool multi);
  bool DoSearch(bool phrase, bool multi);
  bool DoWheel();
  bool ExecuteSearch();
  void DLTextChange();
  void SetSearchVersion(uint8_t noteType, TNotePtr notePtr);
  void SetQueryFontFamily(const QString& family);
  void ModuleClickCheck();
  void MultiDataBaseSearchClick();
  void CmdSelectAllClick();
  void CmdClearClick();
  void CmdSelectClick();
  void CmdSetRangeClick();
  void SetCaptionForMode();
  void FocusQuery();
  // Tells the reader that there is nothing to search for; the dialog stays.
  void SayQueryEmpty();

  TStaticText* prompt_ = nullptr;
  QComboBox* text_ = nullptr;
  QRadioButton* wordSearch_ = nullptr;
  QRadioButton* phraseSearch_ = nullptr;
  QCheckBox* newWindow_ = nullptr;
  QCheckBox* multi_ = nullptr;
  QCheckBox* userVerseList_ = nullptr;
  QCheckBox* biblesOnly_ = nullptr;
  QCheckBox* alternates_ = nullptr;
  TStaticText* rangeLab_ = nullptr;
  QComboBox* range_ = nullptr;
  QPushButton* cmdSetRange_ = nullptr;
  TStaticText* modulesLab_ = nullptr;
  TCheckListBox* modules_ = nullptr;
  QPushButton* cmdSelectAll_ = nullptr;
  QPushButton* cmdClear_ = nullptr;
  QPushButton* cmdSelect_ = nullptr;
  QPushButton* cmdOk_ = nullptr;
  QPushButton* cmdExit_ = nullptr;
  QPushButton* cmdHelp_ = nullptr;

  std::vector<TSearchModule> moduleList_;
  QString phraseCaption_ = QStringLiteral("Search for Word or Phrase*");
  QString wordCaption_ = QStringLiteral("Word Search*");
  QString emptyQuery_ = QStringLiteral("Type a word or phrase to search for.*");
  bool remember_ = false;
  uint8_t noteType_ = VSN;
  TNotePtr notePtr_ = 0;
  uint8_t resultNoteType_ = ntUndefined;
  TNotePtr resultNotePtr_ = -1;
  TSearchRange searchRange_;
  bool resultWindowFailed_ = false;
  bool working_ = false;          // OK's searches are running
  bool greekFontSwitch_ = false;  // the query box of a Greek module follows the letters typed
  bool filling_ = false;          // the list is being filled: its check signals are not the reader's
};

// The search dialog as the menu and the tool bar ask for it, over the main
// window, modal: a tool bar button searches in the main window's word mode
// and keeps the mode it ends in; the menu's items ask for words or a phrase.
void SearchWordsOrPhrase(bool fromToolBar, bool wordMode);
