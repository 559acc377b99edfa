// The text control's keyboard and mouse: caret movement by screen row and
// character column, keyboard and mouse selection (both end in one selection
// mechanism: the mouse carets), automatic scrolling while dragging, the wheel
// (TRichBoxModel, see RichBoxModel.h).

#include <algorithm>
#include <utility>

#include "core/Common.h"
#include "core/MdiLink.h"
#include "core/ShellServices.h"
#include "core/VB.h"
#include "display/RichBoxModel.h"

namespace {

// The sender of the mouse events the control makes up itself.
const QString kSimulated = QStringLiteral("SimulateTextSelectionFromTokenToToken");

constexpr int kAutoScrollInterval = 100;  // ms
constexpr int kSmallestMouseMove = 3;     // pixels

bool IsNavigationKey(uint16_t key) {
  switch (key) {
    case vkPrior:
    case vkNext:
    case vkEnd:
    case vkHome:
    case vkLeft:
    case vkUp:
    case vkRight:
    case vkDown:
      return true;
    default:
      return false;
  }
}

}  // namespace

// ---- Key tables -------------------------------------------------------------------

bool TRichBoxModel::IsCursorMoveKey(uint16_t key, TShiftState shift) {
  if (shift != 0 && shift != ssCtrl) return false;
  return key == vkReturn || IsNavigationKey(key);
}

bool TRichBoxModel::IsModifierKey(uint16_t key) {
  return key == vkControl || key == vkShift || key == vkMenu || key == vkInsert || key == vkDelete;
}

bool TRichBoxModel::IsCutCopyPaste(uint16_t key, TShiftState shift) {
  // Ctrl+W (23) stands where Ctrl+V (22) would: the control pastes nothing.
  return shift == ssCtrl && (key == kKeyCopy || key == kKeyCtrlW || key == kKeyCut);
}

bool TRichBoxModel::IsRealWindowsMouseMessage(const QString& sender) {
  return sender != kSimulated;
}

bool TRichBoxModel::IsMouseMove(const TCaretPosition& caret, const TCaretPosition& last) const {
  const int lines = LinesOnCurrentScreen(GetFirstVisibleLineNumber());
  const int g = std::max(kSmallestMouseMove, view_.ClientHeight() / std::max(1, lines));
  const int64_t dx = caret.x - last.x;
  const int64_t dy = caret.y - last.y;
  return dx * dx + dy * dy > static_cast<int64_t>(g) * g;
}

bool TRichBoxModel::IsCaretOnFirstVisibleLineInTextBox(const TCaretPosition& caret) const {
  const int line = CaretToLineControlPtr(caret);
  return line <= GetFirstVisibleLineNumber() && line != 0;
}

bool TRichBoxModel::IsTopOfStretchWithTextAbove(const TCaretPosition& caret) const {
  // Line 0 of a control that holds a stretch of its owner's paragraphs is
  // not the text's start while paragraphs come before the stretch: the line
  // step up loads them, as Shift+Up does.
  return CaretToLineControlPtr(caret) == 0 && GetFirstVisibleLineNumber() == 0 && !IsRichBoxFullyLoaded() &&
         GetBaseParagraphNo() > 1;
}

bool TRichBoxModel::IsCaretOnLastVisibleLineInTextBox(const TCaretPosition& caret) const {
  const int line = CaretToLineControlPtr(caret);
  return line >= GetLastVisibleLineNumber() && line != LastLine();
}

// ---- Keys ---------------------------------------------------------------------------

void TRichBoxModel::HookKeyDown(const QString& /*sender*/, uint16_t& key, TShiftState shift) {
  if (!IsLive() || !IsTextBoxLoaded()) return;
  altPressed_ = key == vkMenu;
  PaintRichBoxNow();
  if (SimulateTextSelectionWithKeyboard(key, shift)) return;
  switch (key) {
    case kKeyCopy:
    case kKeyCut:
      // The control is read-only: cutting copies.
      if (TMdiLink* main = MdiForm()) main->EditCopyClick();
      key = 0;
      break;
    case kKeyCtrlW:
      key = 0;
      break;
    case vkReturn:
      PositionKeyReturn(key, shift);
      break;
    case vkPrior:
      PositionKeyPgUp(key, shift);
      break;
    case vkNext:
      PositionKeyPgDn(key, shift);
      break;
    // A right-to-left line begins at the right: Home and End change places.
    case vkEnd:
      if (rightToLeft_)
        PositionKeyHome(key, shift);
      else
        PositionKeyEnd(key, shift);
      break;
    case vkHome:
      if (rightToLeft_)
        PositionKeyEnd(key, shift);
      else
        PositionKeyHome(key, shift);
      break;
    case vkLeft:
      PositionKeyLeft(key, shift);
      break;
    case vkUp:
      PositionKeyUp(key, shift);
      break;
    case vkRight:
      PositionKeyRight(key, shift);
      break;
    case vkDown:
      PositionKeyDown(key, shift);
      break;
    default:
      break;
  }
  if (IsCursorMoveKey(key, shift)) MouseMoveHighLightClear();
  PaintRichBoxNow();
}

void TRichBoxModel::HookKeyUp(const QString& /*sender*/, uint16_t& key, TShiftState /*shift*/) {
  if (!IsLive()) return;
  if (key == vkMenu) {
    if (altPressed_) {
      if (TMdiLink* main = MdiForm()) main->SetFocusOnMainMenuBar();
    }
  } else if (key == vkShift && keyboardSelStart_ != -1) {
    // The selection runs from where Shift went down to the far end of what
    // the steps selected, whichever way they went.
    const int k = keyboardSelStart_;
    const int low = std::min(k, selStart_);
    const int high = std::max(k, selStart_ + selLength_);
    selStart_ = low;
    selLength_ = high - low;
    keyboardSelStart_ = -1;
    // The range stands now. The mouse carets hold only what the screen
    // showed of it: a selection made upward past the screen must not be put
    // in order from them again (which would keep only the screen's part).
    if (mouse_.selectionEnd.x != -1 &&
        CaretToTokenControlPtr(mouse_.selectionEnd) < CaretToTokenControlPtr(mouse_.anchor))
      std::swap(mouse_.anchor, mouse_.selectionEnd);
    view_.ReaderSelectionChanged();
  }
  altPressed_ = false;
}

bool TRichBoxModel::SimulateTextSelectionWithKeyboard(uint16_t& key, TShiftState shift) {
  if (shift == ssShift && key == vkShift) {
    if (keyboardSelStart_ == -1) {
      RecomputeRowAndColumn();
      HookMouseDown(kSimulated, mbLeft, ssShift, caret_);
      keyboardSelStart_ = selStart_;
      keyboardAnchor_ = caret_;
    }
    key = 0;
    return true;
  }
  if (shift == ssShift && IsNavigationKey(key)) {
    const bool home = key == (rightToLeft_ ? vkEnd : vkHome);
    const int displayBefore = displayToken_;
    // Where the screen began, in the owner's terms: a reload during the step
    // numbers the lines anew.
    const std::pair<int, int> topBefore =
        LineControlToExternalParagraphAndLineNumberOffset(GetFirstVisibleLineNumber());
    const TCaretPosition before = caret_;
    uint16_t step = key;
    switch (step) {
      case vkPrior:
        PositionKeyPgUp(step, 0);
        break;
      case vkNext:
        PositionKeyPgDn(step, 0);
        break;
      case vkEnd:
        if (rightToLeft_)
          PositionKeyHome(step, 0);
        else
          PositionKeyEnd(step, 0);
        break;
      case vkHome:
        if (rightToLeft_)
          PositionKeyEnd(step, 0);
        else
          PositionKeyHome(step, 0);
        break;
      case vkLeft:
        PositionKeyLeft(step, 0);
        break;
      case vkUp:
        PositionKeyUp(step, 0);
        break;
      case vkRight:
        PositionKeyRight(step, 0);
        break;
      case vkDown:
        PositionKeyDown(step, 0);
        break;
      default:
        break;
    }
    TCaretPosition movingEnd = caret_;
    if (home) {
      // Shift+Home selects back to the line's start: that becomes the
      // anchor and the old caret stays the moving end.
      keyboardAnchor_ = caret_;
      keyboardSelStart_ = selStart_;
      movingEnd = before;
    }
    PaintRichBoxNow();
    mouse_.anchor = keyboardAnchor_;
    const std::pair<int, int> topAfter =
        LineControlToExternalParagraphAndLineNumberOffset(GetFirstVisibleLineNumber());
    if (displayToken_ != displayBefore || topAfter != topBefore) {
      if (keyboardSelStart_ >= 0 && IsSelStartInVisibleArea(keyboardSelStart_)) {
        mouse_.anchor = SelStartToCaret(keyboardSelStart_);
      } else if (topAfter > topBefore) {
        mouse_.anchor = CaretAdjust(CaretSetToClientRect(TCaretPosition{}));
      } else {
        mouse_.anchor =
            CaretAdjust(CaretSetToClientRect(TCaretPosition{CanvasWidth(), view_.ClientHeight(), -1}));
      }
      // The anchor on the screen as it is now, for the next step.
      keyboardAnchor_ = mouse_.anchor;
    }
    mouseDown_ = true;
    HookMouseMove(kSimulated, ssLeft, movingEnd);
    HookMouseUp(kSimulated, mbLeft, ssLeft, movingEnd);
    mouseDown_ = true;  // the next step goes on with the same selection
    PositionCaretToSelStart();
    key = 0;
    return true;
  }
  if (shift == ssCtrl && key == vkA) {
    // The screen, not the whole loaded text.
    if (lastPaintedToken_ < 0) PaintRichBox(QStringLiteral("SelectAll"), ClientRect());
    SimulateTextSelectionFromTokenToToken(displayToken_, lastPaintedToken_);
    key = 0;
    return true;
  }
  if (shift == (ssCtrl | ssShift) && (key == vkEnd || key == vkHome)) {
    if (lastPaintedToken_ < 0) PaintRichBox(QStringLiteral("SelectToEnd"), ClientRect());
    const int at = CaretToTokenControlPtr(caret_);
    if (key == vkEnd) {
      SimulateTextSelectionFromTokenToToken(at, lastPaintedToken_);
    } else {
      SimulateTextSelectionFromTokenToToken(displayToken_, at);
    }
    key = 0;
    return true;
  }
  if (IsCursorMoveKey(key, shift)) SimulateTextSelectionReset(key, shift);
  return false;
}

void TRichBoxModel::SimulateTextSelectionReset(uint16_t key, TShiftState shift) {
  if (IsCutCopyPaste(key, shift)) return;
  MouseMoveHighLightClear();
  keyboardSelStart_ = -1;
}

TCaretPosition TRichBoxModel::TokenCorner(int token) const {
  const TTokenControl& t = tokens_[static_cast<size_t>(token)];
  return TCaretPosition{rightToLeft_ ? layoutWidth_ - t.x : t.x, t.y - ScreenTop(), token};
}

void TRichBoxModel::SimulateTextSelectionFromTokenToToken(int firstToken, int lastToken) {
  if (!IsValidTokenControlPtr(firstToken) || !IsValidTokenControlPtr(lastToken)) return;
  HookMouseDown(kSimulated, mbLeft, 0, TokenCorner(firstToken));
  HookMouseMove(kSimulated, ssLeft, TokenCorner(lastToken));
  HookMouseUp(kSimulated, mbLeft, 0, TokenCorner(lastToken));
  // Highlighted between the anchor and the end, the caret at the start.
  SetSelLength(selLength_);
}

// ---- Navigation steps ------------------------------------------------------------------

void TRichBoxModel::RecomputeRowAndColumn() {
  caretRow_ = CaretToTextRow(caret_);
  caretColumn_ = CaretToTextColumn(caret_);
}

void TRichBoxModel::PositionCaretAtText(int row, int column) {
  if (!IsTextBoxLoaded()) return;
  const int lines = LinesOnCurrentScreen(GetFirstVisibleLineNumber());
  if (row == lines) row = lines - 1;
  row = std::clamp(row, 0, lines - 1);
  if (column < 0 || column > CanvasWidth()) column = 0;
  caretRow_ = row;
  caretColumn_ = column;
  // Measuring may cut the stored column to the line's length.
  const int x = TextColumnToCaret_X(row, column);
  PositionCaret(TCaretPosition{x, TextRowToCaret_Y(row), -1});
}

void TRichBoxModel::PositionKeyDown(uint16_t& key, TShiftState shift) {
  if (shift != 0) return;
  // A screen reader reading a selection keeps it on the screen.
  const bool reading = ScreenReader() && selLength_ > 0;
  if (!reading || caretRow_ + 1 < LinesOnCurrentScreen(GetFirstVisibleLineNumber())) PositionTextBoxDown(1);
  key = 0;
}

void TRichBoxModel::PositionKeyUp(uint16_t& key, TShiftState shift) {
  if (shift != 0) return;
  const bool reading = ScreenReader() && selLength_ > 0;
  if (!reading || caretRow_ > 0) PositionTextBoxUp(1);
  key = 0;
}

void TRichBoxModel::PositionKeyReturn(uint16_t& key, TShiftState shift) {
  if (shift != 0) return;
  caretColumn_ = 0;
  PositionKeyDown(key, shift);
}

void TRichBoxModel::PositionKeyPgDn(uint16_t& key, TShiftState shift) {
  if (shift != 0 || !scrollBar_) return;
  const int first = GetFirstVisibleLineNumber();
  const int n = LinesOnCurrentScreen(first);
  caretColumn_ = 0;
  if (IsPgDnReloadRequired(first + n) && IsRichBoxFullyLoaded() &&
      LinesOnCurrentScreen(first + n) < LinesOnLastScreen()) {
    CtrlEnd();
    const int line = std::min(first + n, LastLine());
    SetSelStart(LineNumberToSelStart(line));
    PositionCaretToSelStart();
    RecomputeRowAndColumn();
  } else {
    PositionTextBoxDown(n);
    PositionCaretToFirstLineOnScreen();
    caretRow_ = 0;
    caretColumn_ = 0;
  }
  key = 0;
}

void TRichBoxModel::PositionKeyPgUp(uint16_t& key, TShiftState shift) {
  if (shift != 0 || !scrollBar_) return;
  caretColumn_ = 0;
  const int first = GetFirstVisibleLineNumber();
  if (!IsPgUpReloadRequired(first) || IsRichBoxFullyLoaded()) {
    PositionTextBoxUp(LinesOnPreviousScreen(first));
  } else {
    PositionTextBoxUp(LinesOnCurrentScreen(0));
  }
  PositionCaretToFirstLineOnScreen();
  caretRow_ = 0;
  caretColumn_ = 0;
  key = 0;
}

void TRichBoxModel::PositionKeyHome(uint16_t& key, TShiftState shift) {
  if (shift == 0) {
    PositionCaretAtText(caretRow_, 0);
    key = 0;
  } else if (shift == ssCtrl && IsRichBoxFullyLoaded() && scrollBar_) {
    CtrlHome();
    key = 0;
  }
}

void TRichBoxModel::PositionKeyEnd(uint16_t& key, TShiftState shift) {
  if (shift == 0) {
    PositionCaretAtText(caretRow_, CanvasWidth());
    key = 0;
  } else if (shift == ssCtrl && IsRichBoxFullyLoaded() && scrollBar_) {
    CtrlEnd();
    key = 0;
  }
}

// Moves to the neighbouring line's end (back) or start (forward), as Left
// at a line's start and Right at its end do.
void TRichBoxModel::CrossLine(bool forward) {
  uint16_t step = forward ? vkDown : vkUp;
  if (forward)
    PositionKeyDown(step, 0);
  else
    PositionKeyUp(step, 0);
  PaintRichBoxNow();
  step = forward ? vkHome : vkEnd;
  if (forward)
    PositionKeyHome(step, 0);
  else
    PositionKeyEnd(step, 0);
  RecomputeRowAndColumn();
}

// A word to the left is the last token of the previous word (the first
// token met after a blank going back); a word to the right the first inked
// token after a blank. A word on another line only takes the caret across.
void TRichBoxModel::MoveByWord(bool forward) {
  const int at = CaretToTokenControlPtr(caret_);
  const int count = static_cast<int>(tokens_.size());
  bool blank = false;
  for (int i = forward ? at + 1 : at - 1; i >= 0 && i < count; i += forward ? 1 : -1) {
    if (TokenText(i) == u" ") {
      blank = true;
      continue;
    }
    if (!blank || (forward && !tokens_[static_cast<size_t>(i)].ink)) continue;
    if (tokens_[static_cast<size_t>(i)].line != tokens_[static_cast<size_t>(at)].line) {
      CrossLine(forward);
    } else {
      SetSelStart(tokens_[static_cast<size_t>(i)].textPosition);
      PositionCaretToSelStart();
      RecomputeRowAndColumn();
    }
    return;
  }
}

void TRichBoxModel::PositionKeyLeft(uint16_t& key, TShiftState shift) {
  if (shift == 0) {
    if (caretColumn_ > 0) {
      PositionCaretAtText(caretRow_, caretColumn_ - 1);
    } else if (CaretToTokenControlPtr(caret_) != 0) {
      CrossLine(false);
    }
    key = 0;
  } else if (shift == (ssShift | ssCtrl)) {
    MoveByWord(false);
    key = 0;
  }
}

void TRichBoxModel::PositionKeyRight(uint16_t& key, TShiftState shift) {
  if (shift == 0) {
    const int before = caretColumn_;
    PositionCaretAtText(caretRow_, caretColumn_ + 1);
    // The column does not grow at a line's end.
    if (caretColumn_ <= before && CaretToTokenControlPtr(caret_) != static_cast<int>(tokens_.size()) - 1)
      CrossLine(true);
    key = 0;
  } else if (shift == (ssShift | ssCtrl)) {
    MoveByWord(true);
    key = 0;
  }
}

// ---- Mouse ----------------------------------------------------------------------------------

void TRichBoxModel::HookMouseDown(const QString& sender, TMouseButton button, TShiftState /*shift*/,
                                  const TCaretPosition& pointer) {
  if (button != mbLeft || !IsLive() || !IsTextBoxLoaded()) return;
  MouseMoveHighLightClear();
  const TCaretPosition at = CaretAdjust(CaretSetToClientRect(pointer));
  mouse_.anchor = mouse_.end = mouse_.previousEnd = mouse_.selectionEnd = at;
  selLength_ = 0;
  selStart_ = CaretToSelStart(at);
  PositionCaret(at);
  RecomputeRowAndColumn();
  if (IsRealWindowsMouseMessage(sender)) {
    // A press starts a keyboard selection at the same place, so that a
    // Shift-click later extends it.
    uint16_t key = vkShift;
    HookKeyDown(sender, key, ssShift);
    lastMouse_ = at;
  }
  autoScroll_ = 0;
  mouseDown_ = true;
}

void TRichBoxModel::HookMouseMove(const QString& sender, TShiftState shift, const TCaretPosition& pointer) {
  if (!IsLive() || !IsTextBoxLoaded()) return;
  PaintRichBoxNow();
  const TCaretPosition at = CaretAdjust(CaretSetToClientRect(pointer));
  mouse_.previousEnd = mouse_.end;
  mouse_.end = at;
  const bool dragging = mouseDown_ && shift == ssLeft;
  if (dragging) MouseMoveHighLightExtend(mouse_.anchor, at, mouse_.previousEnd);
  if (IsRealWindowsMouseMessage(sender) && IsMouseMove(at, lastMouse_)) {
    if (dragging) {
      if (IsCaretOnFirstVisibleLineInTextBox(at) || IsTopOfStretchWithTextAbove(at)) {
        autoScroll_ = 1;
      } else if (IsCaretOnLastVisibleLineInTextBox(at)) {
        autoScroll_ = 2;
      } else {
        autoScroll_ = 0;
      }
      // A running timer keeps its time: restarted by every move, it would
      // never fire while the pointer keeps moving past the edge.
      if (autoScroll_ == 0) {
        StopAutoScroll();
      } else if (!autoScrollTimerOn_) {
        StartAutoScroll();
      }
    }
    lastMouse_ = at;
  }
}

void TRichBoxModel::HookMouseUp(const QString& sender, TMouseButton button, TShiftState /*shift*/,
                                const TCaretPosition& pointer) {
  // Any release stops the timer; an auto-scroll step, which releases a
  // simulated button, starts it again.
  StopAutoScroll();
  if (button != mbLeft || !mouseDown_ || !IsLive() || !IsTextBoxLoaded()) return;
  mouseDown_ = false;
  const TCaretPosition at = CaretAdjust(CaretSetToClientRect(pointer));
  // The automatic scrolling's steps draw the highlight up to the caret they
  // move, which keeps its column and need not stand under the pointer: the
  // release selects up to the pointer, and the highlight goes there too.
  if (!IsSameCaret(at, mouse_.end)) {
    MouseMoveHighLightExtend(mouse_.anchor, at, mouse_.end);
    mouse_.previousEnd = mouse_.end;
    mouse_.end = at;
  }
  mouse_.selectionEnd = at;
  MouseMoveSetSelLength(mouse_.anchor, at);
  if (IsRealWindowsMouseMessage(sender)) {
    uint16_t key = vkShift;
    HookKeyUp(sender, key, 0);
  }
}

void TRichBoxModel::StartAutoScroll() {
  autoScrollTimerOn_ = true;
  view_.StartAutoScrollTimer(kAutoScrollInterval);
}

void TRichBoxModel::StopAutoScroll() {
  autoScrollTimerOn_ = false;
  view_.StopAutoScrollTimer();
}

void TRichBoxModel::AutoScrollTimer() {
  StopAutoScroll();
  if (!IsLive() || !mouseDown_ || autoScroll_ == 0) return;
  PaintRichBoxNow();
  const int line = CaretToLineControlPtr(mouse_.end);
  if ((autoScroll_ == 1 && (line != 0 || IsTopOfStretchWithTextAbove(mouse_.end))) ||
      (autoScroll_ == 2 && line != LastLine())) {
    // The line step goes on from the pointer's line, which is the top or
    // bottom one: the selection grows by a line and the text scrolls.
    caretRow_ = CaretToTextRow(mouse_.end);
    caretColumn_ = CaretToTextColumn(mouse_.end);
    uint16_t key = autoScroll_ == 1 ? vkUp : vkDown;
    HookKeyDown(QStringLiteral("AutoScrollTimer"), key, ssShift);
    StartAutoScroll();
    // A release waiting in the queue stops the timer before the next step.
    Doevents();
  }
}

void TRichBoxModel::HookMouseWheel(TShiftState shift, int wheelDelta, const QPoint& point, bool& handled) {
  if (shift != 0 && shift != ssCtrl) return;
  if (!IsLive() || !scrollBar_ || !IsTextBoxLoaded()) return;
  MouseMoveHighLightClear();
  PaintRichBoxNow();
  const int step = wheelDelta > 0 ? -1 : 1;
  int target = GetFirstVisibleLineNumber() + step;
  if (IsValidLineControlPtr(target) && IsValidLineControlPtr(target + LinesOnLastScreen())) {
    displayToken_ = lineArray_[static_cast<size_t>(target)].firstToken;
  } else {
    // Near either end the line keys do the work, and may reload.
    caretRow_ = wheelDelta > 0 ? 0 : LinesOnCurrentScreen(GetFirstVisibleLineNumber()) - 1;
    uint16_t key = wheelDelta > 0 ? vkUp : vkDown;
    HookKeyDown(QStringLiteral("HookMouseWheel"), key, 0);
    target = GetFirstVisibleLineNumber();
  }
  if (IsValidLineControlPtr(target)) {
    const TCaretPosition at = CaretAdjust(CaretSetToClientRect(TCaretPosition{point.x(), point.y(), -1}));
    mouse_.anchor = mouse_.end = mouse_.previousEnd = mouse_.selectionEnd = at;
    caret_ = at;
    selStart_ = CaretToSelStart(at);
    PaintRichBox(QStringLiteral("HookMouseWheel"), ClientRect());
    caretShown_ = true;
    ShowCaretNow();
    view_.ReaderCaretMoved();
    RecomputeRowAndColumn();
    ScrollBarUpdatePositionAndTitle(target);
    if (shift == ssCtrl) SyncScrollRichBox();
  } else {
    caret_ = TCaretPosition{};
  }
  handled = true;
}

void TRichBoxModel::HookRichBoxReload() {
  if (IsLive()) LineControlInitial(true);
}
