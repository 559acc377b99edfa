#pragma once
// Work areas and state of the text engine shared by its units: the verse
// being built with its search-hit marks, the verse-list area of the search
// and the search state. One instance each, GUI thread only; the engine is
// not re-entrant.

#include <QString>
#include <cstdint>
#include <vector>

// The search's work area. Its first kTokenRecordAreaSize elements hold the
// token records of a query, eight elements each from the top down (element
// 31094 addresses the first); a result's trailer keeps them at these places.
// The verse lists follow, with room for four lists of every verse of the
// standard versification at once.
constexpr int32_t kTokenRecordAreaSize = 31103;
constexpr int32_t kSearchListsStart = kTokenRecordAreaSize;
constexpr int32_t kSearchListsSize = 4 * 31103;
constexpr int32_t kSearchListAreaSize = kSearchListsStart + kSearchListsSize;
// Elements of the verse work arrays until a longer record grows them.
constexpr int32_t kTextAreaSize = 32768;

// The verse being built or searched: verseData[0] is the token count n,
// verseData[1..n] the verse's tokens after the display filters; verseMarkers
// has one byte per token position, 1 marking a search hit. Both keep at least
// kTextAreaSize elements.
struct TTextArea {
  std::vector<int32_t> verseData = std::vector<int32_t>(kTextAreaSize, 0);
  std::vector<uint8_t> verseMarkers = std::vector<uint8_t>(kTextAreaSize, 0);
};
extern TTextArea TextArea;

// Operators of a search query, as the pending operator keeps them.
enum TSearchOperator : uint8_t {
  soNone = 0,
  soAnd = 1,        // "&"
  soOr = 2,         // "|"
  soNot = 3,        // "~"
  soProximity = 4,  // "@N"
};

// The state of the word and phrase search. Positions are element indexes
// into SearchListArea; a token record is addressed by the index just below
// its first field, 0 meaning none.
struct TSearch {
  int32_t freeSlots = 0;  // elements of the list part still free
  uint8_t pendingOperator = soNone;
  int32_t rangeLow = 1;           // first verse of the search range
  int32_t rangeHigh = INT32_MAX;  // last verse; opening a module lowers it to its verse count
  uint8_t phraseSearch = 0;       // 1: the words of a group must stand in order
  uint8_t recordAllWords = 0;     // token records also for words without a verse list
  int32_t proximity = 1;          // the N of "@N", at least 1
  int32_t checkCursor = 0;        // position in the current list while verses are checked
  int32_t tokenChain = 0;         // first token record of the current query group
  int32_t currentRecord = 0;      // token record being filled or tested
  int32_t listPointer = 0;        // start of the list being built
  uint8_t hitMarkersChanged = 0;  // TextArea.verseMarkers holds marks to clear
  int32_t recordCount = 0;        // token records allocated
  uint8_t strongsResult = 0;      // non-zero: Strong's numbers were searched
  QString parseError;             // the query token processed last, or the one that failed
  QString query;                  // the query, or the link text being parsed
};
extern TSearch SearchState;

// The work area of the search (see kTokenRecordAreaSize). Always
// kSearchListAreaSize elements, allocated once.
extern std::vector<int32_t> SearchListArea;
