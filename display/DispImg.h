#pragma once
// The picture driver: a picture window and a picture pop-up show
// one picture note, the file of a picture module or the picture a note of
// another module links to. The picture is sized to the window within the
// child-window area, larger ones scroll, a click pans to the place clicked,
// and the picture copies to the clipboard and prints.
//
// Pictures are PNG, JPEG, BMP or any format Qt reads, found by the note's
// path with any extension; a file without extension and a squashed ".Qel"
// picture are shown through the temporary file "Tmp.Bmp" in the user data
// folder, which is deleted once the picture is loaded. A picture that cannot
// be found or read is reported and the window closes.
//
// GUI thread only.

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>

#include "core/QelTypes.h"

class QPrinter;
class QWidget;
class TMdiChild;

// A picture note: the picture module and the note's number, and the module
// of a note that links to the picture (ntUndefined when none).
struct TPictureNote {
  int32_t imagePtr = -1;
  int32_t number = 0;
  uint8_t linkedType = ntUndefined;
  int32_t linkedPtr = -1;
};

// Finds and reads the picture of the note, with the caption of the window
// that shows it: the number and the module's name (the linked module's when
// a linked note names the file). False when there is none to show,
// reported ("Error(3)" no path, "(2)" no file, "(1)" not a picture); the
// caption is set as soon as the note has a path.
bool DispImg_LoadPicture(const TPictureNote& note, QPixmap& picture, QString& caption);

// Shows the picture in a scroll area filling `host` (made on first use);
// the host is enabled and shown, and a left click pans the picture.
void DispImg_ShowPicture(QWidget& host, const QPixmap& picture);
// The picture shown in the host; a null picture when it has none.
QPixmap DispImg_HostPicture(const QWidget* host);
// The size a picture is shown at: its own, within the child-window area
// less `frame` (the window's parts around the picture).
QSize DispImg_FittedSize(QSize picture, QSize frame);
// Pans the host's picture to the place clicked (see DispImg_FormMouseDown).
void DispImg_PanPicture(QWidget& host, QPoint point);

// Loads and shows the picture of the window's note (its module in NotePtr,
// the number in NoteNmbr, a linked note in NoteTypeImage and NotePtrImage);
// False when there is none to show (reported): the window then closes.
bool DispImg_FormInit(TMdiChild& window);

// The picture file for a path without extension: the first file of the
// path with any extension. A file without extension is copied, a ".Qel"
// picture expanded, to folder + "Tmp.Bmp", and then that is the answer and
// the result is True; otherwise the path with its extension (empty when
// there is none) and False.
bool DispImg_GetImagePath(QString& path, const QString& folder);

// Sizes the window to its picture within the child-window area.
void DispImg_Resize(TMdiChild& window);

// A left click at `point` of the picture: in each direction the picture is
// larger than the window, it moves so that the place clicked in the window
// shows the same relative place of the picture.
void DispImg_FormMouseDown(TMdiChild& window, QPoint point);

// The picture shown in the window; a null picture when it has none.
QPixmap DispImg_Picture(const TMdiChild& window);

// The picture onto the clipboard, in place of all it held.
void DispImg_Copy(TMdiChild& window);
// The same for any picture (a pop-up's); nothing for a null picture.
void DispImg_CopyPicture(const QPixmap& picture);
// After the print dialog: the picture scaled to the page (see
// ScaledPictureRect), or at its size at the page's corner.
void DispImg_Print(TMdiChild& window);
void DispImg_PrintAsIs(TMdiChild& window);

// Prints the picture on the printer: scaled between one-inch margins, or
// as it is at the page's top-left corner.
void PrintPicture(QPrinter& printer, const QPixmap& picture, bool asIs);

// Where a scaled picture goes on a page of `page` device pixels: one inch
// from the top and left, a whole multiple of its size that fits between
// one-inch margins; a picture wider or taller than that room shrinks to
// fit it, keeping its proportions. Empty for an empty picture.
QRect ScaledPictureRect(QSize picture, QSize page, int dpiX, int dpiY);

// Installs the driver for picture windows and their menu commands.
void InstallPictureDriver();
