#pragma once
// The merge: the second step of a module build after the tokenizer. The 32
// sorted sort buckets (BMTokens) are read side by side in one ascending
// sequence; every distinct key (kind and token) becomes one entry of the
// word list, its characters go to Tokens.Dat, the verses it occurs in to
// Xref.Dat as a coded verse list, and a 7-byte record to XrefNdx.Dat. Strong's
// numbers get their verse lists too, indexed by number in XrefNdxs.Dat. These
// are the plain forms that the index optimisation (BMOptNdx) makes final.
//
// Plain XrefNdx.Dat record: the 24-bit start of the entry's verse list in
// Xref.Dat, the token length as a signed byte (negated for a word that did
// not always begin with a capital; 0 in the closing record), the 24-bit
// byte offset of its characters in the plain Tokens.Dat (UTF-16). Plain
// XrefNdxs.Dat: one 24-bit Xref.Dat offset per Strong's number from 1,
// where its list begins (the next number's start when it does not occur).
//
// The merge also collects the hot-token candidates (BuildTarget) and, from
// the number of entries, chooses the module's token width in the header
// being built. It reads the run context (SystemTools: folders, log) and
// the module being compiled (BuildTarget). GUI thread only.

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <vector>

// One slot of the merge: slot 0 the current record, slots 1..32 the head
// record of each bucket.
struct TSortData {
  int32_t index = -1;     // records read from the bucket so far - 1
  QStringView record;     // the whole sort record (ReadSortTokenView); "\004" once the bucket is exhausted
  int32_t keyLength = 0;  // the key (kind and token) is the record's first keyLength units
  uint8_t kind = 0;       // 1 affix, 2 word, 3 Strong's number, 4 exhausted
  int32_t verse = 0;
  uint8_t flags = 0;  // the record's flag character less 16
  int bucket = 0;     // slot 0: the bucket the record came from

  QStringView Key() const { return record.left(keyLength); }
  QStringView Token() const { return record.mid(1, std::max(keyLength - 1, 0)); }
};
constexpr uint8_t kMergeExhausted = 4;

// The whole merge; True when every record went through and the module has
// more than 253 entries.
[[nodiscard]] bool Merge();

// Reads the bucket's next record into the slot; False (and the end marker)
// when the bucket is exhausted.
bool LoadNextRecord(int bucket, TSortData& slot);

// The verse list in the coded form of Xref.Dat for a module of
// `totalVerses` verses: the first verse and every step that is not 1..127
// as an absolute entry (two bytes below 32768 verses, else three), other
// steps as one byte. The list is ascending.
QByteArray CompressList(const std::vector<int32_t>& verses, int32_t totalVerses);

// The hot-token candidate line of a token: six hexadecimal digits of
// 1,048,576 - count, the token, blanks up to 16 characters, the 16th being
// "*" when every occurrence began with a capital letter. Tokens of 1 to 9
// characters only; others give an empty line.
QString HotTokenCandidate(const QString& token, int32_t count, bool allCapitalised);
// Adds the candidate line of the token to the build's list.
void WriteHotToken(const QString& token, int32_t count, bool allCapitalised);

// The stop-word limit: a word found in more verses keeps no verse list.
int32_t StopWordLimit(int32_t totalVerses);
