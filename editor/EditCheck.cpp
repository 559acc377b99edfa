/*
 * Checks the lines of a note for errors of form and puts the caret where one was placed.
 * Edit_FormCheck drives the work: a dictionary text takes a conversion path of its own, while
 * other text is tested for paragraph spacing, joined into paragraphs from the caret's row down,
 * passed through TParagraphCheck and last scanned for footnote markers. Offsets come back as
 * return values, -1 meaning none, but the verdict goes through file-level state set by
 * ErrorMessageRoutine. As that state is shared, one check must end before the next begins.
 * StrictEditorCheck runs the same check non-interactively and returns the message text.
 */
#include "editor/EditCheck.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/EngineSeam.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/UniCode.h"
#include "core/VB.h"
#include "editor/BMParaNo.h"
#include "editor/BasicEd.h"
#include "editor/EditTokenRules.h"
#include "editor/MBCntrl.h"
#include "modules/Common.h"
#include "modules/DLLSrch.h"
#include "modules/DictCtl.h"
#include "modules/GrkHeb.h"
#include "modules/NoteCatalogue.h"
#include "modules/NoteText.h"
#include "platform/Seams.h"

namespace {

constexpr QChar kLeftSingle{u'\u2018'};
constexpr QChar kRightSingle{u'\u2019'};
constexpr QChar kLeftDouble{u'\u201C'};
constexpr QChar kRightDouble{u'\u201D'};
constexpr QChar kStraight{u'"'};
const QString kLink = QStringLiteral("\\\\");  // the two-backslash hypertext code

// The nine paired format codes, in the order they are reported.
constexpr std::array<char16_t, 9> kPairedCodes = {u'\\', u'@', u'%', u'_', u'~', u'^', u';', u'!', u'$'};

// Filled from outside through CheckHooks. Every hook is tested before it is called, so an empty
// one just drops its step.
TCheckHooks hooks;
const TSeamDeclaration hookSeams[] = {
    {"EditCheck.hooks stripper", hooks.stripper},
    {"EditCheck.hooks grammarCheck", hooks.grammarCheck},
    {"EditCheck.hooks anACheck", hooks.anACheck},
    {"EditCheck.hooks formatLibrary", hooks.formatLibrary},
    {"EditCheck.hooks englishGrammarCheck", hooks.englishGrammarCheck},
    {"EditCheck.hooks closeNoteWindows", hooks.closeNoteWindows},
};

// Handed to ErrMsgRtn with each report. Edit_FormCheck sets it on entry and must put it back to
// true on each way out, or later reports would stay non-interactive.
bool checkInteractive = true;
// Cleared when Edit_FormCheck starts and set by each report; the result of the check is its
// negation, not the offset.
bool checkErrorFound = false;
// Nonzero while the token scan is on. SetOrphanCheck works out its next value line by line.
uint8_t orphanCheckOn = 1;
QString lastCheckError;

// Gives the work space's own list, so edits through the reference change the caller's text. A work
// space without lines gets a shared empty list, which lets callers test isEmpty instead of a null
// pointer.
QStringList& Lines(const TWorkSpace& workSpace) {
  static QStringList none;
  return workSpace.Lines != nullptr ? *workSpace.Lines : none;
}

// Without a catalogue the answer is the same as for an unknown module, so IsInterlinear and
// IsBibleModule are then false.
std::optional<TNoteModule> Module(uint8_t noteType, int32_t module) {
  TNoteCatalogue* catalogue = NoteCatalogue();
  if (catalogue == nullptr) return std::nullopt;
  return catalogue->FindModuleType(noteType, module);
}

bool IsInterlinear(uint8_t noteType, int32_t module) {
  const std::optional<TNoteModule> entry = Module(noteType, module);
  return entry && entry->abbreviation.compare(QLatin1String("_Interlinear"), Qt::CaseInsensitive) == 0;
}

void Select(uint8_t noteType, int32_t notePtr, int32_t callerId) {
  if (TEngineSelection* selection = EngineSelection())
    (void)selection->SetMdsPtr(noteType, notePtr, 0, callerId);
}

// The text is dropped here, but ErrorMessageRoutine has already kept it in lastCheckError.
void Report(int messageId, const QString& detail) {
  QString text;
  ErrorMessageRoutine(messageId, detail, false, text);
}

bool IsWordCharacter(QChar ch) {
  return IsAlpha(ch) || IsNumber(ch);
}

// An opening and closing count with the place last remembered (1-based,
// -1 none).
struct TPair {
  int open = 0;
  int close = 0;
  int position = -1;
  bool Unbalanced() const { return open != close; }
};

// The values are indexes into TStructureScan::pairs, and pkPairCount is the size of that array, so
// it must stay last.
enum TPairKind { pkParen, pkSquare, pkCurly, pkAngle, pkSingle, pkDouble, pkStraight, pkPairCount };

// The bracket and quote scan of one paragraph.
class TStructureScan {
 public:
  std::array<TPair, pkPairCount> pairs;

  // Round and curly brackets and curved quotes may not nest within their own kind: the scan stops
  // at the first mark that breaks this and leaves that pair unbalanced. Square and angle brackets
  // are merely counted to the end. Nothing is reported here; UnmatchedPairs reads the counts
  // later.
  void Run(const QString& text) {
    bool greek = false;
    int lastOpenSingle = -1;
    const qsizetype n = text.size();
    auto at = [&](qsizetype i) { return i >= 0 && i < n ? text[i] : QChar(); };
    for (qsizetype i = 0; i < n; ++i) {
      const QChar c = text[i];
      const int position = static_cast<int>(i) + 1;
      // Greek text is left out of the scan, since its characters may look like brackets or quotes.
      // Stepping over the second character keeps the code itself from being read as text.
      if (c == u'\\' && at(i + 1) == u'~') {
        greek = !greek;
        ++i;
        continue;
      }
      if (greek) continue;
      switch (c.unicode()) {
        case u'(':
        case u'{': {
          TPair& pair = pairs[c == u'(' ? pkParen : pkCurly];
          pair.position = position;
          // The test comes before the count, so a second opening is not added. In "(a (b)" the
          // scan stops at position 4 with one opening and no closing, which still reads as
          // unbalanced.
          if (pair.Unbalanced()) return Stop(c == u'(' ? pkParen : pkCurly);
          ++pair.open;
          break;
        }
        case u')':
        case u'}': {
          TPair& pair = pairs[c == u')' ? pkParen : pkCurly];
          ++pair.close;
          if (pair.Unbalanced()) {
            pair.position = position;
            return Stop(c == u')' ? pkParen : pkCurly);
          }
          break;
        }
        case u'[':
          pairs[pkSquare].position = position;
          ++pairs[pkSquare].open;
          break;
        case u']':
          // A link "\\]" before any bracket opens as well as closes.
          if (pairs[pkSquare].open == 0 && pairs[pkSquare].close == 0 && i >= 2 &&
              text.mid(i - 2, 2) == kLink)
            ++pairs[pkSquare].open;
          ++pairs[pkSquare].close;
          break;
        case u'<':
          pairs[pkAngle].position = position;
          // The arrows "<==" and "<-" do not count as openings, though their position is
          // remembered.
          if (text.mid(i + 1, 2) != QLatin1String("==") && at(i + 1) != u'-') ++pairs[pkAngle].open;
          break;
        case u'>': {
          // Counterpart of the opening rule: the ends of "==>" and "->" are not closings, nor are
          // the two marks of a ">>" standing between blanks.
          const bool arrow = (i >= 2 && text.mid(i - 2, 2) == QLatin1String("==")) || at(i - 1) == u'-';
          const bool quoteMark = (at(i - 1) == u' ' && at(i + 1) == u'>' && at(i + 2) == u' ') ||
                                 (at(i - 1) == u'>' && at(i + 1) == u' ');
          if (!arrow && !quoteMark) ++pairs[pkAngle].close;
          break;
        }
        case kLeftSingle.unicode():
          if (pairs[pkSingle].Unbalanced()) {
            pairs[pkSingle].position = position;
            return Stop(pkSingle);
          }
          lastOpenSingle = position;
          ++pairs[pkSingle].open;
          break;
        case kRightSingle.unicode():
          // A mark that is judged not to be a closing quote, such as an apostrophe, stays out of
          // the counts.
          if (!Edit_ProcessClosingSingleQuote(text, position)) break;
          ++pairs[pkSingle].close;
          if (!pairs[pkSingle].Unbalanced()) {
            pairs[pkSingle].position = position;
          } else if (at(i - 1) == u's' || at(i - 1) == u'S') {
            --pairs[pkSingle].close;  // a plural possessive
          } else {
            pairs[pkSingle].position = lastOpenSingle >= 0 ? lastOpenSingle : position;
            return Stop(pkSingle);
          }
          break;
        case kLeftDouble.unicode():
          // A double quote may not open while a single one is open. The error is laid on the
          // single quote and placed at its opening.
          if (pairs[pkSingle].Unbalanced()) {
            pairs[pkSingle].position = lastOpenSingle >= 0 ? lastOpenSingle : position;
            return Stop(pkSingle);
          }
          pairs[pkDouble].position = position;
          if (pairs[pkDouble].Unbalanced()) return Stop(pkDouble);
          ++pairs[pkDouble].open;
          break;
        case kRightDouble.unicode():
          ++pairs[pkDouble].close;
          if (pairs[pkDouble].Unbalanced()) {
            pairs[pkDouble].position = position;
            return Stop(pkDouble);
          }
          break;
        case u'"':
          // Opening and closing look alike, so one count serves for both and UnmatchedPairs tests
          // whether it is odd.
          ++pairs[pkStraight].open;
          break;
        default:
          break;
      }
    }
  }

 private:
  // Only the offending pair keeps its counts, so that it is the one reported.
  void Stop(TPairKind kept) {
    for (int k = 0; k < pkPairCount; ++k) {
      if (k == kept) continue;
      pairs[k].open = pairs[k].close = 0;
    }
  }
};

// Links written as a word, " @@ " and a quoted target are taken out.
QString RemoveQuotedLinks(QString text) {
  // Works from the last link back to the first, so a removal does not shift the links still to
  // come. The cut runs through the second straight quote, or to the end of the text when there is
  // no such quote.
  for (qsizetype at = text.lastIndexOf(QStringLiteral(" @@ ")); at >= 0;
       at = at > 0 ? text.lastIndexOf(QStringLiteral(" @@ "), at - 1) : -1) {
    const qsizetype first = text.indexOf(kStraight, at);
    const qsizetype second = first < 0 ? -1 : text.indexOf(kStraight, first + 1);
    const qsizetype end = second < 0 ? text.size() : second + 1;
    text.remove(at, end - at);
    // Next the word before the link goes too. From 'see Lk @@ "Gen 1:1" now' the first cut leaves
    // "see Lk now" and this one "see  now", with two blanks.
    qsizetype from = at;
    while (from > 1 && text[from - 1] != u' ') --from;
    text.remove(from, at - from);
    at = from;
  }
  return text;
}

// The paragraph check, step by step; every step runs only while no error
// has been found.
class TParagraphCheck {
 public:
  TParagraphCheck(TWorkSpace& workSpace, const QString& paragraph, int firstLine, int lastLine)
      : workSpace_(workSpace), given_(paragraph), firstLine_(firstLine), lastLine_(lastLine) {}

  // Gives the caret offset of the first error, or -1. The structure scan has to run before
  // CodeScan, which alters prepared_, yet its findings are reported only after the code and
  // reference steps. The chain of || fixes which error wins when there are several.
  int Run() {
    prepared_ = Edit_SkipTokens(RemoveQuotedLinks(given_));
    Select(VSN, workSpace_.AssociatedBible, 78);
    structure_.Run(prepared_);
    // Switching the orphan check off skips the token scan alone; the other steps still run.
    if (orphanCheckOn && TokenScan()) return offset_;
    if (CodeScan() || PairedCodes() || HypertextReferences() || UnmatchedPairs() || EnglishStyle())
      return offset_;
    return -1;
  }

 private:
  // Gives true so that a step can report and leave in one statement. The offset must already be
  // one in the whole text.
  bool Fail(int messageId, const QString& detail, int offset) {
    Report(messageId, detail);
    offset_ = offset;
    return true;
  }
  // For places known as 1-based positions in the joined paragraph, which are first turned into
  // offsets in the whole text.
  bool FailAt(int messageId, const QString& detail, int position) {
    return Fail(messageId, detail, Edit_FindErrorPosition(workSpace_, position, firstLine_));
  }

  // The first group is looked for anywhere in the token, so "well-known," passes unexamined
  // because of its hyphen. The second group must match the token as a whole, or its start in the
  // case of "!!".
  bool IsSkipped(const QString& token) const {
    for (const char* part : {"\u2014", "\u2022", "-", "\\^", "\\~"}) {
      if (token.contains(QString::fromUtf8(part))) return true;
    }
    if (token == QLatin1String(">>") || token == QString(QChar(0x14)) || token == QLatin1String("|") ||
        token.startsWith(QLatin1String("!!")) || token == QLatin1String("@") || token == QLatin1String("@@"))
      return true;
    return (token == QLatin1String("%_") || token == QLatin1String("_")) &&
           IsInterlinear(workSpace_.NoteType, workSpace_.Module);
  }

  bool TokenScan() {
    QString copy = prepared_;
    // Token is to meet no straight quotes, so character 1 stands in for them and is turned back in
    // each token before it is tested.
    copy.replace(kStraight, QChar(1));
    for (int n = 1;; ++n) {
      QString token = Token(copy, n);
      if (token.isEmpty()) return false;
      token.replace(QChar(1), kStraight);
      if (IsSkipped(token)) continue;
      const int first = static_cast<int>(prepared_.indexOf(token)) + 1;
      if (QStringView(u"!,.:;?").contains(token[0])) return FailAt(kErrorImbeddedPunctuation, token, first);
      QString word = token;
      word.remove(QStringLiteral("\\&"));
      const qsizetype star = word.indexOf(QLatin1Char('*'));
      // Only the first star is looked at, and it may not be among the last two characters unless
      // it begins the word. In "wo*rd" 3 is not above 3 and passes; in "word*" 5 is above 3 and
      // fails.
      if (star >= 0 && star + 1 > std::max<qsizetype>(word.size() - 2, 1))
        return FailAt(kErrorImbeddedPunctuation, token, first);
      if (word.size() > 1 && hooks.stripper) {
        QString piece = word;
        QString leading;
        QString trailing;
        (void)hooks.stripper(piece, leading, trailing, QLatin1Char('{'), QLatin1Char('}'));
        // A token made up of nothing but stripped characters stays whole, so that there is still
        // something to validate.
        if (!piece.isEmpty()) word = piece;
      }
      if (!IsValidToken(word, prepared_)) {
        // The word is sought first as a full word before a line end, then before a blank, and last
        // anywhere, so that a short word is not placed inside a longer one if it can be helped.
        // The added 1 steps over the leading blank.
        qsizetype at = prepared_.indexOf(QLatin1Char(' ') + word + QLatin1Char('\r'));
        if (at < 0) at = prepared_.indexOf(QLatin1Char(' ') + word + QLatin1Char(' '));
        at = at < 0 ? prepared_.indexOf(word) : at + 1;
        return FailAt(kErrorImbeddedPunctuation, token, static_cast<int>(at) + 1);
      }
    }
  }

  // Counts the paired codes for PairedCodes and, inside a Greek, Hebrew or Latin stretch, requires
  // each character to suit that script. When stretches overlap, Greek is tested before Hebrew and
  // Hebrew before Latin.
  bool CodeScan() {
    bool greek = false;
    bool hebrew = false;
    bool latin = false;
    QString& text = prepared_;
    auto at = [&](qsizetype i) { return i >= 0 && i < text.size() ? text[i] : QChar(u' '); };
    // The loop ends one short of the last character because a code takes two characters and text[i
    // + 1] must exist.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
      const QChar c = text[i];
      if (c == u'\\' && QStringView(kPairedCodes.data(), kPairedCodes.size()).contains(text[i + 1])) {
        const QChar code = text[i + 1];
        ++codeCounts_[QStringView(kPairedCodes.data(), kPairedCodes.size()).indexOf(code)];
        // Changing the second backslash keeps the look back two characters further on from joining
        // it with a following "~" or "^" into a code that is not there.
        if (code == u'\\') text[i + 1] = u'/';
        if (code == u'~') greek = !greek;
        if (code == u'^') hebrew = !hebrew;
        if (code == u';') latin = !latin;
        ++i;
        continue;
      }
      bool valid = true;
      if (greek) {
        // The first character of a stretch of just two passes whatever it is: in "\~ab\~" the a
        // has a code right before it and another two places on.
        valid = IsGreekCharacter(c, at(i + 1), at(i - 1)) ||
                (i >= 2 && text.mid(i - 2, 2) == QLatin1String("\\~") &&
                 text.mid(i + 2, 2) == QLatin1String("\\~"));
      } else if (hebrew) {
        valid = IsHebrewCharacter(c, at(i - 1), at(i + 1)) ||
                (i >= 2 && text.mid(i - 2, 2) == QLatin1String("\\^") &&
                 text.mid(i + 2, 2) == QLatin1String("\\^"));
      } else if (latin) {
        valid = IsLatinCharacter(given_, static_cast<int>(i) + 1);
      }
      if (!valid) return FailAt(kErrorInvalidGreekHebrewCharacters, QString(c), static_cast<int>(i) + 1);
    }
    return false;
  }

  // Each code both opens and closes, so an odd count means one is left over. Three "\@" give 3 % 2
  // = 1, and the error is placed at the last of them.
  bool PairedCodes() {
    for (size_t k = 0; k < kPairedCodes.size(); ++k) {
      if (codeCounts_[k] % 2 == 0) continue;
      const QString code = QLatin1Char('\\') + QChar(kPairedCodes[k]);
      return Fail(kErrorUnmatchedFormattingCodes, code,
                  Edit_FindHypertextErrorPosition(workSpace_, code, firstLine_, lastLine_));
    }
    return false;
  }

  // A reference written "#Gen 1:1" (alone or after a bracket) is read as if
  // it stood between two "\\" codes.
  QString LinkForm() const {
    QString text = given_;
    if (text.contains(kLink) || !text.contains(QLatin1Char('#'))) return text;
    const qsizetype hash = text.indexOf(QLatin1Char('#'));
    if (hash == 0 || text[hash - 1] == u' ') return kLink + text.mid(hash) + kLink;
    const QChar close = ClosingBracket(text[hash - 1]);
    const qsizetype end = text.indexOf(close);
    if (end >= 0) {
      text.replace(end, 1, kLink);
    } else {
      text += kLink;
    }
    return kLink + text.mid(text.indexOf(QLatin1Char('#')));
  }

  // Takes the text between each two link codes and lets HTPARSE judge it. A link is passed over
  // when it is a web site or lacks a "#" or a digit, as it then holds no verse reference.
  bool HypertextReferences() {
    const QString text = LinkForm();
    for (qsizetype start = text.indexOf(kLink); start >= 0;) {
      const qsizetype end = text.indexOf(kLink, start + 2);
      if (end < 0) break;
      QString element = text.mid(start + 2, end - start - 2);
      start = text.indexOf(kLink, end + 2);
      if (IsWebSite(element)) continue;
      const qsizetype quote = element.indexOf(kStraight);
      // A quoted target with no "#" from the quote on is rewritten for the parser: 'Lk @@ "Gen
      // 1:1"' becomes "#Gen 1:1". Without a closing quote the rest of the element is taken.
      if (quote >= 0 && !element.mid(quote).contains(QLatin1Char('#'))) {
        const qsizetype closing = element.indexOf(kStraight, quote + 1);
        element = QLatin1Char('#') + element.mid(quote + 1, closing < 0 ? -1 : closing - quote - 1);
      }
      if (!element.contains(QLatin1Char('#')) ||
          !std::any_of(element.cbegin(), element.cend(), [](QChar c) { return IsNumber(c); }))
        continue;
      Select(VSN, workSpace_.BibleVersion, 6);
      THT item;
      if (HTPARSE(element, item, workSpace_.NoteType, -1, workSpace_.NoteNumber)) continue;
      const QString error = Parserr();
      // The first character is left out of the search because the "#" may have been added above
      // and not stand in the paragraph. If nothing is found, the error goes to position 1.
      const qsizetype at = given_.indexOf(element.mid(1));
      return FailAt(kErrorInvalidVerseReference, error.isEmpty() ? element : error,
                    static_cast<int>(std::max<qsizetype>(at, 0)) + 1);
    }
    return false;
  }

  // Turns the counts of the structure scan into a report; Bible modules are exempt. The table's
  // order decides which pair is named when several are unbalanced, which can happen only if the
  // scan ran to its end.
  bool UnmatchedPairs() {
    if (IsBibleModule(workSpace_.NoteType, workSpace_.Module)) return false;
    struct TShown {
      TPairKind kind;
      const char* detail;
      const char* open;
      const char* close;
    };
    static const TShown kShown[] = {{pkParen, " ( ... ) ", "(", ")"},
                                    {pkSquare, " [ ... ] ", "[", "]"},
                                    {pkCurly, " { ... } ", "{", "}"},
                                    {pkAngle, " < ... > ", "<", ">"},
                                    {pkSingle, " \u2018 ... \u2019", "\u2018", "\u2019"},
                                    {pkDouble, " \u201C ... \u201D", "\u201C", "\u201D"}};
    for (const TShown& shown : kShown) {
      const TPair& pair = structure_.pairs[shown.kind];
      if (!pair.Unbalanced()) continue;
      return Fail(kErrorUnmatchedFormattingCodes, QString::fromUtf8(shown.detail),
                  Edit_FormCheckFind(workSpace_, firstLine_, lastLine_, QString::fromUtf8(shown.open),
                                     QString::fromUtf8(shown.close), pair.position));
    }
    if (structure_.pairs[pkStraight].open % 2 != 0) {
      return Fail(
          kErrorUnmatchedFormattingCodes, QStringLiteral(" < \" > "),
          Edit_FormCheckFind(workSpace_, firstLine_, lastLine_, QString(kStraight), QString(kStraight), -1));
    }
    return false;
  }

  // Runs only if the englishGrammarCheck hook is set and answers true. An empty message means that
  // a hook found nothing, whatever the position says.
  bool EnglishStyle() {
    if (!hooks.englishGrammarCheck || !hooks.englishGrammarCheck()) return false;
    int position = 0;
    QString message;
    if (hooks.grammarCheck) {
      hooks.grammarCheck(Edit_SkipTokens(given_), position, message);
      if (!message.isEmpty()) return FailAt(kErrorInvalidGrammar, message, position);
    }
    if (hooks.anACheck) {
      hooks.anACheck(given_, position, message);
      if (!message.isEmpty()) return FailAt(kErrorInvalidAnAUsage, message, position);
    }
    QString tokens;
    position = Edit_CheckForPeriodsForCommas(given_, tokens);
    if (position >= 0) return FailAt(kErrorImbeddedPunctuation, tokens, position);
    return false;
  }

  TWorkSpace& workSpace_;
  // The paragraph as joined by the caller. It is kept beside prepared_, from which quoted links
  // and skipped tokens have been taken out.
  const QString given_;
  const int firstLine_;
  const int lastLine_;
  QString prepared_;
  TStructureScan structure_;
  // Counts in the order of kPairedCodes, filled by CodeScan and read by PairedCodes, so these two
  // must run in that order.
  std::array<int, kPairedCodes.size()> codeCounts_{};
  int offset_ = -1;
};

// The footnote table: each marker with the lines it stands on.
struct TFootNote {
  QString marker;
  // Zero-based rows, one entry for each occurrence, so a row may appear twice.
  std::vector<int> lines;
};

int MarkerOffset(const QStringList& lines, const TFootNote& note, size_t occurrence) {
  const int row = note.lines[occurrence];
  const int column = static_cast<int>(lines[row].indexOf(note.marker)) + 1;
  return MapColumnRow2SelStart(lines, std::max(column, 1), row);
}

}  // namespace

// "\-" switches the check off and "\+" or "\=" switches it on; on a line with both, "\-" wins.
// Other lines keep the state.
uint8_t SetOrphanCheck(uint8_t state, const QString& line) {
  if (line.contains(QStringLiteral("\\-"))) return 0;
  if (line.contains(QStringLiteral("\\+")) || line.contains(QStringLiteral("\\="))) return 1;
  return state;
}

TCheckHooks& CheckHooks() {
  return hooks;
}

QString LastCheckError() {
  return lastCheckError;
}

// A character that is no opening bracket comes back unchanged.
QChar ClosingBracket(QChar ch) {
  switch (ch.unicode()) {
    case u'(':
      return u')';
    case u'<':
      return u'>';
    case u'[':
      return u']';
    case u'{':
      return u'}';
    default:
      return ch;
  }
}

bool IsBibleModule(uint8_t noteType, int32_t module) {
  const std::optional<TNoteModule> entry = Module(noteType, module);
  if (!entry) return false;
  const int32_t code = entry->moduleCode;
  return code == 20 || code == 22 || code == 23 || code == 24;
}

// The place where an error is recorded: it sets the flag that decides the verdict and keeps the
// text, each report replacing the one before. A detail of one character gets its hex code added,
// so that an unprintable one can still be identified.
void ErrorMessageRoutine(int messageId, const QString& detail, bool log, QString& text) {
  checkErrorFound = true;
  QString shown = detail;
  if (detail.size() == 1)
    shown += QStringLiteral(" (#$") + ConvertStringToHex(detail).trimmed() + QLatin1Char(')');
  text = ErrMsgRtn(messageId, shown, log, checkInteractive);
  lastCheckError = text;
}

// Maps a 1-based position in the joined paragraph to an offset, each line taking its length plus
// one for the joining blank. For lines "abc" and "defg", position 6 leaves 6 - 4 = 2, then 2 - 5 =
// -3, giving column 4 + 1 - 3 = 2, the "e". A position past the end gives the end of the last
// line.
int Edit_FindErrorPosition(const TWorkSpace& workSpace, int position, int firstLine) {
  const QStringList& lines = Lines(workSpace);
  if (lines.isEmpty()) return 0;
  int row = std::max(firstLine, 0);
  for (; row < lines.size(); ++row) {
    const int length = static_cast<int>(lines[row].size());
    position -= length + 1;
    if (position <= 0) return MapColumnRow2SelStart(lines, length + 1 + position, row);
  }
  return MapColumnRow2SelStart(lines, static_cast<int>(lines.last().size()) + 1,
                               static_cast<int>(lines.size()) - 1);
}

// Searches backwards by row and column, so the last occurrence is found; -1 when there is none.
int Edit_FindHypertextErrorPosition(const TWorkSpace& workSpace, const QString& code, int firstLine,
                                    int lastLine) {
  const QStringList& lines = Lines(workSpace);
  for (int row = std::min(lastLine, static_cast<int>(lines.size()) - 1); row >= std::max(firstLine, 0);
       --row) {
    for (int column = static_cast<int>(lines[row].size()); column >= 1; --column) {
      if (QStringView(lines[row]).mid(column - 1).startsWith(code))
        return MapColumnRow2SelStart(lines, column, row);
    }
  }
  return -1;
}

// Walks the paragraph's lines again with a depth that may be only 0 or 1, since the earlier scan
// knew positions in the joined text and this one needs offsets in the lines. A depth other than 0
// at the end gives the last mark seen, otherwise the paragraph's start.
int Edit_FormCheckFind(const TWorkSpace& workSpace, int firstLine, int lastLine, const QString& open,
                       const QString& close, int position) {
  const QStringList& lines = Lines(workSpace);
  if (lines.isEmpty() || firstLine < 0 || firstLine >= lines.size()) return 0;
  const int base = MapColumnRow2SelStart(lines, 1, firstLine);
  int result = base;
  int depth = 0;
  int start = firstLine;
  // A blank line ends the search, so a blank first line has to be stepped over or nothing would be
  // searched.
  if (TrimRight(lines[firstLine]).isEmpty()) ++start;
  int lastPlace = MapColumnRow2SelStart(lines, 1, start);
  for (int row = start; row <= lastLine && row < lines.size(); ++row) {
    const QString line = TrimRight(lines[row]);
    if (line.isEmpty()) break;
    bool done = false;
    for (qsizetype column = 0; column < line.size() && !done;) {
      const QStringView rest = QStringView(line).mid(column);
      if (rest.startsWith(open)) {
        lastPlace = MapColumnRow2SelStart(lines, static_cast<int>(column) + 1, row);
        if (open == QString(kLeftSingle)) {
          if (column == 0 || !IsWordCharacter(line[column - 1])) ++depth;
        } else if (open == QString(kStraight) && depth == 1) {
          // Straight quotes open and close with the same mark, so the second one brings the depth
          // back to 0 here and the closing branch is not reached for them.
          depth = 0;
        } else {
          ++depth;
        }
        column += open.size();
      } else if (rest.startsWith(close)) {
        lastPlace = MapColumnRow2SelStart(lines, static_cast<int>(column) + 1, row);
        if (close == QString(kRightSingle)) {
          const QChar after = column + 1 < line.size() ? line[column + 1] : QChar(u' ');
          if (!IsWordCharacter(after)) {
            --depth;
            if (column > 0 && line[column - 1] == u's') ++depth;
          }
        } else {
          --depth;
        }
        column += close.size();
      } else {
        ++column;
      }
      done = depth != 0 && depth != 1;
    }
    if (done) break;
  }
  if (depth != 0) result = lastPlace;
  // When the place found lies before the one remembered by the structure scan, the search goes on
  // from the remembered place to the next mark of either kind. The lines are joined with two
  // characters because offsets count line ends that way.
  if (position >= 0 && result - base < position) {
    result = base + position;
    const QString text = lines.join(QStringLiteral("\r\n"));
    for (qsizetype i = result; i < text.size(); ++i) {
      if (QStringView(text).mid(i).startsWith(open) || QStringView(text).mid(i).startsWith(close))
        return static_cast<int>(i);
    }
  }
  return result;
}

// Requires each footnote marker to stand exactly twice in the whole text, from its first row and
// not from the caret. A brace group may run over a line end. Braces that do not alternate end the
// scan at once; -1 means nothing was found.
int Edit_FormCheckFootNotes(TWorkSpace& workSpace) {
  const QStringList& lines = Lines(workSpace);
  std::vector<TFootNote> table;
  bool open = false;
  QString group;
  for (int row = 0; row < lines.size(); ++row) {
    const QString& line = lines[row];
    for (qsizetype column = 0; column < line.size(); ++column) {
      const QChar c = line[column];
      const int offset = MapColumnRow2SelStart(lines, static_cast<int>(column) + 1, row);
      if (c == u'{') {
        if (open) {
          Report(kErrorMissingClosingCurlyBrace, QString());
          return offset;
        }
        open = true;
        group.clear();
      } else if (c == u'}') {
        if (!open) {
          Report(kErrorMissingOpeningCurlyBrace, QString());
          return offset;
        }
        open = false;
        // Only one to three lower-case letters or digits make a marker. "{12a}" has 3 + 2 = 5
        // characters and counts; "{1234}" has 6 and is ignored like other text in braces.
        if (group.size() + 2 > 5 || group.isEmpty() || (GetTokenType(group) & ~(chLower | chNumber)) != 0)
          continue;
        const QString marker = QLatin1Char('{') + group + QLatin1Char('}');
        auto found =
            std::find_if(table.begin(), table.end(), [&](const TFootNote& n) { return n.marker == marker; });
        // Markers are kept in order of first appearance, so the loop below reports the earliest
        // faulty one.
        if (found == table.end()) found = table.insert(table.end(), TFootNote{marker, {}});
        found->lines.push_back(row);
      } else if (open) {
        group += c;
      }
    }
  }
  for (const TFootNote& note : table) {
    if (note.lines.size() == 1) {
      Report(kErrorMissingFootnote, note.marker);
      return MarkerOffset(lines, note, 0);
    }
    if (note.lines.size() > 2) {
      Report(kErrorDuplicateFootnote, note.marker);
      // The second occurrence is shown when there are more than two.
      return MarkerOffset(lines, note, 1);
    }
  }
  return -1;
}

// The first line alone decides. For a dictionary that is not a file, the note windows are closed
// as a side effect, before the caller rewrites the lines.
bool Edit_DictionaryCheck(const TWorkSpace& workSpace) {
  const QStringList& lines = Lines(workSpace);
  if (lines.isEmpty() || !IsDictionary(lines.first())) return false;
  if (hooks.closeNoteWindows && !workSpace.IsFile)
    hooks.closeNoteWindows(workSpace.NoteType, workSpace.Module, workSpace.NoteNumber);
  return true;
}

// Between two numbered paragraphs there must be exactly one blank line, not counting those inside
// a "\=" block. A number line, two blanks and a number line give a count of 2, and the caret goes
// to the first number line. After the last number nothing is tested.
bool IsBrokenParagraph(int fromLine, TWorkSpace& workSpace) {
  const QStringList& lines = Lines(workSpace);
  bool open = false;
  bool block = false;
  int blanks = 0;
  int firstRow = 0;
  QString firstToken;
  for (int row = std::max(fromLine, 0); row < lines.size(); ++row) {
    const QString line = Trim(lines[row]);
    if (!IsParagraphNumber(line).isEmpty()) {
      if (open) {
        // A block end "\+" directly above the next number stands in for the missing blank line.
        if (blanks == 0 && row > 0 && Trim(lines[row - 1]) == QLatin1String("\\+")) blanks = 1;
        if (blanks != 1) {
          Report(kErrorBlankLineInNumberedParagraph, firstToken);
          workSpace.SelStart = MapColumnRow2SelStart(lines, 1, firstRow);
          return true;
        }
      }
      open = true;
      block = false;
      firstToken = Token(line, 1);
      firstRow = row;
      blanks = 0;
    } else if (open) {
      if (line == QLatin1String("\\=")) {
        block = true;
      } else if (line == QLatin1String("\\+")) {
        block = false;
      } else if (line.isEmpty() && !block) {
        ++blanks;
      }
    }
  }
  return false;
}

// Each call builds a new check, so counts and positions do not carry over from one paragraph to
// the next.
int Edit_CheckParagraph(TWorkSpace& workSpace, const QString& paragraph, int firstLine, int lastLine) {
  return TParagraphCheck(workSpace, paragraph, firstLine, lastLine).Run();
}

// True when nothing was reported. The caret is moved in either case, and the lines may be changed:
// trimmed, formatted by a hook or, for a dictionary, converted.
bool Edit_FormCheck(TWorkSpace& workSpace, bool interactive) {
  checkInteractive = interactive;
  checkErrorFound = false;
  QStringList& lines = Lines(workSpace);
  if (Edit_DictionaryCheck(workSpace)) {
    QString abbreviation = workSpace.FileName;
    if (!workSpace.IsFile) {
      const std::optional<TNoteModule> entry = Module(workSpace.NoteType, workSpace.Module);
      abbreviation = entry ? entry->abbreviation : QString();
    }
    (void)ConvertToInternalDictionary(lines, abbreviation);
    (void)ConvertToExternalDictionary(lines, abbreviation);
    // The conversion to the internal form and back rewrites the lines in place. The caret goes to
    // the first line marked "ERR==>", or to the first line of the text when there is no mark.
    int row = 0;
    for (int i = 0; i < lines.size(); ++i) {
      if (lines[i].contains(QLatin1String("ERR==>"))) {
        row = i;
        break;
      }
    }
    workSpace.SelStart = MapColumnRow2SelStart(lines, 1, row);
    checkInteractive = true;
    return !checkErrorFound;
  }

  // Must come before the caret is mapped to a row, since the hook may change the lines.
  if (hooks.formatLibrary) (void)hooks.formatLibrary(lines);
  int offset = -1;
  int32_t column = 1;
  int32_t startRow = 0;
  (void)MapSelStart2ColumnRow(lines, workSpace.SelStart, column, startRow);
  // An empty text gives row 0, and the loop below then does not run.
  startRow = std::clamp<int32_t>(startRow, 0, std::max<int32_t>(static_cast<int32_t>(lines.size()) - 1, 0));
  orphanCheckOn = 1;
  if (IsBrokenParagraph(startRow, workSpace)) {
    checkInteractive = true;
    return !checkErrorFound;
  }

  QString text;
  int firstLine = startRow;
  int inParagraph = 0;
  uint8_t kind = pkProse;
  int last = startRow - 1;
  for (int i = startRow; i < lines.size(); ++i) {
    last = i;
    const QString line = TrimRight(lines[i]);
    ++inParagraph;
    // Kept before the call to IsParagraph, which is given kind as well and needs to compare it
    // with that of the line before.
    const uint8_t previous = kind;
    // This report sets no offset, so the loop goes on; the result is false even if no other error
    // follows.
    if (Edit_FormCheckHyphens(line)) Report(kErrorOddNumberOfDashes, line);
    const bool starts = IsParagraph(lines, inParagraph, i, kind, previous);
    // Neighbouring block lines stay in one paragraph even where IsParagraph sees a new start.
    const bool inBlocks = (previous == pkEqualBlock || previous == pkFixedBlock) &&
                          (kind == pkEqualBlock || kind == pkFixedBlock);
    if (starts && !inBlocks) {
      if (!text.isEmpty() && !IsNoteIndexMarker(text))
        offset = Edit_CheckParagraph(workSpace, text, firstLine, i - 1);
      text.clear();
      if (offset != -1) break;
      firstLine = i;
      // A blank line at the start is not counted as the first line of the new paragraph.
      inParagraph = line.isEmpty() ? 0 : 1;
    }
    // Updated only after the finished paragraph was checked, so a switch on this line does not
    // reach back to it.
    orphanCheckOn = SetOrphanCheck(orphanCheckOn, line);
    // The stored line must be as long as the trimmed one that is joined, or Edit_FindErrorPosition
    // would count wrongly.
    if (lines[i] != line) lines[i] = line;
    QString joined = line;
    const QString first = Token(line, 1);
    // The bracket of an enumerator such as "a)" would be an unmatched closing in the structure
    // scan. It is blanked in the joined copy only, and replaced instead of removed so that later
    // positions hold.
    if (first.endsWith(QLatin1Char(')')) && !first.startsWith(QLatin1Char('(')) &&
        NoteHangingIndent(first, lines, i)) {
      const qsizetype at = joined.indexOf(first) + first.size() - 1;
      joined[at] = u' ';
    }
    if (!text.isEmpty()) text += QLatin1Char(' ');
    text += joined;
  }
  // The last paragraph has no following start to trigger its check.
  if (offset == -1 && !text.isEmpty() && !IsNoteIndexMarker(text))
    offset = Edit_CheckParagraph(workSpace, text, firstLine, last);
  // Footnotes are examined only when no paragraph gave an offset.
  if (offset == -1) offset = Edit_FormCheckFootNotes(workSpace);

  if (offset != -1) {
    workSpace.SelStart = offset;
    workSpace.SelLength = 2;
  } else {
    const QString whole = lines.join(QStringLiteral("\r\n"));
    const qsizetype marks = whole.indexOf(QStringLiteral("???"));
    workSpace.SelStart = static_cast<int32_t>(marks >= 0 ? marks : whole.size());
  }
  checkInteractive = true;
  return !checkErrorFound;
}

// Checks the caller's own lines, which may be changed by it. The error text is that of the last
// report, and it is empty when there was none because the kept text is cleared first.
bool StrictEditorCheck(QStringList& lines, uint8_t noteType, int32_t module, QString& errorText) {
  TWorkSpace workSpace;
  workSpace.NoteType = noteType;
  workSpace.Module = module;
  workSpace.Lines = &lines;
  workSpace.AssociatedBible = -1;
  lastCheckError.clear();
  bool result = false;
  if (TEngineSelection* selection = EngineSelection()) {
    // The check moves the engine's selection through Select, so the saver is held for as long as
    // the check runs.
    MdsPtrSaver saver(*selection);
    result = Edit_FormCheck(workSpace, false);
  } else {
    result = Edit_FormCheck(workSpace, false);
  }
  errorText = lastCheckError;
  return result;
}
