#pragma once
// Verify CD: checks the files of the program medium (CDPath) against its
// integrity list (install/VerifyCD.h) and lists every file that differs,
// cannot be read or has a bad name. At the developer level "Lock CD" and
// "Lock DVD" prepare a medium folder the developer chooses: its work files
// are deleted after a question, and the list and check values written.
// Opened from the diagnostics command and shown modally. A check or a lock
// hands pending events on, so Exit can stop it; the dialog then closes once
// the run has returned. GUI thread only.

#include <functional>
#include <memory>

#include "core/VBForms.h"
#include "install/VerifyCD.h"

class QPlainTextEdit;
class QPushButton;
class TStaticText;

class TVerifyCD : public TForm {
 public:
  explicit TVerifyCD(QWidget* parent = nullptr);
  ~TVerifyCD() override;

  void CmdOKClick();
  void CmdExitClick();
  void CmdLockClick();
  void FormKeyDown(int& key, int shiftState) override;

  // Asks for the medium folder to lock (the folder picker unless replaced).
  std::function<bool(QString& folder)> chooseFolder;

  QPushButton* CmdOK() const { return ok_; }
  QPushButton* CmdLockCD() const { return lockCD_; }
  QPushButton* CmdLockDVD() const { return lockDVD_; }
  QString StatusText() const;
  QString ErrorText() const;

 protected:
  // Closing the window while a run goes on stops it as Exit does.
  void closeEvent(QCloseEvent* event) override;

 private:
  void Run(const std::function<void(TMediumCheck&)>& run);

  TIntegrityTexts texts_;
  TMediumCheck* running_ = nullptr;
  bool closeAfterRun_ = false;
  QPlainTextEdit* errorList_ = nullptr;
  TStaticText* status_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* exit_ = nullptr;
  QPushButton* help_ = nullptr;
  QPushButton* lockCD_ = nullptr;
  QPushButton* lockDVD_ = nullptr;
};
