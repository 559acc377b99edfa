#include "editor/BasicEd.h"

#include "core/Common.h"
#include "core/WinSys.h"
#include "modules/BibleCtl.h"

QString IsNoteConsolidated(const QString& moduleName) {
  if (!BibleCtl) return QString();
  ScopedCatalogueCursor cursor(BibleCtl.get());
  QString result;
  if (BibleCtl->FindModule(moduleName)) {
    const QString folder = BibleCtl->GetModuleNoteControlPath();
    QString name = moduleName;
    if (IsUserCompiledTextModuleName(name)) name.remove(0, 1);
    if (File_Exists(folder + name + QStringLiteral(".dat"))) {
      result = name + QStringLiteral(".dat");
    } else {
      const qsizetype underscore = name.indexOf(QLatin1Char('_'));
      if (underscore >= 0) name.truncate(underscore);
      if (File_Exists(folder + name + QStringLiteral(".dat"))) result = name + QStringLiteral(".dat");
    }
  }
  return result;
}
