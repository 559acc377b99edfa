// A new reader's first session, on a real X server with a window manager:
// the workstation starts for the first time in this process (the passage
// window right below the tool bar), and with real key and mouse events only
// the reader goes to John 3:16 (typing the reference into the passage
// window) and searches "faith" (the tool bar's key), then sees the verse and
// the 231 verses listed in a new window that takes the keys. The reader's
// way brings no box.
#include <gtest/gtest.h>

#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "shell/MdiForm.h"
#include "tests/shell/JourneyFixture.h"
#include "tests/support/X11Session.h"

namespace {

class FirstStudy : public Journey {};

TEST_F(FirstStudy, ANewReaderGoesToJohn3v16AndSearchesFaith) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  // The default desktop's passage window opens at the top of the area
  // below the tool bar, its frame included.
  const QRect framed = X11::FramedGeometry(passage);
  ASSERT_FALSE(framed.isNull());
  EXPECT_NEAR(framed.top(), main_->ChildArea().top(), 4) << "frame at " << framed.top();

  // The reference typed into the passage window goes on in Go to Passage.
  GoTo(*passage, QStringLiteral("John 3:16"));
  if (HasFatalFailure()) return;
  ASSERT_TRUE(X11::WaitFor([&] { return passage->NoteNmbr == kJohn3v16; }, 10000)) << passage->NoteNmbr;
  EXPECT_EQ(passage->CurrentVerse(), kJohn3v16);
  EXPECT_TRUE(
      passage->MwpCntrl.Lines.join(QLatin1Char(' ')).contains(QStringLiteral("For God so loved the world")));

  // The search: the tool bar's search key, the word, Enter.
  TMdiChild* results = Search(QStringLiteral("faith"), false);
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(results->VerseList[0], 231);
  EXPECT_TRUE(results->ChildCaption.contains(QStringLiteral("(1/231) <faith>")))
      << results->ChildCaption.toStdString();
  // The new window takes the keys: Down goes on to the second hit.
  EXPECT_TRUE(X11::WaitFor([&] {
    return X11::ActiveWindow() == results->winId() && results->MWPBox->hasFocus();
  })) << "active X window "
      << X11::ActiveWindow() << ", the results " << results->winId();
  ASSERT_TRUE(X11::Key(QStringLiteral("Down")));
  EXPECT_TRUE(
      X11::WaitFor([&] { return results->ChildCaption.contains(QStringLiteral("(2/231) <faith>")); }, 5000))
      << results->ChildCaption.toStdString();
}

}  // namespace
