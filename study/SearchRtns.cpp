#include "study/SearchRtns.h"

#include <QRegularExpression>
#include <algorithm>
#include <exception>

#include "core/EngineSeam.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "modules/BibleCtl.h"
#include "modules/BibleCtlFormat.h"
#include "modules/BibleFil.h"
#include "modules/Common.h"
#include "modules/DLLCalls.h"
#include "modules/DLLData.h"
#include "modules/DLLSrch.h"
#include "modules/DLLVTxt.h"
#include "modules/GrkHeb.h"
#include "study/PassageRtns.h"

namespace {

// Base of the caller number given to SetMdsPtr; the shortcut's enum value is added, so the calls
// use 56, 57 and 58.
constexpr int32_t kCallerRangeDialog = 56;

// The three range words of the message catalogue ("Bible Old New").
QString RangeKeywords() {
  const QString keywords = GetMessage(kControlDefaultBibleRanges);
  ClearExcessMessageLines();
  return keywords;
}

// One module of the catalogue for the search list, when it qualifies.
std::optional<TSearchModule> ListedModule(uint8_t noteType, TNotePtr p, bool compiledOnly) {
  TSearchModule module;
  bool compiled = false;
  {
    // The getters below take no module argument: they read the entry FindModuleType has just
    // found, so that call must come first and succeed. The block ends the cursor's scope before
    // Title, which is given the module explicitly.
    ScopedCatalogueCursor cursor(BibleCtl.get());
    if (!BibleCtl->FindModuleType(noteType, p) || !IsModuleMarked(noteType)) return std::nullopt;
    module.noteType = noteType;
    module.notePtr = p;
    module.moduleCode = BibleCtl->GetModuleCode();
    module.abbreviation = BibleCtl->GetModuleAbr();
    compiled = BibleCtl->GetModuleDBCode() == BibleCtlFormat::kDbCompiled;
  }
  if (compiledOnly && !compiled) return std::nullopt;
  // Installation modules are dropped by abbreviation, and only among notes; the other types skip
  // this test.
  if (noteType == NTS && IsInstallationModule(module.abbreviation)) return std::nullopt;
  module.line = BibleCtl->Title(noteType, p);
  return module;
}

}  // namespace

// ---- Modules ------------------------------------------------------------------------

TSearchModuleList SearchModuleItems(bool biblesOnly, uint8_t resultNoteType, TNotePtr resultNotePtr) {
  TSearchModuleList list;
  if (!BibleCtl) return list;
  const auto addAll = [&](uint8_t noteType, bool compiledOnly) {
    for (TNotePtr p = 0; p < BibleCtl->ModuleTypeCount(noteType); ++p) {
      if (std::optional<TSearchModule> module = ListedModule(noteType, p, compiledOnly))
        list.items.push_back(*module);
    }
  };
  addAll(VSN, false);
  if (!biblesOnly) {
    for (const uint8_t noteType : {NTS, GRK, HEB, TPC}) addAll(noteType, true);
  }
  // Items were added type by type, Bibles first; the stable sort keeps that order between lines
  // that differ only in case.
  std::stable_sort(list.items.begin(), list.items.end(), [](const TSearchModule& a, const TSearchModule& b) {
    return a.line.compare(b.line, Qt::CaseInsensitive) < 0;
  });
  // Gives a position in the sorted list, so it must not be used before the sort.
  const auto indexOf = [&](uint8_t noteType, TNotePtr notePtr) {
    for (size_t i = 0; i < list.items.size(); ++i) {
      if (list.items[i].noteType == noteType && list.items[i].notePtr == notePtr) return static_cast<int>(i);
    }
    return -1;
  };
  list.target = indexOf(resultNoteType, resultNotePtr);
  if (list.target < 0) list.target = indexOf(VSN, DefaultVersion);
  if (list.target < 0 && !list.items.empty()) list.target = 0;
  return list;
}

// One pass notes which versification families occur, and a code of neither family ends it at once
// with false. Bible with notes gives true, Bible with Apocrypha false, and Apocrypha with a
// non-standard Bible true.
bool SearchRangeApplies(const std::vector<uint8_t>& checkedModuleCodes) {
  bool standard = false;
  bool ownVersification = false;
  for (const uint8_t code : checkedModuleCodes) {
    if (code == mcBible || code == mcNotes || code == mcXrefs || code == mcThemes) {
      standard = true;
    } else if (code == mcNonStdBible || code == mcApocrypha) {
      ownVersification = true;
    } else {
      return false;
    }
  }
  return !(standard && ownVersification);
}

// ---- Ranges ---------------------------------------------------------------------------

TNotePtr SearchRangeBible(uint8_t noteType, TNotePtr notePtr) {
  return noteType == VSN ? notePtr : DefaultVersion;
}

// The typed text is not kept: SearchRg turns it into two verse numbers, and range.text is rebuilt
// from those, so differently typed texts for the same verses end up with the same wording.
std::optional<TSearchRange> ParseSearchRange(TNotePtr bible, const QString& text) {
  TSearchRange range;
  if (!SearchRg(VSN, bible, text.trimmed(), RangeKeywords(), range.low, range.high)) return std::nullopt;
  const QString from = VrsToRef(VSN, bible, range.low, lsModuleAbbreviation);
  const QString to = VrsToRef(VSN, bible, range.high, lsModuleAbbreviation);
  // Books of another canon ("Ge - Re" for a Bible of the deuterocanonical
  // books) can give verses past the Bible's end: no range of this Bible.
  if (from.isEmpty() || to.isEmpty()) return std::nullopt;
  range.text = from + QStringLiteral(" - ") + to;
  return range;
}

std::optional<TSearchRange> WholeSearchRange(TNotePtr bible) {
  const auto [low, high] = RangeShortcutBounds(bible, rsWholeBible);
  // RangeShortcutBounds answers {1, 1} when it cannot reach the Bible, so a high bound of 1 counts
  // as no range.
  if (high < low || high <= 1) return std::nullopt;
  // Goes through the text form so that a whole-Bible range gets the same parsing, checks and
  // wording as a typed one.
  return ParseSearchRange(bible, VrsToRef(VSN, bible, low, lsModuleAbbreviation) + QStringLiteral(" - ") +
                                     VrsToRef(VSN, bible, high, lsModuleAbbreviation));
}

TRangeDialogBible RangeDialogBible(TNotePtr bible) {
  const uint8_t code = ModuleCodeOf(VSN, bible);
  if (code == mcNonStdBible || code == mcApocrypha || code == mcKoran) return {bible, false};
  return {DefaultVersion, true};
}

std::pair<int32_t, int32_t> RangeDialogBounds(TNotePtr bible, const QString& text) {
  int32_t low = 1;
  int32_t high = 1;
  // Empty text is caught before the parser, which would read it as the whole Bible. Both bounds
  // are set again on failure because SearchRg may already have written to them.
  if (text.trimmed().isEmpty() || !SearchRg(VSN, bible, text.trimmed(), RangeKeywords(), low, high)) {
    low = high = 1;
  }
  // Bounds of 500 and 20 come back as 500 and 500.
  return {low, std::max(low, high)};
}

QString RangeDialogText(const QString& fromBook, const QString& fromChapter, const QString& fromVerse,
                        const QString& toBook, const QString& toChapter, const QString& toVerse) {
  return fromBook + QLatin1Char(' ') + fromChapter + QLatin1Char(':') + fromVerse + QStringLiteral(" - ") +
         toBook + QLatin1Char(' ') + toChapter + QLatin1Char(':') + toVerse;
}

std::pair<int32_t, int32_t> RangeShortcutBounds(TNotePtr bible, TRangeShortcut shortcut) {
  TEngineSelection* selection = EngineSelection();
  // CurrentVersification takes no Bible, so this selection has to succeed before it is asked.
  if (selection == nullptr || !selection->SetMdsPtr(VSN, bible, 0, kCallerRangeDialog + shortcut))
    return {1, 1};
  const TVersification* header = CurrentVersification();
  if (header == nullptr) return {1, 1};
  const int32_t total = header->NumberOfVerses();
  const int32_t firstNew = header->FirstNTVerse();
  switch (shortcut) {
    case rsOldTestament:
      // With the first New Testament verse at 101 and 150 verses in all, the Old Testament is 1 to
      // 100 and the New 101 to 150. If the New Testament starts at verse 1, max keeps the high
      // bound at 1 instead of 0.
      return {1, std::max(1, firstNew - 1)};
    case rsNewTestament:
      return {firstNew, total};
    default:
      return {1, total};
  }
}

// ---- The search -------------------------------------------------------------------------

bool QueryNeedsGreekFootnotes(const QString& query) {
  static const QRegularExpression separators(QStringLiteral("[ #&*\\-@|~]"));
  static const QRegularExpression capitals(QStringLiteral("^[A-Z]+$"));
  const QStringList words = query.split(separators, Qt::SkipEmptyParts);
  // One matching word is enough: "logos NA*" splits into "logos" and "NA" and gives true, while
  // "Na" does not match.
  return std::any_of(words.begin(), words.end(),
                     [](const QString& w) { return capitals.match(w).hasMatch(); });
}

QString ConvertToUnicode(const QString& text) {
  QString converted = ConvertQELGreekHebrewToUnicode(text);
  converted.remove(QStringLiteral("\\~"));
  converted.remove(QStringLiteral("\\^"));
  return converted;
}

TTypingFont TypingFont(const QString& text) {
  // Reads from the end and skips whatever has no case, such as digits, blanks and Hebrew letters:
  // "abc NA 2" gives the standard font.
  for (auto ch = text.crbegin(); ch != text.crend(); ++ch) {
    if (ch->isUpper()) return tfStandard;
    if (ch->isLower()) return tfGreek;
  }
  return tfUnchanged;
}

uint8_t BookNameFontSlot(int32_t codePage) {
  // The bounds check keeps the cast from wrapping: code page 300 would otherwise become slot 44.
  if (codePage == kGreekCodePage || codePage == kHebrewCodePage || codePage < 0 || codePage > UINT8_MAX)
    return 0;
  return static_cast<uint8_t>(codePage);
}

TSearchOutcome RunSearch(const TSearchRequest& request) {
  TSearchOutcome outcome;
  outcome.displayFlags = request.displayFlags;
  if (CodePage(request.noteType, request.notePtr) == kGreekCodePage &&
      (request.displayFlags & dfFootnotes) == 0 && QueryNeedsGreekFootnotes(request.query)) {
    outcome.displayFlags |= dfFootnotes;
  }
  // Lexicons and topics are not verse-numbered: the range does not apply.
  const bool whole = request.noteType == GRK || request.noteType == HEB || request.noteType == TPC;
  SearchState.rangeLow = whole ? 0 : request.rangeLow;
  SearchState.rangeHigh = whole ? INT32_MAX : request.rangeHigh;
  SearchInUserVerseList = request.inUserVerseList;
  TVerseListArray list{0};
  try {
    outcome.code =
        request.phrase
            ? SearchPh(request.noteType, request.notePtr, outcome.displayFlags, request.query, list)
            : SearchWd(request.noteType, request.notePtr, outcome.displayFlags, request.query, list);
  } catch (const std::exception& error) {
    outcome.kind = skFailure;
    outcome.failure = QStringLiteral("Search Failure - ") + QString::fromUtf8(error.what());
    return outcome;
  }
  // Once the engine call has returned, the requested bounds replace the 0 to INT32_MAX used for a
  // lexicon or topics module.
  SearchState.rangeLow = request.rangeLow;
  SearchState.rangeHigh = request.rangeHigh;
  if (outcome.code == srFound) {
    // srFound alone does not mean a hit: the list's first element must also be positive.
    outcome.kind = list.empty() || list[0] <= 0 ? skNoHit : skFound;
    outcome.list = std::move(list);
  } else if (outcome.code == srWordNotFound) {
    outcome.kind = skUnresolved;
    outcome.word = Parserr();
  } else {
    outcome.kind = skFailure;
    outcome.failure = QStringLiteral("Search Failure");
  }
  return outcome;
}

// ---- Word wheel -------------------------------------------------------------------------

TWheelOffer SoundAlikeWords(uint8_t noteType, TNotePtr notePtr, const QString& word) {
  TWheelOffer offer;
  if (word.isEmpty()) return offer;
  if (word.startsWith(QLatin1Char('*'))) {
    offer.editText = word;
    return offer;
  }
  // WordSX overwrites its argument with each word it finds, so it works on a copy and `word` stays
  // intact for the fallback below. True starts the scan, false continues it, and a non-zero result
  // ends it.
  QString candidate = word;
  for (int32_t result = WordSX(noteType, notePtr, candidate, true); result == 0;
       result = WordSX(noteType, notePtr, candidate, false)) {
    offer.words << candidate;
  }
  if (offer.words.isEmpty()) offer.editText = word.left(1);
  return offer;
}

std::optional<QString> ReplaceUnresolvedWord(const QString& query, const QString& word,
                                             const QString& replacement) {
  // The added blanks let the first and last words match like those in the middle, and keep "love"
  // from matching inside "loved".
  const QString framed = QLatin1Char(' ') + query.trimmed() + QLatin1Char(' ');
  const QString target = QLatin1Char(' ') + word + QLatin1Char(' ');
  const qsizetype at = framed.indexOf(target, 0, Qt::CaseSensitive);
  // An empty word would make the target two blanks, which could match a gap in the query.
  if (word.isEmpty() || at < 0) return std::nullopt;
  // Up to and including the blank before the word, then the new word after
  // a blank, then the rest from the blank after the word.
  const QString replaced =
      framed.left(at + 1) + QLatin1Char(' ') + replacement + framed.mid(at + target.size() - 1);
  return replaced.trimmed();
}
