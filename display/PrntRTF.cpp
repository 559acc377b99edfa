/*
 * Lays out display RTF token by token on a print canvas, wrapping words and opening columns and
 * pages as they fill. PrintStart resets the layout and begins the document, the text methods then
 * feed it lines, and PrintEnd prints what is still held back and ends it. PrintText may keep one
 * paragraph line until the next arrives; PrintTextString cuts a line into tokens, lets
 * ProcessRtfCode turn control words into font and indent state, and draws the rest through
 * DrawToken. The members share one cursor, x_ from the column's left edge and y_ from the top
 * margin, both in device units.
 */
#include "display/PrntRTF.h"

#include <algorithm>
#include <array>
#include <limits>

#include "core/DLLMisc.h"
#include "core/IoLib.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "core/UniCode.h"
#include "modules/GrkHeb.h"

namespace {

// A line of the paragraph's start shorter than this is printed at once:
// only a longer one can be a first line worth giving the next line's indents.
constexpr int kShortestHeldLine = 6;
// The colour a display document gives highlighted text; in black and white
// it prints underlined.
constexpr int kHighlightColour = 18;

}  // namespace

TPrintRTF::TPrintRTF(TPrintCanvas* canvas) : canvas_(canvas) {
  if (canvas_ == nullptr) {
    (void)ErrMsgRtn(kErrorPrintOpenError);
    return;
  }
  // Resolution and font must stand before PrintInit, which converts the margins and measures a
  // blank to get the line height.
  dpiX_ = std::max(1, canvas_->DpiX());
  dpiY_ = std::max(1, canvas_->DpiY());
  font_.name = Opt.printerFontName;
  font_.size = Opt.printerFontSize > 0 ? Opt.printerFontSize : 11;
  PrintInit();
}

// `per` is the number of units in an inch: 10 for tenths, 1440 for twips. The product is formed in
// 64 bits so that a large value cannot overflow before the division. At 600 dpi, 720 twips give
// 720 x 600 / 1440 = 300.
int TPrintRTF::InchesAcross(int32_t n, int per) const {
  return static_cast<int>(static_cast<int64_t>(n) * dpiX_ / per);
}

void TPrintRTF::PrintInit() {
  font_.bold = font_.italic = font_.underline = false;
  SetLeftMargin(Opt.printerLeftMargin);
  SetTopMargin(Opt.printerTopMargin);
  SetPageSize(Opt.printerPageSize - Opt.printerTopMargin);
  SetLineSize(Opt.printerLineSize);
  pageCount_ = 0;
  // The percentage must be set before SetLineSpacing, whose measurement of the line height already
  // uses it.
  lineHeightPercent_ = Opt.printerLineSpacing > 0 ? Opt.printerLineSpacing : 100;
  SetLineSpacing(2);
  title_.clear();
  rightToLeft_ = false;
  SetParagraphDefaults();
  leftIndentGrowth_ = 0;
  braceDepth_ = 0;
  titleBottom_ = 0;
  smallerOffset_ = 0;
  baseSize_ = 0;
  x_ = y_ = 0;
  lastDrawnY_ = -1;
  lastItalic_ = false;
  held_.clear();
  fontTableMode_ = false;
  firstText_ = true;
}

// PrintInit runs again here, so a page title or line spacing set before the start is lost; set
// them afterwards. The choice of columns survives, and SetLineSize takes it into account.
void TPrintRTF::PrintStart() {
  if (!Valid()) return;
  PrintInit();
  savedFont_ = font_;
  if (!testMode_ && !canvas_->BeginDocument()) {
    // Without a canvas the later calls stop at their Valid() test, so a document that never opened
    // is neither drawn to nor ended.
    canvas_ = nullptr;
    (void)ErrMsgRtn(kErrorPrintOpenError);
  }
}

void TPrintRTF::PrintEnd() {
  if (!Valid()) return;
  // Text that ends with a "\par " line leaves it in held_; it has to be printed before the
  // document closes or the last paragraph is lost.
  if (!held_.isEmpty()) {
    const QString line = held_;
    held_.clear();
    PrintTextString(line);
  }
  font_ = savedFont_;
  if (!testMode_) canvas_->EndDocument();
}

// Text ending in a newline yields an empty last piece, and passing that to PrintText also releases
// a line held from before.
void TPrintRTF::PrintLongString(const QString& text) {
  QString lines = text;
  lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  for (const QString& line : lines.split(QLatin1Char('\n'))) PrintText(line);
}

// Moves the start of `next`, up to the blank after its "\fi" codes, into the held line. Held "\par
// \fi0 In the" and next "\fi-360\li360 beginning" become "\par \fi-360\li360 In the" and
// "beginning". If `next` has no "\fi", or no blank after it, both stay as they are.
void TPrintRTF::FixFirstParagraphLine(QString& held, QString& next) {
  const qsizetype nextCodes = next.indexOf(QLatin1String("\\fi"));
  if (nextCodes < 0) return;
  const qsizetype nextBlank = next.indexOf(QLatin1Char(' '), nextCodes + 2);
  if (nextBlank < 0) return;
  const QString codes = next.left(nextBlank + 1);
  next.remove(0, nextBlank + 1);
  // The held line loses its own codes; without any, only its "\par ".
  const qsizetype heldCodes = held.indexOf(QLatin1String("\\fi"));
  const qsizetype heldBlank = held.indexOf(QLatin1Char(' '), heldCodes >= 0 ? heldCodes + 2 : 3);
  const QString text = heldBlank < 0 ? QString() : held.mid(heldBlank + 1);
  held = QStringLiteral("\\par ") + codes + text;
}

// A paragraph's first line can arrive before the line that carries its indents, so it waits here
// for one call. When a second "\par " line follows, both print at once and nothing stays held.
void TPrintRTF::PrintText(const QString& line) {
  if (!Valid()) return;
  if (line.startsWith(QLatin1String("\\par "))) {
    if (!held_.isEmpty()) {
      const QString previous = held_;
      held_.clear();
      PrintTextString(previous);
      PrintTextString(line);
    } else if (line.size() < kShortestHeldLine) {
      PrintTextString(line);
    } else {
      held_ = line;
    }
    return;
  }
  if (!held_.isEmpty()) {
    QString previous = held_;
    QString next = line;
    held_.clear();
    FixFirstParagraphLine(previous, next);
    PrintTextString(previous);
    PrintTextString(next);
    return;
  }
  PrintTextString(line);
}

// Control words change font_ without telling the canvas, so this has to run before each
// measurement and each drawing.
void TPrintRTF::SelectFont() {
  canvas_->SetFont(font_);
}

TPrintExtent TPrintRTF::TextSize(QStringView text) {
  SelectFont();
  TPrintExtent extent = canvas_->TextExtent(text);
  extent.height = extent.height * lineHeightPercent_ / 100;
  return extent;
}

// Spacing counts half lines: 2 is single, 3 one and a half, 4 double. A blank 40 units high at
// spacing 3 gives 3 x 40 / 2 = 60.
void TPrintRTF::RecomputeLineHeight() {
  lineHeight_ = lineSpacing_ * TextSize(u" ").height / 2;
}

void TPrintRTF::SetLeftMargin(int tenths) {
  leftMargin_ = InchesAcross(tenths, 10);
  columnLeft_ = leftMargin_;
}

void TPrintRTF::SetLineSize(int tenths) {
  fullLineWidth_ = InchesAcross(tenths, 10);
  lineWidth_ = fullLineWidth_;
  if (twoColumns_) lineWidth_ = (fullLineWidth_ - columnGap_) / 2;
}

void TPrintRTF::SetTopMargin(int sixths) {
  topMargin_ = static_cast<int>(static_cast<int64_t>(sixths) * dpiY_ / 6);
}

// The limit is compared with y_, which starts at 0 below the top margin; DrawToken adds the margin
// only when it draws.
void TPrintRTF::SetPageSize(int sixths) {
  pageBottom_ = static_cast<int>(static_cast<int64_t>(sixths) * dpiY_ / 6);
}

void TPrintRTF::SetLineSpacing(int halfLines) {
  lineSpacing_ = halfLines == 3 || halfLines == 4 ? halfLines : 2;
  if (Valid()) RecomputeLineHeight();
}

// lineHeight_ keeps its old value until something recomputes it, such as a font or size code or
// SetLineSpacing.
void TPrintRTF::AdjustLineSpacing(int percent) {
  lineHeightPercent_ = percent;
}

// The value 1 chooses two columns, any other value one. Starting as if the second column were in
// use makes the next PrintNewPage open a real page and begin at the first column.
void TPrintRTF::SetColumns(int columns) {
  twoColumns_ = columns == 1;
  secondColumn_ = true;
  columnGap_ = dpiX_ / 10;
  if (twoColumns_)
    lineWidth_ = (fullLineWidth_ - columnGap_) / 2;
  else
    lineWidth_ = fullLineWidth_;
}

void TPrintRTF::SetPageTitle(const QString& title) {
  title_ = title;
}

void TPrintRTF::SetParagraphDefaults() {
  firstIndent_ = 0;
  leftIndent_ = 0;
  rightIndent_ = 0;
  x_ = 0;
  lineInParagraph_ = 1;
}

void TPrintRTF::SetPrintDirection(uint8_t direction) {
  rightToLeft_ = direction == 1;
}

// True is returned only for a Unicode character, whose token is then literal text followed by a
// substitute character to skip. Other words change the state and empty the token, so that nothing
// of them prints, except escaped braces, which leave a brace to draw.
bool TPrintRTF::ProcessRtfCode(TRtfControlWord word, int32_t n, QString& token) {
  switch (word) {
    case rwBold:
      font_.bold = n != 0;
      break;
    case rwItalic:
      font_.italic = n != 0;
      break;
    case rwUnderline:
      font_.underline = n != 0;
      break;
    case rwColour:
      if (printInColour_) {
        // A colour beyond the table keeps the one in use.
        if (n >= 0 && static_cast<size_t>(n) < colours_.size())
          font_.colour = colours_[static_cast<size_t>(n)];
      } else {
        font_.underline = n == kHighlightColour;
      }
      break;
    case rwFirstIndent:
      firstIndent_ = InchesAcross(n, 1440);
      break;
    // The parameter is in half-points, and the first size met becomes the base. Smaller text keeps
    // the previous line height and is drawn lower instead, so that a verse number, say, does not
    // pull the lines together. With base 22, a size of 16 sets 8 points and an offset of 6 device
    // units.
    case rwFontSize: {
      const int previousHeight = lineHeight_;
      font_.size = std::max(1, n / 2);
      RecomputeLineHeight();
      if (baseSize_ == 0) baseSize_ = n;
      if (n < baseSize_) {
        smallerOffset_ = baseSize_ - n;
        lineHeight_ = previousHeight;
      } else {
        smallerOffset_ = 0;
      }
      break;
    }
    case rwFont:
      if (n >= 0 && n < fontNames_.size() && !fontNames_[n].isEmpty()) {
        currentFont_ = n;
        font_.name = fontNames_[n];
        font_.charset = charsets_[static_cast<size_t>(n)];
        RecomputeLineHeight();
      }
      break;
    case rwLeftIndent: {
      const int indent = InchesAcross(n, 1440);
      // Only an increase over the previous indent counts: going from 0 to 300 units gives 300,
      // going back to 0 gives 0.
      leftIndentGrowth_ = std::max(0, indent - leftIndent_);
      leftIndent_ = indent;
      break;
    }
    case rwParagraphDefaults:
      SetParagraphDefaults();
      break;
    case rwPar:
      SetParagraphDefaults();
      y_ += lineHeight_;
      if (y_ > pageBottom_) PrintNewPage();
      break;
    case rwOpenBrace:
      token.remove(0, 1);
      return false;
    case rwCloseBrace:
      token = token.mid(1) + QLatin1Char(' ');
      return false;
    case rwRightIndent:
      rightIndent_ = InchesAcross(n, 1440);
      break;
    case rwLineSpacingMultiple:
    case rwLineSpacing:
    case rwAnsi:
    case rwPlain:
    case rwRtf:
      break;
    case rwUnicode: {
      // A number outside the Unicode range prints nothing, but true is still returned so that its
      // substitute character is skipped too.
      token.clear();
      if (n > 0 && n <= 0x10FFFF) {
        const char32_t code = static_cast<char32_t>(n);
        token = QString::fromUcs4(&code, 1);
      }
      return true;
    }
    default:
      Signal(QStringLiteral("PrntRTF:ProcessRTFCode - Undefined RTF Code ") + token);
  }
  token.clear();
  return false;
}

// A token is measured and placed whole, which is what makes lines break between words. State such
// as font, indents and cursor carries over from one call to the next, so a line may continue the
// one before.
void TPrintRTF::PrintTextString(const QString& line) {
  if (!Valid()) return;
  const QString s = PrepareRtfLine(line);
  const int n = static_cast<int>(s.size());
  int pos = 0;
  TRtfToken cut;
  while (GetToken(s, pos, cut)) {
    QString token = s.mid(cut.start, cut.length);
    const char16_t first = token[0].unicode();
    if (token == u"{") {
      ++braceDepth_;
      continue;
    }
    if (token == u"}") {
      --braceDepth_;
      continue;
    }
    if (first == u'\r' || first == u'\n') continue;
    bool unicode = false;
    if (first == u'\\') {
      const TRtfWordMatch match = FindControlWord(token);
      switch (match.word) {
        case rwNone:
          break;
        case rwFontTable:
          fontTableMode_ = true;
          token.clear();
          break;
        case rwFont:
          // Inside a font table this word starts an entry, so the rest of the line goes to the
          // loader and is not printed. The mode lasts over further lines until the loader reports
          // the table finished.
          if (fontTableMode_) {
            if (LoadFontTable(QStringView(s).mid(cut.start), fontNames_, charsets_)) fontTableMode_ = false;
            return;
          }
          unicode = ProcessRtfCode(match.word, match.parameter, token);
          break;
        case rwCentre:
        case rwRight: {
          int to = static_cast<int>(s.indexOf(QLatin1Char('\\'), pos));
          if (to < 0) to = n;
          const QString aligned = s.mid(pos, to - pos);
          const int width = TextSize(RtfTokenText(aligned)).width;
          const int room = lineWidth_ - width - leftIndent_ - rightIndent_;
          token.clear();
          // A text wider than the line is laid out word by word from where
          // the line stands, so that it wraps instead of running off the page.
          if (room < 0) break;
          token = aligned;
          pos = to;
          // The page opens before the place is worked out, or opening it
          // would put the first line of a job back at the left edge.
          OpenFirstPage(token);
          const int place = match.word == rwCentre ? room / 2 : room;
          // Where the line's text already reaches past that place (a long
          // centred title before the page number), it goes on the next line.
          if (lastDrawnY_ == y_ && place < x_) {
            ++lineInParagraph_;
            y_ += lineHeight_;
            lastDrawnY_ = -1;
            firstIndent_ = 0;
          }
          x_ = place;
          break;
        }
        case rwPage:
          // Before the first page there is nothing to leave; the first text will open one, and a
          // break here would add an empty page.
          if (pageCount_ > 0) PrintNewPage();
          token.clear();
          break;
        case rwColourTable: {
          int to = static_cast<int>(s.indexOf(QLatin1String("\\fonttbl"), cut.start));
          if (to < 0) to = n;
          LoadColourTable(QStringView(s).mid(cut.start, to - cut.start), colours_);
          // Reading resumes at the font table, if the line has one, so that the loop still loads
          // it.
          pos = to;
          token.clear();
          break;
        }
        default:
          unicode = ProcessRtfCode(match.word, match.parameter, token);
      }
      // An unknown word prints as its letters.
      if (token.startsWith(QLatin1Char('\\'))) token.remove(0, 1);
    }
    if (unicode) {
      // Steps over the substitute character that follows a Unicode code; otherwise both would
      // print.
      if (pos < n) ++pos;
    } else {
      token = RtfTokenText(token);
    }
    if (token.isEmpty()) continue;
    OpenFirstPage(token);

    const bool blank = token == u" ";
    const int width = TextSize(token).width;
    if (x_ + width > lineWidth_ - firstIndent_ - leftIndentGrowth_ - rightIndent_) {
      // A token starting with a closing brace may overhang the line's end rather than begin the
      // next line. The cursor does not move for it.
      if (token.startsWith(QLatin1Char('}'))) {
        DrawToken(x_ + leftIndent_ + firstIndent_, y_ + smallerOffset_, token, width);
        continue;
      }
      ++lineInParagraph_;
      x_ = 0;
      y_ += lineHeight_;
      lastDrawnY_ = -1;
      // The first-line indent ends with the first line, and a blank that caused the wrap is
      // dropped so that the new line does not start with a space.
      firstIndent_ = 0;
      if (blank) continue;
    }
    if (y_ > pageBottom_) {
      PrintNewPage();
      lastDrawnY_ = -1;
      if (blank) continue;
    }
    int pad = 0;
    // Slanted letters lean into upright text that follows on the same line, so a blank's width is
    // added between them. The fixed-width font is left out because the extra space would shift its
    // columns. A lastDrawnY_ of -1 means nothing stands on the line yet.
    if (lastItalic_ && !font_.italic && !blank && y_ == lastDrawnY_ &&
        font_.name.compare(Opt.printerFixedFontName, Qt::CaseInsensitive) != 0) {
      pad = TextSize(u" ").width;
    }
    DrawToken(x_ + leftIndent_ + firstIndent_ + pad, y_ + smallerOffset_, token, width);
    lastItalic_ = font_.italic;
    lastDrawnY_ = y_;
    x_ += width + pad;
  }
}

// The first page waits for text rather than codes, so its title can use the base size already set,
// and a job of codes alone opens no page.
void TPrintRTF::OpenFirstPage(const QString& token) {
  if (!firstText_ || token.isEmpty()) return;
  firstText_ = false;
  PrintNewPage();
}

void TPrintRTF::DrawToken(int x, int y, const QString& text, int width) {
  if (testMode_ || text.isEmpty()) return;
  const bool hebrew = IsUnicodeHebrew(text[0]);
  // The first character decides for the whole token. In left-to-right layout Hebrew is reversed
  // when ReverseHebrewText() is false; in right-to-left layout every token is reversed when it is
  // true.
  const bool reverse = rightToLeft_ ? ReverseHebrewText() : hebrew && !ReverseHebrewText();
  // Right-to-left layout mirrors the place within the column: with a line of 3900, a token 200
  // wide at x 100 starts 3900 - 100 - 200 = 3600 from the column's left edge.
  const int left = rightToLeft_ ? columnLeft_ + (lineWidth_ - x - width) : columnLeft_ + x;
  SelectFont();
  canvas_->DrawText(left, topMargin_ + y, reverse ? ReverseCharacters(text) : text);
}

void TPrintRTF::PrintNewPage() {
  if (printingTitle_) return;
  if (twoColumns_) {
    // A full first column continues at the top of the second, below the title, on the same page:
    // no page is counted and no title printed.
    if (!secondColumn_) {
      secondColumn_ = true;
      columnLeft_ = leftMargin_ + lineWidth_ + columnGap_;
      x_ = 0;
      y_ = titleBottom_;
      return;
    }
    columnLeft_ = leftMargin_;
  }
  if (!testMode_ && pageCount_ > 0) canvas_->NewPage();
  x_ = 0;
  y_ = 0;
  // Counted before the title prints, because its "%n" shows this number.
  ++pageCount_;
  if (!title_.isEmpty()) PrintTitle();
  if (twoColumns_) {
    secondColumn_ = false;
    columnLeft_ = leftMargin_;
  }
}

// The title goes through PrintTextString like other text, often in the middle of a paragraph, so
// the layout state is saved, set to plain full-width values and put back afterwards. A base of 22
// half-points (11 points) gives a title of (110 + 3) / 8 = 14 points.
void TPrintRTF::PrintTitle() {
  const TPrintFont font = font_;
  const int lineWidth = lineWidth_;
  const int lineHeight = lineHeight_;
  const int first = firstIndent_, left = leftIndent_, right = rightIndent_, growth = leftIndentGrowth_;
  const bool rightToLeft = rightToLeft_;
  const int offset = smallerOffset_;
  const QString held = held_;
  const int column = columnLeft_;
  held_.clear();

  font_.bold = true;
  font_.italic = font_.underline = false;
  // The title is a little larger than the text: (base x 5 + 3) div 8 points
  // of a base size in half-points.
  const int base = baseSize_ > 0 ? baseSize_ : font_.size * 2;
  font_.size = std::max(1, (base * 5 + 3) / 8);
  lineWidth_ = fullLineWidth_;
  columnLeft_ = leftMargin_;
  firstIndent_ = leftIndent_ = rightIndent_ = leftIndentGrowth_ = 0;
  rightToLeft_ = false;
  smallerOffset_ = 0;
  RecomputeLineHeight();
  QString title = title_;
  const qsizetype page = title.indexOf(QLatin1String("%n"));
  if (page >= 0) title.replace(page, 2, QString::number(pageCount_));
  // A title running past the page's last line goes on there: a new page
  // would print the same title again, without end.
  printingTitle_ = true;
  PrintTextString(title);
  printingTitle_ = false;

  font_ = font;
  lineWidth_ = lineWidth;
  lineHeight_ = lineHeight;
  firstIndent_ = first;
  leftIndent_ = left;
  rightIndent_ = right;
  leftIndentGrowth_ = growth;
  rightToLeft_ = rightToLeft;
  smallerOffset_ = offset;
  held_ = held;
  columnLeft_ = column;
  y_ += lineHeight_;
  x_ = 0;
  // The second column starts at this height, level with the first.
  titleBottom_ = y_;
}

void PrintPlainLines(const QStringList& lines, TPrintCanvas* canvas) {
  TPrintRTF renderer(canvas);
  if (!renderer.Valid()) return;
  renderer.PrintStart();
  for (QString line : lines) {
    // Backslashes are doubled first; done after the braces, this would also double the backslashes
    // that escape them.
    line.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    line.replace(QLatin1Char('{'), QLatin1String("\\{"));
    // A brace standing alone would only be counted; one glued to text prints.
    QStringList words = line.split(QLatin1Char(' '));
    for (QString& word : words)
      if (word == u"}") word = QStringLiteral("\\}");
    line = words.join(QLatin1Char(' '));
    renderer.PrintTextString(line + QStringLiteral("\\par "));
  }
  renderer.PrintEnd();
}

// Vertical sizes are in sixths of an inch, 240 twips each. A top margin of 3 and a page size of 60
// make 63, below 66, so the page counts as 66 and the bottom margin is 3, or 720 twips.
QString GetRtfCodesForMarginSettings(bool twoColumns) {
  const int top = Opt.printerTopMargin;
  const int size = Opt.printerPageSize;
  const bool shortPage = top + size < 66;
  const int pageHeight = shortPage ? 66 : 70;
  const int rightEdge = shortPage ? 51 : 49;
  const int right = std::max(0, rightEdge - Opt.printerLeftMargin - Opt.printerLineSize * 6 / 10);
  const int bottom = pageHeight - top - size;
  // Margins at or below the floor get the raised value: one unit is 240 twips and becomes 360, two
  // are 480 and stay. A negative bottom margin, from a top and size that exceed the page, is
  // raised in the same way.
  const auto twips = [](int n, int floor, int raised) {
    const int value = n * 240;
    return value <= floor ? raised : value;
  };
  QString text = QStringLiteral("\r\n\\margl") + QString::number(twips(Opt.printerLeftMargin, 352, 360)) +
                 QStringLiteral(" \\margt") + QString::number(twips(top, 256, 259)) +
                 QStringLiteral(" \\margr") + QString::number(twips(right, 352, 360)) +
                 QStringLiteral(" \\margb") + QString::number(twips(bottom, 352, 360)) +
                 QStringLiteral("\r\n");
  if (twoColumns) text += QStringLiteral("\\cols2\r\n");
  return text;
}
