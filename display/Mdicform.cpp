#include "display/Mdicform.h"

#include <QVBoxLayout>

#include "core/EngineSeam.h"
#include "core/QelTypes.h"
#include "core/WinSys.h"
#include "platform/WindowMessages.h"
#include "display/Common.h"
#include "display/RichBox.h"
#include "display/RichBoxModel.h"
#include "modules/BibleCtl.h"
#include "modules/BibleDat.h"
#include "modules/DLLVTxt.h"

namespace {

// The caller id the passage window selects its version with.
constexpr int32_t kPassageCaller = 27;
// The markup table's kind of a text window.
constexpr uint8_t kTextWindowKind = 0;

}  // namespace

TMdiChild::TMdiChild(QWidget* main) : TForm(main) {
  // A window of its own (not a dialog): it has the usual frame buttons and
  // stays above its owner.
  setWindowFlags(Qt::Window);
  setObjectName(QStringLiteral("MdiChild"));
  // The main window finds its text windows by this mark.
  setProperty("qelTextWindow", true);
  setAttribute(Qt::WA_DeleteOnClose, true);
  box_ = new TRichBox(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(box_);
  MWPBox_ControlInit(*box_);
  resize(695, 477);
}

TMdiChild::~TMdiChild() = default;

bool TMdiChild::FormInit(TChildType kind, const QString& noteLang, uint8_t noteType, int32_t notePtr,
                         int32_t noteNmbr, int32_t version, const TAltVersion& altVersions, uint8_t displayFlags) {
  FormId = kind;
  NoteLang = noteLang;
  NoteType = noteType;
  NotePtr = notePtr;
  NoteNmbr = noteNmbr;
  VersionId = version >= 0 ? version : notePtr;
  AltVersionIds = altVersions;
  DisplayFlags = displayFlags;
  Initialised = false;
  if (kind != ctVSN || VersionId < 0) return false;
  TEngineSelection* engine = EngineSelection();
  if (engine == nullptr || !engine->SetMdsPtr(VSN, VersionId, displayFlags, kPassageCaller)) return false;
  const TVersification* header = CurrentVersification();
  if (header == nullptr) return false;
  const int32_t verse = std::max(1, noteNmbr);
  const std::optional<TBookChapterVerse> place = SplitAbsoluteVerse(*header, verse);
  if (!place) return false;
  // The chapter: from its first verse to its last.
  const int32_t first = verse - (place->verse - 1);
  const int32_t chapterIndex = header->GetBookChapterIndex(place->book) + place->chapter - 1;
  const int32_t count = header->GetVersesPerChapter(chapterIndex);
  const QString book = header->GetBooks(place->book);
  HTXTBOX(VSN, VersionId, kTextWindowKind, Opt.fontSize, Opt.fixedFontSize, 0);
  paragraphs_.clear();
  paragraphs_ << QStringLiteral("\\b1 \\fs32 \\qc ") + book.toUpper() + QLatin1Char(' ') +
                     QString::number(place->chapter) + QStringLiteral("\\b0 \\fs24 \\par ");
  for (int32_t v = first; v < first + count; ++v) {
    QString text;
    if (VerseTxt(VSN, VersionId, v, displayFlags, text, lsVerseNumber, false, altVersions, false, false) == kVerseOk) {
      paragraphs_ << text;
    }
  }
  MWPBox_FormInit(*box_, document_, 0, VersionId, {}, VSN, wcPassageWindow, 0);
  for (int i = 0; i < paragraphs_.size(); ++i) MWPBox_ParaInsert(document_, i + 1, paragraphs_[i]);
  MWPBox_FormEnd(*box_, document_, wcPassageWindow, 1, -1, -1);
  QString abbreviation;
  if (BibleCtl) abbreviation = BibleCtl->Name(VSN, VersionId);
  ChildCaption = abbreviation + QStringLiteral(" - ") + book + QLatin1Char(' ') + QString::number(place->chapter);
  setWindowTitle(ChildCaption);
  Initialised = true;
  return true;
}

bool TMdiChild::event(QEvent* event) {
  if (event->type() == Platform::MessageEventType(CM_SetChildFocus)) {
    raise();
    activateWindow();
    box_->setFocus();
    return true;
  }
  return TForm::event(event);
}

TMdiChild* MdiMake(QWidget* main, TChildType kind, bool minimised, const QRect& bounds, uint8_t noteType,
                   int32_t notePtr) {
  auto* window = new TMdiChild(main);
  window->FormId = kind;
  window->NoteType = noteType;
  window->NotePtr = notePtr;
  if (bounds.width() > 0 && bounds.height() > 0) window->setGeometry(bounds);
  if (minimised) window->setWindowState(Qt::WindowMinimized);
  return window;
}
