#pragma once
// The file-copy form of install mode: a gauge, the source and target being
// worked on and an invisible button ("Cancel" while the pass runs, "OK"
// afterwards). The pass (install/SetupCopy.h) runs on the first showing;
// two seconds after it the form closes itself. Esc or the button while the
// pass runs clears SetupOK.

#include "core/VBForms.h"

class TStaticText;
class QProgressBar;
class QPushButton;
class QTimer;

class TSetUpFileCopy : public TForm {
 public:
  explicit TSetUpFileCopy(QWidget* parent = nullptr);

  QProgressBar* Gauge() const { return gauge_; }
  QPushButton* CmdOK() const { return ok_; }
  QTimer* Timer() const { return timer_; }

  void CmdOKClick();
  void FormKeyDown(int& key, int shiftState) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void RunPass();
  void TimerTick();

  QProgressBar* gauge_ = nullptr;
  TStaticText* sourcePath_ = nullptr;
  TStaticText* destinationPath_ = nullptr;
  QPushButton* ok_ = nullptr;
  QTimer* timer_ = nullptr;
  bool started_ = false;
};
