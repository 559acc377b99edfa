/*
 * Sizes, places and stacks the open text windows according to the main window's tiling mode.
 * TileWindow lays out the desktop and TileWindowNew fits in one new window; both find windows with
 * GetChild and hand rectangles to ChildSetBounds. Stored widths and left edges are kept as if the
 * Quick Study panel took no room: the Scale functions turn them into screen values, the UnScale
 * functions turn them back. Stacking follows from call order, since the window passed last to
 * ChildBringToFront ends on top. Two flags keep one tiling from starting inside another and merge
 * queued requests.
 */
#include "display/Tiling.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "core/MdiLink.h"
#include "core/WinSysGui.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/RichBox.h"
#include "display/TileDefault.h"
#include "modules/BibleCtl.h"

namespace {

// Makes TileWindow return at once when it is entered again while a layout is still being applied.
bool tiling = false;       // TileWindow is running
// Stays set from the request until the queued call starts, so that several requests in between
// lead to one tiling.
bool tilePending = false;  // TileWindowLater has asked

// The module code that moves a TPC window from cascade class 3 to class 8.
constexpr uint8_t kCodeDictionary = 8;
constexpr int kCascadeClassCount = 9;
// The index is the cascade class, and the name is the first word of a stored cascade line.
// Changing a name breaks the match with lines already stored; changing the order pairs the names
// with other classes and font sizes.
const char* const kCascadeNames[kCascadeClassCount] = {"ccNone", "ccGrk", "ccHeb", "ccTpc", "ccNts",
                                                       "ccVsn",  "ccSch", "ccXrf", "ccDct"};

// Stands in for the child area while there is no main window; without a screen either, it is a
// fixed 800 by 600.
QRect FallbackArea() {
  if (QScreen* screen = QGuiApplication::primaryScreen()) return screen->availableGeometry();
  return QRect(0, 0, 800, 600);
}

bool IsNormal(TMdiChild* window) {
  return window->WindowStateIsNormal();
}

}  // namespace

// Adds the panel's width back to the child area, which gives the range that unscaled widths are
// measured in: an area of 900 beside a panel of 300 gives 1200. TileCheckQelStyleParms needs this
// one, while placing windows needs GetWindowChildSize.
QRect GetWindowSize() {
  TMdiLink* main = MdiForm();
  const QRect area = main != nullptr ? main->ChildArea() : FallbackArea();
  const int panel = main != nullptr ? main->QuickStudyWidth() : 0;
  return QRect(0, 0, area.width() + panel, area.height());
}

// MDI children are positioned relative to the area, so its corner becomes 0,0 there. Otherwise the
// area keeps its own corner, and callers have to add it to their offsets.
QRect GetWindowChildSize() {
  TMdiLink* main = MdiForm();
  QRect area = main != nullptr ? main->ChildArea() : FallbackArea();
  if (IsMdiApplication()) area.moveTopLeft(QPoint(0, 0));
  return area;
}

// In an area 1000 wide starting at 0, a window 300 wide at left -50 moves to 0, one at 1200 moves
// to 700, and one at 900 stays there but is cut to 100. The edges are computed as start plus size
// because QRect::right() and bottom() lie one pixel less far.
void AdjustDimensions(QRect& rect) {
  const QRect area = GetWindowChildSize();
  const int right = area.left() + area.width();
  const int bottom = area.top() + area.height();
  int width = std::min(rect.width(), area.width());
  int height = std::min(rect.height(), area.height());
  int left = std::max(rect.left(), area.left());
  int top = std::max(rect.top(), area.top());
  // A window that starts outside the area moves in; one that runs past its
  // edge ends there.
  if (left >= right) left = right - width;
  if (top >= bottom) top = bottom - height;
  if (left + width > right) width = right - left;
  if (top + height > bottom) height = bottom - top;
  rect = QRect(left, top, width, height);
}

// Measures the frame around the form, not the form itself, so the result can be passed back to
// ChildSetBounds unchanged. A null form gives a null rectangle.
QRect ChildBounds(QWidget* form) {
  return form != nullptr ? SysGetWindowRect(ChildFrame(form)) : QRect();
}

// The height a window's frame adds to its contents, used as the stagger between cascaded windows:
// a form 400 high in a frame 430 high gives 30.
int ChildCaptionStep(QWidget* form) {
  // An MDI window's frame is the area's own sub-window around it.
  if (QWidget* frame = ChildFrame(form); frame != nullptr && frame != form)
    return frame->height() - form->height();
  // Here the form has no separate frame widget around it, so the height comes from the margins the
  // window system draws.
  const QMargins frame = SysGetWindowFrame(ChildFrame(form));
  return frame.top() + frame.bottom();
}

// Pulls a window back inside the child area. CustomCascadeSetWindowPosition does this before it
// compares sizes, as the cut can change them.
void AdjustFormDimensions(QWidget* form) {
  if (form == nullptr) return;
  QRect bounds = ChildBounds(form);
  AdjustDimensions(bounds);
  (void)ChildSetBounds(form, bounds);
}

// The result tells whether the window had to be changed: false for a null form and for bounds it
// already has, in which case no move or resize is issued.
bool ChildSetBounds(QWidget* form, const QRect& bounds) {
  if (form == nullptr) return false;
  QWidget* frame = ChildFrame(form);
  if (ChildBounds(form) == bounds) return false;
  // A text window that is its own frame is placed through its own SetBounds; a form inside a
  // separate frame has that frame moved instead.
  if (auto* child = dynamic_cast<TMdiChild*>(form); child != nullptr && frame == form) {
    child->SetBounds(bounds.left(), bounds.top(), bounds.width(), bounds.height());
  } else {
    SysSetWindowRect(frame, bounds);
  }
  return true;
}

// A hidden frame is not raised, but the form is still made active. Callers that order several
// windows pass the bottom one first. The caller's name, extended with this function's, goes along
// to SetChildActive.
void ChildBringToFront(QWidget* form, const QString& caller) {
  if (form == nullptr) return;
  QWidget* frame = ChildFrame(form);
  if (frame->isVisible()) frame->raise();
  SetChildActive(form, caller + QStringLiteral("/Tiling.ChildBringToFront"));
}

// ---- Quick Study scaling ------------------------------------------------------------------

int32_t ScaleFormWidth(int32_t width) {
  // Shrinks a width meant for the whole client to the part beside the panel: with a client of 1200
  // and a panel of 300, 400 becomes 400 * 900 / 1200 = 300. Without a panel or a client width the
  // value passes through.
  TMdiLink* main = MdiForm();
  const int panel = main != nullptr ? main->QuickStudyWidth() : 0;
  const int client = main != nullptr ? main->ClientWidth() : 0;
  if (panel <= 0 || client <= 0) return width;
  // The product is formed in 64 bits, since width times client could overflow 32 bits before the
  // division brings it down.
  return static_cast<int32_t>(static_cast<int64_t>(width) * (client - panel) / client);
}

// A left edge shrinks like a width and then, outside MDI, moves right by the panel: with a client
// of 1200 and a panel of 300, 400 becomes 300 + 300 = 600.
int32_t ScaleFormLeft(int32_t left) {
  TMdiLink* main = MdiForm();
  const int panel = main != nullptr ? main->QuickStudyWidth() : 0;
  if (panel <= 0) return left;
  // The MDI area starts right of the panel itself.
  return IsMdiApplication() ? ScaleFormWidth(left) : ScaleFormWidth(left) + panel;
}

int32_t UnScaleFormWidth(int32_t width) {
  TMdiLink* main = MdiForm();
  const int panel = main != nullptr ? main->QuickStudyWidth() : 0;
  const int client = main != nullptr ? main->ClientWidth() : 0;
  // A panel as wide as the client leaves nothing to scale back from.
  if (panel <= 0 || client - panel <= 0) return width;
  // Rounded away from zero, so that scaling it again gives the width back:
  // a desktop saved and loaded beside the panel keeps its windows to the
  // pixel instead of losing one with every save.
  const int64_t magnitude = std::abs(static_cast<int64_t>(width)) * client;
  // With a client of 1000 and a panel of 300, 100 gives 100000 / 700, rounded up to 143, and 143 *
  // 700 / 1000 is 100 again. Plain division would give 142, which scales back to 99.
  const int64_t unscaled = (magnitude + (client - panel) - 1) / (client - panel);
  // The sign is put back after rounding the magnitude, so -100 becomes -143, the mirror of the
  // positive case. ScaleFormWidth truncates towards zero, so both signs survive the round trip.
  return static_cast<int32_t>(width < 0 ? -unscaled : unscaled);
}

// Reverses ScaleFormLeft in the opposite order: the panel comes off first, then the rest is
// unscaled. With a client of 1200 and a panel of 300, 600 becomes 300 and then 400.
int32_t UnScaleFormLeft(int32_t left) {
  TMdiLink* main = MdiForm();
  const int panel = main != nullptr ? main->QuickStudyWidth() : 0;
  if (panel <= 0) return left;
  return IsMdiApplication() ? UnScaleFormWidth(left) : UnScaleFormWidth(left - panel);
}

// ---- Custom cascade ------------------------------------------------------------------------

uint8_t CustomCascadeType(TChildType kind, uint8_t noteType, int32_t module) {
  // The class is the index into kCascadeNames and Opt.windowFontSize, so the numbers here and the
  // order there must agree. Class 0 stands for a window without a cascade place. Notes windows
  // leave this switch and are told apart by note type below.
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
      // The order of the conditions matters: GetModuleCode takes no argument and is asked only
      // after FindModuleType has found the module. With no catalogue, or a module that is not
      // found, the class is 3.
      ScopedCatalogueCursor cursor(BibleCtl.get());
      const bool dictionary =
          BibleCtl && BibleCtl->FindModuleType(TPC, module) && BibleCtl->GetModuleCode() == kCodeDictionary;
      return dictionary ? 8 : 3;
    }
    case NTS:
      return 4;
    default:
      return 0;
  }
}

// A class outside the table gives an empty name instead of reading past its end.
QString CustomCascadeID(uint8_t cascadeClass) {
  return cascadeClass < kCascadeClassCount ? QString::fromLatin1(kCascadeNames[cascadeClass]) : QString();
}

// Takes the first stored line whose first word is the class name. The rectangle is unscaled, so
// the caller has to apply the panel scaling, and it is left untouched when the result is false.
// Reading a line can also change the class's font size in Opt.
bool CustomCascadeGet(TChildType kind, uint8_t noteType, int32_t module, QRect& rect) {
  TMdiLink* main = MdiForm();
  const uint8_t cascadeClass = CustomCascadeType(kind, noteType, module);
  if (main == nullptr || cascadeClass == 0) return false;
  const QString name = CustomCascadeID(cascadeClass);
  for (const QString& line : main->FCustomCascadeLines) {
    if (line.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty) != name) continue;
    uint8_t readClass = 0;
    CustomCascadeReadValue(line, readClass, rect);
    return true;
  }
  return false;
}

// The field order is name, top, left, height, width, font size, which is not the order QRect
// takes. The font size is the class's current one in Opt, not a parameter, and class 0 gives an
// empty string.
QString CustomCascadeWriteValue(uint8_t cascadeClass, const QRect& rect) {
  if (cascadeClass == 0 || cascadeClass >= kCascadeClassCount) return QString();
  const QStringList fields = {
      CustomCascadeID(cascadeClass), QString::number(ChildFormTopExternal(rect.top())),
      QString::number(rect.left()),  QString::number(rect.height()),
      QString::number(rect.width()), QString::number(Opt.windowFontSize[cascadeClass])};
  return fields.join(QLatin1Char(' '));
}

// Counterpart of CustomCascadeWriteValue with a side effect: a sixth field may set the class's
// font size in Opt. Fields that are absent or not numbers read as 0, so a short line still yields
// a rectangle.
void CustomCascadeReadValue(const QString& line, uint8_t& cascadeClass, QRect& rect) {
  const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  auto field = [&fields](int i) { return i < fields.size() ? fields[i].toInt() : 0; };
  // -1 marks that no name has matched yet; 0 could not, because it is itself the index of a name.
  int number = -1;
  for (int i = 0; i < kCascadeClassCount; ++i) {
    if (!fields.isEmpty() && fields[0] == QLatin1String(kCascadeNames[i])) number = i;
  }
  // The first word may also be the class number: "5" gives class 5 just as "ccVsn" does. Other
  // text gives 0, and a number outside the table is turned into 0 below.
  if (number < 0 && !fields.isEmpty()) {
    bool numeric = false;
    number = fields[0].toInt(&numeric);
    if (!numeric) number = 0;
  }
  cascadeClass = number >= 0 && number < kCascadeClassCount ? static_cast<uint8_t>(number) : 0;
  // Fields 1 to 4 are top, left, height and width, hence the crossed indexes.
  rect = QRect(field(2), ChildFormTopInternal(field(1)), field(4), field(3));
  // Tests the count because an absent field would read as size 0; a line without a font size
  // leaves Opt as it is.
  if (fields.size() > 5) {
    const int size = field(5);
    // A size no size button gives (a damaged desktop) keeps the kind's own.
    if (size == -1)
      Opt.windowFontSize[cascadeClass] = Opt.fontSize;
    else if (IsTextSize(size))
      Opt.windowFontSize[cascadeClass] = size;
  }
}

// Removes the panel scaling before writing, so the line fits again whether or not the panel is
// open. Top and height go in as measured, because the panel takes away width only.
QString CustomCascadeLineOf(const TMdiChild* window) {
  const QRect bounds = ChildBounds(const_cast<TMdiChild*>(window));
  return CustomCascadeWriteValue(
      window->CascadeClass,
      QRect(UnScaleFormLeft(bounds.left()), bounds.top(), UnScaleFormWidth(bounds.width()), bounds.height()));
}

void CustomCascadeUpdate(const TMdiChild* window, const QString& line) {
  TMdiLink* main = MdiForm();
  // CustomCascadeWriteValue gives an empty line for a window without a class, and that ends here.
  if (main == nullptr || line.trimmed().isEmpty()) return;
  uint8_t cascadeClass = 0;
  QRect rect;
  CustomCascadeReadValue(line, cascadeClass, rect);
  const QString name = CustomCascadeID(cascadeClass);
  for (QString& stored : main->FCustomCascadeLines) {
    if (stored.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty) != name) continue;
    // While another window of the class is open the stored place stays
    // (the next one cascades from it); only the size follows.
    bool otherOpen = false;
    int32_t cursor = 0;
    TMdiChild* other = nullptr;
    while (GetChild(cursor, other)) {
      // The window itself is left out of the search, so a class counts as still open only through
      // another window.
      if (other != window && other->CascadeClass == cascadeClass) otherOpen = true;
    }
    if (otherOpen) {
      uint8_t storedClass = 0;
      QRect place;
      CustomCascadeReadValue(stored, storedClass, place);
      rect = QRect(place.topLeft(), rect.size());
    }
    stored = CustomCascadeWriteValue(cascadeClass, rect);
    // Stopping at the first match replaces that class's line in place; a new line is added only
    // when no stored one carries the name.
    return;
  }
  main->FCustomCascadeLines << CustomCascadeWriteValue(cascadeClass, rect);
  main->FCustomCascadeLines.sort();
}

// Looks for a place in a fixed order: beside a window of the same class, at the stored place of
// the class, beside one of the same kind, then beside the last window found. A window of class 0
// is left where it is, and so is the order of the others.
void TileCustomCascadeChildSetDimensions(TMdiChild* window, int32_t limit) {
  if (window == nullptr || window->CascadeClass == 0) return;
  TMdiChild* sameClass = nullptr;
  TMdiChild* sameKind = nullptr;
  TMdiChild* last = nullptr;
  int32_t cursor = 0;
  TMdiChild* other = nullptr;
  while (GetChild(cursor, other)) {
    // Windows numbered at or above the limit do not serve as reference, nor does the new window
    // itself. Later finds overwrite earlier ones, so the last match in GetChild order counts.
    if (other == window || !IsNormal(other) || other->SequenceNo >= limit) continue;
    if (other->CascadeClass == window->CascadeClass) sameClass = other;
    if (other->FormId == window->FormId) sameKind = other;
    last = other;
  }
  const QRect area = GetWindowChildSize();
  QRect stored;
  TMdiChild* reference = sameClass;
  if (reference == nullptr &&
      CustomCascadeGet(static_cast<TChildType>(window->FormId), window->NoteType, window->NotePtr, stored)) {
    // The stored left and width are scaled first and then fitted, because AdjustDimensions works
    // in screen coordinates.
    stored =
        QRect(ScaleFormLeft(stored.left()), stored.top(), ScaleFormWidth(stored.width()), stored.height());
    AdjustDimensions(stored);
    (void)ChildSetBounds(window, stored);
  } else {
    if (reference == nullptr) reference = sameKind != nullptr ? sameKind : last;
    if (reference != nullptr) {
      // One caption height below and to the right of the reference.
      const QRect r = ChildBounds(reference);
      // With a caption step of 30 the offset is 26, so a reference at 100,50 puts the new window
      // at 126,76.
      const int offset = ChildCaptionStep(reference) - 4;
      int left = r.left() + offset;
      int top = r.top() + offset;
      // Keeps the reference's size as far as the area allows; the far edge is what gives way, not
      // the offset.
      int width = std::min(r.width(), area.left() + area.width() - left);
      int height = std::min(r.height(), area.top() + area.height() - top);
      // A window the area's edge would cut below a usable size starts again
      // at the area's top left, as the cascade does: cut each time, every
      // further window of a class would be smaller, down to nothing.
      if (width < std::min(r.width(), kMinTileWidth) || height < std::min(r.height(), kMinTileHeight)) {
        left = area.left();
        top = area.top();
        width = std::min(r.width(), area.width());
        height = std::min(r.height(), area.height());
      }
      (void)ChildSetBounds(window, QRect(left, top, width, height));
    }
  }
  CustomCascadeSetWindowPosition();
}

// Sorts the windows so that larger ones are raised first and smaller ones end above them, where
// they stay reachable. The keyboard focus then goes to the text of the topmost window, if it has a
// text box.
void CustomCascadeSetWindowPosition() {
  std::vector<TMdiChild*> windows;
  int32_t cursor = 0;
  TMdiChild* window = nullptr;
  while (GetChild(cursor, window)) {
    if (!IsNormal(window)) continue;
    // Fitting comes before sorting, because the comparison below measures the windows as they then
    // stand.
    AdjustFormDimensions(window);
    windows.push_back(window);
  }
  const auto areaOf = [](TMdiChild* w) {
    const QRect r = ChildBounds(w);
    return static_cast<int64_t>(r.width()) * r.height();
  };
  const auto distanceOf = [](TMdiChild* w) {
    const QRect r = ChildBounds(w);
    return static_cast<int64_t>(r.left()) * r.left() + static_cast<int64_t>(r.top()) * r.top();
  };
  // An 800 by 600 window goes under a 400 by 300 one. Between equal areas, the one nearer the
  // coordinate origin goes underneath, so a cascade keeps the lower right window on top. Windows
  // equal in both respects keep GetChild's order.
  std::stable_sort(windows.begin(), windows.end(), [&](TMdiChild* a, TMdiChild* b) {
    if (areaOf(a) != areaOf(b)) return areaOf(a) > areaOf(b);
    return distanceOf(a) < distanceOf(b);
  });
  for (TMdiChild* w : windows) ChildBringToFront(w, QStringLiteral("Tiling.CustomCascadeSetWindowPosition"));
  if (!windows.empty() && windows.back()->MWPBox != nullptr) windows.back()->MWPBox->setFocus();
}

// ---- Tiling ---------------------------------------------------------------------------------

void TileCount(int& notes, int& others) {
  // Callers divide by these counts, so each has to deal with zero. Minimised or otherwise not
  // normal windows take no slot and are not counted.
  notes = others = 0;
  int32_t cursor = 0;
  TMdiChild* window = nullptr;
  while (GetChild(cursor, window)) {
    if (!IsNormal(window)) continue;
    // The second test relies on the numeric order of the window kinds: notes windows are taken out
    // first, and another kind above ctVSN is in neither count.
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
  TTileSizes& sizes = main->FTileSizes;
  // The widths are stored unscaled because TileQELStyle scales them when it uses them. With a
  // client of 1200, a panel of 300 and an area of 900, half is 450 and is stored as 600.
  sizes.FQelStyleWidth = sizes.FQelStyleNoteWidth = UnScaleFormWidth(area.width() / 2);
  sizes.FQelStyleHeight = area.height() / 3;
}

void TileSingleWindow() {
  const QRect area = GetWindowChildSize();
  int32_t cursor = 0;
  TMdiChild* window = nullptr;
  while (GetChild(cursor, window)) {
    if (!IsNormal(window) || window->FormId == ctIMG) continue;
    // Not a resize by the reader.
    window->LastWidth = area.width();
    // Both values have to be set ahead of ChildSetBounds, since a resize handled during that call
    // would otherwise still meet the old ones.
    window->LastHeight = area.height();
    (void)ChildSetBounds(window, area);
  }
}

// The arguments run top, left, height, width, and the position is an offset within the child area.
// Adding the area's corner makes the same layout arithmetic work outside MDI, where that corner
// need not be 0,0.
bool TileAssign(TMdiChild* window, int top, int left, int height, int width) {
  if (window == nullptr || !IsNormal(window)) return false;
  const QRect area = GetWindowChildSize();
  return ChildSetBounds(window, QRect(area.left() + left, area.top() + top, width, height));
}

// Reorders the windows after a layout without moving them. A normal text window as high or as wide
// as the area is put in no group and is not raised here, which leaves out full-width rows and
// full-height columns.
void SetWindowPosition() {
  const QRect area = GetWindowChildSize();
  std::vector<TMdiChild*> tiled, pictures, others;
  int32_t cursor = 0;
  TMdiChild* window = nullptr;
  while (GetChild(cursor, window)) {
    const QRect r = ChildBounds(window);
    if (!IsNormal(window))
      others.push_back(window);
    else if (window->FormId == ctIMG)
      pictures.push_back(window);
    else if (r.height() != area.height() && r.width() != area.width())
      tiled.push_back(window);
  }
  // Raising group after group leaves pictures above the tiled windows, and windows that are not in
  // the normal state above both.
  for (TMdiChild* w : tiled) ChildBringToFront(w, QStringLiteral("Tiling.SetWindowPosition-1"));
  for (TMdiChild* w : pictures) ChildBringToFront(w, QStringLiteral("Tiling.SetWindowPosition-3"));
  for (TMdiChild* w : others) ChildBringToFront(w, QStringLiteral("Tiling.SetWindowPosition-4"));
}

namespace {

// The normal-state windows of the kinds the stacking modes place.
std::vector<TMdiChild*> TiledWindows() {
  // The order is GetChild's, and the layouts hand out their slots in that order.
  std::vector<TMdiChild*> windows;
  int32_t cursor = 0;
  TMdiChild* window = nullptr;
  while (GetChild(cursor, window)) {
    if (IsNormal(window) && window->FormId != ctIMG) windows.push_back(window);
  }
  return windows;
}

// Slot i of n along the rows (horizontal) or columns of the child area,
// in a grid when the rows or columns would be too small to use.
void TileStacked(TMdiChild* only, bool rows) {
  int notes = 0;
  int others = 0;
  TileCount(notes, others);
  const int n = notes + others;
  // Leaves before the divisions by n below.
  if (n == 0) return;
  const QRect area = GetWindowChildSize();
  const int w = area.width();
  const int h = area.height();
  const std::vector<TMdiChild*> windows = only != nullptr ? std::vector<TMdiChild*>{only} : TiledWindows();
  for (size_t i = 0; i < windows.size(); ++i) {
    const int k = static_cast<int>(i);
    // The band starts at 0,0 because TileAssign adds the area's corner. Without a grid, the start
    // is multiplied before dividing: three rows in a height of 100 begin at 0, 33 and 66 and are
    // 33 high.
    if (const std::optional<QRect> slot = TileGridSlot(QRect(0, 0, w, h), n, k, !rows))
      (void)TileAssign(windows[i], slot->top(), slot->left(), slot->height(), slot->width());
    else if (rows)
      (void)TileAssign(windows[i], k * h / n, 0, h / n, w);
    else
      (void)TileAssign(windows[i], 0, k * w / n, h, w / n);
  }
  // When a single window was placed, the stacking of the others is left alone.
  if (only == nullptr) SetWindowPosition();
}

// The window system's cascade of MDI windows (the area's own cascade gives
// each window the small size its controls ask for): every window as large
// as the area less the stagger, each one caption lower and to the right of
// the one before, from the top left again after a third of the area.
void TileMdiCascade() {
  const std::vector<TMdiChild*> windows = TiledWindows();
  if (windows.empty()) return;
  const QRect area = GetWindowChildSize();
  // At least 1, because the step is a divisor in the next line.
  const int step = std::max(1, ChildCaptionStep(windows.front()));
  // An area 900 high with a step of 30 gives 10 staggers and windows 600 high. Offsets run from 0
  // to 300, so the eleventh window ends exactly at the bottom edge and the twelfth starts again at
  // the corner.
  const int staggers = std::max(1, area.height() / (3 * step));
  const QSize size(std::max(1, area.width() - staggers * step), std::max(1, area.height() - staggers * step));
  for (size_t i = 0; i < windows.size(); ++i) {
    const int offset = step * static_cast<int>(i % static_cast<size_t>(staggers + 1));
    (void)ChildSetBounds(windows[i], QRect(area.topLeft() + QPoint(offset, offset), size));
    ChildBringToFront(windows[i], QStringLiteral("Tiling.TileCascade"));
  }
}

}  // namespace

std::optional<QRect> TileGridSlot(const QRect& band, int count, int index, bool across) {
  const int extent = across ? band.width() : band.height();
  const int least = across ? kMinTileWidth : kMinTileHeight;
  if (count <= 1 || extent / count >= least) return std::nullopt;
  // An extent below the least size would give 0 per line and a division by zero in the next step.
  const int perLine = std::max(1, extent / least);
  const int lines = (count + perLine - 1) / perLine;
  const int inLine = (count + lines - 1) / lines;  // the lines as even as the count allows
  const int line = index / inLine;
  const int place = index % inLine;
  // Along a line the slots share the extent; the lines share the other way.
  const int other = across ? band.height() : band.width();
  // Each size is the distance to the next slot's start, so rounding leaves no gap: 1000 shared by
  // three gives 333, 333 and 334. A shorter last line keeps the same slot size and leaves its end
  // empty.
  const int alongStart = place * extent / inLine;
  const int alongSize = (place + 1) * extent / inLine - alongStart;
  const int acrossStart = line * other / lines;
  const int acrossSize = (line + 1) * other / lines - acrossStart;
  if (across) return QRect(band.left() + alongStart, band.top() + acrossStart, alongSize, acrossSize);
  // The same numbers with the directions exchanged: slots run downwards and the lines become
  // columns.
  return QRect(band.left() + acrossStart, band.top() + alongStart, acrossSize, alongSize);
}

void TileCascade() {
  if (IsMdiApplication()) {
    TileMdiCascade();
    return;
  }
  const QRect area = GetWindowChildSize();
  QPoint point = area.topLeft();
  for (TMdiChild* window : TiledWindows()) {
    // Half the window has to fit: in an area 1000 wide from 0, a window 600 wide may start at 700
    // at most, and is then cut to 300.
    const QSize size = ChildBounds(window).size();
    // A window that would mostly lie past the area starts the next round
    // at the top left; none is placed past the area's edges.
    if (point.x() + size.width() / 2 > area.left() + area.width() ||
        point.y() + size.height() / 2 > area.top() + area.height())
      point = area.topLeft();
    QRect bounds(point, size);
    AdjustDimensions(bounds);
    (void)ChildSetBounds(window, bounds);
    ChildBringToFront(window, QStringLiteral("Tiling.TileCascade"));
    // Measured per window, since the frames of two windows can differ in height.
    const int step = ChildCaptionStep(window);
    point += QPoint(step, step);
  }
}

// Horizontal means rows below one another; TileVertical gives columns side by side.
void TileHorizontal(TMdiChild* window) {
  TileStacked(window, true);
}

void TileVertical(TMdiChild* window) {
  TileStacked(window, false);
}

void TileVerticalHorizontal(TMdiChild* window) {
  int notes = 0;
  int others = 0;
  TileCount(notes, others);
  // With one group empty the other gets the whole area instead of half. The two returns also
  // ensure that neither count is zero in the divisions below.
  if (others == 0) return TileHorizontal(window);
  if (notes == 0) return TileVertical(window);
  const QRect area = GetWindowChildSize();
  const int w = area.width();
  const int h = area.height();
  int column = 0;
  int row = 0;
  for (TMdiChild* each : TiledWindows()) {
    const bool isNotes = each->FormId == ctNTS;
    // The counters advance before the filter on the next line, so a single new window gets the
    // slot it would have in the full layout.
    const int slot = isNotes ? row++ : column++;
    if (window != nullptr && each != window) continue;
    // Notes windows share the lower half as rows, the others the upper half as columns. With a
    // height of 900 and three notes windows, the rows are 150 high and start at 450, 600 and 750.
    const QRect half = isNotes ? QRect(0, h / 2, w, h / 2) : QRect(0, 0, w, h / 2);
    if (const std::optional<QRect> cell = TileGridSlot(half, isNotes ? notes : others, slot, !isNotes)) {
      (void)TileAssign(each, cell->top(), cell->left(), cell->height(), cell->width());
    } else if (isNotes) {
      (void)TileAssign(each, h / 2 + slot * (h / (2 * notes)), 0, h / (2 * notes), w);
    } else {
      (void)TileAssign(each, 0, slot * (w / others), h / 2, w / others);
    }
  }
  if (window == nullptr) SetWindowPosition();
}

void TileQELCloseExcessWindows() {
  // One window per group: cross references and search, passages, notes
  // sets, and the other notes windows; the newest of each stays.
  std::array<TMdiChild*, 4> kept{};
  std::vector<TMdiChild*> surplus;
  for (TMdiChild* window : TiledWindows()) {
    int group = 0;
    if (window->FormId == ctVSN)
      group = 1;
    else if (window->FormId == ctNTS)
      group = window->NoteType == NTS ? 2 : 3;
    // A later window of the group displaces the one kept so far, which then joins the surplus.
    if (kept[static_cast<size_t>(group)] != nullptr) surplus.push_back(kept[static_cast<size_t>(group)]);
    kept[static_cast<size_t>(group)] = window;
  }
  for (TMdiChild* window : surplus) {
    // Has to come before close(), which runs the window's close handling at once.
    window->CloseQuietly = true;
    window->close();
  }
}

// Forces the stored program style sizes into the present window's range and writes them back; true
// means that at least one had to change. The widths are compared with GetWindowSize because they
// are stored unscaled.
bool TileCheckQelStyleParms() {
  TMdiLink* main = MdiForm();
  if (main == nullptr) return false;
  const QRect size = GetWindowSize();
  const int w = size.width();
  const int h = size.height();
  TTileSizes& sizes = main->FTileSizes;
  const int width = std::clamp(sizes.FQelStyleWidth, 0, std::max(0, w));
  const int noteWidth = std::clamp(sizes.FQelStyleNoteWidth, 0, std::max(0, w));
  const int highest = h * 900 / 1000;
  // In a height of 1000 the split stays between 100 and 900. The min and max keep the bounds in
  // order for tiny heights: at 1, highest is 0 and the rest is 1, and std::clamp requires the
  // lower bound not to exceed the upper.
  const int height =
      std::clamp(sizes.FQelStyleHeight, std::min(h - highest, highest), std::max(h - highest, highest));
  const bool changed = width != sizes.FQelStyleWidth || noteWidth != sizes.FQelStyleNoteWidth ||
                       height != sizes.FQelStyleHeight;
  sizes.FQelStyleWidth = width;
  sizes.FQelStyleNoteWidth = noteWidth;
  sizes.FQelStyleHeight = height;
  return changed;
}

void TileQELStyle(TMdiChild* window) {
  TMdiLink* main = MdiForm();
  if (main == nullptr) return;
  // Surplus windows are closed before the count and the sizes are limited before they are read, so
  // the layout below works with settled values.
  TileQELCloseExcessWindows();
  (void)TileCheckQelStyleParms();
  const QRect area = GetWindowChildSize();
  const int w = area.width();
  const TTileSizes& sizes = main->FTileSizes;
  // The upper and lower parts have separate dividing lines: a is the width of the upper left pane,
  // b that of the lower right one.
  const int a = ScaleFormWidth(sizes.FQelStyleWidth);
  const int b = ScaleFormWidth(sizes.FQelStyleNoteWidth);
  int notes = 0;
  int others = 0;
  TileCount(notes, others);
  // Without notes windows the upper part takes the whole height. Otherwise an area 900 high with a
  // stored height of 300 is split into 300 above and 600 below.
  const int d = notes > 0 ? sizes.FQelStyleHeight : area.height();
  const int c = notes > 0 ? area.height() - d : 0;
  for (TMdiChild* each : TiledWindows()) {
    if (window != nullptr && each != window) continue;
    switch (each->FormId) {
      case ctXRF:
      case ctSCH:
        (void)TileAssign(each, 0, 0, d, a);
        break;
      case ctVSN:
        (void)TileAssign(each, 0, a, d, w - a);
        break;
      case ctNTS:
        if (each->NoteType == NTS)
          (void)TileAssign(each, d, w - b, c, b);
        else
          (void)TileAssign(each, d, 0, c, w - b);
        break;
      default:
        break;
    }
  }
  if (window == nullptr) SetWindowPosition();
}

bool IsTileWindowRunning() {
  return tiling;
}

void TileWindow() {
  TMdiLink* main = MdiForm();
  if (tiling || main == nullptr) return;
  tiling = true;
  ScopedDesktopUpdate bracket;
  // Noted before the layout, because raising windows for the stacking order also makes them
  // active.
  QWidget* active = ActiveChild();
  // Mode 6 is the one that turns this on again, so leaving that mode switches it off.
  main->SetTabWindowEnabled(false);
  switch (main->FTilingMode) {
    case 1:
      TileCascade();
      break;
    case 2:
      TileHorizontal(nullptr);
      break;
    case 3:
      TileVertical(nullptr);
      break;
    case 4:
      TileVerticalHorizontal(nullptr);
      break;
    case 5:
      TileQELStyle(nullptr);
      break;
    case 6:
      TileSingleWindow();
      main->SetTabWindowEnabled(true);
      break;
    case 8:
      TileDefaultWindow();
      break;
    default:
      break;  // custom cascade places windows as they come
  }
  // Runs after the layout, as it widens windows that the layout has just given their slots.
  TileMaximized();
  if (active != nullptr) ChildBringToFront(active, QStringLiteral("Tiling.TileWindow"));
  // Has to be reached on each path once the flag is set; a return added in between would block
  // later tilings.
  tiling = false;
}

void TileMaximized() {
  TMdiLink* main = MdiForm();
  const bool programStyle = main != nullptr && main->FTilingMode == 5;
  const QRect area = GetWindowChildSize();
  int32_t cursor = 0;
  TMdiChild* window = nullptr;
  while (GetChild(cursor, window)) {
    // Windows enlarged by their own command keep the whole width.
    if (window->OwnMaximize.WindowMaximized) {
      // Top and height stay as the layout set them; only the left edge and the width are replaced.
      const QRect bounds = ChildBounds(window);
      (void)ChildSetBounds(window, QRect(area.left(), bounds.top(), area.width(), bounds.height()));
    }
    // Program style keeps no window locked.
    if (programStyle) window->LockedWindow = false;
    // The lock button is updated in both directions, so it comes back at the first tiling after
    // program style is left.
    if (window->CmdLockWindow != nullptr) {
      window->CmdLockWindow->setVisible(!programStyle);
      window->CmdLockWindow->setEnabled(!programStyle);
    }
  }
}

void TileMinimized() {
  // The window the reader works in stays the active one.
  TMdiChild* active = GetActiveChild();
  int32_t cursor = 0;
  TMdiChild* window = nullptr;
  while (GetChild(cursor, window)) {
    // Bringing a window to the front activates it, which is why the active one was noted before
    // this loop.
    if (window->isMinimized()) ChildBringToFront(window, QStringLiteral("Tiling.TileMinimized"));
  }
  TMdiChild::FormSetFocus(active, QStringLiteral("Tiling.TileMinimized"));
}

void TileRestoreMaximizedWindows() {
  int32_t cursor = 0;
  TMdiChild* window = nullptr;
  while (GetChild(cursor, window)) {
    if (window->OwnMaximize.WindowMaximized) window->PopMenuMaximizeRestoreClick();
  }
}

void TileToolBar() {
  if (TMdiLink* main = MdiForm()) main->ApplyShowToolBar();
}

void TileWindowLater() {
  if (tilePending) return;
  tilePending = true;
  // The queued call runs from the application's event loop after the present code has returned,
  // not inside the caller.
  QMetaObject::invokeMethod(
      qApp,
      [] {
        // Cleared before tiling starts, so a request made during TileWindow queues a further run
        // and is not lost.
        tilePending = false;
        TileWindow();
      },
      Qt::QueuedConnection);
}

// Modes without a branch here leave the new window where it is. The sequence limit matters in mode
// 7 alone, where it restricts which windows may serve as reference.
void TileWindowNew(TMdiChild* window, int32_t sequenceLimit) {
  TMdiLink* main = MdiForm();
  if (main == nullptr || window == nullptr) return;
  if (main->FTilingMode == 2) {
    TileHorizontal(window);
  } else if (main->FTilingMode == 3) {
    TileVertical(window);
  } else if (main->FTilingMode == 4) {
    TileVerticalHorizontal(window);
  } else if (main->FTilingMode == 5) {
    TileQELStyle(window);
  } else if (main->FTilingMode == 6) {
    // Sizes all normal windows except pictures, not just the new one, so the new one then has to
    // be brought above them.
    TileSingleWindow();
    ChildBringToFront(window, QStringLiteral("Tiling.TileWindowNew-1"));
  } else if (main->FTilingMode == 7) {
    // Ends by ordering the windows by size with the smallest on top, which need not be the new
    // one; hence the second ordering below.
    TileCustomCascadeChildSetDimensions(window, sequenceLimit);
    // The others first, then the new window on top.
    int32_t cursor = 0;
    TMdiChild* other = nullptr;
    while (GetChild(cursor, other)) {
      if (other != window) ChildBringToFront(other, QStringLiteral("Tiling.BringNewCascadeWindowToFront"));
    }
    ChildBringToFront(window, QStringLiteral("Tiling.BringNewCascadeWindowToFront"));
  }
}
