/*
 * Tracks nested start-up phases as a stack of levels and mirrors the innermost one in an optional
 * progress view. ProgressFormBegin pushes a level and opens the window with the first one;
 * ProgressFormEnd pops it and restores the outer caption and status, or closes the window after
 * the last. The state is kept even when no factory supplies a view, so the query functions at the
 * end work without one.
 */
#include "core/StartupStatus.h"

#include <QStringList>
#include <vector>

#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/VB.h"
#include "platform/Seams.h"

namespace {

struct TLevel {
  QString caption;
  uint8_t id = 0;
  QString status;
};

constexpr uint8_t kScanningDrives = 1;
constexpr uint8_t kProgramInitialization = 19;

struct TProgressState {
  bool captionsLoaded = false;
  QStringList captions;
  std::vector<TLevel> levels;
  bool silent = false;
  bool open = false;
  QString caption;
  QString status;
  std::unique_ptr<TProgressView> view;
};

TProgressState state;
// Kept outside the state so that the reset in FinalStartupStatus does not drop the factory.
TProgressViewFactory viewFactory;
const TSeamDeclaration viewFactorySeam("StartupStatus.viewFactory", viewFactory);

// Until InitialStartupStatus has loaded the captions, only the two ids with built-in captions are
// accepted.
bool Usable(uint8_t id) {
  return state.captionsLoaded || id == kScanningDrives || id == kProgramInitialization;
}

QString CaptionOf(uint8_t id) {
  if (state.captionsLoaded) return id < state.captions.size() ? state.captions[id] : QString();
  return id == kScanningDrives ? QStringLiteral("Scanning Drives") : QStringLiteral("Program Initialization");
}

void CloseWindow() {
  // Has to come before the reset, while there is still a view to switch the cursor back.
  if (state.view) state.view->SetBusyCursor(false);
  state.view.reset();
  state.open = false;
  state.caption.clear();
  state.status.clear();
}

}  // namespace

void SetProgressViewFactory(TProgressViewFactory factory) {
  viewFactory = std::move(factory);
}

bool ProgressSkip(uint8_t id) {
  // Besides giving the answer, this sets the flag that mutes ProgressFormStatus, which holds until
  // a later call with an id outside this list.
  state.silent = id == 13 || id == 14 || id == 19 || id == 20 || id == 21;
  return state.silent;
}

void ProgressFormBegin(uint8_t id, const QString& detail) {
  if (!Usable(id)) return;
  if (ProgressSkip(id)) return;
  if (!state.open) {
    state.open = true;
    if (viewFactory) state.view = viewFactory();
  }
  if (state.view) state.view->SetBusyCursor(true);
  QString caption = CaptionOf(id);
  if (!detail.isEmpty()) caption += QStringLiteral(" <") + detail + QLatin1Char('>');
  state.levels.push_back(TLevel{caption, id, QString()});
  state.caption = caption;
  if (state.view) {
    state.view->SetCaption(caption);
    state.view->SetVisible(true);
  }
  // The level is already pushed, so the caption becomes its first status, the text an inner
  // level's end restores if no other has followed.
  ProgressFormStatus(caption);
}

void ProgressFormEnd(uint8_t id) {
  if (!Usable(id)) return;
  if (ProgressSkip(id)) return;
  // Only the innermost level can end: with the captions loaded, after Begin(1) and Begin(2) an
  // End(1) does nothing until End(2) has run.
  if (state.levels.empty() || state.levels.back().id != id) return;
  state.levels.pop_back();
  if (!state.levels.empty()) {
    const TLevel& top = state.levels.back();
    state.caption = top.caption;
    if (state.view) state.view->SetCaption(top.caption);
    ProgressFormStatus(top.status);
  } else {
    CloseWindow();
  }
}

void ProgressFormStatus(const QString& text) {
  if (!state.open || state.silent) return;
  if (!state.levels.empty()) state.levels.back().status = text;
  state.status = text;
  if (state.view) {
    state.view->SetBusyCursor(true);
    state.view->ShowStatus(text);
  }
  Doevents();
}

void ProgressFormVisible(bool visible) {
  // The levels stay as they are, and the next phase that begins unskipped shows the window again.
  if (state.view) state.view->SetVisible(visible);
}

void InitialStartupStatus() {
  state.captions.clear();
  GetMessageList(kControlInitialization, state.captions);
  state.captionsLoaded = true;
}

void FinalStartupStatus() {
  // Closing first releases the busy cursor, which the assignment alone would not do. The
  // assignment then drops levels and captions, leaving only the built-in ids usable.
  CloseWindow();
  state = TProgressState();
}

bool ProgressWindowOpen() {
  return state.open;
}
QString ProgressCaption() {
  return state.caption;
}
QString ProgressStatusText() {
  return state.status;
}
int ProgressLevelCount() {
  return static_cast<int>(state.levels.size());
}
