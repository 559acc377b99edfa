/*
 * Answers message boxes through one installed seam, held in a plain pointer that InstallBoxSeam
 * and ScopedBoxSeam both set and ShowBox reads. With none installed the text goes to stderr and
 * DefaultAnswer decides, whereas UnattendedBoxes prints and returns the choice of RefusalAnswer.
 */
#include "platform/Boxes.h"

#include <cstdio>

#include "platform/Seams.h"
namespace Platform {

namespace {
BoxSeam* installedSeam = nullptr;
// An unattended start keeps the default: the boxes go to the error output
// and take their default answers.
const TSeamDeclaration boxesSeam("Boxes.boxes", installedSeam);
}  // namespace

int DefaultAnswer(int buttons) {
  switch (buttons) {
    case kBoxYesNo:
    case kBoxYesNoCancel:
      return kAnswerYes;
    case kBoxRetryCancel:
      return kAnswerRetry;
    case kBoxAbortRetryIgnore:
      return kAnswerAbort;
    default:
      return kAnswerOk;
  }
}

// A yes-no box has no Cancel button, so No is its refusal; with Cancel in the set, Cancel wins
// over No.
int RefusalAnswer(int buttons) {
  switch (buttons) {
    case kBoxYesNo:
      return kAnswerNo;
    case kBoxOkCancel:
    case kBoxYesNoCancel:
    case kBoxRetryCancel:
      return kAnswerCancel;
    case kBoxAbortRetryIgnore:
      return kAnswerAbort;
    default:
      return kAnswerOk;
  }
}

void InstallBoxSeam(BoxSeam* seam) {
  installedSeam = seam;
}

int ShowBox(const BoxRequest& request) {
  if (installedSeam) return installedSeam->Show(request);
  std::fprintf(stderr, "[%s] %s\n", qPrintable(request.caption), qPrintable(request.text));
  return DefaultAnswer(request.buttons);
}

int RecordingBoxes::Show(const BoxRequest& request) {
  shown.push_back(request);
  if (answers.empty()) return DefaultAnswer(request.buttons);
  const int answer = answers.front();
  answers.erase(answers.begin());
  return answer;
}

int UnattendedBoxes::Show(const BoxRequest& request) {
  const int answer = RefusalAnswer(request.buttons);
  // Indexed by kAnswer* value, which starts at 1: kAnswerNo is 7 and prints No. A new answer needs
  // its name here.
  static const char* const names[] = {"", "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"};
  std::fprintf(stderr, "[%s] %s (answered %s: nobody to ask)\n", qPrintable(request.caption),
               qPrintable(request.text), names[answer]);
  return answer;
}

// Scopes must end in reverse order of their start, or an older pointer would be put back.
ScopedBoxSeam::ScopedBoxSeam(BoxSeam* seam) : previous_(installedSeam) {
  installedSeam = seam;
}

ScopedBoxSeam::~ScopedBoxSeam() {
  installedSeam = previous_;
}

}  // namespace Platform
