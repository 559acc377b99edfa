// Drives the text control's model with arbitrary input: keys with any
// shift state, mouse presses, drags and releases anywhere, wheel notches,
// scroll bar events of both bars, the auto-scroll timer, screen-reader
// questions with any numbers, selections and look-ups. The control holds a
// stretch of a longer list whose owner reloads on request, or the whole
// text. Nothing may crash, and the control's positions stay inside its
// arrays after every step.
//
// Bytes 0..3 choose the list length, the control's size, its direction and
// whether it is partial; then every three bytes are one step.

#include <QObject>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>

#include "core/ShellServices.h"
#include "core/WinSys.h"
#include "display/MwpCntrl.h"
#include "display/RichBoxModel.h"
#include "display/RichEdit.h"
#include "fuzz/DisplayFuzzFakes.h"
#include "fuzz/FuzzCheck.h"
#include "platform/WindowMessages.h"

namespace {

using FuzzCheck::Require;

// Paragraph i of the list: a label and a few words, some of them long.
QString Paragraph(int index) {
  QString text = QStringLiteral("\\b1 %1\\b0 ").arg(index);
  for (int w = 0; w < index % 7 + 1; ++w)
    text += QStringLiteral(" word%1").arg(QString(index % 5 + 1, QLatin1Char('x')));
  if (index % 4 == 0) text += QStringLiteral(" \\cf1 {note}\\cf0 ");
  return text + QStringLiteral("\\par ");
}

// Owns a list and keeps a stretch of at most `window` of it in the control.
class FuzzOwner : public QObject {
 public:
  FuzzOwner(TRichBoxModel& box, int count, int window) : box_(box), count_(count), window_(window) {}

  void Load(int low) {
    low_ = std::clamp(low, 1, std::max(1, count_ - window_ + 1));
    high_ = std::min(count_, low_ + window_ - 1);
    MWPBox_FormInit(box_, document_, 0, 0, {}, 5, wcPassageWindow, 0);
    for (int i = low_; i <= high_; ++i) MWPBox_ParaInsert(document_, document_.LastLine, Paragraph(i));
    MWPBox_FormEnd(box_, document_, wcPassageWindow, 1, 1, count_);
    box_.SetThreshHold(low_ == 1 && high_ == count_ ? nullptr : this, low_, high_, 1);
  }

  bool event(QEvent* event) override {
    auto* m = dynamic_cast<Platform::MessageEvent*>(event);
    if (m == nullptr) return QObject::event(event);
    if (m->message == CM_RichBoxReloadThreshholdLoad) {
      if (m->wParam == kReloadDown)
        Load(low_ + window_ / 2);
      else if (m->wParam == kReloadUp)
        Load(low_ - window_ / 2);
      else
        Load(static_cast<int>(m->lParam) - window_ / 2);
    }
    return true;
  }

 private:
  TRichBoxModel& box_;
  TMwpCntrl document_;
  int count_;
  int window_;
  int low_ = 1;
  int high_ = 1;
};

constexpr uint16_t kKeys[] = {vkReturn, vkShift,  vkControl, vkMenu,  vkPrior, vkNext,   vkEnd,
                              vkHome,   vkLeft,   vkUp,      vkRight, vkDown,  vkInsert, vkDelete,
                              vkA,      kKeyCopy, kKeyCtrlW, kKeyCut, 70,      0};
constexpr unsigned kMessages[] = {
    Platform::kEmCharFromPos,     Platform::kEmGetCharFormat, Platform::kEmGetLine,
    Platform::kEmGetParaFormat,   Platform::kEmGetSel,        Platform::kEmLineFromChar,
    Platform::kEmLineIndex,       Platform::kEmLineLength,    Platform::kEmPosFromChar,
    Platform::kEmScrollCaretRich, Platform::kEmSetSel,        Platform::kWmGetText,
    Platform::kWmGetTextLength,   Platform::kWmGetObject};

void CheckPositions(TRichBoxModel& box) {
  if (!box.IsTextBoxLoaded()) return;
  Require(box.IsValidTokenControlPtr(box.DisplayToken()));
  Require(box.IsValidLineControlPtr(box.GetFirstVisibleLineNumber()));
  Require(box.Caret().z == -1 || box.IsValidTokenControlPtr(box.Caret().z));
  Require(box.ScrollBarPosition() >= 0 && box.ScrollBarPosition() < std::max(1, box.LinesInRichBox()));
}

}  // namespace

int FuzzRichBoxInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const int count = 5 + data[0] % 120;
  FuzzMetrics metrics;
  FuzzView view(40 + data[1] * 2, 20 + data[2] * 2);
  TRichBoxModel box(metrics, view);
  box.SetRightToLeft((data[3] & 1) != 0);
  FuzzOwner owner(box, count, (data[3] & 2) != 0 ? 12 : count);
  owner.Load(count / 2);
  SetScreenReader((data[3] & 4) != 0);
  box.HookRichBoxSetFocus(QStringLiteral("fuzz"));

  for (size_t i = 4; i + 2 < size; i += 3) {
    const uint8_t op = data[i];
    const uint8_t a = data[i + 1];
    const uint8_t b = data[i + 2];
    const TShiftState shift = b & 0x0F;
    const TCaretPosition pointer{a * 2 - 20, b * 2 - 20, -1};
    uint16_t key = kKeys[a % (sizeof(kKeys) / sizeof(kKeys[0]))];
    switch (op % 14) {
      case 0:
        box.HookKeyDown(QStringLiteral("fuzz"), key, shift);
        break;
      case 1:
        box.HookKeyUp(QStringLiteral("fuzz"), key, shift);
        break;
      case 2:
        box.HookMouseDown(QStringLiteral("fuzz"), static_cast<TMouseButton>(b % 3), ssLeft, pointer);
        break;
      case 3:
        box.HookMouseMove(QStringLiteral("fuzz"), (b & 1) != 0 ? ssLeft : 0, pointer);
        break;
      case 4:
        box.HookMouseUp(QStringLiteral("fuzz"), mbLeft, 0, pointer);
        break;
      case 5: {
        bool handled = false;
        box.HookMouseWheel((b & 1) != 0 ? ssCtrl : 0, (a & 1) != 0 ? 120 : -120, QPoint(a, b), handled);
        break;
      }
      case 6:
        box.ScrollBarScroll(static_cast<TScrollCode>(a % 9), b - 10);
        break;
      case 7:
        box.ScrollBarExtremeScroll(static_cast<TScrollCode>(a % 9), b * 2 - 10);
        break;
      case 8:
        box.AutoScrollTimer();
        break;
      case 9: {
        TEditMessage m;
        m.message = kMessages[a % (sizeof(kMessages) / sizeof(kMessages[0]))];
        m.wParam = static_cast<intptr_t>(static_cast<int8_t>(b)) * (op >= 128 ? 100000 : 3);
        m.lParam = static_cast<intptr_t>(a) - 128;
        m.point = QPoint(b * 2 - 20, a * 2 - 20);
        m.capacity = b % 40 - 2;
        m.structure = QByteArray(b % 130, '\0');
        if (m.structure.size() >= 4) m.structure[0] = static_cast<char>((b & 1) != 0 ? 116 : 92);
        (void)RichEditWndProc(&box, m, 0);
        break;
      }
      case 10:
        (void)box.GetSelText();
        (void)box.GetSelTextRTF();
        (void)box.GetHypertextAtCaret(pointer, (b & 1) != 0);
        (void)box.GetWordAtCaret(pointer, (b & 1) != 0);
        (void)box.FindText(QStringLiteral("WORD"), a);
        break;
      case 11:
        box.SetSelStart(a * 3 - 5);
        box.SetSelLength(b - 20);
        break;
      case 12:
        view.width = 40 + a * 2;
        view.height = 20 + b * 2;
        box.ResizeRichBox();
        break;
      default:
        box.DebounceTimer();
        break;
    }
    CheckPositions(box);
  }
  SetScreenReader(false);
  return 0;
}

#ifdef QEL_FUZZER_MAIN
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzRichBoxInput(data, size);
}
#endif
