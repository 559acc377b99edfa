/*
 * The text routines the editor shares with its neighbours: each works on a string or a list of
 * lines, mostly in place. The biggest, Edit_FormFmt, joins the lines of one paragraph into a
 * string, takes them out of the list and has an installed formatter put the wrapped text back at
 * the same index. The formatter and its settings are reached through one shared hook record, which
 * has to be filled before a reflow can do anything. Edit_HyperTextTarget only decides where a link
 * leads and fills a record; opening it is left to the caller.
 */
#include "editor/EditRoutines.h"

#include <QRegularExpression>
#include <algorithm>
#include <limits>
#include <optional>

#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "editor/BMParaNo.h"
#include "editor/EditCheck.h"
#include "modules/BibleCtl.h"
#include "modules/Common.h"
#include "modules/DLLNotes.h"
#include "modules/DLLSrch.h"
#include "modules/DictCtl.h"
#include "modules/NoteCatalogue.h"
#include "modules/NoteText.h"
#include "platform/Seams.h"

namespace {
const QString kMark = QStringLiteral("$$");

// Counts U+0020 only. A line holding just a tab is therefore blank to IsBlank, which trims every
// kind of white space, yet has 0 leading blanks here.
qsizetype LeadingBlanks(const QString& text) {
  qsizetype n = 0;
  while (n < text.size() && text[n] == QLatin1Char(' ')) ++n;
  return n;
}

bool IsBlank(const QString& line) {
  return line.trimmed().isEmpty();
}
}  // namespace

// The leading blanks are cut off first, so the pattern for runs can't reach them: "   a  b " is
// split into three blanks and "a  b ", and comes back as "   a b".
void Edit_DeleteExtraneousSpaces(QString& text) {
  if (IsBlank(text)) return;
  const qsizetype lead = LeadingBlanks(text);
  QString rest = text.mid(lead);
  while (rest.endsWith(QLatin1Char(' '))) rest.chop(1);
  static const QRegularExpression runs(QStringLiteral(" {2,}"));
  rest.replace(runs, QStringLiteral(" "));
  text = text.left(lead) + rest;
}

QString Edit_StrIndent(const QString& text) {
  if (IsBlank(text)) return QString();
  return text.left(LeadingBlanks(text));
}

// The walk runs upwards because each mark is inserted below the current line, so the indexes still
// to be visited don't move. For "A one", "", "B two" it starts at index 1, finds the blank line
// and inserts the mark at 2; index 0 is neither blank nor a flow control line, so the first
// paragraph gets no mark.
void Edit_FormatParagraphNumbers(QStringList& lines, int32_t skipBlankLines) {
  if (lines.isEmpty() || IsModuleContainParagraphNumbers(lines)) return;
  const qsizetype lastLine = lines.size() - 1;
  qsizetype last = lastLine;
  // A text that ends in an indented block is numbered above it.
  for (qsizetype k = lastLine; k >= 1; --k) {
    // The lowest flow control line settles the matter: if it is "\=", the walk starts above it; if
    // it is any other, the end of the text stays the limit.
    if (!IsDocumentFlowControl(lines[k])) continue;
    if (lines[k].trimmed() == QLatin1String("\\=")) last = k;
    break;
  }
  // If the text holds fewer blank lines than wanted before last - 1, `first` stays 0 and the walk
  // goes up to the top. With 2 wanted and blank lines at 1 and 4, it ends at 4.
  qsizetype first = 0;
  if (last >= 2) {
    int32_t blanks = 0;
    const int32_t wanted = std::max(skipBlankLines, 1);
    for (qsizetype k = 0; k <= last - 2; ++k) {
      if (IsBlank(lines[k]) && ++blanks == wanted) {
        first = k;
        break;
      }
    }
  }
  // The line just above the end of the walk is not marked: above a "\="
  // block it would number the block's own line. A text that ends in a
  // line of text is walked from the blank line above that line, so that a
  // last paragraph of one line is numbered as it is when a line break
  // follows it.
  const qsizetype from = (last == lastLine && !IsBlank(lines[lastLine])) ? last - 1 : last - 2;
  // Seen from below, a flow control line other than "\=" comes before the lines it closes. It
  // switches the marking after blank lines off until the "\=" above switches it on again.
  bool inBlock = false;
  for (qsizetype k = from; k >= first; --k) {
    const QString next = k + 1 < lines.size() ? lines[k + 1] : QString();
    const QString nextToken = Token(next, 1);
    const QString line = lines[k];
    if (line.trimmed() == QLatin1String("\\=")) {
      inBlock = false;
    } else if (IsDocumentFlowControl(line)) {
      inBlock = true;
      // A capital or a bold heading ("\\") starts a paragraph; a number
      // already there ("\!") must not get a second one.
      if (!nextToken.isEmpty() && (IsUpper(nextToken[0]) || nextToken.startsWith(QLatin1String("\\\\"))))
        lines.insert(k + 1, kMark);
    } else if (!inBlock && IsBlank(line) && !nextToken.startsWith(QLatin1String("\\!"))) {
      lines.insert(k + 1, kMark);
    }
  }
}

bool Edit_FormLoadTextFile(QStringList& list, const QString& fileName, bool isFile, uint8_t noteType,
                           TNotePtr module, int32_t noteNumber) {
  bool read = false;
  QString abbreviation;
  if (isFile) {
    read = LoadFromFile(list, fileName);
    if (!read) (void)ErrMsgRtn(kErrorInvalidPrintFileName, fileName, false);
  } else {
    read = NoteRead(noteType, module, noteNumber, list);
    if (read) {
      for (QString& line : list) {
        for (QChar& ch : line) {
          // A tab is below 0x20 as well, so tabs in a note also turn into "%"; a text file keeps
          // its tabs here.
          if (ch.unicode() < 0x20 && ch != QLatin1Char('\r') && ch != QLatin1Char('\n'))
            ch = QLatin1Char('%');
        }
      }
      // Only lines equal to this text as a whole are dropped. They go before the blank lines are
      // tidied, since dropping one can bring two blank lines together.
      list.removeAll(QStringLiteral("***Possible Missing Codes"));
      FormatDeleteExtraneousBlankLines(list);
    }
    if (BibleCtl) {
      ScopedCatalogueCursor cursor(BibleCtl.get());
      if (BibleCtl->FindModuleType(noteType, module)) abbreviation = BibleCtl->GetModuleAbr();
    }
  }
  // The dictionary test reads the first line, so the test for an empty list has to stand before
  // it. Both conversions also run after a failed read, on whatever the list then holds; the result
  // tells only about the read. For a file the abbreviation is empty.
  if (!list.isEmpty() && IsDictionary(list.first())) (void)ConvertToExternalDictionary(list, abbreviation);
  (void)ConvertTablesToEditorFormat(list);
  return read;
}

// The codes are matched exactly and in lower case, so "<I>" or a tag with attributes stays as
// written. "a<p>b" first becomes "a", two line feeds and "b", and the split then makes three lines
// of it: "a", "" and "b".
bool ReplaceHtmlCodesWithQELCodes(QStringList& lines) {
  static const std::pair<const char*, const char*> kCodes[] = {
      {"<i>", "\\@"},   {"</i>", "\\@"},   {"<b>", "\\\\"},  {"</b>", "\\\\"}, {"<u>", "\\%"},
      {"</u>", "\\%"},  {"<h3>", "\\$"},   {"</h3>", "\\$"}, {"<grk>", "\\~"}, {"</grk>", "\\~"},
      {"<heb>", "\\^"}, {"</heb>", "\\^"}, {"<p>", "\n\n"},  {"</p>", ""},     {"<br>", "\\break"},
      {"<ul>", "\\="},  {"</ul>", "\\+"},  {"<ol>", "\\="},  {"</ol>", "\\+"},
  };
  bool changed = false;
  QStringList result;
  result.reserve(lines.size());
  for (const QString& line : lines) {
    if (!line.contains(QLatin1Char('<'))) {
      result.append(line);
      continue;
    }
    QString text = line;
    for (const auto& [html, code] : kCodes) text.replace(QLatin1String(html), QLatin1String(code));
    changed = changed || text != line;
    // A paragraph code breaks the line: the editor's text keeps lines apart.
    result.append(text.split(QLatin1Char('\n')));
  }
  lines = result;
  return changed;
}

// Only empty lines are left out of the minimum; a line of blanks counts with its full length.
// Indents of 4 and 6 and a line of two blanks give 2, so the text keeps indents of 2 and 4.
void RemoveSpuriousIndent(QStringList& lines) {
  qsizetype indent = std::numeric_limits<qsizetype>::max();
  for (const QString& line : lines) {
    if (line.isEmpty()) continue;
    indent = std::min(indent, LeadingBlanks(line));
    if (indent == 0) return;
  }
  // The start value is still there only when every line is empty, or there are no lines at all.
  if (indent == std::numeric_limits<qsizetype>::max()) return;
  for (QString& line : lines) line.remove(0, std::min(indent, line.size()));
}

// ---- Paragraph reflow -------------------------------------------------------

namespace {

// Has to stand above reflowSeams, whose entries are built from its members: objects of one file
// are initialized in the order they are written.
TParagraphReflowHooks reflowHooks;
const TSeamDeclaration reflowSeams[] = {
    {"EditRoutines.reflowHooks formatParagraph", reflowHooks.formatParagraph},
    {"EditRoutines.reflowHooks formatLibrary", reflowHooks.formatLibrary},
    {"EditRoutines.reflowHooks isSermon", reflowHooks.isSermon},
    {"EditRoutines.reflowHooks rightMargin", reflowHooks.rightMargin},
    {"EditRoutines.reflowHooks isVerseStart", reflowHooks.isVerseStart},
};

// The continuation indent of a hanging-indent list item: three blanks for
// a Roman numeral, a bracket, a dash or a bullet, else three per character
// of the marker before its "." or ")".
QString HangingPrefix(const QString& marker) {
  // "12." gives (3 - 1) * 3 = 6 blanks. "XIV." gives 3 instead of 9, because what stands before
  // its last character is a Roman numeral.
  const bool narrow = IsRomanNumeral(marker.left(marker.size() - 1)) || marker.startsWith(QLatin1Char('(')) ||
                      marker.startsWith(QLatin1Char('-')) || marker.startsWith(QChar(0x2022));
  return QString(narrow ? 3 : (marker.size() - 1) * 3, QLatin1Char(' '));
}

}  // namespace

TParagraphReflowHooks& ParagraphReflowHooks() {
  return reflowHooks;
}

void Edit_FormFmt(const TWorkSpace& workSpace, QStringList& lines, int32_t startLine, uint8_t paragraphKind,
                  TNotePtr associatedBible, bool fromAutoFormat) {
  // The dictionary check takes a work space, so a copy is pointed at the lines passed in and the
  // caller's own work space keeps its pointer.
  TWorkSpace index = workSpace;
  index.Lines = &lines;
  if (Edit_DictionaryCheck(index)) {
    QString abbreviation = workSpace.FileName;
    int32_t number = 0;
    if (!workSpace.IsFile) {
      const std::optional<TNoteModule> module = FindNoteModule(workSpace.NoteType, workSpace.Module);
      abbreviation = module ? module->abbreviation : QString();
      number = workSpace.NoteNumber;
    }
    (void)SortDictionary(lines, abbreviation, number, true);
    return;
  }
  // Without a formatter the routine must stop before the paragraph's lines are removed below, as
  // only the formatter puts text back. The dictionary sort comes earlier and so doesn't depend on
  // it.
  if (!reflowHooks.formatParagraph) return;
  if (reflowHooks.formatLibrary) (void)reflowHooks.formatLibrary(lines);
  const int32_t margin = reflowHooks.rightMargin ? reflowHooks.rightMargin() : 70;
  const bool sermon = reflowHooks.isSermon && reflowHooks.isSermon(workSpace.NoteType, workSpace.Module);

  QString paragraph;
  QString prefix;
  int n = 0;
  int32_t last = -1;
  int32_t minIndent = std::numeric_limits<int32_t>::max();
  bool blockQuote = false;
  uint8_t kind = paragraphKind;
  for (int32_t i = startLine; i < lines.size(); ++i) {
    ++n;
    const uint8_t before = kind;
    // The paragraph test is called for the start line too, but only a later line can end the
    // paragraph by it.
    if (IsParagraph(lines, n, i, kind, before, margin) && i > startLine) break;
    QString line = lines[i];
    // A blank line counts as -1, below every real indent. Once one is read the minimum stays at
    // -1, so no prefix is shortened after it and the formatter gets an indent of 0, unless a list
    // marker sets the indent below.
    const int32_t indent = IsBlank(line) ? -1 : static_cast<int32_t>(LeadingBlanks(line));
    minIndent = std::min(minIndent, indent);
    // A file holding notes stops at the next note's header, a source file
    // at the next verse: joined to the paragraph above, its line would no
    // longer begin the verse.
    if (workSpace.IsFile && IsNumeric((line + QLatin1Char(' ')).left(5))) break;
    if (workSpace.IsFile && n > 1 && reflowHooks.isVerseStart && reflowHooks.isVerseStart(line)) break;
    bool prefixSet = false;
    if (n == 1) {
      prefix = Edit_StrIndent(line);
      line = line.trimmed();
      if (IsBlockQuoteParagraph(lines, i) && !sermon) {
        blockQuote = true;
        prefix = QStringLiteral("   ");
      }
      line = prefix + line;
      prefixSet = true;
    } else if (n == 2) {
      // The second line settles the prefix for all continuation lines. With a first line indented
      // 4 and a second indented 6, the prefix is 6 blanks, and the cut below leaves 2, as the
      // smallest indent so far is 4.
      if (blockQuote) {
        prefix = QString(5, QLatin1Char(' '));
      } else if (kind == pkBraces) {
        prefix = QString(4, QLatin1Char(' '));
      } else {
        prefix = Edit_StrIndent(line);
      }
      // The blank put in front separates this line from the text before it. The clean-up below
      // keeps it, being a leading blank, and the hyphen branch drops it again.
      line = QLatin1Char(' ') + line.trimmed();
      prefixSet = true;
    } else {
      line = QLatin1Char(' ') + line.trimmed();
    }
    // The indent all the paragraph's lines share is given to the formatter
    // apart; the continuation prefix keeps only what lies beyond it.
    if (prefixSet && minIndent >= 1) prefix.remove(0, minIndent);
    Edit_DeleteExtraneousSpaces(line);
    // "exam-" followed by " ple" gives "example": the hyphen and the joining blank both go. A
    // hyphen right after an em dash is not taken as a word break and stays.
    if (paragraph.endsWith(QLatin1Char('-')) &&
        !(paragraph.size() >= 2 && paragraph[paragraph.size() - 2] == QChar(0x2014))) {
      paragraph.chop(1);
      paragraph += line.mid(1);
    } else {
      paragraph += line;
    }
    last = i;
  }
  // This reads the start line, so it has to come before the lines are removed. For a list item it
  // overrides what the loop gathered: the indent becomes that of the marker's line, the prefix
  // follows the marker, and the text loses its own leading blanks because the formatter gets the
  // indent apart.
  if (startLine >= 0 && startLine < lines.size()) {
    const QString marker = Token(lines[startLine], 1);
    if (NoteHangingIndentCheck(marker)) {
      minIndent = static_cast<int32_t>(LeadingBlanks(lines[startLine]));
      prefix = HangingPrefix(marker);
      paragraph = paragraph.trimmed();
    }
  }
  // An empty last line stays in the list, so the paragraph remains separated from the next one.
  if (last >= 0 && last < lines.size() && lines[last].isEmpty()) --last;
  if (last == -1) return;
  // Removed from the bottom up so that the lower indexes stay valid; `startLine` is then the place
  // where the formatter inserts.
  for (int32_t i = last; i >= startLine; --i) lines.removeAt(i);
  QString error;
  const int32_t indent = minIndent == std::numeric_limits<int32_t>::max() || minIndent < 0 ? 0 : minIndent;
  if (!reflowHooks.formatParagraph(paragraph, prefix, lines, startLine, error, margin, associatedBible,
                                   fromAutoFormat, workSpace.NoteType, workSpace.Module, workSpace.NoteNumber,
                                   indent)) {
    (void)ErrMsgRtn(kErrorUnmatchedFormattingCodes, error, false);
  }
}

// ---- Following a link ---------------------------------------------------------

THyperTextTarget Edit_HyperTextTarget(const QString& text, uint8_t noteType, TNotePtr module,
                                      int32_t noteNumber) {
  THyperTextTarget target;
  target.text = text.trimmed();
  if (!HTPARSE(target.text, target.item, noteType, kDefaultNotePtr, noteNumber)) {
    if (text.contains(QLatin1Char('#'))) {
      (void)ErrMsgRtn(kErrorInvalidVerseReference, Parserr(), false);
      target.action = THyperTextAction::Reported;
    }
    return target;
  }
  const THT& item = target.item;
  switch (item.noteType) {
    case GRK:
    case HEB:
    case TPC:
    case NTS:
      target.action = THyperTextAction::Note;
      // A negative pointer means the link names no module. Written in a Greek module, such a link
      // to a Greek entry uses that module, and one to a Hebrew entry uses module 0.
      target.module = item.modulePtr >= 0 ? item.modulePtr : (item.noteType == noteType ? module : 0);
      break;
    case IMG:
      target.action = THyperTextAction::Nothing;
      break;
    case VSN: {
      // Element 0 holds the count and the verses start at 1. A list of one verse is treated as a
      // single passage. A list that comes out empty, or a single reference without a positive
      // number, leaves the action at NotALink.
      TVerseListArray verses = EmptyVerseList();
      if (item.linkKind == 2) HTCOPY(verses, item);
      if (verses[0] > 1) {
        target.action = THyperTextAction::VerseList;
        target.verses = verses;
        target.verse = noteType == NTS ? noteNumber : 0;
      } else if (verses[0] == 1 || (item.linkKind != 2 && item.noteNumber > 0)) {
        target.action = THyperTextAction::Passage;
        target.verse = verses[0] == 1 ? verses[1] : item.noteNumber;
      }
      break;
    }
    case MMP:
      target.action = THyperTextAction::MultiMedia;
      break;
    case SMP:
      target.action = THyperTextAction::Sound;
      break;
    case WE:
    case DOC:
      target.action = THyperTextAction::Document;
      target.document = item.secondText.isEmpty() ? target.text : item.secondText;
      break;
    default:
      break;
  }
  return target;
}
