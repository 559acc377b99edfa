/*
 * Decides from the files in the system folder whether the program takes its compatibility
 * branches, and stores the answer for the rest of the program. InitialWine runs the test and sets
 * the flag, which IsWineEmulatorForMac and WineFontsParameters read, so it has to come before
 * them. The diagnostics switch must be set before InitialWine for the detection to log its steps.
 */
#include "shell/Wine.h"

#include <QFileInfo>

#include "core/Fonts.h"
#include "core/IoLib.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"

namespace {

bool diagnostics = false;

const QStringList kStandardControls = {QStringLiteral("hhctrl.ocx"), QStringLiteral("msdxm.ocx"),
                                       QStringLiteral("msscript.ocx"), QStringLiteral("tdc.ocx"),
                                       QStringLiteral("wshom.ocx")};
const QStringList kLayerMarkers = {QStringLiteral("hctrl.ocx"), QStringLiteral("msisys.ocx")};

bool Listed(const QStringList& files, const QString& name) {
  return files.contains(name, Qt::CaseInsensitive);
}

void LogPaths() {
  StartupLog(QStringLiteral("Wine: Path Separator is for Windows: ") + PathDelimiter);
  StartupLog(QStringLiteral("WindowsTempDirectory: <") + WindowsTempDirectory() + QStringLiteral(">"));
  StartupLog(QStringLiteral("WindowsProgramFilesDirectory: <") + WindowsProgramFilesDirectory() +
             QStringLiteral(">"));
  StartupLog(QStringLiteral("HDPath: <") + HDPath + QStringLiteral(">"));
  StartupLog(QStringLiteral("UDPath: <") + UDPath + QStringLiteral(">"));
}

}  // namespace

void SetWineDiagnostics(bool on) {
  diagnostics = on;
}

bool IsWineByFiles(const QStringList& systemFolderFiles) {
  // Five controls and no marker give 5, so the answer is false; three controls give 3 and the
  // answer is true. A marker sets the count back to 0, which outweighs even all five controls, so
  // the markers have to be looked at last.
  int count = 0;
  for (const QString& name : kStandardControls) count += Listed(systemFolderFiles, name) ? 1 : 0;
  for (const QString& name : kLayerMarkers) {
    if (Listed(systemFolderFiles, name)) count = 0;
  }
  return count < 4;
}

bool IsWineInSystem(const QString& sender) {
  const QString system = WindowsSystemDirectory();
  QStringList present;
  for (const QStringList* names : {&kStandardControls, &kLayerMarkers}) {
    for (const QString& name : *names) {
      // Without a system folder nothing counts as present, the count stays 0 and the test answers
      // true.
      const bool exists = !system.isEmpty() && File_Exists(system + name);
      if (exists) present << name;
      if (diagnostics) {
        StartupLog(QStringLiteral("Wine Test: (Debug Mode) ") + system + name + QStringLiteral(" = ") +
                   (exists ? QStringLiteral("1") : QStringLiteral("0")));
      }
    }
  }
  const bool wine = IsWineByFiles(present);
  if (diagnostics && !wine) {
    StartupLog(QStringLiteral("Wine NOT Active. Sender=") + sender);
    LogPaths();
    LogDirectoryFiles(HDPath);
  }
  return wine;
}

void InitialWine(const QString& sender) {
  // The old list goes before the test, because the test may call LogDirectoryFiles, which appends
  // to that same file. With an empty UDPath the name would be relative to the current folder, so
  // nothing is deleted.
  if (!UDPath.isEmpty()) (void)FileDelete(UDPath + QStringLiteral("MyFiles.Lst"));
  const bool wine = IsWineInSystem(sender);
  SetIsWine(wine);
  if (!diagnostics) return;
  if (wine) {
    StartupLog(QStringLiteral("Wine Active. Sender=") + sender);
    LogPaths();
  } else {
    StartupLog(QStringLiteral("Wine Not Active. Sender=") + sender);
  }
  StartupLog(QStringLiteral("Wine: Initial Exit"));
}

bool IsWineEmulatorForMac() {
  const QString windows = WindowsDirectory();
  return IsWine() && !windows.isEmpty() && File_Exists(windows + QStringLiteral("qelmacwineskin.id"));
}

void WineFontsParameters() {
  if (!IsWine()) return;
  const QString key = QStringLiteral("\\Control Panel\\Desktop");
  (void)RegistryWriteWine(QStringLiteral("FontSmoothing"), QStringLiteral("2"), key);
  (void)RegistryWriteWine(QStringLiteral("FontSmoothingOrientation"), QStringLiteral("dword:00000001"), key);
  (void)RegistryWriteWine(QStringLiteral("FontSmoothingType"), QStringLiteral("dword:00000002"), key);
  (void)RegistryWriteWine(QStringLiteral("FontSmoothingGamma"), QStringLiteral("dword:00000578"), key);
}

void WineInstallGreekHebrewFont() {
  // An empty HDPath would leave a relative file name, so nothing is loaded.
  if (HDPath.isEmpty()) return;
  (void)FontLoad(HDPath + QStringLiteral("PocketLumveraBible"));
}

void LogDirectoryFiles(const QString& folder) {
  if (UDPath.isEmpty()) return;
  const QString listFile = UDPath + QStringLiteral("MyFiles.Lst");
  // The lines already in the file are loaded first and written back with the new ones; the log
  // therefore repeats the earlier listings as well.
  QStringList lines;
  (void)LoadFromFileEx(lines, listFile);
  QStringList files;
  DirectoryFiles(folder, files, true);
  if (!WindowsSystemDirectory().isEmpty()) DirectoryFiles(WindowsSystemDirectory(), files, false);
  if (!WindowsFontDirectory().isEmpty()) DirectoryFiles(WindowsFontDirectory(), files, false);
  lines << QStringLiteral("Directory for: <") + folder + QStringLiteral(">") << QString();
  for (const QString& file : files) {
    const QString name = QFileInfo(file).fileName();
    // Files whose name does not begin with a letter, such as "8514fix.fon" or "_setup.dll", are
    // left out.
    if (name.isEmpty() || !name.at(0).isLetter()) continue;
    QString date = FileCreationDateString(file);
    if (date.isEmpty()) date = QStringLiteral("Date Invalid");
    lines << file + QLatin1Char(' ') + date + QLatin1Char(' ') + QString::number(FileLength(file));
  }
  for (const QString& line : lines) StartupLog(QStringLiteral("Wine: File List: ") + line);
  (void)SaveToFile(lines, listFile);
}
