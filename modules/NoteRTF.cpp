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

void NoteFmtParagraph(QString& paragraph, QStringList& output) {
  TVerseListArray none = EmptyVerseList();
  NoteFmtParagraph(paragraph, output, none, nullptr);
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

void ConvertLines(QStringList& lines, TLineVerseLists* verseLists, bool wordWrap, uint8_t noteType,
                  TNotePtr notePtr, int32_t noteNumber) {
  const QString noteName = NoteName(noteType, notePtr, noteNumber);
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
  // Without word wrap the whole note is laid out line by line.
  if (!wordWrap && !lines.isEmpty() && !lines[0].contains(QStringLiteral("\\="))) {
    lines.insert(0, QStringLiteral(" \\="));
    if (verseLists) verseLists->insert(verseLists->begin(), EmptyVerseList());
  }

  std::unique_ptr<ScopedProgressLevel> progress;
  if (lines.size() > 1000) progress = std::make_unique<ScopedProgressLevel>(kProgressNoteConversion);

  QStringList output;
  QString paragraph;
  // The verses of the lines taken into the paragraph being built, and those
  // of the finished paragraphs.
  TVerseListArray verses = EmptyVerseList();
  TLineVerseLists outputVerses;
  TLineVerseLists* const outputLists = verseLists ? &outputVerses : nullptr;
  const auto finish = [&] { NoteFmtParagraph(paragraph, output, verses, outputLists); };
  const auto take = [&](int i) {
    if (verseLists && static_cast<size_t>(i) < verseLists->size())
      ConcatenateVerseList(verses, (*verseLists)[static_cast<size_t>(i)]);
  };
  TLayout layout = wordWrap ? TLayout::Prose : TLayout::Indented;
  bool pending = true;
  bool fixed = false;
  bool braces = false;
  bool crossReferences = false;
  int indentLevel = 1;
  int extra = 0;
  int paragraphs = 0;
  int linesInParagraph = 0;
  int previousLeading = 0;
  const auto startStretch = [&](bool toFixed) {
    if (toFixed != fixed && MarkupModeSwitch()) MarkupModeSwitch()(toFixed ? 1 : 0, noteType, notePtr);
    if (toFixed)
      SwapSelection(kGreekHebrewNormal, kGreekHebrewFixed);
    else
      SwapSelection(kGreekHebrewFixed, kGreekHebrewNormal);
    fixed = toFixed;
  };

  for (int i = 0; i < lines.size(); ++i) {
    if (progress && (i + 1) % 1000 == 0)
      ProgressFormStatus(QString::number(i) + QLatin1Char('/') + QString::number(lines.size()));
    QString line = lines[i];
    const int leading = LeadingSpaces(line);
    const QString t = Trim(line).section(QLatin1Char(' '), 0, 0);
    const QString breakBefore = i > 0 ? ParagraphBreak() : QString();

    if (t.isEmpty()) {
      finish();
      take(i);
      paragraph = ParagraphBreak();
      indentLevel = 1;
      extra = 0;
      pending = true;
      braces = false;
      continue;
    }
    if (t == QStringLiteral("\\-")) {
      finish();
      take(i);
      indentLevel = 1;
      startStretch(true);
      layout = TLayout::Plain;
      paragraph = breakBefore + QStringLiteral("\\-") + Ctl("fi0") + Ctl("li0 ");
      continue;
    }
    if (t == QStringLiteral("\\+") || t == QStringLiteral("\\=")) {
      finish();
      take(i);
      startStretch(false);
      ++paragraphs;
      if (t == QStringLiteral("\\+")) {
        layout = wordWrap ? TLayout::Prose : TLayout::Plain;
        paragraph = ParagraphBreak() + QStringLiteral("\\+") + Ctl("fi0") + Ctl("li0 ");
      } else {
        indentLevel = 1;
        layout = TLayout::Indented;
        paragraph = breakBefore + QStringLiteral("\\+") + Ctl("fi0") + Ctl("li0 ");
      }
      pending = true;
      continue;
    }
    if (layout == TLayout::Plain) {
      if (line.startsWith(QLatin1Char(' '))) line.remove(0, 1);
      if (i >= 2 || (i == 1 && !wordWrap)) line.prepend(ParagraphBreak());
      paragraph += line;
      take(i);
      ++paragraphs;
      finish();
      continue;
    }
    if (layout == TLayout::Indented) {
      line = Ctl("li") + QString::number((indentLevel + leading) * kTwipsPerBlank + 320) + QLatin1Char(' ') +
             Ctl("fi") + QString::number(-320) + QLatin1Char(' ') + Trim(line);
      if (i >= 2) line.prepend(ParagraphBreak());
      paragraph += line;
      take(i);
      ++paragraphs;
      finish();
      continue;
    }

    // Prose.
    bool start = pending;
    if (pending) extra = 0;
    if (t.startsWith(QStringLiteral("+++"))) {
      line += Ctl("par");
      start = true;
      extra = 0;
    } else if (t.startsWith(QStringLiteral("\\&"))) {
      line.remove(1, 2);
      start = true;
      extra = 0;
    } else if (!braces && NoteHangingIndent(t, lines, i)) {
      start = true;
      extra = static_cast<int>(t.size()) + 1;
    } else if (braces && t.startsWith(QLatin1Char('{'))) {
      start = true;
      extra = static_cast<int>(t.size()) + 1;
    } else if (i > 0 && Trim(lines[i - 1]).isEmpty() && IsBlockQuoteParagraph(lines, i)) {
      start = true;
      extra = 1;
    }
    if (!start && i > 0 && linesInParagraph >= 2 && std::abs(leading - previousLeading) > 2) {
      start = true;
      extra = 0;
    }
    if (t.startsWith(QLatin1Char('#'))) {
      start = true;
      crossReferences = true;
    } else if (crossReferences) {
      start = true;
      crossReferences = false;
    }

    QString prefix;
    if (start) {
      finish();
      ++paragraphs;
      if (paragraphs > 1 && t.startsWith(QLatin1Char('{'))) {
        braces = true;
        extra = static_cast<int>(t.size()) + 1;
      }
      if (paragraphs > 1) prefix = ParagraphBreak();
      int indent = leading;
      int spaces = 0;
      int type = 2;
      if (extra < 1) type = NoteFormatType(lines, i, extra, indent, spaces);
      switch (type) {
        case 0:
          prefix += Ctl("fi0 ") + Ctl("li") + QString::number(indent * kTwipsPerBlank);
          break;
        case 1:
          prefix += Ctl("fi0 ") + Ctl("li") + QString::number(indent * kTwipsPerBlank) + QLatin1Char(' ') +
                    QString(spaces, QLatin1Char(' '));
          break;
        default:
          prefix += Ctl("li") + QString::number((indent + extra) * kTwipsPerBlank) + QLatin1Char(' ') +
                    Ctl("fi") + QString::number(-extra * kTwipsPerBlank);
          break;
      }
      if (!prefix.endsWith(QLatin1Char(' '))) prefix += QLatin1Char(' ');
      pending = false;
      linesInParagraph = 0;
    }
    take(i);
    ++linesInParagraph;
    previousLeading = leading;
    paragraph += prefix + line.mid(1 + leading) + QLatin1Char(' ');
  }

  if (paragraphs > 0) paragraph += ParagraphBreak();
  finish();
  if (fixed) startStretch(false);
  for (QString& entry : output)
    entry.replace(QString(QChar(0x0005)) + QStringLiteral("u0"), QStringLiteral("\\u0"));
  lines = output;
  if (verseLists) {
    outputVerses.resize(static_cast<size_t>(output.size()), EmptyVerseList());
    *verseLists = std::move(outputVerses);
  }
}

}  // namespace
