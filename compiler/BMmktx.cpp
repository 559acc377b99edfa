/*
 * Turns the prepared book sources into one stream of token numbers and records where each verse
 * starts in it. MakeText drives the work: MakeInit opens the word index in the destination folder,
 * DoCache resolves the cached tokens against that index, and a single TTextPass then takes the
 * books in order. The pass cuts lines into pieces, looks up their parts as hot tokens or words,
 * and appends the bytes to two memory buffers. The buffers go to disk only after every book has
 * succeeded, so an earlier failure writes neither file.
 */
#include "compiler/BMmktx.h"

#include <QFileInfo>
#include <algorithm>
#include <array>
#include <limits>
#include <unordered_map>

#include "compiler/BMBldMod.h"
#include "compiler/BMCheckVerses.h"
#include "compiler/BMToken.h"
#include "compiler/SystemTools.h"
#include "core/IoLib.h"
#include "core/UniCode.h"
#include "modules/AsmRtns.h"
#include "modules/CompiledModuleFormat.h"
#include "modules/DLLData.h"
#include "modules/DLLSrch.h"
#include "modules/DLLVrsn.h"
#include "modules/VersionFormat.h"

namespace {

namespace CMF = CompiledModuleFormat;
namespace VF = VersionFormat;

constexpr uint8_t kTypeCapital = 1;
constexpr uint8_t kTypeSmall = 2;

// How a token is written: a hot token (one byte) or a word token, with the
// stored form's capital for the case codes.
struct TLookup {
  bool found = false;
  bool hot = false;
  // The hot slot when `hot` is set, otherwise the token number from the word index, not yet
  // encoded.
  uint32_t value = 0;
  bool storedCapital = false;
};

// One of the three parts of a piece (leading marks, word, trailing marks),
// with its look-up once it was needed.
struct TPart {
  QString text;
  // Set after the first look-up even when nothing was found, so a missing token is searched for
  // once but still logged wherever it occurs.
  bool looked = false;
  TLookup lookup;
  int caseCode = 0;
};

// A piece of a prepared line split as the tokenizer splits it. Pieces repeat
// all through a book, so each distinct one is split and looked up once.
struct TPiece {
  QString raw;
  TPart leading, word, trailing;
  bool digits = false;  // a Strong's number where the module has them
  bool leadingOpen = false, trailingBar = false, trailingClose = false;
};

// The pass over the book sources.
class TTextPass {
 public:
  // The storage flags are copied from the header once, so the header must be final before the pass
  // is built.
  TTextPass()
      : tools_(*SystemTools),
        header_(BuildTarget().header),
        threeBytes_(header_.StdByte(VF::kLargeDataBase) != 0),
        sixteenBits_(header_.StdByte(VF::kSixteenBitTokens) != 0),
        caseSensitive_(header_.StdByte(VF::kCaseSensitive) != 0),
        strongsBase_(header_.StdInt(VF::kStrongsBase)) {}

  QByteArray text;
  // Four bytes for each verse: its starting offset in `text`.
  QByteArray index;

  bool TokenizeBook(const QString& fileName, int book);

 private:
  void PutIndex(uint32_t position) {
    uint8_t bytes[4];
    CMF::PutLE(bytes, position, 4);
    index.append(reinterpret_cast<const char*>(bytes), 4);
  }
  // Writes hot tokens, case codes and the footnote and variant marks. In a sixteen-bit module even
  // these take a whole word; WriteWord then does the counting in TextRecordCount, so it is not
  // counted twice.
  void WriteByte(uint32_t value) {
    ++tools_.HotRecordCount;
    if (sixteenBits_) {
      WriteWord(value);
      return;
    }
    text.append(static_cast<char>(value));
    ++tools_.TextRecordCount;
  }
  // The low bytes come first, so keeping two or three of the four drops only the high ones; the
  // caller has to make sure the value fits.
  void WriteWord(uint32_t value) {
    uint8_t bytes[4];
    CMF::PutLE(bytes, value, 4);
    text.append(reinterpret_cast<const char*>(bytes), threeBytes_ ? 3 : 2);
    ++tools_.TextRecordCount;
  }
  TPiece& Piece(const TBookSource& source, const TTokenSpan& span);
  void WriteStrongs(int32_t number);
  bool WriteToken(TPart& part, int kind, const TBookSource& source, const TPiece& piece);
  TLookup LookUp(const QString& token);

  TSystemTools& tools_;
  const TDBControl& header_;
  bool threeBytes_;
  bool sixteenBits_;
  bool caseSensitive_;
  int64_t strongsBase_;
  // Kept for the whole pass, so a piece first met in one book is reused in later ones.
  std::unordered_map<QString, TPiece, TPieceHash, TPieceEqual> pieces_;
};

// Hot tokens take precedence; the word index is searched only when HotList gives a negative slot.
TLookup TTextPass::LookUp(const QString& token) {
  const int32_t slot = HotList(token);
  if (slot >= 0) return TLookup{true, true, static_cast<uint32_t>(slot), header_.GetHotTokensCase(slot)};
  bool exact = false;
  const int32_t word = Find(token, exact);
  // WordEntry describes the word Find has just reached, so it must be read before another search;
  // a wordLength that is not negative marks a stored capital.
  if (exact) return TLookup{true, false, static_cast<uint32_t>(word), WordEntry.wordLength >= 0};
  return TLookup{};
}

// The view points into the current source line, so the key is copied on insertion. The returned
// reference stays valid as the map grows, which lets WriteToken store its look-up in the piece.
TPiece& TTextPass::Piece(const TBookSource& source, const TTokenSpan& span) {
  const QStringView raw = QStringView(source.line).mid(span.start, span.length);
  const auto it = pieces_.find(raw);
  if (it != pieces_.end()) return it->second;
  TPiece piece;
  (void)source.SplitPiece(span, piece.raw, piece.word.text, piece.leading.text, piece.trailing.text);
  // The cut comes before the tests below, so digits and marks are judged on the shortened text,
  // while `raw` keeps the whole piece for the log.
  for (TPart* part : {&piece.word, &piece.leading, &piece.trailing}) part->text.truncate(kMaxToken);
  piece.digits = IsNumber(piece.word.text);
  piece.leadingOpen = piece.leading.text.contains(source.open);
  piece.trailingBar = piece.trailing.text.contains(source.bar);
  piece.trailingClose = piece.trailing.text.contains(source.close);
  return pieces_.emplace(raw.toString(), std::move(piece)).first->second;
}

void TTextPass::WriteStrongs(int32_t number) {
  const int64_t value = strongsBase_ + number;
  if (sixteenBits_) {
    WriteWord(static_cast<uint32_t>(value));
  } else if (value <= CMF::kMaxTwoByteToken || threeBytes_) {
    WriteWord(Encode(static_cast<uint32_t>(value)));
  } else {
    ToolsStatus(QStringLiteral("BMMKTX-WriteWord-1, Word >= 32K and Huge database not specified: ") +
                QString::number(value));
    Signal(QStringLiteral("BMMkTx:WriteToken1, Word >= 32K and Large database not specified: ") +
           QString::number(value));
  }
}

// Writes an optional case code and then the token. The look-up is kept without its kind, so a part
// must be passed with the same kind each time: marks for leading and trailing, word for the
// middle.
bool TTextPass::WriteToken(TPart& part, int kind, const TBookSource& source, const TPiece& piece) {
  if (!part.looked) {
    QString key = part.text;
    if (kind == kRecordWord && !caseSensitive_ && source.codePage != kCodePageChinese &&
        source.codePage != kCodePageKorean)
      key = FoldWord(part.text);
    // The folded key serves only the search; the case code is worked out from the original
    // spelling.
    part.lookup = LookUp(key);
    part.caseCode = part.lookup.found ? CaseCode(caseSensitive_, part.lookup.storedCapital, part.text) : 0;
    part.looked = true;
  }
  const TLookup& lookup = part.lookup;
  if (!lookup.found) {
    ToolsLog(QStringLiteral("Token Not Found - \"") + part.text + QStringLiteral("\" VerseCount=") +
                 QString::number(source.verseNumber) + QLatin1Char(' ') + source.reference +
                 QStringLiteral(" <") + source.line + QStringLiteral(" [") + piece.raw + QStringLiteral("]>"),
             3);
    return false;
  }
  if (part.caseCode != 0) WriteByte(static_cast<uint32_t>(part.caseCode));
  if (lookup.hot) {
    WriteByte(lookup.value);
    return true;
  }
  if (lookup.value > CMF::kMaxTwoByteToken && !sixteenBits_ && !threeBytes_) {
    ToolsStatus(QStringLiteral("BMMKTX-WriteWord-2, Word >= 32K and Large database not specified: ") +
                QString::number(lookup.value));
    Signal(QStringLiteral("BMMkTx-WriteToken-2, Word >= 32K and Large database not specified: ") +
           QString::number(lookup.value));
  }
  WriteWord(sixteenBits_ ? lookup.value : Encode(lookup.value));
  return true;
}

// Lines that do not start a verse continue the previous one, keeping its footnote depth. The
// internal verse state runs on through the whole book.
bool TTextPass::TokenizeBook(const QString& fileName, int book) {
  const ScopedBuildSelection selection;
  TBookSource source(fileName, book);
  if (!source.Open()) {
    ToolsLog(QStringLiteral("File Not Found - <") + fileName + QLatin1Char('>'), 3);
    return false;
  }
  bool result = true;
  int footnoteDepth = 0;
  int variantCount = 0;
  int internalVerse = 0;
  while (source.NextLine()) {
    qsizetype from = 0;
    if (source.newVerse) {
      footnoteDepth = 0;
      variantCount = 0;
      // Taken before any token of the verse is written. Verses of 10 and 6 bytes get offsets 0 and
      // 10, and MakeText closes the index with 16.
      PutIndex(static_cast<uint32_t>(text.size()));
      from = source.firstPiece;
    }
    for (;;) {
      const TTokenSpan span = source.NextPiece(from);
      if (!span.found || span.length == 0) break;
      from = span.start + span.length + 1;
      TPiece& piece = Piece(source, span);
      if (source.strongs)
        (void)UpdateInternalVerseState(internalVerse, piece.word.text, piece.leading.text,
                                       piece.trailing.text, source.NextIsJoinMark(from));

      if (!piece.leading.text.isEmpty()) {
        if (piece.leadingOpen) {
          // Raised before the word is handled, so digits directly after the opening mark already
          // count as footnote text.
          ++footnoteDepth;
          WriteByte(CMF::kFootnoteToken);
        }
        // The call stands before `&& result` so that it still runs after a failure; otherwise the
        // rest of the book would be neither written nor checked for missing tokens.
        result = WriteToken(piece.leading, kRecordMarks, source, piece) && result;
      }
      // As the tokenizer decided: digits in a footnote are words.
      if (source.strongs && internalVerse <= 0 && piece.digits && footnoteDepth == 0) {
        WriteStrongs(piece.word.text.toInt());
      } else if (!piece.word.text.isEmpty()) {
        result = WriteToken(piece.word, kRecordWord, source, piece) && result;
      }
      if (!piece.trailing.text.isEmpty()) {
        // The variant token replaces the trailing marks, which are not looked up.
        if (piece.trailingBar) {
          variantCount = (variantCount + 1) % 3;
          WriteByte(CMF::kVariantToken);
        } else {
          result = WriteToken(piece.trailing, kRecordMarks, source, piece) && result;
          if (piece.trailingClose) {
            // Lowered only after the word and its marks, so digits just before the closing mark
            // are still words and the footnote token follows the marks.
            --footnoteDepth;
            WriteByte(CMF::kFootnoteToken);
          }
        }
      }
    }
  }
  // Tested after each book, since sizes are passed to PutRec as signed 32-bit numbers.
  if (text.size() > std::numeric_limits<int32_t>::max()) {
    ToolsLog(QStringLiteral("Disk Full writing Text.Dat"), 3);
    return false;
  }
  return result;
}

// Creates the file even for empty content, skipping only the write. A SystemError on closing
// counts as a failed write, and one message is logged for either case.
bool WriteFile(const QString& path, const QByteArray& bytes, const QString& createFailure,
               const QString& writeFailure) {
  TFileRec* file = nullptr;
  if (!VBOpen(path, kOpenCreate, file)) {
    ToolsLog(createFailure, 3);
    return false;
  }
  bool written = bytes.isEmpty() || PutRec(bytes.constData(), static_cast<int32_t>(bytes.size()), file);
  try {
    VBClose(file);
  } catch (const SystemError&) {
    written = false;
  }
  if (!written) ToolsLog(writeFailure, 3);
  return written;
}

}  // namespace

// Gives the same bytes the pass writes for a word in a module without sixteen-bit tokens.
QByteArray EncodedToken(uint32_t value, bool threeBytes) {
  uint8_t bytes[4];
  CMF::PutLE(bytes, Encode(value), 4);
  return QByteArray(reinterpret_cast<const char*>(bytes), threeBytes ? 3 : 2);
}

// Tells how the token's capitals differ from the stored form; 0 means no code is needed. With
// "lord" stored, "Lord" gives the capital-first code and "LORD" the all-capitals code. With "Lord"
// stored, "Lord" gives 0 and "LORD" the all-capitals code.
int CaseCode(bool caseSensitive, bool storedCapital, const QString& token) {
  if (caseSensitive) return 0;
  const uint8_t type = GetTokenType(token);
  if ((type & kTypeCapital) == 0) return 0;
  const bool small = (type & kTypeSmall) != 0;
  if (!storedCapital) return small ? CMF::kCapitalFirstToken : CMF::kAllCapitalsToken;
  // A single capital letter already matches a stored capital, so it needs no code.
  if (small || token.size() < 2) return 0;
  return CMF::kAllCapitalsToken;
}

// Must run before DoCache and the pass, which both search the index opened here.
bool MakeInit() {
  const QString folder = SystemTools->DestinationFolder;
  TTextOpt& cache = BuildTarget().tokenCache;
  // Negative until DoCache restores the sign; the magnitude is kept, and a repeated call changes
  // nothing: 200 and -200 both become -200.
  cache.LastCode = -std::abs(cache.LastCode);

  DLLClose(dfXrefNdx);
  if (!DLLOpen(dfXrefNdx, folder + QLatin1String(CMF::kWordIndexFile))) {
    ToolsLog(QStringLiteral("Unable to open ") + folder + QLatin1String(CMF::kWordIndexFile), 3);
    return false;
  }
  DLLClose(dfTokens);
  if (!DLLOpen(dfTokens, folder + QLatin1String(CMF::kTokensFile))) {
    ToolsLog(QStringLiteral("Unable to open ") + folder + QLatin1String(CMF::kTokensFile), 3);
    return false;
  }
  std::array<uint8_t, CMF::kIndexHeaderBytes> head{};
  DRead(dfXrefNdx, CMF::kIndexHeaderBytes, head.data(), 0);
  // The index stores half the size, so 300 means 600; the 64-bit product cannot overflow.
  const int64_t work = head[0] == CMF::kWordIndexMarker
                           ? 2 * int64_t{CMF::GetLE(head.data() + CMF::kWordIndexHalfTokenWork, 4)}
                           : 0;
  if (work > CMF::kMaxTokenWork) {
    ToolsStatus(QStringLiteral("XREFNDX TokenWork > 1024 bytes"));
    Signal(QStringLiteral("BMMkTx:MakeInit - XREFNDX TokenWork > 1024 bytes"));
  }
  ReadWordIndexHeader();
  return true;
}

// Gives each cached text its token number, orders the slots by that number and saves the cache. A
// missing token fails the result, but the remaining slots are still checked and the file is still
// saved.
bool DoCache() {
  const QString folder = SystemTools->DestinationFolder;
  TTextOpt& cache = BuildTarget().tokenCache;
  cache.LastCode = std::abs(cache.LastCode);
  bool result = true;
  const int32_t last = std::min(cache.LastCode, static_cast<int32_t>(TextOptFormat::kLastSlot));
  if (last >= TextOptFormat::kFirstSlot) {
    for (int32_t slot = TextOptFormat::kFirstSlot; slot <= last; ++slot) {
      TCacheSlot& entry = cache.Slot(slot);
      bool exact = false;
      const int32_t token = Find(entry.text, exact);
      if (exact) {
        entry.tokenNumber = token;
      } else {
        ToolsLog(QStringLiteral("Cache Token Not Found - \"") + entry.text + QLatin1Char('"'), 3);
        result = false;
      }
    }
    auto begin = cache.Slots.begin();
    // Slots begins at the first slot, so the count includes both ends; slots past `last` stay
    // where they are.
    std::stable_sort(begin, begin + (last - TextOptFormat::kFirstSlot + 1),
                     [](const TCacheSlot& a, const TCacheSlot& b) { return a.tokenNumber < b.tokenNumber; });
    for (int32_t slot = TextOptFormat::kFirstSlot + 1; slot <= last; ++slot) {
      // After the sort only equal numbers can fail here, so this finds two slots with the same
      // token: 5, 9, 9 is reported at the second 9.
      if (cache.Slot(slot).tokenNumber <= cache.Slot(slot - 1).tokenNumber) {
        ToolsLog(QStringLiteral("Sequence Error in auxilary cache at ") + QString::number(slot), 3);
        result = false;
      }
    }
  }
  if (!cache.SaveCache(folder)) {
    ToolsLog(QStringLiteral("Unable to Open File ") + folder + QStringLiteral("TextOpt.Dat"), 3);
    result = false;
  }
  return result;
}

bool MakeText() {
  TSystemTools& tools = *SystemTools;
  const QString folder = tools.DestinationFolder;
  tools.TextRecordCount = 0;
  tools.HotRecordCount = 0;
  ToolsLog(QStringLiteral("Creating Text Module"), 0);

  // The pass searches the new word index through an open-module record of
  // its own, holding the header being built.
  TMds record;
  record.header = BuildTarget().header;
  const TScopedMds current(&record);
  const TScopedOpenModuleSource source;
  if (!MakeInit()) return false;
  bool result = DoCache();

  TTextPass pass;
  QStringList files;
  bool fromBooksInp = false;
  if (!BookFiles(files, fromBooksInp)) {
    ToolsLog(QStringLiteral("Unable to Open ") + tools.ControlFilesPath + QStringLiteral("Books.Inp"), 3);
    result = false;
  } else {
    // Each file has the book index the tokenizer gave it: its position.
    for (int book = 0; book < files.size(); ++book) {
      tools.SysStatus(QStringLiteral("Processing ") + QFileInfo(files[book]).fileName());
      // A user break is tested between books and fails the build like a book that could not be
      // tokenized.
      if (tools.SysBreak() || !pass.TokenizeBook(files[book], book)) {
        result = false;
        break;
      }
    }
  }
  DoEnd();
  if (!result) return false;

  // The closing entry gives the last verse an end, so each verse runs from its own offset to the
  // next one.
  uint8_t end[4];
  CMF::PutLE(end, static_cast<uint32_t>(pass.text.size()), 4);
  pass.index.append(reinterpret_cast<const char*>(end), 4);
  // The text is written first; if that fails, the index file is not created.
  if (!WriteFile(folder + QLatin1String(CMF::kTextFile), pass.text,
                 QStringLiteral("Unable to create file - Text"),
                 QStringLiteral("Disk Full writing Text.Dat")) ||
      !WriteFile(folder + QLatin1String(CMF::kTextIndexFile), pass.index,
                 QStringLiteral("Unable to create file - TextNdx.Dat"),
                 QStringLiteral("Disk Full writing TextNdx.Dat")))
    return false;
  ToolsLog(QStringLiteral("Text Module Created - Records Count - ") + QString::number(tools.TextRecordCount),
           0);
  ToolsLog(
      QStringLiteral("Text Module Created - Hot Records Count - ") + QString::number(tools.HotRecordCount),
      0);
  return true;
}
