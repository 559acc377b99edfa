#pragma once
// Index optimisation of a module build. The merge (BMMerge) and the text
// pass (BMmktx) write plain indexes: lists of 24- or 32-bit offsets and a
// plain word list. These routines turn them into the compact forms the
// engine reads (modules/CompiledModuleFormat.h): block indexes of 32 items
// with 8-, 12- or 16-bit lengths, the word list with shared prefixes, and
// the joined word index XrefNdx.Dat. OptXrefIndex runs after the merge and
// the hot tokens, before the text pass (which looks words up in the new
// index); OptTextIndex after the text pass.
//
// Every routine works on whole files in memory (the largest, TextNdx.Dat,
// is 124 KB for a Bible) and replaces its outputs only when it succeeded,
// so a failure leaves the plain forms in place. Files are in the run
// context's destination folder; problems go to its log. GUI thread only.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// Length widths of a compact index, by block size.
constexpr int kOptWidth8 = 35;
constexpr int kOptWidth12 = 51;
constexpr int kOptWidth16 = 67;

// The compact index of the items between consecutive offsets (k offsets
// describe k - 1 items): a header block, then one data block per 32 items
// and one more (all lengths 0) after the last; `blockSize` chooses the
// width. nullopt when a length does not fit the width or offsets go down;
// `spread` is the largest length met so far.
std::optional<QByteArray> CompactIndex(const std::vector<uint32_t>& offsets, int blockSize, uint32_t& spread);

// The same for a file of 24-bit offsets, written to `output`; the three
// widths: 8, 12 and 16 bits. Each fails quietly when a length does not fit;
// the 16-bit one then deletes input and output and logs "Opt 16 - Index >
// 64K ". An input that cannot be read or an output that cannot be written
// is logged and fails.
[[nodiscard]] bool OptIndex08(const QString& input, const QString& output);
[[nodiscard]] bool OptIndex12(const QString& input, const QString& output);
[[nodiscard]] bool OptIndex16(const QString& input, const QString& output);
// Mode 1 tries 8, 12 and 16 bits, mode 0 12 and 16; the first that fits wins.
[[nodiscard]] bool OptIndex(int mode, const QString& input, const QString& output);

// TextNdx.Dat to its compact form. A verse of 65536 bytes or more, or a
// text of 16 MB or more, keeps the plain form ("TextNdx.Dat:a - Not
// Optimized"). False when the plain form stays.
[[nodiscard]] bool OptTextIndex();

// XrefNdx.Dat, Tokens.Dat and XrefNdxs.Dat to their final forms: the
// records of the plain word index taken apart (OptSplit), the verse list
// and character offsets made compact, the word list prefix-coded by blocks
// (OptTokens) and joined with the verse list index (OptJoin). False, with
// the plain forms left in place, when a step fails.
[[nodiscard]] bool OptXrefIndex();

// The word list of one block, prefix-coded: for each entry the control
// byte 32 x kept + added (kept: characters shared with the entry before it
// in the block, at most 7) and the new characters, UTF-16 or one byte each.
// Exposed for tests.
struct TCodedWordBlock {
  QByteArray controls;  // one per entry
  QByteArray characters;
};
TCodedWordBlock CodeWordBlock(const std::vector<QString>& words, bool unicode);
