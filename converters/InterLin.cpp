/*
 * Turns an interlinear note into an annotated draft and, on the next run, into a finished note
 * with a translation. No state is stored between the runs: AutoFormatInterlinear tells the stage
 * from the note's own text, by its "\&\&" line or its "»" lines. Annotate adds tense marks and
 * lexicon renderings; Compose strips them again, builds the translation and checks the note's
 * numbers against those of the verse. The steps edit one line list in place and rely on each
 * other's marks, so their order matters.
 */
#include "converters/InterLin.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "converters/CnvtInt.h"
#include "converters/DevFolders.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "modules/BibleCtl.h"
#include "modules/BibleDat.h"
#include "modules/Common.h"
#include "modules/GrkHeb.h"
#include "modules/NoteCatalogue.h"

namespace {

constexpr int32_t kFirstNewTestamentVerse = 23146;
constexpr qsizetype kMeaningWidth = 65;
const QString kFinished = QStringLiteral("\\&\\&");
const QString kEmptyLine = QStringLiteral("\\&");
const QString kMeaningMark = QStringLiteral("\u00BB");
const QString kItalic = QStringLiteral("\\@");

// Searched in this order by AutoFormatInterlinearIsImperfect.
constexpr const char* kImperfectCodes[] = {"8799", "8686", "8762", "8735", "8691", "8714", "8748",
                                           "8681", "8696", "8698", "8704", "8709", "8720", "8721",
                                           "8725", "8729", "8731", "8733", "8741", "8746", "8755",
                                           "8766", "8770", "8779", "8783", "8787", "8792", "8807"};

// The absolute verse of book:chapter:verse in the standard versification.
int32_t StandardVerse(const char* book, int32_t chapter, int32_t verse) {
  const TCanon& canon = BibleCanon();
  for (size_t b = 0; b < canon.rows.size(); ++b) {
    if (canon.rows[b].abbreviation != QLatin1String(book)) continue;
    // Starts at the book's first verse; for 4:8 the loop adds the lengths of chapters 1 to 3, and
    // the return adds 7.
    int32_t absolute = canon.bookIndex[b];
    const int32_t firstChapter = canon.chapterIndex[b] - 1;
    for (int32_t c = 1; c < chapter; ++c)
      absolute += canon.versesPerChapter[static_cast<size_t>(firstChapter + c - 1)];
    return absolute + verse - 1;
  }
  return -1;
}

bool IsBlank(const QString& line) {
  return line.trimmed().isEmpty();
}

// The length of the Hebrew or Greek code at `i` ("\^", "\~", or "\^" behind
// one of the marks "-", "+", "!", "@"); 0 when none begins there.
qsizetype CodeLengthAt(const QString& text, qsizetype i) {
  // The mark is taken as part of the code, so that StripWords removes it with the word; before
  // "\~" a mark is ordinary text.
  if (i + 2 < text.size() && QStringView(u"-+!@").contains(text[i]) && text[i + 1] == u'\\' &&
      text[i + 2] == u'^')
    return 3;
  if (i + 1 < text.size() && text[i] == u'\\' && (text[i + 1] == u'^' || text[i + 1] == u'~')) return 2;
  return 0;
}

// The line without its Hebrew and Greek words (each code pair with what
// lies between); `codes` is the number of codes met.
QString StripWords(const QString& line, int& codes) {
  QString out;
  codes = 0;
  bool open = false;
  for (qsizetype i = 0; i < line.size();) {
    if (const qsizetype length = CodeLengthAt(line, i); length > 0) {
      ++codes;
      // Opening and closing codes look alike, so only the parity tells them apart. After an
      // unclosed code the rest of the line is dropped, which is why Compose tests `codes` for an
      // odd count.
      open = !open;
      i += length;
      continue;
    }
    if (!open) out += line[i];
    ++i;
  }
  return out;
}

void UpperCaseFirstLetter(QString& text) {
  for (QChar& ch : text) {
    if (ch.isLetter()) {
      ch = ch.toUpper();
      return;
    }
  }
}

// Moves the line's number run (from its first digit over digits and blanks)
// to its end when anything follows the run; the run's numbers.
QStringList MoveNumbersToEnd(QString& line) {
  qsizetype first = 0;
  while (first < line.size() && !IsNumber(line[first])) ++first;
  if (first == line.size()) return {};
  qsizetype end = first;
  while (end < line.size() && (IsNumber(line[end]) || line[end] == u' ')) ++end;
  const QString run = line.mid(first, end - first).trimmed();
  // A run that already ends the line stays in place, but its numbers are still returned for
  // MarkUsed. "\^x\^ 430 8804 God" becomes "\^x\^ God 430 8804".
  if (end < line.size()) {
    QString rest = line.left(first) + line.mid(end);
    while (rest.endsWith(u' ')) rest.chop(1);
    line = rest + u' ' + run;
  }
  return run.split(u' ', Qt::SkipEmptyParts);
}

// A number of the verse's list that a line used is negated.
void MarkUsed(std::vector<int32_t>& numbers, const QStringList& used) {
  for (const QString& text : used) {
    const int32_t n = text.toInt();
    const auto it = std::find(numbers.begin(), numbers.end(), n);
    // One use negates one entry, and a negated entry no longer matches. A number that stands twice
    // in the verse but once in the note therefore stays listed once as unused.
    if (n > 0 && it != numbers.end()) *it = -n;
  }
}

void SortUnique(QStringList& list) {
  std::sort(list.begin(), list.end(),
            [](const QString& a, const QString& b) { return StringCompare(a, b) < 0; });
  list.erase(std::unique(list.begin(), list.end()), list.end());
}

void AppendSplit(QStringList& lines, const QString& text) {
  lines.append(text.split(u'\n'));
}

// First pass: parsing texts, tense marks and meaning lines.
void Annotate(QStringList& lines, int32_t verse) {
  for (QString& line : lines) line = AutoAddVerbParsings(line, verse < kFirstNewTestamentVerse);
  QString text = lines.join(u'\n');
  // One hit anywhere in the note switches the marking on for all its lines, so the test runs on
  // the joined text, after the parsing step has had its turn.
  if (text.contains(QLatin1String("1961")) || text.contains(QLatin1String("shall")) ||
      text.contains(QLatin1String("will")) || AutoFormatInterlinearIsImperfect(text) > 0) {
    static const std::pair<const char*, const char*> kTenseMarks[] = {
        {"should", "should*"}, {"would", "would*"}, {"shall", "shall*"}, {"had", "had*"},
        {"will", "will*"},     {"1961", "1961*"},   {"1980", "3212*"}};
    for (const auto& [from, to] : kTenseMarks) text.replace(QLatin1String(from), QLatin1String(to));
    for (const char* code : kImperfectCodes) text.replace(QLatin1String(code), QLatin1String(code) + u'*');
  }
  lines = text.split(u'\n');
  AutoFormatInterlinearInsertMeanings(lines);
}

// Second pass: the literal translation below "\&\&".
void Compose(QStringList& lines, int32_t verse) {
  // The stars must go before MoveNumbersToEnd runs, because it passes over digits and blanks only
  // and would end a run at "1961*".
  for (QString& line : lines) line.remove(u'*');
  AutoFormatInterlinearRemoveMeanings(lines);
  std::vector<int32_t> numbers = GetStrongsNumbersFromBible(QStringLiteral("_AV"), verse);
  // A number directly before a 0 counts as used from the start: 430, 0, 853 becomes -430, 0, 853,
  // and 430 is not reported below.
  for (size_t i = 1; i < numbers.size(); ++i) {
    if (numbers[i] == 0 && numbers[i - 1] > 0) numbers[i - 1] = -numbers[i - 1];
  }
  // Taken before anything is appended, so that the loop does not treat the translation lines it
  // adds as interlinear lines.
  const qsizetype interlinearLines = lines.size();
  lines.append(kFinished);
  for (qsizetype i = 0; i < interlinearLines; ++i) {
    QString line = AutoFormatInterlinearItalics(lines[i]);
    int codes = 0;
    QString stripped = StripWords(line, codes);
    // Such a line gets no translation, and its numbers are not marked as used, so they can turn up
    // in the closing "***" list.
    if (codes % 2 != 0) {
      lines[i] = line + QStringLiteral(" *** Unmatched Hebrew/Greek markers");
      continue;
    }
    // Numbers that stood between the word and its rendering go behind it: "\^x\^ 430 God" is
    // stripped to " 430 God" and becomes "God 430".
    qsizetype lead = 0;
    while (lead < stripped.size() && (IsNumber(stripped[lead]) || stripped[lead] == u' ')) ++lead;
    stripped = (stripped.mid(lead) + stripped.left(lead)).trimmed();
    // More than two codes mean more than one word on the line, so it is copied below whole and
    // flagged instead of being translated.
    if (codes > 2) {
      line += QStringLiteral(" ***");
      lines[i] = line;
      lines.append(line + QStringLiteral(" ***"));
      continue;
    }
    QString literal = stripped;
    if (i == 0) UpperCaseFirstLetter(literal);
    // The longer marks go first; removing "_ " before them would leave "!!" or "%" behind.
    literal.remove(QStringLiteral("!!_ "));
    literal.remove(QStringLiteral("%_ "));
    literal.remove(QStringLiteral("_ "));
    literal = literal.trimmed();
    if (!literal.isEmpty()) lines.append(literal);
    // The literal text is already taken, so moving the numbers changes the interlinear line only.
    // A line whose text starts with "\!(" keeps its numbers where they are, and they do not count
    // as used.
    if (!stripped.startsWith(QLatin1String("\\!("))) MarkUsed(numbers, MoveNumbersToEnd(line));
    lines[i] = line;
  }
  QString unused;
  // What is still positive was used by no line: -430, 853 gives "***  853".
  for (const int32_t n : numbers) {
    if (n > 0) unused += u' ' + QString::number(n);
  }
  if (!unused.isEmpty()) lines.append(QStringLiteral("*** ") + unused);
  // Has to come last: it writes two "\^" codes for each letter, which the count above would take
  // for a second word on the line.
  AutoFormatInterlinearAcrostic(lines);
}

}  // namespace

bool IsInterlinear(uint8_t noteType, TNotePtr module) {
  const std::optional<TNoteModule> entry = FindNoteModule(noteType, module);
  return entry && CompareModuleAbr(entry->abbreviation, QStringLiteral("_Interlinear")) == 0;
}

bool IsAramaic(int32_t verse) {
  struct TRange {
    const char* book;
    int32_t chapter1, verse1, chapter2, verse2;
  };
  static const TRange kAramaic[] = {
      {"Ezr", 4, 8, 6, 18}, {"Ezr", 7, 12, 7, 26}, {"Jer", 10, 11, 10, 11}, {"Da", 2, 4, 7, 28}};
  for (const TRange& range : kAramaic) {
    // Both ends belong to the passage. A book that the canon lacks gives -1 for both, which no
    // real verse number can match.
    if (verse >= StandardVerse(range.book, range.chapter1, range.verse1) &&
        verse <= StandardVerse(range.book, range.chapter2, range.verse2))
      return true;
  }
  return false;
}

bool AutoFormatInterlinear(QStringList& lines, int32_t verse) {
  // Also true for an empty list, so first() and last() below have a line to look at.
  if (std::all_of(lines.cbegin(), lines.cend(), IsBlank)) return true;
  AutoLoadParsings();
  while (IsBlank(lines.first())) lines.removeFirst();
  while (IsBlank(lines.last())) lines.removeLast();

  const bool aramaic = IsAramaic(verse);
  for (QString& line : lines) {
    line = AutoFormatInterlinearTagTheWord_THE(line, aramaic);
    if (line.trimmed() == kFinished) return true;
    if (IsBlank(line)) line = kEmptyLine;
  }
  // InsertMeanings appends a bare "»" even when no number has a meaning, so the next run composes.
  // When the lexicon could not be read there is no "»", and the next run annotates again.
  const bool annotated = std::any_of(lines.cbegin() + 1, lines.cend(),
                                     [](const QString& line) { return line.startsWith(kMeaningMark); });
  if (annotated) {
    Compose(lines, verse);
  } else {
    Annotate(lines, verse);
  }
  return true;
}

QString AutoFormatInterlinearGetStrongsNumber(const QString& line) {
  qsizetype first = 0;
  while (first < line.size() && !IsNumber(line[first])) ++first;
  if (first == line.size()) return {};
  qsizetype last = first;
  for (qsizetype i = first; i < line.size(); ++i) {
    if (IsNumber(line[i])) {
      last = i;
    } else if (line[i] != u' ' && line[i] != u'*') {
      break;
    }
  }
  QString run = line.mid(first, last - first + 1);
  run.remove(u'*');
  // The fixed width makes text order equal number order and lets a key be compared with the start
  // of a lexicon line.
  return run.rightJustified(run.size() > 4 ? 9 : 4, u'0');
}

QString AutoFormatInterlinearStrongsNumberCount(const QString& text) {
  QString count = QStringLiteral("0001");
  const qsizetype open = text.indexOf(u'(');
  if (open >= 0) {
    const qsizetype close = text.indexOf(u')', open + 1);
    if (close >= 0) count = text.mid(open + 1, close - open - 1);
  }
  // The zeros make counts sort as numbers: "0012" comes after "0003", whereas "12" would come
  // before "3".
  return count.rightJustified(4, u'0') + u' ';
}

QString AutoFormatInterlinearGetStrongsNumberMeaning(const QString& numberText, const QStringList& lexicon) {
  QStringList renderings;
  for (const QString& line : lexicon) {
    // Only the key's length is compared, so "0430" also finds the lines of "0430 8804"; this is
    // how a verb's word number collects its renderings. The lexicon must be sorted in
    // StringCompare order, or the break below would miss entries.
    const int order = StringCompare(QStringView(line).left(numberText.size()), QStringView(numberText));
    if (order > 0) break;
    if (order != 0) continue;
    const QString rest = line.mid(numberText.size()).trimmed();
    renderings.append(AutoFormatInterlinearStrongsNumberCount(rest) + rest);
  }
  if (renderings.isEmpty()) return {};
  std::sort(renderings.begin(), renderings.end(),
            [](const QString& a, const QString& b) { return StringCompare(a, b) < 0; });
  QString joined;
  // Read backwards from the ascending sort, so the highest count comes first.
  for (auto it = renderings.crbegin(); it != renderings.crend(); ++it) joined += QStringLiteral("; ") + *it;
  joined.remove(0, 2);

  QString meaning;
  while (joined.size() > kMeaningWidth) {
    const qsizetype cut = joined.lastIndexOf(u';', kMeaningWidth - 1);
    // With no ";" to cut at, the text could not get shorter, so the loop has to end here and the
    // rest goes out in one piece.
    if (cut < 0) {
      joined += QStringLiteral("***Format Error for meaning of number ") + numberText;
      break;
    }
    meaning += kMeaningMark + u' ' + joined.left(cut) + u'\n';
    joined = joined.mid(cut + 2);
  }
  meaning = (meaning + kMeaningMark + u' ' + joined).trimmed();
  // The first line loses its "» " because the caller puts "»" and the number in front.
  if (meaning.startsWith(kMeaningMark + u' ')) meaning.remove(0, 2);
  return meaning;
}

int32_t AutoFormatInterlinearIsImperfect(const QString& text) {
  for (const char* code : kImperfectCodes) {
    const qsizetype at = text.indexOf(QLatin1String(code));
    // The table's order decides, not the place in the text: "8762 8799" gives 6, since 8799 is
    // looked for first.
    if (at >= 0) return static_cast<int32_t>(at + 1);
  }
  return 0;
}

QString AutoFormatInterlinearTagTheWord_THE(const QString& line, bool aramaic) {
  const qsizetype the = line.indexOf(QLatin1String(" the "));
  if (the < 0) return line;
  bool state = false;
  const QString consonants = RemoveHebrewVowels(line, state);
  const bool article =
      aramaic ? consonants.contains(QLatin1String("\\^a:")) : consonants.contains(QLatin1String(":h"));
  if (article) return line;
  QString result = line;
  // "of the God" becomes "of $the God"; the marked word no longer matches " the ", so a later run
  // does not mark it twice.
  result.insert(the + 1, u'$');
  return result;
}

QString AutoFormatInterlinearItalics(const QString& line) {
  // The added blank ends a marked word that stands last, so the search for its end always
  // succeeds.
  QString text = line + u' ';
  for (qsizetype i = 0; i < text.size(); ++i) {
    // "\$" is a format code, not a mark.
    if (text[i] != u'$' || (i > 0 && text[i - 1] == u'\\')) continue;
    const qsizetype end = text.indexOf(u' ', i);
    const QString word = text.mid(i + 1, end - i - 1);
    text.replace(i, end - i, kItalic + word + kItalic);
    i += word.size() + 3;
  }
  while (text.endsWith(u' ')) text.chop(1);
  // Italicising a small word can create new neighbours, hence the second joining step: "\@of\@ a
  // king" becomes "\@of\@ \@a\@ king", then "\@of a\@ king".
  static const std::pair<const char*, const char*> kSteps[] = {{"\\@ \\@", " "},       {" a ", " \\@a\\@ "},
                                                               {" an ", " \\@an\\@ "}, {" oh ", " \\@oh\\@ "},
                                                               {" O ", " \\@oh\\@ "},  {"\\@ \\@", " "}};
  for (const auto& [from, to] : kSteps) text.replace(QLatin1String(from), QLatin1String(to));
  return text;
}

void AutoFormatInterlinearInsertMeanings(QStringList& lines) {
  QStringList lexicon;
  if (!LoadFromFile(lexicon, DeveloperWorkFolder() + QStringLiteral("Lex.Txt"))) return;
  lines.append(kMeaningMark);
  QStringList numbers;
  QStringList verbs;
  // Keys are collected first and meanings appended afterwards, since the list must not grow while
  // it is being walked.
  for (const QString& line : lines) {
    const QString number = AutoFormatInterlinearGetStrongsNumber(line);
    if (number.isEmpty()) continue;
    numbers.append(number);
    const QStringList parts = number.split(u' ', Qt::SkipEmptyParts);
    if (parts.size() > 1) verbs.append(parts.first());
  }
  SortUnique(numbers);
  SortUnique(verbs);
  for (const QString& number : numbers) {
    const QString meaning = AutoFormatInterlinearGetStrongsNumberMeaning(number, lexicon);
    if (!meaning.isEmpty()) AppendSplit(lines, kMeaningMark + number + u' ' + meaning);
  }
  for (const QString& verb : verbs) {
    QString meaning = AutoFormatInterlinearGetStrongsNumberMeaning(verb, lexicon);
    if (meaning.isEmpty()) continue;
    // Each rendering gets its own line, and each needs the "»", because RemoveMeanings knows the
    // lines by it.
    meaning.replace(u';', u'\n' + kMeaningMark);
    AppendSplit(lines, kMeaningMark + verb + QStringLiteral("***") + meaning);
  }
}

void AutoFormatInterlinearRemoveMeanings(QStringList& lines) {
  for (QString& line : lines) {
    const qsizetype cut = line.indexOf(QLatin1String("//"));
    if (cut >= 0) line.truncate(cut);
    line = line.trimmed();
    if (line.startsWith(kMeaningMark)) line.clear();
  }
  lines.removeAll(QString());
}

void AutoFormatInterlinearAcrostic(QStringList& lines) {
  for (QString& line : lines) {
    for (qsizetype i = 0; i < line.size(); ++i) {
      if (line[i] != u'=') continue;
      if (i + 1 == line.size()) {
        line.chop(1);
        break;
      }
      const QString letter = QStringLiteral("\\@\\^") + line[i + 1] + QStringLiteral("\\^\\@");
      line.replace(i, 2, letter);
      // Moves to the end of the inserted text, so that in "==" the second "=" is kept as the
      // letter and not read as a new mark.
      i += letter.size() - 1;
    }
  }
}
