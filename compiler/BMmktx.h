#pragma once
// The text pass of a module build: once the word list is final (BMMerge,
// BMOptNdx) and the hot tokens chosen (BMHotok), the book sources are read
// a second time, line for line as the tokenizer read them (TBookSource),
// every token is looked up, and the verse texts are written as token
// streams: Text.Dat and the plain verse index TextNdx.Dat (one 32-bit start
// per verse, then the end of the text). Case codes 1 and 2 before a word
// let a case-folded word list give back the capitals of the source.
//
// The pass reads the module being compiled (BuildTarget), the run context
// (SystemTools: folders, log, counters) and, while it runs, makes a record
// of its own the engine's current module so that the word index it has
// just written can be searched. GUI thread only.

#include <QByteArray>
#include <QString>
#include <cstdint>

// The whole pass; False when a file cannot be written, a book fails, a word
// is missing from the word list (which is an error, not an omission), the
// token cache cannot be completed, or Cancel was pressed.
[[nodiscard]] bool MakeText();

// Opens the new word index (XrefNdx.Dat, Tokens.Dat of the destination
// folder) in the current module for look-ups, and keeps the build's token
// cache disabled until DoCache. A word group work area above 2048 bytes is
// fatal ("BMMkTx:MakeInit - XREFNDX TokenWork > 1024 bytes").
[[nodiscard]] bool MakeInit();

// Completes the build's token cache: every cached token is looked up in the
// new word index for its word token number, the slots are sorted by that
// number and the cache is saved into the destination folder. False when a
// token is not in the index, the order is broken or the file cannot be
// written.
[[nodiscard]] bool DoCache();

// A word or Strong's token in the two- or three-byte form of Text.Dat.
QByteArray EncodedToken(uint32_t value, bool threeBytes);

// The case code (1 capital first letter, 2 all capitals) that a word needs
// in front of it, or 0: `storedCapital` tells whether the word list (or hot
// token) holds it with a capital first letter, `token` is the word as the
// source has it. Never a code in a case-sensitive module.
int CaseCode(bool caseSensitive, bool storedCapital, const QString& token);
