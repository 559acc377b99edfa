/*
 * Lets the user pick a supplementary medium, see its description and archives, and install one or
 * all of them. AddSupplementaryMaterial looks for the medium and opens the form, FillControls
 * loads the list from the source folder, and CmdCopyClick passes the chosen rows to InstallItem.
 * The list rows and items_ share their indexes, so both must change together. Leaving goes through
 * CmdExitClick, which waits for the program's own medium and, after an install from the running
 * program, shuts the program down.
 */
#include "install/AddCDForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/Common.h"
#include "core/CommonGui.h"
#include "core/FormDefaults.h"
#include "core/IoLibGui.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "core/VCL_FM.h"
#include "core/WinSys.h"
#include "modules/BibleCtl.h"
#include "modules/BibleFil.h"
#include "modules/Common.h"
#include "modules/DLLInit.h"
#include "modules/DictLib.h"

namespace {

constexpr uint8_t kHelpCopyCDFilestoDisk = 25;

}  // namespace

bool CheckForSupplementaryCD(QString& sourceFolder) {
  // Declining one medium moves on to the next; sourceFolder is left untouched when none is
  // accepted.
  for (const QString& root : FindSupplementaryMedia()) {
    if (QueryMessage(kQuerySupplementaryMaterialDetected, QLatin1Char(' ') + root)) {
      sourceFolder = root;
      return true;
    }
  }
  return false;
}

void AddSupplementaryMaterial(const QString& detail, QWidget* mainWindow) {
  // FillControls makes the source folder current, so the old directory is remembered here and put
  // back after the form.
  const QString current = QDir::currentPath();
  if (mainWindow) ShutDownAllDatabases();
  for (;;) {
    QString source;
    if (CheckForSupplementaryCD(source)) {
      (void)ShowForm(new TAddCD(source, mainWindow, mainWindow));
      QDir::setCurrent(current);
      return;
    }
    // Reached both when no medium was found and when the user declined each one; Yes scans the
    // volumes again.
    if (!QueryMessage(kQueryAddSupplementaryMaterial, detail)) return;
  }
}

TAddCD::TAddCD(const QString& sourceFolder, QWidget* mainWindow, QWidget* parent)
    : TForm(parent), source_(sourceFolder), mainWindow_(mainWindow) {
  setObjectName(QStringLiteral("AddCD"));
  auto* selectionLabel = new TStaticText(QString(), this);
  selectionLabel->setObjectName(QStringLiteral("SelectionLab"));
  selection_ = new QListWidget(this);
  selection_->setObjectName(QStringLiteral("Selection"));
  auto* descriptionLabel = new TStaticText(QString(), this);
  descriptionLabel->setObjectName(QStringLiteral("DescriptionLab"));
  description_ = new QPlainTextEdit(this);
  description_->setObjectName(QStringLiteral("Description"));
  description_->setReadOnly(true);
  copyAll_ = new QCheckBox(this);
  copyAll_->setObjectName(QStringLiteral("CmdCopyAll"));
  status_ = new TStaticText(QString(), this);
  status_->setObjectName(QStringLiteral("Status"));
  copy_ = DialogButton(this, "CmdCopy", QStringLiteral("Copy"));
  exit_ = DialogButton(this, "CmdExit", QStringLiteral("Exit"));
  help_ = DialogButton(this, "CmdHelp", QStringLiteral("Help"));
  browse_ = DialogButton(this, "CmdBrowse", QStringLiteral("Browse..."));
  copy_->setDefault(true);

  auto* grid = new QGridLayout(this);
  grid->addWidget(selectionLabel, 0, 0);
  grid->addWidget(selection_, 1, 0, 4, 1);
  int row = 1;
  for (QPushButton* button : {copy_, exit_, help_, browse_}) grid->addWidget(button, row++, 1);
  grid->addWidget(copyAll_, 5, 0);
  grid->addWidget(descriptionLabel, 6, 0);
  grid->addWidget(description_, 7, 0, 1, 2);
  grid->addWidget(status_, 8, 0, 1, 2);

  // The message is read in sequence: each GetMessage(0) supplies the next caption, so these calls
  // must keep their order, including the one whose result is dropped.
  setWindowTitle(GetMessage(kFormAddSupplementaryCD));
  SetCaptionForLabel(selectionLabel, GetMessage(0), selection_);
  SetCaptionForCheckBox(copyAll_, GetMessage(0));
  SetCaptionForButton(copy_, GetMessage(0));
  (void)GetMessage(0);
  freeLead_ = GetMessage(0);
  SetCaptionForLabel(descriptionLabel, GetMessage(0), description_);
  audioItem_ = GetMessage(0);
  ClearExcessMessageLines();
  copy_->setEnabled(false);
  // The list is filled before the signals are connected, so this first filling cannot enable Copy.
  FillControls();
  SetFormDefaults(this);

  chooseFolder = [this](QString& folder) { return DialogueBrowseDirectories(this, folder); };
  // Picking a row replaces Copy All. setChecked does not emit clicked, so the handler below stays
  // out of it. A current row of -1, as when the list is cleared, is ignored, or Copy would be
  // enabled with nothing chosen.
  connect(selection_, &QListWidget::currentRowChanged, this, [this](int current) {
    if (current < 0) return;
    copyAll_->setChecked(false);
    copy_->setEnabled(true);
  });
  connect(copyAll_, &QCheckBox::clicked, this,
          [this] { copy_->setEnabled(copyAll_->isChecked() || selection_->currentRow() >= 0); });
  connect(copy_, &QPushButton::clicked, this, &TAddCD::CmdCopyClick);
  connect(exit_, &QPushButton::clicked, this, &TAddCD::CmdExitClick);
  connect(help_, &QPushButton::clicked, this, [] { TB_Help(kHelpCopyCDFilestoDisk); });
  connect(browse_, &QPushButton::clicked, this, &TAddCD::CmdBrowseClick);
}

QString TAddCD::DescriptionText() const {
  return description_->toPlainText();
}

// Reloads all that depends on source_; called by the constructor and again after Browse. With an
// empty source it leaves the controls as they are.
void TAddCD::FillControls() {
  if (source_.isEmpty()) return;
  QDir::setCurrent(source_);
  (void)ShowFreeSpace(status_, freeLead_, SDPath);
  QStringList description;
  (void)LoadFromFile(description, MakePath(source_) + SupplementaryMarker());
  description_->setPlainText(description.join(u'\n'));
  items_ = SupplementaryItems(source_);
  if (SupplementaryAudioBible(source_)) {
    // The audio Bible has no first volume and is given a fixed size. It is appended after the
    // archives were sorted, hence the second sort.
    items_.push_back({audioItem_, QString(), kSupplementaryAudioBibleBytes, true});
    std::sort(items_.begin(), items_.end(), [](const TSupplementaryItem& a, const TSupplementaryItem& b) {
      return SysCompareText(a.text, b.text) < 0;
    });
  }
  selection_->clear();
  // Rows are added in the order of items_, which lets InstallItem use a row number as its index.
  for (const TSupplementaryItem& item : items_) selection_->addItem(item.text);
  // Another folder can be chosen only while the present one offers nothing to install.
  browse_->setEnabled(items_.empty());
}

void TAddCD::CmdBrowseClick() {
  QString folder;
  if (!CheckForSupplementaryCD(folder)) {
    // The folder picker is the second resort, after the mounted media. Cancelling it or getting an
    // empty folder keeps the present source and list.
    if (!chooseFolder || !chooseFolder(folder) || folder.isEmpty()) return;
  }
  source_ = MakePath(folder);
  FillControls();
}

// Installs the item of one row and, on success, removes it from both items_ and the list. The row
// must be a valid index. A failed item stays listed, so that it can be tried again.
bool TAddCD::InstallItem(int row) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // A copy is taken, so the item does not depend on its place in items_, from which it may be
  // erased below.
  const TSupplementaryItem item = items_[static_cast<size_t>(row)];
  const bool done = InstallSupplementaryItem(item);
  QApplication::restoreOverrideCursor();
  if (done) {
    if (!item.audioBible) {
      // The module name is the last part of the target folder: SDPath + "ABC/" loses its trailing
      // delimiter and yields "ABC".
      const QString name = QFileInfo(UnMakePath(SupplementaryTarget(item))).fileName();
      NoteAddedModule(name);
      AddWindowTabModule(name, false);
    }
    installed_ = true;
    items_.erase(items_.begin() + row);
    // takeItem hands ownership of the row to the caller, so it must be deleted here.
    delete selection_->takeItem(row);
  }
  return done;
}

void TAddCD::CmdCopyClick() {
  if (copyAll_->isChecked()) {
    // Going from the last row to the first keeps the remaining row numbers valid as rows vanish:
    // with three items the rows are 2, 1, 0. Setting the current row unticks Copy All, which does
    // no harm because the box was read before the loop.
    for (int row = selection_->count() - 1; row >= 0; --row) {
      selection_->setCurrentRow(row);
      // The first failure stops the batch; the form is left all the same, and what was installed
      // before it counts.
      if (!InstallItem(row)) break;
    }
    CmdExitClick();
    return;
  }
  const int row = selection_->currentRow();
  if (row >= 0) (void)InstallItem(row);
  // Nothing stays chosen, so a click on any row (the same one again after a
  // failure too) offers Copy.
  selection_->setCurrentRow(-1);
  // This must follow the removal: taking out the current row can make the list choose a neighbour,
  // whose signal enables Copy again.
  copy_->setEnabled(false);
  if (selection_->count() == 0) CmdExitClick();
}

void TAddCD::WaitForProgramMedium() {
  if (CDPath.isEmpty() || !StrToBool(IniRegistryRead(QStringLiteral("ScanForQelCD")))) return;
  // Newer media are known by their integrity list (a file), older ones by
  // their "Bible" folder.
  const bool listed = BibleCtl && BibleCtl->GetCDDate() > QStringLiteral("1999/10/01");
  const auto back = [listed] {
    return listed ? File_Exists(CDPath + QStringLiteral("filechk.crc"))
                  : Directory_Exists(CDPath + QStringLiteral("Bible"));
  };
  // The user may stop waiting: the program then goes on without the medium.
  while (!back()) {
    if (!QueryMessage(kQueryRestoreLumveraBibleCD)) break;
  }
}

void TAddCD::CmdExitClick() {
  // The flag is set before any waiting or message, so a second call during them returns at once
  // instead of repeating the shutdown.
  if (finished_) return;
  finished_ = true;
  setEnabled(false);
  hide();
  WaitForProgramMedium();
  WriteRegistryFlag(QStringLiteral("RebuildSystemLibrary"), QStringLiteral("1"));
  WriteRegistryFlag(QStringLiteral("RebuildSystemDictionary"), QStringLiteral("1"));
  // Only an install made from the running program ends it. During the start mainWindow_ is null,
  // and the form merely closes.
  if (mainWindow_ && installed_) {
    ReconfigureSharedPath();
    (void)ErrMsgRtn(kWarningAddNewModules);
    ShutDownProgram();
  }
  close();
}

void TAddCD::FormKeyDown(int& key, int shiftState) {
  VBFormKeyDown(copy_, exit_, help_, key, shiftState);
}
