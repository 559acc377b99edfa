#pragma once
// The progress window of long operations ("Startup Progress"). Operations
// nest: each ProgressFormBegin pushes a level with its own caption, each
// ProgressFormEnd pops it and shows again the caption and last status of the
// level below; when the last level ends the window closes. The operation ids
// 13, 14, 19, 20 and 21 are silent and show nothing.
//
// Captions come from message 18 (item i is the caption of operation id i);
// before InitialStartupStatus has loaded them only ids 1 ("Scanning Drives")
// and 19 ("Program Initialization") may be used.
//
// The levels are kept here; the window itself is a TProgressView that the
// GUI supplies (core/StartupStatusForm.h). Without one the levels, caption
// and status are kept all the same and nothing is drawn. GUI thread only.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

// The window as this unit drives it.
class TProgressView {
 public:
  virtual ~TProgressView() = default;
  virtual void SetCaption(const QString& caption) = 0;
  // Shows the text in the status line, repaints and brings the window to the
  // front.
  virtual void ShowStatus(const QString& text) = 0;
  virtual void SetVisible(bool visible) = 0;
  // The hourglass while an operation runs, the default cursor after it.
  virtual void SetBusyCursor(bool busy) = 0;
};

// Creates the window when the first level opens; the window is destroyed
// when the last level closes.
using TProgressViewFactory = std::function<std::unique_ptr<TProgressView>()>;
void SetProgressViewFactory(TProgressViewFactory factory);

// Pushes a level for the operation; detail, when given, is shown after the
// caption as " <detail>".
void ProgressFormBegin(uint8_t id, const QString& detail = QString());

// Pops the top level when it belongs to the operation; any other end is
// ignored.
void ProgressFormEnd(uint8_t id);

// Begins a level for the lifetime of the object and ends it on every way
// out of the scope.
class ScopedProgressLevel {
 public:
  explicit ScopedProgressLevel(uint8_t id, const QString& detail = QString()) : id_(id) {
    ProgressFormBegin(id, detail);
  }
  ~ScopedProgressLevel() { ProgressFormEnd(id_); }
  ScopedProgressLevel(const ScopedProgressLevel&) = delete;
  ScopedProgressLevel& operator=(const ScopedProgressLevel&) = delete;

 private:
  uint8_t id_;
};

// Shows a status text while the window is open and no silent operation is
// active, keeps it as the top level's status and processes pending events.
void ProgressFormStatus(const QString& text);

// Shows or hides the window while it exists (dialogs hide it).
void ProgressFormVisible(bool visible);

// True for the silent ids; the silent flag takes the answer.
bool ProgressSkip(uint8_t id);

// Start-up hook, once the message file is loaded: loads the captions.
void InitialStartupStatus();
// Shut-down hook: closes the window and forgets levels and captions.
void FinalStartupStatus();

// What the window shows (for tests and the shell).
bool ProgressWindowOpen();
QString ProgressCaption();
QString ProgressStatusText();
int ProgressLevelCount();
