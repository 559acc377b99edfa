// Hover pop-ups on a real X server with a window manager: the reader rests
// the real mouse pointer on a Strong's number of the King James Version and
// its lexicon entry opens beside it, above the passage window, which keeps
// the keyboard; over the note editor Esc puts a pop-up away and leaves the
// editor open. Any box fails the test.

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>

#include "display/Float.h"
#include "display/MdiCTL.h"
#include "display/RichBox.h"
#include "editor/BasicEdGui.h"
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

// The reader writes a note with a verse link in it and rests the pointer on
// the link: its verse opens in a pop-up over the editor. Esc then puts the
// pop-up away and nothing more: the editor stays open with its text, no
// question about saving.
TEST_F(HoverPopupsX11, EscOnAPopUpOverTheNoteEditorLeavesTheEditorOpen) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  ClickInto(*passage, QPoint(40, 8));
  if (HasFatalFailure()) return;
  QPointer<TBasicEditor> editor = EditNote(*passage);
  ASSERT_FALSE(editor.isNull());
  ASSERT_TRUE(X11::TypeText(QStringLiteral("See {#Ge 1:3} now")));
  ASSERT_TRUE(X11::WaitFor([&] { return editor->Text().contains(QStringLiteral("now")); }));
  // Typing lets the pop-ups wait a while.
  ASSERT_TRUE(X11::WaitFor([] { return TBasicEditor::FloatingLookupAllowed(); }, 20000));
  QPlainTextEdit* box = editor->MwpBox;
  QTextCursor cursor(box->document());
  cursor.setPosition(box->toPlainText().indexOf(QStringLiteral("Ge 1:3")) + 1);
  const QPoint link = box->cursorRect(cursor).center();
  ASSERT_TRUE(X11::MoveTo(box->viewport(), link + QPoint(200, 200)));
  ASSERT_TRUE(X11::MoveTo(box->viewport(), link));
  ASSERT_TRUE(
      X11::WaitFor([] { return FloatingWindowCount() == 1 && FloatingWindowAt(0)->isVisible(); }, 10000))
      << "no pop-up";
  EXPECT_TRUE(
      FloatingWindowAt(0)->MWPBox->GetPlainTextForClipBoard().contains(QStringLiteral("Let there be")));

  ASSERT_TRUE(X11::Key(QStringLiteral("Escape")));
  EXPECT_TRUE(X11::WaitFor([] { return FloatingWindowCount() == 0; }, 5000));
  (void)X11::WaitFor([] { return false; }, 500);  // a moment for a close that would follow
  ASSERT_FALSE(editor.isNull());
  EXPECT_TRUE(editor->isVisible()) << "Esc for the pop-up closed the editor";
  EXPECT_TRUE(editor->Text().contains(QStringLiteral("See {#Ge 1:3} now")));

  // The note is kept, and Esc with no pop-up closes the editor.
  ASSERT_TRUE(X11::Key(QStringLiteral("ctrl+s")));
  ASSERT_TRUE(X11::WaitFor([&] { return !editor->SaveRequired; })) << "Ctrl+S did not save";
  ASSERT_TRUE(X11::Key(QStringLiteral("Escape")));
  EXPECT_TRUE(X11::WaitFor([&] { return editor.isNull() || !editor->isVisible(); })) << "the editor stayed";
}

}  // namespace
