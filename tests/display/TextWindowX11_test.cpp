// Text windows on a real X server with a window manager, driven by real
// pointer and key events: the pop-up menu opens on a right click, Shift+F10
// and the menu key, and Back returns a passage window to the verse it left.
#include <gtest/gtest.h>
#include <QMenu>
#include <QToolButton>
#include <QWindow>

#include "display/Tiling.h"
#include "tests/display/CommandsFixture.h"
#include "tests/support/X11Session.h"

namespace {

constexpr int32_t kExodus1v1 = 1534;
constexpr int32_t kJohn3v16 = 26137;

class TextWindowX11 : public KjvCommands {
 protected:
  // A window on the screen, exposed, active, its text taking the keys.
  static void Ready(TMdiChild& window) {
    window.raise();
    window.activateWindow();
    ASSERT_TRUE(
        X11::WaitFor([&] { return window.windowHandle() != nullptr && window.windowHandle()->isExposed(); }));
    // A click before the window manager has framed a new window does not
    // activate it: wait for the frame first.
    ASSERT_FALSE(X11::FramedGeometry(&window).isEmpty());
    // On the first line shown: the current entry stays the first one.
    ASSERT_TRUE(X11::Click(window.MWPBox->viewport(), QPoint(120, 8)));
    ASSERT_TRUE(X11::WaitFor([&] { return window.isActiveWindow() && window.MWPBox->hasFocus(); }));
  }
  // John 3:16 in a passage window, and a cross-reference window of Exodus
  // 1:1 and John 3:16 below it, ready for the keys.
  void PassageAndCrossReferences(TMdiChild*& passage, TMdiChild*& xrefs) {
    passage = Passage(kJohn3v16);
    xrefs = Open(ctXRF, 1, {2, kExodus1v1, kJohn3v16});
    ASSERT_NE(passage, nullptr);
    ASSERT_NE(xrefs, nullptr);
    ShowWindow(*xrefs);
    xrefs->move(passage->x() + 60, passage->y() + 420);
    Ready(*xrefs);
  }
  static bool MenuOpens(TMdiChild& window) {
    return X11::WaitFor([&] { return window.Popup->isVisible(); }, 5000);
  }
  static bool MenuCloses(TMdiChild& window) {
    return X11::Key(QStringLiteral("Escape")) &&
           X11::WaitFor([&] { return !window.Popup->isVisible(); }, 5000);
  }
};

TEST_F(TextWindowX11, TheMenuOpensOnARightClickShiftF10AndTheMenuKey) {
  QEL_REQUIRE_X11();
  TMdiChild* p = Passage(kJohn3v16);
  ASSERT_NE(p, nullptr);
  Ready(*p);

  ASSERT_TRUE(X11::Click(p->MWPBox->viewport(), QPoint(150, 100), 3));
  EXPECT_TRUE(MenuOpens(*p)) << "right click";
  EXPECT_TRUE(p->PopMenuItems[PopMenuNext]->isVisible());
  EXPECT_TRUE(MenuCloses(*p));
  EXPECT_FALSE(p->Closed) << "Esc closed the menu, not the window";

  ASSERT_TRUE(X11::WaitFor([&] { return p->MWPBox->hasFocus(); }));
  ASSERT_TRUE(X11::Key(QStringLiteral("shift+F10")));
  EXPECT_TRUE(MenuOpens(*p)) << "Shift+F10";
  EXPECT_TRUE(MenuCloses(*p));

  ASSERT_TRUE(X11::WaitFor([&] { return p->MWPBox->hasFocus(); }));
  ASSERT_TRUE(X11::Key(QStringLiteral("Menu")));
  EXPECT_TRUE(MenuOpens(*p)) << "the menu key";
  EXPECT_TRUE(MenuCloses(*p));
}

TEST_F(TextWindowX11, BackReturnsToTheVerseLeft) {
  QEL_REQUIRE_X11();
  TMdiChild* passage = nullptr;
  TMdiChild* xrefs = nullptr;
  ASSERT_NO_FATAL_FAILURE(PassageAndCrossReferences(passage, xrefs));

  // Context on the first cross reference shows it in the passage window.
  ASSERT_TRUE(X11::Click(xrefs->MWPBox->viewport(), QPoint(150, 8), 3));
  ASSERT_TRUE(MenuOpens(*xrefs));
  QAction* context = xrefs->PopMenuItems[PopMenuContext];
  ASSERT_TRUE(context->isVisible());
  ASSERT_EQ(xrefs->CurrentVerse(), kExodus1v1);
  ASSERT_TRUE(X11::Click(xrefs->Popup, xrefs->Popup->actionGeometry(context).center()));
  ASSERT_TRUE(X11::WaitFor([&] { return passage->NoteNmbr == kExodus1v1; }, 10000));
  EXPECT_EQ(passage->NoteStack.size(), 1u);

  // The history button goes back.
  ASSERT_TRUE(X11::WaitFor([&] { return passage->ToolBarButtons[TBHistory]->isEnabled(); }));
  QToolButton* back = passage->ToolBarButtons[TBHistory];
  ASSERT_TRUE(X11::Click(back, back->rect().center()));
  ASSERT_TRUE(X11::WaitFor([&] { return passage->NoteNmbr == kJohn3v16; }, 10000));
  EXPECT_EQ(passage->MWPBox->GetScrollBarPosition(), kJohn3v16) << "the verse it left is at the top again";

  // And Esc does the same.
  Ready(*xrefs);
  ASSERT_TRUE(X11::Click(xrefs->MWPBox->viewport(), QPoint(150, 8), 3));
  ASSERT_TRUE(MenuOpens(*xrefs));
  ASSERT_TRUE(X11::Click(xrefs->Popup, xrefs->Popup->actionGeometry(context).center()));
  ASSERT_TRUE(X11::WaitFor([&] { return passage->NoteNmbr == kExodus1v1; }, 10000));
  Ready(*passage);
  ASSERT_TRUE(X11::Key(QStringLiteral("Escape")));
  ASSERT_TRUE(X11::WaitFor([&] { return passage->NoteNmbr == kJohn3v16; }, 10000));
  EXPECT_FALSE(passage->Closed);
}

// Tiling lays a window out again while another one is active, and its
// control places its caret anew: the reader still sees one caret, in the
// window that takes the keys.
TEST_F(TextWindowX11, OnlyTheActiveWindowShowsItsCaret) {
  QEL_REQUIRE_X11();
  TMdiChild* passage = nullptr;
  TMdiChild* xrefs = nullptr;
  ASSERT_NO_FATAL_FAILURE(PassageAndCrossReferences(passage, xrefs));
  ASSERT_TRUE(X11::WaitFor([&] { return !passage->MWPBox->IsCaretShown(); }));

  passage->resize(passage->width() - 40, passage->height());
  TRichBox& behind = *passage->MWPBox;
  ASSERT_TRUE(X11::WaitFor([&] { return behind.IsCaretShown(); }));
  // The picture of the control inverts its caret; the screen does not.
  const auto bar = [](TRichBox& box) {
    return QRect(box.Caret().x, box.Caret().y, box.CaretWidth(), box.CaretHeight(box.Caret()));
  };
  const auto onScreen = [](TRichBox& box, const QRect& rect) {
    return box.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(rect);
  };
  const auto withCaret = [](TRichBox& box, const QRect& rect) {
    return box.RenderToImage().convertToFormat(QImage::Format_RGB32).copy(rect);
  };
  EXPECT_NE(onScreen(behind, bar(behind)), withCaret(behind, bar(behind)))
      << "a caret stands in the window that is not active";
  TRichBox& reading = *xrefs->MWPBox;
  ASSERT_TRUE(reading.IsCaretShown());
  EXPECT_EQ(onScreen(reading, bar(reading)), withCaret(reading, bar(reading)))
      << "the active window shows no caret";
}

// The custom cascade on a real display, where a window's frame gives the
// step: twelve passage windows opened after one in the lower right quarter
// of the area each go a caption below and right of the one before until
// the area's edge would cut them below a usable size, and then start again
// at its top left.
TEST_F(TextWindowX11, NewWindowsOfTheCustomCascadeStartAgainAtTheTopLeftRatherThanShrink) {
  QEL_REQUIRE_X11();
  const QRect area(20, 60, 1000, 700);
  main.FChildArea = area;
  main.FTilingMode = 7;
  const QRect quarter(area.center(), area.size() / 2);
  auto open = [&]() -> TMdiChild* {
    TMdiChild* window = MdiMake(nullptr, ctVSN, wsNormal, QRect(), VSN, 0);
    if (window == nullptr || !Fill(window, kJohn3v16)) return nullptr;
    window->show();
    const bool framed = X11::WaitFor([&] { return ChildCaptionStep(window) > 4; });
    return framed ? window : nullptr;
  };
  TMdiChild* first = open();
  ASSERT_NE(first, nullptr) << "the window manager never framed the window";
  ASSERT_TRUE(ChildSetBounds(first, quarter));
  ASSERT_TRUE(X11::WaitFor([&] { return ChildBounds(first) == quarter; }));
  for (int i = 1; i < 12; ++i) {
    TMdiChild* window = open();
    ASSERT_NE(window, nullptr) << i;
    const QRect bounds = ChildBounds(window);
    EXPECT_TRUE(area.contains(bounds)) << i;
    EXPECT_GE(bounds.width(), kMinTileWidth) << i;
    EXPECT_GE(bounds.height(), kMinTileHeight) << i;
  }
}

}  // namespace
