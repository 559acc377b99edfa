// Hover pop-ups on a real X server with a window manager: the reader rests
// the real mouse pointer on a Strong's number of the King James Version and
// its lexicon entry opens beside it, above the passage window, which keeps
// the keyboard.

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>

#include "display/Float.h"
#include "display/MdiCTL.h"
#include "display/RichBox.h"
#include "modules/DLLCalls.h"
#include "shell/MainMenu.h"
#include "tests/shell/WholeStartFixture.h"
#include "tests/support/X11Session.h"

namespace {

class HoverPopupsX11 : public WholeStartFixture {
 protected:
  void SetUp() override {
    if (!X11::Available()) GTEST_SKIP() << "no X server; run through scripts/with-x11.sh";
    WholeStartFixture::SetUp();
  }
};

TEST_F(HoverPopupsX11, RestingThePointerOnAStrongsNumberShowsItsLexiconEntry) {
  InstallFloatingWindows();  // as the program's body does
  TMdiForm* main = Start();
  ASSERT_NE(main, nullptr);
  main->MainMenu()->Item(QStringLiteral("OptionsStrongs"))->trigger();
  const QList<TMdiChild*> windows = ShownTextWindows();
  ASSERT_FALSE(windows.isEmpty());
  TMdiChild* passage = windows.first();
  TRichBox* text = passage->MWPBox;
  ASSERT_FALSE(X11::FramedGeometry(passage).isEmpty());
  ASSERT_TRUE(X11::Click(text->viewport(), QPoint(40, 8)));
  ASSERT_TRUE(X11::WaitFor([&] { return passage->isActiveWindow(); }));

  const int position = text->FindText(QStringLiteral("0430"), 0);
  ASSERT_GE(position, 0) << "no Strong's number shows";
  const TCaretPosition caret = text->SelStartToCaret(position + 1);
  ASSERT_TRUE(X11::MoveTo(text->viewport(), QPoint(caret.x, caret.y + 4)));
  ASSERT_TRUE(
      X11::WaitFor([] { return FloatingWindowCount() == 1 && FloatingWindowAt(0)->isVisible(); }, 10000))
      << "no pop-up";
  TFloatingWindow* popup = FloatingWindowAt(0);
  const QString shown = popup->MWPBox->GetPlainTextForClipBoard();
  EXPECT_TRUE(shown.contains(QStringLiteral("\u2019\u0115l\u00f4h\u00eeym"))) << shown.toStdString();
  EXPECT_TRUE(X11::WaitFor([&] { return X11::IsAbove(popup, passage); }, 5000))
      << "the pop-up is under its window";
  EXPECT_TRUE(passage->isActiveWindow()) << "the pop-up took the keyboard";
  EXPECT_TRUE(X11::FrameExtents(popup).value(0, 0) == 0) << "the pop-up has a frame";

  // A key in the passage window closes it.
  ASSERT_TRUE(X11::Key(QStringLiteral("Down")));
  EXPECT_TRUE(X11::WaitFor([] { return FloatingWindowCount() == 0; }, 5000));
  Stop();
}

TEST_F(HoverPopupsX11, AHebrewEntryShowsAsTextWithItsCommas) {
  InstallFloatingWindows();
  TMdiForm* main = Start();
  ASSERT_NE(main, nullptr);
  main->MainMenu()->Item(QStringLiteral("OptionsStrongs"))->trigger();
  const QList<TMdiChild*> windows = ShownTextWindows();
  ASSERT_FALSE(windows.isEmpty());
  TMdiChild* passage = windows.first();
  TRichBox* text = passage->MWPBox;
  ASSERT_FALSE(X11::FramedGeometry(passage).isEmpty());
  // Habakkuk 2:11, "the stone shall cry out of the wall": cry is 2199.
  passage->FormRefresh(ReferencePassageToVerseNumber(VSN, passage->VersionId, QStringLiteral("Hab 2:11")));
  ASSERT_TRUE(X11::Click(text->viewport(), QPoint(40, 8)));
  ASSERT_TRUE(X11::WaitFor([&] { return passage->isActiveWindow(); }));

  const int position = text->FindText(QStringLiteral("02199"), 0);
  ASSERT_GE(position, 0) << "no Strong's number 2199 shows";
  const TCaretPosition caret = text->SelStartToCaret(position + 1);
  ASSERT_TRUE(X11::MoveTo(text->viewport(), QPoint(caret.x, caret.y + 4)));
  ASSERT_TRUE(
      X11::WaitFor([] { return FloatingWindowCount() == 1 && FloatingWindowAt(0)->isVisible(); }, 10000))
      << "no pop-up";
  const QString shown = FloatingWindowAt(0)->MWPBox->GetPlainTextForClipBoard();
  EXPECT_TRUE(shown.contains(
      QStringLiteral("assemble, call (together), (make a) cry (out), come with such a company, gather")))
      << shown.toStdString();
  EXPECT_FALSE(shown.contains(QLatin1Char('{'))) << shown.toStdString();
  Stop();
}

}  // namespace
