// Form defaults on a real X display, where a form that has been shown has a
// window manager's frame around it and the offscreen platform has none.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include "core/FormDefaults.h"
#include "core/MdiLink.h"
#include "core/VBForms.h"
#include "core/VCL_FM.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/X11Session.h"

namespace {

// A form kept between showings (the dictionary viewer is one) gets its
// defaults again before each: the frame is not part of the size it needs.
TEST(FormDefaultsX11, AFormShownAgainKeepsItsSize) {
  if (!X11::Available()) GTEST_SKIP() << "no X server; run through scripts/with-x11.sh";
  TMdiLink mdi;
  mdi.FButtonCaptions[bcOK] = QStringLiteral("OK");
  InstallMdiLink(&mdi);
  QDialog form;
  form.setObjectName(QStringLiteral("TestForm"));
  auto* entryLab = new TStaticText(QStringLiteral("Entry:"), &form);
  entryLab->setObjectName(QStringLiteral("EntryLab"));
  entryLab->setGeometry(12, 10, 200, 18);
  auto* entry = new QLineEdit(&form);
  entry->setObjectName(QStringLiteral("Entry"));
  entry->setGeometry(12, 28, 200, 24);
  entryLab->setBuddy(entry);
  auto* ok = new QPushButton(QStringLiteral("OK"), &form);
  ok->setObjectName(QStringLiteral("CmdOk"));
  ok->setGeometry(12, 300, 95, 25);
  form.resize(240, 340);
  SetFormDefaults(&form);
  form.show();
  ASSERT_TRUE(X11::WaitFor([&form] { return form.frameGeometry().height() > form.height(); }))
      << "the window manager put no frame around the form";
  const QSize shown = form.size();
  for (int showing = 2; showing <= 3; ++showing) {
    form.hide();
    SetFormDefaults(&form);
    form.show();
    EXPECT_EQ(form.size(), shown) << "showing " << showing;
  }
  form.hide();
  InstallMdiLink(nullptr);
}

// On a netbook with a task bar a dialog taller than the work area opens with
// its frame, title bar to bottom edge, above the panel: its OK button is not
// under the panel and its title bar not above the screen.
TEST(FormDefaultsX11, ADialogTallerThanTheWorkAreaStaysAboveThePanel) {
  if (!X11::Available()) GTEST_SKIP() << "no X server; run through scripts/with-x11.sh";
  X11::Panel panel(80);
  ASSERT_TRUE(panel.Ready()) << "the window manager did not reserve the panel's strip";
  TMdiLink mdi;
  mdi.FButtonCaptions[bcOK] = QStringLiteral("OK");
  InstallMdiLink(&mdi);
  const QRect area = X11::Panel::WorkArea();
  auto* form = new TForm(nullptr);
  form->setObjectName(QStringLiteral("Tall"));
  form->setWindowTitle(QStringLiteral("Load a Desktop"));
  auto* ok = new QPushButton(QStringLiteral("OK"), form);
  ok->setObjectName(QStringLiteral("CmdOk"));
  ok->setGeometry(12, area.height() + 40, 95, 25);
  SetFormDefaults(form);

  QRect framed;
  TestSupport::WhenModal([&framed](QWidget* modal) {
    framed = X11::FramedGeometry(modal);
    static_cast<QDialog*>(modal)->reject();
  });
  (void)ShowForm(form);
  InstallMdiLink(nullptr);

  ASSERT_FALSE(framed.isEmpty()) << "the window manager never framed the dialog";
  EXPECT_TRUE(area.contains(framed)) << "framed at " << framed.x() << "," << framed.y() << " "
                                     << framed.width() << "x" << framed.height() << " on a work area of "
                                     << area.width() << "x" << area.height();
}

}  // namespace
