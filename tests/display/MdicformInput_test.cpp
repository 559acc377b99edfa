// The keys, mouse and history of the text windows over the bundled King
// James Version, through the window's own key and mouse events.
#include <gtest/gtest.h>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QToolButton>

#include "core/ShellServices.h"
#include "display/MdiCTL.h"
#include "display/MwpCntrl.h"
#include "display/Select.h"
#include "display/WindowServices.h"
#include "modules/BibleCtl.h"
#include "tests/display/CommandsFixture.h"
#include "tests/support/ModalDriver.h"

namespace {

using WindowInput = KjvCommands;

// Drives text windows with synthetic key, mouse and context-menu events sent straight to the text
// box or its viewport, then checks what changed: the verse shown, the history stack, the active
// window, the popup menu. Tests that would end in the editor install an opener that only records
// its arguments. The editor opener and the screen reader flags outlive a test, so whoever sets
// them puts them back. The last test needs no window and calls the key mapping directly.
constexpr int32_t kGenesis1v1 = 1;

// sendEvent delivers at once, so the effects can be checked on return. The release goes to the
// same pointer, so a key that closes the window must not delete the widget before the press
// returns; a deferred delete is fine.
void Press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QCoreApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers);
  QCoreApplication::sendEvent(widget, &release);
}

TEST_F(WindowInput, EscGoesBackThroughTheHistoryAndClosesAWindowWithoutOne) {
  TMdiChild* p = Passage(1);
  // The jump reuses the same window and leaves one entry on its history stack, which the first Esc
  // pops and the second finds missing.
  ASSERT_EQ(TB_Text(nullptr, 500, 0, {}, 0), p);
  ASSERT_EQ(p->NoteNmbr, 500);
  ASSERT_EQ(p->NoteStack.size(), 1u);
  EXPECT_TRUE(p->ToolBarButtons[TBHistory]->isEnabled()) << "the history button offers the way back";

  // QPointer turns null when the window is destroyed, so the check after closing never touches a
  // dangling pointer.
  QPointer<TMdiChild> window = p;
  Press(p->MWPBox, Qt::Key_Escape);
  EXPECT_EQ(p->NoteNmbr, 1) << "back to the verse it left";
  EXPECT_TRUE(p->NoteStack.empty());
  EXPECT_FALSE(p->ToolBarButtons[TBHistory]->isEnabled());

  Press(p->MWPBox, Qt::Key_Escape);
  // No event loop runs here, so deferred deletes have to be flushed by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull() || window->Closed) << "no history: Esc closes the window";
}

TEST_F(WindowInput, ThePlainArrowMovesVerseByVerseAndTabGoesToTheNextWindow) {
  TMdiChild* first = Passage(1);
  Press(first->MWPBox, Qt::Key_Down);
  EXPECT_EQ(first->NoteNmbr, 2) << "a plain arrow means what Ctrl+arrow means elsewhere";
  Press(first->MWPBox, Qt::Key_Up);
  EXPECT_EQ(first->NoteNmbr, 1);

  TMdiChild* second = Passage(100);
  // Puts the first window in front beforehand, so the final check passes only if Tab moved on to
  // the second.
  SetChildActive(first, QStringLiteral("test"));
  Press(first->MWPBox, Qt::Key_Tab);
  EXPECT_EQ(ActiveChild(), second);
}

// A link followed from a notes window leaves the window it showed the most
// recent; Note Search from the notes window's tool bar makes the notes window
// the one worked in again, so the prompt gives it the keys back when it
// closes, not to the window the link showed.
TEST_F(WindowInput, AToolBarClickMakesItsWindowTheOneWorkedIn) {
  const int32_t mhc = AddListed(QStringLiteral("MHC"), mcNotes);
  TMdiChild* notes = Notes(NTS, mhc, {QStringLiteral("In the beginning God created the heaven.\\par ")});
  TMdiChild* passage = Passage(1);
  SetChildActive(passage, QStringLiteral("a link followed"));
  ASSERT_EQ(ActiveChild(), passage);
  QToolButton* search = notes->ToolBarButtons[TBSearch];
  ASSERT_TRUE(search->isEnabled());
  // Set up before the click, because the callback has to fill in and accept the prompt while it is
  // open.
  TestSupport::WhenModal([](QWidget* modal) {
    modal->findChild<QComboBox*>()->setCurrentText(QStringLiteral("heaven"));
    TestSupport::PressKey(modal, Qt::Key_Return);
  });
  search->click();
  EXPECT_EQ(notes->NoteSearchText, QStringLiteral("heaven"));
  EXPECT_EQ(ActiveChild(), notes);
}

TEST_F(WindowInput, ARightClickShiftF10AndTheMenuKeyOpenTheMenu) {
  TMdiChild* p = Passage(1);
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 20), p->MWPBox->mapToGlobal(QPoint(20, 20)));
  QCoreApplication::sendEvent(p->MWPBox->viewport(), &click);
  EXPECT_TRUE(p->Popup->isVisible());
  EXPECT_TRUE(p->PopMenuItems[PopMenuNext]->isVisible()) << "set up for the window as it opened";
  // Hidden after each check, so the next one proves that its own key opened the menu.
  p->Popup->hide();

  Press(p->MWPBox, Qt::Key_F10, Qt::ShiftModifier);
  EXPECT_TRUE(p->Popup->isVisible());
  p->Popup->hide();
  Press(p->MWPBox, Qt::Key_Menu);
  EXPECT_TRUE(p->Popup->isVisible());
  p->Popup->hide();
}

TEST_F(WindowInput, EnterOnAVerseNumberActsAsADoubleClickAndOpensTheVersesNote) {
  const int32_t notes = AddListed(QStringLiteral("MHC"), mcNotes);
  BibleCtl->SetModuleDefault(NTS, notes);
  BibleCtl->EndAccess();
  TMdiChild* p = Passage(1);
  const int position = p->MWPBox->FindText(QStringLiteral("1"), 0);
  ASSERT_GE(position, 0);
  p->MWPBox->SetSelStart(position);
  p->MWPBox->PositionCaretToSelStart();
  // Stops here unless the caret is on a verse link; otherwise Enter would be testing something
  // else.
  ASSERT_TRUE(IsVerseId(p->MWPBox->GetHypertextAtCaret(std::nullopt, true)));
  // The default notes set has no note there: its text opens in the editor.
  std::vector<std::pair<uint8_t, int32_t>> edited;
  // Returning null means no editor window is made. The lambda holds a reference to the local
  // vector, so the opener must be cleared before the test ends.
  SetEditorOpener([&edited](uint8_t noteType, int32_t, int32_t noteNmbr, const QString&, const QString&,
                            int32_t, int32_t, int32_t) -> QWidget* {
    edited.emplace_back(noteType, noteNmbr);
    return nullptr;
  });
  Press(p->MWPBox, Qt::Key_Return);
  SetEditorOpener(nullptr);
  // Must be an ASSERT, since indexing an empty vector below would be undefined.
  ASSERT_EQ(edited.size(), 1u);
  EXPECT_EQ(edited[0], (std::pair<uint8_t, int32_t>{NTS, 1}));
}

TEST_F(WindowInput, ARealDoubleClickInTheTextIsFollowed) {
  const int32_t notes = AddListed(QStringLiteral("MHC"), mcNotes);
  BibleCtl->SetModuleDefault(NTS, notes);
  BibleCtl->EndAccess();
  TMdiChild* p = Passage(kGenesis1v1);
  std::vector<int32_t> edited;
  SetEditorOpener([&edited](uint8_t, int32_t, int32_t noteNmbr, const QString&, const QString&, int32_t,
                            int32_t, int32_t) -> QWidget* {
    edited.push_back(noteNmbr);
    return nullptr;
  });
  // The first verse's number, where the control shows it.
  const QPoint at = p->MWPBox->SelStartToPoint(p->MWPBox->FindText(QStringLiteral("1"), 0)) + QPoint(2, 4);
  // Qt reports the second press of a double click as MouseButtonDblClick, so the sequence has one
  // plain press and two releases.
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                            QEvent::MouseButtonRelease}) {
    // On a release the button is named as the cause but no longer counted among those held down.
    QMouseEvent event(type, at, p->MWPBox->viewport()->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(p->MWPBox->viewport(), &event);
  }
  SetEditorOpener(nullptr);
  EXPECT_EQ(edited, (std::vector<int32_t>{1})) << "the verse's note, in the editor while it has none";
}

TEST(TextWindowKeys, PlainAndCtrlArrowsChangePlaces) {
  constexpr uint16_t kEnter = 13, kLeft = 37, kUp = 38, kDown = 40, kPageDown = 34;
  struct Case {
    uint8_t kind;
    uint16_t key;
    TShiftState shift;
    TShiftState mapped;
  };
  // Each row gives the shift state before and after. For ctVSN, Down with 0 becomes ssCtrl and Up
  // with ssCtrl becomes 0, while a state that includes ssShift stays as it was.
  const Case cases[] = {
      {ctVSN, kDown, 0, ssCtrl},
      {ctVSN, kUp, ssCtrl, 0},
      {ctSCH, kLeft, 0, ssCtrl},
      {ctXRF, kDown, ssShift, ssShift},
      {ctVSN, kDown, ssCtrl | ssShift, ssCtrl | ssShift},
      {ctNTS, kLeft, 0, ssCtrl},
      {ctNTS, kDown, 0, 0},  // notes windows: Left and Right only
      {ctIMG, kLeft, 0, 0},
      {ctVSN, kPageDown, 0, 0},
      {ctVSN, kEnter, 0, 0},
  };
  for (const Case& c : cases) {
    // A working copy, because KeyMoveCodes rewrites its argument.
    TShiftState shift = c.shift;
    // The return value is the state as it came in; only the argument carries the mapped one.
    EXPECT_EQ(KeyMoveCodes(c.kind, c.key, shift), c.shift);
    EXPECT_EQ(shift, c.mapped) << int(c.kind) << " " << c.key << " " << int(c.shift);
  }
  // With JAWS reading the screen only Enter swaps.
  SetScreenReader(true);
  SetScreenReadersDetected(true, false, false);
  TShiftState shift = 0;
  (void)KeyMoveCodes(ctVSN, kDown, shift);
  // Without the screen reader the same call gave ssCtrl. Still 0, the variable can serve for the
  // Enter call too.
  EXPECT_EQ(shift, 0);
  (void)KeyMoveCodes(ctVSN, kEnter, shift);
  EXPECT_EQ(shift, ssCtrl);
  // Resets the global flags so that later tests in this process see the ordinary key mapping.
  SetScreenReadersDetected(false, false, false);
  SetScreenReader(false);
}

}  // namespace
