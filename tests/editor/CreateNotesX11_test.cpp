// The Create User Material dialog on a real X server, whose fonts measure
// wider than the offscreen platform's: what the pages hold stays on them.
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTabWidget>

#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "editor/CreateNotes.h"
#include "tests/editor/CreateNotesFixture.h"
#include "tests/support/DialogFit.h"
#include "tests/support/TestSupport.h"
#include "tests/support/X11Session.h"

namespace {

class CreateNotesX11 : public NoteSetTest {
 protected:
  ~CreateNotesX11() override { Opt = saved_; }

 private:
  TOpt saved_ = Opt;
};

// At the default font with the shipped texts every kind reads whole in its
// list, every page keeps its boxes inside it, and the tabs read as names.
TEST_F(CreateNotesX11, OpensWithEveryKindAndBoxInsideItsPage) {
  QEL_REQUIRE_X11();
  ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
  // The fonts the program starts with on this screen.
  SetDefaultFonts(-1);
  QStringList cut{QStringLiteral("the form never showed")};
  TestSupport::WhenModal([&cut](QWidget* modal) {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    cut = TestSupport::CutContents(modal);
    auto* pages = modal->findChild<QTabWidget*>(QStringLiteral("PageControl"));
    for (int page = 0; page < pages->count(); ++page) {
      // A tab names its page; it introduces no box.
      if (pages->tabText(page).endsWith(QLatin1Char(':'))) cut << pages->tabText(page);
      pages->setCurrentIndex(page);
      QApplication::processEvents();
      const QWidget* sheet = pages->widget(page);
      for (const QWidget* box : sheet->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (box->isVisibleTo(sheet) && !sheet->rect().contains(box->geometry()))
          cut << box->objectName() + QStringLiteral(" passes the edge of ") + sheet->objectName();
    }
    qobject_cast<QDialog*>(modal)->reject();
  });
  (void)ShowForm(new TCreateNotes);
  FinalMsgs();
  EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
}

// The dialog opens with the keyboard in the name box: a name typed at once
// lands there, and Tab takes the author on to the title.
TEST_F(CreateNotesX11, ANameTypedAtOnceLandsInTheNameBox) {
  QEL_REQUIRE_X11();
  ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
  QString name = QStringLiteral("the form never showed"), title;
  TestSupport::WhenModal([&](QWidget* modal) {
    auto* form = static_cast<TCreateNotes*>(modal);
    if (X11::WaitFor([modal] { return QApplication::activeWindow() == modal; }, 10000) &&
        X11::TypeText(QStringLiteral("Journal")) && X11::Key(QStringLiteral("Tab")) &&
        X11::TypeText(QStringLiteral("Mine")))
      (void)X11::WaitFor([form] { return form->NoteTitle->text() == QLatin1String("Mine"); }, 5000);
    name = form->NoteName->currentText();
    title = form->NoteTitle->text();
    form->reject();
  });
  (void)ShowForm(new TCreateNotes);
  FinalMsgs();
  EXPECT_EQ(name, QStringLiteral("Journal"));
  EXPECT_EQ(title, QStringLiteral("Mine"));
}

}  // namespace
