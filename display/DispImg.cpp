/*
 * Turns a picture note into pixels on the screen, the clipboard or paper. DispImg_FormInit runs
 * the chain for a window: DispImg_LoadPicture resolves a file and decodes it, DispImg_ShowPicture
 * puts it in a label inside a scroll area, and the window is then sized and centred. The label's
 * pixmap is afterwards the one copy of the picture that panning, copying, printing and resizing
 * read back, so they do nothing until a picture has been shown. InstallPictureDriver hands these
 * functions to the window layer, which reaches them through its slots.
 */
#include "display/DispImg.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "core/DLLSqsh.h"
#include "core/IoLib.h"
#include "core/QelTypes.h"
#include "core/VCL_FM.h"
#include "core/WinSys.h"
#include "core/WinSysGui.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/TextBoxGui.h"
#include "display/Tiling.h"
#include "display/WindowServices.h"
#include "modules/BibleCtl.h"
#include "modules/Common.h"
#include "modules/DLLCalls.h"
#include "modules/DLLNotes.h"
#include "platform/Clipboard.h"

namespace {

// DispImg_LoadPicture compares file names with this one to decide whether the file it read is to
// be deleted.
const QString kTemporaryName = QStringLiteral("Tmp.Bmp");
// The least width of a picture window: its caption and the frame's buttons.
constexpr int kLeastPictureWindowWidth = 120;

QString ModuleName(uint8_t noteType, int32_t notePtr) {
  return BibleCtl ? BibleCtl->Name(noteType, notePtr) : QString();
}

// The array is indexed by the note type's number, so its order has to follow those numbers; a type
// past the sixth name reads as "None".
QString NoteTypeName(uint8_t noteType) {
  static const char* const kNames[] = {"Greek", "Hebrew", "Topics", "Images", "Notes", "Bible"};
  return noteType < std::size(kNames) ? QLatin1String(kNames[noteType]) : QStringLiteral("None");
}

void ErrorRtn(const QString& code, const TPictureNote& note, const QString& tried, const QString& linked) {
  SignalContinue(
      QStringLiteral("Error(") + code + QStringLiteral(") Loading Image.") +
          QStringLiteral(" ImageNotePtr=") + ModuleName(IMG, note.imagePtr) +
          QStringLiteral(" ImageNoteNmbr=") + QString::number(note.number) +
          QStringLiteral(" NoteTypeImage=") + NoteTypeName(note.linkedType) +
          QStringLiteral(" NotePtrImage=") + ModuleName(note.linkedType, note.linkedPtr) +
          QStringLiteral(" ImagePath <") + tried + QStringLiteral(">") + QStringLiteral(" FileName <") +
          linked + QStringLiteral(">") +
          QStringLiteral(" Noteset likely defective. Redownload. If error persists contact creator of user "
                         "noteset."),
      mtError);
}

// The scroll area of a picture's host and the label inside it, made on
// first use.
QScrollArea* PictureArea(QWidget& host) {
  // The area is recognised by its object name, so a second picture in the same host reuses the
  // area and label of the first. DispImg_FormInit and DispImg_PanPicture look for the same name,
  // and it has to change in all these places together.
  if (auto* area = host.findChild<QScrollArea*>(QStringLiteral("PictureArea"))) return area;
  auto* layout = new QVBoxLayout(&host);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* area = new QScrollArea(&host);
  area->setObjectName(QStringLiteral("PictureArea"));
  area->setFrameShape(QFrame::NoFrame);
  area->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* label = new TImage(area);
  label->setObjectName(QStringLiteral("Picture"));
  // The scroll area takes ownership of the label. It does not stretch the label to the viewport,
  // so the label keeps the size DispImg_ShowPicture gives it and the scroll bars appear when that
  // is larger.
  area->setWidget(label);
  layout->addWidget(area);
  return area;
}

QLabel* PictureLabel(const QWidget* host) {
  return host != nullptr ? host->findChild<QLabel*>(QStringLiteral("Picture")) : nullptr;
}

// Left clicks on the picture pan it.
class TPanFilter : public QObject {
 public:
  TPanFilter(QWidget& host, QObject* parent) : QObject(parent), host_(host) {}

 protected:
  // The filter watches the label, so the mouse position is already a place in the picture,
  // whatever the scroll position. Passing the event on to the base class leaves it unconsumed, and
  // the label still gets it.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton) DispImg_PanPicture(host_, mouse->position().toPoint());
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget& host_;
};

// Reads the picture; a JPEG is read at full size and in colour.
bool LoadPicture(const QString& file, QPixmap& picture) {
  QImageReader reader(file);
  // The format comes from the file's content, not its name, because the temporary file is called
  // ".Bmp" whatever kind of picture was copied or expanded into it.
  reader.setDecideFormatFromContent(true);
  reader.setAutoTransform(true);
  const QImage image = reader.read();
  if (image.isNull()) return false;
  picture = QPixmap::fromImage(image);
  return !picture.isNull();
}

// The first file of the path with any extension, or empty.
QString FirstMatch(const QString& path) {
  // Just the file name of the match is used; the folder is taken from the path asked for.
  const QString name = ReadDir(path + QStringLiteral(".*"), 0, true);
  if (name.isEmpty()) return QString();
  return QFileInfo(path).dir().filePath(QFileInfo(name).fileName());
}

}  // namespace

bool DispImg_GetImagePath(QString& path, const QString& folder) {
  // The second round is reached only when NoteRetry has accepted the path after a failed search,
  // and it then searches with the path as NoteRetry left it. A second failure ends the loop and
  // empties the path.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const QString found = FirstMatch(path);
    if (!found.isEmpty()) {
      const QString suffix = QFileInfo(found).suffix();
      const QString temporary = QDir(folder).filePath(kTemporaryName);
      if (suffix.isEmpty()) {
        // The result of the copy is ignored, so the old temporary file goes first; otherwise a
        // failed copy could leave an earlier picture to be shown for this note.
        QFile::remove(temporary);
        (void)FileCopy(found, temporary);
        path = temporary;
        return true;
      }
      if (suffix.compare(QLatin1String("qel"), Qt::CaseInsensitive) == 0) {
        // A squashed picture that cannot be expanded leaves no temporary file.
        (void)ExpandFile(found, temporary);
        path = temporary;
        return true;
      }
      path = found;
      return false;
    }
    // Not there: the notes layer may know another place for it.
    const bool images = BibleCtl && BibleCtl->ModuleTypeCount(IMG) > 0;
    if (attempt > 0 || !images || !NoteRetry(path)) break;
  }
  path.clear();
  return false;
}

bool DispImg_LoadPicture(const TPictureNote& note, QPixmap& picture, QString& caption) {
  const bool linked = note.linkedType != ntUndefined;
  // The linked note's file wins over the picture module's own. The note's own path is still asked
  // for, and error 3 is reported only when both sources give nothing.
  const QString linkedPath = linked ? GetImagePath(note.linkedType, note.linkedPtr, note.number) : QString();
  QString notePath;
  const bool hasNote = NotePath(IMG, note.imagePtr, note.number, notePath);
  if (!hasNote && linkedPath.isEmpty()) {
    ErrorRtn(QStringLiteral("3"), note, notePath, linkedPath);
    return false;
  }
  caption =
      QString::number(note.number) + QStringLiteral(" (") +
      (linkedPath.isEmpty() ? ModuleName(IMG, note.imagePtr) : ModuleName(note.linkedType, note.linkedPtr)) +
      QLatin1Char(')');
  // A file left from an earlier picture must be gone before the search: expanding a squashed
  // picture may fail without notice, and the later test asks just whether a file of this name
  // exists.
  QFile::remove(QDir(UDPath).filePath(kTemporaryName));
  QString file = linkedPath.isEmpty() ? notePath : linkedPath;
  // A note path may already name the file with its extension.
  if (!QFileInfo(file).isFile()) {
    (void)DispImg_GetImagePath(file, UDPath);
  } else if (QFileInfo(file).suffix().isEmpty()) {
    // The search works on a copy because it empties its path when nothing is found. In that case
    // the file keeps its own name and is read directly, its format told from the content.
    QString bare = file;
    (void)DispImg_GetImagePath(bare, UDPath);
    if (!bare.isEmpty()) file = bare;
  }
  if (file.isEmpty() || !QFileInfo(file).isFile()) {
    ErrorRtn(QStringLiteral("2"), note, file, linkedPath);
    return false;
  }
  const bool loaded = LoadPicture(file, picture);
  // The pixels are in the pixmap by now, so the temporary file can go whether or not the reading
  // succeeded. A picture read from its own place has another name and stays.
  if (QFileInfo(file).fileName() == kTemporaryName) QFile::remove(file);
  if (!loaded) {
    ErrorRtn(QStringLiteral("1"), note, file, linkedPath);
    return false;
  }
  return true;
}

void DispImg_ShowPicture(QWidget& host, const QPixmap& picture) {
  QScrollArea* area = PictureArea(host);
  auto* label = PictureLabel(&host);
  label->setPixmap(picture);
  // The scroll area leaves its widget's size alone, so the label must be resized with each new
  // picture or the scroll ranges would still fit the last one.
  label->resize(picture.size());
  // The label outlives a change of picture, and a second filter on it would pan twice for one
  // click.
  if (label->findChild<TPanFilter*>() == nullptr) label->installEventFilter(new TPanFilter(host, label));
  host.setEnabled(true);
  host.show();
  area->show();
}

QPixmap DispImg_HostPicture(const QWidget* host) {
  const QLabel* label = PictureLabel(host);
  return label == nullptr ? QPixmap() : label->pixmap();
}

// A picture of 2000 x 500 in an area of 1000 x 800 with a frame of 16 x 40 gets 984 x 500. Neither
// side falls below 1, even when the frame leaves no room.
QSize DispImg_FittedSize(QSize picture, QSize frame) {
  const QRect area = GetWindowChildSize();
  return QSize(std::max(1, std::min(picture.width(), area.width() - frame.width())),
               std::max(1, std::min(picture.height(), area.height() - frame.height())));
}

bool DispImg_FormInit(TMdiChild& window) {
  window.setWindowTitle(QString());
  window.Image->setEnabled(true);
  QPixmap picture;
  QString caption;
  const bool loaded = DispImg_LoadPicture(
      {window.NotePtr, window.NoteNmbr, window.NoteTypeImage, window.NotePtrImage}, picture, caption);
  // The caption is set before the result is looked at, so a window whose file could not be read
  // still names its note.
  if (!caption.isEmpty()) window.setWindowTitle(caption);
  if (!loaded) return false;
  // This has to be asked before DispImg_ShowPicture, which makes the area. The host joins the
  // window's layout just the first time, not again when the window is initialised for another
  // note.
  const bool placed = window.Image->findChild<QScrollArea*>(QStringLiteral("PictureArea")) != nullptr;
  DispImg_ShowPicture(*window.Image, picture);
  if (!placed && window.layout() != nullptr) window.layout()->addWidget(window.Image);
  DispImg_Resize(window);
  // Centring comes after the resize because it depends on the window's final size.
  CentreChild(&window, GetWindowChildSize());
  return true;
}

QPixmap DispImg_Picture(const TMdiChild& window) {
  return DispImg_HostPicture(window.Image);
}

void DispImg_Resize(TMdiChild& window) {
  const QPixmap picture = DispImg_Picture(window);
  if (picture.isNull()) return;
  // The frame around the window: the window manager's, known before the
  // window is shown from the windows framed before it, or a sub-window's.
  QSize frame;
  if (QWidget* outer = ChildFrame(&window); outer != &window) {
    frame = outer->size() - window.size();
  } else {
    const QMargins margins = SysGetWindowFrame(&window);
    frame = QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
  }
  // The window's own parts above the picture (its tool bar).
  const int above = window.ToolBar != nullptr && window.ToolBar->isVisible() ? window.ToolBar->height() : 0;
  // The bar's height counts as part of the picture here: a picture of 300 x 200 under a bar 30
  // high asks for 300 x 230, so the bar does not cover or cut the picture.
  QSize size = DispImg_FittedSize(picture.size() + QSize(0, above), frame);
  // A window narrower than its frame's buttons could neither show its
  // caption nor be closed with them: a very small picture gets the width a
  // framed window needs, the picture at its top left.
  const int least = std::min(kLeastPictureWindowWidth, GetWindowChildSize().width() - frame.width());
  // A picture 16 wide gets a window 120 wide, or less when the area without the frame is itself
  // narrower than 120.
  size.setWidth(std::max(size.width(), least));
  window.resize(size);
}

void DispImg_FormMouseDown(TMdiChild& window, QPoint point) {
  if (window.Image != nullptr) DispImg_PanPicture(*window.Image, point);
}

// The fraction of the window at which the click fell becomes the fraction of the scroll range.
// With a picture 2000 wide, a viewport 500 wide and the bar at 300, a click at picture place 550
// is 250 within the window, and the bar moves to 1500 * 250 / 500 = 750; the middle of the window
// then shows the middle of the picture. A hidden host is left alone.
void DispImg_PanPicture(QWidget& host, QPoint point) {
  QScrollArea* area = host.findChild<QScrollArea*>(QStringLiteral("PictureArea"));
  const QPixmap picture = DispImg_HostPicture(&host);
  if (area == nullptr || picture.isNull() || !host.isVisible()) return;
  const QSize client = area->viewport()->size();
  QScrollBar* across = area->horizontalScrollBar();
  QScrollBar* down = area->verticalScrollBar();
  // The place clicked within the window, from the place in the picture.
  const int x = point.x() - across->value();
  const int y = point.y() - down->value();
  if (picture.width() > client.width() && client.width() > 0)
    across->setValue((picture.width() - client.width()) * x / client.width());
  if (picture.height() > client.height() && client.height() > 0)
    down->setValue((picture.height() - client.height()) * y / client.height());
}

void DispImg_Copy(TMdiChild& window) {
  DispImg_CopyPicture(DispImg_Picture(window));
}

// The picture is encoded as PNG in memory first, and the clipboard is touched only after that
// succeeded, so a null picture or a failed encoding leaves its contents as they were.
void DispImg_CopyPicture(const QPixmap& picture) {
  if (picture.isNull()) return;
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (picture.save(&buffer, "PNG")) Platform::Clipboard().SetPicture(png);
}

QRect ScaledPictureRect(QSize picture, QSize page, int dpiX, int dpiY) {
  if (picture.isEmpty()) return {};
  int left = dpiX;
  int top = dpiY;
  int roomX = page.width() - 2 * dpiX;
  int roomY = page.height() - 2 * dpiY;
  // A page too small for margins takes the picture edge to edge.
  if (roomX <= 0 || roomY <= 0) {
    left = top = 0;
    roomX = page.width();
    roomY = page.height();
  }
  if (roomX <= 0 || roomY <= 0) return {};
  // Rounding down twice gives the whole number of picture widths that fit across, and 64 bits keep
  // the product from overflowing. A picture of 400 x 300 on a page of 2550 x 3300 at 300 dpi has
  // room for 1950 x 2700: the factor is 4, and it prints as 1600 x 1200 at 300, 300.
  const int64_t factor = static_cast<int64_t>(roomX) * picture.height() / picture.width() / picture.height();
  if (factor >= 1 && factor * picture.height() <= roomY)
    return {left, top, static_cast<int>(factor * picture.width()),
            static_cast<int>(factor * picture.height())};
  // Too wide or too tall for a whole multiple: shrink to the room.
  const double scale =
      std::min(static_cast<double>(roomX) / picture.width(), static_cast<double>(roomY) / picture.height());
  // A very long, thin picture could shrink to nothing on its short side, so one pixel is kept.
  const int fitWidth = std::max(1, static_cast<int>(picture.width() * scale));
  const int fitHeight = std::max(1, static_cast<int>(picture.height() * scale));
  if (factor >= 1) {
    // A whole multiple fits across but not down: the largest that fits down.
    const int64_t down = roomY / picture.height();
    if (down >= 1)
      return {left, top, static_cast<int>(down * picture.width()), static_cast<int>(down * picture.height())};
  }
  return {left, top, fitWidth, fitHeight};
}

// The orientation is set before painting begins, and the page size is read from the device after
// that, so both agree. Printed as is, one picture pixel is one device pixel: 600 pixels are one
// inch wide at 600 dpi. When the painter cannot begin, nothing is printed.
void PrintPicture(QPrinter& printer, const QPixmap& picture, bool asIs) {
  printer.setPageOrientation(QPageLayout::Portrait);
  QPainter painter;
  if (!painter.begin(&printer)) return;
  const QRect target =
      asIs ? QRect(QPoint(0, 0), picture.size())
           : ScaledPictureRect(picture.size(), QSize(painter.device()->width(), painter.device()->height()),
                               printer.logicalDpiX(), printer.logicalDpiY());
  if (!target.isEmpty()) painter.drawPixmap(target, picture);
  painter.end();
}

namespace {

// A window without a picture shows no dialog, and a cancelled dialog prints nothing.
void PrintWithDialog(TMdiChild& window, bool asIs) {
  const QPixmap picture = DispImg_Picture(window);
  if (picture.isNull()) return;
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, &window);
  if (dialog.exec() != QDialog::Accepted) return;
  PrintPicture(printer, picture, asIs);
}

}  // namespace

void DispImg_Print(TMdiChild& window) {
  PrintWithDialog(window, false);
}
void DispImg_PrintAsIs(TMdiChild& window) {
  PrintWithDialog(window, true);
}

// To be called before picture windows are opened, since the form initialisation and the menu
// commands reach this code through the slots filled here.
void InstallPictureDriver() {
  SetImageFormInit(DispImg_FormInit);
  TWindowServices& services = WindowServices();
  services.imageCopy = DispImg_Copy;
  services.imagePrint = DispImg_Print;
  services.imagePrintAsIs = DispImg_PrintAsIs;
}
