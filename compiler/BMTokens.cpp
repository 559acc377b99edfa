/*
 * Spreads the records of a token sort evenly over numbered buckets, sorts each bucket by itself
 * and hands the records back for a merge. All of it works on one static state, whose mode decides
 * whether records sit in one arena per bucket or pass through a buffer into a work file. The order
 * of calls matters: choose the mode, open, write, sort, read, close. Opening keeps the mode
 * already chosen and closing goes back to memory mode, so a build that wants work files has to ask
 * for them again each time.
 */
#include "compiler/BMTokens.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <vector>

#include "compiler/SystemTools.h"
#include "core/IoLib.h"
#include "core/QelTypes.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"

namespace {

// Work files are written and read through a buffer of this size, so that a
// record does not cost a system call.
constexpr qsizetype kFileBuffer = 64 * 1024;

struct TBucket {
  // Memory mode: the records one after the other in `arena`, record i from
  // starts[i] to starts[i + 1]; after the sort `order` gives them in order.
  // One block per bucket rather than one string per record keeps a large
  // build's sort and merge in the processor's cache and frees it at once.
  std::vector<char16_t> arena;
  // Holds one entry more than there are records, beginning with 0, so that record i has its end at
  // starts[i + 1]. Records of 5 and 7 units give 0, 5, 12.
  std::vector<uint32_t> starts{0};
  std::vector<uint32_t> order;
  TFileRec* file = nullptr;  // disk mode
  QByteArray buffer;         // disk mode: unwritten records, or unread bytes
  qsizetype bufferPos = 0;   // disk mode, reading: next unread byte of buffer
  QString current[2];        // disk mode: the last two records read, in turn
  int currentIndex = 0;
  int written = 0;
  int read = 0;

  // The view points into the arena, so it is good only until the arena grows or is replaced.
  QStringView Record(uint32_t i) const {
    return QStringView(arena.data() + starts[i], static_cast<qsizetype>(starts[i + 1] - starts[i]));
  }
};

struct TSortState {
  bool disk = false;
  bool open = false;
  std::array<TBucket, kSortBuckets> buckets;
  // The bucket that took the latest record, 1 to 32, or 0 before the first one.
  int lastBucket = 0;
  int64_t records = 0;
  int64_t size = 0;
};

TSortState& State() {
  static TSortState state;
  return state;
}

TBucket& Bucket(int bucket) {
  // Callers count buckets from 1, the array counts from 0. at() throws for a number outside 1 to
  // 32 instead of reaching beyond the array.
  return State().buckets.at(static_cast<size_t>(bucket - 1));
}

void FlushBucket(int bucket) {
  TBucket& b = Bucket(bucket);
  if (b.buffer.isEmpty() || !b.file) return;
  if (!PutRec(b.buffer.constData(), static_cast<int32_t>(b.buffer.size()), b.file))
    Signal(QStringLiteral("BMTokens.WriteSortToken Disk Full ") + SortFileName(bucket));
  b.buffer.clear();
}

// Reads `count` bytes of the bucket's work file into `out`; False at its end.
bool ReadBytes(int bucket, qsizetype count, QByteArray& out) {
  TBucket& b = Bucket(bucket);
  out.clear();
  // A record may straddle two fills of the buffer: with 3 bytes left and 10 wanted, the first pass
  // takes 3, then the buffer is refilled and the second pass takes 7. A count of 0 succeeds at
  // once without reading.
  while (out.size() < count) {
    if (b.bufferPos >= b.buffer.size()) {
      b.buffer.resize(kFileBuffer);
      // `got` carries the size wanted into GetRec and the size read out of it. The last block of a
      // file can be shorter, so the buffer is cut to that size below.
      int32_t got = static_cast<int32_t>(kFileBuffer);
      if (!b.file || !GetRec(b.buffer.data(), got, b.file) || got <= 0) {
        b.buffer.clear();
        b.bufferPos = 0;
        return false;
      }
      b.buffer.resize(got);
      b.bufferPos = 0;
    }
    const qsizetype take = std::min(count - out.size(), b.buffer.size() - b.bufferPos);
    out.append(b.buffer.constData() + b.bufferPos, take);
    b.bufferPos += take;
  }
  return true;
}

void OpenForReading(int bucket) {
  TBucket& b = Bucket(bucket);
  b.buffer.clear();
  b.bufferPos = 0;
  // With a null file ReadBytes returns false at its first refill, so a work file that does not
  // open reads like an empty one.
  if (!VBOpen(SortFileName(bucket), kOpenRead, b.file)) b.file = nullptr;
}

}  // namespace

QString SortFileName(int bucket) {
  return UDPath + QStringLiteral("SortWk%1.Tmp").arg(bucket, 2, 10, QLatin1Char('0'));
}

// A UTF-16 code unit takes at most 3 bytes in UTF-8, so the 63 units kept of an oversized text
// come to 189 bytes at most.
QByteArray CreateRecord(const QString& text) {
  QByteArray utf8 = text.toUtf8();
  // Records are at most 39 code units long; a longer one is cut so that its
  // length still fits the length byte.
  if (utf8.size() > 255) utf8 = text.left(63).toUtf8();
  QByteArray stored;
  stored.reserve(utf8.size() + 1);
  stored.append(static_cast<char>(utf8.size()));
  stored.append(utf8);
  return stored;
}

void WriteSortTokensToDisk(int64_t records) {
  // Exactly 2097152 records still sort in memory, one more goes to disk. The choice has to be made
  // before OpenSortFiles, which creates files only in the mode it finds.
  State().disk = records > kSortMemoryRecords;
}

void InitializationBMTokens() {
  TSortState& state = State();
  for (TBucket& b : state.buckets) {
    // The file is closed before the bucket is overwritten, or its handle would be lost. The fresh
    // bucket also brings back the leading 0 in starts.
    if (b.file) VBClose(b.file);
    b = TBucket{};
  }
  state.disk = false;
  state.open = false;
  state.lastBucket = 0;
  state.records = 0;
  state.size = 0;
}

void OpenSortFiles() {
  TSortState& state = State();
  for (int bucket = 1; bucket <= kSortBuckets; ++bucket) {
    TBucket& b = Bucket(bucket);
    b.arena.clear();
    // Without the leading 0 the first write would leave starts one entry short, and Record would
    // read past its end.
    b.starts.assign(1, 0);
    b.order.clear();
    b.buffer.clear();
    b.bufferPos = 0;
    b.written = 0;
    b.read = 0;
    if (state.disk) {
      FileDelete(SortFileName(bucket));
      if (!VBOpen(SortFileName(bucket), kOpenCreate, b.file))
        Signal(QStringLiteral("BMTokens.WriteSortToken Disk Full ") + SortFileName(bucket));
    }
  }
  state.open = true;
  state.lastBucket = 0;
  state.records = 0;
  state.size = 0;
}

void WriteSortToken(const QString& record) {
  TSortState& state = State();
  // Deals in turn: 0 gives bucket 1, 31 gives 32, and 32 % 32 + 1 gives 1 again. Both overloads
  // share this step, so they can be mixed in one build.
  const int bucket = state.lastBucket % kSortBuckets + 1;
  state.lastBucket = bucket;
  ++state.records;
  state.size += 2 * record.size();
  TBucket& b = Bucket(bucket);
  ++b.written;
  if (!state.disk) {
    const size_t at = b.arena.size();
    b.arena.resize(at + static_cast<size_t>(record.size()));
    std::memcpy(b.arena.data() + at, record.utf16(), sizeof(char16_t) * static_cast<size_t>(record.size()));
    b.starts.push_back(static_cast<uint32_t>(b.arena.size()));
    return;
  }
  b.buffer.append(CreateRecord(record));
  // The size is tested after a whole record has been added, so a flush ends on a record boundary
  // and the buffer can pass 64 KB by part of a record.
  if (b.buffer.size() >= kFileBuffer) FlushBucket(bucket);
}

void WriteSortToken(char16_t kind, QStringView token, QStringView verse, char16_t flags) {
  TSortState& state = State();
  // On disk the other overload does the dealing and counting, so this branch returns before it
  // touches a counter.
  if (state.disk) {
    WriteSortToken(QChar(kind) + token.toString() + QChar(0) + verse.toString() + QChar(flags));
    return;
  }
  const int bucket = state.lastBucket % kSortBuckets + 1;
  state.lastBucket = bucket;
  ++state.records;
  // The 3 are the kind, the character 0 and the flags: a token of 5 units with a verse field of 5
  // makes 13 units, counted as 26 bytes.
  const qsizetype size = token.size() + verse.size() + 3;
  state.size += 2 * size;
  TBucket& b = Bucket(bucket);
  ++b.written;
  const size_t at = b.arena.size();
  b.arena.resize(at + static_cast<size_t>(size));
  char16_t* out = b.arena.data() + at;
  *out++ = kind;
  std::memcpy(out, token.utf16(), sizeof(char16_t) * static_cast<size_t>(token.size()));
  out += token.size();
  *out++ = 0;
  std::memcpy(out, verse.utf16(), sizeof(char16_t) * static_cast<size_t>(verse.size()));
  out += verse.size();
  *out = flags;
  b.starts.push_back(static_cast<uint32_t>(b.arena.size()));
}

void LoadStringListFromFile(int bucket, QStringList& list) {
  list.clear();
  OpenForReading(bucket);
  QByteArray length;
  QByteArray text;
  // Stops at the end of the file or at a record whose text is cut short. That record is dropped,
  // which SortSortFiles notices by the count. A length of 0 is a valid record and gives an empty
  // string.
  while (ReadBytes(bucket, 1, length)) {
    const auto n = static_cast<uint8_t>(length[0]);
    if (!ReadBytes(bucket, n, text)) break;
    list.append(QString::fromUtf8(text));
  }
  VBClose(Bucket(bucket).file);
}

void SaveStringListToFile(int bucket, const QStringList& list) {
  TBucket& b = Bucket(bucket);
  if (!VBOpen(SortFileName(bucket), kOpenCreate, b.file))
    Signal(QStringLiteral("BMTokens.SaveStringListToFile Disk Full ") + SortFileName(bucket));
  QByteArray out;
  for (const QString& record : list) {
    out.append(CreateRecord(record));
    if (out.size() >= kFileBuffer) {
      if (!PutRec(out.constData(), static_cast<int32_t>(out.size()), b.file))
        Signal(QStringLiteral("BMTokens.SaveStringListToFile Disk Full ") + SortFileName(bucket));
      out.clear();
    }
  }
  if (!out.isEmpty() && !PutRec(out.constData(), static_cast<int32_t>(out.size()), b.file))
    Signal(QStringLiteral("BMTokens.SaveStringListToFile Disk Full ") + SortFileName(bucket));
  VBClose(b.file);
}

void SortSortFiles() {
  TSortState& state = State();
  for (int bucket = 1; bucket <= kSortBuckets; ++bucket) {
    TBucket& b = Bucket(bucket);
    ToolsStatus(QStringLiteral("Sorting ") + QString::number(b.written) + QStringLiteral(" Records. File ") +
                QString::number(bucket) + QStringLiteral("/32"));
    if (!state.disk) {
      // Only record numbers are sorted here; the text stays where it is until the copy below.
      b.order.resize(static_cast<size_t>(b.written));
      std::iota(b.order.begin(), b.order.end(), 0u);
      std::sort(b.order.begin(), b.order.end(),
                [&b](uint32_t x, uint32_t y) { return StringCompare(b.Record(x), b.Record(y)) < 0; });
      // The records are laid out again in their order, so that the merge
      // reads each bucket straight through.
      std::vector<char16_t> arena;
      std::vector<uint32_t> starts;
      arena.reserve(b.arena.size());
      starts.reserve(b.starts.size());
      starts.push_back(0);
      arena.resize(b.arena.size());
      char16_t* out = arena.data();
      for (const uint32_t i : b.order) {
        const QStringView record = b.Record(i);
        std::memcpy(out, record.utf16(), sizeof(char16_t) * static_cast<size_t>(record.size()));
        out += record.size();
        starts.push_back(static_cast<uint32_t>(out - arena.data()));
      }
      b.arena = std::move(arena);
      b.starts = std::move(starts);
      // The arena itself is in order now, so the numbers start again at 0, 1, 2. The old ones
      // would send ReadSortTokenView to the wrong records.
      std::iota(b.order.begin(), b.order.end(), 0u);
      continue;
    }
    // The rest of the buffer has to reach the file, and the file be closed, before it is read
    // back; otherwise the last records would be missing from the list.
    FlushBucket(bucket);
    VBClose(b.file);
    QStringList list;
    LoadStringListFromFile(bucket, list);
    if (list.size() != b.written)
      Signal(QStringLiteral("BMTokens.SortSortFile Record count mismatch: File Count: ") +
             QString::number(b.written) + QStringLiteral(" StringList Count: ") +
             QString::number(list.size()));
    SortAndCheckStringList(list);
    SaveStringListToFile(bucket, list);
    OpenForReading(bucket);
  }
}

QStringView ReadSortTokenView(int bucket, int index) {
  TBucket& b = Bucket(bucket);
  ++b.read;
  if (!State().disk) {
    // Before the sort the records come as they were written.
    if (index < 0 || index >= b.written) return QStringView();
    return b.Record(b.order.empty() ? static_cast<uint32_t>(index) : b.order[static_cast<size_t>(index)]);
  }
  QString& record = b.current[b.currentIndex];
  // The two strings take turns, so the view from this bucket's previous read survives this one and
  // neighbouring records can be compared. `index` plays no part on disk.
  b.currentIndex = 1 - b.currentIndex;
  record.clear();
  QByteArray length;
  QByteArray text;
  if (!ReadBytes(bucket, 1, length)) return QStringView();
  if (!ReadBytes(bucket, static_cast<uint8_t>(length[0]), text)) return QStringView();
  record = QString::fromUtf8(text);
  return record;
}

QString ReadSortToken(int bucket, int index) {
  return ReadSortTokenView(bucket, index).toString();
}

bool IsEndOfFile(int bucket, int index) {
  return index >= Bucket(bucket).written;
}

void CloseSortFiles() {
  TSortState& state = State();
  if (state.disk) {
    if (state.open) {
      for (int bucket = 1; bucket <= kSortBuckets; ++bucket) {
        TBucket& b = Bucket(bucket);
        b.buffer.clear();  // an unsorted run's records are dropped with their file
        if (b.file) VBClose(b.file);
        FileDelete(SortFileName(bucket));
      }
    }
  }
  // Both totals are logged before the reset below sets them to 0.
  ToolsLog(QStringLiteral("Token Record Count: ") + QString::number(state.records), 1);
  ToolsLog(QStringLiteral("Token Record Size: ") + QString::number(state.size), 1);
  InitializationBMTokens();
}

bool SortOnDisk() {
  return State().disk;
}
int64_t SortRecordCount() {
  return State().records;
}
int64_t SortRecordSize() {
  return State().size;
}
int SortBucketCount(int bucket) {
  return Bucket(bucket).written;
}
