/*
 * Switches the tiling of the text windows, closes them all and maximises the main window, keeping
 * its state in the TMdiForm it is given. A tiling command goes through WindowTileCommand to
 * SetWindowMode, which compares the requested mode with FTilingMode before overwriting it, because
 * the old mode decides what has to be restored or recorded. Only then are the windows tiled. The
 * helpers above the commands walk the text windows for custom cascade, the one mode whose places
 * are stored.
 */
#include "shell/WindowCommands.h"

#include <QAction>

#include "core/FormDefaults.h"
#include "core/StrngLst.h"
#include "core/VCL_FM.h"
#include "core/WinSys.h"
#include "core/WinSysGui.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/Tiling.h"
#include "shell/Desktop.h"
#include "shell/Env.h"
#include "shell/MainMenu.h"
#include "shell/MdiForm.h"

namespace {

constexpr int kCustomCascade = 7;
constexpr int kProgramStyle = 5;

// The index is the tiling mode itself; slot 0 only keeps modes 1 to 8 direct, so mode 7 finds
// "WindowTileCustomCascade". A new mode needs its entry here and wider bounds in TilingItemName
// and SetWindowMode.
const char* const kTilingItems[] = {"",
                                    "WindowTileCascade",
                                    "WindowTileHorizontal",
                                    "WindowTileVertical",
                                    "WindowTileVerticalHorizontal",
                                    "WindowTileQELStyle",
                                    "WindowTileSingleWindow",
                                    "WindowTileCustomCascade",
                                    "WindowTileDefault"};

// Every text window that has not closed, in creation order.
template <typename Visit>
void ForEachWindow(Visit visit) {
  int32_t cursor = 0;
  TMdiChild* window = nullptr;
  while (GetChild(cursor, window)) visit(window);
}

void RecordCustomCascadeLines() {
  ForEachWindow([](TMdiChild* window) {
    if (!window->LockedWindow) CustomCascadeUpdate(window, CustomCascadeLineOf(window));
  });
}

void GiveCustomCascadePlaces() {
  int32_t index = 0;
  // Locked windows are counted too: each window in creation order takes the next index, starting
  // from 0.
  ForEachWindow([&index](TMdiChild* window) { TileWindowNew(window, index++); });
  CustomCascadeSetWindowPosition();
}

}  // namespace

QString TilingItemName(int mode) {
  return mode >= 1 && mode <= 8 ? QLatin1String(kTilingItems[mode]) : QString();
}

void SetWindowMode(TMdiForm& main, int mode) {
  // Choosing the current mode again must not touch the parked setting: a second 5 would otherwise
  // put the old value back over a change made since.
  if (mode != main.FTilingMode) {
    if (main.FTilingMode == kProgramStyle) main.FOpenNewWindow = main.FSavedNewWindowFlg;
    if (mode == kProgramStyle) main.FSavedNewWindowFlg = main.FOpenNewWindow;
  }
  if (main.FTilingMode == kCustomCascade) {
    if (mode == kCustomCascade)
      CustomCascadeSetWindowPosition();
    else
      RecordCustomCascadeLines();
  } else if (mode == kCustomCascade) {
    // The mode is set before the windows get their places, so the comparison further down finds it
    // equal and TileRestoreMaximizedWindows is not run on this path.
    main.FTilingMode = kCustomCascade;
    GiveCustomCascadePlaces();
  }
  if (mode != main.FTilingMode) {
    main.FTilingMode = mode;
    TileRestoreMaximizedWindows();
  }
  main.FTileSingleWindow = mode == 6;
  for (int m = 1; m <= 8; ++m) {
    if (QAction* item = main.MainMenu()->Item(TilingItemName(m))) item->setChecked(m == mode);
  }
  main.SetNewWindowFlg(main.FOpenNewWindow);
}

void WindowTileCommand(TMdiForm& main, int mode) {
  if (mode == kProgramStyle) {
    (void)main.ResourcesHide();
    main.FDoubleClickHyperlinks = true;
  }
  SetWindowMode(main, mode);
  if (mode == kProgramStyle) TileQELCloseExcessWindows();
  if (mode != kCustomCascade) TileWindow();
}

void WindowCloseAllWindows(TMdiForm& main) {
  const QString path = GetDeskTopPath(main.FDesktopTitle);
  // The save has to precede MdiCloseAll, while the windows are still open. A desktop without a
  // title is not saved either.
  if (!main.FDesktopTitle.isEmpty() && !IsFileReadOnly(path)) EnvDeskTopSave(path);
  MdiCloseAll();
  main.FWindowRecords.clear();
  main.FDesktopTitle = EnvDeskTopDefaults();
  main.StatusUpDt();
  main.BringFormToFront(0, false);
}

void WindowArrangeIcons(TMdiForm&) {
  TileMinimized();
}

void WindowMaximizeRestore(TMdiForm& main) {
  // The main window is placed by its outer rectangle, the window manager's
  // frame included, so that the maximised window covers the work area and
  // no more.
  const bool wasMaximized = main.FMaximize.FMaximized;
  main.FMaximize.FMaximized = !wasMaximized;
  if (wasMaximized) {
    SysSetWindowRect(&main, main.FMaximize.RestoreBounds());
  } else {
    const QRect workArea(ScreenLeft(), ScreenTop(), ScreenWidth(), ScreenHeight());
    const QRect bounds = SysGetWindowRect(&main);
    // When the window covers the work area already, the earlier restore bounds are kept; storing
    // these would make the next request restore to the maximised size.
    if (bounds != workArea) {
      main.FMaximize.FRestoreLeft = bounds.left();
      main.FMaximize.FRestoreTop = bounds.top();
      main.FMaximize.FRestoreWidth = bounds.width();
      main.FMaximize.FRestoreHeight = bounds.height();
      SysSetWindowRect(&main, workArea);
    }
  }
  if (main.StatusLine() != nullptr) main.StatusLine()->update();
}
