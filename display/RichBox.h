#pragma once
// TRichBox: the program's own read-only rich-text viewer, the heart of every
// text window and pop-up. It holds paragraphs of display RTF, lays them out
// (TRichBoxModel), and draws them itself with QPainter on a canvas image that
// its viewport shows; the caret is its own too. It is filled only through its
// driver (MwpCntrl.h). GUI thread only.
//
// The control measures and draws every token left to right as the model
// hands it over; Qt's bidirectional reordering is overridden.

#include <QAbstractScrollArea>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <memory>

#include "display/RichBoxMetrics.h"
#include "display/RichBoxModel.h"

// Holds the metrics so that they exist before the model that uses them.
struct TRichBoxMetricsHolder {
  TQtTextMetrics qtMetrics;
};

class TRichBox : public QAbstractScrollArea,
                 private TRichBoxMetricsHolder,
                 public TRichBoxModel,
                 private TRichBoxView {
 public:
  // The owner is the window (or pop-up) that shows the control; the control
  // fills it unless the owner lays it out otherwise.
  explicit TRichBox(QWidget* owner);
  ~TRichBox() override;

  // Paints what is pending and returns the client area as it shows now,
  // caret included (for pictures of the control and for tests).
  QImage RenderToImage();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  // TRichBoxView
  int ClientWidth() const override;
  int ClientHeight() const override;
  int ScrollBarWidth() const override;
  void FillRect(const QRect& rect, TColour colour) override;
  void DrawText(int x, int y, const QString& text, const TFontControl& font,
                TColour colour) override;
  void StartPaintTimer(int milliseconds) override;
  void StopPaintTimer() override;
  void ShowCaret(bool shown, const QRect& rect) override;
  void ScrollBarShow(bool shown) override;
  void ScrollBarSetLimits(int maximum, int pageStep, int singleStep) override;
  void ScrollBarSetPosition(int position) override;
  void TakeFocus() override;
  void ResizeParent(int width, int height) override;

  QPainter& Canvas();
  void EndCanvas();
  void ResizeCanvas();

  QImage canvas_;
  std::unique_ptr<QPainter> painter_;
  TFontControl painterFont_;
  bool painterFontSet_ = false;
  int painterAscent_ = 0;
  int painterHeight_ = 0;
  QTimer paintTimer_;
  bool caretShown_ = false;
  QRect caret_;
};
