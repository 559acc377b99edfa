#pragma once
// The lowest layer every subsystem stands on: the program's error routines
// and its exception, the checked binary file layer, and the directory and
// file-name routines.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <exception>

// ---- The program's exception --------------------------------------------

// Raised by Signal (and so by every internal fault and fatal file error).
// Carries only its message text, which is the display form of the signalled
// text (see CopyMessageToClipboard).
class SystemError : public std::exception {
 public:
  explicit SystemError(const QString& message);
  const QString& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return utf8_.constData(); }

 private:
  QString message_;
  QByteArray utf8_;
};

// ---- The tool log seam ---------------------------------------------------
// While the system tools are running they are the log of every building and
// conversion tool, and the error routines write there too. The tool context
// installs its sink when it opens and removes it when it closes.
class ToolLogSink {
 public:
  virtual ~ToolLogSink() = default;
  // Level 0 Tools.Log, 1 both logs, 2 and 3 Tools.Err. A text beginning with
  // "~" is a status line, not a log line.
  virtual void SysLog(const QString& text, int level) = 0;
};

// Installs the sink (not owned); nullptr when the tool context closes.
void SetToolLogSink(ToolLogSink* sink);
ToolLogSink* CurrentToolLogSink();

// ---- Error routines -----------------------------------------------------
// Texts are fixed English texts that begin with the unit and routine name
// ("IoLib:GetRec - ..."); they are not catalogue messages.

// The dialog types of the program's message box; they choose the icon.
enum TMsgDlgType : uint8_t { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3 };

// Fatal: logs "<stamp> <text>" to the start-up log, appends the text to the
// clipboard and raises SystemError with the text's display form. The log line
// is written first, so a crash that follows still leaves it behind.
[[noreturn]] void Signal(const QString& text);

// Non-fatal: logs "<stamp> <text>", writes the text to the tool log at level 3
// when a tool sink is installed, appends it to the clipboard and shows its
// display form in a box captioned "Error" with an OK button (through the box
// seam, platform/Boxes.h); returns when the box is closed. The dialog type
// chooses the icon (nearly every caller passes mtError).
void SignalContinue(const QString& text, uint8_t dialogType = mtError);

// SignalContinue(text, mtWarning).
void SignalContinueWarning(const QString& text);

// When flag is false: Signal("Fatal Error No. " + text).
void ErrChk(const QString& text, bool flag);
