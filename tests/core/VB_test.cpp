/*
 * Checks string helpers that count from 1 and tolerate positions outside the text, and the
 * conditions under which Doevents runs pending events.
 */
#include "core/VB.h"

#include <gtest/gtest.h>
#include <QTimer>

#include "core/MdiLink.h"

TEST(VB, OneBasedStringHelpers) {
  const QString text = QStringLiteral("Genesis");
  struct {
    int position;
    QChar expected;
  } characters[] = {
      {0, QLatin1Char(' ')}, {1, QLatin1Char('G')}, {7, QLatin1Char('s')}, {8, QLatin1Char(' ')}};
  for (const auto& c : characters) EXPECT_EQ(Character(text, c.position), c.expected) << c.position;
  EXPECT_EQ(Character(QString(), 1), QLatin1Char(' '));
  // Unlike Character, this check counts from 0, so 6 is the last valid index of seven letters.
  EXPECT_TRUE(StringRangeCheck(text, 0));
  EXPECT_FALSE(StringRangeCheck(text, 7));

  EXPECT_EQ(VBMid(text, 4), QStringLiteral("esis"));
  EXPECT_EQ(VBMid(text, 0), text);
  EXPECT_EQ(VBMid(text, 9), QString());
  EXPECT_EQ(VBRight(text, 3), QStringLiteral("sis"));
  EXPECT_EQ(VBRight(text, 20), text);
  EXPECT_EQ(VBRight(text, 0), QString());
  EXPECT_EQ(Space(3), QStringLiteral("   "));
  EXPECT_EQ(Space(-1), QString());
}

TEST(VB, DoeventsPumpsOnlyWhenTheMainWindowAllowsIt) {
  bool ran = false;
  // A zero timer fires only when events are processed, so the flag shows whether Doevents pumped.
  QTimer::singleShot(0, [&] { ran = true; });
  Doevents();  // no main window
  EXPECT_FALSE(ran);
  TMdiLink mdi;
  InstallMdiLink(&mdi);
  Doevents();  // the main window does not allow it yet
  EXPECT_FALSE(ran);
  mdi.FAllowMessagePump = true;
  Doevents();
  EXPECT_TRUE(ran);
  // Uninstalled before the local mdi goes out of scope.
  InstallMdiLink(nullptr);
}
