/*
 * Cuts texts into tokens and turns written references into absolute verse numbers, beside a set of
 * small text helpers. The token routines rest on one scanner, FindToken. Ref2Vrs splits a
 * reference with Token, lets LeadingBookWords find the book by way of BookId and GetBookId, and
 * adds up verses from the header's chapter tables. The book look-ups may switch the engine's
 * shared selection for a moment, with an MdsPtrSaver in scope to put it back. The outcome of a
 * reference is also left in the shared CurrentRef.
 */
#include "core/DLLMisc.h"

#include <algorithm>

#include "core/EngineSeam.h"
#include "core/IoLib.h"
#include "core/UniCode.h"

namespace {

constexpr int32_t kGreekCodePage = 4;
constexpr int32_t kHebrewCodePage = 5;

bool CurrentCodePageIs(int32_t codePage) {
  const TVersification* header = CurrentVersification();
  return header != nullptr && header->CodePage() == codePage;
}

}  // namespace

bool IsTokenSeparator(QChar ch, TTokenSeparators separators) {
  switch (ch.unicode()) {
    case u' ':
    case u'\r':
    case u'\n':
      return true;
    case u'\t':
    case 0x200B:
      return separators == TTokenSeparators::Engine;
    default:
      return false;
  }
}

// toInt alone would accept "+5" or " 5", so IsNumber goes first; ok is then left to catch
// overflow, as with 9999999999.
int32_t DigitsValue(const QString& text) {
  if (!IsNumber(text)) return -1;
  bool ok = false;
  const int32_t value = text.toInt(&ok);
  return ok ? value : -1;
}

TTokenSpan FindToken(const QString& text, int n, TTokenSeparators separators) {
  return FindToken(text, n, separators, 0);
}

// start is the place where an unquoted token began, or -1 between tokens, and counter is lowered
// as each token ends. In the text ab "c d" e with n = 2, the blank at 2 ends the first token, the
// quote at 3 opens the second, and its partner at 7 gives start 4 and length 3.
TTokenSpan FindToken(const QString& text, int n, TTokenSeparators separators, qsizetype from) {
  // One pass with a countdown, so that a caller asking for token 1 of a long
  // line stops at the first separator.
  if (n < 1) return {};
  int counter = n;
  qsizetype start = -1;  // no token open
  const qsizetype length = text.size();
  // A negative from counts as 0. A from inside a token makes the remainder of that token number 1,
  // so a walking caller should pass the end of the token it has just read.
  qsizetype i = std::max<qsizetype>(from, 0);
  while (i < length) {
    const QChar ch = text[i];
    if (IsTokenSeparator(ch, separators)) {
      if (start >= 0) {
        if (--counter < 1) return {true, start, i - start};
        start = -1;
      }
      ++i;
      continue;
    }
    if (ch == u'"' && start < 0) {
      const qsizetype close = text.indexOf(QLatin1Char('"'), i + 1);
      const qsizetype end = close < 0 ? length : close;
      if (--counter < 1) return {true, i + 1, end - (i + 1)};
      // The scan resumes right behind the closing quote, so "a"b is two tokens although no
      // separator stands between them.
      i = close < 0 ? length : close + 1;
      continue;
    }
    if (start < 0) start = i;
    ++i;
  }
  // A token that runs to the end of the text meets no separator, so the loop never counted it; it
  // is the wanted one only if exactly one was still due.
  if (start >= 0 && counter == 1) return {true, start, length - start};
  return {};
}

QString Token(const QString& text, int n) {
  if (n < 1) Signal(QStringLiteral("DllMisc:Token - Token - Tokenid < 1"));
  const TTokenSpan span = FindToken(text, n);
  return span.found ? text.mid(span.start, span.length) : QString();
}

int TokenInt(const QString& text, int n) {
  const QString token = Token(text, n);
  if (token.isEmpty()) return -1;
  // toInt would skip the blank in a quoted token such as " 5", so the characters are checked
  // first. A sign is allowed only in front of something else. A written "-1" gives the same result
  // as a failure.
  for (qsizetype i = 0; i < token.size(); ++i) {
    const QChar ch = token[i];
    const bool sign = i == 0 && (ch == u'-' || ch == u'+') && token.size() > 1;
    if (!sign && (ch < u'0' || ch > u'9')) return -1;
  }
  bool ok = false;
  const int value = token.toInt(&ok);
  return ok ? value : -1;
}

int TokenPos(const QString& text, int n) {
  if (n < 1) Signal(QStringLiteral("DllMisc:TokenPos - Token - Tokenid < 1"));
  const TTokenSpan span = FindToken(text, n);
  return span.found ? static_cast<int>(span.start) + 1 : -1;
}

QString Translate(const QString& text, const QString& toTable, const QString& fromTable) {
  if (toTable.size() != fromTable.size())
    Signal(QStringLiteral("DllMisc:Translate - Invalid Translate Lengths *") + toTable +
           QStringLiteral("**") + fromTable + QLatin1Char('*'));
  QString result = text;
  // Each character is looked up once in its original form, so tables can swap letters: from "ab"
  // to "ba" turns "abba" into "baab".
  for (QChar& ch : result) {
    const qsizetype at = fromTable.indexOf(ch);
    if (at >= 0) ch = toTable[at];
  }
  return result;
}

int Verify(const QString& text, const QString& set) {
  for (qsizetype i = 0; i < text.size(); ++i)
    if (!set.contains(text[i])) return static_cast<int>(i) + 1;
  return 0;
}

bool ChkStrng(int number, bool hebrew) {
  if (number < 0) return false;
  if (hebrew) return number <= 8853;
  return number <= 5999 && number != 2717 && !(number >= 3203 && number <= 3302);
}

// The written form matters, not just the value: "0430" is Hebrew while "430" is Greek, though both
// have the number 430.
bool IsHebrewStrongs(const QString& written, int number) {
  return written.startsWith(QLatin1Char('0')) || number > 5999;
}

int CountCharacters(const QString& text, QChar ch) {
  return static_cast<int>(text.count(ch));
}

QString DeleteChar(const QString& text, QChar ch) {
  QString result = text;
  result.remove(ch);
  return result;
}

QString RemoveCharacters(const QString& text, const QString& characters) {
  QString result = text;
  result.removeIf([&characters](QChar ch) { return characters.contains(ch); });
  return result;
}

QString ReverseString(const QString& text) {
  QString result = text;
  std::reverse(result.begin(), result.end());
  return result;
}

QString Replace(const QString& text, const QString& piece, int position) {
  QString result = text;
  if (position < 1) return piece + result;
  const qsizetype at = position - 1;
  if (at >= result.size()) return result + piece;
  // remove stops at the end of the text, so a piece that reaches past it lengthens the result:
  // "abc" with "XY" at 3 gives "abXY", while "abcdef" gives "abXYef".
  result.remove(at, piece.size());
  result.insert(at, piece);
  return result;
}

QString FmtDec(int number) {
  // The sum is made in 64 bits so that a large int cannot overflow. Numbers above 99999 lose their
  // leading digits: 123456 becomes 223456 and gives "23456".
  return QString::number(static_cast<qint64>(number) + 100000).mid(1, 5);
}

QString FmtMacNotes(const QString& text) {
  const qsizetype bar = text.indexOf(QLatin1Char('|'));
  const qsizetype hash = text.indexOf(QLatin1Char('#'));
  // A "#" in the very first place also leaves the text alone; past this test the text is known to
  // have a first character.
  if (hash <= 0 || bar < 0 || hash >= bar) return text;

  // A line that opens a bracket whose partner closes inside the reference is
  // not in the old format.
  const QChar first = text[0];
  // Any other first character is its own partner, so the text also stays unchanged when that
  // character turns up again inside the reference.
  const QChar partner = first == u'{' ? QChar(u'}') : first == u'(' ? QChar(u')') : first;
  if (text.mid(hash + 1, bar - hash).contains(partner)) return text;

  QString result = text;
  for (;;) {
    const qsizetype nextBar = result.indexOf(QLatin1Char('|'));
    const qsizetype nextHash = result.indexOf(QLatin1Char('#'));
    if (nextBar < 0 || nextHash < 0 || nextHash > nextBar) break;
    // The bar lies behind the "#", so replacing it first keeps nextHash valid.
    result.replace(nextBar, 1, QStringLiteral("\\\\"));
    // Three backslashes stand in for the "#" until the loop is done. Writing the final markup here
    // would put a "#" back, and the next round would find it again.
    result.replace(nextHash, 1, QStringLiteral("\\\\\\"));
  }
  result.replace(QStringLiteral("\\\\\\"), QStringLiteral("\\\\#"));
  return result;
}

bool IsGreek() {
  return CurrentCodePageIs(kGreekCodePage);
}
bool IsHebrew() {
  return CurrentCodePageIs(kHebrewCodePage);
}

// ---- Roman numerals, book names, references and Soundex ------------------------

namespace {

// Module code of a Bible. The module codes belong to the catalogue above
// core; the reference routines only need to recognise this one.
constexpr int32_t kBibleModuleCode = 0;

// An alias must be spelled the way GetBookIdInCurrentModule shapes its text, lower case with a
// capital first letter after any leading digit, or the exact comparison will not match it.
struct TBookAlias {
  const char* alias;
  int32_t book;  // 1-based, standard canon
};

// Abbreviations found in imported texts beyond the canon's own; tried in
// this order, so the first of the two "Phlm" rows is the one that counts.
constexpr TBookAlias kBookAliases[] = {
    {"Ju", 7},    {"Ca", 22},   {"Cant", 22}, {"Jno", 43}, {"Mk", 41},   {"Phi", 50},
    {"1Jno", 62}, {"2Jno", 63}, {"3Jno", 64}, {"Jn", 43},  {"1Jn", 62},  {"2Jn", 63},
    {"3Jn", 64},  {"Ss", 22},   {"Lk", 42},   {"Jo", 43},  {"Apoc", 66}, {"1Kgs", 11},
    {"2Kgs", 12}, {"Pss", 19},  {"Phlm", 57}, {"Dt", 5},   {"Jms", 59},  {"Phlm", 57},
};

// The list is built on first use and kept; the numeral of n stands at index n - 1.
const QStringList& RomanNumerals() {
  static const QStringList numerals = [] {
    static const struct {
      int value;
      const char* numeral;
    } steps[] = {{100, "c"}, {90, "xc"}, {50, "l"}, {40, "xl"}, {10, "x"},
                 {9, "ix"},  {5, "v"},   {4, "iv"}, {1, "i"}};
    QStringList list;
    for (int n = 1; n <= 150; ++n) {
      QString numeral;
      int rest = n;
      // The largest step that fits is taken as often as it fits: 119 gives "c", then "x" from 19,
      // then "ix" from 9, so "cxix".
      for (const auto& step : steps) {
        for (; rest >= step.value; rest -= step.value) numeral += QLatin1String(step.numeral);
      }
      list << numeral;
    }
    return list;
  }();
  return numerals;
}

// 1..150 for a lower-case numeral, 0 otherwise.
int RomanValue(const QString& lowerCase) {
  // The first letter rules out most ordinary words without a search of the list.
  if (lowerCase.isEmpty() || !QStringLiteral("cilvx").contains(lowerCase.at(0))) return 0;
  // A miss gives -1, which the added 1 turns into 0. Only the listed spelling counts, so "iiii" is
  // no numeral.
  return static_cast<int>(RomanNumerals().indexOf(lowerCase)) + 1;
}

bool IsAsciiDigit(QChar ch) {
  return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
}

// Only verse is reset; book, chapter and verseInChapter keep what an earlier reference left there,
// so a failure shows in verse alone.
int32_t FailedReference() {
  CurrentRef.verse = -1;
  return 0;
}

}  // namespace

QString ArabicToRomanNumerals(int32_t number) {
  if (number < 1 || number > 150) return QString();
  return RomanNumerals().at(number - 1);
}

QString CovertRomanNumeralToLowercase(const QString& text) {
  return ToUpper(text) == text ? ToLower(text) : text;
}

bool IsRomanNumeral(const QString& text) {
  return RomanValue(CovertRomanNumeralToLowercase(text)) > 0;
}

QString RomanNumeralsToArabic(const QString& text) {
  const int value = RomanValue(CovertRomanNumeralToLowercase(text));
  return value > 0 ? QString::number(value) : text;
}

int32_t GetBookIdInCurrentModule(const QString& text) {
  const TVersification* header = CurrentVersification();
  if (!header) return -1;
  QString s = ToLower(text.trimmed());
  if (s.size() < 2) return -1;
  // With a leading digit the capital goes to the second character, "1JN" becoming "1Jn"; the size
  // test above makes sure there is one.
  const qsizetype first = IsAsciiDigit(s.at(0)) ? 1 : 0;
  s[first] = ToUpper(s.at(first));

  const int32_t books = header->NumberOfBooks();
  const bool bible = header->ModuleCode() == kBibleModuleCode;
  if (s.size() <= 4) {
    if (bible) {
      for (int32_t book = 0; book < books; ++book) {
        if (header->DefaultBookAbbreviation(book) == s) return book;
      }
    }
    for (int32_t book = 0; book < books; ++book) {
      if (header->GetBookAbr(book) == s) return book;
    }
  }
  if (bible) {
    for (const TBookAlias& alias : kBookAliases) {
      if (s == QLatin1String(alias.alias)) return alias.book - 1;
    }
  }
  // Names are compared without regard to case: "Song of solomon" is how the
  // text above reads a typed "song of Solomon".
  for (int32_t book = 0; book < books; ++book) {
    if (header->GetBooks(book).left(s.size()).compare(s, Qt::CaseInsensitive) == 0) return book;
  }
  return -1;
}

int32_t GetBookId(const QString& text) {
  const int32_t book = GetBookIdInCurrentModule(text);
  if (book >= 0) return book;
  TEngineSelection* selection = EngineSelection();
  const TVersification* header = CurrentVersification();
  if (!selection || !header || header->ModuleCode() != kBibleModuleCode) return book;
  // Another Bible may name its books differently; the default version knows
  // the standard names.
  MdsPtrSaver saved(*selection);
  if (!selection->SetMdsPtr(VSN, DefaultVersion, 0, 0)) return -1;
  // The look-up runs before saved leaves scope, so it still sees the default version, and the
  // index it gives follows that version's book order.
  return GetBookIdInCurrentModule(text);
}

int32_t BookId(uint8_t noteType, TNotePtr notePtr, const QString& reference) {
  TEngineSelection* selection = EngineSelection();
  if (!selection) return -1;
  // The saver has to exist before SetMdsPtr changes the selection, and it covers the early return
  // below as well.
  MdsPtrSaver saved(*selection);
  // A module that cannot be selected has no books: looking in whatever
  // module happens to be current would give a wrong book.
  if (!selection->SetMdsPtr(noteType, notePtr, 0, 0)) return -1;
  return GetBookId(reference);
}

int32_t LeadingBookWords(const QStringList& tokens, int32_t& book) {
  book = -1;
  TEngineSelection* selection = EngineSelection();
  if (!selection) return 0;
  qsizetype words = 0;
  // A token that begins with a digit ends the run, since it is taken for a chapter or verse: "song
  // of solomon 2 1" leaves three words to try.
  while (words < tokens.size() && words < kMostBookNameWords && !tokens.at(words).isEmpty() &&
         !IsAsciiDigit(tokens.at(words).at(0))) {
    ++words;
  }
  // The longest run first: "Song of Solomon 2" is not the book "Song" with
  // the chapter "of". A single word may be any word: "Ps cxix" is Psalm 119.
  for (qsizetype n = words; n >= 1; --n) {
    const QString name = tokens.mid(0, n).join(QLatin1Char(' '));
    book = BookId(selection->CurrentNoteType(), selection->CurrentNotePtr(), name);
    if (book >= 0) return static_cast<int32_t>(n);
  }
  // This serves names such as "1john", whose leading digit leaves words at 0 so that the loop
  // above tries nothing. For an empty list value(0) is an empty string, which names no book.
  book = BookId(selection->CurrentNoteType(), selection->CurrentNotePtr(), tokens.value(0));
  return book >= 0 ? 1 : 0;
}

int32_t Ref2Vrs(const QString& reference) {
  QString s = reference;
  // All three marks become blanks, so "gen 1:3", "gen 1.3" and "gen 1#3" split into the same
  // tokens.
  for (QChar& ch : s) {
    if (ch == QLatin1Char(':') || ch == QLatin1Char('.') || ch == QLatin1Char('#')) {
      ch = QLatin1Char(' ');
    }
  }
  s = ToLower(s.trimmed());
  if (s.isEmpty()) return FailedReference();

  const QString first = Token(s, 1);
  if (first.size() == 1 && IsAsciiDigit(first.at(0)) && s.size() > 1) {
    // "1 john 3:16" names the book "1john".
    qsizetype end = 1;
    while (end < s.size() && IsTokenSeparator(s.at(end))) ++end;
    s.remove(1, end - 1);
  }
  QStringList tokens;
  // Token gives an empty string past the last token, which ends the list; an empty pair of quotes
  // ends it too.
  for (int n = 1;; ++n) {
    const QString token = Token(s, n);
    if (token.isEmpty()) break;
    tokens << token;
  }
  if (!EngineSelection() || !CurrentVersification()) return FailedReference();
  int32_t bookIndex = -1;
  const int32_t bookWords = LeadingBookWords(tokens, bookIndex);
  // The header is read only after the book look-ups, because they may have switched the selection
  // in between.
  const TVersification* header = CurrentVersification();
  if (bookIndex < 0 || !header) return FailedReference();

  const QString chapterToken = tokens.value(bookWords);
  const QString verseToken = tokens.value(bookWords + 1);
  // Roman numerals are accepted for the chapter only. Text that is no number becomes -1 and fails
  // the range test below.
  int32_t chapter = chapterToken.isEmpty() ? 1 : DigitsValue(RomanNumeralsToArabic(chapterToken));
  int32_t verse = verseToken.isEmpty() ? 1 : DigitsValue(verseToken);
  if (chapter < 1 || verse < 1) return FailedReference();

  // The chapter count is the distance to the next book's first chapter, so the header must also
  // answer for the index one past the last book.
  const int32_t firstChapter = header->GetBookChapterIndex(bookIndex);
  const int32_t chapters = header->GetBookChapterIndex(bookIndex + 1) - firstChapter;
  if (chapters == 1 && chapter > 1 && verseToken.isEmpty()) {
    verse = chapter;  // "jude 5" is Jude 1:5
    chapter = 1;
  }
  if (chapter > chapters) return FailedReference();
  int32_t before = 0;
  // Adds the verses of the chapters before the wanted one; chapter 1 adds none. For Genesis 3:5
  // with chapters of 31 and 25 verses, before is 56 and the result is the book's start plus 60.
  for (int32_t c = firstChapter; c <= firstChapter + chapter - 2; ++c) {
    before += header->GetVersesPerChapter(c);
  }
  if (verse > header->GetVersesPerChapter(firstChapter + chapter - 1)) return FailedReference();

  const int32_t result = header->GetBookIndex(bookIndex) + before + verse - 1;
  // CurrentRef is filled only once every check has passed, so its four fields belong together
  // after a success.
  CurrentRef.verse = result;
  CurrentRef.book = bookIndex;
  CurrentRef.chapter = chapter;
  CurrentRef.verseInChapter = verse;
  return result;
}

int32_t Soundex(const QString& word) {
  qsizetype start = 0;
  while (start < word.size()) {
    const QChar ch = word.at(start);
    if ((ch >= QLatin1Char('a') && ch <= QLatin1Char('z')) ||
        (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'))) {
      break;
    }
    ++start;
  }
  if (start == word.size()) return 0;

  const QString lower = ToLower(word.mid(start));
  int32_t code = lower.at(0).unicode() - 'a' + 1;
  // Vowels, h, w, y, ":", "-", the blank and the typographic apostrophe
  // separate consonant groups; the consonants fall into six groups.
  const QString translated = Translate(lower, QStringLiteral("           1111 22222222 33 4 55 6 "),
                                       QStringLiteral(":-aeiouhwy bfpv cgjkqszx dt l mn r\u2019"));
  int digits = 0;
  // "Robert" starts with r = 18 and takes b, r and t as 1, 6 and 3: 18 * 8 + 1 = 145, then 1166,
  // then 9331. The first letter's own group is compared too, so the f of "Pfister" adds nothing.
  for (qsizetype i = 1; i < translated.size() && digits < 3; ++i) {
    const QChar ch = translated.at(i);
    // Characters the table leaves alone (digits, other letters) never count,
    // but they still end a run of one group.
    if (ch == translated.at(i - 1) || ch == lower.at(i) || ch == QLatin1Char(' ')) continue;
    code = code * 8 + (ch.unicode() - '0');
    ++digits;
  }
  // Missing groups count as 0, which keeps the first letter at the weight 512: "Lee" gives 12 *
  // 512 = 6144.
  for (; digits < 3; ++digits) code *= 8;
  return code;
}
