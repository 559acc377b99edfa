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
  QStringList licence;
  GetMessageList(kStatusConsumerLicence, licence);
  if (!licence.isEmpty()) licence.insert(1, QString());
  QStringList copyright;
  (void)LoadFromFile(copyright, PathCombine(QFileInfo(file).absolutePath(), QStringLiteral("Copyrite.Dat")));
  QStringList lines;
  if (!file.isEmpty() && !file.endsWith(QLatin1String("Copyrite.Dat"), Qt::CaseInsensitive)) {
    (void)LoadFromFile(lines, file);
  }
  if (!lines.isEmpty()) lines << QString();
  lines << copyright << licence;
  for (QString& line : lines) {
    line.remove(QChar(0x001F));
    line.remove(QStringLiteral(" \u001E "));
  }
  auto* viewer = new TShowText(MdiForm() != nullptr ? MdiForm()->window : nullptr);
  viewer->setWindowTitle(file);
  viewer->SetLines(lines);
  (void)ShowForm(viewer);
}
