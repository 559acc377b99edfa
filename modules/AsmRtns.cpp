/*
 * Unpacks a module's coded text into token numbers: TokenFormOf reads the layout from the header,
 * and DecodeTokenCodes follows it, appending to the caller's vector without clearing it.
 */
#include "modules/AsmRtns.h"

#include "modules/BibleDat.h"
#include "modules/CompiledModuleFormat.h"
#include "modules/VersionFormat.h"

namespace CMF = CompiledModuleFormat;

TTokenForm TokenFormOf(const TDBControl& header) {
  // Tested first, so this form wins when both flags are set.
  if (header.StdByte(VersionFormat::kLargeDataBase) != 0) return TTokenForm::ThreeByte;
  if (header.StdByte(VersionFormat::kSixteenBitTokens) != 0) return TTokenForm::SixteenBit;
  return TTokenForm::TwoByte;
}

void DecodeTokenCodes(QByteArrayView codes, TTokenForm form, std::vector<int32_t>& tokens) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(codes.data());
  const qsizetype size = codes.size();
  if (form == TTokenForm::SixteenBit) {
    // A single byte left at the end is ignored.
    for (qsizetype at = 0; at + 2 <= size; at += 2)
      tokens.push_back(static_cast<int32_t>(CMF::GetLE(bytes + at, 2)));
    return;
  }
  const int width = form == TTokenForm::ThreeByte ? 3 : 2;
  for (qsizetype at = 0; at < size;) {
    // Without the marker bit the byte is itself the token.
    if ((bytes[at] & CMF::kCodedTokenBit) == 0) {
      tokens.push_back(bytes[at++]);
      continue;
    }
    // A code cut off by the end is dropped, which keeps the read inside the data.
    if (at + width > size) return;
    tokens.push_back(static_cast<int32_t>(Decode(CMF::GetLE(bytes + at, width))));
    at += width;
  }
}
