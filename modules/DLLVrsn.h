#pragma once
// The reading side of a compiled module. Here so far: the verse check and
// the conversion of an absolute verse into a reference on the current module
// (the engine's current-module selection, core/EngineSeam.h).

#include <QString>
#include <cstdint>

// Whether the verse is valid for the current module: 1 to its total verses,
// and the total + 1 too for modules that are neither notes (NTS) nor Bible
// text (VSN). False when no module is current.
bool VerseChk(int32_t verse);

// The reference of an absolute verse of the current module in a style:
// 1 the module's book abbreviation, 2 the default (canon) abbreviation, 3 the
// book name (a numbered book written "1 Samuel"), 10 no book; then a blank,
// chapter, ":" and verse, the whole trimmed. Any other style keeps `reference`
// as it was passed in, in front of the chapter. Also fills CurrentRef (verse,
// book, chapter, verse in chapter and the text). A verse the module does not
// have gives the empty text; topic modules answer the number itself.
void Vrs2Ref(int32_t verse, int32_t style, QString& reference);

// Formats CurrentRef's book, chapter and verse in a style, as Vrs2Ref does;
// `reference` is the text kept before the chapter for the other styles.
void FmtRef(QString& reference, int32_t style);

// Decodes one coded verse list of Xref.Dat into list[0..]: list[0] the count
// n, list[1..n] the verses. `capacity` is the number of elements the list
// may use. A first byte with bit 7 set starts the coded form: such a byte
// begins an absolute verse in the two-byte token code (three bytes in
// modules of 32,768 verses or more), any other byte adds itself to the
// previous verse. A first byte below 0x80 is the older plain form of 32-bit
// verse numbers. Results: 0 decoded; 5 a verse the current module does not
// have (VerseChk) or a code cut short; 6 more verses than the list may hold
// or than the standard versification has (31,102). On failure list[0] is -1.
int32_t ListXref(int32_t* list, int32_t capacity, const uint8_t* bytes, int32_t byteCount);
