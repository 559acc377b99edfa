#include "core/MessageDialog.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>

#include "core/MdiLink.h"
#include "core/Msgs.h"
#include "core/VCL_FM.h"
#include "platform/Boxes.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestSupport.h"

namespace {

using TestSupport::PressKey;
using TestSupport::WhenModal;

int Ask(const QString& text, uint8_t type, uint16_t flags, std::function<void(QWidget*)> answer) {
  WhenModal(std::move(answer));
  return MessageDialogRtn(text, QStringLiteral("Caption"), 0, type, flags);
}

TEST(MessageDialog, KeysAnswerAndAClosedBoxNeverRepeatsAnEarlierAnswer) {
  const auto press = [](int key) { return [key](QWidget* box) { PressKey(box, key); }; };
  EXPECT_EQ(Ask(QStringLiteral("Save?"), mtConfirmation, 0, press(Qt::Key_Return)), kDialogAnswerYes);
  EXPECT_EQ(Ask(QStringLiteral("Save?"), mtConfirmation, 0, press(Qt::Key_Escape)), kDialogAnswerNo);
  // A one-button box: Esc presses its one button.
  EXPECT_EQ(Ask(QStringLiteral("Done."), mtInformation, 0, press(Qt::Key_Escape)), kDialogAnswerYes);
  // Yes, then a box closed by its title bar (or Alt+F4): No.
  EXPECT_EQ(Ask(QStringLiteral("Save?"), mtConfirmation, 0, press(Qt::Key_Return)), kDialogAnswerYes);
  EXPECT_EQ(Ask(QStringLiteral("Save?"), mtConfirmation, 0, [](QWidget* box) { box->close(); }),
            kDialogAnswerNo);
}

// A question put away by its title bar is told apart from No, so that a
// question about unsaved work can keep it; a caller asking only for Yes
// still takes it as No.
TEST(MessageDialog, AQuestionClosedWithoutAnAnswerIsToldApartFromNo) {
  bool answered = true;
  WhenModal([](QWidget* box) { box->close(); });
  EXPECT_EQ(MessageDialogRtn(QStringLiteral("Save?"), QString(), 0, mtConfirmation, 0, &answered),
            kDialogAnswerNo);
  EXPECT_FALSE(answered);
  WhenModal([](QWidget* box) { PressKey(box, Qt::Key_Escape); });
  EXPECT_EQ(MessageDialogRtn(QStringLiteral("Save?"), QString(), 0, mtConfirmation, 0, &answered),
            kDialogAnswerNo);
  EXPECT_TRUE(answered);

  TProgramBoxes boxes;
  Platform::BoxRequest question;
  question.text = QStringLiteral("Save?");
  question.icon = Platform::BoxIcon::Question;
  question.buttons = Platform::kBoxYesNo;
  WhenModal([](QWidget* box) { box->close(); });
  EXPECT_EQ(boxes.Show(question), Platform::kAnswerCancel);
  WhenModal([](QWidget* box) { PressKey(box, Qt::Key_Escape); });
  EXPECT_EQ(boxes.Show(question), Platform::kAnswerNo);
}

// A button's access letter answers pressed alone, unless a text field has
// the focus and takes it; a letter no button shows, or one held with Ctrl,
// answers nothing.
TEST(MessageDialog, AnAccessLetterAloneAnswers) {
  TMdiLink link;
  link.FButtonCaptions[bcOK] = QStringLiteral("OK");
  link.FButtonCaptions[bcNo] = QStringLiteral("&No");
  link.FButtonCaptions[bcCancel] = QStringLiteral("Cancel");
  link.FButtonCaptions[bcHelp] = QStringLiteral("&Help");
  InstallMdiLink(&link);
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    uint16_t flags;
    bool textField;
    bool answered;  // by a button; else the box is closed without one
  };
  const Case cases[] = {
      {Qt::Key_N, Qt::NoModifier, 0, false, true},
      {Qt::Key_X, Qt::NoModifier, 0, false, false},
      {Qt::Key_N, Qt::ControlModifier, 0, false, false},
      {Qt::Key_N, Qt::NoModifier, 0, true, false},
      // Cancel has no access letter: N is not it.
      {Qt::Key_N, Qt::NoModifier, kButtonsOkCancel, false, false},
  };
  for (const Case& c : cases) {
    bool answered = false;
    WhenModal([c](QWidget* box) {
      if (c.textField) {
        auto* field = new QLineEdit(box);
        field->show();
        field->setFocus();
      }
      PressKey(box, c.key, c.modifiers);
      if (box->isVisible()) box->close();
    });
    EXPECT_EQ(MessageDialogRtn(QStringLiteral("Save?"), QString(), 0, mtConfirmation, c.flags, &answered),
              kDialogAnswerNo);
    EXPECT_EQ(answered, c.answered) << "key " << c.key << ", text field " << c.textField;
  }

  InstallMdiLink(nullptr);
}

TEST(MessageDialog, ButtonsByTypeAndFlags) {
  TMessageDialog question;
  question.FormInit(QStringLiteral("Replace the file?"), QStringLiteral("Confirm"), 0, mtConfirmation,
                    kButtonsOkCancel);
  TMessageDialog design;  // where the three buttons stand before any layout
  EXPECT_FALSE(question.CmdHelp()->isVisibleTo(&question));
  EXPECT_EQ(question.CmdNo()->text(), QStringLiteral("Cancel"));
  EXPECT_EQ(question.CmdYes()->text(), QStringLiteral("OK"));
  EXPECT_EQ(question.CmdYes()->x(), design.CmdNo()->x());
  EXPECT_EQ(question.CmdNo()->x(), design.CmdHelp()->x());

  TMessageDialog withHelp;
  withHelp.FormInit(QStringLiteral("Use web help?"), QStringLiteral("Help"), 12, mtConfirmation, 0);
  EXPECT_TRUE(withHelp.CmdHelp()->isVisibleTo(&withHelp));
  EXPECT_EQ(withHelp.CmdNo()->text(), QStringLiteral("No"));

  TMessageDialog error;
  error.FormInit(QStringLiteral("Disk full."), QStringLiteral("Error"), 0, mtError, 0);
  EXPECT_FALSE(error.CmdNo()->isVisibleTo(&error));
  EXPECT_FALSE(error.CmdHelp()->isVisibleTo(&error));
  EXPECT_EQ(error.CmdYes()->x(), design.CmdHelp()->x());
  EXPECT_TRUE(
      error.grab().save(TestSupport::OutputDir(QStringLiteral("core")) + QStringLiteral("/ErrorBox.png")));
}

TEST(MessageDialog, LongTextsGrowTheBoxByLines) {
  EXPECT_EQ(TMessageDialog::LinesForWidth(0, 557), 2);
  EXPECT_EQ(TMessageDialog::LinesForWidth(300, 557), 2);
  EXPECT_EQ(TMessageDialog::LinesForWidth(557 * 5 / 2, 557), 5);

  TMessageDialog shortBox;
  shortBox.FormInit(QStringLiteral("One line."), QString(), 0, mtWarning, 0);
  EXPECT_EQ(shortBox.LineCount(), 2);
  const int designHeight = shortBox.height();

  TMessageDialog longBox;
  const QString text = QStringLiteral("Genesis to Revelation ").repeated(60);
  longBox.FormInit(text, QString(), 0, mtWarning, 0);
  ASSERT_GT(longBox.LineCount(), 2);
  EXPECT_EQ(longBox.height(), designHeight + (longBox.LineCount() - 2) * 20);
  EXPECT_TRUE(
      longBox.grab().save(TestSupport::OutputDir(QStringLiteral("core")) + QStringLiteral("/LongBox.png")));
}

// A report longer than the screen holds (a long list of files, say) opens
// whole on the work area, and its OK button can be brought into view and
// pressed: it is not left below the screen's edge.
TEST(MessageDialog, AReportLongerThanTheScreenKeepsItsButtonInReach) {
  const QString text = QStringLiteral("Genesis to Revelation ").repeated(60 * 30);
  bool inReach = false;
  bool onTheScreen = false;
  const int answer = Ask(text, mtWarning, 0, [&](QWidget* box) {
    auto* ok = box->findChild<QPushButton*>(QStringLiteral("CmdYes"));
    ASSERT_NE(ok, nullptr);
    if (auto* scroller = box->findChild<QScrollArea*>()) scroller->ensureWidgetVisible(ok);
    QCoreApplication::processEvents();
    inReach = box->rect().contains(QRect(ok->mapTo(box, QPoint()), ok->size()));
    onTheScreen = box->screen()->availableGeometry().contains(box->frameGeometry());
    ok->click();
  });
  EXPECT_EQ(answer, kDialogAnswerYes);
  EXPECT_TRUE(inReach) << "the OK button lies outside the box";
  EXPECT_TRUE(onTheScreen) << "the box reaches past the screen";
}

TEST(MessageDialog, TheBoxSeamAnswersInItsOwnTerms) {
  TProgramBoxes boxes;
  Platform::BoxRequest request;
  request.caption = QStringLiteral("Confirm");
  request.text = QStringLiteral("Go on?");
  request.icon = Platform::BoxIcon::Question;
  request.buttons = Platform::kBoxYesNo;
  WhenModal([](QWidget* box) { PressKey(box, Qt::Key_Escape); });
  EXPECT_EQ(boxes.Show(request), Platform::kAnswerNo);
  request.buttons = Platform::kBoxOkCancel;
  WhenModal([](QWidget* box) { PressKey(box, Qt::Key_Return); });
  EXPECT_EQ(boxes.Show(request), Platform::kAnswerOk);
}

}  // namespace
