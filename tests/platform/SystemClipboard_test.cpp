/*
 * Puts text, RTF and a picture on the clipboard within one process and reads them back, both
 * through the wrapper and from Qt's own clipboard. Text and RTF live side by side, a picture takes
 * the place of text, and clearing empties them all.
 */
#include "platform/SystemClipboard.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

TEST(SystemClipboard, KeepsPlainTextAndRtfSideBySide) {
  Platform::SystemClipboard clipboard;
  ASSERT_TRUE(clipboard.Clear());
  clipboard.SetText(QStringLiteral("plain \u05D0"));
  clipboard.SetRtf(QByteArrayLiteral("{\\rtf1 rich}"));
  EXPECT_EQ(clipboard.Text(), QStringLiteral("plain \u05D0"));
  EXPECT_EQ(clipboard.Rtf(), QByteArrayLiteral("{\\rtf1 rich}"));
  // Looks past the wrapper at the data Qt offers, since other programs pick a format by these type
  // names.
  const QMimeData* content = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(content, nullptr);
  EXPECT_TRUE(content->hasFormat(QStringLiteral("text/plain")));
  EXPECT_TRUE(content->hasFormat(QStringLiteral("text/rtf")));
  ASSERT_TRUE(clipboard.Clear());
  EXPECT_TRUE(clipboard.Text().isEmpty());
  EXPECT_TRUE(clipboard.Rtf().isEmpty());
}

TEST(SystemClipboard, APictureReplacesTheTextAndReadsBackAsPng) {
  Platform::SystemClipboard clipboard;
  clipboard.SetText(QStringLiteral("before"));
  QImage picture(QSize(30, 20), QImage::Format_RGB32);
  picture.fill(qRgb(40, 90, 160));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(picture.save(&buffer, "PNG"));
  clipboard.SetPicture(png);
  // The text set at the start must be gone, or a paste could bring back outdated words.
  EXPECT_TRUE(clipboard.Text().isEmpty());
  const QImage back = QImage::fromData(clipboard.Picture(), "PNG");
  ASSERT_FALSE(back.isNull());
  EXPECT_EQ(back.size(), picture.size());
  EXPECT_EQ(back.pixel(5, 5), picture.pixel(5, 5));
  // Bytes that are no picture leave the clipboard as it was.
  clipboard.SetPicture(QByteArrayLiteral("not a picture"));
  // Still 30 by 20: the rejected bytes neither replaced nor cleared the picture.
  EXPECT_EQ(QImage::fromData(clipboard.Picture(), "PNG").size(), picture.size());
  ASSERT_TRUE(clipboard.Clear());
  EXPECT_TRUE(clipboard.Picture().isEmpty());
}
