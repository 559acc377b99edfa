/*
 * Holds a constant table of twenty packed colours, built on the first call and shared by reference
 * with every caller.
 */
#include "platform/SystemPalette.h"

namespace Platform {

namespace {
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) {
  // Red lands in the low byte and blue in the third: Rgb(166, 202, 240) gives 0xF0CAA6.
  return r | g << 8 | b << 16;
}
}  // namespace

const std::array<uint32_t, 20>& SystemDefaultPalette() {
  static const std::array<uint32_t, 20> palette = {
      Rgb(0, 0, 0),       Rgb(128, 0, 0),     Rgb(0, 128, 0),     Rgb(128, 128, 0),   Rgb(0, 0, 128),
      Rgb(128, 0, 128),   Rgb(0, 128, 128),   Rgb(192, 192, 192), Rgb(192, 220, 192), Rgb(166, 202, 240),
      Rgb(255, 251, 240), Rgb(160, 160, 164), Rgb(128, 128, 128), Rgb(255, 0, 0),     Rgb(0, 255, 0),
      Rgb(255, 255, 0),   Rgb(0, 0, 255),     Rgb(255, 0, 255),   Rgb(0, 255, 255),   Rgb(255, 255, 255)};
  return palette;
}

}  // namespace Platform
