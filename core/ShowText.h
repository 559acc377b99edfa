#pragma once
// The read-only text viewer: a text box in the display font filling the
// window. The caller fills its caption and lines and shows it; Enter, Esc or
// a click in the text close it. GUI thread only.

#include <QStringList>

#include "core/VBForms.h"

class QPlainTextEdit;
class QTimer;

class TShowText : public TForm {
 public:
  explicit TShowText(QWidget* parent = nullptr);

  QPlainTextEdit* TxtBox() const { return text_; }
  void SetLines(const QStringList& lines);
  // The text in the options' display font, size and style, instead of the
  // standard font a new viewer reads in.
  void UseDisplayFont();

  void FormKeyDown(int& key, int shiftState) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPlainTextEdit* text_ = nullptr;
  QTimer* timer_ = nullptr;
};
