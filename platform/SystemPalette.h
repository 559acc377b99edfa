#pragma once
// The system's default palette: the twenty static colours every display of
// the original platform offers (the sixteen VGA colours and four extras in
// entries 8 to 11). Colours are red + 256 green + 65536 blue.

#include <array>
#include <cstdint>

namespace Platform {

const std::array<uint32_t, 20>& SystemDefaultPalette();

}  // namespace Platform
