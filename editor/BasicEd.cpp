/*
 * Implements the text operations of a note editor as functions that change a caller's list of
 * lines in place. Most of those that edit at a caret turn a character offset into a row and column
 * with MapSelStart2ColumnRow, change the affected lines, and hand back the new caret as an offset.
 * Searching and the lookups around the caret work instead on one string joined with CR LF, so
 * their offsets mean the same as those of the line functions. TCheckPoints alone carries state
 * from call to call; the caller saves a text there with Do and gets it back from Undo.
 */
#include "editor/BasicEd.h"

#include <algorithm>

#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/QelTypes.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "core/WinSys.h"
#include "editor/BMParaNo.h"
#include "editor/EditTokenRules.h"
#include "editor/MBCntrl.h"
#include "modules/BibleCtl.h"
#include "modules/GrkHeb.h"

namespace {

// U+FFFF is a Unicode noncharacter, so ordinary text does not contain it. AutoEditFindLine writes
// it and ParseAutoEditLine looks for it, so both must use this constant.
constexpr QChar kFindMark(0xFFFF);
constexpr QChar kEmDash(0x2014);
constexpr QChar kRightQuote(0x2019);

// The nine codes that open and close a stretch of note text.
const QStringList& PairedCodes() {
  // The list is only tested for membership, so its order does not matter. "\_" is recognised when
  // text is read, though no TFormatKind writes it.
  static const QStringList codes = {QStringLiteral("\\\\"), QStringLiteral("\\@"), QStringLiteral("\\%"),
                                    QStringLiteral("\\!"),  QStringLiteral("\\$"), QStringLiteral("\\^"),
                                    QStringLiteral("\\~"),  QStringLiteral("\\;"), QStringLiteral("\\_")};
  return codes;
}

QString WholeText(const QStringList& lines) {
  // The separator must be two characters long, because the row and column mapping counts CR LF
  // between lines.
  return lines.join(QStringLiteral("\r\n"));
}

// Inserts the piece at the offset's place in its line.
void InsertAtOffset(QStringList& lines, int32_t offset, const QString& piece) {
  int32_t column = 0, row = 0;
  (void)MapSelStart2ColumnRow(lines, offset, column, row);
  // An empty list gets a line first, so that the reference taken below has a string to refer to.
  if (lines.isEmpty()) lines.append(QString());
  QString& line = lines[row];
  // Columns count from 1 and string positions from 0. The clamp matters because QString::insert
  // past the end would pad the line with blanks.
  line.insert(std::clamp<qsizetype>(column - 1, 0, line.size()), piece);
}

bool HasCapital(const QString& text) {
  return text != ToLower(text);
}

}  // namespace

void InializeStdWS(TWorkSpace& workSpace) {
  // Assigning a fresh value restores the defaults of all fields, which also sets Lines back to
  // null.
  workSpace = TWorkSpace();
  // This has to follow the reset, whose default for the field is -1.
  workSpace.AssociatedBible = DefaultVersion;
}

QString IsNoteConsolidated(const QString& moduleName) {
  if (!BibleCtl) return QString();
  ScopedCatalogueCursor cursor(BibleCtl.get());
  QString result;
  if (BibleCtl->FindModule(moduleName)) {
    const QString folder = BibleCtl->GetModuleNoteControlPath();
    QString name = moduleName;
    if (IsUserCompiledTextModuleName(name)) name.remove(0, 1);
    if (File_Exists(folder + name + QStringLiteral(".dat"))) {
      result = name + QStringLiteral(".dat");
    } else {
      // The leading "_" must already be gone here, or the cut would leave an empty name. For a
      // user-compiled "_Abc_Def" the files tried are "Abc_Def.dat" and then "Abc.dat".
      const qsizetype underscore = name.indexOf(QLatin1Char('_'));
      if (underscore >= 0) name.truncate(underscore);
      if (File_Exists(folder + name + QStringLiteral(".dat"))) result = name + QStringLiteral(".dat");
    }
  }
  return result;
}

// ---- The queue of places ---------------------------------------------------------------

QString AutoEditListPath() {
  return PathCombine(UDPath, QStringLiteral("AutoEdit.Lst"));
}

std::optional<TAutoEditPlace> ParseAutoEditLine(const QString& line) {
  const int32_t note = DigitsValue(Token(line, 1));
  if (note < 0) return std::nullopt;
  TAutoEditPlace place;
  place.noteNumber = note;
  place.line = std::max(DigitsValue(Token(line, 2)), 0);
  // The whole line is searched for the mark before it is removed from the text below; afterwards a
  // find text could not be told from a message.
  place.find = line.contains(kFindMark);
  place.text = Token(line, 3);
  place.text.remove(kFindMark);
  return place;
}

QString AutoEditFindLine(int32_t noteNumber, int32_t line, const QString& findText) {
  return QStringLiteral("%1 %2 \"")
             .arg(noteNumber, 5, 10, QLatin1Char('0'))
             .arg(line, 5, 10, QLatin1Char('0')) +
         kFindMark + findText + QLatin1Char('"');
}

// ---- Placing the caret -------------------------------------------------------------------

int32_t ColumnOutsideFormatCodes(const QString& line, int32_t column) {
  // The target moves two places for each code passed. In "\@ab\@c" column 3 grows to 5 at the
  // first code and to 7 at the second, which is the position after "c". A code standing directly
  // after the last counted character is not passed: column 2 gives 4.
  int32_t result = column;
  int32_t i = 0;
  while (i < result && i < line.size()) {
    if (line[i] == QLatin1Char('\\')) {
      result += 2;
      i += 2;
    } else {
      ++i;
    }
  }
  return result;
}

namespace {

bool IsLetterOrDigit(QChar c) {
  // Letters of any script count, but only ASCII digits. Both texts in
  // RichBoxSelStartToMemoSelStart must go through this one test, or their counts would drift
  // apart.
  return (c.isLetter() && !IsRtfMarker(c.unicode())) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

}  // namespace

bool RemoveHypenAndParagraphMarkers(QStringList& lines) {
  bool changed = false;
  int32_t counter = 0;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    // The call works on the whole list, not just line i. The counter starts at 0, so the first
    // paragraph gets number 1.
    if (lines[i].contains(QLatin1String("$$")) && AddParagraphNumbers(lines, counter, false)) changed = true;
    if (lines[i].contains(QLatin1String("~!~"))) {
      lines[i].replace(QLatin1String("~!~"), QLatin1String("-"));
      changed = true;
    }
  }
  return changed;
}

int32_t RichBoxSelStartToMemoSelStart(const QString& windowText, int32_t position, const QString& source) {
  int32_t wanted = 0;
  // The character at the position is itself counted, hence the inclusive end, limited to the last
  // character of the window text.
  const qsizetype end = std::min<qsizetype>(position, windowText.size() - 1);
  for (qsizetype i = 0; i <= end; ++i) {
    if (IsLetterOrDigit(windowText[i])) ++wanted;
  }
  int32_t seen = 0;
  int32_t last = -1;
  for (qsizetype i = 0; i < source.size(); ++i) {
    if (!IsLetterOrDigit(source[i])) continue;
    last = static_cast<int32_t>(i);
    // With window text "ab c" and position 3, three characters are wanted; in the source "\@ab\@
    // c" the third is the "c" at offset 7. When none is wanted, the first letter or digit already
    // satisfies the test.
    if (++seen >= wanted) return last;
  }
  return std::max(last, 0);
}

QString EditorCaptionStatus(const QStringList& lines, int32_t selStart, int32_t selLength) {
  int32_t column = 0, row = 0;
  (void)MapSelStart2ColumnRow(lines, selStart + selLength, column, row);
  const bool empty = lines.isEmpty() || (lines.size() == 1 && lines[0].isEmpty());
  const int32_t count = static_cast<int32_t>(lines.size());
  // An empty list would make the count zero, so it is caught before the division. The division
  // drops fractions: row 4 of 8 lines gives 5 * 100 / 8 = 62.
  const int32_t percent = empty ? 100 : (row + 1) * 100 / count;
  return QStringLiteral(" <%1,%2,%3/%4,%5 %6%>")
      .arg(selStart)
      .arg(selLength)
      .arg(row + 1)
      .arg(count)
      .arg(column)
      .arg(percent);
}

// ---- Find and replace ------------------------------------------------------------------

bool IsSmartCaseFind(const QString& findText) {
  // The second test asks for a letter that has a capital form. Digits, punctuation and scripts
  // without case fail it and are compared exactly, which finds the same places.
  return !HasCapital(findText) && findText != ToUpper(findText);
}

bool FindNext(const QString& text, const QString& findText, int32_t& offset, bool backward) {
  if (findText.isEmpty()) return false;
  const bool smart = IsSmartCaseFind(findText);
  if (!backward) {
    const int32_t from = std::max(offset, 0);
    if (from > text.size()) return false;
    // Only the searched text is lowered, since a smart-case find text has no capitals to begin
    // with.
    const QString rest = smart ? ToLower(text.mid(from)) : text.mid(from);
    const qsizetype at = rest.indexOf(findText);
    if (at < 0) return false;
    offset = from + static_cast<int32_t>(at);
    return true;
  }
  // An occurrence starting exactly at the offset still counts. Looking for "abc" in "abcabc",
  // offset 3 finds the one at 3, while offset 2 keeps only "abcab" and finds the one at 0. To step
  // back, a caller must therefore pass an offset below the current hit.
  const qsizetype keep = static_cast<qsizetype>(offset) + findText.size();
  if (keep <= 0) return false;
  const QString kept = smart ? ToLower(text.left(keep)) : text.left(keep);
  for (qsizetype start = kept.size() - findText.size(); start >= 0; --start) {
    if (QStringView(kept).mid(start, findText.size()) == findText) {
      offset = static_cast<int32_t>(start);
      return true;
    }
  }
  return false;
}

int32_t CountOccurrences(const QString& text, const QString& findText) {
  int32_t count = 0;
  int32_t offset = 0;
  while (FindNext(text, findText, offset, false)) {
    ++count;
    // Moving on by one character is what counts overlaps: "aa" occurs twice in "aaa". ReplaceAll
    // resumes after the inserted text, so its number can be lower.
    ++offset;
  }
  return count;
}

bool IsFindTextAt(const QString& text, const QString& findText, int32_t offset) {
  if (findText.isEmpty() || offset < 0 || offset + findText.size() > text.size()) return false;
  const QString there = text.mid(offset, findText.size());
  return (IsSmartCaseFind(findText) ? ToLower(there) : there) == findText;
}

int32_t ReplaceAt(QStringList& lines, int32_t offset, const QString& findText, const QString& replacement) {
  int32_t column = 0, row = 0;
  if (!MapSelStart2ColumnRow(lines, offset, column, row)) return offset;
  QString& line = lines[row];
  const qsizetype at = std::clamp<qsizetype>(column - 1, 0, line.size());
  QString inserted = replacement;
  // Replacing "word" by "term" turns "Word" into "Term". A find text with a capital was meant
  // exactly, so its replacement goes in unchanged.
  if (!HasCapital(findText) && at < line.size() && IsUpper(line[at]) && !inserted.isEmpty()) {
    inserted[0] = ToUpper(inserted[0]);
  }
  line.replace(at, findText.size(), inserted);
  return offset + static_cast<int32_t>(inserted.size());
}

int32_t ReplaceAll(QStringList& lines, const QString& findText, const QString& replacement) {
  int32_t count = 0;
  if (findText.contains(QLatin1Char('\r')) || findText.contains(QLatin1Char('\n'))) {
    int32_t offset = 0;
    while (FindNext(WholeText(lines), findText, offset, false)) {
      offset = ReplaceAt(lines, offset, findText, replacement);
      ++count;
    }
    return count;
  }
  // A find text of one line matches within a line: each line is searched on
  // its own, so that a large file is not joined and searched again after
  // every replacement. The same rules as ReplaceAt, hit by hit.
  if (findText.isEmpty()) return 0;
  const bool smart = IsSmartCaseFind(findText);
  const bool raiseFirst = !HasCapital(findText);
  for (QString& line : lines) {
    // The copy that is searched must stay in step with the line. Each replacement is made in both,
    // so a position found in one is valid in the other.
    QString searched = smart ? ToLower(line) : line;
    for (qsizetype at = searched.indexOf(findText); at >= 0; at = searched.indexOf(findText, at)) {
      QString inserted = replacement;
      if (raiseFirst && IsUpper(line[at]) && !inserted.isEmpty()) inserted[0] = ToUpper(inserted[0]);
      line.replace(at, findText.size(), inserted);
      searched.replace(at, findText.size(), smart ? ToLower(inserted) : inserted);
      // Going on behind the inserted text keeps a replacement that contains the find text from
      // being matched again.
      at += inserted.size();
      ++count;
    }
  }
  return count;
}

// ---- Typing ------------------------------------------------------------------------------

QString SmartIndent(const QString& line) {
  // Only blanks count as indent; a tab ends it.
  qsizetype i = 0;
  while (i < line.size() && line[i] == QLatin1Char(' ')) ++i;
  return i == line.size() ? QString() : line.left(i);
}

bool NewLineAfterEnter(QStringList& lines, int32_t enterSelStart, bool insertMode, int32_t& caret) {
  if (lines.isEmpty()) return false;
  int32_t column = 0, row = 0;
  (void)MapSelStart2ColumnRow(lines, enterSelStart, column, row);
  // The indent comes from the line Enter was pressed in, and it is read before that line is cut
  // below.
  const QString indent = SmartIndent(lines[row]);
  const bool last = row == lines.size() - 1;
  if (insertMode) {
    // Lines and caret are left untouched here, so the split already made by the text box stands.
    if (indent.isEmpty()) return false;
    QString newLine;
    if (lines[row].size() < column && last) {
      newLine = indent + QLatin1Char(' ');
    } else {
      // The text box has already moved the split-off text to the next row. With "  ab" over "cd"
      // and the caret after "ab", that row becomes "  cd " and the caret goes to column 3.
      newLine = indent + GetLineInStringList(lines, row + 1) + QLatin1Char(' ');
    }
    QString head = lines[row].left(column - 1);
    while (head.endsWith(QLatin1Char(' '))) head.chop(1);
    lines[row] = head;
    if (last) {
      lines.append(newLine);
    } else {
      // The row is overwritten, not inserted, because it already holds the split-off text that
      // newLine now contains.
      lines[row + 1] = newLine;
    }
  } else if (last) {
    lines.append(indent + QLatin1Char(' '));
  } else {
    QString next = lines[row + 1];
    while (next.endsWith(QLatin1Char(' '))) next.chop(1);
    if (next.isEmpty()) {
      next = indent + QLatin1Char(' ');
    } else {
      qsizetype firstText = 0;
      while (firstText < next.size() && next[firstText] == QLatin1Char(' ')) ++firstText;
      // Padding is needed only when the line is too short to hold the caret column. With an indent
      // of 4, "ab" is filled up to 5 characters, while "ab cdef" keeps its length.
      if (firstText < indent.size() && next.size() < indent.size() + 1) {
        next = next.leftJustified(indent.size() + 1, QLatin1Char(' '));
      }
    }
    if (next != lines[row + 1]) lines[row + 1] = next;
  }
  caret = std::max(MapColumnRow2SelStart(lines, static_cast<int32_t>(indent.size()) + 1, row + 1), 0);
  return true;
}

bool WrapAtMargin(QStringList& lines, int32_t selStart, int32_t margin, int32_t& caret) {
  if (lines.isEmpty() || margin < 1) return false;
  // Mapping the character before the caret makes column equal to the number of characters left of
  // the caret, which is why it can be used directly as a length below.
  int32_t column = 0, row = 0;
  (void)MapSelStart2ColumnRow(lines, std::max(selStart - 1, 0), column, row);
  QString line = lines[row];
  if (line.size() < margin) return false;
  const QString indent = SmartIndent(line);
  QString head = line.left(column);
  while (line.size() > margin && line.endsWith(QLatin1Char(' '))) line.chop(1);
  QString newLine;
  bool carried = false;
  // True when the caret stands at the line's end, after blanks beyond the margin were trimmed.
  // Only then is a word looked for to carry over.
  if (line.size() == column) {
    newLine = indent + QStringLiteral("  ");
    // Searches back from the margin for the nearest blank. With margin 10 and "hello world", it is
    // found at i = 6: "hello " stays and "world" moves down with two blanks after it. If the line
    // has no blank, it stays whole and the new line holds only the indent and two blanks.
    for (int32_t i = std::min<int32_t>(margin, static_cast<int32_t>(line.size())); i >= 1; --i) {
      if (line[i - 1] == QLatin1Char(' ')) {
        newLine = indent + line.mid(i - 1).trimmed() + QStringLiteral("  ");
        head = line.left(i);
        carried = true;
        break;
      }
    }
  } else {
    newLine = indent + line.mid(column);
  }
  lines.insert(row + 1, newLine);
  lines[row] = head;
  int32_t newColumn = static_cast<int32_t>(indent.size()) + 1;
  if (carried) {
    // Puts the caret one blank after the carried word: "world  " has 7 characters, so 6 is raised
    // to 7. When nothing but blanks was carried, the column stays at the indent.
    newColumn = static_cast<int32_t>(newLine.size()) - 1;
    if (newColumn > 1 && newLine[newColumn - 2] != QLatin1Char(' ')) ++newColumn;
  }
  caret = MapColumnRow2SelStart(lines, newColumn, row + 1);
  return true;
}

bool TabStop(QStringList& lines, int32_t selStart, int32_t tabSize, bool backward, bool insertMode,
             int32_t& caret) {
  if (tabSize < 1 || lines.isEmpty()) return false;
  int32_t column = 0, row = 0;
  (void)MapSelStart2ColumnRow(lines, selStart, column, row);
  int32_t c = column - 1;
  c = backward ? std::max(c - tabSize, 0) : c + tabSize;
  // Works from 0 and rounds down to a multiple of the tab size, then returns to counting from 1.
  // With size 8, column 5 goes to 4 + 8 = 12, down to 8, and so to column 9; Shift+Tab from column
  // 9 gives column 1.
  c = (c / tabSize) * tabSize + 1;
  QString line = lines[row];
  // Tabs are removed before the line is measured, so the blanks added below are counted against
  // its final length.
  line.remove(QLatin1Char('\t'));
  bool toLineEnd = false;
  if (line.size() <= c) {
    if (insertMode) {
      // Fills the line to c + 1 characters: a line of 3 with c = 9 gets 7 blanks.
      line += QString(c - line.size() + 1, QLatin1Char(' '));
    } else {
      toLineEnd = true;  // without blanks to add, the caret goes to the line's end
    }
  }
  if (line != lines[row]) lines[row] = line;
  caret = toLineEnd ? MapColumnRow2SelStart(lines, 1, row) + static_cast<int32_t>(line.size())
                    : MapColumnRow2SelStart(lines, c, row);
  return true;
}

// ---- Pasting --------------------------------------------------------------------------

namespace {

bool IsPastedLineBreak(char16_t c) {
  return c == u'\n' || c == u'\r' || c == 0x000B || c == 0x000C || c == 0x0085 || c == 0x2028 || c == 0x2029;
}

bool IsDroppedWhenPasted(char16_t c) {
  return (c < 0x20 && c != u'\t') || c == 0x7F || c == 0xFEFF;
}

}  // namespace

QString TextForPasting(const QString& text) {
  QString result;
  result.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    // Line breaks must be tested first, because LF, CR, vertical tab and form feed are also below
    // 0x20 and would otherwise be dropped.
    if (IsPastedLineBreak(c)) {
      // Skips the LF of a CR LF pair, so that the pair gives one break and not two.
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      result += QLatin1Char('\n');
    } else if (!IsDroppedWhenPasted(c)) {
      result += text[i];
    }
  }
  return result;
}

// ---- Format codes --------------------------------------------------------------------

QString FormatCodeOfKind(TFormatKind kind) {
  static const char* const codes[] = {"\\\\", "\\%", "\\@", "\\!", "\\$", "\\^", "\\~", "\\;"};
  // The kind is the index, so the table must follow the order of TFormatKind. A value beyond the
  // last kind is given the last code.
  return QLatin1String(codes[std::min<int>(kind, fcLatin)]);
}

void FormatCodeStretch(const QString& text, int32_t selStart, int32_t selLength, TFormatKind kind,
                       int32_t& start, int32_t& end) {
  const int32_t size = static_cast<int32_t>(text.size());
  // Neighbours outside the text read as a null character, so the script tests can be asked about
  // the first and last characters.
  const auto at = [&](int32_t i) { return i >= 0 && i < size ? text[i] : QChar(); };
  const auto stops = [&](int32_t i) {
    const QChar ch = text[i];
    if (ch == QLatin1Char(' ') || ch == QLatin1Char('-') || ch == QLatin1Char('\r') ||
        ch == QLatin1Char('\n') || ch == kEmDash) {
      return true;
    }
    switch (kind) {
      case fcHebrew:
        return !IsHebrewCharacter(ch, at(i - 1), at(i + 1));
      // The Greek test takes the following character before the preceding one, the reverse of the
      // Hebrew test.
      case fcGreek:
        return !IsGreekCharacter(ch, at(i + 1), at(i - 1));
      case fcLatin:
        return !IsLatinCharacter(text, i + 1);
      default:
        return false;
    }
  };
  selStart = std::clamp(selStart, 0, size);
  // The forward search begins at the last selected character and the backward one just before the
  // first, so blanks in between do not split the selection. In "one two three" offset 5 with
  // length 0 gives [4, 7), the word "two"; offset 3, on the blank, gives "one".
  const int32_t last = std::clamp(selStart + std::max(selLength, 1) - 1, 0, size);
  end = size;
  for (int32_t i = last; i < size; ++i) {
    if (stops(i)) {
      end = i;
      break;
    }
  }
  start = 0;
  for (int32_t i = selStart - 1; i >= 0; --i) {
    if (stops(i)) {
      start = i + 1;
      break;
    }
  }
  if (kind == fcItalics) {
    // The right quote counts as a letter because it also serves as an apostrophe. A stretch
    // without letters shrinks to nothing, with end equal to start.
    const auto letter = [&](int32_t i) { return IsAlpha(text[i]) || text[i] == kRightQuote; };
    while (end > start && !letter(end - 1)) --end;
    while (start < end && !letter(start)) ++start;
  }
}

int32_t InsertFormatCodes(QStringList& lines, int32_t selStart, int32_t selLength, TFormatKind kind) {
  int32_t start = 0, end = 0;
  FormatCodeStretch(WholeText(lines), selStart, selLength, kind, start, end);
  const QString code = FormatCodeOfKind(kind);
  // The closing code goes in first; inserting at the start would shift the end offset by two.
  InsertAtOffset(lines, end, code);
  InsertAtOffset(lines, start, code);
  return start;
}

// ---- Checkpoints ------------------------------------------------------------------------

void TCheckPoints::Do(const TCheckPoint& point) {
  // Only the text is compared. On a match the two flags of the stored checkpoint keep their old
  // values.
  if (!points_.empty() && points_.back().text == point.text) {
    points_.back().topLine = point.topLine;
    points_.back().selStart = point.selStart;
    points_.back().selLength = point.selLength;
    return;
  }
  // Making room before the push keeps the list from ever exceeding the limit.
  if (points_.size() >= kLimit) points_.erase(points_.begin());
  points_.push_back(point);
}

std::optional<TCheckPoint> TCheckPoints::Undo() {
  if (points_.empty()) return std::nullopt;
  TCheckPoint point = std::move(points_.back());
  points_.pop_back();
  return point;
}

void TCheckPoints::UpdateSelection(int32_t selStart, int32_t selLength) {
  if (points_.empty()) return;
  points_.back().selStart = selStart;
  points_.back().selLength = selLength;
}

// ---- Text under the caret or the pointer ----------------------------------------------------

QString WordAtOffset(const QString& text, int32_t offset) {
  const int32_t size = static_cast<int32_t>(text.size());
  offset = std::clamp(offset, 0, size);
  // The offset lies between two characters and the word grows both ways, so a caret just behind a
  // word still finds it. With no word character on either side the result is empty.
  int32_t start = offset, end = offset;
  while (start > 0 && IsTokenCharacter(text[start - 1])) --start;
  while (end < size && IsTokenCharacter(text[end])) ++end;
  return text.mid(start, end - start);
}

namespace {

struct TCodeAt {
  int32_t position = -1;
  QString code;  // a paired code, or "{"
};

// The codes before the offset, walking the text in code-sized steps so that
// "\\" is one code and not two backslashes.
std::vector<TCodeAt> CodesBefore(const QString& text, int32_t offset) {
  std::vector<TCodeAt> codes;
  const int32_t size = static_cast<int32_t>(text.size());
  // Only a code's first character has to lie before the offset, so an offset between the two
  // characters of a code already counts it.
  for (int32_t i = 0; i < offset && i < size;) {
    if (text[i] == QLatin1Char('\\') && i + 1 < size) {
      const QString code = text.mid(i, 2);
      if (PairedCodes().contains(code)) codes.push_back({i, code});
      // Unknown codes are stepped over as pairs too. In "\\@" the two backslashes form one code
      // and the "@" is plain text, not the end of "\@".
      i += 2;
    } else {
      if (text[i] == QLatin1Char('{')) codes.push_back({i, QStringLiteral("{")});
      ++i;
    }
  }
  return codes;
}

}  // namespace

bool IsTextAtOffsetHighLighted(const QString& text, int32_t offset) {
  const std::vector<TCodeAt> codes = CodesBefore(text, offset);
  for (auto it = codes.rbegin(); it != codes.rend(); ++it) {
    if (it->code == QLatin1String("{")) continue;
    // In "\@ab\@cd" offset 3 has one "\@" before it, so it is inside; offset 7 has two, so it is
    // outside and the braces decide.
    const auto count =
        std::count_if(codes.begin(), codes.end(), [&](const TCodeAt& c) { return c.code == it->code; });
    if (count % 2 == 1) return true;
    break;
  }
  // The nearest brace before the offset decides, so nesting is not counted.
  for (int32_t i = std::min<int32_t>(offset, static_cast<int32_t>(text.size())) - 1; i >= 0; --i) {
    if (text[i] == QLatin1Char('}')) return false;
    if (text[i] == QLatin1Char('{')) return true;
  }
  return false;
}

QString HypertextAtOffset(const QString& text, int32_t offset, bool keepCodes) {
  if (!IsTextAtOffsetHighLighted(text, offset)) return QString();
  const std::vector<TCodeAt> codes = CodesBefore(text, offset);
  if (codes.empty()) return QString();
  // The nearest code before the offset is taken as the opening one.
  const TCodeAt& open = codes.back();
  const bool brace = open.code == QLatin1String("{");
  const int32_t bodyStart = open.position + static_cast<int32_t>(open.code.size());
  int32_t close = -1;
  if (brace) {
    close = static_cast<int32_t>(text.indexOf(QLatin1Char('}'), bodyStart));
  } else {
    for (int32_t i = bodyStart; i + 1 < text.size();) {
      if (text[i] == QLatin1Char('\\')) {
        // Walks in the same two-character steps as CodesBefore, so half of another code cannot
        // pass for the closing one. Other codes inside the stretch are passed over and stay in the
        // result, even without keepCodes.
        if (QStringView(text).mid(i, 2) == open.code) {
          close = i;
          break;
        }
        i += 2;
      } else {
        ++i;
      }
    }
  }
  if (close < 0) return QString();
  const int32_t closeLength = brace ? 1 : 2;
  // For "a{b c}d" at offset 3 the brace opens at 1 and closes at 5, giving "{b c}" with codes and
  // "b c" without.
  QString stretch = keepCodes ? text.mid(open.position, close + closeLength - open.position)
                              : text.mid(bodyStart, close - bodyStart);
  stretch.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  return stretch;
}

bool IsInFormattedText(const QStringList& lines, int32_t row) {
  // Scanning upwards lets the nearest marker win; a row past the end starts at the last line.
  for (int32_t r = std::min<int32_t>(row, static_cast<int32_t>(lines.size()) - 1); r >= 0; --r) {
    // The marker must be a whole token: leading blanks are ignored, but "\-" with text joined to
    // it does not count.
    const QString first = lines[r].trimmed().section(QLatin1Char(' '), 0, 0);
    if (first == QLatin1String("\\-") || first == QLatin1String("\\=")) return false;
    if (first == QLatin1String("\\+")) return true;
  }
  return true;
}
