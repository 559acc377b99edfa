#pragma once
// The Select Word Processor dialog: when several word processors run, the
// reader picks the one the clipboard is pasted into, or "(none)", which
// switches the automatic paste off. The choice is kept by
// study/SelWpRtns.h until the program ends. GUI thread only.

#include <QStringList>

#include "core/VBForms.h"

class QListWidget;
class QPushButton;
class TStaticText;

class TSelectWordProcessor : public TForm {
 public:
  explicit TSelectWordProcessor(QWidget* parent = nullptr);

  // Lists "(none)" and the names, the first entry selected.
  void FormInit(const QStringList& names);
  // OK (also a double click): remembers the selected entry; "(none)" also
  // switches the automatic paste off.
  void CmdOKClick();
  // Cancel: forgets the choice.
  void CmdCancelClick();

  QListWidget* Names() const { return list_; }

 private:
  TStaticText* label_ = nullptr;
  QListWidget* list_ = nullptr;
  QPushButton* cmdOk_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
  QPushButton* cmdHelp_ = nullptr;
};

// Installs the dialog as the word processor paste's question (start-up).
void InstallSelectWordProcessor();
