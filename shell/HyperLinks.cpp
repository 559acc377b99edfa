#include "shell/HyperLinks.h"

#include <QFileInfo>

#include "core/Common.h"
#include "core/CommonGui.h"
#include "display/MdiCTL.h"
#include "modules/Common.h"
#include "core/IoLib.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "platform/UrlOpener.h"

TOutsideLink ClassifyOutsideLink(const QString& text) {
  TOutsideLink link;
  const QString target = text.trimmed();
  link.shown = target;
  if (target.isEmpty()) return link;
  const QUrl url(target, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && url.isValid() && !url.host().isEmpty()) {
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
  return Platform::OpenUrl(link.url);
}

bool FollowHypertextLink(QWidget* caller, const QString& text, uint8_t noteType, int32_t module,
                         TLinkedDocuments documents) {
  const QString link = text.trimmed();
  if (ClassifyOutsideLink(link).kind == TOutsideLinkKind::Web) {
    (void)OpenOutsideLink(link);
    return true;
  }
  THT item;
  if (!HTPARSE(link, item, noteType, module, -1)) return false;
  switch (item.noteType) {
    case IMG:
      (void)TB_Image(link, item.modulePtr, std::max(item.noteNumber, 0), ntUndefined, -1, false);
      break;
    case VSN: {
      TVerseListArray verses = EmptyVerseList();
      if (item.linkKind == 2) HTCOPY(verses, item);
      if (verses[0] > 1) {
        CurrentVerseList = verses;
        (void)TB_Xref(caller, CurrentVerseList, DefaultVersion, 0, DisplayFlags, AltVersions, false, false, QString());
      } else {
        const int32_t verse = verses[0] == 1 ? verses[1] : item.noteNumber;
        (void)TB_Text(caller, verse, DefaultVersion, AltVersions, DisplayFlags);
      }
      break;
    }
    case WE:
    case DOC:
      if (documents == TLinkedDocuments::ModuleFolders) {
        // A document the module names: an existing one of its own folder or
        // of the program's, after asking.
        LinkToDocument(item.secondText.isEmpty() ? link : item.secondText, ModuleFolderOf(noteType, module));
      } else {
        (void)OpenOutsideLink(item.noteType == DOC && !item.secondText.isEmpty() ? item.secondText : link);
      }
      break;
    case GRK:
    case HEB:
    case TPC:
    case NTS: {
      // A link without its own module names one of the context's kind.
      const int32_t target = item.modulePtr == kDefaultNotePtr && item.noteType == noteType ? module : item.modulePtr;
      (void)TB_Note(caller, link, item.noteType, target, std::max(item.noteNumber, 0), item.secondText, false);
      break;
    }
    default:
      // Media links play with the audio and video tools, which this version
      // does not have.
      break;
  }
  return true;
}
