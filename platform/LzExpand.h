#pragma once
// Expansion of the compressed files of an install medium: the classic SZDD
// layout that the system's LZ routines read, and (for building media and
// for tests) its compression.
//
// A compressed file is a 14-byte header, then LZSS data
// (doc/formats/SZDD.md):
//   bytes 0-7   the signature 'S' 'Z' 'D' 'D' 0x88 0xF0 0x27 0x33
//   byte  8     the method, 'A'
//   byte  9     the last character of the original file name (the medium
//               names "Qel.Exe" "Qel.Ex_"), 0 when not known
//   bytes 10-13 the expanded length, little-endian
// then groups of a flag byte and eight items, bit 0 first: a set bit is one
// literal byte, a clear bit two bytes naming a run of 3 to 18 bytes in a
// 4096-byte window (filled with blanks, the first byte written at 4080).
// Any other file is "expanded" unchanged, as the system does.

#include <QByteArray>
#include <optional>

namespace Platform {

// True when the data begins with the signature.
bool IsLzCompressed(const QByteArray& data);

// The expanded contents: plain data as it is; for a compressed file the
// expanded bytes, or nullopt when the data ends before the header's length
// or a run reaches beyond it (a damaged file).
std::optional<QByteArray> LzExpand(const QByteArray& data);

// The compressed form of `data` (greedy runs, searched by brute force: meant
// for files of a few hundred KB at most); `lastNameCharacter` goes into
// byte 9.
QByteArray LzCompress(const QByteArray& data, char lastNameCharacter = 0);

}  // namespace Platform
