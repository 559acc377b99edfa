#pragma once
// Four small diagnostic dialogs of Tools > Diagnostics, to help a user find
// out why sound, printing, mouse buttons or pictures do not work: Test Audio,
// Test Printer, Test Mouse Buttons and Test Video Adapter. Each takes its
// captions from the message catalogue and shows its help topic. GUI thread
// only.
//
// Printing: "PRN" is the program's printer (the printer line sink of
// core/StrngLst.h); "Lpt1" and "Lpt2", the parallel ports, are the line
// printer devices /dev/lp0 and /dev/lp1.

#include <QString>

#include "core/VBForms.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;
class TStaticText;

// ---- What the dialogs decide ---------------------------------------------------

// Line i (1 to 45) of the printer test: the 64-character pattern turned right
// by i - 1 characters.
QString PrinterTestLine(int line);
// The file the printer test writes for a device ("PRN", "Lpt1", "Lpt2"):
// "PRN" itself, or the line printer device.
QString PrinterTestDevicePath(const QString& device);

// The six panels of the mouse test.
enum TMousePanel {
  kTstLeft,
  kTstRight,
  kTstLeftRight,
  kTstLeftDbl,
  kTstRightDbl,
  kTstLeftRightDbl,
  kMousePanelCount
};
// True when a press counts on the panel: exactly the panel's buttons, no
// Shift, Ctrl or Alt, and a double click only on the double-click panels
// (the second press of a double click carries its flag).
bool MouseTestCounts(TMousePanel panel, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                     bool doubleClick);
// "  Key: " + the virtual key code [+ " [" + the held modifiers + "]"]
// [+ " <" + the character of a letter, digit or blank key + ">"]; the shift
// state is 1 Shift, 2 Alt, 4 Ctrl.
QString MouseTestKeyText(int key, int shiftState);

// ---- The dialogs ----------------------------------------------------------------

// Test Audio: the state of the sound drivers and the audio Bible. Each
// button plays a test sound of the program folder ("STD.wav", "DSP.wav")
// through the audio player and waits for it; OK is enabled when it played
// and disabled when it did not. The second button needs a media player.
class TTstAudio : public TForm {
 public:
  explicit TTstAudio(QWidget* parent = nullptr);
  QString AudioBibleStatus() const;
  QRadioButton* StdAudio() const { return stdAudio_; }
  QRadioButton* DSPAudio() const { return dspAudio_; }
  QPushButton* CmdOK() const { return cmdOK_; }
  void FormKeyDown(int& key, int shiftState) override;

 private:
  void PlayTestSound(QRadioButton* button, const QString& file);

  QRadioButton* stdAudio_ = nullptr;
  QRadioButton* dspAudio_ = nullptr;
  TStaticText* helpTxt_ = nullptr;
  TStaticText* status_ = nullptr;
  QPushButton* cmdOK_ = nullptr;
  QPushButton* cmdHelp_ = nullptr;
};

// Test Printer: the pattern is written to PRN, then Lpt1, then Lpt2, each
// given 60 seconds (1 when it cannot be opened) for the user to press
// "Printer OK", which keeps that device as the program's printer.
class TTstPrinter : public TForm {
 public:
  explicit TTstPrinter(QWidget* parent = nullptr);
  QPushButton* CmdOK() const { return cmdOK_; }
  QPushButton* CmdPrinter() const { return cmdPrinter_; }
  QTimer* WatchDog() const { return watchDog_; }
  QString StatusText() const;
  int Stage() const { return stage_; }
  int Countdown() const { return countdown_; }
  void DoTest(const QString& device);
  void WatchDogTimer();
  void CmdPrinterClick();
  void FormKeyDown(int& key, int shiftState) override;

 private:
  QStringList texts_;  // the three stages' status texts and the no-device text
  QString device_;
  int countdown_ = 0;
  int stage_ = 0;
  QTimer* watchDog_ = nullptr;
  TStaticText* printStatusLbl_ = nullptr;
  QPushButton* cmdOK_ = nullptr;
  QPushButton* cmdPrinter_ = nullptr;
  QPushButton* cmdExit_ = nullptr;
  QPushButton* cmdHelp_ = nullptr;
};

// Test Mouse Buttons: a counter per panel, the pointer's place in the
// caption, the last key pressed.
class TTestMouse : public TForm {
 public:
  explicit TTestMouse(QWidget* parent = nullptr);
  int Count(TMousePanel panel) const { return counts_[panel]; }
  QWidget* Panel(TMousePanel panel) const { return panels_[panel]; }
  QWidget* Background() const { return background_; }
  QString KeyText() const;
  void CmdOKClick();
  void FormKeyDown(int& key, int shiftState) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int counts_[kMousePanelCount] = {};
  QWidget* panels_[kMousePanelCount] = {};
  TStaticText* countLabels_[kMousePanelCount] = {};
  QWidget* background_ = nullptr;
  TStaticText* keyBoard_ = nullptr;
  QString caption_;
  QPushButton* cmdOK_ = nullptr;
  QPushButton* cmdExit_ = nullptr;
  QPushButton* cmdHelp_ = nullptr;
};

// Test Video Adapter: OK shows the test picture in a picture window.
class TTstVideo : public TForm {
 public:
  explicit TTstVideo(QWidget* parent = nullptr);
  void CmdOKClick();
  void FormKeyDown(int& key, int shiftState) override;

 private:
  QPushButton* cmdOK_ = nullptr;
  QPushButton* cmdExit_ = nullptr;
  QPushButton* cmdHelp_ = nullptr;
};
