// The status line's text and the default search range over the bundled KJV.
#include "shell/StatusLine.h"

#include <gtest/gtest.h>

#include "core/MdiLink.h"
#include "tests/modules/EngineFixture.h"

namespace {

// The first module name carries a star only when the flag after the names is true. An empty name
// keeps its separator, so the first case ends in three bare bars, and an empty desktop title still
// leaves its brackets.
TEST(StatusLine, NamesTheDefaultModulesTheScrollingAndTheDesktop) {
  EXPECT_EQ(StatusLineText({QStringLiteral("KJV"), QStringLiteral("TSK"), {}, {}, {}}, true,
                           QStringLiteral("Study")),
            QStringLiteral("(KJV* / TSK |  |  | )    [Study]"));
  EXPECT_EQ(StatusLineText({QStringLiteral("KJV"), QStringLiteral("MHC"), QStringLiteral("Topics"),
                            QStringLiteral("GrkEng"), QStringLiteral("HebEng")},
                           false, QString()),
            QStringLiteral("(KJV / MHC | Topics | GrkEng | HebEng)    []"));
}

// The result depends on the version and on the text: for KJV an empty text gives "ge - re" but
// "zz" comes back unchanged, while APC, in capitals or not, gives its own book range for both.
TEST(StatusLine, ARangeThatDoesNotParseFallsBackByVersion) {
  const struct {
    const char* abbreviation;
    const char* text;
    const char* fallback;
  } cases[] = {
      {"APC", "", "1es - 2ma"},           {"apc", "zz", "1es - 2ma"}, {"RAPC", "", "1es - 2ps"},
      {"Koran", "", "su 1:1 - su 114:6"}, {"KJV", "", "ge - re"},     {"KJV", "zz", "zz"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FallbackRangeText(QLatin1String(c.abbreviation), QLatin1String(c.text)),
              QLatin1String(c.fallback))
        << c.abbreviation << " " << c.text;
  }
}

class DefaultRange : public CatalogueTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(EngineFixture::TEngineScope::AddCompiledKjv());
    // SetRng writes to the installed link, so main_ has to be in place before the test body runs;
    // TearDown takes it out before main_ is destroyed.
    InstallMdiLink(&main_);
  }
  void TearDown() override { InstallMdiLink(nullptr); }

  EngineFixture::TEngineScope engine_;
  TMdiLink main_;
};

TEST_F(DefaultRange, IsSetFromARangeTextAndLeftEmptyWhenTheTextDoesNotParse) {
  const struct {
    const char* text;
    int32_t low, high;
  } cases[] = {
      {"", 1, 31102},              // the whole Bible
      {"Matt 5-7", 23236, 23346},  // a passage range
      {"no such book", 0, 0},      // stays empty
  };
  for (const auto& c : cases) {
    // A stale text goes in before each case, so the text that does not parse has to clear it and
    // cannot pass by leaving it alone.
    main_.FDefaultRange = QStringLiteral("old");
    main_.FSearchRangeLow = main_.FSearchRangeHigh = 0;
    SetRng(0, QLatin1String(c.text));
    EXPECT_EQ(main_.FSearchRangeLow, c.low) << c.text;
    EXPECT_EQ(main_.FSearchRangeHigh, c.high) << c.text;
    EXPECT_EQ(main_.FDefaultRange.isEmpty(), c.low == 0) << c.text;
    EXPECT_EQ(main_.FSearchRangeText, main_.FDefaultRange);
  }
  SetRng(0, QString());
  EXPECT_TRUE(main_.FDefaultRange.contains(QStringLiteral(" - "))) << main_.FDefaultRange.toStdString();
}

}  // namespace
