#pragma once
// A stand-in for a verse-list window: it owns a list of `count` entries
// (list indexes from 1) and keeps only a stretch of them in its text control,
// loading and unloading by the text size the way the verse-list windows do,
// inside the control's reload request. Paragraphs come from a function of
// the list index.

#include <functional>

#include "display/MwpCntrl.h"
#include "display/RichBoxModel.h"
#include "tests/display/RichBoxFixture.h"

class VerseListOwner : public MessageWindow {
 public:
  VerseListOwner(TRichBoxModel& box, int count, std::function<QString(int)> paragraph)
      : box_(box), count_(count), paragraph_(std::move(paragraph)) {
    handler = [this](Platform::MessageEvent& m) { Handle(m); };
  }

  // Opens the list at the entry (loads around it as a new window does).
  void Open(int index) {
    ptr = index;
    LoadAll(1);
  }

  int TextSize() const {
    int size = 0;
    for (const QString& line : doc.Lines) size += static_cast<int>(line.size());
    return size;
  }

  int low = -1;
  int high = -1;
  int ptr = 1;
  int reloads = 0;
  TMwpCntrl doc;

 private:
  void Handle(Platform::MessageEvent& m) {
    if (m.message == CM_RichBoxAdjustThreshHold && m.wParam > 0) {
      const int n = TextSize();
      doc.LoadLimitHigh = std::max<int>(doc.LoadLimitHigh, static_cast<int>(800LL * n / m.wParam));
      doc.LoadLimitLow = std::max<int>(doc.LoadLimitLow, static_cast<int>(200LL * n / m.wParam));
      return;
    }
    if (m.message != CM_RichBoxReloadThreshholdLoad) return;
    ++reloads;
    if ((m.wParam & 0xFF) == kReloadAround) {
      ptr = static_cast<int>(m.lParam);
      LoadAll(2);
    } else {
      ptr = box_.GetScrollBarPosition();
      if (ptr < low || ptr > high) {
        LoadAll(2);
      } else if (m.wParam == kReloadUp) {
        LoadLow();
      } else {
        LoadHigh();
      }
    }
    box_.SetScrollBarPosition(ptr);
  }

  void Add(int position, int index) { MWPBox_ParaInsert(doc, position, paragraph_(index)); }

  void LoadBoxLow(int limit) {
    while (TextSize() < limit && low > 1) {
      --low;
      Add(1, low);
    }
  }

  void LoadBoxHigh() {
    high = std::min(high, count_);
    while (TextSize() < doc.LoadLimitHigh && high != count_) {
      ++high;
      Add(doc.LastLine, high);
    }
  }

  void LoadAll(int mode) {
    MWPBox_FormInit(box_, doc, 0, 0, {}, 0, wcPassageWindow, 0);
    const int k = ptr;
    low = k;
    high = k - 1;
    LoadBoxLow(mode == 1 ? doc.LoadLimitHigh - doc.LoadLimitLow : doc.LoadLimitLow);
    LoadBoxHigh();
    MWPBox_FormEnd(box_, doc, wcPassageWindow, 1, 1, count_);
    SetThreshHold();
    ptr = k;
    box_.SetScrollBarPosition(k);
  }

  void LoadHigh() {
    if (high >= count_) return;
    MWPBox_FormUpdtBegin(box_);
    while (TextSize() > 2 * doc.LoadLimitLow && ptr != low) {
      MWPBox_ParaDelete(doc, 1);
      ++low;
    }
    LoadBoxHigh();
    MWPBox_FormUpdtEnd(box_, doc, wcPassageWindow, 1, 1, count_);
    SetThreshHold();
  }

  void LoadLow() {
    if (low <= 1) return;
    MWPBox_FormUpdtBegin(box_);
    while (TextSize() > doc.LoadLimitHigh - 2 * doc.LoadLimitLow) {
      const int last = doc.LastLine - 1;
      if (last <= 0) break;
      MWPBox_ParaDelete(doc, last);
      --high;
    }
    LoadBoxLow(doc.LoadLimitHigh);
    MWPBox_FormUpdtEnd(box_, doc, wcPassageWindow, 1, 1, count_);
    SetThreshHold();
  }

  // A list loaded whole makes the control fully loaded.
  void SetThreshHold() {
    QObject* owner = low == 1 && high == count_ ? nullptr : this;
    box_.SetThreshHold(owner, low, high, 1);
  }

  TRichBoxModel& box_;
  int count_;
  std::function<QString(int)> paragraph_;
};
