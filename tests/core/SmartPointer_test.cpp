/*
 * Checks that TSmartPointer makes its object at the first access, shares one object among copies
 * and deletes it exactly once, even when an exception unwinds the scope. Counted tallies
 * constructions and destructions in static counters, which outlive a test and are therefore zeroed
 * before each one. The tests put the holders in inner blocks and compare the counts after the
 * block has ended.
 */
#include "core/SmartPointer.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct Counted {
  static inline int created = 0;
  static inline int destroyed = 0;
  Counted() { ++created; }
  ~Counted() { ++destroyed; }
  int value = 0;
};

class SmartPointerTest : public ::testing::Test {
 protected:
  void SetUp() override { Counted::created = Counted::destroyed = 0; }
};

TEST_F(SmartPointerTest, CreatesOnFirstUseAndFreesOnce) {
  {
    TSmartPointer<Counted> unused;
    EXPECT_FALSE(unused.HasValue());
  }
  EXPECT_EQ(Counted::created, 0);
  {
    TSmartPointer<Counted> holder;
    Counted& first = holder.GetValue();
    EXPECT_EQ(&first, &holder.GetValue());
    EXPECT_EQ(Counted::created, 1);
    EXPECT_EQ(Counted::destroyed, 0);
  }
  EXPECT_EQ(Counted::destroyed, 1);
}

TEST_F(SmartPointerTest, FreedWhenAnExceptionLeavesTheScope) {
  try {
    TSmartPointer<Counted> holder;
    holder->value = 1;
    throw std::runtime_error("leaving");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(Counted::created, 1);
  EXPECT_EQ(Counted::destroyed, 1);
}

TEST_F(SmartPointerTest, TakesOverAGivenObjectAndSharesItWithCopies) {
  {
    TSmartPointer<Counted> outer;
    {
      TSmartPointer<Counted> holder(new Counted);
      // outer has not been accessed yet, so it has made no object of its own; that is why the
      // total at the end is 2.
      outer = holder;
      EXPECT_EQ(&outer.GetValue(), &holder.GetValue());
    }
    EXPECT_EQ(Counted::destroyed, 0);  // the copy still holds it
    outer.Create(new Counted);         // replaces: the first one goes
    EXPECT_EQ(Counted::destroyed, 1);
  }
  EXPECT_EQ(Counted::created, 2);
  EXPECT_EQ(Counted::destroyed, 2);
}

TEST_F(SmartPointerTest, StringListHolder) {
  TStringListHolder lines;
  lines.GetValue() << QStringLiteral("a");
  lines->append(QStringLiteral("b"));
  EXPECT_EQ(*lines, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

}  // namespace
