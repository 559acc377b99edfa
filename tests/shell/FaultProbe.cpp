// The workstation as its executable starts it, with the save steps of the
// run counted, for the fault-injection tests: every step of a safe save of a
// file and of the catalogue's save is reported on the error output ("save
// step <n> ..."), and with QEL_TEST_KILL_AT_SAVE_STEP=<n> the process is
// killed (SIGKILL: nothing more runs) just before step n.
// Once Ready it reports the open editors (see below), then the text
// windows open ("windows <n>"). With
// QEL_TEST_MODAL_AT_READY=passage (or box) it then opens Go to Passage (or
// the program's error box) and reports "modal open" once the window's loop
// runs and "modal returned" after it; QEL_TEST_MODAL_IN_START=passage (or
// box) opens it while the start still runs instead (its desktop loaded, the
// start's last step and the ready report then run in the window's loop);
// QEL_TEST_MODAL_AT_READY=failing opens a dialog whose button fails (the
// program's error routine raises), presses it, then closes the dialog as the
// window's close box does; a failure that reaches the code that opened the
// dialog is reported as "failure reached the caller".
// With QEL_TEST_TERM_IN_DESKTOP_LOAD=<n>
// the process asks itself to end (SIGTERM) as the n-th window joins the
// main window while a desktop loads.
// An open editor is reported as "editor <file or note>: <its lines joined
// by |> changed <0 or 1>". With QEL_TEST_EDIT_AT_READY=
// <file> it then opens the file in the editor, types QEL_TEST_EDIT_TYPED on
// its keys and reports "editor typed"; with QEL_TEST_EDIT_ASK=1 as well it
// closes the editor with the program's own boxes, so that the "save
// changes?" question stands open ("modal open").
// With QEL_TEST_USER_VERSE=<n> the reader's verse list is that one verse
// once Ready, as if the verse list editor had set it.
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <csignal>
#include <cstdio>

#include "core/IoLib.h"
#include "core/MessageDialog.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/StrngLst.h"
#include "core/VBForms.h"
#include "core/WinSys.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "editor/BasicEdGui.h"
#include "modules/BibleCtl.h"
#include "platform/WindowMessages.h"
#include "shell/Desktop.h"
#include "shell/MdiForm.h"
#include "shell/Qel.h"
#include "study/ShowPass.h"

namespace {

int steps = 0;
int killAt = 0;
QString editFile;
bool editAsk = false;

TSaveStepAction Step(const char* kind, int which) {
  ++steps;
  std::fprintf(stderr, "save step %d %s %d\n", steps, kind, which);
  std::fflush(stderr);
  if (steps == killAt) ::raise(SIGKILL);
  return TSaveStepAction::Run;
}

void Report(const char* text) {
  std::fprintf(stderr, "%s\n", text);
  std::fflush(stderr);
}

// Counts the windows that join the main window while a desktop loads and
// raises SIGTERM at the n-th.
class TDesktopLoadTerminator : public QObject {
 public:
  TDesktopLoadTerminator(int at, QObject* parent) : QObject(parent), at_(at) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ChildAdded && watched == MdiFormWindow() && IsDesktopLoading() &&
        static_cast<QChildEvent*>(event)->child()->isWidgetType() && ++seen_ == at_) {
      Report("asking to end while the desktop loads");
      ::raise(SIGTERM);
    }
    return false;
  }

 private:
  int at_;
  int seen_ = 0;
};

// A dialog whose button fails, pressed and then closed by timers of its own
// (which go with it when it is freed).
void ShowFailingDialog(TMdiForm* main) {
  auto* dialog = new TForm(main);
  auto* button = new QPushButton(QStringLiteral("Fail"), dialog);
  QObject::connect(button, &QPushButton::clicked, dialog,
                   [] { Signal(QStringLiteral("Probe:Fail - pressed")); });
  // Pressed on its key as the reader does: the events come from the loop.
  QTimer::singleShot(200, button, [button] {
    QCoreApplication::postEvent(button, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier));
    QCoreApplication::postEvent(button, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier));
  });
  QTimer::singleShot(600, dialog, [dialog] { (void)dialog->close(); });
  try {
    (void)ShowForm(dialog);
  } catch (const std::exception&) {
    Report("failure reached the caller");
  }
}

// Opens the modal window asked for, reporting when it has returned.
void OpenModal(TMdiForm* main, const QString& modal) {
  if (modal == QLatin1String("failing")) {
    ShowFailingDialog(main);
  } else if (modal == QLatin1String("box")) {
    InstallProgramBoxes();
    (void)MessageBox(QStringLiteral("No entry"), mtError, 0, QStringLiteral("Error"));
  } else {
    GoToPassage(main, pmViewPassage);
  }
  Report("modal returned");
}

void ReportEditors() {
  for (const QPointer<TBasicEditor>& editor : BasicEditors()) {
    const QString item = editor->WorkSpace.IsFile
                             ? editor->WorkSpace.FileName
                             : QStringLiteral("note %1").arg(editor->WorkSpace.NoteNumber);
    std::fprintf(stderr, "editor %s: %s changed %d\n", qPrintable(item),
                 qPrintable(editor->Lines().join(QLatin1Char('|'))), editor->SaveRequired ? 1 : 0);
  }
  std::fflush(stderr);
}

// Opens the file in an editor and types the text on its keys; with `ask`,
// closes it so that the question about the change stands open.
void EditAtReady(const QString& file, const QString& typed, bool ask) {
  TBasicEditor* editor = BasicEditorFormInit(nullptr, ntUndefined, -1, -1, file, QString(), 0, 0, rmNone);
  if (editor == nullptr) return Report("no editor");
  for (const QChar ch : typed) {
    const int key = ch == QLatin1Char(' ') ? int(Qt::Key_Space) : int(ch.toUpper().unicode());
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, ch);
    QApplication::sendEvent(editor->MwpBox, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, ch);
    QApplication::sendEvent(editor->MwpBox, &release);
  }
  Report("editor typed");
  if (!ask) return;
  InstallProgramBoxes();
  QTimer::singleShot(0, editor, [editor]() {
    (void)editor->close();
    Report("editor close returned");
  });
}

// Once the main window is ready: the windows it shows ("windows <n>") and
// its editors, then, unless `opened` already, the modal window asked for
// and the edit; "modal open" once a modal window's loop runs.
void WatchReady(QTimer& timer, const QString& modal, bool opened) {
  static bool ready = false;
  static bool modalSeen = false;
  QObject::connect(&timer, &QTimer::timeout, [&timer, modal, opened]() mutable {
    TMdiForm* main = MdiFormWindow();
    if (main == nullptr) return;
    if (!ready && main->FReady) {
      ready = true;
      int windows = 0;
      int32_t cursor = 0;
      TMdiChild* window = nullptr;
      while (GetChild(cursor, window)) ++windows;
      // The start's last step, which opens the texts kept at the end of
      // the run before, has run: ready is set in the same step.
      ReportEditors();
      if (const int verse = qEnvironmentVariableIntValue("QEL_TEST_USER_VERSE"); verse > 0)
        UserVerseList = {1, verse};
      std::fprintf(stderr, "windows %d\n", windows);
      std::fflush(stderr);
      if (!modal.isEmpty() && !opened) {
        opened = true;
        QTimer::singleShot(0, main, [main, modal]() { OpenModal(main, modal); });
      }
      if (!editFile.isEmpty()) {
        QTimer::singleShot(
            0, main, []() { EditAtReady(editFile, qEnvironmentVariable("QEL_TEST_EDIT_TYPED"), editAsk); });
      }
    }
    if (!modalSeen && (!modal.isEmpty() || editAsk) && QApplication::activeModalWidget() != nullptr) {
      modalSeen = true;
      Report("modal open");
    }
    if (ready && ((modal.isEmpty() && !editAsk) || modalSeen)) timer.stop();
  });
  timer.start(20);
}

// Opens the modal window while the start still runs: the message that ends
// the start waits until the window is open, and is handled in its loop.
class TStartModalOpener : public QObject {
 public:
  TStartModalOpener(const QString& modal, QObject* parent) : QObject(parent), modal_(modal) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    TMdiForm* main = MdiFormWindow();
    if (done_ || main == nullptr || watched != main ||
        event->type() != Platform::MessageEventType(CM_InitializationMsg))
      return false;
    done_ = true;
    Report("opening the modal window in the start");
    QTimer::singleShot(0, main, [main, modal = modal_]() { OpenModal(main, modal); });
    (void)SysPostMessage(main, CM_InitializationMsg, 0, 0);
    return true;
  }

 private:
  QString modal_;
  bool done_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  TWorkstationStart start;
  start.withApplication = [](QApplication& app) {
    killAt = qEnvironmentVariableIntValue("QEL_TEST_KILL_AT_SAVE_STEP");
    SetSafeSaveHook([](TSaveStep step) { return Step("file", static_cast<int>(step)); });
    SetCatalogueSaveHook([](TCatalogueSaveStep step) { return Step("catalogue", static_cast<int>(step)); });
    const int termAt = qEnvironmentVariableIntValue("QEL_TEST_TERM_IN_DESKTOP_LOAD");
    if (termAt > 0) app.installEventFilter(new TDesktopLoadTerminator(termAt, &app));
    editFile = qEnvironmentVariable("QEL_TEST_EDIT_AT_READY");
    editAsk = qEnvironmentVariableIntValue("QEL_TEST_EDIT_ASK") == 1;
    const QString inStart = qEnvironmentVariable("QEL_TEST_MODAL_IN_START");
    if (!inStart.isEmpty()) app.installEventFilter(new TStartModalOpener(inStart, &app));
    WatchReady(*new QTimer(&app),
               inStart.isEmpty() ? qEnvironmentVariable("QEL_TEST_MODAL_AT_READY") : inStart,
               !inStart.isEmpty());
  };
  return RunWorkstation(argc, argv, start);
}
