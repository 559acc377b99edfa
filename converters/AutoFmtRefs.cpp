/*
 * Turns the verse references in a note's text into links by undoing earlier links, scanning
 * backwards for numbers with a book name to their left, and rewriting each hit. HyperTextVerses
 * drives this: UnformatReferences prepares the text, ScanWordType and WordType classify words
 * during the scan, and FormatPassage builds the link's passage and tries it on the hypertext
 * parser. Book names are resolved through GetBookName, first in the associated Bible and then in
 * the apocrypha table. State kept between calls is the installed verse style and the apocrypha
 * look-up held by TApocryphaLookupScope. Routines that select a module hold an MdsPtrSaver first,
 * so the caller's selection returns.
 */
#include "converters/AutoFmtRefs.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "compiler/BMVersion.h"
#include "converters/AutoFmtPunct.h"
#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/EngineSeam.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "modules/BibleCtl.h"
#include "modules/BibleDat.h"
#include "modules/DLLCalls.h"
#include "modules/DLLHT.h"
#include "modules/NoteCatalogue.h"
#include "platform/Seams.h"

namespace {

std::function<int32_t()> verseStyle;
const TSeamDeclaration verseStyleSeam("AutoFmtRefs.verseStyle", verseStyle);

constexpr QChar kBlank(u' ');
constexpr QChar kEmDash(0x2014);
// "ff." is held as this one character while the scan runs: it counts as a
// digit and its full stop does not end the reference.
constexpr QChar kFollowing(u'\x01');
const QString kLink = QStringLiteral("\\\\");

// The apocrypha books: the abbreviation written in links, and the full name
// a name is matched against as a prefix.
constexpr std::array<std::pair<const char*, const char*>, 18> kApocrypha = {{
    {"1Es", "1Esdras"},
    {"2Es", "2Esdras"},
    {"Tob", "Tobit"},
    {"Jdt", "Judith"},
    {"Est", "Esther"},
    {"Wis", "Wisdom"},
    {"Sir", "Sirach"},
    {"Bar", "Baruch"},
    {"Aza", "Azariah"},
    {"Sus", "Susanna"},
    {"Bel", "Bel"},
    {"Man", "Manasses"},
    {"1Ma", "1Maccabees"},
    {"2Ma", "2Maccabees"},
    {"3Ma", "3Maccabees"},
    {"4Ma", "4Maccabees"},
    {"2Ps", "2Psalm"},
    {"Eccl", "Ecclesiasticus"},
}};

// Whether every book of the Bible version is a book of the Apocrypha, by
// the abbreviation links write.
bool HoldsApocryphaBooksOnly(TNotePtr version) {
  TEngineSelection* selection = EngineSelection();
  if (selection == nullptr) return false;
  MdsPtrSaver saved(*selection);
  if (!selection->SetMdsPtr(VSN, version, 0, 0)) return false;
  const TVersification* header = CurrentVersification();
  // A version without books has to be refused here: the loop below would find nothing to object to
  // and the answer would be true.
  if (header == nullptr || header->NumberOfBooks() < 1) return false;
  for (int32_t book = 0; book < header->NumberOfBooks(); ++book) {
    const QString abbreviation = header->GetBookAbr(book);
    const auto known = std::find_if(kApocrypha.begin(), kApocrypha.end(), [&](const auto& entry) {
      return abbreviation.compare(QLatin1String(entry.first), Qt::CaseInsensitive) == 0;
    });
    if (known == kApocrypha.end()) return false;
  }
  return true;
}

bool IsDigit(QChar c) {
  return c >= u'0' && c <= u'9';
}
// Upper-case, title-case, or a letter without case.
bool IsCapital(QChar c) {
  return c.isUpper() || c.isTitleCase() || (c.isLetter() && !c.isLower());
}

// The text's character at a 1-based position; a blank at 0 and beyond the end.
QChar At(const QString& text, qsizetype position) {
  return position >= 1 && position <= text.size() ? text[position - 1] : kBlank;
}

QString FirstToken(const QString& text) {
  return Token(text, 1);
}

// The text with each of the characters turned into a blank, trimmed.
QString Blanked(QString text, QStringView characters) {
  // Characters become blanks instead of being removed so that words stay apart: "John.3:16" gives
  // "John 3 16", whose first token is still the book name.
  for (QChar& c : text) {
    if (characters.contains(c)) c = kBlank;
  }
  return text.trimmed();
}

// The word type with the scan's adjustments: numbers set N, a book after
// numbers sets B; a book with no number after it is an ordinary word.
int32_t ScanWordType(const QString& word, TNotePtr bible, TNotePtr apocrypha,
                     const TBookNameReplacements& names, bool& numberSeen, bool& bookFound) {
  // Callers pass everything from the current position to the candidate's end, so the first token
  // is the word the leftward scan has just reached; the words after it were judged in earlier
  // steps.
  int32_t type = WordType(FirstToken(word), bible, apocrypha, names);
  if (type == rwNumber || type == rwRoman) numberSeen = true;
  if (type == rwBook) {
    if (numberSeen) {
      bookFound = true;
      numberSeen = false;
    } else {
      type = rwWord;
    }
  }
  return type;
}

// The book's abbreviation in the associated Bible; empty when the name
// names no book there.
QString BibleBookAbr(const QString& name, TNotePtr bible) {
  TEngineSelection* selection = EngineSelection();
  if (selection == nullptr) return {};
  MdsPtrSaver saved(*selection);
  // A name that is no book ends here. Otherwise the Bible must be selected before CurrentHeader is
  // read, or the abbreviation would come from whatever module was selected before.
  const int32_t book = BookId(VSN, bible, name);
  if (book < 0 || !selection->SetMdsPtr(VSN, bible, 0, 0)) return {};
  const TVersification* header = selection->CurrentHeader();
  return header != nullptr ? header->GetBookAbr(book) : QString();
}

}  // namespace

void InstallVerseStyle(std::function<int32_t()> style) {
  verseStyle = std::move(style);
}

int32_t VerseStyle() {
  return verseStyle ? verseStyle() : vsEnglish;
}

// ---- Book names ---------------------------------------------------------------------

TBookNameReplacements LoadBookNameReplacments(uint8_t noteType, TNotePtr moduleIndex) {
  TBookNameReplacements result;
  QStringList lines;
  const QString file = GetFileNameForList(noteType, moduleIndex, QStringLiteral("BookName.Lst"));
  if (!QFile::exists(file) || !LoadFromFileEx(lines, file)) return result;
  for (const QString& line : lines) {
    const QString name = Token(line, 1);
    if (name.isEmpty()) continue;
    // The two lists must grow together, because BookNameReplacments uses the position of a name in
    // the first as the index into the second.
    result.names.append(name);
    result.replacements.append(Token(line, 2));
  }
  return result;
}

QString BookNameReplacments(const QString& word, const TBookNameReplacements& replacements) {
  const qsizetype i = replacements.names.indexOf(word);
  return i >= 0 ? replacements.replacements[i] : word;
}

QString GetApocryphaBookAbr(const QString& name) {
  QString key = name.trimmed().toLower();
  // Shorter names are refused, which also makes the index 1 used below valid. From three
  // characters on, no two full names in the table begin alike, so a prefix picks one book.
  if (key.size() <= 2) return {};
  // Capitals are laid out as in the table, after a leading digit if there is one: "1ES" becomes
  // "1es" and then "1Es", "TOBIT" becomes "Tobit".
  const qsizetype capital = IsDigit(key[0]) ? 1 : 0;
  key[capital] = key[capital].toUpper();
  QString result;
  // Exact abbreviations are tried apart from the prefixes because not each of them begins its full
  // name: "Jdt" is no prefix of "Judith".
  if (key.size() <= 4) {
    for (const auto& [abbreviation, full] : kApocrypha) {
      if (key == QLatin1String(abbreviation)) result = QLatin1String(abbreviation);
    }
  }
  if (result.isEmpty()) {
    for (const auto& [abbreviation, full] : kApocrypha) {
      if (QLatin1String(full).startsWith(key)) {
        result = QLatin1String(abbreviation);
        break;
      }
    }
  }
  // The table's two names for this book, Sirach and Ecclesiasticus, come out under one
  // abbreviation, so "Ecclesiasticus" gives "Sir".
  return result == QLatin1String("Eccl") ? QStringLiteral("Sir") : result;
}

QString GetBookName(const QString& previousToken, const QString& word, TNotePtr associatedBible,
                    bool& isApocrypha, bool& joinedWithNumber) {
  isApocrypha = false;
  joinedWithNumber = false;
  QString abbreviation;
  // The number is tried with the word before the word alone, so that "1" and "John" give the first
  // letter of John and not the Gospel. Within each attempt the associated Bible comes before the
  // apocrypha table, which therefore answers for names the Bible doesn't know.
  if (previousToken.size() == 1 && previousToken[0] >= u'1' && previousToken[0] <= u'9') {
    const QString joined = previousToken + word;
    abbreviation = BibleBookAbr(joined, associatedBible);
    // The Bible may write its numbered books with a blank ("1 Corinthians").
    if (abbreviation.isEmpty()) abbreviation = BibleBookAbr(previousToken + u' ' + word, associatedBible);
    if (!abbreviation.isEmpty()) {
      joinedWithNumber = true;
    } else {
      abbreviation = GetApocryphaBookAbr(joined);
      isApocrypha = joinedWithNumber = !abbreviation.isEmpty();
    }
  }
  if (abbreviation.isEmpty()) {
    abbreviation = BibleBookAbr(word, associatedBible);
    if (abbreviation.isEmpty()) {
      abbreviation = GetApocryphaBookAbr(word);
      isApocrypha = !abbreviation.isEmpty();
    }
  }
  return abbreviation;
}

int32_t WordType(const QString& word, TNotePtr associatedBible, TNotePtr apocryphaIndex,
                 const TBookNameReplacements& replacements) {
  (void)apocryphaIndex;
  QString w = word;
  // Codes may be stacked in front of a word, so after each one removed the list is tried again
  // from its start. The loop ends when no known code matches, which leaves a stray backslash in
  // the word.
  for (bool stripped = true; stripped && w.startsWith(u'\\');) {
    stripped = false;
    for (const QString& code : PairedFormatCodes()) {
      if (w.startsWith(code)) {
        w.remove(0, code.size());
        stripped = true;
        break;
      }
    }
  }
  if (w.isEmpty()) return rwMarkup;
  w = BookNameReplacments(w, replacements);
  if (IsNumeric(w)) {
    const int32_t value = DigitsValue(w);
    // The numbers "1" to "176" without a leading zero pass; "0", "05", "177" and "1000" are
    // ordinary words and so break off a candidate.
    return w.size() <= 3 && w[0] != u'0' && value >= 1 && value <= 176 ? rwNumber : rwWord;
  }
  // Asked before the book names, so a word that reads as a Roman numeral is never reported as a
  // book.
  if (IsRomanNumeral(w)) return rwRoman;
  bool apocrypha = false;
  bool joined = false;
  // The "1" stands in for a number not yet seen: the scan moves leftwards and meets "Corinthians"
  // before the "1" in front of it, and a Bible that knows the name only with its number would
  // otherwise not recognise it.
  return GetBookName(QStringLiteral("1"), w, associatedBible, apocrypha, joined).isEmpty() ? rwWord : rwBook;
}

namespace {

int apocryphaScopes = 0;
// Empty means not looked up yet in this scope. A look-up that found nothing is kept as -1 and is
// not repeated.
std::optional<TNotePtr> apocryphaInScope;

TNotePtr LookUpAssociatedApocrypha() {
  for (const char* name : {"RAPC", "APC"}) {
    const TNotePtr found = FindModulePtr(QLatin1String(name));
    if (found >= 0) return found;
  }
  TNoteCatalogue* catalogue = NoteCatalogue();
  if (catalogue == nullptr) return -1;
  // Non-standard Bibles are gathered first and examined after the loop, since a version catalogued
  // as the Apocrypha wins even when it stands later in the list, and examining one means selecting
  // the module.
  std::vector<TNotePtr> nonStandard;
  for (TNotePtr i = 0; i < catalogue->ModuleTypeCount(VSN); ++i) {
    const std::optional<TNoteModule> module = catalogue->FindModuleType(VSN, i);
    if (!module || module->header != 1) continue;
    if (module->moduleCode == mcApocrypha) return i;
    if (module->moduleCode == mcNonStdBible) nonStandard.push_back(i);
  }
  for (const TNotePtr i : nonStandard) {
    if (HoldsApocryphaBooksOnly(i)) return i;
  }
  return -1;
}

}  // namespace

TApocryphaLookupScope::TApocryphaLookupScope() {
  ++apocryphaScopes;
}

TApocryphaLookupScope::~TApocryphaLookupScope() {
  if (--apocryphaScopes == 0) apocryphaInScope.reset();
}

TNotePtr GetAssociatedApocrypha() {
  if (apocryphaScopes == 0) return LookUpAssociatedApocrypha();
  if (!apocryphaInScope) apocryphaInScope = LookUpAssociatedApocrypha();
  return *apocryphaInScope;
}

QString GetAssociatedApocryphaName(TNotePtr index) {
  const std::optional<TNoteModule> module = FindNoteModule(VSN, index);
  return QStringLiteral("/") + (module ? module->abbreviation : QStringLiteral("RAPC"));
}

void CommentaryBookAndChapter(uint8_t noteType, TNotePtr module, int32_t verse, QString& book,
                              QString& chapter) {
  book.clear();
  chapter.clear();
  TEngineSelection* selection = EngineSelection();
  if (selection == nullptr) return;
  MdsPtrSaver saved(*selection);
  const int32_t bookNumber = ReferenceToBookNumber(noteType, module, verse);
  const int32_t chapterNumber = ReferenceToChapterNumber(noteType, module, verse);
  // The book and chapter numbers count from 1, so anything below means the verse has no place. The
  // abbreviation is asked for by an index from 0, hence the subtraction.
  if (bookNumber < 1 || chapterNumber < 1 || !selection->SetMdsPtr(noteType, module, 0, 0)) return;
  book = DefaultBookAbbreviation(bookNumber - 1);
  if (!book.isEmpty()) chapter = QString::number(chapterNumber);
}

// ---- Undoing links ------------------------------------------------------------------

QString UnformatReferences(const QString& text, TNotePtr apocryphaIndex, uint8_t noteType,
                           int32_t noteNumber) {
  QString book;
  QString chapter;
  // The separators are added here so that both parts can be put straight in front of a bare verse:
  // with "Joh " and "3:", the link "\\#5\\" unwraps to "Joh 3:5".
  if (noteType == NTS) {
    CommentaryBookAndChapter(VSN, DefaultVersion, noteNumber, book, chapter);
    if (!book.isEmpty()) {
      book += kBlank;
      chapter += u':';
    }
  }
  QString source = text;
  source.remove(GetAssociatedApocryphaName(apocryphaIndex) + kBlank);
  source.remove(QStringLiteral("/APC "));

  const QString open = QStringLiteral("\\\\#");
  QString result;
  result.reserve(source.size());
  bool awaitingOpen = true;
  for (qsizetype i = 0; i < source.size();) {
    const QString& awaited = awaitingOpen ? open : kLink;
    if (QStringView(source).mid(i).startsWith(awaited)) {
      i += awaited.size();
      if (awaitingOpen && !book.isEmpty()) {
        // A commentary's bare verse ("\\#5\\", "\\#3:5\\") gains its book,
        // and a verse with no chapter the chapter too.
        qsizetype j = i;
        while (j < source.size() && (source[j] == kBlank || source[j] == u'\r' || source[j] == u'\n')) ++j;
        // The character after the first digit tells a verse from a numbered book: "5-7" and "3:5"
        // gain the book, while "1Jo 4:8" has a letter there and already names its own.
        const QChar after = j + 1 < source.size() ? source[j + 1] : kBlank;
        if (j < source.size() && IsDigit(source[j]) &&
            (IsDigit(after) || QStringView(u" ,-:\\").contains(after))) {
          result += book;
          // Runs over a list such as "5,7-9". Reaching the closing code means no colon was met, so
          // the chapter is missing and is added; "3:5" stops at its colon and gets the book alone.
          qsizetype k = j;
          while (k < source.size() && (IsDigit(source[k]) || source[k] == u',' || source[k] == u'-')) ++k;
          if (k < source.size() && source[k] == u'\\') result += chapter;
        }
      }
      awaitingOpen = !awaitingOpen;
      continue;
    }
    result += source[i++];
  }

  if (result.contains(u'#') && result.contains(u'|')) {
    for (qsizetype bar = result.size() - 1; bar >= 0; --bar) {
      if (result[bar] != u'|') continue;
      // Looks back at most 100 characters for the "#" that belongs to this bar and stops at
      // another bar, so a lone "|" in the text is left as it is. "#Joh 3:16|text" becomes "Joh
      // 3:16 text".
      for (qsizetype k = bar - 1; k >= 0 && k >= bar - 100 && result[k] != u'|'; --k) {
        if (result[k] != u'#') continue;
        if (bar + 1 < result.size() && result[bar + 1] == kBlank) {
          result.remove(bar, 1);
        } else {
          result[bar] = kBlank;
        }
        // The bar is dealt with before the "#" goes, because removing the "#" shifts everything
        // after it. The search then continues to the left of that place.
        result.remove(k, 1);
        bar = k;
        break;
      }
    }
  }
  return result;
}

// ---- Passages -----------------------------------------------------------------------

QString FormatForeignPassage(const QString& text) {
  QString w = text;
  w.replace(QLatin1String(": "), QLatin1String(":"));
  w.replace(QLatin1String(" :"), QLatin1String(":"));
  // Each token is judged by itself, so "3:16 4:2" keeps both colons. In "3:16:18" the colons first
  // become commas, "3,16,18", and then the first comma turns back into a colon: "3:16,18".
  QStringList tokens = w.split(kBlank);
  for (QString& token : tokens) {
    if (token.count(u':') <= 1) continue;
    token.replace(u':', u',');
    token[token.indexOf(u',')] = u':';
  }
  return tokens.join(kBlank);
}

QString FormatPassageCommas(const QString& passage) {
  QString result = passage;
  for (qsizetype i = 0; i + 2 < result.size(); ++i) {
    if (result[i] != u',') continue;
    const QChar next = result[i + 1];
    // A comma before a book name separates references, also when the name starts with its number,
    // as in ",1Jo". A comma between verses of one chapter, as in "16,18", must stay.
    bool separates = next == kBlank || IsCapital(next) || (IsDigit(next) && IsCapital(result[i + 2]));
    if (!separates && IsDigit(next)) {
      qsizetype k = i + 1;
      while (k < result.size() && IsDigit(result[k])) ++k;
      // A built passage has a blank before its colon, so the colon is looked for one character
      // past the digits: in "3 :16,4 :2" the 4 is a chapter and its comma becomes a blank.
      separates = k + 1 < result.size() && result[k + 1] == u':';
    }
    if (separates) result[i] = kBlank;
  }
  return DeleteSpaces(result);
}

QString FormatPassage(const QString& text, TNotePtr associatedBible, TNotePtr apocryphaIndex,
                      const TBookNameReplacements& replacements) {
  const QString apocryphaName = GetAssociatedApocryphaName(apocryphaIndex);
  QString w = text;
  // Digits and full stops alone, such as "3.16" or "1984", are a plain number and no reference.
  if (w.size() >= 2 && std::all_of(w.cbegin(), w.cend(), [](QChar c) { return IsDigit(c) || c == u'.'; }))
    return {};
  // The full stop of an abbreviated book must go before the styles below turn full stops into
  // colons: "Ge. 1.5" would otherwise become "Ge: 1:5".
  for (qsizetype i = 1; i + 1 < w.size(); ++i) {
    if (w[i] == u'.' && w[i - 1].isLetter() && w[i + 1] == kBlank) w[i] = kBlank;
  }
  switch (VerseStyle()) {
    case vsFrench:
      if (!w.contains(u':')) w.replace(u'.', u':');
      break;
    case vsGerman:
      // Text with a colon is taken as written. Otherwise "Joh 3,16.18" becomes "Joh 3,16,18", then
      // "Joh 3:16:18", and FormatForeignPassage leaves "Joh 3:16,18".
      if (!w.contains(u':')) {
        w = w.trimmed();
        w.replace(u'.', u',');
        w.replace(u',', u':');
        w = FormatForeignPassage(w);
      }
      break;
    default:
      w.replace(u'.', u':');
      break;
  }
  TEngineSelection* selection = EngineSelection();
  if (selection == nullptr) return {};
  MdsPtrSaver saved(*selection);
  (void)selection->SetMdsPtr(VSN, associatedBible, 0, 0);
  w = ConvertSemiColonsToChapters(w);
  w.replace(u'&', u',');
  w.replace(u'_', u'-');
  for (QChar c : {QChar(u'.'), QChar(u';'), QChar(u'#')}) w.replace(c, kBlank);
  // Makes each colon a token of its own, so chapter and verse are classified separately and the
  // loop can tell from a result ending in ":" that a verse comes next.
  w.replace(QLatin1String(":"), QLatin1String(" : "));

  const QStringList tokens = w.split(kBlank, Qt::SkipEmptyParts);
  QString result;
  bool bookFound = false;
  bool numberFound = false;
  QString previous;
  for (qsizetype n = 0; n < tokens.size(); ++n) {
    QString token = BookNameReplacments(tokens[n], replacements);
    QString previousToken = previous;
    previous = token;
    // A number that opens the passage can only be the one digit of a numbered book, so "12 John 3"
    // is given up.
    if (token == QLatin1String("p") || token == QLatin1String("Ep") ||
        (n == 0 && IsNumeric(token) && token.size() > 1)) {
      result.clear();
      break;
    }
    if (n > 0) {
      // A verse list such as "16,18" is not a number to WordType, so the part before its first
      // comma or colon is tested here to record that the passage has a number.
      qsizetype cut = token.size();
      for (QChar c : {QChar(u','), QChar(u':')}) {
        const qsizetype at = token.indexOf(c);
        if (at >= 0 && at < cut) cut = at;
      }
      if (IsNumeric(token.left(cut))) numberFound = true;
    }
    if (token == QLatin1String("I")) token = QStringLiteral("1");
    if (token == QLatin1String("II")) token = QStringLiteral("2");
    if (token == QLatin1String("III")) token = QStringLiteral("3");
    // A number above 176 is no chapter or verse ("Psalm 200").
    if (IsNumeric(token) && DigitsValue(token) > 176) {
      result.clear();
      break;
    }
    const bool glued = result.endsWith(u':');
    switch (WordType(token, associatedBible, apocryphaIndex, replacements)) {
      case rwNumber:
        if (DigitsValue(token) > 176) {
          result.clear();
          n = tokens.size();
          continue;
        }
        if (glued) {
          result += token;
          // A number joined to a colon is a verse and must not be offered as the number of the
          // next book: in "Mark 3:1 John 2" the second book is John, not 1 John.
          previous.clear();
        } else {
          result += kBlank + token;
        }
        numberFound = true;
        break;
      case rwRoman:
        result += kBlank + RomanNumeralsToArabic(token);
        // A Roman numeral is taken as a chapter and brings its own colon if none follows: "John IV
        // 5" gives "4:" and the 5 is then joined to it. Without a verse the colon is cut off after
        // the loop.
        if (n + 1 >= tokens.size() || tokens[n + 1] != QLatin1String(":")) result += u':';
        numberFound = true;
        break;
      case rwBook: {
        bool apocrypha = false;
        bool joined = false;
        const QString abbreviation = GetBookName(previousToken, token, associatedBible, apocrypha, joined);
        if (abbreviation.isEmpty()) {
          result += kBlank + token;
          break;
        }
        bookFound = true;
        // The book's number was already written as a token of its own. Its digit is taken back,
        // since the abbreviation contains it.
        if (joined && !result.isEmpty()) result.chop(1);
        // The selector is written once, in front of the first apocrypha book of the passage.
        if (apocrypha && !result.contains(apocryphaName)) result += apocryphaName;
        result += kBlank + abbreviation;
        break;
      }
      default:
        result += glued ? token : kBlank + token;
        break;
    }
  }

  result.replace(QLatin1String(", "), QLatin1String(","));
  result.replace(kEmDash, u'-');
  result.replace(QLatin1String("- "), QLatin1String("-"));
  result.replace(QLatin1String(" -"), QLatin1String("-"));
  if (result.endsWith(u':')) result.chop(1);
  if (result.endsWith(u',')) result.chop(1);
  if (result.split(kBlank, Qt::SkipEmptyParts).size() >= 2 && bookFound && numberFound) {
    result.replace(QLatin1String("ff "), QLatin1String("ff. "));
    result = DeleteSpaces(result.trimmed());
    result.replace(QLatin1String(": "), QLatin1String(" "));
    (void)selection->SetMdsPtr(VSN, associatedBible, 0, 0);
    THT ht;
    if (!HTGet(u'#' + result, ht, VSN, associatedBible, 0) && !result.contains(QLatin1String("???"))) {
      result += QLatin1String("???");
    }
    result.prepend(u'#');
  } else {
    result.clear();
  }
  result = FormatPassageCommas(result);
  result.replace(u'$', u';');
  return result;
}

// ---- The scan -----------------------------------------------------------------------

namespace {

// The state of the scan over one text (positions 1-based, 0 for none).
struct TScan {
  qsizetype end = 0;    // E: the candidate's last character
  qsizetype start = 0;  // S: its first
  qsizetype open = 0;   // O: an opening bracket before it
  qsizetype close = 0;  // C: a closing bracket after it
  bool numberSeen = false;
  bool bookFound = false;
  void Clear() { *this = TScan(); }
};

}  // namespace

QString HyperTextVerses(const QString& text, TNotePtr associatedBible, uint8_t noteType, int32_t noteNumber,
                        TNotePtr moduleIndex) {
  const TNotePtr apocrypha = GetAssociatedApocrypha();
  // The prefix puts a blank before the first word, so a reference that opens the text is closed by
  // the same branch as any other. It is cut off again at the end.
  QString t = QStringLiteral("~~~ ") + UnformatReferences(text, apocrypha, noteType, noteNumber);
  const TBookNameReplacements names = LoadBookNameReplacments(noteType, moduleIndex);
  StatusForLongText(t, QStringLiteral("Hypertext Verses "));
  t.replace(QLatin1String("ff."), QString(kFollowing));
  // A reference written with no-break blanks ("1\u00A0Peter", "Genesis\u00A01:26")
  // is read as one with blanks.
  for (qsizetype i = 1; i + 1 < t.size(); ++i) {
    if (t[i] == QChar(0x00A0) && (IsDigit(t[i - 1]) || IsDigit(t[i + 1]))) t[i] = kBlank;
  }

  // A number can end a candidate only when one of these characters or the end of the text follows,
  // so the digits of "16th" are passed over.
  const QStringView candidateEnds = u" ,:;.?!\\-\u2014";
  TScan s;
  const auto finish = [&](qsizetype& p) {
    if (!s.bookFound || s.start <= 1) {
      s.Clear();
      return;
    }
    bool skippedText = false;
    // Moves the start right to the passage itself, past the blank and any format code: in "\@John
    // 3:16" the link opens after "\@". The flag remembers that something was passed, so no blank
    // is put between code and link.
    while (s.start <= s.end) {
      const QChar c = At(t, s.start);
      if (IsDigit(c) || IsCapital(c) || c == u'/') break;
      if (c != kBlank) skippedText = true;
      ++s.start;
    }
    // A numbered book keeps its number: "1 John".
    // (A quotation mark or a bracket may stand before the number too.)
    if (At(t, p) == kBlank && At(t, p - 1) >= u'1' && At(t, p - 1) <= u'5' &&
        (QStringView(u" \"([{").contains(At(t, p - 2)) || p == 2)) {
      s.start = p - 1;
      p -= 1;  // the scan goes on from p - 2
    }
    QString passage = t.mid(s.start - 1, s.end - s.start + 1);
    passage.replace(kFollowing, QLatin1String("ff."));
    passage = FormatPassage(passage, associatedBible, apocrypha, names);
    if (passage.isEmpty()) {
      s.Clear();
      return;
    }
    if (s.open > 0 && s.close > 0) {
      // Brackets directly around a reference become a footnote's braces. This has to happen before
      // the replacement below, which changes the length and would leave the closing position
      // wrong.
      t[s.open - 1] = u'{';
      t[s.close - 1] = u'}';
    }
    // Where a "\\" already stands directly before the passage, no codes are added, since another
    // one would end the stretch that this one opened.
    if (!(At(t, s.start - 2) == u'\\' && At(t, s.start - 1) == u'\\')) {
      const QChar before = At(t, s.start - 1);
      const bool separated =
          before == kBlank || before == u'\r' || before == u'\n' || before == u'"' || skippedText;
      passage = (separated ? kLink : kBlank + kLink) + passage + kLink;
    }
    t.replace(s.start - 1, s.end - s.start + 1, passage);
    if (s.open > 0 && At(t, s.open - 1) != kBlank) t.insert(s.open - 1, kBlank);
    s.Clear();
  };

  // Going from the end to the start keeps the positions still to be visited valid while links of
  // another length are put in behind them. In "read John 3:16" the 6 sets the end, the blank
  // before "3" sets the start, and the blank before "John" finds the book and finishes.
  for (qsizetype p = t.size(); p >= 0; --p) {
    const QChar c = At(t, p);
    if (IsDigit(c) || c == kFollowing) {
      if (s.end == 0) {
        if (candidateEnds.contains(At(t, p + 1))) {
          s.Clear();
          s.end = p;
        }
      } else {
        s.numberSeen = true;
      }
    } else if (c == kBlank || c == kEmDash) {
      if (s.end == 0) continue;
      const QString word = Blanked(t.mid(p - 1 < 0 ? 0 : p - 1, s.end - p + 1), u".,:;-\u2014");
      const int32_t type = ScanWordType(word, associatedBible, apocrypha, names, s.numberSeen, s.bookFound);
      if (type == rwWord || type == rwMarkup) {
        s.open = 0;
        if (s.start != 0) {
          finish(p);
        } else {
          s.Clear();
        }
      } else {
        // After a dash the start is the character behind it, so the dash stays outside the link; a
        // blank may be included because finish steps over it.
        s.start = p == 0 ? 1 : (c == kEmDash ? p + 1 : p);
        if (s.bookFound) finish(p);
      }
    } else if (QStringView(u"(<[{").contains(c)) {
      if (s.end == 0) continue;
      const QString word = Blanked(t.mid(p, s.end - p), u".,:;-");
      const int32_t type = ScanWordType(word, associatedBible, apocrypha, names, s.numberSeen, s.bookFound);
      if (type != rwWord) {
        s.start = p + 1;
        s.open = p;
      }
      // A bracket bounds the candidate on the left, so it is finished even without a book: for
      // "(4:8)" finish just clears the state.
      if (s.start != 0) finish(p);
    } else if (c == u'"' && s.end != 0 && At(t, p - 1) == kBlank) {
      // An opening quotation mark bounds the words like a blank ("see
      // "Genesis 1:28"").
      const QString word = Blanked(t.mid(p, s.end - p), u".,:;-\u2014");
      const int32_t type = ScanWordType(word, associatedBible, apocrypha, names, s.numberSeen, s.bookFound);
      if (type == rwWord || type == rwMarkup) {
        s.open = 0;
        if (s.start != 0) {
          finish(p);
        } else {
          s.Clear();
        }
      } else {
        s.start = p + 1;
        if (s.bookFound) finish(p);
      }
    } else if (QStringView(u")>]}\"").contains(c)) {
      s.Clear();
      // A quotation mark with a blank before it opens a quotation, so the new candidate ends
      // before that blank, not between the two.
      s.end = c == u'"' && At(t, p - 1) == kBlank ? p - 2 : p - 1;
      // The codes that close a stretch right before the bracket
      // ("(\\@John 3:16\\@)") stay outside the passage, so the link nests
      // inside them.
      while (s.end > 2 && PairedFormatCodes().contains(t.mid(s.end - 2, 2))) s.end -= 2;
      s.close = p;
    } else if (c == u'#') {
      // Numbers to the right of a "#" must not be joined with a book name to its left.
      s.Clear();
    } else if (c == u'-' && At(t, p + 1) == u'-') {
      // A double hyphen separates like a dash between clauses: numbers after it are not carried
      // over to a book before it.
      s.end = 0;
    }
  }

  t = MergeAdjacentLinks(t);
  // Restores the "ff." that stand outside references; those inside a passage were restored in
  // finish.
  t.replace(kFollowing, QLatin1String("ff."));
  t = FormatOrphans(FormatFootnotes(FormatOrphans(t)));
  // The clean-up may have closed up the blank of the prefix (a text that
  // begins with punctuation): only the prefix goes, never the text.
  return t.mid(t.startsWith(QLatin1String("~~~ ")) ? 4 : 3);
}
