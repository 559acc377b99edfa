#pragma once
// The top-level windows of the other programs on the desktop, as far as the
// program needs them: to find a running word processor by its window class
// and caption, bring it to the front and send it the paste keys (Ctrl+V).
//
// On X11 the window class is the WM_CLASS property written
// "instance.class", and the list comes from the window manager
// (`wmctrl -lx`); raising goes through the window manager (`wmctrl -i -a`)
// and the keys through the XTEST extension (`xdotool`). Both tools are
// started from their paths with argument lists, never through a shell.
// Without them, or without a display, the list is empty and nothing is
// raised or sent. Other window systems (Wayland) do not let one program
// raise another or type into it.
//
// With nothing installed no window is found. The shell installs the X11
// implementation at start-up. GUI thread only.

#include <QString>
#include <cstdint>
#include <map>
#include <vector>

namespace Platform {

struct TopLevelWindow {
  uint64_t handle = 0;
  QString className;  // "instance.class" on X11
  QString caption;
};

class TopLevelWindowsSeam {
 public:
  virtual ~TopLevelWindowsSeam() = default;
  // The windows in the window manager's order.
  virtual std::vector<TopLevelWindow> List() = 0;
  // Brings the window to the top with the focus; False when it could not.
  virtual bool BringToTop(uint64_t handle) = 0;
  // Ctrl down, V down, V up, Ctrl up to the focused window; False when the
  // keys could not be sent.
  virtual bool SendPasteKeys() = 0;
  // The full path of the program that owns the window; empty when it cannot
  // be found (the window is gone, or its process is not on this machine).
  virtual QString ProgramPath(uint64_t /*handle*/) { return QString(); }
};

// The X11 desktop through wmctrl and xdotool.
class X11TopLevelWindows : public TopLevelWindowsSeam {
 public:
  std::vector<TopLevelWindow> List() override;
  bool BringToTop(uint64_t handle) override;
  bool SendPasteKeys() override;
  // The process id the window manager reports (`wmctrl -lp`), then the
  // program file of that process (/proc/<id>/exe).
  QString ProgramPath(uint64_t handle) override;
  // Whether the tools and a display are there.
  static bool Available();
};

// A desktop in memory for tests: the windows it lists, and what was raised
// and pasted.
class MemoryTopLevelWindows : public TopLevelWindowsSeam {
 public:
  std::vector<TopLevelWindow> List() override { return windows; }
  bool BringToTop(uint64_t handle) override {
    raised.push_back(handle);
    return true;
  }
  bool SendPasteKeys() override {
    ++pastes;
    return true;
  }
  QString ProgramPath(uint64_t handle) override {
    const auto found = programs.find(handle);
    return found != programs.end() ? found->second : QString();
  }

  std::vector<TopLevelWindow> windows;
  std::map<uint64_t, QString> programs;  // the program file of a window
  std::vector<uint64_t> raised;
  int pastes = 0;
};

// "0x01e00003  0 libreoffice.libreoffice-writer  host Untitled 1 - LibreOffice
// Writer" lines of `wmctrl -lx` as windows; lines of another form are passed
// over.
std::vector<TopLevelWindow> ParseWindowManagerList(const QString& output);

// The process id of the window in the lines of `wmctrl -lp`
// ("0x01e00003  0 4711 host caption"); 0 when it is not listed or the
// window manager does not know it.
qint64 ProcessIdFromWindowManagerList(const QString& output, uint64_t handle);

// Installs the seam (not owned); nullptr: no windows.
void InstallTopLevelWindows(TopLevelWindowsSeam* seam);
TopLevelWindowsSeam& TopLevelWindows();

class ScopedTopLevelWindows {
 public:
  explicit ScopedTopLevelWindows(TopLevelWindowsSeam* seam);
  ~ScopedTopLevelWindows();
  ScopedTopLevelWindows(const ScopedTopLevelWindows&) = delete;
  ScopedTopLevelWindows& operator=(const ScopedTopLevelWindows&) = delete;

 private:
  TopLevelWindowsSeam* previous_;
};

}  // namespace Platform
