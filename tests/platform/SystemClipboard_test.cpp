#include "platform/SystemClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

TEST(SystemClipboard, KeepsPlainTextAndRtfSideBySide) {
  Platform::SystemClipboard clipboard;
  ASSERT_TRUE(clipboard.Clear());
  clipboard.SetText(QStringLiteral("plain \u05D0"));
  clipboard.SetRtf(QByteArrayLiteral("{\\rtf1 rich}"));
  EXPECT_EQ(clipboard.Text(), QStringLiteral("plain \u05D0"));
  EXPECT_EQ(clipboard.Rtf(), QByteArrayLiteral("{\\rtf1 rich}"));
  const QMimeData* content = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(content, nullptr);
  EXPECT_TRUE(content->hasFormat(QStringLiteral("text/plain")));
  EXPECT_TRUE(content->hasFormat(QStringLiteral("text/rtf")));
  ASSERT_TRUE(clipboard.Clear());
  EXPECT_TRUE(clipboard.Text().isEmpty());
  EXPECT_TRUE(clipboard.Rtf().isEmpty());
}
