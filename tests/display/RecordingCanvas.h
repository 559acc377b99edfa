#pragma once
// A print device that records what the page renderer draws, for tests of
// the renderer and of the print jobs.

#include <QString>
#include <QStringList>
#include <vector>

#include "display/PrntRTF.h"

namespace TestSupport {

struct Drawn {
  int page;
  int x;
  int y;
  QString text;
  TPrintFont font;
};

// A device of 100 dots per inch whose characters are half their point size
// wide and whose lines are twice their point size high.
class RecordingCanvas : public TPrintCanvas {
 public:
  int DpiX() const override { return 100; }
  int DpiY() const override { return 100; }
  bool BeginDocument() override {
    ++documents;
    return true;
  }
  void NewPage() override { ++page; }
  void EndDocument() override { ++ended; }
  void SetFont(const TPrintFont& f) override { font = f; }
  TPrintExtent TextExtent(QStringView text) override {
    return {static_cast<int>(text.size()) * font.size / 2, font.size * 2};
  }
  void DrawText(int x, int y, const QString& text) override { drawn.push_back({page, x, y, text, font}); }

  const Drawn* Find(const QString& text) const {
    for (const Drawn& d : drawn)
      if (d.text == text) return &d;
    return nullptr;
  }
  QStringList Texts() const {
    QStringList texts;
    for (const Drawn& d : drawn) texts << d.text;
    return texts;
  }

  int documents = 0;
  int ended = 0;
  int page = 1;
  TPrintFont font;
  std::vector<Drawn> drawn;
};

}  // namespace TestSupport
