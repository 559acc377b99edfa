#include "modules/DLLSrch.h"

#include <algorithm>
#include <vector>

#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/EngineSeam.h"
#include "core/IoLib.h"
#include "core/ShellServices.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "modules/BibleCtl.h"
#include "modules/BibleDat.h"
#include "modules/CompiledModuleFormat.h"
#include "modules/DLLCalls.h"
#include "modules/DLLData.h"
#include "modules/DLLHT.h"
#include "modules/DLLNotes.h"
#include "modules/DLLVTxt.h"
#include "modules/DLLVrsn.h"
#include "modules/VersionFormat.h"
#include "platform/Seams.h"

bool SearchInUserVerseList = false;

namespace {

TSearchSource* installedSource = nullptr;
const TSeamDeclaration sourceSeam("DLLSrch.searchSource", installedSource);

// Unused elements of the area hold this value.
constexpr int32_t kFill = 32639;
// A record is addressed by the element just below its first field; the first
// record of a search lies at the very top of the area.
constexpr int32_t kFirstRecordBase = kTokenRecordAreaSize - 1 - kTokenRecordSize;  // 31094
constexpr int32_t kRecordElements = kTokenRecordAreaSize - 1;                      // 31102
constexpr int32_t kMaxRecords = kRecordElements / kTokenRecordSize;

// Fields of a token record, counted from its base.
enum TRecordField : int32_t {
  rfLink = 1,
  rfFirst = 2,
  rfLast = 3,
  rfPosition = 4,
  rfLength = 5,
  rfXrefOffset = 6,
  rfXrefLength = 7,
  rfMark = 8,
};

// Query positions: +1 per word, +1024 per operator, so that the records of
// one group lie within one of each other.
constexpr int32_t kOperatorStep = 1024;

// Added to the word length (-31..31) of a record whose word must stand in
// capitals (code 2 before it in the verse): a word typed in capitals.
constexpr int32_t kCapitalsRecord = 1 << 20;

bool IsCapitalsRecord(int32_t lengthField) {
  return lengthField > kCapitalsRecord / 2;
}

// Trailer flag bits.
constexpr int32_t kTrailerPhrase = 1;
constexpr int32_t kTrailerStrongs = 2;
constexpr int32_t kTrailerNegative = 4;
// Every verse of the list was found holding a hit in its text, read with the
// display flags kept in the bits above kTrailerTextFlagsShift.
constexpr int32_t kTrailerHitsChecked = 8;
constexpr int32_t kTrailerTextFlagsShift = 4;
// The display flags that change what Getext gives of a verse.
constexpr uint8_t kTextFlags = dfStrongs | dfFootnotes | dfVariants;

// A list or record that would leave the area: the search fails (result 7).
struct TAreaFault {};

// What the search needs of the current module's header, read once a search.
struct TFacts {
  bool caseSensitive = false;
  // Older modules keep "LORD" and "GOD" as words of their own; modules whose
  // header's word case byte is 1 fold them like every word and write the
  // capitals as a code before the word.
  bool divineNamesOwnWords = false;
  bool strongs = false;
  int32_t firstStrongsToken = INT32_MAX;
  int32_t firstNTVerse = 1;
  int32_t totalVerses = 0;
  bool prose = false;
  bool unicodeCompiled = false;
  int32_t lowestHotSlot = VersionFormat::kFirstHotSlot;
  int32_t wordCount = 0;
};

TFacts facts;
TSearchWord currentWordEntry;
bool negativeSearch = false;
// The highest position marked since the marks were last cleared; a position
// past the markers' end (a grown verse) widens it to the whole array.
int32_t highestMark = INT32_MAX - 1;
// Token records change with every record made or extended and every
// trailer loaded; the groups worked out from them are kept until then.
uint64_t recordGeneration = 0;
std::vector<int32_t> userVerses;  // sorted, when the search works on the user verse list
// The trailer flags of the records in the area (-1 when they come from a
// search, not a trailer) and the last record of their chain.
int32_t loadedFlags = -1;
int32_t loadedLastRecord = 0;
// The verses of this search whose text was found holding a group of the
// query, by the display flags it was read with (flags + 1; 0 not found so).
// Which list a verse came from does not matter: a results window keeps a
// verse when any group of the query holds in it.
std::vector<uint8_t> heldWith;
// The display flags every verse of the result was found holding a hit with
// (set by DoSearch for SrchUnld), or -1.
int32_t resultHeldWith = -1;

// The state of the word wheel between calls.
struct TWordWheel {
  QChar firstLetter;
  int32_t soundex = 0;
  int32_t position = 0;
} wordWheel;

TSearchSource& Source() {
  if (installedSource == nullptr) throw TAreaFault{};
  return *installedSource;
}

int32_t* Area() {
  return SearchListArea.data();
}

// The first element of the token records.
int32_t RecordsBottom() {
  return kTokenRecordAreaSize - kTokenRecordSize * SearchState.recordCount;
}

// The list at p must lie in the list part of the area.
void CheckList(int32_t p) {
  if (p < kSearchListsStart || p >= kSearchListAreaSize) throw TAreaFault{};
  const int32_t count = Area()[p];
  if (count > 0 && p + count >= kSearchListAreaSize) throw TAreaFault{};
}

int32_t Count(int32_t p) {
  return Area()[p];
}

void LoadFacts(TSearchSource& source) {
  const TDBControl& header = source.Header();
  facts.caseSensitive = header.StdByte(VersionFormat::kCaseSensitive) != 0;
  facts.divineNamesOwnWords = header.StdByte(VersionFormat::kWordCaseFlag) != 1;
  facts.strongs = header.StdByte(VersionFormat::kStrongsFlag) != 0;
  facts.firstStrongsToken = facts.strongs ? header.StdInt(VersionFormat::kStrongsBase) : INT32_MAX;
  facts.firstNTVerse = header.StdInt(VersionFormat::kFirstNTVerse);
  facts.totalVerses = header.NumberOfVerses();
  facts.prose = header.StdByte(VersionFormat::kNonBibleFlag) != 0;
  facts.unicodeCompiled = (header.StdByte(VersionFormat::kFlags) & VersionFormat::kFlagUnicodeCompiled) != 0;
  facts.lowestHotSlot = std::clamp(header.StdInt(VersionFormat::kLowestHotSlot), 1, 128);
  facts.wordCount = std::max(source.WordCount(), 0);
}

// The search state as a new search or a loaded trailer starts it. The
// lists of the area are not cleared: the list part starts with no list.
void ResetSearchState() {
  SearchState.listPointer = kSearchListsStart;
  SearchState.freeSlots = kSearchListsSize - 1;
  SearchState.pendingOperator = soNone;
  SearchState.tokenChain = 0;
  SearchState.currentRecord = 0;
  SearchState.proximity = 1;
  SearchListArea[kSearchListsStart] = -1;
  MarkRst();
  currentWordEntry = TSearchWord{};
}

// The search kind a trailer's flags record, and the Strong's numbers shown
// when the search looked for them.
void ApplyTrailerFlags(int32_t flags, bool strongsOnly) {
  SearchState.phraseSearch = (flags & kTrailerPhrase) ? 1 : 0;
  SearchState.strongsResult = (flags & kTrailerStrongs) ? 1 : 0;
  negativeSearch = (flags & kTrailerNegative) != 0;
  if (installedSource == nullptr) return;
  LoadFacts(*installedSource);
  const bool show = strongsOnly ? SearchState.strongsResult == 1 : SearchState.strongsResult != 0;
  if (show) installedSource->SetDisplayFlags(installedSource->DisplayFlags() | dfStrongs);
}

bool IsStrongsToken(int32_t token) {
  return facts.strongs && token >= facts.firstStrongsToken;
}

bool KeepsDivineName(const QString& word) {
  return !facts.caseSensitive && facts.divineNamesOwnWords &&
         (word.startsWith(QLatin1String("LORD")) || word.startsWith(QLatin1String("GOD")));
}

QString FixCase(const QString& word) {
  if (facts.caseSensitive || KeepsDivineName(word)) return word;
  return FoldWord(word);
}

// Whether a query word asks for the word in capitals: two letters or more
// and no small letter, in a module that folds case ("LORD", "GOD*").
bool AsksForCapitals(const QString& word) {
  if (facts.caseSensitive || KeepsDivineName(word)) return false;
  int32_t capitals = 0;
  for (const QChar ch : word) {
    if (IsLower(ch)) return false;
    if (IsUpper(ch)) ++capitals;
  }
  return capitals >= 2;
}

// What the group being parsed needs of the verse texts: a word in capitals
// or a word without a verse list (the commonest words keep none) is
// resolved against the verses; a wildcard that matched such a word leaves
// the group without a complete verse list, so the whole range is read.
struct TGroupNeeds {
  bool text = false;
  bool scan = false;
} groupNeeds;

// ---- Lists ---------------------------------------------------------------------------
// Lists are sorted ascending; an element may be negated (kept) or set to 0
// (dropped) during an operation and the list compacted afterwards.

void ListClr(int32_t a) {
  int32_t* A = Area();
  const int32_t n = std::max(A[a], 0);
  int32_t kept = 0;
  for (int32_t i = 1; i <= n; ++i) {
    if (A[a + i] < 0) A[a + ++kept] = -A[a + i];
  }
  A[a] = kept;
}

void ListPurg(int32_t a) {
  int32_t* A = Area();
  const int32_t n = std::max(A[a], 0);
  int32_t kept = 0;
  for (int32_t i = 1; i <= n; ++i) {
    if (A[a + i] > 0) A[a + ++kept] = A[a + i];
  }
  A[a] = kept;
}

// Elements of a also in b are negated.
void ListAnd(int32_t a, int32_t b) {
  int32_t* A = Area();
  const int32_t na = std::max(A[a], 0);
  const int32_t nb = std::max(A[b], 0);
  int32_t i = 1;
  int32_t j = 1;
  while (i <= na && j <= nb) {
    const int32_t x = std::abs(A[a + i]);
    const int32_t y = std::abs(A[b + j]);
    if (x < y) {
      ++i;
    } else if (x > y) {
      ++j;
    } else {
      A[a + i] = -x;
      ++i;
      ++j;
    }
  }
}

// Elements of a also in b become 0.
void ListNot(int32_t a, int32_t b) {
  int32_t* A = Area();
  const int32_t na = std::max(A[a], 0);
  const int32_t nb = std::max(A[b], 0);
  int32_t i = 1;
  int32_t j = 1;
  while (i <= na && j <= nb) {
    const int32_t x = A[a + i];
    const int32_t y = A[b + j];
    if (x < y) {
      ++i;
    } else if (x > y) {
      ++j;
    } else {
      A[a + i] = 0;
      ++i;
      ++j;
    }
  }
}

// The union of a and b (b follows a) is built after b and moved into a.
// False when it would not fit the area.
[[nodiscard]] bool ListOr(int32_t a, int32_t b) {
  int32_t* A = Area();
  const int32_t na = std::max(A[a], 0);
  const int32_t nb = std::max(A[b], 0);
  const int32_t u = b + nb + 1;
  int32_t size = 0;
  for (int32_t i = 1, j = 1; i <= na || j <= nb; ++size) {
    if (j > nb || (i <= na && A[a + i] < A[b + j])) {
      ++i;
    } else if (i > na || A[b + j] < A[a + i]) {
      ++j;
    } else {
      ++i;
      ++j;
    }
  }
  if (u + size >= kSearchListAreaSize) return false;
  int32_t i = 1;
  int32_t j = 1;
  int32_t k = 0;
  while (i <= na || j <= nb) {
    int32_t v;
    if (j > nb || (i <= na && A[a + i] < A[b + j])) {
      v = A[a + i++];
    } else if (i > na || A[b + j] < A[a + i]) {
      v = A[b + j++];
    } else {
      v = A[a + i++];
      ++j;
    }
    A[u + ++k] = v;
  }
  std::copy(A + u + 1, A + u + k + 1, A + a + 1);
  A[a] = k;
  return true;
}

// Negates every element of a that has an element of b within n verses.
void ListPrxa(int32_t a, int32_t b, int32_t n) {
  int32_t* A = Area();
  const int32_t na = std::max(A[a], 0);
  const int32_t nb = std::max(A[b], 0);
  int32_t j = 1;
  for (int32_t i = 1; i <= na; ++i) {
    const int32_t x = std::abs(A[a + i]);
    while (j <= nb && std::abs(A[b + j]) < x - n) ++j;
    if (j <= nb && std::abs(A[b + j]) <= x + n) A[a + i] = -x;
  }
}

// The verses of a and of b that lie within n verses of a verse of the other.
[[nodiscard]] bool ListPrx(int32_t a, int32_t b, int32_t n) {
  ListPrxa(a, b, n);
  ListPrxa(b, a, n);
  ListClr(a);
  ListClr(b);
  int32_t* A = Area();
  const int32_t moved = a + A[a] + 1;
  std::copy(A + b, A + b + A[b] + 1, A + moved);
  return ListOr(a, moved);
}

bool InUserVerses(int32_t verse) {
  return std::binary_search(userVerses.begin(), userVerses.end(), verse);
}

void ListRang(int32_t p, int32_t low, int32_t high) {
  int32_t* A = Area();
  const int32_t n = std::max(A[p], 0);
  int32_t kept = 0;
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t v = A[p + i];
    const bool keep = SearchInUserVerseList ? InUserVerses(v) : (v >= low && v <= high);
    if (keep) A[p + ++kept] = v;
  }
  A[p] = kept;
}

void KeepRange(int32_t p, int32_t low, int32_t high) {
  const bool saved = SearchInUserVerseList;
  SearchInUserVerseList = false;
  ListRang(p, low, high);
  SearchInUserVerseList = saved;
}

enum class TLoad { Loaded, Empty, Damaged, Overflow };

// Loads the verse list of the current word entry right after the current
// list, limited to the search range.
TLoad ListLoad(int32_t reserve, int32_t& dest) {
  TSearchSource& source = Source();
  int32_t* A = Area();
  const int32_t current = SearchState.listPointer;
  const int32_t count = A[current];
  if (SearchState.freeSlots < count + reserve + 1) return TLoad::Overflow;
  dest = current + (count < 0 ? 0 : count + 1);
  const int32_t capacity = kSearchListAreaSize - dest;
  if (capacity < 1) return TLoad::Overflow;
  const QByteArray coded = source.ReadXref(currentWordEntry.xrefOffset, currentWordEntry.xrefLength);
  const int32_t result = ListXref(A + dest, capacity, reinterpret_cast<const uint8_t*>(coded.constData()),
                                  static_cast<int32_t>(coded.size()));
  if (result != 0) {
    A[dest] = -1;
    return result == 6 && capacity <= 31102 ? TLoad::Overflow : TLoad::Damaged;
  }
  if (A[dest] <= 0) {
    A[dest] = -1;
    return TLoad::Empty;
  }
  ListRang(dest, SearchState.rangeLow, SearchState.rangeHigh);
  return TLoad::Loaded;
}

// ---- Token records ---------------------------------------------------------------------

// Allocates a record linked after the last one; false when the records'
// part of the area is full.
[[nodiscard]] bool NewRecord(int32_t position, int32_t token) {
  if (SearchState.recordCount >= kMaxRecords) return false;
  const int32_t base = kFirstRecordBase - kTokenRecordSize * SearchState.recordCount;
  int32_t* A = Area();
  ++SearchState.recordCount;
  std::fill(A + base + 1, A + base + kTokenRecordSize + 1, 0);
  A[base + rfFirst] = token;
  A[base + rfPosition] = position;
  if (SearchState.currentRecord != 0) A[SearchState.currentRecord + rfLink] = base;
  SearchState.currentRecord = base;
  if (SearchState.tokenChain == 0) SearchState.tokenChain = base;
  ++recordGeneration;
  return true;
}

void FillRecord(int32_t position, int32_t token, bool capitals = false) {
  int32_t* A = Area();
  const int32_t r = SearchState.currentRecord;
  A[r + rfLast] = token;
  A[r + rfPosition] = position;
  A[r + rfLength] = currentWordEntry.length + (capitals ? kCapitalsRecord : 0);
  A[r + rfXrefOffset] = currentWordEntry.xrefOffset;
  A[r + rfXrefLength] = currentWordEntry.xrefLength;
  A[r + rfMark] = kTokenRecordMark;
  ++recordGeneration;
}

// Records a matching token: a word that directly follows the last match of
// the same query position extends its record (newRun false).
[[nodiscard]] bool DoTok(const QString& text, int32_t position, int32_t token, bool newRun,
                         bool capitals = false) {
  const int32_t hot = HotList(text);
  if (hot >= 0) token = hot;
  const int32_t r = SearchState.currentRecord;
  int32_t* A = Area();
  const bool extend =
      !newRun && r != 0 && A[r + rfPosition] == position && A[r + rfLast] >= 256 && token >= 256;
  if (!extend && !NewRecord(position, token)) return false;
  FillRecord(position, token, capitals);
  return true;
}

// ---- Word look-up --------------------------------------------------------------------------

struct TSkipBounds {
  int32_t firstHot;
  int32_t firstWord;
  int32_t lastWord;
};

TSkipBounds SkipBounds() {
  TSearchSource& source = Source();
  std::array<int32_t, 3>& state = source.SkipState();
  if (state[0] == 0) {
    int32_t firstHot = 128;
    for (int32_t slot = facts.lowestHotSlot; slot <= 127; ++slot) {
      const QString text = source.HotToken(slot);
      if (!text.isEmpty() && text.at(0) != QLatin1Char(' ')) {
        firstHot = slot;
        break;
      }
    }
    TSearchWord entry;
    int32_t firstWord = facts.wordCount;
    for (int32_t w = 0; w < facts.wordCount; ++w) {
      const QString text = source.ReadFil(w, entry);
      if (!text.isEmpty() && text.at(0) != QLatin1Char(' ')) {
        firstWord = w;
        break;
      }
    }
    int32_t lastWord = facts.wordCount - 1;
    if (facts.prose && !facts.unicodeCompiled) {
      for (int32_t w = facts.wordCount - 1; w >= 0; --w) {
        const QString text = source.ReadFil(w, entry);
        if (std::any_of(text.begin(), text.end(), [](QChar ch) { return ch.unicode() != 0x1B; })) {
          lastWord = w;
          break;
        }
      }
    }
    state = {firstHot, firstWord + 257, lastWord + 257};
  }
  return {state[0], state[1], state[2]};
}

int32_t ListGetE(const QString& word, bool prefix, int32_t position) {
  TSearchSource& source = Source();
  const int32_t lastAny = facts.wordCount >= 32768 ? 65535 : 32767;
  const bool gap = word.contains(QChar(0x2026)) || word.contains(QLatin1String("..."));
  if (word == QLatin1String("*") || gap) {
    int32_t first = 0;
    if (!gap) {
      const int32_t hot = HotList(QStringLiteral("@"));
      first = hot >= 0 ? hot : 1;
    }
    currentWordEntry = TSearchWord{};
    if (!NewRecord(position, first)) return srTooManyTerms;
    FillRecord(position, lastAny);
    return srFound;
  }

  const bool suffix = word.startsWith(QLatin1Char('*'));
  const bool contained = suffix && prefix;
  bool wild = false;
  QString pattern;
  QString literal;  // the fixed beginning every candidate shares
  if (suffix) {
    pattern = word;
    while (pattern.startsWith(QLatin1Char('*'))) pattern.remove(0, 1);
    if (!facts.caseSensitive) pattern = ToUpper(pattern);
  } else {
    pattern = FixCase(word);
    wild = pattern.contains(QLatin1Char('?'));
    if (wild) pattern.replace(QLatin1Char('?'), QLatin1Char('!'));
    literal = wild ? pattern.left(pattern.indexOf(QLatin1Char('!'))) : pattern;
  }
  if (pattern.isEmpty()) return srWordNotFound;
  const bool plain = !suffix && !prefix && !wild;
  const bool sameLength = !suffix && !prefix;
  const bool capitals = AsksForCapitals(word);
  if (capitals) groupNeeds.text = true;

  const TSkipBounds bounds = SkipBounds();
  int32_t w = bounds.firstWord - 257;
  if (!suffix) {
    bool exact = false;
    const int32_t found = Find(literal, exact) - 257;
    w = plain ? found : std::max(found, w);
  }

  const bool emptyAtStart = Count(SearchState.listPointer) < 0;
  bool matched = false;
  bool anyLoaded = false;
  int32_t previousMatch = -2;
  for (; w >= 0 && w < facts.wordCount; ++w) {
    TSearchWord entry;
    const QString text = source.ReadFil(w, entry);
    const QString candidate = FixCase(text);
    bool match = false;
    if (suffix) {
      const QString folded = facts.caseSensitive ? candidate : ToUpper(candidate);
      match = contained ? folded.contains(pattern) : folded.endsWith(pattern);
    } else {
      match = WildCompare(pattern, candidate.left(pattern.size())) == 0 &&
              (!sameLength || candidate.size() == pattern.size());
      if (!match) {
        if (plain) break;
        if (StringCompare(candidate.left(literal.size()), literal) > 0) break;
        continue;
      }
    }
    if (!match) continue;
    matched = true;
    // Every matching word gets its record: the hits in a verse are marked
    // from the records, also for a word whose verses are found in the text.
    currentWordEntry = entry;
    if (!DoTok(text, position, 257 + w, w != previousMatch + 1, capitals)) return srTooManyTerms;
    previousMatch = w;
    if (entry.xrefLength > 0) {
      int32_t dest = 0;
      switch (ListLoad(entry.xrefLength, dest)) {
        case TLoad::Overflow:
        case TLoad::Damaged:
          return srListNotLoaded;
        case TLoad::Empty:
          break;
        case TLoad::Loaded:
          if (emptyAtStart) {
            if (dest != SearchState.listPointer && !ListOr(SearchState.listPointer, dest)) {
              return srListTooLong;
            }
          } else {
            ListAnd(SearchState.listPointer, dest);
          }
          anyLoaded = true;
          break;
      }
    } else {
      // Too common to keep a verse list: found in the verse texts.
      groupNeeds.text = true;
      if (!plain) groupNeeds.scan = true;
    }
    if (plain) break;
  }
  if (!emptyAtStart && anyLoaded) ListClr(SearchState.listPointer);
  return matched ? srFound : srWordNotFound;
}

// A Strong's number; 4 when the text is no Strong's number of this module.
int32_t ListGetO(const QString& text, int32_t position) {
  TSearchSource& source = Source();
  bool ok = false;
  int32_t number = text.toInt(&ok);
  if (!ok) number = -1;
  const bool hebrew = IsHebrewStrongs(text, number);
  int32_t offset = 0;
  int32_t length = 0;
  if (!ChkStrng(number, hebrew) || !source.StrongsList(number, offset, length)) return 4;
  currentWordEntry = TSearchWord{offset, length, hebrew ? -1 : 1};
  if (!DoTok(text, position, facts.firstStrongsToken + number, true)) return srTooManyTerms;
  // A number that occurs nowhere leaves its group without verses.
  if (length <= 0) Area()[SearchState.listPointer] = 0;
  if (length > 0) {
    const bool groupHasList = Count(SearchState.listPointer) >= 0;
    int32_t dest = 0;
    switch (ListLoad(length, dest)) {
      case TLoad::Overflow:
        return srListNotLoaded;
      case TLoad::Damaged:
        break;
      case TLoad::Empty:
        Area()[SearchState.listPointer] = 0;
        break;
      case TLoad::Loaded:
        if (hebrew) {
          KeepRange(dest, 1, facts.firstNTVerse - 1);
        } else {
          KeepRange(dest, facts.firstNTVerse, facts.totalVerses);
        }
        if (groupHasList) {
          ListAnd(SearchState.listPointer, dest);
          ListClr(SearchState.listPointer);
        }
        break;
    }
  }
  if (SearchState.strongsResult == 0) SearchState.strongsResult = 2;
  return srFound;
}

int32_t ListGet(const QString& word, bool prefix, int32_t position) {
  if (facts.strongs && IsNumber(word)) {
    TSearchSource& source = Source();
    source.SetDisplayFlags(source.DisplayFlags() | dfStrongs);
    const int32_t result = ListGetO(word, position);
    if (result != 4) return result;
  }
  return ListGetE(word, prefix, position);
}

// ---- Hits in a verse -------------------------------------------------------------------------

struct TGroupPosition {
  int32_t position;
  std::vector<std::pair<int32_t, int32_t>> ranges;  // first and last token of each record
  bool gap = false;
  bool capitals = false;    // the word must stand in capitals (code 2 before it)
  int32_t low = INT32_MAX;  // the least first and the greatest last token of the ranges
  int32_t high = INT32_MIN;
  // For a position of many ranges (a wildcard matching many words), whether
  // each token from low to high lies in one of them.
  std::vector<uint8_t> members;
};

// Positions with more ranges than this get their members table, when their
// tokens span no more than a three-byte token can hold (records read back
// from a damaged trailer may claim any span).
constexpr size_t kRangesWithoutTable = 8;
constexpr int64_t kMembersTableLimit = 1 << 23;

void MakeMembersTable(TGroupPosition& p) {
  if (p.ranges.size() <= kRangesWithoutTable || p.low > p.high) return;
  if (int64_t{p.high} - p.low >= kMembersTableLimit) return;
  p.members.assign(static_cast<size_t>(int64_t{p.high} - p.low) + 1, 0);
  for (const auto& [first, last] : p.ranges) {
    if (first > last) continue;
    std::fill(p.members.begin() + (first - p.low), p.members.begin() + (last - p.low) + 1, 1);
  }
}

bool InRanges(const TGroupPosition& p, int32_t token) {
  // Most tokens of a verse lie outside every range.
  if (token < p.low || token > p.high) return false;
  if (!p.members.empty()) return p.members[static_cast<size_t>(token - p.low)] != 0;
  return std::any_of(p.ranges.begin(), p.ranges.end(),
                     [token](const auto& r) { return token >= r.first && token <= r.second; });
}

// Whether token i of the verse (1-based) is a word of the query position.
bool HitAt(const TGroupPosition& p, const int32_t* data, int32_t i) {
  if (!InRanges(p, data[i])) return false;
  return !p.capitals ||
         (i > 1 && data[i - 1] == static_cast<int32_t>(CompiledModuleFormat::kAllCapitalsToken));
}

int32_t MarkWrds(const std::vector<TGroupPosition>& group, bool mark) {
  const std::vector<int32_t>& data = TextArea.verseData;
  const int32_t n = data[0];
  int32_t count = 0;
  for (const TGroupPosition& p : group) {
    count = 0;
    for (int32_t i = 1; i <= n; ++i) {
      if (!HitAt(p, data.data(), i)) continue;
      if (mark) MarkSet(i);
      // A word followed by Strong's number 0 is shown marked but not counted.
      const bool beforeStrongsZero =
          i < n && facts.strongs && data[static_cast<size_t>(i + 1)] == facts.firstStrongsToken;
      if (!beforeStrongsZero) ++count;
    }
    if (count == 0) return 0;
  }
  return count;
}

// Whether the verse in TextArea holds a token of every position of a group.
bool HoldsGroup(const std::vector<TGroupPosition>& group) {
  const int32_t* data = TextArea.verseData.data();
  const int32_t n = data[0];
  for (const TGroupPosition& p : group) {
    bool found = false;
    for (int32_t i = 1; i <= n && !found; ++i) {
      found = HitAt(p, data, i) && !(i < n && facts.strongs && data[i + 1] == facts.firstStrongsToken);
    }
    if (!found) return false;
  }
  return true;
}

constexpr int32_t kSeparatorToken = 3;

// The last token of the words of positions first .. last - 1 standing one
// after the other from token i of the verse in TextArea (passing over the
// tokens a phrase does not count), or -1.
int32_t RunAt(const std::vector<TGroupPosition>& group, size_t first, size_t last, int32_t i, bool strongs) {
  const int32_t* data = TextArea.verseData.data();
  const int32_t n = data[0];
  int32_t end = -1;
  for (size_t p = first; p < last; ++p, ++i) {
    while (i <= n && data[i] != kSeparatorToken && SkipNo(data[i], strongs)) ++i;
    if (i > n || data[i] == kSeparatorToken || !HitAt(group[p], data, i)) return -1;
    end = i;
  }
  return end;
}

// The last token of a phrase match that starts at token s, or -1. The words
// between two gaps must stand together; a gap lets them stand anywhere
// further on in the verse. Their first such place is the one to take: a
// later one leaves less room for the words after it.
int32_t PhraseEnd(const std::vector<TGroupPosition>& group, int32_t s, bool strongs) {
  const int32_t* data = TextArea.verseData.data();
  const int32_t n = data[0];
  int32_t i = s;
  int32_t end = -1;
  size_t p = 0;
  while (p < group.size()) {
    bool gap = false;
    for (; p < group.size() && group[p].gap; ++p) gap = true;
    if (p == group.size()) break;
    size_t q = p;
    while (q < group.size() && !group[q].gap) ++q;
    int32_t last = RunAt(group, p, q, i, strongs);
    if (gap) {
      for (int32_t from = i + 1; last < 0 && from <= n && data[from] != kSeparatorToken; ++from) {
        last = RunAt(group, p, q, from, strongs);
      }
    }
    if (last < 0) return -1;
    end = last;
    i = last + 1;
    p = q;
  }
  return end;
}

// The phrase matches of the verse in TextArea: a match counts when none of its
// tokens was marked before; with firstOnly the first match answers 1 and
// nothing is marked.
int32_t MarkPhrs(const std::vector<TGroupPosition>& group, bool strongs, bool firstOnly) {
  const std::vector<int32_t>& data = TextArea.verseData;
  const int32_t n = data[0];
  int32_t counted = 0;
  for (int32_t s = 1; s <= n; ++s) {
    const int32_t token = data[static_cast<size_t>(s)];
    if (token == kSeparatorToken || SkipNo(token, strongs)) continue;
    const int32_t end = PhraseEnd(group, s, strongs);
    if (end < s) continue;
    if (firstOnly) return 1;
    bool fresh = true;
    for (int32_t k = s; k <= end; ++k) fresh = fresh && !MarkTst(k);
    for (int32_t k = s; k <= end; ++k) MarkSet(k);
    if (fresh) ++counted;
  }
  return counted;
}

// One group of the query: its positions in order, and whether it searched a
// Strong's number (a phrase then walks over Strong's numbers too).
struct TGroup {
  std::vector<TGroupPosition> positions;
  bool strongs = false;
};

// The groups of the token chain from `start`: records whose query positions
// lie within one of each other.
std::vector<TGroup> Groups(int32_t start) {
  std::vector<TGroup> groups;
  const int32_t* A = Area();
  int32_t previous = INT32_MIN;
  int32_t walked = 0;
  for (int32_t r = start; r != 0; r = A[r + rfLink]) {
    if (r < RecordsBottom() - 1 || r > kFirstRecordBase || ++walked > SearchState.recordCount)
      throw TAreaFault{};
    const int32_t position = A[r + rfPosition];
    if (groups.empty() || position - previous > 1 || position < previous) groups.emplace_back();
    TGroup& group = groups.back();
    std::vector<TGroupPosition>& positions = group.positions;
    if (positions.empty() || positions.back().position != position)
      positions.emplace_back().position = position;
    positions.back().ranges.emplace_back(A[r + rfFirst], A[r + rfLast]);
    positions.back().low = std::min(positions.back().low, A[r + rfFirst]);
    positions.back().high = std::max(positions.back().high, A[r + rfLast]);
    if (A[r + rfFirst] == 0) positions.back().gap = true;
    if (IsCapitalsRecord(A[r + rfLength])) positions.back().capitals = true;
    if (IsStrongsToken(A[r + rfFirst])) group.strongs = true;
    previous = position;
  }
  for (TGroup& group : groups) {
    for (TGroupPosition& p : group.positions) MakeMembersTable(p);
  }
  return groups;
}

// The groups of the current token chain; a search checks many verses against
// the same records, so they are worked out once while the records stay.
const std::vector<TGroup>& CurrentGroups() {
  static std::vector<TGroup> groups;
  static std::pair<uint64_t, int32_t> groupsOf{UINT64_MAX, 0};
  if (groupsOf != std::pair{recordGeneration, SearchState.tokenChain}) {
    groups = Groups(SearchState.tokenChain);
    groupsOf = {recordGeneration, SearchState.tokenChain};
  }
  return groups;
}

// Whether the verse in TextArea holds a hit (CheckTxt > 0), without marking.
bool VerseHolds() {
  for (const TGroup& group : CurrentGroups()) {
    if (SearchState.phraseSearch ? MarkPhrs(group.positions, group.strongs, true) > 0
                                 : HoldsGroup(group.positions)) {
      return true;
    }
  }
  return false;
}

// How NoteHeld records a verse read with the source's display flags now.
uint8_t HeldMark(TSearchSource& source) {
  return static_cast<uint8_t>((source.DisplayFlags() & kTextFlags) + 1);
}

void NoteHeld(int32_t verse, uint8_t mark) {
  if (verse >= 1 && static_cast<size_t>(verse) < heldWith.size()) heldWith[static_cast<size_t>(verse)] = mark;
}

// The display flags with which every one of the verses was found holding a
// group of the query, or -1 (also for no verses: nothing to skip).
int32_t FlagsAllHeldWith(const int32_t* verses, int32_t count) {
  if (count <= 0) return -1;
  uint8_t mark = 0;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t verse = verses[i];
    if (verse < 1 || static_cast<size_t>(verse) >= heldWith.size()) return -1;
    const uint8_t m = heldWith[static_cast<size_t>(verse)];
    if (m == 0 || (mark != 0 && m != mark)) return -1;
    mark = m;
  }
  return mark - 1;
}

// Removes the verses of the current list whose text does not hold the hits
// of the current group.
void DoPhrase() {
  TSearchSource& source = Source();
  const int32_t p = SearchState.listPointer;
  const int32_t n = Count(p);
  if (n <= 0) return;
  CheckList(p);
  const uint8_t held = HeldMark(source);
  for (SearchState.checkCursor = 1; SearchState.checkCursor <= n; ++SearchState.checkCursor) {
    int32_t& verse = Area()[p + SearchState.checkCursor];
    source.Getext(verse);
    if (VerseHolds()) {
      NoteHeld(verse, held);
    } else {
      verse = 0;
    }
  }
  ListPurg(p);
}

// Makes the current list of the verses whose text holds the current group:
// the verses of `candidates` (a list in the area, -1 for none) or else every
// verse of the range or of the user's verse list.
int32_t ScanVerses(int32_t candidates) {
  TSearchSource& source = Source();
  const int32_t p = SearchState.listPointer;
  const int32_t room = std::min(SearchState.freeSlots, kSearchListAreaSize - p) - 1;
  int32_t n = 0;
  const uint8_t held = HeldMark(source);
  const auto test = [&](int32_t verse) {
    source.Getext(verse);
    if (!VerseHolds()) return true;
    if (n >= room) return false;
    Area()[p + ++n] = verse;
    NoteHeld(verse, held);
    return true;
  };
  bool fits = true;
  if (candidates >= 0) {
    CheckList(candidates);
    // The candidates lie before the list being made and are read as it grows.
    for (int32_t i = 1; i <= Count(candidates) && fits; ++i) fits = test(Area()[candidates + i]);
  } else if (SearchInUserVerseList) {
    for (size_t i = 0; i < userVerses.size() && fits; ++i) fits = test(userVerses[i]);
  } else {
    const int32_t high = std::min(SearchState.rangeHigh, facts.totalVerses);
    for (int32_t v = std::max(SearchState.rangeLow, 1); v <= high && fits; ++v) fits = test(v);
  }
  Area()[p] = fits ? n : -1;
  return fits ? srFound : srListNotLoaded;
}

// ---- The query -------------------------------------------------------------------------------

uint8_t OperatorOf(QChar ch) {
  switch (ch.unicode()) {
    case '&':
      return soAnd;
    case '|':
      return soOr;
    case '~':
      return soNot;
    case '@':
      return soProximity;
    default:
      return soNone;
  }
}

// The tokens of a query: punctuation turned into blanks, an operator split
// from a word written against it ("~hate", "@3love"), and a word holding an
// ellipsis split around it ("love...neighbour").
QStringList QueryTokens(const QString& query) {
  QString q = query;
  static const QString kPunctuation = QStringLiteral(":[]{}()<>/!,;-'\"\u2018\u2019\u201C\u201D\u2014");
  for (QChar& ch : q) {
    if (kPunctuation.contains(ch)) ch = QLatin1Char(' ');
  }
  QStringList pieces;
  QString current;
  for (QChar ch : q) {
    if (IsTokenSeparator(ch)) {
      if (!current.isEmpty()) pieces << current;
      current.clear();
    } else {
      current += ch;
    }
  }
  if (!current.isEmpty()) pieces << current;
  QStringList tokens;
  for (const QString& piece : pieces) {
    QString t = piece;
    if (OperatorOf(t.at(0)) != soNone) {
      qsizetype end = 1;
      if (t.at(0) == QLatin1Char('@')) {
        while (end < t.size() && t.at(end) >= QLatin1Char('0') && t.at(end) <= QLatin1Char('9')) ++end;
      }
      tokens << t.left(end);
      t = t.mid(end);
      if (t.isEmpty()) continue;
    }
    for (;;) {
      qsizetype at = t.indexOf(QChar(0x2026));
      qsizetype width = 1;
      const qsizetype dots = t.indexOf(QLatin1String("..."));
      if (dots >= 0 && (at < 0 || dots < at)) {
        at = dots;
        width = 3;
        while (at + width < t.size() && t.at(at + width) == QLatin1Char('.')) ++width;
      }
      if (at < 0 || t.size() == width) {
        tokens << t;
        break;
      }
      if (at > 0) tokens << t.left(at);
      tokens << QStringLiteral("...");
      t = t.mid(at + width);
      if (t.isEmpty()) break;
    }
  }
  return tokens;
}

// Whether the group just ended must be checked against the verse texts. The
// index cannot tell the order of words, so a phrase of two or more words is
// always checked.
bool NeedsCheck(int32_t groupWords, int32_t groupTokens) {
  if (SearchState.phraseSearch && groupWords >= 2) return true;
  return Source().DoElm(groupTokens);
}

// The group just ended: where the word index alone cannot give its verses,
// they are found in or checked against the verse texts. `previous` is the
// list the pending operator will combine it with (-1 none); `checked` says
// whether the group's verses must agree with the shown text (DoElm).
int32_t EndGroup(int32_t groupWords, int32_t previous, bool checked) {
  const TGroupNeeds needs = groupNeeds;
  groupNeeds = {};
  if (groupWords == 0) return srFound;
  if (needs.scan || (needs.text && Count(SearchState.listPointer) < 0)) {
    // "and" and "not" keep only verses of the previous list: only they are read.
    const uint8_t op = SearchState.pendingOperator;
    const bool narrowed = previous >= 0 && (op == soAnd || op == soNot);
    return ScanVerses(narrowed ? previous : -1);
  }
  if (needs.text || (checked && NeedsCheck(groupWords, groupWords))) DoPhrase();
  return srFound;
}

// Combines the previous list with the current one by the operator; the result
// takes the previous list's place and becomes the current list.
int32_t ListOpr(int32_t& previous, uint8_t op, int32_t proximity) {
  int32_t* A = Area();
  const int32_t newer = SearchState.listPointer;
  if (previous < 0) {
    if (op == soAnd || op == soNot || op == soProximity) A[newer] = -1;
    return srFound;
  }
  const int32_t older = previous;
  SearchState.freeSlots += std::max(A[older], 0) + 1;
  previous = -1;
  SearchState.listPointer = older;
  if (op == soProximity && proximity <= 0) op = soAnd;
  if (op == soProximity && proximity >= facts.totalVerses) op = soOr;
  CheckList(older);
  CheckList(newer);
  if (A[newer] > 0) {
    switch (op) {
      case soAnd:
        ListAnd(older, newer);
        ListClr(older);
        break;
      case soOr:
      case soNone:
        if (!ListOr(older, newer)) return srListTooLong;
        break;
      case soNot:
        ListNot(older, newer);
        ListPurg(older);
        break;
      case soProximity:
        if (!ListPrx(older, newer, proximity)) return srListTooLong;
        break;
    }
  } else if (op == soAnd || op == soProximity) {
    A[older] = -1;
  }
  return srFound;
}

int32_t ListSrch() {
  TSearchSource& source = Source();
  SearchState.parseError.clear();
  SearchState.strongsResult = 0;
  LoadFacts(source);
  negativeSearch = IsNegativeSearch(SearchState.query);
  groupNeeds = {};
  heldWith.assign(static_cast<size_t>(std::max(facts.totalVerses, 0)) + 1, 0);
  const QStringList tokens = QueryTokens(SearchState.query);
  if (tokens.isEmpty()) return srFound;
  source.SetDisplayFlags(source.DisplayFlags() & ~dfStrongs);

  userVerses.clear();
  if (SearchInUserVerseList) {
    for (size_t i = 1; i < UserVerseList.size() && static_cast<int32_t>(i) <= UserVerseList[0]; ++i) {
      if (UserVerseList[i] >= 1 && UserVerseList[i] <= facts.totalVerses)
        userVerses.push_back(UserVerseList[i]);
    }
    std::sort(userVerses.begin(), userVerses.end());
    userVerses.erase(std::unique(userVerses.begin(), userVerses.end()), userVerses.end());
  }
  const int32_t high = std::min(SearchState.rangeHigh, facts.totalVerses);

  int32_t* A = Area();
  if (negativeSearch) {
    // "~ word": start from every verse of the range (or the user's list).
    const int32_t p = SearchState.listPointer;
    int32_t n = 0;
    if (SearchInUserVerseList) {
      for (int32_t v : userVerses) A[p + ++n] = v;
    } else {
      for (int32_t v = std::max(SearchState.rangeLow, 1); v <= high; ++v) A[p + ++n] = v;
    }
    A[p] = n;
    CheckList(p);
  }

  int32_t previous = -1;
  int32_t wordCounter = 0;
  int32_t groupWords = 0;
  bool operatorUsed = false;
  for (qsizetype i = 0; i < tokens.size(); ++i) {
    const QString& token = tokens.at(i);
    SearchState.parseError = token;
    const uint8_t op = OperatorOf(token.at(0));
    if (op != soNone) {
      const int32_t ended = EndGroup(groupWords, previous, true);
      if (ended != srFound) return ended;
      source.SetDisplayFlags(source.DisplayFlags() & ~dfStrongs);
      const int32_t result = ListOpr(previous, SearchState.pendingOperator, SearchState.proximity);
      if (result != srFound) return result;
      SearchState.pendingOperator = op;
      wordCounter += kOperatorStep;
      if (Count(SearchState.listPointer) <= 0) {
        if (SearchState.phraseSearch && (op == soAnd || op == soProximity || (op == soNot && i > 0))) {
          A[SearchState.listPointer] = 0;
          SearchState.parseError.clear();
          return srFound;
        }
        A[SearchState.listPointer] = -1;
      } else {
        bool ok = false;
        const int32_t n = token.mid(1).toInt(&ok);
        SearchState.proximity = op == soProximity ? (ok && n > 0 ? n : 1) : 1;
        previous = SearchState.listPointer;
        SearchState.freeSlots -= Count(previous) + 1;
        SearchState.listPointer = previous + Count(previous) + 1;
        if (SearchState.listPointer >= kSearchListAreaSize) throw TAreaFault{};
        A[SearchState.listPointer] = -1;
      }
      SearchState.tokenChain = 0;
      groupWords = 0;
      operatorUsed = true;
      continue;
    }

    QString word = token;
    bool prefix = false;
    if (word.size() > 1 && word.endsWith(QLatin1Char('*'))) {
      prefix = true;
      word.chop(1);
    }
    ++wordCounter;
    const int32_t result = ListGet(word, prefix, wordCounter);
    if (result != srFound) {
      ListInit();
      SearchState.parseError = token;
      return result;
    }
    ++groupWords;
  }

  if (tokens.size() == 1) SearchState.phraseSearch = 0;
  const int32_t ended = EndGroup(groupWords, previous, operatorUsed || SearchState.phraseSearch);
  if (ended != srFound) return ended;
  const int32_t result = ListOpr(previous, SearchState.pendingOperator, SearchState.proximity);
  if (result != srFound) return result;
  SearchState.parseError.clear();
  return srFound;
}

bool SelectModule(uint8_t noteType, TNotePtr notePtr, uint8_t displayFlags, int32_t callerId) {
  TEngineSelection* selection = EngineSelection();
  return selection != nullptr && selection->SetMdsPtr(noteType, notePtr, displayFlags, callerId);
}

}  // namespace

void InstallSearchSource(TSearchSource* source) {
  installedSource = source;
}
TSearchSource* SearchSource() {
  return installedSource;
}

// ---- Lists and marks --------------------------------------------------------------------------

void ListInit() {
  if (static_cast<int32_t>(SearchListArea.size()) != kSearchListAreaSize) {
    SearchListArea.assign(kSearchListAreaSize, kFill);
  }
  ResetSearchState();
  std::fill(SearchListArea.begin(), SearchListArea.end(), kFill);
  SearchListArea[kSearchListsStart] = -1;
  SearchState.recordCount = 0;
  loadedFlags = -1;
  resultHeldWith = -1;
  ++recordGeneration;
}

void MarkRst() {
  if (!SearchState.hitMarkersChanged) return;
  // Only the positions up to the last one marked can hold a mark.
  const size_t end = std::min(TextArea.verseMarkers.size(), static_cast<size_t>(highestMark) + 1);
  std::fill(TextArea.verseMarkers.begin(), TextArea.verseMarkers.begin() + static_cast<std::ptrdiff_t>(end),
            0);
  SearchState.hitMarkersChanged = 0;
  highestMark = 0;
}

void MarkSet(int32_t position) {
  if (position < 0) return;
  if (static_cast<size_t>(position) >= TextArea.verseMarkers.size()) {
    TextArea.verseMarkers.resize(static_cast<size_t>(position) + 1, 0);
  }
  TextArea.verseMarkers[static_cast<size_t>(position)] = 1;
  SearchState.hitMarkersChanged = 1;
  highestMark = std::max(highestMark, position);
}

bool MarkTst(int32_t position) {
  return position >= 0 && static_cast<size_t>(position) < TextArea.verseMarkers.size() &&
         TextArea.verseMarkers[static_cast<size_t>(position)] != 0;
}

bool SkipNo(int32_t token, bool strongs) {
  const TSkipBounds bounds = SkipBounds();
  if (token < bounds.firstHot) return true;
  if (token <= 127) return false;
  if (IsStrongsToken(token)) return !strongs;
  if (token < 257) return true;
  return token < bounds.firstWord || token > bounds.lastWord;
}

int32_t CheckTxt() {
  if (negativeSearch) return 1;
  MarkRst();
  int32_t total = 0;
  for (const TGroup& group : CurrentGroups()) {
    if (SearchState.phraseSearch) {
      total += MarkPhrs(group.positions, group.strongs, false);
    } else if (MarkWrds(group.positions, false) != 0) {
      total += MarkWrds(group.positions, true);
    }
  }
  return total;
}

// ---- Word list ------------------------------------------------------------------------------------

int32_t Find(const QString& word, bool& exact) {
  TSearchSource& source = Source();
  exact = false;
  const int32_t count = std::max(source.WordCount(), 0);
  TSearchWord entry;
  int32_t low = 0;
  int32_t high = count;
  bool lastProbeLow = false;
  while (high - low > 1) {
    const int32_t middle = (low + high) / 2;
    const int32_t c = StringCompare(word, source.ReadFil(middle, entry));
    if (c == 0) {
      exact = true;
      return middle + 257;
    }
    if (c < 0) {
      high = middle;
      lastProbeLow = false;
    } else {
      low = middle;
      lastProbeLow = true;
    }
  }
  const int32_t result = lastProbeLow ? high : low;
  // The word after the last one does not exist: answer its token, read nothing.
  if (result < count) exact = StringCompare(word, source.ReadFil(result, entry)) == 0;
  return result + 257;
}

int32_t HotList(const QString& text) {
  TSearchSource& source = Source();
  const int32_t lowest = std::clamp(source.Header().StdInt(VersionFormat::kLowestHotSlot), 1, 128);
  // Unused slots at the end are empty and would break the order.
  int32_t high = 127;
  while (high >= lowest && source.HotToken(high).isEmpty()) --high;
  int32_t low = lowest;
  while (low <= high) {
    const int32_t middle = (low + high) / 2;
    const int32_t c = StringCompare(text, source.HotToken(middle));
    if (c == 0) return middle;
    if (c < 0) {
      high = middle - 1;
    } else {
      low = middle + 1;
    }
  }
  return -1;
}

QString FixWord(const QString& word) {
  if (installedSource != nullptr) LoadFacts(*installedSource);
  return FixCase(word);
}

int32_t WildCompare(const QString& pattern, const QString& word) {
  const qsizetype n = std::max(pattern.size(), word.size());
  for (qsizetype i = 0; i < n; ++i) {
    const int32_t p = i < pattern.size() ? pattern.at(i).unicode() : 0;
    const int32_t w = i < word.size() ? word.at(i).unicode() : 0;
    if (p == '!' && i < word.size()) continue;
    if (p != w) return p - w;
  }
  return 0;
}

bool IsNegativeSearch(const QString& query) {
  const QStringList tokens = QueryTokens(query);
  return !tokens.isEmpty() && tokens.first() == QLatin1String("~");
}

QString Parserr() {
  return SearchState.parseError;
}

// ---- Searches ------------------------------------------------------------------------------------

int32_t DoSearch(const QString& query, TVerseListArray& list, bool phrase) {
  SearchState.query = query;
  if (installedSource == nullptr) return srSearchFailure;
  ListInit();
  SearchState.phraseSearch = SearchState.recordAllWords = phrase ? 1 : 0;
  const uint8_t savedFlags = installedSource->DisplayFlags();
  int32_t result = srSearchFailure;
  try {
    result = ListSrch();
  } catch (const TAreaFault&) {
    result = srSearchFailure;
  } catch (const std::exception&) {
    result = srSearchFailure;
  }
  installedSource->SetDisplayFlags(savedFlags);
  if (result != srFound) {
    if (result != srSearchFailure) ListInit();
    return result;
  }
  const int32_t p = SearchState.listPointer;
  const int32_t count = std::max(Count(p), 0);
  list.assign(SearchListArea.begin() + p, SearchListArea.begin() + p + count + 1);
  list[0] = count;
  resultHeldWith = FlagsAllHeldWith(list.data() + 1, count);
  SrchUnld(list);
  return srFound;
}

int32_t SearchWd(uint8_t noteType, TNotePtr notePtr, uint8_t displayFlags, const QString& query,
                 TVerseListArray& list) {
  if (!SelectModule(noteType, notePtr, displayFlags, 23)) return srSearchFailure;
  return DoSearch(query, list, false);
}

int32_t SearchPh(uint8_t noteType, TNotePtr notePtr, uint8_t displayFlags, const QString& query,
                 TVerseListArray& list) {
  if (!SelectModule(noteType, notePtr, displayFlags, 22)) return srSearchFailure;
  return DoSearch(query, list, true);
}

bool SearchRg(uint8_t noteType, TNotePtr notePtr, const QString& range, const QString& keywords, int32_t& low,
              int32_t& high) {
  if (!SelectModule(noteType, notePtr, DisplayFlags, 21)) return false;
  const QString text = ToLower(range);
  const QString words = ToLower(keywords);
  const TVersification* header = CurrentVersification();
  if (header == nullptr) return false;
  const int32_t total = header->NumberOfVerses();
  const int32_t firstNT =
      installedSource != nullptr ? installedSource->Header().StdInt(VersionFormat::kFirstNTVerse) : total + 1;

  bool found = false;
  if (Token(text, 2).isEmpty()) {
    const QString first = Token(text, 1);
    const std::array<std::pair<int32_t, int32_t>, 3> spans = {std::pair{1, total}, std::pair{1, firstNT - 1},
                                                              std::pair{firstNT, total}};
    for (int k = 0; k < 3 && !found; ++k) {
      if (Token(words, k + 1).startsWith(first)) {
        low = spans[static_cast<size_t>(k)].first;
        high = spans[static_cast<size_t>(k)].second;
        found = true;
      }
    }
  }
  if (!found && GetRange(noteType, notePtr, text, low, high) != 0) return false;
  SearchState.rangeLow = low;
  SearchState.rangeHigh = high;
  return true;
}

// ---- Trailer ---------------------------------------------------------------------------------------

void SrchUnld(TVerseListArray& list) {
  const int32_t n = list.empty() ? 0 : std::max(list[0], 0);
  list.resize(static_cast<size_t>(n) + 1);
  int32_t flags = 0;
  if (SearchState.phraseSearch) flags |= kTrailerPhrase;
  if (SearchState.strongsResult != 0) flags |= kTrailerStrongs;
  if (negativeSearch) flags |= kTrailerNegative;
  if (resultHeldWith >= 0) flags |= kTrailerHitsChecked | (resultHeldWith << kTrailerTextFlagsShift);
  list.push_back(kTokenRecordSize * SearchState.recordCount + 1);
  list.push_back(flags);
  list.insert(list.end(), SearchListArea.begin() + RecordsBottom(),
              SearchListArea.begin() + kTokenRecordAreaSize);
}

void SrchLoad(const TVerseListArray& list, bool strongsOnly) {
  const auto relocation = [] {
    ListInit();
    Signal(QStringLiteral("DllSrch:SrchLoad - Relocation error"));
  };
  const int64_t size = static_cast<int64_t>(list.size());
  const int64_t n = list.empty() ? 0 : std::max(list[0], 0);
  const int64_t trailer = n + 1;
  if (trailer + 1 >= size) relocation();
  const int64_t elements = list[static_cast<size_t>(trailer)];
  const int32_t flags = list[static_cast<size_t>(trailer + 1)];
  if (elements < 1 || (elements - 1) % kTokenRecordSize != 0) relocation();
  const int64_t records = (elements - 1) / kTokenRecordSize;
  // The records must be in the list and fit the area before anything is copied.
  if (trailer + 1 + records * kTokenRecordSize > size - 1) relocation();
  if (records > kMaxRecords) relocation();

  if (static_cast<int32_t>(SearchListArea.size()) != kSearchListAreaSize) ListInit();
  int32_t* A = Area();
  const int32_t bottom = kTokenRecordAreaSize - static_cast<int32_t>(records) * kTokenRecordSize;
  const auto first = list.begin() + trailer + 2;
  const auto last = first + records * kTokenRecordSize;
  // The results windows test verse after verse of one result: when its
  // records are those in the area already, nothing is copied or worked out
  // again. Only the search state is reset, not the lists of the area.
  const bool loaded =
      SearchState.recordCount == records && loadedFlags == flags && std::equal(first, last, A + bottom);
  ResetSearchState();
  SearchState.recordCount = static_cast<int32_t>(records);
  loadedFlags = flags;
  SearchState.tokenChain = records > 0 ? kFirstRecordBase : 0;
  SearchState.currentRecord = loaded ? loadedLastRecord : 0;
  ApplyTrailerFlags(flags, strongsOnly);
  if (loaded) return;
  std::copy(first, last, A + bottom);
  for (int32_t r = bottom - 1; r <= kFirstRecordBase; r += kTokenRecordSize) {
    if (A[r + rfMark] == kTokenRecordMark) continue;
    // Older results kept 16-bit tokens and split the Xref.Dat offset.
    A[r + rfFirst] &= 0xFFFF;
    A[r + rfLast] &= 0xFFFF;
    const int32_t offset = A[r + rfXrefLength] / 65536 + A[r + rfXrefOffset] % 65536;
    A[r + rfXrefLength] = A[r + rfMark];
    A[r + rfXrefOffset] = offset;
    A[r + rfMark] = kTokenRecordMark;
  }
  int32_t walked = 0;
  for (int32_t r = SearchState.tokenChain; r != 0; r = A[r + rfLink]) {
    if (r < bottom - 1 || r > kFirstRecordBase || (kFirstRecordBase - r) % kTokenRecordSize != 0 ||
        ++walked > records) {
      relocation();
    }
    SearchState.currentRecord = r;
  }
  loadedLastRecord = SearchState.currentRecord;
  ++recordGeneration;
}

bool HitsChecked(const TVerseListArray& list, uint8_t displayFlags) {
  if (list.empty() || list[0] <= 0) return false;
  const size_t trailer = static_cast<size_t>(list[0]) + 1;
  if (trailer + 1 >= list.size()) return false;
  const int32_t flags = list[trailer + 1];
  if ((flags & kTrailerHitsChecked) == 0) return false;
  // A hit check selects the module with the window's flags, and shows the
  // Strong's numbers when the search looked for any (ApplyTrailerFlags).
  const int32_t shown = (displayFlags | ((flags & kTrailerStrongs) != 0 ? dfStrongs : 0)) & kTextFlags;
  return ((flags >> kTrailerTextFlagsShift) & kTextFlags) == shown;
}

int32_t VerseHit(uint8_t noteType, TNotePtr notePtr, int32_t verse, uint8_t displayFlags,
                 const TVerseListArray& list) {
  if (!SelectModule(noteType, notePtr, displayFlags, 25) || installedSource == nullptr) return 1;
  const uint8_t saved = installedSource->DisplayFlags();
  if (!VerseChk(verse)) return 1;
  SrchLoad(list, false);
  installedSource->Getext(verse);
  const int32_t result = CheckTxt() > 0 ? 0 : 2;
  installedSource->SetDisplayFlags(saved);
  return result;
}

namespace {

// The reference style of Vrs2Ref for a verse label style.
int32_t ReferenceStyleOfLabel(int32_t style) {
  switch (style) {
    case lsModuleAbbreviation:
    case lsAbbreviationTagged:
    case lsAbbreviation:
      return 1;
    case lsDefaultAbbreviation:
      return 2;
    case lsChapterVerse:
      return 10;
    default:
      return 3;
  }
}

// Takes the Strong's numbers that are no hits out of the verse in TextArea
// (their markers move with the tokens).
void DropStrongsThatAreNoHits() {
  std::vector<int32_t>& data = TextArea.verseData;
  std::vector<uint8_t>& marks = TextArea.verseMarkers;
  const int32_t n = std::min<int32_t>(data[0], static_cast<int32_t>(data.size()) - 1);
  int32_t kept = 0;
  for (int32_t i = 1; i <= n; ++i) {
    const bool hit = MarkTst(i);
    if (IsStrongsToken(data[static_cast<size_t>(i)]) && !hit) continue;
    ++kept;
    data[static_cast<size_t>(kept)] = data[static_cast<size_t>(i)];
    if (static_cast<size_t>(kept) < marks.size()) marks[static_cast<size_t>(kept)] = hit ? 1 : 0;
  }
  for (int32_t i = kept + 1; i <= n && static_cast<size_t>(i) < marks.size(); ++i)
    marks[static_cast<size_t>(i)] = 0;
  data[0] = kept;
}

// The label of a search verse: a reference for Bible and notes modules (the
// notes are numbered by the verses of the default Bible), the suffix letter
// and entry number for lexicons and topics.
QString SearchVerseLabel(uint8_t noteType, TNotePtr notePtr, int32_t verse, int32_t style) {
  if (noteType <= TPC) return GetModuleSuffix(noteType) + QString::number(verse - 1);
  QString reference;
  if (noteType == NTS) {
    MdsPtrPush();
    if (SelectModule(VSN, DefaultVersion, 0, 26))
      Vrs2Ref(verse, ScreenReader() ? 3 : ReferenceStyleOfLabel(style), reference);
    MdsPtrPop();
    if (!SelectModule(noteType, notePtr, 0, 26) && MdsPtr == nullptr)
      Signal(QStringLiteral("DLLCalls:VerseSch - Error on Database Handle ") + QString::number(notePtr));
  } else {
    Vrs2Ref(verse, ScreenReader() ? 3 : ReferenceStyleOfLabel(style), reference);
  }
  QString label = QChar(0xFF43) + reference;
  if (!ScreenReader()) label = QStringLiteral("\\!") + label + QStringLiteral("\\!");
  return NoteHighLight(label, verse) + QLatin1Char(' ');
}

}  // namespace

int32_t VerseSch(uint8_t noteType, TNotePtr notePtr, int32_t verse, uint8_t displayFlags, QString& text,
                 const TVerseListArray& list, int32_t style, bool build, bool annotationsOff) {
  text.clear();
  if (!SelectModule(noteType, notePtr, displayFlags, 25) || installedSource == nullptr) return 1;
  TSearchSource& source = *installedSource;
  const uint8_t saved = source.DisplayFlags();
  const auto restore = [&](int32_t result) {
    source.SetDisplayFlags(saved);
    return result;
  };
  if (!VerseChk(verse)) return restore(1);
  SrchLoad(list, build);
  source.Getext(verse);
  if (CheckTxt() == 0) return restore(2);
  if (!build) return restore(0);
  LoadFacts(source);
  if (facts.strongs && (displayFlags & 1) == 0) {
    DropStrongsThatAreNoHits();
    (void)CheckTxt();
  }
  const QString label = SearchVerseLabel(noteType, notePtr, verse, style);
  if (noteType <= TPC || noteType == NTS) {
    const int32_t n =
        std::min<int32_t>(TextArea.verseData[0], static_cast<int32_t>(TextArea.verseData.size()) - 1);
    std::vector<int32_t> tokens(TextArea.verseData.begin(), TextArea.verseData.begin() + n + 1);
    std::vector<uint8_t> hits(static_cast<size_t>(n) + 1, 0);
    for (int32_t i = 1; i <= n; ++i) hits[static_cast<size_t>(i)] = MarkTst(i) ? 1 : 0;
    NoteSearchExtract(tokens, hits, MdsPtr != nullptr ? MdsPtr->qel.blankToken : 1);
    MarkRst();
    for (size_t i = 0; i < tokens.size(); ++i) TextArea.verseData[i] = tokens[i];
    for (size_t i = 1; i < hits.size(); ++i) {
      if (hits[i] != 0) MarkSet(static_cast<int32_t>(i));
    }
  }
  text = QStringLiteral("||");
  if (BldVerse(annotationsOff, noteType, notePtr, verse, text, label, true, {}, displayFlags) != kVerseOk) {
    text.clear();
    return restore(kVerseTextFailure);
  }
  if (text.startsWith(QLatin1String("|| "))) text.remove(2, 1);
  text = SearchExtractLinksAsWords(text);
  text.replace(QStringLiteral("\\\\"), QStringLiteral("\\@"));
  text = HTStr(RemoveFormattingCodes(text, style));
  if (TVerseAnnotations* annotations = InstalledVerseAnnotations())
    text = annotations->ConvertAnnotatedTextToExternalRTFFormat(text);
  return restore(0);
}

// ---- Word wheel ------------------------------------------------------------------------------------

namespace {

// The Latin letters a Hebrew letter sounds like (alef to tav, final forms
// with their letters); alef, ayin and vav, which mostly carry vowels, take
// letters the sound code passes over.
QString HebrewLetterSound(QChar ch) {
  static const char* const kLetters[] = {
      "a", "b", "g", "d", "h", "w", "z", "h", "t", "y", "k", "k", "l", "m",
      "m", "n", "n", "s", "a", "p", "p", "c", "c", "q", "r", "s", "t"};  // U+05D0 to U+05EA
  const char16_t code = ch.unicode();
  if (code >= 0x05D0 && code <= 0x05EA) return QString::fromLatin1(kLetters[code - 0x05D0]);
  if (code == 0xFB2A || code == 0xFB2B) return QStringLiteral("s");  // shin and sin with their dots
  return {};
}

// The Latin letters a small Greek letter (without its accents) sounds like.
QString GreekLetterSound(QChar ch) {
  static const char* const kLetters[] = {"a", "b", "g", "d", "e", "z", "e", "th", "i", "k",  "l",  "m", "n",
                                         "x", "o", "p", "r", "s", "s", "t", "u",  "f", "ch", "ps", "o"};
  const char16_t code = ch.unicode();  // U+03B1 to U+03C9, final sigma among them
  if (code >= 0x03B1 && code <= 0x03C9) return QString::fromLatin1(kLetters[code - 0x03B1]);
  return {};
}

// The sound code of a word of the word wheel. The sound code reads ASCII
// letters only, which would give every Hebrew or Greek word the same code
// and so offer every word of the first letter as sounding alike: such a
// word is first spelled in the Latin letters its letters sound like, its
// vowel points and accents left out.
int32_t WordWheelSoundCode(const QString& word) {
  const int32_t code = Soundex(word);
  if (code != 0) return code;
  QString spoken;
  for (const QChar ch : word.normalized(QString::NormalizationForm_D).toLower()) {
    spoken += HebrewLetterSound(ch);
    spoken += GreekLetterSound(ch);
  }
  return Soundex(spoken);
}

}  // namespace

int32_t WordSX(uint8_t noteType, TNotePtr notePtr, QString& word, bool first) {
  if (!SelectModule(noteType, notePtr, 0, 30) || installedSource == nullptr) return 1;
  TSearchSource& source = *installedSource;
  LoadFacts(source);
  TSearchWord entry;
  if (first) {
    const QString model = FixCase(word);
    if (model.isEmpty()) return 1;
    wordWheel.firstLetter = model.at(0);
    wordWheel.soundex = WordWheelSoundCode(model);
    bool exact = false;
    wordWheel.position = Find(QString(wordWheel.firstLetter), exact) - 257;
    // Find may answer the word before the letter's first word.
    while (wordWheel.position < facts.wordCount &&
           StringCompare(source.ReadFil(wordWheel.position, entry).left(1), QString(wordWheel.firstLetter)) <
               0) {
      ++wordWheel.position;
    }
  } else {
    ++wordWheel.position;
  }
  for (; wordWheel.position < facts.wordCount; ++wordWheel.position) {
    const QString candidate = FixCase(source.ReadFil(wordWheel.position, entry));
    if (candidate.isEmpty() || candidate.at(0) != wordWheel.firstLetter) return 2;
    if (WordWheelSoundCode(candidate) == wordWheel.soundex) {
      word = candidate;
      return 0;
    }
  }
  return 1;
}
