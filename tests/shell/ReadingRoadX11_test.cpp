// A reader's road through the passage windows on a real X server with a
// window manager, with real keys and clicks: the cross references of the
// verse at the caret, of one of them and back again, the reader's own note
// of it, two windows in step, a reference typed fast into a passage window,
// and Go to Passage once the last passage window has closed.

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QProcess>
#include <QToolButton>
#include <QWindow>

#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/RichBox.h"
#include "editor/BasicEdGui.h"
#include "modules/BibleCtl.h"
#include "modules/DLLCalls.h"
#include "shell/MainMenu.h"
#include "shell/MdiForm.h"
#include "shell/Qel.h"
#include "study/ShowPass.h"
#include "tests/shell/JourneyFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/X11Session.h"

namespace {

// Any box fails the test: none belongs to the road.
class ReadingRoadX11 : public Journey {
 protected:
  static int32_t Verse(const TMdiChild* window, const char* reference) {
    return ReferencePassageToVerseNumber(VSN, window->VersionId, QLatin1String(reference));
  }

  // The window shows the verse; the reader clicks into the words given and
  // the window has the caret there and the keyboard.
  static bool ClickIntoWords(TMdiChild* window, int32_t verse, const QString& words) {
    window->FormRefresh(verse);
    TRichBox& text = *window->MWPBox;
    const int at = text.FindText(words, 0);
    if (at < 0) {
      ADD_FAILURE() << "no \"" << words.toStdString() << "\" shows";
      return false;
    }
    const TCaretPosition caret = text.SelStartToCaret(at + 2);
    if (!X11::Click(text.viewport(), QPoint(caret.x, caret.y + 4))) return false;
    return X11::WaitFor([&] { return window->isActiveWindow() && window->CurrentVerse() == verse; }, 10000);
  }

  // Types the text while the program reads nothing, as on a machine too
  // busy to keep up: the keys all wait for the program, the first among
  // them.
  static bool TypeWhileBusy(const QString& text) {
    QProcess typing;
    typing.start(QStringLiteral("xdotool"),
                 {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
    return typing.waitForFinished(30000) && typing.exitStatus() == QProcess::NormalExit &&
           typing.exitCode() == 0;
  }

  static bool Press(QToolButton* button) {
    if (button == nullptr || !button->isVisible() || !button->isEnabled()) {
      ADD_FAILURE() << "the button is not there to press";
      return false;
    }
    return X11::Click(button, button->rect().center());
  }
};

TEST_F(ReadingRoadX11, TheCrossReferenceButtonListsTheCrossReferencesOfTheVerseAtTheCaret) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  const int32_t john3v16 = Verse(passage, "Joh 3:16");
  ASSERT_TRUE(ClickIntoWords(passage, john3v16, QStringLiteral("loved the world")));

  ASSERT_TRUE(Press(passage->ToolBarButtons[TBXrefs]));
  TMdiChild* xrefs = nullptr;
  ASSERT_TRUE(X11::WaitFor([&] {
    int32_t cursor = 0;
    TMdiChild* window = nullptr;
    while (GetChild(cursor, window)) {
      if (window->FormId == ctXRF && window->isVisible()) xrefs = window;
    }
    return xrefs != nullptr || !boxes_.unexpected.isEmpty();
  })) << "no cross-reference window and no box";
  ASSERT_TRUE(boxes_.unexpected.isEmpty()) << boxes_.unexpected.join(u'|').toStdString();
  ASSERT_NE(xrefs, nullptr);
  // The bundled cross references of John 3:16: Mark 2:22 first, eight in all.
  ASSERT_GE(xrefs->VerseList.size(), 2U);
  EXPECT_EQ(xrefs->VerseList[0], 8);
  EXPECT_EQ(xrefs->VerseList[1], Verse(passage, "Mr 2:22"));
  EXPECT_EQ(xrefs->XrefVerseNo, john3v16);

  // On to the cross references of Matthew 10:6, one of the list, and back
  // with Escape: the window names John 3:16 again with its list.
  const int32_t matthew10v6 = Verse(passage, "Mt 10:6");
  const int at = xrefs->MWPBox->FindText(QStringLiteral("lost sheep of the house"), 0);
  ASSERT_GE(at, 0) << "Matthew 10:6 does not show";
  const TCaretPosition caret = xrefs->MWPBox->SelStartToCaret(at + 2);
  const QPoint words(caret.x, caret.y + 4);
  ASSERT_TRUE(X11::Click(xrefs->MWPBox->viewport(), words));
  ASSERT_TRUE(X11::WaitFor([&] { return xrefs->CurrentVerse() == matthew10v6; }));
  ASSERT_NO_FATAL_FAILURE(ChooseFromPopUp(*xrefs, words, PopMenuXrefs));
  ASSERT_TRUE(X11::WaitFor([&] { return xrefs->XrefVerseNo == matthew10v6 || !boxes_.unexpected.isEmpty(); }))
      << xrefs->ChildCaption.toStdString();
  const TVerseListArray john = {8, Verse(passage, "Mr 2:22")};
  ASSERT_NE(xrefs->VerseList[1], john[1]) << "the list of Matthew 10:6 shows";
  ASSERT_TRUE(X11::Key(QStringLiteral("Escape")));
  ASSERT_TRUE(X11::WaitFor([&] { return xrefs->VerseList.size() > 1 && xrefs->VerseList[1] == john[1]; }))
      << xrefs->ChildCaption.toStdString();
  EXPECT_EQ(xrefs->XrefVerseNo, john3v16);
  EXPECT_TRUE(xrefs->ChildCaption.contains(QStringLiteral("<Joh 3:16>")))
      << xrefs->ChildCaption.toStdString();
  EXPECT_TRUE(boxes_.unexpected.isEmpty()) << boxes_.unexpected.join(u'|').toStdString();
}

TEST_F(ReadingRoadX11, EditNoteOpensTheReadersOwnNoteOfTheVerseAtTheCaretAndEscapeClosesIt) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  const int32_t romans5v3 = Verse(passage, "Ro 5:3");
  ASSERT_TRUE(ClickIntoWords(passage, romans5v3, QStringLiteral("worketh")));

  ASSERT_TRUE(Press(passage->ToolBarButtons[TBEdit]));
  TBasicEditor* editor = nullptr;
  ASSERT_TRUE(X11::WaitFor([&] {
    editor = BasicEditors().empty() ? nullptr : BasicEditors().back().data();
    return editor != nullptr && editor->isActiveWindow();
  })) << "no editor took the keyboard";
  ASSERT_TRUE(BibleCtl->FindActiveModule(QStringLiteral("Notes")));
  const int32_t notes = BibleCtl->GetModuleNotePtr();
  BibleCtl->EndAccess();
  EXPECT_EQ(editor->WorkSpace.NoteType, NTS) << "the Bible's own text opened";
  EXPECT_EQ(editor->WorkSpace.Module, notes);
  EXPECT_EQ(editor->WorkSpace.NoteNumber, romans5v3);
  EXPECT_TRUE(editor->CaptionText.contains(QStringLiteral("Romans 5:3")))
      << editor->CaptionText.toStdString();
  EXPECT_FALSE(editor->Text().contains(QStringLiteral("tribulation"))) << editor->Text().toStdString();

  // Nothing typed: Escape closes the editor without a question.
  const QPointer<TBasicEditor> open(editor);
  ASSERT_TRUE(X11::Key(QStringLiteral("Escape")));
  EXPECT_TRUE(X11::WaitFor([&] { return open.isNull() || !open->isVisible(); }, 10000))
      << "the editor stayed";
}

// In a passage window the plain arrows move by verse and Ctrl with an arrow
// steps the caret through the text, the only way the keyboard has to reach
// a word or link inside a verse. Ctrl+Left and Ctrl+Right are also the
// short cuts shown by Previous and Next in the window's menu; they must
// still reach the text.
TEST_F(ReadingRoadX11, CtrlWithLeftOrRightStepsTheCaretWithinTheVerseAndThePlainArrowsMoveByVerse) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  const int32_t john3v16 = Verse(passage, "Joh 3:16");
  ASSERT_TRUE(ClickIntoWords(passage, john3v16, QStringLiteral("loved the world")));
  TRichBox& text = *passage->MWPBox;
  // The caret's text position is its word's: a step within a word keeps
  // it, so the steps go on until the caret is in the next word.
  const auto at = [&text] { return text.CaretToSelStart(text.Caret()); };
  const auto stepUntil = [&](const char* key, const std::function<bool()>& there) {
    for (int step = 0; step < 12 && !there(); ++step) {
      if (!X11::Key(QLatin1String(key))) return false;
      (void)X11::WaitFor(there, 300);
    }
    return there();
  };
  const int start = at();

  EXPECT_TRUE(stepUntil("ctrl+Right", [&] { return at() > start; }))
      << "Ctrl+Right left the caret in its word";
  EXPECT_EQ(passage->CurrentVerse(), john3v16) << "Ctrl+Right went on to another verse";
  EXPECT_TRUE(stepUntil("ctrl+Left", [&] { return at() < start; })) << "Ctrl+Left did not step back";
  EXPECT_EQ(passage->CurrentVerse(), john3v16);

  ASSERT_TRUE(X11::Key(QStringLiteral("Right")));
  EXPECT_TRUE(X11::WaitFor([&] { return passage->CurrentVerse() == john3v16 + 1; }, 5000))
      << "Right did not go on to the next verse";
}

TEST_F(ReadingRoadX11, ASecondWindowFromTheMainWindowFollowsOnceSynchronisingIsSwitchedOn) {
  TMdiChild* first = Begin();
  ASSERT_NE(first, nullptr);
  ASSERT_FALSE(main_->FSyncScrolling) << "the default desktop starts without synchronising";
  ASSERT_TRUE(ClickIntoWords(first, 1, QStringLiteral("beginning")));

  // Ctrl+F1 (the main window's Go to Passage) into a new window at Exodus 1:1.
  main_->SetNewWindowFlg(true);
  TestSupport::WhenModal(
      [&](QWidget* modal) {
        auto* goTo = dynamic_cast<TShowPass*>(modal);
        if (goTo == nullptr || !X11::WaitFor([&] { return goTo->isActiveWindow(); })) return;
        goTo->DLText()->setEditText(QString());
        (void)X11::TypeText(QStringLiteral("Ex 1:1"));
        (void)X11::WaitFor([&] { return goTo->DLText()->currentText() == QLatin1String("Ex 1:1"); });
        (void)X11::Key(QStringLiteral("Return"));
      },
      nullptr, 2000);
  ASSERT_TRUE(X11::Key(QStringLiteral("ctrl+F1")));
  TMdiChild* second = NewTextWindow(ctVSN, first);
  ASSERT_NE(second, nullptr);
  main_->SetNewWindowFlg(false);
  const int32_t exodus = Verse(first, "Ex 1:1");
  ASSERT_TRUE(X11::WaitFor([&] { return second->NoteNmbr == exodus; })) << second->NoteNmbr;

  main_->MainMenu()->Item(QStringLiteral("WindowSynchroniseScrolling"))->trigger();
  ASSERT_TRUE(main_->FSyncScrolling);
  EXPECT_FALSE(second->windowTitle().endsWith(QLatin1Char('~'))) << second->windowTitle().toStdString();

  // Page Down in the first window: the second follows into Genesis 1.
  ASSERT_TRUE(ClickIntoWords(first, 1, QStringLiteral("beginning")));
  ASSERT_TRUE(X11::Key(QStringLiteral("Next")));
  EXPECT_TRUE(
      X11::WaitFor([&] { return second->NoteNmbr > 1 && second->NoteNmbr < Verse(first, "Ge 2:1"); }, 10000))
      << "the second window stayed at " << second->NoteNmbr;
}

// The first letter opens Go to Passage; the rest, typed on without a pause,
// must all reach it, whether the program keeps up with the typing or is
// too busy to read any key until the reader is done (every key then comes
// in with the first). Once the typing is over the reader presses Enter.
TEST_F(ReadingRoadX11, AReferenceTypedFastIntoAPassageWindowArrivesWhole) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  const int32_t john3v16 = Verse(passage, "Joh 3:16");
  for (const bool busy : {false, true}) {
    SCOPED_TRACE(busy ? "typed while the program was busy" : "typed while the program kept up");
    ASSERT_TRUE(ClickIntoWords(passage, 1, QStringLiteral("beginning")));
    QString arrived = QStringLiteral("(no dialog)");
    TestSupport::WhenModal(
        [&](QWidget* modal) {
          auto* goTo = dynamic_cast<TShowPass*>(modal);
          if (goTo == nullptr) return;
          (void)X11::WaitFor([&] { return goTo->DLText()->currentText() == QLatin1String("John 3:16"); });
          arrived = goTo->DLText()->currentText();
          (void)X11::Key(QStringLiteral("Return"));
          if (!X11::WaitFor([&] { return !goTo->isVisible(); })) goTo->reject();
        },
        nullptr, 3000);
    if (busy) {
      ASSERT_TRUE(TypeWhileBusy(QStringLiteral("John 3:16")));
    } else {
      ASSERT_TRUE(X11::TypeText(QStringLiteral("John 3:16")));
    }
    ASSERT_TRUE(X11::WaitFor([&] { return arrived != QLatin1String("(no dialog)"); }));
    ASSERT_TRUE(X11::WaitFor([&] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(arrived, QStringLiteral("John 3:16"));
    EXPECT_TRUE(X11::WaitFor([&] { return passage->NoteNmbr == john3v16; }, 10000))
        << "at " << passage->NoteNmbr;
  }
}

TEST_F(ReadingRoadX11, GoToPassageOpensAWindowWhenEscapeHasClosedTheLastOne) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(ClickIntoWords(passage, 1, QStringLiteral("beginning")));
    // Escape with nothing to go back to closes the window: the desk is empty.
    ASSERT_TRUE(X11::Key(QStringLiteral("Escape")));
    ASSERT_TRUE(X11::WaitFor([&] { return ShownTextWindows().isEmpty(); }, 10000));

    // Go to Passage from the main window; Enter takes what it offers.
    QString offered = QStringLiteral("(no dialog)");
    TestSupport::WhenModal(
        [&](QWidget* modal) {
          auto* goTo = dynamic_cast<TShowPass*>(modal);
          if (goTo == nullptr || !X11::WaitFor([&] { return goTo->isActiveWindow(); })) return;
          offered = goTo->DLText()->currentText();
          (void)X11::Key(QStringLiteral("Return"));
        },
        nullptr, 2000);
    main_->activateWindow();
    ASSERT_TRUE(X11::WaitFor([&] { return main_->isActiveWindow(); }, 10000));
    ASSERT_TRUE(X11::Key(QStringLiteral("ctrl+F1")));
    ASSERT_TRUE(X11::WaitFor([&] { return QApplication::activeModalWidget() == nullptr; }));
    passage = NewTextWindow(ctVSN);
    ASSERT_NE(passage, nullptr) << "nothing opened for \"" << offered.toStdString() << "\"";
    EXPECT_GE(passage->NoteNmbr, 1);
  }
}

}  // namespace
