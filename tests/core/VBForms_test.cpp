#include "core/VBForms.h"

#include <gtest/gtest.h>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "core/MdiLink.h"
#include "core/ShowText.h"
#include "tests/support/ModalDriver.h"

namespace {

using TestSupport::PressKey;
using TestSupport::WhenModal;

// A dialog with the three standard buttons and a text field; it records
// which button was pressed.
struct TestDialog : TForm {
  TestDialog() {
    setObjectName(QStringLiteral("TestDialog"));
    edit = new QLineEdit(this);
    ok = Button("CmdOK", 10);
    exit = Button("CmdExit", 90);
    help = Button("CmdHelp", 170);
    connect(ok, &QPushButton::clicked, this, [this] {
      *pressed = "OK";
      accept();
    });
    connect(exit, &QPushButton::clicked, this, [this] {
      *pressed = "Exit";
      reject();
    });
    connect(help, &QPushButton::clicked, this, [this] {
      *pressed = "Help";
      reject();
    });
    connect(edit, &QLineEdit::returnPressed, this, [this] {
      *pressed = "edit";
      reject();
    });
    edit->setFocus();
  }
  QPushButton* Button(const char* name, int left) {
    auto* button = new QPushButton(QString::fromLatin1(name), this);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    button->move(left, 40);
    return button;
  }
  QLineEdit* edit;
  QPushButton *ok, *exit, *help;
  std::string* pressed = nullptr;
};

TEST(VBForms, EnterEscAndF1PressOkExitAndHelp) {
  const struct {
    int key;
    const char* pressed;
  } cases[] = {{Qt::Key_Return, "OK"}, {Qt::Key_Enter, "OK"}, {Qt::Key_Escape, "Exit"}, {Qt::Key_F1, "Help"}};
  for (const auto& c : cases) {
    std::string pressed;
    auto* dialog = new TestDialog;
    dialog->pressed = &pressed;
    QPointer<QWidget> watch(dialog);
    WhenModal([&](QWidget* modal) {
      EXPECT_TRUE(IsModalForm());
      PressKey(modal, c.key);
    });
    EXPECT_EQ(ShowForm(dialog), nullptr);
    EXPECT_EQ(pressed, c.pressed);
    EXPECT_TRUE(watch.isNull()) << "ShowForm frees the dialog";
    EXPECT_FALSE(IsModalForm());
  }
}

TEST(VBForms, EnterWithOkDisabledGoesToTheFocusedControl) {
  std::string pressed;
  auto* dialog = new TestDialog;
  dialog->pressed = &pressed;
  dialog->ok->setEnabled(false);
  WhenModal([](QWidget* modal) { PressKey(modal, Qt::Key_Return); });
  ShowForm(dialog);
  EXPECT_EQ(pressed, "edit");
}

TEST(VBForms, KeysWithAModifierGoToTheMainWindow) {
  struct Main : TMdiLink {
    void FormKeyDown(int& key, int shiftState) override {
      seen = key * 10 + shiftState;
      key = 0;
    }
    int seen = 0;
  } mdi;
  mdi.FReady = true;
  InstallMdiLink(&mdi);
  std::string pressed;
  auto* dialog = new TestDialog;
  dialog->pressed = &pressed;
  WhenModal([](QWidget* modal) {
    PressKey(modal, Qt::Key_F1, Qt::ControlModifier);
    PressKey(modal, Qt::Key_Escape);
  });
  ShowForm(dialog);
  InstallMdiLink(nullptr);
  EXPECT_EQ(mdi.seen, 112 * 10 + 4);
  EXPECT_EQ(pressed, "Exit");
}

// A dialog whose handler counts the keys it is shown and leaves them all,
// with a field inside a group box: a key the field leaves goes on through
// the box to the dialog.
struct CountingDialog : TForm {
  CountingDialog() {
    auto* box = new QGroupBox(this);
    edit = new QLineEdit(box);
    edit->setFocus();
  }
  void FormKeyDown(int&, int) override { ++calls; }
  QLineEdit* edit;
  int calls = 0;
};

TEST(VBForms, TheHandlerSeesEachKeyPressOnceWhetherTheFieldTakesItOrNot) {
  const struct {
    int key;
    Qt::KeyboardModifiers modifiers;
  } cases[] = {{Qt::Key_Return, Qt::NoModifier},  // the field leaves Enter, Down and F5
               {Qt::Key_Down, Qt::NoModifier},
               {Qt::Key_F5, Qt::NoModifier},
               {Qt::Key_F5, Qt::ControlModifier},
               {Qt::Key_A, Qt::NoModifier}};  // and takes a letter
  for (const auto& c : cases) {
    CountingDialog dialog;
    int once = -1, twice = -1, atTheBox = -1;
    const auto press = [&](QWidget* target) {
      QKeyEvent down(QEvent::KeyPress, c.key, c.modifiers);
      QCoreApplication::sendEvent(target, &down);
      QKeyEvent up(QEvent::KeyRelease, c.key, c.modifiers);
      QCoreApplication::sendEvent(target, &up);
    };
    WhenModal([&](QWidget*) {
      press(dialog.edit);
      once = dialog.calls;
      press(dialog.edit);
      twice = dialog.calls;
      // The same key sent to the box itself is a press of its own.
      press(dialog.edit->parentWidget());
      atTheBox = dialog.calls;
      dialog.reject();
    });
    ExecForm(&dialog);
    EXPECT_EQ(once, 1) << c.key;
    EXPECT_EQ(twice, 2) << c.key;
    EXPECT_EQ(atTheBox, 3) << c.key;
  }
}

TEST(VBForms, ADialogShownFromADialogSitsOnTop) {
  std::string outer, inner;
  auto* first = new TestDialog;
  first->pressed = &outer;
  WhenModal([&](QWidget* firstModal) {
    auto* second = new TestDialog;
    second->pressed = &inner;
    WhenModal(
        [&](QWidget* secondModal) {
          EXPECT_EQ(secondModal, second);
          PressKey(secondModal, Qt::Key_Return);
        },
        firstModal);
    ShowForm(second);
    // The first dialog is the top modal form again.
    EXPECT_TRUE(IsModalForm());
    EXPECT_TRUE(BringModalFormToFront());
    PressKey(firstModal, Qt::Key_Escape);
  });
  ShowForm(first);
  EXPECT_EQ(inner, "OK");
  EXPECT_EQ(outer, "Exit");
  EXPECT_FALSE(BringModalFormToFront());
}

// The View Dictionary window is kept between showings; while it shows it is
// the top modal form all the same, so that the bring-to-front timer lifts
// it above the text windows that a note closing under it re-tiles.
TEST(VBForms, TheKeptDictionaryViewerIsBroughtToTheFrontWhileItShows) {
  TMdiLink mdi;
  InstallMdiLink(&mdi);
  std::string pressed;
  auto* viewer = new TestDialog;
  viewer->pressed = &pressed;
  mdi.viewDictionaryForm = viewer;
  WhenModal([&](QWidget* modal) {
    EXPECT_EQ(modal, viewer);
    EXPECT_TRUE(IsModalForm());
    EXPECT_TRUE(BringModalFormToFront());
    PressKey(modal, Qt::Key_Escape);
  });
  EXPECT_EQ(ShowForm(viewer), viewer) << "the viewer is kept";
  InstallMdiLink(nullptr);
  EXPECT_EQ(pressed, "Exit");
  EXPECT_FALSE(IsModalForm());
  delete viewer;
}

TEST(VBForms, TheTextViewerClosesOnEnter) {
  auto* viewer = new TShowText;
  viewer->SetLines({QStringLiteral("In the beginning")});
  QPointer<QWidget> watch(viewer);
  WhenModal([](QWidget* modal) { PressKey(modal, Qt::Key_Return); });
  ShowForm(viewer);
  EXPECT_TRUE(watch.isNull());
}

}  // namespace
