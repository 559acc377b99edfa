/*
 * Four diagnostic dialogs for sound, printer, mouse and video, preceded by free functions that
 * make the decisions needing no window: the printed line, the device path, which click counts and
 * how a key is shown. The sound dialog plays one file per button. The printer dialog tries up to
 * three devices in turn, paced by a timer, until the user confirms one. The mouse dialog counts
 * clicks through an event filter, and the video dialog opens a test picture. Each constructor
 * reads its message lines in their order.
 */
#include "install/DeviceTests.h"

#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "core/FormDefaults.h"
#include "core/IoLib.h"
#include "core/MessageIds.h"
#include "core/MessageReads.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/StrngLst.h"
#include "core/VCL_FM.h"
#include "display/MdiCTL.h"
#include "modules/Common.h"
#include "study/Audio.h"

namespace {

constexpr uint8_t kHelpTestAudio = 115;
constexpr uint8_t kHelpTestMouse = 116;
constexpr uint8_t kHelpTestPrinter = 118;
constexpr uint8_t kHelpTestVideo = 119;
constexpr int kPrinterLines = 45;
// Time the user has to confirm a printout before the next device is tried, counted in ticks of
// WatchDogTimer.
constexpr int kSecondsPerDevice = 60;
// These 64 characters set both the width of a printed line and the number of lines after which the
// rotation repeats.
const QString kPrinterPattern =
    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,");

TStaticText* Label(QWidget* parent, const char* name, const QString& text = QString()) {
  auto* label = new TStaticText(text, parent);
  label->setObjectName(QLatin1String(name));
  return label;
}

QPushButton* HelpButton(QWidget* parent, uint8_t topic) {
  QPushButton* help = DialogButton(parent, "CmdHelp", QStringLiteral("Help*"));
  QObject::connect(help, &QPushButton::clicked, parent, [topic] { TB_Help(topic); });
  return help;
}

}  // namespace

// ---- What the dialogs decide ---------------------------------------------------

QString PrinterTestLine(int line) {
  const int turn = (line - 1) % kPrinterPattern.size();
  return (kPrinterPattern.right(turn) + kPrinterPattern).left(kPrinterPattern.size());
}

QString PrinterTestDevicePath(const QString& device) {
  // The two parallel port names become device files, in upper or lower case. Other names, such as
  // PRN, pass through unchanged.
  if (device.compare(QLatin1String("Lpt1"), Qt::CaseInsensitive) == 0) return QStringLiteral("/dev/lp0");
  if (device.compare(QLatin1String("Lpt2"), Qt::CaseInsensitive) == 0) return QStringLiteral("/dev/lp1");
  return device;
}

bool MouseTestCounts(TMousePanel panel, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                     bool doubleClick) {
  // A click with Shift, Ctrl or Alt held is not counted on any panel.
  if ((modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0) return false;
  // Indexed by TMousePanel: first the three single-click panels, then the three for double clicks,
  // beginning with kTstLeftDbl. The order must stay that of the enumeration.
  static const Qt::MouseButtons kButtons[kMousePanelCount] = {
      Qt::LeftButton, Qt::RightButton, Qt::LeftButton | Qt::RightButton,
      Qt::LeftButton, Qt::RightButton, Qt::LeftButton | Qt::RightButton};
  const bool doublePanel = panel >= kTstLeftDbl;
  // The buttons must match exactly. Pressing right while left is held gives both bits, which
  // counts on a panel for both buttons and not on one for the right button alone.
  return buttons == kButtons[panel] && doubleClick == doublePanel;
}

QString MouseTestKeyText(int key, int shiftState) {
  // The values are bits and can be added: 5 is Shift with Ctrl and shows as "[ssShift, ssCtrl]".
  constexpr int kShift = 1;
  constexpr int kAlt = 2;
  constexpr int kCtrl = 4;
  QString shown = QStringLiteral("  Key: ") + QString::number(key);
  QStringList held;
  if (shiftState & kShift) held << QStringLiteral("ssShift");
  if (shiftState & kAlt) held << QStringLiteral("ssAlt");
  if (shiftState & kCtrl) held << QStringLiteral("ssCtrl");
  if (!held.isEmpty()) shown += QStringLiteral(" [") + held.join(QStringLiteral(", ")) + QLatin1Char(']');
  // Stays null, and is then left out, for keys with no plain character here. A digit with Shift is
  // among them, as its symbol depends on the keyboard layout. Key 65 gives "  Key: 65 <a>", and
  // with Shift "  Key: 65 [ssShift] <A>".
  QChar character;
  if (key >= 'A' && key <= 'Z') {
    character = QChar(shiftState & kShift ? key : key - 'A' + 'a');
  } else if ((key >= '0' && key <= '9' && !(shiftState & kShift)) || key == ' ') {
    character = QChar(key);
  }
  if (!character.isNull()) shown += QStringLiteral(" <") + character + QLatin1Char('>');
  return shown;
}

// ---- Test Audio --------------------------------------------------------------------

TTstAudio::TTstAudio(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("TstAudio"));
  stdAudio_ = new QRadioButton(QStringLiteral("Standard Audio"), this);
  stdAudio_->setObjectName(QStringLiteral("StdAudio"));
  dspAudio_ = new QRadioButton(QStringLiteral("DSP Audio"), this);
  dspAudio_->setObjectName(QStringLiteral("DSPAudio"));
  helpTxt_ = Label(this, "HelpTxt");
  helpTxt_->setWordWrap(true);
  status_ = Label(this, "AudioBibleStatus");
  // The audio path is shown in angle brackets, which automatic text detection could take for
  // markup.
  status_->setTextFormat(Qt::PlainText);
  cmdOK_ = DialogButton(this, "CmdOK", QStringLiteral("OK*"));
  cmdHelp_ = HelpButton(this, kHelpTestAudio);
  // A sound that fails leaves OK disabled; opening the help enables it again. This is connected
  // after the handler in HelpButton and so runs after it.
  connect(cmdHelp_, &QPushButton::clicked, this, [this] { cmdOK_->setEnabled(true); });
  connect(cmdOK_, &QPushButton::clicked, this, &QWidget::close);
  connect(stdAudio_, &QRadioButton::clicked, this,
          [this] { PlayTestSound(stdAudio_, QStringLiteral("STD.wav")); });
  connect(dspAudio_, &QRadioButton::clicked, this,
          [this] { PlayTestSound(dspAudio_, QStringLiteral("DSP.wav")); });

  setWindowTitle(GetMessage(kFormTestSound));
  SetCaptionForButton(stdAudio_, GetMessage(0));
  SetCaptionForButton(dspAudio_, GetMessage(0));
  ClearExcessMessageLines();
  (void)GetMessage(kStatusSoundDiagnostic);
  // Takes the text of the message fetched just before, so no other message may be read in between.
  helpTxt_->setText(GetMessageText());
  dspAudio_->setEnabled(IsAudioDriversInstalled());
  QString where = QStringLiteral("2) Audio Bible files not on computer");
  // Presence is tested first, since a Bible that is not on the hard drive could otherwise be
  // reported as being on a medium when there is none.
  if (IsAudioBiblePresent()) {
    where = IsAudioBibleOnHardDrive() ? QStringLiteral("2) Audio Bible files on Hard Drive")
                                      : QStringLiteral("2) Audio Bible files on CD/DVD");
  }
  QString status = (IsAudioDriversInstalled() ? QStringLiteral("1) DSP Drivers Installed")
                                              : QStringLiteral("1) DSP Drivers NOT Installed")) +
                   QLatin1Char('\n') + where;
  // No empty brackets when no audio path is known: the second line says so.
  const QString path = GetAudioPath();
  if (!path.isEmpty()) status += QStringLiteral("\n3) Audio Path: <") + path + QLatin1Char('>');
  status_->setText(status);

  auto* grid = new QGridLayout(this);
  grid->addWidget(helpTxt_, 0, 0, 1, 2);
  grid->addWidget(stdAudio_, 1, 0);
  grid->addWidget(dspAudio_, 2, 0);
  grid->addWidget(status_, 3, 0, 1, 2);
  grid->addWidget(cmdOK_, 4, 0);
  grid->addWidget(cmdHelp_, 4, 1);
  SetFormDefaults(this);
}

QString TTstAudio::AudioBibleStatus() const {
  return status_->text();
}

void TTstAudio::PlayTestSound(QRadioButton* button, const QString& file) {
  // OK follows the result of the latest sound: a failure disables it, a later success enables it.
  cmdOK_->setEnabled(SyncSoundPlayer(HDPath + file));
  // The button only starts the sound: it does not stay chosen.
  button->setAutoExclusive(false);
  // A checked radio button in exclusive mode cannot be unchecked, so the mode is switched off
  // around this call and restored afterwards.
  button->setChecked(false);
  button->setAutoExclusive(true);
}

void TTstAudio::FormKeyDown(int& key, int shiftState) {
  // This dialog has no Exit button, so OK is passed in that place as well.
  VBFormKeyDown(cmdOK_, cmdOK_, cmdHelp_, key, shiftState);
}

// ---- Test Printer --------------------------------------------------------------------

TTstPrinter::TTstPrinter(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("TstPrinter"));
  auto* help = Label(this, "PrintHelpLbl");
  help->setWordWrap(true);
  printStatusLbl_ = Label(this, "PrintStatusLbl");
  cmdOK_ = DialogButton(this, "CmdOK", QStringLiteral("OK*"));
  cmdPrinter_ = DialogButton(this, "CmdPrinter", QStringLiteral("Printer OK"));
  cmdExit_ = DialogButton(this, "CmdExit", QStringLiteral("Cancel*"));
  cmdHelp_ = HelpButton(this, kHelpTestPrinter);
  watchDog_ = new QTimer(this);
  watchDog_->setObjectName(QStringLiteral("WatchDog"));
  // Fires once per start; WatchDogTimer starts it again for as long as the countdown goes on.
  watchDog_->setSingleShot(true);

  setWindowTitle(GetMessage(kFormTestPrinter));
  help->setText(GetMessage(0));
  SetCaptionForButton(cmdPrinter_, GetMessage(0));
  ClearExcessMessageLines();
  // After the caption is removed, entries 0 to 2 are the status texts of stages 1 to 3 and entry 3
  // is the text shown when no device was confirmed. The padding makes sure that four entries
  // exist.
  GetMessageList(kControlPrinterMessages, texts_);
  texts_.removeFirst();  // the list's own caption
  while (texts_.size() < 4) texts_.append(QString());

  auto* grid = new QGridLayout(this);
  grid->addWidget(help, 0, 0, 1, 4);
  grid->addWidget(printStatusLbl_, 1, 0, 1, 4);
  int column = 0;
  for (QPushButton* button : {cmdOK_, cmdPrinter_, cmdExit_, cmdHelp_}) grid->addWidget(button, 2, column++);
  SetFormDefaults(this);

  connect(cmdOK_, &QPushButton::clicked, this, [this] {
    // The stage must match the device, because WatchDogTimer chooses the next one by it: 1 is PRN,
    // 2 is Lpt1, 3 is Lpt2.
    stage_ = 1;
    DoTest(QStringLiteral("PRN"));
  });
  connect(cmdPrinter_, &QPushButton::clicked, this, &TTstPrinter::CmdPrinterClick);
  connect(cmdExit_, &QPushButton::clicked, this, &QWidget::close);
  connect(watchDog_, &QTimer::timeout, this, &TTstPrinter::WatchDogTimer);
}

QString TTstPrinter::StatusText() const {
  return printStatusLbl_->text();
}

void TTstPrinter::DoTest(const QString& device) {
  // Remembered before printing, so that CmdPrinterClick stores the device tried last.
  device_ = device;
  countdown_ = kSecondsPerDevice;
  const QString path = PrinterTestDevicePath(device);
  bool opened = false;
  // A printer known to the system is written through the list routines, anything else is opened
  // directly as a port.
  if (IsWindowsPrinter(path)) {
    TStrngLst* list = nullptr;
    opened = OpenList(path, kLineOutput, list);
    if (opened) {
      for (int line = 1; line <= kPrinterLines; ++line) (void)PutLine(PrinterTestLine(line), list);
      CloseList(list);
    }
  } else {
    QFile port(path);
    // A port that is not there is never made as a file.
    opened = port.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly);
    // Nothing is written when the port did not open. The raw port gets carriage return and line
    // feed with each line, as no print system adds them.
    for (int line = 1; opened && line <= kPrinterLines; ++line)
      port.write((PrinterTestLine(line) + QStringLiteral("\r\n")).toLatin1());
  }
  // No waiting for a device that could not be opened: the next tick brings the countdown from 1 to
  // 0, and the following device is tried after one second instead of 60.
  if (!opened) countdown_ = 1;
  watchDog_->start(1000);
}

void TTstPrinter::WatchDogTimer() {
  watchDog_->stop();
  // The first tick after a successful start takes 60 to 59, which is the first number shown.
  --countdown_;
  if (countdown_ <= 0) {
    switch (stage_) {
      case 1:
        stage_ = 2;
        // DoTest sets a new countdown and starts the timer itself, hence the return without
        // touching either.
        DoTest(QStringLiteral("Lpt1"));
        return;
      case 2:
        stage_ = 3;
        DoTest(QStringLiteral("Lpt2"));
        return;
      default:
        // The third device has run out too. The timer stays stopped, and a new test begins only
        // with OK.
        printStatusLbl_->setText(texts_.value(3));
        stage_ = 0;
        return;
    }
  }
  // Stages count from 1, the texts from 0.
  printStatusLbl_->setText(texts_.value(stage_ - 1) + QLatin1Char(' ') + QString::number(countdown_));
  watchDog_->start(1000);
}

void TTstPrinter::CmdPrinterClick() {
  // Stopped first, so that no further device is printed on. An empty device_, as before the first
  // test, leaves the stored printer as it was.
  watchDog_->stop();
  // Kept with the other options, saved with the desktop.
  if (!device_.isEmpty()) Opt.printer = device_;
  close();
}

void TTstPrinter::FormKeyDown(int& key, int shiftState) {
  VBFormKeyDown(cmdOK_, cmdExit_, cmdHelp_, key, shiftState);
}

// ---- Test Mouse ----------------------------------------------------------------------

TTestMouse::TTestMouse(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("TestMouse"));
  background_ = new QWidget(this);
  background_->setObjectName(QStringLiteral("Background"));
  // Without tracking, moves are reported only while a button is held, and the title would not
  // follow the pointer.
  background_->setMouseTracking(true);
  background_->installEventFilter(this);
  // Both name tables are indexed by TMousePanel and must keep its order.
  static const char* const kPanelNames[kMousePanelCount] = {"TstLeft",    "TstRight",    "tstLeftRight",
                                                            "TstLeftDbl", "TstRightDbl", "tstLeftRightDbl"};
  static const char* const kCountNames[kMousePanelCount] = {"TstLeftCnt",      "TstRightCnt",
                                                            "TstLeftRightCnt", "TstLeftDBlCnt",
                                                            "TstRightDBlCnt",  "TstLeftRightDblCnt"};
  auto* grid = new QGridLayout(background_);
  for (int panel = 0; panel < kMousePanelCount; ++panel) {
    TStaticText* label = Label(background_, kPanelNames[panel]);
    label->setFrameShape(QFrame::Panel);
    label->setMinimumSize(160, 40);
    label->setAlignment(Qt::AlignCenter);
    label->installEventFilter(this);
    panels_[panel] = label;
    countLabels_[panel] = Label(background_, kCountNames[panel], QStringLiteral("0"));
    // The single-click panels fill columns 0 and 1, the double-click ones columns 2 and 3, each
    // label followed by its count. Panel 4 lands in row 1, with its label in column 2 and its
    // count in column 3.
    grid->addWidget(label, panel % 3, (panel / 3) * 2);
    grid->addWidget(countLabels_[panel], panel % 3, (panel / 3) * 2 + 1);
  }
  keyBoard_ = Label(background_, "tstKeyBoard");
  keyBoard_->setTextFormat(Qt::PlainText);  // "<A>" is the key's character, not markup
  grid->addWidget(keyBoard_, 3, 0, 1, 4);
  cmdOK_ = DialogButton(this, "CmdOK", QStringLiteral("Start Test*"));
  cmdExit_ = DialogButton(this, "CmdExit", QStringLiteral("Exit*"));
  cmdHelp_ = HelpButton(this, kHelpTestMouse);
  auto* layout = new QGridLayout(this);
  layout->addWidget(background_, 0, 0, 1, 3);
  layout->addWidget(cmdOK_, 1, 0);
  layout->addWidget(cmdExit_, 1, 1);
  layout->addWidget(cmdHelp_, 1, 2);

  // Kept apart from the window title, because each mouse move writes the title anew from this text
  // and the coordinates.
  caption_ = GetMessage(kFormTestMouse);
  setWindowTitle(caption_);
  // Takes one message line per panel, so the lines must stand in panel order.
  for (QWidget* panel : panels_) static_cast<TStaticText*>(panel)->setText(GetMessage(0));
  ClearExcessMessageLines();
  SetFormDefaults(this);
  CmdOKClick();
  connect(cmdOK_, &QPushButton::clicked, this, &TTestMouse::CmdOKClick);
  connect(cmdExit_, &QPushButton::clicked, this, &QWidget::close);
}

QString TTestMouse::KeyText() const {
  return keyBoard_->text();
}

void TTestMouse::CmdOKClick() {
  // Counter and label are reset together, so the display agrees with counts_; the constructor uses
  // this for the starting state too.
  for (int panel = 0; panel < kMousePanelCount; ++panel) {
    counts_[panel] = 0;
    countLabels_[panel]->setText(QStringLiteral("0"));
  }
}

bool TTestMouse::eventFilter(QObject* watched, QEvent* event) {
  const bool press = event->type() == QEvent::MouseButtonPress;
  // Qt reports a double click as a press followed by a separate double-click event. On a
  // double-click panel the first press is therefore ignored and only the second event counts.
  const bool doubleClick = event->type() == QEvent::MouseButtonDblClick;
  if (press || doubleClick) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    for (int panel = 0; panel < kMousePanelCount; ++panel) {
      if (watched != panels_[panel]) continue;
      if (MouseTestCounts(static_cast<TMousePanel>(panel), mouse->buttons(), mouse->modifiers(),
                          doubleClick)) {
        countLabels_[panel]->setText(QString::number(++counts_[panel]));
      }
      // The event ends here even when it did not count, so a wrong click on a panel has no further
      // effect.
      return true;
    }
  } else if (event->type() == QEvent::MouseMove && watched == background_) {
    // The position is relative to the upper left corner of background_.
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    setWindowTitle(caption_ + QLatin1Char(' ') + QString::number(at.x()) + QLatin1Char(' ') +
                   QString::number(at.y()));
  }
  return TForm::eventFilter(watched, event);
}

void TTestMouse::FormKeyDown(int& key, int shiftState) {
  // Written first, so that the key appears as it arrived, whatever VBFormKeyDown then does with
  // it.
  keyBoard_->setText(MouseTestKeyText(key, shiftState));
  VBFormKeyDown(cmdOK_, cmdExit_, cmdHelp_, key, shiftState);
}

// ---- Test Video ----------------------------------------------------------------------

TTstVideo::TTstVideo(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("TstVideo"));
  auto* note = Label(this, "HelpLbl");
  cmdOK_ = DialogButton(this, "CmdOK", QStringLiteral("OK*"));
  cmdExit_ = DialogButton(this, "CmdExit", QStringLiteral("Cancel*"));
  cmdHelp_ = HelpButton(this, kHelpTestVideo);
  setWindowTitle(GetMessage(kFormTestVideoAdapter));
  note->setText(GetMessage(0));
  ClearExcessMessageLines();
  auto* grid = new QGridLayout(this);
  grid->addWidget(note, 0, 0, 1, 3);
  grid->addWidget(cmdOK_, 1, 0);
  grid->addWidget(cmdExit_, 1, 1);
  grid->addWidget(cmdHelp_, 1, 2);
  SetFormDefaults(this);
  // OK only starts the picture and leaves the dialog open, so the test can be repeated; Cancel
  // closes it.
  connect(cmdOK_, &QPushButton::clicked, this, &TTstVideo::CmdOKClick);
  connect(cmdExit_, &QPushButton::clicked, this, &QWidget::close);
}

void TTstVideo::CmdOKClick() {
  uint8_t noteType = ntUndefined;
  // Start values for "nothing found": if GetTestImage leaves notePtr at -1, the warning below is
  // given.
  int32_t notePtr = -1;
  int32_t number = -1;
  GetTestImage(noteType, notePtr, number);
  // The catalogue always holds the program's own picture entry, which has
  // no pictures until a picture module is installed: the reader is told
  // there is nothing to test with, not that a note set is damaged.
  if (notePtr < 0 || GetImagePath(noteType, notePtr, number).isEmpty()) {
    (void)ErrMsgRtn(kWarningViewUnavailable, HelpAddress(kHelpTestVideo), false);
    return;
  }
  (void)TB_Image(QString(), notePtr, number, ntUndefined, -1, false);
}

void TTstVideo::FormKeyDown(int& key, int shiftState) {
  VBFormKeyDown(cmdOK_, cmdExit_, cmdHelp_, key, shiftState);
}
