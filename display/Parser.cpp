/*
 * Turns morphological codes into lists of feature descriptions and spells out Latin abbreviations.
 * The Greek side rests on one shared table, greekCodes, whose entries are found by position: the
 * loader stores the message lines in order, and fixed index ranges mark which entries belong to
 * which feature. ParseGreek cuts a code into parts and looks each letter up in the range that its
 * place in the code calls for, so nothing is recognised until the table is loaded. The Latin side
 * needs no loading, as its table is compiled in and sorted on first use.
 */
#include "display/Parser.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/Msgs.h"

namespace {

struct TParseCode {
  QString code;
  QString description;
};

std::vector<TParseCode> greekCodes;

// The groups of the Greek table: [first, last] entry indexes.
struct TGroup {
  int first;
  int last;
};
// The ranges follow one another without gaps from 0 to 82. Adding or removing a line of the
// message shifts every group behind it, so all later ranges and kGreekCodeCount must move with it.
constexpr TGroup kPartOfSpeech{0, 13};
constexpr TGroup kPersonNumber{14, 26};
constexpr TGroup kCase{27, 31};
constexpr TGroup kNumber{32, 33};
constexpr TGroup kGender{34, 36};
constexpr TGroup kSuffix{37, 44};
constexpr TGroup kTense{45, 55};
constexpr TGroup kVoice{56, 64};
constexpr TGroup kMood{65, 70};
constexpr TGroup kUndeclinedWhole{71, 74};
constexpr TGroup kUndeclinedFirstPart{75, 82};
constexpr int kGreekCodeCount = 83;
constexpr int kGreekCodesMessage = 17;

// Adds the description of the group's first entry whose code is `text`;
// True when there was one.
bool Lookup(const TGroup& group, const QString& text, QStringList& list) {
  // A part missing from a code arrives here as an empty string. Refusing it also keeps a blank
  // table line, stored with an empty code, from matching.
  if (text.isEmpty()) return false;
  // A short table cuts the range off; an empty one gives last = -1 and the loop does not run.
  const int last = std::min(group.last, static_cast<int>(greekCodes.size()) - 1);
  for (int i = group.first; i <= last; ++i) {
    if (greekCodes[static_cast<size_t>(i)].code == text) {
      list.append(greekCodes[static_cast<size_t>(i)].description);
      return true;
    }
  }
  return false;
}

QStringList Parts(QString code) {
  code.replace(QLatin1Char('-'), QLatin1Char(' '));
  return code.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// A part beyond the end reads as empty, which Lookup then passes over, so callers need not check
// how many parts a code has.
QString PartAt(const QStringList& parts, int n) {
  return n < parts.size() ? parts[n] : QString();
}

// The place of the letter chooses the group: "GSM" looks up G as case, S as number and M as
// gender. A letter that is missing or unknown is skipped and the others still count.
void ParseCaseNumberGender(const QString& part, QStringList& list) {
  (void)Lookup(kCase, part.mid(0, 1), list);
  (void)Lookup(kNumber, part.mid(1, 1), list);
  (void)Lookup(kGender, part.mid(2, 1), list);
}

// True when the mood is the participle ("P").
bool ParseTenseVoiceMood(const QString& part, QStringList& list) {
  // A tense of the second series is written with its "2".
  const int tenseLength = part.startsWith(QLatin1Char('2')) ? 2 : 1;
  (void)Lookup(kTense, part.left(tenseLength), list);
  (void)Lookup(kVoice, part.mid(tenseLength, 1), list);
  // "PAI" splits into P, A, I, while "2AAP" splits into 2A, A, P because the tense takes two
  // characters there.
  const QString mood = part.mid(tenseLength + 1, 1);
  (void)Lookup(kMood, mood, list);
  return mood == QLatin1String("P");
}

void ParseSuffixes(const QString& part, QStringList& list) {
  (void)Lookup(kSuffix, part, list);
}

// Appends nothing when it returns False, so ParseGreek can go on with its list still empty. The
// whole code is tried before it is cut, since a whole form may itself contain a "-".
bool ParseUndeclinedForms(const QString& code, QStringList& list) {
  if (Lookup(kUndeclinedWhole, code, list)) return true;
  const QStringList parts = Parts(code);
  if (!Lookup(kUndeclinedFirstPart, PartAt(parts, 0), list)) return false;
  ParseSuffixes(PartAt(parts, 1), list);
  return true;
}

struct TLatinWord {
  const char* abbreviation;
  const char* word;
};

// The words of the Latin program's abbreviations.
constexpr std::array<TLatinWord, 57> kLatinWords{{
    {"ABL", "Ablative"},
    {"ACC", "Accusitive"},
    {"ACTIVE", "Active"},
    {"ADJ", "Adjective"},
    {"ADJECT", "Adjectival"},
    {"ADVERB", "Numeral Adverb"},
    {"ADV", "Adverb"},
    {"CARD", "Cardinal"},
    {"COMP", "Comparitive"},
    {"CONJ", "Conjunction"},
    {"DAT", "Datative"},
    {"DEMONST", "Demonstrative"},
    {"DEMONS", "Demonstrative"},
    {"DEP", "Deponent Verb"},
    {"DIST", "Distributive"},
    {"FUT", "Future"},
    {"FUTP", "FutPure Perfect"},
    {"GEN", "Genitive"},
    {"IMPERS", "Impersonal verb "},
    {"IMPF", "Imperfect"},
    {"IMP", "Imperative"},
    {"INDEF", "Indefinite"},
    {"IND", "Indicative"},
    {"INF", "Infinitive"},
    {"INTERJ", "Interjection"},
    {"INTERR", "Interrogative"},
    {"INTRANS", "Intransitive Verb"},
    {"LOC", "Locative"},
    {"NOM", "Nominative"},
    {"NUM", "Numeral"},
    {"ORD", "Ordinal"},
    {"PACK", "Packon"},
    {"PASSIVE", "Passive"},
    {"PERFDEF", "Perfect Definite Verb"},
    {"PERF", "Perfect"},
    {"PERS", "Personal"},
    {"PLUP", "Pluperfect"},
    {"POS", "Positive"},
    {"PPL", "Participle"},
    {"PREFIX", "Prefix"},
    {"PREP", "Preposition"},
    {"PRES", "Present"},
    {"PRON", "Pronoun"},
    {"REFLEX", "Reflexive"},
    {"REL", "Relative"},
    {"SEMIDEP", "SemiDep"},
    {"SEMIDep", "SemiDep"},
    {"SUB", "Subjunctive"},
    {"SUFFIX", "Suffix"},
    {"SUPER", "Superlative"},
    {"SUPINE", "Supine"},
    {"TACKON", "TackOn"},
    {"TO_BEING", "ToBeing"},
    {"TO_BE", "ToBe"},
    {"TRANS", "Transitive"},
    {"VOC", "Vocative"},
    {"VPAR", "Verbal Particile"},
}};

// The Latin table, longest abbreviation first (table order among equals).
const std::vector<TLatinWord>& LatinWordsLongestFirst() {
  // Built once, at the first call. ParseLatin takes the first match in this order, so INDEF has to
  // stand before IND and IMPERS before IMP.
  static const std::vector<TLatinWord> sorted = [] {
    std::vector<TLatinWord> words(kLatinWords.begin(), kLatinWords.end());
    std::stable_sort(words.begin(), words.end(), [](const TLatinWord& a, const TLatinWord& b) {
      return qstrlen(a.abbreviation) > qstrlen(b.abbreviation);
    });
    return words;
  }();
  return sorted;
}

}  // namespace

void LoadGreekParsingCodes(const QStringList& lines) {
  greekCodes.clear();
  for (int i = 0; i < kGreekCodeCount && i < lines.size(); ++i) {
    const QString line = lines[i].trimmed();
    const int blank = line.indexOf(QLatin1Char(' '));
    TParseCode entry;
    // The code ends at the first blank; everything after it, further blanks included, is the
    // description.
    entry.code = blank < 0 ? line : line.left(blank);
    entry.description = blank < 0 ? QString() : line.mid(blank + 1).trimmed();
    greekCodes.push_back(entry);
  }
}

void InitaliseParsingsCodes() {
  (void)GetMessage(kGreekCodesMessage);  // the title line
  QStringList lines;
  for (int i = 0; i < kGreekCodeCount; ++i) lines.append(GetMessage(0));
  LoadGreekParsingCodes(lines);
  CheckExcessMessageLines();
}

void FinalParser() {
  greekCodes.clear();
}

bool ParseGreek(const QString& code, QStringList& list) {
  list.clear();
  // Any lower-case letter makes the two differ; digits, "-" and the angle brackets are unchanged
  // by toUpper and pass.
  if (code != code.toUpper()) return false;
  QString bare = code;
  bare.remove(QLatin1Char('<'));
  bare.remove(QLatin1Char('>'));
  if (ParseUndeclinedForms(bare, list)) return true;
  const QStringList parts = Parts(bare);
  const QString partOfSpeech = PartAt(parts, 0);
  if (!Lookup(kPartOfSpeech, partOfSpeech, list)) return false;
  if (partOfSpeech.startsWith(QLatin1Char('V'))) {
    // "V-PAI-3S" has mood I, so its third part is read as person and number. With mood P, as in
    // "V-PAP-NSM", the third part is case, number and gender instead.
    if (ParseTenseVoiceMood(PartAt(parts, 1), list))
      ParseCaseNumberGender(PartAt(parts, 2), list);
    else
      (void)Lookup(kPersonNumber, PartAt(parts, 2), list);
  } else {
    ParseCaseNumberGender(PartAt(parts, 1), list);
    ParseSuffixes(PartAt(parts, 2), list);
  }
  // The part of speech is already listed here, so later parts that are not recognised shorten the
  // list but do not make the parse fail.
  return !list.isEmpty();
}

QString ParseLatin(const QString& text) {
  const std::vector<TLatinWord>& words = LatinWordsLongestFirst();
  QString result;
  result.reserve(text.size() * 2);
  int i = 0;
  while (i < text.size()) {
    // The comparison respects case, hence the separate table entry for "SEMIDep". Words go only
    // into `result` and `i` moves on in the source text, which is why a replacement is never
    // scanned again.
    const auto match = std::find_if(words.begin(), words.end(), [&](const TLatinWord& w) {
      return QStringView(text).mid(i).startsWith(QLatin1String(w.abbreviation));
    });
    if (match == words.end()) {
      result.append(text[i++]);
    } else {
      result.append(QLatin1String(match->word));
      i += static_cast<int>(qstrlen(match->abbreviation));
    }
  }
  return result;
}
