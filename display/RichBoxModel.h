#pragma once
// The text control without its window: the document lines, the layout of
// display RTF into tokens and display lines, the control's plain text, the
// paint pass, the caret, the selection and the conversions between carets,
// points, tokens, lines and text positions (RichBoxModel.cpp); keys and
// mouse (RichBoxModelInput.cpp); scrolling and the reload protocol with the
// window that owns the paragraphs (RichBoxModelScroll.cpp); the clipboard,
// the find and the look-ups (RichBoxModelClip.cpp). The answers to screen
// readers are RichEdit.h.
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

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/QelTypes.h"
#include "core/WinSys.h"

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
  int32_t start = 1;         // 1-based position in the source line
  int32_t font = 0;          // font handle (index into the font table)
  int32_t sourceLine = 0;    // index of the document line
  int32_t textPosition = 0;  // in the control's text, marker characters not counted
  int32_t length = 0;        // characters
  int32_t width = 0;         // including the italic pad
  int32_t height = 0;        // the font's text height
  int32_t x = 0;
  int32_t y = 0;
  int32_t line = 0;       // display line
  int32_t paragraph = 1;  // ordinal, counting \par from 1
  int32_t italicPad = 0;
  int32_t centringOffset = 0;  // (line height - height) div 2, added to y when drawn
  char16_t mark = 0;           // marker character that preceded the token, 0 when none
  bool ink = true;             // false for a plain (not underlined) single blank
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
  virtual void DrawText(int x, int y, const QString& text, const TFontControl& font, TColour colour) = 0;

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

  // The window takes the keyboard focus (its form comes to the front).
  virtual void TakeFocus() = 0;

  // The window that hears the control's title and synchronisation messages
  // (the form the control was created on); null when there is none.
  virtual QObject* ParentWindow() = 0;

  // The timer that scrolls while a drag rests on the top or bottom line:
  // one shot after `milliseconds`, then AutoScrollTimer.
  virtual void StartAutoScrollTimer(int milliseconds) = 0;
  virtual void StopAutoScrollTimer() = 0;

  // The whole-list scroll bar, in the vertical scroll bar's place while it
  // is shown; positions are the owner's paragraph numbers. Setting the
  // position never fires the window's scroll handling.
  virtual void ExtremeScrollBarShow(bool shown, int minimum, int maximum) = 0;
  virtual void ExtremeScrollBarSetPosition(int position) = 0;

  // Screen readers are told that the caret, the selection or the text changed.
  virtual void ReaderCaretMoved() {}
  virtual void ReaderSelectionChanged() {}
  virtual void ReaderTextChanged() {}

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

// The scroll codes of a scroll bar event.
enum TScrollCode : uint8_t {
  scLineUp,
  scLineDown,
  scPageUp,
  scPageDown,
  scPosition,
  scTrack,
  scTop,
  scBottom,
  scEndScroll,
};

// Directions of a reload request: more paragraphs before or after what is loaded.
constexpr int kReloadUp = 1;
constexpr int kReloadDown = 2;
// The owner loads around the paragraph in lParam (the whole-list scroll bar).
constexpr int kReloadAround = 4;

// Virtual-key codes the control acts on.
enum TVirtualKey : uint16_t {
  vkReturn = 13,
  vkShift = 16,
  vkControl = 17,
  vkMenu = 18,
  vkPrior = 33,
  vkNext = 34,
  vkEnd = 35,
  vkHome = 36,
  vkLeft = 37,
  vkUp = 38,
  vkRight = 39,
  vkDown = 40,
  vkInsert = 45,
  vkDelete = 46,
  vkA = 65,
};
// Control codes of Ctrl+C, Ctrl+W and Ctrl+X.
constexpr uint16_t kKeyCopy = 3;
constexpr uint16_t kKeyCtrlW = 23;
constexpr uint16_t kKeyCut = 24;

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
  // True while any control paints. What a paint calls (its owner's
  // messages) may run a loop of events; nothing that paints into an image
  // may run then, since the canvas and the layout are in use.
  static bool IsAnyPaintInProgress();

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
  bool IsScrollBarActive() const { return scrollBar_; }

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
  // The client size (width, height) the lines were last laid out for;
  // empty before the first layout.
  QSize LaidOutClientSize() const { return laidOutClientSize_; }
  int HighestX() const { return highestX_; }
  int HighestY() const { return highestY_; }
  int LinesInRichBox() const { return static_cast<int>(lineArray_.size()); }
  // Text position of the line's first token; a line past the last gives the
  // position after the last token, a negative one 0.
  int LineNumberToSelStart(int line) const;
  // The same past a verse label that begins the line (the verse's number and
  // the blank after it): where the verse's text begins.
  int LineTextToSelStart(int line) const;
  // The control's text from `start` (0-based), at most `maximumLength`.
  QString GetTextBoxText(int start, int maximumLength) const;

  // ---- Fonts and measuring ---------------------------------------------------
  int GetFontHandle(const TFontControl& font);
  void SetFontForHandle(int handle);
  // Measures in the canvas font; returns the italic pad added to the width.
  int TextExtent(int& width, int& height, QStringView text);
  int TextExtentItalicsPadSpace();
  // Draws one token in the canvas font. A token that begins with a Hebrew
  // letter is drawn turned round (it is stored in logical order) unless the
  // ReverseHebrewText preference says otherwise, in either direction; a
  // right-to-left control mirrors the token's place and draws braces and
  // brackets as blanks.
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
  // The caret at the text of the top line, past its verse label.
  void PositionCaretToFirstLineOnScreen();
  // As PositionCaretToSelStart, except that a selection start on a verse
  // label puts the caret at that verse's text.
  void PositionCaretToSelStartVerse();
  void RestoreCaret();
  void CaretErase();
  void CaretReset();
  int CaretHeight(const TCaretPosition& caret) const;
  int CaretWidth();
  TCaretPosition CaretAdjust(const TCaretPosition& caret) const;
  TCaretPosition CaretSetToClientRect(const TCaretPosition& caret) const;
  void SetMousePointerCaretToRichBoxCaret();
  static QString CaretToStr(const TCaretPosition& caret);
  // Focus: the window calls these from its focus and activation events.
  // HookRichBoxSetFocus (when the focusing switch is on and the control is
  // live, enabled and visible) enables the screen-reader child, brings the
  // form to the front, takes the focus and puts the caret at SelStart.
  void HookRichBoxSetFocus(const QString& sender);
  void HookRichBoxKillFocus();
  void HookRichBoxActivate(const QString& sender);
  void HookRichBoxDeactivate();
  // The switch that lets HookRichBoxSetFocus take the focus (initially on).
  static void SetFocusEnabled(bool enabled);
  // The screen-reader child answers only once the control had the focus.
  bool IsEditChildEnabled() const { return editChildEnabled_; }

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
  // The layout y of the first visible line's top.
  int FirstVisibleLineTop() const { return ScreenTop(); }
  // Makes the line the top line shown and asks for a paint.
  void PositionToLineNo(int line);
  // The display token := that token's line start; True when it changed.
  bool SetTokenControlDisplayPtr(int token);
  // Remembers the top line's place before the layout is made again for a
  // new size, so that the same text stays at the top.
  void KeepTopForNewLayout();

  // ---- Selection ----------------------------------------------------------------
  int GetSelStart() const;
  int GetSelLength();
  void SetSelStart(int position);
  void SetSelLength(int length);
  void SetSelStartVariable(int position) { selStart_ = position; }
  void SetSelLengthVariable(int length) { selLength_ = length; }
  // SelLength as stored (text positions), not as GetSelLength counts it.
  int SelLengthVariable() const { return selLength_; }
  // Every mouse caret := the anchor: no highlight, and GetSelText takes the
  // selection as SelStart and SelLength stand.
  void MouseCaretsToAnchor() { mouse_.end = mouse_.previousEnd = mouse_.selectionEnd = mouse_.anchor; }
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
  // The same for the stretch of text positions, whatever is selected.
  QString GetPlainText(int start, int length) const;
  // The length of the control's text without marker characters.
  int TextLength() const { return LineNumberToSelStart(LinesInRichBox()); }

  // ---- Keyboard and mouse ---------------------------------------------------------
  // Keys are virtual-key codes (TVirtualKey, and kKeyCopy/kKeyCut for Ctrl+C
  // and Ctrl+X); shift states are TShiftStateFlag sets. The owner window calls
  // these from its key events; a key the control used is set to 0. Nothing
  // happens unless text is loaded.
  void HookKeyDown(const QString& sender, uint16_t& key, TShiftState shift);
  // Alt released right after Alt alone puts the focus on the main window's
  // menu bar; Shift released ends a keyboard selection.
  void HookKeyUp(const QString& sender, uint16_t& key, TShiftState shift);
  // A key went down that the control never hears (a short cut of its
  // window took it): Alt released after it is no longer Alt alone.
  void KeyTakenByShortCut() { altPressed_ = false; }
  // Mouse events with the pointer as a caret position (client x and y). Only
  // the left button selects.
  void HookMouseDown(const QString& sender, TMouseButton button, TShiftState shift,
                     const TCaretPosition& pointer);
  void HookMouseMove(const QString& sender, TShiftState shift, const TCaretPosition& pointer);
  void HookMouseUp(const QString& sender, TMouseButton button, TShiftState shift,
                   const TCaretPosition& pointer);
  // One line per wheel event: up for a positive delta. `point` is in client
  // coordinates. `handled` is set.
  void HookMouseWheel(TShiftState shift, int wheelDelta, const QPoint& point, bool& handled);
  // The auto-scroll timer's handler.
  void AutoScrollTimer();
  // Clears the layout before a window reloads the control.
  void HookRichBoxReload();

  static bool IsCursorMoveKey(uint16_t key, TShiftState shift);
  static bool IsModifierKey(uint16_t key);
  static bool IsCutCopyPaste(uint16_t key, TShiftState shift);
  // True when the pointer moved further than about a line from `last`.
  bool IsMouseMove(const TCaretPosition& caret, const TCaretPosition& last) const;
  // False for the selections the control simulates itself.
  static bool IsRealWindowsMouseMessage(const QString& sender);
  bool IsCaretOnFirstVisibleLineInTextBox(const TCaretPosition& caret) const;
  bool IsCaretOnLastVisibleLineInTextBox(const TCaretPosition& caret) const;
  // Selects from the first token through the last, highlighted, caret at the start.
  void SimulateTextSelectionFromTokenToToken(int firstToken, int lastToken);
  // Unless the key is a cut, copy or paste code with Ctrl: clears the
  // highlight and ends a keyboard selection.
  void SimulateTextSelectionReset(uint16_t key, TShiftState shift);

  // The navigation steps; each acts only in the shift states it knows and
  // sets a key it used to 0.
  void PositionKeyUp(uint16_t& key, TShiftState shift);
  void PositionKeyDown(uint16_t& key, TShiftState shift);
  void PositionKeyLeft(uint16_t& key, TShiftState shift);
  void PositionKeyRight(uint16_t& key, TShiftState shift);
  void PositionKeyHome(uint16_t& key, TShiftState shift);
  void PositionKeyEnd(uint16_t& key, TShiftState shift);
  void PositionKeyPgUp(uint16_t& key, TShiftState shift);
  void PositionKeyPgDn(uint16_t& key, TShiftState shift);
  void PositionKeyReturn(uint16_t& key, TShiftState shift);
  // Places the caret at a screen row and a character column of that row.
  void PositionCaretAtText(int row, int column);

  // The caret's screen row (0 = first visible line) and its character column.
  int CaretRow() const { return caretRow_; }
  int CaretColumn() const { return caretColumn_; }
  // Where a keyboard selection began (-1 = none).
  int KeyboardSelStart() const { return keyboardSelStart_; }
  bool IsMouseDown() const { return mouseDown_; }
  int AutoScrollDirection() const { return autoScroll_; }

  // ---- Scrolling and the paragraph reload protocol --------------------------------
  // A control holds either the whole text (fully loaded, the state after
  // creation) or a stretch of an owner's paragraphs. The owner's paragraph
  // numbers are its own (the verse-list windows use list indexes, from 1);
  // the control's internal paragraph of document line e (1-based, line 0 is
  // the header) is p x ((e - 1) div n) + 1 with n the group size and p = 1
  // for n = 1, else n + 1.
  //
  // The owner (a QObject that handles the CM_ messages of core/WinSys.h)
  // receives CM_RichBoxReloadThreshholdLoad and CM_RichBoxAdjustThreshHold,
  // sent; the parent window (TRichBoxView::ParentWindow) CM_RichBoxUpdateTitle
  // (sent) and CM_RichBoxSyncScroll (posted). An owner that is destroyed
  // makes the control fully loaded.

  // Makes the control partial (owner not null) or fully loaded (null): the
  // owner, its first loaded paragraph and the group size (1..32767); the
  // owner's last paragraph is not used. Sends the load-limit advice.
  void SetThreshHold(QObject* owner, int32_t baseParagraph, int32_t lastParagraph, int32_t groupSize);
  void SetBaseParagraphNo(int32_t paragraph) { baseParagraph_ = paragraph; }
  int32_t GetBaseParagraphNo() const { return baseParagraph_; }
  bool IsRichBoxFullyLoaded() const { return ownerWindow_.isNull(); }
  QObject* OwnerWindow() const { return ownerWindow_.data(); }

  // Paragraph numbering (see above). Internal numbers start at 1.
  int ExternalTextRowToLineParagraphNo(int documentLine) const;
  int ParagraphNoToExternalParagraphNo(int internal) const;
  int ExternalParagraphNoToParagraphNo(int owner) const;
  // The first display line of the owner's paragraph, or -1 (0) when it is
  // not loaded.
  int IsValidParagraphNo(int owner) const;
  int ExternalParagraphNoToLineControlPtr(int owner) const;
  // The owner's paragraph of a display line (1 for an invalid line), and the
  // line's offset from the paragraph's first line; and back (the last line
  // when the result is not a valid line).
  int LineControlToExternalParagraphNo(int line) const;
  std::pair<int, int> LineControlToExternalParagraphAndLineNumberOffset(int line) const;
  int ExternalParagraphAndLineNumberOffsetToLineControlPtr(int owner, int offset) const;
  // The scroll bar's position, else the line of the selection anchor; and
  // its internal paragraph.
  int GetCurrentLineControlPtr() const;
  int GetCurrentParagraphNo() const;
  // The paragraph of the display line at the caret (1 when none).
  int GetParagraphNoAt(const TCaretPosition& caret) const;

  // Reload thresholds: low := n, high := last line - n.
  void SetReloadLimits(int n);
  int LowThreshold() const { return lowThreshold_; }
  int HighThreshold() const { return highThreshold_; }
  // 0 when fully loaded or no reload is due at the display line; else the
  // direction (kReloadUp, kReloadDown).
  int CheckThreshHoldForReload(int line, int direction) const;
  // True when fully loaded; False when no reload is due; else asks the
  // owner to reload and answers whether it did.
  bool CheckThreshHold(const QString& sender, int line, int direction);
  // Advises the owner to load more while less than four screens are loaded.
  void AdjustThreshHoldValuesForLoading();

  // The owner's paragraph of the line at the scroll position; 0 without a
  // scroll bar.
  int GetScrollBarPosition() const;
  // Shows the owner's paragraph at the top (debounced paint).
  void SetScrollBarPosition(int owner);
  // As SetScrollBarPosition with the title and a paint at once; False when
  // the paragraph is not loaded or showing it would need a reload in the
  // direction. True without a scroll bar.
  bool SetScrollBarPositionEx(int owner, int direction);
  void ScrollBarUpdatePositionAndTitle(int line);
  void ScrollBarPositionToCaret(const TCaretPosition& caret);
  void SyncScrollRichBox();
  // The owner's paragraph range for the whole-list scroll bar, used only
  // while the control is partial (else -1, -1), and whether scroll bars are
  // switched off (projector mode, or a pop-up sized without one).
  void SetScrollBarExtremeLimits(int32_t minimum, int32_t maximum, bool noScrollBar);
  void SetScrollBarExtremeLimitsEx(int32_t minimum, int32_t maximum, bool noScrollBar);
  bool IsScrollBarExtreme() const;
  bool IsExtremeScrollBarShown() const { return extremeBar_; }
  int ExtremeMinimum() const { return extremeMinimum_; }
  int ExtremeMaximum() const { return extremeMaximum_; }
  // Scroll bar positions are display lines.
  int ScrollBarPosition() const { return scrollPosition_; }
  int ExtremeScrollBarPosition() const { return extremePosition_; }
  bool IsValidScrollBarPosition(int position) const;
  static int ScrollBarPositionToLineControlPtr(int position) { return position; }
  // Sets a position without any event; True when it changed.
  bool SetScrollBarPositionValue(bool extreme, int position);

  // Scrolling by display lines, asking the owner for more at either end.
  void PositionTextBoxDown(int lines);
  void PositionTextBoxUp(int lines);
  // Lines that fit below the client height from the first line (at least
  // 1), from the last line upward (may be 0), and upward from the line
  // before the given one (may be 0).
  int LinesOnCurrentScreen(int firstLine) const;
  int LinesOnLastScreen() const;
  int LinesOnPreviousScreen(int line) const;
  bool IsPgDnReloadRequired(int line) const;
  bool IsPgUpReloadRequired(int line) const;

  // The window's scroll bar events; `position` is the bar's position.
  void ScrollBarScroll(TScrollCode code, int position);
  void ScrollBarExtremeScroll(TScrollCode code, int position);
  // Shows the line at the top after the thumb was released there.
  void ScrollBarPositionCommand(int line);

  // ---- Clipboard, hypertext and look-up -------------------------------------------
  // The selection as display RTF without the document header.
  QString GetSelTextRTF();
  // The whole text as plain text (as GetSelText converts it).
  QString GetPlainTextForClipBoard() const;
  // Replace the clipboard with the selection as plain text, or as RTF (the
  // document's header, the selection and "}"), or as both at once.
  void CopyToClipboard();
  void CopyToClipboardRTF();
  void CopyToClipboardTextAndRTF();
  // The RTF words that switch from font `last` (-1 = none yet) to `font`;
  // `last` becomes `font`.
  QString FontControlToRTFString(int& last, int font) const;
  // The position of the first occurrence at or after `start`, ignoring case;
  // -1 when there is none.
  int FindText(const QString& text, int start) const;
  // The hypertext item or the word at a layout point, at a caret (the caret
  // when none is given) or at the mouse caret; empty when the point is not
  // on its line's text. With `withMark` a verse-reference or Strong's mark
  // before it is kept in front.
  QString GetHypertextAtPoint(const QPoint& point, bool withMark) const;
  QString GetHypertextAtCaret(std::optional<TCaretPosition> caret, bool withMark) const;
  QString GetHypertextAtMousePointer(bool withMark) const;
  QString GetWordAtPoint(const QPoint& point, bool withMark) const;
  QString GetWordAtCaret(std::optional<TCaretPosition> caret, bool withMark);
  QString GetWordAtMousePointer(bool withMark) const;

  // The control's canvas measures: the driver measures the header's fonts with it.
  TTextMetrics& Metrics() { return metrics_; }

 private:
  void LineControlInitial(bool allowScrollBar);
  int LineControlSetup(bool allowScrollBar);
  void LineControlConstruct(const QString& piece, int sourceLine, int offset);
  void LayOutToken(int sourceLine, int start, int length, int escapeText);
  int HeightOfTokens(int first, int end) const;
  void LayOutAlignedToken(int sourceLine, int start, int length, bool centre);
  void LineControlTextOut(int x, const QString& text, int sourceLine, int start, int length, int width,
                          int height, int pad, int escapeText);
  void EndParagraph(int sourceLine, int start);
  void ParagraphDefaults();
  void LineControlNewLinePtrs();
  void BuildControlText();
  int ScrollBarSuppress();
  void ScrollBarSetLimits();
  void ShowExtremeScrollBar();
  void SetScrollPosition(int line);
  int LastLine() const { return LinesInRichBox() - 1; }
  int SetThumbTab() const;
  void CtrlHome();
  void CtrlEnd();
  void RecomputeRowAndColumn();
  void CrossLine(bool forward);
  void MoveByWord(bool forward);
  void SendKey(const QString& sender, uint16_t key, TShiftState shift);
  bool SimulateTextSelectionWithKeyboard(uint16_t& key, TShiftState shift);
  // The auto-scroll timer through these two only, so that
  // autoScrollTimerOn_ knows whether it runs.
  void StartAutoScroll();
  void StopAutoScroll();
  // The caret is on line 0, shown at the top, of a stretch with paragraphs
  // of its owner before it.
  bool IsTopOfStretchWithTextAbove(const TCaretPosition& caret) const;
  TCaretPosition TokenCorner(int token) const;
  QString HypertextAt(const QPoint& point, int checkX, bool withMark) const;
  QString WordAt(const QPoint& point, int checkX, bool withMark) const;
  bool IsOnLineText(const QPoint& point, int checkX, int& token) const;
  void SendToOwner(unsigned message, intptr_t wParam, intptr_t lParam);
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
  QSize laidOutClientSize_;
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
  QPointer<QObject> ownerWindow_;  // null: fully loaded
  int32_t baseParagraph_ = 1;
  int lowThreshold_ = 0;
  int highThreshold_ = 0;
  bool reloaded_ = false;  // set by every layout; the reload request reads it
  int scrollPosition_ = 0;
  int largeChange_ = 1;
  bool extremeBar_ = false;
  int extremePosition_ = -1;
  int extremeTracked_ = -1;
  bool editChildEnabled_ = false;
  // Keyboard and mouse.
  int keyboardSelStart_ = -1;
  TCaretPosition keyboardAnchor_;
  bool mouseDown_ = false;
  int autoScroll_ = 0;  // 0 none, 1 up, 2 down
  // Whether the auto-scroll timer runs: a pointer that keeps moving past the
  // edge must not put its next step off again and again.
  bool autoScrollTimerOn_ = false;
  TCaretPosition lastMouse_;
  bool altPressed_ = false;
  int32_t groupSize_ = kGroupSizeNotSet;
  int32_t extremeMinimum_ = -1;
  int32_t extremeMaximum_ = -1;
  int displayToken_ = 0;
  // The top line's first token by its place in the document (line, start),
  // kept while the layout is made again for a new size: line numbers change
  // with the width, the place does not. sourceLine -1: none kept.
  struct TDocumentPlace {
    int32_t sourceLine = -1;
    int32_t start = 0;
  };
  TDocumentPlace topKept_;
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

// A stretch of a control's text as plain text: U+FF40 becomes a blank (one
// blank after a blank), U+FF41 CR LF, the other marker characters go.
QString PlainTextOf(QStringView stretch);

// Unit start and end hooks of the start-up and shutdown; they do nothing.
void InitialRichBox();
void FinalRichBox();
// The control's diagnostic log is off: False, and DebugLoggerEx writes nothing.
bool IsDebugModeTextBox();
void DebugLoggerEx(const QString& sender, int number);
