/*
 * Sorts a link's text into web address, document or refused, and follows links on behalf of
 * buttons and library entries. OpenOutsideLink classifies the text, asks the user and hands the
 * URL to the desktop. FollowHypertextLink takes web addresses out first, lets the editor's parser
 * decide the rest, and passes on to OpenHyperTextTarget whatever it does not open itself.
 */
#include "shell/HyperLinks.h"

#include <QFileInfo>
#include <algorithm>

#include "core/Common.h"
#include "core/CommonGui.h"
#include "core/IoLib.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "display/MdiCTL.h"
#include "editor/EditRoutines.h"
#include "editor/EditRoutinesGui.h"
#include "modules/Common.h"
#include "platform/UrlOpener.h"

TOutsideLink ClassifyOutsideLink(const QString& text) {
  TOutsideLink link;
  const QString target = text.trimmed();
  link.shown = target;
  if (target.isEmpty()) return link;
  const QUrl url(target, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  // A web scheme without a host stays Refused: the scheme test below ends it, so it is not looked
  // up as a file.
  if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && url.isValid() &&
      !url.host().isEmpty()) {
    link.kind = TOutsideLinkKind::Web;
    link.url = url;
    return link;
  }
  // Any other scheme of two letters or more is not a document path (a
  // single letter is a drive).
  if (scheme.size() > 1 && scheme != QLatin1String("file")) return link;
  const QString path = ResolveDocumentPath(scheme == QLatin1String("file") ? url.toLocalFile() : target);
  const QFileInfo file(path);
  if (path.isEmpty() || !file.isFile() || IsProgramFile(path)) return link;
  // URL and shown text both come from the resolved absolute path, so the question names the very
  // file that would be opened.
  link.kind = TOutsideLinkKind::Document;
  link.url = QUrl::fromLocalFile(file.absoluteFilePath());
  link.shown = file.absoluteFilePath();
  return link;
}

bool OpenOutsideLink(const QString& text) {
  const TOutsideLink link = ClassifyOutsideLink(text);
  if (link.kind == TOutsideLinkKind::Refused) {
    (void)MessageBox(
        QStringLiteral("The link \"") + link.shown +
            QStringLiteral("\" is neither a web address nor a document that can be opened safely."),
        mtWarning, 0, ProductName);
    return false;
  }
  if (!MessageBox(QStringLiteral("Open ") + link.shown + QStringLiteral(" ?"), mtConfirmation, 0,
                  ProductName)) {
    return false;
  }
  return Platform::OpenUrl(link.url);
}

bool FollowHypertextLink(QWidget* caller, const QString& text, uint8_t noteType, int32_t module,
                         TLinkedDocuments documents) {
  const QString link = text.trimmed();
  // Tested before the parser sees the link. The result of opening is dropped: true here means the
  // link was understood, even if the user declined.
  if (ClassifyOutsideLink(link).kind == TOutsideLinkKind::Web) {
    (void)OpenOutsideLink(link);
    return true;
  }
  // Where the link leads is decided as for a link in a note; pictures, and
  // the documents of the reader's own buttons, open here.
  const THyperTextTarget target = Edit_HyperTextTarget(link, noteType, module, -1);
  const THT& item = target.item;
  switch (target.action) {
    case THyperTextAction::NotALink:
      return false;
    // This action is treated as a picture link. Negative module and note numbers are raised to 0
    // for the call, so -1 becomes 0.
    case THyperTextAction::Nothing:
      (void)TB_Image(link, std::max(item.modulePtr, 0), std::max(item.noteNumber, 0), ntUndefined, -1, false);
      return true;
    case THyperTextAction::Document:
      // A DOC item's second text, when present, names the document; otherwise the whole link does.
      // With ModuleFolders the case falls out of the switch to OpenHyperTextTarget below.
      if (documents == TLinkedDocuments::Anywhere) {
        (void)OpenOutsideLink(item.noteType == DOC && !item.secondText.isEmpty() ? item.secondText : link);
        return true;
      }
      break;
    default:
      break;
  }
  return OpenHyperTextTarget(target, noteType, module, caller);
}
