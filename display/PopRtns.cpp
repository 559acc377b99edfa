#include "display/PopRtns.h"

#include <array>

#include "core/IoLib.h"
#include "modules/BibleCtl.h"

namespace {

// The command items of a text window's menu (display/Mdicform.h keeps
// their order).
constexpr int kCommandItemCount = 42;

// The visibility table: one string per command item (TPopMenuItem order),
// one character per view (TPopView order).
constexpr std::array<const char*, kCommandItemCount> kPopViewTable = {
    "111111",  // Next
    "111111",  // Previous
    "101111",  // Select Note
    "100011",  // Context
    "100111",  // VerseList
    "100111",  // Xrefs
    "000111",  // Themes
    "111111",  // Clipboard Copy
    "000111",  // Version
    "000111",  // Strong's
    "111111",  // Clipboard Append
    "111111",  // Help
    "000111",  // Footnotes
    "000111",  // Variants
    "111000",  // User Note
    "111111",  // Copy Window to Clipboard
    "000000",  // Paste from Clipboard
    "111111",  // Print Window
    "111111",  // Edit Note
    "111000",  // Word Wrap
    "111111",  // Copy to Clipboard (RTF)
    "101111",  // Rotate Carousel
    "000111",  // Alternate Version
    "111000",  // Note Search
    "000000",  // Maximize/Restore
    "101111",  // Sync Scrolling
    "111111",  // Append to Clipboard (RTF)
    "000111",  // Read Current Verse
    "000111",  // Start Reading from Current Verse
    "001000",  // Pronounce Word
    "111100",  // BookMark
    "000011",  // Word Count
    "000111",  // Show Primary Version Only
    "100100",  // Next Book
    "100100",  // Next Chapter
    "100100",  // Previous Book
    "100100",  // Previous Chapter
    "000100",  // Paragraph Mode
    "000011",  // Read Continuously
    "111111",  // Window List
    "000101",  // Annotate Bible Text
    "010000",  // Library
};

// Version types 0..12 and whether two of them may stand side by side.
constexpr int kVersionTypeCount = 13;
constexpr int kTypeApocrypha = 8;
constexpr int kTypeNonStandard = 9;
constexpr int kTypeKoran = 12;

// The digit short cuts, built at start-up: [kind][digit].
std::array<std::array<QString, 10>, 5> digitShortCuts;
const std::array<const char*, 5> kDigitPrefixes = {"Alt+", "Ctrl+", "Shift+", "Ctrl+Alt+", "Ctrl+Shift+"};

// The version's catalogue code page and module code; False when unknown.
bool VersionFacts(int32_t version, uint8_t& codePage, uint8_t& code) {
  if (!BibleCtl || version < 0) return false;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  const bool found = BibleCtl->FindModuleType(VSN, version);
  if (found) {
    codePage = BibleCtl->GetModuleCodePage();
    code = BibleCtl->GetModuleCode();
  }
  return found;
}

}  // namespace

bool PopModuleExists(uint8_t noteType, int32_t module) {
  if (!BibleCtl) return false;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  return BibleCtl->FindModuleType(noteType, module);
}

QString PopModuleAbbreviation(uint8_t noteType, int32_t module) {
  if (!BibleCtl) return QString();
  ScopedCatalogueCursor cursor(BibleCtl.get());
  return BibleCtl->FindModuleType(noteType, module) ? BibleCtl->GetModuleAbr() : QString();
}

bool PopModuleSelected(uint8_t noteType, int32_t module) {
  if (!BibleCtl) return false;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  return BibleCtl->FindModuleType(noteType, module) && (noteType > VSN || BibleCtl->GetModuleSelected());
}

bool PopModuleReverseText(uint8_t noteType, int32_t module) {
  if (!BibleCtl) return false;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  return BibleCtl->FindModuleType(noteType, module) && BibleCtl->GetModuleReverseText();
}

bool PopViewShows(int item, int view) {
  if (item < 0 || item >= kCommandItemCount || view < 0 || view >= kPopViewCount) return false;
  return kPopViewTable[static_cast<size_t>(item)][view] == '1';
}

// ---- Versions side by side ------------------------------------------------------------------

int PopVrsnType(int32_t version) {
  uint8_t codePage = 0;
  uint8_t code = 0;
  if (!VersionFacts(version, codePage, code)) return 0;
  switch (codePage) {
    case 3:
    case 4:
    case 7:
    case 10:
      return 0;
    case 0:
      if (code == mcNonStdBible) return kTypeNonStandard;
      if (code == mcApocrypha) return kTypeApocrypha;
      if (code == mcKoran) return kTypeKoran;
      return 0;
    default:
      return codePage < kVersionTypeCount ? codePage : 0;
  }
}

bool PopVersionTypesCompatible(int a, int b) {
  if (a < 0 || b < 0 || a >= kVersionTypeCount || b >= kVersionTypeCount) return false;
  const auto ordinary = [](int type) { return type <= 7 || type == 10 || type == 11; };
  if (ordinary(a)) return ordinary(b);
  if (a == kTypeApocrypha || a == kTypeKoran) return a == b;
  return false;  // a non-standard Bible stands beside nothing
}

bool PopCheckVersion(int32_t a, int32_t b) {
  if (a == b || a == -1 || b == -1) return false;
  if (!PopModuleExists(VSN, a) || !PopModuleExists(VSN, b)) return false;
  if (!PopModuleSelected(VSN, a) || !PopModuleSelected(VSN, b)) return false;
  return PopVersionTypesCompatible(PopVrsnType(a), PopVrsnType(b));
}

bool PopVrsnCheck(int32_t a, int32_t b) {
  return PopCheckVersion(a, b);
}

bool PopAltVrsnCheck(int32_t alternate, int32_t version) {
  return PopCheckVersion(version, alternate) &&
         PopModuleReverseText(VSN, alternate) == PopModuleReverseText(VSN, version);
}

void ScreenAlternateVersions(int32_t version, TAltVersion& altVersions) {
  for (auto i = static_cast<ptrdiff_t>(altVersions.size()) - 1; i >= 0; --i) {
    if (!PopAltVrsnCheck(altVersions[static_cast<size_t>(i)], version))
      altVersions.erase(altVersions.begin() + i);
  }
}

// ---- Digit short cuts ----------------------------------------------------------------------

QString PopDigitShortCutText(TDigitShortCut kind, int n) {
  if (n < 0 || n > 9 || kind < dsAlt || kind > dsCtrlShift) return QString();
  return digitShortCuts[static_cast<size_t>(kind)][static_cast<size_t>(n)];
}

void InitialPopRtns() {
  for (size_t kind = 0; kind < kDigitPrefixes.size(); ++kind) {
    for (int digit = 0; digit <= 9; ++digit)
      digitShortCuts[kind][static_cast<size_t>(digit)] =
          QLatin1String(kDigitPrefixes[kind]) + QString::number(digit);
  }
}

// ---- Menu captions and modules -----------------------------------------------------------

QString PopNoteName(const QString& text) {
  const QString first = text.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
  const auto active = [](const QString& abbreviation) {
    if (!BibleCtl || abbreviation.isEmpty()) return false;
    ScopedCatalogueCursor cursor(BibleCtl.get());
    return BibleCtl->FindActiveModule(abbreviation);
  };
  if (active(first)) return first;
  QString plain = first;
  plain.remove(QLatin1Char('&'));
  if (active(plain)) return plain;
  SignalContinue(QStringLiteral("Poprtns:PopNoteName - Module Abbreviation Invalid: <") + text +
                 QStringLiteral("> <") + plain + QLatin1Char('>'));
  return QString();
}

int32_t PopNotePtr(const QString& text) {
  const QString abbreviation = PopNoteName(text);
  if (abbreviation.isEmpty() || !BibleCtl) return -1;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  return BibleCtl->FindActiveModule(abbreviation) ? BibleCtl->GetModuleNotePtr() : -1;
}
