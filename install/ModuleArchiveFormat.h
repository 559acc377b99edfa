#pragma once
// The bytes of a module archive (doc/formats/ModuleArchive.md): volume names,
// the title record, the entry header and its flags, the data pieces and the
// check word. All numbers are little-endian; nothing is padded.

#include <cstdint>

namespace ModuleArchiveFormat {

// Volumes: volume k of archive B is B.(100 + k); the last one is renamed
// into the 800s (B.8nn). At most 700 volumes.
constexpr int kFirstVolumeExtension = 101;
constexpr int kMaxVolumes = 700;

// The title record opens the first volume of a current archive.
constexpr int kTitleRecordSize = 50;
constexpr int kTitleMarkerOffset = 0;
constexpr uint8_t kTitleMarker = 0x80;
constexpr int kTitleLengthOffset = 1;
constexpr int kTitleTextOffset = 2;
constexpr int kTitleTextLimit = 48;  // bytes of UTF-8

// Entry header. Archives without a title record have the older 12-byte
// header whose id is an int16.
constexpr int kHeaderSize = 14;
constexpr int kIdOffset = 0;        // int32: >= 0 note-file number, < 0 minus the name's length
constexpr int kFlagsOffset = 4;     // uint16
constexpr int kDateTimeOffset = 6;  // uint32: DOS date (low half), DOS time (high half)
constexpr int kSizeOffset = 10;     // int32: plain bytes of the file
constexpr int kOldHeaderSize = 12;
constexpr int kOldFlagsOffset = 2;
constexpr int kOldDateTimeOffset = 4;
constexpr int kOldSizeOffset = 8;

// Flags.
constexpr uint16_t kSubIndexMask = 0x00FF;  // note-file radix of note-style entries
constexpr int kKindShift = 8;
constexpr uint16_t kKindMask = 0x0F00;
constexpr uint16_t kCompressedFlag = 0x1000;
constexpr uint16_t kDeveloperFlag = 0x2000;  // readers ignore it
constexpr uint16_t kWideNameFlag = 0x4000;   // the stored name holds characters above 127

// Kinds (bits 8-11 of the flags).
enum TArcKind : uint8_t {
  akGreek = 0,
  akHebrew = 1,
  akTopics = 2,
  akNotes = 3,
  akFolder = 4,  // whole-folder content: compiled modules, spelling dictionaries, clients
  akImages = 5,  // written only by older writers
};

// Names: a note-file number has five digits; a stored name at most 64 bytes.
constexpr int kMaxNoteFileId = 99997;
constexpr int kMaxNameBytes = 64;

// Data pieces; with kCompressedFlag each is a uint16 length and that many
// bytes of one crush stream per file.
constexpr int kPieceSize = 4096;
constexpr int kCrushedPieceLimit = 30720;   // the writer's room for one crushed piece
constexpr int kExpandedPieceLimit = 61440;  // the reader's room for one expanded piece

// Check word after each file: CRC-16 (reflected 0xA001) from this start value.
constexpr uint16_t kCheckWordStart = 0xFFFF;

// Volume sizes of the backup: a 1.44 MB disk, or one volume of the Internet format.
constexpr int32_t kDiskVolumeSize = 1456640;
constexpr int32_t kInternetVolumeSize = 2147482623;

}  // namespace ModuleArchiveFormat
