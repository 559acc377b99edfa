// The Hebrew interlinear converter's work on single lines: the morpheme
// table, the reduction of a line to its lexicon form, the pointed-article
// test and the small string steps.
#include <QStringList>
#include <array>
#include <vector>

#include "converters/CnvtInt.h"
#include "core/Common.h"
#include "core/IoLib.h"
#include "core/UniCode.h"
#include "modules/GrkHeb.h"

namespace {

// Two characters, a backslash and a caret. The searches that step past an opening code add 2, so
// these codes have to keep that length.
const QString kHebrewCode = QStringLiteral("\\^");
const QString kGreekCode = QStringLiteral("\\~");
const QString kItalicCode = QStringLiteral("\\@");

// ---- The morpheme table -----------------------------------------------------
// A header beginning with ":" is a prefix, any other header ending in ":" a
// suffix; "_" stands for no English word. Lookups take the first header that
// matches, so the second "yh:" group is never reached; it is kept as the
// table has always had it.
struct TMorphemeGroup {
  // The morpheme with its ":" on the side that joins the stem. Matching is exact and
  // case-sensitive, so ":k" and "K:" are unrelated groups.
  const char* header;
  // Words are compared whole, mark included: "%your" is accounted for only when the line also
  // writes the "%". Their order within a group has no effect, since FirstGroupWord goes by the
  // order of the English words.
  std::vector<const char*> words;
};

// Built on the first call and kept for the rest of the run, which is why FindGroup may hand out
// pointers into it.
const std::vector<TMorphemeGroup>& MorphemeTable() {
  static const std::vector<TMorphemeGroup> table{
      {":m",
       {"_", "from", "above", "than", "at", "on", "by", "for", "more_than", "among", "against", "about",
        "with", "of", "after", "over"}},
      {":l", {"_",    "for",     "to",           "after", "into",  "at",   "by",
              "with", "before",  "according_to", "about", "on",    "in",   "concerning",
              "over", "against", "so_that",      "into",  "so_as", "from", "of"}},
      {":b",
       {"_", "in", "into", "on", "with", "at", "over", "by", "for", "to", "against", "among", "when",
        "within", "through", "about", "from", "of"}},
      {":k", {"_", "like", "as", "after", "in", "at", "according_to", "since", "when", "about", "so"}},
      {":w", {"_", "and", "even", "that", "then", "but", "who", "also", "when", "both", "or", "with"}},
      {":h",
       {"_", "the", "the_one", "which", "those", "these", "who", "this", "what", "he", "whose", "that",
        "whom", "oh"}},
      {":e", {"the", "the_one"}},
      {":h?", {"if", "whether", "or", "_"}},
      {":v", {"that", "which", "who", "what", "whom", "those", "where", "because", "whose", "when", "_"}},
      {"a:", {"_", "the", "that", "oh", "those"}},
      {"ha:", {"the"}},
      {"ya:", {"the"}},
      {"@a:", {"_"}},
      {"an:", {"we", "our", "us"}},
      {"Nwk:", {"you", "your"}},
      {"Kw:", {"%your"}},
      {"yh:", {"_", "his", "its", "it", "him"}},
      {"yhw:", {"his"}},
      {"Nwh:", {"_", "their", "them", "those", "these"}},
      {"Nyh:", {"them"}},
      {"Mwh:", {"them"}},
      {"y:", {"my", "me", "myself", "I", "_"}},
      {"K:", {"%your", "%you", "%yourself", "%yours", "_"}},
      {"w:",
       {"his", "him", "its", "it", "of_it", "himself", "itself", "themselves", "them", "he", "%their", "whom",
        "_"}},
      {"h:", {"her", "its", "it", "of_it", "%his", "herself", "she", "%him", "the", "%them", "_"}},
      {"@h:", {"to", "towards", "into", "on", "at", "in", "_"}},
      {"!h:", {"let", "may", "_"}},
      {"wn:", {"our", "us", "he", "him", "it", "his", "we", "them", "ourselves", "_"}},
      {"Mk:", {"your", "you", "yourselves"}},
      {"Nk:", {"your", "you", "this"}},
      {"hnk:", {"your", "yourselves"}},
      {"M:", {"their", "them", "of_them", "themselves", "they", "those", "_"}},
      {"N:", {"their", "them"}},
      {"hk:", {"%you", "%your"}},
      {"Km:", {"%you"}},
      {"yn:", {"me", "I", "my"}},
      {"yk:", {"%your", "%you", "_"}},
      {"wm:", {"them", "their", "themselves", "himself", "its", "his"}},
      {"hn:", {"it", "her", "themselves", "their", "these", "them", "she", "_"}},
      {"wh:", {"his", "him", "its", "it", "_"}},
      {"yh:", {"his", "him", "it"}},
      {"Mh:", {"them", "their", "themselves", "those", "_"}},
      {"Nh:", {"them", "their", "themselves"}},
      {"Ky:", {"%your"}},
      {"wy:", {"his", "its"}},
      {"hy:", {"her", "its"}},
      {"wny:", {"our"}},
      {"Mky:", {"your"}},
      {"Nky:", {"your"}},
      {"Mhy:", {"their"}},
      {"Nhy:", {"their"}},
  };
  return table;
}

bool IsPrefixHeader(const QString& header) {
  return header.startsWith(QLatin1Char(':'));
}
bool IsSuffixHeader(const QString& header) {
  return !IsPrefixHeader(header) && header.endsWith(QLatin1Char(':'));
}

// Null means that the morpheme is no known prefix or suffix; the callers then leave it in the
// word.
const TMorphemeGroup* FindGroup(const QString& header) {
  for (const TMorphemeGroup& group : MorphemeTable()) {
    if (header == QLatin1String(group.header)) return &group;
  }
  return nullptr;
}

// The index of the first English word that the group lists (without "_"
// when `exceptNone`); `dropMark` compares a word without its "~". -1 when
// none does.
qsizetype FirstGroupWord(const QStringList& english, const TMorphemeGroup& group, bool exceptNone,
                         bool dropMark) {
  // The outer loop runs over the line's words, so the earliest word in the line wins and not the
  // earliest in the group. With ":m" and the words "on", "from" the result is 0 for "on", although
  // the group lists "from" first.
  for (qsizetype i = 0; i < english.size(); ++i) {
    QString word = english[i];
    if (dropMark) word.remove(QLatin1Char('~'));
    for (const char* listed : group.words) {
      // "_" counts as a match for a first lookup, but a search for a second word of the same group
      // must not use up the placeholder of another morpheme.
      if (exceptNone && qstrcmp(listed, "_") == 0) continue;
      if (word == QLatin1String(listed)) return i;
    }
  }
  return -1;
}

// ---- Word lists ---------------------------------------------------------------

const std::array<const char*, 8> kArticleWords{"%these", "%those", "%this",    "%the",
                                               "%her",   "%him",   "%the_one", "%_"};
// Compared without regard to case, unlike the other two lists, and only with the word directly
// before a construct line's first number.
const std::array<const char*, 6> kConstructPrepositions{"of", "by", "with", "in", "for", "to"};
const std::array<const char*, 26> kSubjectPronouns{
    "I",          "me",        "you",         "he",     "she",       "it",         "we",
    "%you",       "they",      "us",          "there",  "them",      "him",        "her",
    "myself",     "himself",   "herself",     "itself", "ourselves", "yourselves", "yourself",
    "themselves", "%yourself", "%yourselves", "%let",   "%may"};

template <size_t N>
bool Listed(const std::array<const char*, N>& list, const QString& word,
            Qt::CaseSensitivity cs = Qt::CaseSensitive) {
  for (const char* listed : list) {
    if (word.compare(QLatin1String(listed), cs) == 0) return true;
  }
  return false;
}

// Runs of blanks give no empty tokens, so a token's index is its position among the words of the
// line.
QStringList Tokens(const QString& line) {
  return line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The word between the line's first two Hebrew codes; False without them.
bool FirstHebrewWord(const QString& line, QString& word) {
  // The second search starts behind the first code. Two adjacent codes give an empty word and
  // still True; on False `word` keeps its former value.
  const qsizetype open = line.indexOf(kHebrewCode);
  const qsizetype close = open < 0 ? -1 : line.indexOf(kHebrewCode, open + 2);
  if (close < 0) return false;
  word = line.mid(open + 2, close - open - 2);
  return true;
}

// Stands for a morpheme "m" that the prefix scan must pass over.
const QString kProtectedM = QStringLiteral("#m");

// ---- The verb parsing codes ---------------------------------------------------

struct TStem {
  // The position of a stem and of each of its forms determines the parsing code, so inserting,
  // dropping or moving one shifts the meaning of every later code.
  const char* stem;
  std::vector<const char*> forms;
};

// The table's texts and the type lookup in HebrewStrongsType share these words, so a changed
// spelling stays consistent between them.
const char* const kImperative = "Imperative";
const char* const kImperfect = "Imperfect";
const char* const kInfinitive = "Infinitive";
const char* const kParticiple = "Participle";
const char* const kPerfect = "Perfect";

// The stems in code order from 8680, each with its forms in code order.
const QStringList& ParsingTexts() {
  // Flattens the table into one list in which index 0 is code 8680. The forms add up to 130 texts,
  // exactly the codes 8680-8809. Aphel takes indexes 0-4, so 8685 is index 5, "Hiphil Imperative".
  static const QStringList texts = [] {
    const std::vector<const char*> five{kImperative, kImperfect, kInfinitive, kParticiple, kPerfect};
    const std::vector<const char*> four{kImperfect, kInfinitive, kParticiple, kPerfect};
    const std::vector<TStem> stems{
        {"Aphel", five},
        {"Hiphil", five},
        {"Hithpael", five},
        {"Hithpalel", {kImperative, kImperfect}},
        {"Hithpalpel", five},
        {"Hithpeil", {kPerfect}},
        {"Hithpoel", five},
        {"Hithpolel", five},
        {"Hophal", five},
        {"Hothpael", {kInfinitive, kPerfect}},
        {"Ishtaphel", {kImperfect}},
        {"Ithpael", four},
        {"Ithpeal", four},
        {"Ithpeel", {kImperfect, kPerfect}},
        {"Ithpeil", {kImperfect, kParticiple}},
        {"Ithpolel", {kImperfect}},
        {"Niphal", five},
        {"Niphpael", {kPerfect}},
        {"Pael", {kImperative, kImperfect, kInfinitive, kParticiple, "Participle Passive", kPerfect}},
        {"Pulpal", {kImperfect}},
        {"Peal",
         {kImperative, kImperfect, kInfinitive, kParticiple, "Participle Active", "Participle Passive",
          "Participle Peil", kPerfect}},
        {"Peel Or Peil", four},
        {"Peil", {kParticiple, kPerfect}},
        {"Piel", five},
        {"Pilel", {kImperfect, kParticiple, kPerfect}},
        {"Pilpel", five},
        {"Poal", {kInfinitive, kParticiple, kPerfect}},
        {"Poalal", {kPerfect}},
        {"Poel", five},
        {"Polal", {kImperfect, kParticiple, kPerfect}},
        {"Polel", five},
        {"Polpal", {kPerfect}},
        {"Pual", four},
        {"Pulal", {kParticiple, kPerfect}},
        {"Qal",
         {kImperative, kImperfect, kInfinitive, kParticiple, "Participle Active", "Participle Passive",
          kPerfect}},
        {"Shaphel", {kInfinitive, kPerfect}},
        {"Tiphel", {kImperfect, kParticiple, kPerfect}},
    };
    QStringList all;
    for (const TStem& stem : stems) {
      for (const char* form : stem.forms)
        all.append(QLatin1String(stem.stem) + QLatin1Char(' ') + QLatin1String(form));
    }
    return all;
  }();
  return texts;
}

}  // namespace

int32_t HebrewStrongsType(int32_t number, QString& text) {
  text.clear();
  // The numbers 8675-8679 fall between the words and the parsing codes and get 8, as do zero and
  // negative numbers.
  if (number >= 1 && number <= 8674) return 1;
  if (number < 8680 || number > 8809) return 8;
  const QStringList& texts = ParsingTexts();
  const qsizetype index = number - 8680;
  if (index >= texts.size()) return 8;
  text = texts[index];
  // The form is searched within the text, so "Participle Passive" and "Participle Peil" also count
  // as participles. The search respects case: "Imperfect" does not contain "Perfect" with a
  // capital P, so the two cannot be confused.
  const struct {
    const char* form;
    int32_t type;
  } order[] = {{kImperative, 2}, {kInfinitive, 4}, {kImperfect, 3}, {kParticiple, 5}, {kPerfect, 6}};
  for (const auto& o : order) {
    if (text.contains(QLatin1String(o.form))) return o.type;
  }
  return 0;
}

bool IsHebrewLine(const QString& line) {
  QString text = line;
  // Hebrew quoted inside supplied words has its codes directly against the italic codes. For
  // "\@\^abc\^\@" both pairs go, no "\^" is left, and the line does not count as interlinear.
  text.remove(QStringLiteral("\\@\\^")).remove(QStringLiteral("\\^\\@"));
  return text.contains(kHebrewCode);
}

bool IsGreekLine(const QString& line) {
  QString text = line;
  text.remove(QStringLiteral("\\@\\~")).remove(QStringLiteral("\\~\\@"));
  return text.contains(kGreekCode);
}

bool IsHebrewVerbParsingCode(const QString& token) {
  if (!IsNumber(token)) return false;
  bool ok = false;
  // toInt fails on a digit string too large for an int, so such a token is rejected instead of
  // being compared as a wrapped value.
  const int code = token.toInt(&ok);
  return ok && code >= 8680 && code <= 8809;
}

int32_t LiteralStart(const QStringList& noteLines) {
  // Searching from the end finds the last interlinear line even when other lines stand between
  // them. If it is the note's last line, the result equals the size of the list and no literal
  // text follows.
  for (qsizetype i = noteLines.size() - 1; i >= 0; --i) {
    if (IsHebrewLine(noteLines[i]) || IsGreekLine(noteLines[i])) return static_cast<int32_t>(i + 1);
  }
  return -1;
}

QString RemoveFootnotes(const QString& line) {
  const qsizetype open = line.indexOf(QLatin1Char('{'));
  const qsizetype close = open < 0 ? -1 : line.indexOf(QLatin1Char('}'), open);
  if (close < 0) return line;
  // Taking the blank before the span leaves one blank between the neighbours: "word {note} next"
  // becomes "word next". Only one span is cut per call.
  const qsizetype from = open > 0 && line[open - 1] == QLatin1Char(' ') ? open - 1 : open;
  return line.left(from) + line.mid(close + 1);
}

QString RemoveItalics(const QString& line) {
  QString text = line;
  qsizetype open = text.indexOf(kItalicCode);
  while (open >= 0) {
    const qsizetype close = text.indexOf(kItalicCode, open + 2);
    if (close < 0) break;
    // The length covers the closing code's two characters and the one after it: "a \@b\@ c"
    // becomes "a c". At the end of the line, remove stops at the last character.
    text.remove(open, close + 3 - open);
    // The rest of the line has moved up to `open`, so the search goes on from there and finds a
    // span that now begins at that very place.
    open = text.indexOf(kItalicCode, open);
  }
  return text;
}

QString FormatPrefixesAndSuffixes(const QString& line) {
  QString text = line;
  // Brings signs written outside the codes into the word, so that the morphemes match their
  // headers in the table: "x:h\^?" becomes "x:h?\^" and yields the prefix "h?", while "!\^h:x" and
  // "@\^h:x" become "\^!h:x" and "\^@h:x" and yield the suffixes "!h" and "@h".
  text.replace(QStringLiteral("\\^?"), QStringLiteral("?\\^"));
  text.replace(QStringLiteral("!\\^"), QStringLiteral("\\^!"));
  text.replace(QStringLiteral("@\\^"), QStringLiteral("\\^@"));
  return text;
}

QString GetStrongs(const QString& line) {
  const QStringList tokens = Tokens(line);
  QStringList numbers;
  // Stops at the first token that is no number, so a line beginning with a word gives an empty
  // text. "1254 8804 created" gives "1254 8804".
  for (qsizetype i = 0; i < tokens.size() && i < 2 && IsNumber(tokens[i]); ++i) numbers.append(tokens[i]);
  return numbers.join(QLatin1Char(' '));
}

QString TagDelete(const QString& line, QString& tag) {
  const qsizetype at = line.indexOf(QStringLiteral("//"));
  if (at < 0) {
    tag.clear();
    return line.trimmed();
  }
  tag = line.mid(at);
  return line.left(at).trimmed();
}

// Two stages: the word without its vowels shows whether there is a one-letter prefix at all, then
// the pointed word is read backwards to check the vowels under the prefix and the first letter of
// the stem.
bool IsPointedDefiniteArticle(const QString& line) {
  if (!line.contains(kHebrewCode)) return false;
  const QStringList tokens = Tokens(line);
  bool numbered = false;
  for (qsizetype i = 2; i < tokens.size(); ++i) numbered = numbered || IsNumber(tokens[i]);
  QString word;
  if (!numbered || !FirstHebrewWord(line, word)) return false;
  QString consonants;
  for (const QChar ch : word) {
    if (!IsHebrewVowel(ch)) consonants.append(ch);
  }
  if (consonants.endsWith(QLatin1Char('w'))) {
    // The conjunction goes with its separator: the prefix before it is tested.
    const qsizetype colon = word.lastIndexOf(QLatin1Char(':'));
    // Without a separator the final "w" is a letter of the word and not a conjunction, so there is
    // no prefix to test.
    if (colon < 0) return false;
    word.truncate(colon);
    // Drops the ":" and the "w", keeping this copy in step with the shortened `word`: "abc:b:w"
    // becomes "abc:b".
    consonants.chop(2);
  }
  const qsizetype n = consonants.size();
  // The last consonant has to stand alone behind its separator. A prefix "h" is the article
  // written out and needs no pointing test.
  if (n < 2 || consonants[n - 2] != QLatin1Char(':') || consonants[n - 1] == QLatin1Char('h')) return false;

  // Read from the word's end, its first letter in reading order.
  bool passed = false;
  // Signs seen under the prefix. Which one decides depends on the stem's first letter: before a
  // guttural "A" is required, before any other letter "B", or "W" once the prefix "l" has been
  // read.
  bool bSeen = false;
  bool aSeen = false;
  int after = 0;
  QChar prefix;
  for (qsizetype i = word.size() - 1; i >= 0; --i) {
    const QChar ch = word[i];
    if (!passed) {
      if (ch == QLatin1Char(':')) {
        // The character before the colon in storage is the stem's first letter, because the word
        // is stored from its last letter to its first.
        const QChar next = i > 0 ? word[i - 1] : QChar();
        if (IsHebrewGuttural(next)) return aSeen;
        if (!bSeen) return false;
        passed = true;
      } else if (IsHebrewConsonant(ch)) {
        if (ch != QLatin1Char('b') && ch != QLatin1Char('k') && ch != QLatin1Char('l')) return false;
        prefix = ch;
      } else if (ch == QLatin1Char('A')) {
        aSeen = true;
      } else if (ch == QLatin1Char('B') || (ch == QLatin1Char('W') && prefix == QLatin1Char('l'))) {
        bSeen = true;
      }
      continue;
    }
    // "F" must come before the stem's second consonant. "kFl:Bb" is read as b, B, colon, l, F and
    // passes; in "Fkl:Bb" the second consonant k comes before F and the word fails.
    if (ch == QLatin1Char('F')) return true;
    if (IsHebrewConsonant(ch) && ++after > 1) return false;
  }
  return false;
}

// The steps build on each other: construct preposition, article words and special cases are
// settled on the text, then the line is split into morphemes, numbers and English words. Prefixes
// are matched before the suffix, each consuming the English word that renders it. What nobody
// consumed makes up the lexicon form, and morphemes without a word stay visible in the stem.
void EliminateExtraneousWords(const QString& input, QString& lexiconForm, QString& interlinearForm) {
  QString line = input.trimmed();
  // A construct form: its "of" (or by, with, in, for, to) belongs to the
  // construct, not to the word.
  if (line.startsWith(QLatin1Char('+')) || line.startsWith(QLatin1Char('-'))) {
    if (line.startsWith(QLatin1Char('+'))) line.remove(0, 1);
    const QStringList tokens = Tokens(line);
    // Finds the first number; the preposition counts only when it stands directly before it. Lines
    // containing 1768 keep theirs.
    qsizetype number = 0;
    while (number < tokens.size() && !IsNumber(tokens[number])) ++number;
    if (number > 0 && number < tokens.size() &&
        Listed(kConstructPrepositions, tokens[number - 1], Qt::CaseInsensitive) &&
        !line.contains(QStringLiteral("1768"))) {
      const QString pair = QLatin1Char(' ') + tokens[number - 1] + QLatin1Char(' ') + tokens[number];
      // The pair is searched with single blanks although the tokens were split at runs of them. A
      // line with two blanks before the number is therefore reported and keeps its preposition.
      const qsizetype at = line.indexOf(pair);
      if (at < 0)
        SignalContinue(QStringLiteral("Invalid Hebrew Construct Line: ") + line);
      else
        line.remove(at + 1, tokens[number - 1].size() + 1);
    }
  }
  QStringList tokens = Tokens(line);
  // Only the first "%" word is examined: when it is an article word all its copies go, when it is
  // another one, such as "%your", nothing is removed. The loop has to end after removeAll, which
  // changes the list being walked, and the word is copied first because `token` refers into that
  // list.
  for (const QString& token : tokens) {
    if (!token.startsWith(QLatin1Char('%'))) continue;
    if (Listed(kArticleWords, token)) {
      const QString article = token;
      tokens.removeAll(article);
    }
    break;
  }
  // Joining leaves single blanks between the words, on which the text searches below rely.
  line = tokens.join(QLatin1Char(' '));
  const qsizetype directional = line.indexOf(QStringLiteral("_@h:"));
  if (directional >= 0) {
    // Moves the marker from the English "_" to the front of the Hebrew word, where suffixes stand:
    // "\^abc\^ _@h: 1234" becomes "\^@h:abc\^ _ 1234". The suffix step then pairs "@h:" with the
    // "_" and leaves the stem "abc".
    line.remove(directional + 1, 3);
    const qsizetype code = line.indexOf(kHebrewCode);
    if (code >= 0) line.insert(code + 2, QStringLiteral("@h:"));
  }
  if (line.contains(QStringLiteral("7153")) && line.contains(QStringLiteral(":h")) &&
      line.contains(QStringLiteral("_ "))) {
    // The prefix and its placeholder go together; the test above requires both, so neither is
    // taken without the other.
    line.remove(line.indexOf(QStringLiteral(":h")), 2);
    line.remove(line.indexOf(QStringLiteral("_ ")), 2);
  }

  tokens = Tokens(line);
  // The Hebrew word has to be the first token. It is kept whole for the end of the interlinear
  // form, while its morphemes are reduced below.
  const QString hebrew = tokens.isEmpty() ? QString() : tokens.takeFirst();
  QStringList morphemes;
  // Turning "^" into a backslash makes both characters of a code separators. "\^w:rbd:b\^" gives
  // "w", "rbd", "b": suffix, stem, prefix.
  for (const QString& part :
       QString(hebrew).replace(QLatin1Char('^'), QLatin1Char('\\')).split(QLatin1Char('\\'))) {
    morphemes += part.split(QLatin1Char(':'), Qt::SkipEmptyParts);
  }
  QStringList numbers;
  QStringList english;
  bool verb = false;
  for (const QString& token : tokens) {
    if (IsNumber(token)) {
      // Padding to four digits (430 becomes 0430) makes an ordinary text sort put these numbers in
      // numeric order.
      numbers.append(token.rightJustified(4, QLatin1Char('0')));
      verb = verb || IsHebrewVerbParsingCode(token);
    } else {
      english.append(token);
    }
  }
  // A verb's subject pronoun is part of the verb: it goes.
  if (verb && numbers.size() > 1) {
    // The pronouns are only marked here, because a suffix may still need one. In "\^w:lka\^ he ate
    // it 398 8804" the suffix "w:" pairs with "he~", and "it~" goes at the end, leaving "0398 8804
    // ate". Deleted at once, they would leave the suffix without a word and a ":" in the stem.
    for (QString& word : english) {
      if (Listed(kSubjectPronouns, word)) word.append(QLatin1Char('~'));
    }
  }
  if (line.contains(QStringLiteral("4480")) && morphemes.size() == 3 && morphemes[1] == QLatin1String("m") &&
      morphemes[2] == QLatin1String("m"))
    morphemes[1] = kProtectedM;

  // Prefixes are stored after the stem, so the scan starts at the end and stops at the first
  // morpheme that cannot be one. Going downwards keeps the remaining indexes valid when an entry
  // is removed.
  for (qsizetype i = morphemes.size() - 1; i >= 0; --i) {
    const QString& morpheme = morphemes[i];
    if (morpheme.size() != 1 && morpheme != QLatin1String("h?")) break;
    const QString header = QLatin1Char(':') + morpheme;
    const TMorphemeGroup* group = IsPrefixHeader(header) ? FindGroup(header) : nullptr;
    if (!group) break;
    const qsizetype word = FirstGroupWord(english, *group, false, false);
    // A prefix without a matching word stays in the stem, but those nearer to the stem are still
    // tried.
    if (word < 0) continue;
    english.removeAt(word);
    morphemes.removeAt(i);
    // One prefix may be rendered by two words, but the second goes only while more than two words
    // are left. For ":w", "and then the king" loses "and" and "then"; "and then went" loses only
    // "and", as two words remain.
    if (english.size() > 2) {
      const qsizetype second = FirstGroupWord(english, *group, true, false);
      if (second >= 0) english.removeAt(second);
    }
  }
  // Only the first morpheme can be the suffix, and only one is taken off. The condition also
  // ensures that first() is not called on an empty list.
  if ((!numbers.isEmpty() && morphemes.size() >= 2) || morphemes.size() == 1) {
    const QString header = morphemes.first() + QLatin1Char(':');
    const TMorphemeGroup* group = IsSuffixHeader(header) ? FindGroup(header) : nullptr;
    // Ignoring the "~" lets an object suffix of a verb claim a word marked as a pronoun above.
    const qsizetype word = group ? FirstGroupWord(english, *group, false, true) : -1;
    if (word >= 0) {
      english.removeAt(word);
      morphemes.removeFirst();
    }
  }
  for (QString& morpheme : morphemes) {
    if (morpheme == kProtectedM) morpheme = QStringLiteral("m");
  }
  // Marked pronouns that no suffix claimed belong to the verb and are dropped.
  english.removeIf([](const QString& word) { return word.endsWith(QLatin1Char('~')); });

  lexiconForm = (numbers + english).join(QLatin1Char(' '));
  QString stem = morphemes.join(QLatin1Char(':'));
  // A question prefix that found no English word is dropped here as well, so it leaves no ":" for
  // CheckSuffixes to report.
  stem.remove(QStringLiteral(":h?"));
  // The reduced word comes before the full one, so a reader taking the text between the first two
  // codes, as CheckSuffixes does, gets the reduced stem.
  interlinearForm = lexiconForm + QStringLiteral(" \\^") + stem + QStringLiteral("\\^ ") + hebrew;
}

int32_t CheckSuffixes(QStringList& lines, const QString& chapter) {
  int32_t count = 0;
  // The chapter ends in ":", which keeps "#Ge 1:" from matching a line of "Ge 10:".
  const QString tag = QLatin1Char('#') + chapter;
  for (QString& line : lines) {
    QString word;
    if (!line.contains(tag) || !FirstHebrewWord(line, word) || !word.contains(QLatin1Char(':'))) continue;
    // The lines are changed in place, so a second call for the same chapter would append the mark
    // and count them again.
    line.append(QStringLiteral(" *** Invalid Prefix"));
    ++count;
  }
  return count;
}

QStringList FindPointedArticles(const QStringList& source) {
  QStringList found;
  QString reference;
  int32_t number = 0;
  for (const QString& line : source) {
    if (IsBatchSeparator(line)) {
      reference = InterlinearHeaderReference(line);
      // Numbering restarts with each header, and every line of the note counts, so the first line
      // after a header is 1.
      number = 0;
      continue;
    }
    ++number;
    if (!IsPointedDefiniteArticle(line)) continue;
    bool marked = false;
    // The added blank makes the article a whole word at its end: "%the" is not found in "%them" or
    // "%these".
    for (const char* article : kArticleWords)
      marked = marked || line.contains(QLatin1String(article) + QLatin1Char(' '));
    if (!marked)
      found.append(reference + QLatin1Char(' ') + QString::number(number) + QLatin1Char(' ') + line +
                   QStringLiteral(" <--Missing %the/%those"));
  }
  return found;
}
