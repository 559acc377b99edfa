/*
 * Turns verse texts into an in-memory search index and feeds it to the engine while a test runs.
 * The constructor does all the coding in passes whose order matters: it gathers the words and
 * their verses, sorts the words, appends the verse lists to one byte array, numbers the tokens and
 * then writes the verses with them. The TSearchSource overrides answer from those tables, and
 * Getext leaves out what the display flags hide. ScopedSearchModel installs a model with a
 * matching selection and puts the former ones back when it ends.
 */
#pragma once
// A small compiled module held in memory, for the search tests: verses are
// written as blank-separated items and turned into what the compiled files
// hold (a sorted word list with capitalised words, coded verse lists, hot
// tokens, Strong's lists and token streams).
//
// Items of a verse text: a word (one written in capitals gets the capitals
// code before it); "," "." ";" ":" punctuation (stored as the
// join tokens " +," and so on); "{" and "}" around a footnote; "<430>" a
// Strong's number (Hebrew before the first New Testament verse). The module
// follows the standard versification (31102 verses).

#include <QString>
#include <QStringList>
#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <vector>

#include "core/EngineSeam.h"
#include "core/StrngLst.h"
#include "modules/AsmRtns.h"
#include "modules/BibleCtl.h"
#include "modules/BibleDat.h"
#include "modules/CompiledModuleFormat.h"
#include "modules/DLLData.h"
#include "modules/DLLSrch.h"
#include "modules/VersionFormat.h"
#include "tests/support/CanonHeader.h"

namespace TestSupport {

class SearchModel : public TSearchSource {
 public:
  struct Options {
    QStringList hotWords = {QStringLiteral("And"), QStringLiteral("The")};
    bool strongs = true;
    bool strongsIndex = true;
    bool footnotes = false;      // the header says the module has footnotes
    int32_t stopWordVerses = 0;  // words in more verses keep no list (0: none)
    bool caseSensitive = false;
    // Damage: these words' lists decode to a verse past the module's end, or
    // claim this many bytes.
    QStringList damagedWords;
    // The claim replaces the length in the word's entry and leaves the list's bytes alone, so a
    // read can run on into the lists behind it; ReadXref gives zeros past the end.
    std::map<QString, int32_t> claimedLengths;
  };

  // A Strong's number is coded as this base plus the number, so 430 becomes 24330. Word tokens
  // count up from 257, so beyond 23643 words Getext would take the later ones for Strong's
  // numbers.
  static constexpr int32_t kStrongsBase = 23900;
  static constexpr int32_t kFirstNT = 23146;

  explicit SearchModel(const std::map<int32_t, QString>& verses) : SearchModel(verses, Options{}) {}

  SearchModel(const std::map<int32_t, QString>& verses, const Options& options) : options_(options) {
    header_ = CanonHeader(mcBible);
    header_.SetStdInt(VersionFormat::kFirstNTVerse, kFirstNT);
    header_.SetStdInt(VersionFormat::kLowestHotSlot, VersionFormat::kFirstHotSlot);
    header_.SetStdByte(VersionFormat::kCaseSensitive, options.caseSensitive ? 1 : 0);
    header_.SetStdByte(VersionFormat::kStrongsFlag, options.strongs ? 1 : 0);
    header_.SetStdInt(VersionFormat::kStrongsBase, options.strongs ? kStrongsBase : INT32_MAX);
    header_.SetStdByte(VersionFormat::kFootnotesFlag, options.footnotes ? 1 : 0);
    // As the compiler writes it: every word folded, capitals as codes.
    header_.SetStdByte(VersionFormat::kWordCaseFlag, 1);

    // Items of each verse, and the verses and capitals of each word.
    std::map<QString, std::set<int32_t>> wordVerses;
    std::map<QString, bool> allCapital;
    std::map<int32_t, std::set<int32_t>> strongsVerses;
    std::map<int32_t, QStringList> items;
    for (const auto& [verse, text] : verses) {
      const QStringList list = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
      items[verse] = list;
      for (const QString& item : list) {
        if (IsStrongs(item)) {
          strongsVerses[StrongsNumber(item)].insert(verse);
        } else if (IsPunctuation(item)) {
          // Indexing creates the entry without adding the verse: a join token gets its place in
          // the word list, but an empty verse list.
          wordVerses[JoinToken(item)];
          allCapital[JoinToken(item)] = true;
        } else if (item != QLatin1String("{") && item != QLatin1String("}")) {
          const QString stored = Stored(item);
          wordVerses[stored].insert(verse);
          const bool capital = item.at(0).isUpper();
          // emplace keeps an earlier answer, so one small initial settles it: "Love" then "love"
          // ends as false, and a later "Love" cannot turn it back.
          allCapital.emplace(stored, true);
          allCapital[stored] = allCapital[stored] && capital;
        }
      }
    }

    for (const auto& [word, set] : wordVerses) words_.push_back(word);
    std::sort(words_.begin(), words_.end(),
              [](const QString& a, const QString& b) { return StringCompare(a, b) < 0; });
    for (const QString& word : words_) {
      std::set<int32_t> set = wordVerses[word];
      if (options.stopWordVerses > 0 && static_cast<int32_t>(set.size()) > options.stopWordVerses)
        set.clear();
      // The length stays 0 until the list is appended, then is measured by how far xref_ grew. The
      // last value is the word's size, negated when some occurrence has a small initial: 4 or -4
      // for "Love".
      entries_.push_back(TSearchWord{
          static_cast<int32_t>(xref_.size()), 0,
          allCapital[word] ? static_cast<int32_t>(word.size()) : -static_cast<int32_t>(word.size())});
      AppendList(set);
      entries_.back().xrefLength = static_cast<int32_t>(xref_.size()) - entries_.back().xrefOffset;
    }
    // Damage comes after the word lists are written, so the other words' offsets stay true. The
    // claimed length is applied last and also overrides the 2 of a damaged word.
    for (size_t w = 0; w < words_.size(); ++w) {
      if (options.damagedWords.contains(words_[w])) {
        entries_[w].xrefOffset = static_cast<int32_t>(xref_.size());
        entries_[w].xrefLength = 2;
        xref_.append("\xFF\xFF", 2);
      }
      const auto claimed = options.claimedLengths.find(words_[w]);
      if (claimed != options.claimedLengths.end()) entries_[w].xrefLength = claimed->second;
    }
    for (const auto& [number, set] : strongsVerses) {
      const int32_t offset = static_cast<int32_t>(xref_.size());
      AppendList(set);
      strongs_[number] = {offset, static_cast<int32_t>(xref_.size()) - offset};
    }

    // Hot tokens: the join tokens and the hot words, in ordinal order.
    QStringList hot;
    for (const QString& word : words_) {
      // Hot words are compared in their stored spelling, so with folding on "And" matches and
      // "and" would not.
      if (word.startsWith(QLatin1Char(' ')) || options.hotWords.contains(word)) hot << word;
    }
    std::sort(hot.begin(), hot.end(),
              [](const QString& a, const QString& b) { return StringCompare(a, b) < 0; });
    for (qsizetype i = 0; i < hot.size(); ++i)
      hot_[static_cast<int32_t>(VersionFormat::kFirstHotSlot + i)] = hot.at(i);
    // A word's token is 257 plus its place in words_, so the sort must be finished by now. The hot
    // slots are written second because they replace that number for the hot words.
    for (size_t w = 0; w < words_.size(); ++w) tokens_[words_[w]] = 257 + static_cast<int32_t>(w);
    for (const auto& [slot, text] : hot_) tokens_[text] = slot;

    for (const auto& [verse, list] : items) {
      std::vector<int32_t>& tokens = text_[verse];
      for (const QString& item : list) {
        if (IsStrongs(item)) {
          tokens.push_back(kStrongsBase + StrongsNumber(item));
        } else if (item == QLatin1String("{") || item == QLatin1String("}")) {
          tokens.push_back(0);
        } else {
          const QString stored = IsPunctuation(item) ? JoinToken(item) : Stored(item);
          const bool capitals = item.size() >= 2 && item.toUpper() == item && item.toLower() != item;
          if (!IsPunctuation(item) && !options.caseSensitive && capitals) {
            tokens.push_back(static_cast<int32_t>(CompiledModuleFormat::kAllCapitalsToken));
          } else if (!IsPunctuation(item) && item.at(0).isUpper() && !allCapital[stored]) {
            // Code 1 marks a capital initial where the word also occurs without one: with "love"
            // elsewhere, "Love" becomes 1 and then its token. In a case-sensitive model each
            // spelling is its own word, so neither capitals code is written.
            tokens.push_back(1);
          }
          tokens.push_back(TokenOf(stored));
        }
      }
    }
  }

  // ---- TSearchSource ----
  const TDBControl& Header() override { return header_; }
  uint8_t NoteType() override { return VSN; }
  uint8_t DisplayFlags() override { return flags_; }
  void SetDisplayFlags(uint8_t flags) override { flags_ = flags; }
  int32_t WordCount() override { return static_cast<int32_t>(words_.size()); }
  QString ReadFil(int32_t word, TSearchWord& entry) override {
    if (word < 0 || word >= WordCount()) throw std::out_of_range("word list read past its end");
    ++reads;
    entry = entries_[static_cast<size_t>(word)];
    return words_[static_cast<size_t>(word)];
  }
  QString HotToken(int32_t slot) override {
    const auto found = hot_.find(slot);
    return found == hot_.end() ? QString() : found->second;
  }
  QByteArray ReadXref(int32_t offset, int32_t length) override {
    QByteArray bytes(length, '\0');
    for (int32_t i = 0; i < length && offset + i < xref_.size(); ++i) bytes[i] = xref_[offset + i];
    return bytes;
  }
  bool StrongsList(int32_t number, int32_t& offset, int32_t& length) override {
    // False means there is no index at all; a number that no verse carries still answers true,
    // with length 0.
    if (!options_.strongsIndex) return false;
    const auto found = strongs_.find(number);
    offset = found == strongs_.end() ? static_cast<int32_t>(xref_.size()) : found->second.first;
    length = found == strongs_.end() ? 0 : found->second.second;
    return true;
  }
  // Tokens go in from element 1 and element 0 takes their count, which is 0 for a verse the model
  // lacks. With footnotes hidden, "in { or } him" gives a count of 2, since the braces just flip
  // the footnote state.
  void Getext(int32_t verse) override {
    ++verseReads;
    std::vector<int32_t>& data = TextArea.verseData;
    int32_t n = 0;
    bool inFootnote = false;
    const auto found = text_.find(verse);
    if (found != text_.end()) {
      for (int32_t token : found->second) {
        if (token == 0) {
          inFootnote = !inFootnote;
          continue;
        }
        if (token >= kStrongsBase && !(flags_ & dfStrongs)) continue;
        if (inFootnote && !(flags_ & dfFootnotes)) continue;
        data[static_cast<size_t>(++n)] = token;
      }
    }
    data[0] = n;
  }
  bool DoElm(int32_t elements) override {
    bool answer = true;
    if (SearchState.phraseSearch == 0 || elements <= 2) answer = false;  // not a combined module
    // Footnotes that exist but are hidden decide last and override the rule above, so even a word
    // search then answers true.
    if (options_.footnotes && !(flags_ & dfFootnotes)) answer = true;
    return answer;
  }
  std::array<int32_t, 3>& SkipState() override { return skip_; }

  // ---- For the tests ----
  int32_t TokenOf(const QString& stored) const {
    const auto found = tokens_.find(stored);
    return found == tokens_.end() ? -1 : found->second;
  }
  // This is the raw stream, with footnote marks and Strong's numbers whatever the display flags;
  // asking for a missing verse adds an empty one.
  const std::vector<int32_t>& Tokens(int32_t verse) { return text_[verse]; }
  TDBControl& MutableHeader() { return header_; }

  int reads = 0;
  int verseReads = 0;

 private:
  static bool IsPunctuation(const QString& item) {
    return item.size() == 1 && QStringLiteral(",.;:").contains(item.at(0));
  }
  static QString JoinToken(const QString& item) { return QStringLiteral(" +") + item; }
  static bool IsStrongs(const QString& item) {
    return item.startsWith(QLatin1Char('<')) && item.endsWith(QLatin1Char('>'));
  }
  // Dropping both brackets leaves the digits: "<0430>" gives 430, and text that is no number gives
  // 0.
  static int32_t StrongsNumber(const QString& item) { return item.mid(1, item.size() - 2).toInt(); }
  QString Stored(const QString& word) const {
    if (options_.caseSensitive) return word;
    // "LORD" and "lord" both become "Lord". Writing s[0] needs a non-empty word, which splitting
    // with SkipEmptyParts ensures.
    QString s = word.toLower();
    s[0] = s.at(0).toUpper();
    return s;
  }
  void AppendList(const std::set<int32_t>& verses) {
    int32_t previous = 0;
    bool first = true;
    for (int32_t verse : verses) {
      const int32_t step = verse - previous;
      // The first verse is written in full as two bytes, low byte first. A later one is a single
      // byte holding its distance from the verse before, if that is at most kMaxRelativeStep:
      // after 10, verse 12 is the byte 2. The set yields verses in rising order, so those
      // distances are positive.
      if (first || step < 1 || step > CompiledModuleFormat::kMaxRelativeStep) {
        const uint32_t code = Encode(static_cast<uint32_t>(verse));
        xref_.append(static_cast<char>(code & 0xFF));
        xref_.append(static_cast<char>((code >> 8) & 0xFF));
      } else {
        xref_.append(static_cast<char>(step));
      }
      previous = verse;
      first = false;
    }
  }

  Options options_;
  TDBControl header_;
  uint8_t flags_ = 0;
  std::vector<QString> words_;
  std::vector<TSearchWord> entries_;
  // Word lists, damage bytes and Strong's lists lie end to end here. The offsets in entries_ and
  // strongs_ point into it, so bytes may be appended but not inserted or removed.
  QByteArray xref_;
  std::map<int32_t, std::pair<int32_t, int32_t>> strongs_;
  std::map<int32_t, QString> hot_;
  std::map<QString, int32_t> tokens_;  // the token a verse holds for a stored word
  std::map<int32_t, std::vector<int32_t>> text_;
  std::array<int32_t, 3> skip_{};
};

// The model installed as the current module (VSN, 0) of a fake selection.
class ScopedSearchModel {
 public:
  // The model is installed as the search source before it is selected: the
  // selection hands its display flags to whatever source is installed.
  explicit ScopedSearchModel(SearchModel& model)
      : model_(model), previousSource_(SearchSource()), previousSelection_(EngineSelection()) {
    InstallSearchSource(&model);
    // The selection keeps just the header's address, so the model must outlive this object.
    selection_.Add(VSN, 0, &model.Header());
    selection_.SetMdsPtr(VSN, 0, 0, 0);
    InstallEngineSelection(&selection_);
    SearchState.rangeLow = 1;
    SearchState.rangeHigh = INT32_MAX;
  }
  // This body runs before selection_ is destroyed, so the engine lets go of it in time. Nested
  // scopes must end in reverse order for the right pointers to return.
  ~ScopedSearchModel() {
    InstallSearchSource(previousSource_);
    InstallEngineSelection(previousSelection_);
  }
  ScopedSearchModel(const ScopedSearchModel&) = delete;
  ScopedSearchModel& operator=(const ScopedSearchModel&) = delete;

 private:
  // The fake selection also keeps the model's display flags in step.
  class Selection : public TEngineSelection {
   public:
    void Add(uint8_t, TNotePtr, const TVersification* header) { header_ = header; }
    const TVersification* CurrentHeader() override { return header_; }
    uint8_t CurrentNoteType() override { return VSN; }
    TNotePtr CurrentNotePtr() override { return 0; }
    bool SetMdsPtr(uint8_t noteType, TNotePtr notePtr, uint8_t flags, int32_t) override {
      if (noteType == 15 && notePtr == -1) return header_ != nullptr;
      if (noteType != VSN || notePtr != 0) return false;
      if (SearchSource() != nullptr) SearchSource()->SetDisplayFlags(flags);
      return true;
    }
    void MdsPtrPush() override {}
    void MdsPtrPop() override {}

   private:
    const TVersification* header_ = nullptr;
  };

  SearchModel& model_;
  TSearchSource* previousSource_;
  TEngineSelection* previousSelection_;
  Selection selection_;
};

}  // namespace TestSupport
