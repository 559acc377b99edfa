/*
 * Checks the per-kind entry histories: pushing, popping to an end or round it, and the trip
 * through desktop file lines. The histories outlive a single test, so tests that push call
 * InitialKeyRtns first to drop what is left over. KeyPop steps through a history; KeyEntries reads
 * it whole, newest first.
 */
#include "core/KeyRtns.h"

#include <gtest/gtest.h>

TEST(KeyRtns, NewestFirstWithoutDuplicatesAndAtMostSixteen) {
  InitialKeyRtns();
  KeyPush(QStringLiteral("faith"), ktSCH);
  KeyPush(QStringLiteral("mercy"), ktSCH);
  // A repeat in another case replaces the older entry and moves to the front; the blank and ktNIL
  // pushes below store nothing.
  KeyPush(QStringLiteral("FAITH"), ktSCH);
  KeyPush(QStringLiteral("  \t "), ktSCH);
  KeyPush(QStringLiteral("ignored"), ktNIL);
  EXPECT_EQ(KeyEntries(ktSCH), (QStringList{QStringLiteral("FAITH"), QStringLiteral("mercy")}));
  EXPECT_EQ(KeyPop(ktNIL), QString());
  for (int i = 0; i < 20; ++i) KeyPush(QString::number(i), ktVSN);
  EXPECT_EQ(KeyEntries(ktVSN).size(), kKeyHistoryLength);
  EXPECT_EQ(KeyEntries(ktVSN).first(), QStringLiteral("19"));
  // Of the pushes 0 to 19 the oldest four, 0 to 3, have dropped out.
  EXPECT_EQ(KeyEntries(ktVSN).last(), QStringLiteral("4"));
}

TEST(KeyRtns, PoppingEndsOnceOrWrapsRound) {
  InitialKeyRtns();
  KeyPush(QStringLiteral("a"), ktSCH);
  KeyPush(QStringLiteral("b"), ktSCH);
  // An empty string marks the end once, then popping restarts at the newest. Braces guarantee the
  // calls run left to right.
  const QStringList popped = {KeyPop(ktSCH), KeyPop(ktSCH), KeyPop(ktSCH), KeyPop(ktSCH)};
  EXPECT_EQ(popped, (QStringList{QStringLiteral("b"), QStringLiteral("a"), QString(), QStringLiteral("b")}));
  KeyInit();
  const QStringList wrapped = {KeyPopWrap(ktSCH), KeyPopWrap(ktSCH), KeyPopWrap(ktSCH)};
  EXPECT_EQ(wrapped, (QStringList{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("b")}));
  EXPECT_EQ(KeyPopWrap(ktTPC), QString());
}

TEST(KeyRtns, TheDesktopSectionGivesEveryHistoryBackInOrder) {
  InitialKeyRtns();
  KeyPush(QStringLiteral("faith"), ktSCH);
  KeyPush(QStringLiteral("mercy"), ktSCH);
  KeyPush(QStringLiteral("Joh 3:16"), ktVSN);
  KeyPush(QStringLiteral(" leading blank"), ktTPC);
  QStringList lines{QStringLiteral("ShowHints=F")};
  KeySave(lines);
  lines << QStringLiteral("[MdiChild Form]");
  EXPECT_EQ(lines.mid(1, 3), (QStringList{QStringLiteral("[KeyBoard Stack]"), QString(),
                                          QStringLiteral("KeyEntry=$$KeyStackType$$")}));
  EXPECT_TRUE(lines.contains(QStringLiteral("KeyEntry=SCH mercy")));
  InitialKeyRtns();
  // ktDCT was empty when saved, so this entry disappears only if KeyLoad replaces the histories
  // rather than adding to them.
  KeyPush(QStringLiteral("forgotten"), ktDCT);
  // The index given is the section header's; the loader goes on after the
  // empty line that ends the section.
  EXPECT_EQ(lines[KeyLoad(lines, 2)], QStringLiteral("[MdiChild Form]"));
  EXPECT_EQ(KeyEntries(ktSCH), (QStringList{QStringLiteral("mercy"), QStringLiteral("faith")}));
  EXPECT_EQ(KeyEntries(ktVSN), QStringList{QStringLiteral("Joh 3:16")});
  EXPECT_EQ(KeyEntries(ktTPC), QStringList{QStringLiteral(" leading blank")});
  EXPECT_TRUE(KeyEntries(ktDCT).isEmpty());
}

TEST(KeyRtns, OlderDesktopsHoldFiveKindsWithoutNames) {
  QStringList lines{QStringLiteral("[KeyBoard Stack]"), QString()};
  // Position alone picks the kind: first ktSCH, fourth ktVSN, fifth ktSRG. The empty third value
  // still holds its place.
  for (const char* value : {"love", "Grace", "", "Ge 1:1", "Joh"})
    lines << QStringLiteral("KeyEntry=") + QLatin1String(value);
  lines << QString();
  EXPECT_EQ(KeyLoad(lines, 1), lines.size());
  EXPECT_EQ(KeyEntries(ktSCH), QStringList{QStringLiteral("love")});
  EXPECT_EQ(KeyEntries(ktVSN), QStringList{QStringLiteral("Ge 1:1")});
  EXPECT_EQ(KeyEntries(ktSRG), QStringList{QStringLiteral("Joh")});
}
