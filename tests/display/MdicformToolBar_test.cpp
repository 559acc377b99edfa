// The strip above a text window's text: the tool bar, whose buttons follow
// the menu's items, and the tabs of the versions to switch to.
#include <gtest/gtest.h>
#include <QImage>
#include <QTabBar>
#include <QToolButton>

#include "core/ShellServices.h"
#include "tests/display/CommandsFixture.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr int32_t kJohn3v16 = 26137;

using WindowToolBar = KjvCommands;

// The names of the buttons shown, left to right.
QStringList ShownButtons(const TMdiChild& window) {
  std::vector<QToolButton*> shown;
  for (QToolButton* b : window.ToolBarButtons)
    if (!b->isHidden()) shown.push_back(b);
  std::sort(shown.begin(), shown.end(), [](QToolButton* a, QToolButton* b) { return a->x() < b->x(); });
  QStringList names;
  for (QToolButton* b : shown) names << b->objectName();
  return names;
}

QStringList Tabs(const QTabBar& tabs) {
  QStringList names;
  for (int i = 0; i < tabs.count(); ++i) names << tabs.tabText(i);
  return names;
}

TEST_F(WindowToolBar, APassageWindowShowsItsButtonsAndVersionTabsAboveTheText) {
  AddSecondVersion();
  AddListed(QStringLiteral("Notes"), mcNotes);  // the reader's own notes, which Edit Note opens
  main.FWindowTabModules = {QStringLiteral("KJV"), QStringLiteral("KJ2")};
  TMdiChild* p = Passage(kJohn3v16);
  EXPECT_EQ(ShownButtons(*p),
            (QStringList{"TBHistory", "TBStrongs", "TBFootnotes", "TBParagraphMode", "TBXrefs", "TBAnnotate",
                         "TBBookmark", "TBCopy", "TBPrint", "TBEdit", "TBPrevious", "TBNext"}));
  // Side by side from the left edge, the history button first; the lock
  // and text-size buttons at the right end.
  int x = 0;
  for (QToolButton* b : p->ToolBarButtons) {
    if (b->isHidden()) continue;
    EXPECT_EQ(b->x(), x) << b->objectName().toStdString();
    x += b->width();
  }
  EXPECT_EQ(p->CmdFontMinus->geometry().right(), p->ToolBar->width() - 1);
  EXPECT_EQ(p->CmdFontPlus->geometry().right() + 1, p->CmdFontMinus->x());
  EXPECT_EQ(p->CmdLockWindow->geometry().right() + 1, p->CmdFontPlus->x());
  // Waiting commands: their buttons are there, disabled, and say why.
  EXPECT_FALSE(p->ToolBarButtons[TBPrint]->isEnabled());
  EXPECT_TRUE(p->ToolBarButtons[TBPrint]->toolTip().contains(QStringLiteral("Not available")));
  EXPECT_TRUE(p->ToolBarButtons[TBNext]->toolTip().startsWith(QStringLiteral("(Ctrl+Right) ")));
  // A command that is there says only its hint, not its menu caption again.
  for (const int button : {TBStrongs, TBNext}) {
    const QToolButton* b = p->ToolBarButtons[static_cast<size_t>(button)];
    EXPECT_EQ(b->toolTip().toStdString(), b->property("hint").toString().toStdString());
  }

  EXPECT_EQ(Tabs(*p->TabControl), (QStringList{"KJ2", "KJV"}));
  EXPECT_EQ(p->TabControl->currentIndex(), 1);
  EXPECT_FALSE(p->TabControlPanel->isHidden());
  EXPECT_GE(p->ToolBar->y(), p->TabControlPanel->geometry().bottom());
  EXPECT_GE(p->MWPBox->y(), p->ToolBar->geometry().bottom());

  const QImage picture = p->grab().toImage();
  EXPECT_TRUE(picture.save(TestSupport::OutputDir(QStringLiteral("display")) +
                           QStringLiteral("/PassageToolBarAndTabs.png")));
}

TEST_F(WindowToolBar, AButtonGoesWithItsItemAndTheOthersCloseUp) {
  TMdiChild* p = Passage(1);
  ASSERT_FALSE(p->ToolBarButtons[TBFootnotes]->isHidden());
  p->PopMenuItems[PopMenuFootnotes]->setVisible(false);
  p->SetupWindowToolbarResize();
  EXPECT_TRUE(p->ToolBarButtons[TBFootnotes]->isHidden());
  EXPECT_EQ(p->ToolBarButtons[TBParagraphMode]->x(), p->ToolBarButtons[TBStrongs]->geometry().right() + 1);
  // The history button stays, whatever the menu shows.
  for (QAction* item : p->PopMenuItems) item->setVisible(false);
  p->SetupWindowToolbarResize();
  EXPECT_EQ(ShownButtons(*p), QStringList{"TBHistory"});
}

TEST_F(WindowToolBar, ANarrowWindowLeavesOutTheButtonsThatWouldRunUnderTheLock) {
  TMdiChild* p = Passage(kJohn3v16);
  const QStringList all = ShownButtons(*p);
  ASSERT_GT(all.size(), 8);
  p->ToolBar->resize(160, p->ToolBar->height());  // room for some eight buttons
  p->SetupWindowToolbarResize();
  const QStringList narrow = ShownButtons(*p);
  EXPECT_LT(narrow.size(), all.size());
  EXPECT_EQ(narrow, all.mid(0, narrow.size())) << "the row keeps its order from the left";
  for (QToolButton* b : p->ToolBarButtons) {
    if (b->isHidden()) continue;
    EXPECT_LT(b->geometry().right(), p->CmdLockWindow->x()) << b->objectName().toStdString();
  }
  // Widened again, the window shows them all.
  p->ToolBar->resize(800, p->ToolBar->height());
  p->SetupWindowToolbarResize();
  EXPECT_EQ(ShownButtons(*p), all);
}

TEST_F(WindowToolBar, TabsShowOnlyWhereTheOptionsAndTheWindowKeepThem) {
  AddSecondVersion();
  // The window's own version has a tab even when the list leaves it out.
  main.FWindowTabModules = {QStringLiteral("KJ2")};
  TMdiChild* p = Passage(1);
  EXPECT_EQ(Tabs(*p->TabControl), (QStringList{"KJ2", "KJV"}));
  EXPECT_EQ(p->OwnTabIndex, 1);

  // With Show Window Tabs off no tab row takes space.
  main.FShowTabs = false;
  p->ShowTabs();
  EXPECT_TRUE(p->TabControlPanel->isHidden());
  EXPECT_EQ(p->MWPBox->y(), p->ToolBar->height());
  main.FShowTabs = true;
  // Without the tool bar the text starts under the tabs.
  main.FShowWindowToolBar = false;
  p->ShowTabs();
  EXPECT_TRUE(p->ToolBar->isHidden());
  EXPECT_EQ(p->MWPBox->y(), p->TabControlPanel->height());
  main.FShowWindowToolBar = true;
}

TEST_F(WindowToolBar, InScreenReaderModeTabWalksThroughTheTabsAndLeavesTheLastForTheFirst) {
  AddSecondVersion();
  main.FWindowTabModules = {QStringLiteral("KJV"), QStringLiteral("KJ2")};
  TMdiChild* p = Passage(1);
  SetScreenReader(true);
  ASSERT_EQ(p->TabControl->currentIndex(), 1);
  EXPECT_FALSE(p->TabControlExit()) << "from the last tab to the first";
  EXPECT_EQ(p->TabControl->currentIndex(), 0);
  EXPECT_EQ(p->VersionId, 1) << "the chosen tab's version shows";
  EXPECT_TRUE(p->TabControlExit());
  EXPECT_EQ(p->TabControl->currentIndex(), 1);
  SetScreenReader(false);
  EXPECT_FALSE(p->TabControlExit()) << "only for screen readers";
}

}  // namespace
