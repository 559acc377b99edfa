/*
 * Runs one dialog for moving notes in either direction, with import_ deciding which controls show
 * and which routine OK calls. The constructor builds the controls, sets their captions, fills the
 * lists and picks a folder. After that, changes of module, mode, folder or range lead to
 * IN_NameClick, which works out what may be used and lets SetVerseListOption have the last word in
 * an export. OK copies the choices into an options record, runs the transfer and, on success,
 * leaves by the same path as Exit. The choices held in static members outlive the dialog.
 */
#include "editor/ImportNotes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/FormDefaults.h"
#include "core/KeyRtns.h"
#include "core/KeyRtnsGui.h"
#include "core/MdiLink.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/VCL_FM.h"
#include "core/WinSys.h"
#include "display/MdiCTL.h"
#include "modules/DLLNotes.h"
#include "modules/DictLib.h"
#include "platform/Seams.h"

namespace {

constexpr uint8_t kHelpExportModule = 44;
constexpr uint8_t kHelpImportModule = 49;
// The folder is looked up under this slot on opening and saved under it on leaving, so both places
// have to use the same number.
constexpr int kDefaultFolderSlot = 2;

// Empty until InstallRangeDialog fills it. IN_NameClick and CmdSetRangeClick test it first, since
// calling an empty std::function throws.
TRangeDialog rangeDialog;
const TSeamDeclaration rangeSeam("ImportNotes.rangeDialog", rangeDialog);

}  // namespace

void InstallRangeDialog(TRangeDialog dialog) {
  rangeDialog = std::move(dialog);
}

// The append and verse list choices are stored when OK runs, the date on leaving and only if it is
// valid. Import and export keep separate append choices.
bool TImportNotes::ImportAppend = true;
bool TImportNotes::ExportAppend = false;
bool TImportNotes::ExportVerseList = false;
QString TImportNotes::FromDate = QStringLiteral("1990/01/01");

// The connections made in BuildControls are live while the rest of the constructor runs, so
// filling IN_Name can already call IN_NameClick. The states set further down override what such
// early calls chose, and the explicit IN_NameClick near the end settles them.
TImportNotes::TImportNotes(bool importMode, QWidget* parent) : TForm(parent), import_(importMode) {
  BuildControls();
  // CreateFormInit and FormShowRtn.
  IN_Sequence->setVisible(import_);
  IN_Sequence->setEnabled(import_);
  In_VerseList->setVisible(!import_);
  In_VerseList->setChecked(!import_ && ExportVerseList);
  IN_Append->setChecked(import_ ? ImportAppend : ExportAppend);
  int selected = -1;
  IN_Name->addItems(ExchangeModuleNames(!import_, selected));
  IN_Name->setCurrentIndex(selected);

  setWindowTitle(GetMessage(import_ ? kFormImportModule : kFormExportModule));
  // The GetMessage(0) calls differ only in their order, so a caption that is added, dropped or
  // moved here has to match the order of the message's lines.
  SetCaptionForLabel(findChild<QLabel*>(QStringLiteral("IN_NameLab")), GetMessage(0), IN_Name);
  SetCaptionForLabel(findChild<QLabel*>(QStringLiteral("IN_DirectoryLab")), GetMessage(0), In_Directory);
  SetCaptionForLabel(IN_Prompt, GetMessage(0), IN_Range);
  SetCaptionForGroupBox(IN_Action, GetMessage(0));
  SetCaptionForCheckBox(IN_Append, GetMessage(0));
  SetCaptionForCheckBox(IN_Sequence, GetMessage(0));
  SetCaptionForButton(CmdSetRange, GetMessage(0));
  SetCaptionForCheckBox(IN_BatchMode, GetMessage(0));
  if (!import_) {
    SetCaptionForCheckBox(In_VerseList, GetMessage(0));
    SetCaptionForLabel(In_FromDateLab, GetMessage(0), In_FromDate);
  }
  ClearExcessMessageLines();
  In_FromDate->setText(FromDate);
  if (import_) {
    (void)NoteTextFlushNoteBufferAndReset();
    In_FromDate->hide();
    In_FromDateLab->hide();
    UnicodeConversion->setText(QStringLiteral("Ansi\u2192Unicode"));
  } else {
    UnicodeConversion->setText(QStringLiteral("Unicode\u2192Ansi"));
  }
  // With an empty module list these stay off, because IN_NameClick returns at once when no module
  // is selected.
  IN_Range->setEnabled(false);
  IN_Prompt->setEnabled(false);
  CmdSetRange->setEnabled(false);
  CmdOK->setEnabled(false);
  SetFormDefaults(this);
  // Taken before the user can browse, which may change the current folder; CmdExitClick puts it
  // back.
  openingFolder_ = QDir::currentPath();
  KeyLoadComboBox(In_Directory, ktIEF, true);
  KeyLoadComboBox(IN_Range, ktIER, true);
  QString folder;
  if (TMdiLink* main = MdiForm()) {
    const auto remembered = main->FDefaultDirectory.find(kDefaultFolderSlot);
    if (remembered != main->FDefaultDirectory.end()) folder = remembered->second;
  }
  if (folder.isEmpty() || !Directory_Exists(folder)) folder = UDPath;
  In_Directory->setEditText(MakePath(folder));
  if (IN_Name->count() > 0) {
    // ExchangeModuleNames gives -1 when no default module is among the names offered; the first
    // name is then taken.
    if (IN_Name->currentIndex() < 0) IN_Name->setCurrentIndex(0);
    if (import_) {
      // An import opens in batch mode only if the module's exchange file lies in the folder,
      // otherwise with one file per note. setChecked does not emit clicked, hence the direct call
      // of IN_NameClick below.
      IN_BatchMode->setChecked(File_Exists(Folder() + NoteExchangeFileName(SelectedModule().abbreviation)));
      UnicodeConversion->setChecked(false);
      UnicodeConversion->setEnabled(false);
    }
    IN_NameClick();
  }
  if (!import_ && !Userlevel(1)) (void)ErrMsgRtn(kWarningCopyright);
}

void TImportNotes::BuildControls() {
  setObjectName(import_ ? QStringLiteral("ImportNotes") : QStringLiteral("ExportNotes"));
  const auto label = [this](const char* name, const QRect& place) {
    auto* text = new TStaticText(QString::fromLatin1(name) + QLatin1Char('*'), this);
    // The constructor finds IN_NameLab and IN_DirectoryLab by object name, as no member holds
    // them.
    text->setObjectName(QLatin1String(name));
    text->setGeometry(place);
    return text;
  };
  const auto combo = [this](const char* name, const QRect& place, bool editable) {
    auto* box = new QComboBox(this);
    box->setObjectName(QLatin1String(name));
    box->setEditable(editable);
    // Enter in the field must not add the typed text to the list; the histories grow only through
    // KeyPush in CmdOKClick.
    if (editable) box->setInsertPolicy(QComboBox::NoInsert);
    box->setGeometry(place);
    return box;
  };
  const auto check = [](QWidget* parent, const char* name, const QRect& place) {
    auto* box = new QCheckBox(QString::fromLatin1(name) + QLatin1Char('*'), parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(place);
    return box;
  };
  label("IN_NameLab", QRect(12, 8, 330, 18));
  IN_Name = combo("IN_Name", QRect(12, 26, 330, 24), false);
  label("IN_DirectoryLab", QRect(12, 56, 330, 18));
  In_Directory = combo("In_Directory", QRect(12, 74, 250, 24), true);
  CmdBrowse = new QPushButton(QStringLiteral("Browse*"), this);
  CmdBrowse->setObjectName(QStringLiteral("CmdBrowse"));
  CmdBrowse->setGeometry(268, 74, 74, 24);
  IN_Prompt = label("IN_Prompt", QRect(12, 104, 330, 18));
  IN_Range = combo("IN_Range", QRect(12, 122, 250, 24), true);
  CmdSetRange = new QPushButton(QStringLiteral("Set Range*"), this);
  CmdSetRange->setObjectName(QStringLiteral("CmdSetRange"));
  CmdSetRange->setGeometry(268, 122, 74, 24);
  IN_Action = new QGroupBox(QStringLiteral("Action*"), this);
  IN_Action->setObjectName(QStringLiteral("IN_Action"));
  IN_Action->setGeometry(12, 152, 330, 136);
  IN_Append = check(IN_Action, "IN_Append", QRect(8, 20, 150, 22));
  IN_Sequence = check(IN_Action, "IN_Sequence", QRect(8, 46, 150, 22));
  IN_BatchMode = check(IN_Action, "IN_BatchMode", QRect(8, 72, 150, 22));
  IN_BatchMode->setChecked(true);
  In_VerseList = check(IN_Action, "In_VerseList", QRect(166, 20, 160, 22));
  UnicodeConversion = check(IN_Action, "UnicodeConversion", QRect(166, 46, 160, 22));
  In_FromDateLab = label("In_FromDateLab", QRect(178, 226, 150, 18));
  // The label is made as a child of the dialog and then moved into the group box, so it needs a
  // new place counted from the box's corner: the box starts at x 12, and 178 in the dialog becomes
  // 166 in the box.
  In_FromDateLab->setParent(IN_Action);
  In_FromDateLab->setGeometry(166, 72, 150, 18);
  In_FromDate = new QLineEdit(IN_Action);
  In_FromDate->setObjectName(QStringLiteral("In_FromDate"));
  In_FromDate->setGeometry(166, 92, 100, 24);
  const TDialogCommands commands = OkExitHelpButtons(this, QRect(354, 26, 95, 25), QPoint(0, 32));
  CmdOK = commands.ok;
  CmdExit = commands.exit;
  CmdHelp = commands.help;
  resize(461, 300);

  // currentIndexChanged and editTextChanged also fire when code sets the value, clicked only on a
  // user's click. Code that sets a check box therefore has to refresh the states itself.
  connect(IN_Name, &QComboBox::currentIndexChanged, this, [this] { IN_NameClick(); });
  connect(IN_BatchMode, &QCheckBox::clicked, this, [this] { IN_NameClick(); });
  connect(IN_Range, &QComboBox::editTextChanged, this, [this] { IN_NameClick(); });
  connect(In_Directory, &QComboBox::editTextChanged, this, [this] { DirectoryChange(); });
  // The range is cleared because the verse list takes its place. The direct call is still needed,
  // since an already empty range sends no change signal.
  connect(In_VerseList, &QCheckBox::clicked, this, [this](bool on) {
    if (on) IN_Range->setEditText(QString());
    SetVerseListOption();
  });
  // Appending and converting exclude each other, and appending wins: ticking it clears the
  // conversion, which can be chosen again only in batch mode with append off.
  connect(IN_Append, &QCheckBox::clicked, this, [this](bool on) {
    if (on) UnicodeConversion->setChecked(false);
    UnicodeConversion->setEnabled(!on && IN_BatchMode->isChecked());
  });
  connect(UnicodeConversion, &QCheckBox::clicked, this, [this] {
    if (IN_Append->isChecked()) UnicodeConversion->setChecked(false);
  });
  connect(CmdBrowse, &QPushButton::clicked, this, [this] {
    QString folder = Folder();
    if (DialogueSelectDirectory(this, folder)) In_Directory->setEditText(MakePath(folder));
  });
  connect(CmdSetRange, &QPushButton::clicked, this, [this] { CmdSetRangeClick(); });
  connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOKClick(); });
  connect(CmdExit, &QPushButton::clicked, this, [this] { CmdExitClick(); });
  connect(CmdHelp, &QPushButton::clicked, this,
          [this] { TB_Help(import_ ? kHelpImportModule : kHelpExportModule); });
}

QString TImportNotes::Folder() const {
  return MakePath(In_Directory->currentText().trimmed());
}

// The first word of the listed title serves as the module's abbreviation. The catalogue is asked
// afresh on each call, so nothing here can go stale.
TNoteExchangeModule TImportNotes::SelectedModule() const {
  return NoteExchangeModule(Token(IN_Name->currentText(), 1));
}

// A path still being typed mostly names no folder; the states are then left as they were until it
// does.
void TImportNotes::DirectoryChange() {
  if (Directory_Exists(In_Directory->currentText().trimmed())) IN_NameClick();
}

// Settles which controls apply. A batch import takes the whole exchange file, so it needs that
// file and no range; a batch export and both single-note modes need a range before OK is offered.
// SetVerseListOption comes last because a verse list can replace the range and must be able to
// override the states set here.
void TImportNotes::IN_NameClick() {
  if (IN_Name->currentIndex() < 0) return;
  const TNoteExchangeModule module = SelectedModule();
  const bool batch = IN_BatchMode->isChecked();
  const bool ranged = !(batch && import_);
  const bool rangeEntered = !IN_Range->currentText().trimmed().isEmpty();
  if (batch) {
    CmdOK->setEnabled(import_ ? File_Exists(Folder() + NoteExchangeFileName(module.abbreviation))
                              : rangeEntered);
    if (IN_Append->isChecked()) UnicodeConversion->setChecked(false);
    UnicodeConversion->setEnabled(!IN_Append->isChecked());
  } else {
    CmdOK->setEnabled(rangeEntered);
    UnicodeConversion->setChecked(false);
    UnicodeConversion->setEnabled(false);
  }
  // A range of verses is chosen for a note set that follows the standard
  // Bible's verses, where a range applies.
  CmdSetRange->setEnabled(rangeDialog && ranged && module.noteType == NTS && !module.nonStandardBible);
  IN_Range->setEnabled(ranged);
  IN_Prompt->setEnabled(ranged);
  IN_Sequence->setEnabled(!ranged);
  // A batch import gets the sequence check by default, and each refresh ticks it again. CmdOKClick
  // copies the box into its options before the first status text causes such a refresh.
  if (!ranged) IN_Sequence->setChecked(true);
  SetVerseListOption();
}

// The guard repeats the button's state for callers that bypass the button. The dialog works on a
// copy of the range, so a cancelled choice leaves the field alone.
void TImportNotes::CmdSetRangeClick() {
  if (!rangeDialog || !CmdSetRange->isEnabled()) return;
  QString range = IN_Range->currentText().trimmed();
  hide();
  const bool chosen = rangeDialog(this, range, DefaultVersion);
  show();
  if (chosen) IN_Range->setEditText(range);
  IN_Range->setFocus();
}

void TImportNotes::SetVerseListOption() {
  if (import_) return;
  const TNoteExchangeModule module = SelectedModule();
  // The first element of UserVerseList is the number of verses that follow it; the list is offered
  // only for NTS modules and when that number is above zero.
  const bool offered = module.noteType == NTS && !UserVerseList.empty() && UserVerseList[0] > 0;
  In_VerseList->setEnabled(offered);
  // For other module types the disabled box shows the remembered choice, so that CmdOKClick stores
  // the same value back.
  if (!offered && module.noteType != NTS) In_VerseList->setChecked(ExportVerseList);
  if (offered && In_VerseList->isChecked()) {
    CmdOK->setEnabled(true);
    CmdSetRange->setEnabled(false);
    IN_Range->setEnabled(false);
    IN_Prompt->setEnabled(false);
  } else {
    IN_Range->setEnabled(true);
    IN_Prompt->setEnabled(true);
  }
}

void TImportNotes::CmdOKClick() {
  if (IN_Name->currentIndex() < 0) {
    CmdOK->setEnabled(false);
    return;
  }
  (import_ ? ImportAppend : ExportAppend) = IN_Append->isChecked();
  // Read before the transfer starts, because the status texts are written into the same field.
  const QString range = IN_Range->currentText().trimmed();
  const TNoteExchangeModule module = SelectedModule();
  const QString folder = Folder();
  KeyPush(In_Directory->currentText().trimmed(), ktIEF);
  if (!range.isEmpty()) KeyPush(range, ktIER);
  // The transfer runs on the GUI thread without returning to the event loop, so the field has to
  // be repainted at once to show progress.
  const auto status = [this](const QString& text) {
    IN_Range->setEditText(text);
    IN_Range->repaint();
  };
  bool error = false;
  if (!IN_BatchMode->isChecked()) {
    const int moved = ImportExportSingleNotes(module, folder, range, import_, IN_Append->isChecked(), status);
    if (moved == 0)
      (void)ErrMsgRtn(import_ ? kWarningNoItemsImported : kWarningNoItemsExported,
                      import_ ? folder : module.abbreviation);
    // A negative result means the routine stopped on an error and has given its own message; only
    // 0 is reported here.
    error = moved <= 0;
  } else if (import_) {
    TBatchImportOptions options;
    options.append = IN_Append->isChecked();
    options.sequenceCheck = IN_Sequence->isChecked();
    options.ansiToUnicode = UnicodeConversion->isChecked();
    int count = 0;
    error = ImportNoteExchangeFile(module, folder, options, status, &count) != TBatchImportResult::Imported;
    if (!error && count == 0) {
      (void)ErrMsgRtn(kWarningNoItemsImported, NoteExchangeFileName(module.abbreviation));
      error = true;
    }
  } else {
    ExportVerseList = In_VerseList->isChecked();
    TBatchExportOptions options;
    options.append = IN_Append->isChecked();
    options.unicodeToAnsi = UnicodeConversion->isChecked();
    // The box can be ticked while disabled, so both states have to hold before the list replaces
    // the range.
    options.verseList = In_VerseList->isEnabled() && In_VerseList->isChecked();
    options.fromDate = In_FromDate->text().trimmed();
    const int written = ExportNoteExchangeFile(module, folder, range, options, status);
    if (written == 0) (void)ErrMsgRtn(kWarningNoItemsExported, module.abbreviation);
    error = written <= 0;
  }
  if (import_) {
    // Done even after an error, since an import that stopped midway may already have written
    // notes.
    BuildSystemDictionaryAndLibraryForModule(module.abbreviation);
    if (IsNoteHightlightModule(module.noteType, module.notePtr)) importedHighlightModule_ = true;
  }
  // Notes an import could not write were told of; they stay in the buffer
  // for the next flush rather than being told of twice here.
  if (!error) (void)NoteTextFlushNoteBufferAndReset();
  // Status texts refresh the states and may have turned OK on again. On an error, emptying the
  // range refreshes them once more: a batch import whose file is still there gets OK back, while a
  // range export has to be given a range first.
  CmdOK->setEnabled(false);
  if (error) {
    IN_Range->setEditText(QString());
    return;
  }
  CmdExitClick();
}

// OK and Exit both end here, and both close with accept(), so the dialog's result does not tell
// whether notes were moved. An invalid date is dropped and the earlier one kept.
void TImportNotes::CmdExitClick() {
  if (IsValidFromDate(In_FromDate->text().trimmed())) FromDate = In_FromDate->text().trimmed();
  SaveDefaultDirectory(In_Directory->currentText().trimmed(), kDefaultFolderSlot);
  QDir::setCurrent(openingFolder_);
  if (TMdiLink* main = MdiForm()) main->StatusUpDt();
  if (importedHighlightModule_) MdiRefresh(0);
  accept();
}

void TImportNotes::FormKeyDown(int& key, int shiftState) {
  VBFormKeyDown(CmdOK, CmdExit, CmdHelp, key, shiftState);
}
