#include "modules/CommonGui.h"

#include <QFileInfo>

#include "core/MdiLink.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/ShowText.h"
#include "core/StrngLst.h"
#include "core/VBForms.h"
#include "core/WinSys.h"
#include "modules/Common.h"

void ShowModuleReadme(const QString& listLine) {
  const QString file = SetUpReadMe(listLine);
  auto* viewer = new TShowText(MdiForm() != nullptr ? MdiForm()->window : nullptr);
  viewer->setWindowTitle(ModuleReadmeCaption(listLine, file));
  // A module's read-me reads in the display font, as its texts do.
  viewer->UseDisplayFont();
  viewer->SetLines(ModuleReadmeLines(file));
  (void)ShowForm(viewer);
}
