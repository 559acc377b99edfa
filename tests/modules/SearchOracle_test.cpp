// The search held to what the reader sees. Every verse of the bundled Bibles
// (the KJV and the WEB of data/modules, compiled as the program ships them)
// is read as a text window shows it (VerseTxt, plain) and split into words
// as the text control splits them (runs of letters and digits,
// IsTokenCharacter); its Strong's numbers are read the same way with them
// shown. Each query's verses are then worked out from those words by a plain
// scan of a simple model of the query language, and compared with the verses
// a results window lists: the search's list after the window's hit check.
//
// The model: punctuation of the query becomes blanks; words between
// operators form a group; "&", "|", "~" and "@N" (within N verses) apply
// strictly left to right; a leading "~" starts from every verse of the
// range. A word matches a shown word in any case; a word typed in capitals
// (two letters or more, none small) only a word shown in capitals; "lov*"
// a start, "*ness" an end, "*ov*" a part, "?" any one letter. In a word
// search a group holds in a verse when each of its words does; in a phrase
// search when they stand in that order, "*" any one word and "..." any run
// of words. A number is a Strong's number: Hebrew with a leading 0 or above
// 5999, in the Old Testament only; Greek otherwise, in the New only. A
// phrase walks over the Strong's numbers unless it names one, and then a
// number stands right after its word.
//
// The whole of both Bibles is read (some 20 seconds under the sanitizers);
// with the footnotes shown only Genesis, where the footnote cases search.

#include <gtest/gtest.h>
#include <QRegularExpression>

#include <set>
#include <vector>

#include "core/QelTypes.h"
#include "core/UniCode.h"
#include "modules/DLLData.h"
#include "modules/DLLSrch.h"
#include "modules/DLLVTxt.h"
#include "tests/modules/EngineFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using TVerses = std::set<int32_t>;

constexpr TNotePtr kKjv = 0;
constexpr TNotePtr kWeb = 1;
constexpr int32_t kFirstNT = 23146;
constexpr int32_t kVerses = 31102;
constexpr int32_t kLastOfGenesis = 1533;
constexpr int kShownDifferences = 6;

// A verse as the reader sees it.
struct TShownVerse {
  QStringList words;                           // as printed
  QStringList wordsAndStrongs;                 // the same with each Strong's number ("H430") after its word
  std::set<std::pair<bool, int32_t>> strongs;  // (Hebrew, number)
};

QStringList ShownWords(const QString& text) {
  return TestSupport::Words(text, IsTokenCharacter);
}

// A Strong's number as a verse shows it: "<" U+FF44 digits ">".
const QRegularExpression& StrongsMark() {
  static const QRegularExpression mark(QStringLiteral("<\uFF44(\\d+)>"));
  return mark;
}

QString StrongsItem(bool hebrew, int32_t number) {
  return (hebrew ? QStringLiteral("H") : QStringLiteral("G")) + QString::number(number);
}

// The verse's words and Strong's numbers from its text shown with them.
void ReadShown(const QString& text, TShownVerse& shown) {
  qsizetype from = 0;
  for (auto m = StrongsMark().globalMatch(text); m.hasNext();) {
    const auto match = m.next();
    const QStringList words = ShownWords(text.mid(from, match.capturedStart() - from));
    shown.words << words;
    shown.wordsAndStrongs << words;
    const QString digits = match.captured(1);
    const bool hebrew = digits.startsWith(QLatin1Char('0'));
    shown.strongs.insert({hebrew, digits.toInt()});
    shown.wordsAndStrongs << StrongsItem(hebrew, digits.toInt());
    from = match.capturedEnd();
  }
  const QStringList words = ShownWords(text.mid(from));
  shown.words << words;
  shown.wordsAndStrongs << words;
}

// One Bible's verses low..high as a window with the display flags shows them.
class TShownBible {
 public:
  TShownBible(TNotePtr bible, uint8_t flags, int32_t low, int32_t high) : low_(low), high_(high) {
    for (int32_t verse = low; verse <= high; ++verse) {
      // Read once with the Strong's numbers shown: without their marks the
      // words are those shown without them.
      TShownVerse shown;
      QString text;
      if (VerseTxt(VSN, bible, verse, flags | dfStrongs, text, lsPlain, true, {}, true, false) == kVerseOk)
        ReadShown(text, shown);
      verses_.push_back(std::move(shown));
    }
  }
  int32_t Low() const { return low_; }
  int32_t High() const { return high_; }
  const TShownVerse& Verse(int32_t verse) const { return verses_[static_cast<size_t>(verse - low_)]; }

 private:
  int32_t low_;
  int32_t high_;
  std::vector<TShownVerse> verses_;
};

// ---- The query model ------------------------------------------------------------------

bool InCapitals(const QString& word) {
  int capitals = 0;
  for (const QChar ch : word) {
    if (IsLower(ch)) return false;
    if (IsUpper(ch)) ++capitals;
  }
  return capitals >= 2;
}

// Whether a shown word is the query word (no number, "*" or "...").
bool WordMatches(const QString& query, const QString& shown) {
  if (InCapitals(query) && !InCapitals(shown)) return false;
  QString pattern = query.toLower();
  const QString word = shown.toLower();
  const bool start = pattern.size() > 1 && pattern.endsWith(QLatin1Char('*'));
  const bool end = pattern.startsWith(QLatin1Char('*'));
  while (pattern.startsWith(QLatin1Char('*'))) pattern.remove(0, 1);
  while (pattern.endsWith(QLatin1Char('*'))) pattern.chop(1);
  if (end && start) return word.contains(pattern);
  if (end) return word.endsWith(pattern);
  const auto sameAt = [&](qsizetype at) {
    return pattern.at(at) == QLatin1Char('?') || pattern.at(at) == word.at(at);
  };
  if (word.size() < pattern.size() || (!start && word.size() != pattern.size())) return false;
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    if (!sameAt(i)) return false;
  }
  return true;
}

bool IsStrongsNumber(const QString& word) {
  return !word.isEmpty() && std::all_of(word.begin(), word.end(), [](QChar ch) { return IsNumber(ch); });
}

// A query number as a Strong's number of the verse's testament ("H430"), or
// empty when it names none there.
QString StrongsOfQuery(const QString& word, int32_t verse) {
  const int32_t number = word.toInt();
  const bool hebrew = word.startsWith(QLatin1Char('0')) || number > 5999;
  return hebrew == (verse < kFirstNT) ? StrongsItem(hebrew, number) : QString();
}

bool HoldsStrongs(const TShownVerse& shown, int32_t verse, const QString& word) {
  const QString item = StrongsOfQuery(word, verse);
  return !item.isEmpty() && shown.strongs.count({item.startsWith(QLatin1Char('H')), item.mid(1).toInt()}) > 0;
}

bool HoldsWord(const TShownVerse& shown, int32_t verse, const QString& word) {
  if (IsStrongsNumber(word)) return HoldsStrongs(shown, verse, word);
  return std::any_of(shown.words.begin(), shown.words.end(),
                     [&](const QString& w) { return WordMatches(word, w); });
}

// Whether the words of the phrase from `k` on stand from item `i` on; a
// number of the phrase is a Strong's number standing there.
bool PhraseFrom(const QStringList& items, qsizetype i, const QStringList& phrase, qsizetype k,
                int32_t verse) {
  if (k == phrase.size()) return true;
  if (phrase[k] == QLatin1String("...")) {
    for (qsizetype j = i; j <= items.size(); ++j) {
      if (PhraseFrom(items, j, phrase, k + 1, verse)) return true;
    }
    return false;
  }
  if (i >= items.size()) return false;
  const bool match = phrase[k] == QLatin1String("*") ||
                     (IsStrongsNumber(phrase[k]) ? items[i] == StrongsOfQuery(phrase[k], verse)
                                                 : WordMatches(phrase[k], items[i]));
  return match && PhraseFrom(items, i + 1, phrase, k + 1, verse);
}

bool HoldsGroup(const TShownVerse& shown, int32_t verse, const QStringList& group, bool phrase) {
  if (phrase && group.size() > 1) {
    // A phrase walks over the Strong's numbers unless it names one.
    const bool strongs = std::any_of(group.begin(), group.end(), IsStrongsNumber);
    const QStringList& items = strongs ? shown.wordsAndStrongs : shown.words;
    // A phrase that begins with a gap may begin anywhere: the first start will do.
    const bool anywhere = group.first() == QLatin1String("...");
    for (qsizetype i = 0; i < (anywhere ? 1 : items.size()); ++i) {
      if (PhraseFrom(items, i, group, 0, verse)) return true;
    }
    return false;
  }
  return std::all_of(group.begin(), group.end(),
                     [&](const QString& w) { return HoldsWord(shown, verse, w); });
}

// The query's tokens: its punctuation made blanks, an operator written
// against a word ("~hate") and an ellipsis ("love...neighbour") tokens of
// their own.
QStringList ModelTokens(QString query) {
  for (const QChar ch : QStringLiteral(":[]{}()<>/!,;-'\"\u2018\u2019\u201C\u201D\u2014"))
    query.replace(ch, QLatin1Char(' '));
  query.replace(QChar(0x2026), QStringLiteral(" ... "));
  query.replace(QRegularExpression(QStringLiteral("\\.{3,}")), QStringLiteral(" ... "));
  query.replace(QRegularExpression(QStringLiteral("(^|\\s)([&|~]|@\\d*+)(?=\\S)")),
                QStringLiteral("\\1\\2 "));
  return query.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The verses of the query among those of the Bible read, within low..high.
TVerses Expected(const TShownBible& bible, const QString& query, bool phrase, int32_t low, int32_t high) {
  low = std::max(low, bible.Low());
  high = std::min(high, bible.High());
  const auto groupVerses = [&](const QStringList& group) {
    TVerses verses;
    for (int32_t v = low; v <= high; ++v) {
      if (HoldsGroup(bible.Verse(v), v, group, phrase)) verses.insert(v);
    }
    return verses;
  };
  const auto combine = [](const TVerses& a, QChar op, int n, const TVerses& b) {
    TVerses r;
    switch (op.unicode()) {
      case '&':
        std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::inserter(r, r.end()));
        break;
      case '|':
        std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::inserter(r, r.end()));
        break;
      case '~':
        std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(r, r.end()));
        break;
      default:  // '@'
        for (int32_t x : a) {
          for (int32_t y : b) {
            if (std::abs(x - y) <= n) r.insert({x, y});
          }
        }
    }
    return r;
  };

  const QStringList tokens = ModelTokens(query);
  TVerses result;
  bool started = false;
  QChar op;
  int proximity = 1;
  if (!tokens.isEmpty() && tokens.first() == QLatin1String("~")) {
    for (int32_t v = low; v <= high; ++v) result.insert(v);
    started = true;
  }
  QStringList group;
  const auto endGroup = [&] {
    if (group.isEmpty()) return;
    const TVerses verses = groupVerses(group);
    result = started ? combine(result, op, proximity, verses) : verses;
    started = true;
    group.clear();
  };
  for (const QString& token : tokens) {
    if (QStringLiteral("&|~@").contains(token.at(0))) {
      endGroup();
      op = token.at(0);
      proximity = std::max(token.mid(1).toInt(), 1);
    } else {
      group << token;
    }
  }
  endGroup();
  return result;
}

// ---- The search as a results window lists it --------------------------------------------

// The search's verses after the hit check of a results window
// (DispSrch_Eliminate): where the index may disagree with the shown text,
// the verses without a hit in it are dropped.
TVerseListArray Listed(TNotePtr bible, uint8_t flags, const QString& query, bool phrase, int32_t& result) {
  TVerseListArray list;
  result = phrase ? SearchPh(VSN, bible, flags, query, list) : SearchWd(VSN, bible, flags, query, list);
  if (result != srFound) return {0};
  if (!SearchSource()->DoElm(3) || HitsChecked(list, flags)) return list;
  TVerseListArray shown{0};
  for (int32_t i = 1; i <= list[0]; ++i) {
    const int32_t verse = list[static_cast<size_t>(i)];
    if (VerseHit(VSN, bible, verse, flags, list) == 0) shown.push_back(verse);
  }
  shown[0] = static_cast<int32_t>(shown.size()) - 1;
  return shown;
}

struct TCase {
  TNotePtr bible;
  const char* query;
  bool phrase;
  const char* range;  // a range text of the search dialog: "" the whole Bible, "new", "Ruth", ...
};

class SearchOracle : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine_ = new EngineFixture::TEngineScope;
    QString error;
    kjvFolder_ = TestSupport::CompiledKjv(error);
    webFolder_ = TestSupport::CompiledBundledBible(QStringLiteral("WEB"), error);
    error_ = error;
    if (kjvFolder_.isEmpty() || webFolder_.isEmpty()) return;
    EngineFixture::TEngineScope::AddCompiled(QStringLiteral("KJV"), mcBible, kjvFolder_);
    EngineFixture::TEngineScope::AddCompiled(QStringLiteral("WEB"), mcBible, webFolder_);
    for (const TNotePtr bible : {kKjv, kWeb}) {
      shown_.push_back(new TShownBible(bible, 0, 1, kVerses));
      shownWithFootnotes_.push_back(new TShownBible(bible, dfFootnotes, 1, kLastOfGenesis));
    }
  }
  static void TearDownTestSuite() {
    for (TShownBible* b : shown_) delete b;
    for (TShownBible* b : shownWithFootnotes_) delete b;
    shown_.clear();
    shownWithFootnotes_.clear();
    delete engine_;
    engine_ = nullptr;
  }
  void SetUp() override {
    ASSERT_FALSE(kjvFolder_.isEmpty() || webFolder_.isEmpty()) << error_.toStdString();
  }
  // The searches change the program's display flags and the engine's range.
  void TearDown() override {
    DisplayFlags = savedDisplayFlags_;
    SearchState.rangeLow = savedRange_.first;
    SearchState.rangeHigh = savedRange_.second;
  }

  // Compares every case; the differences are reported by case.
  static void Check(const std::vector<TCase>& cases, uint8_t flags, bool someFound = true) {
    for (const TCase& c : cases) {
      const TShownBible& bible =
          *(flags & dfFootnotes ? shownWithFootnotes_ : shown_)[static_cast<size_t>(c.bible)];
      const QString query = QString::fromUtf8(c.query);
      const QString where = QStringLiteral("%1 %2 \"%3\" in \"%4\"")
                                .arg(c.bible == kKjv ? QStringLiteral("KJV") : QStringLiteral("WEB"),
                                     c.phrase ? QStringLiteral("phrase") : QStringLiteral("words"), query,
                                     QString::fromUtf8(c.range));
      int32_t low = 0;
      int32_t high = 0;
      DisplayFlags = flags;
      ASSERT_TRUE(
          SearchRg(VSN, c.bible, QString::fromUtf8(c.range), QStringLiteral("all old new"), low, high))
          << where.toStdString();
      int32_t result = 0;
      const TVerseListArray list = Listed(c.bible, flags, query, c.phrase, result);
      const TVerses expected = Expected(bible, query, c.phrase, low, high);
      EXPECT_EQ(result, srFound) << where.toStdString() << " failed at " << Parserr().toStdString();
      if (result != srFound) continue;
      const TVerses listed(list.begin() + 1, list.begin() + 1 + list[0]);
      std::vector<int32_t> missing;
      std::vector<int32_t> extra;
      std::set_difference(expected.begin(), expected.end(), listed.begin(), listed.end(),
                          std::back_inserter(missing));
      std::set_difference(listed.begin(), listed.end(), expected.begin(), expected.end(),
                          std::back_inserter(extra));
      std::printf("%s: listed %d, the text has %d\n", qPrintable(where), static_cast<int>(listed.size()),
                  static_cast<int>(expected.size()));
      EXPECT_TRUE(missing.empty() && extra.empty())
          << where.toStdString() << ": listed " << listed.size() << ", the text has " << expected.size()
          << "; missing " << References(c.bible, missing).toStdString() << "; extra "
          << References(c.bible, extra).toStdString();
      if (someFound) {
        EXPECT_FALSE(expected.empty()) << where.toStdString() << " finds nothing to compare";
      }
    }
  }

  static QString References(TNotePtr bible, const std::vector<int32_t>& verses) {
    QStringList refs;
    for (size_t i = 0; i < verses.size() && i < kShownDifferences; ++i)
      refs << VrsToRef(VSN, bible, verses[i], 1);
    return refs.join(QStringLiteral(", "));
  }

  static inline EngineFixture::TEngineScope* engine_ = nullptr;
  static inline QString kjvFolder_;
  static inline QString webFolder_;
  static inline QString error_;
  static inline std::vector<TShownBible*> shown_;
  static inline std::vector<TShownBible*> shownWithFootnotes_;
  const uint8_t savedDisplayFlags_ = DisplayFlags;
  const std::pair<int32_t, int32_t> savedRange_{SearchState.rangeLow, SearchState.rangeHigh};
};

TEST_F(SearchOracle, WordsFindTheVersesThatShowThem) {
  Check({{kKjv, "love", false, ""},
         {kKjv, "Melchizedek", false, ""},
         {kWeb, "Melchizedek", false, ""},
         {kKjv, "Maher-shalal-hash-baz", false, ""},
         {kWeb, "Maher-Shalal-Hash-Baz", false, ""},
         {kKjv, "LORD's", false, ""},
         {kKjv, "brother's", false, ""},
         {kWeb, "Yahweh\u2019s", false, ""},
         {kKjv, "Jesus'", false, ""},
         {kWeb, "Don't", false, ""},
         {kKjv, "Beth-el", false, ""},
         {kWeb, "light,", false, ""},
         {kWeb, "\u201cAbba", false, ""},
         {kKjv, "(selah)", false, ""},
         {kKjv, "psalm", false, "Psalms"},
         {kKjv, "the", false, "Ruth"},
         {kWeb, "and", false, "Jude"},
         {kKjv, "love *", false, "John"},
         {kWeb, "faith", false, "new"},
         {kKjv, "love", false, "Gen 29-31"},
         {kKjv, "grace", false, "Rom 1:1-7"},
         {kKjv, "grace peace", false, "new"}},
        0);
}

TEST_F(SearchOracle, WildcardsAndCapitalsFindTheWordsTheyDescribe) {
  Check({{kKjv, "lov*", false, ""},        {kWeb, "*ness", false, "old"}, {kKjv, "*salem*", false, ""},
         {kKjv, "l?ve", false, ""},        {kKjv, "?ove", false, ""},     {kKjv, "lo?e*", false, ""},
         {kWeb, "th*", false, "Philemon"}, {kKjv, "a*", false, "Ruth"},   {kKjv, "z*", false, ""},
         {kKjv, "*a", false, "Jude"},      {kKjv, "GOD", false, ""},      {kKjv, "LORD*", false, ""},
         {kKjv, "*ORD", false, ""},        {kKjv, "JESUS", false, ""},    {kKjv, "MENE", false, ""},
         {kKjv, "THE", false, "Exodus"},   {kKjv, "AND", false, ""},      {kKjv, "lord", false, "Genesis"},
         {kWeb, "YAHWEH", false, ""},      {kWeb, "god", false, "Psalms"}},
        0);
}

// Brackets are punctuation to the search: the operators still apply left
// to right.
TEST_F(SearchOracle, OperatorsCombineTheVersesLeftToRight) {
  Check({{kKjv, "grace & peace", false, "new"},
         {kWeb, "grace & peace", false, "new"},
         {kKjv, "faith | hope", false, ""},
         {kWeb, "love ~ hate", false, ""},
         {kWeb, "~hate", false, "Proverbs"},
         {kKjv, "love & hate | wrath", false, ""},
         {kKjv, "love | (hate & wrath)", false, ""},
         {kWeb, "mercy | grace ~ peace & lord", false, ""},
         {kKjv, "~ love", false, ""},
         {kKjv, "~ the", false, "Psalms"},
         {kWeb, "~ god", false, "Esther"},
         {kKjv, "faith & the", false, "Romans"},
         {kKjv, "the ~ and", false, "John"},
         {kKjv, "faith ~ the ~ and", false, "Romans"},
         {kKjv, "and | the | of", false, "Ruth"},
         {kKjv, "adam @2 eve", false, ""},
         {kWeb, "david @1 goliath", false, ""},
         {kKjv, "jonas @3 whale", false, "new"},
         {kKjv, "naomi @2 boaz", false, "Ruth 2"},
         {kKjv, "love @0 hate", false, ""},
         {kKjv, "love @40000 hate", false, ""},
         {kKjv, "the @1 Selah", false, "Psalms"},
         {kWeb, "sheep @5 shepherd ~ wolf", false, ""}},
        0);
}

// Hebrew numbers in the Old Testament, Greek ones in the New.
TEST_F(SearchOracle, StrongsNumbersFindTheVersesThatCarryThem) {
  Check({{kKjv, "25", false, ""},
         {kWeb, "0430", false, "Genesis"},
         {kKjv, "2424", false, "Matthew"},
         {kKjv, "0430 & 03068", false, ""},
         {kWeb, "26 & love", false, "new"},
         {kKjv, "03068 @1 0430", false, "Psalms"},
         {kKjv, "~ 0430", false, "Genesis"},
         {kKjv, "God 0430 created", true, "Genesis"},
         {kKjv, "LORD 03068", true, "Psalms"},
         {kWeb, "Jesus 2424 | Christ 5547", true, "Mark"}},
        0);
}

// A window that shows the Strong's numbers finds what one without them finds.
TEST_F(SearchOracle, ShownStrongsNumbersChangeNothingFound) {
  Check({{kKjv, "in the beginning", true, ""},
         {kWeb, "in the beginning", true, ""},
         {kKjv, "the LORD thy God", true, "Deuteronomy"},
         {kKjv, "love", false, ""},
         {kKjv, "faith & the", false, "Romans"},
         {kKjv, "0430", false, "Genesis"},
         {kKjv, "God 0430 created", true, "Genesis"}},
        dfStrongs);
}

TEST_F(SearchOracle, PhrasesFindTheWordsInTheirOrder) {
  Check({{kKjv, "in the beginning", true, ""},
         {kWeb, "in the beginning", true, ""},
         {kKjv, "the LORD thy God", true, ""},
         {kKjv, "THE KING", true, ""},
         {kKjv, "I AM", true, ""},
         {kKjv, "the word of the lord", true, ""},
         {kWeb, "the word of Yahweh", true, ""},
         {kKjv, "brother's keeper", true, ""},
         {kWeb, "God's Spirit", true, ""},
         {kWeb, "don't be afraid", true, ""},
         {kKjv, "light, and", true, ""},
         {kKjv, "holy, holy, holy", true, ""},
         {kWeb, "most certainly I tell you", true, ""},
         {kKjv, "faith ... charity", true, ""},
         {kKjv, "love...neighbour", true, ""},
         {kKjv, "... charity", true, ""},
         {kKjv, "son of *", true, "Numbers"},
         {kKjv, "* of *", true, "Ruth"},
         {kKjv, "the earth was without form", true, ""},
         {kKjv, "beth-el", true, ""},
         {kWeb, "Maher-Shalal-Hash-Baz", true, ""},
         {kKjv, "lov* one another", true, ""},
         {kKjv, "~ love", true, "John"},
         {kKjv, "fear not & be", true, ""},
         {kKjv, "jesus wept @8 lazarus", true, ""},
         {kKjv, "faith | hope and charity", true, ""}},
        0);
}

// The words of a footnote count only where the window shows the footnotes.
TEST_F(SearchOracle, HiddenFootnotesHoldNoHitAndShownOnesDo) {
  const std::vector<TCase> cases = {{kKjv, "Heb", false, "Genesis"},
                                    {kKjv, "expansion", false, "Genesis"},
                                    {kWeb, "Elohim", false, "Genesis"},
                                    {kWeb, "or | Hebrew", false, "Genesis"},
                                    {kKjv, "heb ~ god", false, "Genesis"}};
  Check(cases, 0, false);
  Check(cases, dfFootnotes);
}

}  // namespace
