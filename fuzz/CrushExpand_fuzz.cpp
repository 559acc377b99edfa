// Arbitrary bytes as a crushed stream. The expander must end every stream
// (finished, or damaged) without reading or writing out of bounds, make
// progress on every call, and never hang; output past a cap is thrown away.
// The first byte chooses how the stream is split into input and output
// blocks.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/DLLSqsh.h"
#include "fuzz/FuzzCheck.h"

namespace {
using FuzzCheck::Require;
constexpr int kBlocks[] = {1, 3, 7, 64, 512, 4096, 30720, 65535};
// One code can stand for 7936 symbols, each a repeat of up to 254 bytes.
constexpr size_t kOutputCap = size_t{64} << 20;
}  // namespace

int FuzzCrushExpand(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int inBlock = kBlocks[data[0] & 7];
  const int outBlock = kBlocks[(data[0] >> 3) & 7];
  ++data;
  --size;

  auto work = std::make_unique<TExpandState>();
  initExpandCrush(*work);
  std::vector<uint8_t> out(static_cast<size_t>(outBlock));
  size_t pos = 0, produced = 0;
  for (;;) {
    const size_t offered = std::min(size - pos, static_cast<size_t>(inBlock));
    const bool final = pos + offered == size;
    uint16_t inCount = static_cast<uint16_t>(offered);
    uint16_t outCount = static_cast<uint16_t>(outBlock);
    const bool done = expandCrush(data + pos, inCount, out.data(), outCount, *work, final);
    const bool withinBlocks = inCount <= offered && outCount <= outBlock;
    Require(withinBlocks);
    if (!withinBlocks) return 0;
    pos += inCount;
    produced += outCount;
    if (done || work->Damaged || produced > kOutputCap) return 0;
    const bool progressed = inCount > 0 || outCount > 0;
    Require(progressed);  // else it would hang
    if (!progressed) return 0;
  }
}

#ifdef QEL_FUZZER_MAIN
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzCrushExpand(data, size);
}
#endif
