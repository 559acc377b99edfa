/*
 * Both pickers turn a thrown exception into false; the first empties `folder` on cancel or
 * failure, while the second works on a local copy and assigns `folder` only after a choice.
 */
#include "core/IoLibGui.h"

#include "core/IoLib.h"
#include "core/VCL_FM.h"

bool DialogueBrowseDirectories(QWidget* owner, QString& folder) {
  try {
    if (DialogueSelectDirectory(owner, folder) && SetPath(folder)) return true;
  } catch (const std::exception&) {
    // A picker that fails leaves no folder chosen.
  }
  folder.clear();
  return false;
}

bool DialogueBrowseInstallDirectories(QString& folder, QWidget* owner) {
  try {
    QString start = NearestExistingFolder(folder);
    (void)SetPath(start);
    if (!DialogueSelectDirectory(owner, start)) return false;
    folder = start;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
