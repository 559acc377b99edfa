#pragma once
// The modal form stack and the dialogs' shared keys. Every dialog is created
// by its caller and handed to ShowForm, which shows it modally on top of the
// stack of modal forms, lets the dialog's key handler see every key first,
// and frees the dialog when it closes. Enter, Esc and F1 press a dialog's
// OK, Exit and Help buttons. GUI thread only.

#include <QDialog>
#include <QString>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class QAbstractButton;
class QTimer;
class QWidget;

// The base of the program's dialogs. ShowForm passes every key pressed in
// the dialog to FormKeyDown before the focused control sees it; a handler
// that uses the key sets it to 0. The default handler is VBFormKeyDown with
// the buttons named CmdOK (or CmdOk, CmdYes), CmdExit (or CmdCancel, CmdNo)
// and CmdHelp.
class TForm : public QDialog {
 public:
  explicit TForm(QWidget* parent = nullptr);
  // Key codes are Windows virtual keys (13 Enter, 27 Esc, 112 F1); the shift
  // state is 1 Shift, 2 Alt, 4 Ctrl.
  virtual void FormKeyDown(int& key, int shiftState);

 protected:
  // Enter and Esc belong to FormKeyDown: the dialog does not press its
  // default button or close by itself when the handler left them alone.
  void keyPressEvent(QKeyEvent* event) override;
};

// The busy pointer while a piece of work runs; the pointer it replaced comes
// back however the work ends.
class TBusyPointer {
 public:
  TBusyPointer();
  ~TBusyPointer();
  TBusyPointer(const TBusyPointer&) = delete;
  TBusyPointer& operator=(const TBusyPointer&) = delete;
};

// While a piece of work runs with window messages let through, the controls
// that could start more work, change what it works on or close the dialog
// wait: each is disabled, and given back its own state when the work ends.
// `working` is true meanwhile, so that the dialog's close event can refuse.
class TControlsWait {
 public:
  TControlsWait(bool& working, std::initializer_list<QWidget*> controls);
  ~TControlsWait();
  TControlsWait(const TControlsWait&) = delete;
  TControlsWait& operator=(const TControlsWait&) = delete;

 private:
  bool& working_;
  std::vector<std::pair<QWidget*, bool>> held_;
};

// Shows the form modally (a null form is allowed) and frees it when it
// closes: returns nullptr then. The main window's View Dictionary window is
// shown but kept, and returned; when it is already showing (further down the
// call stack) it is only brought to the front.
QWidget* ShowForm(QWidget* form);

// Shows a dialog that its caller keeps (one on the stack, read after it
// closes) modally, as ShowForm shows one: its key handler sees Enter, Esc
// and F1 first, and it is the top modal form while it runs. Returns the
// dialog's result code.
int ExecForm(QDialog* form);

// True while a dialog is shown.
bool IsModalForm();

// Brings the top modal form to the front when it is enabled and visible.
bool BringModalFormToFront();

// The main window's bring-to-front timer handler: stops the timer, brings
// the top modal form forward and restarts the timer at 1000 ms.
void BringToFrontRtn(QTimer* timer);

// The dialogs' shared key handler (any button may be null). With a shift
// state the key goes to the main window's handler (tool bar short cuts)
// once that is ready; otherwise Enter, Esc and F1 click the OK, Cancel and
// Help buttons when they exist and are enabled, and clear the key.
void VBFormKeyDown(QAbstractButton* ok, QAbstractButton* cancel, QAbstractButton* help, int& key,
                   int shiftState);

// Switches the desktop theme off for the window (not on the compatibility
// branches, which keep it); true on success.
bool DisableThemes(QWidget* window);

// What ShowForm asks of the text windows when a dialog opens: stop reading
// aloud and hide the floating pop-ups. The display installs them; the
// caller name is for the diagnostics.
struct TShowFormHooks {
  std::function<void(const QString& caller)> interruptAudio;
  std::function<void(const QString& caller)> hideAllFloatingWindows;
};
void SetShowFormHooks(TShowFormHooks hooks);

// The shift state (1 Shift, 2 Alt, 4 Ctrl) of the toolkit's modifiers.
int ShiftStateOf(Qt::KeyboardModifiers modifiers);
