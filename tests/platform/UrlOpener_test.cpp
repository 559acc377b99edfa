/*
 * Checks which addresses may be opened, with a recorder installed in place of the real opener so
 * that nothing is launched.
 */
#include "platform/UrlOpener.h"

#include <gtest/gtest.h>

TEST(UrlOpener, OnlyWebAndFileAddressesAreOpened) {
  const struct {
    const char* url;
    bool openable;
  } cases[] = {
      {"https://help.example.org/source/html/index.htm", true},
      {"http://www.example.org/", true},
      {"file:///usr/share/qel/Source/Html/index.htm", true},
      {"javascript:alert(1)", false},
      {"ftp://example.org/x", false},
      {"mailto:someone@example.org", false},
      {"/usr/bin/xterm", false},
      {"http://", false},
  };
  Platform::RecordingUrlOpener opener;
  Platform::InstallUrlOpener(&opener);
  for (const auto& c : cases) {
    const QUrl url(QString::fromLatin1(c.url));
    EXPECT_EQ(Platform::IsOpenableUrl(url), c.openable) << c.url;
    EXPECT_EQ(Platform::OpenUrl(url), c.openable) << c.url;
  }
  EXPECT_EQ(opener.opened.size(), 3u);
  Platform::InstallUrlOpener(nullptr);
}
