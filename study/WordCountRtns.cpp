/*
 * Fetches each listed verse as display text and counts the places where the wanted text begins,
 * after bringing both to the same case if asked.
 */
#include "study/WordCountRtns.h"

#include "core/UniCode.h"
#include "modules/DLLCalls.h"
#include "modules/DLLVTxt.h"

namespace {

constexpr int32_t kCallerWordCount = 98;
constexpr QChar kStrongsMarker(0xFF44);

}  // namespace

int32_t CountWordInVerses(uint8_t noteType, TNotePtr notePtr, uint8_t displayFlags,
                          const TVerseListArray& verses, const QString& word, bool caseSensitive) {
  if (word.trimmed().isEmpty() || verses.empty()) return 0;
  const QString wanted = caseSensitive ? word : word.toLower();
  // Flag bit 1 is added when the module's attributes have it; displayFlags is a by-value copy, so
  // the caller's flags do not change.
  if (noteType == VSN && IsNumeric(word.trimmed())) {
    // The Strong's numbers become part of the text counted.
    (void)SetMdsPtr(noteType, notePtr, displayFlags, kCallerWordCount);
    if ((VrsAttr(noteType, notePtr) & 1) != 0) displayFlags |= 1;
  }
  int32_t count = 0;
  // Element 0 holds the count and the verses start at 1. A count of 5 in a vector of 4 elements is
  // cut to 3, which keeps the loop inside the vector.
  const int32_t listed = std::min<int32_t>(verses[0], static_cast<int32_t>(verses.size()) - 1);
  for (int32_t i = 1; i <= listed; ++i) {
    QString text;
    (void)VerseTxt(noteType, notePtr, verses[static_cast<size_t>(i)], displayFlags, text, lsNone, true, {},
                   false, false);
    // Removed before matching, since a marker inside a phrase would break the match.
    text.remove(kStrongsMarker);
    if (!caseSensitive) text = text.toLower();
    // Every place an occurrence begins counts, overlapping ones too.
    for (qsizetype at = text.indexOf(wanted); at >= 0; at = text.indexOf(wanted, at + 1)) ++count;
  }
  return count;
}
