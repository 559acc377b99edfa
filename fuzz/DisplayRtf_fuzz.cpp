// Feeds arbitrary display RTF to the text control's model: the layout, the
// control's text, painting, the position conversions and a selection must
// never crash or read outside their arrays, and the layout's own invariants
// hold. The input bytes are taken as UTF-16 (so marker characters, lone
// surrogates and every control word can occur); line feeds separate the
// document lines. The first byte chooses the control's width.

#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "core/UniCode.h"
#include "display/MwpCntrl.h"
#include "display/RichBoxModel.h"
#include "fuzz/DisplayFuzzFakes.h"
#include "fuzz/FuzzCheck.h"

namespace {

using FuzzCheck::Require;

}  // namespace

int FuzzDisplayRtf(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int width = 20 + data[0] * 3;
  QString text;
  for (size_t i = 1; i + 1 < size; i += 2) text += QChar(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));

  FuzzMetrics metrics;
  FuzzView view(width, 120);
  TRichBoxModel box(metrics, view);
  TMwpCntrl document;
  MWPBox_FormInit(box, document, 0, 0, {}, 5, wcPassageWindow, data[0] & 1);
  const QStringList paragraphs = text.split(QLatin1Char('\n'));
  for (int i = 0; i < paragraphs.size(); ++i) MWPBox_ParaInsert(document, i + 1, paragraphs[i]);
  MWPBox_FormEnd(box, document, wcPassageWindow, 1 + data[0] % 3, -1, -1);

  const auto& tokens = box.Tokens();
  const auto& lines = box.LineArray();
  int position = 0;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const TTokenControl& t = tokens[i];
    Require(t.line >= 0 && t.line < static_cast<int>(lines.size()));
    Require(t.sourceLine >= 0 && t.sourceLine < box.Lines().size());
    Require(t.escapeText >= 0 || t.start - 1 + t.length <= box.Lines()[t.sourceLine].size());
    Require(t.textPosition == position);
    position += t.length;
    Require(t.width >= 0 && t.centringOffset >= 0);
  }
  for (const TLineControl& line : lines)
    Require(line.firstToken >= 0 && line.firstToken < static_cast<int>(tokens.size()));
  Require(box.LineNumberToSelStart(box.LinesInRichBox()) == position);
  Require(RemoveControlCharactersFromText(box.Text()).size() <= position);

  box.DebounceTimer();
  for (int y : {-5, 0, 17, 60, 119, 500}) {
    for (int x : {-3, 0, width / 2, width + 9}) {
      const int token = box.PointToTokenControlPtr(QPoint(x, y));
      Require(tokens.empty() || box.IsValidTokenControlPtr(token));
      const TCaretPosition caret{x, y, -1};
      (void)box.CaretToTextColumn(caret);
      (void)box.CaretToSelStartAbsolute(caret);
      (void)box.TextColumnToCaret_X(y / 20, x / 5);
    }
  }
  for (int p : {-1, 0, position / 2, position, position + 3}) {
    const int token = box.SelStartToTokenControlPtr(p);
    Require(tokens.empty() || box.IsValidTokenControlPtr(token));
    (void)box.SelStartToPointAbsolute(p);
    const int index = box.AdjustSelStartForControlCharacters(p);
    if (p >= 0 && index < box.Text().size()) Require(box.AdjustSelStartWithoutControlCharacters(index) == p);
  }
  TMouseCarets& mouse = box.MouseCarets();
  mouse.anchor = TCaretPosition{1, 1, -1};
  mouse.selectionEnd = TCaretPosition{width, 100, -1};
  box.SetSelLengthBetweenTwoCarets(mouse.anchor, mouse.selectionEnd);
  (void)box.GetSelText();
  box.PositionToLineNo(box.LinesInRichBox() / 2);
  box.PaintRichBoxNow();
  return 0;
}

#ifdef QEL_FUZZER_MAIN
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzDisplayRtf(data, size);
}
#endif
