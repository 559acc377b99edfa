/*
 * Merges the sorted buckets of token records into one ascending stream and writes from it the word
 * list, the verse lists and the indexes to both. TMergeSlots delivers the smallest record into
 * slot 0; Merge gathers the records of one key into a verse list and a count, and TMergeWriter
 * appends the result to buffers in memory that Save writes out at the end. Words must come before
 * Strong's numbers, because the closing word record is set at the change from one to the other.
 * The number of keys finally decides the token form recorded in the header.
 */
#include "compiler/BMMerge.h"

#include "compiler/BMBldMod.h"
#include "compiler/BMToken.h"
#include "compiler/BMTokens.h"
#include "compiler/SystemTools.h"
#include "core/IoLib.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"
#include "modules/AsmRtns.h"
#include "modules/CompiledModuleFormat.h"
#include "modules/VersionFormat.h"

namespace {

namespace CMF = CompiledModuleFormat;
namespace VF = VersionFormat;

constexpr int32_t kCandidateBase = 1048576;
// Six hexadecimal digits and ten characters of token text, the last of which is kept for the
// capital mark; hence the limit of nine characters on a token.
constexpr int kCandidateWidth = 16;
constexpr int kMaxCandidateToken = 9;
constexpr int32_t kStatusEvery = 25000;
constexpr int32_t kMinimumKeys = 253;
constexpr int kPlainRecord = 7;
// Word counts at which the token form changes.
constexpr int32_t kMaxTwoByteWords = 32510;
constexpr int32_t kMaxStrongsTwoByteWords = 23511;
// Word tokens start at 257, so 56279 words end at token 56535, just below the Strong's base 56536.
constexpr int32_t kMaxStrongsSixteenBitWords = 56279;
constexpr int32_t kSixteenBitStrongsBase = 56536;
// The Strong's number whose empty list closes XrefNdxs.Dat: one past the
// highest valid number, so that every number has a stretch of its own.
constexpr int32_t kClosingStrongsNumber = CMF::kStrongsIndexItems + 1;

const QString kEndRecord = QString(QChar(kMergeExhausted));

void PutOffset(QByteArray& out, uint32_t value) {
  // Offsets are stored in three bytes, low byte first, which is why WriteXrefIndex must watch the
  // size of the buffers they point into.
  uint8_t bytes[3];
  CMF::PutLE(bytes, value, 3);
  out.append(reinterpret_cast<const char*>(bytes), 3);
}

// Parses a sort record: kind, token, character 0, five verse digits, flags.
void ParseRecord(TSortData& slot) {
  const QStringView r = slot.record;
  const qsizetype zero = r.indexOf(QChar(0));
  if (r.isEmpty() || zero < 1) {
    // A record that is empty, or has no character 0 after its kind, gets kind 0 and its whole
    // length as key.
    slot.kind = 0;
    slot.keyLength = static_cast<int32_t>(r.size());
    slot.verse = 0;
    slot.flags = 0;
    return;
  }
  slot.kind = static_cast<uint8_t>(r[0].unicode());
  // The key is the kind and the token together: kind, "abc", character 0, "00012" gives key length
  // 4 and verse 12.
  slot.keyLength = static_cast<int32_t>(zero);
  int32_t verse = 0;
  qsizetype at = zero + 1;
  for (; at < r.size() && at <= zero + 5 && r[at].isDigit(); ++at)
    verse = 10 * verse + (r[at].unicode() - u'0');
  slot.verse = verse;
  slot.flags = static_cast<uint8_t>(r.back().unicode() - kRecordFlags);
}

// The merge's slots and the order of the bucket heads: a heap of bucket
// numbers, smallest record first, the lower bucket first on ties, so that
// the next record is found in a few comparisons rather than 32.
class TMergeSlots {
 public:
  // Slot 0 is the record being handled; slots 1 and up hold the next unread record of the bucket
  // with that number.
  std::array<TSortData, kSortBuckets + 1> slots;

  void Start() {
    heap_.clear();
    for (int bucket = 1; bucket <= kSortBuckets; ++bucket) {
      slots[bucket] = TSortData{};
      if (LoadNextRecord(bucket, slots[bucket])) Push(bucket);
    }
  }

  // Copies the smallest head into slot 0 and loads its bucket's next
  // record; slot 0 becomes the end marker when every bucket is exhausted.
  void GetNextRecord() {
    if (heap_.empty()) {
      slots[0] = TSortData{};
      slots[0].record = kEndRecord;
      slots[0].kind = kMergeExhausted;
      slots[0].keyLength = 1;
      return;
    }
    const int bucket = heap_.front();
    // The heap compares through the slots, so the bucket must leave the heap before its slot is
    // loaded with the next record.
    std::pop_heap(heap_.begin(), heap_.end(), Later{this});
    heap_.pop_back();
    slots[0] = slots[bucket];
    slots[0].bucket = bucket;
    if (LoadNextRecord(bucket, slots[bucket])) Push(bucket);
  }

 private:
  struct Later {
    const TMergeSlots* self;
    bool operator()(int a, int b) const {
      const int compared = StringCompare(self->slots[a].record, self->slots[b].record);
      // Reversed on purpose: the standard heap keeps its largest element in front, and "later" as
      // "less" brings the smallest record there.
      return compared != 0 ? compared > 0 : a > b;
    }
  };
  void Push(int bucket) {
    // The bucket's slot must already hold its new record, since push_heap compares it at once.
    heap_.push_back(bucket);
    std::push_heap(heap_.begin(), heap_.end(), Later{this});
  }
  std::vector<int> heap_;
};

// The four files and the running positions of the merge.
class TMergeWriter {
 public:
  explicit TMergeWriter(const QString& folder, int32_t totalVerses) : folder_(folder), total_(totalVerses) {}

  QByteArray tokens, xref, index, strongsIndex;
  // The last Strong's number that has an entry in strongsIndex.
  int32_t strongsCounter = 0;
  bool terminated = false;
  bool unicode = false;
  QString failure;  // the first message that ends the merge

  // One entry: an affix (kind 1), a word (2), the closing word record (no
  // token) or a Strong's number (3, `number`).
  void WriteXrefIndex(const QString& token, const std::vector<int32_t>& verses, bool allCapitalised,
                      uint8_t kind, int32_t count, int32_t number) {
    for (const QChar ch : token) {
      if (ch.unicode() > 127) unicode = true;
    }
    // Taken before the list is appended, so it points to the list's first byte.
    const uint32_t xrefStart = static_cast<uint32_t>(xref.size());
    QByteArray list;
    // Affixes get an empty list; their records still carry an offset.
    if (kind != 1) list = CompressList(verses, total_);
    if (list.size() > CMF::kMaxListBytes) {
      // Only a module of 32768 verses or more can come here; the first part
      // of the list is kept.
      qsizetype keep = 0;
      for (qsizetype at = 0; at < list.size();) {
        // The list may only be cut between entries. The coded bit in an entry's first byte tells
        // an absolute entry of several bytes from a one-byte step.
        const qsizetype step =
            (static_cast<uint8_t>(list[at]) & CMF::kCodedTokenBit) ? CMF::AbsoluteEntryBytes(total_) : 1;
        if (at + step > CMF::kMaxListBytes) break;
        at += step;
        keep = at;
      }
      list.truncate(keep);
      ToolsLog(QStringLiteral("Merge - Verse list cut to ") + QString::number(keep) +
                   QStringLiteral(" bytes: \"") + token + QLatin1Char('"'),
               2);
    }
    if (kind == 3) {
      xref.append(list);
      // Numbers that do not occur get the same start as the next one that does. With the counter
      // at 3 and number 6, entries 4, 5 and 6 all point here, so 4 and 5 have empty stretches and
      // the list belongs to 6.
      while (strongsCounter < number) {
        ++strongsCounter;
        PutOffset(strongsIndex, xrefStart);
      }
    } else {
      const int32_t length = static_cast<int32_t>(token.size());
      // A record is seven bytes: list start, signed length, token start. The length of the verse
      // list is not stored; its end shows only in the start of the following record.
      PutOffset(index, xrefStart);
      // The sign carries the capitals: "and" is stored as -3, a word always capitalised such as
      // "Moses" as 5. Affixes keep a positive length in either case.
      index.append(static_cast<char>(kind == 2 && !allCapitalised ? -length : length));
      PutOffset(index, static_cast<uint32_t>(tokens.size()));
      // Characters are stored as two bytes, low byte first, so token offsets count bytes while the
      // length counts characters.
      for (const QChar ch : token) {
        tokens.append(static_cast<char>(ch.unicode() & 0xFF));
        tokens.append(static_cast<char>(ch.unicode() >> 8));
      }
      xref.append(list);
      if (!token.isEmpty()) WriteHotToken(token, count, allCapitalised);
    }
    // Beyond this size the next offsets would no longer fit. The first message is kept, and Merge
    // leaves its loop when it sees one.
    if (xref.size() > CMF::kMaxBlockStart || tokens.size() > CMF::kMaxBlockStart) {
      if (failure.isEmpty())
        failure = QStringLiteral(
            "Merge - Word list or verse lists larger than 16 MB; the module cannot be indexed");
    }
  }

  void Terminate() {
    // Called before the first Strong's number and again at the end of the merge; only the first
    // call writes. The closing record has to be written before Strong's lists enter xref, or the
    // last word's list would seem to run on into them.
    if (terminated) return;
    terminated = true;
    WriteXrefIndex(QString(), {}, false, 2, 0, 0);
  }

  [[nodiscard]] bool Save(bool strongs) const {
    const auto save = [&](const char* name, const QByteArray& bytes) {
      TFileRec* file = nullptr;
      const QString path = folder_ + QLatin1String(name);
      if (!VBOpen(path, kOpenCreate, file)) {
        ToolsLog(QStringLiteral("Unable to Open ") + path + QStringLiteral(" (") +
                     IOResultMessage(LastIOResult) + QLatin1Char(')'),
                 3);
        return false;
      }
      const bool written =
          bytes.isEmpty() || PutRec(bytes.constData(), static_cast<int32_t>(bytes.size()), file);
      if (!written) ToolsLog(QStringLiteral("Out of Disk Space"), 3);
      VBClose(file);
      return written;
    };
    bool ok =
        save(CMF::kTokensFile, tokens) && save(CMF::kXrefFile, xref) && save(CMF::kWordIndexFile, index);
    // An empty Strong's index is not kept.
    (void)FileDelete(folder_ + QLatin1String(CMF::kStrongsIndexFile));
    if (ok && strongs && !strongsIndex.isEmpty()) ok = save(CMF::kStrongsIndexFile, strongsIndex);
    return ok;
  }

 private:
  QString folder_;
  int32_t total_;
};

// Sets the token form of the header from the number of entries; False when
// the module's first Strong's token would collide with its word tokens.
bool ChooseTokenWidth(TDBControl& header, int32_t keys, int32_t strongsKeys) {
  const bool strongs = header.StdByte(VF::kStrongsFlag) != 0;
  if (strongs) {
    const int32_t words = keys - strongsKeys;
    if (words > kMaxStrongsSixteenBitWords) {
      // Rounds to a multiple of 256 at least 768 above the key count: 60000 keys give 60928. The
      // last word token, at most keys + 256, stays below it.
      header.SetStdInt(VF::kStrongsBase, (keys + 1023) / 256 * 256);
      header.SetStdByte(VF::kLargeDataBase, 1);
      header.SetStdByte(VF::kSixteenBitTokens, 0);
      ToolsLog(QStringLiteral("Merge - Preparing Large/Strongs Database"), 0);
    } else if (words > kMaxStrongsTwoByteWords) {
      header.SetStdInt(VF::kStrongsBase, kSixteenBitStrongsBase);
      header.SetStdByte(VF::kSixteenBitTokens, 1);
      header.SetStdByte(VF::kLargeDataBase, 0);
      ToolsLog(QStringLiteral("Merge - Preparing Medium/Strongs Database"), 0);
    }
    // A base given by the definition must lie above every word token, and
    // its highest number must fit the token form.
    const int64_t base = header.StdInt(VF::kStrongsBase);
    const int64_t lastWord = int64_t{CMF::kFirstWordToken} + words - 1;
    const int64_t limit = header.StdByte(VF::kSixteenBitTokens) ? CMF::kMaxSixteenBitToken
                          : header.StdByte(VF::kLargeDataBase)  ? CMF::kMaxThreeByteToken
                                                                : CMF::kMaxTwoByteToken;
    if (base <= lastWord || base + CMF::kMaxStrongsNumber > limit) {
      ToolsLog(QStringLiteral("Merge - StrongsBase ") + QString::number(base) +
                   QStringLiteral(" does not fit: word tokens run from 257 to ") + QString::number(lastWord) +
                   QStringLiteral(", Strong's tokens must end by ") + QString::number(limit),
               3);
      return false;
    }
  } else if (keys > kMaxTwoByteWords) {
    header.SetStdByte(VF::kLargeDataBase, 1);
    header.SetStdByte(VF::kSixteenBitTokens, 0);
    ToolsLog(QStringLiteral("Merge - Preparing Large Database"), 0);
  }
  return true;
}

}  // namespace

int32_t StopWordLimit(int32_t totalVerses) {
  const int64_t twice = 2 * int64_t{totalVerses};
  // Up to 15551 verses the limit is twice the verse count, more than a list of distinct verses can
  // reach, so no word is dropped. From 15552 verses on it is half the count, there 7776.
  return twice > 31102 ? totalVerses / 2 : static_cast<int32_t>(twice);
}

QByteArray CompressList(const std::vector<int32_t>& verses, int32_t totalVerses) {
  QByteArray out;
  out.reserve(static_cast<qsizetype>(verses.size()) * 2);
  const int width = CMF::AbsoluteEntryBytes(totalVerses);
  int32_t previous = 0;
  bool first = true;
  for (const int32_t verse : verses) {
    if (verse > totalVerses)
      ToolsStatus(QStringLiteral("Merge - CompressList, Word >= Version.TotalVerses. Verse=") +
                  QString::number(verse) + QStringLiteral(" Version.TotalVerses=") +
                  QString::number(totalVerses));
    const int32_t step = verse - previous;
    // The first verse is absolute, as is one that does not lie 1 to kMaxRelativeStep after its
    // predecessor; others take one byte. Verses 5 and 8 give an absolute entry for 5 and the byte
    // 3.
    if (first || step < 1 || step > CMF::kMaxRelativeStep) {
      uint8_t bytes[4];
      CMF::PutLE(bytes, Encode(static_cast<uint32_t>(verse)), 4);
      // Four bytes are prepared but only the width for this verse total is kept; WriteXrefIndex
      // must use the same total to find the entry borders.
      out.append(reinterpret_cast<const char*>(bytes), width);
    } else {
      out.append(static_cast<char>(step));
    }
    previous = verse;
    first = false;
  }
  return out;
}

QString HotTokenCandidate(const QString& token, int32_t count, bool allCapitalised) {
  if (token.isEmpty() || token.size() > kMaxCandidateToken) return QString();
  // A count beyond the base would turn the digits negative; it sorts first
  // all the same.
  const int32_t key = std::max(kCandidateBase - count, 0);
  // Base less count makes frequent tokens sort first as plain text: "the" met 5 times gives
  // "0FFFFBthe", met once "0FFFFFthe", each filled with blanks to 16 characters.
  QString line = QStringLiteral("%1").arg(key, 6, 16, QLatin1Char('0')).toUpper() + token;
  line = line.leftJustified(kCandidateWidth, QLatin1Char(' '));
  if (allCapitalised) line[kCandidateWidth - 1] = QLatin1Char('*');
  return line;
}

void WriteHotToken(const QString& token, int32_t count, bool allCapitalised) {
  const QString line = HotTokenCandidate(token, count, allCapitalised);
  if (!line.isEmpty()) AddStringToHugeStringList(BuildTarget().hotTokenCandidates, line);
}

bool LoadNextRecord(int bucket, TSortData& slot) {
  // The index moves on only when a further record exists, so asking an exhausted bucket again
  // gives the same answer.
  if (IsEndOfFile(bucket, slot.index + 1)) {
    slot.record = kEndRecord;
    slot.kind = kMergeExhausted;
    slot.keyLength = 1;
    return false;
  }
  ++slot.index;
  slot.record = ReadSortTokenView(bucket, slot.index);
  ParseRecord(slot);
  return true;
}

bool Merge() {
  TSystemTools& tools = *SystemTools;
  TDBControl& header = BuildTarget().header;
  ToolsLog(QStringLiteral("Merge Starting"), 0);
  const QString folder = tools.DestinationFolder;
  const int32_t total = header.NumberOfVerses();
  const bool strongs = header.StdByte(VF::kStrongsFlag) != 0;
  const int32_t limit = StopWordLimit(total);

  TMergeWriter writer(folder, total);
  TMergeSlots merge;
  merge.Start();
  merge.GetNextRecord();
  // A reference to slot 0, so each GetNextRecord changes what it shows.
  TSortData& current = merge.slots[0];

  int64_t records = 0;
  int32_t keys = 0;
  int32_t strongsKeys = 0;
  bool sequenceError = false;
  std::vector<int32_t> verses;
  verses.reserve(CMF::kMaxListVerses);

  while (current.kind != kMergeExhausted && !sequenceError && writer.failure.isEmpty()) {
    verses.clear();
    int32_t count = 0;
    bool allCapitalised = true;
    // Key and token are copied because GetNextRecord overwrites the slot they come from while the
    // group is still being read.
    const QString key = current.Key().toString();
    const uint8_t kind = current.kind;
    const QString token = current.Token().toString();
    while (current.kind != kMergeExhausted && current.Key() == QStringView(key)) {
      ++count;
      ++records;
      if ((current.flags & 1) == 0) allCapitalised = false;
      // A verse is listed once however often the word stands in it, which works because repeats of
      // a verse follow each other. The count still takes in each occurrence, also those beyond the
      // list's maximum.
      if (kind != 1 && (verses.empty() || verses.back() != current.verse) &&
          static_cast<int32_t>(verses.size()) < CMF::kMaxListVerses)
        verses.push_back(current.verse);
      if (records % kStatusEvery == 0)
        ToolsStatus(QStringLiteral("Processing Record No. ") + QString::number(records) +
                    QStringLiteral(" \"") + token + QLatin1Char('"'));
      merge.GetNextRecord();
      // The next key may not sort before the current one; a key holding character 28 is exempt
      // from this check.
      if (current.kind != kMergeExhausted && current.Key() != QStringView(key) &&
          StringCompare(current.Key(), QStringView(key)) < 0 && !key.contains(QChar(28))) {
        ToolsLog(QStringLiteral("Merge.Merge - Sort Sequence Error Previous Token: <") + key +
                     QStringLiteral("> at Record No. ") + QString::number(records) +
                     QStringLiteral(" Sortkey: <") + current.Key().toString() + QLatin1Char('>'),
                 3);
        sequenceError = true;
        break;
      }
    }
    if (static_cast<int32_t>(verses.size()) > limit) {
      // The token keeps its place in the word list and its count, only its verse list becomes
      // empty.
      verses.clear();
      ToolsLog(QStringLiteral("Merge - Token not indexed -\"") + token + QStringLiteral("\" Count = ") +
                   QString::number(count),
               0);
    }
    if (kind == 3) {
      writer.Terminate();
      writer.WriteXrefIndex(token, verses, allCapitalised, kind, count, token.toInt());
      ++strongsKeys;
    } else {
      writer.WriteXrefIndex(token, verses, allCapitalised, kind, count, 0);
    }
    ++keys;
  }

  writer.Terminate();
  // Going one past the highest number gives the numbers after the last one found their entries
  // too, with empty stretches.
  if (strongs) writer.WriteXrefIndex(QString(), {}, false, 3, 0, kClosingStrongsNumber);
  if (writer.unicode) header.SetUnicodeTokens(true);
  if (!writer.failure.isEmpty()) ToolsLog(writer.failure, 3);
  // The files are written even after an error in the merge; the line below then still returns
  // False.
  if (!writer.Save(strongs)) return false;
  if (sequenceError || !writer.failure.isEmpty()) return false;

  if (keys <= kMinimumKeys) {
    ToolsLog(QStringLiteral("Merge - Module too small to compile correctly"), 3);
    return false;
  }
  ToolsLog(QStringLiteral("Merge Ended - In - ") + QString::number(records) + QStringLiteral(", Out - ") +
               QString::number(keys - strongsKeys) + QStringLiteral(", Strongs - ") +
               QString::number(strongsKeys),
           0);
  // Comes last because the token form depends on the final numbers of words and Strong's keys.
  return ChooseTokenWidth(header, keys, strongsKeys);
}
