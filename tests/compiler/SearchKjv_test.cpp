// Word and phrase search on the bundled King James Version as the tests share
// it compiled. Every query's verses are compared with a plain scan of the OSIS
// export in ../shared/data (kjv.markup.tsv): the words of each verse's text
// (psalm titles included) and of its footnotes, and its Strong's numbers.
//
// What the scan models: a word is a run of letters, compared without regard
// to case, except that a query word typed in capitals (two letters or more)
// matches only a word printed in capitals; the index knows the words of the
// text and of the footnotes, and the three words found in more than half of
// the verses ("the", "and", "of") keep no verse list; a group that is
// checked against the verse text (a phrase, a group before or after an
// operator, a group holding a word in capitals or a word without a verse
// list) sees the text without its footnotes; a phrase passes over
// punctuation and Strong's numbers.
#include <gtest/gtest.h>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <functional>
#include <map>
#include <memory>
#include <set>

#include "modules/DLLData.h"
#include "modules/DLLSrch.h"
#include "tests/compiler/KjvQueries.h"
#include "tests/compiler/ModuleReader.h"
#include "tests/core/ErrorCapture.h"
#include "tests/support/TestSupport.h"

namespace {

using TVerses = std::set<int32_t>;

constexpr int32_t kVerses = 31102;
constexpr int32_t kFirstNT = 23146;
// A word in more verses than this keeps no verse list.
constexpr size_t kStopWordVerses = 15551;

// The King James text as the OSIS export has it, one entry a verse.
class TKjvScan {
 public:
  explicit TKjvScan(const QString& folder) {
    QFile file(folder + QStringLiteral("/kjv.markup.tsv"));
    if (!file.open(QIODevice::ReadOnly)) return;
    const QRegularExpression note(QStringLiteral("<note[^>]*>(.*?)</note>"));
    const QRegularExpression tag(QStringLiteral("<[^>]+>"));
    const QRegularExpression divineName(QStringLiteral("<divineName>([^<]*)</divineName>"));
    const QRegularExpression lemma(QStringLiteral("strong:([HG])0*(\\d+)"));
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    int32_t verse = 0;
    while (!in.atEnd()) {
      const QStringList fields = in.readLine().split(QLatin1Char('\t'));
      if (fields.size() < 3) continue;
      ++verse;
      ids_.push_back(fields[0]);
      QString text = fields[2];
      QString notes;
      for (auto m = note.globalMatch(text); m.hasNext();) notes += QLatin1Char(' ') + m.next().captured(1);
      text.replace(note, QStringLiteral(" "));
      for (auto m = lemma.globalMatch(text); m.hasNext();) {
        const auto match = m.next();
        strongs_[{match.captured(1).at(0), match.captured(2).toInt()}].insert(verse);
      }
      // The divine name is printed in small capitals: in capitals.
      for (auto m = divineName.globalMatch(text); m.hasNext();) {
        const auto match = m.next();
        text.replace(match.captured(0), match.captured(1).toUpper());
      }
      text.replace(tag, QString());
      // A few verses carry a divine-name code of another markup ("\\nd LORD").
      text.replace(QRegularExpression(QStringLiteral("\\\\\\+?nd ")), QString());
      notes.replace(tag, QString());
      printed_.push_back(Words(text));
      text_.push_back(printed_.back());
      for (QString& w : text_.back()) w = w.toLower();
      for (const QString& w : text_.back()) verses_[w].insert(verse);
      for (const QString& w : Words(notes)) verses_[w.toLower()].insert(verse);
    }
  }

  bool Loaded() const { return static_cast<int32_t>(ids_.size()) == kVerses; }
  QString Id(int32_t verse) const { return ids_[static_cast<size_t>(verse - 1)]; }
  int32_t VerseOf(const QString& id) const {
    return static_cast<int32_t>(std::find(ids_.begin(), ids_.end(), id) - ids_.begin()) + 1;
  }

  // The verses the index gives for a word or a pattern ("*" and "?").
  TVerses Index(const QString& pattern) const {
    TVerses result;
    const auto add = [&](const TVerses& verses) {
      if (verses.size() <= kStopWordVerses) result.insert(verses.begin(), verses.end());
    };
    if (!IsPattern(pattern)) {
      const auto found = verses_.find(pattern);
      if (found != verses_.end()) add(found->second);
      return result;
    }
    const QRegularExpression glob = Glob(pattern);
    for (const auto& [word, verses] : verses_) {
      if (glob.match(word).hasMatch()) add(verses);
    }
    return result;
  }
  // The verses whose text (without footnotes) holds the word (no pattern).
  TVerses Shown(const QString& word) const {
    TVerses result;
    for (int32_t v : Index(word)) {
      if (text_[static_cast<size_t>(v - 1)].contains(word)) result.insert(v);
    }
    return result;
  }
  // The same for any word, also one without a verse list.
  TVerses Text(const QString& word) const {
    TVerses result;
    for (int32_t v = 1; v <= kVerses; ++v) {
      if (text_[static_cast<size_t>(v - 1)].contains(word)) result.insert(v);
    }
    return result;
  }
  // The verses whose text prints a word matching the pattern in capitals.
  TVerses Capitals(const QString& pattern) const {
    const QRegularExpression glob = Glob(pattern.toLower());
    TVerses result;
    for (int32_t v = 1; v <= kVerses; ++v) {
      const QStringList& printed = printed_[static_cast<size_t>(v - 1)];
      for (const QString& w : printed) {
        if (InCapitals(w) && glob.match(w.toLower()).hasMatch()) {
          result.insert(v);
          break;
        }
      }
    }
    return result;
  }
  // The verses holding the words (no patterns) in this order ("..." any run
  // of words, "*" any one word) among those the index gives for all of them.
  TVerses Phrase(const QStringList& words) const {
    TVerses candidates;
    bool first = true;
    for (const QString& w : words) {
      if (w == QLatin1String("...") || w == QLatin1String("*") || IsStopWord(w.toLower())) continue;
      candidates = first ? Index(w.toLower()) : Both(candidates, Index(w.toLower()));
      first = false;
    }
    TVerses result;
    for (int32_t v : candidates) {
      const QStringList& text = printed_[static_cast<size_t>(v - 1)];
      for (int s = 0; s < text.size(); ++s) {
        if (Matches(text, s, words, 0)) {
          result.insert(v);
          break;
        }
      }
    }
    return result;
  }
  TVerses Strongs(QChar language, int number) const {
    const auto found = strongs_.find({language, number});
    TVerses verses = found == strongs_.end() ? TVerses{} : found->second;
    return language == QLatin1Char('H') ? Range(verses, 1, kFirstNT - 1) : Range(verses, kFirstNT, kVerses);
  }

  static TVerses Both(const TVerses& a, const TVerses& b) {
    TVerses r;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::inserter(r, r.end()));
    return r;
  }
  static TVerses Either(const TVerses& a, const TVerses& b) {
    TVerses r = a;
    r.insert(b.begin(), b.end());
    return r;
  }
  static TVerses Without(const TVerses& a, const TVerses& b) {
    TVerses r;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(r, r.end()));
    return r;
  }
  static TVerses Near(const TVerses& a, const TVerses& b, int n) {
    TVerses r;
    for (int32_t x : a) {
      for (int32_t y = x - n; y <= x + n; ++y) {
        if (b.count(y)) {
          r.insert(x);
          r.insert(y);
        }
      }
    }
    return r;
  }
  static TVerses Range(const TVerses& a, int32_t low, int32_t high) {
    return TVerses(a.lower_bound(low), a.upper_bound(high));
  }
  static TVerses All(int32_t low, int32_t high) {
    TVerses r;
    for (int32_t v = low; v <= high; ++v) r.insert(v);
    return r;
  }

 private:
  static QStringList Words(const QString& text) {
    return TestSupport::Words(text, [](QChar ch) {
      return (ch >= QLatin1Char('a') && ch <= QLatin1Char('z')) ||
             (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'));
    });
  }
  static bool InCapitals(const QString& word) { return word.size() >= 2 && word == word.toUpper(); }
  static bool IsPattern(const QString& word) {
    return word.contains(QLatin1Char('*')) || word.contains(QLatin1Char('?'));
  }
  static QRegularExpression Glob(const QString& pattern) { return QRegularExpression::fromWildcard(pattern); }
  bool IsStopWord(const QString& word) const {
    const auto found = verses_.find(word);
    return found != verses_.end() && found->second.size() > kStopWordVerses;
  }
  bool Matches(const QStringList& text, int i, const QStringList& words, int k) const {
    if (k == words.size()) return true;
    if (words[k] == QLatin1String("...")) {
      for (int j = i; j <= text.size(); ++j) {
        if (Matches(text, j, words, k + 1)) return true;
      }
      return false;
    }
    if (i >= text.size()) return false;
    if (words[k] != QLatin1String("*")) {
      if (words[k].toLower() != text[i].toLower()) return false;
      if (InCapitals(words[k]) && !InCapitals(text[i])) return false;
    }
    return Matches(text, i + 1, words, k + 1);
  }

  std::vector<QString> ids_;
  std::vector<QStringList> printed_;  // the words of each verse as printed
  std::vector<QStringList> text_;     // the same in small letters
  std::map<QString, TVerses> verses_;
  std::map<std::pair<QChar, int>, TVerses> strongs_;
};

// The KJV as the tests share it compiled (TestSupport::CompiledKjv), and
// the plain scan, once for the suite.
class SearchKjv : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (TestSupport::SharedDataDir().isEmpty()) return;
    module_ = TestSupport::CompiledKjv(error_);
    scan_ = new TKjvScan(TestSupport::SharedDataDir());
  }
  static void TearDownTestSuite() {
    delete scan_;
    scan_ = nullptr;
  }

  void SetUp() override {
    QEL_REQUIRE_SHARED_DATA();
    ASSERT_FALSE(module_.isEmpty()) << error_.toStdString();
    ASSERT_TRUE(scan_->Loaded());
    reader_ = std::make_unique<TModuleReader>(module_);
    ASSERT_EQ(reader_->Result(), 0);
    SearchState.rangeLow = 1;
    SearchState.rangeHigh = INT32_MAX;
  }

  static QString module_;
  static QString error_;
  static TKjvScan* scan_;
  ErrorCapture capture_;
  std::unique_ptr<TModuleReader> reader_;
};

QString SearchKjv::module_;
QString SearchKjv::error_;
TKjvScan* SearchKjv::scan_ = nullptr;

}  // namespace

TEST_F(SearchKjv, QueriesAgreeWithAPlainScan) {
  using S = TKjvScan;
  const auto q = [](const char* text) { return QString::fromUtf8(text); };
  // What the plain scan expects of each query, by its text.
  const std::map<QString, std::function<TVerses(const S&)>> expectations = {
      // Words, in any case, alone or in a group.
      {q("charity"), [&](const S& s) { return s.Index(q("charity")); }},
      {q("Melchizedek"), [&](const S& s) { return s.Index(q("melchizedek")); }},
      {q("Selah"), [&](const S& s) { return s.Index(q("selah")); }},
      // Words in capitals, as typed: where they are printed in capitals.
      {q("LORD"), [&](const S& s) { return s.Capitals(q("lord")); }},
      {q("GOD"), [&](const S& s) { return s.Capitals(q("god")); }},
      {q("LORD*"), [&](const S& s) { return s.Capitals(q("lord*")); }},
      {q("LORD's"), [&](const S& s) { return S::Both(s.Capitals(q("lord")), s.Text(q("s"))); }},
      {q("the LORD thy God"), [&](const S& s) { return s.Phrase(q("the LORD thy God").split(' ')); }},
      // The words too common for a verse list, alone and with operators.
      {q("the"), [&](const S& s) { return s.Text(q("the")); }},
      {q("faith & the"), [&](const S& s) { return S::Both(s.Shown(q("faith")), s.Text(q("the"))); }},
      {q("faith ~ the"), [&](const S& s) { return S::Without(s.Shown(q("faith")), s.Text(q("the"))); }},
      {q("the | faith"), [&](const S& s) { return S::Either(s.Text(q("the")), s.Shown(q("faith"))); }},
      {q("~ and"),
       [&](const S& s) {
         return S::Without(S::All(s.VerseOf(q("Ps.1.1")), s.VerseOf(q("Ps.150.6"))), s.Text(q("and")));
       }},
      {q("alpha omega"), [&](const S& s) { return S::Both(s.Index(q("alpha")), s.Index(q("omega"))); }},
      // Wildcards.
      {q("begat*"), [&](const S& s) { return s.Index(q("begat*")); }},
      {q("*ness"), [&](const S& s) { return s.Index(q("*ness")); }},
      {q("*salem*"), [&](const S& s) { return s.Index(q("*salem*")); }},
      {q("l?ve"), [&](const S& s) { return s.Index(q("l?ve")); }},
      // Operators, left to right.
      {q("faith & hope"), [&](const S& s) { return S::Both(s.Shown(q("faith")), s.Shown(q("hope"))); }},
      {q("david & goliath"), [&](const S& s) { return S::Both(s.Shown(q("david")), s.Shown(q("goliath"))); }},
      {q("charity ~ faith"),
       [&](const S& s) { return S::Without(s.Shown(q("charity")), s.Shown(q("faith"))); }},
      {q("shepherd ~ sheep"),
       [&](const S& s) { return S::Without(s.Shown(q("shepherd")), s.Shown(q("sheep"))); }},
      {q("adam @2 eve"), [&](const S& s) { return S::Near(s.Shown(q("adam")), s.Shown(q("eve")), 2); }},
      {q("jonas @1 whale"), [&](const S& s) { return S::Near(s.Shown(q("jonas")), s.Shown(q("whale")), 1); }},
      {q("love & hate | wrath"),
       [&](const S& s) {
         return S::Either(S::Both(s.Shown(q("love")), s.Shown(q("hate"))), s.Shown(q("wrath")));
       }},
      // Phrases: over stop words, punctuation, an ellipsis.
      {q("the word of the lord"), [&](const S& s) { return s.Phrase(q("the word of the lord").split(' ')); }},
      {q("in the beginning was the word"),
       [&](const S& s) { return s.Phrase(q("in the beginning was the word").split(' ')); }},
      {q("god so loved the world"),
       [&](const S& s) { return s.Phrase(q("god so loved the world").split(' ')); }},
      {q("jesus wept"),
       [&](const S& s) {
         return s.Phrase({q("jesus"), q("wept")});
       }},
      {q("brother\u2019s keeper"),
       [&](const S& s) {
         return s.Phrase({q("brother"), q("s"), q("keeper")});
       }},
      {q("faith ... charity"),
       [&](const S& s) {
         return s.Phrase({q("faith"), q("..."), q("charity")});
       }},
      // Strong's numbers: Hebrew in the Old Testament, Greek in the New.
      {q("0430"), [&](const S& s) { return s.Strongs(QLatin1Char('H'), 430); }},
      {q("25"), [&](const S& s) { return s.Strongs(QLatin1Char('G'), 25); }},
      {q("26 charity"),
       [&](const S& s) { return S::Both(s.Strongs(QLatin1Char('G'), 26), s.Index(q("charity"))); }},
      {q("03068 @1 0430"),
       [&](const S& s) {
         return S::Near(s.Strongs(QLatin1Char('H'), 3068), s.Strongs(QLatin1Char('H'), 430), 1);
       }},
      // Ranges.
      {q("faith"), [&](const S& s) { return S::Range(s.Index(q("faith")), kFirstNT, kVerses); }},
      {q("*eth"), [&](const S& s) { return S::Range(s.Index(q("*eth")), 1, kFirstNT - 1); }},
      {q("love"),
       [&](const S& s) {
         return S::Range(s.Index(q("love")), s.VerseOf(q("1John.1.1")), s.VerseOf(q("1John.5.21")));
       }},
      {q("~ god"),
       [&](const S& s) {
         return S::Without(S::All(s.VerseOf(q("Esth.1.1")), s.VerseOf(q("Esth.10.3"))), s.Shown(q("god")));
       }},
  };
  ASSERT_GE(std::size(KjvQueries::kQueries), 20u);
  for (const KjvQueries::TQuery& c : KjvQueries::kQueries) {
    const QString query = QString::fromUtf8(c.text);
    const auto expectation = expectations.find(query);
    ASSERT_NE(expectation, expectations.end()) << c.text;
    int32_t low = 0;
    int32_t high = 0;
    ASSERT_TRUE(SearchRg(VSN, 0, QString::fromUtf8(c.range), QStringLiteral("all old new"), low, high))
        << c.range;
    TVerseListArray list;
    ASSERT_EQ(DoSearch(query, list, c.phrase), srFound) << c.text << " failed at " << Parserr().toStdString();
    const std::vector<int32_t> found(list.begin() + 1, list.begin() + 1 + list[0]);
    const TVerses expected = expectation->second(*scan_);
    ASSERT_FALSE(expected.empty()) << c.text;
    EXPECT_EQ(found.size(), expected.size()) << c.text;
    if (!found.empty()) {
      EXPECT_EQ(scan_->Id(found.front()), scan_->Id(*expected.begin())) << c.text;
      EXPECT_EQ(scan_->Id(found.back()), scan_->Id(*expected.rbegin())) << c.text;
    }
    const TVerses got(found.begin(), found.end());
    QStringList missing;
    QStringList extra;
    for (int32_t v : TKjvScan::Without(expected, got)) missing << scan_->Id(v);
    for (int32_t v : TKjvScan::Without(got, expected)) extra << scan_->Id(v);
    EXPECT_TRUE(missing.isEmpty() && extra.isEmpty())
        << c.text << ": missing " << missing.mid(0, 8).join(' ').toStdString() << "; extra "
        << extra.mid(0, 8).join(' ').toStdString();
  }
}
