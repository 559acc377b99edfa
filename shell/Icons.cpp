/*
 * Finds icon files by name, scales them into button glyphs, and lists or deletes the files of the
 * Icons folder. LoadButtonIcon and LoadFixedIcon both load through LoadGraphicIntoGlyph; the first
 * also keeps the loaded name in the button's record to spare repeated loading.
 */
#include "shell/Icons.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QSet>

#include "core/Common.h"
#include "core/IoLib.h"
#include "core/WinSys.h"
#include "platform/PathResolver.h"

namespace {

QString IconFolder() {
  return HDPath + QStringLiteral("Icons");
}

}  // namespace

bool LoadGraphicIntoGlyph(QIcon& glyph, const QString& name, int size, const QString& what) {
  for (const char* extension : {".Png", ".Ico", ".Bmp"}) {
    const QString path = GetIconPath(name, QLatin1String(extension));
    if (!File_Exists(path)) continue;
    // A desktop keeps the name with one capital ("Arrowrt"); the file is
    // read by the spelling it has on disk ("ArrowRt.Png").
    const QPixmap picture(Platform::ResolvePath(path));
    // A file that exists but cannot be read as a picture counts as missing, so a damaged .Png
    // still gives way to an .Ico. The glyph is assigned only on success.
    if (picture.isNull()) continue;
    // The proportions are kept: a 32 x 16 picture at size 24 becomes 24 x 12.
    glyph = QIcon(picture.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return true;
  }
  if (Userlevel(1) && !what.isEmpty()) {
    SignalContinue(QStringLiteral("Icons.LoadGraphicIntoGlyph: Debug - ") + what + QStringLiteral(": ") +
                   name);
  }
  return false;
}

bool LoadButtonIcon(QAbstractButton* button, TButtons& record, int iconSize) {
  // Unlike a missing icon, this exit leaves the button's present icon and the record as they are.
  if (record.iconName.isEmpty() || record.command == 0) return false;
  if (record.iconSize != iconSize) {
    record.iconSize = iconSize;
    record.iconKey.clear();
  }
  // The button is asked too, because the record can still name an icon that the button does not
  // hold.
  if (record.iconKey == record.iconName && !button->icon().isNull()) return true;
  QIcon glyph;
  if (!LoadGraphicIntoGlyph(glyph, record.iconName, 24,
                            QStringLiteral("Common.LoadButtonIcon: Missing Icon"))) {
    button->setIcon(QIcon());
    record.iconKey.clear();
    return false;
  }
  button->setIcon(glyph);
  record.iconKey = record.iconName;
  return true;
}

bool LoadFixedIcon(QAbstractButton* button, const QString& name, int size) {
  QIcon glyph;
  // The empty description keeps the loader quiet, so a missing icon is reported once, by the line
  // below.
  if (!LoadGraphicIntoGlyph(glyph, name, size, QString())) {
    if (Userlevel(1)) SignalContinue(QStringLiteral("Icons: Debug - Missing Main Toolbar Icon ") + name);
    return false;
  }
  button->setIcon(glyph);
  return true;
}

QStringList ToolBarIconNames() {
  QSet<QString> names;
  const QStringList files =
      QDir(IconFolder())
          .entryList({QStringLiteral("*.png"), QStringLiteral("*.ico"), QStringLiteral("*.bmp")}, QDir::Files,
                     QDir::Name | QDir::IgnoreCase);
  for (const QString& file : files) {
    QString name = QFileInfo(file).completeBaseName();
    // "Open.png", "Open.ico" and "Open_.png" all become "Open", and the set keeps one. Names
    // differing in letter case stay separate.
    if (name.endsWith(QLatin1Char('_'))) name.chop(1);
    names.insert(name);
  }
  QStringList sorted(names.begin(), names.end());
  // The set has no order of its own, so the folder listing's order is lost and the names are
  // sorted afresh.
  sorted.sort(Qt::CaseInsensitive);
  return sorted;
}

void DeleteToolBarIcons() {
  QDir folder(IconFolder());
  for (const QString& pattern :
       {QStringLiteral("F*.*"), QStringLiteral("B??.*"), QStringLiteral("W??.*"), QStringLiteral("X?.*")}) {
    for (const QString& file : folder.entryList({pattern}, QDir::Files)) (void)folder.remove(file);
  }
}
