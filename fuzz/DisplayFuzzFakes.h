#pragma once
// The screen of the display fuzz targets: fonts whose characters are size / 2
// pixels wide (at least 1) and size + 4 high, and a view of a chosen size
// that draws nothing and has no window around it.

#include <QObject>
#include <algorithm>

#include "display/RichBoxModel.h"

class FuzzMetrics : public TTextMetrics {
 public:
  void SelectFont(const TFontControl& font) override { size_ = font.size; }
  TExtent Extent(QStringView text) override {
    return {static_cast<int>(text.size()) * std::max(1, size_ / 2), size_ + 4};
  }
  std::optional<uint8_t> PitchAndFamily(const QString&) override { return uint8_t{0x22}; }

 private:
  int size_ = 10;
};

class FuzzView : public TRichBoxView {
 public:
  FuzzView(int w, int h) : width(w), height(h) {}
  int ClientWidth() const override { return width; }
  int ClientHeight() const override { return height; }
  int ScrollBarWidth() const override { return 17; }
  void FillRect(const QRect&, TColour) override {}
  void DrawText(int, int, const QString&, const TFontControl&, TColour) override {}
  void StartPaintTimer(int) override {}
  void StopPaintTimer() override {}
  void ShowCaret(bool, const QRect&) override {}
  void ScrollBarShow(bool) override {}
  void ScrollBarSetLimits(int, int, int) override {}
  void ScrollBarSetPosition(int) override {}
  void TakeFocus() override {}
  void ResizeParent(int, int) override {}
  QObject* ParentWindow() override { return nullptr; }
  void StartAutoScrollTimer(int) override {}
  void StopAutoScrollTimer() override {}
  void ExtremeScrollBarShow(bool, int, int) override {}
  void ExtremeScrollBarSetPosition(int) override {}

  int width;
  int height;
};
