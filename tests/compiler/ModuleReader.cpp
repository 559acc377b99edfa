/*
 * Makes a record of its own the engine's current module through the global MdsPtr, opens a module
 * folder into it, and turns the engine's answers into words and verse lists. Verse text runs from
 * Tokens through TokenText, which caches each token's text, to Texts, which applies the capital
 * codes. WordVerses and StrongsVerses find an offset and length by different routes and both
 * decode through ListAt. Lookups leave their results in shared engine state, so read those before
 * the next lookup.
 */
#include "tests/compiler/ModuleReader.h"

#include "modules/AsmRtns.h"
#include "modules/CompiledModuleFormat.h"
#include "modules/DLLSrch.h"
#include "modules/DLLVrsn.h"
#include "modules/VersionFormat.h"
#include "tests/support/TestSupport.h"

namespace VF = VersionFormat;
namespace CMF = CompiledModuleFormat;

TModuleReader::TModuleReader(const QString& folder) : previous_(MdsPtr) {
  // DoInit is given only the folder, so MdsPtr must point at record_ before the call.
  MdsPtr = &record_;
  result_ = DoInit(folder);
  selection_.Add(VSN, 0, &record_.header);
  (void)selection_.SetMdsPtr(VSN, 0, 0, 0);
  scope_ = std::make_unique<ScopedEngineSelection>(&selection_);
}

TModuleReader::~TModuleReader() {
  // Closing comes first, while MdsPtr still points at record_; only then does the earlier module
  // return.
  DoEnd();
  MdsPtr = previous_;
}

std::vector<int32_t> TModuleReader::Tokens(int32_t verse) {
  return VerseTokens(verse);
}

QString TModuleReader::TokenText(int32_t token) {
  const auto it = texts_.constFind(token);
  if (it != texts_.constEnd()) return *it;
  const TDBControl& header = record_.header;
  const bool caseSensitive = header.StdByte(VF::kCaseSensitive) != 0;
  const int32_t base = header.StdInt(VF::kStrongsBase);
  QString text;
  if (token <= static_cast<int32_t>(CMF::kVariantToken)) {
    // Codes have no text.
  } else if (token <= VF::kLastHotSlot) {
    text = header.GetHotTokens(token);
    if (!caseSensitive && !header.GetHotTokensCase(token) && !text.isEmpty()) text[0] = text[0].toLower();
  } else if (header.StdByte(VF::kStrongsFlag) != 0 && token >= base) {
    // With the flag set, token base + 2377 gives "2377".
    text = QString::number(token - base);
  } else {
    ReadFil(token - static_cast<int32_t>(CMF::kFirstWordToken));
    text = record_.qel.currentWord;
    if (!caseSensitive && WordEntry.wordLength < 0 && !text.isEmpty()) text[0] = text[0].toLower();
  }
  // Mark strings begin with their two-character kind.
  if (text.startsWith(QLatin1Char(' '))) text = text.mid(2);
  texts_.insert(token, text);
  return text;
}

QStringList TModuleReader::Texts(int32_t verse) {
  QStringList texts;
  int32_t pendingCode = 0;
  for (const int32_t token : Tokens(verse)) {
    if (token == static_cast<int32_t>(CMF::kCapitalFirstToken) ||
        token == static_cast<int32_t>(CMF::kAllCapitalsToken)) {
      pendingCode = token;
      continue;
    }
    QString text = TokenText(token);
    // A token without text is skipped before text[0] is touched, and a pending capital code stays
    // for the next word.
    if (text.isEmpty()) continue;
    if (pendingCode == static_cast<int32_t>(CMF::kCapitalFirstToken)) text[0] = text[0].toUpper();
    if (pendingCode == static_cast<int32_t>(CMF::kAllCapitalsToken)) text = text.toUpper();
    pendingCode = 0;
    texts << text;
  }
  return texts;
}

std::vector<int32_t> TModuleReader::ListAt(int32_t offset, int32_t length) {
  QByteArray coded(length, '\0');
  DRead(dfXref, length, coded.data(), offset);
  // Element 0 holds the count and the verses follow, so 31103 leaves room for 31102 verses.
  std::vector<int32_t> list(31103);
  if (length == 0 || ListXref(list.data(), static_cast<int32_t>(list.size()),
                              reinterpret_cast<const uint8_t*>(coded.constData()), length) != 0)
    return {};
  return std::vector<int32_t>(list.begin() + 1, list.begin() + 1 + list[0]);
}

std::vector<int32_t> TModuleReader::WordVerses(const QString& word) {
  bool exact = false;
  (void)Find(word, exact);
  // Without an exact match WordEntry need not describe this word, so its offset is not used.
  if (!exact) return {};
  return ListAt(WordEntry.xrefOffset, WordEntry.xrefLength);
}

std::vector<int32_t> TModuleReader::StrongsVerses(int32_t number) {
  if (!record_.qel.files[dfXrefNdxs].open) return {};
  int32_t offset = 0;
  const int32_t length = ReadNdx(number, dfXrefNdxs, offset);
  return ListAt(offset, length);
}

QStringList LetterRuns(const QString& text) {
  return TestSupport::Words(text, [](QChar ch) { return ch.isLetterOrNumber(); });
}
