#include "display/DispTxt.h"

#include <algorithm>
#include <optional>

#include "core/EngineSeam.h"
#include "core/QelTypes.h"
#include "display/Common.h"
#include "display/Mdicform.h"
#include "display/RichBox.h"
#include "modules/BibleCtl.h"
#include "modules/BibleDat.h"
#include "modules/DLLVTxt.h"

namespace {

// The caller id the passage window selects its version with.
constexpr int32_t kPassageCaller = 27;
// The markup table's kind of a text window.
constexpr uint8_t kTextWindowKind = 0;

}  // namespace

// For now the window shows the chapter of its verse: its title, then one
// paragraph per verse.
void DispTxt_FormInit(TMdiChild& window) {
  if (window.MWPBox == nullptr || window.VersionId < 0) return;
  TEngineSelection* engine = EngineSelection();
  if (engine == nullptr || !engine->SetMdsPtr(VSN, window.VersionId, window.ChildDisplayFlags, kPassageCaller)) {
    return;
  }
  const TVersification* header = CurrentVersification();
  if (header == nullptr) return;
  const int32_t verse = std::max(1, window.NoteNmbr);
  const std::optional<TBookChapterVerse> place = SplitAbsoluteVerse(*header, verse);
  if (!place) return;
  const int32_t first = verse - (place->verse - 1);
  const int32_t chapterIndex = header->GetBookChapterIndex(place->book) + place->chapter - 1;
  const int32_t count = header->GetVersesPerChapter(chapterIndex);
  const QString book = header->GetBooks(place->book);
  HTXTBOX(VSN, window.VersionId, kTextWindowKind, Opt.fontSize, Opt.fixedFontSize, 0);
  MWPBox_FormInit(*window.MWPBox, window.MwpCntrl, 0, window.VersionId, {}, VSN, window.WindowClass, 0);
  int32_t index = 1;
  MWPBox_ParaInsert(window.MwpCntrl, index++,
                    QStringLiteral("\\b1 \\fs32 \\qc ") + book.toUpper() + QLatin1Char(' ') +
                        QString::number(place->chapter) + QStringLiteral("\\b0 \\fs24 \\par "));
  for (int32_t v = first; v < first + count; ++v) {
    QString text;
    if (VerseTxt(VSN, window.VersionId, v, window.ChildDisplayFlags, text, lsVerseNumber, false,
                 window.AltVersionId, false, false) == kVerseOk) {
      MWPBox_ParaInsert(window.MwpCntrl, index++, text);
    }
  }
  MWPBox_FormEnd(*window.MWPBox, window.MwpCntrl, window.WindowClass, 1, -1, -1);
  window.SrchIndexPtr = verse;
  QString abbreviation;
  if (BibleCtl) abbreviation = BibleCtl->Name(VSN, window.VersionId);
  window.FormCaptionSet(abbreviation + QStringLiteral(" - ") + book + QLatin1Char(' ') +
                        QString::number(place->chapter));
}

void DispTxt_FormKeyDown(TMdiChild& /*window*/, uint16_t& key, TShiftState /*shift*/) { key = 0; }
