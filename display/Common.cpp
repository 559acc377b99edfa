/*
 * Sets up the markup table for a window or a print job: HTStrings fills it for the module and
 * sizes, the kind is recorded in the main window if there is one, and HTSelect gets the mask; a
 * separate search finds another occurrence of a text in a text control.
 */
#include "display/Common.h"

#include <array>
#include <cstdlib>

#include "core/MdiLink.h"
#include "display/RichBoxModel.h"
#include "display/TextBox.h"
#include "modules/DLLCalls.h"
#include "modules/NoteCatalogue.h"

namespace {

// Base masks of the kinds 0 to 9.
constexpr std::array<uint16_t, 10> kBaseMasks = {58, 104, 105, 184, 0, 10, 72, 73, 136, 1024};

constexpr int32_t kGreekCodePage = 4;

void RecordKind(uint8_t kind) {
  if (TMdiLink* link = MdiForm()) link->FHyperTextKind = kind;
}

}  // namespace

// Kind 0 with flag 1 gives 58 | 0x900 | 0x80 = 0x9BA, and 0x9AA in code page 4; a kind above 9
// starts from 0.
uint16_t HTXTBOXMask(uint8_t kind, uint8_t flag, int32_t codePage) {
  if (kind == kHyperTextPlain) return kBaseMasks[kHyperTextPlain];
  uint16_t mask = kind < kBaseMasks.size() ? kBaseMasks[kind] : 0;
  mask |= 0x100 | 0x800;
  if (flag == 1) mask |= 0x80;
  if (codePage == kGreekCodePage) mask &= static_cast<uint16_t>(~0x10);
  return mask;
}

void HTXTBOX(uint8_t noteType, TNotePtr notePtr, uint8_t kind, int32_t textFontSize, int32_t fixedFontSize,
             uint8_t flag) {
  HTStrings(textFontSize, fixedFontSize, 0, noteType, notePtr);
  RecordKind(kind);
  const std::optional<TNoteModule> module = FindNoteModule(noteType, notePtr);
  (void)HTSelect(HTXTBOXMask(kind, flag, module ? module->codePage : 0));
}

void HTPRT(uint8_t noteType, TNotePtr notePtr) {
  HTStrings(Opt.fontSize, Opt.fixedFontSize, 0, noteType, notePtr);
  RecordKind(kHyperTextPrint);
  (void)HTSelect(4);
}

int FindTextLocation(const QString& text, const TRichBoxModel& control, int position) {
  int found = control.FindText(text, position);
  if (found < 0) found = control.FindText(text, 0);
  // For a five-character text sought from 40, a hit at 43 gives -1 and a hit at 45 is returned.
  if (found < 0 || std::abs(found - position) < text.size()) return -1;
  return found;
}
