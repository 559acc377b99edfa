// The "~" that ends a text window's title marks a window that does not
// follow synchronised scrolling. Walked on a real X server with real keys
// and clicks: the mark is on a window exactly when that window stays where
// it is while the others move in step.
#include "tests/shell/JourneyFixture.h"

namespace {

bool Marked(const TMdiChild& window) {
  return window.windowTitle().endsWith(QLatin1Char('~'));
}

// Synchronising is off at the start. A second passage window opened from
// the main window is marked no more than the first: both follow once
// synchronising is switched on. The window the reader takes out of step
// from its pop-up menu is marked, and stays behind when the first moves.
TEST_F(Journey, OnlyTheWindowTheReaderTookOutOfStepIsMarked) {
  TMdiChild* first = Begin();
  ASSERT_NE(first, nullptr);
  ASSERT_FALSE(main_->FSyncScrolling) << "the default desktop starts without synchronising";
  TMdiChild* second = OpenInANewWindow(first, QStringLiteral("John 3:16"));
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(Marked(*first)) << first->windowTitle().toStdString();
  EXPECT_FALSE(Marked(*second)) << second->windowTitle().toStdString();

  ChooseFromPopUp(*second, QPoint(120, 8), PopMenuSyncScroll);
  ASSERT_TRUE(X11::WaitFor([&] { return Marked(*second); })) << second->windowTitle().toStdString();
  EXPECT_FALSE(Marked(*first)) << first->windowTitle().toStdString();

  ChooseFromMenu(QStringLiteral("WindowSynchroniseScrolling"));
  ASSERT_TRUE(X11::WaitFor([&] { return main_->FSyncScrolling; })) << "Synchronise Scrolling is not on";
  EXPECT_TRUE(Marked(*second)) << second->windowTitle().toStdString();
  EXPECT_FALSE(Marked(*first)) << first->windowTitle().toStdString();

  // Page Down in the first window: the unmarked first moves, the marked
  // second stays at John 3:16 (given time for the other to follow).
  ClickInto(*first);
  const int32_t before = first->CurrentVerse();
  ASSERT_TRUE(X11::Key(QStringLiteral("Next")));
  ASSERT_TRUE(X11::WaitFor([&] { return first->CurrentVerse() > before; })) << first->CurrentVerse();
  EXPECT_FALSE(X11::WaitFor([&] { return second->CurrentVerse() != kJohn3v16; }, 2000))
      << "the marked window followed to " << second->CurrentVerse();
}

// Synchronising on, a word searched and a hit opened in a new window: the
// new passage window is not marked, and it follows the first.
TEST_F(Journey, APassageOpenedFromASearchHitWhileSynchronisingFollows) {
  TMdiChild* first = Begin();
  ASSERT_NE(first, nullptr);
  ChooseFromMenu(QStringLiteral("WindowSynchroniseScrolling"));
  ASSERT_TRUE(X11::WaitFor([&] { return main_->FSyncScrolling; })) << "Synchronise Scrolling is not on";
  ChooseFromMenu(QStringLiteral("WindowOpenNewWindow"));
  ASSERT_TRUE(X11::WaitFor([&] { return main_->FOpenNewWindow; })) << "Open New Window is not on";
  TMdiChild* results = Search(QStringLiteral("faith"), false);
  ASSERT_NE(results, nullptr);
  EXPECT_FALSE(Marked(*results)) << "a search window never follows, and is never marked";

  TRichBox& text = *results->MWPBox;
  const int reference = text.FindText(QStringLiteral("Hab 2:4"), 0);
  ASSERT_GE(reference, 0) << text.Text().left(600).toStdString();
  ClickInto(*results, PointAt(text, reference + 1));
  ASSERT_TRUE(X11::DoubleClick(text.viewport(), PointAt(text, reference + 1)));
  const int32_t hit = ReferencePassageToVerseNumber(VSN, 0, QStringLiteral("Hab 2:4"));
  TMdiChild* opened = nullptr;
  ASSERT_TRUE(X11::WaitFor([&] {
    opened = TextWindow(ctVSN, first);
    return opened != nullptr && opened->CurrentVerse() == hit;
  })) << "no new passage window shows the hit";
  EXPECT_FALSE(Marked(*opened)) << opened->windowTitle().toStdString();

  ClickInto(*first);
  const int32_t before = first->CurrentVerse();
  ASSERT_TRUE(X11::Key(QStringLiteral("Next")));
  ASSERT_TRUE(X11::WaitFor([&] { return first->CurrentVerse() != before; })) << first->CurrentVerse();
  EXPECT_TRUE(X11::WaitFor([&] { return opened->CurrentVerse() == first->CurrentVerse(); }))
      << "the window opened from the hit stayed at " << opened->CurrentVerse() << ", the first is at "
      << first->CurrentVerse();
}

}  // namespace
