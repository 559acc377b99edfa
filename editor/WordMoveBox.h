#pragma once
// What the editor offers the interlinear tools, which lie above it: its
// text box as a small interface (the word moving works on that), and the
// hooks through which the editor reaches those tools. The program's start
// installs the hooks (InstallInterlinearEditing, converters/InterLin.h);
// an empty hook does nothing. GUI thread only.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "core/QelTypes.h"

// The editor's text box as the word moving sees it. Offsets count the
// characters of the lines joined by CR LF.
class TWordMoveBox {
 public:
  virtual ~TWordMoveBox() = default;
  virtual QString Text() const = 0;
  virtual int32_t SelStart() const = 0;
  virtual int32_t SelLength() const = 0;
  virtual void SetSelection(int32_t start, int32_t length) = 0;
  virtual void SetLines(const QStringList& lines) = 0;
  // Redrawing suspended and resumed around a move.
  virtual void BeginUpdate() {}
  virtual void EndUpdate() {}
  virtual int32_t FirstVisibleLine() const { return 0; }
  virtual void ScrollToLine(int32_t line) { (void)line; }
};

enum class TWordMoveButton { Left, Right, Other };

struct TInterlinearEditing {
  // True for the interlinear note set.
  std::function<bool(uint8_t noteType, TNotePtr module)> isInterlinear;
  // Auto Format of an interlinear note: its lines (a copy) and its verse.
  std::function<bool(QStringList& lines, int32_t verse)> autoFormat;
  // A mouse-down in the text box at `clickOffset`: True when a pending word
  // was moved there (with `ctrl`: copied).
  std::function<bool(TWordMoveBox& box, TWordMoveButton button, bool interlinear, bool ctrl,
                     int32_t clickOffset)>
      mouseDown;
  // A mouse-up: True when a word is pending now.
  std::function<bool(TWordMoveBox& box, TWordMoveButton button)> mouseUp;
  // A key press: True (the key is used) when a word was pending.
  std::function<bool()> keyDown;
  // Forgets the pending word.
  std::function<void()> clear;
};
TInterlinearEditing& InterlinearEditing();
