#pragma once
// TRichBox: the program's own read-only rich-text viewer, the heart of every
// text window and pop-up. It holds paragraphs of display RTF, lays them out
// (TRichBoxModel), and draws them itself with QPainter on a canvas image that
// its viewport shows; the caret is its own too. It is filled only through its
// driver (MwpCntrl.h). GUI thread only.
//
// The control measures and draws every token left to right as the model
// hands it over; Qt's bidirectional reordering is overridden.
//
// Keys and mouse: the control takes the keyboard focus itself (in place of a
// hidden edit child) and turns Qt's key and mouse events into virtual-key
// codes, shift states and caret positions. A window that wants to see them
// first installs handlers (SetInputHandlers) and calls the Hook operations
// itself; without handlers the control calls them. A key left unused (not
// set to 0) goes on to the parent widget.
//
// Screen readers see the control through Qt's accessibility text interface
// (RichEditAccessible.h).

#include <QAbstractScrollArea>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <functional>
#include <memory>

#include "display/RichBoxMetrics.h"
#include "display/RichBoxModel.h"

// Holds the metrics so that they exist before the model that uses them.
struct TRichBoxMetricsHolder {
  TQtTextMetrics qtMetrics;
};

using TMouseButtonHandler =
    std::function<void(TMouseButton button, TShiftState shift, const TCaretPosition& pointer)>;

// The owner window's handlers of the control's input events (any may be
// empty). Caret positions are client coordinates with the token unresolved.
struct TRichBoxInputHandlers {
  std::function<void(uint16_t& key, TShiftState shift)> keyDown;
  std::function<void(uint16_t& key, TShiftState shift)> keyUp;
  TMouseButtonHandler mouseDown;
  std::function<void(TShiftState shift, const TCaretPosition& pointer)> mouseMove;
  TMouseButtonHandler mouseUp;
  TMouseButtonHandler doubleClick;
  std::function<void(TShiftState shift, int wheelDelta, const QPoint& point, bool& handled)> wheel;
};

class TRichBox : public QAbstractScrollArea,
                 private TRichBoxMetricsHolder,
                 public TRichBoxModel,
                 private TRichBoxView {
 public:
  // The owner is the window (or pop-up) that shows the control; the control
  // fills it unless the owner lays it out otherwise. The owner also hears
  // the control's title and synchronisation messages.
  explicit TRichBox(QWidget* owner);
  ~TRichBox() override;

  // Paints what is pending and returns the client area as it shows now,
  // caret included (for pictures of the control and for tests). Inside a
  // paint of any control nothing is painted: the picture is the canvas as
  // it stands.
  QImage RenderToImage();

  void SetInputHandlers(TRichBoxInputHandlers handlers) { handlers_ = std::move(handlers); }
  // The whole-list scroll bar while it is shown (else hidden).
  QScrollBar* ExtremeScrollBar() { return &extreme_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  // TRichBoxView
  int ClientWidth() const override;
  int ClientHeight() const override;
  int ScrollBarWidth() const override;
  void FillRect(const QRect& rect, TColour colour) override;
  void DrawText(int x, int y, const QString& text, const TFontControl& font, TColour colour) override;
  void StartPaintTimer(int milliseconds) override;
  void StopPaintTimer() override;
  void ShowCaret(bool shown, const QRect& rect) override;
  bool IsCaretDrawn() const;
  void ScrollBarShow(bool shown) override;
  void ScrollBarSetLimits(int maximum, int pageStep, int singleStep) override;
  void ScrollBarSetPosition(int position) override;
  void TakeFocus() override;
  void ResizeParent(int width, int height) override;
  QObject* ParentWindow() override;
  void StartAutoScrollTimer(int milliseconds) override;
  void StopAutoScrollTimer() override;
  void ExtremeScrollBarShow(bool shown, int minimum, int maximum) override;
  void ExtremeScrollBarSetPosition(int position) override;
  void ReaderCaretMoved() override;
  void ReaderSelectionChanged() override;
  void ReaderTextChanged() override;

  QPainter& Canvas();
  void EndCanvas();
  // True when the canvas was made anew (blank) for the viewport's size.
  bool ResizeCanvas();
  void PlaceExtremeScrollBar();
  using TMouseButtonHook = void (TRichBoxModel::*)(const QString&, TMouseButton, TShiftState,
                                                   const TCaretPosition&);
  // Hands a button event to the window's handler, else to the control's hook.
  void MouseButtonEvent(QMouseEvent* event, const TMouseButtonHandler& handler, TMouseButtonHook hook);
  // The auto-scroll timer's tick: a step, or the end of a drag whose
  // release went elsewhere.
  void AutoScrollStep();
  // Hands a scroll bar's action to the control as its scroll code; the bar
  // itself does not move (the control places it).
  void ScrollBarAction(QScrollBar* bar, int action, bool extreme);

  QImage canvas_;
  std::unique_ptr<QPainter> painter_;
  TFontControl painterFont_;
  bool painterFontSet_ = false;
  int painterAscent_ = 0;
  int painterHeight_ = 0;
  QTimer paintTimer_;
  QTimer autoScrollTimer_;
  bool caretShown_ = false;
  QRect caret_;
  QPointer<QWidget> owner_;
  QScrollBar extreme_{Qt::Vertical, this};
  TRichBoxInputHandlers handlers_;
};
