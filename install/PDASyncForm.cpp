/*
 * Shows the dialog that chooses which modules go to the handheld device and runs the commands on
 * it, leaving all device work to one transfer object. Check marks on the module pages are gathered
 * into a sorted list of title lines whenever the configuration page is entered, and installing
 * takes the module abbreviations from that list. The chosen destination folder goes into the
 * shared data root, which also decides at the start whether installing and uninstalling are
 * enabled. The transfer reports back through two callbacks that repaint the status line and
 * progress bar. While a command runs, a guard holds the other controls and closing is refused.
 */
#include "install/PDASyncForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include "core/FormDefaults.h"
#include "core/IoLib.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/VB.h"
#include "core/VBForms.h"
#include "core/VCL_FM.h"
#include "modules/BibleCtl.h"

namespace {

constexpr uint8_t kHelpPDASync = 76;
constexpr uint8_t kAnyCode = 9;

// The check list of each page, and the kinds of module it offers.
struct TModuleKind {
  TPDAHotsync::TPage page;
  uint8_t noteType;
  uint8_t moduleCode;
};
// Rows with the same page fill the same list, one after the other, so commentaries are listed as
// notes, then themes, then Bible texts. No row may name kConfiguration, because that page gets no
// entry in checkLists_.
constexpr TModuleKind kModuleKinds[] = {
    {TPDAHotsync::kBibles, VSN, kAnyCode},
    {TPDAHotsync::kCommentaries, NTS, mcNotes},
    {TPDAHotsync::kCommentaries, NTS, mcThemes},
    {TPDAHotsync::kCommentaries, NTS, mcBibleText},
    {TPDAHotsync::kBooks, TPC, mcTopics},
    {TPDAHotsync::kBooks, TPC, mcBook},
    {TPDAHotsync::kLexicons, GRK, mcGreek},
    {TPDAHotsync::kLexicons, HEB, mcHebrew},
    {TPDAHotsync::kDictionaries, TPC, mcDictionary},
    {TPDAHotsync::kCrossReferences, NTS, mcXrefs},
};

// Takes its list by value, so the caller's own list keeps its order.
QStringList SortedLines(QStringList lines) {
  lines.sort(Qt::CaseInsensitive);
  return lines;
}

}  // namespace

TPDAHotsync::TPDAHotsync(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("PDASync"));
  setWindowTitle(QStringLiteral("PDA Hotsync"));
  const auto label = [this](const char* name) {
    auto* text = new TStaticText(QString(), this);
    text->setObjectName(QLatin1String(name));
    return text;
  };
  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("PageControl"));
  // Both name tables are indexed by TPage and must follow its order.
  static const char* const kPageNames[kPageCount] = {"TabConfiguration",  "TabBibles",   "TabCommentaries",
                                                     "TabBooks",          "TabLexicons", "TabDictionaries",
                                                     "TabCrossReferences"};
  static const char* const kListNames[kPageCount] = {"Configuration",     "SelBibles",   "SelCommentaries",
                                                     "SelBooks",          "SelLexicons", "SelDictionaries",
                                                     "SelCrossReferences"};
  for (int page = 0; page < kPageCount; ++page) {
    auto* sheet = new QWidget(pages_);
    sheet->setObjectName(QLatin1String(kPageNames[page]));
    auto* list = new QListWidget(sheet);
    list->setObjectName(QLatin1String(kListNames[page]));
    auto* layout = new QGridLayout(sheet);
    if (page == kConfiguration) {
      configurationLab_ = label("ConfigurationLab");
      destinationLab_ = label("DestinationLab");
      destination_ = new QListWidget(sheet);
      destination_->setObjectName(QStringLiteral("Destination"));
      layout->addWidget(configurationLab_, 0, 0);
      layout->addWidget(destinationLab_, 0, 1);
      layout->addWidget(list, 1, 0);
      layout->addWidget(destination_, 1, 1);
      configuration_ = list;
    } else {
      layout->addWidget(list, 0, 0);
      checkLists_[page] = list;
    }
    pages_->addTab(sheet, QString());
  }
  commandStatus_ = label("CommandStatus");
  progressBar_ = new QProgressBar(this);
  progressBar_->setObjectName(QStringLiteral("ProgressBar"));
  progressBar_->setRange(0, 100);
  progressBar_->setValue(0);
  cmdUninstall_ = DialogButton(this, "CmdUninstall", QStringLiteral("Uninstall*"));
  cmdGetLogs_ = DialogButton(this, "CmdGetLogs", QStringLiteral("Get Logs*"));
  cmdUpdatePgm_ = DialogButton(this, "CmdUpdatePgm", QStringLiteral("Update Pgm*"));
  cmdInstall_ = DialogButton(this, "CmdInstall", QStringLiteral("Install*"));
  cmdCleanup_ = DialogButton(this, "CmdCleanup", QStringLiteral("Cleanup*"));
  cmdExit_ = DialogButton(this, "CmdExit", QStringLiteral("Exit*"));
  cmdHelp_ = DialogButton(this, "CmdHelp", QStringLiteral("Help*"));

  auto* grid = new QGridLayout(this);
  grid->addWidget(pages_, 0, 0, 1, 7);
  grid->addWidget(commandStatus_, 1, 0, 1, 7);
  grid->addWidget(progressBar_, 2, 0, 1, 7);
  int column = 0;
  for (QPushButton* button :
       {cmdUninstall_, cmdGetLogs_, cmdUpdatePgm_, cmdInstall_, cmdCleanup_, cmdExit_, cmdHelp_}) {
    grid->addWidget(button, 3, column++);
  }

  // Set before the first call on transfer_, so that the loading below already has somewhere to
  // report.
  transfer_.status = [this](const QString& text) { UpdateStatus(text); };
  transfer_.progress = [this](int percent) {
    progressBar_->setValue(percent);
    RefreshWinControl(this, progressBar_);
  };

  {
    TBusyPointer hourglass;
    cmdUpdatePgm_->setEnabled(false);
    // The steps in this block build on each other: the data root comes first, and ApplyTexts must
    // run before LoadModulePages because it hands over the base modules.
    PDADataRoot() = transfer_.LoadPDADataPath();
    transfer_.LoadInstalledModules();
    cmdUpdatePgm_->setEnabled(true);
    configuration_->clear();
    ApplyTexts();
    LoadModulePages();
    configuration_->addItems(SortedLines(transfer_.configuration));
    SetFormDefaults(this);
    LoadDestinations();
    ShowPage(kConfiguration);
    cmdCleanup_->setEnabled(false);
    cmdCleanup_->setVisible(false);
    // LoadDestinations may just have taken a preselected folder as the data root, so both buttons
    // can start enabled even where no root was known before.
    cmdUninstall_->setEnabled(!PDADataRoot().isEmpty());
    cmdInstall_->setEnabled(cmdUninstall_->isEnabled());
    (void)transfer_.CheckDotNet();
  }

  connect(pages_, &QTabWidget::currentChanged, this, [this] { PageControlChange(); });
  // The configuration list is for reading only, so a click leaves nothing selected.
  connect(configuration_, &QListWidget::itemClicked, this, [this] { configuration_->clearSelection(); });
  connect(destination_, &QListWidget::itemClicked, this, [this] { DestinationClick(); });
  connect(cmdInstall_, &QPushButton::clicked, this, &TPDAHotsync::CmdInstallClick);
  connect(cmdUninstall_, &QPushButton::clicked, this, &TPDAHotsync::CmdUninstallClick);
  connect(cmdUpdatePgm_, &QPushButton::clicked, this, &TPDAHotsync::CmdUpdatePgmClick);
  connect(cmdGetLogs_, &QPushButton::clicked, this, &TPDAHotsync::CmdGetLogsClick);
  connect(cmdExit_, &QPushButton::clicked, this, &QWidget::close);
  connect(cmdHelp_, &QPushButton::clicked, this, [] { TB_Help(kHelpPDASync); });
}

// Each GetMessage(0) takes the next line of the form's message, so the order of the calls here is
// the order of the lines in it. Adding, dropping or moving one call shifts every text after it.
void TPDAHotsync::ApplyTexts() {
  setWindowTitle(GetMessage(kFormPDASync));
  pages_->setTabText(kConfiguration, GetMessage(0));
  SetCaptionForLabel(configurationLab_, GetMessage(0), configuration_);
  SetCaptionForLabel(destinationLab_, GetMessage(0), destination_);
  for (int page = kBibles; page < kPageCount; ++page) {
    pages_->setTabText(page, GetMessage(0));
    NameControlAfterCaption(checkLists_[page], pages_->tabText(page));
  }
  // Read into a variable first because C++ does not fix which operand of + is evaluated first;
  // with both calls in one expression the two lines could be swapped.
  const QString base = GetMessage(0);
  transfer_.LoadBaseModules(base + QLatin1Char(' ') + GetMessage(0));
  transfer_.watchdogText = GetMessage(0);
  const auto command = [](QPushButton* button, bool withHint) {
    SetCaptionForButton(button, GetMessage(0));
    if (withHint) button->setToolTip(FmtHint(GetMessage(0)));
  };
  command(cmdInstall_, true);
  command(cmdUninstall_, true);
  command(cmdGetLogs_, true);
  // This button has no hint line. Asking for one would take the caption of the update button as
  // the hint.
  command(cmdCleanup_, false);
  command(cmdUpdatePgm_, true);
  transfer_.copyPrefix = GetMessage(0);
  transfer_.deletePrefix = GetMessage(0);
  transfer_.shortcutPrefix = GetMessage(0);
  transfer_.libraryLine = GetMessage(0);
  ClearExcessMessageLines();
}

// Rows are appended without clearing the lists, so a second call would show each module twice.
// Each item belongs to the list it is created in.
void TPDAHotsync::LoadModulePages() {
  for (const TModuleKind& kind : kModuleKinds) {
    for (const TPDATransfer::TModuleChoice& choice :
         transfer_.LoadSelectedModules(kind.noteType, kind.moduleCode)) {
      auto* item = new QListWidgetItem(choice.title, checkLists_[kind.page]);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(choice.checked ? Qt::Checked : Qt::Unchecked);
    }
  }
}

void TPDAHotsync::LoadDestinations() {
  destination_->clear();
  int selected = -1;
  destination_->addItems(transfer_.LoadTargetDirectories(selected));
  // Taken before DestinationClick can set the root. A folder that was merely preselected therefore
  // leaves the list enabled, and the user can still pick another.
  const bool known = !PDADataRoot().isEmpty();
  destination_->setEnabled(!known);
  destinationLab_->setEnabled(!known);
  if (selected >= 0) {
    destination_->setCurrentRow(selected);
    // setCurrentRow does not emit itemClicked, so the choice is applied by hand.
    if (!known) DestinationClick();
  }
}

void TPDAHotsync::UpdateStatus(const QString& text) {
  commandStatus_->setText(text);
  RefreshWinControl(this, commandStatus_);
  Doevents();
}

// Switches pages with the tab signals blocked, so PageControlChange does not run; a caller that
// needs the configuration rebuilt must call it as well.
void TPDAHotsync::ShowPage(TPage page) {
  const QSignalBlocker blocker(pages_);
  pages_->setCurrentIndex(page);
}

void TPDAHotsync::PageControlChange() {
  TabSheetHighLight(pages_);
  if (pages_->currentIndex() != kConfiguration) return;
  QStringList lines;
  for (TPage page : {kBibles, kCommentaries, kLexicons, kDictionaries, kBooks, kCrossReferences}) {
    for (int row = 0; row < checkLists_[page]->count(); ++row) {
      if (checkLists_[page]->item(row)->checkState() == Qt::Checked)
        lines.append(checkLists_[page]->item(row)->text());
    }
  }
  configuration_->clear();
  configuration_->addItems(SortedLines(lines));
  // CmdInstallClick works from this copy, not from the list on the screen.
  transfer_.configuration = SortedLines(lines);
  pages_->update();
}

void TPDAHotsync::DestinationClick() {
  if (QListWidgetItem* item = destination_->currentItem()) PDADataRoot() = item->text();
  cmdInstall_->setEnabled(true);
  cmdGetLogs_->setEnabled(true);
  cmdUninstall_->setEnabled(true);
}

void TPDAHotsync::FormKeyDown(int& key, int shiftState) {
  if (NextTabPage(pages_, key, shiftState)) {
    // A zeroed key counts as used up and goes no further.
    key = 0;
    return;
  }
  VBFormKeyDown(cmdInstall_, cmdExit_, cmdHelp_, key, shiftState);
}

void TPDAHotsync::CmdInstallClick() {
  ShowPage(kConfiguration);
  // ShowPage does not trigger this, and check marks may have changed since the configuration page
  // was last entered.
  PageControlChange();
  QStringList modules;
  bool bible = false;
  {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    for (const QString& line : transfer_.configuration) {
      // The abbreviation is the text before the first space: "ABC - Some Title" gives "ABC".
      const QString abbreviation = line.section(QLatin1Char(' '), 0, 0);
      modules.append(abbreviation);
      // GetModuleCode refers to the module FindModule has just found, so the order of the two
      // tests matters. The Bibles page offers modules of any code, so the code is tested here
      // rather than the page.
      if (BibleCtl->FindModule(abbreviation) && BibleCtl->GetModuleCode() == mcBible) bible = true;
    }
  }
  cmdInstall_->setEnabled(bible);
  if (!bible) {
    (void)ErrMsgRtn(kErrorPDANoBiblesSelected);
    ShowPage(kBibles);
    return;
  }
  bool updated = false;
  {
    // The block ends the guard before the button is disabled and the dialog closed. Inside it,
    // closeEvent would refuse to close, and the guard's end would undo the disabling.
    const TControlsWait working = Working();
    const TBusyPointer hourglass;
    updated = transfer_.UpdateProgramFiles();
    // Modules are copied only once the program files are in place; otherwise the dialog stays open
    // for another try.
    if (updated) transfer_.InstallModules(modules);
  }
  if (!updated) return;
  cmdInstall_->setEnabled(false);
  UpdateStatus(QString());
  close();
}

void TPDAHotsync::CmdUninstallClick() {
  ShowPage(kConfiguration);
  bool removed = false;
  {
    const TControlsWait working = Working();
    const TBusyPointer hourglass;
    removed = transfer_.Uninstall();
  }
  // Nothing was changed if the handheld program was running, so the dialog stays open and the
  // button usable.
  if (!removed) return;
  UpdateStatus(QString());
  cmdUninstall_->setEnabled(false);
  close();
}

void TPDAHotsync::CmdUpdatePgmClick() {
  bool updated = false;
  {
    const TControlsWait working = Working();
    const TBusyPointer hourglass;
    updated = transfer_.UpdateProgramFiles();
  }
  if (!updated) return;
  UpdateStatus(QString());
  cmdUpdatePgm_->setEnabled(false);
  close();
}

void TPDAHotsync::CmdGetLogsClick() {
  ShowPage(kConfiguration);
  {
    const TControlsWait working = Working();
    const TBusyPointer hourglass;
    transfer_.GetLogs();
  }
  UpdateStatus(QString());
  // The dialog stays open after this command; choosing a destination enables the button again.
  cmdGetLogs_->setEnabled(false);
}

// A command at work on the device lets pending window messages run (the
// status line and the progress bar are repainted as it goes), so a click
// could start a second command over the first, close the dialog under it or
// change the choice it works from. Those controls wait until it has ended,
// each then as it was.
TControlsWait TPDAHotsync::Working() {
  // The caller must keep the result in a named local, since a discarded one would end the wait at
  // once. Disabling pages_ also covers the lists inside it.
  return TControlsWait(working_, {pages_, cmdUninstall_, cmdGetLogs_, cmdUpdatePgm_, cmdInstall_, cmdExit_});
}

void TPDAHotsync::closeEvent(QCloseEvent* event) {
  // Disabling the exit button does not stop the window's own close box, so closing is refused here
  // too.
  if (working_) {
    event->ignore();
    return;
  }
  TForm::closeEvent(event);
}
