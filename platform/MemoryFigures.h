#pragma once
// The machine's memory in full 64-bit figures, for what a person reads (a
// machine of today has more memory than the 32-bit status record counts).

#include <cstdint>

namespace Platform {

// Load in percent of physical memory in use; the virtual figures are this
// process's address space and what of it is not yet taken.
struct MemoryFigures {
  uint32_t memoryLoad = 0;
  uint64_t totalPhys = 0;
  uint64_t availPhys = 0;
  uint64_t totalPageFile = 0;
  uint64_t availPageFile = 0;
  uint64_t totalVirtual = 0;
  uint64_t availVirtual = 0;
};
MemoryFigures GetMemoryFigures();

}  // namespace Platform
