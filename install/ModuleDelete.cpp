#include "install/ModuleDelete.h"

#include <QFileInfo>
#include <QStringList>

#include "core/Common.h"
#include "core/IoLib.h"
#include "core/WinSys.h"
#include "modules/BibleCtl.h"

namespace {

constexpr int kNoteFolders = 100;

}  // namespace

bool DeleteModule(const QString& abbreviation, bool keepRemoved) {
  if (!BibleCtl) return false;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  if (!BibleCtl->FindActiveModule(abbreviation)) return false;
  const QString name = BibleCtl->GetModuleAbr();
  const QString path = UnMakePath(BibleCtl->GetModulePath());
  const QString mediumCopy = BibleCtl->GetModuleCDPath();
  const uint8_t dbCode = BibleCtl->GetModuleDBCode();
  // "*" is the catalogue's mark of an entry without files of its own: taken
  // as a path it would be a pattern matching files of the current folder.
  const bool ownFiles = !path.isEmpty() && path != QLatin1String("*");
  if (ownFiles && File_Exists(path + QStringLiteral(".Map")))
    (void)SendToRecycleBin(path + QStringLiteral(".Map"));
  if (!ownFiles) {
    // Nothing on the disk to remove.
  } else if (dbCode == 0) {
    (void)FileDelete(UDPath + abbreviation + QStringLiteral(".Map"));
    QStringList folders;
    // The numbered folders lie beside the module's path, named after it.
    const QString folderPart = MakePath(QFileInfo(path).path());
    for (int k = 0; k < kNoteFolders; ++k) folders << folderPart + CreateNoteDirectory(name, k);
    for (const QString& folder : folders) {
      if (Directory_Exists(folder)) (void)SendToRecycleBin(folder);
    }
  } else if (dbCode == 1 && Directory_Exists(path)) {
    (void)SendToRecycleBin(path);
  }
  (void)BibleCtl->FindActiveModule(abbreviation);
  if (!CDPath.isEmpty() && !mediumCopy.isEmpty() && !keepRemoved) {
    BibleCtl->SetModulePath(mediumCopy);
  } else {
    BibleCtl->SetModuleHeader(2);
  }
  // An emptied folder of its own goes; the program's own folders stay.
  const QString holder = QFileInfo(path).path();
  bool programFolder = false;
  for (const QString& root : {HDPath, SDPath, UDPath, CDPath}) {
    if (!root.isEmpty() && CompareFileName(MakePath(holder), MakePath(root)) == 0) programFolder = true;
  }
  if (ownFiles && !programFolder && Directory_Exists(holder) && DirectoryEmpty(holder))
    (void)DirectoryDelete(holder, true);
  return true;
}
