/*
 * Replaces text measuring and the drawing surface with deterministic objects whose state a test
 * reads back through public fields. Text sizes follow from the font last selected, so a layout can
 * be worked out by hand. The view answers size questions from its own fields and stores what it is
 * told: texts and fills pile up in call order until they are forgotten, while caret, timers and
 * scroll bars keep their latest state. The timer calls just set fields, so nothing ticks by
 * itself.
 */
#pragma once
// Stand-ins for the screen in the headless display tests: fonts of fixed
// character widths and a view that records what is drawn.

#include <QHash>
#include <QRect>
#include <QString>
#include <QStringList>
#include <ostream>
#include <vector>

#include "display/RichBoxModel.h"

// Every character is size / 2 pixels wide (6 at 12 points), a text is size
// + 4 pixels high. Fonts named in `families` report that pitch-and-family
// byte; any other name cannot be measured.
class FixedMetrics : public TTextMetrics {
 public:
  // The font stays in force for the measurements that follow, so it has to be selected before
  // Extent is called. Selecting the same font again counts too.
  void SelectFont(const TFontControl& font) override {
    selected = font;
    ++selections;
  }
  TExtent Extent(QStringView text) override {
    // At size 12 the text "abc" is 3 * 6 = 18 wide and 16 high. The length is in UTF-16 units, so
    // a surrogate pair is as wide as two letters.
    return {static_cast<int>(text.size()) * CharWidth(), selected.size + 4};
  }
  std::optional<uint8_t> PitchAndFamily(const QString& fontName) override {
    const auto it = families.find(fontName);
    if (it == families.end()) return std::nullopt;
    return *it;
  }
  // Integer division: size 13 gives 6 as well, and size 1 gives 0.
  int CharWidth() const { return selected.size / 2; }

  TFontControl selected;
  int selections = 0;
  QHash<QString, uint8_t> families;
};

struct DrawnText {
  int x;
  int y;
  QString text;
  TFontControl font;
  TColour colour;
};

struct FilledRect {
  QRect rect;
  TColour colour;
};

class RecordingView : public TRichBoxView {
 public:
  int ClientWidth() const override { return width; }
  int ClientHeight() const override { return height; }
  // Showing the bar does not narrow ClientWidth, which stays at the width field.
  int ScrollBarWidth() const override { return 17; }
  void FillRect(const QRect& rect, TColour colour) override { fills.push_back({rect, colour}); }
  void DrawText(int x, int y, const QString& text, const TFontControl& font, TColour colour) override {
    drawn.push_back({x, y, text, font, colour});
  }
  void StartPaintTimer(int milliseconds) override {
    timerRunning = true;
    timerInterval = milliseconds;
  }
  // The interval is kept, so it can still be read after the timer stopped.
  void StopPaintTimer() override { timerRunning = false; }
  void ShowCaret(bool shown, const QRect& rect) override {
    caretShown = shown;
    // Hiding the caret ignores the rectangle and keeps the place where it was last shown.
    if (shown) caret = rect;
  }
  void ScrollBarShow(bool shown) override {
    scrollBarShown = shown;
    ++scrollBarShowCalls;  // once per layout
  }
  void ScrollBarSetLimits(int maximum, int, int) override { scrollBarMaximum = maximum; }
  void ScrollBarSetPosition(int position) override { scrollBarPosition = position; }
  void TakeFocus() override { ++focusTaken; }
  void ResizeParent(int w, int h) override {
    // A negative size leaves that side as it is: (-1, 200) changes the height alone, while 0 is
    // taken as a size.
    if (w >= 0) width = w;
    if (h >= 0) height = h;
  }
  QObject* ParentWindow() override { return parent; }
  void StartAutoScrollTimer(int milliseconds) override {
    autoScrollRunning = true;
    autoScrollInterval = milliseconds;
    // Counts a start while already running, which the flag alone would not show.
    ++autoScrollStarts;
  }
  void StopAutoScrollTimer() override { autoScrollRunning = false; }
  void ExtremeScrollBarShow(bool shown, int minimum, int maximum) override {
    extremeShown = shown;
    extremeMinimum = minimum;
    extremeMaximum = maximum;
  }
  void ExtremeScrollBarSetPosition(int position) override { extremePosition = position; }

  // Empties the two lists alone; counters, caret and scroll bar state carry over.
  void Forget() {
    drawn.clear();
    fills.clear();
  }
  // The texts drawn, in order.
  QStringList Texts() const {
    QStringList texts;
    for (const DrawnText& d : drawn) texts << d.text;
    return texts;
  }

  int width = 400;
  int height = 300;
  std::vector<DrawnText> drawn;
  std::vector<FilledRect> fills;
  bool timerRunning = false;
  int timerInterval = 0;
  bool caretShown = false;
  QRect caret;
  bool scrollBarShown = false;
  int scrollBarShowCalls = 0;
  int scrollBarMaximum = 0;
  int scrollBarPosition = 0;
  int focusTaken = 0;
  QObject* parent = nullptr;
  bool autoScrollRunning = false;
  int autoScrollInterval = 0;
  int autoScrollStarts = 0;
  bool extremeShown = false;
  // The -1 tells values never set from ones set to 0.
  int extremeMinimum = -1;
  int extremeMaximum = -1;
  int extremePosition = -1;
};

// Readable QStrings in the failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os) {
  *os << '{';
  for (const QString& s : list) *os << '"' << s.toStdString() << "\" ";
  *os << '}';
}
