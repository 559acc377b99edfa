// A history in a drop-down list: the newest entry proposed, the box's own
// text kept, and no entry twice whatever its case.
#include "core/KeyRtnsGui.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "core/KeyRtns.h"

namespace {

class KeyComboBox : public ::testing::Test {
 protected:
  void SetUp() override {
    InitialKeyRtns();
    for (const char* text : {"Gen 1:1", "Joh 3:16", "Rom 8:28"}) KeyPush(QString::fromLatin1(text), ktVSN);
    box.setEditable(true);
  }
  void TearDown() override { KeyEnd(); }
  QComboBox box;
};

TEST_F(KeyComboBox, AnEmptyBoxShowsTheNewestEntrySelected) {
  (void)KeyPop(ktVSN);  // a cursor left anywhere starts again at the newest
  KeyLoadComboBox(&box, ktVSN, true);
  ASSERT_EQ(box.count(), 3);
  EXPECT_EQ(box.itemText(0), QStringLiteral("Rom 8:28"));
  EXPECT_EQ(box.itemText(2), QStringLiteral("Gen 1:1"));
  EXPECT_EQ(box.currentText(), QStringLiteral("Rom 8:28"));
  EXPECT_EQ(box.lineEdit()->selectedText(), QStringLiteral("Rom 8:28"));
  EXPECT_EQ(KeyPop(ktVSN), QStringLiteral("Rom 8:28"));
}

TEST_F(KeyComboBox, ABoxKeepsItsTextAndItsItemsAreNotRepeated) {
  box.addItem(QStringLiteral("JOH 3:16"));
  box.setEditText(QStringLiteral("Ps 23"));
  KeyLoadComboBox(&box, ktVSN, false);
  EXPECT_EQ(box.currentText(), QStringLiteral("Ps 23"));
  QStringList items;
  for (int i = 0; i < box.count(); ++i) items << box.itemText(i);
  EXPECT_EQ(items,
            (QStringList{QStringLiteral("JOH 3:16"), QStringLiteral("Rom 8:28"), QStringLiteral("Gen 1:1")}));
}

// What the reader types is what the box holds: "Ge" is not completed into
// the earlier "Gen 1:1", which Enter would then take.
TEST_F(KeyComboBox, TypedTextIsNotCompletedFromTheHistory) {
  KeyLoadComboBox(&box, ktVSN, true);
  box.show();  // a box out of sight completes nothing
  box.lineEdit()->setFocus();
  QCoreApplication::processEvents();
  box.clearEditText();
  for (const QChar c : QStringLiteral("Ge")) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(box.lineEdit(), &press);
  }
  EXPECT_EQ(box.currentText(), QStringLiteral("Ge"));
}

}  // namespace
