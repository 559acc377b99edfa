#pragma once
// The "Select Client" dialog: the bookkeeping clients of the accounting
// and the user data folder, the years of the chosen client's book files
// and the months of the chosen year. OK makes the control object for that
// client, year and month (BkFil.h); opening the dialog ends the work on the
// previous client. GUI thread only.

#include <QStringList>

#include "core/VBForms.h"

class QListWidget;
class QPushButton;

// The client chosen last, offered first when the dialog opens again.
extern int LastClientIndex;

class TBooksSelect : public TForm {
 public:
  explicit TBooksSelect(QWidget* parent = nullptr);

  QListWidget* Clients() const { return clients_; }
  QListWidget* Year() const { return year_; }
  QListWidget* Month() const { return month_; }
  QPushButton* CmdOK() const { return cmdOk_; }

  void CmdOKClick();

 private:
  void AccountDrive();
  void ClientsClick();
  void YearClick();

  QListWidget* clients_ = nullptr;
  QListWidget* year_ = nullptr;
  QListWidget* month_ = nullptr;
  QPushButton* cmdOk_ = nullptr;
  QStringList clientFolders_;
};
