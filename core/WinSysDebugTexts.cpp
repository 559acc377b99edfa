// Names of window messages, key codes, mouse buttons and shift states for
// the debugging log (see WinSys.h).

#include "core/WinSys.h"

#include <iterator>

// ---- Debugging texts ---------------------------------------------------------------

namespace {

// Turns numeric window messages, key codes, mouse buttons, shift flags and rectangles into short
// texts for the debugging log. The message and key functions search constant tables and fall back
// to a hexadecimal number built by one shared helper, so an unlisted code still gives a usable
// text. That helper pads with zeros to a minimum width and never cuts a longer number. The
// functions change no shared state and can be called in any order.
QString Hex(uint64_t value, int digits) {
  return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

constexpr const char* kLowMessageNames[] = {
    "WM_NULL",
    "WM_CREATE",
    "WM_DESTROY",
    "WM_MOVE",
    "??",
    "WM_SIZE",
    "WM_ACTIVATE",
    "WM_SETFOCUS",
    "WM_KILLFOCUS",
    "??",
    "WM_ENABLE",
    "WM_SETREDRAW",
    "WM_SETTEXT",
    "WM_GETTEXT",
    "WM_GETTEXTLENGTH",
    "WM_PAINT",
    "WM_CLOSE",
    "WM_QUERYENDSESSION",
    "WM_QUIT",
    "WM_QUERYOPEN",
    "WM_ERASEBKGND",
    "WM_SYSCOLORCHANGE",
    "WM_ENDSESSION",
    "??",
    "WM_SHOWWINDOW",
    "??",
    "WM_WININICHANGE",
    "WM_DEVMODECHANGE",
    "WM_ACTIVATEAPP",
    "WM_FONTCHANGE",
    "WM_TIMECHANGE",
    "WM_CANCELMODE",
    "WM_SETCURSOR",
    "WM_MOUSEACTIVATE",
    "WM_CHILDACTIVATE",
    "WM_QUEUESYNC",
    "WM_GETMINMAXINFO",
    "??",
    "WM_PAINTICON",
    "WM_ICONERASEBKGND",
    "WM_NEXTDLGCTL",
    "??",
    "WM_SPOOLERSTATUS",
    "WM_DRAWITEM",
    "WM_MEASUREITEM",
    "WM_DELETEITEM",
    "WM_VKEYTOITEM",
    "WM_CHARTOITEM",
    "WM_SETFONT",
    "WM_GETFONT",
    "WM_SETHOTKEY",
    "WM_GETHOTKEY",
    "??",
};
// Checks the number of entries only; two names swapped by mistake would still compile.
static_assert(std::size(kLowMessageNames) == 53, "messages 0 to 52");

struct NamedMessage {
  unsigned message;
  const char* name;
};

// Sparse numbers, so each entry carries its own and is found by a linear scan. The scan stops at
// the first match, so a number should appear once.
constexpr NamedMessage kLaterMessageNames[] = {
    {0x0046, "WM_WINDOWPOSCHANGING"},
    {0x0047, "WM_WINDOWPOSCHANGED"},
    {0x0081, "WM_NCCREATE"},
    {0x0082, "WM_NCDESTROY"},
    {0x0083, "WM_NCCALCSIZE"},
    {0x0084, "WM_NCHITTEST"},
    {0x0085, "WM_NCPAINT"},
    {0x0086, "WM_NCACTIVATE"},
    {0x0087, "WM_GETDLGCODE"},
    {0x00A0, "WM_NCMOUSEMOVE"},
    {0x00A1, "WM_NCLBUTTONDOWN"},
    {0x00A2, "WM_NCLBUTTONUP"},
    {0x00A3, "WM_NCLBUTTONDBLCLK"},
    {0x0100, "WM_KEYDOWN"},
    {0x0101, "WM_KEYUP"},
    {0x0102, "WM_CHAR"},
    {0x0103, "WM_DEADCHAR"},
    {0x0104, "WM_SYSKEYDOWN"},
    {0x0105, "WM_SYSKEYUP"},
    {0x0106, "WM_SYSCHAR"},
    {0x0111, "WM_COMMAND"},
    {0x0112, "WM_SYSCOMMAND"},
    {0x0113, "WM_TIMER"},
    {0x0114, "WM_HSCROLL"},
    {0x0115, "WM_VSCROLL"},
    {0x0127, "WM_CHANGEUISTATE"},
    {0x0128, "WM_UPDATEUISTATE"},
    {0x0129, "WM_QUERYUISTATE"},
    {0x0137, "WM_CTLCOLORSCROLLBAR"},
    {0x0200, "WM_MOUSEMOVE"},
    {0x0201, "WM_LBUTTONDOWN"},
    {0x0202, "WM_LBUTTONUP"},
    {0x0203, "WM_LBUTTONDBLCLK"},
    {0x0204, "WM_RBUTTONDOWN"},
    {0x0205, "WM_RBUTTONUP"},
    {0x0206, "WM_RBUTTONDBLCLK"},
    {0x0207, "WM_MBUTTONDOWN"},
    {0x0208, "WM_MBUTTONUP"},
    {0x0209, "WM_MBUTTONDBLCLK"},
    {0x020A, "WM_MOUSEWHEEL"},
    {0x0281, "WM_IME_SETCONTEXT"},
    {0x0282, "WM_IME_NOTIFY"},
    {0x02A1, "WM_MOUSEHOVER"},
    {0x02A3, "WM_MOUSELEAVE"},
};

// The debugging texts of the program's own messages, WM_APP + 1001 onward.
constexpr const char* kProgramMessageTexts[] = {
    "CM_ChildTRichEditWideCaret",
    "CM_ChildTMemoWideCaret",
    "CM_ExecuteDictionary",
    "CM_ExecuteAccounting",
    "CM_ExecuteBackup",
    "CM_ExecuteVerseList",
    "CM_ShutDown",
    "CM_ExecuteSelLengthCheck",
    "CM_ExecuteSpellCheck",
    "CM_ExecuteNoteEdit",
    "CM_Initialization",
    "CM_EditorResize",
    "CM_BasicEditorFocus",
    "CM_BasicEditorMwpBoxFocus",
    "CM_BasicEditorCheck",
    "CM_RichBoxReloadThreshhold",
    "CM_RichBoxUpdateTitle",
    "CM_RichBoxSyncScroll",
    "CM_RichBoxAdjustThreshHold",
    "CM_SetChildFocus",
    "CM_SetChildrenVisible",
    "CM_CloseForm",
};
// 1022 - 1001 + 1 = 22 texts. Since the texts are picked by offset, a message added to the range
// in the header needs its text at the same position here.
static_assert(std::size(kProgramMessageTexts) == CM_CloseFormRtn - CM_ChildTRichEditWideCaretShow + 1);

struct KeyCodeText {
  uint16_t keyCode;
  const char* text;
};

// Searched from the top with the first match returned, so the codes must stay distinct, but their
// order is free.
constexpr KeyCodeText kKeyCodes[] = {
    {16, "Shift Key Code"},
    {4, "Control D, Delete"},
    {9, "Control I, Tab"},
    {24, "Control X, Cut"},
    {3, "Control C, Copy"},
    {5, "Control E, Erase to end of line"},
    {12, "Control L, Delete Line"},
    {23, "Control V, Paste"},
    {13, "ENTER"},
    {17, "Control Key Code"},
    {18, "Alt Key Code"},
    {32, "Space Bar"},
    {35, "End Key"},
    {36, "Home Key"},
    {33, "PgUp"},
    {34, "PgDn"},
    {37, "Left Arrow"},
    {39, "Right Arrow"},
    {38, "Up Arrow"},
    {40, "Key Down"},
    {45, "Insert Key"},
    {46, "Delete Key"},
    {27, "Escape"},
    {8, "Backspace"},
    {112, "F1"},
    {113, "F2"},
    {114, "F3"},
    {115, "F4"},
    {116, "F5"},
    {117, "F6"},
    {118, "F7"},
    {119, "F8"},
    {120, "F9"},
    {121, "F10"},
    {122, "F11"},
    {123, "F12"},
    {187, "Key_Plus"},
    {189, "Key_Minus"},
    {93, "Key_Popup"},
};
static_assert(std::size(kKeyCodes) == 39);

}  // namespace

QString WindowsMessageToString(unsigned message) {
  if (message < std::size(kLowMessageNames)) {
    return QLatin1String(kLowMessageNames[message]) + QStringLiteral(" $") + Hex(message, 4);
  }
  for (const NamedMessage& named : kLaterMessageNames) {
    if (named.message == message) return QLatin1String(named.name) + QStringLiteral(" $") + Hex(message, 4);
  }
  if (message == Platform::kEmGetFirstVisibleLine)
    return QStringLiteral("EM_GetFirstVisibleLine $") + Hex(message, 2);
  if (message == Platform::kEmCharFromPos) return QStringLiteral("EM_CharFromPos $") + Hex(message, 2);
  // Both bounds are needed before the subtraction below indexes the table: CM_ShutDownMsg gives
  // 1007 - 1001 = 6, "CM_ShutDown". These texts carry no number.
  if (message >= CM_ChildTRichEditWideCaretShow && message <= CM_CloseFormRtn) {
    return QLatin1String(kProgramMessageTexts[message - CM_ChildTRichEditWideCaretShow]);
  }
  // Four digits is a minimum: 0x0107, in none of the tables, gives "$0107", while 0x12345 would
  // give "$12345".
  return QLatin1Char('$') + Hex(message, 4);
}

// The parameter is written in decimal, unlike the message numbers, which are hexadecimal.
QString WindowMessageWParamToStr(unsigned message, Platform::MessageParam wParam) {
  if (message == Platform::kWmSysCommand)
    return QStringLiteral("WM_SysCommand: Unknown Command ") + QString::number(wParam);
  return QString::number(wParam);
}

QString WindowsKeyCodeToString(uint16_t keyCode) {
  for (const KeyCodeText& entry : kKeyCodes) {
    if (entry.keyCode == keyCode) return QLatin1String(entry.text);
  }
  // Letter keys are not in the table, so code 65 gives "$0041".
  return QLatin1Char('$') + Hex(keyCode, 4);
}

QString WindowsMouseButtonToString(TMouseButton button) {
  switch (button) {
    case mbLeft:
      return QStringLiteral("mbLeft");
    case mbRight:
      return QStringLiteral("mbRight");
    case mbMiddle:
      return QStringLiteral("mbMiddle");
  }
  // Reached only when the value is none of the three enumerators, for example after a cast from
  // another number; the answer is then an empty string.
  return QString();
}

// State 5 (1 + 4) gives "<ssShift ssCtrl>" and state 0 gives "<>". Bit 128 has no flag and is
// silently left out.
QString WindowsShiftStateToString(TShiftState state) {
  // The order of this table sets the order of the names in the text.
  static const std::pair<TShiftStateFlag, const char*> kNames[] = {
      {ssShift, "ssShift"}, {ssAlt, "ssAlt"},       {ssCtrl, "ssCtrl"},     {ssLeft, "ssLeft"},
      {ssRight, "ssRight"}, {ssMiddle, "ssMiddle"}, {ssDouble, "ssDouble"},
  };
  QStringList names;
  for (const auto& [flag, name] : kNames) {
    // Each flag is a single bit, so a non-zero result means that it is set, whatever else is.
    if (state & flag) names << QLatin1String(name);
  }
  return QLatin1Char('<') + names.join(QLatin1Char(' ')) + QLatin1Char('>');
}

QString WindowToStr(const QRect& rect) {
  // Each arg call fills the lowest-numbered marker left, so the calls must keep this order, with
  // top before left. A rectangle at left 10, top 20, 300 wide and 200 high gives " 20,10 300x200",
  // leading space included.
  return QStringLiteral(" %1,%2 %3x%4").arg(rect.top()).arg(rect.left()).arg(rect.width()).arg(rect.height());
}
