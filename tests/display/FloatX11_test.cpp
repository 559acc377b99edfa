// Hover pop-ups on a real X server with a window manager, driven by real
// pointer and key events: the keys follow the pop-up a click opened, so Esc
// closes the top one first.
#include <gtest/gtest.h>
#include <QWindow>

#include "tests/display/FloatFixture.h"
#include "tests/support/X11Session.h"

namespace {

using FloatX11 = FloatKjv;

TEST_F(FloatX11, EscClosesTheNestedPopUpAClickOpenedAndThenTheOneBelow) {
  QEL_REQUIRE_X11();
  TMdiChild* window = OpenGenesis();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(
      X11::WaitFor([&] { return window->windowHandle() != nullptr && window->windowHandle()->isExposed(); }));
  ASSERT_FALSE(X11::FramedGeometry(window).isEmpty());

  // The pointer comes to rest on the number: moved there again until the
  // window, where the window manager put it, has seen it arrive.
  QWidget* viewport = window->MWPBox->viewport();
  const QPoint number = PointOf(*window->MWPBox, QStringLiteral("0430"));
  ASSERT_TRUE(X11::WaitFor(
      [&] {
        if (IsFloatTimerArmed() || FloatingWindowCount() > 0) return true;
        (void)X11::MoveTo(viewport, number + QPoint(0, 40));
        (void)X11::MoveTo(viewport, number);
        return false;
      },
      10000));
  ASSERT_TRUE(X11::WaitFor([] { return FloatingWindowCount() == 1; }, 5000));
  TFloatingWindow* entry = FloatingWindowAt(0);
  ASSERT_TRUE(
      X11::WaitFor([&] { return entry->windowHandle() != nullptr && entry->windowHandle()->isExposed(); }));

  // The click gives the first pop-up the keys and opens the entry it links to.
  ASSERT_TRUE(X11::Click(entry->MWPBox->viewport(), PointOf(*entry->MWPBox, QStringLiteral("0433"))));
  ASSERT_TRUE(X11::WaitFor([] { return FloatingWindowCount() == 2; }, 5000));
  TFloatingWindow* nested = FloatingWindowAt(1);
  ASSERT_TRUE(X11::WaitFor([&] { return nested->isActiveWindow(); }, 5000))
      << "the nested pop-up has the keys";

  ASSERT_TRUE(X11::Key(QStringLiteral("Escape")));
  ASSERT_TRUE(X11::WaitFor([] { return FloatingWindowCount() == 1; }, 5000));
  EXPECT_EQ(FloatingWindowAt(0), entry);
  ASSERT_TRUE(X11::WaitFor([&] { return entry->isActiveWindow(); }, 5000)) << "the one below has them back";

  ASSERT_TRUE(X11::Key(QStringLiteral("Escape")));
  EXPECT_TRUE(X11::WaitFor([] { return FloatingWindowCount() == 0; }, 5000));
}

}  // namespace
