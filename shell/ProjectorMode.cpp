/*
 * Switches the main window between its normal desktop and a large-print copy, using the desktop's
 * title to remember where it came from. Turning the mode on appends a suffix built from the menu
 * caption to FDesktopTitle, and turning it off cuts that suffix away to find the desktop to load.
 * The menu item's tick decides which way a click goes, so loading a desktop by name must set the
 * tick too. Entering saves the old desktop before the title changes, then enlarges the text
 * windows before tiling them.
 */
#include "shell/ProjectorMode.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include "core/FormDefaults.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "core/WinSys.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/Tiling.h"
#include "platform/Seams.h"
#include "shell/Desktop.h"
#include "shell/Env.h"
#include "shell/MainMenu.h"
#include "shell/MdiForm.h"
#include "shell/MenuActions.h"
#include "shell/Resource.h"

namespace {

// The large print: a font every projector shows clearly, four times the
// reader's display size.
const QString kProjectorFont = QStringLiteral("Tahoma");
constexpr int kProjectorFontFactor = 4;

TMonitorAreas monitorAreas;
// The program asks the screens; tests give made-up monitors.
const TSeamDeclaration monitorsSeam("ProjectorMode.monitorAreas", monitorAreas, TSeamUse::TestsOnly);

QList<QRect> ScreenWorkAreas() {
  QList<QRect> areas;
  // availableGeometry leaves out panels and task bars, and Qt lists the primary screen first, so
  // entry 1 is the other monitor.
  for (const QScreen* screen : QGuiApplication::screens()) areas << screen->availableGeometry();
  return areas;
}

QList<QRect> MonitorAreas() {
  return monitorAreas ? monitorAreas() : ScreenWorkAreas();
}

// Without a menu item the caption is empty and the suffix becomes " ()".
QString Suffix(const TMdiForm& main) {
  const QAction* item = main.MainMenu()->Item(QStringLiteral("ViewProjectorMode"));
  return ProjectorSuffix(item != nullptr ? item->text() : QString());
}

// The tick and the display flag change together here, so that the two cannot disagree.
void SetItemChecked(TMdiForm& main, bool on) {
  main.MainMenu()->Item(QStringLiteral("ViewProjectorMode"))->setChecked(on);
  SetViewProjectorMode(on);
}

void ProjectorModeOff(TMdiForm& main) {
  SetItemChecked(main, false);
  // An empty name means the title held no suffix or nothing stood before it; the default desktop
  // is then restored.
  const QString before = DesktopBeforeProjector(main.FDesktopTitle, Suffix(main));
  if (!before.isEmpty() && File_Exists(GetDeskTopPath(before)))
    LoadDesktop(before, false);
  else
    RestoreDefaultDesktop(true);
}

// With exactly two monitors the reader may put the program on the second
// one (the projector, usually).
void OfferSecondMonitor(TMdiForm& main) {
  const QList<QRect> areas = MonitorAreas();
  // The count is tested first, so with one monitor, or three, the question is never asked.
  if (areas.size() != 2 || !QueryMessage(kQueryUseSecondaryMonitor)) return;
  main.setGeometry(areas[1]);
  QCoreApplication::processEvents();
}

// Every text window takes the large print of its class; the first Bible,
// search and cross-reference windows are returned for the front.
void EnlargeTextWindows(TMdiChild*& bible, TMdiChild*& search, TMdiChild*& xrefs) {
  DesktopBeginUpdate();
  SetDefaultFonts(0);
  Opt.fontName = kProjectorFont;
  // A size of 12 becomes 48. The loop below copies sizes out of Opt, so Opt has to be changed
  // before it.
  Opt.fontSize *= kProjectorFontFactor;
  SetDefaultWindowFontSize();
  int32_t cursor = 0;
  TMdiChild* window = nullptr;
  while (GetChild(cursor, window)) {
    // A class beyond the end of the size table keeps its present size but is still refreshed.
    if (window->CascadeClass < Opt.windowFontSize.size()) {
      window->ChildFontSize = Opt.windowFontSize[window->CascadeClass];
    }
    window->FormRefresh(window->NoteNmbr);
    if (window->FormId == ctVSN && bible == nullptr) bible = window;
    if (window->FormId == ctSCH && search == nullptr) search = window;
    if (window->FormId == ctXRF && xrefs == nullptr) xrefs = window;
  }
  DesktopEndUpdate();
}

void ProjectorModeOn(TMdiForm& main) {
  SetScreenReader(false);
  const QString title = main.FDesktopTitle + Suffix(main);
  const QString path = GetDeskTopPath(title);
  // Declining leaves the title, the tick and the fonts as they were.
  if (File_Exists(path) && IsFileReadOnly(path) && !QueryMessage(kQueryDeskTopLocked, title)) return;

  const QString current = GetDeskTopPath(main.FDesktopTitle);
  // Must run while FDesktopTitle still names the old desktop; an untitled or read-only one is not
  // saved.
  if (!main.FDesktopTitle.isEmpty() && !IsFileReadOnly(current)) EnvDeskTopSave(current);
  (void)main.ResourcesHide();
  SetItemChecked(main, true);
  main.FDesktopTitle = title;
  OfferSecondMonitor(main);

  TMdiChild* bible = nullptr;
  TMdiChild* search = nullptr;
  TMdiChild* xrefs = nullptr;
  EnlargeTextWindows(bible, search, xrefs);

  SetButtons();
  main.FormResize();
  SetFormDefaults(&main);
  RunMenuCommand(main, QStringLiteral("WindowTileSingleWindow"));
  main.StatusUpDt();
  TMdiChild* front = bible != nullptr ? bible : search != nullptr ? search : xrefs;
  if (front != nullptr) ChildBringToFront(front, QStringLiteral("MdiForm.ViewProjectorModeClick"));
}

}  // namespace

QString ProjectorSuffix(const QString& caption) {
  QString plain = caption;
  const qsizetype ampersand = plain.indexOf(QLatin1Char('&'));
  if (ampersand >= 0) plain.remove(ampersand, 1);
  return QStringLiteral(" (") + plain + QLatin1Char(')');
}

QString DesktopBeforeProjector(const QString& title, const QString& suffix) {
  // "Study (Projector Mode)" gives "Study"; the cut is at the first match, so whatever follows it
  // is dropped as well.
  const qsizetype at = title.indexOf(suffix);
  return at >= 0 ? title.left(at) : QString();
}

void SetMonitorAreas(TMonitorAreas areas) {
  monitorAreas = std::move(areas);
}

void ViewProjectorModeClick(TMdiForm& main) {
  if (main.MainMenu()->Item(QStringLiteral("ViewProjectorMode"))->isChecked())
    ProjectorModeOff(main);
  else
    ProjectorModeOn(main);
}

void FollowProjectorDesktop(TMdiForm& main, const QString& title) {
  if (main.MainMenu() == nullptr || main.MainMenu()->Item(QStringLiteral("ViewProjectorMode")) == nullptr)
    return;
  const QString suffix = Suffix(main);
  // The size test keeps a title that is nothing but the suffix from counting, since no desktop
  // name would remain to return to.
  SetItemChecked(main, title.size() > suffix.size() && title.endsWith(suffix));
}
