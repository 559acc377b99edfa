// Arbitrary bytes as a squashed file. The reader must refuse or expand every
// file without reading or writing out of bounds, and never hang; a file it
// accepts must give at most the block room per block. Bytes it squashes must
// come back whole.
#include <cstddef>
#include <cstdint>

#include "core/DLLSqsh.h"
#include "fuzz/FuzzCheck.h"

using FuzzCheck::Require;

int FuzzSquashedFile(const uint8_t* data, size_t size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  TSquashFault fault = TSquashFault::None;
  const std::optional<QByteArray> plain = ExpandSquashedBytes(bytes, &fault);
  Require(plain.has_value() == (fault == TSquashFault::None));
  // Every block needs its two length bytes and expands to less than the room.
  Require(!plain || static_cast<size_t>(plain->size()) <= (size / 2 + 1) * SquashFormat::kBlockLimit);
  const std::optional<QByteArray> back = ExpandSquashedBytes(SquashBytes(bytes));
  Require(back && *back == bytes);
  return 0;
}

#ifdef QEL_FUZZER_MAIN
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzSquashedFile(data, size);
}
#endif
