// Moving a word of the editor's text with two clicks (declared in
// converters/InterLin.h).
#include "converters/InterLin.h"

#include "core/ClpBrd.h"
#include "core/Common.h"
#include "core/IoLib.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"

// Offsets here are 0-based into the box's text. Both are -1 at rest; a first left press sets only
// the start, and the mouse-up adds the end, which makes the word pending.
int32_t InterlinearSelStart = -1;
// One past the pending word's last character, hence the "- 1" where WordLimits takes an inclusive
// end. A value of -1 is the test for nothing pending.
int32_t InterlinearSelEnd = -1;
int32_t InterlinearMouseDownPos = 0;

namespace {

const QString kItalicCode = QStringLiteral("\\@");
const QString kLineBreak = QStringLiteral("\r\n");

void ClearPending() {
  InterlinearSelStart = -1;
  InterlinearSelEnd = -1;
}

// The pending word's first and last character (0-based, inclusive) grown to
// whole words, with one neighbouring blank.
std::pair<qsizetype, qsizetype> WordLimits(const QString& text, qsizetype first, qsizetype last) {
  // The text must not be empty, or the clamps get an upper bound below the lower one; the paste
  // checks this first. In "the big dog" a selection of 5 to 5 grows to 4 to 6 and then takes the
  // blank at 3, giving " big".
  const qsizetype size = text.size();
  first = std::clamp<qsizetype>(first, 0, size - 1);
  last = std::clamp<qsizetype>(last, 0, size - 1);
  if (IsMouseMoveTokenCharacter(text[first])) {
    while (first > 0 && IsMouseMoveTokenCharacter(text[first - 1])) --first;
  } else {
    while (first + 1 < size && !IsMouseMoveTokenCharacter(text[first])) ++first;
  }
  if (IsMouseMoveTokenCharacter(text[last])) {
    while (last + 1 < size && IsMouseMoveTokenCharacter(text[last + 1])) ++last;
  } else {
    while (last > 0 && !IsMouseMoveTokenCharacter(text[last])) --last;
  }
  // The blank behind is taken only when there is none in front, so that removing the word leaves
  // one blank between its neighbours and not two.
  if (first > 0 && text[first - 1] == u' ') {
    --first;
  } else if (last + 1 < size && text[last + 1] == u' ') {
    ++last;
  }
  return {first, last};
}

// Where a word dropped at `target` goes: a click inside a word puts it after
// that word, or right behind a "#" or an em dash (then `trim`).
qsizetype InsertionPoint(const QString& text, qsizetype target, bool& trim) {
  trim = false;
  if (target <= 0 || target >= text.size() - 1 || text[target] == u' ' || text[target] == u'\r')
    return target;
  // Starting one character back lets a click before a word's first letter land on the blank in
  // front of it. In "a bcd e" a target of 3 runs on to the blank at 5, while a target of 2 stops
  // at once at 1.
  for (qsizetype i = target - 1; i < text.size(); ++i) {
    const QChar ch = text[i];
    if (ch == u'#' || ch == QChar(0x2014)) {
      trim = true;
      return i + 1;
    }
    if (ch.isLetterOrNumber()) continue;
    return i;
  }
  return text.size();
}

}  // namespace

bool IsMouseMoveTokenCharacter(QChar ch) {
  if (ch.isLetter() || (ch >= u'0' && ch <= u'9') || ch == ItalicCodePlaceholder().front()) return true;
  return QStringView(u"\\@%[](){}\u201C\u201D").contains(ch);
}

QString ItalicCodePlaceholder() {
  static const QString placeholder = [] {
    // Walks down from 0xFF00 to the first code IsTokenCharacter accepts and doubles it, since "\@"
    // is two characters and offsets taken before the swap must still fit.
    char16_t code = 0xFF00;
    while (code > 0 && !IsTokenCharacter(QChar(code))) --code;
    return QString(2, QChar(code));
  }();
  return placeholder;
}

void InterlinearMwpBoxMouseClear() {
  ClearPending();
}

bool InterLinearMwpBoxKeyDown() {
  const bool pending = InterlinearSelEnd != -1;
  ClearPending();
  return pending;
}

bool InterlinearMwpBoxMouseDown(TWordMoveBox& box, TWordMoveButton button, bool interlinear, bool ctrl) {
  if (button == TWordMoveButton::Right) ClearPending();
  if (button != TWordMoveButton::Left) return false;
  if (InterlinearSelEnd == -1) {
    InterlinearSelStart = InterlinearMouseDownPos;
    return false;
  }
  if (InterlinearSelStart < InterlinearSelEnd) {
    // Read before the paste, which replaces the lines of the box.
    const int32_t topLine = box.FirstVisibleLine();
    if (InterLinearMwpBoxMousePasteText(box, InterlinearMouseDownPos, ctrl, interlinear)) {
      box.SetSelection(box.SelStart(), 0);
      box.ScrollToLine(topLine);
      ClearPending();
      return true;
    }
  }
  ClearPending();
  return false;
}

bool InterlinearMwpBoxMouseUp(TWordMoveBox& box, TWordMoveButton button) {
  if (button != TWordMoveButton::Left) {
    ClearPending();
    return false;
  }
  int32_t start = box.SelStart();
  int32_t length = box.SelLength();
  if (length <= 0 && start > 1) {
    // A click on a number takes the number and a parsing code after it.
    const QString text = box.Text();
    const auto digit = [&](qsizetype i) { return i >= 0 && i < text.size() && IsNumber(text[i]); };
    length = 0;
    // With the caret at 6 in "see 1234 5 x", the digits at 5, 6 and 7 pass this test. The range
    // starts at 5 and ends at the last digit, 9, so the length is 5; WordLimits later adds the
    // digit at 4.
    if (digit(start - 1) && digit(start) && digit(start + 1)) {
      qsizetype last = start - 1;
      for (qsizetype i = start - 1; i < text.size() && (IsNumber(text[i]) || text[i] == u' '); ++i) {
        if (IsNumber(text[i])) last = i;
      }
      start -= 1;
      length = static_cast<int32_t>(last - start + 1);
    }
  }
  if (length <= 0) {
    ClearPending();
    return false;
  }
  box.SetSelection(start, length);
  // The smaller of the box's start and the pressed position wins, and the length is counted from
  // it.
  if (start < InterlinearSelStart || InterlinearSelStart < 0) {
    InterlinearSelStart = start;
    InterlinearSelEnd = start + length;
  } else {
    InterlinearSelEnd = InterlinearSelStart + length;
  }
  return true;
}

bool InterLinearMwpBoxMousePasteText(TWordMoveBox& box, int32_t clickOffset, bool ctrl, bool interlinear) {
  if (clickOffset >= InterlinearSelStart && clickOffset <= InterlinearSelEnd) {
    box.SetSelection(box.SelStart(), 0);
    return false;
  }
  QString text = box.Text();
  // These returns stand before BeginUpdate, so they need no EndUpdate.
  if (text.isEmpty() || InterlinearSelStart < 0 || InterlinearSelStart >= text.size()) return false;
  box.BeginUpdate();
  // The placeholder keeps an italic span ("\@word\@") one word, at the same length.
  if (interlinear) text.replace(kItalicCode, ItalicCodePlaceholder());

  auto [first, last] = WordLimits(text, InterlinearSelStart, InterlinearSelEnd - 1);
  QString word = text.mid(first, last - first + 1);
  if (!interlinear && !word.contains(u' ') && word.size() > 1 && IsNumber(word[1])) {
    // Only the number of a word that begins with one moves.
    qsizetype end = 1;
    while (end < word.size() && (IsNumber(word[end]) || word[end] == u' ')) ++end;
    word.truncate(end);
    last = first + word.size() - 1;
  }
  qsizetype target = clickOffset;
  int32_t caret = clickOffset;
  // Without ctrl the word moves, and cutting it in front of the click shifts the target left by
  // its length. With ctrl it is copied and the offsets stand.
  if (!ctrl) {
    if (last < target) {
      target -= word.size();
      caret -= static_cast<int32_t>(word.size());
    } else {
      caret += static_cast<int32_t>(word.size());
    }
  }
  if (word.front().unicode() < 32 || word.back().unicode() < 32)
    SignalContinue(QStringLiteral("InterlinearMwpBoxMousePasteText Error: ") + word + u'>');
  if (!ctrl) text.remove(first, last - first + 1);
  // The blank is added after the cut, so the shift above uses the length really removed.
  if (!word.startsWith(u' ')) word.prepend(u' ');

  bool trim = false;
  const qsizetype at = InsertionPoint(text, target, trim);
  // Only the local copy was cut, so the box keeps its text; true still ends the pending move in
  // the caller.
  if (at >= text.size()) {
    box.EndUpdate();
    return true;
  }
  if (trim) word = word.trimmed();
  if (text[at] == u' ') {
    while (word.endsWith(u' ')) word.chop(1);
    if (at + 1 < text.size() && text[at + 1] == u'\\') text.remove(at, 1);
  } else if (text[at] == u'\n') {
    while (word.startsWith(u' ')) word.remove(0, 1);
  }
  text.insert(at, word);
  ClipPutText(QString(word).replace(ItalicCodePlaceholder(), kItalicCode).trimmed(), 0);

  // These run over the whole text, not just around the inserted word: "well- known" becomes
  // "well-known" wherever it stands.
  text.replace(QStringLiteral("- "), QStringLiteral("-"));
  text.replace(QStringLiteral(" -"), QStringLiteral("-"));
  text.replace(QStringLiteral("##"), QStringLiteral("#"));
  QStringList lines = text.split(kLineBreak);
  if (interlinear) {
    for (QString& line : lines) line.replace(ItalicCodePlaceholder(), kItalicCode);
    lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
  }
  for (QString& line : lines) {
    if (line.contains(QLatin1String("\\^")) || line.contains(QLatin1String("\\~")))
      line = RemoveExcessBlanks(line.trimmed());
  }
  QStringList checked = lines;
  if (!TStringListVerify(checked))
    SignalContinue(QStringLiteral("InterLin.InterlinearMwpBoxMousePasteText Error in pasting text."));
  box.SetLines(lines);
  // The replacements above may have shortened the text, so the caret is held within the length
  // counted with its line breaks.
  box.SetSelection(std::clamp<int32_t>(caret, 0, static_cast<int32_t>(lines.join(kLineBreak).size())), 0);
  box.EndUpdate();
  return true;
}

void InstallInterlinearEditing() {
  TInterlinearEditing& editing = InterlinearEditing();
  editing.isInterlinear = IsInterlinear;
  editing.autoFormat = AutoFormatInterlinear;
  editing.mouseDown = [](TWordMoveBox& box, TWordMoveButton button, bool interlinear, bool ctrl,
                         int32_t clickOffset) {
    // InterlinearMwpBoxMouseDown reads the click from this variable, so it has to be set before
    // the call.
    InterlinearMouseDownPos = clickOffset;
    return InterlinearMwpBoxMouseDown(box, button, interlinear, ctrl);
  };
  editing.mouseUp = InterlinearMwpBoxMouseUp;
  editing.keyDown = InterLinearMwpBoxKeyDown;
  editing.clear = InterlinearMwpBoxMouseClear;
}
