/*
 * Checks the keyboard history, which keeps a separate list for each key type: what a push stores,
 * and how the two ways of popping walk back through it from the newest text.
 */
#include "study/KeyRtns.h"

#include <gtest/gtest.h>

TEST(KeyRtns, NewestFirstWithoutDuplicatesAndAtMostSixteen) {
  InitialKeyRtns();
  KeyPush(QStringLiteral("faith"), ktSCH);
  KeyPush(QStringLiteral("mercy"), ktSCH);
  // Differs from the first push only in case, so it replaces that text and moves to the front.
  KeyPush(QStringLiteral("FAITH"), ktSCH);
  KeyPush(QStringLiteral("  \t "), ktSCH);
  KeyPush(QStringLiteral("ignored"), ktNIL);
  EXPECT_EQ(KeyEntries(ktSCH), (QStringList{QStringLiteral("FAITH"), QStringLiteral("mercy")}));
  EXPECT_EQ(KeyPop(ktNIL), QString());
  // Pushes 0 to 19 into sixteen places, so 0 to 3 drop out.
  for (int i = 0; i < 20; ++i) KeyPush(QString::number(i), ktVSN);
  EXPECT_EQ(KeyEntries(ktVSN).size(), kKeyHistoryLength);
  EXPECT_EQ(KeyEntries(ktVSN).first(), QStringLiteral("19"));
  EXPECT_EQ(KeyEntries(ktVSN).last(), QStringLiteral("4"));
}

TEST(KeyRtns, PoppingEndsOnceOrWrapsRound) {
  InitialKeyRtns();
  KeyPush(QStringLiteral("a"), ktSCH);
  KeyPush(QStringLiteral("b"), ktSCH);
  // Braces evaluate left to right, so the pops run in order.
  const QStringList popped = {KeyPop(ktSCH), KeyPop(ktSCH), KeyPop(ktSCH), KeyPop(ktSCH)};
  EXPECT_EQ(popped, (QStringList{QStringLiteral("b"), QStringLiteral("a"), QString(), QStringLiteral("b")}));
  KeyInit();
  const QStringList wrapped = {KeyPopWrap(ktSCH), KeyPopWrap(ktSCH), KeyPopWrap(ktSCH)};
  EXPECT_EQ(wrapped, (QStringList{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("b")}));
  EXPECT_EQ(KeyPopWrap(ktTPC), QString());
}
