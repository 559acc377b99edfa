/*
 * Answers screen readers' edit-control messages from the text control's model rather than from the
 * memo child. RichEditWndProc decides whether the control may answer, paints pending changes and
 * hands the message to the dispatcher, which calls one function per message; texts, records and
 * selection ends go back in the fields of TEditMessage. ReaderText serves the accessibility layer:
 * it builds the plain text and notes where each text position falls in it, and TReaderText then
 * converts both ways.
 */
#include "display/RichEdit.h"

#include <QtEndian>
#include <algorithm>
#include <exception>

#include "core/Common.h"
#include "core/ShellServices.h"
#include "core/UniCode.h"
#include "core/WinSys.h"
#include "display/PrntRTF.h"
#include "display/RichBoxModel.h"
#include "platform/WindowMessages.h"

namespace {

// A message belongs both in this table and in the switch of WndProcProcessEditControlMessages: one
// listed only here would be answered 0 in place of the memo's answer.
constexpr unsigned kAnswered[] = {
    Platform::kEmCharFromPos,     Platform::kEmGetCharFormat, Platform::kEmGetLine,
    Platform::kEmGetParaFormat,   Platform::kEmGetSel,        Platform::kEmLineFromChar,
    Platform::kEmLineIndex,       Platform::kEmLineLength,    Platform::kEmPosFromChar,
    Platform::kEmScrollCaretRich, Platform::kEmSetSel,        Platform::kWmGetText,
    Platform::kWmGetTextLength,
};

// Positions above this were addresses of the position on the original system.
constexpr intptr_t kLargestPosition = 0xFFFFF;

uint32_t Word16(int value) {
  return value >= 0x10000 ? 0xFFFFu : static_cast<uint32_t>(value) & 0xFFFFu;
}

void Put32(QByteArray& record, int offset, uint32_t value) {
  qToLittleEndian<uint32_t>(value, record.data() + offset);
}

// The answer is cut to the caller's buffer, which keeps one place for the 0.
int CopyCut(const QString& whole, int capacity, QString& text) {
  // In Qt a negative count makes left() return the whole string, so callers turn away capacities
  // below 1 first. A capacity of 5 copies at most 4 characters.
  text = whole.left(capacity - 1);
  return static_cast<int>(text.size());
}

}  // namespace

bool IsEditControlMessage(unsigned message) {
  return std::find(std::begin(kAnswered), std::end(kAnswered), message) != std::end(kAnswered);
}

// ---- The edit child's window procedure --------------------------------------------

intptr_t RichEditWndProc(TRichBoxModel* parent, TEditMessage& message, intptr_t memoAnswer) {
  if (!ScreenReader()) return message.message == Platform::kWmGetTextLength ? 1 : memoAnswer;
  const bool live = TRichBoxModel::IsRichBoxExists(parent);
  // The liveness result comes first in the chain because parent may point to a destroyed control;
  // it is dereferenced only once IsRichBoxExists has confirmed it.
  if (live && IsEditControlMessage(message.message) && parent->IsEditChildEnabled() &&
      parent->IsTextBoxLoaded()) {
    try {
      // Answers describe what the reader sees: pending drawing goes first.
      parent->PaintRichBoxNow();
      const intptr_t answer = WndProcProcessEditControlMessages(*parent, message);
      parent->PaintRichBoxNow();
      return answer;
    } catch (const std::exception& failure) {
      ErrorProcessingMessage(QStringLiteral("Richbox.WndProc"), message.message, message.wParam,
                             message.lParam, failure);
      return memoAnswer;
    }
  }
  // Also reached when the control is gone, not enabled or not loaded. The length then still comes
  // from a live control, or is 0; other messages keep the memo's answer.
  if (message.message == Platform::kWmGetTextLength)
    return live ? std::max(0, WndMessageWM_GETTEXTLENGTH(*parent)) : 0;
  return memoAnswer;
}

intptr_t WndProcProcessEditControlMessages(TRichBoxModel& control, TEditMessage& m) {
  switch (m.message) {
    case Platform::kEmCharFromPos:
      return WndMessageEM_CHARFROMPOS(control, m.point);
    case Platform::kEmGetCharFormat:
      return WndMessageEM_GETCHARFORMAT(control, m.wParam, m.structure);
    case Platform::kEmGetLine:
      return WndMessageEM_GETLINE(control, static_cast<int>(m.wParam), m.capacity, m.text);
    case Platform::kEmGetParaFormat:
      return WndMessageEM_GETPARAFORMAT(control);
    case Platform::kEmGetSel:
      return WndMessageEM_GETSEL(control, m.start, m.end);
    case Platform::kEmLineFromChar:
      return WndMessageEM_LINEFROMCHAR(control, static_cast<int>(m.wParam));
    case Platform::kEmLineIndex:
      return WndMessageEM_LINEINDEX(control, static_cast<int>(m.wParam));
    case Platform::kEmLineLength:
      return WndMessageEM_LINELENGTH(control, static_cast<int>(m.wParam));
    case Platform::kEmPosFromChar:
      return WndMessageEM_POSFROMCHAR(control, m.wParam);
    case Platform::kEmScrollCaretRich:
      return WndMessageEM_SCROLLCARET(control);
    case Platform::kEmSetSel:
      return WndMessageEM_SETSEL(control, static_cast<int>(m.wParam), static_cast<int>(m.lParam));
    case Platform::kWmGetText:
      return WndMessageWM_GETTEXT(control, m.capacity, m.text);
    case Platform::kWmGetTextLength:
      return WndMessageWM_GETTEXTLENGTH(control);
    default:
      return 0;
  }
}

// ---- The answers -------------------------------------------------------------------

int WndMessageEM_CHARFROMPOS(TRichBoxModel& control, const QPoint& point) {
  TCaretPosition caret{point.x(), point.y(), -1};
  if (!control.IsValidCaret(caret)) {
    StartupLog(QStringLiteral("!!RichBox.EM_CHARFROMPOS: Invalid Caret ") + TRichBoxModel::CaretToStr(caret));
    caret = TCaretPosition{};
  }
  return control.CaretToSelStartAbsolute(caret);
}

uint32_t WndMessageEM_GETCHARFORMAT(TRichBoxModel& control, intptr_t which, QByteArray& structure) {
  using namespace EditCharFormat;
  // The size field must be readable before it can choose the layout. Exactly 116 selects the full
  // record; any other value is treated as the 92-byte one.
  if (structure.size() < 4) return 0;
  const uint32_t callerSize = qFromLittleEndian<uint32_t>(structure.constData() + kCbSize);
  const int written = callerSize == static_cast<uint32_t>(kSize) ? kSize : kShortSize;
  if (structure.size() < written) return 0;

  // The answer is built in a zeroed full-size record and cut on copying. Without a valid token
  // only the size is set, and the mask of 0 marks no field as valid.
  QByteArray record(kSize, '\0');
  Put32(record, kCbSize, kSize);
  const int token = which == 1 ? control.SelStartToTokenControlPtr(control.GetSelStart()) : 0;
  uint32_t mask = 0;
  if (control.IsValidTokenControlPtr(token)) {
    const TTokenControl& t = control.Tokens()[static_cast<size_t>(token)];
    const TFontControl& font = control.Fonts()[static_cast<size_t>(t.font)];
    mask = kAnsweredMask;
    Put32(record, kMask, mask);
    // The style bits are copied unshifted, which works only while the fs flags have the record's
    // values 1, 2, 4 and 8.
    Put32(record, kEffects, font.style & (fsBold | fsItalic | fsUnderline | fsStrikeOut));
    Put32(record, kHeight, static_cast<uint32_t>(font.size));
    Put32(record, kOffset, static_cast<uint32_t>(t.x));
    Put32(record, kTextColour, font.colour);
    // At most 31 characters are written, ending at byte 26 + 2 * 31 = 88, so the closing 0 stays
    // in place and the face also fits the 92-byte record.
    const QString face = font.name.left(kFaceNameLength - 1);
    for (int i = 0; i < face.size(); ++i)
      qToLittleEndian<uint16_t>(face[i].unicode(), record.data() + kFaceName + 2 * i);
  }
  std::copy_n(record.constData(), written, structure.data());
  return mask;
}

int WndMessageEM_GETLINE(TRichBoxModel& control, int line, int capacity, QString& text) {
  text.clear();
  if (capacity < 1) return -1;
  if (!control.IsValidLineControlPtr(line)) return 0;
  // The line's own characters, without the break that ends it.
  const int start = control.LineNumberToSelStart(line);
  const int length = control.LineNumberToSelStart(line + 1) - start;
  if (length <= 0) return 0;
  // Line starts count positions without markers, but Text() contains the markers, so both ends are
  // converted before cutting. The second one is inclusive, hence the + 1 in the length.
  const int from = control.AdjustSelStartForControlCharacters(start);
  const int to = control.AdjustSelStartForControlCharacters(start + length - 1);
  return CopyCut(PlainTextOf(QStringView(control.Text()).mid(from, to - from + 1)), capacity, text);
}

// No paragraph format is given; as the message is in the table, this 0 replaces the memo's answer.
int WndMessageEM_GETPARAFORMAT(TRichBoxModel& /*control*/) {
  return 0;
}

uint32_t WndMessageEM_GETSEL(TRichBoxModel& control, int& start, int& end) {
  // The start comes from the caret, not from SelStart. A start of 5 with 7 characters selected
  // gives end 12 and the packed answer 12 * 65536 + 5 = 786437; start and end themselves are not
  // capped.
  start = std::max(0, control.CaretToSelStartAbsolute(control.Caret()));
  end = start + control.GetSelLength();
  return Word16(start) | Word16(end) << 16;
}

int WndMessageEM_LINEFROMCHAR(TRichBoxModel& control, int position) {
  if (position == -1) position = control.GetSelStart();
  return control.SelStartToLineControlPtr(position);
}

int WndMessageEM_LINEINDEX(TRichBoxModel& control, int line) {
  if (line == -1) line = control.SelStartToLineControlPtr(control.GetSelStart());
  return control.LineNumberToSelStart(line);
}

int WndMessageEM_LINELENGTH(TRichBoxModel& control, int position) {
  if (position == -1) {
    const int start = control.GetSelStart();
    const int line = control.SelStartToLineControlPtr(start);
    const int lineStart = control.LineNumberToSelStart(line);
    const int lineLength = control.LineNumberToSelStart(line + 1) - lineStart;
    const int selectionEnd = start + control.SelLengthVariable();
    return std::max(0, lineLength - (selectionEnd - lineStart));
  }
  // The position just past the last character already counts as outside the text and gives 0.
  // Inside it, lines starting at 100 and 140 give a length of 40.
  if (position >= 0 && position < control.TextLength()) {
    const int line = control.SelStartToLineControlPtr(position);
    return control.LineNumberToSelStart(line + 1) - control.LineNumberToSelStart(line);
  }
  return 0;
}

uint32_t WndMessageEM_POSFROMCHAR(TRichBoxModel& control, intptr_t position) {
  if (position < 0 || position > kLargestPosition) return 0;
  const int p = static_cast<int>(position);
  const QPoint point = control.SelStartToPointAbsolute(p);
  const int line = control.SelStartToLineControlPtr(p);
  const int top = point.y() - control.FirstVisibleLineTop();
  const int x = control.RightToLeft() ? control.LayoutWidth() - point.x() : point.x();
  const int height = control.LineArray()[static_cast<size_t>(line)].height;
  // The caret goes to the line's top, while the answer's y lies a quarter of the line height
  // lower: top 120 and height 20 give 125. A y of -5, above the window, is returned as 0xFFFB.
  control.PositionCaret(TCaretPosition{x, top, -1});
  return (static_cast<uint32_t>(x) & 0xFFFFu) | (static_cast<uint32_t>(top + height / 4) & 0xFFFFu) << 16;
}

int WndMessageEM_SCROLLCARET(TRichBoxModel& control) {
  // Assigning SelStart its own value is the whole handling of this message, so the line must not
  // be removed as a no-op.
  control.SetSelStart(control.GetSelStart());
  return 0;
}

int WndMessageEM_SETSEL(TRichBoxModel& control, int start, int end) {
  if (start == 0 && end == -1) {
    control.SetSelStartVariable(0);
    control.SetSelLengthVariable(control.TextLength());
  } else if (start == -1) {
    control.SetSelLengthVariable(0);
  } else {
    // Positions beyond the text mean its end, as an edit control takes them.
    const int length = control.TextLength();
    // A start below -1 becomes 0 and a negative end means the text's end. Reversed ends are
    // swapped, so 80 and 20 select 60 characters from 20.
    start = std::clamp(start, 0, length);
    end = end < 0 ? length : std::min(end, length);
    if (end < start) std::swap(start, end);
    control.SetSelStartVariable(start);
    control.SetSelLengthVariable(end - start);
  }
  // The mouse carets must not put an older selection back in place of this one.
  control.MouseCaretsToAnchor();
  return 0;
}

int WndMessageWM_GETTEXT(TRichBoxModel& control, int capacity, QString& text) {
  text.clear();
  if (capacity < 1) return 0;
  return CopyCut(control.GetPlainText(0, control.TextLength()), capacity, text);
}

int WndMessageWM_GETTEXTLENGTH(TRichBoxModel& control) {
  return static_cast<int>(control.GetPlainText(0, control.TextLength()).size());
}

// ---- The reader's text -------------------------------------------------------------

TReaderText ReaderText(const TRichBoxModel& control) {
  TReaderText reader;
  const QString& text = control.Text();
  reader.offsetOfPosition.reserve(static_cast<size_t>(control.TextLength()) + 1);
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    // Neither this mark nor 0xFF41 takes a position of its own, so offsets run ahead of positions
    // after a break: a, b, 0xFF41, c gives the offsets 0, 1, 4 and the end entry 5.
    if (u == 0xFF40) {
      if (!reader.text.endsWith(QLatin1Char(' '))) reader.text += QLatin1Char(' ');
    } else if (u == 0xFF41) {
      reader.text += QStringLiteral("\r\n");
    } else if (!IsRtfMarker(u)) {
      // Noting the offset before appending the character keeps the entries strictly rising, which
      // the binary search in PositionOf depends on.
      reader.offsetOfPosition.push_back(static_cast<int>(reader.text.size()));
      reader.text += c;
    }
  }
  reader.offsetOfPosition.push_back(static_cast<int>(reader.text.size()));
  return reader;
}

int TReaderText::OffsetOf(int position) const {
  if (offsetOfPosition.empty()) return 0;
  const int last = static_cast<int>(offsetOfPosition.size()) - 1;
  return offsetOfPosition[static_cast<size_t>(std::clamp(position, 0, last))];
}

// Finds the last entry not above the offset. With the entries 0, 1, 4, 5, offset 3 lies inside the
// CR LF and gives position 1, the character before the break; a negative offset gives 0.
int TReaderText::PositionOf(int offset) const {
  const auto it = std::upper_bound(offsetOfPosition.begin(), offsetOfPosition.end(), offset);
  if (it == offsetOfPosition.begin()) return 0;
  return static_cast<int>(it - offsetOfPosition.begin()) - 1;
}
