// The HTML import fuzz target's entry on its seeds, so that every test run
// exercises it; the fuzzer itself runs in its own clang build (fuzz/).
#include <gtest/gtest.h>

#include <QByteArray>
#include <cstdint>

#include "tests/modules/FuzzSeed.h"
#include "tests/support/FuzzChecks.h"

int FuzzHtmlImport(const uint8_t* data, size_t size);

namespace {

using TestSupport::ByteSeed;

TEST(HtmlImportFuzz, Seeds) {
  const TestSupport::FailedFuzzChecksFailTheTest failedChecksFailTheTest;
  const QByteArray seeds[] = {
      QByteArray(),
      QByteArray(1, '\0'),
      ByteSeed(0, "<html><body><p>Half &frac12; &zork; &zork;</p></body></html>"),
      ByteSeed(
          2,
          "<ThML><div1 title=\"Preface\"><p class=\"FootNote\">A <b>bold <i>and</i></b> note</p>\n"
          "<scripRef passage=\"Ge 1:1\">Gen 1</scripRef></div1><div1 title=\"Two\"><pre>a\nb</pre></div1>"),
      ByteSeed(4,
               "<!--[if gte mso 9]><xml>x</xml><![endif]--><p "
               "lang=\"gr\">&#955;&#x3bb;&#xD800;</p><br><ul><li>one"),
      ByteSeed(1, "<p>\xE9t\xE9 \xA0 <font face=\"Symbol\">abg</font></p><table><tr><td>x</td></tr>"),
      ByteSeed(6, "<<>>< p>text . . . more</ p ><p dictionary>"),
      ByteSeed(0, "plain text without a tag\n\\= kept\nlines \\+"),
  };
  for (const QByteArray& seed : seeds) {
    EXPECT_EQ(
        FuzzHtmlImport(reinterpret_cast<const uint8_t*>(seed.constData()), static_cast<size_t>(seed.size())),
        0);
  }
}

}  // namespace
