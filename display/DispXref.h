#pragma once
// The cross-reference window's driver: the verses of a cross-reference
// list. A list may begin with module entries: an element of 31,103 or more
// names the Bible in which the list is shown (module index = element -
// 31,103). Loading and positioning are those of the verse-list windows
// (display/SrchXref.h). GUI thread only.

#include <cstdint>

class TMdiChild;
struct THT;

// The first module-entry value of a cross-reference list.
inline constexpr int32_t kXrefModuleEntry = 31103;

// First fill; False when the window closes itself (an empty list, or one
// of module entries only).
bool DispXref_FormInit(TMdiChild& window);
// Loads the verse of entry `index` in version `module` into paragraph
// `paragraph`; 1 when inserted, 0 when it failed (reported).
int32_t DispXref_FormLoadVerse(TMdiChild& window, uint16_t paragraph, int32_t index, int32_t module,
                               bool suppress);
// The caption for the verse.
void DispXref_FormTitle(TMdiChild& window, int32_t verse);
// Follows synchronised scrolling: the window shows the cross references of
// the verse from the cross-reference module of its version (the old list
// goes to the history). Nothing when the verse has none.
void DispXref_FormSync(TMdiChild& window, int32_t verse);
// The cross references of the verse in the cross-reference module (the
// catalogue's GetModuleTSK), read for the window's version and display
// flags into the item's verse list; False when there is no such module or
// its entry for the verse cannot be read.
bool DispXref_CrossReferences(const TMdiChild& window, int32_t verse, THT& item);
