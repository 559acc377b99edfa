/*
 * Lays paragraphs of display RTF out as positioned tokens, paints them through the view, and
 * converts between pixels, tokens, lines and text positions for the caret and the selection. New
 * text, a new size or the first show sets rebuild_, and LineControlBuild then parses lines_ again
 * into tokens_, lineArray_ and text_. Token indexes and selection positions belong to one layout
 * and mean nothing after the next. Layout coordinates start at the top of the document and run
 * left to right; carets hold client coordinates, with ScreenTop as the vertical difference. Once
 * DestroyControl has taken a control off the live list, entry points such as AddLines and
 * PaintRichBox do nothing.
 */
#include "display/RichBoxModel.h"

#include <algorithm>

#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/IoLib.h"
#include "core/ShellServices.h"
#include "core/UniCode.h"
#include "display/PrntRTF.h"
#include "modules/GrkHeb.h"

namespace {

// Punctuation that belongs to the word before it: a mark that neither opens
// (brackets, opening quotes) nor is a dash.
bool StartsWithClosingMark(const QString& text) {
  if (text.isEmpty() || !text.at(0).isPunct()) return false;
  const QChar::Category category = text.at(0).category();
  return category != QChar::Punctuation_Open && category != QChar::Punctuation_InitialQuote &&
         category != QChar::Punctuation_Dash;
}

// These marks stand between the characters of text_ but take up no selection position.
// BuildControlText writes the first three itself, while the verse mark reaches it through a
// token's mark field. The AdjustSelStart functions count marks in or out, and PlainTextOf turns a
// line break into a blank, a paragraph into CR LF and drops the others.
constexpr char16_t kLineBreakMark = 0xFF40;
constexpr char16_t kParagraphMark = 0xFF41;
constexpr char16_t kNewItemMark = 0xFF42;
constexpr char16_t kVerseMark = 0xFF43;

// Tokens live in one array that is never shrunk; a layout pass reuses it.
constexpr size_t kFirstTokenCapacity = 16384;

// Sizes of a "\fs" beyond these would ask the font system for absurd fonts.
constexpr int kSmallestFontSize = 1;
constexpr int kLargestFontSize = 500;

// The caret of a control without text.
constexpr int kEmptyCaretHeight = 17;

// Controls enter this list in the constructor and leave it in DestroyControl or the destructor.
// Removal puts the last entry in the gap, so the order of the list means nothing.
std::vector<TRichBoxModel*>& LiveControls() {
  static std::vector<TRichBoxModel*> controls;
  return controls;
}

// One switch for all controls: while it is off, HookRichBoxSetFocus does nothing in any of them.
bool focusEnabled = true;

// The paints under way, of any control (a paint may start inside another
// through a loop of events).
int paintsInProgress = 0;

// Counts for the length of a scope, so each way out of PaintRichBox takes its paint off the count
// again. A plain flag would be cleared by an inner paint while the outer one still runs.
class TPaintInProgress {
 public:
  TPaintInProgress() { ++paintsInProgress; }
  ~TPaintInProgress() { --paintsInProgress; }
  TPaintInProgress(const TPaintInProgress&) = delete;
  TPaintInProgress& operator=(const TPaintInProgress&) = delete;
};

}  // namespace

// The colour counts here, although it does not change a measure: a token carries its colour
// through its font handle. Two words that differ in colour alone therefore get two handles, and a
// new-item mark between them in text_. Names are compared without regard to case.
bool IsSameFont(const TFontControl& a, const TFontControl& b) {
  return a.size == b.size && a.style == b.style && a.colour == b.colour &&
         a.name.compare(b.name, Qt::CaseInsensitive) == 0;
}

// ---- Life --------------------------------------------------------------------

TRichBoxModel::TRichBoxModel(TTextMetrics& metrics, TRichBoxView& view) : metrics_(metrics), view_(view) {
  // Neither the metrics nor the view may be used yet: the window that is
  // both is still being built. The first layout pass does the rest.
  tokens_.reserve(kFirstTokenCapacity);
  font_ = TFontControl{Opt.fontName, Opt.fontStyle, qBound(kSmallestFontSize, Opt.fontSize, kLargestFontSize),
                       fontColour_};
  // This only enters the font in the handle list and measures nothing, so it can be done before
  // the metrics exist.
  defaultFont_ = GetFontHandle(font_);
  displayToken_ = 0;
  MouseReset();
  LiveControls().push_back(this);
}

TRichBoxModel::~TRichBoxModel() {
  // The window destroys the control first (its view is gone by now); only
  // the list entry may be left.
  auto& live = LiveControls();
  const auto it = std::find(live.begin(), live.end(), this);
  if (it != live.end()) {
    *it = live.back();
    live.pop_back();
  }
}

// Compares addresses and does not look into the control, so a pointer to one that is already
// destroyed may be passed. Null gives false.
bool TRichBoxModel::IsRichBoxExists(const TRichBoxModel* control) {
  const auto& live = LiveControls();
  return control != nullptr && std::find(live.begin(), live.end(), control) != live.end();
}

bool TRichBoxModel::IsAnyPaintInProgress() {
  return paintsInProgress > 0;
}

bool TRichBoxModel::IsLive() const {
  return IsRichBoxExists(this);
}

// Takes the control off the live list first, so that methods testing IsLive return early from then
// on, then stops the timers before the tokens go. The object itself lives on until its destructor.
// A second call finds no list entry, reports it and changes nothing.
void TRichBoxModel::DestroyControl() {
  auto& live = LiveControls();
  const auto it = std::find(live.begin(), live.end(), this);
  if (it == live.end()) {
    SignalContinue(QStringLiteral("TRichBox.DestroyControl: Richbox not found"));
    return;
  }
  *it = live.back();
  live.pop_back();
  paintPending_ = false;
  view_.StopPaintTimer();
  StopAutoScroll();
  lines_.clear();
  tokens_.clear();
  lineArray_.clear();
  text_.clear();
  if (scrollBar_) view_.ScrollBarShow(false);
  if (extremeBar_) view_.ExtremeScrollBarShow(false, 0, 0);
  scrollBar_ = false;
  extremeBar_ = false;
  ownerWindow_.clear();
  if (caretShown_) view_.ShowCaret(false, QRect());
  caretShown_ = false;
  visible_ = false;
  enabled_ = false;
}

// Puts the control back to the state before its first show. With shown_ false LineControlBuild
// does nothing, and the group size must be set with SetScrollBarSmallChange before the show, or
// the show reports it and takes 1.
void TRichBoxModel::HookRichBoxCreate(const QString& /*sender*/, uint8_t windowClass) {
  windowClass_ = windowClass;
  groupSize_ = kGroupSizeNotSet;
  shown_ = false;
}

// The first show forces a layout; a later one lays out only if rebuild_ was set in the meantime,
// but asks for a paint either way. enabled_ is set last because ResizeRichBox ignores calls
// without it, so a size change that arrives during the first layout does not start another.
void TRichBoxModel::HookRichBoxShow(const QString& /*sender*/) {
  if (!IsLive()) return;
  if (!shown_) {
    if (groupSize_ == kGroupSizeNotSet) {
      SignalContinue(QStringLiteral("RichBox.HookRichBoxShow ScrollBarSmallChange not set"));
      groupSize_ = 1;
    }
    shown_ = true;
    rebuild_ = true;
    visible_ = true;
  }
  LineControlBuild();
  DebouncePaintMessages(QStringLiteral("HookRichBoxShow"));
  enabled_ = true;
}

// Hiding drops the pending paint. Showing goes through HookRichBoxShow, which asks for a new one,
// so text changed while the control was hidden appears then.
void TRichBoxModel::SetVisible(bool visible) {
  if (visible == visible_ || !IsLive()) return;
  visible_ = visible;
  if (visible) {
    HookRichBoxShow(QStringLiteral("SetVisible"));
  } else {
    DebounceDisableTimer();
  }
}

// New text starts at its top, so both the display token and the place kept for a new width are
// dropped. Before the first show LineControlBuild returns at once, and rebuild_ stays set for the
// show to act on.
void TRichBoxModel::StringListChange() {
  displayToken_ = 0;
  topKept_ = {};
  rebuild_ = true;
  LineControlBuild();
}

// The place at the top is noted while the old tokens still exist, since displayToken_ is an index
// into them. Mouse and keyboard selections are dropped because their carets belong to the old line
// breaks.
void TRichBoxModel::ResizeRichBox() {
  if (!enabled_ || !IsLive()) return;
  MouseReset();
  keyboardSelStart_ = -1;
  caretRow_ = 0;
  caretColumn_ = 0;
  caret_ = TCaretPosition{};
  selStart_ = CaretToSelStart(caret_);
  KeepTopForNewLayout();
  rebuild_ = true;
  if (IsTextBoxLoaded()) {
    // This must come before selStart_ is set below: LineControlInitial resets selStart_ to -1.
    LineControlBuild();
    // The caret goes back to the top line, at its text past a verse number.
    selStart_ = LineTextToSelStart(GetFirstVisibleLineNumber());
    if (caretShown_) PositionCaretToSelStart();
  }
}

// Keeps the top line as a place in the source (entry and one-based offset) and not as a token
// index or selection position. Both of those shift with the width, because blanks at line ends are
// dropped.
void TRichBoxModel::KeepTopForNewLayout() {
  if (!IsTextBoxLoaded() || !IsValidTokenControlPtr(displayToken_)) return;
  const TTokenControl& top = tokens_[static_cast<size_t>(displayToken_)];
  topKept_ = {top.sourceLine, top.start};
}

// Fits the parent window to the text already laid out, then lays it out again at the new width.
// enabled_ is off while the parent changes size, so the resizes do not run ResizeRichBox in
// between.
void TRichBoxModel::AutoSizeWindow(int heightLimit) {
  if (!IsLive()) return;
  enabled_ = false;
  const int frame = 2 * TextBoxMargin();  // the margin on each side; the control has no bevel
  // The height is fitted only to text clearly lower than the limit. With a limit of 600 the bound
  // is 400: text of 300 with a frame of 10 sets the height to 310, while text of 395 leaves the
  // height as it is.
  if (highestY_ + frame < 2 * heightLimit / 3) view_.ResizeParent(-1, highestY_ + frame);
  ScrollBarSuppress();
  // The other branch is for text without a scroll bar that fits the client area only without its
  // frame, or not at all. noScrollBar_ then keeps the next layout from bringing up a bar, for
  // which no width was added.
  if (highestY_ + frame <= view_.ClientHeight() || scrollBar_) {
    view_.ResizeParent(highestX_ + 3 * frame + view_.ScrollBarWidth(), -1);
    noScrollBar_ = false;
  } else {
    view_.ResizeParent(highestX_ + 3 * frame, -1);
    noScrollBar_ = true;
  }
  enabled_ = true;
  KeepTopForNewLayout();
  rebuild_ = true;
  LineControlBuild();
}

void TRichBoxModel::ClearLines() {
  if (!IsLive()) return;
  lines_.clear();
  StringListChange();
}

void TRichBoxModel::AddLines(const QStringList& lines) {
  if (!IsLive()) return;
  lines_ += lines;
  StringListChange();
}

void TRichBoxModel::SetSelectionColours(TColour background, TColour text) {
  selectionBackground_ = background;
  selectionText_ = text;
}

// Takes 1 up to kGroupSizeNotSet. That last value is allowed and means that no size is set, in
// which case the next layout reports it and uses 1.
void TRichBoxModel::SetScrollBarSmallChange(int32_t groupSize) {
  if (groupSize < 1 || groupSize > kGroupSizeNotSet)
    Signal(QStringLiteral("RichBox.SetScrollBarSmallChange - Range Error ") + QString::number(groupSize));
  groupSize_ = groupSize;
}

// ---- Layout ------------------------------------------------------------------

int TRichBoxModel::LineControlBuild() {
  // Returns 0 when there is nothing to do. rebuild_ is cleared before the work, so a nested call,
  // for example from a view reacting to its scroll bar, returns here and does not start a second
  // layout over the first.
  if (!shown_ || !rebuild_ || !IsLive()) return 0;
  rebuild_ = false;
  laidOutClientSize_ = QSize(view_.ClientWidth(), view_.ClientHeight());
  if (groupSize_ == kGroupSizeNotSet) {
    SignalContinue(QStringLiteral("RichBox.LineControlRebuild ScrollBarSmallChange not set"));
    groupSize_ = 1;
  }
  int dropped = 0;
  const bool extreme = IsScrollBarExtreme();
  // The first pass assumes a scroll bar. If the text then fits the height, ScrollBarSuppress takes
  // the bar away and returns 1, and the second pass uses the freed width: 400 pixels, say, where
  // the first had 383 beside a bar of 17. The whole-list bar needs one pass, as it stays whatever
  // the height.
  if (!extreme) dropped = LineControlSetup(true);
  // Laid out again over the full width when the text fits without a scroll bar.
  if (dropped == 1 || extreme) LineControlSetup(false);
  // A new width breaks the lines elsewhere and drops other blanks: the top
  // line shown is the one holding the text that was at the top (else the
  // token shown before, or the last one), and the scroll position follows it.
  if (topKept_.sourceLine >= 0 && !tokens_.empty()) {
    // Relies on the tokens being in source order. If the kept place was offset 41 of entry 2 and a
    // blank there is dropped at the new width, the search gives the token at 42, and the display
    // starts at the line that holds it. A place past the last token gives the last one.
    const TDocumentPlace kept = topKept_;
    const auto at = std::lower_bound(
        tokens_.begin(), tokens_.end(), kept, [](const TTokenControl& t, const TDocumentPlace& p) {
          return t.sourceLine < p.sourceLine || (t.sourceLine == p.sourceLine && t.start < p.start);
        });
    SetTokenControlDisplayPtr(
        static_cast<int>(std::min<ptrdiff_t>(at - tokens_.begin(), tokens_.size() - 1)));
    if (scrollBar_) SetScrollPosition(tokens_[static_cast<size_t>(displayToken_)].line);
  } else {
    SetTokenControlDisplayPtr(displayToken_);
  }
  // The kept place serves one layout; left standing, it would pull a later layout back to this
  // line.
  topKept_ = {};
  view_.ScrollBarShow(scrollBar_);
  ShowExtremeScrollBar();
  ScrollBarSetLimits();
  view_.ReaderTextChanged();
  return dropped;
}

// One complete pass over the text. The order at the end matters: the line table needs the finished
// tokens, ScrollBarSuppress needs their lowest edge, and BuildControlText needs the source length
// summed up here.
int TRichBoxModel::LineControlSetup(bool allowScrollBar) {
  LineControlInitial(allowScrollBar);
  totalSourceLength_ = 0;
  for (int e = 0; e < lines_.size(); ++e) {
    const QString& entry = lines_[e];
    totalSourceLength_ += static_cast<int>(entry.size());
    int from = 0;
    while (true) {
      const int crlf = static_cast<int>(entry.indexOf(QLatin1StringView("\r\n"), from));
      const int to = crlf < 0 ? static_cast<int>(entry.size()) : crlf;
      // The offset lets tokens refer to the whole entry and not to the piece: "ab\r\ncd" is laid
      // out as "ab" at 0 and "cd" at 4. An empty entry still gives one call, with an empty piece.
      LineControlConstruct(entry.mid(from, to - from), e, from);
      if (crlf < 0) break;
      from = crlf + 2;
    }
  }
  LineControlNewLinePtrs();
  AdjustThreshHoldValuesForLoading();
  const int dropped = ScrollBarSuppress();
  BuildControlText();
  return dropped;
}

// Resets everything that belongs to one pass. A paint still pending is dropped with the old
// tokens, so a caller that wants the new layout on the screen asks for a paint afterwards, as
// HookRichBoxShow does.
void TRichBoxModel::LineControlInitial(bool allowScrollBar) {
  CanvasClear();
  DebounceDisableTimer();
  if (tokens_.capacity() < kFirstTokenCapacity) tokens_.reserve(kFirstTokenCapacity);
  tokens_.clear();
  lineArray_.clear();
  escapeTexts_.clear();
  text_.clear();
  // Index 0 exists before a colour table has been read, so a colour word with parameter 0 finds an
  // entry.
  colourTable_.assign(1, 0u);
  fontNames_.clear();
  charsets_.clear();
  fontTableMode_ = false;
  braceDepth_ = 0;
  ParagraphDefaults();
  paragraphCounter_ = 1;
  lineCounter_ = 0;
  plainCount_ = 0;
  pendingMark_ = 0;
  tokensOnLine_ = 0;
  tokensSinceParagraph_ = 0;
  firstTokenOnLine_ = 0;
  breakPoint_ = -1;
  font_ = TFontControl{Opt.fontName, Opt.fontStyle, qBound(kSmallestFontSize, Opt.fontSize, kLargestFontSize),
                       fontColour_};
  // The handle list is kept from pass to pass, so the same font gets the same handle again and its
  // cached italic pad stays usable. The font must be selected before the blank below is measured.
  defaultFont_ = GetFontHandle(font_);
  SetFontForHandle(defaultFont_);
  {
    int w = 0;
    int h = 0;
    TextExtent(w, h, u" ");
    // An empty paragraph before any text still takes a line of the text font.
    lineHeight_ = h;
  }
  // -1 means that no place has been chosen; PaintRichBox then puts the caret at the text of the
  // top line.
  selStart_ = -1;
  selLength_ = 0;
  x_ = y_ = highestX_ = highestY_ = 0;
  MouseReset();
  keyboardSelStart_ = -1;
  caretRow_ = 0;
  caretColumn_ = 0;
  // A reload request learns from this that the owner laid the text out again.
  reloaded_ = true;
  // A caret of the old layout means nothing in the new one; the next paint
  // places it again.
  if (caretShown_) view_.ShowCaret(false, QRect());
  caretShown_ = false;
  // A pass that may not create a scroll bar keeps the one there is (the
  // whole-list bar stands in its place).
  if (noScrollBar_) {
    scrollBar_ = false;
  } else if (allowScrollBar) {
    scrollBar_ = true;
  }
  if (scrollBar_) {
    SetScrollPosition(0);
  } else {
    scrollPosition_ = 0;
  }
  // Lines are broken at this width, and right-to-left drawing mirrors about it. It must therefore
  // follow the decision about the scroll bar above.
  layoutWidth_ = view_.ClientWidth() - (scrollBar_ ? view_.ScrollBarWidth() : 0);
}

// Resets the indents and the four style bits, but leaves the font's name, size and colour, which
// run on into the next paragraph.
void TRichBoxModel::ParagraphDefaults() {
  firstIndent_ = 0;
  leftEdge_ = 0;
  x_ = 0;
  font_.style &= static_cast<uint8_t>(~(fsBold | fsItalic | fsUnderline | fsStrikeOut));
}

void TRichBoxModel::SetStyleBit(uint8_t bit, bool on) {
  if (on) {
    font_.style |= bit;
  } else {
    font_.style &= static_cast<uint8_t>(~bit);
  }
}

// Turns one piece of RTF into tokens: control words change the running state (font, indents,
// tables) and anything shown goes to LayOutToken. Token offsets found in the prepared line are
// used on the original entry in lines_, so PrepareRtfLine must keep each character at its
// position.
void TRichBoxModel::LineControlConstruct(const QString& piece, int sourceLine, int offset) {
  const QString prepared = PrepareRtfLine(piece);
  const int n = static_cast<int>(prepared.size());
  int pos = 0;
  TRtfToken token;
  while (GetToken(prepared, pos, token)) {
    const QStringView t = QStringView(prepared).mid(token.start, token.length);
    const char16_t first = t[0].unicode();
    if (first == u'\r' || first == u'\n') continue;
    if (IsRtfMarker(first)) {
      // The mark waits for the next token laid out, which takes it over in LineControlTextOut. A
      // second mark before that token replaces the first.
      pendingMark_ = first;
      continue;
    }
    if (token.length == 1 && first == u'{') {
      // Braces are counted but open no scope: a style or font set inside a group still holds after
      // its closing brace.
      ++braceDepth_;
      continue;
    }
    if (token.length == 1 && first == u'}') {
      --braceDepth_;
      continue;
    }
    int start = token.start;
    int length = token.length;
    int escape = -1;
    if (first == u'\\') {
      const TRtfWordMatch match = FindControlWord(t);
      const int32_t p = match.parameter;
      switch (match.word) {
        case rwNone:
        case rwOpenBrace:
        case rwCloseBrace:
          // Shown as text without its backslash: "\{" is "{", an unknown
          // word its own letters.
          ++start;
          // If nothing but the backslash was there, the length is now 0 and the test after the
          // switch drops the token.
          --length;
          break;
        case rwBold:
          SetStyleBit(fsBold, p != 0);
          continue;
        case rwItalic:
          SetStyleBit(fsItalic, p != 0);
          continue;
        case rwUnderline:
          SetStyleBit(fsUnderline, p != 0);
          continue;
        case rwColour:
          // An index outside the table leaves the colour as it was.
          if (p >= 0 && static_cast<size_t>(p) < colourTable_.size())
            font_.colour = colourTable_[static_cast<size_t>(p)];
          continue;
        case rwFirstIndent:
          firstIndent_ = TwipsToPixels(p);
          continue;
        case rwFontSize:
          // The parameter is in half points, so 24 gives 12 points. A 1 is halved to 0 and raised
          // to the smallest size.
          font_.size = qBound(kSmallestFontSize, p / 2, kLargestFontSize);
          continue;
        case rwFontTable:
          fontTableMode_ = true;
          continue;
        case rwFont:
          // Inside a font table this word defines fonts and does not choose one. LoadFontTable
          // reads the rest of the piece, which is then skipped whatever the result. The mode ends
          // when it returns true, so a table may run over several pieces.
          if (fontTableMode_) {
            if (LoadFontTable(QStringView(piece).mid(token.start), fontNames_, charsets_))
              fontTableMode_ = false;
            pos = n;
          } else if (p >= 0 && p < fontNames_.size() && !fontNames_[p].isEmpty()) {
            font_.name = fontNames_[p];
          }
          continue;
        case rwLeftIndent:
          // The left edge grows from the paragraph's default of 0; the line
          // width shrinks by the same amount (see the fit test).
          leftEdge_ = TwipsToPixels(p) + TextBoxMargin();
          continue;
        case rwParagraphDefaults:
          ParagraphDefaults();
          continue;
        case rwPar:
          EndParagraph(sourceLine, offset + token.start);
          continue;
        case rwCentre:
        case rwRight: {
          // Aligned text up to the next backslash becomes a single token that is not broken into
          // words or lines, since its position follows from its whole width.
          int to = static_cast<int>(prepared.indexOf(QLatin1Char('\\'), pos));
          if (to < 0) to = n;
          if (to > pos) LayOutAlignedToken(sourceLine, offset + pos, to - pos, match.word == rwCentre);
          pos = to;
          continue;
        }
        case rwUnicode: {
          // A code outside this range makes no token. The skip below is not reached either, so the
          // fallback character after it is laid out as ordinary text.
          if (p <= 0 || p > 0x10FFFF) continue;
          const char32_t code = static_cast<char32_t>(p);
          escapeTexts_.append(QString::fromUcs4(&code, 1));
          escape = static_cast<int>(escapeTexts_.size()) - 1;
          // The length counts UTF-16 units, so a code above FFFF has length 2 and takes two
          // selection positions. The token's start stays that of the escape in the source, which
          // keeps the tokens in source order.
          length = static_cast<int>(escapeTexts_.back().size());
          // The one character after the escape is its fallback for readers
          // without Unicode.
          if (pos < n) ++pos;
          break;
        }
        case rwColourTable: {
          int to = static_cast<int>(prepared.indexOf(QLatin1StringView("\\fonttbl"), token.start));
          if (to < 0) to = n;
          LoadColourTable(QStringView(prepared).mid(token.start, to - token.start), colourTable_);
          pos = to;
          continue;
        }
        default:  // \page \ri \slmult1 \sl \ansi \plain \rtf: nothing on screen
          continue;
      }
      if (length <= 0) continue;
    }
    LayOutToken(sourceLine, offset + start, length, escape);
  }
}

// Places one token, breaking the line before it when it does not fit. x_ is the pen position past
// the left edge and first-line indent, and y_ is the top of the current line.
void TRichBoxModel::LayOutToken(int sourceLine, int start, int length, int escapeText) {
  const QString text = escapeText >= 0 ? escapeTexts_[escapeText] : lines_[sourceLine].mid(start, length);
  const int handle = GetFontHandle(font_);
  SetFontForHandle(handle);
  int width = 0;
  int height = 0;
  const int pad = TextExtent(width, height, text);
  const bool blank = text == u" ";

  // The first token of a paragraph sets the line height afresh, even when it is a blank. Later
  // blanks do not raise it, so a blank in a large font does not push small text apart; they take
  // the height of the line so far.
  if (tokensSinceParagraph_ == 0) {
    lineHeight_ = height;
  } else if (!blank) {
    lineHeight_ = std::max(lineHeight_, height);
  }
  if (blank) height = lineHeight_;

  const int margin = TextBoxMargin();
  // At x_ 0 anything fits, so a word wider than the line gets a line of its own and does not break
  // without end. With a layout width of 383, indents of 20 and 30 and a margin of 5, the room is
  // 323: at x_ 300 a word of 23 still fits, one of 24 does not.
  const bool fits = x_ == 0 || x_ + width <= layoutWidth_ - firstIndent_ - leftEdge_ - 2 * margin;
  if (!fits) {
    const int count = static_cast<int>(tokens_.size());
    if (count > 0) ++lineCounter_;
    // Words are kept whole: the tokens after the last blank on the line move
    // down with the one that does not fit. A break point at the line's start
    // (left by a blank dropped at the previous break) has nothing to move.
    // The line closed here is as high as its own tokens: the word that goes
    // down has already raised the line height, and takes it to its new line.
    if (breakPoint_ > firstTokenOnLine_ && breakPoint_ < count && !blank) {
      y_ += HeightOfTokens(firstTokenOnLine_, breakPoint_);
      // Say the line began at token 10 and its last blank was token 14, so the break point is 15.
      // When token 17 does not fit, tokens 15 and 16 are moved to the left edge of the new line
      // and 17 follows them. The first-line indent ends here, as it belongs to the first line
      // alone.
      int moved = 0;
      int movedHeight = 0;
      for (int i = breakPoint_; i < count; ++i) {
        TTokenControl& t = tokens_[static_cast<size_t>(i)];
        t.x = leftEdge_ + moved;
        t.y = y_;
        t.line = lineCounter_;
        moved += t.width;
        movedHeight = std::max(movedHeight, t.height);
        highestY_ = std::max(highestY_, t.y + t.height);
      }
      x_ = moved;
      firstTokenOnLine_ = breakPoint_;
      tokensOnLine_ = count - breakPoint_;
      breakPoint_ = -1;
      firstIndent_ = 0;
      // The moved tokens count for the new line's height as well, so the
      // next line never overlaps a taller word carried down.
      lineHeight_ = std::max(height, movedHeight);
    } else {
      x_ = 0;
      y_ += HeightOfTokens(firstTokenOnLine_, count);
      firstIndent_ = 0;
      lineHeight_ = height;
      tokensOnLine_ = 0;
      firstTokenOnLine_ = count;
      // A blank that would begin a line makes no token and is not counted in plainCount_, so
      // selection positions depend on the width. The line-break mark in text_ takes its place, and
      // PlainTextOf turns that back into a blank.
      if (blank) {
        breakPoint_ = count;
        return;
      }
    }
  }
  LineControlTextOut(leftEdge_ + firstIndent_ + x_, text, sourceLine, start, length, width, height, pad,
                     escapeText);
  if (blank) breakPoint_ = static_cast<int>(tokens_.size());
}

// The height of tokens first up to but not including end. An empty range, or one whose tokens have
// no height, gives the running line height, so the line still takes up room.
int TRichBoxModel::HeightOfTokens(int first, int end) const {
  int height = 0;
  for (int i = std::max(0, first); i < end; ++i)
    height = std::max(height, tokens_[static_cast<size_t>(i)].height);
  return height > 0 ? height : lineHeight_;
}

void TRichBoxModel::LayOutAlignedToken(int sourceLine, int start, int length, bool centre) {
  const QString text = lines_[sourceLine].mid(start, length);
  SetFontForHandle(GetFontHandle(font_));
  int width = 0;
  int height = 0;
  const int pad = TextExtent(width, height, text);
  if (tokensSinceParagraph_ == 0) {
    lineHeight_ = height;
  } else {
    lineHeight_ = std::max(lineHeight_, height);
  }
  // Both positions are measured from the left edge, which is added again below. Without a left
  // indent, text of 100 in a width of 383 starts at 141 when centred and at 283 when set right.
  const int from = centre ? (layoutWidth_ - width - leftEdge_) / 2 : layoutWidth_ - width - leftEdge_;
  LineControlTextOut(leftEdge_ + from, text, sourceLine, start, length, width, height, pad, -1);
}

// The one place where tokens are made. It takes an absolute x, records where the text comes from
// and its place in the running count of characters, and moves the pen on behind the token.
void TRichBoxModel::LineControlTextOut(int x, const QString& text, int sourceLine, int start, int length,
                                       int width, int height, int pad, int escapeText) {
  const int count = static_cast<int>(tokens_.size());
  if (count > 1) {
    // Italic text carries a blank's width after it so that the next upright
    // letter does not touch it; another italic token, a blank or punctuation
    // that closes (a full stop or comma after a supplied word) gives it back.
    TTokenControl& previous = tokens_[static_cast<size_t>(count - 1)];
    const bool givesBack = pad > 0 || text.startsWith(u' ') || StartsWithClosingMark(text);
    if (previous.y == y_ && previous.italicPad > 0 && givesBack) {
      const int back = previous.italicPad;
      // If the previous token reached exactly to the right-hand limit, the limit goes back with
      // it, so AutoSizeWindow leaves no room for a blank that was given back.
      if (highestX_ == previous.x + previous.width) highestX_ -= back;
      previous.width -= back;
      previous.italicPad = 0;
      x -= back;
    }
  }
  TTokenControl t;
  // Stored one-based; TokenText takes the 1 off again. The place kept for a new layout uses the
  // same count.
  t.start = start + 1;
  t.font = GetFontHandle(font_);
  t.mark = pendingMark_;
  pendingMark_ = 0;
  t.sourceLine = sourceLine;
  t.textPosition = plainCount_;
  t.length = length;
  t.x = x;
  t.y = y_;
  t.width = width;
  t.height = height;
  t.line = lineCounter_;
  t.paragraph = paragraphCounter_;
  t.italicPad = pad;
  // A blank leaves nothing on the canvas unless it is underlined, and painting can pass over it.
  t.ink = text != u" " || (font_.style & fsUnderline) != 0;
  t.escapeText = escapeText;
  if (tokens_.size() == tokens_.capacity()) tokens_.reserve(tokens_.capacity() * 2);
  tokens_.push_back(t);
  highestX_ = std::max(highestX_, x + width);
  highestY_ = std::max(highestY_, y_ + height);
  plainCount_ += length;
  ++tokensOnLine_;
  ++tokensSinceParagraph_;
  // The inverse of the sum that LayOutToken passes in. Worked out from x, it also carries the
  // shift to the left when an italic pad was given back.
  x_ = x - leftEdge_ - firstIndent_ + width;
}

// Closes the line and puts the paragraph state back to its defaults. A line without tokens gets
// one of length 0, so that the line table, the caret and the scroll position have something to
// point at; it adds nothing to the selection positions.
void TRichBoxModel::EndParagraph(int sourceLine, int start) {
  if (tokensOnLine_ == 0) {
    // An empty paragraph still occupies a line of the current height.
    SetFontForHandle(GetFontHandle(font_));
    x_ = 0;
    LineControlTextOut(leftEdge_ + firstIndent_, QString(), sourceLine, start, 0, 0, lineHeight_, 0, -1);
  }
  y_ += lineHeight_;
  ++lineCounter_;
  ++paragraphCounter_;
  tokensOnLine_ = 0;
  tokensSinceParagraph_ = 0;
  firstTokenOnLine_ = static_cast<int>(tokens_.size());
  breakPoint_ = -1;
  ParagraphDefaults();
}

// Builds the line table from the finished tokens: the first token, the height and the paragraph
// number of each line.
void TRichBoxModel::LineControlNewLinePtrs() {
  lineArray_.clear();
  if (tokens_.empty()) return;
  int last = 0;
  for (const TTokenControl& t : tokens_) last = std::max(last, t.line);
  lineArray_.assign(static_cast<size_t>(last) + 1, TLineControl{-1, 0, 0});
  for (size_t i = 0; i < tokens_.size(); ++i) {
    TLineControl& line = lineArray_[static_cast<size_t>(tokens_[i].line)];
    if (line.firstToken < 0) line.firstToken = static_cast<int>(i);
    line.height = std::max(line.height, tokens_[i].height);
  }
  // Running from the end, a line number without tokens takes over the entry of the line after it.
  // Lookups by line therefore find a valid first token and not -1.
  for (size_t l = lineArray_.size(); l-- > 0;) {
    if (lineArray_[l].firstToken < 0 && l + 1 < lineArray_.size()) lineArray_[l] = lineArray_[l + 1];
  }
  while (!lineArray_.empty() && lineArray_.back().firstToken < 0) lineArray_.pop_back();
  for (TLineControl& line : lineArray_) {
    line.paragraph =
        ExternalTextRowToLineParagraphNo(tokens_[static_cast<size_t>(line.firstToken)].sourceLine);
  }
  for (TTokenControl& t : tokens_) {
    // Smaller text is centred in the height of its line: a token of 16 in a line of 24 is drawn 4
    // pixels lower. It can be worked out only now that the final line heights are known.
    t.centringOffset = (lineArray_[static_cast<size_t>(t.line)].height - t.height) / 2;
  }
  largeChange_ = LinesOnCurrentScreen(0);
}

// Returns 1 only when it takes down a bar that was there, which tells LineControlBuild to lay out
// again at full width. Text exactly as high as the client area needs no bar.
int TRichBoxModel::ScrollBarSuppress() {
  if (!scrollBar_ || highestY_ > view_.ClientHeight()) return 0;
  scrollBar_ = false;
  return 1;
}

void TRichBoxModel::BuildControlText() {
  text_.clear();
  text_.reserve(plainCount_ + static_cast<int>(tokens_.size()) / 4 + 16);
  text_ += QChar(kNewItemMark);
  for (size_t i = 0; i < tokens_.size(); ++i) {
    const TTokenControl& t = tokens_[i];
    if (i > 0) {
      const TTokenControl& previous = tokens_[i - 1];
      // A new paragraph also starts a new line, but gets the paragraph mark alone; otherwise
      // copied text would have a blank as well as the CR LF.
      if (t.paragraph != previous.paragraph) {
        text_ += QChar(kParagraphMark);
      } else if (t.line != previous.line) {
        text_ += QChar(kLineBreakMark);
      }
      if (t.font != previous.font) text_ += QChar(kNewItemMark);
    }
    if (t.mark != 0) text_ += QChar(t.mark);
    text_ += TokenText(static_cast<int>(i));
    if (text_.size() > totalSourceLength_) break;
  }
}

// An escaped character has its text in escapeTexts_, as the source holds only its code. The token
// of an empty paragraph, and an invalid index, give an empty string.
QString TRichBoxModel::TokenText(int token) const {
  if (!IsValidTokenControlPtr(token)) return QString();
  const TTokenControl& t = tokens_[static_cast<size_t>(token)];
  if (t.escapeText >= 0) return escapeTexts_[t.escapeText];
  if (t.length == 0) return QString();
  return lines_[t.sourceLine].mid(t.start - 1, t.length);
}

// A line past the end gives the position after the last character, and a negative line or an empty
// control gives 0.
int TRichBoxModel::LineNumberToSelStart(int line) const {
  if (tokens_.empty() || line < 0) return 0;
  if (line >= LinesInRichBox()) return tokens_.back().textPosition + tokens_.back().length;
  return tokens_[static_cast<size_t>(lineArray_[static_cast<size_t>(line)].firstToken)].textPosition;
}

// Finds where the reading text of a line begins. With a marked verse number "16" at position 100
// and a blank after it, the result is 103, the next word. If nothing else stands on the line, its
// first token is used and not one on the next line.
int TRichBoxModel::LineTextToSelStart(int line) const {
  if (tokens_.empty() || line < 0 || line >= LinesInRichBox()) return LineNumberToSelStart(line);
  const int first = lineArray_[static_cast<size_t>(line)].firstToken;
  int i = first;
  if (tokens_[static_cast<size_t>(i)].mark == kVerseMark) {
    ++i;
    while (i < static_cast<int>(tokens_.size()) && TokenText(i) == u" ") ++i;
  }
  if (i >= static_cast<int>(tokens_.size()) || tokens_[static_cast<size_t>(i)].line != line) i = first;
  return tokens_[static_cast<size_t>(i)].textPosition;
}

// The start counts the characters of text_, marks included, unlike the positions GetPlainText
// takes.
QString TRichBoxModel::GetTextBoxText(int start, int maximumLength) const {
  return text_.mid(std::max(0, start), std::max(0, maximumLength));
}

// ---- Fonts and measuring ---------------------------------------------------------

int TRichBoxModel::GetFontHandle(const TFontControl& font) {
  // Handles are indexes into fonts_, whose entries are not removed, so they stay valid. padByFont_
  // grows in step, with -1 for a pad not yet measured.
  for (size_t i = 0; i < fonts_.size(); ++i) {
    if (IsSameFont(fonts_[i], font)) return static_cast<int>(i);
  }
  fonts_.push_back(font);
  padByFont_.push_back(-1);
  return static_cast<int>(fonts_.size()) - 1;
}

void TRichBoxModel::SetFontForHandle(int handle) {
  // Selecting the font already in use is skipped, and PaintRichBox sets canvasFont_ to -1 to force
  // a new selection. An invalid handle leaves the current font in place.
  if (handle == canvasFont_ || handle < 0 || static_cast<size_t>(handle) >= fonts_.size()) return;
  metrics_.SelectFont(fonts_[static_cast<size_t>(handle)]);
  canvasFont_ = handle;
}

// Measures in the font last set with SetFontForHandle, so that call must come first. Italic text
// outside the standard fixed font is made wider by a blank, and the pad is returned so that
// LineControlTextOut can take it back later.
int TRichBoxModel::TextExtent(int& width, int& height, QStringView text) {
  const TExtent extent = metrics_.Extent(text);
  width = extent.width;
  height = extent.height;
  if (width <= 0 || canvasFont_ < 0) return 0;
  const TFontControl& font = fonts_[static_cast<size_t>(canvasFont_)];
  if ((font.style & fsItalic) == 0 || font.name.compare(Opt.standardFixedFont, Qt::CaseInsensitive) == 0)
    return 0;
  const int pad = TextExtentItalicsPadSpace();
  width += pad;
  return pad;
}

int TRichBoxModel::TextExtentItalicsPadSpace() {
  if (canvasFont_ < 0) return 0;
  int& cached = padByFont_[static_cast<size_t>(canvasFont_)];
  if (cached < 0) cached = metrics_.Extent(u" ").width;
  return cached;
}

int TRichBoxModel::CaretWidth() {
  if (ScreenReader()) return 1;
  const TFontControl& font = fonts_[static_cast<size_t>(defaultFont_)];
  if (caretWidthSize_ != font.size) {
    const int previous = canvasFont_;
    SetFontForHandle(defaultFont_);
    caretWidth_ = std::max(2, metrics_.Extent(u"IIIIIIII").width / 8 / 2);
    SetFontForHandle(previous);
    caretWidthSize_ = font.size;
  }
  return caretWidth_;
}

int TRichBoxModel::TextBoxMargin() {
  return std::clamp(CaretWidth(), 3, 6);
}

void TRichBoxModel::TextOut(int x, int y, const QString& text, int width) {
  if (width <= 0 || canvasFont_ < 0) return;
  const TFontControl& font = fonts_[static_cast<size_t>(canvasFont_)];
  // DrawToken sets textColour_ for selected text; otherwise the font's own colour is used.
  const TColour colour = textColour_.value_or(font.colour);
  // Hebrew words come in logical order and every run is drawn as it stands,
  // left to right (the font system reorders nothing here), so they are
  // turned round unless the reader said the text is stored the other way
  // round. The same rule holds in both directions: a right-to-left control
  // only mirrors where the words go, so Hebrew reads correctly there too
  // with the preference at its default (off).
  const bool reverse = !text.isEmpty() && IsUnicodeHebrew(text[0]) && !ReverseHebrewText();
  const QString shown = reverse ? ReverseCharacters(text) : text;
  // Left-to-right text is drawn where the layout put it. For the other direction the place is
  // mirrored about the layout width: a word 50 wide at 20 in a width of 383 is drawn at 313.
  if (!rightToLeft_) {
    view_.DrawText(x, y, shown, font, colour);
    return;
  }
  // Right to left: the layout stays left to right and is mirrored here.
  // Braces and brackets would face the wrong way in mirrored text.
  view_.DrawText(layoutWidth_ - x - width, y,
                 Translate(shown, QStringLiteral("    "), QStringLiteral("{}[]")), font, colour);
}

// ---- Painting -------------------------------------------------------------------

void TRichBoxModel::DebouncePaintMessages(const QString& /*sender*/) {
  if (!IsLive()) return;
  paintPending_ = true;
  view_.StartPaintTimer(debounceInterval_);
}

void TRichBoxModel::DebounceTimer() {
  if (!IsLive()) return;
  DebounceDisableTimer();
  PaintRichBox(QStringLiteral("DebounceTimer"), ClientRect());
}

void TRichBoxModel::DebounceDisableTimer() {
  paintPending_ = false;
  view_.StopPaintTimer();
}

void TRichBoxModel::DebounceEnableTimer() {
  paintPending_ = true;
  view_.StartPaintTimer(debounceInterval_);
}

// Paints at once, but only if a paint was asked for, so callers can use it to bring the canvas up
// to date before drawing on it.
void TRichBoxModel::PaintRichBoxNow() {
  if (IsLive() && paintPending_) DebounceTimer();
}

// The layout y of the top line shown. Subtracting it from a token's y gives the place on the
// screen.
int TRichBoxModel::ScreenTop() const {
  if (!IsValidTokenControlPtr(displayToken_)) return 0;
  return tokens_[static_cast<size_t>(displayToken_)].y;
}

int TRichBoxModel::FirstVisibleLineY() const {
  return ScreenTop();
}

int TRichBoxModel::LineY(int line) const {
  if (!IsValidLineControlPtr(line)) return 0;
  return tokens_[static_cast<size_t>(lineArray_[static_cast<size_t>(line)].firstToken)].y;
}

int TRichBoxModel::TokenEnd(int token) const {
  const TTokenControl& t = tokens_[static_cast<size_t>(token)];
  return t.textPosition + t.length;
}

void TRichBoxModel::PaintRichBox(const QString& /*sender*/, const QRect& rect) {
  if (!IsLive()) return;
  const TPaintInProgress painting;
  // Clearing the pending flag first matters for the end of this method, where SetSelLength calls
  // PaintRichBoxNow: the request being served here must not start a second paint inside it.
  DebounceDisableTimer();
  canvasFont_ = -1;
  textColour_.reset();
  const int rectTop = rect.top();
  const int rectBottom = rect.top() + rect.height();
  int bandTop = rectTop;
  lastPaintedToken_ = -1;
  if (!tokens_.empty()) {
    SetTokenControlDisplayPtr(displayToken_);
    const int screenTop = ScreenTop();
    int currentLine = -1;
    for (int i = displayToken_; i < static_cast<int>(tokens_.size()); ++i) {
      const TTokenControl& t = tokens_[static_cast<size_t>(i)];
      const int top = t.y - screenTop;
      if (top >= rectBottom) break;
      const int bottom = top + lineArray_[static_cast<size_t>(t.line)].height;
      // At the first token of each line the background is filled over the full width, from the end
      // of the last fill to the bottom of this line, and then the words are drawn on it. Filling a
      // line later would wipe out its text.
      if (t.line != currentLine) {
        currentLine = t.line;
        CanvasFillRect(QStringLiteral("PaintRichBox"), QRect(0, bandTop, CanvasWidth(), bottom - bandTop),
                       color_);
        bandTop = std::max(bandTop, bottom);
      }
      // Set before the test below, so tokens on lines above the rectangle count as well, although
      // they are not drawn.
      lastPaintedToken_ = i;
      if (bottom <= rectTop) continue;
      // With a screen reader running, blanks are drawn too.
      if (t.ink || ScreenReader()) {
        SetFontForHandle(t.font);
        TextOut(t.x, top + t.centringOffset, TokenText(i), t.width);
      }
    }
  }
  CanvasFillRect(QStringLiteral("PaintRichBox"),
                 QRect(0, bandTop, CanvasWidth(), view_.ClientHeight() - bandTop), color_);
  if (IsTextBoxLoaded()) {
    ScrollBarSetLimits();
    if (!caretShown_) {
      // Without a place of its own the caret goes to the top verse's text.
      if (selStart_ == -1) selStart_ = LineTextToSelStart(tokens_[static_cast<size_t>(displayToken_)].line);
      PositionCaretToSelStart();
    }
    // The lines have just been drawn in plain colours, so a selection has to be coloured again.
    if (selLength_ > 0) SetSelLength(selLength_);
  }
  debounceInterval_ = 1;
}

// Draws one token again in place, with its background, for the caret and the selection. Tokens off
// the screen are left out. The text colour applies to this token alone and is reset, so later
// drawing returns to the fonts' own colours.
void TRichBoxModel::DrawToken(int token, TColour background, std::optional<TColour> textColour) {
  if (!IsValidTokenControlPtr(token)) return;
  const TTokenControl& t = tokens_[static_cast<size_t>(token)];
  const QRect r = TokenDisplayRectangle(token, 0);
  if (r.bottom() < 0 || r.top() >= view_.ClientHeight()) return;
  CanvasFillRect(QStringLiteral("DrawToken"), r, background);
  SetFontForHandle(t.font);
  textColour_ = textColour;
  TextOut(t.x, t.y - ScreenTop() + t.centringOffset, TokenText(token), t.width);
  textColour_.reset();
}

void TRichBoxModel::PaintRichBoxToken(int token) {
  DrawToken(token, color_, std::nullopt);
}

int TRichBoxModel::CanvasWidth() const {
  return view_.ClientWidth() - (scrollBar_ ? view_.ScrollBarWidth() : 0);
}

QRect TRichBoxModel::ClientRect() const {
  return QRect(0, 0, CanvasWidth(), view_.ClientHeight());
}

void TRichBoxModel::CanvasClear() {
  CanvasClear(QRect(0, 0, view_.ClientWidth(), view_.ClientHeight()));
}

void TRichBoxModel::CanvasClear(const QRect& rect) {
  view_.FillRect(rect, color_);
}

void TRichBoxModel::CanvasFillRect(const QString& /*sender*/, const QRect& rect, TColour colour) {
  // Cuts the rectangle at the lower edge of the client area. One without height or width draws
  // nothing, which PaintRichBox uses when a line adds nothing to the filled band.
  const int bottom = std::min(rect.top() + rect.height(), view_.ClientHeight());
  if (rect.top() >= bottom || rect.width() <= 0) return;
  view_.FillRect(QRect(rect.left(), rect.top(), rect.width(), bottom - rect.top()), colour);
}

void TRichBoxModel::CanvasFillToken(int token, TColour colour) {
  if (IsValidTokenControlPtr(token))
    CanvasFillRect(QStringLiteral("CanvasFillToken"), TokenDisplayRectangle(token, 0), colour);
}

// Client coordinates, mirrored for right-to-left text. The rectangle has the height of the whole
// line and not of the token, so a selection over words of different sizes is one even band.
QRect TRichBoxModel::TokenDisplayRectangle(int token, int inset) const {
  if (!IsValidTokenControlPtr(token)) return QRect();
  const TTokenControl& t = tokens_[static_cast<size_t>(token)];
  const int top = t.y - ScreenTop() + inset;
  const int bottom = t.y - ScreenTop() + lineArray_[static_cast<size_t>(t.line)].height;
  int left = t.x;
  if (rightToLeft_) left = layoutWidth_ - t.x - t.width;
  return QRect(left, top, t.width, bottom - top);
}

// Layout coordinates: neither scrolled nor mirrored, unlike TokenDisplayRectangle.
QRect TRichBoxModel::LineRectangle(int token) const {
  if (!IsValidTokenControlPtr(token)) return QRect();
  const int line = tokens_[static_cast<size_t>(token)].line;
  const TTokenControl& first = tokens_[static_cast<size_t>(lineArray_[static_cast<size_t>(line)].firstToken)];
  const TTokenControl& last = tokens_[static_cast<size_t>(GetLastTokenControlPtrForLineNumber(line))];
  return QRect(first.x, first.y, last.x + last.width - first.x, lineArray_[static_cast<size_t>(line)].height);
}

// ---- Caret --------------------------------------------------------------------

void TRichBoxModel::ShowCaretNow() {
  view_.ShowCaret(true, QRect(caret_.x, caret_.y, CaretWidth(), CaretHeight(caret_)));
}

void TRichBoxModel::PositionCaret(const TCaretPosition& caret) {
  if (!IsLive()) return;
  // The old caret is taken away, and its token redrawn, while caret_ still holds the old place.
  // With a selection that redraw is left out, because plain colours would leave a hole in the
  // highlight.
  view_.ShowCaret(false, QRect());
  if (IsTextBoxLoaded()) {
    if (selLength_ <= 0) CaretErase();
    caret_ = CaretAdjust(CaretSetToClientRect(caret));
  } else {
    caret_ = TCaretPosition{};
  }
  // This sets the start to the beginning of the caret's token. PositionCaretToSelStart puts a more
  // exact start back afterwards.
  selStart_ = CaretToSelStart(caret_);
  caretShown_ = true;
  ShowCaretNow();
  view_.ReaderCaretMoved();
  ScrollBarPositionToCaret(caret_);
}

void TRichBoxModel::PositionCaretToSelStart() {
  if (!IsTextBoxLoaded()) {
    PositionCaret(TCaretPosition{});
    return;
  }
  // The caret snaps to its token; the position asked for stays the selection
  // start, so a window that sets a start inside a word keeps it. A selection
  // whose start has scrolled off the screen keeps that start too (the caret
  // waits at the top): the focus coming back must not move what Copy takes.
  const int wanted = selStart_;
  const bool startOffScreen = wanted >= 0 && selLength_ > 0 && !IsSelStartInVisibleArea(wanted);
  PositionCaret(SelStartToCaret(wanted));
  // With a token at 103 and a start of 105 asked for, PositionCaret leaves 103. The caret is on
  // the token that holds 105, so 105 is put back.
  if (wanted >= 0 && (startOffScreen || caret_.z == SelStartToTokenControlPtr(wanted))) selStart_ = wanted;
}

void TRichBoxModel::PositionCaretToFirstLineOnScreen() {
  SetSelStart(LineTextToSelStart(GetFirstVisibleLineNumber()));
  PositionCaretToSelStart();
}

// A start exactly at a verse number moves on to the text behind it. Any other start, including one
// inside the number, stays.
void TRichBoxModel::PositionCaretToSelStartVerse() {
  if (IsTextBoxLoaded() && selStart_ >= 0) {
    const int token = SelStartToTokenControlPtr(selStart_);
    if (IsValidTokenControlPtr(token) && tokens_[static_cast<size_t>(token)].mark == kVerseMark &&
        tokens_[static_cast<size_t>(token)].textPosition == selStart_) {
      selStart_ = LineTextToSelStart(tokens_[static_cast<size_t>(token)].line);
    }
  }
  PositionCaretToSelStart();
}

void TRichBoxModel::RestoreCaret() {
  PositionCaret(caret_);
}

void TRichBoxModel::CaretErase() {
  PaintRichBoxToken(CaretToTokenControlPtr(caret_));
}

void TRichBoxModel::CaretReset() {
  caret_ = TCaretPosition{};
  selStart_ = CaretToSelStart(caret_);
}

int TRichBoxModel::CaretHeight(const TCaretPosition& caret) const {
  if (!IsTextBoxLoaded()) return kEmptyCaretHeight;
  return lineArray_[static_cast<size_t>(CaretToLineControlPtr(caret))].height;
}

// Snaps the y to the top of the token's line and fills in the token index; the x stays where it
// was asked for.
TCaretPosition TRichBoxModel::CaretAdjust(const TCaretPosition& caret) const {
  TCaretPosition adjusted = caret;
  adjusted.z = CaretToTokenControlPtr(caret);
  if (IsValidTokenControlPtr(adjusted.z) && IsValidTokenControlPtr(displayToken_))
    adjusted.y = tokens_[static_cast<size_t>(adjusted.z)].y - ScreenTop();
  return adjusted;
}

TCaretPosition TRichBoxModel::CaretSetToClientRect(const TCaretPosition& caret) const {
  const QRect r = ClientRect();
  TCaretPosition clamped = caret;
  clamped.x = std::clamp(caret.x, 0, std::max(0, r.width()));
  clamped.y = std::clamp(caret.y, 0, std::max(0, r.height() - 1));
  clamped.z = CaretToTokenControlPtr(clamped);
  return clamped;
}

void TRichBoxModel::SetMousePointerCaretToRichBoxCaret() {
  mouse_.end = caret_;
}

QString TRichBoxModel::CaretToStr(const TCaretPosition& caret) {
  return QStringLiteral("X=%1 Y=%2 Z=%3").arg(caret.x).arg(caret.y).arg(caret.z);
}

void TRichBoxModel::SetFocusEnabled(bool enabled) {
  focusEnabled = enabled;
}

void TRichBoxModel::HookRichBoxSetFocus(const QString& /*sender*/) {
  // A hidden control, or one not yet shown, does not take the focus.
  if (!focusEnabled || !IsLive() || !enabled_ || !visible_) return;
  // The control itself takes the focus in place of a hidden edit child; the
  // child's answers to screen readers start with it.
  editChildEnabled_ = true;
  view_.TakeFocus();
  PositionCaretToSelStart();
}

void TRichBoxModel::HookRichBoxActivate(const QString& sender) {
  HookRichBoxSetFocus(sender);
}

// Takes away only the picture of the caret. selStart_ stays, and the focus coming back places the
// caret from it.
void TRichBoxModel::HookRichBoxKillFocus() {
  if (caretShown_) view_.ShowCaret(false, QRect());
  caretShown_ = false;
}

void TRichBoxModel::HookRichBoxDeactivate() {
  if (!IsLive()) return;
  // A pending paint is carried out first, so that the caret's token is redrawn on an up-to-date
  // canvas and not painted over later.
  PaintRichBoxNow();
  CaretErase();
  HookRichBoxKillFocus();
}

// ---- Conversions ------------------------------------------------------------------

int TRichBoxModel::PointToTokenControlPtr(const QPoint& point) const {
  // Takes a point in layout coordinates and finds the line by halving, which relies on the lines'
  // y not falling. A point above the text gives the first line and one below it the last. Within
  // the line the last token that starts at or left of the point wins: with tokens at 0, 40 and 90,
  // an x of 60 gives the one at 40.
  if (!IsTextBoxLoaded()) return 0;
  // The last line whose top is not below the point.
  int low = 0;
  int high = LinesInRichBox() - 1;
  int line = 0;
  while (low <= high) {
    const int middle = (low + high) / 2;
    if (LineY(middle) <= point.y()) {
      line = middle;
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  const int first = lineArray_[static_cast<size_t>(line)].firstToken;
  const int last = GetLastTokenControlPtrForLineNumber(line);
  const int x = rightToLeft_ ? layoutWidth_ - point.x() : point.x();
  int found = first;
  for (int i = first; i <= last; ++i) {
    if (tokens_[static_cast<size_t>(i)].x > x) break;
    found = i;
  }
  return found;
}

QPoint TRichBoxModel::CaretToPoint(const TCaretPosition& caret) const {
  if (!IsTextBoxLoaded()) return QPoint();
  const TTokenControl& t =
      tokens_[static_cast<size_t>(PointToTokenControlPtr(QPoint(caret.x, FirstVisibleLineY() + caret.y)))];
  return QPoint(rightToLeft_ ? layoutWidth_ - t.x : t.x, t.y);
}

int TRichBoxModel::CaretToTokenControlPtr(const TCaretPosition& caret) const {
  if (!IsTextBoxLoaded()) return 0;
  return PointToTokenControlPtr(QPoint(caret.x, FirstVisibleLineY() + caret.y));
}

int TRichBoxModel::CaretToLineControlPtr(const TCaretPosition& caret) const {
  if (!IsTextBoxLoaded()) return 0;
  // Only the y matters here, so any x would do; 0 gives a token on the right line in either
  // direction.
  return tokens_[static_cast<size_t>(PointToTokenControlPtr(QPoint(0, FirstVisibleLineY() + caret.y)))].line;
}

int TRichBoxModel::CaretToTextRow(const TCaretPosition& caret) const {
  if (!IsTextBoxLoaded()) return 0;
  return CaretToLineControlPtr(caret) - GetFirstVisibleLineNumber();
}

// Adds up the characters of the tokens before the caret's, then those of its own token that end at
// or left of the caret. If the token starts at column 8, its letters are 10 wide and the caret is
// 25 into it, the column is 10.
int TRichBoxModel::CaretToTextColumn(const TCaretPosition& caret) {
  if (!IsTextBoxLoaded()) return 0;
  const int line = CaretToLineControlPtr(caret);
  const int token = CaretToTokenControlPtr(caret);
  int column = 0;
  for (int i = lineArray_[static_cast<size_t>(line)].firstToken; i < token; ++i)
    column += tokens_[static_cast<size_t>(i)].length;
  const TTokenControl& t = tokens_[static_cast<size_t>(token)];
  if (t.line != line) return column;
  const int x = (rightToLeft_ ? layoutWidth_ - caret.x : caret.x) - t.x;
  const QString text = TokenText(token);
  SetFontForHandle(t.font);
  for (int k = 1; k <= text.size(); ++k) {
    if (metrics_.Extent(QStringView(text).left(k)).width > x) break;
    ++column;
  }
  return column;
}

// Gives the start of the token under the caret, so the result falls on whole words.
// CaretToSelStartAbsolute counts to the character.
int TRichBoxModel::CaretToSelStart(const TCaretPosition& caret) const {
  if (!IsTextBoxLoaded()) return 0;
  return tokens_[static_cast<size_t>(CaretToTokenControlPtr(caret))].textPosition;
}

int TRichBoxModel::CaretToSelStartAbsolute(const TCaretPosition& caret) {
  if (!IsTextBoxLoaded()) return 0;
  return LineNumberToSelStart(CaretToLineControlPtr(caret)) + CaretToTextColumn(caret);
}

TCaretPosition TRichBoxModel::PointToCaret(const QPoint& point) const {
  if (!IsTextBoxLoaded()) return TCaretPosition{};
  return TCaretPosition{point.x(), point.y() - FirstVisibleLineY(), PointToTokenControlPtr(point)};
}

int TRichBoxModel::PointToSelStart(const QPoint& point) const {
  if (!IsTextBoxLoaded()) return 0;
  return tokens_[static_cast<size_t>(PointToTokenControlPtr(point))].textPosition;
}

int TRichBoxModel::PointToLineControlPtr(const QPoint& point) const {
  if (!IsTextBoxLoaded()) return 0;
  return tokens_[static_cast<size_t>(PointToTokenControlPtr(QPoint(0, point.y())))].line;
}

std::pair<int, int> TRichBoxModel::PointToLineControlPtrAndColumn(std::optional<QPoint> point) const {
  if (!IsTextBoxLoaded()) return {0, 0};
  // Without a point the moving end of the mouse selection is used.
  const int token = point ? PointToTokenControlPtr(*point) : CaretToTokenControlPtr(mouse_.selectionEnd);
  const TTokenControl& t = tokens_[static_cast<size_t>(token)];
  return {t.line, t.start};
}

int TRichBoxModel::SelStartToTokenControlPtr(int position) const {
  if (tokens_.empty()) return 0;
  // The last token that starts at or before the position: a position inside
  // a token gives that token, and of an empty line's token and the token
  // after it (both at one position) the one with text.
  const auto it = std::upper_bound(tokens_.begin(), tokens_.end(), position,
                                   [](int p, const TTokenControl& t) { return p < t.textPosition; });
  if (it == tokens_.begin()) return 0;
  return static_cast<int>(it - tokens_.begin()) - 1;
}

QPoint TRichBoxModel::SelStartToPoint(int position) const {
  if (!IsTextBoxLoaded()) return QPoint();
  const TTokenControl& t = tokens_[static_cast<size_t>(SelStartToTokenControlPtr(position))];
  return QPoint(t.x, t.y);
}

// Goes to the character inside the token: for position 105 in a token that starts at 103, the
// width of its first two characters is added. SelStartToPoint stops at the token's left edge.
QPoint TRichBoxModel::SelStartToPointAbsolute(int position) {
  if (!IsTextBoxLoaded()) return QPoint();
  const int token = SelStartToTokenControlPtr(position);
  const TTokenControl& t = tokens_[static_cast<size_t>(token)];
  const int inside = std::clamp(position - t.textPosition, 0, t.length);
  int x = t.x;
  if (inside > 0) {
    SetFontForHandle(t.font);
    x += metrics_.Extent(QStringView(TokenText(token)).left(inside)).width;
  }
  return QPoint(x, t.y);
}

int TRichBoxModel::SelStartToLineControlPtr(int position) const {
  if (!IsTextBoxLoaded()) return 0;
  return tokens_[static_cast<size_t>(SelStartToTokenControlPtr(position))].line;
}

TCaretPosition TRichBoxModel::SelStartToCaret(int position) {
  if (!IsTextBoxLoaded()) return TCaretPosition{};
  // A position that has scrolled out of view gives the start of the top line.
  const QPoint p = IsSelStartInVisibleArea(position)
                       ? SelStartToPoint(position)
                       : QPoint(tokens_[static_cast<size_t>(displayToken_)].x, ScreenTop());
  // PointToCaret takes mirrored x values in a right-to-left control and turns them back, so the
  // layout x is mirrored first: in a width of 383, 20 becomes 363 and is looked up as 20 again.
  TCaretPosition caret = PointToCaret(QPoint(rightToLeft_ ? layoutWidth_ - p.x() : p.x(), p.y()));
  if (!IsValidCaret(caret)) {
    caret = TCaretPosition{};
    selLength_ = 0;
  }
  return caret;
}

int TRichBoxModel::TextColumnToCaret_X(int row, int column) {
  if (!IsTextBoxLoaded()) return 0;
  const int line = std::clamp(GetFirstVisibleLineNumber() + row, 0, LinesInRichBox() - 1);
  const int first = lineArray_[static_cast<size_t>(line)].firstToken;
  const int last = GetLastTokenControlPtrForLineNumber(line);
  int before = 0;
  for (int i = first; i <= last; ++i) {
    const TTokenControl& t = tokens_[static_cast<size_t>(i)];
    // For tokens of 5, 1 and 4 characters, column 7 falls in the third, one character in. Past the
    // end of the line the result is its right edge, and caretColumn_ is pulled back to the line's
    // length.
    if (column < before + t.length) {
      SetFontForHandle(t.font);
      const int x = t.x + metrics_.Extent(QStringView(TokenText(i)).left(column - before)).width;
      return rightToLeft_ ? layoutWidth_ - x : x;
    }
    before += t.length;
  }
  caretColumn_ = before;
  const TTokenControl& t = tokens_[static_cast<size_t>(last)];
  const int x = t.x + t.width;
  return rightToLeft_ ? layoutWidth_ - x : x;
}

int TRichBoxModel::TextRowToCaret_Y(int row) const {
  if (!IsTextBoxLoaded()) return 0;
  const int line = std::clamp(GetFirstVisibleLineNumber() + row, 0, LinesInRichBox() - 1);
  return LineY(line) - ScreenTop();
}

// ---- Tests ---------------------------------------------------------------------------

bool TRichBoxModel::IsPointInRectangle(const QPoint& point, const QRect& rect) {
  // The right and bottom edges count as inside, one pixel more than QRect's own right() and
  // bottom() give. A caret clamped to the full width is therefore still valid.
  return point.x() >= rect.left() && point.x() <= rect.left() + rect.width() && point.y() >= rect.top() &&
         point.y() <= rect.top() + rect.height();
}

bool TRichBoxModel::IsValidCaret(const TCaretPosition& caret) const {
  return IsPointInRectangle(QPoint(caret.x, caret.y), ClientRect());
}

// Tests a layout point against the height of the whole text and not just the part on the screen.
bool TRichBoxModel::IsValidPoint(const QPoint& point) const {
  if (!IsTextBoxLoaded()) return false;
  const int lastLine = LinesInRichBox() - 1;
  const int bottom = LineY(lastLine) + lineArray_[static_cast<size_t>(lastLine)].height;
  const QPoint clamped(std::clamp(point.x(), 0, CanvasWidth()), std::clamp(point.y(), 0, bottom));
  return clamped == point;
}

bool TRichBoxModel::IsValidTokenControlPtr(int token) const {
  return token >= 0 && token < static_cast<int>(tokens_.size());
}

bool TRichBoxModel::IsValidLineControlPtr(int line) const {
  return IsLive() && line >= 0 && line < LinesInRichBox();
}

// Runs from the start of the top line to the end of the last line wholly in view, both included,
// so a caret behind the last character counts as visible.
bool TRichBoxModel::IsSelStartInVisibleArea(int position) const {
  if (!IsTextBoxLoaded()) return false;
  const int first = LineNumberToSelStart(GetFirstVisibleLineNumber());
  const int last = GetLastTokenControlPtrForLineNumber(GetLastVisibleLineNumber());
  return position >= first && position <= TokenEnd(last);
}

bool TRichBoxModel::IsTextAtCaretHighlighted(uint8_t windowClass, const TCaretPosition& caret) const {
  if (!IsTextBoxLoaded() || windowClass >= kWindowClassCount) return false;
  const TTokenControl& t = tokens_[static_cast<size_t>(CaretToTokenControlPtr(caret))];
  return fonts_[static_cast<size_t>(t.font)].colour == static_cast<TColour>(Opt.highlightColour[windowClass]);
}

int TRichBoxModel::GetFirstVisibleLineNumber() const {
  if (!IsValidTokenControlPtr(displayToken_)) return 0;
  return tokens_[static_cast<size_t>(displayToken_)].line;
}

int TRichBoxModel::GetLastVisibleLineNumber() const {
  const int first = GetFirstVisibleLineNumber();
  if (!IsTextBoxLoaded()) return first;
  const int top = ScreenTop();
  int last = first;
  for (int l = first; l < LinesInRichBox(); ++l) {
    // A line cut off at the bottom does not count. The top line is returned even if it alone is
    // higher than the client area.
    if (LineY(l) - top + lineArray_[static_cast<size_t>(l)].height > view_.ClientHeight()) break;
    last = l;
  }
  return last;
}

// The tokens of a line lie together, so its last one comes just before the next line's first. The
// last line, or one past it, ends with the last token.
int TRichBoxModel::GetLastTokenControlPtrForLineNumber(int line) const {
  if (tokens_.empty()) return -1;
  if (line + 1 >= LinesInRichBox() || line + 1 < 0) return static_cast<int>(tokens_.size()) - 1;
  return lineArray_[static_cast<size_t>(line) + 1].firstToken - 1;
}

// Keeps the rule that displayToken_ is the first token of a line: a token in mid-line is taken
// back to the line's start and an index out of range is clamped. Returns whether the top line
// changed.
bool TRichBoxModel::SetTokenControlDisplayPtr(int token) {
  if (tokens_.empty()) {
    const bool changed = displayToken_ != 0;
    displayToken_ = 0;
    return changed;
  }
  token = std::clamp(token, 0, static_cast<int>(tokens_.size()) - 1);
  const int lineStart = lineArray_[static_cast<size_t>(tokens_[static_cast<size_t>(token)].line)].firstToken;
  const bool changed = lineStart != displayToken_;
  displayToken_ = lineStart;
  return changed;
}

void TRichBoxModel::PositionToLineNo(int line) {
  if (!IsValidLineControlPtr(line)) return;
  displayToken_ = lineArray_[static_cast<size_t>(line)].firstToken;
  DebouncePaintMessages(QStringLiteral("PositionToLineNo"));
}

// ---- Selection --------------------------------------------------------------------------

int TRichBoxModel::GetSelStart() const {
  return IsLive() ? selStart_ : 0;
}

// Counts the text as it would be copied, so it can differ from selLength_: "ab" and "cd" in two
// paragraphs have a selLength_ of 4, but a length of 6 with the CR LF between them.
int TRichBoxModel::GetSelLength() {
  return IsLive() ? static_cast<int>(GetSelText().size()) : 0;
}

void TRichBoxModel::SetSelStart(int position) {
  if (!IsLive()) return;
  if (position == -1) {
    selStart_ = -1;
    return;
  }
  if (!IsTextBoxLoaded()) {
    selStart_ = 0;
    return;
  }
  selStart_ = position;
  // A position in view just moves the caret. Otherwise its line becomes the top line and a paint
  // is asked for. The start is set once more at the end because placing the caret can move it to
  // the beginning of a token.
  if (IsSelStartInVisibleArea(position)) {
    PositionCaretToSelStart();
  } else {
    SetTokenControlDisplayPtr(SelStartToTokenControlPtr(position));
    DebouncePaintMessages(QStringLiteral("SetSelStart"));
  }
  selStart_ = position;
}

void TRichBoxModel::SetSelLength(int length) {
  if (!IsLive() || !IsTextBoxLoaded()) return;
  selLength_ = length;
  view_.ReaderSelectionChanged();
  if (length <= 0) {
    MouseMoveHighLightClear();
    return;
  }
  // The highlight follows the mouse carets and not selStart_ and length. The stretch is put into
  // plain colours, a pending paint is carried out, and only then is it coloured; a paint coming
  // later would cover the highlight. The caret goes on top last.
  MouseMoveHighLight(mouse_.anchor, mouse_.selectionEnd, color_);
  PaintRichBoxNow();
  MouseMoveHighLight(mouse_.anchor, mouse_.selectionEnd, selectionBackground_);
  PositionCaretToSelStart();
}

void TRichBoxModel::MouseMoveSetSelLength(const TCaretPosition& a, const TCaretPosition& b) {
  if (!IsTextBoxLoaded() || IsSameCaret(a, b)) {
    selLength_ = 0;
    return;
  }
  // Selects whole tokens, whichever caret comes first. With one token of 4 characters at 10 and
  // another of 5 at 20, the start is 10 and the length 15.
  const int ta = CaretToTokenControlPtr(a);
  const int tb = CaretToTokenControlPtr(b);
  const int low = std::min(ta, tb);
  selStart_ = tokens_[static_cast<size_t>(low)].textPosition;
  selLength_ = TokenEnd(std::max(ta, tb)) - selStart_;
  view_.ReaderSelectionChanged();
}

void TRichBoxModel::SetSelLengthBetweenTwoCarets(const TCaretPosition& a, const TCaretPosition& b) {
  if (IsSameCaret(a, b)) {
    SetSelLength(0);
    return;
  }
  MouseMoveSetSelLength(a, b);
}

void TRichBoxModel::MouseMoveHighLight(const TCaretPosition& a, const TCaretPosition& b, TColour colour) {
  // Coinciding carets, or an end that was never set, select nothing.
  if (!IsTextBoxLoaded() || IsSameCaret(a, b) || a.x < 0 || b.x < 0) return;
  MouseMoveHighLight(CaretToTokenControlPtr(a), CaretToTokenControlPtr(b), colour);
}

void TRichBoxModel::MouseMoveHighLight(int tokenA, int tokenB, TColour colour) {
  if (!IsTextBoxLoaded()) return;
  // The background colour decides the text colour: the selection's background brings the
  // selection's text colour, and any other leaves the words in their own. The range is cut to the
  // tokens between the top line and the bottom of the client area.
  const std::optional<TColour> text =
      colour == selectionBackground_ ? std::optional<TColour>(selectionText_) : std::nullopt;
  const int low = std::max(std::min(tokenA, tokenB), displayToken_);
  const int high = std::min(std::max(tokenA, tokenB), static_cast<int>(tokens_.size()) - 1);
  const int screenTop = ScreenTop();
  for (int i = low; i <= high; ++i) {
    if (tokens_[static_cast<size_t>(i)].y - screenTop >= view_.ClientHeight()) break;
    DrawToken(i, colour, text);
  }
}

void TRichBoxModel::MouseMoveHighLightClear() {
  // An x of -1, set by MouseReset, means that there is no selection end. Otherwise the whole
  // screen is redrawn plain, so no highlight is left from an earlier end. The ends then fall
  // together at the anchor.
  if (mouse_.selectionEnd.x != -1 && IsTextBoxLoaded()) {
    const TCaretPosition corner{CanvasWidth(), view_.ClientHeight(), -1};
    MouseMoveHighLight(CaretToTokenControlPtr(TCaretPosition{}), CaretToTokenControlPtr(corner), color_);
  }
  mouse_.end = mouse_.previousEnd = mouse_.selectionEnd = mouse_.anchor;
  selLength_ = 0;
}

// Redraws only the tokens whose state changes as the mouse moves. With the anchor on token 10 and
// the end going from 14 to 8, tokens 11 to 14 lose the highlight, 8 and 9 gain it and 10 is left
// alone.
void TRichBoxModel::MouseMoveHighLightExtend(const TCaretPosition& anchor, const TCaretPosition& newEnd,
                                             const TCaretPosition& previousEnd) {
  if (!IsTextBoxLoaded()) return;
  const int a = CaretToTokenControlPtr(anchor);
  const bool hadRange = !IsSameCaret(anchor, previousEnd);
  const bool hasRange = !IsSameCaret(anchor, newEnd);
  const int p = CaretToTokenControlPtr(previousEnd);
  const int e = CaretToTokenControlPtr(newEnd);
  const int oldLow = std::min(a, p);
  const int oldHigh = std::max(a, p);
  const int newLow = std::min(a, e);
  const int newHigh = std::max(a, e);
  const auto inOld = [&](int i) { return hadRange && i >= oldLow && i <= oldHigh; };
  const auto inNew = [&](int i) { return hasRange && i >= newLow && i <= newHigh; };
  if (hadRange && hasRange && oldLow == newLow && oldHigh == newHigh) {
    if (!IsSameCaret(newEnd, previousEnd)) MouseMoveHighLight(newLow, newHigh, selectionBackground_);
  } else {
    const int from = std::min(hadRange ? oldLow : newLow, newLow);
    const int to = std::max(hadRange ? oldHigh : newHigh, newHigh);
    for (int i = from; i <= to; ++i) {
      if (inOld(i) && !inNew(i)) MouseMoveHighLight(i, i, color_);
      if (inNew(i) && !inOld(i)) MouseMoveHighLight(i, i, selectionBackground_);
    }
  }
  MouseMoveSetSelLength(anchor, newEnd);
}

void TRichBoxModel::MouseReset() {
  mouse_ = TMouseCarets{};
  mouse_.selectionEnd.x = -1;
  // A press whose place went with the old layout ends here: its release
  // (after a double click that showed the linked text) must not select
  // from the top of the new text.
  mouseDown_ = false;
}

int TRichBoxModel::AdjustSelStartForControlCharacters(int position) const {
  int index = position;
  const int n = static_cast<int>(text_.size());
  // The target moves one on for each mark met on the way, so the result is the character itself
  // and not a mark before it. With marks before "ab" and between "ab" and "cd", position 2 becomes
  // index 4, the "c".
  for (int i = 0; i <= index && i < n; ++i) {
    if (IsRtfMarker(text_[i].unicode())) ++index;
  }
  return index;
}

// The reverse: marks up to and including the index are taken off. In the same text, index 4 gives
// 2 again, and index 0, the opening mark, gives -1.
int TRichBoxModel::AdjustSelStartWithoutControlCharacters(int index) const {
  int markers = 0;
  const int n = std::min(index + 1, static_cast<int>(text_.size()));
  for (int i = 0; i < n; ++i) {
    if (IsRtfMarker(text_[i].unicode())) ++markers;
  }
  const int position = index - markers;
  return position < 0 ? -1 : position;
}

void TRichBoxModel::AdjustSelStartAndSelLengthWithoutControlCharacters(int& start, int& length) {
  if (mouse_.selectionEnd.x != -1 && IsTextBoxLoaded() &&
      CaretToTokenControlPtr(mouse_.selectionEnd) < CaretToTokenControlPtr(mouse_.anchor)) {
    SetSelLengthBetweenTwoCarets(mouse_.selectionEnd, mouse_.anchor);
  }
  start = AdjustSelStartForControlCharacters(selStart_);
  length = selLength_;
  // The end is converted like the start, so marks inside the selection are counted in. A length of
  // 0 or 1 stays as it is.
  if (length > 1) length = AdjustSelStartForControlCharacters(selStart_ + selLength_) - start;
}

QString TRichBoxModel::GetSelText() {
  if (!IsLive() || selStart_ < 0 || selLength_ <= 0) return QString();
  // A selection made backwards is put in order first.
  int start = 0;
  int length = 0;
  // Called for what it does to selStart_ and selLength_, which may be set anew from the two mouse
  // carets; they are read only after it.
  AdjustSelStartAndSelLengthWithoutControlCharacters(start, length);
  return GetPlainText(selStart_, selLength_);
}

QString TRichBoxModel::GetPlainText(int start, int length) const {
  if (start < 0 || length <= 0) return QString();
  const int from = AdjustSelStartForControlCharacters(start);
  // The end lands on the character after the stretch, so marks just before that character are
  // included. A stretch of two or more characters that stops at the end of a paragraph therefore
  // brings its CR LF, if more text follows.
  const int count = length > 1 ? AdjustSelStartForControlCharacters(start + length) - from : length;
  return PlainTextOf(QStringView(text_).mid(from, std::max(0, count)));
}

QString PlainTextOf(QStringView stretch) {
  QString plain;
  plain.reserve(stretch.size() + 8);
  for (qsizetype i = 0; i < stretch.size(); ++i) {
    const char16_t c = stretch[i].unicode();
    if (c == kLineBreakMark) {
      // A blank that still fitted at the end of the line is there already; one dropped by the
      // layout is put back here, so words do not run together.
      if (!plain.endsWith(u' ')) plain += u' ';
    } else if (c == kParagraphMark) {
      plain += QLatin1StringView("\r\n");
    } else if (!IsRtfMarker(c)) {
      plain += stretch[i];
    }
  }
  return plain;
}

void InitialRichBox() {}
void FinalRichBox() {}
bool IsDebugModeTextBox() {
  return false;
}
void DebugLoggerEx(const QString& /*sender*/, int /*number*/) {}
