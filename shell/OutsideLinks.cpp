/*
 * Decides whether a link's text may be handed to the desktop, and opens it once the user agrees.
 * ClassifyOutsideLink sorts the text into a web address, an existing document or neither, and
 * OpenOutsideLink acts on that result alone, so the address opened is the one that was checked.
 */
#include "shell/OutsideLinks.h"

#include <QFileInfo>
#include <QSet>

#include "core/CommonGui.h"
#include "core/IoLib.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "platform/UrlOpener.h"

namespace {

// Extensions of files that run something when the desktop opens them.
const QSet<QString>& RunnableExtensions() {
  // Entries are lower case and without a dot, the form in which IsRunnableFileName looks them up.
  static const QSet<QString> extensions = {
      QStringLiteral("exe"), QStringLiteral("com"),  QStringLiteral("bat"),  QStringLiteral("cmd"),
      QStringLiteral("msi"), QStringLiteral("scr"),  QStringLiteral("pif"),  QStringLiteral("lnk"),
      QStringLiteral("vbs"), QStringLiteral("vbe"),  QStringLiteral("js"),   QStringLiteral("jse"),
      QStringLiteral("wsf"), QStringLiteral("wsh"),  QStringLiteral("ps1"),  QStringLiteral("hta"),
      QStringLiteral("cpl"), QStringLiteral("jar"),  QStringLiteral("sh"),   QStringLiteral("bash"),
      QStringLiteral("csh"), QStringLiteral("ksh"),  QStringLiteral("zsh"),  QStringLiteral("py"),
      QStringLiteral("pl"),  QStringLiteral("rb"),   QStringLiteral("php"),  QStringLiteral("desktop"),
      QStringLiteral("app"), QStringLiteral("run"),  QStringLiteral("bin"),  QStringLiteral("appimage"),
      QStringLiteral("deb"), QStringLiteral("rpm"),  QStringLiteral("reg"),  QStringLiteral("url"),
  };
  return extensions;
}

}  // namespace

bool IsRunnableFileName(const QString& name) {
  // Only the part after the last dot counts: "notes.txt.EXE" is looked up as "exe", "a.tar.gz" as
  // "gz".
  return RunnableExtensions().contains(QFileInfo(name).suffix().toLower());
}

TOutsideLink ClassifyOutsideLink(const QString& text) {
  TOutsideLink link;
  const QString target = text.trimmed();
  link.shown = target;
  if (target.isEmpty()) return link;
  const QUrl url(target, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  // The host is required as well: "http:page" has the right scheme but names no server, and the
  // scheme test below then turns it away.
  if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && url.isValid() && !url.host().isEmpty()) {
    link.kind = TOutsideLinkKind::Web;
    link.url = url;
    return link;
  }
  // Any other scheme of two letters or more is not a document path (a
  // single letter is a drive).
  if (scheme.size() > 1 && scheme != QLatin1String("file")) return link;
  // "c:/docs/a.pdf" parses with the scheme "c" and arrives here as plain text, while a file
  // address is first turned into a local path.
  const QString path = ResolveDocumentPath(scheme == QLatin1String("file") ? url.toLocalFile() : target);
  const QFileInfo file(path);
  // A folder or a missing file fails isFile. The execute permission is tested besides the
  // extension, since a program need not have a telling name.
  if (path.isEmpty() || !file.isFile() || file.isExecutable() || IsRunnableFileName(file.fileName())) return link;
  link.kind = TOutsideLinkKind::Document;
  link.url = QUrl::fromLocalFile(file.absoluteFilePath());
  link.shown = file.absoluteFilePath();
  return link;
}

bool OpenOutsideLink(const QString& text) {
  const TOutsideLink link = ClassifyOutsideLink(text);
  if (link.kind == TOutsideLinkKind::Refused) {
    (void)MessageBox(QStringLiteral("The link \"") + link.shown +
                         QStringLiteral("\" is neither a web address nor a document that can be opened safely."),
                     mtWarning, 0, ProductName);
    return false;
  }
  if (!MessageBox(QStringLiteral("Open ") + link.shown + QStringLiteral(" ?"), mtConfirmation, 0, ProductName)) {
    return false;
  }
  // False can thus mean refused, declined or failed to open; only the refusal has been explained
  // to the user here.
  return Platform::OpenUrl(link.url);
}
