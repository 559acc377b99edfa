#include "modules/DLLVrsn.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "core/Common.h"
#include "core/EngineSeam.h"
#include "core/IoLib.h"
#include "core/UniCode.h"
#include "core/WinSys.h"
#include "modules/AsmRtns.h"
#include "modules/BibleCtl.h"
#include "modules/BibleDat.h"
#include "modules/CompiledModuleFormat.h"
#include "modules/DLLCalls.h"
#include "modules/DLLSrch.h"
#include "modules/NoteFiles.h"
#include "modules/VersionFormat.h"
#include "platform/PathResolver.h"

bool VerseChk(int32_t verse) {
  TEngineSelection* selection = EngineSelection();
  const TVersification* header = CurrentVersification();
  if (selection == nullptr || header == nullptr) return false;
  const int32_t total = header->NumberOfVerses();
  const uint8_t noteType = selection->CurrentNoteType();
  // Lexicons, topics and pictures number their entries from 0 and keep one
  // past the count for the closing entry.
  const int32_t last = (noteType == NTS || noteType == VSN) ? total : total + 1;
  return verse >= 1 && verse <= last;
}

void FmtRef(QString& reference, int32_t style) {
  const TVersification* header = CurrentVersification();
  QString book;
  switch (style) {
    case 1:
      book = header ? header->GetBookAbr(CurrentRef.book) : QString();
      break;
    case 2:
      book = header ? header->DefaultBookAbbreviation(CurrentRef.book) : QString();
      break;
    case 3:
      book = header ? header->GetBooks(CurrentRef.book) : QString();
      // Numbered books are stored "1Samuel" and shown "1 Samuel".
      if (!book.isEmpty() && book.at(0) <= QLatin1Char('3')) book.insert(1, QLatin1Char(' '));
      break;
    case 10:
      break;
    default:
      book = reference;
      break;
  }
  reference = Trim(book + QLatin1Char(' ') + QString::number(CurrentRef.chapter) + QLatin1Char(':') +
                   QString::number(CurrentRef.verseInChapter));
  CurrentRef.text = reference;
}

TVersePlace Vrs2Place(int32_t verse) {
  CurrentRef.verse = verse;
  CurrentRef.chapter = 0;
  CurrentRef.verseInChapter = 0;
  CurrentRef.text.clear();
  const TVersification* header = CurrentVersification();
  if (header == nullptr || !VerseChk(verse)) return TVersePlace::None;
  if (ModuleCodeToNoteType(header->ModuleCode()) == TPC) return TVersePlace::TopicNumber;
  const std::optional<TBookChapterVerse> place = SplitAbsoluteVerse(*header, verse);
  if (!place) return TVersePlace::None;
  CurrentRef.book = place->book;
  CurrentRef.chapter = place->chapter;
  CurrentRef.verseInChapter = place->verse;
  return TVersePlace::BookChapterVerse;
}

void Vrs2Ref(int32_t verse, int32_t style, QString& reference) {
  switch (Vrs2Place(verse)) {
    case TVersePlace::None:
      reference.clear();
      break;
    case TVersePlace::TopicNumber:
      reference = QString::number(verse);
      CurrentRef.text = reference;
      break;
    case TVersePlace::BookChapterVerse:
      FmtRef(reference, style);
      break;
  }
}

int32_t ListXref(int32_t* list, int32_t capacity, const uint8_t* bytes, int32_t byteCount) {
  if (capacity < 1) return 6;
  list[0] = -1;
  const TVersification* header = CurrentVersification();
  if (header == nullptr) return 5;
  const int32_t maxVerses = std::min<int32_t>(capacity - 1, 31102);
  int32_t count = 0;
  const auto store = [&](int32_t verse) {
    if (!VerseChk(verse)) return 5;
    if (count >= maxVerses) return 6;
    list[++count] = verse;
    return 0;
  };
  if (byteCount > 0 && (bytes[0] & CompiledModuleFormat::kCodedTokenBit) == 0) {
    for (int32_t i = 0; i + 4 <= byteCount; i += 4) {
      if (const int32_t r = store(static_cast<int32_t>(CompiledModuleFormat::GetLE(bytes + i, 4)))) return r;
    }
  } else {
    const int width = CompiledModuleFormat::AbsoluteEntryBytes(header->NumberOfVerses());
    int32_t previous = 0;
    int32_t i = 0;
    while (i < byteCount) {
      int32_t verse = 0;
      if (bytes[i] & CompiledModuleFormat::kCodedTokenBit) {
        if (i + width > byteCount) return 5;
        verse = static_cast<int32_t>(Decode(CompiledModuleFormat::GetLE(bytes + i, width)));
        i += width;
      } else {
        verse = previous + bytes[i];
        i += 1;
      }
      if (const int32_t r = store(verse)) return r;
      previous = verse;
    }
  }
  list[0] = count;
  return 0;
}

namespace {

namespace CMF = CompiledModuleFormat;
namespace VF = VersionFormat;

// The join mark as the compiler stores it: " +" and U+001F.
const QString& BlankTokenText() {
  static const QString text = QStringLiteral(" +") + QChar(0x1F);
  return text;
}

// Larger than any record or block a file may claim (two record parts of
// one byte each).
constexpr int kRecordBuffer = 2 * 255 + 2;

TMds& Current() {
  if (MdsPtr == nullptr) Signal(QStringLiteral("DLLVrsn - No module selected"));
  return *MdsPtr;
}

TDataFile& File(uint8_t fileNumber) {
  if (fileNumber >= kDataFileCount)
    Signal(QStringLiteral("DLLVrsn - Invalid file number ") + QString::number(fileNumber));
  return Current().qel.files[fileNumber];
}

// The first bytes of an index file.
std::array<uint8_t, CMF::kIndexHeaderBytes> IndexHeader(uint8_t fileNumber) {
  std::array<uint8_t, CMF::kIndexHeaderBytes> header{};
  DRead(fileNumber, CMF::kIndexHeaderBytes, header.data(), 0);
  return header;
}

// A length or offset taken into an int32, keeping damaged values bounded.
int32_t ToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace

// ---- Data files --------------------------------------------------------------------

bool DLLOpen(uint8_t fileNumber, const QString& path) {
  TDataFile& file = File(fileNumber);
  DLLClose(fileNumber);
  const QString resolved = Platform::ResolvePath(path);
  auto handle = std::make_unique<QFile>(resolved);
  if (!handle->open(QIODevice::ReadOnly)) return false;
  file.size = handle->size();
  file.handle = std::move(handle);
  file.inMemory = false;
  file.memory.clear();
  // Every file is read whole, the text and the verse lists too: a verse is
  // decoded where it lies as it was when they were mapped, but a file another
  // program cuts short while the module is open (a copy over it, a
  // reinstall) can no longer end the program on its next read. The module
  // keeps the text it was opened with until it is closed.
  Cache(fileNumber, file.size, resolved);
  if (fileNumber == dfTokens &&
      !Current().textNdx.DetermineTokensType(file.inMemory ? &file.memory : nullptr)) {
    SignalContinue(QStringLiteral("DLLVrsn.DLLOpen: Corrupted database: ") + path, mtWarning);
    file.handle.reset();
    file.memory.clear();
    file.inMemory = false;
    return false;
  }
  file.open = true;
  return true;
}

void DLLClose(uint8_t fileNumber) {
  TDataFile& file = File(fileNumber);
  if (!file.open) return;
  file.handle.reset();
  file.memory = QByteArray();
  file.inMemory = false;
  file.size = 0;
  file.open = false;
}

void Cache(uint8_t fileNumber, int64_t size, const QString& path) {
  (void)path;
  TDataFile& file = File(fileNumber);
  // A file too large for one block stays on disk and is read by seeking.
  if (file.handle == nullptr || size < 0 || size > std::numeric_limits<int32_t>::max() / 2) return;
  QByteArray memory = file.handle->read(size);
  if (memory.size() != size) Signal(QStringLiteral("DllVrsn:Cache - Cache Read I/O Error. Clean your CD"));
  file.memory = std::move(memory);
  file.inMemory = true;
  file.handle.reset();
}

int32_t DRead(uint8_t fileNumber, int32_t count, void* buffer, int64_t offset) {
  if (count <= 0) return 0;
  auto* out = static_cast<char*>(buffer);
  std::memset(out, 0, static_cast<size_t>(count));
  TDataFile& file = File(fileNumber);
  if (!file.open || offset < 0) return 0;
  if (file.inMemory) {
    if (offset >= file.memory.size()) return 0;
    const int64_t available = std::min<int64_t>(count, file.memory.size() - offset);
    std::memcpy(out, file.memory.constData() + offset, static_cast<size_t>(available));
    return static_cast<int32_t>(available);
  }
  // The size is the one taken at the open: asking the file each time would
  // cost a system call on every verse a search checks.
  if (file.handle == nullptr) return 0;
  if (offset >= file.size) return 0;
  if (!file.handle->seek(offset)) Signal(QStringLiteral("DllVrsn:F_Seek - Seek Error"));
  return static_cast<int32_t>(std::max<int64_t>(file.handle->read(out, count), 0));
}

const uint8_t* DataFileBytes(uint8_t fileNumber, int64_t offset, int64_t length) {
  const TDataFile& file = File(fileNumber);
  if (!file.open || offset < 0 || length < 0) return nullptr;
  if (file.inMemory) {
    if (offset + length > file.memory.size()) return nullptr;
    return reinterpret_cast<const uint8_t*>(file.memory.constData()) + offset;
  }
  return nullptr;
}

int64_t DataFileSize(uint8_t fileNumber) {
  const TDataFile& file = File(fileNumber);
  if (!file.open) return -1;
  if (file.inMemory) return file.memory.size();
  return file.handle == nullptr ? -1 : file.size;
}

// ---- Opening a module ------------------------------------------------------------------

void ReadTextIndexHeader() {
  TMds& mds = Current();
  const auto header = IndexHeader(dfTextNdx);
  mds.qel.textNdxDoubled = header[CMF::kHeaderMarkerByte] == CMF::kCompactHalfUnitsMarker;
  int32_t size = header[CMF::kHeaderBlockSizeByte];
  if (header[CMF::kHeaderMarkerByte] == 0)
    size =
        mds.header.StdInt(VF::kCompilerVersion) != 0 ? CMF::kPlainIndexRecord : CMF::kLegacyPlainIndexRecord;
  mds.qel.files[dfTextNdx].recordSize = size;
}

void ReadWordIndexHeader() {
  TMds& mds = Current();
  const auto header = IndexHeader(dfXrefNdx);
  TQel& qel = mds.qel;
  qel.xrefPart1 = header[CMF::kWordIndexPartSizeByte];
  qel.xrefPart2 = header[CMF::kWordIndexXrefSizeByte];
  qel.files[dfXrefNdx].recordSize = qel.xrefPart1 + qel.xrefPart2;
  const uint32_t shortCount = CMF::GetLE(header.data() + CMF::kWordIndexZeroWord, 2);
  const uint32_t count =
      shortCount != 0 ? shortCount : CMF::GetLE(header.data() + CMF::kWordIndexEntryCount, 4);
  // A damaged header cannot claim more words than the file has entries.
  const int64_t size = std::max<int64_t>(DataFileSize(dfXrefNdx), 0);
  const int64_t recordSize = qel.files[dfXrefNdx].recordSize;
  int64_t most = 0;
  if (recordSize == 7)
    most = size / 7 - 1;
  else if (recordSize > 0)
    most = (size / recordSize - 1) * CMF::kItemsPerBlock;
  qel.wordCount = ToInt32(std::min<int64_t>(count, std::max<int64_t>(most, 0)));
  qel.tokenWorkSize = 0;
  if (header[CMF::kHeaderMarkerByte] == CMF::kWordIndexMarker) {
    const int64_t work = 2 * int64_t{CMF::GetLE(header.data() + CMF::kWordIndexHalfTokenWork, 4)};
    if (work > CMF::kMaxTokenWork) Signal(QStringLiteral("DllVrsn:DoInit - XREFNDX TokenWork > 512 bytes"));
    qel.tokenWorkSize = static_cast<int32_t>(work);
  }
}

void ReadStrongsIndexHeader() {
  TMds& mds = Current();
  const auto header = IndexHeader(dfXrefNdxs);
  mds.qel.files[dfXrefNdxs].recordSize =
      header[CMF::kHeaderMarkerByte] == 0 ? CMF::kLegacyPlainIndexRecord : header[CMF::kHeaderBlockSizeByte];
}

namespace {
QString moduleOpenFailure;

bool IsIndexRecordSize(int32_t size) {
  switch (size) {
    case CMF::kLegacyPlainIndexRecord:
    case CMF::kPlainIndexRecord:
    case CMF::kBlockSize8:
    case CMF::kBlockSize12:
    case CMF::kBlockSize16:
      return true;
    default:
      return false;
  }
}

// The verse index has a known record size and reaches its last verse (a
// file cut short, down to nothing, would give verses without text).
bool TextIndexIsWhole() {
  const TMds& mds = Current();
  const int32_t size = mds.qel.files[dfTextNdx].recordSize;
  if (!IsIndexRecordSize(size)) return false;
  const int32_t verses = mds.header.NumberOfVerses();
  if (verses < 1) return true;
  const int64_t last = size == CMF::kLegacyPlainIndexRecord || size == CMF::kPlainIndexRecord
                           ? int64_t{size} * verses
                           : int64_t{size} * CMF::BlockOfItem(verses);
  return DataFileSize(dfTextNdx) > last;
}

// The last verse lies inside the text (a text cut short loses the verses at
// its end, which the start never reads).
bool TextReachesItsLastVerse() {
  const TMds& mds = Current();
  const int32_t verses = mds.header.NumberOfVerses();
  if (verses < 1) return true;
  int32_t offset = 0;
  int64_t length = ReadNdx(verses, dfTextNdx, offset);
  int64_t start = offset;
  if (mds.qel.textNdxDoubled) {
    start *= 2;
    length *= 2;
  }
  const int64_t textSize = DataFileSize(dfText);
  return length >= 0 && start >= 0 && textSize >= 0 && start + length <= textSize;
}

// The word index's records are of a size the reader knows, and the file
// holds the words its header counts.
bool WordIndexIsUsable() {
  const TQel& qel = Current().qel;
  const int32_t size = qel.files[dfXrefNdx].recordSize;
  const bool known = size == 7 || (qel.xrefPart1 >= CMF::kWordPartSize && IsIndexRecordSize(qel.xrefPart2) &&
                                   size <= kRecordBuffer);
  if (!known) return false;
  const auto header = IndexHeader(dfXrefNdx);
  const uint32_t shortCount = CMF::GetLE(header.data() + CMF::kWordIndexZeroWord, 2);
  const uint32_t count =
      shortCount != 0 ? shortCount : CMF::GetLE(header.data() + CMF::kWordIndexEntryCount, 4);
  return int64_t{count} <= int64_t{qel.wordCount};
}

// The word list's characters reach the group of its last word (a Tokens.Dat
// cut short would give the words past its end as nothing).
bool WordListReachesItsLastWord() {
  const TQel& qel = Current().qel;
  const int32_t recordSize = qel.files[dfXrefNdx].recordSize;
  if (recordSize == 7 || qel.tokenWorkSize == 0 || qel.wordCount < 1) return true;
  std::array<uint8_t, kRecordBuffer> record{};
  ReadNdxA(dfXrefNdx, qel.wordCount, record.data(), recordSize);
  return int64_t{CMF::GetLE(record.data(), 3)} < DataFileSize(dfTokens);
}

// The header's hot tokens are kept in order for the binary search that finds
// them. A garbled table would show wrong words in place of the text's most
// frequent ones, so a table out of order fails the open. Only the words are
// held to it: marks and punctuation (they begin with a blank) sort by rules
// of their own.
bool HotWordsAreInOrder() {
  const TDBControl& header = Current().header;
  const int32_t lowest = std::max(header.StdInt(VF::kLowestHotSlot), VF::kFirstHotSlot);
  QString previous;
  for (int32_t slot = lowest; slot <= VF::kLastHotSlot; ++slot) {
    const QString text = header.GetHotTokens(slot);
    if (text.isEmpty() || text.startsWith(QLatin1Char(' '))) continue;
    if (!previous.isEmpty() && StringCompare(previous, text) >= 0) return false;
    previous = text;
  }
  return true;
}

// The token cache holds copies of words of the word list, by ascending
// token number, cut to the slot's characters. A copy that differs from its
// word would be shown as if it were the text.
bool TokenCacheAgreesWithWordList() {
  TMds& mds = Current();
  const TTextOpt& cache = mds.textOpt;
  int32_t previous = 0;
  for (int32_t slot = TextOptFormat::kFirstSlot; slot <= cache.LastCode; ++slot) {
    const TCacheSlot& entry = cache.Slot(slot);
    const int32_t word = entry.tokenNumber - static_cast<int32_t>(CMF::kFirstWordToken);
    if (entry.tokenNumber <= previous || word < 0 || word >= mds.qel.wordCount || entry.text.isEmpty())
      return false;
    previous = entry.tokenNumber;
    ReadFil(word);
    QString listed = mds.qel.currentWord;
    if (listed.startsWith(QLatin1Char(' '))) listed = ConvertCompiledTokenToUnicode(listed);
    const bool whole = listed.compare(entry.text, Qt::CaseInsensitive) == 0;
    const bool cut = entry.text.size() >= TextOptFormat::kShortTextChars &&
                     listed.startsWith(entry.text, Qt::CaseInsensitive);
    if (!whole && !cut) return false;
  }
  return true;
}

}  // namespace

QString ModuleOpenFailure() {
  return moduleOpenFailure;
}

int32_t DoInit(const QString& folder) {
  TMds& mds = Current();
  moduleOpenFailure.clear();
  for (uint8_t n = 0; n < kDataFileCount; ++n) {
    mds.qel.files[n].recordSize = 0;
    const QString path = folder + DataFileName(n);
    if (DLLOpen(n, path)) continue;
    if (n == dfVersion && DLLOpen(n, path)) continue;
    if (n == dfXrefNdxs) continue;
    const bool present = n != dfVersion && File_Exists(path);
    moduleOpenFailure =
        path + (present ? QStringLiteral(" cannot be opened") : QStringLiteral(" is missing"));
    return present ? 301 : 304;
  }
  mds.qel.opened = true;
  mds.qel.separatorToken = CompiledModuleFormat::kPartSeparatorToken;
  DLLClose(dfVersion);

  if (!mds.header.VersionLoad(folder, folder)) {
    moduleOpenFailure = folder + DataFileName(dfVersion) + QStringLiteral(" cannot be read");
    return 302;
  }
  ReadTextIndexHeader();
  if (!TextIndexIsWhole()) {
    moduleOpenFailure = folder + DataFileName(dfTextNdx) + QStringLiteral(" is damaged");
    return 305;
  }
  if (!TextReachesItsLastVerse()) {
    moduleOpenFailure = folder + DataFileName(dfText) + QStringLiteral(" is cut short");
    return 305;
  }
  if (!mds.textOpt.LoadCache(folder)) {
    if (mds.header.VersionId() < 8) {
      moduleOpenFailure = folder + QStringLiteral("TextOpt.Dat cannot be read");
      return 303;
    }
    mds.textOpt.LastCode = 0;
  }
  ReadWordIndexHeader();
  if (!WordIndexIsUsable()) {
    moduleOpenFailure = folder + DataFileName(dfXrefNdx) + QStringLiteral(" is damaged");
    return 305;
  }
  if (!WordListReachesItsLastWord()) {
    moduleOpenFailure = folder + DataFileName(dfTokens) + QStringLiteral(" is cut short");
    return 305;
  }
  if (mds.qel.files[dfXrefNdxs].open) ReadStrongsIndexHeader();

  const TScopedOpenModuleSource source;
  int32_t blank = HotList(BlankTokenText());
  if (blank < 0) {
    const int32_t lowest = std::max(mds.header.StdInt(VF::kLowestHotSlot), VF::kFirstHotSlot);
    for (int32_t slot = lowest; slot <= VF::kLastHotSlot && blank < 0; ++slot) {
      if (mds.header.GetHotTokens(slot) == BlankTokenText()) blank = slot;
    }
  }
  if (blank < 0) {
    // The first look into the word list: damage found there fails the open
    // and names the module's file, as a file that cannot be opened does.
    try {
      bool exact = false;
      const int32_t token = Find(BlankTokenText(), exact);
      blank = exact ? token : 1;
    } catch (const ModuleDamageError& error) {
      moduleOpenFailure = folder + DataFileName(dfXrefNdx) + QStringLiteral(" is damaged (") +
                          error.Message() + QLatin1Char(')');
      return 305;
    }
  }
  mds.qel.blankToken = blank;

  try {
    if (!HotWordsAreInOrder()) {
      moduleOpenFailure = folder + DataFileName(dfVersion) + QStringLiteral(" is damaged (hot-token table)");
      return 305;
    }
    if (!TokenCacheAgreesWithWordList()) {
      // The cache only saves look-ups: the module reads its words from the
      // word list without it. Either file may be the damaged one.
      SignalContinue(QStringLiteral("TTextOpt.LoadCache - Damaged token cache: ") + folder +
                     QStringLiteral("TextOpt.Dat does not agree with the word list ") + folder +
                     DataFileName(dfTokens));
      mds.textOpt.Clear();
    }
  } catch (const ModuleDamageError& error) {
    moduleOpenFailure = folder + DataFileName(dfXrefNdx) + QStringLiteral(" is damaged (") + error.Message() +
                        QLatin1Char(')');
    return 305;
  }

  mds.qel.replaceList = TReplaceList{};
  LoadReplaceList(folder, mds.qel.replaceList);
  return 0;
}

void DoEnd() {
  for (uint8_t n = 0; n < kDataFileCount; ++n) DLLClose(n);
}

// ---- Index files ---------------------------------------------------------------------------

int32_t Index08(int32_t position, int32_t& offset, uint32_t mask, const uint8_t* block) {
  for (int32_t j = 0; j < position; ++j)
    offset += static_cast<int32_t>(CMF::BlockLength(block, CMF::kBlockSize8, j) & mask);
  return static_cast<int32_t>(CMF::BlockLength(block, CMF::kBlockSize8, position) & mask);
}

int32_t Index12(int32_t position, int32_t& offset, const uint8_t* block) {
  for (int32_t j = 0; j < position; ++j)
    offset += static_cast<int32_t>(CMF::BlockLength(block, CMF::kBlockSize12, j));
  return static_cast<int32_t>(CMF::BlockLength(block, CMF::kBlockSize12, position));
}

int32_t Index16(int32_t position, int32_t& offset, const uint8_t* block) {
  for (int32_t j = 0; j < position; ++j)
    offset += static_cast<int32_t>(CMF::BlockLength(block, CMF::kBlockSize16, j));
  return static_cast<int32_t>(CMF::BlockLength(block, CMF::kBlockSize16, position));
}

namespace {

// Where the bytes that give item n lie in an index file: a plain index's
// entry and the next one, or the block holding the item.
struct TIndexRecord {
  int64_t offset;
  int32_t size;
};

TIndexRecord IndexRecordOf(int32_t n, int32_t recordSize) {
  if (recordSize == CMF::kLegacyPlainIndexRecord || recordSize == CMF::kPlainIndexRecord)
    return {int64_t{recordSize} * (n - 1), 2 * recordSize};
  return {int64_t{recordSize} * CMF::BlockOfItem(n), recordSize};
}

}  // namespace

void ReadNdxA(uint8_t fileNumber, int32_t n, uint8_t* buffer, int32_t recordSize) {
  const TIndexRecord record = IndexRecordOf(n, recordSize);
  DRead(fileNumber, record.size, buffer, record.offset);
}

int32_t ReadNdxB(int32_t recordSize, int32_t n, const uint8_t* buffer, int32_t& offset, uint32_t mask) {
  switch (recordSize) {
    case CMF::kLegacyPlainIndexRecord:
    case CMF::kPlainIndexRecord: {
      const int64_t start = CMF::GetLE(buffer, recordSize);
      const int64_t end = CMF::GetLE(buffer + recordSize, recordSize);
      offset = ToInt32(start);
      return ToInt32(end - start);
    }
    case CMF::kBlockSize8:
    case CMF::kBlockSize12:
    case CMF::kBlockSize16: {
      offset = static_cast<int32_t>(CMF::GetLE(buffer + CMF::kBlockStart, 3));
      const int32_t position = CMF::PositionInBlock(n);
      if (recordSize == CMF::kBlockSize8) return Index08(position, offset, mask, buffer);
      if (recordSize == CMF::kBlockSize12) return Index12(position, offset, buffer);
      return Index16(position, offset, buffer);
    }
    default: {
      const int32_t handle = MdsPtr != nullptr ? MdsPtr->qel.catalogueHandle : -1;
      SignalModuleDamage(QStringLiteral("DLLVrsn:ReadNdxB - Invalid Indexsize for ") +
                         QString::number(handle) + QStringLiteral(" - ") + QString::number(recordSize));
    }
  }
}

int32_t ReadNdx(int32_t n, uint8_t fileNumber, int32_t& offset) {
  const int32_t recordSize = File(fileNumber).recordSize;
  if (recordSize < 1 || recordSize > CMF::kBlockSize16)
    SignalModuleDamage(QStringLiteral("DLLVrsn:ReadNdx - Invalid Recsize") + DamagedFiles({fileNumber}));
  offset = 0;
  if (n < 1) return 0;
  // An index held in memory is read where it lies; a record cut
  // short by the end of the file is read into a buffer filled with zeros.
  const TIndexRecord record = IndexRecordOf(n, recordSize);
  if (const uint8_t* bytes = DataFileBytes(fileNumber, record.offset, record.size))
    return ReadNdxB(recordSize, n, bytes, offset, 0xFF);
  std::array<uint8_t, kRecordBuffer> buffer{};
  ReadNdxA(fileNumber, n, buffer.data(), recordSize);
  return ReadNdxB(recordSize, n, buffer.data(), offset, 0xFF);
}

// ---- The word list -----------------------------------------------------------------------------

void ReadFil(int32_t w) {
  TMds& mds = Current();
  TQel& qel = mds.qel;
  const int32_t recordSize = qel.files[dfXrefNdx].recordSize;
  std::array<uint8_t, kRecordBuffer> record{};
  WordEntry = TWordEntry{};
  qel.currentWord.clear();
  if (w < 0) return;

  int64_t xrefLength = 0;
  int32_t xrefOffset = 0;
  if (recordSize == 7) {
    // Plain records: this one and the next give the verse list's stretch.
    DRead(dfXrefNdx, 14, record.data(), int64_t{7} * w);
    xrefOffset = static_cast<int32_t>(CMF::GetLE(record.data(), 3));
    xrefLength = int64_t{CMF::GetLE(record.data() + 7, 3)} - xrefOffset;
    WordEntry.tokensOffset = static_cast<int32_t>(CMF::GetLE(record.data() + 4, 3));
  } else {
    if (qel.xrefPart1 < CMF::kWordPartSize || recordSize > kRecordBuffer)
      SignalModuleDamage(QStringLiteral("DLLVrsn:ReadFil - Invalid word index record size ") +
                         QString::number(recordSize) + DamagedFiles({dfXrefNdx}));
    ReadNdxA(dfXrefNdx, w + 1, record.data(), recordSize);
    xrefLength = ReadNdxB(qel.xrefPart2, w + 1, record.data() + qel.xrefPart1, xrefOffset, 0xFF);
    int32_t tokensOffset = static_cast<int32_t>(CMF::GetLE(record.data(), 3));
    if (qel.tokenWorkSize == 0) {
      WordEntry.wordLength = static_cast<int8_t>(
          Index08(CMF::PositionInBlock(w + 1), tokensOffset, CMF::kMaxTokenLength, record.data()));
    }
    WordEntry.tokensOffset = tokensOffset;
  }
  if (xrefLength < std::numeric_limits<int16_t>::min() || xrefLength > std::numeric_limits<int16_t>::max())
    SignalModuleDamage(QStringLiteral("DLLVrsn:ReadFil - Xref length out of range ") +
                       QString::number(xrefLength) + DamagedFiles({dfXrefNdx}));
  WordEntry.xrefOffset = xrefOffset;
  WordEntry.xrefLength = static_cast<int16_t>(xrefLength);
  WordEntry.bytesToRead = static_cast<int16_t>(xrefLength);

  // Only the grouped word list with a work area carries word characters.
  if (recordSize == 7 || qel.tokenWorkSize == 0) return;
  std::array<uint8_t, CMF::kMaxTokenWork> group{};
  DRead(dfTokens, qel.tokenWorkSize, group.data(), WordEntry.tokensOffset);
  QString word = mds.textNdx.ReadToken(group.data(), qel.tokenWorkSize, w, record.data());
  int length = static_cast<int>(word.size());
  if (!word.isEmpty() && IsLower(word[0])) length = -length;
  WordEntry.wordLength = static_cast<int8_t>(length);
  if (!word.isEmpty() && mds.header.StdByte(VF::kCaseSensitive) == 0) word[0] = ToUpper(word[0]);
  qel.currentWord = word;
}

// ---- The current module as the search reads it -----------------------------------------

const TDBControl& TOpenModuleSource::Header() {
  return Current().header;
}

uint8_t TOpenModuleSource::NoteType() {
  const TMds& mds = Current();
  if (mds.qel.noteType != ntUndefined) return mds.qel.noteType;
  return static_cast<uint8_t>(ModuleCodeToNoteType(mds.header.ModuleCode()));
}

uint8_t TOpenModuleSource::DisplayFlags() {
  return Current().qel.displayFlags;
}
void TOpenModuleSource::SetDisplayFlags(uint8_t flags) {
  Current().qel.displayFlags = flags;
}
int32_t TOpenModuleSource::WordCount() {
  return Current().qel.wordCount;
}

QString TOpenModuleSource::ReadFil(int32_t word, TSearchWord& entry) {
  ::ReadFil(word);
  entry.xrefOffset = WordEntry.xrefOffset;
  entry.xrefLength = WordEntry.xrefLength;
  entry.length = WordEntry.wordLength;
  return Current().qel.currentWord;
}

QString TOpenModuleSource::HotToken(int32_t slot) {
  if (slot < VF::kFirstHotSlot || slot > VF::kLastHotSlot) return QString();
  return Current().header.GetHotTokens(slot);
}

QByteArray TOpenModuleSource::ReadXref(int32_t offset, int32_t length) {
  // A stretch read from a damaged index must lie inside Xref.Dat before
  // anything is allocated for it.
  const int64_t size = DataFileSize(dfXref);
  if (offset < 0 || length < 0 || int64_t{offset} + length > size) {
    SignalModuleDamage(
        QStringLiteral("DLLVrsn:ReadXref - Damaged word index: verse list %1+%2 outside Xref.Dat (%3 bytes)")
            .arg(offset)
            .arg(length)
            .arg(size) +
        DamagedFiles({dfXrefNdx, dfXrefNdxs, dfXref}));
  }
  QByteArray bytes(length, '\0');
  DRead(dfXref, static_cast<int32_t>(bytes.size()), bytes.data(), offset);
  return bytes;
}

bool TOpenModuleSource::StrongsList(int32_t number, int32_t& offset, int32_t& length) {
  offset = 0;
  length = 0;
  if (!Current().qel.files[dfXrefNdxs].open) return false;
  length = ReadNdx(number, dfXrefNdxs, offset);
  return true;
}

void TOpenModuleSource::Getext(int32_t verse) {
  const TQel& qel = Current().qel;
  ::Getext(qel.noteType, qel.notePtr, verse);
}

bool TOpenModuleSource::DoElm(int32_t elements) {
  return ::DoElm(ntUndefined, kDefaultNotePtr, elements);
}

std::array<int32_t, 3>& TOpenModuleSource::SkipState() {
  return Current().qel.skipState;
}

TOpenModuleSource& OpenModuleSource() {
  static TOpenModuleSource source;
  return source;
}

std::vector<int32_t> VerseTokens(int32_t verse) {
  TMds& mds = Current();
  int64_t offset = 0;
  int64_t length = 0;
  {
    int32_t start = 0;
    length = ReadNdx(verse, dfTextNdx, start);
    offset = start;
  }
  // Older indexes count 16-bit units.
  if (mds.qel.textNdxDoubled) {
    offset *= 2;
    length *= 2;
  }
  std::vector<int32_t> tokens;
  if (length <= 0) return tokens;
  // A damaged index cannot make a verse larger than the file.
  const int64_t size = std::max<int64_t>(DataFileSize(dfText), 0);
  length = std::min(length, std::max<int64_t>(size - offset, 0));
  QByteArray codes(static_cast<qsizetype>(length), '\0');
  DRead(dfText, static_cast<int32_t>(length), codes.data(), offset);
  DecodeTokenCodes(codes, TokenFormOf(mds.header), tokens);
  return tokens;
}

// ---- Open modules --------------------------------------------------------------------------

namespace {

// The records of the open modules. The catalogue entries point at them;
// the engine owns them.
std::vector<std::unique_ptr<TMds>>& OpenRecords() {
  static std::vector<std::unique_ptr<TMds>> records;
  return records;
}

// Positions the catalogue cursor on a handle; False when there is no
// catalogue or the handle is not one of its entries.
bool SelectEntry(int32_t handle) {
  if (!BibleCtl || handle < 0 || handle >= BibleCtl->EntryCount()) return false;
  BibleCtl->SetModuleHandle(handle);
  return true;
}

void FreeRecord(TMds* record) {
  auto& records = OpenRecords();
  const auto it = std::find_if(records.begin(), records.end(),
                               [record](const std::unique_ptr<TMds>& held) { return held.get() == record; });
  if (it == records.end()) return;
  TScopedMds closing(record);
  DoEnd();
  records.erase(it);
}

}  // namespace

TMds* MDSCreate(int32_t handle) {
  TMds* record = nullptr;
  if (SelectEntry(handle)) record = BibleCtl->GetModuleDatabasePtr();
  if (record != nullptr) {
    // The entry's record is reused: its files are closed and it starts over.
    TScopedMds closing(record);
    DoEnd();
    *record = TMds{};
  } else {
    OpenRecords().push_back(std::make_unique<TMds>());
    record = OpenRecords().back().get();
  }
  record->header.FVersionExt.moduleAbr = QStringLiteral("????????");
  record->header.FVersionExt.title = QStringLiteral("????????");
  if (SelectEntry(handle)) BibleCtl->SetModuleDatabasePtr(record);
  return record;
}

void MDSDestroy(int32_t handle) {
  TMds* record = nullptr;
  {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    if (handle != -1 && SelectEntry(handle)) {
      record = BibleCtl->GetModuleDatabasePtr();
      BibleCtl->SetModuleDatabasePtr(nullptr);
    }
  }
  if (record != nullptr) FreeRecord(record);
  MdsPtr = nullptr;
}

TMds* MDSGet(int32_t handle) {
  if (handle == -1) return nullptr;
  if (MdsPtr != nullptr && MdsPtr->qel.catalogueHandle == handle) return MdsPtr;
  return SelectEntry(handle) ? BibleCtl->GetModuleDatabasePtr() : nullptr;
}

int32_t MDSGetMdsID() {
  return MdsPtr == nullptr ? -1 : MdsPtr->qel.catalogueHandle;
}

void QelCls(int32_t handle) {
  ScopedCatalogueCursor cursor(BibleCtl.get());
  TMds* record = MDSGet(handle);
  if (record == nullptr) return;
  MdsPtr = record;
  DoEnd();
  MDSDestroy(handle);
}

int32_t QELOpn(uint8_t noteType, TNotePtr notePtr, int32_t handle) {
  (void)noteType;
  (void)notePtr;
  TMds& mds = Current();
  mds.qel.catalogueHandle = handle;
  QString folder;
  if (SelectEntry(handle)) folder = BibleCtl->GetModulePath() + PathDelimiter;
  const int32_t r = DoInit(folder);
  if (r != 0) {
    DoEnd();
    switch (r) {
      case 301:
        return kOpenOutOfResources;
      case 302:
        return kOpenHeaderUnreadable;
      default:
        return kOpenFailed;
    }
  }
  const int32_t verses = mds.header.NumberOfVerses();
  if (verses < SearchState.rangeHigh) SearchState.rangeHigh = verses;
  return kOpenOk;
}

int32_t QELOpen(uint8_t noteType, TNotePtr notePtr, int32_t handle) {
  ScopedCatalogueCursor cursor(BibleCtl.get());
  MdsPtr = MDSGet(handle);
  if (MdsPtr != nullptr && MdsPtr->qel.opened) return kOpenOk;

  MdsPtr = MDSCreate(handle);
  int32_t result = QELOpn(noteType, notePtr, handle);
  if (result != kOpenOk) {
    MDSDestroy(handle);
    if (result != kOpenOutOfResources) return result;
    // Close the least used other module and try again. The module being
    // opened holds no record between attempts, so it is never the one
    // closed, and every round closes one module: the loop ends.
    while (result == kOpenOutOfResources && BibleCtl) {
      const TModuleHandle oldest = BibleCtl->GetModuleOldest();
      if (oldest == kNoModuleHandle || oldest == handle) break;
      QelCls(oldest);
      MdsPtr = MDSCreate(handle);
      result = QELOpn(noteType, notePtr, handle);
      if (result != kOpenOk) MDSDestroy(handle);
    }
    if (result != kOpenOk) {
      if (result != kOpenOutOfResources) return result;
      const QString abbreviation = BibleCtl ? BibleCtl->Name(noteType, notePtr) : QString();
      if (!abbreviation.isEmpty()) {
        SignalContinue(QStringLiteral("DllVrsn:QELOpen - Out of resources for module: ") + abbreviation,
                       mtError);
        return kOpenOutOfResources;
      }
      Signal(QStringLiteral("DllVrsn:QELOpen - Invalid NoteType, NotePtr: ") + QString::number(noteType) +
             QLatin1Char('/') + QString::number(notePtr));
    }
  }

  if (SelectEntry(handle)) {
    switch (BibleCtl->GetModuleIndex()) {
      case 2:
        MdsPtr->qel.partMask = 2;
        break;
      case 3:
        MdsPtr->qel.partMask = 4;
        break;
      default:
        MdsPtr->qel.partMask = 1;
        break;
    }
  }
  return kOpenOk;
}

bool SmartScrollingFlag(uint8_t noteType, TNotePtr notePtr) {
  if (!BibleCtl) return false;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  return BibleCtl->FindModuleType(noteType, notePtr) && BibleCtl->GetModuleSmartScrolling();
}

// ---- The tokens of a verse ---------------------------------------------------------------

namespace {

// The coded bytes of the verse being read; kept between verses so that
// reading a verse allocates nothing.
QByteArray& CodedVerse() {
  static QByteArray bytes;
  return bytes;
}

}  // namespace

bool Variants(int32_t token) {
  TQel& qel = Current().qel;
  if (token == static_cast<int32_t>(CMF::kVariantToken)) {
    qel.variantState = static_cast<uint8_t>((qel.variantState + 1) % 3);
    return false;
  }
  if (qel.variantState == 0) return true;
  return (qel.displayFlags & dfVariants) != 0 ? qel.variantState == 2 : qel.variantState == 1;
}

bool FootNote(int32_t token) {
  if (!Variants(token)) return false;
  TQel& qel = Current().qel;
  if (token == static_cast<int32_t>(CMF::kFootnoteToken)) {
    qel.footnoteState = qel.footnoteState == 0 ? 1 : 0;
    return false;
  }
  return qel.footnoteState == 0 || (qel.displayFlags & dfFootnotes) != 0;
}

void Getext(uint8_t noteType, TNotePtr notePtr, int32_t verse) {
  TMds& mds = Current();
  TQel& qel = mds.qel;
  const TDBControl& header = mds.header;
  CurrentRef.verse = verse;

  int32_t offset = 0;
  int64_t length = ReadNdx(verse, dfTextNdx, offset);
  int64_t start = offset;
  if (qel.textNdxDoubled) {
    start *= 2;
    length *= 2;
  }
  // The index is checked against the text before anything is sized from it:
  // a damaged entry must not ask for a buffer of its own choosing.
  const int64_t textSize = DataFileSize(dfText);
  if (length < 0 || start < 0 || textSize < 0 || start + length > textSize)
    SignalModuleDamage(QStringLiteral("DLLVrsn:Getext - Damaged verse index at ") +
                       ErrorLocation(noteType, notePtr, verse) + DamagedFiles({dfTextNdx, dfText}));

  // A text held in memory is decoded where it lies.
  const uint8_t* bytes = DataFileBytes(dfText, start, length);
  if (bytes == nullptr) {
    QByteArray& coded = CodedVerse();
    coded.resize(length);
    if (length > 0 && DRead(dfText, static_cast<int32_t>(length), coded.data(), start) != length)
      SignalModuleDamage(QStringLiteral("DLLVrsn:Getext - Verse text cut short at ") +
                         ErrorLocation(noteType, notePtr, verse) + DamagedFiles({dfText, dfTextNdx}));
    bytes = reinterpret_cast<const uint8_t*>(coded.constData());
  }

  // Tokens never outnumber their bytes. The work arrays grow for long records
  // and go back to their usual size after one.
  std::vector<int32_t>& data = TextArea.verseData;
  const size_t needed = static_cast<size_t>(length) + 2;
  if (data.size() < needed) {
    data.resize(std::max<size_t>(needed, 2 * static_cast<size_t>(length)));
  } else if (data.size() > static_cast<size_t>(kTextAreaSize) && 2 * length < kTextAreaSize - 1) {
    data.assign(kTextAreaSize, 0);
  }
  if (TextArea.verseMarkers.size() < data.size()) TextArea.verseMarkers.resize(data.size(), 0);

  // The footnote and variant brackets as FootNote and Variants follow them,
  // kept in locals: this loop reads every token of every verse a search
  // checks. The codes that open and close them lie below the hot tokens.
  uint8_t footnote = 0;
  uint8_t variant = 0;
  bool hidden = false;  // inside a footnote or variant reading the flags hide
  const bool showStrongs = (qel.displayFlags & dfStrongs) != 0;
  const bool showFootnotes = (qel.displayFlags & dfFootnotes) != 0;
  const uint8_t keptReading = (qel.displayFlags & dfVariants) != 0 ? 2 : 1;
  const int32_t blank = qel.blankToken;
  bool blankSeen = false;
  const bool strongs = header.StdByte(VF::kStrongsFlag) != 0;
  const int64_t firstStrongs = strongs ? header.StdInt(VF::kStrongsBase) : CMF::kNoStrongsBase;
  const int64_t lastStrongs = firstStrongs + CMF::kMaxStrongsNumber;
  const bool large = header.StdByte(VF::kLargeDataBase) != 0;
  const bool sixteenBit = !large && header.StdByte(VF::kSixteenBitTokens) != 0;
  const int separator = qel.separatorToken;
  const int64_t lastWord = 256 + int64_t{qel.wordCount};
  static_assert(CMF::kFootnoteToken < CMF::kFirstHotToken && CMF::kVariantToken < CMF::kFirstHotToken);

  int32_t count = 0;
  int32_t partStart = 0;
  int partIndex = 0;
  // A part just ended: it is dropped when the part mask does not keep it.
  const auto endPart = [&]() {
    if (partIndex > 2 || (qel.partMask & (1u << partIndex)) == 0) count = partStart;
    partStart = count;
    ++partIndex;
  };
  const auto cutShort = [&]() {
    SignalModuleDamage(QStringLiteral("DLLVrsn:Getext - Verse text cut short at ") +
                       ErrorLocation(noteType, notePtr, verse) + DamagedFiles({dfText, dfTextNdx}));
  };
  int32_t* out = data.data();
  for (int64_t at = 0; at < length;) {
    int64_t token = 0;
    if (sixteenBit) {
      if (at + 2 > length) break;  // an odd byte left over ends nothing
      token = bytes[at] | (bytes[at + 1] << 8);
      at += 2;
    } else if ((bytes[at] & CMF::kCodedTokenBit) == 0) {
      token = bytes[at++];
    } else if (large) {
      if (at + 3 > length) cutShort();
      token = Decode(bytes[at] | (bytes[at + 1] << 8) | (uint32_t{bytes[at + 2]} << 16));
      at += 3;
    } else {
      if (at + 2 > length) cutShort();
      token = Decode(bytes[at] | (bytes[at + 1] << 8));
      at += 2;
    }

    if (token >= firstStrongs) {
      if (token > lastStrongs) {
        SignalContinue(QStringLiteral("DLLVrsn:Getext4 - Strongs number > ") +
                           QString::number(CMF::kMaxStrongsNumber) + QStringLiteral(" at ") +
                           ErrorLocation(noteType, notePtr, verse),
                       mtError);
        token = lastStrongs;
      }
      if (!showStrongs) continue;
    } else if (token >= 128) {
      if (token > lastWord)
        SignalModuleDamage(QStringLiteral("DLLVrsn:Getext1 - Word Number too large at ") +
                           ErrorLocation(noteType, notePtr, verse) + DamagedFiles({dfText}));
      if (token <= 255)
        SignalModuleDamage(QStringLiteral("DLLVrsn:Getext2 - Word Number > 127 & < 256 at ") +
                           ErrorLocation(noteType, notePtr, verse) + DamagedFiles({dfText}));
    }
    if (token < CMF::kFirstHotToken) {
      if (token == CMF::kVariantToken) {
        variant = static_cast<uint8_t>((variant + 1) % 3);
        hidden = (variant != 0 && variant != keptReading) || (footnote != 0 && !showFootnotes);
        continue;
      }
      if (token == CMF::kFootnoteToken) {
        if (variant != 0 && variant != keptReading) continue;
        footnote ^= 1;
        hidden = footnote != 0 && !showFootnotes;
        continue;
      }
    }
    if (hidden) continue;
    out[++count] = static_cast<int32_t>(token);
    blankSeen = blankSeen || token == blank;
    if (token == separator) endPart();
  }
  qel.footnoteState = footnote;
  qel.variantState = variant;
  endPart();
  if (count > 0 && data[static_cast<size_t>(count)] == separator) --count;
  data[0] = count;

  // Bible texts show no line breaks: the blank token goes. A module without
  // one keeps the stand-in value 1, the capital code, which must stay.
  const int32_t lowestHot = std::max(header.StdInt(VF::kLowestHotSlot), VF::kFirstHotSlot);
  if (blankSeen && header.StdByte(VF::kNonBibleFlag) == 0 && blank >= lowestHot) {
    int32_t kept = 0;
    for (int32_t i = 1; i <= count; ++i) {
      const int32_t token = data[static_cast<size_t>(i)];
      if (token != blank) data[static_cast<size_t>(++kept)] = token;
    }
    data[0] = kept;
  }
}

bool IsNewParagraph(uint8_t noteType, int32_t verse) {
  if (!ParagraphMap || noteType != VSN || verse < 1 || verse > 31102) return false;
  if (MdsPtr == nullptr || MdsPtr->header.NumberOfVerses() != 31102) return false;
  const int32_t n = NoteMap(VSN, DefaultVersion, verse);
  if (n < 1 || n > kParagraphMapSize * 8) return false;
  return ((*ParagraphMap)[static_cast<size_t>((n - 1) / 8)] & (0x80u >> ((n - 1) % 8))) != 0;
}

QString DamagedFiles(std::initializer_list<uint8_t> files) {
  QString folder;
  const int32_t handle = MdsPtr != nullptr ? MdsPtr->qel.catalogueHandle : -1;
  if (BibleCtl && handle >= 0 && handle < BibleCtl->EntryCount()) {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    BibleCtl->SetModuleHandle(handle);
    folder = MakePath(BibleCtl->GetModulePath());
  }
  QStringList names;
  for (const uint8_t file : files) names << folder + DataFileName(file);
  return QStringLiteral(" (damaged: ") + names.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

QString ErrorLocation(uint8_t noteType, TNotePtr notePtr, int32_t verse) {
  // The default Bible is selected silently: a fault being reported must not
  // turn into a selection error.
  QString where;
  if (noteType == NTS || noteType == VSN) {
    MdsPtrSaver saver(EngineSelectionOfDLL());
    if (SetMdsPtr(VSN, DefaultVersion, 0, -29)) Vrs2Ref(verse, 1, where);
  }
  if (where.isEmpty()) where = QString::number(verse);
  const QString abbreviation = BibleCtl ? BibleCtl->Name(noteType, notePtr) : QString();
  return where + QLatin1Char(' ') + abbreviation;
}
