/*
 * Works on a note's body lines in two ways: predicates classify single lines, and passes rewrite
 * the whole list in place. LeadingSpaces and LastLineOfParagraph are the base; the block quote and
 * list marker tests build on them or beside them, and IsParagraph combines these tests with a kind
 * byte that its caller keeps between calls. The passes edit verse lists in parallel through
 * TAttached. PrepareLines runs tidying, index entries, poetry, cross-references, then tidying
 * again; that second tidying removes the empty line or closing "\+" that the poetry pass leaves at
 * the end.
 */
#include "modules/NoteText.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/IoLib.h"
#include "modules/DictCtl.h"

namespace {

QString FirstToken(const QString& line) {
  return Token(line, 1);
}

bool IsBracedToken(const QString& t) {
  return t.startsWith(QLatin1Char('{')) && t.endsWith(QLatin1Char('}'));
}

bool IsEmptyAtEnd(const QString& line) {
  return TrimRight(line).isEmpty();
}

// Keeps the verse lists attached to the lines (when there are any) in step
// with the lines while a pass removes, inserts or joins them.
class TAttached {
 public:
  // The resize also cuts a vector that is too long, so from here on an index valid for the lines
  // is valid for the lists. That holds only while every insertion and removal goes through this
  // object.
  TAttached(QStringList& lines, TLineVerseLists* verseLists) : lines_(lines), lists_(verseLists) {
    if (lists_) lists_->resize(static_cast<size_t>(lines_.size()), EmptyVerseList());
  }
  void RemoveAt(int i) {
    lines_.removeAt(i);
    if (lists_) lists_->erase(lists_->begin() + i);
  }
  void Insert(int i, const QString& line) {
    lines_.insert(i, line);
    if (lists_) lists_->insert(lists_->begin() + i, EmptyVerseList());
  }
  // Line `from` goes into line `into`: its verses go with it.
  void Join(int into, int from) {
    // Only verses are moved: the caller must already have merged the text. The list has to be read
    // before RemoveAt erases it, and `into` must lie before `from` or the removal shifts it.
    if (lists_)
      ConcatenateVerseList((*lists_)[static_cast<size_t>(into)], (*lists_)[static_cast<size_t>(from)]);
    RemoveAt(from);
  }

 private:
  QStringList& lines_;
  TLineVerseLists* lists_;
};

// Plain ASCII range, because QChar's own digit test also accepts the digits of other scripts.
bool IsAsciiDigit(QChar c) {
  return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
bool IsSmallAscii(QChar c) {
  return c >= QLatin1Char('a') && c <= QLatin1Char('z');
}

// The character at a 0-based index, or U+0000 outside the text.
QChar CharAt(const QString& text, qsizetype i) {
  // Lets FixOrphanFormatCodes look up to three characters past a blank near the end of a text
  // without a range check of its own.
  return i >= 0 && i < text.size() ? text[i] : QChar();
}

}  // namespace

// Counting starts at index 1: a line of three blanks and a word gives 2.
int LeadingSpaces(const QString& line) {
  if (line.size() < 2) return 0;
  int count = 0;
  for (qsizetype i = 1; i < line.size() && line[i] == QLatin1Char(' '); ++i) ++count;
  return count;
}

// A `start` past the end skips the loop and gives the last index, which is then below `start`; an
// empty list gives -1.
int LastLineOfParagraph(const QStringList& lines, int start) {
  for (int j = start; j < lines.size(); ++j) {
    if (Trim(lines[j]).isEmpty() || IsDocumentFlowControl(lines[j])) return j > start ? j - 1 : start;
  }
  return static_cast<int>(lines.size()) - 1;
}

bool NoteHangingIndentCheck(const QString& token) {
  if (token == QStringLiteral("\u2022") || token == QStringLiteral("-")) return true;
  static const QStringList kRoman = {"I.",   "II.",   "III.", "IV.", "V.",  "VI.",
                                     "VII.", "VIII.", "IX.",  "X.",  "XI.", "XII."};
  if (kRoman.contains(token)) return true;
  // The bullet, "-" and the Roman numerals are settled above; whatever is left must end like a
  // marker.
  if (!token.endsWith(QLatin1Char(')')) && !token.endsWith(QLatin1Char('.'))) return false;
  // Needed as a case of its own: "(" is neither a digit nor a small letter, so "(a)" would fail
  // the alternating test below.
  if (token.size() == 3 && token[0] == QLatin1Char('(') && IsSmallAscii(token[1]) &&
      token[2] == QLatin1Char(')'))
    return true;
  const QString body = token.left(token.size() - 1);
  if (body.isEmpty()) return false;
  qsizetype i = 0;
  while (i < body.size() && IsAsciiDigit(body[i])) ++i;
  // The limit concerns digits alone: "12." has three characters and passes, while "123a." gets
  // past this line and is accepted by the loop.
  if (i == body.size() && token.size() > 3) return false;  // '123.' is a number, not a marker
  // The rest alternates: small letter, digit, small letter, ...
  for (qsizetype k = i; k < body.size(); ++k) {
    // For "1a2." the body is "1a2" and i is 1: k = 1 wants a letter and finds "a", k = 2 wants a
    // digit and finds "2". "1a23." fails at k = 3, where a letter is due again.
    const bool wantLetter = (k - i) % 2 == 0;
    if (wantLetter ? !IsSmallAscii(body[k]) : !IsAsciiDigit(body[k])) return false;
  }
  return true;
}

bool NoteHangingIndent(const QString& token, const QStringList& lines, int index) {
  (void)lines;
  (void)index;
  // Narrower than the check alone: the bullet and "-" pass there but are turned down here by their
  // last character.
  return (token.endsWith(QLatin1Char(')')) || token.endsWith(QLatin1Char('.'))) &&
         NoteHangingIndentCheck(token);
}

bool IsBlockQuoteParagraph(const QStringList& lines, int index) {
  if (index < 0 || index >= lines.size()) return false;
  if (!FirstToken(lines[index]).startsWith(QChar(0x201C))) return false;
  const int last = LastLineOfParagraph(lines, index);
  int opening = 0;
  int closing = 0;
  for (int j = index; j <= last; ++j) {
    opening += static_cast<int>(lines[j].count(QChar(0x201C)));
    if (opening > 1) return false;
    closing += static_cast<int>(lines[j].count(QChar(0x201D)));
  }
  if (opening != 1 || closing != 1) return false;
  // With exactly one closing mark counted, this also proves that no text follows the quotation
  // within the paragraph.
  if (!TrimRight(lines[last]).endsWith(QChar(0x201D))) return false;
  if (index == 0) return true;
  const QString before = Trim(lines[index - 1]);
  return before.isEmpty() || before == QStringLiteral("\\+");
}

bool IsParagraph(const QStringList& lines, int lineCount, int index, uint8_t& state, uint8_t stateBefore,
                 int rightMargin) {
  const QString& line = lines[index];
  const QString t = FirstToken(line);
  const bool lastLine = index == lines.size() - 1;
  // On the first line of a walk the answer comes mostly from the kind. The final test relies on
  // the order of TParagraphKind: values below pkProse are braces and "\=" blocks, so renumbering
  // the enum changes the result.
  if (lineCount == 1) {
    if (lastLine && state != pkBraces && line.size() < rightMargin) return true;
    if (t == QStringLiteral("\\-")) {
      state = pkFixedBlock;
    } else if (t.startsWith(QStringLiteral("\\&"))) {
      state = pkProse;
      return true;
    } else if (t == QStringLiteral("\\=")) {
      state = pkEqualBlock;
    }
    if (IsBracedToken(t)) state = pkBraces;
    return state < pkProse || state == pkFixedBlock;
  }

  // From the second line on the tests run in order of precedence, and the first match decides;
  // several also set the kind for the calls that follow.
  if (t.size() > 2 && IsBracedToken(t)) {
    state = pkBraces;
    return true;
  }
  if (lines.isEmpty() || IsIndex(lines[0])) return true;
  if (t.startsWith(QLatin1Char('#'))) {
    state = pkCrossReferences;
    return true;
  }
  // The first line without "#" after a run of references closes the run and opens prose.
  if (state == pkCrossReferences) {
    state = pkProse;
    return true;
  }
  // A blank line ends a braced or quotation paragraph, so the kind falls back to prose. Inside
  // "\=" and "\-" blocks the kind stays, and the blank counts as a start only on the last line.
  if (IsEmptyAtEnd(line)) {
    if (state == pkBraces || state == pkQuotation) state = pkProse;
    return lastLine || state == pkProse;
  }
  if (t == QStringLiteral("&&&")) return true;
  if (state != pkEqualBlock && IsBlockQuoteParagraph(lines, index)) {
    state = pkQuotation;
    return true;
  }
  const bool hasPrevious = index > 0;
  const QString previous = hasPrevious ? lines[index - 1] : QString();
  // Only "{}" can still get here, as longer braced tokens returned above. It counts only after an
  // empty line, a "\+" line or another braced paragraph, or at the top of the note.
  if (IsBracedToken(t)) {
    const bool braces = !hasPrevious || IsEmptyAtEnd(previous) || stateBefore == pkBraces ||
                        FirstToken(previous) == QStringLiteral("\\+") || state == pkBraces;
    if (braces) {
      state = pkBraces;
      return true;
    }
  }
  if (t == QStringLiteral("\\-")) {
    state = pkFixedBlock;
    return true;
  }
  if (t == QStringLiteral("\\+") || t.startsWith(QStringLiteral("\\&")) || t == QStringLiteral("\\break") ||
      t == QStringLiteral("++++")) {
    state = pkProse;
    return true;
  }
  if (t == QStringLiteral("\\=")) {
    state = pkEqualBlock;
    return true;
  }
  switch (state) {
    case pkEqualBlock:
    case pkFixedBlock:
      return true;
    case pkProse:
      // The second line starts a paragraph only with a marker ending in ")" or ".". Later lines
      // also do so with a bullet or "-", after an empty line, or when they stand at least three
      // blanks further out: 6 blanks followed by 3 is a start, 6 followed by 4 is not.
      if (lineCount == 2) return NoteHangingIndent(t, lines, index);
      // A missing previous line counts as empty.
      return NoteHangingIndentCheck(t) || previous.isEmpty() ||
             LeadingSpaces(previous) > LeadingSpaces(line) + 2;
    default:
      return false;
  }
}

void FormatDeleteExtraneousBlankLines(QStringList& lines, TLineVerseLists* verseLists) {
  TAttached attached(lines, verseLists);
  const auto last = [&lines] { return static_cast<int>(lines.size()) - 1; };
  // Trimming comes first, so the loop at the start of the text can test for plain emptiness.
  for (QString& line : lines) line = TrimRight(line);
  while (!lines.isEmpty() && Trim(lines.last()).isEmpty()) attached.RemoveAt(last());
  while (!lines.isEmpty() && lines.first().isEmpty()) attached.RemoveAt(0);
  // Checked after the blank lines are gone, so a "\+" with blank lines behind it is found. The
  // emptiness test is repeated because each removal may take the last line.
  if (!lines.isEmpty() && Trim(lines.last()) == QLatin1String("\\+")) attached.RemoveAt(last());
  if (!lines.isEmpty() && Trim(lines.first()) == QLatin1String("\\+")) attached.RemoveAt(0);
}

// L = 2, N = 6 gives 2 with indent 2 and extraIndent 4; L = 6, N = 2 gives 1 with indent 2 and
// spaces 4; L = 3, N = 4 levels to 3 and gives 0. `index` must be a valid line.
int NoteFormatType(const QStringList& lines, int index, int& extraIndent, int& indent, int& spaces) {
  int l = LeadingSpaces(lines[index]);
  int n = index + 1 < lines.size() ? LeadingSpaces(lines[index + 1]) : l;
  if (std::abs(l - n) < 2) l = n = std::min(l, n);
  // A deeply indented first line is taken as a block: L = 12, N = 2 gives 0 with indent 12.
  if (l > 10) n = l;
  extraIndent = 0;
  spaces = 0;
  if (l == n) {
    indent = l;
    return 0;
  }
  if (l < n) {
    indent = l;
    extraIndent = n - l;
    return 2;
  }
  indent = n;
  spaces = l - n;
  return 1;
}

bool FormatDeleteFootNoteIndexEntries(QStringList& lines, const QString& noteName,
                                      TLineVerseLists* verseLists) {
  const auto anyWithoutLead = [&lines] {
    for (const QString& line : lines)
      if (!line.isEmpty() && line[0] != QLatin1Char(' ')) return true;
    return false;
  };
  bool hasEntries = false;
  for (const QString& line : lines)
    if (line.contains(QStringLiteral("&&&"))) hasEntries = true;
  if (!hasEntries) return anyWithoutLead();

  // Created for its resize: it makes the lookup by `i` below valid even when the caller's vector
  // was shorter.
  TAttached attached(lines, verseLists);
  QStringList kept;
  TLineVerseLists keptLists;
  bool inEntry = false;
  QString entryLine;
  for (int i = 0; i < lines.size(); ++i) {
    // Lines are collected in `kept` instead of being removed, so `i` remains the position in the
    // incoming text, which is what the report quotes.
    const QString line = TrimRight(lines[i]);
    const QString t = FirstToken(line);
    if (t == QStringLiteral("&&&")) {
      inEntry = true;
      entryLine = line;
      continue;
    }
    if (inEntry) {
      if (t.isEmpty() || t == QStringLiteral(">>") || IsDocumentFlowControl(line)) {
        inEntry = false;
      } else if (line.startsWith(QStringLiteral("   "))) {
        inEntry = false;
        SignalContinue(QStringLiteral("FormatDeleteFootNoteIndexEntries: Runaway Footnote marker at ") +
                       noteName + QLatin1Char(':') + QString::number(i + 1) +
                       QStringLiteral(" for NoteIndex ") + entryLine);
      } else {
        continue;
      }
    }
    kept.append(line);
    if (verseLists) keptLists.push_back((*verseLists)[static_cast<size_t>(i)]);
  }
  lines = kept;
  if (verseLists) *verseLists = std::move(keptLists);
  return anyWithoutLead();
}

void FormatTemporaryPoetryMode(QStringList& lines, TLineVerseLists* verseLists) {
  for (const QString& line : lines) {
    if (line.contains(QStringLiteral("\\=")) || line.contains(QStringLiteral("\\-")) ||
        line.contains(QStringLiteral("\\page")))
      return;
  }
  TAttached attached(lines, verseLists);
  // Gives a stretch that runs to the end of the text an empty line that can become its "\+".
  attached.Insert(static_cast<int>(lines.size()), QString());
  int i = 0;
  // The bound is read again each round because Insert lengthens the list; it also keeps i + 1 in
  // range.
  while (i <= lines.size() - 3) {
    if (!lines[i].isEmpty() || NoteHangingIndentCheck(FirstToken(lines[i + 1]))) {
      ++i;
      continue;
    }
    int lastEmpty = i;
    for (int j = i + 1; j < lines.size(); ++j) {
      if (Trim(lines[j]).isEmpty()) {
        lastEmpty = j;
      } else if (LeadingSpaces(lines[j]) < 8) {
        if (lastEmpty < j - 2) {
          attached.Insert(j, QString());
          lastEmpty = j;
        }
        break;
      }
    }
    // At least two lines must lie between the two empty lines, so a single deep line is left as it
    // is. The empty lines themselves are overwritten by the codes.
    if (lastEmpty > i + 2) {
      lines[i] = QStringLiteral(" \\=");
      lines[lastEmpty] = QStringLiteral(" \\+");
      i = lastEmpty + 1;
    } else {
      ++i;
    }
  }
}

void FormatCombineCrossReferences(QStringList& lines, TLineVerseLists* verseLists) {
  bool any = false;
  for (const QString& line : lines)
    if (line.contains(QStringLiteral(" #"))) any = true;
  if (!any) return;
  TAttached attached(lines, verseLists);
  const auto hashColumn = [](const QString& line) -> int {  // 1-based, 0 when not a reference line
    for (qsizetype k = 0; k < line.size(); ++k) {
      if (line[k] == QLatin1Char(' ')) continue;
      return line[k] == QLatin1Char('#') ? static_cast<int>(k) + 1 : 0;
    }
    return 0;
  };
  // Going upwards lets a run collapse into its top line: the line just joined is the lower one of
  // the next round, and its column is measured afresh.
  for (int k = static_cast<int>(lines.size()) - 1; k >= 1; --k) {
    const int lower = hashColumn(lines[k]);
    const int upper = hashColumn(lines[k - 1]);
    if (lower == 0 || upper == 0 || lines[k - 1].contains(QLatin1Char('*'))) continue;
    // `upper` is 1-based, so a "#" in column 3 gets 6 blanks and lands in column 9; one further
    // right is not moved. mid(lower) starts just after the lower line's own "#".
    lines[k - 1] = QString(std::max(0, 9 - upper), QLatin1Char(' ')) + lines[k - 1] + QLatin1Char(' ') +
                   lines[k].mid(lower);
    attached.Join(k - 1, k);
  }
}

void FixOrphanFormatCodes(QString& line) {
  if (line.size() < 4) return;
  // Pairs 0 and 1 would eat the blanks that Greek text keeps around brackets.
  static const std::array<std::pair<const char16_t*, const char16_t*>, 21> kPairs = {{
      {u"( ", u"("},
      {u" )", u")"},
      {u" . . . ", u" ... "},
      {u"\",", u",\""},
      {u" (+) ", u" !!(+) "},
      {u" (+ ", u" !!(+ "},
      {u"\\\\ \u2019 ", u"\\\\\u2018"},
      {u"\\@ \u2019 ", u"\\@\u2018"},
      {u"\\@\u2018 ", u"\\@\u2018"},
      {u"=\\\\\\@ ", u"=\\\\\\@"},
      {u" = ", u" !!\u00A0= "},
      {u"=\\@ ", u"=\\@"},
      {u"=\\@\\\\ ", u"=\\@\\\\"},
      {u"(=\\@ ", u"(=\\@"},
      {u"=\\\\ ", u"=\\\\"},
      {u"(=\\@\\\\ ", u"(=\\@\\\\"},
      {u"(\u201D ", u"(\u201C"},
      {u" \\\\\\@- ", u" \\\\\\@-"},
      {u"=\u2018 ", u"=\u2018"},
      {u"\u201C \u2018", u"\u201C\u2018"},
      {u"\u2019 \u201D", u"\u2019\u201D"},
  }};
  QString text = line;
  // The lead blank is parked as U+0001 so that neither the pairs nor the search for orphan codes
  // can consume it.
  if (text[0] == QLatin1Char(' ')) text[0] = QChar(1);
  // Lets pairs that end in a blank match at the end of the line; the blank is chopped off again
  // below.
  text += QLatin1Char(' ');
  const size_t first = text.contains(QStringLiteral("\\~")) ? 2 : 0;
  // Each pair works on the result of those before it, so their order matters: " (+ ) " becomes "
  // (+) " by pair 1 and then " !!(+) " by pair 4.
  for (size_t p = first; p < kPairs.size(); ++p) {
    text.replace(QString::fromUtf16(kPairs[p].first), QString::fromUtf16(kPairs[p].second));
  }
  while (text.endsWith(QLatin1Char(' '))) text.chop(1);
  text.replace(QStringLiteral("# "), QStringLiteral("#"));
  // A format code written after a blank closes up to the word before it; any
  // other backslash is parked as U+0002 so that the search moves on.
  static const QString kCodes = QStringLiteral("!$%&+-;=@\\^_~");
  for (qsizetype at = text.indexOf(QStringLiteral(" \\")); at >= 0;
       at = text.indexOf(QStringLiteral(" \\"))) {
    // "word \+ next" becomes "word\+ next"; several blanks before a code go one per round. A code
    // that ends the text is parked instead, since no blank follows it. Either branch uses up one
    // match, which is what ends the loop.
    if (kCodes.contains(CharAt(text, at + 2)) && CharAt(text, at + 3) == QLatin1Char(' ')) {
      text.remove(at, 1);
    } else {
      text[at + 1] = QChar(2);
    }
  }
  text.replace(QChar(2), QLatin1Char('\\'));
  if (text.startsWith(QChar(1))) text[0] = QLatin1Char(' ');
  line = text;
}
