#include "display/Float.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "core/ClpBrd.h"
#include "core/Common.h"
#include "core/FormDefaults.h"
#include "core/MdiLink.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/ShellServices.h"
#include "core/VBForms.h"
#include "core/WinSysGui.h"
#include "display/DispImg.h"
#include "display/FloatExt.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/RichBox.h"
#include "display/WindowServices.h"

namespace {

// The hover state of the program.
struct THover {
  std::vector<QPointer<TFloatingWindow>> stack;  // oldest first
  THT item;                                      // the item under the mouse
  TCaretPosition caret{-1, -1, -1};              // where it was found
  QPointer<QWidget> hovered;                     // the text window or pop-up it was found in
  QPointer<QWidget> owner;                       // the window the first pop-up was opened from
  QPointer<QWidget> cursorWidget;                // shows the hand cursor while armed
  // A hover over a basic editor: its text box and the point in it, and
  // the editor's font size while an editor owns the pop-ups (0 otherwise).
  QPointer<QWidget> editorBox;
  QPoint editorPoint;
  int32_t editorFontSize = 0;
  bool armed = false;
  bool editorKeyDown = false;
};

THover hover;
QTimer* floatTimer = nullptr;

constexpr uint16_t kKeyEnter = 13;
constexpr uint16_t kKeyEscape = 27;
constexpr uint16_t kKeyF1 = 112;
constexpr int kMouseDelay = 1000;
constexpr int kKeyboardDelay = 100;
constexpr int kProjectorWidthPercent = 60;
constexpr int kMinimumMarginBand = 40;
constexpr int kHelpFloatingWindow = 95;

QTimer& Timer() {
  if (floatTimer == nullptr) {
    floatTimer = new QTimer(qApp);
    floatTimer->setSingleShot(true);
    QObject::connect(floatTimer, &QTimer::timeout, [] { FloatTimerExpired(); });
  }
  return *floatTimer;
}

TFloatingWindow* AsPopup(QWidget* widget) {
  return dynamic_cast<TFloatingWindow*>(widget);
}

// The stack without pop-ups that went away on their own.
void PruneStack() {
  hover.stack.erase(std::remove_if(hover.stack.begin(), hover.stack.end(),
                                   [](const QPointer<TFloatingWindow>& p) { return p.isNull(); }),
                    hover.stack.end());
}

// The main window's frame, or the screen when there is none.
QRect MainBounds() {
  TMdiLink* main = MdiForm();
  if (main != nullptr && main->window != nullptr) return main->window->frameGeometry();
  return ScreenWindow();
}

}  // namespace

QPoint FloatingWindowPlace(const QPoint& at, const QSize& size) {
  TMdiLink* main = MdiForm();
  const int band = main != nullptr ? main->ToolBarAndStatusLineHeight() : 0;
  const int margin = std::max(kMinimumMarginBand, band) / 2;
  // The margin is kept inside the main window's frame; a frame moved partly
  // off the screen or under a task bar counts only where it is on the work
  // area, else the pop-up opens where the reader cannot see it.
  const QRect area = ScreenWindow();
  QRect bounds = MainBounds();
  if (bounds.intersects(area)) bounds = bounds.intersected(area);
  QPoint place = at;
  if (place.x() + size.width() > bounds.right() + 1 - margin)
    place.setX(bounds.right() + 1 - size.width() - margin);
  if (place.y() + size.height() > bounds.bottom() + 1 - margin)
    place.setY(bounds.bottom() + 1 - size.height() - margin);
  // One larger than the room left keeps its top-left corner on the screen.
  place.setX(std::max(place.x(), area.left()));
  place.setY(std::max(place.y(), area.top()));
  return place;
}

// ---- The pop-up window ------------------------------------------------------------------

TFloatingWindow::TFloatingWindow(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_DeleteOnClose, false);
  setObjectName(QStringLiteral("FloatingWindow"));
  NoteType = hover.item.noteType;
  NotePtr = hover.item.modulePtr;
  NoteNmbr = hover.item.noteNumber;
  MwpCntrl.Owner = this;
  MWPBox = new TRichBox(this);
  MWPBox->HookRichBoxCreate(QStringLiteral("FloatingWindow"), wcFloatingWindow);
  MWPBox->setFrameStyle(QFrame::Panel | QFrame::Raised);
  MWPBox->setLineWidth(2);
  TRichBoxInputHandlers handlers;
  handlers.keyDown = [this](uint16_t& key, TShiftState shift) { KeyDown(key, shift); };
  handlers.mouseMove = [this](TShiftState shift, const TCaretPosition& pointer) {
    MouseMove(shift, pointer);
  };
  handlers.mouseUp = [this](TMouseButton button, TShiftState shift, const TCaretPosition& pointer) {
    MouseUp(button, shift, pointer);
  };
  MWPBox->SetInputHandlers(std::move(handlers));
  Image = new QWidget(this);
  Image->setObjectName(QStringLiteral("Image"));
  Image->setEnabled(false);
  Image->hide();

  popup_ = new QMenu(this);
  (void)GetMessage(kPopMenuFloatingWindow);
  const QString copy = GetMessage(0);
  const QString append = GetMessage(0);
  ClearExcessMessageLines();
  popup_->addAction(copy.isEmpty() ? QStringLiteral("&Copy") : copy, QKeySequence(QStringLiteral("Ctrl+C")),
                    this, [this] { CopyClick(); });
  popup_->addAction(append.isEmpty() ? QStringLiteral("&Append") : append,
                    QKeySequence(QStringLiteral("Ctrl+N")), this, [this] { AppendClick(); });
  popup_->addAction(QStringLiteral("Help"), QKeySequence(QStringLiteral("F1")), this,
                    [] { TB_Help(kHelpFloatingWindow); });
  // A new pop-up starts half the screen wide and half the main window high,
  // off the screen until it is placed.
  resize(SetWidth(ScreenWidth() / 2), std::max(40, MainBounds().height() / 2));
  move(ScreenWidth(), ScreenHeight());
  MWPBox->setGeometry(rect());
  Image->setGeometry(rect());
}

TFloatingWindow::~TFloatingWindow() = default;

void TFloatingWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  MWPBox->setGeometry(rect());
  Image->setGeometry(rect());
}

void TFloatingWindow::CopyClick() {
  // A picture pop-up has no text to copy: its picture goes instead, where
  // clearing the clipboard for no text would only lose what it held.
  if (Image->isEnabled()) {
    DispImg_CopyPicture(DispImg_HostPicture(Image));
    return;
  }
  (void)ClipClr();
  AppendClick();
}

void TFloatingWindow::AppendClick() {
  if (MWPBox->GetSelLength() > 0) {
    MWPBox->CopyToClipboard();
    MWPBox->SetSelLength(0);
  } else {
    ClipAppend(MWPBox->GetPlainTextForClipBoard(), 1);
  }
}

void TFloatingWindow::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
  popup_->popup(event->globalPos());
}

void TFloatingWindow::keyPressEvent(QKeyEvent* event) {
  uint16_t key = static_cast<uint16_t>(VirtualKeyOf(event->key(), event->modifiers()));
  const auto shift = static_cast<TShiftState>(ShiftStateOf(event->modifiers() & ~Qt::KeypadModifier));
  // Ctrl+C of the menu copies the picture too.
  if (Image->isEnabled() && shift == ssCtrl && event->key() == Qt::Key_C) {
    event->accept();
    CopyClick();
    return;
  }
  if (Image->isEnabled() && (key == kKeyEscape || key == kKeyF1)) {
    KeyDown(key, shift);
    if (key == 0) {
      event->accept();
      return;
    }
  }
  QWidget::keyPressEvent(event);
}

void TFloatingWindow::KeyDown(uint16_t& key, TShiftState shift) {
  if (key == kKeyEscape) {
    // This pop-up and those above it close; the one below takes the keys.
    key = 0;
    TFloatingWindow* below = Index > 0 ? FloatingWindowAt(Index - 1) : nullptr;
    DeleteFloatingWindows(below);
    if (below != nullptr) {
      below->activateWindow();
      below->MWPBox->setFocus();
      below->MWPBox->RestoreCaret();
    }
    return;
  }
  if (key == kKeyEnter) {
    KeyBoardFloatingWindow(*MWPBox, nullptr, key, ssCtrl, NoteType, NotePtr, NoteNmbr);
    if (key == 0) return;
  }
  if (key == kKeyF1) {
    key = 0;
    TB_Help(kHelpFloatingWindow);
    return;
  }
  // Ctrl+C reaches the pop-up as the copy key of every edit control (3).
  if (shift == ssCtrl && (key == 'C' || key == kKeyCopy)) {
    key = 0;
    CopyClick();
    return;
  }
  if (shift == ssCtrl && key == 'N') {
    key = 0;
    AppendClick();
    return;
  }
  MWPBox->HookKeyDown(QStringLiteral("Float.MwpBoxKeyDown"), key, shift);
}

void TFloatingWindow::MouseMove(TShiftState shift, const TCaretPosition& pointer) {
  if (!MWPBox->IsValidCaret(pointer)) return;
  MWPBox->HookMouseMove(QStringLiteral("Float.MwpBoxMouseMove"), shift, pointer);
  DeleteFloatingWindows(this);
}

void TFloatingWindow::MouseUp(TMouseButton button, TShiftState shift, const TCaretPosition& pointer) {
  if (!MWPBox->IsValidCaret(pointer)) return;
  DeleteFloatingWindows(this);
  MWPBox->HookMouseUp(QStringLiteral("Float.MwpBoxMouseUp"), button, shift, pointer);
  if (MWPBox->GetSelLength() > 0 || button != mbLeft) return;
  if (!FloatingLookupOn() && !FloatingWordLookupOn() && !(shift & ssDouble)) return;
  MWPBox->MouseCarets().end = pointer;
  if (!IsFloatingHyperText(*MWPBox, nullptr, hover.item, NoteType, NotePtr, NoteNmbr)) return;
  // A nested pop-up opens at once.
  hover.hovered = this;
  hover.caret = pointer;
  hover.armed = true;
  FloatTimerExpired();
}

// ---- Hovering ---------------------------------------------------------------------------

bool MouseMoveRtn(TRichBox& control, QWidget* window, TShiftState shift, int x, int y, uint8_t noteType,
                  int32_t notePtr, int32_t noteNmbr, int delay) {
  FloatTimerDisable();
  if (!FloatingLookupOn() || AudioActive()) return false;
  hover.caret = XYToCaret(x, y);
  if (shift != 0) return false;
  control.MouseCarets().end = hover.caret;
  if (!IsFloatingHyperText(control, MdiCheck(window), hover.item, noteType, notePtr, noteNmbr)) return false;
  hover.cursorWidget = control.viewport();
  control.viewport()->setCursor(Qt::PointingHandCursor);
  hover.hovered = window != nullptr ? window : control.parentWidget();
  // A pop-up opened from a text window replaces those open: the window
  // active now owns the new stack.
  if (window != nullptr) {
    QWidget* active = GetActiveForm();
    hover.owner = active != nullptr ? active : window;
    hover.editorFontSize = 0;
  }
  hover.armed = true;
  Timer().start(delay);
  return true;
}

bool EditorMouseMoveRtn(QWidget& editor, QWidget& box, TShiftState shift, QPoint at,
                        const TFloatingSource& source, int32_t fontSize, int delay) {
  FloatTimerDisable();
  if (!FloatingLookupOn() || AudioActive() || shift != 0) return false;
  if (!ClassifyEditorItem(source, hover.item)) return false;
  hover.cursorWidget = &box;
  box.setCursor(Qt::PointingHandCursor);
  hover.hovered = &editor;
  hover.editorBox = &box;
  hover.editorPoint = at;
  // A pop-up opened from the editor replaces those open.
  hover.owner = &editor;
  hover.editorFontSize = fontSize;
  hover.armed = true;
  Timer().start(delay);
  return true;
}

void FloatTimerExpired() {
  if (!hover.armed) return;
  if (hover.editorKeyDown) {
    FloatTimerDisable();
    return;
  }
  QWidget* hovered = hover.hovered;
  TFloatingWindow* parentPopup = AsPopup(hovered);
  TMdiChild* window = parentPopup == nullptr ? MdiCheck(hovered) : nullptr;
  TRichBox* control = parentPopup != nullptr ? parentPopup->MWPBox
                      : window != nullptr    ? window->MWPBox
                                             : nullptr;
  QWidget* editorBox = parentPopup == nullptr && window == nullptr ? hover.editorBox.data() : nullptr;
  if ((control == nullptr && editorBox == nullptr) || (window != nullptr && window->Closed)) {
    FloatTimerDisable();
    return;
  }
  const QPoint at = editorBox != nullptr ? editorBox->mapToGlobal(hover.editorPoint)
                                         : control->viewport()->mapToGlobal(CaretToScreenPoint(hover.caret));
  // A pop-up from a text window replaces those open; one from a pop-up
  // goes on top of it.
  DeleteFloatingWindows(parentPopup);
  // A pop-up opened from one that has the keys takes them over: Esc then
  // closes the top one first, as the reader expects.
  const bool takeKeys = parentPopup != nullptr && parentPopup->isActiveWindow();

  auto* popup = new TFloatingWindow(hovered);
  if (!GetFloatingWindowText(*popup->MWPBox, popup->MwpCntrl, *popup->Image, hover.item)) {
    FloatTimerDisable();
    delete popup;
    return;
  }
  if (popup->Image->isEnabled())
    popup->resize(DispImg_FittedSize(DispImg_HostPicture(popup->Image).size(), QSize()));
  else
    popup->MWPBox->AutoSizeWindow(MainBounds().height());
  popup->move(FloatingWindowPlace(at, popup->size()));
  popup->show();
  popup->raise();
  if (takeKeys) {
    popup->activateWindow();
    popup->MWPBox->setFocus();
  }
  PruneStack();
  popup->Index = static_cast<int>(hover.stack.size());
  hover.stack.push_back(popup);
  FloatTimerDisable();
}

void FloatTimerDisable() {
  if (hover.armed || (floatTimer != nullptr && floatTimer->isActive())) {
    hover.caret = TCaretPosition{-1, -1, -1};
    hover.hovered = nullptr;
    hover.editorBox = nullptr;
    if (floatTimer != nullptr) floatTimer->stop();
    hover.armed = false;
  }
  if (hover.cursorWidget) hover.cursorWidget->unsetCursor();
  hover.cursorWidget = nullptr;
}

bool IsFloatTimerArmed() {
  return hover.armed;
}

int FloatTimerDelay() {
  return hover.armed && floatTimer != nullptr ? floatTimer->interval() : 0;
}

void CloseAllFloatingWindows() {
  DeleteFloatingWindows(nullptr);
  FloatTimerDisable();
}

void DeleteFloatingWindows(const TFloatingWindow* popup) {
  PruneStack();
  bool hadFocus = false;
  while (!hover.stack.empty() && hover.stack.back() != popup) {
    QPointer<TFloatingWindow> top = hover.stack.back();
    hover.stack.pop_back();
    hadFocus = hadFocus || top->isActiveWindow();
    top->hide();
    // Later: the pop-up may be closing from inside its own key handler.
    top->deleteLater();
  }
  // The window the pop-ups were opened from gets the keys back, when a
  // pop-up had them.
  if (hover.stack.empty()) {
    if (hadFocus && hover.owner && hover.owner->isVisible()) hover.owner->activateWindow();
  }
}

bool IsFloatingWindow() {
  PruneStack();
  return !hover.stack.empty();
}

int FloatingWindowCount() {
  PruneStack();
  return static_cast<int>(hover.stack.size());
}

TFloatingWindow* FloatingWindowAt(int index) {
  PruneStack();
  return index >= 0 && index < static_cast<int>(hover.stack.size())
             ? hover.stack[static_cast<size_t>(index)].data()
             : nullptr;
}

bool EditorKeyDownStatus(bool flag) {
  hover.editorKeyDown = flag;
  return flag;
}

void KeyBoardFloatingWindow(TRichBox& control, QWidget* window, uint16_t& key, TShiftState shift,
                            uint8_t noteType, int32_t notePtr, int32_t noteNmbr) {
  if (key != kKeyEnter || shift != ssCtrl) return;
  control.SetMousePointerCaretToRichBoxCaret();
  const TCaretPosition caret = control.Caret();
  TMdiLink* main = MdiForm();
  const bool lookup = main != nullptr && main->FFloatingWindowLookup;
  const bool wordLookup = main != nullptr && main->FFloatingWordLookup;
  if (main != nullptr) main->FFloatingWindowLookup = main->FFloatingWordLookup = true;
  QWidget* hovered = window != nullptr ? window : control.parentWidget();
  if (MouseMoveRtn(control, hovered, 0, caret.x, caret.y, noteType, notePtr, noteNmbr, kKeyboardDelay))
    key = 0;
  if (main != nullptr) {
    main->FFloatingWindowLookup = lookup;
    main->FFloatingWordLookup = wordLookup;
  }
}

int32_t GetFloatingWindowFontSize(int factor) {
  const int32_t floating = Opt.floatingWindowFontSize;
  if (ViewProjectorMode()) return factor * 2 * floating;
  int32_t base = Opt.fontSize;
  if (TMdiChild* owner = MdiCheck(hover.owner.data()); owner != nullptr && owner->ChildFontSize > 0)
    base = owner->ChildFontSize;
  else if (hover.owner && hover.editorFontSize > 0)
    base = hover.editorFontSize;
  // The factor is applied once, after the size is held to its range.
  return factor * std::clamp(base * 6 / 10, floating, 2 * floating);
}

int SetWidth(int width) {
  if (!ViewProjectorMode()) return width;
  return std::max(width, ScreenWidth() * kProjectorWidthPercent / 100);
}

QString FloatID(const QString& name) {
  return (name + QLatin1Char(' ') + QString::number(FloatingWindowCount() - 1)).trimmed();
}

bool FloatingLookupOn() {
  TMdiLink* main = MdiForm();
  return main == nullptr || main->FFloatingWindowLookup;
}

bool FloatingWordLookupOn() {
  TMdiLink* main = MdiForm();
  return main == nullptr || main->FFloatingWordLookup;
}

void InstallFloatingWindows() {
  TWindowServices& services = WindowServices();
  services.hideFloatingWindows = [] { CloseAllFloatingWindows(); };
  services.floatingWindowsShown = [] { return FloatingWindowCount() > 0; };
  services.mouseMove = [](TMdiChild& window, TShiftState shift, const TCaretPosition& pointer) {
    if (window.MWPBox == nullptr) return;
    (void)MouseMoveRtn(*window.MWPBox, &window, shift, pointer.x, pointer.y, window.NoteType, window.NotePtr,
                       window.NoteNmbr, kMouseDelay);
  };
  services.keyboardFloatingWindow = [](TMdiChild& window, uint16_t& key, TShiftState shift) {
    if (window.MWPBox == nullptr) return;
    KeyBoardFloatingWindow(*window.MWPBox, &window, key, shift, window.NoteType, window.NotePtr,
                           window.NoteNmbr);
  };
}
