#include "modules/DLLCalls.h"

#include <algorithm>

#include "core/DLLMisc.h"
#include "core/DLLSqsh.h"
#include "core/EngineSeam.h"
#include "core/IoLib.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"

TReps MarkupReps;

namespace {

// Placeholders of these codes would be mistaken for markup when a text is
// expanded again, so no entry takes them.
bool IsReservedPlaceholder(int code) {
  switch (code) {
    case 0x1F: case '[': case '\\': case ']': case '{': case '}': case 0xAB: case 0xBB:
      return true;
    default:
      return false;
  }
}

}  // namespace

int32_t CodePage(uint8_t noteType, TNotePtr notePtr) {
  TEngineSelection* selection = EngineSelection();
  if (selection == nullptr || !selection->SetMdsPtr(noteType, notePtr, 0, 11)) return 0;
  const TVersification* header = selection->CurrentHeader();
  return header == nullptr ? 0 : header->CodePage();
}

void HTClr() {
  MarkupReps.lastIndex = -1;
  MarkupReps.fontState = 1;
}

void HTRep(uint16_t mask, const QString& markup, const QString& on, const QString& off,
           uint8_t kind) {
  if (markup.isEmpty()) Signal(QStringLiteral("DllCalls:HTRep1 - Null input key"));
  ++MarkupReps.lastIndex;
  while (IsReservedPlaceholder(MarkupReps.lastIndex + 32)) {
    if (MarkupReps.lastIndex > kReplacementCount - 1)
      Signal(QStringLiteral("DllCalls:HTRep2 - Out of String Space"));
    MarkupReps.entries[static_cast<size_t>(MarkupReps.lastIndex)] = TReplacements{};
    ++MarkupReps.lastIndex;
  }
  if (MarkupReps.lastIndex > kReplacementCount - 1)
    Signal(QStringLiteral("DllCalls:HTRep3 - Out of String Space"));
  MarkupReps.entries[static_cast<size_t>(MarkupReps.lastIndex)] =
      TReplacements{mask, kind, markup, on, off};
}

uint16_t HTSelect(uint16_t mask) {
  const uint16_t previous = MarkupReps.selectionMask;
  MarkupReps.selectionMask = mask;
  return previous;
}

QString ReplaceWord(const QString& word, bool mark, const TReplaceList& list) {
  if (!list.loaded || list.find.isEmpty()) return word;
  qsizetype low = 0;
  qsizetype high = list.find.size() - 1;
  while (high - low > 1) {
    const qsizetype middle = (low + high) / 2;
    if (StringCompare(word, list.find[middle]) < 0)
      high = middle;
    else
      low = middle;
  }
  qsizetype found = -1;
  if (word == list.find[low])
    found = low;
  else if (low + 1 < list.find.size() && word == list.find[low + 1])
    found = low + 1;
  if (found < 0 || found >= list.replace.size() || list.replace[found].isEmpty()) return word;
  QString result = list.replace[found];
  if (mark && list.find.first() == QLatin1String("*")) result += QLatin1Char('*');
  return result;
}

void LoadReplaceList(const QString& folder, TReplaceList& list) {
  list = TReplaceList{};
  const QString fileName = PathCombine(folder, QStringLiteral("Replace.Lst"));
  QStringList lines;
  if (!File_Exists(fileName) || !LoadFromFile(lines, fileName)) return;
  std::sort(lines.begin(), lines.end(),
            [](const QString& a, const QString& b) { return StringCompare(a, b) < 0; });
  (void)SaveToFile(lines, fileName);
  for (const QString& line : lines) {
    list.find.append(Token(line, 1));
    list.replace.append(Token(line, 2));
  }
  list.loaded = !lines.isEmpty();
}

uint16_t CrcRtn(QByteArrayView bytes, uint16_t start) { return crc(bytes, start); }

uint16_t FixCRC(uint16_t value) {
  unsigned hours = value >> 11;
  unsigned minutes = (value >> 5) & 0x3Fu;
  unsigned twoSeconds = value & 0x1Fu;
  if (hours >= 24) hours -= 16;
  if (minutes >= 60) minutes -= 32;
  if (twoSeconds >= 30) twoSeconds -= 16;
  return static_cast<uint16_t>((hours << 11) | (minutes << 5) | twoSeconds);
}
