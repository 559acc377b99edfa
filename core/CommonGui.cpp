#include "core/CommonGui.h"

#include <QFileInfo>
#include <QUrl>

#include "core/Common.h"
#include "core/FormDefaults.h"
#include "core/StartupStatus.h"
#include "core/VCL_FM.h"
#include "core/WinSys.h"
#include "platform/PathResolver.h"
#include "platform/ProgramEnvironment.h"
#include "platform/UrlOpener.h"

QString ResolveDocumentPath(const QString& path) {
  QString local = Platform::FromStoredPath(path.trimmed());
  if (local.startsWith(QLatin1String("?:"))) {
    // "?:" stands for any volume: the first one that holds the rest of the
    // path is taken.
    const QString rest = local.mid(2);
    ScopedProgressLevel progress(1);
    for (const QString& root : Platform::CurrentProgramEnvironment().MountedVolumes()) {
      const QString candidate = UnMakePath(root) + (rest.startsWith(QLatin1Char('/')) ? rest : QLatin1Char('/') + rest);
      ProgressFormStatus(candidate);
      if (File_Exists(candidate)) {
        local = candidate;
        break;
      }
    }
  }
  return Platform::ResolvePath(FixHyperlinkPath(local));
}

void LinkToDocument(const QString& path) {
  const QString local = ResolveDocumentPath(path);
  if (!QFileInfo(local).isFile()) return;
  (void)Platform::OpenUrl(QUrl::fromLocalFile(QFileInfo(local).absoluteFilePath()));
}

void LinkToWindowsExplorer(const QString& path) {
  const QString target = FixHyperlinkPath(path.trimmed());
  const QUrl url = QUrl::fromUserInput(target);
  if (url.isLocalFile()) {
    (void)Platform::OpenUrl(QUrl::fromLocalFile(Platform::ResolvePath(url.toLocalFile())));
  } else {
    (void)Platform::OpenUrl(url);
  }
}

int32_t ShowFreeSpace(TStaticText* label, const QString& caption, const QString& path) {
  const int32_t mb = FreeHardDriveSpace(path) / 1024;
  if (label != nullptr) {
    label->setText(caption + QLatin1Char(' ') + QString::number(mb) + QStringLiteral(" MB"));
    RefreshWinControl(nullptr, label);
  }
  return mb;
}
