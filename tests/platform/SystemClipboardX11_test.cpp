// The clipboard as other programs on a real X display read it: what the
// program puts there must be served in both formats to a paste elsewhere.
#include "platform/SystemClipboard.h"
#include "tests/support/X11Session.h"

#include <gtest/gtest.h>

TEST(SystemClipboardX11, OtherProgramsReadPlainTextAndRtf) {
  QEL_REQUIRE_X11();
  Platform::SystemClipboard clipboard;
  ASSERT_TRUE(clipboard.Clear());
  clipboard.SetText(QStringLiteral("In the beginning \u05D0"));
  clipboard.SetRtf(QByteArrayLiteral("{\\rtf1 In the beginning}"));

  EXPECT_EQ(QString::fromUtf8(X11::Clipboard(QStringLiteral("UTF8_STRING"))), QStringLiteral("In the beginning \u05D0"));
  EXPECT_EQ(X11::Clipboard(QStringLiteral("text/rtf")), QByteArrayLiteral("{\\rtf1 In the beginning}"));
}
