/*
 * Lets the user pick one module and turns the choices into a TBackupRun for RunBackup. The
 * constructor makes the controls, reads their texts from one message, restores the remembered
 * settings and only then connects the signals. Picking a row or changing the folder leads to
 * DirectoryChange, which settles whether OK is enabled. CmdOKClick gathers the controls into a
 * run, disables part of the dialog, makes the backup within the same call and tells the outcome.
 * Closing stores the folder and format for the next dialog.
 */
#include "install/BackupForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/Common.h"
#include "core/FormDefaults.h"
#include "core/IoLib.h"
#include "core/IoLibGui.h"
#include "core/KeyRtns.h"
#include "core/KeyRtnsGui.h"
#include "core/MdiLink.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/VCL_FM.h"
#include "core/WinSys.h"
#include "install/Backup.h"
#include "modules/BibleCtl.h"
#include "study/Setrange.h"

namespace {

constexpr uint8_t kHelpBackup = 9;
// Number of the folder history: the constructor loads this list into the folder box, and
// CmdOKClick pushes the folder of a run onto it.
constexpr uint8_t kFolderHistory = 21;

// Kept for the rest of the program run.
bool showTextModulesOnly = false;
TBackupFormat rememberedFormat = bfCompressOff;

}  // namespace

TBackup::TBackup(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("Backup"));
  const auto label = [this](const char* name) {
    auto* text = new TStaticText(QString(), this);
    text->setObjectName(QLatin1String(name));
    return text;
  };
  const auto button = [this](const char* name, const char* caption) {
    return DialogButton(this, name, QLatin1String(caption));
  };
  auto* notesTitle = label("NotesTitle");
  noteNames_ = new QListWidget(this);
  noteNames_->setObjectName(QStringLiteral("NoteNames"));
  directoryLabel_ = label("BK_DirectoryLab");
  directory_ = new QComboBox(this);
  directory_->setObjectName(QStringLiteral("BK_Directory"));
  directory_->setEditable(true);
  rangeTitle_ = label("RangeTitle");
  rangeText_ = new QLineEdit(this);
  rangeText_->setObjectName(QStringLiteral("RangeText"));
  auto* formats = new QGroupBox(this);
  formats->setObjectName(QStringLiteral("CompressTitle"));
  // Radio buttons sharing a parent exclude one another in Qt, so the group box has to be the
  // parent of all three. Their starred captions, and that of textOnly_, are replaced by message
  // lines further down.
  compressOff_ = new QRadioButton(QStringLiteral("Compress Off*"), formats);
  compressOff_->setObjectName(QStringLiteral("Compressoff"));
  compressOn_ = new QRadioButton(QStringLiteral("Compress On*"), formats);
  compressOn_->setObjectName(QStringLiteral("CompressOK"));
  internet_ = new QRadioButton(QStringLiteral("Internet Format*"), formats);
  internet_->setObjectName(QStringLiteral("InternetFormat"));
  auto* formatLayout = new QVBoxLayout(formats);
  for (QRadioButton* format : {compressOff_, compressOn_, internet_}) formatLayout->addWidget(format);
  textOnly_ = new QCheckBox(QStringLiteral("Show Text Modules Only*"), this);
  textOnly_->setObjectName(QStringLiteral("ShowTextModules"));
  cmdOk_ = button("CmdOK", "OK*");
  cmdOk_->setDefault(true);
  cmdExit_ = button("CmdExit", "Exit*");
  cmdHelp_ = button("CmdHelp", "Help*");
  cmdBrowse_ = button("CmdBrowse", "Browse*");
  cmdSetRange_ = button("CmdSetRange", "Set Range");

  auto* grid = new QGridLayout(this);
  grid->addWidget(notesTitle, 0, 0);
  grid->addWidget(noteNames_, 1, 0, 6, 2);
  grid->addWidget(textOnly_, 7, 0, 1, 2);
  grid->addWidget(directoryLabel_, 8, 0);
  grid->addWidget(directory_, 9, 0);
  grid->addWidget(cmdBrowse_, 9, 1);
  grid->addWidget(rangeTitle_, 10, 0);
  grid->addWidget(rangeText_, 11, 0);
  grid->addWidget(cmdSetRange_, 11, 1);
  grid->addWidget(formats, 1, 2, 3, 1);
  grid->addWidget(cmdOk_, 4, 2);
  grid->addWidget(cmdExit_, 5, 2);
  grid->addWidget(cmdHelp_, 6, 2);
  SetTabOrder({noteNames_, textOnly_, directory_, cmdBrowse_, rangeText_, cmdSetRange_});

  // Captions: the form's message, line by line in the controls' order.
  setWindowTitle(GetMessage(kFormBackupModule));
  // Each GetMessage(0) takes the next line of the message begun by kFormBackupModule, so adding,
  // dropping or swapping a call gives later controls the wrong text. Compress Off comes before
  // Compress On, and Internet Format only after Set Range.
  SetCaptionForLabel(notesTitle, GetMessage(0), noteNames_);
  SetCaptionForLabel(directoryLabel_, GetMessage(0), directory_);
  SetCaptionForLabel(rangeTitle_, GetMessage(0), rangeText_);
  formats->setTitle(GetMessage(0));
  SetCaptionForButton(compressOff_, GetMessage(0));
  SetCaptionForButton(compressOn_, GetMessage(0));
  SetCaptionForButton(cmdSetRange_, GetMessage(0));
  SetCaptionForButton(internet_, GetMessage(0));
  SetCaptionForCheckBox(textOnly_, GetMessage(0));
  // The spelling folders' list texts, system then user dictionary.
  spellingEntries_ = {GetMessage(0), GetMessage(0)};
  writtenText_ = GetMessage(0);
  givenUpText_ = GetMessage(0);
  startFolderText_ = GetMessage(0);
  ClearExcessMessageLines();

  for (QWidget* control : {static_cast<QWidget*>(cmdSetRange_), static_cast<QWidget*>(rangeTitle_),
                           static_cast<QWidget*>(rangeText_)}) {
    control->setEnabled(false);
  }
  // Set before its signal is connected, so the list is built once, by the BuildList below. That
  // call needs the state of this box and spellingEntries_, both ready by now.
  textOnly_->setChecked(showTextModulesOnly);
  BuildList();
  (rememberedFormat == bfInternet ? internet_ : compressOff_)->setChecked(true);
  compressOn_->setEnabled(Userlevel(1));
  cmdOk_->setEnabled(false);
  SetFormDefaults(this);
  KeyLoadComboBox(directory_, kFolderHistory, true);
  directory_->setCurrentText(BackupDefaultFolder());

  connect(noteNames_, &QListWidget::itemSelectionChanged, this, &TBackup::NoteNamesClick);
  connect(textOnly_, &QCheckBox::toggled, this, [this](bool on) {
    showTextModulesOnly = on;
    BuildList();
  });
  connect(directory_, &QComboBox::editTextChanged, this, &TBackup::DirectoryChange);
  connect(cmdBrowse_, &QPushButton::clicked, this, &TBackup::CmdBrowseClick);
  connect(cmdSetRange_, &QPushButton::clicked, this, &TBackup::CmdSetRangeClick);
  connect(cmdOk_, &QPushButton::clicked, this, &TBackup::CmdOKClick);
  connect(cmdExit_, &QPushButton::clicked, this, &QWidget::close);
  connect(cmdHelp_, &QPushButton::clicked, this, [] { TB_Help(kHelpBackup); });
}

// Refills the list for the present state of the check box. No row is selected afterwards, so OK
// goes off until the user picks one.
void TBackup::BuildList() {
  noteNames_->clear();
  noteNames_->addItems(BackupSelectModules(textOnly_->isChecked(), Userlevel(1), spellingEntries_));
  noteNames_->clearSelection();
  cmdOk_->setEnabled(false);
}

void TBackup::NoteNamesClick() {
  const QListWidgetItem* item = noteNames_->currentItem();
  // A row can stay current after clearSelection, as when a run starts, so it must also be selected
  // to count.
  if (item == nullptr || !item->isSelected()) return;
  const bool range = BackupTakesRange(item->text());
  rangeTitle_->setEnabled(range);
  rangeText_->setEnabled(range);
  cmdSetRange_->setEnabled(false);
  if (range && BibleCtl) {
    // FindModule moves the catalogue to the module, and GetModuleNoteType then answers for it. The
    // list text "KJV - King James Version" is looked up as "KJV". Set Range is offered for NTS
    // modules only; for the others that take a range it has to be typed.
    ScopedCatalogueCursor cursor(BibleCtl.get());
    if (BibleCtl->FindModule(item->text().section(u' ', 0, 0)))
      cmdSetRange_->setEnabled(BibleCtl->GetModuleNoteType() == NTS);
  }
  cmdOk_->setEnabled(true);
  // Has the last word on OK: if the folder does not exist, the line above is undone at once.
  DirectoryChange();
}

// OK stays only while the typed folder exists.
void TBackup::DirectoryChange() {
  const QListWidgetItem* item = noteNames_->currentItem();
  cmdOk_->setEnabled(item != nullptr && item->isSelected() && Directory_Exists(directory_->currentText()));
}

void TBackup::CmdBrowseClick() {
  QString folder = directory_->currentText();
  if (DialogueBrowseDirectories(this, folder)) directory_->setCurrentText(folder);
  // A changed text has already been signalled by setCurrentText; this call also covers an
  // unchanged one, whose folder may have been made or removed meanwhile.
  DirectoryChange();
}

void TBackup::CmdSetRangeClick() {
  // Out of sight while the ranges are chosen. QDialog's own hide would end
  // this dialog's modal run, and it would be gone when the ranges close.
  QWidget::setVisible(false);
  QString range = rangeText_->text();
  // The range dialog fills range and answer through references, so both must outlive ShowForm and
  // are read only after it. While answer stays false, the typed range is kept.
  bool answer = false;
  auto* ranges = new TSetRanges(this);
  ranges->FormInit(range, BibleCtl ? BibleCtl->GetModuleDefault(VSN) : 0, answer);
  (void)ShowForm(ranges);
  QWidget::setVisible(true);
  activateWindow();
  if (answer) rangeText_->setText(range);
}

// OK is switched off in both directions: after a run nothing is selected, and NoteNamesClick
// enables it again with the next pick.
void TBackup::SetRunning(bool running) {
  for (QWidget* control : {static_cast<QWidget*>(directoryLabel_), static_cast<QWidget*>(directory_),
                           static_cast<QWidget*>(cmdBrowse_), static_cast<QWidget*>(noteNames_)}) {
    control->setEnabled(!running);
  }
  cmdOk_->setEnabled(false);
}

void TBackup::CmdOKClick() {
  const QListWidgetItem* item = noteNames_->currentItem();
  if (item == nullptr || !cmdOk_->isEnabled()) return;
  TBackupRun run;
  run.item = item->text();
  // Read now, because the progress callback soon overwrites the range box with file names.
  run.range = rangeText_->text().trimmed();
  run.targetFolder = MakePath(directory_->currentText().trimmed());
  run.format = internet_->isChecked() ? bfInternet : compressOn_->isChecked() ? bfCompressOn : bfCompressOff;
  if (IsInstalledFromAtStart(run.targetFolder)) {
    MessageBox(
        QString(startFolderText_).replace(QLatin1String("%1"), QDir::toNativeSeparators(run.targetFolder)),
        mtWarning, 0, windowTitle());
    return;
  }
  bool gaveUp = false;
  // Records the refusal, since RunBackup returns false for a reported failure as well. Capturing
  // by reference holds because run is used only within this call.
  run.blankDisk = [&gaveUp] {
    gaveUp = !QueryMessage(kQueryInsertBlankDisk);
    return !gaveUp;
  };
  // The range box shows the file being stored while the run goes on.
  run.progress = [this](const QString& file) {
    rangeText_->setText(file);
    // Paints at once, because RunBackup works in this thread and an ordinary update would wait for
    // the event loop.
    rangeText_->repaint();
  };
  // The controls disabled for the run hand the focus on (to the format
  // buttons, where the arrow keys would change the format): it goes back to
  // where the reader left it, or to the module list.
  QPointer<QWidget> focused = focusWidget();
  SetRunning(true);
  // Leads to NoteNamesClick, which returns early as nothing is selected any more. The item's text
  // is already copied into run.
  noteNames_->clearSelection();
  KeyPush(run.targetFolder, kFolderHistory);
  QStringList volumes;
  const bool written = RunBackup(run, &volumes);
  rangeText_->clear();
  SetRunning(false);
  (focused && focused->isEnabled() ? focused.data() : noteNames_)->setFocus();
  // A failure has been reported; a backup written is told with its files,
  // and one the user gave up is told as not made.
  if (!written && gaveUp) {
    MessageBox(givenUpText_, mtWarning, 0, windowTitle());
  } else if (written && !volumes.isEmpty()) {
    QStringList shown;
    for (const QString& volume : volumes) shown << QDir::toNativeSeparators(volume);
    MessageBox(QString(writtenText_).replace(QLatin1String("%1"), shown.join(QStringLiteral(", "))),
               mtInformation, 0, windowTitle());
  }
}

// Exit comes through here too, being connected to close. An empty folder box leaves the stored
// folder as it was.
void TBackup::closeEvent(QCloseEvent* event) {
  const QString folder = directory_->currentText().trimmed();
  if (!folder.isEmpty()) SaveDefaultDirectory(MakePath(folder), kBackupFolderSlot);
  rememberedFormat = internet_->isChecked()     ? bfInternet
                     : compressOn_->isChecked() ? bfCompressOn
                                                : bfCompressOff;
  TForm::closeEvent(event);
}
