#pragma once
// The progress window ("Startup Progress"): a small window that stays on top
// of the screen and shows what a long operation is doing. The levels are
// kept by core/StartupStatus.h; this is the window it drives.

#include <QWidget>

#include "core/StartupStatus.h"

class QTimer;
class TStaticText;

class TStartupStatus : public QWidget, public TProgressView {
 public:
  explicit TStartupStatus(QWidget* parent = nullptr);
  ~TStartupStatus() override;

  void SetCaption(const QString& caption) override;
  void ShowStatus(const QString& text) override;
  void SetVisible(bool visible) override;
  void SetBusyCursor(bool busy) override;

  TStaticText* SystemStatus() const { return status_; }
  QTimer* Timer() const { return timer_; }

 private:
  TStaticText* status_ = nullptr;
  QTimer* timer_ = nullptr;
  bool busy_ = false;
};

// Makes the progress levels draw themselves in a TStartupStatus window.
void InstallProgressWindow();
