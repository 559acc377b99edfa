#include "modules/DLLVrsn.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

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

void Vrs2Ref(int32_t verse, int32_t style, QString& reference) {
  CurrentRef.verse = verse;
  CurrentRef.chapter = 0;
  CurrentRef.verseInChapter = 0;
  CurrentRef.text.clear();
  const TVersification* header = CurrentVersification();
  if (header == nullptr || !VerseChk(verse)) {
    reference.clear();
    return;
  }
  if (ModuleCodeToNoteType(header->ModuleCode()) == TPC) {
    reference = QString::number(verse);
    CurrentRef.text = reference;
    return;
  }
  const std::optional<TBookChapterVerse> place = SplitAbsoluteVerse(*header, verse);
  if (!place) {
    reference.clear();
    return;
  }
  CurrentRef.book = place->book;
  CurrentRef.chapter = place->chapter;
  CurrentRef.verseInChapter = place->verse;
  FmtRef(reference, style);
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
  file.handle = std::move(handle);
  file.inMemory = false;
  file.memory.clear();
  if (IsHeldInMemory(fileNumber)) {
    Cache(fileNumber, file.handle->size(), resolved);
    if (fileNumber == dfTokens &&
        !Current().textNdx.DetermineTokensType(file.inMemory ? &file.memory : nullptr)) {
      SignalContinue(QStringLiteral("DLLVrsn.DLLOpen: Corrupted database: ") + path, mtWarning);
      file.handle.reset();
      file.memory.clear();
      file.inMemory = false;
      return false;
    }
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

void DRead(uint8_t fileNumber, int32_t count, void* buffer, int64_t offset) {
  if (count <= 0) return;
  auto* out = static_cast<char*>(buffer);
  std::memset(out, 0, static_cast<size_t>(count));
  TDataFile& file = File(fileNumber);
  if (!file.open || offset < 0) return;
  if (file.inMemory) {
    if (offset >= file.memory.size()) return;
    const int64_t available = std::min<int64_t>(count, file.memory.size() - offset);
    std::memcpy(out, file.memory.constData() + offset, static_cast<size_t>(available));
    return;
  }
  if (file.handle == nullptr) return;
  if (offset >= file.handle->size()) return;
  if (!file.handle->seek(offset)) Signal(QStringLiteral("DllVrsn:F_Seek - Seek Error"));
  (void)file.handle->read(out, count);
}

// ---- Opening a module ------------------------------------------------------------------

void ReadTextIndexHeader() {
  TMds& mds = Current();
  const auto header = IndexHeader(dfTextNdx);
  mds.qel.textNdxDoubled = header[CMF::kHeaderMarkerByte] == CMF::kCompactHalfUnitsMarker;
  int32_t size = header[CMF::kHeaderBlockSizeByte];
  if (header[CMF::kHeaderMarkerByte] == 0)
    size = mds.header.StdInt(VF::kCompilerVersion) != 0 ? CMF::kPlainIndexRecord : CMF::kLegacyPlainIndexRecord;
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
  const uint32_t count = shortCount != 0 ? shortCount : CMF::GetLE(header.data() + CMF::kWordIndexEntryCount, 4);
  qel.wordCount = ToInt32(count);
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

int32_t DoInit(const QString& folder) {
  TMds& mds = Current();
  for (uint8_t n = 0; n < kDataFileCount; ++n) {
    mds.qel.files[n].recordSize = 0;
    const QString path = folder + DataFileName(n);
    if (DLLOpen(n, path)) continue;
    if (n == dfVersion && DLLOpen(n, path)) continue;
    if (n == dfXrefNdxs) continue;
    if (n == dfVersion) return 304;
    return File_Exists(path) ? 301 : 304;
  }
  mds.qel.opened = true;
  mds.qel.separatorToken = CompiledModuleFormat::kPartSeparatorToken;
  DLLClose(dfVersion);

  if (!mds.header.VersionLoad(folder, folder)) return 302;
  ReadTextIndexHeader();
  if (!mds.textOpt.LoadCache(folder)) {
    if (mds.header.VersionId() < 8) return 303;
    mds.textOpt.LastCode = 0;
  }
  ReadWordIndexHeader();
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
    bool exact = false;
    const int32_t token = Find(BlankTokenText(), exact);
    blank = exact ? token : 1;
  }
  mds.qel.blankToken = blank;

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
  for (int32_t j = 0; j < position; ++j) offset += static_cast<int32_t>(CMF::BlockLength(block, CMF::kBlockSize12, j));
  return static_cast<int32_t>(CMF::BlockLength(block, CMF::kBlockSize12, position));
}

int32_t Index16(int32_t position, int32_t& offset, const uint8_t* block) {
  for (int32_t j = 0; j < position; ++j) offset += static_cast<int32_t>(CMF::BlockLength(block, CMF::kBlockSize16, j));
  return static_cast<int32_t>(CMF::BlockLength(block, CMF::kBlockSize16, position));
}

void ReadNdxA(uint8_t fileNumber, int32_t n, uint8_t* buffer, int32_t recordSize) {
  if (recordSize == CMF::kLegacyPlainIndexRecord || recordSize == CMF::kPlainIndexRecord) {
    DRead(fileNumber, 2 * recordSize, buffer, int64_t{recordSize} * (n - 1));
    return;
  }
  DRead(fileNumber, recordSize, buffer, int64_t{recordSize} * CMF::BlockOfItem(n));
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
      Signal(QStringLiteral("DLLVrsn:ReadNdxB - Invalid Indexsize for ") + QString::number(handle) +
             QStringLiteral(" - ") + QString::number(recordSize));
    }
  }
}

int32_t ReadNdx(int32_t n, uint8_t fileNumber, int32_t& offset) {
  const int32_t recordSize = File(fileNumber).recordSize;
  if (recordSize < 1 || recordSize > CMF::kBlockSize16) Signal(QStringLiteral("DLLVrsn:ReadNdx - Invalid Recsize"));
  offset = 0;
  if (n < 1) return 0;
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
      Signal(QStringLiteral("DLLVrsn:ReadFil - Invalid word index record size ") + QString::number(recordSize));
    ReadNdxA(dfXrefNdx, w + 1, record.data(), recordSize);
    xrefLength = ReadNdxB(qel.xrefPart2, w + 1, record.data() + qel.xrefPart1, xrefOffset, 0xFF);
    int32_t tokensOffset = static_cast<int32_t>(CMF::GetLE(record.data(), 3));
    if (qel.tokenWorkSize == 0) {
      WordEntry.wordLength =
          static_cast<int8_t>(Index08(CMF::PositionInBlock(w + 1), tokensOffset, CMF::kMaxTokenLength, record.data()));
    }
    WordEntry.tokensOffset = tokensOffset;
  }
  if (xrefLength < std::numeric_limits<int16_t>::min() || xrefLength > std::numeric_limits<int16_t>::max())
    Signal(QStringLiteral("DLLVrsn:ReadFil - Xref length out of range ") + QString::number(xrefLength));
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

const TDBControl& TOpenModuleSource::Header() { return Current().header; }

uint8_t TOpenModuleSource::NoteType() {
  const TMds& mds = Current();
  if (mds.qel.noteType != ntUndefined) return mds.qel.noteType;
  return static_cast<uint8_t>(ModuleCodeToNoteType(mds.header.ModuleCode()));
}

uint8_t TOpenModuleSource::DisplayFlags() { return Current().qel.displayFlags; }
void TOpenModuleSource::SetDisplayFlags(uint8_t flags) { Current().qel.displayFlags = flags; }
int32_t TOpenModuleSource::WordCount() { return Current().qel.wordCount; }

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
  QByteArray bytes(std::max(length, 0), '\0');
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
  const std::vector<int32_t> tokens = VerseTokens(verse);
  std::vector<int32_t>& data = TextArea.verseData;
  if (data.size() < tokens.size() + 1) data.resize(tokens.size() + 1);
  std::copy(tokens.begin(), tokens.end(), data.begin() + 1);
  data[0] = static_cast<int32_t>(tokens.size());
}

bool TOpenModuleSource::DoElm(int32_t elements) {
  (void)elements;
  return true;
}

std::array<int32_t, 3>& TOpenModuleSource::SkipState() { return Current().qel.skipState; }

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
  const TDataFile& text = mds.qel.files[dfText];
  const int64_t size = text.inMemory ? text.memory.size() : (text.handle ? text.handle->size() : 0);
  length = std::min(length, std::max<int64_t>(size - offset, 0));
  QByteArray codes(static_cast<qsizetype>(length), '\0');
  DRead(dfText, static_cast<int32_t>(length), codes.data(), offset);
  DecodeTokenCodes(codes, TokenFormOf(mds.header), tokens);
  return tokens;
}
