/*
 * Drives the modal selection dialog through DoCheckList, from a check list box to the checks it
 * holds afterwards. DoCheckList does not return until the dialog closes, so each test first hands
 * WhenModal a callback that operates the open dialog and ends by closing it. The return value and
 * the box's check states then show whether the choice was applied. Message boxes go to a recorder,
 * so none can block a run.
 */
#include "core/MultiSel.h"

#include <gtest/gtest.h>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include "core/Msgs.h"
#include "core/VCL_FM.h"
#include "platform/Boxes.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestSupport.h"

namespace {

using TestSupport::PressKey;
using TestSupport::WhenModal;

// A click of the left button on a list's item: a press and a release, or
// with `twice` the second press and release of a double click.
void ClickItem(QListWidget* list, int row, bool twice = false) {
  // visualItemRect answers in viewport coordinates, which is why the events go to the viewport and
  // not to the list itself.
  const QPoint at = list->visualItemRect(list->item(row)).center();
  const QPointF global = list->viewport()->mapToGlobal(QPointF(at));
  const auto send = [&](QEvent::Type type) {
    // Qt reports the buttons still held after the event, so a release names the left button as its
    // cause but has no button down.
    QMouseEvent event(type, QPointF(at), global, Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &event);
  };
  // In Qt a double click replaces the second press, so a full one takes two calls: the first
  // without `twice`, the second with it.
  send(twice ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress);
  send(QEvent::MouseButtonRelease);
}

class MultiSelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The loaded messages are global state, which TearDown resets with InitialMsgs.
    ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
    for (const char* text : {"ESV", "KJV", "WEB", "ASV"}) {
      auto* item = new QListWidgetItem(QString::fromLatin1(text), &checkList);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(Qt::Unchecked);
    }
    // With only KJV checked, the dialog opens with ESV, WEB, ASV to choose from and KJV chosen.
    // The expectations of all the tests start from this.
    checkList.item(1)->setCheckState(Qt::Checked);
  }
  void TearDown() override { InitialMsgs(); }

  std::vector<bool> Checks() const {
    std::vector<bool> checks;
    for (int i = 0; i < checkList.count(); ++i)
      checks.push_back(checkList.item(i)->checkState() == Qt::Checked);
    return checks;
  }

  TCheckListBox checkList;
  Platform::RecordingBoxes boxes;
  // Takes the address of boxes and so must be declared after it: members are destroyed in reverse
  // order, and the recorder outlives the scope.
  Platform::ScopedBoxSeam boxScope{&boxes};
};

TEST_F(MultiSelTest, SpaceMovesItemsUpAndDownOnlyMoveTheHighlightAndEnterAppliesThem) {
  QStringList chosen;
  WhenModal([&](QWidget* modal) {
    // The cast is unchecked and relies on the modal widget being the dialog DoCheckList opens.
    auto* dialog = static_cast<TMultiSelect*>(modal);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Modules to Search"));
    EXPECT_EQ(dialog->HelpTopic(), 131);
    QListWidget* from = dialog->SelectFrom();
    from->setFocus();
    PressKey(from, Qt::Key_Down);
    PressKey(from, Qt::Key_Down);
    PressKey(from, Qt::Key_Down);  // stops at ASV, the last
    EXPECT_EQ(from->count(), 3) << "the arrows move no item";
    PressKey(from, Qt::Key_Space);
    EXPECT_TRUE(modal->grab().save(TestSupport::OutputDir(QStringLiteral("core")) +
                                   QStringLiteral("/MultiSelect.png")));
    // The texts are copied while the dialog is open, because the list widgets belong to it.
    for (int i = 0; i < dialog->Selected()->count(); ++i) chosen.append(dialog->Selected()->item(i)->text());
    PressKey(modal, Qt::Key_Return);
  });
  EXPECT_TRUE(DoCheckList(&checkList, 256, true, nullptr));
  EXPECT_EQ(chosen, (QStringList{"ASV", "KJV"}));
  // The dialog shows ASV above KJV, but the checks follow the box's own order: KJV is row 1 and
  // ASV row 3.
  EXPECT_EQ(Checks(), (std::vector<bool>{false, true, false, true}));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MultiSelTest, ExitLeavesTheChecksAndAClickInSingleModeReplacesTheChoice) {
  WhenModal([&](QWidget* modal) {
    auto* dialog = static_cast<TMultiSelect*>(modal);
    dialog->Selected()->setFocus();
    PressKey(dialog->Selected(), Qt::Key_Space);  // returns KJV
    EXPECT_EQ(dialog->Selected()->count(), 0);
    PressKey(modal, Qt::Key_Escape);
  });
  EXPECT_FALSE(DoCheckList(&checkList, 261, true, nullptr));
  // KJV was moved back inside the dialog, yet its check is still set: the box changes only when
  // the dialog is accepted.
  EXPECT_EQ(Checks(), (std::vector<bool>{false, true, false, false}));

  WhenModal([&](QWidget* modal) {
    auto* dialog = static_cast<TMultiSelect*>(modal);
    // Emitting the signal directly tests the reaction to a click without needing a mouse position.
    Q_EMIT dialog->SelectFrom()->itemClicked(dialog->SelectFrom()->item(0));  // ESV
    EXPECT_EQ(dialog->Selected()->count(), 1);
    // ESV, WEB, ASV loses ESV and gets the replaced KJV at its end, giving WEB, ASV, KJV.
    EXPECT_EQ(dialog->SelectFrom()->item(dialog->SelectFrom()->count() - 1)->text(), QStringLiteral("KJV"));
    dialog->CmdOK()->click();
  });
  EXPECT_TRUE(DoCheckList(&checkList, 256, false, nullptr));
  EXPECT_EQ(Checks(), (std::vector<bool>{true, false, false, false}));
}

TEST_F(MultiSelTest, AnUnknownMessageIsReportedAndTheDialogStillWorks) {
  WhenModal([&](QWidget* modal) {
    EXPECT_EQ(static_cast<TMultiSelect*>(modal)->HelpTopic(), 130);
    PressKey(modal, Qt::Key_Return);
  });
  // Message 243 leads to one error box, after which the dialog opens with help topic 130.
  // Accepting it untouched leaves KJV as the only check.
  EXPECT_TRUE(DoCheckList(&checkList, 243, true, nullptr));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("MultiSelect:FormInit - Missing form: FormSearch")))
      << boxes.shown[0].text.toStdString();
  EXPECT_EQ(Checks(), (std::vector<bool>{false, true, false, false}));
}

// A reader who double-clicks an item chooses that one item: the second
// click lands on the item that moved up into its place and must not take
// that one along.
TEST_F(MultiSelTest, ADoubleClickChoosesTheOneItemClicked) {
  QStringList from;
  QStringList chosen;
  WhenModal([&](QWidget* modal) {
    auto* dialog = static_cast<TMultiSelect*>(modal);
    ClickItem(dialog->SelectFrom(), 0);  // ESV
    // After the first click row 0 holds WEB, and its rectangle is looked up anew. If this click
    // counted as another choice, WEB would land on top of ESV.
    ClickItem(dialog->SelectFrom(), 0, true);
    for (int i = 0; i < dialog->SelectFrom()->count(); ++i)
      from.append(dialog->SelectFrom()->item(i)->text());
    for (int i = 0; i < dialog->Selected()->count(); ++i) chosen.append(dialog->Selected()->item(i)->text());
    PressKey(modal, Qt::Key_Escape);
  });
  (void)DoCheckList(&checkList, 256, true, nullptr);
  EXPECT_EQ(chosen, (QStringList{"ESV", "KJV"}));
  EXPECT_EQ(from, (QStringList{"WEB", "ASV"}));
}

// The list's other keys (End, Home, a letter) move its highlight too; Space
// then moves the item the reader sees highlighted.
TEST_F(MultiSelTest, SpaceMovesTheItemHighlightedByAnyKey) {
  QStringList chosen;
  WhenModal([&](QWidget* modal) {
    auto* dialog = static_cast<TMultiSelect*>(modal);
    QListWidget* from = dialog->SelectFrom();  // ESV, WEB, ASV
    from->setFocus();
    PressKey(from, Qt::Key_End);
    ASSERT_EQ(from->currentItem()->text(), QStringLiteral("ASV"));
    PressKey(from, Qt::Key_Space);
    for (int i = 0; i < dialog->Selected()->count(); ++i) chosen.append(dialog->Selected()->item(i)->text());
    PressKey(modal, Qt::Key_Escape);
  });
  (void)DoCheckList(&checkList, 256, true, nullptr);
  EXPECT_EQ(chosen, (QStringList{"ASV", "KJV"}));
}

}  // namespace
