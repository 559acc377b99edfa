/*
 * Checks that font names listed by the screen's display information can be looked up in any case,
 * and that installing it makes the shared display object give the same list.
 */
#include "platform/ScreenDisplayInfo.h"

#include <gtest/gtest.h>

TEST(ScreenDisplayInfo, FontsComeFromTheFontDatabase) {
  const Platform::ScreenDisplayInfo display;
  EXPECT_GT(display.WorkAreaHeight(), 0);
  const QStringList families = display.FontFamilies();
  if (families.isEmpty()) GTEST_SKIP() << "no fonts installed";
  EXPECT_TRUE(display.FontExists(families.first()));
  EXPECT_TRUE(display.FontExists(families.first().toUpper())) << "any case";
  EXPECT_FALSE(display.FontExists(QStringLiteral("No Such Font Family Here")));

  Platform::InstallScreenDisplayInfo();
  EXPECT_EQ(Platform::Display().FontFamilies(), families);
  // The installed object is shared by the whole process, so it is taken out again.
  Platform::InstallDisplayInfo(nullptr);
}
