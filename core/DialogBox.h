#pragma once
// The one-line input prompt with history ("Enter Data"): the search pattern
// and the search-and-replace pattern of the text windows. The caption and
// the prompt are the first two lines of the message it is opened for; the
// drop-down list offers the history of its kind, and Up and Down step
// through it, wrapping round. OK stores the text in the main window (search
// pattern for message 265, replacement pattern for 266, and the result
// text) and records it in the history. GUI thread only.

#include <QString>
#include <cstdint>

#include "core/VBForms.h"

class QComboBox;
class QPushButton;
class TStaticText;

class TDialogBox : public TForm {
 public:
  explicit TDialogBox(QWidget* parent = nullptr);

  // Prepares the prompt for a message id; the text field shows the initial
  // text (for the search pattern, the newest search when that is empty).
  void FormInit(const QString& initialText, int messageId);

  QString EnteredText() const { return enteredText_; }
  uint8_t HelpTopic() const { return helpTopic_; }
  uint8_t HistoryList() const { return history_; }
  QComboBox* DLText() const { return text_; }
  TStaticText* DLPrompt() const { return prompt_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CmdOKClick();

  TStaticText* prompt_ = nullptr;
  QComboBox* text_ = nullptr;
  QPushButton* cmdOk_ = nullptr;
  QPushButton* cmdExit_ = nullptr;
  QPushButton* cmdHelp_ = nullptr;
  QString enteredText_;
  int messageId_ = 0;
  uint8_t helpTopic_ = 0;
  uint8_t history_ = 3;
};
