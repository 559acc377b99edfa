/*
 * Installs TrueType fonts in two stages, by way of a staging folder below the user data folder.
 * Copying into staging skips files that are already identical; the later move into the user's font
 * folder empties staging one font at a time, so whatever fails stays there as the list of work
 * left. The registrar is optional and is called only for fonts newly copied.
 */
#include "core/Fonts.h"

#include <QFileInfo>
#include <exception>

#include "core/IoLib.h"
#include "core/QelTypes.h"
#include "core/WinSys.h"
#include "platform/Seams.h"

namespace {

constexpr int kInstallTextCopyFailed = 30;

TFontRegistrar fontRegistrar;
const TSeamDeclaration registrarSeam("Fonts.fontRegistrar", fontRegistrar);

QStringList FontFileNames(const QString& folder) {
  QStringList names;
  GetFileNames(PathCombine(folder, QStringLiteral("*.tt?")), names);
  // "*.tt?" also matches other extensions of four letters ending in a
  // character; only real font files are installed.
  names.removeIf([](const QString& name) { return !IsTTFont(name); });
  return names;
}

// An installed copy that matches in size and is not older than the staged one.
bool AlreadyInstalled(const QString& staged, const QString& installed) {
  const QFileInfo a(staged);
  const QFileInfo b(installed);
  return b.exists() && a.size() == b.size() && b.lastModified() >= a.lastModified();
}

}  // namespace

void SetFontRegistrar(TFontRegistrar registrar) {
  fontRegistrar = std::move(registrar);
}

QString FontStagingFolder() {
  return MakePath(UDPath + QStringLiteral("Fonts"));
}

bool IsTTFont(const QString& fileName) {
  const QString suffix = QFileInfo(fileName).suffix();
  return suffix.compare(QLatin1String("ttf"), Qt::CaseInsensitive) == 0 ||
         suffix.compare(QLatin1String("ttc"), Qt::CaseInsensitive) == 0;
}

bool CopyTTFonts(const QString& sourceFolder, const QString& targetFolder) {
  if (!Directory_Exists(targetFolder) && !MakeDir(targetFolder)) return false;
  const QStringList names = FontFileNames(sourceFolder);
  // A source folder without fonts gives false, although nothing failed.
  bool result = !names.isEmpty();
  for (const QString& name : names) {
    const QString source = PathCombine(sourceFolder, name);
    const QString target = PathCombine(targetFolder, name);
    StartupLog(QStringLiteral("   CopyTTFonts Installing: <") + source + QStringLiteral(">"));
    try {
      // An identical target counts as done and leaves the result as it is.
      if (FileCompareEx(source, target)) continue;
      if (FileCopy(source, target)) {
        StartupLog(QStringLiteral("   CopyTTFonts Copied: <") + source + QStringLiteral(">"));
      } else {
        StartupLog(QStringLiteral("   CopyTTFonts Not Copied: <") + source + QStringLiteral(">"));
        result = false;
      }
    } catch (const std::exception&) {
      // An exception ends this font only; the loop goes on with the next, and the result stays
      // false.
      const QString text = QStringLiteral("   CopyTTFonts Error Copying: <") + source + QStringLiteral(">");
      StartupLog(text);
      SignalContinue(text + QLatin1Char(' ') + InstallMessages[kInstallTextCopyFailed]);
      result = false;
    }
  }
  return result;
}

bool FontLoad(const QString& sourceFolder) {
  return CopyTTFonts(sourceFolder, FontStagingFolder());
}

void FontLoadIntoWindows() {
  // With no user data folder the staging path would be relative to the current folder.
  if (UDPath.isEmpty()) return;
  const QString staging = FontStagingFolder();
  // A batch file left by an older version would copy fonts through the
  // command interpreter; fonts are only ever copied by the program now.
  (void)FileDelete(staging + QStringLiteral("Fonts.Bat"));
  const QString fontFolder = WindowsFontDirectory();
  if (fontFolder.isEmpty()) return;
  for (const QString& name : FontFileNames(staging)) {
    // Plain joining works because FontStagingFolder ends in a delimiter.
    const QString staged = staging + name;
    const QString installed = PathCombine(fontFolder, name);
    if (AlreadyInstalled(staged, installed)) {
      (void)FileDelete(staged);
      continue;
    }
    // The staged file is deleted only after FileCopy has succeeded, so a failure never loses the
    // only copy.
    if ((Directory_Exists(fontFolder) || MakeDir(fontFolder)) && FileCopy(staged, installed)) {
      (void)FileDelete(staged);
      if (fontRegistrar) fontRegistrar(installed);
      StartupLog(QStringLiteral("   FontLoadIntoWindows: <") + name + QStringLiteral("> Added To Windows"));
    } else {
      StartupLog(QStringLiteral("   FontLoadIntoWindows: <") + name +
                 QStringLiteral("> Not Copied, kept for the next start"));
    }
  }
}

void DeleteQELFontDirectory() {
  // Both paths are tested because an empty one would turn the deletions below into relative ones,
  // removing "Fonts" and "*.ttf" from whatever folder is current.
  if (!HDPath.isEmpty()) {
    (void)DirectoryDeleteTree(HDPath + QStringLiteral("Fonts"), true);
    (void)FilesDelete(HDPath + QStringLiteral("*.ttf"));
  }
  if (!UDPath.isEmpty()) (void)FilesDelete(UDPath + QStringLiteral("*.ttf"));
}
