// Hover pop-ups on a real X server with a window manager: the reader rests
// the real mouse pointer on a Strong's number of the King James Version and
// its lexicon entry opens beside it, above the passage window, which keeps
// the keyboard. Any box fails the test.

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>

#include "display/Float.h"
#include "display/MdiCTL.h"
#include "display/RichBox.h"
#include "modules/DLLCalls.h"
#include "shell/MainMenu.h"
#include "tests/shell/JourneyFixture.h"
#include "tests/support/X11Session.h"

namespace {

class HoverPopupsX11 : public Journey {
 protected:
  // The passage window with the Strong's numbers shown, at `reference`
  // when one is given, clicked into; nullptr (with a failure) when it
  // never got there.
  TMdiChild* PassageWithStrongs(const QString& reference = QString()) {
    TMdiChild* passage = Begin();
    if (passage == nullptr) return nullptr;
    main_->MainMenu()->Item(QStringLiteral("OptionsStrongs"))->trigger();
    EXPECT_FALSE(X11::FramedGeometry(passage).isEmpty());
    if (!reference.isEmpty())
      passage->FormRefresh(ReferencePassageToVerseNumber(VSN, passage->VersionId, reference));
    ClickInto(*passage, QPoint(40, 8));
    return HasFailure() ? nullptr : passage;
  }

  // The real pointer rested on the Strong's number: the pop-up that opens
  // (nullptr, with a failure, when none does).
  static TFloatingWindow* RestOn(TMdiChild& passage, const QString& number) {
    TRichBox* text = passage.MWPBox;
    const int position = text->FindText(number, 0);
    if (position < 0) {
      ADD_FAILURE() << "no Strong's number " << number.toStdString() << " shows";
      return nullptr;
    }
    const TCaretPosition caret = text->SelStartToCaret(position + 1);
    EXPECT_TRUE(X11::MoveTo(text->viewport(), QPoint(caret.x, caret.y + 4)));
    if (!X11::WaitFor([] { return FloatingWindowCount() == 1 && FloatingWindowAt(0)->isVisible(); }, 10000)) {
      ADD_FAILURE() << "no pop-up";
      return nullptr;
    }
    return FloatingWindowAt(0);
  }
};

TEST_F(HoverPopupsX11, RestingThePointerOnAStrongsNumberShowsItsLexiconEntry) {
  TMdiChild* passage = PassageWithStrongs();
  ASSERT_NE(passage, nullptr);
  TFloatingWindow* popup = RestOn(*passage, QStringLiteral("0430"));
  ASSERT_NE(popup, nullptr);
  const QString shown = popup->MWPBox->GetPlainTextForClipBoard();
  EXPECT_TRUE(shown.contains(QStringLiteral("\u2019\u0115l\u00f4h\u00eeym"))) << shown.toStdString();
  EXPECT_TRUE(X11::WaitFor([&] { return X11::IsAbove(popup, passage); }, 5000))
      << "the pop-up is under its window";
  EXPECT_TRUE(passage->isActiveWindow()) << "the pop-up took the keyboard";
  EXPECT_TRUE(X11::FrameExtents(popup).value(0, 0) == 0) << "the pop-up has a frame";

  // A key in the passage window closes it.
  ASSERT_TRUE(X11::Key(QStringLiteral("Down")));
  EXPECT_TRUE(X11::WaitFor([] { return FloatingWindowCount() == 0; }, 5000));
}

TEST_F(HoverPopupsX11, AHebrewEntryShowsAsTextWithItsCommas) {
  // Habakkuk 2:11, "the stone shall cry out of the wall": cry is 2199.
  TMdiChild* passage = PassageWithStrongs(QStringLiteral("Hab 2:11"));
  ASSERT_NE(passage, nullptr);
  TFloatingWindow* popup = RestOn(*passage, QStringLiteral("02199"));
  ASSERT_NE(popup, nullptr);
  const QString shown = popup->MWPBox->GetPlainTextForClipBoard();
  EXPECT_TRUE(shown.contains(
      QStringLiteral("assemble, call (together), (make a) cry (out), come with such a company, gather")))
      << shown.toStdString();
  EXPECT_FALSE(shown.contains(QLatin1Char('{'))) << shown.toStdString();
}

}  // namespace
