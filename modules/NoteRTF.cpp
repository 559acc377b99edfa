#include "modules/NoteRTF.h"

#include <memory>

#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/StartupStatus.h"
#include "core/UniCode.h"
#include "modules/BibleCtl.h"
#include "modules/DLLCalls.h"
#include "modules/DLLNotes.h"
#include "modules/NoteText.h"
#include "platform/Seams.h"

namespace {

// Control words are written with U+0001 for the backslash while a paragraph
// is built, so that the hypertext conversion leaves them alone.
const QChar kCtl(0x0001);
constexpr int kTwipsPerBlank = 80;
constexpr uint8_t kProgressNoteConversion = 18;
constexpr uint16_t kGreekHebrewNormal = 256;
constexpr uint16_t kGreekHebrewFixed = 512;

TNoteMarkupModeSwitch& MarkupModeSwitch() {
  static TNoteMarkupModeSwitch handler;
  return handler;
}
const TSeamDeclaration modeSwitchSeam("NoteRTF.markupModeSwitch", MarkupModeSwitch());

QString Ctl(const char* word) {
  return QString(kCtl) + QLatin1String(word);
}
QString ParagraphBreak() {
  return Ctl("par ");
}

// Swaps one Greek and Hebrew set of the markup selection for the other.
void SwapSelection(uint16_t from, uint16_t to) {
  const uint16_t mask = HTSelect(0);
  HTSelect((mask & from) ? static_cast<uint16_t>((mask & ~from) | to) : mask);
}

QString NoteName(uint8_t noteType, TNotePtr notePtr, int32_t noteNumber) {
  QString abbreviation = BibleCtl ? BibleCtl->Name(noteType, notePtr) : QString();
  if (abbreviation.isEmpty()) abbreviation = QStringLiteral("Unknown");
  return abbreviation + QLatin1Char('-') + QString::number(noteNumber);
}

enum class TLayout { Prose, Plain, Indented };

bool HoldsVerses(const TVerseListArray& list) {
  return !list.empty() && list[0] > 0;
}

void ConvertLines(QStringList& lines, TLineVerseLists* verseLists, bool wordWrap, uint8_t noteType,
                  TNotePtr notePtr, int32_t noteNumber);

}  // namespace

void SetNoteMarkupModeSwitch(TNoteMarkupModeSwitch handler) {
  MarkupModeSwitch() = std::move(handler);
}

void NoteFmtParagraph(QString& paragraph, QStringList& output, TVerseListArray& verseList,
                      TLineVerseLists* outputVerseLists) {
  if (paragraph.isEmpty()) return;
  NoteFmt(paragraph);
  paragraph.replace(kCtl, QLatin1Char('\\'));
  output.append(paragraph);
  paragraph.clear();
  if (!outputVerseLists) return;
  outputVerseLists->resize(static_cast<size_t>(output.size()) - 1, EmptyVerseList());
  if (HoldsVerses(verseList)) {
    outputVerseLists->push_back(verseList);
    verseList = EmptyVerseList();
  } else {
    outputVerseLists->push_back(EmptyVerseList());
  }
}

void NoteConvertToRTF(QStringList& lines, bool wordWrap, uint8_t noteType, TNotePtr notePtr,
                      int32_t noteNumber) {
  ConvertLines(lines, nullptr, wordWrap, noteType, notePtr, noteNumber);
}

void NoteConvertToRTF(QStringList& lines, TLineVerseLists& verseLists, bool wordWrap, uint8_t noteType,
                      TNotePtr notePtr, int32_t noteNumber) {
  ConvertLines(lines, &verseLists, wordWrap, noteType, notePtr, noteNumber);
}

namespace {

// A line indented without word wrap hangs by four blanks.
constexpr int kHangingIndent = 4 * kTwipsPerBlank;

// The passes before the paragraphs are made: blank lines, footnote index
// entries, poetry, cross-reference lines and tables. A note that opens with
// "\." loses the code; a note without word wrap is laid out line by line
// from its start.
void PrepareLines(QStringList& lines, TLineVerseLists* verseLists, bool wordWrap, const QString& noteName) {
  FormatDeleteExtraneousBlankLines(lines, verseLists);
  const bool leadBlank = FormatDeleteFootNoteIndexEntries(lines, noteName, verseLists);
  FormatTemporaryPoetryMode(lines, verseLists);
  FormatCombineCrossReferences(lines, verseLists);
  FormatDeleteExtraneousBlankLines(lines, verseLists);
  ConvertTableToRTFUnicode(lines);
  if (leadBlank)
    for (QString& line : lines) line.prepend(QLatin1Char(' '));

  if (!lines.isEmpty() && Token(lines[0], 1) == QStringLiteral("\\.")) {
    const qsizetype at = lines[0].indexOf(QStringLiteral("\\."));
    lines[0] = QLatin1Char(' ') + Trim(lines[0].mid(at + 2));
  }
  if (!wordWrap && !lines.isEmpty() && !lines[0].contains(QStringLiteral("\\="))) {
    lines.insert(0, QStringLiteral(" \\="));
    if (verseLists) verseLists->insert(verseLists->begin(), EmptyVerseList());
  }
}

// The display paragraphs made of a note's prepared lines, taken one at a
// time. Empty lines and the stretch codes "\-", "\+" and "\=" end a
// paragraph and choose the layout of the lines after them: prose lines
// join into paragraphs, a fixed-font stretch and a stretch without word
// wrap go line by line. With verse lists each paragraph gets the verses of
// its lines.
class TNoteParagraphs {
 public:
  TNoteParagraphs(const QStringList& lines, TLineVerseLists* verseLists, bool wordWrap, uint8_t noteType,
                  TNotePtr notePtr)
      : lines_(lines),
        verseLists_(verseLists),
        wordWrap_(wordWrap),
        noteType_(noteType),
        notePtr_(notePtr),
        layout_(wordWrap ? TLayout::Prose : TLayout::Indented) {}

  void TakeLine(int i);
  // Ends the last paragraph and a fixed-font stretch left open; the
  // paragraphs, and their verse lists into the caller's.
  QStringList Finish();

 private:
  void FinishParagraph() {
    NoteFmtParagraph(paragraph_, output_, verses_, verseLists_ ? &outputVerses_ : nullptr);
  }
  void TakeVerses(int i);
  void SwitchFont(bool toFixed);

  void EmptyLine(int i);
  void FixedFontStretch(int i);
  void TextFontStretch(const QString& code, int i);
  void PlainLine(QString line, int i);
  void IndentedLine(const QString& line, int leading, int i);
  void ProseLine(QString line, const QString& first, int leading, int i);
  bool StartsProseParagraph(QString& line, const QString& first, int leading, int i);
  QString ProseParagraphStart(const QString& first, int leading, int i);

  QString BreakBefore(int i) const { return i > 0 ? ParagraphBreak() : QString(); }

  const QStringList& lines_;
  TLineVerseLists* const verseLists_;
  const bool wordWrap_;
  const uint8_t noteType_;
  const TNotePtr notePtr_;

  QStringList output_;
  QString paragraph_;
  // The verses of the lines taken into the paragraph being built, and those
  // of the finished paragraphs.
  TVerseListArray verses_ = EmptyVerseList();
  TLineVerseLists outputVerses_;

  TLayout layout_;
  bool fixed_ = false;  // the markup table is in its fixed-font mode
  int paragraphs_ = 0;
  // Prose: the next line starts a paragraph; footnotes in braces hang; the
  // last line was a cross-reference line; the hanging indent in blanks; the
  // lines of the paragraph so far and the leading blanks of the last.
  bool pending_ = true;
  bool braces_ = false;
  bool crossReferences_ = false;
  int extra_ = 0;
  int linesInParagraph_ = 0;
  int previousLeading_ = 0;
};

void TNoteParagraphs::TakeLine(int i) {
  const QString& line = lines_[i];
  const int leading = LeadingSpaces(line);
  const QString first = Trim(line).section(QLatin1Char(' '), 0, 0);
  if (first.isEmpty()) {
    EmptyLine(i);
  } else if (first == QStringLiteral("\\-")) {
    FixedFontStretch(i);
  } else if (first == QStringLiteral("\\+") || first == QStringLiteral("\\=")) {
    TextFontStretch(first, i);
  } else if (layout_ == TLayout::Plain) {
    PlainLine(line, i);
  } else if (layout_ == TLayout::Indented) {
    IndentedLine(line, leading, i);
  } else {
    ProseLine(line, first, leading, i);
  }
}

QStringList TNoteParagraphs::Finish() {
  if (paragraphs_ > 0) paragraph_ += ParagraphBreak();
  FinishParagraph();
  if (fixed_) SwitchFont(false);
  for (QString& entry : output_)
    entry.replace(QString(QChar(0x0005)) + QStringLiteral("u0"), QStringLiteral("\\u0"));
  if (verseLists_) {
    outputVerses_.resize(static_cast<size_t>(output_.size()), EmptyVerseList());
    *verseLists_ = std::move(outputVerses_);
  }
  return output_;
}

void TNoteParagraphs::TakeVerses(int i) {
  if (verseLists_ && static_cast<size_t>(i) < verseLists_->size())
    ConcatenateVerseList(verses_, (*verseLists_)[static_cast<size_t>(i)]);
}

// Switches the markup table and the Greek and Hebrew selection between the
// text font and the fixed font.
void TNoteParagraphs::SwitchFont(bool toFixed) {
  if (toFixed != fixed_ && MarkupModeSwitch()) MarkupModeSwitch()(toFixed ? 1 : 0, noteType_, notePtr_);
  if (toFixed)
    SwapSelection(kGreekHebrewNormal, kGreekHebrewFixed);
  else
    SwapSelection(kGreekHebrewFixed, kGreekHebrewNormal);
  fixed_ = toFixed;
}

void TNoteParagraphs::EmptyLine(int i) {
  FinishParagraph();
  TakeVerses(i);
  paragraph_ = ParagraphBreak();
  extra_ = 0;
  pending_ = true;
  braces_ = false;
}

void TNoteParagraphs::FixedFontStretch(int i) {
  FinishParagraph();
  TakeVerses(i);
  SwitchFont(true);
  layout_ = TLayout::Plain;
  paragraph_ = BreakBefore(i) + QStringLiteral("\\-") + Ctl("fi0") + Ctl("li0 ");
}

// "\+" goes back to the note's own layout, "\=" starts a stretch without
// word wrap; both in the text font.
void TNoteParagraphs::TextFontStretch(const QString& code, int i) {
  FinishParagraph();
  TakeVerses(i);
  SwitchFont(false);
  ++paragraphs_;
  if (code == QStringLiteral("\\+")) {
    layout_ = wordWrap_ ? TLayout::Prose : TLayout::Plain;
    paragraph_ = ParagraphBreak() + QStringLiteral("\\+") + Ctl("fi0") + Ctl("li0 ");
  } else {
    layout_ = TLayout::Indented;
    paragraph_ = BreakBefore(i) + QStringLiteral("\\+") + Ctl("fi0") + Ctl("li0 ");
  }
  pending_ = true;
}

// A line of a fixed-font stretch: a paragraph as it stands.
void TNoteParagraphs::PlainLine(QString line, int i) {
  if (line.startsWith(QLatin1Char(' '))) line.remove(0, 1);
  if (i >= 2 || (i == 1 && !wordWrap_)) line.prepend(ParagraphBreak());
  paragraph_ += line;
  TakeVerses(i);
  ++paragraphs_;
  FinishParagraph();
}

// A line without word wrap: a paragraph indented by its leading blanks and
// one more, hanging.
void TNoteParagraphs::IndentedLine(const QString& line, int leading, int i) {
  QString indented = Ctl("li") + QString::number((1 + leading) * kTwipsPerBlank + kHangingIndent) +
                     QLatin1Char(' ') + Ctl("fi") + QString::number(-kHangingIndent) + QLatin1Char(' ') +
                     Trim(line);
  if (i >= 2) indented.prepend(ParagraphBreak());
  paragraph_ += indented;
  TakeVerses(i);
  ++paragraphs_;
  FinishParagraph();
}

void TNoteParagraphs::ProseLine(QString line, const QString& first, int leading, int i) {
  QString prefix;
  if (StartsProseParagraph(line, first, leading, i)) prefix = ProseParagraphStart(first, leading, i);
  TakeVerses(i);
  ++linesInParagraph_;
  previousLeading_ = leading;
  paragraph_ += prefix + line.mid(1 + leading) + QLatin1Char(' ');
}

// Whether a prose line starts a paragraph, and the hanging indent it asks
// for (extra_). A line beginning "+++" also ends with a paragraph break;
// the paragraph code "\&" is taken out. A list marker or a footnote's braces hang by
// their width, a quotation after an empty line by one blank. A line far
// less or further in than the lines above starts a paragraph, and a
// cross-reference line is a paragraph of its own.
bool TNoteParagraphs::StartsProseParagraph(QString& line, const QString& first, int leading, int i) {
  bool start = pending_;
  if (pending_) extra_ = 0;
  if (first.startsWith(QStringLiteral("+++"))) {
    line += Ctl("par");
    start = true;
    extra_ = 0;
  } else if (first.startsWith(QStringLiteral("\\&"))) {
    line.remove(1, 2);
    start = true;
    extra_ = 0;
  } else if (!braces_ && NoteHangingIndent(first, lines_, i)) {
    start = true;
    extra_ = static_cast<int>(first.size()) + 1;
  } else if (braces_ && first.startsWith(QLatin1Char('{'))) {
    start = true;
    extra_ = static_cast<int>(first.size()) + 1;
  } else if (i > 0 && Trim(lines_[i - 1]).isEmpty() && IsBlockQuoteParagraph(lines_, i)) {
    start = true;
    extra_ = 1;
  }
  if (!start && i > 0 && linesInParagraph_ >= 2 && std::abs(leading - previousLeading_) > 2) {
    start = true;
    extra_ = 0;
  }
  if (first.startsWith(QLatin1Char('#'))) {
    start = true;
    crossReferences_ = true;
  } else if (crossReferences_) {
    start = true;
    crossReferences_ = false;
  }
  return start;
}

// Ends the paragraph before and gives the codes that open the new one with
// its indents: without a hanging indent of its own the paragraph's lines
// decide (NoteFormatType). After the first paragraph a footnote in braces
// makes the footnotes that follow hang.
QString TNoteParagraphs::ProseParagraphStart(const QString& first, int leading, int i) {
  FinishParagraph();
  ++paragraphs_;
  if (paragraphs_ > 1 && first.startsWith(QLatin1Char('{'))) {
    braces_ = true;
    extra_ = static_cast<int>(first.size()) + 1;
  }
  QString prefix = paragraphs_ > 1 ? ParagraphBreak() : QString();
  int indent = leading;
  int spaces = 0;
  const int type = extra_ < 1 ? NoteFormatType(lines_, i, extra_, indent, spaces) : 2;
  switch (type) {
    case 0:
      prefix += Ctl("fi0 ") + Ctl("li") + QString::number(indent * kTwipsPerBlank);
      break;
    case 1:
      prefix += Ctl("fi0 ") + Ctl("li") + QString::number(indent * kTwipsPerBlank) + QLatin1Char(' ') +
                QString(spaces, QLatin1Char(' '));
      break;
    default:
      prefix += Ctl("li") + QString::number((indent + extra_) * kTwipsPerBlank) + QLatin1Char(' ') +
                Ctl("fi") + QString::number(-extra_ * kTwipsPerBlank);
      break;
  }
  if (!prefix.endsWith(QLatin1Char(' '))) prefix += QLatin1Char(' ');
  pending_ = false;
  linesInParagraph_ = 0;
  return prefix;
}

void ConvertLines(QStringList& lines, TLineVerseLists* verseLists, bool wordWrap, uint8_t noteType,
                  TNotePtr notePtr, int32_t noteNumber) {
  PrepareLines(lines, verseLists, wordWrap, NoteName(noteType, notePtr, noteNumber));
  std::unique_ptr<ScopedProgressLevel> progress;
  if (lines.size() > 1000) progress = std::make_unique<ScopedProgressLevel>(kProgressNoteConversion);
  TNoteParagraphs paragraphs(lines, verseLists, wordWrap, noteType, notePtr);
  for (int i = 0; i < lines.size(); ++i) {
    if (progress && (i + 1) % 1000 == 0)
      ProgressFormStatus(QString::number(i) + QLatin1Char('/') + QString::number(lines.size()));
    paragraphs.TakeLine(i);
  }
  lines = paragraphs.Finish();
}

}  // namespace
