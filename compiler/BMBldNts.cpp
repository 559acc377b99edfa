/*
 * Turns the note files of a module into one numbered build text. BuildNotes opens the output and
 * sends each note file through ReadFileName, which gathers the lines GetNoteLine returns into
 * notes; CheckLineAndXrefs checks a finished note and PutNoteLine normalises and writes its lines.
 * Verse notes are then renumbered into verse order and mapped, and the numbering is checked. Note
 * n is record n + 1 until that renumbering. The passes share the state in NotesBuild and the file,
 * line and note position in SystemTools, which the error messages read, so both must be current
 * before a check runs.
 */
#include "compiler/BMBldNts.h"

#include <QFileInfo>
#include <algorithm>
#include <optional>

#include "compiler/BMBldMod.h"
#include "compiler/BMTokens.h"
#include "compiler/SystemTools.h"
#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/EngineSeam.h"
#include "core/IoLib.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "core/VB.h"
#include "core/WinSys.h"
#include "editor/EditCheck.h"
#include "editor/EditTokenRules.h"
#include "modules/BibleCtl.h"
#include "modules/BibleDat.h"
#include "modules/DLLCalls.h"
#include "modules/DLLHT.h"
#include "modules/DLLNotes.h"
#include "modules/DLLVrsn.h"
#include "modules/DictCtl.h"
#include "modules/GrkHeb.h"
#include "modules/NoteText.h"
#include "modules/VersionFormat.h"

namespace VF = VersionFormat;
using BMBldNts::ErrorLog;

namespace {

// ---- Small helpers ------------------------------------------------------------

const QChar kBlank(u' ');

// Anything not classed chOther counts, so the answer follows the character table and not Unicode's
// letter and digit classes.
bool IsLetterOrDigit(QChar ch) {
  return IsCharacterType(ch) != chOther;
}
bool IsOther(QChar ch) {
  return IsCharacterType(ch) == chOther;
}
bool IsDigitChar(QChar ch) {
  return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
}

// The character at a 0-based index, or U+0000 outside the text (which is no
// blank, no letter and no mark).
QChar At(const QString& text, qsizetype i) {
  return i >= 0 && i < text.size() ? text[i] : QChar();
}

// True when, going back from index `from` (included), a letter or digit
// comes before a blank or the start of the line.
bool LetterBeforeBlank(const QString& text, qsizetype from) {
  for (qsizetype i = from; i >= 0 && text[i] != kBlank; --i) {
    if (IsLetterOrDigit(text[i])) return true;
  }
  return false;
}

// Removes only U+0020; a control code or a no-break space at the end stops the trimming and stays.
QString StripTrailingBlanks(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text[end - 1] == kBlank) --end;
  return text.left(end);
}

int32_t HeaderModuleCode() {
  return BuildTarget().header.ModuleCode();
}
uint8_t HeaderByte(int offset) {
  return BuildTarget().header.StdByte(offset);
}

bool IsBibleTextCode(int32_t code) {
  return code == mcBibleText || code == mcNonStdBibleText || code == mcApocryphaText || code == mcKoranText;
}

// Without SystemTools no option bit is set, so the optional checks are all off.
uint8_t Options() {
  return SystemTools ? SystemTools->ModuleOptions : 0;
}

void Log(const QString& text, int level) {
  if (SystemTools) SystemTools->SysLog(text, level);
}

// Calls `visit(word, position)` for each blank-separated word of a text
// without double quotes, in one pass (position counts from 1); stops when
// `visit` returns False.
template <typename Visit>
void ForEachWord(const QString& text, Visit visit) {
  qsizetype from = 0;
  for (;;) {
    // Asks for the first word from the end of the previous one, which keeps the scan linear;
    // asking for word 1, 2, 3 from the start would reread the line each time. Callers first
    // replace double quotes, as the word search is meant for text without them.
    const TTokenSpan span = FindToken(text, 1, TTokenSeparators::Engine, from);
    if (!span.found) return;
    if (!visit(text.mid(span.start, span.length), static_cast<int>(span.start) + 1)) return;
    from = span.start + span.length;
  }
}

}  // namespace

// ---- Builder state ---------------------------------------------------------------

TNotesBuildState& NotesBuild() {
  // One state serves the whole process, so a second build sees the first one's data unless
  // ResetNotesBuild runs in between.
  static TNotesBuildState state;
  return state;
}

// Must run before a build sets its names and note type. The parse answers in parsedLinks depend on
// the note type handed to HTGet, so they may not outlive the run they were made in.
void ResetNotesBuild() {
  TNotesBuildState& s = NotesBuild();
  s.moduleName.clear();
  s.noteSetName.clear();
  s.noteType = ntUndefined;
  s.greekModule = false;
  s.images.clear();
  s.imageLinks.clear();
  s.noteTitle.clear();
  s.orphanCheck = 1;
  s.sawA = s.sawAn = false;
  s.indexNote = false;
  s.orphanTokens.clear();
  s.parsedLinks.clear();
  LettersFrequencyCountListInitialize(*s.letters);
}

// ---- Letter frequency list ---------------------------------------------------------

void LettersFrequencyCountListInitialize(TLetters& letters) {
  letters.count.fill(0);
  for (QString& first : letters.first) first.clear();
}

// Counts UTF-16 units, so a character outside the basic plane counts as its two surrogates. The
// first time a unit is met, its place is kept with the character set off in its line: in "abc" the
// "b" is shown as "<a->b<-c>".
void LettersFrequencyCountListIncrement(TLetters& letters, const QString& line, const QString& location) {
  const QString head = QStringLiteral("\r\n   ") + location + QStringLiteral("\r\n   <");
  for (qsizetype i = 0; i < line.size(); ++i) {
    const char16_t c = line[i].unicode();
    if (letters.count[c] == 0) {
      letters.first[c] = head + line.left(i) + QStringLiteral("->") + line[i] + QStringLiteral("<-") +
                         line.mid(i + 1) + QLatin1Char('>');
    }
    ++letters.count[c];
  }
  // The line break after the line counts as a line of its own.
  for (char16_t c : {u'\r', u'\n'}) {
    if (letters.count[c] == 0) letters.first[c] = head + QStringLiteral("{LF}{CR}>");
    ++letters.count[c];
  }
}

// Gives one line for each unit with a count, in code order. Units above 127 get a second line in
// the font map, which is held back so that it follows the "Fonts.Map" heading. U+00E9, for
// example, is listed as #233 $00E9.
QStringList LettersFrequencyCountListLines(const TLetters& letters) {
  QStringList lines;
  QStringList fontMap;
  for (int c = 0; c < 65536; ++c) {
    if (letters.count[c] <= 0) continue;
    const QChar ch(static_cast<char16_t>(c));
    QString shown;
    if (c >= 32) {
      shown = ch;
    } else if (c == 10) {
      shown = QStringLiteral("{LF}");
    } else if (c == 13) {
      shown = QStringLiteral("{CR}");
    } else {
      shown = QStringLiteral("*");
    }
    const QString hex = QStringLiteral("%1").arg(c, 4, 16, QLatin1Char('0')).toUpper();
    QString line = QLatin1Char('<') + shown + QStringLiteral("> #") + QString::number(c) +
                   QStringLiteral(" $") + hex + QStringLiteral(" Count: ") +
                   QString::number(letters.count[c]) + QLatin1Char(' ') + CharacterTypeToString(ch);
    if (!letters.first[c].isEmpty()) line += QStringLiteral(" First Occurance at ") + letters.first[c];
    lines.append(line);
    if (c > 127) {
      fontMap.append(QString(ch) + QLatin1Char(' ') + QString::number(c) + QLatin1Char(' ') + hex +
                     QStringLiteral(" * XXXX"));
    }
  }
  lines.append(QStringLiteral("Fonts.Map"));
  lines.append(fontMap);
  return lines;
}

// Writes Letters.Lst first, so the list exists whatever the answer is. The result is True when at
// least one capital and no small letter was counted; BuildNotes uses it to stop a text in capitals
// from compiling without the case-sensitive flag.
bool LettersFrequencyCountListDisplay(const QString& folder, const TLetters& letters) {
  (void)SaveToFile(LettersFrequencyCountListLines(letters),
                   PathCombine(folder, QStringLiteral("Letters.Lst")));
  // A text without letters (an empty note set) is in no case at all.
  bool capitals = false;
  for (int c = 32; c < 65536; ++c) {
    if (letters.count[c] == 0) continue;
    if (IsLower(QChar(static_cast<char16_t>(c)))) return false;
    if (IsUpper(QChar(static_cast<char16_t>(c)))) capitals = true;
  }
  return capitals;
}

// ---- Note line normalisation --------------------------------------------------------

void FixGrkHeb(QString& line, bool greek) {
  // Puts a join mark between neighbouring ASCII letters of a Greek or Hebrew run, so that each
  // letter becomes a piece of its own. With | for the join mark, "\~abc\~" becomes "\~a|b|c\~".
  // Markers switch the run on and off in turn, and text outside a run is copied as it is. Bible
  // texts are left alone.
  if (IsBibleTextCode(HeaderModuleCode())) return;
  const QString marker = greek ? QStringLiteral("\\~") : QStringLiteral("\\^");
  if (!line.contains(marker)) return;
  auto isAsciiLetter = [](QChar ch) {
    return (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z')) ||
           (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'));
  };
  QString out;
  out.reserve(line.size() * 2);
  bool inside = false;
  const qsizetype last = line.size() - 1;
  qsizetype i = 0;
  while (i <= last) {
    // A two-character marker cannot begin on the last character, so it is copied without a test.
    if (i == last) {
      out += line[i];
      break;
    }
    if (line.mid(i, 2) == marker) {
      out += marker;
      i += 2;
      if (!inside && i <= last) out += line[i++];  // the run's first letter stays glued
      inside = !inside;
      continue;
    }
    if (inside && isAsciiLetter(line[i]) && i > 0 && isAsciiLetter(line[i - 1])) out += JoinMark();
    out += line[i++];
  }
  line = out;
}

// Each step scans from right to left: an insertion moves only text already visited, so the indexes
// still to come stay valid. Most steps add an invisible join mark, but semicolons and commas get a
// real blank.
void FixAbbreviations(QString& line) {
  QString& t = line;
  const QString join = JoinMark();
  // 1. Inside a word, a letter after ".", "&" or "/" starts a new piece.
  for (qsizetype i = t.size() - 1; i >= 1; --i) {
    const QChar p = t[i - 1];
    // "a.b" is split after the dot because the letter "a" comes before it; ".b" at the start of a
    // word has no such letter and stays whole.
    if ((p == QLatin1Char('&') || p == QLatin1Char('.') || p == QLatin1Char('/')) && IsLetterOrDigit(t[i]) &&
        LetterBeforeBlank(t, i - 2))
      t.insert(i, join);
  }
  // 2. An italic code glued to the end of a word.
  static const QString kAfterItalic = QStringLiteral(" !),.?");
  for (qsizetype i = t.size() - 2; i >= 1; --i) {
    // A code followed by a blank, closing punctuation or the end of the line is taken as the
    // closing one and stays on its word; otherwise it begins a new piece.
    if (t[i] == QLatin1Char('\\') && t[i + 1] == QLatin1Char('@') && IsLetterOrDigit(t[i - 1]) &&
        i + 2 < t.size() && !kAfterItalic.contains(t[i + 2]))
      t.insert(i, join);
  }
  // 3. A semicolon glued to the next word.
  static const QString kAfterSemicolon = QStringLiteral(" \"\u2019)");
  for (qsizetype i = t.size() - 2; i >= 0; --i) {
    if (t[i] == QLatin1Char(';') && !kAfterSemicolon.contains(t[i + 1])) t.insert(i + 1, kBlank);
  }
  // 4. An equals sign stands apart from the words around it.
  for (qsizetype i = t.size() - 1; i >= 0; --i) {
    if (t[i] != QLatin1Char('=')) continue;
    const QChar next = At(t, i + 1);
    // The right side is handled first, since an insertion at i + 1 leaves the equals sign at i.
    // Neighbouring equals signs are not parted, so "a==b" is split only at its two letters.
    if (!next.isNull() && next != kBlank && next != QLatin1Char('=')) t.insert(i + 1, join);
    const QChar before = At(t, i - 1);
    if (!before.isNull() && before != kBlank && before != QLatin1Char('=')) t.insert(i, join);
  }
  // 5. A comma glued to the next word after other punctuation.
  static const QString kAfterComma = QStringLiteral(" \"\u2019");
  for (qsizetype i = t.size() - 2; i >= 1; --i) {
    if (t[i] != QLatin1Char(',')) continue;
    // A comma between two digits belongs to a number such as 1,000 and is not split.
    if (IsDigitChar(t[i - 1]) && IsDigitChar(t[i + 1])) continue;
    // Only a comma after other punctuation gets the blank: "),b" becomes "), b", while "a,b"
    // stays.
    if (!kAfterComma.contains(t[i + 1]) && IsOther(t[i - 1])) t.insert(i + 1, kBlank);
  }
  // 6. Hebrew lexicons: a quote inside a transliterated word ('âb) splits it.
  if (HeaderModuleCode() == mcHebrew) {
    for (qsizetype i = t.size() - 2; i >= 1; --i) {
      if ((t[i] == QChar(0x2018) || t[i] == QChar(0x2019)) && t[i - 1] != kBlank && t[i + 1] != kBlank)
        t.insert(i + 1, join);
    }
  }
}

// Marks the numbers on both sides of a comma, hyphen, full stop or colon with "#" and parts them
// with a join mark. With | for the join mark, " 3:16-18" becomes " #3:|#16-|#18": at the colon the
// 3 and the 16 are marked, and at the hyphen the 16 already has its mark, so only the 18 gets one.
QString FixNumericPunctuation(const QString& line) {
  QString text = line;
  // Takes out "#" signs the text already has in this form, so the pass below meets plain digits:
  // "(#3:#16" is first cut to "(3:16".
  if (text.contains(QStringLiteral("\\!(#"))) {
    text.replace(QStringLiteral("(#"), QStringLiteral("("));
    text.replace(QStringLiteral(":#"), QStringLiteral(":"));
  }
  const QChar mark(1);  // becomes "#" at the end
  static const QString kMarks = QStringLiteral(",-.:");
  static const QString kRoman = QStringLiteral("cilvx");
  QString result;
  result.reserve(text.size() + 16);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    result += c;
    const QChar next = At(text, i + 1);
    if (c == QLatin1Char('#')) {
      // A "#" before a digit and a capital, as in "#1Co", is doubled, so the digit keeps a number
      // mark of its own inside the book name.
      if (IsDigitChar(next) && IsCharacterType(At(text, i + 2)) == chUpper) result += mark;
      continue;
    }
    if (!kMarks.contains(c) || !IsDigitChar(next)) continue;
    const QChar previous = At(text, i - 1);
    if (!IsDigitChar(previous) && !kRoman.contains(previous)) continue;
    // The digits that end at the mark just copied.
    qsizetype runStart = result.size() - 1;
    while (runStart > 0 && IsDigitChar(result[runStart - 1])) --runStart;
    const QChar before = At(result, runStart - 1);
    if (before == kBlank) {
      // After a blank the number already begins a piece, so the mark is enough; glued to something
      // else it needs a join mark too.
      result.insert(runStart, mark);
    } else if (before != mark) {
      result.insert(runStart, JoinMark() + mark);
    }
    result += JoinMark() + mark + next;
    // The digit after the punctuation was copied along with its mark, so the loop must step over
    // it.
    ++i;
  }
  result.replace(mark, QLatin1Char('#'));
  return result;
}

// Acts only where the character stands directly between letters or digits. With `before` the join
// goes in front, so "word(s)" parts before the bracket; otherwise it goes behind, so "a)b" parts
// after it.
void FixPunctuationImbedded(QString& line, QChar ch, bool before) {
  if (!line.contains(ch)) return;
  for (qsizetype i = line.size() - 2; i >= 1; --i) {
    if (line[i] == ch && IsLetterOrDigit(line[i - 1]) && IsLetterOrDigit(line[i + 1]))
      line.insert(before ? i : i + 1, JoinMark());
  }
}

void FixXref(QString& line) {
  // A link's "#" must touch its reference, so a single blank after it is dropped before the links
  // are looked for.
  line.replace(QStringLiteral("# "), QStringLiteral("#"));
  // A verse link glued to the punctuation after a word ("north,\@\\#Ps")
  // begins a piece of its own: in a note build "#" counts as a letter, so
  // the word, its marks and the link would otherwise make one token.
  for (qsizetype i = line.size() - 3; i >= 1; --i) {
    if (line[i] == QLatin1Char('\\') && line[i + 1] == QLatin1Char('\\') && line[i + 2] == QLatin1Char('#') &&
        line[i - 1] != kBlank && line[i - 1] != QLatin1Char('\\') && LetterBeforeBlank(line, i - 1))
      line.insert(i, JoinMark());
  }
}

// A capital for the case splits: the character classes count letters
// without case (Hebrew) as capitals and their points and accents as small
// letters, but a Hebrew word has no change of case to split at.
namespace {
bool IsCaseCapital(QChar ch) {
  return IsCharacterType(ch) == chUpper && !(ch.isLetter() && ch.toLower() == ch && ch.toUpper() == ch);
}
}  // namespace

void FixCase(QString& line) {
  QString& t = line;
  const QString join = JoinMark();
  if (HeaderByte(VF::kCodePage) == 0) t.replace(QStringLiteral(" AE"), QStringLiteral(" \u00C6"));
  // An upper-case letter after a small letter, a digit or "_".
  for (qsizetype i = t.size() - 1; i >= 1; --i) {
    const uint8_t before = IsCharacterType(t[i - 1]);
    // "camelCase" is parted before the "C" because a small letter precedes it. A capital after a
    // capital is left for the third scan.
    if (IsCaseCapital(t[i]) && (before == chLower || before == chNumber || t[i - 1] == QLatin1Char('_')))
      t.insert(i, join);
  }
  // A digit glued to punctuation inside a word.
  for (qsizetype i = t.size() - 1; i >= 1; --i) {
    // A digit after "#" is left alone, or the number marks set by FixNumericPunctuation would be
    // torn from their digits.
    if (!IsDigitChar(t[i]) || !IsOther(t[i - 1]) || t[i - 1] == QLatin1Char('#')) continue;
    // "a-1" is split before the 1, but "-1" is not, as no letter or digit comes before its sign.
    if (LetterBeforeBlank(t, i - 1)) t.insert(i, join);
  }
  // A capital that begins a small-letter word glued to a letter or digit.
  for (qsizetype i = t.size() - 2; i >= 1; --i) {
    // Catches a run of capitals that ends in a normal word: "ABCdef" is parted before the "C",
    // which the first scan leaves because "B" is no small letter.
    if (IsCaseCapital(t[i]) && IsCharacterType(t[i + 1]) == chLower && IsLetterOrDigit(t[i - 1]))
      t.insert(i, join);
  }
}

// Limits a piece to 29 characters by putting a join mark before the 30th. A word of 60 characters
// gets marks before its 30th and 59th, because the count starts again at 1 with the character
// after a mark. Blanks and hyphens reset the count; join marks set earlier do not, so they count
// as characters.
void FixLongToken(QString& line) {
  constexpr int kLongestPiece = 29;
  QString out;
  bool inserted = false;
  int run = 0;
  for (const QChar c : line) {
    if (c == kBlank || c == QLatin1Char('-')) {
      run = 0;
    } else if (++run > kLongestPiece) {
      out += JoinMark();
      inserted = true;
      run = 1;
    }
    out += c;
  }
  if (inserted) line = out;
}

// Codes runs of blanks so that their width survives in text whose words are parted by single
// blanks. A run at the end of the line is not coded, so the caller trims those first.
void FixBlanks(QString& line) {
  QString& t = line;
  // 1. Runs followed by a character: the first (and last) blank stays.
  qsizetype i = 0;
  while (i < t.size()) {
    if (t[i] != kBlank) {
      ++i;
      continue;
    }
    qsizetype end = i;
    while (end < t.size() && t[end] == kBlank) ++end;
    const qsizetype n = end - i;
    if (end < t.size()) {
      if (n == 2) {
        t[i + 1] = QChar(kTwoBlanks);
      } else if (n >= 3) {
        // In a run of four, the second and third blanks become inner-blank codes while the first
        // and last stay plain, so the words on both sides still end at a real blank.
        for (qsizetype k = i + 1; k < end - 1; ++k) t[k] = QChar(kInnerBlank);
      }
    }
    i = end;
  }
  // 2. No more than two inner-blank codes in a row: the text engine shows a
  // run of them best as pairs parted by plain blanks.
  int count = 0;
  for (qsizetype k = 0; k < t.size(); ++k) {
    if (t[k] != QChar(kInnerBlank)) {
      count = 0;
      continue;
    }
    // The third code in a row is where the run is broken. If another code follows, the third turns
    // plain; if a plain blank follows, the second does, since changing the third would leave two
    // plain blanks together.
    if (++count < 3) continue;
    const QChar next = At(t, k + 1);
    if (next == QChar(kInnerBlank)) {
      t[k] = kBlank;
    } else if (next == kBlank) {
      t[k - 1] = kBlank;
    }
    count = 0;
  }
  // Runs with a character after them have been broken up by now, so two plain blanks side by side
  // can only be a run at the end that was not trimmed.
  if (t.contains(QStringLiteral("  ")))
    SignalContinue(QStringLiteral("Formatting Error <") + t + QLatin1Char('>'));
}

// ---- Note text checks -------------------------------------------------------------

namespace {

// The paired format codes in reporting order; the link code "\\" is counted
// as "\*", the form CheckLine turns it into.
struct TFormatCode {
  QChar key;
  const char* shown;
};
constexpr int kFormatCodes = 9;
const std::array<TFormatCode, kFormatCodes> kPairedCodes = {{
    {QLatin1Char('*'), "\\\\"},
    {QLatin1Char('@'), "\\@"},
    {QLatin1Char('%'), "\\%"},
    {QLatin1Char('_'), "\\_"},
    {QLatin1Char('~'), "\\~"},
    {QLatin1Char('^'), "\\^"},
    {QLatin1Char(';'), "\\;"},
    {QLatin1Char('!'), "\\!"},
    {QLatin1Char('$'), "\\$"},
}};

int CodeIndex(QChar key) {
  for (int i = 0; i < kFormatCodes; ++i) {
    if (kPairedCodes[i].key == key) return i;
  }
  return -1;
}

// The verse of a commentary note key in a Bible of T verses whose New
// Testament begins at F: the notes hold the New Testament first.
int32_t CommentaryKeyToVerse(int32_t key, int32_t total, int32_t firstNT) {
  // With 31102 verses and the New Testament at 23146, the Old Testament starts at key 7958. Key 1
  // is verse 23146, key 7957 is verse 31102 and key 7958 is verse 1.
  const int32_t oldTestamentStart = total - firstNT + 2;
  return key < oldTestamentStart ? key + firstNT - 1 : key - oldTestamentStart + 1;
}

// The default Bible's verse count T and first New Testament verse F; the
// standard canon's when no default Bible can be selected.
void DefaultBibleShape(int32_t& total, int32_t& firstNT) {
  // Set before anything can fail, so each early return leaves a usable pair of values.
  total = 31102;
  firstNT = 23146;
  TEngineSelection* selection = EngineSelection();
  if (!selection || !SystemTools) return;
  // Built before SetMdsPtr changes the selection, so it covers the returns below as well.
  MdsPtrSaver saver(*selection);
  if (!selection->SetMdsPtr(VSN, SystemTools->DefaultBible, 0, 0)) return;
  const auto* header = dynamic_cast<const TDBControl*>(selection->CurrentHeader());
  if (!header || header->NumberOfVerses() <= 0) return;
  total = header->NumberOfVerses();
  firstNT = header->StdInt(VF::kFirstNTVerse);
}

// The reference of a verse in the default Bible (its own book
// abbreviations), empty when there is none.
QString DefaultBibleReference(int32_t verse) {
  TEngineSelection* selection = EngineSelection();
  if (!selection || !SystemTools) return QString();
  MdsPtrSaver saver(*selection);
  if (!selection->SetMdsPtr(VSN, SystemTools->DefaultBible, 0, 0)) return QString();
  QString reference;
  Vrs2Ref(verse, 1, reference);
  return reference;
}

// The note number of the record being read as the checks see it: for verse
// notes the Bible verse, for other kinds the note key.
int32_t ContextVerse() {
  if (!SystemTools) return 0;
  // CurrentVerse holds the record number, which is one above the note key.
  if (NotesBuild().noteType != NTS) return SystemTools->CurrentVerse - 1;
  int32_t total = 0;
  int32_t firstNT = 0;
  DefaultBibleShape(total, firstNT);
  return CommentaryKeyToVerse(SystemTools->CurrentVerse - 1, total, firstNT);
}

}  // namespace

void BMBldNts::ErrorLog(const QString& text, int level) {
  if (!SystemTools) return;
  TSystemTools& tools = *SystemTools;
  // Only level 3 counts as an error; lower levels are logged without raising the count.
  if (level == 3) ++tools.ErrorCount;
  const int32_t lineInNote = tools.FileLine - tools.VerseLine;
  const bool verseNotes = NotesBuild().noteType == NTS;
  const int32_t note = verseNotes ? tools.CurrentVerse : tools.CurrentVerse - 1;
  QString line = text + QStringLiteral(" At - File: ") + tools.CurrentFile + QLatin1Char('-') +
                 QString::number(tools.FileLine) + QStringLiteral("; Note: ") + QString::number(note) +
                 QLatin1Char('-') + QString::number(lineInNote);
  const int32_t place = verseNotes ? ContextVerse() : note;
  if (verseNotes) {
    const QString reference = DefaultBibleReference(place);
    if (!reference.isEmpty()) line += QStringLiteral("; ") + reference;
  }
  // The edit list gets the place as numbers and the bare text, while the log line carries the
  // place in words.
  tools.AddEditError(place, lineInNote, text);
  tools.SysLog(line, level);
}

// Checks one paragraph in two stages: each character inside a Greek, Hebrew or Latin run must
// belong to that script, then each format code must occur an even number of times. The first fault
// found is logged with its text and ends the check, so one paragraph gives at most one fault.
bool CheckLine(const QString& paragraph) {
  QString text = Edit_SkipTokens(paragraph);
  // A link code is two backslashes. Left as it is, its second backslash would make the next
  // character look like a format code, as in "\\@"; as "\*" it cannot.
  text.replace(QStringLiteral("\\\\"), QStringLiteral("\\*"));
  text.replace(QStringLiteral("\\~Greek\\~"), QStringLiteral("\\~Greekj\\~"));
  text.replace(QStringLiteral("\\~GREEK\\~"), QStringLiteral("\\~Greekj\\~"));

  std::array<int, kFormatCodes> counts{};
  bool greek = false, hebrew = false, latin = false;
  qsizetype runStart = 0;
  const bool bibleText = IsBibleTextCode(HeaderModuleCode());
  for (qsizetype i = 1; i < text.size(); ++i) {
    const QChar c = text[i];
    if (text[i - 1] == QLatin1Char('\\')) {
      const int code = CodeIndex(c);
      if (code < 0) continue;
      ++counts[code];
      bool* run = c == QLatin1Char('~')   ? &greek
                  : c == QLatin1Char('^') ? &hebrew
                  : c == QLatin1Char(';') ? &latin
                                          : nullptr;
      // The same code opens and closes a run, so each one flips the flag. runStart keeps the place
      // of the latest flip for the text quoted in an error.
      if (run) {
        *run = !*run;
        runStart = i - 1;
      }
      continue;
    }
    QString kind;
    QString code;
    if (greek && !IsGreekCharacter(c, At(text, i + 1), text[i - 1])) {
      kind = QStringLiteral("Greek");
      code = QStringLiteral("\\~");
    } else if (hebrew && !bibleText && !IsHebrewCharacter(c, text[i - 1], At(text, i + 1))) {
      kind = QStringLiteral("Hebrew");
      code = QStringLiteral("\\^");
    } else if (latin && !IsLatinCharacter(paragraph, static_cast<int>(i) + 1)) {
      kind = QStringLiteral("Latin");
    }
    if (kind.isEmpty()) continue;
    // A single character standing alone between two codes of its run passes.
    if (!code.isEmpty() && text.mid(i - 2, 2) == code && text.mid(i + 2, 2) == code) continue;
    ErrorLog(QStringLiteral("~Invalid ") + kind + QStringLiteral(" Character <") + c + QLatin1Char('>'), 3);
    ErrorLog(QStringLiteral("~--->") + text.mid(runStart, i - runStart + 1) + QStringLiteral("<---"), 3);
    return false;
  }
  // A paragraph that is nothing but "\!" counts its code twice, so this lone code is not reported
  // as unmatched.
  if (paragraph.trimmed() == QStringLiteral("\\!")) ++counts[CodeIndex(QLatin1Char('!'))];
  for (int code = 0; code < kFormatCodes; ++code) {
    if (counts[code] % 2 == 0) continue;
    ErrorLog(QStringLiteral("~Unmatched Formatting Codes (") + QString::fromLatin1(kPairedCodes[code].shown) +
                 QLatin1Char(')'),
             3);
    ErrorLog(QStringLiteral("~--->") + text + QStringLiteral("<---"), 3);
    return false;
  }
  return true;
}

// Keeps running brace totals across calls and compares them only at a blank line, so a footnote
// may open on one line and close on a later one. Feed it the lines in order; a skipped line upsets
// the balance.
bool CheckFootNotes(const QString& line) {
  if (!SystemTools) return true;
  SystemTools->OpenBraceCount += static_cast<int32_t>(line.count(QLatin1Char('{')));
  SystemTools->CloseBraceCount += static_cast<int32_t>(line.count(QLatin1Char('}')));
  if (!line.trimmed().isEmpty()) return true;
  if (SystemTools->OpenBraceCount == SystemTools->CloseBraceCount) return true;
  // Both totals start again after an error, or the same missing brace would be reported at each
  // blank line that follows.
  SystemTools->OpenBraceCount = 0;
  SystemTools->CloseBraceCount = 0;
  ErrorLog(QStringLiteral("~Unmatched Footnotes "), 3);
  return false;
}

// Overwrites the address with blanks between its quotes, so the length stays the same and the
// letters of the address are not read as words. Without a closing quote the rest of the text is
// blanked.
QString DeleteWebAddresses(const QString& text) {
  QString out = text;
  for (qsizetype at = out.indexOf(QStringLiteral("\"http://")); at >= 0;
       at = out.indexOf(QStringLiteral("\"http://"), at + 1)) {
    for (qsizetype i = at + 1; i < out.size() && out[i] != QLatin1Char('"'); ++i) out[i] = kBlank;
  }
  return out;
}

// Expects a lower-case word and judges by its spelling: vowels ask for "an" unless the beginning
// is listed as a consonant sound, and "h" asks for it only in listed beginnings. So "hour" and
// "umbrella" are True, "unit" and "euro" are False.
bool WordRequiresAn(const QString& word) {
  if (word.isEmpty()) return false;
  auto beginsWithAny = [&](std::initializer_list<const char*> prefixes) {
    for (const char* prefix : prefixes) {
      if (word.startsWith(QLatin1String(prefix))) return true;
    }
    return false;
  };
  switch (word[0].unicode()) {
    case u'a':
    case u'e':
    case u'i':
    case u'o':
      return !beginsWithAny({"eul", "eunu", "euro", "one", "once"});
    case u'h':
      return beginsWithAny({"heir", "hones", "hono", "hour"});
    case u'u':
      if (word == QLatin1String("u")) return false;
      return !beginsWithAny({"unanim", "unic", "unif", "unil", "unio", "uniu", "unip", "uniq",
                             "unis",   "unit", "univ", "uran", "urim", "urin", "usag", "use",
                             "using",  "usua", "usur", "uten", "util", "uter", "utip", "utop"});
    default:
      return false;
  }
}

void DoAnACheck(const QString& text, int& position, QString& message) {
  position = 0;
  message.clear();
  // Addresses must go before the filter below, which blanks the quotes and colon they are
  // recognised by.
  QString prepared = ToLower(DeleteWebAddresses(text));
  static const QString kKept = QStringLiteral("!)+-.=}");
  for (QChar& c : prepared) {
    const bool keep = IsDigitChar(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || kKept.contains(c);
    // Punctuation not in the kept set ends a word, so "a, hour" is judged like "a hour". Double
    // quotes go here too, as ForEachWord requires.
    if (!keep) c = kBlank;
  }
  prepared = RemoveExcessBlanks(prepared);
  // Glues the marker to the word after it, so that word falls into the "!!" branch below and is
  // not judged.
  prepared.replace(QStringLiteral("!! "), QStringLiteral("!!"));

  bool sawA = false;
  bool sawAn = false;
  ForEachWord(prepared, [&](const QString& word, int at) {
    if (word.contains(QStringLiteral("!!"))) {
      sawA = sawAn = false;
    } else if (word == QLatin1String("a")) {
      sawA = true;
    } else if (word == QLatin1String("an")) {
      sawAn = true;
    } else if (sawA) {
      // In "a hour" the word "hour" is met with sawA set and is reported at position 3. A word
      // that begins with a digit or a mark is not judged, but it still clears the flag.
      if (word[0] >= QLatin1Char('a') && word[0] <= QLatin1Char('z') && WordRequiresAn(word)) {
        message = QStringLiteral("Word <") + word + QStringLiteral("> requires <an> not <a> before it.");
        position = at;
        return false;
      }
      sawA = false;
    } else if (sawAn) {
      if (word[0] >= QLatin1Char('a') && word[0] <= QLatin1Char('z') && !WordRequiresAn(word)) {
        message = QStringLiteral("Word <") + word + QStringLiteral("> requires <a> not <an> before it.");
        position = at;
        return false;
      }
      sawAn = false;
    } else {
      sawA = sawAn = false;
    }
    return true;
  });
  // The flags are still set if the line ended on an article. GetNoteLine clears the stored pair at
  // a new note header.
  NotesBuild().sawA = sawA;
  NotesBuild().sawAn = sawAn;
}

void DoGrammarCheck(const QString& text, int& position, QString& message) {
  position = 0;
  message.clear();
  QString words = text;
  // A one-for-one replacement, so the positions found still fit the original text.
  words.replace(QLatin1Char('"'), QChar(1));
  bool verbSeen = false;
  ForEachWord(words, [&](const QString& word, int at) {
    // Words are compared exactly, so "Is" or "is," does not count as the verb. A form of "to be"
    // must stand directly before "when" or "where", because another word between them clears the
    // flag.
    if (word == QLatin1String("is") || word == QLatin1String("are") || word == QLatin1String("was") ||
        word == QLatin1String("were") || word == QLatin1String("be")) {
      verbSeen = true;
    } else if (verbSeen && (word == QLatin1String("when") || word == QLatin1String("where"))) {
      message = QStringLiteral("Word <") + word + QStringLiteral("> must not follow the verb--to be");
      position = at;
      return false;
    } else {
      verbSeen = false;
    }
    return true;
  });
}

namespace {

// Words the orphan check lets through as they stand.
bool IsAcceptedOrphan(const QString& word) {
  static const QStringList kAccepted = {
      QStringLiteral(">>"),     QStringLiteral("\\!"),    QStringLiteral("@@"),     QStringLiteral("="),
      QStringLiteral("++++"),   QStringLiteral("\u2026"), QStringLiteral("\u00A7"), QStringLiteral("{~"),
      QStringLiteral("\u00B1"), QStringLiteral("+"),      QStringLiteral("*"),      QStringLiteral("/")};
  return kAccepted.contains(word);
}

// Reports words without a letter or digit and words with ".." in them, unless an exception accepts
// them. The marks let through are those that stand alone on purpose, such as flow control codes
// and dashes.
void CheckOrphanTokens(const QString& line) {
  QString words = line;
  words.replace(QLatin1Char('"'), QChar(1));
  const bool variants = HeaderByte(VF::kAlternateFlag) != 0;
  ForEachWord(words, [&](const QString& word, int) {
    if (word.contains(QStringLiteral("\\^|\\^"))) return true;
    if (variants && word == QLatin1String("|")) return true;
    if (GetTokenType(word) != chOther && !word.contains(QStringLiteral(".."))) return true;
    if (IsDocumentFlowControl(word) || IsGoTo(word) || IsAcceptedOrphan(word)) return true;
    if (word.contains(QChar(0x2022)) || IsInvalidTokenMarkerInToken(word)) return true;
    if (word.startsWith(QChar(0x2014)) || word.startsWith(QLatin1Char('-')) ||
        word.startsWith(QLatin1Char('_')))
      return true;
    // Puts the quotes back, so the message and the count show the word as it stands in the note.
    const QString shown = QString(word).replace(QChar(1), QLatin1Char('"'));
    ErrorLog(QStringLiteral("~Orphan Token or Token contains \"..\" <") + shown + QLatin1Char('>'), 3);
    // Counted by word for the summary in FmtStats, where only frequent ones are listed.
    ++NotesBuild().orphanTokens[shown];
    return true;
  });
}

}  // namespace

void NoteEditCheck(const QString& line, bool indexNote) {
  const uint8_t options = Options();
  // IsHeader works on a copy, so the checks below still get the line as it was read.
  QString probe = line;
  if (NotesBuild().orphanCheck == 1 && (options & kOptionOrphanCheck) && !IsHeader(probe))
    CheckOrphanTokens(line);
  int position = 0;
  QString message;
  if (options & kOptionCheckGrammar) {
    DoGrammarCheck(line, position, message);
    if (!message.isEmpty()) ErrorLog(QStringLiteral("~") + message, 3);
  }
  // Index notes skip the comma and article checks; the orphan and grammar checks still apply to
  // them.
  if ((options & kOptionCheckAns) && !indexNote) {
    QString tokens;
    if (Edit_CheckForPeriodsForCommas(line, tokens) >= 0)
      ErrorLog(QStringLiteral("~ Period used where a comma should be <") + tokens + QLatin1Char('>'), 3);
    DoAnACheck(line, position, message);
    if (!message.isEmpty()) ErrorLog(QStringLiteral("~") + message, 3);
  }
}

// ---- Links and images -------------------------------------------------------------------

namespace {

bool ParseLink(const QString& link, THT& item, int32_t verse) {
  // The item is emptied first, so nothing from an earlier link is left in it if parsing stops
  // early.
  item = THT{};
  return HTGet(link, item, NotesBuild().noteType, kDefaultNotePtr, verse);
}

bool HasDigit(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return IsDigitChar(c); });
}

// The links of a paragraph, as CheckXrefs collects them.
void CollectLinks(const QString& paragraph, QStringList& crossRefs, QStringList& imageLinks) {
  const QString code = QStringLiteral("\\\\");
  if (!paragraph.contains(code)) {
    // Without link codes a plain "#" still begins a reference, which runs to the first "*" or "|",
    // or else to the end. A paragraph with "!!" gives none.
    if (paragraph.contains(QLatin1Char('#')) && !paragraph.contains(QStringLiteral("!!"))) {
      QString reference = paragraph.mid(paragraph.indexOf(QLatin1Char('#')));
      for (QChar stop : {QLatin1Char('*'), QLatin1Char('|')}) {
        const qsizetype at = reference.indexOf(stop);
        if (at >= 0) reference.truncate(at);
      }
      crossRefs.append(reference);
    }
    return;
  }
  QString work = paragraph;
  for (;;) {
    const qsizetype start = work.indexOf(code);
    if (start < 0) break;
    const qsizetype end = work.indexOf(code, start + 2);
    // An opening code without a partner ends the search; CheckLine reports unpaired codes.
    if (end < 0) break;
    QString link = work.mid(start, end + 2 - start);
    // The first backslash of each code is overwritten, so the search moves on.
    work[start] = QChar(2);
    work[end] = QChar(2);
    const qsizetype at = link.indexOf(QStringLiteral(" @@ "));
    // Cuts the text after " @@ " and closes the link again: "\\#Gen 1:1 @@ text\\" becomes "\\#Gen
    // 1:1\\".
    if (at >= 0) link = link.left(at).trimmed() + code;
    if (!link.contains(QLatin1Char('#'))) {
      if (link.contains(code + QLatin1Char('"'))) continue;
      const qsizetype quote = link.indexOf(QLatin1Char('"'));
      if (quote >= 0) {
        const QString head = link.left(quote);
        if (!head.contains(QStringLiteral("EXPLORER"), Qt::CaseInsensitive) &&
            !head.contains(QStringLiteral("DOCUMENT"), Qt::CaseInsensitive)) {
          const qsizetype close = link.indexOf(QLatin1Char('"'), quote + 1);
          if (close < 0) continue;
          const QString target = link.mid(quote + 1, close - quote - 1);
          if (!target.contains(QLatin1Char(':'))) continue;
          link = code + QLatin1Char('#') + target + code;
        }
      }
    }
    // Neither a reference nor an image can be told from a link without a digit, so it is left out
    // of both lists.
    if (!HasDigit(link)) continue;
    (link.contains(QLatin1Char('#')) ? crossRefs : imageLinks).append(link);
  }
}

}  // namespace

// Collects the paragraph's links, parses the references that need it and then checks the image
// links. A bad reference does not stop the loop, so each one in the paragraph is reported. The
// image result does not affect the return value.
bool CheckXrefs(const QString& paragraph) {
  TNotesBuildState& state = NotesBuild();
  state.imageLinks.clear();
  QStringList localRefs;
  // The shared list is used when there is one, so it holds the links of the latest paragraph;
  // otherwise a local list takes its place.
  QStringList& crossRefs = SystemTools && SystemTools->CrossRefs ? *SystemTools->CrossRefs : localRefs;
  crossRefs.clear();
  CollectLinks(paragraph, crossRefs, state.imageLinks);

  // Passages are read in the default Bible, from the verse the note is on.
  TEngineSelection* selection = EngineSelection();
  // Held in an optional so that it is built only when there is a selection, and lives until the
  // function returns, past all the parsing.
  std::optional<MdsPtrSaver> saver;
  if (selection && SystemTools) {
    saver.emplace(*selection);
    (void)selection->SetMdsPtr(VSN, SystemTools->DefaultBible, 0, 0);
  }
  const int32_t verse =
      state.noteType == NTS ? ContextVerse() : (SystemTools ? SystemTools->CurrentVerse : 0);
  bool result = true;
  for (const QString& link : crossRefs) {
    if (IsWebSite(link)) continue;
    // A link without "#", or whose first word after it begins with a digit,
    // passes whether or not it parses; only the others are parsed. A link
    // that names its book reads the same from every note, so its answer is
    // kept for the rest of the run.
    const qsizetype hash = link.indexOf(QLatin1Char('#'));
    if (hash < 0) continue;
    const QString word = Token(link.mid(hash + 1), 1);
    if (!word.isEmpty() && IsDigitChar(word[0])) continue;
    const bool namesBook = !word.isEmpty() && IsAlpha(word[0]);
    const auto known = state.parsedLinks.constFind(link);
    bool parses = false;
    if (namesBook && known != state.parsedLinks.constEnd()) {
      parses = *known;
    } else {
      THT item;
      parses = ParseLink(link, item, verse);
      if (namesBook) state.parsedLinks.insert(link, parses);
    }
    if (parses) continue;
    ErrorLog(QStringLiteral("~Invalid Cross Reference "), 3);
    ErrorLog(QStringLiteral("~--->") + link + word + QStringLiteral("<---"), 3);
    result = false;
  }
  (void)CheckImages();
  return result;
}

void AddImage(const QString& fileName) {
  // Takes the five digits after the first letter, so "i00012" is stored as 12. A positive number
  // means that no link to the image has been seen yet.
  NotesBuild().images.push_back(fileName.mid(1, 5).toInt());
}

bool CheckImages() {
  TNotesBuildState& state = NotesBuild();
  bool result = true;
  for (const QString& link : state.imageLinks) {
    THT item;
    if (!ParseLink(link, item, 0) || item.noteType != IMG) continue;
    // A number turned negative marks an image already linked, so both signs must match or a second
    // link to it would be reported as missing.
    auto entry = std::find_if(state.images.begin(), state.images.end(),
                              [&](int32_t n) { return n == item.noteNumber || n == -item.noteNumber; });
    if (entry == state.images.end()) {
      ErrorLog(QStringLiteral("~Missing Image for hyperlink "), 3);
      ErrorLog(QStringLiteral("~->") + link + QStringLiteral("<-"), 2);
      result = false;
    } else if (*entry > 0) {
      *entry = -*entry;
    }
  }
  return result;
}

// Has meaning only after all note files are read, since a later note may still link to an image.
void CheckImagesMissingHyperlinks() {
  for (int32_t n : NotesBuild().images) {
    if (n > 0)
      Log(QStringLiteral("Missing Hyperlink for Image->") + QString::number(n) + QStringLiteral("<-"), 2);
  }
}

void FmtStats() {
  QStringList entries;
  const auto& tokens = NotesBuild().orphanTokens;
  for (auto it = tokens.cbegin(); it != tokens.cend(); ++it) {
    // Words seen ten times or fewer were reported where they occurred and are left out of the
    // summary.
    if (it.value() > 10)
      entries.append(FmtDec(it.value()) + QStringLiteral(" <") + it.key() + QLatin1Char('>'));
  }
  entries.sort();
  for (const QString& entry : entries) Log(QStringLiteral("~Orphan Token Summary: ") + entry, 3);
}

// ---- The build ---------------------------------------------------------------------------

bool IsDemoModule = false;

void InitialBMBldNts() {
  RegisterToolRoutine(kToolBuildNotes, [] {
    const bool built = BuildNotes();
    // Run on its own, not as the first half of Compile or Check Notes.
    if (SystemTools->RunTool == kToolBuildNotes) FinishStagedNotes(built && !SystemTools->CriticalError);
  });
}

namespace {

QString BuildTextPath(const QString& moduleName) {
  // The parts are joined without a separator, so WorkingFolder must end in one.
  return SystemTools->WorkingFolder + moduleName;
}

bool Cancelled() {
  return SystemTools && SystemTools->SysBreak();
}

// The note set's files, the notes control file first (empty when missing),
// then every file of its numbered folders in order.
QStringList NoteSetFiles(const QString& base) {
  QStringList files;
  // The control file keeps slot 0 even when its name is empty, so callers can start at index 1 and
  // still reach the first note file.
  files.append(ReadDir(base + QStringLiteral("00/?03000"), 0, true));
  bool first = true;
  int counter = 0;
  QString name;
  while (GetNextFileName(first, QStringLiteral("*"), name, base, counter)) files.append(name);
  return files;
}

// A note file of images: "i" + five digits, any extension.
bool IsImageNoteFile(const QString& fileName) {
  const QString prefix = QFileInfo(fileName).completeBaseName();
  if (prefix.size() != 6 || (prefix[0] != QLatin1Char('i') && prefix[0] != QLatin1Char('I'))) return false;
  return std::all_of(prefix.begin() + 1, prefix.end(), [](QChar c) { return IsDigitChar(c); });
}

bool WriteLine(const QString& line, TStrngLst* out) {
  // A null list means an earlier failure closed the output, and the write counts as failed.
  return out && PutLine(line, out);
}

// A record's number line as written: the digits, and " " U+001F when a note
// file supplied the record.
struct TRecordText {
  QString suffix;
  QStringList lines;
};

int32_t NumberOf(const QString& numberLine) {
  return numberLine.left(5).toInt();
}

bool IsNumberLine(const QString& line) {
  // Note text begins with a blank, so a digit in the first column is enough to tell a record's
  // number line from its text.
  return !line.isEmpty() && IsDigitChar(line[0]);
}

}  // namespace

bool LoadBuildText(const QString& fileName, QStringList& lines) {
  // The build text is the program's own: no typography or code-page step.
  return LoadFromFileRaw(lines, fileName);
}

// Positions count from 1. Gives the place of the nearest letter or digit on the chosen side, or 0
// when a blank or the end of the line comes first. In "a--b" from position 2, forward gives 4 and
// backward gives 1.
int IsSpecialCharacters(const QString& text, int position, int count, bool backward) {
  if (backward) {
    for (int p = position - 1; p >= 1; --p) {
      const QChar c = text[p - 1];
      if (c == kBlank) return 0;
      if (IsLetterOrDigit(c)) return p;
    }
    return 0;
  }
  for (int p = position + count; p <= text.size(); ++p) {
    const QChar c = text[p - 1];
    if (c == kBlank) return 0;
    if (IsLetterOrDigit(c)) return p;
  }
  return 0;
}

namespace {

// Dashes, apostrophes, ellipses, hyphens and no-break spaces stand between
// join marks, so the words on both sides are tokens of their own but are
// shown glued to the mark.
void SeparateJoiners(QString& line) {
  const QString join = JoinMark();
  // Inserting in front of the word before the mark moves the mark itself;
  // the scan goes on from that word, which lies before everything moved.
  auto separate = [&](int& p) {
    const int after = IsSpecialCharacters(line, p, 1, false);
    const int before = IsSpecialCharacters(line, p, 1, true);
    if (after == 0 || before == 0) return;
    line.insert(after - 1, join);
    line.insert(before, join);
    p = before + 1;
  };
  const QChar dash(0x2014);
  for (int p = static_cast<int>(line.size()); p >= 2; --p) {
    // A dash beside another dash is skipped, so a double dash stays in one piece.
    if (line[p - 1] == dash && Character(line, p - 1) != dash && Character(line, p + 1) != dash) separate(p);
  }
  static const QString kJoiners = QStringLiteral("\u2019\u2026-\u00A0");
  for (int p = static_cast<int>(line.size()); p >= 2; --p) {
    if (kJoiners.contains(line[p - 1])) separate(p);
  }
  for (int p = static_cast<int>(line.size()) - 3; p >= 2; --p) {
    if (line[p - 1] == QChar(0x2026)) separate(p);
  }
  const QString mark = QString(QChar(kJoinMark));
  line.replace(mark + QStringLiteral("  ") + mark, mark);
  // The scans can set two marks side by side, for instance when an ellipsis is visited twice; one
  // mark is enough to part the words.
  line.replace(mark + mark, mark);
  line = StripTrailingBlanks(line);
}

}  // namespace

// Writes one line of a record after running it through the fixes, whose order matters: each works
// on what the ones before it left. `record` is the record the line belongs to, and lastRecord is
// the last number written, which moves on as missing records are filled in. A False return means
// the output could not be written.
bool PutNoteLine(const QString& line, int32_t record, int32_t& lastRecord, TStrngLst* out) {
  TSystemTools& tools = *SystemTools;
  const int32_t moduleCode = HeaderModuleCode();
  if (moduleCode == mcBook && record > lastRecord + 1) {
    if (record - lastRecord - 1 > 1) {
      // Records are one above topic numbers. After record 3, a jump to record 6 leaves out records
      // 4 and 5, which are topics 3 and 4.
      ErrorLog(QStringLiteral("~Empty Book Topics ") + QString::number(lastRecord) + QLatin1Char('-') +
                   QString::number(record - 2),
               2);
    } else {
      ErrorLog(QStringLiteral("~Empty Book Topic ") + QString::number(lastRecord), 2);
    }
  }
  while (lastRecord + 1 < record) {
    // Gives each number that was left out an empty record, so the build text has no gaps. The line
    // for `record` itself is the one being written.
    if (!WriteLine(FmtDec(++lastRecord), out)) return false;
  }
  if (!tools.NoCheck && HeaderByte(VF::kFootnotesFlag)) (void)CheckFootNotes(line);

  QString text = line;
  if (tools.NotesKind) {
    FixGrkHeb(text, true);
    FixGrkHeb(text, false);
  }
  FixAbbreviations(text);
  if (IsBibleTextCode(moduleCode) || NotesBuild().noteType == VSN) text = FixNumericPunctuation(text);
  if (tools.ModuleOptions & kOptionImbeddedBrackets) {
    FixPunctuationImbedded(text, QLatin1Char('('), true);
    FixPunctuationImbedded(text, QLatin1Char(')'), false);
  }
  FixXref(text);
  if (!HeaderByte(VF::kCaseSensitive)) FixCase(text);
  // Comes after the fixes that look at letters and case, so its cuts do not fall between
  // characters those still have to compare.
  FixLongToken(text);
  if (!text.endsWith(QChar(kLongNoteBreak))) text = StripTrailingBlanks(text);
  FixBlanks(text);
  text += kBlank;
  SeparateJoiners(text);
  // Each written line ends in a blank and the end mark, so an empty line becomes a blank and the
  // mark. BuildNotesMap relies on that form to tell blank lines from text.
  return WriteLine(text + kBlank + QChar(kEndOfLine), out);
}

// Reads on until there is a line to hand over. A header comes back as its record number alone,
// other lines come back with a blank in front or empty. At the end of the file the file is closed
// and the result is False.
bool GetNoteLine(QString& line, int32_t& record, int32_t& lineNumber, bool& indexNote, TStrngLst*& file,
                 const QString& fileName) {
  TSystemTools& tools = *SystemTools;
  TNotesBuildState& state = NotesBuild();
  const uint8_t options = tools.ModuleOptions;
  bool dropping = false;  // inside the lines of an index entry marker
  for (;;) {
    if (!GetLine(line, file)) {
      CloseList(file);
      return false;
    }
    // Lines that are dropped count too, because this is the line number shown in error messages.
    ++lineNumber;
    if (line == QLatin1String(" ***Possible Missing Codes")) continue;
    if (IsNoteIndexMarker(line)) {
      dropping = true;
      continue;
    }
    if (dropping) {
      // The text lines under an index entry marker are dropped with it. A blank line, a line
      // starting in the first column or a format line ends the entry and is handled as usual.
      const bool stays =
          Trim(line).isEmpty() || !line.startsWith(kBlank) || Token(line, 1).startsWith(QLatin1Char('\\'));
      if (!stays) continue;
      dropping = false;
    }
    if (state.greekModule) line = FromQelGreekToUnicode(line);
    line.replace(QStringLiteral(" %_ "), QStringLiteral(" !!%_ "));
    line.replace(QStringLiteral(" _ "), QStringLiteral(" !!_ "));
    state.orphanCheck = SetOrphanCheck(state.orphanCheck, line);
    // Before the trimming, so that tabs at the end of a line go as well.
    line.replace(QLatin1Char('\t'), kBlank);
    line = StripTrailingBlanks(line);

    if ((options & kOptionCheckStrict) && Edit_FormCheckHyphens(line)) {
      if (line.contains(QStringLiteral("\u2014\u2014-"))) {
        line.remove(0, 1);
      } else {
        ErrorLog(QStringLiteral("~Noteline contains an odd number of dashs. <") + line + QLatin1Char('>'), 3);
      }
    }

    if (line.isEmpty()) {
      // The first blank line of a run is kept and the rest are dropped. The count goes on and is
      // cleared by the next text line, which is where an excess is reported.
      if (++tools.BlankLineCount > 1) continue;
    } else {
      if (tools.BlankLineCount > 1 && (options & kOptionBlankLines)) {
        ErrorLog(QStringLiteral("~Too Many Blank Lines?? - Excess Deleted - ") + fileName +
                     QStringLiteral(" LineNo: ") + QString::number(lineNumber) + QStringLiteral(" NoteId: ") +
                     QString::number(record - 1) + QStringLiteral(" Before Line <") + line + QLatin1Char('>'),
                 2);
      }
      tools.BlankLineCount = 0;
    }

    FixOrphanFormatCodes(line);
    if (line.contains(QStringLiteral("[]")) || line.contains(QStringLiteral("??")))
      ErrorLog(QStringLiteral("~Unprocessed Note <") + line + QLatin1Char('>'), 2);
    // The checks see the line before FmtMacNotes works on it.
    if (options & (kOptionCheckAns | kOptionOrphanCheck | kOptionCheckGrammar | kOptionCheckStrict))
      NoteEditCheck(line, indexNote);
    line = FmtMacNotes(line);

    if (IsHeader(line)) {
      state.orphanCheck = 1;
      // Note numbers start at 0 and records at 1, so the header of note 12 opens record 13.
      record = line.left(5).toInt() + 1;
      QString title = line.mid(6);
      const qsizetype angle = title.indexOf(QLatin1Char('<'));
      if (angle >= 0) title = title.left(angle);
      title = title.trimmed();
      state.noteTitle = title.isEmpty() ? QString() : QStringLiteral(" (") + title + QLatin1Char(')');
      line = FmtDec(record);
      indexNote = false;
      state.sawA = state.sawAn = false;
      return true;
    }
    if (!line.isEmpty() && !line.startsWith(kBlank)) {
      ErrorLog(QStringLiteral("Invalid Note Header ") + fileName + QLatin1Char(' ') +
                   QString::number(record) + QLatin1Char(' ') + line,
               3);
      tools.CriticalError = true;
      // The added blank keeps ReadFileName from taking a bad header that begins with a digit for a
      // record number.
      line.prepend(kBlank);
      return true;
    }
    // Stays set until the next header, so the rest of the note is treated as an index too.
    if (IsIndex(line)) indexNote = true;
    // Only text lines get here; headers have returned already and are not counted.
    LettersFrequencyCountListIncrement(*state.letters, line,
                                       QStringLiteral("File: ") + fileName + QStringLiteral(" Line: ") +
                                           QString::number(lineNumber) + state.noteTitle);
    if ((options & kOptionCheckStrict) && line.endsWith(QLatin1Char('-'))) {
      const QChar before = Character(line, static_cast<int>(line.size()) - 1);
      if (before != QLatin1Char('-') && before != QLatin1Char('\\') &&
          !GetLastTokenOnLine(line).contains(QStringLiteral("!!")))
        ErrorLog(QStringLiteral("~Unformatted text in notes. Line cannot end in a single \"-\". "), 2);
    }
    return true;
  }
}

// Checks one whole note and then writes it. The list is used up: it comes back empty on success
// and on failure. Nothing of the note is written before its checks are done, but faults they find
// are only logged and do not hold the text back.
bool CheckLineAndXrefs(QStringList& list, int32_t record, int32_t& lastRecord, TStrngLst*& out,
                       const QString& fileName) {
  TSystemTools& tools = *SystemTools;
  const uint8_t options = tools.ModuleOptions;
  const bool indexNote = !list.isEmpty() && IsIndex(list.first());

  if (!(options & kOptionCheckStrict) && !tools.NoCheck && !indexNote) {
    const int32_t fileLineBefore = tools.FileLine;
    // ErrorLog takes its line from FileLine, which the reader has moved past this note. It is
    // pointed into the note for the length of the checks.
    tools.FileLine = tools.VerseLine;
    int64_t noteLength = 0;
    // The 2 stands for the line break of each line.
    for (const QString& line : list) noteLength += line.size() + 2;
    const bool longNote = noteLength > kLongNote;

    QString paragraph;
    int boundaryLine = 0;
    uint8_t state = pkProse;
    int lineCount = 0;
    auto check = [&] {
      if (!paragraph.isEmpty() && CheckLine(paragraph)) (void)CheckXrefs(paragraph);
    };
    bool huge = false;
    for (int k = 0; k < list.size(); ++k) {
      ++lineCount;
      const uint8_t before = state;
      if (IsParagraph(list, lineCount, k, state, before)) {
        if (paragraph.size() > kHugeParagraph) {
          // Ends the walk through the note, so the paragraphs after this one are not checked.
          ErrorLog(QStringLiteral("Breakup Huge Paragraph (> 16384 bytes!) in Note: ") +
                       QString::number(record - 1) + QStringLiteral(" Paragraph Line No. ") +
                       QString::number(boundaryLine),
                   3);
          huge = true;
          break;
        }
        // Neighbouring paragraphs of the two block kinds are joined and checked as one, so a
        // format code may open in one and close in the next.
        const bool continues = (before == pkEqualBlock || before == pkFixedBlock) &&
                               (state == pkEqualBlock || state == pkFixedBlock);
        if (!continues) {
          check();
          tools.FileLine = tools.VerseLine + k + 2;
          paragraph.clear();
          boundaryLine = k;
        }
        lineCount = Trim(list[k]).isEmpty() ? 0 : 1;
        if (longNote && k > 0) {
          list[k] =
              list[k].isEmpty() ? QStringLiteral(" \u0014") : QStringLiteral(" \u0014 ") + list[k].mid(1);
        }
      }
      paragraph += list[k];
    }
    if (!huge) check();
    tools.FileLine = fileLineBefore + 1;
  }

  if (!tools.NoCheck && indexNote && list.size() > kLargeIndexNoteLines) {
    // A long index note is kept whole beside the module and read from there.
    const QString key = FmtDec(record - 1);
    QStringList note = list;
    note.prepend(key);
    if (!tools.CheckOnly) (void)SaveToFile(note, tools.DestinationFolder + QLatin1Char('x') + key);
    // The build text gets this one line in place of the note, in a check-only run too, although no
    // file is saved then.
    list = {QStringLiteral(" Index Optimised")};
  }

  if (options & kOptionCheckStrict) {
    // The editor's own check, without its boxes, on a copy: the builder
    // writes the lines as they were read.
    const TNotesBuildState& state = NotesBuild();
    const std::optional<TNoteModule> set = FindNoteModule(state.noteSetName);
    QStringList note = list;
    QString error;
    // When the module is not found, the build's own note type is used with pointer 0.
    if (!StrictEditorCheck(note, set ? set->noteType : state.noteType, set ? set->notePtr : 0, error))
      ErrorLog(QStringLiteral("~Do Editor Check to locate error (") + error + QLatin1Char(')'), 3);
  }

  if (IsBibleTextCode(HeaderModuleCode())) ConvertQELGreekHebrewToUnicode(list);

  for (const QString& line : list) {
    if (!PutNoteLine(line, record, lastRecord, out)) {
      ErrorLog(QStringLiteral("Error Writing Note ") + fileName, 3);
      // Closing the output here is how the failure reaches BuildNotes, whose file loop stops when
      // the list is gone.
      CloseList(out);
      list.clear();
      return false;
    }
  }
  list.clear();
  return true;
}

// Gathers lines until the next number line shows that the note is complete, then writes that note
// before the new number. lastRecord carries on from file to file, so the files must come in note
// order.
bool ReadFileName(const QString& fileName, int32_t& lastRecord, TStrngLst* out) {
  TSystemTools& tools = *SystemTools;
  Doevents();
  const QString name = QFileInfo(fileName).fileName();
  tools.CurrentFile = name;
  tools.FileLine = 0;
  if (tools.Cancelled) return true;
  tools.SysStatus(QStringLiteral("Processing ") + name);
  TStrngLst* file = nullptr;
  if (!OpenList(fileName, kLineInput, file)) return false;

  const int32_t moduleCode = HeaderModuleCode();
  const bool skipIntroduction =
      moduleCode == mcNonStdBibleText || moduleCode == mcApocryphaText || moduleCode == mcKoranText;
  QStringList note;
  QString line;
  int32_t record = 0;
  bool indexNote = false;
  while (GetNoteLine(line, record, tools.FileLine, indexNote, file, name)) {
    // A number lower than the last one stops the file. An equal number passes here and is caught
    // later by CheckSequence.
    if (record < lastRecord) {
      ErrorLog(QStringLiteral("Note Sequence Error Previous: ") + QString::number(lastRecord) +
                   QStringLiteral(" New: ") + QString::number(record) + QStringLiteral(" FileName ") + name +
                   QStringLiteral(" Line Number: ") + QString::number(tools.FileLine),
               3);
      tools.CriticalError = true;
      CloseList(file);
      return false;
    }
    if (!IsNumberLine(line)) {
      // Lines before the first header belong to no note and are dropped. In the three Bible kinds
      // listed above, note 0 is dropped as well.
      if (record >= 1 && !(record == 1 && skipIntroduction)) note.append(line);
      continue;
    }
    if (record < 1) {
      note.clear();
      continue;
    }
    if (!note.isEmpty()) {
      // Removes a "\&" at the start of a note and keeps the leading blank: " \&text" becomes "
      // text".
      if (note.first().mid(1, 2) == QLatin1String("\\&")) note.first() = kBlank + note.first().mid(3);
      if (!CheckLineAndXrefs(note, lastRecord, lastRecord, out, name)) {
        CloseList(file);
        return false;
      }
    }
    if (!PutNoteLine(line, record, lastRecord, out)) {
      ErrorLog(QStringLiteral("Error Writing Note ") + name, 3);
      tools.CriticalError = true;
      CloseList(file);
      return false;
    }
    // These move on only after the previous note has been checked, so its errors still name the
    // right note and line.
    tools.CurrentVerse = record;
    tools.VerseLine = tools.FileLine;
    lastRecord = record;
  }
  // No number line follows the last note of the file, so it is written here.
  if (!note.isEmpty()) {
    if (note.first().mid(1, 2) == QLatin1String("\\&")) note.first() = kBlank + note.first().mid(3);
    if (!CheckLineAndXrefs(note, lastRecord, lastRecord, out, name)) return false;
  }
  return true;
}

namespace {

// The build text as records: the lines before the first number line, then
// per record its number, its number line's suffix and its text lines.
struct TBuildText {
  QStringList prologue;
  std::vector<int32_t> numbers;
  std::vector<TRecordText> records;
};

// Lines are assigned to the number line above them. numbers and records grow together, so one
// index fits both.
TBuildText SplitBuildText(const QStringList& lines) {
  TBuildText text;
  for (const QString& line : lines) {
    if (IsNumberLine(line)) {
      text.numbers.push_back(NumberOf(line));
      text.records.push_back(TRecordText{line.mid(5), {}});
    } else if (text.records.empty()) {
      text.prologue.append(line);
    } else {
      text.records.back().lines.append(line);
    }
  }
  return text;
}

bool OpenFailure(const QString& path) {
  Log(QStringLiteral("Unable to Open Notes File ") + path, 3);
  return false;
}

// The introduction as Copyrite.Dat shows it: each line without its end mark.
QString IntroductionLine(const QString& line) {
  QString text = line;
  if (text.endsWith(QChar(kEndOfLine))) text.chop(1);
  return StripTrailingBlanks(text);
}

}  // namespace

// Rewrites the build text of verse notes from note order to verse order. Record numbers lose the
// extra one on the way: note 0, the introduction, leaves the text, and the others get their verse
// numbers.
bool FmtNotes(const QString& moduleName) {
  TSystemTools& tools = *SystemTools;
  const QString path = BuildTextPath(moduleName);
  QStringList lines;
  if (!LoadBuildText(path, lines)) return OpenFailure(path);
  const TBuildText text = SplitBuildText(lines);
  lines.clear();

  const TDBControl& header = BuildTarget().header;
  const int32_t firstNT = header.StdInt(VF::kFirstNTVerse);
  const int32_t total = header.NumberOfVerses();
  QStringList introduction;
  QStringList result = text.prologue;
  auto progress = [&](int32_t n) {
    if (n % 1000 == 0) tools.SysStatus(QStringLiteral("Format Note Processing ") + QString::number(n));
  };
  auto writeRecord = [&](int32_t number, const TRecordText& record) {
    result.append(FmtDec(number) + record.suffix);
    result.append(record.lines);
  };

  // Record k of the build text holds note k - 1.
  auto keep = [&](const TRecordText& note0) {
    for (const QString& line : note0.lines) {
      if (!line.startsWith(QLatin1Char('0'))) introduction.append(line);
    }
  };
  int32_t written = 0;
  // Adds empty records up to `last`. PutNoteLine has already closed the gaps between notes, so
  // only the end of a testament can be short.
  auto fillTo = [&](int32_t last) {
    while (written < last) result.append(FmtDec(++written));
  };
  if (firstNT <= 1) {
    for (size_t i = 0; i < text.records.size(); ++i) {
      const int32_t key = text.numbers[i] - 1;
      progress(key);
      if (key == 0) {
        keep(text.records[i]);
      } else if (key > 0) {
        writeRecord(key, text.records[i]);
      }
    }
  } else {
    // The notes hold the New Testament first: key k < G is verse k + F - 1,
    // key k >= G verse k - G + 1. The Old Testament comes first in the
    // module, so the build text is read twice.
    const int32_t oldTestamentStart = total - firstNT + 2;
    // With 10 verses and the New Testament at 8, oldTestamentStart is 4: this pass turns keys 4 to
    // 10 into verses 1 to 7, and the next one turns keys 1 to 3 into verses 8 to 10.
    for (size_t i = 0; i < text.records.size(); ++i) {
      const int32_t key = text.numbers[i] - 1;
      if (key == 0) keep(text.records[i]);
      if (key < oldTestamentStart) continue;
      written = key - oldTestamentStart + 1;
      progress(written);
      writeRecord(written, text.records[i]);
    }
    fillTo(firstNT - 1);
    for (size_t i = 0; i < text.records.size(); ++i) {
      const int32_t key = text.numbers[i] - 1;
      // Keys rise through the text, so nothing after this point belongs to the New Testament.
      if (key >= oldTestamentStart) break;
      if (key < 1) continue;
      written = key + firstNT - 1;
      progress(written);
      writeRecord(written, text.records[i]);
    }
    fillTo(total);
  }

  const QString temporary = path + QStringLiteral(".Tmp");
  // The new text is saved beside the old one and then renamed over it, so a failed save leaves the
  // build text whole.
  if (!SaveToFile(result, temporary) || !FileRename(temporary, path)) return OpenFailure(temporary);
  if (header.ModuleCode() != mcNonStdBibleText && !introduction.isEmpty() && !tools.CheckOnly) {
    QStringList copyright;
    for (const QString& line : introduction) copyright.append(IntroductionLine(line));
    (void)SaveToFile(copyright, tools.DestinationFolder + QStringLiteral("Copyrite.Dat"));
  }
  return true;
}

// Makes a bit map with one bit for each verse that has note text. It reads record numbers as verse
// numbers, so FmtNotes must have run.
bool BuildNotesMap(const QString& moduleName) {
  TSystemTools& tools = *SystemTools;
  const QString path = BuildTextPath(moduleName);
  QStringList lines;
  if (!LoadBuildText(path, lines)) return OpenFailure(path);
  const int32_t total = BuildTarget().header.NumberOfVerses();
  // The map covers at least 31102 verses, which is 3888 bytes, even for a Bible with fewer.
  const int32_t bytes = std::max<int32_t>((31102 + 7) / 8, (total + 7) / 8);
  QByteArray map(bytes, '\0');
  int32_t record = 0;
  for (const QString& line : lines) {
    if (IsNumberLine(line)) {
      record = NumberOf(line);
      if (record % 1000 == 0)
        tools.SysStatus(QStringLiteral("Build Map Processing ") + QString::number(record));
      continue;
    }
    QString content = line;
    if (content.endsWith(QChar(kEndOfLine))) content.chop(1);
    // A line that holds only the blank written for an empty line does not count as a note.
    if (content == QLatin1String(" ") || record < 1 || record > total) continue;
    // The highest bit of a byte is its first verse. Verse 10 sets 0x40 in byte 1.
    map[(record - 1) / 8] =
        static_cast<char>(static_cast<uint8_t>(map[(record - 1) / 8]) | (0x80u >> ((record - 1) % 8)));
  }
  const QString mapFile = tools.WorkingFolder + moduleName + QStringLiteral(".Map");
  TFileRec* file = nullptr;
  if (!VBOpen(mapFile, kOpenCreate, file)) {
    Log(QStringLiteral("Unable to Open Notes Map File ") + mapFile, 3);
    return false;
  }
  const bool written = PutRec(map.constData(), map.size(), file);
  VBClose(file);
  const int32_t code = BuildTarget().header.ModuleCode();
  // Only these module kinds carry the map, under the name Index.Dat; for others it is made and
  // then deleted.
  if (written && !tools.CheckOnly && (code == mcNotes || code == mcXrefs || code == mcThemes))
    (void)FileCopy(mapFile, tools.DestinationFolder + QStringLiteral("Index.Dat"));
  (void)FileDelete(mapFile);
  return written;
}

bool CheckSequence(const QString& moduleName) {
  TSystemTools& tools = *SystemTools;
  const QString path = BuildTextPath(moduleName);
  QStringList lines;
  if (!LoadBuildText(path, lines)) return OpenFailure(path);
  bool good = true;
  int32_t expected = 1;
  for (const QString& line : lines) {
    if (!IsNumberLine(line)) continue;
    const int32_t n = NumberOf(line);
    if (n % 1000 == 0) tools.SysStatus(QStringLiteral("Sequence Check Processing ") + QString::number(n));
    if (n != expected) {
      Log(QStringLiteral("Sequence Error before note number: ") + QString::number(n) +
              QStringLiteral(". Manually edit note with external text editor to correct."),
          3);
      tools.CriticalError = true;
      good = false;
    }
    // Taken from the number found and not from the one expected, so one gap gives one error: 1, 2,
    // 4, 5 is reported at 4 only.
    expected = n + 1;
  }
  return good;
}

void CreateDemoModule(const QString& moduleName) {
  const QString path = BuildTextPath(moduleName);
  QStringList lines;
  if (!LoadBuildText(path, lines)) return;
  // About the first twentieth of the text is kept, measured in characters: of 200000, the first
  // 10000.
  const int64_t limit = LengthOf(lines) * 5 / 100;
  QStringList sample;
  int64_t running = 0;
  for (const QString& line : lines) {
    running += line.size();
    QString probe = line;
    // Header lines are kept to the end, so the sample keeps the records while the later ones lose
    // their text.
    if (IsHeader(probe) || running < limit) sample.append(line);
  }
  const QString temporary = path + QStringLiteral(".Tmp");
  if (SaveToFile(sample, temporary)) (void)FileRename(temporary, path);
}

namespace {

// The default Bible's abbreviation, empty when none can be selected.
QString DefaultBibleAbbreviation() {
  TEngineSelection* selection = EngineSelection();
  if (!selection || !SystemTools) return QString();
  MdsPtrSaver saver(*selection);
  if (!selection->SetMdsPtr(VSN, SystemTools->DefaultBible, 0, 0)) return QString();
  const auto* header = dynamic_cast<const TDBControl*>(selection->CurrentHeader());
  return header ? header->ModuleAbr() : QString();
}

// Points the run's destination folder at the build's staging folder for the
// life of the object, so that the builder's module files wait there; they
// are kept for the module build only when the build was good (Keep).
class TNotesStaging {
 public:
  explicit TNotesStaging(TSystemTools& tools) : tools_(tools), destination_(tools.DestinationFolder) {
    BuildTarget().notesStaged = false;
    if (tools.CheckOnly) return;
    // Whatever an earlier run left in the staging folder is removed first, so only this build's
    // files can end up in the module. A check-only run has returned by now and has no staging
    // folder.
    staging_ = BuildStagingFolder(destination_);
    (void)DirectoryDeleteTree(staging_, true);
    if (MakeDir(staging_)) tools.DestinationFolder = staging_;
  }
  // Runs on each way out of BuildNotes, so the run gets its real destination back after a failure
  // too. Staged files that were not kept are deleted.
  ~TNotesStaging() {
    tools_.DestinationFolder = destination_;
    if (kept_) {
      BuildTarget().notesStaged = true;
    } else if (!staging_.isEmpty()) {
      (void)DirectoryDeleteTree(staging_, true);
    }
  }
  TNotesStaging(const TNotesStaging&) = delete;
  TNotesStaging& operator=(const TNotesStaging&) = delete;

  // False when the staging folder could not be made.
  bool Ready() const { return staging_.isEmpty() || tools_.DestinationFolder == staging_; }
  // Has no effect in a check-only run, where nothing was staged.
  void Keep() { kept_ = !staging_.isEmpty(); }

 private:
  TSystemTools& tools_;
  QString destination_;
  QString staging_;
  bool kept_ = false;
};

QString LastFolderName(const QString& path) {
  QString folder = path;
  while (folder.endsWith(QLatin1Char('/'))) folder.chop(1);
  return folder.mid(folder.lastIndexOf(QLatin1Char('/')) + 1);
}

}  // namespace

// Runs the stages in a fixed order: set up the state and the staging folder, read the version
// data, read the notes, finish the record list, reorder and check it, then report. The result
// alone does not mean that the files were kept, as a critical error set late also prevents that;
// callers must look at both.
bool BuildNotes() {
  if (!SystemTools) return false;
  TSystemTools& tools = *SystemTools;
  TNotesBuildState& state = NotesBuild();
  ResetNotesBuild();
  state.moduleName = tools.FirstToken;
  const QString& moduleName = state.moduleName;
  // The underscore at the end belongs to the module name only, so "Name_" is built from the note
  // set "Name".
  state.noteSetName =
      moduleName.endsWith(QLatin1Char('_')) ? moduleName.left(moduleName.size() - 1) : moduleName;

  const QString defaultBible = DefaultBibleAbbreviation();
  // The checks look up passages in the default Bible during the build, so it cannot be the module
  // being built.
  if (!defaultBible.isEmpty() && CompareModuleAbr(defaultBible, state.noteSetName) == 0) {
    tools.SysLog(
        QStringLiteral("Cannot compile default Bible version, change default Bible to anything but ") +
            state.noteSetName,
        3);
    return false;
  }

  (void)FileDelete(tools.ControlFilesPath + moduleName + QStringLiteral(".Log"));
  // The staging folder starts empty: the installed module's Index.Dat and
  // large index notes stay until a good build replaces them.
  TNotesStaging staging(tools);
  // From here on a return also deletes the staging folder, through the destructor of `staging`.
  if (!staging.Ready()) return false;
  tools.SysLog(QStringLiteral("Build Notes Module Started"), 0);
  tools.CriticalError = false;

  QString controlPath = ModuleControlPath(tools.SourceFolder, state.noteSetName);
  if (File_Exists(controlPath + QStringLiteral("NewBkNms.Lst")))
    (void)FileCopy(controlPath + QStringLiteral("NewBkNms.Lst"),
                   tools.ControlFilesPath + QStringLiteral("NewBkNms.Lst"));

  // The note type, the Greek switch and most later tests read the build's header, so this must
  // come before them.
  if (!CreateVersionFile()) return false;
  TDBControl& header = BuildTarget().header;
  // The folder found decides the set's name: a user's set "_Name" compiles
  // as "Name".
  const QString controlFolder = LastFolderName(controlPath);
  // Drops the "00" of the control folder: "Name00" gives "Name". NoteSetFiles adds the folder
  // number again.
  state.noteSetName = controlFolder.left(controlFolder.size() - 2);
  state.noteType = ModuleCodeToNoteType(header.ModuleCode());
  state.greekModule = header.CodePage() == 4;
  controlPath = ModuleControlPath(tools.SourceFolder, state.noteSetName);
  LoadReplaceList(controlPath, BuildTarget().replaceList);
  // Turns on the letter splitting of FixGrkHeb in PutNoteLine.
  tools.NotesKind = state.noteType >= TPC;

  const QString buildText = BuildTextPath(moduleName);
  TStrngLst* out = nullptr;
  if (!OpenList(buildText, kLineOutput, out)) {
    tools.SysLog(QStringLiteral("Unable to Open Notes Destination ") + buildText, 3);
    return false;
  }
  tools.AddWorkFile(moduleName);
  tools.SysLog(QStringLiteral("Create Module in ") + buildText, 0);

  int32_t lastRecord = 0;
  tools.BlankLineCount = 0;
  state.orphanCheck = 1;
  LettersFrequencyCountListInitialize(*state.letters);

  bool good = true;
  const QStringList files = NoteSetFiles(tools.SourceFolder + state.noteSetName);
  // The images must all be known before the first note is read, as CheckXrefs looks each image
  // link up while reading.
  for (int i = 1; i < files.size(); ++i) {
    const QString name = QFileInfo(files[i]).fileName();
    if (IsImageNoteFile(name)) AddImage(name);
  }
  for (int i = 1; i < files.size() && out; ++i) {
    const QString name = QFileInfo(files[i]).fileName();
    if (!IsNoteTextFile(name, state.noteType)) continue;
    // A file that fails does not end the loop while the output is open, so one run can show the
    // errors of several files.
    if (!ReadFileName(files[i], lastRecord, out)) good = false;
    if (Cancelled()) {
      good = false;
      break;
    }
  }
  if (!out) {
    // A write failure closed the build text.
    tools.CriticalError = true;
    return false;
  }

  (void)CheckImages();
  // The numbers still positive belong to images that no note links to.
  CheckImagesMissingHyperlinks();
  state.imageLinks.clear();
  FmtStats();

  const int32_t total = header.NumberOfVerses();
  // Verses after the last note get empty records, so the text has one for each verse of the
  // header.
  while (lastRecord < total) {
    if (!WriteLine(FmtDec(++lastRecord), out)) {
      tools.SysLog(QStringLiteral("Error Writing Note Output File ") + buildText, 3);
      good = false;
      break;
    }
  }
  // Count and size are read while the list is open, since closing it releases it.
  const int32_t recordCount = out->GetCount();
  const int64_t size = out->GetSize();
  CloseList(out);
  if (tools.CriticalError) good = false;

  // The order is fixed: the map needs the verse numbers that FmtNotes writes, and CheckSequence
  // then reads the final numbering.
  if (good && state.noteType == NTS) good = FmtNotes(moduleName) && BuildNotesMap(moduleName);
  if (good) good = CheckSequence(moduleName);

  // Done only now because the stages above test the text form of the code, for instance to
  // recognise Bible texts.
  header.SetModuleCode(static_cast<uint8_t>(ConvertTextModuleCodeToModuleCode(header.ModuleCode())));
  tools.SysLog(QStringLiteral("Module Size - ") + QString::number(size), 1);
  tools.SysLog(QStringLiteral("Module Record Count - ") + QString::number(recordCount), 1);
  WriteSortTokensToDisk(recordCount);

  if (File_Exists(tools.ControlFilesPath + QStringLiteral("SysLog.Fil")))
    (void)FileRename(tools.ControlFilesPath + QStringLiteral("SysLog.Fil"),
                     tools.ControlFilesPath + moduleName + QStringLiteral(".Log"));

  const bool capitalsOnly = LettersFrequencyCountListDisplay(controlPath, *state.letters);
  if (!header.StdByte(VF::kCaseSensitive) && capitalsOnly) {
    SignalContinue(QStringLiteral("Set module to CaseSensitive to compile correctly."));
    // `good` is left as it is; the critical error alone keeps the staged files from being used.
    tools.CriticalError = true;
  }
  if (size < kSmallestBuildText) {
    tools.SysLog(QStringLiteral("BMBldNts: Module too Small to Compile ") + moduleName, 3);
    good = false;
  }
  // The sample is cut after the sequence check, so that the full text is what was checked.
  if (good && IsDemoModule) CreateDemoModule(moduleName);
  if (good && !tools.CriticalError) staging.Keep();
  return good;
}
