#pragma once
// The spell check dialog: shows the text of an editor, stops at each word no
// word list knows and at each word written twice, and lets the user skip it
// (once or for the whole check), add it to the user's word list, edit the
// text, look words up by a pattern with "?" and "*", or pick one of the
// suggestions (by its letter or a click). Picked corrections become
// automatic replacements. The walk itself is TSpellWalk (editor/SpellCheck).

#include <QFont>
#include <QStringList>
#include <memory>

#include "core/VBForms.h"
#include "editor/SpellCheck.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;

class TSpellCheck : public TForm {
 public:
  explicit TSpellCheck(QWidget* parent);
  ~TSpellCheck() override;  // writes the replacement pairs

  // Takes the text to check and starts, unless this is the first dialog of
  // the run (that one waits for Start). Closes at once without a system
  // word list or without lines.
  void FormInit(const QStringList& lines, uint8_t noteType, int32_t module);
  // The checked (possibly corrected) text.
  QStringList Lines() const { return lines_; }

  void CmdStartClick();
  void CmdSkipOnceClick();
  void CmdSkipClick();
  void CmdAddClick();
  void CmdEditClick();
  void CmdExitClick();
  // Closed by its frame or Alt+F4 the dialog ends as Exit ends it: the text
  // checked so far goes back and the added words are kept.
  void reject() override;
  void FormKeyDown(int& key, int shiftState) override;
  // Takes the suggestion of the row (0 for "A").
  void PickSuggestion(int row);
  void LookUpPattern(const QString& pattern);
  void CmdHelpClick();

  QPlainTextEdit* TextData = nullptr;
  QListWidget* Possibles = nullptr;
  // Pages through the suggestions when there are more than one page; hidden
  // otherwise.
  QScrollBar* PossiblesScrollBar = nullptr;
  QLabel* PossiblesLab = nullptr;
  QCheckBox* IgnoreNumbers = nullptr;
  QLineEdit* LookUp = nullptr;
  QPushButton* CmdStart = nullptr;
  QPushButton* CmdSkipOnce = nullptr;
  QPushButton* CmdSkip = nullptr;
  QPushButton* CmdAdd = nullptr;

 protected:
  // The suggestions' font is fitted whenever their area changes size.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum TState { stChecking = 0, stEditing = 1, stLookUp = 2, stSuggestions = 3, stRepeated = 4 };
  void Show(const TSpellWalk::TFinding& finding);
  // Shows the candidates from the page offset on (one page).
  void ShowPossibles(const QStringList& candidates, int offset = 0);
  // New candidates: the first page, the scroll bar shown when there are
  // more.
  void PossiblesScrollBarInitial(const QStringList& candidates);
  // The suggestions' font shrunk until a row letter and a long word fit one
  // of the three columns and one row of a page.
  void FitPossibles();
  void ShowText();
  void Select(int line, int position, int length);
  void TakeTextBox();

  std::unique_ptr<TSpellWalk> walk_;
  QStringList candidates_;
  int pageOffset_ = 0;
  QStringList lines_;
  QStringList captions_;
  int pageSize_ = 24;
  QFont possiblesFont_;  // the suggestions' font before fitting
  TState state_ = stChecking;
  bool edited_ = false;
};
