#pragma once
// The text control without its window: the document lines, the layout of
// display RTF into tokens and display lines, the control's plain text, the
// paint pass, the caret, the selection and the conversions between carets,
// points, tokens, lines and text positions.
//
// TRichBox (RichBox.h) is the window that shows a model; it measures text
// through a TTextMetrics and draws through a TRichBoxView. Tests give the
// model fakes of both and lay documents out without a screen.
//
// Units: every x, y, width and height is in pixels. Layout coordinates have
// x from the control's left edge in left-to-right layout and y from the top
// of the document. Text positions count characters of the control's text
// without the marker characters, from 0. Token and display-line indexes count
// from 0; paragraph ordinals from 1. GUI thread only.

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/QelTypes.h"

// The window classes that pick a text window's colours out of the options
// (Opt fields 27 to 29). Printing and the clipboard export use 0.
enum TWindowClass : uint8_t {
  wcPassageWindow = 0,
  wcSearchWindow = 1,
  wcXrefsWindow = 2,
  wcBookWindow = 3,
  wcLexiconWindow = 4,
  wcNoteWindow = 5,
  wcEditorWindow = 6,
  wcFloatingWindow = 7,
  wcMarkup = 8,
  wcUnknown = 9,
};

// A colour as the options and display RTF keep it: red + 256 green +
// 65536 blue.
using TColour = uint32_t;
constexpr TColour RgbColour(int r, int g, int b) {
  return static_cast<TColour>(r & 0xFF) | static_cast<TColour>(g & 0xFF) << 8 |
         static_cast<TColour>(b & 0xFF) << 16;
}

// One entry of a control's font table. Fonts are equal when their names are
// equal ignoring case and size, style and colour are the same.
struct TFontControl {
  QString name;
  uint8_t style = 0;  // TFontStyleBit bits
  int32_t size = 0;   // points
  TColour colour = 0;
};
bool IsSameFont(const TFontControl& a, const TFontControl& b);

// One laid-out token. Its text is read back from its source line at (start,
// length); a token made from a "\u0" escape keeps its character in the
// model's escape texts instead (escapeText >= 0).
struct TTokenControl {
  int32_t start = 1;          // 1-based position in the source line
  int32_t font = 0;           // font handle (index into the font table)
  int32_t sourceLine = 0;     // index of the document line
  int32_t textPosition = 0;   // in the control's text, marker characters not counted
  int32_t length = 0;         // characters
  int32_t width = 0;          // including the italic pad
  int32_t height = 0;         // the font's text height
  int32_t x = 0;
  int32_t y = 0;
  int32_t line = 0;           // display line
  int32_t paragraph = 1;      // ordinal, counting \par from 1
  int32_t italicPad = 0;
  int32_t centringOffset = 0; // (line height - height) div 2, added to y when drawn
  char16_t mark = 0;          // marker character that preceded the token, 0 when none
  bool ink = true;            // false for a plain (not underlined) single blank
  int32_t escapeText = -1;
};

// One display line.
struct TLineControl {
  int32_t firstToken = 0;
  int32_t height = 0;     // the largest token height on the line
  int32_t paragraph = 0;  // internal paragraph number of the line's document line
};

struct TExtent {
  int width = 0;
  int height = 0;
};

// How the control measures text. The window backs it with the fonts of the
// screen; tests with fixed widths.
class TTextMetrics {
 public:
  virtual ~TTextMetrics() = default;
  // Makes `font` the one that Extent measures.
  virtual void SelectFont(const TFontControl& font) = 0;
  // Width of the text in the selected font and the font's text height (also
  // for an empty text). Text is measured as it is drawn: left to right, in
  // the order of its characters.
  virtual TExtent Extent(QStringView text) = 0;
  // The pitch-and-family byte of a font (family in the high nibble: 16
  // roman, 32 swiss, 48 modern, 64 script, 80 decorative; pitch flags in the
  // low nibble: 1 variable pitch, 2 vector, 4 outline, 8 device); nullopt
  // when the font's metrics cannot be read.
  virtual std::optional<uint8_t> PitchAndFamily(const QString& fontName) = 0;
};

// What the control asks of its window: its size, a canvas to draw on, the
// paint timer, the caret and the vertical scroll bar.
class TRichBoxView {
 public:
  virtual ~TRichBoxView() = default;
  // The client area, the width including the vertical scroll bar's place.
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
  // Width of the vertical scroll bar while it is shown.
  virtual int ScrollBarWidth() const = 0;

  // Drawing happens at once on the canvas the window shows.
  virtual void FillRect(const QRect& rect, TColour colour) = 0;
  virtual void DrawText(int x, int y, const QString& text, const TFontControl& font,
                        TColour colour) = 0;

  // The paint timer: one shot after `milliseconds`, then DebounceTimer.
  virtual void StartPaintTimer(int milliseconds) = 0;
  virtual void StopPaintTimer() = 0;

  // The caret the control shows in place of a system caret: a solid bar of
  // the rectangle's size at its place (screen coordinates), or none.
  virtual void ShowCaret(bool shown, const QRect& rect) = 0;

  // The vertical scroll bar: shown or not, its range 0..maximum, and a
  // position set without firing the window's scroll handling.
  virtual void ScrollBarShow(bool shown) = 0;
  virtual void ScrollBarSetLimits(int maximum, int pageStep, int singleStep) = 0;
  virtual void ScrollBarSetPosition(int position) = 0;

  // The window takes the keyboard focus.
  virtual void TakeFocus() = 0;

  // The control inside a pop-up: sets its parent window's client size (-1
  // keeps a measure); the control then fills the parent.
  virtual void ResizeParent(int width, int height) = 0;
};

// The four carets of mouse selection: where the selection began, its moving
// end, the previous moving end and the selection end. A selection end with x
// = -1 means that no highlight is shown.
struct TMouseCarets {
  TCaretPosition anchor;
  TCaretPosition end;
  TCaretPosition previousEnd;
  TCaretPosition selectionEnd{-1, 0, -1};
};

class TRichBoxModel {
 public:
  // The group size of a control that has not been told its paragraph grouping.
  static constexpr int32_t kGroupSizeNotSet = 32767;
  static constexpr int kFirstDebounceInterval = 100;  // ms, until the first paint

  // Neither is owned; both must outlive the model. The model joins the list
  // of live controls.
  TRichBoxModel(TTextMetrics& metrics, TRichBoxView& view);
  virtual ~TRichBoxModel();
  TRichBoxModel(const TRichBoxModel&) = delete;
  TRichBoxModel& operator=(const TRichBoxModel&) = delete;

  // ---- Life ---------------------------------------------------------------
  // Leaves the list of live controls, stops the paint timer, drops the lines,
  // the scroll bar and the caret; from then on every public operation does
  // nothing. A control not in the list is only reported.
  void DestroyControl();
  // True while the control is in the list of live controls.
  static bool IsRichBoxExists(const TRichBoxModel* control);

  // The owner gives the control its window class; the paragraph-group size
  // becomes "not set" and the control "not shown" until the next show.
  void HookRichBoxCreate(const QString& sender, uint8_t windowClass);
  // Shows the control: lays it out when a rebuild is pending, asks for a
  // debounced paint and enables the control.
  void HookRichBoxShow(const QString& sender);
  void SetVisible(bool visible);
  // Lays the text out when a rebuild was requested. 1 when the vertical
  // scroll bar was dropped because the text fits, else 0.
  int LineControlBuild();
  void StringListChange();
  // The window's resize handler.
  void ResizeRichBox();
  // Sizes the pop-up window that holds the control to its text, at most to
  // about the height limit (pixels). The window does the sizing through
  // TRichBoxView::ResizeParent.
  void AutoSizeWindow(int heightLimit);

  // ---- Document lines (the control's FLines) -------------------------------
  // Entry 0 is the document header, then one entry per paragraph, then "}".
  // Every change lays the control out again when it is shown.
  const QStringList& Lines() const { return lines_; }
  void ClearLines();
  void AddLines(const QStringList& lines);

  // ---- State the owner and driver set -------------------------------------
  uint8_t WindowClass() const { return windowClass_; }
  TColour Color() const { return color_; }
  void SetColor(TColour colour) { color_ = colour; }
  TColour FontColour() const { return fontColour_; }
  bool RightToLeft() const { return rightToLeft_; }
  void SetRightToLeft(bool rightToLeft) { rightToLeft_ = rightToLeft; }
  bool IsShown() const { return shown_; }
  bool IsVisible() const { return visible_; }
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  // Colours of a selection (the system's highlight and highlight-text colours).
  void SetSelectionColours(TColour background, TColour text);
  TColour SelectionBackground() const { return selectionBackground_; }

  // Paragraph-group size, 1..32767: the document lines that make one of the
  // owner's paragraphs, and the scroll bar's small change. Anything else
  // raises SystemError.
  void SetScrollBarSmallChange(int32_t groupSize);
  int32_t GroupSize() const { return groupSize_; }
  // The owner's paragraph range for the whole-list scroll bar (-1, -1 when
  // not in use) and whether scroll bars are switched off.
  void SetScrollBarExtremeLimits(int32_t minimum, int32_t maximum, bool noScrollBar);
  bool IsRichBoxFullyLoaded() const { return ownerWindow_ == -1; }
  bool IsScrollBarActive() const { return scrollBar_; }
  bool IsScrollBarExtreme() const;

  // ---- Layout results ------------------------------------------------------
  const std::vector<TTokenControl>& Tokens() const { return tokens_; }
  const std::vector<TLineControl>& LineArray() const { return lineArray_; }
  const std::vector<TFontControl>& Fonts() const { return fonts_; }
  // The text of a token as it is laid out.
  QString TokenText(int token) const;
  // The control's text: token texts with the marker characters between them
  // (U+FF42 first and at font changes, U+FF41 at paragraph changes, U+FF40 at
  // wrapped lines, and each token's own mark).
  const QString& Text() const { return text_; }
  int LayoutWidth() const { return layoutWidth_; }
  int HighestX() const { return highestX_; }
  int HighestY() const { return highestY_; }
  int LinesInRichBox() const { return static_cast<int>(lineArray_.size()); }
  // Text position of the line's first token; a line past the last gives the
  // position after the last token, a negative one 0.
  int LineNumberToSelStart(int line) const;
  // The control's text from `start` (0-based), at most `maximumLength`.
  QString GetTextBoxText(int start, int maximumLength) const;

  // ---- Fonts and measuring ---------------------------------------------------
  int GetFontHandle(const TFontControl& font);
  void SetFontForHandle(int handle);
  // Measures in the canvas font; returns the italic pad added to the width.
  int TextExtent(int& width, int& height, QStringView text);
  int TextExtentItalicsPadSpace();
  // Draws one token in the canvas font (see the .cpp for Hebrew and
  // right-to-left output).
  void TextOut(int x, int y, const QString& text, int width);
  // The text margin: the caret width limited to 3..6.
  int TextBoxMargin();

  // ---- Painting --------------------------------------------------------------
  void DebouncePaintMessages(const QString& sender);
  // The paint timer's handler.
  void DebounceTimer();
  void DebounceDisableTimer();
  void DebounceEnableTimer();
  bool IsPaintPending() const { return paintPending_; }
  int DebounceInterval() const { return debounceInterval_; }
  void PaintRichBoxNow();
  void PaintRichBox(const QString& sender, const QRect& rect);
  void PaintRichBoxToken(int token);
  // (0, 0, canvas width, client height); the canvas width leaves out the
  // vertical scroll bar while it is shown.
  QRect ClientRect() const;
  int CanvasWidth() const;
  void CanvasClear();
  void CanvasClear(const QRect& rect);
  void CanvasFillRect(const QString& sender, const QRect& rect, TColour colour);
  void CanvasFillToken(int token, TColour colour);
  QRect TokenDisplayRectangle(int token, int inset) const;
  QRect LineRectangle(int token) const;
  int LastPaintedToken() const { return lastPaintedToken_; }

  // ---- Caret ----------------------------------------------------------------
  const TCaretPosition& Caret() const { return caret_; }
  bool IsCaretShown() const { return caretShown_; }
  void PositionCaret(const TCaretPosition& caret);
  void PositionCaretToSelStart();
  void PositionCaretToFirstLineOnScreen();
  void RestoreCaret();
  void CaretErase();
  void CaretReset();
  int CaretHeight(const TCaretPosition& caret) const;
  int CaretWidth();
  TCaretPosition CaretAdjust(const TCaretPosition& caret) const;
  TCaretPosition CaretSetToClientRect(const TCaretPosition& caret) const;
  void SetMousePointerCaretToRichBoxCaret();
  static QString CaretToStr(const TCaretPosition& caret);
  // Focus: the window calls these from its focus events.
  void HookRichBoxSetFocus(const QString& sender);
  void HookRichBoxKillFocus();
  void HookRichBoxDeactivate();
  // The switch that lets HookRichBoxSetFocus take the focus (initially on).
  static void SetFocusEnabled(bool enabled);

  // ---- Conversions (0 or the origin when no text is loaded) -----------------
  QPoint CaretToPoint(const TCaretPosition& caret) const;
  int CaretToTokenControlPtr(const TCaretPosition& caret) const;
  int CaretToLineControlPtr(const TCaretPosition& caret) const;
  int CaretToTextRow(const TCaretPosition& caret) const;
  int CaretToTextColumn(const TCaretPosition& caret);
  int CaretToSelStart(const TCaretPosition& caret) const;
  int CaretToSelStartAbsolute(const TCaretPosition& caret);
  int PointToTokenControlPtr(const QPoint& point) const;
  TCaretPosition PointToCaret(const QPoint& point) const;
  int PointToSelStart(const QPoint& point) const;
  int PointToLineControlPtr(const QPoint& point) const;
  // Display line and 1-based source start of the token at the point, or at
  // the selection end caret when no point is given.
  std::pair<int, int> PointToLineControlPtrAndColumn(std::optional<QPoint> point) const;
  int SelStartToTokenControlPtr(int position) const;
  QPoint SelStartToPoint(int position) const;
  QPoint SelStartToPointAbsolute(int position);
  int SelStartToLineControlPtr(int position) const;
  TCaretPosition SelStartToCaret(int position);
  int TextColumnToCaret_X(int row, int column);
  int TextRowToCaret_Y(int row) const;

  // ---- Tests ------------------------------------------------------------------
  bool IsValidCaret(const TCaretPosition& caret) const;
  bool IsValidPoint(const QPoint& point) const;
  bool IsValidTokenControlPtr(int token) const;
  bool IsValidLineControlPtr(int line) const;
  bool IsTextBoxLoaded() const { return !lineArray_.empty(); }
  bool IsSelStartInVisibleArea(int position) const;
  static bool IsPointInRectangle(const QPoint& point, const QRect& rect);
  bool IsTextAtCaretHighlighted(uint8_t windowClass, const TCaretPosition& caret) const;
  int GetFirstVisibleLineNumber() const;
  int GetLastVisibleLineNumber() const;
  int GetLastTokenControlPtrForLineNumber(int line) const;
  int DisplayToken() const { return displayToken_; }
  // Makes the line the top line shown and asks for a paint.
  void PositionToLineNo(int line);
  // The display token := that token's line start; True when it changed.
  bool SetTokenControlDisplayPtr(int token);

  // ---- Selection ----------------------------------------------------------------
  int GetSelStart() const;
  int GetSelLength();
  void SetSelStart(int position);
  void SetSelLength(int length);
  void SetSelStartVariable(int position) { selStart_ = position; }
  void SetSelLengthVariable(int length) { selLength_ = length; }
  void SetSelLengthBetweenTwoCarets(const TCaretPosition& a, const TCaretPosition& b);
  void MouseMoveSetSelLength(const TCaretPosition& a, const TCaretPosition& b);
  void MouseMoveHighLight(const TCaretPosition& a, const TCaretPosition& b, TColour colour);
  void MouseMoveHighLight(int tokenA, int tokenB, TColour colour);
  void MouseMoveHighLightClear();
  void MouseMoveHighLightExtend(const TCaretPosition& anchor, const TCaretPosition& newEnd,
                                const TCaretPosition& previousEnd);
  void MouseReset();
  TMouseCarets& MouseCarets() { return mouse_; }
  int AdjustSelStartForControlCharacters(int position) const;
  int AdjustSelStartWithoutControlCharacters(int index) const;
  void AdjustSelStartAndSelLengthWithoutControlCharacters(int& start, int& length);
  // The selection as plain text: wrapped lines joined by one blank,
  // paragraphs by CR LF, marker characters removed.
  QString GetSelText();

 // The control's canvas measures: the driver measures the header's fonts with it.
  TTextMetrics& Metrics() { return metrics_; }

 private:
  void LineControlInitial(bool allowScrollBar);
  int LineControlSetup(bool allowScrollBar);
  void LineControlConstruct(const QString& piece, int sourceLine, int offset);
  void LayOutToken(int sourceLine, int start, int length, int escapeText);
  void LayOutAlignedToken(int sourceLine, int start, int length, bool centre);
  void LineControlTextOut(int x, const QString& text, int sourceLine, int start, int length,
                          int width, int height, int pad, int escapeText);
  void EndParagraph(int sourceLine, int start);
  void ParagraphDefaults();
  void LineControlNewLinePtrs();
  void BuildControlText();
  int ScrollBarSuppress();
  void ScrollBarSetLimits();
  int LinesOnCurrentScreen(int firstLine) const;
  int InternalParagraphNo(int sourceLine) const;
  void SetStyleBit(uint8_t bit, bool on);
  int ScreenTop() const;
  int FirstVisibleLineY() const;
  int LineY(int line) const;
  int TokenEnd(int token) const;
  void DrawToken(int token, TColour background, std::optional<TColour> textColour);
  void ShowCaretNow();
  bool IsLive() const;

  TTextMetrics& metrics_;
  TRichBoxView& view_;

  QStringList lines_;
  std::vector<TTokenControl> tokens_;
  std::vector<TLineControl> lineArray_;
  std::vector<TFontControl> fonts_;
  QStringList escapeTexts_;
  QString text_;

  // Tables read from the document header.
  std::vector<TColour> colourTable_{0};
  QStringList fontNames_;
  std::vector<int> charsets_;
  bool fontTableMode_ = false;
  int braceDepth_ = 0;

  // Layout state.
  TFontControl font_;
  int canvasFont_ = -1;
  std::optional<TColour> textColour_;  // drawing colour in place of the font's
  int defaultFont_ = 0;
  int x_ = 0;
  int y_ = 0;
  int lineHeight_ = 0;
  int firstIndent_ = 0;
  int leftEdge_ = 0;
  int layoutWidth_ = 0;
  int highestX_ = 0;
  int highestY_ = 0;
  char16_t pendingMark_ = 0;
  int lineCounter_ = 0;
  int paragraphCounter_ = 1;
  int tokensOnLine_ = 0;
  int tokensSinceParagraph_ = 0;
  int firstTokenOnLine_ = 0;
  int breakPoint_ = -1;
  int plainCount_ = 0;
  int totalSourceLength_ = 0;

  // Control state.
  uint8_t windowClass_ = wcUnknown;
  TColour color_ = RgbColour(255, 255, 255);
  TColour fontColour_ = 0;
  TColour selectionBackground_ = RgbColour(0, 120, 215);
  TColour selectionText_ = RgbColour(255, 255, 255);
  bool rightToLeft_ = false;
  bool rebuild_ = false;
  bool shown_ = false;
  bool visible_ = true;
  bool enabled_ = false;
  bool scrollBar_ = false;
  bool noScrollBar_ = false;
  int64_t ownerWindow_ = -1;
  int32_t groupSize_ = kGroupSizeNotSet;
  int32_t extremeMinimum_ = -1;
  int32_t extremeMaximum_ = -1;
  int displayToken_ = 0;
  int selStart_ = -1;
  int selLength_ = 0;
  TCaretPosition caret_;
  bool caretShown_ = false;
  int caretRow_ = 0;
  int caretColumn_ = 0;
  TMouseCarets mouse_;
  bool paintPending_ = false;
  int debounceInterval_ = kFirstDebounceInterval;
  int lastPaintedToken_ = -1;

  // Caches of measures that change only with the font.
  int caretWidthSize_ = -1;
  int caretWidth_ = 2;
  std::vector<int> padByFont_;
};

// Unit start and end hooks of the start-up and shutdown; they do nothing.
void InitialRichBox();
void FinalRichBox();
// The control's diagnostic log is off: False, and DebugLoggerEx writes nothing.
bool IsDebugModeTextBox();
void DebugLoggerEx(const QString& sender, int number);
