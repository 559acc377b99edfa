#pragma once
// The text engine over tiny compiled modules written by the test: a
// catalogue in temporary folders (CatalogueTest), the engine started, and a
// writer of module folders whose verses are given as token numbers, so that
// a test can hold exactly the tokens that show a fault (footnote brackets,
// variant bars, part separators) whatever the compiler would write.

#include <QDir>
#include <map>
#include <vector>

#include "modules/AsmRtns.h"
#include "modules/BibleCtl.h"
#include "modules/BibleDat.h"
#include "modules/CompiledModuleFormat.h"
#include "modules/DLLCalls.h"
#include "modules/DLLData.h"
#include "modules/DLLInit.h"
#include "modules/TextOpt.h"
#include "modules/VersionFormat.h"
#include "tests/modules/CatalogueFixture.h"
#include "tests/support/TestSupport.h"

namespace EngineFixture {

namespace CMF = CompiledModuleFormat;
namespace VF = VersionFormat;

// Token numbers of a fixture module: hot slot s is token s, word i of the
// word list token 257 + i, Strong's number n the Strong's base + n.
constexpr int32_t Word(int32_t index) {
  return static_cast<int32_t>(CMF::kFirstWordToken) + index;
}

struct TModuleSource {
  QString abbreviation = QStringLiteral("Fix");
  uint8_t moduleCode = mcBible;  // a canon code takes the canon's books
  int32_t verses = 31102;
  QStringList words;                             // the word list, sorted (StringCompare)
  std::map<int32_t, QString> hotTokens;          // slot (5..127) -> text
  std::map<int32_t, bool> hotTokenCase;          // slot -> case flag (default True)
  std::map<int32_t, std::vector<int32_t>> text;  // verse -> its tokens
  bool strongs = false;
  int32_t strongsBase = CMF::kDefaultStrongsBase;
  bool footnotes = false;
  bool variants = false;
  bool caseSensitive = false;
  bool nonBible = false;  // prose spacing rules
  bool reverseDisplay = false;
  uint8_t codePage = 0;
  bool largeTokens = false;  // three-byte token codes
};

inline void PutLE(QByteArray& bytes, uint32_t value, int width) {
  for (int i = 0; i < width; ++i) bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Writes the module's data files and header into `folder` (created).
inline void WriteModule(const QString& folder, const TModuleSource& source) {
  QDir().mkpath(folder);
  const QString dir = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');

  TDBControl header;
  header.SetStdByte(VF::kVersionId, 8);
  header.SetModuleCode(source.moduleCode);
  if (const TCanon* canon = CanonOfModuleCode(source.moduleCode)) {
    header.SetTotalBooks(static_cast<int32_t>(canon->rows.size()));
    header.SetTotalChapters(canon->totalChapters);
  }
  header.SetNumberOfVerses(source.verses);
  header.SetStdInt(VF::kFirstNTVerse, source.verses == 31102 ? 23146 : 1);
  header.SetStdInt(VF::kLowestHotSlot, VF::kFirstHotSlot);
  header.SetStdByte(VF::kCodePage, source.codePage);
  header.SetStdByte(VF::kCaseSensitive, source.caseSensitive ? 1 : 0);
  header.SetStdByte(VF::kFootnotesFlag, source.footnotes ? 1 : 0);
  header.SetStdByte(VF::kAlternateFlag, source.variants ? 1 : 0);
  header.SetStdByte(VF::kNonBibleFlag, source.nonBible ? 1 : 0);
  header.SetStdByte(VF::kReverseDisplay, source.reverseDisplay ? 1 : 0);
  header.SetStdByte(VF::kLargeDataBase, source.largeTokens ? 1 : 0);
  header.SetStdByte(VF::kStrongsFlag, source.strongs ? 1 : 0);
  header.SetStdInt(VF::kStrongsBase, source.strongs ? source.strongsBase : CMF::kNoStrongsBase);
  header.SetStdByte(VF::kLanguageCode, 0);
  for (int slot = 0; slot < VF::kHotTokenCaseSlots; ++slot) header.SetHotTokensCase(slot, true);
  for (const auto& [slot, text] : source.hotTokens) header.SetHotTokens(slot, text);
  for (const auto& [slot, flag] : source.hotTokenCase) header.SetHotTokensCase(slot, flag);
  header.FVersionExt.moduleAbr = source.abbreviation;
  header.FVersionExt.title = source.abbreviation + QStringLiteral(" title");
  ASSERT_TRUE(header.VersionSave(dir));

  // Text.Dat and its plain index of three-byte ends (compiler version 0).
  QByteArray text;
  QByteArray index;
  PutLE(index, 0, 3);
  for (int32_t verse = 1; verse <= source.verses; ++verse) {
    const auto found = source.text.find(verse);
    if (found != source.text.end()) {
      for (const int32_t token : found->second) {
        if (token < 0x80) {
          text.append(static_cast<char>(token));
        } else {
          PutLE(text, Encode(static_cast<uint32_t>(token)), source.largeTokens ? 3 : 2);
        }
      }
    }
    PutLE(index, static_cast<uint32_t>(text.size()), 3);
  }
  ASSERT_TRUE(TestSupport::WriteAll(dir + QStringLiteral("Text.Dat"), text));
  ASSERT_TRUE(TestSupport::WriteAll(dir + QStringLiteral("TextNdx.Dat"), index));

  // The word list: groups of 32 words, every word written out in full.
  const int32_t wordCount = static_cast<int32_t>(source.words.size());
  constexpr int kIndexPart = CMF::kBlockSize8;
  constexpr int kRecord = CMF::kWordPartSize + kIndexPart;
  QByteArray tokens;
  QByteArray wordIndex(kRecord, '\0');
  int largestGroup = 0;
  for (int32_t first = 0; first < wordCount || first == 0; first += CMF::kItemsPerBlock) {
    QByteArray block(kRecord, '\0');
    const int groupStart = static_cast<int>(tokens.size());
    block[0] = static_cast<char>(groupStart & 0xFF);
    block[1] = static_cast<char>((groupStart >> 8) & 0xFF);
    block[2] = static_cast<char>((groupStart >> 16) & 0xFF);
    for (int k = 0; k < CMF::kItemsPerBlock && first + k < wordCount; ++k) {
      const QByteArray word = source.words.at(first + k).toLatin1();
      tokens += word;
      block[CMF::kWordControlBytes + k] =
          static_cast<char>(CMF::ControlByte(0, static_cast<int>(word.size())));
    }
    largestGroup = std::max(largestGroup, static_cast<int>(tokens.size()) - groupStart);
    wordIndex += block;
    if (first + CMF::kItemsPerBlock >= wordCount) break;
  }
  wordIndex[0] = static_cast<char>(CMF::kWordIndexMarker);
  wordIndex[1] = static_cast<char>(CMF::kWordPartSize);
  wordIndex[2] = static_cast<char>(kIndexPart);
  QByteArray counts;
  PutLE(counts, static_cast<uint32_t>((largestGroup + 1) / 2), 4);
  PutLE(counts, static_cast<uint32_t>(wordCount), 4);
  wordIndex.replace(CMF::kWordIndexHalfTokenWork, 8, counts);
  ASSERT_TRUE(TestSupport::WriteAll(dir + QStringLiteral("Tokens.Dat"), tokens));
  ASSERT_TRUE(TestSupport::WriteAll(dir + QStringLiteral("XrefNdx.Dat"), wordIndex));
  ASSERT_TRUE(TestSupport::WriteAll(dir + QStringLiteral("Xref.Dat"), QByteArray()));
  TTextOpt cache;  // empty: every word comes from the word list
  ASSERT_TRUE(cache.SaveCache(dir));
}

}  // namespace EngineFixture

namespace EngineFixture {

// The engine started over a catalogue of its own for the life of the
// object: the global catalogue the engine reads, and no module open
// afterwards.
class TEngineScope {
 public:
  TEngineScope() {
    BibleCtl = std::make_unique<TBibleCtl>();
    InitialDLLInit();
    DefaultVersion = 0;
  }
  ~TEngineScope() {
    ShutDownAllDatabases();
    FinalDLLInit();
    BibleCtl.reset();
  }
  TEngineScope(const TEngineScope&) = delete;
  TEngineScope& operator=(const TEngineScope&) = delete;

  // Catalogues a compiled module of the folder (with or without its
  // trailing delimiter).
  static void AddCompiled(const QString& abbreviation, uint8_t moduleCode, const QString& folder) {
    ASSERT_TRUE(BibleCtl->AddModuleWithModuleCode(abbreviation, moduleCode));
    BibleCtl->SetModuleCode(moduleCode);
    BibleCtl->SetModuleDBCode(BibleCtlFormat::kDbCompiled);
    BibleCtl->SetModulePath(folder.endsWith(QLatin1Char('/')) ? folder.chopped(1) : folder);
    BibleCtl->SetModuleTitle(abbreviation + QStringLiteral(" title"));
    BibleCtl->EndAccess();
  }

  // Catalogues the bundled King James Version under the abbreviation,
  // compiled once and kept for the run. Call it under
  // ASSERT_NO_FATAL_FAILURE.
  static void AddCompiledKjv(const QString& abbreviation = QStringLiteral("KJV")) {
    QString error;
    const QString folder = TestSupport::CompiledKjv(error);
    ASSERT_FALSE(folder.isEmpty()) << error.toStdString();
    AddCompiled(abbreviation, mcBible, folder);
  }
};

}  // namespace EngineFixture

// A catalogue in temporary folders with the engine started over it. Modules
// are added with AddModule.
class EngineTest : public CatalogueTest {
 protected:
  // Writes the module into the test's folder and catalogues it as a
  // compiled module of its code.
  void AddModule(const EngineFixture::TModuleSource& source) {
    const QString folder = Folder(QStringLiteral("Modules/") + source.abbreviation);
    EngineFixture::WriteModule(folder, source);
    EngineFixture::TEngineScope::AddCompiled(source.abbreviation, source.moduleCode, folder);
  }

  EngineFixture::TEngineScope engine;
};
