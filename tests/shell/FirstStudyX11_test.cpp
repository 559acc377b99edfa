// A new reader's first session, on a real X server with a window manager:
// the workstation starts for the first time in this process (the passage
// window right below the tool bar), and with real key and mouse events only
// the reader goes to John 3:16 (typing the reference into the passage
// window) and searches "faith" (the tool bar's key), then sees the verse and
// the 231 verses listed in a new window that takes the keys.
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QWindow>

#include "core/KeyRtns.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/RichBox.h"
#include "modules/BibleCtl.h"
#include "shell/MdiForm.h"
#include "shell/Qel.h"
#include "study/ShowPass.h"
#include "study/Srch.h"
#include "tests/shell/WholeStartFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/X11Session.h"

namespace {

constexpr int32_t kJohn3v16 = 26137;

class FirstStudy : public WholeStartFixture {
 protected:
  // The passage window the first start opened, on the screen and taking keys.
  static TMdiChild* ReadyPassageWindow() {
    TMdiChild* passage = nullptr;
    EXPECT_TRUE(X11::WaitFor([&] {
      int32_t cursor = 0;
      TMdiChild* window = nullptr;
      while (GetChild(cursor, window)) {
        if (window->FormId == ctVSN && window->isVisible()) passage = window;
      }
      return passage != nullptr && passage->windowHandle() != nullptr && passage->windowHandle()->isExposed();
    }));
    return passage;
  }
};

TEST_F(FirstStudy, ANewReaderGoesToJohn3v16AndSearchesFaith) {
  QEL_REQUIRE_X11();
  InstallStudyCommands();
  TMdiForm* main = Start();
  ASSERT_NE(main, nullptr) << "the main window never became ready";

  const size_t startBoxes = boxes_.shown.size();  // the start's own reports (missing fonts)
  TMdiChild* passage = ReadyPassageWindow();
  ASSERT_NE(passage, nullptr);
  // The default desktop's passage window opens at the top of the area
  // below the tool bar, its frame included.
  const QRect framed = X11::FramedGeometry(passage);
  ASSERT_FALSE(framed.isNull());
  EXPECT_NEAR(framed.top(), main->ChildArea().top(), 4) << "frame at " << framed.top();
  ASSERT_TRUE(X11::Click(passage->MWPBox->viewport(), QPoint(120, 8)));
  ASSERT_TRUE(X11::WaitFor([&] { return passage->MWPBox->hasFocus(); }));

  // The reference typed into the passage window goes on in Go to Passage;
  // the dialog runs its own loop, in which the rest is typed.
  QString reference;
  TestSupport::WhenModal([&](QWidget* modal) {
    auto* goTo = dynamic_cast<TShowPass*>(modal);
    if (goTo == nullptr || !X11::WaitFor([&] { return goTo->isActiveWindow(); })) return;
    (void)X11::TypeText(QStringLiteral("ohn 3:16"));
    (void)X11::WaitFor([&] { return goTo->DLText()->currentText() == QLatin1String("John 3:16"); });
    reference = goTo->DLText()->currentText();
    (void)X11::Key(QStringLiteral("Return"));
  });
  ASSERT_TRUE(X11::TypeText(QStringLiteral("J")));
  ASSERT_TRUE(X11::WaitFor([&] { return QApplication::activeModalWidget() == nullptr; }));
  EXPECT_EQ(reference, QStringLiteral("John 3:16"));
  ASSERT_TRUE(X11::WaitFor([&] { return passage->NoteNmbr == kJohn3v16; }, 10000)) << passage->NoteNmbr;
  EXPECT_EQ(passage->CurrentVerse(), kJohn3v16);
  EXPECT_TRUE(
      passage->MwpCntrl.Lines.join(QLatin1Char(' ')).contains(QStringLiteral("For God so loved the world")));

  // The search: the tool bar's search key, the word, Enter.
  QString query;
  TestSupport::WhenModal([&](QWidget* modal) {
    auto* search = dynamic_cast<TSearchDialog*>(modal);
    if (search == nullptr || !X11::WaitFor([&] { return search->isActiveWindow(); })) return;
    (void)X11::TypeText(QStringLiteral("faith"));
    (void)X11::WaitFor([&] { return search->DLText()->currentText() == QLatin1String("faith"); });
    query = search->DLText()->currentText();
    (void)X11::Key(QStringLiteral("Return"));
  });
  ASSERT_TRUE(X11::Key(QStringLiteral("F7")));
  ASSERT_TRUE(X11::WaitFor([&] { return QApplication::activeModalWidget() == nullptr; }));
  EXPECT_EQ(query, QStringLiteral("faith"));
  TMdiChild* results = nullptr;
  ASSERT_TRUE(X11::WaitFor([&] {
    int32_t cursor = 0;
    TMdiChild* window = nullptr;
    while (GetChild(cursor, window)) {
      if (window->FormId == ctSCH) results = window;
    }
    return results != nullptr && results->isVisible();
  }));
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
  // (The first start's cross-reference window may say that no
  // cross-reference module is installed; the reader's way said nothing.)
  for (size_t i = startBoxes; i < boxes_.shown.size(); ++i) {
    EXPECT_TRUE(boxes_.shown[i].text.contains(QStringLiteral("cross-reference")))
        << boxes_.shown[i].text.toStdString();
  }

  Stop(main);
}

}  // namespace
