#pragma once
// The seam through which headless code reaches message boxes and prompts.
// The engine, the compiler and the tools never open a window themselves: they
// call ShowBox, and whatever BoxSeam is installed answers. The GUI installs a
// Qt implementation at start-up; tests install a RecordingBoxes; with nothing
// installed, boxes are written to stderr and answered with their default.
//
// Button sets and answers keep the values of the Windows message box, since
// the program's message routines pass them through unchanged.

#include <QString>
#include <vector>

namespace Platform {

// Button sets (MB_*).
constexpr int kBoxOk = 0;
constexpr int kBoxOkCancel = 1;
constexpr int kBoxAbortRetryIgnore = 2;
constexpr int kBoxYesNoCancel = 3;
constexpr int kBoxYesNo = 4;
constexpr int kBoxRetryCancel = 5;

// Answers (ID*).
constexpr int kAnswerOk = 1;
constexpr int kAnswerCancel = 2;
constexpr int kAnswerAbort = 3;
constexpr int kAnswerRetry = 4;
constexpr int kAnswerIgnore = 5;
constexpr int kAnswerYes = 6;
constexpr int kAnswerNo = 7;

enum class BoxIcon { None, Information, Warning, Error, Question };

struct BoxRequest {
  QString caption;
  QString text;
  int buttons = kBoxOk;
  BoxIcon icon = BoxIcon::None;
  // True for the plain system box of the Windows error reports; false for
  // the program's own message box.
  bool systemBox = false;
  // Help topic of the box's Help button (0: no Help button). Only question
  // boxes of the program's own message box show one.
  int helpTopic = 0;
};

class BoxSeam {
 public:
  virtual ~BoxSeam() = default;
  // Shows the box and returns one of the kAnswer* values.
  virtual int Show(const BoxRequest& request) = 0;
};

// The answer a box gets when nobody can be asked: OK, Yes, Retry or Abort,
// the first button of its set.
int DefaultAnswer(int buttons);

// The answer a box gets from a program that runs with nobody to ask and
// must not go ahead on its own: No to a question, Cancel or Abort where the
// set has them, OK to a notice.
int RefusalAnswer(int buttons);

// Installs the seam (not owned; it must outlive its use). nullptr restores
// the stderr fallback. Only the GUI thread calls this.
void InstallBoxSeam(BoxSeam* seam);

// Shows a box through the installed seam.
int ShowBox(const BoxRequest& request);

// A seam for tests: records every box and answers from a queue (then with
// the default answer).
class RecordingBoxes : public BoxSeam {
 public:
  int Show(const BoxRequest& request) override;

  std::vector<BoxRequest> shown;
  std::vector<int> answers;  // consumed from the front
};

// A seam for programs that run unattended (the command-line module
// builder): every box is written to stderr with the answer it got, the
// refusal of its set.
class UnattendedBoxes : public BoxSeam {
 public:
  int Show(const BoxRequest& request) override;
};

// Installs a seam for the lifetime of the object and restores the previous one.
class ScopedBoxSeam {
 public:
  explicit ScopedBoxSeam(BoxSeam* seam);
  ~ScopedBoxSeam();
  ScopedBoxSeam(const ScopedBoxSeam&) = delete;
  ScopedBoxSeam& operator=(const ScopedBoxSeam&) = delete;

 private:
  BoxSeam* previous_;
};

}  // namespace Platform
