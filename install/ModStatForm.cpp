/*
 * Shows the module status lists on tabs and offers the download and printing of what they hold.
 * The constructor builds the pages, takes their captions from the message texts and fills the
 * lists from one FillModuleStatus call, whose result stays in status_ while the form lives. List
 * rows, status items and kept list lines are tied together by index, and CmdUpdateClick follows
 * that chain to a download. Printing works from the same status_, so it reports what the form
 * shows without reading the catalogue again.
 */
#include "install/ModStatForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "bookkeeping/BKPrint.h"
#include "core/Common.h"
#include "core/FormDefaults.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/StrngLst.h"
#include "core/VCL_FM.h"

namespace {

constexpr uint8_t kHelpModuleStatus = 70;

// Both name tables are indexed by TTab, so their order must match the enum.
const char* const kTabNames[] = {"ModulesInstalledTab", "ModulesToUpdateTab", "NewModulesTab",
                                 "InternetModulesToUpdateTab", "UnusedBibleCtlModulesTab"};
const char* const kListNames[] = {"ModulesInstalled", "ModulesToUpdate", "NewModules",
                                  "InternetModulesToUpdate", "UnusedBibleCtlModules"};

}  // namespace

TModuleStatus::TModuleStatus(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("ModuleStatus"));
  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("PageControl"));
  // Pages are added in enum order, which makes a page index and its TTab value the same number;
  // the casts from currentIndex rely on it. The captions follow further down.
  for (int tab = 0; tab < tabCount; ++tab) {
    tabs_[tab] = new QWidget;
    tabs_[tab]->setObjectName(QLatin1String(kTabNames[tab]));
    lists_[tab] = new QListWidget(tabs_[tab]);
    lists_[tab]->setObjectName(QLatin1String(kListNames[tab]));
    auto* layout = new QHBoxLayout(tabs_[tab]);
    layout->addWidget(lists_[tab]);
    pages_->addTab(tabs_[tab], QString());
  }
  update_ = DialogButton(this, "CmdUpdate", QStringLiteral("Update"));
  print_ = DialogButton(this, "CmdPrint", QStringLiteral("Print"));
  exit_ = DialogButton(this, "CmdExit", QStringLiteral("Exit"));
  help_ = DialogButton(this, "CmdHelp", QStringLiteral("Help"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(pages_, 0, 0, 5, 1);
  int row = 0;
  for (QPushButton* button : {update_, print_, exit_, help_}) grid->addWidget(button, row++, 1);

  const bool developer = Userlevel(1);
  QString caption = GetMessage(kFormModuleStatus);
  if (developer)
    caption += QStringLiteral(" (Internet Revision Number=") + ProgramRevisionCode() + QLatin1Char(')');
  setWindowTitle(caption);
  // Each GetMessage(0) takes the next line of the message opened for the form caption. The calls
  // must keep the order of that message; dropping or moving one would shift the captions after it.
  pages_->setTabText(tabToUpdate, GetMessage(0));
  pages_->setTabText(tabNew, GetMessage(0));
  pages_->setTabText(tabToUpdate, GetMessage(0));
  pages_->setTabText(tabInstalled, GetMessage(0));
  SetCaptionForButton(print_, GetMessage(0));
  SetCaptionForButton(update_, GetMessage(0));
  ClearExcessMessageLines();
  pages_->setTabText(tabInternet, QStringLiteral("Internet Modules To Update"));
  pages_->setTabText(tabUnused, QStringLiteral("Unused BibleCtl Modules"));
  // Needs the final tab texts, so it follows all the setTabText calls.
  for (int tab = 0; tab < tabCount; ++tab) NameControlAfterCaption(lists_[tab], pages_->tabText(tab));
  SetFormDefaults(this);

  status_ = FillModuleStatus(developer);
  for (int tab = 0; tab < tabCount; ++tab) {
    // Rows are added in item order, so row n of a list is element n of Items(tab). Sorting a list
    // widget would break the lookup in CmdUpdateClick.
    for (const TStatusItem& item : Items(static_cast<TTab>(tab))) lists_[tab]->addItem(item.text);
  }
  const bool showInternet = developer && !status_.internetToUpdate.empty();
  const bool showUnused = developer && !status_.unused.empty();
  // The pages are hidden and not removed, because removal would renumber the later ones and break
  // the match with TTab.
  pages_->setTabVisible(tabInternet, showInternet);
  pages_->setTabVisible(tabUnused, showUnused);
  pages_->setCurrentIndex(tabToUpdate);
  // Called directly, since the signal is connected only below and the page change above has gone
  // unnoticed.
  TabChanged();

  connect(pages_, &QTabWidget::currentChanged, this, [this] { TabChanged(); });
  connect(update_, &QPushButton::clicked, this, &TModuleStatus::CmdUpdateClick);
  connect(print_, &QPushButton::clicked, this, &TModuleStatus::CmdPrintClick);
  connect(exit_, &QPushButton::clicked, this, [this] { close(); });
  connect(help_, &QPushButton::clicked, this, [] { TB_Help(kHelpModuleStatus); });
  for (TTab tab : {tabToUpdate, tabNew}) {
    connect(lists_[tab], &QListWidget::itemDoubleClicked, this, [this] { CmdUpdateClick(); });
  }
}

const std::vector<TStatusItem>& TModuleStatus::Items(TTab tab) const {
  switch (tab) {
    case tabToUpdate:
      return status_.toUpdate;
    case tabNew:
      return status_.newModules;
    case tabInternet:
      return status_.internetToUpdate;
    case tabUnused:
      return status_.unused;
    default:
      return status_.installed;
  }
}

void TModuleStatus::TabChanged() {
  TabSheetHighLight(pages_);
  update_->setEnabled(pages_->currentIndex() != tabInternet);
}

void TModuleStatus::CmdUpdateClick() {
  const int tab = pages_->currentIndex();
  if (tab != tabToUpdate && tab != tabNew) return;
  const int row = lists_[tab]->currentRow();
  const std::vector<TStatusItem>& items = Items(static_cast<TTab>(tab));
  if (row < 0 || row >= static_cast<int>(items.size())) return;
  if (!OpenModuleDownload(status_.lines.value(items[static_cast<size_t>(row)].line))) return;
  close();
  ShutDownProgram();
}

void TModuleStatus::CmdPrintClick() {
  QStringList captions;
  // This is the order ModuleStatusReport expects, with the installed tab last although it comes
  // first in TTab.
  for (TTab tab : {tabToUpdate, tabNew, tabInternet, tabUnused, tabInstalled})
    captions << pages_->tabText(tab);
  report_ = ModuleStatusReport(status_, windowTitle(), captions);
  if (Userlevel(1)) (void)SaveToFile(report_, UDPath + QStringLiteral("ModStat.Lst"));
  PrintOpen(QStringLiteral("PRN"), false);
  for (const QString& line : report_) (void)PrintLine(line);
  PrintClose();
}

void TModuleStatus::FormKeyDown(int& key, int shiftState) {
  // Keys that change the page are handled first and cleared; the rest go to the common handling
  // with the Exit and Help buttons.
  if (NextTabPage(pages_, key, shiftState)) {
    key = 0;
    return;
  }
  VBFormKeyDown(exit_, exit_, help_, key, shiftState);
}
