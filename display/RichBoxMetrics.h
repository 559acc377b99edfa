#pragma once
// The text control's fonts on the screen: measuring with Qt's font metrics,
// and the QFont of a font-table entry. Text is measured and drawn strictly
// left to right in the order of its characters: the control turns Hebrew
// round and mirrors right-to-left text itself, so the font system must not
// reorder it a second time.

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QString>
#include <deque>
#include <memory>

#include "display/RichBoxModel.h"

// The QFont of a font-table entry. Sizes in points become pixel sizes at 96
// dots per inch, so the layout does not depend on the screen it runs on.
QFont RichBoxFont(const TFontControl& font);

// The text wrapped in a left-to-right override, for measuring and drawing.
QString LeftToRightRun(QStringView text);

class TQtTextMetrics : public TTextMetrics {
 public:
  void SelectFont(const TFontControl& font) override;
  TExtent Extent(QStringView text) override;
  // From the font database: fixed-pitch fonts are "modern", names that say
  // serif, roman or Times "roman", the rest "swiss"; every installed font is
  // a scalable outline font of variable or fixed pitch. nullopt for a family
  // that is not installed.
  std::optional<uint8_t> PitchAndFamily(const QString& fontName) override;

 private:
  // A font's metrics and the widths measured in it so far: a window laid
  // out again at another width (every window, when one more is tiled
  // beside them) measures the same words again, and shaping them is most
  // of a layout's time.
  struct Entry {
    TFontControl font;
    std::unique_ptr<QFontMetrics> metrics;
    QHash<QString, int> widths;
  };
  std::deque<Entry> fonts_;  // a deque: current_ stays valid as fonts are added
  Entry* current_ = nullptr;
  QHash<QString, uint8_t> families_;
};
