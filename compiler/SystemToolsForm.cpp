/*
 * Puts a dialog around a tool run: CmdOKClick copies the boxes into the run context tools_, which
 * does the work and calls back through the view methods to show status, log and running state.
 * FormInit has to come before the dialog is shown, because showEvent reads AutoRun to decide
 * whether to start the run by itself. The run shares the GUI thread and pumps events as it goes,
 * so a click or a close can arrive in the middle of it; running_ and closing_ guard against that.
 */
#include "compiler/SystemToolsForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "core/FormDefaults.h"
#include "core/KeyRtns.h"
#include "core/KeyRtnsGui.h"
#include "core/QelTypes.h"
#include "core/VB.h"
#include "core/VCL_FM.h"
#include "editor/MBCntrlGui.h"

namespace {

// Keyboard histories of the four combo boxes.
constexpr uint8_t kSourceHistory = 12;
constexpr uint8_t kDestinationHistory = 13;
constexpr uint8_t kControlParmsHistory = 14;
constexpr uint8_t kControlPathHistory = 15;
constexpr int kLogFontCap = 12;  // points

QComboBox* EditableBox(QWidget* parent, const char* name) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QLatin1String(name));
  box->setEditable(true);
  // Enter would otherwise add the typed text to the list, which is filled from the keyboard
  // history instead.
  box->setInsertPolicy(QComboBox::NoInsert);
  return box;
}

}  // namespace

TSystemToolsForm::TSystemToolsForm(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("SystemTools"));
  setWindowTitle(QStringLiteral("System Tools"));
  // Captions are collected in labels_ in the order they are created, and FormInit skips the first
  // by position. The box must already exist, since its pointer is handed over as the buddy.
  const auto label = [this](const char* name, const char* caption, QWidget* buddy) {
    auto* text = new TStaticText(QString(), this);
    text->setObjectName(QLatin1String(name));
    SetCaptionForLabel(text, QLatin1String(caption), buddy);
    labels_ << text;
    return text;
  };
  sourcePath_ = EditableBox(this, "SourcePath");
  destinationPath_ = EditableBox(this, "DestinationPath");
  workingPath_ = new QLineEdit(this);
  workingPath_->setObjectName(QStringLiteral("WorkingPath"));
  controlParms_ = EditableBox(this, "ControlParms");
  controlPath_ = EditableBox(this, "ControlPath");
  runStatus_ = new TStaticText(QString(), this);
  runStatus_->setObjectName(QStringLiteral("RunStatus"));
  // Room for two lines is kept from the start, so a status that wraps once does not push the log
  // down.
  runStatus_->setMinimumHeight(2 * runStatus_->fontMetrics().height());
  runStatus_->setWordWrap(true);
  systemLog_ = new QPlainTextEdit(this);
  systemLog_->setObjectName(QStringLiteral("SystemLog"));
  systemLog_->setReadOnly(true);
  systemLog_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  systemLog_->setMinimumSize(480, 200);
  cmdOk_ = DialogButton(this, "CmdOK", QStringLiteral("OK"));
  cmdOk_->setDefault(true);
  cmdCancel_ = DialogButton(this, "CmdCancel", QStringLiteral("Cancel"));
  cmdHelp_ = DialogButton(this, "CmdHelp", QStringLiteral("Help"));
  cmdHelp_->setEnabled(false);
  cmdExit_ = DialogButton(this, "CmdExit", QStringLiteral("Exit"));

  auto* grid = new QGridLayout(this);
  int row = 0;
  const auto addRow = [&](TStaticText* caption, QWidget* box) {
    grid->addWidget(caption, row, 0);
    grid->addWidget(box, row++, 1);
  };
  addRow(label("SourcePathLabel", "&Source Path:", sourcePath_), sourcePath_);
  addRow(label("DestinationPathLabel", "&Destination Path:", destinationPath_), destinationPath_);
  addRow(label("WorkingPathLabel", "&Working Path:", workingPath_), workingPath_);
  addRow(label("ControlParmLabel", "Control &Parms:", controlParms_), controlParms_);
  addRow(label("ControlPathLab", "Control &Files Path:", controlPath_), controlPath_);
  grid->addWidget(runStatus_, row++, 0, 1, 2);
  grid->addWidget(systemLog_, row, 0, 1, 2);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* button : {cmdOk_, cmdCancel_, cmdHelp_, cmdExit_}) buttons->addWidget(button);
  buttons->addStretch();
  // row still holds the log's row here: five box rows (0 to 4) and the status (5) put the log at
  // 6, so the buttons span 7 rows.
  grid->addLayout(buttons, 0, 2, row + 1, 1);
  grid->setRowStretch(row, 1);

  connect(cmdOk_, &QPushButton::clicked, this, &TSystemToolsForm::CmdOKClick);
  connect(cmdCancel_, &QPushButton::clicked, this, &TSystemToolsForm::CmdCancelClick);
  connect(cmdExit_, &QPushButton::clicked, this, &TSystemToolsForm::CmdExitClick);

  SetFormDefaults(this);
  // The log font follows the user's size up to the cap: 9 stays 9, 16 becomes 12.
  MemoInit(systemLog_, Opt.fontName, std::min(Opt.fontSize, kLogFontCap), Opt.fontStyle);
}

TSystemToolsForm::~TSystemToolsForm() = default;

void TSystemToolsForm::FormInit(int tool, int32_t defaultBible, bool autoRun) {
  // Must come first: the caption, AutoRun and KeepHistory read below belong to the run context.
  tools_.FormInit(tool, defaultBible, autoRun);
  setWindowTitle(tools_.Caption());
  if (tool == 3) {
    sourcePath_->setEnabled(false);
    for (QWidget* caption : labels_.mid(1)) caption->setEnabled(false);
  }
  if (tools_.AutoRun) AutoRunLayout();
  if (tools_.KeepHistory) {
    const std::pair<QComboBox*, uint8_t> histories[] = {{sourcePath_, kSourceHistory},
                                                        {destinationPath_, kDestinationHistory},
                                                        {controlParms_, kControlParmsHistory},
                                                        {controlPath_, kControlPathHistory}};
    for (const auto& [box, kind] : histories) {
      // The edit text is saved and put back around the load, so filling the list cannot replace
      // the path on show.
      const QString text = box->currentText();
      KeyLoadComboBox(box, kind, true);
      box->setEditText(text);
    }
  }
}

void TSystemToolsForm::AutoRunLayout() {
  // An automatic run shows only its status line and log.
  for (QWidget* widget : {static_cast<QWidget*>(sourcePath_), static_cast<QWidget*>(destinationPath_),
                          static_cast<QWidget*>(workingPath_), static_cast<QWidget*>(controlParms_),
                          static_cast<QWidget*>(controlPath_)}) {
    widget->setEnabled(false);
    widget->hide();
  }
  for (QWidget* caption : labels_) {
    caption->setEnabled(false);
    caption->hide();
  }
  // OK is not in this list because SetRunning switches it off, and keeps it off after the run
  // while AutoRun is set.
  for (QPushButton* button : {cmdCancel_, cmdHelp_, cmdExit_}) button->setEnabled(false);
}

void TSystemToolsForm::showEvent(QShowEvent* event) {
  TForm::showEvent(event);
  // An automatic run presses OK once the dialog is up.
  if (tools_.AutoRun && !autoRunPosted_) {
    // A dialog can get more than one show event; setting the flag here keeps a later one from
    // starting a second run.
    autoRunPosted_ = true;
    // The zero timer lets the show event return first; a direct call would run the whole tool
    // inside it.
    QTimer::singleShot(0, this, &TSystemToolsForm::CmdOKClick);
  }
}

void TSystemToolsForm::TakeBoxes() {
  tools_.SourcePath = sourcePath_->currentText();
  tools_.DestinationPath = destinationPath_->currentText();
  tools_.WorkingPath = workingPath_->text();
  tools_.ControlParms = controlParms_->currentText();
  tools_.ControlPath = controlPath_->currentText();
}

void TSystemToolsForm::CmdOKClick() {
  // Events pumped during a run can bring this slot in again, so a nested call is turned away
  // before it overwrites the context's paths.
  if (running_ || closing_) return;
  TakeBoxes();
  if (tools_.KeepHistory) {
    KeyPush(tools_.SourcePath.trimmed(), kSourceHistory);
    KeyPush(tools_.DestinationPath.trimmed(), kDestinationHistory);
    KeyPush(tools_.ControlParms.trimmed(), kControlParmsHistory);
    KeyPush(tools_.ControlPath.trimmed(), kControlPathHistory);
  }
  tools_.CmdOKClick();
  // The boxes take back whatever the context now holds, unless CloseDialog was called during the
  // run.
  if (!closing_) ShowBoxes();
}

// Has no running_ test, unlike OK and Exit: Cancel must reach the context in the middle of a run.
void TSystemToolsForm::CmdCancelClick() {
  tools_.CmdCancelClick();
}

void TSystemToolsForm::CmdExitClick() {
  if (running_) return;
  tools_.CmdExitClick();
}

void TSystemToolsForm::FormKeyDown(int& key, int shiftState) {
  VBFormKeyDown(cmdOk_, cmdCancel_, cmdHelp_, key, shiftState);
}

void TSystemToolsForm::ShowStatus(const QString& line) {
  runStatus_->setText(line);
  // setText alone only schedules a paint, which would wait until the tool next pumps events;
  // repaint draws the line at once.
  runStatus_->repaint();
}

void TSystemToolsForm::ShowLog(const QStringList& lines) {
  // Painting is held off while the text is replaced and scrolled, so the log is not seen jumping
  // to the top and back.
  systemLog_->setUpdatesEnabled(false);
  systemLog_->setPlainText(lines.join(QLatin1Char('\n')));
  systemLog_->verticalScrollBar()->setValue(systemLog_->verticalScrollBar()->maximum());
  systemLog_->setUpdatesEnabled(true);
}

void TSystemToolsForm::ProcessMessages() {
  // What runs now runs in the middle of the tool (a close of the program
  // waits for it).
  const TLongOperationPump pump;
  // Slots and close requests are dispatched from here, on top of the tool's own call.
  QCoreApplication::processEvents();
}

void TSystemToolsForm::SetRunning(bool running) {
  cmdOk_->setEnabled(!running && !tools_.AutoRun);
  cmdExit_->setEnabled(!running && !tools_.AutoRun);
  // Qt keeps override cursors on a stack, so each push needs one pop; a repeated call with the
  // same value stops here. The buttons are set before this test and so are refreshed even then.
  if (running == running_) return;
  running_ = running;
  if (running) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void TSystemToolsForm::CloseDialog() {
  // Set before done() so that a close event arising from it does not call the context's Exit.
  // done() is used because reject() refuses while the tool runs.
  closing_ = true;
  // Closing in the middle of a run must still take the wait cursor off the stack.
  if (running_) SetRunning(false);
  done(QDialog::Accepted);
}

void TSystemToolsForm::ShowBoxes() {
  sourcePath_->setEditText(tools_.SourcePath);
  destinationPath_->setEditText(tools_.DestinationPath);
  workingPath_->setText(tools_.WorkingPath);
  controlParms_->setEditText(tools_.ControlParms);
  controlPath_->setEditText(tools_.ControlPath);
}

void TSystemToolsForm::reject() {
  // Asked to go away while a tool runs (the program is asked to end): the
  // tool is cancelled and stops at its next check; the dialog stays until
  // the run has returned.
  if (tools_.Running()) {
    // A second Cancel would close the dialog, so repeated requests to go away are not passed on.
    if (!tools_.Cancelled) tools_.CmdCancelClick();
    return;
  }
  TForm::reject();
}

void TSystemToolsForm::closeEvent(QCloseEvent* event) {
  // A running tool ends first (Cancel); the system menu's close is Exit.
  if (running_) {
    event->ignore();
    return;
  }
  if (!closing_) tools_.CmdExitClick();
  TForm::closeEvent(event);
}
