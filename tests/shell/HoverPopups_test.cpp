// The whole workstation, offscreen: with View > Strong's numbers on, resting
// the mouse on a Strong's number of the King James Version opens a pop-up
// with its entry of the compiled lexicon; a dialog that opens closes it, and
// so does the mouse on the main window.

#include <QAction>
#include <QMouseEvent>
#include <functional>

#include "core/VBForms.h"
#include "display/Float.h"
#include "display/RichBox.h"
#include "shell/MainMenu.h"
#include "tests/shell/WholeStartFixture.h"

namespace {

class HoverPopups : public WholeStartFixture {
 protected:
  static bool WaitFor(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && !clock.hasExpired(5000)) QApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
  }
};

TEST_F(HoverPopups, AStrongsNumberOfThePassageShowsItsLexiconEntry) {
  InstallFloatingWindows();  // as the program's body does
  TMdiForm* main = Start();
  ASSERT_NE(main, nullptr);
  main->MainMenu()->Item(QStringLiteral("OptionsStrongs"))->trigger();
  QApplication::processEvents();
  ASSERT_TRUE(DisplayFlags & dfStrongs);
  const QList<TMdiChild*> windows = ShownTextWindows();
  ASSERT_FALSE(windows.isEmpty());
  TRichBox* text = windows.first()->MWPBox;
  const int position = text->FindText(QStringLiteral("0430"), 0);
  ASSERT_GE(position, 0) << "no Strong's number shows";
  const TCaretPosition caret = text->SelStartToCaret(position + 1);
  const QPoint at(caret.x, caret.y + 4);
  QMouseEvent move(QEvent::MouseMove, at, text->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(text->viewport(), &move);
  ASSERT_TRUE(WaitFor([] { return FloatingWindowCount() == 1; })) << "no pop-up";
  TFloatingWindow* popup = FloatingWindowAt(0);
  const QString shown = popup->MWPBox->GetPlainTextForClipBoard();
  EXPECT_TRUE(shown.contains(QStringLiteral("\u2019\u0115l\u00f4h\u00eeym"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("supreme God"))) << shown.toStdString();
  EXPECT_TRUE(popup->MWPBox->RenderToImage().save(TestSupport::OutputDir(QStringLiteral("shell")) +
                                                  QStringLiteral("/HoverStrongs.png")));

  // A dialog that opens hides the pop-ups.
  (void)ShowForm(nullptr);
  EXPECT_EQ(FloatingWindowCount(), 0);

  // So does the mouse coming onto the main window's own area.
  const QPoint next = at + QPoint(1, 0);
  QMouseEvent again(QEvent::MouseMove, next, text->viewport()->mapToGlobal(next), Qt::NoButton, Qt::NoButton,
                    Qt::NoModifier);
  QApplication::sendEvent(text->viewport(), &again);
  ASSERT_TRUE(WaitFor([] { return FloatingWindowCount() == 1; }));
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(main, &enter);
  EXPECT_EQ(FloatingWindowCount(), 0);
  Stop();
}

}  // namespace
