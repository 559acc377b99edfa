#pragma once
// Module Status: the installed compiled modules, those with a newer edition
// on the module list, and the listed modules not installed
// (install/ModStat.h); at the developer level also where the list is
// behind and the catalogued modules it does not mention. Update opens the
// chosen module's download (https only) and closes the program; Print
// prints the lists as a line report. Shown modally. GUI thread only.

#include <array>

#include "core/VBForms.h"
#include "install/ModStat.h"

class QListWidget;
class QPushButton;
class QTabWidget;

class TModuleStatus : public TForm {
 public:
  explicit TModuleStatus(QWidget* parent = nullptr);

  enum TTab { tabInstalled, tabToUpdate, tabNew, tabInternet, tabUnused, tabCount };

  void CmdUpdateClick();
  void CmdPrintClick();
  void FormKeyDown(int& key, int shiftState) override;

  QTabWidget* PageControl() const { return pages_; }
  QListWidget* List(TTab tab) const { return lists_[tab]; }
  QPushButton* CmdUpdate() const { return update_; }
  // The printed report's lines, as the last Print made them.
  const QStringList& ReportLines() const { return report_; }

 private:
  const std::vector<TStatusItem>& Items(TTab tab) const;
  void TabChanged();

  TModuleStatusLists status_;
  QStringList report_;
  QTabWidget* pages_ = nullptr;
  std::array<QListWidget*, tabCount> lists_{};
  std::array<QWidget*, tabCount> tabs_{};
  QPushButton* update_ = nullptr;
  QPushButton* print_ = nullptr;
  QPushButton* exit_ = nullptr;
  QPushButton* help_ = nullptr;
};
