// The picture driver: PNG, JPEG, BMP, squashed and extensionless pictures
// in picture windows (their pictures kept with the test output), the window
// sized to its picture, panning, copying, pictures that cannot be shown,
// where a picture goes on a printed page (a PDF page kept as a PNG), and
// pictures in hover pop-ups.
#include "display/DispImg.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/DLLSqsh.h"
#include "core/WinSysGui.h"
#include "display/DispNote.h"
#include "display/Float.h"
#include "display/FloatExt.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/PrntRTFGui.h"
#include "display/RichBox.h"
#include "display/Tiling.h"
#include "display/WindowServices.h"
#include "modules/BibleCtlFormat.h"
#include "modules/DLLNotes.h"
#include "platform/Boxes.h"
#include "platform/Clipboard.h"
#include "tests/display/VerseListFixture.h"
#include "tests/support/FakeNoteCatalogue.h"
#include "tests/support/TestSupport.h"

namespace {

// The room is the page less one inch on each side. A picture that fits is enlarged by the largest
// whole factor that suits both directions: 200 x 100 allows 650 / 200 = 3 across and 900 / 100 = 9
// down, so 3 is used and gives 600 x 300. A larger one shrinks in proportion: 1300 x 200 is halved
// to 650 x 100. A side that would round to nothing stays one pixel, and an empty picture gives an
// empty rectangle.
TEST(PictureOnPage, AWholeMultipleBetweenOneInchMarginsOrShrunkToFit) {
  struct Case {
    const char* what;
    QSize picture;
    QRect expected;
  };
  // A page of 850 x 1100 at 100 dots per inch: 650 x 900 between margins.
  const Case cases[] = {
      {"small: three times", {200, 100}, {100, 100, 600, 300}},
      {"exactly the room", {650, 300}, {100, 100, 650, 300}},
      {"wider than the room shrinks", {1300, 200}, {100, 100, 650, 100}},
      {"taller than the room shrinks", {100, 1800}, {100, 100, 50, 900}},
      {"a multiple too tall takes the one that fits", {100, 400}, {100, 100, 200, 800}},
      {"one pixel high and very wide", {5000, 1}, {100, 100, 650, 1}},
      {"no picture", {0, 0}, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScaledPictureRect(c.picture, QSize(850, 1100), 100, 100), c.expected) << c.what;
}

// Picture windows over a book module "Pics" in a temporary folder. A test writes files named "i"
// and a five-digit number into `folder`, with or without an extension, then opens them by number.
// Message boxes and the clipboard are replaced by recording ones, so a test can check what was
// reported or copied.
class PictureWindow : public TextWindowKjv {
 protected:
  void SetUp() override {
    TextWindowKjv::SetUp();
    // Image windows are filled through this installed function, so it has to be in place before a
    // test calls Open; TearDown removes it again.
    SetImageFormInit(DispImg_FormInit);
    ASSERT_TRUE(dir.isValid());
    savedUser_ = UDPath;
    // A folder of its own for the user path, kept apart from the pictures. The tests look here for
    // a leftover Tmp.Bmp.
    UDPath = dir.filePath(QStringLiteral("User")) + QLatin1Char('/');
    ASSERT_TRUE(QDir().mkpath(UDPath));
    ASSERT_TRUE(BibleCtl->AddModuleWithModuleCode(QStringLiteral("Pics"), mcBook));
    BibleCtl->SetModuleCode(mcBook);
    BibleCtl->SetModuleDBCode(BibleCtlFormat::kDbText);
    BibleCtl->SetModulePath(dir.filePath(QStringLiteral("Pics")));
    BibleCtl->SetModuleTitle(QStringLiteral("Pictures"));
    BibleCtl->EndAccess();
    // The pictures lie in the module path with "00" appended, so this name must change together
    // with SetModulePath above.
    folder = dir.filePath(QStringLiteral("Pics00")) + QLatin1Char('/');
    ASSERT_TRUE(QDir().mkpath(folder));
  }
  void TearDown() override {
    // The windows go first, while the picture function and the catalogue are still set up. A
    // window that has already deleted itself leaves a null QPointer, and deleting null does
    // nothing.
    for (const QPointer<TMdiChild>& window : windows) delete window.data();
    QCoreApplication::processEvents();
    UDPath = savedUser_;
    SetImageFormInit(nullptr);
    TextWindowKjv::TearDown();
  }

  // A picture of the size with a colour band on its left half.
  static QImage Picture(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Only x below half the width is coloured: in a picture 160 wide, columns 0 to 79 are blue and
    // 80 to 159 stay white. The two halves let a test notice a picture that is mirrored or blank.
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width() / 2; ++x) image.setPixel(x, y, qRgb(40, 90, 160));
    return image;
  }
  // Returns a complete picture file in memory, so a test can write it under a name of its choice,
  // squash it first or compare its bytes.
  static QByteArray Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes;
  }

  // A picture window for picture n of the topics module "Pics".
  TMdiChild* Open(int32_t number, bool& shown) {
    QPointer<TMdiChild> window = MdiMake(nullptr, ctIMG, wsNormal, QRect(0, 0, 200, 200), IMG, -1);
    // Recorded before FormInit runs, so TearDown cleans up even when a test stops early.
    windows.push_back(window);
    shown =
        window->FormInit(ctIMG, QString(), IMG, -1, number, TPC, 0, 0, {}, {}, 0, 0, true, false, QString());
    // Lets a window that closes itself after a failure finish doing so. The returned pointer can
    // therefore be null when `shown` is false.
    QCoreApplication::processEvents();
    return window.data();
  }

  // Shows `window`; the scroll area its picture sits in.
  static QScrollArea* Show(TMdiChild* window) {
    window->show();
    // The viewport and the scroll bars get their real sizes only once the window is shown and its
    // events are handled.
    QCoreApplication::processEvents();
    return window->findChild<QScrollArea*>(QStringLiteral("PictureArea"));
  }

  QTemporaryDir dir;
  QString folder;
  // QPointers, because a window can be destroyed during a test, by Esc or after a failed load.
  std::vector<QPointer<TMdiChild>> windows;
  Platform::RecordingBoxes boxes;
  // Must stay declared after `boxes`, whose address it holds; the same goes for the clipboard pair
  // below.
  Platform::ScopedBoxSeam boxScope{&boxes};
  Platform::MemoryClipboard clipboard;
  Platform::ScopedClipboardSeam clipboardScope{&clipboard};
  QString savedUser_;
};

TEST_F(PictureWindow, PngJpegSquashedAndBarePicturesOpen) {
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  const QImage picture = Picture(QSize(160, 120));
  // The number in each name is what Open asks for: 3 finds the squashed ".Qel" file and 4 the file
  // without an extension.
  const Case cases[] = {
      {"i00001.png", Encoded(picture, "PNG")},
      {"i00002.jpg", Encoded(picture, "JPEG")},
      {"i00003.Qel", SquashBytes(Encoded(picture, "BMP"))},
      {"i00004", Encoded(picture, "PNG")},
      {"i00009.bmp", Encoded(picture, "BMP")},
  };
  for (const Case& c : cases) ASSERT_TRUE(TestSupport::WriteAll(folder + QLatin1String(c.name), c.bytes));
  // If the start of the bitmap could still be read in the squashed bytes, case 3 would not show
  // that they are expanded again.
  ASSERT_FALSE(cases[2].bytes.contains(Encoded(picture, "BMP").left(64)))
      << "the squashed picture is squashed";

  const QString output = TestSupport::OutputDir(QStringLiteral("pictures"));
  for (const int32_t number : {1, 2, 3, 4, 9}) {
    bool shown = false;
    TMdiChild* window = Open(number, shown);
    ASSERT_TRUE(shown) << number << ": "
                       << (boxes.shown.empty() ? "" : boxes.shown.back().text.toStdString());
    const QPixmap shownPicture = DispImg_Picture(*window);
    ASSERT_FALSE(shownPicture.isNull());
    EXPECT_EQ(shownPicture.size(), picture.size());
    const QImage seen = shownPicture.toImage();
    // The point (10, 60) lies in the blue band, where blue less red is 160 - 40 = 120, and (150,
    // 60) lies in the white half. Ranges are used instead of exact values because JPEG alters the
    // colours a little.
    EXPECT_LT(qBlue(seen.pixel(10, 60)) - qRed(seen.pixel(10, 60)), 200);
    EXPECT_GT(qBlue(seen.pixel(10, 60)), qRed(seen.pixel(10, 60)) + 60) << number;
    EXPECT_GT(qRed(seen.pixel(150, 60)), 200) << number;
    // BMP and the squashing lose nothing, so here an exact comparison is possible. Both sides are
    // brought to one format first, since QImage treats images of different formats as unequal.
    if (number == 3) {
      // The squashed picture comes back pixel for pixel.
      EXPECT_EQ(seen.convertToFormat(QImage::Format_RGB32), picture.convertToFormat(QImage::Format_RGB32));
    }
    EXPECT_EQ(window->windowTitle(), QStringLiteral("%1 (Pics)").arg(number));
    EXPECT_FALSE(QFile::exists(UDPath + QStringLiteral("Tmp.Bmp"))) << "the temporary copy is deleted";
    EXPECT_TRUE(window->grab().save(output + QStringLiteral("/Picture%1.png").arg(number)));
  }
  // Checked after the loop, so one report from any of the five pictures fails the test.
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(PictureWindow, APictureThatCannotBeShownIsReportedAndTheWindowCloses) {
  ASSERT_TRUE(TestSupport::WriteAll(folder + QStringLiteral("i00005.png"), "not a picture"));
  // The length 2 is given because the bytes contain a zero; as a plain C string the literal would
  // end after its first byte.
  ASSERT_TRUE(
      TestSupport::WriteAll(folder + QStringLiteral("i00006.Qel"), QByteArray("\x05\x00", 2) + "abc"));
  struct Case {
    int32_t number;
    const char* code;
  };
  // Three failures with a code each: 5 is a .png that holds text, 6 a .Qel that cannot be
  // expanded, and 7 has no file at all.
  for (const Case& c : {Case{5, "Error(1)"}, Case{6, "Error(2)"}, Case{7, "Error(3)"}}) {
    boxes.shown.clear();
    // Starts as true, so the false expected below must have come from FormInit.
    bool shown = true;
    (void)Open(c.number, shown);
    EXPECT_FALSE(shown) << c.number;
    // An assertion, because the next line reads element 0.
    ASSERT_EQ(boxes.shown.size(), 1u) << c.number;
    EXPECT_TRUE(boxes.shown[0].text.contains(QLatin1String(c.code))) << boxes.shown[0].text.toStdString();
  }
}

TEST_F(PictureWindow, AClickPansAPictureLargerThanTheWindow) {
  ASSERT_TRUE(TestSupport::WriteAll(folder + QStringLiteral("i00008.png"),
                                    Encoded(Picture(QSize(4000, 3000)), "PNG")));
  bool shown = false;
  TMdiChild* window = Open(8, shown);
  ASSERT_TRUE(shown);
  window->resize(400, 300);
  auto* area = Show(window);
  ASSERT_NE(area, nullptr);
  const QSize client = area->viewport()->size();
  // Panning needs a picture wider than the viewport; otherwise the scroll range would be empty and
  // the checks below would prove nothing.
  ASSERT_LT(client.width(), 4000);
  // The middle of the window shows the middle of the picture.
  DispImg_FormMouseDown(*window, QPoint(client.width() / 2, client.height() / 2));
  // The click's share of the viewport becomes the same share of the scroll range. In a viewport
  // 400 wide, a click at 200 gives 3600 * 200 / 400 = 1800. The order of multiplying and dividing
  // matters, because integer division drops the remainder.
  EXPECT_EQ(area->horizontalScrollBar()->value(),
            (4000 - client.width()) * (client.width() / 2) / client.width());
  EXPECT_EQ(area->verticalScrollBar()->value(),
            (3000 - client.height()) * (client.height() / 2) / client.height());
  // The right edge of the window shows the right edge of the picture.
  const int left = area->horizontalScrollBar()->value();
  // The point is measured from the corner of the picture, so the current scroll position is added
  // to reach the right edge of the window. The first click needed no such addition, as nothing had
  // been scrolled yet.
  DispImg_FormMouseDown(*window, QPoint(left + client.width(), 0));
  EXPECT_EQ(area->horizontalScrollBar()->value(), 4000 - client.width());
  EXPECT_EQ(area->verticalScrollBar()->value(), 0);
}

TEST_F(PictureWindow, KeysPressedOnThePictureReachTheWindow) {
  ASSERT_TRUE(TestSupport::WriteAll(folder + QStringLiteral("i00012.png"),
                                    Encoded(Picture(QSize(1200, 900)), "PNG")));
  bool shown = false;
  // Held as a QPointer because Esc may delete the window before the last check.
  QPointer<TMdiChild> window = Open(12, shown);
  ASSERT_TRUE(shown);
  window->resize(400, 300);
  auto* area = Show(window);
  ASSERT_NE(area, nullptr);
  // sendEvent delivers at once and straight to the given widget, so the test does not depend on
  // which window has the keyboard focus.
  const auto press = [](QWidget* widget, int key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &up);
  };
  // The picture's own keys: the arrows scroll it.
  press(area, Qt::Key_Right);
  // The picture is 1200 x 900 in a window of 400 x 300, which leaves room to scroll.
  EXPECT_GT(area->horizontalScrollBar()->value(), 0) << "the arrow keys scroll the picture";
  // The window's keys: Esc closes a picture window without history.
  ASSERT_TRUE(window->NoteStack.empty());
  press(area, Qt::Key_Escape);
  QCoreApplication::processEvents();
  // Either outcome counts as closed: the window is gone, or it still exists and is marked Closed.
  // The null test comes first so that Closed is not read through a null pointer.
  EXPECT_TRUE(window.isNull() || window->Closed) << "Esc closes the picture window";
}

TEST_F(PictureWindow, ASmallPictureSizesTheWindowAndALargeOneScrolls) {
  ASSERT_TRUE(
      TestSupport::WriteAll(folder + QStringLiteral("i00010.png"), Encoded(Picture(QSize(160, 120)), "PNG")));
  ASSERT_TRUE(TestSupport::WriteAll(folder + QStringLiteral("i00011.png"),
                                    Encoded(Picture(QSize(4000, 3000)), "PNG")));
  // The area that windows are placed in; the small picture is centred in it and the large one has
  // to stay within it.
  const QRect area = GetWindowChildSize();
  bool shown = false;
  TMdiChild* small = Open(10, shown);
  ASSERT_TRUE(shown);
  auto* smallArea = Show(small);
  ASSERT_NE(smallArea, nullptr);
  EXPECT_EQ(smallArea->viewport()->size(), QSize(160, 120)) << "the window is the picture's size";
  EXPECT_FALSE(smallArea->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(smallArea->verticalScrollBar()->isVisible());
  const QRect placed = small->frameGeometry();
  // Two pixels of tolerance, because the centre of a rectangle is rounded to whole pixels.
  EXPECT_LE(std::abs(placed.center().x() - area.center().x()), 2) << "centred across";
  EXPECT_LE(std::abs(placed.center().y() - area.center().y()), 2) << "centred down";

  // The window manager's frame, once a window of the program has been
  // framed, counts within the area.
  const QMargins frame = SysGetWindowFrame(small);
  TMdiChild* large = Open(11, shown);
  ASSERT_TRUE(shown);
  auto* largeArea = Show(large);
  ASSERT_NE(largeArea, nullptr);
  // The frame is counted too: a window sized by its contents alone could reach beyond the area.
  EXPECT_LE(large->frameGeometry().width(), area.width()) << frame.left() << " " << frame.right();
  EXPECT_LE(large->frameGeometry().height(), area.height());
  EXPECT_TRUE(largeArea->horizontalScrollBar()->isVisible());
  EXPECT_TRUE(largeArea->verticalScrollBar()->isVisible());
}

TEST_F(PictureWindow, ATinyPictureKeepsTheWindowWideEnoughForItsFrame) {
  ASSERT_TRUE(
      TestSupport::WriteAll(folder + QStringLiteral("i00013.png"), Encoded(Picture(QSize(24, 16)), "PNG")));
  bool shown = false;
  TMdiChild* window = Open(13, shown);
  ASSERT_TRUE(shown);
  auto* area = Show(window);
  ASSERT_NE(area, nullptr);
  // The picture is only 24 wide, so the window's width comes from a lower limit here, while the
  // height still follows the picture's 16 pixels.
  EXPECT_GE(area->viewport()->width(), 120) << "room for the caption and the frame's buttons";
  EXPECT_EQ(area->viewport()->height(), 16);
  // The spare width is left empty; the picture is neither stretched nor centred in it.
  EXPECT_EQ(DispImg_Picture(*window).size(), QSize(24, 16)) << "the picture keeps its size";
  EXPECT_EQ(area->widget()->pos(), QPoint(0, 0)) << "at the top left";
}

TEST_F(PictureWindow, CopyPutsThePictureOnTheClipboard) {
  const QImage picture = Picture(QSize(90, 60));
  ASSERT_TRUE(TestSupport::WriteAll(folder + QStringLiteral("i00012.jpg"), Encoded(picture, "JPEG")));
  bool shown = false;
  TMdiChild* window = Open(12, shown);
  ASSERT_TRUE(shown);
  // Text is put there first, so that finding it empty afterwards shows that the copy replaced the
  // old contents.
  clipboard.text = QStringLiteral("before");
  DispImg_Copy(*window);
  EXPECT_TRUE(clipboard.text.isEmpty()) << "the picture takes the clipboard's place";
  const QImage copied = QImage::fromData(clipboard.picture, "PNG");
  ASSERT_FALSE(copied.isNull());
  EXPECT_EQ(copied.size(), picture.size());
  // Compared with the picture on show and not with the source, because the JPEG file has already
  // changed some pixels. The clipboard holds PNG, which loses nothing, so the match must be exact.
  EXPECT_EQ(copied, DispImg_Picture(*window).toImage().convertToFormat(copied.format()));
}

// Rows and columns of the page that hold ink.
QRect Inked(const QImage& page) {
  // Starts as a null rectangle, which a union ignores, so the first dark pixel sets the box and
  // later ones widen it. A page without ink returns it still null.
  QRect box;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (qGray(page.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
  return box;
}

TEST(PictureOnPage, PrintsScaledBetweenOneInchMarginsOrAsItIsOnAPdfPage) {
  // A dark picture: all of it is ink on the page.
  QImage image(QSize(200, 100), QImage::Format_RGB32);
  // This colour has a grey value of about 40, well below the limit of 128 that Inked uses, so the
  // ink box is the whole picture.
  image.fill(qRgb(20, 40, 90));
  const QPixmap picture = QPixmap::fromImage(image);
  const QString folder = TestSupport::OutputDir(QStringLiteral("pictures"));
  struct Case {
    QString name;
    bool asIs;
  };
  for (const Case& c :
       {Case{QStringLiteral("PrintedScaled"), false}, Case{QStringLiteral("PrintedAsIs"), true}}) {
    const QString pdf = folder + QLatin1Char('/') + c.name + QStringLiteral(".pdf");
    QFile::remove(pdf);
    // Outlives the block below, which ends the printer so that the PDF is finished before its size
    // is checked and it is rendered.
    QRect expected;
    {
      // 100 dots per inch: a device pixel is a pixel of the page's picture.
      auto printer = OpenPdfPrinter(pdf, 100);
      const QPoint corner = printer->pageRect(QPrinter::DevicePixel).topLeft().toPoint();
      // Printed as it is, the picture takes one device pixel for each of its own and starts at the
      // corner without a margin. Otherwise the expected place comes from the same function that
      // the first test checks with fixed numbers.
      expected = c.asIs ? QRect(QPoint(0, 0), picture.size())
                        : ScaledPictureRect(picture.size(), QSize(printer->width(), printer->height()),
                                            printer->logicalDpiX(), printer->logicalDpiY());
      // Painting starts at the corner of the printable area, but the rendered page starts at the
      // corner of the paper, so the expected rectangle is moved by the difference.
      expected.translate(corner);
      PrintPicture(*printer, picture, c.asIs);
    }
    ASSERT_GT(QFileInfo(pdf).size(), 500) << pdf.toStdString();
    // Finding the ink needs the PDF turned into pixels by an external program; without it the test
    // is skipped once the PDF is written.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
      GTEST_SKIP() << "pdftoppm is not installed; the PDF is kept at " << pdf.toStdString();
    QProcess run;
    // Rendering at 100 dots per inch matches the printer's resolution, so positions compare
    // without scaling. With -singlefile the output name carries no page number and the PNG can be
    // opened by the case's name.
    run.start(QStringLiteral("pdftoppm"),
              {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
               QStringLiteral("-singlefile"), pdf, folder + QLatin1Char('/') + c.name});
    ASSERT_TRUE(run.waitForFinished(60000));
    ASSERT_EQ(run.exitCode(), 0);
    const QImage page(folder + QLatin1Char('/') + c.name + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    const QRect ink = Inked(page);
    // The few pixels of tolerance allow for rounding and softened edges in the rendered page.
    EXPECT_LE(std::abs(ink.left() - expected.left()), 2) << c.name.toStdString();
    EXPECT_LE(std::abs(ink.top() - expected.top()), 2) << c.name.toStdString();
    EXPECT_LE(std::abs(ink.width() - expected.width()), 3) << c.name.toStdString();
    EXPECT_LE(std::abs(ink.height() - expected.height()), 3) << c.name.toStdString();
    if (!c.asIs) {
      // At three times its size the picture is 600 wide, clearly above the 400 asked for here;
      // printed unscaled it would be 200.
      EXPECT_GT(ink.width(), 2 * picture.width()) << "a small picture prints enlarged";
    }
  }
}

}  // namespace

// A picture link in a note of the "Pics" book shows its picture in a hover
// pop-up, sized to the picture.
class PicturePopUp : public PictureWindow {
 protected:
  void SetUp() override {
    // Must come first, as it adds the "Pics" module that is looked up below.
    PictureWindow::SetUp();
    InitialDLLNotes();
    InstallFloatingWindows();
    ScopedCatalogueCursor cursor(BibleCtl.get());
    ASSERT_TRUE(BibleCtl->FindModule(QStringLiteral("Pics")));
    pics = BibleCtl->GetModuleNotePtr();
  }
  void TearDown() override {
    CloseAllFloatingWindows();
    // Widgets released with deleteLater wait for this event; sending it here destroys the pop-ups
    // before the base class takes the catalogue down.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    NoteTextReset();
    PictureWindow::TearDown();
  }

  // Describes the mouse resting on `link` in note 3 of the "Pics" book. The plain and the marked
  // text are the same, since these links carry no markup, and word lookup is off so that the text
  // is taken as a link.
  TFloatingSource LinkInNote(const QString& link) const {
    TFloatingSource source;
    source.textWindow = true;
    source.windowKind = ctNTS;
    source.noteType = TPC;
    source.notePtr = pics;
    source.noteNmbr = 3;
    source.hypertext = source.markedHypertext = link;
    source.wordLookup = false;
    return source;
  }

  int32_t pics = -1;
  ScopedWindowServices services{TWindowServices{}};
  TBibleCtlNoteCatalogue notes;
  TestSupport::ScopedNoteCatalogue notesScope{&notes};
};

TEST_F(PicturePopUp, APictureLinkIsClassifiedAndShowsItsPicture) {
  ASSERT_TRUE(
      TestSupport::WriteAll(folder + QStringLiteral("i00001.png"), Encoded(Picture(QSize(160, 120)), "PNG")));
  THT item;
  // The link gives a number but no module, so the module must be taken from the note that holds
  // it.
  ASSERT_TRUE(ClassifyFloatingItem(LinkInNote(QStringLiteral("see picture 1")), item));
  EXPECT_EQ(item.noteType, IMG);
  EXPECT_EQ(item.noteNumber, 1);
  EXPECT_EQ(item.modulePtr, pics) << "the picture of the note's own book";
  EXPECT_EQ(item.linkedNoteType, TPC);

  TFloatingWindow popup(nullptr);
  ASSERT_TRUE(GetFloatingWindowText(*popup.MWPBox, popup.MwpCntrl, *popup.Image, item));
  EXPECT_TRUE(popup.Image->isEnabled());
  EXPECT_FALSE(popup.Image->isHidden());
  EXPECT_TRUE(popup.MWPBox->isHidden()) << "the text control gives way to the picture";
  EXPECT_EQ(DispImg_HostPicture(popup.Image).size(), QSize(160, 120));
  EXPECT_FALSE(QFile::exists(UDPath + QStringLiteral("Tmp.Bmp")));
  EXPECT_TRUE(boxes.shown.empty());

  // A picture that is not there: reported once, no pop-up.
  item.noteNumber = 2;
  // A fresh window, so that its disabled image is the result of this failed load and not left from
  // the one before. Only i00001 was written, so number 2 has no file.
  TFloatingWindow missing(nullptr);
  EXPECT_FALSE(GetFloatingWindowText(*missing.MWPBox, missing.MwpCntrl, *missing.Image, item));
  EXPECT_FALSE(missing.Image->isEnabled());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("Loading Image")))
      << boxes.shown[0].text.toStdString();
}

TEST_F(PicturePopUp, RestingOnAPictureLinkOfANoteOpensThePictureAtItsSize) {
  ASSERT_TRUE(
      TestSupport::WriteAll(folder + QStringLiteral("i00001.png"), Encoded(Picture(QSize(160, 120)), "PNG")));
  // The module's text file: a line with the note's number and title, then the body. The number
  // 00003 is the note loaded below, and the braces enclose the link.
  ASSERT_TRUE(TestSupport::WriteAll(folder + QStringLiteral("t00000"),
                                    "00003 Three\r\n The map {see picture 1} shows it.\r\n"));
  QPointer<TMdiChild> window = MdiMake(nullptr, ctNTS, wsNormal, QRect(0, 0, 400, 300), TPC, pics);
  windows.push_back(window);
  window->FormId = ctNTS;
  window->NoteType = TPC;
  window->NotePtr = pics;
  window->NoteNmbr = 3;
  DispNote_FormLoad(*window, QString(), TPC, pics, 3, true);
  window->show();
  QCoreApplication::processEvents();
  TRichBox& text = *window->MWPBox;
  const int position = text.FindText(QStringLiteral("picture"), 0);
  ASSERT_GE(position, 0) << text.Text().toStdString();
  // Two characters into the word and four pixels down, so that the point falls on the letters
  // rather than on their edge.
  const TCaretPosition caret = text.SelStartToCaret(position + 2);
  ASSERT_TRUE(MouseMoveRtn(text, window, 0, caret.x, caret.y + 4, TPC, pics, 3, 0));
  // Called directly, so the test does not have to wait for the hover delay.
  FloatTimerExpired();
  // An assertion, because the next line fetches window 0.
  ASSERT_EQ(FloatingWindowCount(), 1);
  TFloatingWindow* popup = FloatingWindowAt(0);
  EXPECT_EQ(popup->size(), QSize(160, 120));
  EXPECT_EQ(DispImg_HostPicture(popup->Image).size(), QSize(160, 120));
  EXPECT_TRUE(
      popup->grab().save(TestSupport::OutputDir(QStringLiteral("pictures")) + QStringLiteral("/PopUp.png")));
  // Copy puts the picture on the clipboard in place of what it held.
  clipboard.text = QStringLiteral("before");
  popup->CopyClick();
  EXPECT_EQ(QImage::fromData(clipboard.picture, "PNG").size(), QSize(160, 120)) << "the picture is copied";
  EXPECT_TRUE(clipboard.text.isEmpty());
  // A click on the picture gives it the keyboard: Ctrl+C there copies the
  // picture, as the pop-up's menu says, and Esc closes the pop-up.
  auto* area = popup->findChild<QScrollArea*>(QStringLiteral("PictureArea"));
  ASSERT_NE(area, nullptr);
  // Both are reset, since the picture left by CopyClick would otherwise satisfy the check after
  // Ctrl+C.
  clipboard.picture.clear();
  clipboard.text = QStringLiteral("before");
  QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
  // Sent to the picture's scroll area and not to the pop-up, so the key has to be passed on or
  // handled from there.
  QCoreApplication::sendEvent(area, &copy);
  EXPECT_EQ(QImage::fromData(clipboard.picture, "PNG").size(), QSize(160, 120))
      << "Ctrl+C copies the picture";
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(area, &escape);
  EXPECT_EQ(FloatingWindowCount(), 0) << "Esc on the picture closes its pop-up";
}
