// Arbitrary bytes through the compressor and back: the stream must not
// depend on how the input and output were split, and must expand to the
// input. The first byte chooses the splits.
#include <cstddef>
#include <cstdint>

#include "core/DLLSqsh.h"
#include "fuzz/FuzzCheck.h"

namespace {
using FuzzCheck::Require;
constexpr int kInBlocks[] = {1, 7, 100, 4096};
constexpr int kOutBlocks[] = {4, 5, 64, 4096};
}  // namespace

int FuzzCrushRoundTrip(const uint8_t* data, size_t size) {
  if (size == 0 || size > 1'000'000) return 0;
  const QByteArrayView input(data + 1, static_cast<qsizetype>(size - 1));
  const QByteArray whole = CrushStream(input);
  const QByteArray split = CrushStream(input, kInBlocks[data[0] & 3], kOutBlocks[(data[0] >> 2) & 3]);
  Require(split == whole);
  const auto back = ExpandCrushStream(whole, kInBlocks[(data[0] >> 4) & 3], kOutBlocks[(data[0] >> 6) & 3]);
  Require(back && *back == input.toByteArray());
  return 0;
}

#ifdef QEL_FUZZER_MAIN
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzCrushRoundTrip(data, size);
}
#endif
