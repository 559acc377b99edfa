#pragma once
// The word count dialog of a text window: counts how often the typed word
// or text occurs in the verses of the window's verse list (a copy taken
// when it opens), as the window's module shows them, with or without regard
// to case. The counting is study/WordCountRtns.h. GUI thread only.

#include <QString>

#include "core/QelTypes.h"
#include "core/VBForms.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TMdiChild;
class TStaticText;

class TWordCount : public TForm {
 public:
  explicit TWordCount(QWidget* parent = nullptr);

  // The module, its display flags, the verses and the text proposed (the
  // window's selection; the word history is offered in the drop-down).
  void FormInit(uint8_t noteType, TNotePtr notePtr, uint8_t displayFlags, const TVerseListArray& verses,
                const QString& text);
  // Counts and shows the figure; nothing for a blank text.
  void CmdOKClick();

  QComboBox* SearchWord() const { return word_; }
  QLineEdit* Counts() const { return counts_; }
  QCheckBox* CaseSensitiveSearch() const { return caseSensitive_; }

 private:
  TStaticText* wordLab_ = nullptr;
  QComboBox* word_ = nullptr;
  TStaticText* countsLab_ = nullptr;
  QLineEdit* counts_ = nullptr;
  QCheckBox* caseSensitive_ = nullptr;
  QPushButton* cmdOk_ = nullptr;
  QPushButton* cmdExit_ = nullptr;
  QPushButton* cmdHelp_ = nullptr;

  uint8_t noteType_ = VSN;
  TNotePtr notePtr_ = 0;
  uint8_t displayFlags_ = 0;
  TVerseListArray verses_ = EmptyVerseList();
};

// A text window's Word Count command.
void WordCountWindow(TMdiChild& window);
