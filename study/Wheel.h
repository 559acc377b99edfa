#pragma once
// The word wheel: when a word of a search query is not in an English
// module's word list, it lists the module's words that sound alike; the
// reader picks one (or types one) and OK puts it into the query, in place of
// the first occurrence of the missing word, for the search dialog to search
// again. The missing word is the engine's last parse error. GUI thread only.

#include <QString>
#include <cstdint>

#include "core/QelTypes.h"
#include "core/VBForms.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class TStaticText;

class TWordWheel : public TForm {
 public:
  explicit TWordWheel(QWidget* parent = nullptr);

  // Lists the candidates of the missing word; `answer` becomes True when OK
  // changed the main window's search text (it must outlive the dialog).
  void FormInit(uint8_t noteType, TNotePtr notePtr, bool& answer);

  QLineEdit* WWText() const { return text_; }
  QListWidget* WWList() const { return list_; }
  QPushButton* CmdOK() const { return cmdOk_; }

  void CmdOKClick();

 private:
  TStaticText* prompt_ = nullptr;
  QLineEdit* text_ = nullptr;
  QListWidget* list_ = nullptr;
  QPushButton* cmdOk_ = nullptr;
  QPushButton* cmdExit_ = nullptr;
  QPushButton* cmdHelp_ = nullptr;
  uint8_t noteType_ = VSN;
  TNotePtr notePtr_ = 0;
  bool* answer_ = nullptr;
};
