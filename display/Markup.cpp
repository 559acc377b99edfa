/*
 * Keeps the reader's styling of Bible verses as one section per module inside the notes of a
 * single module, and turns it into text for display and editing. Writing replaces one section;
 * reading finds it by its header and marks the Strong's numbers, and FormatMarkupText relies on
 * those marks when it strips what the display flags hide. MarkText works on a plain string: it
 * folds codes into single characters, turns shown offsets into positions, inserts codes from the
 * end backwards and unfolds the result. The engine gets in through one static object installed at
 * start.
 */
#include "display/Markup.h"

#include <array>
#include <optional>
#include <vector>

#include "core/EngineSeam.h"
#include "modules/BibleCtl.h"
#include "modules/DLLCalls.h"
#include "modules/DLLNotes.h"
#include "modules/DLLVTxt.h"

namespace {

const QString kHeaderPrefix = QStringLiteral("&*& ");
// Unicode assigns U+FFFF to no character, so in a stored line it can stand before "cf" in place of
// the backslash without being mistaken for verse text.
const QChar kStoredColour(0xFFFF);
const QChar kStrongsMark(0xFF44);
const QString kVariantMark = QStringLiteral(R"(\\II\\)");

// Attribute bits of VrsAttr.
constexpr int32_t kHasStrongs = 1;
constexpr int32_t kHasFootnotes = 8;
constexpr int32_t kHasVariants = 16;

// The annotation codes, in the order that decides prefix matches.
const std::array<QString, 29>& Codes() {
  static const std::array<QString, 29> codes = [] {
    std::array<QString, 29> table;
    // RtfCodeSize takes the first entry that matches, so order counts here. The double backslash
    // stands first, therefore a combined code such as \\\$ is measured as 2 and its remaining \$
    // as another 2, which skips the same four characters. The index is also the style number
    // MarkText receives.
    const char* const styles[kAnnotationStyleCount] = {R"(\\)", R"(\\\$)", R"(\\\!)", R"(\_)",
                                                       R"(\@)", R"(\$)",   R"(\!)",   R"(\%)",
                                                       R"(\~)", R"(\^)",   R"(\;)"};
    for (int i = 0; i < kAnnotationStyleCount; ++i) table[static_cast<size_t>(i)] = QLatin1String(styles[i]);
    // One colour more than the palette: c runs from 1 to 17 and fills entries 11 to 27, the last
    // being the text colour that ends a coloured run. The trailing blank belongs to the code and
    // keeps "\cf1 " from matching the start of "\cf17 ".
    for (int c = 1; c <= kAnnotationColourCount + 1; ++c)
      table[static_cast<size_t>(kAnnotationStyleCount + c - 1)] = QStringLiteral("\\cf%1 ").arg(c);
    table[28] = QStringLiteral(R"(\.)");
    return table;
  }();
  return codes;
}

// The editing form's single characters and the sequences they stand for.
struct TInternalCode {
  const char16_t* external;
  char16_t internal;
};
// Both conversions walk this one table, so a pair added here works in both directions. The
// Strong's openings include the marker U+FF44; text that has not been through
// ConvertMarkupToUnicode keeps its openings unfolded.
constexpr TInternalCode kInternalCodes[] = {
    {u"\\.", 0x18},  {u"{", 0x19},          {u"}", 0x1A},    {u"\\!<\uFF44", 0x1B},
    {u">\\!", 0x1C}, {u"\\!(\uFF44", 0x1D}, {u")\\!", 0x1E}, {u"\\\\II\\\\", 0x1F},
};

bool IsHeader(const QString& line) {
  return line.startsWith(kHeaderPrefix);
}

QString Header(const QString& abbreviation) {
  return kHeaderPrefix + abbreviation;
}

// The abbreviations are compared by CompareModuleAbr and not as raw text, and blanks around the
// one in the stored line are ignored.
bool IsSameHeader(const QString& line, const QString& header) {
  return IsHeader(line) &&
         CompareModuleAbr(line.mid(kHeaderPrefix.size()).trimmed(), header.mid(kHeaderPrefix.size())) == 0;
}

// The abbreviation of a catalogue entry, empty when there is none.
QString ModuleAbbreviation(uint8_t noteType, TNotePtr notePtr) {
  if (!BibleCtl) return QString();
  ScopedCatalogueCursor cursor(BibleCtl.get());
  return BibleCtl->FindModuleType(noteType, notePtr) ? BibleCtl->GetModuleAbr() : QString();
}

// [first, end) of the module's section in a note, first -1 when none.
std::pair<int, int> Section(const QStringList& note, const QString& header) {
  // The section runs from its header up to the next header or the end of the note. With the lines
  // header A, text, header B, text, a search for B gives {2, 4}. When a module has two sections,
  // the first one is used.
  int first = -1;
  for (int i = 0; i < note.size(); ++i) {
    if (IsSameHeader(note[i], header)) {
      first = i;
      break;
    }
  }
  if (first < 0) return {-1, -1};
  int end = first + 1;
  while (end < note.size() && !IsHeader(note[end])) ++end;
  return {first, end};
}

bool ReadNote(TNotePtr store, int32_t verse, QStringList& note) {
  QString stamp;
  note.clear();
  return NoteTextRead(NTS, store, verse, note, stamp);
}

QChar At(const QString& text, int position) {  // 1-based; 0 outside
  return position >= 1 && position <= text.size() ? text[position - 1] : QChar();
}

// Removes the Strong's groups from the end backwards. A group whose
// closing bracket is missing ends with its number: the scan never runs
// past the end of the text, and the words after the number stay.
void RemoveStrongsGroups(QString& text) {
  for (int i = static_cast<int>(text.size()) - 1; i >= 0;) {
    if (text[i] != kStrongsMark) {
      --i;
      continue;
    }
    // Worked example, with # for the marker: in "God <#430> made" the marker is at 5, so open is 4
    // and close is 9. The blank at 3 goes too, seven characters are removed, and "God made"
    // remains. The scan resumes at 2, left of the cut, where the offsets have not moved.
    const int open = i - 1;
    const QChar closing = open >= 0 && text[open] == QLatin1Char('<') ? QLatin1Char('>') : QLatin1Char(')');
    int close = static_cast<int>(text.indexOf(closing, i));
    if (close < 0) {
      close = i;
      while (close + 1 < text.size() && text[close + 1].isDigit()) ++close;
    }
    // The blank that parts the number from its word goes with it; when a style code ends right
    // before the number (a highlight closed after the word), the code keeps its last character
    // and the blank after the number goes instead, or the code would lose its meaning.
    int from = std::max(0, open);
    if (from > 0 && text[from - 1] == QLatin1Char(' '))
      --from;
    else if (close + 1 < text.size() && text[close + 1] == QLatin1Char(' '))
      ++close;
    text.remove(from, close - from + 1);
    i = from - 1;
  }
}

// Works from the end so that a cut never shifts what is still to be scanned. One blank after the
// closing brace goes with the group: "word {note} next" loses seven characters from offset 5 and
// becomes "word next". A closing brace with no opening one before it ends the scan.
void RemoveFootnotes(QString& text) {
  for (int j = static_cast<int>(text.size()) - 2; j >= 0;) {
    if (text[j] != QLatin1Char('}')) {
      --j;
      continue;
    }
    const int open = static_cast<int>(text.lastIndexOf(QLatin1Char('{'), j));
    if (open < 0) break;
    const int length = j - open + 1 + (j + 1 < text.size() && text[j + 1] == QLatin1Char(' ') ? 1 : 0);
    text.remove(open, length);
    j = open - 1;
  }
}

// Keeps the first reading of every group of three variant marks.
void RemoveVariants(QString& text) {
  std::vector<int> marks;
  for (qsizetype at = text.indexOf(kVariantMark); at >= 0;
       at = text.indexOf(kVariantMark, at + kVariantMark.size()))
    marks.push_back(static_cast<int>(at));
  // Groups are taken in threes from the end, which keeps the offsets of earlier marks valid. One
  // or two marks left over at the front form no group and stay in the text.
  for (size_t n = marks.size(); n >= 3; n -= 3) {
    const int first = marks[n - 3];
    const int middle = marks[n - 2];
    const int last = marks[n - 1];
    // The second reading is cut before the first mark, because the other order would shift middle
    // and last. The first mark takes the one character after it along. With M for the mark, "x M
    // one M two My" becomes "x one y".
    text.remove(middle, last + static_cast<int>(kVariantMark.size()) - middle);
    text.remove(first, static_cast<int>(kVariantMark.size()) + 1);
  }
}

// The annotations as the engine asks for them.
class TAnnotations : public TVerseAnnotations {
 public:
  bool IsMarkupOnText(uint8_t noteType, TNotePtr notePtr, int32_t verse, QStringList& lines) override {
    // The leading :: selects the free function. Without it the name would be looked up in this
    // class first and find the method itself.
    return ::IsMarkupOnText(noteType, notePtr, verse, &lines);
  }
  QString FormatMarkupVerseText(uint8_t noteType, TNotePtr notePtr, const QString& text,
                                uint8_t displayFlags) override {
    return ::FormatMarkupVerseText(noteType, notePtr, text, displayFlags);
  }
  QString ConvertAnnotatedTextToExternalRTFFormat(const QString& text) override {
    return ::ConvertAnnotatedTextToExternalRTFFormat(text);
  }
};

}  // namespace

// ---- The store ------------------------------------------------------------------------------

TNotePtr AnnotationsModulePtr() {
  if (!BibleCtl) return -1;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  // An entry of that name with another note type counts as absent, since the result is used as a
  // notes module from here on.
  if (!BibleCtl->FindModule(kAnnotationsModule) || BibleCtl->GetModuleNoteType() != NTS) return -1;
  return BibleCtl->GetModuleNotePtr();
}

bool IsSystemMarkup(uint8_t noteType, TNotePtr notePtr) {
  return noteType == NTS && CompareModuleAbr(ModuleAbbreviation(noteType, notePtr), kAnnotationsModule) == 0;
}

bool IsMarkupOnText(uint8_t noteType, TNotePtr notePtr, int32_t verse, QStringList* lines) {
  if (noteType != VSN) return false;
  const TNotePtr store = AnnotationsModulePtr();
  if (store < 0) return false;
  TEngineSelection* selection = EngineSelection();
  // Declared at function level so that the selection is held until the return, covering both the
  // test below and the read after it. The optional stays empty when the engine has no selection to
  // save.
  std::optional<MdsPtrSaver> saver;
  if (selection != nullptr) saver.emplace(*selection);
  // Verses without any note are turned away here before the section is looked for. On this and the
  // earlier exits *lines is left untouched, so a caller must go by the result and not by the list.
  if (!NoteMTst(NTS, store, verse)) return false;
  QStringList local;
  return ReadAnnotatedText(noteType, notePtr, verse, lines != nullptr ? *lines : local);
}

bool ReadAnnotatedText(uint8_t noteType, TNotePtr notePtr, int32_t verse, QStringList& lines) {
  lines.clear();
  const QString abbreviation = ModuleAbbreviation(noteType, notePtr);
  const TNotePtr store = AnnotationsModulePtr();
  if (abbreviation.isEmpty() || store < 0) return false;
  QStringList note;
  if (!ReadNote(store, verse, note)) return false;
  const auto [first, end] = Section(note, Header(abbreviation));
  if (first < 0) return false;
  lines = note.mid(first + 1, end - first - 1);
  ConvertMarkupToUnicode(lines);
  // A header with nothing under it counts as no annotation.
  return !lines.isEmpty();
}

bool WriteAnnotatedText(uint8_t noteType, TNotePtr notePtr, int32_t verse, const QStringList& text) {
  const QString abbreviation = ModuleAbbreviation(noteType, notePtr);
  const TNotePtr store = AnnotationsModulePtr();
  if (abbreviation.isEmpty() || store < 0) return false;
  QStringList note;
  (void)ReadNote(store, verse, note);
  const QString header = Header(abbreviation);
  // The old section goes first and the new one is appended, so a module never ends up with two.
  // The result of the read above is ignored because a verse being annotated for the first time has
  // no note to read.
  if (const auto [first, end] = Section(note, header); first >= 0)
    note.erase(note.begin() + first, note.begin() + end);
  QString line = text.join(QLatin1Char(' '));
  line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  // The section has to be a single line with its colour codes in the stored spelling. An empty
  // result appends neither header nor text, which is how an annotation is deleted.
  line = ConvertAnnotatedTextToInternalRTFFormat(line.trimmed());
  if (!line.isEmpty()) note << header << line;
  return NoteTextWrite(NTS, store, verse, note, QString(), false, true);
}

// ---- Conversions ----------------------------------------------------------------------------

QString ConvertMarkupToUnicode(const QString& text) {
  QString result = text;
  result.replace(QStringLiteral("~cf"), QString(kStoredColour) + QStringLiteral("cf"));
  result.replace(QStringLiteral(R"(\!<)"), QStringLiteral(R"(\!<)") + kStrongsMark);
  result.replace(QStringLiteral(R"(\!()"), QStringLiteral(R"(\!()") + kStrongsMark);
  // The two replacements above add a marker even where one is already present. Collapsing pairs
  // until none is left makes the conversion repeatable, which matters because ReadAnnotatedText
  // and FormatMarkupText both apply it to the same text.
  const QString doubled = QString(kStrongsMark) + kStrongsMark;
  while (result.contains(doubled)) result.replace(doubled, QString(kStrongsMark));
  return result;
}

void ConvertMarkupToUnicode(QStringList& lines) {
  for (QString& line : lines) line = ConvertMarkupToUnicode(line);
}

QString ConvertAnnotatedTextToExternalRTFFormat(const QString& text) {
  QString result = text;
  return result.replace(QString(kStoredColour) + QStringLiteral("cf"), QStringLiteral(R"(\cf)"));
}

QString ConvertAnnotatedTextToInternalRTFFormat(const QString& text) {
  QString result = text;
  return result.replace(QStringLiteral(R"(\cf)"), QString(kStoredColour) + QStringLiteral("cf"));
}

QString FormatMarkupText(const QString& text, int32_t attributes, uint8_t displayFlags) {
  // Comes first because RemoveStrongsGroups recognises a group only by its marker. The attribute
  // bits and the display flags are separate numberings: footnotes are 8 in the attributes and bit
  // 1 of the flags.
  QString result = ConvertMarkupToUnicode(text);
  if ((attributes & kHasStrongs) && !(displayFlags & dfStrongs)) {
    // The \! codes that wrap a number are dropped before the groups, otherwise an empty pair would
    // stay behind where each number stood.
    result.remove(QStringLiteral(R"(\!)"));
    RemoveStrongsGroups(result);
  }
  if ((attributes & kHasFootnotes) && !(displayFlags & dfFootnotes)) RemoveFootnotes(result);
  if ((attributes & kHasVariants) && !(displayFlags & dfVariants)) RemoveVariants(result);
  // Inserted after the removals, because RemoveFootnotes would take the braces of the mark itself
  // for a footnote. The max keeps the offset at 0 for a text shorter than the two closing
  // characters.
  result.insert(std::max<qsizetype>(0, result.size() - 2), QStringLiteral(" {*}"));
  return result;
}

QString FormatMarkupVerseText(uint8_t noteType, TNotePtr notePtr, const QString& text, uint8_t displayFlags) {
  TEngineSelection* selection = EngineSelection();
  std::optional<MdsPtrSaver> saver;
  if (selection != nullptr) saver.emplace(*selection);
  return FormatMarkupText(text, VrsAttr(noteType, notePtr), displayFlags);
}

// ---- Editing --------------------------------------------------------------------------------

QString AnnotationCode(int index) {
  return index >= 0 && index < static_cast<int>(Codes().size()) ? Codes()[static_cast<size_t>(index)]
                                                                : QString();
}

QString ConvertToInternalFormat(const QString& text) {
  QString result = text;
  for (const TInternalCode& code : kInternalCodes)
    result.replace(QString::fromUtf16(code.external), QString(QChar(code.internal)));
  return result;
}

QString ConvertToExternalFormat(const QString& text) {
  QString result = text;
  for (const TInternalCode& code : kInternalCodes)
    result.replace(QString(QChar(code.internal)), QString::fromUtf16(code.external));
  return result;
}

int RtfCodeSize(const QString& text, int position) {
  const QStringView rest = QStringView(text).mid(position - 1);
  for (const QString& code : Codes()) {
    if (rest.startsWith(code)) return static_cast<int>(code.size());
  }
  return -1;
}

// Walks the text and counts what the reader sees; line breaks, U+0018 and style or colour codes
// count nothing. The result is the 1-based position of the last character counted, or 0 for shown
// = 0. In \\God with shown = 1 the code takes positions 1 and 2, G is counted at 3, and 3 is
// returned.
int GetSelStart(const QString& text, int shown) {
  int position = 1;
  int count = 0;
  while (position <= text.size() && count < shown) {
    const QChar c = At(text, position);
    int size = 0;
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0x18)) {
      ++position;
    } else if (c == QChar(0x1F)) {
      // The variant mark is one character here but shows as the two letters II.
      count += 2;
      ++position;
    } else if (c == QLatin1Char('\\') && (size = RtfCodeSize(text, position)) > 0) {
      position += size;
    } else {
      ++count;
      ++position;
    }
  }
  return position - 1;
}

int GetNextTextCharacter(const QString& text, int position) {
  int p = position + 1;
  while (p <= text.size()) {
    const QChar c = At(text, p);
    int size = 0;
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0x19) || c == QChar(0x1A) ||
        c == QChar(0x1F)) {
      ++p;
    } else if (c == QChar(0x1B) || c == QChar(0x1D)) {
      ++p;
      while (p <= text.size() &&
             (At(text, p).isDigit() || At(text, p) == QChar(0x1C) || At(text, p) == QChar(0x1E)))
        ++p;
    } else if (c == QLatin1Char('\\') && At(text, p + 1) == QLatin1Char('&')) {
      p += 2;
    } else if (c == QLatin1Char('\\') && (size = RtfCodeSize(text, p)) > 0) {
      p += size;
    } else {
      return p;
    }
  }
  return static_cast<int>(text.size()) + 1;
}

// Steps from one text character to the next until it reaches `to` or passes it. A target that
// falls on a code therefore moves forward to the text behind it, at most to length + 1.
int FindTextBeforeInsert(const QString& text, int from, int to) {
  int p = from;
  while (p < to && p <= text.size()) p = GetNextTextCharacter(text, p);
  return p;
}

int AdjustInsertionPoint(const QString& text, int n) {
  int count = 0;
  for (int p = 1; p <= text.size(); ++p) {
    const char16_t c = At(text, p).unicode();
    if (c >= 0xFF40 && c <= 0xFF44) continue;
    // Markers take a place in the string but are not counted: with a marker at position 2 of four
    // characters, n = 3 gives 4. An n beyond the last counted character gives the text's length.
    if (++count == n) return p;
  }
  return static_cast<int>(text.size());
}

bool IsTextBolded(const QString& text, int position) {
  const QStringView head = QStringView(text).left(position);
  // The same code opens and closes a run, so an odd number of them up to the position means that
  // the run is still open.
  return head.count(QStringLiteral(R"(\\)")) % 2 == 1 || head.count(QStringLiteral(R"(\_)")) % 2 == 1;
}

QString MarkText(const QString& external, int selStart, int selLength, int style, int colour) {
  QString text = ConvertToInternalFormat(external);
  // GetSelStart gives the last character before the selection, hence the + 1; for the end it gives
  // the last selected character itself. Both are then moved off any code onto text.
  int start = GetSelStart(text, selStart) + 1;
  int end = GetSelStart(text, selStart + selLength);
  start = FindTextBeforeInsert(text, 0, start);
  end = FindTextBeforeInsert(text, start, end);
  if (At(text, end) == QLatin1Char(' ') && At(text, end + 1) == QLatin1Char(' ')) --end;

  const bool coloured = colour >= 0;
  const QString opening = coloured ? QStringLiteral("\\cf%1 ").arg(colour + 1) : AnnotationCode(style);
  // A style ends with the code that began it. A colour has no such partner and ends by switching
  // to the text colour, entry 27 of the table.
  const QString closing = coloured ? AnnotationCode(kAnnotationStyleCount + kAnnotationColourCount) : opening;

  // The runs of codes inside the selection: (first code, next text).
  std::vector<std::pair<int, int>> runs;
  for (int p = start; p < end;) {
    const int next = GetNextTextCharacter(text, p);
    // A step longer than one character means that codes lie between two text characters. The gap
    // is recorded as its first code and the text after it; a step from 1 to 6 gives (2, 6).
    if (next - p > 1) runs.emplace_back(p + 1, next);
    p = next;
  }
  end = AdjustInsertionPoint(text, end);
  start = AdjustInsertionPoint(text, start);

  text.insert(std::min<qsizetype>(end, text.size()),
              coloured && IsTextBolded(text, end) ? QStringLiteral(R"(\cf18 )") : closing);
  // The style closes before every code inside and opens again after it.
  for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
    // Runs are handled last to first, and within a run the later position first, so the recorded
    // positions stay valid. For "a", a group and "b" marked with \$, the result is \$a\$, the
    // group, \$b\$. A blank just before the codes is left outside the style.
    text.insert(run->second - 1, opening);
    const int before = At(text, run->first - 1) == QLatin1Char(' ') ? run->first - 2 : run->first - 1;
    text.insert(std::max(0, before), closing);
  }
  text.insert(std::max(0, start - 1), opening);

  QString result = ConvertToExternalFormat(text);
  result.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  return result;
}

// ---- The engine's seam ----------------------------------------------------------------------

void InstallAnnotations() {
  // The engine is given the address only, so the object is static and lives until the program
  // ends.
  static TAnnotations annotations;
  InstallVerseAnnotations(&annotations);
}
