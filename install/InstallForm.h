#pragma once
// The host window of install mode and the install run around it. DoSetup is
// called once by the start after its first phase: without an install
// source (SPPath) it returns False and nothing happens; otherwise it checks
// the install set, runs the dialogs (language, anti-virus warning, folders,
// file copy) in the host window, writes "Setup.Del", and hands over to the
// installed program ("/regserver", then the program itself, started on its
// own), or after a failed run to "/unregserver". A run left before its
// folders were prepared changed nothing and leaves it so. It then returns
// True and the start ends without a main window.

#include <QSize>

#include "core/VBForms.h"

class QTimer;

class QFrame;

class TInstall : public TForm {
 public:
  explicit TInstall(QWidget* parent = nullptr);

  QFrame* Panel() const { return panel_; }
  // Keeps the topmost setup dialog in front: each tick brings the top modal
  // form forward and runs again a second later.
  QTimer* BringToFrontTimer() const { return bringToFront_; }
  // The phase colour: blue (choices), yellow (copying), green or red.
  void SetPanelColour(const QColor& colour);
  // After a request to end, until the run is committed: each tick cancels
  // the setup dialog or box on top, so that the run returns to its end.
  QTimer* CancelTimer() const { return cancelDialogs_; }

 protected:
  void showEvent(QShowEvent* event) override;
  // The host keeps the size it was made with.
  void resizeEvent(QResizeEvent* event) override;

 private:
  QFrame* panel_ = nullptr;
  QTimer* bringToFront_ = nullptr;
  QTimer* cancelDialogs_ = nullptr;
  QSize savedSize_;
  bool activated_ = false;
};

// The dialog sequence, run in the host window.
void SetUpRtn(TInstall& host);

bool DoSetup();

// A request from outside to end install mode (install/InstallMode.h): the
// run that has not yet prepared its folders ends at once, its dialogs and
// boxes cancelled, and installs nothing; a committed run finishes its file
// copy and does not start the installed program.
void RequestInstallModeEnd();

// The exit status of a program that ran install mode: 0 when the
// installation succeeded, 1 when it failed or was left.
int InstallModeExitCode();
