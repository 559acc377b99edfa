// The HTML import fuzz target's entry on its seeds, so that every test run
// exercises it; the fuzzer itself runs in its own clang build (fuzz/).
#include <gtest/gtest.h>

#include <QByteArray>
#include <cstdint>

#include "tests/support/FuzzChecks.h"

int FuzzHtmlImport(const uint8_t* data, size_t size);

namespace {

QByteArray Seed(char lead, const char* text) {
  return QByteArray(1, lead) + QByteArray(text);
}

TEST(HtmlImportFuzz, Seeds) {
  const TestSupport::FailedFuzzChecksFailTheTest failedChecksFailTheTest;
  const QByteArray seeds[] = {
      QByteArray(),
      QByteArray(1, '\0'),
      Seed(0, "<html><body><p>Half &frac12; &zork; &zork;</p></body></html>"),
      Seed(2,
           "<ThML><div1 title=\"Preface\"><p class=\"FootNote\">A <b>bold <i>and</i></b> note</p>\n"
           "<scripRef passage=\"Ge 1:1\">Gen 1</scripRef></div1><div1 title=\"Two\"><pre>a\nb</pre></div1>"),
      Seed(4,
           "<!--[if gte mso 9]><xml>x</xml><![endif]--><p "
           "lang=\"gr\">&#955;&#x3bb;&#xD800;</p><br><ul><li>one"),
      Seed(1, "<p>\xE9t\xE9 \xA0 <font face=\"Symbol\">abg</font></p><table><tr><td>x</td></tr>"),
      Seed(6, "<<>>< p>text . . . more</ p ><p dictionary>"),
      Seed(0, "plain text without a tag\n\\= kept\nlines \\+"),
  };
  for (const QByteArray& seed : seeds) {
    EXPECT_EQ(
        FuzzHtmlImport(reinterpret_cast<const uint8_t*>(seed.constData()), static_cast<size_t>(seed.size())),
        0);
  }
}

}  // namespace
