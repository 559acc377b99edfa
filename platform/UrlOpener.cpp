/*
 * Lets an address through only if its scheme passes the check, then hands it to the installed
 * opener, or prints it to stderr when there is none.
 */
#include "platform/UrlOpener.h"

#include <cstdio>

#include "platform/Seams.h"

namespace Platform {

namespace {
UrlOpener* installedOpener = nullptr;
const TSeamDeclaration openerSeam("UrlOpener.opener", installedOpener);
}  // namespace

void InstallUrlOpener(UrlOpener* opener) {
  installedOpener = opener;
}

bool IsOpenableUrl(const QUrl& url) {
  if (!url.isValid()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("file")) return url.isLocalFile();
  return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

bool OpenUrl(const QUrl& url) {
  if (!IsOpenableUrl(url)) return false;
  if (installedOpener) return installedOpener->Open(url);
  std::fprintf(stderr, "[open] %s\n", qPrintable(url.toString()));
  return true;
}

}  // namespace Platform
