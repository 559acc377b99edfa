#pragma once
// The module archive's records in memory and their conversions: the title
// record, the entry header (TArchive), entry names, kinds and volume names.
// Pure functions over bytes and names; the reader (ArcReader.h) and the
// writer (ArcWriter.h) do the files. Any thread.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>

#include "install/ModuleArchiveFormat.h"

// One entry's header as read or written.
struct TArchive {
  QString name;    // the file's name, no folder
  int32_t id = 0;  // note-file number, or minus the UTF-8 length of the name
  uint16_t flags = 0;
  uint32_t dateTime = 0;  // DOS date in the low half, DOS time in the high half; 0 unknown
  int32_t size = 0;       // plain bytes

  uint8_t Kind() const {
    return static_cast<uint8_t>((flags & ModuleArchiveFormat::kKindMask) >> ModuleArchiveFormat::kKindShift);
  }
  uint8_t SubIndex() const { return static_cast<uint8_t>(flags & ModuleArchiveFormat::kSubIndexMask); }
  bool Compressed() const { return (flags & ModuleArchiveFormat::kCompressedFlag) != 0; }
  bool NameFollows() const { return id < 0; }
};

namespace ModuleArchive {

// ---- Title record ---------------------------------------------------------------

// The 50-byte record: marker, length, the title's UTF-8 cut after 48 bytes
// (possibly inside a character, as the format has it), zeros.
QByteArray TitleRecord(const QString& title);

// The title of a record read from the start of a first volume: nullopt when
// the record has no marker (an archive of the older layout) or is shorter
// than 50 bytes; an empty text for a length outside 1..48. A character cut
// by the 48-byte limit is dropped, never shown as a broken one.
std::optional<QString> TitleOfRecord(QByteArrayView record);

// ---- Entry header ---------------------------------------------------------------

// The 14 bytes of a header.
QByteArray EncodeHeader(const TArchive& entry);
// A header of `bytes` (14 bytes, or 12 for `oldLayout`, whose int16 id is
// sign-extended); the name is left empty. Missing bytes read as zero.
TArchive DecodeHeader(QByteArrayView bytes, bool oldLayout);

// The number of a note-file name: one of the letters G, H, T or N (either
// case) followed by exactly five digits and nothing else; -1 for any other
// name.
int NoteFileNumber(const QString& name);

// The header fields a writer gives a file: the number form for note-file
// names of note-style kinds, else the name's UTF-8 length (negative) with
// kWideNameFlag for a name above ASCII. `kind` is an archive kind, the
// flags get kind, sub index and the compressed and developer bits. The
// name is taken without surrounding blanks. nullopt when a note-file
// number is above 99997 or the stored name would be longer than 64 bytes
// (a reader refuses those).
std::optional<TArchive> MakeEntry(const QString& name, uint8_t kind, uint8_t subIndex, bool compressed,
                                  bool developerMark);

// The stored name bytes of an entry whose id is negative.
QByteArray StoredName(const TArchive& entry);
// Decodes stored name bytes: UTF-8 with kWideNameFlag, else the single-byte
// code page of older archives.
QString DecodeName(QByteArrayView bytes, uint16_t flags);

// The name of a numbered entry: the kind's note-file letter and the id in
// five digits ("v03000").
QString NumberedName(uint8_t noteType, int32_t id);

// True for a name a file may be restored under inside a target folder: not
// empty, no folder part ("/" or "\"), no drive (":"), not "." or "..", no
// control characters. Archives carry bare names; anything else is damage
// or an attempt to write outside the target.
bool IsSafeEntryName(const QString& name);

// ---- Kinds ----------------------------------------------------------------------

// TNoteType -> archive kind: NTS 3, VSN 4, GRK, HEB and TPC as they are.
uint8_t KindOfNoteType(uint8_t noteType);
// Archive kind -> TNoteType: 3 NTS, 4 VSN, 5 IMG, 0..2 as they are;
// ntUndefined for any other kind.
uint8_t NoteTypeOfKind(uint8_t kind);

// ---- Volumes --------------------------------------------------------------------

// The extension of volume k (1 to 700): the number 100 + k ("101", "250",
// "800"), for the last volume with its first digit turned into 8 ("801",
// "803", "850").
QString VolumeExtension(int volume, bool last);
// True for the name of a first volume: extension ".101" or ".801".
bool IsFirstVolumeName(const QString& fileName);

}  // namespace ModuleArchive
