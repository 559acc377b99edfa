#pragma once
// Work areas and state of the text engine shared by its units: the verse
// being built with its search-hit marks, the verse-list area of the search
// and the search state; the open-module record and the current-module
// pointer. One instance each, GUI thread only; the engine is not
// re-entrant.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/QelTypes.h"
#include "modules/BibleDat.h"
#include "modules/TextNdx.h"
#include "modules/TextOpt.h"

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

// ---- The open-module record ------------------------------------------------------

// The data files of a compiled module, by file number.
enum TDataFileNumber : uint8_t {
  dfText = 0,      // Text.Dat
  dfTextNdx = 1,   // TextNdx.Dat
  dfTokens = 2,    // Tokens.Dat
  dfVersion = 3,   // Version.Dat, opened only to prove it can be
  dfXref = 4,      // Xref.Dat
  dfXrefNdx = 5,   // XrefNdx.Dat
  dfXrefNdxs = 6,  // XrefNdxs.Dat, may be missing
};
constexpr int kDataFileCount = 7;

// The file name of a data file number ("Text.Dat" ...).
QString DataFileName(uint8_t fileNumber);

// One data file of an open module: its whole contents in memory, or an open
// handle that is read by seek and read when the file is too large for that.
struct TDataFile {
  bool open = false;
  int32_t recordSize = 0;         // index files: one record or block; else 0
  std::unique_ptr<QFile> handle;  // while not held in memory
  bool inMemory = false;
  QByteArray memory;  // the whole file while held in memory
  int64_t size = 0;   // bytes, taken when it is opened
};

// The control block of an open module.
struct TQel {
  int32_t catalogueHandle = -1;
  uint8_t noteType = ntUndefined;
  TNotePtr notePtr = -1;
  int32_t xrefPart1 = 0;  // XrefNdx.Dat header byte 1: the word part
  int32_t xrefPart2 = 0;  // XrefNdx.Dat header byte 2: the index part
  uint16_t separatorToken = 3;
  int32_t tokenWorkSize = 0;  // bytes of Tokens.Dat read for one word group
  uint8_t displayFlags = 0;   // TDisplayFlagBit bits of the last selection
  bool opened = false;
  uint8_t partMask = 1;         // parts of a combined verse record kept: bit 0 the first, 1, 2
  uint8_t footnoteState = 0;    // 1 inside a footnote of the verse being read
  uint8_t variantState = 0;     // 1 in a main reading, 2 in an alternate reading
  bool textNdxDoubled = false;  // TextNdx.Dat counts 16-bit units
  int32_t wordCount = 0;
  int32_t currentToken = 0;
  QString currentWord;                 // the word ReadFil read last
  int32_t blankToken = 1;              // the token of the join mark " +" U+001F, or 1
  std::array<int32_t, 3> skipState{};  // the search's word bounds of this module
  std::array<TDataFile, kDataFileCount> files;
  TReplaceList replaceList;  // the module's Replace.Lst
};

// The open-module record.
struct TMds {
  int32_t useCount = 1;
  TDBControl header;
  TQel qel;
  TTextNdx textNdx;  // the word list reader
  TTextOpt textOpt;  // the token cache
  // The verse builder's texts of tokens, made on first use (DLLVTxt): by
  // token number those of hot and word tokens, then the display texts of
  // Strong's numbers (Old Testament forms first, then New Testament forms,
  // by number). Each entry locates its text in the one pool; state 0 not
  // made yet, 1 made, 2 made and carrying the no-space mark.
  struct TUnitText {
    uint32_t at = 0;
    uint16_t size = 0;
    uint8_t state = 0;
  };
  std::vector<TUnitText> unitTexts;
  std::u16string unitTextPool;
};

// The current module; nullptr until one is selected. A record is made for a
// module when it is first used; it holds the module's header, its control
// block with the seven data files, the word list reader and the token cache.
// Every reading routine of the engine works on the record MdsPtr points at.
extern TMds* MdsPtr;

// Makes a record current for the life of the object and puts the previous
// one back at its end (for a build, a test or a tool that reads a module
// outside the catalogue).
class TScopedMds {
 public:
  explicit TScopedMds(TMds* record) : previous_(MdsPtr) { MdsPtr = record; }
  ~TScopedMds() { MdsPtr = previous_; }
  TScopedMds(const TScopedMds&) = delete;
  TScopedMds& operator=(const TScopedMds&) = delete;

 private:
  TMds* previous_;
};

// The word entry that ReadFil fills.
struct TWordEntry {
  int32_t xrefOffset = 0;    // of the word's verse list in Xref.Dat
  int16_t xrefLength = 0;    // its length in bytes
  int8_t wordLength = 0;     // negative when the list holds the word with a small first letter
  int32_t tokensOffset = 0;  // of the word group's characters in Tokens.Dat
  int16_t bytesToRead = 0;   // of a verse list
};
extern TWordEntry WordEntry;

// ---- Work areas of the engine ----------------------------------------------------

// The Strong's numbers shown since the table was last cleared: one mark
// byte per Hebrew number 0..9000 and per Greek number 0..6000, and the
// numbers Exegesis reported last (-1 before the first).
constexpr int32_t kLastMarkedHebrew = 9000;
constexpr int32_t kLastMarkedGreek = 6000;
struct TStrongsMarkTable {
  int32_t lastHebrew = -1;
  int32_t lastGreek = -1;
  std::array<uint8_t, kLastMarkedHebrew + 1> hebrew{};
  std::array<uint8_t, kLastMarkedGreek + 1> greek{};
};
extern TStrongsMarkTable StrongsMarkTable;

// The shipped paragraph map (Paragrap.Map in the program folder): one bit
// per verse note number 1..31,104, the most significant bit of each byte
// first. Absent when the file is missing: no verse starts a paragraph.
constexpr int32_t kParagraphMapSize = 3888;
extern std::optional<std::array<uint8_t, kParagraphMapSize>> ParagraphMap;

// The verse text handed between the display drivers and the engine.
extern QString VerseText;
