#pragma once
// A stand-in main window that lets long work hand window messages on
// (Doevents pumps only when the main window allows it), so that a test can
// deliver a click or a close while the work runs.

#include "core/MdiLink.h"

namespace TestSupport {

class PumpingMainWindow {
 public:
  PumpingMainWindow() {
    link_.FAllowMessagePump = true;
    InstallMdiLink(&link_);
  }
  ~PumpingMainWindow() { InstallMdiLink(nullptr); }
  PumpingMainWindow(const PumpingMainWindow&) = delete;
  PumpingMainWindow& operator=(const PumpingMainWindow&) = delete;

 private:
  TMdiLink link_;
};

}  // namespace TestSupport
