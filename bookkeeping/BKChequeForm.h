#pragma once
// The "Print Cheques" dialog: the month's cheques in a check list, those
// still on the cheque list (Cheques.Ctl) checked; Print prints every
// checked one on the printer and unchecks it, a cheque whose vendor is not
// in the vendor file staying checked. Exit saves the cheque list. The
// work is in bookkeeping/BKCheque.h. Needs a live BooksCtl whose entries
// passed the check. GUI thread only.

#include <QList>

#include "bookkeeping/BKCheque.h"
#include "core/VBForms.h"

class QCheckBox;
class QListWidget;
class QPushButton;

class TCheques : public TForm {
 public:
  explicit TCheques(QWidget* parent = nullptr);

  QListWidget* ChequeList() const { return chequeList_; }
  QCheckBox* CpaFormat() const { return cpaFormat_; }
  QPushButton* CmdPrint() const { return cmdPrint_; }
  QPushButton* CmdExit() const { return cmdExit_; }

  void CmdPrintClick();
  void CmdExitClick();

 private:
  QListWidget* chequeList_ = nullptr;
  QCheckBox* cpaFormat_ = nullptr;
  QPushButton* cmdPrint_ = nullptr;
  QPushButton* cmdExit_ = nullptr;
  QList<TChequeItem> items_;
  QString savedOutput_;
};
