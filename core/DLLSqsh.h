#pragma once
// The crush codec: the program's own lossless block compression used by
// squashed files and by the blocks of install and backup archives, and the
// CRC-16 that guards archive members and medium file lists.
//
// A stream is a run-length stage (0x90 escapes and repeat counts) followed by
// an LZW coder with codes of 1 to 13 bits, a dictionary of 7935 entries that
// recycles its least-used entry when full, and two code layouts chosen by how
// many of the last 500 codes were dictionary codes. doc/formats/CrushStream.md
// describes the bits.
//
// Both directions are resumable: one stream may be fed through any number of
// calls, each with an input block and an output block, and the codec keeps
// everything it needs between calls in the caller's state record. The output
// does not depend on how the input or the output was split.
//
// Not thread-safe per state record; separate records are independent.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace CrushFormat {
constexpr int kMaxCode = 7935;            // highest dictionary code (8191 - 256)
constexpr int kMaxCodeWidth = 13;         // widest code, in bits
constexpr int kMaxString = kMaxCode + 1;  // longest string a code stands for
constexpr int kWindowSize = 500;          // codes the layout choice looks back over
constexpr int kPlainThreshold = 375;      // dictionary codes in the window that select the plain layout
constexpr int kHashBits = 14;             // compressor's look-up buckets: 2^14
constexpr uint8_t kEscape = 0x90;         // run-length escape byte
constexpr int kMaxRun = 255;              // longest run one escape carries
constexpr int kCodeRoom = 3;              // free output bytes the compressor needs before a code
constexpr int kEndRoom = 4;               // ... and before the end code
}  // namespace CrushFormat

// Codes inside the coder: a literal byte b is ~b (-b-1), a dictionary entry
// is 1..kMaxCode, and 0 ends the stream.
using TCrushCode = int16_t;

// The adaptive layout and the dictionary bookkeeping both directions keep in
// step. Plain data, set up by the init calls.
struct TCrushModel {
  uint16_t FlaggedMode = 1;  // 1 flagged layout, 0 plain layout
  uint16_t CodeWidth = 1;    // bits of a dictionary code, 1..13
  uint16_t CodeLimit = 2;    // the width grows once HighCode reaches this
  uint16_t HighCode = 0;     // highest code assigned so far
  uint16_t WindowCount = 0;  // dictionary codes among the last 500
  uint16_t WindowIndex = 0;  // next window slot
  uint16_t ScanPos = 1;      // where the least-used scan stopped last
  std::array<uint8_t, CrushFormat::kWindowSize> WindowFlags{};
  // The dictionary, indexed by code; element 0 unused. An entry's prefix and
  // suffix sit together, so a walk down a chain reads one word an entry.
  struct TCrushEntry {
    TCrushCode Prefix = 0;
    uint8_t Suffix = 0;
    uint8_t IsEscape = 0;  // Suffix is the run-length escape
  };
  std::array<TCrushEntry, CrushFormat::kMaxCode + 1> Entries{};
  // Kept apart, so that the least-used scan reads the counts 16 at a time.
  std::array<uint8_t, CrushFormat::kMaxCode + 1> UseCount{};  // modulo 256
  // A reused code may not come from the new entry's own prefix chain (the
  // previous code's). Every code of that chain was used in the previous
  // step, so its count is still 3 or more, and a scan that picks a code of
  // smaller count needs no look at the chain; unless the previous step's
  // reuse took a code of its own code's chain (PrevChainChanged).
  uint8_t PrevChainChanged = 0;
  // Marks of the rare exact scan, stamped afresh each time.
  uint32_t ChainStamp = 0;
  std::array<uint32_t, CrushFormat::kMaxCode + 1> ChainMark{};
};

// The compressor's record (about 170 KB; allocate it, do not put it on the
// stack); initCrush before each stream.
struct TCrushState {
  uint16_t ResumePoint = 0;  // where the last call stopped; 0 a new stream
  uint8_t PendingByte = 0;   // bits already placed in the incomplete last byte
  uint8_t BitPos = 0;        // how many (0..7)
  TCrushCode Current = 0;    // the code being matched
  TCrushCode PrevCode = 0;   // the code written before it
  uint8_t FirstByte = 0;     // first symbol of Current's string
  // Run-length stage.
  uint8_t LastByte = 0;    // byte a run repeats
  uint8_t HaveLast = 0;    // 0 at the start, after an escape and after a full run
  uint16_t RunCount = 0;   // 0 outside a run, else its length so far (2..254)
  uint8_t QueueCount = 0;  // symbols waiting to go to the coder (0..2)
  std::array<uint8_t, 2> Queue{};
  int16_t HeldSymbol = -1;  // symbol that ended the last match, -1 none
  uint8_t InputEnded = 0;   // the match ended with the input
  TCrushModel Model;
  // The compressor's look-up of (code, symbol): per entry its pair and the
  // next entry in its bucket (0 ends a chain); the newest entry of a pair
  // comes first, which decides between duplicate pairs.
  struct TCrushSlot {
    uint32_t Key = 0;  // code (16 bits) and symbol (8 bits)
    TCrushCode Next = 0;
  };
  std::array<TCrushSlot, CrushFormat::kMaxCode + 1> Slots{};
  std::array<TCrushCode, 1u << CrushFormat::kHashBits> HashHead{};
};

// The expander's record (about 360 KB; allocate it); initExpandCrush before
// each stream.
struct TExpandState {
  uint16_t ResumePoint = 0;  // where the last call stopped; 0 a new stream
  uint64_t BitBuffer = 0;    // input bits read but not yet used, lowest first
  uint8_t BitCount = 0;      // how many
  TCrushCode PrevCode = 0;   // 0 before the first code
  uint16_t PrevLength = 0;   // length of PrevCode's string
  uint8_t PrevWhole = 0;     // PrevCode's string was whole (below) when read, and still is
  uint8_t LastOut = 0;       // last byte written other than an escaped 0x90
  uint8_t EscapeHeld = 0;    // a 0x90 symbol waits for the symbol after it
  uint8_t RepeatLeft = 0;    // copies of LastOut still to write
  uint16_t StackDepth = 0;   // bytes of the current string still to write
  uint8_t Damaged = 0;       // set once the stream was found to be damaged
  TCrushModel Model;
  // Each code's string as the expander keeps it, one record a code so that
  // reading a code touches one place. Its length as it was made: a string
  // is written straight into the output from its end, and the walk down the
  // chain checks the length (a reused code changes the strings built on
  // it). A short string is also kept whole: its bytes and the codes of its
  // chain, so that it is written and its chain counted as used without
  // walking the chain. Each reuse of a code is stamped; a whole string holds
  // while no code of its chain was assigned again after it was made.
  // A whole string goes out sixteen bytes at a time from Bytes: the fields
  // after it go out too, and are overwritten by what follows.
  static constexpr int kWholeChain = 8;   // codes a whole string's chain may have
  static constexpr uint8_t kWhole = 1;    // Flags: the string is kept whole
  static constexpr uint8_t kEscaped = 2;  // Flags: a byte of it is the run-length escape
  struct alignas(32) TWholeString {
    std::array<uint16_t, kWholeChain> Chain{};     // the entry first; unused slots 0
    std::array<uint8_t, kWholeChain + 1> Bytes{};  // the whole string, first byte first
    uint8_t Flags = 0;
    uint16_t Length = 0;  // the string's length as the entry was made, whole or not
    uint32_t Made = 0;    // the stamp when it was kept whole
  };
  static_assert(sizeof(TWholeString) == 32, "a record is half a cache line");
  std::array<TWholeString, CrushFormat::kMaxCode + 1> Whole{};
  uint32_t Stamp = 0;  // reuses so far; runs on from stream to stream
  std::array<uint32_t, CrushFormat::kMaxCode + 1> AssignedAt{};  // element 0 stays 0
  std::array<uint8_t, CrushFormat::kMaxString> Stack{};          // current string, last byte first
};

// Sets the compressor's start values.
void initCrush(TCrushState& work);

// Compresses the next piece of a stream. On entry inputCount is the number
// of bytes offered at `input` and outputCount the room at `output`; on return
// they hold the bytes consumed and the complete bytes produced.
// Returns true when the stream is finished: only with `final` set (the call
// carrying the last input), once the end code and the last partial byte are
// out. Returns false when the input ran out without `final`, or when fewer
// than 3 bytes of room were left before a code (4 before the end code); the
// caller then calls again with the unconsumed input (or the next block) and
// a fresh output buffer. The partial last byte stays in the record and
// becomes the first byte of the next output. Never fails.
[[nodiscard]] bool crush(const uint8_t* input, uint16_t& inputCount, uint8_t* output, uint16_t& outputCount,
                         TCrushState& work, bool final);

// Sets the expander's start values.
void initExpandCrush(TExpandState& work);

// Expands the next piece of a stream, with crush's count convention.
// Returns true when the end code has been read, or when the input is used up
// and `final` is set. Returns false when more input is needed or the output
// is full (call again), and also when the stream is damaged: then
// work.Damaged is set, nothing more is produced and every later call returns
// false at once. Callers that loop on false must check Damaged.
[[nodiscard]] bool expandCrush(const uint8_t* input, uint16_t& inputCount, uint8_t* output,
                               uint16_t& outputCount, TExpandState& work, bool final);

// CRC-16/ARC (reflected polynomial 0xA001, no final inversion) of `bytes`,
// continued from `start`. crc of nothing is `start`; of "123456789" from 0
// it is 0xBB3D.
uint16_t crc(QByteArrayView bytes, uint16_t start);

// ---- Whole streams -------------------------------------------------------
// Conveniences over the resumable calls for callers that hold the whole
// input: the stream is fed in blocks of `inputBlock` bytes into output blocks
// of `outputBlock` bytes (both 1..65535; the output block at least 4), which
// shows nothing in the result but lets tests exercise any split.

QByteArray CrushStream(QByteArrayView input, int inputBlock = 65535, int outputBlock = 65535);

// The expanded bytes, or nothing when the stream is damaged.
std::optional<QByteArray> ExpandCrushStream(QByteArrayView stream, int inputBlock = 65535,
                                            int outputBlock = 65535);

// ---- Squashed files ------------------------------------------------------
// A squashed file is one crushed stream cut into blocks: each block is a
// 16-bit little-endian length and the codec's output for the next piece of
// at most 30720 bytes of the file; the codec runs on from block to block and
// the last piece is crushed with the final flag. No header, no trailer; an
// empty file squashes to nothing. Pictures squashed this way carry the
// extension ".Qel".

namespace SquashFormat {
constexpr int kPieceSize = 30720;   // plain bytes crushed into one block
constexpr int kBlockLimit = 61440;  // room for one block's crushed or expanded bytes
}  // namespace SquashFormat

QByteArray SquashBytes(QByteArrayView plain);

// Why a squashed file could not be expanded.
enum class TSquashFault {
  None,
  Damaged,   // a block runs past the end of the file or past the block room,
             // or the stream is damaged; nothing of such a block is read
  Overflow,  // a block expanded to the whole block room (61440 bytes)
};

// The file's bytes, or nothing when the file is damaged or a block
// overflows; `fault` (when given) says which.
std::optional<QByteArray> ExpandSquashedBytes(QByteArrayView squashed, TSquashFault* fault = nullptr);

// ---- Squashed files on disk ---------------------------------------------------
// Both read the whole input into memory (pictures and module files).

// Squashes `input` into `output` (replaced). On success the output takes the
// input's date and time and the input is deleted; on failure the input stays
// and no output is left. False when the input cannot be read or the output
// cannot be written.
[[nodiscard]] bool CrushFile(const QString& input, const QString& output);

// Expands the squashed file `input` into `output` (replaced; its folder is
// made when missing). On success the output takes the input's date and
// time; on failure no output is left. A block overflow is reported (message
// 151, ErrorRestoreCompressionOverflow). `writeError`, when given, is set
// True only when the output could not be created or written. An empty input
// name gives False.
[[nodiscard]] bool ExpandFile(const QString& input, const QString& output, bool* writeError = nullptr);
