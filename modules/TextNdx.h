#pragma once
// The word list reader of an open module. Tokens.Dat keeps the word list in
// groups of 32 words; a word repeats the first characters (up to 7) of the
// word before it in the group and adds new ones, and the group's new
// characters lie one word after the other. A 35-byte group record (the
// 24-bit offset of the group's characters, then one control byte per word:
// 32 x kept + added) says how to take them apart. Characters are UTF-16 or
// one byte each, for the whole file.

#include <QByteArray>
#include <QString>
#include <cstdint>

class TTextNdx {
 public:
  // UTF-16 characters (two bytes each) rather than one byte each.
  bool Unicode = false;

  // Sets Unicode from the memory copy of Tokens.Dat: UTF-16 when a zero
  // byte lies among its first 17 bytes. False when there is no copy to
  // look at (which fails the open of the module).
  [[nodiscard]] bool DetermineTokensType(const QByteArray* memoryCopy);

  // The word at `position` (its low 5 bits) of a group: `chars` holds the
  // group's characters as read from Tokens.Dat (`size` bytes; what lies
  // beyond the file reads as zero), `groupRecord` the 35-byte group
  // record. A control byte that asks for more than 31 characters, or for
  // characters beyond `size`, is damage: SystemError ("TextNdx:
  // ReadAnsiToken - Overflow " or "TextNdx:ReadUnicodeToken - Overflow "
  // and the text read so far).
  QString ReadToken(const uint8_t* chars, int32_t size, int32_t position, const uint8_t* groupRecord) const;
  QString ReadAnsiToken(const uint8_t* chars, int32_t size, int32_t position,
                        const uint8_t* groupRecord) const;
  QString ReadUnicodeToken(const uint8_t* chars, int32_t size, int32_t position,
                           const uint8_t* groupRecord) const;
};
