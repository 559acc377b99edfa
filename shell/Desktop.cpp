#include "shell/Desktop.h"

#include <QFileInfo>

#include "core/FormDefaults.h"
#include "core/IoLib.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "core/WinSys.h"
#include "modules/BibleCtl.h"
#include "shell/Env.h"
#include "shell/MdiForm.h"

namespace {

constexpr int kQueryDeskTopLocked = 319;

bool desktopLoading = false;

const QStringList kDefaultCommentaries = {QStringLiteral("Penrow"), QStringLiteral("Wistane"),
                                          QStringLiteral("Ostrel"), QStringLiteral("Halvur"),
                                          QStringLiteral("Quentor"), QStringLiteral("Selvath")};

bool HasUsrExtension(const QString& name) {
  return QFileInfo(name).suffix().compare(QLatin1String("Usr"), Qt::CaseInsensitive) == 0;
}

}  // namespace

QString GetDeskTopPath(const QString& name) {
  QString path = UDPath + QStringLiteral("Desktops") + PathDelimiter + name;
  if (CompareFileName(name, QStringLiteral("Daily.DTP")) != 0 && CompareFileName(name, QStringLiteral("*.Usr")) != 0 &&
      !HasUsrExtension(name)) {
    path += QStringLiteral(".Usr");
  }
  return path;
}

bool IsValidDeskTopFileName(const QString& name) {
  return HasUsrExtension(name) || CompareFileName(QFileInfo(name).fileName(), QStringLiteral("Desktop.Idt")) == 0;
}

bool IsDailyDesktop(const QString& name) {
  QStringList lines;
  if (!LoadFromFile(lines, GetDeskTopPath(name)) || lines.size() < 2) return false;
  return SysSameText(lines[1], QStringLiteral("DeskTop=") + ExtractFilePrefix(name));
}

bool IsDesktopLoading() { return desktopLoading; }

void LoadDesktopCompletion() {
  desktopLoading = false;
  TMdiForm* main = MdiFormWindow();
  if (main != nullptr && main->FReady) (void)SysPostMessage(main, CM_SetChildrenVisibleMsg, 0, 0);
}

void LoadDesktop(const QString& name, bool merge) {
  TMdiForm* main = MdiFormWindow();
  if (main == nullptr || IsDesktopLoading()) return;
  if (name != main->FDesktopTitle) {
    const QString current = GetDeskTopPath(main->FDesktopTitle);
    if (!IsFileReadOnly(current)) EnvDeskTopSave(current);
    main->FDesktopTitle = name;
  }
  const QString path = GetDeskTopPath(main->FDesktopTitle);
  if (IsFileReadOnly(path) && !QueryMessage(kQueryDeskTopLocked, main->FDesktopTitle)) return;
  main->FStarted = false;
  EnvDeskTopLoad(path, merge);
  main->FStarted = true;
  SetButtons();
  main->FormResize();
  if (BibleCtl) BibleCtl->SetSystemInfo();
  LoadDesktopCompletion();
}

int FindString(const QStringList& lines, const QString& text, bool required) {
  for (int i = 0; i < lines.size(); ++i) {
    if (lines[i].contains(text)) return i;
  }
  if (required) {
    Signal(QStringLiteral("Desktop:FindString. Corrupted Default Desktop: Keyword: <") + text +
           QStringLiteral("> missing. Reinstall program.") + InstallMessages[29]);
  }
  return -1;
}

void DefaultDesktopSettings(QStringList& lines) {
  lines[FindString(lines, QStringLiteral("RunNumber="), true)] = QStringLiteral("RunNumber=1");
  lines[FindString(lines, QStringLiteral("DeskTop="), true)] = QStringLiteral("DeskTop=Lumvera Bible Desktop");
  if (FindString(lines, QStringLiteral("FirstTime=Y"), false) < 0) {
    lines.insert(FindString(lines, QStringLiteral("DefaultNotes="), true), QStringLiteral("FirstTime=Y"));
  }
  const int sermons = FindString(lines, QStringLiteral("NotePtr=Sermonix_MorningEvening"), false);
  if (sermons >= 0 && sermons + 1 < lines.size()) lines[sermons + 1] = QStringLiteral("NoteNmbr=$");
  for (int i = 0; i < lines.size();) {
    if (lines[i] != QLatin1String("[Mdi Topic Stack]")) {
      ++i;
      continue;
    }
    lines.removeAt(i);
    while (i < lines.size() && !lines[i].startsWith(QLatin1Char('['))) lines.removeAt(i);
  }
}

void DefaultEditorSize(QStringList& lines) {
  const TMdiForm* main = MdiFormWindow();
  const int h = main != nullptr ? main->height() : ScreenHeight();
  lines[FindString(lines, QStringLiteral("EditorTop="), true)] = QStringLiteral("EditorTop=") + QString::number(h / 2);
  lines[FindString(lines, QStringLiteral("EditorHeight="), true)] =
      QStringLiteral("EditorHeight=") + QString::number(h - h / 2);
}

void RestoreDefaultDesktop(bool saveCurrent) {
  TMdiForm* main = MdiFormWindow();
  if (main == nullptr || IsDesktopLoading()) return;
  if (saveCurrent) EnvDeskTopSave(GetDeskTopPath(main->FDesktopTitle));
  if (!MakeDir(UDPath + QStringLiteral("Desktops"))) return;
  const QString copy = UDPath + QStringLiteral("Desktop.Idt");
  (void)FileCopy(HDPath + QStringLiteral("Desktop.Idt"), copy);
  QStringList lines;
  if (!LoadFromFile(lines, copy)) {
    SignalContinue(QStringLiteral("Desktop:RestoreDefaultDesktop - Template missing <") + HDPath +
                   QStringLiteral("Desktop.Idt>"));
    return;
  }
  StripComments(lines);
  try {
    DefaultDesktopSettings(lines);
    DefaultEditorSize(lines);
  } catch (const SystemError& error) {
    SignalContinue(error.Message());
    return;
  }
  // The notes window shows the first commentary that is installed.
  if (BibleCtl) {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    for (int i = 0; i < lines.size(); ++i) {
      if (!SysSameText(lines[i], QStringLiteral("NotePtr=") + kDefaultCommentaries.first())) continue;
      QString module;
      for (const QString& name : kDefaultCommentaries) {
        if (BibleCtl->FindActiveModule(name)) {
          module = name;
          break;
        }
      }
      if (module.isEmpty() && BibleCtl->FindModuleType(NTS, 0)) module = BibleCtl->GetModuleAbr();
      if (!module.isEmpty()) lines[i] = QStringLiteral("NotePtr=") + module;
      break;
    }
  }
  if (IsWine()) {
    for (int i = 1; i < lines.size(); ++i) {
      if (lines[i] == QLatin1String("DeskTopWindowState=Normal")) lines[i] = QStringLiteral("DeskTopWindowState=Maximized");
    }
  }
  const int daily = lines.indexOf(QStringLiteral("NoteNmbr=$"));
  if (daily > 0) lines[daily] = QStringLiteral("NoteNmbr=0");
  main->FDesktopTitle = EnvDeskTopDefaults();
  const QString path = GetDeskTopPath(main->FDesktopTitle);
  if (!SaveToFile(lines, path)) return;
  (void)EnvDeskTopSetTitle(path, main->FDesktopTitle);  // a failure is reported; the desktop still loads
  const bool started = main->FStarted;
  main->FStarted = false;
  if (BibleCtl) BibleCtl->ClearAllSelectedModules();
  EnvDeskTopLoad(path, false);
  main->FStarted = started;
  SetDefaultFonts(0);
  if (started) {
    EnvDeskTopSave(path);
    main->FormResize();
  }
  LoadDesktopCompletion();
}
