/*
 * Answers the passage dialog's questions from two sources: the module catalogue and the
 * versification of a Bible. The book, chapter and verse lists first make their Bible the engine's
 * current module through SelectBible, so calling them changes that shared state. The catalogue
 * questions move the catalogue's cursor under a ScopedCatalogueCursor. Places are 0-based here,
 * while the engine's reference functions count from 1.
 */
#include "study/PassageRtns.h"

#include <algorithm>
#include <stdexcept>

#include "core/EngineSeam.h"
#include "modules/BibleCtl.h"
#include "modules/BibleCtlFormat.h"
#include "modules/BibleFil.h"
#include "modules/Common.h"
#include "modules/DLLCalls.h"

namespace {

constexpr uint8_t kHelpEditNote = 38;
constexpr uint8_t kHelpViewNote = 141;
constexpr uint8_t kHelpViewPassage = 142;

// Caller ids of the engine's selection, for its diagnostics.
constexpr int32_t kCallerBooks = 61;
constexpr int32_t kCallerChapters = 62;
constexpr int32_t kCallerVerses = 63;

// The Bible's versification, the Bible made current; nullptr when it cannot be.
const TVersification* SelectBible(TNotePtr bible, int32_t callerId) {
  // A missing engine and a failed selection both give nullptr, which the callers turn into an
  // empty list or 0. The versification belongs to the current module, so it is fetched anew on
  // each call and not kept.
  TEngineSelection* selection = EngineSelection();
  if (selection == nullptr || !selection->SetMdsPtr(VSN, bible, 0, callerId)) return nullptr;
  return CurrentVersification();
}

}  // namespace

bool IsModuleMarked(uint8_t noteType) {
  // Reads the mark at the catalogue's cursor, so the caller must have found the module first, as
  // PassageModuleItems does.
  return noteType > VSN || BibleCtl->GetModuleSelected();
}

uint8_t PassageHelpTopic(uint16_t mode) {
  switch (mode) {
    case pmEditNote:
      return kHelpEditNote;
    case pmViewNote:
      return kHelpViewNote;
    default:
      return kHelpViewPassage;
  }
}

std::vector<TModuleItem> PassageModuleItems(uint8_t noteType, bool textFormOnly) {
  std::vector<TModuleItem> items;
  if (!BibleCtl) return items;
  const int32_t count = BibleCtl->ModuleTypeCount(noteType);
  for (TNotePtr p = 0; p < count; ++p) {
    QString abbreviation;
    bool textForm = false;
    bool selected = false;
    {
      // The cursor is held just for this block: the fields are copied out before Title is called
      // for the same module.
      ScopedCatalogueCursor cursor(BibleCtl.get());
      if (!BibleCtl->FindModuleType(noteType, p)) continue;
      abbreviation = BibleCtl->GetModuleAbr();
      textForm = BibleCtl->GetModuleDBCode() == 0;
      selected = IsModuleMarked(noteType);
    }
    if (!selected || IsInstallationModule(abbreviation) || (textFormOnly && !textForm)) continue;
    items.push_back({p, BibleCtl->Title(noteType, p)});
  }
  // Lines that differ in case alone count as equal and stay in catalogue order.
  std::stable_sort(items.begin(), items.end(), [](const TModuleItem& a, const TModuleItem& b) {
    return a.line.compare(b.line, Qt::CaseInsensitive) < 0;
  });
  return items;
}

uint8_t ModuleCodeOf(uint8_t noteType, TNotePtr notePtr) {
  ScopedCatalogueCursor cursor(BibleCtl.get());
  if (!BibleCtl || !BibleCtl->FindModuleType(noteType, notePtr)) return mcUndefined;
  return BibleCtl->GetModuleCode();
}

TNotePtr BookBibleFor(TNotePtr bible) {
  const uint8_t code = ModuleCodeOf(VSN, bible);
  // A Bible missing from the catalogue has the code mcUndefined and so falls back to the default
  // Bible too.
  return code != mcBible && code != mcUndefined ? bible : DefaultVersion;
}

QStringList PassageBookNames(TNotePtr bible, bool abbreviations) {
  QStringList names;
  const TVersification* header = SelectBible(bible, kCallerBooks);
  if (header == nullptr) return names;
  for (int32_t book = 0; book < header->NumberOfBooks(); ++book) {
    names << (abbreviations ? header->GetBookAbr(book) : header->GetBooks(book));
  }
  return names;
}

int32_t PassageChapterCount(TNotePtr bible, int32_t book) {
  const TVersification* header = SelectBible(bible, kCallerChapters);
  if (header == nullptr || book < 0 || book >= header->NumberOfBooks()) return 0;
  // The index holds each book's first chapter, counted through the whole Bible. With 50 for book 1
  // and 90 for book 2, book 1 has 40 chapters. The last book needs the entry after it.
  return header->GetBookChapterIndex(book + 1) - header->GetBookChapterIndex(book);
}

int32_t PassageVerseCount(TNotePtr bible, int32_t book, int32_t chapter) {
  const TVersification* header = SelectBible(bible, kCallerVerses);
  if (header == nullptr || book < 0 || book >= header->NumberOfBooks() || chapter < 0) return 0;
  const int32_t first = header->GetBookChapterIndex(book);
  // Keeps a chapter from running into the next book: with book 1 starting at 50 and book 2 at 90,
  // chapter 40 gives 90 and is refused.
  if (first + chapter >= header->GetBookChapterIndex(book + 1)) return 0;
  try {
    return header->GetVersesPerChapter(first + chapter);
  } catch (const std::out_of_range&) {
    return 0;
  }
}

std::optional<TPassagePlace> PassagePlaceOfVerse(TNotePtr bible, int32_t verse) {
  const int32_t book = ReferenceToBookNumber(VSN, bible, verse);
  const int32_t chapter = ReferenceToChapterNumber(VSN, bible, verse);
  const int32_t inChapter = ReferenceToVerseNumber(VSN, bible, verse);
  // One part below 1 voids the whole place. Otherwise book 43, chapter 3, verse 16 becomes {42, 2,
  // 15}.
  if (book < 1 || chapter < 1 || inChapter < 1) return std::nullopt;
  return TPassagePlace{book - 1, chapter - 1, inChapter - 1};
}

QString PassagePlaceReference(TNotePtr bible, const TPassagePlace& place) {
  const TVersification* header = SelectBible(bible, kCallerBooks);
  // The book is checked because it indexes the versification; chapter and verse are written plus 1
  // as they come.
  if (header == nullptr || place.book < 0 || place.book >= header->NumberOfBooks()) return QString();
  return header->GetBookAbr(place.book) + QLatin1Char(' ') + QString::number(place.chapter + 1) +
         QLatin1Char(':') + QString::number(place.verse + 1);
}

QString PassageReferenceStart(const QString& text) {
  const qsizetype dash = text.indexOf(QLatin1Char('-'));
  return (dash < 0 ? text : text.left(dash)).trimmed();
}

int32_t PassageReferenceVerse(TNotePtr bible, const QString& text) {
  const QString reference = PassageReferenceStart(text);
  // A text such as "-18" has nothing before its dash and ends here, without asking the engine.
  if (reference.isEmpty()) return 0;
  return ReferencePassageToVerseNumber(VSN, bible, reference);
}

bool PassageWindowReusable(const TReuseCandidate& window, uint8_t kind, uint8_t noteType,
                           uint8_t moduleCode) {
  if (window.minimised || window.locked || window.kind != kind || window.noteType != noteType) return false;
  return noteType != VSN || window.moduleCode == moduleCode;
}
