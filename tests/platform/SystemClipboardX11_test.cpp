// The clipboard as other programs on a real X display read it: what the
// program puts there must be served in both formats to a paste elsewhere.
#include "platform/SystemClipboard.h"
#include "tests/support/X11Session.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QImage>

// Text and RTF are set by two separate calls, and the second must add its format instead of
// replacing the first. The Hebrew letter shows that the text is served as UTF-8.
TEST(SystemClipboardX11, OtherProgramsReadPlainTextAndRtf) {
  QEL_REQUIRE_X11();
  Platform::SystemClipboard clipboard;
  ASSERT_TRUE(clipboard.Clear());
  clipboard.SetText(QStringLiteral("In the beginning \u05D0"));
  clipboard.SetRtf(QByteArrayLiteral("{\\rtf1 In the beginning}"));

  EXPECT_EQ(QString::fromUtf8(X11::Clipboard(QStringLiteral("UTF8_STRING"))),
            QStringLiteral("In the beginning \u05D0"));
  EXPECT_EQ(X11::Clipboard(QStringLiteral("text/rtf")), QByteArrayLiteral("{\\rtf1 In the beginning}"));
}

TEST(SystemClipboardX11, OtherProgramsReadAPictureAsPng) {
  QEL_REQUIRE_X11();
  Platform::SystemClipboard clipboard;
  QImage picture(QSize(64, 48), QImage::Format_RGB32);
  picture.fill(Qt::white);
  // Paints the left half, columns 0 to 31, and leaves the rest white. The pixels compared below,
  // at x = 10 and x = 50, lie one in each half, so a blank or mirrored picture fails.
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 32; ++x) picture.setPixel(x, y, qRgb(40, 90, 160));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(picture.save(&buffer, "PNG"));
  clipboard.SetPicture(png);

  // PNG loses nothing, so the pixels can be compared exactly.
  const QImage pasted = QImage::fromData(X11::Clipboard(QStringLiteral("image/png")), "PNG");
  ASSERT_FALSE(pasted.isNull());
  EXPECT_EQ(pasted.size(), picture.size());
  EXPECT_EQ(pasted.pixel(10, 10), picture.pixel(10, 10));
  EXPECT_EQ(pasted.pixel(50, 10), picture.pixel(50, 10));
}
