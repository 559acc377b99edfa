#include "display/Tiling.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "core/MdiLink.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/TileDefault.h"
#include "modules/BibleCtl.h"

namespace {

bool tiling = false;       // TileWindow is running
bool tilePending = false;  // TileWindowLater has asked

constexpr uint8_t kCodeDictionary = 8;
const char* const kCascadeNames[] = {"ccNone", "ccGrk", "ccHeb", "ccTpc", "ccNts",
                                     "ccVsn",  "ccSch", "ccXrf", "ccDct"};

QRect FallbackArea() {
  if (QScreen* screen = QGuiApplication::primaryScreen()) return screen->availableGeometry();
  return QRect(0, 0, 800, 600);
}

bool IsNormal(TMdiChild* window) {
  return window->WindowStateIsNormal();
}

}  // namespace

QRect GetWindowSize() {
  TMdiLink* main = MdiForm();
  const QRect area = main != nullptr ? main->ChildArea() : FallbackArea();
  const int panel = main != nullptr ? main->QuickStudyWidth() : 0;
  return QRect(0, 0, area.width() + panel, area.height());
}

QRect GetWindowChildSize() {
  TMdiLink* main = MdiForm();
  QRect area = main != nullptr ? main->ChildArea() : FallbackArea();
  if (IsMdiApplication()) area.moveTopLeft(QPoint(0, 0));
  return area;
}

void AdjustDimensions(QRect& rect) {
  const QRect area = GetWindowChildSize();
  int left = std::max(rect.left(), area.left());
  int top = std::max(rect.top(), area.top());
  int width = rect.width();
  int height = rect.height();
  if (left + width > area.left() + area.width()) width = area.left() + area.width() - left + 1;
  if (top + height > area.top() + area.height()) height = area.top() + area.height() - top + 1;
  rect = QRect(left, top, width, height);
}

void AdjustFormDimensions(QWidget* form) {
  if (form == nullptr) return;
  QRect bounds = ChildFrame(form)->geometry();
  AdjustDimensions(bounds);
  (void)ChildSetBounds(form, bounds);
}

bool ChildSetBounds(QWidget* form, const QRect& bounds) {
  if (form == nullptr) return false;
  QWidget* frame = ChildFrame(form);
  if (frame->geometry() == bounds) return false;
  if (auto* child = dynamic_cast<TMdiChild*>(form); child != nullptr && frame == form) {
    child->SetBounds(bounds.left(), bounds.top(), bounds.width(), bounds.height());
  } else {
    frame->setGeometry(bounds);
  }
  return true;
}

void ChildBringToFront(QWidget* form, const QString& caller) {
  if (form == nullptr) return;
  QWidget* frame = ChildFrame(form);
  if (frame->isVisible()) frame->raise();
  SetChildActive(form, caller + QStringLiteral("/Tiling.ChildBringToFront"));
}

// ---- Quick Study scaling ------------------------------------------------------------------

int32_t ScaleFormWidth(int32_t width) {
  TMdiLink* main = MdiForm();
  const int panel = main != nullptr ? main->QuickStudyWidth() : 0;
  const int client = main != nullptr ? main->ClientWidth() : 0;
  if (panel <= 0 || client <= 0) return width;
  return static_cast<int32_t>(static_cast<int64_t>(width) * (client - panel) / client);
}

int32_t ScaleFormLeft(int32_t left) {
  TMdiLink* main = MdiForm();
  const int panel = main != nullptr ? main->QuickStudyWidth() : 0;
  return panel > 0 ? ScaleFormWidth(left) + panel : left;
}

int32_t UnScaleFormWidth(int32_t width) {
  TMdiLink* main = MdiForm();
  const int panel = main != nullptr ? main->QuickStudyWidth() : 0;
  const int client = main != nullptr ? main->ClientWidth() : 0;
  // A panel as wide as the client leaves nothing to scale back from.
  if (panel <= 0 || client - panel <= 0) return width;
  return static_cast<int32_t>(static_cast<int64_t>(width) * client / (client - panel));
}

int32_t UnScaleFormLeft(int32_t left) {
  TMdiLink* main = MdiForm();
  const int panel = main != nullptr ? main->QuickStudyWidth() : 0;
  return panel > 0 ? UnScaleFormWidth(left - panel) : left;
}

// ---- Custom cascade ------------------------------------------------------------------------

uint8_t CustomCascadeType(TChildType kind, uint8_t noteType, int32_t module) {
  switch (kind) {
    case ctXRF:
      return 7;
    case ctSCH:
      return 6;
    case ctVSN:
      return 5;
    case ctNTS:
      break;
    default:
      return 0;
  }
  switch (noteType) {
    case GRK:
      return 1;
    case HEB:
      return 2;
    case TPC: {
      bool dictionary = false;
      if (BibleCtl && BibleCtl->FindModuleType(TPC, module))
        dictionary = BibleCtl->GetModuleCode() == kCodeDictionary;
      if (BibleCtl) BibleCtl->EndAccess();
      return dictionary ? 8 : 3;
    }
    case NTS:
      return 4;
    default:
      return 0;
  }
}

bool CustomCascadeGet(TChildType kind, uint8_t noteType, int32_t module, QRect& rect) {
  TMdiLink* main = MdiForm();
  if (main == nullptr) return false;
  const QString name = QString::fromLatin1(kCascadeNames[CustomCascadeType(kind, noteType, module)]);
  for (const QString& line : main->FCustomCascadeLines) {
    const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (fields.isEmpty() || fields[0] != name) continue;
    auto field = [&fields](int i) { return i < fields.size() ? fields[i].toInt() : 0; };
    const int top = ChildFormTopInternal(field(1));
    rect = QRect(field(2), top, field(4), field(3));
    return true;
  }
  return false;
}

// ---- Tiling ---------------------------------------------------------------------------------

void TileCount(int& notes, int& others) {
  notes = others = 0;
  int32_t cursor = 0;
  TMdiChild* window = nullptr;
  while (GetChild(cursor, window)) {
    if (!IsNormal(window)) continue;
    if (window->FormId == ctNTS)
      ++notes;
    else if (window->FormId <= ctVSN)
      ++others;
  }
}

void TileQELStyleInitial() {
  TMdiLink* main = MdiForm();
  if (main == nullptr) return;
  const QRect area = GetWindowChildSize();
  main->FQelStyleWidth = main->FQelStyleNoteWidth = UnScaleFormWidth(area.width() / 2);
  main->FQelStyleHeight = area.height() / 3;
}

void TileSingleWindow() {
  const QRect area = GetWindowChildSize();
  int32_t cursor = 0;
  TMdiChild* window = nullptr;
  while (GetChild(cursor, window)) {
    if (!IsNormal(window) || window->FormId == ctIMG) continue;
    // Not a resize by the reader.
    window->LastWidth = area.width();
    window->LastHeight = area.height();
    (void)ChildSetBounds(window, area);
  }
}

void TileWindow() {
  TMdiLink* main = MdiForm();
  if (tiling || main == nullptr) return;
  tiling = true;
  QWidget* active = ActiveChild();
  switch (main->FTilingMode) {
    case 6:
      TileSingleWindow();
      break;
    case 8:
      TileDefaultWindow();
      break;
    default:
      break;
  }
  // Windows enlarged by their own command keep the whole width.
  const QRect area = GetWindowChildSize();
  int32_t cursor = 0;
  TMdiChild* window = nullptr;
  while (GetChild(cursor, window)) {
    if (!window->WindowMaximized) continue;
    const QRect bounds = ChildFrame(window)->geometry();
    (void)ChildSetBounds(window, QRect(area.left(), bounds.top(), area.width(), bounds.height()));
  }
  if (active != nullptr) ChildBringToFront(active, QStringLiteral("Tiling.TileWindow"));
  tiling = false;
}

void TileWindowLater() {
  if (tilePending) return;
  tilePending = true;
  QMetaObject::invokeMethod(
      qApp,
      [] {
        tilePending = false;
        TileWindow();
      },
      Qt::QueuedConnection);
}

void TileWindowNew(TMdiChild* window, int32_t /*sequenceLimit*/) {
  TMdiLink* main = MdiForm();
  if (main == nullptr || window == nullptr) return;
  if (main->FTilingMode == 6) {
    TileSingleWindow();
    ChildBringToFront(window, QStringLiteral("Tiling.TileWindowNew-1"));
  }
}
