#pragma once
// Delete Files from HD: lists the installed material that can be removed
// (install/DeleteHD.h) and deletes the chosen item. Leaving after any
// deletion tells the user and closes the program, so that the next start
// sees the new state. With nothing to delete the form closes at once.
// Shown modally by the Tools command. GUI thread only.

#include "core/VBForms.h"

class QListWidget;
class QPushButton;

class TDeleteHDFiles : public TForm {
 public:
  explicit TDeleteHDFiles(QWidget* parent = nullptr);

  void CmdDeleteClick();
  void CmdExitClick();
  void FormKeyDown(int& key, int shiftState) override;

  QListWidget* DeleteItems() const { return items_; }
  QPushButton* CmdDelete() const { return delete_; }
  bool Deleted() const { return deleted_; }

 private:
  void ItemClicked(int row);

  QString storiesItem_;
  QString audioItem_;
  int lastSelected_ = -1;
  bool deleted_ = false;
  bool finished_ = false;
  QListWidget* items_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* exit_ = nullptr;
  QPushButton* help_ = nullptr;
};
