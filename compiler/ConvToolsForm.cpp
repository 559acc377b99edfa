/*
 * Puts the conversion tools behind one dialog: a list of entries, boxes for input, output and
 * parameters, and a run of the System Tools form for the chosen entry. ToolsClick sets up the
 * boxes for an entry, CmdOKClick splits the input into pairs, and ExecCommand runs the tool once
 * for each pair. The boxes themselves carry the values of a run: CmdOKClick writes each pair into
 * them and ExecCommand reads it back. The decisions by entry number come from ConvTools, and log
 * lines of HTML runs gather in htmlLog_ until the loop is over.
 */
#include "compiler/ConvToolsForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>

#include "compiler/ConvTools.h"
#include "compiler/SystemToolsForm.h"
#include "core/Common.h"
#include "core/FormDefaults.h"
#include "core/IoLibGui.h"
#include "core/KeyRtns.h"
#include "core/KeyRtnsGui.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/StrngLst.h"
#include "core/VB.h"
#include "core/VCL_FM.h"
#include "core/WinSys.h"
#include "display/MdiCTL.h"
#include "modules/BibleCtl.h"

namespace {

constexpr uint8_t kHelpConversionTools = 24;
constexpr uint8_t kInputHistory = 9;
constexpr uint8_t kOutputHistory = 10;
constexpr uint8_t kParmsHistory = 11;
constexpr uint8_t kPlainTextFile = 15;  // the editor opens a file, not a note
constexpr int kDefaultFolderSlot = 0;

// An empty showFile means there is nothing to show. The file opens as plain text unless
// attachModule names a catalogue entry; if the search fails, the plain text type and module -1
// remain.
void ShowInEditor(QWidget* caller, const TConversionOutcome& outcome) {
  if (outcome.showFile.isEmpty()) return;
  uint8_t noteType = kPlainTextFile;
  int32_t module = -1;
  if (!outcome.attachModule.isEmpty() && BibleCtl) {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    if (BibleCtl->FindModule(outcome.attachModule)) {
      noteType = BibleCtl->GetModuleNoteType();
      module = BibleCtl->GetModuleNotePtr();
    }
  }
  (void)TB_Edit(caller, 1, noteType, module, -1, outcome.showFile, QString(), -1, -1, 0);
  // The deletion has to follow TB_Edit, which needs the file to load it.
  if (outcome.deleteShown) DeleteShownFile(outcome.showFile);
}

}  // namespace

TConversionTools::TConversionTools(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("ConversionTools"));
  // Each label is appended to labels_ as it is made, and EnableBox finds labels by that position:
  // 0 tools, 1 input, 2 output, 3 parameters. The four calls below must keep this order.
  const auto label = [this](const char* name) {
    auto* text = new TStaticText(QString(), this);
    text->setObjectName(QLatin1String(name));
    labels_ << text;
    return text;
  };
  const auto box = [this](const char* name) {
    auto* combo = new QComboBox(this);
    combo->setObjectName(QLatin1String(name));
    // Editable, so that a path or a file pattern can be typed as well as picked.
    combo->setEditable(true);
    combo->setMinimumWidth(360);
    return combo;
  };
  tools_ = new QListWidget(this);
  tools_->setObjectName(QStringLiteral("Tools"));
  TStaticText* toolsLab = label("ToolsLab");
  TStaticText* inputLab = label("InputFileLab");
  TStaticText* outputLab = label("OutFileLab");
  TStaticText* parmsLab = label("ParmsLab");
  inputFile_ = box("InputFile");
  outputFile_ = box("OutputFile");
  parms_ = box("Parms");
  cmdBrowseInput_ = DialogButton(this, "CmdBrowseInput", QStringLiteral("Browse"));
  cmdBrowseOutput_ = DialogButton(this, "CmdBrowseOutput", QStringLiteral("Browse"));
  cmdOk_ = DialogButton(this, "CmdOK", QStringLiteral("OK*"));
  cmdOk_->setDefault(true);
  cmdExit_ = DialogButton(this, "CmdExit", QStringLiteral("Exit*"));
  cmdHelp_ = DialogButton(this, "CmdHelp", QStringLiteral("Help*"));

  auto* grid = new QGridLayout(this);
  grid->addWidget(toolsLab, 0, 0);
  grid->addWidget(tools_, 1, 0, 1, 2);
  grid->addWidget(inputLab, 2, 0);
  grid->addWidget(inputFile_, 3, 0);
  grid->addWidget(cmdBrowseInput_, 3, 1);
  grid->addWidget(outputLab, 4, 0);
  grid->addWidget(outputFile_, 5, 0);
  grid->addWidget(cmdBrowseOutput_, 5, 1);
  grid->addWidget(parmsLab, 6, 0);
  grid->addWidget(parms_, 7, 0);
  auto* buttons = new QGridLayout;
  int column = 0;
  for (QPushButton* button : {cmdOk_, cmdExit_, cmdHelp_}) buttons->addWidget(button, 0, column++);
  grid->addLayout(buttons, 8, 0, 1, 2);

  // The caption and the four labels are the lines of one message.
  setWindowTitle(GetMessage(kFormConversionTools));
  // Each GetMessage(0) takes the next line of the message begun by the window title, so these
  // calls cannot be reordered without exchanging captions.
  SetCaptionForLabel(toolsLab, GetMessage(0), tools_);
  SetCaptionForLabel(inputLab, GetMessage(0), inputFile_);
  SetCaptionForLabel(outputLab, GetMessage(0), outputFile_);
  SetCaptionForLabel(parmsLab, GetMessage(0), parms_);
  ClearExcessMessageLines();

  SetDefaultDirectory(kDefaultFolderSlot);
  tools_->addItems(ConversionToolLines());
  cmdOk_->setEnabled(false);
  cmdBrowseInput_->setEnabled(false);
  cmdBrowseOutput_->setEnabled(false);
  for (QComboBox* combo : {inputFile_, outputFile_, parms_}) EnableBox(combo, false);
  SetFormDefaults(this);
  // Both Browse buttons have the standard caption and show together for a
  // tool that reads one file and writes another: the output file's takes a
  // letter still free among the dialog's keys.
  THotKeys taken;
  // Collects the keys already in use before one is chosen. The output Browse button is left out,
  // or its own present letter would count as taken.
  for (const QAbstractButton* button : findChildren<QAbstractButton*>()) {
    if (button != cmdBrowseOutput_) (void)AddHotKey(taken, button->text(), nullptr);
  }
  for (const TStaticText* label : findChildren<TStaticText*>()) {
    // A label without a buddy has no box to jump to, so its text claims no key.
    if (label->buddy() != nullptr) (void)AddHotKey(taken, label->text(), nullptr);
  }
  // The old key mark is removed first, so that AddHotKey starts from the bare caption.
  cmdBrowseOutput_->setText(AddHotKey(taken, DeleteShortCutKey(cmdBrowseOutput_->text()), nullptr));

  connect(tools_, &QListWidget::currentRowChanged, this, &TConversionTools::ToolsClick);
  // The activated signal comes from a choice by the user, not from setCurrentIndex in code. This
  // is what turns OK on again for the index entry, where ToolsClick switches it off.
  connect(inputFile_, &QComboBox::activated, this, [this] { cmdOk_->setEnabled(true); });
  connect(cmdBrowseInput_, &QPushButton::clicked, this, &TConversionTools::CmdBrowseInputClick);
  connect(cmdBrowseOutput_, &QPushButton::clicked, this, &TConversionTools::CmdBrowseOutputClick);
  connect(cmdOk_, &QPushButton::clicked, this, &TConversionTools::CmdOKClick);
  connect(cmdExit_, &QPushButton::clicked, this, &QDialog::reject);
  connect(cmdHelp_, &QPushButton::clicked, this, [] { TB_Help(kHelpConversionTools); });
}

// Greys the label together with its box. Any combo other than input and output is taken to be the
// parameters box.
void TConversionTools::EnableBox(QComboBox* combo, bool on) {
  combo->setEnabled(on);
  const int index = combo == inputFile_ ? 1 : combo == outputFile_ ? 2 : 3;
  labels_.at(index)->setEnabled(on);
}

int TConversionTools::ToolList() const {
  return tools_->currentRow();
}

// First puts everything into one common state: input and output on, parameters and both Browse
// buttons off, all boxes empty. The switch then states only the differences, so nothing from the
// entry shown before can linger.
void TConversionTools::ToolsClick() {
  const int entry = ToolList();
  // The row is -1 when nothing is current in the list.
  if (entry < 0) return;
  cmdOk_->setEnabled(true);
  EnableBox(inputFile_, true);
  EnableBox(outputFile_, true);
  EnableBox(parms_, false);
  cmdBrowseInput_->setEnabled(false);
  cmdBrowseOutput_->setEnabled(false);
  for (QComboBox* combo : {inputFile_, outputFile_, parms_}) combo->clear();

  const TConversionChoices choices = ConversionChoices(entry);
  inputFile_->addItems(choices.input);
  outputFile_->addItems(choices.output);
  // The modules are offered, not chosen: a box that took its first item
  // would have OK rewrite a note set the user never picked. The summary's
  // fixed folders are the exception.
  if (entry != kCdSummary) {
    inputFile_->setCurrentIndex(-1);
    outputFile_->setCurrentIndex(-1);
  }
  bool inputHistory = false;
  bool outputHistory = false;
  switch (entry) {
    case kConvertHtml:
      inputHistory = true;
      EnableBox(outputFile_, false);
      cmdBrowseInput_->setEnabled(true);
      break;
    case kConvertBibleText:
      EnableBox(parms_, true);
      // Offered, not chosen: book files read as DOS text lose every
      // character beyond ASCII unless the author asks for that reading.
      parms_->addItem(QStringLiteral("DOS Ascii->Unicode"));
      parms_->setCurrentIndex(-1);
      cmdBrowseInput_->setEnabled(true);
      break;
    case 2:
      outputHistory = true;
      cmdBrowseOutput_->setEnabled(true);
      break;
    case 6:
      inputHistory = outputHistory = true;
      cmdBrowseInput_->setEnabled(true);
      cmdBrowseOutput_->setEnabled(true);
      break;
    case kCdSummary:
      EnableBox(inputFile_, false);
      EnableBox(outputFile_, false);
      break;
    case 8:
      outputHistory = true;
      cmdBrowseOutput_->setEnabled(true);
      break;
    case kCreateStrongsNoteSet:
      inputHistory = true;
      EnableBox(parms_, true);
      break;
    case 14:
      EnableBox(outputFile_, false);
      EnableBox(parms_, true);
      break;
    case kPrepareMessageFile:
      inputHistory = true;
      EnableBox(outputFile_, false);
      cmdBrowseInput_->setEnabled(true);
      // Changes the current folder of the whole process, not just of this dialog; the folder and
      // save dialogs below start from it as well.
      QDir::setCurrent(UDPath);
      break;
    default:  // 3, 4, 5, 9 to 12: a note set, nothing written elsewhere
      EnableBox(outputFile_, false);
      break;
  }
  // Histories are loaded after the switch, because the last test depends on whether the switch
  // enabled the parameters box.
  if (inputHistory) KeyLoadComboBox(inputFile_, kInputHistory, false);
  if (outputHistory) KeyLoadComboBox(outputFile_, kOutputHistory, false);
  if (parms_->isEnabled()) KeyLoadComboBox(parms_, kParmsHistory, false);
  // Index entries need the note set picked first.
  if (entry == kIndexEntriesFromList) {
    inputFile_->setCurrentIndex(-1);
    cmdOk_->setEnabled(false);
  }
}

void TConversionTools::CmdBrowseInputClick() {
  const int entry = ToolList();
  // This entry reads a folder of book files, so a folder is asked for; the others ask for one
  // existing file. Cancelling either dialog leaves the box as it was.
  if (entry == kConvertBibleText) {
    QString folder = QDir::currentPath();
    if (DialogueBrowseDirectories(this, folder)) inputFile_->setCurrentText(folder);
    return;
  }
  QString file;
  // The dialog opens where the path now in the box points, except for the message file, which is
  // looked for in the user data folder.
  QString folder = QFileInfo(inputFile_->currentText()).path();
  QString filter;
  if (entry == kPrepareMessageFile) {
    folder = UDPath;
    filter = QStringLiteral("Message Files (Messages.*)|Messages.*");
  } else if (entry == kConvertHtml) {
    filter = QStringLiteral("HTML/XML files|*.htm;*.html;*.xml;*.sgm;*.lgm");
  }
  if (DialogueOpen(this, QString(), filter, folder, QString(), ooFileMustExist, file))
    inputFile_->setCurrentText(file);
}

void TConversionTools::CmdBrowseOutputClick() {
  // Entry 8 takes a folder as its output, while the other entries that enable this button name a
  // single file.
  if (ToolList() == 8) {
    QString folder = QDir::currentPath();
    if (DialogueBrowseDirectories(this, folder)) outputFile_->setCurrentText(folder);
    return;
  }
  QString file;
  if (DialogueSave(this, QString(), QString(), QDir::currentPath(), QString(), file))
    outputFile_->setCurrentText(file);
}

void TConversionTools::CmdOKClick() {
  const int entry = ToolList();
  if (entry < 0) return;
  hide();
  MdiCloseAll();
  htmlLog_.clear();
  // The texts are copied before the loop, since the loop overwrites the boxes with each pair.
  const QString input = inputFile_->currentText().trimmed();
  const QString output = outputFile_->currentText().trimmed();
  const QString parms = parms_->currentText().trimmed();
  // The history gets what the user entered, such as a pattern like "*.htm", and not the single
  // file names it expands to.
  KeyPush(input, kInputHistory);
  KeyPush(output, kOutputHistory);
  KeyPush(parms, kParmsHistory);

  for (const TConversionPair& pair : ConversionPairs(entry, input, output)) {
    {
      const TLongOperationPump pump;
      QApplication::processEvents();
    }
    // ExecCommand takes its paths from the boxes, not from arguments, so the pair has to be
    // written there first.
    inputFile_->setCurrentText(pair.input);
    outputFile_->setCurrentText(pair.output);
    if (!ExecCommand(entry)) break;
  }
  if (!htmlLog_.isEmpty()) {
    // AfterConversionRun deletes html.log after each file, so the name is free here for the joined
    // listing of all files.
    const QString log = UDPath + QStringLiteral("html.log");
    if (SaveToFile(htmlLog_, log)) {
      (void)TB_Edit(parentWidget(), 1, kPlainTextFile, -1, -1, log, QString(), -1, -1, 0);
      DeleteShownFile(log);
    }
  }
  // Reached also when a run stopped the loop early; the result of the dialog does not tell whether
  // the tools succeeded.
  accept();
}

// Runs the tool for the pair now in the boxes and returns whether the caller may go on with the
// next one. A run that cannot start, for lack of a tool or of the CD path, also returns true.
bool TConversionTools::ExecCommand(int entry) {
  const int tool = ConversionEntryTool(entry);
  // The CD summary needs the medium.
  if (tool < 0 || (entry == kCdSummary && CDPath.isEmpty())) return true;
  // AfterConversionRun judges a run by which of these files exist, so leftovers would pass for the
  // result of this one.
  for (const char* file : {"Tools.Log", "Tools.Err", "Tools.Txt"})
    (void)FileDelete(UDPath + QLatin1String(file));
  const QString input = inputFile_->currentText().trimmed();
  // The parent is the window behind this dialog, because the dialog itself is hidden by now.
  auto* run = new TSystemToolsForm(parentWidget());
  run->FormInit(tool, DefaultVersion, true);
  TSystemTools& context = run->Tools();
  context.SourcePath = input;
  context.DestinationPath = outputFile_->currentText().trimmed();
  context.ControlParms = parms_->currentText().trimmed();
  context.ControlPath = UDPath;
  run->ShowBoxes();
  // The values are on view but fixed: they were chosen in this dialog, and a change here would no
  // longer match the pair.
  for (QWidget* widget :
       {static_cast<QWidget*>(run->SourcePath()), static_cast<QWidget*>(run->DestinationPath()),
        static_cast<QWidget*>(run->ControlParms()), static_cast<QWidget*>(run->ControlPath())})
    widget->setEnabled(false);
  (void)ShowForm(run);

  // Has to follow ShowForm, as it reads, renames and deletes the logs which the run has written.
  const TConversionOutcome outcome = AfterConversionRun(entry, input, htmlLog_);
  ShowInEditor(parentWidget(), outcome);
  return outcome.goOn;
}

void TConversionTools::FormKeyDown(int& key, int shiftState) {
  VBFormKeyDown(cmdOk_, cmdExit_, cmdHelp_, key, shiftState);
}
