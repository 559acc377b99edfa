// The text control's scrolling by display lines, its two scroll bars and the
// protocol with the window that owns the paragraphs (TRichBoxModel, see
// RichBoxModel.h).

#include <algorithm>

#include "core/WinSys.h"
#include "display/RichBoxModel.h"

namespace {

// The system's smallest scroll thumb and its arrow buttons, in pixels.
constexpr int kThumbMinimum = 17;
constexpr int kArrowHeight = 17;

// An owner that loads less than four screens of text is told to load more.
constexpr int kAdviceLimit = 800;

}  // namespace

// ---- The owner and the paragraph numbering ------------------------------------------

void TRichBoxModel::SetThreshHold(QObject* owner, int32_t baseParagraph, int32_t /*lastParagraph*/,
                                  int32_t groupSize) {
  // The owner must be in place before the last call here, which may already send it
  // CM_RichBoxAdjustThreshHold. baseParagraph is the owner's number for the paragraph that is
  // number 1 inside the control.
  ownerWindow_ = owner;
  baseParagraph_ = baseParagraph;
  SetScrollBarSmallChange(groupSize);
  AdjustThreshHoldValuesForLoading();
}

// With no owner the message is dropped. CheckThreshHold then finds reloaded_ still false and
// reports that nothing was loaded.
void TRichBoxModel::SendToOwner(unsigned message, intptr_t wParam, intptr_t lParam) {
  if (!ownerWindow_.isNull()) SysSendMessage(ownerWindow_.data(), message, wParam, lParam);
}

// A group of n > 1 text rows takes n + 1 internal paragraphs, and the result is the first of its
// group. With n = 3, rows 1 to 3 give 1 and row 4 gives 4 * (3 / 3) + 1 = 5.
int TRichBoxModel::ExternalTextRowToLineParagraphNo(int documentLine) const {
  const int n = groupSize_ == kGroupSizeNotSet ? 1 : groupSize_;
  const int p = n == 1 ? 1 : n + 1;
  return p * ((documentLine - 1) / n) + 1;
}

// The owner counts whole groups, so every internal paragraph of a group maps to one number. With a
// group size of 3 and baseParagraph_ 10, internal 1 to 4 give 10 and 5 to 8 give 11.
int TRichBoxModel::ParagraphNoToExternalParagraphNo(int internal) const {
  const int n = groupSize_ == kGroupSizeNotSet ? 1 : groupSize_;
  const int p = n == 1 ? 1 : n + 1;
  return (internal - 1) / p + baseParagraph_;
}

// Inverse of ParagraphNoToExternalParagraphNo, except that it yields only the group's first
// internal paragraph: with a group size of 3 and base 10, owner number 11 gives 5.
int TRichBoxModel::ExternalParagraphNoToParagraphNo(int owner) const {
  const int n = groupSize_ == kGroupSizeNotSet ? 1 : groupSize_;
  const int p = n == 1 ? 1 : n + 1;
  return (owner - baseParagraph_) * p + 1;
}

int TRichBoxModel::IsValidParagraphNo(int owner) const {
  const int internal = ExternalParagraphNoToParagraphNo(owner);
  // Paragraph numbers never fall from one display line to the next.
  const auto it = std::lower_bound(lineArray_.begin(), lineArray_.end(), internal,
                                   [](const TLineControl& l, int p) { return l.paragraph < p; });
  // The search stops at the first display line of the paragraph, even when it wraps over several.
  // A paragraph that is not loaded gives -1, which callers must test before indexing.
  if (it == lineArray_.end() || it->paragraph != internal) return -1;
  return static_cast<int>(it - lineArray_.begin());
}

int TRichBoxModel::ExternalParagraphNoToLineControlPtr(int owner) const {
  return std::max(0, IsValidParagraphNo(owner));
}

int TRichBoxModel::LineControlToExternalParagraphNo(int line) const {
  if (!IsValidLineControlPtr(line)) return 1;
  return ParagraphNoToExternalParagraphNo(lineArray_[static_cast<size_t>(line)].paragraph);
}

// Line indexes change when the owner reloads, but this pair still names the same place. The
// scrolling methods take it before CheckThreshHold and turn it back into a line afterwards. The
// offset counts display lines from the start of the owner's paragraph.
std::pair<int, int> TRichBoxModel::LineControlToExternalParagraphAndLineNumberOffset(int line) const {
  const int owner = LineControlToExternalParagraphNo(line);
  if (!IsValidLineControlPtr(line)) return {owner, 0};
  return {owner, line - ExternalParagraphNoToLineControlPtr(owner)};
}

// If the offset leads outside the loaded lines, the last line is taken instead.
int TRichBoxModel::ExternalParagraphAndLineNumberOffsetToLineControlPtr(int owner, int offset) const {
  const int line = ExternalParagraphNoToLineControlPtr(owner) + offset;
  return IsValidLineControlPtr(line) ? line : LastLine();
}

int TRichBoxModel::GetCurrentLineControlPtr() const {
  if (scrollBar_) return scrollPosition_;
  return CaretToLineControlPtr(mouse_.anchor);
}

int TRichBoxModel::GetCurrentParagraphNo() const {
  const int line = GetCurrentLineControlPtr();
  if (!IsValidLineControlPtr(line)) return 1;
  return lineArray_[static_cast<size_t>(line)].paragraph;
}

int TRichBoxModel::GetParagraphNoAt(const TCaretPosition& caret) const {
  const int line = CaretToLineControlPtr(caret);
  if (!IsValidLineControlPtr(line)) return 1;
  return lineArray_[static_cast<size_t>(line)].paragraph;
}

// ---- Reload thresholds --------------------------------------------------------------

void TRichBoxModel::SetReloadLimits(int n) {
  lowThreshold_ = n;
  highThreshold_ = LastLine() - n;
}

// In a short text the two zones can overlap, so only the edge the reader is moving towards counts.
int TRichBoxModel::CheckThreshHoldForReload(int line, int direction) const {
  if (IsRichBoxFullyLoaded()) return 0;
  if (direction == kReloadUp && line <= lowThreshold_) return kReloadUp;
  if (direction == kReloadDown && line >= highThreshold_) return kReloadDown;
  return 0;
}

// True means the text is fully loaded or was just reloaded; false means no reload was due or none
// took place. After a reload, line indexes and text positions taken earlier are stale.
bool TRichBoxModel::CheckThreshHold(const QString& /*sender*/, int line, int direction) {
  if (IsRichBoxFullyLoaded()) return true;
  const int due = CheckThreshHoldForReload(line, direction);
  if (due == 0) return false;
  // A keyboard selection (Shift held, or a drag scrolling) goes on over the
  // reload; the layout pass forgets where it began, and the text positions
  // change with the lines loaded: its start is held as the owner's paragraph
  // and the characters into it.
  const int keyboardStart = keyboardSelStart_;
  int startParagraph = 0;
  int startOffset = 0;
  if (keyboardStart >= 0) {
    startParagraph = LineControlToExternalParagraphNo(SelStartToLineControlPtr(keyboardStart));
    // Example: the selection began at character 325 and its paragraph at 300, so 25 is kept. If
    // that paragraph starts at 900 after the reload, the selection start becomes 925.
    startOffset = keyboardStart - LineNumberToSelStart(ExternalParagraphNoToLineControlPtr(startParagraph));
  }
  // The owner reloads inside the message; its layout pass sets the answer.
  reloaded_ = false;
  SendToOwner(CM_RichBoxReloadThreshholdLoad, due, LineControlToExternalParagraphNo(line));
  // The owner's code ran inside the message, so the control's own state is asked again before it
  // is used.
  const bool reloaded = reloaded_ && IsLive();
  if (reloaded && keyboardStart >= 0) {
    const int first = IsValidParagraphNo(startParagraph);
    if (first >= 0) {
      keyboardSelStart_ = LineNumberToSelStart(first) + startOffset;
    } else {
      // No longer loaded: the selection keeps what is, from the loaded
      // text's near end.
      keyboardSelStart_ = startParagraph < baseParagraph_ ? 0 : LineNumberToSelStart(LinesInRichBox());
    }
  }
  return reloaded;
}

void TRichBoxModel::AdjustThreshHoldValuesForLoading() {
  if (IsRichBoxFullyLoaded() || !IsTextBoxLoaded() || view_.ClientHeight() <= 0) return;
  const TTokenControl& t = tokens_[static_cast<size_t>(lineArray_.back().firstToken)];
  // The loaded height in units of 200 per screen, so kAdviceLimit is four screens. Text ending at
  // pixel 1500 in a 600 pixel window gives 500 and is reported. The cast keeps the multiplication
  // from overflowing an int.
  const int64_t r = static_cast<int64_t>(t.y + t.height) * 200 / view_.ClientHeight();
  if (r < kAdviceLimit) SendToOwner(CM_RichBoxAdjustThreshHold, static_cast<intptr_t>(r), 0);
}

// ---- The vertical scroll bar ----------------------------------------------------------

bool TRichBoxModel::IsValidScrollBarPosition(int position) const {
  // Position 0 is accepted even for an empty text, but without a scroll bar no position is valid.
  return scrollBar_ && position >= 0 && position <= std::max(0, LastLine());
}

void TRichBoxModel::SetScrollPosition(int line) {
  scrollPosition_ = line;
  view_.ScrollBarSetPosition(line);
}

// The two bars count differently: the whole-list bar in the owner's paragraphs, the ordinary one
// in display lines. The result tells whether the position changed. The whole-list position is
// stored even while its bar is hidden, and ShowExtremeScrollBar applies it later.
bool TRichBoxModel::SetScrollBarPositionValue(bool extreme, int position) {
  if (extreme) {
    if (extremePosition_ == position) return false;
    extremePosition_ = position;
    if (extremeBar_) view_.ExtremeScrollBarSetPosition(position);
    return true;
  }
  if (scrollPosition_ == position) return false;
  SetScrollPosition(position);
  return true;
}

// The result is used as a number of lines, at least kThumbMinimum. For a height of 634 and
// LastLine() 19, (634 - 34) / 20 = 30 is capped at 19; with LastLine() 99 the share is 6, raised
// to 17. Adding 1 keeps the divisor above zero for an empty text.
int TRichBoxModel::SetThumbTab() const {
  const int maximum = std::max(0, LastLine());
  const int perLine = (view_.ClientHeight() - 2 * kArrowHeight) / (maximum + 1);
  return std::max(kThumbMinimum, std::min(perLine, maximum));
}

void TRichBoxModel::ScrollBarSetLimits() {
  if (!scrollBar_) return;
  const int last = std::max(0, LastLine());
  int smallChange = groupSize_ == kGroupSizeNotSet ? 1 : groupSize_;
  if (largeChange_ >= last) {
    // The text is about one screen long: there is nothing to page.
    smallChange = 1;
    largeChange_ = 1;
    SetScrollPosition(0);
  }
  // The thumb's minimum can exceed a short text, so it is capped again: with last = 5, a thumb of
  // 17 becomes 5.
  view_.ScrollBarSetLimits(last, std::min(SetThumbTab(), std::max(1, last)), smallChange);
}

int TRichBoxModel::GetScrollBarPosition() const {
  if (!scrollBar_) return 0;
  return LineControlToExternalParagraphNo(scrollPosition_);
}

// Moves the view to the paragraph's first line and leaves caret and selection alone. A paragraph
// that is not loaded is ignored, and painting is deferred.
void TRichBoxModel::SetScrollBarPosition(int owner) {
  if (!scrollBar_) return;
  const int line = IsValidParagraphNo(owner);
  if (line < 0 || line == scrollPosition_ || !IsValidScrollBarPosition(line)) return;
  SetScrollPosition(line);
  displayToken_ = lineArray_[static_cast<size_t>(line)].firstToken;
  DebouncePaintMessages(QStringLiteral("SetScrollBarPosition"));
}

// False means the paragraph is not loaded, or lies so near the edge in the given direction that
// more text is needed first; nothing has moved then. Without a scroll bar there is nothing to do
// and the answer is true.
bool TRichBoxModel::SetScrollBarPositionEx(int owner, int direction) {
  if (!scrollBar_) return true;
  const int line = IsValidParagraphNo(owner);
  if (line < 0 || !IsValidLineControlPtr(line)) return false;
  SetReloadLimits(LinesOnCurrentScreen(line));
  if (CheckThreshHoldForReload(line, direction) != 0) return false;
  SetScrollBarPosition(owner);
  // SetScrollBarPosition returns early when the line is already current, so the title and the
  // whole-list bar are brought up to date here in either case.
  ScrollBarUpdatePositionAndTitle(line);
  PaintRichBoxNow();
  return true;
}

void TRichBoxModel::ScrollBarUpdatePositionAndTitle(int line) {
  if (!IsValidScrollBarPosition(line)) return;
  SetScrollPosition(line);
  // The whole-list bar follows the reader too.
  if (extremeBar_) SetScrollBarPositionValue(true, LineControlToExternalParagraphNo(line));
  if (QObject* parent = view_.ParentWindow())
    SysSendMessage(parent, CM_RichBoxUpdateTitle, LineControlToExternalParagraphNo(line), line + 1);
}

void TRichBoxModel::ScrollBarPositionToCaret(const TCaretPosition& caret) {
  ScrollBarUpdatePositionAndTitle(CaretToLineControlPtr(caret));
}

// Posted rather than sent, so the parent handles it after the current scrolling step has returned.
void TRichBoxModel::SyncScrollRichBox() {
  if (QObject* parent = view_.ParentWindow())
    (void)SysPostMessage(parent, CM_RichBoxSyncScroll, GetScrollBarPosition(), 0);
}

// ---- The whole-list scroll bar --------------------------------------------------------

void TRichBoxModel::SetScrollBarExtremeLimits(int32_t minimum, int32_t maximum, bool noScrollBar) {
  if (IsRichBoxFullyLoaded()) {
    SetScrollBarExtremeLimitsEx(-1, -1, noScrollBar);
  } else {
    SetScrollBarExtremeLimitsEx(minimum, maximum, noScrollBar);
  }
}

// A minimum of -1 stands for no range, and a reversed range such as 5 to 3 is turned into that.
// This also guarantees the minimum <= maximum that std::clamp requires below.
void TRichBoxModel::SetScrollBarExtremeLimitsEx(int32_t minimum, int32_t maximum, bool noScrollBar) {
  if (maximum < minimum) minimum = -1;
  if (minimum == -1) maximum = -1;
  extremeMinimum_ = minimum;
  extremeMaximum_ = maximum;
  extremeTracked_ = -1;
  if (minimum != -1 && scrollBar_) {
    extremeBar_ = true;
    extremePosition_ = std::clamp(GetScrollBarPosition(), minimum, maximum);
  } else {
    extremeBar_ = false;
  }
  noScrollBar_ = noScrollBar;
  ShowExtremeScrollBar();
}

bool TRichBoxModel::IsScrollBarExtreme() const {
  return scrollBar_ && extremeMinimum_ != -1 && !IsRichBoxFullyLoaded();
}

void TRichBoxModel::ShowExtremeScrollBar() {
  // The whole-list bar stands in the vertical bar's place while it is in use.
  if (extremeBar_ && !IsScrollBarExtreme()) extremeBar_ = false;
  view_.ExtremeScrollBarShow(extremeBar_, extremeMinimum_, extremeMaximum_);
  if (extremeBar_) view_.ExtremeScrollBarSetPosition(extremePosition_);
}

// Dragging only remembers the paragraph and updates the title; the owner is asked to load around
// the target once the thumb is released or sent to an end. This spares a reload for every step of
// the drag.
void TRichBoxModel::ScrollBarExtremeScroll(TScrollCode code, int position) {
  if (!IsLive() || !extremeBar_) return;
  PaintRichBoxNow();
  int target = -1;
  switch (code) {
    case scTrack:
      extremeTracked_ = position;
      if (QObject* parent = view_.ParentWindow())
        SysSendMessage(parent, CM_RichBoxUpdateTitle, position, position + 1);
      return;
    case scPosition:
      // The last tracked paragraph takes precedence over the position in the release event, which
      // serves only when no tracking came before it.
      target = extremeTracked_ != -1 ? extremeTracked_ : position;
      extremeTracked_ = -1;
      SetScrollBarPositionValue(true, target);
      break;
    case scTop:
      target = extremeMinimum_;
      break;
    case scBottom:
      target = extremeMaximum_;
      break;
    case scLineUp:
    case scLineDown:
    case scPageUp:
    case scPageDown:
      // Small steps are relative to the lines on screen, so they go through the ordinary bar's
      // path with its line index, not a paragraph number.
      ScrollBarScroll(code, scrollPosition_);
      return;
    case scEndScroll:
      return;
  }
  SendToOwner(CM_RichBoxReloadThreshholdLoad, kReloadAround, target);
}

// ---- Scroll bar events ------------------------------------------------------------------

void TRichBoxModel::ScrollBarScroll(TScrollCode code, int position) {
  if (!IsLive() || !IsTextBoxLoaded()) return;
  switch (code) {
    case scLineUp:
      SendKey(QStringLiteral("ScrollBarScroll"), vkUp, 0);
      break;
    case scLineDown:
      SendKey(QStringLiteral("ScrollBarScroll"), vkDown, 0);
      break;
    case scPageUp:
      SendKey(QStringLiteral("ScrollBarScroll"), vkPrior, 0);
      break;
    case scPageDown:
      SendKey(QStringLiteral("ScrollBarScroll"), vkNext, 0);
      break;
    case scPosition:
      // Tracking moves scrollPosition_ but not displayToken_, so this comparison still sees a drag
      // as a move. A release on the line already at the top does nothing and keeps the caret where
      // it is.
      if (IsValidLineControlPtr(position) &&
          lineArray_[static_cast<size_t>(position)].firstToken != displayToken_)
        ScrollBarPositionCommand(position);
      break;
    case scTrack:
      ScrollBarUpdatePositionAndTitle(position);
      break;
    case scTop:
      SendKey(QStringLiteral("ScrollBarScroll"), vkHome, ssCtrl);
      break;
    case scBottom:
      SendKey(QStringLiteral("ScrollBarScroll"), vkEnd, ssCtrl);
      break;
    case scEndScroll:
      // A thumb let go within its own length of the end goes fully to the end: with LastLine() 99
      // and a thumb of 17, this holds from position 82 on.
      if (position + SetThumbTab() >= LastLine()) SendKey(QStringLiteral("ScrollBarScroll"), vkEnd, ssCtrl);
      break;
  }
}

void TRichBoxModel::SendKey(const QString& sender, uint16_t key, TShiftState shift) {
  HookRichBoxSetFocus(sender);
  HookKeyDown(sender, key, shift);
}

void TRichBoxModel::ScrollBarPositionCommand(int line) {
  if (!IsValidLineControlPtr(line)) return;
  // With LastLine() 99 and 20 lines on the last screen, lines below 79 are shown directly. From 79
  // on, a partly loaded text takes the other branch.
  if (IsRichBoxFullyLoaded() || line < LastLine() - LinesOnLastScreen()) {
    displayToken_ = lineArray_[static_cast<size_t>(line)].firstToken;
    selStart_ = tokens_[static_cast<size_t>(displayToken_)].textPosition;
    PaintRichBox(QStringLiteral("ScrollBarPositionCommand"), ClientRect());
  } else {
    // Near the end of what is loaded: a screen above it, and Page Down loads on.
    const int top = std::max(0, line - LinesOnPreviousScreen(line));
    displayToken_ = lineArray_[static_cast<size_t>(top)].firstToken;
    uint16_t key = vkNext;
    HookKeyDown(QStringLiteral("ScrollBarPositionCommand"), key, 0);
  }
  caretRow_ = 0;
  caretColumn_ = 0;
  PositionCaretAtText(0, 0);
  // The first visible line is read back instead of using the argument, since Page Down may have
  // scrolled or reloaded the text.
  ScrollBarUpdatePositionAndTitle(GetFirstVisibleLineNumber());
}

// ---- Screens ------------------------------------------------------------------------------

int TRichBoxModel::LinesOnCurrentScreen(int firstLine) const {
  int count = 0;
  int total = 0;
  for (int l = std::max(0, firstLine); l < LinesInRichBox(); ++l) {
    total += lineArray_[static_cast<size_t>(l)].height;
    if (total >= view_.ClientHeight()) break;
    ++count;
  }
  return std::max(1, count);
}

// Counts upwards from the line above the given one, which is itself left out. Unlike
// LinesOnCurrentScreen it can return 0, at the top of the text or below a very tall line.
int TRichBoxModel::LinesOnPreviousScreen(int line) const {
  int count = 0;
  int total = 0;
  for (int l = std::min(line, LinesInRichBox()) - 1; l >= 0; --l) {
    total += lineArray_[static_cast<size_t>(l)].height;
    if (total >= view_.ClientHeight()) break;
    ++count;
  }
  return count;
}

int TRichBoxModel::LinesOnLastScreen() const {
  return LinesOnPreviousScreen(LinesInRichBox());
}

// True when the lines from here to the loaded end do not fill the window, or when the line is not
// loaded at all.
bool TRichBoxModel::IsPgDnReloadRequired(int line) const {
  if (line < 0 || line >= LinesInRichBox()) return true;
  int total = 0;
  for (int l = line; l < LinesInRichBox(); ++l) {
    total += lineArray_[static_cast<size_t>(l)].height;
    if (total >= view_.ClientHeight()) return false;
  }
  return true;
}

bool TRichBoxModel::IsPgUpReloadRequired(int line) const {
  int total = 0;
  for (int l = std::min(line, LinesInRichBox()) - 1; l >= 0; --l) {
    total += lineArray_[static_cast<size_t>(l)].height;
    if (total >= view_.ClientHeight()) return false;
  }
  return true;
}

// ---- Scrolling by lines -----------------------------------------------------------------

void TRichBoxModel::CtrlHome() {
  if (!IsValidLineControlPtr(0)) return;
  PositionToLineNo(0);
  caretRow_ = 0;
  caretColumn_ = 0;
  PositionCaretAtText(0, 0);
}

void TRichBoxModel::CtrlEnd() {
  if (!IsTextBoxLoaded()) return;
  // The top line that leaves the last screen full: with LastLine() 99 and 20 lines on that screen,
  // 99 - 20 + 1 = 80. The view moves first because the caret row below is counted from the first
  // visible line.
  PositionToLineNo(std::max(0, LastLine() - LinesOnLastScreen() + 1));
  caretColumn_ = 0;
  PositionCaretAtText(LinesOnCurrentScreen(GetFirstVisibleLineNumber()) - 1, 0);
}

// While the target row is still on screen only the caret moves. Otherwise the view scrolls by the
// given number of lines and the caret keeps its row, unless the end of the text or a reload
// decides otherwise.
void TRichBoxModel::PositionTextBoxDown(int lines) {
  if (!IsLive() || !IsTextBoxLoaded()) return;
  const int k = lines;
  const int lastScreen = LinesOnLastScreen();
  SetReloadLimits(std::max(k, lastScreen));
  const int first = GetFirstVisibleLineNumber();
  int row = caretRow_ + k;
  if (row < LinesOnCurrentScreen(first)) {
    PositionCaretAtText(row, caretColumn_);
    return;
  }
  if (first + row > LastLine() && IsRichBoxFullyLoaded()) {
    row = lastScreen - 1;
  } else {
    row -= k;
  }
  int d = first + k;
  // A last screen's worth of lines must exist below the new top; otherwise the end is near and
  // either Ctrl+End or a reload takes over.
  if (!IsValidLineControlPtr(d + lastScreen)) {
    if (IsRichBoxFullyLoaded()) {
      CtrlEnd();
      return;
    }
    // The place and the column are saved before the reload, which renumbers the lines and clears
    // the caret.
    const auto [paragraph, offset] = LineControlToExternalParagraphAndLineNumberOffset(first);
    const int column = caretColumn_;
    if (CheckThreshHold(QStringLiteral("PositionKeyDown"), d, kReloadDown)) {
      d = ExternalParagraphAndLineNumberOffsetToLineControlPtr(paragraph, offset) + k;
      if (!IsValidLineControlPtr(d)) return;
      PositionToLineNo(d);
      PositionCaretAtText(LinesOnCurrentScreen(d) - 1, column);
      return;
    }
    // Nothing more was loaded, so the view stops at the last screen with the caret on its bottom
    // row. The count is taken afresh, as the owner may have changed the text.
    row = std::max(0, LinesOnLastScreen() - 1);
    d = std::max(0, LastLine() - row);
  }
  PositionToLineNo(d);
  PositionCaretAtText(row, caretColumn_);
}

// Mirrors PositionTextBoxDown: the caret climbs within the screen first, and the view scrolls only
// when the row would fall below 0.
void TRichBoxModel::PositionTextBoxUp(int lines) {
  if (!IsLive() || !IsTextBoxLoaded()) return;
  const int k = lines;
  SetReloadLimits(k);
  int row = caretRow_ - k;
  if (row >= 0) {
    PositionCaretAtText(row, caretColumn_);
    return;
  }
  const int first = GetFirstVisibleLineNumber();
  if (first < k && IsRichBoxFullyLoaded()) {
    row = 0;
  } else {
    // Undoes the subtraction, so the caret stays on its row while the text moves beneath it.
    row += k;
  }
  int d = first - k;
  if (!IsValidLineControlPtr(d)) {
    if (IsRichBoxFullyLoaded()) {
      CtrlHome();
      return;
    }
    const auto [paragraph, offset] = LineControlToExternalParagraphAndLineNumberOffset(first);
    const int column = caretColumn_;
    if (CheckThreshHold(QStringLiteral("PositionKeyUp"), d, kReloadUp)) {
      // The new layout starts without a caret row and column.
      d = ExternalParagraphAndLineNumberOffsetToLineControlPtr(paragraph, offset) - k;
      if (!IsValidLineControlPtr(d)) return;
      PositionToLineNo(d);
      PositionCaretAtText(row, column);
      return;
    } else {
      row = 0;
      d = 0;
    }
  }
  PositionToLineNo(d);
  PositionCaretAtText(row, caretColumn_);
}
