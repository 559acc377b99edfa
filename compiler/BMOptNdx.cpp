/*
 * Turns the plain indexes left by the merge into compact ones: blocks that hold one full start
 * offset followed by short lengths. CompactIndex codes a list of offsets in memory at one width.
 * The OptIndex functions apply it to a given pair of files, while OptTextIndex and OptXrefIndex
 * try the widths in memory and write the result over the plain file. OptXrefIndex also
 * prefix-codes the token characters and interleaves two block series into one word index, so both
 * series must have the same number of blocks. Both expect their inputs in plain form and
 * SystemTools to be set up.
 */
#include "compiler/BMOptNdx.h"

#include "compiler/BMBldMod.h"
#include "compiler/SystemTools.h"
#include "core/IoLib.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "core/WinSys.h"
#include "modules/CompiledModuleFormat.h"
#include "modules/VersionFormat.h"
#include "platform/PathResolver.h"

namespace {

namespace CMF = CompiledModuleFormat;
namespace VF = VersionFormat;

// Three bytes of verse list offset, one signed length byte and three bytes of token offset, read
// in that order by OptXrefIndex.
constexpr int kPlainWordRecord = 7;
constexpr uint32_t kMaxTextOffset = 16777216;  // 24 bits
// One more than the largest verse length accepted: a step of 65535 between two offsets passes,
// 65536 does not.
constexpr uint32_t kMaxVerseBytes = 65536;

QString WidthName(int blockSize) {
  return blockSize == CMF::kBlockSize8    ? QStringLiteral("08")
         : blockSize == CMF::kBlockSize12 ? QStringLiteral("12")
                                          : QStringLiteral("16");
}

uint32_t LengthLimit(int blockSize) {
  return blockSize == CMF::kBlockSize8    ? CMF::kMaxLength8
         : blockSize == CMF::kBlockSize12 ? CMF::kMaxLength12
                                          : CMF::kMaxLength16;
}

std::optional<QByteArray> ReadWhole(const QString& path) {
  QFile file(Platform::ResolvePath(path));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.readAll();
}

// Writes a whole file through the checked file layer (the old file is
// replaced only once the new one is complete).
bool WriteWhole(const QString& path, const QByteArray& bytes) {
  TFileRec* file = nullptr;
  if (!VBOpen(path, kOpenCreate, file)) return false;
  // An empty array skips PutRec and still produces an empty file. The result is held back until
  // after the close, so the file is closed after a failed write too.
  const bool written = bytes.isEmpty() || PutRec(bytes.constData(), static_cast<int32_t>(bytes.size()), file);
  try {
    // Closing can throw, and that counts as a failed write even when PutRec succeeded.
    VBClose(file);
  } catch (const SystemError&) {
    return false;
  }
  return written;
}

std::vector<uint32_t> Offsets(const QByteArray& bytes, int width) {
  std::vector<uint32_t> offsets;
  offsets.reserve(static_cast<size_t>(bytes.size() / width));
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData());
  // A tail shorter than one record is ignored: 10 bytes at width 3 give three offsets and the last
  // byte is dropped.
  for (qsizetype at = 0; at + width <= bytes.size(); at += width)
    offsets.push_back(CMF::GetLE(p + at, width));
  return offsets;
}

void LogCount(int blockSize, size_t offsets, uint32_t spread, const QString& input) {
  ToolsLog(QStringLiteral("Opt ") + WidthName(blockSize) + QStringLiteral(" - Count - ") +
               QString::number(offsets) + QStringLiteral(", Spread - ") + QString::number(spread) +
               QStringLiteral(" File ") + input,
           0);
}

// One member of the compact-index family on a file of 24-bit offsets.
bool OptIndexWidth(int blockSize, const QString& input, const QString& output) {
  const QString name = WidthName(blockSize);
  const std::optional<QByteArray> bytes = ReadWhole(input);
  if (!bytes) {
    ToolsLog(QStringLiteral("Opt ") + name + QStringLiteral(" - Unable to open input file - ") + input, 3);
    return false;
  }
  const std::vector<uint32_t> offsets = Offsets(*bytes, 3);
  uint32_t spread = 0;
  const std::optional<QByteArray> index = CompactIndex(offsets, blockSize, spread);
  if (!index) {
    // A failure at 8 or 12 bits is silent and leaves the input alone, because the caller may go on
    // to a wider form. After 16 bits there is no wider form, so both files are deleted and the
    // failure is logged.
    if (blockSize != CMF::kBlockSize16) return false;
    (void)FileDelete(input);
    (void)FileDelete(output);
    ToolsLog(QStringLiteral("Opt 16 - Index > 64K ") + output + QStringLiteral(" No. ") +
                 QString::number(offsets.size()),
             0);
    return false;
  }
  if (!WriteWhole(output, *index)) {
    ToolsLog(QStringLiteral("Opt ") + name + QStringLiteral(" - Disk Full - 1 ") + output, 3);
    return false;
  }
  LogCount(blockSize, offsets.size(), spread, input);
  return true;
}

// The first width of the mode that fits the offsets, in memory; the width
// taken is logged as the file routines log it.
std::optional<QByteArray> CompactIndexOfMode(int mode, const std::vector<uint32_t>& offsets,
                                             const QString& input) {
  // Narrowest first, so the first success is the tightest coding that holds every length. Mode 0
  // starts at 12 bits.
  for (const int blockSize : {CMF::kBlockSize8, CMF::kBlockSize12, CMF::kBlockSize16}) {
    if (mode == 0 && blockSize == CMF::kBlockSize8) continue;
    // Fresh for each width, since a failed attempt may already have raised it.
    uint32_t spread = 0;
    if (auto index = CompactIndex(offsets, blockSize, spread)) {
      LogCount(blockSize, offsets.size(), spread, input);
      return index;
    }
  }
  return std::nullopt;
}

// The number of leading characters two words share, at most `limit`.
int SharedPrefix(const QString& a, const QString& b, int limit) {
  // The limit keeps the count within what a control byte can record. The comparison is by exact
  // character, so "Lord" and "lord" share nothing.
  const int most = static_cast<int>(std::min<qsizetype>({a.size(), b.size(), limit}));
  int shared = 0;
  while (shared < most && a[shared] == b[shared]) ++shared;
  return shared;
}

}  // namespace

// Returns nothing when an offset or length does not fit the width or the offsets descend. N
// offsets describe N-1 items, the last offset serving only as the end of the last item. The
// function only ever raises spread, so the caller sets it to 0 first.
std::optional<QByteArray> CompactIndex(const std::vector<uint32_t>& offsets, int blockSize,
                                       uint32_t& spread) {
  const uint32_t limit = LengthLimit(blockSize);
  const size_t items = offsets.empty() ? 0 : offsets.size() - 1;
  // There is always at least one block, and an item count that exactly fills its blocks gets an
  // empty one after them, whose start is the final offset. OptXrefIndex relies on this count when
  // it joins the word parts.
  const size_t blocks = items / CMF::kItemsPerBlock + 1;
  QByteArray index(static_cast<qsizetype>((blocks + 1) * static_cast<size_t>(blockSize)), '\0');
  auto* p = reinterpret_cast<uint8_t*>(index.data());
  p[CMF::kHeaderMarkerByte] = CMF::kCompactIndexMarker;
  p[CMF::kHeaderBlockSizeByte] = static_cast<uint8_t>(blockSize);
  const uint32_t last = offsets.empty() ? 0 : offsets.back();
  for (size_t block = 0; block < blocks; ++block) {
    // The header takes up a whole block, so data block 0 begins one block size into the array.
    uint8_t* data = p + (block + 1) * static_cast<size_t>(blockSize);
    const size_t first = block * CMF::kItemsPerBlock;
    const uint32_t base = first < offsets.size() ? offsets[first] : last;
    if (base > CMF::kMaxBlockStart) return std::nullopt;
    CMF::PutLE(data + CMF::kBlockStart, base, 3);
    uint8_t* lengths = data + CMF::kBlockLengths;
    for (int j = 0; j < CMF::kItemsPerBlock && first + j < items; ++j) {
      const uint32_t from = offsets[first + j];
      const uint32_t to = offsets[first + j + 1];
      // Tested before the subtraction, which is unsigned and would turn a backward step into a
      // huge length.
      if (to < from) return std::nullopt;
      const uint32_t length = to - from;
      spread = std::max(spread, length);
      if (length > limit) return std::nullopt;
      if (blockSize == CMF::kBlockSize8) {
        lengths[j] = static_cast<uint8_t>(length);
      } else if (blockSize == CMF::kBlockSize16) {
        CMF::PutLE(lengths + 2 * j, length, 2);
      } else {
        // Two 12-bit lengths share three bytes: items 4 and 5 both use the bytes from lengths + 6,
        // item 4 as the first half and item 5 as the second. Each write reads the other half back
        // and passes it along so that it survives; the zero fill makes a half not yet written read
        // as 0.
        uint8_t* pair = lengths + 3 * (j / 2);
        if (j % 2 == 0) {
          CMF::PutLengthPair12(pair, length, CMF::SecondLength12(pair));
        } else {
          CMF::PutLengthPair12(pair, CMF::FirstLength12(pair), length);
        }
      }
    }
  }
  return index;
}

bool OptIndex08(const QString& input, const QString& output) {
  return OptIndexWidth(CMF::kBlockSize8, input, output);
}
bool OptIndex12(const QString& input, const QString& output) {
  return OptIndexWidth(CMF::kBlockSize12, input, output);
}
bool OptIndex16(const QString& input, const QString& output) {
  return OptIndexWidth(CMF::kBlockSize16, input, output);
}

// Each width reads the input again, which works because a failed 8 or 12-bit attempt does not
// remove it. When the 16-bit form does not fit either, the input is gone.
bool OptIndex(int mode, const QString& input, const QString& output) {
  if (mode == 1 && OptIndex08(input, output)) return true;
  return OptIndex12(input, output) || OptIndex16(input, output);
}

bool OptTextIndex() {
  const QString folder = SystemTools->DestinationFolder;
  const QString path = folder + QLatin1String(CMF::kTextIndexFile);
  ToolsStatus(QStringLiteral("OptTextIndex Starting"));
  if (!File_Exists(path)) return false;
  const std::optional<QByteArray> bytes = ReadWhole(path);
  if (!bytes) {
    ToolsLog(QStringLiteral("TextNdx.Dat - File Note Found"), 3);
    return false;
  }
  const std::vector<uint32_t> offsets = Offsets(*bytes, CMF::kPlainIndexRecord);
  bool convertible = true;
  // The checks run over the plain offsets first: each must fit the 24-bit block start, none may go
  // backwards, and no verse may reach 65536 bytes, the point where even a 16-bit length fails. The
  // loop stops at the first offender.
  for (size_t i = 0; i < offsets.size() && convertible; ++i) {
    if (offsets[i] >= kMaxTextOffset) {
      ToolsLog(QStringLiteral("TextNdx.Dat - Entry > 16 megs"), 3);
      convertible = false;
    } else if (i > 0 && (offsets[i] < offsets[i - 1] || offsets[i] - offsets[i - 1] >= kMaxVerseBytes)) {
      convertible = false;
    }
  }
  if (!convertible) {
    ToolsLog(QStringLiteral("TextNdx.Dat:a - Not Optimized"), 3);
    return false;
  }
  // The whole index is built in memory before the write, because input and output are the same
  // path.
  const std::optional<QByteArray> index = CompactIndexOfMode(1, offsets, QStringLiteral("textndx.big"));
  if (!index || !WriteWhole(path, *index)) {
    ToolsLog(QStringLiteral("TextNdx.Dat:b - Not Optimized"), 3);
    return false;
  }
  ToolsStatus(QStringLiteral("OptTextIndex Ending"));
  return true;
}

// The first word of a block has no predecessor and is stored whole, so a block can be decoded
// without the one before it. Each later word keeps the characters it shares with its predecessor
// and stores only the rest: "lore" then "lord" keeps 3 and adds "d", if the kept limit allows 3.
TCodedWordBlock CodeWordBlock(const std::vector<QString>& words, bool unicode) {
  TCodedWordBlock block;
  const QString* previous = nullptr;
  for (const QString& word : words) {
    const int kept = previous ? SharedPrefix(*previous, word, CMF::kMaxKeptCharacters) : 0;
    const int added = static_cast<int>(word.size()) - kept;
    block.controls.append(static_cast<char>(CMF::ControlByte(kept, added)));
    for (qsizetype i = kept; i < word.size(); ++i) {
      const char16_t c = word[i].unicode();
      // Low byte first: U+05D0 becomes D0 05 in a Unicode module. Otherwise only the low byte is
      // stored, so U+00E9 becomes the single byte E9.
      block.characters.append(static_cast<char>(c & 0xFF));
      if (unicode) block.characters.append(static_cast<char>(c >> 8));
    }
    previous = &word;
  }
  return block;
}

// Everything is read, coded and checked in memory, and the three files are written only at the
// end, so a failure before the first write leaves the plain files as they were.
bool OptXrefIndex() {
  TSystemTools& tools = *SystemTools;
  const QString folder = tools.DestinationFolder;
  const TDBControl& header = BuildTarget().header;
  ToolsStatus(QStringLiteral("OptXrefIndex Starting"));
  const auto fail = [](const QString& text) {
    ToolsLog(text, 3);
    return false;
  };

  // OptSplit: the plain records taken apart.
  const std::optional<QByteArray> plainIndex = ReadWhole(folder + QLatin1String(CMF::kWordIndexFile));
  if (!plainIndex) return fail(QStringLiteral("Unable to Open file XrefNdx.Dat"));
  // The closing record counts here: 21 bytes are three records, which means two entries and the
  // end.
  const qsizetype records = plainIndex->size() / kPlainWordRecord;
  if (records < 1) return fail(QStringLiteral("Xref.Dat (ixa.dat) - Not Optimized"));
  std::vector<uint32_t> xrefOffsets;   // "ixa"
  std::vector<int8_t> caseLengths;     // "ixb"
  std::vector<uint32_t> tokenOffsets;  // "ixc"
  const auto* rec = reinterpret_cast<const uint8_t*>(plainIndex->constData());
  for (qsizetype r = 0; r < records; ++r, rec += kPlainWordRecord) {
    xrefOffsets.push_back(CMF::GetLE(rec, 3));
    // The cast brings back the sign: the byte FB reads as -5, a five-character word that did not
    // always begin with a capital.
    caseLengths.push_back(static_cast<int8_t>(rec[3]));
    tokenOffsets.push_back(CMF::GetLE(rec + 4, 3));
  }

  // A module without this file goes on with no Strong's index, but a file that is present and
  // cannot be read or coded stops the step.
  std::optional<QByteArray> strongsIndex;
  const QString strongsPath = folder + QLatin1String(CMF::kStrongsIndexFile);
  if (File_Exists(strongsPath)) {
    const std::optional<QByteArray> plain = ReadWhole(strongsPath);
    if (plain) strongsIndex = CompactIndexOfMode(1, Offsets(*plain, 3), strongsPath);
    if (!strongsIndex) return fail(QStringLiteral("XrefNdxs.Dat - Not Optimized"));
  }
  const std::optional<QByteArray> xrefPart = CompactIndexOfMode(0, xrefOffsets, QStringLiteral("ixa.dat"));
  if (!xrefPart) return fail(QStringLiteral("Xref.Dat (ixa.dat) - Not Optimized"));
  // The width chosen is not returned separately, so it is read back from the index header. The
  // cast keeps a size above 127 from turning negative where char is signed.
  const int xrefBlock = static_cast<uint8_t>((*xrefPart)[CMF::kHeaderBlockSizeByte]);
  if (xrefBlock <= 50)
    return fail(QStringLiteral("OPTJOIN - Index Cross Reference List too Small ") +
                QString::number(xrefBlock));

  // OptTokens: the characters of each entry from the plain Tokens.Dat,
  // prefix-coded block by block.
  ToolsLog(QStringLiteral("Optimizing Tokens"), 0);
  const std::optional<QByteArray> plainTokens = ReadWhole(folder + QLatin1String(CMF::kTokensFile));
  if (!plainTokens) return fail(QStringLiteral("OptTok Unable to Open file Tokens.Dat"));
  const bool unicode = header.GetUnicodeTokens();
  const bool caseSensitive = header.StdByte(VF::kCaseSensitive) != 0;
  const qsizetype entries = records - 1;  // the last record only closes the list
  QByteArray tokens;
  QByteArray wordParts;
  int32_t largestBlock = 0;
  bool sequenceReported = false;
  QString previousEntry;
  // The test for first == 0 gives an empty word list one block, matching the minimum of one that
  // CompactIndex produces.
  for (qsizetype first = 0; first < entries || first == 0; first += CMF::kItemsPerBlock) {
    std::vector<QString> words;
    for (qsizetype i = first; i < std::min<qsizetype>(first + CMF::kItemsPerBlock, entries); ++i) {
      const int64_t from = tokenOffsets[static_cast<size_t>(i)];
      // An entry ends where the next one starts, and the closing record supplies the end of the
      // last. Signed 64-bit arithmetic lets a backward step show as a negative length, which the
      // next test rejects together with odd byte counts, since the characters are UTF-16.
      const int64_t length = int64_t{tokenOffsets[static_cast<size_t>(i) + 1]} - from;
      if (length <= 0 || length % 2 != 0 || length / 2 > CMF::kMaxTokenLength ||
          from + length > plainTokens->size())
        return fail(QStringLiteral("OptTok End of File Reading Tokens.Dat"));
      QString word = RawStringToUnicode(QByteArrayView(plainTokens->constData() + from, length));
      if (i > 0 && StringCompare(word, previousEntry) < 0) {
        if (sequenceReported)
          ToolsLog(QStringLiteral("OptTok - Sequence Error at ") + QString::number(i) + QLatin1Char(' ') +
                       previousEntry,
                   3);
        sequenceReported = true;
      }
      // Saved before the first letter may be lowered, so the order check compares words as the
      // plain file spells them. Unlike the prefix coding, the check carries on across block
      // borders.
      previousEntry = word;
      // With a length byte of -4, "Lord" is stored as "lord" unless the module is case sensitive.
      // This has to precede the coding, because shared prefixes are counted on the stored
      // spelling. The length test above ensures there is a first character.
      if (!caseSensitive && caseLengths[static_cast<size_t>(i)] < 0) word[0] = ToLower(word[0]);
      words.push_back(std::move(word));
    }
    const TCodedWordBlock block = CodeWordBlock(words, unicode);
    QByteArray part(CMF::kWordPartSize, '\0');
    // The start is the size of tokens before this block's characters are appended, so the append
    // must stay below this line.
    CMF::PutLE(reinterpret_cast<uint8_t*>(part.data()) + CMF::kBlockStart,
               static_cast<uint32_t>(tokens.size()), 3);
    // Overwrites as many bytes as it inserts, so the part keeps its fixed size and a short last
    // block leaves its unused control bytes at zero.
    part.replace(CMF::kWordControlBytes, block.controls.size(), block.controls);
    wordParts.append(part);
    tokens.append(block.characters);
    largestBlock = std::max(largestBlock, static_cast<int32_t>(block.characters.size()));
    if (tokens.size() > CMF::kMaxBlockStart)
      return fail(QStringLiteral("OptTok Out of Disk Space writing tokens.opt"));
  }
  // The block after a full last block is empty, as in every compact index.
  if (entries > 0 && entries % CMF::kItemsPerBlock == 0) {
    // Its start is the total size of the coded characters, which also marks the end of the full
    // block before it. Without it there would be one word block fewer than verse list blocks, and
    // the join would fail.
    QByteArray part(CMF::kWordPartSize, '\0');
    CMF::PutLE(reinterpret_cast<uint8_t*>(part.data()), static_cast<uint32_t>(tokens.size()), 3);
    wordParts.append(part);
  }
  // Half the largest block in bytes, rounded up: 301 bytes give 151, which stands for a work area
  // of 302. The limit is tested on the doubled figure.
  const int32_t halfWork = (largestBlock + 1) / 2;
  if (2 * halfWork > CMF::kMaxTokenWork) return fail(QStringLiteral("Tokens.Dat - Not Optimized"));
  ToolsLog(QStringLiteral("Optimizing Tokens - Finished"), 0);

  // OptJoin: header block, then each word part followed by its verse list block.
  const qsizetype xrefBlocks = xrefPart->size() / xrefBlock - 1;
  // The verse list index loses one block to its header in the count above, while wordParts holds
  // no header yet.
  const qsizetype wordBlocks = wordParts.size() / CMF::kWordPartSize;
  if (xrefBlocks != wordBlocks) return fail(QStringLiteral("Premature EndofFile on ixa.opt"));
  QByteArray joined;
  joined.reserve((wordBlocks + 1) * (CMF::kWordPartSize + xrefBlock));
  QByteArray head(CMF::kWordPartSize, '\0');
  auto* h = reinterpret_cast<uint8_t*>(head.data());
  h[CMF::kHeaderMarkerByte] = CMF::kWordIndexMarker;
  h[CMF::kWordIndexPartSizeByte] = CMF::kWordPartSize;
  h[CMF::kWordIndexXrefSizeByte] = static_cast<uint8_t>(xrefBlock);
  CMF::PutLE(h + CMF::kWordIndexHalfTokenWork, static_cast<uint32_t>(halfWork), 4);
  CMF::PutLE(h + CMF::kWordIndexEntryCount, static_cast<uint32_t>(entries), 4);
  joined.append(head);
  // The verse list header follows the word header, so row 0 is as wide as every data row and block
  // b begins at (b + 1) times the combined width.
  joined.append(xrefPart->constData(), xrefBlock);
  for (qsizetype b = 0; b < wordBlocks; ++b) {
    joined.append(wordParts.constData() + b * CMF::kWordPartSize, CMF::kWordPartSize);
    // The b + 1 steps over the header block copied above, pairing word block b with the verse
    // lists of the same entries.
    joined.append(xrefPart->constData() + (b + 1) * xrefBlock, xrefBlock);
  }

  if (strongsIndex && !WriteWhole(strongsPath, *strongsIndex))
    return fail(QStringLiteral("XrefNdxs.Dat - Not Optimized"));
  if (!WriteWhole(folder + QLatin1String(CMF::kWordIndexFile), joined))
    return fail(QStringLiteral("Disk File Writing File xrefndx.new"));
  if (!WriteWhole(folder + QLatin1String(CMF::kTokensFile), tokens))
    return fail(QStringLiteral("OptTok Out of Disk Space writing tokens.opt"));
  ToolsStatus(QStringLiteral("OptXrefIndex Ending"));
  return true;
}
