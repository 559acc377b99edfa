/*
 * Turns stored links into requests to the desktop and shows free disk space in a label.
 * LinkToDocument makes a relative path absolute, has ResolveDocumentPath find the file, and then
 * tests in order that it exists, lies in an allowed folder and is not a program, before it asks
 * the reader. A failed test ends in a warning and a refused question simply returns.
 * LinkToWindowsExplorer takes a shorter way for folders and web addresses and asks nothing.
 */
#include "core/CommonGui.h"

#include <QFileInfo>
#include <QUrl>
#include <algorithm>

#include "core/Common.h"
#include "core/FormDefaults.h"
#include "core/IoLib.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/StartupStatus.h"
#include "core/VCL_FM.h"
#include "core/WinSys.h"
#include "platform/Boxes.h"
#include "platform/PathResolver.h"
#include "platform/ProgramEnvironment.h"
#include "platform/UrlOpener.h"

// When no volume holds the file, the path keeps its "?:" and still goes through the last step, so
// the result may name nothing and callers must test for the file themselves.
QString ResolveDocumentPath(const QString& path) {
  QString local = Platform::FromStoredPath(path.trimmed());
  if (local.startsWith(QLatin1String("?:"))) {
    // "?:" stands for any volume: the first one that holds the rest of the
    // path is taken.
    const QString rest = local.mid(2);
    ScopedProgressLevel progress(1);
    for (const QString& root : Platform::CurrentProgramEnvironment().MountedVolumes()) {
      // The slash is supplied when the link has none after the colon: "?:Docs/a.pdf" and
      // "?:/Docs/a.pdf" give the same candidate.
      const QString candidate =
          UnMakePath(root) + (rest.startsWith(QLatin1Char('/')) ? rest : QLatin1Char('/') + rest);
      ProgressFormStatus(candidate);
      if (File_Exists(candidate)) {
        local = candidate;
        break;
      }
    }
  }
  return Platform::ResolvePath(FixHyperlinkPath(local));
}

namespace {

// Whether the file (a canonical path) lies inside the folder.
bool IsInsideFolder(const QString& canonicalFile, const QString& folder) {
  // LinkToDocument passes moduleFolder on even when it is empty; an empty folder must match
  // nothing.
  if (folder.isEmpty()) return false;
  QString root = QFileInfo(UnMakePath(Platform::ResolvePath(MakePath(folder)))).canonicalFilePath();
  if (root.isEmpty()) return false;
  // Without the closing slash the prefix test would take "/data/books2/a.txt" to be inside
  // "/data/books".
  if (!root.endsWith(QLatin1Char('/'))) root += QLatin1Char('/');
  return canonicalFile.startsWith(root);
}

}  // namespace

void LinkToDocument(const QString& path, const QString& moduleFolder) {
  QString local = Platform::FromStoredPath(path.trimmed());
  // A relative path is the module's own (else the program's).
  if (!local.startsWith(QLatin1String("?:")) && QFileInfo(local).isRelative()) {
    local = PathCombine(moduleFolder.isEmpty() ? HDPath : moduleFolder, local);
  }
  local = ResolveDocumentPath(local);
  const QFileInfo file(local);
  const QString tell =
      QStringLiteral("CommonGui.LinkToDocument: The link names <") + local + QStringLiteral(">, ");
  // A folder fails this test too, so only an existing file reaches canonicalFilePath, which is
  // empty for a missing one.
  if (!file.isFile()) {
    SignalContinueWarning(tell + QStringLiteral("which was not found."));
    return;
  }
  const QString canonical = file.canonicalFilePath();
  const QStringList allowed = {moduleFolder, HDPath, SDPath, UDPath};
  if (std::none_of(allowed.cbegin(), allowed.cend(),
                   [&canonical](const QString& folder) { return IsInsideFolder(canonical, folder); })) {
    SignalContinueWarning(tell +
                          QStringLiteral("which lies outside the module's folder and the program's folders. "
                                         "It is not opened."));
    return;
  }
  if (IsProgramFile(local)) {
    SignalContinueWarning(tell + QStringLiteral("which is a program, not a document. It is not opened."));
    return;
  }
  Platform::BoxRequest ask;
  ask.caption = QStringLiteral("Open Document");
  // The question shows the canonical path, which is the one opened, not the link's own spelling.
  ask.text =
      QStringLiteral("Open <") + canonical + QStringLiteral("> with the program the desktop uses for it?");
  ask.buttons = Platform::kBoxYesNo;
  ask.icon = Platform::BoxIcon::Question;
  if (Platform::ShowBox(ask) != Platform::kAnswerYes) return;
  (void)Platform::OpenUrl(QUrl::fromLocalFile(canonical));
}

void LinkToWindowsExplorer(const QString& path) {
  const QString target = FixHyperlinkPath(path.trimmed());
  const QUrl url = QUrl::fromUserInput(target);
  const QUrl address =
      url.isLocalFile() ? QUrl::fromLocalFile(Platform::ResolvePath(url.toLocalFile())) : url;
  if (!Platform::IsOpenableUrl(address)) return;  // never offered to the reader either
  // With no browser the command would otherwise do nothing at all; the
  // address lets the reader open the page by hand.
  if (!Platform::OpenUrl(address)) (void)ErrMsgRtn(kErrorLinkNotOpened, target);
}

int32_t ShowFreeSpace(TStaticText* label, const QString& caption, const QString& path) {
  // Whole division drops the remainder, so 2047 gives 1. The number is returned even when there is
  // no label.
  const int32_t mb = FreeHardDriveSpace(path) / 1024;
  if (label != nullptr) {
    label->setText(caption + QLatin1Char(' ') + QString::number(mb) + QStringLiteral(" MB"));
    RefreshWinControl(nullptr, label);
  }
  return mb;
}
