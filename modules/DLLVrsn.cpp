#include "modules/DLLVrsn.h"

#include "core/Common.h"
#include "core/EngineSeam.h"
#include "modules/BibleCtl.h"
#include "modules/BibleDat.h"
#include "modules/CompiledModuleFormat.h"

#include <algorithm>

bool VerseChk(int32_t verse) {
  TEngineSelection* selection = EngineSelection();
  const TVersification* header = CurrentVersification();
  if (selection == nullptr || header == nullptr) return false;
  const int32_t total = header->NumberOfVerses();
  const uint8_t noteType = selection->CurrentNoteType();
  // Lexicons, topics and pictures number their entries from 0 and keep one
  // past the count for the closing entry.
  const int32_t last = (noteType == NTS || noteType == VSN) ? total : total + 1;
  return verse >= 1 && verse <= last;
}

void FmtRef(QString& reference, int32_t style) {
  const TVersification* header = CurrentVersification();
  QString book;
  switch (style) {
    case 1:
      book = header ? header->GetBookAbr(CurrentRef.book) : QString();
      break;
    case 2:
      book = header ? header->DefaultBookAbbreviation(CurrentRef.book) : QString();
      break;
    case 3:
      book = header ? header->GetBooks(CurrentRef.book) : QString();
      // Numbered books are stored "1Samuel" and shown "1 Samuel".
      if (!book.isEmpty() && book.at(0) <= QLatin1Char('3')) book.insert(1, QLatin1Char(' '));
      break;
    case 10:
      break;
    default:
      book = reference;
      break;
  }
  reference = Trim(book + QLatin1Char(' ') + QString::number(CurrentRef.chapter) + QLatin1Char(':') +
                   QString::number(CurrentRef.verseInChapter));
  CurrentRef.text = reference;
}

void Vrs2Ref(int32_t verse, int32_t style, QString& reference) {
  CurrentRef.verse = verse;
  CurrentRef.chapter = 0;
  CurrentRef.verseInChapter = 0;
  CurrentRef.text.clear();
  const TVersification* header = CurrentVersification();
  if (header == nullptr || !VerseChk(verse)) {
    reference.clear();
    return;
  }
  if (ModuleCodeToNoteType(header->ModuleCode()) == TPC) {
    reference = QString::number(verse);
    CurrentRef.text = reference;
    return;
  }
  const std::optional<TBookChapterVerse> place = SplitAbsoluteVerse(*header, verse);
  if (!place) {
    reference.clear();
    return;
  }
  CurrentRef.book = place->book;
  CurrentRef.chapter = place->chapter;
  CurrentRef.verseInChapter = place->verse;
  FmtRef(reference, style);
}

int32_t ListXref(int32_t* list, int32_t capacity, const uint8_t* bytes, int32_t byteCount) {
  if (capacity < 1) return 6;
  list[0] = -1;
  const TVersification* header = CurrentVersification();
  if (header == nullptr) return 5;
  const int32_t maxVerses = std::min<int32_t>(capacity - 1, 31102);
  int32_t count = 0;
  const auto store = [&](int32_t verse) {
    if (!VerseChk(verse)) return 5;
    if (count >= maxVerses) return 6;
    list[++count] = verse;
    return 0;
  };
  if (byteCount > 0 && (bytes[0] & CompiledModuleFormat::kCodedTokenBit) == 0) {
    for (int32_t i = 0; i + 4 <= byteCount; i += 4) {
      if (const int32_t r = store(static_cast<int32_t>(CompiledModuleFormat::GetLE(bytes + i, 4)))) return r;
    }
  } else {
    const int width = CompiledModuleFormat::AbsoluteEntryBytes(header->NumberOfVerses());
    int32_t previous = 0;
    int32_t i = 0;
    while (i < byteCount) {
      int32_t verse = 0;
      if (bytes[i] & CompiledModuleFormat::kCodedTokenBit) {
        if (i + width > byteCount) return 5;
        verse = static_cast<int32_t>(Decode(CompiledModuleFormat::GetLE(bytes + i, width)));
        i += width;
      } else {
        verse = previous + bytes[i];
        i += 1;
      }
      if (const int32_t r = store(verse)) return r;
      previous = verse;
    }
  }
  list[0] = count;
  return 0;
}
